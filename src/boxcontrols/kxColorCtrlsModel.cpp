// The colour arithmetic of the colour unit.
#include "boxcontrols/kxColorCtrlsModel.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/Numbers.h"

namespace kx {

namespace {

// A rounded part of a colour as a byte; arithmetic a hair past either end
// (or a caller's value far past it) stays a colour.
Byte ToByte(double X) {
    // The negated test also catches a NaN, since each comparison with NaN is false. X <= 0 would
    // let it through to Round.
    if (!(X > 0)) return 0;
    // Cutting here leaves Round only values between 0 and 255, so its result fits a Byte.
    if (X >= 255) return 255;
    return Byte(Round(X));
}

} // namespace

void SplitRGB(TColor Color, Byte& R, Byte& G, Byte& B) {
    const COLORREF c = ColorToRGB(Color);
    R = GetRValue(c);
    G = GetGValue(c);
    B = GetBValue(c);
}

void RGBToHSLDouble(Byte R, Byte G, Byte B, double& H, double& S, double& L) {
    const double r = R / 255.0, g = G / 255.0, b = B / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    L = (mx + mn) / 2;
    // Equal bytes give identical quotients, so the exact comparison is reliable. Leaving here also
    // keeps d, and for white 2 - mx - mn, from being a zero divisor below.
    if (mx == mn) {
        H = 0;
        S = 0;
        return;
    }
    const double d = mx - mn;
    S = L < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    // The largest channel picks a third of the circle, counted in sixths from 0, 2 or 4. For 255,
    // 0, 128 this gives about -0.502, then -0.084 after the division by 6, which wraps to 0.916.
    if (r == mx) H = (g - b) / d;
    else if (g == mx) H = (b - r) / d + 2;
    else H = (r - g) / d + 4;
    H /= 6;
    if (H < 0) H += 1;
}

void RGBToHSV(Byte R, Byte G, Byte B, Integer& H, Integer& S, Integer& V) {
    const Integer mx = std::max({R, G, B}), mn = std::min({R, G, B});
    if (mx == mn) {
        S = 0;
        V = Integer(Round(R * 100.0 / 255));
        return;
    }
    S = Integer(Round(double(mx - mn) / mx * 100));
    V = Integer(Round(mx / 255.0 * 100));
    double h, s, l;
    // HSL and HSV share the same hue, so it is taken from there. Pure blue has h = 2/3 and comes
    // out as 239.
    RGBToHSLDouble(R, G, B, h, s, l);
    H = Integer(Round(h * 359));
}

void HSVToRGB(Integer H, Integer S, Integer V, Byte& R, Byte& G, Byte& B) {
    // The remainder of a negative number is negative in C++, so 360 is added before the second
    // one: -30 becomes 330.
    H = ((H % 360) + 360) % 360;
    S = std::clamp(S, 0, 100);
    V = std::clamp(V, 0, 100);
    const double s = S / 100.0;
    const double v = (V * 255) / 100.0;
    if (s == 0) {
        R = G = B = ToByte(v);
        return;
    }
    // H is at most 359, so h stays below 6 and the default case below is sector 5 alone.
    const double h = (H / 360.0) * 6;
    const Integer i = Integer(std::floor(h));
    const double f = h - i;
    // p is the lowest channel, q falls and t rises across the sector. H 30 with S and V at 100
    // gives i = 0, f = 0.5 and t = 127.5, hence 255, 128, 0.
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r, g, b;
    switch (i) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
    }
    R = ToByte(r);
    G = ToByte(g);
    B = ToByte(b);
}

// ---- the palette colour ----

void TPaletteColor::SetRGB(const TRGB& Value) {
    FRGB = Value;
    FHSL = RGBToHSL(FRGB);
    // This reads FHSL, so it has to follow the line that sets it.
    FHSLByte = HSLToHSLByte();
}

void TPaletteColor::SeTHSL(const THSL& Value) {
    // The given values are kept as they are rather than derived back from FRGB, so a grey keeps
    // the hue it was given.
    FHSL = Value;
    FRGB = HSLToRGB(FHSL);
    FHSLByte = HSLToHSLByte();
}

void TPaletteColor::SeTHSLByte(const THSLByte& Value) {
    // The bytes are the source here, and the order is bytes, HSL, RGB. A hue byte therefore
    // survives a saturation of 0.
    FHSLByte = Value;
    FHSL = HSLByteToHSL();
    FRGB = HSLToRGB(FHSL);
}

THSL TPaletteColor::RGBToHSL(const TRGB& Value) const {
    THSL r;
    RGBToHSLDouble(Value.R, Value.G, Value.B, r.H, r.S, r.L);
    return r;
}

TRGB TPaletteColor::HSLToRGB(const THSL& Value) const {
    const double H = Value.H, S = Value.S, L = Value.L;
    if (S == 0) {
        const Byte grey = ToByte(L * 255);
        return TRGB{grey, grey, grey};
    }
    // q and p are the highest and lowest channel, lying evenly around L. H 0, S 1, L 0.5 gives q =
    // 1 and p = 0, hence pure red.
    const double q = L > 0.5 ? L + S - L * S : L * (1 + S);
    const double p = 2 * L - q;
    auto channel = [p, q](double t) {
        // One turn either way is enough for a hue of 0 to 1, because the channels are read only a
        // third of the circle away from it.
        if (t < 0) t += 1;
        if (t > 1) t -= 1;
        double x;
        if (6 * t < 1) x = p + (q - p) * 6 * t;
        else if (2 * t < 1) x = q;
        else if (3 * t < 2) x = p + (q - p) * (2.0 / 3 - t) * 6;
        else x = p;
        return ToByte(x * 255);
    };
    return TRGB{channel(H + 1.0 / 3), channel(H), channel(H - 1.0 / 3)};
}

THSLByte TPaletteColor::HSLToHSLByte() const {
    return THSLByte{ToByte(FHSL.H * 255), ToByte(FHSL.S * 255), ToByte(FHSL.L * 255)};
}

THSL TPaletteColor::HSLByteToHSL() const {
    return THSL{FHSLByte.H / 255.0, FHSLByte.S / 255.0, FHSLByte.L / 255.0};
}

} // namespace kx
