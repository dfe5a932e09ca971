#include <gtest/gtest.h>
#include <pixman.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

#include "platform/gdi/BlendKernels.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"
#include "tests/platform/gdi/GdiTestUtil.h"

namespace kx {
namespace {

using test::Dib32;

// 0x00BBGGRR as 0xAARRGGBB.
uint32_t px(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

HBITMAP makeDib(int bpp, int w, int h, const std::vector<RGBQUAD>& colors, void** bits, DWORD compression = BI_RGB,
                const DWORD* masks = nullptr) {
    std::vector<uint8_t> buf(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* bi = reinterpret_cast<BITMAPINFO*>(buf.data());
    bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi->bmiHeader.biWidth = w;
    bi->bmiHeader.biHeight = -h;
    bi->bmiHeader.biPlanes = 1;
    bi->bmiHeader.biBitCount = WORD(bpp);
    bi->bmiHeader.biCompression = compression;
    bi->bmiHeader.biClrUsed = DWORD(colors.size());
    if (masks) std::memcpy(bi->bmiColors, masks, 12);
    else std::copy(colors.begin(), colors.end(), bi->bmiColors);
    return CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, bits, nullptr, 0);
}

// Every raster operation on 2 x 2 source, pattern and destination pixels,
// against the documented boolean definition of each operation. Results keep
// the alpha byte only for operations that read the 32-bit source.
TEST(RasterOps, EveryNamedOperationOnTwoByTwo) {
    const uint32_t S[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
    const uint32_t D[4] = {0xFFFF00, 0x00FFFF, 0x333333, 0xCCCCCC};
    const uint32_t P[4] = {0xFF00FF, 0x00FF00, 0x0F0F0F, 0xF0F0F0};
    using Fn = std::function<uint32_t(uint32_t, uint32_t, uint32_t)>;
    struct Case {
        const char* Name;
        DWORD Rop;
        bool UsesSource;
        Fn F;
    } cases[] = {
        {"SRCCOPY", SRCCOPY, true, [](uint32_t, uint32_t s, uint32_t) { return s; }},
        {"SRCPAINT", SRCPAINT, true, [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
        {"SRCAND", SRCAND, true, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
        {"SRCINVERT", SRCINVERT, true, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
        {"SRCERASE", SRCERASE, true, [](uint32_t, uint32_t s, uint32_t d) { return s & ~d; }},
        {"NOTSRCCOPY", NOTSRCCOPY, true, [](uint32_t, uint32_t s, uint32_t) { return ~s; }},
        {"NOTSRCERASE", NOTSRCERASE, true, [](uint32_t, uint32_t s, uint32_t d) { return ~(s | d); }},
        {"MERGECOPY", MERGECOPY, true, [](uint32_t p, uint32_t s, uint32_t) { return p & s; }},
        {"MERGEPAINT", MERGEPAINT, true, [](uint32_t, uint32_t s, uint32_t d) { return ~s | d; }},
        {"PATCOPY", PATCOPY, false, [](uint32_t p, uint32_t, uint32_t) { return p; }},
        {"PATPAINT", PATPAINT, true, [](uint32_t p, uint32_t s, uint32_t d) { return p | ~s | d; }},
        {"PATINVERT", PATINVERT, false, [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }},
        {"DSTINVERT", DSTINVERT, false, [](uint32_t, uint32_t, uint32_t d) { return ~d; }},
        {"BLACKNESS", BLACKNESS, false, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
        {"WHITENESS", WHITENESS, false, [](uint32_t, uint32_t, uint32_t) { return 0xFFFFFFFFu; }},
        {"0xB8 (general path)", 0x00B8074A, true,
         [](uint32_t p, uint32_t s, uint32_t d) { return (p & s) | (~s & d); }},
        {"0x1E (general path)", 0x001E01A8, true, [](uint32_t p, uint32_t s, uint32_t d) { return p ^ (s | d); }},
    };
    Dib32 pat(2, 2), src(2, 2);
    for (int i = 0; i < 4; ++i) pat.Bits[i] = P[i], src.Bits[i] = S[i];
    HBRUSH brush = CreatePatternBrush(pat.Bmp);
    for (const Case& c : cases) {
        for (bool viaPatBlt : {false, true}) {
            if (viaPatBlt && c.UsesSource) continue;
            Dib32 dst(2, 2);
            for (int i = 0; i < 4; ++i) dst.Bits[i] = D[i];
            HGDIOBJ old = SelectObject(dst.Dc, brush);
            BOOL ok = viaPatBlt ? PatBlt(dst.Dc, 0, 0, 2, 2, c.Rop) : BitBlt(dst.Dc, 0, 0, 2, 2, src.Dc, 0, 0, c.Rop);
            EXPECT_TRUE(ok) << c.Name;
            SelectObject(dst.Dc, old);
            uint32_t keep = c.UsesSource ? 0xFFFFFFFFu : 0x00FFFFFFu;
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(dst.Bits[i], c.F(P[i], S[i], D[i]) & keep) << c.Name << " pixel " << i << " patblt " << viaPatBlt;
        }
    }
    // PatBlt refuses an operation that reads a source.
    Dib32 dst(2, 2);
    EXPECT_FALSE(PatBlt(dst.Dc, 0, 0, 2, 2, SRCCOPY));
    DeleteObject(brush);
}

TEST(RasterOps, BrushKindsInPatternSpace) {
    // A monochrome pattern paints 0 bits in the text colour and 1 bits in the
    // background colour; a hatch leaves its background alone in TRANSPARENT mode.
    const uint8_t bits[4] = {0x80, 0, 0x40, 0}; // rows: "10", "01" (2 x 2, word-aligned rows)
    HBITMAP mono = CreateBitmap(2, 2, 1, 1, bits);
    HBRUSH monoBrush = CreatePatternBrush(mono);
    DeleteObject(mono); // the brush keeps its own copy
    Dib32 dst(4, 2, 0x777777);
    SetTextColor(dst.Dc, 0x0000FF);
    SetBkColor(dst.Dc, 0x00FF00);
    HGDIOBJ old = SelectObject(dst.Dc, monoBrush);
    PatBlt(dst.Dc, 0, 0, 4, 2, PATCOPY);
    EXPECT_EQ(dst.Picture(0x00FF00, 0xFF0000), (std::vector<std::string>{"#.#.", ".#.#"}));
    HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, 0xFF0000);
    SelectObject(dst.Dc, hatch);
    SetBkMode(dst.Dc, TRANSPARENT);
    Dib32 big(10, 2, 0x777777);
    SelectObject(big.Dc, hatch);
    SetBkMode(big.Dc, TRANSPARENT);
    RECT r{0, 0, 10, 2};
    FillRect(big.Dc, &r, hatch);
    EXPECT_EQ(big.Picture(0x0000FF, 0x777777), (std::vector<std::string>{"#.......#.", "#.......#."}));
    SetBkMode(big.Dc, OPAQUE);
    SetBkColor(big.Dc, 0xFFFFFF);
    SetBrushOrgEx(big.Dc, 3, 0, nullptr);
    FillRect(big.Dc, &r, hatch);
    EXPECT_EQ(big.Picture(0x0000FF, 0xFFFFFF), (std::vector<std::string>{"...#......", "...#......"}));
    SelectObject(dst.Dc, old);
    SelectObject(big.Dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(monoBrush);
    DeleteObject(hatch);
}

TEST(Blits, DepthConversionsIntoThirtyTwoBits) {
    Dib32 dst(4, 1, 0xDEADBEEF);
    struct Case {
        int Bpp;
        std::vector<RGBQUAD> Colors;
        std::vector<uint8_t> Row; // first row bytes
        uint32_t Expected[4];
    } cases[] = {
        {1, {{0, 0, 255, 0}, {255, 0, 0, 0}}, {0xA0}, {0x0000FF, 0xFF0000, 0x0000FF, 0xFF0000}},
        {4, {{0, 0, 0, 0}, {1, 2, 3, 0}, {10, 20, 30, 0}}, {0x12, 0x01}, {0x030201, 0x1E140A, 0, 0x030201}},
        {8, {{9, 8, 7, 0}, {1, 2, 3, 0}, {50, 60, 70, 0}}, {2, 0, 1, 2}, {0x463C32, 0x070809, 0x030201, 0x463C32}},
        // 5-5-5: red 31, green 16, blue 1, white
        {16, {}, {0x00, 0x7C, 0x00, 0x02, 0x01, 0x00, 0xFF, 0x7F}, {0xFF0000, 0x008400, 0x000008, 0xFFFFFF}},
        {24, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {0x030201, 0x060504, 0x090807, 0x0C0B0A}},
    };
    for (auto& c : cases) {
        void* bits = nullptr;
        HBITMAP b = makeDib(c.Bpp, 4, 1, c.Colors, &bits);
        ASSERT_NE(b, nullptr) << c.Bpp;
        std::memcpy(bits, c.Row.data(), c.Row.size());
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, b);
        ASSERT_TRUE(BitBlt(dst.Dc, 0, 0, 4, 1, dc, 0, 0, SRCCOPY));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(dst.Bits[i], c.Expected[i]) << c.Bpp << " bpp pixel " << i;
        // GetPixel reads the source's colours too.
        EXPECT_EQ(px(GetPixel(dc, 1, 0)), c.Expected[1]) << c.Bpp;
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(b);
    }
}

TEST(Blits, DepthConversionsFromThirtyTwoBits) {
    Dib32 src(4, 1);
    const uint32_t colours[4] = {0xFF102030, 0x00FFFFFF, 0x80000000, 0x00F8FC08};
    for (int i = 0; i < 4; ++i) src.Bits[i] = colours[i];
    SetBkColor(src.Dc, 0xFFFFFF); // colour to monochrome: the source's background colour becomes 1
    struct Case {
        int Bpp;
        std::vector<RGBQUAD> Colors;
        std::vector<uint8_t> Expected;
    } cases[] = {
        {24, {}, {0x30, 0x20, 0x10, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x08, 0xFC, 0xF8}},
        // 5-5-5 truncates each channel.
        {16, {}, {0x86, 0x08, 0xFF, 0x7F, 0x00, 0x00, 0xE1, 0x7F}},
        // Nearest entry of the colour table.
        {8, {{0, 0, 0, 0}, {255, 255, 255, 0}, {40, 30, 10, 0}, {0, 255, 255, 0}}, {2, 1, 0, 3}},
        {4, {{0, 0, 0, 0}, {255, 255, 255, 0}, {40, 30, 10, 0}, {0, 255, 255, 0}}, {0x21, 0x03}},
        // Only the background colour turns white.
        {1, {{0, 0, 0, 0}, {255, 255, 255, 0}}, {0x40}},
    };
    for (auto& c : cases) {
        void* bits = nullptr;
        HBITMAP b = makeDib(c.Bpp, 4, 1, c.Colors, &bits);
        ASSERT_NE(b, nullptr);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, b);
        ASSERT_TRUE(BitBlt(dc, 0, 0, 4, 1, src.Dc, 0, 0, SRCCOPY));
        auto* p = static_cast<uint8_t*>(bits);
        for (size_t i = 0; i < c.Expected.size(); ++i) EXPECT_EQ(p[i], c.Expected[i]) << c.Bpp << " bpp byte " << i;
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(b);
    }
}

TEST(Blits, MonochromeDeviceBitmapsUseTheDestinationColours) {
    const uint8_t bits[2] = {0x50, 0}; // 0 1 0 1
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
    HDC mdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mdc, mono);
    Dib32 dst(4, 1);
    SetTextColor(dst.Dc, 0x0000FF); // 0 bits
    SetBkColor(dst.Dc, 0xFF0000);   // 1 bits
    BitBlt(dst.Dc, 0, 0, 4, 1, mdc, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.Pixels(), (std::vector<uint32_t>{0xFF0000, 0x0000FF, 0xFF0000, 0x0000FF}));
    // The classic mask idiom: SRCAND with the mask keeps the 1 (white) parts.
    Dib32 img(4, 1, 0x00ABCDEF);
    SetTextColor(img.Dc, 0);
    SetBkColor(img.Dc, 0xFFFFFF);
    BitBlt(img.Dc, 0, 0, 4, 1, mdc, 0, 0, SRCAND);
    EXPECT_EQ(img.Pixels(), (std::vector<uint32_t>{0, 0xABCDEF, 0, 0xABCDEF}));
    SelectObject(mdc, old);
    DeleteDC(mdc);
    DeleteObject(mono);
}

TEST(Blits, OverlappingCopyWithinOneBitmapActsAsThroughACopy) {
    Dib32 d(5, 5);
    for (int i = 0; i < 25; ++i) d.Bits[i] = uint32_t(i);
    std::vector<uint32_t> before = d.Pixels();
    BitBlt(d.Dc, 1, 1, 4, 4, d.Dc, 0, 0, SRCCOPY);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            uint32_t want = x >= 1 && y >= 1 ? before[size_t((y - 1) * 5 + x - 1)] : before[size_t(y * 5 + x)];
            EXPECT_EQ(d.At(x, y), want) << x << "," << y;
        }
}

TEST(Blits, SourceIsClippedToItsBitmap) {
    Dib32 src(2, 2, 0x111111), dst(4, 4, 0x999999);
    BitBlt(dst.Dc, 0, 0, 4, 4, src.Dc, -1, -1, SRCCOPY);
    EXPECT_EQ(dst.Picture(0x111111, 0x999999), (std::vector<std::string>{"....", ".##.", ".##.", "...."}));
}

// Source row A B C D stretched into various widths.
TEST(Stretch, NearestSamplingAndMirroring) {
    const uint32_t row[4] = {0xA, 0xB, 0xC, 0xD};
    Dib32 src(4, 1);
    for (int i = 0; i < 4; ++i) src.Bits[i] = row[i];
    struct Case {
        int X, W, SX, SW;
        std::vector<uint32_t> Expected; // destination pixels 0 .. n
    } cases[] = {
        {0, 8, 0, 4, {0xA, 0xA, 0xB, 0xB, 0xC, 0xC, 0xD, 0xD}},
        {0, 2, 0, 4, {0xA, 0xC}},                  // centres at 1.0 and 3.0: the lower pixel
        {0, 5, 0, 3, {0xA, 0xA, 0xB, 0xC, 0xC}},   // centres 0.3 0.9 1.5 2.1 2.7
        {0, 6, 0, 2, {0xA, 0xA, 0xA, 0xB, 0xB, 0xB}},
        {4, -4, 0, 4, {0xD, 0xC, 0xB, 0xA}},       // mirrored by the destination
        {0, 4, 4, -4, {0xD, 0xC, 0xB, 0xA}},       // mirrored by the source
        {4, -4, 4, -4, {0xA, 0xB, 0xC, 0xD}},      // both: upright
        {8, -8, 0, 4, {0xD, 0xD, 0xC, 0xC, 0xB, 0xB, 0xA, 0xA}},
    };
    for (auto& c : cases) {
        int n = int(c.Expected.size());
        Dib32 dst(n, 1, 0xEEEEEE);
        SetStretchBltMode(dst.Dc, COLORONCOLOR);
        EXPECT_TRUE(StretchBlt(dst.Dc, c.X, 0, c.W, 1, src.Dc, c.SX, 0, c.SW, 1, SRCCOPY));
        EXPECT_EQ(dst.Pixels(), c.Expected) << c.X << " " << c.W << " " << c.SX << " " << c.SW;
    }
    // Vertical mirroring of a column.
    Dib32 col(1, 3), out(1, 3);
    col.Bits[0] = 1, col.Bits[1] = 2, col.Bits[2] = 3;
    SetStretchBltMode(out.Dc, STRETCH_DELETESCANS);
    StretchBlt(out.Dc, 0, 3, 1, -3, col.Dc, 0, 0, 1, 3, SRCCOPY);
    EXPECT_EQ(out.Pixels(), (std::vector<uint32_t>{3, 2, 1}));
}

TEST(Stretch, ShrinkingModesCombineTheEliminatedPixels) {
    Dib32 src(4, 1);
    const uint32_t row[4] = {0x0F0F0F, 0x3C3C3C, 0xF0F0F0, 0x808080};
    for (int i = 0; i < 4; ++i) src.Bits[i] = row[i];
    struct Case {
        int Mode;
        uint32_t A, B;
    } cases[] = {
        {BLACKONWHITE, 0x0F0F0F & 0x3C3C3C, 0xF0F0F0 & 0x808080},
        {WHITEONBLACK, 0x0F0F0F | 0x3C3C3C, 0xF0F0F0 | 0x808080},
        {COLORONCOLOR, 0x0F0F0F, 0xF0F0F0},
        {HALFTONE, 0x262626, 0xB8B8B8}, // averages (15 + 60) / 2 = 37.5 -> 38, (240 + 128) / 2 = 184
    };
    for (auto& c : cases) {
        Dib32 dst(2, 1);
        SetStretchBltMode(dst.Dc, c.Mode);
        StretchBlt(dst.Dc, 0, 0, 2, 1, src.Dc, 0, 0, 4, 1, SRCCOPY);
        EXPECT_EQ(dst.Pixels(), (std::vector<uint32_t>{c.A, c.B})) << "mode " << c.Mode;
    }
}

// Pixman's nearest filter on an exact scale is an independent reference.
TEST(Stretch, MatchesPixmanNearestOnExactScales) {
    std::mt19937 rng(7);
    const int sw = 24, sh = 10;
    Dib32 src(sw, sh);
    for (int i = 0; i < sw * sh; ++i) src.Bits[i] = rng();
    for (int scale : {2, 4}) {
        for (bool up : {true, false}) {
            int dw = up ? sw * scale : sw / scale, dh = up ? sh * scale : std::max(sh / scale, 1);
            if (!up && sh % scale) continue;
            Dib32 dst(dw, dh);
            SetStretchBltMode(dst.Dc, COLORONCOLOR);
            StretchBlt(dst.Dc, 0, 0, dw, dh, src.Dc, 0, 0, sw, sh, SRCCOPY);
            std::vector<uint32_t> ref(size_t(dw * dh));
            pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, sw, sh, src.Bits, sw * 4);
            pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, dw, dh, ref.data(), dw * 4);
            pixman_transform_t t;
            pixman_transform_init_scale(&t, pixman_double_to_fixed(double(sw) / dw), pixman_double_to_fixed(double(sh) / dh));
            pixman_image_set_transform(s, &t);
            pixman_image_set_filter(s, PIXMAN_FILTER_NEAREST, nullptr, 0);
            pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, dw, dh);
            pixman_image_unref(s);
            pixman_image_unref(d);
            EXPECT_EQ(dst.Pixels(), ref) << "scale " << scale << (up ? " up" : " down");
        }
    }
}

// The fast paths against the general one: MERGECOPY with a white brush is
// the source copy without alpha, PATINVERT onto black is the pattern fill.
TEST(Stretch, FastPathsAgreeWithTheGeneralPath) {
    std::mt19937 rng(9);
    Dib32 src(13, 7);
    for (int i = 0; i < 13 * 7; ++i) src.Bits[i] = rng();
    struct Case {
        int W, H;
        bool FlipX;
    } cases[] = {{13, 7, false}, {29, 16, false}, {6, 3, true}, {40, 9, true}};
    for (auto& c : cases) {
        Dib32 fast(c.W, c.H), general(c.W, c.H);
        for (Dib32* d : {&fast, &general}) SetStretchBltMode(d->Dc, COLORONCOLOR);
        int x = c.FlipX ? c.W : 0, w = c.FlipX ? -c.W : c.W;
        StretchBlt(fast.Dc, x, 0, w, c.H, src.Dc, 0, 0, 13, 7, SRCCOPY);
        StretchBlt(general.Dc, x, 0, w, c.H, src.Dc, 0, 0, 13, 7, MERGECOPY);
        for (int i = 0; i < c.W * c.H; ++i) ASSERT_EQ(fast.Bits[i] & 0x00FFFFFF, general.Bits[i]) << c.W << " " << i;
    }
    Dib32 fill(9, 3), inv(9, 3);
    HBRUSH b = CreateSolidBrush(0x123456);
    RECT r{1, 0, 8, 3};
    FillRect(fill.Dc, &r, b);
    SelectObject(inv.Dc, b);
    PatBlt(inv.Dc, 1, 0, 7, 3, PATINVERT);
    SelectObject(inv.Dc, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(fill.Pixels(), inv.Pixels());
    DeleteObject(b);
}

// 24-bit sources take a row path of their own; a scalar nearest-pixel
// computation from the source bytes is the reference: destination column j of
// dw samples the source column whose span holds the centre (2j + 1) / 2 * sw / dw,
// the lower one on a boundary. Rows with padding, mirroring, a source partly
// outside its bitmap and clips of several boxes and of many, on every kernel
// level.
TEST(Stretch, TwentyFourBitSourcesMatchAScalarNearestReference) {
    const int sw = 13, sh = 7; // 39 bytes a row, padded to 40
    void* raw = nullptr;
    HBITMAP bmp = makeDib(24, sw, sh, {}, &raw);
    ASSERT_NE(bmp, nullptr);
    auto* bytes = static_cast<uint8_t*>(raw);
    const size_t stride = 40;
    std::mt19937 rng(21);
    for (size_t i = 0; i < stride * sh; ++i) bytes[i] = uint8_t(rng());
    HDC srcDc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(srcDc, bmp);
    auto sourcePixel = [&](int x, int y) -> uint32_t {
        if (x < 0 || x >= sw || y < 0 || y >= sh) return 0xFFFFFFFFu; // not drawn
        const uint8_t* p = bytes + size_t(y) * stride + size_t(x) * 3;
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
    };
    // Ceiling of the centre's source position, less one.
    auto nearest = [](int j, int s, int d) {
        int64_t num = (2 * int64_t(j) + 1) * s, den = 2 * int64_t(d);
        return int((num + den - 1) / den) - 1;
    };
    // The clips: none, two holes, and holes in rows as a form's children
    // make them, many boxes to a band starting at every column offset.
    enum { kNoClip, kTwoHoles, kGrid };
    struct Case {
        int W, H;
        bool FlipX, FlipY;
        int Clip;
        int SX, SY, SW, SH;
        int DX = 0; // the stretch's left edge in the bitmap
    } cases[] = {
        {13, 7, false, false, kNoClip, 0, 0, 13, 7},    // one to one
        {13, 7, false, false, kTwoHoles, 0, 0, 13, 7},  // one to one, clipped
        {16, 9, false, false, kTwoHoles, -3, -2, 16, 9}, // one to one, clipped and partly outside the source
        {9, 5, false, false, kNoClip, 3, 1, 9, 5},      // one to one from inside the source
        {40, 23, false, false, kNoClip, 0, 0, 13, 7},   // up
        {5, 3, false, false, kNoClip, 0, 0, 13, 7},     // down, rows dropped
        {29, 16, true, false, kTwoHoles, 0, 0, 13, 7},
        {17, 9, false, true, kTwoHoles, 2, 1, 9, 5},
        {20, 10, false, false, kNoClip, -3, -2, 16, 9}, // partly outside the source
        {64, 31, true, true, kTwoHoles, 1, 0, 12, 7},
        {97, 40, false, false, kGrid, 0, 0, 13, 7},     // up, through many holes
        {83, 29, true, false, kGrid, 0, 0, 13, 7},
        {61, 33, false, false, kGrid, -3, -2, 16, 9},   // partly outside the source, through many holes
        {11, 37, false, false, kGrid, 0, 0, 13, 7},     // narrower and taller, through many holes
        {90, 31, false, false, kGrid, 0, 0, 13, 7, -9}, // starting left of the bitmap, through many holes
        {90, 31, true, false, kGrid, 0, 0, 13, 7, 7},   // mirrored, ending right of it
    };
    const gdi::TKernelLevel best = gdi::KernelLevel();
    for (gdi::TKernelLevel level : {gdi::klScalar, gdi::klSse2, gdi::klAvx2}) {
        if (gdi::SetKernelLevel(level) != level) continue;
        for (auto& c : cases) {
            std::vector<RECT> holes;
            if (c.Clip == kTwoHoles) holes = {{c.W / 3, c.H / 3, c.W / 2, c.H / 2}, {0, c.H - 2, 3, c.H}};
            if (c.Clip == kGrid)
                for (int hy = 1, row = 0; hy + 3 <= c.H; hy += 5, ++row)
                    for (int hx = row % 4; hx + 2 <= c.W; hx += 7) holes.push_back({hx, hy, hx + 2 + row % 3, hy + 3});
            const uint32_t fill = 0xAB123456;
            Dib32 dst(c.W, c.H, fill);
            SetStretchBltMode(dst.Dc, COLORONCOLOR);
            for (const RECT& r : holes) ExcludeClipRect(dst.Dc, r.Left, r.Top, r.Right, r.Bottom);
            int x = c.DX + (c.FlipX ? c.W : 0), w = c.FlipX ? -c.W : c.W;
            int y = c.FlipY ? c.H : 0, h = c.FlipY ? -c.H : c.H;
            ASSERT_TRUE(StretchBlt(dst.Dc, x, y, w, h, srcDc, c.SX, c.SY, c.SW, c.SH, SRCCOPY));
            for (int dy = 0; dy < c.H; ++dy)
                for (int dx = 0; dx < c.W; ++dx) {
                    const bool clipped = std::any_of(holes.begin(), holes.end(), [&](const RECT& r) {
                        return dx >= r.Left && dx < r.Right && dy >= r.Top && dy < r.Bottom;
                    });
                    const int at = dx - c.DX; // column within the stretch
                    int jx = c.FlipX ? c.W - 1 - at : at, jy = c.FlipY ? c.H - 1 - dy : dy;
                    uint32_t want = sourcePixel(c.SX + nearest(jx, c.SW, c.W), c.SY + nearest(jy, c.SH, c.H));
                    if (clipped || at < 0 || at >= c.W || want == 0xFFFFFFFFu) want = fill;
                    ASSERT_EQ(dst.At(dx, dy), want) << "level " << level << " case " << c.W << "x" << c.H << " at "
                                                    << dx << "," << dy;
                }
        }
    }
    gdi::SetKernelLevel(best);
    SelectObject(srcDc, old);
    DeleteDC(srcDc);
    DeleteObject(bmp);
}

// A 32-bit picture stretched up through a clip of many narrow boxes, as onto
// a form of many children: rows that repeat a source row are copied, not
// sampled again, and each must still hold exactly its nearest source pixel,
// onto top-down and bottom-up targets, mirrored or not, and only inside the
// clip.
TEST(Stretch, RepeatedRowsThroughManyHolesMatchANearestReference) {
    const int sw = 13, sh = 7;
    Dib32 src(sw, sh);
    std::mt19937 rng(5);
    for (int i = 0; i < sw * sh; ++i) src.Bits[i] = rng();
    auto nearest = [](int j, int s, int d) {
        int64_t num = (2 * int64_t(j) + 1) * s, den = 2 * int64_t(d);
        return int((num + den - 1) / den) - 1;
    };
    struct Case {
        int W, H;
        bool FlipX, FlipY, BottomUp;
    } cases[] = {
        {97, 40, false, false, false}, {83, 29, true, true, false}, {11, 37, false, true, true},
        {60, 50, false, false, true},  {40, 7, true, false, true},  // one source row to a destination row
    };
    const uint32_t fill = 0xAB123456;
    for (const Case& c : cases) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = c.W;
        bi.bmiHeader.biHeight = c.BottomUp ? c.H : -c.H;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* raw = nullptr;
        HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &raw, nullptr, 0);
        ASSERT_NE(bmp, nullptr);
        auto* bits = static_cast<uint32_t*>(raw);
        auto at = [&](int x, int y) -> uint32_t& { return bits[size_t(c.BottomUp ? c.H - 1 - y : y) * c.W + x]; };
        for (int i = 0; i < c.W * c.H; ++i) bits[i] = fill;
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bmp);
        SetStretchBltMode(dc, COLORONCOLOR);
        std::vector<RECT> holes;
        for (int hy = 1, row = 0; hy + 3 <= c.H; hy += 5, ++row)
            for (int hx = row % 4; hx + 2 <= c.W; hx += 7) holes.push_back({hx, hy, hx + 2 + row % 3, hy + 3});
        for (const RECT& r : holes) ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
        const int x = c.FlipX ? c.W : 0, w = c.FlipX ? -c.W : c.W;
        const int y = c.FlipY ? c.H : 0, h = c.FlipY ? -c.H : c.H;
        ASSERT_TRUE(StretchBlt(dc, x, y, w, h, src.Dc, 0, 0, sw, sh, SRCCOPY));
        for (int dy = 0; dy < c.H; ++dy)
            for (int dx = 0; dx < c.W; ++dx) {
                const bool clipped = std::any_of(holes.begin(), holes.end(), [&](const RECT& r) {
                    return dx >= r.Left && dx < r.Right && dy >= r.Top && dy < r.Bottom;
                });
                const int jx = c.FlipX ? c.W - 1 - dx : dx, jy = c.FlipY ? c.H - 1 - dy : dy;
                const uint32_t want = clipped ? fill : src.Bits[nearest(jy, sh, c.H) * sw + nearest(jx, sw, c.W)];
                ASSERT_EQ(at(dx, dy), want) << c.W << "x" << c.H << " at " << dx << "," << dy;
            }
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bmp);
    }
}

