// The standard scroll bars of a window: their data, their place in the
// non-client area, their painting and the presses on them.
#include <algorithm>

#include "platform/win/WindowSystem.h"

namespace kx::win {

namespace {

// Works out, paints and operates the scroll bars that lie just outside a window's client area.
// Each window holds its range, page and position in Scroll[bar], and Layout derives the geometry
// from them afresh for painting, hit tests and queries. A press is recorded in the single g_press,
// and ScrollBarInput follows it until the button goes up. The bars only send WM_VSCROLL or
// WM_HSCROLL; the position itself moves when SetScrollInfo is called. Setting a range or page can
// also show or hide the bar through ShowScrollBar.
constexpr int kBar = 17;

// The order is fixed: GetScrollBarInfo uses these values as indices into rgstate, whose entry 0
// stands for the whole bar and entry 3 for the thumb.
enum TPart { spNone, spLineUp, spPageUp, spThumb, spPageDown, spLineDown };

struct TBarPress {
    bool Active = false;
    HWND Hwnd = nullptr;
    int Bar = SB_VERT;
    TPart Part = spNone;
    TPoint Start;
    int StartOffset = 0; // thumb offset at the press
    // The last position reported during a thumb drag, which may differ from the window's nPos.
    int TrackPos = 0;
};

TBarPress g_press;

struct TBarLayout {
    TRect Bar;          // window coordinates
    TRect Low, High;    // arrow buttons
    TRect Track;
    // Empty when there is nothing to scroll or the track is too short, so test it before use.
    TRect Thumb;
    bool Vertical = true;
    int Avail = 0;      // track length minus thumb length
    int Span = 0;       // positions the thumb can take minus one
};

// The last position that still shows a full page: 0 to 99 with a page of 10 gives 90, and a page
// of 0 gives 99. It is not below nMin, which the clamp in SetScrollInfo relies on.
int MaxPos(const SCROLLINFO& si) { return std::max(si.nMin, si.nMax - std::max<int>(static_cast<int>(si.nPage) - 1, 0)); }

TBarLayout Layout(TWnd* w, int bar) {
    TBarLayout l;
    const TRect& c = w->Client();
    l.Vertical = bar == SB_VERT;
    l.Bar = l.Vertical ? TRect{c.Right, c.Top, c.Right + kBar, c.Bottom} : TRect{c.Left, c.Bottom, c.Right, c.Bottom + kBar};
    int length = l.Vertical ? l.Bar.Height() : l.Bar.Width();
    // On a short bar the arrows share the length: at 20 pixels each gets 10 and the track is
    // empty.
    int arrow = std::min(kBar, length / 2);
    if (l.Vertical) {
        l.Low = {l.Bar.Left, l.Bar.Top, l.Bar.Right, l.Bar.Top + arrow};
        l.High = {l.Bar.Left, l.Bar.Bottom - arrow, l.Bar.Right, l.Bar.Bottom};
        l.Track = {l.Bar.Left, l.Low.Bottom, l.Bar.Right, l.High.Top};
    } else {
        l.Low = {l.Bar.Left, l.Bar.Top, l.Bar.Left + arrow, l.Bar.Bottom};
        l.High = {l.Bar.Right - arrow, l.Bar.Top, l.Bar.Right, l.Bar.Bottom};
        l.Track = {l.Low.Right, l.Bar.Top, l.High.Left, l.Bar.Bottom};
    }
    const SCROLLINFO& si = w->Scroll[bar];
    int track = l.Vertical ? l.Track.Height() : l.Track.Width();
    int range = si.nMax - si.nMin + 1;
    // The thumb takes the page's share of the track: 200 pixels with a page of 10 in a range of
    // 100 give 20. The product is 64-bit so that large ranges do not overflow. Without a page the
    // thumb is square.
    int thumb = si.nPage > 0 && range > 0 ? static_cast<int>(static_cast<int64_t>(track) * si.nPage / range) : kBar;
    // The thumb stays at least 8 pixels long, or fills a track shorter than that, so the bounds of
    // the clamp stay in order.
    thumb = std::clamp(thumb, std::min(8, track), track);
    l.Avail = track - thumb;
    l.Span = MaxPos(si) - si.nMin;
    // Scales the position to pixels: position 45 of a span of 90 with 180 pixels available lies at
    // 90.
    int offset = l.Span > 0 ? static_cast<int>(static_cast<int64_t>(si.nPos - si.nMin) * l.Avail / l.Span) : 0;
    if (l.Span <= 0 || track < 8) {
        l.Thumb = {};
    } else if (l.Vertical) {
        l.Thumb = {l.Track.Left, l.Track.Top + offset, l.Track.Right, l.Track.Top + offset + thumb};
    } else {
        l.Thumb = {l.Track.Left + offset, l.Track.Top, l.Track.Left + offset + thumb, l.Track.Bottom};
    }
    return l;
}

// The message carries only 16 bits of the position, so 70000 arrives as 4464. During a drag,
// GetScrollInfo with SIF_TRACKPOS gives the full value.
void Send(HWND h, int bar, WORD code, int pos) {
    SendMessage(h, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)), 0);
}

