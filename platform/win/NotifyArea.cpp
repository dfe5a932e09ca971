// The notification area: the icons the desktop keeps, the strip that shows
// them and the info balloon. Both are windows of the shell, not of the
// application: topmost, never activated, and what they uncover is told to
// the application's windows with WM_SYNCPAINT, as a window of another
// thread would.
#include <algorithm>
#include <cstring>

#include "platform/graphics/Icons.h"
#include "platform/win/ShellApi.h"
#include "platform/win/WindowClass.h"
#include "platform/win/WindowSystem.h"

namespace kx::win {

namespace {

// These are the class names of the system's own taskbar and tooltip windows, so code that looks
// windows up by class meets the names it expects.
constexpr const char* kStripClass = "Shell_TrayWnd";
constexpr const char* kBalloonClass = "tooltips_class32";
constexpr Integer kSlot = 24;        // width of an icon's place
constexpr Integer kStripHeight = 28;
constexpr Integer kPad = 4;          // before the first and after the last icon
constexpr Integer kSmall = 16;       // the icons' size
constexpr Integer kBalloonWidth = 260;
constexpr UINT_PTR kBalloonTimer = 1;
// Milliseconds, used when the caller gives a timeout of 0.
constexpr UINT kDefaultTimeout = 10000;

// The entry owns two icon handles, Icon.Icon and Small. Nothing frees them on destruction, so
// DropEntry must run once before an entry is erased.
struct TEntry {
    TNotifyIcon Icon;
    HICON Small = nullptr; // the desktop's 16-pixel copy, drawn in the strip
    TRect HostRect;        // where a hosting notification area shows it
};

// All the state of the notification area. Shell_NotifyIcon changes Icons, Layout turns them into
// screen rectangles, and the window procedures draw and hit-test from those. The vector may move
// its entries when it grows or shrinks, so a TEntry pointer must be found again after such a
// change.
struct TArea {
    std::vector<TEntry> Icons;
    HWND Strip = nullptr;
    HWND Balloon = nullptr;
    // The balloon's icon is kept as window and id, not as a pointer, so it survives changes to
    // Icons. HideBalloon clears the owner.
    HWND BalloonOwner = nullptr;
    UINT BalloonId = 0;
    String BalloonTitle, BalloonText;
    DWORD BalloonFlags = 0;
    HICON BalloonIcon = nullptr; // the desktop's copy for NIIF_USER
    HWND Pressed = nullptr;      // the icon a press began on (window, id)
    UINT PressedId = 0;
    bool Hosted = false;         // the desktop's own area shows the icons
    // The last press a host handed on, to make the second a double click.
    UINT LastDown = 0;
    DWORD LastDownTime = 0;
    TPoint LastDownAt;
    HWND LastDownWindow = nullptr;
    UINT LastDownId = 0;
};

TArea& A() {
    static TArea a;
    return a;
}

// A text field of the record: up to its NUL, and never past its end or
// through a cut character.
String FieldText(const char* field, size_t size) {
    size_t n = 0;
    while (n < size && field[n]) ++n;
    // No NUL was found, so the text fills the field and its last UTF-8 character may be cut. The
    // loop steps back over continuation bytes to the lead byte, which tells the length wanted. In
    // a field of 8 bytes ending in E2 82, the lead is at 6 and wants 3 bytes but has 2, so n
    // becomes 6.
    if (n == size) {
        size_t start = n;
        while (start > 0 && (static_cast<unsigned char>(field[start - 1]) & 0xC0) == 0x80) --start;
        if (start > 0) {
            unsigned char lead = static_cast<unsigned char>(field[start - 1]);
            size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (n - (start - 1) < want) n = start - 1;
        }
    }
    return String(field, n);
}

// Nulls the caller's handle as well, so a second call does nothing.
void FreeIcon(HICON& icon) {
    if (icon) DestroyIcon(icon);
    icon = nullptr;
}

void DropEntry(TEntry& e) {
    FreeIcon(e.Icon.Icon);
    FreeIcon(e.Small);
}

TEntry* Find(HWND hwnd, UINT id) {
    for (TEntry& e : A().Icons)
        if (e.Icon.Window == hwnd && e.Icon.Id == id) return &e;
    return nullptr;
}

bool IsShellWindow(TWnd* w) {
    return w && (w->Handle == A().Strip || w->Handle == A().Balloon);
}

// The application's top-level windows under a rectangle the shell changed.
void SyncPaintUnder(const TRect& r) {
    if (r.IsEmpty()) return;
    // The handles are gathered before any message is sent, since a handler may create or destroy
    // windows and change the list being walked. Each one is checked again just before its turn.
    std::vector<HWND> under;
    for (TWnd* t : S().TopLevels)
        if (t->Visible() && !IsShellWindow(t) && !ScreenRect(t).Intersected(r).IsEmpty()) under.push_back(t->Handle);
    for (HWND h : under)
        if (W(h)) SendMessage(h, WM_SYNCPAINT, 0, 0);
}

// Shows, moves or hides a shell window, telling the windows beneath.
void PlaceShellWindow(HWND h, const TRect& r, bool show) {
    TWnd* w = W(h);
    if (!w) return;
    // The old place must be read before SetWindowPos; a window that was not visible counts as an
    // empty rectangle.
    TRect before = w->Visible() ? ScreenRect(w) : TRect{};
    if (show)
        SetWindowPos(h, HWND_TOPMOST, r.Left, r.Top, r.Width(), r.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
    else if (w->Visible())
        SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
    else
        return;
    // SetWindowPos sends messages, and a handler may have destroyed the window, so it is looked up
    // afresh.
    if (!(w = W(h))) return;
    TRect after = w->Visible() ? ScreenRect(w) : TRect{};
    if (before == after) return;
    TRect all = before;
    // The union covers what was uncovered as well as what is newly covered. When the window was
    // hidden, after is empty and the union is just the old place.
    UnionRect(all, all, after);
    SyncPaintUnder(all);
}

// The icons of windows that are gone; true when there were any.
bool DropDeadIcons() {
    auto& icons = A().Icons;
    // The handles are freed in a pass of their own, with the same test as the erase, because
    // erasing an entry does not free its icons.
    for (TEntry& e : icons)
        if (!W(e.Icon.Window)) DropEntry(e);
    return std::erase_if(icons, [](const TEntry& e) { return !W(e.Icon.Window); }) > 0;
}

TMonitorConfig Primary() { return Desktop::Monitors().front(); }

// Lays the visible icons out from the left of the strip, in the order they came.
TRect Layout() {
    if (A().Hosted) {
        // With a host the icons take the rectangles it reported. The empty result makes
        // UpdateStrip remove the strip.
        for (TEntry& e : A().Icons) e.Icon.Rect = e.Icon.Hidden ? TRect{} : e.HostRect;
        return {};
    }
    Integer shown = 0;
    for (const TEntry& e : A().Icons)
        if (!e.Icon.Hidden) ++shown;
    if (shown == 0) {
        for (TEntry& e : A().Icons) e.Icon.Rect = {};
        return {};
    }
    const TRect m = Primary().Monitor;
    // On a 1920 by 1080 monitor two icons need 2 * 24 + 2 * 4 = 56 pixels. The strip then runs
    // from 1864 to 1920 and starts at 1052, with the icons at 1868 and 1892.
    const Integer width = shown * kSlot + 2 * kPad;
    const TRect strip{std::max(m.Left, m.Right - width), m.Bottom - kStripHeight, m.Right, m.Bottom};
    Integer slot = 0;
    for (TEntry& e : A().Icons) {
        // A hidden icon gets an empty rectangle and uses up no slot, so the icons after it close
        // the gap.
        if (e.Icon.Hidden) {
            e.Icon.Rect = {};
            continue;
        }
        e.Icon.Rect = Bounds(strip.Left + kPad + slot * kSlot, strip.Top, kSlot, kStripHeight);
        ++slot;
    }
    return strip;
}

LRESULT StripProc(HWND, UINT, WPARAM, LPARAM);
LRESULT BalloonProc(HWND, UINT, WPARAM, LPARAM);

// Makes the window on first need and writes its handle through slot into the shared state; later
// calls return it while it exists. It starts without a size and not visible, and PlaceShellWindow
// does the rest.
HWND ShellWindow(HWND& slot, const char* cls, WNDPROC proc, UINT style, int background) {
    if (W(slot)) return slot;
    WNDCLASS wc;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // Windows takes a system colour as a class brush when given its index plus one, so that index
    // 0 is not mistaken for no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(background + 1));
    wc.lpszClassName = cls;
    if (!EnsureWindowClass(wc)) return nullptr;
    slot = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, cls, "", WS_POPUP, 0, 0, 0, 0, nullptr,
                          nullptr, GetModuleHandle(nullptr), nullptr);
    return slot;
}

// Must run after any change to the icons, their hidden state or Hosted. It brings the strip window
// in line with Layout, creating, moving or destroying it.
void UpdateStrip() {
    const TRect strip = Layout();
    if (strip.IsEmpty()) {
        // The last icon went: the strip goes too, so that no window of the
        // shell outlives the application's icons.
        PlaceShellWindow(A().Strip, {}, false);
        if (W(A().Strip)) DestroyWindow(A().Strip);
        A().Strip = nullptr;
        return;
    }
    // CS_DBLCLKS is needed for the strip to receive the double click messages that StripProc
    // passes on.
    HWND h = ShellWindow(A().Strip, kStripClass, StripProc, CS_DBLCLKS, COLOR_BTNFACE);
    if (!h) return;
    PlaceShellWindow(h, strip, true);
    InvalidateRect(h, nullptr, TRUE);
}

// The shell notices a window that went without taking its icon away.
void Purge() {
    // This may erase entries and even destroy the strip, so callers look icons up after it, not
    // before.
    if (DropDeadIcons()) UpdateStrip();
}

// The callback message of an icon, in the form its version asks for.
void Notify(const TNotifyIcon& icon, UINT what, TPoint at) {
    if (!icon.CallbackMessage || !W(icon.Window)) return;
    // Version 4 puts the point in wParam and both event and id in lParam: WM_LBUTTONUP, 0x0202, on
    // icon 7 gives 0x00070202. Only the low 16 bits of the id fit. Older versions get the whole id
    // in wParam and the bare event in lParam. Either way the message is posted, so the
    // application's handler does not run inside this call.
    if (icon.Version >= NOTIFYICON_VERSION_4)
        PostMessage(icon.Window, icon.CallbackMessage, MAKEWPARAM(static_cast<WORD>(at.X), static_cast<WORD>(at.Y)),
                    MAKELPARAM(static_cast<WORD>(what), static_cast<WORD>(icon.Id)));
    else
        PostMessage(icon.Window, icon.CallbackMessage, icon.Id, static_cast<LPARAM>(what));
}

// A notice of 0 hides the balloon without telling its owner. When no balloon is showing the call
// does nothing, so a notice is not sent twice.
void HideBalloon(UINT notice) {
    TArea& a = A();
    if (!W(a.Balloon) || !W(a.Balloon)->Visible()) return;
    KillTimer(a.Balloon, kBalloonTimer);
    PlaceShellWindow(a.Balloon, {}, false);
    // Owner and id are kept aside because the shared owner is cleared before the notice goes out.
    // The entry is then searched for, as the icon may have gone meanwhile.
    HWND owner = a.BalloonOwner;
    UINT id = a.BalloonId;
    a.BalloonOwner = nullptr;
    FreeIcon(a.BalloonIcon);
    if (!notice) return;
    if (TEntry* e = Find(owner, id)) Notify(e->Icon, notice, {e->Icon.Rect.Left + kSlot / 2, e->Icon.Rect.Top + kSlot / 2});
}

// Each call makes a new font, which the caller selects out of its DC and deletes.
HFONT BalloonFont(bool bold) { return CreateFont(-11, 0, 0, 0, bold ? 700 : 400, 0, 0, 0, 1, 0, 0, 0, 0, "Tahoma"); }

// The text area of the balloon for its width, and the whole height.
Integer BalloonHeight(const String& title, const String& text) {
    HDC dc = GetDC(nullptr);
    // Room for the icon is always taken off: 260 - 16 - 16 - 6 = 222. A balloon drawn without an
    // icon has more width than was measured. The margins and gaps here must match those in
    // BalloonProc, or text is cut off.
    const Integer width = kBalloonWidth - 2 * 8 - kSmall - 6;
    Integer h = 8;
    for (int part = 0; part < 2; ++part) {
        const String& s = part == 0 ? title : text;
        if (s.empty()) continue;
        HFONT f = BalloonFont(part == 0);
        HGDIOBJ old = SelectObject(dc, f);
        RECT r{0, 0, width, 0};
        DrawText(dc, s, -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, old);
        DeleteObject(f);
        h += r.Bottom + 4;
    }
    ReleaseDC(nullptr, dc);
    // A title 13 pixels high and a text of 26 give 8 + 17 + 30 + 4 = 59. The lower limit of 32
    // leaves room for the icon and its margins.
    return std::max<Integer>(h + 4, 8 + kSmall + 8);
}

void ShowBalloon(TEntry& e, UINT timeout, HICON userIcon) {
    TArea& a = A();
    // Over the strip, or by the icon where a host shows it.
    const TRect anchor = a.Hosted ? (Layout(), e.Icon.Rect) : Layout();
    // A hidden icon, or one whose host has not reported a place, has an empty rectangle and gets
    // no balloon.
    if (e.Icon.Rect.IsEmpty() || anchor.IsEmpty()) return;
    // The balloon being replaced goes silently: its owner gets no notice.
    if (W(a.Balloon) && W(a.Balloon)->Visible()) HideBalloon(0);
    HWND h = ShellWindow(a.Balloon, kBalloonClass, BalloonProc, 0, COLOR_INFOBK);
    if (!h) return;
    a.BalloonOwner = e.Icon.Window;
    a.BalloonId = e.Icon.Id;
    a.BalloonTitle = e.Icon.InfoTitle;
    a.BalloonText = e.Icon.Info;
    a.BalloonFlags = e.Icon.InfoFlags;
    FreeIcon(a.BalloonIcon);
    if ((e.Icon.InfoFlags & NIIF_ICON_MASK) == NIIF_USER) {
        // Without an icon of its own for the balloon, the notification icon is used. The copy is
        // owned by the area and freed with the balloon.
        HICON from = userIcon ? userIcon : e.Icon.Icon;
        if (from) a.BalloonIcon = static_cast<HICON>(CopyImage(from, IMAGE_ICON, kSmall, kSmall, LR_COPYFROMRESOURCE));
    }
    TRect m = Primary().Monitor;
    RECT iconRect = e.Icon.Rect;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // A host may show its icons on another monitor, so the balloon is kept inside the monitor the
    // icon is on.
    if (a.Hosted && GetMonitorInfo(MonitorFromRect(&iconRect, MONITOR_DEFAULTTOPRIMARY), &info)) m = info.rcMonitor;
    const Integer height = BalloonHeight(a.BalloonTitle, a.BalloonText);
    // The balloon reaches up to 65 pixels past the icon's right edge but stays 2 short of the
    // monitor's. With one icon ending at 1916 on a 1920 wide monitor, right is 1918 and left 1658.
    const Integer right = std::min(m.Right - 2, e.Icon.Rect.Right + kBalloonWidth / 4);
    const Integer left = std::max(m.Left, right - kBalloonWidth);
    // A tray at the top of its monitor has the balloon below it.
    const bool below = a.Hosted && anchor.Top - m.Top < m.Bottom - anchor.Bottom;
    const Integer top = below ? std::min(anchor.Bottom + 2, m.Bottom - height) : std::max(m.Top, anchor.Top - 2 - height);
    const TRect r{left, top, left + kBalloonWidth, top + height};
    PlaceShellWindow(h, r, true);
    InvalidateRect(h, nullptr, TRUE);
    // The time is held between 10 and 30 seconds: 0 and 5000 both become 10000, and 60000 becomes
    // 30000.
    SetTimer(h, kBalloonTimer, std::clamp<UINT>(timeout ? timeout : kDefaultTimeout, 10000, 30000), nullptr);
    Notify(e.Icon, NIN_BALLOONSHOW, {e.Icon.Rect.Left + kSlot / 2, e.Icon.Rect.Top + kSlot / 2});
}

// The pointer's input on an icon, wherever it shows.
void IconMouse(const TNotifyIcon& icon, UINT msg, TPoint p) {
    const bool down = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN ||
                      msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK;
    if (down) {
        A().Pressed = icon.Window;
        A().PressedId = icon.Id;
    }
    Notify(icon, msg, p);
    // From version 3 a click is also a selection, a right click a request for the menu.
    const bool clicked = !down && msg != WM_MOUSEMOVE && A().Pressed == icon.Window && A().PressedId == icon.Id;
    if (clicked && icon.Version >= NOTIFYICON_VERSION) {
        if (msg == WM_LBUTTONUP) Notify(icon, NIN_SELECT, p);
        if (msg == WM_RBUTTONUP) Notify(icon, WM_CONTEXTMENU, p);
    }
    // Cleared after the test above, which still needs it.
    if (!down && msg != WM_MOUSEMOVE) A().Pressed = nullptr;
}

TEntry* IconAt(TPoint screen) {
    // The rectangles are brought up to date first, so the test matches the present icons and
    // monitor.
    Layout();
    for (TEntry& e : A().Icons)
        if (!e.Icon.Hidden && e.Icon.Rect.Contains(screen)) return &e;
    return nullptr;
}

// A WM_PAINT of a shell window: the paint DC and the client rectangle.
template <typename F>
void Paint(HWND h, F paint) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    paint(dc, r);
    EndPaint(h, &ps);
}

LRESULT StripProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        // Only the icons take the pointer: the strip's margins stand over
        // the corner of a window that fills the screen, which stays usable.
        case WM_NCHITTEST:
            // WM_NCHITTEST carries screen coordinates, which is what IconAt wants, so no
            // conversion is made here.
            return IconAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) ? HTCLIENT : HTTRANSPARENT;
        case WM_PAINT: Paint(h, [h](HDC dc, RECT r) {
            DrawEdge(dc, &r, BDR_RAISEDOUTER, BF_TOP);
            // Icon rectangles are in screen coordinates and the DC draws in client ones, so the
            // window's origin is subtracted.
            POINT origin{0, 0};
            ClientToScreen(h, &origin);
            Layout();
            for (const TEntry& e : A().Icons) {
                if (e.Icon.Hidden || !e.Small) continue;
                const TRect at = e.Icon.Rect.Offset(-origin.X, -origin.Y);
                // The image is centred in its slot, 4 pixels from the left and 6 from the top.
                DrawIconEx(dc, at.Left + (kSlot - kSmall) / 2, at.Top + (kStripHeight - kSmall) / 2, e.Small, kSmall,
                           kSmall, 0, nullptr, DI_NORMAL);
            }
        });
            return 0;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK: {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // These messages carry client coordinates. The conversion comes before Purge, which
            // may destroy this very window when the last icon goes.
            ClientToScreen(h, &p);
            Purge();
            if (TEntry* e = IconAt(p)) IconMouse(e->Icon, msg, p);
            return 0;
        }
        case WM_DISPLAYCHANGE:
            UpdateStrip();
            return 0;
        default: return DefWindowProc(h, msg, wParam, lParam);
    }
}