// A stretch through a clip whose bands hold one box, two, or many of uneven
// widths (some cut off by the edges of the source): every pixel inside the
// clip holds exactly its nearest source pixel and every other pixel stays,
// from 24- and 32-bit sources, stretched up, down, one to one or one way
// only, mirrored or not, onto top-down and bottom-up targets, on every
// kernel level.
TEST(Stretch, BandsOfOneAndManyBoxesMatchANearestReference) {
    const int sw = 13, sh = 7;
    std::mt19937 rng(77);
    // The same pixels as 24 bits (rows padded to 40 bytes) and as 32 bits.
    std::vector<uint32_t> pixels(size_t(sw) * sh);
    for (auto& v : pixels) v = rng() & 0x00FFFFFF;
    void* raw24 = nullptr;
    HBITMAP bmp24 = makeDib(24, sw, sh, {}, &raw24);
    ASSERT_NE(bmp24, nullptr);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            uint8_t* p = static_cast<uint8_t*>(raw24) + size_t(y) * 40 + size_t(x) * 3;
            const uint32_t v = pixels[size_t(y) * sw + x];
            p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16);
        }
    Dib32 src32(sw, sh);
    for (int i = 0; i < sw * sh; ++i) src32.Bits[i] = pixels[size_t(i)] | 0x5A000000; // alpha comes along
    HDC src24 = CreateCompatibleDC(nullptr);
    HGDIOBJ old24 = SelectObject(src24, bmp24);
    auto nearest = [](int j, int s, int d) {
        int64_t num = (2 * int64_t(j) + 1) * s, den = 2 * int64_t(d);
        return int((num + den - 1) / den) - 1;
    };
    struct Case {
        int W, H;
        bool FlipX, FlipY, BottomUp;
        int SX, SY, SW, SH;
    } cases[] = {
        {97, 40, false, false, false, 0, 0, 13, 7}, // up both ways
        {97, 40, true, false, true, 0, 0, 13, 7},
        {13, 40, false, false, false, 0, 0, 13, 7}, // up and down only: columns one to one
        {13, 40, false, true, true, 0, 0, 13, 7},
        {13, 40, true, false, false, 0, 0, 13, 7},  // one to one across, mirrored
        {97, 7, false, false, true, 0, 0, 13, 7},   // across only
        {9, 5, false, false, false, 0, 0, 13, 7},   // down
        {61, 33, false, true, false, -3, -2, 16, 9}, // partly outside the source
        {61, 33, true, false, true, 2, 1, 16, 9},
    };
    const uint32_t fill = 0xAB123456;
    const gdi::TKernelLevel best = gdi::KernelLevel();
    for (gdi::TKernelLevel level : {gdi::klScalar, gdi::klSse2, gdi::klAvx2}) {
        if (gdi::SetKernelLevel(level) != level) continue;
        for (const Case& c : cases)
            for (int bpp : {24, 32}) {
                // Row 0: untouched (one box); rows 1-3: holes of widths 1 to 4
                // with gaps of 1 to 3 (many boxes); row 5: one hole in the
                // middle (two boxes); row 6: a hole from the left edge and
                // one to the right edge (one box); then many holes again.
                std::vector<RECT> holes;
                for (int x = 1, k = 0; x < c.W; ++k) {
                    const int w = 1 + k % 4;
                    holes.push_back({x, 1, std::min(x + w, c.W), 4});
                    x += w + 1 + k % 3;
                }
                holes.push_back({c.W / 3, 5, c.W / 2 + 1, 6});
                holes.push_back({0, 6, c.W / 4, 7});
                holes.push_back({c.W - c.W / 4, 6, c.W, 7});
                for (int x = c.W % 5, k = 0; c.H > 12 && x < c.W; ++k) {
                    const int w = 2 + k % 3;
                    holes.push_back({x, 9, std::min(x + w, c.W), c.H - 2});
                    x += w + 2 + k % 2;
                }
                BITMAPINFO bi{};
                bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
                bi.bmiHeader.biWidth = c.W;
                bi.bmiHeader.biHeight = c.BottomUp ? c.H : -c.H;
                bi.bmiHeader.biPlanes = 1;
                bi.bmiHeader.biBitCount = 32;
                void* raw = nullptr;
                HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &raw, nullptr, 0);
                ASSERT_NE(bmp, nullptr);
                auto* bits = static_cast<uint32_t*>(raw);
                auto at = [&](int x, int y) { return bits[size_t(c.BottomUp ? c.H - 1 - y : y) * c.W + x]; };
                std::fill(bits, bits + c.W * c.H, fill);
                HDC dc = CreateCompatibleDC(nullptr);
                HGDIOBJ old = SelectObject(dc, bmp);
                SetStretchBltMode(dc, COLORONCOLOR);
                for (const RECT& r : holes) ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
                const int x = c.FlipX ? c.W : 0, w = c.FlipX ? -c.W : c.W;
                const int y = c.FlipY ? c.H : 0, h = c.FlipY ? -c.H : c.H;
                ASSERT_TRUE(StretchBlt(dc, x, y, w, h, bpp == 24 ? src24 : src32.Dc, c.SX, c.SY, c.SW, c.SH, SRCCOPY));
                for (int dy = 0; dy < c.H; ++dy)
                    for (int dx = 0; dx < c.W; ++dx) {
                        const bool clipped = std::any_of(holes.begin(), holes.end(), [&](const RECT& r) {
                            return dx >= r.Left && dx < r.Right && dy >= r.Top && dy < r.Bottom;
                        });
                        const int jx = c.FlipX ? c.W - 1 - dx : dx, jy = c.FlipY ? c.H - 1 - dy : dy;
                        const int sx = c.SX + nearest(jx, c.SW, c.W), sy = c.SY + nearest(jy, c.SH, c.H);
                        uint32_t want = fill;
                        if (!clipped && sx >= 0 && sx < sw && sy >= 0 && sy < sh)
                            want = pixels[size_t(sy) * sw + sx] | (bpp == 32 ? 0x5A000000u : 0u);
                        ASSERT_EQ(at(dx, dy), want) << "level " << level << ", " << bpp << " bits, " << c.W << "x"
                                                    << c.H << (c.FlipX ? " mirrored" : "") << " at " << dx << ","
                                                    << dy;
                    }
                SelectObject(dc, old);
                DeleteDC(dc);
                DeleteObject(bmp);
            }
    }
    gdi::SetKernelLevel(best);
    SelectObject(src24, old24);
    DeleteDC(src24);
    DeleteObject(bmp24);
}

