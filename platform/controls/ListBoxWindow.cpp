// The list box's window class, and the list of a combo box ("ComboLBox"),
// which is the same window reporting to its combo box instead of its parent.
//
// One column: the vertical scroll position is the top index (range 0 ..
// count - 1, page: the rows that fit). Several columns (LBS_MULTICOLUMN):
// items run down a column of the rows that fit, then on in the next column
// of the column width; the horizontal position is the first column shown
// (range 0 .. columns - 1, page: the columns that fit).
//
// Selection: a single-selection list has one current item; a multiple- or
// extended-selection list keeps a selected flag per item, a caret item (the
// focus rectangle) and an anchor item (where a Shift range starts).
#include "platform/controls/ListBoxInternal.h"

#include <algorithm>
#include <cstring>

#include "platform/controls/ComCtrlsViewsInternal.h"
#include "platform/gdi/Text.h"

namespace kx {

using namespace views;

namespace lists {

int LineHeight(HFONT Font) { return FontLineHeight(Font); }

// Compares byte by byte in lower case, and where one text is the start of the other the shorter
// sorts first: "Ab" against "abc" gives -1, "AB" against "ab" gives 0. The cast to unsigned char
// is needed because tolower is undefined for negative char values.
int CompareItemText(const String& A, const String& B) {
    const size_t n = std::min(A.size(), B.size());
    for (size_t i = 0; i < n; ++i) {
        const int a = std::tolower(static_cast<unsigned char>(A[i]));
        const int b = std::tolower(static_cast<unsigned char>(B[i]));
        if (a != b) return a < b ? -1 : 1;
    }
    return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

// The length check comes first so that the loop never reads past the end of Text. An empty prefix
// matches any text.
bool StartsWithText(const String& Text, const String& Prefix) {
    if (Prefix.size() > Text.size()) return false;
    for (size_t i = 0; i < Prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(Text[i])) != std::tolower(static_cast<unsigned char>(Prefix[i])))
            return false;
    return true;
}

} // namespace lists

namespace {

using namespace lists;

// One row. Which of Text and Data the inserted value lands in depends on HasStrings; the selected
// flag travels with the item, so inserting or deleting rows needs no fix-up of it.
struct TLbItem {
    String Text;
    ULONG_PTR Data = 0;
    // Stays 0 until the parent has been asked for it; H() counts that as 1.
    int Height = 0; // variable owner draw
    // Used by multiple- and extended-selection lists only; a single-selection list goes by Cur.
    bool Sel = false;
};

// The state of one list window, found through table() by its handle. The members up to IndexAt
// answer questions of geometry and mode; UpdateScroll and EnsureVisible are what bring Top back
// into range after a change.
struct TListWnd {
    HWND Hwnd = nullptr;
    std::vector<TLbItem> Items;
    // The first item shown. With several columns it is a multiple of Rows() once UpdateScroll has
    // run.
    int Top = 0;
    int Cur = -1;    // single selection
    int Caret = -1;  // focus rectangle
    int Anchor = -1; // start of a Shift range
    // The height of every row unless Variable() holds.
    int ItemH = 13;
    // Set by LB_SETITEMHEIGHT, so that a later font change keeps the height the program chose.
    bool HeightSet = false;
    HFONT Font = nullptr;
    int FontH = 13;
    int AveCharW = 6;
    std::vector<int> Tabs; // pixels
    // 0 stands for the full client width; see ColW().
    int ColumnWidth = 0;
    int HExtent = 0;
    // Pixels scrolled to the right, subtracted from both sides of an item's rectangle.
    int XOffset = 0;
    bool HasHBar = false;
    bool Focused = false;
    bool Redraw = true;
    bool Pending = false; // scroll state to set once redraw is back
    // True from a press until the release or the loss of the capture; TrackMove ignores pointer
    // moves without it.
    bool Tracking = false;
    // Null for a plain list box. When set, it redirects notifications, owner draw and mouse
    // handling.
    HWND Combo = nullptr;
    // The list box bits of the style, read at creation and on a change:
    // every message asks for them.
    DWORD Bits = 0;

