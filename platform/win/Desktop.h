// The virtual desktop: screen and monitors, the top-level windows as the
// compositor sees them, the raw input entry points and the idle-wait hook.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gdi/Surface.h"
#include "platform/rtl/Handles.h"
#include "platform/rtl/Types.h"

namespace kx {

struct TMonitorConfig {
    TRect Monitor; // screen coordinates
    TRect Work;    // inside Monitor
};

// One top-level window as the compositor draws it.
struct TDesktopWindow {
    HWND Handle = nullptr;
    TRect Rect;                  // screen coordinates, frame included
    bool Visible = false;        // always true in TopLevelWindows()
    bool Topmost = false;
    bool Transparent = false;    // WS_EX_TRANSPARENT: the pointer passes through
    bool Layered = false;        // WS_EX_LAYERED
    bool UseAlpha = false;       // LWA_ALPHA (or the constant alpha of UpdateLayeredWindow)
    Byte Alpha = 255;
    bool UseColorKey = false;    // LWA_COLORKEY / ULW_COLORKEY
    COLORREF ColorKey = 0;       // 0x00BBGGRR
    bool PerPixelAlpha = false;  // UpdateLayeredWindow with ULW_ALPHA: Surface holds premultiplied pixels
    HRGN Region = nullptr;       // window region in window coordinates, owned by the window system; NULL = none
    bool BlurBehind = false;     // the desktop is asked to blur what lies behind it
    HRGN BlurRegion = nullptr;   // where (window coordinates, owned by the window system); NULL = the whole window
    TSurface Surface;            // window-sized backing pixels, 0xAARRGGBB (at most 16384 a side); valid until the window changes
};

enum TInputButton { ibLeft, ibRight, ibMiddle };

// One icon of the notification area as the desktop keeps it.
struct TNotifyIcon {
    HWND Window = nullptr;
    UINT Id = 0;
    UINT CallbackMessage = 0; // 0: none
    HICON Icon = nullptr;     // the desktop's own copy; null until one is given
    String Tip;
    bool Hidden = false;      // NIS_HIDDEN
    UINT Version = 0;
    String InfoTitle;         // the last balloon asked for
    String Info;
    DWORD InfoFlags = 0;
    TRect Rect;               // its place in the strip on the screen; empty while hidden
};

// The frame a user drags while a window is moved or sized with full-window
// drag off (SPI_SETDRAGFULLWINDOWS FALSE). The compositor inverts it over the
// screen through the halftone pattern, as the system's drag rectangle:
// pixels whose x + y is even are inverted, the others stay.
struct TDragOutline {
    TRect Rect;            // screen coordinates, the outer edge
    TRect Clip;            // screen coordinates: the parent's client area for a child window
    Integer Thickness = 0; // 0: no outline
};

class Desktop {
public:
    // ---- screen ----
    // One monitor of the given size whose work area is the whole screen.
    static void SetScreenSize(Integer width, Integer height);
    // The first monitor is the primary one and should start at (0, 0).
    static void SetMonitors(const std::vector<TMonitorConfig>& monitors);
    static const std::vector<TMonitorConfig>& Monitors();
    static TRect VirtualScreen(); // union of the monitors
    static Integer Dpi();          // 96

    // ---- windows for the compositor ----
    // Visible top-level windows back to front: the normal band, then the
    // topmost band; owned windows above their owner.
    static std::vector<TDesktopWindow> TopLevelWindows();
    // Grows on every change that alters the screen: painting, moving,
    // showing, z-order, region and layered updates.
    static uint64_t DamageCount();
    // The desktop composes the windows (a presenter shows them through a
    // compositing manager): the desktop window manager's composition.
    static void SetCompositionEnabled(bool on);
    static bool CompositionEnabled();
    // The compositor blurs behind windows that ask for it (the X11 desktop
    // presentation: it lists the blur hint among what it supports). A change
    // of either posts WM_DWMCOMPOSITIONCHANGED to every top-level window.
    static void SetBlurBehindOffered(bool on);
    static bool BlurBehindOffered();
    // Where windows' pixels were drawn since the last call, as screen
    // rectangles (they may overlap), with what each DC still open can
    // draw. Moving, showing, hiding, reordering, reshaping or changing the
    // layered attributes of a window is not listed: those show in
    // TopLevelWindows() itself.
    static std::vector<TRect> TakeContentDamage();
    static TDragOutline DragOutline();
    static void SetDamageCallback(std::function<void()> callback);
    // The composed screen that GetDC(NULL) reads; the compositor provides it.
    // Without a provider, the screen DC draws into a desktop-sized buffer of
    // the window system's own.
    static void SetScreenSurfaceProvider(std::function<const TSurface*()> provider);

