// The window system's public calls, shaped as the Windows user-interface API.
// Windows, window procedures and the message queue, geometry and z-order,
// activation, focus, capture, timers, cursors, caret, keyboard state,
// painting, window regions, layered windows, monitors and system facts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/rtl/Handles.h"
#include "platform/rtl/Types.h"
#include "platform/win/Clock.h"
#include "platform/win/Messages.h"

namespace kx {

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

inline const char* MAKEINTRESOURCE(UINT id) { return reinterpret_cast<const char*>(static_cast<uintptr_t>(id)); }
inline bool IS_INTRESOURCE(const char* p) { return (reinterpret_cast<uintptr_t>(p) >> 16) == 0; }
inline const char* const IDC_ARROW = MAKEINTRESOURCE(IDC_ARROW_ID);
inline const char* const IDC_IBEAM = MAKEINTRESOURCE(IDC_IBEAM_ID);
inline const char* const IDC_WAIT = MAKEINTRESOURCE(IDC_WAIT_ID);
inline const char* const IDC_CROSS = MAKEINTRESOURCE(IDC_CROSS_ID);
inline const char* const IDC_UPARROW = MAKEINTRESOURCE(IDC_UPARROW_ID);
inline const char* const IDC_SIZE = MAKEINTRESOURCE(IDC_SIZE_ID);
inline const char* const IDC_ICON = MAKEINTRESOURCE(IDC_ICON_ID);
inline const char* const IDC_SIZENWSE = MAKEINTRESOURCE(IDC_SIZENWSE_ID);
inline const char* const IDC_SIZENESW = MAKEINTRESOURCE(IDC_SIZENESW_ID);
inline const char* const IDC_SIZEWE = MAKEINTRESOURCE(IDC_SIZEWE_ID);
inline const char* const IDC_SIZENS = MAKEINTRESOURCE(IDC_SIZENS_ID);
inline const char* const IDC_SIZEALL = MAKEINTRESOURCE(IDC_SIZEALL_ID);
inline const char* const IDC_NO = MAKEINTRESOURCE(IDC_NO_ID);
inline const char* const IDC_HAND = MAKEINTRESOURCE(IDC_HAND_ID);
inline const char* const IDC_APPSTARTING = MAKEINTRESOURCE(IDC_APPSTARTING_ID);
inline const char* const IDC_HELP = MAKEINTRESOURCE(IDC_HELP_ID);
inline const char* const IDI_APPLICATION = MAKEINTRESOURCE(32512);
inline const char* const IDI_HAND = MAKEINTRESOURCE(32513);
inline const char* const IDI_QUESTION = MAKEINTRESOURCE(32514);
inline const char* const IDI_EXCLAMATION = MAKEINTRESOURCE(32515);
inline const char* const IDI_ASTERISK = MAKEINTRESOURCE(32516);
inline const char* const IDI_WINLOGO = MAKEINTRESOURCE(32517);
inline const char* const IDI_ERROR = IDI_HAND;
inline const char* const IDI_WARNING = IDI_EXCLAMATION;
inline const char* const IDI_INFORMATION = IDI_ASTERISK;

// ---- classes ----
ATOM RegisterClass(const WNDCLASS* wc);
ATOM RegisterClassEx(const WNDCLASSEX* wc);
BOOL UnregisterClass(const char* className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* out);
BOOL GetClassInfoEx(HINSTANCE instance, const char* className, WNDCLASSEX* out);
int GetClassName(HWND hwnd, char* buffer, int maxCount); // UTF-8, NUL-terminated, returns the length copied
String GetClassNameString(HWND hwnd);
ULONG_PTR GetClassLongPtr(HWND hwnd, int index);
ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value);
DWORD GetClassLong(HWND hwnd, int index);
DWORD SetClassLong(HWND hwnd, int index, LONG value);
HINSTANCE GetModuleHandle(const char* name); // a fixed instance for the process

