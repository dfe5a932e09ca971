// Message numbers, style bits, flags and message records of the window
// system, with their public numeric values so that code sending raw numbers
// keeps working.
#pragma once

#include <cstdint>

#include "platform/rtl/Handles.h"
#include "platform/rtl/Types.h"

namespace kx {

using UINT_PTR = uintptr_t;
using LONG_PTR = intptr_t;
using ULONG_PTR = uintptr_t;
using DWORD_PTR = uintptr_t;

// Keeps bits 0 to 15 and ignores everything above: 0x12345678 gives 0x5678.
constexpr WORD LOWORD(DWORD_PTR v) { return static_cast<WORD>(v & 0xFFFF); }
// Takes bits 16 to 31, so 0x12345678 gives 0x1234. On a 64-bit value the upper half is dropped by
// the mask.
constexpr WORD HIWORD(DWORD_PTR v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
// The high word is widened to DWORD before the shift; as a plain WORD it would be promoted to int,
// and a value of 0x8000 or more would run into the sign bit. MAKELONG(0x5678, 0x1234) gives
// 0x12345678.
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
// Built from the unsigned DWORD, so a high word of 0x8000 or more is not sign-extended here,
// unlike in MAKELPARAM.
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return MAKELONG(lo, hi); }
// Passing through int32_t sign-extends the result where LPARAM is wider than 32 bits: two words of
// 0xFFFF give -1, not 0xFFFFFFFF.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(static_cast<int32_t>(MAKELONG(lo, hi))); }
constexpr LRESULT MAKELRESULT(WORD lo, WORD hi) { return MAKELPARAM(lo, hi); }
// The cast to SHORT restores negative coordinates, which occur with captured mice and with
// monitors left of the primary one: 0xFFFB reads back as -5. A bare LOWORD would give 65531.
constexpr Integer GET_X_LPARAM(LPARAM l) { return static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(l))); }
constexpr Integer GET_Y_LPARAM(LPARAM l) { return static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(l))); }
// Each coordinate is cut to 16 bits, so only -32768 to 32767 survives the round trip through
// GET_X_LPARAM and GET_Y_LPARAM; 40000 would come back as -25536.
constexpr LPARAM PointToLParam(TPoint p) { return MAKELPARAM(static_cast<WORD>(p.X), static_cast<WORD>(p.Y)); }
// Signed, because the direction is in the sign: a high word of 0xFF88 is -120, one notch towards
// the user.
constexpr SHORT GET_WHEEL_DELTA_WPARAM(WPARAM w) { return static_cast<SHORT>(HIWORD(w)); }
// The low word of the same WPARAM holds the MK_ bits for buttons and keys held down during the
// wheel move.
constexpr WORD GET_KEYSTATE_WPARAM(WPARAM w) { return LOWORD(w); }

