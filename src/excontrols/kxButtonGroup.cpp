/*
 * Runs a grid of buttons that can be clicked, selected, scrolled by whole rows and reordered by
 * dragging. Items report changes through their collection to the group, which either repaints one
 * button or lays everything out again. Resize decides whether a scroll bar is needed;
 * FHiddenItems, the number of rows scrolled off the top, then feeds both GetButtonRect and
 * IndexOfButtonAt, so painting and hit testing agree. Hot, pressed, selected, focused, dragged and
 * insertion states are all item indexes with -1 for none, and they must follow whenever items are
 * removed or moved.
 */
#include "excontrols/kxButtonGroup.h"

#include <algorithm>
#include <cstdlib>

#include "controls/SkinCtrlsInternal.h"
#include "graphics/KXUtilsPaint.h"
#include "graphics/SkinRenderer.h"
#include "platform/classes/Properties.h"
#include "platform/controls/DragDrop.h"
#include "platform/controls/Forms.h"
#include "platform/rtl/Scope.h"
#include "system/KXMessages.h"
#include "system/KXUtilsSystem.h"

namespace kx {

// ---- TkxButtonGroupSite ----

TCollectionItemFactory TkxButtonGroupSite::GetButtonClass() const { return TCollection::FactoryOf<TkxGrpButtonItem>(); }

// The factory is asked through GetButtonClass, so a site that names another item class gets it
// here too. The result must derive from TkxGrpButtonItem because of the static cast.
TkxGrpButtonItem* TkxButtonGroupSite::CreateButton() {
    TkxGrpButtonItems* items = Items();
    return static_cast<TkxGrpButtonItem*>(GetButtonClass()(items));
}

// ---- TkxGrpButtonItem ----

TkxGrpButtonItem::~TkxGrpButtonItem() {
    // The site corrects its stored indexes while the item still knows its own. An item without a
    // collection or whose collection has lost its group tells nobody.
    if (TkxButtonGroupSite* group = Site()) group->ButtonFreed(this);
}

TkxGrpButtonItems* TkxGrpButtonItem::GetCollection() const { return dynamic_cast<TkxGrpButtonItems*>(Collection()); }

TkxButtonGroupSite* TkxGrpButtonItem::Site() const {
    TkxGrpButtonItems* items = GetCollection();
    return items ? items->ButtonGroup() : nullptr;
}

TkxSkinButtonGroup* TkxGrpButtonItem::ButtonGroup() const { return dynamic_cast<TkxSkinButtonGroup*>(Site()); }

TComponent* TkxGrpButtonItem::GetNotifyTarget() const {
    TkxButtonGroupSite* group = Site();
    return group ? group->SiteComponent() : nullptr;
}

void TkxGrpButtonItem::ScrollIntoView() {
    if (TkxButtonGroupSite* group = Site()) group->ScrollIntoView(Index());
}

// ---- TkxGrpButtonItems ----

namespace {
// Serves the constructor below, whose base needs the factory before FButtonGroup is set, and
// covers a collection made without a group.
TCollectionItemFactory GroupButtonClassOf(const TkxButtonGroupSite* Group) {
    return Group ? Group->GetButtonClass() : TCollection::FactoryOf<TkxGrpButtonItem>();
}
} // namespace

TkxGrpButtonItems::TkxGrpButtonItems(TkxButtonGroupSite* ButtonGroup)
    : TkxButtonItemCollection(GroupButtonClassOf(ButtonGroup), ButtonGroup ? ButtonGroup->SiteComponent() : nullptr),
      FButtonGroup(ButtonGroup) {}

TkxGrpButtonItems::~TkxGrpButtonItems() {
    // The group frees its items as it goes away: no notices reach it then.
    FButtonGroup = nullptr;
    // The open update keeps each removal from triggering a layout. Items go from the end, and the
    // loop relies on a deleted item taking itself out of the collection.
    BeginUpdate();
    while (Count() > 0) delete Items(Count() - 1);
}

TkxGrpButtonItem* TkxGrpButtonItems::NewItem() { return FButtonGroup ? FButtonGroup->CreateButton() : Add(); }

// Remembers the selected item by ID at the outermost call, because indexes shift while items are
// added and removed. If the selected item sits at 2 and item 0 is deleted, Update finds the ID
// again at index 1.
void TkxGrpButtonItems::BeginUpdate() {
    if (UpdateCount() == 0) {
        // A stale item index finds no item rather than a wrong one.
        Integer index = FButtonGroup ? FButtonGroup->ItemIndex() : -1;
        FOriginalID = index >= 0 && index < Count() ? Items(index)->ID() : -1;
    }
    TCollection::BeginUpdate();
}

// A given item means that only its own look changed, so one button is repainted. Null means the
// set or order of items changed: the selection is found again by its ID, then the scroll range and
// the whole view are renewed. Nothing happens inside an open update or while DoReorderButton has
// set FIgnoreUpdate.
void TkxGrpButtonItems::Update(TCollectionItem* Item) {
    if (!FButtonGroup || UpdateCount() > 0 || FButtonGroup->FIgnoreUpdate) return;
    if (Item) {
        FButtonGroup->UpdateButton(Item->Index());
        return;
    }
    TCollectionItem* original = FOriginalID == -1 ? nullptr : FindItemID(FOriginalID);
    // No item was selected, or it is gone, so selection and focus are both dropped rather than
    // passed to a neighbour.
    if (!original) {
        FButtonGroup->FItemIndex = -1;
        FButtonGroup->FFocusIndex = -1;
    } else if (FButtonGroup->ButtonOptions().Contains(kxgboGroupStyle)) {
        FButtonGroup->FItemIndex = original->Index();
    }
    FButtonGroup->Resize();
    FButtonGroup->UpdateAllButtons();
}

} // namespace kx

