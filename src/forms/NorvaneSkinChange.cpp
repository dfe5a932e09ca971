// The skin change on the form: what the skin-data messages do to the frame,
// the walk that passes the change on to the form's skinned controls and
// skin components, the switch between the skinned and the system frame,
// the form's outer bounds across a change of the layered border, and the
// controls placed by the skin's areas.
#include <algorithm>

#include "controls/SkinCtrls.h"
#include "forms/Norvane.h"
#include "forms/NorvaneSkinFrame.h"
#include "hint/SkinHint.h"
#include "menus/SkinPopupMenu.h"

namespace kx {

namespace {

// The sender is only compared, never called: outside code may send these
// messages with any WParam.
TkxSkinData* senderOf(const TMessage& Message) { return reinterpret_cast<TkxSkinData*>(Message.WParam); }

bool uses(TkxSkinData* ControlData, TkxSkinData* AData) { return !AData || ControlData == AData; }

} // namespace

// ---------------------------------------------------------------------------
// The messages.

void TkxNorvane::storeOldFormBounds() {
    if (FBorderLayer->Visible() && FBorderLayer->FData && FBorderLayer->FData->FullBorder) {
        const TkxFormLayerBorder& b = *FBorderLayer;
        FOldFormBounds = Rect(FForm->Left() - b.LeftSize, FForm->Top() - b.TopSize,
                              FForm->Width() + b.LeftSize + b.RightSize, FForm->Height() + b.TopSize + b.BottomSize);
        FOldFullBorder = 1;
    } else {
        FOldFormBounds = Rect(FForm->Left(), FForm->Top(), FForm->Width(), FForm->Height());
        FOldFullBorder = 0;
    }
}

void TkxNorvane::WMBeforeChangeSkinData(TMessage& Message) {
    TkxSkinData* sender = senderOf(Message);
    if (!FSD || sender != FSD) return;
    storeOldFormBounds();
    FStopPainting = true;
    FSkinSupport = false;
    MouseTimer->SetEnabled(false);
    MorphTimer->SetEnabled(false);
    AnimateTimer->SetEnabled(false);
    ClearObjects();
    BeforeUpDateSkinControls(sender, FForm);
    BeforeUpDateSkinComponents(sender);
}

void TkxNorvane::WMChangeSkinData(TMessage& Message) {
    TkxSkinData* sender = senderOf(Message);
    FStopPainting = false;
    if (FSD && sender == FSD) ChangeSkinData();
    UpDateSkinControls(sender, FForm);
    UpDateSkinComponents(sender);
    // A hint on show would keep the old skin's look until the next one.
    for (Integer i = 0; i < FForm->ComponentCount(); ++i)
        if (auto* hint = dynamic_cast<TkxSkinHint*>(FForm->Components(i)); hint && uses(hint->SkinData(), sender))
            hint->ChangeSkinData();
}

void TkxNorvane::WMAfterChangeSkinData(TMessage& Message) {
    if (!FSD || senderOf(Message) != FSD) return;
    // The built-in frame is not drawn while a load is under way; a load that
    // failed once the change had begun ends on an empty skin, and the
    // built-in frame is drawn now, in place of what is left of the old one.
    if (FSupportNCArea && !FSkinSupport && FForm->HandleAllocated())
        RedrawWindow(FForm->WindowHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    if (isMDIForm()) ResizeMDIChilds();
}

void TkxNorvane::WMChangeLayeredBorders(TMessage&) {
    storeOldFormBounds();
    if (CanShowBorderLayer()) {
        if (FForm->Visible() && !FBorderLayer->Visible()) {
            if (FIsVistaOS) DisableDWMAnimation = true;
            FBorderLayer->FActive = FFormActive;
            ShowBorderWithForm();
            CorrectFormBounds();
            FForm->Show();
        }
    } else if (FBorderLayer->Visible()) {
        FBorderLayer->Hide();
        CorrectFormBounds();
        if (FIsVistaOS && DisableDWMAnimation) DisableDWMAnimation = false;
    }
    if (FBorderLayer->FData && FBorderLayer->FData->FullBorder) ChangeSkinData();
}

void TkxNorvane::WMChangeAeroBlur(TMessage&) {
    if (!CanShowBorderLayer() || !FBorderLayer->Visible()) return;
    FBorderLayer->Hide();
    ShowBorderWithForm();
}

// ---------------------------------------------------------------------------
// The walk.

namespace {

// Every skinned class of the table is walked: the rich edit takes its
// colours from its record like the views do, and the cool bar its frame,
// background and grips like the control bar; either, left out, kept the old
// skin's look.
constexpr TkxSkinWalkClass kUpdateOrder[] = {
    kxwcGraphicSkinControl, kxwcSkinControl,    kxwcPageControl,    kxwcTabControl,    kxwcCustomEdit,
    kxwcMemo,               kxwcMemo2,          kxwcLinkLabel,      kxwcButtonLabel,   kxwcStdLabel,
    kxwcTextLabel,          kxwcCustomTreeView, kxwcCustomListView, kxwcHeaderControl, kxwcRichEdit,
    kxwcControlBar,         kxwcCoolBar,        kxwcSplitter,       kxwcBevel};
constexpr bool walksEveryClassOnce() {
    for (Integer c = 0; c < kxwcClassCount; ++c)
        if (std::count(std::begin(kUpdateOrder), std::end(kUpdateOrder), c) != 1) return false;
    return true;
}
static_assert(walksEveryClassOnce(), "a skinned class missing from the walk keeps its old skin");

// Control itself, then each child in the order of its control list, a
// windowed child with its own children before the next sibling. Visit
// tells whether it re-skinned the control; After runs for a windowed
// control once its children are walked, when Visit re-skinned one of them.
template <class Step, class AfterChildren>
bool walkControls(TControl* Control, const Step& Visit, const AfterChildren& After) {
    if (!Control) return false;
    const bool reskinned = Visit(Control);
    auto* parent = dynamic_cast<TWinControl*>(Control);
    if (!parent) return reskinned;
    // A step may repaint, but it neither adds nor removes children.
    bool children = false;
    for (Integer i = 0; i < parent->ControlCount(); ++i)
        children = walkControls(parent->Controls(i), Visit, After) || children;
    if (children) After(parent);
    return reskinned;
}

template <class Step>
void walkControls(TControl* Control, const Step& Visit) {
    walkControls(
        Control,
        [&Visit](TControl* c) {
            Visit(c);
            return false;
        },
        [](TWinControl*) {});
}

// A control re-skinned before its children aligned them by the sizes they
// had in the old skin; a child that takes its new skin's size while being
// aligned is left where the old size put it.
void realignChildren(TWinControl* Parent) {
    for (Integer i = 0; i < Parent->ControlCount(); ++i)
        if (Parent->Controls(i)->Align() != alNone) {
            Parent->Realign();
            return;
        }
}

} // namespace

void TkxNorvane::BeforeUpDateSkinControls(TkxSkinData* AData, TControl* Control) {
    walkControls(Control, [AData](TControl* c) {
        if (auto* w = dynamic_cast<TkxSkinControl*>(c)) {
            if (uses(w->SkinData(), AData)) w->BeforeChangeSkinData();
        } else if (auto* g = dynamic_cast<TkxGraphicSkinControl*>(c)) {
            if (uses(g->SkinData(), AData)) g->BeforeChangeSkinData();
        }
    });
}

void TkxNorvane::UpDateSkinControls(TkxSkinData* AData, TControl* Control) {
    walkControls(Control, [AData](TControl* c) {
        if (auto* frame = dynamic_cast<TFrame*>(c)) {
            for (Integer i = 0; i < frame->ComponentCount(); ++i)
                if (auto* sf = dynamic_cast<TkxSkinFrame*>(frame->Components(i))) {
                    sf->ChangeSkinData();
                    return true;
                }
            return false;
        }
        const TkxSkinWalkHook* h = FindSkinWalkClass(c, kUpdateOrder, std::size(kUpdateOrder));
        if (!h || !uses(h->SkinData(c), AData)) return false;
        h->ChangeSkinData(c);
        return true;
    }, realignChildren);
}

void TkxNorvane::BeforeUpDateSkinComponents(TkxSkinData*) {
    for (Integer i = 0; i < FForm->ComponentCount(); ++i)
        if (auto* sc = dynamic_cast<TkxSkinComponent*>(FForm->Components(i))) sc->BeforeChangeSkinData();
}

void TkxNorvane::UpDateSkinComponents(TkxSkinData*) {
    for (Integer i = 0; i < FForm->ComponentCount(); ++i)
        if (auto* sc = dynamic_cast<TkxSkinComponent*>(FForm->Components(i))) sc->ChangeSkinData();
}

// ---------------------------------------------------------------------------
// The skinner's own re-skinning.

void TkxNorvane::ChangeSkinData() {
    FMaskRunsOf = nullptr;
    if (FUseRibbon) FSkinnableForm = false;
    ObjectHost.Reset();
    OldActive = false;
    FSkinSupport = FSD && !FSD->Empty;
    if (FFormMenu) CheckFormMenu();
    HideObjectLayers();
    if (FBorderLayer->Visible()) FBorderLayer->Hide();

    if (FSupportNCArea) {
        if (FSkinSupport && FSkinnableForm) {
            LoadObjects();
            CheckObjects();
            if (!PreviewMode) FBorderLayer->InitFrame(FSD, FForm);
        } else {
            ClearObjects();
            FFormWidth = FForm->Width();
            FFormHeight = FForm->Height();
            CreateNewRegion(true);
        }
        if (FSkinnableForm) {
            if (!FForm->BorderIcons().Empty()) FForm->SetBorderIcons({});
        } else {
            LoadBorderIcons();
        }
        FInChangeSkinData = true;
        const Integer minW = GetMinWidth(), minH = GetMinHeight();
        if (FForm->Width() < minW && FForm->Height() < minH) FForm->SetBounds(FForm->Left(), FForm->Top(), minW, minH);
        else if (FForm->Height() < minH) FForm->SetHeight(minH);
        else if (FForm->Width() < minW) FForm->SetWidth(minW);
        else UpDateForm();
        // The new frame has other widths: the client area follows them only
        // through a frame change, whatever the size did.
        if (FForm->HandleAllocated())
            SetWindowPos(FForm->WindowHandle(), nullptr, 0, 0, 0, 0,
                         SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (FRollUpState() || FWindowState() == wsMinimized)
            if (FForm->Height() != GetMinHeight()) FForm->SetHeight(GetMinHeight());
        if (FWindowState() == wsMinimized && FForm->Width() != GetMinWidth()) FForm->SetWidth(GetMinWidth());
        FFormWidth = FForm->Width();
        FFormHeight = FForm->Height();
        if (isMDIForm())
            for (TControl* bar : {FMDIHScrollBar, FMDIVScrollBar})
                if (auto* sb = dynamic_cast<TkxSkinControl*>(bar)) sb->SetSkinData(FSD);
        if (FSkinSupport) CreateNewForm(true);
        if (isMDIForm()) {
            if (FClientWnd) InvalidateRect(FClientWnd, nullptr, TRUE);
            ResizeMDIChilds();
        } else if (FForm->HandleAllocated()) {
            FForm->Repaint();
        }
        FormChangeActive(!isMaximizedMDIChild());
        MouseTimer->SetEnabled(true);
        FSilentFrameValues = false;
        if (OnChangeSkinData) OnChangeSkinData(this);
        FInChangeSkinData = false;
        // The frame was painted before the handler restored its objects'
        // values: it shows them once the change ends.
        if (FSilentFrameValues && FForm->HandleAllocated()) SendMessage(FForm->WindowHandle(), WM_NCPAINT, 0, 0);
    } else if (FSkinSupport) {
        const bool scale = CanScale();
        // A skin without a roll-up picture cannot show the form rolled up.
        if (FRollUpState() && FSD->FRollUpPicture->Empty()) {
            FStates.DropRollUp();
            if (OldHeight() > 0) FForm->SetHeight(OldHeight());
        }
        if (!FRollUpState()) CheckSize();
        LoadObjects();
        CheckObjects();
        FBorderLayer->InitFrame(FSD, FForm);
        FInChangeSkinData = true;
        if (OnChangeSkinData) OnChangeSkinData(this);
        if (!FRollUpState() && (scale || (FForm->ClientWidth() == FSD->FPicture->Width() &&
                                        FForm->ClientHeight() == FSD->FPicture->Height())))
            CreateNewForm(scale);
        CalcAllRealObjectRect();
        LinkControlsToAreas();
        ControlsToAreas();
        FormChangeActive(true);
        FInChangeSkinData = false;
        MouseTimer->SetEnabled(true);
    }

    if (CanShowBorderLayer() && FForm->Visible()) {
        ShowBorderWithForm();
        FForm->Show();
        FBorderLayer->SetBoundsWithForm();
    }
    CorrectFormBounds();
    if (!FRollUpState() && FSupportNCArea) {
        if (ClientWidth() > 0) FForm->SetClientWidth(ClientWidth());
        if (ClientHeight() > 0) FForm->SetClientHeight(ClientHeight());
    }
}

void TkxNorvane::SetSkinData(TkxSkinData* Value) {
    FSD.Set(Value);
    if (Value && !isMDIChild()) FSkinnableForm = Value->SkinnableForm();
    if (auto* tray = dynamic_cast<TkxSkinPopupMenu*>(FSysTrayMenu); tray && Value) tray->SetSkinData(Value);
    if (!ComponentState().Contains(csDesigning)) ChangeSkinData();
}

// ---------------------------------------------------------------------------
// The skinned and the system frame.

void TkxNorvane::SetSkinnableForm(bool Value) {
    if (FUseRibbon) Value = false;
    FFormActive = GetFormActive();
    if ((isMDIForm() && FForm->MDIChildCount() > 0) || ComponentState().Contains(csDesigning)) return;
    const bool mdiMain = isMDIForm();
    bool wasMaximized = false;
    if (FWindowState() == wsMaximized && FSkinnableForm) {
        if (!mdiMain) FForm->Hide();
        SetWindowState(wsNormal);
        wasMaximized = true;
    } else if (FForm->WindowState() == wsMaximized && !FSkinnableForm) {
        FForm->SetWindowState(wsNormal);
        if (!mdiMain) FForm->Hide();
        wasMaximized = true;
    }
    FSkinnableForm = Value;
    ChangeSkinData();
    UpDateSkinControls(nullptr, FForm);
    if (!mdiMain) {
        // Our link again at the front, so that nothing installed meanwhile
        // stands between the form and the skinner's procedure.
        OldWindowProc.Install(FForm, [this](TMessage& m) { NewWndProc(m); });
        if (!Value && FIsVistaOS && FForm->HandleAllocated()) FForm->RecreateWnd();
    } else {
        // A fresh link in front of the client; the old one is taken out.
        HookMDIClient();
        UpDateForm();
    }
    if (FForm->HandleAllocated())
        SetWindowPos(FForm->WindowHandle(), nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (wasMaximized) {
        if (!Value) FForm->SetWindowState(wsMaximized);
        else SetWindowState(wsMaximized);
        if (!mdiMain) FForm->Show();
    }
}

void TkxNorvane::SetUseRibbon(bool Value) {
    FUseRibbon = Value;
    if (Value && !ComponentState().Contains(csDesigning)) SetSkinnableForm(false);
}

void TkxNorvane::LoadBorderIcons() {
    TBorderIcons icons;
    if (!FHideCaptionButtons && !FSkinnableForm) icons.Include(biSystemMenu);
    if (FBorderIcons.Contains(kxbiMaximize)) icons.Include(biMaximize);
    if (FBorderIcons.Contains(kxbiMinimize)) icons.Include(biMinimize);
    FForm->SetBorderIcons(icons);
}

// ---------------------------------------------------------------------------
// The form's bounds across a change of the layered border. The stored
// bounds serve one correction: a later skin change must not move the form
// back to where it stood before.

void TkxNorvane::CorrectFormBounds() {
    if (FOldFullBorder == -1) return;
    const TRect& b = FOldFormBounds; // left, top, width, height
    if (CanShowBorderLayer() && FBorderLayer->FData && FBorderLayer->FData->FullBorder && FBorderLayer->Visible()) {
        const TkxFormLayerBorder& l = *FBorderLayer;
        FForm->SetBounds(b.Left + l.LeftSize, b.Top + l.TopSize, b.Right - l.LeftSize - l.RightSize,
                         b.Bottom - l.TopSize - l.BottomSize);
    } else if (FOldFullBorder == 1) {
        FForm->SetBounds(b.Left, b.Top, b.Right, FRollUpState() ? GetMinHeight() : b.Bottom);
    }
    FOldFullBorder = -1;
    FOldFormBounds = Rect(-1, -1, -1, -1);
}

// ---------------------------------------------------------------------------
// Controls placed by the skin's areas.

void TkxNorvane::LinkControlToArea(const String& AreaName, TControl* Control) {
    if (!FSD || !Control) return;
    const Integer i = FSD->GetAreaIndex(AreaName);
    if (i < 0 || i >= static_cast<Integer>(FSD->AreaList.size())) return;
    const TkxDataSkinArea& a = *FSD->AreaList[size_t(i)];
    if (RectWidth(a.AreaRect) <= 0 || RectHeight(a.AreaRect) <= 0) return;
    Control->SetAlign(alNone);
    AreaList.push_back({Control, a.AreaRect, a.UseAnchors, a.AnchorLeft, a.AnchorTop, a.AnchorRight, a.AnchorBottom});
}

void TkxNorvane::UnLinkControlFromArea(TControl* Control) {
    auto it = std::find_if(AreaList.begin(), AreaList.end(), [Control](const TkxAreaLink& l) { return l.Control == Control; });
    if (it != AreaList.end()) AreaList.erase(it);
}

void TkxNorvane::LinkControlsToAreas() {
    for (Integer i = 0; i < FForm->ControlCount(); ++i) {
        TControl* c = FForm->Controls(i);
        String area;
        if (auto* w = dynamic_cast<TkxSkinControl*>(c)) area = w->AreaName();
        else if (auto* g = dynamic_cast<TkxGraphicSkinControl*>(c)) area = g->AreaName();
        if (!area.empty()) LinkControlToArea(area, c);
    }
}

void TkxNorvane::ControlsToAreas() {
    const bool scale = CanScale();
    for (const TkxAreaLink& l : AreaList) {
        if (!l.Control) continue;
        const TRect r = scale ? CalcRealObjectRect2(l.AreaRect, l.UseAnchors, l.AnchorLeft, l.AnchorTop,
                                                    l.AnchorRight, l.AnchorBottom)
                              : l.AreaRect;
        l.Control->SetBoundsRect(r);
        if (auto* w = dynamic_cast<TWinControl*>(l.Control)) w->Realign();
    }
}

// ---------------------------------------------------------------------------
// The form's style through the skinner: the controls follow.

void TkxNorvane::SetFormBorderStyle(TFormBorderStyle BS) {
    FForm->SetBorderStyle(BS);
    UpDateSkinControls(nullptr, FForm);
}

void TkxNorvane::SetFormStyle(TFormStyle FS) {
    if (FS != fsNormal && FS != fsStayOnTop) return;
    FForm->SetFormStyle(FS);
    if (FAlphaBlend) UpDateSkinControls(nullptr, FForm);
}

// Each maximised child fits itself to the main form's work area again.

// ---------------------------------------------------------------------------
// The form drawn as the skin picture: its client size against the picture.

void TkxNorvane::CheckSize() {
    if (!FSD || FSD->Empty || FSD->FPicture->Empty()) return;
    const Integer pw = FSD->FPicture->Width(), ph = FSD->FPicture->Height();
    if (CanScale()) {
        if (FMinWidth > 0 && FMinHeight > 0) return;
        if (FForm->ClientWidth() < pw) FForm->SetClientWidth(pw);
        if (FForm->ClientHeight() < ph) FForm->SetClientHeight(ph);
    } else {
        FForm->SetClientWidth(pw);
        FForm->SetClientHeight(ph);
        FSizeable = false;
    }
}

} // namespace kx
