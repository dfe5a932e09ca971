// The tab control ("SysTabControl32") and the class library's tab and page
// controls over it (TCustomTabControl, TTabControl, TPageControl,
// TTabSheet).
//
// The window lays its tabs out itself from its style, its font, the item
// size given by TCM_SETITEMSIZE and the image list: caption-sized (or fixed)
// widths, one row that scrolls, or rows that wrap (TCS_MULTILINE), on any
// side (TCS_BOTTOM, TCS_VERTICAL, TCS_RIGHT), as tabs or as buttons. A row
// that does not fit gets a scroller child of the up-down class, whose
// WM_HSCROLL SB_THUMBPOSITION scrolls that tab to the front. A press on a
// tab selects it at once, asking the parent first (TCN_SELCHANGING, a
// non-zero answer refuses) and telling it after (TCN_SELCHANGE).
//
// Layout in pixels, for a tab of caption width w and line height h:
//   width  = w + 2 * kTabPadX, plus the image width + kTabImageGap for a
//            tab with an image; or the fixed width of TCM_SETITEMSIZE
//   height = max(h, image height) + 2 * kTabPadY; or the fixed height
// Tabs start kTabMargin from the control's edge; buttons start at 0 with
// kButtonGap between them and between rows. The page frame of tab style
// lies under the rows and the display area is the frame less kFrameInset
// on each side; buttons leave kButtonGap under their rows and no frame.
#pragma once

#include <memory>
#include <vector>

#include "platform/controls/ComCtrlsUpDown.h"
#include "platform/controls/Controls.h"
#include "platform/graphics/ImageList.h"
#include "platform/rtl/StringList.h"

