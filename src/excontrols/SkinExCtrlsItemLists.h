// What the item lists share: the item every list's items build on, the
// collection that repaints its list, and the scrolled list control itself
// (layout into the items rectangle, the on-demand scroll bar, painting of
// the visible items and, for the lists that select with mouse and keys,
// the selection). Each list publishes only the part of this that it has.
#pragma once

#include <functional>
#include <memory>

#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsRange.h"
#include "graphics/KXUtilsPaint.h"
#include "platform/classes/Collection.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageList.h"
#include "platform/rtl/Scope.h"

namespace kx {

class TkxSkinItemList;

// Owner drawing of an item's content: the canvas in use, the item and the
// rectangle its text would take.
using TkxDrawSkinOfficeItemEvent = std::function<void(TObject* Sender, TCanvas* Cnvs, Integer Index, const TRect& TextRct)>;

// Keeps the canvas clipped to R (within any clip already set) until the
// scope ends. Only the clip region is saved: restoring a whole saved DC
// would also put back pens and brushes the canvas believes are selected.
class TkxClipScope {
public:
    TkxClipScope(TCanvas* C, const TRect& R) : dc_(C->Handle()), saved_(CreateRectRgn(0, 0, 0, 0)) {
        if (GetClipRgn(dc_, saved_) != 1) {
            DeleteObject(saved_);
            saved_ = nullptr;
        }
        IntersectClipRect(dc_, R.Left, R.Top, R.Right, R.Bottom);
    }
    ~TkxClipScope() {
        SelectClipRgn(dc_, saved_);
        if (saved_) DeleteObject(saved_);
    }
    TkxClipScope(const TkxClipScope&) = delete;
    TkxClipScope& operator=(const TkxClipScope&) = delete;

private:
    HDC dc_;
    HRGN saved_;
};

// A header item of R from the skin: the record RecordName, else "label"
// (nothing without either), stretched from its own picture, its caption on
// one line centred (or from the record's client left with LeftAlignment) in
// the record's font, made bold with Bold.
void DrawSkinItemListHeader(TCanvas* Cnvs, const TkxSkinDataLink& SD, const String& RecordName,
                            const String& Caption, const TRect& R, bool LeftAlignment, bool Bold);

// After the list heard that its skin data Skin is freed: the list's own
// scroll bar, which linked the same skin, drops it now and takes its
// built-in size, so that the list can place it again at once.
inline void DropSkinOfBar(TkxSkinScrollBar* Bar, TComponent* Skin) {
    if (!Bar) return;
    Bar->Notification(Skin, opRemove);
    Bar->ChangeSkinData();
}

// An item of an item list: image, caption, enabled state and the layout
// fields its list fills. The header flag and the application's pointer are
// made public by the items that have them.
class TkxSkinItemListItem : public TCollectionItem {
    friend class TkxSkinItemList;
    friend class TkxSkinSelectItemList;

public:
    Integer ImageIndex() const { return FImageIndex; }
    virtual void SetImageIndex(Integer Value) { store(FImageIndex, Value); }
    const String& Caption() const { return FCaption; }
    virtual void SetCaption(const String& Value) { store(FCaption, Value); }
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value) { store(FEnabled, Value); }

    TNotifyEvent OnClick;

    // Filled by the owner's layout, in control coordinates after scrolling.
    TRect ItemRect{};
    bool IsVisible = false;
    bool Active = false;

protected:
    // A new item starts marked when it takes the list's ItemIndex.
    explicit TkxSkinItemListItem(TCollection* Collection);

    bool Header() const { return FHeader; }
    virtual void SetHeader(bool Value) { store(FHeader, Value); }
    void* Data() const { return FData; }
    // The application's own pointer: nothing is repainted.
    virtual void SetData(void* Value) { FData = Value; }

    // Source as a TItem with image index, caption, enabled state and
    // header flag copied, for the caller to copy its own fields and report
    // the change; null (deferred to the collection item) for anything else.
    template <typename TItem>
    const TItem* AssignShared(TPersistent* Source) {
        auto* other = dynamic_cast<TItem*>(Source);
        if (!other) {
            TCollectionItem::Assign(Source);
            return nullptr;
        }
        assignItem(*other);
        return other;
    }

