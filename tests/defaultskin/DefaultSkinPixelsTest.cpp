// Exact pixels of the generated pictures against the colours the design
// gives, and a skinned button on a form that shows them.
#include <gtest/gtest.h>

#include <cmath>

#include "DefaultSkinTestSupport.h"
#include "bitmap/kxeffbmp.h"
#include "skindata/DefaultSkin.h"
#include "tests/controls/SkinTestSupport.h"

namespace kx::test {
namespace {

class DefaultSkinPixels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SD = new TkxSkinData(nullptr);
        LoadDefaultSkin(SD);
    }
    static void TearDownTestSuite() {
        delete SD;
        SD = nullptr;
    }
    static TkxDataSkinButtonControl& Button() {
        return dynamic_cast<TkxDataSkinButtonControl&>(
            *SD->CtrlList[static_cast<size_t>(SD->GetControlIndex("button"))]);
    }
    static TkxSkinData* SD;
};
TkxSkinData* DefaultSkinPixels::SD = nullptr;

// The button is 64 x 24 with a one-pixel border: its face gradient runs over
// rows 1 .. 22, so row 12 is step 11 of 21.
TEST_F(DefaultSkinPixels, ButtonLooksHaveTheirBordersFacesAndClearCorners) {
    TkxDataSkinButtonControl& r = Button();
    TBitmap& p = *PictureAt(*SD, r.PictureIndex);
    ASSERT_EQ(r.SkinRect.Width(), 64);
    ASSERT_EQ(r.SkinRect.Height(), 24);
    struct Case {
        const char* Name;
        TRect Cell;
        COLORREF Border, Top, Bottom;
    } cases[] = {
        {"normal", r.SkinRect, look::Border, look::NormalTop, look::NormalBottom},
        {"hot", r.ActiveSkinRect, look::AccentLight, look::HotTop, look::HotBottom},
        {"down", r.DownSkinRect, look::Accent, look::DownTop, look::DownBottom},
        {"disabled", r.DisabledSkinRect, look::DisabledBorder, look::DisabledTop, look::DisabledBottom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Integer x = c.Cell.Left, mid = x + 32;
        EXPECT_EQ(PixelOf(p, mid, 0), c.Border);
        EXPECT_EQ(PixelOf(p, mid, 23), c.Border);
        EXPECT_EQ(PixelOf(p, x, 12), c.Border);
        EXPECT_EQ(PixelOf(p, x + 63, 12), c.Border);
        EXPECT_EQ(PixelOf(p, mid, 1), c.Top);
        EXPECT_EQ(PixelOf(p, mid, 22), c.Bottom);
        EXPECT_EQ(PixelOf(p, mid, 12), GradientAt(c.Top, c.Bottom, 11, 21));
        // The rounded corners leave the outermost pixels to the face around the button.
        for (auto [cx, cy] : {std::pair{x, 0}, std::pair{x + 63, 0}, std::pair{x, 23}, std::pair{x + 63, 23}})
            EXPECT_EQ(PixelOf(p, cx, cy), look::Face);
    }
    // The focused look is the normal face inside an accent ring of two colours.
    EXPECT_EQ(PixelOf(p, r.FocusedSkinRect.Left + 32, 0), look::Accent);
    EXPECT_EQ(PixelOf(p, r.FocusedSkinRect.Left + 32, 1), RGB(0xA9, 0xC8, 0xEE));
    EXPECT_EQ(PixelOf(p, r.FocusedSkinRect.Left + 32, 12),
              GradientAt(look::NormalTop, look::NormalBottom, 11, 21));
}

TEST_F(DefaultSkinPixels, FrameMaskCutsTheCornersAndKeepsTheRest) {
    TBitmap& mask = *SD->FMask;
    const Integer w = mask.Width(), h = mask.Height();
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{w - 1, 0}, std::pair{0, h - 1}, std::pair{w - 1, h - 1},
                        std::pair{1, 0}, std::pair{0, 1}})
        EXPECT_EQ(PixelOf(mask, x, y), white) << x << "," << y;
    for (auto [x, y] : {std::pair{w / 2, 0}, std::pair{0, h / 2}, std::pair{w / 2, h / 2},
                        std::pair{w - 1, h / 2}, std::pair{w / 2, h - 1}, std::pair{6, 6}})
        EXPECT_EQ(PixelOf(mask, x, y), black) << x << "," << y;
    // Only black and white: a window region has no half pixels.
    for (Integer y = 0; y < h; ++y)
        for (Integer x = 0; x < w; ++x) {
            const COLORREF c = PixelOf(mask, x, y);
            ASSERT_TRUE(c == white || c == black) << x << "," << y;
        }
    // The frame's edge is the accent while active, grey while inactive.
    EXPECT_EQ(PixelOf(*SD->FPicture, w / 2, 0), look::ActiveEdge);
    EXPECT_EQ(PixelOf(*SD->FInActivePicture, w / 2, 0), look::Border);
    EXPECT_EQ(PixelOf(*SD->FPicture, w / 2, 15), look::FrameFace);
    EXPECT_EQ(PixelOf(*SD->FPicture, w / 2, h / 2), look::Face);
}

