// The office list box: a self-drawn column of items (check box, bold title,
// image and word-wrapped caption) grouped under header items, scrolled by a
// pixel offset with a skinned scroll bar that exists only while the items do
// not fit. The other item lists of this unit follow its pattern.
#pragma once

#include <functional>

#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsRange.h"
#include "platform/classes/Collection.h"
#include "platform/graphics/ImageList.h"

namespace kx {

class TkxSkinOfficeListBox;

// Owner drawing of an item's content: the canvas in use, the item and the
// rectangle its text would take.
using TkxDrawSkinOfficeItemEvent = std::function<void(TObject* Sender, TCanvas* Cnvs, Integer Index, const TRect& TextRct)>;

class TkxSkinOfficeItem : public TCollectionItem {
public:
    explicit TkxSkinOfficeItem(TCollection* Collection);
    void Assign(TPersistent* Source) override;

    bool Header() const { return FHeader; }
    virtual void SetHeader(bool Value);
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    const String& Title() const { return FTitle; }
    virtual void SetTitle(const String& Value);
    const String& Caption() const { return FCaption; }
    virtual void SetCaption(const String& Value);
    Integer ImageIndex() const { return FImageIndex; }
    virtual void SetImageIndex(Integer Value);
    bool Checked() const { return FChecked; }
    virtual void SetChecked(bool Value);
    void* Data() const { return FData; }
    // The application's own pointer: nothing is repainted.
    virtual void SetData(void* Value) { FData = Value; }

    TNotifyEvent OnClick;

    // Filled by the owner's layout, in control coordinates after scrolling.
    TRect ItemRect{};
    bool IsVisible = false;
    bool Active = false;

private:
    bool FHeader = false;
    bool FEnabled = true;
    String FTitle;
    String FCaption;
    Integer FImageIndex = -1;
    bool FChecked = false;
    void* FData = nullptr;
};

// The items of an item list; every change repaints the owner and updates
// its scroll bar.
class TkxSkinOfficeItems : public TCollection {
public:
    explicit TkxSkinOfficeItems(TkxSkinOfficeListBox* AListBox);
    TkxSkinOfficeListBox* ListBox() const { return FListBox; }
    TkxSkinOfficeItem* Add() { return static_cast<TkxSkinOfficeItem*>(TCollection::Add()); }
    TkxSkinOfficeItem* Insert(Integer Index) { return static_cast<TkxSkinOfficeItem*>(TCollection::Insert(Index)); }
    TkxSkinOfficeItem* Items(Integer Index) const { return static_cast<TkxSkinOfficeItem*>(TCollection::Items(Index)); }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TkxSkinOfficeListBox* FListBox;
};

class TkxSkinOfficeListBox : public TkxSkinCustomControl {
    KX_MESSAGE_MAP(TkxSkinOfficeListBox, TkxSkinCustomControl)

    explicit TkxSkinOfficeListBox(TComponent* AOwner);
    ~TkxSkinOfficeListBox() override;

    TkxSkinOfficeItems* Items() const { return FItems.get(); }
    void SetItems(TkxSkinOfficeItems* Value);
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    Integer ItemIndex() const { return FItemIndex; }
    // Selects, scrolls into view and fires the item's OnClick then
    // OnItemClick; a negative value clears the selection silently. An index
    // past the last item is ignored, so a stale index in a form file loads.
    void SetItemIndex(Integer Value);
    Integer ItemHeight() const { return FItemHeight; }
    void SetItemHeight(Integer Value);
    Integer HeaderHeight() const { return FHeaderHeight; }
    void SetHeaderHeight(Integer Value);
    bool ShowItemTitles() const { return FShowItemTitles; }
    void SetShowItemTitles(bool Value);
    bool ShowCheckBoxes() const { return FShowCheckBoxes; }
    void SetShowCheckBoxes(bool Value);
    bool ShowLines() const { return FShowLines; }
    void SetShowLines(bool Value);
    bool HeaderLeftAlignment() const { return FHeaderLeftAlignment; }
    void SetHeaderLeftAlignment(bool Value);
    bool MouseMoveChangeIndex() const { return FMouseMoveChangeIndex; }
    void SetMouseMoveChangeIndex(bool Value) { FMouseMoveChangeIndex = Value; }
    const String& ItemSkinDataName() const { return FItemSkinDataName; }
    void SetItemSkinDataName(const String& Value) { FItemSkinDataName = Value; }
    const String& HeaderSkinDataName() const { return FHeaderSkinDataName; }
    void SetHeaderSkinDataName(const String& Value) { FHeaderSkinDataName = Value; }

    TkxDrawSkinOfficeItemEvent OnDrawItem;
    TNotifyEvent OnItemClick;
    TNotifyEvent OnItemCheckClick;

    void BeginUpdateItems();
    void EndUpdateItems();
    // The height that shows AItemCount items (at most the item count);
    // header heights are not counted.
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

    TkxSkinScrollBar* ScrollBar = nullptr;
    TRect FItemsRect{};
    Integer FScrollOffset = 0;
    Integer FMax = 0, FRealMax = 0;
    Integer FMouseActive = -1;
    bool FMouseDown = false;
    Integer FCheckOffset = 0;
    TColor FDisabledFontColor = clGray;

    TkxSkinOfficeItem* Item(Integer Index) const { return FItems->Items(Index); }
    Integer Count() const { return FItems->Count(); }

protected:
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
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
    void SkinDrawCheckImage(TCanvas* Cnvs, Integer X, Integer Y, const TRect& From);

    void FindUp();
    void FindDown();
    void FindPageUp();
    void FindPageDown();

private:
    // The rectangle the items and the scroll bar share.
    TRect innerRect() const;
    bool selectable(Integer Index) const;
    Integer pageItems() const;
    void showScrollBar();
    void hideScrollBar();
    void adjustScrollBar();
    void drawItems(TCanvas* Cnvs);
    // Title, image and caption in TextArea, as both looks draw them.
    void drawContent(TCanvas* Cnvs, const TkxSkinOfficeItem& It, TRect TextArea, bool ExpandTabs);
    void toggleCheck(Integer Index);

    std::unique_ptr<TkxSkinOfficeItems> FItems;
    TCustomImageList* FImages = nullptr;
    Integer FItemIndex = -1;
    Integer FItemHeight = 30;
    Integer FHeaderHeight = 20;
    bool FShowItemTitles = true;
    bool FShowCheckBoxes = false;
    bool FShowLines = false;
    bool FHeaderLeftAlignment = false;
    bool FMouseMoveChangeIndex = false;
    String FItemSkinDataName = "listbox";
    String FHeaderSkinDataName = "menuheader";
    Integer FOldHeight = -1;
    bool FInUpdateItems = false;
    bool FClicksDisabled = false;
};

} // namespace kx
