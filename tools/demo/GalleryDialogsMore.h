// The section of the progress, find, replace and font dialogs: a button
// that opens each in the gallery's skin, and what the last one answered.
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildDialogsMore(TGalleryForm* Form, TSectionPanel* Panel);

} // namespace kx::demo
