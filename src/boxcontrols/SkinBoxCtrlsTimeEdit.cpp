// The time edit.
#include <cstdio>

#include "boxcontrols/SkinBoxCtrlsValueEdits.h"
#include "platform/classes/Properties.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

namespace kx {

// Edits a time as masked text, with optional seconds, milliseconds and a small pair of arrow
// buttons at the right edge. The text itself holds the time: the setters format numbers through
// Written, and the getters read EditText back at fixed character positions. Typed keys pass
// KeyFilter, which tries each digit on a copy of the text first. The wheel and the buttons go
// through Step, which decodes the text, changes the field at the caret and encodes it again.
// Switching the shown fields changes the mask and sets the time back to zero.
KX_PUBLISHED(TkxSkinTimeEdit,
             Prop("ShowUpDown", &TkxSkinTimeEdit::ShowUpDown, &TkxSkinTimeEdit::SetShowUpDown).Default(false));

KX_REGISTER_CLASSES(TkxSkinTimeEdit)

KX_BEGIN_MESSAGE_MAP(TkxSkinTimeEdit)
KX_MESSAGE(WM_MOUSEWHEEL, WMMouseWheel)
KX_MESSAGE(WM_SIZE, WMSize)
KX_END_MESSAGE_MAP

namespace {

constexpr const char* kMaskSec = "!90:00:00;1; ";
constexpr const char* kMaskMSec = "!90:00:00.000;1; ";
constexpr const char* kMaskShort = "!90:00;1; ";

// Characters From .. From + Width - 1 (0-based) of S with spaces as "0",
// as a number; false when they are not one.
bool Field(const String& S, size_t From, size_t Width, Integer& Value) {
    // A blank counts as 0 where it stands, so " 7" reads as 7 but "7 " as 70. A start past the end
    // gives an empty string, which is no number.
    String f = From < S.size() ? S.substr(From, Width) : String();
    for (char& c : f)
        if (c == ' ') c = '0';
    return TryStrToInt(f, Value);
}

// The same, but a field not exactly Width digits long reads as 0.
Integer StrictField(const String& S, size_t From, size_t Width) {
    String f = From < S.size() ? S.substr(From, Width) : String();
    for (char& c : f)
        if (c == ' ') c = '0';
    if (f.size() != Width) return 0;
    // Signs and other characters are refused here, so StrToInt gets digits alone.
    for (char c : f)
        if (c < '0' || c > '9') return 0;
    return StrToInt(f);
}

// Positions in a text such as "12:34:56.789", which hold for a time separator of one character.
constexpr size_t kHour = 0, kMin = 3, kSec = 6, kMSec = 9;

} // namespace

TkxSkinTimeEdit::TkxSkinTimeEdit(TComponent* AOwner) : TkxSkinMaskEdit(AOwner) {
    SetEditMask(kMaskSec);
    SetText(ZeroText());
    // The filter takes the control's own OnKeyPress, so a handler assigned there later replaces
    // it.
    OnKeyPress = [this](TObject* Sender, char& Key) { KeyFilter(Sender, Key); };
}

TkxSkinTimeEdit::~TkxSkinTimeEdit() {
    delete FUpDown;
    FUpDown = nullptr;
}

String TkxSkinTimeEdit::Written(Integer H, Integer M, Integer S, Integer Ms) const {
    const String& sep = FormatSettings().TimeSeparator;
    char buf[64];
    if (FShowMSec) std::snprintf(buf, sizeof buf, "%2.2d%s%2.2d%s%2.2d.%3.3d", H, sep.c_str(), M, sep.c_str(), S, Ms);
    else if (FShowSec) std::snprintf(buf, sizeof buf, "%2.2d%s%2.2d%s%2.2d", H, sep.c_str(), M, sep.c_str(), S);
    else std::snprintf(buf, sizeof buf, "%2.2d%s%2.2d", H, sep.c_str(), M);
    return buf;
}

String TkxSkinTimeEdit::ZeroText() const { return Written(0, 0, 0, 0); }

// The mask changes before the text, because ZeroText writes the fields of the new layout. The time
// entered so far is not carried over.
void TkxSkinTimeEdit::SetShowSeconds(bool Value) {
    if (FShowSec == Value) return;
    FShowSec = Value;
    SetEditMask(FShowMSec ? kMaskMSec : FShowSec ? kMaskSec : kMaskShort);
    SetText(ZeroText());
}

void TkxSkinTimeEdit::SetShowMilliseconds(bool Value) {
    if (FShowMSec == Value) return;
    FShowMSec = Value;
    SetEditMask(FShowMSec ? kMaskMSec : FShowSec ? kMaskSec : kMaskShort);
    SetText(ZeroText());
}

bool TkxSkinTimeEdit::IsValidTime(Integer Hour, Integer Min, Integer Sec, Integer MSec) {
    // Midnight at the end of the day is accepted as 24:00:00.000, but 24:00:01 is not.
    if (Hour == 24 && Min == 0 && Sec == 0 && MSec == 0) return true;
    return Hour >= 0 && Hour <= 23 && Min >= 0 && Min <= 59 && Sec >= 0 && Sec <= 59 && MSec >= 0 && MSec <= 999;
}

// Fields are read by position, not by separator: with hours and minutes shown, " 7:30" gives
// 07:30, while "7:30" reads "7:" as the hour, fails and gives zeros.
void TkxSkinTimeEdit::SetTime(const String& S) {
    Integer h = 0, m = 0, s = 0, ms = 0;
    bool ok = Field(S, kHour, 2, h) && Field(S, kMin, 2, m);
    if (ok && FShowSec) ok = Field(S, kSec, 2, s);
    if (ok && FShowMSec) ok = Field(S, kMSec, 3, ms);
    // Out-of-range numbers are written as they are; only what cannot be
    // written in the field widths gives zeros.
    if (ok) ok = h >= 0 && h <= 99 && m >= 0 && m <= 99 && s >= 0 && s <= 99 && ms >= 0 && ms <= 999;
    SetText(ok ? Written(h, m, s, ms) : ZeroText());
}

Integer TkxSkinTimeEdit::Milliseconds() const {
    const String t = EditText();
    Integer h = 0, m = 0, s = 0, ms = 0;
    if (!Field(t, kHour, 2, h) || !Field(t, kMin, 2, m)) return 0;
    if (FShowSec && !Field(t, kSec, 2, s)) return 0;
    if (FShowMSec && !Field(t, kMSec, 3, ms)) return 0;
    // 01:02:03.004 gives 4 + (3 + 3600 + 120) * 1000 = 3723004. An unreadable field has already
    // returned 0, which a caller can't tell from a zero time.
    return ms + (s + h * 3600 + m * 60) * 1000;
}

void TkxSkinTimeEdit::SetMilliseconds(Integer Ms) {
    const Integer h = Ms / 3600000;
    if (Ms < 0 || h > 99) {
        SetText(Written(0, 0, 0, 0));
        return;
    }
    // 3723004 splits into hour 1, minute 62 % 60 = 2, second 3723 % 60 = 3 and 4 milliseconds.
    // Hours don't wrap at 24; they run up to 99.
    const Integer m = Ms / 60000 % 60, s = Ms / 1000 % 60, ms = Ms % 1000;
    const String& sep = FormatSettings().TimeSeparator;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%2.2d%s%2.2d%s%2.2d.%3.3d", h, sep.c_str(), m, sep.c_str(), s, ms);
    // The mask in force keeps the positions it has.
    SetText(String(buf).substr(0, FShowMSec ? 12 : FShowSec ? 8 : 5));
}

// Unlike Milliseconds, one bad field reads as 0 without spoiling the others, and numbers too large
// are clamped: 27:75 comes out as 23:59.
void TkxSkinTimeEdit::DecodeTime(Word& Hour, Word& Min, Word& Sec, Word& MSec) const {
    const String t = EditText();
    Integer h = StrictField(t, kHour, 2), m = StrictField(t, kMin, 2);
    Integer s = FShowSec ? StrictField(t, kSec, 2) : 0;
    Integer ms = FShowMSec ? StrictField(t, kMSec, 3) : 0;
    Hour = Word(h > 23 ? 23 : h);
    Min = Word(m >= 60 ? 59 : m);
    Sec = Word(s >= 60 ? 59 : s);
    MSec = Word(ms >= 1000 ? 999 : ms);
}

void TkxSkinTimeEdit::EncodeTime(Word Hour, Word Min, Word Sec, Word MSec) {
    // An invalid time leaves the text as it was.
    if (!IsValidTime(Hour, Min, Sec, MSec)) return;
    SetText(Written(Hour, Min, Sec, MSec));
}

void TkxSkinTimeEdit::ValidateEdit() {
    // An incomplete time is left for the user to finish, never an error.
    const String text = EditText();
    Integer pos = 0;
    if (IsMasked() && Modified()) Validate(text, pos);
}

// Clears Key when the text it would produce is not a valid time. At the start of 19:00 the key 2
// would give 29:00 and is dropped, so the second digit has to change first. Enter and Backspace
// pass untested.
void TkxSkinTimeEdit::KeyFilter(TObject*, char& Key) {
    if (Key == 13 || Key == 8) return;
    String t = EditText();
    // The trial below replaces a single character, so a longer selection is cut to match it.
    if (SelLength() > 1) SetSelLength(1);
    if (Key >= '0' && Key <= '9') {
        size_t p = size_t(SelStart());
        // Typing over a separator goes to the digit after it, as the mask
        // edit puts it there.
        if (p < t.size() && !(t[p] >= '0' && t[p] <= '9') && t[p] != ' ') ++p;
        if (p < t.size()) t[p] = Key;
    }
    Integer h = 0, m = 0, s = 0, ms = 0;
    bool ok = Field(t, kHour, 2, h) && Field(t, kMin, 2, m);
    if (ok && FShowSec) ok = Field(t, kSec, 2, s);
    if (ok && FShowMSec) ok = Field(t, kMSec, 3, ms);
    if (!ok || !IsValidTime(h, m, s, ms)) Key = 0;
}

void TkxSkinTimeEdit::Step(Integer Delta) {
    if (!Focused() && CanFocus()) SetFocus();
    Word h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(h, m, s, ms);
    const Integer caret = SelStart();
    const String t = EditText();
    const String& sep = FormatSettings().TimeSeparator;
    Integer count = 0;
    // Counts the separators that end at or before the caret, which gives the field to step: in
    // 12:34:56 a caret at 2 means hours, and one at 4 means minutes.
    if (!sep.empty())
        for (size_t i = 0; i + sep.size() <= size_t(caret) && i < t.size(); ++i)
            if (t.compare(i, sep.size(), sep) == 0) ++count;
    // A field wraps within itself and carries nothing over: minute 59 goes up to 0 and the hour
    // stays.
    auto wrap = [Delta](Word& V, Integer Max) {
        Integer v = Integer(V) + Delta;
        if (v > Max) v = 0;
        if (v < 0) v = Max;
        V = Word(v);
    };
    if (count == 0) wrap(h, 23);
    else if (count == 1) wrap(m, 59);
    else if (count == 2 && FShowSec) wrap(s, 59);
    else if (count == 3 && FShowMSec) wrap(ms, 999);
    else return;
    EncodeTime(h, m, s, ms);
    // Puts the caret back after the new text, so that the next step meets the same field.
    SetSelStart(caret);
}

void TkxSkinTimeEdit::UpButtonClick(TObject*) { Step(1); }
void TkxSkinTimeEdit::DownButtonClick(TObject*) { Step(-1); }

void TkxSkinTimeEdit::WMMouseWheel(TMessage& Message) {
    const auto delta = static_cast<SmallInt>(Message.WParamHi());
    Step(delta > 0 ? 1 : -1);
}

void TkxSkinTimeEdit::SetShowUpDown(bool Value) {
    FShowUpDown = Value;
    TControlStyle style = ControlStyle();
    if (Value && !FUpDown) {
        style.Include(csAcceptsControls);
        SetControlStyle(style);
        FUpDown = new TkxSkinIntUpDown(this);
        // The click events come on release and the change events on each timer repeat, so both are
        // needed for a held button to keep stepping.
        FUpDown->OnUpButtonClick = [this](TObject* S) { UpButtonClick(S); };
        FUpDown->OnUpChange = [this](TObject* S) { UpButtonClick(S); };
        FUpDown->OnDownButtonClick = [this](TObject* S) { DownButtonClick(S); };
        FUpDown->OnDownChange = [this](TObject* S) { DownButtonClick(S); };
        FUpDown->SetSkinDataName("resizetoolbutton");
        FUpDown->SetSkinData(SkinData());
        FUpDown->SetOrientation(udVertical);
        // With the skin's size in force, the square set by PlaceUpDown would not hold.
        FUpDown->SetUseSkinSize(false);
        PlaceUpDown();
        FUpDown->SetParent(this);
    } else if (!Value && FUpDown) {
        style.Exclude(csAcceptsControls);
        SetControlStyle(style);
        FUpDown->SetVisible(false);
        delete FUpDown;
        FUpDown = nullptr;
    }
}

void TkxSkinTimeEdit::PlaceUpDown() {
    if (!FUpDown) return;
    const Integer h = ClientHeight();
    // A square as high as the client area: in 100 by 20 it sits at x = 80.
    FUpDown->SetBounds(ClientWidth() - h, 0, h, h);
}

void TkxSkinTimeEdit::WMSize(TMessage& Message) {
    InheritedMessage<TkxSkinTimeEdit>(Message);
    PlaceUpDown();
}

void TkxSkinTimeEdit::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    TkxSkinMaskEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
    // WM_SIZE needs a window, so the pair is also placed here for a control that has none yet.
    PlaceUpDown();
}

void TkxSkinTimeEdit::ChangeSkinData() {
    TkxSkinMaskEdit::ChangeSkinData();
    if (!FUpDown) return;
    FUpDown->SetSkinData(SkinData());
    PlaceUpDown();
}

} // namespace kx