    template <typename T, typename V>
    void store(T& Field, const V& Value) {
        Field = Value;
        Changed(false);
    }

private:
    void assignItem(const TkxSkinItemListItem& Other);

    Integer FImageIndex = -1;
    String FCaption;
    bool FEnabled = true;
    bool FHeader = false;
    void* FData = nullptr;
};

// The items of an item list; every change repaints the list and updates
// its scroll bar.
class TkxSkinItemListItems : public TCollection {
public:
    TkxSkinItemList* List() const { return FList; }

protected:
    TkxSkinItemListItems(TCollectionItemFactory Factory, TkxSkinItemList* AList);
    void Update(TCollectionItem* Item) override;

    // The list hears of a new item only once the item is whole, so its
    // layout never reads a half-made item.
    template <typename TItem>
    static TCollectionItemFactory WholeItemFactory() {
        return [](TCollection* C) -> TCollectionItem* {
            C->BeginUpdate();
            TScopeExit whole([C] { C->EndUpdate(); });
            return new TItem(C);
        };
    }

private:
    TkxSkinItemList* FList;
};

// A collection of TItem items of a TList: typed Add, Insert and Items.
template <typename TItem, typename TList>
class TkxSkinItemListItemsOf : public TkxSkinItemListItems {
public:
    // The list may still be under construction: it is only kept here.
    explicit TkxSkinItemListItemsOf(TkxSkinItemList* AList)
        : TkxSkinItemListItems(WholeItemFactory<TItem>(), AList) {}
    TItem* Add() { return static_cast<TItem*>(TCollection::Add()); }
    TItem* Insert(Integer Index) { return static_cast<TItem*>(TCollection::Insert(Index)); }
    TItem* Items(Integer Index) const { return static_cast<TItem*>(TCollection::Items(Index)); }

protected:
    TList* owningList() const { return static_cast<TList*>(List()); }
};

// The scrolled item list: items laid out in the items rectangle and moved
// by a pixel offset, a skinned scroll bar that exists only while they do
// not fit, and painting that clips to the items rectangle and draws the
// visible items in the built-in look or the skin's. A column list scrolls
// vertically by its item height, a row list sideways by its item width.
class TkxSkinItemList : public TkxSkinCustomControl {
    KX_MESSAGE_MAP(TkxSkinItemList, TkxSkinCustomControl)

    ~TkxSkinItemList() override;

    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    Integer ItemIndex() const { return FItemIndex; }

    // The first enabled item whose rectangle holds the point, -1 none.
    Integer ItemAtPos(Integer X, Integer Y) const;
    // Scrolls the least that brings the item into view.
    virtual void ScrollToItem(Integer Index);
    void Scroll(Integer AScrollOffset);
    virtual void CalcItemRects() = 0;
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
    TColor FDisabledFontColor = clGray;

    TkxSkinItemListItem* ListItem(Integer Index) const { return static_cast<TkxSkinItemListItem*>(FItems->Items(Index)); }
    Integer Count() const { return FItems->Count(); }

protected:
    using TItemsMaker = std::unique_ptr<TkxSkinItemListItems> (*)(TkxSkinItemList* List);
    enum TScrollAxis { saVertical, saHorizontal };
    // Makes the items by MakeItems first, then takes the size AWidth x AHeight.
    TkxSkinItemList(TComponent* AOwner, TItemsMaker MakeItems, TScrollAxis Axis, Integer AWidth, Integer AHeight);

