/*
 * Runs a pair of scroll arrows in the non-client area of a container that scrolls its children
 * along one axis. GetRange measures the visible children, shows or hides the arrows through the
 * owner's callbacks and keeps position, page and maximum in step. Hit testing gives each arrow a
 * code of its own, and the non-client mouse handlers turn those codes into lit and pressed states
 * and a repeat timer, whose ticks end in ButtonClick. ButtonClick moves the position, has the
 * owner shift the children and calls GetRange again to settle the new state. The callbacks must be
 * set before any message is handed over, as they are called without a check.
 */
#include "controls/SkinCtrlsScrollArrows.h"

#include <algorithm>

#include "graphics/KXUtilsGlyphs.h"
#include "graphics/SkinRenderer.h"
#include "controls/SkinCtrlsInternal.h"

namespace kx::skinctrls {

Integer TScrollArrows::ClientExtent() const { return Vertical() ? FOwner->ClientHeight() : FOwner->ClientWidth(); }

// The two arrows are shown and hidden together, so the first one's flag stands for both here and
// in CheckActivation.
bool TScrollArrows::MarkButtonsVisible(bool Value) {
    if (Buttons[0].Visible == Value) return false;
    Buttons[0].Visible = Buttons[1].Visible = Value;
    return true;
}

// The range. Children stand in client coordinates, already shifted by the
// position, so the content reaches P + A. When the owner has just grown
// while scrolled, or the content has shrunk, the content is pulled back so
// that no empty room is left at the end.
// A scrolled panel whose visible children all end left of its client (the
// others were hidden) is treated as content that fits, so that they come
// back into view instead of staying out of reach without arrows.
void TScrollArrows::GetRange() {
    bool any = false;
    Integer a = 0;
    for (Integer i = 0; i < FOwner->ControlCount(); ++i) {
        TControl* c = FOwner->Controls(i);
        if (!c->Visible()) continue;
        const Integer end = Vertical() ? c->Top() + c->Height() : c->Left() + c->Width();
        a = any ? std::max(a, end) : end;
        any = true;
    }
    const Integer p = SPosition;
    // Nothing visible, or content that ends at or before the client's start while unscrolled,
    // needs no arrows.
    if (!any || (a <= 0 && p <= 0)) {
        if (CheckActivation()) SetButtonsVisible(false);
        return;
    }
    // The content is p + a long: at position 50 with the last child ending at 120 it is 170, which
    // fits a client of 200. ScrollControls(-p) brings the children home before the position is
    // zeroed.
    if (ClientExtent() >= p + a) {
        if (p > 0) ScrollControls(-p);
        SizeOffset = SMax = SPosition = SPage = SOldPosition = 0;
        if (CheckActivation()) SetButtonsVisible(false);
        return;
    }
    if (!CheckActivation()) SetButtonsVisible(true);
    // Read again, because showing the arrows takes their thickness out of the client.
    const Integer cw = ClientExtent();
    // The owner grew: at p = 50, a = 180, cw = 200 and a growth of 20 the position becomes 30, and
    // the children move 20 forward to end exactly at 200.
    if (p > 0 && a < cw && SizeOffset > 0) {
        SizeOffset = std::min(SizeOffset, p);
        SMax = p + a - 1;
        SPosition = p - SizeOffset;
        SPage = cw;
        ScrollControls(-SizeOffset);
        SOldPosition = SPosition;
    } else if (SizeOffset <= 0 && p + a - 1 < SMax && p > 0 && a < cw) {
        // The content shrank: at p = 100, a = 150 and cw = 200 the gap is 50, so the position
        // drops to 50. It stays above zero because p + a is larger than the client at this point.
        SMax = p + a - 1;
        SPosition = p - (cw - a);
        SPage = cw;
        ScrollControls(-(cw - a));
        SizeOffset = 0;
        SOldPosition = SPosition;
    } else {
        SMax = p + a - 1;
        SPage = cw;
        SizeOffset = 0;
        SOldPosition = SPosition;
    }
}

void TScrollArrows::ButtonClick(Integer Index) {
    if (Index != 0 && Index != 1) return;
    // A vertical panel steps by a page of its own direction.
    const Integer step = FScrollOffset != 0 ? FScrollOffset : ClientExtent();
    // The farthest position puts the content's end at the client's end. With SMax 499 and SPage
    // 200 that is 300, so a step of 200 from 250 stops at 300.
    if (Index == 0) SPosition = std::max(0, SPosition - step);
    else SPosition = std::max(0, std::min(SPosition + step, SMax - SPage + 1));
    // No movement means that an end is reached, so a running repeat has nothing left to do.
    if (SPosition == SOldPosition) {
        StopTimer();
        return;
    }
    // The children move by the difference from the old position. GetRange then measures them in
    // their new places and brings SOldPosition up to date; without that the next step would count
    // this distance again.
    ScrollControls(SPosition - SOldPosition);
    GetRange();
}

void TScrollArrows::ButtonDown(Integer Index) {
    if (Index != 0 && Index != 1) return;
    // A press does not step by itself: the timer's ticks do, and ButtonUp adds one step, so a
    // short press still scrolls once.
    TimerMode = Index + 1;
    StartTimer();
}

void TScrollArrows::ButtonUp(Integer Index) {
    if (Index != 0 && Index != 1) return;
    StopTimer();
    ButtonClick(Index);
}

void TScrollArrows::StartTimer() {
    if (!FOwner->HandleAllocated()) return;
    KillTimer(FOwner->WindowHandle(), kRepeatTimer);
    // Without a callback the ticks arrive as WM_TIMER at the owner's window and reach Timer
    // through WMTimer.
    SetTimer(FOwner->WindowHandle(), kRepeatTimer, static_cast<UINT>(FScrollTimerInterval), nullptr);
}

void TScrollArrows::StopTimer() {
    if (FOwner->HandleAllocated()) KillTimer(FOwner->WindowHandle(), kRepeatTimer);
    TimerMode = 0;
}

LRESULT TScrollArrows::HitCode(const TPoint& Screen) const {
    const TPoint p = FOwner->ScreenToClient(Screen);
    // The arrows lie outside the client, so in client coordinates the back arrow is below zero and
    // the forward arrow starts at the client's extent.
    const Integer along = Vertical() ? p.Y : p.X;
    if (Buttons[0].Visible && along < 0) return kHitBack;
    if (Buttons[1].Visible && along >= ClientExtent()) return kHitForward;
    return HTNOWHERE;
}

// In the designer the arrows take no hits, so that the children can be
// picked and moved.
void TScrollArrows::WMNCHitTest(TMessage& Message) {
    if (!FOwner->ComponentState().Contains(csDesigning) && Active()) {
        // The first hit after the pointer arrives starts the poll by which Timer notices that it
        // has left again.
        if (!FMouseIn) {
            FMouseIn = true;
            if (CheckActivation()) SetTimer(FOwner->WindowHandle(), kLeaveTimer, kLeavePoll, nullptr);
        }
        const LRESULT code = HitCode(LParamToPoint(Message.LParam));
        if (code != HTNOWHERE) {
            Message.Result = code;
            return;
        }
    }
    Inherited(Message);
}

// The arrows' own hit codes mean nothing to the cursor's default handling:
// over an arrow the cursor is the client's.
void TScrollArrows::WMSetCursor(TMessage& Message) {
    const LRESULT hit = static_cast<SmallInt>(LOWORD(Message.LParam));
    if (hit == kHitBack || hit == kHitForward) Message.LParam = MAKELPARAM(HTCLIENT, HIWORD(Message.LParam));
    Inherited(Message);
}

void TScrollArrows::NCCalcSize(TMessage& Message) {
    if (!Active() || !Message.LParam) return;
    // With WParam set, LParam points to NCCALCSIZE_PARAMS, whose first rectangle is the proposed
    // window; otherwise it points to a plain rectangle. Either is narrowed in place: 0..200
    // becomes 12..188 with both arrows shown.
    RECT* r = Message.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0]
                             : reinterpret_cast<RECT*>(Message.LParam);
    if (Buttons[0].Visible) (Vertical() ? r->Top : r->Left) += kThickness;
    if (Buttons[1].Visible) (Vertical() ? r->Bottom : r->Right) -= kThickness;
}

