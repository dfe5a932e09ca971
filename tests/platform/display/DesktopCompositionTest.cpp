// The screen composed from real windows of the window system.
#include <gtest/gtest.h>

#include <map>

#include "platform/display/Presenter.h"
#include "platform/gdi/Gdi.h"
#include "platform/testing/AppFixture.h"
#include "platform/win/Desktop.h"
#include "platform/win/Windows.h"
#include "tests/platform/display/PngRead.h"

namespace kx {
namespace {

// Creates real windows, lets them paint through GDI, and compares pixels of the composed screen or
// of a single window with values worked out by hand. The windows share one class whose procedure
// finds its colours by handle in a global map, filled by the tests and their helpers and cleared
// around each test. Changes are mostly followed by pumping until idle, so that pending paints are
// done before a snapshot is taken. Colours given to GDI are COLORREFs with red in the low byte,
// while snapshot pixels are 0xRRGGBB. The last test swaps in a recording presenter to watch the
// idle wait.
constexpr COLORREF RGBc(int r, int g, int b) { return COLORREF(r | g << 8 | b << 16); }

struct TPaint {
    COLORREF Back;
    // In client coordinates; an empty rectangle means the window has a single colour.
    TRect Inner;
    COLORREF InnerColor;
};
// Entries stay until the fixture clears the map, even when their window is destroyed. PerPixel
// adds none, since its windows get their picture from a bitmap.
std::map<HWND, TPaint> gPaint;

// The drawing is done on WM_ERASEBKGND, so a colour change shows after an invalidation that asks
// for erasing. A window without an entry answers 0, meaning nothing was erased.
LRESULT CALLBACK_Paint(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_ERASEBKGND) {
        auto it = gPaint.find(h);
        if (it == gPaint.end()) return 0;
        HDC dc = reinterpret_cast<HDC>(w);
        RECT r;
        GetClientRect(h, &r);
        HBRUSH b = CreateSolidBrush(it->second.Back);
        FillRect(dc, &r, b);
        DeleteObject(b);
        if (!it->second.Inner.IsEmpty()) {
            b = CreateSolidBrush(it->second.InnerColor);
            FillRect(dc, &it->second.Inner, b);
            DeleteObject(b);
        }
        return 1;
    }
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint sends the erase message when erasing is due and validates the update region.
        // Without this pair WM_PAINT would keep coming back.
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProc(h, msg, w, l);
}

class DesktopComposition : public test::TAppFixture {
protected:
    void SetUp() override {
        TAppFixture::SetUp();
        gPaint.clear();
        WNDCLASS wc;
        wc.lpfnWndProc = CALLBACK_Paint;
        wc.lpszClassName = "KxPlainColour";
        ASSERT_NE(RegisterClass(&wc), 0);
    }
    void TearDown() override {
        // The base class finishes first, so the map still has its colours if a window is asked to
        // paint during that time.
        TAppFixture::TearDown();
        gPaint.clear();
    }

    // A borderless window painted in one colour (and an inner rectangle in another).
    HWND Plain(TRect r, COLORREF color, DWORD exStyle = 0, HWND owner = nullptr, TRect inner = {},
               COLORREF innerColor = 0, bool show = true) {
        HWND h = CreateWindowEx(exStyle, "KxPlainColour", "", WS_POPUP, r.Left, r.Top, r.Width(), r.Height(), owner,
                                nullptr, nullptr, nullptr);
        EXPECT_NE(h, nullptr);
        // Must be set before the window is shown, because the first erase reads it.
        gPaint[h] = {color, inner, innerColor};
        if (show) {
            // Shows the window without activating it, so the active window stays as the test left
            // it.
            ShowWindow(h, SW_SHOWNA);
            UpdateWindow(h);
            PumpUntilIdle();
        }
        return h;
    }

