// The work that the skinner hands to the window states, the form menus, the
// tray icon and the layered border. Each body here does what the skinner
// can do without those parts, and no more: no skinned menu opens, nothing
// goes to the tray, the layered border is never shown.
#include <algorithm>

#include "forms/Norvane.h"
#include "graphics/KXUtilsImages.h"
#include "skindata/KXUtilsSystem.h"

namespace kx {

void TkxNorvane::ShowBorderWithForm() { FBorderLayer->ShowWithForm(); }

void TkxNorvane::SetDefaultCaptionText() {
    for (auto& o : ObjectList)
        if (auto* c = dynamic_cast<TkxSkinCaptionObject*>(o.get()); c && c->DefaultCaption)
            c->Caption = FForm->Caption();
    FForm->Repaint();
}

// ---- window states ----

void TkxNorvane::UpDateForm() {
    Integer w = std::min(FForm->Width(), GetMaxWidth()), h = std::min(FForm->Height(), GetMaxHeight());
    FForm->SetBounds(FForm->Left(), FForm->Top(), w, h);
}

void TkxNorvane::DoMagnetic(Integer&, Integer&, Integer, Integer) {}

// The layered borders it brings back come with the layered border.
void TkxNorvane::CheckAppLayeredBorders() {}

// Without the tray icon the form minimises as the minimise button does.
void TkxNorvane::MinimizeToTray() { SetWindowState(wsMinimized); }

void TkxNorvane::CheckWindowState() {}

void TkxNorvane::SetRollUpState(bool Value) {
    if (FRollUpState == Value) return;
    if (Value) {
        OldHeight = FForm->Height();
        FRollUpState = true;
        FForm->SetHeight(GetMinHeight());
    } else {
        FRollUpState = false;
        FForm->SetHeight(std::max(OldHeight, GetMinHeight()));
    }
    if (OnChangeRollUpState) OnChangeRollUpState(this);
}

void TkxNorvane::CaptionDoubleClick() {
    const bool sizeable = IsSizeAble();
    if (sizeable && FWindowState == wsMinimized) SetWindowState(wsNormal);
    else if (sizeable && FWindowState != wsMaximized && !FRollUpState && FBorderIcons.Contains(kxbiMaximize))
        SetWindowState(wsMaximized);
    else if (sizeable && FWindowState == wsMaximized && !MaxRollUpState) SetWindowState(wsNormal);
    else if (FRollUpState) SetRollUpState(false);
    else SetRollUpState(true);
}

} // namespace kx
