// What the text engine and other GDI code reach inside a device context.
#pragma once

#include <cstdint>

#include "platform/gdi/Gdi.h"

namespace kx::gdi {

struct TTextState {
    HFONT Font;
    COLORREF TextColor;
    COLORREF BkColor;
    int BkMode;
    UINT TextAlign;
    int TextCharacterExtra;
};

// Null for an invalid handle. The pointers stay valid until the DC is
// deleted or restored (RestoreDC replaces the state they point into).
TTextState* TextState(HDC dc);
const LOGFONT* FontLogFont(HFONT font);
TPoint* CurrentPosition(HDC dc); // MoveToEx position (logical), for TA_UPDATECP
TPoint LogicalToDevice(HDC dc, TPoint p); // full mapping incl. device origin

// Blends an 8-bit coverage mask (0..255) of a solid colour whose top-left lies
// at the logical point (x, y), clipped to the DC's clip and system clip, into
// whatever bitmap is selected (any depth).
BOOL BlendCoverage(HDC dc, int x, int y, const uint8_t* coverage, int width, int height, int stride, COLORREF color);
// Fills a logical rectangle with a solid colour, clipped (opaque text
// backgrounds); extraClip is a further logical clip rectangle.
BOOL FillSolidRect(HDC dc, const TRect& logical, COLORREF color, const TRect* extraClip = nullptr);

} // namespace kx::gdi
