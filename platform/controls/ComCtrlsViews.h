// The common controls' views: the header control ("SysHeader32"), the tree
// view ("SysTreeView32") and the list view ("SysListView32"), each a window
// class of its own that answers its messages, and the class library's thin
// wrappers over them (THeaderControl, TCustomTreeView, TCustomListView).
//
// The window classes keep their items themselves and talk to their parent
// with WM_NOTIFY (clicks, selection and expansion changes, custom draw) and,
// for owner-drawn header sections, WM_DRAWITEM. They set their own scroll
// information (SetScrollInfo) as the real controls do, so that code reading
// the native scroll state sees what the view shows. The wrappers keep the
// items too, so that a recreated window gets them back.
//
// Image lists reach the windows as HIMAGELIST handles (TCustomImageList's
// Handle, checked in the image lists' table).
//
// In form files the wrappers keep their sections, nodes, columns and items
// as lists of their own (ComCtrlsViewsStreaming.cpp).
#pragma once

#include <memory>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/graphics/ImageList.h"

namespace kx {

// Registers the three window classes (done by every wrapper's CreateParams;
// code creating the windows by class name calls it first).
void InitCommonControlsViews();

// ---------------------------------------------------------------------------
// Notifications shared by the views.

constexpr UINT NM_CLICK = UINT(-2);
// Each code is a small negative number kept in an unsigned type: UINT(-3) is 0xFFFFFFFD. Compare
// codes for equality; a test such as code < 0 can never hold.
constexpr UINT NM_DBLCLK = UINT(-3);
constexpr UINT NM_RETURN = UINT(-4);
constexpr UINT NM_RCLICK = UINT(-5);
constexpr UINT NM_SETFOCUS = UINT(-7);
constexpr UINT NM_KILLFOCUS = UINT(-8);
constexpr UINT NM_CUSTOMDRAW = UINT(-12);

// The low values are a number, not flags: CDDS_PREERASE is 3, which has the bits of CDDS_PREPAINT
// and CDDS_POSTPAINT both. CDDS_ITEM and CDDS_SUBITEM are true flags added on top, so an item's
// prepaint is 0x00010001. Compare the whole stage with ==, because stage & CDDS_PREPAINT also
// matches a pre-erase.
constexpr DWORD CDDS_PREPAINT = 0x00000001;
constexpr DWORD CDDS_POSTPAINT = 0x00000002;
constexpr DWORD CDDS_PREERASE = 0x00000003;
constexpr DWORD CDDS_POSTERASE = 0x00000004;
constexpr DWORD CDDS_ITEM = 0x00010000;
constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
constexpr DWORD CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;
constexpr DWORD CDDS_SUBITEM = 0x00020000;

// Answers to NM_CUSTOMDRAW, which can be or-ed together. CDRF_NOTIFYITEMDRAW and
// CDRF_NOTIFYSUBITEMDRAW share the value 0x20 and are told apart by the stage being answered: at
// the control's own prepaint it asks for the items, at an item's prepaint for its sub-items.
constexpr LRESULT CDRF_DODEFAULT = 0x00;
constexpr LRESULT CDRF_NEWFONT = 0x02;
constexpr LRESULT CDRF_SKIPDEFAULT = 0x04;
constexpr LRESULT CDRF_NOTIFYPOSTPAINT = 0x10;
constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x20;
constexpr LRESULT CDRF_NOTIFYSUBITEMDRAW = 0x20;

// The bits run in the same order as TCustomDrawStateFlag: CDIS_HOT is bit 6 and cdsHot has the
// value 6. An enumerator put in the middle of that enum would end the match.
constexpr UINT CDIS_SELECTED = 0x0001;
constexpr UINT CDIS_GRAYED = 0x0002;
constexpr UINT CDIS_DISABLED = 0x0004;
constexpr UINT CDIS_CHECKED = 0x0008;
constexpr UINT CDIS_FOCUS = 0x0010;
constexpr UINT CDIS_DEFAULT = 0x0020;
constexpr UINT CDIS_HOT = 0x0040;

// The lParam of an NM_CUSTOMDRAW notification. hdr has to stay the first member, since a receiver
// starts with an NMHDR pointer, reads the code there and only then casts to this larger type.
struct NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage = 0;
    HDC hdc = nullptr;
    RECT rc{};
    DWORD_PTR dwItemSpec = 0;
    UINT uItemState = 0;
    LPARAM lItemlParam = 0;
};

// Owner-draw (WM_DRAWITEM) of header sections.
constexpr UINT ODT_HEADER = 100;
// Action and state are separate fields that both use the value 1, so ODA_DRAWENTIRE belongs with
// itemAction alone and ODS_SELECTED with itemState alone.
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODS_SELECTED = 0x0001;

// Passed by pointer in the lParam of WM_DRAWITEM. CtlType is the field to look at first:
// ODT_HEADER marks a header section, and the meaning of itemID and itemState depends on it. hDC is
// lent for the length of the message, so a handler must not keep it.
struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    HDC hDC = nullptr;
    RECT rcItem{};
    ULONG_PTR itemData = 0;
};

// ---------------------------------------------------------------------------
// Header control.

constexpr const char* WC_HEADER = "SysHeader32";

// HDS_HORZ is zero, so it documents a choice and cannot be tested with &. The other header styles
// are independent bits.
constexpr DWORD HDS_HORZ = 0x0000;
constexpr DWORD HDS_BUTTONS = 0x0002;
constexpr DWORD HDS_HOTTRACK = 0x0004;
constexpr DWORD HDS_HIDDEN = 0x0008;
constexpr DWORD HDS_DRAGDROP = 0x0040;
constexpr DWORD HDS_FULLDRAG = 0x0080;

// Bits for HDITEM::mask, one for each field or group in use. HDI_WIDTH stands for cxy, whose name
// does not say so.
constexpr UINT HDI_WIDTH = 0x0001;
constexpr UINT HDI_TEXT = 0x0002;
constexpr UINT HDI_FORMAT = 0x0004;
constexpr UINT HDI_LPARAM = 0x0008;
constexpr UINT HDI_IMAGE = 0x0020;
constexpr UINT HDI_ORDER = 0x0080;

// Justification is a two-bit number, the rest are flags. Apply HDF_JUSTIFYMASK before comparing: a
// centred text section has fmt 0x4002, and 0x4002 & 0x0003 gives 2, HDF_CENTER. HDF_LEFT is zero
// and is found only that way.
constexpr int HDF_LEFT = 0x0000;
constexpr int HDF_RIGHT = 0x0001;
constexpr int HDF_CENTER = 0x0002;
constexpr int HDF_JUSTIFYMASK = 0x0003;
constexpr int HDF_IMAGE = 0x0800;
constexpr int HDF_STRING = 0x4000;
constexpr int HDF_OWNERDRAW = 0x8000;

