// The section of the menu buttons: push and speed menu buttons that open the
// gallery's skinned context menu or an image-grid colour picker; and the
// gallery's notification-area icon with the same menu.
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildMenuButtons(TGalleryForm* Form, TSectionPanel* Panel);
// The gallery's tray icon, with its context menu (BuildGalleryMenus first):
// on a screen without a task bar it is what brings the minimised gallery
// back, whichever page is shown.
void AddGalleryTrayIcon(TGalleryForm* Form);

} // namespace kx::demo
