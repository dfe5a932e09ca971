// The default window procedure: the non-client area of the standard frame
// styles, move and size tracking, system commands, text, background erase
// and cursor selection.
#include <algorithm>
#include <cstring>

#include "platform/win/MenuInternal.h"

namespace kx::win {

namespace {

// The caption button that went down and its window. WM_NCLBUTTONDOWN sets both, and WM_NCLBUTTONUP
// acts only when window and button match, then clears them.
HWND g_ncPressedWnd = nullptr;
bool g_shiftF10 = false; // Shift+F10 asked for the context menu: its F10 release opens no menu bar
LRESULT g_ncPressedHit = HTNOWHERE;

// Places of the caption parts in window coordinates, shared by hit testing and painting so that
// both agree. A button's rectangle counts only when its flag is set; an empty Icon means there is
// none.
struct TCaptionLayout {
    bool HasCaption = false;
    TRect Caption;       // window coordinates, without the line beneath
    TRect Icon;
    TRect Close, Max, Min;
    bool HasClose = false;
    bool HasMinMax = false;
};

// Works inward from the right edge: close button, a gap of 2, then maximise and minimise side by
// side. A 300 wide sizable window with a system menu gets the caption {4, 4, 296, 22} and the icon
// {6, 5, 22, 21}.
TCaptionLayout Layout(TWnd* w) {
    TCaptionLayout l;
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a plain
    // border alone has no caption.
    if ((w->Style() & WS_CAPTION) != WS_CAPTION) return l;
    bool tool = (w->ExStyle & WS_EX_TOOLWINDOW) != 0;
    int f = (w->Style() & WS_THICKFRAME) ? 4 : 3; // WS_CAPTION carries WS_DLGFRAME
    int width = w->Rect().Width(), capH = (tool ? 15 : 19) - 1;
    l.HasCaption = true;
    l.Caption = {f, f, width - f, f + capH};
    int bw = tool ? GetSystemMetrics(SM_CXSMSIZE) - 2 : GetSystemMetrics(SM_CXSIZE) - 2;
    int bh = tool ? GetSystemMetrics(SM_CYSMSIZE) - 4 : GetSystemMetrics(SM_CYSIZE) - 4;
    int top = l.Caption.Top + (capH - bh) / 2;
    int right = l.Caption.Right - 2;
    if (w->Style() & WS_SYSMENU) {
        l.HasClose = true;
        l.Close = {right - bw, top, right, top + bh};
        right = l.Close.Left - 2;
        // Tool windows get a close button only, with neither icon nor minimise and maximise
        // buttons.
        if (!tool) {
            l.Icon = {l.Caption.Left + 2, l.Caption.Top + 1, l.Caption.Left + 18, l.Caption.Top + 17};
            // Either style gives both buttons a place. The one whose style is missing is painted
            // inactive, and releasing the mouse on it does nothing.
            if (w->Style() & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) {
                l.HasMinMax = true;
                l.Max = {right - bw, top, right, top + bh};
                l.Min = {l.Max.Left - bw, top, l.Max.Left, top + bh};
            }
        }
    }
    return l;
}

// WM_CONTEXTMENU's point when the keyboard asked for the menu: (-1, -1).
const LPARAM kKeyboardContextPoint = MAKELPARAM(0xFFFF, 0xFFFF);

// Opposite edges and corners share a cursor, as they size along the same line. Hits that do not
// size, such as the caption, get the arrow.
LRESULT SizingCursorHit(LRESULT hit) {
    switch (hit) {
        case HTLEFT: case HTRIGHT: return IDC_SIZEWE_ID;
        case HTTOP: case HTBOTTOM: return IDC_SIZENS_ID;
        case HTTOPLEFT: case HTBOTTOMRIGHT: return IDC_SIZENWSE_ID;
        case HTTOPRIGHT: case HTBOTTOMLEFT: return IDC_SIZENESW_ID;
        default: return IDC_ARROW_ID;
    }
}

// A child's rectangle is relative to its parent's client area, a top-level one is already in
// screen coordinates. FromScreen is the exact inverse, and tracking needs both because WM_MOVING
// and WM_SIZING carry screen rectangles.
TRect ToScreen(TWnd* w, const TRect& parentRect) {
    if (!w->IsChild()) return parentRect;
    TPoint o = ClientOrigin(w->Parent());
    return parentRect.Offset(o.X, o.Y);
}

TRect FromScreen(TWnd* w, const TRect& screenRect) {
    if (!w->IsChild()) return screenRect;
    TPoint o = ClientOrigin(w->Parent());
    return screenRect.Offset(-o.X, -o.Y);
}

// Draws the window into a device context that belongs to the caller: frame, background, client,
// then children, as the flags ask. Each message may destroy the window, so it is looked up again
// by handle before the next step.
void PrintWindowInto(TWnd* w, HDC dc, LPARAM flags) {
    HWND h = w->Handle;
    if ((flags & PRF_CHECKVISIBLE) && !ReallyVisible(w)) return;
    if (flags & PRF_NONCLIENT) {
        int saved = SaveDC(dc);
        ExcludeClipRect(dc, w->Client().Left, w->Client().Top, w->Client().Right, w->Client().Bottom);
        DefNcPaint(w, nullptr, dc);
        RestoreDC(dc, saved);
        if (!(w = W(h))) return;
    }
    int saved = SaveDC(dc);
    // With the frame included, the context's origin is the window's corner and must move to the
    // client's; without it, the origin is taken to be the client's corner already.
    if (flags & PRF_NONCLIENT) OffsetViewportOrgEx(dc, w->Client().Left, w->Client().Top, nullptr);
    // This clip stays in force for the children too, so they cannot draw outside the parent's
    // client area.
    IntersectClipRect(dc, 0, 0, w->Client().Width(), w->Client().Height());
    if (flags & PRF_ERASEBKGND) SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    if ((w = W(h)) && (flags & PRF_CLIENT)) SendMessage(h, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), flags);
    if ((w = W(h)) && (flags & PRF_CHILDREN)) {
        std::vector<HWND> kids;
        // Collected back to front, so the first child in the list is drawn last and ends on top.
        // Handles are kept instead of pointers because a child may vanish while another one
        // prints.
        for (auto it = w->Children().rbegin(); it != w->Children().rend(); ++it) kids.push_back((*it)->Handle);
        for (HWND k : kids) {
            TWnd* c = W(k);
            if (!c || !c->Visible()) continue;
            int s2 = SaveDC(dc);
            OffsetViewportOrgEx(dc, c->Rect().Left, c->Rect().Top, nullptr);
            // The origin was just moved to the child's window corner, so PRF_NONCLIENT is added to
            // make the child shift on to its own client area.
            SendMessage(k, WM_PRINT, reinterpret_cast<WPARAM>(dc), flags | PRF_NONCLIENT);
            RestoreDC(dc, s2);
        }
    }
    RestoreDC(dc, saved);
}

} // namespace