bool UpdateVisibility(TWnd* w, int bar, bool disableNoScroll) {
    const SCROLLINFO& si = w->Scroll[bar];
    // A bar is needed when the page does not cover the range: for 0 to 99 a page of 99 needs one
    // and a page of 100 does not.
    bool needed = si.nPage == 0 ? si.nMax > si.nMin : static_cast<int>(si.nPage) <= si.nMax - si.nMin;
    DWORD bit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    bool show = needed || disableNoScroll;
    if (show == ((w->Style() & bit) != 0)) return false;
    // This changes the window's frame and may run its handlers, so callers must look the window up
    // again afterwards.
    ShowScrollBar(w->Handle, bar, show);
    return true;
}

} // namespace

bool ScrollBarActive() { return g_press.Active; }

void ResetScrollBars() { g_press = TBarPress{}; }

// Returns false, with nothing recorded, when no part is hit; with an empty thumb only the arrows
// respond. Arrow and page presses send their code at once, while a thumb press sends nothing until
// the mouse moves.
bool ScrollBarPress(TWnd* w, LRESULT hit, TPoint screen) {
    int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
    TBarLayout l = Layout(w, bar);
    TPoint p = screen - WindowOrigin(w);
    TPart part = spNone;
    if (l.Low.Contains(p)) part = spLineUp;
    else if (l.High.Contains(p)) part = spLineDown;
    else if (!l.Thumb.IsEmpty() && l.Thumb.Contains(p)) part = spThumb;
    else if (!l.Thumb.IsEmpty()) part = (l.Vertical ? p.Y < l.Thumb.Top : p.X < l.Thumb.Left) ? spPageUp : spPageDown;
    if (part == spNone) return false;
    HWND h = w->Handle;
    // The press is complete before the first message goes out, so a handler that asks for the
    // bar's state sees it. From then on only h is used, as the handler may destroy the window.
    g_press = TBarPress{};
    g_press.Active = true;
    g_press.Hwnd = h;
    g_press.Bar = bar;
    g_press.Part = part;
    g_press.Start = screen;
    g_press.StartOffset = l.Vertical ? l.Thumb.Top - l.Track.Top : l.Thumb.Left - l.Track.Left;
    g_press.TrackPos = w->Scroll[bar].nPos;
    SetCapture(h);
    switch (part) {
        case spLineUp: Send(h, bar, SB_LINEUP, 0); break;
        case spLineDown: Send(h, bar, SB_LINEDOWN, 0); break;
        case spPageUp: Send(h, bar, SB_PAGEUP, 0); break;
        case spPageDown: Send(h, bar, SB_PAGEDOWN, 0); break;
        default: break;
    }
    return true;
}

void ScrollBarInput(const TInputEvent& ev) {
    TBarPress& b = g_press;
    TWnd* w = W(b.Hwnd);
    if (!w) {
        b = TBarPress{};
        return;
    }
    HWND h = b.Hwnd;
    if (ev.Kind == TInputEvent::ieMove && b.Part == spThumb) {
        TBarLayout l = Layout(w, b.Bar);
        // The distance is measured from the start of the press, not from the last move, so the
        // thumb meets the pointer again after being dragged past an end.
        int delta = l.Vertical ? ev.Pt.Y - b.Start.Y : ev.Pt.X - b.Start.X;
        int offset = std::clamp(b.StartOffset + delta, 0, std::max(0, l.Avail));
        const SCROLLINFO& si = w->Scroll[b.Bar];
        // The reverse of the scaling in Layout, rounded to the nearest position by adding half of
        // Avail: offset 91 with a span of 90 and 180 available gives (8190 + 90) / 180 = 46.
        int pos = si.nMin + (l.Avail > 0 ? static_cast<int>((static_cast<int64_t>(offset) * l.Span + l.Avail / 2) / l.Avail) : 0);
        if (pos != b.TrackPos) {
            b.TrackPos = pos;
            w->Scroll[b.Bar].nTrackPos = pos;
            Send(h, b.Bar, SB_THUMBTRACK, pos);
        }
        return;
    }
    if (ev.Kind == TInputEvent::ieButton && !ev.Down) {
        // The press is cleared before any message goes out, so handlers find none active; the copy
        // supplies the final position.
        TBarPress done = b;
        b = TBarPress{};
        if (done.Part == spThumb) Send(h, done.Bar, SB_THUMBPOSITION, done.TrackPos);
        if (W(h)) Send(h, done.Bar, SB_ENDSCROLL, 0);
        // A handler may have moved the capture to another window, which must keep it.
        if (S().Capture == h) ReleaseCapture();
    }
}