// Each view has a message block of its own: the list view runs from 0x1000 to 0x1038, the tree
// view from 0x1100 to 0x1127 and the header from 0x1200 to 0x1212. A new message must keep the
// platform's number, so the gaps in the offsets are to be left as they are.
constexpr UINT HDM_FIRST = 0x1200;
constexpr UINT HDM_GETITEMCOUNT = HDM_FIRST + 0;
constexpr UINT HDM_INSERTITEM = HDM_FIRST + 1;
constexpr UINT HDM_DELETEITEM = HDM_FIRST + 2;
constexpr UINT HDM_GETITEM = HDM_FIRST + 3;
constexpr UINT HDM_SETITEM = HDM_FIRST + 4;
constexpr UINT HDM_LAYOUT = HDM_FIRST + 5;
constexpr UINT HDM_HITTEST = HDM_FIRST + 6;
constexpr UINT HDM_GETITEMRECT = HDM_FIRST + 7;
constexpr UINT HDM_SETIMAGELIST = HDM_FIRST + 8;
constexpr UINT HDM_GETIMAGELIST = HDM_FIRST + 9;
constexpr UINT HDM_ORDERTOINDEX = HDM_FIRST + 15;
constexpr UINT HDM_GETORDERARRAY = HDM_FIRST + 17;
constexpr UINT HDM_SETORDERARRAY = HDM_FIRST + 18;

// Notification codes count downwards from the base: HDN_ENDDRAG is UINT(-311). The subtraction is
// done on an unsigned type, where wrapping is well defined. The blocks of the list view (-100),
// the header (-300) and the tree view (-400) stay apart, so a code alone tells which view's
// structure follows.
constexpr UINT HDN_FIRST = UINT(-300);
constexpr UINT HDN_ITEMCHANGING = HDN_FIRST - 0;
constexpr UINT HDN_ITEMCHANGED = HDN_FIRST - 1;
constexpr UINT HDN_ITEMCLICK = HDN_FIRST - 2;
constexpr UINT HDN_DIVIDERDBLCLICK = HDN_FIRST - 5;
constexpr UINT HDN_BEGINTRACK = HDN_FIRST - 6;
constexpr UINT HDN_ENDTRACK = HDN_FIRST - 7;
constexpr UINT HDN_TRACK = HDN_FIRST - 8;
constexpr UINT HDN_BEGINDRAG = HDN_FIRST - 10;
constexpr UINT HDN_ENDDRAG = HDN_FIRST - 11;

// Hit flags are private to each control even where the names look alike. The value 0x0008 is an
// open divider here, the indent in the TVHT_ set and the state icon in the LVHT_ set.
constexpr UINT HHT_NOWHERE = 0x0001;
constexpr UINT HHT_ONHEADER = 0x0002;
constexpr UINT HHT_ONDIVIDER = 0x0004;
constexpr UINT HHT_ONDIVOPEN = 0x0008;
constexpr UINT HHT_ABOVE = 0x0100;
constexpr UINT HHT_BELOW = 0x0200;
constexpr UINT HHT_TORIGHT = 0x0400;
constexpr UINT HHT_TOLEFT = 0x0800;

// Text goes in through pszText; a get copies up to cchTextMax - 1 bytes.
struct HDITEM {
    // Says which of the fields below take part in the message. A field filled in without its HDI_
    // bit does not count, so the defaults of the others do no harm in a set.
    UINT mask = 0;
    int cxy = 0;
    char* pszText = nullptr;
    int cchTextMax = 0;
    int fmt = 0;
    LPARAM lParam = 0;
    int iImage = -1;
    int iOrder = -1;
};

// In and out structure of HDM_HITTEST: the caller fills pt in the header's client coordinates, and
// the window answers in flags and iItem. Look at flags before using iItem as an index, since -1 is
// not a section.
struct HDHITTESTINFO {
    POINT pt{};
    UINT flags = 0;
    int iItem = -1;
};

// Declared by name only, which is enough for the pointer in HDLAYOUT. Code that reads or writes
// through pwpos needs the full definition from elsewhere.
struct WINDOWPOS;
// Argument of HDM_LAYOUT. prc gives the area the header may use, and the place the header should
// take comes back through pwpos. The structure holds pointers only, so the caller supplies both
// objects and keeps them alive during the call.
struct HDLAYOUT {
    RECT* prc = nullptr;
    WINDOWPOS* pwpos = nullptr;
};

// The lParam of the HDN_ notifications, with hdr first for the cast from NMHDR. pitem starts out
// null, so a handler should check it before reading the changed width or text through it.
struct NMHEADER {
    NMHDR hdr;
    int iItem = -1;
    int iButton = 0;
    HDITEM* pitem = nullptr;
};

// ---------------------------------------------------------------------------
// Tree view.

constexpr const char* WC_TREEVIEW = "SysTreeView32";

// Left undefined here on purpose of use as an opaque handle: a pointer to an incomplete type
// cannot be dereferenced by mistake, and the compiler refuses to mix it with other pointer types.
struct TTreeItemData;
using HTREEITEM = TTreeItemData*;
// The three special handles are marker values, not addresses, and must never be dereferenced. They
// are inline functions because a reinterpret_cast from an integer is not allowed in a constant
// expression. Going through intptr_t extends the sign first, so the marker is the same negative
// number at either pointer size.
inline HTREEITEM TVI_ROOT() { return reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x10000)); }
// Meant for hInsertAfter, as is TVI_LAST(): one asks for the front of the parent's children, the
// other for the end. Both are one step apart from TVI_ROOT(), -65535 and -65534 against -65536, so
// a wrong one is easy to miss in a debugger.
inline HTREEITEM TVI_FIRST() { return reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFF)); }
inline HTREEITEM TVI_LAST() { return reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFE)); }

constexpr DWORD TVS_HASBUTTONS = 0x0001;
constexpr DWORD TVS_HASLINES = 0x0002;
constexpr DWORD TVS_LINESATROOT = 0x0004;
constexpr DWORD TVS_EDITLABELS = 0x0008;
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
constexpr DWORD TVS_NOTOOLTIPS = 0x0080;
constexpr DWORD TVS_TRACKSELECT = 0x0200;
constexpr DWORD TVS_FULLROWSELECT = 0x1000;

