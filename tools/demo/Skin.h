// Where the demo takes its skin from. Until the skin-data component can
// load skins, every gallery uses the built-in look of GalleryControls.
#pragma once

#include "platform/rtl/Types.h"

namespace kx::demo {

// Loads the skin at Path (an INI skin folder or a .skn file) for the
// gallery; false with a message for the user when it cannot, and the
// gallery keeps the built-in look.
bool UseSkin(const String& Path, String& Message);

} // namespace kx::demo
