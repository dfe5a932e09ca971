// The skinned push button.
#include "platform/controls/Forms.h"
#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsInternal.h"
#include "forms/SkinMenus.h"
#include "platform/classes/Properties.h"
#include "graphics/kxeffbmp.h"
#include "graphics/kxeffbmpEffects.h"

namespace kx {

using skinctrls::kMorphInterval;

KX_PUBLISHED(TkxSkinButton,
             Prop("Transparent", &TkxSkinButton::Transparent, &TkxSkinButton::SetTransparent),
             Prop("CheckedMode", &TkxSkinButton::CheckedMode, &TkxSkinButton::SetCheckedMode),
             Prop("ImageList", &TkxSkinButton::ImageList, &TkxSkinButton::SetImageList),
             Prop("ImageIndex", &TkxSkinButton::ImageIndex, &TkxSkinButton::SetImageIndex),
             Prop("AlwaysShowLayeredFrame", &TkxSkinButton::AlwaysShowLayeredFrame,
                  &TkxSkinButton::SetAlwaysShowLayeredFrame),
             Prop("UseSkinSize", &TkxSkinButton::UseSkinSize, &TkxSkinButton::SetUseSkinSize),
             Prop("UseSkinFontColor", &TkxSkinButton::UseSkinFontColor, &TkxSkinButton::SetUseSkinFontColor),
             Prop("RepeatMode", &TkxSkinButton::RepeatMode, &TkxSkinButton::SetRepeatMode),
             Prop("RepeatInterval", &TkxSkinButton::RepeatInterval, &TkxSkinButton::SetRepeatInterval),
             Prop("AllowAllUp", &TkxSkinButton::AllowAllUp, &TkxSkinButton::SetAllowAllUp),
             Prop("CanFocused", &TkxSkinButton::CanFocused, &TkxSkinButton::SetCanFocused),
             Prop("Down", &TkxSkinButton::Down, &TkxSkinButton::SetDown),
             Prop("GroupIndex", &TkxSkinButton::GroupIndex, &TkxSkinButton::SetGroupIndex),
             Prop("Glyph", &TkxSkinButton::Glyph, &TkxSkinButton::SetGlyph),
             Prop("NumGlyphs", &TkxSkinButton::NumGlyphs, &TkxSkinButton::SetNumGlyphs),
             Prop("Margin", &TkxSkinButton::Margin, &TkxSkinButton::SetMargin).Default(-1),
             Prop("Spacing", &TkxSkinButton::Spacing, &TkxSkinButton::SetSpacing).Default(1),
             Prop("Layout", &TkxSkinButton::Layout, &TkxSkinButton::SetLayout).Default(blGlyphLeft),
             Prop("Cancel", &TkxSkinButton::Cancel, &TkxSkinButton::SetCancel).Default(false),
             Prop("Default", &TkxSkinButton::Default, &TkxSkinButton::SetDefault).Default(false),
             Prop("ModalResult", &TkxSkinButton::ModalResult, &TkxSkinButton::SetModalResult).Default(0),
             Event("OnPaint", &TkxSkinButton::OnPaint));

KX_REGISTER_CLASSES(TkxSkinButton)

KX_BEGIN_MESSAGE_MAP(TkxSkinButton)
KX_MESSAGE(CM_MOUSEENTER, CMMouseEnter)
KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_MESSAGE(CM_TEXTCHANGED, CMTextChanged)
KX_MESSAGE(CM_FOCUSCHANGED, CMFocusChanged)
KX_MESSAGE(CM_ENABLEDCHANGED, CMEnabledChanged)
KX_MESSAGE(CM_DIALOGCHAR, CMDialogChar)
KX_MESSAGE(CM_DIALOGKEY, CMDialogKey)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_MESSAGE(WM_SETFOCUS, WMSetFocus)
KX_MESSAGE(WM_KILLFOCUS, WMKillFocus)
KX_MESSAGE(WM_SHOWLAYER, WMShowLayer)
KX_MESSAGE(WM_HIDELAYER, WMHideLayer)
KX_END_MESSAGE_MAP

TkxSkinButton::TkxSkinButton(TComponent* AOwner)
    : TkxSkinCustomControl(AOwner), FLayerManager(std::make_unique<TkxLayerManager>(nullptr)),
      FGlyph(std::make_unique<TBitmap>()) {
    // Clicks come from the button's own press and release handling.
    TControlStyle style = ControlStyle();
    style.Exclude(csClickEvents);
    style.Exclude(csDoubleClicks);
    SetControlStyle(style);
    FSkinDataName = "button";
    SetBounds(Left(), Top(), 75, 25);
}

TkxSkinButton::~TkxSkinButton() {
    *FAlive = false;
    StopMorph();
    StopRepeat();
    StopAnimate();
}

// ---- properties ----

void TkxSkinButton::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    Repaint();
}

