/*
 * Puts each visible notification icon into the desktop's tray as a small X window and turns
 * pointer events on it into that icon's callbacks. Owner, the window holding the tray selection,
 * decides everything: FindOwner sets it, and while it is 0 Sync docks nothing. Sync matches the
 * window system's list against Icons, docking new entries, redrawing changed pictures and
 * destroying the windows no longer wanted. Handle takes the X events, follows the tray's coming
 * and going, and places and draws an icon once the tray has mapped it. After a change of owner the
 * list is empty until the next Sync docks the icons again.
 */
#include "platform/display/x11/X11TrayIcons.h"

#include <algorithm>
#include <string>

#include "platform/display/x11/X11Shared.h"
#include "platform/graphics/Icons.h"
#include "platform/win/Desktop.h"
#include "platform/win/Messages.h"

#include <X11/Xutil.h>

namespace kx::x11 {

namespace {

constexpr long kRequestDock = 0;
// Flag in the second value of _XEMBED_INFO that asks the embedder to map the window, which is why
// nothing here maps it.
constexpr long kXEmbedMapped = 1;
constexpr unsigned kSide = 22; // until the tray gives its own size

// The icon's picture nearest the size, with its transparency (alpha, else
// the AND mask) as a 1-bit mask of what is drawn: pixels on the tray's own
// background are left to it.
struct TPicture {
    // 0x00RRGGBB without row padding, so Draw can pass Width * 4 as the stride.
    std::vector<uint32_t> Pixels;
    std::vector<char> Mask; // XBM bits, rows padded to bytes
    Integer Width = 0, Height = 0;
};

// Picks the frame with the smallest sum of width and height differences and samples it by nearest
// pixel. For 22 x 22 a 16 x 16 frame is 12 away and a 32 x 32 one 20, so the smaller wins; on a
// tie the first stays. The result is empty when no frame is usable or the size is not positive.
TPicture Scaled(HICON icon, Integer width, Integer height) {
    TPicture out;
    const TIconFrame* best = nullptr;
    auto consider = [&](const TIconFrame& f) {
        // The sampling below indexes by width and height, so a frame with a different pixel count
        // would be read out of bounds.
        if (f.Image.Empty() || f.Image.Pixels.size() != size_t(f.Image.Width) * size_t(f.Image.Height)) return;
        const auto distance = [&](const TIconFrame& g) { return std::abs(g.Image.Width - width) + std::abs(g.Image.Height - height); };
        if (!best || distance(f) < distance(*best)) best = &f;
    };
    if (const std::vector<TIconFrame>* all = IconResourceOf(icon))
        for (const TIconFrame& f : *all) consider(f);
    else if (const TIconFrame* one = IconFrameOf(icon))
        consider(*one);
    if (!best || width <= 0 || height <= 0) return out;
    out.Width = width;
    out.Height = height;
    out.Pixels.resize(size_t(width) * size_t(height));
    const Integer rowBytes = (width + 7) / 8;
    out.Mask.assign(size_t(rowBytes) * size_t(height), 0);
    const TRawImage& img = best->Image;
    for (Integer y = 0; y < height; ++y) {
        // Stays below img.Height because y is below height: going from 16 rows to 22, row 21 reads
        // 21 * 16 / 22 = 15, the last one.
        const Integer sy = y * img.Height / height;
        for (Integer x = 0; x < width; ++x) {
            const size_t k = size_t(sy) * size_t(img.Width) + size_t(x * img.Width / width);
            const uint32_t p = img.Pixels[k];
            // A set AND mask entry means transparent, and a pixel the mask does not reach counts
            // as shown.
            const bool shown = best->HasAlpha ? (p >> 24) >= 128 : !(k < best->AndMask.size() && best->AndMask[k]);
            out.Pixels[size_t(y) * size_t(width) + size_t(x)] = p & 0x00FFFFFFu;
            // XBM puts the leftmost pixel in the lowest bit: x = 10 is bit 2 of the row's second
            // byte.
            if (shown) out.Mask[size_t(y) * size_t(rowBytes) + size_t(x / 8)] |= char(1 << (x % 8));
        }
    }
    return out;
}

} // namespace

TTrayIcons::TTrayIcons(Display* dpy, int screen, Visual* visual)
    : Dpy(dpy), Screen(screen), Vis(visual), Root(RootWindow(dpy, screen)) {
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    // Passing False creates the atoms when they do not exist yet, so a tray that starts later can
    // still be recognised by them.
    Selection = XInternAtom(Dpy, name.c_str(), False);
    Manager = XInternAtom(Dpy, "MANAGER", False);
    Opcode = XInternAtom(Dpy, "_NET_SYSTEM_TRAY_OPCODE", False);
    XEmbedInfo = XInternAtom(Dpy, "_XEMBED_INFO", False);
    FindOwner();
}

TTrayIcons::~TTrayIcons() {
    Undock();
    Desktop::SetNotifyAreaHosted(false);
}

void TTrayIcons::FindOwner() {
    // The grab keeps the owner from vanishing between the query and XSelectInput, which would lose
    // its DestroyNotify.
    XGrabServer(Dpy);
    const ::Window owner = XGetSelectionOwner(Dpy, Selection);
    // Its going away is how we learn that the tray stopped.
    if (owner) XSelectInput(Dpy, owner, StructureNotifyMask);
    XUngrabServer(Dpy);
    // Sent at once: other clients wait while the server is grabbed.
    XFlush(Dpy);
    if (owner == Owner) return;
    Undock();
    Owner = owner;
}

void TTrayIcons::Undock() {
    for (TIcon& i : Icons)
        if (i.Id11) XDestroyWindow(Dpy, i.Id11);
    Icons.clear();
}

void TTrayIcons::Dock(TIcon& icon) {
    XSetWindowAttributes a{};
    // The tray's own background shows through, and XClearWindow in Draw restores it under the
    // pixels the mask leaves out.
    a.background_pixmap = ParentRelative;
    a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | StructureNotifyMask;
    icon.Id11 = XCreateWindow(Dpy, Root, 0, 0, kSide, kSide, 0, CopyFromParent, InputOutput, CopyFromParent,
                              CWBackPixmap | CWEventMask, &a);
    // A tray sizes what it takes in from its hints (none is taken as 1 x 1).
    if (XSizeHints* h = XAllocSizeHints()) {
        h->flags = PMinSize | PBaseSize;
        h->min_width = h->min_height = 16;
        h->base_width = h->base_height = int(kSide);
        XSetWMNormalHints(Dpy, icon.Id11, h);
        XFree(h);
    }
    // Xlib takes format 32 data as an array of long, even where long has 64 bits. The values are
    // the protocol version and the flags, set before the dock request so that the tray finds them.
    const long info[2] = {0, kXEmbedMapped};
    XChangeProperty(Dpy, icon.Id11, XEmbedInfo, XEmbedInfo, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(info), 2);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = Owner;
    ev.xclient.message_type = Opcode;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = CurrentTime;
    ev.xclient.data.l[1] = kRequestDock;
    ev.xclient.data.l[2] = long(icon.Id11);
    // With an empty event mask the server delivers the message to the client that created the
    // Owner window.
    XSendEvent(Dpy, Owner, False, NoEventMask, &ev);
}

void TTrayIcons::Draw(TIcon& icon, HICON picture) {
    // Recorded before the visibility check, so that an icon not yet mapped gets this picture when
    // its MapNotify or Expose arrives.
    icon.Drawn = picture;
    XWindowAttributes attr{};
    if (!icon.Id11 || !XGetWindowAttributes(Dpy, icon.Id11, &attr) || attr.map_state != IsViewable) return;
    XClearWindow(Dpy, icon.Id11);
    TPicture p = Scaled(picture, attr.width, attr.height);
    if (p.Pixels.empty()) return;
    XImage* image = WrapPixels(Dpy, Vis, p.Pixels.data(), p.Width, p.Height, p.Width * 4);
    if (!image) return;
    Pixmap mask = XCreateBitmapFromData(Dpy, icon.Id11, p.Mask.data(), unsigned(p.Width), unsigned(p.Height));
    GC gc = XCreateGC(Dpy, icon.Id11, 0, nullptr);
    XSetClipMask(Dpy, gc, mask);
    XPutImage(Dpy, icon.Id11, gc, image, 0, 0, 0, 0, unsigned(p.Width), unsigned(p.Height));
    XFreeGC(Dpy, gc);
    XFreePixmap(Dpy, mask);
    FreeWrapped(image);
}

void TTrayIcons::Place(TIcon& icon) {
    int x = 0, y = 0;
    ::Window child = 0;
    XWindowAttributes attr{};
    // The position must be asked for in root coordinates, as the window's own x and y are relative
    // to the tray window it sits in.
    if (!XGetWindowAttributes(Dpy, icon.Id11, &attr) || !XTranslateCoordinates(Dpy, icon.Id11, Root, 0, 0, &x, &y, &child))
        return;
    const TRect r = Bounds(x, y, attr.width, attr.height);
    if (r == icon.Rect) return;
    icon.Rect = r;
    Desktop::SetNotifyIconRect(icon.Window, icon.Id, r);
}

TTrayIcons::TIcon* TTrayIcons::Find(::Window id) {
    for (TIcon& i : Icons)
        if (i.Id11 == id) return &i;
    return nullptr;
}

::Window TTrayIcons::WindowOf(HWND window, UINT id) const {
    for (const TIcon& i : Icons)
        if (i.Window == window && i.Id == id) return i.Id11;
    return 0;
}

void TTrayIcons::Sync() {
    Desktop::SetNotifyAreaHosted(Owner != 0);
    if (!Owner) return;
    const std::vector<TNotifyIcon> all = Desktop::NotifyIcons();
    std::vector<TIcon> next;
    for (const TNotifyIcon& n : all) {
        if (n.Hidden) continue;
        TIcon icon;
        auto old = std::find_if(Icons.begin(), Icons.end(), [&](const TIcon& i) { return i.Window == n.Window && i.Id == n.Id; });
        if (old != Icons.end()) {
            icon = *old;
            // Taking the match out of the list leaves just the windows without a visible icon for
            // the Undock below.
            Icons.erase(old);
        } else {
            icon.Window = n.Window;
            icon.Id = n.Id;
            Dock(icon);
        }
        if (icon.Drawn != n.Icon) Draw(icon, n.Icon);
        next.push_back(icon);
    }
    Undock(); // what is left went away or was hidden
    // Must follow Undock, which destroys every window still in Icons and empties it.
    Icons = std::move(next);
}

bool TTrayIcons::Handle(const XEvent& ev, bool& input) {
    input = false;
    // A new selection owner announces itself with MANAGER on the root window, naming its selection
    // in l[1]; other selections' managers are passed over.
    if (ev.type == ClientMessage && ev.xclient.window == Root && ev.xclient.message_type == Manager &&
        Atom(ev.xclient.data.l[1]) == Selection) {
        FindOwner(); // a tray started
        return true;
    }
    if (ev.type == DestroyNotify && Owner && ev.xdestroywindow.window == Owner) {
        Owner = 0; // the tray stopped: the strip shows the icons again
        // Needed here, since FindOwner returns before its own Undock when there is no new owner
        // and both values are 0.
        Undock();
        FindOwner();
        return true;
    }
    const ::Window w = ev.xany.window;
    TIcon* icon = Find(w);
    if (!icon) return false;
    switch (ev.type) {
        case Expose:
            // The count tells how many Expose events still follow, so a series is drawn once, at
            // its last.
            if (ev.xexpose.count == 0) Draw(*icon, icon->Drawn);
            return true;
        case MapNotify:
        case ConfigureNotify:
        case ReparentNotify:
            Place(*icon);
            Draw(*icon, icon->Drawn);
            return true;
        case MotionNotify:
            Desktop::InputNotifyIcon(icon->Window, icon->Id, WM_MOUSEMOVE, {ev.xmotion.x_root, ev.xmotion.y_root});
            input = true;
            return true;
        case ButtonPress:
        case ButtonRelease: {
            const bool down = ev.type == ButtonPress;
            const unsigned b = ev.xbutton.button;
            // Other buttons, such as the wheel's 4 and 5, are consumed without a callback and
            // without reporting input.
            if (b < 1 || b > 3) return true;
            // When the tray itself moves, its children get no ConfigureNotify, so the rectangle is
            // refreshed before the callback can ask for it.
            Place(*icon);
            const UINT msg = b == 1 ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP)
                             : b == 3 ? (down ? WM_RBUTTONDOWN : WM_RBUTTONUP)
                                      : (down ? WM_MBUTTONDOWN : WM_MBUTTONUP);
            Desktop::InputNotifyIcon(icon->Window, icon->Id, msg, {ev.xbutton.x_root, ev.xbutton.y_root});
            input = true;
            return true;
        }
        default:
            return true;
    }
}

} // namespace kx::x11