// ---- TkxSkinButtonGroup ----

namespace kx {

KX_PUBLISHED(TkxSkinButtonGroup,
    Prop("ButtonsSkinDataName", &TkxSkinButtonGroup::ButtonsSkinDataName, &TkxSkinButtonGroup::SetButtonsSkinDataName),
    Prop("UseSkinFont", &TkxSkinButtonGroup::UseSkinFont, &TkxSkinButtonGroup::SetUseSkinFont),
    Prop("ShowBoder", &TkxSkinButtonGroup::ShowBoder, &TkxSkinButtonGroup::SetShowBorder),
    Prop("ShowFocus", &TkxSkinButtonGroup::ShowFocus, &TkxSkinButtonGroup::SetShowFocus),
    Prop("ButtonHeight", &TkxSkinButtonGroup::ButtonHeight, &TkxSkinButtonGroup::SetButtonHeight).Default(24),
    Prop("ButtonWidth", &TkxSkinButtonGroup::ButtonWidth, &TkxSkinButtonGroup::SetButtonWidth).Default(24),
    Prop("ButtonOptions", &TkxSkinButtonGroup::ButtonOptions, &TkxSkinButtonGroup::SetGrpButtonOptions)
        .Default(TkxGrpButtonOptions{gboShowCaptions}),
    Prop("Images", &TkxSkinButtonGroup::Images, &TkxSkinButtonGroup::SetImages),
    Prop("Items", &TkxSkinButtonGroup::Items, &TkxSkinButtonGroup::SetItems),
    Prop("ItemIndex", &TkxSkinButtonGroup::ItemIndex, &TkxSkinButtonGroup::SetItemIndex).Default(-1),
    Prop("SkinData", &TkxSkinButtonGroup::SkinData, &TkxSkinButtonGroup::SetSkinData),
    Prop("SkinDataName", &TkxSkinButtonGroup::SkinDataName, &TkxSkinButtonGroup::SetSkinDataName),
    Event("OnButtonClicked", &TkxSkinButtonGroup::OnButtonClicked),
    Event("OnHotButton", &TkxSkinButtonGroup::OnHotButton),
    Event("OnClick", &TkxSkinButtonGroup::OnClick),
    Event("OnMouseLeave", &TkxSkinButtonGroup::OnMouseLeave),
    Event("OnAfterDrawButton", &TkxSkinButtonGroup::OnAfterDrawButton),
    Event("OnBeforeDrawButton", &TkxSkinButtonGroup::OnBeforeDrawButton),
    Event("OnDrawButton", &TkxSkinButtonGroup::OnDrawButton),
    Event("OnDrawIcon", &TkxSkinButtonGroup::OnDrawIcon),
    Event("OnReorderButton", &TkxSkinButtonGroup::OnReorderButton));

KX_REGISTER_CLASSES(TkxSkinButtonGroup)

KX_BEGIN_MESSAGE_MAP(TkxSkinButtonGroup)
KX_MESSAGE(WM_SETFOCUS, WMSetFocus)
KX_MESSAGE(WM_KILLFOCUS, WMKillFocus)
KX_MESSAGE(CM_HINTSHOW, CMHintShow)
KX_MESSAGE(CN_KEYDOWN, CNKeyDown)
KX_END_MESSAGE_MAP

TkxSkinButtonGroup::TkxSkinButtonGroup(TComponent* AOwner) : TkxButtonBarControl(AOwner) {
    FSD.Name = "panel";
    FButtonItems = std::make_unique<TkxGrpButtonItems>(this);
}

TkxSkinButtonGroup::~TkxSkinButtonGroup() {
    // The bar goes first, while the items still exist. The items go before the image link, and
    // their own destructor cuts the tie to this group, so ButtonFreed is not called on a half
    // destroyed object.
    delete FSkinScrollBar;
    FSkinScrollBar = nullptr;
    FMouseTimer.reset();
    FDragImageList.reset();
    FButtonItems.reset();
    FImageChangeLink.reset();
}

void TkxSkinButtonGroup::CreateHandle() {
    TkxSkinControl::CreateHandle();
    // Resize does no layout without a handle, so the scroll bar can first be decided here.
    Resize();
}

// Guards the divisions by button height and width in the layout. In full-size mode the width is
// taken from the client area, so FButtonWidth may be 0 there.
bool TkxSkinButtonGroup::canLayOut() const {
    return (FButtonWidth > 0 || FButtonOptions.Contains(kxgboFullSize)) && FButtonHeight > 0;
}

void TkxSkinButtonGroup::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    TkxSkinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (HandleAllocated() && canLayOut()) {
        Resize();
        AdjustScrollBar();
    }
}

void TkxSkinButtonGroup::ChangeSkinData() {
    TkxSkinControl::ChangeSkinData();
    if (FSkinScrollBar) FSkinScrollBar->SetSkinData(SkinData());
    // The border's thickness comes from the skin's panel record, so the window is made anew to
    // have its client area calculated again.
    if (FShowBorder && HandleAllocated()) RecreateWnd();
    Resize();
    AdjustScrollBar();
    Invalidate();
}

void TkxSkinButtonGroup::Notification(TComponent* AComponent, TOperation Operation) {
    TkxButtonBarControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Notices can also arrive while the items are already released during destruction.
    if (!FButtonItems) return;
    // An action that is being freed is detached from each button that uses it.
    for (Integer i = 0; i < FButtonItems->Count(); ++i)
        if (FButtonItems->Items(i)->GetAction() == AComponent) FButtonItems->Items(i)->SetAction(nullptr);
}

void TkxSkinButtonGroup::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TkxSkinButtonGroup*>(Source);
    if (!source) {
        TkxSkinControl::Assign(Source);
        return;
    }
    // Takes over items, button size and options only; image list, skin names and events stay as
    // they are here. Any other source type is left to the base class.
    FButtonItems->Assign(source->Items());
    SetButtonHeight(source->ButtonHeight());
    SetButtonWidth(source->ButtonWidth());
    SetGrpButtonOptions(source->ButtonOptions());
}

