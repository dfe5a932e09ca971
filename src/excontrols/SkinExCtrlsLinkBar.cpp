// The link bar: items, the column layout, scrolling, the hot item with the
// hand cursor, the held selection and painting.
#include "excontrols/SkinExCtrlsLinkBar.h"

#include <algorithm>

#include "bitmap/kxeffbmp.h"
#include "controls/SkinCtrlsShared.h"
#include "excontrols/SkinExCtrlsItemLists.h"
#include "graphics/KXUtilsImages.h"
#include "graphics/KXUtilsPaint.h"
#include "platform/classes/Properties.h"
#include "platform/controls/ControlMessages.h"
#include "platform/rtl/Scope.h"

namespace kx {

namespace {
constexpr TColor kGlowColor = TColor(0xFFFF00);
} // namespace

KX_PUBLISHED(TkxSkinLinkBarItem,
             Prop("Header", &TkxSkinLinkBarItem::Header, &TkxSkinLinkBarItem::SetHeader).Default(false),
             Prop("Enabled", &TkxSkinLinkBarItem::Enabled, &TkxSkinLinkBarItem::SetEnabled).Default(true),
             Prop("Caption", &TkxSkinLinkBarItem::Caption, &TkxSkinLinkBarItem::SetCaption),
             Prop("ImageIndex", &TkxSkinLinkBarItem::ImageIndex, &TkxSkinLinkBarItem::SetImageIndex).Default(-1),
             Prop("ActiveImageIndex", &TkxSkinLinkBarItem::ActiveImageIndex,
                  &TkxSkinLinkBarItem::SetActiveImageIndex)
                 .Default(-1),
             Prop("UseCustomGlowColor", &TkxSkinLinkBarItem::UseCustomGlowColor,
                  &TkxSkinLinkBarItem::SetUseCustomGlowColor)
                 .Default(false),
             Prop("CustomGlowColor", &TkxSkinLinkBarItem::CustomGlowColor, &TkxSkinLinkBarItem::SetCustomGlowColor)
                 .Default(TColor(0xFFFF00)),
             Event("OnClick", &TkxSkinLinkBarItem::OnClick));

// ItemIndex comes before Items: a form file gives it before the items exist.
KX_PUBLISHED(TkxSkinLinkBar,
             Prop("ItemIndex", &TkxSkinLinkBar::ItemIndex, &TkxSkinLinkBar::SetItemIndex).Default(-1),
             Prop("Items", &TkxSkinLinkBar::Items, &TkxSkinLinkBar::SetItems),
             Prop("Images", &TkxSkinLinkBar::Images, &TkxSkinLinkBar::SetImages),
             Prop("ShowItemTitles", &TkxSkinLinkBar::ShowItemTitles, &TkxSkinLinkBar::SetShowItemTitles)
                 .Default(true),
             Prop("ItemHeight", &TkxSkinLinkBar::ItemHeight, &TkxSkinLinkBar::SetItemHeight).Default(30),
             Prop("HeaderHeight", &TkxSkinLinkBar::HeaderHeight, &TkxSkinLinkBar::SetHeaderHeight).Default(20),
             Prop("ShowLines", &TkxSkinLinkBar::ShowLines, &TkxSkinLinkBar::SetShowLines).Default(false),
             Prop("HeaderLeftAlignment", &TkxSkinLinkBar::HeaderLeftAlignment,
                  &TkxSkinLinkBar::SetHeaderLeftAlignment)
                 .Default(false),
             Prop("HeaderSkinDataName", &TkxSkinLinkBar::HeaderSkinDataName, &TkxSkinLinkBar::SetHeaderSkinDataName),
             Prop("HeaderBold", &TkxSkinLinkBar::HeaderBold, &TkxSkinLinkBar::SetHeaderBold).Default(true),
             Prop("GlowEffect", &TkxSkinLinkBar::GlowEffect, &TkxSkinLinkBar::SetGlowEffect).Default(false),
             Prop("GlowSize", &TkxSkinLinkBar::GlowSize, &TkxSkinLinkBar::SetGlowSize).Default(10),
             Prop("ShowTextUnderLine", &TkxSkinLinkBar::ShowTextUnderLine, &TkxSkinLinkBar::SetShowTextUnderLine)
                 .Default(true),
             Prop("ShowBlurMarker", &TkxSkinLinkBar::ShowBlurMarker, &TkxSkinLinkBar::SetShowBlurMarker)
                 .Default(false),
             Prop("Spacing", &TkxSkinLinkBar::Spacing, &TkxSkinLinkBar::SetSpacing).Default(5),
             Prop("HoldSelectedItem", &TkxSkinLinkBar::HoldSelectedItem, &TkxSkinLinkBar::SetHoldSelectedItem)
                 .Default(false),
             Event("OnItemClick", &TkxSkinLinkBar::OnItemClick));

KX_REGISTER_CLASSES(TkxSkinLinkBar)

// ---- items ----

TkxSkinLinkBarItem::TkxSkinLinkBarItem(TCollection* Collection) : TCollectionItem(Collection) {
    if (auto* items = dynamic_cast<TkxSkinLinkBarItems*>(Collection))
        if (items->Bar()) Active = Index() == items->Bar()->ItemIndex();
}

void TkxSkinLinkBarItem::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TkxSkinLinkBarItem*>(Source);
    if (!other) {
        TCollectionItem::Assign(Source);
        return;
    }
    FImageIndex = other->FImageIndex;
    FActiveImageIndex = other->FActiveImageIndex;
    FCaption = other->FCaption;
    FEnabled = other->FEnabled;
    FHeader = other->FHeader;
    FUseCustomGlowColor = other->FUseCustomGlowColor;
    FCustomGlowColor = other->FCustomGlowColor;
    Changed(false);
}

