#include "FuzzCommon.h"
#include "skindata/SkinData.h"

using namespace kx;

// The first byte picks the form: a whole .skn stream with its 8-byte header
// (even), or the bare zlib stream a form file holds (odd). Either is then
// loaded into a skin-data component.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool bare = data[0] & 1;
    fuzz::Refusable([&] {
        TkxCompressedStoredSkin stored(nullptr);
        if (bare) {
            if (size > 1) stored.FCompressedStream->WriteBuffer(data + 1, static_cast<Integer>(size - 1));
            stored.FCompressedStream->SetPosition(0);
        } else {
            fuzz::TInputStream s(data + 1, size - 1);
            stored.LoadFromCompressStream(s);
        }
        TkxSkinData skin(nullptr);
        skin.LoadCompressedStoredSkin(&stored);
    });
    return 0;
}