// The first match wins, so the order matters: region, minimised, client, sizing frame, caption,
// menu bar, scroll bars. What is left inside the window is border.
LRESULT DefNcHitTest(TWnd* w, TPoint screen) {
    TRect r = ScreenRect(w);
    if (!r.Contains(screen)) return HTNOWHERE;
    TPoint p = screen - r.TopLeft();
    if (w->WindowRgn() && !PtInRegion(w->WindowRgn(), p.X, p.Y)) return HTNOWHERE;
    // A minimised window is caption all over, so it can be dragged at any point.
    if (w->Minimized) return HTCAPTION;
    if (w->Client().Contains(p)) return HTCLIENT;
    int width = w->Rect().Width(), height = w->Rect().Height();
    // A maximised window offers no sizing edges; its frame falls through to the tests below.
    if ((w->Style() & WS_THICKFRAME) && !w->Maximized) {
        const int f = GetSystemMetrics(SM_CXFRAME);
        // Corners reach along the edges by the size of a caption button. With a frame of 4, a
        // button width of 18 and a window 300 wide, the point (290, 1) lies in the top edge at or
        // beyond 282 and gives HTTOPRIGHT.
        const int cx = GetSystemMetrics(SM_CXSIZE), cy = GetSystemMetrics(SM_CYSIZE);
        if (p.X < f) return p.Y < cy ? HTTOPLEFT : p.Y >= height - cy ? HTBOTTOMLEFT : HTLEFT;
        if (p.X >= width - f) return p.Y < cy ? HTTOPRIGHT : p.Y >= height - cy ? HTBOTTOMRIGHT : HTRIGHT;
        if (p.Y < f) return p.X < cx ? HTTOPLEFT : p.X >= width - cx ? HTTOPRIGHT : HTTOP;
        if (p.Y >= height - f) return p.X < cx ? HTBOTTOMLEFT : p.X >= width - cx ? HTBOTTOMRIGHT : HTBOTTOM;
    }
    TCaptionLayout l = Layout(w);
    if (l.HasCaption && p.Y >= l.Caption.Top && p.Y < l.Caption.Bottom && p.X >= l.Caption.Left &&
        p.X < l.Caption.Right) {
        // Only the horizontal position is compared, so the full height of the caption above and
        // below a button belongs to it.
        if (l.HasClose && p.X >= l.Close.Left && p.X < l.Close.Right) return HTCLOSE;
        if (l.HasMinMax && p.X >= l.Max.Left && p.X < l.Max.Right) return HTMAXBUTTON;
        if (l.HasMinMax && p.X >= l.Min.Left && p.X < l.Min.Right) return HTMINBUTTON;
        if (!l.Icon.IsEmpty() && p.X < l.Icon.Right) return HTSYSMENU;
        return HTCAPTION;
    }
    if (HasMenuBar(w) && LayoutMenuBar(w).Bar.Contains(p)) return HTMENU;
    TRect client = w->Client();
    // The bars lie just outside the client area, 17 pixels thick. The square where the two meet
    // belongs to neither and comes out as HTBORDER.
    if ((w->Style() & WS_VSCROLL) && p.X >= client.Right && p.X < client.Right + 17 && p.Y >= client.Top &&
        p.Y < client.Bottom)
        return HTVSCROLL;
    if ((w->Style() & WS_HSCROLL) && p.Y >= client.Bottom && p.Y < client.Bottom + 17 && p.X >= client.Left &&
        p.X < client.Right)
        return HTHSCROLL;
    return HTBORDER;
}