void TkxSkinLinkBarItem::SetImageIndex(Integer Value) {
    FImageIndex = Value;
    Changed(false);
}

void TkxSkinLinkBarItem::SetActiveImageIndex(Integer Value) {
    FActiveImageIndex = Value;
    Changed(false);
}

void TkxSkinLinkBarItem::SetCaption(const String& Value) {
    FCaption = Value;
    Changed(false);
}

void TkxSkinLinkBarItem::SetEnabled(bool Value) {
    FEnabled = Value;
    Changed(false);
}

void TkxSkinLinkBarItem::SetHeader(bool Value) {
    FHeader = Value;
    Changed(false);
}

// The owner hears of a new item only once it is whole.
TkxSkinLinkBarItems::TkxSkinLinkBarItems(TkxSkinLinkBar* ABar)
    : TCollection(
          [](TCollection* C) -> TCollectionItem* {
              C->BeginUpdate();
              TScopeExit whole([C] { C->EndUpdate(); });
              return new TkxSkinLinkBarItem(C);
          },
          ABar),
      FBar(ABar) {}

void TkxSkinLinkBarItems::Update(TCollectionItem* Item) {
    TCollection::Update(Item);
    if (!FBar) return;
    FBar->RePaintItems();
    FBar->UpdateScrollInfo();
}

// ---- the bar ----

KX_BEGIN_MESSAGE_MAP(TkxSkinLinkBar)
KX_MESSAGE(WM_SIZE, WMSize)
KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_END_MESSAGE_MAP

TkxSkinLinkBar::TkxSkinLinkBar(TComponent* AOwner)
    : TkxSkinCustomControl(AOwner), FItems(std::make_unique<TkxSkinLinkBarItems>(this)) {
    TControlStyle style = ControlStyle();
    style.Include(csAcceptsControls);
    style.Include(csReplicatable);
    SetControlStyle(style);
    SetWidth(150);
    SetHeight(150);
    SetSkinDataName("listbox");
}

TkxSkinLinkBar::~TkxSkinLinkBar() {
    ScrollBar = nullptr;
    FItems.reset();
}

