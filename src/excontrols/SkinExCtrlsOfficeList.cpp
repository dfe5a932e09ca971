// The office list box: items, layout, scrolling, selection and input.
#include "excontrols/SkinExCtrlsOfficeList.h"

#include <algorithm>

#include "excontrols/SkinExCtrlsItemLists.h"
#include "platform/classes/Properties.h"
#include "platform/controls/ControlMessages.h"
#include "platform/rtl/Scope.h"

namespace kx {

KX_PUBLISHED(TkxSkinOfficeItem,
             Prop("Header", &TkxSkinOfficeItem::Header, &TkxSkinOfficeItem::SetHeader).Default(false),
             Prop("Enabled", &TkxSkinOfficeItem::Enabled, &TkxSkinOfficeItem::SetEnabled).Default(true),
             Prop("Title", &TkxSkinOfficeItem::Title, &TkxSkinOfficeItem::SetTitle),
             Prop("Caption", &TkxSkinOfficeItem::Caption, &TkxSkinOfficeItem::SetCaption),
             Prop("ImageIndex", &TkxSkinOfficeItem::ImageIndex, &TkxSkinOfficeItem::SetImageIndex).Default(-1),
             Prop("Checked", &TkxSkinOfficeItem::Checked, &TkxSkinOfficeItem::SetChecked).Default(false),
             Event("OnClick", &TkxSkinOfficeItem::OnClick));

KX_PUBLISHED(TkxSkinOfficeListBox,
             Prop("Items", &TkxSkinOfficeListBox::Items, &TkxSkinOfficeListBox::SetItems),
             Prop("Images", &TkxSkinOfficeListBox::Images, &TkxSkinOfficeListBox::SetImages),
             Prop("ItemIndex", &TkxSkinOfficeListBox::ItemIndex, &TkxSkinOfficeListBox::SetItemIndex).Default(-1),
             Prop("ItemHeight", &TkxSkinOfficeListBox::ItemHeight, &TkxSkinOfficeListBox::SetItemHeight).Default(30),
             Prop("HeaderHeight", &TkxSkinOfficeListBox::HeaderHeight, &TkxSkinOfficeListBox::SetHeaderHeight)
                 .Default(20),
             Prop("ShowItemTitles", &TkxSkinOfficeListBox::ShowItemTitles, &TkxSkinOfficeListBox::SetShowItemTitles)
                 .Default(true),
             Prop("ShowCheckBoxes", &TkxSkinOfficeListBox::ShowCheckBoxes, &TkxSkinOfficeListBox::SetShowCheckBoxes)
                 .Default(false),
             Prop("ShowLines", &TkxSkinOfficeListBox::ShowLines, &TkxSkinOfficeListBox::SetShowLines).Default(false),
             Prop("HeaderLeftAlignment", &TkxSkinOfficeListBox::HeaderLeftAlignment,
                  &TkxSkinOfficeListBox::SetHeaderLeftAlignment)
                 .Default(false),
             Prop("MouseMoveChangeIndex", &TkxSkinOfficeListBox::MouseMoveChangeIndex,
                  &TkxSkinOfficeListBox::SetMouseMoveChangeIndex)
                 .Default(false),
             Prop("ItemSkinDataName", &TkxSkinOfficeListBox::ItemSkinDataName,
                  &TkxSkinOfficeListBox::SetItemSkinDataName),
             Prop("HeaderSkinDataName", &TkxSkinOfficeListBox::HeaderSkinDataName,
                  &TkxSkinOfficeListBox::SetHeaderSkinDataName),
             Event("OnItemClick", &TkxSkinOfficeListBox::OnItemClick),
             Event("OnItemCheckClick", &TkxSkinOfficeListBox::OnItemCheckClick));

KX_REGISTER_CLASSES(TkxSkinOfficeListBox)

// ---- items ----

TkxSkinOfficeItem::TkxSkinOfficeItem(TCollection* Collection) : TCollectionItem(Collection) {
    if (auto* items = dynamic_cast<TkxSkinOfficeItems*>(Collection))
        if (items->ListBox()) Active = Index() == items->ListBox()->ItemIndex();
}

void TkxSkinOfficeItem::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TkxSkinOfficeItem*>(Source);
    if (!other) {
        TCollectionItem::Assign(Source);
        return;
    }
    FImageIndex = other->FImageIndex;
    FCaption = other->FCaption;
    FTitle = other->FTitle;
    FEnabled = other->FEnabled;
    FChecked = other->FChecked;
    FHeader = other->FHeader;
    Changed(false);
}

