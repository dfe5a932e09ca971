// The item lists' shared part: items, their collection, layout-driven
// scrolling with the on-demand bar, painting of the visible items, and the
// selection by mouse and keys.
#include "excontrols/SkinExCtrlsItemLists.h"

#include <algorithm>

#include "controls/SkinCtrlsShared.h"
#include "graphics/KXUtilsImages.h"
#include "platform/controls/ControlMessages.h"

namespace kx {

// ---- items ----

TkxSkinItemListItem::TkxSkinItemListItem(TCollection* Collection) : TCollectionItem(Collection) {
    // The cast gives null for a collection of another kind. ItemIndex can stay past the end after
    // deletions, and an item later created at that very position then becomes the active one.
    if (auto* items = dynamic_cast<TkxSkinItemListItems*>(Collection))
        if (items->List()) Active = Index() == items->List()->ItemIndex();
}

// Writes the fields directly, so no change is reported from here; the item's Assign does that once
// afterwards. Active, ItemRect and IsVisible are left alone because they belong to the item's
// place in its own list.
void TkxSkinItemListItem::assignItem(const TkxSkinItemListItem& Other) {
    FImageIndex = Other.FImageIndex;
    FCaption = Other.FCaption;
    FEnabled = Other.FEnabled;
    FHeader = Other.FHeader;
}

TkxSkinItemListItems::TkxSkinItemListItems(TCollectionItemFactory Factory, TkxSkinItemList* AList)
    : TCollection(std::move(Factory), AList), FList(AList) {}

void TkxSkinItemListItems::Update(TCollectionItem* Item) {
    TCollection::Update(Item);
    // A collection without a list has nothing to repaint or scroll.
    if (!FList) return;
    FList->RePaintItems();
    FList->UpdateScrollInfo();
}

// ---- the list ----

KX_BEGIN_MESSAGE_MAP(TkxSkinItemList)
KX_MESSAGE(WM_SIZE, WMSize)
KX_END_MESSAGE_MAP

TkxSkinItemList::TkxSkinItemList(TComponent* AOwner, TItemsMaker MakeItems, TScrollAxis Axis, Integer AWidth,
                                 Integer AHeight)
    : TkxSkinCustomControl(AOwner), FItems(MakeItems(this)), FAxis(Axis) {
    TControlStyle style = ControlStyle();
    style.Include(csAcceptsControls);
    style.Include(csReplicatable);
    SetControlStyle(style);
    SetWidth(AWidth);
    SetHeight(AHeight);
    SetSkinDataName("listbox");
}

TkxSkinItemList::~TkxSkinItemList() {
    // The scroll bar is a child owned here; the items must not reach back
    // into a list being torn down.
    ScrollBar = nullptr;
    // reset() empties the pointer before it deletes the collection, so an Update raised while the
    // items go finds FItems null, and both RePaintItems and UpdateScrollInfo return at once.
    FItems.reset();
}

void TkxSkinItemList::RePaintItems() {
    // FItems is null while the constructor is still making the collection and again during
    // destruction.
    if (FItems) Invalidate();
}

void TkxSkinItemList::SetItems(TkxSkinItemListItems* Value) {
    // The contents are copied into the list's own collection; Value itself is not kept.
    FItems->Assign(Value);
    RePaintItems();
    UpdateScrollInfo();
}

void TkxSkinItemList::SetImages(TCustomImageList* Value) {
    // The image list is not owned. The free notification lets Notification clear the pointer when
    // the image list is destroyed first, and the old list is released from it before the switch.
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages) FImages->FreeNotification(this);
}

void TkxSkinItemList::Notification(TComponent* AComponent, TOperation Operation) {
    // Evaluated before the base call, after which SkinData() may no longer name the component
    // being removed.
    const bool skinGone = Operation == opRemove && AComponent && AComponent == SkinData();
    TkxSkinCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
    if (skinGone && ScrollBar) {
        DropSkinOfBar(ScrollBar, AComponent);
        adjustScrollBar();
        UpdateScrollInfo();
    }
}

