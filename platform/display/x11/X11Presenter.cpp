/*
 * Shows one surface in a single fixed-size X11 window and turns that window's events into input,
 * and also lets a second connection find, capture and drive a window from outside. Present makes
 * or resizes the window when needed, copies the changed pixels into Shown and puts them from
 * there; exposures are repaired from Shown too, without the surface. WaitForEvents pumps the
 * connection: each event goes to the input method first, then to the selections, then to the event
 * switch. Both share Closed: once it is set, Present does nothing and WaitForEvents no longer
 * waits on the connection.
 */
#include "platform/display/x11/X11Presenter.h"

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/display/x11/X11Shared.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/Desktop.h"
#include "platform/win/Windows.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

namespace kx {
namespace {

using x11::IgnoreErrors;
using x11::MsUntil;
using x11::TClockPoint;

} // namespace

// ---------------------------------------------------------------------------

struct TX11Presenter::TImpl {
    Display* Dpy = nullptr;
    Visual* Vis = nullptr;
    int ScreenNo = 0;
    ::Window Win = 0;
    GC Gc = nullptr;
    Atom DeleteAtom = 0;
    Atom ProtocolsAtom = 0;
    String Title;
    // The size last given to the window, and the row length of Shown; CreateWindow changes them
    // together.
    Integer Width = 0, Height = 0;
    // What the window shows: compared with each new screen to find the rows to put.
    std::vector<uint32_t> Shown;
    // False from CreateWindow to the first Update. Put refuses meanwhile, so an early exposure
    // cannot paint the zeroed buffer.
    bool HaveShown = false;
    // Set once by Close and not cleared again, so the program is told of the close at most once.
    bool Closed = false;
    // Counts XPutImage calls, so one Present may add several or none.
    uint64_t Puts = 0;
    // Typed text through the input method, the clipboard as the X selections.
    std::unique_ptr<x11::TInputMethod> Input;
    std::unique_ptr<x11::TSelections> Selections;

    // Serves the first showing and a later change of screen size. An existing window keeps its id
    // and GC and is resized; both paths then get new size hints and an empty Shown. Both sizes
    // must be above zero, as X rejects an empty window; Present checks that.
    void CreateWindow(Integer w, Integer h) {
        if (Win) {
            XResizeWindow(Dpy, Win, unsigned(w), unsigned(h));
        } else {
            XSetWindowAttributes a{};
            a.background_pixel = BlackPixel(Dpy, ScreenNo);
            // Handle depends on this mask: DestroyNotify comes through StructureNotifyMask,
            // FocusIn and FocusOut through FocusChangeMask. ClientMessage and MappingNotify arrive
            // without being selected.
            a.event_mask = ExposureMask | PointerMotionMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask |
                           KeyReleaseMask | StructureNotifyMask | FocusChangeMask | PropertyChangeMask;
            Win = XCreateWindow(Dpy, RootWindow(Dpy, ScreenNo), 0, 0, unsigned(w), unsigned(h), 0, 24, InputOutput, Vis,
                                CWBackPixel | CWEventMask, &a);
            XStoreName(Dpy, Win, Title.c_str());
            // Window managers give the keyboard to windows that ask for it.
            if (XWMHints* wm = XAllocWMHints()) {
                wm->flags = InputHint | StateHint;
                wm->input = True;
                wm->initial_state = NormalState;
                XSetWMHints(Dpy, Win, wm);
                XFree(wm);
            }
            if (XClassHint* cls = XAllocClassHint()) {
                // The hint's fields are plain char pointers, so a writable copy of the title is
                // lent for the call. XFree releases the structure, not these strings.
                String name = Title;
                cls->res_name = name.data();
                cls->res_class = name.data();
                XSetClassHint(Dpy, Win, cls);
                XFree(cls);
            }
            // Without this a window manager has no message to send on close and typically cuts the
            // whole connection instead.
            XSetWMProtocols(Dpy, Win, &DeleteAtom, 1);
            Gc = XCreateGC(Dpy, Win, 0, nullptr);
            Selections->SetWindow(Win);
        }
        // The desktop has one size: the window manager may not stretch it.
        XSizeHints* hints = XAllocSizeHints();
        if (hints) {
            hints->flags = PMinSize | PMaxSize;
            hints->min_width = hints->max_width = w;
            hints->min_height = hints->max_height = h;
            XSetWMNormalHints(Dpy, Win, hints);
            XFree(hints);
        }
        // Does nothing to a window already mapped, so the resize path may run it too.
        XMapWindow(Dpy, Win);
        Width = w;
        Height = h;
        // The old picture goes, as its row length no longer fits. An 800 by 600 screen takes
        // 480000 pixels without padding.
        Shown.assign(size_t(w) * size_t(h), 0);
        HaveShown = false;
    }

