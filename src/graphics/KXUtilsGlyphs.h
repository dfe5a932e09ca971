// Painting helpers: arrows, check and radio marks and the caption-button
// glyphs, drawn with a canvas's pen and brush.
#pragma once

#include "platform/graphics/Graphics.h"
#include "platform/rtl/Types.h"

namespace kx {

// Arrows, marks and caption glyphs, drawn with the canvas pen (and, where
// they fill, the brush) in Color.

// Code 1 left, 2 right, 3 up, 4 down, 5 (DrawArrowImage only) a plus sign.
void DrawArrowImage(TCanvas* Canvas, const TRect& R, TColor Color, Integer Code);
void DrawArrowImage3(TCanvas* Canvas, const TRect& R, TColor Color, Integer Code);
void DrawTrackArrowImage(TCanvas* Canvas, const TRect& R, TColor Color);
void DrawCheckImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color);
void DrawRadioImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color);
void DrawCloseImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color);
void DrawSysMenuImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color);
void DrawMinimizeImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color);
void DrawMaximizeImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color);
void DrawRestoreImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color);
void DrawRollUpImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color);
void DrawRestoreRollUpImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color);
void DrawMTImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color);
void DrawRCloseImage(TCanvas* Canvas, const TRect& R, TColor Color);

} // namespace kx
