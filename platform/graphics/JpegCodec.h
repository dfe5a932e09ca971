// JPEG files over libjpeg-turbo: grey, colour and CMYK (also Adobe's
// inverted CMYK) decode to opaque ARGB.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/graphics/RawImage.h"

namespace kx {

bool IsJpegSignature(const Byte* data, size_t size);

// Decodes a JPEG file image; ColorType receives the number of components
// (1 grey, 3 colour, 4 CMYK) and BitDepth 8 per component. A damaged or
// truncated file raises EInvalidGraphic.
TRawImage DecodeJpeg(const Byte* data, size_t size);

// Encodes baseline JPEG at the given quality (1..100), as grey when asked.
std::vector<Byte> EncodeJpeg(const TRawImage& image, Integer quality, bool grayscale);

} // namespace kx
