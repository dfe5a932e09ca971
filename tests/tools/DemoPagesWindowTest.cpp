// The gallery's pages in the program's X11 window: its page control turned
// by a click on a tab, by Ctrl+Tab and the arrow keys with the tabs
// focused, and by the wheel; a skinned edit typed into; a skinned combo
// box's drop-down opened by a click, an item chosen in it, and closed. At
// each step the window shows what the gallery rendered headless in the test
// shows after the same input.
#include "DemoWindowFixture.h"

#if KX_TEST_HAVE_X11
#include <X11/keysym.h>

#include "boxcontrols/SkinBoxCtrls.h"
#include "boxcontrols/SkinBoxCtrlsCombo.h"
#include "boxcontrols/SkinTabs.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoPagesWindow : public DemoWindowFixture {
protected:
    // What the headless gallery shows once the input's fades have ended.
    static TSnapshot Settled() {
        Advance(kGallerySettleMs);
        PumpUntilIdle();
        return SnapshotScreen();
    }
    // The key pressed with Ctrl held, headless and in the window.
    static void CtrlKey(UINT Vk) {
        KeyDown(VK_CONTROL);
        KeyDown(Vk);
        KeyUp(Vk);
        KeyUp(VK_CONTROL);
    }
    static void CtrlKey(TRunningDemo& Run, uint32_t KeySym) {
        Run.Client.Key(XK_Control_L, true);
        Run.Key(KeySym);
        Run.Client.Key(XK_Control_L, false);
    }
};

TEST_F(DemoPagesWindow, TheTabsTurnThePagesByClickKeysAndWheelAsHeadless) {
    const TGalleryOptions size;
    ASSERT_TRUE(StartServer(size.Width, size.Height + 64)) << "Xvfb did not start";

    TGalleryForm* form = Open(size.Width, size.Height);
    const std::vector<TGalleryPage> pages = GalleryPagesShown(GallerySections());
    ASSERT_GE(pages.size(), 4u);
    ASSERT_EQ(form->ShownPage(), pages[0]);
    const TPoint hot = Centre(ScreenRectOf(form, "SkinButtonHot"));
    const TPoint third = TabAt(form, pages[2]);
    const TSnapshot before = SnapshotScreen();

    // Each step: what it does headless, the page it leads to, what shows.
    struct TStep {
        const char* What;
        TGalleryPage Page;
        TSnapshot Shown;
    };
    std::vector<TStep> steps;
    auto took = [&](const char* what, TGalleryPage page) {
        steps.push_back({what, page, Settled()});
        EXPECT_EQ(form->ShownPage(), page) << what;
    };
    Click(third.X, third.Y);
    took("a click on the third tab", pages[2]);
    EXPECT_TRUE(form->PageControl()->Focused()) << "the click gives the tabs the focus";
    CtrlKey(VK_TAB);
    took("Ctrl+Tab", pages[3]);
    KeyDown(VK_SHIFT);
    CtrlKey(VK_TAB);
    KeyUp(VK_SHIFT);
    took("Ctrl+Shift+Tab", pages[2]);
    KeyDown(VK_LEFT);
    KeyUp(VK_LEFT);
    took("Left", pages[1]);
    KeyDown(VK_RIGHT);
    KeyUp(VK_RIGHT);
    took("Right", pages[2]);
    Wheel(-WHEEL_DELTA);
    took("the wheel towards the user", pages[3]);
    Wheel(WHEEL_DELTA);
    took("the wheel away from the user", pages[2]);
    // Every step showed a page of its own.
    EXPECT_NE(steps[0].Shown.Pixels, before.Pixels);
    EXPECT_NE(steps[1].Shown.Pixels, steps[0].Shown.Pixels);

    TRunningDemo run(Server(), SizeArg(size.Width, size.Height));
    ASSERT_NO_FATAL_FAILURE(run.Check());
    run.MoveTo(hot);
    std::string why;
    EXPECT_TRUE(run.Shows(before, why)) << "at the start: " << why;
    auto shows = [&](size_t i) { EXPECT_TRUE(run.Shows(steps[i].Shown, why)) << steps[i].What << ": " << why; };
    run.Click(third);
    shows(0);
    CtrlKey(run, XK_Tab);
    shows(1);
    run.Client.Key(XK_Shift_L, true);
    CtrlKey(run, XK_Tab);
    run.Client.Key(XK_Shift_L, false);
    shows(2);
    run.Key(XK_Left);
    shows(3);
    run.Key(XK_Right);
    shows(4);
    run.Client.Button(5, true);
    run.Client.Button(5, false);
    shows(5);
    run.Client.Button(4, true);
    run.Client.Button(4, false);
    shows(6);
    EXPECT_EQ(run.Close(), 0);
}

