// The desktop configuration, monitors, system metrics and parameters, the
// version, beeps, the clipboard, the caret and the reset for test fixtures.
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/win/WindowSystem.h"

namespace kx::win {

namespace {

// Configuration shared by the functions below, apart from window state, which lives in the TState
// that S() returns. The initial values are the same ones ResetSystem puts back, so a default
// changed here must be changed there too.
struct TSystem {
    // Index 0 is the primary monitor. The list must never become empty, because several callers
    // read Monitors[0] unchecked; Desktop::SetMonitors ignores an empty list to keep it that way.
    std::vector<TMonitorConfig> Monitors{{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}};
    DWORD Major = 10, Minor = 0, Build = 19045;
    std::vector<UINT> Beeps;
    BOOL DragFullWindows = TRUE;
    std::function<void()> DamageCallback;
    std::function<bool(uint32_t)> Wait;
    bool Composing = false;
    bool BlurOffered = false;
};

// A function-local static is built on the first call, so the state is ready even for code that
// runs during static initialisation.
TSystem& Sys() {
    static TSystem s;
    return s;
}

// Monitor handles are not pointers: the tag fills the high bits and the low 16 bits hold the index
// plus one, so the primary monitor is 0x6D000001.
constexpr uintptr_t kMonitorTag = 0x6D000000;

// Turns a handle back into an index, or -1 for null, a foreign value or an index the current list
// no longer has. A handle names a position, not a particular monitor: after SetMonitors it means
// whatever now stands at that index.
int MonitorIndex(HMONITOR m) {
    auto v = reinterpret_cast<uintptr_t>(m);
    if ((v & ~uintptr_t{0xFFFF}) != kMonitorTag) return -1;
    int i = static_cast<int>(v & 0xFFFF) - 1;
    return (i >= 0 && i < static_cast<int>(Sys().Monitors.size())) ? i : -1;
}

HMONITOR MonitorHandle(size_t index) { return reinterpret_cast<HMONITOR>(kMonitorTag | (index + 1)); }

// Squared gap between two rectangles, 0 on an axis where they overlap. Right and bottom are
// exclusive, hence the + 1: with b.Right = 1280 and a.Left = 1300 the last pixel of b is 1279, so
// dx is 21. Rectangles that merely touch are 1 apart, not 0. The products are 64-bit so that large
// coordinates do not overflow.
int64_t DistanceSq(const TRect& a, const TRect& b) {
    int64_t dx = std::max({0, a.Left - b.Right + 1, b.Left - a.Right + 1});
    int64_t dy = std::max({0, a.Top - b.Bottom + 1, b.Top - a.Bottom + 1});
    return dx * dx + dy * dy;
}

// Common lookup behind the MonitorFrom functions: the monitor with the largest overlap wins, and
// the flags matter only when nothing overlaps. A window with 300 of its columns on monitor 0 and
// 500 on monitor 1 belongs to monitor 1.
HMONITOR FromRect(const TRect& r, DWORD flags) {
    auto& mons = Sys().Monitors;
    int best = -1;
    int64_t bestArea = 0;
    for (size_t i = 0; i < mons.size(); ++i) {
        // An empty rectangle has no area to compare, so it counts as the single pixel at its top
        // left corner. MonitorFromPoint relies on this.
        TRect in = r.IsEmpty() ? (mons[i].Monitor.Contains(r.TopLeft()) ? TRect{r.Left, r.Top, r.Left + 1, r.Top + 1} : TRect{})
                               : r.Intersected(mons[i].Monitor);
        int64_t area = static_cast<int64_t>(in.Width()) * in.Height();
        // The strict comparison gives a tie to the lower index, and an overlap of area 0 never
        // counts as a hit.
        if (area > bestArea) {
            bestArea = area;
            best = static_cast<int>(i);
        }
    }
    if (best >= 0) return MonitorHandle(static_cast<size_t>(best));
    if (flags == MONITOR_DEFAULTTOPRIMARY) return MonitorHandle(0);
    if (flags == MONITOR_DEFAULTTONEAREST) {
        // -1 marks that no distance has been taken yet, since 0 is a valid one. Equal distances
        // again go to the lower index.
        int64_t bestD = -1;
        TRect probe = r.IsEmpty() ? TRect{r.Left, r.Top, r.Left + 1, r.Top + 1} : r;
        for (size_t i = 0; i < mons.size(); ++i) {
            int64_t d = DistanceSq(probe, mons[i].Monitor);
            if (bestD < 0 || d < bestD) {
                bestD = d;
                best = static_cast<int>(i);
            }
        }
        return MonitorHandle(static_cast<size_t>(std::max(best, 0)));
    }
    // Reached for MONITOR_DEFAULTTONULL and for flags that match neither fallback.
    return nullptr;
}

LOGFONT UiFont(bool bold) {
    LOGFONT lf{};
    // A negative height asks for the character height without internal leading: 8 points at 96 dpi
    // is 8 * 96 / 72 = 10.67, rounded to 11 pixels.
    lf.lfHeight = -11;
    lf.lfWeight = bold ? 700 : 400;
    lf.lfCharSet = 1; // DEFAULT_CHARSET
    std::strncpy(lf.lfFaceName, "Tahoma", sizeof lf.lfFaceName - 1);
    return lf;
}

// Writes one answer of SystemParametersInfo to the caller's buffer. The number of bytes written is
// the size of T, so callers name T explicitly where the literal's own type would differ from what
// the action promises. A null buffer gives FALSE.
template <typename T>
BOOL Put(void* pv, T value) {
    if (!pv) return FALSE;
    std::memcpy(pv, &value, sizeof value);
    return TRUE;
}


} // namespace

// Counts a change of the desktop picture and tells the presenter's hook, if one is set.
void Damage() {
    TState& s = S();
    ++s.Damage;
    TSystem& sys = Sys();
    if (sys.DamageCallback) {
        // The call goes through a copy, so a callback that installs another one or clears itself
        // does not destroy the function object while it is running.
        auto cb = sys.DamageCallback;
        cb();
    }
}

// Returns a copy of the settings of the monitor that holds most of the rectangle, or of the
// nearest one. The caller must pass a valid pointer for found.
TMonitorConfig MonitorForRect(const TRect& r, bool* found) {
    HMONITOR m = FromRect(r, MONITOR_DEFAULTTONEAREST);
    int i = MonitorIndex(m);
    *found = i >= 0;
    return Sys().Monitors[static_cast<size_t>(std::max(i, 0))];
}

void ResetClipboardAndCaret() {
    ResetClipboard();
    ResetCaret();
}

// Restores the defaults by direct assignment instead of through SetMonitors, so no window message
// is sent and no damage is counted. The damage callback and the wait hook stay installed.
void ResetSystem() {
    TSystem& sys = Sys();
    sys.Monitors = {{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}};
    // Keeps the separately stored screen size equal to the primary monitor, as SetMonitors does.
    kx::SetScreenSize(1280, 1024);
    sys.Major = 10;
    sys.Minor = 0;
    sys.Build = 19045;
    sys.Beeps.clear();
    sys.DragFullWindows = TRUE;
    sys.Composing = false;
    sys.BlurOffered = false;
    ResetClipboardAndCaret();
}

} // namespace kx::win

