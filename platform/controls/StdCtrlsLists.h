// The system's list box ("LISTBOX") and combo box ("COMBOBOX") window
// classes, and the class library's thin wrappers over them (TCustomListBox,
// TListBox, TCustomComboBox, TComboBox).
//
// The list box window keeps its items (text, item data, per-item height of
// a variable owner-drawn list, selection state) and answers the LB_
// messages. It tells its parent LBN_SELCHANGE / LBN_DBLCLK / LBN_SETFOCUS /
// LBN_KILLFOCUS through WM_COMMAND (with LBS_NOTIFY), asks it for item
// heights with WM_MEASUREITEM and for owner-drawn items with WM_DRAWITEM,
// and sets its own scroll information (SetScrollInfo), so the range and the
// position stay readable while the bars are hidden. Only the visible items
// are painted; a sorted insert finds its place by binary search; the prefix
// searches walk the items in place.
//
// The combo box window shows a selection field and a button; its list is a
// pop-up list box of its own ("ComboLBox") that never takes activation and
// holds the mouse capture while it is dropped down, so that a press
// anywhere else closes it. With CBS_SIMPLE and CBS_DROPDOWN the field is an
// "EDIT" child, created by class name when that class is registered; without
// it the combo box keeps its text itself.
#pragma once

#include <memory>
#include <vector>

#include "platform/controls/ComCtrlsViews.h"
#include "platform/controls/Controls.h"
#include "platform/rtl/StringList.h"

namespace kx {

constexpr const char* WC_LISTBOX = "LISTBOX";
constexpr const char* WC_COMBOBOX = "COMBOBOX";
// The class of a combo box's list.
constexpr const char* WC_COMBOLBOX = "ComboLBox";

// Registers the three classes; creating a wrapper's window does it, code
// creating the windows by class name calls it first.
void RegisterListBoxClasses();

// ---- list box styles, messages, notifications ----
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_NOREDRAW = 0x0004;
constexpr DWORD LBS_MULTIPLESEL = 0x0008;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD LBS_HASSTRINGS = 0x0040;
constexpr DWORD LBS_USETABSTOPS = 0x0080;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr DWORD LBS_MULTICOLUMN = 0x0200;
constexpr DWORD LBS_WANTKEYBOARDINPUT = 0x0400;
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
constexpr DWORD LBS_DISABLENOSCROLL = 0x1000;
constexpr DWORD LBS_NODATA = 0x2000;
constexpr DWORD LBS_NOSEL = 0x4000;
constexpr DWORD LBS_COMBOBOX = 0x8000;
constexpr DWORD LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;

constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_SELITEMRANGEEX = 0x0183;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETSEL = 0x0185;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETSEL = 0x0187;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_SELECTSTRING = 0x018C;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_FINDSTRING = 0x018F;
constexpr UINT LB_GETSELCOUNT = 0x0190;
constexpr UINT LB_GETSELITEMS = 0x0191;
constexpr UINT LB_SETTABSTOPS = 0x0192;
constexpr UINT LB_GETHORIZONTALEXTENT = 0x0193;
constexpr UINT LB_SETHORIZONTALEXTENT = 0x0194;
constexpr UINT LB_SETCOLUMNWIDTH = 0x0195;
constexpr UINT LB_SETTOPINDEX = 0x0197;
constexpr UINT LB_GETITEMRECT = 0x0198;
constexpr UINT LB_GETITEMDATA = 0x0199;
constexpr UINT LB_SETITEMDATA = 0x019A;
constexpr UINT LB_SELITEMRANGE = 0x019B;
constexpr UINT LB_SETANCHORINDEX = 0x019C;
constexpr UINT LB_GETANCHORINDEX = 0x019D;
constexpr UINT LB_SETCARETINDEX = 0x019E;
constexpr UINT LB_GETCARETINDEX = 0x019F;
constexpr UINT LB_SETITEMHEIGHT = 0x01A0;
constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
constexpr UINT LB_INITSTORAGE = 0x01A8;
constexpr UINT LB_ITEMFROMPOINT = 0x01A9;

constexpr LRESULT LB_OKAY = 0;
constexpr LRESULT LB_ERR = -1;
constexpr LRESULT LB_ERRSPACE = -2;

constexpr WORD LBN_ERRSPACE = WORD(-2);
constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;
constexpr WORD LBN_SELCANCEL = 3;
constexpr WORD LBN_SETFOCUS = 4;
constexpr WORD LBN_KILLFOCUS = 5;

// ---- combo box styles, messages, notifications ----
constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_OEMCONVERT = 0x0080;
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_HASSTRINGS = 0x0200;
constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400;
constexpr DWORD CBS_DISABLENOSCROLL = 0x0800;
constexpr DWORD CBS_UPPERCASE = 0x2000;
constexpr DWORD CBS_LOWERCASE = 0x4000;

constexpr UINT CB_GETEDITSEL = 0x0140;
constexpr UINT CB_LIMITTEXT = 0x0141;
constexpr UINT CB_SETEDITSEL = 0x0142;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_FINDSTRING = 0x014C;
constexpr UINT CB_SELECTSTRING = 0x014D;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_GETDROPPEDCONTROLRECT = 0x0152;
constexpr UINT CB_SETITEMHEIGHT = 0x0153;
constexpr UINT CB_GETITEMHEIGHT = 0x0154;
constexpr UINT CB_SETEXTENDEDUI = 0x0155;
constexpr UINT CB_GETEXTENDEDUI = 0x0156;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
constexpr UINT CB_GETTOPINDEX = 0x015B;
constexpr UINT CB_SETTOPINDEX = 0x015C;
constexpr UINT CB_GETDROPPEDWIDTH = 0x015F;
constexpr UINT CB_SETDROPPEDWIDTH = 0x0160;
constexpr UINT CB_GETCOMBOBOXINFO = 0x0164;
constexpr UINT CB_SETMINVISIBLE = 0x1701;
constexpr UINT CB_GETMINVISIBLE = 0x1702;

constexpr LRESULT CB_OKAY = 0;
constexpr LRESULT CB_ERR = -1;
constexpr LRESULT CB_ERRSPACE = -2;

constexpr WORD CBN_ERRSPACE = WORD(-1);
constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_DBLCLK = 2;
constexpr WORD CBN_SETFOCUS = 3;
constexpr WORD CBN_KILLFOCUS = 4;
constexpr WORD CBN_EDITCHANGE = 5;
constexpr WORD CBN_EDITUPDATE = 6;
constexpr WORD CBN_DROPDOWN = 7;
constexpr WORD CBN_CLOSEUP = 8;
constexpr WORD CBN_SELENDOK = 9;
constexpr WORD CBN_SELENDCANCEL = 10;

// ---- owner draw of lists ----
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;
constexpr UINT ODS_DEFAULT = 0x0020;
constexpr UINT ODS_HOTLIGHT = 0x0040;
constexpr UINT ODS_INACTIVE = 0x0080;
constexpr UINT ODS_NOACCEL = 0x0100;
constexpr UINT ODS_NOFOCUSRECT = 0x0200;
constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

struct MEASUREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    ULONG_PTR itemData = 0;
};

