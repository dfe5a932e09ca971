#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include "tests/platform/win/TestWindow.h"

namespace kx::test {
namespace {

// GDI writes alpha 0 into 32-bit targets; a COLORREF 0x00BBGGRR becomes 0x00RRGGBB.
constexpr uint32_t Px(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
constexpr COLORREF kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

HRGN RegionOf(const std::vector<TRect>& rects) {
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    for (const TRect& b : rects) {
        HRGN one = CreateRectRgnIndirect(&b);
        CombineRgn(r, r, one, RGN_OR);
        DeleteObject(one);
    }
    return r;
}

class Paint : public TWinTest {
protected:
    static uint32_t Pixel(HWND top, int x, int y) {
        for (const TDesktopWindow& d : Desktop::TopLevelWindows())
            if (d.Handle == top) {
                EXPECT_TRUE(x >= 0 && y >= 0 && x < d.Surface.Width && y < d.Surface.Height);
                return d.Surface.Bits[static_cast<size_t>(y) * d.Surface.Stride + x];
            }
        ADD_FAILURE() << "not a visible top-level window";
        return 0xDEADBEEF;
    }
    static void Fill(HWND h, TRect r, COLORREF c, bool window = false) {
        HDC dc = window ? GetWindowDC(h) : GetDC(h);
        HBRUSH b = CreateSolidBrush(c);
        FillRect(dc, &r, b);
        DeleteObject(b);
        ReleaseDC(h, dc);
    }
    // A handler that paints the whole client in one colour and notes rcPaint.
    static THandler Painter(COLORREF c, std::vector<TRect>* painted = nullptr, std::vector<BOOL>* erase = nullptr) {
        return [=](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m != WM_PAINT) return std::nullopt;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            if (painted) painted->push_back(ps.rcPaint);
            if (erase) erase->push_back(ps.fErase);
            RECT all{0, 0, 1000, 1000};
            HBRUSH b = CreateSolidBrush(c);
            FillRect(dc, &all, b);
            DeleteObject(b);
            EndPaint(h, &ps);
            return 0;
        };
    }
};

TEST_F(Paint, BeginPaintIsClippedToTheUpdateRegion) {
    std::vector<TRect> painted;
    std::vector<BOOL> erase;
    HWND h = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, nullptr, 0, "KxTest", Painter(kRed, &painted, &erase));
    PumpUntilIdle();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0], TRect(0, 0, 100, 100));
    Fill(h, {0, 0, 100, 100}, kBlue);
    RECT a{10, 10, 30, 30}, b{50, 50, 60, 70};
    InvalidateRect(h, &a, FALSE);
    InvalidateRect(h, &b, FALSE);
    RECT u;
    ASSERT_TRUE(GetUpdateRect(h, &u, FALSE));
    EXPECT_EQ(u, TRect(10, 10, 60, 70));
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetUpdateRgn(h, rgn, FALSE), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(rgn, 15, 15));
    EXPECT_FALSE(PtInRegion(rgn, 40, 40));
    DeleteObject(rgn);
    painted.clear();
    PumpUntilIdle();
    ASSERT_EQ(painted.size(), 1u) << "one WM_PAINT for the whole update region";
    EXPECT_EQ(painted[0], TRect(10, 10, 60, 70));
    struct Case { int x, y; COLORREF c; };
    const Case cases[] = {{10, 10, kRed}, {29, 29, kRed}, {30, 30, kBlue}, {40, 40, kBlue}, {50, 50, kRed},
                          {59, 69, kRed}, {60, 69, kBlue}, {59, 70, kBlue}, {0, 0, kBlue}};
    for (const Case& c : cases) EXPECT_EQ(Pixel(h, c.x, c.y), Px(c.c)) << c.x << "," << c.y;
    EXPECT_FALSE(GetUpdateRect(h, nullptr, FALSE));
    // Validating part of the region leaves the rest to paint.
    InvalidateRect(h, nullptr, FALSE);
    RECT left{0, 0, 50, 100};
    ValidateRect(h, &left);
    GetUpdateRect(h, &u, FALSE);
    EXPECT_EQ(u, TRect(50, 0, 100, 100));
    ValidateRect(h, nullptr);
    EXPECT_FALSE(GetUpdateRect(h, nullptr, FALSE));
}

TEST_F(Paint, EraseWithTheClassBrush) {
    HBRUSH green = CreateSolidBrush(kGreen);
    Register("KxGreen", 0, green);
    Register("KxWindowColour", 0, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1)));
    std::vector<BOOL> erase;
    HWND h = Make(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50}, nullptr, 0, "KxGreen",
                  [&](HWND hw, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
                      if (m != WM_PAINT) return std::nullopt;
                      PAINTSTRUCT ps;
                      BeginPaint(hw, &ps);
                      erase.push_back(ps.fErase);
                      EndPaint(hw, &ps);
                      return 0;
                  });
    HWND sys = Make(WS_POPUP | WS_VISIBLE, {100, 0, 150, 50}, nullptr, 0, "KxWindowColour");
    HWND none = Make(WS_POPUP | WS_VISIBLE, {200, 0, 250, 50}, nullptr, 0, "KxTest", Painter(kRed, nullptr, &erase));
    PumpUntilIdle();
    EXPECT_EQ(Pixel(h, 25, 25), Px(kGreen));
    EXPECT_EQ(Pixel(sys, 25, 25), Px(GetSysColor(COLOR_WINDOW)));
    // Front window first: without a brush the erase is left to WM_PAINT.
    EXPECT_EQ(erase, (std::vector<BOOL>{TRUE, FALSE}));
    Fill(h, {0, 0, 50, 50}, kBlue);
    InvalidateRect(h, nullptr, FALSE);
    PumpUntilIdle();
    EXPECT_EQ(Pixel(h, 25, 25), Px(kBlue)) << "no erase asked";
    InvalidateRect(h, nullptr, TRUE);
    Log.clear();
    PumpUntilIdle();
    EXPECT_EQ(Pixel(h, 25, 25), Px(kGreen));
    EXPECT_EQ(Names(Ids(h, {WM_PAINT, WM_ERASEBKGND, WM_NCPAINT})), Names({WM_PAINT, WM_ERASEBKGND}));
    DestroyWindow(none);
    DestroyWindow(h);
    DeleteObject(green);
}

TEST_F(Paint, ClipChildrenDecidesWhetherTheParentPaintsOverChildren) {
    for (bool clip : {false, true}) {
        HWND parent = Make(WS_POPUP | WS_VISIBLE | (clip ? WS_CLIPCHILDREN : 0), {0, 0, 100, 100}, nullptr, 0,
                           "KxTest", Painter(kRed));
        HWND child = Make(WS_CHILD | WS_VISIBLE, {20, 20, 60, 60}, parent);
        PumpUntilIdle();
        Fill(child, {0, 0, 40, 40}, kBlue);
        Log.clear();
        InvalidateRect(parent, nullptr, FALSE);
        PumpUntilIdle();
        EXPECT_EQ(Pixel(parent, 10, 10), Px(kRed)) << clip;
        EXPECT_EQ(Pixel(parent, 30, 30), Px(clip ? kBlue : kRed)) << clip;
        EXPECT_EQ(Of(WM_PAINT, child).size(), clip ? 0u : 1u) << "the child is invalidated with a parent that does not clip it";
        DestroyWindow(parent);
    }
}

TEST_F(Paint, DeviceContextsAreOffsetAndClipped) {
    HWND top = Make(WS_POPUP | WS_BORDER | WS_VISIBLE, {0, 0, 102, 102});
    HWND lower = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, {20, 30, 60, 70}, top);
    HWND upper = Make(WS_CHILD | WS_VISIBLE, {40, 50, 80, 90}, top);
    SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    PumpUntilIdle();
    Fill(top, {-10, -10, 200, 200}, kBlue, true);
    EXPECT_EQ(Pixel(top, 0, 0), Px(kBlue)) << "the window DC reaches the frame";
    Fill(lower, {0, 0, 100, 100}, kRed);
    struct Case { int x, y; COLORREF c; };
    const Case cases[] = {{21, 31, kRed}, {20, 30, kBlue}, {21, 70, kRed}, {21, 71, kBlue},
                          {41, 51, kBlue} /* under upper: clipped by WS_CLIPSIBLINGS */, {40, 50, kRed}};
    for (const Case& c : cases) EXPECT_EQ(Pixel(top, c.x, c.y), Px(c.c)) << c.x << "," << c.y;
    HDC dc = GetDC(upper);
    EXPECT_EQ(WindowFromDC(dc), upper);
    RECT box;
    GetClipBox(dc, &box);
    EXPECT_EQ(box, TRect(0, 0, 40, 40));
    ReleaseDC(upper, dc);
    EXPECT_EQ(WindowFromDC(dc), nullptr);
    // The window region clips drawing.
    SetWindowRgn(top, CreateRectRgn(0, 0, 50, 50), FALSE);
    Fill(top, {0, 0, 100, 100}, kGreen, true);
    EXPECT_EQ(Pixel(top, 49, 49), Px(kGreen));
    EXPECT_EQ(Pixel(top, 50, 10), Px(kBlue));
    // GetDCEx with an extra region, in screen coordinates.
    HRGN extra = CreateRectRgn(0, 0, 10, 10);
    HDC ex = GetDCEx(top, extra, DCX_WINDOW | DCX_INTERSECTRGN);
    RECT all{0, 0, 100, 100};
    HBRUSH b = CreateSolidBrush(kRed);
    FillRect(ex, &all, b);
    DeleteObject(b);
    ReleaseDC(top, ex);
    DeleteObject(extra);
    EXPECT_EQ(Pixel(top, 9, 9), Px(kRed));
    EXPECT_EQ(Pixel(top, 10, 9), Px(kGreen));
}

