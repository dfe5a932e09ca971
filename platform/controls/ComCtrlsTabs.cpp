// The tab control's window class.
//
// The layout is computed afresh from the window's state whenever it is
// needed (painting, hit tests, item rectangles, the page area), so it can
// never be stale after a change of style, size, font or items. Only each
// caption's measured width is kept: measuring is most of the work, and a
// scroller asks every tab's rectangle one by one.
//
// Rows of a multi-line control are stacked outwards from the page; with tab
// style the row of the selected tab is moved next to the page, as on the
// real control. Without TCS_RAGGEDRIGHT and with caption-sized tabs, rows
// are stretched to the full length once there is more than one.
#include "platform/controls/ComCtrlsTabs.h"

#include <algorithm>

#include "platform/controls/ComCtrlsViewsInternal.h"

namespace kx {

using namespace views;

namespace {

// One tab as the window keeps it. TextW is mutable because Layout fills it in through a const
// TTabWnd; it goes back to -1 when the caption or the font changes.
struct TTabItemData {
    String Text;
    mutable int TextW = -1; // in the control's font; -1 until measured
    int Image = -1;
    LPARAM Param = 0;
    DWORD State = 0;
};

// The result of one Layout call, in client coordinates, with Rects in the order of Items. It is a
// snapshot: take a new one after changing anything in TTabWnd.
struct TTabLayout {
    std::vector<RECT> Rects;
    int Rows = 1;
    int Thickness = 0;  // of one row, across it
    int RowsExtent = 0; // of all rows with the gaps between them
    bool Overflow = false; // one row longer than the control: scroller shown
    int MaxFirst = 0;      // the furthest the row can scroll
    RECT Scroller{};
};

// The state behind one window. A pointer to it must be looked up again through tabs() after any
// call that can run outside code, since that code may destroy the window.
struct TTabWnd {
    HWND Hwnd = nullptr;
    std::vector<TTabItemData> Items;
    HFONT Font = nullptr;
    HIMAGELIST Images = nullptr;
    // Index into Items, or -1 for no selection. Inserting and deleting shift it so that it stays
    // on the same tab.
    int Cur = -1;
    int Hot = -1;
    // Zero means not fixed: the width then follows the caption and the height follows the font and
    // images.
    int FixedW = 0, FixedH = 0;
    int PadX = kTabPadX, PadY = kTabPadY;
    int First = 0; // the first tab shown of a scrolled row
    HWND Scroller = nullptr;
    bool TrackingLeave = false;

