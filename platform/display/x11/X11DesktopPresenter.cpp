#include "platform/display/x11/X11DesktopPresenter.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/display/x11/X11Shared.h"
#include "platform/display/x11/X11TrayIcons.h"
#include "platform/graphics/Icons.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/Desktop.h"
#include "platform/win/OwnFrame.h"
#include "platform/win/Windows.h"

#include <sys/select.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/shape.h>

namespace kx {

TX11WindowKind ClassifyTopLevel(DWORD style, DWORD exStyle, bool owned, const String& className, bool balloon,
                                bool ownFrame) {
    TX11WindowKind k;
    // WS_CAPTION holds WS_BORDER: a thin border alone is no system frame.
    const bool captioned = (style & WS_CAPTION) == WS_CAPTION;
    k.Decorated = captioned && !ownFrame;
    const bool framed = captioned || (style & WS_THICKFRAME);
    if ((style & WS_POPUP) && !framed && !(exStyle & WS_EX_DLGMODALFRAME) &&
        (exStyle & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE))) {
        String lower = className;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        k.OverrideRedirect = true;
        k.Decorated = false;
        k.Role = balloon                                                                          ? TX11WindowRole::Notification
                 : lower.find("hint") != String::npos || lower.find("tooltip") != String::npos ? TX11WindowRole::Tooltip
                 : lower.find("traywnd") != String::npos                                   ? TX11WindowRole::Dock
                                                                                          : TX11WindowRole::PopupMenu;
        return k;
    }
    if ((style & WS_POPUP) && !framed && (exStyle & WS_EX_LAYERED) && (owned || (exStyle & WS_EX_TRANSPARENT))) {
        // A picture that belongs to its owner's look (a layered border) or
        // that the pointer passes through: not a window to manage.
        k.OverrideRedirect = true;
        k.Decorated = false;
        k.Role = TX11WindowRole::Utility;
        return k;
    }
    if (exStyle & WS_EX_TOOLWINDOW)
        k.Role = TX11WindowRole::Utility;
    else if (owned || (exStyle & WS_EX_DLGMODALFRAME))
        k.Role = TX11WindowRole::Dialog;
    return k;
}

namespace {

using x11::MsUntil;
using x11::TClockPoint;

// A top-level window's show state, as the window system and the window
// manager each see it.
enum TShowState { ssNormal, ssMinimized, ssMaximized };

// One top-level window's X11 window.
struct TXWindow {
    HWND Hwnd = nullptr;
    ::Window Id = 0;
    TX11WindowKind Kind;
    TRect Rect;                // where the X window is (or was asked to go)
    // The system frame's width on each side (Left, Top, Right, Bottom) when
    // the window manager draws the frame: the X window is what lies inside,
    // so the form's caption is not shown twice. Zero otherwise.
    TRect Inset;
    std::vector<TRect> Asked;  // moves asked of the server and not yet confirmed
    bool Mapped = false;
    String Title;
    ::Window TransientFor = 0;
    TShowState State = ssNormal; // what the X side was last told or told us
    HICON Icon = nullptr;        // the icon last given to the window manager
    // What the X window shows: its surface as last put, Width x Height.
    std::vector<uint32_t> Shown;
    Integer ShownWidth = 0, ShownHeight = 0;
    uint64_t Puts = 0;
    uint64_t PixelsPut = 0;
    // The bounding shape last given (window coordinates): layered windows
    // and windows with a region show only their visible pixels.
    std::vector<TRect> Shape;
    bool Shaped = false;
    bool ShapeKnown = false;     // Shape is that of the pixels last put
    bool InputCleared = false;   // click-through: no input shape
    // A layered window or one with a region under a compositing manager:
    // an ARGB window that shows its premultiplied picture (alpha 0 outside
    // its region), blended by the manager; its input shape, not its
    // bounding shape, follows the visible pixels. Under a compositing
    // manager no window of ours has a bounding shape: a window manager's
    // frame and the compositing manager follow its changes badly (the holes
    // of a region taken away stay on the screen).
    bool Argb = false;
    uint64_t LayerVersion = 0;   // the picture last put (content and alpha)
    Byte LayerAlpha = 0;
    bool LayerKnown = false;
    std::vector<TRect> InputShape;
    bool InputShaped = false;
    bool Menu = false;           // a menu or drop-down list: the pointer is ours while it shows
    // The blur behind it last given to the compositor (X window coordinates).
    std::vector<TRect> Blur;
    bool Blurred = false;
    bool BlurKnown = false;
};

// The part of a window's rectangle inside its frame inset, never empty.
TRect Inside(const TRect& outer, const TRect& inset) {
    TRect r{outer.Left + inset.Left, outer.Top + inset.Top, outer.Right - inset.Right, outer.Bottom - inset.Bottom};
    r.Right = std::max(r.Right, r.Left + 1);
    r.Bottom = std::max(r.Bottom, r.Top + 1);
    return r;
}

TRect Outside(const TRect& inner, const TRect& inset) {
    return {inner.Left - inset.Left, inner.Top - inset.Top, inner.Right + inset.Right, inner.Bottom + inset.Bottom};
}

// The frame's sides of a window the window manager frames: its caption
// and borders, not its menu bar, which is the application's own. They are
// the window's own, as its non-client handling made them (a form skinner
// without a skin draws a frame of other widths than the system's); a
// minimised window has none to measure, and the system's stand for them.
TRect FrameInset(HWND hwnd) {
    RECT outer{}, client{};
    POINT origin{0, 0};
    TRect in;
    if (!IsIconic(hwnd) && GetWindowRect(hwnd, &outer) && GetClientRect(hwnd, &client) && ClientToScreen(hwnd, &origin)) {
        in = {origin.X - outer.Left, origin.Y - outer.Top, outer.Right - origin.X - client.Right,
              outer.Bottom - origin.Y - client.Bottom};
        RECT item{};
        if (HMENU menu = GetMenu(hwnd); menu && GetMenuItemRect(hwnd, menu, 0, &item))
            in.Top = std::min<Integer>(in.Top, item.Top - outer.Top);
    } else {
        RECT r{0, 0, 0, 0};
        if (!AdjustWindowRectEx(&r, DWORD(GetWindowLong(hwnd, GWL_STYLE)), FALSE, DWORD(GetWindowLong(hwnd, GWL_EXSTYLE))))
            return {};
        in = {-r.Left, -r.Top, r.Right, r.Bottom};
    }
    return {std::max<Integer>(in.Left, 0), std::max<Integer>(in.Top, 0), std::max<Integer>(in.Right, 0),
            std::max<Integer>(in.Bottom, 0)};
}

TShowState ShowStateOf(HWND hwnd) {
    return IsIconic(hwnd) ? ssMinimized : IsZoomed(hwnd) ? ssMaximized : ssNormal;
}

// The icon the window shows in its caption and task bar: its own, its
// class's, else the system's default application icon.
HICON IconOf(HWND hwnd) {
    for (WPARAM which : {ICON_BIG, ICON_SMALL})
        if (HICON i = reinterpret_cast<HICON>(SendMessage(hwnd, WM_GETICON, which, 0)); IsIcon(i)) return i;
    for (int which : {GCLP_HICON, GCLP_HICONSM})
        if (HICON i = reinterpret_cast<HICON>(GetClassLongPtr(hwnd, which)); IsIcon(i)) return i;
    return LoadIcon(nullptr, IDI_APPLICATION);
}

// _NET_WM_ICON's cardinals: each size as width, height and its pixels as
// straight-alpha 0xAARRGGBB, rows top-down.
std::vector<long> IconCardinals(HICON icon) {
    std::vector<long> out;
    std::vector<const TIconFrame*> frames;
    if (const std::vector<TIconFrame>* all = IconResourceOf(icon))
        for (const TIconFrame& f : *all) frames.push_back(&f);
    else if (const TIconFrame* one = IconFrameOf(icon))
        frames.push_back(one);
    for (const TIconFrame* f : frames) {
        const TRawImage& img = f->Image;
        // The window manager scales: sizes beyond its task bar's are of no use.
        if (img.Empty() || img.Width > 256 || img.Height > 256 || img.Pixels.size() != size_t(img.Width) * size_t(img.Height))
            continue;
        out.push_back(img.Width);
        out.push_back(img.Height);
        for (size_t k = 0; k < img.Pixels.size(); ++k) {
            const uint32_t p = img.Pixels[k];
            const bool masked = k < f->AndMask.size() && f->AndMask[k];
            const uint32_t alpha = f->HasAlpha ? p >> 24 : masked ? 0u : 255u;
            out.push_back(long((alpha << 24) | (p & 0x00FFFFFFu)));
        }
    }
    return out;
}

const char* TypeAtomName(TX11WindowRole r) {
    switch (r) {
        case TX11WindowRole::Dialog: return "_NET_WM_WINDOW_TYPE_DIALOG";
        case TX11WindowRole::Utility: return "_NET_WM_WINDOW_TYPE_UTILITY";
        case TX11WindowRole::PopupMenu: return "_NET_WM_WINDOW_TYPE_POPUP_MENU";
        case TX11WindowRole::Tooltip: return "_NET_WM_WINDOW_TYPE_TOOLTIP";
        case TX11WindowRole::Dock: return "_NET_WM_WINDOW_TYPE_DOCK";
        case TX11WindowRole::Notification: return "_NET_WM_WINDOW_TYPE_NOTIFICATION";
        default: return "_NET_WM_WINDOW_TYPE_NORMAL";
    }
}

// _NET_WM_MOVERESIZE directions, by hit-test code.
long MoveResizeDirection(LRESULT hit) {
    switch (hit) {
        case HTTOPLEFT: return 0;
        case HTTOP: return 1;
        case HTTOPRIGHT: return 2;
        case HTRIGHT: return 3;
        case HTBOTTOMRIGHT: return 4;
        case HTBOTTOM: return 5;
        case HTBOTTOMLEFT: return 6;
        case HTLEFT: return 7;
        case HTCAPTION: return 8;
        default: return -1;
    }
}

String TextOf(HWND hwnd) {
    int n = GetWindowTextLength(hwnd);
    if (n <= 0) return String();
    String text(size_t(n) + 1, '\0');
    int got = GetWindowText(hwnd, text.data(), n + 1);
    text.resize(size_t(std::max(got, 0)));
    return text;
}

String ClassOf(HWND hwnd) {
    char name[256] = {};
    GetClassName(hwnd, name, int(sizeof name));
    return name;
}

} // namespace

