// The skinned push button: what it adds to the buttons' core (focus, keys,
// default and cancel, the modal result, the transparent look and the glow
// frame).
#include "platform/classes/Properties.h"
#include "platform/controls/Forms.h"

#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsInternal.h"
#include "controls/SkinCtrlsRangeInternal.h"

namespace kx {

// Key presses, dialog keys and accelerators all end in ButtonClick, which hands FModalResult to
// the form before the core's click runs. FActive, set in CreateWnd and worked out again on focus
// changes, decides whether the button answers Enter. The glow is a separate layer window: enter,
// leave and skin changes post WM_SHOWLAYER or WM_HIDELAYER, and ShowLayer builds the pictures from
// the current skin record and places them around the button. FMouseIn is shared by the glow and by
// the hot look that CMFocusChanged gives a default button.
KX_PUBLISHED(TkxSkinButton,
             Prop("Transparent", &TkxSkinButton::Transparent, &TkxSkinButton::SetTransparent),
             Prop("ImageIndex", &TkxSkinButton::ImageIndex, &TkxSkinButton::SetImageIndex),
             Prop("AlwaysShowLayeredFrame", &TkxSkinButton::AlwaysShowLayeredFrame,
                  &TkxSkinButton::SetAlwaysShowLayeredFrame),
             Prop("CanFocused", &TkxSkinButton::CanFocused, &TkxSkinButton::SetCanFocused),
             Prop("GroupIndex", &TkxSkinButton::GroupIndex, &TkxSkinButton::SetGroupIndex),
             Prop("Cancel", &TkxSkinButton::Cancel, &TkxSkinButton::SetCancel).Default(false),
             Prop("Default", &TkxSkinButton::Default, &TkxSkinButton::SetDefault).Default(false),
             Prop("ModalResult", &TkxSkinButton::ModalResult, &TkxSkinButton::SetModalResult).Default(0));

KX_REGISTER_CLASSES(TkxSkinButton)

KX_BEGIN_MESSAGE_MAP(TkxSkinButton)
KX_MESSAGE(CM_MOUSEENTER, CMMouseEnter)
KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_MESSAGE(CM_FOCUSCHANGED, CMFocusChanged)
KX_MESSAGE(CM_DIALOGCHAR, CMDialogChar)
KX_MESSAGE(CM_DIALOGKEY, CMDialogKey)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_MESSAGE(WM_SETFOCUS, WMSetFocus)
KX_MESSAGE(WM_KILLFOCUS, WMKillFocus)
KX_MESSAGE(WM_SHOWLAYER, WMShowLayer)
KX_MESSAGE(WM_HIDELAYER, WMHideLayer)
KX_END_MESSAGE_MAP

TkxSkinButton::TkxSkinButton(TComponent* AOwner)
    : TkxSkinButtonCore(AOwner), FLayerManager(std::make_unique<TkxLayerManager>(nullptr)) {
    // Clicks come from the button's own press and release handling.
    TControlStyle style = ControlStyle();
    style.Exclude(csClickEvents);
    style.Exclude(csDoubleClicks);
    SetControlStyle(style);
    FSD.Name = "button";
    FImageIndex = -1;
    SetBounds(Left(), Top(), 75, 25);
}

TkxSkinButton::~TkxSkinButton() = default;

// ---- properties ----

void TkxSkinButton::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    Repaint();
}

void TkxSkinButton::SetImageIndex(Integer Value) { FImageList.SetIndex(FImageIndex, Value); }

// The tab stop follows on each call, even when the value is unchanged, so a TabStop set separately
// is overwritten.
void TkxSkinButton::SetCanFocused(bool Value) {
    FCanFocused = Value;
    SetTabStop(Value);
}

// A nonzero group takes the focus ability away, but going back to 0 does not restore it. A
// CanFocused of true set after the group index stands.
void TkxSkinButton::SetGroupIndex(Integer Value) {
    FGroupIndex = Value;
    if (Value != 0) SetCanFocused(false);
}

// FActive is worked out in CMFocusChanged, so the form is sent a focus change with its active
// control unchanged. Before the window exists nothing is sent, and CreateWnd takes FDefault over.
void TkxSkinButton::SetDefault(bool Value) {
    FDefault = Value;
    if (HandleAllocated() && CanFocus() && !Designing()) {
        if (TCustomForm* f = GetParentForm(this))
            f->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(f->ActiveControl()));
    }
}