// Each sibling above is cut where it overlaps, also when an earlier cut
// has already shrunk what is left, and a shaped one only by its shape; the
// same for the children a parent clips.
TEST_F(Paint, SiblingsAboveAndClippedChildrenAreCutWhereTheyOverlap) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND lower = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, {10, 10, 90, 90}, top);
    Make(WS_CHILD | WS_VISIBLE, {0, 0, 50, 100}, top);    // the left half
    Make(WS_CHILD | WS_VISIBLE, {60, 60, 70, 70}, top);   // inside what the left half leaves
    HWND shaped = Make(WS_CHILD | WS_VISIBLE, {70, 10, 100, 40}, top);
    SetWindowRgn(shaped, CreateRectRgn(0, 0, 10, 10), FALSE);
    Make(WS_CHILD | WS_VISIBLE, {90, 90, 100, 100}, top); // touches a corner only
    SetWindowPos(lower, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    PumpUntilIdle();
    Fill(top, {0, 0, 100, 100}, kBlue, true);
    Fill(lower, {0, 0, 80, 80}, kRed);
    struct Case { int x, y; COLORREF c; };
    const Case siblings[] = {{49, 50, kBlue}, {50, 50, kRed},  {60, 60, kBlue}, {69, 69, kBlue}, {70, 70, kRed},
                             {59, 65, kRed},  {70, 10, kBlue}, {79, 19, kBlue}, {80, 19, kRed},  {75, 30, kRed},
                             {89, 89, kRed},  {90, 89, kBlue}};
    for (const Case& c : siblings) EXPECT_EQ(Pixel(top, c.x, c.y), Px(c.c)) << "sibling case " << c.x << "," << c.y;

    HWND parent = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {200, 0, 300, 100});
    HWND half = Make(WS_CHILD | WS_VISIBLE, {0, 0, 100, 50}, parent);
    HWND round = Make(WS_CHILD | WS_VISIBLE, {40, 60, 60, 80}, parent);
    SetWindowRgn(round, CreateRectRgn(5, 5, 15, 15), FALSE);
    PumpUntilIdle();
    Fill(half, {0, 0, 100, 100}, kBlue);
    Fill(round, {0, 0, 100, 100}, kBlue);
    Fill(parent, {0, 0, 100, 100}, kRed);
    const Case children[] = {{50, 49, kBlue}, {50, 50, kRed}, {45, 65, kBlue}, {54, 74, kBlue},
                             {55, 75, kRed},  {44, 64, kRed}, {99, 99, kRed}};
    for (const Case& c : children) EXPECT_EQ(Pixel(parent, c.x, c.y), Px(c.c)) << "child case " << c.x << "," << c.y;
}

// A child's paint over a parent of its own, the parent a child of the
// top-level: what the child paints (its whole client, for the part of it
// invalidated) shows exactly where nothing above it, no shape on its way up
// and no child of its own that it clips takes it away. Each case changes one
// thing from the plain one.
TEST_F(Paint, AChildsPaintShowsWhereNothingCutsIntoIt) {
    enum TCut { cNone, cPart, cParentShape, cParentShapeHolds, cOwnShape, cOwnShapeHolds, cParentsSiblingAbove, cOwnChild, cFrame };
    struct Case {
        const char* Name;
        TCut Cut;
        std::vector<std::pair<TPoint, bool>> Points; // top-level pixels: painted red or not
    };
    // The child spans (30, 30) - (70, 70) of the top-level, its parent (20, 20) - (90, 90).
    const Case cases[] = {
        {"plain", cNone, {{{30, 30}, true}, {{69, 69}, true}, {{29, 30}, false}, {{70, 69}, false}}},
        {"part invalidated", cPart, {{{40, 40}, true}, {{49, 44}, true}, {{50, 40}, false}, {{39, 40}, false}}},
        {"parent's shape", cParentShape, {{{30, 30}, true}, {{49, 49}, true}, {{50, 30}, false}, {{69, 69}, false}}},
        {"parent's shape of holes around the child", cParentShapeHolds,
         {{{30, 30}, true}, {{69, 69}, true}, {{29, 30}, false}, {{70, 69}, false}}},
        {"own shape", cOwnShape, {{{30, 30}, true}, {{49, 49}, true}, {{50, 50}, false}, {{69, 69}, false}}},
        {"own shape past its rectangle", cOwnShapeHolds,
         {{{30, 30}, true}, {{69, 69}, true}, {{29, 30}, false}, {{70, 69}, false}}},
        {"parent's sibling above", cParentsSiblingAbove,
         {{{30, 30}, true}, {{59, 69}, true}, {{60, 30}, false}, {{69, 69}, false}}},
        {"own clipped child", cOwnChild, {{{30, 30}, true}, {{69, 69}, true}, {{40, 40}, false}, {{44, 44}, false}}},
        {"frame", cFrame, {{{32, 32}, true}, {{67, 67}, true}, {{30, 30}, false}, {{69, 69}, false}}},
    };
    for (const Case& c : cases) {
        HWND top = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 100, 100});
        HWND parent = Make(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, {20, 20, 90, 90}, top);
        const DWORD style = WS_CHILD | WS_VISIBLE | (c.Cut == cOwnChild ? WS_CLIPCHILDREN : 0) |
                            (c.Cut == cFrame ? WS_BORDER : 0);
        // The frame case's child keeps its client at (32, 32) - (68, 68): a two-pixel border of its own.
        HWND child = Make(style, {10, 10, 50, 50}, parent, c.Cut == cFrame ? WS_EX_STATICEDGE : 0, "KxTest",
                          Painter(kRed));
        if (c.Cut == cParentShape) SetWindowRgn(parent, CreateRectRgn(0, 0, 30, 30), FALSE);
        // Shapes of more than one box that still hold all of the child.
        if (c.Cut == cParentShapeHolds) {
            const RECT boxes[] = {{0, 0, 70, 5}, {0, 5, 55, 60}, {60, 5, 70, 60}, {0, 60, 70, 70}};
            SetWindowRgn(parent, CreateRectListRgn(boxes, 4), FALSE);
        }
        if (c.Cut == cOwnShape) SetWindowRgn(child, CreateRectRgn(0, 0, 20, 20), FALSE);
        if (c.Cut == cOwnShapeHolds) {
            const RECT boxes[] = {{-5, 0, 40, 40}, {45, 0, 50, 5}};
            SetWindowRgn(child, CreateRectListRgn(boxes, 2), FALSE);
        }
        if (c.Cut == cParentsSiblingAbove) {
            HWND above = Make(WS_CHILD | WS_VISIBLE, {60, 0, 100, 100}, top);
            SetWindowPos(above, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        }
        if (c.Cut == cOwnChild) Make(WS_CHILD | WS_VISIBLE, {10, 10, 15, 15}, child);
        PumpUntilIdle();
        Fill(top, {0, 0, 100, 100}, kBlue);
        Fill(parent, {0, 0, 100, 100}, kBlue);
        if (c.Cut == cOwnChild)
            for (HWND k = GetWindow(child, GW_CHILD); k; k = GetWindow(k, GW_HWNDNEXT)) Fill(k, {0, 0, 50, 50}, kBlue);
        if (c.Cut == cFrame) Fill(child, {0, 0, 50, 50}, kBlue, true);
        else Fill(child, {0, 0, 50, 50}, kBlue);
        if (c.Cut == cPart) {
            RECT part{10, 10, 20, 15};
            InvalidateRect(child, &part, FALSE);
        } else {
            // The frame case's update reaches the frame, which the paint
            // leaves alone: the frame itself is not to be redrawn.
            RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | (c.Cut == cFrame ? RDW_FRAME | RDW_NOFRAME : 0));
        }
        UpdateWindow(child);
        for (const auto& [pt, painted] : c.Points)
            EXPECT_EQ(Pixel(top, pt.X, pt.Y) == Px(kRed), painted) << c.Name << " at " << pt.X << "," << pt.Y;
        DestroyWindow(top);
    }
}

// A child reaching past its parent's client area shows only inside it: the
// parent's window DC still reaches the frame beneath the child, the child's
// own DC does not.
TEST_F(Paint, AChildPastTheClientAreaLeavesTheFrameToItsParent) {
    HWND parent = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_THICKFRAME, {0, 0, 100, 100});
    PumpUntilIdle();
    RECT client{};
    GetClientRect(parent, &client);
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    ASSERT_GT(origin.Y, 0);
    ASSERT_LT(origin.Y + client.Bottom, 100);
    // From 10 above the client's bottom edge to 10 past the window's.
    HWND child = Make(WS_CHILD | WS_VISIBLE, {10, client.Bottom - 10, 50, 110 - origin.Y}, parent);
    PumpUntilIdle();
    Fill(child, {0, 0, 100, 100}, kBlue);
    Fill(parent, {0, 0, 100, 100}, kRed, true);
    const int x = origin.X + 30, inside = origin.Y + client.Bottom - 5, frame = origin.Y + client.Bottom + 1;
    EXPECT_EQ(Pixel(parent, x, inside), Px(kBlue)) << "the child's part in the client";
    EXPECT_EQ(Pixel(parent, x, frame), Px(kRed)) << "the frame beneath the child";
    EXPECT_EQ(Pixel(parent, x, 99), Px(kRed)) << "the frame's outer edge beneath the child";
    Fill(child, {0, 0, 100, 100}, kGreen);
    EXPECT_EQ(Pixel(parent, x, inside), Px(kGreen));
    EXPECT_EQ(Pixel(parent, x, frame), Px(kRed)) << "the child's DC stops at the client's edge";
}

TEST_F(Paint, FrameIsPaintedInTheCaptionColours) {
    HWND a = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, {0, 0, 200, 100});
    HWND b = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, {300, 0, 500, 100});
    PumpUntilIdle();
    SetActiveWindow(a);
    PumpUntilIdle();
    // The caption of a fixed frame starts 3 pixels in and is 18 high, with a line beneath.
    EXPECT_EQ(Pixel(a, 100, 10), Px(GetSysColor(COLOR_ACTIVECAPTION)));
    EXPECT_EQ(Pixel(b, 100, 10), Px(GetSysColor(COLOR_INACTIVECAPTION)));
    EXPECT_EQ(Pixel(a, 100, 3), Px(GetSysColor(COLOR_ACTIVECAPTION)));
    EXPECT_EQ(Pixel(a, 100, 20), Px(GetSysColor(COLOR_ACTIVECAPTION)));
    EXPECT_EQ(Pixel(a, 100, 21), Px(GetSysColor(COLOR_BTNFACE)));
    // The caption text is drawn in the caption text colour after the icon, and nowhere else.
    SetWindowText(a, "Hello");
    int textPixels = 0, stray = 0;
    for (int y = 3; y < 21; ++y)
        for (int x = 3; x < 197; ++x) {
            uint32_t p = Pixel(a, x, y);
            bool inText = x >= 23 && x < 120;
            bool inClose = x >= 179;
            if (p == Px(GetSysColor(COLOR_CAPTIONTEXT)) && inText) ++textPixels;
            if (!inText && !inClose && p != Px(GetSysColor(COLOR_ACTIVECAPTION))) ++stray;
        }
    EXPECT_GT(textPixels, 10);
    EXPECT_EQ(stray, 0);
    SetActiveWindow(b);
    EXPECT_EQ(Pixel(a, 100, 10), Px(GetSysColor(COLOR_INACTIVECAPTION))) << "WM_NCACTIVATE repaints the frame";
    EXPECT_EQ(Pixel(b, 100, 10), Px(GetSysColor(COLOR_ACTIVECAPTION)));
}

