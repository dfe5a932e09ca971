// The grid view: items, the grid layout under headers, scrolling,
// selection, the four-way keys and painting.
#include "excontrols/SkinExCtrlsGridView.h"

#include <algorithm>

#include "controls/SkinCtrlsShared.h"
#include "graphics/KXUtilsImages.h"
#include "platform/classes/Properties.h"
#include "platform/controls/ControlMessages.h"

namespace kx {

// Arranges items in rows of equal cells, with header items that span the full width and start a
// new group. CalcItemRects derives the column count, the item rectangles and the content height
// from the item sizes and the scroll offset; painting uses those rectangles, and the up and down
// keys and the page size use the column count, so the layout must be current first. The arrow keys
// choose a start index and leave it to selectFrom to pass over items that cannot be selected. The
// skinned and the default painting share drawContent for picture and text.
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

void TkxSkinGridViewItem::Assign(TPersistent* Source) {
    // The change notice follows the copied values, and is not sent when AssignShared returns
    // false.
    if (AssignShared<TkxSkinGridViewItem>(Source)) Changed(false);
}


// ---- the grid ----

TkxSkinGridView::TkxSkinGridView(TComponent* AOwner)
    : TkxSkinImageItemList(
          AOwner, [](TkxSkinItemList* L) -> std::unique_ptr<TkxSkinItemListItems> {
              // The base receives a factory for its collection, because a virtual function
              // overridden here would not be reached while the base constructor runs.
              return std::make_unique<TkxSkinGridViewItems>(L);
          },
          saVertical, 150, 150) {
    FLayoutNeedsHandle = true;
}

// ---- layout ----

void TkxSkinGridView::CalcItemRects() {
    beginLayout();
    // A size of 0 never divides: the item then takes the whole width or
    // height, one column or one row.
    const Integer w = RectWidth(FItemsRect), h = RectHeight(FItemsRect);
    const Integer iw = FItemWidth > 0 ? FItemWidth : w, ih = FItemHeight > 0 ? FItemHeight : h;
    // A control narrower than one item still gets one column: w = 150 and iw = 30 give 5, w = 20
    // gives 1.
    ColCount = iw > 0 ? std::max(1, w / iw) : 1;
    RowCount = ih > 0 ? std::max(1, h / ih) : 1;
    // y is the top of the current row before scrolling, x the left edge of the next cell, and c
    // the number of cells already used in the row.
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
            // The row breaks only when a further item arrives, so an exactly full last row opens
            // no empty one below it.
            if (c == ColCount) {
                y += ih;
                x = FItemsRect.Left;
                c = 0;
            }
            r = Rect(x, y, x + iw, y + ih);
            x += iw;
            ++c;
        }
        // Only the rectangle is scrolled; y is not, so FMax does not depend on the scroll
        // position.
        OffsetRect(r, 0, -FScrollOffset);
        placeItem(*it, r);
    }
    // y is the top of the last row here. With the area's top at 0, a 20 pixel header and seven 30
    // pixel items in 5 columns, y ends at 50 and FMax is 80.
    FMax = y + ih;
}

// ---- keys ----

void TkxSkinGridView::KeyDown(Word& Key, TShiftState Shift) {
    // Key is passed by reference, so the switch sees whatever the base handler left in it.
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

// Counts whole visible rows without allowing for headers: height 150 and items of 40 in 5 columns
// make 15. The result is at least 1, also for an item height of 0.
Integer TkxSkinGridView::pageItems() const {
    const Integer rows = FItemHeight > 0 ? RectHeight(FItemsRect) / FItemHeight : 0;
    const Integer page = rows * ColCount;
    return page > 0 ? page : 1;
}

// Takes the first selectable index from Start onward, Start included. Running off either end
// leaves the selection as it was.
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
    // With 5 columns and a header at 8, up from 15 targets 10, the cell above; from 10 the target
    // is 5, but the header is met first and the search goes on upward from 8.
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
    // The target is clipped to the last item, so down from 12 among 14 items in 5 columns reaches
    // 13 when no header lies between. Without a selection the search starts at 0.
    const Integer t = FItemIndex < 0 ? 0 : std::min(FItemIndex + ColCount, last);
    Integer start = t;
    for (Integer i = std::max(FItemIndex, 0); i <= t; ++i)
        if (Item(i)->Header()) {
            start = i;
            break;
        }
    selectFrom(start, 1);
}

void TkxSkinGridView::drawContent(TCanvas* C, Integer Index, const TRect& R) {
    if (OnDrawItem) {
        OnDrawItem(this, C, Index, R);
        return;
    }
    const TkxSkinGridViewItem& it = *Item(Index);
    // A clear brush keeps the text from filling its background over the face already painted.
    C->Brush()->SetStyle(bsClear);
    DrawImageAndText(C, R, FItemMargin, FItemSpacing, FItemLayout, it.Caption(), it.ImageIndex(), FImages, false,
                     it.Enabled(), false, 0);
}

void TkxSkinGridView::DefaultDrawItem(TCanvas* Cnvs, Integer Index) {
    const TkxSkinGridViewItem& it = *Item(Index);
    const TRect& R = it.ItemRect;
    TkxClipScope clip(Cnvs, R);
    TColor text;
    // A true result means the item is finished, so content and focus frame are both skipped.
    if (drawDefaultFace(Cnvs, it, text)) return;
    TRect tr = Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
    // Here the handler gets the full item rectangle; when the skin path calls it through
    // drawContent, it gets an inset one.
    if (OnDrawItem) OnDrawItem(this, Cnvs, Index, R);
    else drawContent(Cnvs, Index, tr);
    if (it.Active && Focused()) Cnvs->DrawFocusRect(R);
}

void TkxSkinGridView::SkinDrawItem(TCanvas* Cnvs, Integer Index) {
    const TkxSkinGridViewItem& it = *Item(Index);
    if (it.Header()) {
        SkinDrawHeaderItem(Cnvs, Index);
        return;
    }
    auto* rec = FSD.Record<TkxDataSkinListBox>(FItemSkinDataName);
    // Without a list box record in the skin the item is left unpainted.
    if (!rec) return;
    const String& own = SkinDataName();
    const TColor text = skinItemTextColor(it, *rec, own == "listbox" || own == "memo" || own == "menupagepanel");
    const TRect& R = it.ItemRect;
    if (it.Active && it.Enabled()) {
        // The callback must draw on the canvas and rectangle it is handed, which need not be Cnvs
        // and R. An active but disabled item takes the plain path below.
        drawSkinSelectedItem(Cnvs, R, *rec, [&](TCanvas* C, const TRect& tr) { drawContent(C, Index, tr); });
        return;
    }
    TkxClipScope clip(Cnvs, R);
    // drawContent sets no font, so the skin's font and text colour must be on the canvas before
    // it.
    setSkinItemFont(Cnvs->Font(), *rec, text);
    drawContent(Cnvs, Index, Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2));
}

} // namespace kx
