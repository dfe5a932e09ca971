// The skinned speed button.
#include "platform/controls/Forms.h"
#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsInternal.h"
#include "forms/SkinMenus.h"
#include "platform/classes/Properties.h"
#include "graphics/kxeffbmp.h"
#include "graphics/kxeffbmpEffects.h"

namespace kx {

using skinctrls::kMorphInterval;

KX_PUBLISHED(TkxSkinSpeedButton,
             Prop("CheckedMode", &TkxSkinSpeedButton::CheckedMode, &TkxSkinSpeedButton::SetCheckedMode),
             Prop("ImageList", &TkxSkinSpeedButton::ImageList, &TkxSkinSpeedButton::SetImageList),
             Prop("UseSkinSize", &TkxSkinSpeedButton::UseSkinSize, &TkxSkinSpeedButton::SetUseSkinSize),
             Prop("UseSkinFontColor", &TkxSkinSpeedButton::UseSkinFontColor, &TkxSkinSpeedButton::SetUseSkinFontColor),
             Prop("WidthWithCaption", &TkxSkinSpeedButton::WidthWithCaption, &TkxSkinSpeedButton::SetWidthWithCaption),
             Prop("WidthWithoutCaption", &TkxSkinSpeedButton::WidthWithoutCaption,
                  &TkxSkinSpeedButton::SetWidthWithoutCaption),
             Prop("ImageIndex", &TkxSkinSpeedButton::ImageIndex, &TkxSkinSpeedButton::SetImageIndex),
             Prop("RepeatMode", &TkxSkinSpeedButton::RepeatMode, &TkxSkinSpeedButton::SetRepeatMode),
             Prop("RepeatInterval", &TkxSkinSpeedButton::RepeatInterval, &TkxSkinSpeedButton::SetRepeatInterval),
             Prop("Flat", &TkxSkinSpeedButton::Flat, &TkxSkinSpeedButton::SetFlat),
             Prop("AllowAllUp", &TkxSkinSpeedButton::AllowAllUp, &TkxSkinSpeedButton::SetAllowAllUp),
             Prop("Down", &TkxSkinSpeedButton::Down, &TkxSkinSpeedButton::SetDown),
             Prop("GroupIndex", &TkxSkinSpeedButton::GroupIndex, &TkxSkinSpeedButton::SetGroupIndex),
             Prop("ShowCaption", &TkxSkinSpeedButton::ShowCaption, &TkxSkinSpeedButton::SetShowCaption),
             Prop("Glyph", &TkxSkinSpeedButton::Glyph, &TkxSkinSpeedButton::SetGlyph),
             Prop("NumGlyphs", &TkxSkinSpeedButton::NumGlyphs, &TkxSkinSpeedButton::SetNumGlyphs),
             Prop("Margin", &TkxSkinSpeedButton::Margin, &TkxSkinSpeedButton::SetMargin).Default(-1),
             Prop("Spacing", &TkxSkinSpeedButton::Spacing, &TkxSkinSpeedButton::SetSpacing).Default(1),
             Prop("Layout", &TkxSkinSpeedButton::Layout, &TkxSkinSpeedButton::SetLayout).Default(blGlyphLeft),
             Event("OnPaint", &TkxSkinSpeedButton::OnPaint));

KX_REGISTER_CLASSES(TkxSkinSpeedButton)

KX_BEGIN_MESSAGE_MAP(TkxSkinSpeedButton)
KX_MESSAGE(CM_MOUSEENTER, CMMouseEnter)
KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_MESSAGE(CM_TEXTCHANGED, CMTextChanged)
KX_MESSAGE(CM_ENABLEDCHANGED, CMEnabledChanged)
KX_MESSAGE(CM_DIALOGCHAR, CMDialogChar)
KX_END_MESSAGE_MAP

TkxSkinSpeedButton::TkxSkinSpeedButton(TComponent* AOwner)
    : TkxGraphicSkinCustomControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
    // Clicks come from the button's own press and release handling.
    SetControlStyle(TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks});
    FSkinDataName = "toolbutton";
    SetBounds(Left(), Top(), 25, 25);
}

TkxSkinSpeedButton::~TkxSkinSpeedButton() {
    *FAlive = false;
    StopRepeat();
    StopAnimate();
    StopMorph();
}

