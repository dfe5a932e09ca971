// The gallery's small skinned form in its layered border, shown in the X11
// window: the glow around it, composed with its per-pixel alpha over the
// gallery, is what the headless render shows.
#include <gtest/gtest.h>

#include "DemoWindowFixture.h"
#include "forms/Norvane.h"

#if KX_TEST_HAVE_X11

namespace kx::test {
namespace {

using namespace demo;

class LayerBorderWindow : public DemoWindowFixture {};

TEST_F(LayerBorderWindow, TheSkinnedFormsGlowShowsInTheWindowAsHeadless) {
    constexpr Integer W = 1280, H = 1536;
    ASSERT_TRUE(StartServer(W, H)) << "Xvfb did not start";

    page_ = gpMenus;
    TGalleryForm* form = Open(W, H);
    auto* f = dynamic_cast<TForm*>(form->FindComponent("LayeredBorderForm"));
    ASSERT_NE(f, nullptr);
    TkxNorvane* n = GetNorvaneComponent(f);
    ASSERT_TRUE(n && n->GetBorderLayer()->Visible());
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

    TRunningDemo run(Server(), SizeArg(W, H), PageArgs());
    ASSERT_TRUE(run.Demo.Started());
    ASSERT_TRUE(run.Client.Connected());
    ASSERT_NE(run.Window, 0u) << "no kxdemo window appeared";
    // Its fades run on the real clock: wait until the region settles.
    std::string why;
    EXPECT_TRUE(run.Shows(expected, why, around)) << why;
    EXPECT_EQ(run.Close(), 0);
}

} // namespace
} // namespace kx::test
#endif
