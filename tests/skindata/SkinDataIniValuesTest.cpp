/*
 * Checks the functions that turn ini values into rectangles, points, flags, enumerations and
 * string lists, and the writers for the same types. The readers treat a missing key, an unknown
 * word and a damaged value differently, and several tests pin down those differences. The writing
 * tests look at the stored text first and then read it back, since not all values return
 * unchanged.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "skindata/SkinData.h"

using namespace kx;
using namespace kx::SkinIni;

namespace {

std::unique_ptr<TMemIniFile> Ini(const String& Text) {
    auto f = std::make_unique<TMemIniFile>("");
    TStringList l;
    l.SetText(Text);
    f->SetStrings(l);
    return f;
}

} // namespace

TEST(SkinIniValues, RectanglesKeepOnlyDigitsOfEachPart) {
    // The text is split at the commas and each part keeps its digits alone: "a1b" gives 1 and "-5"
    // gives 5, without its sign. Five parts give the zero rectangle and no exception.
    struct Case {
        const char* Value;
        TRect Expected;
    } cases[] = {
        {"1,2,3,4", {1, 2, 3, 4}},
        {"-5,10,20,30", {5, 10, 20, 30}},
        {" 7 , 8 ,\t9 , 10 ", {7, 8, 9, 10}},
        {"a1b,2x,3,4px", {1, 2, 3, 4}},
        {"1,2,3,4,5", {0, 0, 0, 0}},  // more parts than a rectangle has
    };
    for (const auto& c : cases) {
        auto f = Ini(String("[S]\nr=") + c.Value);
        EXPECT_EQ(ReadRect(*f, "S", "r"), c.Expected) << c.Value;
    }
    auto f = Ini("[S]\n");
    // A missing key gives zeros. A key that is present with an empty value raises, as the next
    // test shows.
    EXPECT_EQ(ReadRect(*f, "S", "missing"), (TRect{0, 0, 0, 0}));
}

TEST(SkinIniValues, RectanglesAndPointsWithAnEmptyPartRaise) {
    // A part counts as empty once everything but its digits is gone, so "-" and a blank raise just
    // like nothing at all. Too few parts raise as well, although too many do not.
    for (const char* v : {"1,,2,3", "1,2,3", "", "1,2,-,4", "1, ,3,4"}) {
        auto f = Ini(String("[S]\nr=") + v);
        EXPECT_THROW(ReadRect(*f, "S", "r"), EConvertError) << v;
    }
    for (const char* v : {"5", ",5", ""}) {
        auto f = Ini(String("[S]\np=") + v);
        EXPECT_THROW(ReadPoint(*f, "S", "p"), EConvertError) << v;
    }
    // The first point loses its minus sign and its blank. The second has three parts, one too
    // many, and becomes (0, 0).
    auto f = Ini("[S]\np=-3, 4\nq=1,2,3\n");
    EXPECT_EQ(ReadPoint(*f, "S", "p"), (TPoint{3, 4}));
    EXPECT_EQ(ReadPoint(*f, "S", "q"), (TPoint{0, 0}));
    EXPECT_EQ(ReadPoint(*f, "S", "none"), (TPoint{0, 0}));
}

TEST(SkinIniValues, WordFormsReadWithTheirFallbacks) {
    auto f = Ini(
        "[S]\nb1=1\nb2=2\nb0=0\nbx=yes\n"
        "st1=sthorz\nst2=stvert\nst3=weird\nst4=stfull\nst5=STVERT\n"
        "ie1=iedarkness\nie2=nonsense\nie3=ieinvert\n"
        "mk1=mkpush\nmk2=MKPUSH\nmk3=mkleftslide\n"
        "a1=center\na2=taleftjustify\na3=tacenter\na4=tarightjustify\n");
    EXPECT_TRUE(ReadBoolean(*f, "S", "b1"));
    // The text "1" means true; 2, 0 and yes are all read as false.
    EXPECT_FALSE(ReadBoolean(*f, "S", "b2"));
    EXPECT_FALSE(ReadBoolean(*f, "S", "b0"));
    EXPECT_FALSE(ReadBoolean(*f, "S", "bx"));
    EXPECT_FALSE(ReadBoolean(*f, "S", "missing"));

    EXPECT_EQ(ReadStretchType(*f, "S", "st1"), kxstHorz);
    EXPECT_EQ(ReadStretchType(*f, "S", "st2"), kxstVert);
    // An unknown word and a missing key have different results: "weird" gives kxstHorz, but no key
    // at all gives kxstFull.
    EXPECT_EQ(ReadStretchType(*f, "S", "st3"), kxstHorz);
    EXPECT_EQ(ReadStretchType(*f, "S", "st4"), kxstFull);
    // Words are compared with regard to case, so STVERT counts as unknown.
    EXPECT_EQ(ReadStretchType(*f, "S", "st5"), kxstHorz);
    EXPECT_EQ(ReadStretchType(*f, "S", "missing"), kxstFull);

    EXPECT_EQ(ReadInActiveEffect(*f, "S", "ie1"), ieDarkness);
    // Here too the fallbacks differ, ieGrayScale for an unknown word and ieBrightness for a
    // missing key.
    EXPECT_EQ(ReadInActiveEffect(*f, "S", "ie2"), ieGrayScale);
    EXPECT_EQ(ReadInActiveEffect(*f, "S", "ie3"), ieInvert);
    EXPECT_EQ(ReadInActiveEffect(*f, "S", "missing"), ieBrightness);

    EXPECT_EQ(ReadMorphKind(*f, "S", "mk1"), mkPush);
    // For this type an unknown word and a missing key lead to the same value.
    EXPECT_EQ(ReadMorphKind(*f, "S", "mk2"), mkDefault);
    EXPECT_EQ(ReadMorphKind(*f, "S", "mk3"), mkLeftSlide);
    EXPECT_EQ(ReadMorphKind(*f, "S", "missing"), mkDefault);

    // "center" lacks the "ta" prefix and is therefore unknown, which gives taRightJustify. A
    // missing key gives taCenter.
    EXPECT_EQ(ReadAlignment(*f, "S", "a1"), taRightJustify);
    EXPECT_EQ(ReadAlignment(*f, "S", "a2"), taLeftJustify);
    EXPECT_EQ(ReadAlignment(*f, "S", "a3"), taCenter);
    EXPECT_EQ(ReadAlignment(*f, "S", "a4"), taRightJustify);
    EXPECT_EQ(ReadAlignment(*f, "S", "missing"), taCenter);
}

TEST(SkinIniValues, FontStylesAreSubstringTests) {
    // A style is set when its word occurs anywhere in the text. "fsbolditalic" contains "fsbold"
    // but not "fsitalic", so it gives bold alone. The test regards case, and "fsBold" sets
    // nothing.
    struct Case {
        const char* Value;
        TFontStyles Expected;
    } cases[] = {
        {"fsbolditalic", TFontStyles{fsBold}},
        {"fsBold", TFontStyles{}},
        {"fsitalic,fsstrikeout", TFontStyles{fsItalic, fsStrikeOut}},
        {"xxfsunderlinexx", TFontStyles{fsUnderline}},
        {"", TFontStyles{}},
    };
    for (const auto& c : cases) {
        auto f = Ini(String("[S]\nk=") + c.Value);
        EXPECT_EQ(ReadFontStyles(*f, "S", "k"), c.Expected) << c.Value;
    }
}

TEST(SkinIniValues, WritersProduceWhatTheReadersTakeBack) {
    TMemIniFile f("");
    WriteRect(f, "S", "r", TRect{1, -2, 300, 4});
    WritePoint(f, "S", "p", TPoint{7, 8});
    WriteBoolean(f, "S", "b", true);
    // The set is given out of order on purpose. The writer uses a fixed order of its own, with
    // bold first and strikeout last.
    WriteFontStyles(f, "S", "fs", TFontStyles{fsStrikeOut, fsBold, fsItalic});
    WriteAlignment(f, "S", "a", taLeftJustify);
    WriteStretchType(f, "S", "st", kxstVert);
    WriteMorphKind(f, "S", "mk", mkRightGradient);
    WriteInActiveEffect(f, "S", "ie", ieSplitBlur);
    EXPECT_EQ(f.ReadString("S", "r", ""), "1,-2,300,4");
    EXPECT_EQ(f.ReadString("S", "p", ""), "7,8");
    EXPECT_EQ(f.ReadString("S", "b", ""), "1");
    EXPECT_EQ(f.ReadString("S", "fs", ""), "fsbold,fsitalic,fsstrikeout");
    EXPECT_EQ(f.ReadString("S", "a", ""), "taleftjustify");
    EXPECT_EQ(f.ReadString("S", "st", ""), "stvert");
    EXPECT_EQ(f.ReadString("S", "mk", ""), "mkrightgradient");
    EXPECT_EQ(f.ReadString("S", "ie", ""), "iesplitblur");
    EXPECT_EQ(ReadFontStyles(f, "S", "fs"), (TFontStyles{fsBold, fsItalic, fsStrikeOut}));
    EXPECT_EQ(ReadInActiveEffect(f, "S", "ie"), ieSplitBlur);
    // The minus sign of a written rectangle does not survive reading.
    EXPECT_EQ(ReadRect(f, "S", "r"), (TRect{1, 2, 300, 4}));
}

TEST(SkinIniValues, StringListsInBothForms) {
    TStringList src;
    src.Add("first");
    // The empty line in the middle has to survive, or the lines after it would move up.
    src.Add("");
    src.Add("third=with equals");
    TMemIniFile f("");
    // This form uses bare numbers as keys, with the count under "namescount". Two such lists in
    // one section would overwrite each other's lines. The other form puts the name in front, as in
    // "symline0", so several lists can share a section.
    WriteStrings1(f, "C", "names", src);
    WriteStrings(f, "L", "sym", src);
    EXPECT_EQ(f.ReadString("C", "namescount", ""), "3");
    EXPECT_EQ(f.ReadString("C", "2", ""), "third=with equals");
    EXPECT_EQ(f.ReadString("L", "symlinecount", ""), "3");
    EXPECT_EQ(f.ReadString("L", "symline0", ""), "first");

    TStringList a, b;
    ReadStrings1(f, "C", "names", a);
    ReadStrings(f, "L", "sym", b);
    EXPECT_TRUE(a.Equals(src));
    EXPECT_TRUE(b.Equals(src));
}

TEST(SkinIniValues, CountedListsTakeMissingLinesAsEmptyButInventNoTail) {
    auto f = Ini("[C]\nkcount=4\n0=a\n2=c\n[D]\nkcount=2000000000\n0=x\n1=y\n[E]\nklinecount=999999999\n");
    TStringList a, b, c;
    ReadStrings1(*f, "C", "k", a);
    ASSERT_EQ(a.Count(), 3);  // "3" is missing at the end: not invented
    EXPECT_EQ(a[0], "a");
    EXPECT_EQ(a[1], "");
    EXPECT_EQ(a[2], "c");
    ReadStrings1(*f, "D", "k", b);
    // The huge count has no effect on the result: the list ends at the last line that exists.
    EXPECT_EQ(b.Count(), 2);
    ReadStrings(*f, "E", "k", c);
    EXPECT_EQ(c.Count(), 0);
}

TEST(SkinIniValues, EnumerationsOfOneRecordClass) {
    // After the words come two positions in the list, first the value for a missing key, here 1
    // for "round", then the one for an unknown word, here 2 for "square". Values are read and
    // written as positions, so the words must stand in the order of the enumeration.
    TEnumWords w{{"none", "round", "square"}, 1, 2};
    auto f = Ini("[S]\na=none\nb=ROUND\nc=square\n");
    EXPECT_EQ(ReadEnum(*f, "S", "a", w), 0);
    EXPECT_EQ(ReadEnum(*f, "S", "b", w), 2);  // unknown word: fallback
    EXPECT_EQ(ReadEnum(*f, "S", "c", w), 2);
    EXPECT_EQ(ReadEnum(*f, "S", "missing", w), 1);
    TMemIniFile out("");
    WriteEnum(out, "S", "k", w, 1);
    EXPECT_EQ(out.ReadString("S", "k", ""), "round");
}