void TkxSkinLinkBar::RePaintItems() {
    if (FItems) Invalidate();
}

void TkxSkinLinkBar::SetItems(TkxSkinLinkBarItems* Value) {
    FItems->Assign(Value);
    RePaintItems();
    UpdateScrollInfo();
}

void TkxSkinLinkBar::SetImages(TCustomImageList* Value) {
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages) FImages->FreeNotification(this);
}

void TkxSkinLinkBar::Notification(TComponent* AComponent, TOperation Operation) {
    const bool skinGone = Operation == opRemove && AComponent && AComponent == SkinData();
    TkxSkinCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
    if (skinGone && ScrollBar) {
        DropSkinOfBar(ScrollBar, AComponent);
        adjustScrollBar();
        UpdateScrollInfo();
    }
}

void TkxSkinLinkBar::SetShowItemTitles(bool Value) {
    if (FShowItemTitles == Value) return;
    FShowItemTitles = Value;
    RePaintItems();
}

void TkxSkinLinkBar::SetItemHeight(Integer Value) {
    if (FItemHeight == Value) return;
    FItemHeight = Value;
    RePaintItems();
}

void TkxSkinLinkBar::SetHeaderHeight(Integer Value) {
    if (FHeaderHeight == Value) return;
    FHeaderHeight = Value;
    RePaintItems();
}

void TkxSkinLinkBar::SetShowLines(bool Value) {
    if (FShowLines == Value) return;
    FShowLines = Value;
    RePaintItems();
}

void TkxSkinLinkBar::SetHeaderLeftAlignment(bool Value) {
    if (FHeaderLeftAlignment == Value) return;
    FHeaderLeftAlignment = Value;
    RePaintItems();
}

void TkxSkinLinkBar::SetSpacing(Integer Value) {
    if (FSpacing == Value) return;
    FSpacing = Value;
    RePaintItems();
}

void TkxSkinLinkBar::SetHoldSelectedItem(bool Value) {
    FHoldSelectedItem = Value;
    if (!Value) FItemIndex = -1;
}

Integer TkxSkinLinkBar::CalcHeight(Integer AItemCount) {
    const Integer n = std::min(AItemCount, Count());
    if (FIndex == -1) return n * FItemHeight + 5;
    return n * FItemHeight + Height() - RectHeight(NewClRect) + 1;
}

Integer TkxSkinLinkBar::ItemAtPos(Integer X, Integer Y) const {
    const TPoint p = Point(X, Y);
    for (Integer i = 0; i < Count(); ++i)
        if (Item(i)->Enabled() && PtInRect(Item(i)->ItemRect, p)) return i;
    return -1;
}

Integer TkxSkinLinkBar::linkAtPos(Integer X, Integer Y) const {
    const Integer i = ItemAtPos(X, Y);
    return i != -1 && !Item(i)->Header() ? i : -1;
}

// ---- layout and scrolling ----

TRect TkxSkinLinkBar::innerRect() const {
    return FIndex == -1 ? Rect(2, 2, Width() - 2, Height() - 2) : NewClRect;
}

void TkxSkinLinkBar::CalcItemRects() {
    FRealMax = 0;
    FItemsRect = innerRect();
    if (ScrollBar) FItemsRect.Right -= ScrollBar->Width();
    // A glowing link leaves room for its glow at the left.
    const Integer indent = FGlowEffect ? std::max(0, FGlowSize - 5) : 0;
    const Integer w = RectWidth(FItemsRect);
    Integer y = FItemsRect.Top;
    for (Integer i = 0; i < Count(); ++i) {
        TkxSkinLinkBarItem* it = Item(i);
        const Integer h = it->Header() ? FHeaderHeight : FItemHeight;
        const Integer left = FItemsRect.Left + (it->Header() ? 0 : indent);
        it->ItemRect = Rect(left, y - FScrollOffset, left + w, y + h - FScrollOffset);
        const TRect& r = it->ItemRect;
        it->IsVisible = RectToRect(r, FItemsRect) || (r.Top <= FItemsRect.Top && r.Bottom >= FItemsRect.Bottom);
        if (it->IsVisible) FRealMax = r.Bottom;
        y += h;
    }
    FMax = y;
}

