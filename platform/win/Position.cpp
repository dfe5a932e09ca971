// Geometry, z-order, SetWindowPos, ShowWindow, minimise and maximise, and
// finding the window under a point.
#include <algorithm>
#include <map>

#include "platform/win/MenuInternal.h"

namespace kx::win {

namespace {

// Changes window geometry, stacking order and show state, and finds the window under a point. The
// public calls, the show commands and the deferred batches work out a rectangle and flags, then
// hand them to SetWindowPosImpl, which recalculates the client area, repaints, activates and
// notifies. Window rectangles are in screen coordinates for top-levels and relative to the
// parent's client area for children; a client rectangle is relative to its own window. Sibling
// lists run front to back, index 0 being frontmost. Message handlers may destroy a window, so code
// keeps the handle and looks the pointer up again with W after sending.
constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
// SetWindowPosImpl adds this flag and the one above itself, so the handler of WM_WINDOWPOSCHANGED
// can tell whether the client area moved or changed size.
constexpr UINT SWP_NOCLIENTMOVE = 0x1000;

// A window counts as topmost when it or an owner further up the chain has the style, so an owned
// dialog follows its owner's band without carrying the bit itself. The guard ends the walk if the
// owner links form a loop.
bool EffectiveTopmost(TWnd* w) {
    for (int guard = 0; w && guard < 1000; ++guard, w = w->Owner)
        if (w->ExStyle & WS_EX_TOPMOST) return true;
    return false;
}

// Topmost band first, and every owned window above its owner.
void NormalizeTopLevels() {
    auto& list = S().TopLevels;
    // The partition must be stable: inside each band the windows keep the order that ApplyZOrder
    // has just given them.
    std::stable_partition(list.begin(), list.end(), [](TWnd* w) { return EffectiveTopmost(w); });
    // One move can put another owned window below its owner again, so passes repeat until nothing
    // moves. Their number is limited by the list length, which ends the loop even if two windows
    // own each other.
    for (size_t pass = 0; pass < list.size(); ++pass) {
        bool moved = false;
        for (size_t i = 0; i < list.size(); ++i) {
            TWnd* w = list[i];
            if (!w->Owner) continue;
            auto ownerIt = std::find(list.begin(), list.end(), w->Owner);
            if (ownerIt == list.end()) continue;
            size_t ownerPos = static_cast<size_t>(ownerIt - list.begin());
            // A higher index means further back. With the list [A, B] and B owned by A, B is at 1
            // and A at 0, so B is taken out and inserted at 0, giving [B, A].
            if (i > ownerPos) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                list.insert(list.begin() + static_cast<std::ptrdiff_t>(ownerPos), w);
                moved = true;
            }
        }
        if (!moved) break;
    }
}

// Places the windows owned by this one directly in front of it, then does the same for what those
// own. Inserting each just before the owner keeps their relative order: o1 and o2 end as [o1, o2,
// owner]. The owner must already be in the list.
void MoveOwnedAbove(TWnd* owner) {
    auto& list = S().TopLevels;
    // Collected first because the loop below edits the list that is being searched.
    std::vector<TWnd*> owned;
    for (TWnd* t : list)
        if (t->Owner == owner) owned.push_back(t);
    for (TWnd* o : owned) {
        std::erase(list, o);
        auto it = std::find(list.begin(), list.end(), owner);
        list.insert(it, o);
        MoveOwnedAbove(o);
    }
}

// Moves the window within its sibling list. The topmost style changes for top-levels alone, and it
// is set before NormalizeTopLevels runs, since that sorts the bands by it.
void ApplyZOrder(TWnd* w, HWND after, UINT flags) {
    auto& list = EditSiblings(w);
    TWnd* anchor = nullptr;
    if (!w->IsChild()) {
        if (after == HWND_TOPMOST) w->ExStyle |= WS_EX_TOPMOST;
        else if (after == HWND_NOTOPMOST || after == HWND_BOTTOM) w->ExStyle &= ~WS_EX_TOPMOST;
    }
    // The window leaves the list before the anchor is looked for, so positions found below are
    // those of the remaining siblings.
    std::erase(list, w);
    if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        list.insert(list.begin(), w);
    } else if (after == HWND_BOTTOM) {
        list.push_back(w);
    } else if ((anchor = W(after)) != nullptr && std::find(list.begin(), list.end(), anchor) != list.end()) {
        // Going behind another top-level means joining its band. Without this, the normalising
        // step would pull the window away from the anchor it was placed behind.
        if (!w->IsChild()) {
            if (EffectiveTopmost(anchor)) w->ExStyle |= WS_EX_TOPMOST;
            else w->ExStyle &= ~WS_EX_TOPMOST;
        }
        // The +1 puts the window directly behind the anchor. An anchor that is unknown or not a
        // sibling falls to the last branch, which places the window in front.
        list.insert(std::find(list.begin(), list.end(), anchor) + 1, w);
    } else {
        list.insert(list.begin(), w);
    }
    // Owned windows are pulled along first and the bands sorted last, so a plain HWND_TOP on a
    // normal window still ends below the topmost ones.
    if (!w->IsChild()) {
        if (!(flags & SWP_NOOWNERZORDER)) MoveOwnedAbove(w);
        NormalizeTopLevels();
    }
}

// Shrinks a rectangle by the four insets. When they exceed its size the result collapses to zero
// width or height at the left or top edge instead of turning inside out.
TRect InsetRect(const TRect& r, const TRect& in) {
    TRect c{r.Left + in.Left, r.Top + in.Top, r.Right - in.Right, r.Bottom - in.Bottom};
    if (c.Right < c.Left) c.Right = c.Left;
    if (c.Bottom < c.Top) c.Bottom = c.Top;
    return c;
}

