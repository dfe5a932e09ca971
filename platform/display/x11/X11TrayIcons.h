// The notification area's icons docked into the desktop's own system tray
// (the freedesktop system-tray protocol over XEmbed): each visible icon is a
// small X window of ours that the tray takes in, drawn from the icon's
// picture, whose pointer input becomes the icon's callbacks. While no tray
// runs, the window system's own strip shows the icons instead.
// Internal to the X11 presenter's sources: it includes Xlib.
#pragma once

#include <memory>
#include <vector>

#include <X11/Xlib.h>

#include "platform/win/Windows.h"

namespace kx::x11 {

class TTrayIcons {
public:
    TTrayIcons(Display* dpy, int screen, Visual* visual);
    ~TTrayIcons();
    TTrayIcons(const TTrayIcons&) = delete;
    TTrayIcons& operator=(const TTrayIcons&) = delete;

    // Brings the docked windows in step with the window system's icons.
    void Sync();
    // True when the event was the tray's or one of its icons'; `input` is
    // set when it was the pointer's input on an icon.
    bool Handle(const XEvent& ev, bool& input);

    // A tray takes the icons in.
    bool Docked() const { return Owner != 0; }
    // The X window of an icon (0 while it is not docked), for tests.
    ::Window WindowOf(HWND window, UINT id) const;

private:
    struct TIcon {
        HWND Window = nullptr;
        UINT Id = 0;
        ::Window Id11 = 0;
        HICON Drawn = nullptr;
        TRect Rect; // root coordinates, as last seen
    };
    void FindOwner();
    void Undock();
    void Dock(TIcon& icon);
    void Draw(TIcon& icon, HICON picture);
    void Place(TIcon& icon);
    TIcon* Find(::Window id);

    Display* Dpy;
    int Screen;
    Visual* Vis;
    ::Window Root;
    Atom Selection, Manager, Opcode, XEmbedInfo;
    ::Window Owner = 0;
    std::vector<TIcon> Icons;
};

} // namespace kx::x11
