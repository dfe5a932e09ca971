// The library's own skins, light and dark, built into the library as
// compressed skins.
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

// The same for the dark skin, whose frame has another shape.
std::span<const Byte> DarkSkinData();
void LoadDarkSkin(TkxSkinData* ASkinData);

} // namespace kx
