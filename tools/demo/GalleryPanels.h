// The sections of the skinned panels, check boxes and groups, and labels
// and bevels, each in the skin (left) and built in (right).
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildSkinPanels(TGalleryForm* Form, TSectionPanel* Panel);
void BuildSkinChecks(TGalleryForm* Form, TSectionPanel* Panel);
void BuildSkinLabels(TGalleryForm* Form, TSectionPanel* Panel);

} // namespace kx::demo
