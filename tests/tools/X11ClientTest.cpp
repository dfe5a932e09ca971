// The X client that acts as the user of a window on a private server.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Processes.h"

#if KX_TEST_HAVE_X11
#include "platform/display/x11/X11Presenter.h"

namespace kx::test {
namespace {

// The waits for a program's pixels count only the time it sleeps: a busy
// program is runnable, a sleeping one and one that is gone are not.
TEST(Processes, ABusyProgramIsRunnableASleepingOneIsNot) {
    TChild busy("sh", {"-c", "while :; do :; done"}, {}, true);
    TChild asleep("sleep", {"30"}, {}, true);
    ASSERT_TRUE(busy.Started() && asleep.Started());
    // A turn or two for each to reach its state; a busy loop stays runnable.
    bool seenBusy = false, seenAsleep = false;
    for (int i = 0; i < 200 && !(seenBusy && seenAsleep); ++i) {
        seenBusy = seenBusy || ProcessRunnable(busy.Pid());
        seenAsleep = seenAsleep || !ProcessRunnable(asleep.Pid());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(seenBusy);
    EXPECT_TRUE(seenAsleep);
    EXPECT_FALSE(ProcessRunnable(-1));
    EXPECT_FALSE(ProcessRunnable(0));
}

// A window that went away with its program is nowhere to move to: the
// client goes on (the server's error would otherwise end the process).
TEST(X11Client, MovingOverAWindowThatIsGoneDoesNothing) {
    if (!TXvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    TXvfb server(320, 240);
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    TX11Client client(server.Display());
    ASSERT_TRUE(client.Connected());
    ASSERT_TRUE(client.HasXTest());
    const uint64_t gone = 0x3FFFFF;
    client.MovePointer(gone, 10, 10);
    client.Sync();
    EXPECT_TRUE(client.Grab(gone).Pixels.empty());
}

} // namespace
} // namespace kx::test
#endif
