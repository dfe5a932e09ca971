// The gallery minimised on a screen without a task bar: its tray icon brings
// it back, and what it showed of its own (the sample hint, a button's glow)
// goes with it.
#include "GalleryFixture.h"
#include "forms/Norvane.h"
#include "hint/SkinHint.h"
#include "forms/kxTrayIcon.h"
#include "controls/SkinCtrls.h"
#include "graphics/KXUtilsPaint.h"
#include "tools/demo/GalleryMDI.h"

namespace kx::test {
namespace {

using namespace demo;

class GalleryMinimize : public GalleryFixture {
protected:
    GalleryMinimize() { page_ = gpMenus; }
    void Minimize(TGalleryForm* Form) {
        Form->Skinner->SetWindowState(wsMinimized);
        PumpUntilIdle();
        ASSERT_TRUE(IsIconic(Form->WindowHandle()) || !IsWindowVisible(Form->WindowHandle()));
    }
};

TEST_F(GalleryMinimize, TheTrayIconsDoubleClickRestoresTheMinimisedGallery) {
    TGalleryForm* form = Open(1024, 720);
    auto* tray = dynamic_cast<TkxTrayIcon*>(form->FindComponent("GalleryTrayIcon"));
    ASSERT_NE(tray, nullptr);
    const TRect before = form->BoundsRect();
    ASSERT_NO_FATAL_FAILURE(Minimize(form));
    ASSERT_TRUE(DoubleClickNotifyIcon(tray->GetIconHandle(), 1));
    PumpUntilIdle();
    EXPECT_FALSE(IsIconic(form->WindowHandle()));
    EXPECT_TRUE(IsWindowVisible(form->WindowHandle()));
    EXPECT_EQ(form->WindowState(), wsNormal);
    EXPECT_EQ(form->BoundsRect(), before);
    // The icon stays for the next time.
    EXPECT_TRUE(ClickNotifyIcon(tray->GetIconHandle(), 1, ibRight));
}

TEST_F(GalleryMinimize, TheSampleHintGoesWithTheMinimisedGallery) {
    TGalleryForm* form = Open(1024, 720);
    auto* hint = dynamic_cast<TkxSkinHint*>(form->FindComponent("GallerySkinHint"));
    ASSERT_NE(hint, nullptr);
    const HWND window = hint->HW->WindowHandle();
    ASSERT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetWindow(window, GW_OWNER), form->WindowHandle());
    ASSERT_NO_FATAL_FAILURE(Minimize(form));
    EXPECT_FALSE(IsWindowVisible(window));
}

// The glow of the MDI window's button under the pointer goes with the
// window, however it leaves its place: closed (hidden), minimised or moved.
class GalleryGlow : public GalleryFixture {
protected:
    // Settled: the glow shows before the window leaves; otherwise the window
    // leaves while the glow is still on its way.
    void GlowGoesWhen(void (*Leave)(TMDIWindow*), bool settled = true) {
        TGalleryForm* form = Open(1024, 720);
        TMDIWindow* mdi = OpenMDIWindow(form);
        PumpUntilIdle();
        TkxSkinButton* button = mdi->TileButton;
        const TRect r = ScreenRectOf(button);
        Move(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
        if (settled) {
            PumpUntilIdle();
            ASSERT_TRUE(button->LayerManager()->IsVisible) << "no glow to begin with";
        }
        Leave(mdi);
        PumpUntilIdle();
        Advance(100);
        PumpUntilIdle();
        EXPECT_FALSE(button->LayerManager()->IsVisible);
    }
};

TEST_F(GalleryGlow, AButtonsGlowGoesWhenItsFormCloses) {
    GlowGoesWhen([](TMDIWindow* w) { w->Close(); });
}

TEST_F(GalleryGlow, AButtonsGlowGoesWhenItsFormIsMinimised) {
    GlowGoesWhen([](TMDIWindow* w) { w->SetWindowState(wsMinimized); });
}

TEST_F(GalleryGlow, AButtonsGlowOnItsWayGoesWhenItsFormClosesOrMoves) {
    GlowGoesWhen([](TMDIWindow* w) { w->Close(); }, false);
    RestartApplication();
    GlowGoesWhen([](TMDIWindow* w) { w->SetBounds(w->Left() + 300, w->Top() + 200, w->Width(), w->Height()); }, false);
}

TEST_F(GalleryGlow, AButtonsGlowGoesWhenItsFormMoves) {
    GlowGoesWhen([](TMDIWindow* w) { w->SetBounds(w->Left() + 300, w->Top() + 200, w->Width(), w->Height()); });
}

// Moved a little, the button stays under the pointer: once the pointer moves
// on it, its glow stands around it again, not where the button was.
TEST_F(GalleryGlow, AButtonsGlowFollowsItWhenItsFormMovedALittle) {
    TGalleryForm* form = Open(1024, 720);
    TMDIWindow* mdi = OpenMDIWindow(form);
    PumpUntilIdle();
    TkxSkinButton* button = mdi->TileButton;
    const TRect r = ScreenRectOf(button);
    const TPoint at{r.Left + r.Width() / 2, r.Top + r.Height() / 2};
    Move(at.X, at.Y);
    PumpUntilIdle();
    TkxLayerManager* glow = button->LayerManager();
    ASSERT_TRUE(glow->IsVisible);
    RECT before{};
    GetWindowRect(glow->LayerWindow->WindowHandle(), &before);
    mdi->SetBounds(mdi->Left() + 4, mdi->Top() + 3, mdi->Width(), mdi->Height());
    PumpUntilIdle();
    Move(at.X + 1, at.Y);
    PumpUntilIdle();
    ASSERT_TRUE(glow->IsVisible);
    RECT after{};
    GetWindowRect(glow->LayerWindow->WindowHandle(), &after);
    EXPECT_EQ(TRect(after), TRect(before).Offset(4, 3)) << "the glow stayed where the button had been";
}

} // namespace
} // namespace kx::test