// ---- window messages ----
constexpr UINT WM_NULL = 0x0000;
// Arrives before CreateWindowEx has returned, so the creator does not have the handle yet; lParam
// points to a CREATESTRUCT. Answering -1 makes the creation fail.
constexpr UINT WM_CREATE = 0x0001;
// The children still exist at this point; WM_NCDESTROY follows once they are gone.
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
// wParam is one of the SIZE_ values and lParam packs the new client width and height, not the
// outer window size.
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
// Made up by the system while a window has an invalid region, so a handler must validate it,
// normally through BeginPaint and EndPaint, or the message keeps coming back.
constexpr UINT WM_PAINT = 0x000F;
// A request, not a fact: DefWindowProc answers it by destroying the window, while a handler that
// returns 0 keeps the window alive, as BoxProc does.
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUERYENDSESSION = 0x0011;
// Belongs to the thread's queue rather than a window and makes GetMessage return zero. A nested
// loop that takes it has to post it again for the outer loop.
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_QUERYOPEN = 0x0013;
// A non-zero answer says the background is done; with zero, the fErase field of the next
// PAINTSTRUCT stays set.
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_ENDSESSION = 0x0016;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_WININICHANGE = 0x001A;
// Same number as WM_WININICHANGE, so the two cannot both be case labels in one switch.
constexpr UINT WM_SETTINGCHANGE = 0x001A;
constexpr UINT WM_DEVMODECHANGE = 0x001B;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_FONTCHANGE = 0x001D;
constexpr UINT WM_TIMECHANGE = 0x001E;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_CHILDACTIVATE = 0x0022;
constexpr UINT WM_QUEUESYNC = 0x0023;
// lParam points to a MINMAXINFO already filled with defaults; a handler changes just the fields it
// cares about.
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_PAINTICON = 0x0026;
constexpr UINT WM_ICONERASEBKGND = 0x0027;
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_SPOOLERSTATUS = 0x002A;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_DELETEITEM = 0x002D;
constexpr UINT WM_VKEYTOITEM = 0x002E;
constexpr UINT WM_CHARTOITEM = 0x002F;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_SETHOTKEY = 0x0032;
constexpr UINT WM_GETHOTKEY = 0x0033;
constexpr UINT WM_QUERYDRAGICON = 0x0037;
constexpr UINT WM_COMPAREITEM = 0x0039;
constexpr UINT WM_GETOBJECT = 0x003D;
constexpr UINT WM_COMPACTING = 0x0041;
// lParam points to a WINDOWPOS that may still be edited, which is the place to constrain a move
// before it happens; in WM_WINDOWPOSCHANGED it is a report only.
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
// DefWindowProc derives WM_MOVE and WM_SIZE from this message, so a handler that swallows it stops
// both.
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_POWER = 0x0048;
// The data behind lParam is valid only while the message is being handled; a receiver that needs
// it later must copy it.
constexpr UINT WM_COPYDATA = 0x004A;
constexpr UINT WM_CANCELJOURNAL = 0x004B;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_INPUTLANGCHANGEREQUEST = 0x0050;
constexpr UINT WM_INPUTLANGCHANGE = 0x0051;
constexpr UINT WM_TCARD = 0x0052;
constexpr UINT WM_HELP = 0x0053;
constexpr UINT WM_USERCHANGED = 0x0054;
constexpr UINT WM_NOTIFYFORMAT = 0x0055;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_STYLECHANGING = 0x007C;
constexpr UINT WM_STYLECHANGED = 0x007D;
constexpr UINT WM_DISPLAYCHANGE = 0x007E;
constexpr UINT WM_GETICON = 0x007F;
constexpr UINT WM_SETICON = 0x0080;
// Comes before WM_CREATE and must be answered with non-zero, otherwise the window is not created.
constexpr UINT WM_NCCREATE = 0x0081;
// The last message a window gets, and so the place to release per-window data.
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCCALCSIZE = 0x0083;
// lParam holds screen coordinates and the answer is an HT code, which decides what a press at that
// point will do.
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_SYNCPAINT = 0x0088;
// The non-client mouse messages mirror the client ones at a fixed distance of 0x160:
// WM_NCLBUTTONDOWN 0x00A1 matches WM_LBUTTONDOWN 0x0201. They carry an HT code in wParam and
// screen coordinates in lParam.
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_NCRBUTTONUP = 0x00A5;
constexpr UINT WM_NCRBUTTONDBLCLK = 0x00A6;
constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
constexpr UINT WM_NCMBUTTONUP = 0x00A8;
constexpr UINT WM_NCMBUTTONDBLCLK = 0x00A9;
constexpr UINT WM_NCXBUTTONDOWN = 0x00AB;
constexpr UINT WM_NCXBUTTONUP = 0x00AC;
constexpr UINT WM_NCXBUTTONDBLCLK = 0x00AD;
// Lower bound of the keyboard range, for filtering with WM_KEYLAST; it has the same value as
// WM_KEYDOWN.
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
// Posted by TranslateMessage in response to WM_KEYDOWN, so a loop that skips that call delivers
// keys but no characters.
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_DEADCHAR = 0x0103;
// Used in place of WM_KEYDOWN while Alt is held, and for F10. Handlers normally pass it on to
// DefWindowProc, which implements the menu keys and Alt+F4.
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_SYSDEADCHAR = 0x0107;
constexpr UINT WM_UNICHAR = 0x0109;
// The IME composition messages start above this bound, so a filter from WM_KEYFIRST to WM_KEYLAST
// leaves them out.
constexpr UINT WM_KEYLAST = 0x0109;
constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;
constexpr UINT WM_IME_ENDCOMPOSITION = 0x010E;
constexpr UINT WM_IME_COMPOSITION = 0x010F;
constexpr UINT WM_INITDIALOG = 0x0110;
// LOWORD of wParam is the command or control id, HIWORD the notification code; lParam is the
// control's handle, or zero for a menu or accelerator.
constexpr UINT WM_COMMAND = 0x0111;
// The system uses the low four bits of wParam itself, so mask with 0xFFF0 before comparing with an
// SC_ value: dragging by the caption sends 0xF012, which masks to SC_MOVE.
constexpr UINT WM_SYSCOMMAND = 0x0112;
// Produced only when the queue has nothing more pressing, and missed ticks are merged, so counting
// these messages does not measure time.
constexpr UINT WM_TIMER = 0x0113;
// LOWORD of wParam is an SB_ code and HIWORD a thumb position of just 16 bits; longer ranges need
// nTrackPos from SCROLLINFO.
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_MENUCHAR = 0x0120;
constexpr UINT WM_ENTERIDLE = 0x0121;
constexpr UINT WM_MENURBUTTONUP = 0x0122;
constexpr UINT WM_UNINITMENUPOPUP = 0x0125;
constexpr UINT WM_CHANGEUISTATE = 0x0127;
constexpr UINT WM_UPDATEUISTATE = 0x0128;
constexpr UINT WM_QUERYUISTATE = 0x0129;
// The WM_CTLCOLOR messages run without a gap to WM_CTLCOLORSTATIC at 0x0138. Each passes a DC in
// wParam and the control in lParam, and the answer is the background brush, which the handler's
// side still owns.
constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
constexpr UINT WM_CTLCOLOREDIT = 0x0133;
constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
constexpr UINT WM_CTLCOLORBTN = 0x0135;
constexpr UINT WM_CTLCOLORDLG = 0x0136;
constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
// Lower bound for mouse filters; like WM_KEYFIRST it doubles as a real message, here WM_MOUSEMOVE.
constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
// Replaces the second WM_LBUTTONDOWN of a double click, and only for window classes with
// CS_DBLCLKS.
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// Unlike the button messages, this one carries screen coordinates, and it goes to the window with
// the focus rather than to the one under the pointer.
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_XBUTTONDOWN = 0x020B;
constexpr UINT WM_XBUTTONUP = 0x020C;
constexpr UINT WM_XBUTTONDBLCLK = 0x020D;
constexpr UINT WM_MOUSEHWHEEL = 0x020E;
constexpr UINT WM_MOUSELAST = 0x020E;
constexpr UINT WM_PARENTNOTIFY = 0x0210;
constexpr UINT WM_ENTERMENULOOP = 0x0211;
constexpr UINT WM_EXITMENULOOP = 0x0212;
constexpr UINT WM_NEXTMENU = 0x0213;
// wParam names the dragged edge with a WMSZ_ value and lParam points to the drag rectangle in
// screen coordinates, which may be adjusted in place.
constexpr UINT WM_SIZING = 0x0214;
// Sent to the window that loses the mouse capture, also when it released the capture itself, so
// cleanup of a drag belongs here.
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_MOVING = 0x0216;
constexpr UINT WM_POWERBROADCAST = 0x0218;
constexpr UINT WM_DEVICECHANGE = 0x0219;
constexpr UINT WM_MDICREATE = 0x0220;
constexpr UINT WM_MDIDESTROY = 0x0221;
constexpr UINT WM_MDIACTIVATE = 0x0222;
constexpr UINT WM_MDIRESTORE = 0x0223;
constexpr UINT WM_MDINEXT = 0x0224;
constexpr UINT WM_MDIMAXIMIZE = 0x0225;
constexpr UINT WM_MDITILE = 0x0226;
constexpr UINT WM_MDICASCADE = 0x0227;
constexpr UINT WM_MDIICONARRANGE = 0x0228;
constexpr UINT WM_MDIGETACTIVE = 0x0229;
constexpr UINT WM_MDISETMENU = 0x0230;
constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
constexpr UINT WM_EXITSIZEMOVE = 0x0232;
constexpr UINT WM_DROPFILES = 0x0233;
constexpr UINT WM_MDIREFRESHMENU = 0x0234;
constexpr UINT WM_NCMOUSEHOVER = 0x02A0;
constexpr UINT WM_MOUSEHOVER = 0x02A1;
constexpr UINT WM_NCMOUSELEAVE = 0x02A2;
// Arrives only after a TrackMouseEvent request with TME_LEAVE, and each request yields one
// message; tracking must be asked for again on the next mouse move.
constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT WM_UNDO = 0x0304;
// Asks the clipboard owner for data it had promised by setting a format with a null handle.
// WM_RENDERALLFORMATS asks for everything still owed, before the owner goes away.
constexpr UINT WM_RENDERFORMAT = 0x0305;
constexpr UINT WM_RENDERALLFORMATS = 0x0306;
constexpr UINT WM_DESTROYCLIPBOARD = 0x0307;
constexpr UINT WM_DRAWCLIPBOARD = 0x0308;
constexpr UINT WM_QUERYNEWPALETTE = 0x030F;
constexpr UINT WM_PALETTEISCHANGING = 0x0310;
constexpr UINT WM_PALETTECHANGED = 0x0311;
constexpr UINT WM_HOTKEY = 0x0312;
constexpr UINT WM_PRINT = 0x0317;
constexpr UINT WM_PRINTCLIENT = 0x0318;
constexpr UINT WM_APPCOMMAND = 0x0319;
constexpr UINT WM_THEMECHANGED = 0x031A;
constexpr UINT WM_CLIPBOARDUPDATE = 0x031D;
constexpr UINT WM_DWMCOMPOSITIONCHANGED = 0x031E;
// From here to 0x7FFF numbers are private to a window class; two classes may use the same number
// for different things, so such messages must not be broadcast.
constexpr UINT WM_USER = 0x0400;
// From here to 0xBFFF numbers belong to the application and do not collide with the WM_USER
// messages of its controls.
constexpr UINT WM_APP = 0x8000;

