// The class library's tab control, page control and tab sheet over the
// "SysTabControl32" window.
//
// The tab captions live in the control's tab list, which writes through to
// the window and fills a recreated one again. A page control's tab list
// holds the pages whose tab is shown, in page order, each with its page as
// the item's object; its TabIndex therefore counts visible tabs only.
#include "platform/controls/ComCtrlsTabs.h"

#include <algorithm>

#include "platform/classes/Filer.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"

namespace kx {

// ---------------------------------------------------------------------------
// The tab list.

namespace {

// Sends one tab to the window, text, image and object together, with the message given in Msg.
// Insert and CreateWnd share it, so a tab added live and one refilled after a recreation are
// written alike.
void WriteTab(TCustomTabControl* C, HWND H, UINT Msg, Integer Index, const String& Text, TObject* Object,
              Integer Image) {
    TCITEM ti;
    ti.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
    // pszText takes a writable pointer, so the text is copied; the copy lives until SendMessage
    // has returned.
    String text = Text;
    ti.pszText = text.data();
    ti.iImage = Image;
    ti.lParam = reinterpret_cast<LPARAM>(Object);
    (void)C;
    SendMessage(H, Msg, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&ti));
}

} // namespace

String TTabStrings::Get(Integer Index) const {
    return Index >= 0 && Index < GetCount() ? FItems[size_t(Index)].Text : String();
}

// An index out of range gives null, which the page control's dynamic_casts turn into "no page".
TObject* TTabStrings::GetObject(Integer Index) const {
    return Index >= 0 && Index < GetCount() ? FItems[size_t(Index)].Object : nullptr;
}

// An index out of range is clamped, so a large one appends. The list is changed before the window,
// because GetImageIndex may look the new item up. The item has no object yet, so a page control
// starts from image -1 here and UpdateTab sends the page's own image afterwards.
void TTabStrings::Insert(Integer Index, const String& S) {
    Index = std::clamp<Integer>(Index, 0, GetCount());
    FItems.insert(FItems.begin() + Index, TItem{S, nullptr});
    // Without a window the selection follows the window's rules: the
    // first tab comes selected, and later ones keep the selected tab.
    if (!FControl->HandleAllocated()) {
        // With tabs A and B and B selected (1), an insert at 0 or 1 moves the selection to 2,
        // while an insert at 2 leaves it at 1. With nothing selected and tabs already there, it
        // stays -1.
        Integer& sel = FControl->FTabIndex;
        if (sel < 0 && GetCount() == 1) sel = 0;
        else if (sel >= Index) ++sel;
    } else {
        WriteTab(FControl, FControl->Handle(), TCM_INSERTITEM, Index, S, nullptr, FControl->GetImageIndex(Index));
        FControl->Realign();
    }
}

void TTabStrings::Delete(Integer Index) {
    if (Index < 0 || Index >= GetCount()) return;
    FItems.erase(FItems.begin() + Index);
    if (!FControl->HandleAllocated()) {
        Integer& sel = FControl->FTabIndex;
        // Deleting the selected tab leaves none selected; deleting one before it shifts the
        // number, so 2 becomes 1 when tab 0 goes. Choosing a neighbour is left to the caller, as
        // TPageControl::DeleteTab does.
        if (sel == Index) sel = -1;
        else if (sel > Index) --sel;
    } else {
        SendMessage(FControl->Handle(), TCM_DELETEITEM, static_cast<WPARAM>(Index), 0);
        FControl->Realign();
    }
}

void TTabStrings::Clear() {
    FItems.clear();
    if (!FControl->HandleAllocated()) {
        FControl->FTabIndex = -1;
    } else {
        SendMessage(FControl->Handle(), TCM_DELETEALLITEMS, 0, 0);
        FControl->Realign();
    }
}

// Only the text is masked in, so the tab's image and object stay. The new caption can change the
// tab's width and with it the number of rows, hence the Realign.
void TTabStrings::Put(Integer Index, const String& S) {
    if (Index < 0 || Index >= GetCount()) return;
    FItems[size_t(Index)].Text = S;
    if (FControl->HandleAllocated()) {
        TCITEM ti;
        ti.mask = TCIF_TEXT;
        String text = S;
        ti.pszText = text.data();
        SendMessage(FControl->Handle(), TCM_SETITEM, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&ti));
        FControl->Realign();
    }
}

