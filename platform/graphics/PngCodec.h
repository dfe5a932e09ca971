// PNG files over libpng. Decoding keeps the header's colour type and bit
// depth and the kind of transparency; pixels come out as 8-bit ARGB
// (16-bit samples keep their high byte). Gamma and colour-space chunks are
// carried by the file but not applied, as the class library's PNG class does.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/graphics/RawImage.h"
#include "platform/rtl/Streams.h"

namespace kx {

enum : Integer {
    PNG_COLOR_GRAY = 0,
    PNG_COLOR_RGB = 2,
    PNG_COLOR_PALETTE = 3,
    PNG_COLOR_GRAY_ALPHA = 4,
    PNG_COLOR_RGB_ALPHA = 6,
};

// True when the bytes start with the PNG signature.
bool IsPngSignature(const Byte* data, size_t size);

// Decodes a PNG file image. Corrupt data (bad signature, CRC, chunk order,
// header values, truncated image data) raises EInvalidGraphic.
//   Transparency: rtColorKey for a single tRNS colour (grey or RGB images, or
//   a palette whose tRNS entries are all 0 or 255), rtAlpha for an alpha
//   channel or a palette with partial alpha, else rtNone.
TRawImage DecodePng(const Byte* data, size_t size);

// Reads one PNG file from the stream's position up to and including its IEND
// chunk, leaving the stream just after it.
TRawImage ReadPng(TStream& stream);

// Encodes 8-bit PNG: a palette image when image.Indices and image.Palette
// are present (with tRNS for palette alpha), else grey, grey+alpha, RGB or
// RGBA after image.ColorType (alpha channels only when the image has
// rtAlpha transparency; rtColorKey writes a tRNS colour).
std::vector<Byte> EncodePng(const TRawImage& image);

} // namespace kx
