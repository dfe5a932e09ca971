// The backgrounds of the bars and the scroll panel: a part of a skin picture
// stretched over a control in the record's way or tiled from its corner.
#pragma once

#include "controls/SkinCtrls.h"

namespace kx::skinctrls {

// Part of Picture (clipped to the picture; nothing when that leaves nothing)
// on C over W x H: with Stretch, kxstFull over the whole area, kxstHorz as a
// strip of the part's width and H high repeated across, kxstVert as a strip
// W wide and the part's height repeated down; without, tiled from 0, 0.
void DrawBackgroundPart(TCanvas* C, TBitmap* Picture, const TRect& Part, Integer W, Integer H, bool Stretch,
                        TkxStretchType StretchType);

// The same into a new bitmap of W x H, drawn at 0, 0 of C in one step.
void DrawBackgroundPartBuffered(TCanvas* C, TBitmap* Picture, const TRect& Part, Integer W, Integer H, bool Stretch,
                                TkxStretchType StretchType);

// A picture's part inside it, empty when the part leaves the picture.
TRect PartInside(const TBitmap* Picture, const TRect& Part);

} // namespace kx::skinctrls