    // A layered window showing these premultiplied pixels (one row).
    HWND PerPixel(TPoint at, const std::vector<uint32_t>& row, Integer height, BYTE constantAlpha) {
        // The row is repeated for the whole height, so the first and last rows of the window
        // should look the same.
        HWND h = CreateWindowEx(WS_EX_LAYERED, "KxPlainColour", "", WS_POPUP, at.X, at.Y, Integer(row.size()), height,
                                nullptr, nullptr, nullptr, nullptr);
        EXPECT_NE(h, nullptr);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = LONG(row.size());
        // A negative height makes the bitmap top-down, so row 0 comes first in memory. At 32 bits
        // a pixel the rows have no padding, which is why the copy can step by row.size().
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        EXPECT_NE(bmp, nullptr);
        for (Integer y = 0; y < height; ++y)
            std::copy(row.begin(), row.end(), static_cast<uint32_t*>(bits) + size_t(y) * row.size());
        HDC mem = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(mem, bmp);
        POINT src{0, 0};
        SIZE size{Integer(row.size()), height};
        // AC_SRC_ALPHA makes the pixels' own alpha count, and the constant alpha is applied on top
        // of it.
        BLENDFUNCTION blend{AC_SRC_OVER, 0, constantAlpha, AC_SRC_ALPHA};
        EXPECT_TRUE(UpdateLayeredWindow(h, nullptr, &at, &size, mem, &src, 0, &blend, ULW_ALPHA));
        // The bitmap has to be out of the DC before it is deleted, so the old one is selected back
        // first.
        SelectObject(mem, old);
        DeleteDC(mem);
        DeleteObject(bmp);
        ShowWindow(h, SW_SHOWNA);
        PumpUntilIdle();
        return h;
    }
};

constexpr uint32_t kDesk = 0x3A6EA5;        // COLOR_DESKTOP
constexpr uint32_t kUnder = 0xC86432;       // RGB(200, 100, 50) as a screen pixel

TEST_F(DesktopComposition, PerPixelAlphaOverAnotherWindowToTheExactPixel) {
    Plain(Bounds(0, 0, 100, 100), RGBc(200, 100, 50));
    // out = s + round(d * (255 - sa) / 255) per channel; with a constant
    // alpha ca the source is first scaled: s' = round(s * ca / 255).
    const std::vector<uint32_t> row = {0x00000000, 0x40102030, 0x80800000, 0xFF00FF00};
    struct TCase {
        BYTE ConstantAlpha;
        uint32_t Expected[4];
    };
    const TCase cases[] = {
        // 0x10 + round(200 * 191 / 255) = 16 + 150, 0x20 + 75, 0x30 + 37;  0x80 + 100, 50, 25
        {255, {kUnder, 0xA66B55, 0xE43219, 0x00FF00}},
        // s' of 0x80800000: alpha and red round(128 * 128 / 255) = 64: 64 + 150, 75, 37
        // s' of 0x40102030: a 32, r 8, g 16, b 24; inv 223: 8 + 175, 16 + 87, 24 + 44
        // s' of 0xFF00FF00: a 128, g 128; inv 127: 100, 128 + 50, 25
        {128, {kUnder, 0xB76744, 0xD64B25, 0x64B219}},
    };
    // The window is made anew for each constant alpha and destroyed at the end, so the next case
    // blends over the bare window beneath.
    for (const TCase& c : cases) {
        HWND top = PerPixel({10, 20}, row, 5, c.ConstantAlpha);
        TSnapshot screen = SnapshotScreen();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(screen.Pixel(10 + i, 20), c.Expected[i]) << "column " << i << " alpha " << int(c.ConstantAlpha);
            EXPECT_EQ(screen.Pixel(10 + i, 24), c.Expected[i]) << "column " << i << " alpha " << int(c.ConstantAlpha);
        }
        // The layered window covers x 10 to 13 and y 20 to 24, so these are the first pixels below
        // it and to its right.
        EXPECT_EQ(screen.Pixel(10, 25), kUnder);
        EXPECT_EQ(screen.Pixel(14, 20), kUnder);
        EXPECT_EQ(screen.Pixel(100, 20), kDesk);
        DestroyWindow(top);
        PumpUntilIdle();
        EXPECT_EQ(SnapshotScreen().Pixel(12, 20), kUnder) << "gone after DestroyWindow";
    }
}