// ---- windows ----
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
HWND CreateWindow(const char* className, const char* windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd); // the window and all its ancestors
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetParent(HWND hwnd);        // parent of a child, owner of a pop-up
HWND SetParent(HWND hwnd, HWND newParent);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetWindow(HWND hwnd, UINT cmd);
HWND GetTopWindow(HWND hwnd);     // NULL: the topmost top-level window
HWND GetDesktopWindow();
HWND FindWindow(const char* className, const char* windowName);
// The next child of parent after childAfter (the first without it) with that class and text (null: any);
// a null parent searches the top-level windows.
HWND FindWindowEx(HWND parent, HWND childAfter, const char* className, const char* windowName);
BOOL EnumChildWindows(HWND parent, const std::function<BOOL(HWND)>& callback);
BOOL EnumWindows(const std::function<BOOL(HWND)>& callback); // top-level, front to back
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND parent, int id);
BOOL SetWindowText(HWND hwnd, const char* text);
int GetWindowText(HWND hwnd, char* buffer, int maxCount);
int GetWindowTextLength(HWND hwnd);
String GetWindowTextString(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable); // returns TRUE when the window was disabled before
// Window properties by name (case-insensitive) or by atom (MAKEINTRESOURCE-style integer).
BOOL SetProp(HWND hwnd, const char* name, HANDLE data);
HANDLE GetProp(HWND hwnd, const char* name);
HANDLE RemoveProp(HWND hwnd, const char* name);
BOOL IsWindowUnicode(HWND hwnd);

// A real function pointer that calls the given callable; the class library
// binds object methods as window procedures with it. At most a few thousand
// live at once.
WNDPROC CreateWndProcThunk(std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> method);
void FreeWndProcThunk(WNDPROC thunk);

// ---- messages and queue ----
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL SendNotifyMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam); // hwnd NULL: a thread message
BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Returns 0 for WM_QUIT, 1 otherwise. When nothing is pending it waits: with
// the manual or auto-step clock it moves time to the next timer; with the
// real clock it blocks in Desktop::WaitForInput. When nothing can ever
// arrive (no timer, nothing to paint, no input source) it raises
// EInvalidOperation instead of hanging.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL WaitMessage();
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
DWORD GetQueueStatus(UINT flags);
BOOL InSendMessage();
UINT RegisterWindowMessage(const char* name);
DWORD GetMessageTime();
DWORD GetMessagePos();
// Move and size tracking (a press on HTCAPTION or a sizing code, or
// WM_SYSCOMMAND SC_MOVE / SC_SIZE) is a modal loop inside DefWindowProc, as
// on the real system: WM_GETMINMAXINFO, WM_ENTERSIZEMOVE and capture, then
// each pointer move taken from the queue becomes WM_MOVING / WM_SIZING and a
// SetWindowPos (or, with full-window drag off, a move of the drag outline),
// while other messages are dispatched; the button release or Enter ends it,
// Escape or a loss of capture puts the window back; WM_CAPTURECHANGED and
// WM_EXITSIZEMOVE come last and only then does DefWindowProc return. The
// drag starts from the point in the press message. On the manual clock, a
// loop that finds nothing more queued ends as on a release, so a test queues
// the whole gesture before pumping.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Chained subclassing of a window: procedures called the last installed
// first, each passing a message on with DefSubclassProc; the window's own
// procedure comes last. A link (procedure and id) is removed wherever it
// stands in the chain; installing it again only changes its reference data.
using SUBCLASSPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM, UINT_PTR Id, DWORD_PTR RefData);
BOOL SetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR refData);
BOOL GetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR* refData);
BOOL RemoveWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id);
LRESULT DefSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Not of the system's interface, for the class library's subclass object:
// whether the link runs first (the newest of the chain, whose dispatcher is
// the window's procedure), and the procedure the chain stands in front of
// (null without a chain).
BOOL IsFirstWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id);
WNDPROC GetSubclassedWindowProc(HWND hwnd);
DWORD GetCurrentThreadId();
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);

