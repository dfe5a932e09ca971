// The list view's class-library wrapper: columns and items kept here (and
// put back into a recreated window), the view style and options as window
// and extended styles, and the notifications turned into events.
#include "platform/controls/ComCtrlsViewsInternal.h"

namespace kx {

// ---------------------------------------------------------------------------
// Columns.

void TListColumn::SetCaption(const String& Value) {
    FCaption = Value;
    // Callers pass the column's current position. A column no longer in the list has Index() -1,
    // which UpdateColumn ignores.
    FOwner->UpdateColumn(Index());
}

// In report view the live window is asked, since the user can drag a header divider without going
// through SetWidth. In other views, or before the window exists, the stored width is returned.
Integer TListColumn::Width() const {
    if (FOwner->HandleAllocated() && FOwner->ViewStyle() == vsReport)
        return static_cast<Integer>(SendMessage(FOwner->WindowHandle(), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(Index()), 0));
    return FWidth;
}

void TListColumn::SetWidth(Integer Value) {
    FWidth = Value;
    FOwner->UpdateColumn(Index());
}

void TListColumn::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    FOwner->UpdateColumn(Index());
}

void TListColumn::SetImageIndex(Integer Value) {
    FImageIndex = Value;
    FOwner->UpdateColumn(Index());
}

Integer TListColumn::Index() const { return FOwner->Columns()->IndexOf(this); }

TListColumn* TListColumns::Add() {
    FItems.push_back(std::make_unique<TListColumn>(FOwner));
    // The column has to be in FItems before this call, because UpdateColumn looks it up by index
    // and does nothing if it finds none.
    FOwner->UpdateColumn(Count() - 1, true);
    return FItems.back().get();
}

void TListColumns::Delete(Integer Index) {
    if (Index < 0 || Index >= Count()) return;
    FItems.erase(FItems.begin() + Index);
    if (FOwner->HandleAllocated()) SendMessage(FOwner->WindowHandle(), LVM_DELETECOLUMN, static_cast<WPARAM>(Index), 0);
}

// Removes from the end so no remaining column shifts, and goes through Delete so the window's
// columns go along with the stored ones.
void TListColumns::Clear() {
    while (Count() > 0) Delete(Count() - 1);
}

TListColumn* TListColumns::Items(Integer Index) const {
    return Index >= 0 && Index < Count() ? FItems[size_t(Index)].get() : nullptr;
}

// Linear search by address. Positions are not stored in the columns, so they cannot go stale after
// an insert or delete, but each property setter pays for a search.
Integer TListColumns::IndexOf(const TListColumn* Column) const {
    for (Integer i = 0; i < Count(); ++i)
        if (FItems[size_t(i)].get() == Column) return i;
    return -1;
}

// ---------------------------------------------------------------------------
// Items.

TCustomListView* TListItem::ListView() const { return FOwner->Owner(); }

Integer TListItem::Index() const { return FOwner->IndexOf(this); }

namespace {
// Null means there is no window to ask. The getters below then fall back on the fields stored in
// the item.
HWND WindowOf(const TListItem* i) {
    TCustomListView* lv = i->ListView();
    return lv && lv->HandleAllocated() ? lv->WindowHandle() : nullptr;
}

UINT ItemState(const TListItem* i, UINT mask) {
    HWND h = WindowOf(i);
    return h ? static_cast<UINT>(SendMessage(h, LVM_GETITEMSTATE, static_cast<WPARAM>(i->Index()), mask)) : 0;
}

// Without a window this does nothing. The setters therefore store the value in the item first, and
// UpdateItem sends it when the item is inserted into a window.
void SetItemState(const TListItem* i, UINT state, UINT mask) {
    HWND h = WindowOf(i);
    if (!h) return;
    LVITEM lv;
    lv.state = state;
    lv.stateMask = mask;
    SendMessage(h, LVM_SETITEMSTATE, static_cast<WPARAM>(i->Index()), reinterpret_cast<LPARAM>(&lv));
}
} // namespace

void TListItem::SetCaption(const String& Value) {
    FCaption = Value;
    ListView()->UpdateItem(Index());
}

void TListItem::SetImageIndex(Integer Value) {
    FImageIndex = Value;
    ListView()->UpdateItem(Index());
}

// An index out of range yields a shared static empty string, so the returned reference stays valid
// after the call.
const String& TListItem::SubItem(Integer Index) const {
    static const String empty;
    return Index >= 0 && Index < SubItemCount() ? FSubItems[size_t(Index)] : empty;
}