// A flat button never animates.
bool TkxSkinSpeedButton::CanAnimate() const {
    return !FFlat && FSD && !FSD->Empty && FSD->EnableSkinEffects() && FIndex != -1 && !IsNullRect(AnimateSkinRect) &&
           FrameCount > 0;
}

void TkxSkinSpeedButton::StartAnimate(bool Forward) {
    StopAnimate();
    AnimateInc = Forward;
    CurrentFrame = Forward ? 1 : FrameCount;
    AnimateTimer = std::make_unique<TTimer>(nullptr);
    AnimateTimer->SetInterval(static_cast<Cardinal>(std::max<Integer>(AnimateInterval, 1)));
    AnimateTimer->OnTimer = [this](TObject*) { AnimateTick(); };
}

void TkxSkinSpeedButton::StopAnimate() {
    CurrentFrame = 0;
    AnimateTimer.reset();
}

void TkxSkinSpeedButton::AnimateTick() {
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

// ---- properties ----

void TkxSkinSpeedButton::SetCheckedMode(bool Value) {
    FCheckedMode = Value;
    if (Value) FGroupIndex = -1;
    else if (FGroupIndex == -1) FGroupIndex = 0;
}

void TkxSkinSpeedButton::SetImageList(TCustomImageList* Value) {
    if (!ReplaceLink(FButtonImages, Value)) return;
    Repaint();
}

void TkxSkinSpeedButton::SetImageIndex(Integer Value) {
    FImageIndex = Value;
    if (FButtonImages) Repaint();
}

void TkxSkinSpeedButton::SetFlat(bool Value) {
    FFlat = Value;
    SetTempTransparent(Value);
    Repaint();
}

void TkxSkinSpeedButton::SetTempTransparent(bool Value) {
    TControlStyle style = ControlStyle();
    if (Value) style.Exclude(csOpaque);
    else style.Include(csOpaque);
    SetControlStyle(style);
}

void TkxSkinSpeedButton::Loaded() {
    TkxGraphicSkinCustomControl::Loaded();
    if (FFlat && IsTransparent() && FDown) SetTempTransparent(false);
}

void TkxSkinSpeedButton::SetShowCaption(bool Value) {
    if (FShowCaption == Value) return;
    FShowCaption = Value;
    if (FWidthWithCaption > 0 && FWidthWithoutCaption > 0)
        SetWidth(Value ? FWidthWithCaption : FWidthWithoutCaption);
    else Repaint();
}

void TkxSkinSpeedButton::SetGlyph(TBitmap* Value) {
    if (Value) FGlyph->Assign(Value);
    else FGlyph->SetSize(0, 0);
    Repaint();
}

void TkxSkinSpeedButton::SetNumGlyphs(TkxNumGlyphs Value) {
    FNumGlyphs = std::clamp<Integer>(Value, 1, 4);
    Repaint();
}

void TkxSkinSpeedButton::SetMargin(Integer Value) {
    if (Value < -1 || Value == FMargin) return;
    FMargin = Value;
    Repaint();
}

void TkxSkinSpeedButton::SetSpacing(Integer Value) {
    if (Value == FSpacing) return;
    FSpacing = Value;
    Repaint();
}

void TkxSkinSpeedButton::SetLayout(TkxButtonLayout Value) {
    if (Value == FLayout) return;
    FLayout = Value;
    Repaint();
}

void TkxSkinSpeedButton::SetSkinImagesMenu(TkxSkinImagesMenu* Value) {
    skinctrls::LinkImagesMenu(this, FSkinImagesMenu, Value, FAlive, [this] { Repaint(); });
    Repaint();
}

void TkxSkinSpeedButton::Notification(TComponent* AComponent, TOperation Operation) {
    TkxGraphicSkinCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FSkinImagesMenu) FSkinImagesMenu = nullptr;
    if (AComponent == FButtonImages) FButtonImages = nullptr;
}

void TkxSkinSpeedButton::ActionChange(TObject* Sender, bool CheckDefaults) {
    TkxGraphicSkinCustomControl::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action || !FGlyph->Empty()) return;
    TCustomActionList* list = action->ActionList();
    if (!list || !list->Images()) return;
    if (action->ImageIndex() >= 0 && action->ImageIndex() < list->Images()->Count()) {
        FButtonImages = list->Images();
        FImageIndex = action->ImageIndex();
        Repaint();
    }
}

