#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/Gdi.h"
#include "tests/platform/gdi/GdiTestUtil.h"

namespace kx {
namespace {

using test::Dib32;
using Pic = std::vector<std::string>;

TEST(MaskBlt, ForegroundWhereTheMaskIsSetBackgroundElsewhere) {
    const uint8_t bits[2] = {0xA0, 0}; // 1 0 1 0
    HBITMAP mask = CreateBitmap(4, 1, 1, 1, bits);
    Dib32 src(4, 1, 0x00112233), dst(4, 1, 0x00445566);
    // Foreground SRCCOPY, background leaves the destination.
    EXPECT_TRUE(MaskBlt(dst.Dc, 0, 0, 4, 1, src.Dc, 0, 0, mask, 0, 0, MAKEROP4(SRCCOPY, 0x00AA0029)));
    EXPECT_EQ(dst.Pixels(), (std::vector<uint32_t>{0x112233, 0x445566, 0x112233, 0x445566}));
    // Background BLACKNESS, and a mask offset of one pixel.
    EXPECT_TRUE(MaskBlt(dst.Dc, 0, 0, 3, 1, src.Dc, 0, 0, mask, 1, 0, MAKEROP4(0x00AA0029, BLACKNESS)));
    EXPECT_EQ(dst.Pixels(), (std::vector<uint32_t>{0, 0x445566, 0, 0x445566}));
    EXPECT_FALSE(MaskBlt(dst.Dc, 0, 0, 4, 1, src.Dc, 0, 0, reinterpret_cast<HBITMAP>(src.Dc), 0, 0, SRCCOPY));
    DeleteObject(mask);
}

TEST(RegionPainting, FillFrameInvertAndPaintFollowTheOrigin) {
    Dib32 d(8, 6, 0);
    SetViewportOrgEx(d.Dc, 1, 1, nullptr);
    HRGN r = CreateRectRgn(0, 0, 5, 4);
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(FrameRgn(d.Dc, r, white, 1, 1));
    EXPECT_EQ(d.Picture(0xFFFFFF), (Pic{"........", ".#####..", ".#...#..", ".#...#..", ".#####..", "........"}));
    HRGN inner = CreateRectRgn(1, 1, 3, 3);
    EXPECT_TRUE(InvertRgn(d.Dc, inner));
    // (1,1)-(3,3) lands on pixels 2..3.
    EXPECT_EQ(d.Picture(0xFFFFFF), (Pic{"........", ".#####..", ".###.#..", ".###.#..", ".#####..", "........"}));
    EXPECT_TRUE(FillRgn(d.Dc, inner, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    EXPECT_EQ(d.Picture(0xFFFFFF), (Pic{"........", ".#####..", ".#...#..", ".#...#..", ".#####..", "........"}));
    SelectObject(d.Dc, white);
    SetROP2(d.Dc, R2_XORPEN);
    EXPECT_TRUE(PaintRgn(d.Dc, r));
    EXPECT_EQ(d.Picture(0xFFFFFF), (Pic{"........", "........", "..###...", "..###...", "........", "........"}));
    // A frame two wide and one high of an L-shaped region: what stays of the
    // region when it is moved by up to 2 sideways and 1 up or down is inside.
    Dib32 e(6, 6, 0);
    HRGN l = CreateRectRgn(0, 0, 6, 3);
    HRGN b = CreateRectRgn(0, 3, 3, 6);
    CombineRgn(l, l, b, RGN_OR);
    FrameRgn(e.Dc, l, white, 2, 1);
    EXPECT_EQ(e.Picture(0xFFFFFF), (Pic{"######", "##..##", "######", "###...", "###...", "###..."}));
    for (HRGN h : {r, inner, l, b}) DeleteObject(h);
}

TEST(LowDepthTargets, RasterOperationsWorkOnBitsAndIndexes) {
    // On a monochrome bitmap raster operations act on the bits: DSTINVERT flips them.
    HBITMAP mono = CreateBitmap(8, 1, 1, 1, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, mono);
    PatBlt(dc, 0, 0, 3, 1, DSTINVERT);
    uint8_t raw[2] = {};
    GetBitmapBits(mono, 2, raw);
    EXPECT_EQ(raw[0], 0xE0);
    // A light brush becomes white, a dark one black.
    HBRUSH light = CreateSolidBrush(0xC0C0C0), dark = CreateSolidBrush(0x404040);
    SelectObject(dc, light);
    PatBlt(dc, 4, 0, 2, 1, PATCOPY);
    SelectObject(dc, dark);
    PatBlt(dc, 0, 0, 1, 1, PATCOPY);
    GetBitmapBits(mono, 2, raw);
    EXPECT_EQ(raw[0], 0x6C);
    EXPECT_EQ(GetPixel(dc, 1, 0), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(dc, 0, 0), 0u);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    // 8-bit device bitmaps: SetPixel answers the colour it could set.
    HBITMAP eight = CreateBitmap(2, 1, 1, 8, nullptr);
    SelectObject(dc, eight);
    COLORREF got = SetPixel(dc, 0, 0, 0x0000FE);
    EXPECT_EQ(got, 0x0000FFu) << "nearest halftone entry";
    EXPECT_EQ(GetNearestColor(dc, 0x0000FE), 0x0000FFu);
    // 16-bit: the truncated colour read back.
    void* bits = nullptr;
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 1, 1, 16, BI_RGB, 0, 0, 0, 0, 0};
    HBITMAP sixteen = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(dc, sixteen);
    // 5-5-5 keeps the top five bits of each channel and reads them back
    // replicated into the low bits: 0x2F -> 5 -> 0x29, 0x1F -> 3 -> 0x18, 0x0F -> 1 -> 0x08.
    EXPECT_EQ(SetPixel(dc, 1, 0, 0x0F1F2F), 0x081829u);
    EXPECT_EQ(GetNearestColor(dc, 0x0F1F2F), 0x081829u);
    SelectObject(dc, mono);
    EXPECT_EQ(GetNearestColor(dc, 0x303030), 0u);
    EXPECT_EQ(GetNearestColor(dc, 0xA0A0A0), 0xFFFFFFu);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteDC(dc);
    for (HGDIOBJ o : {HGDIOBJ(mono), HGDIOBJ(eight), HGDIOBJ(sixteen), HGDIOBJ(light), HGDIOBJ(dark)})
        EXPECT_TRUE(DeleteObject(o));
}

TEST(Brushes, SixHatchStyles) {
    struct Case {
        int Style;
        Pic Expected; // the 8 x 8 cell seen from brush origin (0, 0), first four rows
    } cases[] = {
        {HS_HORIZONTAL, {"########", "........", "........", "........"}},
        {HS_VERTICAL, {"#.......", "#.......", "#.......", "#......."}},
        {HS_FDIAGONAL, {"#.......", ".#......", "..#.....", "...#...."}},
        {HS_BDIAGONAL, {".......#", "......#.", ".....#..", "....#..."}},
        {HS_CROSS, {"########", "#.......", "#.......", "#......."}},
        {HS_DIAGCROSS, {"#......#", ".#....#.", "..#..#..", "...##..."}},
    };
    for (auto& c : cases) {
        Dib32 d(8, 4, 0x777777);
        HBRUSH h = CreateHatchBrush(c.Style, 0);
        SetBkColor(d.Dc, 0xFFFFFF);
        RECT r{0, 0, 8, 4};
        FillRect(d.Dc, &r, h);
        EXPECT_EQ(d.Picture(0, 0xFFFFFF), c.Expected) << c.Style;
        DeleteObject(h);
    }
}

} // namespace
} // namespace kx
