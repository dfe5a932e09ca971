// The form skinner's links to its skinned hint, which shows the object
// hints, and to its main menu bar.
#include "forms/Norvane.h"
#include "forms/NorvaneMainMenuBar.h"
#include "hint/SkinHint.h"

namespace kx {

void TkxNorvane::SetSkinHint(TkxSkinHint* Value) { setLink(FSkinHint, Value); }

TkxSkinMainMenuBar* TkxNorvane::SkinMainMenuBar() const { return dynamic_cast<TkxSkinMainMenuBar*>(FMainMenuBar); }

void TkxNorvane::SetMainMenuBar(TComponent* Value) {
    if (FMainMenuBar == Value) return;
    setLink(FMainMenuBar, Value);
    // The frame's own main-menu items go while a bar shows the menu.
    if (FSD && !FSD->Empty && !ComponentState().Contains(csDesigning)) UpdateMainMenu(true);
    if (FFormMenu) CheckFormMenu();
}

void TkxNorvane::HideObjectHint() {
    if (FSkinHint) FSkinHint->HideHint();
}

void TkxNorvane::ShowObjectHintText(const String& Text) {
    if (FSkinHint) FSkinHint->ActivateHint2(Text);
}

} // namespace kx
