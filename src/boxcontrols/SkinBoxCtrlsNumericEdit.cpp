// The numeric edit, and what the number edits share of their typed text.
#include <algorithm>
#include <cmath>

#include "boxcontrols/SkinBoxCtrlsValueEdits.h"
#include "platform/classes/Properties.h"
#include "platform/controls/Forms.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/SysUtils.h"
#include "system/KXUtilsSystem.h"

namespace kx {

namespace valuetext {

namespace {
// The separator as one character, or 0 for one the filters cannot type.
char SeparatorChar() {
    const String& s = FormatSettings().DecimalSeparator;
    return s.size() == 1 ? s[0] : 0;
}
} // namespace

// Accepts digits, a minus in first place and, for Float, one separator that is not the first
// character. With "." as separator "-1.5" passes, while ".5" and "1.2.3" fail. Empty text and a
// lone "-" count as unfinished typing, so Change leaves the value alone.
bool IsNumText(const String& Text, bool Float) {
    if (Text.empty() || Text == "-") return false;
    const char sep = SeparatorChar();
    Integer seps = 0;
    for (size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (c >= '0' && c <= '9') continue;
        if (c == '-') {
            if (i != 0) return false;
            continue;
        }
        if (!Float || sep == 0 || c != sep) return false;
        if (i == 0 || ++seps > 1) return false;
    }
    return true;
}

// Value is written only on success. Integer text too large for Integer fails here, although
// IsNumText accepts it.
bool ReadNumber(const String& Text, bool Float, double& Value) {
    if (!Float) {
        Integer v = 0;
        if (!TryStrToInt(Text, v)) return false;
        Value = v;
        return true;
    }
    Extended v = 0;
    // Infinity and NaN are refused; a NaN would pass both range tests in CheckValue, as its
    // comparisons are false.
    if (!TryStrToFloat(Text, v, FormatSettings()) || !std::isfinite(v)) return false;
    Value = v;
    return true;
}

// More digits only take a number further from zero, so text already past its clamped value that
// way cannot become valid. With a range of 10 to 100, 5 clamps to 10 but is left alone because it
// may become 50, while 500 is past 100 and is replaced. The second test catches a sign the range
// rules out, such as -5 here.
bool CannotGrowValid(double Typed, double Clamped, double Min, double Max) {
    if (Clamped < 0 && Typed < 0 ? Typed < Clamped : Typed > Clamped) return true;
    return (Min > 0 && Typed < 0) || (Max < 0 && Typed > 0);
}

String FormatValue(double Value, bool Float, Integer Decimal) {
    // Float text has Decimal places, so 1.5 with two places shows two digits after the separator.
    if (Float) return FloatToStrF(Value, ffFixed, 15, Decimal, FormatSettings());
    return IntToStr(Round(Value));
}

bool IsValidNumChar(char Key, const String& Text, Integer SelStart, Integer SelLength, bool Float, bool Editable,
                    bool MinusOnce) {
    // The cast keeps characters above 127 from turning negative and passing as control keys.
    // Control keys go through, except Enter, and a read-only edit also refuses backspace (8).
    const auto k = static_cast<unsigned char>(Key);
    const bool control = k < 32 && k != 13;
    if (!Editable) return control && k != 8;
    const char sep = SeparatorChar();
    const bool isSep = Float && sep != 0 && Key == sep;
    if (!(control || Key == '-' || (Key >= '0' && Key <= '9') || isSep)) return false;
    if (isSep && Text.find(sep) != String::npos) return false;
    if (Key == '-') {
        if (MinusOnce) return Text.find('-') == String::npos;
        // A selection that begins at the start will be replaced, along with any minus in it, so a
        // new minus is allowed.
        if (SelStart == 0 && SelLength > 0) return true;
        if (SelStart != 0) return false;
        return Text.find('-') == String::npos;
    }
    return true;
}

void FadeIn(HWND Wnd, Byte Value) {
    Application()->ProcessMessages();
    // Handling the pending messages may have destroyed the window, so the handle is tested again
    // before the fade.
    if (IsWindow(Wnd)) FadeInWithoutMessages(Wnd, Value);
}

void SetLayered(HWND Popup, bool On) {
    const LONG ex = GetWindowLong(Popup, GWL_EXSTYLE);
    SetWindowLong(Popup, GWL_EXSTYLE, On ? (ex | LONG(WS_EX_LAYERED)) : (ex & ~LONG(WS_EX_LAYERED)));
}

} // namespace valuetext

KX_PUBLISHED(TkxSkinNumericEdit, KX_VALUE_EDIT_PROPS(TkxSkinNumericEdit),
             Prop("Increment", &TkxSkinNumericEdit::Increment, &TkxSkinNumericEdit::SetIncrement),
             Prop("SupportUpDownKeys", &TkxSkinNumericEdit::SupportUpDownKeys,
                  &TkxSkinNumericEdit::SetSupportUpDownKeys)
                 .Default(false),
             Prop("Decimal", &TkxSkinNumericEdit::Decimal, &TkxSkinNumericEdit::SetDecimal).Default(Byte(2)),
             Prop("ValueType", &TkxSkinNumericEdit::ValueType, &TkxSkinNumericEdit::SetValueType).Default(vtInteger),
             Prop("MinValue", &TkxSkinNumericEdit::MinValue, &TkxSkinNumericEdit::SetMinValue),
             Prop("MaxValue", &TkxSkinNumericEdit::MaxValue, &TkxSkinNumericEdit::SetMaxValue),
             Prop("Value", &TkxSkinNumericEdit::Value, &TkxSkinNumericEdit::SetValue));

KX_REGISTER_CLASSES(TkxSkinNumericEdit)

KX_BEGIN_MESSAGE_MAP(TkxSkinNumericEdit)
KX_MESSAGE(WM_KILLFOCUS, WMKillFocus)
KX_END_MESSAGE_MAP

TkxSkinNumericEdit::TkxSkinNumericEdit(TComponent* AOwner) : TkxSkinCustomEdit(AOwner) {
    // StopCheck tells Change not to parse text that the control writes itself.
    StopCheck = true;
    SetText("0");
    StopCheck = false;
    SetBounds(Left(), Top(), 120, 20);
    SetSkinDataName("edit");
}

double TkxSkinNumericEdit::CheckValue(double AValue) const {
    // Equal bounds mean that there is no range, so any value passes.
    if (FMaxValue == FMinValue) return AValue;
    if (AValue < FMinValue) return FMinValue;
    if (AValue > FMaxValue) return FMaxValue;
    return AValue;
}

void TkxSkinNumericEdit::SetValue(double AValue) {
    // FValue keeps full precision while the text is rounded: 1.239 with two decimals is shown as
    // 1.24. StopCheck prevents Change from reading the rounded text back into FValue.
    FValue = CheckValue(AValue);
    StopCheck = true;
    SetText(Formatted(FValue));
    StopCheck = false;
}

void TkxSkinNumericEdit::Change() {
    // The SetText below can bring control back here; that nested call returns at once, and the
    // outer one reports the change.
    if (FromEdit) return;
    double typed = 0;
    if (!StopCheck && IsNumText(Text()) && valuetext::ReadNumber(Text(), FValueType == vtFloat, typed)) {
        const double clamped = CheckValue(typed);
        FValue = clamped;
        if (valuetext::CannotGrowValid(typed, clamped, FMinValue, FMaxValue)) {
            FromEdit = true;
            SetText(Formatted(clamped));
            // Replacing the text loses the caret position, so typing continues at the end.
            SetSelStart(Integer(Text().size()));
            FromEdit = false;
        }
    }
    TkxSkinCustomEdit::Change();
}

void TkxSkinNumericEdit::KeyPress(char& Key) {
    if (!valuetext::IsValidNumChar(Key, Text(), SelStart(), SelLength(), FValueType == vtFloat, !ReadOnly())) {
        // A zero key drops the character before the edit sees it.
        Key = 0;
        MessageBeep(MB_OK);
        return;
    }
    TkxSkinCustomEdit::KeyPress(Key);
}

void TkxSkinNumericEdit::KeyDown(Word& Key, TShiftState Shift) {
    // The inherited call goes first, so a handler can change Key before it is tested. Steps start
    // from FValue, not from the text, and SetValue keeps them in range.
    TkxSkinCustomEdit::KeyDown(Key, Shift);
    if (!FSupportUpDownKeys) return;
    if (Key == VK_UP) SetValue(FValue + FIncrement);
    else if (Key == VK_DOWN) SetValue(FValue - FIncrement);
}

void TkxSkinNumericEdit::WMKillFocus(TMessage& Message) {
    InheritedMessage<TkxSkinNumericEdit>(Message);
    StopCheck = true;
    // Unfinished or out-of-range text gives way to the value. With a minimum of 10, a typed 5 left
    // FValue at 10, and "10" appears now.
    SetText(Formatted(FValue));
    StopCheck = false;
    if (FValueType != vtFloat) return;
    // The value takes the rounding the text shows.
    double shown = 0;
    // If 1.239 was typed and 1.24 is shown, FValue becomes 1.24. OnChange is raised directly,
    // since the text does not change again.
    if (valuetext::ReadNumber(Text(), true, shown) && shown != FValue) {
        FValue = shown;
        if (OnChange) OnChange(this);
    }
}

} // namespace kx
