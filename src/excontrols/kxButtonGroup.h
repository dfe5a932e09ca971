// The button group's items: a flat collection of button items that finds
// the group's selected item again by its collection ID after the items
// were reordered under an update.
#pragma once

#include "controls/SkinCtrlsRange.h"
#include "excontrols/kxCategoryButtons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/graphics/ImageList.h"

namespace kx {

enum TkxGrpButtonOption { kxgboAllowReorder, kxgboFullSize, kxgboGroupStyle, gboShowCaptions };
using TkxGrpButtonOptions = TSet<TkxGrpButtonOption>;

class TkxGrpButtonItem;
class TkxGrpButtonItems;
class TkxSkinButtonGroup;

// What the item collection needs of the group that shows it; the group
// forgets an item as it is freed.
class TkxButtonGroupSite {
public:
    virtual ~TkxButtonGroupSite() = default;

    // The group as a component: streaming owner and the target of the
    // actions' free notification.
    virtual TComponent* SiteComponent() = 0;
    virtual TCollectionItemFactory GetButtonClass() const;
    virtual TkxGrpButtonItems* Items() const = 0;
    // A new item of GetButtonClass in the group's collection.
    virtual TkxGrpButtonItem* CreateButton();
    virtual TkxGrpButtonOptions ButtonOptions() const = 0;
    virtual void UpdateButton(Integer Index) = 0;
    virtual void Resize() = 0;
    virtual void UpdateAllButtons() = 0;
    virtual void ScrollIntoView(Integer Index) = 0;
    virtual void ButtonFreed(TkxGrpButtonItem* Button) = 0;

    Integer ItemIndex() const { return FItemIndex; }

    Integer FItemIndex = -1;
    Integer FFocusIndex = -1;
    bool FIgnoreUpdate = false;
};

class TkxGrpButtonItem : public TkxBaseButtonItem {
public:
    explicit TkxGrpButtonItem(TCollection* Collection) : TkxBaseButtonItem(Collection) {}
    ~TkxGrpButtonItem() override;

    // The group that shows the item; null when its items belong to no group.
    TkxSkinButtonGroup* ButtonGroup() const;
    // Whatever shows the item's collection, the group or another site.
    TkxButtonGroupSite* Site() const;
    TkxGrpButtonItems* GetCollection() const;
    void SetCollection(TCollection* Value) override { TkxBaseButtonItem::SetCollection(Value); }
    void ScrollIntoView() override;

protected:
    TComponent* GetNotifyTarget() const override;
};

class TkxGrpButtonItems : public TkxButtonItemCollection<TkxGrpButtonItem> {
public:
    explicit TkxGrpButtonItems(TkxButtonGroupSite* ButtonGroup);
    // Frees the items while the collection can still tell the group.
    ~TkxGrpButtonItems() override;

    TkxButtonGroupSite* ButtonGroup() const { return FButtonGroup; }
    void BeginUpdate() override;

    // The ID of the item at the group's item index when the outermost
    // update began; -1 for none.
    Integer FOriginalID = -1;

protected:
    void Update(TCollectionItem* Item) override;
    // The group's CreateButton, so that the group may make its own.
    TkxGrpButtonItem* NewItem() override;

private:
    TkxButtonGroupSite* FButtonGroup;
};

using TkxGrpButtonEvent = std::function<void(TObject* Sender, Integer Index)>;
using TkxGrpButtonDrawEvent =
    std::function<void(TObject* Sender, Integer Index, TCanvas* Canvas, TRect Rect, TkxButtonDrawState State)>;
using TkxGrpButtonDrawIconEvent = std::function<void(TObject* Sender, Integer Index, TCanvas* Canvas, TRect Rect,
                                                     TkxButtonDrawState State, Integer& TextOffset)>;
using TkxGrpButtonReorderEvent = std::function<void(TObject* Sender, Integer OldIndex, Integer NewIndex)>;

// A grid of equal buttons from one flat collection, filling rows from the
// left, scrolled a whole row at a time with a skinned scroll bar that
// exists only while not every row fits. With kxgboGroupStyle one button
// stays selected (ItemIndex); the keys move a focus index; buttons can be
// dragged to another place inside the group.
class TkxSkinButtonGroup : public TkxButtonBarControl, public TkxButtonGroupSite {
    KX_MESSAGE_MAP(TkxSkinButtonGroup, TkxButtonBarControl)

    explicit TkxSkinButtonGroup(TComponent* AOwner);
    ~TkxSkinButtonGroup() override;

