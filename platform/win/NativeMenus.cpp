// Native pop-up menus as data. A handle is a number handed out once, so a
// destroyed menu's handle never names a later one.
#include <map>
#include <vector>

#include "platform/win/Windows.h"

namespace kx {

namespace {

struct TNativeItem {
    UINT Flags = 0;
    UINT_PTR Id = 0;
    String Text;
};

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
    if (flags & MF_BYPOSITION) return item < items.size() ? static_cast<int>(item) : -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (!(items[i].Flags & MF_SEPARATOR) && items[i].Id == item) return static_cast<int>(i);
    return -1;
}

} // namespace

HMENU CreatePopupMenu() {
    static uintptr_t next = 0x4D00;
    next += 4;
    Menus()[next];
    return reinterpret_cast<HMENU>(next);
}

BOOL DestroyMenu(HMENU menu) { return Menus().erase(reinterpret_cast<uintptr_t>(menu)) ? TRUE : FALSE; }

BOOL IsMenu(HMENU menu) { return Items(menu) ? TRUE : FALSE; }

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, const char* text) {
    auto* items = Items(menu);
    if (!items) return FALSE;
    TNativeItem item;
    item.Flags = flags & ~MF_BYPOSITION;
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
    items->erase(items->begin() + i);
    return TRUE;
}

int GetMenuItemCount(HMENU menu) {
    auto* items = Items(menu);
    return items ? static_cast<int>(items->size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int pos) {
    auto* items = Items(menu);
    if (!items || pos < 0 || static_cast<size_t>(pos) >= items->size()) return 0xFFFFFFFF;
    const TNativeItem& it = (*items)[static_cast<size_t>(pos)];
    return it.Flags & MF_SEPARATOR ? 0xFFFFFFFF : static_cast<UINT>(it.Id);
}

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
    f = (f & ~MF_CHECKED) | (check & MF_CHECKED);
    return before;
}

} // namespace kx
