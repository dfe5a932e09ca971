#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/Surface.h"

namespace kx {
namespace {

std::vector<TRect> rects(HRGN r) {
    DWORD n = GetRegionData(r, 0, nullptr);
    std::vector<uint8_t> buf(n);
    EXPECT_EQ(GetRegionData(r, n, reinterpret_cast<RGNDATA*>(buf.data())), n);
    RGNDATAHEADER h;
    std::memcpy(static_cast<void*>(&h), buf.data(), sizeof h);
    std::vector<TRect> out(h.nCount);
    for (DWORD i = 0; i < h.nCount; ++i) std::memcpy(static_cast<void*>(&out[i]), buf.data() + 32 + 16 * i, 16);
    return out;
}

struct Rgn {
    HRGN H;
    explicit Rgn(HRGN h) : H(h) {}
    Rgn(int l, int t, int r, int b) : H(CreateRectRgn(l, t, r, b)) {}
    ~Rgn() { DeleteObject(H); }
    operator HRGN() const { return H; }
};

// Two overlapping rectangles, A = (0,0)-(4,4) and B = (2,2)-(6,6); the
// results written as y-x banded rectangle lists by hand.
TEST(Regions, CombineAgainstHandComputedBands) {
    struct Case {
        int Mode, Type;
        std::vector<TRect> Expected;
    } cases[] = {
        {RGN_AND, SIMPLEREGION, {{2, 2, 4, 4}}},
        {RGN_OR, COMPLEXREGION, {{0, 0, 4, 2}, {0, 2, 6, 4}, {2, 4, 6, 6}}},
        {RGN_XOR, COMPLEXREGION, {{0, 0, 4, 2}, {0, 2, 2, 4}, {4, 2, 6, 4}, {2, 4, 6, 6}}},
        {RGN_DIFF, COMPLEXREGION, {{0, 0, 4, 2}, {0, 2, 2, 4}}},
        {RGN_COPY, SIMPLEREGION, {{0, 0, 4, 4}}},
    };
    for (auto& c : cases) {
        Rgn a(0, 0, 4, 4), b(2, 2, 6, 6), out(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(out, a, b, c.Mode), c.Type) << c.Mode;
        EXPECT_EQ(rects(out), c.Expected) << c.Mode;
    }
    Rgn a(0, 0, 4, 4), b(4, 0, 8, 4), out(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(out, a, b, RGN_AND), NULLREGION);
    EXPECT_EQ(CombineRgn(out, a, b, RGN_OR), SIMPLEREGION) << "touching rectangles merge";
    EXPECT_EQ(rects(out), (std::vector<TRect>{{0, 0, 8, 4}}));
    EXPECT_EQ(CombineRgn(out, a, b, 9), ERROR);
    // The destination may be one of the sources.
    EXPECT_EQ(CombineRgn(a, a, b, RGN_XOR), SIMPLEREGION);
    EXPECT_EQ(rects(a), (std::vector<TRect>{{0, 0, 8, 4}}));
    for (auto& c : cases) {
        Rgn first(0, 0, 4, 4), second(2, 2, 6, 6);
        EXPECT_EQ(CombineRgn(second, first, second, c.Mode), c.Type) << "into the second source, " << c.Mode;
        EXPECT_EQ(rects(second), c.Expected) << "into the second source, " << c.Mode;
    }
}

TEST(Regions, RegionDataBytesAndRoundTrip) {
    Rgn a(10, 20, 30, 25), b(0, 30, 5, 31), u(0, 0, 0, 0);
    CombineRgn(u, a, b, RGN_OR);
    DWORD n = GetRegionData(u, 0, nullptr);
    ASSERT_EQ(n, 32u + 2 * 16u);
    std::vector<uint8_t> buf(n + 8, 0xCC);
    EXPECT_EQ(GetRegionData(u, n - 1, reinterpret_cast<RGNDATA*>(buf.data())), 0u);
    EXPECT_EQ(GetRegionData(u, n + 8, reinterpret_cast<RGNDATA*>(buf.data())), n + 8);
    auto dw = [&](size_t off) {
        int32_t v;
        std::memcpy(&v, buf.data() + off, 4);
        return v;
    };
    EXPECT_EQ(dw(0), 32);         // dwSize
    EXPECT_EQ(dw(4), 1);          // RDH_RECTANGLES
    EXPECT_EQ(dw(8), 2);          // nCount
    EXPECT_EQ(dw(12), 32);        // nRgnSize
    const int32_t bound[4] = {0, 20, 30, 31};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dw(16 + 4 * size_t(i)), bound[i]);
    const int32_t r[8] = {10, 20, 30, 25, 0, 30, 5, 31};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(dw(32 + 4 * size_t(i)), r[i]);
    Rgn back(ExtCreateRegion(nullptr, n, reinterpret_cast<RGNDATA*>(buf.data())));
    ASSERT_NE(back.H, nullptr);
    EXPECT_TRUE(EqualRgn(back, u));
    // Damaged data is refused.
    std::vector<uint8_t> bad(buf);
    int32_t many = 1000;
    std::memcpy(bad.data() + 8, &many, 4);
    EXPECT_EQ(ExtCreateRegion(nullptr, n, reinterpret_cast<RGNDATA*>(bad.data())), nullptr);
    bad = buf;
    int32_t type = 2;
    std::memcpy(bad.data() + 4, &type, 4);
    EXPECT_EQ(ExtCreateRegion(nullptr, n, reinterpret_cast<RGNDATA*>(bad.data())), nullptr);
    EXPECT_EQ(ExtCreateRegion(nullptr, 16, reinterpret_cast<RGNDATA*>(buf.data())), nullptr);
    // Empty region: a header only, zero bound.
    Rgn e(5, 5, 5, 5);
    EXPECT_EQ(GetRegionData(e, 0, nullptr), 32u);
    RECT box;
    EXPECT_EQ(GetRgnBox(e, &box), NULLREGION);
    EXPECT_EQ(box, TRect{});
}

TEST(Regions, QueriesAndShapes) {
    Rgn r(-5, -5, 5, 5);
    EXPECT_TRUE(PtInRegion(r, -5, -5));
    EXPECT_FALSE(PtInRegion(r, 5, 0));
    RECT in{4, 4, 10, 10}, out{5, 5, 10, 10};
    EXPECT_TRUE(RectInRegion(r, &in));
    EXPECT_FALSE(RectInRegion(r, &out));
    EXPECT_EQ(OffsetRgn(r, 5, 5), SIMPLEREGION);
    RECT box;
    GetRgnBox(r, &box);
    EXPECT_EQ(box, Rect(0, 0, 10, 10));
    EXPECT_TRUE(SetRectRgn(r, 3, 3, 1, 1));
    GetRgnBox(r, &box);
    EXPECT_EQ(box, Rect(1, 1, 3, 3));
    // Pixel-centre ellipse of a 4 x 4 box, by hand: .##. #### #### .##.
    Rgn e(CreateEllipticRgn(0, 0, 4, 4));
    EXPECT_EQ(rects(e), (std::vector<TRect>{{1, 0, 3, 1}, {0, 1, 4, 3}, {1, 3, 3, 4}}));
    // Rounded corners are quarters of the 4 x 4 ellipse above.
    Rgn rr(CreateRoundRectRgn(0, 0, 6, 4, 4, 4));
    EXPECT_EQ(rects(rr), (std::vector<TRect>{{1, 0, 5, 1}, {0, 1, 6, 3}, {1, 3, 5, 4}}));
    // A 2 x 2 corner ellipse holds all four centres of its box: nothing is cut.
    Rgn r2(CreateRoundRectRgn(0, 0, 5, 3, 2, 2));
    EXPECT_EQ(rects(r2), (std::vector<TRect>{{0, 0, 5, 3}}));
    // Polygon regions: a right triangle with legs 4; centres x + y + 1 < 4, the
    // ones on the hypotenuse (a right-hand edge) left out.
    const POINT tri[] = {{0, 0}, {4, 0}, {0, 4}};
    Rgn t(CreatePolygonRgn(tri, 3, ALTERNATE));
    EXPECT_EQ(rects(t), (std::vector<TRect>{{0, 0, 3, 1}, {0, 1, 2, 2}, {0, 2, 1, 3}}));
    // Overlapping squares drawn as one polygon: the overlap is a hole only when alternating.
    const POINT two[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}};
    Rgn alt(CreatePolygonRgn(two, 10, ALTERNATE)), win(CreatePolygonRgn(two, 10, WINDING));
    EXPECT_FALSE(PtInRegion(alt, 3, 3));
    EXPECT_TRUE(PtInRegion(win, 3, 3));
    EXPECT_EQ(CreatePolygonRgn(tri, 3, 7), nullptr);
}

