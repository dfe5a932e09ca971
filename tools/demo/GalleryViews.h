// The section of the skinned views: a header control, a tree view, list
// views in two styles and a rich edit with their external scroll bars, once in the skin
// (left half) and once built in (right half, no skin data).
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildSkinViews(TGalleryForm* Form, TSectionPanel* Panel);

} // namespace kx::demo