namespace kx {

using namespace kx::win;

// ---------------------------------------------------------------------------
// Desktop

void Desktop::SetScreenSize(Integer width, Integer height) {
    // At least one pixel each way, so 0 or a negative size still yields a usable monitor. The call
    // replaces the whole layout with one monitor whose work area is all of it.
    width = std::max(1, width);
    height = std::max(1, height);
    SetMonitors({{{0, 0, width, height}, {0, 0, width, height}}});
}

// Normalises the new layout, compares it with the old one, stores it and only then announces it.
// The first entry becomes the primary monitor.
void Desktop::SetMonitors(const std::vector<TMonitorConfig>& monitors) {
    if (monitors.empty()) return;
    std::vector<TMonitorConfig> m = monitors;
    for (auto& c : m) {
        // A monitor without area is given one pixel at its own corner.
        if (c.Monitor.IsEmpty()) c.Monitor = Bounds(c.Monitor.Left, c.Monitor.Top, 1, 1);
        // The work area may not leave its monitor: on a 1280 x 1024 monitor, a work area reaching
        // down to 1100 is cut at 1024. One that misses the monitor entirely becomes the full
        // monitor.
        c.Work = c.Work.Intersected(c.Monitor);
        if (c.Work.IsEmpty()) c.Work = c.Monitor;
    }
    // Both comparisons must run before the list is replaced. Differing counts settle the matter at
    // once, which also keeps the loops from indexing past the shorter list.
    bool layout = m.size() != Sys().Monitors.size();
    for (size_t i = 0; !layout && i < m.size(); ++i) layout = m[i].Monitor != Sys().Monitors[i].Monitor;
    bool work = false;
    for (size_t i = 0; !layout && !work && i < m.size(); ++i) work = m[i].Work != Sys().Monitors[i].Work;
    // Stored before the messages go out, because SendMessage runs the window procedures at once
    // and they may query the metrics and monitors.
    Sys().Monitors = std::move(m);
    const TRect primary = Sys().Monitors[0].Monitor;
    kx::SetScreenSize(primary.Width(), primary.Height());
    Damage();
    // A new resolution or monitor layout is announced to every top-level
    // window: colour depth and the primary screen's size.
    if (layout) SendMessage(HWND_BROADCAST, WM_DISPLAYCHANGE, 32, MAKELPARAM(primary.Width(), primary.Height()));
    // A work area alone changing (a panel came or went) is a setting.
    else if (work) SendMessage(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
}

const std::vector<TMonitorConfig>& Desktop::Monitors() { return Sys().Monitors; }

// The bounding box of the monitors. Its left or top is negative when a monitor lies left of or
// above the primary one: spans of -1024 to 0 and 0 to 1280 give Left = -1024 and a width of 2304.
TRect Desktop::VirtualScreen() {
    TRect r{};
    for (const auto& m : Sys().Monitors) UnionRect(r, r, m.Monitor);
    return r;
}

Integer Desktop::Dpi() { return 96; }

// A snapshot of the visible top-level windows for composing the desktop, in the reverse of the
// order in which TopLevels holds them.
std::vector<TDesktopWindow> Desktop::TopLevelWindows() {
    std::vector<TDesktopWindow> out;
    auto& tops = S().TopLevels;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        TWnd* t = *it;
        if (!t->Visible()) continue;
        TDesktopWindow d;
        d.Handle = t->Handle;
        d.Rect = t->Rect();
        d.Visible = true;
        d.Topmost = (t->ExStyle & WS_EX_TOPMOST) != 0;
        d.Transparent = (t->ExStyle & WS_EX_TRANSPARENT) != 0;
        d.Layered = (t->ExStyle & WS_EX_LAYERED) != 0;
        // The layering attributes are read only for layered windows; for others the record keeps
        // its defaults. Without LWA_ALPHA the stored alpha is ignored and 255, fully opaque, is
        // reported.
        if (d.Layered) {
            d.UseAlpha = (t->LwaFlags & LWA_ALPHA) != 0;
            d.Alpha = d.UseAlpha ? t->Alpha : 255;
            d.UseColorKey = (t->LwaFlags & LWA_COLORKEY) != 0;
            d.ColorKey = t->ColorKey;
            d.PerPixelAlpha = t->UlwUsed && t->PerPixel;
        }
        d.Region = t->WindowRgn();
        d.BlurBehind = t->BlurBehind;
        d.BlurRegion = t->BlurRgn;
        d.Surface = SurfaceOf(t);
        out.push_back(d);
    }
    return out;
}

uint64_t Desktop::DamageCount() { return S().Damage; }

namespace {
// What the desktop composes changed: the top-level windows hear of it as
// after the system's own composition changed, each in its turn, so that
// none is re-decided in the middle of the presenter's work.
void setDesktopFlag(bool& flag, bool on) {
    // Setting the same value again sends nothing, so callers may repeat the call freely.
    if (flag == on) return;
    flag = on;
    EnumWindows([](HWND w) {
        PostMessage(w, WM_DWMCOMPOSITIONCHANGED, 0, 0);
        return TRUE;
    });
}
} // namespace

void Desktop::SetCompositionEnabled(bool on) { setDesktopFlag(Sys().Composing, on); }

bool Desktop::CompositionEnabled() { return Sys().Composing; }

void Desktop::SetBlurBehindOffered(bool on) { setDesktopFlag(Sys().BlurOffered, on); }

bool Desktop::BlurBehindOffered() { return Sys().BlurOffered; }

void Desktop::SetDamageCallback(std::function<void()> callback) { Sys().DamageCallback = std::move(callback); }

void Desktop::SetWaitForInput(std::function<bool(uint32_t)> wait) { Sys().Wait = std::move(wait); }

// Waits through the installed hook and passes on its answer. With no hook there is no input to
// wait for, so the answer is false, after a sleep if the clock is real.
bool Desktop::WaitForInput(uint32_t timeoutMs) {
    if (Sys().Wait) {
        // A copy, as in Damage: the hook may be replaced while it runs.
        auto wait = Sys().Wait;
        return wait(timeoutMs);
    }
    // Under any other clock mode the call returns at once, so tests do not lose real time; an
    // INFINITE wait without a hook could never end.
    if (Clock::Mode() == cmReal && timeoutMs != INFINITE)
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    return false;
}

// Brings the whole window system back to its starting state. Windows go first, since destroying
// them can still run window procedures that use the queue, the classes and the metrics; those are
// reset afterwards.
void ResetWindowSystem() {
    TState& s = S();
    s.Tracking = TTracking{};
    DestroyAllWindows();
    ResetNotifyArea();
    ResetPaint();
    ResetQueue();
    ResetInput();
    UnregisterUserClasses();
    ResetClock();
    ResetSystem();
    ResetDefWindowProc();
    ResetScrollBars();
}

// ---------------------------------------------------------------------------
// Monitors

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
    TWnd* w = W(hwnd);
    // An unknown window yields the primary monitor even for MONITOR_DEFAULTTONEAREST, as there is
    // no rectangle to measure from.
    if (!w) return flags == MONITOR_DEFAULTTONULL ? nullptr : MonitorHandle(0);
    TWnd* top = w->TopLevel();
    // A child is judged by its top-level window, and a minimized window by the place it will be
    // restored to.
    TRect r = top->Minimized && top->HasNormalRect ? top->NormalRect : ScreenRect(top);
    return FromRect(r, flags);
}

