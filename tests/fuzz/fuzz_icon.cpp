/*
 * Gives the same bytes in turn to the icon decoder, the animated cursor decoder and an icon
 * object's own stream loader.
 */
#include "FuzzCommon.h"
#include "platform/graphics/IconCodec.h"
#include "platform/graphics/Icons.h"

using namespace kx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Refusable([&] { DecodeIcon(data, size); });
    fuzz::Refusable([&] { DecodeAni(data, size); });
    fuzz::Refusable([&] {
        fuzz::TInputStream s(data, size);
        TIcon icon;
        icon.LoadFromStream(s);
    });
    return 0;
}