// A list of rectangles is their union, as the same rectangles combined one
// by one: overlapping, touching, empty ones and none at all.
TEST(Regions, ARectangleListIsTheUnionOfItsRectangles) {
    const std::vector<RECT> lists[] = {
        {},
        {{0, 0, 10, 10}},
        {{0, 0, 10, 10}, {5, 5, 15, 15}, {10, 0, 12, 3}},
        {{20, 20, 20, 30}, {1, 1, 3, 3}, {3, 1, 5, 3}},
        {{40, 0, 50, 5}, {0, 40, 5, 50}, {0, 0, 50, 1}},
    };
    for (const std::vector<RECT>& list : lists) {
        Rgn got(CreateRectListRgn(list.data(), list.size()));
        ASSERT_NE(HRGN(got), nullptr);
        Rgn want(CreateRectRgn(0, 0, 0, 0));
        for (const RECT& r : list) {
            Rgn one(CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom));
            CombineRgn(want, want, one, RGN_OR);
        }
        EXPECT_TRUE(EqualRgn(got, want)) << list.size() << " rectangles";
    }
    EXPECT_EQ(CreateRectListRgn(nullptr, 2), nullptr);
}

// Every empty region equals every other, however it came to be empty (pixman
// leaves different extents on them), and none equals a region with a pixel.
TEST(Regions, EmptyRegionsAreEqualHoweverTheyWereMade) {
    Rgn zero(CreateRectRgn(0, 0, 0, 0)), flat(CreateRectRgn(10, 10, 10, 50)), thin(CreateRectRgn(50, 20, 60, 20));
    Rgn a(CreateRectRgn(0, 0, 10, 10)), b(CreateRectRgn(20, 20, 30, 30)), apart(CreateRectRgn(0, 0, 0, 0)),
        gone(CreateRectRgn(0, 0, 0, 0)), pixel(CreateRectRgn(40, 40, 41, 41));
    EXPECT_EQ(CombineRgn(apart, a, b, RGN_AND), NULLREGION);
    EXPECT_EQ(CombineRgn(gone, b, b, RGN_DIFF), NULLREGION);
    Rgn moved(CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(OffsetRgn(moved, 7, 9), NULLREGION);
    const HRGN empties[] = {zero, flat, thin, apart, gone, moved};
    for (HRGN x : empties) {
        for (HRGN y : empties) EXPECT_TRUE(EqualRgn(x, y));
        EXPECT_FALSE(EqualRgn(x, pixel));
        EXPECT_FALSE(EqualRgn(pixel, x));
    }
}

// A rectangle is covered only when every pixel of it lies in the region:
// an L of two boxes, against rectangles inside one box, across both, over
// the notch, outside, empty and turned round.
TEST(Regions, CoveredRectangles) {
    const RECT l[] = {{0, 0, 10, 4}, {0, 4, 4, 10}};
    Rgn r(CreateRectListRgn(l, 2));
    const struct {
        RECT R;
        bool Covered;
    } cases[] = {
        {{1, 1, 9, 3}, true},   {{0, 0, 4, 10}, true},  {{0, 0, 10, 4}, true}, {{2, 2, 5, 5}, false},
        {{0, 0, 10, 5}, false}, {{5, 5, 9, 9}, false},  {{20, 20, 30, 30}, false},
        {{3, 3, 3, 8}, false},  {{4, 10, 0, 0}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegionCoversRect(r, &c.R) != FALSE, c.Covered)
            << c.R.Left << "," << c.R.Top << "," << c.R.Right << "," << c.R.Bottom;
    // Two bands with a gap between them, and a band of two boxes apart.
    const RECT apart[] = {{0, 0, 10, 2}, {0, 5, 4, 8}, {6, 5, 10, 8}};
    Rgn g(CreateRectListRgn(apart, 3));
    const struct {
        RECT R;
        bool Covered;
    } gaps[] = {{{0, 0, 10, 2}, true}, {{1, 1, 3, 6}, false}, {{0, 5, 4, 8}, true}, {{3, 5, 7, 6}, false},
                {{7, 6, 10, 8}, true}, {{7, 7, 10, 9}, false}};
    for (const auto& c : gaps)
        EXPECT_EQ(RegionCoversRect(g, &c.R) != FALSE, c.Covered)
            << c.R.Left << "," << c.R.Top << "," << c.R.Right << "," << c.R.Bottom;
    EXPECT_FALSE(RegionCoversRect(nullptr, &cases[0].R));
    EXPECT_FALSE(RegionCoversRect(r, nullptr));
}

// A form's client with its children cut out is a region of many boxes per
// band. Every rectangle over a stretch of it meets the region where one of
// its pixels lies outside every hole, and is covered where all of them do.
// The layouts: rows of equal holes; holes of two heights, so that bands of
// different box counts follow one another; holes side by side with no gap,
// whose band boxes end where the next hole begins.
TEST(Regions, RectanglesAgainstARegionOfManyHoles) {
    const int kW = 40, kH = 30;
    std::vector<std::vector<RECT>> layouts(3);
    for (int y = 2; y + 4 <= kH; y += 6)
        for (int x = 1 + (y / 6) % 2; x + 3 <= kW; x += 5) layouts[0].push_back({x, y, x + 3, y + 4});
    for (int y = 1; y + 5 <= kH; y += 7)
        for (int x = 0, i = 0; x + 2 <= kW; x += 4, ++i) layouts[1].push_back({x, y + i % 2, x + 2, y + 3 + 2 * (i % 2)});
    for (int y = 3; y + 2 <= kH; y += 5)
        for (int x = 2; x + 3 <= kW - 2; x += 3) layouts[2].push_back({x, y, x + 3, y + 2 + (x / 3) % 2});
    for (size_t k = 0; k < layouts.size(); ++k) {
        const std::vector<RECT>& holes = layouts[k];
        Rgn r(0, 0, kW, kH);
        Rgn cut(CreateRectListRgn(holes.data(), holes.size()));
        CombineRgn(r, r, cut, RGN_DIFF);
        auto inside = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= kW || y >= kH) return false;
            for (const RECT& h : holes)
                if (x >= h.Left && x < h.Right && y >= h.Top && y < h.Bottom) return false;
            return true;
        };
        for (int t = -1; t < kH + 1; ++t)
            for (int l = -1; l < kW + 1; ++l)
                for (const TSize size : {TSize{1, 1}, TSize{2, 3}, TSize{3, 4}, TSize{5, 2}, TSize{7, 9}, TSize{41, 1}}) {
                    const RECT rc{l, t, l + size.cx, t + size.cy};
                    bool any = false, all = true;
                    for (int y = rc.Top; y < rc.Bottom; ++y)
                        for (int x = rc.Left; x < rc.Right; ++x) {
                            if (inside(x, y)) any = true;
                            else all = false;
                        }
                    ASSERT_EQ(RectInRegion(r, &rc) != FALSE, any)
                        << "layout " << k << " at " << l << "," << t << " " << size.cx << "x" << size.cy;
                    ASSERT_EQ(RegionCoversRect(r, &rc) != FALSE, all)
                        << "layout " << k << " at " << l << "," << t << " " << size.cx << "x" << size.cy;
                }
    }
}

