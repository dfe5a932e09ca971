// The section of the colour picker buttons, in the gallery's skin.
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildColourButtons(TGalleryForm* Form, TSectionPanel* Panel);

} // namespace kx::demo