// Paints the whole frame and ignores the region. A context passed as target stays the caller's;
// without one a window context is fetched and released at the end. The active or inactive colours
// follow ActiveFrame, which WM_NCACTIVATE sets.
void DefNcPaint(TWnd* w, HRGN, HDC target) {
    HWND h = w->Handle;
    HDC dc = target ? target : GetWindowDC(h);
    bool own = !target;
    if (!dc) return;
    int saved = SaveDC(dc);
    // Keeps the frame drawing off the client area, whose content is not repainted here.
    ExcludeClipRect(dc, w->Client().Left, w->Client().Top, w->Client().Right, w->Client().Bottom);
    TRect r{0, 0, w->Rect().Width(), w->Rect().Height()};
    bool active = w->ActiveFrame;
    if (w->Style() & WS_THICKFRAME) {
        // The edge takes 2 pixels and the two rings below 1 each, which adds up to the 4 that
        // Layout reserves for a sizable frame. The dialog frame has one ring, hence 3. Change
        // these together.
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        HBRUSH b = GetSysColorBrush(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
        for (int i = 0; i < 2; ++i) {
            FrameRect(dc, &r, b);
            InflateRect(r, -1, -1);
        }
    } else if ((w->Style() & WS_DLGFRAME) || (w->ExStyle & WS_EX_DLGMODALFRAME)) {
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        InflateRect(r, -1, -1);
    } else if (w->Style() & WS_BORDER) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(r, -1, -1);
    }
    TCaptionLayout l = Layout(w);
    if (l.HasCaption) {
        TRect cap = l.Caption;
        FillRect(dc, &cap, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        TRect line{cap.Left, cap.Bottom, cap.Right, cap.Bottom + 1};
        FillRect(dc, &line, GetSysColorBrush(COLOR_BTNFACE));
        if (!w->Text.empty()) {
            bool tool = (w->ExStyle & WS_EX_TOOLWINDOW) != 0;
            // The title runs from the icon, or the caption's left edge, to the leftmost button,
            // with 2 pixels free on either side. In a narrow window this can come out empty, and
            // then nothing is drawn.
            TRect text{(l.Icon.IsEmpty() ? cap.Left : l.Icon.Right) + 2, cap.Top,
                       (l.HasMinMax ? l.Min.Left : l.HasClose ? l.Close.Left : cap.Right) - 2, cap.Bottom};
            HFONT font = CreateFont(tool ? -10 : -11, 0, 0, 0, 700, 0, 0, 0, 1, 0, 0, 0, 0, "Tahoma");
            HGDIOBJ oldFont = SelectObject(dc, font);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
            if (!text.IsEmpty()) DrawText(dc, w->Text, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
            // The font must be out of the context before it is deleted.
            SelectObject(dc, oldFont);
            DeleteObject(font);
        }
        if (l.HasClose) {
            TRect b = l.Close;
            DrawFrameControl(dc, &b, DFC_CAPTION, DFCS_CAPTIONCLOSE);
        }
        if (l.HasMinMax) {
            TRect b = l.Max;
            DrawFrameControl(dc, &b, DFC_CAPTION,
                             (w->Maximized ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX) |
                                 ((w->Style() & WS_MAXIMIZEBOX) ? 0 : DFCS_INACTIVE));
            b = l.Min;
            DrawFrameControl(dc, &b, DFC_CAPTION,
                             (w->Minimized ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN) |
                                 ((w->Style() & WS_MINIMIZEBOX) ? 0 : DFCS_INACTIVE));
        }
        r.Top = l.Caption.Bottom + 1;
    }
    PaintMenuBar(w, dc);
    if (w->ExStyle & WS_EX_CLIENTEDGE) {
        TRect e = w->Client();
        // The sunken edge lies 2 pixels outside the client and is widened to take in the scroll
        // bars: a client ending at 280 gives 282, or 299 with a vertical bar.
        InflateRect(e, 2, 2);
        if (w->Style() & WS_VSCROLL) e.Right += 17;
        if (w->Style() & WS_HSCROLL) e.Bottom += 17;
        DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT);
    }
    if (w->Style() & (WS_VSCROLL | WS_HSCROLL)) PaintScrollBars(w, dc);
    RestoreDC(dc, saved);
    if (own) ReleaseDC(h, dc);
}

namespace {

TDragOutline g_outline;

// The outline of a child is clipped to its parent's client area, that of a top-level window to the
// whole virtual screen.
void ShowOutline(TWnd* w, const TRect& r) {
    TRect clip = w->IsChild() ? Bounds(ClientOrigin(w->Parent()).X, ClientOrigin(w->Parent()).Y,
                                       w->Parent()->Client().Width(), w->Parent()->Client().Height())
                              : Desktop::VirtualScreen();
    SetDragOutline(ToScreen(w, r), clip, GetSystemMetrics(SM_CXFRAME));
}

// Puts the window where the tracking has it.
void ApplyTracked(TWnd* w, const TTracking& t) {
    const TRect& r = t.Current;
    // A move passes SWP_NOSIZE, so the window keeps its size even if a WM_MOVING handler changed
    // that of the rectangle.
    SetWindowPosImpl(w, nullptr, r.Left, r.Top, r.Width(), r.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE | (t.Hit == HTCAPTION ? SWP_NOSIZE : 0));
}

} // namespace

void SetDragOutline(const TRect& screenRect, const TRect& clip, Integer thickness) {
    TDragOutline o{screenRect, clip, thickness};
    // A thickness of zero or less takes the outline away. It is normalised to the empty value, so
    // clearing twice compares equal and causes no second repaint.
    if (thickness <= 0) o = TDragOutline{};
    if (o.Rect == g_outline.Rect && o.Clip == g_outline.Clip && o.Thickness == g_outline.Thickness) return;
    g_outline = o;
    Damage();
}

// Runs a move or size from start to finish. The state is shared through S().Tracking:
// TrackingInput updates it for each input event, EndTracking clears it, and the loop here runs
// until that happens. Does nothing when a tracking is already active or the window is maximised.
void MoveSizeLoop(TWnd* w, LRESULT hit, TPoint start, bool byMouse) {
    TState& s = S();
    if (s.Tracking.Active || w->Maximized) return;
    HWND h = w->Handle;
    TTracking t;
    t.Active = true;
    t.Hwnd = h;
    t.Hit = hit;
    t.Start = start;
    t.StartRect = w->Rect();
    t.Current = w->Rect();
    t.ByMouse = byMouse;
    // Stays TRUE if the query leaves it alone, so the window itself then follows the pointer
    // instead of an outline.
    BOOL full = TRUE;
    SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &full, 0);
    t.Outline = !full;
    GetMinMax(w, &t.MinMax);
    // The pointer is stale if the window was destroyed during GetMinMax, so it is fetched anew
    // from the handle.
    if (!(w = W(h))) return;
    s.Tracking = t;
    SendMessage(h, WM_ENTERSIZEMOVE, 0, 0);
    // The WM_ENTERSIZEMOVE handler may have destroyed the window or ended the tracking.
    if (!W(h) || !s.Tracking.Active) return;
    SetCapture(h);
    if ((w = W(h)) && s.Tracking.Active && t.Outline) ShowOutline(w, t.Current);
    // The loop of its own: the caller of DefWindowProc gets control back
    // only when the drag is over. Other messages are dispatched meanwhile;
    // the input the drag takes never becomes a message.
    while (s.Tracking.Active && s.Tracking.Hwnd == h) {
        MSG m;
        if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                EndTracking(true);
                // PeekMessage took WM_QUIT out of the queue. It is posted again so that the outer
                // message loop ends too.
                PostQuitMessage(static_cast<int>(m.wParam));
                break;
            }
            TranslateMessage(&m);
            DispatchMessage(&m);
            continue;
        }
        if (!s.Tracking.Active) break;
        // A test's hand has let go once what it queued is used up; a real
        // one may have let go where no event told us.
        bool released = s.Tracking.ByMouse && !(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
        // Reached only with an empty queue. The released test applies to drags begun with the
        // mouse, as a keyboard move has no button held. Ending with false keeps the place reached
        // so far.
        if (Clock::Mode() != cmReal || released || !WaitForAnything()) {
            EndTracking(false);
            break;
        }
    }
}