    DWORD Style() const { return Bits; }
    // The low 16 bits of a window style belong to the control's class. The WS_ bits lie above
    // them, so they can't be tested through Style().
    void ReadStyle() { Bits = static_cast<DWORD>(GetWindowLongPtr(Hwnd, GWL_STYLE)) & 0xFFFF; }
    bool Single() const { return !(Style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)); }
    bool Extended() const { return (Style() & LBS_EXTENDEDSEL) != 0; }
    // Several columns need equal rows, so LBS_MULTICOLUMN overrides variable heights.
    bool Variable() const { return (Style() & LBS_OWNERDRAWVARIABLE) != 0 && !MultiColumn(); }
    bool OwnerDraw() const { return (Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    // A list that isn't owner drawn always keeps text; an owner-drawn one only when asked to by
    // LBS_HASSTRINGS.
    bool HasStrings() const { return !OwnerDraw() || (Style() & LBS_HASSTRINGS); }
    bool MultiColumn() const { return (Style() & LBS_MULTICOLUMN) != 0; }
    int Count() const { return static_cast<int>(Items.size()); }
    bool Valid(int i) const { return i >= 0 && i < Count(); }
    RECT Client() const {
        RECT r{};
        GetClientRect(Hwnd, &r);
        return r;
    }
    // At least 1, so that loops which add up heights always advance. An index outside the list
    // gets the common height.
    int H(int i) const { return Variable() && Valid(i) ? std::max(1, Items[size_t(i)].Height) : std::max(1, ItemH); }
    // A partly visible row doesn't count: a client height of 40 with rows of 13 gives 3. The
    // minimum of 1 lets callers divide by the result.
    int Rows() const { return std::max(1, Client().Bottom / std::max(1, ItemH)); }
    int ColW() const { return ColumnWidth > 0 ? ColumnWidth : std::max(1, Client().Right); }
    bool IsSel(int i) const { return Single() ? i == Cur && i >= 0 : Valid(i) && Items[size_t(i)].Sel; }
    // Whole rows (or, for columns, items) visible from the top.
    int Page() const {
        // With 3 rows and 2 whole columns the page is 6 items. Outside the column mode the result
        // can be 0 when not even one row fits, so callers that need a step raise it to 1
        // themselves.
        const RECT c = Client();
        if (MultiColumn()) return Rows() * std::max(1, c.Right / ColW());
        if (!Variable()) return std::max(0, c.Bottom / std::max(1, ItemH));
        int y = 0, n = 0;
        for (int i = Top; i < Count() && y + H(i) <= c.Bottom; ++i, ++n) y += H(i);
        return n;
    }
    // The largest top index that still fills the window.
    int MaxTop() const {
        if (MultiColumn()) {
            const int rows = Rows();
            // Rounds up, so that a partly filled last column counts: 10 items in rows of 4 make 3
            // columns. With 2 columns visible the largest top index is (3 - 2) * 4 = 4.
            const int cols = (Count() + rows - 1) / rows;
            const int vis = std::max(1, Client().Right / ColW());
            return std::max(0, cols - vis) * rows;
        }
        if (!Variable()) return std::max(0, Count() - std::max(1, Page()));
        // Walks back from the last item while the next one still fits. Heights 20, 20, 20, 30 in a
        // window of 50 take items 3 and 2, stop at 1 and give 2.
        int y = 0, i = Count() - 1;
        const int bottom = Client().Bottom;
        while (i >= 0 && y + H(i) <= bottom) y += H(i--);
        // When the last item alone is taller than the window the walk takes nothing and i + 1
        // equals the count, so the result is held to the last item.
        return std::min(Count() - 1, std::max(0, i + 1));
    }
    RECT ItemRect(int i) const {
        const RECT c = Client();
        if (MultiColumn()) {
            const int rows = Rows();
            // Counted from the first column shown, so it is negative for columns scrolled off to
            // the left.
            const int col = i / rows - Top / rows;
            const int row = i % rows;
            return {col * ColW(), row * ItemH, (col + 1) * ColW(), (row + 1) * ItemH};
        }
        int y = 0;
        // Items above the top get negative positions, with equal rows here and with summed heights
        // in the loop below.
        if (!Variable()) y = (i - Top) * std::max(1, ItemH);
        else if (i >= Top)
            for (int k = Top; k < i; ++k) y += H(k);
        else
            for (int k = i; k < Top; ++k) y -= H(k);
        // As wide as the larger of the window and the horizontal extent. A client width of 100, an
        // extent of 300 and an offset of 50 give -50 to 250.
        return {-XOffset, y, std::max(c.Right, HExtent) - XOffset, y + H(i)};
    }
    // The item index under a client point, unclamped (may be out of range).
    int IndexAt(POINT p) const {
        if (MultiColumn()) {
            const int rows = Rows();
            // The row is clamped inside its column, so a point below the last row hits that row
            // instead of an item of the next column.
            const int row = std::clamp(p.Y / std::max(1, ItemH), 0, rows - 1);
            // Division truncates toward zero, so a small negative X would land in column 0 without
            // the test.
            const int col = p.X < 0 ? -1 : p.X / ColW();
            return Top + col * rows + row;
        }
        // Rounds away from zero above the window for the same reason. With rows of 13, Y from -1
        // to -13 gives Top - 1 and -14 gives Top - 2.
        if (!Variable()) return Top + (p.Y < 0 ? -1 - (-p.Y - 1) / std::max(1, ItemH) : p.Y / std::max(1, ItemH));
        // With variable heights any point above the window means just the one item before the top.
        if (p.Y < 0) return Top - 1;
        int y = 0;
        for (int i = Top; i < Count(); ++i) {
            y += H(i);
            if (p.Y < y) return i;
        }
        // Below the last item; Valid() rejects it and the tracking code clamps it.
        return Count();
    }
    void Invalidate() const {
        // Requests made while redraw is off are dropped. WM_SETREDRAW makes up for them by
        // invalidating the whole list when it is switched back on.
        if (Redraw) InvalidateRect(Hwnd, nullptr, TRUE);
    }
    void InvalidateItem(int i) const {
        // An index of -1 is ignored, so callers can pass an old current item or caret without
        // testing it.
        if (!Redraw || !Valid(i)) return;
        const RECT r = ItemRect(i);
        InvalidateRect(Hwnd, &r, TRUE);
    }
    // To be called after anything that changes the count, the heights, the client size or Top. It
    // first puts Top in range and then sets the scroll bars from it.
    void UpdateScroll() {
        if (!Redraw) {
            // While redraw is off Top may stay out of range; WM_SETREDRAW runs the postponed
            // update.
            Pending = true;
            return;
        }
        Pending = false;
        Top = std::clamp(Top, 0, MaxTop());
        if (MultiColumn()) {
            const int rows = Rows();
            // Back to the start of a column. A resize changes the number of rows, so a Top of 6
            // with 4 rows becomes 4.
            Top -= Top % rows;
            const int cols = (Count() + rows - 1) / rows;
            const int vis = std::max(1, Client().Right / ColW());
            // The bar counts columns, hence the division; Scroll multiplies the position back by
            // the rows.
            SetBar(Hwnd, SB_HORZ, 0, std::max(0, cols - 1), vis, Top / rows);
            return;
        }
        SetBar(Hwnd, SB_VERT, 0, std::max(0, Count() - 1), Page(), Top);
        if (HasHBar) {
            const int w = Client().Right;
            // The offset can't go past the point where the right end of the extent meets the
            // window's edge, and is 0 when everything fits.
            XOffset = std::clamp(XOffset, 0, std::max(0, HExtent - w));
            SetBar(Hwnd, SB_HORZ, 0, std::max(0, HExtent - 1), w, XOffset);
        }
    }
    // Moves Top by the least that shows the item in full. It invalidates the whole list for a
    // valid index even when Top stays, so call it before relying on item rectangles, which depend
    // on Top.
    void EnsureVisible(int i) {
        if (!Valid(i)) return;
        if (MultiColumn()) {
            const int rows = Rows();
            const int vis = std::max(1, Client().Right / ColW());
            const int col = i / rows, first = Top / rows;
            // A column off to the left becomes the first one shown. One off to the right becomes
            // the last: column 4 with 3 visible makes column 2 the first.
            if (col < first) Top = col * rows;
            else if (col >= first + vis) Top = (col - vis + 1) * rows;
        } else if (i < Top) {
            Top = i;
        } else if (!Variable()) {
            const int page = std::max(1, Client().Bottom / std::max(1, ItemH));
            // The item becomes the last whole row: item 7 with a page of 5 gives a Top of 3.
            if (i >= Top + page) Top = i - page + 1;
        } else if (ItemRect(i).Bottom > Client().Bottom) {
            // Back from the item, as many as fit above it.
            const int bottom = Client().Bottom;
            // Starts with the item's own height, so an item taller than the window becomes the top
            // one.
            int y = H(i), t = i;
            while (t > 0 && y + H(t - 1) <= bottom) y += H(--t);
            Top = t;
        }
        UpdateScroll();
        Invalidate();
    }
};

// One table for both window classes, built on first use. Pointers from it must be looked up again
// after any message sent to another window, since its handler may destroy the list.
TStateTable<TListWnd>& table() {
    static TStateTable<TListWnd> table;
    return table;
}

// The window that hears of owner draw, measuring and colours: the list box's
// parent, or a combo box's parent on behalf of the combo box.
HWND DrawTarget(const TListWnd* s) { return GetParent(s->Combo ? s->Combo : s->Hwnd); }
// The window that owner draw and colour messages name as the control, so that a combo box's parent
// never sees the inner list.
HWND DrawSource(const TListWnd* s) { return s->Combo ? s->Combo : s->Hwnd; }

// The program is called before this returns and may change or destroy the list. Callers must find
// the state again before touching it.
void Notify(TListWnd* s, WORD code) {
    if (s->Combo) {
        // A combo box hears of these two events only, by a direct call. The LBS_NOTIFY bit plays
        // no part there.
        if (code == LBN_SELCHANGE) ComboListEvent(s->Combo, cleSelChange);
        else if (code == LBN_DBLCLK) ComboListEvent(s->Combo, cleDblClk);
        return;
    }
    if (!(s->Style() & LBS_NOTIFY)) return;
    HWND h = s->Hwnd;
    if (HWND parent = GetParent(h))
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(h)), code), reinterpret_cast<LPARAM>(h));
}