// Invalidating and validating a parent's area with its children reaches
// each child with exactly its part: a rectangle and a region of two boxes
// over a grid of children (one hidden), then a validation across some.
TEST_F(Paint, ChildrenGetTheirPartOfTheInvalidatedArea) {
    HWND parent = Make(WS_POPUP | WS_VISIBLE | WS_BORDER, {0, 0, 130, 110});
    std::vector<std::pair<HWND, TRect>> children;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const TRect r{5 + x * 24, 5 + y * 24, 25 + x * 24, 25 + y * 24};
            children.push_back({Make(WS_CHILD | (x == 2 && y == 1 ? 0 : WS_VISIBLE), r, parent), r});
        }
    PumpUntilIdle();
    // What a child should hold: the parent's area on it, in its own coordinates.
    auto partOf = [](HRGN area, const TRect& at) {
        HRGN r = CreateRectRgnIndirect(&at);
        CombineRgn(r, r, area, RGN_AND);
        OffsetRgn(r, -at.Left, -at.Top);
        return r;
    };
    HRGN shapes[] = {RegionOf({{30, 20, 71, 63}}), RegionOf({{0, 0, 40, 12}, {50, 40, 130, 77}})};
    HRGN validated = RegionOf({{0, 30, 60, 55}});
    for (HRGN area : shapes) {
        RedrawWindow(parent, nullptr, area, RDW_INVALIDATE | RDW_ALLCHILDREN);
        HRGN left = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(left, area, validated, RGN_DIFF);
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t i = 0; i < children.size(); ++i) {
                const auto& [h, at] = children[i];
                HRGN want = partOf(pass ? left : area, at), got = CreateRectRgn(0, 0, 0, 0);
                const bool hidden = i == 7;
                const int kind = GetUpdateRgn(h, got, FALSE);
                RECT box;
                if (hidden || GetRgnBox(want, &box) == NULLREGION) {
                    EXPECT_TRUE(kind == NULLREGION || GetRgnBox(got, &box) == NULLREGION) << i << " pass " << pass;
                } else {
                    EXPECT_TRUE(EqualRgn(got, want)) << i << " pass " << pass;
                }
                DeleteObject(want);
                DeleteObject(got);
            }
            RedrawWindow(parent, nullptr, validated, RDW_VALIDATE | RDW_ALLCHILDREN);
        }
        DeleteObject(left);
        RedrawWindow(parent, nullptr, nullptr, RDW_VALIDATE | RDW_ALLCHILDREN);
    }
    for (HRGN r : shapes) DeleteObject(r);
    DeleteObject(validated);
}

// A window's own update region after region invalidations: each given
// region cut to the client (or, with RDW_FRAME, kept over the frame too),
// the regions or-ed together, the frame painted exactly when a region with
// RDW_FRAME reaches past the client, and the caller's regions left as given.
TEST_F(Paint, InvalidatedRegionsMakeTheUpdateRegionExactly) {
    HWND h = Make(WS_POPUP | WS_VISIBLE | WS_BORDER, {0, 0, 130, 110});
    PumpUntilIdle();
    RECT c, w;
    GetClientRect(h, &c);
    GetWindowRect(h, &w);
    const TRect client(c);
    ASSERT_EQ(TRect(w).Width(), client.Width() + 2) << "a border of one pixel";
    struct TStep {
        std::vector<TRect> Rects; // client coordinates
        UINT Flags;
    };
    const UINT inv = RDW_INVALIDATE | RDW_ERASE;
    // A grid of boxes, as the gaps around a form's children make.
    std::vector<TRect> grid;
    for (int y = 2; y + 6 <= client.Bottom; y += 9)
        for (int x = (y / 9) % 3; x + 4 <= client.Right; x += 7) grid.push_back({x, y, x + 4, y + 6});
    // Onto the one-pixel border, and past the window too.
    std::vector<TRect> gridPast = grid, gridOut = grid;
    gridPast.push_back({-1, 40, 20, 44});
    gridPast.push_back({client.Right - 3, 0, client.Right + 1, 3});
    gridOut.push_back({-30, 40, 20, 44});
    gridOut.push_back({client.Right - 3, -9, client.Right + 5, 3});
    const struct {
        const char* Name;
        std::vector<TStep> Steps;
    } cases[] = {
        {"many boxes inside", {{grid, inv}}},
        {"two regions inside", {{{{3, 3, 20, 9}, {40, 30, 60, 50}}, inv}, {{{10, 5, 50, 35}, {70, 2, 90, 4}}, inv}}},
        {"many boxes, some past the client", {{gridPast, inv}}},
        {"many boxes past the client, with the frame", {{gridPast, inv | RDW_FRAME}}},
        {"many boxes past the window, with the frame", {{gridOut, inv | RDW_FRAME}}},
        {"inside, with the frame", {{grid, inv | RDW_FRAME}}},
        {"onto a pending region, past the client with the frame",
         {{{{3, 3, 20, 9}, {40, 30, 60, 50}}, inv}, {gridPast, inv | RDW_FRAME}}},
        {"empty", {{{}, inv}}},
    };
    for (const auto& k : cases) {
        HRGN want = CreateRectRgn(0, 0, 0, 0);
        bool framed = false;
        std::vector<HRGN> given;
        for (const TStep& st : k.Steps) {
            const bool frame = (st.Flags & RDW_FRAME) != 0;
            std::vector<TRect> kept;
            for (const TRect& r : st.Rects) {
                // The frame's part lies outside the client: the update
                // region (client coordinates) holds only the client's part.
                kept.push_back(r.Intersected(client));
                if (frame && r.Intersected(client) != r) framed = true;
            }
            HRGN part = RegionOf(kept);
            CombineRgn(want, want, part, RGN_OR);
            DeleteObject(part);
            given.push_back(RegionOf(st.Rects));
            RedrawWindow(h, nullptr, given.back(), st.Flags);
        }
        HRGN got = CreateRectRgn(0, 0, 0, 0);
        GetUpdateRgn(h, got, FALSE);
        EXPECT_TRUE(EqualRgn(got, want)) << k.Name;
        for (size_t i = 0; i < given.size(); ++i) {
            HRGN as = RegionOf(k.Steps[i].Rects);
            EXPECT_TRUE(EqualRgn(given[i], as)) << k.Name << ": region " << i << " changed";
            DeleteObject(as);
            DeleteObject(given[i]);
        }
        Log.clear();
        UpdateWindow(h);
        EXPECT_EQ(Ids(h, {WM_NCPAINT}).size(), framed ? 1u : 0u) << k.Name;
        DeleteObject(got);
        DeleteObject(want);
    }
}

TEST_F(Paint, RedrawWindowFlags) {
    HWND parent = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER, {0, 0, 100, 100});
    HWND child = Make(WS_CHILD | WS_VISIBLE, {10, 10, 50, 50}, parent);
    PumpUntilIdle();
    struct Case {
        const char* name;
        UINT flags;
        std::vector<std::pair<HWND, UINT>> now;  // sent during the call
        bool parentPending, childPending;        // left for the queue
    };
    std::vector<UINT> paintMsgs = {WM_NCPAINT, WM_ERASEBKGND, WM_PAINT};
    const Case cases[] = {
        {"invalidate", RDW_INVALIDATE, {}, true, false},
        {"all children", RDW_INVALIDATE | RDW_ALLCHILDREN, {}, true, true},
        {"erase now", RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW, {{parent, WM_ERASEBKGND}}, true, false},
        {"frame and erase now", RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ERASENOW,
         {{parent, WM_NCPAINT}, {parent, WM_ERASEBKGND}}, true, false},
        {"update now", RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN,
         {{parent, WM_ERASEBKGND}, {parent, WM_PAINT}, {child, WM_ERASEBKGND}, {child, WM_PAINT}}, false, false},
        {"internal paint", RDW_INTERNALPAINT, {}, true, false},
    };
    for (const Case& c : cases) {
        Log.clear();
        RedrawWindow(parent, nullptr, nullptr, c.flags);
        EXPECT_EQ(Pairs(paintMsgs), c.now) << c.name;
        MSG m;
        bool parentPending = PeekMessage(&m, parent, WM_PAINT, WM_PAINT, PM_NOREMOVE) && m.hwnd == parent;
        EXPECT_EQ(parentPending, c.parentPending) << c.name;
        EXPECT_EQ(PeekMessage(&m, child, WM_PAINT, WM_PAINT, PM_NOREMOVE) != 0, c.childPending) << c.name;
        PumpUntilIdle();
    }
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    RedrawWindow(parent, nullptr, nullptr, RDW_VALIDATE | RDW_ALLCHILDREN);
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    // UpdateWindow paints at once; a hidden window is not painted.
    InvalidateRect(parent, nullptr, FALSE);
    Log.clear();
    UpdateWindow(parent);
    EXPECT_EQ(Ids(parent, {WM_PAINT}).size(), 1u);
    ShowWindow(parent, SW_HIDE);
    InvalidateRect(parent, nullptr, TRUE);
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(Paint, ScrollWindowMovesPixelsAndInvalidatesWhatIsExposed) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    PumpUntilIdle();
    Fill(h, {0, 0, 50, 100}, kRed);
    Fill(h, {50, 0, 100, 100}, kGreen);
    HWND child = Make(WS_CHILD | WS_VISIBLE, {60, 60, 70, 70}, h);
    PumpUntilIdle();
    RECT exposed;
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    int type = ScrollWindowEx(h, -10, 0, nullptr, nullptr, rgn, &exposed, SW_INVALIDATE | SW_SCROLLCHILDREN);
    EXPECT_EQ(type, SIMPLEREGION);
    EXPECT_EQ(exposed, TRect(90, 0, 100, 100));
    EXPECT_EQ(Pixel(h, 39, 5), Px(kRed));
    EXPECT_EQ(Pixel(h, 40, 5), Px(kGreen));
    RECT u;
    GetUpdateRect(h, &u, FALSE);
    EXPECT_EQ(u, TRect(90, 0, 100, 100));
    RECT cr;
    GetWindowRect(child, &cr);
    EXPECT_EQ(cr, TRect(50, 60, 60, 70)) << "children move with SW_SCROLLCHILDREN";
    DeleteObject(rgn);
}

