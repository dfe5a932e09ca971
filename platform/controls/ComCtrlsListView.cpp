// The list view's window class.
//
// Four arrangements of the same items:
//   report      one row per item under a header child ("SysHeader32") that
//               holds the columns' widths and order; vertical scrolling by
//               rows (position = top item), horizontal by pixels;
//   list        columns of items, top to bottom; horizontal scrolling by
//               columns, no vertical scrolling;
//   icon        cells of a large icon over a wrapped label, in rows filling
//               the width; vertical scrolling by pixels;
//   small icon  cells of a small icon beside the label, in rows; vertical
//               scrolling by pixels.
// With LVS_EX_CHECKBOXES every item shows a check box (state image 1 off,
// 2 on) left of its icon; a click on it or the space bar toggles it.
#include "platform/controls/ComCtrlsViewsInternal.h"

namespace kx {

using namespace views;

namespace {

// Width reserved for the check box column left of the icon. It also sets a minimum row height, so
// the 13-pixel box that DrawCheck draws always fits.
constexpr int kCheckSize = 16;
constexpr int kIconCellWidth = 76;
constexpr int kLargeDefault = 32;

// Column 0 lives in Text and Image, and later columns are offset by one in Sub and SubImage. The
// vectors grow only when a subitem is written, so they may be shorter than the column count and
// readers must check their size.
struct TLVItem {
    String Text;
    std::vector<String> Sub; // Sub[k] is column k + 1's text
    std::vector<int> SubImage;
    int Image = -1;
    // LVIS_ bits. The state image index sits from bit 12 up, so an unchecked box is 0x1000 and a
    // checked one 0x2000.
    UINT State = 0;
    LPARAM Param = 0;
};

struct TLVColumn {
    String Text;
    int Width = 50;
    int Fmt = LVCFMT_LEFT;
    int Image = -1;
};

// State of one list view window, looked up by its handle through lists(). Its geometry methods
// compute everything from the items, columns, styles and client size on each call, so no cached
// layout can go stale. After a change to any of those, Recalc has to run to bring the scroll
// positions back into range.
struct TListWnd {
    HWND Hwnd = nullptr;
    std::vector<TLVItem> Items;
    std::vector<TLVColumn> Cols;
    // Stays null until EnsureHeader first runs in report view, and is null again after
    // LVS_NOCOLUMNHEADER is switched on. Users check it before sending messages.
    HWND Header = nullptr;
    HFONT Font = nullptr;
    HIMAGELIST Normal = nullptr, Small = nullptr, StateList = nullptr;
    // CLR_INVALID means no colour was set; BkColor and FgColor then ask for the system colour at
    // each use, so a change of system colours needs no update here.
    COLORREF Bk = CLR_INVALID, Fg = CLR_INVALID;
    DWORD Ex = 0;
    int Top = 0;     // report: top item; list: first column; icon styles: pixels
    int XOffset = 0; // report and icon styles: pixels
    // Index of the focused item, or -1. Inserting and deleting items shifts it so that it keeps
    // following the same item.
    int FocusItem = -1;
    // Fixed end of a Shift range, or -1 for none. Plain and Ctrl picks move it; a Shift pick
    // leaves it alone, so repeated Shift picks stretch from the same item.
    int Anchor = -1;
    bool Focused = false;