void TkxSkinButtonGroup::ButtonFreed(TkxGrpButtonItem* Button) {
    // The indexes behind the freed item move up with their items.
    const Integer k = Button->Index();
    // With item 2 freed, an index of 2 becomes -1, 5 becomes 4 and 1 stays. A new field that holds
    // an item index belongs in this list.
    for (Integer* index : {&FHotIndex, &FDownIndex, &FDragIndex, &FInsertLeft, &FInsertTop, &FInsertRight,
                           &FInsertBottom, &FItemIndex, &FFocusIndex}) {
        if (*index == k) *index = -1;
        else if (*index > k) --*index;
    }
}

// ---- properties ----

void TkxSkinButtonGroup::SetShowBorder(bool Value) {
    if (FShowBorder == Value) return;
    FShowBorder = Value;
    // Whether there is a border is settled in WM_NCCALCSIZE, so the window has to be created
    // again.
    if (HandleAllocated()) RecreateWnd();
}

void TkxSkinButtonGroup::SetButtonHeight(Integer Value) {
    if (FButtonHeight == Value) return;
    FButtonHeight = Value;
    UpdateAllButtons();
}

void TkxSkinButtonGroup::SetButtonWidth(Integer Value) {
    if (FButtonWidth == Value) return;
    FButtonWidth = Value;
    UpdateAllButtons();
}

void TkxSkinButtonGroup::SetGrpButtonOptions(TkxGrpButtonOptions Value) {
    if (FButtonOptions == Value) return;
    FButtonOptions = Value;
    // There is no lasting selection outside group style, and SetItemIndex refuses to set one.
    if (!FButtonOptions.Contains(kxgboGroupStyle)) FItemIndex = -1;
    if (HandleAllocated()) {
        Resize();
        UpdateAllButtons();
    }
}

// Works in group style only and accepts -1 to clear the selection. The focus follows the
// selection. Out of range values are ignored, and no click event runs from here.
void TkxSkinButtonGroup::SetItemIndex(Integer Value) {
    if (!FButtonOptions.Contains(kxgboGroupStyle)) return;
    if (Value < -1 || Value >= FButtonItems->Count()) return;
    const Integer old = FItemIndex;
    FItemIndex = Value;
    FFocusIndex = Value;
    UpdateButton(old);
    UpdateButton(Value);
}

void TkxSkinButtonGroup::SetItems(TkxGrpButtonItems* Value) { FButtonItems->Assign(Value); }

void TkxSkinButtonGroup::SetOnDrawButton(const TkxGrpButtonDrawEvent& Value) {
    OnDrawButton = Value;
    Invalidate();
}

void TkxSkinButtonGroup::SetOnDrawIcon(const TkxGrpButtonDrawIconEvent& Value) {
    OnDrawIcon = Value;
    Invalidate();
}

// ---- layout and scrolling ----

Integer TkxSkinButtonGroup::GetScrollSize() const { return FSkinScrollBar ? FSkinScrollBar->Width() : 0; }

// The scroll bar's width is taken off first: a client width of 200 with a 19 wide bar and 24 wide
// buttons gives 181 / 24 = 7. The result is never below 1, since callers divide by it.
Integer TkxSkinButtonGroup::CalcButtonsPerRow() const {
    if (FButtonOptions.Contains(kxgboFullSize)) return 1;
    if (FButtonWidth <= 0) return 1;
    const Integer n = (ClientWidth() - GetScrollSize()) / FButtonWidth;
    return n <= 0 ? 1 : n;
}

// Counts whole rows only: a height of 100 with 24 high buttons gives 4, and the remaining 4 pixels
// are background.
Integer TkxSkinButtonGroup::CalcRowsSeen() const { return FButtonHeight > 0 ? ClientHeight() / FButtonHeight : 0; }

// Gives the rectangle in client coordinates after scrolling. With 7 buttons per row, one hidden
// row and 24 wide buttons, index 9 becomes position 2, so it lies in the top row from 48 to 72.
// The index need not exist: TargetIndexAt asks for the place after the last item.
TRect TkxSkinButtonGroup::GetButtonRect(Integer Index) const {
    const Integer n = CalcButtonsPerRow();
    const Integer i = Index - n * FHiddenItems;
    TRect r;
    r.Top = (i / n) * FButtonHeight;
    if (FButtonOptions.Contains(kxgboFullSize)) {
        r.Left = 0;
        r.Right = ClientWidth() - GetScrollSize();
    } else {
        r.Left = (i % n) * FButtonWidth;
        r.Right = r.Left + FButtonWidth;
    }
    r.Bottom = r.Top + FButtonHeight;
    return r;
}

// The reverse of GetButtonRect, giving -1 for points on no button. A row that is cut off at the
// bottom does not count, which matches Paint drawing whole rows only.
Integer TkxSkinButtonGroup::IndexOfButtonAt(Integer X, Integer Y) const {
    if (!canLayOut() || X < 0 || X >= ClientWidth() || Y < 0 || Y >= Height()) return -1;
    const Integer n = CalcButtonsPerRow();
    const Integer row = Y / FButtonHeight;
    const bool full = FButtonOptions.Contains(kxgboFullSize);
    const Integer col = full ? 0 : X / FButtonWidth;
    const Integer i = n * FHiddenItems + n * row + col;
    if (i >= FButtonItems->Count() || (row + 1) * FButtonHeight > Height()) return -1;
    if (full) return i;
    // Rejects the strip right of the last column. With 181 usable pixels and 24 wide buttons, x =
    // 170 gives column 7, whose right edge would be 192; without the test it would name the first
    // button of the next row.
    return (col + 1) * FButtonWidth <= ClientWidth() - GetScrollSize() ? i : -1;
}