void TkxSkinButton::SetCheckedMode(bool Value) {
    FCheckedMode = Value;
    if (Value) FGroupIndex = -1;
    else if (FGroupIndex == -1) FGroupIndex = 0;
}

void TkxSkinButton::SetImageList(TCustomImageList* Value) {
    if (!ReplaceLink(FImageList, Value)) return;
    Repaint();
}

void TkxSkinButton::SetImageIndex(Integer Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    Repaint();
}

void TkxSkinButton::SetCanFocused(bool Value) {
    FCanFocused = Value;
    SetTabStop(Value);
}

void TkxSkinButton::SetGroupIndex(Integer Value) {
    FGroupIndex = Value;
    if (Value != 0) SetCanFocused(false);
}

void TkxSkinButton::SetGlyph(TBitmap* Value) {
    if (Value) FGlyph->Assign(Value);
    else FGlyph->SetSize(0, 0);
    Repaint();
}

void TkxSkinButton::SetNumGlyphs(TkxNumGlyphs Value) {
    FNumGlyphs = std::clamp<Integer>(Value, 1, 4);
    Repaint();
}

void TkxSkinButton::SetMargin(Integer Value) {
    if (Value < -1 || Value == FMargin) return;
    FMargin = Value;
    Repaint();
}

void TkxSkinButton::SetSpacing(Integer Value) {
    if (Value == FSpacing) return;
    FSpacing = Value;
    Repaint();
}

void TkxSkinButton::SetLayout(TkxButtonLayout Value) {
    if (Value == FLayout) return;
    FLayout = Value;
    Repaint();
}

void TkxSkinButton::SetDefault(bool Value) {
    FDefault = Value;
    if (HandleAllocated() && CanFocus() && !Designing()) {
        if (TCustomForm* f = GetParentForm(this))
            f->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(f->ActiveControl()));
    }
}

void TkxSkinButton::SetSkinImagesMenu(TkxSkinImagesMenu* Value) {
    skinctrls::LinkImagesMenu(this, FSkinImagesMenu, Value, FAlive, [this] { Repaint(); });
    Repaint();
}

void TkxSkinButton::Notification(TComponent* AComponent, TOperation Operation) {
    TkxSkinCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FSkinImagesMenu) FSkinImagesMenu = nullptr;
    if (AComponent == FImageList) FImageList = nullptr;
}

// ---- state helpers ----

bool TkxSkinButton::IsFocused() { return FCanFocused && HandleAllocated() && Focused(); }

bool TkxSkinButton::MorphEnabled() const {
    return Morphing && FSD && !FSD->Empty && FSD->EnableSkinEffects();
}

bool TkxSkinButton::ShowsPressed() {
    return FDown && (FMouseIn || (IsFocused() && !FMouseDown) || FGroupIndex != 0);
}

void TkxSkinButton::ReDrawControl() {
    if (MorphEnabled() && FIndex != -1) StartMorph();
    else Repaint();
}

void TkxSkinButton::StartMorph() {
    if (MorphTimer) return;
    MorphTimer = std::make_unique<TTimer>(nullptr);
    MorphTimer->SetInterval(kMorphInterval);
    MorphTimer->OnTimer = [this](TObject*) { DoMorph(); };
}

void TkxSkinButton::StopMorph() { MorphTimer.reset(); }

