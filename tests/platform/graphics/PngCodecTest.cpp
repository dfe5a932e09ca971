#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/graphics/PngCodec.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/graphics/CodecTestUtil.h"

namespace kx {
namespace {

using test::ReadFileBytes;
using test::TestData;

std::vector<std::string> PngSuiteNames(bool corrupt) {
    std::vector<std::string> names;
    std::error_code missing;
    for (auto& e : std::filesystem::directory_iterator(TestData("pngsuite/png"), missing)) {
        std::string stem = e.path().stem().string();
        if ((stem[0] == 'x') == corrupt) names.push_back(stem);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string Name(const testing::TestParamInfo<std::string>& info) { return info.param; }

class PngSuiteImage : public testing::TestWithParam<std::string> {};

// Every image decodes to the [r,g,b,a] array of its reference, and the
// header facts survive decoding. 16-bit images keep the high byte of each
// sample: their references hold the 16-bit samples, compared by their high
// byte (the "_to8" copies of the colour images agree with that exactly; those
// of the grey images went through another program's rounding).
TEST_P(PngSuiteImage, MatchesReference) {
    const std::string name = GetParam();
    auto bytes = ReadFileBytes(TestData("pngsuite/png/" + name + ".png"));
    TRawImage img = DecodePng(bytes.data(), bytes.size());
    const bool sixteen = name.substr(name.size() - 2) == "16";
    std::vector<int> want = test::ReadJsonInts(TestData("pngsuite/json/" + name + ".json"));
    if (sixteen) {
        for (int& v : want) v >>= 8;
    }
    const std::string to8 = TestData("pngsuite/json/" + name + "_to8.json");
    if (sixteen && name[name.size() - 4] == '2' && std::filesystem::exists(to8)) {
        EXPECT_EQ(want, test::ReadJsonInts(to8)) << name;
    }
    ASSERT_EQ(want.size(), img.Pixels.size() * 4) << name;
    int mismatches = 0;
    for (size_t i = 0; i < img.Pixels.size() && mismatches < 5; ++i) {
        uint32_t c = img.Pixels[i];
        uint32_t w = (uint32_t(want[4 * i + 3]) << 24) | (uint32_t(want[4 * i]) << 16) | (uint32_t(want[4 * i + 1]) << 8) |
                     uint32_t(want[4 * i + 2]);
        if (c != w) {
            ++mismatches;
            ADD_FAILURE() << name << " pixel " << i << ": " << test::Hex(c) << " != " << test::Hex(w);
        }
    }
    // Names spell the header: "..n0g04" is colour type 0 at 4 bits.
    EXPECT_EQ(img.ColorType, name[name.size() - 4] - '0') << name;
    EXPECT_EQ(img.BitDepth, std::stoi(name.substr(name.size() - 2))) << name;
}

// A checkout without the shared suites runs no suite cases; SuitePresent says so
// (and fails where the suites are required).
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PngSuiteImage);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PngSuiteCorrupt);

TEST(PngSuite, SuitePresent) {
    KX_SKIP_WITHOUT_TESTDATA();
    EXPECT_FALSE(PngSuiteNames(false).empty());
    EXPECT_FALSE(PngSuiteNames(true).empty());
}

INSTANTIATE_TEST_SUITE_P(Files, PngSuiteImage, testing::ValuesIn(PngSuiteNames(false)), Name);

class PngSuiteCorrupt : public testing::TestWithParam<std::string> {};

TEST_P(PngSuiteCorrupt, IsRefused) {
    auto bytes = ReadFileBytes(TestData("pngsuite/png/" + GetParam() + ".png"));
    EXPECT_THROW(DecodePng(bytes.data(), bytes.size()), EInvalidGraphic);
}

INSTANTIATE_TEST_SUITE_P(Files, PngSuiteCorrupt, testing::ValuesIn(PngSuiteNames(true)), Name);

struct TransparencyCase {
    const char* Name;
    TRawTransparency Kind;
};

// tbbn0g04: grey with a tRNS grey level; tbrn2c08: RGB with a tRNS colour;
// tbbn3p08: palette whose tRNS entries are only 0 or 255; tm3n3p02: palette
// with partial alpha; basn6a08 / basn4a08: alpha channels; basn2c08: none.
TEST(PngTransparency, KindAndColorFollowTheFile) {
    KX_SKIP_WITHOUT_TESTDATA();
    const TransparencyCase cases[] = {
        {"tbbn0g04", rtColorKey}, {"tbrn2c08", rtColorKey}, {"tbbn3p08", rtColorKey}, {"tm3n3p02", rtAlpha},
        {"basn6a08", rtAlpha},    {"basn4a08", rtAlpha},    {"basn2c08", rtNone},     {"basn3p08", rtNone},
    };
    for (const auto& c : cases) {
        auto bytes = ReadFileBytes(TestData(std::string("pngsuite/png/") + c.Name + ".png"));
        TRawImage img = DecodePng(bytes.data(), bytes.size());
        EXPECT_EQ(img.Transparency, c.Kind) << c.Name;
        if (c.Kind == rtColorKey) {
            // Exactly the pixels of that colour are transparent (the pixels
            // themselves were checked against the references above).
            for (uint32_t px : img.Pixels)
                ASSERT_EQ(px >> 24 == 0, (px & 0xFFFFFF) == img.TransparentColor) << c.Name << " " << test::Hex(px);
        }
    }
}

// Writing and reading back keeps every pixel and the transparency kind, for
// each colour type the writer chooses.
TEST(PngEncode, RoundTripsSuiteImages) {
    KX_SKIP_WITHOUT_TESTDATA();
    for (const char* name : {"basn0g08", "basn2c08", "basn3p04", "basn4a08", "basn6a08", "tbrn2c08", "tm3n3p02", "basn0g01"}) {
        auto bytes = ReadFileBytes(TestData(std::string("pngsuite/png/") + name + ".png"));
        TRawImage img = DecodePng(bytes.data(), bytes.size());
        std::vector<Byte> out = EncodePng(img);
        TRawImage back = DecodePng(out.data(), out.size());
        EXPECT_EQ(back.Pixels, img.Pixels) << name;
        EXPECT_EQ(back.Transparency, img.Transparency) << name;
        EXPECT_EQ(back.ColorType == PNG_COLOR_PALETTE, img.ColorType == PNG_COLOR_PALETTE) << name;
    }
}

TEST(PngDecode, TruncatedFilesAreRefused) {
    KX_SKIP_WITHOUT_TESTDATA();
    auto bytes = ReadFileBytes(TestData("pngsuite/png/basn2c08.png"));
    for (size_t keep : {size_t{0}, size_t{7}, size_t{8}, size_t{30}, bytes.size() / 2, bytes.size() - 13}) {
        std::unique_ptr<Byte[]> cut(new Byte[keep + 1]);
        std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep), cut.get());
        EXPECT_THROW(DecodePng(cut.get(), keep), EInvalidGraphic) << keep;
    }
}

TEST(PngDecode, StreamReadStopsAfterTheEndChunk) {
    KX_SKIP_WITHOUT_TESTDATA();
    auto bytes = ReadFileBytes(TestData("pngsuite/png/basn2c08.png"));
    TBytes data(bytes.begin(), bytes.end());
    data.push_back(0x42);
    TBytesStream stream(data);
    TRawImage img = ReadPng(stream);
    EXPECT_EQ(img.Width, 32);
    EXPECT_EQ(stream.Position(), static_cast<Int64>(bytes.size()));
}

} // namespace
} // namespace kx
