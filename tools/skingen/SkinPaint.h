// Drawing helpers of the skin generator: whole-row fills on 32-bit bitmaps,
// rounded boxes with a one-pixel border, soft halos and grey masks.
#pragma once

#include "bitmap/kxeffbmp.h"
#include "platform/rtl/Types.h"

namespace kx::skingen {

constexpr TkxColor Rgb(Byte R, Byte G, Byte B) {
    return 0xFF000000u | (TkxColor(R) << 16) | (TkxColor(G) << 8) | TkxColor(B);
}
// The class library's 0x00BBGGRR form of a pixel colour.
constexpr TColor ToColor(TkxColor C) {
    return static_cast<TColor>(((C >> 16) & 0xFF) | (C & 0xFF00) | ((C & 0xFF) << 16));
}

// Channel by channel A + (B - A) * Num / Den, truncated towards zero.
TkxColor Mix(TkxColor A, TkxColor B, Integer Num, Integer Den);

// The look of one box: a vertical gradient from Top to Bottom inside a
// one-pixel Border; Inner, when not zero, is a second ring just inside.
struct TBoxLook {
    TkxColor Top = 0;
    TkxColor Bottom = 0;
    TkxColor Border = 0;
    TkxColor Inner = 0;
};

// One colour for face and border.
constexpr TBoxLook Solid(TkxColor C) {
    return TBoxLook{C, C, C, 0};
}

// Row y of R takes Mix(Top, Bottom, y, height - 1).
void FillVGradient(TkxBitmap& B, const TRect& R, TkxColor Top, TkxColor Bottom);
// Column x of R takes Mix(Left, Right, x, width - 1).
void FillHGradient(TkxBitmap& B, const TRect& R, TkxColor Left, TkxColor Right);

// A box with corners rounded by Radius; what the corners cut away takes
// Outside, and the curve is smoothed by 4 x 4 samples per pixel. The face
// gradient spans the rows inside the border.
void DrawRoundBox(TkxBitmap& B, const TRect& R, Integer Radius, const TBoxLook& Look, TkxColor Outside);
// The same box cut vertically: its face gradient runs from left to right.
void DrawRoundBoxH(TkxBitmap& B, const TRect& R, Integer Radius, const TBoxLook& Look, TkxColor Outside);

// How much of pixel (X, Y) a box of Size with corners of Radius covers,
// 0 .. 16; Inset shrinks the box on every side.
Integer RoundCoverage(Integer X, Integer Y, TSize Size, Integer Radius, Integer Inset);

// A grey mask of R's size: black where a box rounded by Radius covers a
// pixel fully, white elsewhere (a window region keeps only black pixels).
void DrawRegionMask(TkxBitmap& B, const TRect& R, Integer Radius);

// Sets the pixels of R that a box rounded by Radius leaves wholly uncovered
// to Key, so that the box can be drawn with Key as its transparent colour.
void KeyOutside(TkxBitmap& B, const TRect& R, Integer Radius, TkxColor Key);

// An alpha mask (grey level = opacity) of a halo around the box Inner of B,
// whose corners are rounded by Radius: Peak at the box's outline, falling
// off over Spread pixels outside it. The box itself is clear; its partly
// covered edge pixels keep the uncovered part of Peak.
void DrawHaloMask(TkxBitmap& B, const TRect& Inner, Integer Radius, Integer Spread, Byte Peak);

// Scales every pixel of Picture by the grey level of the same pixel of
// AlphaMask (rounded), as layered windows expect their colours: a glow
// picture must not be brighter than its own alpha.
void Premultiply(TkxBitmap& Picture, const TkxBitmap& AlphaMask);

// A small mark centred in R: a check (two strokes), a dot or a triangle.
enum TMark { mkCheck, mkDot, mkDash, mkArrowUp, mkArrowDown, mkArrowLeft, mkArrowRight, mkCross };
void DrawMark(TkxBitmap& B, const TRect& R, TMark Mark, TkxColor Color);

} // namespace kx::skingen
