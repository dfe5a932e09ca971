// The work that the skinner hands to the form menus, the
// tray icon and the layered border. Each body here does what the skinner
// can do without those parts, and no more: no skinned menu opens, nothing
// goes to the tray, the layered border is never shown.
#include <algorithm>

#include "forms/Norvane.h"
#include "graphics/KXUtilsImages.h"
#include "system/KXUtilsSystem.h"

namespace kx {

void TkxNorvane::ShowBorderWithForm() { FBorderLayer->ShowWithForm(); }

// Each caption showing the form's text repaints itself with the new one.
void TkxNorvane::SetDefaultCaptionText() {
    if (!FSD || FSD->Empty) return;
    for (auto& o : ObjectList)
        if (auto* c = dynamic_cast<TkxSkinCaptionObject*>(o.get()); c && c->DefaultCaption) {
            c->Caption = FForm->Caption();
            c->SetTextValue(FForm->Caption());
        }
}

} // namespace kx