    DWORD Style() const { return static_cast<DWORD>(GetWindowLongPtr(Hwnd, GWL_STYLE)); }
    int Count() const { return static_cast<int>(Items.size()); }
    bool Vertical() const { return (Style() & TCS_VERTICAL) != 0; }
    bool Far() const { return (Style() & TCS_BOTTOM) != 0; } // bottom, or right when vertical
    bool Buttons() const { return (Style() & TCS_BUTTONS) != 0; }
    bool MultiLine() const { return (Style() & TCS_MULTILINE) || Vertical(); }
    bool HasImage(int i) const { return Images && Items[size_t(i)].Image >= 0; }
    // Forgets the scroller if its window is gone. The parent is compared too, because Windows can
    // give a destroyed window's handle to a new window.
    HWND LiveScroller() {
        if (Scroller && (!IsWindow(Scroller) || GetParent(Scroller) != Hwnd)) Scroller = nullptr;
        return Scroller;
    }
};

TStateTable<TTabWnd>& tabs() {
    static TStateTable<TTabWnd> table;
    return table;
}

// Works in two directions, along the strip and across it, so that one calculation serves
// horizontal and vertical tabs. Lengths come first, then rows and positions, and client rectangles
// last.
TTabLayout Layout(const TTabWnd* s) {
    TTabLayout L;
    RECT client{};
    GetClientRect(s->Hwnd, &client);
    const int W = client.Right, H = client.Bottom;
    const bool vertical = s->Vertical(), far = s->Far(), buttons = s->Buttons();
    const int margin = buttons ? 0 : kTabMargin;
    const int gap = buttons ? kButtonGap : 0;
    const SIZE img = ImageSize(s->Images);
    const int imgAlong = vertical ? img.cy : img.cx;
    const int imgAcross = vertical ? img.cx : img.cy;
    // With a line height of 13, images 16 high and PadY 3, a row is max(13, 16) + 6 = 22 thick.
    // The image height counts as soon as there is a list, even if no tab shows an image.
    L.Thickness = s->FixedH > 0 ? s->FixedH : std::max(FontLineHeight(s->Font), s->Images ? imgAcross : 0) + 2 * s->PadY;
    const int n = s->Count();
    std::vector<int> len(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        if (s->FixedW > 0) {
            len[size_t(i)] = s->FixedW;
            continue;
        }
        const TTabItemData& it = s->Items[size_t(i)];
        // Measures only after the caption or font has changed; later layouts reuse the width.
        if (it.TextW < 0) it.TextW = TextWidth(s->Font, it.Text);
        // A caption 40 wide with PadX 6 gives 52; an image 16 wide with its gap of 3 makes that
        // 71.
        int w = it.TextW + 2 * s->PadX;
        if (s->HasImage(i)) w += imgAlong + kTabImageGap;
        len[size_t(i)] = w;
    }
    const int avail = std::max(0, (vertical ? H : W) - 2 * margin);
    std::vector<int> row(static_cast<size_t>(n), 0), pos(static_cast<size_t>(n), 0);

    if (s->MultiLine()) {
        int r = 0, p = 0;
        for (int i = 0; i < n; ++i) {
            // The test p > 0 lets a tab longer than the whole row stand alone in its row, rather
            // than leave an empty row before it.
            if (p > 0 && p + len[size_t(i)] > avail) {
                ++r;
                p = 0;
            }
            row[size_t(i)] = r;
            pos[size_t(i)] = p;
            p += len[size_t(i)] + gap;
        }
        // An empty control still counts one row, so the page area keeps room for the strip.
        L.Rows = n ? r + 1 : 1;
        // Stretch every row to the full length.
        if (L.Rows > 1 && s->FixedW <= 0 && !(s->Style() & TCS_RAGGEDRIGHT)) {
            for (int rr = 0; rr < L.Rows; ++rr) {
                std::vector<int> members;
                int used = 0;
                for (int i = 0; i < n; ++i)
                    if (row[size_t(i)] == rr) {
                        members.push_back(i);
                        used += len[size_t(i)];
                    }
                const int k = static_cast<int>(members.size());
                if (k == 0) continue;
                // What the row lacks to the full length once its tabs and the gaps between them
                // are counted. A row already full, or one overlong tab, keeps its lengths.
                const int extra = avail - used - gap * (k - 1);
                if (extra <= 0) continue;
                int p2 = 0;
                for (int j = 0; j < k; ++j) {
                    const int i = members[size_t(j)];
                    // Differences of running quotients share out the extra pixels with none lost
                    // to rounding: 10 pixels over 3 tabs give 3, 3 and 4.
                    len[size_t(i)] += extra * (j + 1) / k - extra * j / k;
                    pos[size_t(i)] = p2;
                    p2 += len[size_t(i)] + gap;
                }
            }
        }
    } else {
        int total = 0;
        for (int i = 0; i < n; ++i) {
            pos[size_t(i)] = total;
            total += len[size_t(i)] + gap;
        }
        // The gap after the last tab is not part of the row; counting it could bring up a scroller
        // for a row that fits.
        if (n) total -= gap;
        L.Rows = 1;
        // A single tab never overflows, as there would be no other tab to scroll to.
        L.Overflow = total > avail && n > 1;
        if (L.Overflow) {
            const int scrollerW = 2 * L.Thickness;
            const int room = std::max(0, avail - scrollerW);
            // The furthest scroll still shows the last tab whole, or the
            // last tab alone when even that does not fit.
            int first = n - 1, sum = len[size_t(n - 1)];
            // Walks back from the last tab while the tabs still fit. With room 100, no gap and
            // widths 40, 50, 30, 60, the sum goes from 60 to 90 and would then be 140, so MaxFirst
            // is 2.
            while (first > 0 && sum + gap + len[size_t(first - 1)] <= room) {
                --first;
                sum += gap + len[size_t(first)];
            }
            L.MaxFirst = first;
        }
    }
    // Three rows of 20 with a gap of 3 take 66.
    L.RowsExtent = L.Rows * L.Thickness + (L.Rows - 1) * gap;

    // The selected tab's row lies next to the page.
    int selRow = 0;
    // Buttons keep their rows where they are, so selRow stays 0 for them.
    if (!buttons && s->Cur >= 0 && s->Cur < n) selRow = row[size_t(s->Cur)];
    // First is only clamped for this calculation, as the state is const here; UpdateScroller
    // stores the clamped value.
    const int first = L.Overflow ? std::clamp(s->First, 0, L.MaxFirst) : 0;
    const int shift = n && first < n ? pos[size_t(first)] : 0;
    L.Rects.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        // Rotates the rows so that the selected one gets slot 0. With 3 rows and row 1 selected,
        // rows 1, 2, 0 get slots 0, 1, 2, and with rows 20 thick and no gap they lie 40, 20 and 0
        // from the outer edge.
        const int slot = (row[size_t(i)] - selRow + L.Rows) % L.Rows; // 0 next to the page
        const int fromEdge = (L.Rows - 1 - slot) * (L.Thickness + gap);
        // For bottom or right tabs the distance is measured back from the far edge, so slot 0 is
        // next to the page on either side.
        const int across = far ? (vertical ? W : H) - margin - L.Thickness - fromEdge : margin + fromEdge;
        const int along = margin + pos[size_t(i)] - shift;
        RECT& r = L.Rects[size_t(i)];
        if (vertical) r = RECT(across, along, across + L.Thickness, along + len[size_t(i)]);
        else r = RECT(along, across, along + len[size_t(i)], across + L.Thickness);
    }
    // Overflow is set only for a single row, and vertical tabs count as multi-line, so the
    // scroller needs horizontal coordinates only.
    if (L.Overflow) {
        const int y = far ? H - margin - L.Thickness : margin;
        L.Scroller = {W - 2 * L.Thickness, y, W, y + L.Thickness};
    }
    return L;
}

// The page area of a control rectangle R (fLarger false), or the control
// rectangle a page area needs (fLarger true).
void AdjustRect(const TTabWnd* s, BOOL Larger, RECT& R) {
    // The number of rows comes from the control's present client size, not from R. A caller asking
    // for the rectangle of a different size gets the strip as it is now.
    const TTabLayout L = Layout(s);
    const bool buttons = s->Buttons();
    // One row of 20 at the top gives a strip of 2 + 20 = 22. With the inset of 4, a control of 200
    // by 100 then has the page area 4, 26, 196, 96.
    const int strip = buttons ? L.RowsExtent + kButtonGap : kTabMargin + L.RowsExtent;
    const int inset = buttons ? 0 : kFrameInset;
    // The same four margins are added or taken away, so the two directions undo each other
    // exactly.
    const int k = Larger ? -1 : 1;
    int l = inset, t = inset, r = inset, b = inset;
    // Picks the side that holds the tabs and widens only that margin.
    if (s->Vertical()) (s->Far() ? r : l) += strip;
    else (s->Far() ? b : t) += strip;
    R.Left += k * l;
    R.Top += k * t;
    R.Right -= k * r;
    R.Bottom -= k * b;
}

// The frame of tab style around the pages, in client coordinates.
RECT FrameRect(const TTabWnd* s) {
    RECT c{};
    GetClientRect(s->Hwnd, &c);
    AdjustRect(s, FALSE, c);
    // Undoes the inset that AdjustRect took for tab style, which leaves the client area less the
    // strip. Buttons have no such inset, so Paint calls this for tab style only.
    InflateRect(c, kFrameInset, kFrameInset);
    return c;
}

// Makes, moves or removes the scroller child to match the layout. The state may be gone when this
// returns, so callers must go on with the window handle and not with s.
void UpdateScroller(TTabWnd* s) {
    const TTabLayout L = Layout(s);
    HWND sc = s->LiveScroller();
    if (!L.Overflow || s->MultiLine()) {
        s->First = 0;
        if (sc) {
            // The handle is cleared first, so that messages sent while the window is being
            // destroyed find no scroller, and s is not needed afterwards.
            s->Scroller = nullptr;
            DestroyWindow(sc);
        }
        return;
    }
    // After tabs are removed or the control grows, the old First may lie beyond the new limit.
    s->First = std::clamp(s->First, 0, L.MaxFirst);
    const RECT& r = L.Scroller;
    if (!sc) {
        InitUpDownClass();
        sc = CreateWindowEx(0, UPDOWN_CLASS, "", WS_CHILD | WS_VISIBLE | UDS_HORZ, r.Left, r.Top, r.Right - r.Left,
                            r.Bottom - r.Top, s->Hwnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kTabScrollerId)),
                            nullptr, nullptr);
        // Creation may have run outside code that destroyed the control.
        if (!(s = tabs().Find(s->Hwnd))) return;
        s->Scroller = sc;
    } else {
        SetWindowPos(sc, nullptr, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (sc) {
        // The scroller's position is the index of the first tab shown. The range is set before the
        // position, so that the position is taken against the new limit.
        SendMessage(sc, UDM_SETRANGE32, 0, L.MaxFirst);
        SendMessage(sc, UDM_SETPOS32, 0, s->First);
    }
}

// To be called after a change that can move tabs: items, images, sizes, padding or style. The
// handle is copied beforehand because UpdateScroller may outlive the state.
void Changed(TTabWnd* s) {
    HWND h = s->Hwnd;
    UpdateScroller(s);
    InvalidateRect(h, nullptr, TRUE);
}

// Scrolls a single row so that tab i shows whole.
void EnsureVisible(TTabWnd* s, int i) {
    TTabLayout L = Layout(s);
    if (!L.Overflow || i < 0 || i >= s->Count()) return;
    if (i < s->First) s->First = i;
    else {
        // Tabs must end before the scroller, which covers the right end of the row.
        const int limit = L.Scroller.Left;
        // Moves on one tab at a time and lays out again. With tabs 50 wide, margin 2 and the
        // scroller at 160, tab 3 ends at 202, then at 152 once First is 1, and the loop stops.
        // Stopping at i puts a tab too wide for the room at the front.
        while (s->First < std::min(i, L.MaxFirst)) {
            L = Layout(s);
            if (L.Rects[size_t(i)].Right <= limit) break;
            ++s->First;
        }
    }
    if (HWND sc = s->LiveScroller()) SendMessage(sc, UDM_SETPOS32, 0, s->First);
}

// Tests the rectangles of the layout, without the 2 pixels by which DrawTab enlarges the selected
// tab. Returns -1 when no tab is hit.
int HitTest(const TTabWnd* s, POINT pt, UINT* flags = nullptr) {
    const TTabLayout L = Layout(s);
    for (int i = 0; i < s->Count(); ++i) {
        if (!PtInRect(L.Rects[size_t(i)], pt)) continue;
        if (flags) {
            const RECT& r = L.Rects[size_t(i)];
            const SIZE img = ImageSize(s->Images);
            // The padding before the image counts as part of it: with PadX 6 and an image 16 wide,
            // the first 22 pixels of the tab are the icon.
            const bool onIcon = s->HasImage(i) && (s->Vertical() ? pt.Y < r.Top + s->PadX + img.cy
                                                                  : pt.X < r.Left + s->PadX + img.cx);
            *flags = onIcon ? TCHT_ONITEMICON : TCHT_ONITEMLABEL;
        }
        return i;
    }
    if (flags) *flags = TCHT_NOWHERE;
    return -1;
}

// Selects tab i as a user does: the parent may refuse, and hears of it.
void SelectByUser(TTabWnd* s, int i) {
    // Callers may pass -1 from a missed hit test or an index past the ends. Choosing the current
    // tab again sends no notification.
    if (i < 0 || i >= s->Count() || i == s->Cur) return;
    HWND h = s->Hwnd;
    NMHDR nm;
    if (Notify(h, nm, TCN_SELCHANGING) != 0) return;
    // The parent's handler may have destroyed the control or deleted tabs, so both the state and
    // the index are checked again.
    if (!(s = tabs().Find(h)) || i >= s->Count()) return;
    s->Cur = i;
    EnsureVisible(s, i);
    InvalidateRect(h, nullptr, TRUE);
    NMHDR nm2;
    // Cur is already the new tab when the parent hears this, while during TCN_SELCHANGING it was
    // still the old one. Nothing may use s after this call.
    Notify(h, nm2, TCN_SELCHANGE);
}

// A font turned for the captions of left (reading upwards) and right tabs.
HFONT TurnedFont(HFONT base, bool right) {
    // The caller owns the font returned and must delete it. Null means it could not be made, and
    // DrawTab then leaves the caption out.
    LOGFONT lf{};
    if (!GetObject(ViewFont(base), sizeof lf, &lf)) return nullptr;
    // GDI counts in tenths of a degree anticlockwise, so 900 reads upwards and 2700 downwards.
    lf.lfEscapement = lf.lfOrientation = right ? 2700 : 900;
    return CreateFontIndirect(&lf);
}

// Takes r by value, so the enlarging below does not touch the layout's rectangle.
void DrawTab(TTabWnd* s, HDC dc, int i, RECT r, bool selected, bool focused) {
    const DWORD style = s->Style();
    const bool vertical = s->Vertical(), far = s->Far();
    if (s->Buttons()) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        RECT e = r;
        if (selected) DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT);
        else if (!(style & TCS_FLATBUTTONS)) DrawEdge(dc, &e, EDGE_RAISED, BF_RECT);
    } else {
        // The selected tab stands out by 2 pixels on every side, and so
        // covers the frame's two edge lines next to it.
        if (selected) InflateRect(r, 2, 2);
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        // The side towards the page gets no edge, so the selected tab runs into the page.
        UINT sides = vertical ? (BF_TOP | BF_BOTTOM | (far ? BF_RIGHT : BF_LEFT))
                              : (BF_LEFT | BF_RIGHT | (far ? BF_BOTTOM : BF_TOP));
        RECT e = r;
        DrawEdge(dc, &e, EDGE_RAISED, sides);
    }
    const auto& it = s->Items[size_t(i)];
    RECT c = r;
    InflateRect(c, -2, -2);
    const SIZE img = ImageSize(s->Images);
    const bool enabled = IsWindowEnabled(s->Hwnd) != FALSE;
    COLORREF color = GetSysColor(COLOR_BTNTEXT);
    // The first match wins: a disabled control greys its captions whatever their state, and the
    // hot tab's colour comes before the highlight.
    if (!enabled) color = GetSysColor(COLOR_GRAYTEXT);
    else if ((style & TCS_HOTTRACK) && i == s->Hot) color = GetSysColor(COLOR_HOTLIGHT);
    else if (it.State & TCIS_HIGHLIGHTED) color = GetSysColor(COLOR_HIGHLIGHT);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    if (!vertical) {
        RECT text = c;
        if (s->HasImage(i)) {
            const int x = r.Left + s->PadX;
            // An index past the end of the list draws nothing, yet the caption still moves over,
            // just as Layout reserved the space.
            if (it.Image < ImageList_GetImageCount(s->Images))
                ImageList_Draw(s->Images, it.Image, dc, x, r.Top + (r.Bottom - r.Top - img.cy) / 2, ILD_TRANSPARENT);
            text.Left = x + img.cx + kTabImageGap;
        }
        DrawText(dc, it.Text, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else {
        int along = r.Top + s->PadX;
        if (s->HasImage(i)) {
            if (it.Image < ImageList_GetImageCount(s->Images))
                ImageList_Draw(s->Images, it.Image, dc, r.Left + (r.Right - r.Left - img.cx) / 2, along, ILD_TRANSPARENT);
            along += img.cy + kTabImageGap;
        }
        if (HFONT turned = TurnedFont(s->Font, far)) {
            HGDIOBJ old = SelectObject(dc, turned);
            // Measured with the upright font: its text width becomes the length along the tab and
            // its line height the width across.
            const int tw = TextWidth(s->Font, it.Text);
            const int th = FontLineHeight(s->Font);
            // For a tab from 10 to 90 with PadX 6 and no image, the span is 68. A caption 40 long
            // then starts at 30, and a left tab draws it from 70 upwards. A caption longer than
            // the span starts at the padding.
            const int span = r.Bottom - along - s->PadX;
            const int start = along + std::max(0, (span - tw) / 2);
            const int mid = r.Left + (r.Right - r.Left - th) / 2;
            // Turned text grows from its origin: upwards for left tabs,
            // downwards for right ones.
            if (far) TextOut(dc, mid + th, start, it.Text);
            else TextOut(dc, mid, start + tw, it.Text);
            // A font must be out of the device context before it can be deleted.
            SelectObject(dc, old);
            DeleteObject(turned);
        }
    }
    if (selected && focused && !s->Buttons()) {
        RECT f = r;
        // The selected tab was enlarged by 2, so the focus rectangle lies 1 pixel inside its
        // layout rectangle.
        InflateRect(f, -3, -3);
        DrawFocusRect(dc, &f);
    }
}

void Paint(TTabWnd* s, HDC given) {
    PAINTSTRUCT ps;
    HWND h = s->Hwnd;
    // A device context that is handed in belongs to the sender, so BeginPaint and EndPaint are
    // both skipped for it.
    HDC dc = given ? given : BeginPaint(h, &ps);
    if (!dc) return;
    RECT client{};
    GetClientRect(h, &client);
    // The background is filled here because WM_ERASEBKGND reports it as already erased.
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    // The frame is drawn before the tabs and the selected tab last, so that it can cover the
    // frame's edge and its neighbours' sides.
    if (!s->Buttons()) {
        RECT frame = FrameRect(s);
        DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);
    }
    HGDIOBJ oldFont = SelectObject(dc, ViewFont(s->Font));
    const TTabLayout L = Layout(s);
    const bool focused = GetFocus() == h;
    for (int i = 0; i < s->Count(); ++i)
        if (i != s->Cur) DrawTab(s, dc, i, L.Rects[size_t(i)], false, focused);
    if (s->Cur >= 0 && s->Cur < s->Count()) DrawTab(s, dc, s->Cur, L.Rects[size_t(s->Cur)], true, focused);
    SelectObject(dc, oldFont);
    if (!given) EndPaint(h, &ps);
}

