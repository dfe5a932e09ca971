// The tree view's window class.
//
// Rows are the items whose ancestors are all expanded, in depth-first
// order, one item height each. The vertical scroll position is the index of
// the top row (range: 0 .. rows - 1, page: the rows that fit); the
// horizontal one is in pixels (range: 0 .. the widest label's right edge,
// page: the client width). An item at level L starts (L + 1) * Indent pixels
// in with TVS_LINESATROOT, L * Indent without; its button sits in the indent
// slot just left of it, then come its image and its label.
#include "platform/controls/ComCtrlsViewsInternal.h"

#include <unordered_set>

namespace kx {

using namespace views;

// Implements the native tree window that answers TVM_ messages and reports user actions as
// notices. An item's address doubles as the HTREEITEM handed out; parents own their children, and
// each window's state also lists the handles still in use. TreeWndProc finds that state and passes
// work to helpers, which change items and then recompute scroll positions and bars. A notice can
// run a handler that deletes items or destroys the window, so state fetched before a Notify must
// be looked up again, and items checked with Valid, before further use.
struct TTreeItemData {
    // Null for a root. The link does not own; ownership runs downward through Children.
    TTreeItemData* Parent = nullptr;
    std::vector<std::unique_ptr<TTreeItemData>> Children;
    String Text;
    int Image = -1;
    // Below 0, a selected item is drawn with Image instead.
    int SelImage = -1;
    UINT State = 0;
    // The caller's value, handed back unchanged in notices and by TVM_GETITEM.
    LPARAM Param = 0;
    int ChildrenFlag = 0; // cChildren: 1 shows a button without children
};

namespace {

using TItem = TTreeItemData;

// State of one window. Rows are not stored but derived from the items on demand, so there is no
// second copy to keep in step when branches open or close.
struct TTreeWnd {
    HWND Hwnd = nullptr;
    std::vector<std::unique_ptr<TItem>> Roots;
    // Holds the address of each item in the tree. Insert adds to it and Forget removes from it,
    // before the memory is released.
    std::unordered_set<TItem*> Live;
    // The selected item or null. Select keeps the item's TVIS_SELECTED bit in step with it, which
    // is why insertion and TVM_SETITEM mask that bit out.
    TItem* Caret = nullptr;
    int Indent = 19;
    // 0 means the height follows from font and images.
    int FixedHeight = 0;
    HFONT Font = nullptr;
    // Handles set by the caller; they are stored and replaced here but not destroyed.
    HIMAGELIST Normal = nullptr, StateList = nullptr;
    // CLR_INVALID stands for the system window colours, looked up at drawing time.
    COLORREF Bk = CLR_INVALID, Fg = CLR_INVALID;
    int Top = 0;
    int XOffset = 0;
    bool Focused = false;

