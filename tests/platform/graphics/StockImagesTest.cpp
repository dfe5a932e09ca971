// The system's stock icons and cursors: real pictures that the icon calls take.
#include <gtest/gtest.h>

#include "platform/graphics/Icons.h"

namespace kx {
namespace {

constexpr uint32_t kGrey = 0x00808080u;

// A 32-bit picture of the icon drawn with DrawIconEx over grey, 0x00RRGGBB.
struct TDrawn {
    Integer Size;
    std::vector<uint32_t> Px;
    uint32_t At(Integer x, Integer y) const { return Px[size_t(y) * size_t(Size) + size_t(x)] & 0xFFFFFFu; }
};

TDrawn Draw(HICON icon, Integer size = 32, uint32_t background = kGrey) {
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* px = static_cast<uint32_t*>(bits);
    std::fill(px, px + size * size, background);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    EXPECT_TRUE(DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL));
    GdiFlush();
    TDrawn d{size, std::vector<uint32_t>(px, px + size * size)};
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
    return d;
}

TEST(StockImages, TheApplicationIconIsAWindowPictureAtEachSize) {
    HICON app = StockIcon(32512);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(StockIcon(32512), app) << "one shared handle";
    // 32 pixels: a black frame (1, 3)-(31, 29), a navy title bar, a white client.
    TDrawn big = Draw(app);
    struct Probe { TPoint p; uint32_t rgb; };
    const Probe bigProbes[] = {
        {{0, 0}, kGrey},      {{1, 2}, kGrey},      {{1, 3}, 0x000000},   {{30, 28}, 0x000000}, {{31, 28}, kGrey},
        {{2, 4}, 0x000080},   {{29, 8}, 0x000080},  {{2, 9}, 0xFFFFFF},   {{29, 27}, 0xFFFFFF}, {{15, 29}, kGrey},
    };
    for (const Probe& p : bigProbes) EXPECT_EQ(big.At(p.p.X, p.p.Y), p.rgb) << p.p.X << "," << p.p.Y;
    // The 16-pixel picture of its own, which LR_COPYFROMRESOURCE takes: frame (0, 1)-(16, 15).
    HICON small = static_cast<HICON>(CopyImage(app, IMAGE_ICON, 16, 16, LR_COPYFROMRESOURCE));
    ASSERT_NE(small, nullptr);
    TDrawn s = Draw(small, 16);
    const Probe smallProbes[] = {
        {{0, 0}, kGrey}, {{0, 1}, 0x000000}, {{15, 14}, 0x000000}, {{1, 2}, 0x000080}, {{14, 4}, 0x000080},
        {{1, 5}, 0xFFFFFF}, {{14, 13}, 0xFFFFFF}, {{8, 15}, kGrey},
    };
    for (const Probe& p : smallProbes) EXPECT_EQ(s.At(p.p.X, p.p.Y), p.rgb) << p.p.X << "," << p.p.Y;
    // A plain copy stretches the 32-pixel picture instead: its top row is empty.
    HICON stretched = static_cast<HICON>(CopyImage(app, IMAGE_ICON, 16, 16, 0));
    EXPECT_EQ(Draw(stretched, 16).At(0, 1), kGrey);
    // The copies are the caller's; the stock icon survives DestroyIcon.
    EXPECT_TRUE(DestroyIcon(small));
    EXPECT_FALSE(DestroyIcon(small));
    EXPECT_TRUE(DestroyIcon(stretched));
    EXPECT_TRUE(DestroyIcon(app));
    EXPECT_EQ(Draw(app).At(2, 4), 0x000080u);
}

TEST(StockImages, EveryStockIconHasInfoAndAMask) {
    for (UINT id = 32512; id <= 32518; ++id) {
        HICON icon = StockIcon(id);
        ASSERT_NE(icon, nullptr) << id;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info)) << id;
        EXPECT_TRUE(info.fIcon) << id;
        EXPECT_EQ(info.xHotspot, 16u) << id;
        BITMAP bm{};
        ASSERT_EQ(GetObject(info.hbmMask, sizeof bm, &bm), int(sizeof bm));
        EXPECT_EQ(bm.bmWidth, 32);
        EXPECT_EQ(bm.bmBitsPixel, 1);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        // Something is drawn, and the corners stay transparent.
        TDrawn d = Draw(icon);
        size_t drawn = 0;
        for (uint32_t p : d.Px) drawn += (p & 0xFFFFFF) != kGrey;
        EXPECT_GT(drawn, 150u) << id;
        EXPECT_EQ(d.At(0, 31), kGrey) << id;
    }
    EXPECT_EQ(StockIcon(32519), nullptr);
    // The error icon is a red disc with a white cross through its centre.
    TDrawn error = Draw(StockIcon(32513));
    EXPECT_EQ(error.At(16, 16), 0xFFFFFFu);
    EXPECT_EQ(error.At(16, 4), 0xCC0000u);
    EXPECT_EQ(error.At(0, 0), kGrey);
}

TEST(StockImages, CursorsHaveTheirHotSpotsMasksAndInvertingPixels) {
    struct TCase { UINT Id; DWORD HotX, HotY; } cases[] = {
        {32512, 0, 0},   {32513, 15, 16}, {32514, 15, 15}, {32515, 16, 16}, {32516, 16, 4},  {32640, 16, 16},
        {32641, 16, 16}, {32642, 16, 16}, {32643, 16, 16}, {32644, 16, 16}, {32645, 16, 16}, {32646, 16, 16},
        {32648, 16, 16}, {32649, 10, 0},  {32650, 0, 0},   {32651, 0, 0},
    };
    for (const TCase& c : cases) {
        HCURSOR cur = StockCursor(c.Id);
        ASSERT_NE(cur, nullptr) << c.Id;
        EXPECT_EQ(StockCursorId(cur), c.Id);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(cur, &info)) << c.Id;
        EXPECT_FALSE(info.fIcon) << c.Id;
        EXPECT_EQ(info.xHotspot, c.HotX) << c.Id;
        EXPECT_EQ(info.yHotspot, c.HotY) << c.Id;
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    EXPECT_EQ(StockCursor(32647), nullptr);
    EXPECT_EQ(StockCursorId(StockIcon(32512)), 0u);
    // The arrow: black edge, white inside, transparent beside it; its mask read back as 1 bit a pixel.
    HCURSOR arrow = StockCursor(32512);
    TDrawn a = Draw(arrow);
    EXPECT_EQ(a.At(0, 0), 0x000000u);
    EXPECT_EQ(a.At(1, 2), 0xFFFFFFu);
    EXPECT_EQ(a.At(0, 10), 0x000000u);
    EXPECT_EQ(a.At(5, 0), kGrey);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(arrow, &info));
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colors[2];
    } mono{};
    mono.h = {sizeof(BITMAPINFOHEADER), 32, -32, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<Byte> rows(4 * 32);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDIBits(dc, info.hbmMask, 0, 32, rows.data(), reinterpret_cast<BITMAPINFO*>(&mono), DIB_RGB_COLORS), 32);
    DeleteDC(dc);
    EXPECT_EQ(rows[0] & 0x80, 0) << "the tip is drawn";
    EXPECT_EQ(rows[0] & 0x04, 0x04) << "beside the tip the mask lets the screen show";
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    // The I-beam inverts what lies beneath it.
    TDrawn beam = Draw(StockCursor(32513), 32, 0x00204060u);
    EXPECT_EQ(beam.At(15, 16), 0x00DFBF9Fu);
    EXPECT_EQ(beam.At(12, 16), 0x00204060u);
}

} // namespace
} // namespace kx
