// Helpers shared by the painting helpers' implementation files.
#pragma once

#include <cstdint>

#include "platform/graphics/Graphics.h"

namespace kx {

// Copies from the skin rectangle of a picture into a bitmap, one to one or
// stretched (nearest pixel) when the sizes differ. Rectangles of the source
// are relative to the skin rectangle; empty ones copy nothing.
class SkinCopier {
public:
    SkinCopier(TBitmap* Dest, TBitmap* Picture, const TRect& SkinRect);
    SkinCopier(const SkinCopier&) = delete;
    SkinCopier& operator=(const SkinCopier&) = delete;
    ~SkinCopier();

    void Copy(const TRect& D, const TRect& S) const;
    // Source columns S0 .. S1 (rows STop .. SBottom) over destination columns
    // P .. Q (rows DTop .. DBottom): stretched, or tiled from P with the last
    // tile cut at Q.
    void HSpan(Integer S0, Integer S1, Integer STop, Integer SBottom, Integer P, Integer Q, Integer DTop,
               Integer DBottom, bool Stretch) const;
    void VSpan(Integer S0, Integer S1, Integer SLeft, Integer SRight, Integer P, Integer Q, Integer DLeft,
               Integer DRight, bool Stretch) const;

    // The top-left part of S repeated over D both ways, the last column and
    // row of tiles cut at D's right and bottom.
    void Tile(const TRect& D, const TRect& S) const;

    // All pixels 0.
    static void Clear(TBitmap* Bitmap);

private:
    // A 32-bit image from a 32- or 24-bit picture: rows copied in memory,
    // nearest-pixel sampling as the device's stretch does it, and a 24-bit
    // pixel read as the device reads it (alpha 0).
    void copyRows(const TRect& D, const TRect& S) const;
    template <int Bytes>
    void copyRowsFrom(const TRect& D, const TRect& S) const;
    // N source pixels from column X of a source row into D.
    void readPixels(uint32_t* D, const uint8_t* Row, Integer X, Integer N) const;

    TBitmap* DestBitmap;
    HDC Dst = nullptr;
    HDC Src = nullptr;
    Integer Sx, Sy;
    int OldMode = 0;
    bool Fast = false;
    uint32_t* D0 = nullptr;
    ptrdiff_t DStride = 0;
    Integer DW = 0, DH = 0;
    const uint8_t* S0 = nullptr;
    ptrdiff_t SStride = 0; // bytes
    int SBytes = 4;        // per source pixel
    Integer SW = 0, SH = 0;
};

} // namespace kx