// WM_ACTIVATE
constexpr WORD WA_INACTIVE = 0;
constexpr WORD WA_ACTIVE = 1;
// Tells activation by a mouse click from other ways; code that only asks whether the window became
// active should test for anything but WA_INACTIVE.
constexpr WORD WA_CLICKACTIVE = 2;

// WM_MOUSEACTIVATE answers
constexpr LRESULT MA_ACTIVATE = 1;
// Activates the window but discards the click, so no button message follows.
constexpr LRESULT MA_ACTIVATEANDEAT = 2;
constexpr LRESULT MA_NOACTIVATE = 3;
constexpr LRESULT MA_NOACTIVATEANDEAT = 4;

// WM_SIZE
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;
constexpr WPARAM SIZE_MAXSHOW = 3;
constexpr WPARAM SIZE_MAXHIDE = 4;

// WM_SIZING edges
constexpr WPARAM WMSZ_LEFT = 1;
constexpr WPARAM WMSZ_RIGHT = 2;
constexpr WPARAM WMSZ_TOP = 3;
// The corner values are the sums of their edges: top 3 + left 1 = 4, top 3 + right 2 = 5, and
// bottom 6 gives 7 and 8 in the same way.
constexpr WPARAM WMSZ_TOPLEFT = 4;
constexpr WPARAM WMSZ_TOPRIGHT = 5;
constexpr WPARAM WMSZ_BOTTOM = 6;
constexpr WPARAM WMSZ_BOTTOMLEFT = 7;
constexpr WPARAM WMSZ_BOTTOMRIGHT = 8;

// WM_NCCALCSIZE answers
constexpr LRESULT WVR_ALIGNTOP = 0x0010;
constexpr LRESULT WVR_ALIGNLEFT = 0x0020;
constexpr LRESULT WVR_ALIGNBOTTOM = 0x0040;
constexpr LRESULT WVR_ALIGNRIGHT = 0x0080;
constexpr LRESULT WVR_HREDRAW = 0x0100;
constexpr LRESULT WVR_VREDRAW = 0x0200;
// WVR_HREDRAW and WVR_VREDRAW together: 0x0100 | 0x0200.
constexpr LRESULT WVR_REDRAW = 0x0300;
constexpr LRESULT WVR_VALIDRECTS = 0x0400;

// WM_SHOWWINDOW status in LParam
constexpr LPARAM SW_PARENTCLOSING = 1;
// Shares its prefix and number with the ShowWindow commands but not the meaning: 2 is
// SW_SHOWMINIMIZED there. Which one applies depends on whether the value came in a WM_SHOWWINDOW
// message.
constexpr LPARAM SW_OTHERZOOM = 2;
constexpr LPARAM SW_PARENTOPENING = 3;
constexpr LPARAM SW_OTHERUNZOOM = 4;

// WM_PRINT
constexpr LPARAM PRF_CHECKVISIBLE = 0x0001;
// These are bits, so one request can combine the frame, client area, background and children.
constexpr LPARAM PRF_NONCLIENT = 0x0002;
constexpr LPARAM PRF_CLIENT = 0x0004;
constexpr LPARAM PRF_ERASEBKGND = 0x0008;
constexpr LPARAM PRF_CHILDREN = 0x0010;
constexpr LPARAM PRF_OWNED = 0x0020;

// WM_SETICON / WM_GETICON
constexpr WPARAM ICON_SMALL = 0;
// Chooses which of a window's two icons is meant; setting one leaves the other as it was.
constexpr WPARAM ICON_BIG = 1;

// ---- system commands ----
constexpr WPARAM SC_SIZE = 0xF000;
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_NEXTWINDOW = 0xF040;
constexpr WPARAM SC_PREVWINDOW = 0xF050;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_VSCROLL = 0xF070;
constexpr WPARAM SC_HSCROLL = 0xF080;
constexpr WPARAM SC_MOUSEMENU = 0xF090;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_ARRANGE = 0xF110;
constexpr WPARAM SC_RESTORE = 0xF120;
constexpr WPARAM SC_TASKLIST = 0xF130;
constexpr WPARAM SC_SCREENSAVE = 0xF140;
constexpr WPARAM SC_HOTKEY = 0xF150;
constexpr WPARAM SC_DEFAULT = 0xF160;
constexpr WPARAM SC_MONITORPOWER = 0xF170;
constexpr WPARAM SC_CONTEXTHELP = 0xF180;
// The one value here with low bits set: the usual mask 0xFFF0 turns it into 0xF000, which is
// SC_SIZE, so compare it unmasked.
constexpr WPARAM SC_SEPARATOR = 0xF00F;
constexpr WPARAM SC_ICON = SC_MINIMIZE;
constexpr WPARAM SC_ZOOM = SC_MAXIMIZE;

// ---- hit-test codes ----
constexpr LRESULT HTERROR = -2;
// Negative, so hit-test answers must be kept signed. It passes the point on to a window underneath
// in the same thread.
constexpr LRESULT HTTRANSPARENT = -1;
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;
constexpr LRESULT HTSYSMENU = 3;
constexpr LRESULT HTGROWBOX = 4;
// A second name for HTGROWBOX; HTREDUCE and HTZOOM below are likewise aliases of the minimize and
// maximize buttons and cannot stand beside them in a switch.
constexpr LRESULT HTSIZE = 4;
constexpr LRESULT HTMENU = 5;
constexpr LRESULT HTHSCROLL = 6;
constexpr LRESULT HTVSCROLL = 7;
constexpr LRESULT HTMINBUTTON = 8;
constexpr LRESULT HTREDUCE = 8;
constexpr LRESULT HTMAXBUTTON = 9;
constexpr LRESULT HTZOOM = 9;
// The eight sizing codes from here to HTBOTTOMRIGHT follow the order of the WMSZ_ values, shifted
// by 9: HTLEFT 10 becomes WMSZ_LEFT 1 and HTBOTTOMRIGHT 17 becomes WMSZ_BOTTOMRIGHT 8. Changing
// either list would break that conversion.
constexpr LRESULT HTLEFT = 10;
constexpr LRESULT HTRIGHT = 11;
constexpr LRESULT HTTOP = 12;
constexpr LRESULT HTTOPLEFT = 13;
constexpr LRESULT HTTOPRIGHT = 14;
constexpr LRESULT HTBOTTOM = 15;
constexpr LRESULT HTBOTTOMLEFT = 16;
constexpr LRESULT HTBOTTOMRIGHT = 17;
constexpr LRESULT HTBORDER = 18;
constexpr LRESULT HTOBJECT = 19;
constexpr LRESULT HTCLOSE = 20;
constexpr LRESULT HTHELP = 21;

// ---- SetWindowPos ----
constexpr UINT SWP_NOSIZE = 0x0001;
// Most of these bits switch something off, so passing zero moves, sizes, restacks and activates
// the window all at once.
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
// Needed after a change of style bits through SetWindowLongPtr, because the cached frame is not
// recalculated without it.
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_DRAWFRAME = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
constexpr UINT SWP_NOREPOSITION = 0x0200;
constexpr UINT SWP_NOSENDCHANGING = 0x0400;
constexpr UINT SWP_DEFERERASE = 0x2000;
constexpr UINT SWP_ASYNCWINDOWPOS = 0x4000;

