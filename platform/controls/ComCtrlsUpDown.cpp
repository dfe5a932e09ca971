// The up-down control's window class and its class-library wrapper.
//
// The window keeps its range, position, accelerators and buddy itself. The
// wrapper keeps its own copies, so that a recreated window gets them back,
// and hears the steps through the parent's reflected notifications
// (CN_NOTIFY for UDN_DELTAPOS, CN_VSCROLL / CN_HSCROLL for the moves).
#include "platform/controls/ComCtrlsUpDown.h"

#include <algorithm>

#include "platform/controls/ComCtrlsViewsInternal.h"
#include "platform/win/Clock.h"

namespace kx {

using namespace views;

namespace {

// Mouse presses, repeat-timer ticks and arrow keys all lead to StepBy, which works out a target,
// lets the parent veto or alter the move, stores the position, rewrites the buddy's text and sends
// a scroll message. Per-window state is found by handle and lives from WM_NCCREATE to
// WM_NCDESTROY; it must be looked up again after calling the parent, since a handler may destroy
// the window. On the wrapper's side, CNNotify answers the veto question and WMScroll reports the
// finished move as events. Options held as window styles are changed by recreating the window,
// after which CreateWnd sends range, position, step and buddy again.
constexpr UINT_PTR kRepeatTimer = 1;

// State of one up-down window. Orientation, wrapping and the other style options are not stored
// here but read from the window's style on each use. Min may be greater than Max, so code that
// needs ordered bounds has to sort the two first.
struct TUpDownWnd {
    HWND Hwnd = nullptr;
    int Min = 0;
    int Max = 100;
    int Pos = 0;
    int Base = 10;
    HWND Buddy = nullptr;
    std::vector<UDACCEL> Accel{{0, 1}, {2, 5}, {5, 20}};
    int Pressed = 0;   // +1 the increasing half, -1 the decreasing one, 0 none
    bool Inside = false; // the pointer is over the pressed half
    // Tick count at the button press; WM_TIMER subtracts it from the current tick to learn how
    // long the button has been held.
    uint32_t PressTick = 0;

