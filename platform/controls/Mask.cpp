/*
 * Holds an edit control's text to a mask. ParseEditMask turns the mask string into a list of
 * positions, and while a mask is set the window shows one character per position: the literal, a
 * typed character or the blank. FormatText and Unformat translate between that window text and the
 * text callers get and set, while EditText and SetEditText use the window layout itself. Typing,
 * deleting, cutting and pasting go through PutEdit, which overwrites in place, so an index in the
 * window is also an index into FMask.Positions. Leaving a modified control checks that its
 * required positions are filled.
 */
#include "platform/controls/Mask.h"

#include <algorithm>

#include "platform/controls/StdCtrls.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/FormatSettings.h"

namespace kx {

KX_PUBLISHED(TMaskEdit,
             Prop("EditMask", &TMaskEdit::EditMask, &TMaskEdit::SetEditMask),
             Prop("AutoSelect", &TMaskEdit::AutoSelect, &TMaskEdit::SetAutoSelect).Default(true),
             Prop("BorderStyle", &TMaskEdit::BorderStyle, &TMaskEdit::SetBorderStyle).Default(bsSingle),
             Prop("CharCase", &TMaskEdit::CharCase, &TMaskEdit::SetCharCase).Default(ecNormal),
             Prop("MaxLength", &TMaskEdit::MaxLength, &TMaskEdit::SetMaxLength).Default(0),
             Prop("PasswordChar", &TMaskEdit::PasswordChar, &TMaskEdit::SetPasswordChar).Default(WideChar(0)),
             Prop("ReadOnly", &TMaskEdit::ReadOnly, &TMaskEdit::SetReadOnly).Default(false),
             Prop("Text", &TMaskEdit::Text, &TMaskEdit::SetText),
             Event("OnChange", &TMaskEdit::OnChange));

KX_REGISTER_CLASSES(TMaskEdit)

KX_BEGIN_MESSAGE_MAP(TCustomMaskEdit)
KX_MESSAGE(WM_CHAR, WMChar)
KX_MESSAGE(WM_KEYDOWN, WMKeyDown)
KX_MESSAGE(WM_CUT, WMCut)
KX_MESSAGE(WM_PASTE, WMPaste)
KX_MESSAGE(WM_CLEAR, WMClear)
KX_MESSAGE(CM_EXIT, CMExit)
KX_END_MESSAGE_MAP

namespace {

bool IsDigit(WideChar c) { return c >= u'0' && c <= u'9'; }
// Besides ASCII, every UTF-16 unit from 0xC0 up counts as a letter, except the multiplication and
// division signs (0xD7, 0xF7) and surrogate halves. This is a range test, not a lookup of Unicode
// categories.
bool IsLetter(WideChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7 && !IsHighSurrogate(c) && !IsLowSurrogate(c));
}

// Shifts by 32 within ASCII and Latin-1 only; other letters, such as Greek or Cyrillic, pass
// unchanged. 0xFF is outside the range because its capital is not 32 below it, and 0xF7 is
// excluded because it would turn into the multiplication sign.
WideChar Upper(WideChar c) {
    if (c >= u'a' && c <= u'z') return WideChar(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return WideChar(c - 32);
    return c;
}

WideChar Lower(WideChar c) {
    if (c >= u'A' && c <= u'Z') return WideChar(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return WideChar(c + 32);
    return c;
}

} // namespace

// Reads up to three fields parted by semicolons: the mask, the save flag and the blank character.
// With the mask "00-00;0;_" the result is five positions, the third a literal hyphen, with
// SaveLiterals false and an underscore as the blank. Fields that are left out keep the defaults of
// TParsedMask.
TParsedMask ParseEditMask(const String& EditMask) {
    TParsedMask m;
    const WideString s = UTF8ToUTF16(EditMask);
    // The mask ends at the first ";" that is not escaped; the fields follow.
    size_t end = s.size();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\') {
            ++i;
            continue;
        }
        if (s[i] == u';') {
            end = i;
            break;
        }
    }
    if (end < s.size()) {
        const size_t second = s.find(u';', end + 1);
        const WideString save = s.substr(end + 1, second == WideString::npos ? WideString::npos : second - end - 1);
        // Only a field starting with 0 turns literal saving off; an empty field or any other value
        // turns it on.
        m.SaveLiterals = save.empty() || save[0] != u'0';
        if (second != WideString::npos && second + 1 < s.size()) m.Blank = s[second + 1];
    }
    const TFormatSettings& fs = FormatSettings();
    int casing = 0;
    // Literals get a fresh position of their own, so they never take the current casing or a
    // required flag from p.
    auto literal = [&](WideChar c) {
        TMaskPosition p;
        p.Literal = c;
        m.Positions.push_back(p);
    };
    for (size_t i = 0; i < end; ++i) {
        const WideChar c = s[i];
        TMaskPosition p;
        p.Case = casing;
        switch (c) {
        case u'!': m.LeadingBlanks = true; continue;
        case u'>':
            // The pair "><" ends case conversion, while either sign alone starts one that lasts
            // until the next sign. The mask ">L<ll" turns the input "aBC" into "Abc".
            if (i + 1 < end && s[i + 1] == u'<') {
                casing = 0;
                ++i;
            } else {
                casing = 1;
            }
            continue;
        case u'<': casing = -1; continue;
        case u'\\':
            // The escaped character is taken as a literal whatever it would otherwise mean. A
            // backslash at the very end of the mask adds nothing.
            if (i + 1 < end) literal(s[++i]);
            continue;
        case u':':
            // The separator comes from the format settings and adds one position per character, so
            // the number of positions can differ from the length of the mask string.
            for (WideChar t : UTF8ToUTF16(fs.TimeSeparator)) literal(t);
            continue;
        case u'/':
            for (WideChar d : UTF8ToUTF16(fs.DateSeparator)) literal(d);
            continue;
        case u'_': literal(u' '); continue;
        case u'0': p.Kind = TMaskPosition::mpDigit; p.Required = true; break;
        case u'9': p.Kind = TMaskPosition::mpDigit; break;
        case u'#': p.Kind = TMaskPosition::mpDigitOrSign; break;
        case u'L': p.Kind = TMaskPosition::mpLetter; p.Required = true; break;
        case u'l': p.Kind = TMaskPosition::mpLetter; break;
        case u'A': p.Kind = TMaskPosition::mpAlphaNumeric; p.Required = true; break;
        case u'a': p.Kind = TMaskPosition::mpAlphaNumeric; break;
        case u'C': p.Kind = TMaskPosition::mpAny; p.Required = true; break;
        case u'c': p.Kind = TMaskPosition::mpAny; break;
        default: literal(c); continue;
        }
        m.Positions.push_back(p);
    }
    return m;
}