void TkxSkinLinkBar::UpdateScrollInfo() {
    if (!FItems) return;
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

void TkxSkinLinkBar::showScrollBar() {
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

void TkxSkinLinkBar::hideScrollBar() {
    TkxSkinScrollBar* b = ScrollBar;
    ScrollBar = nullptr;
    b->SetVisible(false);
    delete b;
    RePaintItems();
}

void TkxSkinLinkBar::adjustScrollBar() {
    if (!ScrollBar) return;
    const TRect r = innerRect();
    ScrollBar->SetBounds(r.Right - ScrollBar->Width(), r.Top, ScrollBar->Width(), RectHeight(r));
}

void TkxSkinLinkBar::Scroll(Integer AScrollOffset) {
    FScrollOffset = AScrollOffset;
    RePaintItems();
    UpdateScrollInfo();
}

void TkxSkinLinkBar::ScrollToItem(Integer Index) {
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

void TkxSkinLinkBar::WMSize(TMessage& Message) {
    InheritedMessage<TkxSkinLinkBar>(Message);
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

// ---- hot item and selection ----

void TkxSkinLinkBar::SetItemActive(Integer Index) {
    if (!FHoldSelectedItem) FItemIndex = Index;
    const bool mark = FHoldSelectedItem || FItemIndex != -1;
    for (Integer i = 0; i < Count(); ++i) Item(i)->Active = mark && i == Index;
    RePaintItems();
}

void TkxSkinLinkBar::SetItemIndex(Integer Value) {
    if (Designing() && !FHoldSelectedItem) {
        FItemIndex = -1;
        return;
    }
    FItemIndex = Value;
    if (Value < 0) {
        FItemIndex = -1;
        RePaintItems();
        return;
    }
    // Past the items (also from a form file, before they are read) or at
    // design time the index is only kept.
    if (Value >= Count() || Designing()) return;
    for (Integer i = 0; i < Count(); ++i) Item(i)->Active = i == Value;
    RePaintItems();
    ScrollToItem(Value);
    TkxSkinLinkBarItem* it = Item(Value);
    if (it->OnClick) it->OnClick(this);
    if (OnItemClick) OnItemClick(this);
}

void TkxSkinLinkBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseDown(Button, Shift, X, Y);
    const Integer i = linkAtPos(X, Y);
    if (i == -1 || Button != mbLeft) return;
    SetItemActive(i);
    if (FHoldSelectedItem) SetItemIndex(i);
    FMouseDown = true;
    FMouseActive = i;
}

void TkxSkinLinkBar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseUp(Button, Shift, X, Y);
    FMouseDown = false;
    const Integer i = linkAtPos(X, Y);
    if (i != -1 && Button == mbLeft && !FHoldSelectedItem) SetItemIndex(i);
}

void TkxSkinLinkBar::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseMove(Shift, X, Y);
    const Integer i = linkAtPos(X, Y);
    if (i != -1 && i != FMouseActive) {
        SetItemActive(i);
        FMouseActive = i;
        SetCursor(crHandPoint);
    } else if (i == -1 && FMouseActive != -1) {
        SetItemActive(-1);
        SetCursor(crDefault);
        FMouseActive = -1;
    }
}

void TkxSkinLinkBar::CMMouseLeave(TMessage& Message) {
    InheritedMessage<TkxSkinLinkBar>(Message);
    SetItemActive(-1);
    FMouseActive = -1;
    SetCursor(crDefault);
}

// ---- skin ----

void TkxSkinLinkBar::GetSkinData() {
    TkxSkinCustomControl::GetSkinData();
    if (auto* label = FSD.Record<TkxDataSkinStdLabelControl>("stdlabel")) {
        FSkinFontColor = label->FontColor;
        FSkinActiveFontColor = label->ActiveFontColor;
    } else if (SkinData() && !SkinData()->Empty) {
        FSkinFontColor = skinctrls::SkinBtnText(SkinData());
        FSkinActiveFontColor = skinctrls::SkinBtnHighlight(SkinData());
    }
}

void TkxSkinLinkBar::ChangeSkinData() {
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

bool TkxSkinLinkBar::marked(Integer Index) const {
    return Item(Index)->Active || (FHoldSelectedItem && Index == FItemIndex);
}

bool TkxSkinLinkBar::glows(Integer Index) const {
    return (FGlowEffect && Item(Index)->Active) || (FHoldSelectedItem && Index == FItemIndex);
}

void TkxSkinLinkBar::drawItems(TCanvas* Cnvs) {
    CalcItemRects();
    TkxClipScope clip(Cnvs, FItemsRect);
    for (Integer i = 0; i < Count(); ++i)
        if (Item(i)->IsVisible) DrawItem(Cnvs, i);
}

void TkxSkinLinkBar::CreateControlDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    const TRect all = Rect(0, 0, B->Width(), B->Height());
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clWindow);
    C->FillRect(all);
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(all);
    drawItems(C);
}