namespace kx {

inline constexpr const char* WC_TABCONTROL = "SysTabControl32";

// Registers the tab control's window class (and the up-down class its
// scroller uses).
void InitTabControlClass();

constexpr int kTabPadX = 6;
constexpr int kTabPadY = 3;
constexpr int kTabImageGap = 3;
constexpr int kTabMargin = 2;
constexpr int kButtonGap = 3;
constexpr int kFrameInset = 4;
// The scroller is as high as a tab row and twice as wide.
constexpr int kTabScrollerId = 1;

constexpr DWORD TCS_SCROLLOPPOSITE = 0x0001;
constexpr DWORD TCS_BOTTOM = 0x0002;
constexpr DWORD TCS_RIGHT = 0x0002;
constexpr DWORD TCS_MULTISELECT = 0x0004;
constexpr DWORD TCS_FLATBUTTONS = 0x0008;
constexpr DWORD TCS_FORCEICONLEFT = 0x0010;
constexpr DWORD TCS_FORCELABELLEFT = 0x0020;
constexpr DWORD TCS_HOTTRACK = 0x0040;
constexpr DWORD TCS_VERTICAL = 0x0080;
constexpr DWORD TCS_TABS = 0x0000;
constexpr DWORD TCS_BUTTONS = 0x0100;
constexpr DWORD TCS_SINGLELINE = 0x0000;
constexpr DWORD TCS_MULTILINE = 0x0200;
constexpr DWORD TCS_RIGHTJUSTIFY = 0x0000;
constexpr DWORD TCS_FIXEDWIDTH = 0x0400;
constexpr DWORD TCS_RAGGEDRIGHT = 0x0800;
constexpr DWORD TCS_FOCUSONBUTTONDOWN = 0x1000;
constexpr DWORD TCS_OWNERDRAWFIXED = 0x2000;
constexpr DWORD TCS_TOOLTIPS = 0x4000;
constexpr DWORD TCS_FOCUSNEVER = 0x8000;

constexpr UINT TCM_FIRST = 0x1300;
constexpr UINT TCM_GETIMAGELIST = TCM_FIRST + 2;
constexpr UINT TCM_SETIMAGELIST = TCM_FIRST + 3;
constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
constexpr UINT TCM_GETITEMA = TCM_FIRST + 5;
constexpr UINT TCM_SETITEMA = TCM_FIRST + 6;
constexpr UINT TCM_INSERTITEMA = TCM_FIRST + 7;
constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10;
constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
constexpr UINT TCM_HITTEST = TCM_FIRST + 13;
constexpr UINT TCM_SETITEMEXTRA = TCM_FIRST + 14;
constexpr UINT TCM_ADJUSTRECT = TCM_FIRST + 40;
constexpr UINT TCM_SETITEMSIZE = TCM_FIRST + 41;
constexpr UINT TCM_REMOVEIMAGE = TCM_FIRST + 42;
constexpr UINT TCM_SETPADDING = TCM_FIRST + 43;
constexpr UINT TCM_GETROWCOUNT = TCM_FIRST + 44;
constexpr UINT TCM_GETCURFOCUS = TCM_FIRST + 47;
constexpr UINT TCM_SETCURFOCUS = TCM_FIRST + 48;
constexpr UINT TCM_GETITEMW = TCM_FIRST + 60;
constexpr UINT TCM_SETITEMW = TCM_FIRST + 61;
constexpr UINT TCM_INSERTITEMW = TCM_FIRST + 62;
// Texts are UTF-8 whichever number is sent.
constexpr UINT TCM_GETITEM = TCM_GETITEMW;
constexpr UINT TCM_SETITEM = TCM_SETITEMW;
constexpr UINT TCM_INSERTITEM = TCM_INSERTITEMW;

constexpr UINT TCIF_TEXT = 0x0001;
constexpr UINT TCIF_IMAGE = 0x0002;
constexpr UINT TCIF_RTLREADING = 0x0004;
constexpr UINT TCIF_PARAM = 0x0008;
constexpr UINT TCIF_STATE = 0x0010;

constexpr DWORD TCIS_BUTTONPRESSED = 0x0001;
constexpr DWORD TCIS_HIGHLIGHTED = 0x0002;

constexpr UINT TCHT_NOWHERE = 0x0001;
constexpr UINT TCHT_ONITEMICON = 0x0002;
constexpr UINT TCHT_ONITEMLABEL = 0x0004;
constexpr UINT TCHT_ONITEM = TCHT_ONITEMICON | TCHT_ONITEMLABEL;

constexpr UINT TCN_FIRST = UINT(-550);
constexpr UINT TCN_KEYDOWN = TCN_FIRST - 0;
constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;

struct TCITEM {
    UINT mask = 0;
    DWORD dwState = 0;
    DWORD dwStateMask = 0;
    char* pszText = nullptr;
    int cchTextMax = 0;
    int iImage = -1;
    LPARAM lParam = 0;
};

struct TCHITTESTINFO {
    POINT pt{};
    UINT flags = 0;
};

struct NMTCKEYDOWN {
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};

// ---------------------------------------------------------------------------
// The class library's controls.

enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };
enum TTabStyle { tsTabs, tsButtons, tsFlatButtons };

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;
using TTabGetImageEvent = std::function<void(TObject* Sender, Integer TabIndex, Integer& ImageIndex)>;

class TCustomTabControl;

// The tab control's captions: kept here and written through to the window.
class TTabStrings : public TStrings {
public:
    explicit TTabStrings(TCustomTabControl* AControl) : FControl(AControl) {}
    void Insert(Integer Index, const String& S) override;
    void Delete(Integer Index) override;
    void Clear() override;

protected:
    String Get(Integer Index) const override;
    Integer GetCount() const override { return static_cast<Integer>(FItems.size()); }
    void Put(Integer Index, const String& S) override;
    TObject* GetObject(Integer Index) const override;
    void PutObject(Integer Index, TObject* AObject) override;

private:
    friend class TCustomTabControl;
    friend class TPageControl;
    struct TItem {
        String Text;
        TObject* Object = nullptr;
    };
    TCustomTabControl* FControl;
    std::vector<TItem> FItems;
};

class TCustomTabControl : public TWinControl {
    KX_MESSAGE_MAP(TCustomTabControl, TWinControl)

    explicit TCustomTabControl(TComponent* AOwner);
    ~TCustomTabControl() override;

    // The page area: the client rectangle through TCM_ADJUSTRECT.
    TRect DisplayRect();
    TRect TabRect(Integer Index);
    Integer IndexOfTabAt(Integer X, Integer Y);
    Integer RowCount();
    TCanvas* Canvas() const { return FCanvas.get(); }