TEST_F(DesktopComposition, ConstantAlphaAndColourKeyOfSetLayeredWindowAttributes) {
    Plain(Bounds(0, 0, 100, 100), RGBc(200, 100, 50));
    HWND blue = Plain(Bounds(50, 0, 50, 50), RGBc(0, 0, 255), WS_EX_LAYERED);
    // The key argument 0 has no effect, as LWA_COLORKEY is not among the flags.
    ASSERT_TRUE(SetLayeredWindowAttributes(blue, 0, 100, LWA_ALPHA));
    // Magenta keyed out, a white square in its middle blended at 50%.
    HWND keyed = Plain(Bounds(0, 50, 40, 40), RGBc(255, 0, 255), WS_EX_LAYERED, nullptr, Rect(10, 10, 30, 30),
                       RGBc(255, 255, 255));
    ASSERT_TRUE(SetLayeredWindowAttributes(keyed, RGBc(255, 0, 255), 128, LWA_COLORKEY | LWA_ALPHA));
    PumpUntilIdle();
    TSnapshot s = SnapshotScreen();
    // round((0 * 100 + 200 * 155) / 255) = 122, round(100 * 155 / 255) = 61, round((255 * 100 + 50 * 155) / 255) = 130
    EXPECT_EQ(s.Pixel(60, 10), 0x7A3D82u);
    EXPECT_EQ(s.Pixel(49, 10), kUnder);
    EXPECT_EQ(s.Pixel(0, 50), kUnder);
    // The white square starts 10 pixels into a window at (0,50) and so covers x 10 to 29 and y 60
    // to 79. This pixel is the last magenta one before it, and the key lets the window beneath
    // show.
    EXPECT_EQ(s.Pixel(9, 60), kUnder);
    // round((255 * 128 + 200 * 127) / 255) = 228, (255 * 128 + 100 * 127) / 255 -> 178, 50 -> 153
    EXPECT_EQ(s.Pixel(10, 60), 0xE4B299u);
    EXPECT_EQ(s.Pixel(29, 79), 0xE4B299u);
    EXPECT_EQ(s.Pixel(30, 79), kUnder);

    // Without LWA_ALPHA the alpha argument is not used. If this 0 were applied, or the earlier 128
    // kept, the square would not come out pure white.
    ASSERT_TRUE(SetLayeredWindowAttributes(keyed, RGBc(255, 0, 255), 0, LWA_COLORKEY));
    PumpUntilIdle();
    s = SnapshotScreen();
    EXPECT_EQ(s.Pixel(10, 60), 0xFFFFFFu) << "the key alone leaves the rest opaque";
    EXPECT_EQ(s.Pixel(5, 55), kUnder);
}

TEST_F(DesktopComposition, PixelsOutsideTheWindowRegionAreNotDrawn) {
    HWND h = Plain(Bounds(20, 30, 60, 40), RGBc(0, 128, 0));
    HRGN rgn = CreateRectRgn(10, 0, 20, 40);
    HRGN second = CreateRectRgn(40, 10, 60, 20);
    // Copies the second rectangle into the first region, so the second can be deleted at once. The
    // combined region is not deleted here because SetWindowRgn takes ownership of it when it
    // succeeds.
    CombineRgn(rgn, rgn, second, RGN_OR);
    DeleteObject(second);
    ASSERT_NE(SetWindowRgn(h, rgn, TRUE), 0);
    PumpUntilIdle();
    TSnapshot s = SnapshotScreen();
    struct TProbe {
        Integer X, Y;
        uint32_t Expected;
    };
    // Each probe is the window's origin plus a window coordinate. They sit on either side of the
    // edges of the two rectangles, whose right and bottom edges are exclusive: x 19 is inside the
    // first and x 20 is not.
    const TProbe probes[] = {
        {20 + 9, 30 + 5, kDesk},     {20 + 10, 30 + 5, 0x008000}, {20 + 19, 30 + 39, 0x008000},
        {20 + 20, 30 + 5, kDesk},    {20 + 10, 30 + 40, kDesk},   {20 + 40, 30 + 10, 0x008000},
        {20 + 59, 30 + 19, 0x008000}, {20 + 40, 30 + 20, kDesk},  {20 + 50, 30 + 9, kDesk},
    };
    for (const TProbe& p : probes) EXPECT_EQ(s.Pixel(p.X, p.Y), p.Expected) << p.X << ", " << p.Y;

    TSnapshot alone = SnapshotWindow(h);
    ASSERT_EQ(alone.Width, 60);
    ASSERT_EQ(alone.Height, 40);
    // In a snapshot of one window the alpha byte tells the two apart: 0 outside the region, 0xFF
    // on the opaque colour.
    EXPECT_EQ(alone.Pixel(9, 5), 0u);
    EXPECT_EQ(alone.Pixel(10, 5), 0xFF008000u);
    EXPECT_EQ(alone.ColorAt(45, 15), RGBc(0, 128, 0));
}

