/*
 * Pins down the conversion, string, formatting and file helpers with tables of inputs and exact
 * expected results. The number parsers come in pairs, one that raises EConvertError and one that
 * returns a given default, and both are run over the rows of bad input. Floating point values are
 * reduced to 15 significant digits on their way to text, which explains many of the rounding
 * results. Path functions answer with forward slashes whichever kind came in, and the last test
 * uses mixed separators on a real temporary folder.
 */
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/platform/rtl/TempDir.h"

namespace kx {
namespace {

TEST(StrToInt, AcceptsTheClassLibrarySyntaxOnly) {
    struct Good { const char* s; Integer v; };
    // Hex digits fill the 32-bit pattern, so $FFFFFFFF reads as -1, while decimal input must fit
    // the signed range. The smallest value is spelled -2147483647 - 1 because 2147483648 by itself
    // does not fit a 32-bit int.
    const Good good[] = {
        {"0", 0}, {"42", 42}, {"-42", -42}, {"+7", 7}, {"007", 7}, {"$1F", 31}, {"$ff", 255}, {"0x10", 16},
        {"0X10", 16}, {"-$10", -16}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"$FFFFFFFF", -1}, {"$80000000", -2147483647 - 1},
    };
    for (const auto& g : good) {
        EXPECT_EQ(StrToInt(g.s), g.v) << g.s;
        EXPECT_EQ(StrToIntDef(g.s, 99), g.v) << g.s;
    }
    const char* bad[] = {"", " 1", "1 ", "1a", "--1", "+", "-", "$", "0x", "2147483648", "-2147483649",
                         "$100000000", "1.5", "1e3", "\t5", "0x-1", "12 34"};
    for (const char* b : bad) {
        EXPECT_EQ(StrToIntDef(b, 99), 99) << "'" << b << "'";
        try {
            StrToInt(b);
            ADD_FAILURE() << "accepted '" << b << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + String(b) + "' is not a valid integer value");
        }
    }
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<Int64>::min());
    EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
    EXPECT_EQ(StrToInt64Def("9223372036854775808", 5), 5);
    EXPECT_EQ(StrToInt64("4294967296"), Int64{1} << 32);
}

TEST(Float, ConversionsBothWays) {
    struct Out { double v; const char* s; };
    // At most 15 significant digits are kept, so 2.0 / 3 ends in a rounded 7. Values from 1E15 up
    // and from 0.000001 down use an exponent, while 123456789012345 and 0.00001 are still written
    // out.
    const Out out[] = {
        {0.0, "0"}, {1.0, "1"}, {-2.5, "-2.5"}, {0.1, "0.1"}, {1.0 / 3, "0.333333333333333"}, {100, "100"},
        {123456789012345.0, "123456789012345"}, {1e15, "1E15"}, {1e20, "1E20"}, {0.00001, "0.00001"},
        {0.000001, "1E-6"}, {-2.5e-7, "-2.5E-7"}, {2.0 / 3, "0.666666666666667"}, {1.5e300, "1.5E300"},
    };
    for (const auto& o : out) EXPECT_EQ(FloatToStr(o.v), o.s) << o.v;

    struct In { const char* s; double v; };
    // Blanks around a number are accepted here, unlike in StrToInt. A value too small for a double
    // becomes 0, whereas one too large is refused: 1000e306 in the list of bad inputs is 1E309.
    const In in[] = {{"1.5", 1.5}, {" -2.25 ", -2.25}, {"+3", 3}, {".5", 0.5}, {"5.", 5}, {"1e3", 1000},
                     {"1.5E-2", 0.015}, {"0", 0}, {"1e-400", 0}, {"0.0000001e-320", 0}};
    for (const auto& i : in) EXPECT_DOUBLE_EQ(StrToFloat(i.s), i.v) << i.s;
    const char* bad[] = {"", "abc", "1,5", "1e", "inf", "nan", "0x1p3", "1.2.3", "--1", "1e400", ".", "1000e306", "1e99999999999999999999"};
    for (const char* b : bad) {
        EXPECT_DOUBLE_EQ(StrToFloatDef(b, -7), -7) << b;
        EXPECT_THROW(StrToFloat(b), EConvertError) << b;
    }
    try {
        StrToFloat("x");
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'x' is not a valid floating point value");
    }
}