// The same sum as a row's width: four rows of 30 without a skin give 125, which leaves 121 inside
// the frame for 120 pixels of rows. The spare pixel keeps the last row from touching the bottom
// edge, which ScrollToItem treats as out of view.
Integer TkxSkinItemList::CalcHeight(Integer AItemCount) {
    const Integer n = std::min(AItemCount, Count());
    if (FIndex == -1) return n * FItemHeight + 5;
    return n * FItemHeight + Height() - RectHeight(NewClRect) + 1;
}

Integer TkxSkinItemList::ItemAtPos(Integer X, Integer Y) const {
    const TPoint p = Point(X, Y);
    for (Integer i = 0; i < Count(); ++i) {
        const TkxSkinItemListItem* it = ListItem(i);
        // Disabled items are passed over, but an enabled header can be returned, so callers test
        // Header() themselves. PtInRect leaves out the right and bottom edges, so neighbouring
        // items never both claim a point. The rectangles are those of the latest layout.
        if (it->Enabled() && PtInRect(it->ItemRect, p)) return i;
    }
    return -1;
}

// ---- layout and scrolling ----

TRect TkxSkinItemList::innerRect() const {
    // FIndex is -1 when the list paints itself without a skin; its frame then takes 2 pixels on
    // each side.
    return FIndex == -1 ? Rect(2, 2, Width() - 2, Height() - 2) : NewClRect;
}

// Has to run first in a layout: placeItem measures against FItemsRect and only ever sets FRealMax
// for visible items, so a value from an earlier layout would survive. An existing bar takes its
// strip from the bottom of a row list or from the right of a column list.
void TkxSkinItemList::beginLayout() {
    FRealMax = 0;
    FItemsRect = innerRect();
    if (!ScrollBar) return;
    if (horizontal()) FItemsRect.Bottom -= ScrollBar->Height();
    else FItemsRect.Right -= ScrollBar->Width();
}

void TkxSkinItemList::placeItem(TkxSkinItemListItem& It, const TRect& R) {
    const TRect& f = FItemsRect;
    It.ItemRect = R;
    // Catches an item larger than the view, with both edges outside it: in a view from 2 to 98, an
    // item from -10 to 150 still has to be drawn.
    const bool spans = horizontal() ? R.Left <= f.Left && R.Right >= f.Right : R.Top <= f.Top && R.Bottom >= f.Bottom;
    It.IsVisible = RectToRect(R, f) || spans;
    // Overwritten rather than compared, so items must be placed in scrolling order for this to end
    // as the far edge of the last visible one.
    if (It.IsVisible) FRealMax = horizontal() ? R.Right : R.Bottom;
}

void TkxSkinItemList::UpdateScrollInfo() {
    // Inside a batch update the work is left to EndUpdateItems, which calls again after clearing
    // the flag.
    if (FInUpdateItems || !FItems || (FLayoutNeedsHandle && !HandleAllocated())) return;
    CalcItemRects();
    // FMax includes the inset before the first item. Five items of 70 in an unskinned row 250 wide
    // give 352 - 2 = 350 against a page of 246, so a bar is needed.
    Integer mx = FMax - (horizontal() ? FItemsRect.Left : FItemsRect.Top);
    Integer page = horizontal() ? RectWidth(FItemsRect) : RectHeight(FItemsRect);
    if (mx <= page) mx = page = 0;
    if (mx != 0) {
        // The page stays valid although the bar is created after the layout, because the bar takes
        // its strip across the scrolling direction.
        if (!ScrollBar) showScrollBar();
        ScrollBar->SetRange(0, mx, FScrollOffset, page);
        ScrollBar->SetLargeChange(page);
    } else if (ScrollBar) {
        hideScrollBar();
    }
}