TEST_F(DesktopComposition, TopmostBandStaysAboveNormalWindows) {
    HWND red = Plain(Bounds(0, 0, 50, 50), RGBc(255, 0, 0), WS_EX_TOPMOST);
    HWND green = Plain(Bounds(25, 25, 50, 50), RGBc(0, 255, 0));
    SetActiveWindow(green);
    // HWND_TOP raises a window within its own band, so green stays under the topmost red at
    // (30,30), where the two overlap.
    SetWindowPos(green, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    PumpUntilIdle();
    EXPECT_EQ(SnapshotScreen().Pixel(30, 30), 0xFF0000u);
    // HWND_TOPMOST moves green into the topmost band, above red. After that both are in one band,
    // and HWND_TOP is enough to bring red back to the front.
    SetWindowPos(green, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    PumpUntilIdle();
    EXPECT_EQ(SnapshotScreen().Pixel(30, 30), 0x00FF00u);
    SetWindowPos(red, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    PumpUntilIdle();
    EXPECT_EQ(SnapshotScreen().Pixel(30, 30), 0xFF0000u);
    EXPECT_EQ(SnapshotScreen().Pixel(60, 60), 0x00FF00u);
}

TEST_F(DesktopComposition, OwnedWindowsStayAboveTheirOwner) {
    HWND owner = Plain(Bounds(0, 0, 60, 60), RGBc(0, 0, 255));
    HWND owned = Plain(Bounds(40, 40, 40, 40), RGBc(0, 255, 0), 0, owner);
    HWND other = Plain(Bounds(30, 30, 60, 60), RGBc(255, 255, 0));
    // The owned window has to stay above its owner but not above unrelated windows, so at (45,45),
    // where the three overlap, the other window wins.
    SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    PumpUntilIdle();
    TSnapshot s = SnapshotScreen();
    EXPECT_EQ(s.Pixel(35, 35), 0xFFFF00u);
    EXPECT_EQ(s.Pixel(45, 45), 0xFFFF00u);
    // The call names the owner alone, yet the owned window must come up with it.
    SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    PumpUntilIdle();
    s = SnapshotScreen();
    EXPECT_EQ(s.Pixel(35, 35), 0x0000FFu) << "owner raised above the other window";
    EXPECT_EQ(s.Pixel(45, 45), 0x00FF00u) << "its owned window above it";
    EXPECT_EQ(s.Pixel(85, 85), 0xFFFF00u);
    (void)owned;
}

TEST_F(DesktopComposition, ScreenFollowsMovesHidingAndTheScreenDC) {
    HWND h = Plain(Bounds(0, 0, 30, 30), RGBc(10, 20, 30));
    EXPECT_EQ(SnapshotScreen().Pixel(5, 5), 0x0A141Eu);
    MoveWindow(h, 100, 100, 30, 30, TRUE);
    PumpUntilIdle();
    TSnapshot s = SnapshotScreen();
    // The place the window left has to be composed again, not just the place it moved to.
    EXPECT_EQ(s.Pixel(5, 5), kDesk);
    EXPECT_EQ(s.Pixel(105, 105), 0x0A141Eu);
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    // GetPixel on the screen DC gives a COLORREF, so it is compared with RGBc and not with a
    // 0xRRGGBB constant.
    EXPECT_EQ(GetPixel(screen, 105, 105), RGBc(10, 20, 30));
    EXPECT_EQ(GetPixel(screen, 5, 5), RGBc(0x3A, 0x6E, 0xA5));
    ReleaseDC(nullptr, screen);
    ShowWindow(h, SW_HIDE);
    PumpUntilIdle();
    EXPECT_EQ(SnapshotScreen().Pixel(105, 105), kDesk);
    EXPECT_TRUE(SnapshotWindow(h).Empty());
}

// A repaint of one child of a large window composes the child's part of the
// screen, not the screen; drawing through a DC still open, a scroll of the
// window's pixels and a new picture of a layered window show too.
TEST_F(DesktopComposition, OnlyWhatWasDrawnIsComposedAgain) {
    HWND big = Plain(Bounds(0, 0, 1000, 700), RGBc(1, 2, 3));
    HWND child = CreateWindowEx(0, "KxPlainColour", "", WS_CHILD | WS_VISIBLE, 300, 200, 40, 20, big, nullptr, nullptr,
                                nullptr);
    gPaint[child] = {RGBc(4, 5, 6), {}, 0};
    PumpUntilIdle();
    // Composes what creating the windows left to do, and the next call throws that record away, so
    // later checks see their own changes only.
    SnapshotScreen();
    TakeComposedDamage();
    // Taking a snapshot composes what is pending; the rectangles recorded by that are then taken
    // and joined into one. With nothing composed the result stays the empty rectangle.
    auto composed = [] {
        SnapshotScreen();
        TRect all;
        for (const TRect& r : TakeComposedDamage()) UnionRect(all, all, r);
        return all;
    };
    EXPECT_EQ(composed(), TRect{}) << "nothing changed";

    gPaint[child].Back = RGBc(7, 8, 9);
    // The TRUE asks for erasing, without which the new colour would not be painted. UpdateWindow
    // then paints at once, so no pumping is needed.
    InvalidateRect(child, nullptr, TRUE);
    UpdateWindow(child);
    // The big window is borderless at (0,0), so the child's position in its parent is also its
    // position on the screen.
    EXPECT_EQ(composed(), Bounds(300, 200, 40, 20));
    EXPECT_EQ(SnapshotScreen().Pixel(310, 210), 0x070809u);

    HDC dc = GetDC(big);
    RECT dot{5, 6, 7, 8};
    HBRUSH b = CreateSolidBrush(RGBc(200, 100, 50));
    FillRect(dc, &dot, b);
    DeleteObject(b);
    EXPECT_EQ(SnapshotScreen().Pixel(5, 6), 0xC86432u) << "drawn through a DC not yet released";
    ReleaseDC(big, dc);

    RECT band{0, 0, 60, 30};
    // Moves the band down by 10, taking the dot from y 6 to y 16.
    ScrollWindowEx(big, 0, 10, &band, &band, nullptr, nullptr, 0);
    EXPECT_EQ(SnapshotScreen().Pixel(5, 16), 0xC86432u) << "moved down by the scroll";

    // The same layered window, size and attributes with a new picture.
    HWND layered = Plain(Bounds(600, 500, 4, 4), RGBc(0, 0, 0), WS_EX_LAYERED, nullptr, {}, 0, false);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 4;
    bi.bmiHeader.biHeight = -4;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, bmp);
    POINT pos{600, 500}, src{0, 0};
    SIZE size{4, 4};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // Position, size and blend are the same in both rounds and only the bitmap's contents change,
    // so the second round shows that the update call itself causes composing. With alpha 0xFF the
    // premultiplied pixel is also the screen colour.
    for (uint32_t pixel : {0xFF102030u, 0xFF405060u}) {
        std::fill_n(static_cast<uint32_t*>(bits), 16, pixel);
        UpdateLayeredWindow(layered, nullptr, &pos, &size, mem, &src, 0, &blend, ULW_ALPHA);
        ShowWindow(layered, SW_SHOWNA);
        EXPECT_EQ(SnapshotScreen().Pixel(601, 501), pixel & 0xFFFFFFu);
    }
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bmp);
}

TEST_F(DesktopComposition, ChildWindowSnapshotIsCutFromItsTopLevelWindow) {
    HWND top = Plain(Bounds(10, 10, 80, 60), RGBc(1, 2, 3));
    HWND child = CreateWindowEx(0, "KxPlainColour", "", WS_CHILD | WS_VISIBLE, 20, 10, 30, 20, top, nullptr, nullptr,
                                nullptr);
    ASSERT_NE(child, nullptr);
    gPaint[child] = {RGBc(200, 0, 0), {}, 0};
    // The child was created visible before its colour was in the map, so its first erase may have
    // drawn nothing. Erasing the parent and its children again brings both to their colours.
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpUntilIdle();
    TSnapshot c = SnapshotWindow(child);
    ASSERT_EQ(c.Width, 30);
    ASSERT_EQ(c.Height, 20);
    EXPECT_EQ(c.Pixel(0, 0), 0xFFC80000u);
    EXPECT_EQ(c.Pixel(29, 19), 0xFFC80000u);
    // The child starts at (20,10) inside a window at (10,10). The pixel to its left, checked next,
    // still has the parent's colour.
    EXPECT_EQ(SnapshotScreen().Pixel(10 + 20, 10 + 10), 0xC80000u);
    EXPECT_EQ(SnapshotScreen().Pixel(10 + 19, 10 + 10), 0x010203u);
}

TEST_F(DesktopComposition, SnapshotsRoundTripThroughPng) {
    Plain(Bounds(0, 0, 100, 100), RGBc(200, 100, 50));
    HWND top = PerPixel({10, 20}, {0x00000000, 0x40102030, 0x80800000, 0xFF00FF00}, 2, 255);
    test::TTempDir dir("kx-snap-");
    TSnapshot screen = SnapshotScreen();
    ASSERT_EQ(screen.Width, 1280);
    ASSERT_EQ(screen.Height, 1024);
    ASSERT_TRUE(SaveSurfaceToPng(screen.Surface(), (dir.Path / "screen.png").string()));
    test::TRead r = test::ReadPng(dir.Path / "screen.png");
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(r.Width, 1280u);
    ASSERT_EQ(r.Height, 1024u);
    // Counting gives one failure with a total in place of up to 1310720 separate messages.
    size_t mismatches = 0;
    for (Integer y = 0; y < screen.Height; ++y)
        for (Integer x = 0; x < screen.Width; ++x) {
            const png_byte* p = &r.Rgba[(size_t(y) * 1280 + size_t(x)) * 4];
            uint32_t got = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            // Screen pixels are compared with the alpha byte set to 0xFF, so the file has to be
            // opaque throughout.
            if (got != (0xFF000000u | screen.Pixel(x, y))) ++mismatches;
        }
    EXPECT_EQ(mismatches, 0u);

    // The window alone, un-premultiplied: 0x40102030 is (16, 32, 48) at alpha 64 -> c * 255 / 64 rounded.
    TSnapshot alone = SnapshotWindow(top);
    // The window's pixels are premultiplied while PNG holds plain colour, so the writer is told to
    // divide by alpha. For 0x40102030 that gives 63.75, 127.5 and 191.25, rounded to 64, 128 and
    // 191.
    ASSERT_TRUE(SaveSurfaceToPng(alone.Surface(), (dir.Path / "window.png").string(), paPremultiplied));
    r = test::ReadPng(dir.Path / "window.png");
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(r.Width, 4u);
    ASSERT_EQ(r.Height, 2u);
    EXPECT_EQ(std::vector<png_byte>(r.Rgba.begin(), r.Rgba.begin() + 16),
              (std::vector<png_byte>{0, 0, 0, 0, 64, 128, 191, 64, 255, 0, 0, 128, 0, 255, 0, 255}));
}

// Records what the presenter is asked to do.
class TRecordingPresenter : public TPresenter {
public:
    // These point at the test's local variables, so the counts can be read after the presenter has
    // been handed over. The variables must outlive it.
    int* Presents;
    std::vector<uint32_t>* Waits;
    uint32_t* Corner;
    TRecordingPresenter(int* presents, std::vector<uint32_t>* waits, uint32_t* corner)
        : Presents(presents), Waits(waits), Corner(corner) {}
    void Present(const TSurface& screen, const std::vector<TRect>& damage) override {
        // A call without damage is not counted, so the count rises only when something on the
        // screen was redrawn.
        if (damage.empty()) return;
        ++*Presents;
        *Corner = screen.Bits[0];
    }
    bool WaitForEvents(uint32_t timeoutMs) override {
        // Notes the timeout and returns at once, so even an INFINITE wait does not block the test.
        Waits->push_back(timeoutMs);
        return false;
    }
};

TEST_F(DesktopComposition, TheIdleWaitPresentsWhatChangedAndWaitsInThePresenter) {
    int presents = 0;
    std::vector<uint32_t> waits;
    uint32_t corner = 0;
    SetPresenter(std::make_unique<TRecordingPresenter>(&presents, &waits, &corner));
    // Placed at (0,0) so that the corner pixel recorded by Present belongs to this window.
    HWND h = Plain(Bounds(0, 0, 10, 10), RGBc(1, 2, 3));
    EXPECT_FALSE(Desktop::WaitForInput(25));
    EXPECT_EQ(presents, 1);
    EXPECT_EQ(corner, 0x010203u);
    EXPECT_EQ(waits, (std::vector<uint32_t>{25}));
    Desktop::WaitForInput(7);
    EXPECT_EQ(presents, 1) << "nothing changed";
    // Moving right by 5 uncovers the corner, so the next present has to record the desktop colour
    // there.
    MoveWindow(h, 5, 0, 10, 10, TRUE);
    PumpUntilIdle();
    Desktop::WaitForInput(INFINITE);
    EXPECT_EQ(presents, 2);
    EXPECT_EQ(corner, 0x3A6EA5u);
    EXPECT_EQ(waits, (std::vector<uint32_t>{25, 7, INFINITE}));
    // Takes the recorder out before the local variables it points to go away.
    SetPresenter(nullptr);
}

} // namespace
} // namespace kx