    DWORD Style() const { return static_cast<DWORD>(GetWindowLongPtr(Hwnd, GWL_STYLE)); }
    // Looks the address up without dereferencing it, so a handle whose item is already gone can be
    // tested.
    bool Valid(HTREEITEM i) const { return i && Live.count(i) != 0; }
    // Room for the text line plus 3 pixels or for the image, whichever is taller: a 13-pixel line
    // gives 16, a 32-pixel image raises that to 32.
    int ItemHeight() const {
        if (FixedHeight > 0) return FixedHeight;
        return std::max(FontLineHeight(Font) + 3, static_cast<int>(ImageSize(Normal).cy));
    }
    RECT Client() const {
        RECT r{};
        GetClientRect(Hwnd, &r);
        return r;
    }
    // Whole rows only: 100 pixels at 16 per row give 6. The inner max avoids a division by zero.
    int VisibleCount() const { return std::max(0, Client().Bottom / std::max(1, ItemHeight())); }
    std::vector<std::unique_ptr<TItem>>& SiblingsOf(TItem* parent) { return parent ? parent->Children : Roots; }
    static int Level(const TItem* i) {
        int l = 0;
        for (const TItem* p = i->Parent; p; p = p->Parent) ++l;
        return l;
    }
    static bool Expanded(const TItem* i) { return (i->State & TVIS_EXPANDED) != 0; }
    static bool ShowsButton(const TItem* i) { return !i->Children.empty() || i->ChildrenFlag > 0; }
    // Adds an item, then descends if it is expanded, which yields the rows from top to bottom.
    void CollectRows(std::vector<TItem*>& rows, const std::vector<std::unique_ptr<TItem>>& list) const {
        for (const auto& c : list) {
            rows.push_back(c.get());
            if (Expanded(c.get())) CollectRows(rows, c->Children);
        }
    }
    // Built afresh on each call. Row numbers taken from the result hold until items are added,
    // removed, expanded or collapsed.
    std::vector<TItem*> Rows() const {
        std::vector<TItem*> rows;
        CollectRows(rows, Roots);
        return rows;
    }
    // -1 means that the item is hidden under a collapsed ancestor or not in the tree.
    int RowOf(const TItem* item, const std::vector<TItem*>& rows) const {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == item) return static_cast<int>(i);
        return -1;
    }
    // Left edge of the image. With Indent 19, lines at the root and no scrolling, a root starts at
    // 19 and its child at 38.
    int ItemLeft(const TItem* i) const {
        const int root = (Style() & TVS_LINESATROOT) ? 1 : 0;
        return (Level(i) + root) * Indent - XOffset;
    }
    int ImageWidth() const { return Normal ? ImageSize(Normal).cx + 3 : 0; }
    // Row is needed because an item does not know its own. A child starting at 38 with 16-pixel
    // images has its label at 38 + 16 + 3 = 57. Rows above Top get a negative y.
    RECT TextRect(const TItem* i, int row) const {
        const int h = ItemHeight();
        const int left = ItemLeft(i) + ImageWidth();
        const int y = (row - Top) * h;
        return {left, y, left + TextWidth(Font, i->Text) + 4, y + h};
    }
    RECT RowRect(int row) const {
        const int h = ItemHeight();
        return {0, (row - Top) * h, Client().Right, (row - Top + 1) * h};
    }
    // Adding XOffset back cancels the scrolling inside TextRect, so the width is the same wherever
    // the view is scrolled.
    int Extent(const std::vector<TItem*>& rows) const {
        int w = 0;
        for (size_t r = 0; r < rows.size(); ++r)
            w = std::max(w, TextRect(rows[r], static_cast<int>(r)).Right + XOffset);
        return w;
    }
    // Keeps the scroll positions inside their ranges and tells the bars.
    void Recalc() {
        const std::vector<TItem*> rows = Rows();
        const int count = static_cast<int>(rows.size());
        const int page = VisibleCount();
        // With 10 rows and 4 fitting, Top stays within 0 to 6. Collapsing a branch can push Top
        // past the end; the clamp pulls it back, and to 0 when all rows fit.
        Top = std::clamp(Top, 0, std::max(0, count - page));
        const int extent = Extent(rows);
        const int width = Client().Right;
        XOffset = std::clamp(XOffset, 0, std::max(0, extent - width));
        SetBar(Hwnd, SB_VERT, 0, std::max(0, count - 1), page, Top);
        SetBar(Hwnd, SB_HORZ, 0, extent, width, XOffset);
        InvalidateRect(Hwnd, nullptr, TRUE);
    }
    // Opens the ancestors, then scrolls by the least amount that shows the row. With Top 0 and 5
    // rows fitting, row 7 sets Top to 3, showing rows 3 to 7.
    void EnsureVisible(TItem* item) {
        bool expanded = false;
        for (TItem* p = item->Parent; p; p = p->Parent)
            if (!Expanded(p)) {
                // The bit is set directly, so no expanding or expanded notice is sent for these
                // ancestors.
                p->State |= TVIS_EXPANDED;
                expanded = true;
            }
        (void)expanded;
        // Rows are collected after the ancestors are open; before that the item might have no row.
        const std::vector<TItem*> rows = Rows();
        const int row = RowOf(item, rows);
        const int page = std::max(1, VisibleCount());
        if (row < Top) Top = row;
        else if (row >= Top + page) Top = row - page + 1;
        Recalc();
    }
};

// One table for all tree windows. Find returns null once a window's state has been destroyed,
// which is how code notices that a handler closed the window.
TStateTable<TTreeWnd>& trees() {
    static TStateTable<TTreeWnd> table;
    return table;
}

// Accepts null, which gives a zero lParam and image -1; receivers read that as no item. The text
// is left out of the mask.
void FillItem(const TItem* i, TVITEM& tv) {
    tv.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    tv.hItem = const_cast<TItem*>(i);
    tv.state = i ? i->State : 0;
    tv.lParam = i ? i->Param : 0;
    tv.iImage = i ? i->Image : -1;
    tv.iSelectedImage = i ? i->SelImage : -1;
}

// TVN_SELCHANGING (which may refuse) and TVN_SELCHANGED around a caret move.
void Select(TTreeWnd* s, TItem* item, UINT action) {
    // Selecting the current item again does nothing and sends no notices.
    if (s->Caret == item) return;
    HWND h = s->Hwnd;
    NMTREEVIEW nm;
    nm.action = action;
    FillItem(s->Caret, nm.itemOld);
    FillItem(item, nm.itemNew);
    // A nonzero answer refuses the change before anything has been modified.
    if (Notify(h, nm.hdr, TVN_SELCHANGING) != 0) return;
    if (!(s = trees().Find(h))) return;
    // The handler may have deleted the target; the old caret is checked the same way below before
    // its bit is cleared.
    if (item && !s->Valid(item)) return;
    if (s->Caret && s->Valid(s->Caret)) s->Caret->State &= ~TVIS_SELECTED;
    s->Caret = item;
    if (item) {
        item->State |= TVIS_SELECTED;
        // Selecting therefore opens collapsed ancestors and scrolls, whether the request came from
        // the mouse, the keyboard or a message.
        s->EnsureVisible(item);
    }
    InvalidateRect(h, nullptr, TRUE);
    // Filled again so that the notice carries the state with TVIS_SELECTED set.
    FillItem(item, nm.itemNew);
    Notify(h, nm.hdr, TVN_SELCHANGED);
}

// An item counts as containing itself, which DeleteItem needs when the caret is the deleted item.
bool Contains(const TItem* ancestor, const TItem* item) {
    for (const TItem* p = item; p; p = p->Parent)
        if (p == ancestor) return true;
    return false;
}

// Expands or collapses Item; Notify sends the expanding and expanded
// notices (a user's action does, TVM_EXPAND does not).
bool Expand(TTreeWnd* s, TItem* item, UINT code, bool notify) {
    // Returns true only if the state changed. An item already in the wanted state, or one without
    // a button on a request to open, sends no notices.
    const bool open = TTreeWnd::Expanded(item);
    bool want = open;
    // Only the low two bits choose the action, so modifier bits in the code are ignored here.
    if ((code & 3) == TVE_EXPAND) want = true;
    else if ((code & 3) == TVE_COLLAPSE) want = false;
    else if ((code & 3) == TVE_TOGGLE) want = !open;
    if (want == open) return false;
    if (want && !TTreeWnd::ShowsButton(item)) return false;
    HWND h = s->Hwnd;
    NMTREEVIEW nm;
    nm.action = want ? TVE_EXPAND : TVE_COLLAPSE;
    FillItem(item, nm.itemNew);
    // The notice can refuse with a nonzero answer, and its handler can remove the item or the
    // window; all three cases stop before the state changes.
    if (notify && (Notify(h, nm.hdr, TVN_ITEMEXPANDING) != 0 || !(s = trees().Find(h)) || !s->Valid(item)))
        return false;
    if (want) item->State |= TVIS_EXPANDED;
    else item->State &= ~TVIS_EXPANDED;
    // Collapsing the caret's ancestor moves the caret onto it.
    if (!want && s->Caret && s->Caret != item && Contains(item, s->Caret)) Select(s, item, TVC_UNKNOWN);
    // Select may have run handlers, so the state is fetched again; if the window is gone, the
    // change still counts as done.
    if (!(s = trees().Find(h))) return true;
    s->Recalc();
    FillItem(item, nm.itemNew);
    if (notify) Notify(h, nm.hdr, TVN_ITEMEXPANDED);
    return true;
}

// Maps a client point to a row and then to a part of that row. Points above or below the client
// area and points past the last row return without an item.
TVHITTESTINFO HitTest(TTreeWnd* s, POINT pt) {
    TVHITTESTINFO ht;
    ht.pt = pt;
    const RECT c = s->Client();
    if (pt.Y < 0) ht.flags |= TVHT_ABOVE;
    if (pt.Y >= c.Bottom) ht.flags |= TVHT_BELOW;
    if (ht.flags) return ht;
    const std::vector<TItem*> rows = s->Rows();
    const int row = s->Top + pt.Y / std::max(1, s->ItemHeight());
    if (row < 0 || row >= static_cast<int>(rows.size())) {
        ht.flags = TVHT_NOWHERE;
        return ht;
    }
    TItem* item = rows[size_t(row)];
    ht.hItem = item;
    const int left = s->ItemLeft(item);
    const RECT text = s->TextRect(item, row);
    // Parts run from left to right. For a root with Indent 19, lines at the root and no images, x
    // 0 to 18 is the button slot, from 19 on the label, and past the label's right edge the rest
    // of the row. Without a button the slot counts as indent.
    if (pt.X < left - s->Indent) ht.flags = TVHT_ONITEMINDENT;
    else if (pt.X < left)
        ht.flags = (s->Style() & TVS_HASBUTTONS) && TTreeWnd::ShowsButton(item) ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    else if (pt.X < text.Left) ht.flags = TVHT_ONITEMICON;
    else if (pt.X < text.Right) ht.flags = TVHT_ONITEMLABEL;
    else ht.flags = TVHT_ONITEMRIGHT;
    return ht;
}

// Resolved on each call, so a changed system colour shows at the next paint.
COLORREF BkColor(const TTreeWnd* s) { return s->Bk == CLR_INVALID ? GetSysColor(COLOR_WINDOW) : s->Bk; }
COLORREF FgColor(const TTreeWnd* s) { return s->Fg == CLR_INVALID ? GetSysColor(COLOR_WINDOWTEXT) : s->Fg; }

// Handles horizontal and vertical lines; the end coordinate is not drawn. Parity is tested on the
// absolute coordinate, so pieces drawn row by row join without a break in the pattern.
void DottedLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF c) {
    // Every other pixel, as the control's lines are drawn.
    if (x1 == x2)
        for (int y = std::min(y1, y2); y < std::max(y1, y2); ++y) {
            if ((y & 1) == 0) SetPixel(dc, x1, y, c);
        }
    else
        for (int x = std::min(x1, x2); x < std::max(x1, x2); ++x)
            if ((x & 1) == 0) SetPixel(dc, x, y1, c);
}

