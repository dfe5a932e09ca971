/*
 * Checks the colour helpers against worked values: packing between TColor (red in the low byte)
 * and TkxColor (alpha on top, then red, green, blue), HSL conversion, channel shifts and named
 * constants. The expected values are mostly literals. The hue and saturation test instead builds
 * them with HSLtoRGB from the parts RGBtoHSL returned, so it leans on both conversions being
 * right.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "bitmap/kxeffbmp.h"
#include "tests/graphics/GraphicsTestSupport.h"

namespace kx {
namespace {

using namespace test;

TEST(ColourHelpers, PackingTable) {
    EXPECT_EQ(FromRGB(0x000000FF), Argb(255, 255, 0, 0));
    EXPECT_EQ(FromRGB(0x00123456), Argb(255, 0x56, 0x34, 0x12));
    EXPECT_EQ(ToRGB(Argb(128, 255, 0, 0)), TColor(0x000000FF));
    EXPECT_EQ(ToRGB(Argb(9, 0x56, 0x34, 0x12)), TColor(0x00123456));
    EXPECT_EQ(mwColor(clRed, 255), 0xFFFF0000u);
    EXPECT_EQ(mwColor(clRed, 0), 0x00FF0000u);
    EXPECT_EQ(mwColor(clBtnFace, 255), FromRGB(TColor(ColorToRGB(clBtnFace))));
    // SmallInt channels are clamped before packing: 300 becomes 255 and -5 becomes 0.
    EXPECT_EQ(mwColor(SmallInt(300), SmallInt(-5), SmallInt(128), Byte(7)), Argb(7, 255, 0, 128));
    TkxColorRec rec;
    rec.Color = Argb(1, 2, 3, 4);
    EXPECT_EQ(rec.B, 4);
    EXPECT_EQ(rec.G, 3);
    EXPECT_EQ(rec.R, 2);
    EXPECT_EQ(rec.A, 1);
    EXPECT_EQ(mwColor(rec), TColor(0x00040302));
    EXPECT_EQ(mwColorToColor(Argb(1, 2, 3, 4)), TColor(0x00040302));
    EXPECT_EQ(mwColorToColor16(0xFFFFFFFF), 0xFFFF);
    EXPECT_EQ(mwColorToColor15(0xFFFFFFFF), 0x7FFF);
    // Green keeps six bits here, so 8 becomes 8 / 4 = 2; in the 15-bit form it keeps five and 8 /
    // 8 = 1.
    EXPECT_EQ(mwColorToColor16(Argb(0, 16, 8, 24)), Word((2 << 11) | (2 << 5) | 3));
    EXPECT_EQ(mwColorToColor15(Argb(0, 16, 8, 24)), Word((2 << 10) | (1 << 5) | 3));
    // 300 x 300 = 90000 does not fit in 16 bits, so the product must be held wider until the
    // division brings it to 12857.
    EXPECT_EQ(MulDiv16(300, 300, 7), Word((300 * 300 / 7) & 0xFFFF));
    EXPECT_EQ(MulDiv16(100, 3, 2), 150);
    EXPECT_EQ(MulDiv16(5, 5, 0), 0);
}

TEST(ColourHelpers, HslConversions) {
    EXPECT_EQ(HSLtoRGB(0, 1, 0.5f), Argb(255, 255, 0, 0));
    // With saturation 0 the hue must not matter; 0.5 x 255 = 127.5 goes up to 128.
    for (Single h : {0.0f, 0.3f, 0.9f}) EXPECT_EQ(HSLtoRGB(h, 0, 0.5f), Argb(255, 128, 128, 128));
    EXPECT_EQ(HSLtoRGB(1.0f / 3.0f, 1, 0.5f), Argb(255, 0, 255, 0));
    EXPECT_EQ(HSLtoRGB(2.0f / 3.0f, 1, 0.5f), Argb(255, 0, 0, 255));
    EXPECT_EQ(HSLtoRGB(0, 0, 1), Argb(255, 255, 255, 255));

    struct Case {
        TkxColor Color;
        Single H, S, L;
    } cases[] = {
        {Argb(0, 90, 90, 90), 0, 0, 90 / 255.0f},
        {Argb(255, 0, 0, 255), 2 / 3.0f, 1, 0.5f},
        {Argb(255, 255, 0, 0), 0, 1, 0.5f},
        {Argb(255, 255, 0, 128), 1 - (128 / 255.0f) / 6, 1, 0.5f},
        {Argb(255, 0, 255, 0), 1 / 3.0f, 1, 0.5f},
        {Argb(255, 200, 100, 100), 0, 100 / 255.0f / (2 - 300 / 255.0f), 150 / 255.0f},
    };
    // Hue is a fraction of a full turn. For (255, 0, 128) the raw value is about -0.084, and
    // adding one turn gives the expected 0.916.
    for (const Case& c : cases) {
        Single h, s, l;
        RGBtoHSL(c.Color, h, s, l);
        EXPECT_NEAR(h, c.H, 1e-6) << std::hex << c.Color;
        EXPECT_NEAR(s, c.S, 1e-6) << std::hex << c.Color;
        EXPECT_NEAR(l, c.L, 1e-6) << std::hex << c.Color;
    }
}

TEST(ColourHelpers, ShiftingTable) {
    EXPECT_EQ(ChangeColor(Argb(255, 16, 32, 48), SmallInt(250)), Argb(255, 255, 255, 255));
    EXPECT_EQ(ChangeColor(Argb(16, 16, 32, 48), 0, 0, 0, 250), Argb(10, 16, 32, 48));
    EXPECT_EQ(ChangeColor(Argb(16, 16, 32, 48), -20, 1, -32, -17), Argb(255, 0, 33, 16));
    EXPECT_EQ(RaisedColor(Argb(1, 10, 10, 10), SmallInt(5)), Argb(1, 15, 15, 15));
    EXPECT_EQ(RaisedColor(Argb(1, 10, 10, 10), 1, 2, 3, 4), Argb(5, 11, 12, 13));
    EXPECT_EQ(SunkenColor(Argb(1, 10, 10, 10), SmallInt(15)), Argb(1, 0, 0, 0));
    EXPECT_EQ(SunkenColor(Argb(5, 10, 10, 10), 1, 2, 3, 4), Argb(1, 9, 8, 7));
    EXPECT_EQ(ChangeBrightness(Argb(7, 250, 100, 3), -10), Argb(255, 240, 90, 0));
    EXPECT_EQ(ChangeBrightness(Argb(7, 250, 100, 3), 10), Argb(255, 255, 110, 13));
    // The amounts go red, green, blue from the low byte up: 0x30 + 1, 0x20 - 0x20, 0x10 + 0x7F.
    // The fourth leaves no trace in the result.
    EXPECT_EQ(StdChangeColor(TColor(0x00102030), 1, -0x20, 0x7F, 100), TColor(0x008F0031));
    EXPECT_EQ(StdChangeColor(TColor(0x00102030), SmallInt(-0x18)), TColor(0x00000818));
    EXPECT_EQ(StdChangeColor(clBtnFace, SmallInt(0)), TColor(ColorToRGB(clBtnFace)));
}

TEST(ColourHelpers, HueAndSaturationWrapOnce) {
    // A colour whose hue byte is 250: red with a little blue.
    const TkxColor c = HSLtoRGB(250 / 255.0f, 0.8f, 0.4f);
    Single h, s, l;
    RGBtoHSL(c, h, s, l);
    ASSERT_EQ(std::lrint(h * 255), 250);
    // Hue bytes wrap with a period of 255, not 256: 250 + 10 - 255 = 5.
    EXPECT_EQ(ChangeHue(c, 10), HSLtoRGB(5 / 255.0f, s, l));
    EXPECT_EQ(ChangeHue(c, -251), HSLtoRGB((-1 + 255) / 255.0f, s, l));
    // SetHue clamps to 0 .. 255 where ChangeHue wraps.
    EXPECT_EQ(SetHue(c, 300), SetHue(c, 255));
    EXPECT_EQ(SetHue(c, -4), SetHue(c, 0));
    EXPECT_EQ(SetHue(c, 85), HSLtoRGB(85 / 255.0f, s, l));
    Integer sb = std::lrint(s * 255);
    // The saturation byte reaches 256 and wraps to 1; on the next line it reaches -3 and wraps to
    // 252.
    EXPECT_EQ(ChangeSat(c, 256 - sb), HSLtoRGB(h, 1 / 255.0f, l));
    EXPECT_EQ(ChangeSat(c, -sb - 3), HSLtoRGB(h, 252 / 255.0f, l));
}

TEST(ColourHelpers, NamedColours) {
    const TkxColor named[] = {ckxBlack,  ckxGray,   ckxWhite,  ckxMaroon, ckxGreen,      ckxOlive,
                              ckxNavy,   ckxPurple, ckxTeal,   ckxRed,    ckxLime,       ckxYellow,
                              ckxBlue,   ckxFuchsia, ckxAqua,  ckxMenu,   ckxBorder,     ckxWindow,
                              ckxBtnFace, ckxBtnShadow, ckxbHotHighlight, ckxHighlight, ckxmwHintBack};
    for (TkxColor c : named) EXPECT_EQ(c >> 24, 255u);
    EXPECT_EQ(ckxNone, 0x33333333u);
    EXPECT_EQ(ckxPurple, 0xFF7F007Fu);
    EXPECT_EQ(ckxBorder, 0xFF003399u);
}

} // namespace
} // namespace kx
