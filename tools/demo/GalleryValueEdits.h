// The section of the skinned value edits: spin, numeric, track, date and
// time edits, in the skin (left) and built in (right).
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildValueEdits(TGalleryForm* Form, TSectionPanel* Panel);

} // namespace kx::demo