    DWORD Style() const { return static_cast<DWORD>(GetWindowLongPtr(Hwnd, GWL_STYLE)); }
    bool Horz() const { return (Style() & UDS_HORZ) != 0; }
    // The half a client point lies in: +1 up (right when horizontal), -1
    // down (left), 0 outside the window.
    int HalfAt(POINT pt) const {
        RECT c{};
        GetClientRect(Hwnd, &c);
        if (!PtInRect(c, pt)) return 0;
        // The split point must match HalfRect, or a click would land on a different arrow from the
        // one drawn. At a height of 25 the split is 12: rows 0 to 11 are up, rows 12 to 24 are
        // down.
        if (Horz()) return pt.X >= c.Right / 2 ? 1 : -1;
        return pt.Y < c.Bottom / 2 ? 1 : -1;
    }
    RECT HalfRect(int half) const {
        RECT c{};
        GetClientRect(Hwnd, &c);
        if (Horz()) return half > 0 ? RECT{c.Right / 2, 0, c.Right, c.Bottom} : RECT{0, 0, c.Right / 2, c.Bottom};
        return half > 0 ? RECT{0, 0, c.Right, c.Bottom / 2} : RECT{0, c.Bottom / 2, c.Right, c.Bottom};
    }
    // The step for a button held Elapsed ms: the last accelerator whose
    // seconds have passed.
    int Step(uint32_t Elapsed) const {
        // Used when no accelerator has come due yet, for instance when the first entry starts
        // after one second.
        int inc = 1;
        // The scan doesn't stop at the first match, so entries must be in ascending order of nSec.
        // With the default list, 0 ms gives 1, 2500 ms gives 5 and 6000 ms gives 20.
        for (const UDACCEL& a : Accel)
            if (Elapsed >= a.nSec * 1000u) inc = static_cast<int>(a.nInc);
        return inc;
    }
};

TStateTable<TUpDownWnd>& updowns() {
    static TStateTable<TUpDownWnd> table;
    return table;
}

// Formats the position for the buddy: four hex digits in base 16, otherwise decimal with optional
// thousands separators.
String PositionText(const TUpDownWnd* s) {
    if (s->Base == 16) {
        char buf[16];
        // Only the low 16 bits are shown, so -1 reads 0xFFFF.
        std::snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(s->Pos) & 0xFFFFu);
        return buf;
    }
    // Widened before negating, because the lowest int has no positive counterpart in 32 bits.
    const String digits = std::to_string(s->Pos < 0 ? -static_cast<long long>(s->Pos) : s->Pos);
    const bool grouped = !(s->Style() & UDS_NOTHOUSANDS);
    String text = s->Pos < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the number of digits still to come is a multiple of three. For
        // 1234567 that is before index 1 (six left) and index 4 (three left), giving 1,234,567.
        // The i > 0 test keeps a comma from leading a number such as 123.
        if (grouped && i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

void SetBuddyText(TUpDownWnd* s) {
    // The buddy is a separate window that may be destroyed without this one being told, hence the
    // IsWindow test before the stored handle is used.
    if (s->Buddy && IsWindow(s->Buddy) && (s->Style() & UDS_SETBUDDYINT))
        SetWindowText(s->Buddy, PositionText(s).c_str());
}

// Places the up-down beside its buddy, taking its width from the buddy,
// as UDS_ALIGNRIGHT / UDS_ALIGNLEFT ask.
void AlignToBuddy(TUpDownWnd* s) {
    const DWORD st = s->Style();
    if (!s->Buddy || !IsWindow(s->Buddy) || !(st & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
    RECT b{}, me{};
    GetWindowRect(s->Buddy, &b);
    GetWindowRect(s->Hwnd, &me);
    HWND parent = GetParent(s->Hwnd);
    POINT tl{b.Left, b.Top}, br{b.Right, b.Bottom};
    // GetWindowRect gives screen coordinates, while SetWindowPos on a child expects the parent's
    // client coordinates.
    if (parent) {
        ScreenToClient(parent, &tl);
        ScreenToClient(parent, &br);
    }
    const int w = me.Right - me.Left;
    const int h = br.Y - tl.Y;
    // With a buddy spanning 100 to 200 and an up-down 17 wide, right alignment leaves the buddy 83
    // wide at 100 and puts the up-down at 183; left alignment puts the up-down at 100 and the
    // buddy at 117. The max keeps a buddy narrower than the up-down from getting a negative width.
    if (st & UDS_ALIGNRIGHT) {
        SetWindowPos(s->Buddy, nullptr, tl.X, tl.Y, std::max(0, br.X - tl.X - w), h, SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(s->Hwnd, nullptr, br.X - w, tl.Y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        SetWindowPos(s->Buddy, nullptr, tl.X + w, tl.Y, std::max(0, br.X - tl.X - w), h, SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(s->Hwnd, nullptr, tl.X, tl.Y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

int ClampPos(const TUpDownWnd* s, int p) {
    // The bounds are sorted because std::clamp requires low <= high, which an inverted range would
    // break.
    return std::clamp(p, std::min(s->Min, s->Max), std::max(s->Min, s->Max));
}

// One step of Direction (+1 / -1) by Inc: asks the parent, moves, tells it.
void StepBy(TUpDownWnd* s, int Direction, int Inc) {
    HWND h = s->Hwnd;
    // An inverted range counts the other way: the up button still moves
    // towards Max.
    const int sign = s->Min <= s->Max ? 1 : -1;
    const int lo = std::min(s->Min, s->Max), hi = std::max(s->Min, s->Max);
    // With Min 100, Max 0 and position 50, the up button with Inc 5 gives 1 * -1 * 5 = -5, so the
    // position goes to 45, nearer Max. An Inc of 0 makes the delta 0 and the step is dropped.
    int delta = Direction * sign * std::max(Inc, 0);
    if (delta == 0 || lo == hi) return;
    int target = s->Pos + delta;
    if (target > hi || target < lo) {
        // In a range of 0 to 100, a step of 5 from 98 overshoots to 103. With wrapping the target
        // becomes 0, otherwise 100. Wrapping goes to the opposite end exactly and doesn't carry
        // the excess over.
        if (s->Style() & UDS_WRAP) target = target > hi ? lo : hi;
        else target = std::clamp(target, lo, hi);
    }
    // Pushing against a limit without wrapping ends here, so the parent gets neither a question
    // nor a scroll message.
    if (target == s->Pos) return;
    // The delta is taken again from the final target, so the parent sees the real change: 2 for 98
    // clamped to 100, or -98 for a wrap to 0.
    delta = target - s->Pos;
    NMUPDOWN nm;
    nm.iPos = s->Pos;
    nm.iDelta = delta;
    // A nonzero answer vetoes the step, leaving the position and the buddy's text as they were.
    if (Notify(h, nm.hdr, UDN_DELTAPOS) != 0) return;
    // The handler may have destroyed the window, and its state with it, so the old pointer can't
    // be used after the notification.
    if (!(s = updowns().Find(h))) return;
    // The parent may have changed the delta.
    s->Pos = ClampPos(s, s->Pos + nm.iDelta);
    // The text is updated before the scroll message goes out, so a handler reading the buddy finds
    // the new value. That message carries just 16 bits of the position; the full value has to be
    // fetched with UDM_GETPOS32.
    SetBuddyText(s);
    HWND parent = GetParent(h);
    if (parent)
        SendMessage(parent, s->Horz() ? WM_HSCROLL : WM_VSCROLL,
                    MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(s->Pos)), reinterpret_cast<LPARAM>(h));
}

void Paint(TUpDownWnd* s, HDC given) {
    PAINTSTRUCT ps;
    HWND h = s->Hwnd;
    // A device context handed in, as with WM_PRINTCLIENT, belongs to the caller. Only one obtained
    // from BeginPaint is closed with EndPaint below.
    HDC dc = given ? given : BeginPaint(h, &ps);
    if (!dc) return;
    const bool enabled = IsWindowEnabled(h) != FALSE;
    for (int half : {1, -1}) {
        RECT r = s->HalfRect(half);
        UINT kind = s->Horz() ? (half > 0 ? DFCS_SCROLLRIGHT : DFCS_SCROLLLEFT)
                              : (half > 0 ? DFCS_SCROLLUP : DFCS_SCROLLDOWN);
        // The arrow pops up while the pointer is dragged off the pressed half and sinks again on
        // return, although the press itself goes on.
        if (s->Pressed == half && s->Inside) kind |= DFCS_PUSHED;
        if (!enabled) kind |= DFCS_INACTIVE;
        DrawFrameControl(dc, &r, DFC_SCROLL, kind);
    }
    if (!given) EndPaint(h, &ps);
}

// Ends a press and tells the parent with SB_ENDSCROLL. Several messages can end the same press, so
// the state is cleared before the parent is called; a second call finds Pressed at 0 and returns,
// and the parent hears of the end once.
void EndPress(TUpDownWnd* s) {
    if (!s->Pressed) return;
    HWND h = s->Hwnd;
    s->Pressed = 0;
    s->Inside = false;
    KillTimer(h, kRepeatTimer);
    InvalidateRect(h, nullptr, TRUE);
    if (HWND parent = GetParent(h))
        SendMessage(parent, s->Horz() ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(s->Pos)),
                    reinterpret_cast<LPARAM>(h));
}

LRESULT UpDownWndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        // State is created at the first message that needs it, so the WM_CREATE handler can
        // already find it. Messages arriving before this or after WM_NCDESTROY fall through to
        // DefWindowProc.
        updowns().Create(h);
        return DefWindowProc(h, msg, wParam, lParam);
    }
    TUpDownWnd* s = updowns().Find(h);
    if (!s) return DefWindowProc(h, msg, wParam, lParam);
    switch (msg) {
    case WM_NCDESTROY:
        updowns().Destroy(h);
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_CREATE:
        if (s->Style() & UDS_AUTOBUDDY) {
            s->Buddy = GetWindow(h, GW_HWNDNEXT);
            AlignToBuddy(s);
            SetBuddyText(s);
        }
        return 0;
    // Claims the background as erased, since the two halves drawn by Paint cover the whole client
    // area; erasing first would only cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: Paint(s, reinterpret_cast<HDC>(wParam)); return 0;
    case WM_ENABLE:
        if (!wParam) EndPress(s);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    // Without this a dialog would use the arrow keys to move the focus and WM_KEYDOWN would not
    // see them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click and has to step like any other
    // press.
    case WM_LBUTTONDBLCLK: {
        const int half = s->HalfAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (!half || !IsWindowEnabled(h)) return 0;
        s->Pressed = half;
        s->Inside = true;
        s->PressTick = GetTickCount();
        SetCapture(h);
        InvalidateRect(h, nullptr, TRUE);
        // Capture and timer are set up before the first step, because StepBy calls the parent,
        // which may destroy the window. Nothing touches s after that call.
        SetTimer(h, kRepeatTimer, kUpDownRepeatDelay, nullptr);
        StepBy(s, half, s->Step(0));
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->Pressed) {
            const bool inside = s->HalfAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == s->Pressed;
            if (inside != s->Inside) {
                s->Inside = inside;
                InvalidateRect(h, nullptr, TRUE);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (s->Pressed) {
            // ReleaseCapture sends WM_CAPTURECHANGED at once, which normally ends the press
            // through the case below. The state is therefore looked up again, and the EndPress
            // that follows does nothing if the press is already over.
            if (GetCapture() == h) ReleaseCapture();
            if ((s = updowns().Find(h))) EndPress(s);
        }
        return 0;
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
        // Capture passing to this same window is no reason to end the press. WM_CANCELMODE carries
        // 0 in lParam and so does end it.
        if (reinterpret_cast<HWND>(lParam) != h) EndPress(s);
        return 0;
    case WM_TIMER:
        if (wParam != kRepeatTimer) return 0;
        if (!s->Pressed) {
            KillTimer(h, kRepeatTimer);
            return 0;
        }
        // The first repeat came after the delay; the rest follow closer.
        SetTimer(h, kRepeatTimer, kUpDownRepeatInterval, nullptr);
        // The timer keeps running while the pointer is off the pressed half, but no step is taken.
        // Hold time still counts from the press, so stepping may resume at a faster rate. The
        // unsigned subtraction stays right when the tick count wraps.
        if (s->Inside) StepBy(s, s->Pressed, s->Step(GetTickCount() - s->PressTick));
        return 0;
    case WM_KEYDOWN:
        if (!(s->Style() & UDS_ARROWKEYS)) return 0;
        switch (wParam) {
        case VK_UP:
        // Keys pass a hold time of 0, so a key held down repeats at the first step size and
        // doesn't accelerate.
        case VK_RIGHT: StepBy(s, 1, s->Step(0)); break;
        case VK_DOWN:
        case VK_LEFT: StepBy(s, -1, s->Step(0)); break;
        default: break;
        }
        return 0;
    case UDM_SETRANGE:
        // The 16-bit form packs Max in the low word and Min in the high word. The cast to SHORT
        // restores the sign, so 0xFFFF is read as -1.
        s->Min = static_cast<SHORT>(HIWORD(lParam));
        s->Max = static_cast<SHORT>(LOWORD(lParam));
        s->Pos = ClampPos(s, s->Pos);
        return 0;
    case UDM_GETRANGE: return MAKELRESULT(static_cast<WORD>(s->Max), static_cast<WORD>(s->Min));
    case UDM_SETRANGE32:
        s->Min = static_cast<int>(wParam);
        s->Max = static_cast<int>(lParam);
        s->Pos = ClampPos(s, s->Pos);
        return 0;
    case UDM_GETRANGE32:
        if (wParam) *reinterpret_cast<int*>(wParam) = s->Min;
        if (lParam) *reinterpret_cast<int*>(lParam) = s->Max;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        const int old = s->Pos;
        // A position set by message is clamped and shown in the buddy, but sends no notification;
        // only StepBy notifies the parent.
        s->Pos = ClampPos(s, msg == UDM_SETPOS ? static_cast<SHORT>(LOWORD(lParam)) : static_cast<int>(lParam));
        SetBuddyText(s);
        return msg == UDM_SETPOS ? MAKELRESULT(static_cast<WORD>(old), 0) : old;
    }
    case UDM_GETPOS: return MAKELRESULT(static_cast<WORD>(s->Pos), 0);
    case UDM_GETPOS32:
        if (lParam) *reinterpret_cast<BOOL*>(lParam) = FALSE;
        return s->Pos;
    case UDM_SETBUDDY: {
        HWND old = s->Buddy;
        s->Buddy = reinterpret_cast<HWND>(wParam);
        AlignToBuddy(s);
        SetBuddyText(s);
        return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(s->Buddy);
    case UDM_SETACCEL: {
        const auto* a = reinterpret_cast<const UDACCEL*>(lParam);
        const int n = static_cast<int>(wParam);
        if (!a || n <= 0) return FALSE;
        // The entries are copied, so the caller may pass a local variable, as CreateWnd does.
        s->Accel.assign(a, a + n);
        return TRUE;
    }
    case UDM_GETACCEL: {
        auto* a = reinterpret_cast<UDACCEL*>(lParam);
        // Copies no more entries than the caller has room for, yet returns the full count, so a
        // caller can learn the needed size first.
        const int n = std::min(static_cast<int>(wParam), static_cast<int>(s->Accel.size()));
        if (a)
            for (int i = 0; i < n; ++i) a[i] = s->Accel[size_t(i)];
        return static_cast<LRESULT>(s->Accel.size());
    }
    case UDM_SETBASE: {
        const int old = s->Base;
        // Bases other than 10 and 16 are refused with 0, which can't be mistaken for a previous
        // base.
        if (wParam != 10 && wParam != 16) return 0;
        s->Base = static_cast<int>(wParam);
        SetBuddyText(s);
        return old;
    }
    case UDM_GETBASE: return s->Base;
    default: return DefWindowProc(h, msg, wParam, lParam);
    }
}

} // namespace

void InitUpDownClass() {
    WNDCLASS existing;
    // CreateParams calls this for every window it prepares, so an already registered class is left
    // alone.
    if (GetClassInfo(nullptr, UPDOWN_CLASS, &existing)) return;
    WNDCLASS wc;
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = UpDownWndProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = UPDOWN_CLASS;
    RegisterClass(&wc);
}

// ---------------------------------------------------------------------------
// The wrapper.

KX_BEGIN_MESSAGE_MAP(TCustomUpDown)
KX_MESSAGE(CN_NOTIFY, CNNotify)
KX_MESSAGE(CN_VSCROLL, WMVScroll)
KX_MESSAGE(CN_HSCROLL, WMHScroll)
KX_END_MESSAGE_MAP

TCustomUpDown::TCustomUpDown(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 17, 25);
    SetTabStop(false);
    SetControlStyle({csCaptureMouse, csOpaque, csFixedWidth, csFixedHeight});
}

// Turns the wrapper's fields into window styles. The window class has to be registered before
// CreateSubClass refers to it.
void TCustomUpDown::CreateParams(TCreateParams& Params) {
    InitUpDownClass();
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, UPDOWN_CLASS);
    Params.Style |= UDS_SETBUDDYINT;
    if (FAlignButton == udRight) Params.Style |= UDS_ALIGNRIGHT;
    else Params.Style |= UDS_ALIGNLEFT;
    if (FOrientation == udHorizontal) Params.Style |= UDS_HORZ;
    if (FArrowKeys) Params.Style |= UDS_ARROWKEYS;
    if (!FThousands) Params.Style |= UDS_NOTHOUSANDS;
    if (FWrap) Params.Style |= UDS_WRAP;
}

void TCustomUpDown::CreateWnd() {
    TWinControl::CreateWnd();
    // The range must go first, because the window clamps positions to the range it has, which
    // starts as 0 to 100. A saved position of 250 in a range up to 500 would otherwise be cut to
    // 100.
    SendMessage(FHandle, UDM_SETRANGE32, static_cast<WPARAM>(FMin), FMax);
    SendMessage(FHandle, UDM_SETPOS32, 0, FPosition);
    // A single entry starting at 0 seconds replaces the default list, so the step stays at the
    // increment however long the button is held. A negative increment becomes 0, which makes
    // StepBy do nothing.
    UDACCEL accel{0, static_cast<UINT>(std::max<Integer>(FIncrement, 0))};
    SendMessage(FHandle, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&accel));
    if (FAssociate && FAssociate->HandleAllocated())
        SendMessage(FHandle, UDM_SETBUDDY, reinterpret_cast<WPARAM>(FAssociate->Handle()), 0);
}

Integer TCustomUpDown::Position() const {
    // The window holds the live value; the field is refreshed on each read and serves alone while
    // there is no handle.
    if (HandleAllocated()) FPosition = static_cast<Integer>(SendMessage(FHandle, UDM_GETPOS32, 0, 0));
    return FPosition;
}

void TCustomUpDown::SetPosition(Integer Value) {
    FPosition = std::clamp(Value, std::min(FMin, FMax), std::max(FMin, FMax));
    if (HandleAllocated()) SendMessage(FHandle, UDM_SETPOS32, 0, FPosition);
}

void TCustomUpDown::SetMin(Integer Value) {
    if (FMin == Value) return;
    FMin = Value;
    // The window clamps its own position to the new range, and the next Position call picks that
    // up. Moving from 0..100 to 200..300 by setting Min first passes through the inverted range
    // 200..100, which the window accepts.
    if (HandleAllocated()) SendMessage(FHandle, UDM_SETRANGE32, static_cast<WPARAM>(FMin), FMax);
}

void TCustomUpDown::SetMax(Integer Value) {
    if (FMax == Value) return;
    FMax = Value;
    if (HandleAllocated()) SendMessage(FHandle, UDM_SETRANGE32, static_cast<WPARAM>(FMin), FMax);
}

void TCustomUpDown::SetIncrement(Integer Value) {
    if (FIncrement == Value) return;
    FIncrement = Value;
    if (HandleAllocated()) {
        UDACCEL accel{0, static_cast<UINT>(std::max<Integer>(FIncrement, 0))};
        SendMessage(FHandle, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&accel));
    }
}

void TCustomUpDown::SetOrientation(TUDOrientation Value) {
    if (FOrientation == Value) return;
    FOrientation = Value;
    // The wide way becomes the long one.
    if (!(ComponentState().Contains(csLoading))) SetBounds(Left(), Top(), Height(), Width());
    if (HandleAllocated()) RecreateWnd();
}

void TCustomUpDown::SetWrap(bool Value) {
    if (FWrap == Value) return;
    FWrap = Value;
    // Wrapping is passed as a style in CreateParams, so an existing window is rebuilt to take it
    // up. The same holds for the arrow-key, thousands and alignment setters below.
    if (HandleAllocated()) RecreateWnd();
}

void TCustomUpDown::SetArrowKeys(bool Value) {
    if (FArrowKeys == Value) return;
    FArrowKeys = Value;
    if (HandleAllocated()) RecreateWnd();
}

void TCustomUpDown::SetThousands(bool Value) {
    if (FThousands == Value) return;
    FThousands = Value;
    if (HandleAllocated()) RecreateWnd();
}

void TCustomUpDown::SetAlignButton(TUDAlignButton Value) {
    if (FAlignButton == Value) return;
    FAlignButton = Value;
    if (HandleAllocated()) RecreateWnd();
}

void TCustomUpDown::SetAssociate(TWinControl* Value) {
    if (Value == this) return;
    ReplaceLink(FAssociate, Value);
    // The window computes both placements in its own parent's coordinates, so the associate must
    // share that parent.
    if (HandleAllocated() && FAssociate && FAssociate->Parent() == Parent()) {
        // The window places both; their position messages bring the class
        // library's bounds along.
        SendMessage(FHandle, UDM_SETBUDDY, reinterpret_cast<WPARAM>(FAssociate->Handle()), 0);
    } else if (HandleAllocated() && !FAssociate) {
        SendMessage(FHandle, UDM_SETBUDDY, 0, 0);
    }
}

void TCustomUpDown::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    // Clears the link when the associate is removed, so that neither this object nor its window
    // keeps referring to it.
    if (Operation == opRemove && AComponent == FAssociate) {
        FAssociate = nullptr;
        if (HandleAllocated()) SendMessage(FHandle, UDM_SETBUDDY, 0, 0);
    }
}

bool TCustomUpDown::CanChange() {
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    return allow;
}

bool TCustomUpDown::DoCanChange(SmallInt NewVal, SmallInt Delta) {
    bool allow = CanChange();
    // This handler gets the verdict of CanChange as its starting value and is called even when
    // that is a refusal.
    if (OnChangingEx)
        OnChangingEx(this, allow, NewVal, Delta == 0 ? updNone : Delta > 0 ? updUp : updDown);
    return allow;
}

void TCustomUpDown::Click(TUDBtnType Button) {
    if (OnClick) OnClick(this, Button);
}

void TCustomUpDown::Changed() {
    if (OnChange) OnChange(this);
}

void TCustomUpDown::CNNotify(TWMNotify& Message) {
    auto* nm = reinterpret_cast<NMUPDOWN*>(Message.NMHdr());
    if (!nm || nm->hdr.code != UDN_DELTAPOS) return;
    const bool allow = DoCanChange(static_cast<SmallInt>(nm->iPos + nm->iDelta), static_cast<SmallInt>(nm->iDelta));
    // The result travels back as the return value of Notify in StepBy, where 1 cancels the step.
    Message.Result() = allow ? 0 : 1;
}

void TCustomUpDown::WMScroll(TMessage& Message) {
    // SB_ENDSCROLL, sent when a press ends, moves nothing and is ignored here.
    if (LOWORD(Message.WParam) != SB_THUMBPOSITION) return;
    // The cached value must be read before Position() overwrites it, as it is the only record of
    // where the step began. Going from 5 to 6 gives btNext; a move whose delta the parent reduced
    // to 0 raises Changed but no Click.
    const Integer old = FPosition;
    const Integer now = Position();
    Changed();
    if (now != old) Click(now > old ? btNext : btPrev);
}

void TCustomUpDown::WMVScroll(TMessage& Message) { WMScroll(Message); }
void TCustomUpDown::WMHScroll(TMessage& Message) { WMScroll(Message); }

// Position follows Min and Max because SetPosition clamps to them. Applied in this order, Max 500
// and Position 250 both survive; the other way round, 250 would be cut to the default maximum of
// 100.
KX_PUBLISHED(TCustomUpDown,
             Prop("Min", &TCustomUpDown::Min, &TCustomUpDown::SetMin).Default(0),
             Prop("Max", &TCustomUpDown::Max, &TCustomUpDown::SetMax).Default(100),
             Prop("Position", &TCustomUpDown::Position, &TCustomUpDown::SetPosition).Default(0),
             Prop("Increment", &TCustomUpDown::Increment, &TCustomUpDown::SetIncrement).Default(1),
             Prop("Orientation", &TCustomUpDown::Orientation, &TCustomUpDown::SetOrientation).Default(udVertical),
             Prop("Wrap", &TCustomUpDown::Wrap, &TCustomUpDown::SetWrap).Default(false),
             Prop("ArrowKeys", &TCustomUpDown::ArrowKeys, &TCustomUpDown::SetArrowKeys).Default(true),
             Prop("Thousands", &TCustomUpDown::Thousands, &TCustomUpDown::SetThousands).Default(true),
             Prop("AlignButton", &TCustomUpDown::AlignButton, &TCustomUpDown::SetAlignButton).Default(udRight),
             Prop("Associate", &TCustomUpDown::Associate, &TCustomUpDown::SetAssociate),
             Event("OnChanging", &TCustomUpDown::OnChanging),
             Event("OnChange", &TCustomUpDown::OnChange));

KX_REGISTER_CLASSES(TUpDown)

} // namespace kx
