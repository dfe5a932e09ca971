/*
 * Gives access to the two skins compiled into the program as arrays of .skn bytes. The loaders
 * pass those bytes through a memory stream and a stored skin into the caller's skin data, while
 * the span functions hand out the arrays themselves without a copy.
 */
#include "skindata/DefaultSkin.h"

#include "platform/rtl/Streams.h"
#include "skindata/SkinData.h"
#include "skindata/SkinDataCompressed.h"

namespace kx {

// Written at build time from the generator's default.skn and dark.skn.
namespace defaultskin_detail {
extern const Byte kData[];
extern const size_t kSize;
} // namespace defaultskin_detail
namespace darkskin_detail {
extern const Byte kData[];
extern const size_t kSize;
} // namespace darkskin_detail

namespace {

void loadSkin(TkxSkinData* ASkinData, std::span<const Byte> Bytes) {
    // A null target is ignored.
    if (!ASkinData) return;
    TMemoryStream s;
    s.Write(Bytes.data(), static_cast<Integer>(Bytes.size()));
    // Writing left the position at the end, so it goes back to the start for the read.
    s.SetPosition(0);
    TkxCompressedStoredSkin stored(nullptr);
    stored.LoadFromCompressStream(s);
    ASkinData->LoadCompressedStoredSkin(&stored);
}

} // namespace

std::span<const Byte> DefaultSkinData() { return {defaultskin_detail::kData, defaultskin_detail::kSize}; }
std::span<const Byte> DarkSkinData() { return {darkskin_detail::kData, darkskin_detail::kSize}; }

void LoadDefaultSkin(TkxSkinData* ASkinData) { loadSkin(ASkinData, DefaultSkinData()); }
void LoadDarkSkin(TkxSkinData* ASkinData) { loadSkin(ASkinData, DarkSkinData()); }

} // namespace kx
