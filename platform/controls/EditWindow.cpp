// The "EDIT" window class: selection and caret, keys and mouse, one level
// of undo, the clipboard commands, scrolling and its scroll bars, painting
// with the parent's colours, and the notifications to the parent.
#include <algorithm>
#include <cstring>

#include "platform/controls/ComCtrlsViewsInternal.h"
#include "platform/controls/EditControl.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Desktop.h"

namespace kx {

namespace {

using views::ScrollRequest;

// One less than the largest int. EM_LIMITTEXT falls back to it for zero, for a value above it, and
// for one that turns negative in the conversion.
constexpr int kMaxLimit = 0x7FFFFFFE;

// Tells Replace whether a change may join the undo record before it. Runs of typing, Backspace or
// Delete grow one record while they stay adjacent; ukOther starts a new record each time.
enum TUndoKind { ukOther, ukTyping, ukBackspace, ukDelete };

// One change, stored as what is needed to reverse it: put Removed in place of the Inserted units
// at Pos. Typing "x" over the "b" of "abc" gives Pos 1, Inserted 1, Removed "b", and undoing
// replaces 1 .. 2 with "b".
struct TUndo {
    bool Valid = false;
    TUndoKind Kind = ukOther;
    int Pos = 0;
    int Inserted = 0;      // length of the text the change put in at Pos
    std::u16string Removed; // the text the change took out
};

// The state of one edit window, kept in edits() and looked up by its HWND. Positions are offsets
// in UTF-16 units. A notification to the parent may destroy the window and this state with it, so
// code that goes on after one must look the state up again. ScrollTo, ScrollCaret, MoveCaret and
// FitInput take the pointer by reference for that reason and leave it null when the window is
// gone.
struct TEditWnd {
    HWND Hwnd = nullptr;
    // Must stay declared before Text: members are built in declaration order and destroyed in
    // reverse, and Text is handed the address of this one.
    TEditCharWidths Widths;
    TEditText Text{&Widths};
    int Anchor = 0; // the fixed end of the selection
    int Caret = 0;  // the moving end, where the caret shows
    TUndo Undo;
    HFONT Font = nullptr;
    int LineHeight = 16;
    int AveChar = 7;
    int LeftMargin = 0;
    int RightMargin = 0;
    // The area lines are laid out and drawn in, in client coordinates. It can be larger than the
    // client area, so PaintText clips to both.
    RECT Fmt{};
    // True while Fmt comes from EM_SETRECT or EM_SETRECTNP. SetFont then leaves the rectangle
    // alone; a resize or new margins drop it and go back to DefaultRect.
    bool FmtGiven = false;
    // Index of the first line shown, counted in laid-out lines, so wrapping changes what it refers
    // to. It stays 0 in a single-line edit.
    int Top = 0;
    // Pixels the text is shifted to the left. PosToPoint subtracts it and PointToPos adds it back.
    int XOffset = 0;
    int Limit = kMaxLimit;
    bool Modified = false;
    // Zero means the text is drawn as it is. A multi-line edit ignores it, both in measuring and
    // in drawing.
    char16_t PasswordChar = 0;
    bool Redraw = true;
    bool Focused = false;
    bool Selecting = false;
    bool WordSelect = false;
    // WordStart and WordEnd hold the word that was double-clicked, so that a drag by words can
    // keep it selected whichever way the mouse goes.
    int WordStart = 0;
    int WordEnd = 0;
    // The x that Up, Down and the page keys aim for, measured from the left of the formatting
    // rectangle without the scroll offset. -1 means none is held and VerticalTarget takes it from
    // the caret.
    int DesiredX = -1;
    // Guards UpdateScrollBars against itself: showing or hiding a bar can send WM_SIZE, whose
    // handler calls it again.
    bool InScrollUpdate = false;

    DWORD Style() const { return static_cast<DWORD>(GetWindowLong(Hwnd, GWL_STYLE)); }
    bool Multi() const { return (Style() & ES_MULTILINE) != 0; }
    int SelMin() const { return std::min(Anchor, Caret); }
    int SelMax() const { return std::max(Anchor, Caret); }
    int FmtWidth() const { return std::max<int>(Fmt.Right - Fmt.Left, 1); }
    int Visible() const { return std::max<int>((Fmt.Bottom - Fmt.Top) / std::max(LineHeight, 1), 1); }
    // Acts only while Text.Secure is set, which Relayout derives from ES_PASSWORD. The undo record
    // is cleared too, because it holds text that was taken out.
    void Wipe() {
        if (!Text.Secure) return;
        WipeString(Undo.Removed);
        Text.Wipe();
    }
};

views::TStateTable<TEditWnd>& edits() {
    static views::TStateTable<TEditWnd> t;
    return t;
}

// ---- small helpers ----

std::u16string ToUTF16(const char* s) { return s ? UTF8ToUTF16(s, std::strlen(s)) : std::u16string(); }

// Maps one UTF-16 unit to one unit, so changing case never alters the length of a text or the
// positions in it. Characters outside the listed Latin, Greek and Cyrillic ranges come back
// unchanged.
char16_t MapCase(char16_t c, bool upper) {
    if (upper) {
        if (c >= u'a' && c <= u'z') return char16_t(c - 32);
        // In this block the two cases lie 32 apart: 0xE9 becomes 0xC9. 0xF7 is the division sign,
        // a symbol without case, and 0xFF has its capital outside the block, at 0x178.
        if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return char16_t(c - 32);
        if (c == 0xFF) return 0x178;
        if (c >= 0x100 && c <= 0x17F && (c & 1) && c != 0x131 && c != 0x138 && c != 0x149) return char16_t(c - 1);
        if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return char16_t(c - 32);
        if (c >= 0x430 && c <= 0x44F) return char16_t(c - 32);
        // These Cyrillic letters lie 80 above their capitals, not 32 as in the basic alphabet:
        // 0x451 becomes 0x401.
        if (c >= 0x450 && c <= 0x45F) return char16_t(c - 80);
        return c;
    }
    if (c >= u'A' && c <= u'Z') return char16_t(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return char16_t(c + 32);
    if (c == 0x178) return 0xFF;
    if (c >= 0x100 && c <= 0x17F && !(c & 1) && c != 0x130 && c != 0x138) return char16_t(c + 1);
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return char16_t(c + 32);
    if (c >= 0x410 && c <= 0x42F) return char16_t(c + 32);
    if (c >= 0x400 && c <= 0x40F) return char16_t(c + 80);
    return c;
}

// Upper case wins when both styles are set. Text restored by DoUndo does not pass through here, so
// it comes back exactly as it was taken out.
void ApplyCase(TEditWnd* s, std::u16string& t) {
    const DWORD st = s->Style();
    if (st & ES_UPPERCASE)
        for (auto& c : t) c = MapCase(c, true);
    else if (st & ES_LOWERCASE)
        for (auto& c : t) c = MapCase(c, false);
}

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// SendMessage returns only after the parent has handled the notification, and the handler may
// change or destroy this edit. Callers must not use their state pointer afterwards without a new
// lookup.
void NotifyParent(HWND h, WORD code) {
    HWND parent = GetParent(h);
    if (!parent) return;
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(h)), code), reinterpret_cast<LPARAM>(h));
}

void DefaultRect(TEditWnd* s) {
    RECT c{};
    GetClientRect(s->Hwnd, &c);
    // The right edge is held at or beyond the left one, so margins wider than the client give an
    // empty rectangle and not an inverted one.
    s->Fmt = {c.Left + s->LeftMargin, c.Top, std::max<int>(c.Right - s->RightMargin, c.Left + s->LeftMargin), c.Bottom};
    if (!s->Multi()) {
        // One line sits at the top, never cut by a client shorter than a line.
        s->Fmt.Bottom = std::max<int>(s->Fmt.Bottom, s->Fmt.Top + s->LineHeight);
    }
}

