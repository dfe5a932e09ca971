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

// A focusable range control answers CM_WANTSPECIALKEY for the arrow keys:
// they move it instead of the focus.
void WantArrowKeys(TMessage& Message, bool CanFocus);

// The wheel over a focused range control: Step(Away), Away true for a turn
// away from the user, and the message answered. False, with nothing done,
// while the control is not focused: the wheel is then the inherited
// handling's.
template <class F>
bool TakeWheel(bool Focused, TMessage& Message, F&& Step) {
    if (!Focused) return false;
    Step(static_cast<int16_t>(HIWORD(Message.WParam)) > 0);
    Message.Result = 1;
    return true;
}

// The fraction (V - AMin) / (AMax - AMin), 0 for a span that is not positive.
inline Double RangeFraction(Integer V, Integer AMin, Integer AMax) {
    const Int64 span = Int64(AMax) - AMin;
    return span > 0 ? Double(Int64(V) - AMin) / Double(span) : 0.0;
}

} // namespace kx::skinctrls
