// Finding the form skinner a popup menu opens through, and opening it.
#include "forms/SkinPopupMenu.h"

#include "platform/classes/Properties.h"
#include "controls/SkinCtrls.h"
#include "forms/Norvane.h"

namespace kx {

// Opens a popup menu through the form skinner responsible for it, whose SkinMenu then shows the
// items. The four popup methods differ only in control, rectangle and flags and meet in open,
// which finds the skinner, settles the skin data and hands over the items. Without a skinner
// nothing opens. Menu buttons come in through openForButton, which the constructor registers.
KX_PUBLISHED(TkxSkinPopupMenu, Prop("SkinData", &TkxSkinPopupMenu::SkinData, &TkxSkinPopupMenu::SetSkinData),
             Event("OnMenuClose", &TkxSkinPopupMenu::OnMenuClose));

KX_REGISTER_CLASSES(TkxSkinPopupMenu)

namespace {
// The menu buttons open their menu through this: they stand below the
// form skinner and learn only whether a menu opened.
bool openForButton(TkxSkinPopupMenu* Menu, TControl* Ctrl, const TRect& R) {
    // The call returns nothing, so whether a menu opened is read back from the skinner's SkinMenu.
    Menu->PopupFromRect2(Ctrl, R, false);
    TkxNorvane* skinner = Menu->FindSkinner();
    return skinner && skinner->SkinMenu && skinner->SkinMenu->Visible;
}
} // namespace

TkxSkinPopupMenu::TkxSkinPopupMenu(TComponent* AOwner) : TPopupMenu(AOwner) { SetSkinPopupMenuOpener(&openForButton); }

void TkxSkinPopupMenu::SetSkinData(TkxSkinData* Value) {
    if (FSD == Value) return;
    if (FSD) FSD->RemoveFreeNotification(this);
    FSD = Value;
    if (FSD) FSD->FreeNotification(this);
}

void TkxSkinPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TPopupMenu::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FSD) FSD = nullptr;
}

namespace {
TkxNorvane* firstSkinner(TComponent* Owner) {
    if (!Owner) return nullptr;
    for (Integer i = 0; i < Owner->ComponentCount(); ++i)
        if (auto* n = dynamic_cast<TkxNorvane*>(Owner->Components(i))) return n;
    return nullptr;
}
} // namespace

// SkinComponent wins, then ComponentForm, even if that form holds no skinner; otherwise the owner
// is searched if it is a form, or else the owner's owner.
TkxNorvane* TkxSkinPopupMenu::FindSkinner() const {
    if (auto* n = dynamic_cast<TkxNorvane*>(SkinComponent)) return n;
    if (ComponentForm) return firstSkinner(ComponentForm);
    TComponent* owner = Owner();
    TkxNorvane* found = nullptr;
    if (dynamic_cast<TForm*>(owner)) found = firstSkinner(owner);
    else if (owner && dynamic_cast<TForm*>(owner->Owner())) found = firstSkinner(owner->Owner());
    // A skinner on an MDI child gives way to the main form's, even when the main form has none.
    if (found && found->FForm && found->FForm->FormStyle() == fsMDIChild)
        found = firstSkinner(Application()->MainForm());
    return found;
}

void TkxSkinPopupMenu::open(TControl* ACtrl, const TRect& R, bool APopupUp, bool NeedsSkin) {
    if (OnPopup) OnPopup(this);
    TkxNorvane* skinner = FindSkinner();
    if (!skinner) return;
    // The skinner's skin is stored, not just used once, so later openings keep it.
    if (!FSD) SetSkinData(skinner->MenusSkinData() ? skinner->MenusSkinData() : skinner->SkinData());
    if (NeedsSkin && !FSD) return;
    if (skinner->SkinMenu->Visible) skinner->SkinMenuClose();
    skinner->SkinMenuOpen();
    skinner->SkinMenu->Popup(ACtrl, FSD, 0, R, Items(), APopupUp);
    if (OnMenuClose) skinner->SkinMenu->OnMenuClose = OnMenuClose;
}

// A point becomes an empty rectangle: (40, 60) gives Rect(40, 60, 40, 60). Unlike the other three,
// this one opens nothing without skin data.
void TkxSkinPopupMenu::Popup2(TControl* ACtrl, Integer X, Integer Y) { open(ACtrl, Rect(X, Y, X, Y), false, true); }

void TkxSkinPopupMenu::PopupFromRect2(TControl* ACtrl, const TRect& R, bool APopupUp) {
    open(ACtrl, R, APopupUp, false);
}

void TkxSkinPopupMenu::Popup(Integer X, Integer Y) { open(nullptr, Rect(X, Y, X, Y), false, false); }

void TkxSkinPopupMenu::PopupFromRect(const TRect& R, bool APopupUp) { open(nullptr, R, APopupUp, false); }

} // namespace kx
