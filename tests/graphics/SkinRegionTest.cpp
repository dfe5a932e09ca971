#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "graphics/KXUtilsImages.h"
#include "system/KXUtilsSystem.h"

namespace kx {
namespace {

// A mask from rows of characters: '#' black (inside), anything else white.
std::unique_ptr<TBitmap> mask(const std::vector<std::string>& rows, TPixelFormat format = pf24bit) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf32bit);
    b->SetSize(Integer(rows[0].size()), Integer(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y) {
        auto* p = static_cast<uint32_t*>(b->ScanLine(Integer(y)));
        for (size_t x = 0; x < rows[y].size(); ++x) p[x] = rows[y][x] == '#' ? 0 : 0xFFFFFF;
    }
    b->SetPixelFormat(format);
    return b;
}

std::unique_ptr<TBitmap> maskOf(Integer w, Integer h, const std::function<bool(Integer, Integer)>& inside) {
    std::vector<std::string> rows(size_t(h), std::string(size_t(w), '.'));
    for (Integer y = 0; y < h; ++y)
        for (Integer x = 0; x < w; ++x)
            if (inside(x, y)) rows[size_t(y)][size_t(x)] = '#';
    return mask(rows);
}

std::vector<int32_t> words(const RGNDATA* d, Integer size) {
    std::vector<int32_t> w(size_t(size) / 4);
    std::memcpy(w.data(), d, size_t(size));
    return w;
}

TEST(SkinRegion, RegionDataByteForByte) {
    for (TPixelFormat f : {pf24bit, pf32bit, pf8bit, pf1bit}) {
        auto m = mask({"#.#", "###"}, f);
        RGNDATA* d = nullptr;
        Integer size = CreateRgnFromBmp(m.get(), 10, 20, d);
        ASSERT_EQ(size, 32 + 3 * 16) << f;
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(words(d, size), (std::vector<int32_t>{32, 1, 3, 0, 10, 20, 13, 22,  //
                                                          10, 20, 11, 21, 12, 20, 13, 21, 10, 21, 13, 22}))
            << f;
        std::free(d);
    }
    // A run reaching the row's last pixel ends at the mask width; rows are
    // scanned top to bottom and runs left to right.
    auto m = mask({"..###", "#.#.#", "....."});
    RGNDATA* d = nullptr;
    Integer size = CreateRgnFromBmp(m.get(), 0, 0, d);
    EXPECT_EQ(words(d, size), (std::vector<int32_t>{32, 1, 4, 0, 0, 0, 5, 3,  //
                                                      2, 0, 5, 1, 0, 1, 1, 2, 2, 1, 3, 2, 4, 1, 5, 2}));
    std::free(d);
}

TEST(SkinRegion, EmptyAndWhiteMasks) {
    TBitmap empty;
    RGNDATA* untouched = reinterpret_cast<RGNDATA*>(0x1);
    EXPECT_EQ(CreateRgnFromBmp(&empty, 0, 0, untouched), 0);
    EXPECT_EQ(CreateRgnFromBmp(nullptr, 0, 0, untouched), 0);
    EXPECT_EQ(untouched, reinterpret_cast<RGNDATA*>(0x1));
    HRGN rgn = reinterpret_cast<HRGN>(0x1);
    CreateSkinSimplyRegion(rgn, &empty);
    EXPECT_EQ(rgn, nullptr);

    // No black pixel: a header without rectangles, and an empty region.
    auto white = mask({"...", "..."});
    RGNDATA* d = nullptr;
    EXPECT_EQ(CreateRgnFromBmp(white.get(), 0, 0, d), 32);
    EXPECT_EQ(d->rdh.nCount, 0u);
    std::free(d);
    CreateSkinSimplyRegion(rgn, white.get());
    ASSERT_NE(rgn, nullptr);
    RECT box;
    EXPECT_EQ(GetRgnBox(rgn, &box), NULLREGION);
    DeleteObject(rgn);
}

TEST(SkinRegion, RowTableOfTheCopy) {
    auto m = mask({"#####", "#####", "#####"});
    TFBitmap f(m->Handle());
    EXPECT_EQ(f.Width, 5);
    EXPECT_EQ(f.Height, 3);
    EXPECT_EQ(f.Gap, 1);
    EXPECT_EQ(f.RowInc, 16);
    EXPECT_EQ(f.Size, 48);
    ASSERT_EQ(f.Pixels.size(), 3u);
    for (Integer y = 0; y < 3; ++y) EXPECT_EQ(f.Pixels[size_t(y)], f.Bits + 16 * y);
    EXPECT_EQ(f.bmHeader.biHeight, -3);
    EXPECT_EQ(f.bmHeader.biBitCount, 24);
    EXPECT_NE(f.hDC, nullptr);
    EXPECT_THROW(TFBitmap(nullptr), EInvalidGraphic);
}

TEST(SkinRegion, ManyRunsGiveTheExactRegion) {
    // A checkerboard of 300 x 100 has 15,000 runs, more than a fixed table of 10,001 would hold.
    auto inside = [](Integer x, Integer y) { return (x + y) % 2 == 0; };
    auto m = maskOf(300, 100, inside);
    RGNDATA* d = nullptr;
    Integer size = CreateRgnFromBmp(m.get(), 0, 0, d);
    ASSERT_EQ(size, 32 + 16 * 15000);
    std::free(d);
    HRGN rgn = nullptr;
    CreateSkinSimplyRegion(rgn, m.get());
    ASSERT_NE(rgn, nullptr);
    for (Integer y = 0; y < 100; ++y)
        for (Integer x = 0; x < 300; ++x) ASSERT_EQ(PtInRegion(rgn, x, y) != 0, inside(x, y)) << x << "," << y;
    DeleteObject(rgn);
}

TEST(SkinRegion, RunsCountTheRowsThatRepeat) {
    // Rows repeat by their runs alone: a white row repeats a white row, and
    // the same run count at other places is no repeat.
    const struct {
        std::vector<std::string> Rows;
        std::vector<Integer> Same;
    } cases[] = {
        {{"##..", "##..", "##..", ".##.", ".##."}, {3, 2, 1, 2, 1}},
        {{"....", "....", "#..#", "#..#", "#.#."}, {2, 1, 2, 1, 1}},
        {{"#"}, {1}},
        {{"#.#.", ".#.#", "#.#."}, {1, 1, 1}},
    };
    for (const auto& c : cases)
        for (TPixelFormat f : {pf1bit, pf24bit, pf32bit}) {
            auto m = mask(c.Rows, f);
            EXPECT_EQ(TkxMaskRuns::Of(m.get()).SameRows, c.Same) << c.Rows[0] << " format " << f;
        }
    EXPECT_TRUE(TkxMaskRuns::Of(nullptr).SameRows.empty());
}

// A 20 x 16 mask with cut corners: a diagonal of white pixels at each corner.
struct MaskGeometry {
    TkxNinePartGeometry Parts{{6, 5}, {13, 4}, {5, 10}, {14, 11}, {4, 3, 15, 12}};
    Integer Mw = 20, Mh = 16;
    Integer W = 53, H = 41;
    // On the W x H region: each right and bottom piece keeps its distance from the far edge.
    TkxNinePartGeometry New() const {
        const TPoint &lt = Parts.LTPoint, &rt = Parts.RTPoint, &lb = Parts.LBPoint, &rb = Parts.RBPoint;
        const TRect& cl = Parts.ClRect;
        return {lt,
                {W - (Mw - rt.X), rt.Y},
                {lb.X, H - (Mh - lb.Y)},
                {W - (Mw - rb.X), H - (Mh - rb.Y)},
                {cl.Left, cl.Top, W - (Mw - cl.Right), H - (Mh - cl.Bottom)}};
    }
};

bool cutCorners(Integer x, Integer y) {
    const Integer w = 20, h = 16;
    Integer dx = std::min(x, w - 1 - x), dy = std::min(y, h - 1 - y);
    return dx + dy >= 3 && !(x == 9 && y == 0);  // and one notch in the top edge
}

// Where a point of the new image falls in the mask, by the tiling rules; -1 when nowhere.
bool expectedInside(const MaskGeometry& g, Integer x, Integer y) {
    const TRect n = g.New().ClRect;
    if (x >= n.Left && x < n.Right && y >= n.Top && y < n.Bottom) return true;
    auto tileX = [](Integer x, Integer a, Integer b, Integer na, Integer nb) {
        return x < na ? x : x >= nb ? b + x - nb : a + (x - na) % (b - a);
    };
    if (y < g.Parts.ClRect.Top) { // top strip: tiled from NewLTPoint.X
        Integer sx =
            x < g.Parts.LTPoint.X ? x
            : x >= g.New().RTPoint.X
                ? g.Parts.RTPoint.X + x - g.New().RTPoint.X
                : g.Parts.LTPoint.X + (x - g.New().LTPoint.X) % (g.Parts.RTPoint.X - g.Parts.LTPoint.X);
        return cutCorners(sx, y);
    }
    if (y >= n.Bottom) {
        Integer sy = g.Parts.ClRect.Bottom + y - n.Bottom;
        return cutCorners(
            tileX(x, g.Parts.LBPoint.X, g.Parts.RBPoint.X, g.New().LBPoint.X, g.New().RBPoint.X), sy);
    }
    // Side strips: row 0 at the client's top; the edge tiled from there, then the fixed parts.
    const Integer r = y - n.Top, hc = n.Bottom - n.Top;
    auto side = [&](Integer top, Integer bottom) {
        if (r < top - g.Parts.ClRect.Top) return g.Parts.ClRect.Top + r;
        if (r >= hc - (g.Parts.ClRect.Bottom - bottom))
            return bottom + r - (hc - (g.Parts.ClRect.Bottom - bottom));
        return top + r % (bottom - top);
    };
    if (x < n.Left) return cutCorners(x, side(g.Parts.LTPoint.Y, g.Parts.LBPoint.Y));
    return cutCorners(g.Parts.ClRect.Right + x - n.Right, side(g.Parts.RTPoint.Y, g.Parts.RBPoint.Y));
}

TEST(SkinRegion, NinePartRegionFollowsTheMask) {
    const MaskGeometry g;
    auto m = maskOf(g.Mw, g.Mh, cutCorners);
    for (Integer W : {53, 20, 27})
        for (Integer H : {41, 16, 23}) {
            MaskGeometry s = g;
            s.W = W;
            s.H = H;
            HRGN rgn = nullptr;
            // Through the form that spells out every point, as the controls call it.
            const TkxNinePartGeometry p = s.Parts, n = s.New();
            CreateSkinRegion(rgn, p.LTPoint, p.RTPoint, p.LBPoint, p.RBPoint, p.ClRect, n.LTPoint, n.RTPoint,
                             n.LBPoint, n.RBPoint, n.ClRect, m.get(), W, H);
            ASSERT_NE(rgn, nullptr);
            for (Integer y = 0; y < H; ++y) {
                std::string got, want;
                for (Integer x = 0; x < W; ++x) {
                    got += PtInRegion(rgn, x, y) ? '#' : '.';
                    want += expectedInside(s, x, y) ? '#' : '.';
                }
                ASSERT_EQ(got, want) << W << "x" << H << " row " << y;
            }
            RECT box;
            GetRgnBox(rgn, &box);
            EXPECT_LE(box.Right, W);
            EXPECT_LE(box.Bottom, H);
            DeleteObject(rgn);
        }
}

TEST(SkinRegion, NoRegionCases) {
    const MaskGeometry g;
    auto m = maskOf(g.Mw, g.Mh, cutCorners);
    HRGN rgn = reinterpret_cast<HRGN>(0x1);
    // Smaller than the corners: NewRTPoint.X < NewLTPoint.X.
    MaskGeometry small = g;
    small.W = 10;
    ASSERT_LT(small.New().RTPoint.X, small.New().LTPoint.X);
    CreateSkinRegion(rgn, small.Parts, small.New(), m.get(), small.W);
    EXPECT_EQ(rgn, nullptr);
    // A null client rectangle gives no region either.
    rgn = reinterpret_cast<HRGN>(0x1);
    TkxNinePartGeometry noClient = g.New();
    noClient.ClRect = {0, 0, 0, 0};
    CreateSkinRegion(rgn, g.Parts, noClient, m.get(), g.W);
    EXPECT_EQ(rgn, nullptr);
}

TEST(SkinRegion, SkinWithoutLeftBorder) {
    // ClRect.Left = 0: top, bottom and right parts still count.
    MaskGeometry g;
    g.Parts.ClRect.Left = 0;
    g.Parts.LTPoint.X = 2;
    g.Parts.LBPoint.X = 2;
    auto m = maskOf(g.Mw, g.Mh, [](Integer x, Integer y) { return !(y == 0 && x < 3) && !(x == 19 && y == 8) && !(y == 15 && x == 18); });
    HRGN rgn = nullptr;
    CreateSkinRegion(rgn, g.Parts, g.New(), m.get(), g.W);
    ASSERT_NE(rgn, nullptr);
    EXPECT_FALSE(PtInRegion(rgn, 0, 0));  // cut from the top strip
    EXPECT_TRUE(PtInRegion(rgn, 3, 0));
    EXPECT_TRUE(PtInRegion(rgn, 0, 5));   // client reaches the left edge
    EXPECT_TRUE(PtInRegion(rgn, 10, g.H - 1));
    // The right strip's notch at mask row 8: the edge rows 4 .. 11 are tiled
    // from the strip's row 0, so it shows at strip rows 4 and 11.
    EXPECT_FALSE(PtInRegion(rgn, g.W - 1, g.New().ClRect.Top + 4));
    EXPECT_FALSE(PtInRegion(rgn, g.W - 1, g.New().ClRect.Top + 11));
    EXPECT_TRUE(PtInRegion(rgn, g.W - 1, g.New().ClRect.Top + 5));
    // The bottom strip's right piece: mask (18, 15) at (NewRBPoint.X + 4, H - 1).
    EXPECT_FALSE(PtInRegion(rgn, g.New().RBPoint.X + 4, g.H - 1));
    DeleteObject(rgn);
}

TEST(SkinRegion, MaskStripsAreTiledNeverStretched) {
    const MaskGeometry g;
    auto m = maskOf(g.Mw, g.Mh, cutCorners);
    TBitmap top, left, right, bottom;
    CreateSkinMask(g.Parts, g.New(), m.get(), &top, &left, &right, &bottom, g.W);
    const TRect n = g.New().ClRect;
    EXPECT_EQ(top.Width(), g.W);
    EXPECT_EQ(top.Height(), g.Parts.ClRect.Top);
    EXPECT_EQ(bottom.Height(), g.Mh - g.Parts.ClRect.Bottom);
    EXPECT_EQ(left.Width(), g.Parts.ClRect.Left);
    EXPECT_EQ(left.Height(), n.Bottom - n.Top);
    EXPECT_EQ(right.Width(), g.Mw - g.Parts.ClRect.Right);
    auto black = [](TBitmap& b, Integer x, Integer y) {
        return (static_cast<uint32_t*>(b.ScanLine(y))[x] & 0xFFFFFF) == 0;
    };
    for (Integer y = 0; y < top.Height(); ++y)
        for (Integer x = 0; x < g.W; ++x) ASSERT_EQ(black(top, x, y), expectedInside(g, x, y)) << x << "," << y;
    for (Integer y = 0; y < left.Height(); ++y)
        for (Integer x = 0; x < left.Width(); ++x)
            ASSERT_EQ(black(left, x, y), expectedInside(g, x, n.Top + y)) << x << "," << y;
}

TEST(SkinRegion, OnlyAllThreeChannelsZeroIsBlack) {
    // Pixels with one or two zero channels are outside; long black runs are
    // found to their exact end. In a 32-bit mask the fourth byte is no
    // colour: black with alpha is black, and a zero alpha makes no black.
    const uint32_t K = 0, cases[] = {0x00FF00, 0xFF0000, 0x0000FF, 0x010000, 0x000001, 0xFFFFFF};
    for (TPixelFormat format : {pf24bit, pf32bit})
    for (uint32_t alpha : {0u, 0x80000000u})
    for (uint32_t other : cases)
        for (Integer runEnd : {1, 7, 8, 9, 16, 17, 25}) {
            TBitmap b;
            b.SetPixelFormat(pf32bit);
            b.SetSize(30, 1);
            auto* p = static_cast<uint32_t*>(b.ScanLine(0));
            for (Integer x = 0; x < 30; ++x) p[x] = (x < runEnd ? K : other) | (x % 3 ? alpha : 0);
            p[29] = K | alpha;  // and a run of one at the very end
            b.SetPixelFormat(format);
            RGNDATA* d = nullptr;
            Integer size = CreateRgnFromBmp(&b, 0, 0, d);
            ASSERT_EQ(words(d, size), (std::vector<int32_t>{32, 1, 2, 0, 0, 0, 30, 1, 0, 0, runEnd, 1, 29, 0, 30, 1}))
                << std::hex << other << " alpha " << alpha << std::dec << " " << runEnd << " format " << format;
            std::free(d);
        }
}

// The region cut from the mask's runs is the region of the strips drawn
// from the mask: over geometries whose pieces are tiled one to one, tiled
// one pixel wide, stretched (the mask wider than the pieces say) or read
// from below the mask, each in several pixel formats and at several sizes.
// One mask changes from each row to the next; the other repeats rows in
// blocks that the pieces begin and end inside, which a cut may take at
// once.
TEST(SkinRegion, RegionFromRunsIsTheDrawnStripsRegion) {
    struct Case {
        const char* Name;
        TkxNinePartGeometry Parts;
        Integer Mw, Mh;
    };
    const Case cases[] = {
        {"tiled", {{6, 5}, {13, 4}, {5, 10}, {14, 11}, {4, 3, 15, 12}}, 20, 16},
        {"one-pixel tiles", {{6, 5}, {7, 4}, {6, 10}, {7, 11}, {4, 3, 15, 12}}, 20, 16},
        {"no left side", {{2, 5}, {13, 4}, {2, 10}, {14, 11}, {0, 3, 15, 12}}, 20, 16},
        {"right piece stretched", {{6, 5}, {13, 4}, {5, 10}, {14, 11}, {4, 3, 15, 12}}, 24, 16},
        {"edge read below the mask", {{6, 5}, {13, 4}, {5, 14}, {14, 19}, {4, 3, 15, 12}}, 20, 16},
        {"no frame at all", {{0, 0}, {20, 0}, {0, 16}, {20, 16}, {0, 0, 20, 16}}, 20, 16},
    };
    const std::function<bool(Integer, Integer)> shapes[] = {
        [](Integer x, Integer y) { return (x * 7 + y * 3) % 5 != 0 && !(x == 9 && y < 2); },
        [](Integer x, Integer y) {
            return x >= 1 + (y / 4) % 2 && x <= 17 - (y / 5) % 3 && !(x == 9 && y < 2) && !(x == 12 && y == 8);
        },
    };
    auto drawnRegion = [](const TkxNinePartGeometry& p, const TkxNinePartGeometry& n, TBitmap* m, Integer W) {
        TBitmap top, left, right, bottom;
        CreateSkinMask(p, n, m, &top, &left, &right, &bottom, W);
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        if (!IsNullRect(n.ClRect)) {
            HRGN c = CreateRectRgnIndirect(&n.ClRect);
            CombineRgn(rgn, rgn, c, RGN_OR);
            DeleteObject(c);
        }
        const std::pair<TBitmap*, TPoint> strips[] = {{&top, {0, 0}},
                                                      {&bottom, {0, n.ClRect.Bottom}},
                                                      {&left, {0, n.ClRect.Top}},
                                                      {&right, {n.ClRect.Right, n.ClRect.Top}}};
        for (const auto& [b, at] : strips) {
            HRGN part = nullptr;
            CreateSkinSimplyRegion(part, b);
            if (!part) continue;
            OffsetRgn(part, at.X, at.Y);
            CombineRgn(rgn, rgn, part, RGN_OR);
            DeleteObject(part);
        }
        return rgn;
    };
    for (const auto& shape : shapes)
    for (const Case& c : cases)
        for (TPixelFormat f : {pf1bit, pf8bit, pf16bit, pf24bit, pf32bit})
            for (Integer W : {c.Mw, c.Mw + 33, c.Mw - 3})
                for (Integer H : {c.Mh, c.Mh + 25, c.Mh - 2, c.Mh + 61}) {
                    std::vector<std::string> rows(size_t(c.Mh), std::string(size_t(c.Mw), '.'));
                    for (Integer y = 0; y < c.Mh; ++y)
                        for (Integer x = 0; x < c.Mw; ++x)
                            if (shape(x, y)) rows[size_t(y)][size_t(x)] = '#';
                    auto m = mask(rows, f);
                    // The pieces' distances from the far edges come from a
                    // picture of 20 x 16, whatever the mask's size.
                    const TkxNinePartGeometry n = c.Parts.Grown(W - 20, H - 16);
                    HRGN want = drawnRegion(c.Parts, n, m.get(), W);
                    HRGN got = CreateSkinMaskRegion(c.Parts, n, m.get(), TkxMaskRuns::Of(m.get()), W);
                    ASSERT_NE(got, nullptr);
                    EXPECT_TRUE(EqualRgn(got, want)) << c.Name << " format " << f << " " << W << "x" << H;
                    // Runs of another mask are no use: the strips are drawn.
                    HRGN drawn = CreateSkinMaskRegion(c.Parts, n, m.get(), TkxMaskRuns{}, W);
                    EXPECT_TRUE(EqualRgn(drawn, want)) << c.Name << " format " << f << " " << W << "x" << H;
                    for (HRGN r : {want, got, drawn}) DeleteObject(r);
                }
}

// A live resize's steps cut the region again from runs read once: growing,
// shrinking, in one direction only and down to sizes where the corners
// overlap or the sides vanish. Each region is the one of every pixel's
// place in the nine-part layout, worked out here, where a piece drawn
// later covers one drawn before it (the edge's tiles, then the left or top
// fixed part, then the right or bottom one).
TEST(SkinRegion, SizeStepsCutTheRegionOfTheNinePartLayout) {
    const TkxNinePartGeometry p{{6, 5}, {13, 4}, {5, 10}, {14, 11}, {4, 3, 15, 12}};
    const Integer Mw = 20, Mh = 16;
    const std::function<bool(Integer, Integer)> shapes[] = {
        cutCorners,
        // Rows repeating in blocks of three, which the cut takes at once
        // up to where a tile or a fixed part ends inside a block.
        [](Integer x, Integer y) { return x != (y / 3) % 7 + 6 && x != (y / 3) % 4 && x != 16 + (y / 3) % 4; },
    };
    struct TSize2 {
        Integer W, H;
    };
    const TSize2 steps[] = {{53, 41}, {57, 44}, {50, 41}, {60, 41}, {60, 48}, {21, 17}, {20, 16}, {13, 30},
                            {12, 9},  {10, 8},  {8, 30},  {40, 7},  {8, 6},   {6, 5},   {3, 2},   {53, 41}};
    // Where a column of a band of the new image reads the mask: the right
    // fixed part from NewRight on, the left one before Left, the tiles
    // between; -1 where nothing is drawn.
    auto bandColumn = [](Integer x, Integer left, Integer right, Integer newRight) {
        if (x >= newRight) return right + x - newRight;
        if (x < left) return x;
        return left + (x - left) % (right - left);
    };
    // Where row r of a side strip of hc rows reads the mask: the bottom
    // fixed part, then the top one, then the tiles from the strip's top.
    auto sideRow = [&](Integer r, Integer hc, Integer top, Integer bottom) {
        const Integer below = p.ClRect.Bottom - bottom, above = top - p.ClRect.Top;
        if (r >= hc - below) return bottom + r - (hc - below);
        if (r < above) return p.ClRect.Top + r;
        return top + r % (bottom - top);
    };
    for (const auto& shape : shapes) {
        auto m = maskOf(Mw, Mh, shape);
        const TkxMaskRuns runs = TkxMaskRuns::Of(m.get());
        for (const TSize2& s : steps) {
            const TkxNinePartGeometry n = p.Grown(s.W - Mw, s.H - Mh);
            auto inside = [&](Integer x, Integer y) {
                const TRect& c = n.ClRect;
                if (x >= c.Left && x < c.Right && y >= c.Top && y < c.Bottom) return true;
                if (x < 0) return false;
                bool black = false;
                const bool across = x < s.W;
                if (across && y >= 0 && y < p.ClRect.Top)
                    black |= shape(bandColumn(x, p.LTPoint.X, p.RTPoint.X, n.RTPoint.X), y);
                if (across && y >= c.Bottom && y < c.Bottom + Mh - p.ClRect.Bottom)
                    black |= shape(bandColumn(x, p.LBPoint.X, p.RBPoint.X, n.RBPoint.X), p.ClRect.Bottom + y - c.Bottom);
                const Integer hc = c.Bottom - c.Top, r = y - c.Top;
                if (r >= 0 && r < hc && x < p.ClRect.Left)
                    black |= shape(x, sideRow(r, hc, p.LTPoint.Y, p.LBPoint.Y));
                if (r >= 0 && r < hc && x >= c.Right && x < c.Right + Mw - p.ClRect.Right)
                    black |= shape(p.ClRect.Right + x - c.Right, sideRow(r, hc, p.RTPoint.Y, p.RBPoint.Y));
                return black;
            };
            // The pieces keep their places when the window is smaller than
            // they are: the region may reach past it, which the window cuts.
            std::vector<RECT> pixels;
            for (Integer y = -Mh; y < s.H + Mh; ++y)
                for (Integer x = -Mw; x < s.W + Mw; ++x)
                    if (inside(x, y)) pixels.push_back({x, y, x + 1, y + 1});
            HRGN want = CreateRectListRgn(pixels.data(), pixels.size());
            HRGN got = CreateSkinMaskRegion(p, n, m.get(), runs, s.W);
            ASSERT_NE(got, nullptr);
            if (!EqualRgn(got, want)) {
                std::string rows;
                for (Integer y = -Mh; y < s.H + Mh; ++y) {
                    for (Integer x = -Mw; x < s.W + Mw; ++x)
                        rows += PtInRegion(got, x, y) ? (PtInRegion(want, x, y) ? '#' : '+') : (PtInRegion(want, x, y) ? '-' : '.');
                    rows += '\n';
                }
                ADD_FAILURE() << s.W << "x" << s.H << " (+ cut but not wanted, - wanted but not cut):\n" << rows;
            }
            DeleteObject(want);
            DeleteObject(got);
        }
    }
}

} // namespace
} // namespace kx
