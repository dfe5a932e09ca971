// The desktop presentation: each visible top-level window is an X11 window
// of its own on the user's desktop, at its screen position and size, stacked
// as the window system stacks them. The window manager frames the windows
// that carry the system frame; those whose frame the library draws ask it
// for none; pop-ups bypass it. Its moves, sizes, focus and close requests
// come back to the window system. Nothing of Xlib leaks into this header.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/Presenter.h"
#include "platform/rtl/Types.h"

namespace kx {

// What an X11 window stands for, from the top-level window's styles.
enum class TX11WindowRole { Normal, Dialog, Utility, PopupMenu, Tooltip, Dock, Notification };

struct TX11WindowKind {
    TX11WindowRole Role = TX11WindowRole::Normal;
    bool OverrideRedirect = false; // a pop-up the window manager must not touch
    bool Decorated = true;         // the window manager draws its frame
    bool operator==(const TX11WindowKind&) const = default;
};

// Pop-ups (WS_POPUP without caption or sizing border, that are tool windows,
// topmost or never activated) bypass the window manager: hint-like classes
// as tooltips, the notification area's own strip as a dock, the others as
// menus. A window without WS_CAPTION, or one that draws its own frame
// though it keeps the caption's style (a skinned form, ownFrame), is not
// decorated. Frameless layered pop-ups that are owned or click-through (a
// form's layered border) bypass it too, as utilities.
// Owned windows and modal-frame windows are dialogs, tool windows utilities.
// The notification area's balloon, a pop-up like a hint, is a notification.
TX11WindowKind ClassifyTopLevel(DWORD style, DWORD exStyle, bool owned, const String& className, bool balloon = false,
                                bool ownFrame = false);

class TX11DesktopPresenter final : public TPresenter {
public:
    // Connects to the display (empty: $DISPLAY) and makes the virtual
    // screen the size of the X screen; raises Exception when the display
    // cannot be opened or has no 24-bit true-colour visual.
    explicit TX11DesktopPresenter(const String& display = String());
    ~TX11DesktopPresenter() override;
    TX11DesktopPresenter(const TX11DesktopPresenter&) = delete;
    TX11DesktopPresenter& operator=(const TX11DesktopPresenter&) = delete;

    // Brings the X windows in step with the visible top-level windows, then
    // puts each window's damaged part from its own surface.
    void Present(const TSurface& screen, const std::vector<TRect>& damage) override;
    bool WaitForEvents(uint32_t timeoutMs) override;

    // The X window of a top-level window (0 when it has none), for tests.
    uint64_t WindowOf(HWND hwnd) const;
    // The X window a notification icon is docked as (0: not docked), for tests.
    uint64_t TrayWindowOf(HWND hwnd, UINT id) const;
    // Rectangles put so far (damage and exposure), in all and into the
    // window of one top-level window, for tests.
    uint64_t PutCount() const;
    uint64_t PutsTo(HWND hwnd) const;
    // The pixels those rectangles held, into the window of one top-level window.
    uint64_t PixelsTo(HWND hwnd) const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

// The desktop presentation is the default; the environment asks for the
// one-window presentation with KX_X11_MODE=onewindow (KX_X11_MODE=desktop,
// unset or empty: the desktop one).
bool DesktopPresentationRequested();
// The desktop presenter on $DISPLAY; raises as OpenDisplayPresenter does.
std::unique_ptr<TPresenter> OpenDesktopPresenter();

// One X11 window as another client sees it, for checking the desktop
// presentation from outside.
struct TX11WindowFacts {
    uint64_t Id = 0;
    String Name;            // _NET_WM_NAME, else WM_NAME
    String Type;            // the _NET_WM_WINDOW_TYPE atom's name
    uint64_t TransientFor = 0;
    bool OverrideRedirect = false;
    bool Undecorated = false; // _MOTIF_WM_HINTS asks for no decoration
    bool Viewable = false;
    TRect Rect;             // root coordinates
    int Depth = 0;          // 32: an ARGB window
    long WmState = -1;      // WM_STATE as the manager set it (1 normal, 3 iconic), -1 none
    std::vector<String> States;   // the _NET_WM_STATE atoms' names
    std::vector<uint32_t> Icon;   // _NET_WM_ICON's cardinals
    bool Shaped = false;          // its bounding shape is its own, not its rectangle
    std::vector<TRect> Shape;     // the bounding shape's rectangles (window coordinates) when Shaped
    bool Blurred = false;         // it has _KDE_NET_WM_BLUR_BEHIND_REGION
    std::vector<TRect> Blur;      // that property's rectangles
};

// The windows below the root (looking inside window-manager frames) that
// carry a _NET_WM_WINDOW_TYPE, bottom to top; empty when the display cannot
// be opened.
std::vector<TX11WindowFacts> ListX11Windows(const String& display);
// The root window: its picture is the screen as the user sees it.
uint64_t X11RootWindow(const String& display);
// The window that has the keyboard focus (0: none).
uint64_t X11InputFocus(const String& display);
// An EWMH window manager runs on the display (_NET_SUPPORTING_WM_CHECK).
bool X11WindowManagerRunning(const String& display);
// No other client holds the pointer grabbed: another program could grab it.
bool X11PointerGrabbable(const String& display);
// As a pager or task bar asks the window manager: a client message of this
// type about the window, sent to the root; each item of data is a number or
// the name of an atom.
void AskX11WindowManager(const String& display, uint64_t window, const String& type, const std::vector<String>& data);
// Sets a 32-bit cardinal property of the root window (as a panel changing
// _NET_WORKAREA would).
void SetX11RootCardinals(const String& display, const String& property, const std::vector<long>& values);

// Monitors of the display as a user's RandR setting makes them, while it
// lives (the server drops them with its connection): the first is the
// primary and takes the screen's outputs, so that only these are listed.
class TX11MonitorSetting {
public:
    TX11MonitorSetting(const String& display, const std::vector<TRect>& monitors);
    ~TX11MonitorSetting();
    TX11MonitorSetting(const TX11MonitorSetting&) = delete;
    TX11MonitorSetting& operator=(const TX11MonitorSetting&) = delete;

private:
    void* display_ = nullptr;
    std::vector<unsigned long> names_; // the monitors' name atoms
};

// A plain window of another program on the display, mapped while it lives.
class TX11ForeignWindow {
public:
    TX11ForeignWindow(const String& display, const TRect& rect, const String& title);
    ~TX11ForeignWindow();
    TX11ForeignWindow(const TX11ForeignWindow&) = delete;
    TX11ForeignWindow& operator=(const TX11ForeignWindow&) = delete;
    uint64_t Id() const { return id_; }

private:
    void* display_ = nullptr;
    uint64_t id_ = 0;
};

} // namespace kx
