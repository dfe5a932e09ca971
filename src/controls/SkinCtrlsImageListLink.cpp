#include "controls/SkinCtrlsImageListLink.h"

namespace kx::skinctrls {

TImageListLink::TImageListLink(TControl* Control, std::function<void()> Changed)
    : FControl(Control), FChanged(std::move(Changed)) {
    FChangeLink.OnChange = [this](TObject*) { changed(); };
}

void TImageListLink::SetList(TCustomImageList* Value) {
    if (!FControl->ReplaceLink(FList, Value)) return;
    FChangeLink.SetSender(FList);
    changed();
}

void TImageListLink::SetIndex(Integer& Index, Integer Value) {
    if (Index == Value) return;
    Index = Value;
    changed();
}

void TImageListLink::Draw(TCanvas* C, Integer X, Integer Y, Integer Index, bool Enabled) const {
    if (HasImage(Index)) FList->Draw(C, X, Y, Index, Enabled);
}

// A list being freed has already let go of the change link; one only taken
// out of its owner has not, and would go on repainting the control.
void TImageListLink::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation != opRemove || !FList || AComponent != FList) return;
    FList = nullptr;
    FChangeLink.SetSender(nullptr);
    changed();
}

// A control being freed with its form has nothing left to show.
void TImageListLink::changed() {
    if (FControl->ComponentState().Contains(csDestroying)) return;
    if (FChanged) FChanged();
    else FControl->Repaint();
}

} // namespace kx::skinctrls