void TkxSkinLinkBar::CreateControlSkinImage(TBitmap* B) {
    TkxSkinCustomControl::CreateControlSkinImage(B);
    drawItems(B->Canvas());
    if (!FShowBlurMarker || FItemIndex < 0 || FItemIndex >= Count()) return;
    TkxClipScope clip(B->Canvas(), FItemsRect);
    const TRect& r = Item(FItemIndex)->ItemRect;
    DrawBlurMarker(B->Canvas(), Rect(r.Left + 5, r.Bottom - 10, r.Right - 5, r.Bottom),
                   skinctrls::SkinHighlight(SkinData()));
}

void TkxSkinLinkBar::DrawItem(TCanvas* Cnvs, Integer Index) {
    if (FIndex != -1) SkinDrawItem(Cnvs, Index);
    else DefaultDrawItem(Cnvs, Index);
}

void TkxSkinLinkBar::drawLink(TCanvas* C, Integer Index, TRect R, TColor GlowColor, bool ExpandTabs) {
    const TkxSkinLinkBarItem& it = *Item(Index);
    const bool mark = marked(Index), glow = glows(Index);
    TFontStyles style = C->Font()->Style();
    if (mark && FShowTextUnderLine) style.Include(fsUnderline);
    else style.Exclude(fsUnderline);
    C->Font()->SetStyle(style);
    const Integer image = mark && it.ActiveImageIndex() != -1 ? it.ActiveImageIndex() : it.ImageIndex();
    const TColor glowColor = it.UseCustomGlowColor() ? it.CustomGlowColor() : GlowColor;
    C->Brush()->SetStyle(bsClear);
    if (FImages && image >= 0 && image < FImages->Count()) {
        if (glow)
            DrawImageAndTextGlow2(C, R, 0, FSpacing, blGlyphLeft, it.Caption(), image, FImages, false, it.Enabled(),
                                  false, 0, glowColor, FGlowSize);
        else
            DrawImageAndText2(C, R, 0, FSpacing, blGlyphLeft, it.Caption(), image, FImages, false, it.Enabled(),
                              false, 0);
        return;
    }
    if (FShowItemTitles) R.Left += 10;
    const UINT flags = DT_WORDBREAK | DT_NOPREFIX | (ExpandTabs ? DT_EXPANDTABS : 0);
    TRect m = Rect(0, 0, RectWidth(R), 0);
    KXDrawSkinText(C, it.Caption(), m, flags | DT_CALCRECT);
    const Integer top = std::max(R.Top, R.Top + (RectHeight(R) - RectHeight(m)) / 2);
    TRect block = Rect(R.Left, top, R.Left + RectWidth(m), top + RectHeight(m));
    if (glow) DrawEffectText2(C, block, it.Caption(), DT_WORDBREAK | DT_EXPANDTABS, 0, glowColor, FGlowSize);
    KXDrawSkinText(C, it.Caption(), block, flags);
}