// Comparing with the last sibling answers this without a search.
bool HasNextSibling(const TTreeWnd* s, const TItem* i) {
    const auto& sib = i->Parent ? i->Parent->Children : s->Roots;
    return !sib.empty() && sib.back().get() != i;
}

// Draws in layers: lines, then the button over them, the image, and the label with its selection.
// The caller has selected the font and filled the background.
void DrawItemDefault(TTreeWnd* s, HDC dc, TItem* item, int row) {
    const RECT rr = s->RowRect(row);
    const RECT text = s->TextRect(item, row);
    const int left = s->ItemLeft(item);
    const int mid = (rr.Top + rr.Bottom) / 2;
    const COLORREF line = GetSysColor(COLOR_GRAYTEXT);
    const DWORD style = s->Style();
    const bool rootLines = (style & TVS_LINESATROOT) != 0;
    if (style & TVS_HASLINES) {
        // The middle of the indent slot. With left 38 and Indent 19 the slot covers 19 to 37, and
        // x is 38 - 9 - 1 = 28.
        const int x = left - s->Indent / 2 - 1;
        if (item->Parent || rootLines) {
            DottedLine(dc, x, mid, left, mid, line);
            const bool first = !item->Parent && s->Roots.front().get() == item;
            // The vertical piece starts at the middle for the first root, which has nothing above
            // it, and stops at the middle for a last sibling, which has nothing below.
            DottedLine(dc, x, first ? mid : rr.Top, x, HasNextSibling(s, item) ? rr.Bottom : mid + 1, line);
            int ax = x;
            for (const TItem* p = item->Parent; p; p = p->Parent) {
                ax -= s->Indent;
                // One column per ancestor, going left. An ancestor's line passes through this row
                // only if a later sibling of that ancestor still has to be joined further down.
                if ((p->Parent || rootLines) && HasNextSibling(s, p)) DottedLine(dc, ax, rr.Top, ax, rr.Bottom, line);
            }
        }
    }
    if ((style & TVS_HASBUTTONS) && TTreeWnd::ShowsButton(item) && (item->Parent || rootLines)) {
        const int cx = left - s->Indent / 2 - 1;
        // The right and bottom edges are exclusive, so the box is 9 by 9 pixels centred on cx and
        // mid. It is filled first to hide the lines behind it.
        const RECT box = {cx - 4, mid - 4, cx + 5, mid + 5};
        FillSolid(dc, box, BkColor(s));
        HBRUSH frame = CreateSolidBrush(line);
        FrameRect(dc, &box, frame);
        DeleteObject(frame);
        const COLORREF fg = FgColor(s);
        // A horizontal bar of 5 pixels is the minus; a collapsed item also gets the vertical bar
        // that makes it a plus.
        for (int x = cx - 2; x <= cx + 2; ++x) SetPixel(dc, x, mid, fg);
        if (!TTreeWnd::Expanded(item))
            for (int y = mid - 2; y <= mid + 2; ++y) SetPixel(dc, cx, y, fg);
    }
    const bool selected = item == s->Caret;
    if (s->Normal) {
        const int img = selected && item->SelImage >= 0 ? item->SelImage : item->Image;
        const SIZE sz = ImageSize(s->Normal);
        ImageList_Draw(s->Normal, img, dc, left, rr.Top + (rr.Bottom - rr.Top - sz.cy) / 2, ILD_TRANSPARENT);
    }
    // Without focus the selection shows only with TVS_SHOWSELALWAYS, and then in button colours
    // instead of the highlight.
    const bool showSel = selected && (s->Focused || (style & TVS_SHOWSELALWAYS));
    SetBkMode(dc, TRANSPARENT);
    if (showSel) {
        FillSolid(dc, text, GetSysColor(s->Focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(s->Focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    } else {
        SetTextColor(dc, FgColor(s));
    }
    RECT t = {text.Left + 2, text.Top, text.Right, text.Bottom};
    DrawText(dc, item->Text, -1, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (selected && s->Focused) DrawFocusRect(dc, &text);
}

// Fills the client area, then draws from Top downward, offering custom drawing around the whole
// and around each item. Whatever ends the loop, the old font is put back and EndPaint is called.
void Paint(TTreeWnd* s) {
    HWND h = s->Hwnd;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    if (!dc) return;
    const RECT client = s->Client();
    HGDIOBJ oldFont = SelectObject(dc, ViewFont(s->Font));
    FillSolid(dc, client, BkColor(s));
    NMCUSTOMDRAW pre;
    pre.dwDrawStage = CDDS_PREPAINT;
    pre.hdc = dc;
    pre.rc = client;
    const LRESULT want = Notify(h, pre.hdr, NM_CUSTOMDRAW);
    // Collected after the first notice, because its handler may have changed the tree; if the
    // window is gone the list is empty and the loop does not start.
    const std::vector<TItem*> rows = (s = trees().Find(h)) ? s->Rows() : std::vector<TItem*>{};
    // One more than the whole rows, to draw the partly visible row at the bottom.
    const int page = s ? s->VisibleCount() + 1 : 0;
    for (int row = s ? s->Top : 0; s && row < static_cast<int>(rows.size()) && row < s->Top + page; ++row) {
        TItem* item = rows[size_t(row)];
        // The list is a snapshot, so an earlier item's handler may have deleted an entry; painting
        // stops there.
        if (!s->Valid(item)) break;
        NMTVCUSTOMDRAW cd;
        LRESULT r = CDRF_DODEFAULT;
        if (want & CDRF_NOTIFYITEMDRAW) {
            cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
            cd.nmcd.hdc = dc;
            cd.nmcd.rc = s->RowRect(row);
            cd.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(item);
            cd.nmcd.uItemState = (item == s->Caret ? CDIS_SELECTED : 0) | (item == s->Caret && s->Focused ? CDIS_FOCUS : 0);
            cd.nmcd.lItemlParam = item->Param;
            cd.clrText = FgColor(s);
            cd.clrTextBk = BkColor(s);
            cd.iLevel = TTreeWnd::Level(item);
            r = Notify(h, cd.nmcd.hdr, NM_CUSTOMDRAW);
            if (!(s = trees().Find(h)) || !s->Valid(item)) break;
        }
        if (!(r & CDRF_SKIPDEFAULT)) {
            // A handler may have selected another font into the DC.
            SelectObject(dc, ViewFont(s->Font));
            DrawItemDefault(s, dc, item, row);
        }
        if (r & CDRF_NOTIFYPOSTPAINT) {
            cd.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
            Notify(h, cd.nmcd.hdr, NM_CUSTOMDRAW);
            if (!(s = trees().Find(h))) break;
        }
    }
    if (s && (want & CDRF_NOTIFYPOSTPAINT)) {
        pre.dwDrawStage = CDDS_POSTPAINT;
        Notify(h, pre.hdr, NM_CUSTOMDRAW);
    }
    SelectObject(dc, oldFont);
    EndPaint(h, &ps);
}

// Leaves out untouched if the parent handle is unknown, which TVM_INSERTITEM turns into a null
// result. Fields missing from the mask keep the item's defaults.
void Insert(TTreeWnd* s, TVINSERTSTRUCT* is, TItem*& out) {
    // Both TVI_ROOT and a null parent mean the top level.
    TItem* parent = is->hParent == TVI_ROOT() || !is->hParent ? nullptr : is->hParent;
    if (parent && !s->Valid(parent)) return;
    auto item = std::make_unique<TItem>();
    item->Parent = parent;
    const TVITEM& tv = is->item;
    if (tv.mask & TVIF_TEXT) item->Text = tv.pszText ? String(tv.pszText) : String();
    if (tv.mask & TVIF_IMAGE) item->Image = tv.iImage;
    if (tv.mask & TVIF_SELECTEDIMAGE) item->SelImage = tv.iSelectedImage;
    if (tv.mask & TVIF_PARAM) item->Param = tv.lParam;
    // An item cannot arrive selected; only Select may set that bit, together with Caret.
    if (tv.mask & TVIF_STATE) item->State = (tv.state & tv.stateMask) & ~TVIS_SELECTED;
    if (tv.mask & TVIF_CHILDREN) item->ChildrenFlag = tv.cChildren;
    auto& sib = s->SiblingsOf(parent);
    // The end is the default and also applies when hInsertAfter is unknown or belongs to another
    // parent.
    size_t at = sib.size();
    if (is->hInsertAfter == TVI_FIRST()) at = 0;
    else if (is->hInsertAfter && is->hInsertAfter != TVI_LAST() && s->Valid(is->hInsertAfter)) {
        for (size_t i = 0; i < sib.size(); ++i)
            if (sib[i].get() == is->hInsertAfter) at = i + 1;
    }
    // The address is taken before the pointer moves into the list; it stays the handle because the
    // item itself does not move.
    out = item.get();
    s->Live.insert(out);
    sib.insert(sib.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
}

// Takes a whole subtree out of Live and clears the caret if it lies inside. This must run before
// the items are freed, or Valid would accept dead handles.
void Forget(TTreeWnd* s, TItem* item) {
    for (auto& c : item->Children) Forget(s, c.get());
    s->Live.erase(item);
    if (s->Caret == item) s->Caret = nullptr;
}

// Sends one delete notice for the item itself, none for its descendants, and does so before
// anything is removed so that the receiver can still use the item's data.
void DeleteItem(TTreeWnd* s, TItem* item) {
    HWND h = s->Hwnd;
    // Recorded now, because Forget clears the caret and the reason for the final notice would be
    // lost.
    const bool hadCaret = s->Caret && Contains(item, s->Caret);
    NMTREEVIEW nm;
    FillItem(item, nm.itemOld);
    Notify(h, nm.hdr, TVN_DELETEITEM);
    if (!(s = trees().Find(h)) || !s->Valid(item)) return;
    Forget(s, item);
    auto& sib = s->SiblingsOf(item->Parent);
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == item) {
            sib.erase(sib.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    s->Recalc();
    // The caret does not move to a neighbour; the notice reports an empty new item.
    if (hadCaret) {
        NMTREEVIEW changed;
        FillItem(nullptr, changed.itemNew);
        Notify(h, changed.hdr, TVN_SELCHANGED);
    }
}

// The first group of codes needs no item; the rest return null for an unknown handle. Visible here
// means having a row, even if it is scrolled out of sight.
TItem* NextItem(TTreeWnd* s, UINT code, TItem* item) {
    const std::vector<TItem*> rows = s->Rows();
    switch (code) {
    case TVGN_ROOT: return s->Roots.empty() ? nullptr : s->Roots.front().get();
    case TVGN_CARET: return s->Caret;
    case TVGN_FIRSTVISIBLE: return s->Top < static_cast<int>(rows.size()) ? rows[size_t(s->Top)] : nullptr;
    case TVGN_LASTVISIBLE: return rows.empty() ? nullptr : rows.back();
    default: break;
    }
    if (!s->Valid(item)) return nullptr;
    switch (code) {
    case TVGN_PARENT: return item->Parent;
    case TVGN_CHILD: return item->Children.empty() ? nullptr : item->Children.front().get();
    case TVGN_NEXT:
    case TVGN_PREVIOUS: {
        auto& sib = s->SiblingsOf(item->Parent);
        for (size_t i = 0; i < sib.size(); ++i)
            if (sib[i].get() == item) {
                if (code == TVGN_NEXT) return i + 1 < sib.size() ? sib[i + 1].get() : nullptr;
                return i > 0 ? sib[i - 1].get() : nullptr;
            }
        return nullptr;
    }
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        const int row = s->RowOf(item, rows);
        if (row < 0) return nullptr;
        const int next = row + (code == TVGN_NEXTVISIBLE ? 1 : -1);
        return next >= 0 && next < static_cast<int>(rows.size()) ? rows[size_t(next)] : nullptr;
    }
    default: return nullptr;
    }
}

// Opens the item and its descendants with notices, as a user action. The children are copied first
// because a handler may change the list, and each is checked again before its turn.
void ExpandAll(TTreeWnd* s, TItem* item) {
    HWND h = s->Hwnd;
    Expand(s, item, TVE_EXPAND, true);
    if (!(s = trees().Find(h)) || !s->Valid(item)) return;
    std::vector<TItem*> kids;
    for (auto& c : item->Children) kids.push_back(c.get());
    for (TItem* c : kids)
        if ((s = trees().Find(h)) && s->Valid(c)) ExpandAll(s, c);
}

LRESULT KeyDown(TTreeWnd* s, WPARAM vk) {
    HWND h = s->Hwnd;
    const std::vector<TItem*> rows = s->Rows();
    if (rows.empty()) return 0;
    // -1 when there is no caret or it has no row; the up, down and page keys then go to the first
    // row.
    const int row = s->Caret ? s->RowOf(s->Caret, rows) : -1;
    const int last = static_cast<int>(rows.size()) - 1;
    const int page = std::max(1, s->VisibleCount());
    // Clamping lets the cases compute freely: Up on the first row stays there, and that Select has
    // no effect.
    auto go = [&](int r) { Select(s, rows[size_t(std::clamp(r, 0, last))], TVC_BYKEYBOARD); };
    switch (vk) {
    case VK_UP: go(row < 0 ? 0 : row - 1); break;
    case VK_DOWN: go(row < 0 ? 0 : row + 1); break;
    case VK_HOME: go(0); break;
    case VK_END: go(last); break;
    // A page moves one row less than fits, keeping one row in common: with 5 rows fitting, row 10
    // goes to 6, and Page Down to 14.
    case VK_PRIOR: go(row < 0 ? 0 : row - page + 1); break;
    case VK_NEXT: go(row < 0 ? 0 : row + page - 1); break;
    case VK_LEFT:
        if (!s->Caret) break;
        // Left closes an open item first and goes to the parent on the next press; Right opens
        // first and then enters the first child.
        if (TTreeWnd::Expanded(s->Caret)) Expand(s, s->Caret, TVE_COLLAPSE, true);
        else if (s->Caret->Parent) Select(s, s->Caret->Parent, TVC_BYKEYBOARD);
        break;
    case VK_RIGHT:
        if (!s->Caret) break;
        if (!TTreeWnd::Expanded(s->Caret)) Expand(s, s->Caret, TVE_EXPAND, true);
        else if (!s->Caret->Children.empty()) Select(s, s->Caret->Children.front().get(), TVC_BYKEYBOARD);
        break;
    case VK_ADD:
        if (s->Caret) Expand(s, s->Caret, TVE_EXPAND, true);
        break;
    case VK_SUBTRACT:
        if (s->Caret) Expand(s, s->Caret, TVE_COLLAPSE, true);
        break;
    case VK_MULTIPLY:
        if (s->Caret) ExpandAll(s, s->Caret);
        break;
    case VK_RETURN: {
        NMHDR hdr;
        Notify(h, hdr, NM_RETURN);
        break;
    }
    default: break;
    }
    return 0;
}

// State exists from WM_NCCREATE to WM_NCDESTROY; messages outside that span go to DefWindowProc.
// HTREEITEM values from callers are checked with Valid before they are dereferenced.
LRESULT TreeWndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        trees().Create(h);
        return DefWindowProc(h, msg, wParam, lParam);
    }
    TTreeWnd* s = trees().Find(h);
    if (!s) return DefWindowProc(h, msg, wParam, lParam);
    auto item = [&](LPARAM l) { return reinterpret_cast<TItem*>(l); };
    switch (msg) {
    case WM_NCDESTROY:
        trees().Destroy(h);
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_SETFONT:
        s->Font = reinterpret_cast<HFONT>(wParam);
        s->Recalc();
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->Font);
    // Paint fills the whole client area itself, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(s); return 0;
    case WM_SIZE:
    case WM_STYLECHANGED: s->Recalc(); return DefWindowProc(h, msg, wParam, lParam);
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
        if (GetFocus() != h) SetFocus(h);
        // Taking the focus sends notices, so the state is looked up again.
        if (!(s = trees().Find(h))) return 0;
        const TVHITTESTINFO ht = HitTest(s, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (!ht.hItem) return 0;
        if (ht.flags & TVHT_ONITEMBUTTON) {
            Expand(s, ht.hItem, TVE_TOGGLE, true);
            return 0;
        }
        // With TVS_FULLROWSELECT the indent and the space right of the label select too; the
        // button has already been handled above.
        const bool onItem = (ht.flags & TVHT_ONITEM) ||
                            ((s->Style() & TVS_FULLROWSELECT) && (ht.flags & (TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT)));
        if (!onItem) return 0;
        Select(s, ht.hItem, TVC_BYMOUSE);
        if (msg == WM_LBUTTONDBLCLK && (s = trees().Find(h)) && s->Valid(ht.hItem)) {
            NMHDR hdr;
            // A nonzero answer to the double-click notice suppresses the toggle.
            if (Notify(h, hdr, NM_DBLCLK) == 0 && (s = trees().Find(h)) && s->Valid(ht.hItem))
                Expand(s, ht.hItem, TVE_TOGGLE, true);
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
        // Standard wheel steps are 120: a delta of -240 is -2 notches and moves Top down by 6
        // rows. Recalc then brings it into range.
        const int notches = static_cast<SHORT>(HIWORD(wParam)) / 120;
        s->Top -= notches * 3;
        s->Recalc();
        return 0;
    }
    case WM_VSCROLL: {
        const int page = s->VisibleCount();
        const int count = static_cast<int>(s->Rows().size());
        // The upper bound is the same one that Recalc clamps to.
        s->Top = ScrollRequest(wParam, s->Top, 1, page, std::max(0, count - page));
        s->Recalc();
        return 0;
    }
    case WM_HSCROLL: {
        const int width = s->Client().Right;
        const int extent = s->Extent(s->Rows());
        s->XOffset = ScrollRequest(wParam, s->XOffset, 8, width, std::max(0, extent - width));
        s->Recalc();
        return 0;
    }
    case TVM_INSERTITEM: {
        auto* is = reinterpret_cast<TVINSERTSTRUCT*>(lParam);
        if (!is) return 0;
        TItem* out = nullptr;
        Insert(s, is, out);
        if (out) s->Recalc();
        return reinterpret_cast<LRESULT>(out);
    }
    case TVM_DELETEITEM: {
        // A null handle or TVI_ROOT empties the tree. The roots are copied first, since each
        // deletion shrinks the list and may run handlers.
        if (!lParam || item(lParam) == TVI_ROOT()) {
            std::vector<TItem*> roots;
            for (auto& r : s->Roots) roots.push_back(r.get());
            for (TItem* r : roots)
                if ((s = trees().Find(h)) && s->Valid(r)) DeleteItem(s, r);
            return TRUE;
        }
        if (!s->Valid(item(lParam))) return FALSE;
        DeleteItem(s, item(lParam));
        return TRUE;
    }
    case TVM_EXPAND:
        if (!s->Valid(item(lParam))) return FALSE;
        Expand(s, item(lParam), static_cast<UINT>(wParam), false);
        return TRUE;
    case TVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r) return FALSE;
        // The handle comes in through the rectangle's first bytes, so it is read before the result
        // is written there.
        TItem* it = *reinterpret_cast<TItem**>(lParam);
        if (!s->Valid(it)) return FALSE;
        const std::vector<TItem*> rows = s->Rows();
        const int row = s->RowOf(it, rows);
        if (row < 0) return FALSE;
        *r = wParam ? s->TextRect(it, row) : s->RowRect(row);
        return TRUE;
    }
    case TVM_GETCOUNT: return static_cast<LRESULT>(s->Live.size());
    case TVM_GETINDENT: return s->Indent;
    case TVM_SETINDENT:
        s->Indent = std::max(static_cast<int>(wParam), 0);
        s->Recalc();
        return 0;
    case TVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? s->StateList : s->Normal);
    case TVM_SETIMAGELIST: {
        HIMAGELIST& slot = wParam == TVSIL_STATE ? s->StateList : s->Normal;
        HIMAGELIST old = slot;
        slot = reinterpret_cast<HIMAGELIST>(lParam);
        s->Recalc();
        return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETNEXTITEM: return reinterpret_cast<LRESULT>(NextItem(s, static_cast<UINT>(wParam), item(lParam)));
    case TVM_SELECTITEM:
        if (lParam && !s->Valid(item(lParam))) return FALSE;
        if ((wParam & 0xFF) == TVGN_CARET) Select(s, item(lParam), TVC_UNKNOWN);
        else if ((wParam & 0xFF) == TVGN_FIRSTVISIBLE && lParam) {
            const std::vector<TItem*> rows = s->Rows();
            const int row = s->RowOf(item(lParam), rows);
            if (row >= 0) s->Top = row;
            s->Recalc();
        }
        return TRUE;
    case TVM_GETITEM:
    case TVM_SETITEM: {
        auto* tv = reinterpret_cast<TVITEM*>(lParam);
        if (!tv || !s->Valid(tv->hItem)) return FALSE;
        TItem* it = tv->hItem;
        if (msg == TVM_GETITEM) {
            if (tv->mask & TVIF_TEXT) CopyText(it->Text, tv->pszText, tv->cchTextMax);
            if (tv->mask & TVIF_IMAGE) tv->iImage = it->Image;
            if (tv->mask & TVIF_SELECTEDIMAGE) tv->iSelectedImage = it->SelImage;
            if (tv->mask & TVIF_PARAM) tv->lParam = it->Param;
            // An empty stateMask asks for all bits.
            if (tv->mask & TVIF_STATE) tv->state = it->State & (tv->stateMask ? tv->stateMask : ~0u);
            // Real children override the flag, which matters only for an item without any.
            if (tv->mask & TVIF_CHILDREN) tv->cChildren = it->Children.empty() ? it->ChildrenFlag : 1;
            return TRUE;
        }
        if (tv->mask & TVIF_TEXT) it->Text = tv->pszText ? String(tv->pszText) : String();
        if (tv->mask & TVIF_IMAGE) it->Image = tv->iImage;
        if (tv->mask & TVIF_SELECTEDIMAGE) it->SelImage = tv->iSelectedImage;
        if (tv->mask & TVIF_PARAM) it->Param = tv->lParam;
        if (tv->mask & TVIF_CHILDREN) it->ChildrenFlag = tv->cChildren;
        if (tv->mask & TVIF_STATE) {
            // Only masked bits change, and the selected bit is excluded: with a mask of expanded
            // and selected and a state of 0, the item collapses but stays selected.
            const UINT m = tv->stateMask & ~TVIS_SELECTED;
            it->State = (it->State & ~m) | (tv->state & m);
        }
        s->Recalc();
        return TRUE;
    }
    case TVM_GETITEMSTATE: return s->Valid(item(static_cast<LPARAM>(wParam))) ? item(static_cast<LPARAM>(wParam))->State & static_cast<UINT>(lParam) : 0;
    case TVM_GETVISIBLECOUNT: return s->VisibleCount();
    case TVM_HITTEST: {
        auto* ht = reinterpret_cast<TVHITTESTINFO*>(lParam);
        if (!ht) return 0;
        const TVHITTESTINFO r = HitTest(s, ht->pt);
        ht->flags = r.flags;
        ht->hItem = r.hItem;
        return reinterpret_cast<LRESULT>(r.hItem);
    }
    case TVM_ENSUREVISIBLE:
        if (!s->Valid(item(lParam))) return FALSE;
        s->EnsureVisible(item(lParam));
        return TRUE;
    case TVM_SETITEMHEIGHT: {
        const int old = s->ItemHeight();
        // A height of zero or below returns to the automatic one.
        s->FixedHeight = static_cast<SHORT>(LOWORD(wParam)) > 0 ? static_cast<SHORT>(LOWORD(wParam)) : 0;
        s->Recalc();
        return old;
    }
    case TVM_GETITEMHEIGHT: return s->ItemHeight();
    case TVM_SETBKCOLOR:
    case TVM_SETTEXTCOLOR: {
        COLORREF& slot = msg == TVM_SETBKCOLOR ? s->Bk : s->Fg;
        const COLORREF old = slot;
        // Setting CLR_INVALID goes back to the system colour.
        slot = static_cast<COLORREF>(lParam);
        InvalidateRect(h, nullptr, TRUE);
        return static_cast<LRESULT>(old);
    }
    case TVM_GETBKCOLOR: return static_cast<LRESULT>(s->Bk);
    default: return DefWindowProc(h, msg, wParam, lParam);
    }
}

} // namespace

void RegisterTreeViewClass() {
    WNDCLASS existing;
    // An existing registration is kept, so repeated calls do nothing more.
    if (GetClassInfo(nullptr, WC_TREEVIEW, &existing)) return;
    WNDCLASS wc;
    // CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK, on which the toggle by double click
    // depends.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = TreeWndProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = WC_TREEVIEW;
    RegisterClass(&wc);
}

} // namespace kx