void TkxSkinOfficeItem::SetHeader(bool Value) {
    FHeader = Value;
    Changed(false);
}

void TkxSkinOfficeItem::SetEnabled(bool Value) {
    FEnabled = Value;
    Changed(false);
}

void TkxSkinOfficeItem::SetTitle(const String& Value) {
    FTitle = Value;
    Changed(false);
}

void TkxSkinOfficeItem::SetCaption(const String& Value) {
    FCaption = Value;
    Changed(false);
}

void TkxSkinOfficeItem::SetImageIndex(Integer Value) {
    FImageIndex = Value;
    Changed(false);
}

void TkxSkinOfficeItem::SetChecked(bool Value) {
    FChecked = Value;
    Changed(false);
}

// An item joins its collection while its base is being built; the owner
// hears of it only once the item is whole, so its layout never reads a
// half-made item.
TkxSkinOfficeItems::TkxSkinOfficeItems(TkxSkinOfficeListBox* AListBox)
    : TCollection(
          [](TCollection* C) -> TCollectionItem* {
              C->BeginUpdate();
              TScopeExit whole([C] { C->EndUpdate(); });
              return new TkxSkinOfficeItem(C);
          },
          AListBox),
      FListBox(AListBox) {}

void TkxSkinOfficeItems::Update(TCollectionItem* Item) {
    TCollection::Update(Item);
    if (!FListBox) return;
    FListBox->RePaintItems();
    FListBox->UpdateScrollInfo();
}

// ---- the list box ----

KX_BEGIN_MESSAGE_MAP(TkxSkinOfficeListBox)
KX_MESSAGE(WM_SIZE, WMSize)
KX_MESSAGE(WM_MOUSEWHEEL, WMMouseWheel)
KX_MESSAGE(WM_SETFOCUS, WMSetFocus)
KX_MESSAGE(WM_KILLFOCUS, WMKillFocus)
KX_MESSAGE(WM_GETDLGCODE, WMGetDlgCode)
KX_END_MESSAGE_MAP

TkxSkinOfficeListBox::TkxSkinOfficeListBox(TComponent* AOwner)
    : TkxSkinCustomControl(AOwner), FItems(std::make_unique<TkxSkinOfficeItems>(this)) {
    TControlStyle style = ControlStyle();
    style.Include(csAcceptsControls);
    style.Include(csReplicatable);
    SetControlStyle(style);
    SetWidth(150);
    SetHeight(150);
    SetSkinDataName("listbox");
}

TkxSkinOfficeListBox::~TkxSkinOfficeListBox() {
    // The scroll bar is a child owned here; the items must not reach back
    // into a list box being torn down.
    ScrollBar = nullptr;
    FItems.reset();
}

void TkxSkinOfficeListBox::RePaintItems() {
    if (FItems) Invalidate();
}

void TkxSkinOfficeListBox::SetItems(TkxSkinOfficeItems* Value) {
    FItems->Assign(Value);
    RePaintItems();
    UpdateScrollInfo();
}

void TkxSkinOfficeListBox::SetImages(TCustomImageList* Value) {
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages) FImages->FreeNotification(this);
}

void TkxSkinOfficeListBox::Notification(TComponent* AComponent, TOperation Operation) {
    const bool skinGone = Operation == opRemove && AComponent && AComponent == SkinData();
    TkxSkinCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
    if (skinGone && ScrollBar) {
        DropSkinOfBar(ScrollBar, AComponent);
        adjustScrollBar();
        UpdateScrollInfo();
    }
}

void TkxSkinOfficeListBox::SetItemHeight(Integer Value) {
    if (FItemHeight == Value) return;
    FItemHeight = Value;
    RePaintItems();
}

void TkxSkinOfficeListBox::SetHeaderHeight(Integer Value) {
    if (FHeaderHeight == Value) return;
    FHeaderHeight = Value;
    RePaintItems();
}

void TkxSkinOfficeListBox::SetShowItemTitles(bool Value) {
    if (FShowItemTitles == Value) return;
    FShowItemTitles = Value;
    RePaintItems();
}

void TkxSkinOfficeListBox::SetShowCheckBoxes(bool Value) {
    if (FShowCheckBoxes == Value) return;
    FShowCheckBoxes = Value;
    RePaintItems();
}