void ReadItem(const TTabItemData& it, TCITEM* ti) {
    if (ti->mask & TCIF_TEXT) CopyText(it.Text, ti->pszText, ti->cchTextMax);
    if (ti->mask & TCIF_IMAGE) ti->iImage = it.Image;
    if (ti->mask & TCIF_PARAM) ti->lParam = it.Param;
    // Gives back only the state bits the caller asked for in dwStateMask.
    if (ti->mask & TCIF_STATE) ti->dwState = it.State & ti->dwStateMask;
}

void WriteItem(TTabItemData& it, const TCITEM* ti) {
    // A null text leaves the caption as it was, even with TCIF_TEXT set.
    if ((ti->mask & TCIF_TEXT) && ti->pszText) {
        it.Text = ti->pszText;
        it.TextW = -1;
    }
    if (ti->mask & TCIF_IMAGE) it.Image = ti->iImage;
    if (ti->mask & TCIF_PARAM) it.Param = ti->lParam;
    // Bits outside the mask are kept: state 3 with mask 2 and a new state of 0 becomes 1.
    if (ti->mask & TCIF_STATE) it.State = (it.State & ~ti->dwStateMask) | (ti->dwState & ti->dwStateMask);
}

void MoveSelection(TTabWnd* s, int step) {
    const int n = s->Count();
    if (n == 0) return;
    // Stops at the ends without wrapping, where SelectByUser then sees the same tab and does
    // nothing. With no selection, a step either way goes to tab 0.
    const int next = s->Cur < 0 ? 0 : std::clamp(s->Cur + step, 0, n - 1);
    SelectByUser(s, next);
}

