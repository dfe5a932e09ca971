// The form skinner's menus: the skinned system and tray menus and their
// commands, popup menus at a point or a rectangle, menu mode, and the keys
// of the form's menus.
#include "forms/Norvane.h"
#include "forms/kxTrayIcon.h"
#include "forms/NorvaneMainMenuBar.h"
#include "forms/NorvaneMainMenu.h"
#include "menus/SkinPopupMenu.h"
#include "skindata/kxconst.h"

namespace kx {

namespace {

// Builds and shows the menus of a skinned form and runs its menu mode. The system and tray menus
// are made of items whose clicks call back into the skinner. Popups run on the SkinMenu engine
// between SkinMenuOpen and SkinMenuClose, with FMenus holding whether a menu is open and whether
// the main menu has the keys. The main menu is either frame objects in ObjectList or a separate
// bar, and most main-menu methods ask the bar first. FormShortCut looks for accelerators and
// shortcuts, while FormKeyDown steers an open menu.
TkxSkinData* menuSkin(TkxNorvane* N) { return N->MenusSkinData() ? N->MenusSkinData() : N->SkinData(); }

} // namespace

// The skin's own string wins. Default is used when there is no skin data, no string table, or an
// empty result for Key.
String TkxNorvane::menuCaption(const char* Key, const char* Default) const {
    if (FSD && FSD->ResourceStrData()) {
        String s = FSD->ResourceStrData()->GetResStr(Key);
        if (!s.empty()) return s;
    }
    return Default;
}

// AName matters beyond display: isSkinnerItem finds these items again by name when the
// application's system menu is rebuilt. Click is a member of this skinner, so the command acts on
// the skinner that built the item, whichever engine shows it.
TMenuItem* TkxNorvane::newSysItem(TComponent* AOwner, const char* AName, const char* Key, const char* Default,
                                  void (TkxNorvane::*Click)()) {
    auto* item = new TMenuItem(AOwner);
    item->SetName(AName);
    item->SetCaption(menuCaption(Key, Default));
    item->OnClick = [this, Click](TObject*) { (this->*Click)(); };
    return item;
}

// ---- the system menu ----

namespace {
// These names must match those that CreateUserSysMenu gives its items. A new item left out here
// would not be removed before the next rebuild and would show up twice.
bool isSkinnerItem(const String& Name) {
    return Name == "NRV_MINITEM" || Name == "NRV_MAXITEM" || Name == "NRV_CLOSE" || Name == "NRV_MINTOTRAY" ||
           Name == "NRV_ROLLUP" || Name == "NRV_RESTORE";
}
} // namespace

TMenuItem* TkxNorvane::newCloseItem(TComponent* AOwner) {
    TMenuItem* close = newSysItem(AOwner, "NRV_CLOSE", "MI_CLOSECAPTION", KX_MI_CLOSECAPTION, &TkxNorvane::SM_Close);
    // The shortcut follows the Windows custom: Ctrl+F4 closes an MDI child, Alt+F4 a top-level
    // window.
    close->SetShortCut(TextToShortCut(isMDIChild() ? "Ctrl+F4" : "Alt+F4"));
    return close;
}

// Rebuilds the default menu from nothing for the window's present state. A normal form with all
// the border icons gets minimize, maximize, roll up and tray, then a line and close; once
// maximized it gets restore in place of maximize.
void TkxNorvane::CreateSysMenu() {
    TMenuItem* root = FSysMenu->Items();
    root->Clear();
    const TWindowState ws = FWindowState();
    if (ws != wsMinimized && FBorderIcons.Contains(kxbiMinimize))
        root->Add(newSysItem(FSysMenu, "NRV_MINITEM", "MI_MINCAPTION", KX_MI_MINCAPTION, &TkxNorvane::SM_Min));
    if (ws != wsMaximized && FBorderIcons.Contains(kxbiMaximize))
        root->Add(newSysItem(FSysMenu, "NRV_MAXITEM", "MI_MAXCAPTION", KX_MI_MAXCAPTION, &TkxNorvane::SM_Max));
    // Restore also serves a rolled-up form whose window state is normal, since SM_Restore unrolls
    // it.
    if (ws != wsNormal || FRollUpState())
        root->Add(newSysItem(FSysMenu, "NRV_RESTORE", "MI_RESTORECAPTION", KX_MI_RESTORECAPTION,
                             &TkxNorvane::SM_Restore));
    // Roll up is left out for a maximized MDI child, a minimized form and one that is rolled up
    // already.
    if ((!isMDIChild() || ws != wsMaximized) && !FRollUpState() && ws != wsMinimized && FBorderIcons.Contains(biRollUp))
        root->Add(newSysItem(FSysMenu, "NRV_ROLLUP", "MI_ROLLUPCAPTION", KX_MI_ROLLUPCAPTION, &TkxNorvane::SM_RollUp));
    if (FBorderIcons.Contains(biMinimizeToTray))
        root->Add(newSysItem(FSysMenu, "NRV_MINTOTRAY", "MI_MINTOTRAYCAPTION", KX_MI_MINTOTRAYCAPTION,
                             &TkxNorvane::SM_MinToTray));
    // The line goes in only when something stands above it, so a form without border icons shows
    // close alone.
    if (root->Count() > 0) {
        auto* line = new TMenuItem(FSysMenu);
        line->SetCaption(cLineCaption);
        root->Add(line);
    }
    root->Add(newCloseItem(FSysMenu));
}

// Puts the skinner's commands around the application's own items: window commands on top, close at
// the end. It leaves the menu untouched when FUseDefaultSysMenu is off.
void TkxNorvane::CreateUserSysMenu() {
    if (!FUseDefaultSysMenu || !FSystemMenu) return;
    TMenuItem* root = FSystemMenu->Items();
    // The menu is refilled at each opening, so the items of the last time go first. Counting down
    // keeps the remaining indexes right while items are deleted.
    for (Integer i = root->Count() - 1; i >= 0; --i)
        if (isSkinnerItem(root->Items(i)->Name())) root->Delete(i);
    const TWindowState ws = FWindowState();
    // Each insert goes to position 0, so the commands are added bottom first. Read from the top,
    // they come out as minimize, restore, maximize, roll up, tray.
    if (FBorderIcons.Contains(biMinimizeToTray))
        root->Insert(0, newSysItem(FSystemMenu, "NRV_MINTOTRAY", "MI_MINTOTRAYCAPTION", KX_MI_MINTOTRAYCAPTION,
                                   &TkxNorvane::SM_MinToTray));
    if ((!isMDIChild() || ws != wsMaximized) && !FRollUpState() && ws != wsMinimized && FBorderIcons.Contains(biRollUp))
        root->Insert(0, newSysItem(FSystemMenu, "NRV_ROLLUP", "MI_ROLLUPCAPTION", KX_MI_ROLLUPCAPTION,
                                   &TkxNorvane::SM_RollUp));
    if (ws != wsMaximized && FBorderIcons.Contains(kxbiMaximize))
        root->Insert(0, newSysItem(FSystemMenu, "NRV_MAXITEM", "MI_MAXCAPTION", KX_MI_MAXCAPTION, &TkxNorvane::SM_Max));
    if (ws != wsNormal || FRollUpState())
        root->Insert(0, newSysItem(FSystemMenu, "NRV_RESTORE", "MI_RESTORECAPTION", KX_MI_RESTORECAPTION,
                                   &TkxNorvane::SM_Restore));
    if (ws != wsMinimized && FBorderIcons.Contains(kxbiMinimize))
        root->Insert(0, newSysItem(FSystemMenu, "NRV_MINITEM", "MI_MINCAPTION", KX_MI_MINCAPTION, &TkxNorvane::SM_Min));
    root->Add(newCloseItem(FSystemMenu));
}

// Refills the menu on every call, so the items fit the window state of that moment. Don't keep an
// item from an earlier call, as the next one replaces it.
TMenuItem* TkxNorvane::GetSystemMenu() {
    if (FSystemMenu) {
        CreateUserSysMenu();
        return FSystemMenu->Items();
    }
    CreateSysMenu();
    return FSysMenu->Items();
}

// An MDI child's menus run on the main form's skinner. Callers must be ready for null, as
// TrackSystemMenu2 is.
TkxNorvane* TkxNorvane::menuSkinner() {
    if (!isMDIChild()) return this;
    return GetNorvaneComponent(Application()->MainForm());
}

// Turns a rectangle in the object's frame coordinates into screen coordinates. The origin is the
// form's client area for an MDI child, the border's top window when that carries the objects, and
// otherwise the form's own corner.
TRect TkxNorvane::ObjectScreenRect(TRect R) const {
    if (isMDIChild()) {
        // The distance from the frame's corner to the client area. Without skin support and with a
        // caption 20 high it is (3, 23), so an object at top 4 lands 19 above the client origin on
        // the screen.
        const TPoint off = FSkinSupport ? Point(NewClRect().Left, NewClRect().Top) : Point(3, GetDefCaptionHeight() + 3);
        OffsetRect(R, -off.X, -off.Y);
        const TPoint origin = FForm->ClientToScreen(Point(0, 0));
        OffsetRect(R, origin.X, origin.Y);
    } else if (FBorderLayer->CarriesObjects()) {
        // The objects live on the border's top window.
        const TRect w = FBorderLayer->TopBorder->BoundsRect();
        OffsetRect(R, w.Left, w.Top);
    } else {
        OffsetRect(R, FForm->Left(), FForm->Top());
    }
    return R;
}

void TkxNorvane::TrackSystemMenu(Integer X, Integer Y) { TrackSystemMenu2(Rect(X, Y, X, Y)); }

// The items come from this skinner, so their commands act on this form, while the popup uses the
// engine and skin of menuSkinner().
void TkxNorvane::TrackSystemMenu2(const TRect& R) {
    TMenuItem* menu = GetSystemMenu();
    // Menu mode is the mode of the skinner whose engine shows the menu: the
    // engine tells that skinner's form of the close, and its keys go there.
    TkxNorvane* n = menuSkinner();
    if (!n) return;
    n->SkinMenuOpen();
    n->SkinMenu->Popup(nullptr, menuSkin(n), 0, R, menu, false);
}

// Opens the menu at the first enabled frame object that carries cmSysMenu, as if that button had
// been used. Without such an object nothing opens.
void TkxNorvane::PopupSystemMenu() {
    for (auto& o : ObjectList) {
        auto* anim = dynamic_cast<TkxSkinAnimateObject*>(o.get());
        auto* std = dynamic_cast<TkxSkinStdButtonObject*>(o.get());
        if (!((anim && anim->Enabled && anim->Command == cmSysMenu) || (std && std->Enabled && std->Command == cmSysMenu)))
            continue;
        // The search ends at the first match even when FDisableSystemMenu keeps the menu shut.
        if (!FDisableSystemMenu) TrackSystemMenu2(ObjectScreenRect(o->ObjectRect));
        return;
    }
}

// ---- the commands of the system and tray menus ----

void TkxNorvane::SM_Min() {
    if (FAlwaysMinimizeToTray) MinimizeToTray();
    else SetWindowState(wsMinimized);
}

void TkxNorvane::SM_Max() { SetWindowState(wsMaximized); }

// A rolled-up form that is maximized or normal is only unrolled and keeps its window state. So a
// maximized, rolled-up form needs two restores to become normal: the first unrolls it, the second
// changes the state.
void TkxNorvane::SM_Restore() {
    if (FRollUpState() && (FWindowState() == wsMaximized || FWindowState() == wsNormal)) SetRollUpState(false);
    else SetWindowState(wsNormal);
}

void TkxNorvane::SM_RollUp() { SetRollUpState(true); }

void TkxNorvane::SM_Close() { FForm->Close(); }

void TkxNorvane::SM_MinToTray() { MinimizeToTray(); }

void TkxNorvane::TSM_Restore() { RestoreFromTray(); }

void TkxNorvane::TSM_Close() { FForm->Close(); }

// Links the tray icon. At design time it also keeps biMinimizeToTray in the border icons in step
// with the link, but not during loading, so that loading leaves FBorderIcons alone.
void TkxNorvane::SetTrayIcon(TkxTrayIcon* Value) {
    const bool designing = ComponentState().Contains(csDesigning);
    const bool loading = ComponentState().Contains(csLoading);
    setLink(FTrayIcon, Value);
    if (!FTrayIcon) {
        if (designing && !loading) {
            TkxBorderIcons icons = FBorderIcons;
            icons.Exclude(biMinimizeToTray);
            SetBorderIcons(icons);
        }
        return;
    }
    // Unless the icon is to stay in the tray, it starts hidden; RestoreFromTray hides it again
    // under the same test.
    if (!FAlwaysShowInTray) FTrayIcon->SetIconVisible(false);
    if (FTrayIcon->ComponentState().Contains(csDesigning)) {
        if (!loading) {
            TkxBorderIcons icons = FBorderIcons;
            icons.Include(biMinimizeToTray);
            SetBorderIcons(icons);
        }
        return;
    }
    // Only gaps are filled: a popup menu or double-click handler that the application has set
    // stays in place. FSysTrayMenu comes from CreateTrayMenu, which has to run first for the icon
    // to get that menu.
    if (!FTrayIcon->PopupMenu()) FTrayIcon->SetPopupMenu(dynamic_cast<TkxSkinPopupMenu*>(FSysTrayMenu));
    // The icon may outlive the skinner.
    if (!FTrayIcon->OnDblClick)
        FTrayIcon->OnDblClick = [this, alive = Alive()](TObject*) {
            if (!alive.expired()) RestoreFromTray();
        };
}

void TkxNorvane::MinimizeToTray() {
    if (!FTrayIcon) return;
    FTrayIcon->SetMinimizeToTray(true);
    Application()->Minimize();
    if (OnMinimizeToTray) OnMinimizeToTray(this);
}

// Undoes MinimizeToTray and, like it, does nothing without a linked icon. The event comes before
// the layered borders are checked, so that check sees what the handler changed.
void TkxNorvane::RestoreFromTray() {
    if (!FTrayIcon) return;
    FTrayIcon->SetMinimizeToTray(false);
    FTrayIcon->ShowMainForm();
    Application()->Restore();
    if (!FAlwaysShowInTray) FTrayIcon->SetIconVisible(false);
    if (OnRestoreFromTray) OnRestoreFromTray(this);
    CheckAppLayeredBorders();
}

// The menu is owned by the skinner and later handed to the tray icon by SetTrayIcon. Both commands
// work through the skinner, not through the icon.
void TkxNorvane::CreateTrayMenu() {
    auto* tray = new TkxSkinPopupMenu(this);
    tray->ComponentForm = FForm;
    FSysTrayMenu = tray;
    TMenuItem* root = tray->Items();
    root->Add(newSysItem(tray, "TRAY_NRV_RESTORE", "MI_RESTORECAPTION", KX_MI_RESTORECAPTION,
                         &TkxNorvane::TSM_Restore));
    auto* line = new TMenuItem(tray);
    line->SetCaption(cLineCaption);
    root->Add(line);
    root->Add(newSysItem(tray, "TRAY_NRV_CLOSE", "MI_CLOSECAPTION", KX_MI_CLOSECAPTION, &TkxNorvane::TSM_Close));
}

// ---- popup menus ----

void TkxNorvane::DoPopupMenu(TPopupMenu* Menu, Integer X, Integer Y) {
    if (!Menu) return;
    // The handler runs before the menu is shown, so it can still add, hide or rename items.
    if (Menu->OnPopup) Menu->OnPopup(Menu);
    // A menu that is still open is closed first, which lets its button up and ends its menu mode
    // before the new one begins.
    SkinMenuClose();
    SkinMenuOpen();
    // A rectangle without width or height stands for a point. This popup takes the form's skin,
    // while PopupSkinMenu1 prefers the skin set for menus.
    SkinMenu->Popup(nullptr, FSD, 0, Rect(X, Y, X, Y), Menu->Items(), false);
}

void TkxNorvane::PopupSkinMenu(TPopupMenu* Menu, const TPoint& P) {
    PopupSkinMenu1(Menu, Rect(P.X, P.Y, P.X, P.Y), false);
}

// Opens next to a rectangle. Unlike DoPopupMenu, it neither raises OnPopup nor closes an earlier
// menu itself.
void TkxNorvane::PopupSkinMenu1(TPopupMenu* Menu, const TRect& R, bool PopupUp) {
    if (!Menu) return;
    SkinMenuOpen();
    SkinMenu->Popup(nullptr, menuSkin(this), 0, R, Menu->Items(), PopupUp);
}

// ---- menus of frame objects ----

void TkxNorvane::LinkMenu(const String& AIDName, TPopupMenu* AMenu, bool APopupUp) {
    // An unknown name, or an object that is not a button, leaves everything as it was. A null
    // AMenu takes the link off the button.
    auto* object = FindObjectIf([&](const TkxActiveSkinObject& o) { return o.IDName == AIDName; });
    auto* button = dynamic_cast<TkxSkinButtonObject*>(object);
    if (!button) return;
    button->MenuItem = AMenu ? AMenu->Items() : nullptr;
    // The items go with their menu, which the application may free while
    // it is linked.
    if (button->MenuItem) button->MenuItem->FreeNotification(this);
    button->FPopupUp = APopupUp;
}

void TkxNorvane::MenuButtonTrackMenu() {
    TkxSkinCaptionMenuButton* button = GetCaptionMenuButton();
    auto* menu = dynamic_cast<TPopupMenu*>(FMenuButtonPopupMenu);
    // A button that is already down has its menu open, so a second request is ignored.
    if (!button || !FMenuButtonVisible || !menu || button->FDown) return;
    // The items are set here as well as in the button's MouseEnter, because a keyboard accelerator
    // gets here without the pointer ever entering the button.
    button->MenuItem = menu->Items();
    button->MenuItem->FreeNotification(this);
    if (FMainMenuBar) SkinMenuClose();
    button->SetDown(true);
    button->TrackMenu();
}

// ---- menu mode ----

void TkxNorvane::SkinMenuOpen() {
    // In the main menu the application is hooked already, by ActivateMenu, so only a popup from
    // elsewhere hooks it here.
    if (!FMenus.InMainMenu()) HookApp();
    if (!FMenus.Open()) return;
    if (OnSkinMenuOpen) OnSkinMenuOpen(this);
}

// Lets the open button up and ends menu mode. The buttons are seen to even when no menu mode is
// on; the part after the MenuOpen test runs only when it is.
void TkxNorvane::SkinMenuClose() {
    // The button whose menu was open comes up again, unless it is the one
    // opening a menu right now.
    for (auto& o : ObjectList)
        if (auto* b = dynamic_cast<TkxSkinButtonObject*>(o.get());
            b && b != FMenus.Opener() && b->MenuItem && b->FDown) {
            if (SkinMenu->Visible) SkinMenu->Hide();
            b->SetDown(false);
            break;
        }
    // An animated button runs its frames back from the last one.
    for (auto& o : ObjectList)
        if (auto* a = dynamic_cast<TkxSkinAnimateObject*>(o.get());
            a && a != FMenus.Opener() && a->FMenuTracking) {
            // With Increment off, ChangeFrame counts down and clears Active at frame 1. A button
            // of 5 frames starts at 5, draws 4, 3, 2 and 1, then stops.
            a->Active = true;
            a->FFrame = a->CountFrames;
            a->FDown = a->FMenuTracking = a->Increment = false;
            if (SkinMenu->Visible) SkinMenu->Hide();
            AnimateTimer->SetEnabled(true);
            break;
        }
    if (auto* c = FindObject<TkxSkinCaptionObject>(); c && c->PopupMenuQuickButton != -1) c->ReleasePopupQuickButton();
    // Stops here when no menu is open, so a repeated call raises no second close event.
    if (!FMenus.MenuOpen()) return;
    if (FMenuLayerManager) FMenuLayerManager->Hide();
    // The state is closed before any event is raised, so a handler that asks or opens a new menu
    // finds the old one gone.
    FMenus.Close();
    for (auto& o : ObjectList)
        if (auto* m = dynamic_cast<TkxSkinMainMenuItem*>(o.get()); m && m->FDown) {
            m->Active = false;
            m->SetDown(false);
            break;
        }
    UnHookApp();
    if (OnSkinMenuClose) OnSkinMenuClose(this);
    // The main menu is left too. The bar and OnMainMenuExit are told only when LeaveMainMenu
    // reports that there was something to leave.
    if (FMenus.LeaveMainMenu()) {
        if (TkxSkinMainMenuBar* bar = SkinMainMenuBar()) bar->MenuExit();
        if (OnMainMenuExit) OnMainMenuExit(this);
    }
}

// Closes the open menu but stays in the main menu: the application remains hooked and the item is
// hot again, so the arrow keys go on working. FormKeyDown uses it for Escape, and a second Escape
// then leaves through SkinMainMenuClose.
void TkxNorvane::SkinMenuClose2() {
    FMenus.Close();
    if (TkxSkinMainMenuBar* bar = SkinMainMenuBar()) {
        bar->MenuClose();
        if (OnSkinMenuClose) OnSkinMenuClose(this);
        return;
    }
    for (auto& o : ObjectList)
        if (auto* m = dynamic_cast<TkxSkinMainMenuItem*>(o.get()); m && m->FDown) {
            m->SetDown(false);
            m->MouseEnter();
            break;
        }
    if (OnSkinMenuClose) OnSkinMenuClose(this);
}

// Leaves the main menu altogether, with or without a menu open, and unhooks the application that
// ActivateMenu hooked.
void TkxNorvane::SkinMainMenuClose() {
    FMenus.LeaveMainMenu();
    if (SkinMenu->Visible) SkinMenu->Hide();
    if (TkxSkinMainMenuBar* bar = SkinMainMenuBar()) bar->MenuExit();
    else
        for (auto& o : ObjectList)
            if (auto* m = dynamic_cast<TkxSkinMainMenuItem*>(o.get()); m && m->Active) {
                m->MouseLeave();
                break;
            }
    UnHookApp();
    if (OnMainMenuExit) OnMainMenuExit(this);
}

// ---- the in-frame main menu ----

std::vector<TkxSkinMainMenuItem*> TkxNorvane::mainMenuItems() const {
    // The list follows the order of ObjectList. Its pointers are borrowed and go stale once
    // UpdateMainMenu rebuilds the items.
    std::vector<TkxSkinMainMenuItem*> items;
    for (auto& o : ObjectList)
        if (auto* m = dynamic_cast<TkxSkinMainMenuItem*>(o.get())) items.push_back(m);
    return items;
}

void TkxNorvane::UpdateMainMenu(bool ARedraw) {
    // Runs from the end because erasing moves the later objects down.
    for (size_t i = ObjectList.size(); i-- > 0;)
        if (dynamic_cast<TkxSkinMainMenuItem*>(ObjectList[i].get())) ObjectList.erase(ObjectList.begin() + i);
    // The host finds objects by their index in ObjectList, and the indexes have just shifted, so
    // its state is dropped before the new items come in.
    ObjectHost.Reset();
    CreateMainMenu();
    if (!ARedraw || !FForm->HandleAllocated()) return;
    // With non-client support the items are painted as part of the window's frame; otherwise they
    // lie in the client picture and their rectangle is invalidated.
    if (FSupportNCArea) SendMessage(FForm->WindowHandle(), WM_NCPAINT, 0, 0);
    else InvalidateRect(FForm->WindowHandle(), &NewMainMenuRect(), FALSE);
}

TkxDataSkinMainMenuItem* TkxNorvane::mainMenuItemRecord() const {
    return SkinObjectRecord<TkxDataSkinMainMenuItem>(FSD, "MAINMENUITEM");
}

// Appends one frame object for each visible top-level item. Without a menu or the skin's record,
// or with a main menu bar, the frame gets none.
void TkxNorvane::CreateMainMenu() {
    // A main menu bar shows the menu instead of the frame.
    if (!FMainMenu || FMainMenuBar) return;
    TkxDataSkinMainMenuItem* rec = mainMenuItemRecord();
    if (!rec) return;
    TMenuItem* root = FMainMenu->Items();
    for (Integer k = 0; k < root->Count(); ++k) {
        TMenuItem* mi = root->Items(k);
        if (!mi->Visible()) continue;
        auto obj = std::make_unique<TkxSkinMainMenuItem>(this, rec);
        obj->IDName = mi->Name();
        obj->Enabled = mi->Enabled();
        obj->OldEnabled = obj->Enabled;
        obj->MenuItem = mi;
        // The application may free the item without telling us.
        mi->FreeNotification(this);
        ObjectList.push_back(std::move(obj));
    }
}

// Takes over the form's own main menu and decides who shows it. FFormMenu remembers the menu while
// the form's Menu is null, so it can be given back when the skin goes.
void TkxNorvane::CheckFormMenu() {
    if (ComponentState().Contains(csDesigning) || FForm->ComponentState().Contains(csDestroying)) return;
    if (TMainMenu* own = FForm->Menu(); own && own != FFormMenu) {
        // A main menu of the skinner's own stays; one taken from the form
        // before gives way to the form's new one.
        const bool follow = !FMainMenu || FMainMenu == FFormMenu;
        // follow has to be worked out before this link changes, because afterwards FFormMenu is
        // the new menu and the comparison would fail for a menu taken earlier.
        setLink(FFormMenu, own);
        if (follow) SetMainMenu(own);
    }
    if (!FFormMenu) return;
    // Without a skin or its main-menu record the frame shows no menu: the
    // form's own menu bar, with its keys, must not go with it.
    const bool shownHere = FMainMenuBar || (FSkinnableForm && mainMenuItemRecord());
    TMainMenu* want = shownHere ? nullptr : FFormMenu;
    // Sets the menu only on a real change, so repeated calls don't disturb the form.
    if (FForm->Menu() != want) FForm->SetMenu(want);
}

void TkxNorvane::SetMainMenu(TMainMenu* Value) {
    setLink(FMainMenu, Value);
    // Without a loaded skin, or at design time, only the link is kept and no frame items are
    // built.
    if (FSD && !FSD->Empty && !ComponentState().Contains(csDesigning)) UpdateMainMenu(true);
}

// Finds the main-menu item whose caption has Key as its accelerator and makes it hot. True means
// that the key is used up.
bool TkxNorvane::FindHotKeyItem(Word Key) {
    if (TkxSkinMainMenuBar* bar = SkinMainMenuBar()) return bar->FindHotKeyItem(Key);
    for (TkxSkinMainMenuItem* m : mainMenuItems()) {
        if (!m->Enabled || !m->Visible || !m->MenuItem || !IsAccel(Key, m->MenuItem->Caption())) continue;
        m->MouseEnter();
        // While another menu is open, an item with sub-items gets only MouseEnter. An item without
        // any is pressed at once, as there is nothing to open.
        if (!FMenus.MenuOpen() || m->MenuItem->Count() == 0) m->MouseDown(0, 0, mbLeft);
        return true;
    }
    return false;
}

// Enters the main menu from the keyboard. An item that is already hot is kept; the return value
// tells whether there was an item to start from.
bool TkxNorvane::ActivateMenu() {
    TkxSkinMainMenuItem* found = nullptr;
    const auto items = mainMenuItems();
    for (TkxSkinMainMenuItem* m : items)
        if (m->Active) {
            found = m;
            break;
        }
    // The first item still standing for a menu item.
    if (!found)
        for (TkxSkinMainMenuItem* m : items)
            if (m->MenuItem) {
                found = m;
                break;
            }
    if (found) {
        found->MouseEnter();
        FMenus.EnterMainMenu();
        HookApp();
    }
    if (OnMainMenuEnter) OnMainMenuEnter(this);
    return found != nullptr;
}

// The right arrow moves along the main menu only when the active popup item has no sub-items;
// otherwise the key is left for the popup, which may open them.
bool TkxNorvane::CanNextMainMenuItem() const {
    TkxSkinPopupWindow* deepest = SkinMenu->DeepestLevel();
    if (!deepest) return true;
    TkxSkinMenuItem* it = deepest->ActiveMenuItem();
    return !it || it->MenuItem->Count() == 0;
}

// With two or more levels open, the left arrow belongs to the deepest popup and not to the main
// menu.
bool TkxNorvane::CanPriorMainMenuItem() const { return SkinMenu->LevelCount() <= 1; }

// Moves the hot state to the neighbour, past disabled and hidden items, and wraps round. With A, B
// disabled and C, forward from A gives C and from C gives A.
void TkxNorvane::stepMainMenuItem(bool Forward) {
    auto items = mainMenuItems();
    // Turning the list round lets the same loop step backwards; firstAvailable is then the last
    // item, which is right for wrapping.
    if (!Forward) std::reverse(items.begin(), items.end());
    auto available = [](TkxSkinMainMenuItem* m) { return m->Enabled && m->Visible; };
    TkxSkinMainMenuItem* firstAvailable = nullptr;
    Integer current = -1;
    for (Integer i = 0; i < static_cast<Integer>(items.size()); ++i) {
        if (!available(items[i])) continue;
        if (!firstAvailable) firstAvailable = items[i];
        if (current < 0 && (items[i]->Active || items[i]->FDown)) current = i;
    }
    if (!firstAvailable) return;
    if (current < 0) {
        firstAvailable->MouseEnter();
        return;
    }
    items[current]->MouseLeave();
    for (Integer i = current + 1; i < static_cast<Integer>(items.size()); ++i)
        if (available(items[i])) {
            items[i]->MouseEnter();
            return;
        }
    firstAvailable->MouseEnter();
}

void TkxNorvane::NextMainMenuItem() {
    if (TkxSkinMainMenuBar* bar = SkinMainMenuBar()) bar->NextMainMenuItem();
    else stepMainMenuItem(true);
}

void TkxNorvane::PriorMainMenuItem() {
    if (TkxSkinMainMenuBar* bar = SkinMainMenuBar()) bar->PriorMainMenuItem();
    else stepMainMenuItem(false);
}

// Presses the main-menu item for Return or Down: the hot one when no menu is open, or a down one
// without sub-items. False leaves the key to the open popup.
bool TkxNorvane::CheckReturnKey() {
    if (TkxSkinMainMenuBar* bar = SkinMainMenuBar()) return bar->CheckReturnKey();
    for (TkxSkinMainMenuItem* m : mainMenuItems()) {
        if (!m->MenuItem) continue;
        if ((m->FDown && m->MenuItem->Count() == 0) || (m->Active && !FMenus.MenuOpen())) {
            m->Active = false;
            m->MouseDown(0, 0, mbLeft);
            return true;
        }
    }
    return false;
}

// ---- keys ----

void TkxNorvane::FormKeyDown(Word Key, LPARAM KeyData) {
    (void)KeyData;
    // An MDI child's menus run on the main form's skinner, so while that one is in a menu the
    // child's keys are passed on to it.
    if (isMDIChild())
        if (TkxNorvane* main = GetNorvaneComponent(Application()->MainForm()); main && main != this)
            if (main->FMenus.Engaged() || main->SkinMenu->Visible) {
                main->FormKeyDown(Key, KeyData);
                return;
            }
    // Accelerators come before the navigation keys, and only while the main menu is active.
    if (FMenus.InMainMenu() && FindHotKeyItem(Key)) return;
    if (Key == VK_ESCAPE && FMenus.InMainMenu() && !FMenus.MenuOpen()) {
        SkinMainMenuClose();
        return;
    }
    if (Key == VK_LEFT && FMenus.InMainMenu() && CanPriorMainMenuItem()) {
        PriorMainMenuItem();
        return;
    }
    if (Key == VK_RIGHT && FMenus.InMainMenu() && CanNextMainMenuItem()) {
        NextMainMenuItem();
        return;
    }
    auto levelKey = [this, Key] {
        if (SkinMenu->Visible)
            if (TkxSkinPopupWindow* deepest = SkinMenu->DeepestLevel()) deepest->PopupKeyDown(Key);
    };
    if (Key == VK_RETURN || Key == VK_DOWN) {
        if (!CheckReturnKey()) levelKey();
        return;
    }
    // The key can run an item's command, which may close the form and destroy this skinner, so no
    // member is touched again before the check.
    std::weak_ptr<bool> alive = FAlive;
    levelKey();
    if (alive.expired()) return;
    // The popup has dealt with Escape by now. Levels still open mean that only a submenu closed,
    // and menu mode goes on.
    if (Key == VK_ESCAPE && SkinMenu->LevelCount() == 0) {
        if (FMenus.InMainMenu()) SkinMenuClose2();
        else SkinMenuClose();
    }
}

// Offers a key to the application's handler, the main menu, a merged child's menu, the menu
// button, the caption tabs and the application's system menu, in that order. Once a menu has taken
// it, the later ones are passed over.
void TkxNorvane::FormShortCut(TWMKey& Msg, bool& Handled) {
    if (OnShortCut) {
        OnShortCut(Msg, Handled);
        if (Handled) return;
    }
    // The product of the two sets drops pressed mouse buttons, so that altOnly depends on Shift,
    // Alt and Ctrl alone.
    const TShiftState shift = KeyboardStateToShiftState() * TShiftState{ssShift, ssAlt, ssCtrl};
    const bool altOnly = shift == TShiftState{ssAlt};
    const Word key = Msg.CharCode();
    if (altOnly && key == VK_SPACE) {
        PopupSystemMenu();
        FMenus.TakeShortCut(false);
        Handled = true;
        return;
    }
    bool taken = false;
    if (FMenus.ShortCutTaken()) {
        FMenus.TakeShortCut(false);
        Handled = false;
    }
    TkxSkinMainMenuBar* skinBar = SkinMainMenuBar();
    TMainMenu* mainMenu = skinBar ? skinBar->MainMenu() : FMainMenu;
    if (mainMenu) {
        TMessage m{WM_KEYDOWN, Msg.CharCode(), Msg.KeyData(), 0};
        // F4 is kept out of the accelerator search, so Alt+F4 goes on to the shortcut search
        // instead.
        if (altOnly && key != VK_F4 && FindHotKeyItem(key)) {
            Handled = true;
        } else {
            taken = mainMenu->IsShortCut(m);
            Handled = taken;
        }
    }
    // The merged MDI child's menu on the bar.
    if (!taken && !Handled && skinBar)
        if (TMainMenu* child = skinBar->GetChildMainMenu()) {
            TMessage m{WM_KEYDOWN, Msg.CharCode(), Msg.KeyData(), 0};
            if (altOnly && key != VK_F4 && FindHotKeyItem(key)) {
                Handled = true;
            } else {
                taken = child->IsShortCut(m);
                Handled = taken;
            }
        }
    const bool altDown = GetKeyState(VK_MENU) < 0;
    if (auto* pm = dynamic_cast<TPopupMenu*>(FMenuButtonPopupMenu); pm && FMenuButtonVisible && !taken) {
        TMessage m{WM_KEYDOWN, Msg.CharCode(), Msg.KeyData(), 0};
        taken = pm->IsShortCut(m);
        // The button's caption has an accelerator of its own, which opens the menu when no item of
        // that menu has the shortcut.
        if (!taken && altDown && IsAccel(key, FMenuButtonCaption)) {
            taken = true;
            MenuButtonTrackMenu();
        }
        if (taken) Handled = true;
    }
    if (!taken && altDown)
        for (Integer i = 0; i < FCaptionTabs->Count(); ++i)
            if (TkxCaptionTab* tab = FCaptionTabs->Items(i); tab->Visible() && IsAccel(key, tab->Caption())) {
                SetCaptionTabIndex(i);
                break;
            }
    if (FSystemMenu && !taken && key != 0) {
        TMessage m{WM_KEYDOWN, Msg.CharCode(), Msg.KeyData(), 0};
        taken = FSystemMenu->IsShortCut(m);
        if (taken) Handled = true;
    }
    FMenus.TakeShortCut(taken);
}

} // namespace kx