void TkxSkinItemList::showScrollBar() {
    auto* b = new TkxSkinScrollBar(this);
    const Integer step = horizontal() ? FItemWidth : FItemHeight;
    b->SetVisible(false);
    b->SetParent(this);
    b->SetDefaultHeight(horizontal() ? 19 : 0);
    b->SetDefaultWidth(horizontal() ? 0 : 19);
    // One item per small step; the mouse wheel uses this value too. The large change set next is
    // provisional, as UpdateScrollInfo replaces it with the page.
    b->SetSmallChange(step);
    b->SetLargeChange(step);
    b->SetSkinDataName(horizontal() ? "hscrollbar" : "vscrollbar");
    b->SetKind(horizontal() ? sbHorizontal : sbVertical);
    b->SetSkinData(SkinData());
    // The handler reads the position through the ScrollBar field, so it is attached only after the
    // other settings and the field is filled directly afterwards. adjustScrollBar needs the field
    // too and does nothing while it is null.
    b->OnChange = [this](TObject*) { Scroll(ScrollBar->Position()); };
    ScrollBar = b;
    adjustScrollBar();
    b->SetVisible(true);
    RePaintItems();
}

void TkxSkinItemList::hideScrollBar() {
    TkxSkinScrollBar* b = ScrollBar;
    // Cleared before the bar is hidden and deleted, so a layout or resize set off by either step
    // already treats the list as having no bar.
    ScrollBar = nullptr;
    b->SetVisible(false);
    delete b;
    RePaintItems();
}

void TkxSkinItemList::adjustScrollBar() {
    if (!ScrollBar) return;
    // Measured from innerRect, since FItemsRect has already lost the bar's strip and would place
    // the bar one strip too far in.
    const TRect r = innerRect();
    if (horizontal())
        ScrollBar->SetBounds(r.Left, r.Bottom - ScrollBar->Height(), RectWidth(r), ScrollBar->Height());
    else
        ScrollBar->SetBounds(r.Right - ScrollBar->Width(), r.Top, ScrollBar->Width(), RectHeight(r));
}

void TkxSkinItemList::Scroll(Integer AScrollOffset) {
    // Reached from the bar's OnChange. UpdateScrollInfo then lays the items out at the new offset
    // and hands the same offset back to the bar.
    FScrollOffset = AScrollOffset;
    RePaintItems();
    UpdateScrollInfo();
}

void TkxSkinItemList::ScrollToItem(Integer Index) {
    CalcItemRects();
    if (Index < 0 || Index >= Count()) {
        UpdateScrollInfo();
        return;
    }
    const TRect r = ListItem(Index)->ItemRect;
    TRect r0 = r;
    // Undoes the current scrolling, giving the item's place at offset 0.
    OffsetRect(r0, 0, FScrollOffset);
    if (r.Top <= FItemsRect.Top) {
        // The header above the first item stays in view.
        FScrollOffset = Index == 1 && ListItem(0)->Header() ? 0 : r0.Top - FItemsRect.Top;
        CalcItemRects();
        RePaintItems();
    } else if (r.Bottom >= FItemsRect.Bottom) {
        // Brings the item's end one pixel inside the view. In an unskinned list 100 high with rows
        // of 30, item 4 lies at 122 to 152; the offset becomes 152 + 2 - 100 + 1 = 55 and the item
        // moves to 67 to 97, above the edge at 98.
        FScrollOffset = r0.Bottom + FItemsRect.Top - Height() + 1;
        CalcItemRects();
        RePaintItems();
    }
    UpdateScrollInfo();
}

// A size change that leaves room after the last visible item scrolls back
// by that room. A row list takes its first size as it comes.
void TkxSkinItemList::WMSize(TMessage& Message) {
    InheritedMessage<TkxSkinItemList>(Message);
    if (!FItems) return;
    const Integer size = horizontal() ? Width() : Height();
    // Only a change along the scrolling direction can open room after the last item.
    if ((!horizontal() || FOldSize != -1) && size != FOldSize) {
        CalcItemRects();
        const Integer end = horizontal() ? FItemsRect.Right : FItemsRect.Bottom;
        if (end >= FRealMax && FScrollOffset > 0) {
            // Both edges are in scrolled coordinates. With the view ending at 198, the last item
            // at 168 and an offset of 50, the 30 free pixels bring the offset to 20; the limit of
            // 0 keeps the first item from moving past its start.
            FScrollOffset = std::max(0, FScrollOffset - (end - FRealMax));
            CalcItemRects();
            RePaintItems();
        }
    }
    // Done for every size message, because a change across the scrolling direction moves the bar
    // as well.
    adjustScrollBar();
    UpdateScrollInfo();
    FOldSize = size;
}

