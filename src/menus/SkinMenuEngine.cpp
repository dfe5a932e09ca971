// The menu engine: opening, nesting and closing the levels of a menu, the
// submenu delay, and the order in which the opener, the form and the
// chosen command hear of a close.
#include "menus/SkinMenuEngine.h"
#include "skindata/SkinDataLink.h"

#include <algorithm>

#include "system/KXUtilsSystem.h"

namespace kx {

// Runs one open menu as a stack of level windows, FPopupList, with the deepest level last. Popup
// and Popup2 close what is open and push a first level. Afterwards CheckItem decides what a hover
// or a press does: close deeper levels, start the submenu delay, push a submenu, or close
// everything and dispatch the command. CloseMenu pops levels from the deepest up and retires them
// into FClosedLevels, where they wait for a posted message before being deleted. Links to the
// opener and the form are cleared through Notification when those are freed.
bool CanMenuClose(UINT Msg) {
    switch (Msg) {
    case WM_MOVE:
    case WM_SIZE:
    case WM_ACTIVATE:
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
    case WM_MOUSEACTIVATE:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_PARENTNOTIFY: return true;
    default: return false;
    }
}

TkxDataSkinMenuItem* FindMenuItemRecord(TkxSkinData* SD) {
    for (const char* name : {"MENUITEM", "menuitem"})
        if (auto* r = SkinObjectRecord<TkxDataSkinMenuItem>(SD, name)) return r;
    return nullptr;
}

TkxSkinMenu::TkxSkinMenu(TComponent* AOwner, TCustomForm* AForm)
    : TComponent(AOwner), FDefaultMenuItemFont(std::make_unique<TFont>()) {
    FDefaultMenuItemFont->SetName("Tahoma");
    FDefaultMenuItemFont->SetHeight(13);
    FDefaultMenuItemFont->SetStyle({});
    if (AForm) {
        FForm = AForm;
        AForm->FreeNotification(this);
    }
    WaitTimer = new TTimer(this);
    WaitTimer->SetEnabled(false);
    WaitTimer->SetInterval(500);
    WaitTimer->OnTimer = [this](TObject*) { WaitItem(); };
    // The hidden window exists to receive WM_FREELEVELS from the message loop, after the handler
    // that closed a level has returned.
    FUtilWindow = AllocateHWnd([this](TMessage& M) {
        if (M.Msg == WM_FREELEVELS) freeClosedLevels();
        else M.Result = DefWindowProc(FUtilWindow, M.Msg, M.WParam, M.LParam);
    });
}

TkxSkinMenu::~TkxSkinMenu() {
    Destroying();
    CloseMenu(0);
    // Deleted directly, because the window that would receive the posted message goes away next.
    freeClosedLevels();
    if (FUtilWindow) DeallocateHWnd(FUtilWindow);
    FUtilWindow = nullptr;
}

void TkxSkinMenu::SetDefaultMenuItemFont(TFont* Value) {
    if (Value) FDefaultMenuItemFont->Assign(Value);
}

void TkxSkinMenu::relink(TControl*& Link, TControl* Value) {
    Link = Value;
    if (Value) Value->FreeNotification(this);
}

// The links are compared one by one without an early return, since one control can be both
// PopupCtrl and DCtrl.
void TkxSkinMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == PopupCtrl) PopupCtrl = nullptr;
    if (AComponent == DCtrl) DCtrl = nullptr;
    if (AComponent == FForm) FForm = nullptr;
}

void TkxSkinMenu::sendTo(TControl* Ctrl, UINT Msg) {
    if (!Ctrl) return;
    // A windowed control without a handle is skipped, so that a notification does not create its
    // window.
    if (auto* w = dynamic_cast<TWinControl*>(Ctrl)) {
        if (w->HandleAllocated()) SendMessage(w->WindowHandle(), Msg, 0, 0);
    } else {
        Ctrl->Perform(Msg, 0, 0);
    }
}

TRect TkxSkinMenu::GetWorkArea() const {
    TRect r{};
    GetMonitorWorkArea(FForm && FForm->HandleAllocated() ? FForm->WindowHandle() : nullptr, true, r);
    return r;
}

// A level that is not in the stack yields LevelCount(), so callers test the result against
// LevelCount() rather than against -1.
Integer TkxSkinMenu::GetPWIndex(TkxSkinPopupWindow* Level) const {
    for (Integer i = 0; i < LevelCount(); ++i)
        if (FPopupList[i] == Level) return i;
    return LevelCount();
}

