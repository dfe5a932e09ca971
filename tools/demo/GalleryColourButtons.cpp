// The colour picker buttons, each showing its chosen colour as the marker
// under its caption; a press opens the swatch grid, whose last row opens the
// colour dialog.
#include "tools/demo/GalleryColourButtons.h"

#include "excontrols/kxColorCtrls.h"

namespace kx::demo {

void BuildColourButtons(TGalleryForm* form, TSectionPanel* panel) {
    const TRect c = panel->ContentRect();
    // The buttons are windowless: they stand on the form's client as the skin paints it.
    panel->AddSkinBackdrop(Bounds(c.Left - 2, c.Top - 2, c.Width() + 4, c.Height() + 4));
    Integer x = c.Left;
    auto put = [&](TkxSkinColorButtonCore* b, const String& Name, const String& Caption, TColor Value) {
        b->SetName("ColourButton" + Name);
        b->SetParent(panel);
        b->SetBounds(x, c.Top, 64, 26);
        b->SetSkinData(form->Skin());
        b->SetCaption(Caption);
        b->SetColorValue(Value);
        b->InitColors();
        x += 72;
        return b;
    };
    put(new TkxSkinColorButton(form), "Fill", "Fill", RGB(255, 102, 0));
    put(new TkxSkinBrushColorButton(form), "Brush", "Brush", RGB(51, 153, 102));
    // Its palette's fuchsia: a bar that reads on the light and the dark face.
    put(new TkxSkinTextColorButton(form), "Text", "Text", RGB(255, 0, 255));
    put(new TkxSkinColorButton(form), "Flat", "Flat", RGB(128, 0, 128))->SetFlat(true);
    put(new TkxSkinColorButton(form), "Disabled", "Off", RGB(255, 0, 0))->SetEnabled(false);
}

} // namespace kx::demo