    // ---- notification area ----
    // The icons in the order they were added; those of windows that are gone
    // are dropped, as the shell drops them.
    static std::vector<TNotifyIcon> NotifyIcons();
    // The strip on the screen (empty while no icon shows) and the info
    // balloon with the icon it belongs to (empty while none shows).
    static TRect NotifyStrip();
    static TRect NotifyBalloon(HWND* window = nullptr, UINT* id = nullptr);
    // The window the info balloon shows in (a presenter shows it as the
    // desktop's notification, not as a hint).
    static bool IsNotifyBalloon(HWND window);
    // The shell starts again, as after the real one failed: the area is
    // empty and every top-level window hears the registered message
    // "TaskbarCreated", on which applications add their icons again.
    static void RestartShell();
    // A notification area of the desktop's own can show the icons instead of
    // the strip (the X11 desktop presentation docks them into the user's
    // tray). While it does, the strip stays hidden, each icon's place is the
    // one its host gives, and the host hands on the pointer's input on an
    // icon: WM_MOUSEMOVE, WM_[LRM]BUTTONDOWN and UP at a screen point, made a
    // double click as the strip would. Unplaced icons have an empty place.
    static void SetNotifyAreaHosted(bool hosted);
    static bool NotifyAreaHosted();
    static void SetNotifyIconRect(HWND window, UINT id, const TRect& screen);
    static void InputNotifyIcon(HWND window, UINT id, UINT mouseMessage, TPoint screen);

    // ---- raw input ----
    // Each queues a raw event; when the queue reaches it (after the posted
    // messages) it becomes the message sequence a user's action makes: the
    // hit test, activation, WM_SETCURSOR and the like are sent then, and the
    // mouse or key message is returned. The caller pumps. The cursor position
    // and GetAsyncKeyState change at once, GetKeyState when the message is
    // retrieved.
    static void InputMouseMove(Integer x, Integer y); // screen coordinates
    static void InputMouseButton(TInputButton button, bool down);
    static void InputMouseWheel(Integer delta);       // multiples of WHEEL_DELTA; positive = away from the user
    static void InputKey(UINT vk, bool down);         // Alt held or no focus -> WM_SYSKEY*
    static void InputChar(uint32_t codepoint);        // text that has no key: WM_CHAR (UTF-16 units) to the focus
    static TPoint CursorPos();
    // The pointer is over something that is none of the window system's
    // windows (another program's, the desktop's own): the cursor position
    // follows, and no window hears of it.
    static void InputPointerElsewhere(Integer x, Integer y);

    // ---- idle wait ----
    // GetMessage on an empty queue with the real clock calls this with the
    // time until the next timer (INFINITE = 0xFFFFFFFF when there is none).
    // A presenter blocks until input arrives or the time has passed and
    // returns true when it fed input. The default sleeps for a finite
    // timeout and returns false.
    static void SetWaitForInput(std::function<bool(uint32_t timeoutMs)> wait);
    static bool WaitForInput(uint32_t timeoutMs);

    // ---- the system's clipboard ----
    // Without a bridge the clipboard is the process's own. A presenter that
    // bridges it (X11: the CLIPBOARD selection) is told when text is put on
    // the clipboard (Offer) and asked for the text another program owns
    // (Fetch: false when there is none); Selected is the selection of the
    // focused edit (X11: PRIMARY), empty when it has none.
    struct TClipboardBridge {
        std::function<void(const String& text)> Offer;
        std::function<bool(String& text)> Fetch;
        std::function<void(const String& text)> Selected;
    };
    static void SetClipboardBridge(TClipboardBridge bridge);
    // The bridge's news that another program now owns the clipboard: the
    // process's own text is dropped and the next read asks the bridge.
    static void ClipboardTakenElsewhere();
    // The focused edit's selection, for the bridge's primary selection.
    static void SelectionChanged(const String& text);
};

// Test fixtures: destroys every window, empties the queue, kills timers,
// unregisters the classes registered since start, clears focus, capture,
// key state, clipboard, caret, beeps, the version
// override and the screen configuration, and puts the clock back to manual
// at time 0 with the default pump. The hooks (damage callback, screen
// surface provider, wait for input) stay: their owners install and remove
// them.
void ResetWindowSystem();

} // namespace kx
