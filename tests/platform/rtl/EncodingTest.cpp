/*
 * Checks conversion between UTF-8, UTF-16 and Windows-1252, and the choice of an encoding from a
 * text's bytes. Text is held as UTF-8 in a String; the encoding objects turn it into bytes and
 * back, and free functions convert it to and from UTF-16 and Windows-1252 strings. Damage in UTF-8
 * input stops nothing: the offending byte becomes U+FFFD and decoding goes on at the next one.
 * DecodeUTF8 is checked on its own and also serves as the yardstick for the whole-string
 * conversion, so the two must agree on what counts as malformed.
 */
#include "platform/rtl/Encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace kx {
namespace {

// Takes ints so that values such as 0xAC need no cast in the lists; the cast here keeps the low
// eight bits.
TBytes bytes(std::initializer_list<int> v) {
    TBytes b;
    for (int x : v) b.push_back(static_cast<Byte>(x));
    return b;
}

const String kEuroE = "\xE2\x82\xAC\xC3\xA9"; // "€é"
const String kClef = "\xF0\x9D\x84\x9E";      // U+1D11E, outside the basic plane

// The four characters take one, three, two and four bytes. For the pair, 0x1D11E - 0x10000 =
// 0xD11E; its upper bits 0x34 give 0xD834 and its low ten bits 0x11E give 0xDD1E.
TEST(Encoding, UTF16RoundTripsIncludingSurrogatePairs) {
    const String text = "A" + kEuroE + kClef;
    WideString w = UTF8ToUTF16(text);
    EXPECT_EQ(w, (WideString{u'A', 0x20AC, 0x00E9, 0xD834, 0xDD1E}));
    EXPECT_EQ(UTF16ToUTF8(w), text);

    // GetBytes writes no byte order mark: the first bytes are already those of the A, low byte
    // first here and high byte first below.
    EXPECT_EQ(TEncoding::Unicode()->GetBytes("A\xE2\x82\xAC"), bytes({0x41, 0x00, 0xAC, 0x20}));
    EXPECT_EQ(TEncoding::BigEndianUnicode()->GetBytes("A\xE2\x82\xAC"), bytes({0x00, 0x41, 0x20, 0xAC}));
    EXPECT_EQ(TEncoding::Unicode()->GetString(TEncoding::Unicode()->GetBytes(text)), text);
    EXPECT_EQ(TEncoding::BigEndianUnicode()->GetString(TEncoding::BigEndianUnicode()->GetBytes(text)), text);
}

TEST(Encoding, AppendUTF8WritesEachLengthAtItsBoundaries) {
    // The rows stand on both sides of each change of length, such as 0x7FF with two bytes and
    // 0x800 with three. The zero character needs an explicit length, since a String made from a
    // plain literal would end before it.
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
        // The x already there shows that the call appends and does not overwrite.
        String s = "x";
        AppendUTF8(s, c.CodePoint);
        EXPECT_EQ(s, "x" + c.Bytes) << std::hex << uint32_t(c.CodePoint);
        // From 0x10000 on, a character needs a surrogate pair, hence two units.
        EXPECT_EQ(UTF8ToUTF16(c.Bytes).size(), c.CodePoint >= 0x10000 ? 2u : 1u);
    }
}