    DWORD Style() const { return static_cast<DWORD>(GetWindowLongPtr(Hwnd, GWL_STYLE)); }
    DWORD View() const { return Style() & LVS_TYPEMASK; }
    int Count() const { return static_cast<int>(Items.size()); }
    bool ValidItem(int i) const { return i >= 0 && i < Count(); }
    RECT Client() const {
        RECT r{};
        GetClientRect(Hwnd, &r);
        return r;
    }
    int StateWidth() const { return (Ex & LVS_EX_CHECKBOXES) ? kCheckSize : 0; }
    SIZE SmallSize() const { return ImageSize(Small); }
    // Without a usable large image list the icon view still lays out its cells, using 32 by 32.
    SIZE LargeSize() const {
        const SIZE s = ImageSize(Normal);
        return s.cx > 0 ? s : SIZE{kLargeDefault, kLargeDefault};
    }
    int LineHeight() const { return FontLineHeight(Font); }
    // The taller of the text line plus 3 pixels, the small icon and, when shown, the check box.
    // With a 13-pixel line and 16-pixel icons this gives 16; a 16-pixel line gives 19.
    int RowHeight() const {
        int h = std::max(LineHeight() + 3, static_cast<int>(SmallSize().cy));
        if (Ex & LVS_EX_CHECKBOXES) h = std::max(h, kCheckSize);
        return h;
    }
    // Space the header takes from the top of the rows. It counts as zero outside report view and
    // while the header is not visible, so rows then start at the top edge.
    int HeaderHeight() const {
        if (!Header || View() != LVS_REPORT || !IsWindowVisible(Header)) return 0;
        RECT r{};
        GetWindowRect(Header, &r);
        return r.Height();
    }
    // Columns in display order (the header's order array).
    std::vector<int> Order() const {
        // Starts as plain index order, which is what callers get when there is no header.
        // Otherwise the header overwrites it with the order the user has dragged the columns into.
        std::vector<int> order(Cols.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        if (Header && !order.empty())
            SendMessage(Header, HDM_GETORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
        return order;
    }
    // Sums the widths of the columns displayed before this one, before horizontal scrolling. With
    // widths 100, 50, 30 and display order 2, 0, 1, column 0 starts at 30.
    int ColumnLeft(int col) const {
        int x = 0;
        for (int c : Order()) {
            if (c == col) return x;
            x += Cols[size_t(c)].Width;
        }
        return x;
    }
    int TotalWidth() const {
        int w = 0;
        for (const auto& c : Cols) w += c.Width;
        return w;
    }
    // Every list column has the width of the widest label plus check box, icon and 16 pixels of
    // spacing, and is at least 40. A widest text of 60 with a 16-pixel box and icon gives 108.
    int ListColumnWidth() const {
        int w = 0;
        for (const auto& it : Items) w = std::max(w, TextWidth(Font, it.Text));
        return std::max(40, w + StateWidth() + SmallSize().cx + 16);
    }
    // Only whole rows count, and the result is at least 1 because ListColumns, ItemRect and
    // EnsureVisible divide by it.
    int RowsPerColumn() const { return std::max(1, Client().Bottom / std::max(1, RowHeight())); }
    // Rounds up so a partly filled last column counts: 25 items at 10 rows give 34 / 10 = 3.
    int ListColumns() const { return (Count() + RowsPerColumn() - 1) / RowsPerColumn(); }
    int VisibleListColumns() const { return std::max(1, Client().Right / ListColumnWidth()); }
    // The icon cell holds the image plus 4 pixels, two label lines and 6 more: 32 + 4 + 2 * 13 + 6
    // = 68 for a 13-pixel line. Small icon cells reuse the list view's column width and row
    // height.
    SIZE Cell() const {
        if (View() == LVS_ICON) return {kIconCellWidth, LargeSize().cy + 4 + 2 * LineHeight() + 6};
        return {ListColumnWidth(), RowHeight()};
    }
    int CellsPerRow() const { return std::max(1, Client().Right / std::max(1, static_cast<int>(Cell().cx))); }
    int ContentHeight() const {
        const int rows = (Count() + CellsPerRow() - 1) / CellsPerRow();
        return rows * Cell().cy;
    }
    // Fully visible rows only. With a client height of 200, a 20-pixel header and 19-pixel rows
    // this is 180 / 19 = 9. It can be 0 in a very low window, so callers that need to move by a
    // page raise it to 1.
    int ReportPage() const { return std::max(0, (Client().Bottom - HeaderHeight()) / std::max(1, RowHeight())); }
    int CountPerPage() const {
        switch (View()) {
        case LVS_REPORT: return ReportPage();
        case LVS_LIST: return RowsPerColumn() * std::max(1, Client().Right / ListColumnWidth());
        default: return Count();
        }
    }

    // Client rectangle of an item's part for one of the LVIR_ codes, with the scroll position
    // already applied, so it may lie outside the window. Drawing, hit testing and scrolling into
    // view all use it, which keeps what is clicked in line with what is drawn. The index must be
    // valid or at least not negative, as the cells come from division and remainder.
    RECT ItemRect(int i, int code) const {
        const int stateW = StateWidth();
        switch (View()) {
        case LVS_REPORT: {
            const int y = HeaderHeight() + (i - Top) * RowHeight();
            const RECT bounds = {-XOffset, y, TotalWidth() - XOffset, y + RowHeight()};
            // Column 0 holds the icon and label but may have been dragged away from the left edge,
            // so its position comes from the display order.
            const int left = ColumnLeft(0) - XOffset;
            const int right = left + (Cols.empty() ? TotalWidth() : Cols[0].Width);
            const RECT icon = {left + stateW, y, left + stateW + SmallSize().cx, y + RowHeight()};
            // The maximum keeps the label from getting a negative width when column 0 is narrower
            // than the check box and icon together.
            const RECT label = {icon.Right, y, std::max<int>(icon.Right, right), y + RowHeight()};
            if (code == LVIR_BOUNDS) return bounds;
            if (code == LVIR_ICON) return icon;
            if (code == LVIR_LABEL) return label;
            // What remains is LVIR_SELECTBOUNDS, which spans the whole row only with full-row
            // selection.
            return (Ex & LVS_EX_FULLROWSELECT) ? bounds : RECT{icon.Left, y, label.Right, y + RowHeight()};
        }
        case LVS_LIST: {
            const int rows = RowsPerColumn();
            const int w = ListColumnWidth();
            // Top counts columns here, not pixels. With 10 rows, Top 1, a width of 108 and
            // 19-pixel rows, item 25 lands at x = (2 - 1) * 108 = 108 and y = 5 * 19 = 95.
            const int x = (i / rows - Top) * w, y = (i % rows) * RowHeight();
            const RECT icon = {x + stateW, y, x + stateW + SmallSize().cx, y + RowHeight()};
            const RECT label = {icon.Right, y, x + w - 4, y + RowHeight()};
            if (code == LVIR_ICON) return icon;
            if (code == LVIR_LABEL) return label;
            return {x, y, label.Right, y + RowHeight()};
        }
        case LVS_ICON: {
            const SIZE cell = Cell();
            // Top is in pixels here. With 3 cells of 76 by 68 per row and Top 10, item 7 is in
            // column 1 of row 2, at x = 76 and y = 136 - 10 = 126.
            const int x = (i % CellsPerRow()) * cell.cx - XOffset, y = (i / CellsPerRow()) * cell.cy - Top;
            const RECT icon = {x, y, x + cell.cx, y + LargeSize().cy + 4};
            const RECT label = {x, icon.Bottom, x + cell.cx, y + cell.cy - 2};
            if (code == LVIR_ICON) return icon;
            if (code == LVIR_LABEL) return label;
            if (code == LVIR_SELECTBOUNDS) return label;
            return {x, y, x + cell.cx, label.Bottom};
        }
        default: {
            const SIZE cell = Cell();
            const int x = (i % CellsPerRow()) * cell.cx - XOffset, y = (i / CellsPerRow()) * cell.cy - Top;
            const RECT icon = {x + stateW, y, x + stateW + SmallSize().cx, y + cell.cy};
            const RECT label = {icon.Right, y, x + cell.cx - 4, y + cell.cy};
            if (code == LVIR_ICON) return icon;
            if (code == LVIR_LABEL) return label;
            return {x, y, label.Right, y + cell.cy};
        }
        }
    }

    // Outside report view the header is only hidden, not destroyed, so its widths and order
    // survive a change of view.
    void LayoutHeader() {
        if (!Header) return;
        if (View() != LVS_REPORT || (Style() & LVS_NOCOLUMNHEADER)) {
            ShowWindow(Header, SW_HIDE);
            return;
        }
        RECT r = Client();
        WINDOWPOS wp;
        HDLAYOUT layout;
        layout.prc = &r;
        layout.pwpos = &wp;
        // The header answers with the place it wants inside the client rectangle, which it writes
        // to wp.
        SendMessage(Header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
        // The header scrolls by being moved left, so it has to be wide enough to still reach the
        // right edge. With a client width of 300, XOffset 50 and 500 pixels of columns it becomes
        // max(350, 500) = 500 wide and covers -50 to 450.
        SetWindowPos(Header, nullptr, wp.x - XOffset, wp.y, std::max(wp.cx + XOffset, TotalWidth()), wp.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }

    // Keeps the positions inside their ranges and tells the bars.
    void Recalc() {
        const RECT c = Client();
        switch (View()) {
        case LVS_REPORT: {
            const int page = ReportPage();
            // The last permitted top row is the one that leaves a full page below it: 30 items
            // with 9 per page stop at 21. With fewer items than a page the limit is 0.
            Top = std::clamp(Top, 0, std::max(0, Count() - page));
            XOffset = std::clamp(XOffset, 0, std::max(0, TotalWidth() - static_cast<int>(c.Right)));
            SetBar(Hwnd, SB_VERT, 0, std::max(0, Count() - 1), page, Top);
            SetBar(Hwnd, SB_HORZ, 0, TotalWidth(), c.Right, XOffset);
            break;
        }
        case LVS_LIST: {
            const int cols = ListColumns(), page = VisibleListColumns();
            Top = std::clamp(Top, 0, std::max(0, cols - page));
            // The list view scrolls by whole columns through Top, so a pixel offset left over from
            // another view is dropped.
            XOffset = 0;
            SetBar(Hwnd, SB_VERT, 0, 0, 0, 0);
            SetBar(Hwnd, SB_HORZ, 0, std::max(0, cols - 1), page, Top);
            break;
        }
        default: {
            const int content = ContentHeight();
            Top = std::clamp(Top, 0, std::max(0, content - static_cast<int>(c.Bottom)));
            XOffset = 0;
            SetBar(Hwnd, SB_VERT, 0, content, c.Bottom, Top);
            SetBar(Hwnd, SB_HORZ, 0, 0, 0, 0);
            break;
        }
        }
        // Comes after the clamping because the header is placed using the corrected XOffset.
        LayoutHeader();
        InvalidateRect(Hwnd, nullptr, TRUE);
    }

    // Moves the scroll position by the least amount that brings the item into view, then lets
    // Recalc clamp it and update the bars. Invalid indices are ignored.
    void EnsureVisible(int i) {
        if (!ValidItem(i)) return;
        const RECT c = Client();
        switch (View()) {
        case LVS_REPORT: {
            // A page of 0 would put Top one past the item, so it is raised to 1. For item 12 with
            // 9 rows per page and Top 0, the new Top is 12 - 9 + 1 = 4, showing rows 4 to 12.
            const int page = std::max(1, ReportPage());
            if (i < Top) Top = i;
            else if (i >= Top + page) Top = i - page + 1;
            break;
        }
        case LVS_LIST: {
            const int col = i / RowsPerColumn(), page = VisibleListColumns();
            if (col < Top) Top = col;
            else if (col >= Top + page) Top = col - page + 1;
            break;
        }
        default: {
            // The rectangle already has Top subtracted, so the amount by which it sticks out of
            // the client area is exactly the scroll correction.
            const RECT r = ItemRect(i, LVIR_BOUNDS);
            if (r.Top < 0) Top += r.Top;
            else if (r.Bottom > c.Bottom) Top += r.Bottom - c.Bottom;
            break;
        }
        }
        Recalc();
    }

    // Goes through the items in order and settles on the first whose bounds hold the point, then
    // works out which part was hit.
    LVHITTESTINFO HitTest(POINT pt) const {
        LVHITTESTINFO ht;
        ht.pt = pt;
        ht.flags = LVHT_NOWHERE;
        for (int i = 0; i < Count(); ++i) {
            const RECT b = ItemRect(i, LVIR_BOUNDS);
            if (!b.Contains(pt)) continue;
            const RECT icon = ItemRect(i, LVIR_ICON), label = ItemRect(i, LVIR_LABEL);
            ht.iItem = i;
            // The check box has no rectangle of its own: it is the strip of StateWidth pixels just
            // left of the icon. The icon view is left out, as DrawItemDefault returns there before
            // drawing a box.
            if (StateWidth() && View() != LVS_ICON && pt.X >= icon.Left - StateWidth() && pt.X < icon.Left)
                ht.flags = LVHT_ONITEMSTATEICON;
            else if (icon.Contains(pt)) ht.flags = LVHT_ONITEMICON;
            else if (label.Contains(pt) || View() != LVS_REPORT || (Ex & LVS_EX_FULLROWSELECT))
                ht.flags = LVHT_ONITEMLABEL;
            else {
                // A report row's other cells are not the item without full-row selection.
                ht.iItem = -1;
                ht.flags = LVHT_NOWHERE;
            }
            return ht;
        }
        return ht;
    }
};

// One table for all list views in the process. An entry is made at WM_NCCREATE and removed at
// WM_NCDESTROY. Notifying the parent can end in the window being destroyed, so code looks the
// state up again after such a call instead of going on with the old pointer.
TStateTable<TListWnd>& lists() {
    static TStateTable<TListWnd> table;
    return table;
}

COLORREF BkColor(const TListWnd* s) { return s->Bk == CLR_INVALID ? GetSysColor(COLOR_WINDOW) : s->Bk; }
COLORREF FgColor(const TListWnd* s) { return s->Fg == CLR_INVALID ? GetSysColor(COLOR_WINDOWTEXT) : s->Fg; }

// Changes an item's state bits and tells the parent.
void SetState(TListWnd* s, int i, UINT state, UINT mask) {
    TLVItem& it = s->Items[size_t(i)];
    const UINT old = it.State;
    // Only the bits in mask change. With focus (1) already set, state 2 and mask 2 give 3:
    // selected, and still focused.
    UINT now = (old & ~mask) | (state & mask);
    // In a single-selection list a new selection takes the bit from all other items directly, so
    // the parent is notified only about the item being selected.
    if ((s->Style() & LVS_SINGLESEL) && (now & LVIS_SELECTED) && !(old & LVIS_SELECTED))
        for (auto& other : s->Items) other.State &= ~LVIS_SELECTED;
    // At most one item has the focus bit, and FocusItem is moved together with it.
    if ((now & LVIS_FOCUSED) && !(old & LVIS_FOCUSED)) {
        for (auto& other : s->Items) other.State &= ~LVIS_FOCUSED;
        s->FocusItem = i;
    }
    it.State = now;
    // An unchanged state causes neither a repaint nor a notification, so callers can set a whole
    // range without checking each item first.
    if (old == now) return;
    InvalidateRect(s->Hwnd, nullptr, TRUE);
    NMLISTVIEW nm;
    nm.iItem = i;
    nm.uNewState = now;
    nm.uOldState = old;
    nm.uChanged = LVIF_STATE;
    nm.lParam = it.Param;
    // Comes last, when the new state is already stored, so a handler that queries the item sees
    // it. The handler may also delete items or the window, after which neither s nor it may be
    // used.
    Notify(s->Hwnd, nm.hdr, LVN_ITEMCHANGED);
}

// Deselects through SetState so the parent hears of each item. Pass -1 to spare none.
void ClearSelection(HWND h, int except) {
    for (int i = 0;; ++i) {
        // The handler of the previous notification may have removed items or the window, so both
        // the state and the count are read afresh on each pass.
        TListWnd* s = lists().Find(h);
        if (!s || i >= s->Count()) return;
        if (i != except && (s->Items[size_t(i)].State & LVIS_SELECTED)) SetState(s, i, 0, LVIS_SELECTED);
    }
}

// Selects and focuses Item as a click or a key does: alone, added (Ctrl)
// or as the range from the anchor (Shift).
void Pick(HWND h, int item, bool ctrl, bool shift) {
    TListWnd* s = lists().Find(h);
    if (!s || !s->ValidItem(item)) return;
    const bool multi = !(s->Style() & LVS_SINGLESEL);
    // Without a valid anchor a Shift pick falls through to the Ctrl or plain case. The anchor may
    // lie on either side: anchor 5 and item 2 select 2 to 5, and items outside that range are
    // deselected.
    if (multi && shift && s->ValidItem(s->Anchor)) {
        const int a = std::min(s->Anchor, item), b = std::max(s->Anchor, item);
        for (int i = 0; (s = lists().Find(h)) && i < s->Count(); ++i)
            SetState(s, i, (i >= a && i <= b) ? LVIS_SELECTED : 0, LVIS_SELECTED);
    } else if (multi && ctrl) {
        // The exclusive or flips the selection bit, so a Ctrl pick adds an unselected item and
        // removes a selected one.
        SetState(s, item, s->Items[size_t(item)].State ^ LVIS_SELECTED, LVIS_SELECTED);
        if ((s = lists().Find(h))) s->Anchor = item;
    } else {
        // Leaves the picked item out, so one that is already selected does not send a deselect
        // followed by a select.
        ClearSelection(h, item);
        if ((s = lists().Find(h))) {
            SetState(s, item, LVIS_SELECTED, LVIS_SELECTED);
            if ((s = lists().Find(h))) s->Anchor = item;
        }
    }
    // Selection handlers may have deleted items, so the index is checked again before the focus
    // moves.
    if ((s = lists().Find(h)) && s->ValidItem(item)) {
        SetState(s, item, LVIS_FOCUSED, LVIS_FOCUSED);
        if ((s = lists().Find(h))) s->EnsureVisible(item);
    }
}

// Any state other than 2 becomes 2, so an item with no state image yet turns on at the first
// toggle. Going through SetState, the parent learns of it by LVN_ITEMCHANGED, while selection and
// focus stay as they are.
void ToggleCheck(TListWnd* s, int i) {
    const UINT cur = (s->Items[size_t(i)].State & LVIS_STATEIMAGEMASK) >> 12;
    SetState(s, i, INDEXTOSTATEIMAGEMASK(cur == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
}

// The mask strips the other format bits, such as LVCFMT_IMAGE, which would otherwise keep a
// right-aligned or centred column from matching.
UINT AlignFlags(int fmt) {
    switch (fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT: return DT_RIGHT;
    case LVCFMT_CENTER: return DT_CENTER;
    default: return DT_LEFT;
    }
}

void DrawCheck(TListWnd* s, HDC dc, int i, const RECT& icon) {
    if (!s->StateWidth()) return;
    // Centres the 13-pixel box vertically; in a 19-pixel row it starts 3 pixels down. Horizontally
    // it begins one pixel into the strip left of the icon, the one HitTest checks.
    const int top = icon.Top + (icon.Height() - 13) / 2;
    RECT box = {icon.Left - s->StateWidth() + 1, top, icon.Left - s->StateWidth() + 14, top + 13};
    const bool on = ((s->Items[size_t(i)].State & LVIS_STATEIMAGEMASK) >> 12) == 2;
    DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | (on ? DFCS_CHECKED : 0));
}

void DrawItemDefault(TListWnd* s, HDC dc, int i) {
    const TLVItem& it = s->Items[size_t(i)];
    const bool selected = (it.State & LVIS_SELECTED) != 0;
    // Without the keyboard focus the selection is hidden unless LVS_SHOWSELALWAYS asks for it, and
    // then it appears in the button colours instead of the highlight colours.
    const bool showSel = selected && (s->Focused || (s->Style() & LVS_SHOWSELALWAYS));
    const COLORREF selBk = GetSysColor(s->Focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    const COLORREF selFg = GetSysColor(s->Focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    const RECT icon = s->ItemRect(i, LVIR_ICON);
    RECT label = s->ItemRect(i, LVIR_LABEL);
    SetBkMode(dc, TRANSPARENT);
    if (s->View() == LVS_ICON) {
        const SIZE ls = s->LargeSize();
        if (s->Normal) ImageList_Draw(s->Normal, it.Image, dc, icon.Left + (icon.Width() - ls.cx) / 2, icon.Top + 2, ILD_TRANSPARENT);
        RECT calc = {label.Left + 2, label.Top, label.Right - 2, label.Bottom};
        // With DT_CALCRECT nothing is drawn; the call shrinks calc to the wrapped text so the
        // highlight can fit it.
        DrawText(dc, it.Text, -1, &calc, DT_CENTER | DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
        // Centres the highlight behind the text with one pixel to spare on each side. In a
        // 76-pixel cell, text 40 wide gets 17 to 59. Its height is cut at the label's bottom, as
        // longer text can wrap past the two lines the cell allows for.
        RECT back = {label.Left + (label.Width() - calc.Width()) / 2 - 1, label.Top, 0, 0};
        back.Right = back.Left + calc.Width() + 2;
        back.Bottom = std::min<int>(label.Bottom, label.Top + calc.Height() + 1);
        if (showSel) FillSolid(dc, back, selBk);
        SetTextColor(dc, showSel ? selFg : FgColor(s));
        RECT t = {label.Left + 2, label.Top, label.Right - 2, label.Bottom};
        DrawText(dc, it.Text, -1, &t, DT_CENTER | DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX);
        return;
    }
    DrawCheck(s, dc, i, icon);
    if (s->Small) {
        const SIZE ss = s->SmallSize();
        ImageList_Draw(s->Small, it.Image, dc, icon.Left, icon.Top + (icon.Height() - ss.cy) / 2, ILD_TRANSPARENT);
    }
    // The bar starts right of the icon, so it does not cover the icon and check box drawn just
    // before.
    if (s->View() == LVS_REPORT && (s->Ex & LVS_EX_FULLROWSELECT) && showSel) {
        const RECT row = s->ItemRect(i, LVIR_BOUNDS);
        FillSolid(dc, RECT{icon.Right, row.Top, row.Right, row.Bottom}, selBk);
    }
    // In the list and small icon views the highlight hugs the text. The 4 extra pixels match the
    // 2-pixel margins taken off on both sides before drawing.
    if (s->View() != LVS_REPORT) label.Right = std::min<int>(label.Right, label.Left + TextWidth(s->Font, it.Text) + 4);
    // Skipped with full-row selection, where the bar already lies behind the label.
    if (showSel && !(s->View() == LVS_REPORT && (s->Ex & LVS_EX_FULLROWSELECT))) FillSolid(dc, label, selBk);
    SetTextColor(dc, showSel ? selFg : FgColor(s));
    const int fmt0 = s->Cols.empty() ? LVCFMT_LEFT : s->Cols[0].Fmt;
    RECT t = {label.Left + 2, label.Top, label.Right - 2, label.Bottom};
    DrawText(dc, it.Text, -1, &t, AlignFlags(fmt0) | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    if (s->View() != LVS_REPORT) return;
    // The other cells take the highlight text colour only when the row bar is behind them;
    // otherwise they stand on the normal background.
    const bool rowSel = showSel && (s->Ex & LVS_EX_FULLROWSELECT);
    SetTextColor(dc, rowSel ? selFg : FgColor(s));
    for (size_t c = 1; c < s->Cols.size(); ++c) {
        // Sub may be shorter than the column list; the columns beyond it stay blank for this item.
        if (c - 1 >= it.Sub.size()) break;
        const int left = s->ColumnLeft(static_cast<int>(c)) - s->XOffset;
        RECT cell = {left + 6, label.Top, left + s->Cols[c].Width - 6, label.Bottom};
        DrawText(dc, it.Sub[c - 1], -1, &cell,
                 AlignFlags(s->Cols[c].Fmt) | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
}

// Paint calls this before the items, so their highlights and text go over the lines.
void DrawGrid(TListWnd* s, HDC dc) {
    if (s->View() != LVS_REPORT || !(s->Ex & LVS_EX_GRIDLINES)) return;
    const RECT c = s->Client();
    const COLORREF line = GetSysColor(COLOR_BTNFACE);
    HBRUSH b = CreateSolidBrush(line);
    const int top = s->HeaderHeight();
    int x = -s->XOffset;
    // Follows the display order, since the widths have to be added up from left to right as the
    // columns appear.
    for (int col : s->Order()) {
        x += s->Cols[size_t(col)].Width;
        RECT v = {x - 1, top, x, c.Bottom};
        FillRect(dc, &v, b);
    }
    // Lines lie on the last pixel row of each item: with a 20-pixel header and 19-pixel rows at y
    // = 38, 57 and so on. They continue to the bottom of the window, past the last item.
    for (int y = top + s->RowHeight() - 1; y < c.Bottom; y += s->RowHeight()) {
        RECT hz = {0, y, c.Right, y + 1};
        FillRect(dc, &hz, b);
    }
    DeleteObject(b);
}

// Draws the whole client area, offering each stage to the parent as NM_CUSTOMDRAW. The parent's
// replies choose what follows: per-item notifications, the default drawing of an item and the
// post-paint calls. Since each reply comes from outside code, s is looked up again after it, while
// dc stays in use until EndPaint.
void Paint(TListWnd* s) {
    HWND h = s->Hwnd;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    if (!dc) return;
    const RECT client = s->Client();
    HGDIOBJ oldFont = SelectObject(dc, ViewFont(s->Font));
    // WM_ERASEBKGND draws nothing and returns 1, so the background has to be filled here.
    FillSolid(dc, client, BkColor(s));
    NMCUSTOMDRAW pre;
    pre.dwDrawStage = CDDS_PREPAINT;
    pre.hdc = dc;
    pre.rc = client;
    const LRESULT want = Notify(h, pre.hdr, NM_CUSTOMDRAW);
    if ((s = lists().Find(h))) DrawGrid(s, dc);
    for (int i = 0; s && i < s->Count(); ++i) {
        const RECT b = s->ItemRect(i, LVIR_BOUNDS);
        // Skips items that are scrolled out, so the parent gets no notification for them. With Top
        // 3, a 20-pixel header and 19-pixel rows, item 2 ends at y = 20, just under the header.
        if (b.Bottom <= s->HeaderHeight() || b.Top >= client.Bottom || b.Right <= 0 || b.Left >= client.Right) continue;
        // Declared outside the condition so that the post-paint notification can reuse what was
        // filled in for the pre-paint one.
        NMLVCUSTOMDRAW cd;
        LRESULT r = CDRF_DODEFAULT;
        if (want & CDRF_NOTIFYITEMDRAW) {
            const UINT st = s->Items[size_t(i)].State;
            cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
            cd.nmcd.hdc = dc;
            cd.nmcd.rc = b;
            cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(i);
            cd.nmcd.uItemState = ((st & LVIS_SELECTED) ? CDIS_SELECTED : 0) | ((st & LVIS_FOCUSED) && s->Focused ? CDIS_FOCUS : 0);
            cd.nmcd.lItemlParam = s->Items[size_t(i)].Param;
            cd.clrText = FgColor(s);
            cd.clrTextBk = BkColor(s);
            r = Notify(h, cd.nmcd.hdr, NM_CUSTOMDRAW);
            // The window is gone, so no more items are drawn; the code after the loop still
            // restores the font and ends the painting.
            if (!(s = lists().Find(h))) break;
        }
        // The handler may have deleted items, so the index is checked again before it is used.
        if (!(r & CDRF_SKIPDEFAULT) && s->ValidItem(i)) {
            // The handler may have left another font selected in the device context, so ours is
            // selected again for each item.
            SelectObject(dc, ViewFont(s->Font));
            DrawItemDefault(s, dc, i);
        }
        if (r & CDRF_NOTIFYPOSTPAINT) {
            cd.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
            Notify(h, cd.nmcd.hdr, NM_CUSTOMDRAW);
            if (!(s = lists().Find(h))) break;
        }
    }
    if (s && (want & CDRF_NOTIFYPOSTPAINT)) {
        pre.dwDrawStage = CDDS_POSTPAINT;
        Notify(h, pre.hdr, NM_CUSTOMDRAW);
    }
    SelectObject(dc, oldFont);
    EndPaint(h, &ps);
}

// hi.pszText points into text, so the caller must keep text alive and unchanged until the header
// has processed the message.
void HeaderItemOf(const TLVColumn& c, HDITEM& hi, String& text) {
    text = c.Text;
    hi.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_IMAGE;
    hi.cxy = c.Width;
    hi.pszText = text.data();
    hi.fmt = (c.Fmt & LVCFMT_JUSTIFYMASK) | HDF_STRING | ((c.Fmt & LVCFMT_IMAGE) ? HDF_IMAGE : 0);
    hi.iImage = c.Image;
}

// Changes only the drag bit and keeps the rest of the header's style, so it can follow an extended
// style set after the header was made.
void UpdateHeaderStyle(TListWnd* s) {
    if (!s->Header) return;
    LONG_PTR st = GetWindowLongPtr(s->Header, GWL_STYLE);
    st = (s->Ex & LVS_EX_HEADERDRAGDROP) ? (st | HDS_DRAGDROP) : (st & ~LONG_PTR(HDS_DRAGDROP));
    SetWindowLongPtr(s->Header, GWL_STYLE, st);
}

// The header child, made the first time the view shows columns.
void EnsureHeader(TListWnd* s) {
    HWND h = s->Hwnd;
    // Makes the function harmless to call again, as WM_STYLECHANGED does after every style change.
    // An existing header is kept.
    if (s->Header || s->View() != LVS_REPORT || (s->Style() & LVS_NOCOLUMNHEADER)) return;
    // Made without WS_VISIBLE and with no size; LayoutHeader places and shows it later.
    DWORD style = WS_CHILD | HDS_HORZ | HDS_FULLDRAG | ((s->Style() & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS);
    if (s->Ex & LVS_EX_HEADERDRAGDROP) style |= HDS_DRAGDROP;
    HWND header = CreateWindowEx(0, WC_HEADER, "", style, 0, 0, 0, 0, h, nullptr, nullptr, nullptr);
    // Creating a child sends messages that can reach the parent, so the state is looked up again
    // before the handle is stored.
    if (!(s = lists().Find(h)) || !header) return;
    s->Header = header;
    SendMessage(header, WM_SETFONT, reinterpret_cast<WPARAM>(s->Font), 0);
    // Passes on columns added while there was no header. Later ones reach it directly from
    // LVM_INSERTCOLUMN.
    for (size_t c = 0; c < s->Cols.size(); ++c) {
        HDITEM hi;
        String text;
        HeaderItemOf(s->Cols[c], hi, text);
        SendMessage(header, HDM_INSERTITEM, c, reinterpret_cast<LPARAM>(&hi));
    }
    if (s->Small) SendMessage(header, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(s->Small));
}

LRESULT HeaderNotify(TListWnd* s, NMHDR* hdr) {
    HWND h = s->Hwnd;
    const auto* nm = reinterpret_cast<const NMHEADER*>(hdr);
    switch (hdr->code) {
    case HDN_ITEMCHANGED:
        // Cols is the copy that layout and drawing use, so a width dragged in the header is taken
        // over here. The header's item index equals the column index whatever the display order.
        if (nm->pitem && (nm->pitem->mask & HDI_WIDTH) && nm->iItem >= 0 && nm->iItem < static_cast<int>(s->Cols.size())) {
            s->Cols[size_t(nm->iItem)].Width = nm->pitem->cxy;
            s->Recalc();
        }
        return 0;
    case HDN_ITEMCLICK: {
        NMLISTVIEW lv;
        lv.iSubItem = nm->iItem;
        Notify(h, lv.hdr, LVN_COLUMNCLICK);
        return 0;
    }
    // A nonzero reply makes the header refuse the drag.
    case HDN_BEGINDRAG: return (s->Ex & LVS_EX_HEADERDRAGDROP) ? 0 : 1;
    // The new order needs no storing, because Order asks the header each time.
    case HDN_ENDDRAG: InvalidateRect(h, nullptr, TRUE); return 0;
    default: return 0;
    }
}

// Turns a pixel distance into the unit of the current view. In a report with 19-pixel rows dy = 40
// moves 2 rows, and distances under one row are dropped. Recalc then clamps the result.
void ScrollBy(TListWnd* s, int dx, int dy) {
    switch (s->View()) {
    case LVS_REPORT:
        s->Top += dy / std::max(1, s->RowHeight());
        s->XOffset += dx;
        break;
    case LVS_LIST: s->Top += dx / std::max(1, s->ListColumnWidth()); break;
    default: s->Top += dy; break;
    }
    s->Recalc();
}

LRESULT KeyDown(TListWnd* s, WPARAM vk) {
    HWND h = s->Hwnd;
    if (s->Count() == 0) return 0;
    const int cur = s->ValidItem(s->FocusItem) ? s->FocusItem : -1;
    const int last = s->Count() - 1;
    int step = 0;
    const DWORD view = s->View();
    // Distance between neighbours sideways in list view, where items run downwards, and between
    // rows in the icon views. With 10 rows per list column, Right goes from item 3 to 13.
    const int across = view == LVS_LIST ? s->RowsPerColumn() : (view == LVS_REPORT ? 1 : s->CellsPerRow());
    switch (vk) {
    case VK_UP: step = view == LVS_REPORT || view == LVS_LIST ? -1 : -across; break;
    case VK_DOWN: step = view == LVS_REPORT || view == LVS_LIST ? 1 : across; break;
    case VK_LEFT: step = view == LVS_REPORT ? 0 : (view == LVS_LIST ? -across : -1); break;
    case VK_RIGHT: step = view == LVS_REPORT ? 0 : (view == LVS_LIST ? across : 1); break;
    // One item less than a page, so an item of the old page stays in view: with 9 rows the step is
    // 8. In the icon views CountPerPage returns the item count, so the jump reaches the first or
    // last item.
    case VK_PRIOR: step = -std::max(1, s->CountPerPage() - 1); break;
    case VK_NEXT: step = std::max(1, s->CountPerPage() - 1); break;
    case VK_HOME: Pick(h, 0, false, Pressed(VK_SHIFT)); return 0;
    case VK_END: Pick(h, last, false, Pressed(VK_SHIFT)); return 0;
    // The space bar only toggles the check box of the focused item; selection does not change.
    case VK_SPACE:
        if (s->StateWidth() && cur >= 0) ToggleCheck(s, cur);
        return 0;
    case VK_RETURN: {
        NMHDR hdr;
        Notify(h, hdr, NM_RETURN);
        return 0;
    }
    default: return 0;
    }
    // A report has a single column of items, so Left and Right scroll sideways by 10 pixels, the
    // same step as the scroll bar's arrows.
    if (view == LVS_REPORT && (vk == VK_LEFT || vk == VK_RIGHT)) {
        s->XOffset += vk == VK_LEFT ? -10 : 10;
        s->Recalc();
        return 0;
    }
    if (step == 0) return 0;
    // With no focused item the first key press goes to item 0. Otherwise the target is held inside
    // the list: from item 7 of 10, a step of 8 stops at 9.
    Pick(h, cur < 0 ? 0 : std::clamp(cur + step, 0, last), Pressed(VK_CONTROL), Pressed(VK_SHIFT));
    return 0;
}

// Fills only the fields named in the caller's mask. A subitem that was never written reads as
// empty text and image -1.
void ReadItem(const TLVItem& it, LVITEM* lv) {
    const int sub = lv->iSubItem;
    if (lv->mask & LVIF_TEXT) {
        // One branch yields a temporary string; binding it to a const reference keeps it alive
        // until the copy is done.
        const String& t = sub == 0 ? it.Text : (size_t(sub - 1) < it.Sub.size() ? it.Sub[size_t(sub - 1)] : String());
        CopyText(t, lv->pszText, lv->cchTextMax);
    }
    if (lv->mask & LVIF_IMAGE)
        lv->iImage = sub == 0 ? it.Image : (size_t(sub - 1) < it.SubImage.size() ? it.SubImage[size_t(sub - 1)] : -1);
    if (lv->mask & LVIF_STATE) lv->state = it.State & lv->stateMask;
    if (lv->mask & LVIF_PARAM) lv->lParam = it.Param;
}

// Needs a column of 1 or more, as 0 would wrap round in the unsigned subtraction. Writing column 3
// of an item with no subitems grows Sub to three entries and leaves columns 1 and 2 empty.
void WriteSub(TLVItem& it, int sub, const LVITEM* lv) {
    const size_t k = size_t(sub - 1);
    if (it.Sub.size() <= k) it.Sub.resize(k + 1);
    if (it.SubImage.size() <= k) it.SubImage.resize(k + 1, -1);
    if (lv->mask & LVIF_TEXT) it.Sub[k] = lv->pszText ? String(lv->pszText) : String();
    if (lv->mask & LVIF_IMAGE) it.SubImage[k] = lv->iImage;
}

LRESULT ListWndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        lists().Create(h);
        return DefWindowProc(h, msg, wParam, lParam);
    }
    // Before WM_NCCREATE and after WM_NCDESTROY there is no state, so such messages get the
    // default handling.
    TListWnd* s = lists().Find(h);
    if (!s) return DefWindowProc(h, msg, wParam, lParam);
    switch (msg) {
    case WM_CREATE:
        EnsureHeader(s);
        if ((s = lists().Find(h))) s->Recalc();
        return 0;
    case WM_NCDESTROY:
        lists().Destroy(h);
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_SETFONT:
        s->Font = reinterpret_cast<HFONT>(wParam);
        // The header uses the same font. As it is sent a message, the state is looked up again
        // before Recalc adapts to the new line height.
        if (s->Header) SendMessage(s->Header, WM_SETFONT, wParam, lParam);
        if ((s = lists().Find(h))) s->Recalc();
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->Font);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(s); return 0;
    case WM_SIZE: s->Recalc(); return DefWindowProc(h, msg, wParam, lParam);
    case WM_STYLECHANGED:
        if (s->Header && (s->Style() & LVS_NOCOLUMNHEADER)) {
            HWND header = s->Header;
            // Cleared before the header is destroyed, so messages sent during the destruction no
            // longer find it in use.
            s->Header = nullptr;
            DestroyWindow(header);
            if (!(s = lists().Find(h))) return 0;
        }
        EnsureHeader(s);
        if ((s = lists().Find(h))) {
            // Top counts rows, columns or pixels depending on the view, so an old value would mean
            // something else after a switch.
            s->Top = s->XOffset = 0;
            s->Recalc();
        }
        return 0;
    case WM_NOTIFY: {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        // Only the header's own notifications are handled; those of other children get 0.
        if (hdr && s->Header && hdr->hwndFrom == s->Header) return HeaderNotify(s, hdr);
        return 0;
    }
    // Lets the arrow keys and characters reach the list inside a dialog, which would otherwise use
    // the arrows to move between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        s->Focused = msg == WM_SETFOCUS;
        InvalidateRect(h, nullptr, TRUE);
        NMHDR hdr;
        Notify(h, hdr, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // Taking the focus sends messages that reach the parent, hence the new lookup before the
        // hit test.
        if (GetFocus() != h) SetFocus(h);
        if (!(s = lists().Find(h))) return 0;
        const LVHITTESTINFO ht = s->HitTest({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        const bool ctrl = (wParam & MK_CONTROL) != 0, shift = (wParam & MK_SHIFT) != 0;
        // A click on empty space drops the selection, but with Ctrl held it is kept.
        if (ht.iItem < 0) {
            if (!ctrl) ClearSelection(h, -1);
            return 0;
        }
        // A click on the check box toggles it without selecting the item. The second press of a
        // double click comes here too and toggles it again.
        if (ht.flags & LVHT_ONITEMSTATEICON) {
            ToggleCheck(s, ht.iItem);
            return 0;
        }
        // Runs before NM_DBLCLK is sent, so the parent already finds the item selected and
        // focused.
        Pick(h, ht.iItem, ctrl, shift);
        if (msg == WM_LBUTTONDBLCLK) {
            NMHDR hdr;
            Notify(h, hdr, NM_DBLCLK);
        }
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        NMHDR hdr;
        Notify(h, hdr, msg == WM_LBUTTONUP ? NM_CLICK : NM_RCLICK);
        return 0;
    }
    case WM_KEYDOWN: return KeyDown(s, wParam);
    case WM_MOUSEWHEEL: {
        // The high word is signed: 240 gives 2 and -120 gives -1. Turning the wheel up is positive
        // and has to lower the position, hence the subtraction.
        const int notches = static_cast<SHORT>(HIWORD(wParam)) / 120;
        if (s->View() == LVS_LIST) s->Top -= notches;
        else if (s->View() == LVS_REPORT) s->Top -= 3 * notches;
        else s->Top -= 3 * notches * s->RowHeight();
        s->Recalc();
        return 0;
    }
    case WM_VSCROLL: {
        const RECT c = s->Client();
        if (s->View() == LVS_REPORT) {
            const int page = s->ReportPage();
            s->Top = ScrollRequest(wParam, s->Top, 1, page, std::max(0, s->Count() - page));
        } else if (s->View() != LVS_LIST) {
            // In the icon views Top is in pixels, so a line step is one row height and a page is
            // the client height.
            s->Top = ScrollRequest(wParam, s->Top, s->RowHeight(), c.Bottom, std::max(0, s->ContentHeight() - int(c.Bottom)));
        }
        s->Recalc();
        return 0;
    }
    case WM_HSCROLL: {
        const RECT c = s->Client();
        if (s->View() == LVS_LIST) {
            const int page = s->VisibleListColumns();
            s->Top = ScrollRequest(wParam, s->Top, 1, page, std::max(0, s->ListColumns() - page));
        } else if (s->View() == LVS_REPORT) {
            s->XOffset = ScrollRequest(wParam, s->XOffset, 10, c.Right, std::max(0, s->TotalWidth() - int(c.Right)));
        }
        s->Recalc();
        return 0;
    }
    case LVM_GETBKCOLOR: return static_cast<LRESULT>(BkColor(s));
    case LVM_SETBKCOLOR:
        s->Bk = static_cast<COLORREF>(lParam);
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    case LVM_FIRST + 36: // LVM_SETTEXTCOLOR
        s->Fg = static_cast<COLORREF>(lParam);
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    case LVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wParam == LVSIL_SMALL ? s->Small : wParam == LVSIL_STATE ? s->StateList : s->Normal);
    case LVM_SETIMAGELIST: {
        HIMAGELIST& slot = wParam == LVSIL_SMALL ? s->Small : wParam == LVSIL_STATE ? s->StateList : s->Normal;
        HIMAGELIST old = slot;
        // The list is stored but never destroyed by this control, and the previous one goes back
        // to the caller.
        slot = reinterpret_cast<HIMAGELIST>(lParam);
        if (wParam == LVSIL_SMALL && s->Header) SendMessage(s->Header, HDM_SETIMAGELIST, 0, lParam);
        if ((s = lists().Find(h))) s->Recalc();
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETITEMCOUNT: return s->Count();
    case LVM_GETITEM: {
        auto* lv = reinterpret_cast<LVITEM*>(lParam);
        if (!lv || !s->ValidItem(lv->iItem)) return FALSE;
        ReadItem(s->Items[size_t(lv->iItem)], lv);
        return TRUE;
    }
    case LVM_SETITEM:
    case LVM_SETITEMTEXT: {
        auto* lv = reinterpret_cast<LVITEM*>(lParam);
        const int i = msg == LVM_SETITEMTEXT ? static_cast<int>(wParam) : (lv ? lv->iItem : -1);
        if (!lv || !s->ValidItem(i)) return FALSE;
        TLVItem& it = s->Items[size_t(i)];
        // Works on a copy, so that limiting the mask to the text for LVM_SETITEMTEXT does not
        // alter the caller's structure.
        LVITEM copy = *lv;
        if (msg == LVM_SETITEMTEXT) copy.mask = LVIF_TEXT;
        if (copy.iSubItem > 0) WriteSub(it, copy.iSubItem, &copy);
        else {
            if (copy.mask & LVIF_TEXT) it.Text = copy.pszText ? String(copy.pszText) : String();
            if (copy.mask & LVIF_IMAGE) it.Image = copy.iImage;
            if (copy.mask & LVIF_PARAM) it.Param = copy.lParam;
        }
        // Last of the writes, because it notifies the parent, whose handler may delete the item
        // that it refers to.
        if (copy.mask & LVIF_STATE) SetState(s, i, copy.state, copy.stateMask);
        if ((s = lists().Find(h))) s->Recalc();
        return TRUE;
    }
    case LVM_INSERTITEM: {
        auto* lv = reinterpret_cast<LVITEM*>(lParam);
        if (!lv) return -1;
        // An index past the end appends and a negative one inserts at the front; the index
        // actually used is returned.
        const int at = std::clamp(lv->iItem, 0, s->Count());
        TLVItem it;
        if (lv->mask & LVIF_TEXT) it.Text = lv->pszText ? String(lv->pszText) : String();
        if (lv->mask & LVIF_IMAGE) it.Image = lv->iImage;
        if (lv->mask & LVIF_PARAM) it.Param = lv->lParam;
        // Selection and focus bits are not accepted here. Stored directly, they would bypass
        // SetState, which keeps FocusItem and the single-selection rule.
        if (lv->mask & LVIF_STATE) it.State = lv->state & lv->stateMask & ~(LVIS_SELECTED | LVIS_FOCUSED);
        if ((s->Ex & LVS_EX_CHECKBOXES) && !(it.State & LVIS_STATEIMAGEMASK)) it.State |= INDEXTOSTATEIMAGEMASK(1);
        s->Items.insert(s->Items.begin() + at, std::move(it));
        // Keeps focus and anchor on the same items: focus 3 becomes 4 after an insertion at 1. The
        // value -1 is below any position and stays as it is.
        if (s->FocusItem >= at) ++s->FocusItem;
        if (s->Anchor >= at) ++s->Anchor;
        s->Recalc();
        return at;
    }
    case LVM_DELETEITEM: {
        const int i = static_cast<int>(wParam);
        if (!s->ValidItem(i)) return FALSE;
        s->Items.erase(s->Items.begin() + i);
        if (s->FocusItem == i) s->FocusItem = -1;
        else if (s->FocusItem > i) --s->FocusItem;
        // The anchor is dropped when its item or an earlier one goes, so the next Shift pick acts
        // as a plain or Ctrl pick and sets a new one.
        if (s->Anchor >= i) s->Anchor = -1;
        s->Recalc();
        return TRUE;
    }
    case LVM_DELETEALLITEMS:
        s->Items.clear();
        s->FocusItem = s->Anchor = -1;
        s->Top = 0;
        s->Recalc();
        return TRUE;
    case LVM_GETNEXTITEM: {
        // The search begins after the given index, so -1 includes item 0. The signed casts keep
        // that -1 intact, and given flags must all match.
        for (int i = static_cast<int>(static_cast<intptr_t>(wParam)) + 1; i < s->Count(); ++i) {
            const UINT st = s->Items[size_t(i)].State;
            const UINT f = static_cast<UINT>(lParam);
            if ((f & LVNI_SELECTED) && !(st & LVIS_SELECTED)) continue;
            if ((f & LVNI_FOCUSED) && !(st & LVIS_FOCUSED)) continue;
            return i;
        }
        return -1;
    }
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        const int i = static_cast<int>(wParam);
        if (!r || !s->ValidItem(i)) return FALSE;
        // The rectangle is also input: Top carries the subitem index and Left the LVIR_ code. Both
        // are read before the result overwrites them. Subitem 0 is answered like LVM_GETITEMRECT.
        if (msg == LVM_GETSUBITEMRECT && r->Top > 0) {
            const int sub = r->Top;
            if (s->View() != LVS_REPORT || sub >= static_cast<int>(s->Cols.size())) return FALSE;
            const RECT b = s->ItemRect(i, LVIR_BOUNDS);
            const int left = s->ColumnLeft(sub) - s->XOffset;
            *r = {left, b.Top, left + s->Cols[size_t(sub)].Width, b.Bottom};
            return TRUE;
        }
        *r = s->ItemRect(i, r->Left);
        return TRUE;
    }
    case LVM_GETSTRINGWIDTH: return lParam ? TextWidth(s->Font, reinterpret_cast<const char*>(lParam)) : 0;
    case LVM_HITTEST: {
        auto* ht = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!ht) return -1;
        const LVHITTESTINFO r = s->HitTest(ht->pt);
        ht->flags = r.flags;
        ht->iItem = r.iItem;
        return r.iItem;
    }
    case LVM_ENSUREVISIBLE: s->EnsureVisible(static_cast<int>(wParam)); return TRUE;
    case LVM_SCROLL: ScrollBy(s, static_cast<int>(static_cast<intptr_t>(wParam)), static_cast<int>(lParam)); return TRUE;
    case LVM_GETCOLUMN: {
        auto* c = reinterpret_cast<LVCOLUMN*>(lParam);
        const int i = static_cast<int>(wParam);
        if (!c || i < 0 || i >= static_cast<int>(s->Cols.size())) return FALSE;
        const TLVColumn& col = s->Cols[size_t(i)];
        if (c->mask & LVCF_FMT) c->fmt = col.Fmt;
        if (c->mask & LVCF_WIDTH) c->cx = col.Width;
        if (c->mask & LVCF_TEXT) CopyText(col.Text, c->pszText, c->cchTextMax);
        if (c->mask & LVCF_IMAGE) c->iImage = col.Image;
        return TRUE;
    }
    case LVM_SETCOLUMN:
    case LVM_INSERTCOLUMN: {
        auto* c = reinterpret_cast<LVCOLUMN*>(lParam);
        if (!c) return msg == LVM_INSERTCOLUMN ? -1 : FALSE;
        int i = static_cast<int>(wParam);
        if (msg == LVM_INSERTCOLUMN) {
            i = std::clamp(i, 0, static_cast<int>(s->Cols.size()));
            s->Cols.insert(s->Cols.begin() + i, TLVColumn{});
            for (auto& it : s->Items)
                if (i > 0 && size_t(i - 1) < it.Sub.size()) {
                    it.Sub.insert(it.Sub.begin() + (i - 1), String());
                    if (size_t(i - 1) < it.SubImage.size()) it.SubImage.insert(it.SubImage.begin() + (i - 1), -1);
                }
        } else if (i < 0 || i >= static_cast<int>(s->Cols.size())) {
            return FALSE;
        }
        TLVColumn& col = s->Cols[size_t(i)];
        if (c->mask & LVCF_FMT) col.Fmt = c->fmt;
        if (c->mask & LVCF_WIDTH) col.Width = std::max(0, c->cx);
        if (c->mask & LVCF_TEXT) col.Text = c->pszText ? String(c->pszText) : String();
        if (c->mask & LVCF_IMAGE) col.Image = c->iImage;
        // The header has to hold the same columns at the same indices as Cols, since HeaderNotify
        // and Order use its indices to reach into Cols.
        if (s->Header) {
            HDITEM hi;
            String text;
            HeaderItemOf(col, hi, text);
            SendMessage(s->Header, msg == LVM_INSERTCOLUMN ? HDM_INSERTITEM : HDM_SETITEM, static_cast<WPARAM>(i),
                        reinterpret_cast<LPARAM>(&hi));
        }
        if ((s = lists().Find(h))) s->Recalc();
        return msg == LVM_INSERTCOLUMN ? i : TRUE;
    }
    case LVM_DELETECOLUMN: {
        const int i = static_cast<int>(wParam);
        if (i < 0 || i >= static_cast<int>(s->Cols.size())) return FALSE;
        s->Cols.erase(s->Cols.begin() + i);
        for (auto& it : s->Items)
            if (i > 0 && size_t(i - 1) < it.Sub.size()) it.Sub.erase(it.Sub.begin() + (i - 1));
        if (s->Header) SendMessage(s->Header, HDM_DELETEITEM, static_cast<WPARAM>(i), 0);
        if ((s = lists().Find(h))) s->Recalc();
        return TRUE;
    }
    case LVM_GETCOLUMNWIDTH: {
        const int i = static_cast<int>(wParam);
        // List columns share one computed width, so the index is ignored there.
        if (s->View() == LVS_LIST) return s->ListColumnWidth();
        return i >= 0 && i < static_cast<int>(s->Cols.size()) ? s->Cols[size_t(i)].Width : 0;
    }
    case LVM_SETCOLUMNWIDTH: {
        const int i = static_cast<int>(wParam);
        if (i < 0 || i >= static_cast<int>(s->Cols.size())) return FALSE;
        LVCOLUMN c;
        c.mask = LVCF_WIDTH;
        c.cx = static_cast<int>(LOWORD(lParam));
        // Goes through LVM_SETCOLUMN with only the width in the mask, so text and format stay and
        // the header is updated by the same code.
        return ListWndProc(h, LVM_SETCOLUMN, wParam, reinterpret_cast<LPARAM>(&c));
    }
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(s->Header);
    case LVM_GETTOPINDEX:
        if (s->View() == LVS_REPORT) return s->Top;
        // Top counts columns in list view, so the first visible item is Top times the rows: column
        // 2 with 10 rows gives 20.
        if (s->View() == LVS_LIST) return s->Top * s->RowsPerColumn();
        return 0;
    case LVM_GETCOUNTPERPAGE: return s->CountPerPage();
    case LVM_SETITEMSTATE: {
        auto* lv = reinterpret_cast<LVITEM*>(lParam);
        if (!lv) return FALSE;
        const int i = static_cast<int>(static_cast<intptr_t>(wParam));
        // Index -1 means every item. The state is looked up on each pass because each change can
        // notify the parent.
        if (i == -1) {
            for (int k = 0; (s = lists().Find(h)) && k < s->Count(); ++k) SetState(s, k, lv->state, lv->stateMask);
            return TRUE;
        }
        if (!s->ValidItem(i)) return FALSE;
        SetState(s, i, lv->state, lv->stateMask);
        return TRUE;
    }
    case LVM_GETITEMSTATE: {
        const int i = static_cast<int>(wParam);
        return s->ValidItem(i) ? s->Items[size_t(i)].State & static_cast<UINT>(lParam) : 0;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD old = s->Ex;
        // A mask of 0 means that all bits are replaced; otherwise bits outside the mask keep their
        // old value.
        const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
        s->Ex = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
        // When check boxes are switched on, items without a state image start as unchecked. The
        // bits are set directly, so no notifications are sent. Items that already have a state
        // image keep it.
        if ((s->Ex & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES))
            for (auto& it : s->Items)
                if (!(it.State & LVIS_STATEIMAGEMASK)) it.State |= INDEXTOSTATEIMAGEMASK(1);
        UpdateHeaderStyle(s);
        // Check boxes change the row height and label positions, so the layout is worked out
        // again.
        s->Recalc();
        return static_cast<LRESULT>(old);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return static_cast<LRESULT>(s->Ex);
    default: return DefWindowProc(h, msg, wParam, lParam);
    }
}

} // namespace

void RegisterListViewClass() {
    WNDCLASS existing;
    // Makes repeated calls harmless: if the class already exists, nothing is registered.
    if (GetClassInfo(nullptr, WC_LISTVIEW, &existing)) return;
    WNDCLASS wc;
    // CS_DBLCLKS is needed for the window to receive WM_LBUTTONDBLCLK, from which NM_DBLCLK is
    // sent.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = ListWndProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = WC_LISTVIEW;
    RegisterClass(&wc);
}

} // namespace kx