    // The properties the lists publish as they have them.
    void SetItems(TkxSkinItemListItems* Value);
    Integer ItemHeight() const { return FItemHeight; }
    void SetItemHeight(Integer Value) { setRepainting(FItemHeight, Value); }
    Integer HeaderHeight() const { return FHeaderHeight; }
    void SetHeaderHeight(Integer Value) { setRepainting(FHeaderHeight, Value); }
    bool ShowItemTitles() const { return FShowItemTitles; }
    void SetShowItemTitles(bool Value) { setRepainting(FShowItemTitles, Value); }
    bool ShowLines() const { return FShowLines; }
    void SetShowLines(bool Value) { setRepainting(FShowLines, Value); }
    bool HeaderLeftAlignment() const { return FHeaderLeftAlignment; }
    void SetHeaderLeftAlignment(bool Value) { setRepainting(FHeaderLeftAlignment, Value); }
    const String& ItemSkinDataName() const { return FItemSkinDataName; }
    void SetItemSkinDataName(const String& Value) { FItemSkinDataName = Value; }
    const String& HeaderSkinDataName() const { return FHeaderSkinDataName; }
    void SetHeaderSkinDataName(const String& Value) { FHeaderSkinDataName = Value; }
    Integer ItemWidth() const { return FItemWidth; }
    void SetItemWidth(Integer Value) { setRepainting(FItemWidth, Value); }
    TkxButtonLayout ItemLayout() const { return FItemLayout; }
    void SetItemLayout(TkxButtonLayout Value) { setAndRepaint(FItemLayout, Value); }
    Integer ItemMargin() const { return FItemMargin; }
    void SetItemMargin(Integer Value) { setAndRepaint(FItemMargin, Value); }
    Integer ItemSpacing() const { return FItemSpacing; }
    void SetItemSpacing(Integer Value) { setAndRepaint(FItemSpacing, Value); }

    // The height that shows AItemCount items of ItemHeight (at most the
    // item count); header heights are not counted.
    Integer CalcHeight(Integer AItemCount);

    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void WMSize(TMessage& Message);

    void DrawItem(TCanvas* Cnvs, Integer Index);
    virtual void DefaultDrawItem(TCanvas* Cnvs, Integer Index) = 0;
    virtual void SkinDrawItem(TCanvas* Cnvs, Integer Index) = 0;
    void SkinDrawHeaderItem(TCanvas* Cnvs, Integer Index);

    // The rectangle the items and the scroll bar share.
    TRect innerRect() const;
    // Starts a layout: the items rectangle is the inner one less the
    // scroll bar, and no item is visible yet.
    void beginLayout();
    // Gives the item its rectangle R: visible when it meets the items
    // rectangle or spans it along the scrolling axis; the last visible
    // item's far edge is FRealMax.
    void placeItem(TkxSkinItemListItem& It, const TRect& R);
    // The item's colour in the skin: disabled, the item record's own where
    // the list is drawn from a list-like record (OwnText), else OtherText
    // (the skin's button text unless given). A skin giving black for both
    // would hide disabled items.
    TColor skinItemTextColor(const TkxSkinItemListItem& It, const TkxDataSkinListBox& Rec, bool OwnText,
                             TColor OtherText);
    TColor skinItemTextColor(const TkxSkinItemListItem& It, const TkxDataSkinListBox& Rec, bool OwnText);
    // The item record's font (or the default font) with the skin's
    // character set, in Color.
    void setSkinItemFont(TFont* F, const TkxDataSkinListBox& Rec, TColor Color) const;
    // A marked item in the skin: its rectangle stretched from the record's
    // active (focused) picture, its font, and Content drawn into TextArea.
    void drawSkinSelectedItem(TCanvas* Cnvs, const TRect& R, const TkxDataSkinListBox& Rec,
                              const std::function<void(TCanvas* C, const TRect& TextArea)>& Content);
    // The built-in look's item face over its rectangle: the header, marked
    // or plain fill and font colour (Text) in the default font, and a
    // header's caption on one line. True for a header, which is then whole.
    bool drawDefaultFace(TCanvas* Cnvs, const TkxSkinItemListItem& It, TColor& Text);
    // The line under an item in Color.
    static void drawItemLine(TCanvas* Cnvs, const TRect& R, TColor Color);
    // A caption word-wrapped in R, centred vertically, moved right for the
    // title indent; Glow, when given, lays its glow under the text first.
    void drawWrappedCaption(TCanvas* C, const String& Caption, TRect R, bool ExpandTabs,
                            const std::function<void(const TRect& Block)>& Glow = nullptr);

