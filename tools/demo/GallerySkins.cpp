/*
 * Lays out one radio button per row of a table that ties a skin to a component name and caption. A
 * click passes the row's skin to the form; ShowSkinChoice goes the other way, finding the button
 * by its name from the form's current skin.
 */
#include "tools/demo/GallerySkins.h"

#include "controls/SkinCtrlsCheckBox.h"

namespace kx::demo {

namespace {

struct TChoice {
    TGallerySkin Skin;
    const char* Name;
    const char* Caption;
};
constexpr TChoice kChoices[] = {{gsLight, "SkinLight", "Light"},
                                {gsDark, "SkinDark", "Dark"},
                                {gsFile, "SkinFile", "--skin file"},
                                {gsNone, "SkinNone", "None"}};

} // namespace

// Does nothing if the lookup or cast yields null, or if the button is already checked.
void ShowSkinChoice(TGalleryForm* Form) {
    for (const TChoice& k : kChoices)
        if (k.Skin == Form->CurrentSkin())
            if (auto* b = dynamic_cast<TkxSkinRadioButton*>(Form->FindComponent(k.Name)); b && !b->Checked())
                b->SetChecked(true);
}

void BuildSkinSwitch(TGalleryForm* form, TSectionPanel* panel) {
    const TRect c = panel->ContentRect();
    // The switch is the gallery's skinned control: it stands on the skin.
    panel->AddSkinBackdrop(
        Rect(1, TSectionPanel::kTitleHeight + 1, panel->Width() - 1, panel->Height() - 1));
    Integer i = 0;
    for (const TChoice& k : kChoices) {
        // Two columns, filled row by row: i = 3 gives c.Left + 130, c.Top + 28.
        const Integer x = c.Left + (i % 2) * 130, y = c.Top + (i / 2) * 28;
        ++i;
        auto* b = new TkxSkinRadioButton(form);
        b->SetName(k.Name);
        b->SetCaption(k.Caption);
        b->SetParent(panel);
        b->SetBounds(x, y, 120, 22);
        b->SetSkinData(form->Skin());
        // One group: choosing a skin clears the others.
        b->SetGroupIndex(1);
        b->SetEnabled(k.Skin != gsFile || !form->SkinPath.empty());
        // Set before OnClick is assigned, so this first check cannot call SwitchSkin.
        b->SetChecked(form->CurrentSkin() == k.Skin);
        const TGallerySkin skin = k.Skin;
        b->OnClick = [form, b, skin](TObject*) {
            if (b->Checked()) form->SwitchSkin(skin);
        };
    }
}

} // namespace kx::demo
