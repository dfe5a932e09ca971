// The colour arithmetic of the colour unit: RGB, HSL and HSV conversions and
// the palette colour that keeps one colour in its RGB, HSL and byte-scaled
// HSL forms at once.
#pragma once

#include <array>

#include "platform/graphics/Colors.h"
#include "platform/rtl/Types.h"

namespace kx {

struct TRGB {
    Byte R = 0, G = 0, B = 0;
    friend bool operator==(const TRGB&, const TRGB&) = default;
};

// Each part 0 to 1; H is the hue as a fraction of the full circle.
struct THSL {
    double H = 0, S = 0, L = 0;
    friend bool operator==(const THSL&, const THSL&) = default;
};

// The HSL values scaled to a byte each, as the palette drags them.
struct THSLByte {
    Byte H = 0, S = 0, L = 0;
    friend bool operator==(const THSLByte&, const THSLByte&) = default;
};

// The twelve custom colours; the first slot is [0].
using TkxCustomColorValues = std::array<TColor, 12>;

// The bytes of a colour, red lowest; a system colour is resolved first, so
// that its index never reads as a colour.
void SplitRGB(TColor Color, Byte& R, Byte& G, Byte& B);
void RGBToHSLDouble(Byte R, Byte G, Byte B, double& H, double& S, double& L);
// H 0 to 359 on a scale of 359, S and V 0 to 100. A grey has no hue: H is
// left as the caller had it.
void RGBToHSV(Byte R, Byte G, Byte B, Integer& H, Integer& S, Integer& V);
// H 0 to 359 (on a circle of 360), S and V 0 to 100; values outside those
// ranges are brought into them.
void HSVToRGB(Integer H, Integer S, Integer V, Byte& R, Byte& G, Byte& B);

// One colour in three forms, always describing the same colour after any
// setter.
class TPaletteColor {
public:
    TPaletteColor() = default;

    void SetRGB(const TRGB& Value);
    void SeTHSL(const THSL& Value);
    void SeTHSLByte(const THSLByte& Value);
    void Assign(const TPaletteColor& Value) { *this = Value; }

    THSL RGBToHSL(const TRGB& Value) const;
    TRGB HSLToRGB(const THSL& Value) const;
    THSLByte HSLToHSLByte() const;
    THSL HSLByteToHSL() const;

    TRGB FRGB;
    THSL FHSL;
    THSLByte FHSLByte;
};

} // namespace kx
