/*
 * Moves a morph value step by step between its two ends and blends one picture into another by a
 * given fraction. The blend always changes A and reads B, and the bitmap version works on effect
 * bitmaps before drawing the result back onto A.
 */
#include "graphics/SkinMorph.h"

#include <cmath>

#include "bitmap/kxeffbmp.h"
#include "bitmap/kxeffbmpEffects.h"

namespace kx {

bool TkxMorphValue::Step(bool ToHot) {
    if (!Running(ToHot)) return false;
    // The next fifth in the direction of travel; a value a rounding error
    // off a fifth counts as on it.
    constexpr Double slack = 1e-9;
    const Double at = FValue * kSteps;
    // From 0.5, which is 2.5 fifths, going hot gives 3 (0.6) and going back gives 2 (0.4). Without
    // the slack, a value just under 0.6 would step to 0.6 again and barely move.
    const Integer fifths = ToHot ? static_cast<Integer>(std::floor(at + slack)) + 1
                                 : static_cast<Integer>(std::ceil(at - slack)) - 1;
    *this = static_cast<Double>(fifths) / kSteps;
    return true;
}

void MorphEffect(TkxEffectBmp* A, const TkxEffectBmp* B, Double Kf, TMorphKind Kind) {
    if (!A || !B) return;
    switch (Kind) {
    case mkDefault: A->Morph(B, Kf); break;
    case mkGradient: A->MorphGrad(B, Kf); break;
    case mkLeftGradient: A->MorphLeftGrad(B, Kf); break;
    case mkRightGradient: A->MorphRightGrad(B, Kf); break;
    case mkLeftSlide: A->MorphLeftSlide(B, Kf); break;
    case mkRightSlide: A->MorphRightSlide(B, Kf); break;
    case mkPush: A->MorphPush(B, Kf); break;
    }
}

void MorphBitmap(TBitmap* A, TBitmap* B, Double Kf, TMorphKind Kind) {
    if (!A || !B) return;
    auto a = TkxEffectBmp::CreateFromhWnd(A->Handle());
    auto b = TkxEffectBmp::CreateFromhWnd(B->Handle());
    if (!a || !b) return;
    MorphEffect(a.get(), b.get(), Kf, Kind);
    a->Draw(A->Canvas()->Handle(), 0, 0);
}

} // namespace kx
