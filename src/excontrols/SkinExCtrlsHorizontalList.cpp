// The horizontal list box: items, the row layout, sideways scrolling,
// selection, input and painting.
#include "excontrols/SkinExCtrlsHorizontalList.h"

#include <algorithm>

#include "controls/SkinCtrlsShared.h"
#include "excontrols/SkinExCtrlsItemLists.h"
#include "graphics/KXUtilsImages.h"
#include "platform/classes/Properties.h"
#include "platform/controls/ControlMessages.h"
#include "platform/rtl/Scope.h"

namespace kx {

namespace {
constexpr TColor kGlowColor = TColor(0xFFFF00);
constexpr Integer kGlowSize = 7;
} // namespace

KX_PUBLISHED(TkxSkinHorzItem, Prop("Enabled", &TkxSkinHorzItem::Enabled, &TkxSkinHorzItem::SetEnabled).Default(true),
             Prop("Caption", &TkxSkinHorzItem::Caption, &TkxSkinHorzItem::SetCaption),
             Prop("ImageIndex", &TkxSkinHorzItem::ImageIndex, &TkxSkinHorzItem::SetImageIndex).Default(-1),
             Event("OnClick", &TkxSkinHorzItem::OnClick));

KX_PUBLISHED(TkxSkinHorzListBox, Prop("Items", &TkxSkinHorzListBox::Items, &TkxSkinHorzListBox::SetItems),
             Prop("Images", &TkxSkinHorzListBox::Images, &TkxSkinHorzListBox::SetImages),
             Prop("ItemIndex", &TkxSkinHorzListBox::ItemIndex, &TkxSkinHorzListBox::SetItemIndex).Default(-1),
             Prop("MouseMoveChangeIndex", &TkxSkinHorzListBox::MouseMoveChangeIndex,
                  &TkxSkinHorzListBox::SetMouseMoveChangeIndex)
                 .Default(false),
             Prop("ShowItemTitles", &TkxSkinHorzListBox::ShowItemTitles, &TkxSkinHorzListBox::SetShowItemTitles)
                 .Default(true),
             Prop("ItemWidth", &TkxSkinHorzListBox::ItemWidth, &TkxSkinHorzListBox::SetItemWidth).Default(70),
             Prop("ItemLayout", &TkxSkinHorzListBox::ItemLayout, &TkxSkinHorzListBox::SetItemLayout)
                 .Default(blGlyphTop),
             Prop("ItemMargin", &TkxSkinHorzListBox::ItemMargin, &TkxSkinHorzListBox::SetItemMargin).Default(-1),
             Prop("ItemSpacing", &TkxSkinHorzListBox::ItemSpacing, &TkxSkinHorzListBox::SetItemSpacing).Default(1),
             Prop("ShowGlow", &TkxSkinHorzListBox::ShowGlow, &TkxSkinHorzListBox::SetShowGlow).Default(false),
             Event("OnItemClick", &TkxSkinHorzListBox::OnItemClick));

KX_REGISTER_CLASSES(TkxSkinHorzListBox)

// ---- items ----

TkxSkinHorzItem::TkxSkinHorzItem(TCollection* Collection) : TCollectionItem(Collection) {
    if (auto* items = dynamic_cast<TkxSkinHorzItems*>(Collection))
        if (items->ListBox()) Active = Index() == items->ListBox()->ItemIndex();
}

void TkxSkinHorzItem::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TkxSkinHorzItem*>(Source);
    if (!other) {
        TCollectionItem::Assign(Source);
        return;
    }
    FImageIndex = other->FImageIndex;
    FCaption = other->FCaption;
    FEnabled = other->FEnabled;
    Changed(false);
}

void TkxSkinHorzItem::SetImageIndex(Integer Value) {
    FImageIndex = Value;
    Changed(false);
}

void TkxSkinHorzItem::SetCaption(const String& Value) {
    FCaption = Value;
    Changed(false);
}

void TkxSkinHorzItem::SetEnabled(bool Value) {
    FEnabled = Value;
    Changed(false);
}

// The owner hears of a new item only once it is whole.
TkxSkinHorzItems::TkxSkinHorzItems(TkxSkinHorzListBox* AListBox)
    : TCollection(
          [](TCollection* C) -> TCollectionItem* {
              C->BeginUpdate();
              TScopeExit whole([C] { C->EndUpdate(); });
              return new TkxSkinHorzItem(C);
          },
          AListBox),
      FListBox(AListBox) {}