void TkxSkinButtonGroup::UpdateButton(Integer Index) {
    if (Index < 0 || !HandleAllocated() || !canLayOut()) return;
    const TRect r = GetButtonRect(Index);
    // No background erase is requested, as the button covers its whole rectangle when painted.
    InvalidateRect(WindowHandle(), &r, false);
}

void TkxSkinButtonGroup::UpdateAllButtons() { Invalidate(); }

// Scrolls back to the top and works out the range. With 20 items, 3 per row and 4 rows in view, 12
// is less than 20, so there are (20 + 2) / 3 = 7 rows, a page of 4 and a highest position of 3.
void TkxSkinButtonGroup::Resize() {
    TkxSkinControl::Resize();
    FHiddenItems = 0;
    if (!HandleAllocated() || !canLayOut() || !FButtonItems) return;
    const Integer r = CalcRowsSeen(), n = CalcButtonsPerRow(), k = FButtonItems->Count();
    if (r * n < k) {
        const Integer rows = (k + n - 1) / n;
        const Integer page = std::min(r, rows);
        FPageAmount = page;
        FScrollBarMax = rows - page;
        if (!FSkinScrollBar) {
            // ShowSkinScrollBar calls Resize again once the bar exists, and that pass sets the
            // range using the narrower width. The two passes cannot alternate: a bar never lets
            // more buttons into a row, so items that did not fit before still do not fit.
            ShowSkinScrollBar(true);
            return;
        }
        FSkinScrollBar->SetRange(0, rows - 1, 0, page);
    } else {
        FScrollBarMax = 0;
        // Removing the bar also leads back into Resize; the wider rows then hold at least as many
        // buttons, so no new bar appears.
        if (FSkinScrollBar) ShowSkinScrollBar(false);
    }
}

void TkxSkinButtonGroup::ScrollPosChanged(TScrollCode ScrollCode, Integer ScrollPos) {
    const Integer p = scrolledPos(ScrollCode, FHiddenItems, ScrollPos);
    if (p == FHiddenItems) return;
    // Positions count rows, not items. The new one is stored before the bar is told, so a change
    // notice from the bar with the same position would find nothing to do and stop.
    FHiddenItems = p;
    showScrollPos(p);
}

// Scrolls line by line until the button's row is in view. Upwards it goes on until the first shown
// index is below Index, so with one button per row and 5 hidden rows, index 3 ends at 2 hidden
// rows and keeps its predecessor visible.
void TkxSkinButtonGroup::ScrollIntoView(Integer Index) {
    if (!validIndex(Index) || !canLayOut()) return;
    const Integer n = CalcButtonsPerRow();
    if (n * FHiddenItems > Index) {
        while (n * FHiddenItems >= Index && FHiddenItems > 0) ScrollPosChanged(scLineUp, 0);
    } else {
        // Bounded by the highest position: a view too low for one row
        // would otherwise never hold the button.
        while (Index >= n * FHiddenItems + n * CalcRowsSeen() && FHiddenItems < FScrollBarMax)
            ScrollPosChanged(scLineDown, 0);
    }
}

// The bar stands at the right edge over the full client height, in the strip that GetScrollSize
// takes from the buttons. A bar hidden until now is shown once it has its place.
void TkxSkinButtonGroup::AdjustScrollBar() {
    if (!FSkinScrollBar) return;
    FSkinScrollBar->SetBounds(ClientWidth() - FSkinScrollBar->Width(), 0, FSkinScrollBar->Width(), ClientHeight());
    if (!FSkinScrollBar->Visible()) FSkinScrollBar->SetVisible(true);
}

// ---- painting ----

const TkxDataSkinCustomControl* TkxSkinButtonGroup::panelRecord(TBitmap** Picture) const {
    // Null means there is no usable skin, and callers then draw the plain look. Picture is left
    // untouched in that case, so callers set it to null beforehand.
    if (!FSD || FSD->Empty) return nullptr;
    auto* r = FSD.Record<TkxDataSkinCustomControl>();
    if (r && Picture) *Picture = FSD.StoredPicture(r->PictureIndex);
    return r;
}

void TkxSkinButtonGroup::fillArea(TCanvas* C, const TRect& Area) {
    if (Area.Width() < 1 || Area.Height() < 1) return;
    TBitmap* picture = nullptr;
    if (const TkxDataSkinCustomControl* panel = panelRecord(&picture)) {
        const TRect client = ClientRect();
        // A stretched background is laid over the whole client area and only the asked part is
        // copied, so the pieces around the buttons fit together. Otherwise the fill starts at each
        // area's own corner.
        buttonbars::FillPanelBackground(C, Area, panel->StretchEffect ? client : Area, picture, *panel);
        return;
    }
    C->FillRect(Area);
}

