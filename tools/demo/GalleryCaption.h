// The gallery window's caption row: quick buttons left of the title and
// caption tabs at its right end, one of them selected.
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void AddCaptionRow(TGalleryForm* Form);

} // namespace kx::demo
