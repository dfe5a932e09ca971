// The library's own skins, painted and written by the skin generator.
#pragma once

#include "platform/rtl/Types.h"

namespace kx {
class TkxSkinData;
}

namespace kx::skingen {

// Fills ASkinData (cleared first) with the light skin; ASkinData is left
// as a load would leave it (not empty).
void BuildDefaultSkin(TkxSkinData& ASkinData);

// The dark skin: the same records in dark colours, with a heavier frame.
void BuildDarkSkin(TkxSkinData& ASkinData);

// Writes OutDir/default/skin.ini with its pictures and OutDir/default.skn,
// and the dark skin as OutDir/dark/skin.ini and OutDir/dark.skn.
void WriteDefaultSkin(const String& OutDir);

} // namespace kx::skingen
