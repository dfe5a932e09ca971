// The skinned up-down pair: two arrow buttons that step an integer Position
// between Min and Max by Increment, repeating while a button is held. It
// shows no value and is tied to no other control; the tab scrollers and the
// value edits put one beside what they step.
#pragma once

#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsRange.h"
#include "graphics/SkinObjectHost.h"
#include "platform/controls/ComCtrlsUpDown.h"

namespace kx {

// What the two up-down pairs share: the values, the buttons' press, repeat
// and release, and the built-in look. The pairs differ in their skinned
// looks, their sizes and what a release off the button does.
class TkxCustomUpDown : public TkxSkinCustomControl, public TkxArrowPairLook {
    KX_MESSAGE_MAP(TkxCustomUpDown, TkxSkinCustomControl)

    explicit TkxCustomUpDown(TComponent* AOwner);
    ~TkxCustomUpDown() override;

    bool UseSkinSize() const { return FUseSkinSize; }
    void SetUseSkinSize(bool Value) { FUseSkinSize = Value; }
    TUDOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TUDOrientation Value);
    Integer Increment() const { return FIncrement; }
    // 0 makes the pair two plain buttons: only their click events.
    void SetIncrement(Integer Value) { FIncrement = Value; }
    Integer Position() const { return FPosition; }
    // A value outside Min .. Max is ignored, never clamped; any other fires
    // OnChange, also when it equals the position.
    void SetPosition(Integer Value);
    Integer Min() const { return FMin; }
    // Moves a position left outside the new limit onto it, without OnChange.
    void SetMin(Integer Value);
    Integer Max() const { return FMax; }
    void SetMax(Integer Value);

    TNotifyEvent OnUpButtonClick;
    TNotifyEvent OnDownButtonClick;
    TNotifyEvent OnChange;

    void GetSkinData() override;
    void CalcSize(Integer& W, Integer& H) override;
    void SetControlRegion() override;

    // Index 0 the up button, 1 the down button.
    TkxControlButton Buttons[2];
    // The button under the pointer (-1 none), the one before it, and the
    // one pressed and held.
    Integer ActiveButton() const { return FHost.Hot; }
    Integer OldActiveButton() const { return FHost.Old; }
    Integer CaptureButton() const { return FHost.Captured; }
    TkxButtonRepeat Repeat;



protected:
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

    void CalcRects();
    // The buttons' rectangles come from the record rather than halving the
    // control.
    virtual bool RecordRects() const { return false; }
    // A release off the held button still steps and clicks.
    virtual bool StepsOffTheButton() const { return true; }
    // After each repeated step (Mode as the repeat's).
    virtual void Repeated(Integer Mode) { (void)Mode; }
    virtual TColor DefaultArrowColor() const;
    void TestActive(Integer X, Integer Y);
    void ButtonDown(Integer Index);
    void ButtonUp(Integer Index);
    void ButtonEnter(Integer Index);
    void ButtonLeave(Integer Index);
    void DrawButton(TCanvas* C, Integer Index);
    void DrawResizeButton(TCanvas* C, Integer Index);

    void WMTimer(TMessage& Message);
    void WMSize(TMessage& Message);
    // Swallowed by the pair drawn at its record's size.
    void WMEraseBkgnd(TWMEraseBkgnd& Message);
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);

    bool Skinned() const { return FIndex != -1; }
    // The arrow's code for button Index in this orientation.
    Integer ArrowCode(Integer Index) const;
    TkxObjectHost<TkxControlButton> FHost;

private:
    bool FUseSkinSize = true;
    TUDOrientation FOrientation = udHorizontal;
    Integer FIncrement = 1, FPosition = 0, FMin = 0, FMax = 100;
};

// Drawn from "hupdown" or "vupdown" at the record's own size, the buttons'
// hot and pressed states cut from the same record; with UseSkinSize off, at
// any size, each button a stretched "resizebutton".
class TkxSkinUpDown : public TkxCustomUpDown {
    KX_MESSAGE_MAP(TkxSkinUpDown, TkxCustomUpDown)

    explicit TkxSkinUpDown(TComponent* AOwner);

protected:
    bool RecordRects() const override { return Skinned() && UseSkinSize(); }
};

// Takes only whether it is skinned from its record: each half is a
// stretched "combobutton" (or "resizetoolbutton") with a small arrow, at
// any size. A release off the held button neither steps nor clicks.
class TkxSkinIntUpDown : public TkxCustomUpDown {
    KX_MESSAGE_MAP(TkxSkinIntUpDown, TkxCustomUpDown)

    explicit TkxSkinIntUpDown(TComponent* AOwner);

    void CalcSize(Integer& W, Integer& H) override { (void)W, (void)H; }
    void SetControlRegion() override {}

    // After each repeated step, whether or not the position moved; for
    // the control that owns the pair.
    TNotifyEvent OnUpChange;
    TNotifyEvent OnDownChange;

protected:
    void CreateControlSkinImage(TBitmap* B) override;
    bool StepsOffTheButton() const override { return false; }
    void Repeated(Integer Mode) override;
    TColor DefaultArrowColor() const override { return clBlack; }
    void CMMouseLeave(TMessage& Message);
};

} // namespace kx