// The object does not affect the layout, so unlike Put this needs no Realign.
void TTabStrings::PutObject(Integer Index, TObject* AObject) {
    if (Index < 0 || Index >= GetCount()) return;
    FItems[size_t(Index)].Object = AObject;
    if (FControl->HandleAllocated()) {
        TCITEM ti;
        ti.mask = TCIF_PARAM;
        ti.lParam = reinterpret_cast<LPARAM>(AObject);
        SendMessage(FControl->Handle(), TCM_SETITEM, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&ti));
    }
}

// ---------------------------------------------------------------------------
// TCustomTabControl

KX_BEGIN_MESSAGE_MAP(TCustomTabControl)
KX_MESSAGE(CN_NOTIFY, CNNotify)
KX_MESSAGE(CM_FONTCHANGED, CMFontChanged)
KX_MESSAGE(CM_DIALOGCHAR, CMDialogChar)
KX_MESSAGE(WM_SIZE, WMSize)
KX_END_MESSAGE_MAP

TCustomTabControl::TCustomTabControl(TComponent* AOwner)
    : TWinControl(AOwner), FTabs(std::make_unique<TTabStrings>(this)),
      FCanvas(std::make_unique<TControlCanvas>(this)) {
    SetBounds(Left(), Top(), 289, 193);
    SetTabStop(true);
    // Sets the whole style set at once, where the constructors of TTabSheet and TPageControl add
    // to the one they inherit.
    SetControlStyle({csAcceptsControls, csDoubleClicks, csOpaque});
}

TCustomTabControl::~TCustomTabControl() {
    // The canvas may hold the window's DC; it goes before the window.
    FCanvas.reset();
}

// Turns the fields into window style bits. They are read here only, so a setter that changes one
// of these fields has to go through ApplyStyle to reach an existing window.
void TCustomTabControl::CreateParams(TCreateParams& Params) {
    InitTabControlClass();
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, WC_TABCONTROL);
    Params.Style |= WS_CLIPCHILDREN;
    switch (FTabPosition) {
    case tpBottom: Params.Style |= TCS_BOTTOM; break;
    // Vertical tabs are valid only together with TCS_MULTILINE, so left and right tabs get it even
    // when FMultiLine is false.
    case tpLeft: Params.Style |= TCS_VERTICAL | TCS_MULTILINE; break;
    case tpRight: Params.Style |= TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE; break;
    default: break;
    }
    if (FMultiLine) Params.Style |= TCS_MULTILINE;
    if (FStyle == tsButtons) Params.Style |= TCS_BUTTONS;
    else if (FStyle == tsFlatButtons) Params.Style |= TCS_BUTTONS | TCS_FLATBUTTONS;
    if (FHotTrack) Params.Style |= TCS_HOTTRACK;
    if (FRaggedRight) Params.Style |= TCS_RAGGEDRIGHT;
}

// Fills a new window from the wrapper's state. Image list and tab size go first, so that the tabs
// are laid out with them; the selection goes after the tabs, since its index must name an existing
// one. The tabs are sent with WriteTab and not through FTabs->Insert, which would add them to the
// list a second time.
void TCustomTabControl::CreateWnd() {
    TWinControl::CreateWnd();
    if (FImages) SendMessage(FHandle, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(FImages->Handle()));
    ApplyItemSize();
    for (Integer i = 0; i < FTabs->Count(); ++i) {
        const auto& it = FTabs->FItems[size_t(i)];
        WriteTab(this, FHandle, TCM_INSERTITEM, i, it.Text, it.Object, GetImageIndex(i));
    }
    SendMessage(FHandle, TCM_SETCURSEL, static_cast<WPARAM>(FTabIndex), 0);
    Realign();
}

// The window holds the current selection, so it is read back before the window goes; CreateWnd
// selects the same tab again.
void TCustomTabControl::DestroyWnd() {
    if (HandleAllocated()) FTabIndex = static_cast<Integer>(SendMessage(FHandle, TCM_GETCURSEL, 0, 0));
    TWinControl::DestroyWnd();
}

