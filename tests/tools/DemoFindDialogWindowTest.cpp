// The find dialog of the gallery's dialogs page in the program's X11
// window: opened by its button, typed into and closed by Escape; at each
// step the window shows what the gallery rendered headless in the test shows.
#include "DemoWindowFixture.h"

#if KX_TEST_HAVE_X11
#include <X11/keysym.h>

#include "dialogs/kxDialogs.h"
#include "platform/testing/Driver.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoFindDialogWindow : public DemoWindowFixture {
protected:
    DemoFindDialogWindow() { page_ = gpDialogs; }
};

TEST_F(DemoFindDialogWindow, TheFindDialogOpensTakesTypingAndClosesByKeyAsHeadless) {
    const TGalleryOptions size;
    ASSERT_TRUE(StartServer(size.Width, size.Height + 64)) << "Xvfb did not start";

    // Headless first: each step's screen.
    TGalleryForm* form = Open(size.Width, size.Height);
    const TPoint hot = RestPointer(form);
    const TPoint open = Centre(ScreenRectOf(form, "OpenFindDialog"));
    auto* find = dynamic_cast<TkxSkinFindDialog*>(form->FindComponent("SkinFindDialog"));
    ASSERT_NE(find, nullptr);
    const TSnapshot before = SnapshotScreen();
    Click(open.X, open.Y);
    Advance(kGallerySettleMs);
    PumpUntilIdle();
    ASSERT_NE(find->Form(), nullptr) << "the find window did not open";
    const TSnapshot opened = SnapshotScreen();
    Type("skin");
    Advance(kGallerySettleMs);
    PumpUntilIdle();
    ASSERT_EQ(find->FindText(), "skin");
    const TSnapshot typed = SnapshotScreen();
    KeyDown(VK_ESCAPE);
    KeyUp(VK_ESCAPE);
    Advance(kGallerySettleMs);
    PumpUntilIdle();
    ASSERT_EQ(find->Form(), nullptr);
    const TSnapshot closed = SnapshotScreen();
    ASSERT_NE(before.Pixels, opened.Pixels);
    ASSERT_NE(opened.Pixels, typed.Pixels);
    ASSERT_NE(typed.Pixels, closed.Pixels);

    TRunningDemo run(Server(), SizeArg(size.Width, size.Height), PageArgs());
    ASSERT_NO_FATAL_FAILURE(run.Check());
    run.MoveTo(hot);
    std::string why;
    ASSERT_TRUE(run.Shows(before, why)) << why;
    run.Click(open);
    EXPECT_TRUE(run.Shows(opened, why)) << "opened: " << why;
    for (uint32_t key : {XK_s, XK_k, XK_i, XK_n}) run.Key(key);
    EXPECT_TRUE(run.Shows(typed, why)) << "typed: " << why;
    run.Key(XK_Escape);
    EXPECT_TRUE(run.Shows(closed, why)) << "closed: " << why;
    EXPECT_EQ(run.Close(), 0);
}

} // namespace
} // namespace kx::test
#endif