void TListItem::AddSubItem(const String& Text, Integer ImageIndex) {
    FSubItems.push_back(Text);
    // FSubItems and FSubItemImages run in parallel. Both must grow together, because UpdateItem
    // reads the image at each text's index.
    FSubItemImages.push_back(ImageIndex);
    ListView()->UpdateItem(Index());
}

// Writing past the end grows the list. With one subitem, setting index 3 resizes both vectors to
// 4, leaving 1 and 2 with empty text and image -1. Negative indexes are ignored.
void TListItem::SetSubItem(Integer Index, const String& Text) {
    if (Index < 0) return;
    if (Index >= SubItemCount()) {
        FSubItems.resize(size_t(Index + 1));
        FSubItemImages.resize(size_t(Index + 1), -1);
    }
    FSubItems[size_t(Index)] = Text;
    ListView()->UpdateItem(this->Index());
}

Integer TListItem::SubItemImage(Integer Index) const {
    return Index >= 0 && Index < static_cast<Integer>(FSubItemImages.size()) ? FSubItemImages[size_t(Index)] : -1;
}

// Unlike SetSubItem, this does not grow the list. An image can be set only for a subitem that
// already exists.
void TListItem::SetSubItemImage(Integer Index, Integer Value) {
    if (Index < 0 || Index >= SubItemCount()) return;
    FSubItemImages[size_t(Index)] = Value;
    ListView()->UpdateItem(this->Index());
}

bool TListItem::Checked() const {
    // The check mark is kept as a state image number in the item state, starting at bit 12: 1 is
    // unchecked, 2 is checked. A state of 0x2000 shifts down to 2 and so reads as checked.
    if (WindowOf(this)) return (ItemState(this, LVIS_STATEIMAGEMASK) >> 12) == 2;
    return FChecked;
}

void TListItem::SetChecked(bool Value) {
    FChecked = Value;
    // The window is told only when check boxes are on, as the state image bits otherwise do not
    // stand for a check mark. FChecked is stored either way.
    if (ListView()->Checkboxes()) SetItemState(this, INDEXTOSTATEIMAGEMASK(Value ? 2 : 1), LVIS_STATEIMAGEMASK);
}

bool TListItem::Selected() const {
    return WindowOf(this) ? (ItemState(this, LVIS_SELECTED) & LVIS_SELECTED) != 0 : (FState & LVIS_SELECTED) != 0;
}

