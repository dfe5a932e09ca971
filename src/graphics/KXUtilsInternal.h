// Helpers shared by the painting helpers' implementation files.
#pragma once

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

    // All pixels 0.
    static void Clear(TBitmap* Bitmap);

private:
    HDC Dst;
    HDC Src;
    Integer Sx, Sy;
    int OldMode;
};

} // namespace kx