// Draws the whole rows in view and fills what the buttons leave free: the strip right of each full
// row, the rest of an unfinished row and everything below.
void TkxSkinButtonGroup::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(clBtnFace);
    const Integer W = ClientWidth() - GetScrollSize();
    if (FButtonItems->Count() == 0 || !canLayOut()) {
        fillArea(c, panelRecord() ? TRect{0, 0, W, ClientHeight()} : ClientRect());
        return;
    }
    const Integer n = CalcButtonsPerRow();
    const Integer first = FHiddenItems * n;
    // Limits the run to the items left after scrolling; the outer max keeps it at 0 when none are
    // left.
    const Integer count = std::max(0, std::min(CalcRowsSeen() * n, FButtonItems->Count() - first));
    const Integer w = FButtonOptions.Contains(kxgboFullSize) ? W : FButtonWidth;
    Integer x = 0, y = 0, column = 0;
    const bool focused = Focused();
    for (Integer i = first; i < first + count; ++i) {
        TkxButtonDrawState state;
        // The pressed look needs the pointer over the button, so it goes away when the pointer is
        // dragged off and returns with it.
        if (i == FHotIndex) {
            state.Include(kxbdsHot);
            if (i == FDownIndex) state.Include(kxbdsDown);
        }
        if (i == FItemIndex) state.Include(kxbdsSelected);
        // A button carries at most one insertion mark, and the first match wins.
        if (i == FInsertTop) state.Include(kxbdsInsertTop);
        else if (i == FInsertBottom) state.Include(kxbdsInsertBottom);
        else if (i == FInsertRight) state.Include(kxbdsInsertRight);
        else if (i == FInsertLeft) state.Include(kxbdsInsertLeft);
        if (i == FFocusIndex && focused) state.Include(kxbdsFocused);
        DrawButton(i, c, TRect{x, y, x + w, y + FButtonHeight}, state);
        x += w;
        if (++column == n) {
            fillArea(c, TRect{x, y, W, y + FButtonHeight});
            column = 0;
            x = 0;
            y += FButtonHeight;
        }
    }
    // If the last row was full, x is 0 and y has already moved on, so this fills the empty row
    // below; otherwise it fills the rest of the unfinished row.
    fillArea(c, TRect{x, y, W, y + FButtonHeight});
    fillArea(c, TRect{0, y + FButtonHeight, W, ClientHeight()});
}

// A draw handler comes first, but not while designing; then the skin, if it has a "resizebutton"
// record; then the plain look. OnBeforeDrawButton and OnAfterDrawButton run for the plain look
// only.
void TkxSkinButtonGroup::DrawButton(Integer Index, TCanvas* Canvas, TRect Rect, TkxButtonDrawState State) {
    if (OnDrawButton && !Designing()) {
        OnDrawButton(this, Index, Canvas, Rect, State);
    } else if (FSD && !FSD->Empty && FSD.Record<TkxDataSkinButtonControl>("resizebutton")) {
        DrawSkinButton(Index, Canvas, Rect, State);
        return;
    } else {
        Canvas->Font()->Assign(Font());
        TColor fill = clBtnFace, frame = Darker(clBtnFace, 15);
        if (State.Contains(kxbdsDown)) {
            fill = kxDefDownColor;
            frame = kxDefFrameHotColor;
        } else if (State.Contains(kxbdsHot) || State.Contains(kxbdsSelected)) {
            fill = kxDefHotColor;
            frame = kxDefFrameHotColor;
        }
        Canvas->Brush()->SetColor(fill);
        Canvas->Font()->SetColor(clBtnText);
        if (OnBeforeDrawButton) OnBeforeDrawButton(this, Index, Canvas, Rect, State);
        TRect r = Rect;
        Canvas->FillRect(r);
        InflateRect(r, -2, -1);
        // Read back from the canvas because OnBeforeDrawButton may have changed the fill colour;
        // FrameRect draws with the brush, so the colour is swapped for the frame and then
        // restored.
        const TColor brush = Canvas->Brush()->Color();
        Canvas->Brush()->SetColor(frame);
        Canvas->FrameRect(r);
        Canvas->Brush()->SetColor(brush);
        if (State.Contains(kxbdsFocused) && FShowFocus) {
            TRect f = r;
            InflateRect(f, -2, -2);
            Canvas->DrawFocusRect(f);
        }
        TRect t = r;
        InflateRect(t, -4, -4);
        const TkxGrpButtonItem* item = FButtonItems->Items(Index);
        Canvas->Brush()->SetStyle(bsClear);
        // At the caption's margin a glyph as wide as the button's inside
        // would run over the frame into the next button and be cut there:
        // it is centred with the caption instead, so the whole picture shows.
        const bool hasImage = FImages && item->ImageIndex() >= 0 && item->ImageIndex() < FImages->Count();
        // For a 24 wide button at 0 the caption area starts at 6 and the frame ends at 22. A 16
        // wide image would reach 6 + 5 + 16 = 27, past the limit of 21, so it is centred; a 10
        // wide one just fits.
        const bool fits = !hasImage || t.Left + 5 + FImages->Width() <= r.Right - 1;
        if (FButtonOptions.Contains(gboShowCaptions))
            DrawImageAndText(Canvas, t, fits ? 5 : -1, 2, blGlyphLeft, item->Caption(), item->ImageIndex(), FImages,
                             false, true, false, 0);
        else
            DrawImageAndText(Canvas, t, -1, 0, blGlyphLeft, String(), item->ImageIndex(), FImages, false, true,
                             false, 0);
        Canvas->Brush()->SetStyle(bsSolid);
        if (OnAfterDrawButton) OnAfterDrawButton(this, Index, Canvas, Rect, State);
    }
    Canvas->Brush()->SetColor(Color());
}

namespace {
// A group's button shows pressed while down; hot and selected look alike.
buttonbars::TSkinButtonFace GroupFace(const TkxDataSkinButtonControl* Record, TBitmap* Picture,
                                      TkxButtonDrawState State, bool Stretch) {
    return buttonbars::FaceOf(Record, Picture, State.Contains(kxbdsDown),
                              State.Contains(kxbdsHot) || State.Contains(kxbdsSelected), Stretch);
}
} // namespace

