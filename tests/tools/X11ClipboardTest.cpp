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
#include "X11TestSupport.h"

#include <chrono>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace kx::test {
namespace {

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
