// The class library's menus as the system's menus: the bar a form shows
// when no painter draws its main menu, and the pop-up menu a plain
// TPopupMenu shows.
#include "platform/controls/ControlMessages.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/win/Windows.h"

namespace kx {

HMENU CreateMenuHandle(TMenuItem* Item) {
    if (!Item) return nullptr;
    HMENU menu = CreateMenu();
    for (Integer i = 0; i < Item->Count(); ++i) {
        TMenuItem* it = Item->Items(i);
        if (!it->Visible()) continue;
        if (it->IsLine()) {
            AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags = MF_STRING;
        if (!it->Enabled()) flags |= MF_GRAYED;
        if (it->Checked()) flags |= MF_CHECKED | (it->RadioItem() ? MF_RADIOCHECK : 0);
        String text = it->Caption();
        if (it->ShortCut() != scNone) {
            text += '\t';
            text += ShortCutToText(it->ShortCut());
        }
        if (it->Count() > 0) {
            HMENU sub = CreateMenuHandle(it);
            AppendMenu(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text.c_str());
        } else {
            AppendMenu(menu, flags, it->Command(), text.c_str());
        }
    }
    return menu;
}

void TMainMenu::MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild) {
    TMenu::MenuChanged(Sender, Source, Rebuild);
    if (FWindowHandle && IsWindow(FWindowHandle) && !ComponentState().Contains(csDestroying))
        SendMessage(FWindowHandle, CM_MENUCHANGED, 0, 0);
}

void TPopupMenu::DoPopup(Integer X, Integer Y) {
    HMENU menu = CreateMenuHandle(Items());
    UINT flags = TPM_RETURNCMD | (FTrackButton == tbLeftButton ? TPM_LEFTBUTTON : TPM_RIGHTBUTTON);
    if (FAlignment == paRight) flags |= TPM_RIGHTALIGN;
    else if (FAlignment == paCenter) flags |= TPM_CENTERALIGN;
    // The menu's notifications go to a window of its own: the pick comes back
    // as the return value and is clicked here, whatever window is active.
    HWND owner = AllocateHWnd(nullptr);
    UINT command = static_cast<UINT>(TrackPopupMenu(menu, flags, X, Y, 0, owner, nullptr));
    DeallocateHWnd(owner);
    DestroyMenu(menu);
    if (command) DispatchCommand(static_cast<Word>(command));
}

} // namespace kx