// Bits for TVITEM::mask. TVIF_STATE alone is not enough to change a state, since stateMask then
// selects the state bits concerned.
constexpr UINT TVIF_TEXT = 0x0001;
constexpr UINT TVIF_IMAGE = 0x0002;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVIF_HANDLE = 0x0010;
constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
constexpr UINT TVIF_CHILDREN = 0x0040;

constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_BOLD = 0x0010;
constexpr UINT TVIS_EXPANDED = 0x0020;

// These are values, not flags. TVE_TOGGLE equals TVE_COLLAPSE | TVE_EXPAND, so action & TVE_EXPAND
// would also be true for a toggle; compare with ==.
constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
constexpr UINT TVE_TOGGLE = 0x0003;

// The relation to look up, sent in wParam with TVM_GETNEXTITEM while lParam holds the starting
// item. TVGN_CARET means the selected item and needs no starting item; TVM_SELECTITEM takes the
// same value to move the selection.
constexpr UINT TVGN_ROOT = 0x0000;
constexpr UINT TVGN_NEXT = 0x0001;
constexpr UINT TVGN_PREVIOUS = 0x0002;
constexpr UINT TVGN_PARENT = 0x0003;
constexpr UINT TVGN_CHILD = 0x0004;
constexpr UINT TVGN_FIRSTVISIBLE = 0x0005;
constexpr UINT TVGN_NEXTVISIBLE = 0x0006;
constexpr UINT TVGN_PREVIOUSVISIBLE = 0x0007;
constexpr UINT TVGN_CARET = 0x0009;
constexpr UINT TVGN_LASTVISIBLE = 0x000A;

// TVHT_ONITEM is 0x0006, the icon and the label only. A point on the button, in the indent or to
// the right of the label belongs to a row but fails flags & TVHT_ONITEM, which matters to code
// that works on full rows.
constexpr UINT TVHT_NOWHERE = 0x0001;
constexpr UINT TVHT_ONITEMICON = 0x0002;
constexpr UINT TVHT_ONITEMLABEL = 0x0004;
constexpr UINT TVHT_ONITEMINDENT = 0x0008;
constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL;
constexpr UINT TVHT_ABOVE = 0x0100;
constexpr UINT TVHT_BELOW = 0x0200;

// Image list slots of the tree view. The state list is 2 and there is no slot 1 here, unlike the
// list view, where 1 is the small icons.
constexpr WPARAM TVSIL_NORMAL = 0;
constexpr WPARAM TVSIL_STATE = 2;

constexpr UINT TV_FIRST = 0x1100;
constexpr UINT TVM_INSERTITEM = TV_FIRST + 0;
constexpr UINT TVM_DELETEITEM = TV_FIRST + 1;
constexpr UINT TVM_EXPAND = TV_FIRST + 2;
constexpr UINT TVM_GETITEMRECT = TV_FIRST + 4;
constexpr UINT TVM_GETCOUNT = TV_FIRST + 5;
constexpr UINT TVM_GETINDENT = TV_FIRST + 6;
constexpr UINT TVM_SETINDENT = TV_FIRST + 7;
constexpr UINT TVM_GETIMAGELIST = TV_FIRST + 8;
constexpr UINT TVM_SETIMAGELIST = TV_FIRST + 9;
constexpr UINT TVM_GETNEXTITEM = TV_FIRST + 10;
constexpr UINT TVM_SELECTITEM = TV_FIRST + 11;
constexpr UINT TVM_GETITEM = TV_FIRST + 12;
constexpr UINT TVM_SETITEM = TV_FIRST + 13;
constexpr UINT TVM_GETVISIBLECOUNT = TV_FIRST + 16;
constexpr UINT TVM_HITTEST = TV_FIRST + 17;
constexpr UINT TVM_ENSUREVISIBLE = TV_FIRST + 20;
constexpr UINT TVM_SETITEMHEIGHT = TV_FIRST + 27;
constexpr UINT TVM_GETITEMHEIGHT = TV_FIRST + 28;
constexpr UINT TVM_SETBKCOLOR = TV_FIRST + 29;
constexpr UINT TVM_SETTEXTCOLOR = TV_FIRST + 30;
constexpr UINT TVM_GETBKCOLOR = TV_FIRST + 31;
constexpr UINT TVM_GETITEMSTATE = TV_FIRST + 39;

constexpr UINT TVN_FIRST = UINT(-400);
constexpr UINT TVN_SELCHANGING = TVN_FIRST - 1;
constexpr UINT TVN_SELCHANGED = TVN_FIRST - 2;
constexpr UINT TVN_ITEMEXPANDING = TVN_FIRST - 5;
constexpr UINT TVN_ITEMEXPANDED = TVN_FIRST - 6;
constexpr UINT TVN_DELETEITEM = TVN_FIRST - 9;

// Found in NMTREEVIEW::action of the selection notifications. TVC_UNKNOWN is zero and covers a
// selection made by code, so a handler that should react to the user alone tests for the other
// two.
constexpr UINT TVC_UNKNOWN = 0;
constexpr UINT TVC_BYMOUSE = 1;
constexpr UINT TVC_BYKEYBOARD = 2;

// Used for both directions, with mask naming the fields in play. For a get with TVIF_TEXT the
// caller provides the buffer behind pszText and its size in cchTextMax; the structure owns no
// memory.
struct TVITEM {
    UINT mask = 0;
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    // Selects the state bits that a set may touch: the result is (old & ~stateMask) | (state &
    // stateMask). With old 0x0002, state 0x0020 and stateMask 0x0020 the item ends at 0x0022,
    // expanded and still selected. With stateMask left at 0 nothing changes.
    UINT stateMask = 0;
    char* pszText = nullptr;
    int cchTextMax = 0;
    int iImage = -1;
    int iSelectedImage = -1;
    int cChildren = 0;
    LPARAM lParam = 0;
};

// Argument of TVM_INSERTITEM. hParent takes an item's handle or TVI_ROOT(), and hInsertAfter a
// sibling's handle or one of TVI_FIRST() and TVI_LAST(). The new item's handle is the result of
// the message.
struct TVINSERTSTRUCT {
    HTREEITEM hParent = nullptr;
    HTREEITEM hInsertAfter = nullptr;
    TVITEM item;
};

struct TVHITTESTINFO {
    POINT pt{};
    UINT flags = 0;
    HTREEITEM hItem = nullptr;
};

