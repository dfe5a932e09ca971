/*
 * Checks colour arithmetic, scroll bar queries, frame and focus drawing, and text placement.
 * Drawing tests paint into small bitmaps that start out white and compare them pixel by pixel,
 * either with a colour worked out from the coordinates or with a second bitmap drawn through the
 * platform's own calls. The scroll bar tests share the global pointer GetScrollBarInfoFunc, so a
 * test that replaces it has to put it back. The text comparison rests on the one-pixel lift being
 * visible, which a separate test proves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "platform/rtl/Numbers.h"
#include "graphics/KXUtilsPaint.h"
#include "platform/testing/TestDesktop.h"
#include "platform/win/Windows.h"
#include "system/KXUtilsSystem.h"
#include "tests/graphics/GraphicsTestSupport.h"

namespace kx {
namespace {

using namespace test;

// The expected channel is c - MulDiv(c, percent, 100), where MulDiv rounds to nearest. For 200 at
// 10 percent that takes off 20 and leaves 180. The result is compared as one packed colour, so a
// borrow from one channel into the next would show.
TEST(PaintColorsTest, DarkerTakesTheRoundedPercentOffEachChannel) {
    struct Case { TColor in; Byte percent; TColor out; };
    // At 101 percent the green 200 would lose 202, so it has to stop at 0. In the 33 percent row
    // the amounts taken off are 84, 2 and 5, which leaves 171, 3 and 10.
    const Case cases[] = {
        {TColor(RGB(200, 100, 50)), 10, TColor(RGB(180, 90, 45))},
        {TColor(RGB(255, 255, 255)), 0, TColor(RGB(255, 255, 255))},
        {TColor(RGB(255, 5, 15)), 100, TColor(RGB(0, 0, 0))},
        // above 100 percent each channel stops at 0 and leaves its neighbours alone
        {TColor(RGB(200, 100, 50)), 150, TColor(RGB(0, 0, 0))},
        {TColor(RGB(0, 200, 0)), 101, TColor(RGB(0, 0, 0))},
        {TColor(RGB(255, 255, 255)), 255, TColor(RGB(0, 0, 0))},
        // 255 * 33 / 100 = 84.15 -> 84; 5 * 33 / 100 = 1.65 -> 2; 15 * 33 / 100 = 4.95 -> 5
        {TColor(RGB(255, 5, 15)), 33, TColor(RGB(171, 3, 10))},
        // a system colour is resolved first
        {clBtnFace, 50, TColor(RGB(GetRValue(ColorToRGB(clBtnFace)) - MulDiv(GetRValue(ColorToRGB(clBtnFace)), 50, 100),
                                   GetGValue(ColorToRGB(clBtnFace)) - MulDiv(GetGValue(ColorToRGB(clBtnFace)), 50, 100),
                                   GetBValue(ColorToRGB(clBtnFace)) - MulDiv(GetBValue(ColorToRGB(clBtnFace)), 50, 100)))},
    };
    // The hex setting stays in force for the whole message, so the percent is printed in hex as
    // well. The cast to int keeps it from being printed as a character.
    for (const Case& c : cases) EXPECT_EQ(Darker(c.in, c.percent), c.out) << std::hex << c.in << " by " << int(c.percent);
}

TEST(PaintColorsTest, MiddleColorHalvesTheSumOfEachChannel) {
    // The remainder of the halving is dropped: (0 + 255) / 2 gives 127, not 128.
    EXPECT_EQ(MiddleColor(clBlack, clWhite), TColor(RGB(127, 127, 127)));
    // By channel: (10 + 21) / 2 = 15, (201 + 0) / 2 = 100 and (3 + 255) / 2 = 129. The blue sum of
    // 258 does not fit a byte, so the sum must be formed in something wider.
    EXPECT_EQ(MiddleColor(TColor(RGB(10, 201, 3)), TColor(RGB(21, 0, 255))), TColor(RGB(15, 100, 129)));
    // The system colour is resolved first, since its channels are known only then. Mixing with
    // black adds nothing, so each channel is simply halved.
    const COLORREF face = ColorToRGB(clBtnFace);
    EXPECT_EQ(MiddleColor(clBtnFace, clBlack),
              TColor(RGB(GetRValue(face) >> 1, GetGValue(face) >> 1, GetBValue(face) >> 1)));
}

// Without the system call the bar reads as invisible; with it, the call's
// answer and record are passed through.
TEST(PaintColorsTest, ScrollBarInfoFallsBackToInvisible) {
    SCROLLBARINFO info;
    // The pointer is global and another test expects the system's function in it, so the old value
    // is kept and written back at the end. The checks in between are EXPECTs, which carry on after
    // a failure and so cannot skip the restore.
    const auto saved = GetScrollBarInfoFunc;
    GetScrollBarInfoFunc = nullptr;
    // No window is needed here: with the pointer null the answer must come from the fallback,
    // which returns false and also fills in the state.
    EXPECT_FALSE(MyGetScrollBarInfo(nullptr, OBJID_VSCROLL, info));
    EXPECT_EQ(info.rgstate[0], STATE_SYSTEM_INVISIBLE);
    // A lambda without captures converts to a plain function pointer. It writes a state other than
    // invisible, so the checks below can tell its answer from the fallback's.
    GetScrollBarInfoFunc = [](HWND, LONG, SCROLLBARINFO* i) -> BOOL {
        i->rgstate[0] = STATE_SYSTEM_UNAVAILABLE;
        return TRUE;
    };
    EXPECT_TRUE(MyGetScrollBarInfo(nullptr, OBJID_VSCROLL, info));
    EXPECT_EQ(info.rgstate[0], STATE_SYSTEM_UNAVAILABLE);
    GetScrollBarInfoFunc = saved;
}

// The library asks the window system, which has the call.
TEST(PaintColorsTest, ScrollBarInfoComesFromTheWindowSystem) {
    test::TTestDesktop desktop;
    EXPECT_EQ(GetScrollBarInfoFunc, &GetScrollBarInfo);
    // WS_VSCROLL gives the window a standard vertical bar, the one OBJID_VSCROLL asks about. No
    // scroll range is ever set on it.
    HWND h = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VSCROLL, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    // The checks below mean nothing without a window, so the test stops here if creation fails.
    ASSERT_NE(h, nullptr);
    SCROLLBARINFO info;
    EXPECT_TRUE(MyGetScrollBarInfo(h, OBJID_VSCROLL, info));
    EXPECT_EQ(TRect(info.rcScrollBar).Width(), GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(info.rgstate[0], STATE_SYSTEM_UNAVAILABLE) << "an empty range";
    DestroyWindow(h);
}

TEST(PaintColorsTest, MaxAndMin) {
    EXPECT_EQ(Max(-3, 2), 2);
    // Equal arguments must give that same value back.
    EXPECT_EQ(Max(7, 7), 7);
    EXPECT_EQ(Min(-3, 2), -3);
}

TEST(PaintColorsTest, Frm3DDrawsTopLeftAndBottomRightWithoutEndPoints) {
    // The bitmap is larger than the frame on all sides, so a line that runs too far is caught by
    // the white pixels around it.
    auto b = Filled(8, 7, clWhite);
    Frm3D(b->Canvas(), {1, 1, 6, 5}, clRed, clBlue);
    // Shrunk frame: left 1, top 1, right 5, bottom 4.
    std::set<std::pair<int, int>> top, bottom;
    // Right and Bottom of the rectangle {1, 1, 6, 5} are exclusive, so the last column is 5 and
    // the last row is 4. The red row stops at x = 4, which leaves the corner (5, 1) to the blue
    // column.
    for (int y = 1; y <= 4; ++y) top.insert({1, y});
    for (int x = 1; x <= 4; ++x) top.insert({x, 1});
    for (int y = 1; y <= 4; ++y) bottom.insert({5, y});
    for (int x = 1; x <= 5; ++x) bottom.insert({x, 4});
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 8; ++x) {
            // The bottom set is looked up first because (1, 4) is in both sets and must end up
            // blue: the second colour is drawn over the first.
            COLORREF want = bottom.count({x, y}) ? RGB(0, 0, 255) : top.count({x, y}) ? RGB(255, 0, 0) : RGB(255, 255, 255);
            EXPECT_EQ(PixelAt(*b, x, y), want) << x << "," << y;
        }
}

TEST(PaintColorsTest, FocusRectSetsEveryOtherFramePixelInTheFontColour) {
    struct Case { TRect r; bool firstSet; };
    // The sizes in the remarks are last minus first coordinate, so {0, 0, 5, 5} covers 5 by 5
    // pixels and counts as 4 x 4. The corner pixel is left out when both sizes are even and set
    // when at least one is odd.
    const Case cases[] = {
        {{0, 0, 5, 5}, false},  // 4 x 4: both even, top-left skipped
        {{1, 2, 7, 7}, true},   // 5 x 4
        {{2, 1, 6, 8}, true},   // 3 x 6
    };
    for (const Case& c : cases) {
        auto b = Filled(10, 10, clWhite);
        b->Canvas()->Font()->SetColor(clGreen);
        DrawSkinFocusRect(b->Canvas(), c.r);
        // Right and Bottom are exclusive, so the frame's last column and row lie one before them.
        const int l = c.r.Left, t = c.r.Top, r = c.r.Right - 1, bt = c.r.Bottom - 1;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                // For {1, 2, 7, 7} the corner (1, 2) has distance 0 and is set, while (2, 2) has
                // distance 1 and is not. For {0, 0, 5, 5} it is the other way round.
                bool onFrame = (x >= l && x <= r && y >= t && y <= bt) && (x == l || x == r || y == t || y == bt);
                // Walking the frame alternates, so a pixel's parity of distance from the corner decides.
                bool set = onFrame && (((x - l) + (y - t)) % 2 == (c.firstSet ? 0 : 1));
                EXPECT_EQ(PixelAt(*b, x, y), set ? ColorToRGB(clGreen) : RGB(255, 255, 255))
                    << "rect " << c.r.Left << "," << c.r.Top << " pixel " << x << "," << y;
            }
    }
}

TEST(PaintColorsTest, CorrectTextByWidthShortensWithEllipsis) {
    auto b = Filled(4, 4, clWhite);
    TCanvas* c = b->Canvas();
    // The two variants must give the same results, so both run through the same checks.
    for (bool wide : {false, true}) {
        // The routines change the string in place. Taking s by value gives them a copy, so text
        // keeps its value from one check to the next.
        auto fix = [&](String s, Integer w) {
            if (wide)
                CorrectTextbyWidthW(c, s, w);
            else
                CorrectTextbyWidth(c, s, w);
            return s;
        };
        const String text = "Hello world";
        // The widths are measured with the canvas's own font, so the checks hold whatever that
        // font is. A text exactly as wide as the limit counts as fitting.
        EXPECT_EQ(fix(text, c->TextWidth(text)), text);
        EXPECT_EQ(fix(text, c->TextWidth("Hello...")), "Hello...");
        // One pixel less than "Hello..." needs costs another letter. Together with the check above
        // this pins the limit to the pixel.
        EXPECT_EQ(fix(text, c->TextWidth("Hello...") - 1), "Hell...");
        // The ellipsis stays even when it does not fit itself, whereas an empty text gets none.
        EXPECT_EQ(fix(text, 0), "...");
        EXPECT_EQ(fix("", 0), "");
    }
}

TEST(PaintColorsTest, TextWidthAndHeightAreTheMeasuredRectangle) {
    auto b = Filled(4, 4, clWhite);
    TCanvas* c = b->Canvas();
    RECT r{0, 0, 0, 0};
    // DrawText works on the raw handle, so the canvas has to select its font there first;
    // otherwise the measurement could use another font. DT_CALCRECT then grows r to the text's
    // size and draws nothing.
    c->RequiredState({csHandleValid, csFontValid});
    DrawText(c->Handle(), "Two\nlines", -1, &r, DT_CALCRECT);
    EXPECT_EQ(CalcTextWidthW(c, "Two\nlines"), r.Width());
    EXPECT_EQ(CalcTextHeightW(c, "Two\nlines"), r.Height());
    // Proves that the line break was counted, since one line alone would not be taller than "T".
    EXPECT_GT(r.Height(), c->TextHeight("T"));
}

// The routines against the platform's own text drawing at the rectangle the
// rules give.
TEST(PaintColorsTest, DrawTextRoutinesPlaceTextAsTheirRulesSay) {
    // Pairs a routine with the drawing it should equal. The odd flag tells the reference whether
    // to apply the lift of one pixel that goes with an odd font height.
    struct Case {
        const char* name;
        Integer fontHeight;
        std::function<void(TCanvas*, const TRect&)> draw;
        std::function<void(TCanvas*, const TRect&, bool odd)> expect;
    };
    const String text = "Agile text";
    auto ref = [&](TCanvas* c, TRect r, UINT flags, const String& s) {
        // The brush is required too, because its clear style must reach the device context before
        // DrawText is called on the bare handle.
        c->RequiredState({csHandleValid, csFontValid, csBrushValid});
        DrawText(c->Handle(), s, -1, &r, flags);
    };
    const Case cases[] = {
        {"KXDrawText odd", -11, [&](TCanvas* c, const TRect& r) { KXDrawText(c, text, r); },
         [&](TCanvas* c, const TRect& r, bool odd) { ref(c, {r.Left, r.Top - odd, r.Right, r.Bottom}, DT_SINGLELINE | DT_VCENTER, text); }},
        {"KXDrawText even", -12, [&](TCanvas* c, const TRect& r) { KXDrawText(c, text, r); },
         [&](TCanvas* c, const TRect& r, bool odd) { ref(c, {r.Left, r.Top - odd, r.Right, r.Bottom}, DT_SINGLELINE | DT_VCENTER, text); }},
        {"Alignment right", -11,
         [&](TCanvas* c, const TRect& r) { KXDrawTextAlignment(c, text, r, taRightJustify); },
         [&](TCanvas* c, const TRect& r, bool odd) {
             // The bool subtracts as 0 or 1, so with an odd font the top moves from 4 to 3 while
             // the bottom stays at 40.
             ref(c, {r.Left, r.Top - odd, r.Right, r.Bottom}, DT_SINGLELINE | DT_VCENTER | DT_RIGHT, text);
         }},
        {"Alignment centre", -12,
         [&](TCanvas* c, const TRect& r) { KXDrawTextAlignment(c, text, r, taCenter); },
         [&](TCanvas* c, const TRect& r, bool odd) {
             ref(c, {r.Left, r.Top - odd, r.Right, r.Bottom}, DT_SINGLELINE | DT_VCENTER | DT_CENTER, text);
         }},
        {"Center", -13, [&](TCanvas* c, const TRect& r) { KXDrawTextCenter(c, text, r); },
         [&](TCanvas* c, const TRect& r, bool odd) { ref(c, {r.Left, r.Top - odd, r.Right, r.Bottom}, DT_CENTER, text); }},
        {"Text2", -11, [&](TCanvas* c, const TRect& r) { KXDrawText2(c, text, r); },
         [&](TCanvas* c, const TRect& r, bool odd) {
             c->Brush()->SetStyle(bsClear);
             // With r = {3, 4, 120, 40} and the odd font, the text starts at x = 5, and its top is
             // 4 + 18 - 1 = 21 less half the text height.
             c->TextRect(r, r.Left + 2, r.Top + r.Height() / 2 - odd - c->TextHeight(text) / 2, text);
         }},
        {"Text3", -12, [&](TCanvas* c, const TRect& r) { KXDrawText3(c, text, r, 7); },
         [&](TCanvas* c, const TRect& r, bool odd) {
             c->Brush()->SetStyle(bsClear);
             // The 9 is the routine's argument 7 plus the same margin of 2 that the case above
             // has. This font height is even, so nothing is lifted.
             c->TextRect(r, r.Left + 9, r.Top + r.Height() / 2 - odd - c->TextHeight(text) / 2, text);
         }},
        {"MultiLine cut", -11,
         [&](TCanvas* c, const TRect& r) { KXDrawTextCenterMultiLine(c, "Wonderfulness ok", {r.Left, r.Top, r.Left + c->TextWidth("Wonder"), r.Bottom}, false); },
         [&](TCanvas* c, const TRect& r, bool odd) {
             // The rectangle is as wide as "Wonder", so the longer word is cut until it fits with
             // its ellipsis, and two spaces follow it.
             TRect n{r.Left, r.Top - odd, r.Left + c->TextWidth("Wonder"), r.Bottom};
             ref(c, n, DT_WORDBREAK | DT_CENTER, "Won...  ok");
         }},
        {"MultiLine break", -12,
         [&](TCanvas* c, const TRect& r) { KXDrawTextCenterMultiLine(c, "mmmmmmmm", {r.Left, r.Top, r.Left + c->TextWidth("mmmm"), r.Bottom}, true); },
         [&](TCanvas* c, const TRect& r, bool odd) {
             // With the last argument true the word is split instead of cut: the eight letters
             // become two groups of four with a space between, where DT_WORDBREAK can start a new
             // line.
             ref(c, {r.Left, r.Top - odd, r.Left + c->TextWidth("mmmm"), r.Bottom}, DT_WORDBREAK | DT_CENTER, "mmmm mmmm");
         }},
    };
    const TRect r{3, 4, 120, 40};
    for (const Case& k : cases) {
        auto actual = Filled(130, 50, clWhite), expected = Filled(130, 50, clWhite);
        for (TBitmap* b : {actual.get(), expected.get()}) {
            // The font must be set before the case runs, since several cases measure text to find
            // their rectangle or position.
            b->Canvas()->Font()->SetHeight(k.fontHeight);
            b->Canvas()->Font()->SetColor(clBlack);
            b->Canvas()->Brush()->SetStyle(bsClear);
        }
        k.draw(actual->Canvas(), r);
        // The remainder keeps the sign in C++, so -11 % 2 is -1. Comparing with 0 works for
        // negative heights, where comparing with 1 would not.
        k.expect(expected->Canvas(), r, k.fontHeight % 2 != 0);
        SCOPED_TRACE(k.name);
        ExpectSameImage(*actual, *expected);
        // The case has power: the text was drawn at all.
        bool inked = false;
        for (Integer y = 0; y < 50 && !inked; ++y)
            for (Integer x = 0; x < 130 && !inked; ++x) inked = PixelAt(*actual, x, y) != RGB(255, 255, 255);
        EXPECT_TRUE(inked);
    }
}

// Both bitmaps use the same odd font height, so the lift is alike in both, and the difference of
// one row between the rectangles stands in for it.
TEST(PaintColorsTest, OddHeightLiftMovesTheTextOnePixelUp) {
    // The lifted and the unlifted placement must differ for the test above to mean anything.
    auto a = Filled(60, 30, clWhite), b = Filled(60, 30, clWhite);
    for (TBitmap* x : {a.get(), b.get()}) {
        x->Canvas()->Font()->SetHeight(-11);
        x->Canvas()->Brush()->SetStyle(bsClear);
    }
    KXDrawTextCenter(a->Canvas(), "Ag", {0, 5, 60, 30});
    KXDrawTextCenter(b->Canvas(), "Ag", {0, 6, 60, 30});
    // b is a drawn one row lower: row y of a equals row y + 1 of b.
    bool differs = false;
    // Stops at row 28, because row y + 1 is read from b and the bitmap has 30 rows.
    for (Integer y = 0; y + 1 < 30; ++y)
        for (Integer x = 0; x < 60; ++x) {
            EXPECT_EQ(PixelAt(*a, x, y), PixelAt(*b, x, y + 1));
            differs |= PixelAt(*a, x, y) != PixelAt(*b, x, y);
        }
    // Two blank bitmaps would pass the shifted comparison above, so this also shows that text was
    // drawn.
    EXPECT_TRUE(differs);
}

TEST(PaintColorsTest, EmptyTextDrawsNothing) {
    auto b = Filled(20, 20, clWhite);
    // The brush is solid red here, so a routine that fills its background even for an empty text
    // would leave red pixels.
    b->Canvas()->Brush()->SetColor(clRed);
    KXDrawText(b->Canvas(), "", {0, 0, 20, 20});
    KXDrawText2(b->Canvas(), "", {0, 0, 20, 20});
    KXDrawTextCenter(b->Canvas(), "", {0, 0, 20, 20});
    KXDrawTextCenterMultiLine(b->Canvas(), "", {0, 0, 20, 20}, true);
    for (Integer y = 0; y < 20; ++y)
        for (Integer x = 0; x < 20; ++x) ASSERT_EQ(PixelAt(*b, x, y), RGB(255, 255, 255));
}

} // namespace
} // namespace kx