// FState holds the selection while there is no window. Once there is one, the window answers
// Selected(), and CNNotify copies its state changes back into FState.
void TListItem::SetSelected(bool Value) {
    FState = Value ? (FState | LVIS_SELECTED) : (FState & ~LVIS_SELECTED);
    SetItemState(this, Value ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

bool TListItem::Focused() const {
    return WindowOf(this) ? (ItemState(this, LVIS_FOCUSED) & LVIS_FOCUSED) != 0 : (FState & LVIS_FOCUSED) != 0;
}

void TListItem::SetFocused(bool Value) {
    FState = Value ? (FState | LVIS_FOCUSED) : (FState & ~LVIS_FOCUSED);
    SetItemState(this, Value ? LVIS_FOCUSED : 0, LVIS_FOCUSED);
}

TRect TListItem::DisplayRect(TDisplayCode Code) const {
    HWND h = WindowOf(this);
    if (!h) return {};
    RECT r{};
    // LVM_GETITEMRECT takes its request in the left field of the rectangle it fills, so this value
    // is input here and a coordinate after the call. Codes not listed fall back to the whole
    // item's bounds.
    r.Left = Code == drIcon ? LVIR_ICON : Code == drLabel ? LVIR_LABEL : Code == drSelectBounds ? LVIR_SELECTBOUNDS : LVIR_BOUNDS;
    if (!SendMessage(h, LVM_GETITEMRECT, static_cast<WPARAM>(Index()), reinterpret_cast<LPARAM>(&r))) return {};
    return r;
}

void TListItem::MakeVisible(bool) {
    // The final 0 says a partly visible item is not enough, so the view scrolls until the item
    // shows in full.
    if (HWND h = WindowOf(this)) SendMessage(h, LVM_ENSUREVISIBLE, static_cast<WPARAM>(Index()), 0);
}

// The list owns its items, so this destroys the object it is called on. Neither the caller nor
// code added after this call may touch the item again.
void TListItem::Delete() { FOwner->Delete(Index()); }

TListItem* TListItems::Add() { return Insert(Count()); }

TListItem* TListItems::Insert(Integer Index) {
    // Out of range positions are clamped, not refused. With three items, 10 becomes 3 and appends,
    // while -5 becomes 0 and inserts at the front.
    Index = std::clamp<Integer>(Index, 0, Count());
    FItems.insert(FItems.begin() + Index, std::make_unique<TListItem>(this));
    // Comes after the insertion into FItems because UpdateItem fetches the item by index, and the
    // window's item stores a pointer to that object.
    FOwner->UpdateItem(Index, true);
    return FItems[size_t(Index)].get();
}

void TListItems::Delete(Integer Index) {
    if (Index < 0 || Index >= Count()) return;
    // The window's item goes first, since its lParam points at the object that the erase below
    // destroys.
    if (FOwner->HandleAllocated()) SendMessage(FOwner->WindowHandle(), LVM_DELETEITEM, static_cast<WPARAM>(Index), 0);
    FItems.erase(FItems.begin() + Index);
}

void TListItems::Clear() {
    if (FOwner->HandleAllocated()) SendMessage(FOwner->WindowHandle(), LVM_DELETEALLITEMS, 0, 0);
    FItems.clear();
}

// Returning null for a bad index is relied on by the view: a search message that finds nothing
// returns -1, and passing that here turns it into a null item.
TListItem* TListItems::Item(Integer Index) const {
    return Index >= 0 && Index < Count() ? FItems[size_t(Index)].get() : nullptr;
}

Integer TListItems::IndexOf(const TListItem* Item) const {
    for (Integer i = 0; i < Count(); ++i)
        if (FItems[size_t(i)].get() == Item) return i;
    return -1;
}

// ---------------------------------------------------------------------------
// The view.

KX_BEGIN_MESSAGE_MAP(TCustomListView)
KX_MESSAGE(CN_NOTIFY, CNNotify)
KX_MESSAGE(CM_COLORCHANGED, CMColorChanged)
KX_MESSAGE(CM_FONTCHANGED, CMFontChanged)
KX_END_MESSAGE_MAP

TCustomListView::TCustomListView(TComponent* AOwner)
    : TWinControl(AOwner), FColumns(std::make_unique<TListColumns>(this)),
      FListItems(std::make_unique<TListItems>(this)), FCanvas(std::make_unique<TControlCanvas>(this)) {
    SetControlStyle(ControlStyle() + csCaptureMouse);
    SetBounds(Left(), Top(), 250, 150);
    SetTabStop(true);
    SetColor(clWindow);
    // Keeps the window colour set above from being replaced by the parent's.
    SetParentColor(false);
}

TCustomListView::~TCustomListView() {
    // Members are destroyed only after this body ends, so notifications sent while the window
    // closes still find the columns and items alive.
    if (HandleAllocated()) DestroyHandle();
}

void TCustomListView::CreateParams(TCreateParams& Params) {
    InitCommonControlsViews();
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, WC_LISTVIEW);
    // Indexed by TViewStyle, so the entries must stay in the order of that enumeration.
    // SetViewStyle has the same table, and the two must change together.
    static constexpr DWORD kViews[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
    Params.Style |= WS_VSCROLL | WS_HSCROLL | kViews[FViewStyle];
    // These three window styles express the opposite of the property, so each is added when its
    // property is false.
    if (!FMultiSelect) Params.Style |= LVS_SINGLESEL;
    if (!FHideSelection) Params.Style |= LVS_SHOWSELALWAYS;
    if (!FShowColumnHeaders) Params.Style |= LVS_NOCOLUMNHEADER;
    Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomListView::CreateWnd() {
    TWinControl::CreateWnd();
    // Extended styles go in before the state images and items: turning on check boxes gives the
    // control its own state images, which an assigned FStateImages list then replaces.
    UpdateExStyle();
    SendMessage(FHandle, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Color())));
    SendMessage(FHandle, LVM_FIRST + 36, 0, static_cast<LPARAM>(ColorToRGB(Font()->Color())));
    if (FLargeImages) SendMessage(FHandle, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(FLargeImages->Handle()));
    if (FSmallImages) SendMessage(FHandle, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(FSmallImages->Handle()));
    if (FStateImages) SendMessage(FHandle, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(FStateImages->Handle()));
    // Columns are inserted before items so that subitem texts have columns to appear in. Both
    // loops run in ascending order, so each index is the next free position in the new window.
    for (Integer i = 0; i < FColumns->Count(); ++i) UpdateColumn(i, true);
    for (Integer i = 0; i < FListItems->Count(); ++i) UpdateItem(i, true);
}

// Builds the whole set from the fields each time. The zero wParam makes the message replace all
// extended styles, so a cleared field also switches its style off.
void TCustomListView::UpdateExStyle() {
    if (!HandleAllocated()) return;
    DWORD ex = 0;
    if (FGridLines) ex |= LVS_EX_GRIDLINES;
    if (FCheckboxes) ex |= LVS_EX_CHECKBOXES;
    if (FRowSelect) ex |= LVS_EX_FULLROWSELECT;
    if (FFullDrag) ex |= LVS_EX_HEADERDRAGDROP;
    SendMessage(FHandle, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(ex));
}

void TCustomListView::UpdateColumn(Integer Index, bool Insert) {
    // Nothing is lost by returning here: the fields are already stored, and CreateWnd sends every
    // column once the window exists.
    if (!HandleAllocated()) return;
    TListColumn* c = FColumns->Items(Index);
    if (!c) return;
    LVCOLUMN lc;
    lc.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_IMAGE;
    lc.fmt = c->FAlignment == taRightJustify ? LVCFMT_RIGHT : c->FAlignment == taCenter ? LVCFMT_CENTER : LVCFMT_LEFT;
    if (c->FImageIndex >= 0) lc.fmt |= LVCFMT_IMAGE;
    lc.cx = c->FWidth;
    // pszText needs a writable buffer, so a local copy is used. It must live until SendMessage
    // returns.
    String text = c->FCaption;
    lc.pszText = text.data();
    lc.iImage = c->FImageIndex;
    SendMessage(FHandle, Insert ? LVM_INSERTCOLUMN : LVM_SETCOLUMN, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&lc));
}