void TkxSkinOfficeListBox::SetShowLines(bool Value) {
    if (FShowLines == Value) return;
    FShowLines = Value;
    RePaintItems();
}

void TkxSkinOfficeListBox::SetHeaderLeftAlignment(bool Value) {
    if (FHeaderLeftAlignment == Value) return;
    FHeaderLeftAlignment = Value;
    RePaintItems();
}

void TkxSkinOfficeListBox::BeginUpdateItems() {
    FInUpdateItems = true;
    if (HandleAllocated()) SendMessage(Handle(), WM_SETREDRAW, 0, 0);
}

void TkxSkinOfficeListBox::EndUpdateItems() {
    FInUpdateItems = false;
    if (HandleAllocated()) SendMessage(Handle(), WM_SETREDRAW, 1, 0);
    RePaintItems();
    UpdateScrollInfo();
}

Integer TkxSkinOfficeListBox::CalcHeight(Integer AItemCount) {
    const Integer n = std::min(AItemCount, Count());
    if (FIndex == -1) return n * FItemHeight + 5;
    return n * FItemHeight + Height() - RectHeight(NewClRect) + 1;
}

Integer TkxSkinOfficeListBox::ItemAtPos(Integer X, Integer Y) const {
    const TPoint p = Point(X, Y);
    for (Integer i = 0; i < Count(); ++i) {
        const TkxSkinOfficeItem* it = Item(i);
        if (it->Enabled() && PtInRect(it->ItemRect, p)) return i;
    }
    return -1;
}

// ---- layout and scrolling ----

TRect TkxSkinOfficeListBox::innerRect() const {
    return FIndex == -1 ? Rect(2, 2, Width() - 2, Height() - 2) : NewClRect;
}

void TkxSkinOfficeListBox::CalcItemRects() {
    FRealMax = 0;
    FItemsRect = innerRect();
    if (ScrollBar) FItemsRect.Right -= ScrollBar->Width();
    Integer y = FItemsRect.Top;
    for (Integer i = 0; i < Count(); ++i) {
        TkxSkinOfficeItem* it = Item(i);
        const Integer h = it->Header() ? FHeaderHeight : FItemHeight;
        it->ItemRect = Rect(FItemsRect.Left, y - FScrollOffset, FItemsRect.Right, y + h - FScrollOffset);
        const TRect& r = it->ItemRect;
        it->IsVisible = RectToRect(r, FItemsRect) || (r.Top <= FItemsRect.Top && r.Bottom >= FItemsRect.Bottom);
        if (it->IsVisible) FRealMax = r.Bottom;
        y += h;
    }
    FMax = y;
}

void TkxSkinOfficeListBox::UpdateScrollInfo() {
    if (FInUpdateItems || !FItems) return;
    CalcItemRects();
    Integer mx = FMax - FItemsRect.Top;
    Integer page = RectHeight(FItemsRect);
    if (mx <= page) mx = page = 0;
    if (mx != 0) {
        if (!ScrollBar) showScrollBar();
        ScrollBar->SetRange(0, mx, FScrollOffset, page);
        ScrollBar->SetLargeChange(page);
    } else if (ScrollBar) {
        hideScrollBar();
    }
}

void TkxSkinOfficeListBox::showScrollBar() {
    auto* b = new TkxSkinScrollBar(this);
    b->SetVisible(false);
    b->SetParent(this);
    b->SetDefaultHeight(0);
    b->SetDefaultWidth(19);
    b->SetSmallChange(FItemHeight);
    b->SetLargeChange(FItemHeight);
    b->SetSkinDataName("vscrollbar");
    b->SetKind(sbVertical);
    b->SetSkinData(SkinData());
    b->OnChange = [this](TObject*) { Scroll(ScrollBar->Position()); };
    ScrollBar = b;
    adjustScrollBar();
    b->SetVisible(true);
    RePaintItems();
}

void TkxSkinOfficeListBox::hideScrollBar() {
    TkxSkinScrollBar* b = ScrollBar;
    ScrollBar = nullptr;
    b->SetVisible(false);
    delete b;
    RePaintItems();
}

void TkxSkinOfficeListBox::adjustScrollBar() {
    if (!ScrollBar) return;
    const TRect r = innerRect();
    ScrollBar->SetBounds(r.Right - ScrollBar->Width(), r.Top, ScrollBar->Width(), RectHeight(r));
}

void TkxSkinOfficeListBox::Scroll(Integer AScrollOffset) {
    FScrollOffset = AScrollOffset;
    RePaintItems();
    UpdateScrollInfo();
}