// Pixels of the moved child that were visible before are copied to the new
// place instead of being repainted, as the real system does.
void CopyMovedBits(TWnd* w, HRGN oldVis, TPoint delta) {
    // The old region must have been taken before the move and is in top-level surface coordinates.
    // It stays the caller's to delete.
    TWnd* top = w->TopLevel();
    if (!top->Pixels || delta == TPoint{0, 0}) return;
    HRGN newVis = VisibleRegion(w, true, false, true);
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(copy, oldVis, nullptr, RGN_COPY);
    // A pixel can be reused if it was visible before and its shifted position is visible now,
    // hence the shift by delta followed by the intersection. A strip that a sibling used to cover
    // is not in oldVis, so it ends up in rest and is painted.
    OffsetRgn(copy, delta.X, delta.Y);
    CombineRgn(copy, copy, newVis, RGN_AND);
    MovePixels(top, copy, delta);
    // What was not copied must be painted.
    HRGN rest = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(rest, newVis, copy, RGN_DIFF);
    // InvalidateImpl is given window coordinates here, so the surface offset of the window is
    // taken off.
    TPoint off = OffsetInTopLevel(w);
    OffsetRgn(rest, -off.X, -off.Y);
    InvalidateImpl(w, rest, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    DeleteObject(rest);
    DeleteObject(copy);
    DeleteObject(newVis);
}

// Marks for repainting what a moved, shrunk or hidden child uncovered. The region is copied before
// it is shifted, so the caller's one is unchanged. Top-levels have nothing behind them on their
// own surface and return at once.
void InvalidateParentArea(TWnd* w, HRGN surfaceRgn) {
    // surfaceRgn: top-level surface coordinates.
    TWnd* p = w->IsChild() ? w->Parent() : nullptr;
    if (!p) return;
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(r, surfaceRgn, nullptr, RGN_COPY);
    TPoint off = OffsetInTopLevel(p);
    OffsetRgn(r, -off.X, -off.Y);
    InvalidateImpl(p, r, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    DeleteObject(r);
}

} // namespace

const std::vector<TWnd*>& SiblingList(TWnd* w) { return w->IsChild() ? w->Parent()->Children() : S().TopLevels; }

// The order of top-levels takes nothing from any window's visible area: each
// has a surface of its own.
std::vector<TWnd*>& EditSiblings(TWnd* w) { return w->IsChild() ? w->Parent()->EditChildren() : S().TopLevels; }

// Tries both lists, so the caller need not know whether the window is currently a child; erasing
// from a list that does not hold it does nothing.
void UnlinkZ(TWnd* w) {
    std::erase(S().TopLevels, w);
    if (w->Parent()) std::erase(w->Parent()->EditChildren(), w);
}

// A new top-level starts in front, and normalising then moves it behind the topmost band unless it
// belongs there.
void LinkTopLevelInitial(TWnd* w) {
    auto& list = S().TopLevels;
    list.insert(list.begin(), w);
    NormalizeTopLevels();
}

// Adds up the chain of parents. For a top-level at (100, 50) whose client starts at (4, 23), a
// child at (10, 10) comes out at (114, 83).
TPoint WindowOrigin(TWnd* w) {
    TPoint p = w->Rect().TopLeft();
    while (w->IsChild()) {
        w = w->Parent();
        p = p + w->Rect().TopLeft() + w->Client().TopLeft();
    }
    return p;
}

TPoint ClientOrigin(TWnd* w) { return WindowOrigin(w) + w->Client().TopLeft(); }

TRect ScreenRect(TWnd* w) {
    TPoint o = WindowOrigin(w);
    return Bounds(o.X, o.Y, w->Rect().Width(), w->Rect().Height());
}

// The top-level's surface starts at the corner of its window, frame included, so this is the shift
// between a window's own coordinates and surface coordinates.
TPoint OffsetInTopLevel(TWnd* w) {
    TWnd* top = w->TopLevel();
    return WindowOrigin(w) - top->Rect().TopLeft();
}

// A child shows only if it and its whole chain of parents up to the top-level have the visible
// state.
bool ReallyVisible(TWnd* w) {
    for (;;) {
        if (!w->Visible()) return false;
        if (!w->IsChild()) return true;
        w = w->Parent();
    }
}

// Gives the thickness of the non-client border on each side. With WS_THICKFRAME and a caption the
// insets are 4 at the left, right and bottom and 4 + 19 = 23 at the top; WS_EX_CLIENTEDGE raises
// them to 6 and 25.
void FrameSize(DWORD style, DWORD exStyle, TRect* in) {
    int f = 0;
    if (style & WS_THICKFRAME) f = 4;
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) f = 3;
    else if (style & WS_BORDER) f = 1;
    if (exStyle & WS_EX_CLIENTEDGE) f += 2;
    if (exStyle & WS_EX_STATICEDGE) f += 1;
    *in = {f, f, f, f};
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be set; testing for
    // a non-zero result would give a plain bordered window a caption.
    if ((style & WS_CAPTION) == WS_CAPTION) in->Top += (exStyle & WS_EX_TOOLWINDOW) ? 15 : 19;
}

// Frame thickness without the edges and caption, as the maximised window
// pushes it outside the work area.
static TPoint OuterFrame(DWORD style, DWORD exStyle) {
    // These cases must stay in step with FrameSize, or a maximised window would push out more or
    // less than its real frame.
    int f = 0;
    if (style & WS_THICKFRAME) f = 4;
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) f = 3;
    else if (style & WS_BORDER) f = 1;
    return {f, f};
}