void TCustomListView::UpdateItem(Integer Index, bool Insert) {
    if (!HandleAllocated()) return;
    TListItem* it = FListItems->Item(Index);
    if (!it) return;
    LVITEM lv;
    lv.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    lv.iItem = Index;
    String text = it->FCaption;
    lv.pszText = text.data();
    lv.iImage = it->FImageIndex;
    // Ties the window's item to its object. The pointer stays good when FItems reallocates,
    // because the vector holds owning pointers and the objects themselves do not move.
    lv.lParam = reinterpret_cast<LPARAM>(it);
    SendMessage(FHandle, Insert ? LVM_INSERTITEM : LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&lv));
    for (Integer k = 0; k < it->SubItemCount(); ++k) {
        LVITEM sub;
        sub.mask = LVIF_TEXT | LVIF_IMAGE;
        sub.iItem = Index;
        // Subitem 0 is the item's own caption, so stored subitems are shifted by one: FSubItems[0]
        // goes to iSubItem 1, the second column.
        sub.iSubItem = k + 1;
        String st = it->FSubItems[size_t(k)];
        sub.pszText = st.data();
        sub.iImage = it->FSubItemImages[size_t(k)];
        SendMessage(FHandle, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&sub));
    }
    // Only a new item takes the stored selection, focus and check mark. On an ordinary update the
    // window's own state is the current one and is left alone.
    if (Insert) {
        LVITEM st;
        // Without check boxes the state image bits are left out of the mask, so the check value in
        // st.state is ignored. With them, a selected and checked item sends 0x2 | 0x2000 = 0x2002.
        st.stateMask = LVIS_SELECTED | LVIS_FOCUSED | (FCheckboxes ? LVIS_STATEIMAGEMASK : 0);
        st.state = (it->FState & (LVIS_SELECTED | LVIS_FOCUSED)) | INDEXTOSTATEIMAGEMASK(it->FChecked ? 2 : 1);
        SendMessage(FHandle, LVM_SETITEMSTATE, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&st));
    }
}

