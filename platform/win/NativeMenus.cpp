// Native menus as data. A handle is a number handed out once, so a
// destroyed menu's handle never names a later one.
#include <map>
#include <vector>

#include "platform/win/MenuInternal.h"

namespace kx {

namespace {

// Id does double duty: with MF_POPUP in Flags it holds the sub-menu's handle, for a separator it
// is 0, and otherwise it is the command id. Look at Flags before using it.
struct TNativeItem {
    UINT Flags = 0;
    UINT_PTR Id = 0;
    String Text;
};

// Map nodes do not move, so a pointer got through Items stays good while other menus come and go,
// until its own menu is erased.
std::map<uintptr_t, std::vector<TNativeItem>>& Menus() {
    static std::map<uintptr_t, std::vector<TNativeItem>> m;
    return m;
}

std::vector<TNativeItem>* Items(HMENU menu) {
    auto it = Menus().find(reinterpret_cast<uintptr_t>(menu));
    return it == Menus().end() ? nullptr : &it->second;
}

// The index of an item by position or by command id (the first match).
int Find(const std::vector<TNativeItem>& items, UINT item, UINT flags) {
    // A position past the end gives -1. The search by command id below skips separators and
    // popups, because a popup's Id is a handle that could equal a command id; a popup is therefore
    // reached by position alone.
    if (flags & MF_BYPOSITION) return item < items.size() ? static_cast<int>(item) : -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (!(items[i].Flags & (MF_SEPARATOR | MF_POPUP)) && items[i].Id == item) return static_cast<int>(i);
    return -1;
}

} // namespace

namespace win {

// The list is emptied first, so an unknown handle gives false and leaves no entries from an
// earlier call.
bool MenuEntries(HMENU menu, std::vector<TMenuEntry>& out) {
    out.clear();
    auto* items = Items(menu);
    if (!items) return false;
    for (const TNativeItem& it : *items) {
        TMenuEntry e;
        e.Flags = it.Flags;
        e.Id = it.Id;
        size_t tab = it.Text.find('\t');
        // The text is cut at its first tab: "Open", a tab and "Ctrl+O" give Text "Open" and
        // ShortCut "Ctrl+O". Without a tab the position is npos and substr takes the whole text.
        e.Text = it.Text.substr(0, tab);
        if (tab != String::npos) e.ShortCut = it.Text.substr(tab + 1);
        // Destroying a sub-menu directly leaves its item in the parent, so the handle is looked up
        // before it is passed on as Sub.
        if ((it.Flags & MF_POPUP) && Items(reinterpret_cast<HMENU>(it.Id))) e.Sub = reinterpret_cast<HMENU>(it.Id);
        out.push_back(std::move(e));
    }
    return true;
}

} // namespace win

HMENU CreatePopupMenu() {
    static uintptr_t next = 0x4D00;
    // The counter only grows: the first handle is 0x4D04, the next 0x4D08. The empty map entry
    // made below is what makes the handle count as a menu.
    next += 4;
    Menus()[next];
    return reinterpret_cast<HMENU>(next);
}

HMENU CreateMenu() { return CreatePopupMenu(); }

BOOL DestroyMenu(HMENU menu) {
    auto* items = Items(menu);
    if (!items) return FALSE;
    // A menu takes its sub-menus with it, as the system's does.
    std::vector<HMENU> subs;
    // The handles are copied out because the erase below frees the vector that items points to.
    for (const TNativeItem& it : *items)
        if (it.Flags & MF_POPUP) subs.push_back(reinterpret_cast<HMENU>(it.Id));
    // Erasing before the recursion means that a menu met again among its own sub-menus is no
    // longer found, and the recursion ends.
    Menus().erase(reinterpret_cast<uintptr_t>(menu));
    for (HMENU sub : subs) DestroyMenu(sub);
    return TRUE;
}

HMENU GetSubMenu(HMENU menu, int pos) {
    auto* items = Items(menu);
    if (!items || pos < 0 || static_cast<size_t>(pos) >= items->size()) return nullptr;
    const TNativeItem& it = (*items)[static_cast<size_t>(pos)];
    return (it.Flags & MF_POPUP) && Items(reinterpret_cast<HMENU>(it.Id)) ? reinterpret_cast<HMENU>(it.Id) : nullptr;
}

DWORD EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    auto* items = Items(menu);
    if (!items) return 0xFFFFFFFF;
    int i = Find(*items, item, enable);
    if (i < 0) return 0xFFFFFFFF;
    UINT& f = (*items)[static_cast<size_t>(i)].Flags;
    DWORD before = f & (MF_GRAYED | MF_DISABLED);
    // Both bits are cleared and then taken from enable, so MF_ENABLED, which is 0, makes the item
    // usable again. Check marks and other flags stay.
    f = (f & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return before;
}

BOOL IsMenu(HMENU menu) { return Items(menu) ? TRUE : FALSE; }

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, const char* text) {
    auto* items = Items(menu);
    if (!items) return FALSE;
    TNativeItem item;
    // MF_BYPOSITION tells how to read an argument and is not a state, so it stays out of what
    // GetMenuState returns.
    item.Flags = flags & ~MF_BYPOSITION;
    // A popup must name a menu that exists now; otherwise nothing is added.
    if ((flags & MF_POPUP) && !Items(reinterpret_cast<HMENU>(id))) return FALSE;
    item.Id = flags & MF_SEPARATOR ? 0 : id;
    if (!(flags & MF_SEPARATOR) && text) item.Text = text;
    items->push_back(std::move(item));
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) {
    auto* items = Items(menu);
    if (!items) return FALSE;
    int i = Find(*items, item, flags);
    if (i < 0) return FALSE;
    // A copy, because the erase destroys the item while its Flags and Id are still needed to
    // destroy the sub-menu.
    TNativeItem gone = (*items)[static_cast<size_t>(i)];
    items->erase(items->begin() + i);
    if (gone.Flags & MF_POPUP) DestroyMenu(reinterpret_cast<HMENU>(gone.Id));
    return TRUE;
}