TCustomMaskEdit::TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TCustomMaskEdit::SetEditMask(const String& Value) {
    if (FEditMask == Value) return;
    // The text must be read before FMask changes, because GetText decodes the window through the
    // mask in force. SetTextValue then fits that text to the new mask.
    const String text = GetText();
    FEditMask = Value;
    FMask = ParseEditMask(Value);
    // The limit is the number of positions, not the length of the mask string. Without a mask it
    // goes back to 0.
    SetMaxLength(IsMasked() ? static_cast<Integer>(FMask.Positions.size()) : 0);
    SetTextValue(text);
}

// Positions outside the mask count as not literal, so callers may pass any index.
bool TCustomMaskEdit::IsLiteral(Integer Pos) const {
    return Pos >= 0 && Pos < static_cast<Integer>(FMask.Positions.size()) &&
           FMask.Positions[static_cast<size_t>(Pos)].Kind == TMaskPosition::mpLiteral;
}

// Returns Pos itself if it is editable, otherwise the next editable position after it, or -1 if
// only literals or the end follow.
Integer TCustomMaskEdit::NextEditable(Integer Pos) const {
    const auto n = static_cast<Integer>(FMask.Positions.size());
    while (Pos < n && IsLiteral(Pos)) ++Pos;
    return Pos < n ? Pos : -1;
}

// Looks strictly before Pos, unlike NextEditable, which may return its argument. The result is -1
// when no editable position precedes it.
Integer TCustomMaskEdit::PrevEditable(Integer Pos) const {
    --Pos;
    while (Pos >= 0 && IsLiteral(Pos)) --Pos;
    return Pos;
}