void TkxSkinHorzItems::Update(TCollectionItem* Item) {
    TCollection::Update(Item);
    if (!FListBox) return;
    FListBox->RePaintItems();
    FListBox->UpdateScrollInfo();
}

// ---- the list box ----

KX_BEGIN_MESSAGE_MAP(TkxSkinHorzListBox)
KX_MESSAGE(WM_SIZE, WMSize)
KX_MESSAGE(WM_MOUSEWHEEL, WMMouseWheel)
KX_MESSAGE(WM_SETFOCUS, WMSetFocus)
KX_MESSAGE(WM_KILLFOCUS, WMKillFocus)
KX_MESSAGE(WM_GETDLGCODE, WMGetDlgCode)
KX_END_MESSAGE_MAP

TkxSkinHorzListBox::TkxSkinHorzListBox(TComponent* AOwner)
    : TkxSkinCustomControl(AOwner), FItems(std::make_unique<TkxSkinHorzItems>(this)) {
    TControlStyle style = ControlStyle();
    style.Include(csAcceptsControls);
    style.Include(csReplicatable);
    SetControlStyle(style);
    SetWidth(250);
    SetHeight(100);
    SetSkinDataName("listbox");
}

TkxSkinHorzListBox::~TkxSkinHorzListBox() {
    ScrollBar = nullptr;
    FItems.reset();
}

void TkxSkinHorzListBox::RePaintItems() {
    if (FItems) Invalidate();
}

void TkxSkinHorzListBox::SetItems(TkxSkinHorzItems* Value) {
    FItems->Assign(Value);
    RePaintItems();
    UpdateScrollInfo();
}

void TkxSkinHorzListBox::SetImages(TCustomImageList* Value) {
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages) FImages->FreeNotification(this);
}

void TkxSkinHorzListBox::Notification(TComponent* AComponent, TOperation Operation) {
    const bool skinGone = Operation == opRemove && AComponent && AComponent == SkinData();
    TkxSkinCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
    if (skinGone && ScrollBar) {
        DropSkinOfBar(ScrollBar, AComponent);
        adjustScrollBar();
        UpdateScrollInfo();
    }
}

void TkxSkinHorzListBox::SetItemWidth(Integer Value) {
    if (FItemWidth == Value) return;
    FItemWidth = Value;
    RePaintItems();
}

void TkxSkinHorzListBox::SetItemLayout(TkxButtonLayout Value) {
    FItemLayout = Value;
    RePaintItems();
}

void TkxSkinHorzListBox::SetItemMargin(Integer Value) {
    FItemMargin = Value;
    RePaintItems();
}

void TkxSkinHorzListBox::SetItemSpacing(Integer Value) {
    FItemSpacing = Value;
    RePaintItems();
}

void TkxSkinHorzListBox::SetShowGlow(bool Value) {
    if (FShowGlow == Value) return;
    FShowGlow = Value;
    RePaintItems();
}

void TkxSkinHorzListBox::BeginUpdateItems() {
    FInUpdateItems = true;
    if (HandleAllocated()) SendMessage(Handle(), WM_SETREDRAW, 0, 0);
}

void TkxSkinHorzListBox::EndUpdateItems() {
    FInUpdateItems = false;
    if (HandleAllocated()) SendMessage(Handle(), WM_SETREDRAW, 1, 0);
    RePaintItems();
    UpdateScrollInfo();
}

Integer TkxSkinHorzListBox::CalcWidth(Integer AItemCount) {
    const Integer n = std::min(AItemCount, Count());
    if (FIndex == -1) return n * FItemWidth + 5;
    return n * FItemWidth + Width() - RectWidth(NewClRect) + 1;
}

Integer TkxSkinHorzListBox::ItemAtPos(Integer X, Integer Y) const {
    const TPoint p = Point(X, Y);
    for (Integer i = 0; i < Count(); ++i)
        if (Item(i)->Enabled() && PtInRect(Item(i)->ItemRect, p)) return i;
    return -1;
}

void TkxSkinHorzListBox::Loaded() {
    TkxSkinCustomControl::Loaded();
    if (FItemIndex != -1) ScrollToItem(FItemIndex);
}

