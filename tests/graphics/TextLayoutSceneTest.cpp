/*
 * Composes one complete caption scene and checks it against a picture calculated separately. The
 * drawing side takes the parent's background with GetParentImage, adds glyph, caption and glow
 * with DrawImageAndTextGlow, and then the mirrored text with DrawReflectionText. The expected side
 * repeats these layers in the same order in a TPicture32, because each one blends over what lies
 * beneath it. Pixels inked by the caption itself are masked out before the comparison.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/controls/Forms.h"
#include "platform/testing/AppFixture.h"
#include "graphics/KXUtilsPaint.h"
#include "graphics/kxpngimagelist.h"
#include "tests/graphics/GraphicsTestSupport.h"

namespace kx {
namespace {

using namespace test;

// The expected picture, built step by step from the rules of each layer.
struct TPicture32 {
    Integer W, H;
    std::vector<uint32_t> Px;  // 0x00RRGGBB
    TPicture32(Integer w, Integer h, uint32_t c) : W(w), H(h), Px(size_t(w) * h, c) {}
    void Fill(const TRect& r, uint32_t c) {
        // Clipping to the picture lets callers pass rectangles that begin at negative coordinates
        // or run past the edge, as the shifted siblings do.
        for (Integer y = std::max(0, r.Top); y < std::min(H, r.Bottom); ++y)
            for (Integer x = std::max(0, r.Left); x < std::min(W, r.Right); ++x) Px[size_t(y) * W + x] = c;
    }
    // Straight alpha over the picture as the bitmap kernels blend: 0 skips, 255 replaces.
    void Blend(Integer x, Integer y, uint32_t rgb, uint32_t a) {
        if (x < 0 || y < 0 || x >= W || y >= H || a == 0) return;
        uint32_t& d = Px[size_t(y) * W + x];
        // Full alpha needs its own branch because the formula below wouldn't reach the source
        // colour: 255 over 0 at alpha 255 gives 65025 >> 8 = 254.
        if (a == 255) {
            d = rgb;
            return;
        }
        // The weights a and 256 - a add up to 256, so a channel never exceeds 255. At alpha 128,
        // 255 over 0 gives 32640 >> 8 = 127, rounded down.
        auto ch = [&](int sh) { return ((((rgb >> sh) & 0xFF) * a + ((d >> sh) & 0xFF) * (256 - a)) >> 8) << sh; };
        d = ch(16) | ch(8) | ch(0);
    }
};

// Red and blue change places between a COLORREF and the picture's 0x00RRGGBB: clNavy is 0x00800000
// in the first and 0x00000080 in the second.
uint32_t rgbOf(TColor c) {
    COLORREF v = ColorToRGB(c);
    return (uint32_t(GetRValue(v)) << 16) | (uint32_t(GetGValue(v)) << 8) | GetBValue(v);
}

// Red drawn text (at the given offsets), blurred: the strength of a glow.
void redText(TkxBitmap& b, TFont* font, const String& text, Integer w, Integer h, const TRect& box,
             const std::vector<TPoint>& shifts, UINT flags) {
    b.SetSize(w, h);
    b.Clear(0);
    b.Canvas()->SetFont(font);
    // Red text on a zeroed surface leaves the coverage in the red channel, where the callers read
    // it as alpha after shifting right by 16.
    b.Canvas()->Font()->SetColor(clRed);
    b.Canvas()->Brush()->SetStyle(bsClear);
    b.Canvas()->RequiredState({csHandleValid, csFontValid, csBrushValid});
    for (const TPoint& d : shifts) {
        RECT r{box.Left + d.X, box.Top + d.Y, box.Right + d.X, box.Bottom + d.Y};
        DrawText(b.DC(), text, -1, &r, flags);
    }
}

class TextLayoutSceneTest : public test::TAppFixture {};

TEST_F(TextLayoutSceneTest, GlowingMirroredCaptionBesideAPngGlyphOverTheParentsBackground) {
    auto* form = new TForm(Application());
    form->SetBounds(0, 0, 300, 200);
    auto* panel = new TCustomControl(form);
    panel->SetParent(form);
    panel->SetBounds(10, 10, 260, 160);
    panel->SetColor(TColor(RGB(200, 220, 240)));
    // The panel frees its controls.
    new TSwatch(panel, {0, 0, 40, 40}, TColor(RGB(250, 200, 0)));
    new TSwatch(panel, {100, 40, 200, 100}, TColor(RGB(30, 160, 60)));
    // The target is created after its siblings, so they lie beneath it. Its place at (20, 15) is
    // the shift applied to them below, and its size is 140 x 60.
    TSwatch& target = *new TSwatch(panel, {20, 15, 160, 75}, clBlack);

    // A 16 x 16 PNG: opaque navy with a transparent 4 x 4 corner.
    TkxPngImageList list(nullptr);
    list.SetPngWidth(16);
    list.SetPngHeight(16);
    TkxPngImage png(COLOR_RGBALPHA, 8, 16, 16);
    for (Integer y = 0; y < 16; ++y)
        for (Integer x = 0; x < 16; ++x) {
            png.SetPixels(x, y, clNavy);
            png.AlphaScanline(y)[x] = (x < 4 && y < 4) ? 0 : 255;
        }
    static_cast<TkxPngImageItem*>(list.PngImages()->Add())->SetPngImage(&png);

    const Integer W = target.Width(), H = target.Height();
    auto canvas = std::make_unique<TBitmap>();
    canvas->SetPixelFormat(pf32bit);
    canvas->SetSize(W, H);
    TCanvas* c = canvas->Canvas();
    c->Font()->SetHeight(-12);
    c->Font()->SetColor(clBlack);

    const String caption = "Glowing";
    const TRect R{0, 0, W, H};
    const Integer glow = 3;
    const TColor glowColor = clRed, mirrorColor = clBlue;
    const Integer margin = 4, spacing = 5, mirrorOffset = 1;

    // The background has to come first, since the glow and the mirror blend with whatever is
    // already on the canvas.
    GetParentImage(&target, c);
    DrawImageAndTextGlow(c, R, margin, spacing, blGlyphLeft, caption, 0, &list, false, true, false, clBlack, glowColor,
                         glow);

    // Geometry: the caption measured in the box beside the glyph.
    RECT m{0, 0, W - 16, H};
    c->RequiredState({csHandleValid, csFontValid});
    // DT_CALCRECT draws nothing and only writes the needed size into m. The width offered is what
    // remains beside the 16 pixel glyph.
    DrawText(c->Handle(), caption, -1, &m, DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK);
    const Integer tw = m.Width(), th = m.Height();
    const Integer gx = margin, gy = H / 2 - 8;
    // With the glyph at x = 4, the text starts at 4 + 16 + 5 = 25. Both are centred on H / 2 = 30,
    // which puts the glyph's top at 22.
    const Integer tx = gx + 16 + spacing, ty = H / 2 - th / 2;
    const TRect textBox{tx, ty, tx + tw + 2, ty + th};
    const UINT flags = DT_EXPANDTABS | DT_WORDBREAK | DT_VCENTER | DT_CENTER;
    DrawReflectionText(c, textBox, caption, flags, mirrorOffset, mirrorColor);

    // Expected: the panel's colour, the two siblings beneath, shifted by the control's place.
    TPicture32 want(W, H, 0xC8DCF0u);
    // In the target's coordinates this sibling is (-20, -15, 20, 25), of which Fill keeps the part
    // from (0, 0).
    want.Fill({0 - 20, 0 - 15, 40 - 20, 40 - 15}, 0xFAC800u);
    want.Fill({100 - 20, 40 - 15, 200 - 20, 100 - 15}, 0x1EA03Cu);
    // The glyph's glow: its opaque shape, blurred, as the glow colour's alpha.
    {
        TkxBitmap shape;
        // A border as wide as the blur radius, 22 x 22 in all, gives the glow room to spread
        // beyond the glyph. The blend below takes the same border off the position again.
        shape.SetSize(16 + 2 * glow, 16 + 2 * glow);
        shape.Clear(0);
        for (Integer y = 0; y < 16; ++y)
            for (Integer x = 0; x < 16; ++x)
                if (!(x < 4 && y < 4)) shape.SetPixel(x + glow, y + glow, 0xFFFF0000u);
        Blur(&shape, glow);
        for (Integer y = 0; y < shape.Height(); ++y)
            for (Integer x = 0; x < shape.Width(); ++x)
                want.Blend(gx - glow + x, gy - glow + y, rgbOf(glowColor), (shape.GetPixel(x, y) >> 16) & 0xFF);
    }
    // The caption's glow: five copies of the red text, blurred.
    {
        const Integer w = textBox.Width() + 2 * glow, h = textBox.Height() + 2 * glow;
        TkxBitmap red;
        redText(red, c->Font(), caption, w, h, {glow, glow, w - glow, h - glow},
                                {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}}, flags);
        Blur(&red, glow);
        for (Integer y = 0; y < h; ++y)
            for (Integer x = 0; x < w; ++x)
                want.Blend(textBox.Left - glow + x, textBox.Top - glow + y, rgbOf(glowColor),
                           (red.GetPixel(x, y) >> 16) & 0xFF);
    }
    // The glyph over its glow.
    want.Fill({gx, gy + 4, gx + 16, gy + 16}, rgbOf(clNavy));
    // The two rectangles together leave out the clear 4 x 4 corner, where the glow underneath has
    // to stay visible.
    want.Fill({gx + 4, gy, gx + 16, gy + 4}, rgbOf(clNavy));
    // The mirror: rows up to the text's height fade from 0.7 at the foot, turned, under the box.
    {
        const Integer w = textBox.Width(), h = textBox.Height();
        TkxBitmap red;
        redText(red, c->Font(), caption, w, h, {0, 0, w, h}, {{0, 0}}, flags);
        const Integer y0 = textBox.Top + th + th + mirrorOffset - h;
        for (Integer i = 0; i <= th && i < h; ++i) {
            // With a text height of 14, row 13 gets 0.7 - 1/14, about 0.63, and row 7 gets 0.2.
            // Row 0 would come to -0.3 and is held at 0.05 instead.
            float k = 0.7f - float(th - i) / float(th);
            if (k < 0.05f) k = 0.05f;
            for (Integer x = 0; x < w; ++x) {
                const uint32_t a = uint32_t(float((red.GetPixel(x, i) >> 16) & 0xFF) * k);
                // The rows are turned over here: the bottom row of the text, h - 1, lands on y0,
                // which is mirrorOffset pixels below the text box, and higher rows follow
                // downwards.
                want.Blend(textBox.Left + x, y0 + (h - 1 - i), rgbOf(mirrorColor), a);
            }
        }
    }
    // Glyphs of the caption itself are left out of the comparison.
    auto ink = std::make_unique<TBitmap>();
    ink->SetPixelFormat(pf32bit);
    ink->SetSize(W, H);
    ink->Canvas()->Brush()->SetColor(clWhite);
    ink->Canvas()->FillRect({0, 0, W, H});
    ink->Canvas()->Font()->SetHeight(-12);
    ink->Canvas()->Brush()->SetStyle(bsClear);
    ink->Canvas()->RequiredState({csHandleValid, csFontValid, csBrushValid});
    // DrawText takes a pointer to a RECT it may write to, so it gets a copy and textBox stays as
    // it is for the checks below.
    RECT ib = textBox;
    DrawText(ink->Canvas()->Handle(), caption, -1, &ib, flags);

    Integer checked = 0, glowing = 0, mirrored = 0;
    for (Integer y = 0; y < H; ++y)
        for (Integer x = 0; x < W; ++x) {
            // Anything not pure white was touched by the caption's ink, smoothed edges included,
            // and is skipped.
            if (ColorToRGB(ink->Canvas()->Pixels(x, y)) != RGB(255, 255, 255)) continue;
            const COLORREF got = ColorToRGB(c->Pixels(x, y));
            const uint32_t e = want.Px[size_t(y) * W + x];
            ASSERT_EQ(got, RGB((e >> 16) & 0xFF, (e >> 8) & 0xFF, e & 0xFF)) << x << "," << y;
            ++checked;
            if (y >= textBox.Bottom && GetBValue(got) > GetRValue(got) && x >= textBox.Left) ++mirrored;
            if (x < gx && GetRValue(got) > 200 && GetBValue(got) < 240) ++glowing;
        }
    // Guards the mask: if it hid more than a quarter of the 8400 pixels, the comparison above
    // would prove little.
    EXPECT_GT(checked, W * H * 3 / 4);
    EXPECT_GT(mirrored, 10);
    EXPECT_GT(glowing, 5);
    // The glyph stands where the layout puts it; the siblings show beneath.
    EXPECT_EQ(ColorToRGB(c->Pixels(gx + 8, gy + 8)), ColorToRGB(clNavy));
    // Both points lie outside the glyph, the glow and the text, so the siblings' colours must come
    // through unblended.
    EXPECT_EQ(ColorToRGB(c->Pixels(1, 1)), RGB(250, 200, 0));
    EXPECT_EQ(ColorToRGB(c->Pixels(W - 1, H - 1)), RGB(30, 160, 60));
    // Deleting the form takes the panel and its swatches with it, so target must not be used after
    // this.
    delete form;
}

} // namespace
} // namespace kx
