// The office list box: items, layout, scrolling, selection and input.
#include "excontrols/SkinExCtrlsOfficeList.h"

#include <algorithm>

#include "platform/classes/Properties.h"
#include "platform/controls/ControlMessages.h"

namespace kx {

// Publishes the office item and list box, stacks the items in one column and toggles their check
// marks by mouse or space bar. CalcItemRects turns the item heights and FScrollOffset into the
// rectangles that painting and the mouse share. Painting in turn leaves the width of the check
// column in FCheckOffset, which itemReleased reads, so a click can toggle a mark only after an
// item has been painted with check boxes. Both input paths end in toggleCheck, which stores the
// new state before it raises OnItemCheckClick.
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

void TkxSkinOfficeItem::Assign(TPersistent* Source) {
    // The fields are written directly, not through the virtual setters, so one Changed(false)
    // reports them together. A null result from AssignShared leaves them untouched.
    if (auto* other = AssignShared<TkxSkinOfficeItem>(Source)) {
        FTitle = other->FTitle;
        FChecked = other->FChecked;
        Changed(false);
    }
}


// ---- the list box ----

TkxSkinOfficeListBox::TkxSkinOfficeListBox(TComponent* AOwner)
    : TkxSkinSelectItemList(
          AOwner, [](TkxSkinItemList* L) -> std::unique_ptr<TkxSkinItemListItems> {
              // Items() casts FItems statically to TkxSkinOfficeItems, so this factory must build
              // that type or one derived from it.
              return std::make_unique<TkxSkinOfficeItems>(L);
          },
          saVertical, 150, 150) {}

void TkxSkinOfficeListBox::SetShowCheckBoxes(bool Value) {
    if (FShowCheckBoxes == Value) return;
    FShowCheckBoxes = Value;
    RePaintItems();
}

// ---- layout ----

void TkxSkinOfficeListBox::CalcItemRects() {
    beginLayout();
    // y runs in unscrolled coordinates and the offset is taken off only in the rectangle, so FMax
    // does not depend on the scroll position. With a top of 0, a header of 20 and two items of 30,
    // FMax is 80; at an offset of 25 the first item lies from -5 to 25.
    Integer y = FItemsRect.Top;
    for (Integer i = 0; i < Count(); ++i) {
        TkxSkinOfficeItem* it = Item(i);
        const Integer h = it->Header() ? FHeaderHeight : FItemHeight;
        placeItem(*it, Rect(FItemsRect.Left, y - FScrollOffset, FItemsRect.Right, y + h - FScrollOffset));
        y += h;
    }
    FMax = y;
}

// ---- check boxes ----

void TkxSkinOfficeListBox::toggleCheck(Integer Index) {
    TkxSkinOfficeItem* it = Item(Index);
    it->SetChecked(!it->Checked());
    if (OnItemCheckClick) OnItemCheckClick(this);
}

void TkxSkinOfficeListBox::itemReleased(Integer Index, TMouseButton Button, Integer X) {
    TkxSkinSelectItemList::itemReleased(Index, Button, X);
    // The column is measured from the item's left edge and its right end is excluded: with an
    // offset of 14, a release 13 pixels in toggles and one at 14 does not.
    if (FShowCheckBoxes && Index == FItemIndex && X < Item(Index)->ItemRect.Left + FCheckOffset) toggleCheck(Index);
}

// ---- keys ----

void TkxSkinOfficeListBox::KeyUp(Word& Key, TShiftState Shift) {
    TkxSkinCustomControl::KeyUp(Key, Shift);
    // Acting on the release makes a held space bar toggle once despite key repeat. The range test
    // is needed because toggleCheck uses the index unchecked.
    if (FShowCheckBoxes && Key == VK_SPACE && FItemIndex >= 0 && FItemIndex < Count()) toggleCheck(FItemIndex);
}

Integer TkxSkinOfficeListBox::pageItems() const {
    // Counts whole items of normal height and ignores headers: 200 pixels at 30 each give 6. The
    // result is at least 1, so a tiny list or a zero height still pages.
    const Integer page = FItemHeight > 0 ? RectHeight(FItemsRect) / FItemHeight : 0;
    return page > 0 ? page : 1;
}

} // namespace kx
