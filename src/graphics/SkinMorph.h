// The morph between an item's idle and hot looks: the factor that moves
// from one to the other a fifth a clock tick, and the transition that mixes
// the two images by it.
#pragma once

#include "platform/graphics/Graphics.h"
#include "platform/rtl/Types.h"
#include "skindata/SkinDataTypes.h"

namespace kx {

class TkxEffectBmp;

// How far an item has morphed from its idle look (0) to its hot look (1).
// It reads and assigns as a number; whatever is assigned is kept inside
// [0, 1].
class TkxMorphValue {
public:
    static constexpr Integer kSteps = 5;

    constexpr TkxMorphValue(Double Value = 0) : FValue(clamped(Value)) {}
    constexpr operator Double() const { return FValue; }
    constexpr TkxMorphValue& operator=(Double Value) {
        FValue = clamped(Value);
        return *this;
    }

    // The morph still has a way to go towards the hot look (ToHot) or back.
    constexpr bool Running(bool ToHot) const { return ToHot ? FValue < 1 : FValue > 0; }
    // One tick: a fifth towards the hot look or back, on the grid of fifths
    // so that the five ticks land on the end exactly (sums of 0.2 do not, and
    // leave a sliver of a frame before the end). False when already there.
    bool Step(bool ToHot);

private:
    static constexpr Double clamped(Double V) { return V < 0 ? 0 : V > 1 ? 1 : V; }
    Double FValue = 0;
};

// Mixes B into A by Kf with the transition of Kind; A and B of one size.
void MorphEffect(TkxEffectBmp* A, const TkxEffectBmp* B, Double Kf, TMorphKind Kind);
// The same on two bitmaps of one size: A becomes the morphed image.
void MorphBitmap(TBitmap* A, TBitmap* B, Double Kf, TMorphKind Kind);

} // namespace kx
