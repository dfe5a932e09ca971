// The colour unit's arithmetic against a second computation written here
// from the textbook definitions (hue sectors from the chroma, HSL and HSV
// rebuilt through the chroma and the sector's second largest part), which
// shares no code with the unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "boxcontrols/kxColorCtrlsModel.h"

namespace kx::test {
namespace {

// Halves to the even neighbour, as the unit rounds.
Integer Even(double X) { return Integer(std::nearbyint(X)); }

struct TRef {
    double HueDeg;  // 0 to below 360; 0 for a grey
    double S_hsl, L, S_hsv, V;
};

TRef Reference(Integer R, Integer G, Integer B) {
    const double r = R / 255.0, g = G / 255.0, b = B / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), c = mx - mn;
    TRef t{};
    if (c > 0) {
        double h;
        if (mx == r) h = std::fmod((g - b) / c + 6, 6);
        else if (mx == g) h = (b - r) / c + 2;
        else h = (r - g) / c + 4;
        t.HueDeg = 60 * h;
    }
    t.L = (mx + mn) / 2;
    t.S_hsl = (t.L == 0 || t.L == 1) ? 0 : c / (1 - std::fabs(2 * t.L - 1));
    t.V = mx;
    t.S_hsv = mx == 0 ? 0 : c / mx;
    return t;
}

// HSV to RGB through f(n) = V - V S max(0, min(k, 4 - k, 1)).
void ReferenceHSVToRGB(double HueDeg, double S, double V, double& R, double& G, double& B) {
    auto f = [&](double n) {
        const double k = std::fmod(n + HueDeg / 60, 6);
        return V - V * S * std::max(0.0, std::min({k, 4 - k, 1.0}));
    };
    R = f(5), G = f(3), B = f(1);
}

// HSL to RGB through the chroma and the sector's middle part.
void ReferenceHSLToRGB(double H01, double S, double L, double& R, double& G, double& B) {
    const double c = (1 - std::fabs(2 * L - 1)) * S;
    const double hp = std::fmod(H01 * 6, 6);
    const double x = c * (1 - std::fabs(std::fmod(hp, 2) - 1));
    const double m = L - c / 2;
    double r = 0, g = 0, b = 0;
    switch (Integer(std::floor(hp))) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
    }
    R = r + m, G = g + m, B = b + m;
}

struct TColourCase {
    const char* Name;
    Byte R, G, B;
};

// Greys, black, white, the primary and secondary corners and colours in
// every hue sector.
const TColourCase kColours[] = {
    {"black", 0, 0, 0},          {"white", 255, 255, 255},    {"mid grey", 128, 128, 128},
    {"dark grey", 64, 64, 64},   {"light grey", 192, 192, 192}, {"red", 255, 0, 0},
    {"green", 0, 255, 0},        {"blue", 0, 0, 255},         {"yellow", 255, 255, 0},
    {"cyan", 0, 255, 255},       {"magenta", 255, 0, 255},    {"orange", 255, 128, 0},
    {"olive", 128, 128, 64},     {"teal", 0, 128, 128},       {"violet", 128, 0, 255},
    {"rose", 255, 0, 128},       {"muted", 128, 66, 79},      {"deep", 16, 32, 48},
    {"pale", 240, 230, 200},     {"dark red", 64, 0, 0},
};

TEST(ColorModel, SplitRGBTakesRedFromTheLowestByteAndResolvesSystemColours) {
    Byte r, g, b;
    SplitRGB(RGB(16, 32, 48), r, g, b);
    EXPECT_EQ(r, 16);
    EXPECT_EQ(g, 32);
    EXPECT_EQ(b, 48);
    // A system colour is its colour, never its index read as bytes.
    SplitRGB(clBtnFace, r, g, b);
    const COLORREF face = ColorToRGB(clBtnFace);
    EXPECT_EQ(RGB(r, g, b), face);
}

TEST(ColorModel, RGBToHSLAgreesWithTheTextbookComputation) {
    for (const TColourCase& c : kColours) {
        SCOPED_TRACE(c.Name);
        double h, s, l;
        RGBToHSLDouble(c.R, c.G, c.B, h, s, l);
        const TRef ref = Reference(c.R, c.G, c.B);
        EXPECT_NEAR(h, ref.HueDeg / 360, 1e-12);
        EXPECT_NEAR(s, ref.S_hsl, 1e-12);
        EXPECT_NEAR(l, ref.L, 1e-12);
        // The palette colour keeps the same three forms in step.
        TPaletteColor p;
        p.SetRGB(TRGB{c.R, c.G, c.B});
        EXPECT_NEAR(p.FHSL.H, ref.HueDeg / 360, 1e-12);
        EXPECT_EQ(p.FHSLByte.H, Even(ref.HueDeg / 360 * 255));
        EXPECT_EQ(p.FHSLByte.S, Even(ref.S_hsl * 255));
        EXPECT_EQ(p.FHSLByte.L, Even(ref.L * 255));
    }
}