// The wrap width the styles ask for: a multi-line edit without horizontal
// scrolling wraps at its formatting rectangle.
int WrapWidth(TEditWnd* s) {
    // Zero means no wrapping, and ScrollCaret reads it the same way to decide whether the view may
    // move sideways. Either horizontal scrolling style turns wrapping off.
    const DWORD st = s->Style();
    if (!(st & ES_MULTILINE) || (st & (ES_AUTOHSCROLL | WS_HSCROLL))) return 0;
    return s->FmtWidth();
}

// Carries what the styles and the password character ask for into the text engine. It has to run
// after a change to the font, the styles, the mask, the tab stops or the wrap width, and before
// code asks for lines or x positions again.
void Relayout(TEditWnd* s) {
    // The mask goes in before the layout, since the widths measured must be those of the
    // characters drawn.
    s->Widths.SetMask(s->PasswordChar && !s->Multi() ? s->PasswordChar : 0);
    s->Text.Secure = (s->Style() & ES_PASSWORD) != 0;
    const bool multi = s->Multi();
    const int wrap = WrapWidth(s);
    if (s->Text.MultiLine() == multi && s->Text.WrapWidth() == wrap) s->Text.Relayout();
    else s->Text.SetMode(multi, wrap);
}

int AlignOffset(TEditWnd* s, int line) {
    const DWORD st = s->Style();
    // One pixel is held back for the caret, which is one pixel wide. With a width of 100 and a
    // line of 60 the room is 39: a centred line starts at 19, a right-aligned one at 39, and the
    // caret after its last character stands at 99, still inside.
    const int room = s->FmtWidth() - s->Text.LineWidth(line) - 1;
    if (room <= 0) return 0;
    if (st & ES_CENTER) return room / 2;
    if (st & ES_RIGHT) return room;
    return 0;
}

// The line a position shows on: at a wrap the position begins the next line.
int LineOf(TEditWnd* s, int pos) { return s->Text.LineFromChar(pos); }

// Gives the client point of the top left of a position, which may lie outside the visible area.
// With Fmt.Left 4, XOffset 10 and a left-aligned x of 30, the result is 24.
POINT PosToPoint(TEditWnd* s, int pos) {
    const int line = LineOf(s, pos);
    const int x = s->Fmt.Left - s->XOffset + AlignOffset(s, line) + s->Text.XOfPos(line, pos);
    const int y = s->Fmt.Top + (line - s->Top) * s->LineHeight;
    return {x, y};
}

int PointToPos(TEditWnd* s, POINT p, int* lineOut = nullptr) {
    // Integer division rounds towards zero, so a point just above the rectangle would count as the
    // first line. The extra 1 corrects that: 5 pixels above with a line height of 16 gives 0 - 1,
    // the line before Top. A drag above the edit thus scrolls up.
    int line = s->Top + static_cast<int>((p.Y - s->Fmt.Top) / std::max(s->LineHeight, 1) - (p.Y < s->Fmt.Top ? 1 : 0));
    if (!s->Multi()) line = 0;
    // Points above or below the text count as the first or last line, so a drag outside the window
    // still gives a position. The clamp needs a line count of at least 1.
    line = std::clamp(line, 0, s->Text.LineCount() - 1);
    if (lineOut) *lineOut = line;
    const int x = p.X - s->Fmt.Left + s->XOffset - AlignOffset(s, line);
    return s->Text.PosOfX(line, x);
}

// ---- painting ----

void InvalidateAll(TEditWnd* s) {
    if (s->Redraw) InvalidateRect(s->Hwnd, nullptr, TRUE);
}

void InvalidateLines(TEditWnd* s, int first, int count, bool toEnd) {
    if (!s->Redraw) return;
    RECT c{};
    GetClientRect(s->Hwnd, &c);
    if (!s->Multi()) {
        InvalidateRect(s->Hwnd, nullptr, TRUE);
        return;
    }
    RECT r = c;
    r.Top = std::max<int>(c.Top, s->Fmt.Top + (first - s->Top) * s->LineHeight);
    if (!toEnd) r.Bottom = std::min<int>(c.Bottom, s->Fmt.Top + (first + count - s->Top) * s->LineHeight);
    if (r.Bottom > r.Top) InvalidateRect(s->Hwnd, &r, TRUE);
}