// Bands of more kinds of boxes across than a blit keeps the columns of, in
// turns (a band of a kind seen before, after others have taken its place),
// stretched from a 24-bit picture partly outside the source, at one width
// and then at another onto the same pixels: each stretch must hold its own
// nearest pixels, nothing of the one before.
TEST(Stretch, ManyKindsOfBandsInTurnsAtTwoWidthsMatchANearestReference) {
    const int sw = 11, sh = 6;
    std::mt19937 rng(31);
    std::vector<uint32_t> pixels(size_t(sw) * sh);
    for (auto& v : pixels) v = rng() & 0x00FFFFFF;
    void* raw24 = nullptr;
    HBITMAP bmp24 = makeDib(24, sw, sh, {}, &raw24);
    ASSERT_NE(bmp24, nullptr);
    const size_t stride = (size_t(sw) * 3 + 3) & ~size_t(3);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            uint8_t* p = static_cast<uint8_t*>(raw24) + size_t(y) * stride + size_t(x) * 3;
            const uint32_t v = pixels[size_t(y) * sw + x];
            p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16);
        }
    HDC src = CreateCompatibleDC(nullptr);
    HGDIOBJ oldSrc = SelectObject(src, bmp24);
    auto nearest = [](int j, int s, int d) {
        int64_t num = (2 * int64_t(j) + 1) * s, den = 2 * int64_t(d);
        return int((num + den - 1) / den) - 1;
    };
    const int W = 90, H = 48;
    Dib32 out(W, H);
    const uint32_t fill = 0xAB123456;
    // Bands two rows high; the kind k (0 to 6) puts holes 2 + k apart, so
    // that each kind gives its own boxes across; the kinds come round twice.
    std::vector<RECT> holes;
    for (int band = 0; band * 2 < H; ++band) {
        const int k = band % 7;
        for (int x = k; x + 1 < W; x += 2 + k) holes.push_back({x, band * 2, x + 1, band * 2 + 2});
    }
    for (int dw : {W, W - 7}) {
        SCOPED_TRACE(dw);
        std::fill(out.Bits, out.Bits + W * H, fill);
        const int saved = SaveDC(out.Dc);
        for (const RECT& r : holes) ExcludeClipRect(out.Dc, r.Left, r.Top, r.Right, r.Bottom);
        SetStretchBltMode(out.Dc, COLORONCOLOR);
        ASSERT_TRUE(StretchBlt(out.Dc, 0, 0, dw, H, src, -1, 0, sw + 1, sh, SRCCOPY));
        RestoreDC(out.Dc, saved);
        for (int dy = 0; dy < H; ++dy)
            for (int dx = 0; dx < W; ++dx) {
                const bool clipped = std::any_of(holes.begin(), holes.end(), [&](const RECT& r) {
                    return dx >= r.Left && dx < r.Right && dy >= r.Top && dy < r.Bottom;
                });
                const int sx = -1 + nearest(dx, sw + 1, dw), sy = nearest(dy, sh, H);
                uint32_t want = fill;
                if (!clipped && dx < dw && sx >= 0) want = pixels[size_t(sy) * sw + sx];
                ASSERT_EQ(out.Bits[size_t(dy) * W + dx] & 0x00FFFFFF, want & 0x00FFFFFF) << dx << "," << dy;
                if (want == fill) {
                    ASSERT_EQ(out.Bits[size_t(dy) * W + dx], fill) << dx << "," << dy;
                }
            }
    }
    SelectObject(src, oldSrc);
    DeleteDC(src);
    DeleteObject(bmp24);
}