namespace {
// Visible children of AItem from From on; a level of none would be empty.
Integer visibleFrom(TMenuItem* AItem, Integer From) {
    Integer n = 0;
    if (AItem)
        for (Integer i = std::max<Integer>(From, 0); i < AItem->Count(); ++i)
            if (AItem->Items(i)->Visible()) ++n;
    return n;
}
} // namespace

void TkxSkinMenu::Popup(TControl* APopupCtrl, TkxSkinData* ASkinData, Integer StartIndex, const TRect& R,
                        TMenuItem* AItem, bool PopupUp) {
    // Must be read before CloseMenu, which resets Visible.
    First = !Visible;
    if (!FPopupList.empty() || Visible) CloseMenu(0);
    // Set after the close, because CloseMenu notifies the previous PopupCtrl and clears the link.
    SetPopupCtrl(APopupCtrl);
    WorkArea = GetWorkArea();
    SkinData = ASkinData;
    if (visibleFrom(AItem, StartIndex) > 0) {
        Visible = true;
        PopupSub(R, AItem, StartIndex, false, PopupUp);
        First = false;
    }
}

void TkxSkinMenu::Popup2(TControl* APopupCtrl, TkxSkinData* ASkinData, Integer StartIndex, const TRect& R,
                         TMenuItem* AItem, TMenuItem* AItem2, bool PopupUp) {
    First = !Visible;
    if (!FPopupList.empty() || Visible) CloseMenu(0);
    SetPopupCtrl(APopupCtrl);
    WorkArea = GetWorkArea();
    SkinData = ASkinData;
    if (!AItem || AItem->Count() == 0) return;
    const Integer total = AItem->Count() + (AItem2 ? AItem2->Count() : 0);
    // StartIndex runs through both menus as one list. With 5 items in AItem, a start of 7 skips 2
    // of AItem2, while a start of 2 gives -3, which visibleFrom raises to 0.
    const Integer shown = visibleFrom(AItem, StartIndex) + visibleFrom(AItem2, StartIndex - AItem->Count());
    if (StartIndex < total && shown > 0) {
        Visible = true;
        PopupSub2(R, AItem, AItem2, StartIndex, false, PopupUp);
        First = false;
    }
}

namespace {
TkxDataSkinPopupWindow* popupRecord(TkxSkinData* SD) {
    return SD && !SD->Empty && SD->PopupWindow ? SD->PopupWindow.get() : nullptr;
}
} // namespace

void TkxSkinMenu::PopupSub(const TRect& R, TMenuItem* AItem, Integer StartIndex, bool PopupByItem, bool PopupUp) {
    auto* level = new TkxSkinPopupWindow(this, this, popupRecord(SkinData));
    // Pushed before Show, so the level already counts in LevelCount() while it is being shown.
    FPopupList.push_back(level);
    level->Show(R, AItem, StartIndex, PopupByItem, PopupUp);
}

void TkxSkinMenu::PopupSub2(const TRect& R, TMenuItem* AItem, TMenuItem* AItem2, Integer StartIndex,
                            bool PopupByItem, bool PopupUp) {
    auto* level = new TkxSkinPopupWindow(this, this, popupRecord(SkinData));
    FPopupList.push_back(level);
    level->Show2(R, AItem, AItem2, StartIndex, PopupByItem, PopupUp);
}

void TkxSkinMenu::retireLevel(TkxSkinPopupWindow* Level) {
    Level->Retire();
    // The waited item belongs to this level and dies with it, so the timer must not find it later.
    if (WItem && WItem->Parent == Level) {
        WaitTimer->SetEnabled(false);
        WItem = nullptr;
    }
    FClosedLevels.push_back(Level);
    // One message serves every level retired before it arrives.
    if (FUtilWindow && !FFreePosted) {
        FFreePosted = true;
        PostMessage(FUtilWindow, WM_FREELEVELS, 0, 0);
    }
}

void TkxSkinMenu::freeClosedLevels() {
    // The flag is reset and the list moved out before deleting, so a level retired meanwhile
    // enters a fresh list and posts its own message.
    FFreePosted = false;
    std::vector<TkxSkinPopupWindow*> dead = std::move(FClosedLevels);
    FClosedLevels.clear();
    for (TkxSkinPopupWindow* d : dead) delete d;
}