void TCustomListView::SetViewStyle(TViewStyle Value) {
    if (FViewStyle == Value) return;
    FViewStyle = Value;
    if (!HandleAllocated()) return;
    static constexpr DWORD kViews[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
    LONG_PTR style = GetWindowLongPtr(FHandle, GWL_STYLE);
    // The view is a number in the style's low bits, not a set of separate flags, so the old value
    // must be cleared first. Going from list (3) to report (1) by OR alone would leave 3. The
    // window is kept, so no items need to be sent again.
    SetWindowLongPtr(FHandle, GWL_STYLE, (style & ~LONG_PTR(LVS_TYPEMASK)) | LONG_PTR(kViews[Value]));
}

void TCustomListView::SetCheckboxes(bool Value) {
    FCheckboxes = Value;
    UpdateExStyle();
}

void TCustomListView::SetGridLines(bool Value) {
    FGridLines = Value;
    UpdateExStyle();
}

void TCustomListView::SetRowSelect(bool Value) {
    FRowSelect = Value;
    UpdateExStyle();
}

void TCustomListView::SetFullDrag(bool Value) {
    FFullDrag = Value;
    UpdateExStyle();
}

void TCustomListView::SetShowColumnHeaders(bool Value) {
    // The early return matters because a change rebuilds the whole window: the header style is
    // applied in CreateParams, and CreateWnd then sends columns and items again.
    if (FShowColumnHeaders == Value) return;
    FShowColumnHeaders = Value;
    RecreateWnd();
}

void TCustomListView::SetMultiSelect(bool Value) {
    if (FMultiSelect == Value) return;
    FMultiSelect = Value;
    RecreateWnd();
}

void TCustomListView::SetHideSelection(bool Value) {
    if (FHideSelection == Value) return;
    FHideSelection = Value;
    RecreateWnd();
}

void TCustomListView::SetImageList(WPARAM Which, TCustomImageList* List) {
    // A null list detaches the current one from the window. Before the window exists nothing is
    // sent, and CreateWnd passes on the stored lists.
    if (HandleAllocated())
        SendMessage(FHandle, LVM_SETIMAGELIST, Which, reinterpret_cast<LPARAM>(List ? List->Handle() : nullptr));
}

void TCustomListView::SetLargeImages(TCustomImageList* Value) {
    ReplaceLink(FLargeImages, Value);
    SetImageList(LVSIL_NORMAL, FLargeImages);
}

void TCustomListView::SetSmallImages(TCustomImageList* Value) {
    ReplaceLink(FSmallImages, Value);
    SetImageList(LVSIL_SMALL, FSmallImages);
}

void TCustomListView::SetStateImages(TCustomImageList* Value) {
    ReplaceLink(FStateImages, Value);
    SetImageList(LVSIL_STATE, FStateImages);
}

void TCustomListView::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // An image list being removed must be dropped from both the field and the window. The tests
    // are separate, without else, because one list may serve in several roles.
    if (AComponent == FLargeImages) SetLargeImages(nullptr);
    if (AComponent == FSmallImages) SetSmallImages(nullptr);
    if (AComponent == FStateImages) SetStateImages(nullptr);
}

// With several items selected this gives the first. Searching from -1 starts at the top and
// includes item 0.
TListItem* TCustomListView::Selected() const {
    if (!HandleAllocated()) {
        for (Integer i = 0; i < FListItems->Count(); ++i)
            if (FListItems->Item(i)->FState & LVIS_SELECTED) return FListItems->Item(i);
        return nullptr;
    }
    return FListItems->Item(static_cast<Integer>(SendMessage(FHandle, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)));
}

void TCustomListView::SetSelected(TListItem* Value) {
    if (HandleAllocated()) {
        LVITEM lv;
        lv.stateMask = LVIS_SELECTED;
        // Item index -1 addresses all items at once.
        SendMessage(FHandle, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&lv));
    }
    // The stored flags are cleared before the new item is selected, otherwise its own flag would
    // be wiped too. A null Value leaves nothing selected.
    for (Integer i = 0; i < FListItems->Count(); ++i) FListItems->Item(i)->FState &= ~LVIS_SELECTED;
    if (Value) {
        Value->SetSelected(true);
        Value->SetFocused(true);
    }
}

TListItem* TCustomListView::ItemFocused() const {
    if (!HandleAllocated()) return nullptr;
    return FListItems->Item(static_cast<Integer>(SendMessage(FHandle, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED)));
}

TListItem* TCustomListView::TopItem() const {
    if (!HandleAllocated()) return nullptr;
    return FListItems->Item(static_cast<Integer>(SendMessage(FHandle, LVM_GETTOPINDEX, 0, 0)));
}

Integer TCustomListView::VisibleRowCount() const {
    // In report and list view this is how many items fit fully on a page. In the icon views the
    // control returns the total item count instead.
    return HandleAllocated() ? static_cast<Integer>(SendMessage(FHandle, LVM_GETCOUNTPERPAGE, 0, 0)) : 0;
}

