/*
 * Checks DecodeJpeg against what libjpeg makes of the same bytes, and checks that libjpeg can read
 * what EncodeJpeg writes. MakeJpeg compresses a pattern of flat blocks in memory as grey, RGB or
 * CMYK, and Reference decompresses a file into opaque 0xFFRRGGBB pixels. The decode tests feed
 * MakeJpeg's bytes to DecodeJpeg and compare with Reference, with known ink colours, or, after
 * damaging the bytes, expect EInvalidGraphic. The encode test goes the other way and reads the
 * result through Reference.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/graphics/JpegCodec.h"
#include "platform/rtl/Exceptions.h"

#include <jpeglib.h>

namespace kx {
namespace {

// Test files are written with libjpeg directly, so that the decoder under
// test never judges its own output. Colours are flat 8 x 8 blocks, which
// JPEG keeps almost exactly.
enum class Kind { Grey, Rgb, Cmyk, AdobeCmyk };

// Each row is one block colour, of which only the first comps bytes are used: grey takes the first
// column, RGB three, CMYK all four with K last.
const Byte kBlocks[4][4] = {{200, 30, 60, 10}, {20, 180, 90, 40}, {250, 250, 0, 0}, {0, 0, 0, 255}};

std::vector<Byte> MakeJpeg(Kind kind, int w, int h) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the output itself and stores its final address and size
    // on finishing, so both are read only after jpeg_finish_compress and the buffer is freed here
    // with free.
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    const int comps = kind == Kind::Grey ? 1 : kind == Kind::Rgb ? 3 : 4;
    c.input_components = comps;
    c.in_color_space = kind == Kind::Grey ? JCS_GRAYSCALE : kind == Kind::Rgb ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    // Must follow jpeg_set_defaults, which turns the marker on for CMYK; plain Cmyk has to clear
    // it again.
    if (comps == 4) c.write_Adobe_marker = kind == Kind::AdobeCmyk;
    jpeg_start_compress(&c, TRUE);
    std::vector<Byte> row(static_cast<size_t>(w * comps));
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < w; ++x) {
            // The pattern shifts by one block every 8 rows: x = 20 gives block 2 in row 4 but
            // block 3 in row 8.
            const Byte* b = kBlocks[(x / 8 + c.next_scanline / 8) % 4];
            for (int k = 0; k < comps; ++k) {
                Byte v = b[k];
                if (kind == Kind::AdobeCmyk) v = static_cast<Byte>(255 - v); // Adobe stores ink inverted
                row[static_cast<size_t>(x * comps + k)] = v;
            }
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<Byte> bytes(out, out + size);
    std::free(out);
    return bytes;
}

// The samples libjpeg itself decodes, as RGB: grey replicated, CMYK ink
// combined as (255 - C) * (255 - K) / 255 after undoing Adobe's inversion.
std::vector<uint32_t> Reference(const std::vector<Byte>& file, bool adobe) {
    // jpeg_std_error ends the process on a fatal error, so pass only files libjpeg can read.
    jpeg_decompress_struct d;
    jpeg_error_mgr err;
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&d, TRUE);
    jpeg_start_decompress(&d);
    const int comps = d.output_components;
    std::vector<Byte> row(d.output_width * static_cast<unsigned>(comps));
    std::vector<uint32_t> px;
    while (d.output_scanline < d.output_height) {
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&d, &r, 1);
        for (unsigned x = 0; x < d.output_width; ++x) {
            const Byte* s = &row[x * static_cast<unsigned>(comps)];
            uint32_t rgb;
            if (comps == 1) rgb = s[0] * 0x010101u;
            else if (comps == 3) rgb = uint32_t(s[0]) << 16 | uint32_t(s[1]) << 8 | s[2];
            else {
                int ink[4];
                for (int k = 0; k < 4; ++k) ink[k] = adobe ? 255 - s[k] : s[k];
                // Adding 127 rounds to nearest: C 250 with K 0 gives (5 * 255 + 127) / 255 = 5.
                auto ch = [&](int k) { return uint32_t(((255 - ink[k]) * (255 - ink[3]) + 127) / 255); };
                rgb = ch(0) << 16 | ch(1) << 8 | ch(2);
            }
            px.push_back(0xFF000000u | rgb);
        }
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return px;
}

TEST(JpegDecode, GreyColourAndCmykMatchLibjpegSamples) {
    struct Case { Kind K; int Components; const char* Name; };
    for (const Case& c : {Case{Kind::Grey, 1, "grey"}, Case{Kind::Rgb, 3, "rgb"}, Case{Kind::Cmyk, 4, "cmyk"},
                          Case{Kind::AdobeCmyk, 4, "adobe cmyk"}}) {
        // Neither side is a multiple of 8, so the last block column and row are each cut to 5
        // samples.
        std::vector<Byte> file = MakeJpeg(c.K, 37, 21);
        TRawImage img = DecodeJpeg(file.data(), file.size());
        EXPECT_EQ(img.Width, 37) << c.Name;
        EXPECT_EQ(img.Height, 21) << c.Name;
        EXPECT_EQ(img.ColorType, c.Components) << c.Name;
        // Equality is exact, so DecodeJpeg has to round its CMYK conversion just as Reference
        // does.
        EXPECT_EQ(img.Pixels, Reference(file, c.K == Kind::AdobeCmyk)) << c.Name;
    }
}

// Whatever the inversion, CMYK ink turns into the colour it stands for:
// cyan + magenta 0, yellow 0, black 255 is black; no ink is white.
TEST(JpegDecode, CmykInkGivesTheExpectedColours) {
    for (Kind k : {Kind::Cmyk, Kind::AdobeCmyk}) {
        std::vector<Byte> file = MakeJpeg(k, 32, 8);
        TRawImage img = DecodeJpeg(file.data(), file.size());
        // Compares the three colour bytes with a tolerance of 4 for JPEG loss; the loop stops
        // before alpha.
        auto near = [](uint32_t a, uint32_t b) {
            for (int s = 0; s < 24; s += 8)
                if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 4) return false;
            return true;
        };
        // Block 2: C 250, M 250, Y 0, K 0 -> about (5, 5, 255); block 3: K 255 -> black.
        EXPECT_TRUE(near(img.Row(4)[20], 0xFF0505FF)) << std::hex << img.Row(4)[20];
        EXPECT_TRUE(near(img.Row(4)[28], 0xFF000000)) << std::hex << img.Row(4)[28];
    }
}

TEST(JpegDecode, DamagedFilesAreRefused) {
    std::vector<Byte> file = MakeJpeg(Kind::Rgb, 64, 64);
    // Truncated inside the scan, inside the headers, and with the scan overwritten.
    std::vector<std::vector<Byte>> damaged;
    damaged.emplace_back(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() / 2));
    damaged.emplace_back(file.begin(), file.begin() + 40);
    damaged.emplace_back(file.begin(), file.begin() + 3);
    std::vector<Byte> garbled = file;
    // In scan data 0xFF introduces a marker, so this run cannot pass as coded samples. The size
    // stays that of the intact file.
    for (size_t i = garbled.size() / 2; i < garbled.size() / 2 + 64; ++i) garbled[i] = 0xFF;
    damaged.push_back(garbled);
    damaged.push_back({0x89, 'P', 'N', 'G'});
    for (auto& d : damaged) EXPECT_THROW(DecodeJpeg(d.data(), d.size()), EInvalidGraphic) << d.size();
}

TEST(JpegEncode, WritesAFileLibjpegReads) {
    TRawImage img;
    img.Allocate(16, 16);
    for (Integer y = 0; y < 16; ++y)
        for (Integer x = 0; x < 16; ++x) img.Row(y)[x] = x < 8 ? 0xFFFF0000 : 0xFF0000FF;
    std::vector<Byte> file = EncodeJpeg(img, 95, false);
    std::vector<uint32_t> ref = Reference(file, false);
    ASSERT_EQ(ref.size(), 256u);
    // Samples the first and last columns of the top row, away from the red to blue edge at x = 8
    // where compression may blend colours.
    EXPECT_GT((ref[0] >> 16) & 0xFF, 240u);
    EXPECT_GT(ref[15] & 0xFF, 240u);
}

} // namespace
} // namespace kx