// Shared by the tree's notifications, and action changes its meaning with the code: a TVC_ value
// for a selection change, a TVE_ value for an expansion. The two sets overlap in 1 and 2, so check
// hdr.code before reading it.
struct NMTREEVIEW {
    NMHDR hdr;
    UINT action = 0;
    TVITEM itemOld;
    TVITEM itemNew;
    POINT ptDrag{};
};

// Extends NMCUSTOMDRAW by keeping it as the first member, so one lParam can be read as NMHDR,
// NMCUSTOMDRAW or this type. clrText and clrTextBk go both ways: the handler of an item's prepaint
// may overwrite them to recolour that item.
struct NMTVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText = 0;
    COLORREF clrTextBk = 0;
    int iLevel = 0;
};

// ---------------------------------------------------------------------------
// List view.

constexpr const char* WC_LISTVIEW = "SysListView32";

// The view is a two-bit number under LVS_TYPEMASK. LVS_LIST is 3, so style & LVS_REPORT is true
// for a list as well as a report; mask first, then compare. The numbers also differ from
// TViewStyle, where vsReport is 3 and vsList is 2, so a cast between them picks the wrong view.
constexpr DWORD LVS_ICON = 0x0000;
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SMALLICON = 0x0002;
constexpr DWORD LVS_LIST = 0x0003;
constexpr DWORD LVS_TYPEMASK = 0x0003;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_NOLABELWRAP = 0x0080;
constexpr DWORD LVS_AUTOARRANGE = 0x0100;
constexpr DWORD LVS_EDITLABELS = 0x0200;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
constexpr DWORD LVS_NOSORTHEADER = 0x8000;

// A separate set from the window styles, set with LVM_SETEXTENDEDLISTVIEWSTYLE after the window
// exists. The values collide with the LVS_ ones: 0x0004 is LVS_EX_CHECKBOXES here and
// LVS_SINGLESEL there.
constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
constexpr DWORD LVS_EX_SUBITEMIMAGES = 0x0002;
constexpr DWORD LVS_EX_CHECKBOXES = 0x0004;
constexpr DWORD LVS_EX_HEADERDRAGDROP = 0x0010;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;

constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;

constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
// Four bits that hold one number, next to the single-bit states below them. State 0x2002 is a
// selected item with state image 2: (0x2002 & 0xF000) >> 12 is 2. Indexes above 15 do not fit, as
// 16 << 12 is 0x10000, outside the mask.
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
// The state image index in the item state (1 unchecked, 2 checked).
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i) { return i << 12; }

// Conditions for LVM_GETNEXTITEM. The search begins after the index passed in, so start with -1 to
// include item 0, then pass each result back in until -1 returns.
constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;

constexpr int LVIR_BOUNDS = 0;
constexpr int LVIR_ICON = 1;
constexpr int LVIR_LABEL = 2;
constexpr int LVIR_SELECTBOUNDS = 3;

// LVHT_ONITEM is 0x000E and, unlike the tree's, takes in the state icon. A click on a check box
// therefore counts as a click on the item; test LVHT_ONITEMSTATEICON first to tell them apart.
constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;

constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr UINT LVCF_IMAGE = 0x0010;

// These match the header's HDF_ values bit for bit, LVCFMT_IMAGE and HDF_IMAGE both being 0x0800.
// The low two bits are again a number to be masked before comparing.
constexpr int LVCFMT_LEFT = 0x0000;
constexpr int LVCFMT_RIGHT = 0x0001;
constexpr int LVCFMT_CENTER = 0x0002;
constexpr int LVCFMT_JUSTIFYMASK = 0x0003;
constexpr int LVCFMT_IMAGE = 0x0800;

constexpr WPARAM LVSIL_NORMAL = 0;
constexpr WPARAM LVSIL_SMALL = 1;
constexpr WPARAM LVSIL_STATE = 2;

constexpr UINT LVM_FIRST = 0x1000;
constexpr UINT LVM_GETBKCOLOR = LVM_FIRST + 0;
constexpr UINT LVM_SETBKCOLOR = LVM_FIRST + 1;
constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2;
constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;
constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
constexpr UINT LVM_GETITEM = LVM_FIRST + 5;
constexpr UINT LVM_SETITEM = LVM_FIRST + 6;
constexpr UINT LVM_INSERTITEM = LVM_FIRST + 7;
constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;
constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;
constexpr UINT LVM_GETSTRINGWIDTH = LVM_FIRST + 17;
constexpr UINT LVM_HITTEST = LVM_FIRST + 18;
constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
constexpr UINT LVM_SCROLL = LVM_FIRST + 20;
constexpr UINT LVM_GETCOLUMN = LVM_FIRST + 25;
constexpr UINT LVM_SETCOLUMN = LVM_FIRST + 26;
constexpr UINT LVM_INSERTCOLUMN = LVM_FIRST + 27;
constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;
constexpr UINT LVM_GETHEADER = LVM_FIRST + 31;
constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;
constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;
constexpr UINT LVM_SETITEMTEXT = LVM_FIRST + 46;
constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
constexpr UINT LVM_GETSUBITEMRECT = LVM_FIRST + 56;

constexpr UINT LVN_FIRST = UINT(-100);
constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;

// iSubItem 0 is the item itself; the text of a sub-item is set with
// LVM_SETITEMTEXT.
struct LVITEM {
    // Names the valid fields with LVIF_ bits. LVM_SETITEMSTATE is the exception: it works from
    // state and stateMask alone.
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    // A change of state touches just these bits. Ticking a check box sends state 0x2000 with
    // stateMask 0xF000, which leaves the selected and focused bits as they were; a mask of 0x2000
    // would let an old bit 0x1000 survive and give image 3.
    UINT stateMask = 0;
    char* pszText = nullptr;
    int cchTextMax = 0;
    int iImage = -1;
    LPARAM lParam = 0;
};

// cx is the width in pixels, counted only with LVCF_WIDTH in mask. For a get, pszText and
// cchTextMax describe the caller's own buffer.
struct LVCOLUMN {
    UINT mask = 0;
    int fmt = 0;
    int cx = 0;
    char* pszText = nullptr;
    int cchTextMax = 0;
    int iImage = -1;
};

// The caller fills pt in client coordinates and the window answers in the rest. iSubItem defaults
// to 0, which is also a valid answer, so a miss is recognised by iItem being -1.
struct LVHITTESTINFO {
    POINT pt{};
    UINT flags = 0;
    int iItem = -1;
    int iSubItem = 0;
};

// For LVN_ITEMCHANGED, uChanged holds LVIF_ bits and the two states show the step taken. An item
// has just been selected when uNewState & ~uOldState has LVIS_SELECTED; the new state alone is
// also set when only the focus moved. For LVN_COLUMNCLICK the column is in iSubItem and iItem
// stays -1.
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction{};
    LPARAM lParam = 0;
};

