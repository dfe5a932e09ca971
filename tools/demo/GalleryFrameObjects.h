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

namespace kx::demo {

class TGalleryForm;
class TSectionPanel;

// A small skinned form floating in the section, stay-on-top and never the
// active one, that shows the skin's layered border around its frame (and,
// in a skin with a status strip, the frame objects).
void BuildSkinnedFormSection(TGalleryForm* Form, TSectionPanel* Panel);

} // namespace kx::demo
