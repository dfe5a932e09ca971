// The neutral picture every codec decodes to and encodes from: 32-bit
// 0xAARRGGBB pixels, rows top-down, plus what the source file said about
// itself so that a graphic class can keep its format.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rtl/Types.h"

namespace kx {

enum TRawTransparency {
    rtNone,     // alpha is meaningless; treat every pixel as opaque
    rtColorKey, // one colour (TransparentColor) is transparent; alpha 0 marks those pixels
    rtAlpha     // the alpha byte of each pixel is its coverage
};

struct TRawImage {
    Integer Width = 0;
    Integer Height = 0;
    std::vector<uint32_t> Pixels; // Width * Height, top-down

    // The source's format. BitDepth is bits per pixel for BMP, ICO and JPEG
    // sources and bits per sample for PNG sources.
    Integer BitDepth = 32;
    Integer ColorType = -1;        // PNG colour type (0, 2, 3, 4, 6); JPEG: 1, 3 or 4 components
    std::vector<uint32_t> Palette; // 0xAARRGGBB entries of a palettised source
    std::vector<Byte> Indices;     // Width * Height palette indices, top-down, when the source is palettised
    TRawTransparency Transparency = rtNone;
    uint32_t TransparentColor = 0; // 0x00RRGGBB, for rtColorKey

    bool Empty() const { return Width <= 0 || Height <= 0; }
    uint32_t* Row(Integer y) { return Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(Width); }
    const uint32_t* Row(Integer y) const {
        return Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(Width);
    }
    // Sizes the pixel buffer; refuses (EInvalidGraphic) sizes beyond the codecs' limits.
    void Allocate(Integer width, Integer height);
};

// The largest side any codec accepts.
constexpr Integer kMaxImageSide = 32768;
// The most pixels a decoder produces (256 MB of ARGB): larger pictures are
// refused whatever the file claims.
constexpr Int64 kMaxDecodedPixels = Int64{1} << 26;

// Throws EInvalidGraphic unless 1 <= width, height <= kMaxImageSide and the
// pixel count fits within maxPixels; a picture beyond kMaxDecodedPixels is
// told as over the cap, not as short of data.
void CheckImageSize(Int64 width, Int64 height, Int64 maxPixels);
// "Image of W x H pixels exceeds the readers' cap of N pixels".
String ImageCapMessage(Int64 width, Int64 height);

} // namespace kx