// Starts with the NMCUSTOMDRAW part for the same chain of casts as the tree's structure. iSubItem
// has a meaning only when the stage carries CDDS_SUBITEM.
struct NMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText = 0;
    COLORREF clrTextBk = 0;
    int iSubItem = 0;
};

// ---------------------------------------------------------------------------
// The wrappers' shared vocabulary.

enum TCustomDrawStateFlag { cdsSelected, cdsGrayed, cdsDisabled, cdsChecked, cdsFocused, cdsDefault, cdsHot };
using TCustomDrawState = TSet<TCustomDrawStateFlag>;
// One less than the matching CDDS_ number: cdPrePaint is 0 and CDDS_PREPAINT 1, cdPostErase is 3
// and CDDS_POSTERASE 4. Strip CDDS_ITEM from a stage before converting it.
enum TCustomDrawStage { cdPrePaint, cdPostPaint, cdPreErase, cdPostErase };

// The custom-draw state of an item state (CDIS_ values).
TCustomDrawState CustomDrawStateOf(UINT ItemState);

// ---------------------------------------------------------------------------
// Header control wrapper.

enum THeaderStyle { hsButtons, hsFlat };
// hsOwnerDraw belongs to a single section and leads to WM_DRAWITEM and DrawSection. It shares the
// hs prefix, and as an unscoped enum the same scope, with THeaderStyle, so new names must differ
// in both.
enum THeaderSectionStyle { hsText, hsOwnerDraw };

class TCustomHeaderControl;

// One section as the wrapper remembers it. It belongs to the THeaderSections list of its header
// and holds a plain pointer back, so it cannot outlive that header.
class THeaderSection {
public:
    explicit THeaderSection(TCustomHeaderControl* AHeader) : FHeader(AHeader) {}
    const String& Text() const { return FText; }
    void SetText(const String& Value);
    Integer Width() const { return FWidth; }
    void SetWidth(Integer Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value);
    THeaderSectionStyle Style() const { return FStyle; }
    void SetStyle(THeaderSectionStyle Value);
    Integer MinWidth() const { return FMinWidth; }
    // Records the limit and does nothing else: a section 50 wide is still 50 right after
    // SetMinWidth(80). SetMaxWidth works the same way.
    void SetMinWidth(Integer Value) { FMinWidth = Value; }
    Integer MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(Integer Value) { FMaxWidth = Value; }
    // No index is stored, so the answer follows from the section's place in the list and shifts
    // when an earlier section is deleted.
    Integer Index() const;
    // Edges in the control, in the order the sections are kept.
    Integer Left() const;
    // The first x past the section, which is also the next section's Left. With two sections of
    // 50, the second has Left 50 and Right 100.
    Integer Right() const { return Left() + FWidth; }

private:
    friend class TCustomHeaderControl;
    void Changed();
    TCustomHeaderControl* FHeader;
    String FText;
    Integer FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
    Integer FImageIndex = -1;
    THeaderSectionStyle FStyle = hsText;
    Integer FMinWidth = 0;
    Integer FMaxWidth = 10000;
};

// Owns the sections. Holding them by unique_ptr keeps a THeaderSection pointer valid while the
// vector grows and moves its elements; the pointer dies when its section is deleted, on Clear and
// with the header.
class THeaderSections {
public:
    explicit THeaderSections(TCustomHeaderControl* AHeader) : FHeader(AHeader) {}
    // The result stays owned by the list; callers set it up and must not delete it.
    THeaderSection* Add();
    void Delete(Integer Index);
    void Clear();
    Integer Count() const { return static_cast<Integer>(FItems.size()); }
    THeaderSection* Items(Integer Index) const;
    Integer IndexOf(const THeaderSection* Section) const;

private:
    TCustomHeaderControl* FHeader;
    std::vector<std::unique_ptr<THeaderSection>> FItems;
};

using TSectionNotifyEvent = std::function<void(TCustomHeaderControl* HeaderControl, THeaderSection* Section)>;
using TDrawSectionEvent = std::function<void(TCustomHeaderControl* HeaderControl, THeaderSection* Section,
                                             const TRect& Rect, bool Pressed)>;

// The path runs both ways: section setters reach the window through UpdateSection, and the
// window's notifications come back to the control as CNNotify and CNDrawItem, from where the
// virtual methods and events are served. The sections, not the window, are the lasting copy.
class TCustomHeaderControl : public TWinControl {
    KX_MESSAGE_MAP(TCustomHeaderControl, TWinControl)

    explicit TCustomHeaderControl(TComponent* AOwner);
    ~TCustomHeaderControl() override;

    // A borrowed pointer; the list lives as long as the control.
    THeaderSections* Sections() const { return FSections.get(); }
    THeaderStyle Style() const { return FStyle; }
    void SetStyle(THeaderStyle Value);
    bool DragReorder() const { return FDragReorder; }
    void SetDragReorder(bool Value);
    bool FullDrag() const { return FFullDrag; }
    void SetFullDrag(bool Value);
    bool HotTrack() const { return FHotTrack; }
    void SetHotTrack(bool Value);
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TCanvas* Canvas() const { return FCanvas.get(); }

    // Tells the control that another component is going away. FImages is a plain pointer to a
    // component owned elsewhere, so this is the place where it has to be forgotten.
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // Empty until assigned. Calling an empty std::function throws std::bad_function_call, so each
    // event needs a test before its call.
    TSectionNotifyEvent OnSectionClick;
    TSectionNotifyEvent OnSectionResize;
    TSectionNotifyEvent OnSectionEndDrag;
    TDrawSectionEvent OnDrawSection;

protected:
    friend class THeaderSection;
    friend class THeaderSections;
    void CreateParams(TCreateParams& Params) override;
    // Runs again for each new window, after CreateParams. Whatever the window learns by message,
    // such as its items and image list, is lost with the old window and has to be sent again from
    // here.
    void CreateWnd() override;
    // The sections, in a form file.
    void DefineProperties(TFiler& Filer) override;
    // The platform's owner draw of one section (OnDrawSection).
    virtual void DrawSection(THeaderSection* Section, const TRect& Rect, bool Pressed);
    // Overridable step between the notification and the event; an override that skips the
    // inherited method also bypasses what that method does.
    virtual void SectionClick(THeaderSection* Section);
    virtual void SectionResize(THeaderSection* Section);
    // Writes section Index into the window (inserting it when Insert).
    void UpdateSection(Integer Index, bool Insert = false);
    // The window sends WM_NOTIFY to its parent, and the class library hands it back to the control
    // that caused it under a CN_ message. That is how a control gets to handle its own
    // notifications.
    void CNNotify(TWMNotify& Message);
    void CNDrawItem(TMessage& Message);

private:
    std::unique_ptr<THeaderSections> FSections;
    std::unique_ptr<TControlCanvas> FCanvas;
    THeaderStyle FStyle = hsButtons;
    bool FDragReorder = false;
    bool FFullDrag = true;
    bool FHotTrack = false;
    TCustomImageList* FImages = nullptr;
};