// The parts of a combo box: the selection field and the button in its
// client coordinates, the button's state (STATE_SYSTEM_PRESSED while the
// list is down), and its windows (the edit, null without one; the list).
struct COMBOBOXINFO {
    DWORD cbSize = sizeof(COMBOBOXINFO);
    RECT rcItem{};
    RECT rcButton{};
    DWORD stateButton = 0;
    HWND hwndCombo = nullptr;
    HWND hwndItem = nullptr;
    HWND hwndList = nullptr;
};
BOOL GetComboBoxInfo(HWND hwndCombo, COMBOBOXINFO* info);

// ---------------------------------------------------------------------------
// The class library's wrappers.

enum TOwnerDrawStateFlag {
    odSelected,
    odGrayed,
    odDisabled,
    odChecked,
    odFocused,
    odDefault,
    odHotLight,
    odInactive,
    odNoAccel,
    odNoFocusRect,
    odReserved1,
    odReserved2,
    odComboBoxEdit
};
// The bits of a DRAWITEMSTRUCT's item state, one flag each, in order.
using TOwnerDrawState = TSet<TOwnerDrawStateFlag>;

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw };
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TCustomListBox;
class TCustomComboBox;

using TDrawItemEvent =
    std::function<void(TWinControl* Control, Integer Index, const TRect& Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, Integer Index, Integer& Height)>;

