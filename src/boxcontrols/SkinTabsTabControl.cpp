// The skinned tab control: the page control's twin without pages, which
// paints its own page area and lends it to transparent children.
#include <algorithm>

#include "boxcontrols/SkinTabs.h"
#include "controls/SkinCtrls.h"
#include "forms/NorvaneSkinFrame.h"
#include "platform/classes/Properties.h"
#include "system/KXMessages.h"
#include "system/KXUtilsSystem.h"

namespace kx {

KX_PUBLISHED(TkxSkinTabControl,
             Prop("SkinData", &TkxSkinTabControl::SkinData, &TkxSkinTabControl::SetSkinData),
             Prop("SkinDataName", &TkxSkinTabControl::SkinDataName, &TkxSkinTabControl::SetSkinDataName),
             Prop("DefaultFont", &TkxSkinTabControl::DefaultFont, &TkxSkinTabControl::SetDefaultFont),
             Prop("UseSkinFont", &TkxSkinTabControl::UseSkinFont, &TkxSkinTabControl::SetUseSkinFont),
             Prop("DefaultItemHeight", &TkxSkinTabControl::DefaultItemHeight,
                  &TkxSkinTabControl::SetDefaultItemHeight),
             Prop("TabExtededDraw", &TkxSkinTabControl::TabExtededDraw, &TkxSkinTabControl::SetTabExtededDraw),
             Prop("TabMargin", &TkxSkinTabControl::TabMargin, &TkxSkinTabControl::SetTabMargin).Default(-1),
             Prop("TabSpacing", &TkxSkinTabControl::TabSpacing, &TkxSkinTabControl::SetTabSpacing).Default(1),
             Prop("TabLayout", &TkxSkinTabControl::TabLayout, &TkxSkinTabControl::SetTabLayout).Default(blGlyphLeft),
             Prop("TextInHorizontal", &TkxSkinTabControl::TextInHorizontal, &TkxSkinTabControl::SetTextInHorizontal),
             Prop("ShowCloseButtons", &TkxSkinTabControl::ShowCloseButtons, &TkxSkinTabControl::SetShowCloseButtons),
             Prop("Images", &TkxSkinTabControl::Images, &TkxSkinTabControl::SetImages),
             Prop("TabsBGTransparent", &TkxSkinTabControl::TabsBGTransparent,
                  &TkxSkinTabControl::SetTabsBGTransparent),
             Event("OnClose", &TkxSkinTabControl::OnClose), Event("OnAfterClose", &TkxSkinTabControl::OnAfterClose));

KX_REGISTER_CLASSES(TkxSkinTabControl)

KX_BEGIN_MESSAGE_MAP(TkxSkinTabControl)
KX_MESSAGE(WM_PAINT, WMPaint)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_MESSAGE(WM_SIZE, WMSizeMsg)
KX_MESSAGE(WM_HSCROLL, WMHScroll)
KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_END_MESSAGE_MAP

namespace {

// The skin walk reaches the tab control through its entry, and the picture
// under a transparent child of a tab control is the control's page
// background.
const bool registered = [] {
    RegisterSkinWalkClass(kxwcTabControl, SkinWalkHookOf<TkxSkinTabControl>());
    RegisterParentBackgroundPainter([](TWinControl* Parent, HDC DC) {
        auto* tc = dynamic_cast<TkxSkinTabControl*>(Parent);
        if (!tc) return false;
        tc->PaintBG(DC);
        return true;
    });
    return true;
}();

} // namespace

TkxSkinTabControl::TkxSkinTabControl(TComponent* AOwner)
    : TTabControl(AOwner), FDefaultFont(std::make_unique<TFont>()),
      FTempImages(std::make_unique<TCustomImageList>(1, 1)) {
    for (TFont* f : {FDefaultFont.get(), Font()}) {
        f->SetName("Tahoma");
        f->SetHeight(13);
        f->SetColor(clBtnText);
        f->SetStyle({});
    }
    SetCtl3D(false);
    SetImagesValue(FTempImages.get());
}

TkxSkinTabControl::~TkxSkinTabControl() = default;

void TkxSkinTabControl::SetSkinData(TkxSkinData* Value) {
    if (FSD.Set(Value)) ChangeSkinData();
}

void TkxSkinTabControl::Notification(TComponent* AComponent, TOperation Operation) {
    TTabControl::Notification(AComponent, Operation);
    // A freed skin leaves the built-in look, tab height and font behind.
    if (FSD.Notify(AComponent, Operation) && !ComponentState().Contains(csDestroying)) ChangeSkinData();
    if (Operation == opRemove && AComponent && AComponent == FOpt.Images) FOpt.Images = nullptr;
}

void TkxSkinTabControl::GetSkinData() { FSkin.Read(FSD); }

Integer TkxSkinTabControl::GetCloseSize() const {
    return FSkin.Usable && !IsNullRect(FSkin.CloseButtonRect) ? FSkin.CloseButtonRect.Width() : 14;
}

void TkxSkinTabControl::GrowReservedRoom(Integer Delta) {
    if (Delta == 0) return;
    GrowTabRoom(FTempImages.get(), TabPosition(), Delta);
    // The native control measures the list when it is handed over.
    SetImagesValue(nullptr);
    SetImagesValue(FTempImages.get());
}

void TkxSkinTabControl::ChangeSkinData() {
    GetSkinData();
    if (FOpt.ShowCloseButtons) {
        const Integer old = FOpt.CloseSize;
        FOpt.CloseSize = GetCloseSize();
        GrowReservedRoom(FOpt.CloseSize - old);
    }
    TkxSkinData* sd = FSD;
    if (!FSkin.Usable) {
        Font()->Assign(FDefaultFont.get());
    } else {
        Font()->SetColor(FSkin.FontColor);
        if (FOpt.UseSkinFont) {
            Font()->SetName(FSkin.FontName);
            Font()->SetHeight(FSkin.FontHeight);
            Font()->SetStyle(FSkin.FontStyle);
        } else {
            Font()->Assign(FDefaultFont.get());
        }
    }
    ApplyCharSet(Font(), sd, FDefaultFont.get());
    UpDateTabs();
    Repaint();
    // The pair is made again so that it takes the new skin's record; the
    // new font may also have made the row overflow or fit.
    FScroller.HideSkinUpDown();
    CheckScroll();
}

void TkxSkinTabControl::SetItemSize(Integer W, Integer H) {
    if (HandleAllocated()) SendMessage(Handle(), TCM_SETITEMSIZE, 0, MAKELPARAM(WORD(W), WORD(H)));
}

Integer TkxSkinTabControl::ItemHeight() const {
    return TabHeight() > 0 ? TabHeight() : FSkin.Usable ? FSkin.TabRect.Height() : FDefaultItemHeight;
}

void TkxSkinTabControl::UpDateTabs() {
    SetItemSize(TabWidth(), ItemHeight());
    if (MultiLine()) FScroller.HideSkinUpDown();
    Realign();
}

// The tab control's pair keeps one size whatever its tab height.
void TkxSkinTabControl::CheckScroll() { FScroller.CheckScroll({36, 18}); }

// A window made again (a new tab position or style) forgets the item size.
void TkxSkinTabControl::CreateWnd() {
    TTabControl::CreateWnd();
    SetItemSize(TabWidth(), ItemHeight());
    if (!MultiLine()) CheckScroll();
}

void TkxSkinTabControl::Loaded() {
    TTabControl::Loaded();
    if (!FSkin.Usable) UpDateTabs();
}

void TkxSkinTabControl::SetDefaultItemHeight(Integer Value) {
    FDefaultItemHeight = Value;
    if (!FSkin.Usable) {
        SetItemSize(TabWidth(), Value);
        Realign();
    }
}

void TkxSkinTabControl::SetTabExtededDraw(bool Value) {
    FOpt.TabExtededDraw = Value;
    Invalidate();
}

void TkxSkinTabControl::SetTabMargin(Integer Value) {
    if (Value < -1 || Value == FOpt.TabMargin) return;
    FOpt.TabMargin = Value;
    Repaint();
}

void TkxSkinTabControl::SetTabSpacing(Integer Value) {
    if (Value == FOpt.TabSpacing) return;
    FOpt.TabSpacing = Value;
    Repaint();
}

void TkxSkinTabControl::SetTabLayout(TkxButtonLayout Value) {
    if (Value == FOpt.TabLayout) return;
    FOpt.TabLayout = Value;
    Repaint();
}

void TkxSkinTabControl::SetTextInHorizontal(bool Value) {
    FOpt.TextInHorizontal = Value;
    Invalidate();
}

void TkxSkinTabControl::SetTabsBGTransparent(bool Value) {
    if (FOpt.TabsBGTransparent == Value) return;
    FOpt.TabsBGTransparent = Value;
    Invalidate();
}

void TkxSkinTabControl::SetShowCloseButtons(bool Value) {
    if (Value != FOpt.ShowCloseButtons) {
        FOpt.CloseSize = GetCloseSize();
        GrowReservedRoom(Value ? FOpt.CloseSize : -FOpt.CloseSize);
    }
    FOpt.ShowCloseButtons = Value;
    FCloseStates.assign(Value ? size_t(Tabs()->Count()) : 0, TkxTabCloseState{});
    Invalidate();
}

void TkxSkinTabControl::SetImages(TCustomImageList* Value) {
    if (FOpt.Images == Value) return;
    const bool across = TabPosition() == tpTop || TabPosition() == tpBottom;
    auto size = [across](TCustomImageList* L) { return L ? (across ? L->Width() : L->Height()) : 0; };
    const Integer delta = size(Value) - size(FOpt.Images);
    if (FOpt.Images) FOpt.Images->RemoveFreeNotification(this);
    FOpt.Images = Value;
    if (Value) Value->FreeNotification(this);
    GrowReservedRoom(delta);
    Invalidate();
}

Integer TkxSkinTabControl::TabImage(Integer I) {
    return FOpt.Images && I >= 0 && I < FOpt.Images->Count() ? I : -1;
}

TkxTabCloseState* TkxSkinTabControl::TabCloseState(Integer I) {
    if (!FOpt.ShowCloseButtons || I < 0 || I >= Tabs()->Count()) return nullptr;
    // Tabs added after the buttons were switched on get their state here.
    if (size_t(I) >= FCloseStates.size()) FCloseStates.resize(size_t(Tabs()->Count()));
    return &FCloseStates[size_t(I)];
}

TRect TkxSkinTabControl::GetItemRect(Integer Index) {
    RECT r{};
    if (HandleAllocated()) SendMessage(Handle(), TCM_GETITEMRECT, WPARAM(Index), reinterpret_cast<LPARAM>(&r));
    return r;
}

TRect TkxSkinTabControl::PageArea() { return DisplayRect(); }

TRect TkxSkinTabControl::StripPageArea() {
    TRect r = DisplayRect();
    r.Top += 2;
    return r;
}

void TkxSkinTabControl::AdjustPageArea(TRect& R) {
    // A background picture reaches the control's edges: no skin margins.
    R = FPainter.PageAreaFrom(R, ClientWidth(), ClientHeight(), TabPosition(), FSkin.BGPictureIndex >= 0);
}

void TkxSkinTabControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case TCM_ADJUSTRECT:
        TTabControl::WndProc(Message);
        if (auto* rc = reinterpret_cast<RECT*>(Message.LParam)) {
            TRect r = *rc;
            AdjustPageArea(r);
            *rc = r;
        }
        return;
    case TCM_GETITEMRECT:
        TTabControl::WndProc(Message);
        if (auto* rc = reinterpret_cast<RECT*>(Message.LParam); rc && Message.Result && Style() == tsTabs) {
            TRect r = *rc;
            CorrectTabRect(r, TabPosition(), MultiLine());
            *rc = r;
        }
        return;
    case WM_SIZE:
        TTabControl::WndProc(Message);
        if (!MultiLine()) CheckScroll();
        return;
    default: TTabControl::WndProc(Message);
    }
}