class THeaderControl : public TCustomHeaderControl {
public:
    using TCustomHeaderControl::TCustomHeaderControl;
};

// ---------------------------------------------------------------------------
// Tree view wrapper.

class TTreeNodes;
class TCustomTreeView;

// A node owns its children by unique_ptr and points to its parent plainly, so destroying a node
// takes its whole subtree with it. Text, images and the expanded flag are kept here, apart from
// the window, while FItemId ties the node to its item in the present window.
class TTreeNode {
public:
    TTreeNode(TTreeNodes* AOwner, TTreeNode* AParent) : FOwner(AOwner), FParent(AParent) {}
    ~TTreeNode();

    const String& Text() const { return FText; }
    void SetText(const String& Value);
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value);
    Integer SelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(Integer Value);
    // Carried for the caller. The type is unknown here, so whoever sets it also has to release
    // what it points to.
    void* Data() const { return FData; }
    void SetData(void* Value) { FData = Value; }

    TTreeNode* Parent() const { return FParent; }
    Integer Level() const;
    // Direct children only; grandchildren are not counted.
    Integer Count() const { return static_cast<Integer>(FChildren.size()); }
    TTreeNode* Item(Integer Index) const;
    bool HasChildren() const { return !FChildren.empty(); }
    Integer Index() const;
    // Position in depth-first order. For a root A with children B and C, followed by a root D, the
    // indexes are 0, 1, 2 and 3. It is not stored, and adding a node anywhere earlier shifts it.
    Integer AbsoluteIndex() const;
    // The empty test comes first because front() on an empty vector is undefined. GetLastChild
    // does the same for back().
    TTreeNode* GetFirstChild() const { return FChildren.empty() ? nullptr : FChildren.front().get(); }
    TTreeNode* GetLastChild() const { return FChildren.empty() ? nullptr : FChildren.back().get(); }
    TTreeNode* GetNextSibling() const;
    TTreeNode* GetPrevSibling() const;
    // Depth-first order over the whole tree.
    TTreeNode* GetNext() const;
    // The next node shown (every ancestor expanded), as the window says.
    TTreeNode* GetNextVisible() const;
    TTreeNode* GetPrevVisible() const;
    bool IsVisible() const;
    // True for the tree's very first node.
    bool IsFirstNode() const;

    bool Expanded() const;
    void SetExpanded(bool Value);
    void Expand(bool Recurse);
    void Collapse(bool Recurse);
    // The node has no field for this: a tree has one selected node at most, so the answer belongs
    // to the tree view and not to the node.
    bool Selected() const;
    void SetSelected(bool Value);
    // The tree view has a single caret item, which is both the selected and the focused one.
    bool Focused() const { return Selected(); }
    void MakeVisible();
    // The row (TextOnly false) or the label; empty while not shown.
    TRect DisplayRect(bool TextOnly) const;
    // Good only for the present window. Keep a TTreeNode pointer instead of this handle, since a
    // recreated window gives its items new ones.
    HTREEITEM ItemId() const { return FItemId; }
    TTreeNodes* Owner() const { return FOwner; }
    TCustomTreeView* TreeView() const;
    // The node is owned by its parent or by the tree's root list, so neither the node nor any
    // pointer into its subtree may be used afterwards.
    void Delete();

private:
    friend class TTreeNodes;
    friend class TCustomTreeView;
    TTreeNodes* FOwner;
    // Null for a root node, which is where a walk up through the parents ends.
    TTreeNode* FParent;
    std::vector<std::unique_ptr<TTreeNode>> FChildren;
    String FText;
    Integer FImageIndex = -1;
    Integer FSelectedIndex = -1;
    void* FData = nullptr;
    bool FExpanded = false;
    HTREEITEM FItemId = nullptr;
};

// Owns the root nodes and, through them, the whole tree. Roots and children are kept in the same
// kind of vector, which lets one insertion path serve both.
class TTreeNodes {
public:
    explicit TTreeNodes(TCustomTreeView* AOwner) : FOwner(AOwner) {}
    ~TTreeNodes();
    // A node after the last sibling of Sibling (a root node without one).
    TTreeNode* Add(TTreeNode* Sibling, const String& S);
    TTreeNode* AddFirst(TTreeNode* Sibling, const String& S);
    TTreeNode* AddChild(TTreeNode* Parent, const String& S);
    TTreeNode* AddChildFirst(TTreeNode* Parent, const String& S);
    void Delete(TTreeNode* Node);
    void Clear();
    Integer Count() const;
    // The node at an absolute (depth-first) index.
    TTreeNode* Item(Integer Index) const;
    TTreeNode* GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front().get(); }
    TCustomTreeView* Owner() const { return FOwner; }
    // The node of a window item.
    TTreeNode* GetNode(HTREEITEM ItemId) const;

private:
    friend class TTreeNode;
    friend class TCustomTreeView;
    TTreeNode* InsertNode(TTreeNode* Parent, Integer Position, const String& S);
    // Returns the live list by reference, so inserting or erasing through it changes the tree
    // itself. The reference must not be kept across the deletion of Parent.
    std::vector<std::unique_ptr<TTreeNode>>& SiblingsOf(TTreeNode* Parent);
    // Puts Node and its children into the tree window.
    void InsertIntoWindow(TTreeNode* Node, HTREEITEM After);
    TCustomTreeView* FOwner;
    std::vector<std::unique_ptr<TTreeNode>> FRoots;
    bool FClearing = false;
};

using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVExpandedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVCustomDrawItemEvent =
    std::function<void(TCustomTreeView* Sender, TTreeNode* Node, TCustomDrawState State, bool& DefaultDraw)>;
using TTVAdvancedCustomDrawItemEvent =
    std::function<void(TCustomTreeView* Sender, TTreeNode* Node, TCustomDrawState State, TCustomDrawStage Stage,
                       bool& PaintImages, bool& DefaultDraw)>;

