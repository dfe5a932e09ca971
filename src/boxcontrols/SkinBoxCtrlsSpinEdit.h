// The skinned spin edit: a numeric inner edit in a frame from the
// "spinedit" record with two repeating arrow buttons.
#pragma once

#include "boxcontrols/SkinBoxCtrlsEdit.h"
#include "boxcontrols/SkinBoxCtrlsValueEdits.h"
#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsRange.h"
#include "graphics/SkinObjectHost.h"

namespace kx {

// Holds a Value, whole or with Decimal places, within MinValue ..
// MaxValue when either is not 0, stepped by Increment with the buttons,
// the arrow keys and the wheel of the inner edit.
class TkxSkinSpinEdit : public TkxSkinCustomControl, public TkxArrowPairLook {
    KX_MESSAGE_MAP(TkxSkinSpinEdit, TkxSkinCustomControl)

    explicit TkxSkinSpinEdit(TComponent* AOwner);
    ~TkxSkinSpinEdit() override;

    TColor DefaultColor() const { return FDefaultColor; }
    void SetDefaultColor(TColor Value);
    bool UseSkinSize() const { return FUseSkinSize; }
    void SetUseSkinSize(bool Value) { FUseSkinSize = Value; }
    Byte Decimal() const { return FDecimal; }
    void SetDecimal(Byte Value) { FDecimal = Value; }
    double MinValue() const { return FMinValue; }
    void SetMinValue(double Value);
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double Value);
    double Increment() const { return FIncrement; }
    void SetIncrement(double Value) { FIncrement = Value; }
    TkxValueType ValueType() const { return FValueType; }
    void SetValueType(TkxValueType Value);
    double Value() const { return FValue; }
    void SetValue(double AValue);
    // The value and text without OnChange.
    void SimpleSetValue(double AValue);
    bool EditorEnabled() const { return FEdit->EditorEnabled(); }
    void SetEditorEnabled(bool Value) { FEdit->SetEditorEnabled(Value); }
    Integer MaxLength() const { return FEdit->MaxLength(); }
    void SetMaxLength(Integer Value) { FEdit->SetMaxLength(Value); }

    double CheckValue(double AValue) const;
    bool IsNumText(const String& AText) const { return valuetext::IsNumText(AText, FValueType == vtFloat); }
    TkxSkinNumEdit* Edit() const { return FEdit; }

    TNotifyEvent OnUpButtonClick;
    TNotifyEvent OnDownButtonClick;
    TNotifyEvent OnChange;
    TKeyEvent OnEditKeyDown;
    TKeyPressEvent OnEditKeyPress;
    TKeyEvent OnEditKeyUp;
    TNotifyEvent OnEditEnter;
    TNotifyEvent OnEditExit;

    virtual void EditKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    virtual void EditKeyUp(TObject* Sender, Word& Key, TShiftState Shift);
    virtual void EditKeyPress(TObject* Sender, char& Key);
    virtual void EditEnter(TObject* Sender);
    virtual void EditExit(TObject* Sender);
    virtual void Change();

    void GetSkinData() override;
    void ChangeSkinData() override;
    void DefaultFontChange() override;
    void CalcSize(Integer& W, Integer& H) override;
    void SetControlRegion() override;
    void Invalidate() override;
    // The buttons and the inner edit follow every size, with a window or not.
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    // A freed skin takes the inner edit's skinned font and look with it.
    void Notification(TComponent* AComponent, TOperation Operation) override;

    void UpClick(TObject* Sender);
    void DownClick(TObject* Sender);
    void CalcRects();
    void AdjustEditHeight();

    // Index 0 the up button, 1 the down button.
    TkxControlButton Buttons[2];
    Integer ActiveButton() const { return FHost.Hot; }
    Integer CaptureButton() const { return FHost.Captured; }
    TkxButtonRepeat Repeat;
    bool StopCheck = false;
    bool FromEdit = false;
    bool FMouseIn = false;
    bool FEditFocused = false;

    // Copied from the record.
    TRect ActiveSkinRect{};
    String FontName;
    TFontStyles FontStyle;
    Integer FontHeight = 0;
    TColor FontColor = 0, DisabledFontColor = 0, ActiveFontColor = 0;
    Integer LOffset = 0, ROffset = 0;

protected:
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

    void CMEnabledChanged(TMessage& Message);
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void CMFocusChanged(TMessage& Message);
    void CMTextChanged(TMessage& Message);
    void WMSize(TMessage& Message);
    void WMEraseBkgnd(TWMEraseBkgnd& Message);
    void WMTimer(TMessage& Message);

private:
    bool Skinned() const { return FIndex != -1; }
    bool Hot() const { return FMouseIn || FEditFocused; }
    String Formatted(double V) const;
    void WriteText(double V);
    void ButtonDown(Integer Index);
    void ButtonUp(Integer Index, const TPoint& P);
    void ButtonEnter(Integer Index);
    void ButtonLeave(Integer Index);
    void DrawButton(TCanvas* C, Integer Index);
    void DrawResizeButton(TCanvas* C, Integer Index);
    void EditMouseEnter(TObject* Sender);
    void EditMouseLeave(TObject* Sender);
    void EditChange(TObject* Sender);
    void SetEditFontColor(TColor Color);
    // The inner edit's font, transparency and colour for the skin in use.
    void ApplyEditLook();

    TkxObjectHost<TkxControlButton> FHost;
    TColor FDefaultColor = clWindow;
    bool FUseSkinSize = true;
    Byte FDecimal = 2;
    double FMinValue = 0, FMaxValue = 0, FIncrement = 1, FValue = 0;
    TkxValueType FValueType = vtInteger;
    TkxSkinNumEdit* FEdit = nullptr;
};

} // namespace kx