// --- painting --------------------------------------------------------------

void TkxSkinTabControl::PaintBG(HDC DC) {
    if (!DC || Width() < 1 || Height() < 1) return;
    GetSkinData();
    TCanvas c;
    c.SetHandle(DC);
    FPainter.PaintBackground(&c, Width(), Height());
    c.SetHandle(nullptr);
}

void TkxSkinTabControl::WMPaint(TWMPaint& Message) {
    FFromWMPaint = true;
    PaintHandler(Message);
    FFromWMPaint = false;
}

void TkxSkinTabControl::WMEraseBkgnd(TMessage& Message) {
    if (!FFromWMPaint) PaintBG(reinterpret_cast<HDC>(Message.WParam));
    Message.Result = 1;
}

void TkxSkinTabControl::PaintWindow(HDC DC) {
    if (Width() <= 0 || Height() <= 0) return;
    GetSkinData();
    const int saved = SaveDC(DC);
    TCanvas c;
    c.SetHandle(DC);
    if (!FSkin.Usable) {
        FPainter.PaintDefaultWindow(&c);
    } else if (FSkin.BGPictureIndex >= 0) {
        FPainter.PaintBackground(&c, Width(), Height());
    } else {
        {
            const TRect d = DisplayRect();
            const int inner = SaveDC(DC);
            IntersectClipRect(DC, d.Left, d.Top, d.Right, d.Bottom);
            FPainter.PaintBackground(&c, Width(), Height());
            RestoreDC(DC, inner);
        }
        FPainter.PaintFrame(&c);
    }
    FPainter.DrawTabs(&c);
    c.SetHandle(nullptr);
    RestoreDC(DC, saved);
}