// Width goes in the low word and height in the high word, with negative values sent as 0: 40 by 20
// becomes 0x00140028. Without a window nothing is sent, as CreateWnd calls this again.
void TCustomTabControl::ApplyItemSize() {
    if (!HandleAllocated()) return;
    SendMessage(FHandle, TCM_SETITEMSIZE, 0,
                MAKELPARAM(static_cast<WORD>(std::max<SmallInt>(FTabWidth, 0)),
                           static_cast<WORD>(std::max<SmallInt>(FTabHeight, 0))));
}

// For properties that are style bits: the window is made anew so that CreateParams runs again, and
// the tabs and selection come back through DestroyWnd and CreateWnd.
void TCustomTabControl::ApplyStyle() {
    if (HandleAllocated()) RecreateWnd();
    Realign();
}

// The area left for the pages beside the tabs. The window computes it, so Handle() is asked for; a
// control with neither a window nor a parent to create one in answers its whole client area
// instead.
TRect TCustomTabControl::DisplayRect() {
    TRect r = ClientRect();
    if (!HandleAllocated() && !Parent() && !ParentWindow()) return r;
    RECT rc = r;
    SendMessage(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rc));
    return rc;
}

// The incoming rectangle is replaced, not narrowed, so aligned children such as the alClient tab
// sheets fill just the display area. That is why whatever may change the size or rows of the tabs
// ends in Realign.
void TCustomTabControl::AdjustClientRect(TRect& Rect) {
    Rect = DisplayRect();
}

TRect TCustomTabControl::TabRect(Integer Index) {
    // Starts zeroed, so that a control without a window answers an empty rectangle.
    RECT r{};
    if (HandleAllocated()) SendMessage(FHandle, TCM_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r));
    return r;
}

// The window answers -1 for a point on no tab, the same value as given here without a window.
Integer TCustomTabControl::IndexOfTabAt(Integer X, Integer Y) {
    if (!HandleAllocated()) return -1;
    TCHITTESTINFO hi;
    hi.pt = {X, Y};
    return static_cast<Integer>(SendMessage(FHandle, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hi)));
}

Integer TCustomTabControl::RowCount() {
    return HandleAllocated() ? static_cast<Integer>(SendMessage(FHandle, TCM_GETROWCOUNT, 0, 0)) : 0;
}

void TCustomTabControl::SetTabs(TStrings* Value) {
    if (Value) FTabs->Assign(*Value);
    else FTabs->Clear();
}

// While there is a window, its selection counts: a click changes it there without touching
// FTabIndex. Each read refreshes the field, which alone holds the selection when there is no
// window.
Integer TCustomTabControl::GetTabIndex() const {
    if (HandleAllocated()) FTabIndex = static_cast<Integer>(SendMessage(FHandle, TCM_GETCURSEL, 0, 0));
    return FTabIndex;
}

// -1 selects no tab; other values out of range are ignored, not clamped. TCM_SETCURSEL sends no
// change notifications, so neither OnChanging nor OnChange runs; callers acting for the user call
// CanChange and Change themselves.
void TCustomTabControl::SetTabIndex(Integer Value) {
    if (Value < -1 || Value >= FTabs->Count()) return;
    FTabIndex = Value;
    if (HandleAllocated()) SendMessage(FHandle, TCM_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

void TCustomTabControl::SetTabPositionValue(TTabPosition Value) {
    if (FTabPosition == Value) return;
    FTabPosition = Value;
    ApplyStyle();
}

void TCustomTabControl::SetMultiLineValue(bool Value) {
    if (FMultiLine == Value) return;
    FMultiLine = Value;
    ApplyStyle();
}

void TCustomTabControl::SetStyleValue(TTabStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    ApplyStyle();
}

// The tab size is sent by message, so unlike the style properties it needs no new window.
void TCustomTabControl::SetTabWidthValue(SmallInt Value) {
    if (FTabWidth == Value) return;
    FTabWidth = Value;
    ApplyItemSize();
    Realign();
}

void TCustomTabControl::SetTabHeightValue(SmallInt Value) {
    if (FTabHeight == Value) return;
    FTabHeight = Value;
    ApplyItemSize();
    Realign();
}

void TCustomTabControl::SetHotTrackValue(bool Value) {
    if (FHotTrack == Value) return;
    FHotTrack = Value;
    ApplyStyle();
}

void TCustomTabControl::SetRaggedRightValue(bool Value) {
    if (FRaggedRight == Value) return;
    FRaggedRight = Value;
    ApplyStyle();
}

// The window gets the new list, or null to drop the old one, and then every tab's image index
// again. Without a window only the link changes, and CreateWnd sends the list.
void TCustomTabControl::SetImagesValue(TCustomImageList* Value) {
    ReplaceLink(FImages, Value);
    if (HandleAllocated()) {
        SendMessage(FHandle, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(FImages ? FImages->Handle() : nullptr));
        UpdateTabImages();
        Realign();
    }
}

// Asks GetImageIndex again for each tab, so an OnGetImageIndex handler runs once per tab. Only the
// image is masked in; text and object stay.
void TCustomTabControl::UpdateTabImages() {
    if (!HandleAllocated()) return;
    for (Integer i = 0; i < FTabs->Count(); ++i) {
        TCITEM ti;
        ti.mask = TCIF_IMAGE;
        ti.iImage = GetImageIndex(i);
        SendMessage(FHandle, TCM_SETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&ti));
    }
}

void TCustomTabControl::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    // The image list is going away, so the pointer to it is dropped here, along with the window's
    // handle to its images.
    if (Operation == opRemove && AComponent == FImages) SetImagesValue(nullptr);
}

