// The animated gauge.
#include "excontrols/SkinExCtrlsAnimateGauge.h"

#include <algorithm>

#include "controls/SkinCtrlsRange.h"
#include "graphics/KXUtilsImages.h"
#include "platform/classes/Properties.h"

namespace kx {

KX_PUBLISHED(TkxSkinAnimateGauge,
             Prop("ProgressText", &TkxSkinAnimateGauge::ProgressText, &TkxSkinAnimateGauge::SetProgressText),
             Prop("ShowProgressText", &TkxSkinAnimateGauge::ShowProgressText,
                  &TkxSkinAnimateGauge::SetShowProgressText),
             Prop("AnimationPause", &TkxSkinAnimateGauge::AnimationPause, &TkxSkinAnimateGauge::SetAnimationPause));
KX_REGISTER_CLASSES(TkxSkinAnimateGauge)

KX_BEGIN_MESSAGE_MAP(TkxSkinAnimateGauge)
KX_END_MESSAGE_MAP

TkxSkinAnimateGauge::TkxSkinAnimateGauge(TComponent* AOwner) : TkxSkinCustomControl(AOwner) {
    FSD.Name = "gauge";
    SetBounds(Left(), Top(), 100, 20);
}

TkxSkinAnimateGauge::~TkxSkinAnimateGauge() = default;

void TkxSkinAnimateGauge::SetProgressText(const String& Value) {
    FProgressText = Value;
    Repaint();
}

void TkxSkinAnimateGauge::SetShowProgressText(bool Value) {
    FShowProgressText = Value;
    Repaint();
}

void TkxSkinAnimateGauge::SetAnimationPause(Integer Value) {
    // StartAnimation casts the pause to Cardinal, which would turn -1 into a pause of about 49
    // days.
    if (Value >= 0) FAnimationPause = Value;
}

void TkxSkinAnimateGauge::GetSkinData() {
    TkxSkinCustomControl::GetSkinData();
    auto* r = SkinRecord<TkxDataSkinGaugeControl>();
    if (!r) return;
    // Copies the whole TkxGaugeLook part in one assignment; the animation fields are copied one by
    // one after it.
    static_cast<TkxGaugeLook&>(*this) = *r;
    AnimationSkinRect = r->AnimationSkinRect;
    AnimationCountFrames = r->AnimationCountFrames;
    AnimationTimerInterval = r->AnimationTimerInterval;
    AnimationBeginOffset = r->AnimationBeginOffset;
    AnimationEndOffset = r->AnimationEndOffset;
}

Integer TkxSkinAnimateGauge::SlidingFrames() const {
    const Integer pw = RectWidth(AnimationSkinRect);
    // A picture 30 wide over an area of 100 moves by 10 and needs (100 + 60) / 10 = 16 frames. The
    // minimum of 1 prevents a division by zero for pictures narrower than 3 pixels.
    const Integer step = std::max<Integer>(pw / 3, 1);
    return (RectWidth(NewProgressArea) + 2 * pw) / step;
}

void TkxSkinAnimateGauge::CalcSize(Integer& W, Integer& H) {
    TkxSkinCustomControl::CalcSize(W, H);
    NewProgressArea = ProgressArea;
    // The area's right edge moves with the control's growth: a skin 100 wide drawn at 160 shifts
    // it by 60.
    if (ResizeMode > rmCopy) NewProgressArea.Right += W - RectWidth(SkinRect);
    if (FIndex != -1 && !FImitation && AnimationCountFrames == 1) {
        // The count depends on the area's width, so a resize renews it, and a frame now past the
        // end goes back to 1.
        FCountFrames = SlidingFrames();
        if (Running() && FAnimationFrame > FCountFrames) FAnimationFrame = 1;
    }
}

// Skin data and size come first, since the kind of animation and its frame count depend on them. A
// call during an animation replaces both timers and begins a new run.
void TkxSkinAnimateGauge::StartAnimation() {
    GetSkinData();
    Integer w = Width(), h = Height();
    CalcSize(w, h);
    FImitation = FIndex == -1 || IsRectEmpty(AnimationSkinRect);
    Cardinal period = 40;
    if (FImitation) {
        // With the period of 40 ms a run takes 16 ticks, or 640 ms, as the tick after the last
        // frame ends it.
        FCountFrames = 15;
    } else {
        FCountFrames = AnimationCountFrames == 1 ? SlidingFrames() : AnimationCountFrames;
        period = static_cast<Cardinal>(std::max<Integer>(AnimationTimerInterval, 0));
    }
    FAnimationPauseTimer.reset();
    FAnimationTimer.reset();
    FAnimationPauseTimer = std::make_unique<TTimer>(nullptr);
    FAnimationPauseTimer->SetInterval(static_cast<Cardinal>(FAnimationPause));
    FAnimationPauseTimer->OnTimer = [this](TObject*) { StartRun(); };
    FAnimationTimer = std::make_unique<TTimer>(nullptr);
    FAnimationTimer->SetEnabled(false);
    FAnimationTimer->SetInterval(period);
    FAnimationTimer->OnTimer = [this](TObject*) { OnFrameTimer(); };
    StartRun();
}

// Releasing the timers is what makes Animating false; the repaint then removes the moving piece.
void TkxSkinAnimateGauge::StopAnimation() {
    FAnimationFrame = 0;
    if (Animating()) {
        FAnimationPauseTimer.reset();
        FAnimationTimer.reset();
    }
    Repaint();
}

// The two timers take turns, and here the frame timer takes over. Frame 0 draws no piece, so the
// first one appears with the first tick.
void TkxSkinAnimateGauge::StartRun() {
    FAnimationPauseTimer->SetEnabled(false);
    FAnimationFrame = 0;
    FAnimationTimer->SetEnabled(true);
    Repaint();
}

void TkxSkinAnimateGauge::OnFrameTimer() {
    ++FAnimationFrame;
    // Frames 1 to FCountFrames last one tick each. The next tick hands over to the pause timer,
    // and frame 0 stays up during the pause.
    if (FAnimationFrame > FCountFrames) {
        FAnimationPauseTimer->SetEnabled(true);
        FAnimationTimer->SetEnabled(false);
        FAnimationFrame = 0;
    }
    Repaint();
}

// Frame count, interval and kind of animation come from the old skin, so a running animation is
// stopped for the change and built anew.
void TkxSkinAnimateGauge::ChangeSkinData() {
    if (!Animating()) {
        TkxSkinCustomControl::ChangeSkinData();
        return;
    }
    StopAnimation();
    TkxSkinCustomControl::ChangeSkinData();
    StartAnimation();
}

// Paints in layers: the skin image, the moving piece clipped to the progress area, and the text on
// top.
void TkxSkinAnimateGauge::CreateControlSkinImage(TBitmap* B) {
    TkxSkinCustomControl::CreateControlSkinImage(B);
    if (Animating() && FCountFrames > 0 && FAnimationFrame > 0 && Picture) {
        TCanvas* C = B->Canvas();
        const TRect area = NewProgressArea;
        HRGN clip = CreateRectRgn(area.Left, area.Top, area.Right, area.Bottom);
        SelectClipRgn(C->Handle(), clip);
        TBitmap piece;
        if (FImitation) {
            // A width of 100 gives p = 10 and a piece of 10 + 5 + 7 = 22 pixels. Measured from the
            // area's left, it spans -35 to -13 in frame 1 and starts at 105 in frame 15.
            const Integer p = Width() / 10;
            TRect r = Bounds(area.Left + p * (FAnimationFrame - 4), area.Top, p, RectHeight(ProgressRect));
            r.Left -= p / 2;
            r.Right += (p + p / 2) / 2;
            if (RectWidth(r) > 0 && RectHeight(r) > 0 && !IsRectEmpty(ProgressRect)) {
                CreateHSkinImage(BeginOffset, EndOffset, &piece, Picture, ProgressRect, RectWidth(r), RectHeight(r),
                                 ProgressStretch);
                if (ProgressTransparent) {
                    piece.SetTransparent(true);
                    piece.SetTransparentColor(ProgressTransparentColor);
                }
                C->Draw(r.Left, r.Top, &piece);
            }
        } else if (AnimationCountFrames >= 2) {
            // The frames are stacked downwards: a strip 60 high with 6 frames has bands of 10, and
            // frame 3 starts 20 below the top.
            const Integer fh = RectHeight(AnimationSkinRect) / AnimationCountFrames;
            const TRect band = Bounds(AnimationSkinRect.Left, AnimationSkinRect.Top + fh * (FAnimationFrame - 1),
                                      RectWidth(AnimationSkinRect), fh);
            if (fh > 0 && FAnimationFrame <= AnimationCountFrames && RectWidth(area) > 0) {
                CreateHSkinImage(AnimationBeginOffset, AnimationEndOffset, &piece, Picture, band, RectWidth(area),
                                 RectHeight(area), true);
                C->StretchDraw(area, &piece);
            }
        } else if (AnimationCountFrames == 1) {
            const Integer pw = RectWidth(AnimationSkinRect);
            // Frame 1 lies wholly left of the area. A picture 30 wide moves 10 a frame and reaches
            // the area's left edge in frame 4.
            const Integer x = (pw / 3) * (FAnimationFrame - 1) + area.Left - pw;
            C->CopyRect(Bounds(x, area.Top, pw, RectHeight(AnimationSkinRect)), Picture->Canvas(), AnimationSkinRect);
        }
        // The clip has to go before the text is drawn, which is centred in the control and may
        // reach beyond the progress area.
        SelectClipRgn(C->Handle(), nullptr);
        DeleteObject(clip);
    }
    DrawProgressText(B->Canvas());
}

void TkxSkinAnimateGauge::CreateControlDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    C->Brush()->SetColor(clWindow);
    C->FillRect(Rect(0, 0, Width(), Height()));
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(Rect(0, 0, Width(), Height()));
    DrawProgressText(C);
}

void TkxSkinAnimateGauge::DrawProgressText(TCanvas* C) {
    if (!FShowProgressText || FProgressText.empty()) return;
    SetGaugeTextFont(C->Font(), FDefaultFont.get(), FIndex != -1 ? this : nullptr, FUseSkinFont, FSD);
    // The clear brush keeps the text's background from covering the animation.
    C->Brush()->SetStyle(bsClear);
    C->TextOut(Width() / 2 - C->TextWidth(FProgressText) / 2, Height() / 2 - C->TextHeight(FProgressText) / 2,
               FProgressText);
}

} // namespace kx