// Unscaled copies from 32-bit rows go row by row through the row kernel:
// a bottom-up source (rows running up in memory), a clip of several boxes,
// a source partly outside its bitmap and rows longer than one wide move, on
// every kernel level; the alpha byte comes along.
TEST(Blits, UnscaledCopiesFromBottomUpRowsThroughAClipOfSeveralBoxes) {
    const int sw = 45, sh = 6;
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER));
    auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    bi->bmiHeader = {sizeof(BITMAPINFOHEADER), sw, sh, 1, 32, BI_RGB, 0, 0, 0, 0, 0}; // bottom-up
    void* raw = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, &raw, nullptr, 0);
    ASSERT_NE(bmp, nullptr);
    auto* bits = static_cast<uint32_t*>(raw);
    std::mt19937 rng(23);
    for (int i = 0; i < sw * sh; ++i) bits[i] = rng();
    HDC srcDc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(srcDc, bmp);
    // Row y from the top is stored sh - 1 - y rows from the start.
    auto sourcePixel = [&](int x, int y) { return bits[size_t(sh - 1 - y) * sw + size_t(x)]; };
    const gdi::TKernelLevel best = gdi::KernelLevel();
    for (gdi::TKernelLevel level : {gdi::klScalar, gdi::klSse2, gdi::klAvx2}) {
        if (gdi::SetKernelLevel(level) != level) continue;
        for (int sx : {0, -4, 3}) {
            const uint32_t fill = 0x5A5A5A5A;
            Dib32 dst(50, 8, fill);
            ExcludeClipRect(dst.Dc, 10, 2, 20, 4);
            ExcludeClipRect(dst.Dc, 0, 6, 5, 8);
            ASSERT_TRUE(BitBlt(dst.Dc, 2, 1, 46, 7, srcDc, sx, -1, SRCCOPY));
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 50; ++x) {
                    const int fx = x - 2 + sx, fy = y - 1 - 1;
                    const bool clipped = (x >= 10 && x < 20 && y >= 2 && y < 4) || (x < 5 && y >= 6);
                    const bool inside = x >= 2 && x < 48 && y >= 1 && fx >= 0 && fx < sw && fy >= 0 && fy < sh;
                    const uint32_t want = !clipped && inside ? sourcePixel(fx, fy) : fill;
                    ASSERT_EQ(dst.At(x, y), want) << "level " << level << " from x " << sx << " at " << x << "," << y;
                }
        }
    }
    gdi::SetKernelLevel(best);
    SelectObject(srcDc, old);
    DeleteDC(srcDc);
    DeleteObject(bmp);
}

