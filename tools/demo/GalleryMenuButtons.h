// The section of the menu buttons and the notification-area icon: push and
// speed menu buttons that open the gallery's skinned context menu or an
// image-grid colour picker, and a tray icon with the skinned context menu.
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildMenuButtons(TGalleryForm* Form, TSectionPanel* Panel);

} // namespace kx::demo
