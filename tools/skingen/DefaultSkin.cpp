#include "skindata/DefaultSkin.h"

#include "platform/rtl/Streams.h"
#include "skindata/SkinData.h"
#include "skindata/SkinDataCompressed.h"

namespace kx {

namespace defaultskin_detail {
// Written at build time from the generator's default.skn.
extern const Byte kData[];
extern const size_t kSize;
} // namespace defaultskin_detail

std::span<const Byte> DefaultSkinData() {
    return {defaultskin_detail::kData, defaultskin_detail::kSize};
}

void LoadDefaultSkin(TkxSkinData* ASkinData) {
    if (!ASkinData) return;
    const auto bytes = DefaultSkinData();
    TMemoryStream s;
    s.Write(bytes.data(), static_cast<Integer>(bytes.size()));
    s.SetPosition(0);
    TkxCompressedStoredSkin stored(nullptr);
    stored.LoadFromCompressStream(s);
    ASkinData->LoadCompressedStoredSkin(&stored);
}

} // namespace kx
