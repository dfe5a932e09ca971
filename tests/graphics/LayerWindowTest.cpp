/*
 * These tests drive TkxLayerManager, which fades a layered glow window in over 25 ms timer ticks,
 * and the CreateAlphaLayer functions that turn an image and a mask into that window's pixels. The
 * fixture supplies one image, one mask and one manager. Each fade test calls Show, moves the clock
 * with Advance and then reads the result from the desktop's window list or a screen snapshot, so
 * what is checked is what was displayed as well as the manager's fields. Show must come before
 * anything that reads LayerWindow, because Hide leaves that pointer null.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/controls/Forms.h"
#include "platform/gdi/BlendKernels.h"
#include "platform/testing/AppFixture.h"
#include "graphics/KXUtilsPaint.h"
#include "system/KXUtilsSystem.h"
#include "tests/graphics/GraphicsTestSupport.h"

namespace kx {
namespace {

using namespace test;

// The result is a copy taken at the time of the call, so a test has to call again after Advance or
// Show to see new values. It is empty when h is not among the top-level windows, for instance once
// the window is destroyed.
std::optional<TDesktopWindow> onDesktop(HWND h) {
    for (const TDesktopWindow& w : Desktop::TopLevelWindows())
        if (w.Handle == h) return w;
    return std::nullopt;
}

class LayerWindowTest : public test::TAppFixture {
protected:
    void SetUp() override {
        test::TAppFixture::SetUp();
        image = Filled(40, 30, clRed);
        mask = Filled(40, 30, clWhite);
        // A grey band: half transparent.
        mask->Canvas()->Brush()->SetColor(TColor(RGB(128, 128, 128)));
        // The right and bottom edges are exclusive: rows 20 to 29 become grey and rows 0 to 19
        // stay white. Tests probe one row in each part, such as 5 and 25.
        mask->Canvas()->FillRect({0, 20, 40, 30});
        manager = std::make_unique<TkxLayerManager>(nullptr);
    }
    void TearDown() override {
        // The manager goes before the base teardown, the reverse of SetUp, so its windows and
        // timer do not outlive the application fixture.
        manager.reset();
        test::TAppFixture::TearDown();
    }
    // Needs a live LayerWindow, so call it only between Show and Hide. A window absent from the
    // desktop also reads as 0.
    Byte shownAlpha() {
        auto w = onDesktop(manager->LayerWindow->Handle());
        return w ? w->Alpha : 0;
    }
    std::vector<Integer> fade(Integer target, Integer ticks) {
        manager->Show(100, 80, image.get(), mask.get(), target);
        // The first sample is taken before any tick, so the result holds ticks + 1 values.
        std::vector<Integer> seen{shownAlpha()};
        for (Integer i = 0; i < ticks; ++i) {
            Advance(25);
            seen.push_back(shownAlpha());
        }
        return seen;
    }
    std::unique_ptr<TBitmap> image, mask;
    std::unique_ptr<TkxLayerManager> manager;
};

// Hidden windows count too, which is how a timer's window shows up in the totals. Returning TRUE
// keeps the enumeration going to the end.
int topLevelCount() {
    int n = 0;
    EnumWindows([&](HWND) {
        ++n;
        return TRUE;
    });
    return n;
}

// A manager is kept by every skinned button; one that never fades must cost
// no window of its own (a timer is a hidden window).
TEST_F(LayerWindowTest, OnlyAFadeMakesTheTimersWindow) {
    const int before = topLevelCount();
    std::vector<std::unique_ptr<TkxLayerManager>> idle;
    for (int i = 0; i < 5; ++i) idle.push_back(std::make_unique<TkxLayerManager>(nullptr));
    EXPECT_EQ(topLevelCount(), before);
    idle[0]->Hide();
    idle[0]->Update();
    idle[0]->StopTimer();
    EXPECT_EQ(topLevelCount(), before);
    EXPECT_EQ(idle[0]->Timer, nullptr);
    // The fade brings the layer window and the timer's.
    idle[1]->Show(10, 10, image.get(), mask.get(), 100);
    EXPECT_EQ(topLevelCount(), before + 2);
    ASSERT_NE(idle[1]->Timer, nullptr);
    EXPECT_TRUE(idle[1]->Timer->Enabled());
    idle[1]->Hide();
    // Hide destroys the layer window but only disables the timer, whose window stays until the
    // manager itself is destroyed.
    EXPECT_EQ(topLevelCount(), before + 1);
    idle.clear();
    EXPECT_EQ(topLevelCount(), before);
}

// The step is a tenth of the target in whole numbers, but at least 1: 200 steps by 20, and 5 steps
// by 1. For 255 the step is 25, so ten ticks reach 250 and the eleventh is cut to 255 instead of
// overshooting. The repeated last value shows that a further tick changes nothing.
TEST_F(LayerWindowTest, FadeSequences) {
    struct Case { Integer target; std::vector<Integer> alphas; };
    const Case cases[] = {
        {0, {0, 0, 0}},
        {5, {0, 1, 2, 3, 4, 5, 5}},
        {200, {0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 200}},
        {255, {0, 25, 50, 75, 100, 125, 150, 175, 200, 225, 250, 255, 255}},
    };
    for (const Case& c : cases) {
        const Integer ticks = Integer(c.alphas.size()) - 1;
        EXPECT_EQ(fade(c.target, ticks), c.alphas) << "fade to " << c.target;
        EXPECT_FALSE(manager->Timer->Enabled()) << "fade to " << c.target;
        EXPECT_EQ(manager->BeginAlphaBlendValue, c.target);
        EXPECT_TRUE(manager->IsVisible);
    }
    EXPECT_EQ(manager->Timer->Interval(), 25u);
}

TEST_F(LayerWindowTest, TheFadeEndsOnTheTickThatReachesTheTarget) {
    manager->Show(10, 10, image.get(), mask.get(), 5);
    for (int i = 0; i < 4; ++i) Advance(25);
    EXPECT_TRUE(manager->Timer->Enabled());
    Advance(25);
    EXPECT_FALSE(manager->Timer->Enabled());
    // 5 div 10 is 0, and a step of 0 would never reach the target.
    EXPECT_EQ(manager->StepAlphaBlendValue, 1);
}

TEST_F(LayerWindowTest, SecondShowReplacesTheWindowAndRestartsFromZero) {
    manager->Show(100, 80, image.get(), mask.get(), 200);
    Advance(25);
    Advance(25);
    Advance(25);
    // The handle is saved now because the second Show destroys this window. Three ticks of 20 give
    // the 60 checked next.
    HWND first = manager->LayerWindow->Handle();
    ASSERT_EQ(shownAlpha(), 60);
    manager->Show(150, 90, image.get(), mask.get(), 100);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(onDesktop(first).has_value());
    HWND second = manager->LayerWindow->Handle();
    EXPECT_NE(second, first);
    EXPECT_EQ(shownAlpha(), 0);
    EXPECT_EQ(manager->BeginAlphaBlendValue, 0);
    // The image is 40 x 30, so a window placed at (150, 90) ends at (190, 120).
    EXPECT_EQ(onDesktop(second)->Rect, (TRect{150, 90, 190, 120}));
    Advance(25);
    EXPECT_EQ(shownAlpha(), 10);
}

TEST_F(LayerWindowTest, WindowIsALayeredToolPopupInTheChosenBand) {
    for (bool topmost : {true, false}) {
        manager->TopMostMode = topmost;
        manager->Show(20, 30, image.get(), mask.get(), 255);
        HWND h = manager->LayerWindow->Handle();
        const LONG style = GetWindowLong(h, GWL_STYLE);
        const LONG ex = GetWindowLong(h, GWL_EXSTYLE);
        // WS_VISIBLE is masked out so that the comparison is about the remaining style bits alone.
        EXPECT_EQ(style & ~LONG(WS_VISIBLE), LONG(WS_POPUP));
        EXPECT_EQ(ex & LONG(WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_LAYERED),
                  LONG(WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_LAYERED));
        auto w = onDesktop(h);
        ASSERT_TRUE(w.has_value());
        EXPECT_EQ(w->Topmost, topmost);
        EXPECT_TRUE(w->PerPixelAlpha);
        EXPECT_TRUE(w->Transparent);
    }
}

TEST_F(LayerWindowTest, HideReturnsToIdle) {
    manager->Show(20, 30, image.get(), mask.get(), 255);
    HWND h = manager->LayerWindow->Handle();
    Advance(25);
    manager->Hide();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(manager->LayerWindow, nullptr);
    EXPECT_EQ(manager->Bmp, nullptr);
    EXPECT_FALSE(manager->IsVisible);
    EXPECT_FALSE(manager->Timer->Enabled());
    Advance(100);  // no tick reaches a freed window
    manager->Update();
    manager->Hide();
}

TEST_F(LayerWindowTest, AlphaLayerTakesItsAlphaFromTheMask) {
    TkxBitmap dest;
    CreateAlphaLayer(image.get(), mask.get(), &dest);
    EXPECT_EQ(dest.GetPixel(3, 3), 0xFFFF0000u);
    // Grey 128: alpha 128, colour brought within it.
    EXPECT_EQ(dest.GetPixel(3, 25), 0x80800000u);
}

TEST_F(LayerWindowTest, CreateAlphaLayeredMakesAnyWindowLayeredWithItsMask) {
    auto window = std::make_unique<TkxLayerWindow>(nullptr);
    window->SetBounds(30, 40, 40, 30);
    HWND h = window->Handle();
    ShowWindow(h, SW_SHOWNOACTIVATE);
    CreateAlphaLayered(image.get(), mask.get(), 128, window.get());
    EXPECT_NE(GetWindowLong(h, GWL_EXSTYLE) & LONG(WS_EX_LAYERED), 0);
    auto w = onDesktop(h);
    ASSERT_TRUE(w.has_value());
    EXPECT_TRUE(w->PerPixelAlpha);
    // This is the alpha of the whole window, kept apart from the per-pixel alpha in the surface
    // checked below.
    EXPECT_EQ(w->Alpha, 128);
    // Premultiplied on the surface: the grey band holds half red at half alpha.
    EXPECT_EQ(w->Surface.Bits[5 * w->Surface.Stride + 5], 0xFFFF0000u);
    EXPECT_EQ(w->Surface.Bits[25 * w->Surface.Stride + 5], 0x80800000u);
    // Without the system call nothing is updated; without a control nothing happens.
    auto saved = UpdateLayeredWindowFunc;
    UpdateLayeredWindowFunc = nullptr;
    TkxBitmap img;
    CreateAlphaLayer(image.get(), mask.get(), &img);
    // The alpha passed here, 255, differs from the 128 already shown, so an update that slipped
    // through would be noticed.
    CreateAlphaLayered2(&img, 255, window.get());
    UpdateLayeredWindowFunc = saved;
    EXPECT_EQ(onDesktop(h)->Alpha, 128);
    CreateAlphaLayered2(&img, 255, nullptr);
    CreateAlphaLayered(image.get(), mask.get(), 10, nullptr);
}

TEST_F(LayerWindowTest, GlowFadesInOverAFormAndLetsThePointerThrough) {
    auto* form = new TForm(Application());
    form->SetBorderStyle(bsNone);
    form->SetBounds(50, 50, 200, 150);
    form->SetColor(TColor(RGB(40, 80, 120)));
    int presses = 0;
    form->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, Integer, Integer) { ++presses; };
    form->Show();
    PumpUntilIdle();
    // Remembered before the glow appears, to prove later that neither Show nor the click moved the
    // activation.
    HWND active = GetActiveWindow();

    manager->Show(100, 80, image.get(), mask.get(), 200);
    PumpUntilIdle();
    const COLORREF formColour = RGB(40, 80, 120);
    EXPECT_EQ(SnapshotScreen().ColorAt(110, 85), formColour);  // alpha 0 at first
    for (int i = 0; i < 10; ++i) Advance(25);
    PumpUntilIdle();
    auto shot = SnapshotScreen();
    // Premultiplied red at alpha ca over the form's colour, by the compositor's documented rule.
    auto over = [](uint32_t premul[4], uint32_t ca, COLORREF d) {
        using gdi::Div255;
        // With a window alpha of 200, a solid pixel gets a = 200 and a grey one Div255(128 * 200)
        // = 100.
        uint32_t a = Div255(premul[3] * ca);
        // The source is already premultiplied, so it is scaled by ca only. The two terms are
        // rounded separately, hence the cap at 255.
        auto ch = [&](uint32_t s, uint32_t dc) { return std::min<uint32_t>(255, Div255(s * ca) + Div255(dc * (255 - a))); };
        return RGB(ch(premul[0], GetRValue(d)), ch(premul[1], GetGValue(d)), ch(premul[2], GetBValue(d)));
    };
    uint32_t solid[4] = {255, 0, 0, 255}, grey[4] = {128, 0, 0, 128};
    // Screen (110, 85) is image pixel (10, 5), in the white part of the mask; (110, 105) is (10,
    // 25), in the grey band.
    EXPECT_EQ(shot.ColorAt(110, 85), over(solid, 200, formColour));
    EXPECT_EQ(shot.ColorAt(110, 105), over(grey, 200, formColour));
    // Columns 99 and 140 lie just outside the window, which covers 100 to 139.
    EXPECT_EQ(shot.ColorAt(99, 85), formColour);
    EXPECT_EQ(shot.ColorAt(140, 85), formColour);

    Click(110, 85);
    EXPECT_EQ(presses, 1);
    EXPECT_NE(GetActiveWindow(), manager->LayerWindow->Handle());
    EXPECT_EQ(GetActiveWindow(), active);
    // The click went to the form, so the window's own answer to activation is asked for directly.
    EXPECT_EQ(manager->LayerWindow->Perform(WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);
    manager->Hide();
    PumpUntilIdle();
    EXPECT_EQ(SnapshotScreen().ColorAt(110, 85), formColour);
    // The mouse handler refers to the local presses, so the form must be gone before the test
    // returns.
    delete form;
}

} // namespace
} // namespace kx
