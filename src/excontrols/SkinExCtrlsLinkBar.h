// The link bar: a column of link items (an image and a caption, like
// hyperlinks) grouped under header items; the item under the mouse is hot,
// drawn underlined with its own image and optionally a glow, with the hand
// cursor, and a click fires the item's event. With HoldSelectedItem the
// clicked item stays marked.
#pragma once

#include "excontrols/SkinExCtrlsOfficeList.h"

namespace kx {

class TkxSkinLinkBar;

class TkxSkinLinkBarItem : public TCollectionItem {
public:
    explicit TkxSkinLinkBarItem(TCollection* Collection);
    void Assign(TPersistent* Source) override;

    Integer ImageIndex() const { return FImageIndex; }
    virtual void SetImageIndex(Integer Value);
    Integer ActiveImageIndex() const { return FActiveImageIndex; }
    virtual void SetActiveImageIndex(Integer Value);
    const String& Caption() const { return FCaption; }
    virtual void SetCaption(const String& Value);
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    bool Header() const { return FHeader; }
    virtual void SetHeader(bool Value);
    bool UseCustomGlowColor() const { return FUseCustomGlowColor; }
    void SetUseCustomGlowColor(bool Value) { FUseCustomGlowColor = Value; }
    TColor CustomGlowColor() const { return FCustomGlowColor; }
    void SetCustomGlowColor(TColor Value) { FCustomGlowColor = Value; }

    TNotifyEvent OnClick;

    // Filled by the owner's layout; Active marks the hot item.
    TRect ItemRect{};
    bool IsVisible = false;
    bool Active = false;

private:
    Integer FImageIndex = -1;
    Integer FActiveImageIndex = -1;
    String FCaption;
    bool FEnabled = true;
    bool FHeader = false;
    bool FUseCustomGlowColor = false;
    TColor FCustomGlowColor = TColor(0xFFFF00);
};

class TkxSkinLinkBarItems : public TCollection {
public:
    explicit TkxSkinLinkBarItems(TkxSkinLinkBar* ABar);
    TkxSkinLinkBar* Bar() const { return FBar; }
    TkxSkinLinkBarItem* Add() { return static_cast<TkxSkinLinkBarItem*>(TCollection::Add()); }
    TkxSkinLinkBarItem* Insert(Integer Index) { return static_cast<TkxSkinLinkBarItem*>(TCollection::Insert(Index)); }
    TkxSkinLinkBarItem* Items(Integer Index) const { return static_cast<TkxSkinLinkBarItem*>(TCollection::Items(Index)); }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TkxSkinLinkBar* FBar;
};

class TkxSkinLinkBar : public TkxSkinCustomControl {
    KX_MESSAGE_MAP(TkxSkinLinkBar, TkxSkinCustomControl)

    explicit TkxSkinLinkBar(TComponent* AOwner);
    ~TkxSkinLinkBar() override;

    TkxSkinLinkBarItems* Items() const { return FItems.get(); }
    void SetItems(TkxSkinLinkBarItems* Value);
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    Integer ItemIndex() const { return FItemIndex; }
    // Marks, scrolls into view and fires the item's OnClick then
    // OnItemClick; an index past the items is only stored.
    void SetItemIndex(Integer Value);
    bool ShowItemTitles() const { return FShowItemTitles; }
    void SetShowItemTitles(bool Value);
    Integer ItemHeight() const { return FItemHeight; }
    void SetItemHeight(Integer Value);
    Integer HeaderHeight() const { return FHeaderHeight; }
    void SetHeaderHeight(Integer Value);
    bool ShowLines() const { return FShowLines; }
    void SetShowLines(bool Value);
    bool HeaderLeftAlignment() const { return FHeaderLeftAlignment; }
    void SetHeaderLeftAlignment(bool Value);
    const String& HeaderSkinDataName() const { return FHeaderSkinDataName; }
    void SetHeaderSkinDataName(const String& Value) { FHeaderSkinDataName = Value; }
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

    Integer CalcHeight(Integer AItemCount);
    Integer ItemAtPos(Integer X, Integer Y) const;
    void ScrollToItem(Integer Index);
    void Scroll(Integer AScrollOffset);
    // Marks the hot item without scrolling or events.
    void SetItemActive(Integer Index);
    void CalcItemRects();
    void UpdateScrollInfo();
    void RePaintItems();

    void GetSkinData() override;
    void ChangeSkinData() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    TkxSkinScrollBar* ScrollBar = nullptr;
    TRect FItemsRect{};
    Integer FScrollOffset = 0;
    Integer FMax = 0, FRealMax = 0;
    Integer FMouseActive = -1;
    bool FMouseDown = false;
    TColor FDisabledFontColor = clGray;
    TColor FSkinFontColor = clBtnText, FSkinActiveFontColor = clBtnHighlight;

    TkxSkinLinkBarItem* Item(Integer Index) const { return FItems->Items(Index); }
    Integer Count() const { return FItems->Count(); }

protected:
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

    void WMSize(TMessage& Message);
    void CMMouseLeave(TMessage& Message);

    void DrawItem(TCanvas* Cnvs, Integer Index);
    void DefaultDrawItem(TCanvas* Cnvs, Integer Index);
    void SkinDrawItem(TCanvas* Cnvs, Integer Index);
    void SkinDrawHeaderItem(TCanvas* Cnvs, Integer Index);

private:
    TRect innerRect() const;
    // The item to click: enabled, not a header; -1 none.
    Integer linkAtPos(Integer X, Integer Y) const;
    bool marked(Integer Index) const;
    bool glows(Integer Index) const;
    void showScrollBar();
    void hideScrollBar();
    void adjustScrollBar();
    void drawItems(TCanvas* Cnvs);
    // Underline, image choice, glow and caption of a link in TextArea, in
    // the canvas's font and colour.
    void drawLink(TCanvas* Cnvs, Integer Index, TRect TextArea, TColor GlowColor, bool ExpandTabs);

    std::unique_ptr<TkxSkinLinkBarItems> FItems;
    TCustomImageList* FImages = nullptr;
    Integer FItemIndex = -1;
    bool FShowItemTitles = true;
    Integer FItemHeight = 30;
    Integer FHeaderHeight = 20;
    bool FShowLines = false;
    bool FHeaderLeftAlignment = false;
    String FHeaderSkinDataName = "menuheader";
    bool FHeaderBold = true;
    bool FGlowEffect = false;
    Integer FGlowSize = 10;
    bool FShowTextUnderLine = true;
    bool FShowBlurMarker = false;
    Integer FSpacing = 5;
    bool FHoldSelectedItem = false;
    Integer FOldHeight = -1;
};

} // namespace kx
