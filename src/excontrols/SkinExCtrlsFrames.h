// The frame-strip controls: one frame of a row or column of equal frames,
// cut from the skin picture or from a picture of the control's own, with
// the control sized to exactly one frame and its region cut from a mask.
// The switch walks the strip between its ends, the animation runs it on a
// timer, the gauge shows the frame of its value and the regulator turns
// its value with the mouse.
#pragma once

#include <memory>

#include "controls/SkinCtrls.h"
#include "platform/controls/ExtCtrls.h"

namespace kx {

KX_ENUM(TFramesPlacement, fpHorizontal, fpVertical);
KX_ENUM(TRegulatorKind, rkRound, rkHorizontal, rkVertical);
enum TkxSkinSwitchState { swOff, swOn };
KX_ENUM(TkxSkinSwitchState, swOff, swOn);

namespace frames {
// The frame (1-based, not clamped) that shows Value of Min .. Max on a strip
// of FramesCount frames; a strip below 2 frames and a step of 0 divide by 1.
Integer FrameOfValue(Integer Value, Integer Min, Integer Max, Integer FramesCount);
// The pointer's angle around the centre of a W x H control in whole
// degrees: 0 straight below the centre, growing clockwise on the screen.
// False (and Angle untouched) at the very centre, where no direction is
// pointed at.
bool AngleOfPoint(Integer W, Integer H, Integer X, Integer Y, Integer& Angle);
} // namespace frames

class TkxFrameSkinControl : public TkxSkinControl {
    KX_MESSAGE_MAP(TkxFrameSkinControl, TkxSkinControl)

    explicit TkxFrameSkinControl(TComponent* AOwner);
    ~TkxFrameSkinControl() override;

    TBitmap* DefaultImage() const { return FDefaultImage.get(); }
    void SetDefaultImage(TBitmap* Value);
    TBitmap* DefaultMask() const { return FDefaultMask.get(); }
    void SetDefaultMask(TBitmap* Value);
    Integer DefaultFramesCount() const { return FDefaultFramesCount; }
    void SetDefaultFramesCount(Integer Value);
    TFramesPlacement DefaultFramesPlacement() const { return FDefaultFramesPlacement; }
    void SetDefaultFramesPlacement(TFramesPlacement Value);

    void GetSkinData() override;
    void ChangeSkinData() override;
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    void Loaded() override;
    virtual void CalcDefaultFrameSize();
    void SetControlRegion();
    void SetFrame(Integer N);
    Integer Frame() const { return FFrame; }
    // A skin record, or without one a picture of its own.
    bool HasStrip() const;

    Integer FrameW = 0;
    Integer FrameH = 0;
    TBitmap* Picture = nullptr;
    TBitmap* MaskPicture = nullptr;
    TRect SkinRect{};
    Integer FramesCount = 1;
    TFramesPlacement FramesPlacement = fpHorizontal;

protected:
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void CreateWnd() override;
    // Sizes the control to one frame; true when that changed its size.
    bool SizeToFrame();
    void copyFrame(TBitmap* B, TBitmap* Source, const TRect& Strip);
    bool Loading() const { return ComponentState().Contains(csLoading); }
    // Outside its own paint, the current frame goes into the device
    // context given: a parent painting a child's background, or a copy of
    // the control.
    void WMEraseBkgnd(TWMEraseBkgnd& Message);

    Integer FFrame = 1;
    std::unique_ptr<TBitmap> FDefaultImage;
    std::unique_ptr<TBitmap> FDefaultMask;
    Integer FDefaultFramesCount = 1;
    TFramesPlacement FDefaultFramesPlacement = fpHorizontal;
    // The size asked of the control, apart from the frame a strip gives it.
    TkxAskedSize FAsked;
};

class TkxSkinSwitch : public TkxFrameSkinControl {
    KX_MESSAGE_MAP(TkxSkinSwitch, TkxFrameSkinControl)

    explicit TkxSkinSwitch(TComponent* AOwner);
    ~TkxSkinSwitch() override;

    TkxSkinSwitchState State() const { return FState; }
    void SetState(TkxSkinSwitchState Value);
    Cardinal TimerInterval() const { return FAnimateTimer->Interval(); }
    void SetTimerInterval(Cardinal Value) { FAnimateTimer->SetInterval(Value); }
    bool Animating() const { return FAnimateTimer->Enabled(); }
    void ChangeSkinData() override;