LRESULT BalloonProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    TArea& a = A();
    switch (msg) {
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case WM_PAINT: Paint(h, [&a](HDC dc, RECT r) {
            FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
            // Indexed by the kind in the balloon's flags: 0 none, 1 information, 2 warning, 3
            // error. NIIF_USER takes the stored copy instead.
            static const char* const kIcons[] = {nullptr, IDI_INFORMATION, IDI_WARNING, IDI_ERROR};
            const DWORD kind = a.BalloonFlags & NIIF_ICON_MASK;
            HICON icon = kind == NIIF_USER ? a.BalloonIcon : kind < 4 && kIcons[kind] ? LoadIcon(nullptr, kIcons[kind]) : nullptr;
            Integer textLeft = 8;
            if (icon) {
                DrawIconEx(dc, 8, 8, icon, kSmall, kSmall, 0, nullptr, DI_NORMAL);
                textLeft = 8 + kSmall + 6;
            }
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
            Integer y = 8;
            for (int part = 0; part < 2; ++part) {
                const String& s = part == 0 ? a.BalloonTitle : a.BalloonText;
                if (s.empty()) continue;
                HFONT f = BalloonFont(part == 0);
                HGDIOBJ old = SelectObject(dc, f);
                RECT t{textLeft, y, r.Right - 8, r.Bottom - 4};
                // DT_CALCRECT measures without drawing and changes the rectangle, so it works on a
                // copy. Its bottom edge then places the next part 4 pixels lower.
                RECT calc = t;
                DrawText(dc, s, -1, &calc, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
                DrawText(dc, s, -1, &t, DT_WORDBREAK | DT_NOPREFIX);
                SelectObject(dc, old);
                DeleteObject(f);
                y = calc.Bottom + 4;
            }
        });
            return 0;
        case WM_LBUTTONUP: HideBalloon(NIN_BALLOONUSERCLICK); return 0;
        // Dismissing with the right button is reported like running out of time, while a left
        // click is reported as a click on the balloon.
        case WM_RBUTTONUP: HideBalloon(NIN_BALLOONTIMEOUT); return 0;
        case WM_TIMER:
            if (wParam == kBalloonTimer) {
                HideBalloon(NIN_BALLOONTIMEOUT);
                return 0;
            }
            return DefWindowProc(h, msg, wParam, lParam);
        default: return DefWindowProc(h, msg, wParam, lParam);
    }
}

