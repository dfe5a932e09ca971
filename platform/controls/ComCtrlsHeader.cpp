// The header control's window class and its class-library wrapper.
//
// Items are kept in index order; the order array says which item shows at
// each display position. A press on a divider (within 4 pixels of an item's
// right edge) resizes the item to its left; a press on an item presses it
// (button style) and, with HDS_DRAGDROP, a move of more than 4 pixels drags
// it to a new display position. The control hit-tests a press through its
// own HDM_HITTEST, as the real control does, so that a subclass sees it.
#include "platform/controls/ComCtrlsViewsInternal.h"

namespace kx {

using namespace views;

namespace {

constexpr int kDividerZone = 4;
constexpr int kDragThreshold = 4;

struct THeaderItemData {
    String Text;
    int Width = 0;
    int Fmt = HDF_LEFT | HDF_STRING;
    LPARAM Param = 0;
    int Image = -1;
};

// State behind one header window. Order holds each item index from 0 to Count() - 1 exactly once,
// and the code that inserts, deletes, moves or reorders must keep it so, because ItemRect and
// HitTest use its entries to index Items unchecked.
struct THeaderWnd {
    HWND Hwnd = nullptr;
    std::vector<THeaderItemData> Items;
    std::vector<int> Order; // item index at each display position
    HFONT Font = nullptr;
    HIMAGELIST Images = nullptr;
    int Pressed = -1;
    bool Tracking = false;
    // Position and width at the moment of the press. Each later width is worked out from these
    // two, not from the previous move, so skipped mouse moves cause no drift.
    int TrackItem = -1, TrackStartX = 0, TrackStartWidth = 0;
    // DragArmed is set by the press, Dragging only once the pointer has passed the threshold, so a
    // press that barely moves can still end as a click.
    bool DragArmed = false, Dragging = false;
    int DragItem = -1, DragStartX = 0;
    int Hot = -1;