LRESULT TabWndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        // The state lives from WM_NCCREATE to WM_NCDESTROY; messages outside that span find none
        // and get the default handling.
        tabs().Create(h);
        return DefWindowProc(h, msg, wParam, lParam);
    }
    TTabWnd* s = tabs().Find(h);
    if (!s) return DefWindowProc(h, msg, wParam, lParam);
    switch (msg) {
    case WM_NCDESTROY:
        tabs().Destroy(h);
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_SETFONT:
        s->Font = reinterpret_cast<HFONT>(wParam);
        // Widths were measured in the old font. The scroller is updated even when no redraw is
        // asked for, since the row may now fit or overflow.
        for (const TTabItemData& it : s->Items) it.TextW = -1;
        UpdateScroller(s);
        if (LOWORD(lParam)) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->Font);
    case WM_SIZE:
    case WM_STYLECHANGED: Changed(s); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: Paint(s, reinterpret_cast<HDC>(wParam)); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    // The focus rectangle and the grey captions depend on these states, so the tabs are drawn
    // again.
    case WM_ENABLE: InvalidateRect(h, nullptr, TRUE); return DefWindowProc(h, msg, wParam, lParam);
    // Keeps a dialog from taking the arrow keys for moving between its controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const int hit = HitTest(s, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        const DWORD style = s->Style();
        // Tabs take the focus on a press unless TCS_FOCUSNEVER is set; buttons take it only with
        // TCS_FOCUSONBUTTONDOWN.
        if (hit >= 0 && !(style & TCS_FOCUSNEVER) && (!s->Buttons() || (style & TCS_FOCUSONBUTTONDOWN))) {
            SetFocus(h);
            // Changing the focus runs handlers that may destroy this control.
            if (!(s = tabs().Find(h))) return 0;
        }
        SelectByUser(s, hit);
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (!(s->Style() & TCS_HOTTRACK)) return 0;
        const int hit = HitTest(s, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        // Windows sends WM_MOUSELEAVE once per request, so the flag marks a pending one and is
        // cleared when it arrives. After a failed request the next move tries again.
        if (!s->TrackingLeave) {
            TRACKMOUSEEVENT tme;
            tme.dwFlags = TME_LEAVE;
            tme.hwndTrack = h;
            s->TrackingLeave = TrackMouseEvent(&tme) != FALSE;
        }
        if (hit != s->Hot) {
            s->Hot = hit;
            InvalidateRect(h, nullptr, TRUE);
        }
        return 0;
    }
    case WM_MOUSELEAVE:
        s->TrackingLeave = false;
        if (s->Hot != -1) {
            s->Hot = -1;
            InvalidateRect(h, nullptr, TRUE);
        }
        return 0;
    case WM_KEYDOWN: {
        NMTCKEYDOWN kd;
        kd.wVKey = static_cast<WORD>(wParam);
        kd.flags = static_cast<UINT>(HIWORD(lParam));
        // The parent hears of the key before the control acts on it, and its answer is not used.
        Notify(h, kd.hdr, TCN_KEYDOWN);
        if (!(s = tabs().Find(h))) return 0;
        const bool vertical = s->Vertical();
        switch (wParam) {
        case VK_LEFT: if (!vertical) MoveSelection(s, -1); break;
        case VK_RIGHT: if (!vertical) MoveSelection(s, 1); break;
        case VK_UP: if (vertical) MoveSelection(s, -1); break;
        case VK_DOWN: if (vertical) MoveSelection(s, 1); break;
        case VK_HOME: SelectByUser(s, 0); break;
        // With no tabs this asks for -1, which SelectByUser ignores.
        case VK_END: SelectByUser(s, s->Count() - 1); break;
        default: break;
        }
        return 0;
    }
    case WM_HSCROLL: {
        if (LOWORD(wParam) != SB_THUMBPOSITION) return 0;
        const TTabLayout L = Layout(s);
        if (!L.Overflow) return 0;
        // The position is a signed 16-bit value, so 0xFFFF is read as -1 and becomes 0.
        const int to = std::clamp<int>(static_cast<SHORT>(HIWORD(wParam)), 0, L.MaxFirst);
        if (to != s->First) {
            s->First = to;
            InvalidateRect(h, nullptr, TRUE);
        }
        HWND sc = s->LiveScroller();
        // The scroller is told the position unless it sent this message itself.
        if (sc && reinterpret_cast<HWND>(lParam) != sc) SendMessage(sc, UDM_SETPOS32, 0, s->First);
        return 0;
    }
    case TCM_GETIMAGELIST: return reinterpret_cast<LRESULT>(s->Images);
    case TCM_SETIMAGELIST: {
        HIMAGELIST old = s->Images;
        // The control does not destroy either list; the old one goes back to the caller.
        s->Images = reinterpret_cast<HIMAGELIST>(lParam);
        Changed(s);
        return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETITEMCOUNT: return s->Count();
    case TCM_INSERTITEMA:
    case TCM_INSERTITEMW: {
        const auto* ti = reinterpret_cast<const TCITEM*>(lParam);
        if (!ti) return -1;
        // An index past the end appends: 99 with three tabs becomes 3, and a negative index
        // becomes 0.
        const int at = std::clamp(static_cast<int>(wParam), 0, s->Count());
        TTabItemData it;
        WriteItem(it, ti);
        // Cur must follow the shift: with tab 2 selected, an insert at 1 makes it 3. The parent is
        // not notified, not even when the first tab becomes selected.
        s->Items.insert(s->Items.begin() + at, it);
        // The first tab is selected as it comes.
        if (s->Cur < 0 && s->Count() == 1) s->Cur = 0;
        else if (s->Cur >= at) ++s->Cur;
        Changed(s);
        return at;
    }
    case TCM_GETITEMA:
    case TCM_GETITEMW: {
        const int i = static_cast<int>(wParam);
        auto* ti = reinterpret_cast<TCITEM*>(lParam);
        if (!ti || i < 0 || i >= s->Count()) return FALSE;
        ReadItem(s->Items[size_t(i)], ti);
        return TRUE;
    }
    case TCM_SETITEMA:
    case TCM_SETITEMW: {
        const int i = static_cast<int>(wParam);
        const auto* ti = reinterpret_cast<const TCITEM*>(lParam);
        if (!ti || i < 0 || i >= s->Count()) return FALSE;
        WriteItem(s->Items[size_t(i)], ti);
        Changed(s);
        return TRUE;
    }
    case TCM_DELETEITEM: {
        const int i = static_cast<int>(wParam);
        if (i < 0 || i >= s->Count()) return FALSE;
        s->Items.erase(s->Items.begin() + i);
        // Deleting the selected tab leaves none selected, without a notification. With tab 3
        // selected, deleting tab 1 makes Cur 2.
        if (s->Cur == i) s->Cur = -1;
        else if (s->Cur > i) --s->Cur;
        if (s->Hot >= s->Count()) s->Hot = -1;
        Changed(s);
        return TRUE;
    }
    case TCM_DELETEALLITEMS:
        s->Items.clear();
        s->Cur = s->Hot = -1;
        s->First = 0;
        Changed(s);
        return TRUE;
    case TCM_GETITEMRECT: {
        const int i = static_cast<int>(wParam);
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r || i < 0 || i >= s->Count()) return FALSE;
        *r = Layout(s).Rects[size_t(i)];
        return TRUE;
    }
    case TCM_GETCURSEL: return s->Cur;
    case TCM_GETCURFOCUS: return s->Cur;
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS: {
        const int i = static_cast<int>(wParam);
        const int old = s->Cur;
        // An index of -1 is accepted and clears the selection in TCM_SETCURSEL; EnsureVisible then
        // does nothing.
        if (i < -1 || i >= s->Count()) return -1;
        // TCM_SETCURFOCUS acts like the user, so the parent may refuse it; TCM_SETCURSEL changes
        // the selection without a notification.
        if (msg == TCM_SETCURFOCUS) {
            SelectByUser(s, i);
            return 0;
        }
        s->Cur = i;
        EnsureVisible(s, i);
        InvalidateRect(h, nullptr, TRUE);
        return old;
    }
    case TCM_HITTEST: {
        auto* hi = reinterpret_cast<TCHITTESTINFO*>(lParam);
        if (!hi) return -1;
        return HitTest(s, hi->pt, &hi->flags);
    }
    case TCM_ADJUSTRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (r) AdjustRect(s, static_cast<BOOL>(wParam), *r);
        return 0;
    }
    case TCM_SETITEMSIZE: {
        // Taken before the sizes change, as the answer is the old size.
        const TTabLayout L = Layout(s);
        const int oldW = s->Count() ? L.Rects[0].Right - L.Rects[0].Left : 0;
        const LRESULT old = MAKELRESULT(static_cast<WORD>(oldW), static_cast<WORD>(L.Thickness));
        // Zero or a negative number goes back to sizes taken from captions, font and images.
        s->FixedW = std::max(0, static_cast<int>(static_cast<SHORT>(LOWORD(lParam))));
        s->FixedH = std::max(0, static_cast<int>(static_cast<SHORT>(HIWORD(lParam))));
        Changed(s);
        return old;
    }
    case TCM_SETPADDING:
        s->PadX = std::max(0, static_cast<int>(static_cast<SHORT>(LOWORD(lParam))));
        s->PadY = std::max(0, static_cast<int>(static_cast<SHORT>(HIWORD(lParam))));
        Changed(s);
        return 0;
    case TCM_GETROWCOUNT: return Layout(s).Rows;
    case TCM_REMOVEIMAGE: {
        const int img = static_cast<int>(wParam);
        // Only the tabs' indexes are renumbered here, not the image list: removing image 2 turns 2
        // into -1 and 5 into 4, and leaves 1 alone.
        for (auto& it : s->Items) {
            if (it.Image == img) it.Image = -1;
            else if (it.Image > img) --it.Image;
        }
        Changed(s);
        return 0;
    }
    default: return DefWindowProc(h, msg, wParam, lParam);
    }
}

} // namespace

void InitTabControlClass() {
    InitUpDownClass();
    WNDCLASS existing;
    // A class already registered is left alone, so this can be called again.
    if (GetClassInfo(nullptr, WC_TABCONTROL, &existing)) return;
    WNDCLASS wc;
    // CS_DBLCLKS brings the double-click message, which the window treats as another press. The
    // redraw styles are needed because stretched rows and bottom or right tabs move with the size.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = TabWndProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = WC_TABCONTROL;
    RegisterClass(&wc);
}

} // namespace kx