// ---- skin ----

void TkxSkinItemList::ChangeSkinData() {
    TkxSkinCustomControl::ChangeSkinData();
    // The edit record's colour for disabled text comes first, then the skin's button shadow; with
    // neither, the previous colour stays.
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

void TkxSkinItemList::drawItems(TCanvas* Cnvs) {
    // Each painting lays the items out anew, so rectangles and visibility match the current offset
    // and bar. The clip then keeps partly visible items off the frame and the bar's strip.
    CalcItemRects();
    TkxClipScope clip(Cnvs, FItemsRect);
    for (Integer i = 0; i < Count(); ++i)
        if (ListItem(i)->IsVisible) DrawItem(Cnvs, i);
}

void TkxSkinItemList::CreateControlDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    const TRect all = Rect(0, 0, B->Width(), B->Height());
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clWindow);
    C->FillRect(all);
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(all);
    drawItems(C);
}

void TkxSkinItemList::CreateControlSkinImage(TBitmap* B) {
    TkxSkinCustomControl::CreateControlSkinImage(B);
    drawItems(B->Canvas());
}

void TkxSkinItemList::DrawItem(TCanvas* Cnvs, Integer Index) {
    if (FIndex != -1) SkinDrawItem(Cnvs, Index);
    else DefaultDrawItem(Cnvs, Index);
}

void TkxSkinItemList::SkinDrawHeaderItem(TCanvas* Cnvs, Integer Index) {
    const TkxSkinItemListItem& it = *ListItem(Index);
    DrawSkinItemListHeader(Cnvs, FSD, FHeaderSkinDataName, it.Caption(), it.ItemRect, FHeaderLeftAlignment,
                           FHeaderBold);
}

TColor TkxSkinItemList::skinItemTextColor(const TkxSkinItemListItem& It, const TkxDataSkinListBox& Rec, bool OwnText,
                                          TColor OtherText) {
    // When both colours are 0, disabled items would look like enabled ones, so gray takes over.
    // The change is kept in the field until the skin data changes again.
    if (Rec.FontColor == FDisabledFontColor && Rec.FontColor == 0) FDisabledFontColor = clGray;
    return !It.Enabled() ? FDisabledFontColor : OwnText ? Rec.FontColor : OtherText;
}

TColor TkxSkinItemList::skinItemTextColor(const TkxSkinItemListItem& It, const TkxDataSkinListBox& Rec, bool OwnText) {
    return skinItemTextColor(It, Rec, OwnText, skinctrls::SkinBtnText(SkinData()));
}

void TkxSkinItemList::setSkinItemFont(TFont* F, const TkxDataSkinListBox& Rec, TColor Color) const {
    if (FUseSkinFont) skinctrls::SetRecordFont(F, Rec.FontName, Rec.FontHeight, Rec.FontStyle);
    else F->Assign(DefaultFont());
    ApplyCharSet(F, SkinData(), DefaultFont());
    // Set last, because assigning the default font also brings in that font's colour.
    F->SetColor(Color);
}

// Content draws into a bitmap the size of the item, with its origin at 0, 0, and the result is
// then copied to R. Content must therefore use the canvas and area passed to it. Focus selects
// both the image part and the font colour.
void TkxSkinItemList::drawSkinSelectedItem(TCanvas* Cnvs, const TRect& R, const TkxDataSkinListBox& Rec,
                                           const std::function<void(TCanvas* C, const TRect& TextArea)>& Content) {
    const bool focused = Focused();
    TBitmap b;
    b.SetSize(RectWidth(R), RectHeight(R));
    if (Picture)
        CreateStretchImage(&b, Picture, focused ? Rec.FocusItemRect : Rec.ActiveItemRect, Rec.ItemTextRect, true);
    setSkinItemFont(b.Canvas()->Font(), Rec, focused ? Rec.FocusFontColor : Rec.ActiveFontColor);
    Content(b.Canvas(), Rect(2, 2, b.Width() - 2, b.Height() - 2));
    Cnvs->Draw(R.Left, R.Top, &b);
}