// The order does not follow the TVHT_ bits: htAbove is 0 here while bit 0 there is TVHT_NOWHERE.
// Flags have to be translated one by one, not by shifting.
enum THitTest { htAbove, htBelow, htNowhere, htOnItem, htOnButton, htOnIcon, htOnIndent, htOnLabel, htOnRight,
                htToLeft, htToRight };
using THitTests = TSet<THitTest>;

// Works on two levels: the nodes hold what must last, the window holds what is shown, with FItemId
// linking them. Changes by code go from the nodes to the window, and changes by the user come back
// through CNNotify.
class TCustomTreeView : public TWinControl {
    KX_MESSAGE_MAP(TCustomTreeView, TWinControl)

    explicit TCustomTreeView(TComponent* AOwner);
    ~TCustomTreeView() override;

    TTreeNodes* Items() const { return FTreeNodes.get(); }
    TTreeNode* Selected() const;
    void SetSelected(TTreeNode* Value);
    TTreeNode* TopItem() const;
    Integer Indent() const;
    void SetIndent(Integer Value);
    bool ShowButtons() const { return FShowButtons; }
    void SetShowButtons(bool Value);
    bool ShowLines() const { return FShowLines; }
    void SetShowLines(bool Value);
    bool ShowRoot() const { return FShowRoot; }
    void SetShowRoot(bool Value);
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    bool HotTrack() const { return FHotTrack; }
    // Sets the field alone. Unlike the setters defined outside the class, it has no chance to
    // alter the window's style.
    void SetHotTrack(bool Value) { FHotTrack = Value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    bool AutoExpand() const { return FAutoExpand; }
    void SetAutoExpand(bool Value) { FAutoExpand = Value; }
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TCustomImageList* StateImages() const { return FStateImages; }
    void SetStateImages(TCustomImageList* Value);
    TCanvas* Canvas() const { return FCanvas.get(); }

    TTreeNode* GetNodeAt(Integer X, Integer Y) const;
    THitTests GetHitTestInfoAt(Integer X, Integer Y) const;
    void FullExpand();
    void FullCollapse();

    void Notification(TComponent* AComponent, TOperation Operation) override;

    TTVChangedEvent OnChange;
    TTVExpandedEvent OnExpanded;
    TTVExpandedEvent OnCollapsed;
    TTVCustomDrawItemEvent OnCustomDrawItem;
    TTVAdvancedCustomDrawItemEvent OnAdvancedCustomDrawItem;

protected:
    friend class TTreeNode;
    friend class TTreeNodes;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    // Once the window is gone its item handles mean nothing, so anything the nodes still need from
    // it must be read before the window is destroyed.
    void DestroyWnd() override;
    // The nodes, in a form file.
    void DefineProperties(TFiler& Filer) override;
    virtual void Change(TTreeNode* Node);
    // Serves the event when one is assigned. A derived class that overrides this has to call it,
    // or OnExpanded no longer fires; the same goes for Collapsed.
    virtual void Expanded(TTreeNode* Node) { if (OnExpanded) OnExpanded(this, Node); }
    virtual void Collapsed(TTreeNode* Node) { if (OnCollapsed) OnCollapsed(this, Node); }
    void UpdateStyle(DWORD Flag, bool On);
    void CNNotify(TWMNotify& Message);
    void CMColorChanged(TMessage& Message);
    void CMFontChanged(TMessage& Message);

private:
    std::unique_ptr<TTreeNodes> FTreeNodes;
    std::unique_ptr<TControlCanvas> FCanvas;
    Integer FIndent = 19;
    bool FShowButtons = true;
    bool FShowLines = true;
    bool FShowRoot = true;
    bool FRowSelect = false;
    bool FHideSelection = true;
    bool FHotTrack = false;
    bool FReadOnly = false;
    bool FAutoExpand = false;
    // Both image lists are owned elsewhere and may be freed before the tree view, which is why
    // Notification has to clear them.
    TCustomImageList* FImages = nullptr;
    TCustomImageList* FStateImages = nullptr;
    TTreeNode* FSelectedWhileNoWindow = nullptr;
};

class TTreeView : public TCustomTreeView {
public:
    using TCustomTreeView::TCustomTreeView;
};

// ---------------------------------------------------------------------------
// List view wrapper.

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
// The values equal LVIR_BOUNDS to LVIR_SELECTBOUNDS, 0 to 3 in the same order. Keep them so if
// either side is extended.
enum TDisplayCode { drBounds, drIcon, drLabel, drSelectBounds };

class TCustomListView;
class TListItems;

// A column as the wrapper remembers it, owned by TListColumns and pointing back to the view.
// Column 0 shows the items' captions; later columns show their sub-items.
class TListColumn {
public:
    explicit TListColumn(TCustomListView* AOwner) : FOwner(AOwner) {}
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    Integer Width() const;
    void SetWidth(Integer Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value);
    Integer Index() const;

private:
    friend class TCustomListView;
    TCustomListView* FOwner;
    String FCaption;
    Integer FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
    Integer FImageIndex = -1;
};

// Holds the columns by unique_ptr, so a column's address survives the adding of others while its
// index may not survive a deletion.
class TListColumns {
public:
    explicit TListColumns(TCustomListView* AOwner) : FOwner(AOwner) {}
    TListColumn* Add();
    void Delete(Integer Index);
    void Clear();
    Integer Count() const { return static_cast<Integer>(FItems.size()); }
    TListColumn* Items(Integer Index) const;
    Integer IndexOf(const TListColumn* Column) const;

private:
    TCustomListView* FOwner;
    std::vector<std::unique_ptr<TListColumn>> FItems;
};

// A row kept apart from the window: caption, sub-items, images and state. Its index is not stored,
// because inserting or deleting above it would make a stored one stale.
class TListItem {
public:
    explicit TListItem(TListItems* AOwner) : FOwner(AOwner) {}
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value);
    // Sub-item i is column i + 1's text.
    Integer SubItemCount() const { return static_cast<Integer>(FSubItems.size()); }
    const String& SubItem(Integer Index) const;
    // Appends at the end: on an item with two sub-items the new one gets index 2 and shows in
    // column 3. An image index of -1 means no image.
    void AddSubItem(const String& Text, Integer ImageIndex = -1);
    void SetSubItem(Integer Index, const String& Text);
    Integer SubItemImage(Integer Index) const;
    void SetSubItemImage(Integer Index, Integer Value);
    bool Checked() const;
    void SetChecked(bool Value);
    bool Selected() const;
    void SetSelected(bool Value);
    bool Focused() const;
    void SetFocused(bool Value);
    void* Data() const { return FData; }
    void SetData(void* Value) { FData = Value; }
    Integer Index() const;
    TRect DisplayRect(TDisplayCode Code) const;
    void MakeVisible(bool PartialOK);
    // Empty because no edit can be running, in keeping with IsEditing, so callers may call it at
    // any time.
    void CancelEdit() {}
    void Delete();
    TCustomListView* ListView() const;

private:
    friend class TListItems;
    friend class TCustomListView;
    TListItems* FOwner;
    String FCaption;
    Integer FImageIndex = -1;
    std::vector<String> FSubItems;
    // Runs parallel to FSubItems, with entry i holding the image of text i. SubItemCount looks at
    // the texts alone, so both vectors must grow and shrink together.
    std::vector<Integer> FSubItemImages;
    UINT FState = 0;
    bool FChecked = false;
    void* FData = nullptr;
};

