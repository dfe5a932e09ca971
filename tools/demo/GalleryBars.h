// The sections of the skinned splitters, scroll panels and notebooks, and
// of the tool, control, cool and buttons bars, each in the skin (left) and
// built in (right).
#pragma once

#include "platform/graphics/ImageList.h"
#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildSkinSplitters(TGalleryForm* Form, TSectionPanel* Panel);
// The control bar, the cool bar and the buttons bar.
void BuildSkinBars(TGalleryForm* Form, TSectionPanel* Panel);
// Four 16 x 16 tool images (page, folder, disk, star) in one tone, in an
// image list the form owns.
TCustomImageList* ToolImages(TGalleryForm* form, const String& name, TColor ink, TColor fill);

} // namespace kx::demo