// ---- layout and scrolling ----

TRect TkxSkinHorzListBox::innerRect() const {
    return FIndex == -1 ? Rect(2, 2, Width() - 2, Height() - 2) : NewClRect;
}

void TkxSkinHorzListBox::CalcItemRects() {
    FRealMax = 0;
    FItemsRect = innerRect();
    if (ScrollBar) FItemsRect.Bottom -= ScrollBar->Height();
    Integer x = FItemsRect.Left;
    for (Integer i = 0; i < Count(); ++i) {
        TkxSkinHorzItem* it = Item(i);
        it->ItemRect = Rect(x - FScrollOffset, FItemsRect.Top, x + FItemWidth - FScrollOffset, FItemsRect.Bottom);
        const TRect& r = it->ItemRect;
        // The test looks at the vertical extents only, so every item of the
        // row counts as visible and is drawn, clipped.
        it->IsVisible = RectToRect(r, FItemsRect) || (r.Left <= FItemsRect.Left && r.Right >= FItemsRect.Right);
        if (it->IsVisible) FRealMax = r.Right;
        x += FItemWidth;
    }
    FMax = x;
}

void TkxSkinHorzListBox::UpdateScrollInfo() {
    if (FInUpdateItems || !FItems) return;
    CalcItemRects();
    Integer mx = FMax - FItemsRect.Left;
    Integer page = RectWidth(FItemsRect);
    if (mx <= page) mx = page = 0;
    if (mx != 0) {
        if (!ScrollBar) showScrollBar();
        ScrollBar->SetRange(0, mx, FScrollOffset, page);
        ScrollBar->SetLargeChange(page);
    } else if (ScrollBar) {
        hideScrollBar();
    }
}

void TkxSkinHorzListBox::showScrollBar() {
    auto* b = new TkxSkinScrollBar(this);
    b->SetVisible(false);
    b->SetParent(this);
    b->SetDefaultHeight(19);
    b->SetDefaultWidth(0);
    b->SetSmallChange(FItemWidth);
    b->SetLargeChange(FItemWidth);
    b->SetSkinDataName("hscrollbar");
    b->SetKind(sbHorizontal);
    b->SetSkinData(SkinData());
    b->OnChange = [this](TObject*) { Scroll(ScrollBar->Position()); };
    ScrollBar = b;
    adjustScrollBar();
    b->SetVisible(true);
    RePaintItems();
}

void TkxSkinHorzListBox::hideScrollBar() {
    TkxSkinScrollBar* b = ScrollBar;
    ScrollBar = nullptr;
    b->SetVisible(false);
    delete b;
    RePaintItems();
}

void TkxSkinHorzListBox::adjustScrollBar() {
    if (!ScrollBar) return;
    const TRect r = innerRect();
    ScrollBar->SetBounds(r.Left, r.Bottom - ScrollBar->Height(), RectWidth(r), ScrollBar->Height());
}

void TkxSkinHorzListBox::Scroll(Integer AScrollOffset) {
    FScrollOffset = AScrollOffset;
    RePaintItems();
    UpdateScrollInfo();
}

void TkxSkinHorzListBox::ScrollToItem(Integer Index) {
    CalcItemRects();
    if (Index < 0 || Index >= Count()) {
        UpdateScrollInfo();
        return;
    }
    const TRect r = Item(Index)->ItemRect;
    TRect r0 = r;
    OffsetRect(r0, FScrollOffset, 0);
    if (r.Left <= FItemsRect.Left) FScrollOffset = r0.Left - FItemsRect.Left;
    else if (r.Right >= FItemsRect.Right) FScrollOffset = r0.Right + FItemsRect.Left - Width() + 1;
    CalcItemRects();
    RePaintItems();
    UpdateScrollInfo();
}

void TkxSkinHorzListBox::WMSize(TMessage& Message) {
    InheritedMessage<TkxSkinHorzListBox>(Message);
    if (!FItems) return;
    if (FOldWidth != -1 && Width() != FOldWidth) {
        CalcItemRects();
        if (FItemsRect.Right >= FRealMax && FScrollOffset > 0) {
            FScrollOffset = std::max(0, FScrollOffset - (FItemsRect.Right - FRealMax));
            CalcItemRects();
            RePaintItems();
        }
    }
    adjustScrollBar();
    UpdateScrollInfo();
    FOldWidth = Width();
}