class TListItems {
public:
    explicit TListItems(TCustomListView* AOwner) : FOwner(AOwner) {}
    TListItem* Add();
    // Items from Index onwards move up by one, so indexes held elsewhere are out of date
    // afterwards, while TListItem pointers stay good.
    TListItem* Insert(Integer Index);
    void Delete(Integer Index);
    void Clear();
    Integer Count() const { return static_cast<Integer>(FItems.size()); }
    TListItem* Item(Integer Index) const;
    Integer IndexOf(const TListItem* Item) const;
    TCustomListView* Owner() const { return FOwner; }

private:
    friend class TCustomListView;
    TCustomListView* FOwner;
    std::vector<std::unique_ptr<TListItem>> FItems;
};

using TLVCustomDrawItemEvent =
    std::function<void(TCustomListView* Sender, TListItem* Item, TCustomDrawState State, bool& DefaultDraw)>;
using TLVChangeEvent = std::function<void(TObject* Sender, TListItem* Item)>;
using TLVColumnClickEvent = std::function<void(TObject* Sender, TListColumn* Column)>;

// Columns and items are kept here and mirrored into the window by UpdateColumn and UpdateItem.
// Columns have to exist in the window before the sub-items that are shown in them, so they go
// first when a new window is filled.
class TCustomListView : public TWinControl {
    KX_MESSAGE_MAP(TCustomListView, TWinControl)

    explicit TCustomListView(TComponent* AOwner);
    ~TCustomListView() override;

    TListColumns* Columns() const { return FColumns.get(); }
    TListItems* Items() const { return FListItems.get(); }
    TViewStyle ViewStyle() const { return FViewStyle; }
    void SetViewStyle(TViewStyle Value);
    bool Checkboxes() const { return FCheckboxes; }
    void SetCheckboxes(bool Value);
    bool GridLines() const { return FGridLines; }
    void SetGridLines(bool Value);
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool Value);
    // Columns can be dragged to new places in the header.
    bool FullDrag() const { return FFullDrag; }
    void SetFullDrag(bool Value);
    bool ShowColumnHeaders() const { return FShowColumnHeaders; }
    void SetShowColumnHeaders(bool Value);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    TCustomImageList* LargeImages() const { return FLargeImages; }
    void SetLargeImages(TCustomImageList* Value);
    TCustomImageList* SmallImages() const { return FSmallImages; }
    void SetSmallImages(TCustomImageList* Value);
    TCustomImageList* StateImages() const { return FStateImages; }
    void SetStateImages(TCustomImageList* Value);
    TCanvas* Canvas() const { return FCanvas.get(); }

    TListItem* Selected() const;
    void SetSelected(TListItem* Value);
    TListItem* ItemFocused() const;
    TListItem* TopItem() const;
    Integer VisibleRowCount() const;
    TListItem* GetItemAt(Integer X, Integer Y) const;
    void Scroll(Integer DX, Integer DY);
    // No in-place editor yet: nothing is ever being edited.
    bool IsEditing() const { return false; }
    // The header child in report view, or null.
    HWND HeaderHandle() const;

    void Notification(TComponent* AComponent, TOperation Operation) override;

    TLVCustomDrawItemEvent OnCustomDrawItem;
    TLVChangeEvent OnChange;
    TLVColumnClickEvent OnColumnClick;

protected:
    // Items, columns and their lists are not derived from the view, yet their setters must reach
    // its protected update methods.
    friend class TListItem;
    friend class TListItems;
    friend class TListColumn;
    friend class TListColumns;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    // The columns and the items, in a form file.
    void DefineProperties(TFiler& Filer) override;
    // The parameter hides the method's own name inside the body, so a call to the inherited method
    // there needs the class name in front.
    virtual void Change(TListItem* Item, Integer Change);
    // Extended styles travel by message and not with the creation parameters, so they can take
    // effect only once the window exists.
    void UpdateExStyle();
    // Insert tells whether the window lacks the column still. Inserting one it already has would
    // show it twice; UpdateItem has the same rule.
    void UpdateColumn(Integer Index, bool Insert = false);
    void UpdateItem(Integer Index, bool Insert = false);
    // Which is an LVSIL_ value, so the large, small and state lists can share this one path.
    void SetImageList(WPARAM Which, TCustomImageList* List);
    void CNNotify(TWMNotify& Message);
    void CMColorChanged(TMessage& Message);
    void CMFontChanged(TMessage& Message);

private:
    std::unique_ptr<TListColumns> FColumns;
    std::unique_ptr<TListItems> FListItems;
    std::unique_ptr<TControlCanvas> FCanvas;
    TViewStyle FViewStyle = vsIcon;
    bool FCheckboxes = false;
    bool FGridLines = false;
    bool FRowSelect = false;
    bool FFullDrag = false;
    bool FShowColumnHeaders = true;
    bool FMultiSelect = false;
    bool FHideSelection = true;
    bool FReadOnly = false;
    // Three lists owned by other components. One component may stand in more than one of these
    // fields, so a removal has to be checked against each of them.
    TCustomImageList* FLargeImages = nullptr;
    TCustomImageList* FSmallImages = nullptr;
    TCustomImageList* FStateImages = nullptr;
};

class TListView : public TCustomListView {
public:
    using TCustomListView::TCustomListView;
};

// The enumerators are named a second time here, in the order of the enum. One added to the enum
// must be added to this list too.
KX_ENUM(THeaderStyle, hsButtons, hsFlat);
KX_ENUM(THeaderSectionStyle, hsText, hsOwnerDraw);
KX_ENUM(TViewStyle, vsIcon, vsSmallIcon, vsList, vsReport);

} // namespace kx