// Intersecting a region with a rectangle into either of the two: around it,
// on its bounds, across it, off it, empty; pixel for pixel.
TEST(Regions, IntersectionWithARectangleIntoEitherSource) {
    auto holes = [] {
        HRGN r = CreateRectRgn(2, 1, 20, 15);
        for (int y = 2; y < 14; y += 4)
            for (int x = 3 + y % 3; x < 19; x += 4) {
                HRGN h = CreateRectRgn(x, y, x + 2, y + 2);
                CombineRgn(r, r, h, RGN_DIFF);
                DeleteObject(h);
            }
        return r;
    };
    const TRect rects[] = {{0, 0, 30, 30}, {2, 1, 20, 15}, {2, 1, 20, 14}, {5, 3, 12, 20}, {25, 0, 30, 5}, {0, 0, 0, 0}};
    for (const TRect& rc : rects)
        for (bool intoRegion : {true, false}) {
            Rgn reference(holes()), region(holes()), rect(rc.Left, rc.Top, rc.Right, rc.Bottom);
            HRGN dest = intoRegion ? region.H : rect.H;
            if (intoRegion) CombineRgn(dest, region, rect, RGN_AND);
            else CombineRgn(dest, rect, region, RGN_AND);
            for (int y = -1; y < 32; ++y)
                for (int x = -1; x < 32; ++x) {
                    const bool in = PtInRegion(reference, x, y) && x >= rc.Left && x < rc.Right && y >= rc.Top && y < rc.Bottom;
                    ASSERT_EQ(PtInRegion(dest, x, y) != FALSE, in) << rc.Left << "," << rc.Top << " - " << rc.Right << ","
                                                                  << rc.Bottom << " into region " << intoRegion << " at "
                                                                  << x << "," << y;
                }
        }
}

