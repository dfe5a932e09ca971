// The gallery's small skinned form in its layered border, shown in the X11
// window: the glow around it, composed with its per-pixel alpha over the
// gallery, is what the headless render shows.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "GalleryFixture.h"
#include "Processes.h"
#include "forms/Norvane.h"

#if KX_TEST_HAVE_X11
#include "platform/display/x11/X11Presenter.h"

namespace kx::test {
namespace {

using namespace demo;

class LayerBorderWindow : public GalleryFixture {};

TEST_F(LayerBorderWindow, TheSkinnedFormsGlowShowsInTheWindowAsHeadless) {
    if (!TXvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    constexpr Integer W = 1280, H = 1536;
    TXvfb server(W, H);
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";

    TGalleryForm* form = Open(W, H);
    auto* f = dynamic_cast<TForm*>(form->FindComponent("LayeredBorderForm"));
    ASSERT_NE(f, nullptr);
    TkxNorvane* n = GetNorvaneComponent(f);
    ASSERT_TRUE(n && n->FBorderLayer->Visible());
    // The form and the glow's 10 pixels around it.
    const TRect b = f->BoundsRect();
    const TRect around = Rect(b.Left - 10, b.Top - 10, b.Right + 10, b.Bottom + 10).Intersected(Rect(0, 0, W, H));
    const TSnapshot expected = SnapshotScreen();
    // The glow is there to see: the ring around the form is not the
    // gallery's plain background.
    const uint32_t back = expected.Rgb(around.Left + 1, around.Top - 3);
    Integer glowing = 0;
    for (Integer x = around.Left; x < around.Right; ++x)
        for (Integer y : {around.Top + 2, around.Bottom - 3})
            if (expected.Rgb(x, y) != back) ++glowing;
    EXPECT_GT(glowing, 100);

    TChild demo(KX_DEMO_EXE, {"--window", "--size", "1280x1536"}, {"DISPLAY=" + server.Display()});
    TX11Client client(server.Display());
    ASSERT_TRUE(demo.Started());
    ASSERT_TRUE(client.Connected());
    const uint64_t window = client.FindWindow("kxdemo", 10000);
    ASSERT_NE(window, 0u) << "no kxdemo window appeared";
    // Its fades run on the real clock: wait until the region settles.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    size_t differ = 0;
    for (;;) {
        const TSnapshot shown = client.Grab(window);
        differ = 0;
        if (shown.Width == expected.Width && shown.Height == expected.Height) {
            for (Integer y = around.Top; y < around.Bottom; ++y)
                for (Integer x = around.Left; x < around.Right; ++x)
                    if (shown.Rgb(x, y) != expected.Rgb(x, y)) ++differ;
        } else {
            differ = 1;
        }
        if (differ == 0 || std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(differ, 0u);
    client.RequestClose(window);
    EXPECT_EQ(demo.Wait(5000), 0);
}

} // namespace
} // namespace kx::test
#endif