TEST_F(Paint, LayeredWindows) {
    HWND plain = Make(WS_POPUP | WS_VISIBLE, {0, 0, 40, 40}, nullptr, WS_EX_LAYERED);
    EXPECT_TRUE(SetLayeredWindowAttributes(plain, COLORREF{0x030201}, 128, LWA_ALPHA | LWA_COLORKEY));
    COLORREF key;
    BYTE alpha;
    DWORD flags;
    ASSERT_TRUE(GetLayeredWindowAttributes(plain, &key, &alpha, &flags));
    EXPECT_EQ(key, COLORREF{0x030201});
    EXPECT_EQ(alpha, 128);
    EXPECT_EQ(flags, LWA_ALPHA | LWA_COLORKEY);
    HWND notLayered = Make(WS_POPUP, {0, 0, 10, 10});
    EXPECT_FALSE(SetLayeredWindowAttributes(notLayered, 0, 1, LWA_ALPHA));

    // Per-pixel alpha: the surface takes a copy of the given pixels.
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 4;
    bi.bmiHeader.biHeight = -2;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    auto* px = static_cast<uint32_t*>(bits);
    for (int i = 0; i < 8; ++i) px[i] = 0x80400000u + static_cast<uint32_t>(i);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, dib);
    HWND glow = Make(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10}, nullptr, WS_EX_LAYERED | WS_EX_TRANSPARENT);
    PumpUntilIdle();
    Log.clear();
    POINT pos{300, 200}, src{0, 0};
    SIZE size{4, 2};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 200, AC_SRC_ALPHA};
    ASSERT_TRUE(UpdateLayeredWindow(glow, nullptr, &pos, &size, mem, &src, 0, &blend, ULW_ALPHA));
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(dib);
    bool found = false;
    for (const TDesktopWindow& d : Desktop::TopLevelWindows()) {
        if (d.Handle != glow) continue;
        found = true;
        EXPECT_EQ(d.Rect, TRect(300, 200, 304, 202));
        EXPECT_TRUE(d.PerPixelAlpha);
        EXPECT_TRUE(d.Transparent);
        EXPECT_EQ(d.Alpha, 200);
        ASSERT_EQ(d.Surface.Width, 4);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(d.Surface.Bits[(i / 4) * d.Surface.Stride + i % 4], 0x80400000u + static_cast<uint32_t>(i));
    }
    EXPECT_TRUE(found);
    InvalidateRect(glow, nullptr, TRUE);
    PumpUntilIdle();
    EXPECT_TRUE(Of(WM_PAINT, glow).empty()) << "a window fed by UpdateLayeredWindow is not asked to paint";
    EXPECT_FALSE(GetLayeredWindowAttributes(glow, &key, &alpha, &flags));
}

// Leaving the layered style: a window faded by its attributes painted
// itself all along and keeps its pixels unasked; one whose picture was given
// whole is asked to paint what it now shows.
TEST_F(Paint, LeavingTheLayeredStyleRepaintsOnlyAWindowThatNeverPainted) {
    auto plainExStyle = [](HWND h) {
        SetWindowLong(h, GWL_EXSTYLE, static_cast<LONG>(GetWindowLong(h, GWL_EXSTYLE) & ~WS_EX_LAYERED));
    };
    HWND faded = Make(WS_POPUP | WS_VISIBLE, {0, 0, 40, 40}, nullptr, WS_EX_LAYERED);
    ASSERT_TRUE(SetLayeredWindowAttributes(faded, 0, 100, LWA_ALPHA));
    PumpUntilIdle();
    Fill(faded, {0, 0, 40, 40}, kRed);
    Log.clear();
    plainExStyle(faded);
    PumpUntilIdle();
    EXPECT_TRUE(Of(WM_PAINT, faded).empty());
    EXPECT_EQ(Pixel(faded, 20, 20), Px(kRed));
    bool opaque = false;
    for (const TDesktopWindow& d : Desktop::TopLevelWindows())
        if (d.Handle == faded) opaque = d.Alpha == 255 && !d.PerPixelAlpha;
    EXPECT_TRUE(opaque);

    HWND given = Make(WS_POPUP | WS_VISIBLE, {50, 0, 90, 40}, nullptr, WS_EX_LAYERED);
    PumpUntilIdle();
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 40, 40);
    HGDIOBJ old = SelectObject(mem, bmp);
    POINT src{0, 0};
    SIZE size{40, 40};
    ASSERT_TRUE(UpdateLayeredWindow(given, nullptr, nullptr, &size, mem, &src, 0, nullptr, ULW_OPAQUE));
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    Log.clear();
    plainExStyle(given);
    PumpUntilIdle();
    EXPECT_FALSE(Of(WM_PAINT, given).empty());
}

TEST_F(Paint, DesktopListsWindowsBackToFrontWithTheTopmostBandLast) {
    HWND owner = Make(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10});
    HWND topmost = Make(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10}, nullptr, WS_EX_TOPMOST);
    HWND owned = Make(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10}, owner);
    HWND other = Make(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10});
    HWND hidden = Make(WS_POPUP, {0, 0, 10, 10});
    auto order = [] {
        std::vector<HWND> r;
        for (const TDesktopWindow& d : Desktop::TopLevelWindows()) r.push_back(d.Handle);
        return r;
    };
    EXPECT_EQ(order(), (std::vector<HWND>{owner, owned, other, topmost}));
    uint64_t damage = Desktop::DamageCount();
    SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{other, owner, owned, topmost})) << "owned windows stay above their owner";
    EXPECT_GT(Desktop::DamageCount(), damage);
    SetWindowPos(other, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{owner, owned, topmost, other}));
    SetWindowPos(other, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{owner, owned, other, topmost}))
;
    SetWindowPos(owner, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order().front(), owner);
    EXPECT_FALSE(IsWindowVisible(hidden));
}

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

TEST_F(Paint, MovingAChildCopiesItsPixelsAndRepaintsWhatItUncovers) {
    HWND parent = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, nullptr, 0, "KxTest", Painter(kRed));
    HWND child = Make(WS_CHILD | WS_VISIBLE, {10, 10, 30, 30}, parent, 0, "KxTest", Painter(kGreen));
    PumpUntilIdle();
    EXPECT_EQ(Pixel(parent, 15, 15), Px(kGreen));
    Log.clear();
    SetWindowPos(child, nullptr, 50, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    PumpUntilIdle();
    EXPECT_TRUE(Of(WM_PAINT, child).empty()) << "its pixels were copied";
    EXPECT_EQ(Of(WM_PAINT, parent).size(), 1u);
    EXPECT_EQ(Pixel(parent, 55, 55), Px(kGreen));
    EXPECT_EQ(Pixel(parent, 15, 15), Px(kRed));
    // Part of the child was outside its parent: that part has to be painted after the move.
    SetWindowPos(child, nullptr, 90, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    PumpUntilIdle();
    Log.clear();
    SetWindowPos(child, nullptr, 70, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetUpdateRgn(child, rgn, FALSE), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(rgn, 5, 5)) << "the quarter that was visible was copied";
    EXPECT_TRUE(PtInRegion(rgn, 15, 5));
    EXPECT_TRUE(PtInRegion(rgn, 5, 15));
    DeleteObject(rgn);
    PumpUntilIdle();
    EXPECT_EQ(Of(WM_PAINT, child).size(), 1u);
    EXPECT_EQ(Pixel(parent, 85, 85), Px(kGreen));
    EXPECT_EQ(Pixel(parent, 75, 75), Px(kGreen));
}

TEST_F(Paint, ResizingMessagesAndKeptPixels) {
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 150}, nullptr, 0, "KxTest", Painter(kRed));
    PumpUntilIdle();
    HDC dc = GetDC(h);
    RECT r{0, 0, 10, 10};
    HBRUSH blue = CreateSolidBrush(kBlue);
    FillRect(dc, &r, blue);
    DeleteObject(blue);
    ReleaseDC(h, dc);
    Log.clear();
    SetWindowPos(h, nullptr, 0, 0, 300, 200, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    EXPECT_EQ(Names(Ids(h, {WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_NCCALCSIZE, WM_NCPAINT, WM_ERASEBKGND,
                            WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE})),
              Names({WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_NCCALCSIZE, WM_NCPAINT, WM_ERASEBKGND,
                     WM_WINDOWPOSCHANGED, WM_SIZE}));
    RECT u;
    ASSERT_TRUE(GetUpdateRect(h, &u, FALSE));
    EXPECT_EQ(u, TRect(0, 0, 292, 173)) << "the bounding box of the uncovered L";
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(h, rgn, FALSE);
    EXPECT_FALSE(PtInRegion(rgn, 5, 5)) << "what still fits is kept";
    EXPECT_TRUE(PtInRegion(rgn, 250, 5));
    DeleteObject(rgn);
    PumpUntilIdle();
    EXPECT_EQ(Pixel(h, 4 + 5, 23 + 5), Px(kBlue));
    EXPECT_EQ(Pixel(h, 4 + 250, 23 + 5), Px(kRed));
}

