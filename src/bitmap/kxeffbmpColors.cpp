/*
 * Converts and adjusts 32-bit colours that hold alpha, red, green and blue from the top byte down,
 * and translates them to and from TColor, which keeps red in the lowest byte. Brightness and
 * colour shifts add a delta to each channel and clamp it, while the hue and saturation changes go
 * through RGBtoHSL and back through HSLtoRGB, on values scaled to 0 .. 1. The named colours are
 * plain variables, not constants.
 */
#include <cmath>

#include "platform/rtl/Numbers.h"
#include "bitmap/kxeffbmp.h"

namespace kx {

TkxColor ckxBlack = 0xFF000000;
TkxColor ckxGray = 0xFF7F7F7F;
TkxColor ckxWhite = 0xFFFFFFFF;
TkxColor ckxMaroon = 0xFF7F0000;
TkxColor ckxGreen = 0xFF007F00;
TkxColor ckxOlive = 0xFF7F7F00;
TkxColor ckxNavy = 0xFF00007F;
TkxColor ckxPurple = 0xFF7F007F;
TkxColor ckxTeal = 0xFF007F7F;
TkxColor ckxRed = 0xFFFF0000;
TkxColor ckxLime = 0xFF00FF00;
TkxColor ckxYellow = 0xFFFFFF00;
TkxColor ckxBlue = 0xFF0000FF;
TkxColor ckxFuchsia = 0xFFFF00FF;
TkxColor ckxAqua = 0xFF00FFFF;
TkxColor ckxMenu = 0xFFEDEDEE;
TkxColor ckxBorder = 0xFF003399;
TkxColor ckxWindow = 0xFFEBEBEE;
TkxColor ckxBtnFace = 0xFFD2D2D2;
TkxColor ckxBtnShadow = 0xFFA8A8A8;
TkxColor ckxbHotHighlight = 0xFFF8C751;
TkxColor ckxHighlight = 0xFF64A0FF;
TkxColor ckxmwHintBack = 0xFFEBEBEE;
TkxColor ckxNone = 0x33333333;

namespace {
inline Integer redOf(TkxColor c) { return (c >> 16) & 0xFF; }
inline Integer greenOf(TkxColor c) { return (c >> 8) & 0xFF; }
inline Integer blueOf(TkxColor c) { return c & 0xFF; }
inline Integer alphaOf(TkxColor c) { return c >> 24; }
inline Integer clampByte(Integer v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
inline Integer roundTo(double v) { return static_cast<Integer>(Round(v)); }
} // namespace

TkxColor FromRGB(TColor Value) {
    uint32_t v = static_cast<uint32_t>(Value);
    // Swaps the red and blue bytes and sets alpha to 255: 0x000000FF, red as a TColor, becomes
    // 0xFFFF0000.
    return 0xFF000000u | ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

TColor ToRGB(TkxColor Value) {
    return static_cast<TColor>(((Value & 0xFF) << 16) | (Value & 0xFF00) | ((Value >> 16) & 0xFF));
}

TkxColor mwColor(TColor Color, Byte A) {
    return (FromRGB(static_cast<TColor>(ColorToRGB(Color))) & 0x00FFFFFF) | (TkxColor{A} << 24);
}

TkxColor mwColor(SmallInt R, SmallInt G, SmallInt B, Byte A) {
    // Clamping before the shifts keeps a channel from spilling into its neighbour: 300 is stored
    // as 255 and -5 as 0.
    return (TkxColor{A} << 24) | (TkxColor(clampByte(R)) << 16) | (TkxColor(clampByte(G)) << 8) |
           TkxColor(clampByte(B));
}

TColor mwColor(TkxColorRec Rec) { return ToRGB(Rec.Color); }
TColor mwColorToColor(TkxColor Color) { return ToRGB(Color); }

Word mwColorToColor16(TkxColor Color) {
    // Packs 5, 6 and 5 bits by dropping the low ones: ckxGray has 127 in each channel, which gives
    // 15, 31 and 15, or 0x7BEF.
    return static_cast<Word>(((redOf(Color) / 8) << 11) | ((greenOf(Color) / 4) << 5) | (blueOf(Color) / 8));
}

Word mwColorToColor15(TkxColor Color) {
    return static_cast<Word>(((redOf(Color) / 8) << 10) | ((greenOf(Color) / 8) << 5) | (blueOf(Color) / 8));
}

Word MulDiv16(Word A, Word B, Word C) {
    if (C == 0) return 0;
    return static_cast<Word>((uint32_t{A} * uint32_t{B}) / C);
}

TkxColor HSLtoRGB(Single H, Single S, Single L) {
    if (S == 0.0f) {
        Integer v = roundTo(double(L) * 255.0);
        // Limited to the SmallInt range before the cast, because 40000 would otherwise wrap to
        // -25536 and end as 0 instead of 255 in mwColor's clamp.
        return mwColor(SmallInt(EnsureRange(v, -32768, 32767)), SmallInt(EnsureRange(v, -32768, 32767)),
                       SmallInt(EnsureRange(v, -32768, 32767)), 255);
    }
    // p and q are the lowest and highest channel values for this lightness and saturation. H = 0,
    // S = 1, L = 0.5 gives q = 1 and p = 0, so red is 255 and green and blue are 0.
    Single q = L > 0.5f ? S + L - S * L : L * (1.0f + S);
    Single p = 2.0f * L - q;
    auto channel = [&](Single t) {
        // Folds the position into 0 .. 1, since a third added to or taken from H may run past
        // either end: -1/3 becomes 2/3.
        t = t - std::floor(t);
        Single v;
        if (6.0f * t < 1.0f) v = p + (q - p) * 6.0f * t;
        else if (2.0f * t < 1.0f) v = q;
        else if (3.0f * t < 2.0f) v = p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
        else v = p;
        return static_cast<SmallInt>(EnsureRange(roundTo(double(v) * 255.0), -32768, 32767));
    };
    return mwColor(channel(H + 1.0f / 3.0f), channel(H), channel(H - 1.0f / 3.0f), 255);
}

void RGBtoHSL(TkxColor Color, Single& H, Single& S, Single& L) {
    Single r = redOf(Color) / 255.0f, g = greenOf(Color) / 255.0f, b = blueOf(Color) / 255.0f;
    Single mx = std::max(r, std::max(g, b));
    Single mn = std::min(r, std::min(g, b));
    L = (mx + mn) / 2.0f;
    // Greys leave here, before the divisions by d, which would be 0. Their saturation of 0 also
    // leaves a later hue change without effect.
    if (mx == mn) {
        H = 0;
        S = 0;
        return;
    }
    Single d = mx - mn;
    S = L >= 0.5f ? d / (2.0f - mx - mn) : d / (mx + mn);
    Single sector;
    if (mx == r) sector = (g - b) / d;
    else if (mx != g) sector = (r - g) / d + 4.0f;
    else sector = (b - r) / d + 2.0f;
    H = sector / 6.0f;
    // Only the red case can give a negative sector: magenta has (0 - 1) / 1 = -1, so H goes from
    // -1/6 to 5/6.
    if (H < 0) H += 1.0f;
}

namespace {
Integer wrapByte(Integer v) {
    // Steps by 255, not 256, because 0 and 255 stand for the same hue: 256 becomes 1 and -1
    // becomes 254.
    if (v >= 256) v -= 255;
    else if (v < 0) v += 255;
    return v;
}
} // namespace

TkxColor SetHue(TkxColor Color, Integer Hue) {
    Single h, s, l;
    RGBtoHSL(Color, h, s, l);
    return HSLtoRGB(Single(EnsureRange(Hue, 0, 255)) / 255.0f, s, l);
}

TkxColor ChangeHue(TkxColor Color, Integer DeltaHue) {
    Single h, s, l;
    RGBtoHSL(Color, h, s, l);
    Integer v = wrapByte(DeltaHue + roundTo(double(h) * 255.0));
    return HSLtoRGB(Single(v) / 255.0f, s, l);
}

TkxColor ChangeSat(TkxColor Color, Integer DeltaSat) {
    Single h, s, l;
    RGBtoHSL(Color, h, s, l);
    Integer v = wrapByte(DeltaSat + roundTo(double(s) * 255.0));
    return HSLtoRGB(h, Single(v) / 255.0f, l);
}

TkxColor ChangeBrightness(TkxColor Color, Integer Delta) {
    return (TkxColor(255) << 24) | (TkxColor(clampByte(redOf(Color) + Delta)) << 16) |
           (TkxColor(clampByte(greenOf(Color) + Delta)) << 8) | TkxColor(clampByte(blueOf(Color) + Delta));
}

TkxColor ChangeColor(TkxColor Color, SmallInt dR, SmallInt dG, SmallInt dB, SmallInt dA) {
    // Alpha is cut to its low 8 bits while the colours clamp; a dA of 0 keeps it as it was,
    // whereas ChangeBrightness sets it to 255.
    TkxColor a = static_cast<TkxColor>((alphaOf(Color) + dA) & 0xFF);
    return (a << 24) | (TkxColor(clampByte(redOf(Color) + dR)) << 16) |
           (TkxColor(clampByte(greenOf(Color) + dG)) << 8) | TkxColor(clampByte(blueOf(Color) + dB));
}

TkxColor ChangeColor(TkxColor Color, SmallInt Delta) { return ChangeColor(Color, Delta, Delta, Delta, 0); }
TkxColor RaisedColor(TkxColor Color, SmallInt dR, SmallInt dG, SmallInt dB, SmallInt dA) {
    return ChangeColor(Color, dR, dG, dB, dA);
}
TkxColor RaisedColor(TkxColor Color, SmallInt Delta) { return ChangeColor(Color, Delta); }
TkxColor SunkenColor(TkxColor Color, SmallInt dR, SmallInt dG, SmallInt dB, SmallInt dA) {
    return ChangeColor(Color, SmallInt(-dR), SmallInt(-dG), SmallInt(-dB), SmallInt(-dA));
}
TkxColor SunkenColor(TkxColor Color, SmallInt Delta) { return ChangeColor(Color, SmallInt(-Delta)); }

TColor StdChangeColor(TColor Color, SmallInt dR, SmallInt dG, SmallInt dB, SmallInt) {
    return ToRGB(ChangeColor(FromRGB(static_cast<TColor>(ColorToRGB(Color))), dR, dG, dB, 0));
}
TColor StdChangeColor(TColor Color, SmallInt Delta) { return StdChangeColor(Color, Delta, Delta, Delta, 0); }

} // namespace kx