TEST(ColorModel, RGBToHSVGivesTheDialogsIntegersAndLeavesAGreysHueAlone) {
    for (const TColourCase& c : kColours) {
        SCOPED_TRACE(c.Name);
        Integer h = -77, s = -1, v = -1;
        RGBToHSV(c.R, c.G, c.B, h, s, v);
        const TRef ref = Reference(c.R, c.G, c.B);
        EXPECT_EQ(s, Even(ref.S_hsv * 100));
        EXPECT_EQ(v, Even(ref.V * 100));
        if (c.R == c.G && c.G == c.B) EXPECT_EQ(h, -77) << "a grey has no hue";
        else EXPECT_EQ(h, Even(ref.HueDeg / 360 * 359));
    }
    // The Part's corners: red 0, green on the 359 scale 120.
    Integer h = 0, s = 0, v = 0;
    RGBToHSV(255, 0, 0, h, s, v);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s, 100);
    EXPECT_EQ(v, 100);
    RGBToHSV(0, 255, 0, h, s, v);
    EXPECT_EQ(h, 120);
    h = 42;
    RGBToHSV(0x80, 0x80, 0x80, h, s, v);
    EXPECT_EQ(h, 42);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(v, 50);
}

TEST(ColorModel, HSVToRGBAgreesWithTheTextbookComputation) {
    struct Case {
        Integer H, S, V;
    } cases[] = {{0, 0, 100},  {240, 100, 100}, {0, 100, 100}, {120, 100, 100}, {60, 100, 100},
                 {359, 100, 100}, {30, 50, 75},  {200, 20, 40}, {300, 100, 50},  {0, 0, 0},
                 {180, 0, 50},  {90, 100, 10},  {330, 75, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.H << "/" << c.S << "/" << c.V);
        Byte r, g, b;
        HSVToRGB(c.H, c.S, c.V, r, g, b);
        double er, eg, eb;
        ReferenceHSVToRGB(c.H, c.S / 100.0, c.V / 100.0, er, eg, eb);
        EXPECT_EQ(r, Even(er * 255));
        EXPECT_EQ(g, Even(eg * 255));
        EXPECT_EQ(b, Even(eb * 255));
    }
    Byte r, g, b;
    HSVToRGB(0, 0, 100, r, g, b);
    EXPECT_EQ(RGB(r, g, b), RGB(255, 255, 255));
    HSVToRGB(240, 100, 100, r, g, b);
    EXPECT_EQ(RGB(r, g, b), RGB(0, 0, 255));
}

TEST(ColorModel, HSVRoundTripsThroughRGBWithinTheEditsResolution) {
    for (const TColourCase& c : kColours) {
        SCOPED_TRACE(c.Name);
        Integer h = 0, s, v;
        RGBToHSV(c.R, c.G, c.B, h, s, v);
        Byte r, g, b;
        // The hue edit counts 359 steps on a circle of 360: up to a degree
        // off, which moves a part by up to 255 * 6 / 360 = 4.25, plus rounding.
        HSVToRGB(h, s, v, r, g, b);
        EXPECT_LE(std::abs(r - c.R), 5);
        EXPECT_LE(std::abs(g - c.G), 5);
        EXPECT_LE(std::abs(b - c.B), 5);
    }
}

TEST(ColorModel, HSVToRGBBringsValuesFromOutsideTheEditsIntoRange) {
    Byte r, g, b;
    HSVToRGB(360 + 240, 150, 250, r, g, b);
    EXPECT_EQ(RGB(r, g, b), RGB(0, 0, 255));
    HSVToRGB(-120, -5, 100, r, g, b);
    EXPECT_EQ(RGB(r, g, b), RGB(255, 255, 255));
}

TEST(ColorModel, ThePaletteColourRoundTripsHSLAndItsBytes) {
    TPaletteColor p;
    p.SetRGB(TRGB{255, 0, 0});
    EXPECT_EQ(p.FHSL, (THSL{0, 1, 0.5}));
    EXPECT_EQ(p.FHSLByte, (THSLByte{0, 255, 128}));
    for (const TColourCase& c : kColours) {
        SCOPED_TRACE(c.Name);
        TPaletteColor q;
        q.SetRGB(TRGB{c.R, c.G, c.B});
        const THSL hsl = q.FHSL;
        TPaletteColor back;
        back.SeTHSL(hsl);
        EXPECT_EQ(back.FRGB, (TRGB{c.R, c.G, c.B}));
        double er, eg, eb;
        ReferenceHSLToRGB(hsl.H, hsl.S, hsl.L, er, eg, eb);
        EXPECT_EQ(back.FRGB.R, Even(er * 255));
        EXPECT_EQ(back.FRGB.G, Even(eg * 255));
        EXPECT_EQ(back.FRGB.B, Even(eb * 255));
        // Through the bytes the hue moves by up to half a step of 255, which
        // moves a part by up to 255 * 6 * 0.5 / 255 = 3.
        TPaletteColor bytes;
        bytes.SeTHSLByte(q.FHSLByte);
        EXPECT_EQ(bytes.FHSLByte, q.FHSLByte);
        EXPECT_LE(std::abs(bytes.FRGB.R - c.R), 3);
        EXPECT_LE(std::abs(bytes.FRGB.G - c.G), 3);
        EXPECT_LE(std::abs(bytes.FRGB.B - c.B), 3);
    }
    TPaletteColor copy;
    copy.Assign(p);
    EXPECT_EQ(copy.FRGB, p.FRGB);
    EXPECT_EQ(copy.FHSL, p.FHSL);
    EXPECT_EQ(copy.FHSLByte, p.FHSLByte);
}

} // namespace
} // namespace kx::test
