/*
 * Paints images and text onto small 32-bit surfaces and compares every pixel with a value worked
 * out in the test. A PNG list and a plain image list both go through DrawImageWithAlpha, and text
 * goes through DrawTextWithAlpha. For text the expected coverage isn't written down but measured,
 * by drawing the same string with plain DrawText on opaque black.
 */
#include <gtest/gtest.h>

#include <memory>

#include "graphics/KXUtilsPaint.h"
#include "graphics/kxpngimagelist.h"

namespace kx {
namespace {

// Drawing onto a 32-bit surface whose alpha matters (a layered window's
// image): what the routines paint becomes opaque, the rest keeps its alpha.

TEST(TextLayoutAlphaTest, PngImageOnATransparentSurfaceBecomesOpaqueWhereItCovers) {
    TkxPngImageList list(nullptr);
    list.SetPngWidth(6);
    list.SetPngHeight(6);
    TkxPngImage png(COLOR_RGBALPHA, 8, 6, 6);
    for (Integer y = 0; y < 6; ++y)
        for (Integer x = 0; x < 6; ++x) {
            png.SetPixels(x, y, clRed);
            // The left half is opaque and the right half clear, though both are red. Colour
            // leaking out of the clear half would therefore show.
            png.AlphaScanline(y)[x] = x < 3 ? 255 : 0;
        }
    static_cast<TkxPngImageItem*>(list.PngImages()->Add())->SetPngImage(&png);

    TkxBitmap surface;
    surface.SetSize(12, 10);
    surface.Clear(0x00000000u);
    surface.SetPixel(7, 5, 0x80102030u);  // a half-transparent pixel under the image's clear half
    DrawImageWithAlpha(&list, 0, surface.Canvas(), 3, 2, true);
    for (Integer y = 0; y < 10; ++y)
        for (Integer x = 0; x < 12; ++x) {
            TkxColor want = 0;
            // Drawn at (3, 2), the opaque half lands on x 3 to 5 and y 2 to 7. The pixel at (7, 5)
            // falls on column 4 of the image, in its clear half, and must keep both its colour and
            // its alpha of 0x80.
            if (x >= 3 && x < 6 && y >= 2 && y < 8) want = 0xFFFF0000u;
            if (x == 7 && y == 5) want = 0x80102030u;
            EXPECT_EQ(surface.GetPixel(x, y), want) << x << "," << y;
        }
    // Out-of-range indexes and a missing list draw nothing.
    DrawImageWithAlpha(&list, 1, surface.Canvas(), 0, 0, true);
    DrawImageWithAlpha(nullptr, 0, surface.Canvas(), 0, 0, true);
    EXPECT_EQ(surface.GetPixel(0, 0), 0u);
}

TEST(TextLayoutAlphaTest, PlainImageListIsDrawnThroughTheColourKey) {
    TImageList list(4, 4);
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetPixelFormat(pf24bit);
    bmp->SetSize(4, 4);
    bmp->Canvas()->Brush()->SetColor(clBlue);
    bmp->Canvas()->FillRect({0, 0, 4, 4});
    list.Add(bmp.get(), nullptr);
    TBitmap target;
    target.SetPixelFormat(pf32bit);
    target.SetSize(8, 8);
    target.Canvas()->Brush()->SetColor(clWhite);
    target.Canvas()->FillRect({0, 0, 8, 8});
    // The 4 x 4 image at (2, 3) covers x 2 to 5 and y 3 to 6, and the white around it must stay.
    DrawImageWithAlpha(&list, 0, target.Canvas(), 2, 3, true);
    for (Integer y = 0; y < 8; ++y)
        for (Integer x = 0; x < 8; ++x)
            EXPECT_EQ(ColorToRGB(target.Canvas()->Pixels(x, y)),
                      (x >= 2 && x < 6 && y >= 3 && y < 7) ? RGB(0, 0, 255) : RGB(255, 255, 255))
                << x << "," << y;
}

TEST(TextLayoutAlphaTest, TextOnATransparentSurfaceGetsItsCoverageAsAlpha) {
    TkxBitmap surface;
    surface.SetSize(60, 24);
    surface.Clear(0x00000000u);
    surface.Canvas()->Font()->SetHeight(-14);
    surface.Canvas()->Font()->SetColor(clWhite);
    DrawTextWithAlpha(surface.Canvas(), "HIL", {2, 2, 58, 22}, DT_SINGLELINE | DT_VCENTER);
    // The white text's coverage, measured by drawing it on black.
    TkxBitmap cover;
    cover.SetSize(60, 24);
    cover.Clear(0xFF000000u);
    cover.Canvas()->Font()->SetHeight(-14);
    cover.Canvas()->Font()->SetColor(clWhite);
    cover.Canvas()->Brush()->SetStyle(bsClear);
    // DrawText works on the device context and bypasses the canvas, so the font and the clear
    // brush have to be selected into it first.
    cover.Canvas()->RequiredState({csHandleValid, csFontValid, csBrushValid});
    RECT r{2, 2, 58, 22};
    DrawText(cover.DC(), "HIL", -1, &r, DT_SINGLELINE | DT_VCENTER);
    Integer full = 0;
    for (Integer y = 0; y < 24; ++y)
        for (Integer x = 0; x < 60; ++x) {
            // White on black gives each channel the value of the coverage, so a single channel is
            // enough.
            const TkxColor c = cover.GetPixel(x, y) & 0xFF;  // coverage in the blue channel
            const TkxColor got = surface.GetPixel(x, y);
            if (c == 0) {
                ASSERT_EQ(got, 0u) << x << "," << y;
            } else if (c == 255) {
                ASSERT_EQ(got, 0xFFFFFFFFu) << x << "," << y;
                ++full;
            } else {
                // At the edges of glyphs only some alpha is asked for, not an exact value.
                ASSERT_GT(got >> 24, 0u) << x << "," << y;
            }
        }
    // Without this count, a run in which no text was drawn at all would pass through the zero
    // branch alone.
    EXPECT_GT(full, 20);
}

} // namespace
} // namespace kx