// A constexpr may not contain a reinterpret_cast, hence inline const, which still gives one
// definition across all sources. The value equals a null handle, so a forgotten insert-after
// argument means the top.
inline const HWND HWND_TOP = reinterpret_cast<HWND>(0);
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
// Sets the topmost state and is more than a position: the window stays above ordinary windows
// until HWND_NOTOPMOST is used.
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);
// Given as the parent at creation, it makes a window that only receives messages: it is not
// visible, has no z-order and gets no broadcasts.
inline const HWND HWND_MESSAGE = reinterpret_cast<HWND>(-3);
// The 16-bit value 0xFFFF, not -1, which is already HWND_TOPMOST.
inline const HWND HWND_BROADCAST = reinterpret_cast<HWND>(0xFFFF);

// ---- ShowWindow ----
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
// Shows the window at its current size and place and activates it; SW_SHOWNA does the same without
// activation.
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
// Also the command for bringing back a minimized window; SW_SHOW would leave it minimized.
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;
constexpr int SW_FORCEMINIMIZE = 11;

// ScrollWindowEx
constexpr UINT SW_SCROLLCHILDREN = 0x0001;
// The ScrollWindowEx values are bits to be combined, unlike the ShowWindow commands, which share
// the prefix but are plain numbers.
constexpr UINT SW_INVALIDATE = 0x0002;
constexpr UINT SW_ERASE = 0x0004;
constexpr UINT SW_SMOOTHSCROLL = 0x0010;

// WINDOWPLACEMENT flags
constexpr UINT WPF_SETMINPOSITION = 0x0001;
constexpr UINT WPF_RESTORETOMAXIMIZED = 0x0002;

// ---- window styles ----
constexpr DWORD WS_OVERLAPPED = 0x00000000;
// The top bit, so styles must be handled as unsigned; in a signed LONG this style makes the value
// negative.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Two bits, WS_BORDER and WS_DLGFRAME. Testing for a caption needs (style & WS_CAPTION) ==
// WS_CAPTION, since a non-zero result is also true for a plain border.
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
// Same bit as WS_GROUP, and WS_MAXIMIZEBOX equals WS_TABSTOP: on a window with a caption they mean
// the boxes, on a control in a dialog the grouping and tab order.
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// Zero, so it cannot be tested as a bit; a window is overlapped when neither WS_POPUP nor WS_CHILD
// is set.
constexpr DWORD WS_TILED = WS_OVERLAPPED;
constexpr DWORD WS_ICONIC = WS_MINIMIZE;
constexpr DWORD WS_SIZEBOX = WS_THICKFRAME;
// Adds up to 0x00CF0000.
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_TILEDWINDOW = WS_OVERLAPPEDWINDOW;
// Has the border but not the dialog frame, so it gives no caption; WS_CAPTION must be added before
// the system menu shows.
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
constexpr DWORD WS_CHILDWINDOW = WS_CHILD;

constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
// Reflects the z-order state; on an existing window it is changed through SetWindowPos with
// HWND_TOPMOST, not by writing the style.
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
constexpr DWORD WS_EX_MDICHILD = 0x00000040;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
constexpr DWORD WS_EX_RIGHT = 0x00001000;
// Zero, as are WS_EX_LTRREADING and WS_EX_RIGHTSCROLLBAR: they name the default, which holds while
// the opposite bit is missing.
constexpr DWORD WS_EX_LEFT = 0x00000000;
constexpr DWORD WS_EX_RTLREADING = 0x00002000;
constexpr DWORD WS_EX_LTRREADING = 0x00000000;
constexpr DWORD WS_EX_LEFTSCROLLBAR = 0x00004000;
constexpr DWORD WS_EX_RIGHTSCROLLBAR = 0x00000000;
// Lets dialog keyboard navigation descend into the children of this window rather than treat it as
// one stop.
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
// A window given this style at creation stays invisible until its layered attributes or contents
// are set.
constexpr DWORD WS_EX_LAYERED = 0x00080000;
constexpr DWORD WS_EX_NOINHERITLAYOUT = 0x00100000;
constexpr DWORD WS_EX_LAYOUTRTL = 0x00400000;
constexpr DWORD WS_EX_COMPOSITED = 0x02000000;
constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;
// 0x0100 | 0x0200 = 0x0300.
constexpr DWORD WS_EX_OVERLAPPEDWINDOW = WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE;
constexpr DWORD WS_EX_PALETTEWINDOW = WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;

// ---- class styles ----
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
// Without this bit the windows of the class get two ordinary presses instead of a double-click
// message.
constexpr UINT CS_DBLCLKS = 0x0008;
// Each window keeps one DC for life, so fonts and colours selected into it persist between paints;
// with a common DC they must be set each time.
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_CLASSDC = 0x0040;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_NOCLOSE = 0x0200;
constexpr UINT CS_SAVEBITS = 0x0800;
constexpr UINT CS_BYTEALIGNCLIENT = 0x1000;
constexpr UINT CS_BYTEALIGNWINDOW = 0x2000;
constexpr UINT CS_GLOBALCLASS = 0x4000;
constexpr UINT CS_DROPSHADOW = 0x00020000;

// ---- window and class longs ----
constexpr int GWL_WNDPROC = -4;
constexpr int GWL_HINSTANCE = -6;
constexpr int GWL_HWNDPARENT = -8;
constexpr int GWL_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_USERDATA = -21;
// The GWLP_ indices equal their GWL_ counterparts but go with the pointer-wide calls. Negative
// numbers are the system's own slots, while indices from zero up address the cbWndExtra bytes.
constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_HINSTANCE = -6;
constexpr int GWLP_HWNDPARENT = -8;
constexpr int GWLP_ID = -12;
// One pointer-sized slot free for the window's creator; the message box keeps the address of its
// TBox here.
constexpr int GWLP_USERDATA = -21;

constexpr int GCL_MENUNAME = -8;
constexpr int GCL_HBRBACKGROUND = -10;
constexpr int GCL_HCURSOR = -12;
constexpr int GCL_HICON = -14;
constexpr int GCL_HMODULE = -16;
constexpr int GCL_CBWNDEXTRA = -18;
constexpr int GCL_CBCLSEXTRA = -20;
constexpr int GCL_WNDPROC = -24;
constexpr int GCL_STYLE = -26;
// A 16-bit value, read with the word-sized call, unlike the GCL_ entries around it.
constexpr int GCW_ATOM = -32;
constexpr int GCL_HICONSM = -34;
// Class values belong to every window of the class, so writing one of these affects more than the
// window whose handle was passed.
constexpr int GCLP_MENUNAME = -8;
constexpr int GCLP_HBRBACKGROUND = -10;
constexpr int GCLP_HCURSOR = -12;
constexpr int GCLP_HICON = -14;
constexpr int GCLP_HMODULE = -16;
constexpr int GCLP_WNDPROC = -24;
constexpr int GCLP_HICONSM = -34;

