// The library's context-menu component: a popup menu of the class library
// that shows itself through the menu engine of a form skinner, in the skin
// of that skinner, instead of the system's menu.
#pragma once

#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "skindata/SkinData.h"
#include "skindata/SkinDataLink.h"

namespace kx {

class TkxSkinMenu;

// What a skinned menu needs of the form skinner it opens through: the
// skinner's menu engine, the skin its menus take, and the open and close
// notices. The form skinner stands above the menus, so it is reached only
// through this.
class TkxMenuHost {
public:
    virtual ~TkxMenuHost() = default;
    virtual TkxSkinMenu* HostedSkinMenu() const = 0;
    // The skinner's menus skin data, else its skin data; null without.
    virtual TkxSkinData* HostedMenusSkinData() const = 0;
    // The form the skinner is on, or null.
    virtual TCustomForm* HostForm() const = 0;
    virtual void HostedMenuOpen() = 0;
    virtual void HostedMenuClose() = 0;
};

class TkxSkinPopupMenu : public TPopupMenu {
public:
    explicit TkxSkinPopupMenu(TComponent* AOwner);

    // At a screen point for a control, which hears WM_CLOSESKINMENU when the
    // menu closes and WM_AFTERDISPATCH after a chosen command has run.
    // Opens only with skin data.
    void Popup2(TControl* ACtrl, Integer X, Integer Y);
    // Against a screen rectangle: below it, or above it with APopupUp.
    void PopupFromRect2(TControl* ACtrl, const TRect& R, bool APopupUp);
    // No control as opener.
    void Popup(Integer X, Integer Y) override;
    void PopupFromRect(const TRect& R, bool APopupUp);

    TkxSkinData* SkinData() const { return FSD; }
    void SetSkinData(TkxSkinData* Value);
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // The form whose skinner shows the menu, when the owner is not that form.
    TCustomForm* ComponentForm = nullptr;
    // The skinner to use, before everything else.
    TComponent* SkinComponent = nullptr;
    TNotifyEvent OnMenuClose;

    // The skinner the menu opens through, or null.
    TkxMenuHost* FindSkinner() const;
    // Opens for a menu button against the button's rectangle; says whether
    // a menu shows.
    bool OpenForButton(TControl* ACtrl, const TRect& R);

private:
    void open(TControl* ACtrl, const TRect& R, bool APopupUp, bool NeedsSkin);
    TkxSkinDataLink FSD{this};
};

} // namespace kx
