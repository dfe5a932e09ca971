// The grid view: items, the grid layout under headers, scrolling,
// selection, the four-way keys and painting.
#include "excontrols/SkinExCtrlsGridView.h"

#include <algorithm>

#include "controls/SkinCtrlsShared.h"
#include "excontrols/SkinExCtrlsItemLists.h"
#include "graphics/KXUtilsImages.h"
#include "platform/classes/Properties.h"
#include "platform/controls/ControlMessages.h"
#include "platform/rtl/Scope.h"

namespace kx {

KX_PUBLISHED(TkxSkinGridViewItem,
             Prop("Header", &TkxSkinGridViewItem::Header, &TkxSkinGridViewItem::SetHeader).Default(false),
             Prop("Enabled", &TkxSkinGridViewItem::Enabled, &TkxSkinGridViewItem::SetEnabled).Default(true),
             Prop("Caption", &TkxSkinGridViewItem::Caption, &TkxSkinGridViewItem::SetCaption),
             Prop("ImageIndex", &TkxSkinGridViewItem::ImageIndex, &TkxSkinGridViewItem::SetImageIndex).Default(-1),
             Event("OnClick", &TkxSkinGridViewItem::OnClick));

KX_PUBLISHED(TkxSkinGridView, Prop("Items", &TkxSkinGridView::Items, &TkxSkinGridView::SetItems),
             Prop("Images", &TkxSkinGridView::Images, &TkxSkinGridView::SetImages),
             Prop("ItemIndex", &TkxSkinGridView::ItemIndex, &TkxSkinGridView::SetItemIndex).Default(-1),
             Prop("MouseMoveChangeIndex", &TkxSkinGridView::MouseMoveChangeIndex,
                  &TkxSkinGridView::SetMouseMoveChangeIndex)
                 .Default(false),
             Prop("ItemHeight", &TkxSkinGridView::ItemHeight, &TkxSkinGridView::SetItemHeight).Default(30),
             Prop("HeaderHeight", &TkxSkinGridView::HeaderHeight, &TkxSkinGridView::SetHeaderHeight).Default(20),
             Prop("HeaderLeftAlignment", &TkxSkinGridView::HeaderLeftAlignment,
                  &TkxSkinGridView::SetHeaderLeftAlignment)
                 .Default(false),
             Prop("ItemSkinDataName", &TkxSkinGridView::ItemSkinDataName, &TkxSkinGridView::SetItemSkinDataName),
             Prop("HeaderSkinDataName", &TkxSkinGridView::HeaderSkinDataName,
                  &TkxSkinGridView::SetHeaderSkinDataName),
             Prop("ItemWidth", &TkxSkinGridView::ItemWidth, &TkxSkinGridView::SetItemWidth).Default(30),
             Prop("ItemLayout", &TkxSkinGridView::ItemLayout, &TkxSkinGridView::SetItemLayout).Default(blGlyphTop),
             Prop("ItemMargin", &TkxSkinGridView::ItemMargin, &TkxSkinGridView::SetItemMargin).Default(-1),
             Prop("ItemSpacing", &TkxSkinGridView::ItemSpacing, &TkxSkinGridView::SetItemSpacing).Default(1),
             Event("OnItemClick", &TkxSkinGridView::OnItemClick));

KX_REGISTER_CLASSES(TkxSkinGridView)

// ---- items ----

TkxSkinGridViewItem::TkxSkinGridViewItem(TCollection* Collection) : TCollectionItem(Collection) {
    if (auto* items = dynamic_cast<TkxSkinGridViewItems*>(Collection))
        if (items->ListBox()) Active = Index() == items->ListBox()->ItemIndex();
}

void TkxSkinGridViewItem::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TkxSkinGridViewItem*>(Source);
    if (!other) {
        TCollectionItem::Assign(Source);
        return;
    }
    FImageIndex = other->FImageIndex;
    FCaption = other->FCaption;
    FEnabled = other->FEnabled;
    FHeader = other->FHeader;
    Changed(false);
}

void TkxSkinGridViewItem::SetImageIndex(Integer Value) {
    FImageIndex = Value;
    Changed(false);
}

void TkxSkinGridViewItem::SetCaption(const String& Value) {
    FCaption = Value;
    Changed(false);
}

void TkxSkinGridViewItem::SetEnabled(bool Value) {
    FEnabled = Value;
    Changed(false);
}

void TkxSkinGridViewItem::SetHeader(bool Value) {
    FHeader = Value;
    Changed(false);
}

