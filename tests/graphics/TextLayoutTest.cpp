/*
 * Checks where a button's glyph and caption land, first as numbers from CalcLCoord, then as pixels
 * from the DrawImageAndText and DrawGlyphAndText routines. The number tests use hand-worked
 * coordinates. The layout image test lets CalcLCoord place its expected picture, so it proves that
 * drawing agrees with that function, not that the function is right. The tests after it probe
 * strip glyphs, markers and glow on white bitmaps.
 */
#include <gtest/gtest.h>

#include <memory>

#include "graphics/KXUtilsPaint.h"
#include "tests/graphics/GraphicsTestSupport.h"

namespace kx {
namespace {

using namespace test;

// Expected top-left corners, glyph first; CalcLCoord returns them caption first.
struct TPlace { Integer gx, gy, tx, ty; };

TEST(TextLayoutTest, CalcLCoordPlacesGlyphAndCaptionForEveryLayout) {
    // R = (0, 0, 100, 20), glyph 16 x 16, caption 40 x 13, spacing 4.
    struct Case { TkxButtonLayout layout; Integer margin; TPlace p; };
    // With margin -1 the glyph, spacing and caption are centred as one block: 16 + 4 + 40 = 60
    // wide, so a left glyph starts at 50 - 30 = 20 and the caption at 80 - 40 = 40. A margin of 0
    // or more holds the glyph that far from its own edge: right with 5 gives 100 - 5 - 16 = 79.
    // Negative results are expected, as a block 33 high in 20 is not clamped: 10 - 16 = -6.
    const Case cases[] = {
        {blGlyphLeft, -1, {20, 2, 40, 4}},    {blGlyphRight, -1, {64, 2, 20, 4}},
        {blGlyphTop, -1, {42, -6, 30, 13}},   {blGlyphBottom, -1, {42, 10, 30, -6}},
        {blGlyphLeft, 5, {5, 2, 25, 4}},      {blGlyphRight, 5, {79, 2, 35, 4}},
        {blGlyphTop, 5, {42, 5, 30, 25}},     {blGlyphBottom, 5, {42, -1, 30, -18}},
        {blGlyphLeft, 0, {0, 2, 20, 4}},      {blGlyphBottom, 0, {42, 4, 30, -13}},
    };
    // Moving the rectangle by (10, 7) must move both points by the same amount.
    for (const TPoint shift : {TPoint{0, 0}, TPoint{10, 7}}) {
        const TRect r{shift.X, shift.Y, shift.X + 100, shift.Y + 20};
        for (const Case& c : cases) {
            Integer tx, ty, gx, gy;
            CalcLCoord(c.layout, r, 16, 16, 40, 13, 4, c.margin, tx, ty, gx, gy);
            EXPECT_EQ((TPoint{gx, gy}), (TPoint{c.p.gx + shift.X, c.p.gy + shift.Y}))
                << "layout " << c.layout << " margin " << c.margin;
            EXPECT_EQ((TPoint{tx, ty}), (TPoint{c.p.tx + shift.X, c.p.ty + shift.Y}))
                << "layout " << c.layout << " margin " << c.margin;
        }
    }
}

TEST(TextLayoutTest, CalcLCoordIgnoresSpacingWithoutGlyph) {
    for (TkxButtonLayout l : {blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom})
        for (Integer margin : {-1, 3}) {
            Integer tx, ty, gx, gy, tx0, ty0, gx0, gy0;
            CalcLCoord(l, {0, 0, 100, 20}, 0, 0, 40, 13, 9, margin, tx, ty, gx, gy);
            CalcLCoord(l, {0, 0, 100, 20}, 0, 0, 40, 13, 0, margin, tx0, ty0, gx0, gy0);
            EXPECT_EQ((TPoint{tx, ty}), (TPoint{tx0, ty0})) << l << " margin " << margin;
            if (margin == -1 && (l == blGlyphLeft || l == blGlyphRight)) {
                EXPECT_EQ((TPoint{tx, ty}), (TPoint{30, 4}));
            }
        }
    // An odd sum is truncated: h = (15 + 40 + 4) div 2 = 29.
    Integer tx, ty, gx, gy;
    CalcLCoord(blGlyphLeft, {0, 0, 101, 21}, 15, 15, 40, 13, 4, -1, tx, ty, gx, gy);
    // The centre is truncated too: 101 div 2 = 50. Glyph and caption are placed from opposite ends
    // of the block, so the gap shrinks to 39 - 36 = 3, one less than the spacing.
    EXPECT_EQ(gx, 50 - 29);
    EXPECT_EQ(tx, 50 + 29 - 40);
    EXPECT_EQ(gy, 10 - 7);
    EXPECT_EQ(ty, 10 - 6);
}

// The caption's measured size in the box the layout routines measure in.
TSize measured(TCanvas* c, const String& caption, Integer w, Integer h) {
    // DT_CALCRECT draws nothing and writes the needed size back into the box; w is the width at
    // which words wrap.
    RECT box{0, 0, w, h};
    c->RequiredState({csHandleValid, csFontValid});
    DrawText(c->Handle(), caption, -1, &box, DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK);
    return {box.Width(), box.Height()};
}

// Builds the expected picture independently: the caption drawn by the
// platform at the laid-out box, the glyph rectangle filled.
void drawExpectedCaption(TCanvas* c, const String& caption, TRect box, UINT extra) {
    // A clear brush keeps the text from painting a background. It is set before RequiredState so
    // that the handle given to the platform already carries it.
    c->Brush()->SetStyle(bsClear);
    c->RequiredState({csHandleValid, csFontValid, csBrushValid});
    DrawText(c->Handle(), caption, -1, &box, DT_EXPANDTABS | DT_WORDBREAK | DT_VCENTER | extra);
}

class TextLayoutImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        list = std::make_unique<TImageList>(16, 16);
        auto img = Filled(16, 16, clRed, pf24bit);
        list->Add(img.get(), nullptr);
    }
    std::unique_ptr<TImageList> list;
};

