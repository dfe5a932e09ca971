// The section of the skinned up-down pairs and the month calendar, in the
// skin (left) and built in (right).
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildUpDownAndCalendar(TGalleryForm* Form, TSectionPanel* Panel);

} // namespace kx::demo