// The change is allowed unless an OnChanging handler clears the flag.
bool TCustomTabControl::CanChange() {
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    return allow;
}

void TCustomTabControl::Change() {
    if (OnChange) OnChange(this);
}

// By default a tab shows the image with its own number, tab 2 image 2; the handler receives that
// as its starting value and may replace it.
Integer TCustomTabControl::GetImageIndex(Integer TabIndex) {
    Integer result = TabIndex;
    if (OnGetImageIndex) OnGetImageIndex(this, TabIndex, result);
    return result;
}

// A nonzero result to TCN_SELCHANGING makes the window keep the old tab, so a refusal is 1.
// TCN_SELCHANGE comes once the window has selected the new tab, so Change can already read it from
// TabIndex.
void TCustomTabControl::CNNotify(TWMNotify& Message) {
    const NMHDR* hdr = Message.NMHdr();
    if (!hdr) return;
    switch (hdr->code) {
    case TCN_SELCHANGING: Message.Result() = CanChange() ? 0 : 1; break;
    case TCN_SELCHANGE: Change(); break;
    default: break;
    }
}

// A new font can change the tabs' size and so the display area.
void TCustomTabControl::CMFontChanged(TMessage& Message) {
    InheritedMessage<TCustomTabControl>(Message);
    Realign();
}

// Selects the first tab whose caption has the typed accelerator. The key counts as handled even
// when CanChange refuses, so it does not go on to another control. Change is called here because
// SetTabIndex does not notify.
void TCustomTabControl::CMDialogChar(TWMKey& Message) {
    for (Integer i = 0; i < FTabs->Count(); ++i) {
        if (!IsAccel(Message.CharCode(), FTabs->Strings(i)) || !CanFocus()) continue;
        Message.Result() = 1;
        if (CanChange()) {
            SetTabIndex(i);
            Change();
        }
        return;
    }
    InheritedMessage<TCustomTabControl>(Message.Message);
}

void TCustomTabControl::WMSize(TWMSize& Message) {
    InheritedMessage<TCustomTabControl>(Message.Message);
    Realign();
}

// ---------------------------------------------------------------------------
// TTabSheet

KX_BEGIN_MESSAGE_MAP(TTabSheet)
KX_MESSAGE(CM_TEXTCHANGED, CMTextChanged)
KX_MESSAGE(CM_SHOWINGCHANGED, CMShowingChanged)
KX_END_MESSAGE_MAP

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
    // A sheet fills the page control's display area and starts hidden; ChangeActivePage shows it
    // when it becomes the active page.
    SetAlign(alClient);
    TControlStyle cs = ControlStyle();
    cs.Include(csAcceptsControls);
    cs.Include(csNoDesignVisible);
    SetControlStyle(cs);
    SetVisible(false);
}

// Leaves the page control first, so that neither its page list, its tab objects nor its active
// page keep a pointer to this sheet.
TTabSheet::~TTabSheet() {
    if (FPageControl) FPageControl->RemovePage(this);
}

void TTabSheet::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.Style |= WS_CLIPCHILDREN;
    // These class styles would repaint the whole sheet at each change of its size.
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

