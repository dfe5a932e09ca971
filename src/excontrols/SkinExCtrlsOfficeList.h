// The office list box: a self-drawn column of items (check box, bold title,
// image and word-wrapped caption) grouped under header items, scrolled by a
// pixel offset with a skinned scroll bar that exists only while the items do
// not fit. The other item lists of this unit follow its pattern.
#pragma once

#include "excontrols/SkinExCtrlsItemLists.h"

namespace kx {

class TkxSkinOfficeListBox;

class TkxSkinOfficeItem : public TkxSkinItemListItem {
public:
    explicit TkxSkinOfficeItem(TCollection* Collection) : TkxSkinItemListItem(Collection) {}
    void Assign(TPersistent* Source) override;

    using TkxSkinItemListItem::Header;
    using TkxSkinItemListItem::SetHeader;
    const String& Title() const { return FTitle; }
    virtual void SetTitle(const String& Value) { store(FTitle, Value); }
    bool Checked() const { return FChecked; }
    virtual void SetChecked(bool Value) { store(FChecked, Value); }
    using TkxSkinItemListItem::Data;
    using TkxSkinItemListItem::SetData;

private:
    String FTitle;
    bool FChecked = false;
};

// The items of an office list; every change repaints the owner and updates
// its scroll bar.
class TkxSkinOfficeItems : public TkxSkinItemListItemsOf<TkxSkinOfficeItem, TkxSkinOfficeListBox> {
public:
    using TkxSkinItemListItemsOf::TkxSkinItemListItemsOf;
    TkxSkinOfficeListBox* ListBox() const { return owningList(); }
};

class TkxSkinOfficeListBox : public TkxSkinSelectItemList {
public:

    explicit TkxSkinOfficeListBox(TComponent* AOwner);

    TkxSkinOfficeItems* Items() const { return static_cast<TkxSkinOfficeItems*>(FItems.get()); }
    void SetItems(TkxSkinOfficeItems* Value) { TkxSkinItemList::SetItems(Value); }
    using TkxSkinItemList::ItemHeight;
    using TkxSkinItemList::SetItemHeight;
    using TkxSkinItemList::HeaderHeight;
    using TkxSkinItemList::SetHeaderHeight;
    using TkxSkinItemList::ShowItemTitles;
    using TkxSkinItemList::SetShowItemTitles;
    bool ShowCheckBoxes() const { return FShowCheckBoxes; }
    void SetShowCheckBoxes(bool Value);
    using TkxSkinItemList::ShowLines;
    using TkxSkinItemList::SetShowLines;
    using TkxSkinItemList::HeaderLeftAlignment;
    using TkxSkinItemList::SetHeaderLeftAlignment;
    using TkxSkinItemList::ItemSkinDataName;
    using TkxSkinItemList::SetItemSkinDataName;
    using TkxSkinItemList::HeaderSkinDataName;
    using TkxSkinItemList::SetHeaderSkinDataName;

    TNotifyEvent OnItemCheckClick;

    using TkxSkinItemList::CalcHeight;
    void CalcItemRects() override;

    Integer FCheckOffset = 0;

    TkxSkinOfficeItem* Item(Integer Index) const { return Items()->Items(Index); }

protected:
    void KeyUp(Word& Key, TShiftState Shift) override;

    void DefaultDrawItem(TCanvas* Cnvs, Integer Index) override;
    void SkinDrawItem(TCanvas* Cnvs, Integer Index) override;
    void SkinDrawCheckImage(TCanvas* Cnvs, Integer X, Integer Y, const TRect& From);

    Integer pageItems() const override;
    void itemReleased(Integer Index, TMouseButton Button, Integer X) override;

private:
    // Title, image and caption in TextArea, as both looks draw them.
    void drawContent(TCanvas* Cnvs, const TkxSkinOfficeItem& It, TRect TextArea, bool ExpandTabs);
    void toggleCheck(Integer Index);

    bool FShowCheckBoxes = false;
};

} // namespace kx