    std::unique_ptr<TkxSkinItemListItems> FItems;
    TCustomImageList* FImages = nullptr;
    Integer FItemIndex = -1;
    Integer FItemHeight = 30;
    Integer FHeaderHeight = 20;
    bool FShowItemTitles = true;
    bool FShowLines = false;
    bool FHeaderLeftAlignment = false;
    bool FHeaderBold = false;
    String FItemSkinDataName = "listbox";
    String FHeaderSkinDataName = "menuheader";
    Integer FItemWidth = 30;
    TkxButtonLayout FItemLayout = blGlyphTop;
    Integer FItemMargin = -1;
    Integer FItemSpacing = 1;
    bool FInUpdateItems = false;
    // The grid lays out its columns only once it has its window.
    bool FLayoutNeedsHandle = false;

private:
    template <typename T>
    void setRepainting(T& Field, const T& Value) {
        if (Field == Value) return;
        Field = Value;
        RePaintItems();
    }
    template <typename T>
    void setAndRepaint(T& Field, const T& Value) {
        Field = Value;
        RePaintItems();
    }
    bool horizontal() const { return FAxis == saHorizontal; }
    void showScrollBar();
    void hideScrollBar();
    void adjustScrollBar();
    void drawItems(TCanvas* Cnvs);

    TScrollAxis FAxis;
    Integer FOldSize = -1;
};

// The item lists that select with the mouse and the keys: the selection
// as index and item flag, the click-to-focus, the wheel and the steps
// through the items that the keys take.
class TkxSkinSelectItemList : public TkxSkinItemList {
    KX_MESSAGE_MAP(TkxSkinSelectItemList, TkxSkinItemList)

    // Selects, scrolls into view and fires the item's OnClick then
    // OnItemClick; a negative value clears the selection silently. An index
    // past the last item is ignored, so a stale index in a form file loads.
    void SetItemIndex(Integer Value);
    bool MouseMoveChangeIndex() const { return FMouseMoveChangeIndex; }
    void SetMouseMoveChangeIndex(bool Value) { FMouseMoveChangeIndex = Value; }

    TkxDrawSkinOfficeItemEvent OnDrawItem;
    TNotifyEvent OnItemClick;

    void BeginUpdateItems();
    void EndUpdateItems();
    // Marks and scrolls to the item without any event.
    void SetItemActive(Integer Index);

protected:
    using TkxSkinItemList::TkxSkinItemList;

    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void WndProc(TMessage& Message) override;

    void WMMouseWheel(TMessage& Message);
    void WMSetFocus(TMessage& Message);
    void WMKillFocus(TMessage& Message);
    void WMGetDlgCode(TMessage& Message);

    // The arrows of both axes step one item back or on; Page Up and Page
    // Down a page.
    void KeyDown(Word& Key, TShiftState Shift) override;

    void FindUp();
    void FindDown();
    virtual void FindPageUp();
    virtual void FindPageDown();
    // From Start to Stop by Step: the first selectable item past a header,
    // else the last selectable one.
    void selectPage(Integer Start, Integer Stop, Integer Step);

    bool selectable(Integer Index) const;
    // How many items a page step passes over, at least one.
    virtual Integer pageItems() const = 0;
    // The left button released over the item (not a header) at X.
    virtual void itemReleased(Integer Index, TMouseButton Button, Integer X);

private:
    bool FMouseMoveChangeIndex = false;
    bool FClicksDisabled = false;
};

// The select lists of equal-width image items, each laid out like a
// button glyph: they publish the item width and the glyph layout.
class TkxSkinImageItemList : public TkxSkinSelectItemList {
public:
    using TkxSkinItemList::ItemWidth;
    using TkxSkinItemList::SetItemWidth;
    using TkxSkinItemList::ItemLayout;
    using TkxSkinItemList::SetItemLayout;
    using TkxSkinItemList::ItemMargin;
    using TkxSkinItemList::SetItemMargin;
    using TkxSkinItemList::ItemSpacing;
    using TkxSkinItemList::SetItemSpacing;

protected:
    using TkxSkinSelectItemList::TkxSkinSelectItemList;
};

} // namespace kx