// Returns true when the item was a header and is completely drawn, caption included. On false only
// the background is there, and the caller draws the content with the colour left in Text. The
// header look wins over the active one.
bool TkxSkinItemList::drawDefaultFace(TCanvas* Cnvs, const TkxSkinItemListItem& It, TColor& Text) {
    const TRect& R = It.ItemRect;
    TColor fill = clWindow;
    Text = It.Enabled() ? clWindowText : clGray;
    if (It.Header()) fill = clBtnShadow, Text = clBtnHighlight;
    else if (It.Active) fill = clHighlight, Text = clHighlightText;
    Cnvs->Font()->Assign(DefaultFont());
    Cnvs->Font()->SetColor(Text);
    Cnvs->Brush()->SetStyle(bsSolid);
    Cnvs->Brush()->SetColor(fill);
    Cnvs->FillRect(R);
    if (!It.Header()) return false;
    TRect tr = Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
    Cnvs->Brush()->SetStyle(bsClear);
    KXDrawSkinText(Cnvs, It.Caption(), tr,
                   DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (FHeaderLeftAlignment ? DT_LEFT : DT_CENTER));
    return true;
}

void TkxSkinItemList::drawItemLine(TCanvas* Cnvs, const TRect& R, TColor Color) {
    Cnvs->Pen()->SetColor(Color);
    // Bottom - 1 is the last pixel row inside the item. LineTo leaves out its end point, so the
    // line stops at Right - 1 and stays inside too.
    Cnvs->MoveTo(R.Left, R.Bottom - 1);
    Cnvs->LineTo(R.Right, R.Bottom - 1);
}

void TkxSkinItemList::drawWrappedCaption(TCanvas* C, const String& Caption, TRect R, bool ExpandTabs,
                                         const std::function<void(const TRect& Block)>& Glow) {
    if (FShowItemTitles) R.Left += 10;
    const UINT flags = DT_WORDBREAK | DT_NOPREFIX | (ExpandTabs ? DT_EXPANDTABS : 0);
    TRect m = Rect(0, 0, RectWidth(R), 0);
    // Only measures: DT_CALCRECT adjusts m to the wrapped text without drawing. The same flags are
    // used for both calls so that the lines break alike.
    KXDrawSkinText(C, Caption, m, flags | DT_CALCRECT);
    // Centres the block, but a caption taller than the item starts at the top: 60 pixels of text
    // in 40 would give -10, and the maximum brings that back to R.Top.
    const Integer top = std::max(R.Top, R.Top + (RectHeight(R) - RectHeight(m)) / 2);
    TRect block = Rect(R.Left, top, R.Left + RectWidth(m), top + RectHeight(m));
    // Runs before the text so that the caption lies on top of the glow.
    if (Glow) Glow(block);
    KXDrawSkinText(C, Caption, block, flags);
}

void DrawSkinItemListHeader(TCanvas* Cnvs, const TkxSkinDataLink& SD, const String& RecordName,
                            const String& Caption, const TRect& R, bool LeftAlignment, bool Bold) {
    auto* rec = SD.Record<TkxDataSkinLabelControl>(RecordName);
    // A skin without the named record falls back to its plain label; if that is absent too, the
    // header is not drawn.
    if (!rec) rec = SD.Record<TkxDataSkinLabelControl>("label");
    if (!rec) return;
    TBitmap b;
    b.SetSize(RectWidth(R), RectHeight(R));
    if (TBitmap* p = SD.Picture(rec->PictureIndex)) CreateStretchImage(&b, p, rec->SkinRect, rec->ClRect, true);
    TCanvas* C = b.Canvas();
    TFontStyles style = rec->FontStyle;
    if (Bold) style.Include(fsBold);
    skinctrls::SetRecordFont(C->Font(), rec->FontName, rec->FontHeight, style);
    C->Font()->SetColor(rec->FontColor);
    C->Brush()->SetStyle(bsClear);
    TRect tr = Rect(1, 1, b.Width() - 1, b.Height() - 1);
    UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if (LeftAlignment) {
        // Left-aligned text starts where the record's client area does, clear of the left border
        // of the image.
        tr.Left = rec->ClRect.Left;
        flags |= DT_LEFT;
    } else {
        flags |= DT_CENTER;
    }
    KXDrawSkinText(C, Caption, tr, flags);
    Cnvs->Draw(R.Left, R.Top, &b);
}