// The type-ahead search of a list's or combo box's items: characters typed
// within half a second of each other spell one prefix, a pause starts anew.
class TTypeAhead {
public:
    // Adds Key to the prefix; answers where LB_FINDSTRING / CB_FINDSTRING
    // starts: after Current for a new prefix's first letter (typing it
    // again steps through the items it begins), from the top otherwise.
    WPARAM Add(char Key, Integer Current) {
        const DWORD now = GetTickCount();
        if (now - FLastTime >= 500) FPrefix.clear();
        FLastTime = now;
        FPrefix += Key;
        return FPrefix.size() == 1 ? static_cast<WPARAM>(Current) : WPARAM(-1);
    }
    const String& Prefix() const { return FPrefix; }

private:
    String FPrefix;
    DWORD FLastTime = 0;
};

// A list's or combo box's CN_DRAWITEM of CtlType on its canvas: the control's
// font and brush, the highlight colours for a selected item, Draw for an
// item (a negative index only clears) and the focus rectangle over it.
void DrawOwnerItem(TWinControl* Control, TControlCanvas* Canvas, UINT CtlType, TMessage& Message,
                   const std::function<void(Integer Index, const TRect& Rect, TOwnerDrawState State)>& Draw);

// The items of a list box: a view on its window's items (reading them makes
// the window). Objects are the item data.
class TListBoxStrings : public TStrings {
public:
    explicit TListBoxStrings(TCustomListBox* AListBox) : FListBox(AListBox) {}
    Integer Add(const String& S) override;
    void Insert(Integer Index, const String& S) override;
    void Delete(Integer Index) override;
    void Clear() override;
    Integer IndexOf(const String& S) const override;
    String Get(Integer Index) const override;
    Integer GetCount() const override;
    TObject* GetObject(Integer Index) const override;
    void PutObject(Integer Index, TObject* AObject) override;
    void Put(Integer Index, const String& S) override;

protected:
    void SetUpdateState(bool Updating) override;

private:
    TCustomListBox* FListBox;
};

class TCustomListBox : public TWinControl {
    KX_MESSAGE_MAP(TCustomListBox, TWinControl)

    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;

    TStrings* Items() const { return FItems.get(); }
    void SetItems(TStrings* Value) {
        if (Value) FItems->Assign(*Value);
    }
    Integer Count() const { return FItems->Count(); }
    // The selected item (the caret item of a multi-select list), -1 for none.
    Integer ItemIndex() const;
    void SetItemIndex(Integer Value);
    Integer TopIndex() const;
    void SetTopIndex(Integer Value);
    Integer ItemHeight() const;
    // Ignored unless above 0.
    void SetItemHeight(Integer Value);
    TListBoxStyle Style() const { return FStyle; }
    void SetStyle(TListBoxStyle Value);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    bool ExtendedSelect() const { return FExtendedSelect; }
    void SetExtendedSelect(bool Value);
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    Integer Columns() const { return FColumns; }
    // Ignored below 0.
    void SetColumns(Integer Value);
    Integer TabWidth() const { return FTabWidth; }
    void SetTabWidth(Integer Value);
    bool AutoComplete() const { return FAutoComplete; }
    void SetAutoComplete(bool Value) { FAutoComplete = Value; }
    bool IntegralHeight() const { return FIntegralHeight; }
    void SetIntegralHeight(bool Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    Integer SelCount() const;
    bool Selected(Integer Index) const;
    void SetSelected(Integer Index, bool Value);
    void ClearSelection();
    void SelectAll();
    void Clear() { FItems->Clear(); }
    TCanvas* Canvas() const { return FCanvas.get(); }

    // The item at a client point; -1 where there is none when Existing, else
    // the count (the place after the last item).
    Integer ItemAtPos(const TPoint& Pos, bool Existing) const;
    TRect ItemRect(Integer Index) const;

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    friend class TListBoxStrings;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void KeyPress(char& Key) override;
    virtual void DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State);
    virtual void MeasureItem(Integer Index, Integer& Height);
    // The item data of an item; the objects of Items are kept here.
    virtual LRESULT GetItemData(Integer Index) const;
    virtual void SetItemData(Integer Index, LRESULT AData);
    virtual void DeleteString(Integer Index);
    virtual void ResetContent();
    // The window's messages, read without creating a window for a const read.
    LRESULT Send(UINT Msg, WPARAM WParam, LPARAM LParam) const;