void TkxSkinButton::DoMorph() {
    const bool hot = FMouseIn || IsFocused();
    if (FStopAnimate && IsFocused() && MorphEnabled()) {
        FStopAnimate = false;
        FMorphKf = 1;
        StopMorph();
        Repaint();
        return;
    }
    if (FIndex == -1 || !MorphEnabled()) {
        FMorphKf = hot ? 1 : 0;
        StopMorph();
        return;
    }
    if (!skinctrls::StepMorph(FMorphKf, hot)) StopMorph();
    Repaint();
}

void TkxSkinButton::StartRepeat() {
    StopRepeat();
    FRepeating = false;
    RepeatTimer = skinctrls::NewRepeatTimer([this] { RepeatTick(); });
}

void TkxSkinButton::StopRepeat() {
    if (!RepeatTimer) return;
    RepeatTimer->SetEnabled(false);
    RepeatTimer.reset();
}

void TkxSkinButton::RepeatTick() {
    if (skinctrls::RepeatTickClicks(RepeatTimer.get(), FRepeating, FRepeatInterval)) ButtonClick();
}

void TkxSkinButton::RefreshButton() {
    FMouseIn = false;
    FDown = false;
    if (MorphEnabled()) FMorphKf = 0;
    if (AnimationEnabled()) StopAnimate();
    Repaint();
}

// ---- frame animation ----

bool TkxSkinButton::AnimationEnabled() const { return FSD && !FSD->Empty && FSD->EnableSkinEffects(); }

bool TkxSkinButton::CanAnimate() const {
    return AnimationEnabled() && FIndex != -1 && !IsNullRect(AnimateSkinRect) && FrameCount > 0;
}

void TkxSkinButton::StartAnimate(bool Forward) {
    StopAnimate();
    AnimateInc = Forward;
    CurrentFrame = Forward ? 1 : FrameCount;
    AnimateTimer = std::make_unique<TTimer>(nullptr);
    AnimateTimer->SetInterval(static_cast<Cardinal>(std::max<Integer>(AnimateInterval, 1)));
    AnimateTimer->OnTimer = [this](TObject*) { AnimateTick(); };
}

void TkxSkinButton::StopAnimate() {
    CurrentFrame = 0;
    AnimateTimer.reset();
}

void TkxSkinButton::AnimateTick() {
    if (AnimateInc) {
        if (CurrentFrame <= FrameCount) {
            ++CurrentFrame;
            Repaint();
        }
        if (CurrentFrame > FrameCount) StopAnimate();
    } else {
        if (CurrentFrame >= 0) {
            --CurrentFrame;
            Repaint();
        }
        if (CurrentFrame <= 0) StopAnimate();
    }
}

TRect TkxSkinButton::FrameRect(Integer N) const {
    const TRect& A = AnimateSkinRect;
    if (RectWidth(A) > RectWidth(SkinRect)) {
        const Integer step = RectWidth(A) / FrameCount;
        return Rect(A.Left + step * (N - 1), A.Top, A.Left + step * N, A.Bottom);
    }
    const Integer step = RectHeight(A) / FrameCount;
    return Rect(A.Left, A.Top + step * (N - 1), A.Right, A.Top + step * N);
}

// ---- glow frame ----

bool TkxSkinButton::GlowAvailable() const {
    if (!FSD || FSD->Empty || !CheckW2KWXP()) return false;
    if (!FSD->ShowButtonGlowFrames() && !FAlwaysShowGlowFrame) return false;
    if (FIndex == -1 || GlowLayerPictureIndex == -1) return false;
    return ResizeMode == 0 || ResizeMode == 1 || (ResizeMode == 2 && FUseSkinSize);
}