struct TX11DesktopPresenter::TImpl {
    Display* Dpy = nullptr;
    Visual* Vis = nullptr;
    int ScreenNo = 0;
    ::Window Root = 0;
    XErrorHandler OldHandler = nullptr;
    GC Gc = nullptr;
    std::vector<TXWindow> Windows;       // back to front, as last synchronised
    std::vector<::Window> Stacking;      // the order last asked of the server
    HWND Active = nullptr;               // the activation last passed between the two sides
    uint64_t Puts = 0;
    Time LastTime = CurrentTime;         // of the last user event, for focus requests
    Time LastCaptionPress = 0;
    bool CaptionPressHandedOver = false; // the manager took that press
    bool Manager = false;                // an EWMH window manager runs
    bool HasShape = false;               // the server has the shape extension
    Visual* ArgbVis = nullptr;           // the 32-bit visual, when the server has one
    Colormap ArgbColormap = 0;
    GC ArgbGc = nullptr;                 // a GC is for drawables of one depth
    Atom CompositorSelection = 0;
    bool Compositing = false;            // a compositing manager runs
    bool BlurHinted = false;             // _NET_SUPPORTED lists the blur hint
    // The server's RandR: its first event number, and whether it lists
    // monitors (1.5) or only CRTCs (1.2).
    bool HasRandR = false, RandRMonitors = false;
    int RandREvent = 0;
    ::Window Grab = 0;                   // the menu window holding the pointer grab
    ::Window Cancelled = 0;              // the menu window whose grab a press elsewhere ended
    bool SwallowRelease = false;         // the release of that press is not the window system's
    TPoint LastCaptionPoint;
    // Typed text through the input method; the clipboard as the X
    // selections, owned by a window of their own that is never shown.
    std::unique_ptr<x11::TInputMethod> Input;
    std::unique_ptr<x11::TSelections> Selections;
    std::unique_ptr<x11::TTrayIcons> Tray;
    ::Window SelectionWindow = 0;

    Atom A(const char* name) { return XInternAtom(Dpy, name, False); }

    TXWindow* Find(::Window id) {
        for (TXWindow& w : Windows)
            if (w.Id == id) return &w;
        return nullptr;
    }
    TXWindow* Find(HWND h) {
        for (TXWindow& w : Windows)
            if (w.Hwnd == h) return &w;
        return nullptr;
    }
    const TXWindow* Find(HWND h) const { return const_cast<TImpl*>(this)->Find(h); }

    // A 32-bit property's items (atoms, windows, cardinals); empty when it
    // is missing or of another type.
    std::vector<unsigned long> Longs(::Window w, Atom property, Atom type, long most = 4096) {
        Atom got = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> out;
        if (XGetWindowProperty(Dpy, w, property, 0, most, False, type, &got, &format, &n, &after, &data) == Success &&
            data && format == 32 && got == type) {
            const unsigned long* items = reinterpret_cast<unsigned long*>(data);
            out.assign(items, items + n);
        }
        if (data) XFree(data);
        return out;
    }

