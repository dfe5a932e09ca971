// The section of the category buttons and the button group, in the
// gallery's skin and in the built-in look.
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildButtonBars(TGalleryForm* Form, TSectionPanel* Panel);

} // namespace kx::demo
