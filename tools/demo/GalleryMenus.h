// The section of the skinned menus: a menu level drawn in the skin (left)
// and built in (right) with its hot, checked, radio, disabled, header and
// submenu items, and a target whose context menu opens as a skinned menu
// and says which command ran.
#pragma once

#include "tools/demo/Gallery.h"

namespace kx::demo {

// A windowed area with the gallery's context menu; it shows the last
// command the menu ran.
class TContextTarget : public TCustomControl {
public:
    TContextTarget(TComponent* AOwner, TWinControl* AParent, const TRect& Bounds);
    String Last = "Right-click for the context menu";

protected:
    void Paint() override;
};

void BuildSkinMenus(TGalleryForm* Form, TSectionPanel* Panel);
// The gallery's own context menu and main menu, which every page has; what
// they run shows in the menus' section's target and the gallery's caption.
void BuildGalleryMenus(TGalleryForm* Form);

} // namespace kx::demo