// Holding the window focus is not enough: with FCanFocused off the button reports itself
// unfocused.
bool TkxSkinButton::IsFocused() { return FCanFocused && HandleAllocated() && Focused(); }

void TkxSkinButton::DrawFocusFrame(TCanvas* C, const TRect& R) {
    if (!ShowFocus || !HandleAllocated() || !Focused()) return;
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(FSD && FSD->FSkinColors ? FSD->FSkinColors->FcBtnFace : clBtnFace);
    DrawSkinFocusRect(C, R);
    // The brush is left clear, not put back to the style it had on entry.
    C->Brush()->SetStyle(bsClear);
}

// ---- glow frame ----

bool TkxSkinButton::GlowAvailable() const {
    if (!FSD || FSD->Empty || !CheckW2KWXP()) return false;
    // Either switch is enough: the skin data's own, or this button's FAlwaysShowGlowFrame.
    if (!FSD->ShowButtonGlowFrames() && !FAlwaysShowGlowFrame) return false;
    if (FIndex == -1 || GlowLayerPictureIndex == -1) return false;
    // These are the modes ShowLayer can fit to the button. For rmHorizontal it widens the pictures
    // but keeps their height, hence the demand for FUseSkinSize.
    return ResizeMode == rmCopy || ResizeMode == rmNinePart || (ResizeMode == rmHorizontal && FUseSkinSize);
}

void TkxSkinButton::ShowLayer() {
    TBitmap* image = GlowAvailable() ? FSD.StoredPicture(GlowLayerPictureIndex) : nullptr;
    TBitmap* mask = image ? FSD.StoredPicture(GlowLayerMaskPictureIndex) : nullptr;
    // A glow picture without its mask is a skin fault: nothing to show. A
    // glow still shown from before (another skin, frames since switched
    // off) goes.
    if (!image || !mask) {
        HideLayer();
        return;
    }
    TCustomForm* form = GetParentForm(this);
    // A layer that is not topmost would lie beneath a form that stays on top.
    FLayerManager->TopMostMode = form && form->FormStyle() == fsStayOnTop;
    TBitmap bigImage, bigMask;
    TBitmap* showImage = image;
    TBitmap* showMask = mask;
    // The glow grows by as much as the button exceeds its skin rectangle, which keeps the margin
    // around it constant. With a SkinRect of 60 x 20 and a button of 75 x 25, dW is 15 and dH is
    // 5, so a nine-part glow picture of 80 x 40 becomes 95 x 45. For rmCopy the pictures are shown
    // as they are.
    const Integer dW = Width() - RectWidth(SkinRect), dH = Height() - RectHeight(SkinRect);
    if (ResizeMode == rmHorizontal) {
        const TRect ir = Rect(0, 0, image->Width(), image->Height());
        const TRect mr = Rect(0, 0, mask->Width(), mask->Height());
        CreateHSkinImage(GlowLayerOffsetLeft, GlowLayerOffsetRight, &bigImage, image, ir, image->Width() + dW,
                         image->Height(), true);
        CreateHSkinImage(GlowLayerOffsetLeft, GlowLayerOffsetRight, &bigMask, mask, mr, mask->Width() + dW,
                         mask->Height(), true);
        showImage = &bigImage;
        showMask = &bigMask;
    } else if (ResizeMode == rmNinePart) {
        auto grow = [&](TBitmap* src, TBitmap* dst) {
            dst->SetPixelFormat(pf32bit);
            dst->SetSize(src->Width() + dW, src->Height() + dH);
            // The inner part is what the four offsets leave: 80 x 40 with offsets of 10 gives 10,
            // 10, 70, 30.
            const TRect inner = Rect(GlowLayerOffsetLeft, GlowLayerOffsetTop, src->Width() - GlowLayerOffsetRight,
                                     src->Height() - GlowLayerOffsetBottom);
            CreateStretchImage(dst, src, Rect(0, 0, src->Width(), src->Height()), inner, true);
        };
        grow(image, &bigImage);
        grow(mask, &bigMask);
        showImage = &bigImage;
        showMask = &bigMask;
    }
    const TPoint p = ClientToScreen(Point(0, 0));
    // The offsets move the layer up and left of the button: a button at 300, 200 with offsets of
    // 10 puts it at 290, 190. WndProc compares against the same sum, so both must change together.
    // The enlarged bitmaps are locals and last only until this method returns.
    FLayerManager->Show(p.X - GlowLayerShowOffsetX, p.Y - GlowLayerShowOffsetY, showImage, showMask,
                        GlowLayerAlphaBlendValue);
}