    // Puts a rectangle of Shown at the same place in the window. It is cut to the window, since
    // exposures may still carry an earlier size: with Width 800, x 790 and w 50 leave w 10.
    void Put(Integer x, Integer y, Integer w, Integer h) {
        x = std::max<Integer>(x, 0);
        y = std::max<Integer>(y, 0);
        w = std::min<Integer>(w, Width - x);
        h = std::min<Integer>(h, Height - y);
        if (w <= 0 || h <= 0 || !HaveShown) return;
        XImage* image = x11::WrapPixels(Dpy, Vis, Shown.data(), Width, Height, Width * 4);
        if (!image) return;
        XPutImage(Dpy, Win, Gc, image, x, y, x, y, unsigned(w), unsigned(h));
        // XDestroyImage would also free the pixel data, which belongs to the Shown vector.
        x11::FreeWrapped(image);
        ++Puts;
    }

    // Puts the rows that changed, each run of them as one band narrowed to
    // the columns that changed in it.
    void Update(const TSurface& screen) {
        const std::vector<TRect> bands =
            x11::CopyChanges(screen.Bits, screen.Stride, Shown.data(), Width, {0, 0, Width, Height}, !HaveShown);
        // Must come before the loop, as Put returns early without it. Shown already holds the new
        // pixels by then, which Put reads.
        HaveShown = true;
        for (const TRect& b : bands) Put(b.Left, b.Top, b.Width(), b.Height());
    }

    void Close(const std::function<void()>& onClose) {
        if (Closed) return;
        // Set before the callback runs, so a callback that leads back here cannot close twice.
        Closed = true;
        if (onClose)
            onClose();
        else
            PostQuitMessage(0);
    }

    // True when the event was input or a close.
    bool Handle(XEvent& ev, const std::function<void()>& onClose) {
        // Clipboard traffic is answered here and reported as no input, so it does not end the
        // caller's wait.
        if (Selections->Handle(ev)) return false;
        switch (ev.type) {
            case Expose:
                // Repaired from Shown. The wait goes on, as nothing changed for the program.
                Put(ev.xexpose.x, ev.xexpose.y, ev.xexpose.width, ev.xexpose.height);
                return false;
            case MotionNotify: {
                // Only the latest of a run of moves matters; a move queued
                // after a button event stays after it, or a click would land
                // where the pointer went next.
                while (XEventsQueued(Dpy, QueuedAfterReading) > 0) {
                    XEvent next;
                    // Peeking leaves the event queued, so one of another kind is still there for
                    // WaitForEvents. Moves to x 10, 20 and 30 followed by a press give one move to
                    // 30, then the press.
                    XPeekEvent(Dpy, &next);
                    if (next.type != MotionNotify || next.xmotion.window != Win) break;
                    XNextEvent(Dpy, &ev);
                }
                x11::FeedPointer(ev.xmotion.x, ev.xmotion.y);
                return true;
            }
            case ButtonPress:
            case ButtonRelease: {
                bool down = ev.type == ButtonPress;
                // The pointer is brought to the event's own position first, so the button acts
                // there even if no move came before it.
                x11::FeedPointer(ev.xbutton.x, ev.xbutton.y);
                x11::FeedButton(ev.xbutton.button, down);
                return true;
            }
            case KeyPress:
                // A press the input method turns to account is not fed again as a key. Releases
                // below are fed in either case.
                if (Input->Key(ev.xkey)) return true;
                x11::FeedKey(ev.xkey, true);
                return true;
            case KeyRelease:
                x11::FeedKey(ev.xkey, false);
                return true;
            case FocusIn:
                Input->Focus(Win, true);
                return false;
            case FocusOut:
                Input->Focus(Win, false);
                // The keys released while another window had the keyboard
                // would otherwise stay down here.
                x11::ReleaseModifiers();
                // Counts as input, because the modifier state may just have changed.
                return true;
            case MappingNotify:
                // Key codes now stand for other symbols.
                XRefreshKeyboardMapping(&ev.xmapping);
                return false;
            case ClientMessage:
                // WM_PROTOCOLS carries several protocols; the first data item says which one is
                // meant.
                if (ev.xclient.message_type == ProtocolsAtom && Atom(ev.xclient.data.l[0]) == DeleteAtom) {
                    Close(onClose);
                    return true;
                }
                return false;
            case DestroyNotify:
                if (ev.xdestroywindow.window == Win) {
                    // The id is dead now, and the destructor must not destroy it again. Close then
                    // keeps Present from making a new window.
                    Win = 0;
                    Close(onClose);
                    return true;
                }
                return false;
            default:
                return false;
        }
    }
};

// Connects but makes no window: its size is known when the first surface is presented. An empty
// name passes null, which makes Xlib read DISPLAY.
TX11Presenter::TX11Presenter(const String& display, const String& title) : impl_(std::make_unique<TImpl>()) {
    TImpl& s = *impl_;
    s.Title = title;
    s.Dpy = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!s.Dpy) {
        const char* env = std::getenv("DISPLAY");
        String name = !display.empty() ? display : env && *env ? String(env) : String("(DISPLAY is not set)");
        throw Exception("cannot open the X display " + name);
    }
    s.ScreenNo = DefaultScreen(s.Dpy);
    s.Vis = x11::FindTrueColorVisual(s.Dpy, s.ScreenNo);
    if (!s.Vis) {
        // The destructor does not run when a constructor throws, so the connection is closed by
        // hand.
        XCloseDisplay(s.Dpy);
        throw Exception("the X display has no 24-bit true-colour visual");
    }
    s.DeleteAtom = XInternAtom(s.Dpy, "WM_DELETE_WINDOW", False);
    s.ProtocolsAtom = XInternAtom(s.Dpy, "WM_PROTOCOLS", False);
    s.Input = std::make_unique<x11::TInputMethod>(s.Dpy);
    s.Selections = std::make_unique<x11::TSelections>(s.Dpy);
}

