// Helpers shared by the effect bitmap's implementation files.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "bitmap/kxeffbmpEffects.h"

namespace kx {

// Nearest integer with halves to the even neighbour: the default rounding
// mode, without the range checks of Round (callers pass pixel-sized values).
inline Integer RoundEven(Double v) { return Integer(std::nearbyint(v)); }

inline Byte ClampByte(Integer v) { return Byte(v < 0 ? 0 : v > 255 ? 255 : v); }

// Each channel becomes round(m x own + (1 - m) x other), clamped.
inline void MixPixel(TFColor& own, const TFColor& other, Double m) {
    const Double n = 1 - m;
    own.b = ClampByte(RoundEven(m * own.b + n * other.b));
    own.g = ClampByte(RoundEven(m * own.g + n * other.g));
    own.r = ClampByte(RoundEven(m * own.r + n * other.r));
}

// A rectangle of the destination (right and bottom exclusive) clipped so
// that it and its counterpart at offset (Dx, Dy) in the source lie inside.
struct EffectSpan {
    Integer Left, Top, Right, Bottom, Dx, Dy;
};

inline bool ClipSpan(const TkxEffectBmp& Dst, const TkxEffectBmp& Src, const TRect& R, Integer StartX, Integer StartY,
                     EffectSpan& S) {
    if (!Dst.Bits || !Src.Bits) return false;
    const int64_t dx = int64_t(StartX) - R.Left, dy = int64_t(StartY) - R.Top;
    int64_t l = std::max<int64_t>({R.Left, 0, -dx}), t = std::max<int64_t>({R.Top, 0, -dy});
    int64_t r = std::min<int64_t>({R.Right, Dst.Width, Src.Width - dx});
    int64_t b = std::min<int64_t>({R.Bottom, Dst.Height, Src.Height - dy});
    if (l >= r || t >= b) return false;
    S = {Integer(l), Integer(t), Integer(r), Integer(b), Integer(dx), Integer(dy)};
    return true;
}

template <typename F>
void TkxEffectBmp::forEachRow(F&& Change, const TkxEffectBmp* Other) {
    std::vector<TFColor> line(static_cast<size_t>(Width));
    for (Integer y = 0; y < Height; ++y) {
        GetScanLine(y, line.data());
        Change(line.data(), Other ? Other->GetLine(y) : nullptr);
        SetLine(y, line.data());
    }
}

} // namespace kx
