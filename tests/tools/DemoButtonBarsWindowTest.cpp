// The button bars in the program's X11 window: a user collapses a category,
// clicks a button and drags a button of the group to reorder it, and the
// window shows after each step what the gallery rendered headless, the drag
// image half way through the drag included.
#include "DemoWindowFixture.h"

#if KX_TEST_HAVE_X11
#include "excontrols/kxButtonGroup.h"
#include "platform/testing/Driver.h"
#include "platform/win/DragImageWindow.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoButtonBarsWindow : public DemoWindowFixture {
protected:
    DemoButtonBarsWindow() { page_ = gpButtonBars; }
};

TPoint OnScreen(TControl* Control, const TRect& R, Integer Dx, Integer Dy) {
    return Control->ClientToScreen(Point(R.Left + Dx, R.Top + Dy));
}

TEST_F(DemoButtonBarsWindow, CollapseClickAndDragShowInTheWindowAsHeadless) {
    const Integer w = TGalleryOptions{}.Width, h = 3000;
    ASSERT_TRUE(StartServer(w, h + 64)) << "Xvfb did not start";
    TGalleryForm* form = Open(w, h);
    auto* bar = dynamic_cast<TkxSkinCategoryButtons*>(form->FindComponent("SkinCategoryButtons"));
    auto* group = dynamic_cast<TkxSkinButtonGroup*>(form->FindComponent("SkinButtonGroup"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(group, nullptr);
    const TSnapshot before = SnapshotScreen();

    // Headless first: the same three steps through the input pipeline.
    TkxButtonCategory* first = bar->Categories()->Items(0);
    const TPoint collapseAt = OnScreen(bar, bar->GetCategoryRect(first), 60, 4);
    Click(collapseAt.X, collapseAt.Y);
    Advance(kGallerySettleMs);
    PumpUntilIdle();
    ASSERT_TRUE(first->Collapsed());
    const TSnapshot collapsed = SnapshotScreen();

    TkxButtonItem* target = bar->Categories()->Items(2)->Items()->Items(1);
    const TPoint clickAt = OnScreen(bar, bar->GetButtonRect(target), 6, 6);
    Click(clickAt.X, clickAt.Y);
    Advance(kGallerySettleMs);
    PumpUntilIdle();
    ASSERT_EQ(bar->SelectedItem(), target);
    const TSnapshot clicked = SnapshotScreen();

    const Integer last = group->Items()->Count() - 1;
    const String moved = group->Items()->Items(last)->Caption();
    const TPoint from = OnScreen(group, group->GetButtonRect(last), 10, 10);
    const TPoint to = OnScreen(group, group->GetButtonRect(0), 3, 10);
    const TPoint half = Point((from.X + to.X) / 2, (from.Y + to.Y) / 2);
    Move(from.X, from.Y);
    Press();
    Move(half.X, half.Y);
    PumpUntilIdle();
    ASSERT_TRUE(group->Dragging());
    // The button's picture goes with the pointer, its hot spot under it.
    HWND image = DragImageWindow().Handle();
    ASSERT_TRUE(image && IsWindowVisible(image));
    RECT shownAt{};
    GetWindowRect(image, &shownAt);
    const TPoint hot = group->DragImageList()->DragHotspot();
    EXPECT_EQ(TPoint(shownAt.Left + hot.X, shownAt.Top + hot.Y), half);
    const TSnapshot halfway = SnapshotScreen();
    Move(to.X, to.Y);
    Release();
    Advance(kGallerySettleMs);
    PumpUntilIdle();
    ASSERT_EQ(group->Items()->Items(0)->Caption(), moved);
    EXPECT_FALSE(IsWindowVisible(image));
    // The pointer rests where the window's will rest: over the group's
    // first button after the drop.
    const TSnapshot dragged = SnapshotScreen();

    TRunningDemo run(Server(), SizeArg(w, h), PageArgs());
    ASSERT_NO_FATAL_FAILURE(run.Check());
    std::string why;
    ASSERT_TRUE(run.Shows(before, why)) << why;
    EXPECT_TRUE(run.ClickShows(collapseAt, collapsed, why)) << "collapse: " << why;
    EXPECT_TRUE(run.ClickShows(clickAt, clicked, why)) << "click: " << why;
    run.MoveTo(from);
    run.Client.Button(1, true);
    run.MoveTo(half);
    EXPECT_TRUE(run.Shows(halfway, why)) << "the drag image half way: " << why;
    run.MoveTo(to);
    run.Client.Button(1, false);
    EXPECT_TRUE(run.Shows(dragged, why)) << "drag: " << why;
    EXPECT_EQ(run.Close(), 0);
}

} // namespace
} // namespace kx::test
#endif
