// The library's own light skin, built into the library as a compressed skin.
#pragma once

#include <span>

#include "platform/rtl/Types.h"

namespace kx {

class TkxSkinData;

// The .skn bytes of the library's own light skin.
std::span<const Byte> DefaultSkinData();

// Loads the built-in skin into ASkinData as any compressed skin is loaded
// (the skin-change broadcast included). Nothing happens for nil.
void LoadDefaultSkin(TkxSkinData* ASkinData);

} // namespace kx