// A sheet read from a stream joins the page control that the reader names as parent; with another
// kind of parent it joins none.
void TTabSheet::ReadState(TReader& Reader) {
    TWinControl::ReadState(Reader);
    if (auto* pc = dynamic_cast<TPageControl*>(Reader.Parent())) SetPageControl(pc);
}

// Leaves the old page control before the parent changes, and joins the new one only after, since
// InsertPage may activate the page and show it at once. FPageControl itself is set in InsertPage
// and cleared in RemovePage.
void TTabSheet::SetPageControl(TPageControl* Value) {
    if (FPageControl == Value) return;
    if (FPageControl) FPageControl->RemovePage(this);
    SetParent(Value);
    if (Value) Value->InsertPage(this);
}

// The place among all pages, those without a tab included; TabIndex counts only pages with one.
Integer TTabSheet::PageIndex() const {
    if (!FPageControl) return -1;
    const auto& pages = FPageControl->FPages;
    auto it = std::find(pages.begin(), pages.end(), this);
    return it == pages.end() ? -1 : static_cast<Integer>(it - pages.begin());
}

// The index is clamped to the page list. Moving A to 2 in A, B, C gives B, C, A. The tab moves
// only if its own number changes: with B hidden, moving A to 1 gives B, A, C, and A's tab stays 0.
// The pages are reordered before MoveTab, which relies on their new TabIndex values.
void TTabSheet::SetPageIndex(Integer Value) {
    if (!FPageControl) return;
    auto& pages = FPageControl->FPages;
    const Integer cur = PageIndex();
    Value = std::clamp<Integer>(Value, 0, static_cast<Integer>(pages.size()) - 1);
    if (cur < 0 || cur == Value) return;
    const Integer oldTab = TabIndex();
    pages.erase(pages.begin() + cur);
    pages.insert(pages.begin() + Value, this);
    const Integer newTab = TabIndex();
    if (oldTab >= 0 && newTab >= 0 && oldTab != newTab) FPageControl->MoveTab(oldTab, newTab);
}

// Counts the pages with a tab that stand before this one. With pages A, B, C and B hidden, C has
// page index 2 but tab index 1. A page without a tab gives -1.
Integer TTabSheet::TabIndex() const {
    if (!FTabShowing || !FPageControl) return -1;
    Integer n = 0;
    for (TTabSheet* p : FPageControl->FPages) {
        if (p == this) return n;
        if (p->FTabShowing) ++n;
    }
    return -1;
}

void TTabSheet::SetTabVisible(bool Value) {
    if (FTabVisible == Value) return;
    FTabVisible = Value;
    UpdateTabShowing();
}

// FTabVisible is the wish, FTabShowing whether there is a tab now; a sheet without a page control
// keeps the wish until it joins one.
void TTabSheet::UpdateTabShowing() {
    SetTabShowing(FPageControl != nullptr && FTabVisible);
}

// TabIndex answers -1 while FTabShowing is false, so the flag is set before InsertTab asks for the
// index, and the index is taken before the flag is cleared. FPageControl must still be set in both
// cases, which is why RemovePage calls this before clearing it.
void TTabSheet::SetTabShowing(bool Value) {
    if (FTabShowing == Value) return;
    if (Value) {
        FTabShowing = true;
        FPageControl->InsertTab(this);
    } else {
        const Integer index = TabIndex();
        FTabShowing = false;
        FPageControl->DeleteTab(this, index);
    }
}

void TTabSheet::SetImageIndex(Integer Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    if (FTabShowing) FPageControl->UpdateTab(this);
}

void TTabSheet::SetHighlighted(bool Value) {
    if (FHighlighted == Value) return;
    FHighlighted = Value;
    if (FTabShowing) FPageControl->UpdateTab(this);
}

void TTabSheet::DoShow() {
    if (OnShow) OnShow(this);
}

void TTabSheet::DoHide() {
    if (OnHide) OnHide(this);
}

// Carries a new caption to the tab. A page without a tab needs nothing, as InsertTab takes the
// caption when the tab appears.
void TTabSheet::CMTextChanged(TMessage& Message) {
    (void)Message;
    if (FTabShowing) FPageControl->UpdateTab(this);
}

// The events follow Showing(), read after the inherited handler has run.
void TTabSheet::CMShowingChanged(TMessage& Message) {
    InheritedMessage<TTabSheet>(Message);
    if (Showing()) DoShow();
    else DoHide();
}