// GetWindow / GetAncestor
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;
constexpr UINT GW_ENABLEDPOPUP = 6;
constexpr UINT GA_PARENT = 1;
// Climbs the parent chain but stops at the top-level window without following owners, which gives
// the message box the window to disable even when it is passed a child control.
constexpr UINT GA_ROOT = 2;
// Goes on through the owners as well, so for an owned dialog it yields the main window where
// GA_ROOT yields the dialog.
constexpr UINT GA_ROOTOWNER = 3;

// ChildWindowFromPointEx
constexpr UINT CWP_ALL = 0x0000;
// Bits that can be combined; CWP_ALL is zero and skips nothing.
constexpr UINT CWP_SKIPINVISIBLE = 0x0001;
constexpr UINT CWP_SKIPDISABLED = 0x0002;
constexpr UINT CWP_SKIPTRANSPARENT = 0x0004;

// ---- virtual keys ----
constexpr UINT VK_LBUTTON = 0x01;
constexpr UINT VK_RBUTTON = 0x02;
constexpr UINT VK_CANCEL = 0x03;
constexpr UINT VK_MBUTTON = 0x04;
constexpr UINT VK_XBUTTON1 = 0x05;
constexpr UINT VK_XBUTTON2 = 0x06;
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_CLEAR = 0x0C;
constexpr UINT VK_RETURN = 0x0D;
// Stands for either Shift key in key messages; the left and right codes from VK_LSHIFT on are for
// state queries such as GetKeyState.
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
// The Alt key.
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_PAUSE = 0x13;
constexpr UINT VK_CAPITAL = 0x14;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
// Page Up, with Page Down as VK_NEXT.
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_SELECT = 0x29;
constexpr UINT VK_PRINT = 0x2A;
constexpr UINT VK_EXECUTE = 0x2B;
constexpr UINT VK_SNAPSHOT = 0x2C;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_HELP = 0x2F;
// The gap before this holds the digits and letters, which have no names because their codes are
// the characters '0' to '9' and 'A' to 'Z'.
constexpr UINT VK_LWIN = 0x5B;
constexpr UINT VK_RWIN = 0x5C;
constexpr UINT VK_APPS = 0x5D;
constexpr UINT VK_SLEEP = 0x5F;
// The ten digits are consecutive, so VK_NUMPAD0 + 7 is VK_NUMPAD7. They are sent only while Num
// Lock is on; otherwise the pad sends the navigation keys.
constexpr UINT VK_NUMPAD0 = 0x60;
constexpr UINT VK_NUMPAD1 = 0x61;
constexpr UINT VK_NUMPAD2 = 0x62;
constexpr UINT VK_NUMPAD3 = 0x63;
constexpr UINT VK_NUMPAD4 = 0x64;
constexpr UINT VK_NUMPAD5 = 0x65;
constexpr UINT VK_NUMPAD6 = 0x66;
constexpr UINT VK_NUMPAD7 = 0x67;
constexpr UINT VK_NUMPAD8 = 0x68;
constexpr UINT VK_NUMPAD9 = 0x69;
constexpr UINT VK_MULTIPLY = 0x6A;
constexpr UINT VK_ADD = 0x6B;
constexpr UINT VK_SEPARATOR = 0x6C;
constexpr UINT VK_SUBTRACT = 0x6D;
constexpr UINT VK_DECIMAL = 0x6E;
constexpr UINT VK_DIVIDE = 0x6F;
// Function keys are consecutive up to VK_F24: key n is VK_F1 + n - 1, so F12 is 0x70 + 11 = 0x7B.
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F2 = 0x71;
constexpr UINT VK_F3 = 0x72;
constexpr UINT VK_F4 = 0x73;
constexpr UINT VK_F5 = 0x74;
constexpr UINT VK_F6 = 0x75;
constexpr UINT VK_F7 = 0x76;
constexpr UINT VK_F8 = 0x77;
constexpr UINT VK_F9 = 0x78;
constexpr UINT VK_F10 = 0x79;
constexpr UINT VK_F11 = 0x7A;
constexpr UINT VK_F12 = 0x7B;
constexpr UINT VK_F13 = 0x7C;
constexpr UINT VK_F14 = 0x7D;
constexpr UINT VK_F15 = 0x7E;
constexpr UINT VK_F16 = 0x7F;
constexpr UINT VK_F17 = 0x80;
constexpr UINT VK_F18 = 0x81;
constexpr UINT VK_F19 = 0x82;
constexpr UINT VK_F20 = 0x83;
constexpr UINT VK_F21 = 0x84;
constexpr UINT VK_F22 = 0x85;
constexpr UINT VK_F23 = 0x86;
constexpr UINT VK_F24 = 0x87;
constexpr UINT VK_NUMLOCK = 0x90;
constexpr UINT VK_SCROLL = 0x91;
constexpr UINT VK_LSHIFT = 0xA0;
constexpr UINT VK_RSHIFT = 0xA1;
constexpr UINT VK_LCONTROL = 0xA2;
constexpr UINT VK_RCONTROL = 0xA3;
constexpr UINT VK_LMENU = 0xA4;
constexpr UINT VK_RMENU = 0xA5;
// The character notes on the OEM keys hold for the US layout; elsewhere the same code may produce
// another character, so text input should come from WM_CHAR.
constexpr UINT VK_OEM_1 = 0xBA;      // ;:
constexpr UINT VK_OEM_PLUS = 0xBB;   // =+
constexpr UINT VK_OEM_COMMA = 0xBC;  // ,<
constexpr UINT VK_OEM_MINUS = 0xBD;  // -_
constexpr UINT VK_OEM_PERIOD = 0xBE; // .>
constexpr UINT VK_OEM_2 = 0xBF;      // /?
constexpr UINT VK_OEM_3 = 0xC0;      // `~
constexpr UINT VK_OEM_4 = 0xDB;      // [{
constexpr UINT VK_OEM_5 = 0xDC;      // \|
constexpr UINT VK_OEM_6 = 0xDD;      // ]}
constexpr UINT VK_OEM_7 = 0xDE;      // '"
// The additional key beside the left Shift on 102-key keyboards.
constexpr UINT VK_OEM_102 = 0xE2;

// Key flags in the LParam of key messages.
constexpr LPARAM KF_EXTENDED = 0x0100;
constexpr LPARAM KF_ALTDOWN = 0x2000;
// These flags fit the high word of lParam, not lParam itself: a repeated key has bit 30 set,
// 0x40000000, and HIWORD of that is 0x4000.
constexpr LPARAM KF_REPEAT = 0x4000;
// Bit 31 of the full lParam, set when the key is released.
constexpr LPARAM KF_UP = 0x8000;

// ---- mouse key state ----
constexpr WPARAM MK_LBUTTON = 0x0001;
// The bits describe the state at the time of the message, whereas GetAsyncKeyState describes the
// state now.
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr WPARAM MK_XBUTTON1 = 0x0020;
constexpr WPARAM MK_XBUTTON2 = 0x0040;
// One notch of a wheel. Finer wheels send smaller amounts, so a handler should add them up: three
// messages of 40 make one notch, while dividing each by 120 gives 0 every time.
constexpr Integer WHEEL_DELTA = 120;

