// Device contexts over pixels the window system owns (window backing
// surfaces, the screen), and the screen size GetDeviceCaps reports.
#pragma once

#include <cstdint>

#include "platform/gdi/Gdi.h"

namespace kx {

// 32-bit pixels 0xAARRGGBB, rows top-down, Stride in pixels.
struct TSurface {
    uint32_t* Bits = nullptr;
    Integer Width = 0;
    Integer Height = 0;
    Integer Stride = 0;
};

// A DC drawing into caller-owned pixels; DeleteDC frees the DC only. The
// pixels must outlive the DC. GetObjectType answers OBJ_DC.
HDC CreateSurfaceDC(const TSurface& target);
// Points the DC at other pixels (the window system resizes a backing
// surface); the DC state is kept.
BOOL SetDCSurface(HDC dc, const TSurface& target);
// Device offset applied after the window/viewport mapping; invisible to
// GetViewportOrgEx / GetWindowOrgEx, reported by GetDCOrgEx.
BOOL SetDCDeviceOrigin(HDC dc, TPoint origin);
// A copy is kept; every drawing is also clipped to it (in surface
// coordinates). NULL = the whole surface.
BOOL SetDCSystemClip(HDC dc, HRGN deviceRgn);
// The same for a clip of one rectangle, taken without a region object.
BOOL SetDCSystemClipRect(HDC dc, const TRect& deviceRect);
// The same for A combined with B moved by BOffset (RGN_AND or RGN_DIFF),
// made in the DC without a region object; B is left as it is. Box (if
// given) gets the clip's box, empty when nothing shows. A window's DCs for
// one update (its erase, its paint) ask the same combination one after the
// other: the last one made is kept.
BOOL SetDCSystemClipCombined(HDC dc, HRGN a, HRGN b, TPoint bOffset, int mode, TRect* box);
// CombineRgn with src2 read as if moved by offset; src2 is left as it is
// (it may be dest). Not for RGN_COPY.
int CombineRgnMoved(HRGN dest, HRGN src1, HRGN src2, TPoint offset, int mode);

// The screen size (HORZRES / VERTRES, and what CreateCompatibleBitmap of the
// screen DC may be asked for). Default 1280 x 1024.
void SetScreenSize(Integer width, Integer height);
TSize ScreenSize();

} // namespace kx
