// The section of the colour grids, the swatch, the colour dialog's hue ring
// and square, and a button that opens the colour dialog.
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildColours(TGalleryForm* Form, TSectionPanel* Panel);

} // namespace kx::demo
