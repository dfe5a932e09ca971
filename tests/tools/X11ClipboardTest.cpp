#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Processes.h"
#include "platform/controls/Clipbrd.h"
#include "platform/win/Desktop.h"
#include "platform/win/Windows.h"

#if KX_TEST_HAVE_X11
#include "platform/display/x11/X11Presenter.h"

namespace kx::test {
namespace {

// A presenter with a window on the server, its events handled on a thread
// of its own while it lives.
struct TServedPresenter {
    std::unique_ptr<TX11Presenter> P;
    std::vector<uint32_t> Pixels = std::vector<uint32_t>(64 * 48, 0xFF336699u);
    std::atomic<bool> Stop{false};
    std::thread Loop;
    explicit TServedPresenter(const std::string& display) : P(std::make_unique<TX11Presenter>(display, "clip")) {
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

TEST(X11Clipboard, TextCopiedInOneProgramPastesInAnother) {
    if (!TXvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    TXvfb server(320, 240);
    ASSERT_FALSE(server.Display().empty());
    ResetWindowSystem();
    {
        // The first program copies: it owns the CLIPBOARD selection.
        auto owner = std::make_unique<TServedPresenter>(server.Display());
        Clipboard()->SetAsText("Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80");
        // The second program's presenter is the bridge from now on; the
        // first answers its requests on its own thread.
        TServedPresenter reader(server.Display());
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

} // namespace
} // namespace kx::test
#endif
