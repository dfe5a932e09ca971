/*
 * Implements the single-line edit and the memo over the system's edit window class, together with
 * the list that shows a memo's text as lines. While a window exists it holds the text, selection
 * and modified flag; DestroyWnd copies the last two into fields and CreateWnd puts them back, so a
 * window can be rebuilt at will. Settings that are creation styles take effect by such a rebuild,
 * the others by a message. The line list stores nothing: it edits the window's text by selecting
 * and replacing, or splits and joins the stored text when there is no window. Changes come back as
 * EN_CHANGE and end in OnChange.
 */
#include "platform/controls/StdCtrlsEdit.h"

#include <algorithm>
#include <cstring>

#include "platform/controls/StdCtrls.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Scope.h"
#include "platform/rtl/SysUtils.h"

namespace kx {

KX_PUBLISHED(TEdit,
             Prop("Alignment", &TEdit::Alignment, &TEdit::SetAlignment).Default(taLeftJustify),
             Prop("AutoSelect", &TEdit::AutoSelect, &TEdit::SetAutoSelect).Default(true),
             Prop("AutoSize", &TEdit::AutoSize, &TEdit::SetAutoSize).Default(true),
             Prop("BorderStyle", &TEdit::BorderStyle, &TEdit::SetBorderStyle).Default(bsSingle),
             Prop("CharCase", &TEdit::CharCase, &TEdit::SetCharCase).Default(ecNormal),
             Prop("HideSelection", &TEdit::HideSelection, &TEdit::SetHideSelection).Default(true),
             Prop("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength).Default(0),
             Prop("OEMConvert", &TEdit::OEMConvert, &TEdit::SetOEMConvert).Default(false),
             Prop("PasswordChar", &TEdit::PasswordChar, &TEdit::SetPasswordChar).Default(WideChar(0)),
             Prop("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly).Default(false),
             Prop("Text", &TEdit::Text, &TEdit::SetText),
             Event("OnChange", &TEdit::OnChange));

// AutoSelect, AutoSize, CharCase, OEMConvert and PasswordChar are published for TEdit but left out
// here.
KX_PUBLISHED(TMemo,
             Prop("Alignment", &TMemo::Alignment, &TMemo::SetAlignment).Default(taLeftJustify),
             Prop("BorderStyle", &TMemo::BorderStyle, &TMemo::SetBorderStyle).Default(bsSingle),
             Prop("HideSelection", &TMemo::HideSelection, &TMemo::SetHideSelection).Default(true),
             Prop("Lines", &TMemo::Lines, &TMemo::SetLines),
             Prop("MaxLength", &TMemo::MaxLength, &TMemo::SetMaxLength).Default(0),
             Prop("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly).Default(false),
             Prop("ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars).Default(ssNone),
             Prop("WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns).Default(true),
             Prop("WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs).Default(false),
             Prop("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap).Default(true),
             Event("OnChange", &TMemo::OnChange));

KX_REGISTER_CLASSES(TEdit, TMemo)

KX_BEGIN_MESSAGE_MAP(TCustomEdit)
KX_MESSAGE(CN_COMMAND, CNCommand)
KX_MESSAGE(CM_ENTER, CMEnter)
KX_MESSAGE(CM_FONTCHANGED, CMFontChanged)
KX_MESSAGE(CM_CTL3DCHANGED, CMCtl3DChanged)
KX_MESSAGE(WM_SETFONT, WMSetFont)
KX_END_MESSAGE_MAP

KX_BEGIN_MESSAGE_MAP(TCustomMemo)
KX_MESSAGE(WM_GETDLGCODE, WMGetDlgCode)
KX_END_MESSAGE_MAP

namespace {

DWORD AlignmentStyle(TAlignment A) {
    switch (A) {
    case taRightJustify: return ES_RIGHT;
    case taCenter: return ES_CENTER;
    default: return ES_LEFT;
    }
}

} // namespace

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    SetControlStyle(TControlStyle{csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight});
    SetBounds(0, 0, 121, 25);
    FTabStop = true;
    SetColor(clWindow);
    // Set directly and not through SetAutoSize, so AdjustHeight does not run here and the height
    // of 25 stands until a font or border change measures the text.
    FAutoSize = true;
}

void TCustomEdit::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    // Only switching on changes the height; switching off leaves the control at its current size.
    if (Value) AdjustHeight();
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    // The height is settled first, so the window made by RecreateWnd starts with the size that
    // suits its new border.
    AdjustHeight();
    RecreateWnd();
}

void TCustomEdit::SetCharCase(TEditCharCase Value) {
    if (FCharCase == Value) return;
    FCharCase = Value;
    // Upper and lower case are creation styles, picked in CreateParams, so a new window is needed.
    // CreateWnd and DestroyWnd carry the selection and the modified flag across.
    RecreateWnd();
}

void TCustomEdit::SetHideSelection(bool Value) {
    if (FHideSelection == Value) return;
    FHideSelection = Value;
    RecreateWnd();
}

void TCustomEdit::SetMaxLength(Integer Value) {
    if (FMaxLength == Value) return;
    FMaxLength = Value;
    // Negative values are sent as 0, which the edit takes as its largest limit. CreateWnd repeats
    // the same message, so the setting survives a rebuild.
    if (HandleAllocated()) SendMessage(FHandle, EM_LIMITTEXT, static_cast<WPARAM>(std::max<Integer>(Value, 0)), 0);
}

// The window's flag counts while there is one, because typing changes it there; FModified is then
// only the last known copy, refreshed in DestroyWnd.
bool TCustomEdit::Modified() const {
    if (FHandle) return SendMessage(FHandle, EM_GETMODIFY, 0, 0) != 0;
    return FModified;
}

void TCustomEdit::SetModified(bool Value) {
    FModified = Value;
    if (FHandle) SendMessage(FHandle, EM_SETMODIFY, Value ? 1 : 0, 0);
}

void TCustomEdit::SetOEMConvert(bool Value) {
    if (FOEMConvert == Value) return;
    FOEMConvert = Value;
    RecreateWnd();
}

void TCustomEdit::SetPasswordChar(WideChar Value) {
    if (FPasswordChar == Value) return;
    FPasswordChar = Value;
    // The window's password mode is a creation style: it decides how the
    // buffer is kept, not only what is drawn.
    RecreateWnd();
}

void TCustomEdit::SetReadOnly(bool Value) {
    if (FReadOnly == Value) return;
    FReadOnly = Value;
    // Read-only can be switched on a living window, so there is no rebuild here; CreateParams adds
    // the style for windows made later.
    if (FHandle) SendMessage(FHandle, EM_SETREADONLY, Value ? 1 : 0, 0);
}

void TCustomEdit::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    RecreateWnd();
}

Integer TCustomEdit::SelStart() const {
    if (!FHandle) return FSavedSelStart;
    DWORD a = 0, b = 0;
    // The positions are taken through the two pointers, since the message's return value has just
    // 16 bits for each.
    SendMessage(FHandle, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return static_cast<Integer>(a);
}

void TCustomEdit::SetSelStart(Integer Value) {
    // Both ends move, so setting the start drops the selection and leaves a caret. Callers
    // therefore set SelStart before SelLength.
    FSavedSelStart = FSavedSelEnd = Value;
    if (FHandle) SendMessage(Handle(), EM_SETSEL, static_cast<WPARAM>(Value), Value);
}

Integer TCustomEdit::SelLength() const {
    if (!FHandle) return FSavedSelEnd - FSavedSelStart;
    DWORD a = 0, b = 0;
    SendMessage(FHandle, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return static_cast<Integer>(b - a);
}

void TCustomEdit::SetSelLength(Integer Value) {
    const Integer start = SelStart();
    FSavedSelEnd = start + Value;
    // The start stays and the end follows: start 2 with length 3 selects 2 to 5.
    if (FHandle) SendMessage(FHandle, EM_SETSEL, static_cast<WPARAM>(start), start + Value);
}

String TCustomEdit::SelText() const {
    if (!FHandle) return String();
    DWORD a = 0, b = 0;
    SendMessage(FHandle, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    // Selection positions count UTF-16 units, while String is UTF-8, so the text is converted
    // before cutting. In "éa" the "a" is at unit 1 but at byte 2.
    const WideString t = UTF8ToUTF16(GetText());
    // These tests also protect the subtraction below: with a inside the text and b beyond a, the
    // clamped end cannot fall below a.
    if (a >= t.size() || b <= a) return String();
    return UTF16ToUTF8(t.data() + a, std::min<size_t>(b, t.size()) - a);
}

void TCustomEdit::SetSelText(const String& Value) {
    // Goes through Handle(), so the window is created if needed. The 0 means that the replacement
    // cannot be undone.
    SendMessage(Handle(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(Value.c_str()));
}

bool TCustomEdit::CanUndo() const { return FHandle && SendMessage(FHandle, EM_CANUNDO, 0, 0) != 0; }
void TCustomEdit::Undo() {
    if (FHandle) SendMessage(FHandle, WM_UNDO, 0, 0);
}
void TCustomEdit::ClearUndo() {
    if (FHandle) SendMessage(FHandle, EM_EMPTYUNDOBUFFER, 0, 0);
}
void TCustomEdit::Clear() { SetText(String()); }
// This and the three clipboard calls below create the window if there is none, unlike Undo,
// ClearUndo and SelectAll, which then do nothing.
void TCustomEdit::ClearSelection() { SendMessage(Handle(), WM_CLEAR, 0, 0); }
void TCustomEdit::CopyToClipboard() { SendMessage(Handle(), WM_COPY, 0, 0); }
void TCustomEdit::CutToClipboard() { SendMessage(Handle(), WM_CUT, 0, 0); }
void TCustomEdit::PasteFromClipboard() { SendMessage(Handle(), WM_PASTE, 0, 0); }
void TCustomEdit::SelectAll() {
    if (FHandle) SendMessage(FHandle, EM_SETSEL, 0, -1);
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

void TCustomEdit::CreateParams(TCreateParams& Params) {
    RegisterEditClass();
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, WC_EDIT);
    // Sideways scrolling is switched on for both controls here; TCustomMemo::CreateParams runs
    // afterwards and takes it out again for word wrap.
    Params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL | AlignmentStyle(FAlignment);
    if (FPasswordChar) Params.Style |= ES_PASSWORD;
    if (FReadOnly) Params.Style |= ES_READONLY;
    if (!FHideSelection) Params.Style |= ES_NOHIDESEL;
    if (FOEMConvert) Params.Style |= ES_OEMCONVERT;
    if (FCharCase == ecUpperCase) Params.Style |= ES_UPPERCASE;
    if (FCharCase == ecLowerCase) Params.Style |= ES_LOWERCASE;
    if (FBorderStyle == bsSingle) {
        if (Ctl3D()) Params.ExStyle |= WS_EX_CLIENTEDGE;
        else Params.Style |= WS_BORDER;
    }
}

// A password's saved copy is overwritten before its memory can be released,
// so the text lives in the clear only in the window's own wiped buffer.
TCustomEdit::~TCustomEdit() {
    if (FPasswordChar) WipeString(FText);
}

void TCustomEdit::CreateWnd() {
    FCreating = true;
    // Cleared on the way out even when creation throws; otherwise CNCommand would go on swallowing
    // the change notifications.
    TScopeExit done([&] { FCreating = false; });
    TWinControl::CreateWnd();
    // The new window holds the text now.
    if (FPasswordChar) WipeString(FText);
    // From here on the window has its text. The modified flag and the selection are restored after
    // that, because setting text resets both.
    SendMessage(FHandle, EM_LIMITTEXT, static_cast<WPARAM>(std::max<Integer>(FMaxLength, 0)), 0);
    // ES_PASSWORD alone would show the window's default character; this puts in the chosen one.
    if (FPasswordChar) SendMessage(FHandle, EM_SETPASSWORDCHAR, FPasswordChar, 0);
    SendMessage(FHandle, EM_SETMODIFY, FModified ? 1 : 0, 0);
    SendMessage(FHandle, EM_SETSEL, static_cast<WPARAM>(FSavedSelStart), FSavedSelEnd);
}

void TCustomEdit::DestroyWnd() {
    // Read before the base call destroys the window; CreateWnd restores these values in the next
    // one.
    if (FHandle) {
        FModified = SendMessage(FHandle, EM_GETMODIFY, 0, 0) != 0;
        DWORD a = 0, b = 0;
        SendMessage(FHandle, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        FSavedSelStart = static_cast<Integer>(a);
        FSavedSelEnd = static_cast<Integer>(b);
    }
    TWinControl::DestroyWnd();
    // A control going away keeps no copy for a window it will never make.
    if (FPasswordChar && ComponentState().Contains(csDestroying)) WipeString(FText);
}

void TCustomEdit::AdjustHeight() {
    if (!FAutoSize || ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) return;
    // A memory device context is enough for measuring, so this works before the control has a
    // window.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The old font goes back before the context is deleted, so the control's font is not left
    // selected in it.
    SelectObject(dc, old);
    DeleteDC(dc);
    // A single border leaves a line of padding above and below the text
    // besides the border itself: an 8-point edit is 21 pixels high, its
    // flat form 19.
    Integer extra = 0;
    // With a border one pixel thick, text 13 pixels high gives 13 + 8 = 21 in the 3D form and 13 +
    // 6 = 19 in the flat one. Without a border nothing is added.
    if (FBorderStyle == bsSingle) extra = GetSystemMetrics(SM_CYBORDER) * (Ctl3D() ? 8 : 6);
    SetHeight(tm.tmHeight + extra);
}

void TCustomEdit::CNCommand(TWMCommand& Message) {
    // Filling a new window with its text also reports EN_CHANGE; FCreating keeps that from
    // reaching OnChange as if the user had typed.
    if (Message.NotifyCode() == EN_CHANGE && !FCreating) Change();
}

void TCustomEdit::CMEnter(TMessage& Message) {
    // A click places the caret itself; only keyboard focus selects all.
    if (FAutoSelect && !ControlState().Contains(csLButtonDown) && !(GetKeyState(VK_LBUTTON) & 0x8000) &&
        !(Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS))
        SelectAll();
    InheritedMessage<TCustomEdit>(Message);
}

void TCustomEdit::CMFontChanged(TMessage& Message) {
    InheritedMessage<TCustomEdit>(Message);
    // After the inherited handling, since the height is measured with the font now in force.
    AdjustHeight();
}

void TCustomEdit::CMCtl3DChanged(TMessage& Message) {
    InheritedMessage<TCustomEdit>(Message);
    if (FBorderStyle == bsSingle) {
        // Ctl3D decides both the extra height and which border style CreateParams picks, so the
        // size and the window are both renewed. Without a border neither depends on it.
        AdjustHeight();
        RecreateWnd();
    }
}

void TCustomEdit::WMSetFont(TMessage& Message) {
    InheritedMessage<TCustomEdit>(Message);
    // The system puts its own margins in; the class library's edits have none.
    if (FHandle) SendMessage(FHandle, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
}

// ---------------------------------------------------------------------------
// The memo's lines.

namespace {

// Lines of a text as the window lays them without wrap: CR LF, LF or CR
// end a line; a break at the very end starts no line.
std::vector<String> SplitLines(const String& Text) {
    std::vector<String> out;
    size_t start = 0;
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] != '\r' && Text[i] != '\n') continue;
        out.push_back(Text.substr(start, i - start));
        // Takes CR LF as one break; otherwise "a\r\nb" would give an empty line between "a" and
        // "b".
        if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Text after the last break is a line of its own. "a\r\n" therefore gives one line and an
    // empty text none.
    if (start < Text.size()) out.push_back(Text.substr(start));
    return out;
}

String JoinLines(const std::vector<String>& Lines) {
    String out;
    // The last line gets a break as well. SplitLines starts no line after it, so "a", "b" become
    // "a\r\nb\r\n" and split back into the same two.
    for (const String& l : Lines) out += l + "\r\n";
    return out;
}

} // namespace

Integer TMemoStrings::GetCount() const {
    HWND h = FMemo->WindowHandle();
    if (!h) return static_cast<Integer>(SplitLines(FMemo->Text()).size());
    // The window counts lines as it shows them, so with word wrap one long line can count as
    // several. Without a window only real breaks count.
    auto n = static_cast<Integer>(SendMessage(h, EM_GETLINECOUNT, 0, 0));
    // The empty line after a final break is no line of the list.
    if (n > 0 && SendMessage(h, EM_LINELENGTH, static_cast<WPARAM>(SendMessage(h, EM_LINEINDEX, static_cast<WPARAM>(n - 1), 0)), 0) == 0)
        --n;
    return n;
}

String TMemoStrings::Get(Integer Index) const {
    HWND h = FMemo->WindowHandle();
    if (!h) {
        const std::vector<String> lines = SplitLines(FMemo->Text());
        return Index >= 0 && Index < static_cast<Integer>(lines.size()) ? lines[static_cast<size_t>(Index)] : String();
    }
    // Negative indexes must stop here, because EM_LINEINDEX reads -1 as the line with the caret.
    if (Index < 0) return String();
    const auto start = SendMessage(h, EM_LINEINDEX, static_cast<WPARAM>(Index), 0);
    if (start < 0) return String();
    const auto len = SendMessage(h, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
    // The line alone, not the whole text: reading every line stays linear.
    // A UTF-16 unit takes at most three bytes of UTF-8.
    const size_t size = static_cast<size_t>(len) * 3 + sizeof(WORD);
    if (size > 0xFFFF) {
        // Too long for the message's buffer size: from the whole text.
        const WideString t = UTF8ToUTF16(GetWindowTextString(h));
        const size_t a = std::min<size_t>(static_cast<size_t>(start), t.size());
        return UTF16ToUTF8(t.data() + a, std::min<size_t>(static_cast<size_t>(len), t.size() - a));
    }
    std::string buf(std::max<size_t>(size, sizeof(WORD)), '\0');
    const auto cap = static_cast<WORD>(buf.size());
    // EM_GETLINE reads the buffer's capacity from its first WORD and then overwrites it with the
    // text.
    std::memcpy(buf.data(), &cap, sizeof cap);
    const auto n = SendMessage(h, EM_GETLINE, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(buf.data()));
    // The message adds no terminating zero, so its count is what trims the buffer; a failure gives
    // an empty string.
    buf.resize(static_cast<size_t>(std::max<LRESULT>(n, 0)));
    return buf;
}

void TMemoStrings::Put(Integer Index, const String& S) {
    HWND h = FMemo->WindowHandle();
    if (!h) {
        std::vector<String> lines = SplitLines(FMemo->Text());
        if (Index < 0 || Index >= static_cast<Integer>(lines.size())) return;
        lines[static_cast<size_t>(Index)] = S;
        FMemo->SetText(JoinLines(lines));
        return;
    }
    const auto start = SendMessage(h, EM_LINEINDEX, static_cast<WPARAM>(Index), 0);
    if (start < 0) return;
    const auto len = SendMessage(h, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
    // The selection stops before the line's break, so replacing it changes the text and leaves the
    // following lines where they are. The user's own selection is lost.
    SendMessage(h, EM_SETSEL, static_cast<WPARAM>(start), start + len);
    SendMessage(h, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(S.c_str()));
}

void TMemoStrings::Insert(Integer Index, const String& S) {
    if (Index < 0) return;
    HWND h = FMemo->WindowHandle();
    if (!h) {
        std::vector<String> lines = SplitLines(FMemo->Text());
        // Without a window, an index past the end appends.
        Index = std::min<Integer>(Index, static_cast<Integer>(lines.size()));
        lines.insert(lines.begin() + Index, S);
        FMemo->SetText(JoinLines(lines));
        return;
    }
    auto start = SendMessage(h, EM_LINEINDEX, static_cast<WPARAM>(Index), 0);
    String line;
    if (start >= 0) {
        // In "a\r\nb", inserting "x" at 1 finds that line at position 3 and puts "x\r\n" there,
        // which pushes "b" down.
        line = S + "\r\n";
    } else {
        // After the last line, which has no break yet.
        start = SendMessage(h, EM_LINEINDEX, static_cast<WPARAM>(Index - 1), 0);
        if (start < 0) return;
        const auto len = SendMessage(h, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
        start += len;
        line = "\r\n" + S;
    }
    SendMessage(h, EM_SETSEL, static_cast<WPARAM>(start), start);
    SendMessage(h, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

void TMemoStrings::Delete(Integer Index) {
    HWND h = FMemo->WindowHandle();
    if (!h) {
        std::vector<String> lines = SplitLines(FMemo->Text());
        if (Index < 0 || Index >= static_cast<Integer>(lines.size())) return;
        lines.erase(lines.begin() + Index);
        FMemo->SetText(JoinLines(lines));
        return;
    }
    const auto start = SendMessage(h, EM_LINEINDEX, static_cast<WPARAM>(Index), 0);
    if (start < 0) return;
    // Deleting up to the start of the next line takes the break along. The last line has no next
    // one, so only its text goes; the empty line left behind is not counted by GetCount.
    auto end = SendMessage(h, EM_LINEINDEX, static_cast<WPARAM>(Index + 1), 0);
    if (end < 0) end = start + SendMessage(h, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
    SendMessage(h, EM_SETSEL, static_cast<WPARAM>(start), end);
    SendMessage(h, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(""));
}

void TMemoStrings::Clear() { FMemo->Clear(); }

void TMemoStrings::SetUpdateState(bool Updating) {
    HWND h = FMemo->WindowHandle();
    if (!h) return;
    SendMessage(h, WM_SETREDRAW, Updating ? 0 : 1, 0);
    // Changes made while redrawing was off are not on the screen yet, so the memo is redrawn once
    // at the end.
    if (!Updating) FMemo->Refresh();
}

String TMemoStrings::GetTextStr() const { return FMemo->Text(); }

void TMemoStrings::SetTextStr(const String& Value) {
    // Setting equal text is skipped, which keeps the caret and the modified flag and raises no
    // change.
    if (Value != FMemo->Text()) FMemo->SetText(Value);
}

// ---------------------------------------------------------------------------

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(std::make_unique<TMemoStrings>(this)) {
    SetBounds(Left(), Top(), 185, 89);
    // A memo's height is the user's choice and not one line of text, so both the automatic height
    // and the fixed-height style of the base are taken off.
    SetAutoSize(false);
    SetControlStyle(ControlStyle() - csFixedHeight);
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::SetLines(TStrings* Value) {
    // The lines are copied into the memo's own list; Value stays with the caller, and null changes
    // nothing.
    if (Value) FLines->Assign(*Value);
}

void TCustomMemo::SetScrollBars(TScrollStyle Value) {
    if (FScrollBars == Value) return;
    FScrollBars = Value;
    RecreateWnd();
}

void TCustomMemo::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    RecreateWnd();
}

TPoint TCustomMemo::CaretPos() const {
    if (!FHandle) return {};
    DWORD a = 0, b = 0;
    SendMessage(FHandle, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    // The caret is at the selection's end that moved last; the window
    // answers the start and end, the caret at the end as typing leaves it.
    const auto line = static_cast<Integer>(SendMessage(FHandle, EM_LINEFROMCHAR, b, 0));
    const auto start = static_cast<Integer>(SendMessage(FHandle, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
    return {static_cast<Integer>(b) - start, line};
}

void TCustomMemo::SetCaretPos(TPoint Value) {
    const auto start = SendMessage(Handle(), EM_LINEINDEX, static_cast<WPARAM>(Value.Y), 0);
    if (start < 0) return;
    const LRESULT pos = start + Value.X;
    SendMessage(FHandle, EM_SETSEL, static_cast<WPARAM>(pos), pos);
}

void TCustomMemo::CreateParams(TCreateParams& Params) {
    TCustomEdit::CreateParams(Params);
    Params.Style |= ES_MULTILINE;
    // The base adds ES_PASSWORD when a password character is set; it is removed here because that
    // style is for single-line edits.
    Params.Style &= ~ES_PASSWORD;
    // A multi-line edit wraps when it may not scroll sideways, so removing this style is what
    // turns word wrap on.
    if (FWordWrap) Params.Style &= ~ES_AUTOHSCROLL;
    if (FScrollBars == ssVertical || FScrollBars == ssBoth) Params.Style |= WS_VSCROLL;
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) Params.Style |= WS_HSCROLL;
}

void TCustomMemo::KeyPress(char& Key) {
    // The base goes first, so the test below sees the key as the base left it.
    TCustomEdit::KeyPress(Key);
    if (Key == '\r' && !FWantReturns) Key = 0;
}

void TCustomMemo::WMGetDlgCode(TMessage& Message) {
    InheritedMessage<TCustomMemo>(Message);
    if (FWantTabs) Message.Result |= DLGC_WANTTAB;
    else Message.Result &= ~DLGC_WANTTAB;
    // Without this bit the dialog keys get Enter first, so the default button can answer it.
    // KeyPress drops the '\r' in case one still arrives.
    if (!FWantReturns) Message.Result &= ~DLGC_WANTALLKEYS;
}

} // namespace kx
