// The section of the office lists, the link bar, the horizontal list and
// the grid view, each in the gallery's skin and in the built-in look.
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildOfficeLists(TGalleryForm* Form, TSectionPanel* Panel);

} // namespace kx::demo
