/*
 * Feeds a long random series of GDI drawing, clipping and origin calls to two 32-bit bitmaps, a
 * monochrome one, a null DC and a made-up handle. Nearly all results are ignored, since a refused
 * call is as good as a drawn one. DC state such as pens, clip and origins carries over from one
 * step to the next, so later calls meet combinations left by earlier ones. The only explicit
 * checks are the deletions at the end.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/gdi/Gdi.h"
#include "tests/platform/gdi/GdiTestUtil.h"

namespace kx {
namespace {

// Random calls with hostile coordinates, sizes and handles: nothing may read
// or write outside a bitmap (the sanitizers watch), hang or leak.
TEST(Robustness, HostileArgumentsNeverCrash) {
    // The fixed seed gives the same number stream on each run.
    std::mt19937 rng(3);
    // Mixes values near the bitmaps (-10 to 29), the full int range, negatives down to -99999 and
    // about a million either way.
    auto coord = [&]() -> int {
        switch (rng() % 4) {
        case 0: return int(rng() % 40) - 10;
        case 1: return int(rng());
        case 2: return -int(rng() % 100000);
        default: return int(rng() % 2000000) - 1000000;
        }
    };
    test::Dib32 a(23, 17, 0x123456), b(9, 31, 0x654321);
    void* bits = nullptr;
    // A 1-bit DIB needs two palette entries straight after its header, while BITMAPINFO declares
    // room for one.
    struct {
        BITMAPINFOHEADER Header;
        RGBQUAD Colors[2];
    } bi{{sizeof(BITMAPINFOHEADER), 13, 7, 1, 1, BI_RGB, 0, 0, 0, 0, 0}, {{0, 0, 0, 0}, {255, 255, 255, 0}}};
    HBITMAP monoDib = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC m = CreateCompatibleDC(nullptr);
    SelectObject(m, monoDib);
    HDC dcs[] = {a.Dc, b.Dc, m, nullptr, reinterpret_cast<HDC>(uintptr_t(0x777))};
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, 0xFF);
    HPEN wide = CreatePen(PS_SOLID, 7, 0xFF00);
    HPEN dash = CreatePen(PS_DASHDOT, 1, 0xFF);
    for (int i = 0; i < 6000; ++i) {
        // Source and destination are drawn separately, so they can be the same DC and the copy can
        // overlap itself.
        HDC d = dcs[rng() % 5], s = dcs[rng() % 5];
        int x = coord(), y = coord(), w = coord(), h = coord(), sx = coord(), sy = coord();
        switch (rng() % 14) {
        // The remainder keeps the sign of w, so sizes run from -63 to 63, zero and negative ones
        // included.
        case 0: BitBlt(d, x, y, w % 64, h % 64, s, sx, sy, SRCCOPY); break;
        case 1:
            StretchBlt(d, x % 50, y % 50, w % 70, h % 70, s, sx % 50, sy % 50, w % 30, h % 30, SRCINVERT);
            StretchBlt(d, x, y, w, h, s, sx, sy, w % 30 + 1, h % 30 + 1, SRCCOPY);
            break;
        case 2: PatBlt(d, x, y, w, h, PATINVERT); break;
        case 3: {
            BLENDFUNCTION bf{AC_SRC_OVER, 0, BYTE(rng()), BYTE(rng() % 2)};
            AlphaBlend(d, x % 40, y % 40, w % 40, h % 40, s, sx % 40, sy % 40, w % 40, h % 40, bf);
            break;
        }
        case 4: TransparentBlt(d, x % 40, y % 40, w % 40, h % 40, s, sx % 40, sy % 40, w % 40, h % 40, 0x654321); break;
        case 5: MoveToEx(d, x, y, nullptr); LineTo(d, w, h); break;
        case 6:
            Ellipse(d, x % 100, y % 100, w % 100, h % 100);
            Ellipse(d, x, y, w, h);
            break;
        case 7: RoundRect(d, x, y, w, h, sx % 50, sy % 50); break;
        case 8: {
            POINT p[5] = {{x, y}, {w, h}, {sx, sy}, {x % 30, h % 30}, {w % 30, y % 30}};
            Polygon(d, p, 5);
            break;
        }
        case 9: SelectObject(d, (rng() % 2) ? HGDIOBJ(wide) : HGDIOBJ(dash)); SelectObject(d, hatch); break;
        case 10:
            IntersectClipRect(d, x % 30, y % 30, w % 30, h % 30);
            ExcludeClipRect(d, x, y, w, h);
            OffsetClipRgn(d, sx % 10, sy % 10);
            break;
        case 11:
            // Dropping the clip lets drawing resume after case 10 has cut it down step by step.
            SelectClipRgn(d, nullptr);
            SetViewportOrgEx(d, x % 20, y % 20, nullptr);
            if (rng() % 8 == 0) SetWindowOrgEx(d, x, y, nullptr);
            else SetWindowOrgEx(d, 0, 0, nullptr);
            break;
        case 12: {
            RECT r{x % 40, y % 40, w % 40, h % 40};
            DrawEdge(d, &r, EDGE_BUMP, BF_RECT | BF_MIDDLE);
            DrawFrameControl(d, &r, DFC_BUTTON + rng() % 2, UINT(rng()) & 0xFFFF);
            DrawFocusRect(d, &r);
            break;
        }
        default: {
            // Holds exactly 24 rows of 24 four-byte pixels, so one row too many would leave the
            // allocation.
            std::vector<uint8_t> data(24 * 24 * 4);
            BITMAPINFO di{};
            di.bmiHeader = {sizeof(BITMAPINFOHEADER), 24, (rng() % 2) ? 24 : -24, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
            StretchDIBits(d, x % 30, y % 30, w % 50, h % 50, sx % 30, sy % 30, w % 30, h % 30, data.data(), &di,
                          DIB_RGB_COLORS, SRCCOPY);
            // Start scan and line count each reach 29, beyond the 24 rows there are.
            SetDIBitsToDevice(d, x % 30, y % 30, DWORD(w) % 40, DWORD(h) % 40, sx % 30, sy % 30, UINT(rng() % 30),
                              UINT(rng() % 30), data.data(), &di, DIB_RGB_COLORS);
            break;
        }
        }
    }
    // Stock objects take the place of the pens and brush, because GDI does not delete those still
    // selected; deleting m likewise frees monoDib.
    for (HDC d : {a.Dc, b.Dc, m}) {
        SelectObject(d, GetStockObject(BLACK_PEN));
        SelectObject(d, GetStockObject(WHITE_BRUSH));
    }
    DeleteDC(m);
    for (HGDIOBJ o : {HGDIOBJ(monoDib), HGDIOBJ(hatch), HGDIOBJ(wide), HGDIOBJ(dash)}) EXPECT_TRUE(DeleteObject(o));
}

} // namespace
} // namespace kx
