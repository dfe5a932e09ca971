// What the drop-down windows of the combo boxes and the value edits share:
// a pop-up tool window that never takes activation, shown at a screen
// point and hidden again, made layered while it is blended and faded in.
#pragma once

#include <memory>

#include "platform/controls/Controls.h"

namespace kx {

// The combo boxes' drop-down lists: a hidden pop-up tool window that takes
// child controls, never shown while designing, saves what it covers (on
// top of the list's own class style) and casts a shadow where the system
// draws one.
void SetPopupListStyle(TControl* List);
void SetPopupListParams(TCreateParams& Params);
// The value edits' drop-downs (the calendar, the track bar): the same
// pop-up tool window without child controls, its children not clipped and
// CS_SAVEBITS its whole class style.
void SetEditPopupStyle(TControl* Popup);
void SetEditPopupParams(TCreateParams& Params);
// Before a drop-down shows: its layered style follows Blend, and a new
// opacity Value is set (0 when the list fades in by Animation); Old* keep
// what the window has.
void PreparePopupListBlend(HWND Wnd, bool Blend, Byte Value, bool Animation, bool& OldBlend, Byte& OldValue);
// Shows the window at Origin (screen) on top without activation or a size
// change; hides it again.
void ShowPopupAt(TWinControl* Popup, const TPoint& Origin);
void HidePopup(TWinControl* Popup);
// Raises Wnd's opacity from 0 to Value in steps of Value div 15 (at least
// 1), one step each time more than 5 ms have passed; no message is
// dispatched meanwhile.
void FadeInWithoutMessages(HWND Wnd, Byte Value);

// What a combo box's drop-down window keeps: its layered style and opacity
// as last set, and whether the window still exists.
struct TkxPopupListState {
    bool FOldAlphaBlend = false;
    Byte FOldAlphaBlendValue = 0;
    // Cleared when the window goes, so that a message pump during the
    // fade never touches a freed list.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);

    ~TkxPopupListState() { *FAlive = false; }
};

} // namespace kx
