// The section of the skinned page control, tab control and scroll box: in
// each half the three controls, in the gallery's skin on the left and in
// their built-in look on the right; the tabs switch by click, keys and
// wheel, and the scroll box's bars move the picture inside it.
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildSkinTabsAndScrollBox(TGalleryForm* Form, TSectionPanel* Panel);

} // namespace kx::demo