// ---------------------------------------------------------------------------
// TPageControl

KX_BEGIN_MESSAGE_MAP(TPageControl)
KX_MESSAGE(CM_DIALOGKEY, CMDialogKey)
KX_END_MESSAGE_MAP

TPageControl::TPageControl(TComponent* AOwner) : TCustomTabControl(AOwner) {
    TControlStyle cs = ControlStyle();
    cs.Include(csDoubleClicks);
    cs.Include(csOpaque);
    SetControlStyle(cs);
}

TPageControl::~TPageControl() {
    // Pages owned elsewhere outlive the control: they forget it.
    for (TTabSheet* p : FPages) {
        // The fields are cleared directly rather than through RemovePage, which would erase from
        // FPages during this loop. With FPageControl null, a sheet destroyed later does not call
        // back here.
        p->FPageControl = nullptr;
        p->FTabShowing = false;
    }
    FPages.clear();
    FActivePage = nullptr;
}

TTabSheet* TPageControl::Pages(Integer Index) const {
    return Index >= 0 && Index < PageCount() ? FPages[size_t(Index)] : nullptr;
}

// The page must be in FPages and know its control before UpdateTabShowing: that tests
// FPageControl, and the new tab's index is found by walking FPages.
void TPageControl::InsertPage(TTabSheet* Page) {
    FPages.push_back(Page);
    Page->FPageControl = this;
    Page->UpdateTabShowing();
}

// The successor is looked up while the page is still in the list; at design time pages with hidden
// tabs count too. The search wraps, so a lone page finds itself and has no successor.
void TPageControl::RemovePage(TTabSheet* Page) {
    TTabSheet* next = FindNextPage(Page, true, !ComponentState().Contains(csDesigning));
    if (next == Page) next = nullptr;
    // If the active page has a tab, DeleteTab already activates a neighbour here. The check of
    // FActivePage below is thus for an active page without a tab, which next replaces.
    Page->SetTabShowing(false);
    Page->FPageControl = nullptr;
    FPages.erase(std::remove(FPages.begin(), FPages.end(), Page), FPages.end());
    if (Page == FActivePage) {
        FActivePage = nullptr;
        SetActivePage(next);
    }
}

// The tab goes in at the page's place among the visible tabs, then UpdateTab adds image and
// highlight. The first tab comes selected, so UpdateActivePage makes its page the active one.
void TPageControl::InsertTab(TTabSheet* Page) {
    FTabs->InsertObject(Page->TabIndex(), Page->Caption(), Page);
    UpdateTab(Page);
    UpdateActivePage();
}

// Losing the active page's tab selects the one that takes its place, or the new last one. Of three
// tabs, deleting active tab 1 selects the former tab 2, now 1; deleting active tab 2 selects 1;
// deleting the only tab gives -1, and no page is active.
void TPageControl::DeleteTab(TTabSheet* Page, Integer Index) {
    const bool updateIndex = Page == FActivePage;
    FTabs->Delete(Index);
    if (updateIndex) {
        if (Index >= FTabs->Count()) Index = FTabs->Count() - 1;
        SetTabIndex(Index);
    }
    UpdateActivePage();
}

// The selection is remembered as a page, not a number, because numbers shift with the move. With B
// selected in A, B, C, moving A to the end puts B at 0. FPages is already in the new order, so
// selPage->TabIndex() gives the new number.
void TPageControl::MoveTab(Integer CurIndex, Integer NewIndex) {
    const Integer sel = TabIndex();
    TTabSheet* selPage = sel >= 0 ? dynamic_cast<TTabSheet*>(FTabs->Objects(sel)) : nullptr;
    FTabs->Move(CurIndex, NewIndex);
    if (selPage) SetTabIndex(selPage->TabIndex());
}

// Writes the caption into the list item directly and sends text, image and highlight in one
// message, where Put would send the text alone. The object is not masked in and stays.
void TPageControl::UpdateTab(TTabSheet* Page) {
    const Integer i = Page->TabIndex();
    if (i < 0) return;
    FTabs->FItems[size_t(i)].Text = Page->Caption();
    if (!HandleAllocated()) return;
    TCITEM ti;
    ti.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_STATE;
    String text = Page->Caption();
    ti.pszText = text.data();
    ti.iImage = GetImageIndex(i);
    // The mask limits the change to the highlight bit; the tab's other state bits stay.
    ti.dwStateMask = TCIS_HIGHLIGHTED;
    ti.dwState = Page->Highlighted() ? TCIS_HIGHLIGHTED : 0;
    SendMessage(FHandle, TCM_SETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&ti));
    Realign();
}

