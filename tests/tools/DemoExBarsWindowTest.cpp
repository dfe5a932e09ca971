// The tool bar ex and its menu ex in the program's X11 window: the page as
// it opens, the menu ex opened by a click on the bar's "More" item, and the
// disc chosen in it, each as the gallery rendered it headless in the test.
#include "DemoWindowFixture.h"

#if KX_TEST_HAVE_X11
#include "excontrols/SkinExCtrls.h"
#include "platform/testing/Driver.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoExBarsWindow : public DemoWindowFixture {
protected:
    DemoExBarsWindow() { page_ = gpExBars; }
};

TEST_F(DemoExBarsWindow, TheMenuExOpensAtItsBarAndChoosesInTheWindowAsHeadless) {
    const Integer w = TGalleryOptions{}.Width, h = 900;
    ASSERT_TRUE(StartServer(w, h + 64)) << "Xvfb did not start";

    TGalleryForm* form = Open(w, h);
    const TPoint hot = RestPointer(form);
    Advance(kGallerySettleMs);
    const TSnapshot before = SnapshotScreen();
    auto* bar = dynamic_cast<TkxSkinToolBarEx*>(form->Find("SkinToolBarEx"));
    auto* menu = dynamic_cast<TkxSkinMenuEx*>(form->FindComponent("SkinToolBarExMenu"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(menu, nullptr);
    const TRect more = bar->Item(8)->ItemRect;
    const TPoint at = bar->ClientToScreen(Point(more.Left + 5, more.Top + 5));
    Click(at.X, at.Y);
    Advance(kGallerySettleMs);
    PumpUntilIdle();
    TkxSkinMenuExPopupWindow* grid = menu->PopupWindow();
    ASSERT_NE(grid, nullptr);
    const TSnapshot open = SnapshotScreen();
    const TRect cell = menu->Items()->Items(6)->ItemRect;
    const TPoint pick{grid->Left() + cell.Left + 10, grid->Top() + cell.Top + 10};
    Click(pick.X, pick.Y);
    Advance(kGallerySettleMs);
    PumpUntilIdle();
    ASSERT_EQ(menu->PopupWindow(), nullptr);
    ASSERT_EQ(bar->Item(8)->ImageIndex(), 6);
    const TSnapshot chosen = SnapshotScreen();
    ASSERT_NE(open.Pixels, before.Pixels);

    TRunningDemo run(Server(), SizeArg(w, h), PageArgs());
    ASSERT_NO_FATAL_FAILURE(run.Check());
    run.MoveTo(hot);
    std::string why;
    ASSERT_TRUE(run.Shows(before, why)) << "as it opens: " << why;
    EXPECT_TRUE(run.ClickShows(at, open, why)) << "menu ex open: " << why;
    EXPECT_TRUE(run.ClickShows(pick, chosen, why)) << "disc chosen: " << why;
    EXPECT_EQ(run.Close(), 0);
}

} // namespace
} // namespace kx::test
#endif
