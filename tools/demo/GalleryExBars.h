// The section of the tool bar ex and its image menu: a bar in the gallery's
// skin and one in the built-in look, each with a held selection, a disabled
// item, captions and more items than fit, so that the arrows show.
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildExBars(TGalleryForm* Form, TSectionPanel* Panel);

} // namespace kx::demo