void TkxSkinTabControl::WMSizeMsg(TMessage& Message) {
    InheritedMessage<TTabControl>(Message);
    GetSkinData();
    if (FSkin.Usable && FSkin.Rules.StretchEffect) CheckControlsBackground();
}

void TkxSkinTabControl::WMHScroll(TMessage& Message) {
    InheritedMessage<TTabControl>(Message);
    Repaint();
}

void TkxSkinTabControl::CheckControlsBackground() {
    CheckWindowedChildrenBackground(this);
}

void TkxSkinTabControl::Change() {
    FScroller.Changed();
    TTabControl::Change();
    Invalidate();
}

// --- mouse -----------------------------------------------------------------

void TkxSkinTabControl::TestActive(Integer X, Integer Y) {
    FOldActiveTab = FActiveTab;
    FActiveTab = -1;
    const Integer count = Tabs()->Count();
    for (Integer i = 0; i < count; ++i)
        if (PtInRect(GetItemRect(i), TPoint{X, Y})) {
            FActiveTab = i;
            break;
        }
    const Integer sel = TabIndex();
    if (FActiveTab != FOldActiveTab) {
        if (FOldActiveTab != -1 && FOldActiveTab != sel && FOldActiveTab < count) DrawTabs(Canvas());
        if (FActiveTab != -1 && FActiveTab != sel && FActiveTab < count) DrawTabs(Canvas());
    }
    TkxTabCloseState* st = FActiveTab >= 0 ? TabCloseState(FActiveTab) : nullptr;
    if (!st) return;
    if (st->Track(GetItemRect(FActiveTab), TPoint{X, Y})) DrawTabs(Canvas());
}

