// The section of the skinned list and combo boxes: a list with a caption
// and caption buttons, a multi-column list and a combo box of each style,
// once in the gallery's skin and once in the built-in look.
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildSkinLists(TGalleryForm* Form, TSectionPanel* Panel);

} // namespace kx::demo