TEST(Strings, TrimCaseCompareAndSearch) {
    // Control characters count as blanks too, so the trailing \x01 goes as well.
    EXPECT_EQ(Trim(" \t\r\n a b \x01"), "a b");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    EXPECT_EQ(Trim("\xC3\xA9 "), "\xC3\xA9") << "UTF-8 bytes are not blanks";
    EXPECT_EQ(UpperCase("abc\xC3\xA9xyz"), "ABC\xC3\xA9XYZ");
    EXPECT_EQ(LowerCase("ABC[]"), "abc[]");

    EXPECT_TRUE(SameText("Button", "bUTTON"));
    EXPECT_FALSE(SameText("Button", "Buttons"));
    EXPECT_FALSE(SameStr("Button", "button"));
    EXPECT_EQ(CompareText("abc", "ABD"), -1);
    EXPECT_EQ(CompareText("ABC", "abc"), 0);
    EXPECT_EQ(CompareText("abcd", "ABC"), 1);
    // The underscore is 0x5F, between A (0x41) and a (0x61); folding to upper case would turn the
    // result into 1.
    EXPECT_EQ(CompareText("_", "a"), -1) << "letters fold to lower case before comparing";
    EXPECT_EQ(CompareStr("B", "a"), -1);
    EXPECT_EQ(CompareStr("a", "B"), 1);
    EXPECT_EQ(CompareStr("x", "x"), 0);

    // Positions count from 1, which leaves 0 free to mean not found; an empty pattern or a start
    // below 1 also gives 0.
    EXPECT_EQ(Pos("lo", "hello hello"), 4);
    EXPECT_EQ(Pos("lo", "hello hello", 5), 10);
    EXPECT_EQ(Pos("LO", "hello"), 0) << "Pos is case-sensitive";
    EXPECT_EQ(Pos("", "abc"), 0);
    EXPECT_EQ(Pos("a", "abc", 0), 0);
    EXPECT_EQ(Pos("c", "abc", 4), 0);

    EXPECT_EQ(Copy("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Copy("abcdef", 0, 2), "ab");
    EXPECT_EQ(Copy("abcdef", 5, 100), "ef");
    EXPECT_EQ(Copy("abcdef", 7, 1), "");
    EXPECT_EQ(Copy("abcdef", 2, -1), "");

    EXPECT_EQ(StringReplace("a-b-c", "-", "+", {}), "a+b-c");
    EXPECT_EQ(StringReplace("a-b-c", "-", "+", {rfReplaceAll}), "a+b+c");
    EXPECT_EQ(StringReplace("Xaxa", "XA", "y", {rfReplaceAll, rfIgnoreCase}), "yy");
    EXPECT_EQ(StringReplace("aaa", "a", "aa", {rfReplaceAll}), "aaaaaa") << "replacements are not rescanned";
    EXPECT_EQ(StringReplace("abc", "", "x", {rfReplaceAll}), "abc");
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
    EXPECT_THROW(Abort(), EAbort);

    EXPECT_EQ(IntToStr(-123), "-123");
    EXPECT_EQ(IntToStr(std::numeric_limits<Int64>::min()), "-9223372036854775808");
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(0xABCDEF, 2), "ABCDEF");
}

TEST(Format, DirectivesTable) {
    EXPECT_EQ(Format("PngImage%d", 3), "PngImage3");
    // For integers the precision is a minimum digit count padded with zeros, and the sign is not
    // counted: -5 becomes -005. Width then pads with blanks, as with 007 in five columns.
    EXPECT_EQ(Format("%d|%5d|%-5d|%.3d|%5.3d", 42, 42, 42, -5, 7), "42|   42|42   |-005|  007");
    EXPECT_EQ(Format("%2.2d:%3.3d", 5, 7), "05:007");
    EXPECT_EQ(Format("%u %u", 7u, -1), "7 4294967295");
    EXPECT_EQ(Format("%x %x %X %.4x", 255, -1, 0xABu, 10), "FF FFFFFFFF AB 000A");
    // The argument's size decides the digits: -1 gives eight F as a plain int and sixteen as an
    // Int64.
    EXPECT_EQ(Format("$%x", Int64{-1}), "$FFFFFFFFFFFFFFFF");
    EXPECT_EQ(Format("%d", std::numeric_limits<UInt64>::max()), "18446744073709551615");
    EXPECT_EQ(Format("%s and %s", "this", String("that")), "this and that");
    EXPECT_EQ(Format("[%6s][%-6s][%.2s]", "ab", "ab", "abcdef"), "[    ab][ab    ][ab]");
    EXPECT_EQ(Format("[%4s]", "\xC3\xA9\xC3\xA9"), "[  \xC3\xA9\xC3\xA9]") << "width counts characters";
    EXPECT_EQ(Format("%s%s", 'a', 'b'), "ab");
    EXPECT_EQ(Format("100%%"), "100%");
    // Halves move away from zero: 2.5 gives 3, -0.05 gives -0.1 and 1.25 gives 1.3. Without a
    // precision, two decimals are written.
    EXPECT_EQ(Format("%f|%.0f|%.1f|%8.3f|%-8.1f|", 3.14159, 2.5, -0.05, 3.14159, 1.25),
              "3.14|3|-0.1|   3.142|1.3     |");
    // As a double, 2.675 lies slightly below its decimal form; rounding to 15 digits first
    // restores 2.675, which then becomes 2.68. A result that rounds to zero loses its minus sign.
    EXPECT_EQ(Format("%.2f %.2f %.2f", 2.675, 1.005, -0.001), "2.68 1.01 0.00")
        << "fixed rounding works on 15 significant digits, halves away from zero";
    EXPECT_EQ(Format("%.3f", 1234567.0), "1234567.000");
    EXPECT_EQ(Format("%.1f", 0.96), "1.0");
    EXPECT_EQ(Format("%g|%g|%g|%.3g|%g", 1.5, 100.0, 1e20, 3.14159, 0.0), "1.5|100|1E20|3.14|0");
    // 1234 has four digits before the point and the precision allows three, so the exponent form
    // is used.
    EXPECT_EQ(Format("%.3g", 1234.0), "1.23E3");
    EXPECT_EQ(Format("%e", 1234.5), "1.23450000000000E+003");
    // For %e the precision counts the digit before the point too, so 3 means 1.23 with two
    // decimals.
    EXPECT_EQ(Format("%.3e", -0.000123), "-1.23E-004");
    EXPECT_EQ(Format("%n", 1234567.891), "1,234,567.89");
    EXPECT_EQ(Format("%.0n", 999.0), "999");
    // After %0:s the cursor stands at argument 1, so the plain %s prints b again.
    EXPECT_EQ(Format("%1:s %0:s %s", "a", "b"), "b a b") << "an index moves the argument cursor";
    EXPECT_EQ(Format("[%*d] [%-*d] [%.*f]", 4, 7, 3, 1, 2, 1.0), "[   7] [1  ] [1.00]");
    EXPECT_EQ(Format("%f %g", std::nan(""), -std::numeric_limits<double>::infinity()), "NAN -INF");
    EXPECT_EQ(Format("%d", {7}), "7");
    enum TColorish { cA = 3 };
    EXPECT_EQ(Format("%d", cA), "3");
}

TEST(Format, MismatchAndMissingArgumentsRaise) {
    struct Case { String fmt; bool missing; };
    auto expectMessage = [](const String& fmt, auto&&... args) {
        try {
            Format(fmt, args...);
            ADD_FAILURE() << fmt << " did not raise";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "Format '" + fmt + "' invalid or incompatible with argument");
        }
    };
    // Kinds are not converted to suit the directive, so an integer for %f raises just as a float
    // for %d does.
    expectMessage("%d", "text");
    expectMessage("%s", 5);
    expectMessage("%d", 1.5);
    expectMessage("%f", 1);
    expectMessage("%x", 2.0);
    expectMessage("%q", 1);
    expectMessage("abc%", 1);
    expectMessage("%*d", "w", 1);
    try {
        Format("%d %d", 1);
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "No argument for format '%d %d'");
    }
    EXPECT_THROW(Format("%5:d", 1), EConvertError);
    EXPECT_THROW(Format("%99999999d", 1), EConvertError);
}