void TkxSkinOfficeListBox::ScrollToItem(Integer Index) {
    CalcItemRects();
    if (Index < 0 || Index >= Count()) {
        UpdateScrollInfo();
        return;
    }
    const TRect r = Item(Index)->ItemRect;
    TRect r0 = r;
    OffsetRect(r0, 0, FScrollOffset);
    if (r.Top <= FItemsRect.Top) {
        // The header above the first item stays in view.
        FScrollOffset = Index == 1 && Item(0)->Header() ? 0 : r0.Top - FItemsRect.Top;
        CalcItemRects();
        RePaintItems();
    } else if (r.Bottom >= FItemsRect.Bottom) {
        FScrollOffset = r0.Bottom + FItemsRect.Top - Height() + 1;
        CalcItemRects();
        RePaintItems();
    }
    UpdateScrollInfo();
}

void TkxSkinOfficeListBox::WMSize(TMessage& Message) {
    InheritedMessage<TkxSkinOfficeListBox>(Message);
    if (!FItems) return;
    if (Height() != FOldHeight) {
        CalcItemRects();
        if (FItemsRect.Bottom >= FRealMax && FScrollOffset > 0) {
            FScrollOffset = std::max(0, FScrollOffset - (FItemsRect.Bottom - FRealMax));
            CalcItemRects();
            RePaintItems();
        }
    }
    adjustScrollBar();
    UpdateScrollInfo();
    FOldHeight = Height();
}

// ---- selection ----

void TkxSkinOfficeListBox::SetItemIndex(Integer Value) {
    // A stale index (past the items, from code or a form file) is dropped
    // rather than raising from the scroll into view.
    if (Value >= Count()) return;
    FItemIndex = Value;
    if (Value < 0) {
        FItemIndex = -1;
        for (Integer i = 0; i < Count(); ++i) Item(i)->Active = false;
        RePaintItems();
        return;
    }
    for (Integer i = 0; i < Count(); ++i) Item(i)->Active = i == Value;
    RePaintItems();
    ScrollToItem(Value);
    if (Designing() || ComponentState().Contains(csLoading)) return;
    TkxSkinOfficeItem* it = Item(Value);
    if (it->OnClick) it->OnClick(this);
    if (OnItemClick) OnItemClick(this);
}

void TkxSkinOfficeListBox::SetItemActive(Integer Index) {
    FItemIndex = Index;
    for (Integer i = 0; i < Count(); ++i) Item(i)->Active = i == Index;
    RePaintItems();
    ScrollToItem(Index);
}

bool TkxSkinOfficeListBox::selectable(Integer Index) const {
    const TkxSkinOfficeItem* it = Item(Index);
    return !it->Header() && it->Enabled();
}

void TkxSkinOfficeListBox::toggleCheck(Integer Index) {
    TkxSkinOfficeItem* it = Item(Index);
    it->SetChecked(!it->Checked());
    if (OnItemCheckClick) OnItemCheckClick(this);
}

// ---- mouse ----

void TkxSkinOfficeListBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseDown(Button, Shift, X, Y);
    const Integer i = ItemAtPos(X, Y);
    if (i != -1 && !Item(i)->Header() && Button == mbLeft) {
        SetItemActive(i);
        FMouseDown = true;
        FMouseActive = i;
    }
}

void TkxSkinOfficeListBox::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseMove(Shift, X, Y);
    const Integer i = ItemAtPos(X, Y);
    if (i != -1 && !Item(i)->Header() && (FMouseDown || FMouseMoveChangeIndex) && i != FMouseActive) {
        SetItemActive(i);
        FMouseActive = i;
    }
}

void TkxSkinOfficeListBox::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseUp(Button, Shift, X, Y);
    FMouseDown = false;
    const Integer i = ItemAtPos(X, Y);
    if (i == -1 || Item(i)->Header()) return;
    if (Button == mbLeft) SetItemIndex(i);
    if (FShowCheckBoxes && i == FItemIndex && X < Item(i)->ItemRect.Left + FCheckOffset) toggleCheck(i);
}

void TkxSkinOfficeListBox::WndProc(TMessage& Message) {
    if (!Designing()) {
        if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && !Focused()) {
            FClicksDisabled = true;
            if (CanFocus()) SetFocus();
            FClicksDisabled = false;
            if (!Focused()) return;
        } else if (Message.Msg == CN_COMMAND && FClicksDisabled) {
            return;
        }
    }
    TkxSkinCustomControl::WndProc(Message);
}