// A missing or empty DISPLAY raises EInvalidOperation with advice; one that is set but cannot be
// opened raises Exception from the constructor.
std::unique_ptr<TPresenter> OpenDisplayPresenter(const String& title, std::function<void()> onClose) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        throw EInvalidOperation("no display to show the application's forms on: DISPLAY is not set (run it in an X "
                                "session or under xvfb-run, or choose a presenter with SetPresenter before Run)");
    auto presenter = std::make_unique<TX11Presenter>(String(), title);
    presenter->OnClose = std::move(onClose);
    return presenter;
}

TX11Presenter::~TX11Presenter() {
    TImpl& s = *impl_;
    // Both helpers were built on this connection, so they go while it is still open.
    s.Selections.reset();
    s.Input.reset();
    if (s.Gc) XFreeGC(s.Dpy, s.Gc);
    if (s.Win) XDestroyWindow(s.Dpy, s.Win);
    XCloseDisplay(s.Dpy);
}

void TX11Presenter::Present(const TSurface& screen, const std::vector<TRect>& damage) {
    TImpl& s = *impl_;
    if (s.Closed || !screen.Bits || screen.Width <= 0 || screen.Height <= 0) return;
    if (!s.Win || s.Width != screen.Width || s.Height != screen.Height) s.CreateWindow(screen.Width, screen.Height);
    // Damage decides whether to compare at all, not where: Update finds the changed parts itself.
    // A fresh window is filled even without damage.
    if (damage.empty() && s.HaveShown) return;
    s.Update(screen);
    // Xlib buffers requests; this sends them even if the caller does not wait for events next.
    XFlush(s.Dpy);
}

// True once input or a close was handled, false on timeout. All pending events are handled before
// it returns, and events that are neither, such as exposures, lead back to waiting for the rest of
// the time.
bool TX11Presenter::WaitForEvents(uint32_t timeoutMs) {
    TImpl& s = *impl_;
    const bool forever = timeoutMs == INFINITE;
    // INFINITE is a marker and not a length, so it adds nothing here and forever is passed along
    // instead.
    const TClockPoint deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(forever ? 0 : timeoutMs);
    for (;;) {
        bool fed = false;
        while (XPending(s.Dpy)) {
            XEvent ev;
            XNextEvent(s.Dpy, &ev);
            // The input method takes the keys it composes with.
            if (s.Input->Filter(ev)) continue;
            // Handle stands on the left of the ||, or events after the first input would be taken
            // from the queue and dropped.
            fed = s.Handle(ev, OnClose) || fed;
        }
        if (fed) return true;
        XFlush(s.Dpy);
        if (s.Closed) {
            // Nothing more can come from a closed window: wait out timers only.
            if (!forever) std::this_thread::sleep_for(std::chrono::milliseconds(MsUntil(deadline)));
            return false;
        }
        const x11::TConnectionWait w = x11::WaitForConnection(s.Dpy, forever, deadline);
        if (w == x11::cwTimedOut) return false;
        if (w == x11::cwBroken) {
            // The connection broke: nothing will ever come from it.
            s.Close(OnClose);
            return true;
        }
    }
}

