// Dialogs built in code: the average character size and dialog units that
// lay them out, and the system's message box (a modal form of buttons, an
// icon and the text), which a skinned message box replaces later.
#pragma once

#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrlsButton.h"
#include "platform/rtl/Numbers.h"

namespace kx {

// Message box buttons, icons, default button and help.
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFBUTTON4 = 0x00000300;
constexpr UINT MB_DEFMASK = 0x00000F00;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_HELP = 0x00004000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDHELP = 9;

// The average width of the letters A..Z a..z and the line height of the
// canvas's font: the base of dialog units.
TPoint GetAveCharSize(TCanvas* Canvas);
// Dialog units to pixels: 4 units a character across, 8 a line down.
inline Integer DialogUnitsToPixelsX(Integer Units, const TPoint& AveChar) { return MulDiv(Units, AveChar.X, 4); }
inline Integer DialogUnitsToPixelsY(Integer Units, const TPoint& AveChar) { return MulDiv(Units, AveChar.Y, 8); }

// The system's message box, modal over the application's windows: the
// answer is the ID of the button chosen. Escape answers IDCANCEL where there
// is a Cancel button (IDOK in a box with OK alone) and nothing otherwise;
// Enter chooses the default button. The Help button of MB_HELP sends WM_HELP
// to the owner and leaves the box open. A null caption reads "Error". Zero
// when the box could not be shown.
int MessageBox(HWND Owner, const char* Text, const char* Caption, UINT Type);
inline int MessageBoxW(HWND Owner, const char* Text, const char* Caption, UINT Type) {
    return MessageBox(Owner, Text, Caption, Type);
}

} // namespace kx