// Only the fields named in uFlags are taken over; the rest keep their values. The caller runs
// UpdateStrip afterwards to show the result.
void Apply(TEntry& e, const NOTIFYICONDATA& d, bool adding) {
    TNotifyIcon& icon = e.Icon;
    if (d.uFlags & NIF_MESSAGE) icon.CallbackMessage = d.uCallbackMessage;
    // A null icon on a modify removes the one held. When none is held there is nothing to do.
    if ((d.uFlags & NIF_ICON) && (adding || d.hIcon != nullptr || icon.Icon)) {
        FreeIcon(icon.Icon);
        FreeIcon(e.Small);
        if (IsIcon(d.hIcon)) {
            // Copies are kept, so the application may destroy its icon as soon as the call
            // returns. A size of 0 keeps the source's size for the first one, and the second is
            // scaled for the strip.
            icon.Icon = static_cast<HICON>(CopyImage(d.hIcon, IMAGE_ICON, 0, 0, 0));
            e.Small = static_cast<HICON>(CopyImage(d.hIcon, IMAGE_ICON, kSmall, kSmall, LR_COPYFROMRESOURCE));
        }
    }
    if (d.uFlags & NIF_TIP) icon.Tip = FieldText(d.szTip, sizeof d.szTip);
    if (d.uFlags & NIF_STATE) {
        // The hidden state changes only when the mask names it; dwState alone has no effect.
        if (d.dwStateMask & NIS_HIDDEN) icon.Hidden = (d.dwState & NIS_HIDDEN) != 0;
    }
}

} // namespace