// Many rectangles at once against a region: each meets it exactly when one
// of its pixels is inside, over regions of many holes per band, of bands
// that begin and end between the rectangles' rows, of one box and of none;
// rectangles empty, turned inside out, across and on the bands' edges.
TEST(Regions, ManyRectanglesMeetARegionWhereAPixelIsInside) {
    using gdi::Region;
    std::vector<Region> regions(5);
    regions[0].Set({0, 0, 50, 36});
    for (int y = 2; y + 3 <= 36; y += 5)
        for (int x = 1 + (y / 5) % 3; x + 2 <= 50; x += 4) regions[0].Subtract(TRect{x, y, x + 2, y + 3});
    for (int i = 0; i < 12; ++i) regions[1].Union(TRect{i * 4, i * 3, i * 4 + 5, i * 3 + 2});
    regions[2].Set({4, 3, 20, 9});
    regions[3].Set({0, 0, 48, 30});
    for (int y = 0; y < 30; y += 2) regions[3].Subtract(TRect{(y * 7) % 40, y, (y * 7) % 40 + 6, y + 1});
    // regions[4] stays empty.
    std::vector<TRect> probes;
    for (int t = -2; t < 38; ++t)
        for (int l = -3; l < 52; l += 2)
            for (const TSize size : {TSize{0, 0}, TSize{1, 1}, TSize{0, 5}, TSize{2, 3}, TSize{6, 1}, TSize{13, 4}, TSize{60, 40}})
                probes.push_back({l, t, l + size.cx, t + size.cy});
    probes.push_back({10, 10, 5, 20}); // right before left: no pixel
    // Down and to the right at once: one row of rectangles over many bands.
    for (int i = -1; i < 26; ++i) probes.push_back({i * 2, i + (i % 3), i * 2 + 3, i + (i % 3) + 2});
    // The same rectangles again from the bottom up and from right to left.
    probes.insert(probes.end(), probes.rbegin(), probes.rend());
    for (size_t k = 0; k < regions.size(); ++k) {
        std::vector<uint8_t> meets(probes.size(), 7);
        regions[k].MeetEach(probes.data(), probes.size(), meets.data());
        for (size_t i = 0; i < probes.size(); ++i) {
            const TRect& rc = probes[i];
            bool any = false;
            for (int y = rc.Top; y < rc.Bottom && !any; ++y)
                for (int x = rc.Left; x < rc.Right && !any; ++x) any = regions[k].Contains(x, y);
            ASSERT_EQ(meets[i], any ? 1 : 0) << "region " << k << " rect " << rc.Left << "," << rc.Top << " - "
                                             << rc.Right << "," << rc.Bottom;
        }
    }
}