// The owner hears of a new item only once it is whole.
TkxSkinGridViewItems::TkxSkinGridViewItems(TkxSkinGridView* AListBox)
    : TCollection(
          [](TCollection* C) -> TCollectionItem* {
              C->BeginUpdate();
              TScopeExit whole([C] { C->EndUpdate(); });
              return new TkxSkinGridViewItem(C);
          },
          AListBox),
      FListBox(AListBox) {}

void TkxSkinGridViewItems::Update(TCollectionItem* Item) {
    TCollection::Update(Item);
    if (!FListBox) return;
    FListBox->RePaintItems();
    FListBox->UpdateScrollInfo();
}

// ---- the list box ----

KX_BEGIN_MESSAGE_MAP(TkxSkinGridView)
KX_MESSAGE(WM_SIZE, WMSize)
KX_MESSAGE(WM_MOUSEWHEEL, WMMouseWheel)
KX_MESSAGE(WM_SETFOCUS, WMSetFocus)
KX_MESSAGE(WM_KILLFOCUS, WMKillFocus)
KX_MESSAGE(WM_GETDLGCODE, WMGetDlgCode)
KX_END_MESSAGE_MAP

TkxSkinGridView::TkxSkinGridView(TComponent* AOwner)
    : TkxSkinCustomControl(AOwner), FItems(std::make_unique<TkxSkinGridViewItems>(this)) {
    TControlStyle style = ControlStyle();
    style.Include(csAcceptsControls);
    style.Include(csReplicatable);
    SetControlStyle(style);
    SetWidth(150);
    SetHeight(150);
    SetSkinDataName("listbox");
}

TkxSkinGridView::~TkxSkinGridView() {
    ScrollBar = nullptr;
    FItems.reset();
}

void TkxSkinGridView::RePaintItems() {
    if (FItems) Invalidate();
}

void TkxSkinGridView::SetItems(TkxSkinGridViewItems* Value) {
    FItems->Assign(Value);
    RePaintItems();
    UpdateScrollInfo();
}

void TkxSkinGridView::SetImages(TCustomImageList* Value) {
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages) FImages->FreeNotification(this);
}

void TkxSkinGridView::Notification(TComponent* AComponent, TOperation Operation) {
    const bool skinGone = Operation == opRemove && AComponent && AComponent == SkinData();
    TkxSkinCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
    if (skinGone && ScrollBar) {
        DropSkinOfBar(ScrollBar, AComponent);
        adjustScrollBar();
        UpdateScrollInfo();
    }
}

void TkxSkinGridView::SetItemWidth(Integer Value) {
    if (FItemWidth == Value) return;
    FItemWidth = Value;
    RePaintItems();
}

void TkxSkinGridView::SetItemLayout(TkxButtonLayout Value) {
    FItemLayout = Value;
    RePaintItems();
}

void TkxSkinGridView::SetItemMargin(Integer Value) {
    FItemMargin = Value;
    RePaintItems();
}

void TkxSkinGridView::SetItemSpacing(Integer Value) {
    FItemSpacing = Value;
    RePaintItems();
}

void TkxSkinGridView::SetItemHeight(Integer Value) {
    if (FItemHeight == Value) return;
    FItemHeight = Value;
    RePaintItems();
}

void TkxSkinGridView::SetHeaderHeight(Integer Value) {
    if (FHeaderHeight == Value) return;
    FHeaderHeight = Value;
    RePaintItems();
}

void TkxSkinGridView::SetHeaderLeftAlignment(bool Value) {
    if (FHeaderLeftAlignment == Value) return;
    FHeaderLeftAlignment = Value;
    RePaintItems();
}

void TkxSkinGridView::BeginUpdateItems() {
    FInUpdateItems = true;
    if (HandleAllocated()) SendMessage(Handle(), WM_SETREDRAW, 0, 0);
}

void TkxSkinGridView::EndUpdateItems() {
    FInUpdateItems = false;
    if (HandleAllocated()) SendMessage(Handle(), WM_SETREDRAW, 1, 0);
    RePaintItems();
    UpdateScrollInfo();
}

Integer TkxSkinGridView::CalcHeight(Integer AItemCount) {
    const Integer n = std::min(AItemCount, Count());
    if (FIndex == -1) return n * FItemHeight + 5;
    return n * FItemHeight + Height() - RectHeight(NewClRect) + 1;
}

Integer TkxSkinGridView::ItemAtPos(Integer X, Integer Y) const {
    const TPoint p = Point(X, Y);
    for (Integer i = 0; i < Count(); ++i)
        if (Item(i)->Enabled() && PtInRect(Item(i)->ItemRect, p)) return i;
    return -1;
}

