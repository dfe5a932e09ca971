// Finding the form skinner a popup menu opens through, and opening it.
#include "menus/SkinPopupMenu.h"

#include "platform/classes/Properties.h"
#include "menus/SkinMenuEngine.h"

namespace kx {

KX_PUBLISHED(TkxSkinPopupMenu, Prop("SkinData", &TkxSkinPopupMenu::SkinData, &TkxSkinPopupMenu::SetSkinData),
             Event("OnMenuClose", &TkxSkinPopupMenu::OnMenuClose));

KX_REGISTER_CLASSES(TkxSkinPopupMenu)

TkxSkinPopupMenu::TkxSkinPopupMenu(TComponent* AOwner) : TPopupMenu(AOwner) {}

bool TkxSkinPopupMenu::OpenForButton(TControl* ACtrl, const TRect& R) {
    PopupFromRect2(ACtrl, R, false);
    // open returns nothing, so the answer is read from the engine it would have used.
    TkxMenuHost* skinner = FindSkinner();
    return skinner && skinner->HostedSkinMenu() && skinner->HostedSkinMenu()->Visible;
}

// The menu reads its skin each time it opens: nothing to re-skin here.
void TkxSkinPopupMenu::SetSkinData(TkxSkinData* Value) { FSD.Set(Value); }

void TkxSkinPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TPopupMenu::Notification(AComponent, Operation);
    FSD.Notify(AComponent, Operation);
}

namespace {
TkxMenuHost* firstSkinner(TComponent* Owner) {
    if (!Owner) return nullptr;
    // Direct components only, in their order; the first skinner found wins.
    for (Integer i = 0; i < Owner->ComponentCount(); ++i)
        if (auto* n = dynamic_cast<TkxMenuHost*>(Owner->Components(i))) return n;
    return nullptr;
}
} // namespace

TkxMenuHost* TkxSkinPopupMenu::FindSkinner() const {
    if (auto* n = dynamic_cast<TkxMenuHost*>(SkinComponent)) return n;
    // ComponentForm settles the search, even when it holds no skinner.
    if (ComponentForm) return firstSkinner(ComponentForm);
    TComponent* owner = Owner();
    TkxMenuHost* found = nullptr;
    // The owner may be the form itself or something the form owns, such as a frame; the search
    // goes no further up than that.
    if (dynamic_cast<TForm*>(owner)) found = firstSkinner(owner);
    else if (owner && dynamic_cast<TForm*>(owner->Owner())) found = firstSkinner(owner->Owner());
    auto* form = found ? dynamic_cast<TForm*>(found->HostForm()) : nullptr;
    // Menus of an MDI child open through the main form's skinner, and through none if the main
    // form has none.
    if (form && form->FormStyle() == fsMDIChild)
        found = firstSkinner(Application()->MainForm());
    return found;
}

void TkxSkinPopupMenu::open(TControl* ACtrl, const TRect& R, bool APopupUp, bool NeedsSkin) {
    // Runs first, so a handler may still change the items, the skinner links or the skin data read
    // below.
    if (OnPopup) OnPopup(this);
    TkxMenuHost* skinner = FindSkinner();
    if (!skinner) return;
    TkxSkinMenu* engine = skinner->HostedSkinMenu();
    if (!engine) return;
    // The skinner's skin is stored in the menu, so later openings keep it even if another skinner
    // is found.
    if (!FSD) SetSkinData(skinner->HostedMenusSkinData());
    if (NeedsSkin && !FSD) return;
    // The engine is shared by what opens through this skinner, so an open menu is closed before
    // the next.
    if (engine->Visible) skinner->HostedMenuClose();
    skinner->HostedMenuOpen();
    engine->Popup(ACtrl, FSD, 0, R, Items(), APopupUp);
    if (OnMenuClose) engine->OnMenuClose = OnMenuClose;
}

void TkxSkinPopupMenu::Popup2(TControl* ACtrl, Integer X, Integer Y) { open(ACtrl, Rect(X, Y, X, Y), false, true); }

void TkxSkinPopupMenu::PopupFromRect2(TControl* ACtrl, const TRect& R, bool APopupUp) {
    open(ACtrl, R, APopupUp, false);
}

void TkxSkinPopupMenu::Popup(Integer X, Integer Y) { open(nullptr, Rect(X, Y, X, Y), false, false); }

void TkxSkinPopupMenu::PopupFromRect(const TRect& R, bool APopupUp) { open(nullptr, R, APopupUp, false); }

} // namespace kx