void TkxSkinButton::ShowLayer() {
    TBitmap* image = GlowAvailable() ? skinctrls::SkinPicture(FSD, GlowLayerPictureIndex) : nullptr;
    TBitmap* mask = image ? skinctrls::SkinPicture(FSD, GlowLayerMaskPictureIndex) : nullptr;
    // A glow picture without its mask is a skin fault: nothing to show. A
    // glow still shown from before (another skin, frames since switched
    // off) goes.
    if (!image || !mask) {
        HideLayer();
        return;
    }
    TCustomForm* form = GetParentForm(this);
    FLayerManager->TopMostMode = form && form->FormStyle() == fsStayOnTop;
    TBitmap bigImage, bigMask;
    TBitmap* showImage = image;
    TBitmap* showMask = mask;
    const Integer dW = Width() - RectWidth(SkinRect), dH = Height() - RectHeight(SkinRect);
    if (ResizeMode == 2) {
        const TRect ir = Rect(0, 0, image->Width(), image->Height());
        const TRect mr = Rect(0, 0, mask->Width(), mask->Height());
        CreateHSkinImage(GlowLayerOffsetLeft, GlowLayerOffsetRight, &bigImage, image, ir, image->Width() + dW,
                         image->Height(), true);
        CreateHSkinImage(GlowLayerOffsetLeft, GlowLayerOffsetRight, &bigMask, mask, mr, mask->Width() + dW,
                         mask->Height(), true);
        showImage = &bigImage;
        showMask = &bigMask;
    } else if (ResizeMode == 1) {
        auto grow = [&](TBitmap* src, TBitmap* dst) {
            dst->SetPixelFormat(pf32bit);
            dst->SetSize(src->Width() + dW, src->Height() + dH);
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
    if (FMouseIn) ShowLayer();
}

void TkxSkinButton::WMHideLayer(TMessage& Message) {
    (void)Message;
    HideLayer();
}

void TkxSkinButton::DrawMenuMarker(TCanvas* Cnvs, const TRect& R, bool AActive, bool ADown) {
    if (!Picture) return;
    const TRect part = ADown ? MenuMarkerDownRect : (AActive ? MenuMarkerActiveRect : MenuMarkerRect);
    const Integer w = RectWidth(part), h = RectHeight(part);
    if (w <= 0 || h <= 0) return;
    TBitmap marker;
    marker.SetPixelFormat(pf32bit);
    marker.SetSize(w, h);
    marker.Canvas()->CopyRect(Rect(0, 0, w, h), Picture->Canvas(), part);
    marker.SetTransparent(true);
    marker.SetTransparentColor(MenuMarkerTransparentColor);
    Cnvs->Draw(R.Left + RectWidth(R) / 2 - w / 2, R.Top + RectHeight(R) / 2 - h / 2, &marker);
}

void TkxSkinButton::ActionChange(TObject* Sender, bool CheckDefaults) {
    TkxSkinCustomControl::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action || !FGlyph->Empty()) return;
    TCustomActionList* list = action->ActionList();
    if (!list || !list->Images()) return;
    if (action->ImageIndex() >= 0 && action->ImageIndex() < list->Images()->Count()) {
        FImageList = list->Images();
        FImageIndex = action->ImageIndex();
        Repaint();
    }
}

// ---- clicks ----

void TkxSkinButton::ButtonClick() {
    if (FCanFocused) {
        if (TCustomForm* f = GetParentForm(this)) f->SetModalResult(FModalResult);
    }
    // The platform links an action's handler by leaving OnClick empty, so an
    // assigned OnClick is one that differs from it and runs instead.
    if (OnClick) OnClick(this);
    else if (ActionLink() && Action() && !Designing()) ActionLink()->Execute(this);
}

void TkxSkinButton::Click() {
    if (!Action()) TkxSkinCustomControl::Click();
}

void TkxSkinButton::SetDown(bool Value) {
    FDown = Value;
    if (MorphEnabled()) {
        FMorphKf = 1;
        if (Value) StopMorph();
        else StartMorph();
    }
    Repaint();
    // A group stays exclusive with AllowAllUp too: AllowAllUp only lets the
    // pressed one come up by itself.
    if (FGroupIndex > 0 && FDown && Parent()) {
        for (Integer i = 0; i < Parent()->ControlCount(); ++i) {
            auto* b = dynamic_cast<TkxSkinButton*>(Parent()->Controls(i));
            if (b && b != this && b->FGroupIndex == FGroupIndex && b->FDown) b->SetDown(false);
        }
    }
}

// ---- mouse ----

void TkxSkinButton::CMMouseEnter(TMessage& Message) {
    InheritedMessage<TkxSkinButton>(Message);
    if (Message.LParam != 0 || Designing()) return;
    FMouseIn = true;
    const bool grouped = FGroupIndex != 0;
    if ((grouped && !FDown) || (!grouped && !(IsFocused() && !FDown))) {
        if (FDown) {
            if (MorphEnabled()) FMorphKf = 1;
            Repaint();
        } else {
            if (CanAnimate()) StartAnimate(true);
            ReDrawControl();
        }
    }
    if (FDown && FRepeatMode && !grouped) StartRepeat();
    if (HandleAllocated()) PostMessage(WindowHandle(), WM_SHOWLAYER, 0, 0);
}

void TkxSkinButton::CMMouseLeave(TMessage& Message) {
    InheritedMessage<TkxSkinButton>(Message);
    if (Message.LParam != 0 || Designing()) return;
    if (!(FCanFocused && FDefault && FActive && !IsFocused())) FMouseIn = false;
    const bool grouped = FGroupIndex != 0;
    if ((grouped && !FDown) || (!grouped && !(IsFocused() && !FDown))) {
        if (CanAnimate()) StartAnimate(false);
        ReDrawControl();
    }
    if (FDown && FRepeatMode && !grouped && RepeatTimer) StopRepeat();
    if (HandleAllocated()) PostMessage(WindowHandle(), WM_HIDELAYER, 0, 0);
}

void TkxSkinButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseMove(Shift, X, Y);
    skinctrls::TButtonPress<TkxSkinButton>::Move(*this, X, Y);
}

void TkxSkinButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft) skinctrls::TButtonPress<TkxSkinButton>::Press(*this);
}

void TkxSkinButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (Button == mbLeft && (!skinctrls::TButtonPress<TkxSkinButton>::Release(*this, X, Y) || !HandleAllocated()))
        return;
    TkxSkinCustomControl::MouseUp(Button, Shift, X, Y);
}

// ---- keyboard and focus ----

void TkxSkinButton::WndProc(TMessage& Message) {
    if (FCanFocused) {
        switch (Message.Msg) {
        case WM_KEYDOWN:
            if (Message.WParam == VK_SPACE && FSpaceSupport) {
                SetDown(true);
                if (FRepeatMode) ButtonClick();
            } else if (Message.WParam == VK_RETURN) {
                ButtonClick();
            }
            break;
        case WM_KEYUP:
            if (Message.WParam == VK_SPACE && FSpaceSupport && FDown) {
                SetDown(false);
                ButtonClick();
            }
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (!Designing() && !Focused()) {
                FClicksDisabled = true;
                if (CanFocus()) SetFocus();
                FClicksDisabled = false;
                if (!Focused()) return;
            }
            break;
        case CN_COMMAND:
            if (FClicksDisabled) return;
            break;
        default:
            break;
        }
    }
    TkxSkinCustomControl::WndProc(Message);
}

void TkxSkinButton::CMDialogKey(TMessage& Message) {
    const bool noShift = (GetKeyState(VK_SHIFT) & 0x8000) == 0 && (GetKeyState(VK_CONTROL) & 0x8000) == 0 &&
                         (GetKeyState(VK_MENU) & 0x8000) == 0;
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
        SetFocus();
        ButtonClick();
        Message.Result = 1;
        return;
    }
    InheritedMessage<TkxSkinButton>(Message);
}

void TkxSkinButton::CreateWnd() {
    TkxSkinCustomControl::CreateWnd();
    FActive = FDefault;
}