// Frees the icons and sets every field back, Hosted included. The strip and balloon windows are
// not destroyed, only their handles forgotten, so a caller that wants them gone must save the
// handles first.
void ResetNotifyArea() {
    TArea& a = A();
    for (TEntry& e : a.Icons) DropEntry(e);
    FreeIcon(a.BalloonIcon);
    a = TArea{};
}

} // namespace kx::win

namespace kx {

using namespace kx::win;

BOOL Shell_NotifyIcon(DWORD message, const NOTIFYICONDATA* d) {
    if (!d || d->cbSize != sizeof(NOTIFYICONDATA)) return FALSE;
    if (message == NIM_SETFOCUS) return Find(d->hWnd, d->uID) ? TRUE : FALSE;
    if (!W(d->hWnd)) return FALSE;
    TArea& a = A();
    // Comes before Find, because dropping dead icons moves the entries and would leave e pointing
    // at the wrong place.
    Purge();
    TEntry* e = Find(d->hWnd, d->uID);
    switch (message) {
        case NIM_ADD: {
            // Window and id together name an icon, and adding the same pair twice fails.
            if (e) return FALSE;
            a.Icons.push_back(TEntry{});
            e = &a.Icons.back();
            e->Icon.Window = d->hWnd;
            e->Icon.Id = d->uID;
            Apply(*e, *d, true);
            break;
        }
        case NIM_MODIFY:
            if (!e) return FALSE;
            Apply(*e, *d, false);
            break;
        case NIM_DELETE: {
            if (!e) return FALSE;
            // The balloon goes while the entry still exists, since HideBalloon needs it to post
            // the notice.
            if (a.BalloonOwner == d->hWnd && a.BalloonId == d->uID) HideBalloon(NIN_BALLOONHIDE);
            // Hiding sends messages to the application's windows, whose handlers may change the
            // icons, so the entry is found again.
            e = Find(d->hWnd, d->uID);
            if (e) {
                DropEntry(*e);
                std::erase_if(a.Icons, [&](const TEntry& x) { return x.Icon.Window == d->hWnd && x.Icon.Id == d->uID; });
            }
            UpdateStrip();
            return TRUE;
        }
        case NIM_SETVERSION:
            // Accepted are 0, NOTIFYICON_VERSION and NOTIFYICON_VERSION_4. The value decides the
            // message form in Notify and the extra click messages in IconMouse.
            if (!e || (d->uVersion != 0 && d->uVersion != NOTIFYICON_VERSION && d->uVersion != NOTIFYICON_VERSION_4))
                return FALSE;
            e->Icon.Version = d->uVersion;
            return TRUE;
        default: return FALSE;
    }
    // The icon must have its place before a balloon can be anchored to it, so the strip is laid
    // out first.
    UpdateStrip();
    // A balloon asked for: shown with a text, taken away with an empty one.
    if ((d->uFlags & NIF_INFO) && (e = Find(d->hWnd, d->uID))) {
        e->Icon.InfoTitle = FieldText(d->szInfoTitle, sizeof d->szInfoTitle);
        e->Icon.Info = FieldText(d->szInfo, sizeof d->szInfo);
        e->Icon.InfoFlags = d->dwInfoFlags;
        if (!e->Icon.Info.empty()) {
            ShowBalloon(*e, d->uTimeout, d->hBalloonIcon);
        } else if (a.BalloonOwner == d->hWnd && a.BalloonId == d->uID) {
            HideBalloon(NIN_BALLOONHIDE);
        }
    }
    // A hidden icon takes its balloon with it.
    if ((e = Find(d->hWnd, d->uID)) && e->Icon.Hidden && a.BalloonOwner == d->hWnd && a.BalloonId == d->uID)
        HideBalloon(NIN_BALLOONHIDE);
    return TRUE;
}

std::vector<TNotifyIcon> Desktop::NotifyIcons() {
    // Dead icons go first and the rectangles are then refreshed, so the list matches what is on
    // screen. The icon handles in it still belong to the area.
    Purge();
    Layout();
    std::vector<TNotifyIcon> out;
    for (const TEntry& e : A().Icons) out.push_back(e.Icon);
    return out;
}

TRect Desktop::NotifyStrip() {
    Purge();
    TWnd* w = W(A().Strip);
    return w && w->Visible() ? ScreenRect(w) : TRect{};
}

// Either pointer may be null. With no balloon showing, the outputs are null and 0 and the
// rectangle is empty.
TRect Desktop::NotifyBalloon(HWND* window, UINT* id) {
    TArea& a = A();
    TWnd* w = W(a.Balloon);
    const bool shown = w && w->Visible();
    if (window) *window = shown ? a.BalloonOwner : nullptr;
    if (id) *id = shown ? a.BalloonId : 0;
    return shown ? ScreenRect(w) : TRect{};
}

bool Desktop::IsNotifyBalloon(HWND window) { return window && window == A().Balloon && W(window); }

void Desktop::SetNotifyAreaHosted(bool hosted) {
    TArea& a = A();
    if (a.Hosted == hosted) return;
    a.Hosted = hosted;
    // The balloon's place depends on who shows the icons, so it is taken away silently.
    // UpdateStrip then destroys the strip for a host, or builds it again without one.
    if (a.BalloonOwner) HideBalloon(0);
    UpdateStrip();
}

bool Desktop::NotifyAreaHosted() { return A().Hosted; }

void Desktop::SetNotifyIconRect(HWND window, UINT id, const TRect& screen) {
    // Only stored here; it reaches the icon's own rectangle at the next Layout under a host.
    if (TEntry* e = Find(window, id)) e->HostRect = screen;
}

void Desktop::InputNotifyIcon(HWND window, UINT id, UINT msg, TPoint screen) {
    TArea& a = A();
    Purge();
    TEntry* e = Find(window, id);
    if (!a.Hosted || !e || e->Icon.Hidden) return;
    // Double click messages are not accepted from the host: they are worked out below from the
    // plain presses.
    if (msg != WM_MOUSEMOVE && msg != WM_LBUTTONDOWN && msg != WM_LBUTTONUP && msg != WM_RBUTTONDOWN &&
        msg != WM_RBUTTONUP && msg != WM_MBUTTONDOWN && msg != WM_MBUTTONUP)
        return;
    InputPointerElsewhere(screen.X, screen.Y);
    if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN) {
        const DWORD now = GetTickCount();
        const bool second = a.LastDown == msg && a.LastDownWindow == window && a.LastDownId == id &&
                            now - a.LastDownTime <= GetDoubleClickTime() &&
                            std::abs(screen.X - a.LastDownAt.X) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                            std::abs(screen.Y - a.LastDownAt.Y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        // With a double click time of 500, presses at 1000, 1200 and 1400 on one spot give a
        // press, a double click and a press.
        a.LastDown = second ? 0 : msg;
        a.LastDownTime = now;
        a.LastDownAt = screen;
        a.LastDownWindow = window;
        a.LastDownId = id;
        // The message numbers go DOWN, UP, DBLCLK for each button.
        if (second) msg += 2;
    }
    IconMouse(e->Icon, msg, screen);
}

void Desktop::RestartShell() {
    TArea& a = A();
    // The handles are saved because the reset clears them. Resetting first also means that
    // anything run by DestroyWindow finds an area without icons.
    HWND strip = a.Strip, balloon = a.Balloon;
    ResetNotifyArea();
    if (W(balloon)) DestroyWindow(balloon);
    if (W(strip)) DestroyWindow(strip);
    // Windows programs take this registered message as the sign that the taskbar is new and add
    // their icons again.
    PostMessage(HWND_BROADCAST, RegisterWindowMessage("TaskbarCreated"), 0, 0);
}

} // namespace kx