// The same copy from 32-bit and 24-bit rows, each bitmap top-down or
// bottom-up: the rows may be taken in either order in memory, and every
// pixel still lands on its own row (24-bit ones with alpha 0).
TEST(Blits, UnscaledCopiesKeepEveryRowWhicheverWayTheBitmapsRun) {
    const int sw = 23, sh = 7, dw = 30, dh = 9;
    auto dib = [](int bpp, int w, int h, bool bottomUp, uint8_t** bits) {
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, bottomUp ? h : -h, 1, WORD(bpp), BI_RGB, 0, 0, 0, 0, 0};
        void* raw = nullptr;
        HBITMAP b = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &raw, nullptr, 0);
        *bits = static_cast<uint8_t*>(raw);
        return b;
    };
    std::mt19937 rng(41);
    for (int bpp : {32, 24})
        for (bool srcUp : {false, true})
            for (bool dstUp : {false, true}) {
                uint8_t* sbits = nullptr;
                HBITMAP sb = dib(bpp, sw, sh, srcUp, &sbits);
                const size_t sstride = (size_t(sw) * size_t(bpp / 8) + 3) & ~size_t(3);
                for (size_t i = 0; i < sstride * sh; ++i) sbits[i] = uint8_t(rng());
                // The pixel at (x, y) counted from the top, as the copy leaves it in 32 bits.
                auto sourcePixel = [&](int x, int y) {
                    const uint8_t* p = sbits + size_t(srcUp ? sh - 1 - y : y) * sstride + size_t(x) * size_t(bpp / 8);
                    uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
                    return bpp == 32 ? v | uint32_t(p[3]) << 24 : v;
                };
                uint8_t* dbits = nullptr;
                HBITMAP db = dib(32, dw, dh, dstUp, &dbits);
                auto* dpx = reinterpret_cast<uint32_t*>(dbits);
                const uint32_t fill = 0x5A5A5A5A;
                std::fill(dpx, dpx + dw * dh, fill);
                auto destPixel = [&](int x, int y) { return dpx[size_t(dstUp ? dh - 1 - y : y) * dw + size_t(x)]; };
                HDC sdc = CreateCompatibleDC(nullptr), ddc = CreateCompatibleDC(nullptr);
                HGDIOBJ so = SelectObject(sdc, sb), dso = SelectObject(ddc, db);
                ExcludeClipRect(ddc, 6, 3, 12, 5); // two boxes above each other besides the one across
                ASSERT_TRUE(BitBlt(ddc, 3, 1, 25, 8, sdc, 1, 0, SRCCOPY));
                for (int y = 0; y < dh; ++y)
                    for (int x = 0; x < dw; ++x) {
                        const int fx = x - 3 + 1, fy = y - 1;
                        const bool clipped = x >= 6 && x < 12 && y >= 3 && y < 5;
                        const bool inside = x >= 3 && x < 28 && y >= 1 && fx < sw && fy < sh;
                        const uint32_t want = !clipped && inside ? sourcePixel(fx, fy) : fill;
                        ASSERT_EQ(destPixel(x, y), want) << bpp << " bits, source " << (srcUp ? "up" : "down")
                                                         << ", dest " << (dstUp ? "up" : "down") << " at " << x << ","
                                                         << y;
                    }
                SelectObject(sdc, so);
                SelectObject(ddc, dso);
                DeleteDC(sdc);
                DeleteDC(ddc);
                DeleteObject(sb);
                DeleteObject(db);
            }
}