// ---- layout and scrolling ----

TRect TkxSkinGridView::innerRect() const {
    return FIndex == -1 ? Rect(2, 2, Width() - 2, Height() - 2) : NewClRect;
}

void TkxSkinGridView::CalcItemRects() {
    FRealMax = 0;
    FItemsRect = innerRect();
    if (ScrollBar) FItemsRect.Right -= ScrollBar->Width();
    // A size of 0 never divides: the item then takes the whole width or
    // height, one column or one row.
    const Integer w = RectWidth(FItemsRect), h = RectHeight(FItemsRect);
    const Integer iw = FItemWidth > 0 ? FItemWidth : w, ih = FItemHeight > 0 ? FItemHeight : h;
    ColCount = iw > 0 ? std::max(1, w / iw) : 1;
    RowCount = ih > 0 ? std::max(1, h / ih) : 1;
    Integer y = FItemsRect.Top, x = FItemsRect.Left, c = 0;
    for (Integer i = 0; i < Count(); ++i) {
        TkxSkinGridViewItem* it = Item(i);
        TRect r;
        if (it->Header()) {
            x = FItemsRect.Left;
            // Closes the row above, also an empty one.
            if (i != 0) y += ih;
            r = Rect(FItemsRect.Left, y, FItemsRect.Left + w, y + FHeaderHeight);
            y += FHeaderHeight;
            c = 0;
        } else {
            if (c == ColCount) {
                y += ih;
                x = FItemsRect.Left;
                c = 0;
            }
            r = Rect(x, y, x + iw, y + ih);
            x += iw;
            ++c;
        }
        OffsetRect(r, 0, -FScrollOffset);
        it->ItemRect = r;
        it->IsVisible = RectToRect(r, FItemsRect) || (r.Top <= FItemsRect.Top && r.Bottom >= FItemsRect.Bottom);
        if (it->IsVisible) FRealMax = r.Bottom;
    }
    FMax = y + ih;
}

