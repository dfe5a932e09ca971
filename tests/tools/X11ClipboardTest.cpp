#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Processes.h"
#include "platform/controls/Clipbrd.h"
#include "platform/win/Desktop.h"
#include "platform/win/Windows.h"

#if KX_TEST_HAVE_X11
#include "platform/display/x11/X11DesktopPresenter.h"
#include "platform/display/x11/X11Presenter.h"

#include <chrono>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace kx::test {
namespace {

// The two presentations on a display: the whole screen in one X11 window,
// or each top-level window an X11 window of its own.
enum class TX11Mode { OneWindow, Desktop };

std::string ModeName(const testing::TestParamInfo<TX11Mode>& info) {
    return info.param == TX11Mode::Desktop ? "Desktop" : "OneWindow";
}

std::unique_ptr<TPresenter> MakePresenter(TX11Mode mode, const std::string& display) {
    if (mode == TX11Mode::Desktop) return std::make_unique<TX11DesktopPresenter>(display);
    return std::make_unique<TX11Presenter>(display, "clip");
}

// A presenter on the server, having shown the screen once, its events
// handled on a thread of its own while it lives.
struct TServedPresenter {
    std::unique_ptr<TPresenter> P;
    std::vector<uint32_t> Pixels = std::vector<uint32_t>(64 * 48, 0xFF336699u);
    std::atomic<bool> Stop{false};
    std::thread Loop;
    TServedPresenter(TX11Mode mode, const std::string& display) : P(MakePresenter(mode, display)) {
        TSurface s;
        s.Bits = Pixels.data();
        s.Width = 64;
        s.Height = 48;
        s.Stride = 64;
        P->Present(s, {TRect{0, 0, 64, 48}});
    }
    void Serve() {
        Loop = std::thread([this] {
            while (!Stop) P->WaitForEvents(20);
        });
    }
    ~TServedPresenter() {
        Stop = true;
        if (Loop.joinable()) Loop.join();
    }
};

class X11Clipboard : public testing::TestWithParam<TX11Mode> {};

TEST_P(X11Clipboard, TextCopiedInOneProgramPastesInAnother) {
    if (!TXvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    TXvfb server(320, 240);
    ASSERT_FALSE(server.Display().empty());
    ResetWindowSystem();
    {
        // The first program copies: it owns the CLIPBOARD selection.
        auto owner = std::make_unique<TServedPresenter>(GetParam(), server.Display());
        Clipboard()->SetAsText("Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80");
        // The second program's presenter is the bridge from now on; the
        // first answers its requests on its own thread.
        TServedPresenter reader(GetParam(), server.Display());
        owner->Serve();
        Desktop::ClipboardTakenElsewhere();
        EXPECT_TRUE(Clipboard()->HasFormat(CF_UNICODETEXT));
        EXPECT_EQ(Clipboard()->AsText(), "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80");
        owner->Stop = true;
        owner->Loop.join();
        // Copying in the second takes the selection over; the first hears
        // so and reads the new owner's text from then on.
        Clipboard()->SetAsText("second");
        for (int i = 0; i < 10; ++i) owner->P->WaitForEvents(20);
        EXPECT_EQ(Clipboard()->AsText(), "second");
        owner.reset();
    }
    ResetWindowSystem();
}

// Another X11 program, written here from the selection conventions alone: it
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

// A megabyte or so of text whose characters take one to four bytes, so that
// pieces of any size split some of them.
std::string LargeText() {
    std::string text;
    for (int i = 0; text.size() < (size_t(1) << 20) + 12345; ++i) {
        text += "line " + std::to_string(i) + " Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80\n";
    }
    return text;
}

TEST_P(X11Clipboard, ALargeCopyGoesToAnotherProgramInPieces) {
    if (!TXvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    TXvfb server(320, 240);
    ASSERT_FALSE(server.Display().empty());
    ResetWindowSystem();
    {
        TServedPresenter app(GetParam(), server.Display());
        const std::string text = LargeText();
        Clipboard()->SetAsText(text);
        app.Serve();
        TOtherProgram other(server.Display());
        ASSERT_TRUE(other.Connected());
        const TOtherProgram::TPaste first = other.Paste();
        ASSERT_TRUE(first.Answered);
        EXPECT_TRUE(first.InPieces);
        EXPECT_EQ(first.AnnouncedLength, long(text.size()));
        EXPECT_GE(first.Pieces, 2);
        EXPECT_TRUE(first.Text == text) << first.Text.size() << " bytes of " << text.size();
        // A second paste is a transfer of its own; a short text goes whole.
        EXPECT_TRUE(other.Paste().Text == text);
        app.Stop = true;
        app.Loop.join();
        Clipboard()->SetAsText("short");
        app.Stop = false;
        app.Serve();
        const TOtherProgram::TPaste small = other.Paste();
        EXPECT_FALSE(small.InPieces);
        EXPECT_EQ(small.Text, "short");
    }
    ResetWindowSystem();
}

TEST_P(X11Clipboard, ALargeCopyInAnotherProgramPastesWholeAndAStalledOneNotAtAll) {
    if (!TXvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    TXvfb server(320, 240);
    ASSERT_FALSE(server.Display().empty());
    ResetWindowSystem();
    {
        TServedPresenter app(GetParam(), server.Display());
        TOtherProgram other(server.Display());
        ASSERT_TRUE(other.Connected());
        const std::string text = LargeText();
        // Pieces of an odd size end inside characters.
        std::thread owner([&] { EXPECT_TRUE(other.Offer(text, 65537)); });
        // The other program owns the selection before the paste asks.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Desktop::ClipboardTakenElsewhere();
        const String pasted = Clipboard()->AsText();
        owner.join();
        EXPECT_TRUE(pasted == text) << pasted.size() << " bytes of " << text.size();

        // An owner that stops after two pieces: the paste gives up, in
        // about a second, with nothing half-taken.
        std::thread stalled([&] { other.Offer(text, 100000, 2); });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Desktop::ClipboardTakenElsewhere();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Clipboard()->AsText(), "");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        stalled.join();
    }
    ResetWindowSystem();
}

INSTANTIATE_TEST_SUITE_P(Presentations, X11Clipboard, testing::Values(TX11Mode::OneWindow, TX11Mode::Desktop),
                         ModeName);

} // namespace
} // namespace kx::test
#endif