// ---- effects ----

bool TkxSkinSpeedButton::MorphEnabled() const {
    return Morphing && !FFlat && FSD && !FSD->Empty && FSD->EnableSkinEffects();
}

void TkxSkinSpeedButton::ReDrawControl() {
    if (!MorphEnabled() || FIndex == -1 || IsTransparent() || FFlat) Repaint();
    else StartMorph();
}

void TkxSkinSpeedButton::StartMorph() {
    if (MorphTimer) return;
    MorphTimer = std::make_unique<TTimer>(nullptr);
    MorphTimer->SetInterval(kMorphInterval);
    MorphTimer->OnTimer = [this](TObject*) { DoMorph(); };
}

void TkxSkinSpeedButton::StopMorph() { MorphTimer.reset(); }

void TkxSkinSpeedButton::DoMorph() {
    if (FIndex == -1 || !MorphEnabled()) {
        FMorphKf = FMouseIn ? 1 : 0;
        StopMorph();
        return;
    }
    if (!skinctrls::StepMorph(FMorphKf, FMouseIn)) StopMorph();
    Repaint();
}

void TkxSkinSpeedButton::StartRepeat() {
    StopRepeat();
    FRepeating = false;
    RepeatTimer = skinctrls::NewRepeatTimer([this] { RepeatTick(); });
}

void TkxSkinSpeedButton::StopRepeat() {
    if (!RepeatTimer) return;
    RepeatTimer->SetEnabled(false);
    RepeatTimer.reset();
}

void TkxSkinSpeedButton::RepeatTick() {
    if (skinctrls::RepeatTickClicks(RepeatTimer.get(), FRepeating, FRepeatInterval)) ButtonClick();
}

void TkxSkinSpeedButton::RefreshButton() {
    FMouseIn = false;
    FDown = false;
    if (MorphEnabled()) FMorphKf = 0;
    if (FSD && !FSD->Empty && FSD->EnableSkinEffects()) StopAnimate();
    Repaint();
}

// ---- clicks ----

void TkxSkinSpeedButton::ButtonClick() {
    // As the push button's: an assigned OnClick stands for the action's handler.
    if (OnClick) OnClick(this);
    else if (ActionLink() && Action() && !Designing()) ActionLink()->Execute(this);
}

void TkxSkinSpeedButton::SetDown(bool Value) {
    FDown = Value;
    if (MorphEnabled()) {
        FMorphKf = 1;
        if (Value) StopMorph();
        else StartMorph();
    }
    if (FFlat && !IsTransparent() && !FDown && !FMouseIn && !Designing()) SetTempTransparent(true);
    Repaint();
    // A group stays exclusive with AllowAllUp too.
    if (FGroupIndex > 0 && FDown && Parent()) {
        for (Integer i = 0; i < Parent()->ControlCount(); ++i) {
            auto* b = dynamic_cast<TkxSkinSpeedButton*>(Parent()->Controls(i));
            if (b && b != this && b->FGroupIndex == FGroupIndex && b->FDown) b->SetDown(false);
        }
    }
}

// ---- mouse ----

void TkxSkinSpeedButton::CMMouseEnter(TMessage& Message) {
    const bool self = Message.LParam == 0;
    const bool grouped = FGroupIndex != 0;
    const bool reacts = (grouped && !FDown) || !grouped;
    if (self && !Designing() && Enabled() && reacts && FFlat) SetTempTransparent(false);
    InheritedMessage<TkxSkinSpeedButton>(Message);
    if (!self || Designing() || !Enabled()) return;
    FMouseIn = true;
    if (reacts) {
        if (FDown) {
            if (MorphEnabled()) FMorphKf = 1;
            Repaint();
        } else {
            if (CanAnimate()) StartAnimate(true);
            ReDrawControl();
        }
    }
    if (FDown && FRepeatMode && !grouped) StartRepeat();
}

void TkxSkinSpeedButton::CMMouseLeave(TMessage& Message) {
    const bool self = Message.LParam == 0;
    const bool grouped = FGroupIndex != 0;
    const bool reacts = (grouped && !FDown) || !grouped;
    InheritedMessage<TkxSkinSpeedButton>(Message);
    if (!self || Designing() || !Enabled()) return;
    FMouseIn = false;
    // A held button dragged off shows its idle face too: the parent must
    // paint beneath it again.
    if (reacts && FFlat) SetTempTransparent(true);
    if (reacts) {
        if (CanAnimate()) StartAnimate(false);
        ReDrawControl();
    }
    if (FDown && FRepeatMode && !grouped && RepeatTimer) StopRepeat();
}

void TkxSkinSpeedButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TkxGraphicSkinCustomControl::MouseMove(Shift, X, Y);
    skinctrls::TButtonPress<TkxSkinSpeedButton>::Move(*this, X, Y);
}

void TkxSkinSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxGraphicSkinCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft) skinctrls::TButtonPress<TkxSkinSpeedButton>::Press(*this);
}

void TkxSkinSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (Button == mbLeft && !skinctrls::TButtonPress<TkxSkinSpeedButton>::Release(*this, X, Y)) return;
    TkxGraphicSkinCustomControl::MouseUp(Button, Shift, X, Y);
}

void TkxSkinSpeedButton::CMDialogChar(TMessage& Message) {
    if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && Enabled() && Visible() && Parent() &&
        Parent()->Showing()) {
        ButtonClick();
        Message.Result = 1;
        return;
    }
    InheritedMessage<TkxSkinSpeedButton>(Message);
}

void TkxSkinSpeedButton::CMEnabledChanged(TMessage& Message) {
    InheritedMessage<TkxSkinSpeedButton>(Message);
    if (MorphEnabled()) {
        StopMorph();
        FMorphKf = 0;
    }
    FMouseIn = false;
    Repaint();
}

void TkxSkinSpeedButton::CMTextChanged(TMessage& Message) {
    InheritedMessage<TkxSkinSpeedButton>(Message);
    GetSkinData();
    if (FIndex != -1 || Designing() || FDrawDefault) Repaint();
}

// ---- skin ----

void TkxSkinSpeedButton::GetSkinData() {
    TkxGraphicSkinCustomControl::GetSkinData();
    if (FIndex == -1) {
        Morphing = false;
        ActiveSkinRect = TRect{};
        return;
    }
    auto* r = dynamic_cast<TkxDataSkinButtonControl*>(FSD->CtrlList[size_t(FIndex)].get());
    if (!r) return;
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
    Morphing = r->Morphing && !FFlat;
    MorphKind = r->MorphKind;
    AnimateSkinRect = r->AnimateSkinRect;
    FrameCount = r->FrameCount;
    AnimateInterval = r->AnimateInterval;
    MenuMarkerRect = r->MenuMarkerRect;
    MenuMarkerActiveRect = r->MenuMarkerActiveRect;
    MenuMarkerDownRect = r->MenuMarkerDownRect;
    MenuMarkerFlatRect = r->MenuMarkerFlatRect;
    MenuMarkerTransparentColor = r->MenuMarkerTransparentColor;
    if (RectWidth(ActiveSkinRect) <= 0 || RectHeight(ActiveSkinRect) <= 0) ActiveSkinRect = SkinRect;
    if (RectWidth(DownSkinRect) <= 0 || RectHeight(DownSkinRect) <= 0) DownSkinRect = ActiveSkinRect;
    if (IsNullRect(MenuMarkerActiveRect)) MenuMarkerActiveRect = MenuMarkerRect;
    if (IsNullRect(MenuMarkerDownRect)) MenuMarkerDownRect = MenuMarkerActiveRect;
    if (IsNullRect(MenuMarkerFlatRect)) MenuMarkerFlatRect = MenuMarkerRect;
    if (DisabledFontColor == FontColor) DisabledFontColor = clGray;
    if (AnimateTimer && FSD->EnableSkinEffects() && FrameCount > 0 && CurrentFrame > 0 && CurrentFrame <= FrameCount) {
        const TRect& A = AnimateSkinRect;
        const Integer n = CurrentFrame;
        TRect frame;
        if (RectWidth(A) > RectWidth(SkinRect)) {
            const Integer step = RectWidth(A) / FrameCount;
            frame = Rect(A.Left + step * (n - 1), A.Top, A.Left + step * n, A.Bottom);
        } else {
            const Integer step = RectHeight(A) / FrameCount;
            frame = Rect(A.Left, A.Top + step * (n - 1), A.Right, A.Top + step * n);
        }
        if (AnimateInc) ActiveSkinRect = frame;
        else SkinRect = frame;
    }
}