// The part of a region inside a rectangle, read from the bands over it,
// is the region pixman's intersection gives, band for band: over regions of
// many holes per band, of bands that come out the same across once cut and
// must merge, of one box and of none, for rectangles of every size at every
// place, inside, across and outside the region.
TEST(Regions, ThePartInsideARectangleIsTheIntersection) {
    using gdi::Region;
    std::vector<Region> regions(5);
    regions[0].Set({0, 0, 50, 36});
    for (int y = 2; y + 3 <= 36; y += 5)
        for (int x = 1 + (y / 5) % 3; x + 2 <= 50; x += 4) regions[0].Subtract(TRect{x, y, x + 2, y + 3});
    // Holes only at the left and the right: a rectangle between them cuts
    // bands that differ outside it into bands alike inside it.
    regions[1].Set({0, 0, 40, 30});
    for (int y = 1; y + 2 <= 30; y += 3) {
        regions[1].Subtract(TRect{1 + y % 4, y, 3 + y % 4, y + 2});
        regions[1].Subtract(TRect{34 - y % 3, y, 37, y + 1});
    }
    regions[2].Set({4, 3, 20, 9});
    for (int i = 0; i < 12; ++i) regions[3].Union(TRect{i * 4, i * 3, i * 4 + 5, i * 3 + 2});
    // regions[4] stays empty.
    for (size_t k = 0; k < regions.size(); ++k)
        for (int t = -2; t < 38; t += 1)
            for (int l = -2; l < 52; l += 3)
                for (const TSize size : {TSize{1, 1}, TSize{3, 2}, TSize{6, 5}, TSize{13, 4}, TSize{30, 12}, TSize{60, 40}}) {
                    const TRect rc{l, t, l + size.cx, t + size.cy};
                    Region want(regions[k]);
                    want.Intersect(rc);
                    const Region got = regions[k].Within(rc);
                    ASSERT_TRUE(got.Equals(want)) << "region " << k << " within " << l << "," << t << " " << size.cx
                                                  << "x" << size.cy << ": " << got.Count() << " boxes, not "
                                                  << want.Count();
                }
}

} // namespace
} // namespace kx