TListItem* TCustomListView::GetItemAt(Integer X, Integer Y) const {
    if (!HandleAllocated()) return nullptr;
    LVHITTESTINFO ht;
    ht.pt = {X, Y};
    SendMessage(FHandle, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht));
    // LVHT_ONITEM covers the icon, the label and the state image, so a point on a check box also
    // finds its item. Empty space gives null.
    return (ht.flags & LVHT_ONITEM) ? FListItems->Item(ht.iItem) : nullptr;
}

void TCustomListView::Scroll(Integer DX, Integer DY) {
    if (HandleAllocated()) SendMessage(FHandle, LVM_SCROLL, static_cast<WPARAM>(DX), static_cast<LPARAM>(DY));
}

HWND TCustomListView::HeaderHandle() const {
    return HandleAllocated() ? reinterpret_cast<HWND>(SendMessage(FHandle, LVM_GETHEADER, 0, 0)) : nullptr;
}

// Item can be null: the control reports a change to all items with index -1, and CNNotify passes
// on the null that results. Handlers must allow for it.
void TCustomListView::Change(TListItem* Item, Integer) {
    if (OnChange) OnChange(this, Item);
}

void TCustomListView::CMColorChanged(TMessage& Message) {
    InheritedMessage<TCustomListView>(Message);
    if (HandleAllocated()) SendMessage(FHandle, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Color())));
}

void TCustomListView::CMFontChanged(TMessage& Message) {
    InheritedMessage<TCustomListView>(Message);
    if (HandleAllocated()) SendMessage(FHandle, LVM_FIRST + 36, 0, static_cast<LPARAM>(ColorToRGB(Font()->Color())));
}

void TCustomListView::CNNotify(TWMNotify& Message) {
    NMHDR* hdr = Message.NMHdr();
    switch (hdr->code) {
    case LVN_ITEMCHANGED: {
        const auto* nm = reinterpret_cast<const NMLISTVIEW*>(hdr);
        TListItem* item = FListItems->Item(nm->iItem);
        if (item && (nm->uChanged & LVIF_STATE)) {
            // Keeps the stored copy in step with what the user does in the window, so it is there
            // to send when the window is recreated. Moving the selection usually brings one
            // notification for the item losing it and another for the item gaining it.
            item->FState = nm->uNewState & (LVIS_SELECTED | LVIS_FOCUSED);
            if (FCheckboxes) item->FChecked = ((nm->uNewState & LVIS_STATEIMAGEMASK) >> 12) == 2;
        }
        Change(item, LVIF_STATE);
        break;
    }
    case LVN_COLUMNCLICK: {
        const auto* nm = reinterpret_cast<const NMLISTVIEW*>(hdr);
        // iSubItem is the column's index, not its place on screen, so it still finds the right
        // column after headers have been dragged into another order.
        if (OnColumnClick) OnColumnClick(this, FColumns->Items(nm->iSubItem));
        break;
    }
    case NM_CUSTOMDRAW: {
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(hdr);
        // With no handler the control draws everything itself and is never asked for the per-item
        // calls, which saves a notification for each item.
        if (!OnCustomDrawItem) {
            Message.Message.Result = CDRF_DODEFAULT;
            break;
        }
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
            // The control sends the item stage only if this first stage asks for it. Without this
            // reply OnCustomDrawItem would never run.
            Message.Message.Result = CDRF_NOTIFYITEMDRAW;
            break;
        }
        if (cd->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) break;
        TListItem* item = FListItems->Item(static_cast<Integer>(cd->nmcd.dwItemSpec));
        if (!item) break;
        FCanvas->Lock();
        // The device context belongs to the control and is lent for this notification only, so the
        // canvas must let go of it again before returning.
        FCanvas->SetPaintDC(cd->nmcd.hdc);
        FCanvas->SetFont(Font());
        FCanvas->Brush()->SetColor(Color());
        // Starts true so a handler that only adjusts or ignores the item still gets normal
        // drawing. Setting it to false tells the control to skip its own drawing of this item.
        bool defaultDraw = true;
        OnCustomDrawItem(this, item, CustomDrawStateOf(cd->nmcd.uItemState), defaultDraw);
        FCanvas->SetPaintDC(nullptr);
        FCanvas->Unlock();
        Message.Message.Result = defaultDraw ? CDRF_DODEFAULT : CDRF_SKIPDEFAULT;
        break;
    }
    default: break;
    }
}

} // namespace kx