// ---- clock and timers ----
DWORD GetTickCount();
uint64_t GetTickCount64();
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
void Sleep(DWORD ms); // advances a manual clock instead of sleeping
UINT GetDoubleClickTime();
BOOL SetDoubleClickTime(UINT ms);

// ---- geometry and z-order ----
BOOL GetWindowRect(HWND hwnd, RECT* rect);    // screen coordinates
BOOL GetClientRect(HWND hwnd, RECT* rect);    // (0, 0, width, height)
BOOL ClientToScreen(HWND hwnd, POINT* pt);
BOOL ScreenToClient(HWND hwnd, POINT* pt);
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
int MapWindowRect(HWND from, HWND to, RECT* rect);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL BringWindowToTop(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int cmd);           // returns TRUE when the window was visible before
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp);
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp);
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
// Lines up the minimised children of a window from its bottom-left corner;
// the height of one row of them, 0 when there are none.
UINT ArrangeIconicWindows(HWND parent);
HWND WindowFromPoint(POINT pt);
HWND ChildWindowFromPoint(HWND parent, POINT pt);             // client coordinates of parent
HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags);
HWND RealChildWindowFromPoint(HWND parent, POINT pt);

// ---- activation, focus, capture ----
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme);

// ---- keyboard and cursor ----
SHORT GetKeyState(int vk);       // high bit: down; low bit: toggled
SHORT GetAsyncKeyState(int vk);
BOOL GetKeyboardState(BYTE* keys256);
BOOL SetKeyboardState(const BYTE* keys256);
UINT MapVirtualKey(UINT code, UINT mapType);
BOOL GetCursorPos(POINT* pt);
BOOL SetCursorPos(int x, int y); // moves the pointer as the user would
HCURSOR LoadCursor(HINSTANCE instance, const char* name); // standard IDC_ ids with a NULL instance
HICON LoadIcon(HINSTANCE instance, const char* name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
int ShowCursor(BOOL show);
UINT CursorResourceId(HCURSOR cursor); // the IDC_ id of a standard cursor, 0 otherwise
BOOL ClipCursor(const RECT* rect);

// ---- caret ----
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* pt);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT ms);

// ---- painting ----
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);  // client coordinates; NULL rect: whole client
BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL ValidateRgn(HWND hwnd, HRGN rgn);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN rgn, UINT flags);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
HDC GetDC(HWND hwnd);       // NULL: the screen
HDC GetWindowDC(HWND hwnd);
HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags);
int ReleaseDC(HWND hwnd, HDC dc);
HWND WindowFromDC(HDC dc);
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN updateRgn, RECT* update,
                   UINT flags);
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);
BOOL LockWindowUpdate(HWND hwnd);
// A count that moves on with every change that may alter what of a window
// shows (a window's place, size, client area, style, shape, parent, order,
// birth or death, a surface's size): a paint that reads it before and after
// some work knows whether its device context's clip may be another now.
// 0 for a stale handle.
uint64_t WindowLayoutGeneration(HWND hwnd);

// ---- window regions and layered windows ----
int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw); // the region then belongs to the window
int GetWindowRgn(HWND hwnd, HRGN rgn);              // copies into rgn; returns its type or ERROR (0)
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags);
BOOL UpdateLayeredWindow(HWND hwnd, HDC dstScreen, const POINT* dstPos, const SIZE* size, HDC src,
                         const POINT* srcPos, COLORREF key, const BLENDFUNCTION* blend, DWORD flags);

// ---- monitors and system facts ----
HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
HMONITOR MonitorFromPoint(POINT pt, DWORD flags);
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info);
int GetSystemMetrics(int index);
BOOL SystemParametersInfo(UINT action, UINT uiParam, void* pvParam, UINT winIni);
DWORD GetVersion();          // low byte major, next byte minor, high word build
void SetWindowsVersion(DWORD major, DWORD minor, DWORD build); // for tests; 10.0.19045 by default
BOOL MessageBeep(UINT type);
const std::vector<UINT>& MessageBeeps(); // every MessageBeep type since the last reset
void ClearMessageBeeps();

