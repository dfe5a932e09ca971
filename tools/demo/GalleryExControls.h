// The section of the extended controls: each in its states, once in the
// gallery's skin and once in its built-in look.
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildExControls(TGalleryForm* Form, TSectionPanel* Panel);

} // namespace kx::demo