// Text is converted eight ASCII bytes at a time: whatever stands at or
// across the edge of such a block (a sequence of two, three or four bytes,
// a malformed or cut-off one) converts as the decoder, called once per
// character, says.
TEST(Encoding, UTF16ConversionAgreesWithTheDecoderAcrossEveryBlockEdge) {
    // Builds the expected result one character at a time. DecodeUTF8 moves p itself, by at least
    // one byte, or this loop would not end.
    auto byDecoder = [](const String& in) {
        WideString w;
        const char* p = in.data();
        const char* const end = p + in.size();
        while (p < end) {
            char32_t c = DecodeUTF8(p, end);
            if (c >= 0x10000) {
                c -= 0x10000;
                w += static_cast<WideChar>(0xD800 + (c >> 10));
                w += static_cast<WideChar>(0xDC00 + (c & 0x3FF));
            } else {
                w += static_cast<WideChar>(c);
            }
        }
        return w;
    };
    // Up to 17 letters in front put each piece at every offset in the first two blocks and just
    // past them. With 7 in front, the first byte of a two-byte sequence ends one block and its
    // second starts the next. With nothing after it, a cut-off piece meets the end of the text.
    const String pieces[] = {"\xC3\xA9", "\xE2\x82\xAC", kClef, "\xFF", "\xE2\x82", "\xF0\x9D\x84", "\x80"};
    for (const String& piece : pieces)
        for (size_t before = 0; before <= 17; ++before)
            for (size_t after : {0, 1, 7, 8, 9}) {
                const String in = String(before, 'a') + piece + String(after, 'z');
                EXPECT_EQ(UTF8ToUTF16(in), byDecoder(in)) << before << " + piece + " << after;
            }
    // Plain ASCII from empty to 20 characters covers whole blocks as well as every remainder after
    // one.
    for (size_t n = 0; n <= 20; ++n) EXPECT_EQ(UTF8ToUTF16(String(n, 'q')), WideString(n, u'q'));
}

// The one decoder, one call at a time: what each call gives and how far it
// moves. The input is copied to a buffer exactly as long as it, so that a
// read past the end is caught by the address sanitizer.
TEST(Encoding, DecodeUTF8StepsOverEachMalformedByteAlone) {
    // Out and Steps run in parallel, and the steps of a row add up to the length of In.
    struct Case {
        const char* Name;
        String In;
        std::vector<char32_t> Out; // one per call
        std::vector<size_t> Steps; // bytes each call moved on
    };
    // A valid U+FFFD and a malformed byte give the same value and differ only in the step, 3
    // against 1, so both are compared. Literals are split before letters such as A because a hex
    // escape would otherwise take them in as further digits.
    const Case cases[] = {
        {"ASCII and each length", "a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E", {'a', 0xE9, 0x20AC, 0x1D11E}, {1, 2, 3, 4}},
        {"largest values", "\xF4\x8F\xBF\xBF\xEF\xBF\xBD", {0x10FFFF, 0xFFFD}, {4, 3}},
        {"stray continuation", "\x80\xBF" "a", {0xFFFD, 0xFFFD, 'a'}, {1, 1, 1}},
        {"two-byte cut by the end", "\xC3", {0xFFFD}, {1}},
        {"four-byte cut by the end", "\xF0\x9D\x84", {0xFFFD, 0xFFFD, 0xFFFD}, {1, 1, 1}},
        {"lead before ASCII", "\xE2" "AB", {0xFFFD, 'A', 'B'}, {1, 1, 1}},
        {"overlong two-byte", "\xC0\xAF", {0xFFFD, 0xFFFD}, {1, 1}},
        {"overlong three-byte", "\xE0\x80\xAF", {0xFFFD, 0xFFFD, 0xFFFD}, {1, 1, 1}},
        {"overlong four-byte", "\xF0\x80\x80\xAF", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}, {1, 1, 1, 1}},
        {"encoded surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}, {1, 1, 1}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}, {1, 1, 1, 1}},
        {"no such lead", "\xF8\xFF", {0xFFFD, 0xFFFD}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto buffer = std::make_unique<char[]>(c.In.size());
        std::copy(c.In.begin(), c.In.end(), buffer.get());
        const char* p = buffer.get();
        const char* const end = p + c.In.size();
        std::vector<char32_t> out;
        std::vector<size_t> steps;
        while (p < end) {
            const char* before = p;
            out.push_back(DecodeUTF8(p, end));
            steps.push_back(static_cast<size_t>(p - before));
        }
        EXPECT_EQ(out, c.Out);
        EXPECT_EQ(steps, c.Steps);
        EXPECT_EQ(UTF8Length(c.In), c.Out.size());
        // Walks from one character start to the next by the expected steps, so UTF8CharLength must
        // agree with the decoder on damaged bytes too.
        for (size_t i = 0, k = 0; i < c.In.size(); i += c.Steps[k++]) EXPECT_EQ(UTF8CharLength(c.In, i), c.Steps[k]);
    }
    // A sequence the end cuts short is not read beyond it.
    const char euro[] = "\xE2\x82\xAC";
    // The third byte does exist in memory, so a decoder that ignored the end would return U+20AC.
    // Instead the lead alone is consumed, and p moves by one.
    const char* p = euro;
    EXPECT_EQ(DecodeUTF8(p, euro + 2), 0xFFFDu);
    EXPECT_EQ(p, euro + 1);
    // An index equal to the length has no character, so the answer is 0 and not a replacement's 1.
    EXPECT_EQ(UTF8CharLength("ab", 2), 0u);
}

TEST(Encoding, DamagedInputBecomesReplacementCharacters) {
    const String fffd = "\xEF\xBF\xBD";
    // The character after a lone surrogate must survive: only the surrogate is replaced.
    EXPECT_EQ(UTF16ToUTF8(WideString{0xD800, u'x'}), fffd + "x") << "lone high surrogate";
    EXPECT_EQ(UTF16ToUTF8(WideString{0xDC00}), fffd) << "lone low surrogate";
    // The last byte, 0x42, has no partner to form a unit and becomes one replacement.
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
        // The valid characters in these rows are ASCII, so a unit from 0x80 up other than U+FFFD,
        // such as a surrogate, has leaked through.
        WideString w = UTF8ToUTF16(c.in);
        for (WideChar ch : w) EXPECT_TRUE(ch == 0xFFFD || ch < 0x80);
    }
    // A properly encoded U+FFFD in the input is valid text, not a sign of damage.
    EXPECT_TRUE(IsValidUTF8(fffd + kEuroE + kClef + "plain"));
    // Characters are counted, not bytes: these four take 1 + 3 + 2 + 4 = 10 bytes.
    EXPECT_EQ(UTF8Length("a" + kEuroE + kClef), 4u);
}