void TkxSkinButton::CMFocusChanged(TMessage& Message) {
    InheritedMessage<TkxSkinButton>(Message);
    auto* sender = reinterpret_cast<TWinControl*>(Message.LParam);
    auto* asButton = dynamic_cast<TkxSkinButton*>(sender);
    FActive = asButton ? asButton == this : FDefault;
    if (!(FCanFocused && FDefault)) return;
    if (asButton && asButton != this) {
        FMouseIn = false;
        ReDrawControl();
    } else if (!asButton) {
        FMouseIn = true;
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

void TkxSkinButton::CMEnabledChanged(TMessage& Message) {
    InheritedMessage<TkxSkinButton>(Message);
    if (MorphEnabled()) {
        StopMorph();
        FMorphKf = 0;
    }
    FMouseIn = false;
    Repaint();
}

void TkxSkinButton::CMTextChanged(TMessage& Message) {
    InheritedMessage<TkxSkinButton>(Message);
    GetSkinData();
    if (FIndex != -1 || Designing() || FDrawDefault) Repaint();
}

void TkxSkinButton::WMEraseBkgnd(TWMEraseBkgnd& Message) {
    if (!FromWMPaint && Message.DC() && Width() > 0 && Height() > 0) {
        // Paints its image into the given DC so that others can capture it.
        auto* cc = dynamic_cast<TControlCanvas*>(Canvas());
        if (cc) {
            cc->Lock();
            cc->SetPaintDC(Message.DC());
            Paint();
            cc->SetPaintDC(nullptr);
            cc->Unlock();
        }
    }
    Message.Result() = 1;
}

// ---- skin ----

void TkxSkinButton::GetSkinData() {
    TkxSkinCustomControl::GetSkinData();
    if (FIndex == -1) {
        Morphing = false;
        AnimateSkinRect = TRect{};
        return;
    }
    auto* r = dynamic_cast<TkxDataSkinButtonControl*>(FSD->CtrlList[size_t(FIndex)].get());
    if (!r) return;
    if (!FUseSkinSize && MaskPicture) MaskPicture = nullptr;
    FontName = r->FontName;
    FontStyle = r->FontStyle;
    FontHeight = r->FontHeight;
    FontColor = r->FontColor;
    ActiveFontColor = r->ActiveFontColor;
    DownFontColor = r->DownFontColor;
    DisabledFontColor = r->DisabledFontColor;
    ActiveSkinRect = r->ActiveSkinRect;
    DownSkinRect = r->DownSkinRect;
    DisabledSkinRect = r->DisabledSkinRect;
    FocusedSkinRect = r->FocusedSkinRect;
    Morphing = r->Morphing;
    MorphKind = r->MorphKind;
    AnimateSkinRect = r->AnimateSkinRect;
    FrameCount = r->FrameCount;
    AnimateInterval = r->AnimateInterval;
    ShowFocus = r->ShowFocus;
    MenuMarkerFlatRect = r->MenuMarkerFlatRect;
    MenuMarkerRect = r->MenuMarkerRect;
    MenuMarkerActiveRect = r->MenuMarkerActiveRect;
    MenuMarkerDownRect = r->MenuMarkerDownRect;
    MenuMarkerTransparentColor = r->MenuMarkerTransparentColor;
    GlowLayerPictureIndex = r->GlowLayerPictureIndex;
    GlowLayerMaskPictureIndex = r->GlowLayerMaskPictureIndex;
    GlowLayerOffsetLeft = r->GlowLayerOffsetLeft;
    GlowLayerOffsetRight = r->GlowLayerOffsetRight;
    GlowLayerOffsetTop = r->GlowLayerOffsetTop;
    GlowLayerOffsetBottom = r->GlowLayerOffsetBottom;
    GlowLayerShowOffsetX = r->GlowLayerShowOffsetX;
    GlowLayerShowOffsetY = r->GlowLayerShowOffsetY;
    GlowLayerAlphaBlendValue = r->GlowLayerAlphaBlendValue;
    if (IsNullRect(ActiveSkinRect) || RectWidth(ActiveSkinRect) <= 0 || RectHeight(ActiveSkinRect) <= 0)
        ActiveSkinRect = SkinRect;
    if (IsNullRect(DownSkinRect) || RectWidth(DownSkinRect) <= 0 || RectHeight(DownSkinRect) <= 0)
        DownSkinRect = ActiveSkinRect;
    if (IsNullRect(MenuMarkerActiveRect)) MenuMarkerActiveRect = MenuMarkerRect;
    if (IsNullRect(MenuMarkerDownRect)) MenuMarkerDownRect = MenuMarkerActiveRect;
    if (DisabledFontColor == FontColor) DisabledFontColor = clGray;
    if (AnimationEnabled() && AnimateTimer && FrameCount > 0 && CurrentFrame > 0 && CurrentFrame <= FrameCount) {
        if (AnimateInc) ActiveSkinRect = FrameRect(CurrentFrame);
        else SkinRect = FrameRect(CurrentFrame);
    }
}

void TkxSkinButton::CalcSize(Integer& W, Integer& H) {
    if (FUseSkinSize || ResizeMode == 1) {
        TkxSkinCustomControl::CalcSize(W, H);
        return;
    }
    NewClRect = Rect(ClRect.Left, ClRect.Top, ClRect.Right + W - RectWidth(SkinRect),
                     ClRect.Bottom + H - RectHeight(SkinRect));
}

void TkxSkinButton::BeforeChangeSkinData() {
    TkxSkinCustomControl::BeforeChangeSkinData();
    HideLayer();
}

void TkxSkinButton::ChangeSkinData() {
    StopMorph();
    StopAnimate();
    FMorphKf = 0;
    TkxSkinCustomControl::ChangeSkinData();
    if (MorphEnabled() && FIndex != -1 && (IsFocused() || FMouseIn)) FMorphKf = 1;
    if (FMouseIn && HandleAllocated()) PostMessage(WindowHandle(), WM_SHOWLAYER, 0, 0);
}

// ---- painting ----

Integer TkxSkinButton::GetGlyphNum(bool ADown, bool AMouseIn) const {
    if (ADown && AMouseIn && FNumGlyphs > 2) return 3;
    if (AMouseIn && FNumGlyphs > 3) return 4;
    if (!Enabled() && FNumGlyphs >= 2) return 2;
    return 1;
}

void TkxSkinButton::SetButtonFont(TCanvas* C, bool ADown, bool AMouseIn, bool Skinned) {
    TFont* f = C->Font();
    if (Skinned && FUseSkinFont) {
        f->SetName(FontName);
        f->SetHeight(FontHeight);
        f->SetStyle(FontStyle);
    } else {
        f->Assign(FDefaultFont.get());
    }
    if (FSD && FSD->ResourceStrData()) f->SetCharSet(FSD->ResourceStrData()->CharSet());
    else f->SetCharSet(FDefaultFont->CharSet());
    if (!Skinned) {
        if (!Enabled()) f->SetColor(clBtnShadow);
        return;
    }
    if (Enabled() && !FUseSkinFontColor) f->SetColor(FDefaultFont->Color());
    else if (!Enabled()) f->SetColor(DisabledFontColor);
    else if (ADown && AMouseIn) f->SetColor(DownFontColor);
    else if (AMouseIn) f->SetColor(ActiveFontColor);
    else f->SetColor(FontColor);
}

void TkxSkinButton::DrawContent(TCanvas* C, const TRect& R, bool ADown, bool AMouseIn) {
    C->Brush()->SetStyle(bsClear);
    if (TkxImagesMenuItem* item = skinctrls::ShownMenuItem(FSkinImagesMenu, FUseImagesMenuImage)) {
        DrawImageAndText(C, R, FMargin, FSpacing, FLayout, FUseImagesMenuCaption ? item->Caption() : Caption(),
                         item->ImageIndex(), FSkinImagesMenu->Images(), false, Enabled(), false, 0);
    } else if (FImageList && FImageIndex >= 0 && FImageIndex < FImageList->Count()) {
        DrawImageAndText(C, R, FMargin, FSpacing, FLayout, Caption(), FImageIndex, FImageList, false, Enabled(), false,
                         0);
    } else {
        DrawGlyphAndText(C, R, FMargin, FSpacing, FLayout, Caption(), FGlyph.get(), FNumGlyphs,
                         GetGlyphNum(ADown, AMouseIn), false, false, 0);
    }
}

void TkxSkinButton::CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) {
    TRect content = NewClRect;
    const bool parentInstead = !ADown && !AMouseIn && FTransparent;
    if (!FUseSkinSize && ResizeMode != 1) {
        if (parentInstead) {
            GetParentImage(this, B->Canvas());
        } else if (ResizeMode == 0 && Picture) {
            B->Canvas()->CopyRect(Rect(0, 0, B->Width(), B->Height()), Picture->Canvas(), R);
        } else if ((ResizeMode == 2 || ResizeMode == 3) && Picture) {
            CreateStretchImage(B, Picture, R, ClRect, true);
        }
        content = Rect(ClRect.Left, ClRect.Top, ClRect.Right + B->Width() - RectWidth(R),
                       ClRect.Bottom + B->Height() - RectHeight(R));
    } else if (parentInstead) {
        GetParentImage(this, B->Canvas());
    } else {
        CreateSkinControlImage(B, Picture, R);
    }
    TCanvas* C = B->Canvas();
    SetButtonFont(C, ADown, AMouseIn, true);
    if (ShowFocus && HandleAllocated() && Focused()) {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(FSD && FSD->FSkinColors ? FSD->FSkinColors->FcBtnFace : clBtnFace);
        DrawSkinFocusRect(C, content);
        C->Brush()->SetStyle(bsClear);
    }
    bool drawDefault = true;
    if (OnPaint) OnPaint(this, C, NewClRect, ADown, AMouseIn, drawDefault);
    if (drawDefault) DrawContent(C, content, ADown, AMouseIn);
}

void TkxSkinButton::CreateControlDefaultImage(TBitmap* B) {
    TkxSkinCustomControl::CreateControlDefaultImage(B);
    TCanvas* C = B->Canvas();
    SetButtonFont(C, FDown, FMouseIn, false);
    const TRect R = Rect(0, 0, Width(), Height());
    TColor frame = clBtnShadow, fill = clBtnFace;
    if (ShowsPressed()) {
        frame = kxDefFrameHotColor;
        fill = kxDefDownColor;
    } else if (FMouseIn || IsFocused()) {
        frame = kxDefFrameHotColor;
        fill = kxDefHotColor;
    }
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(frame);
    C->FrameRect(R);
    C->Brush()->SetColor(fill);
    C->FillRect(Rect(1, 1, Width() - 1, Height() - 1));
    bool drawDefault = true;
    if (OnPaint) OnPaint(this, C, R, FDown, FMouseIn, drawDefault);
    if (drawDefault) DrawContent(C, R, FDown, FMouseIn);
}

void TkxSkinButton::Paint() {
    if (Width() <= 0 || Height() <= 0) return;
    GetSkinData();
    if (FIndex == -1) {
        TkxSkinControl::Paint();
        return;
    }
    Integer w = Width(), h = Height();
    CalcSize(w, h);
    TBitmap B;
    B.SetPixelFormat(pf32bit);
    B.SetSize(Width(), Height());
    if (MorphEnabled() && FMorphKf > 0 && FMorphKf < 1 && Enabled()) {
        TBitmap hot;
        hot.SetPixelFormat(pf32bit);
        hot.SetSize(Width(), Height());
        CreateButtonImage(&B, SkinRect, false, false);
        CreateButtonImage(&hot, ActiveSkinRect, false, true);
        auto a = TkxEffectBmp::CreateFromhWnd(B.Handle());
        auto b = TkxEffectBmp::CreateFromhWnd(hot.Handle());
        skinctrls::MorphBy(a.get(), b.get(), FMorphKf, MorphKind);
        if (!FAlphaBlend) {
            a->Draw(Canvas()->Handle(), 0, 0);
            return;
        }
        a->Draw(B.Canvas()->Handle(), 0, 0);
        PaintImage(&B);
        return;
    }
    const bool focused = IsFocused();
    if (!Enabled() && RectWidth(DisabledSkinRect) > 0 && RectHeight(DisabledSkinRect) > 0)
        CreateButtonImage(&B, DisabledSkinRect, false, false);
    else if (ShowsPressed())
        CreateButtonImage(&B, DownSkinRect, true, true);
    else if (focused && RectWidth(FocusedSkinRect) > 0 && RectHeight(FocusedSkinRect) > 0 && !AnimateTimer)
        CreateButtonImage(&B, FocusedSkinRect, false, true);
    else if (focused || FMouseIn || (MorphEnabled() && FMorphKf == 1))
        CreateButtonImage(&B, ActiveSkinRect, false, true);
    else
        CreateButtonImage(&B, SkinRect, false, false);
    PaintImage(&B);
}

} // namespace kx
