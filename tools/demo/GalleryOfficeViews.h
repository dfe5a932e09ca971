// The section of the office combo box, the horizontal list box, the grid
// view and the link bar, each in the gallery's skin and in the built-in
// look.
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildOfficeViews(TGalleryForm* Form, TSectionPanel* Panel);

} // namespace kx::demo
