// The section of the skinned dialogs: buttons that open each of them in the
// gallery's skin, and the answer the last one gave.
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildDialogs(TGalleryForm* Form, TSectionPanel* Panel);

} // namespace kx::demo
