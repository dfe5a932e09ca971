// Dialogs built in code: the average character size and dialog units that
// lay them out, and the system's message box (a modal form of buttons, an
// icon and the text), which a skinned message box replaces later.
#pragma once

#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrlsButton.h"
#include "platform/rtl/Numbers.h"

namespace kx {

// The kinds of message dialog and of their buttons; a button set is a 16-bit
// set over the kinds, in this order.
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

// The average width of the letters A..Z a..z and the line height of the
// canvas's font: the base of dialog units.
TPoint GetAveCharSize(TCanvas* Canvas);
// Dialog units to pixels: 4 units a character across, 8 a line down.
inline Integer DialogUnitsToPixelsX(Integer Units, const TPoint& AveChar) { return MulDiv(Units, AveChar.X, 4); }
inline Integer DialogUnitsToPixelsY(Integer Units, const TPoint& AveChar) { return MulDiv(Units, AveChar.Y, 8); }

// The system's message box (window class "TMessageForm"), modal over the
// application's windows and owned by Owner's top-level window: the answer is
// the ID of the button chosen. Escape answers IDCANCEL where there is a
// Cancel button (IDOK in a box with OK alone) and nothing otherwise; Enter
// chooses the default button, Space the focused one. The Help button of
// MB_HELP sends WM_HELP to the owner and leaves the box open. An icon type
// beeps as the box opens. An empty caption reads "Error". Zero when the box
// could not be shown or the application ended while it showed.
int MessageBox(HWND Owner, const String& Text, const String& Caption, UINT Type);
inline int MessageBoxW(HWND Owner, const String& Text, const String& Caption, UINT Type) {
    return MessageBox(Owner, Text, Caption, Type);
}

} // namespace kx
