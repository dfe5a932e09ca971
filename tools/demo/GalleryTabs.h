// The section of the platform's tab control, page control, up-down, image
// and a dialog built in code, standing in the gallery until skinned ones
// take their place: the tabs and pages switch on a click or Ctrl+Tab, the
// up-down steps its edit's number, and the button opens a modal dialog
// whose answer the section shows.
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

void BuildTabsAndDialog(TGalleryForm* Form, TSectionPanel* Panel);

// The dialog the section's button opens, made in code as an application
// makes one without a form file: a line of text, OK (the default button)
// and Cancel (the cancel button), centred on the gallery; its frame in the
// gallery's skin.
TForm* NewGalleryDialog(TGalleryForm* Gallery);

} // namespace kx::demo