void TScrollArrows::WMNCMouseMove(TMessage& Message) {
    if (Active())
        for (Integer i = 0; i < 2; ++i) {
            // An arrow already lit is skipped, so repainting and the start of hot scrolling happen
            // on entry and not on every move.
            if (static_cast<LRESULT>(Message.WParam) != kHitBack + i || Buttons[i].MouseIn) continue;
            Buttons[i].MouseIn = true;
            Buttons[1 - i].MouseIn = false;
            RepaintArrows();
            if (FHotScroll) {
                TimerMode = i + 1;
                StartTimer();
            }
        }
    Inherited(Message);
}

bool TScrollArrows::WMNCLButtonDown(TMessage& Message) {
    const Integer i = static_cast<Integer>(static_cast<LRESULT>(Message.WParam) - kHitBack);
    if (!Active() || (i != 0 && i != 1)) {
        Inherited(Message);
        return false;
    }
    Buttons[i].Down = true;
    RepaintArrows();
    ButtonDown(i);
    return true;
}

void TScrollArrows::WMNCLButtonUp(TMessage& Message) {
    const Integer i = static_cast<Integer>(static_cast<LRESULT>(Message.WParam) - kHitBack);
    if (Active() && (i == 0 || i == 1)) {
        // The arrow is released and repainted before ButtonUp takes the last step.
        Buttons[i].Down = false;
        RepaintArrows();
        ButtonUp(i);
    }
    Inherited(Message);
}