// Whatever made the glow show may have changed since (the skin, the skin
// data's switch): a visible glow always goes.
void TkxSkinButton::HideLayer() {
    if (FLayerManager->IsVisible) FLayerManager->Hide();
}

void TkxSkinButton::WMShowLayer(TMessage& Message) {
    (void)Message;
    // The message was posted, so the pointer may have left in the meantime.
    if (FMouseIn) ShowLayer();
}

void TkxSkinButton::WMHideLayer(TMessage& Message) {
    (void)Message;
    // Posted messages arrive in order, so a quick leave and return hides the glow and then shows
    // it again.
    HideLayer();
}

// ---- clicks ----

void TkxSkinButton::ButtonClick() {
    if (FCanFocused) {
        // Set before the core's click, so code run from there finds the result in place and can
        // still change it. A FModalResult of 0 is written too.
        if (TCustomForm* f = GetParentForm(this)) f->SetModalResult(FModalResult);
    }
    TkxSkinButtonCore::ButtonClick();
}

void TkxSkinButton::Click() {
    if (!Action()) TkxSkinButtonCore::Click();
}

// ---- mouse ----

// The glow shows once the enter handling has finished, and goes after the
// leave handling.
void TkxSkinButton::CMMouseEnter(TMessage& Message) {
    TkxSkinButtonCore::CMMouseEnter(Message);
    if (Message.LParam == 0 && !Designing() && HandleAllocated()) PostMessage(WindowHandle(), WM_SHOWLAYER, 0, 0);
}

void TkxSkinButton::CMMouseLeave(TMessage& Message) {
    TkxSkinButtonCore::CMMouseLeave(Message);
    if (Message.LParam == 0 && !Designing() && HandleAllocated()) PostMessage(WindowHandle(), WM_HIDELAYER, 0, 0);
}

// ---- keyboard and focus ----

void TkxSkinButton::WndProc(TMessage& Message) {
    if (FCanFocused) {
        // A false result ends the message here: neither the core nor the glow check below sees it.
        if (!Designing() && !skinctrls::PassFocusingPress(this, Message, FClicksDisabled)) return;
        switch (Message.Msg) {
        case WM_KEYDOWN:
            // Space clicks on release, Enter at once. In repeat mode each key-down clicks as well,
            // including those Windows repeats while the key is held.
            if (Message.WParam == VK_SPACE && FSpaceSupport) {
                SetDown(true);
                if (FRepeatMode) ButtonClick();
            } else if (Message.WParam == VK_RETURN) {
                ButtonClick();
            }
            break;
        case WM_KEYUP:
            // The release counts only while the button is still down. WMKillFocus lifts an
            // ungrouped button, so moving the focus away with Space held cancels the click.
            if (Message.WParam == VK_SPACE && FSpaceSupport && FDown) {
                SetDown(false);
                ButtonClick();
            }
            break;
        default:
            break;
        }
    }
    TkxSkinButtonCore::WndProc(Message);
    // The form moved under the resting pointer: the glow follows the button
    // instead of staying where the button was.
    if (Message.Msg == WM_MOUSEMOVE && FMouseIn && FLayerManager->IsVisible && FLayerManager->LayerWindow &&
        FLayerManager->LayerWindow->HandleAllocated()) {
        RECT shown{};
        GetWindowRect(FLayerManager->LayerWindow->WindowHandle(), &shown);
        const TPoint p = ClientToScreen(Point(0, 0));
        // Mouse moves come often, so the pictures are rebuilt only when the layer's corner is not
        // where ShowLayer would put it.
        if (shown.Left != p.X - GlowLayerShowOffsetX || shown.Top != p.Y - GlowLayerShowOffsetY) ShowLayer();
    }
}

void TkxSkinButton::CMDialogKey(TMessage& Message) {
    const bool noShift = (GetKeyState(VK_SHIFT) & 0x8000) == 0 && (GetKeyState(VK_CONTROL) & 0x8000) == 0 &&
                         (GetKeyState(VK_MENU) & 0x8000) == 0;
    // Enter goes to the button that is active, focused or default. Escape goes by FCancel alone,
    // wherever the focus stands, but needs FCanFocused.
    const bool enter = Message.WParam == VK_RETURN && FActive && Enabled();
    const bool escape = Message.WParam == VK_ESCAPE && FCancel && FCanFocused;
    if ((enter || escape) && noShift && CanFocus()) {
        ButtonClick();
        Message.Result = 1;
        return;
    }
    InheritedMessage<TkxSkinButton>(Message);
}