// Decides whether Key may stand at Pos and returns it with the position's casing applied, or 0 if
// it is refused. Formatting, typing and validation all use it, so a new mask kind needs its rule
// here. Whether a position is required plays no part; Validate looks at that.
WideChar TCustomMaskEdit::CharFor(WideChar Key, Integer Pos) const {
    if (Pos < 0 || Pos >= static_cast<Integer>(FMask.Positions.size())) return 0;
    const TMaskPosition& p = FMask.Positions[static_cast<size_t>(Pos)];
    // A position holds one UTF-16 unit, so half of a surrogate pair cannot be accepted, not even
    // where any character is allowed.
    if (IsHighSurrogate(Key) || IsLowSurrogate(Key) || Key < 32) return 0;
    bool ok = false;
    switch (p.Kind) {
    case TMaskPosition::mpDigit: ok = IsDigit(Key); break;
    case TMaskPosition::mpDigitOrSign: ok = IsDigit(Key) || Key == u'+' || Key == u'-'; break;
    case TMaskPosition::mpLetter: ok = IsLetter(Key); break;
    case TMaskPosition::mpAlphaNumeric: ok = IsLetter(Key) || IsDigit(Key); break;
    case TMaskPosition::mpAny: ok = true; break;
    case TMaskPosition::mpLiteral: ok = false; break;
    }
    if (!ok) return 0;
    return p.Case > 0 ? Upper(Key) : p.Case < 0 ? Lower(Key) : Key;
}

// Builds window text from the caller's text, always one character per position. Missing or refused
// characters become blanks, and surplus text is dropped.
WideString TCustomMaskEdit::FormatText(const WideString& Text) const {
    WideString out;
    const auto& ps = FMask.Positions;
    if (FMask.SaveLiterals) {
        size_t t = 0;
        for (size_t i = 0; i < ps.size(); ++i) {
            if (ps[i].Kind == TMaskPosition::mpLiteral) {
                out += ps[i].Literal;
                // A literal in the text is consumed only if it matches, so the text may come with
                // or without its literals: for the mask "00-00" both "12-25" and "1225" give
                // "12-25".
                if (t < Text.size() && Text[t] == ps[i].Literal) ++t;
                continue;
            }
            WideChar c = t < Text.size() ? Text[t++] : u' ';
            const WideChar f = c == u' ' || c == FMask.Blank ? 0 : CharFor(c, static_cast<Integer>(i));
            // A refused character is still used up, so what follows keeps its place: "1x25" in the
            // mask "00-00" gives "1_-25" when the blank is an underscore.
            out += f ? f : FMask.Blank;
        }
        return out;
    }
    // Only the typed characters: into the editable positions in order, or,
    // with leading blanks, so that the text ends at the last one.
    size_t slots = 0;
    for (const auto& p : ps) slots += p.Kind != TMaskPosition::mpLiteral;
    // Shorter text is pushed to the right by the number of unfilled slots. With the mask
    // "!999;0;_" the text "12" leaves one slot to skip and gives "_12"; without the exclamation
    // mark it gives "12_".
    size_t skip = FMask.LeadingBlanks && Text.size() < slots ? slots - Text.size() : 0;
    size_t t = 0;
    for (size_t i = 0; i < ps.size(); ++i) {
        if (ps[i].Kind == TMaskPosition::mpLiteral) {
            out += ps[i].Literal;
            continue;
        }
        if (skip) {
            --skip;
            out += FMask.Blank;
            continue;
        }
        WideChar c = t < Text.size() ? Text[t++] : u' ';
        const WideChar f = c == u' ' ? 0 : CharFor(c, static_cast<Integer>(i));
        out += f ? f : FMask.Blank;
    }
    return out;
}

