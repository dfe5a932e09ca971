// The blit engine shared by BitBlt, StretchBlt, the DIB calls, AlphaBlend and
// TransparentBlt, and the description of DIBs held in caller memory.
#pragma once

#include <functional>

#include "platform/gdi/GdiInternal.h"

namespace kx::gdi {

struct DibFormat {
    int Width = 0, Height = 0, Bpp = 0;
    bool TopDown = false;
    DWORD Compression = BI_RGB;
    size_t Stride = 0;
    DWORD Masks[3] = {0, 0, 0};
    std::vector<RGBQUAD> Colors;
};

bool DescribeDib(const BITMAPINFO* info, UINT usage, DcObj* dc, DibFormat& f);
// A target over rows of a DIB in caller memory: rows 0 .. rows-1 of a band,
// numbered top-down, stored in the DIB's order.
Target DibTarget(const DibFormat& f, const void* bits, int rows);
const std::vector<RGBQUAD>& Vga16();
const std::vector<RGBQUAD>& Halftone256();

// A source for the engine: a target, the source rectangle (normalised, in
// its pixels; parts outside the target are not drawn), and how 1-bit and
// colour pixels convert.
struct BlitSource {
    const Target* T = nullptr;
    TRect Rect;
    COLORREF BkColor = 0xFFFFFF; // colour to monochrome: this colour becomes 1
};

struct BlitDest {
    DcObj* Dc = nullptr;
    Target T;
    TRect Rect; // normalised, target pixels
    bool FlipX = false, FlipY = false;
    const Region* ExtraClip = nullptr; // target pixels
};

// Normalises a logical rectangle given by origin and signed extents into
// target pixels; the sign tells whether it is mirrored.
void NormaliseDest(DcObj* dc, int x, int y, int w, int h, TRect& out, bool& negX, bool& negY);
TRect NormaliseRect(int x, int y, int w, int h, bool& negX, bool& negY);

// Raster operation blit (BitBlt, StretchBlt, PatBlt with src null).
bool RopBlit(BlitDest& d, const BlitSource* s, uint8_t rop, int stretchMode);

// Rows of a stretched copy with a custom kernel: dst (0xAARRGGBB, in place
// for 32-bit targets), src pixels already gathered for those columns.
using RowKernel = std::function<void(uint32_t* dst, const uint32_t* src, int n)>;
bool KernelBlit(BlitDest& d, const BlitSource& s, const RowKernel& kernel);

} // namespace kx::gdi
