// The colour dialog's whole-number field.
#include "boxcontrols/kxColorCtrlsValueEdit.h"

#include <algorithm>
#include <charconv>

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Scope.h"
#include "platform/win/Windows.h"

namespace kx {

KX_BEGIN_MESSAGE_MAP(TkxColorValueEdit)
KX_MESSAGE(WM_MOUSEWHEEL, WMMouseWheel)
KX_END_MESSAGE_MAP

TkxColorValueEdit::TkxColorValueEdit(TComponent* AOwner) : TkxSkinCustomEdit(AOwner) {
    // The flag keeps Change from parsing this text as if it had been typed.
    TScopedValue<bool> quiet(FStopCheck, true);
    SetText("0");
    SetBounds(Left(), Top(), 120, 20);
}

Integer TkxColorValueEdit::CheckValue(Integer Value) const {
    // Equal limits mean no limit at all.
    if (FMinValue == FMaxValue) return Value;
    if (Value < FMinValue) return FMinValue;
    if (Value > FMaxValue) return FMaxValue;
    return Value;
}

bool TkxColorValueEdit::IsNumText(const String& Text) {
    if (Text.empty() || Text == "-") return false;
    for (size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (c == '-' ? i != 0 : (c < '0' || c > '9')) return false;
    }
    return true;
}

void TkxColorValueEdit::SetValue(Integer Value) {
    // The value is stored before the text is written, so a handler run by the text change already
    // reads the new one. The flag keeps that text from being parsed back into FValue.
    FValue = CheckValue(Value);
    TScopedValue<bool> quiet(FStopCheck, true);
    SetText(IntToStr(FValue));
}

void TkxColorValueEdit::Change() {
    // Typing moves FValue but leaves the text alone: with a limit of 100, typing 250 makes the
    // value 100 while the field shows 250 until DoExit rewrites it. Text that is no number, such
    // as a lone minus, keeps the last value.
    if (!FStopCheck) {
        const String t = Text();
        Integer typed = 0;
        // A number no 32-bit integer holds leaves the value as it was.
        if (IsNumText(t) && std::from_chars(t.data(), t.data() + t.size(), typed).ec == std::errc())
            FValue = CheckValue(typed);
    }
    TkxSkinCustomEdit::Change();
}

void TkxColorValueEdit::KeyPress(char& Key) {
    // Control characters such as Backspace pass, but Enter is refused. Without the cast a byte
    // above 127 could be negative and pass as a control character.
    const bool control = static_cast<unsigned char>(Key) < 32 && Key != '\r';
    const bool digit = Key >= '0' && Key <= '9';
    // A minus sign the key would type over does not count.
    String kept = Text();
    const size_t from = size_t(std::max(SelStart(), 0));
    if (from < kept.size()) kept.erase(from, size_t(std::max(SelLength(), 0)));
    const bool minus = Key == '-' && kept.find('-') == String::npos;
    if (!control && !digit && !minus) {
        MessageBeep(MB_OK);
        Key = 0;
        return;
    }
    TkxSkinCustomEdit::KeyPress(Key);
}

void TkxColorValueEdit::KeyDown(Word& Key, TShiftState Shift) {
    TkxSkinCustomEdit::KeyDown(Key, Shift);
    // Key is tested after the inherited call, which takes it by reference and may have changed it.
    if (Key == VK_UP) SetValue(FValue + 1);
    else if (Key == VK_DOWN) SetValue(FValue - 1);
}

void TkxColorValueEdit::WMMouseWheel(TMessage& Message) {
    // The wheel delta is signed, and the cast restores its sign. A forward roll (120) lowers the
    // value by one, a backward roll (-120) raises it.
    const auto delta = static_cast<SmallInt>(Message.WParamHi());
    SetValue(delta > 0 ? FValue - 1 : FValue + 1);
}

void TkxColorValueEdit::DoExit() {
    TkxSkinCustomEdit::DoExit();
    // Writes the held value over whatever text was left, such as an empty field or a number out of
    // range.
    SetValue(FValue);
}

} // namespace kx
