// The whole-number field the colour dialog shows for each of R, G, B, H, S
// and L: a skinned edit holding one integer within a range, typed or stepped
// with the arrow keys and the wheel. It offers the dialog the integer track
// edit's interface (Value, MinValue, MaxValue, OnChange on every change of
// the text), so the dialog's fields can take a track edit in its place.
#pragma once

#include "boxcontrols/SkinBoxCtrlsEdit.h"

namespace kx {

class TkxColorValueEdit : public TkxSkinCustomEdit {
    KX_MESSAGE_MAP(TkxColorValueEdit, TkxSkinCustomEdit)

    explicit TkxColorValueEdit(TComponent* AOwner);

    Integer MinValue() const { return FMinValue; }
    // The limits are only stored: the value is held to them at its next change.
    void SetMinValue(Integer Value) { FMinValue = Value; }
    Integer MaxValue() const { return FMaxValue; }
    void SetMaxValue(Integer Value) { FMaxValue = Value; }
    Integer Value() const { return FValue; }
    // Held to MinValue .. MaxValue (not when the two are equal) and written
    // as the text, which fires OnChange when the text changed.
    void SetValue(Integer Value);
    Integer CheckValue(Integer Value) const;
    // Digits with at most one leading minus sign, not empty and not "-" alone.
    static bool IsNumText(const String& Text);

protected:
    void Change() override;
    void KeyPress(char& Key) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void DoExit() override;
    void WMMouseWheel(TMessage& Message);

private:
    bool FStopCheck = false;
    Integer FMinValue = 0;
    Integer FMaxValue = 100;
    Integer FValue = 0;
};

} // namespace kx
