// The built-in look's font.
#include "controls/SkinCtrlsFace.h"

#include "skindata/SkinData.h"

namespace kx {

// Takes the default font first, then the character set, then the disabled colour, since Assign
// would overwrite either one.
void ApplyBuiltInFont(TCanvas* C, TFont* DefaultFont, const TkxSkinData* SkinData, bool Enabled) {
    TFont* f = C->Font();
    f->Assign(DefaultFont);
    ApplyCharSet(f, SkinData, DefaultFont);
    if (!Enabled) f->SetColor(clBtnShadow);
}

} // namespace kx
