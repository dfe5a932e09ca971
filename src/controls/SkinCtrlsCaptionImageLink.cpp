#include "controls/SkinCtrlsCaptionImageLink.h"

namespace kx::skinctrls {

TCaptionImageListLink::TCaptionImageListLink(TControl* Control) : FControl(Control) {
    FChangeLink.OnChange = [this](TObject*) { repaint(); };
}

void TCaptionImageListLink::SetList(TCustomImageList* Value) {
    if (!FControl->ReplaceLink(FList, Value)) return;
    FChangeLink.SetSender(FList);
    repaint();
}

void TCaptionImageListLink::SetIndex(Integer Value) {
    if (FIndex == Value) return;
    FIndex = Value;
    repaint();
}

void TCaptionImageListLink::Draw(TCanvas* C, Integer X, Integer Y, bool Enabled) const {
    if (HasImage()) FList->Draw(C, X, Y, FIndex, Enabled);
}

// A list being freed has already let go of the change link; one only taken
// out of its owner has not, and would go on repainting the control.
void TCaptionImageListLink::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation != opRemove || !FList || AComponent != FList) return;
    FList = nullptr;
    FChangeLink.SetSender(nullptr);
    repaint();
}

// A control being freed with its form has nothing left to show.
void TCaptionImageListLink::repaint() {
    if (!FControl->ComponentState().Contains(csDestroying)) FControl->Repaint();
}

} // namespace kx::skinctrls