// The reverse of FormatText: blanks turn into spaces, and literals are kept only if SaveLiterals
// is set. Blanks between typed characters stay as spaces when the ends are trimmed, so "1_2"
// becomes "1 2" and FormatText can put both digits back where they were.
WideString TCustomMaskEdit::Unformat(const WideString& Edit) const {
    WideString out;
    const auto& ps = FMask.Positions;
    for (size_t i = 0; i < ps.size(); ++i) {
        const WideChar c = i < Edit.size() ? Edit[i] : FMask.Blank;
        if (ps[i].Kind == TMaskPosition::mpLiteral) {
            if (FMask.SaveLiterals) out += ps[i].Literal;
            continue;
        }
        out += c == FMask.Blank ? u' ' : c;
    }
    if (!FMask.SaveLiterals) {
        // The optional characters left out are blanks at the end (or, with
        // leading blanks, at the start), which the text does not keep.
        if (FMask.LeadingBlanks) out.erase(0, out.find_first_not_of(u' ') == WideString::npos ? out.size() : out.find_first_not_of(u' '));
        else out.erase(out.find_last_not_of(u' ') == WideString::npos ? 0 : out.find_last_not_of(u' ') + 1);
    }
    return out;
}

// Calls the base class by name, because this class's own GetText calls WindowText and would
// recurse without end.
WideString TCustomMaskEdit::WindowText() const { return UTF8ToUTF16(TCustomEdit::GetText()); }

String TCustomMaskEdit::EditText() const { return TCustomEdit::GetText(); }

// Value must have the window's layout, with a character standing for each literal as well. What
// stands at a literal's index is ignored rather than shifted along, so with the mask "00-00" the
// text "1225" gives "12-5_", where SetTextValue would give "12-25".
void TCustomMaskEdit::SetEditText(const String& Value) {
    if (!IsMasked()) {
        TCustomEdit::SetTextValue(Value);
        return;
    }
    // Whatever is given is fitted to the mask, position by position.
    WideString v = UTF8ToUTF16(Value);
    WideString out;
    const auto& ps = FMask.Positions;
    for (size_t i = 0; i < ps.size(); ++i) {
        if (ps[i].Kind == TMaskPosition::mpLiteral) {
            out += ps[i].Literal;
            continue;
        }
        const WideChar c = i < v.size() ? v[i] : FMask.Blank;
        const WideChar f = c == FMask.Blank ? 0 : CharFor(c, static_cast<Integer>(i));
        out += f ? f : FMask.Blank;
    }
    TCustomEdit::SetTextValue(UTF16ToUTF8(out));
}

String TCustomMaskEdit::GetText() const {
    if (!IsMasked()) return TCustomEdit::GetText();
    return UTF16ToUTF8(Unformat(WindowText()));
}

void TCustomMaskEdit::SetTextValue(const String& Value) {
    if (!IsMasked()) {
        TCustomEdit::SetTextValue(Value);
        return;
    }
    TCustomEdit::SetTextValue(UTF16ToUTF8(FormatText(UTF8ToUTF16(Value))));
}

void TCustomMaskEdit::CreateWnd() {
    TCustomEdit::CreateWnd();
    // The other methods index the window text by mask position, so a window whose text has another
    // length is filled with literals and blanks here.
    if (IsMasked() && WindowText().size() != FMask.Positions.size()) SetTextValue(String());
}

// Value is in window layout, as EditText returns it. Only required positions are tested, and Pos
// receives the first that is blank or unacceptable: "12-_5" in the mask "00-00" fails with Pos 3.
// On success Pos is left alone.
bool TCustomMaskEdit::Validate(const String& Value, Integer& Pos) {
    const WideString v = UTF8ToUTF16(Value);
    const auto& ps = FMask.Positions;
    for (size_t i = 0; i < ps.size(); ++i) {
        if (!ps[i].Required) continue;
        const WideChar c = i < v.size() ? v[i] : FMask.Blank;
        if (c == FMask.Blank || !CharFor(c, static_cast<Integer>(i))) {
            Pos = static_cast<Integer>(i);
            return false;
        }
    }
    return true;
}

void TCustomMaskEdit::ValidateEdit() {
    if (!IsMasked()) return;
    Integer pos = 0;
    if (Validate(EditText(), pos)) return;
    // Focus and caret are set before the throw, so the user is already at the position to be
    // filled when the error appears.
    if (HandleAllocated() && CanFocus() && !Focused()) SetFocus();
    SetSel(pos, pos);
    throw EDBEditError("Invalid input value. Use escape key to abandon changes");
}