// ---- TrackMouseEvent ----
constexpr DWORD TME_HOVER = 0x00000001;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_NONCLIENT = 0x00000010;
constexpr DWORD TME_QUERY = 0x40000000;
// Used together with the flags to be cancelled, such as TME_LEAVE, not on its own.
constexpr DWORD TME_CANCEL = 0x80000000;
// Given as dwHoverTime, asks for the system's hover time instead of a number of milliseconds.
constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;

// ---- painting ----
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_INTERNALPAINT = 0x0002;
constexpr UINT RDW_ERASE = 0x0004;
// The opposite of RDW_INVALIDATE; the flags come in such pairs, and leaving out both halves
// changes nothing in that respect.
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
constexpr UINT RDW_NOERASE = 0x0020;
constexpr UINT RDW_NOCHILDREN = 0x0040;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
// Paints before the call returns. Without it or RDW_ERASENOW the region is only marked and painted
// when WM_PAINT is next fetched.
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOFRAME = 0x0800;

constexpr DWORD DCX_WINDOW = 0x00000001;
constexpr DWORD DCX_CACHE = 0x00000002;
constexpr DWORD DCX_NORESETATTRS = 0x00000004;
constexpr DWORD DCX_CLIPCHILDREN = 0x00000008;
constexpr DWORD DCX_CLIPSIBLINGS = 0x00000010;
constexpr DWORD DCX_PARENTCLIP = 0x00000020;
// This and DCX_INTERSECTRGN decide how the region passed to GetDCEx is applied; without either the
// region has no effect.
constexpr DWORD DCX_EXCLUDERGN = 0x00000040;
constexpr DWORD DCX_INTERSECTRGN = 0x00000080;
constexpr DWORD DCX_EXCLUDEUPDATE = 0x00000100;
constexpr DWORD DCX_INTERSECTUPDATE = 0x00000200;
constexpr DWORD DCX_LOCKWINDOWUPDATE = 0x00000400;
constexpr DWORD DCX_VALIDATE = 0x00200000;

// ---- message queue ----
constexpr UINT PM_NOREMOVE = 0x0000;
// With PM_NOREMOVE the message stays queued, so a loop that peeks that way must fetch it
// separately or see it again.
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// ---- layered windows ----
constexpr DWORD LWA_COLORKEY = 0x00000001;
constexpr DWORD LWA_ALPHA = 0x00000002;
// The ULW_ bits are for UpdateLayeredWindow and the LWA_ bits for SetLayeredWindowAttributes; the
// first two have equal values, but ULW_OPAQUE has no LWA_ counterpart.
constexpr DWORD ULW_COLORKEY = 0x00000001;
constexpr DWORD ULW_ALPHA = 0x00000002;
constexpr DWORD ULW_OPAQUE = 0x00000004;

// ---- monitors ----
constexpr DWORD MONITOR_DEFAULTTONULL = 0x00000000;
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 0x00000001;
// Guarantees a monitor even for a window that lies off every screen, where MONITOR_DEFAULTTONULL
// yields null.
constexpr DWORD MONITOR_DEFAULTTONEAREST = 0x00000002;
// Tested against dwFlags in MONITORINFO.
constexpr DWORD MONITORINFOF_PRIMARY = 0x00000001;

// ---- system metrics ----
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
// A newer name for the same metric as SM_CXDLGFRAME; the SIZEFRAME entries below repeat the FRAME
// ones in the same manner.
constexpr int SM_CXFIXEDFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYFIXEDFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYKANJIWINDOW = 18;
constexpr int SM_MOUSEPRESENT = 19;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_DEBUG = 22;
// Non-zero when the left and right buttons are exchanged.
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CXSIZEFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CYSIZEFRAME = 33;
constexpr int SM_CXMINTRACK = 34;
constexpr int SM_CYMINTRACK = 35;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXICONSPACING = 38;
constexpr int SM_CYICONSPACING = 39;
constexpr int SM_MENUDROPALIGNMENT = 40;
constexpr int SM_CMOUSEBUTTONS = 43;
constexpr int SM_SECURE = 44;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXMINSPACING = 47;
constexpr int SM_CYMINSPACING = 48;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CYSMCAPTION = 51;
constexpr int SM_CXSMSIZE = 52;
constexpr int SM_CYSMSIZE = 53;
constexpr int SM_CXMENUSIZE = 54;
constexpr int SM_CYMENUSIZE = 55;
constexpr int SM_ARRANGE = 56;
constexpr int SM_CXMINIMIZED = 57;
constexpr int SM_CYMINIMIZED = 58;
constexpr int SM_CXMAXTRACK = 59;
constexpr int SM_CYMAXTRACK = 60;
constexpr int SM_CXMAXIMIZED = 61;
constexpr int SM_CYMAXIMIZED = 62;
constexpr int SM_NETWORK = 63;
constexpr int SM_CLEANBOOT = 67;
// How far the pointer may move with the button down before it counts as a drag.
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;
constexpr int SM_SHOWSOUNDS = 70;
constexpr int SM_CXMENUCHECK = 71;
constexpr int SM_CYMENUCHECK = 72;
constexpr int SM_SLOWMACHINE = 73;
constexpr int SM_MIDEASTENABLED = 74;
constexpr int SM_MOUSEWHEELPRESENT = 75;
// May be negative, since the primary monitor's corner is the origin: a 1920-wide monitor to its
// left puts the left edge at -1920, and the right edge is this value plus SM_CXVIRTUALSCREEN.
constexpr int SM_XVIRTUALSCREEN = 76;
constexpr int SM_YVIRTUALSCREEN = 77;
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;
constexpr int SM_CMONITORS = 80;
constexpr int SM_SAMEDISPLAYFORMAT = 81;
constexpr int SM_IMMENABLED = 82;
constexpr int SM_CXFOCUSBORDER = 83;
constexpr int SM_CYFOCUSBORDER = 84;
constexpr int SM_TABLETPC = 86;
constexpr int SM_MEDIACENTER = 87;
constexpr int SM_STARTER = 88;
constexpr int SM_SERVERR2 = 89;
constexpr int SM_MOUSEHORIZONTALWHEELPRESENT = 91;
constexpr int SM_CXPADDEDBORDER = 92;
// Far outside the run of the others, so a table indexed by metric cannot simply be sized by the
// largest value.
constexpr int SM_REMOTESESSION = 0x1000;

