/*
 * Runs the PNG decoder on the raw bytes, then the image class on a stream over them; the bitmap
 * assignment is reached only if loading returns.
 */
#include "FuzzCommon.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/PngCodec.h"
#include "platform/graphics/PngImage.h"

using namespace kx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Refusable([&] { DecodePng(data, size); });
    fuzz::Refusable([&] {
        fuzz::TInputStream s(data, size);
        TPngImage png;
        png.LoadFromStream(s);
        TBitmap b;
        b.Assign(&png);
    });
    return 0;
}