// With wParam FALSE the message carries a single rectangle: the window rectangle goes in and the
// client rectangle comes back in the same place and coordinates.
void CalcNonClient(TWnd* w, const TRect& rect, TRect* client) {
    RECT r = rect;
    SendMessage(w->Handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    *client = r;
}

TRect DefaultClientFor(TWnd* w, const TRect& rect) {
    // A minimised window gets an empty client at its corner.
    if (w->Style() & WS_MINIMIZE) return {rect.Left, rect.Top, rect.Left, rect.Top};
    TRect in;
    FrameSize(w->Style(), w->ExStyle, &in);
    TRect c = InsetRect(rect, in);
    if (HasMenuBar(w)) {
        // The menu bar lies outside the sunken edge, so its span is widened by the edge on both
        // sides. With a frame of 4 and a client edge of 2 the client starts at 6, and the bar at 6
        // - 2 = 4.
        const Integer e = (w->ExStyle & WS_EX_CLIENTEDGE) ? 2 : (w->ExStyle & WS_EX_STATICEDGE) ? 1 : 0;
        c.Top = std::min(c.Bottom, c.Top + MenuBarHeight(w, c.Left - rect.Left - e, c.Right - rect.Left + e));
    }
    // Scroll bars come off after the menu bar, which therefore runs across the full width above a
    // vertical one. The limits keep a tiny window's client from becoming negative.
    if (w->Style() & WS_VSCROLL) c.Right = std::max(c.Left, c.Right - 17);
    if (w->Style() & WS_HSCROLL) c.Bottom = std::max(c.Top, c.Bottom - 17);
    return c;
}

// Fills in default limits and lets the window change them through WM_GETMINMAXINFO. The handler
// may destroy the window, so callers look the handle up again.
void GetMinMax(TWnd* w, MINMAXINFO* mmi) {
    bool found = false;
    TRect sr = ScreenRect(w);
    TMonitorConfig m = MonitorForRect(sr, &found);
    TPoint frame = OuterFrame(w->Style(), w->ExStyle);
    *mmi = MINMAXINFO{};
    // A child window maximises inside its parent's client area.
    TRect area = w->IsChild() ? TRect{0, 0, w->Parent()->Client().Width(), w->Parent()->Client().Height()} : m.Work;
    // The maximised window is larger than the area by its frame on each side, so the frame falls
    // outside. A work area of 1920 by 1040 and a frame of 4 give 1928 by 1048 at (-4, -4).
    mmi->ptMaxSize = {area.Width() + 2 * frame.X, area.Height() + 2 * frame.Y};
    mmi->ptMaxPosition = {-frame.X, -frame.Y};
    if ((w->Style() & WS_CAPTION) == WS_CAPTION) mmi->ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    else mmi->ptMinTrackSize = {2 * frame.X, 2 * frame.Y};
    mmi->ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    SendMessage(w->Handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(mmi));
    // A handler may raise the minimum above the maximum; the minimum then wins, which keeps the
    // range valid.
    mmi->ptMaxTrackSize.X = std::max(mmi->ptMaxTrackSize.X, mmi->ptMinTrackSize.X);
    mmi->ptMaxTrackSize.Y = std::max(mmi->ptMaxTrackSize.Y, mmi->ptMinTrackSize.Y);
}

// Carries out one change of position, size, order or visibility. Returns false if the window is
// destroyed at one of the points where its handle is checked, and true otherwise, even when
// nothing changed.
bool SetWindowPosImpl(TWnd* w, HWND after, int x, int y, int cx, int cy, UINT flags) {
    HWND hwnd = w->Handle;
    TState& s = S();
    // Topmost is a matter for top-levels, so for a child these two values mean the front of its
    // siblings.
    if (w->IsChild() && (after == HWND_TOPMOST || after == HWND_NOTOPMOST)) after = HWND_TOP;
    if (after == hwnd) flags |= SWP_NOZORDER;
    // A request to show what is shown, or hide what is hidden, is dropped, so further down these
    // flags stand for a real change of visibility.
    if ((flags & SWP_SHOWWINDOW) && w->Visible()) flags &= ~SWP_SHOWWINDOW;
    if ((flags & SWP_HIDEWINDOW) && !w->Visible()) flags &= ~SWP_HIDEWINDOW;
    if ((flags & SWP_SHOWWINDOW) && (flags & SWP_HIDEWINDOW)) flags &= ~SWP_HIDEWINDOW;
    if (cx < 0) cx = 0;
    if (cy < 0) cy = 0;

    WINDOWPOS wp;
    wp.hwnd = hwnd;
    wp.hwndInsertAfter = after;
    // The present values replace the ignored arguments, so a handler of WM_WINDOWPOSCHANGING sees
    // the true geometry even with SWP_NOMOVE or SWP_NOSIZE.
    wp.x = (flags & SWP_NOMOVE) ? w->Rect().Left : x;
    wp.y = (flags & SWP_NOMOVE) ? w->Rect().Top : y;
    wp.cx = (flags & SWP_NOSIZE) ? w->Rect().Width() : cx;
    wp.cy = (flags & SWP_NOSIZE) ? w->Rect().Height() : cy;
    wp.flags = flags;
    if (!(flags & SWP_NOSENDCHANGING)) {
        SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        if (!(w = W(hwnd))) return false;
    }
    // The handler may have rewritten the position, size and flags, so they are read back. A
    // negative size is cut to zero again, and SWP_NOMOVE or SWP_NOSIZE still overrides its
    // numbers.
    flags = wp.flags;
    TRect oldRect = w->Rect();
    TRect oldClient = w->Client();
    TRect newRect = Bounds(wp.x, wp.y, std::max(0, wp.cx), std::max(0, wp.cy));
    if (flags & SWP_NOMOVE) newRect = Bounds(oldRect.Left, oldRect.Top, newRect.Width(), newRect.Height());
    if (flags & SWP_NOSIZE) newRect = Bounds(newRect.Left, newRect.Top, oldRect.Width(), oldRect.Height());
    // From here on the two flags tell whether the geometry really differs, not just what the
    // caller asked for.
    if (newRect.TopLeft() == oldRect.TopLeft()) flags |= SWP_NOMOVE;
    if (newRect.Width() == oldRect.Width() && newRect.Height() == oldRect.Height()) flags |= SWP_NOSIZE;

    // Visibility and the visible region must be taken before the order, rectangle or style
    // changes, as the old state cannot be worked out afterwards. Only children need the region,
    // because they share a surface with their parent.
    bool wasVisible = ReallyVisible(w);
    HRGN oldVis = nullptr;
    if (w->IsChild() && wasVisible && !(flags & SWP_NOREDRAW) &&
        (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE) || (flags & SWP_HIDEWINDOW) || !(flags & SWP_NOZORDER)))
        oldVis = VisibleRegion(w, true, false, true);

    bool zChanged = false;
    if (!(flags & SWP_NOZORDER)) {
        const auto& list = SiblingList(w);
        // A copy, whereas list is a reference that ApplyZOrder changes underneath; comparing the
        // two shows whether the order really moved.
        std::vector<TWnd*> before = list;
        DWORD exBefore = w->ExStyle;
        ApplyZOrder(w, wp.hwndInsertAfter, flags);
        zChanged = before != list || exBefore != w->ExStyle;
    }

    TRect newClient = oldClient.Offset(0, 0);
    // The client is asked for anew when the size changes or the caller demands it; a plain move
    // keeps the old one, which is relative to the window.
    if (!(flags & SWP_NOSIZE) || (flags & SWP_FRAMECHANGED)) {
        NCCALCSIZE_PARAMS p;
        p.rgrc[0] = newRect;
        p.rgrc[1] = oldRect;
        p.rgrc[2] = oldClient.Offset(oldRect.Left, oldRect.Top);
        // The handler gets a copy, so what it writes there does not reach the WINDOWPOS sent at
        // the end.
        WINDOWPOS calcPos = wp;
        p.lppos = &calcPos;
        // Set before sending, so a handler that asks for the window's rectangle already gets the
        // new one.
        w->SetRect(newRect);
        SendMessage(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
        if (!(w = W(hwnd))) return false;
        // The answer comes back in the coordinates of newRect and is stored relative to the
        // window's corner.
        newClient = TRect(p.rgrc[0]).Offset(-newRect.Left, -newRect.Top);
    }
    w->SetRect(newRect);
    w->SetClient(newClient);
    if (newClient.Width() == oldClient.Width() && newClient.Height() == oldClient.Height()) flags |= SWP_NOCLIENTSIZE;
    // Compares where the client begins, not the window: a frame change can shift the client while
    // the window stays put.
    if (newRect.TopLeft() + newClient.TopLeft() == oldRect.TopLeft() + oldClient.TopLeft()) flags |= SWP_NOCLIENTMOVE;

    if (flags & SWP_SHOWWINDOW) w->SetStyle(w->Style() | WS_VISIBLE);
    if (flags & SWP_HIDEWINDOW) w->SetStyle(w->Style() & ~WS_VISIBLE);
    // The surface takes its new size before anything below invalidates or erases the window.
    if (!w->IsChild() && !(flags & SWP_NOSIZE)) ResizeSurface(w);
    bool nowVisible = ReallyVisible(w);

    if (flags & SWP_HIDEWINDOW) {
        DropPaintState(w);
        // A hidden window must not go on receiving the mouse, and neither must a child inside it.
        // Releasing the capture may run window code, hence the lookup after it.
        if (s.Capture == hwnd || IsChild(hwnd, s.Capture)) ReleaseCapture();
        if (!(w = W(hwnd))) return false;
    }

    if (!(flags & SWP_NOREDRAW)) {
        if (oldVis) {
            // A hidden child has an empty new region, so its whole old area is handed to the
            // parent. A child moved 30 pixels to the right uncovers a strip 30 wide at its old
            // left edge.
            HRGN newVis = nowVisible ? VisibleRegion(w, true, false, true) : CreateRectRgn(0, 0, 0, 0);
            HRGN exposed = CreateRectRgn(0, 0, 0, 0);
            CombineRgn(exposed, oldVis, newVis, RGN_DIFF);
            InvalidateParentArea(w, exposed);
            DeleteObject(exposed);
            DeleteObject(newVis);
        }
        if (nowVisible) {
            // Showing, a new frame or a changed order among children can alter any part of the
            // window, so it is repainted whole.
            if ((flags & SWP_SHOWWINDOW) || (flags & SWP_FRAMECHANGED) || (zChanged && w->IsChild())) {
                InvalidateImpl(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
            } else if (!(flags & SWP_NOSIZE)) {
                // A class with CS_HREDRAW or CS_VREDRAW lays its content out by the width or
                // height, so when that one changes the old pixels are of no use.
                UINT cs = w->Class->Style;
                bool whole = ((cs & CS_HREDRAW) && newRect.Width() != oldRect.Width()) ||
                             ((cs & CS_VREDRAW) && newRect.Height() != oldRect.Height());
                if (whole) {
                    InvalidateImpl(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
                } else {
                    // The frame moves with the size; the client keeps what still fits.
                    // Children show only inside the client: the frame's ring is the
                    // window's own, and only what the client newly shows, as a strip
                    // on the right and one below, reaches them.
                    HRGN frame = CreateRectRgn(0, 0, newRect.Width(), newRect.Height());
                    HRGN client =
                        CreateRectRgn(newClient.Left, newClient.Top, newClient.Right, newClient.Bottom);
                    CombineRgn(frame, frame, client, RGN_DIFF);
                    InvalidateImpl(w, frame, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_NOCHILDREN);
                    // Suppose a client at (4, 23) grows from 200 by 100 to 250 by 130. The kept
                    // part ends at 204 and 123, so the right strip covers x 204 to 254 at full
                    // height.
                    const Integer keptRight = newClient.Left + std::min(oldClient.Width(), newClient.Width());
                    const Integer keptBottom =
                        newClient.Top + std::min(oldClient.Height(), newClient.Height());
                    if (keptRight < newClient.Right) {
                        SetRectRgn(client, keptRight, newClient.Top, newClient.Right, newClient.Bottom);
                        InvalidateImpl(w, client, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
                    }
                    if (keptBottom < newClient.Bottom) {
                        // The lower strip stops at keptRight because the corner was already
                        // covered by the right strip; in the example it is x 4 to 204, y 123 to
                        // 153.
                        SetRectRgn(client, newClient.Left, keptBottom, keptRight, newClient.Bottom);
                        InvalidateImpl(w, client, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
                    }
                    DeleteObject(frame);
                    DeleteObject(client);
                }
                // Dragging the left or top edge changes size and position together, so the kept
                // pixels must also travel by the shift of the corner.
                if (oldVis && !(flags & SWP_NOMOVE) && !(flags & SWP_NOCOPYBITS))
                    CopyMovedBits(w, oldVis, newRect.TopLeft() - oldRect.TopLeft());
            } else if (!(flags & SWP_NOMOVE) && oldVis) {
                if (flags & SWP_NOCOPYBITS) InvalidateImpl(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
                else CopyMovedBits(w, oldVis, newRect.TopLeft() - oldRect.TopLeft());
            }
        }
    }
    if (oldVis) DeleteObject(oldVis);
    if (!(w = W(hwnd))) return false;

    if (!w->IsChild()) {
        // Activation comes after the new state is stored and the repainting marked, as it can run
        // window code that looks at both.
        if ((flags & SWP_HIDEWINDOW) && s.Active == hwnd) DeactivateFor(w);
        else if (!(flags & SWP_NOACTIVATE) && !(flags & SWP_HIDEWINDOW) && w->Visible())
            ActivateWindow(w, WA_ACTIVE, false); // the call itself placed it in the z-order
        if (!(w = W(hwnd))) return false;
    }
    if ((flags & SWP_HIDEWINDOW) && w->IsChild()) {
        // The keyboard focus may not stay in a hidden child or below it, so it passes to the
        // parent.
        HWND focus = s.Focus;
        if (focus == hwnd || IsChild(hwnd, focus)) SetFocus(w->Parent()->Handle);
        if (!(w = W(hwnd))) return false;
    }
    if (nowVisible && !(flags & SWP_NOREDRAW) && !(flags & SWP_DEFERERASE)) ProcessErase(w, true);
    if (!(w = W(hwnd))) return false;
    RefreshDCs(w->TopLevel());
    Damage();
    // The window under a resting pointer may have changed, so a recheck is asked for when the
    // pointer lies in the old or the new rectangle. A child's old rectangle is first brought to
    // screen coordinates.
    if ((flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) || !(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE) || zChanged) {
        TRect now = ScreenRect(w);
        TRect before = w->IsChild() ? oldRect.Offset(ClientOrigin(w->Parent()).X, ClientOrigin(w->Parent()).Y) : oldRect;
        TPoint c = S().CursorPos;
        if (now.Contains(c) || before.Contains(c)) S().MouseRecheck = true;
    }

    constexpr UINT kNoChange = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE;
    // The order flag is set when the order did not really change, so a call without effect has the
    // full kNoChange set and sends no WM_WINDOWPOSCHANGED.
    if (!zChanged) flags |= SWP_NOZORDER;
    if ((flags & kNoChange) != kNoChange || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED))) {
        wp.x = newRect.Left;
        wp.y = newRect.Top;
        wp.cx = newRect.Width();
        wp.cy = newRect.Height();
        wp.flags = flags;
        SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    }
    return true;
}

// A layered window lets the pointer through where it shows nothing, as on
// the real system: a pixel of a per-pixel-alpha image with alpha 0, or a
// pixel of its colour key.
static bool LayeredLetsThrough(TWnd* top, TPoint screen) {
    if (!(top->ExStyle & WS_EX_LAYERED) || !top->Pixels) return false;
    const bool perPixel = top->UlwUsed && top->PerPixel;
    const bool keyed = (top->LwaFlags & LWA_COLORKEY) != 0;
    if (!perPixel && !keyed) return false;
    // The pixel is looked up relative to the window's corner. A point beyond the surface has no
    // pixel to judge by and counts as a hit.
    const Integer x = screen.X - top->Rect().Left, y = screen.Y - top->Rect().Top;
    if (x < 0 || y < 0 || x >= top->SurfaceWidth || y >= top->SurfaceHeight) return false;
    const uint32_t px = (*top->Pixels)[size_t(y) * size_t(top->SurfaceStride) + size_t(x)];
    if (perPixel && (px >> 24) == 0) return true;
    const COLORREF k = top->ColorKey;
    // COLORREF keeps red in the low byte, the surface keeps blue there, so red and blue are
    // swapped: 0x00FF8040 becomes 0x004080FF. Alpha is masked out of the comparison.
    const uint32_t key = ((k & 0xFFu) << 16) | (k & 0xFF00u) | ((k >> 16) & 0xFFu);
    return keyed && (px & 0x00FFFFFFu) == key;
}

// Goes through the top-levels from the front, then down through the children to the deepest one
// holding the point. An excluded window is passed over together with its children, and the point
// then falls to what lies behind.
TWnd* HitWindowExcluding(TPoint screen, const std::vector<TWnd*>& excluded) {
    auto skip = [&](TWnd* w) { return std::find(excluded.begin(), excluded.end(), w) != excluded.end(); };
    auto inside = [](TWnd* w, TPoint screenPt) {
        TRect r = ScreenRect(w);
        if (!r.Contains(screenPt)) return false;
        // A window region is relative to the window's corner, so the point is shifted before the
        // test.
        if (w->WindowRgn() && !PtInRegion(w->WindowRgn(), screenPt.X - r.Left, screenPt.Y - r.Top)) return false;
        return true;
    };
    for (TWnd* top : S().TopLevels) {
        if (!top->Visible() || skip(top)) continue;
        if ((top->ExStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) == (WS_EX_LAYERED | WS_EX_TRANSPARENT)) continue;
        if (!inside(top, screen) || LayeredLetsThrough(top, screen)) continue;
        TWnd* cur = top;
        for (;;) {
            // Children live in the client area, so the search stops at a minimised window or at a
            // point on the frame, and that window is the answer.
            if (cur->Minimized) break;
            TRect client = cur->Client().Offset(ScreenRect(cur).Left, ScreenRect(cur).Top);
            if (!client.Contains(screen)) break;
            TWnd* next = nullptr;
            for (TWnd* c : cur->Children()) {
                if (!c->Visible() || skip(c)) continue;
                // A disabled child is passed over, so the point goes to a sibling behind it or to
                // the parent.
                if (c->Style() & WS_DISABLED) continue;
                if (inside(c, screen)) {
                    next = c;
                    break;
                }
            }
            if (!next) break;
            cur = next;
        }
        return cur;
    }
    return nullptr;
}

// Asks the window found by WM_NCHITTEST which part was hit. One that answers HTTRANSPARENT is
// excluded and the search starts again from the top; one destroyed by the message just leads to a
// new search. The number of attempts is limited.
TWnd* HitWindow(TPoint screen, LRESULT* hit) {
    std::vector<TWnd*> excluded;
    for (int guard = 0; guard < 256; ++guard) {
        TWnd* w = HitWindowExcluding(screen, excluded);
        if (!w) {
            *hit = HTNOWHERE;
            return nullptr;
        }
        HWND h = w->Handle;
        LRESULT code = SendMessage(h, WM_NCHITTEST, 0, PointToLParam(screen));
        if (!W(h)) continue;
        if (code == HTTRANSPARENT) {
            excluded.push_back(w);
            continue;
        }
        *hit = code;
        return w;
    }
    *hit = HTNOWHERE;
    return nullptr;
}

void DoMaximize(TWnd* w, bool show, bool activate) {
    HWND hwnd = w->Handle;
    // The rectangle is saved only from the normal state; otherwise the maximised or icon rectangle
    // would replace the one to restore.
    if (!w->Maximized && !w->Minimized) {
        w->NormalRect = w->Rect();
        w->HasNormalRect = true;
    }
    MINMAXINFO mmi;
    GetMinMax(w, &mmi);
    if (!(w = W(hwnd))) return;
    TRect rect;
    if (w->IsChild()) {
        rect = Bounds(mmi.ptMaxPosition.X, mmi.ptMaxPosition.Y, mmi.ptMaxSize.X, mmi.ptMaxSize.Y);
    } else {
        bool found = false;
        TMonitorConfig m = MonitorForRect(ScreenRect(w), &found);
        // For a top-level the maximised position is counted from the corner of the monitor's work
        // area, so that corner is added. A child's position is already relative to its parent's
        // client area.
        rect = Bounds(m.Work.Left + mmi.ptMaxPosition.X, m.Work.Top + mmi.ptMaxPosition.Y, mmi.ptMaxSize.X,
                      mmi.ptMaxSize.Y);
    }
    // State and style change before the move, because the client calculation it triggers looks at
    // the style. SWP_FRAMECHANGED makes that calculation happen even if the size stays the same.
    w->Minimized = false;
    w->Maximized = true;
    w->SetStyle((w->Style() & ~WS_MINIMIZE) | WS_MAXIMIZE);
    UINT flags = SWP_FRAMECHANGED | (show ? SWP_SHOWWINDOW : 0) | (activate ? 0 : SWP_NOACTIVATE);
    SetWindowPosImpl(w, HWND_TOP, rect.Left, rect.Top, rect.Width(), rect.Height(), flags);
}

// Owned pop-ups go with their owner when it is minimised and come back when it is restored.
void ShowOwnedPopups(TWnd* owner, bool show) {
    // Handles are collected instead of pointers, since each message may destroy a window or change
    // the list.
    std::vector<HWND> owned;
    for (TWnd* t : S().TopLevels)
        if (t->Owner == owner) owned.push_back(t->Handle);
    for (HWND h : owned) {
        TWnd* t = W(h);
        if (!t || t->Visible() == show) continue;
        // The non-zero last parameter tells the receiver that its owner is the cause; ShowWindow
        // sends 0 there. Windows already in the wanted state get no message.
        SendMessage(h, WM_SHOWWINDOW, show ? TRUE : FALSE, show ? SW_PARENTOPENING : SW_PARENTCLOSING);
    }
}

// Minimised children stand in rows from the parent's bottom-left corner,
// left to right, the rows going up.
TPoint IconSlot(TWnd* parent, int index) {
    int cx = GetSystemMetrics(SM_CXMINSPACING), cy = GetSystemMetrics(SM_CYMINSPACING);
    // At least one per row, or a parent narrower than one icon would cause a division by zero.
    int perRow = std::max(1, parent->Client().Width() / cx);
    return {(index % perRow) * cx, parent->Client().Height() - (index / perRow + 1) * cy};
}

// Takes the first slot that no other visible minimised child overlaps. The window must be a child,
// and past the index limit a taken slot is accepted so the search ends.
TPoint FreeIconSlot(TWnd* w) {
    TWnd* parent = w->Parent();
    int cx = GetSystemMetrics(SM_CXMINIMIZED), cy = GetSystemMetrics(SM_CYMINIMIZED);
    for (int i = 0;; ++i) {
        TPoint p = IconSlot(parent, i);
        TRect slot = Bounds(p.X, p.Y, cx, cy);
        bool taken = false;
        for (TWnd* c : parent->Children())
            if (c != w && c->Minimized && c->Visible() && !c->Rect().Intersected(slot).IsEmpty()) taken = true;
        if (!taken || i > 10000) return p;
    }
}

void DoMinimize(TWnd* w, bool show, bool activate) {
    HWND hwnd = w->Handle;
    if (!w->IsChild() && !w->Minimized) {
        // The pop-ups are told before the owner changes state, and their handlers may destroy it.
        ShowOwnedPopups(w, false);
        if (!(w = W(hwnd))) return;
    }
    if (!w->Minimized) {
        if (!w->Maximized) {
            w->NormalRect = w->Rect();
            w->HasNormalRect = true;
        }
    }
    w->Minimized = true;
    w->SetStyle(w->Style() | WS_MINIMIZE);
    bool wasMax = w->Maximized;
    w->SetStyle(w->Style() & ~WS_MAXIMIZE);
    w->Maximized = false;
    // The earlier value is kept because a second minimise finds Maximized already cleared and
    // would otherwise forget that the window should return to maximised.
    w->RestoreToMax = wasMax || w->RestoreToMax;
    UINT flags = SWP_FRAMECHANGED | SWP_NOZORDER | (show ? SWP_SHOWWINDOW : 0) | (activate ? 0 : SWP_NOACTIVATE);
    int cx = GetSystemMetrics(SM_CXMINIMIZED), cy = GetSystemMetrics(SM_CYMINIMIZED);
    // Top-level windows hide off the screen; children line up in their parent.
    TPoint at = w->IsChild() ? FreeIconSlot(w) : TPoint{-32000, -32000};
    SetWindowPosImpl(w, nullptr, at.X, at.Y, cx, cy, flags);
    if (!(w = W(hwnd))) return;
    if (!activate && S().Active == hwnd) DeactivateFor(w);
}

// Leaves the minimised or maximised state. A window minimised while maximised goes back to
// maximised first, and a further restore then brings the normal rectangle.
void DoRestore(TWnd* w, bool show, bool activate) {
    HWND hwnd = w->Handle;
    // Noted before the flags are cleared, as the owned pop-ups are brought back last, once the
    // owner has its place again.
    bool wasMinimized = w->Minimized && !w->IsChild();
    if (w->Minimized && w->RestoreToMax) {
        w->RestoreToMax = false;
        DoMaximize(w, show, activate);
        if (wasMinimized && (w = W(hwnd))) ShowOwnedPopups(w, true);
        return;
    }
    TRect r = w->HasNormalRect ? w->NormalRect : w->Rect();
    w->Minimized = w->Maximized = false;
    w->RestoreToMax = false;
    w->SetStyle(w->Style() & ~(WS_MINIMIZE | WS_MAXIMIZE));
    UINT flags = SWP_FRAMECHANGED | (show ? SWP_SHOWWINDOW : 0) | (activate ? 0 : SWP_NOACTIVATE);
    SetWindowPosImpl(w, HWND_TOP, r.Left, r.Top, r.Width(), r.Height(), flags);
    if (wasMinimized && (w = W(hwnd))) ShowOwnedPopups(w, true);
}

} // namespace kx::win

namespace kx {

using namespace kx::win;

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    TWnd* w = W(hwnd);
    if (!w || !rect) return FALSE;
    *rect = ScreenRect(w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    TWnd* w = W(hwnd);
    if (!w || !rect) return FALSE;
    *rect = {0, 0, w->Client().Width(), w->Client().Height()};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* pt) {
    TWnd* w = W(hwnd);
    if (!w || !pt) return FALSE;
    *pt = *pt + ClientOrigin(w);
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* pt) {
    TWnd* w = W(hwnd);
    if (!w || !pt) return FALSE;
    *pt = *pt - ClientOrigin(w);
    return TRUE;
}

// A null handle stands for the screen, with its origin at (0, 0), while an unknown one gives 0 and
// leaves the points alone. From a client at (114, 83) to one at (100, 50) the shift is (14, 33).
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    TWnd* f = from ? W(from) : nullptr;
    TWnd* t = to ? W(to) : nullptr;
    if ((from && !f) || (to && !t)) return 0;
    TPoint a = f ? ClientOrigin(f) : TPoint{};
    TPoint b = t ? ClientOrigin(t) : TPoint{};
    TPoint d = a - b;
    for (UINT i = 0; points && i < count; ++i) points[i] = points[i] + d;
    // The shift is packed with x in the low word and y in the high word. A result of 0 can also
    // mean that both origins coincide.
    return static_cast<int>(MAKELONG(static_cast<WORD>(d.X), static_cast<WORD>(d.Y)));
}

int MapWindowRect(HWND from, HWND to, RECT* rect) {
    if (!rect) return 0;
    POINT p[2] = {rect->TopLeft(), rect->BottomRight()};
    int r = MapWindowPoints(from, to, p, 2);
    *rect = {p[0], p[1]};
    return r;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    TWnd* w = W(hwnd);
    if (!w) return FALSE;
    return SetWindowPosImpl(w, insertAfter, x, y, cx, cy, flags);
}

// SWP_NOACTIVATE is left out, so a visible top-level is activated as well as raised.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL ShowWindow(HWND hwnd, int cmd) {
    TWnd* w = W(hwnd);
    if (!w) return FALSE;
    bool wasVisible = w->Visible();
    bool child = w->IsChild();
    // Sends WM_SHOWWINDOW when the visibility is about to change and tells whether the window
    // outlived the handler. The commands below return early when it did not.
    auto sendShow = [&](bool show) {
        if (show != wasVisible) SendMessage(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        return W(hwnd) != nullptr;
    };
    switch (cmd) {
        case SW_HIDE: {
            if (!wasVisible) return FALSE;
            if (!sendShow(false)) return TRUE;
            // Another window takes the activation before this one goes.
            if (!child && S().Active == hwnd) {
                DeactivateFor(w);
                if (!(w = W(hwnd))) return TRUE;
            }
            UINT f = SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
            SetWindowPosImpl(w, nullptr, 0, 0, 0, 0, f);
            return TRUE;
        }
        case SW_SHOWMAXIMIZED: {
            if (!sendShow(true)) return wasVisible;
            DoMaximize(w, true, !child);
            return wasVisible;
        }
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
        case SW_FORCEMINIMIZE: {
            if (!sendShow(true)) return wasVisible;
            // Of the four commands, SW_SHOWMINIMIZED alone activates the window, and then not for
            // a child.
            DoMinimize(w, true, cmd == SW_SHOWMINIMIZED && !child);
            if (cmd == SW_MINIMIZE && (w = W(hwnd)) && S().Active == hwnd) DeactivateFor(w);
            return wasVisible;
        }
        case SW_SHOWNORMAL:
        case SW_RESTORE:
        case SW_SHOWDEFAULT:
        case SW_SHOWNOACTIVATE: {
            bool activate = cmd != SW_SHOWNOACTIVATE && !child;
            if (!sendShow(true)) return wasVisible;
            if (w->Minimized || w->Maximized) {
                DoRestore(w, true, activate);
                return wasVisible;
            }
            // The window comes to the front even with SW_SHOWNOACTIVATE, which merely leaves the
            // activation alone. A child keeps its place among its siblings.
            UINT f = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | (activate ? 0 : SWP_NOACTIVATE) |
                     (child ? SWP_NOZORDER : 0);
            SetWindowPosImpl(w, HWND_TOP, 0, 0, 0, 0, f);
            return wasVisible;
        }
        case SW_SHOW:
        case SW_SHOWNA:
        default: {
            if (!sendShow(true)) return wasVisible;
            UINT f = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
            // SW_SHOWNA shows the window where it stands, neither raised nor activated.
            if (child || cmd == SW_SHOWNA) f |= SWP_NOACTIVATE | SWP_NOZORDER;
            SetWindowPosImpl(w, HWND_TOP, 0, 0, 0, 0, f);
            return wasVisible;
        }
    }
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp) {
    TWnd* w = W(hwnd);
    if (!w || !wp) return FALSE;
    wp->flags = w->RestoreToMax ? WPF_RESTORETOMAXIMIZED : 0;
    wp->showCmd = !w->Visible() ? SW_HIDE : w->Minimized ? SW_SHOWMINIMIZED : w->Maximized ? SW_SHOWMAXIMIZED
                                                                                             : SW_SHOWNORMAL;
    wp->ptMinPosition = {-1, -1};
    wp->ptMaxPosition = {-1, -1};
    // The saved rectangle counts while the window is minimised or maximised; in the normal state
    // the current one is more recent.
    wp->rcNormalPosition = (w->Minimized || w->Maximized) && w->HasNormalRect ? w->NormalRect : w->Rect();
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp) {
    TWnd* w = W(hwnd);
    if (!w || !wp) return FALSE;
    w->NormalRect = wp->rcNormalPosition;
    w->HasNormalRect = true;
    // A normal window moves at once, before the show command: maximising saves the current
    // rectangle as the one to restore, which must be the new one. Otherwise the stored rectangle
    // waits for the next restore.
    if (!w->Minimized && !w->Maximized) {
        const TRect& r = wp->rcNormalPosition;
        SetWindowPos(hwnd, nullptr, r.Left, r.Top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(hwnd, static_cast<int>(wp->showCmd));
    return TRUE;
}

// Grows a wanted client rectangle to the window rectangle that would hold it. With a thick frame
// and caption, (0, 0, 200, 100) becomes (-4, -23, 204, 104). Scroll bars are not added, and a menu
// counts as one row.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect) return FALSE;
    TRect in;
    FrameSize(style, exStyle, &in);
    if (menu) in.Top += GetSystemMetrics(SM_CYMENU);
    *rect = {rect->Left - in.Left, rect->Top - in.Top, rect->Right + in.Right, rect->Bottom + in.Bottom};
    return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

UINT ArrangeIconicWindows(HWND parent) {
    TWnd* p = W(parent);
    if (!p) return 0;
    std::vector<HWND> icons;
    for (TWnd* c : p->Children())
        if (c->Minimized && c->Visible()) icons.push_back(c->Handle);
    int index = 0;
    for (HWND h : icons) {
        TWnd* c = W(h);
        // Earlier moves send messages, so an icon may be gone or have another parent by now.
        // Skipped ones use up no index, which leaves no gap in the rows.
        if (!c || !W(parent) || c->Parent() != p) continue;
        TPoint at = IconSlot(p, index++);
        SetWindowPosImpl(c, nullptr, at.X, at.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return icons.empty() ? 0 : static_cast<UINT>(GetSystemMetrics(SM_CYMINSPACING));
}

HWND WindowFromPoint(POINT pt) {
    LRESULT hit;
    TWnd* w = HitWindow(pt, &hit);
    return w ? w->Handle : nullptr;
}

// Looks at direct children only, front to back, with the point in the parent's client coordinates.
// Returns the parent if no child matches, and null if the point is outside the parent.
HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags) {
    TWnd* p = W(parent);
    if (!p) return nullptr;
    // The parent's whole window seen from its client corner: a client at (4, 23) in a window of
    // 300 by 200 gives (-4, -23) to (296, 177), so points on the frame still count.
    TRect own = {-p->Client().Left, -p->Client().Top, p->Rect().Width() - p->Client().Left, p->Rect().Height() - p->Client().Top};
    if (!own.Contains(pt)) return nullptr;
    for (TWnd* c : p->Children()) {
        if ((flags & CWP_SKIPINVISIBLE) && !c->Visible()) continue;
        if ((flags & CWP_SKIPDISABLED) && (c->Style() & WS_DISABLED)) continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (c->ExStyle & WS_EX_TRANSPARENT)) continue;
        if (!c->Rect().Contains(pt)) continue;
        if (c->WindowRgn() && !PtInRegion(c->WindowRgn(), pt.X - c->Rect().Left, pt.Y - c->Rect().Top)) continue;
        return c->Handle;
    }
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) { return ChildWindowFromPointEx(parent, pt, CWP_ALL); }

HWND RealChildWindowFromPoint(HWND parent, POINT pt) {
    return ChildWindowFromPointEx(parent, pt, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
}

} // namespace kx

namespace kx {

namespace {

// One stored DeferWindowPos call. It holds handles because a window may be destroyed before the
// batch is carried out.
struct TDeferred {
    HWND Hwnd;
    HWND After;
    int X, Y, Cx, Cy;
    UINT Flags;
};

std::map<uintptr_t, std::vector<TDeferred>>& DeferLists() {
    static std::map<uintptr_t, std::vector<TDeferred>> lists;
    return lists;
}

// Batch handles are numbers used as keys in DeferLists and are not pointers to memory.
uintptr_t g_nextDefer = 0x44000000;

} // namespace

HDWP BeginDeferWindowPos(int count) {
    if (count < 0) return nullptr;
    uintptr_t id = ++g_nextDefer;
    // Indexing the map creates the batch, so the handle is valid even for a count of 0. The count
    // is just a hint: the reserve is capped at 1024 and the list grows beyond it when needed.
    DeferLists()[id].reserve(static_cast<size_t>(std::min(count, 1024)));
    return reinterpret_cast<HDWP>(id);
}

HDWP DeferWindowPos(HDWP info, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    auto& lists = DeferLists();
    auto it = lists.find(reinterpret_cast<uintptr_t>(info));
    if (it == lists.end()) return nullptr;
    if (!W(hwnd)) {
        lists.erase(it); // the whole batch is given up, as the real call does
        return nullptr;
    }
    it->second.push_back({hwnd, insertAfter, x, y, cx, cy, flags});
    return info;
}

BOOL EndDeferWindowPos(HDWP info) {
    auto& lists = DeferLists();
    auto it = lists.find(reinterpret_cast<uintptr_t>(info));
    if (it == lists.end()) return FALSE;
    // The batch is taken out of the map before it runs, since the moves send messages and a
    // handler could call these functions again; it then finds this handle closed.
    std::vector<TDeferred> batch = std::move(it->second);
    lists.erase(it);
    // Changes run in the order they were added. A window destroyed meanwhile is skipped, and the
    // rest still go ahead.
    for (const TDeferred& d : batch)
        if (TWnd* w = W(d.Hwnd)) SetWindowPosImpl(w, d.After, d.X, d.Y, d.Cx, d.Cy, d.Flags);
    return TRUE;
}

} // namespace kx
