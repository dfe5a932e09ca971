// The link bar: a column of link items (an image and a caption, like
// hyperlinks) grouped under header items; the item under the mouse is hot,
// drawn underlined with its own image and optionally a glow, with the hand
// cursor, and a click fires the item's event. With HoldSelectedItem the
// clicked item stays marked.
#pragma once

#include "excontrols/SkinExCtrlsItemLists.h"

namespace kx {

class TkxSkinLinkBar;

class TkxSkinLinkBarItem : public TkxSkinItemListItem {
public:
    explicit TkxSkinLinkBarItem(TCollection* Collection) : TkxSkinItemListItem(Collection) {}
    void Assign(TPersistent* Source) override;

    Integer ActiveImageIndex() const { return FActiveImageIndex; }
    virtual void SetActiveImageIndex(Integer Value) { store(FActiveImageIndex, Value); }
    using TkxSkinItemListItem::Header;
    using TkxSkinItemListItem::SetHeader;
    bool UseCustomGlowColor() const { return FUseCustomGlowColor; }
    void SetUseCustomGlowColor(bool Value) { FUseCustomGlowColor = Value; }
    TColor CustomGlowColor() const { return FCustomGlowColor; }
    void SetCustomGlowColor(TColor Value) { FCustomGlowColor = Value; }

private:
    Integer FActiveImageIndex = -1;
    bool FUseCustomGlowColor = false;
    TColor FCustomGlowColor = TColor(0xFFFF00);
};

class TkxSkinLinkBarItems : public TkxSkinItemListItemsOf<TkxSkinLinkBarItem, TkxSkinLinkBar> {
public:
    using TkxSkinItemListItemsOf::TkxSkinItemListItemsOf;
    TkxSkinLinkBar* Bar() const { return owningList(); }
};

// Active marks the hot item.
class TkxSkinLinkBar : public TkxSkinItemList {
    KX_MESSAGE_MAP(TkxSkinLinkBar, TkxSkinItemList)

    explicit TkxSkinLinkBar(TComponent* AOwner);

    TkxSkinLinkBarItems* Items() const { return static_cast<TkxSkinLinkBarItems*>(FItems.get()); }
    void SetItems(TkxSkinLinkBarItems* Value) { TkxSkinItemList::SetItems(Value); }
    // Marks, scrolls into view and fires the item's OnClick then
    // OnItemClick; an index past the items is only stored.
    void SetItemIndex(Integer Value);
    using TkxSkinItemList::ShowItemTitles;
    using TkxSkinItemList::SetShowItemTitles;
    using TkxSkinItemList::ItemHeight;
    using TkxSkinItemList::SetItemHeight;
    using TkxSkinItemList::HeaderHeight;
    using TkxSkinItemList::SetHeaderHeight;
    using TkxSkinItemList::ShowLines;
    using TkxSkinItemList::SetShowLines;
    using TkxSkinItemList::HeaderLeftAlignment;
    using TkxSkinItemList::SetHeaderLeftAlignment;
    using TkxSkinItemList::HeaderSkinDataName;
    using TkxSkinItemList::SetHeaderSkinDataName;
    bool HeaderBold() const { return FHeaderBold; }
    void SetHeaderBold(bool Value) { FHeaderBold = Value; }
    bool GlowEffect() const { return FGlowEffect; }
    void SetGlowEffect(bool Value) { FGlowEffect = Value; }
    Integer GlowSize() const { return FGlowSize; }
    void SetGlowSize(Integer Value) { FGlowSize = Value; }
    bool ShowTextUnderLine() const { return FShowTextUnderLine; }
    void SetShowTextUnderLine(bool Value) { FShowTextUnderLine = Value; }
    bool ShowBlurMarker() const { return FShowBlurMarker; }
    void SetShowBlurMarker(bool Value) { FShowBlurMarker = Value; }
    Integer Spacing() const { return FSpacing; }
    void SetSpacing(Integer Value);
    bool HoldSelectedItem() const { return FHoldSelectedItem; }
    // Switching it off drops the held item (without a repaint).
    void SetHoldSelectedItem(bool Value);

    TNotifyEvent OnItemClick;

    using TkxSkinItemList::CalcHeight;
    // Marks the hot item without scrolling or events.
    void SetItemActive(Integer Index);
    void CalcItemRects() override;

    void GetSkinData() override;

    TColor FSkinFontColor = clBtnText, FSkinActiveFontColor = clBtnHighlight;

    TkxSkinLinkBarItem* Item(Integer Index) const { return Items()->Items(Index); }

protected:
    void CreateControlSkinImage(TBitmap* B) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

    void CMMouseLeave(TMessage& Message);

    void DefaultDrawItem(TCanvas* Cnvs, Integer Index) override;
    void SkinDrawItem(TCanvas* Cnvs, Integer Index) override;

private:
    // The item to click: enabled, not a header; -1 none.
    Integer linkAtPos(Integer X, Integer Y) const;
    bool marked(Integer Index) const;
    bool glows(Integer Index) const;
    // Underline, image choice, glow and caption of a link in TextArea, in
    // the canvas's font and colour.
    void drawLink(TCanvas* Cnvs, Integer Index, TRect TextArea, TColor GlowColor, bool ExpandTabs);

    bool FGlowEffect = false;
    Integer FGlowSize = 10;
    bool FShowTextUnderLine = true;
    bool FShowBlurMarker = false;
    Integer FSpacing = 5;
    bool FHoldSelectedItem = false;
};

} // namespace kx