// ---- clipboard ----
// CF_UNICODETEXT data is NUL-terminated UTF-16 (WideChar), CF_TEXT and
// CF_OEMTEXT NUL-terminated UTF-8; SetClipboardData copies it and returns
// the clipboard's copy, GetClipboardData's pointer lives until the
// clipboard changes.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE data); // CF_BITMAP: an HBITMAP, which the clipboard then owns
HANDLE GetClipboardData(UINT format);              // CF_BITMAP: an HBITMAP owned by the clipboard
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetClipboardOwner();
// Text for CF_TEXT / CF_UNICODETEXT as UTF-8; the clipboard must be open for setting.
BOOL SetClipboardText(const String& text);
String GetClipboardText();

} // namespace kx

namespace kx {

struct NONCLIENTMETRICS {
    UINT cbSize = sizeof(NONCLIENTMETRICS);
    int iBorderWidth = 0;
    int iScrollWidth = 0;
    int iScrollHeight = 0;
    int iCaptionWidth = 0;
    int iCaptionHeight = 0;
    LOGFONT lfCaptionFont{};
    int iSmCaptionWidth = 0;
    int iSmCaptionHeight = 0;
    LOGFONT lfSmCaptionFont{};
    int iMenuWidth = 0;
    int iMenuHeight = 0;
    LOGFONT lfMenuFont{};
    LOGFONT lfStatusFont{};
    LOGFONT lfMessageFont{};
    int iPaddedBorderWidth = 0;
};

} // namespace kx

namespace kx {

// ---- deferred positioning ----
struct HDWP__ {
    int unused;
};
using HDWP = HDWP__*;
HDWP BeginDeferWindowPos(int count);
HDWP DeferWindowPos(HDWP info, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL EndDeferWindowPos(HDWP info); // applies the positions in the order they were deferred

// ---- the standard scroll bars of a window (WS_HSCROLL / WS_VSCROLL) ----
// Setting a range that needs no bar hides it (unless SIF_DISABLENOSCROLL), one
// that needs a bar shows it; either changes the frame. Presses on a bar send
// WM_HSCROLL / WM_VSCROLL: the arrows SB_LINE*, the track SB_PAGE*, a drag of
// the thumb SB_THUMBTRACK then SB_THUMBPOSITION, and SB_ENDSCROLL at release.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
// The bar's screen rectangle, its arrow size and thumb (from the bar's top or
// left) and the states of the bar and its parts (rgstate 1..5: the low
// arrow, the track before the thumb, the thumb, the track after, the high
// arrow): invisible without the bar or the thumb, unavailable when there is
// nothing to scroll, pressed while a press holds them. OBJID_VSCROLL or
// OBJID_HSCROLL; FALSE for other objects, a bad cbSize or a stale window.
BOOL GetScrollBarInfo(HWND hwnd, LONG idObject, SCROLLBARINFO* info);

} // namespace kx

namespace kx {

// ---- multiple-document interface ----
// The "MDICLIENT" class holds the documents' child windows of a frame. The
// client is created with a CLIENTCREATESTRUCT in lpCreateParams; a child
// comes from WM_MDICREATE and sees the MDICREATESTRUCT through its
// CREATESTRUCT's lpCreateParams. The frame's window procedure passes what
// it does not handle to DefFrameProc, a child's to DefMDIChildProc.
struct CLIENTCREATESTRUCT {
    HMENU hWindowMenu = nullptr;
    UINT idFirstChild = 0;
};

struct MDICREATESTRUCT {
    const char* szClass = nullptr;
    const char* szTitle = nullptr;
    HINSTANCE hOwner = nullptr;
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    int cx = CW_USEDEFAULT;
    int cy = CW_USEDEFAULT;
    DWORD style = 0;
    LPARAM lParam = 0;
};

constexpr DWORD MDIS_ALLCHILDSTYLES = 0x0001;
constexpr WPARAM MDITILE_VERTICAL = 0x0000;
constexpr WPARAM MDITILE_HORIZONTAL = 0x0001;
constexpr WPARAM MDITILE_SKIPDISABLED = 0x0002;
constexpr WPARAM MDITILE_ZORDER = 0x0004;

// The client asks itself, through the queue, to fit its scroll bars to the
// documents again.
constexpr UINT WM_MDICALCCHILDSCROLL = 0x003F;

// ---- menus ----
// Native menus: items with a text, a command id and flags. The library
// paints its own menus; these are the system's, for windows without a skin.
// The MDI client keeps its documents' list in the frame's window menu here.
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;

HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, const char* text);
// Removes an item, by command id or by position (MF_BYPOSITION).
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu); // -1 for a stale handle
UINT GetMenuItemID(HMENU menu, int pos); // 0xFFFFFFFF for a separator or a missing item
// The item's text without its flags; empty for a missing item.
String GetMenuString(HMENU menu, UINT item, UINT flags);
// The item's flags (MF_CHECKED, MF_SEPARATOR, ...), 0xFFFFFFFF for a missing item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// The previous check state, 0xFFFFFFFF for a missing item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);

