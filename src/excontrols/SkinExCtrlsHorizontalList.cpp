// The horizontal list box: items, the row layout, sideways scrolling,
// selection, input and painting.
#include "excontrols/SkinExCtrlsHorizontalList.h"

#include <algorithm>

#include "controls/SkinCtrlsShared.h"
#include "graphics/KXUtilsImages.h"
#include "platform/classes/Properties.h"
#include "platform/controls/ControlMessages.h"

namespace kx {

namespace {
// Glow colour of the unskinned painting only; the skinned painting asks skinctrls::SkinHighlight,
// while kGlowSize serves both.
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

void TkxSkinHorzItem::Assign(TPersistent* Source) {
    if (AssignShared<TkxSkinHorzItem>(Source)) Changed(false);
}


// ---- the list box ----

TkxSkinHorzListBox::TkxSkinHorzListBox(TComponent* AOwner)
    : TkxSkinImageItemList(
          AOwner, [](TkxSkinItemList* L) -> std::unique_ptr<TkxSkinItemListItems> {
              // The base constructor calls this maker from its initialiser list, while the list is
              // still being built, so the maker may hand L on but must not use it as a finished
              // list box.
              return std::make_unique<TkxSkinHorzItems>(L);
          },
          saHorizontal, 250, 100) {
    // Keep equal to the default published for ItemWidth above.
    FItemWidth = 70;
}

// Glow takes the place of the highlight as the mark of the active item; no size depends on it, so
// a repaint is enough.
void TkxSkinHorzListBox::SetShowGlow(bool Value) {
    if (FShowGlow == Value) return;
    FShowGlow = Value;
    RePaintItems();
}

// Three items of 70 without a skin give 215: the frame takes 2 pixels on each side, leaving 211
// for 210 pixels of items. The spare pixel keeps the last item's right edge short of the view's
// edge, which ScrollToItem would otherwise answer by scrolling.
Integer TkxSkinHorzListBox::CalcWidth(Integer AItemCount) {
    const Integer n = std::min(AItemCount, Count());
    if (FIndex == -1) return n * FItemWidth + 5;
    return n * FItemWidth + Width() - RectWidth(NewClRect) + 1;
}

void TkxSkinHorzListBox::Loaded() {
    TkxSkinCustomControl::Loaded();
    // During loading the index can be set before the sizes that the scroll depends on, so the
    // scroll into view is repeated here.
    if (FItemIndex != -1) ScrollToItem(FItemIndex);
}

// ---- layout and scrolling ----

void TkxSkinHorzListBox::CalcItemRects() {
    beginLayout();
    // x runs in unscrolled coordinates and the offset is taken off only in the stored rectangles.
    // With a left edge of 2, a width of 70 and an offset of 100, item 1 is placed from -28 to 42.
    Integer x = FItemsRect.Left;
    for (Integer i = 0; i < Count(); ++i) {
        TkxSkinHorzItem* it = Item(i);
        // The test looks at the vertical extents only, so every item of the
        // row counts as visible and is drawn, clipped.
        placeItem(*it, Rect(x - FScrollOffset, FItemsRect.Top, x + FItemWidth - FScrollOffset, FItemsRect.Bottom));
        x += FItemWidth;
    }
    // The unscrolled end of the row, still including the left inset, which UpdateScrollInfo
    // subtracts to get the content length.
    FMax = x;
}

void TkxSkinHorzListBox::ScrollToItem(Integer Index) {
    CalcItemRects();
    // An index outside the items only refreshes the layout and the bar; Item is not asked for it.
    if (Index < 0 || Index >= Count()) {
        UpdateScrollInfo();
        return;
    }
    const TRect r = Item(Index)->ItemRect;
    TRect r0 = r;
    // r0 is the place the item would have at offset 0, the base from which both new offsets are
    // computed.
    OffsetRect(r0, FScrollOffset, 0);
    // An item cut on the left is aligned to the left edge. One cut on the right ends a pixel
    // inside the view: in an unskinned list 250 wide, item 3 lies at 212 to 282, the offset
    // becomes 282 + 2 - 250 + 1 = 35, and the item moves to 177 to 247, before the edge at 248.
    if (r.Left <= FItemsRect.Left) FScrollOffset = r0.Left - FItemsRect.Left;
    else if (r.Right >= FItemsRect.Right) FScrollOffset = r0.Right + FItemsRect.Left - Width() + 1;
    // The stored rectangles still carry the old offset and must be placed again.
    CalcItemRects();
    RePaintItems();
    UpdateScrollInfo();
}

// ---- keys ----

Integer TkxSkinHorzListBox::pageItems() const {
    // A width of 0 never divides.
    const Integer page = FItemWidth > 0 ? RectWidth(FItemsRect) / FItemWidth : 0;
    return page > 0 ? page : 1;
}

// An index left past the last item by deletions moves as if it stood just
// after the last one; a page step goes to the farthest enabled item.
void TkxSkinHorzListBox::FindPageUp() {
    if (FItemIndex < 1) return;
    const Integer from = std::min(FItemIndex, Count()) - 1;
    // Searches from the far end back towards the current item. From index 10 with a page of 3 it
    // tries 6, 7, 8 and 9 in that order, so disabled items only shorten the step.
    for (Integer i = std::max(0, from - pageItems()); i <= from; ++i)
        if (Item(i)->Enabled()) {
            SetItemIndex(i);
            return;
        }
}

void TkxSkinHorzListBox::FindPageDown() {
    const Integer start = FItemIndex < 0 ? 0 : FItemIndex + 1;
    if (start >= Count()) return;
    // The mirror of FindPageUp: from index 2 with a page of 3 it tries 6, 5, 4 and 3. Without a
    // selection the search range starts at item 0.
    for (Integer i = std::min(Count() - 1, start + pageItems()); i >= start; --i)
        if (Item(i)->Enabled()) {
            SetItemIndex(i);
            return;
        }
}

// ---- painting ----

void TkxSkinHorzListBox::drawContent(TCanvas* C, Integer Index, const TRect& R, bool Glow, TColor GlowColor,
                                     bool Enabled) {
    // A handler replaces image, caption and glow, while background and focus frame stay with the
    // caller. It must draw on the canvas and in the rectangle it is given, since for a selected
    // skinned item these belong to an off-screen bitmap.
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
    // With glow on, the active item keeps the ordinary colours and the glow alone marks it.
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
    // The record's own text colour is used only under these two skin names; under others the text
    // takes the skin's button text colour.
    const TColor text =
        skinItemTextColor(it, *rec, SkinDataName() == "listbox" || SkinDataName() == "memo");
    const TRect& R = it.ItemRect;
    if (it.Active && it.Enabled() && !FShowGlow) {
        // The content is drawn into a bitmap, so tr is relative to the item and not to the list;
        // the font is already set when the callback runs.
        drawSkinSelectedItem(Cnvs, R, *rec,
                             [&](TCanvas* C, const TRect& tr) { drawContent(C, Index, tr, false, 0, true); });
        return;
    }
    TkxClipScope clip(Cnvs, R);
    setSkinItemFont(Cnvs->Font(), *rec, text);
    const bool glow = it.Active && it.Enabled() && FShowGlow;
    // A glowing item is known to be enabled itself, so the state of the whole control decides how
    // its content looks.
    drawContent(Cnvs, Index, Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2), glow,
                skinctrls::SkinHighlight(SkinData()), glow ? Enabled() : it.Enabled());
}

} // namespace kx