    const String& ButtonsSkinDataName() const { return FButtonsSkinDataName; }
    void SetButtonsSkinDataName(const String& Value) { FButtonsSkinDataName = Value; }
    bool UseSkinFont() const { return FUseSkinFont; }
    void SetUseSkinFont(bool Value) { FUseSkinFont = Value; }
    bool ShowBoder() const { return FShowBorder; }
    void SetShowBorder(bool Value);
    bool ShowFocus() const { return FShowFocus; }
    void SetShowFocus(bool Value) { FShowFocus = Value; }
    Integer ButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(Integer Value);
    Integer ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(Integer Value);
    TkxGrpButtonOptions ButtonOptions() const override { return FButtonOptions; }
    void SetGrpButtonOptions(TkxGrpButtonOptions Value);
    TkxGrpButtonItems* Items() const override { return FButtonItems.get(); }
    void SetItems(TkxGrpButtonItems* Value);
    // Only with kxgboGroupStyle; also moves the focus index. An index
    // outside -1 .. the last item is refused, so that no key or click
    // reaches an item that is not there.
    void SetItemIndex(Integer Value);
    Integer FocusIndex() const { return FFocusIndex; }
    Integer HotIndex() const { return FHotIndex; }
    Integer DownIndex() const { return FDownIndex; }
    Integer DragIndex() const { return FDragIndex; }
    bool DragStarted() const { return FDragStarted; }
    // The rows scrolled out at the top.
    Integer HiddenItems() const { return FHiddenItems; }
    Integer InsertLeft() const { return FInsertLeft; }
    Integer InsertTop() const { return FInsertTop; }
    Integer InsertRight() const { return FInsertRight; }
    Integer InsertBottom() const { return FInsertBottom; }

    // Store and repaint.
    void SetOnDrawButton(const TkxGrpButtonDrawEvent& Value);
    void SetOnDrawIcon(const TkxGrpButtonDrawIconEvent& Value);

    TkxGrpButtonDrawEvent OnDrawButton;
    // Stored and published; nothing draws through it.
    TkxGrpButtonDrawIconEvent OnDrawIcon;

    TkxGrpButtonEvent OnButtonClicked;
    TNotifyEvent OnClick;
    TkxGrpButtonEvent OnHotButton;
    TkxGrpButtonDrawEvent OnBeforeDrawButton;
    TkxGrpButtonDrawEvent OnAfterDrawButton;
    TNotifyEvent OnMouseLeave;
    TkxGrpButtonReorderEvent OnReorderButton;

    Integer GetScrollSize() const;
    Integer CalcButtonsPerRow() const;
    Integer CalcRowsSeen() const;
    TRect GetButtonRect(Integer Index) const;
    // The wholly visible button under the point, -1 for none.
    Integer IndexOfButtonAt(Integer X, Integer Y) const;
    void UpdateButton(Integer Index) override;
    void UpdateAllButtons() override;
    void Resize() override;
    void ScrollPosChanged(TScrollCode ScrollCode, Integer ScrollPos) override;
    void ScrollIntoView(Integer Index) override;
    void AdjustScrollBar() override;

    // Arms a drag of the button at Value (refused outside the items).
    void SetDragIndex(Integer Value);
    // The index the dragged button would be put before, -1 for none.
    Integer TargetIndexAt(Integer X, Integer Y) const;
    void SetInsertionPoints(Integer InsertionIndex);
    void RemoveInsertionPoints() override;

    TComponent* SiteComponent() override { return this; }
    void ButtonFreed(TkxGrpButtonItem* Button) override;
    void ChangeSkinData() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    void Assign(TPersistent* Source) override;

protected:
    void CreateHandle() override;
    void Paint() override;
    virtual void DrawButton(Integer Index, TCanvas* Canvas, TRect Rect, TkxButtonDrawState State);
    virtual void DrawSkinButton(Integer Index, TCanvas* Canvas, TRect Rect, TkxButtonDrawState State);
    virtual void DrawStretchSkinButton(Integer Index, TCanvas* Canvas, TRect Rect, TkxButtonDrawState State);
    virtual void DoItemClicked(Integer Index);
    virtual void DoHotButton();
    void DoMouseLeave() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) override;
    void DragDrop(TObject* Source, Integer X, Integer Y) override;
    void DoStartDrag(TDragObject*& DragObject) override;
    void DoEndDrag(TObject* Target, Integer X, Integer Y) override;
    void DoReorderButton(Integer OldIndex, Integer NewIndex);
    void AutoScroll(TScrollCode ScrollCode);

    void WMSetFocus(TMessage& Message);
    void WMKillFocus(TMessage& Message);
    void CMHintShow(TMessage& Message);
    void CNKeyDown(TMessage& Message);

private:
    bool validIndex(Integer Index) const { return Index >= 0 && Index < FButtonItems->Count(); }
    bool canLayOut() const;
    // The group's own record (SkinDataName) and its picture, null without.
    const TkxDataSkinCustomControl* panelRecord(TBitmap** Picture = nullptr) const override;
    void fillArea(TCanvas* C, const TRect& Area);
    void clearHot(bool Notify) override;
    // The pointer's zone at the top or bottom edge during a drag.
    bool inScrollZone(TScrollCode ScrollCode, const TPoint& P, Integer* Wait) const;

    String FButtonsSkinDataName = "resizebutton";
    bool FUseSkinFont = true;
    bool FShowFocus = false;
    Integer FDownIndex = -1;
    Integer FDragIndex = -1;
    TPoint FDragStartPos{};
    bool FDragStarted = false;
    Integer FHiddenItems = 0;
    Integer FHotIndex = -1;
    Integer FInsertLeft = -1, FInsertTop = -1, FInsertRight = -1, FInsertBottom = -1;
    std::unique_ptr<TkxGrpButtonItems> FButtonItems;
    TkxGrpButtonOptions FButtonOptions{gboShowCaptions};
    Integer FButtonWidth = 24;
    Integer FButtonHeight = 24;
};

KX_ENUM(TkxGrpButtonOption, kxgboAllowReorder, kxgboFullSize, kxgboGroupStyle, gboShowCaptions);

} // namespace kx
