#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/gdi/Gdi.h"
#include "tests/platform/gdi/GdiTestUtil.h"

namespace kx {
namespace {

using test::Dib32;
using Pic = std::vector<std::string>;

constexpr uint32_t kWhite = 0xFFFFFF;

// The documented one-pixel line rule computed with real numbers: along the
// major axis, the minor coordinate rounded to nearest, halves to the start.
std::set<std::pair<int, int>> idealLine(int x0, int y0, int x1, int y1) {
    std::set<std::pair<int, int>> s;
    int dx = x1 - x0, dy = y1 - y0;
    bool xMajor = std::abs(dx) >= std::abs(dy);
    int n = xMajor ? std::abs(dx) : std::abs(dy);
    for (int i = 0; i < n; ++i) {
        double t = double(i) / n;
        double minor = (xMajor ? dy : dx) * t;
        double rounded = minor >= 0 ? std::ceil(minor - 0.5) : std::floor(minor + 0.5);
        int x = xMajor ? x0 + (dx > 0 ? i : -i) : x0 + int(rounded);
        int y = xMajor ? y0 + int(rounded) : y0 + (dy > 0 ? i : -i);
        s.insert({x, y});
    }
    return s;
}

std::set<std::pair<int, int>> drawn(Dib32& d, uint32_t bg) {
    std::set<std::pair<int, int>> s;
    for (int y = 0; y < d.H; ++y)
        for (int x = 0; x < d.W; ++x)
            if (d.At(x, y) != bg) s.insert({x, y});
    return s;
}

TEST(Lines, EveryOctantLeavesOutTheEndPoint) {
    const int ends[][2] = {{15, 8},  {15, 12}, {12, 15}, {8, 15}, {3, 12}, {1, 8},  {1, 3},  {3, 1},
                           {8, 1},   {12, 1},  {15, 3},  {14, 14}, {2, 2},  {8, 14}, {14, 8}, {8, 8}};
    for (auto& e : ends) {
        Dib32 d(17, 17, kWhite);
        MoveToEx(d.Dc, 8, 8, nullptr);
        EXPECT_TRUE(LineTo(d.Dc, e[0], e[1]));
        EXPECT_EQ(drawn(d, kWhite), idealLine(8, 8, e[0], e[1])) << "to " << e[0] << "," << e[1];
        EXPECT_EQ(d.At(e[0], e[1]), kWhite) << "end point";
        POINT cp;
        GetCurrentPositionEx(d.Dc, &cp);
        EXPECT_EQ(cp, Point(e[0], e[1]));
    }
    // A hand-checked case with two ties: (0,0) -> (4,2) steps 0 0.5 1 1.5.
    Dib32 d(5, 3, kWhite);
    MoveToEx(d.Dc, 0, 0, nullptr);
    LineTo(d.Dc, 4, 2);
    EXPECT_EQ(d.Picture(0, kWhite), (Pic{"##...", "..##.", "....."}));
}

TEST(Lines, XorPenTwiceRestoresAndPolylineJoins) {
    Dib32 d(6, 4, 0x00336699);
    HPEN pen = CreatePen(PS_SOLID, 1, 0x00FFFFFF);
    HGDIOBJ old = SelectObject(d.Dc, pen);
    SetROP2(d.Dc, R2_XORPEN);
    const POINT pts[] = {{0, 0}, {5, 0}, {5, 3}, {0, 3}};
    EXPECT_TRUE(Polyline(d.Dc, pts, 4));
    // Each corner once: the end point of one segment is the start of the next.
    EXPECT_EQ(d.Picture(0x00336699 ^ 0x00FFFFFF, 0x00336699), (Pic{"######", ".....#", ".....#", ".#####"}));
    Polyline(d.Dc, pts, 4);
    EXPECT_EQ(d.Picture(0x00336699), (Pic{"######", "######", "######", "######"}));
    // Separate polylines in one call.
    const POINT two[] = {{0, 0}, {3, 0}, {5, 1}, {5, 3}};
    const DWORD counts[] = {2, 2};
    EXPECT_TRUE(PolyPolyline(d.Dc, two, counts, 2));
    EXPECT_EQ(d.Picture(0x00336699 ^ 0x00FFFFFF, 0x00336699), (Pic{"###...", ".....#", ".....#", "......"}));
    SetROP2(d.Dc, R2_NOT);
    MoveToEx(d.Dc, 0, 1, nullptr);
    LineTo(d.Dc, 3, 1);
    EXPECT_EQ(d.At(0, 1), ~0x00336699u & 0x00FFFFFF);
    EXPECT_EQ(d.At(3, 1), 0x00336699u);
    SelectObject(d.Dc, old);
    DeleteObject(pen);
}

TEST(Lines, PenStylesAndWidths) {
    struct Case {
        int Style, Width, BkMode;
        Pic Expected;
    } cases[] = {
        {PS_DOT, 1, TRANSPARENT, {"###...###...#", ".............", "............."}},
        {PS_DOT, 1, OPAQUE, {"###ooo###ooo#", ".............", "............."}},
        {PS_DASH, 1, TRANSPARENT, {"#############", ".............", "............."}},
        {PS_NULL, 1, OPAQUE, {".............", ".............", "............."}},
        // Width 3 covers pixel centres within 1.5 of the segment, caps included.
        {PS_SOLID, 3, OPAQUE, {"##########...", "##########...", "##########..."}},
        // Width 2: centre line at y 1.5, the half-open band [0.5, 2.5) holds rows 0 and 1;
        // the caps (radius 1 around 1.5 and 8.5) reach columns 0 and 8 only on row 1.
        {PS_SOLID, 2, OPAQUE, {".#######.....", "#########....", "............."}},
    };
    for (auto& c : cases) {
        Dib32 d(13, 3, kWhite);
        HPEN pen = CreatePen(c.Style, c.Width, 0);
        HGDIOBJ old = SelectObject(d.Dc, pen);
        SetBkMode(d.Dc, c.BkMode);
        SetBkColor(d.Dc, 0x0000FF);
        int y = c.Width == 3 ? 1 : c.Width == 2 ? 1 : 0;
        MoveToEx(d.Dc, c.Width > 1 ? 1 : 0, y, nullptr);
        LineTo(d.Dc, c.Width > 1 ? 8 : 13, y);
        Pic got;
        for (int yy = 0; yy < 3; ++yy) {
            std::string r;
            for (int x = 0; x < 13; ++x) {
                uint32_t v = d.At(x, yy);
                r += v == 0 ? '#' : v == 0xFF0000 ? 'o' : v == kWhite ? '.' : '?';
            }
            got.push_back(r);
        }
        EXPECT_EQ(got, c.Expected) << "style " << c.Style << " width " << c.Width;
        SelectObject(d.Dc, old);
        DeleteObject(pen);
    }
}

TEST(Lines, StylesContinueAcrossSegmentsAndFarCoordinatesStayCheap) {
    Dib32 d(12, 1, kWhite);
    HPEN dot = CreatePen(PS_DOT, 1, 0);
    SelectObject(d.Dc, dot);
    SetBkMode(d.Dc, TRANSPARENT);
    MoveToEx(d.Dc, 0, 0, nullptr);
    LineTo(d.Dc, 2, 0);
    LineTo(d.Dc, 12, 0); // the pattern goes on where the first segment stopped
    EXPECT_EQ(d.Picture(0, kWhite), (Pic{"###...###..."}));
    MoveToEx(d.Dc, 1, 0, nullptr); // and restarts at MoveToEx
    SetROP2(d.Dc, R2_NOT);
    LineTo(d.Dc, 5, 0);
    EXPECT_EQ(d.Picture(0, kWhite), (Pic{"#..#..###..."}));
    SetROP2(d.Dc, R2_COPYPEN);
    SelectObject(d.Dc, GetStockObject(BLACK_PEN));
    DeleteObject(dot);
    // Lines and shapes far outside the bitmap only cost what is visible.
    Dib32 f(8, 8, kWhite);
    MoveToEx(f.Dc, -2000000000, 4, nullptr);
    EXPECT_TRUE(LineTo(f.Dc, 2000000000, 4));
    EXPECT_EQ(f.At(0, 4), 0u);
    EXPECT_EQ(f.At(7, 4), 0u);
    EXPECT_TRUE(Ellipse(f.Dc, -2000000000, -2000000000, 2000000000, 2000000000));
    HPEN wide = CreatePen(PS_SOLID, 100000, 0x0000FF);
    SelectObject(f.Dc, wide);
    MoveToEx(f.Dc, -1000000000, -1000000000, nullptr);
    EXPECT_TRUE(LineTo(f.Dc, 1000000000, 1000000000));
    EXPECT_EQ(f.At(3, 3), 0xFF0000u);
    SelectObject(f.Dc, GetStockObject(BLACK_PEN));
    DeleteObject(wide);
}

TEST(Shapes, RectangleFrameFillAndNullPen) {
    struct Case {
        HGDIOBJ Pen;
        Pic Expected;
    };
    HPEN wide = CreatePen(PS_SOLID, 3, 0);
    HPEN inside = CreatePen(PS_INSIDEFRAME, 2, 0);
    HPEN dot = CreatePen(PS_DOT, 1, 0);
    Case cases[] = {
        {GetStockObject(BLACK_PEN), {"........", ".#####..", ".#ooo#..", ".#ooo#..", ".#####..", "........"}},
        {GetStockObject(NULL_PEN), {"........", ".oooo...", ".oooo...", ".oooo...", "........", "........"}},
        // Centred on the outline through the edge pixels 1 and 5 (x), 1 and 4 (y).
        {wide, {"#######.", "#######.", "#######.", "#######.", "#######.", "#######."}},
        {inside, {"........", ".#####..", ".#####..", ".#####..", ".#####..", "........"}},
        // Three on, three off, clockwise from the top-left corner.
        {dot, {"........", ".###....", ".#ooo...", ".#ooo#..", "....##..", "........"}},
    };
    for (auto& c : cases) {
        Dib32 d(8, 6, kWhite);
        HBRUSH br = CreateSolidBrush(0x0000FF);
        HGDIOBJ ob = SelectObject(d.Dc, br), op = SelectObject(d.Dc, c.Pen);
        EXPECT_TRUE(Rectangle(d.Dc, 1, 1, 6, 5));
        Pic got;
        for (int y = 0; y < 6; ++y) {
            std::string r;
            for (int x = 0; x < 8; ++x) {
                uint32_t v = d.At(x, y);
                r += v == 0 ? '#' : v == 0xFF0000 ? 'o' : v == kWhite ? '.' : '?';
            }
            got.push_back(r);
        }
        EXPECT_EQ(got, c.Expected);
        SelectObject(d.Dc, ob);
        SelectObject(d.Dc, op);
        DeleteObject(br);
    }
    DeleteObject(wide);
    DeleteObject(inside);
    DeleteObject(dot);
}

// Pixels whose centres lie inside the ellipse inscribed in [l, r) x [t, b).
bool insideEllipse(int x, int y, int l, int t, int r, int b) {
    double cx = (l + r) / 2.0, cy = (t + b) / 2.0, a = (r - l) / 2.0, bb = (b - t) / 2.0;
    double dx = (x + 0.5 - cx) / a, dy = (y + 0.5 - cy) / bb;
    return dx * dx + dy * dy <= 1.0 + 1e-12;
}

TEST(Shapes, EllipseOutlineAndInsideByPixelCentres) {
    for (auto box : {TRect{0, 0, 4, 4}, TRect{1, 1, 12, 8}, TRect{2, 0, 9, 11}, TRect{0, 0, 1, 5}}) {
        Dib32 d(14, 12, kWhite);
        HBRUSH br = CreateSolidBrush(0x0000FF);
        HGDIOBJ ob = SelectObject(d.Dc, br);
        EXPECT_TRUE(Ellipse(d.Dc, box.Left, box.Top, box.Right, box.Bottom));
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 14; ++x) {
                bool in = insideEllipse(x, y, box.Left, box.Top, box.Right, box.Bottom);
                bool edge = in && !(insideEllipse(x - 1, y, box.Left, box.Top, box.Right, box.Bottom) &&
                                    insideEllipse(x + 1, y, box.Left, box.Top, box.Right, box.Bottom) &&
                                    insideEllipse(x, y - 1, box.Left, box.Top, box.Right, box.Bottom) &&
                                    insideEllipse(x, y + 1, box.Left, box.Top, box.Right, box.Bottom));
                uint32_t want = edge ? 0u : in ? 0xFF0000u : kWhite;
                ASSERT_EQ(d.At(x, y), want) << x << "," << y << " box " << box.Left << "," << box.Top << ","
                                            << box.Right << "," << box.Bottom;
            }
        SelectObject(d.Dc, ob);
        DeleteObject(br);
    }
    // The smallest round shape, by hand.
    Dib32 d(4, 4, kWhite);
    SelectObject(d.Dc, GetStockObject(BLACK_BRUSH));
    Ellipse(d.Dc, 0, 0, 4, 4);
    EXPECT_EQ(d.Picture(0, kWhite), (Pic{".##.", "####", "####", ".##."}));
}

TEST(Shapes, ArcsPiesAndChordsSweepCounterClockwise) {
    // A circle of 11 x 11 centred on (5.5, 5.5); from the radial through
    // (11, 5), about 5 degrees, to the one through (5, 0), about 95 degrees.
    const uint32_t bg = 0x777777, pen = 0xFF0000, fill = 0xFFFFFF;
    auto run = [&](int kind, Dib32& d) {
        HPEN p = CreatePen(PS_SOLID, 1, 0x0000FF);
        HGDIOBJ op = SelectObject(d.Dc, p), ob = SelectObject(d.Dc, GetStockObject(WHITE_BRUSH));
        BOOL ok = kind == 0 ? Arc(d.Dc, 0, 0, 11, 11, 11, 5, 5, 0)
                  : kind == 1 ? Pie(d.Dc, 0, 0, 11, 11, 11, 5, 5, 0)
                              : Chord(d.Dc, 0, 0, 11, 11, 11, 5, 5, 0);
        EXPECT_TRUE(ok);
        SelectObject(d.Dc, op);
        SelectObject(d.Dc, ob);
        DeleteObject(p);
    };
    Dib32 arc(11, 11, bg), pie(11, 11, bg), chord(11, 11, bg);
    run(0, arc);
    run(1, pie);
    run(2, chord);
    // The arc: outline pixels at 11 degrees (10, 4) and 90 degrees (5, 0) are
    // in, 0 degrees (10, 5) and 101 degrees (4, 0) are out; nothing is filled.
    EXPECT_EQ(arc.At(10, 4), pen);
    EXPECT_EQ(arc.At(5, 0), pen);
    EXPECT_EQ(arc.At(10, 5), bg);
    EXPECT_EQ(arc.At(4, 0), bg);
    EXPECT_EQ(arc.At(0, 5), bg);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x) EXPECT_NE(arc.At(x, y), fill);
    // The pie fills the sector: (6, 4) at 45 degrees, not (3, 7) at 225.
    EXPECT_EQ(pie.At(6, 4), fill);
    EXPECT_EQ(pie.At(3, 7), bg);
    EXPECT_EQ(pie.At(5, 5), pen) << "the radii meet at the centre";
    // The chord fills only the arc's side of the line between the ends.
    EXPECT_EQ(chord.At(8, 2), fill);
    EXPECT_EQ(chord.At(6, 4), bg);
    // Equal radials: the whole ellipse.
    Dib32 full(11, 11, bg), ell(11, 11, bg);
    SelectObject(full.Dc, GetStockObject(NULL_BRUSH));
    Arc(full.Dc, 0, 0, 11, 11, 11, 5, 11, 5);
    SelectObject(ell.Dc, GetStockObject(NULL_BRUSH));
    Ellipse(ell.Dc, 0, 0, 11, 11);
    EXPECT_EQ(full.Pixels(), ell.Pixels());
}