    DWORD Style() const { return static_cast<DWORD>(GetWindowLongPtr(Hwnd, GWL_STYLE)); }
    int Count() const { return static_cast<int>(Items.size()); }
    int PositionOf(int item) const {
        for (int i = 0; i < static_cast<int>(Order.size()); ++i)
            if (Order[size_t(i)] == item) return i;
        return -1;
    }
    // Adds up widths in display order until the item turns up: with Order {1, 0}, item 0 being 100
    // wide and item 1 being 50, item 0 spans X 50 to 150. An item that is not in Order gives an
    // empty rectangle.
    RECT ItemRect(int item) const {
        RECT client{};
        GetClientRect(Hwnd, &client);
        int x = 0;
        for (int idx : Order) {
            const int w = Items[size_t(idx)].Width;
            if (idx == item) return {x, 0, x + w, client.Bottom};
            x += w;
        }
        return {};
    }
    int TotalWidth() const {
        int x = 0;
        for (const auto& it : Items) x += it.Width;
        return x;
    }
    // A point outside the client area returns early, possibly with two flags, such as above and to
    // the left. Inside, each position tests its divider before its face, so the first pixels of an
    // item belong to the divider of the item before it.
    HDHITTESTINFO HitTest(POINT pt) const {
        HDHITTESTINFO h;
        h.pt = pt;
        RECT client{};
        GetClientRect(Hwnd, &client);
        if (pt.Y < 0) h.flags |= HHT_ABOVE;
        if (pt.Y >= client.Bottom) h.flags |= HHT_BELOW;
        if (pt.X < 0) h.flags |= HHT_TOLEFT;
        if (pt.X >= client.Right) h.flags |= HHT_TORIGHT;
        if (h.flags) return h;
        int x = 0;
        for (size_t p = 0; p < Order.size(); ++p) {
            const int idx = Order[p];
            const int right = x + Items[size_t(idx)].Width;
            // For an item ending at 100, X 96 to 103 counts as its divider. If the next item has
            // width 0, 96 to 99 still resizes this item, while 100 to 103 reports the zero-width
            // one, which can then be dragged open.
            if (pt.X >= right - kDividerZone && pt.X < right + kDividerZone) {
                // A zero-width item right of the divider opens there.
                h.flags = HHT_ONDIVIDER;
                h.iItem = idx;
                if (p + 1 < Order.size() && Items[size_t(Order[p + 1])].Width == 0 && pt.X >= right) {
                    h.flags = HHT_ONDIVOPEN;
                    h.iItem = Order[p + 1];
                }
                return h;
            }
            if (pt.X >= x && pt.X < right) {
                h.flags = HHT_ONHEADER;
                h.iItem = idx;
                return h;
            }
            x = right;
        }
        h.flags = HHT_NOWHERE;
        return h;
    }
    // The display position a drag dropped at X lands on.
    int DropPosition(int X) const {
        // The drop takes the position of the item under X, wherever in that item X falls. With
        // widths 100, 50 and 80, X 120 gives position 1, and X 500 gives the last position, 2. A
        // negative X gives 0, and so does an empty header.
        int x = 0;
        for (size_t p = 0; p < Order.size(); ++p) {
            const int w = Items[size_t(Order[p])].Width;
            if (X < x + w) return static_cast<int>(p);
            x += w;
        }
        return std::max(0, Count() - 1);
    }
};

// One table maps window handles to their state. Code that notifies the parent may find the window
// destroyed afterwards, which is why callers keep the HWND and look the state up again before
// touching it.
TStateTable<THeaderWnd>& headers() {
    static TStateTable<THeaderWnd> table;
    return table;
}

// The parent receives the caller's own HDITEM through pitem, so it can change the values before
// the caller goes on. For the asking notifications, such as HDN_ITEMCHANGING or HDN_BEGINDRAG,
// callers treat a nonzero result as a refusal.
LRESULT NotifyItem(THeaderWnd* s, UINT code, int item, HDITEM* hi = nullptr, int button = 0) {
    NMHEADER nm;
    nm.iItem = item;
    nm.iButton = button;
    nm.pitem = hi;
    return Notify(s->Hwnd, nm.hdr, code);
}

// Asks the parent and then changes the width of an item.
void ChangeWidth(THeaderWnd* s, int item, int width) {
    HDITEM hi;
    hi.mask = HDI_WIDTH;
    hi.cxy = std::max(0, width);
    HWND h = s->Hwnd;
    // The parent can refuse the change or alter hi.cxy. A section with MinWidth 20 turns a
    // requested 5 into 20 in CNNotify, and it is that 20 which is stored below.
    if (NotifyItem(s, HDN_ITEMCHANGING, item, &hi) != 0) return;
    if (!(s = headers().Find(h))) return;
    // The parent may have deleted items while it was being asked, so the index is checked again.
    if (item < 0 || item >= s->Count()) return;
    s->Items[size_t(item)].Width = hi.cxy;
    InvalidateRect(s->Hwnd, nullptr, TRUE);
    NotifyItem(s, HDN_ITEMCHANGED, item, &hi);
}

void DrawItemDefault(THeaderWnd* s, HDC dc, int item, RECT r, bool pressed) {
    const auto& it = s->Items[size_t(item)];
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    RECT edge = r;
    DrawEdge(dc, &edge, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    RECT text = {r.Left + 6, r.Top + 1, r.Right - 6, r.Bottom - 1};
    // Shifting the content one pixel right and down goes with the sunken edge to make the item
    // look pushed in.
    if (pressed) text = text.Offset(1, 1);
    const SIZE img = ImageSize(s->Images);
    if ((it.Fmt & HDF_IMAGE) && it.Image >= 0 && it.Image < ImageList_GetImageCount(s->Images)) {
        ImageList_Draw(s->Images, it.Image, dc, text.Left, text.Top + (text.Height() - img.cy) / 2, ILD_TRANSPARENT);
        // The text starts 4 pixels after the image, so alignment and the ellipsis work on the
        // width that is left.
        text.Left += img.cx + 4;
    }
    UINT align = DT_LEFT;
    if ((it.Fmt & HDF_JUSTIFYMASK) == HDF_RIGHT) align = DT_RIGHT;
    else if ((it.Fmt & HDF_JUSTIFYMASK) == HDF_CENTER) align = DT_CENTER;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawText(dc, it.Text, -1, &text, align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

// Draws the items in display order and then fills the strip to the right of the last one, so the
// whole client area is covered. The window handle is kept apart from the state because EndPaint
// must run even when the state has gone.
void Paint(THeaderWnd* s) {
    PAINTSTRUCT ps;
    HWND h = s->Hwnd;
    HDC dc = BeginPaint(h, &ps);
    if (!dc) return;
    RECT client{};
    GetClientRect(s->Hwnd, &client);
    HGDIOBJ oldFont = SelectObject(dc, ViewFont(s->Font));
    int right = 0;
    // Iterating over a copy keeps the loop valid if an owner's drawing code inserts, deletes or
    // reorders items.
    const std::vector<int> order = s->Order;
    for (int idx : order) {
        // An owner's drawing may have destroyed the header.
        if (!(s = headers().Find(h))) break;
        // Indexes in the copied order may point past the end once items have been deleted during
        // the painting.
        if (idx >= s->Count()) continue;
        RECT r = s->ItemRect(idx);
        right = r.Right;
        const bool pressed = idx == s->Pressed;
        if (s->Items[size_t(idx)].Fmt & HDF_OWNERDRAW) {
            DRAWITEMSTRUCT di;
            di.CtlType = ODT_HEADER;
            di.CtlID = static_cast<UINT>(GetDlgCtrlID(s->Hwnd));
            di.itemID = static_cast<UINT>(idx);
            di.itemAction = ODA_DRAWENTIRE;
            di.itemState = pressed ? ODS_SELECTED : 0;
            di.hwndItem = s->Hwnd;
            di.hDC = dc;
            di.rcItem = r;
            di.itemData = static_cast<ULONG_PTR>(s->Items[size_t(idx)].Param);
            SendMessage(GetParent(s->Hwnd), WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
        } else {
            DrawItemDefault(s, dc, idx, r, pressed);
        }
    }
    // With no items right stays 0, and the filler covers the full client area.
    if (s && right < client.Right) {
        RECT rest = {right, 0, client.Right, client.Bottom};
        FillRect(dc, &rest, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &rest, EDGE_RAISED, BF_RECT);
    }
    SelectObject(dc, oldFont);
    EndPaint(h, &ps);
}

// Fills just the fields the caller asked for in the mask. The display position comes in as a
// parameter because it lives in Order, not in the item.
void ReadItem(const THeaderItemData& it, int order, HDITEM* hi) {
    if (hi->mask & HDI_WIDTH) hi->cxy = it.Width;
    if (hi->mask & HDI_TEXT) CopyText(it.Text, hi->pszText, hi->cchTextMax);
    if (hi->mask & HDI_FORMAT) hi->fmt = it.Fmt;
    if (hi->mask & HDI_LPARAM) hi->lParam = it.Param;
    if (hi->mask & HDI_IMAGE) hi->iImage = it.Image;
    if (hi->mask & HDI_ORDER) hi->iOrder = order;
}

// Counterpart of ReadItem, except that HDI_ORDER is left to the callers, which have to change
// Order itself. A negative width becomes 0, a null text pointer becomes an empty text, and fields
// outside the mask keep their values.
void WriteItem(THeaderItemData& it, const HDITEM* hi) {
    if (hi->mask & HDI_WIDTH) it.Width = std::max(0, hi->cxy);
    if (hi->mask & HDI_TEXT) it.Text = hi->pszText ? String(hi->pszText) : String();
    if (hi->mask & HDI_FORMAT) it.Fmt = hi->fmt;
    if (hi->mask & HDI_LPARAM) it.Param = hi->lParam;
    if (hi->mask & HDI_IMAGE) it.Image = hi->iImage;
}

// The position is the one the item ends up at, counted after its removal. Moving item 0 to
// position 2 in {0, 1, 2, 3} first leaves {1, 2, 3} and then gives {1, 2, 0, 3}. Clamping to
// Count() - 1 keeps the insertion within the shortened array.
void MoveToPosition(THeaderWnd* s, int item, int position) {
    const int from = s->PositionOf(item);
    if (from < 0) return;
    position = std::clamp(position, 0, s->Count() - 1);
    s->Order.erase(s->Order.begin() + from);
    s->Order.insert(s->Order.begin() + position, item);
}

// Starts either a divider track or a press, and the mouse is captured first so that moves and the
// release arrive even outside the window. MouseMove and MouseUp carry on from the flags set here.
LRESULT MouseDown(THeaderWnd* s, LPARAM lParam) {
    const POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    HWND h = s->Hwnd;
    HDHITTESTINFO hit;
    hit.pt = pt;
    SendMessage(h, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (!(s = headers().Find(h))) return 0;
    SetCapture(h);
    if ((hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) && hit.iItem >= 0) {
        // A refusal leaves Tracking off, so later moves do not resize, and MouseUp gives the
        // capture back.
        if (NotifyItem(s, HDN_BEGINTRACK, hit.iItem) != 0) return 0;
        if (!(s = headers().Find(h))) return 0;
        s->Tracking = true;
        s->TrackItem = hit.iItem;
        s->TrackStartX = pt.X;
        s->TrackStartWidth = s->Items[size_t(hit.iItem)].Width;
    } else if ((hit.flags & HHT_ONHEADER) && hit.iItem >= 0) {
        if (s->Style() & HDS_BUTTONS) {
            s->Pressed = hit.iItem;
            InvalidateRect(h, nullptr, TRUE);
        }
        // Pressing and arming a drag can both happen on one press; MouseMove decides between them
        // by the distance moved.
        if (s->Style() & HDS_DRAGDROP) {
            s->DragArmed = true;
            s->DragItem = hit.iItem;
            s->DragStartX = pt.X;
        }
    }
    return 0;
}

LRESULT MouseMove(THeaderWnd* s, LPARAM lParam) {
    const POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    HWND h = s->Hwnd;
    if (s->Tracking) {
        // A divider pressed at X 98 on a 100-pixel item and moved to X 130 gives 132. Moving far
        // to the left stops at 0.
        const int width = std::max(0, s->TrackStartWidth + pt.X - s->TrackStartX);
        HDITEM hi;
        hi.mask = HDI_WIDTH;
        hi.cxy = width;
        if (NotifyItem(s, HDN_TRACK, s->TrackItem, &hi) != 0) return 0;
        if (!(s = headers().Find(h))) return 0;
        // Without HDS_FULLDRAG the width stays as it was until MouseUp applies it. ChangeWidth
        // gets the local width, so a handler that wants to limit it does so through
        // HDN_ITEMCHANGING.
        if (s->Style() & HDS_FULLDRAG) ChangeWidth(s, s->TrackItem, width);
        return 0;
    }
    // Only horizontal distance counts: from X 50, a move to 54 is not yet a drag but one to 55 is.
    if (s->DragArmed && !s->Dragging && std::abs(pt.X - s->DragStartX) > kDragThreshold) {
        if (NotifyItem(s, HDN_BEGINDRAG, s->DragItem) != 0) {
            // Disarming means the parent is asked once per press. Pressed is left alone, so
            // releasing over the same item still counts as a click.
            if ((s = headers().Find(h))) s->DragArmed = false;
            return 0;
        }
        if (!(s = headers().Find(h))) return 0;
        s->Dragging = true;
        // Clearing Pressed draws the item raised again and keeps MouseUp from reporting a click
        // after the drag.
        s->Pressed = -1;
        InvalidateRect(h, nullptr, TRUE);
    }
    if (GetCapture() != h && (s->Style() & HDS_HOTTRACK)) {
        const int hot = s->HitTest(pt).flags & HHT_ONHEADER ? s->HitTest(pt).iItem : -1;
        if (hot != s->Hot) {
            s->Hot = hot;
            InvalidateRect(h, nullptr, TRUE);
        }
    }
    return 0;
}

// Ends whichever gesture is running, in the order track, drag, click, so one release has a single
// outcome.
LRESULT MouseUp(THeaderWnd* s, LPARAM lParam) {
    const POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    HWND h = s->Hwnd;
    // The gesture is copied to locals and cleared before ReleaseCapture, because losing the
    // capture sends WM_CAPTURECHANGED back to this window, and its handler must find nothing left
    // to cancel.
    const bool tracking = s->Tracking, dragging = s->Dragging;
    const int trackItem = s->TrackItem, dragItem = s->DragItem, pressed = s->Pressed;
    s->Tracking = s->DragArmed = s->Dragging = false;
    s->Pressed = -1;
    if (GetCapture() == h) ReleaseCapture();
    if (!(s = headers().Find(h))) return 0;
    InvalidateRect(h, nullptr, TRUE);
    if (tracking) {
        const int width = std::max(0, s->TrackStartWidth + pt.X - s->TrackStartX);
        HDITEM hi;
        hi.mask = HDI_WIDTH;
        hi.cxy = width;
        NotifyItem(s, HDN_ENDTRACK, trackItem, &hi);
        // With HDS_FULLDRAG the last move has usually set this width already, and the comparison
        // avoids a second round of change notifications.
        if ((s = headers().Find(h)) && s->Items[size_t(trackItem)].Width != width) ChangeWidth(s, trackItem, width);
        return 0;
    }
    if (dragging) {
        HDITEM hi;
        hi.mask = HDI_ORDER;
        hi.iOrder = s->DropPosition(pt.X);
        // HDN_ENDDRAG is sent before the move, and the parent may refuse it or write another
        // iOrder, which MoveToPosition then clamps. Only Order changes: the item keeps its index,
        // so the wrapper's section list still matches.
        if (NotifyItem(s, HDN_ENDDRAG, dragItem, &hi) == 0 && (s = headers().Find(h)) && dragItem < s->Count()) {
            MoveToPosition(s, dragItem, hi.iOrder);
            InvalidateRect(h, nullptr, TRUE);
        }
        return 0;
    }
    if (pressed >= 0) {
        const HDHITTESTINFO hit = s->HitTest(pt);
        // The release must be on the face of the item that was pressed. Letting go over another
        // item, or in a divider zone, cancels the click.
        if ((hit.flags & HHT_ONHEADER) && hit.iItem == pressed) NotifyItem(s, HDN_ITEMCLICK, pressed, nullptr, 0);
    }
    return 0;
}

// Attaches the state at WM_NCCREATE and drops it at WM_NCDESTROY. Messages that arrive without a
// state go to the default procedure.
LRESULT HeaderWndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        headers().Create(h);
        return DefWindowProc(h, msg, wParam, lParam);
    }
    THeaderWnd* s = headers().Find(h);
    if (!s) return DefWindowProc(h, msg, wParam, lParam);
    switch (msg) {
    case WM_NCDESTROY:
        headers().Destroy(h);
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_SETFONT:
        s->Font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->Font);
    // Paint covers the whole client area, so erasing the background first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(s); return 0;
    case WM_SETCURSOR: {
        POINT pt{};
        GetCursorPos(&pt);
        ScreenToClient(h, &pt);
        HDHITTESTINFO hit;
        hit.pt = pt;
        // Sent as a message rather than called directly, so the cursor follows the same answer as
        // the press in MouseDown, including one changed by a subclass.
        SendMessage(h, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) {
            SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
            return TRUE;
        }
        return DefWindowProc(h, msg, wParam, lParam);
    }
    case WM_LBUTTONDOWN: return MouseDown(s, lParam);
    case WM_LBUTTONDBLCLK: {
        const HDHITTESTINFO hit = s->HitTest({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        // A double click on an ordinary divider is reported to the parent and starts no tracking.
        // On the opening side of a zero-width item, or on an item's face, it acts like a plain
        // press.
        if (hit.flags & HHT_ONDIVIDER) return NotifyItem(s, HDN_DIVIDERDBLCLICK, hit.iItem);
        return MouseDown(s, lParam);
    }
    case WM_MOUSEMOVE: return MouseMove(s, lParam);
    case WM_LBUTTONUP: return MouseUp(s, lParam);
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
        // The LParam of WM_CAPTURECHANGED is the window gaining the capture, so taking it again
        // for this window cancels nothing. When it goes elsewhere in mid-gesture, the track, press
        // or drag is dropped without applying a width or position.
        if (reinterpret_cast<HWND>(lParam) != h && (s->Tracking || s->Pressed >= 0 || s->DragArmed)) {
            s->Tracking = s->DragArmed = s->Dragging = false;
            s->Pressed = -1;
            InvalidateRect(h, nullptr, TRUE);
        }
        return 0;
    case HDM_GETITEMCOUNT: return s->Count();
    case HDM_INSERTITEM: {
        auto* hi = reinterpret_cast<HDITEM*>(lParam);
        if (!hi) return -1;
        // An index past the end appends, and a negative one inserts at the front.
        const int at = std::clamp(static_cast<int>(wParam), 0, s->Count());
        THeaderItemData it;
        WriteItem(it, hi);
        s->Items.insert(s->Items.begin() + at, it);
        // Existing entries at or above the new index move up by one before the new index goes in,
        // or two positions would name the same item. Inserting at 1 into order {1, 0} gives {2, 0}
        // and then {2, 1, 0}.
        for (int& o : s->Order)
            if (o >= at) ++o;
        // Without a requested order the item shows at the position equal to its index. Count()
        // already includes the new item, so Count() - 1 means the end of the old order.
        const int pos = (hi->mask & HDI_ORDER) && hi->iOrder >= 0 ? std::min(hi->iOrder, s->Count() - 1) : at;
        s->Order.insert(s->Order.begin() + std::min<int>(pos, static_cast<int>(s->Order.size())), at);
        InvalidateRect(h, nullptr, TRUE);
        return at;
    }
    case HDM_DELETEITEM: {
        const int idx = static_cast<int>(wParam);
        if (idx < 0 || idx >= s->Count()) return FALSE;
        s->Items.erase(s->Items.begin() + idx);
        // The position is looked up while Order still uses the old numbering; the loop then closes
        // the gap. Deleting item 0 from {2, 0, 1} leaves {2, 1}, which becomes {1, 0}.
        s->Order.erase(s->Order.begin() + s->PositionOf(idx));
        for (int& o : s->Order)
            if (o > idx) --o;
        if (s->Pressed == idx) s->Pressed = -1;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    case HDM_GETITEM: {
        const int idx = static_cast<int>(wParam);
        auto* hi = reinterpret_cast<HDITEM*>(lParam);
        if (!hi || idx < 0 || idx >= s->Count()) return FALSE;
        ReadItem(s->Items[size_t(idx)], s->PositionOf(idx), hi);
        return TRUE;
    }
    case HDM_SETITEM: {
        const int idx = static_cast<int>(wParam);
        auto* hi = reinterpret_cast<HDITEM*>(lParam);
        if (!hi || idx < 0 || idx >= s->Count()) return FALSE;
        // The parent is asked before anything is written and may adjust the HDITEM. CNNotify
        // limits widths here too, so a width set by message obeys the section's limits like one
        // set with the mouse.
        if (NotifyItem(s, HDN_ITEMCHANGING, idx, hi) != 0 || !(s = headers().Find(h))) return FALSE;
        WriteItem(s->Items[size_t(idx)], hi);
        if ((hi->mask & HDI_ORDER) && hi->iOrder >= 0) MoveToPosition(s, idx, hi->iOrder);
        InvalidateRect(h, nullptr, TRUE);
        NotifyItem(s, HDN_ITEMCHANGED, idx, hi);
        return TRUE;
    }
    case HDM_GETITEMRECT: {
        const int idx = static_cast<int>(wParam);
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r || idx < 0 || idx >= s->Count()) return FALSE;
        *r = s->ItemRect(idx);
        return TRUE;
    }
    case HDM_HITTEST: {
        auto* hit = reinterpret_cast<HDHITTESTINFO*>(lParam);
        if (!hit) return -1;
        const HDHITTESTINFO r = s->HitTest(hit->pt);
        hit->flags = r.flags;
        hit->iItem = r.iItem;
        return r.iItem;
    }
    case HDM_LAYOUT: {
        auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
        if (!layout || !layout->prc || !layout->pwpos) return FALSE;
        // The height follows the font: a line height of 16 gives 22. A hidden header asks for 0
        // and so takes no room.
        const int height = (s->Style() & HDS_HIDDEN) ? 0 : FontLineHeight(s->Font) + 6;
        WINDOWPOS* wp = layout->pwpos;
        wp->hwnd = h;
        wp->hwndInsertAfter = nullptr;
        wp->x = layout->prc->Left;
        wp->y = layout->prc->Top;
        wp->cx = layout->prc->Right - layout->prc->Left;
        wp->cy = height;
        wp->flags = SWP_NOZORDER | SWP_NOACTIVATE;
        // The caller's rectangle shrinks by the header's height, leaving in it the area for the
        // content below. The window itself is not moved here; the caller gets the placement in
        // pwpos.
        layout->prc->Top += height;
        return TRUE;
    }
    case HDM_SETIMAGELIST: {
        HIMAGELIST old = s->Images;
        s->Images = reinterpret_cast<HIMAGELIST>(lParam);
        InvalidateRect(h, nullptr, TRUE);
        // The previous list is handed back and not destroyed, so it remains the caller's to deal
        // with.
        return reinterpret_cast<LRESULT>(old);
    }
    case HDM_GETIMAGELIST: return reinterpret_cast<LRESULT>(s->Images);
    case HDM_ORDERTOINDEX: {
        const int pos = static_cast<int>(wParam);
        // A position outside the order is returned unchanged.
        return pos >= 0 && pos < static_cast<int>(s->Order.size()) ? s->Order[size_t(pos)] : pos;
    }
    case HDM_GETORDERARRAY: {
        auto* out = reinterpret_cast<int*>(lParam);
        // The caller's element count must match exactly, as it is the only guard on the size of
        // the buffer.
        if (!out || static_cast<int>(wParam) != s->Count()) return FALSE;
        std::copy(s->Order.begin(), s->Order.end(), out);
        return TRUE;
    }
    case HDM_SETORDERARRAY: {
        const auto* in = reinterpret_cast<const int*>(lParam);
        if (!in || static_cast<int>(wParam) != s->Count()) return FALSE;
        std::vector<int> order(in, in + s->Count());
        std::vector<int> sorted = order;
        // Sorting a copy proves that the array names each item once: {2, 0, 1} sorts to 0, 1, 2
        // and is taken, while {0, 0, 2} fails at the second entry and leaves the old order in
        // place.
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < s->Count(); ++i)
            if (sorted[size_t(i)] != i) return FALSE;
        s->Order = std::move(order);
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    default: return DefWindowProc(h, msg, wParam, lParam);
    }
}

} // namespace

void RegisterHeaderClass() {
    WNDCLASS existing;
    // An existing registration is kept, so calling this again is harmless.
    if (GetClassInfo(nullptr, WC_HEADER, &existing)) return;
    WNDCLASS wc;
    // CS_DBLCLKS is what makes the system send WM_LBUTTONDBLCLK, which the divider double click
    // depends on.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = HeaderWndProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = WC_HEADER;
    RegisterClass(&wc);
}

// ---------------------------------------------------------------------------
// The wrapper.

TCustomDrawState CustomDrawStateOf(UINT s) {
    // The flags are tested one by one because several can be set together, such as selected and
    // focused.
    TCustomDrawState r;
    if (s & CDIS_SELECTED) r.Include(cdsSelected);
    if (s & CDIS_GRAYED) r.Include(cdsGrayed);
    if (s & CDIS_DISABLED) r.Include(cdsDisabled);
    if (s & CDIS_CHECKED) r.Include(cdsChecked);
    if (s & CDIS_FOCUS) r.Include(cdsFocused);
    if (s & CDIS_DEFAULT) r.Include(cdsDefault);
    if (s & CDIS_HOT) r.Include(cdsHot);
    return r;
}

// Pushes the section's current values to the window. A section without a header skips this, and
// UpdateSection ignores an index of -1.
void THeaderSection::Changed() { if (FHeader) FHeader->UpdateSection(Index()); }
void THeaderSection::SetText(const String& Value) { FText = Value; Changed(); }
void THeaderSection::SetWidth(Integer Value) {
    // std::clamp needs its upper bound to be no less than the lower, so MinWidth wins when the two
    // conflict: with a minimum of 50 and a maximum of 30, every value becomes 50.
    FWidth = std::clamp<Integer>(Value, FMinWidth, std::max(FMinWidth, FMaxWidth));
    Changed();
}
void THeaderSection::SetAlignment(TAlignment Value) { FAlignment = Value; Changed(); }
void THeaderSection::SetImageIndex(Integer Value) { FImageIndex = Value; Changed(); }
void THeaderSection::SetStyle(THeaderSectionStyle Value) { FStyle = Value; Changed(); }
Integer THeaderSection::Index() const { return FHeader ? FHeader->Sections()->IndexOf(this) : -1; }
Integer THeaderSection::Left() const {
    Integer x = 0;
    for (Integer i = 0; i < Index(); ++i) x += FHeader->Sections()->Items(i)->Width();
    return x;
}

THeaderSection* THeaderSections::Add() {
    FItems.push_back(std::make_unique<THeaderSection>(FHeader));
    // The section has to be in the list first, because UpdateSection fetches it by index. Without
    // a window nothing is sent, and CreateWnd inserts all sections later.
    FHeader->UpdateSection(Count() - 1, true);
    return FItems.back().get();
}

// The list and the window's items must stay index for index alike, since notifications identify a
// section by item index alone. The section object is destroyed here, so pointers returned by Add
// or Items become invalid.
void THeaderSections::Delete(Integer Index) {
    if (Index < 0 || Index >= Count()) return;
    FItems.erase(FItems.begin() + Index);
    if (FHeader->HandleAllocated()) SendMessage(FHeader->Handle(), HDM_DELETEITEM, static_cast<WPARAM>(Index), 0);
}

// Deleting from the end avoids renumbering the sections that remain.
void THeaderSections::Clear() {
    while (Count() > 0) Delete(Count() - 1);
}

THeaderSection* THeaderSections::Items(Integer Index) const {
    return Index >= 0 && Index < Count() ? FItems[size_t(Index)].get() : nullptr;
}

Integer THeaderSections::IndexOf(const THeaderSection* Section) const {
    for (Integer i = 0; i < Count(); ++i)
        if (FItems[size_t(i)].get() == Section) return i;
    return -1;
}

KX_BEGIN_MESSAGE_MAP(TCustomHeaderControl)
KX_MESSAGE(CN_NOTIFY, CNNotify)
KX_MESSAGE(CN_DRAWITEM, CNDrawItem)
KX_END_MESSAGE_MAP

TCustomHeaderControl::TCustomHeaderControl(TComponent* AOwner)
    : TWinControl(AOwner), FSections(std::make_unique<THeaderSections>(this)),
      FCanvas(std::make_unique<TControlCanvas>(this)) {
    SetControlStyle({csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks});
    SetAlign(alTop);
    SetBounds(0, 0, 250, 17);
}

TCustomHeaderControl::~TCustomHeaderControl() = default;

// The options become window styles only here, which is why their setters recreate the window
// instead of sending a message.
void TCustomHeaderControl::CreateParams(TCreateParams& Params) {
    InitCommonControlsViews();
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, WC_HEADER);
    Params.Style |= HDS_HORZ;
    if (FStyle == hsButtons) Params.Style |= HDS_BUTTONS;
    if (FDragReorder) Params.Style |= HDS_DRAGDROP;
    if (FFullDrag) Params.Style |= HDS_FULLDRAG;
    if (FHotTrack) Params.Style |= HDS_HOTTRACK;
}

void TCustomHeaderControl::CreateWnd() {
    TWinControl::CreateWnd();
    if (FImages) SendMessage(FHandle, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(FImages->Handle()));
    // A new window starts without items, so the whole section list is sent again in index order.
    for (Integer i = 0; i < FSections->Count(); ++i) UpdateSection(i, true);
}

// Sends one section as a new item or as an update. HDI_ORDER is not in the mask, so an update
// leaves the display position reached by dragging as it is.
void TCustomHeaderControl::UpdateSection(Integer Index, bool Insert) {
    if (!HandleAllocated()) return;
    THeaderSection* s = FSections->Items(Index);
    if (!s) return;
    HDITEM hi;
    hi.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_IMAGE | HDI_LPARAM;
    hi.cxy = s->Width();
    // HDITEM needs a writable pointer, hence the local copy. It only has to live until SendMessage
    // returns, because WriteItem stores its own String.
    String text = s->Text();
    hi.pszText = text.data();
    hi.fmt = s->Alignment() == taRightJustify ? HDF_RIGHT : s->Alignment() == taCenter ? HDF_CENTER : HDF_LEFT;
    hi.fmt |= s->Style() == hsOwnerDraw ? HDF_OWNERDRAW : HDF_STRING;
    if (s->ImageIndex() >= 0) hi.fmt |= HDF_IMAGE;
    hi.iImage = s->ImageIndex();
    hi.lParam = reinterpret_cast<LPARAM>(s);
    SendMessage(FHandle, Insert ? HDM_INSERTITEM : HDM_SETITEM, static_cast<WPARAM>(Index),
                reinterpret_cast<LPARAM>(&hi));
}

void TCustomHeaderControl::SetStyle(THeaderStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    RecreateWnd();
}

void TCustomHeaderControl::SetDragReorder(bool Value) {
    if (FDragReorder == Value) return;
    FDragReorder = Value;
    RecreateWnd();
}

void TCustomHeaderControl::SetFullDrag(bool Value) {
    if (FFullDrag == Value) return;
    FFullDrag = Value;
    RecreateWnd();
}

void TCustomHeaderControl::SetHotTrack(bool Value) {
    if (FHotTrack == Value) return;
    FHotTrack = Value;
    RecreateWnd();
}

void TCustomHeaderControl::SetImages(TCustomImageList* Value) {
    ReplaceLink(FImages, Value);
    if (HandleAllocated())
        SendMessage(FHandle, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(FImages ? FImages->Handle() : nullptr));
}

void TCustomHeaderControl::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    // The image list can be freed before the header, so the pointer is cleared and the window told
    // to stop using it.
    if (Operation == opRemove && AComponent == FImages) SetImages(nullptr);
}

void TCustomHeaderControl::DrawSection(THeaderSection* Section, const TRect& Rect, bool Pressed) {
    // Without a handler the section is just filled, using the button-face brush that CNDrawItem
    // has set.
    if (OnDrawSection) OnDrawSection(this, Section, Rect, Pressed);
    else FCanvas->FillRect(Rect);
}

void TCustomHeaderControl::SectionClick(THeaderSection* Section) {
    if (OnSectionClick) OnSectionClick(this, Section);
}

void TCustomHeaderControl::SectionResize(THeaderSection* Section) {
    if (OnSectionResize) OnSectionResize(this, Section);
}

// Brings the window's notifications back to the sections by item index. An index without a section
// yields null, and the cases then do nothing.
void TCustomHeaderControl::CNNotify(TWMNotify& Message) {
    const auto* nm = reinterpret_cast<const NMHEADER*>(Message.NMHdr());
    THeaderSection* section = FSections->Items(nm->iItem);
    switch (nm->hdr.code) {
    case HDN_ITEMCLICK:
        if (section) SectionClick(section);
        break;
    case HDN_ITEMCHANGED:
        // Comparing the widths separates the two sources of a change. SetWidth stores FWidth
        // before it sends the item, so the values agree and no resize event fires; after a mouse
        // resize they differ, and the section is updated first so that the handler reads the new
        // width.
        if (section && nm->pitem && (nm->pitem->mask & HDI_WIDTH) && section->FWidth != nm->pitem->cxy) {
            section->FWidth = nm->pitem->cxy;
            SectionResize(section);
        }
        break;
    case HDN_ITEMCHANGING:
        // The section's limits hold for a resize by the mouse too.
        if (section && nm->pitem && (nm->pitem->mask & HDI_WIDTH))
            nm->pitem->cxy = std::clamp<Integer>(nm->pitem->cxy, section->MinWidth(),
                                                 std::max(section->MinWidth(), section->MaxWidth()));
        break;
    case HDN_ENDDRAG:
        // This event comes before the window has moved the item, so the handler still sees the old
        // display order.
        if (section && OnSectionEndDrag) OnSectionEndDrag(this, section);
        break;
    default: break;
    }
}

void TCustomHeaderControl::CNDrawItem(TMessage& Message) {
    const auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam);
    if (!di || di->CtlType != ODT_HEADER) return;
    THeaderSection* section = FSections->Items(static_cast<Integer>(di->itemID));
    if (!section) return;
    FCanvas->Lock();
    // The canvas borrows the DC from the paint in progress for this one section. It is detached
    // again before the unlock, because the DC is valid only until the painting ends.
    FCanvas->SetPaintDC(di->hDC);
    FCanvas->SetFont(Font());
    FCanvas->Brush()->SetColor(clBtnFace);
    DrawSection(section, di->rcItem, (di->itemState & ODS_SELECTED) != 0);
    FCanvas->SetPaintDC(nullptr);
    FCanvas->Unlock();
    Message.Result = 1;
}

} // namespace kx
