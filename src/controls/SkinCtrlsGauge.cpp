// The skinned gauge.
#include <algorithm>
#include <string>

#include "controls/SkinCtrlsRangeInternal.h"
#include "bitmap/kxeffbmpEffects.h"
#include "platform/classes/Properties.h"

namespace kx {

// Draws a progress bar from a skin record, or as a plain frame and fill when no record is found.
// SetValue keeps the position inside the range, CalcProgressRect turns it into the filled part of
// the progress area, and FillProgress builds that part from the skin picture. CalcSize has to run
// before CreateControlSkinImage, because it sets NewProgressArea, in which the fill is measured.
// Two timers drive the optional animation by changing FAnimationFrame, which selects the part of
// the picture that the next paint uses for the fill.
KX_PUBLISHED(TkxSkinGauge,
             Prop("MinValue", &TkxSkinGauge::MinValue, &TkxSkinGauge::SetMinValue),
             Prop("MaxValue", &TkxSkinGauge::MaxValue, &TkxSkinGauge::SetMaxValue),
             Prop("Value", &TkxSkinGauge::Value, &TkxSkinGauge::SetValue),
             Prop("Vertical", &TkxSkinGauge::Vertical, &TkxSkinGauge::SetVertical),
             Prop("UseSkinSize", &TkxSkinGauge::UseSkinSize, &TkxSkinGauge::SetUseSkinSize),
             Prop("ShowProgressText", &TkxSkinGauge::ShowProgressText, &TkxSkinGauge::SetShowProgressText),
             Prop("ProgressText", &TkxSkinGauge::ProgressText, &TkxSkinGauge::SetProgressText),
             Prop("ShowPercent", &TkxSkinGauge::ShowPercent, &TkxSkinGauge::SetShowPercent),
             Prop("TextAlphaBlend", &TkxSkinGauge::TextAlphaBlend, &TkxSkinGauge::SetTextAlphaBlend),
             Prop("TextAlphaBlendValue", &TkxSkinGauge::TextAlphaBlendValue, &TkxSkinGauge::SetTextAlphaBlendValue),
             Prop("ProgressAnimationPause", &TkxSkinGauge::ProgressAnimationPause,
                  &TkxSkinGauge::SetProgressAnimationPause),
             Prop("Align", &TControl::Align, &TControl::SetAlign).Default(alNone),
             Prop("Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true),
             Event("OnGaugePaint", &TkxSkinGauge::OnGaugePaint));

KX_REGISTER_CLASSES(TkxSkinGauge)

KX_BEGIN_MESSAGE_MAP(TkxSkinGauge)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_END_MESSAGE_MAP

namespace {
constexpr TColor kDefaultFillColor = 0x0013B200;
}

TkxSkinGauge::TkxSkinGauge(TComponent* AOwner) : TkxSkinCustomControl(AOwner) {
    FSD.Name = "gauge";
    SetBounds(Left(), Top(), 100, 20);
}

// The timer handlers capture this, so both timers are stopped and freed before the rest of the
// gauge goes.
TkxSkinGauge::~TkxSkinGauge() { StopProgressAnimation(); }

// ---- values ----

void TkxSkinGauge::SetValue(Integer AValue) {
    Integer v = AValue;
    // A position outside the range moves to the nearer end: with a range of 0 to 100, 130 is
    // stored as 100. If that equals the current value, nothing is repainted.
    if (v > FMaxValue) v = FMaxValue;
    else if (v < FMinValue) v = FMinValue;
    if (v == FValue) return;
    FValue = v;
    Invalidate();
}

void TkxSkinGauge::SetMinValue(Integer Value) {
    FMinValue = Value;
    // A minimum raised above the value pulls the value up with it: value 10 and a new minimum of
    // 20 leave 20.
    if (FValue < FMinValue) FValue = FMinValue;
    Repaint();
}

void TkxSkinGauge::SetMaxValue(Integer Value) {
    FMaxValue = Value;
    // The same at the upper end: value 80 and a new maximum of 50 leave 50.
    if (FValue > FMaxValue) FValue = FMaxValue;
    Repaint();
}

void TkxSkinGauge::SetVertical(bool Value) {
    // The qualified name reaches the field of the look, which the accessor Vertical() hides.
    // GetSkinData copies a record's look over it, so a record's own direction replaces the one set
    // here.
    TkxGaugeLook::Vertical = Value;
    Repaint();
    // In the designer the record name follows the direction. While a form loads it must not, or it
    // could replace the name read from the form.
    if (Designing() && !ComponentState().Contains(csLoading)) SetSkinDataName(Value ? "vgauge" : "gauge");
}

void TkxSkinGauge::SetShowProgressText(bool Value) {
    FShowProgressText = Value;
    Repaint();
}

void TkxSkinGauge::SetProgressText(const String& Value) {
    FProgressText = Value;
    Repaint();
}

void TkxSkinGauge::SetShowPercent(bool Value) {
    FShowPercent = Value;
    Repaint();
}

void TkxSkinGauge::SetTextAlphaBlend(bool Value) {
    FTextAlphaBlend = Value;
    // Blending is done in CreateControlSkinImage alone; the built-in look draws its text opaque,
    // so without a record or a text nothing would change.
    if (FIndex != -1 && !ShownText().empty()) Repaint();
}

void TkxSkinGauge::SetTextAlphaBlendValue(Byte Value) {
    FTextAlphaBlendValue = Value;
    if (FIndex != -1 && FTextAlphaBlend && !ShownText().empty()) Repaint();
}

void TkxSkinGauge::SetProgressAnimationPause(Integer Value) {
    // A negative pause is ignored. A running pause timer keeps its interval; the new value is read
    // by the next StartProgressAnimation.
    if (Value >= 0) FProgressAnimationPause = Value;
}

String TkxSkinGauge::ShownText() const {
    String text = FShowProgressText ? FProgressText : String();
    if (FShowPercent) {
        // The cast cuts the decimals off, so a fraction of 0.756 shows as 75% and 100% appears
        // only once the full range is reached.
        const Integer percent = static_cast<Integer>(skinctrls::RangeFraction(FValue, FMinValue, FMaxValue) * 100);
        text += std::to_string(percent) + "%";
    }
    return text;
}

TRect TkxSkinGauge::CalcProgressRect(const TRect& R) const {
    const Double x = skinctrls::RangeFraction(FValue, FMinValue, FMaxValue);
    TRect p = R;
    // A vertical gauge fills upwards from the bottom: in an area from 0 to 200, a fraction of 0.25
    // puts Top at 150. A horizontal one grows from the left edge.
    if (Vertical()) p.Top = R.Bottom - static_cast<Integer>(x * RectHeight(R));
    else p.Right = R.Left + static_cast<Integer>(x * RectWidth(R));
    return p;
}

// ---- skin ----

void TkxSkinGauge::GetSkinData() {
    TkxSkinCustomControl::GetSkinData();
    if (FIndex == -1) return;
    auto* r = SkinRecord<TkxDataSkinGaugeControl>();
    if (!r) return;
    // A gauge stretched to its own size keeps its rectangle.
    if (!FUseSkinSize) MaskPicture = nullptr;
    // Copies just the gauge's part of the record, the TkxGaugeLook base that both classes share.
    // The fields of the general control were taken by the inherited call above.
    static_cast<TkxGaugeLook&>(*this) = *r;
}

void TkxSkinGauge::CalcSize(Integer& W, Integer& H) {
    const Integer askedW = W, askedH = H;
    TkxSkinCustomControl::CalcSize(W, H);
    NewProgressArea = ProgressArea;
    // The progress area grows by as much as the skin does: with a skin 100 wide, an area from 5 to
    // 95 and W at 160, it ends at 155. This has to come before the asked size is put back below,
    // because it needs the W and H worked out by the base class.
    if (ResizeMode > rmCopy) {
        if (Vertical()) NewProgressArea.Bottom += H - RectHeight(SkinRect);
        else NewProgressArea.Right += W - RectWidth(SkinRect);
    }
    if (!FUseSkinSize) {
        W = askedW;
        H = askedH;
    }
}

void TkxSkinGauge::ChangeSkinData() {
    if (!Animating()) {
        TkxSkinCustomControl::ChangeSkinData();
        return;
    }
    // The timers and the frame number belong to the old look. They are dropped before the skin
    // changes and built anew from the new record; if that has no animation, StartProgressAnimation
    // returns and the gauge stays still.
    StopProgressAnimation();
    TkxSkinCustomControl::ChangeSkinData();
    StartProgressAnimation();
}

// ---- painting ----

void TkxSkinGauge::CreateImage(TBitmap* B) { TkxSkinCustomControl::CreateControlSkinImage(B); }

TRect TkxSkinGauge::GetAnimationFrameRect(Integer N) const {
    const TRect& a = ProgressAnimationSkinRect;
    const Integer count = std::max<Integer>(ProgressAnimationCountFrames, 1);
    // An animation picture wider than the normal fill holds its frames side by side, otherwise
    // they are stacked. N counts from 1: with a picture 400 wide, 4 frames and a fill 100 wide,
    // frame 3 starts 200 from the left.
    if (RectWidth(ProgressRect) < RectWidth(a)) {
        const Integer w = RectWidth(a) / count;
        return Bounds(a.Left + (N - 1) * w, a.Top, w, RectHeight(a));
    }
    const Integer h = RectHeight(a) / count;
    return Bounds(a.Left, a.Top + (N - 1) * h, RectWidth(a), h);
}

// Fills Fill, the filled part's size, from the picture at Pic: the middle
// stretched or tiled between the two caps.
void TkxSkinGauge::FillProgress(TBitmap* Fill, const TRect& Pic) {
    TCanvas* dst = Fill->Canvas();
    TCanvas* src = Picture->Canvas();
    const Integer w = Fill->Width(), h = Fill->Height();
    // An animation frame is stretched even when the record asks for tiles.
    const bool stretch = ProgressStretch || FAnimationFrame != 0;
    if (!Vertical()) {
        const TRect mid = Rect(Pic.Left + BeginOffset, Pic.Top, Pic.Right - EndOffset, Pic.Bottom);
        const Integer space = w - BeginOffset - EndOffset, mw = RectWidth(mid);
        if (space > 0 && mw > 0 && RectHeight(mid) > 0) {
            if (stretch) {
                dst->CopyRect(Rect(BeginOffset, 0, w - EndOffset, h), src, mid);
            } else {
                // The last round takes the remainder: a space of 25 with a middle of 10 gives
                // tiles of 10, 10 and 5. With a space of 20 the third cut is 0 and the loop ends.
                for (Integer i = 0; i <= space / mw; ++i) {
                    const Integer x = BeginOffset + i * mw, cut = std::min(mw, w - EndOffset - x);
                    if (cut <= 0) break;
                    dst->CopyRect(Rect(x, 0, x + cut, h), src, Rect(mid.Left, mid.Top, mid.Left + cut, mid.Bottom));
                }
            }
        }
        // The caps keep their size along the bar and are drawn after the middle.
        dst->CopyRect(Rect(0, 0, BeginOffset, h), src, Rect(Pic.Left, Pic.Top, Pic.Left + BeginOffset, Pic.Bottom));
        dst->CopyRect(Rect(w - EndOffset, 0, w, h), src, Rect(Pic.Right - EndOffset, Pic.Top, Pic.Right, Pic.Bottom));
        return;
    }
    const TRect mid = Rect(Pic.Left, Pic.Top + BeginOffset, Pic.Right, Pic.Bottom - EndOffset);
    const Integer space = h - BeginOffset - EndOffset, mh = RectHeight(mid);
    if (space > 0 && mh > 0 && RectWidth(mid) > 0) {
        if (stretch) {
            dst->CopyRect(Rect(0, BeginOffset, w, h - EndOffset), src, mid);
        } else {
            // From the bottom up, the top tile cut at its top.
            for (Integer i = 0; i <= space / mh; ++i) {
                // The vertical tiles are anchored at the lower cap, so the pattern stays in place
                // at the filled end's base while the value grows.
                const Integer bottom = h - EndOffset - i * mh, cut = std::min(mh, bottom - BeginOffset);
                if (cut <= 0) break;
                dst->CopyRect(Rect(0, bottom - cut, w, bottom), src, Rect(mid.Left, mid.Bottom - cut, mid.Right, mid.Bottom));
            }
        }
    }
    dst->CopyRect(Rect(0, 0, w, BeginOffset), src, Rect(Pic.Left, Pic.Top, Pic.Right, Pic.Top + BeginOffset));
    dst->CopyRect(Rect(0, h - EndOffset, w, h), src, Rect(Pic.Left, Pic.Bottom - EndOffset, Pic.Right, Pic.Bottom));
}

void TkxSkinGauge::CreateControlSkinImage(TBitmap* B) {
    CreateImage(B);
    const TRect p = CalcProgressRect(NewProgressArea);
    // A handler gets the whole area and its filled part, and replaces both the fill and the text
    // drawn below.
    if (OnGaugePaint) {
        OnGaugePaint(this, B->Canvas(), NewProgressArea, p);
        return;
    }
    if (Picture && RectWidth(p) > 0 && RectHeight(p) > 0) {
        // Frame 0 stands for the normal fill, which is what shows during the pause between two
        // runs.
        const bool frameShown = FAnimationTimer && FAnimationTimer->Enabled() && FAnimationFrame != 0 &&
                                ProgressAnimationCountFrames != 0;
        const TRect pic = frameShown ? GetAnimationFrameRect(FAnimationFrame) : ProgressRect;
        // The fill is put together in a bitmap of its own, so that it can be laid over the
        // background with its transparent colour left out.
        TBitmap fill;
        fill.SetPixelFormat(pf32bit);
        fill.SetSize(RectWidth(p), RectHeight(p));
        FillProgress(&fill, pic);
        if (ProgressTransparent) skinctrls::DrawKeyed(B->Canvas(), p.Left, p.Top, &fill, ProgressTransparentColor);
        else B->Canvas()->Draw(p.Left, p.Top, &fill);
    }
    // A gauge with its own size gets its text from Paint, after the picture has been stretched, so
    // the letters are not stretched along.
    if (!FUseSkinSize) return;
    if (!FTextAlphaBlend || ShownText().empty()) {
        DrawProgressText(B->Canvas());
        return;
    }
    // The copy is taken before the text is drawn. Mixing the two pictures then changes the text's
    // pixels alone, as they are the same everywhere else.
    TBitmap copy;
    copy.Assign(B);
    DrawProgressText(B->Canvas());
    auto own = TkxEffectBmp::CreateFromhWnd(B->Handle());
    auto under = TkxEffectBmp::CreateFromhWnd(copy.Handle());
    // The factor falls as the blend value rises: 255 gives 0.0, 51 gives 0.8 and 0 gives 1.0.
    own->Morph(under.get(), 1.0 - FTextAlphaBlendValue / 255.0);
    own->Draw(B->Canvas()->Handle(), 0, 0);
}

void TkxSkinGauge::CreateControlDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    const TRect client = Rect(0, 0, Width(), Height());
    DrawBuiltInFace(C, client, kxfsIdle, clBtnShadow, clWindow);
    // One pixel on each side is left to the frame.
    const TRect area = Rect(1, 1, Width() - 1, Height() - 1);
    const TRect p = CalcProgressRect(area);
    if (OnGaugePaint) {
        OnGaugePaint(this, C, area, p);
        return;
    }
    if (RectWidth(p) > 0 && RectHeight(p) > 0) {
        C->Brush()->SetColor(kDefaultFillColor);
        C->FillRect(p);
    }
    DrawProgressText(C);
}

// Look is null when there is no skin record, and the default font then stays as it is. The
// record's colour applies even when UseSkinFont is off, so that the text suits the skin behind it.
// The character set comes last, because Assign replaces the whole font.
void SetGaugeTextFont(TFont* F, TFont* Default, const TkxGaugeLook* Look, bool UseSkinFont,
                      const TkxSkinData* SD) {
    F->Assign(Default);
    if (Look) {
        if (UseSkinFont) {
            F->SetName(Look->FontName);
            F->SetHeight(Look->FontHeight);
            F->SetStyle(Look->FontStyle);
        }
        F->SetColor(Look->FontColor);
    }
    ApplyCharSet(F, SD, Default);
}

void TkxSkinGauge::DrawProgressText(TCanvas* C) {
    const String text = ShownText();
    if (text.empty()) return;
    TFont* f = C->Font();
    SetGaugeTextFont(f, FDefaultFont.get(), FIndex != -1 ? this : nullptr, FUseSkinFont, FSD);
    // The text is measured while it still lies flat; the vertical case swaps the roles of width
    // and height itself.
    const Integer tw = C->TextWidth(text), th = C->TextHeight(text);
    Integer x, y;
    if (Vertical()) {
        // 900 tenths of a degree make the text run upwards, so y is its lower end. In a gauge of
        // 20 by 100, a text of 30 by 14 starts at x 3, y 65 and ends near y 35.
        f->SetOrientation(900);
        x = Width() / 2 - th / 2;
        y = tw / 2 + Height() / 2;
    } else {
        x = Width() / 2 - tw / 2;
        y = Height() / 2 - th / 2;
    }
    if (f->Height() % 2 != 0) --y;
    C->Brush()->SetStyle(bsClear);
    C->TextOut(x, y, text);
    // The canvas font is shared with later drawing, so the rotation is taken back.
    f->SetOrientation(0);
}

void TkxSkinGauge::Paint() {
    GetSkinData();
    // The base class paints the skin-sized and the built-in gauge. The rest of this method serves
    // a skinned gauge that keeps its own size.
    if (FUseSkinSize || FIndex == -1) {
        TkxSkinCustomControl::Paint();
        return;
    }
    if (Width() <= 0 || Height() <= 0) return;
    Integer w = Width(), h = Height();
    // Called for its effect on NewProgressArea; w and h come back unchanged here, as FUseSkinSize
    // is false.
    CalcSize(w, h);
    TBitmap skin;
    skin.SetPixelFormat(pf32bit);
    skin.SetSize(Width(), Height());
    CreateControlSkinImage(&skin);
    if (skin.Empty()) return;
    TBitmap B;
    B.SetPixelFormat(pf32bit);
    B.SetSize(Width(), Height());
    B.Canvas()->StretchDraw(Rect(0, 0, Width(), Height()), &skin);
    DrawProgressText(B.Canvas());
    PaintImage(&B);
}

void TkxSkinGauge::WMEraseBkgnd(TWMEraseBkgnd& Message) {
    skinctrls::EraseByPainting(*this, Message, [this] { Paint(); });
}

// ---- animation ----

void TkxSkinGauge::StartProgressAnimation() {
    GetSkinData();
    // Without a record or an animation picture no timer is made, and a call to start has no
    // effect.
    if (FIndex == -1 || IsRectEmpty(ProgressAnimationSkinRect)) return;
    FAnimationPauseTimer.reset();
    FAnimationTimer.reset();
    FAnimationPauseTimer = std::make_unique<TTimer>(nullptr);
    // Both timers stay off until StartInternalAnimation, so neither can fire while the other does
    // not exist yet.
    FAnimationPauseTimer->SetEnabled(false);
    FAnimationPauseTimer->SetInterval(static_cast<Cardinal>(FProgressAnimationPause));
    FAnimationPauseTimer->OnTimer = [this](TObject*) { StartInternalAnimation(); };
    FAnimationTimer = std::make_unique<TTimer>(nullptr);
    FAnimationTimer->SetEnabled(false);
    FAnimationTimer->SetInterval(static_cast<Cardinal>(std::max<Integer>(ProgressAnimationTimerInterval, 0)));
    FAnimationTimer->OnTimer = [this](TObject*) { OnAnimationTimer(); };
    StartInternalAnimation();
}

void TkxSkinGauge::StopProgressAnimation() {
    FAnimationFrame = 0;
    // The timers are created together, the pause timer first, so this one test covers both.
    if (!FAnimationTimer) return;
    FAnimationTimer->SetEnabled(false);
    FAnimationPauseTimer->SetEnabled(false);
    FAnimationTimer.reset();
    FAnimationPauseTimer.reset();
}

void TkxSkinGauge::StartInternalAnimation() {
    FAnimationPauseTimer->SetEnabled(false);
    FAnimationFrame = 0;
    FAnimationTimer->SetEnabled(true);
    Repaint();
}

// Ends one run and starts the pause, after which the pause timer calls StartInternalAnimation
// again. It is reached from the animation timer's own handler, so the timers are switched off here
// but not freed.
void TkxSkinGauge::StopInternalAnimation() {
    FAnimationPauseTimer->SetEnabled(true);
    FAnimationTimer->SetEnabled(false);
    FAnimationFrame = 0;
    Repaint();
}

void TkxSkinGauge::OnAnimationTimer() {
    ++FAnimationFrame;
    // With 4 frames the ticks show 1 to 4; the fifth goes past the count and begins the pause.
    if (FAnimationFrame > ProgressAnimationCountFrames) StopInternalAnimation();
    Repaint();
}

} // namespace kx