TEST(Shapes, PolygonFillModes) {
    // A pentagram: ALTERNATE leaves the centre empty, WINDING fills it.
    const POINT star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    for (int mode : {ALTERNATE, WINDING}) {
        Dib32 d(21, 20, kWhite);
        SelectObject(d.Dc, GetStockObject(NULL_PEN));
        SelectObject(d.Dc, GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(d.Dc, mode);
        EXPECT_TRUE(Polygon(d.Dc, star, 5));
        EXPECT_EQ(d.At(10, 10), mode == WINDING ? 0u : kWhite) << mode;
        EXPECT_EQ(d.At(10, 3), 0u) << "a point of the star";
        EXPECT_EQ(d.At(1, 1), kWhite);
    }
    // A rectangle as a polygon covers pixel centres inside: right and bottom stay out.
    Dib32 d(6, 5, kWhite);
    SelectObject(d.Dc, GetStockObject(NULL_PEN));
    SelectObject(d.Dc, GetStockObject(BLACK_BRUSH));
    const POINT sq[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
    Polygon(d.Dc, sq, 4);
    EXPECT_EQ(d.Picture(0, kWhite), (Pic{"......", ".####.", ".####.", ".####.", "......"}));
}

TEST(Shapes, WindowManagerRectangles) {
    Dib32 d(6, 4, kWhite);
    RECT r{1, 1, 5, 4};
    EXPECT_TRUE(FrameRect(d.Dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    EXPECT_EQ(d.Picture(0, kWhite), (Pic{"......", ".####.", ".#..#.", ".####."}));
    // A system colour given as COLOR_x + 1.
    FillRect(d.Dc, &r, reinterpret_cast<HBRUSH>(uintptr_t(COLOR_BTNFACE + 1)));
    EXPECT_EQ(d.At(2, 2), 0xD4D0C8u);
    InvertRect(d.Dc, &r);
    EXPECT_EQ(d.At(2, 2), 0x2B2F37u);
    // The focus rectangle inverts every other frame pixel and undoes itself.
    Dib32 f(6, 4, 0);
    RECT fr{0, 0, 6, 4};
    DrawFocusRect(f.Dc, &fr);
    EXPECT_EQ(f.Picture(kWhite, 0), (Pic{"#.#.#.", ".....#", "#.....", ".#.#.#"}));
    DrawFocusRect(f.Dc, &fr);
    EXPECT_EQ(f.Picture(kWhite, 0), (Pic{"......", "......", "......", "......"}));
}

// A filled or inverted rectangle changes the pixels inside it, the clip and
// the bitmap, and no other: rectangles inside, across the edges, turned
// round and empty, under no clip, a clip of one box and one of many holes,
// with the DC's origin moved, pixel by pixel against that rule.
TEST(Shapes, FilledAndInvertedRectanglesStayInTheirClip) {
    constexpr int kW = 23, kH = 17;
    enum { kNoClip, kOneBox, kHoles };
    const RECT rects[] = {{2, 3, 9, 8}, {-4, -2, 30, 5}, {20, 16, 12, 9}, {5, 5, 5, 9}, {-9, -9, 40, 40}};
    const TPoint origins[] = {{0, 0}, {3, -2}};
    for (const bool invert : {false, true})
        for (const int clip : {kNoClip, kOneBox, kHoles})
            for (const TPoint origin : origins)
                for (const RECT& rc : rects) {
                    Dib32 d(kW, kH);
                    for (int i = 0; i < kW * kH; ++i) d.Bits[i] = 0x01000000u * uint32_t(i % 7) + uint32_t(i) * 0x010203u;
                    const std::vector<uint32_t> before = d.Pixels();
                    std::vector<RECT> holes;
                    // Clip rectangles are given in the DC's own space, device pixels here.
                    if (clip == kOneBox) IntersectClipRect(d.Dc, 4, 2, 19, 14);
                    if (clip == kHoles)
                        for (int y = 1; y + 2 <= kH; y += 4)
                            for (int x = y % 3; x + 2 <= kW; x += 5) holes.push_back({x, y, x + 2, y + 3});
                    for (const RECT& h : holes) ExcludeClipRect(d.Dc, h.Left, h.Top, h.Right, h.Bottom);
                    SetViewportOrgEx(d.Dc, origin.X, origin.Y, nullptr);
                    HBRUSH brush = CreateSolidBrush(0x563412); // red 0x12, green 0x34, blue 0x56
                    if (invert) InvertRect(d.Dc, &rc);
                    else FillRect(d.Dc, &rc, brush);
                    DeleteObject(brush);
                    const int l = std::min(rc.Left, rc.Right) + origin.X, r = std::max(rc.Left, rc.Right) + origin.X;
                    const int t = std::min(rc.Top, rc.Bottom) + origin.Y, b = std::max(rc.Top, rc.Bottom) + origin.Y;
                    for (int y = 0; y < kH; ++y)
                        for (int x = 0; x < kW; ++x) {
                            bool in = x >= l && x < r && y >= t && y < b;
                            if (clip == kOneBox) in = in && x >= 4 && x < 19 && y >= 2 && y < 14;
                            for (const RECT& h : holes)
                                if (x >= h.Left && x < h.Right && y >= h.Top && y < h.Bottom) in = false;
                            const uint32_t was = before[size_t(y * kW + x)];
                            const uint32_t want = !in ? was : invert ? ~was & 0xFFFFFFu : 0x123456u;
                            ASSERT_EQ(d.At(x, y), want) << (invert ? "inverted " : "filled ") << rc.Left << ","
                                                        << rc.Top << "," << rc.Right << "," << rc.Bottom << " clip "
                                                        << clip << " origin " << origin.X << " at " << x << "," << y;
                        }
                }
}

TEST(Shapes, DrawEdgeColoursAndAdjust) {
    // Raised: outer 3DLIGHT / 3DDKSHADOW, inner BTNHIGHLIGHT / BTNSHADOW; bottom-right owns the corners.
    Dib32 d(5, 5, 0);
    RECT r{0, 0, 5, 5};
    EXPECT_TRUE(DrawEdge(d.Dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST));
    EXPECT_EQ(r, Rect(2, 2, 3, 3));
    const uint32_t L = 0xD4D0C8, K = 0x404040, H = 0xFFFFFF, S = 0x808080, F = 0xD4D0C8;
    const uint32_t want[5][5] = {{L, L, L, L, K}, {L, H, H, S, K}, {L, H, F, S, K}, {L, S, S, S, K}, {K, K, K, K, K}};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(d.At(x, y), want[y][x]) << x << "," << y;
    // Only some sides, flat and mono.
    Dib32 e(4, 3, 0x123456);
    RECT s{0, 0, 4, 3};
    DrawEdge(e.Dc, &s, BDR_SUNKENOUTER, BF_TOP | BF_ADJUST);
    EXPECT_EQ(s, Rect(0, 1, 4, 3));
    EXPECT_EQ(e.At(3, 0), S);
    EXPECT_EQ(e.At(0, 1), 0x123456u);
    RECT m{0, 0, 4, 3};
    DrawEdge(e.Dc, &m, EDGE_SUNKEN, BF_RECT | BF_MONO);
    EXPECT_EQ(e.At(0, 0), 0u);
    EXPECT_EQ(e.At(1, 1), kWhite);
    RECT fl{0, 0, 4, 3};
    DrawEdge(e.Dc, &fl, EDGE_RAISED, BF_RECT | BF_FLAT);
    EXPECT_EQ(e.At(3, 2), S);
    EXPECT_EQ(e.At(1, 1), F);
}

TEST(Shapes, FrameControlsDrawTheClassicParts) {
    Dib32 d(16, 16, 0);
    RECT r{0, 0, 16, 16};
    EXPECT_TRUE(DrawFrameControl(d.Dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH));
    EXPECT_EQ(d.At(0, 0), 0xFFFFFFu);  // soft raised: highlight outside
    EXPECT_EQ(d.At(15, 15), 0x404040u);
    EXPECT_EQ(d.At(8, 8), 0xD4D0C8u);
    EXPECT_TRUE(DrawFrameControl(d.Dc, &r, DFC_SCROLL, DFCS_SCROLLDOWN));
    // The arrow is black on the face, its widest row above the tip.
    int black = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) black += d.At(x, y) == 0;
    EXPECT_EQ(black, 7 + 5 + 3 + 1);
    Dib32 c(13, 13, 0x777777);
    RECT cr{0, 0, 13, 13};
    DrawFrameControl(c.Dc, &cr, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    EXPECT_EQ(c.At(0, 0), 0x808080u);
    EXPECT_EQ(c.At(1, 1), 0x404040u);
    EXPECT_EQ(c.At(2, 2), 0xFFFFFFu);
    int marks = 0;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x) marks += c.At(x, y) == 0;
    EXPECT_EQ(marks, 1 + 2 + 4 + 5 + 5 + 3 + 1);
    EXPECT_FALSE(DrawFrameControl(c.Dc, &cr, 99, 0));
}

} // namespace
} // namespace kx
