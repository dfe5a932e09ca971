// The native menus as the menu bar and the menu loop read them. Not for use
// outside platform/win.
#pragma once

#include <vector>

#include "platform/win/WindowSystem.h"

namespace kx::win {

struct TMenuEntry {
    UINT Flags = 0;
    UINT_PTR Id = 0;
    String Text;       // the caption, without the short-cut text
    String ShortCut;   // what followed the tab
    HMENU Sub = nullptr;
    bool Separator() const { return (Flags & MF_SEPARATOR) != 0; }
    bool Disabled() const { return (Flags & (MF_GRAYED | MF_DISABLED)) != 0; }
};

// The items of a menu; false for a stale handle.
bool MenuEntries(HMENU menu, std::vector<TMenuEntry>& out);

// The bar of a window with a menu (window coordinates): rows of SM_CYMENU,
// wrapped when the items do not fit.
struct TMenuBarLayout {
    TRect Bar;
    std::vector<TRect> Items; // by position; empty for hidden
};
bool HasMenuBar(TWnd* w);
// Where the bar of a window stands now, above its client area.
TMenuBarLayout LayoutMenuBar(TWnd* w);
// The rows a bar between these columns needs.
Integer MenuBarHeight(TWnd* w, Integer left, Integer right);
void PaintMenuBar(TWnd* w, HDC windowDC);
// The bar item under a screen point, -1 for none.
int MenuBarItemAt(TWnd* w, TPoint screen);

// The item the loop shows selected on a window's bar (-1: none).
int MenuBarSelection(TWnd* w);
bool MenuBarItemOpen(TWnd* w);

// The menu loop.
bool MenuModeActive();
// Input while a menu is open: true when the menu took it.
bool MenuInput(const TInputEvent& ev);
void EnterMenuFromBar(TWnd* w, int item, bool byMouse, bool open);
void KeyMenu(TWnd* w, LPARAM key);
void MenuWindowGone(TWnd* w);
void ResetMenus();

// Text drawing shared by the bar and the pop-ups.
HFONT CreateMenuFont();

} // namespace kx::win