    // With DragMode dmAutomatic the list takes its own presses: it selects
    // first and then starts the drag, waiting for the pointer to move.
    void WndProc(TMessage& Message) override;
    void CNCommand(TWMCommand& Message);
    void CNDrawItem(TMessage& Message);
    void CNMeasureItem(TMessage& Message);
    void WMLButtonDown(TWMMouse& Message);
    void WMSize(TWMSize& Message);
    void SetColumnWidth();

private:
    std::unique_ptr<TListBoxStrings> FItems;
    std::unique_ptr<TControlCanvas> FCanvas;
    // What a re-created window gets back.
    struct TSaved {
        std::vector<String> Text;
        std::vector<LRESULT> Data;
        std::vector<bool> Selected;
        Integer TopIndex = 0;
        Integer ItemIndex = -1;
    };
    std::unique_ptr<TSaved> FSaved;
    TListBoxStyle FStyle = lbStandard;
    Integer FItemHeight = 16;
    bool FItemHeightSet = false;
    bool FMultiSelect = false;
    bool FExtendedSelect = true;
    bool FSorted = false;
    Integer FColumns = 0;
    Integer FTabWidth = 0;
    bool FAutoComplete = true;
    bool FIntegralHeight = false;
    TBorderStyle FBorderStyle = bsSingle;
    TTypeAhead FTypeAhead;
};

class TListBox : public TCustomListBox {
public:
    using TCustomListBox::TCustomListBox;
};

// The items of a combo box, over its window.
class TComboBoxStrings : public TStrings {
public:
    explicit TComboBoxStrings(TCustomComboBox* ACombo) : FCombo(ACombo) {}
    Integer Add(const String& S) override;
    void Insert(Integer Index, const String& S) override;
    void Delete(Integer Index) override;
    void Clear() override;
    Integer IndexOf(const String& S) const override;
    String Get(Integer Index) const override;
    Integer GetCount() const override;
    TObject* GetObject(Integer Index) const override;
    void PutObject(Integer Index, TObject* AObject) override;

protected:
    void SetUpdateState(bool Updating) override;

private:
    TCustomComboBox* FCombo;
};

class TCustomComboBox : public TWinControl {
    KX_MESSAGE_MAP(TCustomComboBox, TWinControl)

    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;

    TStrings* Items() const { return FItems.get(); }
    void SetItems(TStrings* Value) {
        if (Value) FItems->Assign(*Value);
    }
    Integer ItemIndex() const;
    void SetItemIndex(Integer Value);
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value);
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    Integer DropDownCount() const { return FDropDownCount; }
    // Ignored below 1.
    void SetDropDownCount(Integer Value);
    Integer ItemHeight() const;
    // Ignored unless above 0.
    void SetItemHeight(Integer Value);
    bool DroppedDown() const;
    void SetDroppedDown(bool Value);
    bool AutoComplete() const { return FAutoComplete; }
    void SetAutoComplete(bool Value) { FAutoComplete = Value; }
    Integer SelStart() const;
    Integer SelLength() const;
    // The edit child of the edit styles, null without one.
    HWND EditHandle() const;
    HWND ListHandle() const;
    TCanvas* Canvas() const { return FCanvas.get(); }

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    friend class TComboBoxStrings;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void KeyPress(char& Key) override;
    virtual void Change();
    virtual void Select();
    virtual void DropDown();
    virtual void CloseUp();
    virtual void DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State);
    virtual void MeasureItem(Integer Index, Integer& Height);
    LRESULT Send(UINT Msg, WPARAM WParam, LPARAM LParam) const;

    void CNCommand(TWMCommand& Message);
    void CNDrawItem(TMessage& Message);
    void CNMeasureItem(TMessage& Message);
    void CMCancelMode(TMessage& Message);

private:
    // The edit child's focus and keys are the combo box's.
    static LRESULT EditSubclass(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam, UINT_PTR Id, DWORD_PTR Ref);
    void CompleteEdit(HWND Edit);
    std::unique_ptr<TComboBoxStrings> FItems;
    std::unique_ptr<TControlCanvas> FCanvas;
    struct TSaved {
        std::vector<String> Text;
        std::vector<LRESULT> Data;
        Integer ItemIndex = -1;
    };
    std::unique_ptr<TSaved> FSaved;
    TComboBoxStyle FStyle = csDropDown;
    bool FSorted = false;
    Integer FDropDownCount = 8;
    Integer FItemHeight = 16;
    bool FItemHeightSet = false;
    bool FAutoComplete = true;
    TTypeAhead FTypeAhead;
};

class TComboBox : public TCustomComboBox {
public:
    using TCustomComboBox::TCustomComboBox;
};

KX_ENUM(TListBoxStyle, lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw);
KX_ENUM(TComboBoxStyle, csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable);

} // namespace kx