TEST(AlphaBlend, PerPixelAndConstantAlphaMatchPixman) {
    std::mt19937 rng(11);
    const int w = 37, h = 5;
    Dib32 src(w, h), dst(w, h);
    for (int i = 0; i < w * h; ++i) {
        uint32_t a = rng() & 0xFF;
        if (i % 7 == 0) a = 0;
        if (i % 5 == 0) a = 255;
        auto ch = [&](int) { return a ? uint32_t(rng() % (a + 1)) : 0u; };
        src.Bits[i] = (a << 24) | (ch(0) << 16) | (ch(1) << 8) | ch(2);
        dst.Bits[i] = rng();
    }
    const gdi::TKernelLevel best = gdi::KernelLevel();
    for (gdi::TKernelLevel level : {gdi::klScalar, gdi::klSse2, gdi::klAvx2})
    for (int sca : {255, 128, 1}) {
        if (gdi::SetKernelLevel(level) != level) continue;
        std::vector<uint32_t> ref = dst.Pixels();
        Dib32 out(w, h);
        std::copy(ref.begin(), ref.end(), out.Bits);
        BLENDFUNCTION bf{AC_SRC_OVER, 0, BYTE(sca), AC_SRC_ALPHA};
        ASSERT_TRUE(AlphaBlend(out.Dc, 0, 0, w, h, src.Dc, 0, 0, w, h, bf));
        pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, src.Bits, w * 4);
        pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, ref.data(), w * 4);
        pixman_color_t mc{0, 0, 0, uint16_t(sca * 257)};
        pixman_image_t* m = pixman_image_create_solid_fill(&mc);
        pixman_image_composite32(PIXMAN_OP_OVER, s, sca == 255 ? nullptr : m, d, 0, 0, 0, 0, 0, 0, w, h);
        pixman_image_unref(s);
        pixman_image_unref(d);
        pixman_image_unref(m);
        EXPECT_EQ(out.Pixels(), ref) << "constant alpha " << sca << " kernel level " << level;
    }
    gdi::SetKernelLevel(best);
}