bool TX11Presenter::Closed() const { return impl_->Closed; }
// 0 before the first Present and after the window was destroyed.
uint64_t TX11Presenter::WindowId() const { return impl_->Win; }
uint64_t TX11Presenter::PutCount() const { return impl_->Puts; }

// ---------------------------------------------------------------------------

UINT KeySymToVirtualKey(uint32_t k) {
    // Virtual keys name keys, not characters, so XK_a and XK_A both give 'A'. Shift reaches the
    // program as a key of its own.
    if (k >= XK_a && k <= XK_z) return UINT('A' + (k - XK_a));
    if (k >= XK_A && k <= XK_Z) return UINT('A' + (k - XK_A));
    if (k >= XK_0 && k <= XK_9) return UINT('0' + (k - XK_0));
    // Both series run without gaps: XK_F5 is 4 above XK_F1 and gives VK_F1 + 4, which is VK_F5.
    if (k >= XK_F1 && k <= XK_F24) return VK_F1 + UINT(k - XK_F1);
    if (k >= XK_KP_0 && k <= XK_KP_9) return VK_NUMPAD0 + UINT(k - XK_KP_0);
    switch (k) {
        case XK_BackSpace: return VK_BACK;
        // Shift with Tab commonly arrives as XK_ISO_Left_Tab, which would otherwise be lost for
        // moving backwards.
        case XK_Tab: case XK_ISO_Left_Tab: return VK_TAB;
        case XK_Return: case XK_KP_Enter: return VK_RETURN;
        case XK_Escape: return VK_ESCAPE;
        case XK_space: return VK_SPACE;
        // The keypad sends the XK_KP_ forms of these when Num Lock is off; they share the key of
        // the main block.
        case XK_Delete: case XK_KP_Delete: return VK_DELETE;
        case XK_Insert: case XK_KP_Insert: return VK_INSERT;
        case XK_Home: case XK_KP_Home: return VK_HOME;
        case XK_End: case XK_KP_End: return VK_END;
        case XK_Prior: case XK_KP_Prior: return VK_PRIOR;
        case XK_Next: case XK_KP_Next: return VK_NEXT;
        case XK_Left: case XK_KP_Left: return VK_LEFT;
        case XK_Right: case XK_KP_Right: return VK_RIGHT;
        case XK_Up: case XK_KP_Up: return VK_UP;
        case XK_Down: case XK_KP_Down: return VK_DOWN;
        case XK_Shift_L: case XK_Shift_R: return VK_SHIFT;
        case XK_Control_L: case XK_Control_R: return VK_CONTROL;
        case XK_Alt_L: case XK_Alt_R: case XK_Meta_L: case XK_Meta_R: return VK_MENU;
        case XK_Super_L: return VK_LWIN;
        case XK_Super_R: return VK_RWIN;
        case XK_Menu: return VK_APPS;
        case XK_Caps_Lock: return VK_CAPITAL;
        case XK_Num_Lock: return VK_NUMLOCK;
        case XK_Scroll_Lock: return VK_SCROLL;
        case XK_Pause: return VK_PAUSE;
        case XK_Print: return VK_SNAPSHOT;
        case XK_KP_Multiply: return VK_MULTIPLY;
        case XK_KP_Add: return VK_ADD;
        case XK_KP_Subtract: return VK_SUBTRACT;
        case XK_KP_Decimal: return VK_DECIMAL;
        case XK_KP_Divide: return VK_DIVIDE;
        // Punctuation is matched by its unshifted symbol on a US layout. A shifted one such as
        // XK_colon falls through to 0.
        case XK_semicolon: return VK_OEM_1;
        case XK_equal: return VK_OEM_PLUS;
        case XK_comma: return VK_OEM_COMMA;
        case XK_minus: return VK_OEM_MINUS;
        case XK_period: return VK_OEM_PERIOD;
        case XK_slash: return VK_OEM_2;
        case XK_grave: return VK_OEM_3;
        case XK_bracketleft: return VK_OEM_4;
        case XK_backslash: return VK_OEM_5;
        case XK_bracketright: return VK_OEM_6;
        case XK_apostrophe: return VK_OEM_7;
        default: return 0;
    }
}

