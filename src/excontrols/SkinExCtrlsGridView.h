// The grid view: image items of equal size in rows and columns grouped
// under full-width header items, the columns following the control's width,
// scrolled vertically by a pixel offset with a skinned scroll bar that
// exists only while the items do not fit.
#pragma once

#include "excontrols/SkinExCtrlsOfficeList.h"
#include "graphics/KXUtilsPaint.h"

namespace kx {

class TkxSkinGridView;

class TkxSkinGridViewItem : public TCollectionItem {
public:
    explicit TkxSkinGridViewItem(TCollection* Collection);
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
    bool Header() const { return FHeader; }
    virtual void SetHeader(bool Value);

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
    bool FHeader = false;
};

class TkxSkinGridViewItems : public TCollection {
public:
    explicit TkxSkinGridViewItems(TkxSkinGridView* AListBox);
    TkxSkinGridView* ListBox() const { return FListBox; }
    TkxSkinGridViewItem* Add() { return static_cast<TkxSkinGridViewItem*>(TCollection::Add()); }
    TkxSkinGridViewItem* Insert(Integer Index) { return static_cast<TkxSkinGridViewItem*>(TCollection::Insert(Index)); }
    TkxSkinGridViewItem* Items(Integer Index) const { return static_cast<TkxSkinGridViewItem*>(TCollection::Items(Index)); }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TkxSkinGridView* FListBox;
};

class TkxSkinGridView : public TkxSkinCustomControl {
    KX_MESSAGE_MAP(TkxSkinGridView, TkxSkinCustomControl)

    explicit TkxSkinGridView(TComponent* AOwner);
    ~TkxSkinGridView() override;

    TkxSkinGridViewItems* Items() const { return FItems.get(); }
    void SetItems(TkxSkinGridViewItems* Value);
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    Integer ItemIndex() const { return FItemIndex; }
    // Selects, scrolls into view and fires the item's OnClick then
    // OnItemClick; a negative value clears the selection silently. An index
    // past the last item is ignored, so a stale index in a form file loads.
    void SetItemIndex(Integer Value);
    bool MouseMoveChangeIndex() const { return FMouseMoveChangeIndex; }
    void SetMouseMoveChangeIndex(bool Value) { FMouseMoveChangeIndex = Value; }
    Integer ItemHeight() const { return FItemHeight; }
    void SetItemHeight(Integer Value);
    Integer HeaderHeight() const { return FHeaderHeight; }
    void SetHeaderHeight(Integer Value);
    bool HeaderLeftAlignment() const { return FHeaderLeftAlignment; }
    void SetHeaderLeftAlignment(bool Value);
    const String& ItemSkinDataName() const { return FItemSkinDataName; }
    void SetItemSkinDataName(const String& Value) { FItemSkinDataName = Value; }
    const String& HeaderSkinDataName() const { return FHeaderSkinDataName; }
    void SetHeaderSkinDataName(const String& Value) { FHeaderSkinDataName = Value; }
    Integer ItemWidth() const { return FItemWidth; }
    void SetItemWidth(Integer Value);
    TkxButtonLayout ItemLayout() const { return FItemLayout; }
    void SetItemLayout(TkxButtonLayout Value);
    Integer ItemMargin() const { return FItemMargin; }
    void SetItemMargin(Integer Value);
    Integer ItemSpacing() const { return FItemSpacing; }
    void SetItemSpacing(Integer Value);

    TkxDrawSkinOfficeItemEvent OnDrawItem;
    TNotifyEvent OnItemClick;

    void BeginUpdateItems();
    void EndUpdateItems();
    // The height that shows AItemCount rows of ItemHeight (at most the item
    // count); header heights are not counted.
    Integer CalcHeight(Integer AItemCount);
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

    // Recomputed by every layout.
    Integer RowCount = 1, ColCount = 1;
    TkxSkinScrollBar* ScrollBar = nullptr;
    TRect FItemsRect{};
    Integer FScrollOffset = 0;
    Integer FMax = 0, FRealMax = 0;
    Integer FMouseActive = -1;
    bool FMouseDown = false;
    TColor FDisabledFontColor = clGray;

    TkxSkinGridViewItem* Item(Integer Index) const { return FItems->Items(Index); }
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
    void SkinDrawHeaderItem(TCanvas* Cnvs, Integer Index);

    void FindLeft();
    void FindRight();
    void FindUp();
    void FindDown();
    void FindPageUp();
    void FindPageDown();

private:
    TRect innerRect() const;
    Integer pageItems() const;
    bool selectable(Integer Index) const;
    // Selects the first selectable item from Start stepping by Step, other
    // than the current one.
    void selectFrom(Integer Start, Integer Step);
    void showScrollBar();
    void hideScrollBar();
    void adjustScrollBar();
    void drawItems(TCanvas* Cnvs);
    // Owner drawing or image and caption in TextArea.
    void drawContent(TCanvas* Cnvs, Integer Index, const TRect& TextArea);

    std::unique_ptr<TkxSkinGridViewItems> FItems;
    TCustomImageList* FImages = nullptr;
    Integer FItemIndex = -1;
    bool FMouseMoveChangeIndex = false;
    Integer FItemHeight = 30;
    Integer FHeaderHeight = 20;
    bool FHeaderLeftAlignment = false;
    String FItemSkinDataName = "listbox";
    String FHeaderSkinDataName = "menuheader";
    Integer FItemWidth = 30;
    TkxButtonLayout FItemLayout = blGlyphTop;
    Integer FItemMargin = -1;
    Integer FItemSpacing = 1;
    Integer FOldHeight = -1;
    bool FInUpdateItems = false;
    bool FClicksDisabled = false;
};

} // namespace kx