// The pointer back in the client: a hot arrow cools and its repeat stops.
void TScrollArrows::WMMouseMove(TMessage& Message) {
    if (Active())
        for (auto& b : Buttons) {
            if (!b.Visible || !b.MouseIn) continue;
            if (TimerMode != 0) StopTimer();
            b.MouseIn = false;
            RepaintArrows();
        }
    Inherited(Message);
}

void TScrollArrows::MouseLeave() {
    // Cleared even when no arrow was lit, so that the next hit test starts the poll again.
    FMouseIn = false;
    bool hot = false;
    for (auto& b : Buttons) {
        if (!b.Visible || !b.MouseIn) continue;
        b.MouseIn = false;
        hot = true;
    }
    if (!hot) return;
    if (TimerMode != 0) StopTimer();
    RepaintArrows();
}

void TScrollArrows::WMTimer(TMessage& Message) {
    Inherited(Message);
    Timer(Message.WParam);
}

void TScrollArrows::Timer(UINT_PTR Id) {
    if (!Active()) return;
    if (Id == kRepeatTimer) {
        if (TimerMode == 1) ButtonClick(0);
        else if (TimerMode == 2) ButtonClick(1);
    } else if (Id == kLeaveTimer) {
        POINT p{};
        GetCursorPos(&p);
        // A child with a window of its own counts as having left: the poll ends, and the next hit
        // on the owner restarts it.
        if (WindowFromPoint(p) == FOwner->WindowHandle()) return;
        KillTimer(FOwner->WindowHandle(), kLeaveTimer);
        if (!FOwner->ComponentState().Contains(csDesigning)) MouseLeave();
    }
}

void TScrollArrows::Size() {
    // Window coordinates, not client ones, since PaintArrows draws into a window DC. At a width of
    // 200 the forward arrow covers 188..200.
    const Integer w = FOwner->Width(), h = FOwner->Height();
    if (Vertical()) {
        Buttons[0].R = Rect(0, 0, w, kThickness);
        Buttons[1].R = Rect(0, h - kThickness, w, h);
    } else {
        Buttons[0].R = Rect(0, 0, kThickness, h);
        Buttons[1].R = Rect(w - kThickness, 0, w, h);
    }
}

void TScrollArrows::WMDestroy(TMessage& Message) {
    if (FOwner->HandleAllocated()) {
        KillTimer(FOwner->WindowHandle(), kRepeatTimer);
        KillTimer(FOwner->WindowHandle(), kLeaveTimer);
    }
    // The timers die with the window. A leftover FMouseIn would keep the poll from starting in a
    // window created later.
    TimerMode = 0;
    FMouseIn = false;
    Inherited(Message);
}

void TScrollArrows::BeforeWndProc(const TMessage& Message) {
    if (Message.Msg == WM_WINDOWPOSCHANGING && Active() && FOwner->HandleAllocated() && FOwner->Align() == alNone)
        GetRange();
}

