/*
 * Feeds the same bytes to the bare decoder and to a bitmap's stream loader, then saves the bitmap
 * that was loaded.
 */
#include "FuzzCommon.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/Graphics.h"

using namespace kx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Refusable([&] { DecodeBmp(data, size); });
    fuzz::Refusable([&] {
        fuzz::TInputStream s(data, size);
        TBitmap b;
        b.LoadFromStream(s);
        TMemoryStream out;
        b.SaveToStream(out);
    });
    return 0;
}