void TkxSkinButton::CMDialogChar(TMessage& Message) {
    if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && CanFocus() && FCanFocused) {
        // The focus moves first, so the control that had it handles its loss before the click
        // runs.
        SetFocus();
        ButtonClick();
        Message.Result = 1;
        return;
    }
    InheritedMessage<TkxSkinButton>(Message);
}

void TkxSkinButton::CreateWnd() {
    TkxSkinButtonCore::CreateWnd();
    // Holds until the first focus change arrives.
    FActive = FDefault;
}

void TkxSkinButton::CMFocusChanged(TMessage& Message) {
    InheritedMessage<TkxSkinButton>(Message);
    auto* sender = reinterpret_cast<TWinControl*>(Message.LParam);
    // The sender may be null, when no control is active; the cast then gives null and it counts as
    // no button.
    auto* asButton = dynamic_cast<TkxSkinButton*>(sender);
    // A focused skin button takes Enter from the default one. With OK as default, focus on Cancel
    // makes Cancel active and OK not; focus on an edit field makes OK active again.
    FActive = asButton ? asButton == this : FDefault;
    if (!(FCanFocused && FDefault)) return;
    if (asButton && asButton != this) {
        FMouseIn = false;
        ReDrawControl();
    } else if (!asButton) {
        FMouseIn = true;
        // The morph value is set to 1 directly, without running StartMorph.
        if (MorphEnabled()) FMorphKf = 1;
        Repaint();
    }
}

void TkxSkinButton::WMSetFocus(TMessage& Message) {
    InheritedMessage<TkxSkinButton>(Message);
    if (!FCanFocused) return;
    if (CanAnimate()) StartAnimate(true);
    ReDrawControl();
}

void TkxSkinButton::WMKillFocus(TMessage& Message) {
    InheritedMessage<TkxSkinButton>(Message);
    StopRepeat();
    // A grouped button keeps its down state when the focus goes; an ungrouped one drops the press
    // without clicking.
    if (FGroupIndex == 0 && FDown) {
        FDown = false;
        FMouseDown = false;
    }
    if (FCanFocused) {
        if (CanAnimate()) StartAnimate(false);
        if (MorphEnabled() && FIndex != -1) StartMorph();
        else Invalidate();
    }
}

void TkxSkinButton::Invalidate() {
    // FALSE asks for no background erase before the paint.
    if (HandleAllocated()) InvalidateRect(WindowHandle(), nullptr, FALSE);
}

// Outside its own paint it paints into the given DC, so that others can
// capture its image.
void TkxSkinButton::WMEraseBkgnd(TWMEraseBkgnd& Message) {
    skinctrls::EraseByPainting(*this, Message, [this] { Paint(); });
}

// ---- skin ----

void TkxSkinButton::GetSkinData() {
    TkxSkinButtonCore::GetSkinData();
    // A freely sized button has no region.
    if (!FUseSkinSize && SkinRecord<TkxDataSkinButtonControl>()) MaskPicture = nullptr;
}

void TkxSkinButton::BeforeChangeSkinData() {
    TkxSkinButtonCore::BeforeChangeSkinData();
    // A visible glow was built from the old skin's pictures; ChangeSkinData asks for a new one.
    HideLayer();
}

void TkxSkinButton::ChangeSkinData() {
    TkxSkinButtonCore::ChangeSkinData();
    // The glow follows the pointer: a default button that looks hot only
    // while the focus stands on a control that is no button shows none.
    if (!FMouseIn || !HandleAllocated()) return;
    TPoint p{};
    GetCursorPos(&p);
    // Posted, not called, so the glow is built after the current handling of the skin change has
    // returned. WMShowLayer then checks FMouseIn again.
    if (PtInRect(ClientRect(), ScreenToClient(p))) PostMessage(WindowHandle(), WM_SHOWLAYER, 0, 0);
}

// ---- painting ----

void TkxSkinButton::Paint() {
    if (Width() <= 0 || Height() <= 0) return;
    // The skin data is fetched before FIndex is tested, so the choice below rests on the current
    // record.
    GetSkinData();
    if (FIndex == -1) PaintControlImage();
    else PaintButtonImage();
}

} // namespace kx