HMONITOR MonitorFromPoint(POINT pt, DWORD flags) { return FromRect({pt.X, pt.Y, pt.X, pt.Y}, flags); }

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
    if (!rect) return nullptr;
    return FromRect(*rect, flags);
}

BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info) {
    int i = MonitorIndex(monitor);
    // The caller must set cbSize first. A larger record is accepted, but only the MONITORINFO
    // fields are filled; a stale handle fails here too.
    if (i < 0 || !info || info->cbSize < sizeof(MONITORINFO)) return FALSE;
    const TMonitorConfig& m = Sys().Monitors[static_cast<size_t>(i)];
    info->rcMonitor = m.Monitor;
    info->rcWork = m.Work;
    info->dwFlags = i == 0 ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}

// ---------------------------------------------------------------------------
// System metrics: the classic values at 96 dpi, consistent with the frames
// that WM_NCCALCSIZE computes.

int GetSystemMetrics(int index) {
    const TMonitorConfig& primary = Sys().Monitors[0];
    TRect vs = Desktop::VirtualScreen();
    switch (index) {
        case SM_CXSCREEN: return primary.Monitor.Width();
        case SM_CYSCREEN: return primary.Monitor.Height();
        case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL:
        case SM_CYVTHUMB: case SM_CXHTHUMB: return 17;
        case SM_CYCAPTION: return 19;
        case SM_CXBORDER: case SM_CYBORDER: return 1;
        case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
        case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
        case SM_CYMENU: return 19;
        case SM_CXFULLSCREEN: return primary.Work.Width();
        // The work height less the caption of SM_CYCAPTION: 1024 - 19 = 1005 by default.
        case SM_CYFULLSCREEN: return primary.Work.Height() - 19;
        case SM_MOUSEPRESENT: return 1;
        case SM_SWAPBUTTON: return 0;
        case SM_CXMIN: case SM_CXMINTRACK: return 112;
        case SM_CYMIN: case SM_CYMINTRACK: return 27;
        case SM_CXSIZE: case SM_CYSIZE: return 18;
        case SM_CXFRAME: case SM_CYFRAME: return 4;
        case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
        case SM_CXICONSPACING: case SM_CYICONSPACING: return 75;
        case SM_MENUDROPALIGNMENT: return 0;
        case SM_CMOUSEBUTTONS: return 3;
        case SM_CXEDGE: case SM_CYEDGE: return 2;
        case SM_CXMINSPACING: return 160;
        case SM_CYMINSPACING: return 24;
        case SM_CXSMICON: case SM_CYSMICON: return 16;
        case SM_CYSMCAPTION: return 15;
        case SM_CXSMSIZE: return 12;
        case SM_CYSMSIZE: return 14;
        case SM_CXMENUSIZE: case SM_CYMENUSIZE: return 18;
        case SM_ARRANGE: return 8;
        case SM_CXMINIMIZED: return 160;
        case SM_CYMINIMIZED: return 24;
        case SM_CXMAXTRACK: return vs.Width() + 12;
        case SM_CYMAXTRACK: return vs.Height() + 12;
        // A maximized window extends past the work area by the frame of SM_CXFRAME on both sides:
        // 1280 + 2 * 4 = 1288.
        case SM_CXMAXIMIZED: return primary.Work.Width() + 8;
        case SM_CYMAXIMIZED: return primary.Work.Height() + 8;
        case SM_CXDRAG: case SM_CYDRAG: return 4;
        case SM_CXMENUCHECK: case SM_CYMENUCHECK: return 13;
        case SM_MOUSEWHEELPRESENT: return 1;
        case SM_XVIRTUALSCREEN: return vs.Left;
        case SM_YVIRTUALSCREEN: return vs.Top;
        case SM_CXVIRTUALSCREEN: return vs.Width();
        case SM_CYVIRTUALSCREEN: return vs.Height();
        case SM_CMONITORS: return static_cast<int>(Sys().Monitors.size());
        case SM_SAMEDISPLAYFORMAT: return 1;
        case SM_CXFOCUSBORDER: case SM_CYFOCUSBORDER: return 1;
        default: return 0;
    }
}