// ---- selection ----

void TkxSkinHorzListBox::SetItemIndex(Integer Value) {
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
    TkxSkinHorzItem* it = Item(Value);
    if (it->OnClick) it->OnClick(this);
    if (OnItemClick) OnItemClick(this);
}

void TkxSkinHorzListBox::SetItemActive(Integer Index) {
    FItemIndex = Index;
    for (Integer i = 0; i < Count(); ++i) Item(i)->Active = i == Index;
    RePaintItems();
    ScrollToItem(Index);
}

// ---- mouse ----

void TkxSkinHorzListBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseDown(Button, Shift, X, Y);
    const Integer i = ItemAtPos(X, Y);
    if (i != -1 && Button == mbLeft) {
        SetItemActive(i);
        FMouseDown = true;
        FMouseActive = i;
    }
}

void TkxSkinHorzListBox::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseMove(Shift, X, Y);
    const Integer i = ItemAtPos(X, Y);
    if (i != -1 && (FMouseDown || FMouseMoveChangeIndex) && i != FMouseActive) {
        SetItemActive(i);
        FMouseActive = i;
    }
}

void TkxSkinHorzListBox::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseUp(Button, Shift, X, Y);
    FMouseDown = false;
    const Integer i = ItemAtPos(X, Y);
    if (i != -1 && Button == mbLeft) SetItemIndex(i);
}

void TkxSkinHorzListBox::WndProc(TMessage& Message) {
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

void TkxSkinHorzListBox::WMMouseWheel(TMessage& Message) {
    InheritedMessage<TkxSkinHorzListBox>(Message);
    if (!ScrollBar) return;
    const SHORT delta = GET_WHEEL_DELTA_WPARAM(Message.WParam);
    if (delta > 0) ScrollBar->SetPosition(ScrollBar->Position() - ScrollBar->SmallChange());
    else if (delta < 0) ScrollBar->SetPosition(ScrollBar->Position() + ScrollBar->SmallChange());
}

void TkxSkinHorzListBox::WMSetFocus(TMessage& Message) {
    InheritedMessage<TkxSkinHorzListBox>(Message);
    RePaintItems();
}

void TkxSkinHorzListBox::WMKillFocus(TMessage& Message) {
    InheritedMessage<TkxSkinHorzListBox>(Message);
    RePaintItems();
}

void TkxSkinHorzListBox::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }

// ---- keys ----

void TkxSkinHorzListBox::KeyDown(Word& Key, TShiftState Shift) {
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

Integer TkxSkinHorzListBox::pageItems() const {
    // A width of 0 never divides.
    const Integer page = FItemWidth > 0 ? RectWidth(FItemsRect) / FItemWidth : 0;
    return page > 0 ? page : 1;
}

// An index left past the last item by deletions moves as if it stood just
// after the last one.
void TkxSkinHorzListBox::FindUp() {
    if (FItemIndex < 1) return;
    for (Integer i = std::min(FItemIndex, Count()) - 1; i >= 0; --i)
        if (Item(i)->Enabled()) {
            SetItemIndex(i);
            return;
        }
}

void TkxSkinHorzListBox::FindDown() {
    for (Integer i = FItemIndex < 0 ? 0 : FItemIndex + 1; i < Count(); ++i)
        if (Item(i)->Enabled()) {
            SetItemIndex(i);
            return;
        }
}

void TkxSkinHorzListBox::FindPageUp() {
    if (FItemIndex < 1) return;
    const Integer from = std::min(FItemIndex, Count()) - 1;
    for (Integer i = std::max(0, from - pageItems()); i <= from; ++i)
        if (Item(i)->Enabled()) {
            SetItemIndex(i);
            return;
        }
}

void TkxSkinHorzListBox::FindPageDown() {
    const Integer start = FItemIndex < 0 ? 0 : FItemIndex + 1;
    if (start >= Count()) return;
    for (Integer i = std::min(Count() - 1, start + pageItems()); i >= start; --i)
        if (Item(i)->Enabled()) {
            SetItemIndex(i);
            return;
        }
}

// ---- skin ----

void TkxSkinHorzListBox::ChangeSkinData() {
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

void TkxSkinHorzListBox::drawItems(TCanvas* Cnvs) {
    CalcItemRects();
    TkxClipScope clip(Cnvs, FItemsRect);
    for (Integer i = 0; i < Count(); ++i)
        if (Item(i)->IsVisible) DrawItem(Cnvs, i);
}

void TkxSkinHorzListBox::CreateControlDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    const TRect all = Rect(0, 0, B->Width(), B->Height());
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clWindow);
    C->FillRect(all);
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(all);
    drawItems(C);
}

