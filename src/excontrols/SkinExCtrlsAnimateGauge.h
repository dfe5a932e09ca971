// The animated gauge: a progress indicator without a value that runs an
// animation across the progress area of the skin's gauge record, pauses,
// and runs again until it is stopped: a strip of frames stretched over the
// area, one picture sliding across it, or, without an animation picture,
// a moving piece of the progress bar.
#pragma once

#include <memory>

#include "controls/SkinCtrls.h"
#include "platform/controls/ExtCtrls.h"

namespace kx {

class TkxSkinAnimateGauge : public TkxSkinCustomControl, public TkxGaugeLook {
    KX_MESSAGE_MAP(TkxSkinAnimateGauge, TkxSkinCustomControl)

    explicit TkxSkinAnimateGauge(TComponent* AOwner);
    ~TkxSkinAnimateGauge() override;

    const String& ProgressText() const { return FProgressText; }
    void SetProgressText(const String& Value);
    bool ShowProgressText() const { return FShowProgressText; }
    void SetShowProgressText(bool Value);
    Integer AnimationPause() const { return FAnimationPause; }
    // Negative values are ignored; a new pause counts from the next start.
    void SetAnimationPause(Integer Value);

    void StartAnimation();
    void StopAnimation();
    bool Animating() const { return FAnimationTimer != nullptr; }
    // In a run (not in the pause between runs).
    bool Running() const { return FAnimationTimer && FAnimationTimer->Enabled(); }
    bool Imitation() const { return FImitation; }
    Integer CountFrames() const { return FCountFrames; }
    Integer AnimationFrame() const { return FAnimationFrame; }
    Cardinal FrameInterval() const { return FAnimationTimer ? FAnimationTimer->Interval() : 0; }

    void GetSkinData() override;
    void ChangeSkinData() override;
    void CalcSize(Integer& W, Integer& H) override;

    TRect NewProgressArea{};
    TRect AnimationSkinRect{};
    Integer AnimationCountFrames = 0;
    Integer AnimationTimerInterval = 0;
    Integer AnimationBeginOffset = 0;
    Integer AnimationEndOffset = 0;

protected:
    void CreateControlSkinImage(TBitmap* B) override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void DrawProgressText(TCanvas* C);
    void StartRun();
    void OnFrameTimer();
    // Frames of a single picture sliding in thirds of its width from fully
    // left of the area to fully right of it.
    Integer SlidingFrames() const;

    bool FImitation = false;
    Integer FCountFrames = 0;
    Integer FAnimationFrame = 0;
    std::unique_ptr<TTimer> FAnimationPauseTimer;
    std::unique_ptr<TTimer> FAnimationTimer;
    Integer FAnimationPause = 1000;
    String FProgressText;
    bool FShowProgressText = false;
};

} // namespace kx
