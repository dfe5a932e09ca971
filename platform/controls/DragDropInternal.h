// What the rest of the class library tells the drag machinery, and asks it.
#pragma once

#include "platform/controls/Controls.h"

namespace kx {

// A control is being destroyed: a drag of it ends without a word; as the
// control under the pointer it is forgotten.
void DragControlDestroyed(TControl* Control);
// The hidden window that holds the capture for the drag that runs.
bool IsDragCaptureWindow(HWND Window);

} // namespace kx