// A halo of peak P fading over S pixels: a pixel whose centre lies d pixels
// outside the box has the opacity P (1 - d / S)^2.
Integer Halo(Integer Peak, double D, Integer Spread) {
    return static_cast<Integer>(std::lround(Peak * (1 - D / Spread) * (1 - D / Spread)));
}

COLORREF Premultiplied(COLORREF C, Integer A) {
    auto ch = [&](Integer v) { return static_cast<Byte>((v * A + 127) / 255); };
    return RGB(ch(GetRValue(C)), ch(GetGValue(C)), ch(GetBValue(C)));
}

TEST_F(DefaultSkinPixels, GlowMasksFadeOutwardAndLeaveTheMiddleClear) {
    const TkxDataSkinLayerFrame& lf = *SD->LayerFrame;
    TBitmap& mask = *PictureAt(*SD, lf.MaskPictureIndex);
    const Integer s = lf.ClRect.Left, midY = lf.ClRect.Top + lf.ClRect.Height() / 2;
    ASSERT_EQ(s, 10);
    for (Integer d = 0; d < s; ++d) {
        const Byte a = static_cast<Byte>(Halo(110, d + 0.5, s));
        EXPECT_EQ(PixelOf(mask, s - 1 - d, midY), RGB(a, a, a)) << d;
    }
    EXPECT_EQ(PixelOf(mask, s + 20, midY), RGB(0, 0, 0));
    // Layered windows take their colours scaled by their alpha.
    TBitmap& picture = *PictureAt(*SD, lf.PictureIndex);
    EXPECT_EQ(PixelOf(picture, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(PixelOf(picture, s - 1, midY), Premultiplied(look::Accent, Halo(110, 0.5, s)));
    EXPECT_EQ(PixelOf(picture, s + 20, midY), RGB(0, 0, 0));
    // The alpha image the loader built carries the mask as its alpha.
    ASSERT_TRUE(lf.FSourceBitmap);
    EXPECT_EQ(lf.FSourceBitmap->GetPixel(s - 1, midY) >> 24, static_cast<TkxColor>(Halo(110, 0.5, s)));
    EXPECT_EQ(lf.FSourceBitmap->GetPixel(s + 20, midY) >> 24, 0u);

    TkxDataSkinButtonControl& b = Button();
    TBitmap& glow = *PictureAt(*SD, b.GlowLayerMaskPictureIndex);
    const Integer g = b.GlowLayerShowOffsetX;
    const Byte a = static_cast<Byte>(Halo(160, 0.5, g));
    EXPECT_EQ(PixelOf(glow, g - 1, g + 12), RGB(a, a, a));
    EXPECT_EQ(PixelOf(*PictureAt(*SD, b.GlowLayerPictureIndex), g - 1, g + 12),
              Premultiplied(look::AccentLight, a));
    EXPECT_EQ(PixelOf(glow, g + 32, g + 12), RGB(0, 0, 0));
}

class DefaultSkinButtonOnForm : public SkinFixture {};

TEST_F(DefaultSkinButtonOnForm, PaintsItsLooksFromTheDefaultSkin) {
    constexpr Integer fx = 60, fy = 40, bx = 20, by = 10;
    TForm* form = NewForm(Bounds(fx, fy, 200, 120), RGB(250, 250, 240));
    auto* sd = new TkxSkinData(form);
    LoadDefaultSkin(sd);
    Move(fx + 190, fy + 110);
    auto* b = new TkxSkinButton(form);
    b->SetBounds(bx, by, 64, 24);
    b->SetParent(form);
    b->SetSkinData(sd);
    b->SetCanFocused(false);
    PumpUntilIdle();
    auto at = [&](Integer x, Integer y) { return SnapshotScreen().ColorAt(fx + bx + x, fy + by + y); };
    {
        SCOPED_TRACE("normal");
        EXPECT_EQ(at(32, 12), GradientAt(look::NormalTop, look::NormalBottom, 11, 21));
        EXPECT_EQ(at(32, 0), look::Border);
    }
    Move(fx + bx + 32, fy + by + 12);
    PumpUntilIdle();
    Advance(200); // the fade to the hot look
    PumpUntilIdle();
    {
        SCOPED_TRACE("hot");
        EXPECT_EQ(at(32, 12), GradientAt(look::HotTop, look::HotBottom, 11, 21));
        EXPECT_EQ(at(32, 0), look::AccentLight);
    }
    Press();
    PumpUntilIdle();
    {
        SCOPED_TRACE("pressed");
        EXPECT_EQ(at(32, 12), GradientAt(look::DownTop, look::DownBottom, 11, 21));
        EXPECT_EQ(at(32, 0), look::Accent);
    }
    Release();
    PumpUntilIdle();
    // Stretched wider, the borders and the clear corners stay exact.
    b->SetBounds(bx, by, 120, 24);
    PumpUntilIdle();
    EXPECT_EQ(at(119, 12), look::AccentLight);
    EXPECT_EQ(at(60, 0), look::AccentLight);
}

// The glow frame around a hovered button: the halo fades out from the
// button's outline, its far corners and the button itself stay clear.
TEST_F(DefaultSkinButtonOnForm, HoverShowsTheGlowAroundTheButtonNotOverIt) {
    constexpr Integer fx = 60, fy = 40, bx = 40, by = 30;
    constexpr COLORREF formColor = RGB(250, 250, 240);
    TForm* form = NewForm(Bounds(fx, fy, 200, 120), formColor);
    auto* sd = new TkxSkinData(form);
    LoadDefaultSkin(sd);
    Move(fx + 190, fy + 110);
    auto* b = new TkxSkinButton(form);
    b->SetBounds(bx, by, 64, 24);
    b->SetParent(form);
    b->SetSkinData(sd);
    b->SetCanFocused(false);
    PumpUntilIdle();
    Move(fx + bx + 32, fy + by + 12);
    PumpUntilIdle();
    ASSERT_TRUE(b->LayerManager()->IsVisible);
    HWND w = b->LayerManager()->LayerWindow->Handle();
    TRect wr{};
    GetWindowRect(w, &wr);
    EXPECT_EQ(wr, Bounds(fx + bx - 6, fy + by - 6, 76, 36));
    Advance(400); // the glow's fade-in and the button's morph
    PumpUntilIdle();
    TSnapshot s = SnapshotScreen();
    // Just left of the button the halo is at 160 (1 - 0.5 / 6)^2 of full strength.
    const Integer a = Halo(160, 0.5, 6);
    const COLORREF glow = look::AccentLight, got = s.ColorAt(fx + bx - 1, fy + by + 12);
    auto mix = [&](Integer g, Integer f) { return (g * a + f * (255 - a)) / 255.0; };
    EXPECT_NEAR(GetRValue(got), mix(GetRValue(glow), GetRValue(formColor)), 1.0);
    EXPECT_NEAR(GetGValue(got), mix(GetGValue(glow), GetGValue(formColor)), 1.0);
    EXPECT_NEAR(GetBValue(got), mix(GetBValue(glow), GetBValue(formColor)), 1.0);
    EXPECT_EQ(s.ColorAt(wr.Left, wr.Top), formColor);
    EXPECT_EQ(s.ColorAt(fx + bx + 32, fy + by + 12), GradientAt(look::HotTop, look::HotBottom, 11, 21));
    EXPECT_EQ(s.ColorAt(fx + bx + 32, fy + by), look::AccentLight);
}

// The tool button's record is three-part: its ends stay, its middle
// stretches across, so a wider button keeps the face's rows exactly.
TEST_F(DefaultSkinButtonOnForm, SpeedButtonStretchesTheToolButtonAcross) {
    constexpr Integer fx = 60, fy = 40, bx = 30, by = 20, w = 90, h = 26;
    TForm* form = NewForm(Bounds(fx, fy, 200, 120), RGB(250, 250, 240));
    auto* sd = new TkxSkinData(form);
    LoadDefaultSkin(sd);
    Move(fx + 190, fy + 110);
    auto* b = new TkxSkinSpeedButton(form);
    b->SetBounds(bx, by, w, h);
    b->SetParent(form);
    b->SetSkinData(sd);
    PumpUntilIdle();
    ASSERT_EQ(b->Width(), w);
    ASSERT_EQ(b->Height(), h);
    auto at = [&](Integer x, Integer y) { return SnapshotScreen().ColorAt(fx + bx + x, fy + by + y); };
    // Face rows 1 .. 24: row 13 is step 12 of 23.
    for (Integer x : {6, w / 2, w - 7})
        EXPECT_EQ(at(x, 13), GradientAt(look::NormalTop, look::NormalBottom, 12, 23)) << x;
    EXPECT_EQ(at(0, 13), look::Border);
    EXPECT_EQ(at(w - 1, 13), look::Border);
    EXPECT_EQ(at(w / 2, 0), look::Border);
    EXPECT_EQ(at(w - 1, 0), look::Face);
    Move(fx + bx + w / 2, fy + by + 13);
    PumpUntilIdle();
    Advance(200);
    PumpUntilIdle();
    EXPECT_EQ(at(w / 2, 13), GradientAt(look::HotTop, look::HotBottom, 12, 23));
    EXPECT_EQ(at(w - 1, 13), look::AccentLight);
}

} // namespace
} // namespace kx::test
