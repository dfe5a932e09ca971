// The horizontal list box: one row of image items of equal width, each an
// image with its caption laid out like a button glyph, scrolled sideways by
// a pixel offset with a skinned scroll bar that exists only while the items
// do not fit.
#pragma once

#include "excontrols/SkinExCtrlsItemLists.h"

namespace kx {

class TkxSkinHorzListBox;

class TkxSkinHorzItem : public TkxSkinItemListItem {
public:
    explicit TkxSkinHorzItem(TCollection* Collection) : TkxSkinItemListItem(Collection) {}
    void Assign(TPersistent* Source) override;

    using TkxSkinItemListItem::Data;
    using TkxSkinItemListItem::SetData;
};

class TkxSkinHorzItems : public TkxSkinItemListItemsOf<TkxSkinHorzItem, TkxSkinHorzListBox> {
public:
    using TkxSkinItemListItemsOf::TkxSkinItemListItemsOf;
    TkxSkinHorzListBox* ListBox() const { return owningList(); }
};

class TkxSkinHorzListBox : public TkxSkinImageItemList {
public:
    explicit TkxSkinHorzListBox(TComponent* AOwner);

    TkxSkinHorzItems* Items() const { return static_cast<TkxSkinHorzItems*>(FItems.get()); }
    void SetItems(TkxSkinHorzItems* Value) { TkxSkinItemList::SetItems(Value); }
    using TkxSkinItemList::ShowItemTitles;
    // Only stored: the row draws no titles.
    void SetShowItemTitles(bool Value) { FShowItemTitles = Value; }
    bool ShowGlow() const { return FShowGlow; }
    void SetShowGlow(bool Value);

    // The width that shows AItemCount items (at most the item count).
    Integer CalcWidth(Integer AItemCount);
    void ScrollToItem(Integer Index) override;
    void CalcItemRects() override;

    void Loaded() override;

    TkxSkinHorzItem* Item(Integer Index) const { return Items()->Items(Index); }

protected:
    void DefaultDrawItem(TCanvas* Cnvs, Integer Index) override;
    void SkinDrawItem(TCanvas* Cnvs, Integer Index) override;

    void FindPageUp() override;
    void FindPageDown() override;

    Integer pageItems() const override;

private:
    // Image and caption in TextArea, glowing in GlowColor when Glow.
    void drawContent(TCanvas* Cnvs, Integer Index, const TRect& TextArea, bool Glow, TColor GlowColor,
                     bool Enabled);

    bool FShowGlow = false;
};

} // namespace kx