// Feeds one input event to the active tracking. True means the drag took the event; false leaves
// it to the caller, as for a window that is gone or for kinds other than key, button and move.
bool TrackingInput(const TInputEvent& ev) {
    TState& s = S();
    TTracking& t = s.Tracking;
    TWnd* w = W(t.Hwnd);
    if (!w) {
        t = TTracking{};
        SetDragOutline({}, {}, 0);
        return false;
    }
    if (ev.Kind == TInputEvent::ieKey) {
        // Escape puts the window back and Enter keeps it where it is. Other keys are swallowed
        // without effect.
        if (ev.Down && ev.Vk == VK_ESCAPE) EndTracking(true);
        else if (ev.Down && ev.Vk == VK_RETURN) EndTracking(false);
        return true;
    }
    if (ev.Kind == TInputEvent::ieButton) {
        if (!ev.Down) EndTracking(false);
        return true;
    }
    if (ev.Kind != TInputEvent::ieMove) return false;
    // Measured from the start and not from the last event, so clamping or a handler's changes do
    // not add up. With a start at (100, 100), a pointer at (130, 110) shifts the start rectangle
    // by (30, 10).
    TPoint d = ev.Pt - t.Start;
    TRect r = t.StartRect;
    HWND h = t.Hwnd;
    if (t.Hit == HTCAPTION) {
        r = r.Offset(d.X, d.Y);
        RECT sr = ToScreen(w, r);
        // The handler may change the rectangle in place, for example to snap it to an edge; what
        // it leaves is used.
        SendMessage(h, WM_MOVING, 0, reinterpret_cast<LPARAM>(&sr));
        if (!(w = W(h)) || !s.Tracking.Active) return true;
        r = FromScreen(w, sr);
    } else {
        bool left = t.Hit == HTLEFT || t.Hit == HTTOPLEFT || t.Hit == HTBOTTOMLEFT;
        bool right = t.Hit == HTRIGHT || t.Hit == HTTOPRIGHT || t.Hit == HTBOTTOMRIGHT;
        bool top = t.Hit == HTTOP || t.Hit == HTTOPLEFT || t.Hit == HTTOPRIGHT;
        bool bottom = t.Hit == HTBOTTOM || t.Hit == HTBOTTOMLEFT || t.Hit == HTBOTTOMRIGHT;
        if (left) r.Left += d.X;
        if (right) r.Right += d.X;
        if (top) r.Top += d.Y;
        if (bottom) r.Bottom += d.Y;
        const MINMAXINFO& mm = t.MinMax;
        int width = std::clamp<int>(r.Width(), mm.ptMinTrackSize.X, mm.ptMaxTrackSize.X);
        int height = std::clamp<int>(r.Height(), mm.ptMinTrackSize.Y, mm.ptMaxTrackSize.Y);
        // The edge opposite to the dragged one stays put when the size is clamped. Dragging the
        // left edge of 100..300 by 150 leaves a width of 50; with a minimum of 120 the left edge
        // becomes 300 - 120 = 180.
        if (left) r.Left = r.Right - width;
        else r.Right = r.Left + width;
        if (top) r.Top = r.Bottom - height;
        else r.Bottom = r.Top + height;
        RECT sr = ToScreen(w, r);
        // Ordered like the hit codes from HTLEFT to HTBOTTOMRIGHT, the only ones that may reach
        // this branch. HTTOP - HTLEFT is 2, which picks WMSZ_TOP.
        static const WPARAM edges[] = {WMSZ_LEFT, WMSZ_RIGHT, WMSZ_TOP, WMSZ_TOPLEFT,
                                       WMSZ_TOPRIGHT, WMSZ_BOTTOM, WMSZ_BOTTOMLEFT, WMSZ_BOTTOMRIGHT};
        SendMessage(h, WM_SIZING, edges[t.Hit - HTLEFT], reinterpret_cast<LPARAM>(&sr));
        if (!(w = W(h)) || !s.Tracking.Active) return true;
        r = FromScreen(w, sr);
    }
    // Nothing to do when the result is unchanged, as when the pointer moves on after the minimum
    // size is reached.
    if (r == s.Tracking.Current) return true;
    s.Tracking.Current = r;
    // In outline mode the window itself stays where it is until EndTracking.
    if (s.Tracking.Outline) ShowOutline(w, r);
    else ApplyTracked(w, s.Tracking);
    return true;
}