TEST_F(TextLayoutImageTest, ImageAndCaptionLandWhereTheLayoutSays) {
    struct Case {
        TkxButtonLayout layout;
        Integer margin, spacing, fontHeight;
        bool down, marker, centred;
        Integer imageIndex;
    };
    // Index 5 lies past the list's single image and must lay out like -1. Font heights are both
    // odd and even because the caption's row depends on that.
    const Case cases[] = {
        {blGlyphLeft, -1, 4, -11, false, false, true, 0},  {blGlyphLeft, -1, 4, -12, false, false, true, 0},
        {blGlyphRight, 3, 2, -12, true, false, true, 0},   {blGlyphTop, -1, 1, -11, true, true, true, 0},
        {blGlyphBottom, 2, 0, -13, false, true, false, 0}, {blGlyphLeft, -1, 4, -12, false, false, true, -1},
        {blGlyphLeft, 4, 4, -12, true, true, false, 5},
    };
    const TRect r{2, 3, 122, 63};
    const String caption = "Caption";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << " margin " << c.margin << " font " << c.fontHeight
                                        << " down " << c.down << " index " << c.imageIndex);
        auto actual = Filled(130, 70, clWhite), expected = Filled(130, 70, clWhite);
        for (TBitmap* b : {actual.get(), expected.get()}) {
            b->Canvas()->Font()->SetHeight(c.fontHeight);
            b->Canvas()->Font()->SetColor(clBlack);
        }
        if (c.centred)
            DrawImageAndText(actual->Canvas(), r, c.margin, c.spacing, c.layout, caption, c.imageIndex, list.get(),
                             c.down, true, c.marker, clBlue);
        else
            DrawImageAndText2(actual->Canvas(), r, c.margin, c.spacing, c.layout, caption, c.imageIndex, list.get(),
                              c.down, true, c.marker, clBlue);

        const bool image = c.imageIndex == 0;
        const Integer iw = image ? 16 : 0, ih = image ? 16 : 0;
        const bool side = c.layout == blGlyphLeft || c.layout == blGlyphRight;
        // The image takes its width from the caption's room when beside it and its height when
        // above or below: 104 x 60 for a left image, 120 x 44 for a top one. Spacing is not taken
        // off.
        TSize t = measured(expected->Canvas(), caption, r.Width() - (side ? iw : 0), r.Height() - (side ? 0 : ih));
        Integer tx, ty, gx, gy;
        CalcLCoord(c.layout, r, iw, ih, t.cx, t.cy, c.spacing, c.margin, tx, ty, gx, gy);
        const Integer d = c.down ? 1 : 0;
        // An odd font height lifts the caption one pixel; the test is != 0 because -11 % 2 is -1
        // in C++. Down moves it by one in both directions. The box is two pixels wider than the
        // measured text.
        TRect box{tx + d, ty + d - (c.fontHeight % 2 != 0 ? 1 : 0), tx + d + t.cx + 2, ty + d + t.cy};
        drawExpectedCaption(expected->Canvas(), caption, box, c.centred ? DT_CENTER : 0);
        TCanvas* e = expected->Canvas();
        e->Brush()->SetStyle(bsSolid);
        if (image) {
            e->Brush()->SetColor(clRed);
            e->FillRect({gx + d, gy + d, gx + d + 16, gy + d + 16});
            if (c.marker) {
                e->Brush()->SetColor(clBlue);
                // The marker covers the image's last two rows and one row below it, so it has to
                // be painted after the image.
                e->FillRect({gx + d, gy + d + 14, gx + d + 16, gy + d + 17});
            }
        } else if (c.marker) {
            e->Brush()->SetColor(clBlue);
            // Without an image the marker goes under the caption, from the box's last row to two
            // rows below it.
            e->FillRect({box.Left, box.Bottom - 1, box.Right, box.Bottom + 2});
        }
        ExpectSameImage(*actual, *expected);
    }
}