// Makes the active page follow the selected tab. SetActivePage selects the tab in turn, but as
// that sends no notification, the two do not call each other without end.
void TPageControl::UpdateActivePage() {
    const Integer i = TabIndex();
    if (i >= 0) SetActivePage(dynamic_cast<TTabSheet*>(FTabs->Objects(i)));
    else SetActivePage(nullptr);
}

// TabIndex counts visible tabs, so the page is found through the tab's object and not through
// FPages. -1 means no image.
Integer TPageControl::GetImageIndex(Integer TabIndex) {
    Integer result = -1;
    if (auto* page = dynamic_cast<TTabSheet*>(FTabs->Objects(TabIndex))) result = page->ImageIndex();
    if (OnGetImageIndex) OnGetImageIndex(this, TabIndex, result);
    return result;
}

// A page of another control is ignored, and null leaves no page active and no tab selected. A page
// without a tab can be active too; its TabIndex of -1 then deselects the tabs.
void TPageControl::SetActivePage(TTabSheet* Page) {
    if (Page && Page->FPageControl != this) return;
    ChangeActivePage(Page);
    if (!Page) SetTabIndex(-1);
    else if (Page == FActivePage) SetTabIndex(Page->TabIndex());
}

void TPageControl::ChangeActivePage(TTabSheet* Page) {
    if (FActivePage == Page) return;
    TCustomForm* form = GetParentForm(this);
    // Focus inside the page going away moves to the control, so that it
    // does not stay in a hidden window.
    const bool focusInOld = form && FActivePage && form->ActiveControl() &&
                            FActivePage->ContainsControl(form->ActiveControl());
    // The new page is shown in front before the old one is hidden, so the control's empty
    // background does not appear between them.
    if (Page) {
        Page->BringToFront();
        Page->SetVisible(true);
    }
    TTabSheet* old = FActivePage;
    FActivePage = Page;
    if (old) old->SetVisible(false);
    if (focusInOld && CanFocus()) SetFocus();
}

Integer TPageControl::ActivePageIndex() const {
    return FActivePage ? FActivePage->PageIndex() : -1;
}

// Counts all pages, not tabs. An index out of range, such as -1, finds no page and so deactivates
// the current one.
void TPageControl::SetActivePageIndex(Integer Value) {
    SetActivePage(Pages(Value));
}

// Walks round the pages from CurPage and wraps at both ends: of three pages, 2 leads forward to 0,
// and 0 leads back to (0 + 2) % 3 = 2. CurPage itself is tried last, so it may be the answer,
// which callers must check for. Null means there are no pages, or none that passes the tab check.
TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const {
    const Integer n = PageCount();
    if (n == 0) return nullptr;
    auto it = std::find(FPages.begin(), FPages.end(), CurPage);
    // For an unknown or null CurPage the start is chosen so that the first step lands on page 0
    // going forward, or on the last page going back.
    Integer start = it == FPages.end() ? (GoForward ? n - 1 : 0) : static_cast<Integer>(it - FPages.begin());
    Integer i = start;
    do {
        i = GoForward ? (i + 1) % n : (i + n - 1) % n;
        TTabSheet* p = FPages[size_t(i)];
        if (!CheckTabVisible || p->TabVisible()) return p;
    } while (i != start);
    return nullptr;
}

// SetActivePage raises neither event, so OnChanging is asked before it and Change is called after
// it.
void TPageControl::SelectNextPage(bool GoForward, bool CheckTabVisible) {
    TTabSheet* page = FindNextPage(FActivePage, GoForward, CheckTabVisible);
    if (page && page != FActivePage && CanChange()) {
        SetActivePage(page);
        Change();
    }
}

bool TPageControl::CanChange() {
    return TCustomTabControl::CanChange();
}

// The active page follows the tab before OnChange runs, so handlers see the new page. Without the
// test, SelectNextPage moving to a page without a tab (TabIndex -1) would have that page
// deactivated here.
void TPageControl::Change() {
    if (TabIndex() >= 0) UpdateActivePage();
    TCustomTabControl::Change();
}

