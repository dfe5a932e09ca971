// The sections of the library's skinned controls, at the top of the gallery:
// each control kind in its states, every state named by the caption of the
// control that shows it.
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildSkinPushButtons(TGalleryForm* Form, TSectionPanel* Panel);
void BuildSkinSpeedButtons(TGalleryForm* Form, TSectionPanel* Panel);

} // namespace kx::demo