void PaintScrollBars(TWnd* w, HDC dc) {
    for (int bar : {SB_VERT, SB_HORZ}) {
        if (!(w->Style() & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) continue;
        TBarLayout l = Layout(w, bar);
        FillRect(dc, &l.Bar, GetSysColorBrush(COLOR_SCROLLBAR));
        // A bar can be shown with nothing to scroll, for example through SIF_DISABLENOSCROLL, and
        // is then drawn inactive.
        bool enabled = l.Span > 0;
        UINT state = enabled ? 0 : DFCS_INACTIVE;
        TRect low = l.Low, high = l.High;
        DrawFrameControl(dc, &low, DFC_SCROLL, (l.Vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | state);
        DrawFrameControl(dc, &high, DFC_SCROLL, (l.Vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | state);
        if (!l.Thumb.IsEmpty()) {
            TRect t = l.Thumb;
            DrawFrameControl(dc, &t, DFC_BUTTON, DFCS_BUTTONPUSH);
        }
    }
    // With both bars shown, neither covers the square where they would meet.
    if ((w->Style() & WS_VSCROLL) && (w->Style() & WS_HSCROLL)) {
        TRect corner{w->Client().Right, w->Client().Bottom, w->Client().Right + kBar, w->Client().Bottom + kBar};
        FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    }
}

} // namespace kx::win

namespace kx {

using namespace kx::win;

// Stores the fields named in fMask, brings them into line with each other and returns the
// resulting position, which may differ from the one asked for.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
    TWnd* w = W(hwnd);
    if (!w || !info || (bar != SB_HORZ && bar != SB_VERT)) return 0;
    SCROLLINFO& si = w->Scroll[bar];
    if (info->fMask & SIF_RANGE) {
        si.nMin = info->nMin;
        si.nMax = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE) si.nPage = info->nPage;
    if (info->fMask & SIF_POS) si.nPos = info->nPos;
    // Computed in 64 bits, since a range over all int values would overflow an int.
    int64_t range = static_cast<int64_t>(si.nMax) - si.nMin + 1;
    if (static_cast<int64_t>(si.nPage) > range) si.nPage = static_cast<UINT>(range);
    // Runs whatever the mask, as a new range or page can also push the old position out: with 0 to
    // 99 and a page of 10, position 95 becomes 90.
    si.nPos = std::clamp(si.nPos, si.nMin, MaxPos(si));
    // Saved now because UpdateVisibility may run handlers that destroy the window and si with it.
    int pos = si.nPos;
    bool changed = false;
    if (info->fMask & (SIF_RANGE | SIF_PAGE)) changed = UpdateVisibility(w, bar, (info->fMask & SIF_DISABLENOSCROLL) != 0);
    // If the bar has just appeared or gone, the frame change has dealt with the frame, so only an
    // unchanged visible bar is repainted here.
    if ((w = W(hwnd)) && redraw && !changed && (w->Style() & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) &&
        ReallyVisible(w)) {
        DefNcPaint(w, nullptr);
        Damage();
    }
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
    TWnd* w = W(hwnd);
    if (!w || !info || (bar != SB_HORZ && bar != SB_VERT)) return FALSE;
    const SCROLLINFO& si = w->Scroll[bar];
    if (info->fMask & SIF_RANGE) {
        info->nMin = si.nMin;
        info->nMax = si.nMax;
    }
    if (info->fMask & SIF_PAGE) info->nPage = si.nPage;
    if (info->fMask & SIF_POS) info->nPos = si.nPos;
    // Outside a press on this window the tracking position is simply the current one.
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = g_press.Active && g_press.Hwnd == hwnd ? g_press.TrackPos : si.nPos;
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    TWnd* w = W(hwnd);
    if (!w || (bar != SB_HORZ && bar != SB_VERT)) return 0;
    int old = w->Scroll[bar].nPos;
    SCROLLINFO si;
    si.fMask = SIF_POS;
    si.nPos = pos;
    SetScrollInfo(hwnd, bar, &si, redraw);
    return old;
}

int GetScrollPos(HWND hwnd, int bar) {
    TWnd* w = W(hwnd);
    if (!w || (bar != SB_HORZ && bar != SB_VERT)) return 0;
    return w->Scroll[bar].nPos;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    if (!W(hwnd)) return FALSE;
    SCROLLINFO si;
    si.fMask = SIF_RANGE;
    si.nMin = minPos;
    si.nMax = maxPos;
    SetScrollInfo(hwnd, bar, &si, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
    TWnd* w = W(hwnd);
    if (!w || (bar != SB_HORZ && bar != SB_VERT)) return FALSE;
    if (minPos) *minPos = w->Scroll[bar].nMin;
    if (maxPos) *maxPos = w->Scroll[bar].nMax;
    return TRUE;
}

BOOL GetScrollBarInfo(HWND hwnd, LONG idObject, SCROLLBARINFO* info) {
    TWnd* w = W(hwnd);
    if (!w || !info || info->cbSize != sizeof(SCROLLBARINFO)) return FALSE;
    if (idObject != OBJID_VSCROLL && idObject != OBJID_HSCROLL) return FALSE;
    const int bar = idObject == OBJID_VSCROLL ? SB_VERT : SB_HORZ;
    // The caller's size is kept across the clearing of the structure.
    const DWORD cb = info->cbSize;
    *info = SCROLLBARINFO{};
    info->cbSize = cb;
    const TPoint origin = WindowOrigin(w);
    if (!(w->Style() & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) {
        // No bar: where it would start, without extent.
        const TRect& c = w->Client();
        TRect at = bar == SB_VERT ? TRect{c.Right, c.Top, c.Right, c.Bottom} : TRect{c.Left, c.Bottom, c.Right, c.Bottom};
        info->rcScrollBar = at.Offset(origin.X, origin.Y);
        for (DWORD& st : info->rgstate) st = STATE_SYSTEM_INVISIBLE;
        return TRUE;
    }
    const TBarLayout l = Layout(w, bar);
    info->rcScrollBar = l.Bar.Offset(origin.X, origin.Y);
    info->dxyLineButton = l.Vertical ? l.Low.Height() : l.Low.Width();
    const bool enabled = l.Span > 0;
    if (!l.Thumb.IsEmpty()) {
        // Counted from the start of the bar, arrow included: a 17-pixel arrow and a thumb offset
        // of 20 give 37.
        info->xyThumbTop = l.Vertical ? l.Thumb.Top - l.Bar.Top : l.Thumb.Left - l.Bar.Left;
        info->xyThumbBottom = l.Vertical ? l.Thumb.Bottom - l.Bar.Top : l.Thumb.Right - l.Bar.Left;
    }
    if (!enabled) {
        for (DWORD& st : info->rgstate) st = STATE_SYSTEM_UNAVAILABLE;
    }
    if (l.Thumb.IsEmpty()) info->rgstate[3] |= STATE_SYSTEM_INVISIBLE;
    // The part a press holds down.
    if (g_press.Active && g_press.Hwnd == hwnd && g_press.Bar == bar && g_press.Part != spNone)
        info->rgstate[g_press.Part] |= STATE_SYSTEM_PRESSED;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    TWnd* w = W(hwnd);
    if (!w) return FALSE;
    DWORD bits = bar == SB_VERT ? WS_VSCROLL : bar == SB_HORZ ? WS_HSCROLL : bar == SB_BOTH ? (WS_VSCROLL | WS_HSCROLL) : 0;
    if (!bits) return FALSE;
    DWORD style = show ? (w->Style() | bits) : (w->Style() & ~bits);
    // An unchanged style returns early and so avoids a needless frame change.
    if (style == w->Style()) return TRUE;
    w->SetStyle(style);
    // The zeros are ignored because of the NOMOVE and NOSIZE flags; SWP_FRAMECHANGED is what makes
    // the window lay out its client area again for the new style.
    SetWindowPosImpl(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

} // namespace kx