// Lets the parent set the text colours on the DC and return the background brush; when it returns
// none, system colours are used. A read-only or disabled edit asks as a static control does.
// PaintText calls this only for the colours it leaves in the DC, EraseBackground for the brush.
HBRUSH ColorRequest(TEditWnd* s, HDC dc) {
    const bool statik = (s->Style() & ES_READONLY) || !IsWindowEnabled(s->Hwnd);
    HWND parent = GetParent(s->Hwnd);
    HBRUSH br = nullptr;
    if (parent)
        br = reinterpret_cast<HBRUSH>(SendMessage(parent, statik ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                                                  reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(s->Hwnd)));
    if (!br) {
        SetTextColor(dc, GetSysColor(IsWindowEnabled(s->Hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        SetBkColor(dc, GetSysColor(statik ? COLOR_BTNFACE : COLOR_WINDOW));
        br = GetSysColorBrush(statik ? COLOR_BTNFACE : COLOR_WINDOW);
    }
    return br;
}

void EraseBackground(TEditWnd* s, HDC dc) {
    HBRUSH br = ColorRequest(s, dc);
    // The parent answers with the null brush when it wants the background left as it is.
    if (br == static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))) return;
    RECT c{};
    GetClientRect(s->Hwnd, &c);
    FillRect(dc, &c, br);
}

// The characters From .. To of the text as drawn: the password character
// for each character when there is one.
String ShownText(TEditWnd* s, int from, int to) {
    const std::u16string& t = s->Text.Text();
    if (s->PasswordChar && !s->Multi()) {
        String one;
        AppendUTF8(one, s->PasswordChar);
        String out;
        for (int i = from; i < to; ++i) {
            // A surrogate pair is one character, so its second half adds no mask: "a" followed by
            // a pair is three units but shows two masks. A range that starts at the second half
            // still gets one.
            if (IsLowSurrogate(t[static_cast<size_t>(i)]) && i > from && IsHighSurrogate(t[static_cast<size_t>(i) - 1]))
                continue;
            out += one;
        }
        return out;
    }
    return UTF16ToUTF8(t.data() + from, static_cast<size_t>(to - from));
}

// Draws From .. To of Line, tab by tab, at the places the engine measured.
void DrawRun(TEditWnd* s, HDC dc, int line, int from, int to, int y) {
    const std::u16string& t = s->Text.Text();
    const int base = s->Fmt.Left - s->XOffset + AlignOffset(s, line);
    int i = from;
    while (i < to) {
        int j = i;
        while (j < to && t[static_cast<size_t>(j)] != u'\t') ++j;
        // Tabs are never sent to TextOut. Each piece between them is placed at the measured x of
        // its own start, and the gap a tab leaves comes out of that measurement.
        if (j > i) TextOut(dc, base + s->Text.XOfPos(line, i), y, ShownText(s, i, j));
        i = j + 1;
    }
}

void PaintText(TEditWnd* s, HDC dc) {
    // The DC may belong to the caller, as in WM_PAINT with a DC in wParam, so the font, the
    // colours and the clipping set below are undone at the end.
    const int saved = SaveDC(dc);
    SelectObject(dc, views::ViewFont(s->Font));
    ColorRequest(s, dc);
    RECT c{};
    GetClientRect(s->Hwnd, &c);
    IntersectClipRect(dc, std::max(s->Fmt.Left, c.Left), std::max(s->Fmt.Top, c.Top), std::min(s->Fmt.Right, c.Right),
                      std::min(s->Fmt.Bottom, c.Bottom));
    const bool showSel = s->SelMin() != s->SelMax() && (s->Focused || (s->Style() & ES_NOHIDESEL));
    const int selA = s->SelMin(), selB = s->SelMax();
    // Goes one line past the whole lines that fit, for a line cut by the lower edge. A rectangle
    // 100 high with lines of 16 holds 6 whole lines, and lines Top .. Top + 6 are drawn, the last
    // one clipped.
    const int last = s->Multi() ? std::min(s->Text.LineCount() - 1, s->Top + s->Visible()) : 0;
    for (int line = s->Multi() ? s->Top : 0; line <= last; ++line) {
        const int y = s->Fmt.Top + (line - (s->Multi() ? s->Top : 0)) * s->LineHeight;
        const int ls = s->Text.LineStart(line), le = s->Text.LineEnd(line);
        const int a = showSel ? std::clamp(selA, ls, le) : le;
        const int b = showSel ? std::clamp(selB, ls, le) : le;
        DrawRun(s, dc, line, ls, a, y);
        DrawRun(s, dc, line, b, le, y);
        if (a < b) {
            const int base = s->Fmt.Left - s->XOffset + AlignOffset(s, line);
            RECT hr{base + s->Text.XOfPos(line, a), y, base + s->Text.XOfPos(line, b), y + s->LineHeight};
            FillRect(dc, &hr, GetSysColorBrush(COLOR_HIGHLIGHT));
            const COLORREF oldFg = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            // The highlight is already filled in; an opaque background mode would paint the DC's
            // background colour over it behind the text.
            const int oldMode = SetBkMode(dc, TRANSPARENT);
            DrawRun(s, dc, line, a, b, y);
            SetBkMode(dc, oldMode);
            SetTextColor(dc, oldFg);
        }
    }
    RestoreDC(dc, saved);
}

// ---- scrolling, scroll bars, caret ----

int MaxTop(TEditWnd* s);

void UpdateScrollBars(TEditWnd* s) {
    if (s->InScrollUpdate) return;
    s->InScrollUpdate = true;
    // Showing a bar changes the client area and so the page: set the bars
    // again until they agree with the area they leave.
    for (int round = 0; round < 3 && IsWindow(s->Hwnd); ++round) {
        // A WM_SIZE sent while the bars are being set recomputes Fmt, though its own call of this
        // function returns at once. Comparing with the copy shows whether another round is needed;
        // three rounds are the limit if the bars never settle.
        const RECT before = s->Fmt;
        const DWORD st = s->Style();
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        // A rich edit hides a bar it does not need; the edit keeps it, disabled.
        si.fMask = GetProp(s->Hwnd, kEditHideNoScrollProp) ? SIF_ALL : SIF_ALL | SIF_DISABLENOSCROLL;
        if (st & WS_VSCROLL) {
            si.nMin = 0;
            // The range includes its last value, so the furthest position is nMax - nPage + 1. For
            // 50 lines with 10 visible that is 49 - 10 + 1 = 40, the same as MaxTop.
            si.nMax = s->Text.LineCount() - 1;
            si.nPage = static_cast<UINT>(s->Visible());
            si.nPos = s->Top;
            SetScrollInfo(s->Hwnd, SB_VERT, &si, s->Redraw);
        }
        if (st & WS_HSCROLL) {
            si.nMin = 0;
            // Text 300 wide in a width of 100 can scroll to 300 - 100 + 1 = 201, as MaxXOffset
            // says; the extra pixel is for the caret at the end. Narrower text gives a range no
            // larger than the page, which leaves nothing to scroll.
            si.nMax = std::max(s->Text.MaxWidth(), s->FmtWidth() - 1);
            si.nPage = static_cast<UINT>(s->FmtWidth());
            si.nPos = s->XOffset;
            SetScrollInfo(s->Hwnd, SB_HORZ, &si, s->Redraw);
        }
        if (s->Fmt == before) break;
    }
    s->InScrollUpdate = false;
}

int MaxTop(TEditWnd* s) { return std::max(0, s->Text.LineCount() - s->Visible()); }
int MaxXOffset(TEditWnd* s) { return std::max(0, s->Text.MaxWidth() + 1 - s->FmtWidth()); }

void UpdateCaret(TEditWnd* s) {
    // The caret is shared between windows and belongs to the one with the focus, so an edit
    // without it must not move the caret.
    if (!s->Focused) return;
    POINT p = PosToPoint(s, s->Caret);
    SetCaretPos(p.X, p.Y);
}

// Moves the view; tells the parent which way it moved. False when the
// window went away in the notification.
bool ScrollTo(TEditWnd*& s, int top, int xoff) {
    // Top may already lie beyond MaxTop after lines were removed. Taking the larger of the two as
    // the bound lets such a view stay, or move up, without a forced jump.
    top = s->Multi() ? std::clamp(top, 0, std::max(MaxTop(s), s->Top)) : 0;
    // There is no upper bound here, because ScrollCaret may ask for an offset past MaxXOffset to
    // leave space to the right of the caret.
    xoff = std::max(0, xoff);
    const bool v = top != s->Top, hz = xoff != s->XOffset;
    if (!v && !hz) return true;
    s->Top = top;
    s->XOffset = xoff;
    InvalidateAll(s);
    UpdateScrollBars(s);
    UpdateCaret(s);
    HWND h = s->Hwnd;
    if (v) NotifyParent(h, EN_VSCROLL);
    // The handler of the first notification may have destroyed the window, so the state is looked
    // up before the second and once more for the result.
    if (hz && (s = edits().Find(h))) NotifyParent(h, EN_HSCROLL);
    return (s = edits().Find(h)) != nullptr;
}

// Moves the view only as far as needed to show the caret's line. Sideways it moves further, so
// that typing at the edge does not scroll at each character.
bool ScrollCaret(TEditWnd*& s) {
    const int line = LineOf(s, s->Caret);
    int top = s->Top;
    if (s->Multi()) {
        if (line < top) top = line;
        else if (line >= top + s->Visible()) top = line - s->Visible() + 1;
    }
    int xoff = s->XOffset;
    if (WrapWidth(s) == 0) {
        const int x = s->Text.XOfPos(line, s->Caret) + AlignOffset(s, line);
        const int w = s->FmtWidth();
        // The caret lands a third of the width inside the edge it crossed. Past the right edge
        // with x 500 and a width of 90, the offset becomes 500 - 90 + 30 = 440 and the caret shows
        // at 60.
        if (x < xoff) xoff = std::max(0, x - w / 3);
        else if (x >= xoff + w) xoff = x - w + w / 3;
    } else {
        xoff = 0;
    }
    return ScrollTo(s, top, xoff);
}

// ---- changes ----

void SetSel(TEditWnd* s, int anchor, int caret) {
    const std::u16string& t = s->Text.Text();
    anchor = EditClampPos(t, anchor);
    caret = EditClampPos(t, caret);
    if (anchor == s->Anchor && caret == s->Caret) return;
    const int oldA = s->SelMin(), oldB = s->SelMax();
    s->Anchor = anchor;
    s->Caret = caret;
    // Repaint the lines whose highlight changed.
    const int a = std::min(oldA, s->SelMin()), b = std::max(oldB, s->SelMax());
    // Swapping the two ends, or moving an empty selection's caret to where the range stays equal,
    // changes no highlight; then only the caret moves.
    if (oldA != s->SelMin() || oldB != s->SelMax()) {
        const int la = s->Text.LineFromChar(a), lb = s->Text.LineFromChar(b);
        InvalidateLines(s, la, lb - la + 1, false);
        // The system's primary selection follows what the user selects;
        // a password's never does.
        if (s->Focused && s->SelMin() != s->SelMax() && !(s->Style() & ES_PASSWORD))
            Desktop::SelectionChanged(UTF16ToUTF8(t.data() + s->SelMin(), static_cast<size_t>(s->SelMax() - s->SelMin())));
    }
    UpdateCaret(s);
}

// Replaces Start .. End with With; Kind says how the undo record joins the
// one before. The window may be gone afterwards (the parent's handler of
// EN_CHANGE may destroy it): answers the state, null then.
TEditWnd* Replace(TEditWnd* s, int start, int end, std::u16string with, TUndoKind kind, bool canUndo) {
    // The path for edits to part of the text: it updates the undo record, changes the text, moves
    // the caret behind the new text, brings the view up to date and notifies the parent. Ends in
    // the wrong order are swapped, and replacing nothing with nothing leaves everything as it was,
    // without a notification.
    const std::u16string& t = s->Text.Text();
    start = EditClampPos(t, start);
    end = EditClampPos(t, end);
    if (start > end) std::swap(start, end);
    if (start == end && with.empty()) return s;
    std::u16string removed = t.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
    TUndo& u = s->Undo;
    const int ins = static_cast<int>(with.size());
    // A change that is not to be undone also drops the older record, whose positions would no
    // longer fit the text.
    if (!canUndo) {
        std::fill(u.Removed.begin(), u.Removed.end(), u'\0');
        u = TUndo{};
    } else if (kind == ukTyping && u.Valid && u.Kind == ukTyping && start == end && start == u.Pos + u.Inserted) {
        // Typed text joins when it starts where the last run ended. "a" typed at 5 gives Pos 5,
        // Inserted 1; "b" at 6 = 5 + 1 makes Inserted 2, and one undo takes out both.
        u.Inserted += ins;
    } else if (kind == ukBackspace && u.Valid && u.Kind == ukBackspace && u.Inserted == 0 && end == u.Pos) {
        // Backspace moves to the left, so each removed piece goes in front. In "abc" the first one
        // stores "c" at Pos 2; the next ends at 2, joins it as "bc", and Pos becomes 1.
        u.Removed.insert(0, removed);
        u.Pos = start;
    } else if (kind == ukDelete && u.Valid && u.Kind == ukDelete && u.Inserted == 0 && start == u.Pos) {
        // Delete leaves the caret in place, so the start stays equal to Pos and each removed piece
        // goes behind the earlier ones.
        u.Removed += removed;
    } else {
        std::fill(u.Removed.begin(), u.Removed.end(), u'\0');
        u.Valid = true;
        u.Kind = kind;
        u.Pos = start;
        u.Inserted = ins;
        u.Removed = removed;
    }
    std::fill(removed.begin(), removed.end(), u'\0');
    const int oldLines = s->Text.LineCount();
    const TEditText::TChange ch = s->Text.Replace(start, end, with);
    std::fill(with.begin(), with.end(), u'\0');
    s->Anchor = s->Caret = start + ins;
    s->Modified = true;
    s->DesiredX = -1;
    // When the number of lines changed, the lines below have shifted and must be repainted too.
    InvalidateLines(s, ch.First, ch.NewCount, s->Text.LineCount() != oldLines || ch.OldCount != ch.NewCount);
    HWND h = s->Hwnd;
    if (!ScrollCaret(s)) return nullptr;
    // ScrollTo returns early when the view need not move, so the bars and the caret are updated
    // here for the new text in any case.
    UpdateScrollBars(s);
    UpdateCaret(s);
    // EN_UPDATE comes before EN_CHANGE, and Modified, the caret and the undo record are already
    // set when the parent hears of either. Each handler may destroy the window, hence the lookups.
    NotifyParent(h, EN_UPDATE);
    if (!(s = edits().Find(h))) return nullptr;
    NotifyParent(h, EN_CHANGE);
    return edits().Find(h);
}

// What typed or pasted text may add: the limit's room, one line in a
// single-line edit, the case style applied. Tells the parent when the
// limit cut it.
bool FitInput(TEditWnd*& s, std::u16string& with) {
    // Text with several lines is cut at its first break: "ab\r\ncd" becomes "ab".
    if (!s->Multi()) {
        const size_t br = with.find_first_of(u"\r\n");
        if (br != std::u16string::npos) with.resize(br);
    }
    ApplyCase(s, with);
    // The selection is about to be replaced, so its length counts as free. With a limit of 10, a
    // length of 10 and 3 selected, 3 units fit, and a paste of 5 keeps its first 3. The room is
    // negative when the text already exceeds the limit, which SetText does not check.
    const int room = s->Limit - (s->Text.Length() - (s->SelMax() - s->SelMin()));
    if (static_cast<int>(with.size()) > std::max(room, 0)) {
        size_t keep = static_cast<size_t>(std::max(room, 0));
        // Do not end on the first half of a surrogate pair.
        if (keep > 0 && IsHighSurrogate(with[keep - 1])) --keep;
        with.resize(keep);
        HWND h = s->Hwnd;
        NotifyParent(h, EN_MAXTEXT);
        if (!(s = edits().Find(h))) return false;
    }
    return true;
}

// Asked by the key, clipboard, clear and undo commands. WM_SETTEXT and EM_REPLACESEL do not ask
// it, so the program can still change a read-only edit.
bool ReadOnly(TEditWnd* s) {
    return (s->Style() & ES_READONLY) != 0 || GetProp(s->Hwnd, kEditRefuseEditsProp) != nullptr;
}

// Replaces the whole text and resets the selection, the view, the undo record and the modified
// flag. The state must not be used after the notification at the end.
void SetText(TEditWnd* s, const char* utf8) {
    std::u16string t = ToUTF16(utf8);
    ApplyCase(s, t);
    s->Wipe();
    s->Undo = TUndo{};
    s->Text.SetText(std::move(t));
    s->Anchor = s->Caret = 0;
    s->Top = 0;
    s->XOffset = 0;
    s->Modified = false;
    s->DesiredX = -1;
    InvalidateAll(s);
    UpdateScrollBars(s);
    UpdateCaret(s);
    HWND h = s->Hwnd;
    NotifyParent(h, EN_CHANGE);
}

bool DoUndo(TEditWnd* s) {
    if (!s->Undo.Valid || ReadOnly(s)) return false;
    // The record is moved out first, because Replace writes a new one into the same place while it
    // works from this one.
    TUndo u = std::move(s->Undo);
    s->Undo = TUndo{};
    const int restored = static_cast<int>(u.Removed.size());
    const int pos = u.Pos;
    // The undone change becomes the record, so a second undo redoes it.
    s = Replace(s, u.Pos, u.Pos + u.Inserted, u.Removed, ukOther, true);
    std::fill(u.Removed.begin(), u.Removed.end(), u'\0');
    // Selects what came back. After "ab" was typed at 5, the first undo takes out 5 .. 7 and
    // records "ab" as removed; the second puts it back and selects 5 .. 7.
    if (s) SetSel(s, pos, pos + restored);
    return true;
}

// ---- clipboard ----

void Copy(TEditWnd* s) {
    // Passwords are never copied, and with nothing selected the clipboard keeps its contents.
    if ((s->Style() & ES_PASSWORD) || s->SelMin() == s->SelMax()) return;
    const std::u16string& t = s->Text.Text();
    String text = UTF16ToUTF8(t.data() + s->SelMin(), static_cast<size_t>(s->SelMax() - s->SelMin()));
    if (!OpenClipboard(s->Hwnd)) return;
    EmptyClipboard();
    SetClipboardText(text);
    CloseClipboard();
}

void Paste(TEditWnd* s) {
    if (ReadOnly(s) || !IsClipboardFormatAvailable(CF_UNICODETEXT)) return;
    std::u16string with = UTF8ToUTF16(GetClipboardText());
    if (!FitInput(s, with)) return;
    Replace(s, s->SelMin(), s->SelMax(), std::move(with), ukOther, true);
}

// ---- keys ----

bool Pressed(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

int NextPos(TEditWnd* s, int pos) {
    const std::u16string& t = s->Text.Text();
    if (pos >= static_cast<int>(t.size())) return pos;
    // A line break moves as one.
    if (t[static_cast<size_t>(pos)] == u'\r' && pos + 1 < static_cast<int>(t.size()) && t[static_cast<size_t>(pos) + 1] == u'\n')
        return pos + 2;
    // A surrogate pair counts as one step: from a high surrogate at 4 the next position is 6.
    return EditClampPos(t, pos + 1 + (IsHighSurrogate(t[static_cast<size_t>(pos)]) ? 1 : 0));
}

int PrevPos(TEditWnd* s, int pos) {
    const std::u16string& t = s->Text.Text();
    if (pos <= 0) return 0;
    if (t[static_cast<size_t>(pos) - 1] == u'\n' && pos >= 2 && t[static_cast<size_t>(pos) - 2] == u'\r') return pos - 2;
    return EditClampPos(t, pos - 1);
}

// Skips white space first and then the word before it, so it stops at the start of a word. In "one
// two" it goes from 7 to 4, and from 4 to 0. Line breaks count as space, so it crosses lines.
int WordLeft(TEditWnd* s, int pos) {
    const std::u16string& t = s->Text.Text();
    int p = pos;
    while (p > 0 && IsSpace(t[static_cast<size_t>(p) - 1])) --p;
    while (p > 0 && !IsSpace(t[static_cast<size_t>(p) - 1])) --p;
    return p;
}

// Skips the rest of the word and then the space behind it, so it stops at the start of the next
// word: in "one two" it goes from 0 to 4.
int WordRight(TEditWnd* s, int pos) {
    const std::u16string& t = s->Text.Text();
    const int n = static_cast<int>(t.size());
    int p = pos;
    while (p < n && !IsSpace(t[static_cast<size_t>(p)])) ++p;
    while (p < n && IsSpace(t[static_cast<size_t>(p)])) ++p;
    return p;
}

// Finds the word around a position, or the run of white space when there is no word there. A run
// of space stops at line breaks.
void WordAt(TEditWnd* s, int pos, int& a, int& b) {
    const std::u16string& t = s->Text.Text();
    const int n = static_cast<int>(t.size());
    a = b = pos;
    // A position directly behind a word still means that word. In "one two" position 3 is the
    // space, so the search starts at 2 and gives 0 .. 3.
    if (pos < n && IsSpace(t[static_cast<size_t>(pos)]) && pos > 0 && !IsSpace(t[static_cast<size_t>(pos) - 1])) --a, --b;
    if (a < n && IsSpace(t[static_cast<size_t>(a)])) {
        while (a > 0 && IsSpace(t[static_cast<size_t>(a) - 1]) && t[static_cast<size_t>(a) - 1] != u'\n') --a;
        while (b < n && IsSpace(t[static_cast<size_t>(b)]) && t[static_cast<size_t>(b)] != u'\r' && t[static_cast<size_t>(b)] != u'\n') ++b;
        return;
    }
    while (a > 0 && !IsSpace(t[static_cast<size_t>(a) - 1])) --a;
    while (b < n && !IsSpace(t[static_cast<size_t>(b)])) ++b;
}

void MoveCaret(TEditWnd*& s, int pos, bool extend, bool keepX = false) {
    const int dx = s->DesiredX;
    SetSel(s, extend ? s->Anchor : pos, pos);
    // Only vertical moves keep the wanted x; another move drops it, so the next Up or Down starts
    // from the new place.
    s->DesiredX = keepX ? dx : -1;
    ScrollCaret(s);
}

int VerticalTarget(TEditWnd* s, int lines) {
    const int line = LineOf(s, s->Caret);
    if (s->DesiredX < 0) s->DesiredX = s->Text.XOfPos(line, s->Caret) + AlignOffset(s, line);
    const int target = std::clamp(line + lines, 0, s->Text.LineCount() - 1);
    return s->Text.PosOfX(target, s->DesiredX - AlignOffset(s, target));
}

LRESULT KeyDown(TEditWnd* s, WPARAM vk) {
    const bool shift = Pressed(VK_SHIFT), ctrl = Pressed(VK_CONTROL);
    const int caret = s->Caret;
    const bool multi = s->Multi();
    switch (vk) {
    case VK_LEFT:
        // A plain arrow with a selection only collapses it to the end on that side; the caret does
        // not go a character further.
        if (!shift && !ctrl && s->SelMin() != s->SelMax()) MoveCaret(s, s->SelMin(), false);
        else MoveCaret(s, ctrl ? WordLeft(s, caret) : PrevPos(s, caret), shift);
        break;
    case VK_RIGHT:
        if (!shift && !ctrl && s->SelMin() != s->SelMax()) MoveCaret(s, s->SelMax(), false);
        else MoveCaret(s, ctrl ? WordRight(s, caret) : NextPos(s, caret), shift);
        break;
    case VK_UP:
    case VK_DOWN:
        if (!multi) {
            // A single-line edit takes them as Left and Right.
            MoveCaret(s, vk == VK_UP ? PrevPos(s, caret) : NextPos(s, caret), shift);
            break;
        }
        MoveCaret(s, VerticalTarget(s, vk == VK_UP ? -1 : 1), shift, true);
        break;
    case VK_PRIOR:
    case VK_NEXT: {
        if (!multi) break;
        const int page = s->Visible();
        // Worked out before the view scrolls, from the line the caret is on now. The view moves by
        // a page first, and MoveCaret then corrects it if the caret is not in sight.
        const int target = VerticalTarget(s, vk == VK_PRIOR ? -page : page);
        HWND h = s->Hwnd;
        if (!ScrollTo(s, s->Top + (vk == VK_PRIOR ? -page : page), s->XOffset)) return 0;
        if ((s = edits().Find(h))) MoveCaret(s, target, shift, true);
        break;
    }
    case VK_HOME: {
        const int line = LineOf(s, caret);
        MoveCaret(s, ctrl || !multi ? 0 : s->Text.LineStart(line), shift);
        break;
    }
    case VK_END: {
        const int line = LineOf(s, caret);
        MoveCaret(s, ctrl || !multi ? s->Text.Length() : s->Text.LineEnd(line), shift);
        break;
    }
    case VK_DELETE:
        if (ReadOnly(s)) break;
        if (shift) {
            // Shift+Delete cuts.
            if (s->SelMin() != s->SelMax() && !(s->Style() & ES_PASSWORD)) {
                Copy(s);
                Replace(s, s->SelMin(), s->SelMax(), {}, ukOther, true);
            }
            break;
        }
        // Deleting a selection is a change of its own; single deletions may join. At the end of
        // the text NextPos returns the same position, and Replace then does nothing.
        if (s->SelMin() != s->SelMax()) Replace(s, s->SelMin(), s->SelMax(), {}, ukOther, true);
        else Replace(s, caret, NextPos(s, caret), {}, ukDelete, true);
        break;
    case VK_INSERT:
        if (ctrl) Copy(s);
        else if (shift) Paste(s);
        break;
    default: break;
    }
    return 0;
}

// Handles one UTF-16 unit at a time. The control codes of the Ctrl keys come before the read-only
// test, so selecting and copying still work in a read-only edit.
LRESULT Char(TEditWnd* s, WPARAM wParam) {
    const auto c = static_cast<char16_t>(wParam);
    switch (c) {
    case 1: SetSel(s, 0, s->Text.Length()); return 0;   // Ctrl+A
    case 3: Copy(s); return 0;                          // Ctrl+C
    case 22: Paste(s); return 0;                        // Ctrl+V
    case 24:                                            // Ctrl+X
        if (!ReadOnly(s) && !(s->Style() & ES_PASSWORD) && s->SelMin() != s->SelMax()) {
            Copy(s);
            Replace(s, s->SelMin(), s->SelMax(), {}, ukOther, true);
        }
        return 0;
    case 26: DoUndo(s); return 0;                       // Ctrl+Z
    default: break;
    }
    if (ReadOnly(s)) {
        // Beeps only for input that asks for a change: printable characters, Backspace and Enter.
        // Other control codes are dropped silently.
        if (c >= 32 || c == 8 || c == 13) MessageBeep(MB_OK);
        return 0;
    }
    if (c == 8) {
        if (s->SelMin() != s->SelMax()) Replace(s, s->SelMin(), s->SelMax(), {}, ukOther, true);
        else if (s->Caret > 0) Replace(s, PrevPos(s, s->Caret), s->Caret, {}, ukBackspace, true);
        return 0;
    }
    std::u16string with;
    // Either code gives a full "\r\n", the pair that NextPos and PrevPos step over as one.
    if (c == 13 || c == 10) {
        if (!s->Multi()) return 0;
        with = u"\r\n";
    } else if (c == 9) {
        if (!s->Multi()) return 0;
        with = u"\t";
    } else if (c < 32 || c == 127) {
        return 0;
    } else {
        // The digit test applies to typed characters only; pasted text does not pass through it.
        if ((s->Style() & ES_NUMBER) && (c < u'0' || c > u'9')) {
            MessageBeep(MB_OK);
            return 0;
        }
        with.assign(1, c);
    }
    // The second half of a pair joins the first that was just typed.
    if (IsLowSurrogate(c) && s->Caret > 0 && IsHighSurrogate(s->Text.Text()[static_cast<size_t>(s->Caret) - 1]) &&
        s->SelMin() == s->SelMax()) {
        // Skips FitInput on purpose, since the first half may have used the last of the room. With
        // a limit of 5 and a length of 4, the first half makes 5 and this one 6, so the pair stays
        // whole.
        Replace(s, s->Caret, s->Caret, std::move(with), ukTyping, true);
        return 0;
    }
    // When the limit leaves nothing of the input, return here, so that the selection is not
    // deleted without a replacement.
    if (!FitInput(s, with) || with.empty()) return 0;
    Replace(s, s->SelMin(), s->SelMax(), std::move(with), ukTyping, true);
    return 0;
}

// ---- messages ----

void SetFont(TEditWnd* s, HFONT f, bool redraw) {
    // The widths and the line height must be set before the rectangle and the layout, which are
    // computed from them.
    s->Font = f;
    s->Widths.Reset(views::ViewFont(f));
    s->LineHeight = std::max(views::FontLineHeight(f), 1);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, views::ViewFont(f));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The old font goes back in before the DC is deleted, so the font in use is not left selected
    // in it.
    SelectObject(dc, old);
    DeleteDC(dc);
    s->AveChar = std::max<int>(tm.tmAveCharWidth, 1);
    // Tab stops every 32 dialog units: eight average characters.
    s->Widths.TabStop = s->AveChar * 8;
    if (!s->FmtGiven) DefaultRect(s);
    Relayout(s);
    UpdateScrollBars(s);
    UpdateCaret(s);
    if (redraw) InvalidateAll(s);
}

LRESULT LineIndex(TEditWnd* s, WPARAM wParam) {
    // -1 asks for the line the caret is on. A line outside the text gives -1 as the answer.
    const int line = static_cast<int>(wParam) == -1 ? LineOf(s, s->Caret) : static_cast<int>(wParam);
    if (line < 0 || line >= s->Text.LineCount()) return -1;
    return s->Text.LineStart(line);
}

LRESULT EditProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        // The state exists from WM_NCCREATE to WM_NCDESTROY. A message that arrives outside that
        // span finds none and goes to DefWindowProc.
        TEditWnd* s = edits().Create(h);
        s->Widths.Reset(views::ViewFont(nullptr));
        s->LineHeight = std::max(views::FontLineHeight(nullptr), 1);
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        const LRESULT r = DefWindowProc(h, msg, wParam, lParam);
        if ((s->Style() & ES_PASSWORD) && !s->Multi()) s->PasswordChar = u'*';
        DefaultRect(s);
        Relayout(s);
        // The initial text goes in after Relayout, so it is laid out in the right mode from the
        // start. The parent gets no notification of it.
        if (cs && cs->lpszName) {
            std::u16string t = ToUTF16(cs->lpszName);
            ApplyCase(s, t);
            s->Text.SetText(std::move(t));
        }
        return r;
    }
    TEditWnd* s = edits().Find(h);
    if (!s) return DefWindowProc(h, msg, wParam, lParam);
    switch (msg) {
    case WM_CREATE:
        UpdateScrollBars(s);
        return 0;
    case WM_NCDESTROY:
        s->Wipe();
        // The state is gone after this line, so only the handle is used for the default handling.
        edits().Destroy(h);
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_SETTEXT:
        SetText(s, reinterpret_cast<const char*>(lParam));
        return TRUE;
    case WM_GETTEXT: {
        const std::u16string& t = s->Text.Text();
        String u = UTF16ToUTF8(t.data(), t.size());
        views::CopyText(u, reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
        // Lengths are in UTF-8 bytes, and wParam includes the terminator: a text of 10 bytes with
        // a buffer of 5 answers 4.
        const LRESULT n = std::min<LRESULT>(static_cast<LRESULT>(u.size()), std::max<LRESULT>(static_cast<LRESULT>(wParam) - 1, 0));
        std::fill(u.begin(), u.end(), '\0');
        return n;
    }
    case WM_GETTEXTLENGTH: {
        const std::u16string& t = s->Text.Text();
        // Counts the bytes WM_GETTEXT would deliver and not the UTF-16 units; "é" counts as 2.
        String u = UTF16ToUTF8(t.data(), t.size());
        const auto n = static_cast<LRESULT>(u.size());
        std::fill(u.begin(), u.end(), '\0');
        return n;
    }
    case WM_SETFONT:
        SetFont(s, reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->Font);
    case WM_SIZE: {
        const int oldWrap = WrapWidth(s);
        s->FmtGiven = false;
        DefaultRect(s);
        // Laying the text out again is needed only when the wrap width changed; a change of height
        // alone keeps the lines.
        if (WrapWidth(s) != oldWrap) Relayout(s);
        // A taller window shows more lines, so the last allowed Top may now be smaller.
        s->Top = std::clamp(s->Top, 0, MaxTop(s));
        UpdateScrollBars(s);
        UpdateCaret(s);
        InvalidateAll(s);
        return 0;
    }
    case WM_STYLECHANGED:
        Relayout(s);
        UpdateScrollBars(s);
        InvalidateAll(s);
        return 0;
    case WM_ERASEBKGND:
        EraseBackground(s, reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_PAINT: {
        // A DC in wParam means the caller wants the edit drawn there, so no update region is
        // opened or validated.
        if (wParam) {
            PaintText(s, reinterpret_cast<HDC>(wParam));
            return 0;
        }
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        // BeginPaint can send WM_ERASEBKGND, which asks the parent for colours, so the state is
        // looked up again.
        if (dc && (s = edits().Find(h))) PaintText(s, dc);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_SETREDRAW:
        s->Redraw = wParam != 0;
        DefWindowProc(h, msg, wParam, lParam);
        // Invalidation was skipped while redrawing was off, so everything is repainted once it is
        // on again.
        if ((s = edits().Find(h)) && s->Redraw) {
            UpdateScrollBars(s);
            InvalidateAll(s);
        }
        return 0;
    case WM_ENABLE:
        InvalidateAll(s);
        return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        // In a dialog this lets Enter and Tab reach a multi-line edit, where Char turns them into
        // text.
        if (s->Multi()) code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETFOCUS: {
        s->Focused = true;
        CreateCaret(h, nullptr, 1, s->LineHeight);
        UpdateCaret(s);
        ShowCaret(h);
        if (s->SelMin() != s->SelMax()) InvalidateAll(s);
        NotifyParent(h, EN_SETFOCUS);
        return 0;
    }
    case WM_KILLFOCUS:
        s->Focused = false;
        s->Selecting = false;
        HideCaret(h);
        DestroyCaret();
        if (s->SelMin() != s->SelMax() && !(s->Style() & ES_NOHIDESEL)) InvalidateAll(s);
        NotifyParent(h, EN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN: return KeyDown(s, wParam);
    case WM_CHAR: return Char(s, wParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // Taking the focus notifies the parent, so the state is looked up before the click is
        // handled.
        if (GetFocus() != h) SetFocus(h);
        if (!(s = edits().Find(h))) return 0;
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const int pos = PointToPos(s, p);
        if (msg == WM_LBUTTONDBLCLK) {
            WordAt(s, pos, s->WordStart, s->WordEnd);
            s->WordSelect = true;
            SetSel(s, s->WordStart, s->WordEnd);
        } else {
            s->WordSelect = false;
            SetSel(s, (wParam & MK_SHIFT) ? s->Anchor : pos, pos);
        }
        s->Selecting = true;
        s->DesiredX = -1;
        SetCapture(h);
        if ((s = edits().Find(h))) ScrollCaret(s);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->Selecting && (wParam & MK_LBUTTON)) {
            const int pos = PointToPos(s, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            if (s->WordSelect) {
                int a, b;
                WordAt(s, pos, a, b);
                // The anchor goes to the far side of the double-clicked word, which thus stays
                // selected. In "one two three" with "two" at 4 .. 7, a drag to 1 selects from 7
                // back to 0, and a drag to 9 selects 4 .. 13.
                if (pos < s->WordStart) SetSel(s, s->WordEnd, a);
                else SetSel(s, s->WordStart, std::max(b, s->WordEnd));
            } else {
                SetSel(s, s->Anchor, pos);
            }
            ScrollCaret(s);
        }
        return 0;
    case WM_LBUTTONUP:
        if (s->Selecting) {
            // Cleared before the capture is released, because the release sends WM_CAPTURECHANGED
            // to this window.
            s->Selecting = false;
            if (GetCapture() == h) ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        s->Selecting = false;
        return 0;
    case WM_MOUSEWHEEL: {
        if (!s->Multi()) return 0;
        // The wheel distance is signed, hence the cast to SHORT. One notch away from the user is
        // +1 and takes three lines off Top.
        const int notches = static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA;
        ScrollTo(s, s->Top - notches * 3, s->XOffset);
        return 0;
    }
    case WM_VSCROLL: {
        if (!s->Multi()) return 0;
        if (LOWORD(wParam) == SB_ENDSCROLL) return 0;
        ScrollTo(s, ScrollRequest(wParam, s->Top, 1, s->Visible(), MaxTop(s)), s->XOffset);
        return 0;
    }
    case WM_HSCROLL: {
        if (LOWORD(wParam) == SB_ENDSCROLL) return 0;
        ScrollTo(s, s->Top, ScrollRequest(wParam, s->XOffset, s->AveChar, s->FmtWidth(), MaxXOffset(s)));
        return 0;
    }
    case WM_COPY: Copy(s); return 0;
    case WM_CUT:
        if (!ReadOnly(s) && !(s->Style() & ES_PASSWORD) && s->SelMin() != s->SelMax()) {
            Copy(s);
            Replace(s, s->SelMin(), s->SelMax(), {}, ukOther, true);
        }
        return 0;
    case WM_PASTE: Paste(s); return 0;
    case WM_CLEAR:
        if (!ReadOnly(s) && s->SelMin() != s->SelMax()) Replace(s, s->SelMin(), s->SelMax(), {}, ukOther, true);
        return 0;
    case WM_UNDO:
    case EM_UNDO: return DoUndo(s) ? TRUE : FALSE;
    case EM_CANUNDO: return s->Undo.Valid ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        std::fill(s->Undo.Removed.begin(), s->Undo.Removed.end(), u'\0');
        s->Undo = TUndo{};
        return 0;
    case EM_GETSEL: {
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(s->SelMin());
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(s->SelMax());
        // The packed result has 16 bits for each end, so larger positions are capped at 0xFFFF.
        // The two pointers receive the full values.
        return MAKELRESULT(static_cast<WORD>(std::min(s->SelMin(), 0xFFFF)), static_cast<WORD>(std::min(s->SelMax(), 0xFFFF)));
    }
    case EM_SETSEL: {
        const auto a = static_cast<int>(static_cast<intptr_t>(wParam));
        const auto b = static_cast<int>(lParam);
        const int n = s->Text.Length();
        // A start of -1 removes the selection and leaves the caret in place. A negative end means
        // the end of the text, so 0 and -1 select everything. The view does not scroll;
        // EM_SCROLLCARET does that.
        if (a == -1) SetSel(s, s->Caret, s->Caret);
        else SetSel(s, a, b < 0 ? n : b);
        s->DesiredX = -1;
        return 0;
    }
    case EM_REPLACESEL: {
        std::u16string with = ToUTF16(reinterpret_cast<const char*>(lParam));
        if (!FitInput(s, with)) return 0;
        // wParam decides whether the change can be undone; when it is zero, Replace drops the undo
        // record.
        Replace(s, s->SelMin(), s->SelMax(), std::move(with), ukOther, wParam != 0);
        return 0;
    }
    case EM_GETMODIFY: return s->Modified ? TRUE : FALSE;
    case EM_SETMODIFY: s->Modified = wParam != 0; return 0;
    case EM_GETLINECOUNT: return s->Text.LineCount();
    case EM_LINEINDEX: return LineIndex(s, wParam);
    case EM_LINELENGTH: {
        const int pos = static_cast<int>(static_cast<intptr_t>(wParam));
        if (pos < 0) {
            // The characters of the selection's lines that are not selected.
            const int la = LineOf(s, s->SelMin()), lb = LineOf(s, s->SelMax());
            // With lines starting at 0 and 10, the second ending at 20, and a selection 3 .. 12,
            // the answer is 3 + 8 = 11. These are UTF-16 units, whereas EM_GETLINE counts UTF-8
            // bytes.
            return (s->SelMin() - s->Text.LineStart(la)) + (s->Text.LineEnd(lb) - s->SelMax());
        }
        if (pos > s->Text.Length()) return 0;
        const int line = s->Text.LineFromChar(pos);
        return s->Text.LineEnd(line) - s->Text.LineStart(line);
    }
    case EM_GETLINE: {
        // The buffer's first word holds its size in bytes; the line is
        // copied as UTF-8 without a terminator.
        const int line = s->Multi() ? static_cast<int>(wParam) : 0;
        auto* buf = reinterpret_cast<char*>(lParam);
        if (!buf || line < 0 || line >= s->Text.LineCount()) return 0;
        WORD size = 0;
        // The size is read before the line overwrites it, and by memcpy because a character buffer
        // need not be aligned for a WORD.
        std::memcpy(&size, buf, sizeof size);
        const int a = s->Text.LineStart(line), b = s->Text.LineEnd(line);
        String u = UTF16ToUTF8(s->Text.Text().data() + a, static_cast<size_t>(b - a));
        const size_t n = std::min<size_t>(u.size(), size);
        std::memcpy(buf, u.data(), n);
        return static_cast<LRESULT>(n);
    }
    case EM_LIMITTEXT: {
        const auto v = static_cast<long long>(static_cast<UINT_PTR>(wParam));
        s->Limit = (v <= 0 || v > kMaxLimit) ? kMaxLimit : static_cast<int>(v);
        return 0;
    }
    case EM_GETLIMITTEXT: return s->Limit;
    case EM_LINEFROMCHAR: {
        const auto pos = static_cast<int>(static_cast<intptr_t>(wParam));
        return LineOf(s, pos < 0 ? s->SelMin() : EditClampPos(s->Text.Text(), pos));
    }
    case EM_GETFIRSTVISIBLELINE: {
        if (s->Multi()) return s->Top;
        // A single-line edit answers with the character at the left edge of the view.
        return s->Text.PosOfX(0, s->XOffset);
    }
    case EM_SETREADONLY: {
        const DWORD st = s->Style();
        SetWindowLong(h, GWL_STYLE, static_cast<LONG>(wParam ? (st | ES_READONLY) : (st & ~ES_READONLY)));
        // SetWindowLong sends the style messages before it returns, and WM_STYLECHANGED is handled
        // above, so the state is looked up again.
        if ((s = edits().Find(h))) InvalidateAll(s);
        return TRUE;
    }
    case EM_SETPASSWORDCHAR: {
        if (s->Multi()) return 0;
        // Set before the style, because the WM_STYLECHANGED sent by SetWindowLong already lays the
        // text out with this mask. The style follows the character, so Copy and Secure agree with
        // what is shown.
        s->PasswordChar = static_cast<char16_t>(wParam);
        const DWORD st = s->Style();
        SetWindowLong(h, GWL_STYLE, static_cast<LONG>(wParam ? (st | ES_PASSWORD) : (st & ~ES_PASSWORD)));
        if (!(s = edits().Find(h))) return 0;
        Relayout(s);
        UpdateCaret(s);
        InvalidateAll(s);
        return 0;
    }
    case EM_GETPASSWORDCHAR: return s->PasswordChar;
    case EM_SETMARGINS: {
        if (wParam & EC_LEFTMARGIN) s->LeftMargin = LOWORD(lParam) == EC_USEFONTINFO ? s->AveChar / 2 : LOWORD(lParam);
        if (wParam & EC_RIGHTMARGIN) s->RightMargin = HIWORD(lParam) == EC_USEFONTINFO ? s->AveChar / 2 : HIWORD(lParam);
        // Fmt still has the old margins here; they take effect in DefaultRect. The old wrap width
        // must therefore be read before that call.
        const int oldWrap = WrapWidth(s);
        DefaultRect(s);
        s->FmtGiven = false;
        if (WrapWidth(s) != oldWrap) Relayout(s);
        UpdateScrollBars(s);
        UpdateCaret(s);
        InvalidateAll(s);
        return 0;
    }
    case EM_GETMARGINS: return MAKELRESULT(static_cast<WORD>(s->LeftMargin), static_cast<WORD>(s->RightMargin));
    case EM_GETRECT: {
        if (auto* r = reinterpret_cast<RECT*>(lParam)) *r = s->Fmt;
        return 0;
    }
    case EM_SETRECT:
    case EM_SETRECTNP: {
        // The formatting rectangle counts only in multi-line edits.
        if (!s->Multi()) return 0;
        const auto* r = reinterpret_cast<const RECT*>(lParam);
        const int oldWrap = WrapWidth(s);
        if (r) {
            s->Fmt = *r;
            if (wParam) {
                // Relative to the current rectangle.
                s->Fmt = {s->Fmt.Left + r->Left, s->Fmt.Top + r->Top, s->Fmt.Right + r->Right, s->Fmt.Bottom + r->Bottom};
            }
            s->FmtGiven = true;
        } else {
            s->FmtGiven = false;
            DefaultRect(s);
        }
        // An inverted rectangle becomes an empty one. FmtWidth and Visible then still answer at
        // least 1.
        if (s->Fmt.Right < s->Fmt.Left) s->Fmt.Right = s->Fmt.Left;
        if (s->Fmt.Bottom < s->Fmt.Top) s->Fmt.Bottom = s->Fmt.Top;
        if (WrapWidth(s) != oldWrap) Relayout(s);
        s->Top = std::clamp(s->Top, 0, MaxTop(s));
        UpdateScrollBars(s);
        UpdateCaret(s);
        // EM_SETRECTNP differs only in that it does not ask for this repaint.
        if (msg == EM_SETRECT) InvalidateAll(s);
        return 0;
    }
    case EM_SCROLLCARET:
        ScrollCaret(s);
        return TRUE;
    case EM_LINESCROLL: {
        if (!s->Multi()) return FALSE;
        // The horizontal distance is given in characters and turned into pixels by the average
        // width.
        const int dx = static_cast<int>(static_cast<intptr_t>(wParam)) * s->AveChar;
        ScrollTo(s, s->Top + static_cast<int>(lParam), s->XOffset + dx);
        return TRUE;
    }
    case EM_SCROLL: {
        if (!s->Multi()) return FALSE;
        const int before = s->Top;
        int top = s->Top;
        switch (LOWORD(wParam)) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= s->Visible(); break;
        case SB_PAGEDOWN: top += s->Visible(); break;
        default: return FALSE;
        }
        if (!ScrollTo(s, std::clamp(top, 0, MaxTop(s)), s->XOffset)) return TRUE;
        // The low word is the number of lines moved, which the clamp may have made smaller than
        // asked: a page of 10 with only 4 lines left answers 4. Moving up gives a negative number
        // cut to 16 bits.
        return MAKELRESULT(static_cast<WORD>(s->Top - before), 1);
    }
    case EM_POSFROMCHAR: {
        const int pos = static_cast<int>(static_cast<intptr_t>(wParam));
        // The position behind the last character is allowed, since the caret can stand there.
        if (pos < 0 || pos > s->Text.Length()) return -1;
        const POINT p = PosToPoint(s, EditClampPos(s->Text.Text(), pos));
        return MAKELRESULT(static_cast<WORD>(p.X), static_cast<WORD>(p.Y));
    }
    case EM_CHARFROMPOS: {
        int line = 0;
        const int pos = PointToPos(s, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &line);
        return MAKELRESULT(static_cast<WORD>(pos), static_cast<WORD>(line));
    }
    case EM_SETTABSTOPS: {
        if (!s->Multi()) return FALSE;
        const auto* stops = reinterpret_cast<const int*>(lParam);
        // Dialog units: a quarter of the average character width each.
        const int du = wParam == 0 ? 32 : (stops ? stops[0] : 32);
        // Only the first stop is used, as the interval for all tabs. 32 units with an average
        // width of 7 give 32 * 7 / 4 = 56 pixels, the same eight characters SetFont sets. The
        // lower bound keeps the interval above zero.
        s->Widths.TabStop = std::max(1, du * s->AveChar / 4);
        Relayout(s);
        InvalidateAll(s);
        return TRUE;
    }
    case EM_FMTLINES: return wParam ? TRUE : FALSE;
    default: return DefWindowProc(h, msg, wParam, lParam);
    }
}

} // namespace

void RegisterEditClass() {
    WNDCLASS existing;
    // A second call finds the class registered and leaves it as it is.
    if (GetClassInfo(nullptr, WC_EDIT, &existing)) return;
    WNDCLASS wc;
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and selecting by words depends
    // on it.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = EditProc;
    wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    wc.lpszClassName = WC_EDIT;
    RegisterClass(&wc);
}

} // namespace kx