int GetMenuItemCount(HMENU menu) {
    auto* items = Items(menu);
    // An unknown menu gives -1, an empty one 0.
    return items ? static_cast<int>(items->size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int pos) {
    auto* items = Items(menu);
    if (!items || pos < 0 || static_cast<size_t>(pos) >= items->size()) return 0xFFFFFFFF;
    const TNativeItem& it = (*items)[static_cast<size_t>(pos)];
    return it.Flags & (MF_SEPARATOR | MF_POPUP) ? 0xFFFFFFFF : static_cast<UINT>(it.Id);
}

// The text comes back whole, with any tab and shortcut. An unknown menu, a missing item and an
// item without text all give an empty string.
String GetMenuString(HMENU menu, UINT item, UINT flags) {
    auto* items = Items(menu);
    if (!items) return {};
    int i = Find(*items, item, flags);
    return i < 0 ? String() : (*items)[static_cast<size_t>(i)].Text;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    auto* items = Items(menu);
    if (!items) return 0xFFFFFFFF;
    int i = Find(*items, item, flags);
    return i < 0 ? 0xFFFFFFFF : (*items)[static_cast<size_t>(i)].Flags;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
    auto* items = Items(menu);
    if (!items) return 0xFFFFFFFF;
    int i = Find(*items, item, check);
    if (i < 0) return 0xFFFFFFFF;
    UINT& f = (*items)[static_cast<size_t>(i)].Flags;
    DWORD before = f & MF_CHECKED;
    // The same argument carries MF_BYPOSITION for Find, so just the check bit is taken from it.
    f = (f & ~MF_CHECKED) | (check & MF_CHECKED);
    return before;
}

} // namespace kx
