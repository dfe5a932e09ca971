// The frame objects a skin puts on the gallery's frame, given values by
// name: the skinner rebuilds them from each new skin, so the values are
// set again in its OnChangeSkinData, with the quiet setters.
#pragma once

namespace kx {
class TkxNorvane;
}

namespace kx::demo {

void SetFrameObjectValues(TkxNorvane* Skinner);
// Sets the values now and after every skin change.
void ShowFrameObjectValues(TkxNorvane* Skinner);

} // namespace kx::demo
