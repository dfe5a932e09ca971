// The gallery's MDI window: an MDI main form with the gallery's skin, three
// skinned documents, a "Window" menu in its frame that arranges them and
// lists them, a strip of skinned buttons that tile, cascade and maximise
// them and push one out of the client so that the skinned scroll bars
// come, and a skinned tabs bar under the strip with a tab per document
// (its close buttons close them, its add button makes a new one). The
// gallery's "MDI" section opens it; while it is open it is the
// application's main form (the documents live in the main form's client),
// and closing it hands the gallery that place back.
#pragma once

#include <vector>

#include "tools/demo/Gallery.h"

namespace kx {
class TkxSkinButton;
class TkxSkinMDITabsBar;
}

namespace kx::demo {

class TMDIWindow : public TForm {
public:
    explicit TMDIWindow(TGalleryForm* AGallery);
    ~TMDIWindow() override;
    TGalleryForm* Gallery = nullptr;
    TkxNorvane* Skinner = nullptr;
    // The documents while they live, in the order they were made.
    std::vector<TForm*> Documents;
    TkxSkinMDITabsBar* TabsBar = nullptr;
    // A new skinned document, shown in the client, captioned by the next
    // number.
    TForm* AddDocument();
    TkxSkinButton *TileButton = nullptr, *CascadeButton = nullptr, *MaximizeButton = nullptr,
                  *ScrollButton = nullptr;

private:
    Integer FDocumentNumber = 0;
};

// Opens the MDI window over the gallery (or shows it again as it was).
TMDIWindow* OpenMDIWindow(TGalleryForm* Gallery);
// The MDI window while it is shown, or null.
TMDIWindow* OpenedMDIWindow();

void BuildMDISection(TGalleryForm* Form, TSectionPanel* Panel);

} // namespace kx::demo
