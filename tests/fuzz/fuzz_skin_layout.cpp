#include "FuzzCommon.h"
#include "skindata/SkinData.h"
#include "skindata/SkinDataCompressed.h"
#include "skindata/kxzlibcompress.h"

using namespace kx;

// The input is what a compressed skin unpacks to (version, flagged main
// pictures, the count and BMP images of the additional pictures, the INI
// text). It is packed into a stored skin, as any compressed skin arrives,
// and applied to a skin-data component: the zlib stream is sound, so every
// mutation reaches the layout's reader.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Refusable([&] {
        TkxCompressedStoredSkin stored(nullptr);
        {
            TCompressionStream packer(kxzlibcompress::clFastest, *stored.FCompressedStream);
            if (size) packer.WriteBuffer(data, static_cast<Integer>(size));
            packer.Finish();
        }
        stored.FCompressedStream->SetPosition(0);
        TkxSkinData skin(nullptr);
        skin.LoadCompressedStoredSkin(&stored);
    });
    return 0;
}