// ---- system parameters ----
constexpr UINT SPI_GETBEEP = 0x0001;
constexpr UINT SPI_GETMOUSE = 0x0003;
constexpr UINT SPI_GETBORDER = 0x0005;
constexpr UINT SPI_GETKEYBOARDSPEED = 0x000A;
constexpr UINT SPI_ICONHORIZONTALSPACING = 0x000D;
constexpr UINT SPI_GETSCREENSAVETIMEOUT = 0x000E;
constexpr UINT SPI_GETSCREENSAVEACTIVE = 0x0010;
constexpr UINT SPI_GETKEYBOARDDELAY = 0x0016;
constexpr UINT SPI_ICONVERTICALSPACING = 0x0018;
constexpr UINT SPI_GETICONTITLEWRAP = 0x0019;
constexpr UINT SPI_GETMENUDROPALIGNMENT = 0x001B;
constexpr UINT SPI_GETICONTITLELOGFONT = 0x001F;
constexpr UINT SPI_SETDOUBLECLICKTIME = 0x0020;
constexpr UINT SPI_GETFASTTASKSWITCH = 0x0023;
constexpr UINT SPI_GETDRAGFULLWINDOWS = 0x0026;
// Numbered below its GET partner 0x0026, whereas the usual order is GET first and SET one higher;
// do not derive one from the other.
constexpr UINT SPI_SETDRAGFULLWINDOWS = 0x0025;
// Like the other metrics queries, it needs the size field of the caller's structure filled in
// first.
constexpr UINT SPI_GETNONCLIENTMETRICS = 0x0029;
constexpr UINT SPI_GETMINIMIZEDMETRICS = 0x002B;
constexpr UINT SPI_GETICONMETRICS = 0x002D;
constexpr UINT SPI_SETWORKAREA = 0x002F;
// Fills a RECT with the primary monitor's desktop area less the taskbar; the message box centres
// itself in it. Its left and top need not be zero.
constexpr UINT SPI_GETWORKAREA = 0x0030;
constexpr UINT SPI_GETHIGHCONTRAST = 0x0042;
constexpr UINT SPI_GETKEYBOARDPREF = 0x0044;
constexpr UINT SPI_GETSCREENREADER = 0x0046;
constexpr UINT SPI_GETANIMATION = 0x0048;
constexpr UINT SPI_GETFONTSMOOTHING = 0x004A;
constexpr UINT SPI_GETLOWPOWERACTIVE = 0x0053;
constexpr UINT SPI_GETMOUSEHOVERWIDTH = 0x0062;
constexpr UINT SPI_GETMOUSEHOVERHEIGHT = 0x0064;
constexpr UINT SPI_GETMOUSEHOVERTIME = 0x0066;
// The number of lines per WHEEL_DELTA; the value may also be the special all-ones number that
// means a page at a time.
constexpr UINT SPI_GETWHEELSCROLLLINES = 0x0068;
constexpr UINT SPI_GETMENUSHOWDELAY = 0x006A;
constexpr UINT SPI_GETWHEELSCROLLCHARS = 0x006C;
constexpr UINT SPI_GETSHOWIMEUI = 0x006E;
constexpr UINT SPI_GETMOUSESPEED = 0x0070;
constexpr UINT SPI_GETSCREENSAVERRUNNING = 0x0072;
constexpr UINT SPI_GETACTIVEWINDOWTRACKING = 0x1000;
constexpr UINT SPI_GETMENUANIMATION = 0x1002;
constexpr UINT SPI_GETCOMBOBOXANIMATION = 0x1004;
constexpr UINT SPI_GETLISTBOXSMOOTHSCROLLING = 0x1006;
constexpr UINT SPI_GETGRADIENTCAPTIONS = 0x1008;
constexpr UINT SPI_GETKEYBOARDCUES = 0x100A;
// An alias of SPI_GETKEYBOARDCUES, with the same number.
constexpr UINT SPI_GETMENUUNDERLINES = 0x100A;
constexpr UINT SPI_GETHOTTRACKING = 0x100E;
constexpr UINT SPI_GETMENUFADE = 0x1012;
constexpr UINT SPI_GETSELECTIONFADE = 0x1014;
constexpr UINT SPI_GETTOOLTIPANIMATION = 0x1016;
constexpr UINT SPI_GETTOOLTIPFADE = 0x1018;
constexpr UINT SPI_GETCURSORSHADOW = 0x101A;
constexpr UINT SPI_GETMOUSESONAR = 0x101C;
constexpr UINT SPI_GETMOUSECLICKLOCK = 0x101E;
constexpr UINT SPI_GETMOUSEVANISH = 0x1020;
constexpr UINT SPI_GETFLATMENU = 0x1022;
constexpr UINT SPI_GETDROPSHADOW = 0x1024;
constexpr UINT SPI_GETUIEFFECTS = 0x103E;
constexpr UINT SPI_GETCLIENTAREAANIMATION = 0x1042;
constexpr UINT SPI_GETFOREGROUNDLOCKTIMEOUT = 0x2000;
constexpr UINT SPI_GETCARETWIDTH = 0x2006;
constexpr UINT SPI_GETFONTSMOOTHINGTYPE = 0x200A;
constexpr UINT SPI_GETFOCUSBORDERWIDTH = 0x200E;
constexpr UINT SPI_GETFOCUSBORDERHEIGHT = 0x2010;

// Tested in dwFlags of a HIGHCONTRAST record after SPI_GETHIGHCONTRAST.
constexpr DWORD HCF_HIGHCONTRASTON = 0x00000001;

// ---- clipboard formats ----
constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_DIB = 8;
// The system converts between this, CF_TEXT and CF_OEMTEXT on demand, so text offered in one of
// them can be read as the others.
constexpr UINT CF_UNICODETEXT = 13;

// ---- MessageBeep ----
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
// The icons form a number in bits 4 to 7 and are not single flags: 0x30 is also 0x10 | 0x20. Mask
// with MB_ICONMASK and compare; testing MB_ICONHAND alone would match this one too.
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
// MessageBox beeps only if something is left after this mask, and passes on just that part.
constexpr UINT MB_ICONMASK = 0x000000F0;

// ---- MessageBox ----
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
// The button sets are numbers too: 3 is its own set and not a mixture of 1 and 2, which is why
// ButtonsOf switches on the masked value.
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
// Shifted right by 8 these give a zero-based button index: 0x0100 becomes 1, the second button.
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
// The ids start at 1, which leaves 0 free to mean that no button was chosen.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDHELP = 9;

// ---- standard cursor and icon ids ----
constexpr WORD OCR_NORMAL = 32512;
// The ids are plain integers that fit in 16 bits; the calls that load cursors take them in the
// form of a resource name.
constexpr UINT IDC_ARROW_ID = 32512;
constexpr UINT IDC_IBEAM_ID = 32513;
constexpr UINT IDC_WAIT_ID = 32514;
constexpr UINT IDC_CROSS_ID = 32515;
constexpr UINT IDC_UPARROW_ID = 32516;
constexpr UINT IDC_SIZE_ID = 32640;
constexpr UINT IDC_ICON_ID = 32641;
constexpr UINT IDC_SIZENWSE_ID = 32642;
constexpr UINT IDC_SIZENESW_ID = 32643;
constexpr UINT IDC_SIZEWE_ID = 32644;
constexpr UINT IDC_SIZENS_ID = 32645;
constexpr UINT IDC_SIZEALL_ID = 32646;
constexpr UINT IDC_NO_ID = 32648;
constexpr UINT IDC_HAND_ID = 32649;
constexpr UINT IDC_APPSTARTING_ID = 32650;
constexpr UINT IDC_HELP_ID = 32651;

// ---- records ----
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// One entry of the thread's queue. GetMessage fills it and DispatchMessage uses the first four
// fields to call the window procedure; hwnd is null for messages posted to the thread itself,
// which DispatchMessage cannot deliver.
struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    // Pointer position in screen coordinates when the message was posted, which may differ from
    // where the pointer is now.
    POINT pt;
};