    // An EWMH window manager runs: its check window exists (a stale one
    // means the manager is gone). Looked up again when the root's check
    // property changes and whenever a request depends on it.
    bool LookForManager() {
        const std::vector<unsigned long> check = Longs(Root, A("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 1);
        XWindowAttributes attr{};
        Manager = check.size() == 1 && check[0] && XGetWindowAttributes(Dpy, ::Window(check[0]), &attr);
        return Manager;
    }
    bool ManagerRunning() const { return Manager; }

    // The running window manager lists this in _NET_SUPPORTED.
    bool ManagerSupports(const char* name) {
        if (!LookForManager()) return false;
        const std::vector<unsigned long> atoms = Longs(Root, A("_NET_SUPPORTED"), XA_ATOM);
        return std::find(atoms.begin(), atoms.end(), A(name)) != atoms.end();
    }

    // A compositing manager runs and can blend ARGB windows: the window
    // system's desktop composes.
    void LookForCompositor() {
        Compositing = ArgbVis && XGetSelectionOwner(Dpy, CompositorSelection) != None;
        if (Desktop::CompositionEnabled() != Compositing) Desktop::SetCompositionEnabled(Compositing);
        OfferBlur();
    }

    // The desktop blurs behind a window that asks with the blur hint when
    // it composes and its manager lists the hint (read again when the root's
    // list or its manager changes; a manager that starts or stops composing
    // changes its list, so the compositor is looked for again too).
    void LookForBlurHint() {
        BlurHinted = ManagerSupports("_KDE_NET_WM_BLUR_BEHIND_REGION");
        LookForCompositor();
    }
    void OfferBlur() {
        const bool offered = Compositing && BlurHinted;
        if (Desktop::BlurBehindOffered() != offered) Desktop::SetBlurBehindOffered(offered);
    }

    // The screen and its work area as the desktop announces them
    // (_NET_WORKAREA of the current desktop; the whole screen without one).
    // The monitors as RandR lists them, the primary first; the whole screen
    // when the server names none. Rectangles from the server are kept
    // inside the screen.
    std::vector<TRect> ReadMonitors(const TRect& screen) {
        std::vector<TRect> out;
        bool primaryFirst = false;
        auto add = [&](TRect r, bool primary) {
            r = r.Intersected(screen);
            if (r.IsEmpty() || std::find(out.begin(), out.end(), r) != out.end()) return;
            if (primary && !primaryFirst) {
                out.insert(out.begin(), r);
                primaryFirst = true;
            } else {
                out.push_back(r);
            }
        };
        if (RandRMonitors) {
            int n = 0;
            if (XRRMonitorInfo* m = XRRGetMonitors(Dpy, Root, True, &n)) {
                for (int i = 0; i < n; ++i) add(Bounds(m[i].x, m[i].y, m[i].width, m[i].height), m[i].primary);
                XRRFreeMonitors(m);
            }
        } else if (HasRandR) {
            if (XRRScreenResources* res = XRRGetScreenResourcesCurrent(Dpy, Root)) {
                const RROutput primary = XRRGetOutputPrimary(Dpy, Root);
                for (int i = 0; i < res->ncrtc; ++i) {
                    XRRCrtcInfo* c = XRRGetCrtcInfo(Dpy, res, res->crtcs[i]);
                    if (!c) continue;
                    bool isPrimary = false;
                    for (int o = 0; o < c->noutput; ++o) isPrimary = isPrimary || c->outputs[o] == primary;
                    if (c->mode != None) add(Bounds(c->x, c->y, Integer(c->width), Integer(c->height)), isPrimary);
                    XRRFreeCrtcInfo(c);
                }
                XRRFreeScreenResources(res);
            }
        }
        if (out.empty()) out.push_back(screen);
        return out;
    }

    void ReadScreen() {
        const TRect screen = Bounds(0, 0, DisplayWidth(Dpy, ScreenNo), DisplayHeight(Dpy, ScreenNo));
        TRect work = screen;
        const std::vector<unsigned long> areas = Longs(Root, A("_NET_WORKAREA"), XA_CARDINAL);
        const std::vector<unsigned long> current = Longs(Root, A("_NET_CURRENT_DESKTOP"), XA_CARDINAL, 1);
        size_t at = current.size() == 1 ? size_t(current[0]) * 4 : 0;
        if (at + 4 > areas.size()) at = 0;
        if (areas.size() >= at + 4) {
            // Cardinals from another client: clamped before they become a rectangle.
            auto c = [&](size_t i) { return Integer(std::min<unsigned long>(areas[at + i], 1u << 20)); };
            const TRect r = Bounds(c(0), c(1), c(2), c(3)).Intersected(screen);
            if (!r.IsEmpty()) work = r;
        }
        // The desktop gives one work area over all monitors: each monitor's
        // is its part of it.
        std::vector<TMonitorConfig> monitors;
        for (const TRect& m : ReadMonitors(screen)) {
            const TRect w = m.Intersected(work);
            monitors.push_back({m, w.IsEmpty() ? m : w});
        }
        const std::vector<TMonitorConfig>& now = Desktop::Monitors();
        bool same = now.size() == monitors.size();
        for (size_t i = 0; same && i < now.size(); ++i)
            same = now[i].Monitor == monitors[i].Monitor && now[i].Work == monitors[i].Work;
        if (!same) Desktop::SetMonitors(monitors);
    }

    void SendToRoot(::Window w, Atom type, long l0, long l1, long l2, long l3, long l4) {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = w;
        ev.xclient.message_type = type;
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = l0;
        ev.xclient.data.l[1] = l1;
        ev.xclient.data.l[2] = l2;
        ev.xclient.data.l[3] = l3;
        ev.xclient.data.l[4] = l4;
        XSendEvent(Dpy, Root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    }

    void SetSizeHints(const TXWindow& w) {
        if (XSizeHints* h = XAllocSizeHints()) {
            // Our position stands: the window manager places the frame
            // around it rather than moving the window.
            h->flags = USPosition | USSize | PPosition | PSize | PWinGravity;
            h->x = w.Rect.Left;
            h->y = w.Rect.Top;
            h->width = w.Rect.Width();
            h->height = w.Rect.Height();
            h->win_gravity = StaticGravity;
            XSetWMNormalHints(Dpy, w.Id, h);
            XFree(h);
        }
    }

    void SetTitle(TXWindow& w, const String& title) {
        w.Title = title;
        XStoreName(Dpy, w.Id, title.c_str());
        XChangeProperty(Dpy, w.Id, A("_NET_WM_NAME"), A("UTF8_STRING"), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.data()), int(title.size()));
    }

    void SetTransient(TXWindow& w, ::Window owner) {
        w.TransientFor = owner;
        if (owner)
            XSetTransientForHint(Dpy, w.Id, owner);
        else
            XDeleteProperty(Dpy, w.Id, XA_WM_TRANSIENT_FOR);
    }

    // Asks the manager for its frame or for none, as the window's kind says;
    // a managed window takes the change as it stands.
    void SetDecoration(const TXWindow& w) {
        if (w.Kind.Decorated) {
            XDeleteProperty(Dpy, w.Id, A("_MOTIF_WM_HINTS"));
            return;
        }
        // flags, functions, decorations, input mode, status: decorations given, none.
        long motif[5] = {2, 0, 0, 0, 0};
        XChangeProperty(Dpy, w.Id, A("_MOTIF_WM_HINTS"), A("_MOTIF_WM_HINTS"), 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(motif), 5);
    }

    void Create(TXWindow& w) {
        XSetWindowAttributes a{};
        a.background_pixel = BlackPixel(Dpy, ScreenNo);
        a.event_mask = ExposureMask | PointerMotionMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask |
                       KeyReleaseMask | StructureNotifyMask | FocusChangeMask | PropertyChangeMask;
        a.override_redirect = w.Kind.OverrideRedirect ? True : False;
        unsigned long mask = CWBackPixel | CWEventMask | CWOverrideRedirect;
        if (w.Argb) {
            // Another visual than the root's needs its own colormap and border.
            a.background_pixel = 0;
            a.border_pixel = 0;
            a.colormap = ArgbColormap;
            mask |= CWBorderPixel | CWColormap;
        }
        w.Id = XCreateWindow(Dpy, Root, w.Rect.Left, w.Rect.Top, unsigned(std::max<Integer>(w.Rect.Width(), 1)),
                             unsigned(std::max<Integer>(w.Rect.Height(), 1)), 0, w.Argb ? 32 : 24, InputOutput,
                             w.Argb ? ArgbVis : Vis, mask, &a);
        if (XWMHints* wm = XAllocWMHints()) {
            wm->flags = InputHint | StateHint;
            wm->input = w.Kind.OverrideRedirect ? False : True;
            wm->initial_state = NormalState;
            XSetWMHints(Dpy, w.Id, wm);
            XFree(wm);
        }
        if (XClassHint* cls = XAllocClassHint()) {
            String name = "kxskin";
            cls->res_name = name.data();
            cls->res_class = name.data();
            XSetClassHint(Dpy, w.Id, cls);
            XFree(cls);
        }
        // The manager asks before it closes or focuses the window: the
        // window system decides (a disabled owner passes the focus on).
        Atom protocols[] = {A("WM_DELETE_WINDOW"), A("WM_TAKE_FOCUS")};
        XSetWMProtocols(Dpy, w.Id, protocols, w.Kind.OverrideRedirect ? 1 : 2);
        Atom type = A(TypeAtomName(w.Kind.Role));
        XChangeProperty(Dpy, w.Id, A("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&type), 1);
        if (!w.Kind.Decorated) SetDecoration(w);
        SetSizeHints(w);
        w.Mapped = false;
        w.Asked.clear();
        w.State = ssNormal;
        w.Icon = nullptr;
        w.Shown.clear();
        w.ShownWidth = w.ShownHeight = 0;
        w.Shape.clear();
        w.Shaped = false;
        w.ShapeKnown = false;
        w.InputCleared = false;
        w.LayerKnown = false;
        w.InputShape.clear();
        w.InputShaped = false;
        w.Blur.clear();
        w.Blurred = false;
        w.BlurKnown = false;
    }

    // _NET_WM_STATE's change of one or two states (1 add, 0 remove); before
    // the window is mapped the manager reads the property instead.
    void ChangeNetState(TXWindow& w, long action, const char* first, const char* second) {
        if (w.Mapped) {
            SendToRoot(w.Id, A("_NET_WM_STATE"), action, long(A(first)), second ? long(A(second)) : 0, 1, 0);
            return;
        }
        std::vector<unsigned long> states = Longs(w.Id, A("_NET_WM_STATE"), XA_ATOM);
        for (const char* name : {first, second}) {
            if (!name) continue;
            const unsigned long a = A(name);
            states.erase(std::remove(states.begin(), states.end(), a), states.end());
            if (action == 1) states.push_back(a);
        }
        XChangeProperty(Dpy, w.Id, A("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(states.data()), int(states.size()));
    }

    // The window system minimised, maximised or restored the window: the
    // manager is asked to do the same (without one, a minimised window
    // just leaves the screen).
    void AskState(TXWindow& w, TShowState want) {
        if (want == w.State) return;
        const bool manager = LookForManager();
        if (w.State == ssMaximized && want != ssMaximized)
            ChangeNetState(w, 0, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
        if (want == ssMaximized)
            ChangeNetState(w, 1, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
        if (want == ssMinimized) {
            if (!manager) {
                if (w.Mapped) XUnmapWindow(Dpy, w.Id);
                w.Mapped = false;
            } else if (w.Mapped) {
                XIconifyWindow(Dpy, w.Id, ScreenNo);
            } else {
                // Shown minimised: it starts as an icon.
                if (XWMHints* wm = XAllocWMHints()) {
                    wm->flags = InputHint | StateHint;
                    wm->input = True;
                    wm->initial_state = IconicState;
                    XSetWMHints(Dpy, w.Id, wm);
                    XFree(wm);
                }
                XMapWindow(Dpy, w.Id);
                w.Mapped = true;
            }
        } else if (w.State == ssMinimized && manager) {
            // Mapping an icon again is the request to restore it.
            XMapWindow(Dpy, w.Id);
            w.Mapped = true;
        }
        w.State = want;
    }

    // The state the window manager gives the window.
    TShowState ManagerState(const TXWindow& w) {
        const std::vector<unsigned long> wmState = Longs(w.Id, A("WM_STATE"), A("WM_STATE"), 2);
        const std::vector<unsigned long> net = Longs(w.Id, A("_NET_WM_STATE"), XA_ATOM);
        auto has = [&](const char* name) { return std::find(net.begin(), net.end(), A(name)) != net.end(); };
        if ((!wmState.empty() && wmState[0] == IconicState) || has("_NET_WM_STATE_HIDDEN")) return ssMinimized;
        if (has("_NET_WM_STATE_MAXIMIZED_VERT") && has("_NET_WM_STATE_MAXIMIZED_HORZ")) return ssMaximized;
        return ssNormal;
    }

    // The manager minimised, maximised or restored the window: the window
    // system follows, and is not asked back.
    bool StateChanged(TXWindow& w) {
        if (!w.Mapped || !ManagerRunning()) return false;
        const TShowState x = ManagerState(w);
        if (x == w.State) return false;
        // A window the manager has not yet managed has no WM_STATE: not a restore.
        if (x == ssNormal && w.State == ssMinimized && Longs(w.Id, A("WM_STATE"), A("WM_STATE"), 2).empty()) return false;
        w.State = x;
        if (ShowStateOf(w.Hwnd) == x) return false;
        ShowWindow(w.Hwnd, x == ssMinimized ? SW_MINIMIZE : x == ssMaximized ? SW_MAXIMIZE : SW_RESTORE);
        return true;
    }

    void SetIcon(TXWindow& w, HICON icon) {
        w.Icon = icon;
        const std::vector<long> cardinals = IconCardinals(icon);
        if (cardinals.empty())
            XDeleteProperty(Dpy, w.Id, A("_NET_WM_ICON"));
        else
            XChangeProperty(Dpy, w.Id, A("_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(cardinals.data()), int(cardinals.size()));
    }

    void Destroy(TXWindow& w) {
        if (w.Id) Input->Forget(w.Id);
        if (w.Id) XDestroyWindow(Dpy, w.Id);
        w.Id = 0;
        w.Mapped = false;
    }

    // Puts part of what the window shows (window coordinates).
    void Put(TXWindow& w, TRect r) {
        r = r.Intersected({0, 0, w.ShownWidth, w.ShownHeight});
        if (r.IsEmpty() || !w.Id || !w.Mapped) return;
        XImage* image = w.Argb ? x11::WrapPixels(Dpy, ArgbVis, w.Shown.data(), w.ShownWidth, w.ShownHeight, w.ShownWidth * 4, 32)
                               : x11::WrapPixels(Dpy, Vis, w.Shown.data(), w.ShownWidth, w.ShownHeight, w.ShownWidth * 4);
        if (!image) return;
        XPutImage(Dpy, w.Id, w.Argb ? ArgbGc : Gc, image, r.Left, r.Top, r.Left, r.Top, unsigned(r.Width()), unsigned(r.Height()));
        x11::FreeWrapped(image);
        ++Puts;
        ++w.Puts;
        w.PixelsPut += uint64_t(r.Width()) * uint64_t(r.Height());
    }

    // Puts what changed of the window's surface inside these rectangles
    // (window coordinates): a window drawn over by another, or drawn again
    // alike, sends nothing. A new size shows whole.
    // True when something was put.
    bool Update(TXWindow& w, const TSurface& s, const std::vector<TRect>& parts) {
        if (!w.Id || !w.Mapped || !s.Bits) return false;
        const Integer left = w.Inset.Left, top = w.Inset.Top;
        const Integer width = std::min(s.Width - left, w.Rect.Width()), height = std::min(s.Height - top, w.Rect.Height());
        if (width <= 0 || height <= 0) return false;
        bool all = false;
        if (width != w.ShownWidth || height != w.ShownHeight) {
            w.ShownWidth = width;
            w.ShownHeight = height;
            w.Shown.assign(size_t(width) * size_t(height), 0);
            all = true;
        }
        const TRect whole{0, 0, width, height};
        std::vector<TRect> bands;
        for (const TRect& part : all ? std::vector<TRect>{whole} : parts) {
            const TRect r = part.Intersected(whole);
            if (r.IsEmpty()) continue;
            const uint32_t* origin = s.Bits + ptrdiff_t(top) * s.Stride + left;
            std::vector<TRect> b = x11::CopyChanges(origin, s.Stride, w.Shown.data(), width, r, all);
            bands.insert(bands.end(), b.begin(), b.end());
        }
        for (const TRect& b : bands) Put(w, b);
        return !bands.empty();
    }

    // The window's shape on the X side: what it shows of itself, by the
    // compositor's rules (region, colour key, per-pixel alpha); a window the
    // pointer passes through takes no input at all.
    void Reshape(TXWindow& w, const TCompositorLayer& layer, bool transparent) {
        const TSnapshot picture = RenderLayer(layer);
        if (w.Argb) {
            PutPicture(w, picture, layer);
            SetInputShape(w, Visible(w, picture), transparent);
            return;
        }
        std::vector<TRect> rects = Visible(w, picture);
        const TRect bounds{0, 0, std::max<Integer>(picture.Width - w.Inset.Left - w.Inset.Right, 1),
                           std::max<Integer>(picture.Height - w.Inset.Top - w.Inset.Bottom, 1)};
        const bool whole = rects.size() == 1 && rects[0] == bounds;
        if (whole) {
            if (w.Shaped) XShapeCombineMask(Dpy, w.Id, ShapeBounding, 0, 0, None, ShapeSet);
            w.Shaped = false;
            w.Shape.clear();
        } else if (!w.Shaped || rects != w.Shape) {
            XShapeCombineRectangles(Dpy, w.Id, ShapeBounding, 0, 0, XRects(rects).data(), int(rects.size()), ShapeSet, Unsorted);
            w.Shaped = true;
            w.Shape = std::move(rects);
        }
        w.ShapeKnown = true;
        SetClickThrough(w, transparent);
    }

    static std::vector<XRectangle> XRects(const std::vector<TRect>& rects) {
        std::vector<XRectangle> xr;
        xr.reserve(rects.size());
        for (const TRect& r : rects)
            xr.push_back({short(r.Left), short(r.Top), (unsigned short)r.Width(), (unsigned short)r.Height()});
        return xr;
    }

    // The ARGB window's picture: what changed of it is put.
    void PutPicture(TXWindow& w, const TSnapshot& picture, const TCompositorLayer& layer) {
        w.LayerKnown = true;
        w.LayerVersion = layer.ContentVersion;
        w.LayerAlpha = layer.Alpha;
        const Integer width = std::min(picture.Width, w.Rect.Width()), height = std::min(picture.Height, w.Rect.Height());
        if (width <= 0 || height <= 0 || !w.Mapped) return;
        bool all = false;
        if (width != w.ShownWidth || height != w.ShownHeight) {
            w.ShownWidth = width;
            w.ShownHeight = height;
            w.Shown.assign(size_t(width) * size_t(height), 0);
            all = true;
        }
        for (const TRect& b : x11::CopyChanges(picture.Pixels.data(), picture.Width, w.Shown.data(), width, {0, 0, width, height}, all))
            Put(w, b);
    }

    // An ARGB window takes input where it shows (alpha above 0, not keyed
    // out), none at all when the pointer passes through it.
    void SetInputShape(TXWindow& w, std::vector<TRect> rects, bool transparent) {
        w.ShapeKnown = true;
        if (!HasShape) return;
        if (transparent) rects.clear();
        if (w.InputShaped && rects == w.InputShape) return;
        XShapeCombineRectangles(Dpy, w.Id, ShapeInput, 0, 0, XRects(rects).data(), int(rects.size()), ShapeSet, Unsorted);
        w.InputShaped = true;
        w.InputShape = std::move(rects);
    }

    // The rectangles of a window's picture that show (alpha above 0), in the
    // X window's coordinates: a framed window's starts inside the frame.
    std::vector<TRect> Visible(const TXWindow& w, const TSnapshot& picture) {
        std::vector<TRect> rects;
        std::vector<TRect> row, last;
        size_t lastStart = 0;
        for (Integer y = 0; y < picture.Height; ++y) {
            row.clear();
            const uint32_t* p = picture.Pixels.data() + size_t(y) * size_t(picture.Width);
            for (Integer x = 0; x < picture.Width;) {
                if (!(p[x] >> 24)) {
                    ++x;
                    continue;
                }
                const Integer start = x;
                while (x < picture.Width && (p[x] >> 24)) ++x;
                row.push_back({start, y, x, y + 1});
            }
            // A row cut as the one above it makes those rectangles taller.
            bool same = y > 0 && row.size() == last.size();
            for (size_t i = 0; same && i < row.size(); ++i) same = row[i].Left == last[i].Left && row[i].Right == last[i].Right;
            if (same) {
                for (size_t i = lastStart; i < rects.size(); ++i) rects[i].Bottom = y + 1;
            } else {
                lastStart = rects.size();
                rects.insert(rects.end(), row.begin(), row.end());
            }
            last.swap(row);
        }
        if (w.Inset != TRect{}) {
            const TRect bounds{0, 0, std::max<Integer>(picture.Width - w.Inset.Left - w.Inset.Right, 1),
                               std::max<Integer>(picture.Height - w.Inset.Top - w.Inset.Bottom, 1)};
            std::vector<TRect> inside;
            for (const TRect& r : rects)
                if (const TRect c = r.Offset(-w.Inset.Left, -w.Inset.Top).Intersected(bounds); !c.IsEmpty()) inside.push_back(c);
            rects.swap(inside);
        }
        return rects;
    }

    // The blur the desktop was asked for behind the window, as the
    // compositor's hint (_KDE_NET_WM_BLUR_BEHIND_REGION: x, y, width and
    // height of each rectangle, in the X window's coordinates, so inside a
    // manager's frame): given again when it or the window's size changes,
    // taken away when there is none.
    void SetBlur(TXWindow& w, const TDesktopWindow& d) {
        std::vector<TRect> rects;
        const TRect bounds{0, 0, w.Rect.Width(), w.Rect.Height()};
        if (d.BlurBehind && !d.BlurRegion) rects.push_back(bounds);
        if (d.BlurBehind && d.BlurRegion)
            for (const TRect& r : RegionRects(d.BlurRegion))
                if (const TRect c = r.Offset(-w.Inset.Left, -w.Inset.Top).Intersected(bounds); !c.IsEmpty()) rects.push_back(c);
        const bool blurred = !rects.empty();
        if (w.BlurKnown && blurred == w.Blurred && rects == w.Blur) return;
        const Atom property = A("_KDE_NET_WM_BLUR_BEHIND_REGION");
        if (!blurred) {
            XDeleteProperty(Dpy, w.Id, property);
        } else {
            std::vector<long> cardinals;
            for (const TRect& r : rects)
                for (Integer v : {r.Left, r.Top, r.Width(), r.Height()}) cardinals.push_back(long(v));
            XChangeProperty(Dpy, w.Id, property, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(cardinals.data()), int(cardinals.size()));
        }
        w.Blur = std::move(rects);
        w.Blurred = blurred;
        w.BlurKnown = true;
    }

    void Unshape(TXWindow& w) {
        w.ShapeKnown = false;
        if (w.Shaped) XShapeCombineMask(Dpy, w.Id, ShapeBounding, 0, 0, None, ShapeSet);
        w.Shaped = false;
        w.Shape.clear();
    }

    void SetClickThrough(TXWindow& w, bool through) {
        if (through == w.InputCleared || !HasShape) return;
        if (through)
            XShapeCombineRectangles(Dpy, w.Id, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
        else
            XShapeCombineMask(Dpy, w.Id, ShapeInput, 0, 0, None, ShapeSet);
        w.InputCleared = through;
    }

    void Sync(const std::vector<TDesktopWindow>& shown) {
        const bool manager = LookForManager();
        // Only layered windows and windows with a region care whether a
        // compositing manager blends.
        if (ArgbVis && std::any_of(shown.begin(), shown.end(), [](const TDesktopWindow& d) { return d.Layered || d.Region; }))
            LookForCompositor();
        std::vector<TXWindow> next;
        next.reserve(shown.size());
        for (const TDesktopWindow& d : shown) {
            TXWindow w;
            auto old = std::find_if(Windows.begin(), Windows.end(), [&](const TXWindow& x) { return x.Hwnd == d.Handle; });
            if (old != Windows.end()) {
                w = std::move(*old);
                Windows.erase(old);
            }
            w.Hwnd = d.Handle;
            HWND owner = GetWindow(d.Handle, GW_OWNER);
            ::Window ownerId = 0;
            for (const TXWindow& o : next)
                if (o.Hwnd == owner) ownerId = o.Id;
            const TX11WindowKind kind = ClassifyTopLevel(
                DWORD(GetWindowLong(d.Handle, GWL_STYLE)), DWORD(GetWindowLong(d.Handle, GWL_EXSTYLE)), ownerId != 0,
                ClassOf(d.Handle), Desktop::IsNotifyBalloon(d.Handle), GetProp(d.Handle, kOwnFrameProp) != nullptr);
            // A layered window or a shaped one blended by the compositing
            // manager is an ARGB window; the visual is the window's for its
            // life, so a change makes the X window anew.
            const bool argb = Compositing && (d.Layered || d.Region) && !kind.Decorated;
            // A form whose skin comes or goes keeps its X window: only the
            // manager's frame around it changes.
            const bool redecorate = w.Id && argb == w.Argb && kind.Decorated != w.Kind.Decorated &&
                                    kind.Role == w.Kind.Role && kind.OverrideRedirect == w.Kind.OverrideRedirect;
            if (w.Id && !redecorate && (!(kind == w.Kind) || argb != w.Argb)) Destroy(w);
            w.Kind = kind;
            w.Argb = argb;
            if (redecorate) {
                SetDecoration(w);
                // The manager, framing it anew, may tell of the old place
                // first: that is no move of the user's.
                w.Asked.push_back(w.Rect);
            }
            const TShowState state = ShowStateOf(d.Handle);
            // A minimised window keeps the frame it had.
            if (!w.Id || redecorate || state != ssMinimized)
                w.Inset = kind.Decorated && manager ? FrameInset(d.Handle) : TRect{};
            const TRect want = Inside(d.Rect, w.Inset);
            // Menus and drop-down lists, not a pop-up that merely stays on top.
            w.Menu = kind.Role == TX11WindowRole::PopupMenu &&
                     (DWORD(GetWindowLong(d.Handle, GWL_EXSTYLE)) & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE));
            // The state goes first: the manager keeps the place a window had
            // when it was maximised, to give it back when it is restored.
            if (w.Id && !w.Kind.OverrideRedirect) AskState(w, state);
            if (!w.Id) {
                w.Rect = want;
                if (state == ssMinimized) {
                    WINDOWPLACEMENT wp{};
                    if (GetWindowPlacement(d.Handle, &wp)) w.Rect = Inside(wp.rcNormalPosition, w.Inset);
                }
                Create(w);
                w.Title.clear();
                w.TransientFor = 0;
            } else if (w.Rect != want && state != ssMinimized) {
                // A minimised window keeps its place on the X side: the
                // manager shows it there again when it is restored.
                w.Rect = want;
                w.Asked.push_back(want);
                if (w.Asked.size() > 16) w.Asked.erase(w.Asked.begin());
                XMoveResizeWindow(Dpy, w.Id, want.Left, want.Top, unsigned(want.Width()), unsigned(want.Height()));
                SetSizeHints(w);
            }
            String title = TextOf(d.Handle);
            if (title != w.Title || !w.Mapped) SetTitle(w, title);
            if (!w.Kind.OverrideRedirect && ownerId != w.TransientFor) SetTransient(w, ownerId);
            if (!w.Kind.OverrideRedirect) {
                if (HICON icon = IconOf(d.Handle); icon != w.Icon) SetIcon(w, icon);
                AskState(w, state);
            }
            if (!w.Mapped && state != ssMinimized) {
                XMapWindow(Dpy, w.Id);
                w.Mapped = true;
            }
            next.push_back(std::move(w));
        }
        // What is no longer shown is withdrawn, and destroyed with its window.
        for (TXWindow& gone : Windows) {
            if (!IsWindow(gone.Hwnd)) {
                Destroy(gone);
                continue;
            }
            if (gone.Mapped || gone.State == ssMinimized) XWithdrawWindow(Dpy, gone.Id, ScreenNo);
            gone.Mapped = false;
            gone.State = ssNormal;
            next.insert(next.begin(), std::move(gone));
        }
        Windows = std::move(next);

        std::vector<::Window> order;
        for (const TXWindow& w : Windows)
            if (w.Mapped) order.push_back(w.Id);
        if (order != Stacking) {
            // Raised back to front, the last is on top; the manager turns
            // each raise of a window it frames into a raise of the frame.
            for (::Window id : order) XRaiseWindow(Dpy, id);
            Stacking = order;
        }

        GrabForMenus();

        HWND active = GetActiveWindow();
        if (active != Active) {
            Active = active;
            const TXWindow* w = Find(active);
            if (w && w->Mapped && !w->Kind.OverrideRedirect) {
                if (ManagerSupports("_NET_ACTIVE_WINDOW"))
                    SendToRoot(w->Id, A("_NET_ACTIVE_WINDOW"), 1, long(LastTime), 0, 0, 0);
                else
                    XSetInputFocus(Dpy, w->Id, RevertToParent, CurrentTime);
            }
        }
    }

    // While a menu shows, the pointer is grabbed (reported to our windows as
    // usual), so that a press on another program reaches us and closes it.
    void GrabForMenus() {
        ::Window on = 0;
        for (auto it = Windows.rbegin(); it != Windows.rend() && !on; ++it)
            if (it->Mapped && it->Menu) on = it->Id;
        if (on != Cancelled) Cancelled = 0;
        if (on == Grab || (on && on == Cancelled)) return;
        if (!on) {
            XUngrabPointer(Dpy, CurrentTime);
            Grab = 0;
            return;
        }
        const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
        Grab = XGrabPointer(Dpy, on, True, mask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess
                   ? on
                   : 0;
    }

    // A press outside all our windows while a menu held the pointer: the
    // user clicked another program, and menus, drop-down lists and captures
    // end as when the application loses the activation.
    void PressedElsewhere() {
        XUngrabPointer(Dpy, CurrentTime);
        Cancelled = Grab;
        Grab = 0;
        SwallowRelease = true;
        if (HWND cap = GetCapture()) SendMessage(cap, WM_CANCELMODE, 0, 0);
        EndMenu();
        if (HWND active = GetActiveWindow()) SendMessage(active, WM_CANCELMODE, 0, 0);
    }

    const TDesktopWindow* Shown(const std::vector<TDesktopWindow>& list, HWND h) {
        for (const TDesktopWindow& d : list)
            if (d.Handle == h) return &d;
        return nullptr;
    }

    // The window's place on the root, from a ConfigureNotify.
    TRect RootRect(const XConfigureEvent& e) {
        Integer x = e.x, y = e.y;
        if (!e.send_event) {
            // A real event of a framed window is relative to the frame.
            int rx = 0, ry = 0;
            ::Window child = 0;
            if (XTranslateCoordinates(Dpy, e.window, Root, 0, 0, &rx, &ry, &child)) {
                x = rx;
                y = ry;
            }
        }
        return Bounds(x, y, e.width, e.height);
    }

    void Configured(const XConfigureEvent& e) {
        TXWindow* w = Find(e.window);
        if (!w) return;
        const TRect r = RootRect(e);
        auto asked = std::find(w->Asked.begin(), w->Asked.end(), r);
        if (asked != w->Asked.end()) {
            // Our own request arriving: the window system is already there.
            w->Asked.erase(w->Asked.begin(), asked + 1);
            return;
        }
        if (r == w->Rect) return;
        // A manager maximising or restoring a window may move it before its
        // state says so: the state goes first, so that the window system
        // keeps the place to restore to.
        StateChanged(*w);
        w->Rect = r;
        w->Asked.clear();
        RECT now{};
        const TRect outer = Outside(r, w->Inset);
        if (IsIconic(w->Hwnd) || !GetWindowRect(w->Hwnd, &now) || TRect(now) == outer) return;
        // The window manager moved or sized it: the window system follows
        // without asking the server again, since Rect already says so.
        SetWindowPos(w->Hwnd, nullptr, outer.Left, outer.Top, outer.Width(), outer.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // A press on the caption or a sizing border goes to the window manager
    // when one can move windows; true when it took it.
    bool HandOver(TXWindow& w, const XButtonEvent& e) {
        if (e.button != 1 || w.Kind.OverrideRedirect || !IsWindowEnabled(w.Hwnd)) return false;
        const LRESULT hit = SendMessage(w.Hwnd, WM_NCHITTEST, 0, MAKELPARAM(WORD(e.x_root), WORD(e.y_root)));
        const long direction = MoveResizeDirection(hit);
        if (direction < 0) return false;
        // The second press of a double click stays ours (maximise and the like).
        const bool second = hit == HTCAPTION && e.time - LastCaptionPress <= GetDoubleClickTime() &&
                            std::abs(e.x_root - LastCaptionPoint.X) <= 4 && std::abs(e.y_root - LastCaptionPoint.Y) <= 4;
        LastCaptionPress = hit == HTCAPTION && !second ? e.time : 0;
        LastCaptionPoint = {e.x_root, e.y_root};
        const bool first = CaptionPressHandedOver;
        CaptionPressHandedOver = false;
        if (second && first) {
            // The window system never heard of the click the manager took:
            // it hears of it now, so that this press makes its double click.
            x11::FeedButton(e.button, true);
            x11::FeedButton(e.button, false);
        }
        if (second || !ManagerSupports("_NET_WM_MOVERESIZE")) return false;
        CaptionPressHandedOver = hit == HTCAPTION;
        XUngrabPointer(Dpy, e.time);
        SendToRoot(w.Id, A("_NET_WM_MOVERESIZE"), e.x_root, e.y_root, direction, 1, 1);
        return true;
    }

    // The manager offers the window the keyboard: a window a modal dialog
    // disabled passes it to the window that is active instead.
    bool TakeFocus(TXWindow& w, Time time) {
        HWND target = w.Hwnd;
        if (!IsWindowEnabled(target)) {
            HWND active = GetActiveWindow();
            target = active && IsWindowEnabled(active) ? active : nullptr;
        }
        TXWindow* t = target ? Find(target) : nullptr;
        if (!t || !t->Mapped) return false;
        XSetInputFocus(Dpy, t->Id, RevertToParent, time);
        if (GetActiveWindow() == target) return false;
        Active = target;
        SetActiveWindow(target);
        return true;
    }

    // Root properties: the work area, the manager coming or going, another
    // program made active; on our windows, the manager's states.
    bool PropertyChanged(const XPropertyEvent& e) {
        if (e.window != Root) {
            TXWindow* w = Find(e.window);
            if (!w || (e.atom != A("WM_STATE") && e.atom != A("_NET_WM_STATE"))) return false;
            return StateChanged(*w);
        }
        if (e.atom == A("_NET_WORKAREA") || e.atom == A("_NET_CURRENT_DESKTOP")) {
            ReadScreen();
            return true;
        }
        if (e.atom == A("_NET_SUPPORTING_WM_CHECK") || e.atom == A("_NET_SUPPORTED")) {
            LookForBlurHint();
            return false;
        }
        if (e.atom == A("_NET_ACTIVE_WINDOW")) {
            // Our own windows' activation arrives as their focus; a window of
            // another program deactivates ours, as the user clicking it would.
            const std::vector<unsigned long> v = Longs(Root, A("_NET_ACTIVE_WINDOW"), XA_WINDOW, 1);
            if (v.size() != 1 || !v[0] || Find(::Window(v[0])) || !GetActiveWindow()) return false;
            Active = nullptr;
            SetActiveWindow(nullptr);
            return true;
        }
        return false;
    }

    // True when the event was input, a close or a move the window system took.
    bool Handle(XEvent& ev) {
        if (Selections->Handle(ev)) return false;
        if (bool input = false; Tray->Handle(ev, input)) return input;
        if (HasRandR && (ev.type == RandREvent + RRScreenChangeNotify || ev.type == RandREvent + RRNotify)) {
            XRRUpdateConfiguration(&ev);
            ReadScreen();
            return true;
        }
        switch (ev.type) {
            case Expose:
                // What the server lost is put again from what the window
                // shows; what changed since comes with the next present.
                if (TXWindow* w = Find(ev.xexpose.window))
                    Put(*w, Bounds(ev.xexpose.x, ev.xexpose.y, ev.xexpose.width, ev.xexpose.height));
                return false;
            case MotionNotify: {
                while (XEventsQueued(Dpy, QueuedAfterReading) > 0) {
                    XEvent next;
                    XPeekEvent(Dpy, &next);
                    if (next.type != MotionNotify || next.xmotion.window != ev.xmotion.window) break;
                    XNextEvent(Dpy, &ev);
                }
                LastTime = ev.xmotion.time;
                x11::FeedPointer(ev.xmotion.x_root, ev.xmotion.y_root);
                return true;
            }
            case ButtonPress:
            case ButtonRelease: {
                LastTime = ev.xbutton.time;
                if (ev.type == ButtonPress) SwallowRelease = false;
                if (ev.type == ButtonPress && Grab && ev.xbutton.window == Grab) {
                    // Under the grab, a press on one of our windows is
                    // reported to it; one reported to the menu outside it
                    // landed on another program.
                    const TXWindow* g = Find(Grab);
                    if (g && !Bounds(0, 0, g->Rect.Width(), g->Rect.Height()).Contains({ev.xbutton.x, ev.xbutton.y})) {
                        PressedElsewhere();
                        return true;
                    }
                }
                if (ev.type == ButtonRelease && SwallowRelease) {
                    SwallowRelease = false;
                    return true;
                }
                x11::FeedPointer(ev.xbutton.x_root, ev.xbutton.y_root);
                if (ev.type == ButtonPress)
                    if (TXWindow* w = Find(ev.xbutton.window); w && HandOver(*w, ev.xbutton)) return true;
                x11::FeedButton(ev.xbutton.button, ev.type == ButtonPress);
                return true;
            }
            case KeyPress:
            case KeyRelease:
                LastTime = ev.xkey.time;
                if (ev.type == KeyPress && Input->Key(ev.xkey)) return true;
                x11::FeedKey(ev.xkey, ev.type == KeyPress);
                return true;
            case FocusIn: {
                TXWindow* w = Find(ev.xfocus.window);
                if (w && ev.xfocus.detail != NotifyInferior) Input->Focus(w->Id, true);
                if (!w || ev.xfocus.detail == NotifyPointer || ev.xfocus.detail == NotifyInferior) return false;
                if (GetActiveWindow() == w->Hwnd) return false;
                Active = w->Hwnd;
                SetActiveWindow(w->Hwnd);
                return true;
            }
            case FocusOut:
                if (Find(ev.xfocus.window) && ev.xfocus.detail != NotifyInferior) Input->Focus(ev.xfocus.window, false);
                x11::ReleaseModifiers();
                return true;
            case ConfigureNotify:
                if (ev.xconfigure.window == Root) {
                    ReadScreen();
                    return true;
                }
                Configured(ev.xconfigure);
                return true;
            case ReparentNotify:
                // A window manager takes its frame's input shape from the
                // window it frames, but only from the changes it hears of
                // once it frames it: one given before is given again.
                if (TXWindow* w = Find(ev.xreparent.window); w && w->InputShaped && ev.xreparent.parent != Root)
                    XShapeCombineRectangles(Dpy, w->Id, ShapeInput, 0, 0, XRects(w->InputShape).data(), int(w->InputShape.size()),
                                            ShapeSet, Unsorted);
                return false;
            case PropertyNotify:
                return PropertyChanged(ev.xproperty);
            case MappingNotify:
                XRefreshKeyboardMapping(&ev.xmapping);
                return false;
            case ClientMessage:
                if (ev.xclient.message_type == A("WM_PROTOCOLS") && Atom(ev.xclient.data.l[0]) == A("WM_DELETE_WINDOW")) {
                    if (TXWindow* w = Find(ev.xclient.window)) PostMessage(w->Hwnd, WM_CLOSE, 0, 0);
                    return true;
                }
                if (ev.xclient.message_type == A("WM_PROTOCOLS") && Atom(ev.xclient.data.l[0]) == A("WM_TAKE_FOCUS")) {
                    if (TXWindow* w = Find(ev.xclient.window)) return TakeFocus(*w, Time(ev.xclient.data.l[1]));
                    return false;
                }
                return false;
            case DestroyNotify:
                // Destroyed by someone else: made again at the next present.
                if (TXWindow* w = Find(ev.xdestroywindow.window)) {
                    Input->Forget(w->Id);
                    w->Id = 0;
                    w->Mapped = false;
                    Stacking.clear();
                }
                return false;
            default:
                return false;
        }
    }
};

TX11DesktopPresenter::TX11DesktopPresenter(const String& display) : impl_(std::make_unique<TImpl>()) {
    TImpl& s = *impl_;
    s.Dpy = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!s.Dpy) {
        const char* env = std::getenv("DISPLAY");
        String name = !display.empty() ? display : env && *env ? String(env) : String("(DISPLAY is not set)");
        throw Exception("cannot open the X display " + name);
    }
    s.ScreenNo = DefaultScreen(s.Dpy);
    s.Vis = x11::FindTrueColorVisual(s.Dpy, s.ScreenNo);
    if (!s.Vis) {
        XCloseDisplay(s.Dpy);
        throw Exception("the X display has no 24-bit true-colour visual");
    }
    s.Root = RootWindow(s.Dpy, s.ScreenNo);
    s.ArgbVis = x11::FindTrueColorVisual(s.Dpy, s.ScreenNo, 32);
    if (s.ArgbVis) {
        s.ArgbColormap = XCreateColormap(s.Dpy, s.Root, s.ArgbVis, AllocNone);
        const Pixmap deep = XCreatePixmap(s.Dpy, s.Root, 1, 1, 32);
        s.ArgbGc = XCreateGC(s.Dpy, deep, 0, nullptr);
        XFreePixmap(s.Dpy, deep);
    }
    s.CompositorSelection = s.A(("_NET_WM_CM_S" + std::to_string(s.ScreenNo)).c_str());
    s.Gc = XCreateGC(s.Dpy, s.Root, 0, nullptr);
    int shapeEvent = 0, shapeError = 0;
    s.HasShape = XShapeQueryExtension(s.Dpy, &shapeEvent, &shapeError);
    // Windows come and go on both sides: a request about one the server or
    // the manager already dropped is not an error of the application's.
    s.OldHandler = XSetErrorHandler(x11::IgnoreErrors);
    // The root tells of the screen's size, its work area, the manager and
    // the active window.
    XSelectInput(s.Dpy, s.Root, PropertyChangeMask | StructureNotifyMask);
    int randrError = 0, major = 0, minor = 0;
    if (XRRQueryExtension(s.Dpy, &s.RandREvent, &randrError) && XRRQueryVersion(s.Dpy, &major, &minor) &&
        (major > 1 || minor >= 2)) {
        s.HasRandR = true;
        s.RandRMonitors = major > 1 || minor >= 5;
        // Monitors coming, going or moving, and the screen's own size.
        XRRSelectInput(s.Dpy, s.Root, RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    }
    s.LookForManager();
    s.LookForBlurHint();
    s.ReadScreen();
    s.Input = std::make_unique<x11::TInputMethod>(s.Dpy);
    s.Selections = std::make_unique<x11::TSelections>(s.Dpy);
    XSetWindowAttributes a{};
    a.event_mask = PropertyChangeMask;
    s.SelectionWindow = XCreateWindow(s.Dpy, s.Root, -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask, &a);
    s.Selections->SetWindow(s.SelectionWindow);
    s.Tray = std::make_unique<x11::TTrayIcons>(s.Dpy, s.ScreenNo, s.Vis);
}

TX11DesktopPresenter::~TX11DesktopPresenter() {
    TImpl& s = *impl_;
    Desktop::SetCompositionEnabled(false);
    Desktop::SetBlurBehindOffered(false);
    for (TXWindow& w : s.Windows) s.Destroy(w);
    s.Tray.reset();
    s.Selections.reset();
    s.Input.reset();
    if (s.SelectionWindow) XDestroyWindow(s.Dpy, s.SelectionWindow);
    if (s.Gc) XFreeGC(s.Dpy, s.Gc);
    if (s.ArgbGc) XFreeGC(s.Dpy, s.ArgbGc);
    if (s.ArgbColormap) XFreeColormap(s.Dpy, s.ArgbColormap);
    XCloseDisplay(s.Dpy);
    XSetErrorHandler(s.OldHandler);
}

void TX11DesktopPresenter::Present(const TSurface&, const std::vector<TRect>& damage) {
    TImpl& s = *impl_;
    // First: docked icons take the strip off the screen.
    s.Tray->Sync();
    const std::vector<TDesktopWindow> shown = Desktop::TopLevelWindows();
    s.Sync(shown);
    std::vector<TCompositorLayer> layers;
    for (TXWindow& w : s.Windows) {
        if (!w.Mapped) continue;
        const TDesktopWindow* d = s.Shown(shown, w.Hwnd);
        if (!d) continue;
        s.SetBlur(w, *d);
        std::vector<TRect> parts;
        const TRect inside = Inside(d->Rect, w.Inset);
        for (const TRect& r : damage) {
            const TRect part = r.Intersected(inside);
            if (!part.IsEmpty()) parts.push_back(part.Offset(-inside.Left, -inside.Top));
        }
        if (w.Argb) {
            if (layers.empty()) layers = DesktopLayers();
            for (const TCompositorLayer& l : layers)
                if (l.Window == w.Hwnd && (!parts.empty() || !w.LayerKnown || l.ContentVersion != w.LayerVersion || l.Alpha != w.LayerAlpha))
                    s.Reshape(w, l, d->Transparent);
            continue;
        }
        const bool put = s.Update(w, d->Surface, parts);
        if (!s.HasShape) continue;
        if (!d->Layered && !d->Region) {
            s.Unshape(w);
            s.SetClickThrough(w, d->Transparent);
            continue;
        }
        // Its pixels, its region or its layered attributes may have changed.
        if (!put && w.ShapeKnown && parts.empty()) continue;
        if (layers.empty()) layers = DesktopLayers();
        for (const TCompositorLayer& l : layers)
            if (l.Window == w.Hwnd) s.Reshape(w, l, d->Transparent);
    }
    XFlush(s.Dpy);
}

bool TX11DesktopPresenter::WaitForEvents(uint32_t timeoutMs) {
    TImpl& s = *impl_;
    const bool forever = timeoutMs == INFINITE;
    const TClockPoint deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(forever ? 0 : timeoutMs);
    for (;;) {
        bool fed = false;
        while (XPending(s.Dpy)) {
            XEvent ev;
            XNextEvent(s.Dpy, &ev);
            // The input method takes the keys it composes with.
            if (s.Input->Filter(ev)) continue;
            fed = s.Handle(ev) || fed;
        }
        if (fed) return true;
        XFlush(s.Dpy);
        const x11::TConnectionWait w = x11::WaitForConnection(s.Dpy, forever, deadline);
        if (w == x11::cwTimedOut) return false;
        if (w == x11::cwBroken) {
            // The connection broke: nothing more will come; the application ends.
            PostQuitMessage(0);
            return true;
        }
    }
}

uint64_t TX11DesktopPresenter::TrayWindowOf(HWND hwnd, UINT id) const { return impl_->Tray->WindowOf(hwnd, id); }

uint64_t TX11DesktopPresenter::WindowOf(HWND hwnd) const {
    for (const TXWindow& w : impl_->Windows)
        if (w.Hwnd == hwnd) return w.Id;
    return 0;
}

uint64_t TX11DesktopPresenter::PutCount() const { return impl_->Puts; }

uint64_t TX11DesktopPresenter::PutsTo(HWND hwnd) const {
    const TXWindow* w = impl_->Find(hwnd);
    return w ? w->Puts : 0;
}

uint64_t TX11DesktopPresenter::PixelsTo(HWND hwnd) const {
    const TXWindow* w = impl_->Find(hwnd);
    return w ? w->PixelsPut : 0;
}

bool DesktopPresentationRequested() {
    const char* mode = std::getenv("KX_X11_MODE");
    return !mode || String(mode) != "onewindow";
}

std::unique_ptr<TPresenter> OpenDesktopPresenter() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        throw EInvalidOperation("no display to show the application's forms on: DISPLAY is not set (run it in an X "
                                "session or under xvfb-run, or choose a presenter with SetPresenter before Run)");
    return std::make_unique<TX11DesktopPresenter>();
}

// ---------------------------------------------------------------------------

namespace {

String AtomName(Display* d, Atom a) {
    if (!a) return String();
    char* n = XGetAtomName(d, a);
    String s = n ? n : "";
    if (n) XFree(n);
    return s;
}

void Collect(Display* d, ::Window parent, int depth, std::vector<TX11WindowFacts>& out) {
    ::Window root = 0, up = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, parent, &root, &up, &children, &n)) return;
    const Atom typeAtom = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
    for (unsigned i = 0; i < n; ++i) {
        const ::Window w = children[i];
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, w, typeAtom, 0, 1, False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
            data && count == 1 && format == 32) {
            TX11WindowFacts f;
            f.Id = w;
            f.Type = AtomName(d, Atom(reinterpret_cast<unsigned long*>(data)[0]));
            XFree(data);
            data = nullptr;
            if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                                   XInternAtom(d, "UTF8_STRING", False), &type, &format, &count, &after,
                                   &data) == Success && data && format == 8)
                f.Name.assign(reinterpret_cast<char*>(data), count);
            if (data) XFree(data);
            data = nullptr;
            char* name = nullptr;
            if (f.Name.empty() && XFetchName(d, w, &name) && name) f.Name = name;
            if (name) XFree(name);
            ::Window transient = 0;
            if (XGetTransientForHint(d, w, &transient)) f.TransientFor = transient;
            const Atom motif = XInternAtom(d, "_MOTIF_WM_HINTS", False);
            if (XGetWindowProperty(d, w, motif, 0, 5, False, motif, &type, &format, &count, &after, &data) == Success &&
                data && count >= 3 && format == 32) {
                const unsigned long* m = reinterpret_cast<unsigned long*>(data);
                f.Undecorated = (m[0] & 2) && m[2] == 0;
            }
            if (data) XFree(data);
            data = nullptr;
            const Atom wmState = XInternAtom(d, "WM_STATE", False);
            if (XGetWindowProperty(d, w, wmState, 0, 2, False, wmState, &type, &format, &count, &after, &data) == Success &&
                data && count >= 1 && format == 32)
                f.WmState = long(reinterpret_cast<unsigned long*>(data)[0]);
            if (data) XFree(data);
            data = nullptr;
            if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type, &format,
                                   &count, &after, &data) == Success && data && format == 32)
                for (unsigned long k = 0; k < count; ++k)
                    f.States.push_back(AtomName(d, Atom(reinterpret_cast<unsigned long*>(data)[k])));
            if (data) XFree(data);
            data = nullptr;
            if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_ICON", False), 0, 1 << 20, False, XA_CARDINAL, &type,
                                   &format, &count, &after, &data) == Success && data && format == 32)
                for (unsigned long k = 0; k < count; ++k)
                    f.Icon.push_back(uint32_t(reinterpret_cast<unsigned long*>(data)[k]));
            if (data) XFree(data);
            XWindowAttributes attr{};
            if (XGetWindowAttributes(d, w, &attr)) {
                f.OverrideRedirect = attr.override_redirect;
                f.Viewable = attr.map_state == IsViewable;
                int rx = 0, ry = 0;
                ::Window child = 0;
                XTranslateCoordinates(d, w, root, 0, 0, &rx, &ry, &child);
                f.Rect = Bounds(rx, ry, attr.width, attr.height);
                f.Depth = attr.depth;
            }
            data = nullptr;
            if (XGetWindowProperty(d, w, XInternAtom(d, "_KDE_NET_WM_BLUR_BEHIND_REGION", False), 0, 4096, False,
                                   XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
                type == XA_CARDINAL && format == 32) {
                f.Blurred = true;
                const unsigned long* v = reinterpret_cast<unsigned long*>(data);
                for (unsigned long k = 0; data && k + 4 <= count; k += 4)
                    f.Blur.push_back(Bounds(Integer(long(v[k])), Integer(long(v[k + 1])), Integer(v[k + 2]), Integer(v[k + 3])));
            }
            if (data) XFree(data);
            data = nullptr;
            int event = 0, error = 0;
            Bool bounding = False, clip = False;
            int bx = 0, by = 0, cx = 0, cy = 0;
            unsigned bw = 0, bh = 0, cw = 0, ch = 0;
            if (XShapeQueryExtension(d, &event, &error) &&
                XShapeQueryExtents(d, w, &bounding, &bx, &by, &bw, &bh, &clip, &cx, &cy, &cw, &ch) && bounding) {
                f.Shaped = true;
                int n = 0, ordering = 0;
                if (XRectangle* r = XShapeGetRectangles(d, w, ShapeBounding, &n, &ordering)) {
                    for (int k = 0; k < n; ++k) f.Shape.push_back(Bounds(r[k].x, r[k].y, r[k].width, r[k].height));
                    XFree(r);
                }
            }
            out.push_back(std::move(f));
        } else {
            if (data) XFree(data);
            // Window managers put the windows they frame inside frames.
            if (depth < 3) Collect(d, w, depth + 1, out);
        }
    }
    if (children) XFree(children);
}

} // namespace

std::vector<TX11WindowFacts> ListX11Windows(const String& display) {
    std::vector<TX11WindowFacts> out;
    Display* d = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!d) return out;
    XErrorHandler old = XSetErrorHandler(x11::IgnoreErrors);
    Collect(d, DefaultRootWindow(d), 0, out);
    XSync(d, False);
    XSetErrorHandler(old);
    XCloseDisplay(d);
    return out;
}

bool X11WindowManagerRunning(const String& display) {
    Display* d = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!d) return false;
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    bool running = XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False), 0, 1,
                                      False, XA_WINDOW, &type, &format, &n, &after, &data) == Success &&
                   data && n == 1;
    if (data) XFree(data);
    XCloseDisplay(d);
    return running;
}

