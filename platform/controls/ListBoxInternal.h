// What the combo box window shares with the list box window: its pop-up (or,
// for CBS_SIMPLE, child) list, and the list's reports back to its combo box.
#pragma once

#include "platform/controls/StdCtrlsLists.h"

namespace kx::lists {

// Makes the list of a combo box: a child for CBS_SIMPLE, else a pop-up
// owned by the combo box's form that never activates. ListStyle carries the
// LBS_ bits (sorting, owner draw).
HWND CreateComboList(HWND Combo, DWORD ListStyle, bool Child);

// What a combo box's list tells its combo box.
enum TComboListEvent {
    cleSelChange, // the highlight moved (keys, pointer, a click)
    cleAccept,    // a release or Enter over the list: take the highlight
    cleCancel,    // a press outside, Escape or a lost capture
    cleDblClk
};
void ComboListEvent(HWND Combo, TComboListEvent Event);

// The height of a line of the font (the stock GUI font for null).
int LineHeight(HFONT Font);

// The case-insensitive comparison the lists sort and search with.
int CompareItemText(const String& A, const String& B);
bool StartsWithText(const String& Text, const String& Prefix);

} // namespace kx::lists