// A size step gives up the frame and what the client newly shows, and of
// the children only those that come to show there: one in the part that
// still fits keeps its pixels. The exposed part is erased before the size
// is told, or with the next paint when the caller defers the erase.
TEST_F(Paint, ASizeStepGivesUpTheFrameAndTheNewlyShownClient) {
    struct TCase {
        const char* Name;
        int W, H;
        UINT Extra;
        std::vector<TPoint> Given, Kept; // client coordinates after the step
        bool RevealedChildGiven;
    };
    // The frame is 4 a side: a 100 x 100 window has a 92 x 92 client.
    const TCase cases[] = {
        {"grow", 140, 120, 0, {{120, 5}, {5, 100}, {120, 100}}, {{5, 5}, {91, 91}}, true},
        {"grow, erase deferred", 140, 120, SWP_DEFERERASE, {{120, 5}, {5, 100}}, {{5, 5}, {91, 91}}, true},
        {"narrower, taller", 90, 130, 0, {{5, 100}, {81, 121}}, {{5, 5}, {81, 91}}, false},
        {"wider, shorter", 130, 90, 0, {{100, 5}, {121, 81}}, {{5, 5}, {91, 81}}, true},
        {"shrink", 80, 70, 0, {}, {{5, 5}, {71, 61}}, false},
    };
    THandler quiet = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_ERASEBKGND) return 1;
        return std::nullopt;
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.Name);
        HWND top = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_THICKFRAME, {0, 0, 100, 100}, nullptr, 0,
                        "KxTest", quiet);
        HWND kept = Make(WS_CHILD | WS_VISIBLE, {5, 5, 25, 25}, top);
        HWND revealed = Make(WS_CHILD | WS_VISIBLE, {98, 10, 118, 30}, top); // past the client until it grows
        PumpUntilIdle();
        RECT c;
        GetClientRect(top, &c);
        ASSERT_EQ(TRect(c), TRect(0, 0, 92, 92));
        Log.clear();
        SetWindowPos(top, nullptr, 0, 0, t.W, t.H, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE | t.Extra);
        const std::vector<UINT> order = Ids(top, {WM_ERASEBKGND, WM_WINDOWPOSCHANGED});
        const bool grows = t.W > 100 || t.H > 100;
        const bool erasedFirst = !order.empty() && order.front() == WM_ERASEBKGND;
        size_t framePaints = Of(WM_NCPAINT, top).size();
        EXPECT_EQ(erasedFirst, grows && !(t.Extra & SWP_DEFERERASE)) << Names(order);
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        GetUpdateRgn(top, rgn, FALSE);
        for (TPoint p : t.Given) EXPECT_TRUE(PtInRegion(rgn, p.X, p.Y)) << p.X << "," << p.Y;
        for (TPoint p : t.Kept) EXPECT_FALSE(PtInRegion(rgn, p.X, p.Y)) << p.X << "," << p.Y;
        DeleteObject(rgn);
        RECT u;
        EXPECT_FALSE(GetUpdateRect(kept, &u, FALSE));
        EXPECT_EQ(GetUpdateRect(revealed, &u, FALSE) != FALSE, t.RevealedChildGiven);
        Log.clear();
        UpdateWindow(top);
        EXPECT_EQ(Of(WM_ERASEBKGND, top).size(), (t.Extra & SWP_DEFERERASE) ? 1u : 0u);
        framePaints += Of(WM_NCPAINT, top).size();
        EXPECT_EQ(framePaints, 1u) << "the frame, painted once";
        EXPECT_FALSE(GetUpdateRect(top, &u, FALSE));
        DestroyWindow(top);
    }
}

// A resize keeps the pixels that still fit; what comes newly inside is
// black until painted, also where the window was wider or taller before,
// whether the surface keeps its rows or is made again for a larger size.
TEST_F(Paint, ResizedSurfaceKeepsWhatFitsAndStartsBlackElsewhere) {
    THandler quiet = [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_ERASEBKGND) return 1;
        if (m != WM_PAINT) return std::nullopt;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        return 0;
    };
    HWND h = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, nullptr, 0, "KxTest", quiet);
    PumpUntilIdle();
    Fill(h, {0, 0, 100, 100}, kBlue);
    struct Step {
        int W, H;
        std::vector<std::pair<TPoint, uint32_t>> Expect;
    } steps[] = {
        {60, 70, {{{10, 10}, Px(kBlue)}, {{59, 69}, Px(kBlue)}}},
        {120, 110, {{{10, 10}, Px(kBlue)}, {{59, 69}, Px(kBlue)}, {{80, 10}, 0u}, {{10, 90}, 0u}, {{119, 109}, 0u}}},
        {400, 300, {{{10, 10}, Px(kBlue)}, {{80, 10}, 0u}, {{399, 299}, 0u}, {{200, 50}, 0u}}},
        {90, 90, {{{10, 10}, Px(kBlue)}, {{80, 10}, 0u}}},
    };
    for (const Step& s : steps) {
        SetWindowPos(h, nullptr, 0, 0, s.W, s.H, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
        PumpUntilIdle();
        for (const auto& [p, c] : s.Expect) EXPECT_EQ(Pixel(h, p.X, p.Y), c) << s.W << " x " << s.H << " at " << p.X << "," << p.Y;
        Fill(h, {0, 0, 50, 50}, kBlue);
    }
}

// A new window region repaints the frame and what the new shape reveals;
// the client parts shown before and after keep their pixels, and a child
// there is not painted again.
TEST_F(Paint, ANewWindowRegionRepaintsOnlyTheFrameAndWhatItReveals) {
    HWND top = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_THICKFRAME, {0, 0, 100, 100});
    HWND inside = Make(WS_CHILD | WS_VISIBLE, {5, 5, 25, 25}, top);  // client coordinates
    HWND outside = Make(WS_CHILD | WS_VISIBLE, {60, 60, 80, 80}, top);
    SetWindowRgn(top, CreateRectRgn(0, 0, 50, 50), FALSE);
    PumpUntilIdle();
    ValidateRect(top, nullptr);
    struct Case { TRect Rgn; TPoint ClientPoint; bool Dirty; };
    // The region grows to the whole window, then shrinks again.
    const Case grow[] = {{{0, 0, 100, 100}, {70, 70}, true}, {{0, 0, 100, 100}, {10, 10}, false}};
    const Case shrink[] = {{{0, 0, 60, 60}, {10, 10}, false}, {{0, 0, 60, 60}, {45, 45}, false}};
    for (const auto& step : {std::vector<Case>(std::begin(grow), std::end(grow)),
                             std::vector<Case>(std::begin(shrink), std::end(shrink))}) {
        Log.clear();
        SetWindowRgn(top, CreateRectRgn(step[0].Rgn.Left, step[0].Rgn.Top, step[0].Rgn.Right, step[0].Rgn.Bottom), TRUE);
        EXPECT_FALSE(Of(WM_NCPAINT, top).empty()) << "the frame is drawn again";
        HRGN update = CreateRectRgn(0, 0, 0, 0);
        GetUpdateRgn(top, update, FALSE);
        for (const Case& c : step)
            EXPECT_EQ(PtInRegion(update, c.ClientPoint.X, c.ClientPoint.Y) != FALSE, c.Dirty)
                << c.ClientPoint.X << "," << c.ClientPoint.Y;
        DeleteObject(update);
        PumpUntilIdle();
        EXPECT_TRUE(Of(WM_PAINT, inside).empty());
        ValidateRect(top, nullptr);
    }
    (void)outside;
}

// The children a new window region reaches, each where it is reached: one
// under the hole the new shape fills, one reaching past the client into the
// frame that is drawn again, and one neither touches, not at all. With every
// child inside the client and with one reaching past it.
TEST_F(Paint, ANewWindowRegionInvalidatesTheChildrenItReaches) {
    struct TKid {
        TRect At;       // the top-level's window coordinates
        TRect Expected; // the child's coordinates; empty when it is not reached
    };
    struct Case {
        const char* Name;
        std::vector<TKid> Kids;
    };
    // The old shape has a hole at (40, 40) - (60, 60) that the new one fills.
    const Case cases[] = {
        {"all inside the client", {{{35, 35, 55, 55}, {5, 5, 20, 20}}, {{70, 70, 90, 90}, {}}, {{20, 20, 30, 30}, {}}}},
        {"one past the client",
         {{{35, 35, 55, 55}, {5, 5, 20, 20}}, {{70, 70, 90, 90}, {}}, {{-3, 20, 10, 30}, {0, 0, 3, 10}}}},
        {"one under the hole only", {{{42, 42, 58, 58}, {0, 0, 16, 16}}}},
    };
    for (const Case& c : cases) {
        HWND top = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_THICKFRAME, {0, 0, 100, 100});
        POINT origin{0, 0};
        ClientToScreen(top, &origin);
        // The frame is thin enough for the cases: the hole and the children
        // stated as inside lie in the client.
        ASSERT_GE(origin.X, 3);
        ASSERT_LE(origin.X, 10);
        ASSERT_EQ(origin.X, origin.Y);
        std::vector<HWND> kids;
        for (const TKid& k : c.Kids) {
            // A child past the client begins three pixels into the frame.
            TRect at = k.At;
            if (at.Left < 0) at.Left += origin.X;
            kids.push_back(Make(WS_CHILD | WS_VISIBLE, at.Offset(-origin.X, -origin.Y), top));
        }
        HRGN holed = CreateRectRgn(0, 0, 100, 100), hole = CreateRectRgn(40, 40, 60, 60);
        CombineRgn(holed, holed, hole, RGN_DIFF);
        DeleteObject(hole);
        SetWindowRgn(top, holed, FALSE);
        PumpUntilIdle();
        RedrawWindow(top, nullptr, nullptr, RDW_VALIDATE | RDW_ALLCHILDREN | RDW_NOFRAME | RDW_NOERASE);
        SetWindowRgn(top, CreateRectRgn(0, 0, 100, 100), TRUE);
        for (size_t i = 0; i < kids.size(); ++i) {
            const TRect& want = c.Kids[i].Expected;
            HRGN got = CreateRectRgn(0, 0, 0, 0);
            const int kind = GetUpdateRgn(kids[i], got, FALSE);
            if (want.IsEmpty()) {
                EXPECT_EQ(kind, NULLREGION) << c.Name << ", child " << i;
            } else {
                HRGN expected = CreateRectRgn(want.Left, want.Top, want.Right, want.Bottom);
                RECT box{};
                GetRgnBox(got, &box);
                EXPECT_TRUE(EqualRgn(got, expected)) << c.Name << ", child " << i << ": got box " << box.Left << ","
                                                     << box.Top << " - " << box.Right << "," << box.Bottom;
                DeleteObject(expected);
            }
            DeleteObject(got);
        }
        DestroyWindow(top);
    }
}