    void Notification(TComponent* AComponent, TOperation Operation) override;

    TTabChangingEvent OnChanging;
    TNotifyEvent OnChange;
    TTabGetImageEvent OnGetImageIndex;

protected:
    friend class TTabStrings;
    friend class TTabSheet;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void AdjustClientRect(TRect& Rect) override;
    virtual bool CanChange();
    virtual void Change();
    virtual Integer GetImageIndex(Integer TabIndex);
    // Re-reads every tab's image index (after the images or the pages
    // changed).
    void UpdateTabImages();

    TStrings* GetTabs() const { return FTabs.get(); }
    void SetTabs(TStrings* Value);
    Integer GetTabIndex() const;
    void SetTabIndex(Integer Value);
    TTabPosition TabPositionValue() const { return FTabPosition; }
    void SetTabPositionValue(TTabPosition Value);
    bool MultiLineValue() const { return FMultiLine; }
    void SetMultiLineValue(bool Value);
    TTabStyle StyleValue() const { return FStyle; }
    void SetStyleValue(TTabStyle Value);
    SmallInt TabWidthValue() const { return FTabWidth; }
    void SetTabWidthValue(SmallInt Value);
    SmallInt TabHeightValue() const { return FTabHeight; }
    void SetTabHeightValue(SmallInt Value);
    bool HotTrackValue() const { return FHotTrack; }
    void SetHotTrackValue(bool Value);
    bool RaggedRightValue() const { return FRaggedRight; }
    void SetRaggedRightValue(bool Value);
    TCustomImageList* ImagesValue() const { return FImages; }
    void SetImagesValue(TCustomImageList* Value);

    void CNNotify(TWMNotify& Message);
    void CMFontChanged(TMessage& Message);
    void CMDialogChar(TWMKey& Message);
    void WMSize(TWMSize& Message);

    std::unique_ptr<TTabStrings> FTabs;

private:
    void ApplyItemSize();
    void ApplyStyle();
    std::unique_ptr<TControlCanvas> FCanvas;
    mutable Integer FTabIndex = -1; // kept while there is no window
    TTabPosition FTabPosition = tpTop;
    bool FMultiLine = false;
    TTabStyle FStyle = tsTabs;
    SmallInt FTabWidth = 0;
    SmallInt FTabHeight = 0;
    bool FHotTrack = false;
    bool FRaggedRight = false;
    TCustomImageList* FImages = nullptr;
};

class TTabControl : public TCustomTabControl {
public:
    using TCustomTabControl::TCustomTabControl;
    TStrings* Tabs() const { return GetTabs(); }
    void SetTabsValue(TStrings* Value) { SetTabs(Value); }
    Integer TabIndex() const { return GetTabIndex(); }
    void SetTabIndexValue(Integer Value) { SetTabIndex(Value); }
    TTabPosition TabPosition() const { return TabPositionValue(); }
    void SetTabPosition(TTabPosition Value) { SetTabPositionValue(Value); }
    bool MultiLine() const { return MultiLineValue(); }
    void SetMultiLine(bool Value) { SetMultiLineValue(Value); }
    TTabStyle Style() const { return StyleValue(); }
    void SetStyle(TTabStyle Value) { SetStyleValue(Value); }
    SmallInt TabWidth() const { return TabWidthValue(); }
    void SetTabWidth(SmallInt Value) { SetTabWidthValue(Value); }
    SmallInt TabHeight() const { return TabHeightValue(); }
    void SetTabHeight(SmallInt Value) { SetTabHeightValue(Value); }
    bool HotTrack() const { return HotTrackValue(); }
    void SetHotTrack(bool Value) { SetHotTrackValue(Value); }
    bool RaggedRight() const { return RaggedRightValue(); }
    void SetRaggedRight(bool Value) { SetRaggedRightValue(Value); }
    TCustomImageList* Images() const { return ImagesValue(); }
    void SetImages(TCustomImageList* Value) { SetImagesValue(Value); }
};

class TPageControl;

