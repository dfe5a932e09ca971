// The horizontal list box: one row of image items of equal width, each an
// image with its caption laid out like a button glyph, scrolled sideways by
// a pixel offset with a skinned scroll bar that exists only while the items
// do not fit.
#pragma once

#include "excontrols/SkinExCtrlsOfficeList.h"
#include "graphics/KXUtilsPaint.h"

namespace kx {

class TkxSkinHorzListBox;

class TkxSkinHorzItem : public TCollectionItem {
public:
    explicit TkxSkinHorzItem(TCollection* Collection);
    void Assign(TPersistent* Source) override;

    Integer ImageIndex() const { return FImageIndex; }
    virtual void SetImageIndex(Integer Value);
    const String& Caption() const { return FCaption; }
    virtual void SetCaption(const String& Value);
    void* Data() const { return FData; }
    // The application's own pointer: nothing is repainted.
    virtual void SetData(void* Value) { FData = Value; }
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);

    TNotifyEvent OnClick;

    // Filled by the owner's layout, in control coordinates after scrolling.
    TRect ItemRect{};
    bool IsVisible = false;
    bool Active = false;

private:
    Integer FImageIndex = -1;
    String FCaption;
    void* FData = nullptr;
    bool FEnabled = true;
};

class TkxSkinHorzItems : public TCollection {
public:
    explicit TkxSkinHorzItems(TkxSkinHorzListBox* AListBox);
    TkxSkinHorzListBox* ListBox() const { return FListBox; }
    TkxSkinHorzItem* Add() { return static_cast<TkxSkinHorzItem*>(TCollection::Add()); }
    TkxSkinHorzItem* Insert(Integer Index) { return static_cast<TkxSkinHorzItem*>(TCollection::Insert(Index)); }
    TkxSkinHorzItem* Items(Integer Index) const { return static_cast<TkxSkinHorzItem*>(TCollection::Items(Index)); }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TkxSkinHorzListBox* FListBox;
};

class TkxSkinHorzListBox : public TkxSkinCustomControl {
    KX_MESSAGE_MAP(TkxSkinHorzListBox, TkxSkinCustomControl)

    explicit TkxSkinHorzListBox(TComponent* AOwner);
    ~TkxSkinHorzListBox() override;

    TkxSkinHorzItems* Items() const { return FItems.get(); }
    void SetItems(TkxSkinHorzItems* Value);
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    Integer ItemIndex() const { return FItemIndex; }
    // Selects, scrolls into view and fires the item's OnClick then
    // OnItemClick; a negative value clears the selection silently. An index
    // past the last item is ignored, so a stale index in a form file loads.
    void SetItemIndex(Integer Value);
    bool MouseMoveChangeIndex() const { return FMouseMoveChangeIndex; }
    void SetMouseMoveChangeIndex(bool Value) { FMouseMoveChangeIndex = Value; }
    bool ShowItemTitles() const { return FShowItemTitles; }
    void SetShowItemTitles(bool Value) { FShowItemTitles = Value; }
    Integer ItemWidth() const { return FItemWidth; }
    void SetItemWidth(Integer Value);
    TkxButtonLayout ItemLayout() const { return FItemLayout; }
    void SetItemLayout(TkxButtonLayout Value);
    Integer ItemMargin() const { return FItemMargin; }
    void SetItemMargin(Integer Value);
    Integer ItemSpacing() const { return FItemSpacing; }
    void SetItemSpacing(Integer Value);
    bool ShowGlow() const { return FShowGlow; }
    void SetShowGlow(bool Value);

    TkxDrawSkinOfficeItemEvent OnDrawItem;
    TNotifyEvent OnItemClick;

    void BeginUpdateItems();
    void EndUpdateItems();
    // The width that shows AItemCount items (at most the item count).
    Integer CalcWidth(Integer AItemCount);
    // The first enabled item whose rectangle holds the point, -1 none.
    Integer ItemAtPos(Integer X, Integer Y) const;
    void ScrollToItem(Integer Index);
    void Scroll(Integer AScrollOffset);
    // Marks and scrolls to the item without any event.
    void SetItemActive(Integer Index);
    void CalcItemRects();
    void UpdateScrollInfo();
    void RePaintItems();

    void ChangeSkinData() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;

    TkxSkinScrollBar* ScrollBar = nullptr;
    TRect FItemsRect{};
    Integer FScrollOffset = 0;
    Integer FMax = 0, FRealMax = 0;
    Integer FMouseActive = -1;
    bool FMouseDown = false;
    TColor FDisabledFontColor = clGray;

    TkxSkinHorzItem* Item(Integer Index) const { return FItems->Items(Index); }
    Integer Count() const { return FItems->Count(); }

protected:
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void WndProc(TMessage& Message) override;

    void WMSize(TMessage& Message);
    void WMMouseWheel(TMessage& Message);
    void WMSetFocus(TMessage& Message);
    void WMKillFocus(TMessage& Message);
    void WMGetDlgCode(TMessage& Message);

    void DrawItem(TCanvas* Cnvs, Integer Index);
    void DefaultDrawItem(TCanvas* Cnvs, Integer Index);
    void SkinDrawItem(TCanvas* Cnvs, Integer Index);

    void FindUp();
    void FindDown();
    void FindPageUp();
    void FindPageDown();

private:
    TRect innerRect() const;
    Integer pageItems() const;
    void showScrollBar();
    void hideScrollBar();
    void adjustScrollBar();
    void drawItems(TCanvas* Cnvs);
    // Image and caption in TextArea, glowing in GlowColor when Glow.
    void drawContent(TCanvas* Cnvs, Integer Index, const TRect& TextArea, bool Glow, TColor GlowColor,
                     bool Enabled);

    std::unique_ptr<TkxSkinHorzItems> FItems;
    TCustomImageList* FImages = nullptr;
    Integer FItemIndex = -1;
    bool FMouseMoveChangeIndex = false;
    bool FShowItemTitles = true;
    Integer FItemWidth = 70;
    TkxButtonLayout FItemLayout = blGlyphTop;
    Integer FItemMargin = -1;
    Integer FItemSpacing = 1;
    bool FShowGlow = false;
    Integer FOldWidth = -1;
    bool FInUpdateItems = false;
    bool FClicksDisabled = false;
};

} // namespace kx