TEST(Encoding, AnsiIsWindows1252BothWays) {
    // 0x81 has no character in Windows-1252 and passes as U+0081. That is what lets all 256 bytes
    // survive the round trip below.
    std::string ansi = "\x80\xE9\x9F\x41\x81";
    EXPECT_EQ(AnsiToUTF8(ansi), "\xE2\x82\xAC\xC3\xA9\xC5\xB8" "A\xC2\x81");
    EXPECT_EQ(UTF8ToAnsi(AnsiToUTF8(ansi)), ansi);
    for (int b = 0; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        ASSERT_EQ(UTF8ToAnsi(AnsiToUTF8(one)), one) << b;
    }
    // The substitute stands for a whole character: seven bytes in two characters give two question
    // marks.
    EXPECT_EQ(UTF8ToAnsi("x" + kClef + "\xE4\xB8\xAD"), "x??");
    EXPECT_EQ(UTF8ToAnsi(kClef, '_'), "_");
    EXPECT_TRUE(IsAnsiRepresentable("caf\xC3\xA9 \xE2\x82\xAC"));
    EXPECT_FALSE(IsAnsiRepresentable("\xE4\xB8\xAD"));
    // A malformed byte is not representable, although it would decode to a replacement.
    EXPECT_FALSE(IsAnsiRepresentable("\xC3"));
    EXPECT_EQ(TEncoding::ANSI()->GetBytes("\xE2\x82\xAC"), bytes({0x80}));
    EXPECT_TRUE(TEncoding::ANSI()->GetPreamble().empty());
    // Encodings are shared objects, so comparing pointers is enough; the detection test relies on
    // it.
    EXPECT_EQ(TEncoding::Default(), TEncoding::ANSI());
}

TEST(Encoding, DetectionByMarkThenValidityThenAnsi) {
    struct Case { TBytes in; TEncoding* expected; size_t markLength; String text; };
    // Without a mark, valid UTF-8 wins, which includes pure ASCII and empty input. 0xE9 announces
    // three bytes but 0x41 cannot continue it, so that row falls back to ANSI.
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
        // A null encoding asks for detection; one that is already set, as further below, limits
        // the search to its own mark.
        TEncoding* enc = nullptr;
        size_t mark = TEncoding::GetBufferEncoding(c.in, enc);
        EXPECT_EQ(mark, c.markLength);
        TEncoding* used = nullptr;
        // The expected text leaves out the mark, so DecodeText must skip it before decoding.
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
