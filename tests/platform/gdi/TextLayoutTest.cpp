#include <gtest/gtest.h>

#include "platform/gdi/DrawTextLayout.h"

using namespace kx;
using namespace kx::gdi;

namespace {

// A font whose advances are known: 'i' 3, 'W' 11, space 4, everything else 7.
TTextLayoutFont FakeFont(Integer extra = 0) {
    TTextLayoutFont f;
    f.Advance = [](char32_t c) -> Integer { return c == 'i' ? 3 : c == 'W' ? 11 : c == ' ' ? 4 : 7; };
    f.LineHeight = 10;
    f.AveCharWidth = 6;
    f.CharExtra = extra;
    return f;
}

TTextLayout Layout(const String& text, TRect rect, UINT format, TDrawTextOptions options = {}, Integer extra = 0) {
    return LayoutDrawText(text, text.size(), rect, format, FakeFont(extra), options);
}

String LineText(const TLayoutLine& line) {
    String s;
    for (auto& g : line.Glyphs) s += static_cast<char>(g.Char);
    return s;
}

std::vector<String> Lines(const TTextLayout& l) {
    std::vector<String> r;
    for (auto& line : l.Lines) r.push_back(LineText(line));
    return r;
}

} // namespace

TEST(TextLayout, LineBreakSequencesEachEndOneLine) {
    auto l = Layout("a\r\nb\n\rc\rd\ne", {0, 0, 200, 200}, 0);
    EXPECT_EQ(Lines(l), (std::vector<String>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(l.Result, 50);
    EXPECT_EQ(l.Lines[4].Y, 40);
    // Two breaks in a row leave an empty line, and so does a final break.
    EXPECT_EQ(Layout("a\n\nb", {0, 0, 200, 200}, 0).Lines.size(), 3u);
    auto trailing = Layout("a\r\nb\r\n", {0, 0, 200, 0}, DT_CALCRECT);
    EXPECT_EQ(Lines(trailing), (std::vector<String>{"a", "b", ""}));
    EXPECT_EQ(trailing.CalcRect.Bottom, 30);
    // A single line shows no breaks.
    auto single = Layout("a\r\nb", {0, 0, 200, 200}, DT_SINGLELINE | DT_CALCRECT);
    ASSERT_EQ(single.Lines.size(), 1u);
    EXPECT_EQ(LineText(single.Lines[0]), "ab");
    EXPECT_EQ(single.CalcRect, TRect(0, 0, 14, 10));
}

TEST(TextLayout, CalcRectSingleLineAgainstWordBreak) {
    const TRect r{5, 7, 65, 100};
    auto one = Layout("aaa bbb ccc", r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(one.CalcRect, TRect(5, 7, 5 + 7 * 9 + 8, 17)); // wider than the rectangle: it grows
    EXPECT_EQ(one.Result, 10);
    auto wrapped = Layout("aaa bbb ccc", r, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(Lines(wrapped), (std::vector<String>{"aaa bbb", "ccc"}));
    EXPECT_EQ(wrapped.CalcRect, TRect(5, 7, 5 + 46, 27));
    EXPECT_EQ(wrapped.Result, 20);
    // Spaces at a break are dropped; spaces elsewhere are kept.
    auto spaces = Layout("  aaa    bbbbbbb", {0, 0, 60, 100}, DT_WORDBREAK);
    EXPECT_EQ(Lines(spaces), (std::vector<String>{"  aaa", "bbbbbbb"}));
}

TEST(TextLayout, LongWordsStayWholeUnlessEditControl) {
    struct Case {
        UINT format;
        std::vector<String> lines;
    } cases[] = {
        {DT_WORDBREAK, {"aaaaaaaaaa", "bb"}},
        {DT_WORDBREAK | DT_EDITCONTROL, {"aaaa", "aaaa", "aa", "bb"}},
        {0, {"aaaaaaaaaa bb"}},
    };
    for (const auto& c : cases) {
        auto l = Layout("aaaaaaaaaa bb", {0, 0, 30, 100}, c.format);
        EXPECT_EQ(Lines(l), c.lines) << c.format;
    }
    auto calc = Layout("aaaaaaaaaa bb", {0, 0, 30, 100}, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(calc.CalcRect.Width(), 70);
}

TEST(TextLayout, FullWidthTextBreaksBetweenCharacters) {
    const String han = "\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\xE5\x9B\x9B\xE4\xBA\x94"; // five ideographs
    auto l = Layout(han, {0, 0, 22, 100}, DT_WORDBREAK);
    ASSERT_EQ(l.Lines.size(), 2u);
    EXPECT_EQ(l.Lines[0].Glyphs.size(), 3u);
    EXPECT_EQ(l.Lines[1].Glyphs.size(), 2u);
    EXPECT_EQ(l.Modified, han);
    // Mixed with Latin: the break falls at the script change too.
    auto mixed = Layout("ab\xE4\xB8\x80\xE4\xBA\x8C", {0, 0, 15, 100}, DT_WORDBREAK);
    ASSERT_EQ(mixed.Lines.size(), 2u);
    EXPECT_EQ(LineText(mixed.Lines[0]), "ab");
    // DT_NOFULLWIDTHCHARBREAK keeps the run whole.
    EXPECT_EQ(Layout(han, {0, 0, 22, 100}, DT_WORDBREAK | DT_NOFULLWIDTHCHARBREAK).Lines.size(), 1u);
}

TEST(TextLayout, Prefixes) {
    struct Case {
        String text;
        UINT format;
        String shown;
        Integer underlineX, underlineWidth;
    } cases[] = {
        {"&File", 0, "File", 0, 7},
        {"Save &As", 0, "Save As", 32, 7},
        {"A&&B", 0, "A&B", 0, 0},
        {"&&&x", 0, "&x", 7, 7},
        {"ab&", 0, "ab", 0, 0},
        {"&a&i", 0, "ai", 7, 3}, // the last prefix of a line is the one underlined
        {"&File", DT_NOPREFIX, "&File", 0, 0},
    };
    for (const auto& c : cases) {
        auto l = Layout(c.text, {0, 0, 200, 50}, c.format | DT_SINGLELINE);
        ASSERT_EQ(l.Lines.size(), 1u);
        EXPECT_EQ(LineText(l.Lines[0]), c.shown) << c.text;
        EXPECT_EQ(l.Lines[0].UnderlineWidth, c.underlineWidth) << c.text;
        if (c.underlineWidth) {
            EXPECT_EQ(l.Lines[0].UnderlineX, c.underlineX) << c.text;
        }
    }
    // The prefix takes no room: "&File" measures as "File".
    EXPECT_EQ(Layout("&File", {}, DT_CALCRECT).CalcRect.Width(), 24);
    EXPECT_EQ(Layout("A&&B", {}, DT_CALCRECT).CalcRect.Width(), 21);
}

TEST(TextLayout, Tabs) {
    struct Case {
        UINT format;
        TDrawTextOptions options;
        Integer bX;
    } cases[] = {
        {DT_EXPANDTABS, {}, 48},                         // 8 average widths of 6
        {DT_EXPANDTABS | DT_TABSTOP | (4 << 8), {}, 24}, // 4 characters per tab
        {DT_EXPANDTABS, {2, 0, 0}, 12},                  // DRAWTEXTPARAMS.iTabLength
        {0, {}, 7},                                      // unexpanded tabs take no room
    };
    for (const auto& c : cases) {
        auto l = Layout("a\tb", {0, 0, 300, 50}, c.format, c.options);
        ASSERT_EQ(l.Lines[0].Glyphs.size(), 2u);
        EXPECT_EQ(l.Lines[0].Glyphs[1].X, c.bX) << c.format;
    }
    // A tab stop is measured from the line start: past 48, the next is 96.
    auto l = Layout("aaaaaaa\tb", {0, 0, 300, 50}, DT_EXPANDTABS);
    EXPECT_EQ(l.Lines[0].Glyphs.back().X, 96);
    // DT_TABSTOP shares its byte with DT_CALCRECT, DT_NOPREFIX and friends: 12 characters
    // a tab reads as those two flags, which are then off.
    auto t = Layout("&a\tb", {0, 0, 300, 50}, DT_EXPANDTABS | DT_TABSTOP | (12 << 8));
    ASSERT_EQ(t.Lines[0].Glyphs.size(), 2u);
    EXPECT_EQ(t.Lines[0].Glyphs[1].X, 72);
    EXPECT_EQ(t.Lines[0].UnderlineWidth, 7);
}

TEST(TextLayout, Placement) {
    const TRect r{10, 20, 110, 70}; // 100 x 50
    struct Case {
        UINT format;
        Integer x, y, result;
    } cases[] = {
        {DT_SINGLELINE, 0, 0, 10},
        {DT_SINGLELINE | DT_CENTER, (100 - 21) / 2, 0, 10},
        {DT_SINGLELINE | DT_RIGHT, 79, 0, 10},
        {DT_SINGLELINE | DT_VCENTER, 0, 20, 30}, // the offset from the top to the text bottom
        {DT_SINGLELINE | DT_BOTTOM, 0, 40, 50},
        {DT_SINGLELINE | DT_VCENTER | DT_CENTER, 39, 20, 30},
        {DT_VCENTER, 0, 0, 10}, // vertical placement needs DT_SINGLELINE
        {DT_BOTTOM | DT_RIGHT, 79, 0, 10},
    };
    for (const auto& c : cases) {
        auto l = Layout("abc", r, c.format);
        ASSERT_EQ(l.Lines.size(), 1u);
        EXPECT_EQ(l.Lines[0].X, c.x) << c.format;
        EXPECT_EQ(l.Lines[0].Y, c.y) << c.format;
        EXPECT_EQ(l.Result, c.result) << c.format;
    }
    // Each line of a block is aligned on its own.
    auto block = Layout("abc\nW", r, DT_CENTER);
    EXPECT_EQ(block.Lines[0].X, 39);
    EXPECT_EQ(block.Lines[1].X, (100 - 11) / 2);
    EXPECT_EQ(block.Lines[1].Y, 10);
}

TEST(TextLayout, MarginsNarrowTheLinesAndWidenTheCalcRect) {
    TDrawTextOptions o{0, 5, 8};
    auto l = Layout("aaa bbb ccc", {0, 0, 60, 100}, DT_WORDBREAK | DT_CALCRECT, o);
    // 47 pixels remain: "aaa bbb" (46) still fits.
    EXPECT_EQ(Lines(l), (std::vector<String>{"aaa bbb", "ccc"}));
    EXPECT_EQ(l.CalcRect, TRect(0, 0, 5 + 46 + 8, 20));
    auto right = Layout("abc", {0, 0, 60, 100}, DT_RIGHT | DT_SINGLELINE, o);
    EXPECT_EQ(right.Lines[0].X, 60 - 8 - 21);
    auto left = Layout("abc", {0, 0, 60, 100}, DT_SINGLELINE, o);
    EXPECT_EQ(left.Lines[0].X, 5);
}

TEST(TextLayout, EndAndWordEllipsis) {
    for (UINT flag : {DT_END_ELLIPSIS, DT_WORD_ELLIPSIS}) {
        auto l = Layout("abcdefghij", {0, 0, 40, 20}, DT_SINGLELINE | flag | DT_MODIFYSTRING);
        ASSERT_EQ(l.Lines.size(), 1u);
        // "..." is 21 wide: two letters (14) fit beside it, three do not.
        EXPECT_EQ(LineText(l.Lines[0]), "ab...");
        EXPECT_EQ(l.Lines[0].Width, 35);
        EXPECT_EQ(l.Modified, "ab...");
    }
    // Text that fits is left alone.
    auto fits = Layout("abcde", {0, 0, 40, 20}, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_EQ(LineText(fits.Lines[0]), "abcde");
    EXPECT_EQ(fits.Modified, "abcde");
    // The modified string keeps the source's prefixes.
    auto prefixed = Layout("&abcdefghij", {0, 0, 40, 20}, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_EQ(prefixed.Modified, "&ab...");
    EXPECT_EQ(prefixed.Lines[0].UnderlineWidth, 7);
    // DT_CALCRECT reports the shortened width.
    auto calc = Layout("abcdefghij", {0, 0, 40, 20}, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    EXPECT_EQ(calc.CalcRect.Width(), 35);
    // Under word break DT_WORD_ELLIPSIS shortens every word too wide for its line;
    // DT_END_ELLIPSIS only the end of the text, other lines are just clipped.
    auto words = Layout("aaaaaaaaaa bb", {0, 0, 30, 100}, DT_WORDBREAK | DT_WORD_ELLIPSIS);
    EXPECT_EQ(Lines(words), (std::vector<String>{"a...", "bb"}));
    auto end = Layout("aaaaaaaaaa bb", {0, 0, 30, 100}, DT_WORDBREAK | DT_END_ELLIPSIS);
    EXPECT_EQ(Lines(end), (std::vector<String>{"aaaaaaaaaa", "bb"}));
    auto endLast = Layout("bb aaaaaaaaaa", {0, 0, 30, 100}, DT_WORDBREAK | DT_END_ELLIPSIS);
    EXPECT_EQ(Lines(endLast), (std::vector<String>{"bb", "a..."}));
    auto lines = Layout("aaaaaaaaaa\naaaaaaaaaa", {0, 0, 30, 100}, DT_END_ELLIPSIS);
    EXPECT_EQ(Lines(lines), (std::vector<String>{"aaaaaaaaaa", "a..."}));
}

TEST(TextLayout, PathEllipsisKeepsTheFileName) {
    const String path = "c:\\dir\\subdir\\file.txt";
    // "\file.txt" = 8 * 7 + 3 = 59, "..." = 21; 101 leaves room for 3 head letters.
    auto l = Layout(path, {0, 0, 101, 20}, DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_MODIFYSTRING);
    EXPECT_EQ(LineText(l.Lines[0]), "c:\\...\\file.txt");
    EXPECT_LE(l.Lines[0].Width, 101);
    EXPECT_EQ(l.Modified, "c:\\...\\file.txt");
    // Without a separator the middle goes.
    auto mid = Layout("abcdefghij", {0, 0, 50, 20}, DT_SINGLELINE | DT_PATH_ELLIPSIS);
    EXPECT_EQ(LineText(mid.Lines[0]), "ab...ij");
    // A file name that alone is too wide is cut at its end too, with both flags.
    auto both = Layout(path, {0, 0, 60, 20}, DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_END_ELLIPSIS);
    EXPECT_LE(both.Lines[0].Width, 60);
    EXPECT_EQ(LineText(both.Lines[0]).substr(0, 4), "...\\");
}

TEST(TextLayout, EditControlHidesAPartlyVisibleLastLine) {
    auto l = Layout("a\nb\nc", {0, 0, 50, 25}, DT_EDITCONTROL);
    ASSERT_EQ(l.Lines.size(), 3u);
    EXPECT_TRUE(l.Lines[0].Visible);
    EXPECT_TRUE(l.Lines[1].Visible);
    EXPECT_FALSE(l.Lines[2].Visible);
    auto plain = Layout("a\nb\nc", {0, 0, 50, 25}, 0);
    EXPECT_TRUE(plain.Lines[2].Visible);
    // The first line is always shown.
    EXPECT_TRUE(Layout("a", {0, 0, 50, 3}, DT_EDITCONTROL).Lines[0].Visible);
}

TEST(TextLayout, EditControlEndsTheLastShownLineWithAnEllipsis) {
    // Three lines of "aaa bbb" (46) in a box two lines high.
    const String text = "aaa bbb ccc ddd eee fff";
    const UINT f = DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS;
    auto l = Layout(text, {0, 0, 50, 25}, f | DT_MODIFYSTRING);
    ASSERT_EQ(l.Lines.size(), 2u);
    EXPECT_EQ(LineText(l.Lines[0]), "aaa bbb");
    // "ccc ddd" (46) plus "..." (21) does not fit 50: characters give way, the
    // longest start that fits stays ("ccc " + "..." = 46).
    EXPECT_EQ(LineText(l.Lines[1]), "ccc ...");
    EXPECT_LE(l.Lines[1].Width, 50);
    EXPECT_EQ(l.Modified, "aaa bbb ccc ...");
    // Room for everything: nothing changes.
    auto all = Layout(text, {0, 0, 50, 100}, f);
    EXPECT_EQ(all.Lines.size(), 3u);
    EXPECT_EQ(all.Modified, text);
    // Without DT_EDITCONTROL the lines are only clipped.
    auto plain = Layout(text, {0, 0, 50, 25}, DT_WORDBREAK | DT_END_ELLIPSIS);
    EXPECT_EQ(plain.Lines.size(), 3u);
    EXPECT_EQ(LineText(plain.Lines[1]), "ccc ddd");
    // A short last line keeps all of it.
    auto shortLine = Layout("aaa bbb c\nd", {0, 0, 50, 25}, f);
    ASSERT_EQ(shortLine.Lines.size(), 2u);
    EXPECT_EQ(LineText(shortLine.Lines[1]), "c...");
}

TEST(TextLayout, EmptyTextAndCounts) {
    auto l = Layout("", {3, 4, 50, 60}, DT_CALCRECT);
    EXPECT_EQ(l.Result, 0);
    EXPECT_TRUE(l.Lines.empty());
    EXPECT_EQ(l.CalcRect, TRect(3, 4, 50, 60));
    // A byte count takes a prefix of the text.
    auto part = LayoutDrawText("abcdef", 3, {0, 0, 100, 100}, DT_CALCRECT, FakeFont());
    EXPECT_EQ(part.CalcRect.Width(), 21);
    EXPECT_EQ(part.LengthDrawn, 3u);
    // Character extra is added after every character.
    EXPECT_EQ(Layout("abc", {}, DT_CALCRECT, {}, 2).CalcRect.Width(), 27);
}

TEST(TextLayout, TabbedStops) {
    TTextLayoutFont f = FakeFont();
    std::vector<TLayoutGlyph> g;
    std::vector<char32_t> text{'a', '\t', 'b', '\t', 'c'};
    struct Case {
        std::vector<Integer> stops;
        Integer origin;
        Integer bX, cX;
    } cases[] = {
        {{}, 0, 48, 96},            // every 8 average widths
        {{20}, 0, 20, 40},          // one value: the interval
        {{30, 50}, 0, 30, 50},      // explicit stops
        {{30, 50}, -10, 20, 40},    // measured from the tab origin
        {{30, -60}, 0, 30, 53},     // negative: "c" ends on 60
        {{5}, 0, 10, 20},           // an interval smaller than the text before the tab
    };
    for (const auto& c : cases) {
        Integer w = LayoutTabbed(text, static_cast<Integer>(c.stops.size()), c.stops.empty() ? nullptr : c.stops.data(),
                                 c.origin, f, g);
        ASSERT_EQ(g.size(), 3u);
        EXPECT_EQ(g[1].X, c.bX) << c.stops.size();
        EXPECT_EQ(g[2].X, c.cX) << c.stops.size();
        EXPECT_EQ(w, c.cX + 7);
    }
    // Past the last explicit stop the default interval takes over.
    std::vector<char32_t> many{'a', '\t', 'b', '\t', 'c'};
    std::vector<Integer> one{10, 12};
    LayoutTabbed(many, 2, one.data(), 0, f, g);
    EXPECT_EQ(g[2].X, 48);
}