void TCustomMaskEdit::GetSel(Integer& A, Integer& B) const {
    // Without a window both ends stay 0, which callers take as a caret at the start with nothing
    // selected.
    DWORD a = 0, b = 0;
    if (WindowHandle()) SendMessage(WindowHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    A = static_cast<Integer>(a);
    B = static_cast<Integer>(b);
}

void TCustomMaskEdit::SetSel(Integer A, Integer B) {
    if (WindowHandle()) SendMessage(WindowHandle(), EM_SETSEL, static_cast<WPARAM>(A), B);
}

// Replaces the characters from From on with With, as one change the
// window can undo.
void TCustomMaskEdit::PutEdit(Integer From, const WideString& With) {
    HWND h = WindowHandle();
    if (!h || With.empty()) return;
    // The selection covers exactly as many characters as With has, so the replacement keeps the
    // text length and no literal moves. It also leaves the caret behind the new text, which is why
    // callers set the selection again afterwards.
    SendMessage(h, EM_SETSEL, static_cast<WPARAM>(From), From + static_cast<Integer>(With.size()));
    const String u = UTF16ToUTF8(With);
    SendMessage(h, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u.c_str()));
}

// Clears the typed characters from From up to, but not including, To and leaves literals standing:
// blanking 1 to 4 in "12-25" gives "1_-_5".
void TCustomMaskEdit::BlankRange(Integer From, Integer To) {
    const WideString cur = WindowText();
    // Callers may pass one past the end, as Delete does with the caret behind the last character;
    // the range is then empty and nothing happens.
    To = std::min<Integer>(To, static_cast<Integer>(cur.size()));
    if (From >= To) return;
    WideString with = cur.substr(static_cast<size_t>(From), static_cast<size_t>(To - From));
    for (Integer i = From; i < To; ++i)
        if (!IsLiteral(i)) with[static_cast<size_t>(i - From)] = FMask.Blank;
    PutEdit(From, with);
}

void TCustomMaskEdit::TypeChar(WideChar C) {
    Integer a, b;
    GetSel(a, b);
    if (a != b) BlankRange(a, b);
    // The search starts at the caret, so a character typed in front of a literal lands behind it.
    const Integer q = NextEditable(a);
    const WideChar f = q >= 0 ? CharFor(C, q) : 0;
    if (!f) {
        SetSel(a, a);
        MessageBeep(0);
        return;
    }
    PutEdit(q, WideString(1, f));
    const Integer next = NextEditable(q + 1);
    // The caret moves on past literals: in the mask "00-00" a digit put at 1 leaves it at 3. After
    // the last editable position it goes directly behind the character just typed.
    const Integer caret = next >= 0 ? next : q + 1;
    SetSel(caret, caret);
}

void TCustomMaskEdit::WMChar(TWMKey& Message) {
    if (!IsMasked() || ReadOnly()) {
        InheritedMessage<TCustomMaskEdit>(Message);
        return;
    }
    if (DoKeyPress(Message)) return;
    const auto c = static_cast<WideChar>(Message.CharCode());
    Integer a, b;
    GetSel(a, b);
    switch (c) {
    case 8: {
        if (a != b) {
            BlankRange(a, b);
            SetSel(a, a);
            return;
        }
        // Backspace steps over literals: with the caret at 3 in "12-25" it blanks position 1 and
        // leaves the caret there.
        const Integer q = PrevEditable(a);
        if (q < 0) return;
        BlankRange(q, q + 1);
        SetSel(q, q);
        return;
    }
    case 1: case 3: case 22: case 24: case 26:
        // The edit commands (select all, copy, paste, cut, undo) keep their
        // meaning; paste and cut come back here as messages.
        if (c == 22) Perform(WM_PASTE, 0, 0);
        else if (c == 24) Perform(WM_CUT, 0, 0);
        else InheritedMessage<TCustomMaskEdit>(Message);
        return;
    default: break;
    }
    // Remaining control characters, such as Enter or Escape, are dropped here, since TypeChar
    // would beep at them.
    if (c < 32) return;
    TypeChar(c);
}

