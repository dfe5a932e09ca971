// The gallery's skin switch: the library's light and dark skins, the skin
// given with --skin, or none; the gallery only loads the chosen skin into
// its skin data, and its form and every skinned control follow.
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildSkinSwitch(TGalleryForm* Form, TSectionPanel* Panel);
// Checks the switch's choice of the skin shown, when the switch is built: a
// skin switched by other means than the switch shows on it too.
void ShowSkinChoice(TGalleryForm* Form);

} // namespace kx::demo