namespace kx {
namespace {

// Shapes over about 48 x 36 pixels, made with pixman's own calls so that
// what is checked does not come from the code under test.
std::vector<gdi::Region> pixmanShapes() {
    std::vector<gdi::Region> out(12);
    auto add = [](gdi::Region& r, int l, int t, int rr, int b) {
        pixman_region32_union_rect(r.Raw(), r.Raw(), l, t, unsigned(rr - l), unsigned(b - t));
    };
    auto cut = [](gdi::Region& r, int l, int t, int rr, int b) {
        pixman_region32_t hole;
        pixman_region32_init_rect(&hole, l, t, unsigned(rr - l), unsigned(b - t));
        pixman_region32_subtract(r.Raw(), r.Raw(), &hole);
        pixman_region32_fini(&hole);
    };
    // 0 stays empty; 1 is one box.
    add(out[1], 6, 4, 30, 20);
    // Many bands of holes.
    add(out[2], 0, 0, 46, 34);
    for (int y = 2; y + 3 <= 34; y += 5)
        for (int x = 1 + (y / 5) % 3; x + 2 <= 46; x += 4) cut(out[2], x, y, x + 2, y + 3);
    // Bands that touch one another with other columns: a staircase.
    for (int i = 0; i < 10; ++i) add(out[3], i * 4, i * 3, i * 4 + 9, i * 3 + 3);
    // Boxes whose edges lie on the edges of box 1 (6, 4, 30, 20) and just
    // either side of them.
    add(out[4], 0, 4, 6, 10);
    add(out[4], 30, 4, 36, 10);
    add(out[4], 6, 10, 30, 12);
    add(out[4], 5, 14, 7, 20);
    add(out[4], 29, 16, 31, 21);
    add(out[4], 10, 0, 14, 4);
    add(out[4], 10, 20, 14, 24);
    // Reaching far outside the others.
    add(out[5], -1000, -500, 2000, 12);
    cut(out[5], 8, 3, 20, 9);
    add(out[5], 3, 30, 900, 31);
    // A ring: a frame around a hole.
    add(out[6], 2, 2, 44, 32);
    cut(out[6], 7, 6, 39, 27);
    // A comb: many boxes in each band, bands one row high.
    for (int y = 0; y < 36; ++y)
        for (int x = (y % 3); x < 48; x += 3 + (y % 2)) add(out[7], x, y, x + 1 + (x + y) % 2, y + 1);
    // Rectangles scattered by a fixed sequence.
    uint32_t seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % uint32_t(n));
    };
    for (int i = 0; i < 40; ++i) {
        const int l = next(44), t = next(32);
        add(out[8], l, t, l + 1 + next(12), t + 1 + next(8));
    }
    for (int i = 0; i < 25; ++i) {
        const int l = next(44), t = next(32);
        cut(out[8], l, t, l + 1 + next(6), t + 1 + next(5));
    }
    // The same as box 1 but made of bands that merge back into it.
    add(out[9], 6, 4, 30, 12);
    add(out[9], 6, 12, 30, 20);
    // Bands of two dozen boxes, far more than the ring's two: those between
    // its sides are passed over by halving.
    for (int y = 0; y < 36; y += 3)
        for (int x = (y / 3) % 2; x < 48; x += 2) add(out[10], x, y, x + 1, y + 2);
    // Bands of many boxes, one of them long enough to join the ring's two
    // sides into one box.
    for (int y = 5; y < 31; y += 5) {
        for (int x = 0; x < 6; x += 2) add(out[11], x, y, x + 1, y + 3);
        add(out[11], 6 + y % 2, y, 41, y + 3);
        for (int x = 42; x < 54; x += 2) add(out[11], x, y, x + 1, y + 3);
    }
    return out;
}