bool X11PointerGrabbable(const String& display) {
    Display* d = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!d) return false;
    const bool free = XGrabPointer(d, DefaultRootWindow(d), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                                   CurrentTime) == GrabSuccess;
    if (free) XUngrabPointer(d, CurrentTime);
    XCloseDisplay(d);
    return free;
}

void AskX11WindowManager(const String& display, uint64_t window, const String& type, const std::vector<String>& data) {
    Display* d = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!d) return;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = ::Window(window);
    ev.xclient.message_type = XInternAtom(d, type.c_str(), False);
    ev.xclient.format = 32;
    for (size_t i = 0; i < data.size() && i < 5; ++i) {
        char* end = nullptr;
        const long n = std::strtol(data[i].c_str(), &end, 10);
        ev.xclient.data.l[i] = !data[i].empty() && *end == 0 ? n : long(XInternAtom(d, data[i].c_str(), False));
    }
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XSync(d, False);
    XCloseDisplay(d);
}

void SetX11RootCardinals(const String& display, const String& property, const std::vector<long>& values) {
    Display* d = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!d) return;
    XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, property.c_str(), False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), int(values.size()));
    XSync(d, False);
    XCloseDisplay(d);
}

TX11ForeignWindow::TX11ForeignWindow(const String& display, const TRect& rect, const String& title) {
    Display* d = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!d) return;
    display_ = d;
    const int screen = DefaultScreen(d);
    XSetWindowAttributes a{};
    a.background_pixel = WhitePixel(d, screen);
    const ::Window w = XCreateWindow(d, DefaultRootWindow(d), rect.Left, rect.Top, unsigned(std::max<Integer>(rect.Width(), 1)),
                                     unsigned(std::max<Integer>(rect.Height(), 1)), 0, CopyFromParent, InputOutput,
                                     CopyFromParent, CWBackPixel, &a);
    id_ = w;
    XStoreName(d, w, title.c_str());
    if (XSizeHints* h = XAllocSizeHints()) {
        h->flags = USPosition | USSize;
        h->x = rect.Left;
        h->y = rect.Top;
        h->width = rect.Width();
        h->height = rect.Height();
        XSetWMNormalHints(d, w, h);
        XFree(h);
    }
    if (XWMHints* wm = XAllocWMHints()) {
        wm->flags = InputHint;
        wm->input = True;
        XSetWMHints(d, w, wm);
        XFree(wm);
    }
    Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE_NORMAL", False);
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
    XMapWindow(d, w);
    XSync(d, False);
}