void TkxSkinTabControl::HotCloseButton(TShiftState, Integer X, Integer Y, bool Down) {
    TkxTabCloseState* st = FActiveTab >= 0 ? TabCloseState(FActiveTab) : nullptr;
    if (!st) return;
    if (!st->Press(GetItemRect(FActiveTab), 0, TPoint{X, Y}, Down)) return;
    DrawTabs(Canvas());
    if (!Down) DoClose();
}

void TkxSkinTabControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TTabControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || ComponentState().Contains(csDesigning)) return;
    TestActive(X, Y);
    HotCloseButton(Shift, X, Y, true);
}

void TkxSkinTabControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TTabControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft || ComponentState().Contains(csDesigning)) return;
    TestActive(X, Y);
    HotCloseButton(Shift, X, Y, false);
}

void TkxSkinTabControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TTabControl::MouseMove(Shift, X, Y);
    if (!ComponentState().Contains(csDesigning)) TestActive(X, Y);
}

void TkxSkinTabControl::CMMouseLeave(TMessage&) {
    const Integer sel = TabIndex(), count = Tabs()->Count();
    auto leave = [&](Integer& tab) {
        if (tab == -1 || tab == sel || tab >= count) return;
        if (TkxTabCloseState* st = TabCloseState(tab)) st->Clear();
        tab = -1;
        DrawTabs(Canvas());
    };
    leave(FOldActiveTab);
    leave(FActiveTab);
}

void TkxSkinTabControl::DoClose() {
    const Integer sel = TabIndex();
    if (sel < 0) return;
    bool canClose = true;
    if (OnClose) OnClose(sel, canClose);
    if (canClose) {
        if (size_t(sel) < FCloseStates.size()) FCloseStates.erase(FCloseStates.begin() + sel);
        Tabs()->Delete(sel);
        Invalidate();
        if (OnAfterClose) OnAfterClose(this);
        return;
    }
    POINT pt{};
    GetCursorPos(&pt);
    if (WindowFromPoint(pt) != WindowHandle()) {
        if (TkxTabCloseState* st = TabCloseState(sel)) st->Clear();
        DrawTabs(Canvas());
    }
}

} // namespace kx