class TTabSheet : public TWinControl {
    KX_MESSAGE_MAP(TTabSheet, TWinControl)

    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;

    TPageControl* PageControl() const { return FPageControl; }
    void SetPageControl(TPageControl* Value);
    // The place among the control's pages.
    Integer PageIndex() const;
    void SetPageIndex(Integer Value);
    // The place among the visible tabs, -1 while the tab is hidden.
    Integer TabIndex() const;
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool Value);
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value);
    bool Highlighted() const { return FHighlighted; }
    void SetHighlighted(bool Value);

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

protected:
    friend class TPageControl;
    void CreateParams(TCreateParams& Params) override;
    void ReadState(TReader& Reader) override;
    void DoShow();
    void DoHide();
    void CMTextChanged(TMessage& Message);
    void CMShowingChanged(TMessage& Message);

private:
    void UpdateTabShowing();
    void SetTabShowing(bool Value);
    TPageControl* FPageControl = nullptr;
    bool FTabVisible = true;
    bool FTabShowing = false;
    Integer FImageIndex = 0;
    bool FHighlighted = false;
};

class TPageControl : public TCustomTabControl {
    KX_MESSAGE_MAP(TPageControl, TCustomTabControl)

    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;

    Integer PageCount() const { return static_cast<Integer>(FPages.size()); }
    TTabSheet* Pages(Integer Index) const;
    TTabSheet* ActivePage() const { return FActivePage; }
    void SetActivePage(TTabSheet* Page);
    Integer ActivePageIndex() const;
    void SetActivePageIndex(Integer Value);
    // The page after (GoForward) or before CurPage, with a visible tab when
    // CheckTabVisible; wraps round; null when there is none.
    TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const;
    void SelectNextPage(bool GoForward, bool CheckTabVisible = true);

    // The tab control's properties, as the page control shows them.
    Integer TabIndex() const { return GetTabIndex(); }
    void SetTabIndexValue(Integer Value) { SetTabIndex(Value); }
    TTabPosition TabPosition() const { return TabPositionValue(); }
    void SetTabPosition(TTabPosition Value) { SetTabPositionValue(Value); }
    bool MultiLine() const { return MultiLineValue(); }
    void SetMultiLine(bool Value) { SetMultiLineValue(Value); }
    TTabStyle Style() const { return StyleValue(); }
    void SetStyle(TTabStyle Value) { SetStyleValue(Value); }
    SmallInt TabWidth() const { return TabWidthValue(); }
    void SetTabWidth(SmallInt Value) { SetTabWidthValue(Value); }
    SmallInt TabHeight() const { return TabHeightValue(); }
    void SetTabHeight(SmallInt Value) { SetTabHeightValue(Value); }
    bool HotTrack() const { return HotTrackValue(); }
    void SetHotTrack(bool Value) { SetHotTrackValue(Value); }
    bool RaggedRight() const { return RaggedRightValue(); }
    void SetRaggedRight(bool Value) { SetRaggedRightValue(Value); }
    TCustomImageList* Images() const { return ImagesValue(); }
    void SetImages(TCustomImageList* Value) { SetImagesValue(Value); }

protected:
    friend class TTabSheet;
    bool CanChange() override;
    void Change() override;
    Integer GetImageIndex(Integer TabIndex) override;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void SetChildOrder(TComponent* Child, Integer Order) override;
    void InsertPage(TTabSheet* Page);
    void RemovePage(TTabSheet* Page);
    void MoveTab(Integer CurIndex, Integer NewIndex);
    void UpdateTab(TTabSheet* Page);
    void InsertTab(TTabSheet* Page);
    void DeleteTab(TTabSheet* Page, Integer Index);
    void UpdateActivePage();
    void ChangeActivePage(TTabSheet* Page);
    void CMDialogKey(TWMKey& Message);

private:
    std::vector<TTabSheet*> FPages;
    TTabSheet* FActivePage = nullptr;
};

KX_ENUM(TTabPosition, tpTop, tpBottom, tpLeft, tpRight);
KX_ENUM(TTabStyle, tsTabs, tsButtons, tsFlatButtons);

} // namespace kx