uint32_t KeySymToCodepoint(uint32_t k) {
    // Keysyms in the printable Latin-1 ranges equal their code points; the control codes between
    // them are left out.
    if ((k >= 0x20 && k <= 0x7E) || (k >= 0xA0 && k <= 0xFF)) return k;
    // Other Unicode characters are coded as 0x01000000 plus the code point: 0x010020AC gives
    // 0x20AC, the euro sign. Older keysyms outside this scheme, such as XK_Greek_alpha, give 0.
    if ((k & 0xFF000000u) == 0x01000000u) {
        uint32_t cp = k & 0x00FFFFFFu;
        // Surrogates and values above 0x10FFFF are no characters, so they give 0 too.
        return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF) ? cp : 0;
    }
    return 0;
}

// ---------------------------------------------------------------------------

struct TX11Client::TImpl {
    Display* Dpy = nullptr;
    // Stays false without a display or the extension; MovePointer, Button and Key then do nothing.
    bool XTest = false;
    Atom NameAtom = 0;
};

// A display that cannot be opened raises nothing here, unlike in the presenter: Dpy stays null,
// and the methods that need it return early.
TX11Client::TX11Client(const String& display) : impl_(std::make_unique<TImpl>()) {
    impl_->Dpy = XOpenDisplay(display.c_str());
    if (!impl_->Dpy) return;
    int ev = 0, err = 0, major = 0, minor = 0;
    impl_->XTest = XTestQueryExtension(impl_->Dpy, &ev, &err, &major, &minor);
}

TX11Client::~TX11Client() {
    if (impl_->Dpy) XCloseDisplay(impl_->Dpy);
}

bool TX11Client::Connected() const { return impl_->Dpy != nullptr; }
bool TX11Client::HasXTest() const { return impl_->XTest; }

