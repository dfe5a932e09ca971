// The sections of the skinned splitters, scroll panels and notebooks, and
// of the tool, control, cool and buttons bars, each in the skin (left) and
// built in (right).
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildSkinSplitters(TGalleryForm* Form, TSectionPanel* Panel);
// The control bar, the cool bar and the buttons bar.
void BuildSkinBars(TGalleryForm* Form, TSectionPanel* Panel);

} // namespace kx::demo