void TkxSkinGridView::UpdateScrollInfo() {
    if (FInUpdateItems || !FItems || !HandleAllocated()) return;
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

void TkxSkinGridView::showScrollBar() {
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

void TkxSkinGridView::hideScrollBar() {
    TkxSkinScrollBar* b = ScrollBar;
    ScrollBar = nullptr;
    b->SetVisible(false);
    delete b;
    RePaintItems();
}

void TkxSkinGridView::adjustScrollBar() {
    if (!ScrollBar) return;
    const TRect r = innerRect();
    ScrollBar->SetBounds(r.Right - ScrollBar->Width(), r.Top, ScrollBar->Width(), RectHeight(r));
}

void TkxSkinGridView::Scroll(Integer AScrollOffset) {
    FScrollOffset = AScrollOffset;
    RePaintItems();
    UpdateScrollInfo();
}

void TkxSkinGridView::ScrollToItem(Integer Index) {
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

void TkxSkinGridView::WMSize(TMessage& Message) {
    InheritedMessage<TkxSkinGridView>(Message);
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

void TkxSkinGridView::SetItemIndex(Integer Value) {
    // A stale index (past the items, from code or a form file) is dropped
    // rather than raising from the scroll into view.
    if (Value >= Count()) return;
    if (Value < 0) {
        FItemIndex = -1;
        for (Integer i = 0; i < Count(); ++i) Item(i)->Active = false;
        RePaintItems();
        return;
    }
    FItemIndex = Value;
    for (Integer i = 0; i < Count(); ++i) Item(i)->Active = i == Value;
    RePaintItems();
    ScrollToItem(Value);
    if (Designing() || ComponentState().Contains(csLoading)) return;
    TkxSkinGridViewItem* it = Item(Value);
    if (it->OnClick) it->OnClick(this);
    if (OnItemClick) OnItemClick(this);
}

void TkxSkinGridView::SetItemActive(Integer Index) {
    FItemIndex = Index;
    for (Integer i = 0; i < Count(); ++i) Item(i)->Active = i == Index;
    RePaintItems();
    ScrollToItem(Index);
}

// ---- mouse ----

void TkxSkinGridView::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseDown(Button, Shift, X, Y);
    const Integer i = ItemAtPos(X, Y);
    if (i != -1 && !Item(i)->Header() && Button == mbLeft) {
        SetItemActive(i);
        FMouseDown = true;
        FMouseActive = i;
    }
}

void TkxSkinGridView::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseMove(Shift, X, Y);
    const Integer i = ItemAtPos(X, Y);
    if (i != -1 && !Item(i)->Header() && (FMouseDown || FMouseMoveChangeIndex) && i != FMouseActive) {
        SetItemActive(i);
        FMouseActive = i;
    }
}

void TkxSkinGridView::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseUp(Button, Shift, X, Y);
    FMouseDown = false;
    const Integer i = ItemAtPos(X, Y);
    if (i != -1 && !Item(i)->Header() && Button == mbLeft) SetItemIndex(i);
}

void TkxSkinGridView::WndProc(TMessage& Message) {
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

void TkxSkinGridView::WMMouseWheel(TMessage& Message) {
    InheritedMessage<TkxSkinGridView>(Message);
    if (!ScrollBar) return;
    const SHORT delta = GET_WHEEL_DELTA_WPARAM(Message.WParam);
    if (delta > 0) ScrollBar->SetPosition(ScrollBar->Position() - ScrollBar->SmallChange());
    else if (delta < 0) ScrollBar->SetPosition(ScrollBar->Position() + ScrollBar->SmallChange());
}

void TkxSkinGridView::WMSetFocus(TMessage& Message) {
    InheritedMessage<TkxSkinGridView>(Message);
    RePaintItems();
}

void TkxSkinGridView::WMKillFocus(TMessage& Message) {
    InheritedMessage<TkxSkinGridView>(Message);
    RePaintItems();
}

void TkxSkinGridView::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }

// ---- keys ----

void TkxSkinGridView::KeyDown(Word& Key, TShiftState Shift) {
    TkxSkinCustomControl::KeyDown(Key, Shift);
    switch (Key) {
    case VK_LEFT: FindLeft(); break;
    case VK_RIGHT: FindRight(); break;
    case VK_UP: FindUp(); break;
    case VK_DOWN: FindDown(); break;
    case VK_PRIOR: FindPageUp(); break;
    case VK_NEXT: FindPageDown(); break;
    default: break;
    }
}

bool TkxSkinGridView::selectable(Integer Index) const {
    const TkxSkinGridViewItem* it = Item(Index);
    return !it->Header() && it->Enabled();
}

Integer TkxSkinGridView::pageItems() const {
    const Integer rows = FItemHeight > 0 ? RectHeight(FItemsRect) / FItemHeight : 0;
    const Integer page = rows * ColCount;
    return page > 0 ? page : 1;
}

void TkxSkinGridView::selectFrom(Integer Start, Integer Step) {
    for (Integer i = Start; i >= 0 && i < Count(); i += Step)
        if (i != FItemIndex && selectable(i)) {
            SetItemIndex(i);
            return;
        }
}

// An index left past the last item by deletions moves as if it stood just
// after the last one.
void TkxSkinGridView::FindLeft() {
    if (FItemIndex < 1) return;
    selectFrom(std::min(FItemIndex, Count()) - 1, -1);
}

void TkxSkinGridView::FindRight() { selectFrom(FItemIndex < 0 ? 0 : FItemIndex + 1, 1); }

// One row up within a group; across a header, to the nearest item beyond it.
void TkxSkinGridView::FindUp() {
    if (FItemIndex < 0 || Count() == 0) return;
    const Integer from = std::min(FItemIndex, Count() - 1);
    const Integer t = std::max(0, from - ColCount);
    Integer start = t;
    for (Integer i = from; i >= t; --i)
        if (Item(i)->Header()) {
            start = i;
            break;
        }
    selectFrom(start, -1);
}

void TkxSkinGridView::FindDown() {
    if (Count() == 0) return;
    const Integer last = Count() - 1;
    const Integer t = FItemIndex < 0 ? 0 : std::min(FItemIndex + ColCount, last);
    Integer start = t;
    for (Integer i = std::max(FItemIndex, 0); i <= t; ++i)
        if (Item(i)->Header()) {
            start = i;
            break;
        }
    selectFrom(start, 1);
}

void TkxSkinGridView::FindPageUp() {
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

void TkxSkinGridView::FindPageDown() {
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

void TkxSkinGridView::ChangeSkinData() {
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

// ---- painting ----

void TkxSkinGridView::drawItems(TCanvas* Cnvs) {
    CalcItemRects();
    TkxClipScope clip(Cnvs, FItemsRect);
    for (Integer i = 0; i < Count(); ++i)
        if (Item(i)->IsVisible) DrawItem(Cnvs, i);
}

void TkxSkinGridView::CreateControlDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    const TRect all = Rect(0, 0, B->Width(), B->Height());
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clWindow);
    C->FillRect(all);
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(all);
    drawItems(C);
}

void TkxSkinGridView::CreateControlSkinImage(TBitmap* B) {
    TkxSkinCustomControl::CreateControlSkinImage(B);
    drawItems(B->Canvas());
}

void TkxSkinGridView::DrawItem(TCanvas* Cnvs, Integer Index) {
    if (FIndex != -1) SkinDrawItem(Cnvs, Index);
    else DefaultDrawItem(Cnvs, Index);
}

void TkxSkinGridView::drawContent(TCanvas* C, Integer Index, const TRect& R) {
    if (OnDrawItem) {
        OnDrawItem(this, C, Index, R);
        return;
    }
    const TkxSkinGridViewItem& it = *Item(Index);
    C->Brush()->SetStyle(bsClear);
    DrawImageAndText(C, R, FItemMargin, FItemSpacing, FItemLayout, it.Caption(), it.ImageIndex(), FImages, false,
                     it.Enabled(), false, 0);
}

void TkxSkinGridView::DefaultDrawItem(TCanvas* Cnvs, Integer Index) {
    const TkxSkinGridViewItem& it = *Item(Index);
    const TRect& R = it.ItemRect;
    TkxClipScope clip(Cnvs, R);
    TColor fill = clWindow, text = it.Enabled() ? clWindowText : clGray;
    if (it.Header()) fill = clBtnShadow, text = clBtnHighlight;
    else if (it.Active) fill = clHighlight, text = clHighlightText;
    Cnvs->Font()->Assign(DefaultFont());
    Cnvs->Font()->SetColor(text);
    Cnvs->Brush()->SetStyle(bsSolid);
    Cnvs->Brush()->SetColor(fill);
    Cnvs->FillRect(R);
    TRect tr = Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
    if (it.Header()) {
        Cnvs->Brush()->SetStyle(bsClear);
        KXDrawSkinText(Cnvs, it.Caption(), tr,
                       DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (FHeaderLeftAlignment ? DT_LEFT : DT_CENTER));
        return;
    }
    if (OnDrawItem) OnDrawItem(this, Cnvs, Index, R);
    else drawContent(Cnvs, Index, tr);
    if (it.Active && Focused()) Cnvs->DrawFocusRect(R);
}

void TkxSkinGridView::SkinDrawHeaderItem(TCanvas* Cnvs, Integer Index) {
    const TkxSkinGridViewItem& it = *Item(Index);
    DrawSkinItemListHeader(Cnvs, FSD, FHeaderSkinDataName, it.Caption(), it.ItemRect, FHeaderLeftAlignment, false);
}

void TkxSkinGridView::SkinDrawItem(TCanvas* Cnvs, Integer Index) {
    const TkxSkinGridViewItem& it = *Item(Index);
    if (it.Header()) {
        SkinDrawHeaderItem(Cnvs, Index);
        return;
    }
    auto* rec = FSD.Record<TkxDataSkinListBox>(FItemSkinDataName);
    if (!rec) return;
    // A skin that gives black for both would hide disabled items.
    if (rec->FontColor == FDisabledFontColor && rec->FontColor == 0) FDisabledFontColor = clGray;
    const String& own = SkinDataName();
    const bool ownText = own == "listbox" || own == "memo" || own == "menupagepanel";
    const TColor text = !it.Enabled() ? FDisabledFontColor
                        : ownText      ? rec->FontColor
                                       : skinctrls::SkinBtnText(SkinData());
    auto setFont = [&](TFont* f, TColor Color) {
        if (FUseSkinFont) skinctrls::SetRecordFont(f, rec->FontName, rec->FontHeight, rec->FontStyle);
        else f->Assign(DefaultFont());
        ApplyCharSet(f, SkinData(), DefaultFont());
        f->SetColor(Color);
    };
    const TRect& R = it.ItemRect;
    if (it.Active && it.Enabled()) {
        const bool focused = Focused();
        TBitmap b;
        b.SetSize(RectWidth(R), RectHeight(R));
        if (Picture)
            CreateStretchImage(&b, Picture, focused ? rec->FocusItemRect : rec->ActiveItemRect, rec->ItemTextRect,
                               true);
        setFont(b.Canvas()->Font(), focused ? rec->FocusFontColor : rec->ActiveFontColor);
        drawContent(b.Canvas(), Index, Rect(2, 2, b.Width() - 2, b.Height() - 2));
        Cnvs->Draw(R.Left, R.Top, &b);
        return;
    }
    TkxClipScope clip(Cnvs, R);
    setFont(Cnvs->Font(), text);
    drawContent(Cnvs, Index, Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2));
}

} // namespace kx
