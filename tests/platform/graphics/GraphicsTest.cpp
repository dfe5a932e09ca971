/*
 * Exercises fonts, pens, brushes, canvases, bitmaps and the binary data kept in form files, judged
 * by the pixels or by the GDI object behind a handle. A typical drawing test lets Surface make a
 * filled 32-bit bitmap, draws through its canvas and reads the result with Rgb straight from
 * ScanLine. Two colour orders meet here: TColor and the canvas's Pixels keep red in the low byte,
 * while Rgb returns it in the third, so clRed is 0x0000FF to one and 0xFF0000 to the other. The
 * form-data tests use CaptureFiler to obtain an object's read and write callbacks and call them
 * directly.
 */
#include <gtest/gtest.h>

#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/graphics/CodecTestUtil.h"

namespace kx {
namespace {

// The colour of a 32-bit bitmap's pixel as 0x00RRGGBB, read from its bits.
uint32_t Rgb(TBitmap& b, Integer x, Integer y) { return static_cast<uint32_t*>(b.ScanLine(y))[x] & 0xFFFFFF; }

// Rgb reads four bytes per pixel, so the bitmaps it looks at must stay 32-bit. The canvas brush is
// left solid in the fill colour, and a test that needs another brush has to set it; the pen keeps
// its defaults.
std::unique_ptr<TBitmap> Surface(Integer w, Integer h, TColor fill) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf32bit);
    b->SetSize(w, h);
    b->Canvas()->Brush()->SetColor(fill);
    b->Canvas()->FillRect(Rect(0, 0, w, h));
    return b;
}

TEST(Font, SizeAndHeightAt96Dpi) {
    struct Case { Integer Height; Integer Size; };
    // Size = -MulDiv(Height, 72, 96), rounding halves away from zero.
    const Case cases[] = {{-11, 8}, {-12, 9}, {-13, 10}, {-16, 12}, {-15, 11}, {-14, 11}, {12, -9}, {0, 0}};
    // Height -11 gives 11 * 72 / 96 = 8.25, so 8; -14 gives exactly 10.5, which goes away from
    // zero to 11. The sign flips too, so a positive height reads back as a negative size.
    TFont f;
    for (const Case& c : cases) {
        f.SetHeight(c.Height);
        EXPECT_EQ(f.Size(), c.Size) << c.Height;
    }
    struct Back { Integer Size; Integer Height; };
    // The way back is -Size * 96 / 72: size 8 gives 10.67, so height -11, and size 7 gives 9.33,
    // so -9.
    for (const Back& c : {Back{8, -11}, Back{9, -12}, Back{10, -13}, Back{12, -16}, Back{7, -9}}) {
        f.SetSize(c.Size);
        EXPECT_EQ(f.Height(), c.Height) << c.Size;
    }
}

