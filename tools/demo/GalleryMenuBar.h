// The section of the main menu bar and the skinned hints: a bar in the skin
// with a hot item, the scroll marker of items that do not fit and a
// maximised document's buttons, the same bar built in, and a skinned button
// whose extended hint (title and text) shows in the skin's hint window.
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildMenuBarAndHints(TGalleryForm* Form, TSectionPanel* Panel);
// The skin's hint window as the application's, for every page.
void AddGallerySkinHint(TGalleryForm* Form);

} // namespace kx::demo
