// The gallery's MDI window: an MDI main form with the gallery's skin, three
// skinned documents, a "Window" menu in its frame that arranges them and
// lists them, and a strip of skinned buttons that tile, cascade and
// maximise them and push one out of the client so that the skinned scroll
// bars come. The gallery's "MDI" section opens it; while it is open it is
// the application's main form (the documents live in the main form's
// client), and closing it hands the gallery that place back.
#pragma once

#include <vector>

#include "tools/demo/Gallery.h"

namespace kx {
class TkxSkinButton;
}

namespace kx::demo {

class TMDIWindow : public TForm {
public:
    explicit TMDIWindow(TGalleryForm* AGallery);
    TGalleryForm* Gallery = nullptr;
    TkxNorvane* Skinner = nullptr;
    std::vector<TForm*> Documents;
    TkxSkinButton *TileButton = nullptr, *CascadeButton = nullptr, *MaximizeButton = nullptr,
                  *ScrollButton = nullptr;
};

// Opens the MDI window over the gallery (or shows it again as it was).
TMDIWindow* OpenMDIWindow(TGalleryForm* Gallery);
// The MDI window while it is shown, or null.
TMDIWindow* OpenedMDIWindow();

void BuildMDISection(TGalleryForm* Form, TSectionPanel* Panel);

} // namespace kx::demo