void TkxSkinButtonGroup::DrawSkinButton(Integer Index, TCanvas* Canvas, TRect Rect, TkxButtonDrawState State) {
    // A differently named button record that exists in the skin is drawn stretched. If the name is
    // not found, the standard record below is used.
    if (FButtonsSkinDataName != "resizebutton" && FSD.Record<TkxDataSkinButtonControl>(FButtonsSkinDataName)) {
        DrawStretchSkinButton(Index, Canvas, Rect, State);
        return;
    }
    auto* rec = FSD.Record<TkxDataSkinButtonControl>("resizebutton");
    if (!rec) return;
    const TkxGrpButtonItem* item = FButtonItems->Items(Index);
    buttonbars::DrawSkinButtonFace(Canvas, Rect, GroupFace(rec, FSD.StoredPicture(rec->PictureIndex), State, false),
                                   Font(), FUseSkinFont, FSD, item->Caption(),
                                   FButtonOptions.Contains(gboShowCaptions), item->ImageIndex(), FImages,
                                   State.Contains(kxbdsFocused) && FShowFocus);
}

void TkxSkinButtonGroup::DrawStretchSkinButton(Integer Index, TCanvas* Canvas, TRect Rect, TkxButtonDrawState State) {
    auto* rec = FSD.Record<TkxDataSkinButtonControl>(FButtonsSkinDataName);
    if (!rec) return;
    const TkxGrpButtonItem* item = FButtonItems->Items(Index);
    buttonbars::DrawSkinButtonFace(Canvas, Rect, GroupFace(rec, FSD.StoredPicture(rec->PictureIndex), State, true),
                                   Font(), FUseSkinFont, FSD, item->Caption(),
                                   FButtonOptions.Contains(gboShowCaptions), item->ImageIndex(), FImages,
                                   State.Contains(kxbdsFocused) && FShowFocus);
}

// ---- border and non-client messages ----

// ---- mouse ----

void TkxSkinButtonGroup::clearHot(bool Notify) {
    // The index is cleared before the event, so the handler is told -1. Callers that announce the
    // change themselves, or do not want it announced, pass false.
    if (FHotIndex == -1) return;
    UpdateButton(FHotIndex);
    FHotIndex = -1;
    if (Notify) DoHotButton();
}

// Records the press and a possible drag; nothing is clicked until MouseUp. The start point is kept
// for the drag threshold that MouseMove checks.
void TkxSkinButtonGroup::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    if (!Focused() && HandleAllocated()) kx::SetFocus(WindowHandle());
    FDragStarted = false;
    FDownIndex = IndexOfButtonAt(X, Y);
    if (FDownIndex == -1) return;
    if (FButtonOptions.Contains(kxgboAllowReorder)) FDragIndex = FDownIndex;
    FDragStartPos = Point(X, Y);
    // The selected button cannot be pressed again, so releasing on it runs no item click. It can
    // still be dragged, as FDragIndex is already set.
    if (FDownIndex == FItemIndex) FDownIndex = -1;
    else UpdateButton(FDownIndex);
}

void TkxSkinButtonGroup::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TkxSkinControl::MouseMove(Shift, X, Y);
    const Integer threshold = Mouse()->DragThreshold();
    // The drag begins only after the pointer has moved the threshold in either direction, so a
    // slightly shaky click stays a click.
    if (FButtonOptions.Contains(kxgboAllowReorder) && FDragIndex != -1 && !FDragStarted &&
        (std::abs(FDragStartPos.X - X) >= threshold || std::abs(FDragStartPos.Y - Y) >= threshold)) {
        FDragStartPos = Point(X, Y);
        // The press is given up, so the end of the drag cannot count as a click.
        FDownIndex = -1;
        if (FHotIndex != -1) {
            withDragImageHidden([this] { clearHot(false); });
            DoHotButton();
        }
        // Set before BeginDrag, so that mouse messages handled while the drag starts already see
        // it running.
        FDragStarted = true;
        BeginDrag(true, -1);
        return;
    }
    const Integer hot = IndexOfButtonAt(X, Y);
    // Only a change of button repaints and notifies; -1 is reported when the pointer moves onto
    // free space.
    if (hot != FHotIndex) {
        UpdateButton(FHotIndex);
        FHotIndex = hot;
        UpdateButton(hot);
        DoHotButton();
    }
    trackMouseLeave();
}

void TkxSkinButtonGroup::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinControl::MouseUp(Button, Shift, X, Y);
    if (Button == mbLeft && !FDragStarted) {
        // The indexes are reset before any handler runs, and the local copy decides the click. It
        // counts only when the button is released over the item that was pressed.
        const Integer d = FDownIndex;
        FDownIndex = -1;
        FDragIndex = -1;
        if (d != -1 && d == IndexOfButtonAt(X, Y)) {
            UpdateButton(d);
            // The click runs before the selection moves, so a handler that reads ItemIndex still
            // sees the previous one.
            DoItemClicked(d);
            if (FButtonOptions.Contains(kxgboGroupStyle)) SetItemIndex(d);
        } else if (d != -1) {
            UpdateButton(d);
        }
        // Runs for each left release that does not end a drag, on a button or not, after the
        // item's own click.
        if (OnClick) OnClick(this);
    }
    FDragStarted = false;
}

void TkxSkinButtonGroup::DoItemClicked(Integer Index) {
    // A stale index clicks nothing.
    if (!validIndex(Index)) return;
    TkxGrpButtonItem* item = FButtonItems->Items(Index);
    // An item's own handler replaces the group's OnButtonClicked; the two never run for the same
    // click.
    if (item->OnClick) item->OnClick(this);
    else if (OnButtonClicked) OnButtonClicked(this, Index);
}

void TkxSkinButtonGroup::DoHotButton() {
    if (OnHotButton) OnHotButton(this, FHotIndex);
}

void TkxSkinButtonGroup::DoMouseLeave() {
    if (OnMouseLeave) OnMouseLeave(this);
}

void TkxSkinButtonGroup::WMSetFocus(TMessage& Message) {
    InheritedMessage<TkxSkinButtonGroup>(Message);
    // Keyboard users need a starting point, so the first item takes the focus when none has it.
    if (FFocusIndex == -1 && FButtonItems->Count() > 0) FFocusIndex = 0;
    UpdateButton(FFocusIndex);
}

