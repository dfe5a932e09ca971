/*
 * Checks the skin image builders pixel by pixel. Source pictures are painted so that a pixel's
 * value is its own coordinate, so a result pixel tells which source pixel it was copied from.
 * Geometry places the skin parts on an image of chosen size, expectedSource works out the source
 * pixel for a destination pixel, and build runs the builder on the same geometry and rules. The
 * tests then compare whole rows of the result with rows made from that map, or with formulas
 * written out where the map does not apply. Other tests compare two results with each other,
 * across pixel formats or between fresh and reused bitmaps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "graphics/KXUtilsImages.h"

namespace kx {
namespace {

// Picture pixels carry their own coordinates: blue = x, green = y.
uint32_t enc(Integer x, Integer y) { return 0x00400000u | uint32_t(y) << 8 | uint32_t(x); }

// Width and height have to stay within 256, because enc gives each coordinate one byte. The
// constant bit in the red byte keeps even pixel (0, 0) different from 0, the value the tests
// expect where nothing is drawn.
std::unique_ptr<TBitmap> picture(Integer w, Integer h, TPixelFormat format = pf32bit) {
    auto b = std::make_unique<TBitmap>();
    // The rows are written as four-byte pixels, so the bitmap has to be 32-bit while it is filled,
    // whatever format was asked for.
    b->SetPixelFormat(pf32bit);
    b->SetSize(w, h);
    for (Integer y = 0; y < h; ++y) {
        auto* row = static_cast<uint32_t*>(b->ScanLine(y));
        for (Integer x = 0; x < w; ++x) row[x] = enc(x, y);
    }
    // Converted only after filling; the bitmap's own conversion carries the coordinates over to
    // the smaller pixels.
    if (format != pf32bit) b->SetPixelFormat(format);
    return b;
}

// Reads four bytes per pixel, so the bitmap passed in has to be 32-bit. ScanLine takes y from the
// top, and the row is copied, so later drawing does not change the result.
std::vector<uint32_t> rowOf(TBitmap& b, Integer y) {
    auto* p = static_cast<uint32_t*>(b.ScanLine(y));
    std::vector<uint32_t> r(p, p + b.Width());
    // Drops the top byte, so comparisons through rowOf cover colour only and do not depend on what
    // a builder leaves in alpha.
    for (auto& v : r) v &= 0xFFFFFF;
    return r;
}

// Nearest source index for destination index j when s pixels spread over d.
Integer nearest(Integer j, Integer s, Integer d) { return s == d ? j : Integer(((2 * int64_t(j) + 1) * s - 1) / (2 * int64_t(d))); }

// Offset inside a span of source length s stretched or tiled over d pixels.
Integer spanMap(Integer j, Integer s, Integer d, bool stretch) { return stretch ? nearest(j, s, d) : j % s; }

// A skin rectangle at (3, 2) of a 50 x 40 picture with corner pieces of
// different sizes, brought to 97 x 71 with the band thicknesses kept.
struct Geometry {
    // Only Skin is in picture coordinates. The points and the client rectangle in Parts count from
    // Skin's upper-left corner, which is why the tests add Skin.Left and Skin.Top before encoding.
    TRect Skin{3, 2, 43, 32};
    // The corner pieces are 10, 9, 12 and 11 columns wide (the right ones are 40 - 31 and 40 -
    // 29), so a builder that mixes up two corners gives wrong pixels. The client leaves bands of 6
    // left, 5 top, 6 right and 4 bottom.
    TkxNinePartGeometry Parts{{10, 8}, {31, 9}, {12, 22}, {29, 24}, {6, 5, 34, 26}};
    // Tests overwrite these to get other sizes. New() computes from the current values on each
    // call, so a result taken before such a change no longer fits.
    Integer W = 97, H = 71;
    Integer Sw() const { return Skin.Right - Skin.Left; }
    Integer Sh() const { return Skin.Bottom - Skin.Top; }
    // On the W x H image: each right and bottom piece keeps its distance from the far edge.
    TkxNinePartGeometry New() const {
        const TPoint &lt = Parts.LTPoint, &rt = Parts.RTPoint, &lb = Parts.LBPoint, &rb = Parts.RBPoint;
        const TRect& cl = Parts.ClRect;
        // At 97 x 71 the right top point moves to 97 - (40 - 31) = 88, the left bottom point to 71
        // - (30 - 22) = 63, and the client becomes 6, 5, 91, 67. Left and top values stay as they
        // are.
        return {lt,
                {W - (Sw() - rt.X), rt.Y},
                {lb.X, H - (Sh() - lb.Y)},
                {W - (Sw() - rb.X), H - (Sh() - rb.Y)},
                {cl.Left, cl.Top, W - (Sw() - cl.Right), H - (Sh() - cl.Bottom)}};
    }
};

// Fill says whether the client area is painted; without it the client pixels are expected to be 0.
struct Flags {
    TkxStretchRules Rules;
    bool Fill;
};

// The skin-rectangle pixel that the zone table puts at (x, y); -1 for none.
TPoint expectedSource(const Geometry& g, const Flags& f, Integer x, Integer y) {
    // The order of the tests below decides who owns a corner. The top and bottom bands take their
    // full width first, so the side bands cover just the rows between them. Within a band the left
    // piece is tested before the right one, so the map holds only for images wide and tall enough
    // that the corner pieces do not overlap.
    const TRect n = g.New().ClRect;
    const TPoint nlt = g.New().LTPoint, nrt = g.New().RTPoint, nlb = g.New().LBPoint, nrb = g.New().RBPoint;
    if (y < n.Top) {  // top band
        if (x < nlt.X) return {x, y};
        // The right piece is copied one to one: column 88 shows source column 31 and column 96
        // shows 39.
        if (x >= nrt.X) return {g.Parts.RTPoint.X + x - nrt.X, y};
        // The 21 source columns 10 .. 30 cover the 78 columns 10 .. 87. Tiled, column 31 starts
        // the second copy and shows source column 10 again.
        return {g.Parts.LTPoint.X + spanMap(x - nlt.X, g.Parts.RTPoint.X - g.Parts.LTPoint.X, nrt.X - nlt.X,
                                            f.Rules.TopStretch),
                y};
    }
    if (y >= n.Bottom) {  // bottom band
        // Rows are counted from the client's lower edge, so the band keeps its thickness: row 67
        // shows source row 26 and row 70 shows row 29.
        const Integer sy = g.Parts.ClRect.Bottom + y - n.Bottom;
        if (x < nlb.X) return {x, sy};
        if (x >= nrb.X) return {g.Parts.RBPoint.X + x - nrb.X, sy};
        return {g.Parts.LBPoint.X + spanMap(x - nlb.X, g.Parts.RBPoint.X - g.Parts.LBPoint.X, nrb.X - nlb.X,
                                            f.Rules.BottomStretch),
                sy};
    }
    if (x < n.Left) {  // left band
        // The corner piece reaches below the top band (point at row 8, band 5 rows high), so its
        // remaining rows 5 .. 7 are copied here unchanged before the stretchable part begins.
        if (y < nlt.Y) return {x, y};
        if (y >= nlb.Y) return {x, g.Parts.LBPoint.Y + y - nlb.Y};
        // Source rows 8 .. 21, 14 of them, are spread or repeated over rows 8 .. 62.
        return {x, g.Parts.LTPoint.Y + spanMap(y - nlt.Y, g.Parts.LBPoint.Y - g.Parts.LTPoint.Y,
                                               nlb.Y - nlt.Y, f.Rules.LeftStretch)};
    }
    if (x >= n.Right) {  // right band
        // Column 91 shows source column 34, column 96 shows 39. The rows use the right-hand
        // points, which differ from the left ones: 15 source rows from row 9 cover rows 9 .. 64.
        const Integer sx = g.Parts.ClRect.Right + x - n.Right;
        if (y < nrt.Y) return {sx, y};
        if (y >= nrb.Y) return {sx, g.Parts.RBPoint.Y + y - nrb.Y};
        return {sx, g.Parts.RTPoint.Y + spanMap(y - nrt.Y, g.Parts.RBPoint.Y - g.Parts.RTPoint.Y,
                                                nrb.Y - nrt.Y, f.Rules.RightStretch)};
    }
    // A negative X is the mark for an unpainted pixel; callers that pass Fill as false and reach
    // the client have to test for it before adding the skin offset.
    if (!f.Fill) return {-1, -1};
    const Integer ClW = g.Parts.ClRect.Right - g.Parts.ClRect.Left,
                  ClH = g.Parts.ClRect.Bottom - g.Parts.ClRect.Top, NW = n.Right - n.Left,
                  NH = n.Bottom - n.Top;
    // Both directions tile unless StretchEffect is on. Then kxstVert stretches across and tiles
    // down, kxstHorz tiles across and stretches down, and kxstFull stretches both ways.
    bool sx = false, sy = false;
    if (f.Rules.StretchEffect) {
        sx = f.Rules.StretchType == kxstFull || f.Rules.StretchType == kxstVert;
        sy = f.Rules.StretchType == kxstFull || f.Rules.StretchType == kxstHorz;
    }
    // The client is 28 x 21 and grows to 85 x 62 at the default size. Tiling starts at the
    // client's own corner, so column 6 + 28 = 34 shows source column 6 again.
    return {g.Parts.ClRect.Left + spanMap(x - n.Left, ClW, NW, sx),
            g.Parts.ClRect.Top + spanMap(y - n.Top, ClH, NH, sy)};
}

// Spelled: through the form that takes every point and rule on its own.
void build(const Geometry& g, const Flags& f, TBitmap& dest, TBitmap& pic, bool Spelled = false) {
    // The placed geometry is derived here from g's current W and H, so a test changes the size
    // just by setting those fields first.
    const TkxNinePartGeometry s = g.Parts, n = g.New();
    const TkxStretchRules& r = f.Rules;
    if (Spelled)
        CreateSkinImage(s.LTPoint, s.RTPoint, s.LBPoint, s.RBPoint, s.ClRect, n.LTPoint, n.RTPoint, n.LBPoint,
                        n.RBPoint, n.ClRect, &dest, &pic, g.Skin, g.W, g.H, f.Fill, r.LeftStretch,
                        r.TopStretch, r.RightStretch, r.BottomStretch, r.StretchEffect, r.StretchType);
    else
        CreateSkinImage(s, n, &dest, &pic, g.Skin, g.W, g.H, f.Fill, r);
}

// Runs six rule sets over two picture formats and both call forms, 24 images in all. The sets mix
// stretched and tiled edges so that a rule applied to the wrong edge shows up.
TEST(SkinImage, NinePartMapForEveryFlagAndFill) {
    const Geometry g;
    const Flags cases[] = {
        {{true, true, true, true, true, kxstFull}, true},
        {{false, false, false, false, false, kxstFull}, true},
        {{true, false, true, false, true, kxstHorz}, true},
        {{false, true, false, true, true, kxstVert}, true},
        {{true, true, false, false, false, kxstHorz}, true},
        {{false, false, true, true, true, kxstFull}, false},
    };
    for (TPixelFormat format : {pf32bit, pf24bit}) {
        auto pic = picture(50, 40, format);
        for (const auto& f : cases)
            for (bool spelled : {false, true}) {
                // A new bitmap for each run, so no pixels of an earlier image can make a missing
                // copy look right.
                TBitmap dest;
                build(g, f, dest, *pic, spelled);
                ASSERT_EQ(dest.Width(), g.W);
                ASSERT_EQ(dest.Height(), g.H);
                for (Integer y = 0; y < g.H; ++y) {
                    std::vector<uint32_t> want;
                    for (Integer x = 0; x < g.W; ++x) {
                        TPoint s = expectedSource(g, f, x, y);
                        // Moves the source point from skin to picture coordinates: pixel (0, 0)
                        // has to show picture pixel (3, 2), encoded as 0x00400203.
                        want.push_back(s.X < 0 ? 0u : enc(g.Skin.Left + s.X, g.Skin.Top + s.Y));
                    }
                    ASSERT_EQ(rowOf(dest, y), want)
                        << "row " << y << " flags " << f.Rules.LeftStretch << f.Rules.TopStretch
                        << f.Rules.RightStretch << f.Rules.BottomStretch << " effect "
                        << f.Rules.StretchEffect << " type " << f.Rules.StretchType << " fill " << f.Fill
                        << " format " << format << " spelled " << spelled;
                }
            }
    }
}

// A 24-bit picture as the skin reader leaves it, read from a BMP file's
// bytes, gives the image the same picture gives as 32 bits with alpha 0 (a
// 24-bit pixel as the device reads it): all four bytes, at odd sizes, for
// stretched and tiled parts.
TEST(SkinImage, TwentyFourBitPictureGivesTheDevicesPixels) {
    auto source = picture(50, 40, pf24bit);
    TMemoryStream bytes;
    source->SaveToStream(bytes);
    // Saving leaves the stream positioned after the written bytes, so reading has to start again
    // from 0.
    bytes.SetPosition(0);
    TBitmap pic24;
    pic24.LoadFromStream(bytes);
    // The loop below steps three bytes per pixel, which is right only if loading kept the 24-bit
    // format.
    ASSERT_EQ(pic24.PixelFormat(), pf24bit);
    TBitmap pic32;
    pic32.SetPixelFormat(pf32bit);
    pic32.SetSize(50, 40);
    for (Integer y = 0; y < 40; ++y) {
        const auto* in = static_cast<const uint8_t*>(pic24.ScanLine(y));
        auto* out = static_cast<uint32_t*>(pic32.ScanLine(y));
        // The three bytes lie in the order blue, green, red and become the low three bytes of the
        // 32-bit pixel; the top byte, alpha, stays 0.
        for (Integer x = 0; x < 50; ++x) out[x] = in[3 * x] | in[3 * x + 1] << 8 | uint32_t(in[3 * x + 2]) << 16;
    }
    for (Integer size : {1, 7, 33, 97})
        for (bool stretch : {false, true}) {
            Geometry g;
            // The side bands take 6 + 6 columns, so 13 is the least width that leaves the client
            // one column. Sizes 1 and 7 are raised to 13; 33 and 97 stay. The height is not
            // raised, so at heights 1 and 7 the top and bottom bands overlap, which is fine here
            // because two results are compared and no map is needed.
            g.W = std::max(size, g.Sw() - g.Parts.ClRect.Right + g.Parts.ClRect.Left + 1);
            g.H = size;
            // One edge takes the opposite rule, so both passes of the loop have stretched and
            // tiled parts in the same image.
            const Flags f{{stretch, stretch, !stretch, stretch, stretch, stretch ? kxstFull : kxstHorz},
                          true};
            TBitmap from24, from32;
            build(g, f, from24, pic24);
            build(g, f, from32, pic32);
            for (Integer y = 0; y < from32.Height(); ++y) {
                // Whole pixels are compared, without the mask in rowOf, so a difference in alpha
                // alone fails the test.
                const auto* a = static_cast<const uint32_t*>(from24.ScanLine(y));
                const auto* b = static_cast<const uint32_t*>(from32.ScanLine(y));
                ASSERT_EQ(std::vector<uint32_t>(a, a + g.W), std::vector<uint32_t>(b, b + g.W))
                    << "row " << y << " size " << size << " stretch " << stretch;
            }
        }
}

TEST(SkinImage, OwnSizeIsACopyWhateverTheFlags) {
    Geometry g;
    // With the image as large as the skin rectangle, New() gives back Parts: 40 - (40 - 31) is 31
    // again. Each span then has equal source and destination length, and stretching and tiling
    // both become a plain copy.
    g.W = g.Sw();
    g.H = g.Sh();
    auto pic = picture(50, 40);
    for (bool s : {false, true})
        for (TkxStretchType t : {kxstFull, kxstHorz, kxstVert}) {
            TBitmap dest;
            // The edge rules are split so that two edges stretch and two tile in each pass.
            build(g, {{s, s, !s, !s, s, t}, true}, dest, *pic);
            for (Integer y = 0; y < g.H; ++y) {
                std::vector<uint32_t> want;
                for (Integer x = 0; x < g.W; ++x) want.push_back(enc(g.Skin.Left + x, g.Skin.Top + y));
                ASSERT_EQ(rowOf(dest, y), want) << y;
            }
        }
}

// The size is still applied, but no pixel is drawn, when the source geometry has no extent or
// there is no picture to copy from.
TEST(SkinImage, DegenerateGeometryGivesZeroedImage) {
    const Geometry g;
    auto pic = picture(50, 40);
    TBitmap empty;
    // The first two cases move the right bottom point onto the column (10) or the row (8) of the
    // left top point. The other two keep the geometry and pass an empty picture or none.
    struct Case {
        TPoint RB;
        TBitmap* Picture;
    } cases[] = {{{g.Parts.LTPoint.X, g.Parts.RBPoint.Y}, pic.get()},
                 {{g.Parts.RBPoint.X, g.Parts.LTPoint.Y}, pic.get()},
                 {g.Parts.RBPoint, &empty},
                 {g.Parts.RBPoint, nullptr}};
    for (const auto& c : cases) {
        TBitmap dest;
        // The bitmap already has its final size and holds pixels, so the zeros expected below have
        // to be written by the builder.
        dest.SetSize(g.W, g.H);  // white before
        TkxNinePartGeometry skin = g.Parts;
        skin.RBPoint = c.RB;
        // The placed geometry stays the regular one; just the source side is degenerate.
        CreateSkinImage(skin, g.New(), &dest, c.Picture, g.Skin, g.W, g.H, true,
                        TkxStretchRules::Stretched());
        ASSERT_EQ(dest.Width(), g.W);
        for (Integer y = 0; y < g.H; ++y) ASSERT_EQ(rowOf(dest, y), std::vector<uint32_t>(size_t(g.W), 0u)) << y;
    }
}

TEST(SkinImage, EdgeWithoutStretchablePartIsLeftUndrawn) {
    Geometry g;
    // The right top piece now starts at column 10 and is 30 columns wide, so it lands at 97 - 30 =
    // 67. Columns 10 .. 66 have a source span of length 0.
    g.Parts.RTPoint.X = g.Parts.LTPoint.X; // no top edge
    auto pic = picture(50, 40);
    TBitmap dest;
    build(g, {{false, false, false, false, false, kxstFull}, true}, dest, *pic);
    auto row = rowOf(dest, 0);
    const TPoint nrt = g.New().RTPoint;
    for (Integer x = 0; x < g.W; ++x) {
        // Written out by hand because expectedSource would take a remainder by that zero length.
        // The gap between the two corner pieces is expected to be 0.
        uint32_t want = x < g.New().LTPoint.X ? enc(g.Skin.Left + x, g.Skin.Top)
                        : x >= nrt.X          ? enc(g.Skin.Left + g.Parts.RTPoint.X + x - nrt.X, g.Skin.Top)
                                              : 0u;
        ASSERT_EQ(row[size_t(x)], want) << x;
    }
}

TEST(SkinImage, NarrowImageShowsRightPiecesOverLeft) {
    Geometry g;
    // With 12 columns the right piece starts at 3 and overlaps columns 3 .. 9 of the left one.
    g.W = 12;  // narrower than the two upper corner pieces (10 + 9)
    auto pic = picture(50, 40);
    TBitmap dest;
    build(g, {{true, true, true, true, true, kxstFull}, true}, dest, *pic);
    const TPoint nrt = g.New().RTPoint; // 12 - 9 = 3
    auto row = rowOf(dest, 0);
    for (Integer x = 0; x < g.W; ++x) {
        // expectedSource lets the left piece win, so the opposite order is spelled out here:
        // columns 0 .. 2 come from the left piece, 3 .. 11 from source columns 31 .. 39.
        uint32_t want = x >= nrt.X ? enc(g.Skin.Left + g.Parts.RTPoint.X + x - nrt.X, g.Skin.Top)
                                   : enc(g.Skin.Left + x, g.Skin.Top);
        ASSERT_EQ(row[size_t(x)], want) << x;
    }
}

// A one-row strip: tiles of an edge 10 long, and client strips 8 wide.
TEST(SkinImage, TilesAndStripsAreCut) {
    auto pic = picture(60, 4);
    // Width 25 ends in half a tile, two copies of 10 and 5 columns of a third; width 30 ends
    // exactly on a tile edge.
    struct Case {
        Integer Width;
        std::vector<Integer> Expect;  // source column of each destination column
    } cases[] = {
        {25, {}},
        {30, {}},
    };
    for (auto& c : cases) {
        // Tiling starts at the image's left end: columns 10 and 20 show source column 20 again,
        // and column 24 shows 24.
        for (Integer x = 0; x < c.Width; ++x) c.Expect.push_back(20 + x % 10);
        TBitmap dest;
        // No ends, middle 20 .. 30 tiled.
        CreateHSkinImage3(20, 30, &dest, pic.get(), {0, 0, 60, 4}, c.Width, 99, false);
        std::vector<uint32_t> want;
        for (Integer v : c.Expect) want.push_back(enc(v, 1));
        EXPECT_EQ(rowOf(dest, 1), want) << c.Width;
    }
    // kxstHorz: a client 8 wide over 20 gives copies at 0, 8 and 16, the last cut.
    Geometry g;
    // A 12 x 12 rectangle with bands of 2 on all sides leaves an 8 x 8 client. At width 24 the
    // client is 20 wide; at height 12 its rows are copied one to one.
    g.Skin = {0, 0, 12, 12};
    g.Parts.ClRect = {2, 2, 10, 10};
    g.Parts.LTPoint = {2, 2};
    g.Parts.RTPoint = {10, 2};
    g.Parts.LBPoint = {2, 10};
    g.Parts.RBPoint = {10, 10};
    g.W = 24;
    g.H = 12;
    auto tall = picture(50, 40);
    TBitmap dest;
    build(g, {{true, true, true, true, true, kxstHorz}, true}, dest, *tall);
    auto row = rowOf(dest, 5);
    // The last copy keeps 4 of its 8 columns: k = 16 shows source column 2 and k = 19 shows 5.
    for (Integer k = 0; k < 20; ++k) EXPECT_EQ(row[size_t(2 + k)], enc(2 + k % 8, 5)) << k;
    // With StretchEffect off the client tiles even for kxstFull.
    TBitmap wide;
    g.H = 30;
    build(g, {{true, true, true, true, false, kxstFull}, true}, wide, *tall);
    // Column 11 is 9 into the client, so tiling gives source column 2 + 1 = 3, where stretching 8
    // columns over 20 would give 5. Row 13 is 11 into the client and shows row 2 + 3 = 5.
    EXPECT_EQ(rowOf(wide, 2 + 8 + 3)[2 + 8 + 1], enc(2 + 1, 2 + 3));
}

TEST(SkinImage, OpenOnTheRight) {
    const Geometry g;
    auto pic = picture(50, 40);
    const Flags f{{false, false, false, false, false, kxstFull}, true};
    for (TkxStretchType t : {kxstFull, kxstHorz, kxstVert})
        for (bool effect : {false, true}) {
            TBitmap dest;
            // This form has no right pieces. What fills the middle runs on to the image's right
            // end, although the same geometry with its right points is passed.
            CreateSkinImage2(g.Parts, g.New(), &dest, pic.get(), g.Skin, g.W, g.H, true,
                             {false, false, false, false, effect, t});
            const TRect n = g.New().ClRect;
            for (Integer y = 0; y < g.H; ++y) {
                auto row = rowOf(dest, y);
                // Checks just columns 91 .. 96, where the right band would be in the ordinary
                // image.
                for (Integer x = n.Right; x < g.W; ++x) {
                    // The top and bottom edges and the client go on tiling to the right end.
                    TPoint s;
                    // The tile phase still counts from the left piece. At column 91 the top edge
                    // shows 10 + 81 % 21 = 28 and the bottom edge 12 + 79 % 17 = 23.
                    if (y < n.Top)
                        s = {g.Parts.LTPoint.X +
                                 (x - g.Parts.LTPoint.X) % (g.Parts.RTPoint.X - g.Parts.LTPoint.X),
                             y};
                    else if (y >= n.Bottom)
                        s = {g.Parts.LBPoint.X +
                                 (x - g.Parts.LBPoint.X) % (g.Parts.RBPoint.X - g.Parts.LBPoint.X),
                             g.Parts.ClRect.Bottom + y - n.Bottom};
                    else {
                        Flags ff = f;
                        ff.Rules.StretchEffect = effect;
                        ff.Rules.StretchType = t;
                        Geometry open = g;
                        // Adding the 6 columns of the right band makes the width 103, so New()
                        // puts the client's right side at 97. The client is then 91 wide, which
                        // also sets the stretch ratio.
                        open.W = g.W + (g.Sw() - g.Parts.ClRect.Right); // client reaching the right end
                        s = expectedSource(open, ff, x, y);
                    }
                    ASSERT_EQ(row[size_t(x)], enc(g.Skin.Left + s.X, g.Skin.Top + s.Y)) << x << "," << y << " " << t;
                }
            }
        }
}

TEST(SkinImage, StretchImageKeepsBorders) {
    auto pic = picture(50, 40);
    const TRect skin{3, 2, 43, 32}, cl{6, 5, 34, 26};
    TBitmap dest;
    // No size is passed to the builder, so the bitmap's own size is the target and has to be set
    // before the call.
    dest.SetSize(80, 50);
    CreateStretchImage(&dest, pic.get(), skin, cl, true);
    // The margins of the source client, 6 left, 5 top, 6 right and 4 bottom, carried over to the
    // 80 x 50 image.
    const TRect n{6, 5, 80 - 6, 50 - 4};
    for (Integer y = 0; y < 50; ++y) {
        std::vector<uint32_t> want;
        for (Integer x = 0; x < 80; ++x) {
            // Columns and rows are mapped independently, so a border keeps its thickness but is
            // stretched along its length. The 28 client columns spread over 68: column 73 is 67
            // into the client and gives (135 * 28 - 1) / 136 = 27, the last one. The 21 client
            // rows spread over 41.
            Integer sx = x < n.Left ? x : x >= n.Right ? cl.Right + x - n.Right : cl.Left + nearest(x - n.Left, 28, 68);
            Integer sy = y < n.Top ? y : y >= n.Bottom ? cl.Bottom + y - n.Bottom : cl.Top + nearest(y - n.Top, 21, 41);
            want.push_back(enc(skin.Left + sx, skin.Top + sy));
        }
        ASSERT_EQ(rowOf(dest, y), want) << y;
    }
}

TEST(SkinImage, ThreePartImages) {
    auto pic = picture(60, 40);
    const TRect skin{5, 3, 35, 11};  // 30 x 8: ends 4 and 6, middle 20
    // The builders share one signature, so a table can drive them. The first form keeps both ends
    // and fills 70 - 4 - 6 = 60 columns with the middle, the second keeps the left end and fills
    // 66, and the third fills all 70.
    struct Case {
        const char* Name;
        void (*Build)(Integer, Integer, TBitmap*, TBitmap*, const TRect&, Integer, Integer, bool);
        bool Stretch;
        std::function<Integer(Integer)> Source;  // source column of destination column x (width 70)
    } cases[] = {
        {"H tiled", CreateHSkinImage, false, [](Integer x) { return x < 4 ? x : x >= 64 ? 24 + x - 64 : 4 + (x - 4) % 20; }},
        {"H stretched", CreateHSkinImage, true,
         [](Integer x) { return x < 4 ? x : x >= 64 ? 24 + x - 64 : 4 + nearest(x - 4, 20, 60); }},
        {"H2 tiled", CreateHSkinImage2, false, [](Integer x) { return x < 4 ? x : 4 + (x - 4) % 20; }},
        {"H2 stretched", CreateHSkinImage2, true, [](Integer x) { return x < 4 ? x : 4 + nearest(x - 4, 20, 66); }},
        {"H3 tiled", CreateHSkinImage3, false, [](Integer x) { return 4 + x % 20; }},
        {"H3 stretched", CreateHSkinImage3, true, [](Integer x) { return 4 + nearest(x, 20, 70); }},
    };
    for (const auto& c : cases) {
        TBitmap dest;
        // The height of 1000 has no effect: the result is as high as the skin rectangle, 8 rows.
        c.Build(4, 6, &dest, pic.get(), skin, 70, 1000, c.Stretch);
        ASSERT_EQ(dest.Width(), 70) << c.Name;
        ASSERT_EQ(dest.Height(), 8) << c.Name;
        for (Integer y = 0; y < 8; ++y) {
            std::vector<uint32_t> want;
            for (Integer x = 0; x < 70; ++x) want.push_back(enc(skin.Left + c.Source(x), skin.Top + y));
            ASSERT_EQ(rowOf(dest, y), want) << c.Name << " row " << y;
        }
    }
    // Vertical: ends 2 and 3 rows of a 30-row-high rectangle, middle 25 rows.
    const TRect vskin{5, 3, 13, 33};
    for (bool stretch : {false, true}) {
        TBitmap dest;
        // Here the width of 1000 is the one without effect, and the result is 8 columns wide, like
        // the rectangle.
        CreateVSkinImage(2, 3, &dest, pic.get(), vskin, 1000, 57, stretch);
        ASSERT_EQ(dest.Width(), 8);
        ASSERT_EQ(dest.Height(), 57);
        for (Integer y = 0; y < 57; ++y) {
            // The lower end starts at row 57 - 3 = 54 and shows source rows 27 .. 29. Between the
            // ends, 25 source rows cover 52; tiled, row 27 starts the second copy at source row 2.
            Integer sy = y < 2 ? y : y >= 54 ? 27 + y - 54 : 2 + (stretch ? nearest(y - 2, 25, 52) : (y - 2) % 25);
            std::vector<uint32_t> want;
            for (Integer x = 0; x < 8; ++x) want.push_back(enc(vskin.Left + x, vskin.Top + sy));
            ASSERT_EQ(rowOf(dest, y), want) << stretch << " row " << y;
        }
    }
}

TEST(SkinImage, BackgroundFromClient) {
    auto pic = picture(50, 40);
    const TRect skin{3, 2, 43, 32}, cl{6, 5, 16, 12};  // client 10 x 7
    // The whole 33 x 20 image is filled from the client without edges. Tiled, column 32 shows
    // client column 2; stretched, it shows column 9, the last of the 10.
    struct Case {
        bool Effect;
        TkxStretchType Type;
        std::function<TPoint(Integer, Integer)> Source;
    } cases[] = {
        {false, kxstFull, [](Integer x, Integer y) { return TPoint{6 + x % 10, 5 + y % 7}; }},
        {true, kxstFull, [](Integer x, Integer y) { return TPoint{6 + nearest(x, 10, 33), 5 + nearest(y, 7, 20)}; }},
        {true, kxstHorz, [](Integer x, Integer y) { return TPoint{6 + x % 10, 5 + nearest(y, 7, 20)}; }},
        {true, kxstVert, [](Integer x, Integer y) { return TPoint{6 + nearest(x, 10, 33), 5 + y % 7}; }},
    };
    for (const auto& c : cases) {
        TBitmap dest;
        CreateSkinBG(cl, {0, 0, 33, 20}, &dest, pic.get(), skin, 33, 20, c.Effect, c.Type);
        for (Integer y = 0; y < 20; ++y) {
            std::vector<uint32_t> want;
            for (Integer x = 0; x < 33; ++x) {
                TPoint s = c.Source(x, y);
                want.push_back(enc(skin.Left + s.X, skin.Top + s.Y));
            }
            ASSERT_EQ(rowOf(dest, y), want) << c.Effect << c.Type << " row " << y;
        }
    }
}

TEST(SkinImage, BorderStripsMatchTheNinePartImage) {
    // The four strips are the nine-part image's bands (the side strips
    // between the top and bottom bands).
    const Geometry g;
    auto pic = picture(50, 40);
    for (bool s : {false, true}) {
        TBitmap left, top, right, bottom;
        // The strips come out as separate bitmaps in the order left, top, right, bottom.
        CreateSkinBorderImages(g.Parts, g.New(), &left, &top, &right, &bottom, pic.get(), g.Skin, g.W, g.H,
                               {s, s, s, s, false, kxstFull});
        // Fill is off and StretchEffect differs from the rules passed above, but neither matters:
        // the strips lie outside the client, so expectedSource returns before it looks at them.
        const Flags f{{s, s, s, s, true, kxstFull}, false};
        const TRect n = g.New().ClRect;
        ASSERT_EQ(top.Width(), g.W);
        ASSERT_EQ(top.Height(), n.Top);
        ASSERT_EQ(bottom.Height(), g.H - n.Bottom);
        ASSERT_EQ(left.Width(), n.Left);
        // The side strips leave out the corner rows held by the top and bottom strips: 67 - 5 = 62
        // rows instead of 71.
        ASSERT_EQ(left.Height(), n.Bottom - n.Top);
        ASSERT_EQ(right.Width(), g.W - n.Right);
        // ox and oy are the strip's place on the nine-part image. Adding them to strip coordinates
        // lets expectedSource serve all four strips.
        auto check = [&](TBitmap& strip, Integer ox, Integer oy, const char* name) {
            for (Integer y = 0; y < strip.Height(); ++y) {
                std::vector<uint32_t> want;
                for (Integer x = 0; x < strip.Width(); ++x) {
                    TPoint p = expectedSource(g, f, ox + x, oy + y);
                    // Tiled top and bottom edges start at the strip's left end.
                    if (!s && (oy + y < n.Top || oy + y >= n.Bottom)) {
                        bool topBand = oy + y < n.Top;
                        TPoint a = topBand ? g.New().LTPoint : g.New().LBPoint,
                               b = topBand ? g.New().RTPoint : g.New().RBPoint;
                        TPoint sa = topBand ? g.Parts.LTPoint : g.Parts.LBPoint,
                               sb = topBand ? g.Parts.RTPoint : g.Parts.RBPoint;
                        // Just the edge between the corner pieces changes phase. At column 10 of
                        // the top strip the source is 10 + 10 % 21 = 20, where the nine-part image
                        // shows 10.
                        if (ox + x >= a.X && ox + x < b.X) p.X = sa.X + (ox + x) % (sb.X - sa.X);
                    }
                    // Tiled side edges start at the strip's row 0, the top of the client.
                    if (!s && oy + y >= n.Top && oy + y < n.Bottom) {
                        bool leftBand = ox + x < n.Left;
                        TPoint a = leftBand ? g.New().LTPoint : g.New().RTPoint,
                               b = leftBand ? g.New().LBPoint : g.New().RBPoint;
                        TPoint sa = leftBand ? g.Parts.LTPoint : g.Parts.RTPoint,
                               sb = leftBand ? g.Parts.LBPoint : g.Parts.RBPoint;
                        // Here y is the row in the strip and oy + y the row on the image. The left
                        // edge starts at image row 8, strip row 3, and shows source row 8 + 3 % 14
                        // = 11, where the nine-part image shows 8.
                        if (oy + y >= a.Y && oy + y < b.Y) p.Y = sa.Y + (y % (sb.Y - sa.Y));
                    }
                    want.push_back(enc(g.Skin.Left + p.X, g.Skin.Top + p.Y));
                }
                ASSERT_EQ(rowOf(strip, y), want) << name << " stretch " << s << " row " << y;
            }
        };
        check(top, 0, 0, "top");
        check(bottom, 0, n.Bottom, "bottom");
        check(left, 0, n.Top, "left");
        check(right, n.Right, n.Top, "right");
    }
}

// Strips built into bitmaps that still hold other pixels, of the strip's
// size or another, come out as built fresh: where the copies fill a strip
// and where they leave parts of it (a corner without a piece of the
// picture, a strip taller than the picture, a side without columns).
TEST(SkinImage, ReusedBorderStripsKeepNoStalePixels) {
    auto pic = picture(50, 40);
    struct Case {
        const char* Name;
        Geometry G;
    } cases[] = {{"whole", {}}, {"no left corner", {}}, {"no right side", {}}, {"taller than the picture", {}}};
    // The changes below go by index, so the order of the cases has to match. Without a left
    // corner, the top and bottom edges begin at column 0.
    cases[1].G.Parts.LTPoint.X = 0;
    cases[1].G.Parts.LBPoint.X = 0;
    // The client now reaches the rectangle's right side, so no source columns remain for the right
    // band.
    cases[2].G.Parts.ClRect.Right = cases[2].G.Sw();
    // The top band becomes 31 rows high, one more than the skin rectangle has, and both upper
    // points move down with it.
    cases[3].G.Parts.ClRect.Top = 31;
    cases[3].G.Parts.LTPoint.Y = cases[3].G.Parts.RTPoint.Y = 31;
    for (const Case& c : cases)
        for (bool s : {false, true})
            for (Integer grow : {0, 3, -1}) {
                const TkxStretchRules rules{s, s, s, s, false, kxstFull};
                // The placed client normally ends at 97 here in the case without a right side.
                // Taking off 5 makes a right strip 5 columns wide that has a size but no source
                // columns.
                TkxNinePartGeometry placed = c.G.New();
                // A right strip that the picture has no columns for.
                if (&c == &cases[2]) placed.ClRect.Right -= 5;
                TBitmap fresh[4], reused[4];
                for (TBitmap& b : fresh) b.SetPixelFormat(pf32bit);
                CreateSkinBorderImages(c.G.Parts, placed, &fresh[0], &fresh[1], &fresh[2], &fresh[3],
                                       pic.get(), c.G.Skin, c.G.W, c.G.H, rules);
                if (&c == &cases[2]) {
                    ASSERT_EQ(fresh[2].Width(), 5);
                }
                for (int i = 0; i < 4; ++i) {
                    reused[i].SetPixelFormat(pf32bit);
                    // A strip that is not made stays as it was: empty, as the fresh one.
                    if (!fresh[i].Empty())
                        reused[i].SetSize(fresh[i].Width() + grow, fresh[i].Height() + grow);
                    // The old colour has a red byte of 0x12, while encoded pixels have 0x40 there,
                    // so a leftover pixel cannot pass for a copied or a zero one.
                    for (Integer y = 0; y < reused[i].Height(); ++y)
                        std::fill_n(static_cast<uint32_t*>(reused[i].ScanLine(y)), reused[i].Width(),
                                    0xFF123456u);
                }
                CreateSkinBorderImages(c.G.Parts, placed, &reused[0], &reused[1], &reused[2], &reused[3],
                                       pic.get(), c.G.Skin, c.G.W, c.G.H, rules);
                // The fresh result is the reference, so no map is needed. Sizes are compared
                // first, because the row loop relies on both strips having the same height.
                for (int i = 0; i < 4; ++i) {
                    ASSERT_EQ(reused[i].Width(), fresh[i].Width()) << c.Name << " " << i;
                    ASSERT_EQ(reused[i].Height(), fresh[i].Height()) << c.Name << " " << i;
                    for (Integer y = 0; y < fresh[i].Height(); ++y)
                        ASSERT_EQ(rowOf(reused[i], y), rowOf(fresh[i], y))
                            << c.Name << " strip " << i << " stretch " << s << " grown by " << grow << " row "
                            << y;
                }
            }
}

TEST(SkinImage, DrawGlyphCell) {
    // A strip of four 5 x 3 cells; each cell's lower-left pixel is its background.
    TBitmap strip;
    strip.SetPixelFormat(pf32bit);
    strip.SetSize(20, 3);
    for (Integer y = 0; y < 3; ++y) {
        auto* row = static_cast<uint32_t*>(strip.ScanLine(y));
        // A checkerboard: odd squares are blue in each cell, even ones carry a background colour
        // that differs from cell to cell. The lower-left pixel (column 0, row 2) is even. A
        // transparent colour taken from another cell would leave this cell's background visible.
        for (Integer x = 0; x < 20; ++x) row[x] = (x % 5 + y) % 2 ? 0x0000FF : uint32_t(0x100000 * (x / 5 + 1));
    }
    TBitmap target;
    target.SetPixelFormat(pf32bit);
    target.SetSize(9, 5);
    // Pure green has the same value in TColor's byte order and in a 32-bit pixel, so it can be
    // compared directly with what rowOf returns.
    target.Canvas()->Brush()->SetColor(TColor(0x00AA00));
    target.Canvas()->FillRect({0, 0, 9, 5});
    DrawGlyph(target.Canvas(), 2, 1, &strip, 4, 2);
    for (Integer y = 0; y < 5; ++y)
        for (Integer x = 0; x < 9; ++x) {
            uint32_t want = 0x00AA00;  // the canvas keeps its colour where the cell is transparent
            // The cell is drawn at (2, 1), so it covers columns 2 .. 6 and rows 1 .. 3 of the 9 x
            // 5 target, and the pixels around it check that nothing spills over.
            const Integer cx = x - 2, cy = y - 1;
            if (cx >= 0 && cx < 5 && cy >= 0 && cy < 3 && (cx + cy) % 2 == 1) want = 0x0000FF;
            ASSERT_EQ(rowOf(target, y)[size_t(x)], want) << x << "," << y;
        }
    // Nothing for a missing strip, no cells, or a cell number outside the strip.
    DrawGlyph(target.Canvas(), 0, 0, &strip, 0, 1);
    DrawGlyph(target.Canvas(), 0, 0, &strip, 4, 5);
    DrawGlyph(target.Canvas(), 0, 0, nullptr, 4, 1);
    EXPECT_EQ(rowOf(target, 0)[0], 0x00AA00u);
}

TEST(SkinImage, ReusedImageKeepsNoStalePixels) {
    const Geometry g;
    auto pic = picture(50, 40);
    TBitmap dest;
    // The first build fills the client with picture pixels, which the second one has to clear,
    // since the bitmap keeps its size.
    build(g, {{true, true, true, true, true, kxstFull}, true}, dest, *pic);
    // Built again into the same bitmap without the client: the client is 0, not the old picture.
    build(g, {{true, true, true, true, true, kxstFull}, false}, dest, *pic);
    const TRect n = g.New().ClRect;
    for (Integer y = n.Top; y < n.Bottom; ++y) {
        auto row = rowOf(dest, y);
        for (Integer x = n.Left; x < n.Right; ++x) ASSERT_EQ(row[size_t(x)], 0u) << x << "," << y;
    }
}

TEST(SkinImage, SkinRectangleReachingPastThePicture) {
    // The 32-bit row path and the device's stretch agree: pixels whose source
    // lies outside the picture are left at 0.
    Geometry g;
    g.Skin = {15, 14, 55, 44};  // 40 x 30 in a 50 x 40 picture: the last 5 columns and 4 rows are missing
    for (bool stretch : {false, true}) {
        // Holds one flattened image per picture format, 32-bit first, so that the two can be
        // compared as a whole.
        std::vector<std::vector<uint32_t>> images;
        for (TPixelFormat f : {pf32bit, pf24bit}) {
            auto pic = picture(50, 40, f);
            TBitmap dest;
            build(g, {{stretch, stretch, stretch, stretch, stretch, kxstFull}, true}, dest, *pic);
            std::vector<uint32_t> all;
            for (Integer y = 0; y < g.H; ++y) {
                auto r = rowOf(dest, y);
                all.insert(all.end(), r.begin(), r.end());
            }
            images.push_back(all);
        }
        ASSERT_EQ(images[0], images[1]) << stretch;
        // The top-right corner piece comes from columns 46 .. 54 of the picture: 46 .. 49 exist.
        const Integer x0 = g.New().RTPoint.X;
        // Rows were appended from the top, so the first W values are row 0.
        auto row = std::vector<uint32_t>(images[0].begin(), images[0].begin() + g.W);
        // The piece is 9 columns wide. For k = 0 .. 3 the source columns are 46 .. 49; from k = 4
        // on they would be 50 and more, so 0 is expected.
        for (Integer k = 0; k < g.Sw() - g.Parts.RTPoint.X; ++k)
            EXPECT_EQ(row[size_t(x0 + k)],
                      15 + g.Parts.RTPoint.X + k < 50 ? enc(15 + g.Parts.RTPoint.X + k, 14) : 0u)
                << k;
    }
}

} // namespace
} // namespace kx