// ---- the selecting lists ----

KX_BEGIN_MESSAGE_MAP(TkxSkinSelectItemList)
KX_MESSAGE(WM_MOUSEWHEEL, WMMouseWheel)
KX_MESSAGE(WM_SETFOCUS, WMSetFocus)
KX_MESSAGE(WM_KILLFOCUS, WMKillFocus)
KX_MESSAGE(WM_GETDLGCODE, WMGetDlgCode)
KX_END_MESSAGE_MAP

void TkxSkinSelectItemList::BeginUpdateItems() {
    // A plain flag and not a counter, so pairs do not nest: the first EndUpdateItems ends the
    // batch.
    FInUpdateItems = true;
    if (HandleAllocated()) SendMessage(Handle(), WM_SETREDRAW, 0, 0);
}

void TkxSkinSelectItemList::EndUpdateItems() {
    // The flag must fall before UpdateScrollInfo, which returns while it is set. Redrawing is
    // switched on again before the repaint request, because WM_SETREDRAW does not itself repaint
    // what changed meanwhile.
    FInUpdateItems = false;
    if (HandleAllocated()) SendMessage(Handle(), WM_SETREDRAW, 1, 0);
    RePaintItems();
    UpdateScrollInfo();
}

void TkxSkinSelectItemList::SetItemIndex(Integer Value) {
    // A stale index (past the items, from code or a form file) is dropped
    // rather than raising from the scroll into view.
    if (Value >= Count()) return;
    // Any negative value clears the selection, without scrolling and without click events.
    if (Value < 0) {
        FItemIndex = -1;
        for (Integer i = 0; i < Count(); ++i) ListItem(i)->Active = false;
        RePaintItems();
        return;
    }
    FItemIndex = Value;
    for (Integer i = 0; i < Count(); ++i) ListItem(i)->Active = i == Value;
    RePaintItems();
    ScrollToItem(Value);
    // From here on the selection counts as a click. The events come for key moves and for
    // assignments from code as well, even when the index is unchanged, but not while designing or
    // loading. The item's handler runs before the list's.
    if (Designing() || ComponentState().Contains(csLoading)) return;
    TkxSkinItemListItem* it = ListItem(Value);
    if (it->OnClick) it->OnClick(this);
    if (OnItemClick) OnItemClick(this);
}

// Moves the selection without click events, for a button press or pointer movement; the events
// follow from SetItemIndex on release.
void TkxSkinSelectItemList::SetItemActive(Integer Index) {
    FItemIndex = Index;
    for (Integer i = 0; i < Count(); ++i) ListItem(i)->Active = i == Index;
    RePaintItems();
    ScrollToItem(Index);
}

bool TkxSkinSelectItemList::selectable(Integer Index) const {
    const TkxSkinItemListItem* it = ListItem(Index);
    return !it->Header() && it->Enabled();
}

// ---- mouse ----

void TkxSkinSelectItemList::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseDown(Button, Shift, X, Y);
    const Integer i = ItemAtPos(X, Y);
    if (i != -1 && !ListItem(i)->Header() && Button == mbLeft) {
        SetItemActive(i);
        FMouseDown = true;
        FMouseActive = i;
    }
}

void TkxSkinSelectItemList::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseMove(Shift, X, Y);
    const Integer i = ItemAtPos(X, Y);
    // FMouseActive holds the item last activated by the mouse, so moving about within one item
    // does not select and scroll again for every message.
    if (i != -1 && !ListItem(i)->Header() && (FMouseDown || FMouseMoveChangeIndex) && i != FMouseActive) {
        SetItemActive(i);
        FMouseActive = i;
    }
}

void TkxSkinSelectItemList::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseUp(Button, Shift, X, Y);
    // Cleared before itemReleased, whose click handlers may run for long or start other input. The
    // item under the pointer at release is the one clicked: pressing on item 2 and releasing on
    // item 5 clicks item 5.
    FMouseDown = false;
    const Integer i = ItemAtPos(X, Y);
    if (i != -1 && !ListItem(i)->Header()) itemReleased(i, Button, X);
}