void TkxSkinSpeedButton::CalcSize(Integer& W, Integer& H) {
    if (FUseSkinSize || ResizeMode == 1) {
        TkxGraphicSkinCustomControl::CalcSize(W, H);
        return;
    }
    NewClRect = Rect(ClRect.Left, ClRect.Top, ClRect.Right + W - RectWidth(SkinRect),
                     ClRect.Bottom + H - RectHeight(SkinRect));
}

void TkxSkinSpeedButton::ChangeSkinData() {
    StopAnimate();
    StopMorph();
    TkxGraphicSkinCustomControl::ChangeSkinData();
    if (MorphEnabled() && FIndex != -1 && FMouseIn) FMorphKf = 1;
}

void TkxSkinSpeedButton::DrawMenuMarker(TCanvas* Cnvs, const TRect& R, bool AActive, bool ADown, bool AFlat) {
    if (!Picture) return;
    const TRect part =
        ADown ? MenuMarkerDownRect : (AActive ? MenuMarkerActiveRect : (AFlat ? MenuMarkerFlatRect : MenuMarkerRect));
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

// ---- painting ----

Integer TkxSkinSpeedButton::GetGlyphNum(bool ADown, bool AMouseIn) const {
    if (ADown && AMouseIn && FNumGlyphs > 2) return 3;
    if (AMouseIn && FNumGlyphs > 3) return 4;
    if (!Enabled() && FNumGlyphs >= 2) return 2;
    return 1;
}

void TkxSkinSpeedButton::DrawContent(TCanvas* C, const TRect& R, bool ADown, bool AMouseIn) {
    C->Brush()->SetStyle(bsClear);
    if (TkxImagesMenuItem* item = skinctrls::ShownMenuItem(FSkinImagesMenu, FUseImagesMenuImage)) {
        // No caption at all while ShowCaption is off, the item's neither.
        const String caption = !FShowCaption ? String() : FUseImagesMenuCaption ? item->Caption() : Caption();
        DrawImageAndText(C, R, FMargin, FSpacing, FLayout, caption, item->ImageIndex(), FSkinImagesMenu->Images(), false,
                         Enabled(), FDrawColorMarker, FColorMarkerValue);
    } else if (FGlyph->Empty() && FButtonImages && FImageIndex >= 0 && FImageIndex < FButtonImages->Count()) {
        DrawImageAndText(C, R, FMargin, FSpacing, FLayout, ShownCaption(), FImageIndex, FButtonImages, false,
                         Enabled(), FDrawColorMarker, FColorMarkerValue);
    } else {
        DrawGlyphAndText(C, R, FMargin, FSpacing, FLayout, ShownCaption(), FGlyph.get(), FNumGlyphs,
                         GetGlyphNum(ADown, AMouseIn), false, FDrawColorMarker, FColorMarkerValue);
    }
}

namespace {
void setDefaultFont(TCanvas* C, TFont* Default, const TkxSkinData* SD, bool Enabled) {
    C->Font()->Assign(Default);
    if (SD && SD->ResourceStrData()) C->Font()->SetCharSet(SD->ResourceStrData()->CharSet());
    if (!Enabled) C->Font()->SetColor(clBtnShadow);
}
} // namespace

void TkxSkinSpeedButton::CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) {
    TRect content = NewClRect;
    if (!FUseSkinSize && ResizeMode != 1) {
        if (ResizeMode == 0 && Picture) B->Canvas()->CopyRect(Rect(0, 0, B->Width(), B->Height()), Picture->Canvas(), R);
        else if ((ResizeMode == 2 || ResizeMode == 3) && Picture) CreateStretchImage(B, Picture, R, ClRect, true);
        content = Rect(ClRect.Left, ClRect.Top, ClRect.Right + B->Width() - RectWidth(R),
                       ClRect.Bottom + B->Height() - RectHeight(R));
    } else {
        CreateSkinControlImage(B, Picture, R);
    }
    TCanvas* C = B->Canvas();
    TFont* f = C->Font();
    if (FUseSkinFont) {
        f->SetName(FontName);
        f->SetHeight(FontHeight);
        f->SetStyle(FontStyle);
    } else {
        f->Assign(FDefaultFont.get());
    }
    if (FSD && FSD->ResourceStrData()) f->SetCharSet(FSD->ResourceStrData()->CharSet());
    if (Enabled() && !FUseSkinFontColor) f->SetColor(FDefaultFont->Color());
    else if (!Enabled()) f->SetColor(DisabledFontColor);
    else if (ADown && AMouseIn) f->SetColor(DownFontColor);
    else if (AMouseIn) f->SetColor(ActiveFontColor);
    else f->SetColor(FontColor);
    bool drawDefault = true;
    if (OnPaint) OnPaint(this, C, NewClRect, ADown, AMouseIn, drawDefault);
    if (drawDefault) DrawContent(C, content, ADown, AMouseIn);
}