TEST(AlphaBlend, ConstantAlphaWithoutSourceAlphaAndFailures) {
    Dib32 src(2, 1), dst(2, 1);
    src.Bits[0] = 0x00FF0000, src.Bits[1] = 0x40102030;
    dst.Bits[0] = 0x000000FF, dst.Bits[1] = 0xFF808080;
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 64, 0};
    ASSERT_TRUE(AlphaBlend(dst.Dc, 0, 0, 2, 1, src.Dc, 0, 0, 2, 1, bf));
    // Each channel: round(s * 64 / 255) + round(d * 191 / 255).
    auto mix = [](uint32_t s, uint32_t d) {
        uint32_t out = 0;
        for (int k = 0; k < 32; k += 8) {
            uint32_t sc = ((s >> k) & 0xFF) * 64, dc = ((d >> k) & 0xFF) * 191;
            out |= std::min<uint32_t>((sc + 127) / 255 + (dc + 127) / 255, 255) << k;
        }
        return out;
    };
    EXPECT_EQ(dst.Bits[0], mix(0x00FF0000, 0x000000FF));
    EXPECT_EQ(dst.Bits[1], mix(0x40102030, 0xFF808080));
    // Wider rows take the vector path; the result must not change.
    std::mt19937 rng(5);
    Dib32 wideSrc(11, 2), wideDst(11, 2);
    std::vector<uint32_t> before;
    for (int i = 0; i < 22; ++i) wideSrc.Bits[i] = rng(), wideDst.Bits[i] = rng();
    before = wideDst.Pixels();
    ASSERT_TRUE(AlphaBlend(wideDst.Dc, 0, 0, 11, 2, wideSrc.Dc, 0, 0, 11, 2, bf));
    for (int i = 0; i < 22; ++i) EXPECT_EQ(wideDst.Bits[i], mix(wideSrc.Bits[i], before[size_t(i)])) << i;
    EXPECT_FALSE(AlphaBlend(dst.Dc, 0, 0, -2, 1, src.Dc, 0, 0, 2, 1, bf));
    EXPECT_FALSE(AlphaBlend(dst.Dc, 0, 0, 2, 1, src.Dc, 1, 0, 2, 1, bf)) << "source outside its bitmap";
    EXPECT_FALSE(AlphaBlend(dst.Dc, 0, 0, 1, 1, dst.Dc, 0, 0, 1, 1, bf)) << "overlap in one DC";
    EXPECT_TRUE(AlphaBlend(dst.Dc, 1, 0, 1, 1, dst.Dc, 0, 0, 1, 1, bf));
}