TX11ForeignWindow::~TX11ForeignWindow() {
    if (!display_) return;
    Display* d = static_cast<Display*>(display_);
    XDestroyWindow(d, ::Window(id_));
    XCloseDisplay(d);
}

TX11MonitorSetting::TX11MonitorSetting(const String& display, const std::vector<TRect>& monitors) {
    Display* d = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!d) return;
    display_ = d;
    const ::Window root = DefaultRootWindow(d);
    XRRScreenResources* res = XRRGetScreenResourcesCurrent(d, root);
    for (size_t i = 0; i < monitors.size(); ++i) {
        const int outputs = i == 0 && res ? res->noutput : 0;
        XRRMonitorInfo* m = XRRAllocateMonitor(d, outputs);
        if (!m) continue;
        const String name = "kxtest" + std::to_string(i);
        m->name = XInternAtom(d, name.c_str(), False);
        names_.push_back(m->name);
        m->primary = i == 0;
        m->x = int(monitors[i].Left);
        m->y = int(monitors[i].Top);
        m->width = int(monitors[i].Width());
        m->height = int(monitors[i].Height());
        m->mwidth = m->width / 4;
        m->mheight = m->height / 4;
        for (int o = 0; o < outputs; ++o) m->outputs[o] = res->outputs[o];
        XRRSetMonitor(d, root, m);
        XFree(m);
    }
    if (res) XRRFreeScreenResources(res);
    XSync(d, False);
}

TX11MonitorSetting::~TX11MonitorSetting() {
    if (!display_) return;
    Display* d = static_cast<Display*>(display_);
    // Deleted one by one, as a user would: the server announces that, but
    // not the monitors it drops with a closed connection.
    for (const Atom name : names_) XRRDeleteMonitor(d, DefaultRootWindow(d), name);
    XCloseDisplay(d);
}

uint64_t X11RootWindow(const String& display) {
    Display* d = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!d) return 0;
    const uint64_t root = DefaultRootWindow(d);
    XCloseDisplay(d);
    return root;
}

uint64_t X11InputFocus(const String& display) {
    Display* d = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!d) return 0;
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    XCloseDisplay(d);
    return focus == PointerRoot ? 0 : uint64_t(focus);
}

} // namespace kx