// A parent with a frame, children that overlap, one shaped and one hidden:
// each change of the layout, made after the parent's and a child's device
// contexts were taken once (so that anything kept from then would show),
// followed by paints through those device contexts and a WM_PAINT. What each
// paints is worked out here from the windows' rectangles, shapes and order,
// pixel by pixel over the whole surface, in a colour no paint used before.
class VisibleArea : public Paint {
public:
    struct TKid {
        TKid(HWND h, TRect r, bool shown = true, std::optional<TRect> shape = std::nullopt)
            : H(h), R(r), Shown(shown), Shape(shape) {}
        HWND H = nullptr;
        TRect R;                      // parent's client coordinates
        bool Shown = true;
        std::optional<TRect> Shape;   // window coordinates
    };
    struct TModel {
        TSize Size{120, 100};         // the parent's window
        bool ClipChildren = true;
        std::vector<TKid> Kids;       // front to back
        TKid* Find(HWND h) {
            for (TKid& k : Kids)
                if (k.H == h) return &k;
            return nullptr;
        }
    };
    HWND P = nullptr, A = nullptr, B = nullptr, C = nullptr, D = nullptr, E = nullptr, Other = nullptr, Guest = nullptr;
    TPoint Co;                        // the parent's client origin in its window
    TModel M;
    static inline COLORREF PaintColour = 0;
    static inline int Inset = 0;      // > 0: the parent's client is its window less this on each side
    COLORREF Next = 0x810101;

    // The scene, made again for each case.
    void Build() {
        M = TModel{};
        Inset = 0;
        P = Make(WS_POPUP | WS_VISIBLE | WS_BORDER | WS_CLIPCHILDREN, {0, 0, 120, 100}, nullptr, 0, "KxTest",
                 [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
                     if (m == WM_NCCALCSIZE && wp && Inset > 0) {
                         RECT& r = reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc[0];
                         r = {r.Left + Inset, r.Top + Inset, r.Right - Inset, r.Bottom - Inset};
                         return 0;
                     }
                     if (m != WM_PAINT) return std::nullopt;
                     PAINTSTRUCT ps;
                     HDC dc = BeginPaint(h, &ps);
                     RECT all{-50, -50, 500, 500};
                     HBRUSH b = CreateSolidBrush(PaintColour);
                     FillRect(dc, &all, b);
                     DeleteObject(b);
                     EndPaint(h, &ps);
                     return 0;
                 });
        const DWORD kid = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
        A = Make(kid, {10, 10, 40, 40}, P);
        B = Make(kid, {30, 30, 70, 60}, P);
        C = Make(kid, {80, 10, 110, 40}, P);
        D = Make(WS_CHILD | WS_CLIPSIBLINGS, {50, 70, 90, 95}, P);
        E = Make(kid, {60, 50, 100, 75}, P);
        SetWindowRgn(C, CreateRectRgn(0, 0, 15, 30), FALSE);
        // A known order, front to back: A, E, B, C, D.
        for (HWND h : {D, C, B, E, A}) SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Other = Make(WS_POPUP | WS_VISIBLE, {300, 0, 420, 100});
        Guest = Make(WS_CHILD | WS_VISIBLE, {60, 0, 100, 20}, Other);
        PumpUntilIdle();
        POINT o{0, 0};
        ClientToScreen(P, &o);
        Co = {o.X, o.Y};
        EXPECT_EQ(Co, TPoint(1, 1)) << "a one-pixel border";
        M.Kids = {{A, {10, 10, 40, 40}},
                  {E, {60, 50, 100, 75}},
                  {B, {30, 30, 70, 60}},
                  {C, {80, 10, 110, 40}, true, TRect{0, 0, 15, 30}},
                  {D, {50, 70, 90, 95}, false}};
    }

    // Whether kid k covers the parent's window point (x, y).
    bool Covers(const TKid& k, int x, int y) const {
        const int lx = x - Co.X - k.R.Left, ly = y - Co.Y - k.R.Top;
        if (!k.Shown || lx < 0 || ly < 0 || lx >= k.R.Width() || ly >= k.R.Height()) return false;
        return !k.Shape || PtInRect(*k.Shape, {lx, ly});
    }
    bool InClient(int x, int y) const {
        return x >= Co.X && y >= Co.Y && x < M.Size.cx - Co.X && y < M.Size.cy - Co.Y;
    }
    bool UnderAKid(int x, int y) const {
        for (const TKid& k : M.Kids)
            if (Covers(k, x, y)) return true;
        return false;
    }
    // What each device context may paint, in the parent's window coordinates.
    bool ParentClient(int x, int y) const { return InClient(x, y) && !(M.ClipChildren && UnderAKid(x, y)); }
    bool ParentWindow(int x, int y) const { return !InClient(x, y) || !(M.ClipChildren && UnderAKid(x, y)); }
    bool KidClient(HWND h, int x, int y) {
        if (!InClient(x, y)) return false;
        for (const TKid& k : M.Kids) {
            if (k.H == h) return Covers(k, x, y);
            if (Covers(k, x, y)) return false; // a sibling above: the kids clip their siblings
        }
        return false;
    }