TEST_F(DemoPagesWindow, ASkinnedEditTakesTypingAsHeadless) {
    const TGalleryOptions size;
    ASSERT_TRUE(StartServer(size.Width, size.Height + 64)) << "Xvfb did not start";

    page_ = gpEdits;
    TGalleryForm* form = Open(size.Width, size.Height);
    const TPoint rest = RestPointer(form);
    auto* edit = dynamic_cast<TkxSkinEdit*>(form->Find("BoxSkinEditTyped"));
    ASSERT_NE(edit, nullptr);
    const TRect r = ScreenRectOf(edit);
    // Inside the text, clear of the skin's frame, after its last letter.
    const TPoint at{r.Right - 12, Centre(r).Y};
    const TSnapshot before = SnapshotScreen();
    Click(at.X, at.Y);
    Advance(kGallerySettleMs);
    ASSERT_EQ(GetFocus(), edit->Handle()) << "the click gives the edit the focus";
    KeyDown(VK_END);
    KeyUp(VK_END);
    Type("ok");
    ASSERT_EQ(edit->Text(), "Typed intook");
    // The pointer moves off, so that the edit's look is its focused one
    // alone.
    Move(rest.X, rest.Y);
    const TSnapshot typed = Settled();
    ASSERT_NE(typed.Pixels, before.Pixels);

    TRunningDemo run(Server(), SizeArg(size.Width, size.Height), PageArgs());
    ASSERT_NO_FATAL_FAILURE(run.Check());
    run.MoveTo(rest);
    std::string why;
    EXPECT_TRUE(run.Shows(before, why)) << "before: " << why;
    run.Click(at);
    run.Key(XK_End);
    run.Key(XK_o);
    run.Key(XK_k);
    run.MoveTo(rest);
    // The caret blinks on the window's real clock: the window shows the
    // headless render whenever the blink is in the same phase.
    EXPECT_TRUE(run.Shows(typed, why)) << "typed: " << why;
    EXPECT_EQ(run.Close(), 0);
}

TEST_F(DemoPagesWindow, ASkinnedCombosDropDownOpensTakesAnItemAndClosesAsHeadless) {
    const TGalleryOptions size;
    ASSERT_TRUE(StartServer(size.Width, size.Height + 64)) << "Xvfb did not start";

    page_ = gpLists;
    TGalleryForm* form = Open(size.Width, size.Height);
    const TPoint rest = RestPointer(form);
    auto* combo = dynamic_cast<TkxSkinComboBox*>(form->Find("SkinFixedCombo"));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->ItemIndex(), 1);
    const TRect r = ScreenRectOf(combo);
    const TPoint button{r.Right - 5, Centre(r).Y};
    const TSnapshot before = SnapshotScreen();
    Click(button.X, button.Y);
    TkxListBox* rows = combo->ListBox()->ListBox;
    ASSERT_TRUE(IsWindowVisible(combo->ListBox()->Handle())) << "the click opens the drop-down";
    const TRect item = rows->ItemRect(3);
    const TPoint pick = rows->ClientToScreen(Point(item.Left + 5, (item.Top + item.Bottom) / 2));
    // The pointer waits beside the list, so that no row is hot.
    Move(rest.X, rest.Y);
    const TSnapshot dropped = Settled();
    ASSERT_NE(dropped.Pixels, before.Pixels);
    Click(pick.X, pick.Y);
    Move(rest.X, rest.Y);
    const TSnapshot chosen = Settled();
    EXPECT_FALSE(IsWindowVisible(combo->ListBox()->Handle())) << "the choice closes it";
    EXPECT_EQ(combo->ItemIndex(), 3);
    EXPECT_EQ(combo->Text(), combo->Items()->Strings(3));

    TRunningDemo run(Server(), SizeArg(size.Width, size.Height), PageArgs());
    ASSERT_NO_FATAL_FAILURE(run.Check());
    run.MoveTo(rest);
    std::string why;
    EXPECT_TRUE(run.Shows(before, why)) << "closed: " << why;
    run.Click(button);
    run.MoveTo(rest);
    EXPECT_TRUE(run.Shows(dropped, why)) << "dropped down: " << why;
    run.Click(pick);
    run.MoveTo(rest);
    EXPECT_TRUE(run.Shows(chosen, why)) << "chosen and closed: " << why;
    EXPECT_EQ(run.Close(), 0);
}

} // namespace
} // namespace kx::test
#endif
