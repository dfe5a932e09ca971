// The section of the office item lists, each in the gallery's skin and in
// the built-in look; the section's title names the lists it is meant to
// hold as they come.
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildOfficeLists(TGalleryForm* Form, TSectionPanel* Panel);

} // namespace kx::demo