// Ends the tracking, with cancel going back to the start rectangle. Does nothing when none is
// active.
void EndTracking(bool cancel) {
    TState& s = S();
    if (!s.Tracking.Active) return;
    TTracking t = s.Tracking;
    // Cleared before the window is touched: the calls below can send messages, and a nested
    // EndTracking must find nothing left to end.
    s.Tracking = TTracking{};
    SetDragOutline({}, {}, 0);
    TWnd* w = W(t.Hwnd);
    if (!w) return;
    // An outline drag has not moved the window yet, so it is placed now unless cancelled. A full
    // drag has moved it all along, so only a cancel has something to undo.
    if (t.Outline) {
        if (!cancel && t.Current != w->Rect()) ApplyTracked(w, t);
    } else if (cancel && w->Rect() != t.StartRect) {
        SetWindowPosImpl(w, nullptr, t.StartRect.Left, t.StartRect.Top, t.StartRect.Width(), t.StartRect.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The capture may have passed to another window during the drag; that one keeps it.
    if (s.Capture == t.Hwnd) ReleaseCapture();
    if (W(t.Hwnd)) SendMessage(t.Hwnd, WM_EXITSIZEMOVE, 0, 0);
}

// Clears what this code remembers between messages, so a press or outline from before the reset
// has no effect after it.
void ResetDefWindowProc() {
    ResetMenus();
    g_outline = TDragOutline{};
    g_shiftF10 = false;
    g_ncPressedWnd = nullptr;
    g_ncPressedHit = HTNOWHERE;
}

} // namespace kx::win

namespace kx {

using namespace kx::win;

TDragOutline Desktop::DragOutline() { return kx::win::g_outline; }

// Handles what a window procedure passes on. Mouse and key actions on the frame are turned into
// WM_SYSCOMMAND and sent back to the window, so its own procedure can step in before anything
// happens. An invalid handle gives 0. After a nested SendMessage, w must be looked up again before
// further use.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TWnd* w = W(hwnd);
    if (!w) return 0;
    TState& s = S();
    switch (msg) {
        case WM_NCCREATE: {
            auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            // The name can be a resource number in place of a pointer, which must not be read as
            // text.
            if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->Text = cs->lpszName;
            return TRUE;
        }
        case WM_NCCALCSIZE: {
            if (!lParam) return 0;
            // The two forms differ in what lParam points to. In both, the window rectangle comes
            // in and the client rectangle goes out in the same place.
            if (wParam) {
                auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
                p->rgrc[0] = DefaultClientFor(w, p->rgrc[0]);
            } else {
                auto* r = reinterpret_cast<RECT*>(lParam);
                *r = DefaultClientFor(w, *r);
            }
            return 0;
        }
        case WM_NCHITTEST: return DefNcHitTest(w, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        case WM_NCPAINT:
            if (!w->PerPixel) DefNcPaint(w, reinterpret_cast<HRGN>(wParam));
            return 0;
        case WM_NCACTIVATE:
            // Stored first, because DefNcPaint chooses its colours by it.
            w->ActiveFrame = wParam != 0;
            if (ReallyVisible(w) && !w->PerPixel && (w->Style() & (WS_CAPTION | WS_THICKFRAME | WS_DLGFRAME))) {
                DefNcPaint(w, nullptr);
                Damage();
            }
            return TRUE;
        case WM_ERASEBKGND: {
            HBRUSH b = w->Class->Background;
            HDC dc = reinterpret_cast<HDC>(wParam);
            // Returning 0 says that the background was not erased, here for lack of a class brush
            // or a valid context.
            if (!b || !dc || GetObjectType(dc) == 0) return 0;
            RECT rc{0, 0, w->Client().Width(), w->Client().Height()};
            FillRect(dc, &rc, b);
            return 1;
        }
        case WM_SYNCPAINT:
            // What another thread's change left to paint quickly: the frame and the background.
            ProcessErase(w, true);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // The pair draws nothing but validates the window. Without it the update region would
            // stay and WM_PAINT would come again and again.
            if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_PRINT: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            if (!dc || GetObjectType(dc) == 0) return 0;
            PrintWindowInto(w, dc, lParam);
            return 0;
        }
        case WM_SETREDRAW:
            if (wParam) {
                // Only the style bit changes, with no show or hide step. RedrawOff records that
                // the bit is missing because of this message.
                w->SetStyle(w->Style() | WS_VISIBLE);
                w->RedrawOff = false;
            } else {
                w->SetStyle(w->Style() & ~WS_VISIBLE);
                w->RedrawOff = true;
            }
            return 0;
        case WM_SETTEXT: {
            const char* text = reinterpret_cast<const char*>(lParam);
            w->Text = text ? text : "";
            if ((w->Style() & WS_CAPTION) == WS_CAPTION && ReallyVisible(w)) {
                DefNcPaint(w, nullptr);
                Damage();
            }
            return TRUE;
        }
        case WM_GETTEXT: return CopyWindowText(w->Text, reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->Text.size());
        case WM_CLOSE: DestroyWindow(hwnd); return 0;
        case WM_SYSCOMMAND: {
            // The low four bits carry extra data and are masked off: SC_MOVE + HTCAPTION is
            // 0xF012, which gives SC_MOVE, 0xF010.
            WPARAM cmd = wParam & 0xFFF0;
            switch (cmd) {
                case SC_CLOSE:
                    // Sent as WM_CLOSE and not destroyed directly, so the window can ask the user
                    // or refuse.
                    if (!(w->Class->Style & CS_NOCLOSE)) SendMessage(hwnd, WM_CLOSE, 0, 0);
                    return 0;
                case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
                case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); return 0;
                case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
                case SC_MOVE:
                case SC_SIZE: {
                    // The low bits say a press started it (HTCAPTION for a move, the
                    // edge for a size); lParam is then that press's screen point.
                    WPARAM low = wParam & 0x0F;
                    bool byMouse = low != 0;
                    // Started from the keyboard there is no press point, so the pointer's present
                    // place is the origin of the movement.
                    TPoint start = byMouse ? TPoint{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)} : s.CursorPos;
                    LRESULT hit = HTCAPTION;
                    // WMSZ codes start at 1 and run in the order of the hit codes: WMSZ_RIGHT, 2,
                    // becomes 2 - 1 + HTLEFT = HTRIGHT. Without an edge the bottom right corner is
                    // sized.
                    if (cmd == SC_SIZE)
                        hit = (low >= WMSZ_LEFT && low <= WMSZ_BOTTOMRIGHT) ? static_cast<LRESULT>(low - WMSZ_LEFT + HTLEFT)
                                                                           : HTBOTTOMRIGHT;
                    MoveSizeLoop(w, hit, start, byMouse);
                    return 0;
                }
                case SC_KEYMENU: KeyMenu(w, lParam); return 0;
                default: return 0;
            }
        }
        case WM_NCLBUTTONDOWN: {
            LRESULT hit = static_cast<LRESULT>(wParam);
            if (hit == HTCAPTION) {
                // HTCAPTION in the low bits tells the SC_MOVE case that a press started the move.
                SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
            } else if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) {
                // Packs the edge into the low four bits, to be unpacked by SC_SIZE above:
                // HTBOTTOMRIGHT, 17, becomes 17 - 10 + 1 = 8.
                SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE + static_cast<WPARAM>(hit - HTLEFT + WMSZ_LEFT), lParam);
            } else if (hit == HTMENU) {
                TPoint at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                int item = MenuBarItemAt(w, at);
                if (item >= 0) EnterMenuFromBar(w, item, true, true);
            } else if (hit == HTVSCROLL || hit == HTHSCROLL) {
                ScrollBarPress(w, hit, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            } else if (hit == HTCLOSE || hit == HTMINBUTTON || hit == HTMAXBUTTON) {
                // Nothing happens until the button comes up over the same caption button.
                g_ncPressedWnd = hwnd;
                g_ncPressedHit = hit;
            }
            return 0;
        }
        case WM_NCLBUTTONUP: {
            LRESULT hit = static_cast<LRESULT>(wParam);
            bool pressed = g_ncPressedWnd == hwnd && g_ncPressedHit == hit;
            // Forgotten before the command is sent, since closing may destroy the window or run a
            // loop of its own.
            g_ncPressedWnd = nullptr;
            g_ncPressedHit = HTNOWHERE;
            if (!pressed) return 0;
            // The minimise and maximise styles are checked here because hit testing reports both
            // buttons when only one style is set.
            if (hit == HTCLOSE) SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
            else if (hit == HTMINBUTTON && (w->Style() & WS_MINIMIZEBOX)) SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
            else if (hit == HTMAXBUTTON && (w->Style() & WS_MAXIMIZEBOX))
                SendMessage(hwnd, WM_SYSCOMMAND, w->Maximized ? SC_RESTORE : SC_MAXIMIZE, lParam);
            return 0;
        }
        case WM_NCLBUTTONDBLCLK: {
            LRESULT hit = static_cast<LRESULT>(wParam);
            // A double click on the caption maximises, or restores a maximised or minimised
            // window, but only if it is sizable and has a maximise box.
            if (hit == HTCAPTION && (w->Style() & WS_MAXIMIZEBOX) && (w->Style() & WS_THICKFRAME))
                SendMessage(hwnd, WM_SYSCOMMAND, (w->Maximized || w->Minimized) ? SC_RESTORE : SC_MAXIMIZE, lParam);
            else if (hit == HTSYSMENU && (w->Style() & WS_SYSMENU))
                SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
            else if (hit == HTMENU)
                return DefWindowProc(hwnd, WM_NCLBUTTONDOWN, wParam, lParam); // a quick second press opens the menu again
            return 0;
        }
        case WM_RBUTTONUP: {
            TPoint p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // The button message has client coordinates, WM_CONTEXTMENU carries screen
            // coordinates.
            p = p + ClientOrigin(w);
            SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), PointToLParam(p));
            return 0;
        }
        case WM_CONTEXTMENU:
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL:
            // Passed up unchanged. A parent that leaves it to this procedure passes it on in turn,
            // until a top-level window is reached.
            if (w->IsChild()) return SendMessage(w->Parent()->Handle, msg, wParam, lParam);
            return 0;
        case WM_MOUSEACTIVATE:
            if (w->IsChild()) {
                LRESULT r = SendMessage(w->Parent()->Handle, WM_MOUSEACTIVATE, wParam, lParam);
                // A parent's nonzero answer decides, so it can keep a click on a child from
                // activating the window.
                if (r) return r;
            }
            return MA_ACTIVATE;
        case WM_SETCURSOR: {
            // The parent is asked first, and a nonzero answer from it ends the matter.
            if (w->IsChild() && SendMessage(w->Parent()->Handle, WM_SETCURSOR, wParam, lParam)) return TRUE;
            if (!(w = W(hwnd))) return FALSE;
            // The cast to SHORT matters: HTERROR is -2 and arrives as 0xFFFE, which would not
            // compare equal without the sign.
            auto hit = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
            UINT mouse = HIWORD(static_cast<DWORD_PTR>(lParam));
            if (hit == HTERROR) {
                // Only presses beep; mere pointer moves with HTERROR stay silent.
                if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN) MessageBeep(MB_OK);
                return FALSE;
            }
            // The cursor is that of the window under the pointer, also when a parent answers for it.
            TWnd* under = W(reinterpret_cast<HWND>(wParam));
            if (!under) under = w;
            if (hit == HTCLIENT) {
                if (under->Class->Cursor) {
                    SetCursor(under->Class->Cursor);
                    return TRUE;
                }
                return FALSE;
            }
            SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(static_cast<UINT>(SizingCursorHit(hit)))));
            return TRUE;
        }
        case WM_SYSKEYDOWN:
            // Bit 29 of lParam says that Alt was held. The close is posted, so this key message is
            // finished before the window goes.
            if (wParam == VK_F4 && (lParam & (LPARAM{1} << 29)))
                PostMessage(w->TopLevel()->Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
            if (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000)) {
                g_shiftF10 = true;
                SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), kKeyboardContextPoint);
            }
            return 0;
        case WM_KEYUP:
            // The application key asks for the context menu when it is released.
            if (wParam == VK_APPS) SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), kKeyboardContextPoint);
            return 0;
        case WM_SYSKEYUP:
            if (wParam == VK_APPS) {
                SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), kKeyboardContextPoint);
                return 0;
            }
            // The release that belongs to Shift+F10 is used up here, once; the next plain F10
            // opens the menu bar again.
            if (wParam == VK_F10 && g_shiftF10) {
                g_shiftF10 = false;
                return 0;
            }
            // Releasing Alt opens the menu only while AltAlone is set; F10 needs no such
            // condition.
            if ((wParam == VK_MENU && s.AltAlone) || wParam == VK_F10) {
                s.AltAlone = false;
                SendMessage(w->TopLevel()->Handle, WM_SYSCOMMAND, SC_KEYMENU, 0);
            }
            return 0;
        case WM_SYSCHAR:
            // Enter, Tab and Escape are no menu letters. Other characters go to the top-level
            // window as SC_KEYMENU with the character in lParam.
            if (wParam == '\r' || wParam == '\t' || wParam == 0x1B) return 0;
            SendMessage(w->TopLevel()->Handle, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
            return 0;
        case WM_WINDOWPOSCHANGING: {
            auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
            if (!wp || (wp->flags & SWP_NOSIZE)) return 0;
            // The size limits hold for sizable windows and for those that are neither popup nor
            // child. Other windows may take any size.
            if ((w->Style() & WS_THICKFRAME) || !(w->Style() & (WS_POPUP | WS_CHILD))) {
                if (w->Minimized) return 0;
                MINMAXINFO mmi;
                GetMinMax(w, &mmi);
                if (w->Maximized) {
                    // The limit is raised to the maximised size where that is larger, or the clamp
                    // below would cut a maximised window short.
                    mmi.ptMaxTrackSize.X = std::max(mmi.ptMaxTrackSize.X, mmi.ptMaxSize.X);
                    mmi.ptMaxTrackSize.Y = std::max(mmi.ptMaxTrackSize.Y, mmi.ptMaxSize.Y);
                }
                // With a minimum width of 112, a request for 50 is changed to 112 in place, and
                // the caller works on with that.
                wp->cx = std::clamp<int>(wp->cx, mmi.ptMinTrackSize.X, mmi.ptMaxTrackSize.X);
                wp->cy = std::clamp<int>(wp->cy, mmi.ptMinTrackSize.Y, mmi.ptMaxTrackSize.Y);
            }
            return 0;
        }
        case WM_WINDOWPOSCHANGED: {
            auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
            if (!wp) return 0;
            constexpr UINT kNoClientSize = 0x0800, kNoClientMove = 0x1000;
            if (!(wp->flags & kNoClientMove)) {
                // WM_MOVE reports the client's corner, not the window's: a window at (100, 50)
                // whose client begins at (4, 23) reports (104, 73).
                TPoint o = w->Rect().TopLeft() + w->Client().TopLeft();
                SendMessage(hwnd, WM_MOVE, 0, PointToLParam(o));
                if (!(w = W(hwnd))) return 0;
            }
            WPARAM type = w->Minimized ? SIZE_MINIMIZED : w->Maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
            // A new show state is reported even when the client keeps its size
            // (a zero-sized window restored from the task bar); a frame change
            // alone is not.
            if (!(wp->flags & kNoClientSize) || type != w->SizeType) {
                // Stored before sending, so a position change made inside the WM_SIZE handler is
                // compared with the new state.
                w->SizeType = type;
                SendMessage(hwnd, WM_SIZE, type,
                            MAKELPARAM(static_cast<WORD>(w->Client().Width()), static_cast<WORD>(w->Client().Height())));
            }
            return 0;
        }
        case WM_ACTIVATE:
            // A minimised window is activated without taking the focus.
            if (LOWORD(wParam) != WA_INACTIVE && !w->Minimized) SetFocus(hwnd);
            return 0;
        case WM_SHOWWINDOW:
            // Only the owner's minimise and restore are handled here; ShowWindow sends lParam 0.
            if (lParam == SW_PARENTCLOSING && !wParam && w->Visible() && w->Owner) {
                // Marks a window hidden because of its owner. Only marked windows come back with
                // the owner; one that was hidden before stays hidden.
                w->ShowWithOwner = true;
                ShowWindow(hwnd, SW_HIDE);
            } else if (lParam == SW_PARENTOPENING && wParam && !w->Visible() && w->ShowWithOwner) {
                w->ShowWithOwner = false;
                ShowWindow(hwnd, SW_SHOWNOACTIVATE);
            }
            return 0;
        case WM_CANCELMODE:
            // A cancelled drag puts the window back. EndTracking may have released the capture
            // already, hence the fresh test that follows.
            if (s.Tracking.Active && s.Tracking.Hwnd == hwnd) EndTracking(true);
            if (S().Capture == hwnd) ReleaseCapture();
            return 0;
        case WM_SETICON: {
            // The previous icon is handed back and not destroyed here. Any wParam but ICON_BIG
            // means the small icon.
            HICON old = wParam == ICON_BIG ? w->BigIcon : w->SmallIcon;
            (wParam == ICON_BIG ? w->BigIcon : w->SmallIcon) = reinterpret_cast<HICON>(lParam);
            return reinterpret_cast<LRESULT>(old);
        }
        case WM_GETICON: return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? w->BigIcon : w->SmallIcon);
        case WM_QUERYENDSESSION:
        case WM_QUERYOPEN: return TRUE;
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            // Edits and list boxes get the window colours, the others the button face. The text
            // background matches the returned brush, a system brush that the caller must not
            // delete.
            bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
            if (dc && GetObjectType(dc)) {
                SetTextColor(dc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
                SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
            }
            return reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE));
        }
        default: return 0;
    }
}

} // namespace kx