    TNotifyEvent OnChange;

protected:
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void ChangeState();
    void OnAnimateTimer();

    std::unique_ptr<TTimer> FAnimateTimer;
    TkxSkinSwitchState FState = swOff;
    bool FMouseIn = false;
};

class TkxSkinAnimate : public TkxFrameSkinControl {
    KX_MESSAGE_MAP(TkxSkinAnimate, TkxFrameSkinControl)

    explicit TkxSkinAnimate(TComponent* AOwner);
    ~TkxSkinAnimate() override;

    bool Active() const { return FActive; }
    void SetActive(bool Value);
    bool CycleMode() const { return FCycleMode; }
    void SetCycleMode(bool Value) { FCycleMode = Value; }
    bool ButtonMode() const { return FButtonMode; }
    void SetButtonMode(bool Value) { FButtonMode = Value; }
    Cardinal TimerInterval() const { return FAnimateTimer->Interval(); }
    void SetTimerInterval(Cardinal Value) { FAnimateTimer->SetInterval(Value); }
    bool Running() const { return FAnimateTimer->Enabled(); }
    void Start();
    void Stop();

    TNotifyEvent OnStart;
    TNotifyEvent OnStop;

protected:
    void MouseEnter() override;
    void MouseLeave() override;
    void OnAnimateTimer();

    std::unique_ptr<TTimer> FAnimateTimer;
    bool FCycleMode = false;
    bool FButtonMode = false;
    bool FMouseIn = false;
    bool FActive = false;
};

// What the gauge and the regulator share: a value kept inside
// MinValue .. MaxValue that picks the frame shown.
class TkxFrameValueControl : public TkxFrameSkinControl {
    KX_MESSAGE_MAP(TkxFrameValueControl, TkxFrameSkinControl)

    explicit TkxFrameValueControl(TComponent* AOwner);

    Integer Value() const { return FValue; }
    // A value outside MinValue .. MaxValue is refused.
    void SetValue(Integer AValue);
    Integer MinValue() const { return FMinValue; }
    // Raising the bound over the value takes the value along (with a strip
    // to show it).
    void SetMinValue(Integer AValue);
    Integer MaxValue() const { return FMaxValue; }
    void SetMaxValue(Integer AValue);
    void ChangeSkinData() override;

protected:
    // Shows the frame of the value.
    virtual void CalcFrame();
    // SetValue took a new value.
    virtual void ValueChanged() {}

    Integer FMinValue = 0;
    Integer FMaxValue = 100;
    Integer FValue = 50;
};

class TkxSkinFrameGauge : public TkxFrameValueControl {
    KX_MESSAGE_MAP(TkxSkinFrameGauge, TkxFrameValueControl)

    explicit TkxSkinFrameGauge(TComponent* AOwner);
};

class TkxSkinFrameRegulator : public TkxFrameValueControl {
    KX_MESSAGE_MAP(TkxSkinFrameRegulator, TkxFrameValueControl)

    explicit TkxSkinFrameRegulator(TComponent* AOwner);

    TRegulatorKind DefaultKind() const { return FDefaultKind; }
    void SetDefaultKind(TRegulatorKind Value);

    void GetSkinData() override;
    void CalcDefaultFrameSize() override;

    TNotifyEvent OnChange;
    TRegulatorKind Kind = rkRound;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void CalcFrame() override;
    void ValueChanged() override;
    // Steps a pointer travel of the round or the linear kind into the value.
    void CalcRoundValue();
    void CalcLinearValue();
    void StepValue(bool Up);
    // Without a record, the own picture's frames and kind are current.
    void RefreshDefaultFrames();
    // The pointer's reading along the regulator's kind; false at the centre
    // of a round one.
    bool Reading(Integer X, Integer Y, Integer& V) const;

    Integer FPixInc = 1;
    Integer FValInc = 1;
    bool FDown = false;
    Integer StartV = 0;
    Integer CurV = 0;
    Integer OldCurV = 0;
    Integer TempValue = 0;
    TRegulatorKind FDefaultKind = rkRound;
};

} // namespace kx
