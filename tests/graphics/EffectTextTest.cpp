/*
 * Checks text effects (reflections, glows, blur masks and PNG copies) by comparing pixels with
 * pictures the tests build themselves. A test typically draws on a white canvas, makes a red mask
 * whose red channel serves as coverage, and blends the effect colour over white with the formula
 * in blend. Pixels that the text itself inks are found with inkOf and skipped, because the text
 * lies over its effect. Counters of tinted, glowing or compared pixels keep such tests from
 * passing on an empty picture. Expected glyphs come from the platform's own text drawing, so no
 * font picture is stored.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "graphics/KXUtilsPaint.h"
#include "graphics/kxpngimagelist.h"
#include "tests/graphics/GraphicsTestSupport.h"

namespace kx {
namespace {

using namespace test;

void setFont(TCanvas* c, Integer height, TColor color) {
    c->Font()->SetHeight(height);
    c->Font()->SetColor(color);
}

// Where the text itself inks the canvas: drawn alone on white.
std::unique_ptr<TBitmap> inkOf(const String& text, const TRect& r, UINT flags, Integer w, Integer h) {
    auto b = Filled(w, h, clWhite);
    setFont(b->Canvas(), -12, clBlack);
    // A clear brush keeps the text call from filling behind the glyphs.
    b->Canvas()->Brush()->SetStyle(bsClear);
    // DrawText gets the raw handle and bypasses the canvas, so font and brush must be selected
    // into it first, after they have been set.
    b->Canvas()->RequiredState({csHandleValid, csFontValid, csBrushValid});
    // DrawText takes a rectangle it may change, so it gets a copy of the constant one.
    RECT rr = r;
    DrawText(b->Canvas()->Handle(), text, -1, &rr, flags);
    return b;
}

// One channel of a straight-alpha blend of s over d with weight a of 256.
Byte blend(Byte s, Byte d, uint32_t a) { return Byte((s * a + d * (256 - a)) >> 8); }

TEST(EffectTextTest, ReflectionAlphaFadesFromFootToHeadAndLiesUnderTheText) {
    const String text = "Reflect";
    const UINT flags = DT_SINGLELINE;
    const TRect r{4, 3, 84, 40};
    const Integer W = r.Width(), H = r.Height();
    const Integer offset = 1;
    auto canvas = Filled(100, 90, clWhite);
    setFont(canvas->Canvas(), -12, clBlack);
    DrawReflectionText(canvas->Canvas(), r, text, flags, offset, clBlue);

    // The red picture of the text as the platform draws it.
    TkxBitmap red;
    red.SetSize(W, H);
    red.Clear(0);
    setFont(red.Canvas(), -12, clRed);
    red.Canvas()->Brush()->SetStyle(bsClear);
    red.Canvas()->RequiredState({csHandleValid, csFontValid, csBrushValid});
    RECT box{0, 0, W, H};
    DrawText(red.DC(), text, -1, &box, flags);
    RECT calc{0, 0, W, H};
    // DT_CALCRECT only measures: it draws nothing and sets the box to the text's size, whose
    // height is th.
    DrawText(red.DC(), text, -1, &calc, flags | DT_CALCRECT);
    const Integer th = calc.Height();
    ASSERT_GT(th, 0);
    // The fade below also reads row th of the red picture, so the text must be lower than the box
    // for that row to exist.
    ASSERT_LT(th, H);

    auto ink = inkOf(text, r, flags, 100, 90);
    const Integer bottom = r.Top + th;
    // The turned bitmap puts source row i at y0 + H - 1 - i. The last text row, i = th - 1,
    // therefore lands at bottom + offset, just below the text.
    const Integer y0 = bottom + th + offset - H;  // where the turned bitmap's row 0 lands
    Integer tinted = 0;
    for (Integer y = 0; y < 90; ++y)
        for (Integer x = 0; x < 100; ++x) {
            if (PixelAt(*ink, x, y) != RGB(255, 255, 255)) continue;  // a glyph of the text itself
            COLORREF want = RGB(255, 255, 255);
            const Integer j = y - y0, i = H - 1 - j, sx = x - r.Left;
            if (j >= 0 && j < H && sx >= 0 && sx < W && i <= th) {
                // Strength falls with the distance from the foot: 0.7 at i = th, 0.2 half way up,
                // and a floor of 0.05 once the distance passes 0.65 of the height.
                float k = 0.7f - float(th - i) / float(th);
                if (k < 0.05f) k = 0.05f;
                // The product is cut, not rounded: full red at k = 0.7 gives 178, and blend then
                // leaves 255 x 78 >> 8 = 77 in red and green.
                const uint32_t a = uint32_t(std::trunc(float((red.GetPixel(sx, i) >> 16) & 0xFF) * k));
                want = RGB(blend(0, 255, a), blend(0, 255, a), blend(255, 255, a));
            }
            if (want != RGB(255, 255, 255)) ++tinted;
            ASSERT_EQ(PixelAt(*canvas, x, y), want) << x << "," << y;
        }
    EXPECT_GT(tinted, 20);
}

TEST(EffectTextTest, ReflectionOfEmptyTextDrawsNothing) {
    auto canvas = Filled(40, 40, clWhite);
    EXPECT_EQ(DrawReflectionText(canvas->Canvas(), {0, 0, 40, 20}, "", DT_SINGLELINE, 0, clRed), 0);
    DrawReflectionTextW(canvas->Canvas(), {0, 0, 40, 20}, "", DT_SINGLELINE, 0, clRed);
    for (Integer y = 0; y < 40; ++y)
        for (Integer x = 0; x < 40; ++x) ASSERT_EQ(PixelAt(*canvas, x, y), RGB(255, 255, 255));
}

TEST(EffectTextTest, ReflectionNeverWritesPastItsBitmap) {
    // A box exactly as high as the text, and a multi-line text taller than its box.
    auto canvas = Filled(60, 60, clWhite);
    setFont(canvas->Canvas(), -12, clBlack);
    RECT calc{0, 0, 50, 0};
    canvas->Canvas()->RequiredState({csHandleValid, csFontValid});
    DrawText(canvas->Canvas()->Handle(), "Tight", -1, &calc, DT_CALCRECT);
    // With the box as high as the text, row th of the fade would be one past the bitmap's last row
    // and has to be left out.
    DrawReflectionText(canvas->Canvas(), {0, 0, 50, calc.Height()}, "Tight", 0, 0, clRed);
    DrawReflectionTextW(canvas->Canvas(), {0, 0, 50, 6}, "one\ntwo\nthree", 0, 0, clRed);
    DrawReflectionText(canvas->Canvas(), {0, 0, 50, 6}, "one\ntwo\nthree", 0, 3, clRed);
    // No pixel is compared; the test passes once the three calls have returned.
    SUCCEED();
}

TEST(EffectTextTest, ShadowOffsetMovesTheGlowAndNotTheText) {
    const String text = "Glow";
    const TRect r{20, 20, 80, 45};
    const UINT flags = DT_SINGLELINE | DT_CENTER | DT_VCENTER;
    auto centred = Filled(110, 80, clWhite), shifted = Filled(110, 80, clWhite);
    for (TBitmap* b : {centred.get(), shifted.get()}) setFont(b->Canvas(), -12, clBlack);
    DrawEffectText(centred->Canvas(), r, text, flags, 0, clRed, 4);
    DrawEffectText(shifted->Canvas(), r, text, flags, 2, clRed, 4);
    auto ink = inkOf(text, r, flags, 110, 80);
    Integer compared = 0, glowing = 0;
    for (Integer y = 0; y + 2 < 80; ++y)
        for (Integer x = 0; x + 2 < 110; ++x) {
            // Both positions must be free of text, since the text stays in place while the glow
            // moves by (2, 2). Ink at either one would compare text with glow.
            if (PixelAt(*ink, x, y) != RGB(255, 255, 255) || PixelAt(*ink, x + 2, y + 2) != RGB(255, 255, 255)) continue;
            ASSERT_EQ(PixelAt(*shifted, x + 2, y + 2), PixelAt(*centred, x, y)) << x << "," << y;
            ++compared;
            COLORREF c = PixelAt(*centred, x, y);
            if (c != RGB(255, 255, 255)) {
                ++glowing;
                EXPECT_EQ(GetRValue(c), 255);  // red over white keeps full red
                EXPECT_EQ(GetGValue(c), GetBValue(c));
            }
        }
    EXPECT_GT(glowing, 50);
    // The loops visit 108 x 78 = 8424 positions, so more than 5000 must survive the skipping.
    EXPECT_GT(compared, 5000);
}

TEST(EffectTextTest, EffectTextReturnsTheTextDrawingResult) {
    auto canvas = Filled(80, 40, clWhite);
    TRect r{0, 0, 80, 40};
    canvas->Canvas()->RequiredState({csHandleValid, csFontValid});
    RECT calc = r;
    // DrawText returns the text height even when it only measures. The effect functions must pass
    // the same value on, whatever offset or size their glow has.
    const int height = DrawText(canvas->Canvas()->Handle(), "Hi", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(DrawEffectText(canvas->Canvas(), r, "Hi", DT_SINGLELINE, 0, clRed, 3), height);
    EXPECT_EQ(DrawEffectTextW2(canvas->Canvas(), r, "Hi", DT_SINGLELINE, 1, clRed, 2), height);
    EXPECT_EQ(DrawVistaEffectTextW(canvas->Canvas(), r, "Hi", DT_SINGLELINE, clRed), height);
    EXPECT_EQ(DrawReflectionText(canvas->Canvas(), r, "Hi", DT_SINGLELINE, 0, clRed), height);
}

TEST(EffectTextTest, CopiesFromPngKeepColourAndAlpha) {
    TkxPngImage p(COLOR_RGBALPHA, 8, 3, 1);
    const Byte alphas[] = {255, 10, 0};
    for (Integer x = 0; x < 3; ++x) {
        p.SetPixels(x, 0, TColor(RGB(10 * x, 200, 30)));
        p.AlphaScanline(0)[x] = alphas[x];
    }
    TkxBitmap full, half;
    MakeCopyFromPng(&full, &p);
    MakeCopyFromPng2(&half, &p);
    for (Integer x = 0; x < 3; ++x) {
        // SetPixels took a TColor with red in the low byte, while the copy holds red in bits 16 to
        // 23, so the expected value is packed by hand. Colour is not scaled by alpha: the pixel
        // with alpha 0 keeps its colour.
        const TkxColor rgb = (TkxColor(10 * x) << 16) | (200u << 8) | 30u;
        EXPECT_EQ(full.GetPixel(x, 0), rgb | (TkxColor(alphas[x]) << 24)) << x;
        // The second copy halves alpha by a shift: 255 becomes 127 and 10 becomes 5.
        EXPECT_EQ(half.GetPixel(x, 0), rgb | (TkxColor(alphas[x] >> 1) << 24)) << x;
    }
    EXPECT_TRUE(full.AlphaBlend());
    TkxPngImage opaque(COLOR_RGB, 8, 4, 2);
    // An image without an alpha channel counts as opaque, hence 127 after halving. The target was
    // 3 x 1 and must take the new 4 x 2 size.
    MakeCopyFromPng2(&half, &opaque);
    for (Integer y = 0; y < 2; ++y)
        for (Integer x = 0; x < 4; ++x) EXPECT_EQ(half.GetPixel(x, y) >> 24, 127u);
}

TEST(EffectTextTest, BlurBlanksMarkTheShapeInRedAndStayInsideTheirBitmap) {
    TkxPngImage p(COLOR_RGBALPHA, 8, 4, 4);
    p.AlphaScanline(1)[2] = 9;
    p.AlphaScanline(3)[3] = 255;
    TkxBitmap b;
    b.SetSize(6, 6);
    b.Clear(0);
    MakeBlurBlank(&b, &p, 2);  // (3, 5) lands inside; (5, 5) is the last pixel
    for (Integer y = 0; y < 6; ++y)
        for (Integer x = 0; x < 6; ++x) {
            // The border 2 is added to both coordinates: (2, 1) goes to (4, 3) and (3, 3) to (5,
            // 5). Alpha 9 marks as strongly as 255, since the mask is solid red wherever alpha is
            // not 0.
            const bool on = (x == 4 && y == 3) || (x == 5 && y == 5);
            EXPECT_EQ(b.GetPixel(x, y), on ? 0xFFFF0000u : 0u) << x << "," << y;
        }
    // A glyph larger than the target: writes clipped, background from the top-left pixel.
    auto glyph = Filled(10, 10, clWhite);
    glyph->Canvas()->Brush()->SetColor(clBlack);
    glyph->Canvas()->FillRect({4, 4, 5, 5});
    TkxBitmap g;
    g.SetSize(8, 8);
    g.Clear(0);
    MakeBlurBlank2(&g, glyph.get(), 1);
    for (Integer y = 0; y < 8; ++y)
        for (Integer x = 0; x < 8; ++x) {
            // One black pixel at (4, 4) with border 1 gives three marks: (5, 5) and its two
            // neighbours on the diagonal.
            const bool on = (x == 5 && y == 5) || (x == 4 && y == 4) || (x == 6 && y == 6);
            EXPECT_EQ(g.GetPixel(x, y), on ? 0xFFFF0000u : 0u) << x << "," << y;
        }
    TkxBitmap small;
    small.SetSize(2, 2);
    small.Clear(0);
    // Borders 5 and -9 push the marks beyond opposite corners of the 2 x 2 target, so both ends of
    // the clipping are used.
    MakeBlurBlank(&small, &p, 5);
    MakeBlurBlank2(&small, glyph.get(), -9);
    EXPECT_EQ(small.GetPixel(0, 0), 0u);
}

TEST(EffectTextTest, VistaGlowsGrowFromASolidBlockUnderTheBox) {
    // With no text only the block glows: its place and size, blurred twice, set the picture.
    struct Case { bool second; Integer s, radius; TRect inset; };
    // s is the margin around the box, radius the blur, and inset moves the block's edges against
    // the box. In the first case the bitmap is 84 x 49 and the block covers columns 9 .. 74 and
    // rows 14 .. 34, wider but lower than the 60 x 25 box.
    const Case cases[] = {{false, 12, 6, {-3, 2, 3, -2}}, {true, 10, 5, {3, 3, -3, -3}}};
    const TRect r{30, 25, 90, 50};
    for (const Case& c : cases) {
        auto canvas = Filled(130, 80, clWhite);
        if (c.second)
            DrawVistaEffectTextW2(canvas->Canvas(), r, "", DT_SINGLELINE, clBlue);
        else
            DrawVistaEffectTextW(canvas->Canvas(), r, "", DT_SINGLELINE, clBlue);
        const Integer w = r.Width() + 2 * c.s, h = r.Height() + 2 * c.s;
        TkxBitmap red;
        red.SetSize(w, h);
        red.Clear(0);
        for (Integer y = c.s + c.inset.Top; y < h - c.s + c.inset.Bottom; ++y)
            for (Integer x = c.s + c.inset.Left; x < w - c.s + c.inset.Right; ++x) red.SetPixel(x, y, 0xFFFF0000u);
        // The expected picture uses the library's own Blur, so this checks the block, the radius
        // and the number of passes, not the blur itself.
        Blur(&red, c.radius);
        Blur(&red, c.radius);
        for (Integer y = 0; y < 80; ++y)
            for (Integer x = 0; x < 130; ++x) {
                const Integer bx = x - (r.Left - c.s), by = y - (r.Top - c.s);
                uint32_t a = (bx >= 0 && by >= 0 && bx < w && by < h) ? (red.GetPixel(bx, by) >> 16) & 0xFF : 0;
                COLORREF want = RGB(255, 255, 255);
                // Both ends agree with blend: weight 255 leaves 255 x 1 >> 8 = 0 of the white, and
                // weight 0 leaves 255.
                if (a == 255)
                    want = RGB(0, 0, 255);
                else if (a)
                    want = RGB(blend(0, 255, a), blend(0, 255, a), blend(255, 255, a));
                ASSERT_EQ(PixelAt(*canvas, x, y), want) << (c.second ? "W2 " : "W ") << x << "," << y;
            }
        // The middle of the box is nearly the glow colour itself.
        EXPECT_EQ(GetBValue(PixelAt(*canvas, 60, 37)), 255);
        // Red below 8 means a weight of at least 248, since 255 x 8 >> 8 = 7.
        EXPECT_LT(GetRValue(PixelAt(*canvas, 60, 37)), 8);
    }
}

TEST(EffectTextTest, BlurBlankOfAPlainImageListUsesItsBitmapsBackground) {
    TImageList list(4, 4);
    auto bmp = Filled(4, 4, clWhite);
    bmp->Canvas()->SetPixels(2, 1, clBlack);
    list.Add(bmp.get(), nullptr);
    TkxBitmap b;
    b.SetSize(8, 8);
    b.Clear(0);
    MakeBlurBlank3(&b, &list, 0, 2);
    for (Integer y = 0; y < 8; ++y)
        for (Integer x = 0; x < 8; ++x) {
            // The black pixel at (2, 1) moves by 2 to (4, 3) and again marks both diagonal
            // neighbours.
            const bool on = (x == 4 && y == 3) || (x == 3 && y == 2) || (x == 5 && y == 4);
            EXPECT_EQ(b.GetPixel(x, y), on ? 0xFFFF0000u : 0u) << x << "," << y;
        }
    MakeBlurBlank3(&b, &list, 1, 2);  // no such image: nothing
    MakeBlurBlank3(&b, nullptr, 0, 2);
}

TEST(EffectTextTest, GlowOfAnEmptyTextIsNothing) {
    auto canvas = Filled(60, 40, clWhite);
    DrawEffectText(canvas->Canvas(), {10, 10, 50, 30}, "", 0, 0, clRed, 4);
    DrawEffectText2(canvas->Canvas(), {10, 10, 50, 30}, "", 0, 2, clRed, 4);
    DrawEffectTextW(canvas->Canvas(), {10, 10, 50, 30}, "", 0, 0, clRed, 4);
    // This variant draws nothing for an empty text, whereas DrawVistaEffectTextW and
    // DrawVistaEffectTextW2 still paint their block.
    DrawVistaEffectText(canvas->Canvas(), {10, 10, 50, 30}, "", 0, clRed);
    for (Integer y = 0; y < 40; ++y)
        for (Integer x = 0; x < 60; ++x) ASSERT_EQ(PixelAt(*canvas, x, y), RGB(255, 255, 255));
}

} // namespace
} // namespace kx