TEST(Font, DefaultsHandleAndChangeNotice) {
    TFont f;
    EXPECT_EQ(f.Name(), "Tahoma");
    EXPECT_EQ(f.Height(), -11);
    EXPECT_EQ(f.Color(), clWindowText);
    EXPECT_EQ(f.CharSet(), DEFAULT_CHARSET);
    EXPECT_TRUE(f.Style().Empty());
    int changes = 0;
    f.OnChange = [&](TObject* s) {
        EXPECT_EQ(s, &f);
        ++changes;
    };
    f.SetStyle({fsBold, fsItalic});
    f.SetName("Arial");
    // Orientation is in tenths of a degree, so 900 is a quarter turn; the same number is expected
    // as lfEscapement below.
    f.SetOrientation(900);
    f.SetName("Arial"); // unchanged: no notice
    // One notice each for the style, the first name and the orientation.
    EXPECT_EQ(changes, 3);
    // The font is read back through its handle, which shows that the description reached GDI and
    // not just the TFont fields.
    LOGFONT lf{};
    ASSERT_EQ(GetObject(f.Handle(), sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 0);
    EXPECT_EQ(lf.lfEscapement, 900);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    TFont g;
    g.Assign(&f);
    EXPECT_EQ(g.Name(), "Arial");
    EXPECT_EQ(g.Style(), (TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(g.Orientation(), 900);
}

TEST(PenBrush, HandlesCarryTheDescription) {
    TPen p;
    p.SetColor(clRed);
    p.SetWidth(3);
    p.SetStyle(psDash);
    LOGPEN lp{};
    ASSERT_EQ(GetObject(p.Handle(), sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnColor, 0x0000FFu);
    EXPECT_EQ(lp.lopnWidth.X, 3);
    // The mask strips the end-cap, join and type bits that share the style word, leaving the dash
    // pattern alone.
    EXPECT_EQ(lp.lopnStyle & PS_STYLE_MASK, PS_DASH);
    // System colours are resolved when the handle is made.
    p.SetColor(clBtnShadow);
    // Handle() is called again instead of reusing an earlier value, because the handle has to
    // reflect the colour set just before.
    ASSERT_EQ(GetObject(p.Handle(), sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnColor, GetSysColor(COLOR_BTNSHADOW));

    TBrush b;
    b.SetStyle(bsClear);
    // A clear brush is the stock null brush, which is why shapes drawn with it leave their inside
    // alone.
    EXPECT_EQ(static_cast<HGDIOBJ>(b.Handle()), GetStockObject(NULL_BRUSH));
    b.SetColor(clLime); // a colour makes a clear brush solid
    EXPECT_EQ(b.Style(), bsSolid);
    LOGBRUSH lb{};
    ASSERT_EQ(GetObject(b.Handle(), sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbStyle, BS_SOLID);
    EXPECT_EQ(lb.lbColor, 0x00FF00u);
}

TEST(Canvas, ShapesFollowThePlatformPixelRules) {
    auto b = Surface(8, 6, clWhite);
    TCanvas* c = b->Canvas();
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(clRed);
    // The right and bottom arguments lie outside the shape: 5 and 4 make column 4 and row 3 the
    // last ones drawn.
    c->Rectangle(1, 1, 5, 4); // outline on x = 1 and 4, y = 1 and 3; inside red
    const char* want[] = {
        "........",
        ".####...",
        ".#rr#...",
        ".####...",
        "........",
        "........",
    };
    for (Integer y = 0; y < 6; ++y)
        for (Integer x = 0; x < 8; ++x) {
            // These are 0x00RRGGBB values to match Rgb, so red is 0xFF0000 here although the brush
            // was given clRed, 0x0000FF.
            uint32_t e = want[y][x] == '#' ? 0x000000 : want[y][x] == 'r' ? 0xFF0000 : 0xFFFFFF;
            EXPECT_EQ(Rgb(*b, x, y), e) << x << "," << y;
        }
    // Lines leave out their end point and move the pen.
    c->Pen()->SetColor(clBlue);
    c->MoveTo(0, 5);
    c->LineTo(4, 5);
    EXPECT_EQ(c->PenPos(), TPoint(4, 5));
    // A line from x = 0 to x = 4 paints columns 0 to 3; column 4 keeps the white background.
    for (Integer x = 0; x < 8; ++x) EXPECT_EQ(Rgb(*b, x, 5), x < 4 ? 0x0000FFu : 0xFFFFFFu) << x;
    // Pixels reads and writes COLORREF values through the DC.
    c->SetPixels(7, 0, clLime);
    EXPECT_EQ(c->Pixels(7, 0), clLime);
    EXPECT_EQ(Rgb(*b, 7, 0), 0x00FF00u);
    // The inside of the rectangle is red in both readings: Pixels returns the TColor order, while
    // the picture above was checked through Rgb.
    EXPECT_EQ(c->Pixels(2, 2), clRed);
}

TEST(Canvas, XorPenUndoesItselfAndClearBrushKeepsTheInside) {
    auto b = Surface(6, 6, clWhite);
    TCanvas* c = b->Canvas();
    // White over white under XOR gives 0xFFFFFF ^ 0xFFFFFF = 0, and the second pass gives 0 ^
    // 0xFFFFFF, white again. The line runs to x = 6, one past the edge, so that its omitted end
    // point does not leave column 5 unpainted.
    c->Pen()->SetMode(pmXor);
    c->Pen()->SetColor(clWhite);
    c->MoveTo(0, 2);
    c->LineTo(6, 2);
    for (Integer x = 0; x < 6; ++x) EXPECT_EQ(Rgb(*b, x, 2), 0x000000u);
    c->MoveTo(0, 2);
    c->LineTo(6, 2);
    for (Integer x = 0; x < 6; ++x) EXPECT_EQ(Rgb(*b, x, 2), 0xFFFFFFu);

    // Copy mode must be back before the black outline is drawn, since XOR with black would change
    // no pixel.
    c->Pen()->SetMode(pmCopy);
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(0, 0, 6, 6);
    EXPECT_EQ(Rgb(*b, 0, 0), 0u);
    EXPECT_EQ(Rgb(*b, 5, 5), 0u);
    EXPECT_EQ(Rgb(*b, 3, 3), 0xFFFFFFu);
}

TEST(Canvas, FillAndFrameUseTheBrushAndCopyRectStretches) {
    auto b = Surface(4, 4, clWhite);
    b->Canvas()->Brush()->SetColor(clNavy);
    // The frame is one pixel wide and takes the brush colour, not the pen's. clNavy is 0x800000 as
    // a TColor and therefore 0x000080 through Rgb.
    b->Canvas()->FrameRect(Rect(0, 0, 4, 4));
    EXPECT_EQ(Rgb(*b, 0, 0), 0x000080u);
    EXPECT_EQ(Rgb(*b, 3, 3), 0x000080u);
    EXPECT_EQ(Rgb(*b, 1, 1), 0xFFFFFFu);

    auto src = Surface(2, 1, clRed);
    src->Canvas()->SetPixels(1, 0, clLime);
    auto dst = Surface(4, 2, clWhite);
    // Doubling both sides turns each source pixel into a 2 x 2 block: columns 0 and 1 come from
    // the red pixel, 2 and 3 from the lime one.
    dst->Canvas()->CopyRect(Rect(0, 0, 4, 2), src->Canvas(), Rect(0, 0, 2, 1));
    EXPECT_EQ(Rgb(*dst, 0, 0), 0xFF0000u);
    EXPECT_EQ(Rgb(*dst, 1, 1), 0xFF0000u);
    EXPECT_EQ(Rgb(*dst, 2, 0), 0x00FF00u);
    EXPECT_EQ(Rgb(*dst, 3, 1), 0x00FF00u);
    // This mode inverts the target and ignores the source colour, so red 0xFF0000 becomes 0x00FFFF
    // even though the source pixel is red as well.
    dst->Canvas()->SetCopyMode(cmDstInvert);
    dst->Canvas()->CopyRect(Rect(0, 0, 1, 1), src->Canvas(), Rect(0, 0, 1, 1));
    EXPECT_EQ(Rgb(*dst, 0, 0), 0x00FFFFu);
}

TEST(Canvas, TextIsMeasuredAndDrawnWithTheFont) {
    auto b = Surface(120, 40, clWhite);
    TCanvas* c = b->Canvas();
    TSize one = c->TextExtent("W");
    TSize two = c->TextExtent("WW");
    EXPECT_GT(one.cx, 0);
    EXPECT_GT(one.cy, 0);
    // Advances add up with no extra space between or after the letters; the widths expected
    // further down rely on text being measured this way.
    EXPECT_EQ(two.cx, 2 * one.cx);
    // The height belongs to the font and not to the string, so a descender does not make the text
    // taller.
    EXPECT_EQ(c->TextHeight("Wg"), one.cy);
    c->Font()->SetSize(20);
    EXPECT_GT(c->TextHeight("W"), one.cy);

    c->Font()->SetColor(clBlack);
    c->Brush()->SetStyle(bsClear);
    c->TextOut(2, 2, "Hi");
    // Drawing text moves the pen to the right end of the string at the same y, ready for more text
    // on that line.
    EXPECT_EQ(c->PenPos(), TPoint(2 + c->TextWidth("Hi"), 2));
    bool ink = false;
    for (Integer y = 0; y < 40; ++y)
        for (Integer x = 0; x < 120; ++x) ink |= Rgb(*b, x, y) != 0xFFFFFF;
    EXPECT_TRUE(ink);

    // A solid brush fills the text cell behind the glyphs.
    c->Brush()->SetColor(clYellow);
    c->TextOut(60, 2, "i");
    // The corner of the cell carries the background colour, and the first column after the advance
    // width is still white, so the fill ends with the text.
    EXPECT_EQ(Rgb(*b, 60, 2), 0xFFFF00u);
    EXPECT_EQ(Rgb(*b, 60 + c->TextWidth("i"), 2), 0xFFFFFFu);
    c->Brush()->SetStyle(bsClear);

    // tfCalcRect measures without drawing; a single line is one text height tall.
    TRect r(0, 0, 1000, 0);
    String text = "Hello";
    // A snapshot of the whole picture, compared after the call to show that measuring left the
    // pixels alone.
    auto before = b->ToRaw().Pixels;
    c->TextRect(r, text, {tfCalcRect, tfSingleLine});
    EXPECT_EQ(r.Width(), c->TextWidth("Hello"));
    EXPECT_EQ(r.Height(), c->TextHeight("Hello"));
    EXPECT_EQ(b->ToRaw().Pixels, before);
    EXPECT_EQ(TextFormatFlags({tfCenter, tfVerticalCenter, tfSingleLine, tfEndEllipsis, tfNoPrefix, tfWordBreak}),
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX | DT_WORDBREAK);
}

// Expected pictures: '#' pen, 'r' brush, '.' untouched white.
void ExpectPicture(TBitmap& b, const std::vector<const char*>& rows) {
    // The strings set the area that is checked: x stops at the terminating zero and y at the last
    // row, so the picture may be smaller than the bitmap but must not reach beyond it. A character
    // other than '#' or 'r' counts as white.
    for (Integer y = 0; y < static_cast<Integer>(rows.size()); ++y)
        for (Integer x = 0; rows[static_cast<size_t>(y)][x]; ++x) {
            char c = rows[static_cast<size_t>(y)][x];
            uint32_t e = c == '#' ? 0x000000 : c == 'r' ? 0xFF0000 : 0xFFFFFF;
            EXPECT_EQ(Rgb(b, x, y), e) << x << "," << y;
        }
}

TEST(Canvas, PolygonsCloseTheOutlineAndPolylinesStopBeforeTheLastPoint) {
    // A polygon's closed outline covers its far edges, unlike Rectangle's box.
    auto b = Surface(7, 6, clWhite);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clRed);
    // The pen was not set, so this relies on a new canvas having a black pen one pixel wide. The
    // corners (5, 1) and (5, 4) are painted, whereas Rectangle(1, 1, 5, 4) would stop at column 4
    // and row 3.
    c->Polygon({{1, 1}, {5, 1}, {5, 4}, {1, 4}});
    ExpectPicture(*b, {
        ".......",
        ".#####.",
        ".#rrr#.",
        ".#rrr#.",
        ".#####.",
        ".......",
    });
    auto l = Surface(6, 4, clWhite);
    // The corner (3, 0) is painted because the second segment starts there; the final point (3, 3)
    // starts nothing and stays white.
    l->Canvas()->Polyline({{0, 0}, {3, 0}, {3, 3}});
    ExpectPicture(*l, {
        "####..",
        "...#..",
        "...#..",
        "......",
    });
    // Without a pen, a polygon fills its inside only.
    auto f = Surface(7, 6, clWhite);
    f->Canvas()->Pen()->SetStyle(psClear);
    f->Canvas()->Brush()->SetColor(clRed);
    // The filled area leaves out the right and bottom edges: columns 1 to 4 and rows 1 to 3. With
    // a pen, the outline is what covers column 5 and row 4.
    f->Canvas()->Polygon({{1, 1}, {5, 1}, {5, 4}, {1, 4}});
    ExpectPicture(*f, {
        ".......",
        ".rrrr..",
        ".rrrr..",
        ".rrrr..",
        ".......",
    });
}

TEST(Canvas, EllipsesAndRoundRectsStayInsideTheirBox) {
    auto b = Surface(9, 9, clWhite);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clRed);
    // The box covers columns and rows 1 to 7, which puts the centre at (4, 4) and the extreme
    // outline pixels at 1 and 7.
    c->Ellipse(1, 1, 8, 8);
    EXPECT_EQ(Rgb(*b, 4, 4), 0xFF0000u); // centre filled
    EXPECT_EQ(Rgb(*b, 4, 1), 0x000000u); // outline touches the middle of each side
    EXPECT_EQ(Rgb(*b, 1, 4), 0x000000u);
    EXPECT_EQ(Rgb(*b, 4, 7), 0x000000u);
    EXPECT_EQ(Rgb(*b, 7, 4), 0x000000u);
    for (auto [x, y] : {std::pair{1, 1}, std::pair{7, 1}, std::pair{1, 7}, std::pair{7, 7}})
        EXPECT_EQ(Rgb(*b, x, y), 0xFFFFFFu) << x << "," << y; // corners stay clear
    for (Integer k = 0; k < 9; ++k) {
        EXPECT_EQ(Rgb(*b, k, 0), 0xFFFFFFu);
        EXPECT_EQ(Rgb(*b, 8, k), 0xFFFFFFu);
    }
    auto r = Surface(9, 9, clWhite);
    r->Canvas()->Brush()->SetColor(clRed);
    // The last two arguments are the width and height of the corner ellipse. A 4 x 4 ellipse is
    // enough to leave pixel (0, 0) white while the middles of the sides keep their outline.
    r->Canvas()->RoundRect(0, 0, 9, 9, 4, 4);
    EXPECT_EQ(Rgb(*r, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(Rgb(*r, 4, 0), 0x000000u);
    EXPECT_EQ(Rgb(*r, 4, 4), 0xFF0000u);
    EXPECT_EQ(Rgb(*r, 8, 4), 0x000000u);
}

TEST(Canvas, PatternAndHatchBrushes) {
    auto pattern = Surface(2, 2, clWhite);
    pattern->Canvas()->SetPixels(0, 0, clBlack);
    pattern->Canvas()->SetPixels(1, 1, clBlack);
    auto b = Surface(4, 4, clRed);
    // The brush gets a plain pointer and the unique_ptr keeps ownership, so the pattern has to
    // outlive its use as a brush. The 2 x 2 tile repeats from the origin, making pixels black
    // where x + y is even.
    b->Canvas()->Brush()->SetBitmap(pattern.get());
    b->Canvas()->FillRect(Rect(0, 0, 4, 4));
    for (Integer y = 0; y < 4; ++y)
        for (Integer x = 0; x < 4; ++x) EXPECT_EQ(Rgb(*b, x, y), (x + y) % 2 ? 0xFFFFFFu : 0u) << x << "," << y;
    // Takes the pattern off the brush while both bitmaps still exist.
    b->Canvas()->Brush()->SetBitmap(nullptr);

    // A hatched brush leaves the background between its lines.
    auto h = Surface(8, 8, clWhite);
    h->Canvas()->Brush()->SetColor(clBlue);
    h->Canvas()->Brush()->SetStyle(bsCross);
    h->Canvas()->FillRect(Rect(0, 0, 8, 8));
    int blue = 0, white = 0;
    for (Integer y = 0; y < 8; ++y)
        for (Integer x = 0; x < 8; ++x) {
            uint32_t c = Rgb(*h, x, y);
            blue += c == 0x0000FF;
            white += c == 0xFFFFFF;
        }
    // Where the hatch lines fall is left open; the test asks that both colours appear and, through
    // the sum of 64, that there is no third one.
    EXPECT_GT(blue, 0);
    EXPECT_GT(white, 0);
    EXPECT_EQ(blue + white, 64);
}

TEST(Canvas, BrushCopyReplacesOneColourByTheBrush) {
    auto src = Surface(2, 2, clWhite);
    src->Canvas()->SetPixels(0, 0, clRed);
    auto dst = Surface(2, 2, clBlack);
    dst->Canvas()->Brush()->SetColor(clLime);
    // White is the colour to replace: the three white source pixels arrive as the lime of the
    // target's brush, while the red one is copied unchanged.
    dst->Canvas()->BrushCopy(Rect(0, 0, 2, 2), src.get(), Rect(0, 0, 2, 2), clWhite);
    EXPECT_EQ(Rgb(*dst, 0, 0), 0xFF0000u);
    EXPECT_EQ(Rgb(*dst, 1, 0), 0x00FF00u);
    EXPECT_EQ(Rgb(*dst, 1, 1), 0x00FF00u);
}

TEST(Canvas, ClipRectNotificationsAndLocking) {
    auto b = Surface(10, 8, clWhite);
    TCanvas* c = b->Canvas();
    EXPECT_EQ(c->ClipRect(), Rect(0, 0, 10, 8));
    // The clip is set on the device context behind the canvas's back, so ClipRect has to ask the
    // context and cannot rely on the bitmap's size.
    IntersectClipRect(c->Handle(), 2, 2, 5, 5);
    EXPECT_EQ(c->ClipRect(), Rect(2, 2, 5, 5));
    c->Brush()->SetColor(clRed);
    c->FillRect(Rect(0, 0, 10, 8));
    EXPECT_EQ(Rgb(*b, 1, 1), 0xFFFFFFu);
    EXPECT_EQ(Rgb(*b, 2, 2), 0xFF0000u);
    // A null region removes the clip, so that the drawing below is no longer confined to the 3 x 3
    // area.
    SelectClipRgn(c->Handle(), nullptr);

    std::vector<std::string> events;
    c->OnChanging = [&](TObject*) { events.push_back("changing"); };
    c->OnChange = [&](TObject*) { events.push_back("change"); };
    c->FillRect(Rect(0, 0, 1, 1));
    c->TextExtent("x"); // measuring changes nothing
    // One fill gives one notice before the drawing and one after it, in that order.
    EXPECT_EQ(events, (std::vector<std::string>{"changing", "change"}));

    // Locks nest: each Unlock takes back one Lock, and the canvas is free again when the count
    // reaches zero.
    c->Lock();
    c->Lock();
    EXPECT_EQ(c->LockCount(), 2);
    c->Unlock();
    c->Unlock();
    EXPECT_EQ(c->LockCount(), 0);
}

TEST(Canvas, StretchDrawScalesTheBitmap) {
    auto src = Surface(2, 1, clRed);
    src->Canvas()->SetPixels(1, 0, clBlue);
    auto dst = Surface(4, 2, clWhite);
    // Both sides double, so the border between the two source pixels falls between columns 1 and 2
    // of the target.
    dst->Canvas()->StretchDraw(Rect(0, 0, 4, 2), src.get());
    EXPECT_EQ(Rgb(*dst, 1, 1), 0xFF0000u);
    EXPECT_EQ(Rgb(*dst, 2, 0), 0x0000FFu);
    EXPECT_EQ(Rgb(*dst, 3, 1), 0x0000FFu);
}

TEST(Canvas, TextRectLaysOutAndClips) {
    auto b = Surface(100, 60, clWhite);
    TCanvas* c = b->Canvas();
    c->Brush()->SetStyle(bsClear);
    const Integer line = c->TextHeight("Ag");
    const Integer word = c->TextWidth("word");
    // Two words in a box one word wide take two lines.
    TRect r(0, 0, word + 2, 0);
    c->TextRect(r, "word word", {tfCalcRect, tfWordBreak});
    EXPECT_EQ(r.Height(), 2 * line);
    EXPECT_LE(r.Width(), word + 2);

    // Centred single-line text lands in the middle of the box.
    auto ink = [&](Integer left, Integer right) {
        // Reports whether a pixel in the columns from left up to, but not including, right has
        // changed from white.
        for (Integer y = 0; y < 60; ++y)
            for (Integer x = left; x < right; ++x)
                if (Rgb(*b, x, y) != 0xFFFFFF) return true;
        return false;
    };
    TRect box(0, 0, 100, 20);
    c->TextRect(box, "ii", {tfCenter, tfSingleLine, tfVerticalCenter});
    // The middle of the box is x = 50; two narrow letters have to fit into columns 40 to 59 and
    // leave both sides blank.
    EXPECT_FALSE(ink(0, 40));
    EXPECT_TRUE(ink(40, 60));
    EXPECT_FALSE(ink(60, 100));

    // Text at a point is clipped to the rectangle.
    auto clip = Surface(100, 20, clWhite);
    clip->Canvas()->Brush()->SetStyle(bsClear);
    // Six wide letters run well past the box, so without clipping there would be ink from column 5
    // on.
    clip->Canvas()->TextRect(Rect(0, 0, 5, 20), 0, 0, "WWWWWW");
    for (Integer y = 0; y < 20; ++y)
        for (Integer x = 5; x < 100; ++x) ASSERT_EQ(Rgb(*clip, x, y), 0xFFFFFFu) << x << "," << y;
}

TEST(Canvas, WithoutAHandleDrawingRaises) {
    TCanvas c;
    // A canvas with neither a bitmap nor a bound handle has nowhere to draw, and it raises instead
    // of ignoring the call.
    EXPECT_THROW(c.FillRect(Rect(0, 0, 1, 1)), EInvalidOperation);
    // An outside DC can be bound and unbound.
    auto b = Surface(2, 2, clWhite);
    TCanvas outside;
    outside.SetHandle(b->Canvas()->Handle());
    outside.Brush()->SetColor(clRed);
    outside.FillRect(Rect(0, 0, 1, 1));
    // Unbinding leaves the context and the bitmap with their owner; the red pixel remains and is
    // read from the bitmap afterwards.
    outside.SetHandle(nullptr);
    EXPECT_EQ(Rgb(*b, 0, 0), 0xFF0000u);
}

TEST(Bitmap, ScanLineZeroIsTheTopRowOfABottomUpSection) {
    auto b = Surface(3, 2, clWhite);
    b->Canvas()->SetPixels(0, 0, clRed);
    EXPECT_EQ(Rgb(*b, 0, 0), 0xFF0000u);
    DIBSECTION ds{};
    // GetObject fills a whole DIBSECTION just for a DIB section, so the returned size also shows
    // which kind of bitmap this is. A positive biHeight means the rows are stored bottom-up.
    ASSERT_EQ(GetObject(b->Handle(), sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_GT(ds.dsBmih.biHeight, 0);
    EXPECT_EQ(ds.dsBmih.biBitCount, 32);
    // Rows lie upwards in memory: row 1 comes first.
    EXPECT_EQ(static_cast<Byte*>(b->ScanLine(0)) - static_cast<Byte*>(b->ScanLine(1)), b->BytesPerScanLine());
    // Two rows allow the indices 0 and 1; the first index past either end raises instead of
    // returning a pointer outside the bits.
    EXPECT_THROW(b->ScanLine(2), EInvalidGraphicOperation);
    EXPECT_THROW(b->ScanLine(-1), EInvalidGraphicOperation);
}

TEST(Bitmap, TransparentModeAutoTakesTheLowerLeftPixel) {
    auto b = Surface(3, 3, clWhite);
    // In a 3 x 3 bitmap the lower-left pixel is column 0 of row 2.
    b->Canvas()->SetPixels(0, 2, clFuchsia);
    EXPECT_EQ(b->TransparentMode(), tmAuto);
    EXPECT_EQ(b->TransparentColor(), clFuchsia);
    b->SetTransparentColor(clWhite);
    EXPECT_EQ(b->TransparentMode(), tmFixed);
    EXPECT_EQ(b->TransparentColor(), clWhite);
    // Going back to automatic mode drops the fixed white and takes the colour from the pixel
    // again.
    b->SetTransparentMode(tmAuto);
    EXPECT_EQ(b->TransparentColor(), clFuchsia);

    // Drawn transparently, the key colour's pixels leave the target alone.
    b->SetTransparent(true);
    // The key is fuchsia at this point, so the corner shows the blue target and the white pixels
    // are drawn as usual. With transparency off, the fuchsia pixel is copied too.
    auto target = Surface(3, 3, clBlue);
    target->Canvas()->Draw(0, 0, b.get());
    EXPECT_EQ(Rgb(*target, 0, 2), 0x0000FFu);
    EXPECT_EQ(Rgb(*target, 1, 1), 0xFFFFFFu);
    b->SetTransparent(false);
    target->Canvas()->Draw(0, 0, b.get());
    EXPECT_EQ(Rgb(*target, 0, 2), 0xFF00FFu);
}

TEST(Bitmap, MaskMarksTheTransparentColour) {
    auto b = Surface(2, 1, clWhite);
    b->Canvas()->SetPixels(1, 0, clRed);
    b->SetTransparentColor(clRed);
    HBITMAP mask = b->MaskHandle();
    ASSERT_TRUE(mask);
    BITMAP bm{};
    ASSERT_EQ(GetObject(mask, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // Mask changes the bitmap itself: pixels of the given colour turn white and the others black,
    // so the white pixel 0 ends up black and the red pixel 1 white.
    b->Mask(clRed);
    EXPECT_TRUE(b->Monochrome());
    TRawImage raw = b->ToRaw();
    EXPECT_EQ(raw.Pixels[0] & 0xFFFFFF, 0u);
    EXPECT_EQ(raw.Pixels[1] & 0xFFFFFF, 0xFFFFFFu);
}

TEST(Bitmap, StreamsAsBmpFilesKeepingDepthPaletteAndAlphaBytes) {
    // An 8-bit file with a three-colour palette.
    TRawImage src;
    src.Allocate(3, 2);
    src.Palette = {0xFF000000, 0xFFFF0000, 0xFF00FF00};
    // Indices run from the top row down: row 0 is 0, 1, 2 and row 1 is 2, 1, 0, which gives the
    // two scan-line values checked below.
    src.Indices = {0, 1, 2, 2, 1, 0};
    for (size_t k = 0; k < 6; ++k) src.Pixels[k] = src.Palette[src.Indices[k]];
    std::vector<Byte> file = EncodeBmp(src, 8);
    TBytesStream in(TBytes(file.begin(), file.end()));
    TBitmap b;
    b.LoadFromStream(in);
    EXPECT_EQ(b.PixelFormat(), pf8bit);
    EXPECT_EQ(static_cast<Byte*>(b.ScanLine(0))[1], 1);
    EXPECT_EQ(static_cast<Byte*>(b.ScanLine(1))[0], 2);
    TBytesStream out;
    b.SaveToStream(out);
    // Byte equality also covers the palette length: saving must write the three entries that were
    // loaded, not a full table of 256.
    EXPECT_EQ(out.Bytes(), TBytes(file.begin(), file.end()));

    // 32-bit pixels keep their fourth byte both ways.
    auto wide = Surface(2, 1, clWhite);
    // Written through ScanLine because a TColor has no place for the fourth byte.
    static_cast<uint32_t*>(wide->ScanLine(0))[0] = 0x80102030;
    TBytesStream s32;
    wide->SaveToStream(s32);
    TBytes bytes = s32.Bytes();
    ASSERT_EQ(bytes.size(), 54u + 8);
    // The bit count sits 14 bytes into the info header, which follows the 14-byte file header.
    // Pixels start at 54, and the alpha is the last byte of a little-endian pixel.
    EXPECT_EQ(bytes[28], 32);
    EXPECT_EQ(bytes[54 + 3], 0x80);
    // Saving leaves the position at the end, so the stream must be rewound before it is loaded.
    s32.SetPosition(0);
    TBitmap back;
    back.LoadFromStream(s32);
    EXPECT_EQ(back.PixelFormat(), pf32bit);
    EXPECT_EQ(static_cast<uint32_t*>(back.ScanLine(0))[0], 0x80102030u);
}

TEST(Bitmap, RleFilesLoadAsPalettisedBitmaps) {
    KX_SKIP_WITHOUT_TESTDATA();
    for (const char* name : {"g/pal8rle.bmp", "q/pal8rletrns.bmp", "g/pal4rle.bmp"}) {
        TBitmap b;
        b.LoadFromFile(std::string(KX_TESTDATA_DIR) + "/bmpsuite/" + name);
        // Character 5 of the name is the digit after "pal", so the file name itself says which
        // depth to expect.
        EXPECT_EQ(b.PixelFormat(), name[5] == '4' ? pf4bit : pf8bit) << name;
        EXPECT_EQ(b.Width(), 127) << name;
    }
}

TEST(Bitmap, PixelFormatConversionsKeepRepresentableColours) {
    auto b = Surface(4, 1, clWhite);
    b->Canvas()->SetPixels(0, 0, clRed);
    b->Canvas()->SetPixels(1, 0, clBlack);
    b->Canvas()->SetPixels(2, 0, clBlue);
    // The conversions form a chain, each starting from the previous result, so a colour lost in
    // one format would still be missing in the next. The four colours have channels of 0 or 255,
    // which all these depths can hold.
    for (TPixelFormat f : {pf24bit, pf8bit, pf4bit, pf16bit, pf15bit, pf32bit}) {
        b->SetPixelFormat(f);
        EXPECT_EQ(b->PixelFormat(), f);
        EXPECT_EQ(b->Canvas()->Pixels(0, 0), clRed) << f;
        EXPECT_EQ(b->Canvas()->Pixels(1, 0), clBlack) << f;
        EXPECT_EQ(b->Canvas()->Pixels(2, 0), clBlue) << f;
        EXPECT_EQ(b->Canvas()->Pixels(3, 0), clWhite) << f;
    }
    b->SetMonochrome(true);
    EXPECT_EQ(b->PixelFormat(), pf1bit);
    // Red and blue have no exact match in a two-colour bitmap, so just black and white are
    // checked.
    EXPECT_EQ(b->Canvas()->Pixels(1, 0), clBlack);
    EXPECT_EQ(b->Canvas()->Pixels(3, 0), clWhite);
}

TEST(Bitmap, SizeAssignAndHandles) {
    auto b = Surface(2, 2, clRed);
    b->SetSize(3, 3);
    EXPECT_EQ(Rgb(*b, 1, 1), 0xFF0000u);
    EXPECT_EQ(Rgb(*b, 2, 2), 0xFFFFFFu); // new pixels are white

    TBitmap copy;
    copy.Assign(b.get());
    EXPECT_EQ(copy.Width(), 3);
    EXPECT_EQ(copy.PixelFormat(), pf32bit);
    // The copy has a handle of its own, which is what lets it be released below without touching
    // the source.
    EXPECT_NE(copy.Handle(), b->Handle());
    EXPECT_EQ(Rgb(copy, 0, 0), 0xFF0000u);

    // Ownership of the handle leaves the bitmap here and passes to the next one through SetHandle;
    // the first must be empty afterwards, or both would claim the same handle.
    HBITMAP h = copy.ReleaseHandle();
    EXPECT_TRUE(copy.Empty());
    TBitmap adopted;
    adopted.SetHandle(h);
    EXPECT_EQ(adopted.Width(), 3);
    EXPECT_EQ(Rgb(adopted, 0, 0), 0xFF0000u);

    copy.Assign(nullptr);
    EXPECT_TRUE(copy.Empty());
    // A size beyond the limits is refused and leaves the bitmap as it was.
    EXPECT_THROW(adopted.SetSize(100000, 2), EInvalidGraphic);
    EXPECT_EQ(adopted.Width(), 3);
    EXPECT_EQ(Rgb(adopted, 0, 0), 0xFF0000u);
    int changes = 0;
    adopted.OnChange = [&](TObject*) { ++changes; };
    adopted.Canvas()->FillRect(Rect(0, 0, 1, 1));
    // A lower bound, since the number of notices for one fill is not part of the promise.
    EXPECT_GE(changes, 1);
    EXPECT_TRUE(adopted.Modified());
}

// A size for a picture about to be covered whole: a new size holds black
// pixels of the bitmap's depth and palette (neither the old picture nor
// white), the same size keeps the pixels, and a refused size changes nothing.
TEST(Bitmap, SizeToOverwrite) {
    // Kept is true for the rows whose size equals the 3 x 3 start; they expect red pixels and no
    // change notice, the others black pixels and exactly one.
    struct Case {
        const char* Name;
        TPixelFormat Format;
        Integer W, H;
        bool Kept;
    } cases[] = {{"grows 32-bit", pf32bit, 5, 4, false}, {"shrinks 32-bit", pf32bit, 2, 1, false},
                 {"same 32-bit", pf32bit, 3, 3, true},   {"grows 24-bit", pf24bit, 6, 2, false},
                 {"grows 8-bit", pf8bit, 4, 5, false},   {"same 8-bit", pf8bit, 3, 3, true}};
    for (const Case& c : cases) {
        TBitmap b;
        b.SetPixelFormat(c.Format);
        b.SetSize(3, 3);
        // Red differs both from the black of a new size and from the white that SetSize puts into
        // new pixels, so a mix-up between the outcomes shows.
        b.Canvas()->Brush()->SetColor(clRed);
        b.Canvas()->FillRect(Rect(0, 0, 3, 3));
        int changes = 0;
        b.OnChange = [&](TObject*) { ++changes; };
        b.SetSizeToOverwrite(c.W, c.H);
        ASSERT_EQ(b.Width(), c.W) << c.Name;
        ASSERT_EQ(b.Height(), c.H) << c.Name;
        EXPECT_EQ(b.PixelFormat(), c.Format) << c.Name;
        EXPECT_EQ(changes, c.Kept ? 0 : 1) << c.Name;
        for (Integer y = 0; y < c.H; ++y)
            for (Integer x = 0; x < c.W; ++x)
                ASSERT_EQ(b.Canvas()->Pixels(x, y), c.Kept ? clRed : clBlack)
                    << c.Name << " " << x << "," << y;
        // The canvas draws into the new picture.
        b.Canvas()->SetPixels(c.W - 1, c.H - 1, clLime);
        // For the 8-bit cases this also needs lime in the palette, so a palette lost in the resize
        // would show here.
        EXPECT_EQ(b.Canvas()->Pixels(c.W - 1, c.H - 1), clLime) << c.Name;
    }
    auto b = Surface(2, 2, clRed);
    EXPECT_THROW(b->SetSizeToOverwrite(100000, 2), EInvalidGraphic);
    EXPECT_EQ(b->Width(), 2);
    EXPECT_EQ(Rgb(*b, 1, 1), 0xFF0000u);
    // A zero side is not an error like an oversized one: it empties the bitmap.
    b->SetSizeToOverwrite(0, 4);
    EXPECT_TRUE(b->Empty());
}

} // namespace
} // namespace kx

namespace kx {
namespace {

// Collects the binary property an object defines, as the form-file writer
// and reader would see it.
class CaptureFiler : public TFiler {
public:
    // The base class wants a stream, but the overrides here do not touch it, so the tests pass an
    // empty dummy.
    explicit CaptureFiler(TStream& s) : TFiler(s) {}
    void DefineProperty(const String&, const TReaderProc&, const TWriterProc&, bool) override {}
    // Keeps the callbacks without running them; a second binary property would overwrite the
    // first.
    void DefineBinaryProperty(const String& N, const TStreamProc& R, const TStreamProc& W, bool H) override {
        Name = N;
        Read = R;
        Write = W;
        HasData = H;
    }
    // Makes the object describe its properties, which calls back into the overrides above. Name,
    // Read, Write and HasData are meaningful once this has run, and Read fills the object that was
    // asked, so that object must still exist.
    void Ask(TObject* o) { DefineObjectProperties(o); }
    String Name;
    TStreamProc Read, Write;
    bool HasData = false;
};

TEST(FormData, BitmapDataIsALengthThenTheBmpFile) {
    auto b = Surface(2, 2, clRed);
    TBytesStream dummy;
    CaptureFiler f(dummy);
    f.Ask(b.get());
    EXPECT_EQ(f.Name, "Data");
    EXPECT_TRUE(f.HasData);
    TBytesStream data;
    f.Write(data);
    TBytes bytes = data.Bytes();
    ASSERT_GT(bytes.size(), 4u + 54u);
    // The length is little-endian and does not count its own four bytes, so the BMP file starts at
    // offset 4.
    EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24, static_cast<int>(bytes.size() - 4));
    EXPECT_EQ(bytes[4], 'B');
    EXPECT_EQ(bytes[5], 'M');

    TBitmap back;
    CaptureFiler g(dummy);
    g.Ask(&back);
    // An empty bitmap reports nothing to store, yet its read callback is still handed over, which
    // is what makes loading into it possible.
    EXPECT_FALSE(g.HasData);
    data.SetPosition(0);
    g.Read(data);
    EXPECT_EQ(back.Width(), 2);
    EXPECT_EQ(back.Canvas()->Pixels(1, 1), clRed);
}

TEST(FormData, PictureDataNamesTheGraphicClass) {
    auto b = Surface(3, 1, clBlue);
    TPicture pic;
    // The unique_ptr goes on owning the bitmap, so the picture must not take the pointer over as
    // its own.
    pic.SetGraphic(b.get());
    TBytesStream dummy;
    CaptureFiler f(dummy);
    f.Ask(&pic);
    ASSERT_TRUE(f.HasData);
    TBytesStream data;
    f.Write(data);
    TBytes bytes = data.Bytes();
    ASSERT_GT(bytes.size(), 8u);
    // The class name is stored as one length byte followed by its letters: 7, then "TBitmap" in
    // bytes 1 to 7, with the graphic's own data after it.
    EXPECT_EQ(bytes[0], 7);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 8), "TBitmap");

    TPicture back;
    CaptureFiler g(dummy);
    g.Ask(&back);
    data.SetPosition(0);
    g.Read(data);
    // The new picture held no graphic before; the stored name decides which class is created to
    // read the rest.
    ASSERT_TRUE(dynamic_cast<TBitmap*>(back.Graphic()));
    EXPECT_EQ(back.Width(), 3);

    TBytesStream unknown;
    // A well-formed name of four letters that matches no graphic class, followed by two bytes of
    // data; reading has to stop at the name.
    const Byte bogus[] = {4, 'T', 'F', 'o', 'o', 1, 2};
    unknown.WriteBuffer(bogus, sizeof bogus);
    unknown.SetPosition(0);
    EXPECT_THROW(g.Read(unknown), EInvalidGraphic);
}

} // namespace
} // namespace kx
