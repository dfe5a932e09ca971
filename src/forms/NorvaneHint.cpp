// The form skinner's links to its skinned hint, which shows the object
// hints, and to its main menu bar.
#include "forms/Norvane.h"
#include "forms/NorvaneMainMenuBar.h"
#include "forms/SkinHint.h"

namespace kx {

void TkxNorvane::SetSkinHint(TkxSkinHint* Value) { setLink(FSkinHint, Value); }

void TkxNorvane::SetMainMenuBar(TkxSkinMainMenuBar* Value) { setLink(FMainMenuBar, Value); }

void TkxNorvane::HideObjectHint() {
    if (FSkinHint) FSkinHint->HideHint();
}

void TkxNorvane::ShowObjectHintText(const String& Text) {
    if (FSkinHint) FSkinHint->ActivateHint2(Text);
}

} // namespace kx