void TkxSkinHorzListBox::CreateControlSkinImage(TBitmap* B) {
    TkxSkinCustomControl::CreateControlSkinImage(B);
    drawItems(B->Canvas());
}

void TkxSkinHorzListBox::DrawItem(TCanvas* Cnvs, Integer Index) {
    if (FIndex != -1) SkinDrawItem(Cnvs, Index);
    else DefaultDrawItem(Cnvs, Index);
}

void TkxSkinHorzListBox::drawContent(TCanvas* C, Integer Index, const TRect& R, bool Glow, TColor GlowColor,
                                     bool Enabled) {
    if (OnDrawItem) {
        OnDrawItem(this, C, Index, R);
        return;
    }
    const TkxSkinHorzItem& it = *Item(Index);
    C->Brush()->SetStyle(bsClear);
    if (Glow)
        DrawImageAndTextGlow(C, R, FItemMargin, FItemSpacing, FItemLayout, it.Caption(), it.ImageIndex(), FImages,
                             false, Enabled, false, 0, GlowColor, kGlowSize);
    else
        DrawImageAndText(C, R, FItemMargin, FItemSpacing, FItemLayout, it.Caption(), it.ImageIndex(), FImages, false,
                         Enabled, false, 0);
}

void TkxSkinHorzListBox::DefaultDrawItem(TCanvas* Cnvs, Integer Index) {
    const TkxSkinHorzItem& it = *Item(Index);
    const TRect& R = it.ItemRect;
    TkxClipScope clip(Cnvs, R);
    const bool selected = it.Active && !FShowGlow;
    Cnvs->Font()->Assign(DefaultFont());
    Cnvs->Font()->SetColor(selected ? clHighlightText : it.Enabled() ? clWindowText : clGray);
    Cnvs->Brush()->SetStyle(bsSolid);
    Cnvs->Brush()->SetColor(selected ? clHighlight : clWindow);
    Cnvs->FillRect(R);
    drawContent(Cnvs, Index, Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2), it.Active && FShowGlow,
                kGlowColor, it.Enabled());
    if (it.Active && Focused()) Cnvs->DrawFocusRect(R);
}

void TkxSkinHorzListBox::SkinDrawItem(TCanvas* Cnvs, Integer Index) {
    const TkxSkinHorzItem& it = *Item(Index);
    auto* rec = FSD.Record<TkxDataSkinListBox>("listbox");
    if (!rec) return;
    // A skin that gives black for both would hide disabled items.
    if (rec->FontColor == FDisabledFontColor && rec->FontColor == 0) FDisabledFontColor = clGray;
    const bool ownText = SkinDataName() == "listbox" || SkinDataName() == "memo";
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
    if (it.Active && it.Enabled() && !FShowGlow) {
        const bool focused = Focused();
        TBitmap b;
        b.SetSize(RectWidth(R), RectHeight(R));
        if (Picture)
            CreateStretchImage(&b, Picture, focused ? rec->FocusItemRect : rec->ActiveItemRect, rec->ItemTextRect,
                               true);
        setFont(b.Canvas()->Font(), focused ? rec->FocusFontColor : rec->ActiveFontColor);
        drawContent(b.Canvas(), Index, Rect(2, 2, b.Width() - 2, b.Height() - 2), false, 0, true);
        Cnvs->Draw(R.Left, R.Top, &b);
        return;
    }
    TkxClipScope clip(Cnvs, R);
    setFont(Cnvs->Font(), text);
    const bool glow = it.Active && it.Enabled() && FShowGlow;
    drawContent(Cnvs, Index, Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2), glow,
                skinctrls::SkinHighlight(SkinData()), glow ? Enabled() : it.Enabled());
}

} // namespace kx