// What lParam points to in WM_NCCREATE and WM_CREATE. The sizes and positions stand in the order
// cy, cx, y, x, the reverse of the CreateWindowEx arguments, so initialising by position is easy
// to get wrong.
struct CREATESTRUCT {
    // The last argument of CreateWindowEx, passed through untouched; the usual way to hand a new
    // window its object.
    void* lpCreateParams = nullptr;
    HINSTANCE hInstance = nullptr;
    HMENU hMenu = nullptr;
    HWND hwndParent = nullptr;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    // Signed, unlike the WS_ constants, so convert to DWORD before comparing; a popup's style is
    // negative here.
    LONG style = 0;
    const char* lpszName = nullptr;
    const char* lpszClass = nullptr;
    DWORD dwExStyle = 0;
};

// Fields that flags rules out, such as x and y under SWP_NOMOVE, hold no meaningful values and
// should not be read.
struct WINDOWPOS {
    HWND hwnd = nullptr;
    HWND hwndInsertAfter = nullptr;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
};

struct NCCALCSIZE_PARAMS {
    // On entry of WM_NCCALCSIZE the three are the new window rectangle, the old window rectangle
    // and the old client rectangle. On return the first must be the new client rectangle.
    RECT rgrc[3];
    WINDOWPOS* lppos = nullptr;
};

// The maximized position and size are set apart from the tracking limits, which bound resizing by
// the user.
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

// For WM_STYLECHANGING a handler may alter styleNew before it takes effect; for WM_STYLECHANGED
// both values are only a report.
struct STYLESTRUCT {
    DWORD styleOld = 0;
    DWORD styleNew = 0;
};

// Filled by BeginPaint and to be passed unchanged to EndPaint, which releases the DC; hdc must not
// be used after that.
struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = 0;
    // The part that needs painting, in client coordinates. The message box ignores it and redraws
    // everything, which is simpler and clipped anyway.
    RECT rcPaint;
    BOOL fRestore = 0;
    BOOL fIncUpdate = 0;
    BYTE rgbReserved[32] = {};
};

struct TRACKMOUSEEVENT {
    // Filled in by default so callers need not do it; sizeof is allowed here because a class
    // counts as complete inside its default member initialisers.
    DWORD cbSize = sizeof(TRACKMOUSEEVENT);
    DWORD dwFlags = 0;
    HWND hwndTrack = nullptr;
    DWORD dwHoverTime = 0;
};

struct MONITORINFO {
    DWORD cbSize = sizeof(MONITORINFO);
    RECT rcMonitor;
    // The monitor's area without taskbars; use rcMonitor only for windows meant to cover the whole
    // screen.
    RECT rcWork;
    DWORD dwFlags = 0;
};

struct WINDOWPLACEMENT {
    // Plays the part cbSize has in the other records and must likewise be right before the call.
    UINT length = sizeof(WINDOWPLACEMENT);
    UINT flags = 0;
    UINT showCmd = 0;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    // The restored position, kept even while the window is minimized or maximized. It is in
    // workspace coordinates, which differ from screen coordinates when a taskbar is at the top or
    // left.
    RECT rcNormalPosition;
};

struct HIGHCONTRAST {
    UINT cbSize = sizeof(HIGHCONTRAST);
    DWORD dwFlags = 0;
    const char* lpszDefaultScheme = nullptr;
};

struct WNDCLASS {
    UINT style = 0;
    // One procedure for all windows of the class; a single window can be given another through
    // GWLP_WNDPROC, as the message box does.
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    // Bytes reserved per window, reached with non-negative indices in the window-long calls.
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
};

// WNDCLASS with a size field in front and the small icon at the end, so the two layouts are not
// interchangeable.
struct WNDCLASSEX {
    UINT cbSize = sizeof(WNDCLASSEX);
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
    HICON hIconSm = nullptr;
};

} // namespace kx

namespace kx {

// ---- scroll bars ----
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
// For a separate scroll bar control, where the handle passed is that of the bar itself and not of
// the window it scrolls.
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;
constexpr WORD SB_LINEUP = 0;
// The horizontal names repeat the numbers of the vertical ones, so one switch can serve both
// WM_HSCROLL and WM_VSCROLL but can list each value only once.
constexpr WORD SB_LINELEFT = 0;
constexpr WORD SB_LINEDOWN = 1;
constexpr WORD SB_LINERIGHT = 1;
constexpr WORD SB_PAGEUP = 2;
constexpr WORD SB_PAGELEFT = 2;
constexpr WORD SB_PAGEDOWN = 3;
constexpr WORD SB_PAGERIGHT = 3;
constexpr WORD SB_THUMBPOSITION = 4;
// Sent repeatedly while the thumb is dragged, whereas SB_THUMBPOSITION comes once when it is let
// go.
constexpr WORD SB_THUMBTRACK = 5;
constexpr WORD SB_TOP = 6;
constexpr WORD SB_LEFT = 6;
constexpr WORD SB_BOTTOM = 7;
constexpr WORD SB_RIGHT = 7;
// Ends every scroll action and moves nothing; a handler that treats unknown codes as movement
// would scroll once too often.
constexpr WORD SB_ENDSCROLL = 8;
constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
// 0x0001 | 0x0002 | 0x0004 | 0x0010 = 0x0017. SIF_DISABLENOSCROLL is left out, as it is an
// instruction for setting and not a field to read.
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
    UINT cbSize = sizeof(SCROLLINFO);
    // Only the fields named here are read or written, so with the default 0 a call transfers
    // nothing.
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    // The full 32-bit position during a drag, which the 16 bits in the scroll message cannot
    // always hold. It is for reading; setting ignores it.
    int nTrackPos = 0;
};

// The layout GetScrollBarInfo fills; rgstate[0] is the bar, 1..5 its parts.
constexpr LONG OBJID_HSCROLL = static_cast<LONG>(0xFFFFFFFA);
// The ids are small negative numbers: 0xFFFFFFFA to 0xFFFFFFFC are -6, -5 and -4. The literals are
// unsigned, hence the cast to LONG.
constexpr LONG OBJID_VSCROLL = static_cast<LONG>(0xFFFFFFFB);
constexpr LONG OBJID_CLIENT = static_cast<LONG>(0xFFFFFFFC);
constexpr DWORD STATE_SYSTEM_UNAVAILABLE = 0x0001;
// State bits may occur together in one rgstate entry, so test them singly rather than comparing
// the whole value.
constexpr DWORD STATE_SYSTEM_PRESSED = 0x0008;
constexpr DWORD STATE_SYSTEM_INVISIBLE = 0x8000;
constexpr DWORD STATE_SYSTEM_OFFSCREEN = 0x10000;
struct SCROLLBARINFO {
    DWORD cbSize = sizeof(SCROLLBARINFO);
    TRect rcScrollBar;
    int dxyLineButton = 0;
    // Thumb edges are measured along the bar, from its own start and not from the window's; for a
    // horizontal bar they are left and right.
    int xyThumbTop = 0;
    int xyThumbBottom = 0;
    int reserved = 0;
    DWORD rgstate[6] = {};
};

} // namespace kx