void TkxSkinButtonGroup::WMKillFocus(TMessage& Message) {
    InheritedMessage<TkxSkinButtonGroup>(Message);
    UpdateButton(FFocusIndex);
}

void TkxSkinButtonGroup::CMHintShow(TMessage& Message) {
    // A result of 1 suppresses the hint and stays in force unless a button is found below the
    // cursor.
    Message.Result = 1;
    auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
    if (!info || info->HintControl != this) return;
    const Integer i = IndexOfButtonAt(info->CursorPos.X, info->CursorPos.Y);
    if (!validIndex(i)) return;
    TkxGrpButtonItem* item = FButtonItems->Items(i);
    // The caption stands in for a missing hint, and a linked action may still change the text.
    String text = item->Hint().empty() ? item->Caption() : item->Hint();
    if (TkxButtonItemActionLink* link = item->ActionLink()) link->DoShowHint(text);
    info->HintStr = text;
    // The hint belongs to this rectangle, so moving to another button asks for a new one.
    info->CursorRect = GetButtonRect(i);
    Message.Result = 0;
}

// ---- keys ----

void TkxSkinButtonGroup::CNKeyDown(TMessage& Message) {
    const bool group = FButtonOptions.Contains(kxgboGroupStyle);
    // In group style the keys move the selection, otherwise just the focus.
    const Integer c = group ? FItemIndex : FFocusIndex;
    const Integer count = FButtonItems->Count();
    Integer s = 0;
    switch (Word(Message.WParam)) {
    case VK_DOWN: s = CalcButtonsPerRow(); break;
    case VK_UP: s = -CalcButtonsPerRow(); break;
    case VK_RIGHT: s = 1; break;
    case VK_LEFT: s = -1; break;
    case VK_NEXT: s = CalcRowsSeen(); break;
    case VK_PRIOR: s = -CalcRowsSeen(); break;
    case VK_HOME: s = -c; break;
    case VK_END: s = count - c; break;
    case VK_RETURN:
    case VK_SPACE:
        // The selected item is preferred; with none selected, the focused one is clicked.
        if (group && validIndex(FItemIndex)) {
            DoItemClicked(FItemIndex);
            Message.Result = 1;
            return;
        }
        if (group && validIndex(FFocusIndex)) {
            DoItemClicked(FFocusIndex);
            Message.Result = 1;
            return;
        }
        InheritedMessage<TkxSkinButtonGroup>(Message);
        return;
    default: InheritedMessage<TkxSkinButtonGroup>(Message); return;
    }
    Message.Result = 1;
    if (!canLayOut()) return;
    // Both ends are clamped by correcting the step. With 5 items and the current one at 3, End
    // gives a step of 2, which would reach 5 and is cut to 1. With no current item (-1), Home and
    // Up give a step of 1 and land on item 0.
    if (c + s >= count) s = count - c - 1;
    if (c + s < 0) s = -c;
    if (s == 0) return;
    const Integer t = c + s;
    // Scrolled first, so the buttons repainted afterwards are addressed at their final places.
    ScrollIntoView(t);
    if (group) {
        SetItemIndex(t);
    } else {
        UpdateButton(FFocusIndex);
        FFocusIndex = t;
        UpdateButton(t);
    }
}

// ---- drag and drop ----

void TkxSkinButtonGroup::SetDragIndex(Integer Value) {
    // Lets a drag be set up from outside. Marking it as started keeps MouseMove from beginning a
    // second one and MouseUp from taking the release for a click.
    if (!validIndex(Value)) return;
    FDragIndex = Value;
    FDragStarted = true;
}

// Gives the index in front of which a drop would insert, from 0 to the item count, or -1. The half
// of the button under the pointer decides: the lower half in a single column, or the right half in
// a grid, means the place after it.
Integer TkxSkinButtonGroup::TargetIndexAt(Integer X, Integer Y) const {
    if (!canLayOut()) return -1;
    const Integer count = FButtonItems->Count();
    Integer t = IndexOfButtonAt(X, Y);
    if (t == -1) {
        // The place where one more button would stand, and all space below it, means the end of
        // the list.
        const TRect r = GetButtonRect(count);
        if (Y >= r.Bottom || (Y >= r.Top && (FButtonOptions.Contains(kxgboFullSize) || X >= r.Left))) t = count;
    }
    if (t < 0 || t >= count) return t;
    const TRect r = GetButtonRect(t);
    if (CalcButtonsPerRow() == 1) return Y > r.Top + r.Height() / 2 ? t + 1 : t;
    return X > r.Left + r.Width() / 2 ? t + 1 : t;
}

void TkxSkinButtonGroup::SetInsertionPoints(Integer InsertionIndex) {
    if (InsertionIndex == FInsertTop) return;
    RemoveInsertionPoints();
    // The mark lies between two items, so both are flagged: target 3 in a single column marks the
    // top of item 3 and the bottom of item 2. At either end of the list one of the two has no
    // button.
    if (CalcButtonsPerRow() == 1) {
        FInsertTop = InsertionIndex;
        FInsertBottom = InsertionIndex - 1;
    } else {
        FInsertLeft = InsertionIndex;
        FInsertRight = InsertionIndex - 1;
    }
    for (Integer i : {FInsertTop, FInsertLeft, FInsertBottom, FInsertRight}) UpdateButton(i);
    // Painted at once, as the mark has to be up before the drag image is shown again.
    if (HandleAllocated()) UpdateWindow(WindowHandle());
}

void TkxSkinButtonGroup::RemoveInsertionPoints() {
    for (Integer* i : {&FInsertTop, &FInsertLeft, &FInsertRight, &FInsertBottom}) {
        if (*i == -1) continue;
        // Cleared before the repaint is requested, so the button is drawn without its mark.
        const Integer old = *i;
        *i = -1;
        UpdateButton(old);
    }
}

