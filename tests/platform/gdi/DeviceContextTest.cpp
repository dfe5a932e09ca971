/*
 * Checks device contexts by drawing into plain 32-bit pixel memory and comparing the result with
 * an answer worked out separately. The larger tests loop over device origins, system clips and
 * application clips, and take the expected answer from rectangle arithmetic, from PtVisible asked
 * pixel by pixel, from regions combined by hand, or from the same drawing on an unclipped surface.
 * Three coordinate spaces meet throughout: surface pixels, device units (surface pixels less the
 * device origin) and logical units (device units further shifted by the viewport and window
 * origins). The later tests use a bitmap from the test helpers to check the results of single
 * calls: clip kinds, saved levels, text state, capabilities and pixel values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/Surface.h"
#include "tests/platform/gdi/GdiTestUtil.h"

namespace kx {
namespace {

using Pic = std::vector<std::string>;

// Pixel memory together with a DC that draws straight into it. S and Dc refer to the storage of
// Pixels, so the vector must not be resized while the DC lives. The destructor body deletes the DC
// before the members are destroyed, so the memory outlives it.
struct Surface {
    std::vector<uint32_t> Pixels;
    TSurface S;
    HDC Dc;
    // The stride counts pixels, not bytes. Passing a stride larger than the width leaves extra
    // columns at the end of each row, which lie outside the surface and show up a drawing that
    // runs past its right edge.
    Surface(int w, int h, int stride) : Pixels(size_t(stride * h), 0) {
        S = {Pixels.data(), w, h, stride};
        Dc = CreateSurfaceDC(S);
    }
    ~Surface() { DeleteDC(Dc); }
    Pic Picture(uint32_t on) const {
        Pic rows;
        for (int y = 0; y < S.Height; ++y) {
            std::string r;
            for (int x = 0; x < S.Width; ++x) r += Pixels[size_t(y * S.Stride + x)] == on ? '#' : '.';
            rows.push_back(r);
        }
        return rows;
    }
};

// Every mapping and clip at once: logical (x, y) lands on surface pixel
// x - windowOrg + viewportOrg + deviceOrigin; the application clip is kept in
// device units, the system clip in surface units.
TEST(DeviceContexts, OriginsAndClipsCombine) {
    // The fourth row traced: the shift is viewport (1, 0) plus device (1, 1), so the fill {0, 0,
    // 5, 1} lands on {2, 1, 7, 2}. The system clip starts at column 3 and leaves {3, 1, 7, 2}. The
    // clip box is the system clip {3, 0, 10, 8} taken back by (2, 1), which is {1, -1, 8, 7}; its
    // negative top is right, as the surface reaches above the logical origin.
    struct Case {
        TPoint Device, Viewport, Window;
        TRect SysClip;    // surface pixels, empty: none
        TRect Intersect;  // logical, empty: none
        TRect Fill;       // logical
        TRect Expected;   // surface pixels
        TRect ClipBox;    // logical
    } cases[] = {
        {{0, 0}, {0, 0}, {0, 0}, {}, {}, {1, 1, 3, 2}, {1, 1, 3, 2}, {0, 0, 10, 8}},
        {{2, 1}, {0, 0}, {0, 0}, {}, {}, {0, 0, 2, 2}, {2, 1, 4, 3}, {-2, -1, 8, 7}},
        {{2, 1}, {3, 0}, {1, 1}, {}, {}, {1, 1, 2, 2}, {5, 1, 6, 2}, {-4, 0, 6, 8}},
        {{1, 1}, {1, 0}, {0, 0}, {3, 0, 10, 8}, {}, {0, 0, 5, 1}, {3, 1, 7, 2}, {1, -1, 8, 7}},
        {{1, 1}, {1, 0}, {0, 0}, {}, {1, 0, 3, 5}, {0, 0, 5, 1}, {3, 1, 5, 2}, {1, 0, 3, 5}},
        {{1, 1}, {1, 1}, {2, 0}, {0, 0, 5, 8}, {0, 0, 9, 9}, {0, 0, 9, 9}, {0, 2, 5, 8}, {0, 0, 5, 6}},
    };
    for (auto& c : cases) {
        // Ten columns wide with a stride of 12: columns 10 and 11 belong to no pixel of the
        // surface.
        Surface s(10, 8, 12);
        SetDCDeviceOrigin(s.Dc, c.Device);
        // An empty rectangle in the table means that the call is left out. It does not stand for
        // an empty clip, which would let nothing through.
        if (!c.SysClip.IsEmpty()) {
            HRGN r = CreateRectRgnIndirect(&c.SysClip);
            SetDCSystemClip(s.Dc, r);
            DeleteObject(r); // a copy is kept
        }
        SetViewportOrgEx(s.Dc, c.Viewport.X, c.Viewport.Y, nullptr);
        SetWindowOrgEx(s.Dc, c.Window.X, c.Window.Y, nullptr);
        if (!c.Intersect.IsEmpty())
            IntersectClipRect(s.Dc, c.Intersect.Left, c.Intersect.Top, c.Intersect.Right, c.Intersect.Bottom);
        FillRect(s.Dc, &c.Fill, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 12; ++x) {
                // The scan runs over the whole stride, so the two columns past the width are
                // checked too. No Expected rectangle reaches beyond column 10, so they must stay
                // 0.
                bool want = c.Expected.Contains({x, y});
                EXPECT_EQ(s.Pixels[size_t(y * 12 + x)] == 0xFFFFFF, want) << x << "," << y;
            }
        RECT box;
        // Each row of the table leaves a single box of clip, hence the one kind expected here.
        EXPECT_EQ(GetClipBox(s.Dc, &box), SIMPLEREGION);
        EXPECT_EQ(box, c.ClipBox);
        POINT o;
        GetViewportOrgEx(s.Dc, &o);
        EXPECT_EQ(o, c.Viewport) << "the device origin stays invisible";
        // The logical origin lands on the sum of the three shifts. In the third row that is (2, 1)
        // + (3, 0) - (1, 1) = (4, 0).
        EXPECT_EQ(gdi::LogicalToDevice(s.Dc, {0, 0}), c.Device + c.Viewport - c.Window);
        // A surface DC is no memory DC: it holds no bitmap of its own to exchange.
        EXPECT_EQ(GetObjectType(s.Dc), OBJ_DC);
        DIBSECTION ds;
        // GetObject fills a whole DIBSECTION only for a DIB section, so any other return value
        // shows that no such bitmap is selected.
        EXPECT_NE(GetObject(GetCurrentObject(s.Dc, OBJ_BITMAP), sizeof ds, &ds), int(sizeof ds));
        HBITMAP b = CreateBitmap(2, 2, 1, 32, nullptr);
        // A null result means the bitmap was refused. It was therefore never selected, and can be
        // deleted right after.
        EXPECT_EQ(SelectObject(s.Dc, b), nullptr);
        DeleteObject(b);
    }
}

// A copy lands where the surface, the system clip, the application clip and
// the destination all let it, each clip absent, one box, empty or holed; the
// device origin moves the application clip and the destination with it.
TEST(DeviceContexts, ABlitMeetsEveryClipOfItsDeviceContext) {
    // kNone and kEmpty are opposites: without a clip nothing is cut, with an empty one nothing is
    // drawn.
    enum TClip { kNone, kBox, kEmpty, kHoled };
    constexpr uint32_t kInk = 0x00123456;
    const TRect sysBox{1, 1, 11, 9}, sysHole{4, 3, 7, 6}; // surface pixels
    const TRect appBox{2, 0, 9, 7}, appHole{5, 2, 7, 8};  // device units
    // The destination starts one column left of the logical origin. With device origin (0, 0) that
    // column falls off the surface, with (2, 1) it lands on surface column 1, so both a cut and an
    // uncut left edge are met.
    const TRect dest{-1, 1, 10, 9};                       // logical
    for (TPoint device : {TPoint{0, 0}, TPoint{2, 1}})
        for (TClip sys : {kNone, kBox, kEmpty, kHoled})
            for (TClip app : {kNone, kBox, kEmpty, kHoled}) {
                Surface s(12, 10, 14);
                SetDCDeviceOrigin(s.Dc, device);
                if (sys == kBox) SetDCSystemClipRect(s.Dc, sysBox);
                // An empty rectangle here sets a system clip that lets nothing through; it does
                // not remove the clip.
                if (sys == kEmpty) SetDCSystemClipRect(s.Dc, {});
                if (sys == kHoled) {
                    HRGN r = CreateRectRgnIndirect(&sysBox);
                    HRGN hole = CreateRectRgnIndirect(&sysHole);
                    CombineRgn(r, r, hole, RGN_DIFF);
                    SetDCSystemClip(s.Dc, r);
                    DeleteObject(hole);
                    DeleteObject(r);
                }
                if (app == kBox) IntersectClipRect(s.Dc, appBox.Left, appBox.Top, appBox.Right, appBox.Bottom);
                // Intersecting with a rectangle of no area empties the application clip, which
                // then has to stop the whole copy.
                if (app == kEmpty) IntersectClipRect(s.Dc, 3, 3, 3, 3);
                if (app == kHoled) ExcludeClipRect(s.Dc, appHole.Left, appHole.Top, appHole.Right, appHole.Bottom);
                test::Dib32 src(dest.Width(), dest.Height(), kInk);
                EXPECT_TRUE(BitBlt(s.Dc, dest.Left, dest.Top, dest.Width(), dest.Height(), src.Dc, 0, 0, SRCCOPY));
                // Takes a surface pixel. kEmpty matches none of the alternatives and so gives
                // false everywhere.
                auto inSys = [&](TPoint p) {
                    return sys == kNone || (sys == kBox && sysBox.Contains(p)) ||
                           (sys == kHoled && sysBox.Contains(p) && !sysHole.Contains(p));
                };
                // Takes device units, so the caller subtracts the device origin first. The holed
                // clip has no outer bound of its own: outside the hole, the surface and the
                // destination do the limiting.
                auto inApp = [&](TPoint p) {
                    return app == kNone || (app == kBox && appBox.Contains(p)) || (app == kHoled && !appHole.Contains(p));
                };
                for (int y = 0; y < 10; ++y)
                    for (int x = 0; x < 14; ++x) {
                        const TPoint p{x, y}, local = p - device;
                        // With device origin (2, 1), surface pixel (5, 4) is local (3, 3). It lies
                        // in sysBox, appBox and dest, so it is inked when both clips are boxes; a
                        // holed system clip hides it, since sysHole covers columns 4 to 6 and rows
                        // 3 to 5. Columns 12 and 13 are stride beyond the width.
                        const bool want = x < 12 && inSys(p) && inApp(local) && dest.Contains(local);
                        ASSERT_EQ(s.Pixels[size_t(y * 14 + x)] == kInk, want)
                            << x << "," << y << " device " << device.X << " system " << sys << " app " << app;
                    }
            }
}

// A surface DC given back and made again starts as a new one: its state,
// clips and saved levels gone, the objects it held free to delete, and the
// handle it had stale.
TEST(DeviceContexts, ASurfaceDcMadeAgainStartsFresh) {
    // The stock objects are made at their first use and live on: counted
    // from before them, a test run on its own would count them as leaked.
    GetStockObject(WHITE_BRUSH);
    const size_t before = gdi::LiveObjectCount();
    std::vector<uint32_t> pixels(16 * 8, 0);
    const TSurface surface{pixels.data(), 16, 8, 16};
    // Each round leaves its DC in a changed state, so from the second round on the checks at the
    // top would see anything carried over from the DC before.
    for (int round = 0; round < 12; ++round) {
        HDC dc = CreateSurfaceDC(surface);
        ASSERT_NE(dc, nullptr);
        RECT box;
        EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION) << round;
        EXPECT_EQ(box, TRect(0, 0, 16, 8)) << round;
        EXPECT_EQ(GetTextColor(dc), COLORREF(0)) << round;
        EXPECT_EQ(GetBkMode(dc), OPAQUE) << round;
        EXPECT_EQ(GetROP2(dc), R2_COPYPEN) << round;
        // Started at a value that is not expected, so a call that leaves the point unwritten is
        // noticed.
        POINT org{-1, -1};
        GetViewportOrgEx(dc, &org);
        EXPECT_EQ(org, TPoint(0, 0)) << round;
        GetDCOrgEx(dc, &org);
        EXPECT_EQ(org, TPoint(0, 0)) << round;
        EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH)) << round;
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN)) << round;
        EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT)) << round;
        // The round before went out with two saved levels still open. A restore that succeeds here
        // would mean they had survived into the new DC.
        EXPECT_FALSE(RestoreDC(dc, -1)) << "no saved level, round " << round;
        // Everything changed, left as it is when the DC goes.
        HBRUSH brush = CreateSolidBrush(0x0000FF);
        HPEN pen = CreatePen(PS_SOLID, 3, 0x00FF00);
        SelectObject(dc, brush);
        SelectObject(dc, pen);
        SetTextColor(dc, 0x123456);
        SetBkMode(dc, TRANSPARENT);
        SetROP2(dc, R2_XORPEN);
        SetViewportOrgEx(dc, 3, 2, nullptr);
        SetDCDeviceOrigin(dc, {1, 1});
        SetDCSystemClipRect(dc, {2, 2, 5, 5});
        // Two levels are saved around a clip change, so the DC is deleted while its saved states
        // hold the brush, the pen and an application clip.
        SaveDC(dc);
        IntersectClipRect(dc, 0, 0, 1, 1);
        SaveDC(dc);
        // A selected object cannot be deleted. The same call must succeed once DeleteDC has let go
        // of the brush, both as the current one and in the saved levels.
        EXPECT_FALSE(DeleteObject(brush)) << "selected";
        EXPECT_TRUE(DeleteDC(dc));
        // The old handle must be known as dead: it has no object type, and a setter answers with
        // its error value instead of writing to a DC.
        EXPECT_EQ(GetObjectType(dc), 0u) << round;
        EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID) << round;
        EXPECT_TRUE(DeleteObject(brush)) << round;
        EXPECT_TRUE(DeleteObject(pen)) << round;
    }
    // Compared after the last round, so one object left behind by any round breaks the count.
    EXPECT_EQ(gdi::LiveObjectCount(), before);
    for (uint32_t p : pixels) EXPECT_EQ(p, 0u) << "nothing was drawn";
}

// A rectangle is visible when any of its pixels is: over an application
// clip full of holes and a system clip of its own, with a device origin,
// each rectangle outside, inside and across either clip's edges.
TEST(DeviceContexts, RectVisibleIsAnyPixelVisible) {
    for (TPoint device : {TPoint{0, 0}, TPoint{3, 2}})
        for (bool system : {false, true}) {
            Surface s(24, 20, 24);
            SetDCDeviceOrigin(s.Dc, device);
            if (system) {
                HRGN r = CreateRectRgn(2, 1, 17, 15);
                HRGN notch = CreateRectRgn(8, 6, 11, 9);
                CombineRgn(r, r, notch, RGN_DIFF);
                SetDCSystemClip(s.Dc, r);
                DeleteObject(notch);
                DeleteObject(r);
            }
            // Holes are 2 wide and 3 high, at every fifth column and fourth row, with every second
            // row of them moved right by one. The row at y = 4 starts with {1, 4, 3, 7}.
            std::vector<RECT> holes;
            for (int y = 0; y < 20; y += 4)
                for (int x = (y / 4) % 2; x < 24; x += 5) holes.push_back({x, y, x + 2, y + 3});
            for (const RECT& h : holes) ExcludeClipRect(s.Dc, h.Left, h.Top, h.Right, h.Bottom);
            for (int top = -2; top < 20; top += 3)
                for (int left = -3; left < 22; left += 2)
                    for (TSize size : {TSize{1, 1}, TSize{2, 3}, TSize{6, 2}, TSize{30, 30}}) {
                        // Some probes fit a hole exactly. Without a system clip and with device
                        // origin (0, 0), the 2 by 3 probe at (1, 4) covers just the hole {1, 4, 3,
                        // 7} and is invisible, while the 6 by 2 probe at the same place reaches
                        // column 3 and is visible.
                        const RECT r{left, top, left + size.cx, top + size.cy};
                        bool any = false;
                        // The reference answer is found one pixel at a time through PtVisible,
                        // stopping at the first visible pixel. It takes logical coordinates, as
                        // RectVisible does, so no origin has to be applied here.
                        for (int y = r.Top; y < r.Bottom && !any; ++y)
                            for (int x = r.Left; x < r.Right && !any; ++x) any = PtVisible(s.Dc, x, y) == TRUE;
                        ASSERT_EQ(RectVisible(s.Dc, &r) != FALSE, any)
                            << r.Left << "," << r.Top << " " << size.cx << "x" << size.cy << " device " << device.X
                            << " system " << system;
                    }
        }
}

// The rectangles tested together are visible exactly when one of their
// pixels is, over every kind of application clip (none, empty, one box, many)
// beside every kind of system clip, with a device origin and a window
// origin; both clips of many boxes at once included.
TEST(DeviceContexts, ManyRectanglesAreVisibleWhereAPixelIs) {
    enum Kind { None, Empty, One, Many };
    // Makes a region that the caller must delete, or null for None. Empty gives a real region
    // without area, so the two lead to opposite clips: no limit, and nothing visible.
    auto makeRgn = [](Kind k, int step) -> HRGN {
        switch (k) {
        case Empty: return CreateRectRgn(0, 0, 0, 0);
        case One: return CreateRectRgn(3, 2, 19, 15);
        case Many: {
            HRGN r = CreateRectRgn(1, 1, 23, 19);
            std::vector<RECT> holes;
            // The step also decides the pattern. With step 4 the hole rows y = 1, 5, 9 start at x
            // = 2, 3, 1; with step 3 each row starts at x = 2. The application and system clips
            // use different steps, so their holes do not simply coincide.
            for (int y = 1; y < 19; y += step)
                for (int x = 1 + y % 3; x < 23; x += 4) holes.push_back({x, y, x + 2, y + 2});
            HRGN cut = CreateRectListRgn(holes.data(), holes.size());
            CombineRgn(r, r, cut, RGN_DIFF);
            DeleteObject(cut);
            return r;
        }
        default: return nullptr;
        }
    };
    std::vector<RECT> probes;
    // Probes start outside the clips and run past them. The sizes {0, 0} and {0, 3} hold no pixel,
    // so their answer must be 0 even in the middle of a visible area.
    for (int top = -3; top < 22; ++top)
        for (int left = -4; left < 26; left += 2)
            for (TSize size : {TSize{0, 0}, TSize{1, 1}, TSize{0, 3}, TSize{2, 2}, TSize{5, 1}, TSize{30, 30}})
                probes.push_back({left, top, left + size.cx, top + size.cy});
    // It covers columns and rows 4 to 8, which is why the pixel loops below take the smaller and
    // larger of each pair of edges.
    probes.push_back({9, 9, 4, 4}); // turned inside out: the same rectangle
    for (Kind app : {None, Empty, One, Many})
        for (Kind sys : {None, Empty, One, Many}) {
            Surface s(24, 20, 24);
            SetDCDeviceOrigin(s.Dc, {2, 1});
            // Together with the device origin, logical (x, y) lands on surface pixel (x + 1, y +
            // 2). The window origin shifts the probes but not the application clip, which
            // SelectClipRgn takes in device units.
            SetWindowOrgEx(s.Dc, 1, -1, nullptr);
            // A null region from makeRgn skips the call and leaves the DC without that clip.
            if (HRGN r = makeRgn(sys, 3)) {
                SetDCSystemClip(s.Dc, r);
                DeleteObject(r);
            }
            if (HRGN r = makeRgn(app, 4)) {
                SelectClipRgn(s.Dc, r);
                DeleteObject(r);
            }
            // Filled with 9, which is no valid answer, so an entry that is not written fails the
            // comparison.
            std::vector<BYTE> got(probes.size(), 9);
            ASSERT_TRUE(RectsVisible(s.Dc, probes.data(), probes.size(), got.data()));
            for (size_t i = 0; i < probes.size(); ++i) {
                const RECT& r = probes[i];
                bool any = false;
                for (int y = std::min(r.Top, r.Bottom); y < std::max(r.Top, r.Bottom) && !any; ++y)
                    for (int x = std::min(r.Left, r.Right); x < std::max(r.Left, r.Right) && !any; ++x)
                        any = PtVisible(s.Dc, x, y) == TRUE;
                ASSERT_EQ(got[i], any ? 1 : 0) << "app " << app << " sys " << sys << " rect " << r.Left << ","
                                               << r.Top << " - " << r.Right << "," << r.Bottom;
            }
        }
    BYTE one = 5;
    const RECT r{0, 0, 4, 4};
    // A failing call still clears the answer it was given room for: the 5 must become 0.
    EXPECT_FALSE(RectsVisible(nullptr, &r, 1, &one));
    EXPECT_EQ(one, 0);
    Surface s(4, 4, 4);
    // No rectangles is not an error, even when the pointer to them is null.
    EXPECT_TRUE(RectsVisible(s.Dc, nullptr, 0, &one));
}

// A clip made in the DC from two regions, the second moved, is the clip of
// their combination made apart, pixel for pixel, and follows either region
// when it changes (its box alone, or its inside alone), the move and the
// mode, the same regions asked again included; the second is left unmoved.
TEST(DeviceContexts, ACombinedSystemClipFollowsBothRegions) {
    // A full 20 by 16 box with 2 by 2 holes, whose columns move with shift: they start at 1, 6,
    // 11, 16 or at 2, 7, 12, 17. Row 0 and column 0 are not cut, and neither are the last row and
    // column, so both grids have the same box and differ only inside.
    auto grid = [](int shift) {
        HRGN r = CreateRectRgn(0, 0, 20, 16);
        for (int y = 1; y < 16; y += 4)
            for (int x = 1 + shift; x < 20; x += 5) {
                HRGN h = CreateRectRgn(x, y, x + 2, y + 2);
                CombineRgn(r, r, h, RGN_DIFF);
                DeleteObject(h);
            }
        return r;
    };
    HRGN visA = grid(0), visB = grid(1);
    HRGN upWhole = CreateRectRgn(0, 0, 20, 16), upPart = CreateRectRgn(3, 2, 15, 11), upOther = CreateRectRgn(3, 2, 15, 11);
    HRGN notch = CreateRectRgn(6, 5, 9, 7);
    CombineRgn(upOther, upOther, notch, RGN_DIFF); // same box as upPart, another inside
    DeleteObject(notch);
    HRGN empty = CreateRectRgn(0, 0, 0, 0);
    // The order of the steps matters, as each is judged right after the one before it. Steps 0 and
    // 1 are equal, step 2 changes just the offset, step 4 just the inside of B, step 6 just the
    // mode. The last step asks for the first combination again, after empty results.
    struct Step {
        HRGN A, B;
        int Mode;
        TPoint Offset;
    } steps[] = {{visA, upPart, RGN_AND, {}},       {visA, upPart, RGN_AND, {}},        {visA, upPart, RGN_AND, {2, -1}},
                 {visA, upPart, RGN_AND, {2, -1}},  {visA, upOther, RGN_AND, {2, -1}}, {visB, upOther, RGN_AND, {}},
                 {visB, upOther, RGN_DIFF, {}},     {visB, upWhole, RGN_AND, {}},      {visB, empty, RGN_AND, {}},
                 {visB, empty, RGN_DIFF, {}},       {empty, upPart, RGN_AND, {}},      {visA, upPart, RGN_AND, {}}};
    // One DC serves all the steps, so a clip left over from the step before would show. Its
    // origins stay at zero, which makes logical coordinates equal to surface pixels.
    Surface s(20, 16, 20);
    for (size_t k = 0; k < std::size(steps); ++k) {
        const Step& st = steps[k];
        // The start value can't be a right answer, so the call has to write the box even when the
        // combined clip is empty.
        TRect box{-1, -1, -1, -1};
        ASSERT_TRUE(SetDCSystemClipCombined(s.Dc, st.A, st.B, st.Offset, st.Mode, &box)) << k;
        TRect want{};
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 20; ++x) {
                const bool inA = PtInRegion(st.A, x, y) != FALSE;
                // The pixel is moved back instead of the region. With offset (2, -1), upPart {3,
                // 2, 15, 11} covers {5, 1, 17, 10}, and pixel (5, 1) is looked up at (3, 2).
                const bool inB = PtInRegion(st.B, x - st.Offset.X, y - st.Offset.Y) != FALSE;
                const bool in = st.Mode == RGN_AND ? inA && inB : inA && !inB;
                ASSERT_EQ(PtVisible(s.Dc, x, y) != FALSE, in) << "step " << k << " at " << x << "," << y;
                // The first pixel sets the box by itself. Growing from the empty box would keep
                // left and top at 0 and give bounds that are too large.
                if (in)
                    want = want.IsEmpty() ? TRect{x, y, x + 1, y + 1}
                                          : TRect{std::min(want.Left, x), std::min(want.Top, y), std::max(want.Right, x + 1),
                                                  std::max(want.Bottom, y + 1)};
            }
        EXPECT_EQ(box, want) << "step " << k;
        RECT b;
        GetRgnBox(st.B, &b);
        // Unmoved, the non-empty second regions start at column 0 or 3. An offset of 2 left in
        // place would give 2 or 5.
        EXPECT_TRUE(st.B == empty || b.Left == 0 || b.Left == 3) << "step " << k << " moved the second region";
    }
    // A union is refused as a mode, and so is a null second region.
    EXPECT_FALSE(SetDCSystemClipCombined(s.Dc, visA, upPart, {}, RGN_OR, nullptr));
    EXPECT_FALSE(SetDCSystemClipCombined(s.Dc, visA, nullptr, {}, RGN_AND, nullptr));
    for (HRGN r : {visA, visB, upWhole, upPart, upOther, empty}) DeleteObject(r);
}

// Small drawings through a clip of many boxes, a grid of holes in the
// application's clip (moved by the device origin) and another in the system
// clip: text with an opaque cell, a fill, a copy, a stretch and a blend, each
// at many places, leave exactly the pixels of the same drawing made with no
// clip at all where both grids let it, and the background elsewhere. The
// clip box a drawing is cut by is the bounds of what it may reach.
TEST(DeviceContexts, SmallDrawingsThroughAClipOfManyBoxes) {
    constexpr int kW = 64, kH = 40;
    constexpr uint32_t kBack = 0x00C0C0C0;
    const TPoint device{3, 2};
    // Both sets of holes are given in the space their clip is kept in. Application holes start at
    // x = 0, 1 or 2 by turns (rows 1, 6 and 11). System holes are 2 high at even x and 3 high at
    // odd x, so those at x = 2 and x = 11 end on different rows.
    std::vector<RECT> appHoles, sysHoles; // device units, surface pixels
    for (int y = 1; y + 3 <= kH; y += 5)
        for (int x = (y / 5) % 3; x + 2 <= kW; x += 4) appHoles.push_back({x, y, x + 2, y + 3});
    for (int y = 0; y + 2 <= kH; y += 7)
        for (int x = 2; x + 3 <= kW; x += 9) sysHoles.push_back({x, y, x + 3, y + 2 + x % 2});
    // True when the point lies in none of the holes.
    auto in = [](const std::vector<RECT>& holes, int x, int y) {
        for (const RECT& h : holes)
            if (x >= h.Left && x < h.Right && y >= h.Top && y < h.Bottom) return false;
        return true;
    };
    // Takes surface pixels, and moves them to device units for the application's holes. Surface
    // pixel (0, 2) is (-3, 0) there, left of the device origin, and still counts as visible.
    auto visible = [&](int x, int y) { return in(sysHoles, x, y) && in(appHoles, x - device.X, y - device.Y); };
    auto clipDc = [&](HDC dc) {
        SetDCDeviceOrigin(dc, device);
        HRGN sys = CreateRectRgn(0, 0, kW, kH);
        HRGN holes = CreateRectListRgn(sysHoles.data(), sysHoles.size());
        CombineRgn(sys, sys, holes, RGN_DIFF);
        SetDCSystemClip(dc, sys);
        DeleteObject(holes);
        DeleteObject(sys);
        for (const RECT& h : appHoles) ExcludeClipRect(dc, h.Left, h.Top, h.Right, h.Bottom);
    };
    test::Dib32 picture(5, 4);
    // The largest product, 19 * 0x0B0D07 = 0xD1F785, stays below the top byte, so each pixel has a
    // colour of its own and the same alpha of 0x80.
    for (int i = 0; i < 20; ++i) picture.Bits[i] = 0x80000000u | uint32_t(i * 0x0B0D07);
    const std::function<void(HDC, TPoint)> draws[] = {
        [](HDC dc, TPoint p) {
            SetBkColor(dc, 0x00FF8040);
            SetTextColor(dc, 0x00102030);
            TextOut(dc, p.X, p.Y, "Wq", 2);
        },
        [](HDC dc, TPoint p) {
            const RECT r{p.X, p.Y, p.X + 11, p.Y + 7};
            HBRUSH b = CreateSolidBrush(0x00336699);
            FillRect(dc, &r, b);
            DeleteObject(b);
        },
        [&](HDC dc, TPoint p) { BitBlt(dc, p.X, p.Y, 5, 4, picture.Dc, 0, 0, SRCCOPY); },
        [&](HDC dc, TPoint p) {
            SetStretchBltMode(dc, COLORONCOLOR);
            // Negative extents from the far corner mirror the picture both ways, so the clip has
            // to be applied to a copy that runs backwards.
            StretchBlt(dc, p.X + 12, p.Y + 9, -12, -9, picture.Dc, 0, 0, 5, 4, SRCCOPY);
        },
        [&](HDC dc, TPoint p) {
            // The blend mixes with what is already there, so its result depends on the background.
            // Both surfaces must start from the same one for their pixels to be comparable.
            AlphaBlend(dc, p.X, p.Y, 9, 6, picture.Dc, 0, 0, 5, 4, BLENDFUNCTION{AC_SRC_OVER, 0, 200, AC_SRC_ALPHA});
        },
    };
    for (size_t k = 0; k < std::size(draws); ++k)
        for (int y = -4; y < kH; y += 9)
            for (int x = -5; x < kW; x += 7) {
                // The second surface gets the device origin but no clip, and so supplies the pixel
                // values that the clipped drawing should show. The first drawing position, (-5,
                // -4), lies at surface (-2, -2), so drawings also cross the surface's edges.
                Surface clipped(kW, kH, kW), bare(kW, kH, kW);
                std::fill(clipped.Pixels.begin(), clipped.Pixels.end(), kBack);
                std::fill(bare.Pixels.begin(), bare.Pixels.end(), kBack);
                clipDc(clipped.Dc);
                SetDCDeviceOrigin(bare.Dc, device);
                // The clip box over one small rectangle: the bounds of its visible pixels.
                SaveDC(clipped.Dc);
                // This narrower clip is just for the clip box check.
                IntersectClipRect(clipped.Dc, x, y, x + 6, y + 5);
                TRect want{}, box{};
                for (int py = 0; py < kH; ++py)
                    for (int px = 0; px < kW; ++px)
                        if (visible(px, py) && TRect(x, y, x + 6, y + 5).Contains(TPoint{px, py} - device))
                            want = want.IsEmpty() ? TRect(px, py, px + 1, py + 1)
                                                  : TRect(std::min(want.Left, px), std::min(want.Top, py),
                                                          std::max(want.Right, px + 1), std::max(want.Bottom, py + 1));
                const int kind = GetClipBox(clipped.Dc, &box);
                EXPECT_EQ(kind == NULLREGION, want.IsEmpty()) << x << "," << y;
                if (!want.IsEmpty()) {
                    // The expected bounds are in surface pixels and GetClipBox answers in logical
                    // units, so the device origin is taken off: an edge at surface (5, 7) comes
                    // back as (2, 5).
                    ASSERT_EQ(box, want.Offset(-device.X, -device.Y)) << x << "," << y;
                }
                // Brings back the clip of many holes. Without this the drawing below would be cut
                // to the 6 by 5 rectangle and would miss pixels that the comparison expects.
                RestoreDC(clipped.Dc, -1);
                draws[k](clipped.Dc, {x, y});
                draws[k](bare.Dc, {x, y});
                for (int py = 0; py < kH; ++py)
                    for (int px = 0; px < kW; ++px) {
                        const size_t i = size_t(py * kW + px);
                        ASSERT_EQ(clipped.Pixels[i], visible(px, py) ? bare.Pixels[i] : kBack)
                            << "drawing " << k << " at " << x << "," << y << ", pixel " << px << "," << py;
                    }
            }
}

// A drawing within a box of the application's clip over a system clip of
// many holes, then a change of the clip or of what it lies over, then a
// drawing again: the second lands exactly where the changed clip lets it,
// for each way the clip can change.
TEST(DeviceContexts, EachChangeOfTheClipReachesTheNextDrawing) {
    constexpr int kW = 40, kH = 30;
    constexpr uint32_t kFirst = 0x00112233, kSecond = 0x00445566;
    // Holes of 2 by 2 whose start column changes from row to row. With step 4 and phase 1, the
    // rows y = 1, 5, 9 start at x = 2, 3, 1; with step 5 and phase 2, the rows y = 2, 7, 12 start
    // at x = 4, 3, 2.
    auto grid = [](int step, int phase) {
        std::vector<RECT> holes;
        for (int y = phase; y + 2 <= kH; y += step)
            for (int x = phase + y % 3; x + 2 <= kW; x += step) holes.push_back({x, y, x + 2, y + 2});
        return holes;
    };
    const std::vector<RECT> holesA = grid(4, 1), holesB = grid(5, 2);
    auto outside = [](const std::vector<RECT>& holes, int x, int y) {
        for (const RECT& h : holes)
            if (x >= h.Left && x < h.Right && y >= h.Top && y < h.Bottom) return false;
        return true;
    };
    auto holed = [](const std::vector<RECT>& holes) {
        HRGN r = CreateRectRgn(0, 0, kW, kH);
        HRGN cut = CreateRectListRgn(holes.data(), holes.size());
        CombineRgn(r, r, cut, RGN_DIFF);
        DeleteObject(cut);
        return r;
    };
    auto setSystem = [&](HDC dc, const std::vector<RECT>& holes) {
        HRGN r = holed(holes);
        SetDCSystemClip(dc, r);
        DeleteObject(r);
    };
    const TRect box{5, 4, 25, 20}; // the application's clip before the change
    auto inBox = [](const TRect& b, int x, int y) { return x >= b.Left && x < b.Right && y >= b.Top && y < b.Bottom; };
    // One way to change the clip, with the pixels a fill of the whole logical area must reach
    // afterwards. Apply takes the DC by reference because one of the changes replaces it, and the
    // new handle has to get back to the Surface that deletes it.
    struct Change {
        const char* Name;
        std::function<void(HDC&, const TSurface&)> Apply;
        std::function<bool(int, int)> Visible; // surface pixels, after the change
    };
    // Window origin (-6, -5) traced: the fill now starts at surface (6, 5) while the clip stays at
    // {5, 4, 25, 20}, so column 5 and row 4 of the box keep the first colour. With device origin
    // (7, 3) the clip moves as well, to {12, 7, 32, 23}, and the fill starting at (7, 3) covers
    // it.
    const Change changes[] = {
        {"nothing", [](HDC&, const TSurface&) {},
         [&](int x, int y) { return outside(holesA, x, y) && inBox(box, x, y); }},
        {"SelectClipRgn",
         [](HDC& dc, const TSurface&) {
             HRGN r = CreateRectRgn(12, 2, 38, 9);
             SelectClipRgn(dc, r);
             DeleteObject(r);
         },
         [&](int x, int y) { return outside(holesA, x, y) && inBox({12, 2, 38, 9}, x, y); }},
        {"IntersectClipRect", [](HDC& dc, const TSurface&) { IntersectClipRect(dc, 10, 6, 18, 12); },
         [&](int x, int y) { return outside(holesA, x, y) && inBox({10, 6, 18, 12}, x, y); }},
        {"ExcludeClipRect", [](HDC& dc, const TSurface&) { ExcludeClipRect(dc, 8, 8, 12, 13); },
         [&](int x, int y) { return outside(holesA, x, y) && inBox(box, x, y) && !inBox({8, 8, 12, 13}, x, y); }},
        {"OffsetClipRgn", [](HDC& dc, const TSurface&) { OffsetClipRgn(dc, 4, 3); },
         [&](int x, int y) { return outside(holesA, x, y) && inBox(box.Offset(4, 3), x, y); }},
        // The clip stays where it is in the device's space; the drawing moves.
        {"SetViewportOrgEx", [](HDC& dc, const TSurface&) { SetViewportOrgEx(dc, 3, 2, nullptr); },
         [&](int x, int y) { return outside(holesA, x, y) && inBox(box, x, y) && x >= 3 && y >= 2; }},
        {"SetWindowOrgEx", [](HDC& dc, const TSurface&) { SetWindowOrgEx(dc, -6, -5, nullptr); },
         [&](int x, int y) { return outside(holesA, x, y) && inBox(box, x, y) && x >= 6 && y >= 5; }},
        // The application's clip and the drawing move with the device origin;
        // the system clip does not.
        {"SetDCDeviceOrigin", [](HDC& dc, const TSurface&) { SetDCDeviceOrigin(dc, {7, 3}); },
         [&](int x, int y) { return outside(holesA, x, y) && inBox(box.Offset(7, 3), x, y); }},
        {"RestoreDC", [](HDC& dc, const TSurface&) { RestoreDC(dc, -1); },
         [&](int x, int y) { return outside(holesA, x, y); }},
        {"SetDCSystemClip", [&](HDC& dc, const TSurface&) { setSystem(dc, holesB); },
         [&](int x, int y) { return outside(holesB, x, y) && inBox(box, x, y); }},
        {"SetDCSystemClipRect", [](HDC& dc, const TSurface&) { SetDCSystemClipRect(dc, {0, 10, 30, 30}); },
         [&](int x, int y) { return inBox(box, x, y) && inBox({0, 10, 30, 30}, x, y); }},
        {"system clip removed", [](HDC& dc, const TSurface&) { SetDCSystemClip(dc, nullptr); },
         [&](int x, int y) { return inBox(box, x, y); }},
        // Given back and taken again over the same surface, clipped to the
        // same box over another system clip.
        {"released and taken again",
         [&](HDC& dc, const TSurface& surface) {
             // The new DC has no clip and no saved level, so both clips are set again below. Only
             // the system clip differs from before, which shows whether anything about the old
             // DC's clip was kept for the same surface and box.
             DeleteDC(dc);
             dc = CreateSurfaceDC(surface);
             setSystem(dc, holesB);
             IntersectClipRect(dc, box.Left, box.Top, box.Right, box.Bottom);
         },
         [&](int x, int y) { return outside(holesB, x, y) && inBox(box, x, y); }},
    };
    // A colour has its red in the lowest byte and a pixel has its blue there, so pixel 0x00112233
    // needs the colour 0x00332211. The conversion makes the filled pixels equal to the constants
    // compared below.
    HBRUSH first = CreateSolidBrush(gdi::PixelToColor(kFirst)), second = CreateSolidBrush(gdi::PixelToColor(kSecond));
    const RECT all{0, 0, kW, kH};
    for (const Change& c : changes) {
        Surface s(kW, kH, kW);
        setSystem(s.Dc, holesA);
        // Saved before the application clip is set, so that the RestoreDC change goes back to a DC
        // with the system clip alone.
        SaveDC(s.Dc);
        IntersectClipRect(s.Dc, box.Left, box.Top, box.Right, box.Bottom);
        // This first drawing is needed even though the second is the one under test: it makes the
        // DC work with the old clip once before that clip changes.
        ASSERT_TRUE(FillRect(s.Dc, &all, first));
        std::vector<uint32_t> before = s.Pixels;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                ASSERT_EQ(before[size_t(y * kW + x)], outside(holesA, x, y) && inBox(box, x, y) ? kFirst : 0u)
                    << "before " << c.Name << " at " << x << "," << y;
        c.Apply(s.Dc, s.S);
        ASSERT_TRUE(FillRect(s.Dc, &all, second));
        // A pixel outside the changed clip must keep what the first fill left, which is either the
        // first colour or 0. This catches a second fill that reaches too far as well as one that
        // falls short.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                ASSERT_EQ(s.Pixels[size_t(y * kW + x)], c.Visible(x, y) ? kSecond : before[size_t(y * kW + x)])
                    << c.Name << " at " << x << "," << y;
    }
    DeleteObject(first);
    DeleteObject(second);
}

// A rectangle with a hole every five columns and four rows.
HRGN HoledRect(int l, int t, int r, int b) {
    // The caller must delete the region. Row t and column l are not cut, so the region keeps the
    // box it was asked for. HoledRect(3, 2, 15, 12) has holes at x = 4 and 9 in the rows y = 3 and
    // 7; one at x = 14 would pass the right edge and is left out.
    HRGN rgn = CreateRectRgn(l, t, r, b);
    for (int y = t + 1; y + 2 <= b; y += 4)
        for (int x = l + 1; x + 2 <= r; x += 5) {
            HRGN h = CreateRectRgn(x, y, x + 2, y + 2);
            CombineRgn(rgn, rgn, h, RGN_DIFF);
            DeleteObject(h);
        }
    return rgn;
}

// A clip call answers the kind of what the DC can then draw: the surface,
// the application's clip moved by the device origin and the system clip,
// each of one box, of many or empty, against the same parts combined as
// regions.
TEST(DeviceContexts, ClipKindIsTheKindOfTheWholeClip) {
    constexpr int kW = 24, kH = 20;
    using TMake = HRGN (*)();
    // Functions and not ready regions, because the loop moves and deletes the ones it gets. Null
    // stands for no system clip, and the box at (30, 30) lies off the 24 by 20 surface, so that
    // nothing can be drawn.
    const TMake systems[] = {
        [] { return HRGN(nullptr); },
        [] { return CreateRectRgn(2, 1, 17, 15); },
        [] { return CreateRectRgn(30, 30, 40, 40); },
        [] { return CreateRectRgn(0, 0, kW, kH); },
        [] { return HoledRect(1, 1, 20, 18); },
    };
    const TMake clips[] = {
        [] { return HoledRect(3, 2, 15, 12); },   // inside everything
        [] { return HoledRect(-6, -4, 30, 26); }, // past the surface
        [] { return HoledRect(10, 8, 22, 19); },  // across the system clip's edge
        [] { return CreateRectRgn(4, 3, 9, 9); },
        [] { return CreateRectRgn(0, 0, 0, 0); },
    };
    for (TPoint device : {TPoint{0, 0}, TPoint{3, 2}})
        for (size_t sys = 0; sys < std::size(systems); ++sys)
            for (size_t c = 0; c < std::size(clips); ++c) {
                Surface s(kW, kH, kW);
                SetDCDeviceOrigin(s.Dc, device);
                HRGN system = systems[sys]();
                if (system) SetDCSystemClip(s.Dc, system);
                HRGN app = clips[c]();
                const int got = ExtSelectClipRgn(s.Dc, app, RGN_COPY);
                HRGN want = CreateRectRgn(0, 0, kW, kH);
                // Turns the application clip from device units into surface pixels for the
                // reference region. It comes after the selection, which needs the region unmoved.
                OffsetRgn(app, device.X, device.Y);
                CombineRgn(want, want, app, RGN_AND);
                if (system) CombineRgn(want, want, system, RGN_AND);
                RECT box;
                const auto where = [&] { return "system " + std::to_string(sys) + " clip " + std::to_string(c) +
                                                " device " + std::to_string(device.X); };
                // GetRgnBox answers with the kind of the region, and that is what is compared; the
                // box itself is not used.
                ASSERT_EQ(got, GetRgnBox(want, &box)) << where();
                // This rectangle is larger than the surface under either device origin, so it cuts
                // nothing and the kind has to stay the same.
                ASSERT_EQ(IntersectClipRect(s.Dc, -50, -50, 50, 50), got) << where();
                DeleteObject(want);
                DeleteObject(app);
                if (system) DeleteObject(system);
            }
}

TEST(DeviceContexts, ClipRegionCallsAndVisibility) {
    test::Dib32 d(10, 10);
    // The three answers of GetClipRgn appear in turn: -1 for an error, 0 when the application has
    // set no clip, and 1 when the region was filled in.
    EXPECT_EQ(GetClipRgn(d.Dc, nullptr), -1);
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(d.Dc, probe), 0);
    EXPECT_EQ(ExcludeClipRect(d.Dc, 2, 2, 4, 4), COMPLEXREGION);
    EXPECT_EQ(GetClipRgn(d.Dc, probe), 1);
    EXPECT_FALSE(PtInRegion(probe, 3, 3));
    EXPECT_TRUE(PtInRegion(probe, 9, 9));
    // The right edge of the hole is not part of it: column 2 is hidden and column 4 is visible
    // again.
    EXPECT_FALSE(PtVisible(d.Dc, 2, 3));
    EXPECT_TRUE(PtVisible(d.Dc, 4, 3));
    RECT inside{2, 2, 4, 4}, touching{3, 3, 5, 5};
    EXPECT_FALSE(RectVisible(d.Dc, &inside));
    // The corner of this rectangle lies in the hole, but pixel (4, 4) does not, and one pixel is
    // enough.
    EXPECT_TRUE(RectVisible(d.Dc, &touching));
    // The hole moves from columns 2 and 3 to columns 3 and 4, so pixel (2, 3) comes into view.
    EXPECT_EQ(OffsetClipRgn(d.Dc, 1, 0), COMPLEXREGION);
    EXPECT_TRUE(PtVisible(d.Dc, 2, 3));
    // Columns 0 and 1 don't touch the moved hole, so what is left is one box. The next rectangle
    // starts at column 5 and shares no pixel with it, which empties the clip.
    EXPECT_EQ(IntersectClipRect(d.Dc, 0, 0, 2, 10), SIMPLEREGION);
    EXPECT_EQ(IntersectClipRect(d.Dc, 5, 5, 6, 6), NULLREGION);
    RECT box;
    EXPECT_EQ(GetClipBox(d.Dc, &box), NULLREGION);
    // A region selected through SelectObject is a copy; the result is its type.
    HRGN r = CreateRectRgn(1, 1, 3, 3);
    // For a region, SelectObject answers with the kind of clip and not with the object selected
    // before, so this result must not be selected back or deleted.
    EXPECT_EQ(reinterpret_cast<intptr_t>(SelectObject(d.Dc, r)), SIMPLEREGION);
    SetRectRgn(r, 0, 0, 0, 0);
    GetClipBox(d.Dc, &box);
    EXPECT_EQ(box, Rect(1, 1, 3, 3));
    // The region was emptied above, so the union adds nothing and the clip stays one box. Set to
    // {2, 0, 4, 2} below, it overlaps {1, 1, 3, 3} only at pixel (2, 1), and the stepped shape
    // needs more than one box.
    EXPECT_EQ(ExtSelectClipRgn(d.Dc, r, RGN_OR), SIMPLEREGION);
    SetRectRgn(r, 2, 0, 4, 2);
    EXPECT_EQ(ExtSelectClipRgn(d.Dc, r, RGN_OR), COMPLEXREGION);
    // A null region is accepted as a copy, where it removes the clip, but is an error in any other
    // mode such as this one.
    EXPECT_EQ(ExtSelectClipRgn(d.Dc, nullptr, RGN_AND), ERROR);
    EXPECT_EQ(SelectClipRgn(d.Dc, nullptr), SIMPLEREGION);
    GetClipBox(d.Dc, &box);
    EXPECT_EQ(box, Rect(0, 0, 10, 10));
    DeleteObject(r);
    DeleteObject(probe);
}

TEST(DeviceContexts, SaveAndRestoreWithRelativeLevels) {
    test::Dib32 d(8, 8);
    HBRUSH red = CreateSolidBrush(0xFF);
    // SaveDC answers with the number of the level it made. Level 1 holds the untouched state,
    // level 2 the red brush with viewport origin (1, 1), and level 3 the origin (2, 2).
    EXPECT_EQ(SaveDC(d.Dc), 1);
    SetViewportOrgEx(d.Dc, 1, 1, nullptr);
    SelectObject(d.Dc, red);
    SetBkColor(d.Dc, 0x00FF00);
    IntersectClipRect(d.Dc, 0, 0, 2, 2);
    EXPECT_EQ(SaveDC(d.Dc), 2);
    SetViewportOrgEx(d.Dc, 2, 2, nullptr);
    EXPECT_EQ(SaveDC(d.Dc), 3);
    // A negative level counts back from the newest: -1 brings back level 3 and drops it, so the
    // same call below reaches level 2.
    EXPECT_TRUE(RestoreDC(d.Dc, -1));
    POINT o;
    GetViewportOrgEx(d.Dc, &o);
    EXPECT_EQ(o, Point(2, 2));
    EXPECT_TRUE(RestoreDC(d.Dc, -1));
    GetViewportOrgEx(d.Dc, &o);
    EXPECT_EQ(o, Point(1, 1));
    EXPECT_EQ(GetCurrentObject(d.Dc, OBJ_BRUSH), red);
    EXPECT_FALSE(RestoreDC(d.Dc, 2)) << "level 2 was consumed";
    // One level is left at this point, so counting two back goes past the first and fails without
    // changing anything.
    EXPECT_FALSE(RestoreDC(d.Dc, -2));
    // A positive number names the level itself. Level 1 was saved before the brush, the background
    // colour and the clip were set, so all of them go back to their defaults.
    EXPECT_TRUE(RestoreDC(d.Dc, 1));
    EXPECT_EQ(GetCurrentObject(d.Dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetBkColor(d.Dc), 0xFFFFFFu);
    RECT box;
    GetClipBox(d.Dc, &box);
    EXPECT_EQ(box, Rect(0, 0, 8, 8));
    // Deleting works because neither the DC nor a saved level holds the brush any more.
    EXPECT_TRUE(DeleteObject(red)) << "no longer selected";
    EXPECT_FALSE(RestoreDC(d.Dc, 1));
}

TEST(DeviceContexts, ModesTextStateAndCaps) {
    test::Dib32 d(2, 2);
    // The setters answer with the value before the call, so these first lines also check the
    // defaults of a new DC.
    EXPECT_EQ(SetBkMode(d.Dc, TRANSPARENT), OPAQUE);
    // An unknown mode gives 0 and changes nothing; the text state read below still has
    // TRANSPARENT.
    EXPECT_EQ(SetBkMode(d.Dc, 3), 0);
    EXPECT_EQ(SetTextColor(d.Dc, 0x123456), 0u);
    EXPECT_EQ(SetTextAlign(d.Dc, TA_BASELINE | TA_CENTER), 0u);
    EXPECT_EQ(SetROP2(d.Dc, R2_XORPEN), R2_COPYPEN);
    EXPECT_EQ(SetStretchBltMode(d.Dc, HALFTONE), BLACKONWHITE);
    EXPECT_EQ(GetStretchBltMode(d.Dc), HALFTONE);
    gdi::TTextState* ts = gdi::TextState(d.Dc);
    ASSERT_NE(ts, nullptr);
    EXPECT_EQ(ts->TextColor, 0x123456u);
    EXPECT_EQ(ts->BkMode, TRANSPARENT);
    EXPECT_EQ(ts->TextAlign, TA_BASELINE | TA_CENTER);
    HFONT f = CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    SelectObject(d.Dc, f);
    // The pointer was fetched before the font was selected, so this also shows that it refers to
    // the live state of the DC and not to a snapshot.
    EXPECT_EQ(ts->Font, f);
    EXPECT_EQ(gdi::FontLogFont(f)->lfHeight, -20);
    EXPECT_EQ(gdi::FontLogFont(nullptr), nullptr);
    EXPECT_EQ(gdi::TextState(nullptr), nullptr);
    // The font has to be out of the DC before it can be deleted.
    SelectObject(d.Dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
    EXPECT_EQ(GetDeviceCaps(d.Dc, BITSPIXEL) * GetDeviceCaps(d.Dc, PLANES), 32);
    EXPECT_EQ(GetDeviceCaps(d.Dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(d.Dc, NUMCOLORS), -1);
    EXPECT_EQ(GetDeviceCaps(d.Dc, HORZRES), 1280);
    SetScreenSize(1920, 1080);
    EXPECT_EQ(GetDeviceCaps(d.Dc, HORZRES), 1920);
    EXPECT_EQ(GetDeviceCaps(d.Dc, VERTRES), 1080);
    // The screen size is set without naming a DC, so it outlasts this test. It is put back to the
    // width of 1280 that the check above expects at the start.
    SetScreenSize(1280, 1024);
    EXPECT_NE(GetDeviceCaps(d.Dc, RASTERCAPS) & RC_STRETCHBLT, 0);
    EXPECT_EQ(GetDeviceCaps(nullptr, BITSPIXEL), 0);
}

TEST(DeviceContexts, PixelsAndTextEngineHooks) {
    // Starts as black with an alpha of 0xFF. Drawing writes alpha 0, so the top byte tells a pixel
    // that was drawn black from one that was not touched.
    test::Dib32 d(4, 3, 0xFF000000);
    // The colour has red in its low byte while the pixel has it in the third, so 0x0000FF is
    // stored as 0x00FF0000 and read back as 0x0000FF.
    EXPECT_EQ(SetPixel(d.Dc, 1, 1, 0x0000FF), 0x0000FFu);
    EXPECT_EQ(d.At(1, 1), 0x00FF0000u) << "drawing writes alpha 0";
    EXPECT_EQ(GetPixel(d.Dc, 1, 1), 0x0000FFu);
    EXPECT_EQ(GetPixel(d.Dc, 4, 0), CLR_INVALID);
    EXPECT_FALSE(SetPixelV(d.Dc, -1, 0, 0));
    // Coverage blending: 0 keeps, 255 paints, 128 mixes; clipped to the DC.
    IntersectClipRect(d.Dc, 0, 0, 3, 3);
    // White over black at coverage 128 gives 255 * 128 / 255 = 128, or 0x80 in each channel.
    // Coverage 0 leaves the pixel as it is, its alpha included, and the last 255 falls on column
    // 3, which the clip cuts off.
    const uint8_t cov[4] = {0, 255, 128, 255};
    EXPECT_TRUE(gdi::BlendCoverage(d.Dc, 0, 0, cov, 4, 1, 4, 0xFFFFFF));
    EXPECT_EQ(d.At(0, 0), 0xFF000000u);
    EXPECT_EQ(d.At(1, 0), 0x00FFFFFFu);
    EXPECT_EQ(d.At(2, 0), 0x00808080u);
    EXPECT_EQ(d.At(3, 0), 0xFF000000u) << "outside the clip";
    // The extra rectangle narrows the fill: {0, 1, 4, 3} and {0, 2, 2, 3} share just the pixels
    // (0, 2) and (1, 2). Pixel (2, 2) is to the right of them and (0, 1) above, so both keep their
    // old value.
    TRect extra{0, 2, 2, 3};
    EXPECT_TRUE(gdi::FillSolidRect(d.Dc, TRect{0, 1, 4, 3}, 0x00FF00, &extra));
    EXPECT_EQ(d.At(1, 2), 0x0000FF00u);
    EXPECT_EQ(d.At(2, 2), 0xFF000000u);
    EXPECT_EQ(d.At(0, 1), 0xFF000000u);
    MoveToEx(d.Dc, 3, 2, nullptr);
    EXPECT_EQ(*gdi::CurrentPosition(d.Dc), Point(3, 2));
}

} // namespace
} // namespace kx
