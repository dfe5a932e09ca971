// The gallery's skin switch: the library's light and dark skins, the skin
// given with --skin, or none; the gallery only loads the chosen skin into
// its skin data, and its form and every skinned control follow.
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildSkinSwitch(TGalleryForm* Form, TSectionPanel* Panel);

} // namespace kx::demo