// With neither caption nor image the marker fills the inside of the rectangle. Down lowers that
// fill by one row, and not sideways, in DrawImageAndText; DrawImageAndText2 leaves it in place.
TEST_F(TextLayoutImageTest, CaptionlessMarkerFillFollowsDownOnlyWhereItShould) {
    struct Case { bool second; bool down; TRect fill; };
    const TRect r{0, 0, 30, 20};
    const Case cases[] = {
        {false, false, {4, 4, 28, 16}}, {false, true, {4, 5, 28, 17}},
        {true, false, {4, 4, 28, 16}},  {true, true, {4, 4, 28, 16}},
    };
    for (const Case& c : cases) {
        auto b = Filled(30, 20, clWhite);
        if (c.second)
            DrawImageAndText2(b->Canvas(), r, -1, 4, blGlyphLeft, "", -1, list.get(), c.down, true, true, clLime);
        else
            DrawImageAndText(b->Canvas(), r, -1, 4, blGlyphLeft, "", -1, list.get(), c.down, true, true, clLime);
        for (Integer y = 0; y < 20; ++y)
            for (Integer x = 0; x < 30; ++x)
                ASSERT_EQ(PixelAt(*b, x, y), c.fill.Contains({x, y}) ? RGB(0, 255, 0) : RGB(255, 255, 255))
                    << "second " << c.second << " down " << c.down << " at " << x << "," << y;
    }
}

TEST(TextLayoutGlyphTest, GlyphStripDrawsTheChosenCellAndItsWidthMarker) {
    // A 64 x 16 strip of four cells, each its own colour; the lower-left
    // pixel of the strip is the transparent colour.
    const TColor colours[] = {clRed, clLime, clBlue, clYellow};
    auto strip = Filled(64, 16, clWhite, pf24bit);
    for (int i = 0; i < 4; ++i) {
        strip->Canvas()->Brush()->SetColor(colours[i]);
        strip->Canvas()->FillRect({i * 16, 0, i * 16 + 16, 15});
    }
    strip->Canvas()->Brush()->SetColor(clFuchsia);
    strip->Canvas()->FillRect({0, 15, 64, 16});
    for (bool marker : {false, true}) {
        auto actual = Filled(100, 40, clWhite);
        const TRect r{0, 0, 100, 40};
        // 4 is the number of cells and 3 the chosen one, counted from 1, so the blue cell is
        // drawn.
        DrawGlyphAndText(actual->Canvas(), r, -1, 0, blGlyphLeft, "", strip.get(), 4, 3, false, marker, clBlack);
        // Alone, the 16 x 16 cell is centred: (42, 12).
        for (Integer y = 0; y < 40; ++y)
            for (Integer x = 0; x < 100; ++x) {
                COLORREF want = RGB(255, 255, 255);
                // Row 27 is the cell's transparent bottom row and stays white.
                if (x >= 42 && x < 58 && y >= 12 && y < 27) want = ColorToRGB(clBlue);
                // The marker starts 14 rows below the glyph's top at 12 and wins over the blue in
                // row 26.
                if (marker && x >= 42 && x < 58 && y >= 26 && y < 29) want = RGB(0, 0, 0);
                ASSERT_EQ(PixelAt(*actual, x, y), want) << "marker " << marker << " at " << x << "," << y;
            }
    }
}