void TkxSkinMenu::CloseMenu(Integer Position) {
    if (Position < 0) Position = 0;
    // With 3 levels open, Position 1 retires index 2, then index 1, and leaves the first level and
    // the menu open.
    while (LevelCount() > Position) {
        TkxSkinPopupWindow* level = FPopupList.back();
        FPopupList.pop_back();
        retireLevel(level);
    }
    if (Position != 0) return;
    WaitTimer->SetEnabled(false);
    Visible = false;
    // DCtrl keeps the opener after PopupCtrl is cleared; CheckItem needs it for WM_AFTERDISPATCH.
    SetDCtrl(PopupCtrl);
    if (TControl* opener = PopupCtrl) {
        // Cleared before sending, so a close started by the opener's handler does not notify it
        // again.
        PopupCtrl = nullptr;
        sendTo(opener, WM_CLOSESKINMENU);
    }
    if (OnMenuClose) {
        // A handler serves one close: it is moved out before the call, so a nested close does not
        // run it twice.
        TNotifyEvent e = std::move(OnMenuClose);
        OnMenuClose = nullptr;
        e(this);
    }
    OnMenuClose = nullptr;
}

void TkxSkinMenu::Hide() {
    CloseMenu(0);
    WaitTimer->SetEnabled(false);
    WItem = nullptr;
    if (FForm && FForm->HandleAllocated()) SendMessage(FForm->WindowHandle(), WM_CLOSESKINMENU, 0, 0);
}

// An item with children reached by keys without a press matches none of the cases, so moving the
// selection over it neither opens nor closes a level.
void TkxSkinMenu::CheckItem(TkxSkinPopupWindow* Level, TkxSkinMenuItem* Item, bool Pressed, bool ByKeys) {
    if (!Level || !Item || !Item->MenuItem) return;
    TMenuItem* mi = Item->MenuItem;
    const bool children = mi->Count() > 0;
    auto stopDelay = [this] {
        WaitTimer->SetEnabled(false);
        WItem = nullptr;
    };
    if (!children && !Pressed) {
        stopDelay();
        const Integer p = GetPWIndex(Level);
        if (p + 1 < LevelCount()) CloseMenu(p + 1);
        return;
    }
    if (!children && Pressed) {
        stopDelay();
        // Everything the command needs is taken before the close: the
        // command may free the menu, its opener or the whole form.
        TMenu* menu = mi->GetParentMenu();
        const Word command = mi->Command();
        // Tested after the close and after the command, since both run handlers that can free the
        // engine; past expiry no member may be touched.
        std::weak_ptr<bool> alive = FAlive;
        Hide();
        if (alive.expired()) return;
        if (menu) menu->DispatchCommand(command);
        if (alive.expired()) return;
        sendTo(DCtrl, WM_AFTERDISPATCH);
        return;
    }
    if (children && !Pressed && !ByKeys) {
        stopDelay();
        const Integer p = GetPWIndex(Level);
        if (p + 1 < LevelCount()) CloseMenu(p + 1);
        // Set after stopDelay and CloseMenu, both of which can clear WItem. When the timer fires,
        // WaitItem treats the item as pressed.
        WItem = Item;
        WaitTimer->SetEnabled(true);
        return;
    }
    if (children && Pressed) {
        // The item's own click runs before its submenu is built, so that it
        // can fill the submenu.
        TMenu* menu = mi->GetParentMenu();
        if (menu) menu->DispatchCommand(mi->Command());
        stopDelay();
        const Integer p = GetPWIndex(Level);
        // The click may have closed this level; its index is then LevelCount() and no submenu
        // opens.
        if (p >= LevelCount()) return;
        if (p + 1 < LevelCount()) CloseMenu(p + 1);
        Item->Down = true;
        TRect r = Item->ObjectRect;
        // From level to screen coordinates: an item at 0,40 in a level at 300,200 gives a
        // rectangle starting at 300,240.
        OffsetRect(r, Level->Left(), Level->Top());
        PopupSub(r, mi, 0, true, false);
    }
}

void TkxSkinMenu::WaitItem() {
    // Copied because CheckItem clears WItem while it works on the item.
    TkxSkinMenuItem* item = WItem;
    if (item && item->Parent && GetPWIndex(item->Parent) < LevelCount()) CheckItem(item->Parent, item, true, false);
    WaitTimer->SetEnabled(false);
}

} // namespace kx
