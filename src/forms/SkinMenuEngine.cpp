// The menu engine's settings and its close protocol.
#include "forms/SkinMenuEngine.h"

#include "forms/Norvane.h"

namespace kx {

// Keeps the settings for a form's skinned menus and tells those concerned when an open menu
// closes. Hide takes PopupCtrl as the opener, messages it, fires OnMenuClose and messages the form
// last.
TkxSkinMenu::TkxSkinMenu(TComponent* AOwner, TCustomForm* AForm)
    : TComponent(AOwner), FForm(AForm), FDefaultMenuItemFont(std::make_unique<TFont>()) {
    FDefaultMenuItemFont->SetName("Tahoma");
    FDefaultMenuItemFont->SetHeight(13);
    FDefaultMenuItemFont->SetStyle({});
}

TkxSkinMenu::~TkxSkinMenu() {
    Destroying();
    Visible = false;
}

void TkxSkinMenu::SetDefaultMenuItemFont(TFont* Value) {
    if (Value) FDefaultMenuItemFont->Assign(Value);
}

void TkxSkinMenu::Hide() {
    if (!Visible) return;
    Visible = false;
    TControl* opener = PopupCtrl;
    PopupCtrl = nullptr;
    DCtrl = opener;
    if (auto* w = dynamic_cast<TWinControl*>(opener); w && w->HandleAllocated())
        SendMessage(w->WindowHandle(), WM_CLOSESKINMENU, 0, 0);
    else if (opener)
        opener->Perform(WM_CLOSESKINMENU, 0, 0);
    if (OnMenuClose) {
        // Emptied before the call, so the handler runs once per opening and one that it sets for
        // the next menu is kept.
        TNotifyEvent e = std::move(OnMenuClose);
        OnMenuClose = nullptr;
        e(this);
    }
    if (FForm && FForm->HandleAllocated()) SendMessage(FForm->WindowHandle(), WM_CLOSESKINMENU, 0, 0);
}

} // namespace kx
