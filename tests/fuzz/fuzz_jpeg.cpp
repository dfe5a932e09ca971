/*
 * Decodes the bytes directly, then loads them from a stream as a JPEG image and assigns that to a
 * bitmap, so the conversion runs too.
 */
#include "FuzzCommon.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/JpegCodec.h"
#include "platform/graphics/JpegImage.h"

using namespace kx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Refusable([&] { DecodeJpeg(data, size); });
    fuzz::Refusable([&] {
        fuzz::TInputStream s(data, size);
        TJPEGImage jpeg;
        jpeg.LoadFromStream(s);
        TBitmap b;
        b.Assign(&jpeg);
    });
    return 0;
}
