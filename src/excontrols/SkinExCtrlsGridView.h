// The grid view: image items of equal size in rows and columns grouped
// under full-width header items, the columns following the control's width,
// scrolled vertically by a pixel offset with a skinned scroll bar that
// exists only while the items do not fit.
#pragma once

#include "excontrols/SkinExCtrlsItemLists.h"

namespace kx {

class TkxSkinGridView;

class TkxSkinGridViewItem : public TkxSkinItemListItem {
public:
    explicit TkxSkinGridViewItem(TCollection* Collection) : TkxSkinItemListItem(Collection) {}
    void Assign(TPersistent* Source) override;

    using TkxSkinItemListItem::Data;
    using TkxSkinItemListItem::SetData;
    using TkxSkinItemListItem::Header;
    using TkxSkinItemListItem::SetHeader;
};

class TkxSkinGridViewItems : public TkxSkinItemListItemsOf<TkxSkinGridViewItem, TkxSkinGridView> {
public:
    using TkxSkinItemListItemsOf::TkxSkinItemListItemsOf;
    TkxSkinGridView* ListBox() const { return owningList(); }
};

class TkxSkinGridView : public TkxSkinImageItemList {
public:
    explicit TkxSkinGridView(TComponent* AOwner);

    TkxSkinGridViewItems* Items() const { return static_cast<TkxSkinGridViewItems*>(FItems.get()); }
    void SetItems(TkxSkinGridViewItems* Value) { TkxSkinItemList::SetItems(Value); }
    using TkxSkinItemList::ItemHeight;
    using TkxSkinItemList::SetItemHeight;
    using TkxSkinItemList::HeaderHeight;
    using TkxSkinItemList::SetHeaderHeight;
    using TkxSkinItemList::HeaderLeftAlignment;
    using TkxSkinItemList::SetHeaderLeftAlignment;
    using TkxSkinItemList::ItemSkinDataName;
    using TkxSkinItemList::SetItemSkinDataName;
    using TkxSkinItemList::HeaderSkinDataName;
    using TkxSkinItemList::SetHeaderSkinDataName;

    // The height that shows AItemCount rows of ItemHeight (at most the item
    // count); header heights are not counted.
    using TkxSkinItemList::CalcHeight;
    void CalcItemRects() override;

    // Recomputed by every layout.
    Integer RowCount = 1, ColCount = 1;

    TkxSkinGridViewItem* Item(Integer Index) const { return Items()->Items(Index); }

protected:
    void KeyDown(Word& Key, TShiftState Shift) override;

    void DefaultDrawItem(TCanvas* Cnvs, Integer Index) override;
    void SkinDrawItem(TCanvas* Cnvs, Integer Index) override;

    void FindLeft();
    void FindRight();
    void FindUp();
    void FindDown();

    Integer pageItems() const override;

private:
    // Selects the first selectable item from Start stepping by Step, other
    // than the current one.
    void selectFrom(Integer Start, Integer Step);
    // Owner drawing or image and caption in TextArea.
    void drawContent(TCanvas* Cnvs, Integer Index, const TRect& TextArea);
};

} // namespace kx
