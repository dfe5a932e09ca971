// What the range controls share: the press that first takes the focus and
// the thumb mixed with what lies under it.
#pragma once

#include "controls/SkinCtrlsFace.h"
#include "controls/SkinCtrlsRange.h"
#include "controls/SkinCtrlsShared.h"

namespace kx::skinctrls {

// Mixes Thumb with what Under holds at R, the thumb's place (own weight
// AlphaBlendValue / 255); the caller then draws it there.
void MixThumb(TCanvas* Under, TBitmap* Thumb, const TRect& R, Byte AlphaBlendValue);

// Picture drawn whole at (X, Y) with Key as its transparent colour.
inline void DrawKeyed(TCanvas* C, Integer X, Integer Y, TBitmap* Picture, TColor Key) {
    DrawKeyedPart(C, X, Y, Picture, Rect(0, 0, Picture->Width(), Picture->Height()), Key);
}

// For a control that takes the focus on a click: a left press takes the
// focus first, clicks disabled meanwhile. False for a message to drop: a
// press whose focus was refused, a command while clicks are disabled.
bool PassFocusingPress(TWinControl* Control, const TMessage& Message, bool& ClicksDisabled);

// The fraction (V - AMin) / (AMax - AMin), 0 for a span that is not positive.
inline Double RangeFraction(Integer V, Integer AMin, Integer AMax) {
    const Int64 span = Int64(AMax) - AMin;
    return span > 0 ? Double(Int64(V) - AMin) / Double(span) : 0.0;
}

} // namespace kx::skinctrls
