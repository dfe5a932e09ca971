// What the tests of both X11 presentations share: the choice of
// presentation, and another X11 program that asks for or offers the
// CLIPBOARD selection from a connection of its own.
#pragma once

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace kx::test {

// The two presentations on a display: the whole screen in one X11 window,
// or each top-level window an X11 window of its own.
enum class TX11Mode { OneWindow, Desktop };

inline std::string ModeName(const testing::TestParamInfo<TX11Mode>& info) {
    return info.param == TX11Mode::Desktop ? "Desktop" : "OneWindow";
}

// Another X11 program, written from the selection conventions alone: it
// asks for or offers the CLIPBOARD as UTF8_STRING and takes part in
// transfers in pieces (INCR) from its own side.
class TOtherProgram {
public:
    explicit TOtherProgram(const std::string& display) : dpy_(XOpenDisplay(display.c_str())) {
        if (!dpy_) return;
        win_ = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 8, 8, 0, 0, 0);
        XSelectInput(dpy_, win_, PropertyChangeMask);
        clipboard_ = XInternAtom(dpy_, "CLIPBOARD", False);
        utf8_ = XInternAtom(dpy_, "UTF8_STRING", False);
        incr_ = XInternAtom(dpy_, "INCR", False);
        property_ = XInternAtom(dpy_, "OTHER_PASTE", False);
    }
    ~TOtherProgram() {
        if (dpy_) XCloseDisplay(dpy_);
    }
    bool Connected() const { return dpy_ != nullptr; }

    // What a paste here reads, and how it came.
    struct TPaste {
        bool Answered = false;
        bool InPieces = false;
        long AnnouncedLength = -1;
        int Pieces = 0;
        std::string Text;
    };
    TPaste Paste() {
        TPaste paste;
        XConvertSelection(dpy_, clipboard_, utf8_, property_, win_, CurrentTime);
        XFlush(dpy_);
        XEvent ev;
        if (!Next(ev, [&](const XEvent& e) { return e.type == SelectionNotify; })) return paste;
        if (ev.xselection.property == None) return paste;
        paste.Answered = true;
        std::string value;
        Atom type = 0;
        if (!Take(type, value)) return paste;
        if (type != incr_) {
            paste.Text = value;
            return paste;
        }
        paste.InPieces = true;
        if (value.size() == sizeof(long)) paste.AnnouncedLength = *reinterpret_cast<const long*>(value.data());
        for (;;) {
            if (!Next(ev, [&](const XEvent& e) {
                    return e.type == PropertyNotify && e.xproperty.atom == property_ &&
                           e.xproperty.state == PropertyNewValue;
                }))
                return paste;
            if (!Take(type, value) || type != utf8_) return paste;
            if (value.empty()) break;
            paste.Text += value;
            ++paste.Pieces;
        }
        return paste;
    }

    // Owns the CLIPBOARD and answers one request for the text in pieces of
    // pieceBytes; stopAfter pieces are written at most (then it goes quiet).
    bool Offer(const std::string& text, size_t pieceBytes, int stopAfter = 1 << 30) {
        XSetSelectionOwner(dpy_, clipboard_, win_, CurrentTime);
        if (XGetSelectionOwner(dpy_, clipboard_) != win_) return false;
        XEvent ev;
        if (!Next(ev, [](const XEvent& e) { return e.type == SelectionRequest; })) return false;
        const XSelectionRequestEvent r = ev.xselectionrequest;
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = r.requestor;
        reply.xselection.selection = r.selection;
        reply.xselection.target = r.target;
        reply.xselection.time = r.time;
        reply.xselection.property = r.target == utf8_ ? r.property : None;
        if (r.target == utf8_) {
            XSelectInput(dpy_, r.requestor, PropertyChangeMask);
            const long length = long(text.size());
            XChangeProperty(dpy_, r.requestor, r.property, incr_, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&length), 1);
        }
        XSendEvent(dpy_, r.requestor, False, 0, &reply);
        XFlush(dpy_);
        if (r.target != utf8_) return false;
        size_t sent = 0;
        for (int piece = 0; piece < stopAfter; ++piece) {
            if (!Next(ev, [&](const XEvent& e) {
                    return e.type == PropertyNotify && e.xproperty.window == r.requestor &&
                           e.xproperty.atom == r.property && e.xproperty.state == PropertyDelete;
                }))
                return false;
            const size_t n = std::min(pieceBytes, text.size() - sent);
            XChangeProperty(dpy_, r.requestor, r.property, utf8_, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text.data() + sent), int(n));
            XFlush(dpy_);
            sent += n;
            if (n == 0) return true;
        }
        return true;
    }

private:
    template <class F>
    bool Next(XEvent& ev, F wanted) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < deadline) {
            while (XPending(dpy_)) {
                XNextEvent(dpy_, &ev);
                if (wanted(ev)) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    bool Take(Atom& type, std::string& value) {
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(dpy_, win_, property_, 0, 1L << 24, True, AnyPropertyType, &type, &format, &count,
                               &after, &data) != Success)
            return false;
        const size_t unit = format == 32 ? sizeof(long) : size_t(format / 8);
        value.assign(reinterpret_cast<const char*>(data), data ? count * unit : 0);
        if (data) XFree(data);
        return true;
    }

    Display* dpy_ = nullptr;
    ::Window win_ = 0;
    Atom clipboard_ = 0, utf8_ = 0, incr_ = 0, property_ = 0;
};

} // namespace kx::test