// Draws the dragged button into a bitmap of its own size and makes that the drag image. The old
// image is cleared first, so an invalid index leaves an empty list rather than the last picture.
void TkxSkinButtonGroup::DoStartDrag(TDragObject*& DragObject) {
    TkxSkinControl::DoStartDrag(DragObject);
    FDragImageList->Clear();
    if (!validIndex(FDragIndex) || !canLayOut()) return;
    const TRect r = GetButtonRect(FDragIndex);
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(r.Width(), r.Height());
    TkxButtonDrawState state{kxbdsDragged};
    if (FDragIndex == FItemIndex) state.Include(kxbdsSelected);
    DrawButton(FDragIndex, b.Canvas(), TRect{0, 0, r.Width(), r.Height()}, state);
    FDragImageList->SetWidth(r.Width());
    FDragImageList->SetHeight(r.Height());
    FDragImageList->Add(&b, nullptr);
}

// Tells whether P lies in the 6 pixel strip at the bottom or top edge and there are rows left in
// that direction. The outer 3 pixels scroll every 250 ms, the inner ones every 500. Reaching the
// last row ends the zone and with it RunAutoScroll's loop.
bool TkxSkinButtonGroup::inScrollZone(TScrollCode ScrollCode, const TPoint& P, Integer* Wait) const {
    if (P.X < 0 || P.X > Width()) return false;
    if (ScrollCode == scLineDown) {
        if (FHiddenItems >= FScrollBarMax || P.Y < Height() - 6 || P.Y > Height()) return false;
        if (Wait) *Wait = P.Y >= Height() - 3 ? 250 : 500;
        return true;
    }
    if (FHiddenItems <= 0 || P.Y < 0 || P.Y > 6) return false;
    if (Wait) *Wait = P.Y <= 3 ? 250 : 500;
    return true;
}

void TkxSkinButtonGroup::AutoScroll(TScrollCode ScrollCode) {
    // The marks belong to places that are about to scroll away; DragOver sets them anew after the
    // loop.
    withDragImageHidden([this] { RemoveInsertionPoints(); });
    buttonbars::RunAutoScroll(
        [this, ScrollCode](Integer& Wait) {
            return inScrollZone(ScrollCode, buttonbars::CursorInClient(this), &Wait);
        },
        [this, ScrollCode] { withDragImageHidden([this, ScrollCode] { ScrollPosChanged(ScrollCode, 0); }); });
}

void TkxSkinButtonGroup::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
    // Only the group's own buttons can be reordered; other sources go to the inherited handling.
    if (Source != this || !FButtonOptions.Contains(kxgboAllowReorder)) {
        TkxSkinControl::DragOver(Source, X, Y, State, Accept);
        return;
    }
    const TPoint p{X, Y};
    // Does not return until the pointer leaves the zone or the end is reached, so the target below
    // is worked out for the scrolled view.
    if (inScrollZone(scLineDown, p, nullptr)) AutoScroll(scLineDown);
    else if (inScrollZone(scLineUp, p, nullptr)) AutoScroll(scLineUp);
    const Integer t = TargetIndexAt(X, Y);
    // Dropping an item before itself or before its successor would change nothing: for item 2 the
    // targets 2 and 3 are refused.
    Accept = validIndex(FDragIndex) && t != -1 && t != FDragIndex && t != FDragIndex + 1 &&
             FButtonItems->Count() >= 2;
    withDragImageHidden([&] {
        if (Accept && State != dsDragLeave) SetInsertionPoints(t);
        else RemoveInsertionPoints();
    });
}

void TkxSkinButtonGroup::DragDrop(TObject* Source, Integer X, Integer Y) {
    if (Source != this || !FButtonOptions.Contains(kxgboAllowReorder)) {
        TkxSkinControl::DragDrop(Source, X, Y);
        return;
    }
    // Removed before the order changes, while the marked indexes still fit their buttons.
    RemoveInsertionPoints();
    Integer t = TargetIndexAt(X, Y);
    // Taking the item out moves the later ones up: dragging item 1 to the gap before item 3 puts
    // it at index 2.
    if (FDragIndex < t) --t;
    // A target past the last item after the shift, or a dragged item that
    // went away meanwhile, moves nothing.
    if (t != -1 && validIndex(FDragIndex) && validIndex(t)) DoReorderButton(FDragIndex, t);
    FDragIndex = -1;
}

void TkxSkinButtonGroup::DoReorderButton(Integer OldIndex, Integer NewIndex) {
    {
        // Keeps the collection's notice from resetting the scroll position and selection in the
        // middle of the move; the flag is cleared even if the move throws.
        FIgnoreUpdate = true;
        TScopeExit clear([this] { FIgnoreUpdate = false; });
        Integer id = -1;
        // The selection belongs to an item, not a place, so it is found again by ID: moving item 0
        // to index 2 turns a selected index 1 into 0.
        if (validIndex(FItemIndex)) id = FButtonItems->Items(FItemIndex)->ID();
        FButtonItems->Items(OldIndex)->SetIndex(NewIndex);
        if (id != -1)
            if (TCollectionItem* item = FButtonItems->FindItemID(id)) FItemIndex = item->Index();
    }
    Invalidate();
    // Runs after the flag is cleared and the order is final, so the handler may change the items
    // itself.
    if (OnReorderButton) OnReorderButton(this, OldIndex, NewIndex);
}

void TkxSkinButtonGroup::DoEndDrag(TObject* Target, Integer X, Integer Y) {
    TkxSkinControl::DoEndDrag(Target, X, Y);
    // A drag that was cancelled or dropped elsewhere never reaches DragDrop, so index and marks
    // are cleared here as well.
    FDragIndex = -1;
    RemoveInsertionPoints();
}

} // namespace kx