TEST(FileNames, BackslashesReadAsSlashes) {
    struct Case { const char* in; const char* name; const char* path; const char* dir; const char* ext; };
    // The path keeps its final separator and the folder drops it, except at the root, where /
    // stays. A drive colon also ends the path, as in C:x.ini. The dot is looked for in the last
    // part of the name, so dir.d/noext has no extension.
    const Case cases[] = {
        {"a\\b.bmp", "b.bmp", "a/", "a", ".bmp"},
        {"skins/Blue/button.png", "button.png", "skins/Blue/", "skins/Blue", ".png"},
        {"C:\\Skins\\x.ini", "x.ini", "C:/Skins/", "C:/Skins", ".ini"},
        {"C:x.ini", "x.ini", "C:", "C:", ".ini"},
        {"/abs/file", "file", "/abs/", "/abs", ""},
        {"/file.txt", "file.txt", "/", "/", ".txt"},
        {"noext", "noext", "", "", ""},
        {"dir.d/noext", "noext", "dir.d/", "dir.d", ""},
        {"archive.tar.gz", "archive.tar.gz", "", "", ".gz"},
        {"folder\\", "", "folder/", "folder", ""},
        {".hidden", ".hidden", "", "", ".hidden"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFileName(c.in), c.name) << c.in;
        EXPECT_EQ(ExtractFilePath(c.in), c.path) << c.in;
        EXPECT_EQ(ExtractFileDir(c.in), c.dir) << c.in;
        EXPECT_EQ(ExtractFileExt(c.in), c.ext) << c.in;
    }
    EXPECT_EQ(ChangeFileExt("a\\b.bmp", ".png"), "a/b.png");
    EXPECT_EQ(ChangeFileExt("a.d/b", ".png"), "a.d/b.png");
    EXPECT_EQ(ChangeFileExt("b.tar.gz", ""), "b.tar");
    EXPECT_EQ(IncludeTrailingPathDelimiter("a\\b"), "a/b/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("a/b/"), "a/b/");
    EXPECT_EQ(IncludeTrailingPathDelimiter(""), "/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("a/b\\"), "a/b");
    EXPECT_EQ(NormalizePathDelimiters("a\\b\\c"), "a/b/c");
}

TEST(FileSystem, ExistsForceAndDelete) {
    kx::testing::TempDir dir;
    const String root = dir.Path().string();
    const String deep = root + "\\x\\y/z";
    EXPECT_FALSE(DirectoryExists(deep));
    EXPECT_TRUE(ForceDirectories(deep));
    EXPECT_TRUE(DirectoryExists(root + "/x/y/z"));
    EXPECT_TRUE(ForceDirectories(deep + "/")) << "an existing folder is fine";
    EXPECT_FALSE(FileExists(root + "/x")) << "a folder is not a file";

    dir.Write("x/y/file.txt", "data");
    EXPECT_TRUE(FileExists(root + "\\x\\y\\file.txt"));
    EXPECT_FALSE(DirectoryExists(root + "/x/y/file.txt"));
    // A plain file cannot hold a folder, and this is reported by the result rather than by an
    // exception.
    EXPECT_FALSE(ForceDirectories(root + "/x/y/file.txt/sub")) << "a file in the way";
    EXPECT_FALSE(DeleteFile(root + "/x/y")) << "DeleteFile removes files only";
    EXPECT_TRUE(DeleteFile(root + "\\x\\y\\file.txt"));
    EXPECT_FALSE(FileExists(root + "/x/y/file.txt"));
    EXPECT_FALSE(DeleteFile(root + "/x/y/file.txt"));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(DirectoryExists(""));
    // The root exists already and has no parent to create, so the answer is true.
    EXPECT_TRUE(ForceDirectories("/"));
}

} // namespace
} // namespace kx