void TkxSkinOfficeListBox::WMMouseWheel(TMessage& Message) {
    InheritedMessage<TkxSkinOfficeListBox>(Message);
    if (!ScrollBar) return;
    const SHORT delta = GET_WHEEL_DELTA_WPARAM(Message.WParam);
    if (delta > 0) ScrollBar->SetPosition(ScrollBar->Position() - ScrollBar->SmallChange());
    else if (delta < 0) ScrollBar->SetPosition(ScrollBar->Position() + ScrollBar->SmallChange());
}

void TkxSkinOfficeListBox::WMSetFocus(TMessage& Message) {
    InheritedMessage<TkxSkinOfficeListBox>(Message);
    RePaintItems();
}

void TkxSkinOfficeListBox::WMKillFocus(TMessage& Message) {
    InheritedMessage<TkxSkinOfficeListBox>(Message);
    RePaintItems();
}

void TkxSkinOfficeListBox::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }

// ---- keys ----

void TkxSkinOfficeListBox::KeyDown(Word& Key, TShiftState Shift) {
    TkxSkinCustomControl::KeyDown(Key, Shift);
    switch (Key) {
    case VK_PRIOR: FindPageUp(); break;
    case VK_NEXT: FindPageDown(); break;
    case VK_LEFT:
    case VK_UP: FindUp(); break;
    case VK_RIGHT:
    case VK_DOWN: FindDown(); break;
    default: break;
    }
}

void TkxSkinOfficeListBox::KeyUp(Word& Key, TShiftState Shift) {
    TkxSkinCustomControl::KeyUp(Key, Shift);
    if (FShowCheckBoxes && Key == VK_SPACE && FItemIndex >= 0 && FItemIndex < Count()) toggleCheck(FItemIndex);
}

Integer TkxSkinOfficeListBox::pageItems() const {
    const Integer page = FItemHeight > 0 ? RectHeight(FItemsRect) / FItemHeight : 0;
    return page > 0 ? page : 1;
}

// An index left past the last item by deletions moves as if it stood just
// after the last one.
void TkxSkinOfficeListBox::FindUp() {
    if (FItemIndex < 1) return;
    for (Integer i = std::min(FItemIndex, Count()) - 1; i >= 0; --i)
        if (selectable(i)) {
            SetItemIndex(i);
            return;
        }
}

void TkxSkinOfficeListBox::FindDown() {
    for (Integer i = FItemIndex < 0 ? 0 : FItemIndex + 1; i < Count(); ++i)
        if (selectable(i)) {
            SetItemIndex(i);
            return;
        }
}

void TkxSkinOfficeListBox::FindPageUp() {
    if (FItemIndex < 1) return;
    const Integer start = std::min(FItemIndex, Count()) - 1;
    const Integer stop = std::max(0, start - pageItems());
    bool header = false;
    Integer found = -1;
    for (Integer i = start; i >= stop; --i) {
        if (Item(i)->Header()) {
            header = true;
            continue;
        }
        if (!selectable(i)) continue;
        if (header) {
            SetItemIndex(i);
            return;
        }
        found = i;
    }
    if (found != -1) SetItemIndex(found);
}

void TkxSkinOfficeListBox::FindPageDown() {
    const Integer start = FItemIndex < 0 ? 0 : FItemIndex + 1;
    if (start >= Count()) return;
    const Integer stop = std::min(Count() - 1, start + pageItems());
    bool header = false;
    Integer found = -1;
    for (Integer i = start; i <= stop; ++i) {
        if (Item(i)->Header()) {
            header = true;
            continue;
        }
        if (!selectable(i)) continue;
        if (header) {
            SetItemIndex(i);
            return;
        }
        found = i;
    }
    if (found != -1) SetItemIndex(found);
}

// ---- skin ----

void TkxSkinOfficeListBox::ChangeSkinData() {
    TkxSkinCustomControl::ChangeSkinData();
    if (auto* edit = FSD.Record<TkxDataSkinEditControl>("edit")) FDisabledFontColor = edit->DisabledFontColor;
    else if (SkinData() && SkinData()->FSkinColors) FDisabledFontColor = SkinData()->FSkinColors->FcBtnShadow;
    if (ScrollBar) {
        ScrollBar->SetSkinData(SkinData());
        adjustScrollBar();
    }
    CalcItemRects();
    RePaintItems();
}

} // namespace kx