// Scans the root's direct children every 10 ms until a viewable window has exactly this title, and
// returns 0 when time runs out. A window that a window manager has put inside a frame is not a
// direct child and is not found.
uint64_t TX11Client::FindWindow(const String& title, uint32_t timeoutMs) {
    Display* d = impl_->Dpy;
    if (!d) return 0;
    const TClockPoint deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // A window may go away between listing and asking: its errors are not ours to report.
    XErrorHandler old = XSetErrorHandler(IgnoreErrors);
    uint64_t result = 0;
    for (;;) {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) {
            for (unsigned i = 0; i < n && !result; ++i) {
                char* name = nullptr;
                XWindowAttributes attr{};
                if (XFetchName(d, children[i], &name) && name) {
                    if (title == name && XGetWindowAttributes(d, children[i], &attr) && attr.map_state == IsViewable)
                        result = children[i];
                    XFree(name);
                }
            }
            if (children) XFree(children);
        }
        // Tested after the scan, so a timeout of 0 still looks once.
        if (result || MsUntil(deadline) == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The handler is shared by the whole process, so the previous one is put back. The requests
    // above each wait for their reply, so their errors have arrived by now.
    XSetErrorHandler(old);
    return result;
}

// Returns the window's picture row by row as 0x00RRGGBB, or an empty snapshot when there is no
// display, no window or the server refuses.
TSnapshot TX11Client::Grab(uint64_t window) {
    TSnapshot snap;
    Display* d = impl_->Dpy;
    if (!d || !window) return snap;
    XErrorHandler old = XSetErrorHandler(IgnoreErrors);
    XWindowAttributes attr{};
    XImage* image = nullptr;
    if (XGetWindowAttributes(d, ::Window(window), &attr) && attr.width > 0 && attr.height > 0)
        image = XGetImage(d, ::Window(window), 0, 0, unsigned(attr.width), unsigned(attr.height), AllPlanes, ZPixmap);
    // Brings in outstanding errors while IgnoreErrors is still set; afterwards they would reach
    // the previous handler.
    XSync(d, False);
    XSetErrorHandler(old);
    if (!image) return snap;
    snap.Width = attr.width;
    snap.Height = attr.height;
    snap.Pixels.resize(size_t(snap.Width) * size_t(snap.Height));
    for (Integer y = 0; y < snap.Height; ++y)
        for (Integer x = 0; x < snap.Width; ++x)
            snap.Pixels[size_t(y) * size_t(snap.Width) + size_t(x)] = uint32_t(XGetPixel(image, x, y)) & 0x00FFFFFFu;
    // Xlib allocated these pixels itself, so here the image is destroyed together with its data.
    XDestroyImage(image);
    return snap;
}

void TX11Client::MovePointer(uint64_t window, Integer x, Integer y) {
    Display* d = impl_->Dpy;
    if (!d || !impl_->XTest) return;
    int rx = 0, ry = 0;
    ::Window child = 0;
    // The window may have gone with its program: then there is nowhere to move to.
    XErrorHandler old = XSetErrorHandler(IgnoreErrors);
    // XTest moves the pointer in root coordinates. For a window at 100, 50 the point 10, 20
    // becomes 110, 70.
    const bool there = XTranslateCoordinates(d, ::Window(window), DefaultRootWindow(d), x, y, &rx, &ry, &child);
    XSync(d, False);
    XSetErrorHandler(old);
    if (!there) return;
    XTestFakeMotionEvent(d, DefaultScreen(d), rx, ry, CurrentTime);
    XFlush(d);
}

// Acts wherever the pointer is, so MovePointer comes first. A press needs its own call with down
// false to end it.
void TX11Client::Button(unsigned button, bool down) {
    if (!impl_->Dpy || !impl_->XTest) return;
    XTestFakeButtonEvent(impl_->Dpy, button, down ? True : False, CurrentTime);
    XFlush(impl_->Dpy);
}

void TX11Client::Key(uint32_t keysym, bool down) {
    Display* d = impl_->Dpy;
    if (!d || !impl_->XTest) return;
    KeyCode code = XKeysymToKeycode(d, KeySym(keysym));
    // No key carries this symbol, so nothing is sent; MapKeySym can give it one beforehand. Shift
    // is not added: the code for XK_A is that of the a key.
    if (!code) return;
    XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
    XFlush(d);
}

// Makes sure some key yields the symbol, binding it to an unused key code if none does. False
// means there is no display, no readable mapping or no unused code.
bool TX11Client::MapKeySym(uint32_t keysym) {
    Display* d = impl_->Dpy;
    if (!d) return false;
    if (XKeysymToKeycode(d, KeySym(keysym))) return true;
    int low = 0, high = 0, per = 0;
    XDisplayKeycodes(d, &low, &high);
    KeySym* map = XGetKeyboardMapping(d, KeyCode(low), high - low + 1, &per);
    if (!map) return false;
    int spare = 0;
    for (int code = high; code >= low && !spare; --code) {
        bool empty = true;
        // The map holds per symbols for each code, starting at low. With low 8 and per 7, code 10
        // owns entries 14 to 20, and it is unused if all of them are NoSymbol.
        for (int i = 0; i < per; ++i) empty = empty && map[(code - low) * per + i] == NoSymbol;
        if (empty) spare = code;
    }
    XFree(map);
    if (!spare) return false;
    KeySym sym = KeySym(keysym);
    // Changes the server's mapping for all clients, and nothing here takes it back. Clients are
    // told by MappingNotify, which the presenter answers by refreshing its own.
    XChangeKeyboardMapping(d, spare, 1, &sym, 1);
    XSync(d, False);
    return true;
}

void TX11Client::ClearAndExpose(uint64_t window) {
    if (!impl_->Dpy || !window) return;
    // Zero width and height reach to the window's far edges. True asks for exposures, so the
    // window's owner has to paint again.
    XClearArea(impl_->Dpy, ::Window(window), 0, 0, 0, 0, True);
    XFlush(impl_->Dpy);
}

// Sends the message a window manager sends for its close button, which Handle answers through
// Close. The window itself is left alone; its program decides.
void TX11Client::RequestClose(uint64_t window) {
    Display* d = impl_->Dpy;
    if (!d || !window) return;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = ::Window(window);
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window, whatever it
    // selected.
    XSendEvent(d, ::Window(window), False, NoEventMask, &ev);
    XFlush(d);
}

void TX11Client::Sync() {
    // Returns when the server has processed this connection's requests; other programs may not yet
    // have reacted to them.
    if (impl_->Dpy) XSync(impl_->Dpy, False);
}

} // namespace kx