TEST(TextLayoutGlyphTest, GlowSurroundsTheGlyphAndLeavesTheCellItself) {
    // White is the lower-left pixel and so transparent. What glows is the 4 x 4 black square,
    // which lands at (28, 18).
    auto strip = Filled(8, 8, clWhite, pf24bit);
    strip->Canvas()->Brush()->SetColor(clBlack);
    strip->Canvas()->FillRect({2, 2, 6, 6});
    auto b = Filled(60, 40, clWhite);
    DrawGlyphAndTextGlow(b->Canvas(), {0, 0, 60, 40}, -1, 0, blGlyphLeft, "", strip.get(), 1, 1, false, false, clBlack,
                         clRed, 3);
    // The glyph (an 8 x 8 cell centred at (26, 16)) draws its black square over the glow.
    for (Integer y = 18; y < 22; ++y)
        for (Integer x = 28; x < 32; ++x) EXPECT_EQ(PixelAt(*b, x, y), RGB(0, 0, 0));
    // Next to the square the glow tints white towards red: green and blue fall, red stays.
    COLORREF near = PixelAt(*b, 27, 19);
    EXPECT_EQ(GetRValue(near), 255);
    EXPECT_LT(GetGValue(near), 255);
    EXPECT_EQ(GetGValue(near), GetBValue(near));
    // Beyond the glow's reach nothing changes.
    EXPECT_EQ(PixelAt(*b, 5, 5), RGB(255, 255, 255));
}

// A system colour for the glow is taken as the colour it stands for: the
// glow of clBtnShadow is the glow of its RGB value, a grey.
TEST(TextLayoutGlyphTest, AGlowInASystemColourIsThatColoursGlow) {
    auto strip = Filled(8, 8, clWhite, pf24bit);
    strip->Canvas()->Brush()->SetColor(clBlack);
    strip->Canvas()->FillRect({2, 2, 6, 6});
    // Added without a mask, the image is opaque over its whole cell, white border included, so its
    // glow starts outside the cell.
    TCustomImageList list(8, 8);
    list.Add(strip.get(), nullptr);
    const TColor grey = static_cast<TColor>(ColorToRGB(clBtnShadow));
    ASSERT_EQ(GetRValue(grey), GetGValue(grey));
    ASSERT_EQ(GetGValue(grey), GetBValue(grey));
    for (bool image : {false, true}) {
        SCOPED_TRACE(image ? "image" : "glyph");
        auto draw = [&](TColor glow) {
            auto b = Filled(60, 40, clWhite);
            if (image)
                DrawImageAndTextGlow(b->Canvas(), {0, 0, 60, 40}, -1, 0, blGlyphLeft, "", 0, &list, false, true,
                                     false, clBlack, glow, 3);
            else
                DrawGlyphAndTextGlow(b->Canvas(), {0, 0, 60, 40}, -1, 0, blGlyphLeft, "", strip.get(), 1, 1, false,
                                     false, clBlack, glow, 3);
            return b;
        };
        auto system = draw(clBtnShadow);
        auto plain = draw(grey);
        ExpectSameImage(*system, *plain);
        // Beside what glows (the glyph's square, the image's whole cell) the
        // glow darkens white evenly towards the grey.
        const COLORREF near = image ? PixelAt(*system, 25, 19) : PixelAt(*system, 27, 19);
        // The image's cell starts at x = 26 and the glyph's square at 28, so the probe is one
        // pixel left of each; (27, 19) would lie inside the image.
        EXPECT_LT(GetRValue(near), 255);
        EXPECT_GE(GetRValue(near), GetRValue(grey));
        EXPECT_EQ(GetRValue(near), GetGValue(near));
        EXPECT_EQ(GetGValue(near), GetBValue(near));
    }
}

} // namespace
} // namespace kx
