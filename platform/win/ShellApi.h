// The shell's notification area ("system tray"): Shell_NotifyIcon and its
// record. The desktop keeps the icons and shows them in a strip at the
// bottom right of the primary monitor, above the windows; presses on an
// icon reach its window as the callback message, as do the notices of the
// info balloon.
#pragma once

#include <vector>

#include "platform/rtl/Handles.h"
#include "platform/rtl/Types.h"
#include "platform/win/Messages.h"

namespace kx {

constexpr DWORD NIM_ADD = 0;
constexpr DWORD NIM_MODIFY = 1;
constexpr DWORD NIM_DELETE = 2;
constexpr DWORD NIM_SETFOCUS = 3;
constexpr DWORD NIM_SETVERSION = 4;

constexpr UINT NIF_MESSAGE = 0x01;
constexpr UINT NIF_ICON = 0x02;
constexpr UINT NIF_TIP = 0x04;
constexpr UINT NIF_STATE = 0x08;
constexpr UINT NIF_INFO = 0x10;
constexpr UINT NIF_GUID = 0x20;
constexpr UINT NIF_REALTIME = 0x40;
constexpr UINT NIF_SHOWTIP = 0x80;

constexpr DWORD NIS_HIDDEN = 0x01;
constexpr DWORD NIS_SHAREDICON = 0x02;

// dwInfoFlags: the balloon's icon.
constexpr DWORD NIIF_NONE = 0x00;
constexpr DWORD NIIF_INFO = 0x01;
constexpr DWORD NIIF_WARNING = 0x02;
constexpr DWORD NIIF_ERROR = 0x03;
constexpr DWORD NIIF_USER = 0x04;
constexpr DWORD NIIF_ICON_MASK = 0x0F;
constexpr DWORD NIIF_NOSOUND = 0x10;

constexpr UINT NOTIFYICON_VERSION = 3;
constexpr UINT NOTIFYICON_VERSION_4 = 4;

// Notices in the callback message's lParam (its low word from version 4 on).
constexpr UINT NIN_SELECT = WM_USER + 0;
constexpr UINT NINF_KEY = 0x1;
constexpr UINT NIN_KEYSELECT = NIN_SELECT | NINF_KEY;
constexpr UINT NIN_BALLOONSHOW = WM_USER + 2;
constexpr UINT NIN_BALLOONHIDE = WM_USER + 3;
constexpr UINT NIN_BALLOONTIMEOUT = WM_USER + 4;
constexpr UINT NIN_BALLOONUSERCLICK = WM_USER + 5;

// Texts are UTF-8 and NUL-terminated within their arrays. The arrays hold
// the longest tip and balloon title (127 characters) and balloon text (511)
// the shell takes, at up to four bytes a character, with their terminators.
struct NOTIFYICONDATA {
    DWORD cbSize = sizeof(NOTIFYICONDATA);
    HWND hWnd = nullptr;
    UINT uID = 0;
    UINT uFlags = 0;
    UINT uCallbackMessage = 0;
    HICON hIcon = nullptr;
    char szTip[4 * 127 + 1] = {};
    DWORD dwState = 0;
    DWORD dwStateMask = 0;
    char szInfo[4 * 511 + 1] = {};
    union {
        UINT uTimeout = 0; // ms the balloon stays (10 to 30 seconds)
        UINT uVersion;     // NIM_SETVERSION: 0, NOTIFYICON_VERSION or NOTIFYICON_VERSION_4
    };
    char szInfoTitle[4 * 127 + 1] = {};
    DWORD dwInfoFlags = 0;
    HICON hBalloonIcon = nullptr; // NIIF_USER
};

// Adds, changes or removes the icon (hWnd, uID). The desktop keeps its own
// copy of the icon, so the caller may destroy theirs. A callback message
// (NIF_MESSAGE) carries, before version 4, wParam = uID and lParam = the
// mouse message (WM_MOUSEMOVE, WM_LBUTTONDOWN ... WM_MBUTTONDBLCLK) or the
// balloon notice; from version 4, wParam = the pointer's screen point
// (MAKEWPARAM(x, y)) and lParam = MAKELPARAM(message, uID). From version 3
// on, a left click adds NIN_SELECT and a right click WM_CONTEXTMENU. FALSE
// for an unknown or stale window, an icon that exists (NIM_ADD) or does not
// (the others), a wrong cbSize, an unknown version.
BOOL Shell_NotifyIcon(DWORD message, const NOTIFYICONDATA* data);

// ---------------------------------------------------------------------------
// Opening a document or address with the desktop's default handler.
//
// Only the verb "open" (or none) is known. The address must be an http,
// https, ftp or mailto address, or an existing file or folder; anything
// else is refused. Without a display the request is only recorded (tests
// read it back); on a desktop the address goes to xdg-open as one argument
// of its argument vector, never through a shell. The answer is above 32 on
// success, else one of the error codes below.
constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_PNF = 3;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_OOM = 8;
constexpr int SE_ERR_NOASSOC = 31;
constexpr int kShellExecuteOk = 42;

HINSTANCE ShellExecute(HWND hwnd, const char* operation, const char* file, const char* parameters,
                       const char* directory, int showCmd);
// The answer of ShellExecute as a number.
inline int ShellExecuteResult(HINSTANCE h) { return static_cast<int>(reinterpret_cast<intptr_t>(h)); }

enum TShellOpenMode { somRecord, somLaunch };
// Recording is the default; the application turns launching on when it
// shows on a display.
void SetShellOpenMode(TShellOpenMode Mode);
TShellOpenMode ShellOpenMode();

struct TShellOpenRecord {
    HWND Owner = nullptr;
    String Verb;
    String Address; // as it went to the handler: files as absolute paths
    String Parameters;
    String Directory;
    int ShowCmd = 0;
    int Result = 0; // the answer given
};
// Every request, refused ones included, oldest first.
const std::vector<TShellOpenRecord>& ShellOpenRecords();
void ClearShellOpenRecords();
// The program run in launch mode ("xdg-open"); tests point it elsewhere.
void SetShellOpenProgram(const String& Program);

// The check alone: the address as it would be handed over (an absolute path
// for a file), or empty when it is refused.
String ShellOpenTarget(const String& Address);

} // namespace kx
