// The section of the skinned edits and memos: in each half (the gallery's
// skin on the left, the built-in look on the right) an edit typed into, a
// hovered, a read-only, a disabled and a button-mode edit, a password edit,
// a URL edit and a memo with its skinned scroll bar.
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildBoxEdits(TGalleryForm* Form, TSectionPanel* Panel);
// The frameless memos, in each half one scrolled by its linked bar, one
// hovered and one disabled.
void BuildFramelessMemos(TGalleryForm* Form, TSectionPanel* Panel);

} // namespace kx::demo
