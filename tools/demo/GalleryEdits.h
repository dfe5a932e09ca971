// The section of the platform's own edits, lists and combo boxes, standing
// in the gallery until skinned ones take their place: a plain, a read-only,
// a password and a mask edit, a memo, a list box of each selection kind and
// a combo box of each style, all live for the mouse, the keys and the
// clipboard.
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildEditsAndLists(TGalleryForm* Form, TSectionPanel* Panel);

} // namespace kx::demo