// The same boxes in the same order: pixman's one list for a region.
bool sameBoxes(const gdi::Region& a, const gdi::Region& b) {
    int na = 0, nb = 0;
    const pixman_box32_t* pa = a.Boxes(na);
    const pixman_box32_t* pb = b.Boxes(nb);
    if (a.Empty() || b.Empty()) return a.Empty() == b.Empty();
    if (na != nb || a.Bounds() != b.Bounds()) return false;
    for (int i = 0; i < na; ++i)
        if (pa[i].x1 != pb[i].x1 || pa[i].y1 != pb[i].y1 || pa[i].x2 != pb[i].x2 || pa[i].y2 != pb[i].y2) return false;
    return true;
}

// Every pair of shapes, every mode and a few offsets of the second: the
// result is pixman's own, box for box, and holds the pixels that the two
// shapes' pixels say it should.
TEST(Regions, CombinationsAreThoseOfPixman) {
    const std::vector<gdi::Region> shapes = pixmanShapes();
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t j = 0; j < shapes.size(); ++j)
            for (const TPoint off : {TPoint{0, 0}, TPoint{3, -2}, TPoint{-7, 5}, TPoint{0, 1}})
                for (const int mode : {RGN_AND, RGN_OR, RGN_DIFF, RGN_XOR}) {
                    gdi::Region moved(shapes[j]);
                    pixman_region32_translate(moved.Raw(), off.X, off.Y);
                    gdi::Region want;
                    switch (mode) {
                    case RGN_AND: pixman_region32_intersect(want.Raw(), shapes[i].Raw(), moved.Raw()); break;
                    case RGN_OR: pixman_region32_union(want.Raw(), shapes[i].Raw(), moved.Raw()); break;
                    case RGN_DIFF: pixman_region32_subtract(want.Raw(), shapes[i].Raw(), moved.Raw()); break;
                    default: {
                        gdi::Region a, b;
                        pixman_region32_subtract(a.Raw(), shapes[i].Raw(), moved.Raw());
                        pixman_region32_subtract(b.Raw(), moved.Raw(), shapes[i].Raw());
                        pixman_region32_union(want.Raw(), a.Raw(), b.Raw());
                    }
                    }
                    gdi::Region got;
                    ASSERT_TRUE(gdi::CombineRegions(got, shapes[i], shapes[j], mode, off));
                    ASSERT_TRUE(sameBoxes(got, want)) << "shapes " << i << ", " << j << " mode " << mode << " offset "
                                                      << off.X << "," << off.Y << ": " << got.Count() << " boxes, not "
                                                      << want.Count();
                    if (off.X != 3) continue;
                    for (int y = -3; y < 40; ++y)
                        for (int x = -3; x < 52; ++x) {
                            const bool inA = shapes[i].Contains(x, y), inB = shapes[j].Contains(x - off.X, y - off.Y);
                            const bool in = mode == RGN_AND ? inA && inB
                                            : mode == RGN_OR ? inA || inB
                                            : mode == RGN_DIFF ? inA && !inB
                                                               : inA != inB;
                            ASSERT_EQ(got.Contains(x, y), in) << "shapes " << i << ", " << j << " mode " << mode
                                                               << " at " << x << "," << y;
                        }
                }
}

// The handle call: the second source read moved may be the destination, and
// a move past the coordinates' range is cut as a move of a copy would be.
TEST(Regions, CombiningWithAMovedRegionIsCombiningWithAMovedCopy) {
    const std::vector<gdi::Region> shapes = pixmanShapes();
    for (const TPoint off : {TPoint{4, 3}, TPoint{-2, 0}, TPoint{1 << 30, 0}, TPoint{0, -(1 << 30) - 5}})
        for (const int mode : {RGN_AND, RGN_OR, RGN_DIFF}) {
            Rgn dest(0, 0, 0, 0), a(0, 0, 0, 0), b(0, 0, 0, 0);
            gdi::Rgn(a)->Rgn = shapes[2];
            gdi::Rgn(b)->Rgn = shapes[8];
            gdi::Region moved(shapes[8]);
            pixman_region32_translate(moved.Raw(), off.X, off.Y);
            Rgn want(0, 0, 0, 0), movedH(0, 0, 0, 0);
            gdi::Rgn(movedH)->Rgn = moved;
            const int kind = CombineRgn(want, a, movedH, mode);
            EXPECT_EQ(CombineRgnMoved(dest, a, b, off, mode), kind);
            EXPECT_TRUE(EqualRgn(dest, want)) << "mode " << mode << " offset " << off.X << "," << off.Y;
            EXPECT_EQ(CombineRgnMoved(b, a, b, off, mode), kind) << "into the moved source";
            EXPECT_TRUE(EqualRgn(b, want)) << "into the moved source, mode " << mode;
        }
    Rgn a(0, 0, 4, 4), out(0, 0, 0, 0);
    EXPECT_EQ(CombineRgnMoved(out, a, a, TPoint{1, 1}, RGN_COPY), ERROR);
    EXPECT_EQ(CombineRgnMoved(out, a, nullptr, TPoint{1, 1}, RGN_AND), ERROR);
}

