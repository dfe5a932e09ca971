/*
 * Pins the numeric values of named colours and checks the conversions built on them: to a device
 * colour, to text and back. A plain colour keeps red in its lowest byte. A value with 0xFF on top
 * carries an index into the system colour table, which ColorToRGB must turn into what GetSysColor
 * gives. The tests share no state, so a case can be added to a table on its own.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/gdi/Gdi.h"
#include "platform/graphics/Colors.h"
#include "platform/rtl/Exceptions.h"

namespace kx {
namespace {

TEST(Colors, ValuesFollowTheClassLibrary) {
    struct Case { TColor Color; uint32_t Value; };
    const Case cases[] = {
        {clBlack, 0x000000},        {clMaroon, 0x000080},   {clGreen, 0x008000},      {clOlive, 0x008080},
        {clNavy, 0x800000},         {clPurple, 0x800080},   {clTeal, 0x808000},       {clGray, 0x808080},
        {clSilver, 0xC0C0C0},       {clRed, 0x0000FF},      {clLime, 0x00FF00},       {clYellow, 0x00FFFF},
        {clBlue, 0xFF0000},         {clFuchsia, 0xFF00FF},  {clAqua, 0xFFFF00},       {clWhite, 0xFFFFFF},
        {clMoneyGreen, 0xC0DCC0},   {clSkyBlue, 0xF0CAA6},  {clCream, 0xF0FBFF},      {clMedGray, 0xA4A0A0},
        {clNone, 0x1FFFFFFF},       {clDefault, 0x20000000}, {clBtnFace, 0xFF00000F}, {clBtnText, 0xFF000012},
        {clWindow, 0xFF000005},     {clWindowText, 0xFF000008}, {clHighlight, 0xFF00000D},
        {clHighlightText, 0xFF00000E}, {clBtnHighlight, 0xFF000014}, {clBtnShadow, 0xFF000010},
        {cl3DLight, 0xFF000016},    {cl3DDkShadow, 0xFF000015}, {clScrollBar, 0xFF000000}, {clMenuBar, 0xFF00001E},
    };
    for (const Case& c : cases) EXPECT_EQ(static_cast<uint32_t>(c.Color), c.Value) << ColorToString(c.Color);
    // The loop compares unsigned values and would miss a change of sign; as a signed TColor,
    // 0xFF00000F is -16777201.
    EXPECT_LT(clBtnFace, 0);
}

TEST(Colors, ColorToRgbResolvesSystemColoursThroughTheTable) {
    for (int index : {COLOR_BTNFACE, COLOR_WINDOW, COLOR_HIGHLIGHT, COLOR_3DDKSHADOW, COLOR_MENUBAR})
        EXPECT_EQ(ColorToRGB(clSystemColor | index), GetSysColor(index)) << index;
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FFu);
    // A value without the system marker passes through unchanged.
    EXPECT_EQ(ColorToRGB(0x123456), 0x123456u);
}

TEST(Colors, RgbAndComponents) {
    COLORREF c = RGB(0x12, 0x34, 0x56);
    // Red goes lowest: 0x12 | 0x34 << 8 | 0x56 << 16.
    EXPECT_EQ(c, 0x563412u);
    EXPECT_EQ(GetRValue(c), 0x12);
    EXPECT_EQ(GetGValue(c), 0x34);
    EXPECT_EQ(GetBValue(c), 0x56);
}

TEST(Colors, StringRoundTrips) {
    struct Case { TColor Color; const char* Text; };
    // A colour without a name, even a system index such as 0x30, becomes "$" and eight hex digits.
    const Case cases[] = {
        {clBtnFace, "clBtnFace"}, {clRed, "clRed"},       {clSilver, "clSilver"}, {clNone, "clNone"},
        {clDefault, "clDefault"}, {0x00123456, "$00123456"}, {0x0000ABCD, "$0000ABCD"},
        {TColorOf(0xFF000030), "$FF000030"}, {clMenuHighlight, "clMenuHighlight"}, {clCream, "clCream"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorToString(c.Color), c.Text);
        EXPECT_EQ(StringToColor(c.Text), c.Color) << c.Text;
    }
    // Every listed name reads back as the colour it names.
    std::set<String> names;
    GetColorValues([&](const String& n) {
        names.insert(n);
        EXPECT_EQ(ColorToString(StringToColor(n)), n);
    });
    // clLtGray equals clSilver, and a value prints as one name, so listing the alias would break
    // the round trip above.
    EXPECT_EQ(names.size(), 52u);
    EXPECT_TRUE(names.count("clWindowFrame"));
    EXPECT_FALSE(names.count("clLtGray"));
}

TEST(Colors, StringToColorAcceptsAnyCaseAndEveryIntegerForm) {
    struct Case { const char* Text; TColor Color; };
    // The decimal form is the signed reading: 0xFF00000F - 2^32 = -16777201.
    const Case cases[] = {
        {"CLBTNFACE", clBtnFace}, {"clbtnface", clBtnFace}, {"clLtGray", clSilver}, {"clDkGray", clGray},
        {"255", 255},             {"$FF", 255},             {"0xFF", 255},          {"-16777201", clBtnFace},
        {"$FF00000F", clBtnFace},
    };
    for (const Case& c : cases) EXPECT_EQ(StringToColor(c.Text), c.Color) << c.Text;
    for (const char* bad : {"", "clNoSuchColour", "12x", "$"}) EXPECT_THROW(StringToColor(bad), EConvertError) << bad;
}

TEST(Colors, IdentLookups) {
    String ident;
    EXPECT_TRUE(ColorToIdent(clWindow, ident));
    EXPECT_EQ(ident, "clWindow");
    EXPECT_FALSE(ColorToIdent(0x010203, ident));
    Integer c = 0;
    EXPECT_TRUE(IdentToColor("clInfoBk", c));
    EXPECT_EQ(c, clInfoBk);
    // Unlike StringToColor, a failed lookup returns false instead of raising.
    EXPECT_FALSE(IdentToColor("Red", c));
}

} // namespace
} // namespace kx
