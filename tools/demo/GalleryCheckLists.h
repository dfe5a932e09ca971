// The section of the check lists, the font and colour pickers and the MRU
// and image combo boxes, in the gallery's skin.
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildCheckLists(TGalleryForm* Form, TSectionPanel* Panel);

} // namespace kx::demo