TEST(TransparentBlt, KeyColourStaysOutAlsoWhenStretched) {
    Dib32 src(2, 1), dst(4, 1, 0x555555);
    src.Bits[0] = 0x7F007F, src.Bits[1] = 0x123456; // key 0x7F007F is magenta in both orders
    EXPECT_TRUE(TransparentBlt(dst.Dc, 0, 0, 4, 1, src.Dc, 0, 0, 2, 1, 0x7F007F));
    EXPECT_EQ(dst.Pixels(), (std::vector<uint32_t>{0x555555, 0x555555, 0x123456, 0x123456}));
    EXPECT_FALSE(TransparentBlt(dst.Dc, 4, 0, -4, 1, src.Dc, 0, 0, 2, 1, 0));
}

TEST(Dibs, GetDibitsSetDibitsAndDibsToDevice) {
    Dib32 src(3, 2);
    const uint32_t pix[6] = {0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0x101112};
    std::copy(pix, pix + 6, src.Bits);
    // 24-bit top-down copy through a screen-compatible DC.
    HDC screen = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 3;
    bi.bmiHeader.biHeight = -2;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    std::vector<uint8_t> out(24, 0xEE);
    SelectObject(src.Dc, src.Old); // GetDIBits on a deselected bitmap, as the real one wants
    EXPECT_EQ(GetDIBits(screen, src.Bmp, 0, 2, out.data(), &bi, DIB_RGB_COLORS), 2);
    const uint8_t want[24] = {3, 2, 1, 6, 5, 4, 9, 8, 7, 0xEE, 0xEE, 0xEE, 12, 11, 10, 15, 14, 13, 18, 17, 16, 0xEE, 0xEE, 0xEE};
    for (int i = 0; i < 24; ++i)
        if (i % 12 < 9) {
            EXPECT_EQ(out[size_t(i)], want[i]) << i;
        }
    // Bottom-up: the first row in memory is the bottom row.
    bi.bmiHeader.biHeight = 2;
    GetDIBits(screen, src.Bmp, 0, 2, out.data(), &bi, DIB_RGB_COLORS);
    EXPECT_EQ(out[0], 12);
    EXPECT_EQ(out[12], 3);
    SelectObject(src.Dc, src.Bmp);
    // SetDIBitsToDevice with the same bottom-up bits draws them upright.
    Dib32 dst(3, 2);
    EXPECT_EQ(SetDIBitsToDevice(dst.Dc, 0, 0, 3, 2, 0, 0, 0, 2, out.data(), &bi, DIB_RGB_COLORS), 2);
    EXPECT_EQ(dst.Pixels(), src.Pixels());
    // StretchDIBits with a negative destination height flips it.
    Dib32 flip(3, 2);
    StretchDIBits(flip.Dc, 0, 2, 3, -2, 0, 0, 3, 2, out.data(), &bi, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(flip.At(0, 0), pix[3]);
    EXPECT_EQ(flip.At(2, 1), pix[2]);
    // Querying the format.
    BITMAPINFO q{};
    q.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    EXPECT_NE(GetDIBits(screen, src.Bmp, 0, 0, nullptr, &q, DIB_RGB_COLORS), 0);
    EXPECT_EQ(q.bmiHeader.biWidth, 3);
    EXPECT_EQ(q.bmiHeader.biBitCount, 32);
    // SetDIBits into a device bitmap.
    HBITMAP ddb = CreateBitmap(3, 2, 1, 32, nullptr);
    EXPECT_EQ(SetDIBits(screen, ddb, 0, 2, out.data(), &bi, DIB_RGB_COLORS), 2);
    std::vector<uint32_t> raw(6);
    EXPECT_EQ(GetBitmapBits(ddb, 24, raw.data()), 24);
    EXPECT_EQ(raw, src.Pixels());
    DeleteObject(ddb);
    DeleteDC(screen);
}

TEST(Dibs, GetDibitsToIndexedFormatsFillsAConsistentTable) {
    Dib32 src(3, 1);
    src.Bits[0] = 0xFF0000, src.Bits[1] = 0xFFFFFF, src.Bits[2] = 0x101010;
    SelectObject(src.Dc, src.Old);
    for (WORD bpp : {1, 4, 8}) {
        std::vector<uint8_t> buf(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        auto* bi = reinterpret_cast<BITMAPINFO*>(buf.data());
        bi->bmiHeader = {sizeof(BITMAPINFOHEADER), 3, -1, 1, bpp, BI_RGB, 0, 0, 0, 0, 0};
        uint8_t out[4] = {};
        ASSERT_EQ(GetDIBits(nullptr, src.Bmp, 0, 1, out, bi, DIB_RGB_COLORS), 1) << bpp;
        auto index = [&](int x) { return (out[x * bpp / 8] >> (8 - bpp - (x * bpp) % 8)) & ((1 << bpp) - 1); };
        auto colour = [&](int x) {
            const RGBQUAD& q = bi->bmiColors[index(x)];
            return (uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
        };
        EXPECT_EQ(colour(1), 0xFFFFFFu) << bpp;
        if (bpp > 1) {
            EXPECT_EQ(colour(0), 0xFF0000u) << bpp;
        } else {
            EXPECT_EQ(colour(2), 0u);
        }
    }
    SelectObject(src.Dc, src.Bmp);
}

TEST(Dibs, SetDibitsToDeviceDrawsOnlyTheBandGiven) {
    // A bottom-up 1 x 4 DIB of which scan lines 1 and 2 (counted from the
    // bottom) are passed: top-down rows 2 and 1 of the image.
    const uint32_t band[2] = {0x0000AA, 0x0000BB}; // scan line 1, scan line 2
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, 4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    Dib32 dst(1, 4, 0x777777);
    EXPECT_EQ(SetDIBitsToDevice(dst.Dc, 0, 0, 1, 4, 0, 0, 1, 2, band, &bi, DIB_RGB_COLORS), 2);
    EXPECT_EQ(dst.Pixels(), (std::vector<uint32_t>{0x777777, 0x0000BB, 0x0000AA, 0x777777}));
}

TEST(Dibs, ColourTablesOfTheSelectedSection) {
    void* bits = nullptr;
    HBITMAP b = makeDib(8, 2, 1, {{1, 2, 3, 0}, {4, 5, 6, 0}}, &bits);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, b);
    RGBQUAD q[4];
    EXPECT_EQ(GetDIBColorTable(dc, 0, 4, q), 2u);
    EXPECT_EQ(q[1].rgbRed, 6);
    RGBQUAD nq{200, 100, 50, 0};
    EXPECT_EQ(SetDIBColorTable(dc, 1, 1, &nq), 1u);
    static_cast<uint8_t*>(bits)[0] = 1;
    EXPECT_EQ(GetPixel(dc, 0, 0), COLORREF(50 | (100 << 8) | (200 << 16)));
    DeleteDC(dc);
    DeleteObject(b);
}

} // namespace
} // namespace kx
