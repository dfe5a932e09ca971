// BMP files and device-independent bitmaps: Windows (V1..V5) and OS/2
// headers, 1/2/4/8/16/24/32 bits, bit fields, RLE4 / RLE8, top-down rows.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/graphics/RawImage.h"
#include "platform/rtl/Streams.h"

namespace kx {

// Decodes a complete BMP file image (starting with "BM"). Damaged or
// unsupported data raises EInvalidGraphic; data shorter than the headers
// promise raises EReadError.
TRawImage DecodeBmp(const Byte* data, size_t size);

// Decodes a packed DIB: info header, optional masks and palette, then the
// bits (at bitsOffset from data when non-zero, else right after the
// palette). A non-zero rows overrides the header's height (icons store twice
// their height); *consumed, when given, receives the end of the pixel bits.
TRawImage DecodeDib(const Byte* data, size_t size, size_t bitsOffset = 0, Integer rows = 0,
                    size_t* consumed = nullptr);

// Reads one BMP file from the stream's position, exactly as many bytes as its
// headers say, and decodes it.
TRawImage ReadBmp(TStream& stream);
// The same bytes, not decoded.
std::vector<Byte> ReadBmpBytes(TStream& stream);
// The same bytes where a memory stream holds them, else read into Scratch;
// either way the stream ends after them.
std::span<const Byte> ReadBmpSpan(TStream& stream, std::vector<Byte>& scratch);

// The width and height the headers of a complete BMP file give, checked
// as DecodeBmp checks them, without decoding its pixels.
SIZE BmpFileSize(const Byte* data, size_t size);

// The rows of a BMP file of 24-bit colours without compression or palette,
// as they stand in the file (blue, green, red, rows padded to 4 bytes), for
// a reader that keeps 24-bit pixels: one pass instead of decoding to 32-bit
// pixels and back. False for any other kind of file, and for one DecodeBmp
// would refuse, which DecodeBmp then reports.
struct TBmpRows24 {
    Integer Width = 0, Height = 0;
    const Byte* Bits = nullptr;
    size_t Stride = 0;
    bool TopDown = false;
    const Byte* Row(Integer y) const { return Bits + Stride * static_cast<size_t>(TopDown ? y : Height - 1 - y); }
};
bool PlainBmp24Rows(const Byte* data, size_t size, TBmpRows24& out);

// A complete BMP file: BITMAPFILEHEADER, a 40-byte BITMAPINFOHEADER, the
// palette for 1, 4 and 8 bits (image.Palette, indices from image.Indices),
// then bottom-up rows padded to 4 bytes. 24 bits store the colours, 32 bits
// store BI_RGB pixels with their alpha bytes.
std::vector<Byte> EncodeBmp(const TRawImage& image, Integer bitsPerPixel);

} // namespace kx
