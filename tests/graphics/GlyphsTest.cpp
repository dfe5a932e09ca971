/*
 * Checks the small glyph drawing functions pixel by pixel. The expected shape is built as a set of
 * coordinates with the add helpers, while drawn() runs the real function on a fresh white canvas
 * and collects what it inked, so missing and extra pixels both fail. The last test works without
 * these sets: it reads single pixels to show that the hollow frames leave their inside untouched.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

#include "graphics/KXUtilsGlyphs.h"

namespace kx {
namespace {

using Pixels = std::set<std::pair<Integer, Integer>>;

// The three channels differ, so a glyph drawn with red and blue swapped shows up as a stray
// colour.
constexpr TColor kInk = TColor(0x3366CC);  // class-library order: red 0xCC, green 0x66, blue 0x33

// The pixels a drawing sets in Color on a white 32 x 32 canvas.
Pixels drawn(const std::function<void(TCanvas*)>& draw) {
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(32, 32);
    b.Canvas()->Brush()->SetColor(clWhite);
    b.Canvas()->FillRect({0, 0, 32, 32});
    draw(b.Canvas());
    Pixels p;
    for (Integer y = 0; y < 32; ++y) {
        auto* row = static_cast<uint32_t*>(b.ScanLine(y));
        for (Integer x = 0; x < 32; ++x) {
            // The top byte is masked off, so only colour counts. The row holds red in the high
            // byte, the reverse of TColor, which is why kInk reads back as 0xCC6633.
            const uint32_t v = row[x] & 0xFFFFFF;
            if (v == 0xCC6633) p.insert({x, y});
            else EXPECT_EQ(v, 0xFFFFFFu) << "stray colour at " << x << "," << y;
        }
    }
    return p;
}

// Both ends are included, and x0 > x1 adds nothing. Since Pixels is a set, shapes may overlap
// freely, as the corners in addOutline do.
void addRow(Pixels& p, Integer x0, Integer x1, Integer y) {
    for (Integer x = x0; x <= x1; ++x) p.insert({x, y});
}
void addColumn(Pixels& p, Integer x, Integer y0, Integer y1) {
    for (Integer y = y0; y <= y1; ++y) p.insert({x, y});
}
void addOutline(Pixels& p, Integer x0, Integer y0, Integer x1, Integer y1) {
    addRow(p, x0, x1, y0);
    addRow(p, x0, x1, y1);
    addColumn(p, x0, y0, y1);
    addColumn(p, x1, y0, y1);
}
void addFill(Pixels& p, Integer x0, Integer y0, Integer x1, Integer y1) {
    for (Integer y = y0; y <= y1; ++y) addRow(p, x0, x1, y);
}

TEST(Glyphs, Arrows) {
    // The sums 3 + 24 = 27 and 5 + 26 = 31 are odd, so this also pins the centre to the halves
    // rounded down.
    const TRect R{3, 5, 24, 26};  // centre (13, 15)
    const Integer cx = 13, cy = 15;
    struct Case {
        Integer Code;
        bool Three;
        Pixels Expect;
    } cases[] = {{1, false, {}}, {2, false, {}}, {3, false, {}}, {4, false, {}}, {5, false, {}},
                 {1, true, {}},  {2, true, {}},  {3, true, {}},  {4, true, {}}};
    for (auto& c : cases) {
        // tip is the distance from the centre to the arrow's point. Row i is 2i + 1 pixels long,
        // so code 1 with four rows runs from the single pixel (11, 15) to column 14, rows 12 ..
        // 18.
        const Integer rows = c.Three ? 3 : 4, tip = c.Three ? 1 : 2;
        for (Integer i = 0; i < rows; ++i) {
            if (c.Code == 1) addColumn(c.Expect, cx - tip + i, cy - i, cy + i);
            if (c.Code == 2) addColumn(c.Expect, cx + tip - i, cy - i, cy + i);
            if (c.Code == 3) addRow(c.Expect, cx - i, cx + i, cy - tip + i);
            if (c.Code == 4) addRow(c.Expect, cx - i, cx + i, cy + tip - i);
        }
        // The plus fills an 8 x 8 box with arms two pixels thick: rows 14 and 15 across columns 9
        // .. 16, columns 12 and 13 down rows 11 .. 18.
        if (c.Code == 5) {
            addRow(c.Expect, cx - 4, cx + 3, cy - 1);
            addRow(c.Expect, cx - 4, cx + 3, cy);
            addColumn(c.Expect, cx - 1, cy - 4, cy + 3);
            addColumn(c.Expect, cx, cy - 4, cy + 3);
        }
        auto got = drawn([&](TCanvas* cv) {
            if (c.Three) DrawArrowImage3(cv, R, kInk, c.Code);
            else DrawArrowImage(cv, R, kInk, c.Code);
        });
        EXPECT_EQ(got, c.Expect) << "code " << c.Code << (c.Three ? " (3 rows)" : "");
    }
    // The right arrow in a 20 x 20 rectangle at (0, 0).
    Pixels right;
    // Written out as plain numbers, so a mistake in the loop's formulas above cannot hide here:
    // centre (10, 10), point at (12, 10).
    addColumn(right, 9, 7, 13);
    addColumn(right, 10, 8, 12);
    addColumn(right, 11, 9, 11);
    right.insert({12, 10});
    EXPECT_EQ(drawn([](TCanvas* cv) { DrawArrowImage(cv, {0, 0, 20, 20}, kInk, 2); }), right);
    // Other codes draw nothing; the three-row form has no plus sign.
    for (Integer code : {0, 6, -1})
        EXPECT_TRUE(drawn([&](TCanvas* cv) { DrawArrowImage(cv, R, kInk, code); }).empty()) << code;
    EXPECT_TRUE(drawn([&](TCanvas* cv) { DrawArrowImage3(cv, R, kInk, 5); }).empty());

    // A downward triangle of widths 5, 3 and 1 whose widest row lies on the centre row.
    Pixels track;
    addRow(track, cx - 2, cx + 2, cy);
    addRow(track, cx - 1, cx + 1, cy + 1);
    track.insert({cx, cy + 2});
    EXPECT_EQ(drawn([&](TCanvas* cv) { DrawTrackArrowImage(cv, R, kInk); }), track);
}

TEST(Glyphs, MarksAndCaptionGlyphs) {
    // X and Y differ, so a glyph that swaps its coordinates or ignores its origin fails.
    const Integer X = 4, Y = 6;
    Pixels check, radio, close, sys, minim, maxim, restore, rollUp, rollDown, mt;
    // One seven-column stroke drawn three times, each a pixel higher, so every column is three
    // pixels tall: column 0 covers rows 3 .. 5.
    for (Integer i = 0; i < 3; ++i)
        for (auto [dx, dy] : {std::pair{0, 5}, {1, 6}, {2, 7}, {3, 6}, {4, 5}, {5, 4}, {6, 3}})
            check.insert({X + dx, Y + dy - i});
    addFill(radio, X, Y, X + 5, Y + 5);
    // Two diagonals, each two pixels wide, over eight rows. They share column 5 at k = 3 and k =
    // 4, which the set merges.
    for (Integer k = 0; k < 8; ++k) {
        close.insert({X + 1 + k, Y + 1 + k});
        close.insert({X + 2 + k, Y + 1 + k});
        close.insert({X + 9 - k, Y + 1 + k});
        close.insert({X + 8 - k, Y + 1 + k});
    }
    addRow(sys, X + 2, X + 7, Y + 3);
    addRow(sys, X + 2, X + 7, Y + 5);
    addRow(minim, X + 1, X + 8, Y + 8);
    addRow(minim, X + 1, X + 8, Y + 9);
    addOutline(maxim, X, Y, X + 10, Y + 9);
    addRow(maxim, X, X + 10, Y + 1);
    // The back frame's rows 4 and 5 meet the front frame only where its doubled top edge is
    // already solid, so the union needs no rule for hidden lines.
    addOutline(restore, X + 2, Y, X + 9, Y + 5);
    addRow(restore, X + 2, X + 9, Y + 1);
    addOutline(restore, X, Y + 4, X + 6, Y + 9);
    addRow(restore, X, X + 6, Y + 5);
    rollUp.insert({X + 5, Y + 2});
    addRow(rollUp, X + 4, X + 6, Y + 3);
    addRow(rollUp, X + 3, X + 7, Y + 4);
    addRow(rollUp, X + 2, X + 8, Y + 5);
    addRow(rollDown, X + 2, X + 8, Y + 3);
    addRow(rollDown, X + 3, X + 7, Y + 4);
    addRow(rollDown, X + 4, X + 6, Y + 5);
    rollDown.insert({X + 5, Y + 6});
    addFill(mt, X + 2, Y + 2, X + 6, Y + 6);

    using Draw = void (*)(TCanvas*, Integer, Integer, TColor);
    struct Case {
        const char* Name;
        Draw Fn;
        const Pixels& Expect;
    } cases[] = {
        {"check", DrawCheckImage, check},       {"radio", DrawRadioImage, radio},
        {"close", DrawCloseImage, close},       {"system menu", DrawSysMenuImage, sys},
        {"minimise", DrawMinimizeImage, minim}, {"maximise", DrawMaximizeImage, maxim},
        {"restore", DrawRestoreImage, restore}, {"roll up", DrawRollUpImage, rollUp},
        {"restore roll-up", DrawRestoreRollUpImage, rollDown}, {"minimise to tray", DrawMTImage, mt},
    };
    for (const auto& c : cases) EXPECT_EQ(drawn([&](TCanvas* cv) { c.Fn(cv, X, Y, kInk); }), c.Expect) << c.Name;

    // The radio mark at (3, 4) fills exactly columns 3 .. 8 and rows 4 .. 9.
    Pixels r34;
    addFill(r34, 3, 4, 8, 9);
    EXPECT_EQ(drawn([](TCanvas* cv) { DrawRadioImage(cv, 3, 4, kInk); }), r34);

    // Centred close: in (0, 0, 21, 21) its box is at (5, 5).
    Pixels centred;
    // The same offsets as the close mark above with X = Y = 5.
    for (Integer k = 0; k < 8; ++k)
        for (Integer x : {6 + k, 7 + k, 14 - k, 13 - k}) centred.insert({x, 6 + k});
    EXPECT_EQ(drawn([](TCanvas* cv) { DrawRCloseImage(cv, {0, 0, 21, 21}, kInk); }), centred);
}

TEST(Glyphs, HollowGlyphsKeepWhatIsInside) {
    // The maximise and restore frames leave the canvas inside them alone.
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(16, 16);
    b.Canvas()->Brush()->SetColor(TColor(0x00FF00));
    b.Canvas()->FillRect({0, 0, 16, 16});
    // A frame that filled its inside with the current brush would leave red there instead of
    // green.
    b.Canvas()->Brush()->SetColor(clRed);
    DrawMaximizeImage(b.Canvas(), 2, 2, kInk);
    // This must be read before the restore glyph is drawn: the top edge of its front frame covers
    // row 6, columns 2 .. 8.
    EXPECT_EQ(static_cast<uint32_t*>(b.ScanLine(6))[6] & 0xFFFFFF, 0x00FF00u);
    DrawRestoreImage(b.Canvas(), 2, 2, kInk);
    EXPECT_EQ(static_cast<uint32_t*>(b.ScanLine(9))[4] & 0xFFFFFF, 0x00FF00u);
}

} // namespace
} // namespace kx