void TScrollArrows::SetScrollOffset(Integer Value) {
    // Zero is allowed and makes ButtonClick step by a whole client extent.
    if (Value >= 0) FScrollOffset = Value;
}

void TScrollArrows::SetScrollTimerInterval(Integer Value) {
    // A timer already running keeps its old interval until StartTimer is called again.
    if (Value > 0) FScrollTimerInterval = Value;
}

void TScrollArrows::FrameChanged() {
    // A pointer that arrived while the arrows were hidden set this flag without starting the poll;
    // clearing it lets the next hit test start one.
    FMouseIn = false;
    if (FOwner->HandleAllocated())
        SetWindowPos(FOwner->WindowHandle(), nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    Size();
}

void TScrollArrows::RepaintArrows() {
    // Sent rather than posted, so the new look is on screen before the caller goes on.
    if (FOwner->HandleAllocated()) SendMessage(FOwner->WindowHandle(), WM_NCPAINT, 0, 0);
}

void TScrollArrows::PaintArrows(HDC DC) {
    if (!CheckActivation() || !FOwner->HandleAllocated()) return;
    const bool own = DC == nullptr;
    if (own) DC = GetWindowDC(FOwner->WindowHandle());
    {
        TCanvas c;
        c.SetHandle(DC);
        for (Integer i = 0; i < 2; ++i)
            if (Buttons[i].Visible) DrawButton(&c, i);
        // The canvas lets go of the DC before it is destroyed and before the DC is released. A DC
        // passed in stays the caller's and is not released here.
        c.SetHandle(nullptr);
    }
    if (own) ReleaseDC(FOwner->WindowHandle(), DC);
}

void TScrollArrows::SENCPaint(TMessage& Message) {
    Message.Result = 0;
    if (!IsDeviceContext(Message.WParam) || !CheckActivation()) return;
    PaintArrows(reinterpret_cast<HDC>(Message.WParam));
    Message.Result = KX_PAINTREQUEST_REPLY;
}

// The tag comes back only when the arrows were drawn, so that the asker
// knows whether it still has to paint the frame itself.
bool TScrollArrows::BENCPaint(TMessage& Message) {
    // False leaves an untagged message to the owner. True means that it was handled, even if
    // nothing was drawn.
    if (Message.LParam != KX_PAINTREQUEST_TAG) return false;
    Message.Result = 0;
    if (!IsDeviceContext(Message.WParam) || !CheckActivation()) return true;
    PaintArrows(reinterpret_cast<HDC>(Message.WParam));
    Message.Result = KX_PAINTREQUEST_TAG;
    return true;
}

void TScrollArrows::DrawButton(TCanvas* C, Integer Index) {
    const TkxControlButton& b = Buttons[Index];
    if (RectWidth(b.R) <= 0 || RectHeight(b.R) <= 0) return;
    // With hot scrolling an arrow scrolls under the mere pointer, so hovering already looks
    // pressed.
    const bool pressedLook = (b.Down && b.MouseIn) || (b.MouseIn && FHotScroll);
    TColor arrow = clBtnText;
    // The skin record counts only while its picture is stored in the skin data; otherwise the
    // arrow falls back to the system's button text colour.
    const TkxDataSkinButtonControl* r = ButtonData && SkinDataStoredPicture(SkinData, ButtonData->PictureIndex) ? ButtonData
                                                                                                        : nullptr;
    if (r) {
        arrow = r->FontColor;
        // A state's font colour applies only if the skin has a picture for that state. A pressed
        // arrow without one takes the active colour, or else the normal one.
        if (pressedLook && !IsRectEmpty(r->DownSkinRect)) arrow = r->DownFontColor;
        else if (b.MouseIn && !IsRectEmpty(r->ActiveSkinRect)) arrow = r->ActiveFontColor;
    }
    SkinRenderer().ScrollPart(C, SkinData, r, FaceState(pressedLook, b.MouseIn), b.R);
    // Codes 1 and 2 are back and forward on a horizontal container, 3 and 4 on a vertical one.
    const Integer code = Vertical() ? (Index == 0 ? 3 : 4) : (Index == 0 ? 1 : 2);
    SkinRenderer().Arrow(C, b.R, arrow, code);
}

} // namespace kx::skinctrls