    COLORREF Fresh() {
        const COLORREF c = Next;
        Next += 0x000301;
        return c;
    }
    // Pixels of the parent's surface that hold c, against where they should.
    void Expect(const char* what, const char* dc, COLORREF c, const std::function<bool(int, int)>& painted) {
        int wrong = 0;
        std::string first;
        for (int y = 0; y < M.Size.cy; ++y)
            for (int x = 0; x < M.Size.cx; ++x)
                if ((Pixel(P, x, y) == Px(c)) != painted(x, y) && wrong++ == 0)
                    first = " first at " + std::to_string(x) + "," + std::to_string(y) + (painted(x, y) ? " (missed)" : " (painted)");
        EXPECT_EQ(wrong, 0) << what << ": " << dc << first;
    }
    // Takes each kind of device context the checks use, so that whatever a
    // DC keeps from the layout before a change is there to be used after it.
    void TakeEach(HWND kid) {
        for (HDC dc : {GetDC(P), GetWindowDC(P)}) ReleaseDC(P, dc);
        if (IsWindow(kid)) ReleaseDC(kid, GetDC(kid));
        PaintColour = Fresh();
        RedrawWindow(P, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    void CheckAll(const char* what, HWND kid) {
        const COLORREF w = Fresh(), c = Fresh(), k = Fresh();
        Fill(P, {-50, -50, 500, 500}, w, true);
        Expect(what, "window DC", w, [&](int x, int y) { return ParentWindow(x, y); });
        Fill(P, {-50, -50, 500, 500}, c);
        Expect(what, "client DC", c, [&](int x, int y) { return ParentClient(x, y); });
        PaintColour = Fresh();
        RedrawWindow(P, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Expect(what, "WM_PAINT", PaintColour, [&](int x, int y) { return ParentClient(x, y); });
        if (!IsWindow(kid) || GetParent(kid) != P) return;
        Fill(kid, {-50, -50, 500, 500}, k);
        Expect(what, "child's DC", k, [&](int x, int y) { return KidClient(kid, x, y); });
    }
};

TEST_F(VisibleArea, EveryChangeOfTheLayoutReachesTheNextDeviceContext) {
    auto move = [](HWND h, int x, int y) { SetWindowPos(h, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); };
    auto order = [this](HWND h, HWND after) {
        SetWindowPos(h, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        TKid k = *M.Find(h);
        std::erase_if(M.Kids, [h](const TKid& x) { return x.H == h; });
        auto at = after == HWND_TOP      ? M.Kids.begin()
                  : after == HWND_BOTTOM ? M.Kids.end()
                                         : std::find_if(M.Kids.begin(), M.Kids.end(), [after](const TKid& x) { return x.H == after; }) + 1;
        M.Kids.insert(at, k);
    };
    auto style = [](HWND h, DWORD off, DWORD on) {
        SetWindowLong(h, GWL_STYLE, LONG((DWORD(GetWindowLong(h, GWL_STYLE)) & ~off) | on));
    };
    struct Case {
        const char* Name;
        HWND VisibleArea::*Kid;       // the child whose own DC is checked too
        std::function<void(VisibleArea&)> Change;
    };
    using T = VisibleArea;
    const Case cases[] = {
        {"a child moves", &T::B, [&](T& t) { move(t.A, 50, 40); t.M.Find(t.A)->R = {50, 40, 80, 70}; }},
        {"a child moves by one pixel", &T::B, [&](T& t) { move(t.A, 11, 10); t.M.Find(t.A)->R = {11, 10, 41, 40}; }},
        {"a child grows", &T::B, [&](T& t) {
             SetWindowPos(t.A, nullptr, 0, 0, 45, 35, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
             t.M.Find(t.A)->R = {10, 10, 55, 45};
         }},
        {"a child shrinks", &T::A, [&](T& t) {
             SetWindowPos(t.B, nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
             t.M.Find(t.B)->R = {30, 30, 40, 40};
         }},
        // Each order leaves the checked child cut by a sibling above it, as
        // it was before: its kept area stays a region, never a rectangle.
        {"a child is raised", &T::B, [&](T& t) { order(t.B, t.A); }},
        {"a child is lowered", &T::B, [&](T& t) { order(t.A, HWND_BOTTOM); }},
        {"a child is lowered below another", &T::B, [&](T& t) { order(t.E, t.C); }},
        {"a child is given a shape", &T::A, [&](T& t) {
             SetWindowRgn(t.B, CreateRectRgn(5, 5, 20, 15), TRUE);
             t.M.Find(t.B)->Shape = TRect{5, 5, 20, 15};
         }},
        {"a child's shape is taken away", &T::B, [&](T& t) {
             SetWindowRgn(t.C, nullptr, TRUE);
             t.M.Find(t.C)->Shape.reset();
         }},
        {"a child's shape is replaced", &T::B, [&](T& t) {
             SetWindowRgn(t.C, CreateRectRgn(10, 5, 30, 25), TRUE);
             t.M.Find(t.C)->Shape = TRect{10, 5, 30, 25};
         }},
        {"a child is hidden", &T::B, [&](T& t) { ShowWindow(t.A, SW_HIDE); t.M.Find(t.A)->Shown = false; }},
        {"a hidden child is shown", &T::B, [&](T& t) { ShowWindow(t.D, SW_SHOWNA); t.M.Find(t.D)->Shown = true; }},
        {"a child is hidden by SetWindowPos", &T::B, [&](T& t) {
             SetWindowPos(t.A, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
             t.M.Find(t.A)->Shown = false;
         }},
        {"a child's visible style is dropped", &T::B, [&](T& t) { style(t.A, WS_VISIBLE, 0); t.M.Find(t.A)->Shown = false; }},
        {"the parent's client area changes", &T::B, [&](T& t) {
             Inset = 5;
             SetWindowPos(t.P, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
             t.Co = {5, 5};
         }},
        {"the parent stops clipping its children", &T::B, [&](T& t) {
             style(t.P, WS_CLIPCHILDREN, 0);
             t.M.ClipChildren = false;
         }},
        {"a child leaves for another parent", &T::B, [&](T& t) {
             SetParent(t.A, t.Other);
             std::erase_if(t.M.Kids, [&](const TKid& k) { return k.H == t.A; });
         }},
        {"a window of another parent comes in", &T::B, [&](T& t) {
             SetParent(t.Guest, t.P);
             SetWindowPos(t.Guest, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
             t.M.Kids.insert(t.M.Kids.begin(), TKid{t.Guest, {60, 0, 100, 20}});
         }},
        {"a child is destroyed", &T::B, [&](T& t) {
             DestroyWindow(t.A);
             std::erase_if(t.M.Kids, [&](const TKid& k) { return k.H == t.A; });
         }},
        {"a child is created", &T::B, [&](T& t) {
             HWND n = Make(WS_CHILD | WS_VISIBLE, {20, 45, 60, 90}, t.P);
             // A new child goes below its siblings.
             ASSERT_EQ(GetWindow(n, GW_HWNDNEXT), nullptr);
             t.M.Kids.push_back(TKid{n, {20, 45, 60, 90}});
         }},
        {"the children are scrolled with the client", &T::B, [&](T& t) {
             ScrollWindowEx(t.P, 5, 7, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN);
             for (TKid& k : t.M.Kids) k.R = k.R.Offset(5, 7);
         }},
        {"the parent shrinks", &T::B, [&](T& t) {
             SetWindowPos(t.P, nullptr, 0, 0, 60, 50, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
             t.M.Size = {60, 50};
         }},
        {"the parent grows", &T::B, [&](T& t) {
             SetWindowPos(t.P, nullptr, 0, 0, 150, 110, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
             t.M.Size = {150, 110};
         }},
        {"a child moves partly out of the client", &T::A, [&](T& t) { move(t.B, 100, 80); t.M.Find(t.B)->R = {100, 80, 140, 110}; }},
        // The checked child had nothing cut from it before: its area was one
        // rectangle, and after the change it is one no longer, or a smaller one.
        {"a child is raised over the uncut front one", &T::A, [&](T& t) { order(t.B, HWND_TOP); }},
        {"a child moves over an uncut one", &T::E, [&](T& t) { move(t.A, 70, 55); t.M.Find(t.A)->R = {70, 55, 100, 85}; }},
        {"a hidden child is shown over an uncut one", &T::E, [&](T& t) {
             order(t.D, t.A);
             ShowWindow(t.D, SW_SHOWNA);
             t.M.Find(t.D)->Shown = true;
         }},
        {"the parent shrinks across the uncut front one", &T::A, [&](T& t) {
             SetWindowPos(t.P, nullptr, 0, 0, 30, 32, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
             t.M.Size = {30, 32};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Build();
        TakeEach(this->*c.Kid);
        c.Change(*this);
        PumpUntilIdle();
        CheckAll(c.Name, this->*c.Kid);
        DestroyWindow(P);
        DestroyWindow(Other);
    }
}

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

// What a window's WM_PAINT handler does in the cases below.
enum class TTakes { BeginPaint, DefaultHandling, Nothing };

// Done by a window's paint, after its BeginPaint (or, taking nothing, before
// it returns): invalidate a window (an empty rectangle: its whole client), or
// move it.
struct TDuringPaint {
    int Target = 0;
    TRect Rect;
    bool Move = false;
    bool EveryPaint = false;
};

struct TPaintingWindow {
    int Parent;   // -1: the top-level window
    TRect Rect;
    DWORD Style;
    COLORREF Colour; // of its first paint; later ones paint yellow
    TTakes Takes;
    std::vector<TDuringPaint> During;
};

enum class TTrigger { UpdateWindow, RedrawAllNow, Pump };

using TPixels = std::vector<std::tuple<int, int, COLORREF>>;

struct TPaintCase {
    const char* Name;
    std::vector<TPaintingWindow> Windows;
    TTrigger Trigger;
    std::vector<int> PaintsByTrigger;             // WM_PAINTs per window
    std::vector<std::vector<TRect>> Left;         // each window's update region after it (client coordinates)
    TPixels PixelsAfterTrigger;                   // surface pixels; everything was blue before
    std::vector<int> PaintsByNextPump;
    TPixels PixelsAfterNextPump;
    bool StillInvalidAfter = false;               // the first window's update region after the next pump, again Left[0]
};

constexpr COLORREF kYellow = 0x00FFFF, kMagenta = 0xFF00FF;

class PaintDuringPaint : public Paint {
protected:
    struct TScene {
        std::vector<HWND> Hwnds;
        std::vector<int> Paints;
        bool Armed = false;
    };

    static THandler Handler(TScene* scene, const TPaintCase* c, int index) {
        return [=](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m != WM_PAINT) return std::nullopt;
            const TPaintingWindow& self = c->Windows[static_cast<size_t>(index)];
            const bool armed = scene->Armed;
            const bool first = armed && scene->Paints[static_cast<size_t>(index)]++ == 0;
            std::optional<LRESULT> answer = 0;
            if (self.Takes == TTakes::BeginPaint) {
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(h, &ps);
                RECT all{0, 0, 1000, 1000};
                HBRUSH b = CreateSolidBrush(first || !armed ? self.Colour : kYellow);
                FillRect(dc, &all, b);
                DeleteObject(b);
                EndPaint(h, &ps);
            } else if (self.Takes == TTakes::DefaultHandling) {
                answer = std::nullopt;
            }
            if (!armed) return answer;
            for (const TDuringPaint& d : self.During) {
                if (!first && !d.EveryPaint) continue;
                HWND target = scene->Hwnds[static_cast<size_t>(d.Target)];
                if (d.Move) SetWindowPos(target, nullptr, d.Rect.Left, d.Rect.Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
                else InvalidateRect(target, d.Rect.IsEmpty() ? nullptr : &d.Rect, FALSE);
            }
            return answer;
        };
    }

    static void ExpectUpdate(HWND h, const std::vector<TRect>& want, const String& what) {
        HRGN got = CreateRectRgn(0, 0, 0, 0), expected = RegionOf(want);
        GetUpdateRgn(h, got, FALSE);
        RECT box;
        EXPECT_TRUE(EqualRgn(got, expected) || (want.empty() && GetRgnBox(got, &box) == NULLREGION)) << what;
        DeleteObject(got);
        DeleteObject(expected);
    }

    static void ExpectPixels(HWND h, const TPixels& want, const char* when) {
        for (const auto& [x, y, colour] : want) EXPECT_EQ(Pixel(h, x, y), Px(colour)) << x << "," << y << " " << when;
    }
};

TEST_F(PaintDuringPaint, WhatIsInvalidatedWhilePaintingIsPaintedByTheNextPaint) {
    const TRect whole{0, 0, 100, 100}, part{60, 60, 80, 80}, strip{10, 10, 30, 30};
    const DWORD top = WS_POPUP | WS_VISIBLE, child = WS_CHILD | WS_VISIBLE;
    const std::vector<TPaintingWindow> movesChild = {
        {-1, whole, top | WS_CLIPCHILDREN, kRed, TTakes::BeginPaint, {{1, {50, 50, 50, 50}, true}}},
        {0, strip, child, kGreen, TTakes::BeginPaint, {}}};
    const std::vector<TPaintingWindow> invalidatesPart = {{-1, whole, top, kRed, TTakes::BeginPaint, {{0, part}}}};
    const std::vector<TPaintingWindow> takesNothingInvalidatesPart = {
        {-1, whole, top, kRed, TTakes::Nothing, {{0, part}}}};
    const std::vector<TPaintingWindow> selfInvalidating = {
        {-1, whole, top, kRed, TTakes::BeginPaint, {{0, {}, false, true}}}};
    const std::vector<TPaintingWindow> selfInvalidatingTakingNothing = {
        {-1, whole, top, kRed, TTakes::Nothing, {{0, {}, false, true}}}};
    // On every paint, the parent invalidates its child and the child a
    // corner of the parent.
    const std::vector<TPaintingWindow> parentAndChildForever = {
        {-1, whole, top | WS_CLIPCHILDREN, kRed, TTakes::BeginPaint, {{1, {}, false, true}}},
        {0, strip, child, kGreen, TTakes::BeginPaint, {{0, {0, 0, 10, 10}, false, true}}}};
    // Each child's paint invalidates a half of the parent, which clips no
    // children: the part over each child is the child's, its own included.
    // The first child also invalidates the second.
    const std::vector<TPaintingWindow> childrenInvalidateEachOther = {
        {-1, whole, top, kRed, TTakes::BeginPaint, {}},
        {0, {10, 60, 40, 90}, child, kGreen, TTakes::BeginPaint, {{2, {}}, {0, {0, 50, 100, 100}}}},
        {0, {50, 10, 80, 40}, child, kMagenta, TTakes::BeginPaint, {{0, {0, 0, 100, 50}}}}};
    // The strip the child left shows its old pixels until the parent paints
    // it; the child is not painted again: it keeps the blue it had.
    const TPixels stripLeft = {{10, 10, kBlue}, {29, 29, kBlue}, {30, 30, kRed}, {5, 5, kRed}, {55, 55, kBlue}};
    const TPixels stripPainted = {{10, 10, kYellow}, {29, 29, kYellow}, {30, 30, kRed}, {5, 5, kRed}, {55, 55, kBlue}};
    const TPixels partPainted = {{60, 60, kYellow}, {79, 79, kYellow}, {80, 80, kRed}, {59, 60, kRed}, {0, 0, kRed}};
    const TPixels blue = {{0, 0, kBlue}, {99, 99, kBlue}};
    const TPixels red = {{0, 0, kRed}, {99, 99, kRed}};
    const TPixels yellow = {{0, 0, kYellow}, {99, 99, kYellow}};
    const TPixels children = {{0, 0, kRed},        {99, 99, kRed},       {10, 60, kGreen}, {39, 89, kGreen},
                              {50, 10, kMagenta}, {79, 39, kMagenta}, {45, 20, kRed}};
    const TPixels childrenAgain = {{0, 0, kYellow},  {99, 99, kYellow}, {10, 60, kYellow}, {39, 89, kYellow},
                                   {50, 10, kYellow}, {79, 39, kYellow}, {45, 20, kYellow}};
    const TPaintCase cases[] = {
        {"a child moved by its parent's paint, painted at once", movesChild, TTrigger::UpdateWindow,
         {1, 0}, {{strip}, {}}, stripLeft, {1, 0}, stripPainted},
        {"a child moved by its parent's paint, painted by the queue", movesChild, TTrigger::Pump,
         {2, 0}, {{}, {}}, stripPainted, {0, 0}, stripPainted},
        {"a part invalidated after BeginPaint, painted at once", invalidatesPart, TTrigger::UpdateWindow,
         {1}, {{part}}, red, {1}, partPainted},
        {"a part invalidated after BeginPaint, painted by the queue", invalidatesPart, TTrigger::Pump,
         {2}, {{}}, partPainted, {0}, partPainted},
        {"the default handling validates", {{-1, whole, top, kRed, TTakes::DefaultHandling, {}}}, TTrigger::Pump,
         {1}, {{}}, blue, {0}, blue},
        {"a handler that takes nothing is not asked again", {{-1, whole, top, kRed, TTakes::Nothing, {}}},
         TTrigger::UpdateWindow, {1}, {{}}, blue, {0}, blue},
        {"a handler that takes nothing keeps what it invalidated, at once", takesNothingInvalidatesPart,
         TTrigger::UpdateWindow, {1}, {{part}}, blue, {1}, blue},
        {"a handler that takes nothing keeps what it invalidated, by the queue", takesNothingInvalidatesPart,
         TTrigger::Pump, {2}, {{}}, blue, {0}, blue},
        {"a self-invalidating window, painted at once", selfInvalidating, TTrigger::UpdateWindow,
         {1}, {{whole}}, red, {2}, yellow, true},
        {"a self-invalidating window, painted by the queue", selfInvalidating, TTrigger::Pump,
         {2}, {{whole}}, yellow, {2}, yellow, true},
        {"a self-invalidating window that takes nothing", selfInvalidatingTakingNothing, TTrigger::Pump,
         {2}, {{whole}}, blue, {2}, blue, true},
        {"a parent and child that invalidate each other on every paint", parentAndChildForever, TTrigger::Pump,
         {2, 2}, {{{0, 0, 10, 10}}, {}}, {{0, 0, kYellow}, {9, 9, kYellow}, {10, 10, kYellow}, {29, 29, kYellow},
         {30, 30, kRed}, {99, 99, kRed}}, {2, 2}, {{9, 9, kYellow}, {30, 30, kRed}}, true},
        {"children that invalidate each other, painted at once", childrenInvalidateEachOther,
         TTrigger::RedrawAllNow, {1, 1, 1}, {{whole}, {{0, 0, 30, 30}}, {{0, 0, 30, 30}}}, children, {1, 1, 1},
         childrenAgain},
    };
    for (const TPaintCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TScene scene;
        scene.Paints.assign(c.Windows.size(), 0);
        for (size_t i = 0; i < c.Windows.size(); ++i) {
            const TPaintingWindow& w = c.Windows[i];
            HWND parent = w.Parent < 0 ? nullptr : scene.Hwnds[static_cast<size_t>(w.Parent)];
            scene.Hwnds.push_back(Make(w.Style, w.Rect, parent, 0, "KxTest", Handler(&scene, &c, static_cast<int>(i))));
        }
        HWND h = scene.Hwnds[0];
        PumpUntilIdle();
        // Blue everywhere, children too: what the paints below paint shows.
        HDC dc = GetDCEx(h, nullptr, DCX_CACHE);
        RECT box{0, 0, 100, 100};
        HBRUSH b = CreateSolidBrush(kBlue);
        FillRect(dc, &box, b);
        DeleteObject(b);
        ReleaseDC(h, dc);
        scene.Armed = true;
        Log.clear();
        switch (c.Trigger) {
            case TTrigger::UpdateWindow:
                InvalidateRect(h, nullptr, FALSE);
                UpdateWindow(h);
                break;
            case TTrigger::RedrawAllNow:
                RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                break;
            case TTrigger::Pump:
                InvalidateRect(h, nullptr, FALSE);
                PumpUntilIdle();
                break;
        }
        for (size_t i = 0; i < c.Windows.size(); ++i) {
            EXPECT_EQ(Of(WM_PAINT, scene.Hwnds[i]).size(), static_cast<size_t>(c.PaintsByTrigger[i])) << "window " << i;
            ExpectUpdate(scene.Hwnds[i], c.Left[i], "left in window " + std::to_string(i));
        }
        ExpectPixels(h, c.PixelsAfterTrigger, "after the trigger");
        Log.clear();
        PumpUntilIdle();
        for (size_t i = 0; i < c.Windows.size(); ++i)
            EXPECT_EQ(Of(WM_PAINT, scene.Hwnds[i]).size(), static_cast<size_t>(c.PaintsByNextPump[i])) << "window " << i;
        ExpectPixels(h, c.PixelsAfterNextPump, "after the next pump");
        ExpectUpdate(h, c.StillInvalidAfter ? c.Left[0] : std::vector<TRect>{}, "left after the next pump");
        DestroyWindow(h);
    }
}

// A window that invalidates itself on every paint is painted again by the
// pump, but only twice in one: then it waits for the queue to run dry, and
// the message loop paints it again.
TEST_F(PaintDuringPaint, ASelfInvalidatingWindowPaintsTwicePerPumpAndAgainFromTheLoop) {
    int paints = 0;
    HWND h = Make(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50}, nullptr, 0, "KxTest",
                  [&](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
                      if (m == WM_USER) {
                          InvalidateRect(w, nullptr, FALSE);
                          return 0;
                      }
                      if (m != WM_PAINT) return std::nullopt;
                      PAINTSTRUCT ps;
                      BeginPaint(w, &ps);
                      EndPaint(w, &ps);
                      InvalidateRect(w, nullptr, FALSE);
                      if (++paints == 8) PostMessage(w, WM_USER, 0, 0);
                      return 0;
                  });
    for (int round = 1; round <= 3; ++round) {
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
        EXPECT_EQ(paints, 2 * round);
    }
    // Invalidated by a message its paint posted, not by a paint, it is due
    // in the same pump.
    PumpUntilIdle();
    EXPECT_EQ(paints, 9) << "the round's two paints and one for the posted message's invalidation";
    // The loop that waits for a message gets the paint instead of waiting forever.
    MSG m;
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
    EXPECT_EQ(m.hwnd, h);
    DestroyWindow(h);
}


// A paint passes over the windows with nothing to paint below them; whatever
// way a window deep in the tree comes to need paint, the paint reaches it.
TEST_F(Paint, APaintReachesEveryWindowThatNeedsItHoweverDeep) {
    struct Case {
        const char* name;
        std::function<void(HWND top, HWND child, HWND grand, HWND other)> change;
        bool byUpdateWindow;
        int paints; // of the grandchild
    };
    const Case cases[] = {
        {"invalidated", [](HWND, HWND, HWND g, HWND) { InvalidateRect(g, nullptr, FALSE); }, true, 1},
        {"invalidated, by the queue", [](HWND, HWND, HWND g, HWND) { InvalidateRect(g, nullptr, FALSE); }, false, 1},
        {"an internal paint", [](HWND, HWND, HWND g, HWND) { RedrawWindow(g, nullptr, nullptr, RDW_INTERNALPAINT); },
         true, 1},
        {"invalidated, hidden through one paint and shown", [](HWND t, HWND, HWND g, HWND) {
             InvalidateRect(g, nullptr, FALSE);
             ShowWindow(g, SW_HIDE);
             UpdateWindow(t);
             ShowWindow(g, SW_SHOWNA);
         }, true, 1},
        {"invalidated under another window, then moved under this one", [](HWND, HWND c, HWND g, HWND o) {
             SetParent(g, o);
             PumpUntilIdle();
             Log.clear();
             InvalidateRect(g, nullptr, FALSE);
             SetParent(g, c);
         }, true, 1},
        {"its parent validated, itself not", [](HWND, HWND c, HWND g, HWND) {
             InvalidateRect(g, nullptr, FALSE);
             InvalidateRect(c, nullptr, FALSE);
             ValidateRect(c, nullptr);
         }, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND top = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 100, 100}, nullptr, 0, "KxTest", Painter(kRed));
        HWND child = Make(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, {10, 10, 60, 60}, top, 0, "KxTest", Painter(kGreen));
        HWND grand = Make(WS_CHILD | WS_VISIBLE, {5, 5, 25, 25}, child, 0, "KxTest", Painter(kBlue));
        HWND other = Make(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100}, nullptr, 0, "KxTest", Painter(kRed));
        PumpUntilIdle();
        UpdateWindow(top); // finds nothing to paint: the tree is marked clear
        Log.clear();
        c.change(top, child, grand, other);
        if (c.byUpdateWindow) UpdateWindow(top);
        else PumpUntilIdle();
        EXPECT_EQ(Of(WM_PAINT, grand).size(), static_cast<size_t>(c.paints));
        EXPECT_FALSE(GetUpdateRect(grand, nullptr, FALSE));
        EXPECT_EQ(Pixel(top, 20, 20), Px(kBlue));
        DestroyWindow(top);
        DestroyWindow(other);
    }
}

} // namespace
} // namespace kx::test