// The last parameter, the update flags, is ignored. FALSE means an unknown action or an unusable
// buffer.
BOOL SystemParametersInfo(UINT action, UINT uiParam, void* pv, UINT) {
    TSystem& sys = Sys();
    switch (action) {
        case SPI_GETWORKAREA: return Put(pv, sys.Monitors[0].Work);
        case SPI_SETWORKAREA: {
            if (!pv) return FALSE;
            TRect r;
            std::memcpy(&r, pv, sizeof r);
            // Only the primary monitor's work area can be set here. It is clipped to the monitor,
            // and a rectangle wholly outside fails and leaves the old area in place.
            r = r.Intersected(sys.Monitors[0].Monitor);
            if (r.IsEmpty()) return FALSE;
            sys.Monitors[0].Work = r;
            return TRUE;
        }
        case SPI_GETDRAGFULLWINDOWS: return Put<BOOL>(pv, sys.DragFullWindows);
        case SPI_SETDRAGFULLWINDOWS: sys.DragFullWindows = uiParam ? TRUE : FALSE; return TRUE;
        case SPI_SETDOUBLECLICKTIME: return SetDoubleClickTime(uiParam);
        case SPI_GETNONCLIENTMETRICS: {
            if (!pv) return FALSE;
            NONCLIENTMETRICS m;
            // The record begins with its size, which the caller must fill in. It has to match
            // exactly, since the whole structure is copied over the buffer.
            UINT size;
            std::memcpy(&size, pv, sizeof size);
            if (size != sizeof(NONCLIENTMETRICS)) return FALSE;
            m.iBorderWidth = 1;
            m.iScrollWidth = m.iScrollHeight = 17;
            m.iCaptionWidth = m.iCaptionHeight = 18;
            m.lfCaptionFont = UiFont(true);
            m.iSmCaptionWidth = 12;
            m.iSmCaptionHeight = 14;
            m.lfSmCaptionFont = UiFont(true);
            m.iMenuWidth = m.iMenuHeight = 18;
            m.lfMenuFont = m.lfStatusFont = m.lfMessageFont = UiFont(false);
            std::memcpy(pv, &m, sizeof m);
            return TRUE;
        }
        case SPI_GETICONTITLELOGFONT: return Put(pv, UiFont(false));
        case SPI_GETHIGHCONTRAST: {
            if (!pv) return FALSE;
            auto* hc = static_cast<HIGHCONTRAST*>(pv);
            hc->dwFlags = 0;
            hc->lpszDefaultScheme = nullptr;
            return TRUE;
        }
        case SPI_GETMENUSHOWDELAY: return Put<int>(pv, 400);
        case SPI_GETKEYBOARDDELAY: return Put<int>(pv, 1);
        case SPI_GETKEYBOARDSPEED: return Put<int>(pv, 31);
        case SPI_GETWHEELSCROLLLINES: case SPI_GETWHEELSCROLLCHARS: return Put<UINT>(pv, 3);
        case SPI_GETMOUSEHOVERTIME: return Put<UINT>(pv, 400);
        case SPI_GETMOUSEHOVERWIDTH: case SPI_GETMOUSEHOVERHEIGHT: return Put<UINT>(pv, 4);
        case SPI_GETMOUSESPEED: return Put<int>(pv, 10);
        case SPI_GETBORDER: return Put<int>(pv, 1);
        case SPI_GETCARETWIDTH: case SPI_GETFOCUSBORDERWIDTH: case SPI_GETFOCUSBORDERHEIGHT: return Put<UINT>(pv, 1);
        case SPI_GETFOREGROUNDLOCKTIMEOUT: return Put<DWORD>(pv, 0);
        case SPI_GETFONTSMOOTHINGTYPE: return Put<UINT>(pv, 1);
        case SPI_GETBEEP: case SPI_GETKEYBOARDCUES: case SPI_GETHOTTRACKING: case SPI_GETUIEFFECTS:
        case SPI_GETICONTITLEWRAP: case SPI_GETFONTSMOOTHING:
            return Put<BOOL>(pv, TRUE);
        // These features report as off: FALSE goes into the buffer while the call itself answers
        // TRUE.
        case SPI_GETFLATMENU: case SPI_GETDROPSHADOW: case SPI_GETMENUANIMATION: case SPI_GETCOMBOBOXANIMATION:
        case SPI_GETLISTBOXSMOOTHSCROLLING: case SPI_GETGRADIENTCAPTIONS: case SPI_GETMENUFADE:
        case SPI_GETSELECTIONFADE: case SPI_GETTOOLTIPANIMATION: case SPI_GETTOOLTIPFADE:
        case SPI_GETCURSORSHADOW: case SPI_GETMOUSESONAR: case SPI_GETMOUSECLICKLOCK: case SPI_GETMOUSEVANISH:
        case SPI_GETCLIENTAREAANIMATION: case SPI_GETACTIVEWINDOWTRACKING: case SPI_GETSCREENREADER:
        case SPI_GETSHOWIMEUI: case SPI_GETMENUDROPALIGNMENT: case SPI_GETSCREENSAVEACTIVE:
        case SPI_GETSCREENSAVERRUNNING: case SPI_GETLOWPOWERACTIVE: case SPI_GETKEYBOARDPREF:
            return Put<BOOL>(pv, FALSE);
        default: return FALSE;
    }
}

// Packs the version as Windows does: major in the low byte, minor in the next, build in the high
// word with its top bit cleared. 10.0.19045 gives 0x4A65000A.
DWORD GetVersion() {
    TSystem& sys = Sys();
    return (sys.Major & 0xFF) | ((sys.Minor & 0xFF) << 8) | ((sys.Build & 0x7FFF) << 16);
}

// The values are stored whole and cut to size only in GetVersion; they hold until ResetSystem.
void SetWindowsVersion(DWORD major, DWORD minor, DWORD build) {
    TSystem& sys = Sys();
    sys.Major = major;
    sys.Minor = minor;
    sys.Build = build;
}

// Makes no sound; the type is recorded for MessageBeeps to show.
BOOL MessageBeep(UINT type) {
    Sys().Beeps.push_back(type);
    return TRUE;
}

// A reference to the live list: later beeps and ClearMessageBeeps change what the caller sees.
const std::vector<UINT>& MessageBeeps() { return Sys().Beeps; }
void ClearMessageBeeps() { Sys().Beeps.clear(); }

} // namespace kx