// Asks the parent for the height of one row. For a fixed height list it runs once, at creation;
// for a variable one on each insertion.
int Measure(TListWnd* s, int index) {
    MEASUREITEMSTRUCT mi;
    HWND src = DrawSource(s);
    mi.CtlType = s->Combo ? ODT_COMBOBOX : ODT_LISTBOX;
    mi.CtlID = static_cast<UINT>(GetDlgCtrlID(src));
    mi.itemID = static_cast<UINT>(index);
    // Filled in beforehand with the font's height, which stands if the parent leaves the message
    // unanswered.
    mi.itemHeight = static_cast<UINT>(s->FontH);
    mi.itemData = s->Valid(index) ? s->Items[size_t(index)].Data : 0;
    if (HWND parent = DrawTarget(s)) SendMessage(parent, WM_MEASUREITEM, mi.CtlID, reinterpret_cast<LPARAM>(&mi));
    // A height of 0 would divide; one above 255 the system refuses too.
    const int hgt = static_cast<int>(mi.itemHeight);
    // An answer of 0 or 300, for instance, is replaced by the font's height.
    return hgt >= 1 && hgt <= 255 ? hgt : s->FontH;
}

// Draws one row, or hands it over to the parent entirely in an owner-drawn list. The rectangle
// isn't limited to the client area.
void DrawItem(TListWnd* s, HDC dc, int i, UINT action, HBRUSH bk, COLORREF fg) {
    const RECT r = s->ItemRect(i);
    UINT state = 0;
    if (s->IsSel(i)) state |= ODS_SELECTED;
    // The caret shows only while the list itself has the focus.
    if (s->Focused && i == s->Caret) state |= ODS_FOCUS;
    if (!IsWindowEnabled(s->Hwnd)) state |= ODS_DISABLED;
    if (s->OwnerDraw()) {
        DRAWITEMSTRUCT di;
        HWND src = DrawSource(s);
        di.CtlType = s->Combo ? ODT_COMBOBOX : ODT_LISTBOX;
        di.CtlID = static_cast<UINT>(GetDlgCtrlID(src));
        di.itemID = static_cast<UINT>(i);
        di.itemAction = action;
        di.itemState = state;
        di.hwndItem = src;
        di.hDC = dc;
        di.rcItem = r;
        di.itemData = s->Valid(i) ? s->Items[size_t(i)].Data : 0;
        if (HWND parent = DrawTarget(s)) SendMessage(parent, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
        // Nothing else is painted over what the parent drew, not even the focus rectangle.
        return;
    }
    if (!s->Valid(i)) return;
    const bool sel = (state & ODS_SELECTED) != 0;
    if (sel) FillSolid(dc, r, GetSysColor(COLOR_HIGHLIGHT));
    else FillRect(dc, &r, bk);
    SetBkMode(dc, TRANSPARENT);
    // Selection wins over the disabled state, so a selected row of a disabled list keeps the
    // highlight's text colour.
    SetTextColor(dc, sel ? GetSysColor(COLOR_HIGHLIGHTTEXT) : (state & ODS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT) : fg);
    const String& text = s->Items[size_t(i)].Text;
    // Centres the text: a row of 20 with a font of 12 starts it 4 pixels down.
    const int y = r.Top + (r.Bottom - r.Top - s->FontH) / 2;
    if (s->Style() & LBS_USETABSTOPS) {
        // Tab stops are measured from the start of the text, so they move along when the list is
        // scrolled sideways.
        TabbedTextOut(dc, r.Left + 2, y, text, -1, static_cast<int>(s->Tabs.size()), s->Tabs.data(), r.Left + 2);
    } else {
        RECT clip = r;
        ExtTextOut(dc, r.Left + 2, y, ETO_CLIPPED, &clip, text, static_cast<UINT>(text.size()), nullptr);
    }
    // Drawn last, since the row's background would cover it.
    if (state & ODS_FOCUS) DrawFocusRect(dc, &r);
}

void Paint(TListWnd* s) {
    HWND h = s->Hwnd;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    if (!dc) return;
    HGDIOBJ oldFont = SelectObject(dc, ViewFont(s->Font));
    HBRUSH bk = nullptr;
    // The parent may return a brush and also set the text colour on this device context, so the
    // font is selected and the message sent before any row is drawn.
    if (HWND parent = DrawTarget(s))
        bk = reinterpret_cast<HBRUSH>(
            SendMessage(parent, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(DrawSource(s))));
    // The parent's handler may have destroyed the list, which makes the old pointer invalid.
    if (!(s = table().Find(h))) return;
    // Without a usable brush both colours come from the system, so that background and text still
    // match.
    if (!bk || GetObjectType(bk) != OBJ_BRUSH) {
        bk = GetSysColorBrush(COLOR_WINDOW);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    }
    // Read once here, because drawing a row changes the text colour of the device context.
    const COLORREF fg = GetTextColor(dc);
    const RECT c = s->Client();
    FillRect(dc, &c, bk);
    // Only the items that show: from the top index to the bottom edge.
    const int n = s->Count();
    for (int i = s->Top; i < n; ++i) {
        const RECT r = s->ItemRect(i);
        // Rows are laid out in order, so the first one past the edge ends the loop. With columns
        // that is the right edge, otherwise the bottom.
        if (s->MultiColumn() ? r.Left >= c.Right : r.Top >= c.Bottom) break;
        DrawItem(s, dc, i, ODA_DRAWENTIRE, bk, fg);
        // Owner draw calls the program for each row, and each call may destroy the list.
        if (!(s = table().Find(h))) return;
    }
    // An empty owner-drawn list still shows where the focus is.
    if (n == 0 && s->Focused && s->OwnerDraw() && !s->Combo) {
        DRAWITEMSTRUCT di;
        di.CtlType = ODT_LISTBOX;
        di.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
        // An item number of -1 tells the parent that there is no item, only the focus to draw.
        di.itemID = UINT(-1);
        di.itemAction = ODA_FOCUS;
        di.itemState = ODS_FOCUS;
        di.hwndItem = h;
        di.hDC = dc;
        di.rcItem = {0, 0, c.Right, s->ItemH};
        if (HWND parent = GetParent(h)) SendMessage(parent, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
    }
    SelectObject(dc, oldFont);
    EndPaint(h, &ps);
}

// Stores the handle without taking ownership and measures the font in a memory device context.
// Callers update the scroll state afterwards, since the row height may have changed.
void SetFont(TListWnd* s, HFONT font) {
    s->Font = font;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, ViewFont(font));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The font must be selected out again before the device context is deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    // A minimum of 1 guards the divisions by the row height if the metrics stay zero.
    s->FontH = std::max<int>(1, tm.tmHeight);
    s->AveCharW = std::max<int>(1, tm.tmAveCharWidth);
    if (!s->HeightSet) s->ItemH = s->FontH;
}

// Returns the index the item got, or LB_ERR for a position outside the list. An index of -1 leaves
// the place to the list: sorted if it has the style and text, else at the end.
int Insert(TListWnd* s, int index, LPARAM lParam) {
    TLbItem item;
    if (s->HasStrings()) {
        // A null pointer adds an item with empty text.
        if (const char* text = reinterpret_cast<const char*>(lParam)) item.Text.assign(text);
    } else {
        // Without strings the parameter is the item's data, not a pointer to be read.
        item.Data = static_cast<ULONG_PTR>(lParam);
    }
    const int n = s->Count();
    int at = index;
    if (index == -1 && (s->Style() & LBS_SORT) && s->HasStrings()) {
        // After the equal ones, so that equal items keep their order.
        auto it = std::upper_bound(s->Items.begin(), s->Items.end(), item.Text,
                                   [](const String& t, const TLbItem& e) { return CompareItemText(t, e.Text) < 0; });
        // The binary search relies on the items already being in the order of CompareItemText.
        // Adding "b" to "a", "B", "c" gives 2.
        at = static_cast<int>(it - s->Items.begin());
    } else if (index == -1) {
        at = n;
    } else if (index < -1 || index > n) {
        return static_cast<int>(LB_ERR);
    }
    if (at == n) s->Items.push_back(std::move(item));
    else s->Items.insert(s->Items.begin() + at, std::move(item));
    // Keeps the three indexes on the items they meant: inserting at 1 moves a current item of 2 to
    // 3. As the position is never negative, an index of -1 stays -1.
    for (int* p : {&s->Cur, &s->Caret, &s->Anchor})
        if (*p >= at) ++*p;
    if (s->Variable()) {
        HWND h = s->Hwnd;
        // Measured only after the insertion, so that the message can carry the item's data.
        const int hgt = Measure(s, at);
        // The parent may have destroyed the list or removed items meanwhile; the height is stored
        // only if the index still exists.
        if (!(s = table().Find(h)) || !s->Valid(at)) return at;
        s->Items[size_t(at)].Height = hgt;
    }
    s->UpdateScroll();
    s->Invalidate();
    return at;
}

// The index must be valid; LB_DELETESTRING checks it.
void Delete(TListWnd* s, int i) {
    s->Items.erase(s->Items.begin() + i);
    // Deleting the current item leaves no selection; it doesn't pass to a neighbour.
    if (s->Cur == i) s->Cur = -1;
    else if (s->Cur > i) --s->Cur;
    for (int* p : {&s->Caret, &s->Anchor}) {
        // A caret or anchor on the deleted item stays at its index, now the following item, and
        // steps back only at the end. With 3 items, deleting the last moves a caret of 2 to 1;
        // deleting an only item gives -1.
        if (*p > i || *p >= s->Count()) --*p;
    }
    s->UpdateScroll();
    s->Invalidate();
}

// Begins after the start item, wraps around and tries the start item last: start 2 of 5 looks at
// 3, 4, 0, 1, 2.
int Find(const TListWnd* s, int start, const String& text, bool exact) {
    const int n = s->Count();
    if (n == 0) return static_cast<int>(LB_ERR);
    // Starting from -1 makes the first index tried 0, so a start outside the list searches from
    // the top.
    const int from = start < -1 || start >= n ? -1 : start;
    for (int k = 1; k <= n; ++k) {
        const int i = (from + k) % n;
        const String& t = s->Items[size_t(i)].Text;
        if (exact ? CompareItemText(t, text) == 0 : StartsWithText(t, text)) return i;
    }
    return static_cast<int>(LB_ERR);
}

void SelectRange(TListWnd* s, int a, int b, bool on) {
    // The clamps below need an upper bound of at least 0.
    if (s->Count() == 0) return;
    // The ends may come in either order. Both are pulled into the list, so a range wholly past the
    // end still touches the last item.
    const int lo = std::clamp(std::min(a, b), 0, s->Count() - 1);
    const int hi = std::clamp(std::max(a, b), 0, s->Count() - 1);
    for (int i = lo; i <= hi; ++i) s->Items[size_t(i)].Sel = on;
}

// Requests no redraw; callers invalidate what changed.
void ClearSel(TListWnd* s) {
    for (auto& it : s->Items) it.Sel = false;
}

// A move of the caret to Target by the keyboard or the pointer, selecting
// as the list's mode and the Shift and Ctrl keys say. Toggle: a click of a
// multiple-selection list or a Ctrl click.
bool MoveTo(TListWnd* s, int target, bool shift, bool ctrl, bool toggle) {
    // Returns whether the selection changed, which isn't the same as the caret having moved. It
    // never notifies; that is left to callers, so a program's own LB_SELECTSTRING stays silent.
    if (!s->Valid(target)) return false;
    const int oldCur = s->Cur;
    std::vector<bool> before;
    if (!s->Single()) {
        // A copy of the flags, compared at the end: a range can clear some items and set others,
        // and only real differences should count as a change.
        before.reserve(s->Items.size());
        for (auto& it : s->Items) before.push_back(it.Sel);
    }
    const int oldCaret = s->Caret;
    if (s->Single()) {
        s->Cur = target;
        s->Anchor = target;
    } else if (!s->Extended()) {
        if (toggle) s->Items[size_t(target)].Sel = !s->Items[size_t(target)].Sel;
        s->Anchor = target;
    } else if (shift) {
        // Without an anchor the range starts at the first item.
        if (s->Anchor < 0) s->Anchor = 0;
        // Shift alone replaces the old selection; with Ctrl as well the range is added to it.
        if (!ctrl) ClearSel(s);
        // The anchor stays put, so the range can shrink again: from anchor 3, going to 6 selects 3
        // to 6, and then going to 4 leaves 3 to 4.
        SelectRange(s, s->Anchor, target, true);
    } else if (ctrl) {
        if (toggle) s->Items[size_t(target)].Sel = !s->Items[size_t(target)].Sel;
        if (toggle) s->Anchor = target;
    } else {
        ClearSel(s);
        s->Items[size_t(target)].Sel = true;
        s->Anchor = target;
    }
    s->Caret = target;
    // Before the rows are invalidated, because their rectangles are computed from the new Top.
    s->EnsureVisible(target);
    if (oldCaret != target) {
        s->InvalidateItem(oldCaret);
        s->InvalidateItem(target);
    }
    bool changed = false;
    if (s->Single()) {
        changed = oldCur != s->Cur;
        if (changed) {
            s->InvalidateItem(oldCur);
            s->InvalidateItem(s->Cur);
        }
    } else {
        // No items are added or removed in between, so both sequences have the same length.
        for (size_t i = 0; i < before.size(); ++i)
            if (before[i] != s->Items[i].Sel) {
                changed = true;
                s->InvalidateItem(static_cast<int>(i));
            }
    }
    return changed;
}

LRESULT KeyDown(TListWnd* s, WPARAM vk) {
    const int n = s->Count();
    if (n == 0) return 0;
    const bool shift = Pressed(VK_SHIFT), ctrl = Pressed(VK_CONTROL);
    const int c = s->Caret;
    // With columns a page is one column, the same distance as the left and right keys cover.
    const int page = std::max(1, s->MultiColumn() ? s->Rows() : s->Page());
    const int step = s->MultiColumn() ? s->Rows() : 1;
    int target = c;
    switch (vk) {
    // With no caret yet, the movement keys start at the first item. Steps past either end are put
    // right by the clamp after the switch.
    case VK_UP: target = c < 0 ? 0 : c - 1; break;
    case VK_DOWN: target = c < 0 ? 0 : c + 1; break;
    case VK_LEFT: target = c < 0 ? 0 : c - step; break;
    case VK_RIGHT: target = c < 0 ? 0 : c + step; break;
    // One row less than the page, so that a row stays in view for orientation: a page of 5 moves
    // by 4.
    case VK_PRIOR: target = c < 0 ? 0 : c - (page > 1 ? page - 1 : 1); break;
    case VK_NEXT: target = c < 0 ? 0 : c + (page > 1 ? page - 1 : 1); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = n - 1; break;
    case VK_SPACE:
        // A single-selection list has nothing to toggle, and an extended one toggles by the space
        // bar only while Ctrl is down.
        if (s->Single() || (s->Extended() && !ctrl)) return 0;
        if (s->Valid(c)) {
            s->Items[size_t(c)].Sel = !s->Items[size_t(c)].Sel;
            s->Anchor = c;
            s->InvalidateItem(c);
            Notify(s, LBN_SELCHANGE);
        }
        return 0;
    default: return 0;
    }
    target = std::clamp(target, 0, n - 1);
    HWND h = s->Hwnd;
    // Arrows move only the caret of a multiple-selection list, and of an
    // extended one while Ctrl is down.
    const bool caretOnly = (!s->Single() && !s->Extended()) || (s->Extended() && ctrl && !shift);
    bool changed;
    if (caretOnly) {
        const int old = s->Caret;
        s->Caret = target;
        s->EnsureVisible(target);
        s->InvalidateItem(old);
        s->InvalidateItem(target);
        changed = false;
    } else {
        // Ctrl is passed as false, so Ctrl with Shift and an arrow replaces the selection by the
        // range instead of adding to it.
        changed = MoveTo(s, target, shift && s->Extended(), false, false);
    }
    if (changed && (s = table().Find(h))) Notify(s, LBN_SELCHANGE);
    return 0;
}

// Type-to-find by one character. Control characters such as Enter and Escape are below 32 and are
// left alone.
LRESULT Char(TListWnd* s, WPARAM ch) {
    if (ch < 32 || !s->HasStrings()) return 0;
    const String prefix(1, static_cast<char>(ch));
    // The search starts after the caret, so pressing the same key again goes on to the next match
    // and wraps around.
    const int found = Find(s, s->Caret, prefix, false);
    if (found < 0) return 0;
    // In a multiple-selection list this moves only the caret, so no notification follows.
    if (MoveTo(s, found, false, false, false)) Notify(s, LBN_SELCHANGE);
    return 0;
}

void ButtonDown(TListWnd* s, WPARAM keys, POINT p, bool dbl) {
    HWND h = s->Hwnd;
    if (GetFocus() != h) SetFocus(h);
    // Taking the focus sends messages, LBN_SETFOCUS to the parent among them, whose handler may
    // destroy the list.
    if (!(s = table().Find(h))) return;
    // The capture keeps pointer moves coming outside the window, which TrackMove needs for
    // dragging.
    SetCapture(h);
    s->Tracking = true;
    const int i = s->IndexAt(p);
    const RECT c = s->Client();
    // A press on the empty area changes nothing, but a drag from there can still pick items.
    if (!s->Valid(i) || p.X < 0 || p.X >= c.Right) return;
    const bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
    // Each plain click toggles in a multiple-selection list; an extended one needs Ctrl without
    // Shift.
    const bool toggle = !s->Single() && (!s->Extended() || (ctrl && !shift));
    const bool changed = MoveTo(s, i, shift && s->Extended(), ctrl, toggle);
    if (!(s = table().Find(h))) return;
    if (changed) Notify(s, LBN_SELCHANGE);
    // A double click reports its selection change first, so the program sees the new item when
    // LBN_DBLCLK arrives.
    if (dbl && (s = table().Find(h))) Notify(s, LBN_DBLCLK);
}

void TrackMove(TListWnd* s, WPARAM keys, POINT p) {
    if (!s->Tracking || s->Count() == 0) return;
    // A multiple-selection list toggles only on presses.
    if (!s->Single() && !s->Extended()) return;
    // Past the bottom or top edge this yields an item just out of view, and MoveTo then scrolls to
    // it.
    const int i = std::clamp(s->IndexAt(p), 0, s->Count() - 1);
    if (i == s->Caret) return;
    const bool ctrl = (keys & MK_CONTROL) != 0;
    // A drag in an extended list acts like a Shift click: the press set the anchor and the range
    // follows the pointer. Ctrl keeps the items selected before.
    if (MoveTo(s, i, s->Extended(), ctrl && s->Extended(), false)) Notify(s, LBN_SELCHANGE);
}

// The mouse on a combo box's list, which holds the capture while it is down.
LRESULT ComboMouse(TListWnd* s, UINT msg, POINT p) {
    const RECT c = s->Client();
    // The capture delivers points from anywhere on the screen, so each one has to be tested
    // against the client area.
    const bool inside = p.X >= 0 && p.Y >= 0 && p.X < c.Right && p.Y < c.Bottom;
    const int i = s->IndexAt(p);
    switch (msg) {
    case WM_MOUSEMOVE:
        // Hovering sets the highlight directly instead of through MoveTo, so nothing scrolls and
        // no event is sent. Only the two rows affected are redrawn.
        if (inside && s->Valid(i) && i != s->Cur) {
            s->InvalidateItem(s->Cur);
            s->Cur = s->Caret = i;
            s->InvalidateItem(i);
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (!inside) {
            // A press anywhere else, the combo box's button too, closes it.
            ComboListEvent(s->Combo, cleCancel);
            return 0;
        }
        if (s->Valid(i)) {
            s->InvalidateItem(s->Cur);
            s->Cur = s->Caret = i;
            s->InvalidateItem(i);
        }
        if (msg == WM_LBUTTONDBLCLK) ComboListEvent(s->Combo, cleDblClk);
        return 0;
    case WM_LBUTTONUP:
        // Only a release over an item accepts. One elsewhere, such as the end of the click that
        // opened the list, reports nothing.
        if (inside && s->Valid(i)) ComboListEvent(s->Combo, cleAccept);
        return 0;
    default: return 0;
    }
}

// Turns a scroll bar request into Top or XOffset. UpdateScroll then brings the bar into line.
LRESULT Scroll(TListWnd* s, UINT msg, WPARAM wParam) {
    if (s->MultiColumn() && msg == WM_HSCROLL) {
        const int rows = s->Rows();
        const int vis = std::max(1, s->Client().Right / s->ColW());
        const int cols = (s->Count() + rows - 1) / rows;
        // Here the position, the page and the limit are all in columns.
        const int col = ScrollRequest(wParam, s->Top / rows, 1, vis, std::max(0, cols - vis));
        s->Top = col * rows;
    } else if (msg == WM_VSCROLL && !s->MultiColumn()) {
        s->Top = ScrollRequest(wParam, s->Top, 1, std::max(1, s->Page()), s->MaxTop());
    } else if (msg == WM_HSCROLL && s->HasHBar) {
        const int w = s->Client().Right;
        // One step is an average character's width, one page the window's width.
        s->XOffset = ScrollRequest(wParam, s->XOffset, std::max(1, s->AveCharW), w, std::max(0, s->HExtent - w));
    } else {
        return 0;
    }
    s->UpdateScroll();
    s->Invalidate();
    return 0;
}

LRESULT ListWndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The state is made here because the messages that follow during creation need it. Anything
    // that arrives without a state goes to the default handling.
    if (msg == WM_NCCREATE) {
        TListWnd* s = table().Create(h);
        s->ReadStyle();
        // Kept apart because this bit lies above the 16 that ReadStyle keeps.
        s->HasHBar = (static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE)) & WS_HSCROLL) != 0;
        SetFont(s, nullptr);
        return DefWindowProc(h, msg, wParam, lParam);
    }
    TListWnd* s = table().Find(h);
    if (!s) return DefWindowProc(h, msg, wParam, lParam);
    // Many LB_ messages pass an index here; the signed cast keeps -1 as -1.
    const auto index = static_cast<int>(static_cast<intptr_t>(wParam));
    switch (msg) {
    case WM_CREATE:
        if (s->Style() & LBS_OWNERDRAWFIXED) {
            // A fixed height is asked for once, before any item exists.
            const int hgt = Measure(s, 0);
            if ((s = table().Find(h))) s->ItemH = hgt;
        }
        if ((s = table().Find(h))) s->UpdateScroll();
        return 0;
    case WM_NCDESTROY:
        // From here on the state is gone, so only the handle may be used.
        table().Destroy(h);
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_SETFONT:
        SetFont(s, reinterpret_cast<HFONT>(wParam));
        s->UpdateScroll();
        if (lParam) s->Invalidate();
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->Font);
    case WM_STYLECHANGED:
        // The message also reports changes of the extended style, which hold nothing the list
        // uses.
        if (static_cast<int>(wParam) == GWL_STYLE) {
            s->ReadStyle();
            s->UpdateScroll();
            s->Invalidate();
        }
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_SETREDRAW:
        // The list's own switch: a hidden window would lose its place.
        s->Redraw = wParam != 0;
        if (s->Redraw) {
            if (s->Pending) s->UpdateScroll();
            s->Invalidate();
        }
        return 0;
    // Paint fills the whole client area itself; erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(s); return 0;
    case WM_SIZE:
        s->UpdateScroll();
        s->Invalidate();
        return DefWindowProc(h, msg, wParam, lParam);
    // Keeps a dialog from using the arrow keys to move between controls and lets typed characters
    // reach the search.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_MOUSEACTIVATE:
        // A click on the drop-down list must not take the activation from the combo box's form.
        if (s->Combo) return MA_NOACTIVATE;
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        s->Focused = msg == WM_SETFOCUS;
        s->InvalidateItem(s->Caret);
        // An empty list has no caret row to invalidate, yet an owner-drawn one shows its focus.
        if (s->Focused && s->Count() == 0) s->Invalidate();
        if (!s->Combo && (s->Style() & LBS_NOTIFY) && GetParent(h))
            SendMessage(GetParent(h), WM_COMMAND,
                        MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(h)), msg == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS),
                        reinterpret_cast<LPARAM>(h));
        return 0;
    case WM_ENABLE: s->Invalidate(); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (s->Combo) return ComboMouse(s, msg, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        ButtonDown(s, wParam, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, msg == WM_LBUTTONDBLCLK);
        return 0;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
        if (s->Combo) return ComboMouse(s, msg, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (msg == WM_LBUTTONUP && s->Tracking) {
            // Cleared before the release, which itself sends WM_CAPTURECHANGED.
            s->Tracking = false;
            if (GetCapture() == h) ReleaseCapture();
            return 0;
        }
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_MOUSEMOVE:
        if (s->Combo) return ComboMouse(s, msg, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        TrackMove(s, wParam, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_CAPTURECHANGED:
        s->Tracking = false;
        // Losing the capture to another window closes an open list. One that is already hidden
        // stays silent, so giving up the capture after hiding it isn't taken for a cancel.
        if (s->Combo && reinterpret_cast<HWND>(lParam) != h && IsWindowVisible(h)) ComboListEvent(s->Combo, cleCancel);
        return 0;
    case WM_KEYDOWN: return KeyDown(s, wParam);
    case WM_CHAR: return Char(s, wParam);
    case WM_MOUSEWHEEL: {
        // The signed cast keeps the direction. Turning the wheel away from the user is positive
        // and lowers Top, by 3 rows a notch or by one column.
        const int notches = static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA;
        if (s->MultiColumn()) s->Top -= notches * s->Rows();
        else s->Top -= notches * 3;
        // UpdateScroll doesn't clamp while redraw is off, so the lower bound is kept here.
        s->Top = std::max(0, s->Top);
        s->UpdateScroll();
        s->Invalidate();
        return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL: return Scroll(s, msg, wParam);

    case LB_ADDSTRING: return Insert(s, -1, lParam);
    case LB_INSERTSTRING: return Insert(s, index, lParam);
    case LB_DELETESTRING:
        if (!s->Valid(index)) return LB_ERR;
        Delete(s, index);
        return s->Count();
    case LB_RESETCONTENT:
        s->Items.clear();
        // Returns the memory too, not just the items.
        s->Items.shrink_to_fit();
        s->Cur = s->Caret = s->Anchor = -1;
        s->Top = 0;
        s->UpdateScroll();
        s->Invalidate();
        return 0;
    case LB_INITSTORAGE:
        if (index > 0) s->Items.reserve(s->Items.size() + size_t(index));
        return static_cast<LRESULT>(s->Items.capacity());
    case LB_GETCOUNT: return s->Count();
    case LB_GETTEXTLEN: return s->Valid(index) ? static_cast<LRESULT>(s->Items[size_t(index)].Text.size()) : LB_ERR;
    case LB_GETTEXT: {
        if (!s->Valid(index)) return LB_ERR;
        if (!s->HasStrings()) {
            // Without strings the caller receives the item's data value instead of text.
            if (lParam) std::memcpy(reinterpret_cast<void*>(lParam), &s->Items[size_t(index)].Data, sizeof(ULONG_PTR));
            return sizeof(ULONG_PTR);
        }
        const String& t = s->Items[size_t(index)].Text;
        if (char* buf = reinterpret_cast<char*>(lParam)) {
            // The buffer must hold the length from LB_GETTEXTLEN plus one byte for the terminator.
            std::memcpy(buf, t.data(), t.size());
            buf[t.size()] = '\0';
        }
        return static_cast<LRESULT>(t.size());
    }
    case LB_GETITEMDATA:
        // Data equal to -1 can't be told apart from LB_ERR by the caller.
        return s->Valid(index) ? static_cast<LRESULT>(s->Items[size_t(index)].Data) : LB_ERR;
    case LB_SETITEMDATA:
        if (!s->Valid(index)) return LB_ERR;
        s->Items[size_t(index)].Data = static_cast<ULONG_PTR>(lParam);
        return TRUE;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
        const char* t = reinterpret_cast<const char*>(lParam);
        return Find(s, index, t ? String(t) : String(), msg == LB_FINDSTRINGEXACT);
    }
    case LB_SELECTSTRING: {
        if (!s->Single()) return LB_ERR;
        const char* t = reinterpret_cast<const char*>(lParam);
        const int found = Find(s, index, t ? String(t) : String(), false);
        if (found < 0) return LB_ERR;
        MoveTo(s, found, false, false, false);
        return found;
    }
    case LB_SETCURSEL: {
        if (!s->Single()) return LB_ERR;
        const int old = s->Cur;
        // An invalid index, -1 included, clears the selection and answers LB_ERR; the caret then
        // stays where it was.
        s->Cur = s->Valid(index) ? index : -1;
        if (s->Cur >= 0) s->Caret = s->Cur;
        s->InvalidateItem(old);
        if (s->Cur >= 0) s->EnsureVisible(s->Cur);
        s->InvalidateItem(s->Cur);
        return s->Cur >= 0 ? s->Cur : LB_ERR;
    }
    case LB_GETCURSEL:
        if (s->Single()) return s->Cur >= 0 ? s->Cur : LB_ERR;
        // In the other modes the message answers with the caret, whether or not that item is
        // selected.
        return s->Caret >= 0 ? s->Caret : LB_ERR;
    case LB_GETSEL:
        if (!s->Valid(index)) return LB_ERR;
        return s->IsSel(index) ? 1 : 0;
    case LB_SETSEL: {
        if (s->Single()) return LB_ERR;
        const int i = static_cast<int>(lParam);
        // An index of -1 sets or clears all items at once.
        if (i == -1) {
            for (auto& it : s->Items) it.Sel = wParam != 0;
            s->Invalidate();
            return 0;
        }
        if (!s->Valid(i)) return LB_ERR;
        // Neither the caret nor the anchor moves, and the parent isn't notified.
        s->Items[size_t(i)].Sel = wParam != 0;
        s->InvalidateItem(i);
        return 0;
    }
    case LB_GETSELCOUNT: {
        if (s->Single()) return LB_ERR;
        int n = 0;
        for (const auto& it : s->Items) n += it.Sel ? 1 : 0;
        return n;
    }
    case LB_GETSELITEMS: {
        if (s->Single()) return LB_ERR;
        int* out = reinterpret_cast<int*>(lParam);
        int n = 0;
        // The first parameter is the room in the caller's array, so the loop stops once that many
        // are found.
        for (int i = 0; i < s->Count() && n < index; ++i)
            if (s->Items[size_t(i)].Sel) {
                if (out) out[n] = i;
                ++n;
            }
        return n;
    }
    case LB_SELITEMRANGE:
        if (s->Single()) return LB_ERR;
        // Both ends share one parameter, 16 bits each, so this message reaches indexes up to
        // 65535.
        SelectRange(s, LOWORD(lParam), HIWORD(lParam), wParam != 0);
        s->Invalidate();
        return 0;
    case LB_SELITEMRANGEEX: {
        if (s->Single()) return LB_ERR;
        const int last = static_cast<int>(lParam);
        // The order of the ends decides: 2 to 5 selects the items, 5 to 2 deselects the same ones.
        SelectRange(s, index, last, index <= last);
        s->Invalidate();
        return 0;
    }
    case LB_SETANCHORINDEX:
        if (!s->Valid(index)) return LB_ERR;
        s->Anchor = index;
        return 0;
    case LB_GETANCHORINDEX: return s->Anchor;
    case LB_SETCARETINDEX: {
        if (!s->Valid(index)) return LB_ERR;
        const int old = s->Caret;
        s->Caret = index;
        // In a single-selection list caret and selection go together.
        if (s->Single()) s->Cur = index;
        s->InvalidateItem(old);
        s->EnsureVisible(index);
        s->InvalidateItem(index);
        return 0;
    }
    case LB_GETCARETINDEX: return s->Caret;
    case LB_GETTOPINDEX: return s->Top;
    case LB_SETTOPINDEX:
        // An index of 0 is accepted even for an empty list. UpdateScroll may still lower the value
        // to the last full page.
        if (index < 0 || (index > 0 && index >= s->Count())) return LB_ERR;
        s->Top = index;
        s->UpdateScroll();
        s->Invalidate();
        return 0;
    case LB_SETITEMHEIGHT: {
        // Read as signed, so a low word of 0xFFFF is -1 and is refused.
        const int hgt = static_cast<int>(static_cast<SHORT>(LOWORD(lParam)));
        if (hgt <= 0 || hgt > 255) return LB_ERR;
        if (s->Variable()) {
            if (!s->Valid(index)) return LB_ERR;
            s->Items[size_t(index)].Height = hgt;
        } else {
            s->ItemH = hgt;
            // The index is ignored for equal rows: one height counts for all and from now on
            // outlives font changes.
            s->HeightSet = true;
        }
        s->UpdateScroll();
        s->Invalidate();
        return 0;
    }
    case LB_GETITEMHEIGHT:
        if (s->Variable()) return s->Valid(index) ? s->H(index) : LB_ERR;
        return s->ItemH;
    case LB_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        // For an empty list index 0 is allowed and gives the place where the first row would be.
        if (!r || !(s->Valid(index) || (index == 0 && s->Count() == 0))) return LB_ERR;
        *r = s->ItemRect(index);
        return 1;
    }
    case LB_ITEMFROMPOINT: {
        const POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const RECT c = s->Client();
        const int i = s->IndexAt(p);
        const bool outside = p.X < 0 || p.Y < 0 || p.X >= c.Right || p.Y >= c.Bottom || !s->Valid(i);
        // The nearest item is reported even for a point outside; the high word of the answer says
        // which case it is.
        const int clamped = s->Count() ? std::clamp(i, 0, s->Count() - 1) : 0;
        return MAKELONG(static_cast<WORD>(clamped), outside ? 1 : 0);
    }
    case LB_SETTABSTOPS: {
        // Dialog units: a quarter of the average character width.
        const int n = std::max(0, index);
        const int* stops = reinterpret_cast<const int*>(lParam);
        s->Tabs.clear();
        if (n == 0 || !stops) {
            // No stops given means one every 32 units: with an average width of 6 that is 32 * 6 /
            // 4 = 48 pixels.
            s->Tabs.push_back(32 * s->AveCharW / 4);
        } else {
            // The pixels are worked out with the present font; a stop of 20 at a width of 6
            // becomes 30.
            for (int i = 0; i < n; ++i) s->Tabs.push_back(std::max(0, stops[i]) * s->AveCharW / 4);
        }
        s->Invalidate();
        return TRUE;
    }
    case LB_SETCOLUMNWIDTH:
        s->ColumnWidth = std::max(0, index);
        s->UpdateScroll();
        s->Invalidate();
        return 0;
    case LB_SETHORIZONTALEXTENT:
        s->HExtent = std::max(0, index);
        s->UpdateScroll();
        s->Invalidate();
        return 0;
    case LB_GETHORIZONTALEXTENT: return s->HExtent;
    default: return DefWindowProc(h, msg, wParam, lParam);
    }
}

} // namespace

