// PNG files written from surfaces, read back with libpng.
#include "platform/display/PngWriter.h"

#include <gtest/gtest.h>

#include "tests/platform/display/PngRead.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::ReadPng;
using test::TRead;
using test::TTempDir;

TEST(PngWriter, WritesEveryAlphaModeAsRgba) {
    TTempDir dir;
    // 3 x 2 with a padded stride of 4; the padding must not leak into the file.
    std::vector<uint32_t> px = {0x00FF0000, 0x8040200A, 0xFF112233, 0xDEADBEEF,
                                0x00000000, 0x80808080, 0x01010101, 0xDEADBEEF};
    TSurface s{px.data(), 3, 2, 4};
    struct TCase {
        TPngAlpha Mode;
        std::vector<png_byte> Expected;
    };
    const TCase cases[] = {
        {paOpaque, {255, 0, 0, 255, 64, 32, 10, 255, 17, 34, 51, 255, 0, 0, 0, 255, 128, 128, 128, 255, 1, 1, 1, 255}},
        {paStraight, {255, 0, 0, 0, 64, 32, 10, 128, 17, 34, 51, 255, 0, 0, 0, 0, 128, 128, 128, 128, 1, 1, 1, 1}},
        // Un-premultiplied: c * 255 / a rounded; 0x40 at alpha 0x80 -> 127.5 -> 128 (0x40*255+64)/128 = 128
        {paPremultiplied,
         {0, 0, 0, 0, 128, 64, 20, 128, 17, 34, 51, 255, 0, 0, 0, 0, 255, 255, 255, 128, 255, 255, 255, 1}},
    };
    for (const TCase& c : cases) {
        fs::path file = dir.Path / ("mode" + std::to_string(int(c.Mode)) + ".png");
        ASSERT_TRUE(SaveSurfaceToPng(s, file.string(), c.Mode));
        TRead r = ReadPng(file);
        ASSERT_TRUE(r.Ok) << int(c.Mode);
        EXPECT_EQ(r.Width, 3u);
        EXPECT_EQ(r.Height, 2u);
        EXPECT_EQ(r.Rgba, c.Expected) << "mode " << int(c.Mode);
    }
}

// A screen-like surface, flat areas, gradients and noise over many rows, comes
// back pixel for pixel: the quick encoding loses nothing. Opaque surfaces are
// written without an alpha channel.
TEST(PngWriter, LargeSurfacesComeBackExactly) {
    TTempDir dir;
    constexpr Integer kW = 301, kH = 203;
    std::vector<uint32_t> px(size_t(kW) * kH);
    uint32_t noise = 12345;
    for (Integer y = 0; y < kH; ++y)
        for (Integer x = 0; x < kW; ++x) {
            noise = noise * 1103515245u + 12345u;
            uint32_t& p = px[size_t(y) * kW + x];
            if (y < 60) p = 0xFFD4D0C8;                                       // a flat face
            else if (y < 120) p = 0xFF000000u | uint32_t(x * 255 / kW) << 16 | uint32_t(y) << 8; // a gradient
            else p = noise >> 8 | (noise & 0xFF000000u);                      // noise, alpha too
        }
    for (TPngAlpha mode : {paOpaque, paStraight}) {
        const fs::path file = dir.Path / ("large" + std::to_string(int(mode)) + ".png");
        ASSERT_TRUE(SaveSurfaceToPng({px.data(), kW, kH, kW}, file.string(), mode));
        TRead r = ReadPng(file);
        ASSERT_TRUE(r.Ok);
        ASSERT_EQ(r.Rgba.size(), px.size() * 4);
        int wrong = 0;
        for (size_t i = 0; i < px.size(); ++i) {
            const uint32_t p = px[i];
            const png_byte want[4] = {png_byte(p >> 16), png_byte(p >> 8), png_byte(p),
                                      png_byte(mode == paOpaque ? 255 : p >> 24)};
            wrong += std::memcmp(&r.Rgba[i * 4], want, 4) != 0;
        }
        EXPECT_EQ(wrong, 0) << "mode " << int(mode);
        EXPECT_EQ(r.FileAlpha, mode != paOpaque);
    }
}

TEST(PngWriter, RefusesBadSurfacesAndUnwritablePaths) {
    TTempDir dir;
    uint32_t one = 0;
    const TSurface bad[] = {{nullptr, 1, 1, 1}, {&one, 0, 1, 1}, {&one, 1, -1, 1}, {&one, 2, 1, 1}};
    for (const TSurface& s : bad) EXPECT_FALSE(SaveSurfaceToPng(s, (dir.Path / "bad.png").string()));
    EXPECT_FALSE(fs::exists(dir.Path / "bad.png"));
    EXPECT_FALSE(SaveSurfaceToPng({&one, 1, 1, 1}, (dir.Path / "missing" / "x.png").string()));
    EXPECT_FALSE(SaveSurfaceToPng({&one, 1, 1, 1}, ""));
}

} // namespace
} // namespace kx
