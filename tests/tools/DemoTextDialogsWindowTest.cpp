// The select-value dialog in the program's X11 window: opened from the
// gallery's Dialogs section and closed by Escape; the window shows at each
// step what the gallery rendered headless here shows.
#include "DemoWindowFixture.h"

#if KX_TEST_HAVE_X11
#include <X11/keysym.h>

#include "controls/SkinCtrlsLabel.h"
#include "dialogs/kxDialogs.h"
#include "platform/testing/Driver.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoTextDialogsWindow : public DemoWindowFixture {
protected:
    DemoTextDialogsWindow() { page_ = gpDialogs; }
};

TEST_F(DemoTextDialogsWindow, TheSelectValueDialogClosesByEscapeInTheWindowAsHeadless) {
    const TGalleryOptions size;
    ASSERT_TRUE(StartServer(size.Width, size.Height + 64)) << "Xvfb did not start";

    TGalleryForm* form = Open(size.Width, size.Height);
    const TPoint hot = RestPointer(form);
    auto* dialog = dynamic_cast<TkxSkinSelectValueDialog*>(form->FindComponent("SkinSelectValueDialog"));
    ASSERT_NE(dialog, nullptr);
    const TPoint open = Centre(ScreenRectOf(form, "OpenSelectValueDialog"));
    const TSnapshot before = SnapshotScreen();
    // The screens while the dialog is up, taken from inside its modal loop
    // once its frame's fades have run to their end.
    TSnapshot withDialog;
    bool seen = false;
    Application()->OnIdle = [&](TObject*, bool&) {
        if (seen || !dialog->Form() || !dialog->Form()->Visible()) return;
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
    ASSERT_NE(withDialog.Pixels, before.Pixels);
    ASSERT_EQ(static_cast<TkxSkinStdLabel*>(form->Find("MessageAnswer"))->Caption(), "Select: cancelled");
    Advance(kGallerySettleMs);
    const TSnapshot answered = SnapshotScreen();

    TRunningDemo run(Server(), SizeArg(size.Width, size.Height), PageArgs());
    ASSERT_NO_FATAL_FAILURE(run.Check());
    run.MoveTo(hot);
    std::string why;
    ASSERT_TRUE(run.Shows(before, why)) << why;
    run.Click(open);
    EXPECT_TRUE(run.Shows(withDialog, why)) << "with the dialog: " << why;
    run.Key(XK_Escape);
    EXPECT_TRUE(run.Shows(answered, why)) << "answered: " << why;
    EXPECT_EQ(run.Close(), 0);
}

} // namespace
} // namespace kx::test
#endif