void TCustomMaskEdit::WMKeyDown(TWMKey& Message) {
    if (!IsMasked() || ReadOnly()) {
        InheritedMessage<TCustomMaskEdit>(Message);
        return;
    }
    if (DoKeyDown(Message)) return;
    const Word key = Message.CharCode();
    const bool shift = GetKeyState(VK_SHIFT) & 0x8000;
    if (key == VK_DELETE && !shift) {
        Integer a, b;
        GetSel(a, b);
        // With nothing selected, Delete blanks the single position at the caret. The text behind
        // it does not close up.
        if (a == b) b = a + 1;
        BlankRange(a, b);
        SetSel(a, a);
        return;
    }
    Integer before, unused;
    GetSel(before, unused);
    // The window moves the caret; it does not rest on a literal.
    Message.Message.Result = CallWindowProc(FDefWndProc ? FDefWndProc : DefWindowProc, WindowHandle(), WM_KEYDOWN,
                                            Message.Message.WParam, Message.Message.LParam);
    // With Shift held the keys extend a selection, whose ends may lie on literals, so only plain
    // caret movement is adjusted.
    if (shift || !(key == VK_LEFT || key == VK_RIGHT || key == VK_HOME || key == VK_END)) return;
    Integer a, b;
    GetSel(a, b);
    if (a != b) return;
    Integer p = a;
    // The caret goes on in the direction of travel. In "12-25" Left from 3 reaches the hyphen at 2
    // and goes on to 1, and Right from 1 goes on to 3. If no editable position follows, it stays
    // where the window put it.
    if (key == VK_LEFT) {
        while (p > 0 && IsLiteral(p)) --p;
    } else {
        const Integer n = NextEditable(p);
        if (n >= 0) p = n;
    }
    if (p != a) SetSel(p, p);
}

void TCustomMaskEdit::WMCut(TMessage& Message) {
    if (!IsMasked()) {
        InheritedMessage<TCustomMaskEdit>(Message);
        return;
    }
    if (ReadOnly()) return;
    Integer a, b;
    GetSel(a, b);
    if (a == b) return;
    // The copy must come first, since BlankRange overwrites the selected characters.
    CopyToClipboard();
    BlankRange(a, b);
    SetSel(a, a);
}

void TCustomMaskEdit::WMPaste(TMessage& Message) {
    if (!IsMasked()) {
        InheritedMessage<TCustomMaskEdit>(Message);
        return;
    }
    if (ReadOnly() || !IsClipboardFormatAvailable(CF_UNICODETEXT)) return;
    // Pasted text goes in as if typed, the literals in it passed over.
    for (WideChar c : UTF8ToUTF16(GetClipboardText())) {
        Integer a, b;
        // The selection is read again for each character because TypeChar moves the caret. A
        // character it refuses leaves the caret in place, so the next one is tried at the same
        // position.
        GetSel(a, b);
        if (a < static_cast<Integer>(FMask.Positions.size()) && IsLiteral(a) && FMask.Positions[static_cast<size_t>(a)].Literal == c) {
            SetSel(a + 1, a + 1);
            continue;
        }
        // Once no editable position is left, the rest of the pasted text is dropped.
        if (NextEditable(a) < 0) break;
        TypeChar(c);
    }
}

// With nothing selected the range is empty, so the text stays as it is.
void TCustomMaskEdit::WMClear(TMessage& Message) {
    if (!IsMasked()) {
        InheritedMessage<TCustomMaskEdit>(Message);
        return;
    }
    if (ReadOnly()) return;
    Integer a, b;
    GetSel(a, b);
    BlankRange(a, b);
    SetSel(a, a);
}

void TCustomMaskEdit::CMExit(TMessage& Message) {
    // ValidateEdit throws when a required position is unfilled, so the inherited exit handling
    // runs only after the check has passed or did not apply. An unmodified control can be left
    // incomplete.
    if (IsMasked() && !ComponentState().Contains(csDesigning) && Modified()) ValidateEdit();
    InheritedMessage<TCustomMaskEdit>(Message);
}

} // namespace kx
