// The input pipeline: raw pointer and key events become the system's
// message sequences at retrieval (hit test, cursor, activation, the mouse or
// key message). Activation, focus, capture, keyboard state, mouse tracking
// and cursors.
#include <algorithm>
#include <cstdlib>

#include "platform/graphics/Icons.h"
#include "platform/win/MenuInternal.h"

namespace kx::win {

namespace {

// Key state as of queueing, while the Keys table of the shared state follows when the event is
// cooked. GetAsyncKeyState can therefore run ahead of GetKeyState.
Byte g_asyncKeys[256] = {};
// Set while ReleaseCapture runs EndTracking, so that capture changes made from there do not end
// the tracking a second time.
bool g_inCaptureChange = false;


// The identifiers LoadCursor accepts; any other gives null.
const UINT kStandardCursors[] = {IDC_ARROW_ID,    IDC_IBEAM_ID,   IDC_WAIT_ID,    IDC_CROSS_ID,
                                 IDC_UPARROW_ID,  IDC_SIZE_ID,    IDC_ICON_ID,    IDC_SIZENWSE_ID,
                                 IDC_SIZENESW_ID, IDC_SIZEWE_ID,  IDC_SIZENS_ID,  IDC_SIZEALL_ID,
                                 IDC_NO_ID,       IDC_HAND_ID,    IDC_APPSTARTING_ID, IDC_HELP_ID};

// Gives the scan code of a key on a US layout, or 0 for a key not listed. Letters count along
// their keyboard row from the row's first code: 'E' is third in the top row, so 0x10 + 2 = 0x12.
// Left and right Control share 0x1D, as both Alt keys share 0x38; ExtendedKey tells those sides
// apart.
UINT ScanCode(UINT vk) {
    static const char* rowQ = "QWERTYUIOP";
    static const char* rowA = "ASDFGHJKL";
    static const char* rowZ = "ZXCVBNM";
    if (vk >= 'A' && vk <= 'Z') {
        for (int i = 0; rowQ[i]; ++i) if (static_cast<UINT>(rowQ[i]) == vk) return 0x10 + i;
        for (int i = 0; rowA[i]; ++i) if (static_cast<UINT>(rowA[i]) == vk) return 0x1E + i;
        for (int i = 0; rowZ[i]; ++i) if (static_cast<UINT>(rowZ[i]) == vk) return 0x2C + i;
    }
    if (vk >= '1' && vk <= '9') return 0x02 + (vk - '1');
    if (vk >= VK_F1 && vk <= VK_F10) return 0x3B + (vk - VK_F1);
    switch (vk) {
        // Zero sits after nine on the keyboard, not before one, so the arithmetic for '1' to '9'
        // does not cover it.
        case '0': return 0x0B;
        case VK_ESCAPE: return 0x01;
        case VK_BACK: return 0x0E;
        case VK_TAB: return 0x0F;
        case VK_RETURN: return 0x1C;
        case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL: return 0x1D;
        case VK_SHIFT: case VK_LSHIFT: return 0x2A;
        case VK_RSHIFT: return 0x36;
        case VK_MENU: case VK_LMENU: case VK_RMENU: return 0x38;
        case VK_SPACE: return 0x39;
        case VK_CAPITAL: return 0x3A;
        case VK_F11: return 0x57;
        case VK_F12: return 0x58;
        case VK_HOME: return 0x47;
        case VK_UP: return 0x48;
        case VK_PRIOR: return 0x49;
        case VK_LEFT: return 0x4B;
        case VK_RIGHT: return 0x4D;
        case VK_END: return 0x4F;
        case VK_DOWN: return 0x50;
        case VK_NEXT: return 0x51;
        case VK_INSERT: return 0x52;
        case VK_DELETE: return 0x53;
        case VK_OEM_MINUS: return 0x0C;
        case VK_OEM_PLUS: return 0x0D;
        case VK_OEM_4: return 0x1A;
        case VK_OEM_6: return 0x1B;
        case VK_OEM_1: return 0x27;
        case VK_OEM_7: return 0x28;
        case VK_OEM_3: return 0x29;
        case VK_OEM_5: return 0x2B;
        case VK_OEM_COMMA: return 0x33;
        case VK_OEM_PERIOD: return 0x34;
        case VK_OEM_2: return 0x35;
        default: return 0;
    }
}

bool ExtendedKey(UINT vk) {
    switch (vk) {
        case VK_RCONTROL: case VK_RMENU: case VK_INSERT: case VK_DELETE: case VK_HOME: case VK_END:
        case VK_PRIOR: case VK_NEXT: case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_DIVIDE:
        case VK_NUMLOCK: case VK_LWIN: case VK_RWIN: case VK_APPS:
            return true;
        default:
            return false;
    }
}

UINT GenericVk(UINT vk) {
    switch (vk) {
        case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
        case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
        case VK_LMENU: case VK_RMENU: return VK_MENU;
        default: return vk;
    }
}

// A key reported without a side counts as the left one.
UINT SpecificVk(UINT vk) {
    switch (vk) {
        case VK_SHIFT: return VK_LSHIFT;
        case VK_CONTROL: return VK_LCONTROL;
        case VK_MENU: return VK_LMENU;
        default: return vk;
    }
}

// Bit 0x80 means the key is down and bit 0x01 is its toggle. The toggle flips just on the change
// from up to down, so auto-repeat leaves it alone, and a release keeps it.
void SetKey(Byte* keys, UINT vk, bool down) {
    vk &= 0xFF;
    if (down) {
        if (!(keys[vk] & 0x80)) keys[vk] ^= 0x01; // toggles on every press
        keys[vk] |= 0x80;
    } else {
        keys[vk] &= static_cast<Byte>(~0x80);
    }
}

// Updates the sided key and its generic partner together. The sided key is written first, because
// the generic state is then worked out from both sides: with both Shift keys held, releasing the
// left one leaves VK_SHIFT down.
void SetKeyPair(Byte* keys, UINT vk, bool down) {
    UINT generic = GenericVk(vk);
    UINT specific = (generic == vk) ? SpecificVk(vk) : vk;
    SetKey(keys, specific, down);
    if (generic != specific) {
        // The generic key is down while either side is.
        bool any = down;
        if (!down) {
            if (generic == VK_SHIFT) any = (keys[VK_LSHIFT] | keys[VK_RSHIFT]) & 0x80;
            if (generic == VK_CONTROL) any = (keys[VK_LCONTROL] | keys[VK_RCONTROL]) & 0x80;
            if (generic == VK_MENU) any = (keys[VK_LMENU] | keys[VK_RMENU]) & 0x80;
        }
        SetKey(keys, generic, any);
    }
}

UINT ButtonVk(TInputButton b) { return b == ibLeft ? VK_LBUTTON : b == ibRight ? VK_RBUTTON : VK_MBUTTON; }

WPARAM MkFlags(const Byte* keys) {
    WPARAM f = 0;
    if (keys[VK_LBUTTON] & 0x80) f |= MK_LBUTTON;
    if (keys[VK_RBUTTON] & 0x80) f |= MK_RBUTTON;
    if (keys[VK_MBUTTON] & 0x80) f |= MK_MBUTTON;
    if (keys[VK_SHIFT] & 0x80) f |= MK_SHIFT;
    if (keys[VK_CONTROL] & 0x80) f |= MK_CONTROL;
    return f;
}

// Moves activation in a fixed order: the old window is told first, then Active changes, then the
// application-wide notice goes out if needed, and last the new window is told and given the focus.
// Handlers run inside each SendMessage and may destroy windows, so handles are looked up again
// with W before they are used.
void SendActivation(TWnd* newWnd, WORD how) {
    TState& s = S();
    HWND newH = newWnd ? newWnd->Handle : nullptr;
    HWND oldH = s.Active;
    if (oldH == newH) return;
    if (TWnd* old = W(oldH)) {
        SendMessage(oldH, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(newH));
        if (W(oldH))
            SendMessage(oldH, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, old->Minimized ? 1 : 0),
                        reinterpret_cast<LPARAM>(newH));
    }
    // The new window may have been destroyed while the old one was being told; then nothing is
    // active.
    s.Active = (newH && W(newH)) ? newH : nullptr;
    if (!oldH || !W(oldH) || !s.Active) {
        // Activation coming from or going to another application.
        BOOL active = s.Active != nullptr;
        // Handles are gathered first because a handler may create or destroy top-level windows,
        // which would upset a loop over TopLevels itself.
        std::vector<HWND> tops;
        for (TWnd* t : s.TopLevels) tops.push_back(t->Handle);
        for (HWND h : tops)
            if (W(h)) SendMessage(h, WM_ACTIVATEAPP, active, 0);
    }
    if (TWnd* nw = W(s.Active)) {
        HWND h = nw->Handle;
        SendMessage(h, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(oldH));
        if ((nw = W(h))) SendMessage(h, WM_ACTIVATE, MAKEWPARAM(how, nw->Minimized ? 1 : 0), reinterpret_cast<LPARAM>(oldH));
        if ((nw = W(h)) && s.Active == h && !nw->Minimized) {
            HWND f = s.Focus;
            // A WM_ACTIVATE handler may already have put the focus on the window or a child of it;
            // that choice is kept.
            if (!f || (f != h && !IsChild(h, f))) SetFocus(h);
        }
    } else if (s.Focus) {
        SetFocus(nullptr);
    }
}

// Picks the window to activate when one goes away: its owner first, then the first suitable window
// in TopLevels that is not a tool window, then a tool window too. Null means that none is
// suitable.
TWnd* NextToActivate(TWnd* leaving) {
    TState& s = S();
    auto ok = [&](TWnd* t) {
        if (t == leaving || !t->Visible() || (t->Style() & WS_DISABLED) || t->Minimized) return false;
        if (t->ExStyle & WS_EX_NOACTIVATE) return false;
        // A window owned by the leaving one, directly or through other owners, is not a fit
        // successor.
        for (TWnd* o = t->Owner; o; o = o->Owner)
            if (o == leaving) return false;
        return true;
    };
    if (leaving && leaving->Owner && ok(leaving->Owner)) return leaving->Owner;
    for (TWnd* t : s.TopLevels)
        if (ok(t) && !(t->ExStyle & WS_EX_TOOLWINDOW)) return t;
    for (TWnd* t : s.TopLevels)
        if (ok(t)) return t;
    return nullptr;
}

// Ends mouse tracking. The leave message is posted if it was asked for; a request for hover alone
// ends silently. Tracking has to be asked for again after this.
void PostLeave(TState& s) {
    if (!s.TrackWnd || !(s.TrackFlags & TME_LEAVE)) {
        s.TrackWnd = nullptr;
        s.TrackFlags = 0;
        return;
    }
    UINT msg = (s.TrackFlags & TME_NONCLIENT) ? WM_NCMOUSELEAVE : WM_MOUSELEAVE;
    HWND h = s.TrackWnd;
    s.TrackWnd = nullptr;
    s.TrackFlags = 0;
    PostMessage(h, msg, 0, 0);
}

struct TTarget {
    TWnd* Wnd = nullptr;
    LRESULT Hit = HTNOWHERE;
    bool Captured = false;
};

TTarget MouseTarget(TPoint pt) {
    TState& s = S();
    TTarget t;
    // Capture wins over the hit test: the capturing window gets the event as a client one,
    // wherever the pointer is.
    if (TWnd* c = W(s.Capture)) {
        t.Wnd = c;
        t.Hit = HTCLIENT;
        t.Captured = true;
        return t;
    }
    t.Wnd = HitWindow(pt, &t.Hit);
    return t;
}

void UpdateLeaveTracking(TState& s, const TTarget& t) {
    if (!s.TrackWnd) return;
    bool nonclientTrack = (s.TrackFlags & TME_NONCLIENT) != 0;
    bool inClient = t.Hit == HTCLIENT;
    // Client tracking ends when the pointer moves to the window's frame, and non-client tracking
    // when it enters the client area, even though the window stays the same.
    if (!t.Wnd || t.Wnd->Handle != s.TrackWnd || (nonclientTrack ? inClient : !inClient)) PostLeave(s);
}

MSG MakeMsg(HWND h, UINT m, WPARAM w, LPARAM l, DWORD time, TPoint pt) {
    MSG r;
    r.hwnd = h;
    r.message = m;
    r.wParam = w;
    r.lParam = l;
    r.time = time;
    r.pt = pt;
    return r;
}

void CookMove(const TInputEvent& ev, std::vector<MSG>& out) {
    TState& s = S();
    // Found without regard to capture and kept in LastMouseTop, which SyntheticMouseMove later
    // compares with the window then under the pointer.
    TWnd* raw = HitWindowExcluding(ev.Pt, {});
    s.LastMouseTop = raw ? raw->Handle : nullptr;
    TTarget t = MouseTarget(ev.Pt);
    UpdateLeaveTracking(s, t);
    if (s.TrackWnd && (s.TrackFlags & TME_HOVER)) {
        int hw = 4, hh = 4;
        // The pointer may drift 2 pixels each way from HoverPt; a third pixel restarts the hover
        // time from this event.
        if (std::abs(ev.Pt.X - s.HoverPt.X) > hw / 2 || std::abs(ev.Pt.Y - s.HoverPt.Y) > hh / 2) {
            s.HoverPt = ev.Pt;
            s.HoverStart = ev.Time;
        }
    }
    if (!t.Wnd) {
        s.LastMouseWnd = nullptr;
        return;
    }
    HWND h = t.Wnd->Handle;
    if (!t.Captured) {
        // Under a disabled top-level window the cursor is still asked for, with HTERROR as the hit
        // code, but no move message follows.
        if (t.Wnd->TopLevel()->Style() & WS_DISABLED) t.Hit = HTERROR;
        SendMessage(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(static_cast<WORD>(t.Hit), WM_MOUSEMOVE));
        // The WM_SETCURSOR handler may have destroyed the window.
        if (!W(h)) return;
        if (t.Hit == HTERROR) return;
    }
    s.LastMouseWnd = h;
    s.LastMouseHit = t.Hit;
    if (t.Hit == HTCLIENT) {
        // Client messages carry client coordinates and non-client ones screen coordinates. With a
        // client origin of (100, 50), a pointer at (130, 70) is sent as (30, 20) in the client
        // area.
        TPoint c = ev.Pt - ClientOrigin(t.Wnd);
        out.push_back(MakeMsg(h, WM_MOUSEMOVE, MkFlags(s.Keys), PointToLParam(c), ev.Time, ev.Pt));
    } else {
        out.push_back(MakeMsg(h, WM_NCMOUSEMOVE, static_cast<WPARAM>(t.Hit), PointToLParam(ev.Pt), ev.Time, ev.Pt));
    }
}

// Turns a press or release into one button message. A press outside capture first goes through the
// disabled check, mouse activation and document activation, and a handler on the way can destroy
// the window or swallow the press, in which case no message comes out.
void CookButton(const TInputEvent& ev, std::vector<MSG>& out) {
    TState& s = S();
    UINT vk = ButtonVk(ev.Button);
    // Done before the message is made, so the MK_ flags of a press include its own button and
    // those of a release do not. It also holds when no window is under the pointer.
    SetKey(s.Keys, vk, ev.Down);
    s.AltAlone = false;
    TTarget t = MouseTarget(ev.Pt);
    if (!t.Wnd) return;
    HWND h = t.Wnd->Handle;
    // These tables are indexed by the button value, so their order must follow TInputButton.
    static const UINT downMsgs[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static const UINT upMsgs[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    static const UINT dblMsgs[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
    UINT base = ev.Down ? downMsgs[ev.Button] : upMsgs[ev.Button];
    if (ev.Down && !t.Captured) {
        TWnd* top = t.Wnd->TopLevel();
        if (top->Style() & WS_DISABLED) {
            SendMessage(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(static_cast<WORD>(HTERROR), base));
            return;
        }
        if (s.Active != top->Handle) {
            HWND topH = top->Handle;
            // The window under the pointer is asked, not its top-level window, which is passed as
            // wParam. MA_NOACTIVATE neither activates nor eats: the press is still delivered.
            LRESULT ma = SendMessage(h, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(topH),
                                     MAKELPARAM(static_cast<WORD>(t.Hit), base));
            if (!W(h)) return;
            bool activate = (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) && !(top->ExStyle & WS_EX_NOACTIVATE);
            bool eat = ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT;
            if (activate && W(topH)) ActivateWindow(W(topH), WA_CLICKACTIVE);
            if (!W(h)) return;
            if (eat) return;
        }
        // A press anywhere in a document of a multiple-document frame makes
        // it the active document.
        for (TWnd* d = W(h); d && d->IsChild(); d = d->Parent()) {
            if (!(d->ExStyle & WS_EX_MDICHILD)) continue;
            HWND doc = d->Handle;
            if (reinterpret_cast<HWND>(SendMessage(d->Parent()->Handle, WM_MDIGETACTIVE, 0, 0)) != doc)
                SendMessage(doc, WM_CHILDACTIVATE, 0, 0);
            if (!W(h)) return;
            // Stops at the innermost document; outer ones are not told.
            break;
        }
    }
    if (!t.Captured) {
        SendMessage(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(static_cast<WORD>(t.Hit), base));
        if (!W(h)) return;
    }
    // Looked up afresh, since the handlers above have run since the hit test.
    TWnd* w = W(h);
    bool client = t.Hit == HTCLIENT;
    UINT msg = base;
    if (ev.Down) {
        // A class needs CS_DBLCLKS to get double clicks in its client area; on the frame they come
        // regardless.
        bool dblAllowed = client ? (w->Class->Style & CS_DBLCLKS) != 0 : true;
        // The stored message tells both the button and whether the press was on the frame, so a
        // client press followed by a frame press is not a pair.
        UINT downMsg = client ? base : base - WM_LBUTTONDOWN + WM_NCLBUTTONDOWN;
        // A press that was itself a double click cannot begin another pair. Four quick presses on
        // one spot give down, double, down, double.
        bool isDouble = dblAllowed && !s.LastWasDouble && s.LastClickWnd == h && s.LastClickMsg == downMsg &&
                        ev.Time - s.LastClickTime <= s.DoubleClickTime &&
                        std::abs(ev.Pt.X - s.LastClickPt.X) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                        std::abs(ev.Pt.Y - s.LastClickPt.Y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        s.LastClickWnd = h;
        s.LastClickMsg = downMsg;
        s.LastClickTime = ev.Time;
        s.LastClickPt = ev.Pt;
        s.LastWasDouble = isDouble;
        if (isDouble) msg = dblMsgs[ev.Button];
    }
    if (client) {
        TPoint c = ev.Pt - ClientOrigin(w);
        out.push_back(MakeMsg(h, msg, MkFlags(s.Keys), PointToLParam(c), ev.Time, ev.Pt));
    } else {
        // The non-client messages stand in the same order as the client ones, so one offset maps
        // them all: WM_RBUTTONUP, 0x0205, becomes 0x0205 - 0x0201 + 0x00A1 = 0x00A5,
        // WM_NCRBUTTONUP.
        UINT nc = msg - WM_LBUTTONDOWN + WM_NCLBUTTONDOWN;
        out.push_back(MakeMsg(h, nc, static_cast<WPARAM>(t.Hit), PointToLParam(ev.Pt), ev.Time, ev.Pt));
    }
}

// Keys go to the focus window, or without one to the active window. The flag tells the caller of
// the second case, which CookKey turns into system key messages.
HWND KeyTarget(bool* noFocus) {
    TState& s = S();
    *noFocus = false;
    if (W(s.Focus)) return s.Focus;
    *noFocus = true;
    return W(s.Active) ? s.Active : nullptr;
}

void CookKey(const TInputEvent& ev, std::vector<MSG>& out) {
    TState& s = S();
    UINT generic = GenericVk(ev.Vk);
    // Read before the table is updated; afterwards a first press could not be told from a repeat.
    bool wasDown = (s.Keys[generic & 0xFF] & 0x80) != 0;
    SetKeyPair(s.Keys, ev.Vk, ev.Down);
    // True from a fresh press of Alt for as long as no other key or button goes down. Auto-repeat
    // of Alt keeps it, and a release leaves it as it is.
    if (ev.Down) s.AltAlone = (generic == VK_MENU) ? (!wasDown || s.AltAlone) : false;
    bool noFocus = false;
    HWND h = KeyTarget(&noFocus);
    if (!h) return;
    // When Alt itself is released the table already shows it up, so the release is counted as an
    // Alt key here and goes out as WM_SYSKEYUP.
    bool alt = (s.Keys[VK_MENU] & 0x80) != 0 || (generic == VK_MENU && !ev.Down);
    bool ctrl = (s.Keys[VK_CONTROL] & 0x80) != 0;
    // Ctrl with Alt is treated as ordinary typing, since AltGr arrives as that pair.
    bool sys = (alt && !ctrl) || noFocus || generic == VK_F10;
    UINT msg = ev.Down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    // Packs the repeat count in the low word, the scan code from bit 16, then the extended, Alt,
    // previous-state and release bits. A fresh press of 'A' gives 0x001E0001, and its release
    // 0xC01E0001.
    LPARAM lp = 1 | (static_cast<LPARAM>(ScanCode(ev.Vk)) << 16);
    if (ExtendedKey(ev.Vk)) lp |= LPARAM{1} << 24;
    // Stays clear when the message is a system one merely for want of focus, so a receiver can
    // tell that case from a held Alt.
    if (alt && !ctrl) lp |= LPARAM{1} << 29;
    if (!ev.Down || wasDown) lp |= LPARAM{1} << 30;
    if (!ev.Down) lp |= LPARAM{static_cast<LPARAM>(1) << 31};
    // Sign-extends from 32 bits, so a release gives a negative lParam where LPARAM is wider as
    // well.
    lp = static_cast<LPARAM>(static_cast<int32_t>(static_cast<uint32_t>(lp)));
    // wParam holds the generic key; the scan code and the extended bit, taken from the sided key,
    // still tell left from right.
    out.push_back(MakeMsg(h, msg, generic, lp, ev.Time, s.CursorPos));
}

void CookChar(const TInputEvent& ev, std::vector<MSG>& out) {
    bool noFocus = false;
    HWND h = KeyTarget(&noFocus);
    if (!h) return;
    uint32_t cp = ev.Codepoint;
    // Surrogates on their own and values past the end of Unicode are dropped.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return;
    if (cp >= 0x10000) {
        // Sent as a surrogate pair, high half first. U+1F600 leaves 0xF600, which gives 0xD83D and
        // 0xDE00.
        uint32_t v = cp - 0x10000;
        out.push_back(MakeMsg(h, WM_CHAR, 0xD800 + (v >> 10), 1, ev.Time, S().CursorPos));
        out.push_back(MakeMsg(h, WM_CHAR, 0xDC00 + (v & 0x3FF), 1, ev.Time, S().CursorPos));
    } else {
        out.push_back(MakeMsg(h, WM_CHAR, cp, 1, ev.Time, S().CursorPos));
    }
}

// Already above every window of its band that it does not own.
bool AtTopOfBand(TWnd* w) {
    bool topmost = (w->ExStyle & WS_EX_TOPMOST) != 0;
    for (TWnd* t : S().TopLevels) {
        if (t == w) return true;
        bool owned = false;
        for (TWnd* o = t->Owner; o; o = o->Owner)
            if (o == w) owned = true;
        // Windows of the other band ahead of it do not count: an ordinary window with just topmost
        // ones in front is already at its top.
        if (!owned && ((t->ExStyle & WS_EX_TOPMOST) != 0) == topmost) return false;
    }
    return true;
}

void QueueInput(TInputEvent ev) {
    // Stamped when queued, not when retrieved, so double clicks are judged by when the input came
    // in.
    ev.Time = static_cast<DWORD>(ClockNow());
    S().Input.push_back(ev);
}

} // namespace

DWORD KeyModifiers() { return static_cast<DWORD>(MkFlags(S().Keys)); }

// Offers an event to the modes in turn: window tracking, then an active scroll bar, then an open
// menu, and last the ordinary path that fills out. The key table is updated before a mode takes an
// event; otherwise a button released during a drag would look held afterwards.
void CookInput(const TInputEvent& ev, std::vector<MSG>& out) {
    TState& s = S();
    if (s.Tracking.Active && (ev.Kind == TInputEvent::ieMove || ev.Kind == TInputEvent::ieButton ||
                              ev.Kind == TInputEvent::ieKey)) {
        if (ev.Kind == TInputEvent::ieButton) SetKey(s.Keys, ButtonVk(ev.Button), ev.Down);
        if (ev.Kind == TInputEvent::ieKey) SetKeyPair(s.Keys, ev.Vk, ev.Down);
        if (TrackingInput(ev)) return;
    }
    if (ScrollBarActive() && (ev.Kind == TInputEvent::ieMove || ev.Kind == TInputEvent::ieButton)) {
        if (ev.Kind == TInputEvent::ieButton) SetKey(s.Keys, ButtonVk(ev.Button), ev.Down);
        ScrollBarInput(ev);
        return;
    }
    if (MenuModeActive() && ev.Kind != TInputEvent::ieCooked) {
        // An open menu takes the pointer and the keys, as the system's menu loop does.
        if (ev.Kind == TInputEvent::ieButton) SetKey(s.Keys, ButtonVk(ev.Button), ev.Down);
        if (ev.Kind == TInputEvent::ieKey) SetKeyPair(s.Keys, ev.Vk, ev.Down);
        if (MenuInput(ev)) return;
    }
    switch (ev.Kind) {
        case TInputEvent::ieMove: CookMove(ev, out); break;
        case TInputEvent::ieButton: CookButton(ev, out); break;
        case TInputEvent::ieWheel: {
            bool noFocus = false;
            HWND h = KeyTarget(&noFocus);
            // The wheel goes to the focus window alone; the active window that KeyTarget falls
            // back on is not used.
            if (!h || noFocus) h = W(s.Focus) ? s.Focus : nullptr;
            if (!h) break;
            // The delta goes in the high word and the key flags in the low one. A delta of -120 is
            // stored as 0xFF88, which reads back as -120 from a signed 16-bit value.
            WPARAM wp = MAKEWPARAM(static_cast<WORD>(MkFlags(s.Keys)), static_cast<WORD>(ev.Delta));
            out.push_back(MakeMsg(h, WM_MOUSEWHEEL, wp, PointToLParam(ev.Pt), ev.Time, ev.Pt));
            break;
        }
        case TInputEvent::ieKey: CookKey(ev, out); break;
        case TInputEvent::ieChar: CookChar(ev, out); break;
        case TInputEvent::ieCooked: out.push_back(ev.Cooked); break;
    }
}

// Queues a move at the pointer's present place when the window beneath it has changed without the
// pointer moving. Nothing is queued during capture, window tracking or scroll bar use.
void SyntheticMouseMove() {
    TState& s = S();
    s.MouseRecheck = false;
    if (s.Capture || s.Tracking.Active || ScrollBarActive()) return;
    TWnd* under = HitWindowExcluding(s.CursorPos, {});
    if ((under ? under->Handle : nullptr) == s.LastMouseTop) return;
    TInputEvent ev;
    ev.Kind = TInputEvent::ieMove;
    ev.Pt = s.CursorPos;
    ev.Time = static_cast<DWORD>(ClockNow());
    s.Input.push_back(ev); // cooked at retrieval like any move
}

// Gives the time at which the hover falls due. The out value is set just when the result is true.
bool HoverDue(uint64_t* due) {
    TState& s = S();
    if (!s.TrackWnd || !(s.TrackFlags & TME_HOVER) || !W(s.TrackWnd)) return false;
    *due = s.HoverStart + s.HoverTime;
    return true;
}

// Posts the hover message once its time is reached. The hover request is used up by that, while a
// leave request on the same window stays armed.
void CheckHover() {
    TState& s = S();
    uint64_t due = 0;
    if (!HoverDue(&due) || ClockNow() < due) return;
    TWnd* w = W(s.TrackWnd);
    s.TrackFlags &= ~TME_HOVER;
    if (s.TrackFlags & TME_NONCLIENT) {
        PostMessage(w->Handle, WM_NCMOUSEHOVER, static_cast<WPARAM>(s.LastMouseHit), PointToLParam(s.CursorPos));
    } else {
        TPoint c = s.CursorPos - ClientOrigin(w);
        PostMessage(w->Handle, WM_MOUSEHOVER, MkFlags(s.Keys), PointToLParam(c));
    }
    if (!(s.TrackFlags & TME_LEAVE)) {
        s.TrackWnd = nullptr;
        s.TrackFlags = 0;
    }
}

// Works on the top-level window of whatever it is given; null takes activation away. The raise
// comes before the activation messages, so their handlers already see the new order.
void ActivateWindow(TWnd* w, WORD how, bool raise) {
    if (w) w = w->TopLevel();
    TState& s = S();
    if (w && s.Active == w->Handle) return;
    if (w && raise && !AtTopOfBand(w)) {
        HWND h = w->Handle;
        SetWindowPosImpl(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // The move can run handlers that destroy the window, so the old pointer is not trusted.
        w = W(h);
        if (!w) return;
    }
    SendActivation(w, how);
}

void DeactivateFor(TWnd* dying) {
    TWnd* next = NextToActivate(dying);
    if (next) ActivateWindow(next, WA_ACTIVE);
    else SendActivation(nullptr, WA_INACTIVE);
}

// Takes capture, focus and caret away from a window being destroyed. Capture and focus held by its
// children count too.
void CleanupFocusAndCapture(TWnd* dying) {
    MenuWindowGone(dying);
    TState& s = S();
    HWND h = dying->Handle;
    if (s.Capture == h || IsChild(h, s.Capture)) ReleaseCapture();
    if (s.Focus == h || IsChild(h, s.Focus)) {
        TWnd* d = W(h);
        // Focus passes to the parent, unless the parent is being destroyed as well and would have
        // to give it up again.
        if (d && d->IsChild() && !d->Parent()->Destroying) SetFocus(d->Parent()->Handle);
        else SetFocus(nullptr);
    }
    if (s.CaretWnd == h) DestroyCaret();
}

// Drops the input state without sending messages, so windows that held activation, focus or
// capture are not told.
void ResetInput() {
    TState& s = S();
    std::fill(std::begin(s.Keys), std::end(s.Keys), Byte{0});
    std::fill(std::begin(g_asyncKeys), std::end(g_asyncKeys), Byte{0});
    s.Active = s.Focus = s.Capture = nullptr;
    s.CursorPos = {0, 0};
    s.LastMouseWnd = nullptr;
    s.LastMouseTop = nullptr;
    s.MouseRecheck = false;
    s.LastMouseHit = HTNOWHERE;
    s.LastClickWnd = nullptr;
    s.LastClickMsg = 0;
    s.LastClickTime = 0;
    s.LastWasDouble = false;
    s.TrackWnd = nullptr;
    s.TrackFlags = 0;
    s.Tracking = TTracking{};
    s.AltAlone = false;
    s.Cursor = nullptr;
    s.CursorCount = 0;
    s.DoubleClickTime = 500;
}

} // namespace kx::win

namespace kx {

using namespace kx::win;

// ---------------------------------------------------------------------------
// Raw input

void Desktop::InputMouseMove(Integer x, Integer y) {
    TState& s = S();
    // The position changes at once while the event waits in the queue, so CursorPos can be ahead
    // of the moves windows have received.
    s.CursorPos = {x, y};
    TInputEvent ev;
    ev.Kind = TInputEvent::ieMove;
    ev.Pt = {x, y};
    QueueInput(ev);
}

void Desktop::InputMouseButton(TInputButton button, bool down) {
    SetKey(g_asyncKeys, ButtonVk(button), down);
    TInputEvent ev;
    ev.Kind = TInputEvent::ieButton;
    ev.Button = button;
    ev.Down = down;
    // A button event takes the position as of queueing; later moves do not shift the click.
    ev.Pt = S().CursorPos;
    QueueInput(ev);
}

void Desktop::InputMouseWheel(Integer delta) {
    TInputEvent ev;
    ev.Kind = TInputEvent::ieWheel;
    ev.Delta = delta;
    ev.Pt = S().CursorPos;
    QueueInput(ev);
}

void Desktop::InputKey(UINT vk, bool down) {
    // Keeps the code within the 256-entry key tables.
    if (vk == 0 || vk > 0xFE) return;
    SetKeyPair(g_asyncKeys, vk, down);
    TInputEvent ev;
    ev.Kind = TInputEvent::ieKey;
    ev.Vk = vk;
    ev.Down = down;
    QueueInput(ev);
}

void Desktop::InputChar(uint32_t codepoint) {
    TInputEvent ev;
    ev.Kind = TInputEvent::ieChar;
    ev.Codepoint = codepoint;
    QueueInput(ev);
}

TPoint Desktop::CursorPos() { return S().CursorPos; }

// Records the position without queueing a move, so no window hears of it.
void Desktop::InputPointerElsewhere(Integer x, Integer y) { S().CursorPos = {x, y}; }

// ---------------------------------------------------------------------------
// Activation, focus, capture

HWND SetActiveWindow(HWND hwnd) {
    TState& s = S();
    HWND old = s.Active;
    if (!hwnd) {
        SendActivation(nullptr, WA_INACTIVE);
        return old;
    }
    TWnd* w = W(hwnd);
    if (!w) return nullptr;
    w = w->TopLevel();
    // A disabled window is refused and activation stays where it was.
    if (w->Style() & WS_DISABLED) return nullptr;
    ActivateWindow(w, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow() { return W(S().Active) ? S().Active : nullptr; }

BOOL SetForegroundWindow(HWND hwnd) {
    TWnd* w = W(hwnd);
    if (!w) return FALSE;
    ActivateWindow(w->TopLevel(), WA_ACTIVE);
    return TRUE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

// Checks the window and its ancestors, activates its top-level window if needed, then swaps the
// focus and sends the two messages. Returns the window that had the focus on entry, or null on
// refusal.
HWND SetFocus(HWND hwnd) {
    TState& s = S();
    HWND old = W(s.Focus) ? s.Focus : nullptr;
    if (!hwnd) {
        if (!old) return nullptr;
        s.Focus = nullptr;
        CaretFocusMoved();
        SendMessage(old, WM_KILLFOCUS, 0, 0);
        return old;
    }
    TWnd* w = W(hwnd);
    if (!w) return nullptr;
    // A disabled or minimized window anywhere up to the top-level one refuses the focus.
    for (TWnd* a = w;; a = a->Parent()) {
        if (a->Style() & (WS_MINIMIZE | WS_DISABLED)) return nullptr;
        if (!a->IsChild()) break;
    }
    if (hwnd == old) return old;
    HWND before = old;
    TWnd* top = w->TopLevel();
    if (s.Active != top->Handle) {
        ActivateWindow(top, WA_ACTIVE);
        // Activation handlers may destroy the window or activate another; the focus is then not
        // forced.
        if (!W(hwnd) || s.Active != top->Handle) return nullptr;
        // Activation may have moved the focus itself, as SendActivation does, so the window to be
        // told of the loss is read again. The caller still gets the one from before.
        old = W(s.Focus) ? s.Focus : nullptr;
        if (old == hwnd) return before;
    }
    // Changed before WM_KILLFOCUS goes out, so a handler calling GetFocus sees the new window.
    s.Focus = hwnd;
    CaretFocusMoved();
    if (old) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // A WM_KILLFOCUS handler may have moved the focus on; WM_SETFOCUS would then be untrue.
    if (s.Focus != hwnd || !W(hwnd)) return before;
    SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return before;
}

HWND GetFocus() { return W(S().Focus) ? S().Focus : nullptr; }

HWND SetCapture(HWND hwnd) {
    TState& s = S();
    HWND old = W(s.Capture) ? s.Capture : nullptr;
    // An invalid handle leaves the capture as it is; ReleaseCapture is the way to give it up.
    if (!W(hwnd)) return old;
    if (old == hwnd) return old;
    s.Capture = hwnd;
    if (s.Tracking.Active && old == s.Tracking.Hwnd && !g_inCaptureChange) EndTracking(true);
    if (old) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture() {
    TState& s = S();
    HWND old = W(s.Capture) ? s.Capture : nullptr;
    // Cleared before EndTracking and the message, so a nested ReleaseCapture finds nothing to
    // release and returns at once.
    s.Capture = nullptr;
    if (!old) return TRUE;
    s.MouseRecheck = true;
    if (s.Tracking.Active && old == s.Tracking.Hwnd && !g_inCaptureChange) {
        g_inCaptureChange = true;
        EndTracking(true);
        g_inCaptureChange = false;
    }
    SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() { return W(S().Capture) ? S().Capture : nullptr; }

// Answers a query, cancels, or arms leave and hover tracking for one window at a time. Arming
// works just when the pointer is already over the asked part of the window.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme) {
    if (!tme || tme->cbSize != sizeof(TRACKMOUSEEVENT)) return FALSE;
    TState& s = S();
    if (tme->dwFlags & TME_QUERY) {
        tme->dwFlags = s.TrackWnd ? s.TrackFlags : 0;
        tme->hwndTrack = s.TrackWnd;
        tme->dwHoverTime = s.HoverTime;
        return TRUE;
    }
    if (!W(tme->hwndTrack)) return FALSE;
    DWORD kinds = tme->dwFlags & (TME_HOVER | TME_LEAVE | TME_NONCLIENT);
    if (tme->dwFlags & TME_CANCEL) {
        if (s.TrackWnd == tme->hwndTrack) {
            s.TrackFlags &= ~(kinds & (TME_HOVER | TME_LEAVE));
            // TME_NONCLIENT alone asks for no message, so it does not keep the tracking alive.
            if (!(s.TrackFlags & (TME_HOVER | TME_LEAVE))) {
                s.TrackWnd = nullptr;
                s.TrackFlags = 0;
            }
        }
        return TRUE;
    }
    bool nonclient = (kinds & TME_NONCLIENT) != 0;
    bool over = s.LastMouseWnd == tme->hwndTrack && !s.Capture
                    ? (nonclient ? s.LastMouseHit != HTCLIENT : s.LastMouseHit == HTCLIENT)
                    : false;
    // For the capturing window the last hit says nothing about the place, since MouseTarget
    // reports HTCLIENT throughout; the window's rectangle decides instead.
    if (W(s.Capture) == W(tme->hwndTrack)) {
        TRect r = ScreenRect(W(tme->hwndTrack));
        over = r.Contains(s.CursorPos);
    }
    if (!over) {
        // The pointer is already outside, so the leave is posted at once and nothing is armed.
        if (kinds & TME_LEAVE) PostMessage(tme->hwndTrack, nonclient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
        return TRUE;
    }
    // Another window replaces the earlier request, while further requests for the same window add
    // up.
    if (s.TrackWnd != tme->hwndTrack) s.TrackFlags = 0;
    s.TrackWnd = tme->hwndTrack;
    s.TrackFlags |= kinds;
    if (kinds & TME_HOVER) {
        s.HoverTime = (tme->dwHoverTime == HOVER_DEFAULT) ? 400 : tme->dwHoverTime;
        s.HoverStart = ClockNow();
        s.HoverPt = s.CursorPos;
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Keyboard state

SHORT GetKeyState(int vk) {
    if (vk < 0 || vk > 255) return 0;
    Byte k = S().Keys[vk];
    // A key that is down gives a negative value, so both a sign test and a test of bit 0x80 work.
    // Caps Lock held and switched on gives 0xFF81.
    return static_cast<SHORT>(((k & 0x80) ? 0xFF80 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int vk) {
    if (vk < 0 || vk > 255) return 0;
    // Just the down bit is reported; the low bit stays 0.
    return static_cast<SHORT>((g_asyncKeys[vk] & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* keys256) {
    if (!keys256) return FALSE;
    std::copy(std::begin(S().Keys), std::end(S().Keys), keys256);
    return TRUE;
}

BOOL SetKeyboardState(const BYTE* keys256) {
    if (!keys256) return FALSE;
    std::copy(keys256, keys256 + 256, S().Keys);
    return TRUE;
}

UINT MapVirtualKey(UINT code, UINT mapType) {
    if (mapType == 0) return ScanCode(code); // MAPVK_VK_TO_VSC
    if (mapType == 2) {                      // MAPVK_VK_TO_CHAR
        if (code >= 'A' && code <= 'Z') return code;
        if (code >= '0' && code <= '9') return code;
        if (code == VK_SPACE) return ' ';
        return 0;
    }
    if (mapType == 1) { // MAPVK_VSC_TO_VK
        // The sided keys are skipped, so a code shared by several keys gives the generic one: 0x1D
        // gives VK_CONTROL.
        for (UINT vk = 1; vk < 0xFF; ++vk)
            if (ScanCode(vk) == code && GenericVk(vk) == vk) return vk;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Cursor

BOOL GetCursorPos(POINT* pt) {
    if (!pt) return FALSE;
    *pt = S().CursorPos;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    // Takes the same path as a real move, so the window at the new place gets its cursor and move
    // messages.
    Desktop::InputMouseMove(x, y);
    return TRUE;
}

HCURSOR LoadCursor(HINSTANCE, const char* name) {
    // Names given as strings are not looked up; an integer identifier is needed.
    if (!IS_INTRESOURCE(name)) return nullptr;
    auto id = static_cast<UINT>(reinterpret_cast<uintptr_t>(name));
    for (UINT c : kStandardCursors)
        if (c == id) return StockCursor(id);
    return nullptr;
}

HICON LoadIcon(HINSTANCE, const char* name) {
    if (!IS_INTRESOURCE(name)) return nullptr;
    return StockIcon(static_cast<UINT>(reinterpret_cast<uintptr_t>(name)));
}

UINT CursorResourceId(HCURSOR cursor) { return StockCursorId(cursor); }

HCURSOR SetCursor(HCURSOR cursor) {
    TState& s = S();
    HCURSOR old = s.Cursor;
    s.Cursor = cursor;
    return old;
}

HCURSOR GetCursor() { return S().Cursor; }

int ShowCursor(BOOL show) {
    TState& s = S();
    s.CursorCount += show ? 1 : -1;
    return s.CursorCount;
}

BOOL ClipCursor(const RECT*) { return TRUE; }

} // namespace kx
