#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/PngCodec.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/graphics/CodecTestUtil.h"
#include "tests/platform/rtl/OpaqueStream.h"

namespace kx {
namespace {

using test::ReadFileBytes;
using test::TestData;

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code missing;
    for (auto& e : std::filesystem::directory_iterator(TestData("bmpsuite/" + dir), missing))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::map<std::string, std::string> References() {
    std::map<std::string, std::string> refs;
    for (auto& line : test::ReadLines(TestData("bmpsuite/reference.tsv"))) {
        auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        refs[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return refs;
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
    std::string n = info.param;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

class BmpSuiteGood : public testing::TestWithParam<std::string> {};

// Each good file decodes to exactly the pixels of its reference rendering.
// The bitmap with non-square pixels is paired with a rendering resampled to
// square pixels; its "-e" rendering shows the stored pixels themselves.
TEST_P(BmpSuiteGood, MatchesReference) {
    const std::string name = "g/" + GetParam();
    auto refs = References();
    ASSERT_TRUE(refs.count(name)) << name << " has no reference";
    auto bytes = ReadFileBytes(TestData("bmpsuite/" + name));
    TRawImage img = DecodeBmp(bytes.data(), bytes.size());
    std::string refName = refs[name];
    if (refName == "ref/pal8nonsquare-v.png") refName = "ref/pal8nonsquare-e.png";
    auto refBytes = ReadFileBytes(TestData("bmpsuite/" + refName));
    TRawImage ref = DecodePng(refBytes.data(), refBytes.size());
    ASSERT_EQ(img.Width, ref.Width);
    ASSERT_EQ(img.Height, ref.Height);
    int mismatches = 0;
    for (Integer y = 0; y < ref.Height && mismatches < 5; ++y)
        for (Integer x = 0; x < ref.Width && mismatches < 5; ++x) {
            uint32_t got = img.Row(y)[x];
            if (img.Transparency != rtAlpha) got |= 0xFF000000u;
            uint32_t want = ref.Row(y)[x];
            if (got != want) {
                ++mismatches;
                ADD_FAILURE() << name << " at " << x << "," << y << ": " << test::Hex(got) << " != " << test::Hex(want);
            }
        }

    // The same file read from a stream gives the same pixels and leaves the
    // stream at the end of the file.
    TBytesStream stream(bytes);
    TRawImage viaStream = ReadBmp(stream);
    EXPECT_EQ(viaStream.Pixels, img.Pixels);
    EXPECT_EQ(stream.Position(), static_cast<Int64>(bytes.size()));

    // A bitmap loading the file holds what it makes of the decoded pixels,
    // also where it takes a 24-bit file's rows as they stand.
    TBytesStream bitmapStream(bytes);
    TBitmap loaded, decoded;
    loaded.LoadFromStream(bitmapStream);
    if (!img.Indices.empty()) img.Transparency = rtNone;
    decoded.FromRaw(img);
    ASSERT_EQ(loaded.PixelFormat(), decoded.PixelFormat());
    ASSERT_EQ(loaded.Width(), decoded.Width());
    ASSERT_EQ(loaded.Height(), decoded.Height());
    for (Integer y = 0; y < loaded.Height(); ++y)
        ASSERT_EQ(std::memcmp(loaded.ScanLine(y), decoded.ScanLine(y), size_t(loaded.BytesPerScanLine())), 0)
            << name << " row " << y;
    EXPECT_EQ(bitmapStream.Position(), static_cast<Int64>(bytes.size()));
}

// A checkout without the shared suites runs no suite cases; SuitePresent says so.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(BmpSuiteGood);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(BmpSuiteBad);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(BmpSuiteQuestionable);

TEST(BmpSuite, SuitePresent) {
    KX_SKIP_WITHOUT_TESTDATA();
    for (const char* dir : {"g", "b", "q"}) EXPECT_FALSE(FilesIn(dir).empty()) << dir;
}

INSTANTIATE_TEST_SUITE_P(Files, BmpSuiteGood, testing::ValuesIn(FilesIn("g")), TestName);

// Any prefix of a good file is refused cleanly or decoded, never read past.
TEST_P(BmpSuiteGood, TruncatedCopiesAreRefusedOrDecoded) {
    auto bytes = ReadFileBytes(TestData("bmpsuite/g/" + GetParam()));
    for (size_t keep : {size_t{0}, size_t{13}, size_t{14}, size_t{20}, size_t{53}, size_t{54}, size_t{60},
                        bytes.size() / 3, bytes.size() - 1}) {
        if (keep >= bytes.size()) continue;
        std::unique_ptr<Byte[]> cut(new Byte[std::max<size_t>(keep, 1)]);
        std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep), cut.get());
        try {
            DecodeBmp(cut.get(), keep);
        } catch (const EInvalidGraphic&) {
        } catch (const EReadError&) {
        }
        TBytesStream stream(TBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep)));
        EXPECT_ANY_THROW(ReadBmp(stream)) << keep;
    }
}

class BmpSuiteBad : public testing::TestWithParam<std::string> {};

TEST_P(BmpSuiteBad, IsRefused) {
    auto bytes = ReadFileBytes(TestData("bmpsuite/b/" + GetParam()));
    // An exact-size heap copy lets the address sanitizer catch any read past the end.
    std::unique_ptr<Byte[]> exact(new Byte[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), exact.get());
    auto refused = [](auto&& f) {
        try {
            f();
        } catch (const EInvalidGraphic&) {
            return true;
        } catch (const EReadError&) {
            return true;
        }
        return false;
    };
    EXPECT_TRUE(refused([&] { DecodeBmp(exact.get(), bytes.size()); }));
    TBytesStream stream(bytes);
    EXPECT_TRUE(refused([&] { ReadBmp(stream); }));
    TBytesStream bitmapStream(bytes);
    TBitmap b;
    EXPECT_TRUE(refused([&] { b.LoadFromStream(bitmapStream); }));
}

INSTANTIATE_TEST_SUITE_P(Files, BmpSuiteBad, testing::ValuesIn(FilesIn("b")), TestName);

class BmpSuiteQuestionable : public testing::TestWithParam<std::string> {};

TEST_P(BmpSuiteQuestionable, DecodesOrRefusesCleanly) {
    auto bytes = ReadFileBytes(TestData("bmpsuite/q/" + GetParam()));
    std::unique_ptr<Byte[]> exact(new Byte[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), exact.get());
    try {
        TRawImage img = DecodeBmp(exact.get(), bytes.size());
        EXPECT_EQ(img.Pixels.size(), static_cast<size_t>(img.Width) * static_cast<size_t>(img.Height));
    } catch (const EInvalidGraphic&) {
    } catch (const EReadError&) {
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BmpSuiteQuestionable, testing::ValuesIn(FilesIn("q")), TestName);

uint32_t U32(const std::vector<Byte>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<Byte>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// A 3 x 2 image whose pixels say where they are: red = x, green = y.
TRawImage Tiny(uint32_t alpha) {
    TRawImage img;
    img.Allocate(3, 2);
    for (Integer y = 0; y < 2; ++y)
        for (Integer x = 0; x < 3; ++x) img.Row(y)[x] = alpha << 24 | uint32_t(0x10 + x) << 16 | uint32_t(0x20 + y) << 8 | 0x30;
    return img;
}

// The written file is checked field by field against the format, not by
// reading it back with our own reader.
TEST(BmpEncode, TwentyFourBitFileLayout) {
    std::vector<Byte> f = EncodeBmp(Tiny(0xFF), 24);
    const size_t stride = 12; // 3 * 3 bytes padded to 4
    ASSERT_EQ(f.size(), 14 + 40 + stride * 2);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    EXPECT_EQ(U32(f, 2), f.size());
    EXPECT_EQ(U32(f, 10), 54u);
    EXPECT_EQ(U32(f, 14), 40u);
    EXPECT_EQ(U32(f, 18), 3u);
    EXPECT_EQ(U32(f, 22), 2u); // positive: bottom-up
    EXPECT_EQ(U16(f, 26), 1);
    EXPECT_EQ(U16(f, 28), 24);
    EXPECT_EQ(U32(f, 30), 0u); // BI_RGB
    EXPECT_EQ(U32(f, 34), stride * 2);
    // The first stored row is the bottom one (y = 1): B, G, R per pixel.
    const Byte bottom[12] = {0x30, 0x21, 0x10, 0x30, 0x21, 0x11, 0x30, 0x21, 0x12, 0, 0, 0};
    const Byte top[12] = {0x30, 0x20, 0x10, 0x30, 0x20, 0x11, 0x30, 0x20, 0x12, 0, 0, 0};
    EXPECT_TRUE(std::equal(bottom, bottom + 12, f.begin() + 54));
    EXPECT_TRUE(std::equal(top, top + 12, f.begin() + 54 + 12));
}

// 24-bit rows go into a bitmap as they stand: both row orders, rows padded
// to 4 bytes, against the colours written.
TEST(BmpDecode, TwentyFourBitFilesLoadIntoBitmapsInBothRowOrders) {
    const Integer w = 5, h = 3;
    TRawImage img;
    img.Allocate(w, h);
    for (Integer y = 0; y < h; ++y)
        for (Integer x = 0; x < w; ++x) img.Row(y)[x] = 0xFF000000u | uint32_t(x * 40 + 1) << 16 | uint32_t(y * 70 + 2) << 8 | uint32_t(x * y + 3);
    std::vector<Byte> bottomUp = EncodeBmp(img, 24);
    const size_t off = bottomUp[10] | size_t(bottomUp[11]) << 8, stride = 16;
    std::vector<Byte> topDown = bottomUp;
    const int32_t negative = -h;
    std::memcpy(topDown.data() + 14 + 8, &negative, 4);
    for (Integer y = 0; y < h; ++y)
        std::memcpy(topDown.data() + off + stride * size_t(y), bottomUp.data() + off + stride * size_t(h - 1 - y), stride);
    for (const std::vector<Byte>* file : {&bottomUp, &topDown}) {
        TBytesStream stream(*file);
        TBitmap b;
        b.LoadFromStream(stream);
        ASSERT_EQ(b.PixelFormat(), pf24bit);
        ASSERT_EQ(b.Width(), w);
        ASSERT_EQ(b.Height(), h);
        for (Integer y = 0; y < h; ++y) {
            const auto* row = static_cast<const Byte*>(b.ScanLine(y));
            for (Integer x = 0; x < w; ++x) {
                const uint32_t c = img.Row(y)[x];
                EXPECT_EQ(row[3 * x], Byte(c)) << x << "," << y;
                EXPECT_EQ(row[3 * x + 1], Byte(c >> 8)) << x << "," << y;
                EXPECT_EQ(row[3 * x + 2], Byte(c >> 16)) << x << "," << y;
            }
        }
    }
}

using kx::test::TOpaqueStream;

TEST(BmpDecode, FilesInARowReadAlikeFromMemoryAndFromOtherStreams) {
    // A 24-bit file, a paletted one, then bytes that are no file.
    TRawImage colours;
    colours.Allocate(3, 2);
    for (size_t i = 0; i < colours.Pixels.size(); ++i) colours.Pixels[i] = 0xFF000000u | uint32_t(0x10203 * (i + 1));
    TRawImage indexed;
    indexed.Allocate(5, 1);
    indexed.Palette = {0xFF000000u, 0xFFFFFFFFu};
    indexed.Indices = {0, 1, 1, 0, 1};
    for (size_t i = 0; i < 5; ++i) indexed.Pixels[i] = indexed.Palette[indexed.Indices[i]];
    const std::vector<Byte> first = EncodeBmp(colours, 24), second = EncodeBmp(indexed, 1);
    std::vector<Byte> all = first;
    all.insert(all.end(), second.begin(), second.end());
    all.insert(all.end(), {'t', 'a', 'i', 'l'});

    TBytesStream memory(all);
    TOpaqueStream opaque(all.data(), all.size());
    for (TStream* s : {static_cast<TStream*>(&memory), static_cast<TStream*>(&opaque)}) {
        std::vector<Byte> scratch;
        std::span<const Byte> one = ReadBmpSpan(*s, scratch);
        EXPECT_TRUE(std::equal(one.begin(), one.end(), first.begin(), first.end()));
        EXPECT_EQ(s->Position(), static_cast<Int64>(first.size()));
        // Where the stream holds the bytes, they are read where they stand.
        EXPECT_EQ(scratch.empty(), s == &memory);
        TRawImage two = ReadBmp(*s);
        EXPECT_EQ(two.Pixels, indexed.Pixels);
        EXPECT_EQ(s->Position(), static_cast<Int64>(first.size() + second.size()));
        EXPECT_THROW(ReadBmp(*s), EReadError); // four bytes cannot hold the headers
    }
    // Cut anywhere, either kind of stream refuses the file alike.
    for (size_t keep : {size_t{10}, size_t{18}, size_t{40}, size_t{54}, first.size() - 1}) {
        SCOPED_TRACE(keep);
        const std::vector<Byte> cut(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(keep));
        TBytesStream m(cut);
        TOpaqueStream o(cut.data(), cut.size());
        EXPECT_THROW(ReadBmp(m), EReadError);
        EXPECT_THROW(ReadBmp(o), EReadError);
    }
}

TEST(BmpEncode, ThirtyTwoBitKeepsAlphaBytes) {
    std::vector<Byte> f = EncodeBmp(Tiny(0x80), 32);
    ASSERT_EQ(f.size(), 54u + 12 * 2);
    EXPECT_EQ(U16(f, 28), 32);
    EXPECT_EQ(U32(f, 30), 0u);
    const Byte first[4] = {0x30, 0x21, 0x10, 0x80};
    EXPECT_TRUE(std::equal(first, first + 4, f.begin() + 54));
}

TEST(BmpEncode, PalettedFilesCarryTheirPaletteAndPackedRows) {
    struct Case { Integer Bits; size_t Stride; Byte FirstByte; };
    // Indices of the top row 1, 0, 1 and of the bottom row 0, 1, 1.
    const Case cases[] = {{1, 4, 0x60}, {4, 4, 0x01}, {8, 4, 0x00}};
    for (const Case& c : cases) {
        TRawImage img;
        img.Allocate(3, 2);
        img.Palette = {0xFF000000, 0xFFFFFFFF};
        img.Indices = {1, 0, 1, 0, 1, 1};
        for (size_t k = 0; k < 6; ++k) img.Pixels[k] = img.Palette[img.Indices[k]];
        std::vector<Byte> f = EncodeBmp(img, c.Bits);
        const size_t offBits = 54 + 2 * 4;
        ASSERT_EQ(f.size(), offBits + c.Stride * 2) << c.Bits;
        EXPECT_EQ(U32(f, 10), offBits);
        EXPECT_EQ(U16(f, 28), c.Bits);
        EXPECT_EQ(U32(f, 46), 2u); // colours used
        EXPECT_EQ(U32(f, 54), 0u);
        EXPECT_EQ(U32(f, 58), 0x00FFFFFFu);
        EXPECT_EQ(f[offBits], c.FirstByte) << c.Bits;
        if (c.Bits == 8) {
            EXPECT_EQ(f[offBits + 1], 1);
            EXPECT_EQ(f[offBits + 4], 1); // top row starts the second stored row
        }
        for (size_t pad = (3 * c.Bits + 7) / 8; pad < c.Stride; ++pad) EXPECT_EQ(f[offBits + pad], 0) << c.Bits;
    }
}

} // namespace
} // namespace kx

#include <zlib.h>

namespace kx {
namespace {

std::vector<Byte> BmpHeader(int32_t w, int32_t h, uint16_t bits, uint32_t compression, uint32_t dataBytes) {
    std::vector<Byte> f;
    auto u16 = [&](uint32_t v) { f.push_back(Byte(v)); f.push_back(Byte(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    const uint32_t palette = bits <= 8 ? 4u << bits : 0;
    f.push_back('B');
    f.push_back('M');
    u32(54 + palette + dataBytes);
    u32(0);
    u32(54 + palette);
    u32(40);
    u32(static_cast<uint32_t>(w));
    u32(static_cast<uint32_t>(h));
    u16(1);
    u16(bits);
    u32(compression);
    u32(dataBytes);
    for (int i = 0; i < 4; ++i) u32(0);
    f.resize(f.size() + palette + dataBytes, 0);
    return f;
}

// Sizes are judged before anything is allocated: by the bytes present for
// plain bits, by the possible expansion for RLE, by the overall limit.
TEST(BmpDecode, HugeClaimsAreRefusedBeforeAllocating) {
    std::vector<std::vector<Byte>> files = {
        BmpHeader(30000, 30000, 24, 0, 64),  // plain bits missing
        BmpHeader(32768, 32768, 8, 1, 100),  // RLE8 cannot expand that far
        BmpHeader(40000, 10, 24, 0, 16),     // side beyond the limit
        BmpHeader(10, -40000, 24, 0, 16),
    };
    for (auto& f : files) {
        EXPECT_ANY_THROW(DecodeBmp(f.data(), f.size()));
        TBytesStream s(TBytes(f.begin(), f.end()));
        EXPECT_ANY_THROW(ReadBmp(s));
    }
}

TEST(PngDecode, HugeClaimsAreRefusedBeforeAllocating) {
    auto be32 = [](std::vector<Byte>& v, uint32_t x) {
        for (int s = 24; s >= 0; s -= 8) v.push_back(Byte(x >> s));
    };
    auto chunk = [&](std::vector<Byte>& f, const char* type, const std::vector<Byte>& data) {
        be32(f, static_cast<uint32_t>(data.size()));
        std::vector<Byte> typed(type, type + 4);
        typed.insert(typed.end(), data.begin(), data.end());
        f.insert(f.end(), typed.begin(), typed.end());
        be32(f, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
    };
    std::vector<Byte> ihdr;
    be32(ihdr, 30000);
    be32(ihdr, 30000);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    std::vector<Byte> f = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    chunk(f, "IHDR", ihdr);
    chunk(f, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    chunk(f, "IEND", {});
    EXPECT_THROW(DecodePng(f.data(), f.size()), EInvalidGraphic);
}

} // namespace
} // namespace kx