// Gives the pages in page order; the order of the child windows changes whenever ChangeActivePage
// brings a page to the front.
void TPageControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    (void)Root;
    for (TTabSheet* p : FPages) Proc(p);
}

void TPageControl::SetChildOrder(TComponent* Child, Integer Order) {
    if (auto* page = dynamic_cast<TTabSheet*>(Child)) page->SetPageIndex(Order);
}

void TPageControl::CMDialogKey(TWMKey& Message) {
    HWND focus = GetFocus();
    // Ctrl+Tab goes to the next page and Ctrl+Shift+Tab to the previous one, with the focus on the
    // control or in a window inside it. The high bit of GetKeyState means the key is down. The key
    // counts as handled even if the page does not change.
    if ((Focused() || (HandleAllocated() && IsChild(FHandle, focus))) && Message.CharCode() == VK_TAB &&
        (GetKeyState(VK_CONTROL) & 0x8000)) {
        SelectNextPage(!(GetKeyState(VK_SHIFT) & 0x8000));
        Message.Result() = 1;
        return;
    }
    InheritedMessage<TPageControl>(Message.Message);
}

// ---------------------------------------------------------------------------
// Published properties

KX_PUBLISHED(TTabControl,
             Prop("Tabs", &TTabControl::Tabs, &TTabControl::SetTabsValue),
             Prop("TabIndex", &TTabControl::TabIndex, &TTabControl::SetTabIndexValue).Default(-1),
             Prop("TabPosition", &TTabControl::TabPosition, &TTabControl::SetTabPosition).Default(tpTop),
             Prop("MultiLine", &TTabControl::MultiLine, &TTabControl::SetMultiLine).Default(false),
             Prop("Style", &TTabControl::Style, &TTabControl::SetStyle).Default(tsTabs),
             Prop("TabWidth", &TTabControl::TabWidth, &TTabControl::SetTabWidth).Default(SmallInt(0)),
             Prop("TabHeight", &TTabControl::TabHeight, &TTabControl::SetTabHeight).Default(SmallInt(0)),
             Prop("HotTrack", &TTabControl::HotTrack, &TTabControl::SetHotTrack).Default(false),
             Prop("RaggedRight", &TTabControl::RaggedRight, &TTabControl::SetRaggedRight).Default(false),
             Prop("Images", &TTabControl::Images, &TTabControl::SetImages),
             Event("OnChange", &TTabControl::OnChange),
             Event("OnChanging", &TTabControl::OnChanging));

// The page index is not published: InsertPage appends each sheet, so the order in which sheets
// join gives the page order.
KX_PUBLISHED(TTabSheet,
             Prop("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible).Default(true),
             Prop("ImageIndex", &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex).Default(0),
             Prop("Highlighted", &TTabSheet::Highlighted, &TTabSheet::SetHighlighted).Default(false),
             Event("OnShow", &TTabSheet::OnShow),
             Event("OnHide", &TTabSheet::OnHide));

// Neither the tabs nor the tab index are published here, unlike in TTabControl, as both follow
// from the pages and the active page.
KX_PUBLISHED(TPageControl,
             Prop("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage),
             Prop("TabPosition", &TPageControl::TabPosition, &TPageControl::SetTabPosition).Default(tpTop),
             Prop("MultiLine", &TPageControl::MultiLine, &TPageControl::SetMultiLine).Default(false),
             Prop("Style", &TPageControl::Style, &TPageControl::SetStyle).Default(tsTabs),
             Prop("TabWidth", &TPageControl::TabWidth, &TPageControl::SetTabWidth).Default(SmallInt(0)),
             Prop("TabHeight", &TPageControl::TabHeight, &TPageControl::SetTabHeight).Default(SmallInt(0)),
             Prop("HotTrack", &TPageControl::HotTrack, &TPageControl::SetHotTrack).Default(false),
             Prop("RaggedRight", &TPageControl::RaggedRight, &TPageControl::SetRaggedRight).Default(false),
             Prop("Images", &TPageControl::Images, &TPageControl::SetImages),
             Event("OnChange", &TPageControl::OnChange),
             Event("OnChanging", &TPageControl::OnChanging));

KX_REGISTER_CLASSES(TTabControl, TPageControl, TTabSheet)

} // namespace kx