// Menu bars and pop-up menus the system draws. An item's text may carry its
// short-cut text after a tab ("&Save\tCtrl+S"); MF_POPUP items take the
// sub-menu's handle as their id. The menu loop (a click on the bar, Alt or
// F10, TrackPopupMenu) sends WM_ENTERMENULOOP, WM_INITMENU,
// WM_INITMENUPOPUP, WM_MENUSELECT and WM_EXITMENULOOP to the owner and posts
// WM_COMMAND for the item picked. On the manual clock a loop returns once
// the queue is used up: a menu opened from the bar stays open for the input
// that follows, one tracked with TPM_RETURNCMD closes as cancelled.
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_RADIOCHECK = 0x0200;
constexpr UINT MF_MOUSESELECT = 0x8000;
constexpr UINT MF_SYSMENU = 0x2000;
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;
constexpr WPARAM MNC_IGNORE = 0;
constexpr WPARAM MNC_CLOSE = 1;
constexpr WPARAM MNC_EXECUTE = 2;
constexpr WPARAM MNC_SELECT = 3;
// The class name of the system's pop-up menu windows.
inline constexpr const char* kPopupMenuClass = "#32768";

HMENU CreateMenu();
// The sub-menu of an MF_POPUP item (by position), null otherwise.
HMENU GetSubMenu(HMENU menu, int pos);
// The previous MF_GRAYED / MF_DISABLED state, 0xFFFFFFFF for a missing item.
DWORD EnableMenuItem(HMENU menu, UINT item, UINT enable);
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
// Repaints the bar (SetMenu lays it out again). The bar stands right above
// the client area, so a window that computes its own frame leaves room for
// it (SM_CYMENU a row) and calls this after painting the frame.
BOOL DrawMenuBar(HWND hwnd);
// The bar item under a screen point, -1 for none.
int MenuItemFromPoint(HWND hwnd, HMENU menu, POINT screen);
// An item's rectangle in screen coordinates: on the bar when hwnd is the
// bar's window, else in the open pop-up that shows the menu.
BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT pos, RECT* rect);
// The command picked with TPM_RETURNCMD (0 when none), else TRUE / FALSE.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* ignored);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const void* params);
// Closes the menu that is open, without a command.
BOOL EndMenu();

LRESULT DefFrameProc(HWND hwnd, HWND client, UINT msg, WPARAM wParam, LPARAM lParam);
// Ctrl+F4 closes the active document, Ctrl+F6 (or Ctrl+Tab) activates the
// next one, with Shift the previous one: true when the key was taken.
BOOL TranslateMDISysAccel(HWND client, const MSG* msg);
LRESULT DefMDIChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The documents of an MDI client, front to back (hidden ones included).
std::vector<HWND> MDIChildWindows(HWND client);

} // namespace kx