void TkxSkinLinkBar::DefaultDrawItem(TCanvas* Cnvs, Integer Index) {
    const TkxSkinLinkBarItem& it = *Item(Index);
    const TRect& R = it.ItemRect;
    TkxClipScope clip(Cnvs, R);
    Cnvs->Font()->Assign(DefaultFont());
    Cnvs->Brush()->SetStyle(bsSolid);
    TRect tr = Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
    if (it.Header()) {
        Cnvs->Brush()->SetColor(clBtnShadow);
        Cnvs->FillRect(R);
        Cnvs->Font()->SetColor(clBtnHighlight);
        if (FHeaderBold) {
            TFontStyles bold = Cnvs->Font()->Style();
            bold.Include(fsBold);
            Cnvs->Font()->SetStyle(bold);
        }
        Cnvs->Brush()->SetStyle(bsClear);
        KXDrawSkinText(Cnvs, it.Caption(), tr,
                       DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (FHeaderLeftAlignment ? DT_LEFT : DT_CENTER));
        return;
    }
    Cnvs->Brush()->SetColor(clWindow);
    Cnvs->FillRect(R);
    const bool mark = marked(Index);
    Cnvs->Font()->SetColor(!it.Enabled() ? clGray : mark && !FGlowEffect ? clHighlight : clWindowText);
    drawLink(Cnvs, Index, tr, kGlowColor, false);
    if (FShowLines) {
        Cnvs->Pen()->SetColor(clBtnFace);
        Cnvs->MoveTo(R.Left, R.Bottom - 1);
        Cnvs->LineTo(R.Right, R.Bottom - 1);
    }
}

void TkxSkinLinkBar::SkinDrawHeaderItem(TCanvas* Cnvs, Integer Index) {
    const TkxSkinLinkBarItem& it = *Item(Index);
    DrawSkinItemListHeader(Cnvs, FSD, FHeaderSkinDataName, it.Caption(), it.ItemRect, FHeaderLeftAlignment,
                           FHeaderBold);
}

void TkxSkinLinkBar::SkinDrawItem(TCanvas* Cnvs, Integer Index) {
    const TkxSkinLinkBarItem& it = *Item(Index);
    if (it.Header()) {
        SkinDrawHeaderItem(Cnvs, Index);
        return;
    }
    auto* rec = FSD.Record<TkxDataSkinListBox>("listbox");
    if (!rec) return;
    // A skin that gives black for both would hide disabled items.
    if (rec->FontColor == FDisabledFontColor && rec->FontColor == 0) FDisabledFontColor = clGray;
    const bool ownText = SkinDataName() == "listbox" || SkinDataName() == "memo";
    TColor text = !it.Enabled() ? FDisabledFontColor : ownText ? rec->FontColor : FSkinFontColor;
    if (it.Enabled() && marked(Index) && !FGlowEffect)
        text = ownText ? skinctrls::SkinHighlight(SkinData()) : FSkinActiveFontColor;
    const TRect& R = it.ItemRect;
    TkxClipScope clip(Cnvs, R);
    if (FUseSkinFont) skinctrls::SetRecordFont(Cnvs->Font(), rec->FontName, rec->FontHeight, rec->FontStyle);
    else Cnvs->Font()->Assign(DefaultFont());
    ApplyCharSet(Cnvs->Font(), SkinData(), DefaultFont());
    Cnvs->Font()->SetColor(text);
    drawLink(Cnvs, Index, Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2), FSkinActiveFontColor, true);
    if (FShowLines) {
        Cnvs->Pen()->SetColor(skinctrls::SkinBtnShadow(SkinData()));
        Cnvs->MoveTo(R.Left, R.Bottom - 1);
        Cnvs->LineTo(R.Right, R.Bottom - 1);
    }
}

} // namespace kx
