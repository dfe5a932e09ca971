#include "FuzzCommon.h"
#include "bitmap/kxeffbmp.h"

using namespace kx;

// The first byte picks the reader: the bitmap's own stream layout or PCX.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool pcx = data[0] & 1;
    fuzz::Refusable([&] {
        fuzz::TInputStream s(data + 1, size - 1);
        TkxBitmap b;
        if (pcx) b.LoadFromPcxStream(s);
        else b.LoadFromStream(s);
    });
    return 0;
}
