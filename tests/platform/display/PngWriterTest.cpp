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
