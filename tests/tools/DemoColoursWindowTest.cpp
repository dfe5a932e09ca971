// The colour dialog in the program's X11 window: opened from the gallery's
// Colours section, a basic colour clicked in it and Enter pressed; the
// window shows at each step what the gallery rendered headless in the test
// shows.
#include "DemoWindowFixture.h"

#if KX_TEST_HAVE_X11
#include <X11/keysym.h>

#include "boxcontrols/kxColorCtrlsDialog.h"
#include "platform/testing/Driver.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoColoursWindow : public DemoWindowFixture {};

TEST_F(DemoColoursWindow, TheDialogPicksAColourInTheWindowAsHeadless) {
    // Tall enough for the section wherever the gallery packs it.
    const Integer w = TGalleryOptions{}.Width, h = 2800;
    ASSERT_TRUE(StartServer(w, h + 64)) << "Xvfb did not start";

    TGalleryForm* form = Open(w, h);
    auto* dialog = dynamic_cast<TkxSkinColorDialog*>(form->FindComponent("ColourDialog"));
    ASSERT_NE(dialog, nullptr);
    const TPoint open = Centre(ScreenRectOf(form, "ColourDialogButton"));
    const TSnapshot before = SnapshotScreen();
    TSnapshot withDialog, picked;
    TPoint red{};
    bool seen = false;
    Application()->OnIdle = [&](TObject*, bool&) {
        if (seen || !dialog->DialogForm || !dialog->DialogForm->Visible()) return;
        seen = true;
        Clock::Advance(kGallerySettleMs);
        PumpUntilIdle();
        withDialog = SnapshotScreen();
        const TRect cell = dialog->ColorGrid->Layout().HitRect(4);
        red = dialog->ColorGrid->ClientToScreen(Point(cell.Left + 3, cell.Top + 3));
        Click(red.X, red.Y);
        Clock::Advance(kGallerySettleMs);
        PumpUntilIdle();
        picked = SnapshotScreen();
        TGesture g;
        g.Key(VK_RETURN);
    };
    Click(open.X, open.Y);
    PumpUntilIdle();
    Application()->OnIdle = nullptr;
    ASSERT_FALSE(withDialog.Pixels.empty()) << "the dialog did not show";
    ASSERT_EQ(dialog->Color(), TColor(RGB(255, 0, 0)));
    Advance(kGallerySettleMs);
    const TSnapshot answered = SnapshotScreen();
    ASSERT_NE(picked.Pixels, withDialog.Pixels);

    TRunningDemo run(Server(), SizeArg(w, h));
    ASSERT_NO_FATAL_FAILURE(run.Check());
    std::string why;
    ASSERT_TRUE(run.Shows(before, why)) << why;
    run.Click(open);
    EXPECT_TRUE(run.Shows(withDialog, why)) << "with the dialog: " << why;
    run.Click(red);
    EXPECT_TRUE(run.Shows(picked, why)) << "red picked: " << why;
    run.Key(XK_Return);
    EXPECT_TRUE(run.Shows(answered, why)) << "answered: " << why;
    EXPECT_EQ(run.Close(), 0);
}

} // namespace
} // namespace kx::test
#endif
