#include "platform/rtl/Encoding.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TBytes bytes(std::initializer_list<int> v) {
    TBytes b;
    for (int x : v) b.push_back(static_cast<Byte>(x));
    return b;
}

const String kEuroE = "\xE2\x82\xAC\xC3\xA9"; // "€é"
const String kClef = "\xF0\x9D\x84\x9E";      // U+1D11E, outside the basic plane

TEST(Encoding, UTF16RoundTripsIncludingSurrogatePairs) {
    const String text = "A" + kEuroE + kClef;
    WideString w = UTF8ToUTF16(text);
    EXPECT_EQ(w, (WideString{u'A', 0x20AC, 0x00E9, 0xD834, 0xDD1E}));
    EXPECT_EQ(UTF16ToUTF8(w), text);

    EXPECT_EQ(TEncoding::Unicode()->GetBytes("A\xE2\x82\xAC"), bytes({0x41, 0x00, 0xAC, 0x20}));
    EXPECT_EQ(TEncoding::BigEndianUnicode()->GetBytes("A\xE2\x82\xAC"), bytes({0x00, 0x41, 0x20, 0xAC}));
    EXPECT_EQ(TEncoding::Unicode()->GetString(TEncoding::Unicode()->GetBytes(text)), text);
    EXPECT_EQ(TEncoding::BigEndianUnicode()->GetString(TEncoding::BigEndianUnicode()->GetBytes(text)), text);
}

TEST(Encoding, AppendUTF8WritesEachLengthAtItsBoundaries) {
    const struct {
        char32_t CodePoint;
        String Bytes;
    } cases[] = {
        {U'\0', String(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        String s = "x";
        AppendUTF8(s, c.CodePoint);
        EXPECT_EQ(s, "x" + c.Bytes) << std::hex << uint32_t(c.CodePoint);
        EXPECT_EQ(UTF8ToUTF16(c.Bytes).size(), c.CodePoint >= 0x10000 ? 2u : 1u);
    }
}

TEST(Encoding, DamagedInputBecomesReplacementCharacters) {
    const String fffd = "\xEF\xBF\xBD";
    EXPECT_EQ(UTF16ToUTF8(WideString{0xD800, u'x'}), fffd + "x") << "lone high surrogate";
    EXPECT_EQ(UTF16ToUTF8(WideString{0xDC00}), fffd) << "lone low surrogate";
    EXPECT_EQ(TEncoding::Unicode()->GetString(bytes({0x41, 0x00, 0x42})), "A" + fffd) << "odd byte count";

    struct Case { String in; String utf8Decoded; };
    const Case cases[] = {
        {"\xC3", fffd},                    // truncated
        {"\xC0\xAF", fffd + fffd},         // overlong "/"
        {"\xED\xA0\x80", fffd + fffd + fffd}, // encoded surrogate
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd}, // past U+10FFFF
        {"a\x80z", "a" + fffd + "z"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(IsValidUTF8(c.in));
        EXPECT_EQ(TEncoding::UTF8()->GetString(reinterpret_cast<const Byte*>(c.in.data()), c.in.size()), c.utf8Decoded);
        WideString w = UTF8ToUTF16(c.in);
        for (WideChar ch : w) EXPECT_TRUE(ch == 0xFFFD || ch < 0x80);
    }
    EXPECT_TRUE(IsValidUTF8(fffd + kEuroE + kClef + "plain"));
    EXPECT_EQ(UTF8Length("a" + kEuroE + kClef), 4u);
}

TEST(Encoding, AnsiIsWindows1252BothWays) {
    std::string ansi = "\x80\xE9\x9F\x41\x81";
    EXPECT_EQ(AnsiToUTF8(ansi), "\xE2\x82\xAC\xC3\xA9\xC5\xB8" "A\xC2\x81");
    EXPECT_EQ(UTF8ToAnsi(AnsiToUTF8(ansi)), ansi);
    for (int b = 0; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        ASSERT_EQ(UTF8ToAnsi(AnsiToUTF8(one)), one) << b;
    }
    EXPECT_EQ(UTF8ToAnsi("x" + kClef + "\xE4\xB8\xAD"), "x??");
    EXPECT_EQ(UTF8ToAnsi(kClef, '_'), "_");
    EXPECT_TRUE(IsAnsiRepresentable("caf\xC3\xA9 \xE2\x82\xAC"));
    EXPECT_FALSE(IsAnsiRepresentable("\xE4\xB8\xAD"));
    EXPECT_FALSE(IsAnsiRepresentable("\xC3"));
    EXPECT_EQ(TEncoding::ANSI()->GetBytes("\xE2\x82\xAC"), bytes({0x80}));
    EXPECT_TRUE(TEncoding::ANSI()->GetPreamble().empty());
    EXPECT_EQ(TEncoding::Default(), TEncoding::ANSI());
}

TEST(Encoding, DetectionByMarkThenValidityThenAnsi) {
    struct Case { TBytes in; TEncoding* expected; size_t markLength; String text; };
    const Case cases[] = {
        {bytes({0xEF, 0xBB, 0xBF, 0xC3, 0xA9}), TEncoding::UTF8(), 3, "\xC3\xA9"},
        {bytes({0xFF, 0xFE, 0xE9, 0x00}), TEncoding::Unicode(), 2, "\xC3\xA9"},
        {bytes({0xFE, 0xFF, 0x00, 0xE9}), TEncoding::BigEndianUnicode(), 2, "\xC3\xA9"},
        {bytes({0xC3, 0xA9}), TEncoding::UTF8(), 0, "\xC3\xA9"},
        {bytes({0xE9, 0x41}), TEncoding::ANSI(), 0, "\xC3\xA9" "A"},
        {bytes({0x41}), TEncoding::UTF8(), 0, "A"},
        {bytes({}), TEncoding::UTF8(), 0, ""},
        {bytes({0xEF, 0xBB}), TEncoding::ANSI(), 0, "\xC3\xAF\xC2\xBB"}, // half a mark
    };
    for (const auto& c : cases) {
        TEncoding* enc = nullptr;
        size_t mark = TEncoding::GetBufferEncoding(c.in, enc);
        EXPECT_EQ(mark, c.markLength);
        TEncoding* used = nullptr;
        EXPECT_EQ(DecodeText(c.in.data(), c.in.size(), &used), c.text);
        EXPECT_EQ(used, c.expected) << (used ? used->EncodingName() : "none");
    }
    TEncoding* given = TEncoding::Unicode();
    EXPECT_EQ(TEncoding::GetBufferEncoding(bytes({0xEF, 0xBB, 0xBF}), given), 0u) << "only the given encoding's mark";
    EXPECT_EQ(given, TEncoding::Unicode());
    EXPECT_EQ(TEncoding::UTF8()->CodePage(), 65001u);
    EXPECT_EQ(TEncoding::ANSI()->CodePage(), 1252u);
}

} // namespace
} // namespace kx
