// The section of the skinned range controls: scroll bars, track bars,
// gauges and sliders, horizontal and vertical, in the skin and built in.
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildRangeControls(TGalleryForm* Form, TSectionPanel* Panel);

} // namespace kx::demo