void TkxSkinSpeedButton::CreateControlDefaultImage(TBitmap* B) {
    TkxGraphicSkinCustomControl::CreateControlDefaultImage(B);
    TCanvas* C = B->Canvas();
    setDefaultFont(C, FDefaultFont.get(), FSD, Enabled());
    TColor frame = Darker(clBtnFace, 15), fill = clBtnFace;
    if (ShowsPressed()) {
        frame = kxDefFrameHotColor;
        fill = kxDefDownColor;
    } else if (FMouseIn) {
        frame = kxDefFrameHotColor;
        fill = kxDefHotColor;
    }
    const TRect R = Rect(0, 0, Width(), Height());
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(frame);
    C->FrameRect(R);
    C->Brush()->SetColor(fill);
    C->FillRect(Rect(1, 1, Width() - 1, Height() - 1));
    bool drawDefault = true;
    if (OnPaint) OnPaint(this, C, R, FDown, FMouseIn, drawDefault);
    if (drawDefault) DrawContent(C, R, FDown, FMouseIn);
}

void TkxSkinSpeedButton::Paint() {
    if (Width() <= 0 || Height() <= 0) return;
    GetSkinData();
    const bool active = ShowsPressed() || FMouseIn;
    if (FIndex == -1) {
        if (FFlat && !active) {
            TCanvas* C = Canvas();
            setDefaultFont(C, FDefaultFont.get(), FSD, Enabled());
            const TRect R = Rect(0, 0, Width(), Height());
            bool drawDefault = true;
            if (OnPaint) OnPaint(this, C, R, FDown, FMouseIn, drawDefault);
            if (drawDefault) DrawContent(C, R, FDown, FMouseIn);
            return;
        }
        TkxGraphicSkinControl::Paint();
        return;
    }
    Integer w = Width(), h = Height();
    CalcSize(w, h);
    if (FFlat && !FMouseIn && !(FDown && FGroupIndex != 0)) {
        TCanvas* C = Canvas();
        TFont* f = C->Font();
        if (FUseSkinFont) {
            f->SetName(FontName);
            f->SetHeight(FontHeight);
            f->SetStyle(FontStyle);
        } else {
            f->Assign(FDefaultFont.get());
        }
        const TkxSkinColors* colors = FSD->FSkinColors.get();
        if (!Enabled()) f->SetColor(colors ? colors->FcBtnShadow : clBtnShadow);
        else if (FUseSkinFontColor) f->SetColor(colors ? colors->FcBtnText : clBtnText);
        else f->SetColor(FDefaultFont->Color());
        if (FSD->ResourceStrData()) f->SetCharSet(FSD->ResourceStrData()->CharSet());
        bool drawDefault = true;
        if (OnPaint) OnPaint(this, C, NewClRect, FDown, FMouseIn, drawDefault);
        if (drawDefault) DrawContent(C, NewClRect, FDown, FMouseIn);
        return;
    }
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
        a->Draw(B.Canvas()->Handle(), 0, 0);
        PaintImage(&B);
        return;
    }
    if (!Enabled() && RectWidth(DisabledSkinRect) > 0 && RectHeight(DisabledSkinRect) > 0)
        CreateButtonImage(&B, DisabledSkinRect, false, false);
    else if (ShowsPressed())
        CreateButtonImage(&B, DownSkinRect, true, true);
    else if (FMouseIn || (MorphEnabled() && FMorphKf == 1))
        CreateButtonImage(&B, ActiveSkinRect, false, true);
    else
        CreateButtonImage(&B, SkinRect, false, false);
    PaintImage(&B);
}

} // namespace kx
