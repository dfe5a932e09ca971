// The X client that acts as the user of a window on a private server.
#include <gtest/gtest.h>

#include "Processes.h"

#if KX_TEST_HAVE_X11
#include "platform/display/x11/X11Presenter.h"

namespace kx::test {
namespace {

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