void TkxSkinSelectItemList::itemReleased(Integer Index, TMouseButton Button, Integer /*X*/) {
    if (Button == mbLeft) SetItemIndex(Index);
}

// A click on the unfocused list takes the focus first; a click that could
// not take it goes nowhere.
void TkxSkinSelectItemList::WndProc(TMessage& Message) {
    if (!Designing() && !skinctrls::PassFocusingPress(this, Message, FClicksDisabled)) return;
    TkxSkinItemList::WndProc(Message);
}

void TkxSkinSelectItemList::WMMouseWheel(TMessage& Message) {
    InheritedMessage<TkxSkinSelectItemList>(Message);
    if (!ScrollBar) return;
    const SHORT delta = GET_WHEEL_DELTA_WPARAM(Message.WParam);
    // A positive delta moves towards the start. Each message moves one small step whatever the
    // size of the delta, and the list follows through the bar's OnChange. Without a bar everything
    // fits and there is nothing to move.
    if (delta > 0) ScrollBar->SetPosition(ScrollBar->Position() - ScrollBar->SmallChange());
    else if (delta < 0) ScrollBar->SetPosition(ScrollBar->Position() + ScrollBar->SmallChange());
}

void TkxSkinSelectItemList::WMSetFocus(TMessage& Message) {
    InheritedMessage<TkxSkinSelectItemList>(Message);
    // Focus changes the look of the selected item, so gaining and losing it both need a repaint.
    RePaintItems();
}

void TkxSkinSelectItemList::WMKillFocus(TMessage& Message) {
    InheritedMessage<TkxSkinSelectItemList>(Message);
    RePaintItems();
}

// Asks the dialog handling to leave the arrow keys to the list; otherwise they would move the
// focus to another control.
void TkxSkinSelectItemList::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }

// ---- keys ----

void TkxSkinSelectItemList::KeyDown(Word& Key, TShiftState Shift) {
    TkxSkinCustomControl::KeyDown(Key, Shift);
    // Key is passed by reference, so the value left by the base call decides the move. Left and up
    // both go to the previous item in index order, right and down to the next.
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

// An index left past the last item by deletions moves as if it stood just
// after the last one.
void TkxSkinSelectItemList::FindUp() {
    if (FItemIndex < 1) return;
    // With index 7 left over in a list of 5 items the search starts at item 4. If no item before
    // is selectable, the selection stays.
    for (Integer i = std::min(FItemIndex, Count()) - 1; i >= 0; --i)
        if (selectable(i)) {
            SetItemIndex(i);
            return;
        }
}

void TkxSkinSelectItemList::FindDown() {
    for (Integer i = FItemIndex < 0 ? 0 : FItemIndex + 1; i < Count(); ++i)
        if (selectable(i)) {
            SetItemIndex(i);
            return;
        }
}

// A page away, or to the first item beyond a header on the way.
void TkxSkinSelectItemList::FindPageUp() {
    if (FItemIndex < 1) return;
    const Integer start = std::min(FItemIndex, Count()) - 1;
    selectPage(start, std::max(0, start - pageItems()), -1);
}

void TkxSkinSelectItemList::FindPageDown() {
    const Integer start = FItemIndex < 0 ? 0 : FItemIndex + 1;
    if (start >= Count()) return;
    selectPage(start, std::min(Count() - 1, start + pageItems()), 1);
}

// Walks from Start to Stop inclusive, and both must be valid indexes. found ends as the farthest
// selectable item, unless a header was passed, after which the first selectable item is taken at
// once. From index 2 with a page of 5 the range is 3 to 8: a header at 6 leads to item 7, and
// without one item 8 is chosen.
void TkxSkinSelectItemList::selectPage(Integer Start, Integer Stop, Integer Step) {
    bool header = false;
    Integer found = -1;
    for (Integer i = Start; Step < 0 ? i >= Stop : i <= Stop; i += Step) {
        if (ListItem(i)->Header()) {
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
    // Also reached when a header was met with nothing selectable behind it inside the range; the
    // farthest item before that header is then taken.
    if (found != -1) SetItemIndex(found);
}

} // namespace kx
