// Every message number the library sends, posts or answers, in one place, so
// that no two layers can pick the same number and none keeps a copy of
// another's. The numbers are what outside code already sends and answers:
// they never change.
#pragma once

#include "platform/win/Messages.h"

namespace kx {

// The skin-change walk (sent with WParam = the skin data, LParam = 1000).
constexpr UINT WM_BEFORECHANGESKINDATA = 1225;
constexpr UINT WM_CHANGESKINDATA = 1226;
constexpr UINT WM_AFTERCHANGESKINDATA = 1227;
constexpr UINT WM_CHANGERESSTRDATA = 1274;
constexpr UINT WM_CHANGEFORMSKINNABLE = 1294;
constexpr UINT WM_CHANGELAYEREDBORDERS = 1427;
constexpr UINT WM_CHANGEAEROBLUR = 1428;
// Posted by a form skinner to its form when its skin data was freed.
constexpr UINT WM_SKINDATAFREED = 1429;

// The menu engine to the control or form that opened a menu: the menu
// closed; a chosen command has run.
constexpr UINT WM_CLOSESKINMENU = 1228;
constexpr UINT WM_AFTERDISPATCH = 1229;
// Posted by the menu engine to its utility window, to free closed levels
// once their messages are done; by a released pop-up window to itself.
constexpr UINT WM_FREELEVELS = WM_USER + 0x24;
constexpr UINT WM_FREESELF = WM_USER + 0x26;

// The form skinner's MDI protocol.
constexpr UINT WM_MDICHILDFITWORKAREA = 1230;
constexpr UINT WM_MDICHILDMAXIMIZED = 1231;
constexpr UINT WM_MDICHECKMAXIMIZED = 1232;
constexpr UINT WM_MDICHECKSCROLLBARS = 1233;
constexpr UINT WM_MDIRESTOREALL = 1234;
constexpr UINT WM_MDIRESTOREALLEXCEPT = 1235;
constexpr UINT WM_MDIQUERYMAXIMIZED = 1236;

// A parent's background changed: its alpha-blended children take a new copy.
constexpr UINT WM_CHECKPARENTBG = 1284;
// Posted by a button to itself so that its glow frame shows after the
// mouse-enter handling has finished, and hides after the leave handling.
constexpr UINT WM_SHOWLAYER = 1424;
constexpr UINT WM_HIDELAYER = 1425;
// The tray icon brings the main form back.
constexpr UINT WM_SHOWFROMTRAY = 1426;

// Outside code asks whether a form's frame is the skinner's, and tells a
// skinner that a smart effect starts or ends.
constexpr UINT CM_QUERYSKINNEDFORM = 0xB1B2;
constexpr UINT CM_SMARTEFFECTSSTART = 0xB1B3;
constexpr UINT CM_SMARTEFFECTSEND = 0xB1B4;
// The answers to CM_QUERYSKINNEDFORM: the frame is the skinner's (or the
// system predates the desktop window manager), or it is the system's.
constexpr LRESULT KX_SKINNEDFORM_REPLY = 0x4B58534B;   // "KXSK"
constexpr LRESULT KX_UNSKINNEDFORM_REPLY = 0x4B585359; // "KXSY"

// Outside code asks a skinned control to paint its client or its frame.
constexpr UINT CM_SEPAINT = 0xB1C8;
constexpr UINT CM_SENCPAINT = 0xB1C9;
constexpr UINT CM_BEPAINT = 0xBC4A;
constexpr UINT CM_BENCPAINT = 0xBC4B;
// The one request tag outside code puts in LParam of CM_BEPAINT and
// CM_BENCPAINT (and gets back when the receiver painted), and the one reply
// of CM_SENCPAINT and CM_SEPAINT, for the whole library.
constexpr LRESULT KX_PAINTREQUEST_TAG = 0x4B585054;   // "KXPT"
constexpr LRESULT KX_PAINTREQUEST_REPLY = 0x4B585052; // "KXPR"

} // namespace kx
