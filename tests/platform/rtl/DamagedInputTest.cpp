// Random and truncated input through the text readers: they must neither
// crash nor read outside their buffers (the sanitizers watch), and what they
// decode must be valid UTF-8.
#include <gtest/gtest.h>

#include <random>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"

namespace kx {
namespace {

// The length is drawn from 0 to maxLen inclusive, so empty input occurs too. With an alphabet, the
// byte picks a letter by remainder: with twelve letters, byte 25 gives index 1.
String randomBytes(std::mt19937& rng, size_t maxLen, const String& alphabet = String()) {
    std::uniform_int_distribution<size_t> len(0, maxLen);
    std::uniform_int_distribution<int> byte(0, 255);
    String s(len(rng), '\0');
    for (char& c : s) {
        int b = byte(rng);
        c = alphabet.empty() ? static_cast<char>(b) : alphabet[static_cast<size_t>(b) % alphabet.size()];
    }
    return s;
}

TEST(DamagedInput, DecodersAlwaysGiveValidUTF8) {
    // The fixed seed makes each run draw the same inputs, so a failure can be repeated.
    std::mt19937 rng(1234);
    for (int i = 0; i < 2000; ++i) {
        // Odd rounds take any byte; even ones draw from pieces of byte order marks, leads and
        // continuation bytes, which form nearly valid sequences far more often.
        String bytes = randomBytes(rng, 64, i % 2 ? String() : String("\xEF\xBB\xBF\xFF\xFE\xC3\xA9\x80\xED\xA0\xF0\x9D", 12));
        const Byte* p = reinterpret_cast<const Byte*>(bytes.data());
        ASSERT_TRUE(IsValidUTF8(DecodeText(bytes)));
        for (TEncoding* e : {TEncoding::UTF8(), TEncoding::Unicode(), TEncoding::BigEndianUnicode(), TEncoding::ANSI()})
            ASSERT_TRUE(IsValidUTF8(e->GetString(p, bytes.size()))) << e->EncodingName();
        ASSERT_TRUE(IsValidUTF8(UTF16ToUTF8(UTF8ToUTF16(bytes))));
        String clean = TEncoding::UTF8()->GetString(p, bytes.size());
        // Decoded text holds no damage any more, so the trip through UTF-16 must lose nothing.
        ASSERT_EQ(UTF16ToUTF8(UTF8ToUTF16(clean)), clean);
    }
}

TEST(DamagedInput, TextParsersSurviveGarbage) {
    std::mt19937 rng(99);
    const String iniAlphabet = "[]=;\r\n \t\"'abcAB1";
    const String listAlphabet = ",\" \r\n=ab\t";
    for (int i = 0; i < 1000; ++i) {
        String text = randomBytes(rng, 120, iniAlphabet);
        TStringList lines;
        lines.SetText(text);
        TMemIniFile ini("");
        ini.SetStrings(lines);
        TStringList sections, keys;
        ini.ReadSections(sections);
        for (Integer s = 0; s < sections.Count(); ++s) {
            ini.ReadSectionValues(sections[s], keys);
            for (Integer k = 0; k < keys.Count(); ++k) ini.ReadString(sections[s], keys.Names(k), "");
            // The alphabet has no k, so no garbage line supplies this key; reading it back as K
            // shows that the lookup ignores case.
            ini.WriteString(sections[s], "k", "v");
            ASSERT_EQ(ini.ReadString(sections[s], "K", ""), "v");
        }
        // x is not in the alphabet either, so without sections this erases a name that does not
        // exist.
        ini.EraseSection(sections.Count() ? sections[0] : String("x"));
        TStringList back;
        ini.GetStrings(back);

        TStringList list;
        String comma = randomBytes(rng, 60, listAlphabet);
        list.SetCommaText(comma);
        TStringList again;
        // The first parse may tidy up garbage, so the two lists are compared, not the new text
        // with its source.
        again.SetCommaText(list.CommaText());
        ASSERT_TRUE(again.Equals(list)) << comma;
    }
}

TEST(DamagedInput, NumbersAndFormatsRejectGarbageCleanly) {
    std::mt19937 rng(7);
    const String alphabet = "0123456789+-$xX.eE ";
    for (int i = 0; i < 3000; ++i) {
        String s = randomBytes(rng, 24, alphabet);
        Integer v;
        Int64 w;
        Extended f;
        // The results start unset and are not read: a refusal is as good as a success here.
        TryStrToInt(s, v);
        TryStrToInt64(s, w);
        TryStrToFloat(s, f);
    }
    const String fmtAlphabet = "%-.*0123456789:dsxfgenu ";
    for (int i = 0; i < 3000; ++i) {
        String fmt = randomBytes(rng, 12, fmtAlphabet);
        // A bad format may raise EConvertError; another exception escapes and fails the test.
        try {
            Format(fmt, 5, 2.5, "s", 7);
        } catch (const EConvertError&) {
        }
    }
}

} // namespace
} // namespace kx