namespace lists {

HWND CreateComboList(HWND Combo, DWORD ListStyle, bool Child) {
    // The class has to exist before the window is made; repeated calls do no harm.
    RegisterListBoxClasses();
    HWND h;
    if (Child) {
        // The child is visible at once. The pop-up below is created hidden, with the combo box as
        // its owner instead of its parent. Both start at a nominal 10 by 10.
        h = CreateWindowEx(WS_EX_CLIENTEDGE, WC_COMBOLBOX, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_COMBOBOX | ListStyle,
                           0, 0, 10, 10, Combo, nullptr, GetModuleHandle(nullptr), nullptr);
    } else {
        h = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, WC_COMBOLBOX, "",
                           WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_COMBOBOX | ListStyle, 0, 0, 10, 10, Combo, nullptr,
                           GetModuleHandle(nullptr), nullptr);
    }
    // WM_NCCREATE has already made the state. Setting this field is what turns the window from a
    // plain list box into a combo box's list.
    if (TListWnd* s = table().Find(h)) s->Combo = Combo;
    return h;
}

} // namespace lists

void RegisterComboBoxClass();

void RegisterListBoxClasses() {
    WNDCLASS existing;
    // Registers a class only if the name isn't known yet, so this may be called any number of
    // times.
    if (!GetClassInfo(nullptr, WC_LISTBOX, &existing)) {
        WNDCLASS wc;
        // Without CS_DBLCLKS the window would never receive WM_LBUTTONDBLCLK.
        wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
        wc.lpfnWndProc = ListWndProc;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = WC_LISTBOX;
        RegisterClass(&wc);
    }
    if (!GetClassInfo(nullptr, WC_COMBOLBOX, &existing)) {
        WNDCLASS wc;
        // CS_SAVEBITS suits a short-lived pop-up: the system can restore what it covered without
        // repainting the windows below.
        wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
        wc.lpfnWndProc = ListWndProc;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = WC_COMBOLBOX;
        RegisterClass(&wc);
    }
    RegisterComboBoxClass();
}

} // namespace kx