// The members that change a region in place, and a move, against pixman's own.
TEST(Regions, InPlaceOperationsAndMovesAreThoseOfPixman) {
    const std::vector<gdi::Region> shapes = pixmanShapes();
    for (size_t i = 0; i < shapes.size(); ++i) {
        for (size_t j = 0; j < shapes.size(); ++j) {
            gdi::Region a(shapes[i]), want;
            a.Intersect(shapes[j]);
            pixman_region32_intersect(want.Raw(), shapes[i].Raw(), shapes[j].Raw());
            EXPECT_TRUE(sameBoxes(a, want)) << "intersect " << i << ", " << j;
            a = shapes[i];
            a.Union(shapes[j]);
            pixman_region32_union(want.Raw(), shapes[i].Raw(), shapes[j].Raw());
            EXPECT_TRUE(sameBoxes(a, want)) << "union " << i << ", " << j;
            a = shapes[i];
            a.Subtract(shapes[j]);
            pixman_region32_subtract(want.Raw(), shapes[i].Raw(), shapes[j].Raw());
            EXPECT_TRUE(sameBoxes(a, want)) << "subtract " << i << ", " << j;
        }
        for (const TRect rc : {TRect{6, 4, 30, 20}, TRect{5, 3, 31, 21}, TRect{7, 5, 29, 19}, TRect{-5, -5, 60, 60},
                               TRect{10, 10, 11, 11}, TRect{40, 0, 48, 36}, TRect{0, 12, 48, 13}, TRect{3, 3, 3, 9}}) {
            gdi::Region a(shapes[i]), want(shapes[i]);
            a.Intersect(rc);
            if (rc.IsEmpty()) pixman_region32_clear(want.Raw());
            else pixman_region32_intersect_rect(want.Raw(), want.Raw(), rc.Left, rc.Top, unsigned(rc.Width()),
                                                unsigned(rc.Height()));
            EXPECT_TRUE(sameBoxes(a, want)) << "shape " << i << " within " << rc.Left << "," << rc.Top;
            EXPECT_TRUE(sameBoxes(shapes[i].Within(rc), want)) << "shape " << i << " within " << rc.Left << "," << rc.Top;
            a = shapes[i];
            a.Union(rc);
            want = shapes[i];
            if (!rc.IsEmpty())
                pixman_region32_union_rect(want.Raw(), want.Raw(), rc.Left, rc.Top, unsigned(rc.Width()),
                                           unsigned(rc.Height()));
            EXPECT_TRUE(sameBoxes(a, want)) << "shape " << i << " with " << rc.Left << "," << rc.Top;
        }
        for (const TPoint d : {TPoint{0, 0}, TPoint{5, -9}, TPoint{-(1 << 20), 1 << 20}}) {
            gdi::Region a(shapes[i]), want(shapes[i]);
            a.Translate(d.X, d.Y);
            pixman_region32_translate(want.Raw(), d.X, d.Y);
            EXPECT_TRUE(sameBoxes(a, want)) << "shape " << i << " moved by " << d.X << "," << d.Y;
        }
    }
    // Moves that would leave pixman's range are clipped as pixman clips them.
    gdi::Region far(TRect{0, 0, 10, 10}), want(TRect{0, 0, 10, 10});
    far.Union(TRect{20, 20, 30, 30});
    pixman_region32_union_rect(want.Raw(), want.Raw(), 20, 20, 10, 10);
    far.Translate(std::numeric_limits<int>::max() - 25, 0);
    pixman_region32_translate(want.Raw(), std::numeric_limits<int>::max() - 25, 0);
    EXPECT_TRUE(sameBoxes(far, want));
}

} // namespace
} // namespace kx
