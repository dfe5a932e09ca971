// The section of tabs, pages, up-down, image and dialog in the program's
// X11 window: the tabs and pages switched, the number stepped, the dialog
// opened over the gallery and answered with Escape; the window shows what
// the gallery rendered headless in the test shows at each step.
#include "DemoWindowFixture.h"

#if KX_TEST_HAVE_X11
#include <X11/keysym.h>

#include "platform/controls/ComCtrlsTabs.h"
#include "platform/controls/StdCtrls.h"
#include "platform/testing/Driver.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoTabsDialogWindow : public DemoWindowFixture {};

TEST_F(DemoTabsDialogWindow, TabsPagesUpDownAndTheDialogWorkInTheWindowAsHeadless) {
    const TGalleryOptions size;
    ASSERT_TRUE(StartServer(size.Width, size.Height + 64)) << "Xvfb did not start";

    // Headless first: each step's screen.
    page_ = gpPlatform;
    TGalleryForm* form = Open(size.Width, size.Height);
    const TPoint hot = RestPointer(form);
    auto* tabs = static_cast<TTabControl*>(form->Find("TabControl"));
    auto* pages = static_cast<TPageControl*>(form->Find("PageControl"));
    ASSERT_TRUE(tabs && pages);
    const TPoint second = tabs->ClientToScreen(Centre(tabs->TabRect(1)));
    const TPoint view = pages->ClientToScreen(Centre(pages->TabRect(1)));
    const TRect updown = ScreenRectOf(form, "UpDown");
    const TPoint up = {Centre(updown).X, updown.Top + 4};
    const TPoint open = Centre(ScreenRectOf(form, "OpenDialog"));
    const TSnapshot before = SnapshotScreen();
    Click(second.X, second.Y);
    Click(view.X, view.Y);
    Advance(600);
    Click(up.X, up.Y);
    Advance(kGallerySettleMs);
    const TSnapshot switched = SnapshotScreen();
    ASSERT_NE(before.Pixels, switched.Pixels);
    // The screen while the dialog is up, taken from inside its modal loop,
    // which then hears Escape.
    // Its frame's fades first run to their end.
    TSnapshot withDialog;
    bool seen = false;
    Application()->OnIdle = [&](TObject*, bool&) {
        auto* d = dynamic_cast<TForm*>(form->FindComponent("GalleryDialog"));
        if (!d || !d->Visible() || seen) return;
        seen = true;
        Clock::Advance(kGallerySettleMs);
        PumpUntilIdle();
        withDialog = SnapshotScreen();
        TGesture g;
        g.Key(VK_ESCAPE);
    };
    Click(open.X, open.Y);
    PumpUntilIdle();
    Application()->OnIdle = nullptr;
    ASSERT_FALSE(withDialog.Pixels.empty()) << "the dialog did not show";
    ASSERT_EQ(static_cast<TLabel*>(form->Find("DialogAnswer"))->Caption(), "The dialog was cancelled");
    Advance(kGallerySettleMs);
    const TSnapshot answered = SnapshotScreen();

    TRunningDemo run(Server(), SizeArg(size.Width, size.Height), PageArgs());
    ASSERT_NO_FATAL_FAILURE(run.Check());
    run.MoveTo(hot);
    std::string why;
    ASSERT_TRUE(run.Shows(before, why)) << why;
    run.Click(second);
    run.Click(view);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    run.Click(up);
    EXPECT_TRUE(run.Shows(switched, why)) << why;
    run.Click(open);
    EXPECT_TRUE(run.Shows(withDialog, why)) << "with the dialog: " << why;
    run.Key(XK_Escape);
    EXPECT_TRUE(run.Shows(answered, why)) << "answered: " << why;
    EXPECT_EQ(run.Close(), 0);
}

} // namespace
} // namespace kx::test
#endif
