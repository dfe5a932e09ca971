// The button item model shared by the category-button bar and the button
// group: button items that follow an action, the bar's categories each
// holding a collection of buttons, and the drawing state handed to the
// bars' owner-draw events. Every change reaches the bar through the
// collections' Update, so the bar only re-lays itself out and repaints.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>

#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsRange.h"
#include "graphics/SkinRenderer.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/graphics/ImageList.h"
#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/controls/ActnList.h"

namespace kx {

enum TkxButtonDrawStateFlag {
    kxbdsSelected,
    kxbdsHot,
    kxbdsFocused,
    kxbdsDown,
    kxbdsDragged,
    kxbdsInsertLeft,
    kxbdsInsertTop,
    kxbdsInsertRight,
    kxbdsInsertBottom
};
using TkxButtonDrawState = TSet<TkxButtonDrawStateFlag>;

class TkxBaseButtonItem;
class TkxButtonItem;
class TkxButtonCategory;
class TkxButtonCategories;
class TkxButtonItemActionLink;
class TkxSkinCategoryButtons;

using TkxButtonItemActionLinkClass = std::function<TkxButtonItemActionLink*(TkxBaseButtonItem* Client)>;

class TkxBaseButtonItem : public TCollectionItem {
public:
    explicit TkxBaseButtonItem(TCollection* Collection);
    ~TkxBaseButtonItem() override;

    void Assign(TPersistent* Source) override;

    TBasicAction* GetAction() const;
    void SetAction(TBasicAction* Value);
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value);
    TkxButtonItemActionLink* ActionLink() const { return FActionLink.get(); }

    bool IsCaptionStored() const;
    bool IsHintStored() const;
    bool IsImageIndexStored() const;
    bool IsOnClickStored() const;

    // The application's own; the library never reads them.
    void* FData = nullptr;
    std::shared_ptr<void> FInterfaceData;
    TNotifyEvent OnClick;

protected:
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);
    // The component that hears when the action goes away.
    virtual TComponent* GetNotifyTarget() const = 0;
    virtual TkxButtonItemActionLinkClass GetActionLinkClass() const;
    virtual void ScrollIntoView() = 0;
    String GetDisplayName() const override;

private:
    friend class TkxButtonItemActionLink;
    void DoActionChange(TObject* Sender);

    std::unique_ptr<TkxButtonItemActionLink> FActionLink;
    Integer FImageIndex = -1;
    String FCaption;
    String FHint;
};

class TkxButtonItemActionLink : public TActionLink {
public:
    explicit TkxButtonItemActionLink(TkxBaseButtonItem* AClient) : TActionLink(AClient), FClient(AClient) {}

    bool IsCaptionLinked() override;
    bool IsHintLinked() override;
    bool IsImageIndexLinked() override;
    bool IsOnExecuteLinked() override;
    void SetCaption(const String& Value) override;
    void SetHint(const String& Value) override;
    void SetImageIndex(Integer Value) override;
    void SetOnExecute(const TNotifyEvent& Value) override;
    // Lets a custom action reword the hint the bar is about to show.
    virtual bool DoShowHint(String& HintStr);

protected:
    TkxBaseButtonItem* FClient;
};

using TkxCategoryReorderEvent =
    std::function<void(TObject* Sender, TkxButtonCategory* SourceCategory, TkxButtonCategory* TargetCategory)>;
using TkxCategoryCollapseEvent = std::function<void(TObject* Sender, TkxButtonCategory* Category)>;

// What the category model needs of the bar that shows it. The bar hears
// every change through these and forgets buttons and categories as they
// are freed, so that none of its hot, pressed, focused or dragged
// references outlives its object.
class TkxCategoryButtonsSite {
public:
    virtual ~TkxCategoryButtonsSite() = default;

    // The bar as a component: event sender, streaming owner and the target
    // of the actions' free notification.
    virtual TComponent* SiteComponent() = 0;
    virtual TCollectionItemFactory GetButtonItemClass() const;
    virtual TCollectionItemFactory GetButtonCategoryClass() const;
    virtual void UpdateButton(TkxButtonItem* Button) = 0;
    virtual void Resize() = 0;
    virtual void UpdateAllButtons() = 0;
    virtual TkxButtonItem* SelectedItem() const = 0;
    virtual void SetSelectedItem(TkxButtonItem* Value) = 0;
    virtual void ScrollIntoView(TkxButtonCategory* Category) = 0;
    virtual void ScrollIntoView(TkxButtonItem* Button) = 0;
    virtual void ButtonFreed(TkxButtonItem* Button) = 0;
    virtual void CategoryFreed(TkxButtonCategory* Category) = 0;
    virtual TkxButtonCategories* Categories() const = 0;

    bool FIgnoreUpdate = false;
    TkxCategoryCollapseEvent OnCategoryCollapase;
    TkxCategoryReorderEvent OnReorderCategory;
};

// A collection of one item class: typed access, and AddItem, which puts an
// item (a new one when null) at Index, -1 meaning the end.
template <class TItem>
class TkxButtonItemCollection : public TCollection {
public:
    using TCollection::TCollection;

    TItem* Add() { return static_cast<TItem*>(TCollection::Add()); }
    TItem* AddItem(TItem* Item, Integer Index) {
        if (!Item) Item = NewItem();
        Item->SetCollection(this);
        if (Index < 0) Index = Count() - 1;
        Item->SetIndex(Index);
        return Item;
    }
    TItem* Insert(Integer Index) { return AddItem(nullptr, Index); }
    TItem* Items(Integer Index) const { return static_cast<TItem*>(TCollection::Items(Index)); }

protected:
    // The item AddItem makes when it is given none.
    virtual TItem* NewItem() { return Add(); }
};

class TkxButtonCollection;

class TkxButtonItem : public TkxBaseButtonItem {
public:
    explicit TkxButtonItem(TCollection* Collection) : TkxBaseButtonItem(Collection) {}
    ~TkxButtonItem() override;

    // The bar that shows the item; null when its categories belong to no bar.
    TkxSkinCategoryButtons* ButtonGroup() const;
    // Whatever shows the item's categories, the bar or another site.
    TkxCategoryButtonsSite* Site() const;
    TkxButtonCategory* GetCategory() const;
    void ScrollIntoView() override;

protected:
    TComponent* GetNotifyTarget() const override;
};

class TkxButtonCollection : public TkxButtonItemCollection<TkxButtonItem> {
public:
    explicit TkxButtonCollection(TkxButtonCategory* ACategory);
    // Frees the buttons while the collection can still tell the bar.
    ~TkxButtonCollection() override;

    TkxButtonCategory* Category() const { return FCategory; }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TkxButtonCategory* FCategory;
};

class TkxButtonCategory : public TCollectionItem {
public:
    explicit TkxButtonCategory(TCollection* Collection);
    ~TkxButtonCategory() override;

    void Assign(TPersistent* Source) override;
    void SetIndex(Integer Value) override;

    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    bool Collapsed() const { return FCollapsed; }
    void SetCollapsed(bool Value);
    TkxButtonCollection* Items() const { return FItems.get(); }
    void SetItems(TkxButtonCollection* Value) { FItems->Assign(Value); }
    TkxButtonCategories* GetCategories() const;
    Integer IndexOf(const String& Caption) const;
    void ScrollIntoView();

    // Written by the bar's layout: the category's first pixel and the one
    // after its last along the flow, unscrolled.
    Integer FStart = 0;
    Integer FEnd = 0;
    void* FData = nullptr;
    std::shared_ptr<void> FInterfaceData;

protected:
    String GetDisplayName() const override;

private:
    String FCaption;
    bool FCollapsed = false;
    std::unique_ptr<TkxButtonCollection> FItems;
};

class TkxButtonCategories : public TkxButtonItemCollection<TkxButtonCategory> {
public:
    explicit TkxButtonCategories(TkxCategoryButtonsSite* ButtonGroup);
    // The bar frees its categories as it goes away: nothing reaches it then.
    ~TkxButtonCategories() override;

    Integer IndexOf(const String& Caption) const;
    TkxCategoryButtonsSite* ButtonGroup() const { return FButtonGroup; }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TkxCategoryButtonsSite* FButtonGroup;
};

enum TkxCatButtonFlow { mwcbfVertical, mwcbfHorizontal };
enum TkxCatButtonOption {
    kxboAllowReorder,
    kxboAllowCopyingButtons,
    kxboFullSize,
    kxboShowCaptions,
    kxboVerticalCategoryCaptions,
    kxboBoldCaptions,
    kxboUsePlusMinus
};
using TkxCatButtonOptions = TSet<TkxCatButtonOption>;

using TkxCatButtonEvent = std::function<void(TObject* Sender, TkxButtonItem* Button)>;
using TkxCatButtonGetHint = std::function<void(TObject* Sender, TkxButtonItem* Button, TkxButtonCategory* Category,
                                               String& HintStr, bool& Handled)>;
using TkxCatButtonDrawEvent = std::function<void(TObject* Sender, TkxButtonItem* Button, TCanvas* Canvas, TRect Rect,
                                                 TkxButtonDrawState State)>;
using TkxCatButtonReorderEvent = std::function<void(TObject* Sender, TkxButtonItem* Button,
                                                    TkxButtonCategory* SourceCategory,
                                                    TkxButtonCategory* TargetCategory)>;
using TkxCatButtonCopyEvent =
    std::function<void(TObject* Sender, TkxButtonItem* SourceButton, TkxButtonItem* CopiedButton)>;

// The screen cursor of a copying drag, and what puts it in the screen's
// table (the first bar made does, and again after the table was reset).
constexpr TCursor crKxCatDragCopy = -23;
void InstallCopyDragCursor();

// What the category-button bar and the button group are alike in: the
// border around their client area from the panel record (or two plain
// rectangles without one) and the non-client messages that size and paint
// it, the mouse-leave tracking, and the repaints made with the drag image
// out of the window.
class TkxButtonBarControl : public TkxSkinControl {
    KX_MESSAGE_MAP(TkxButtonBarControl, TkxSkinControl)

    // 100 x 100, double-buffered, a tab stop that takes child controls and
    // shows drag images. On the systems without a leave message, a timer of
    // 100 ms watches for the pointer to leave.
    explicit TkxButtonBarControl(TComponent* AOwner);

    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    // The images changed: every button shows them anew.
    void ImageListChange(TObject* Sender);
    virtual void UpdateAllButtons() = 0;
    TDragImageList* DragImageList() const { return FDragImageList.get(); }
    TDragImageList* GetDragImages() override { return FDragImageList.get(); }
    // The image list going away is let go of.
    void Notification(TComponent* AComponent, TOperation Operation) override;

    Integer ScrollBarMax() const { return FScrollBarMax; }
    Integer PageAmount() const { return FPageAmount; }
    TkxSkinScrollBar* ScrollBar() const { return FSkinScrollBar; }
    // Moves the view by one step of ScrollCode (ScrollPos for a thumb).
    virtual void ScrollPosChanged(TScrollCode ScrollCode, Integer ScrollPos) = 0;
    // Makes the skinned scroll bar along the bar's flow, or frees it; the
    // layout follows either way.
    void ShowSkinScrollBar(bool Show);
    // Places the scroll bar along the client edge.
    virtual void AdjustScrollBar() = 0;
    virtual void RemoveInsertionPoints() = 0;

protected:
    // The view position one step of ScrollCode away from Pos, kept within
    // 0 .. FScrollBarMax (a thumb position is taken as it comes).
    Integer scrolledPos(TScrollCode ScrollCode, Integer Pos, Integer ScrollPos) const;
    // The scroll bar's thumb to Pos and a repaint of the view.
    void showScrollPos(Integer Pos);
    virtual bool scrollsVertically() const { return true; }
    // Hot button off, telling of it when Notify.
    virtual void clearHot(bool Notify) = 0;
    virtual void DoMouseLeave() = 0;
    // A wheel turn that scrolled nothing: Down is its direction.
    virtual void wheelTurned(TShiftState Shift, bool Down) {
        (void)Shift;
        (void)Down;
    }
    // The wheel scrolls a line, or with Ctrl a page, while the view has
    // rows hidden; with another modifier it goes to wheelTurned.
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    void WMMouseLeave(TMessage& Message);

    // The record the border and the background come from, with its
    // picture; null without a skin.
    virtual const TkxDataSkinCustomControl* panelRecord(TBitmap** Picture = nullptr) const = 0;
    // Into DC (UseDC) or the window's own DC.
    void paintBorder(HDC DC, bool UseDC);
    // Paint runs with the drag image hidden, and the window is updated at
    // once, so that the drag image is never painted into the bar.
    void withDragImageHidden(const std::function<void()>& Paint);
    // The first move inside the control: the leave is watched for.
    void trackMouseLeave();
    // The timer's tick: WM_MOUSELEAVE once the pointer is over another window.
    void OnMouseTimerEvent();

    void WMNCCalcSize(TMessage& Message);
    void WMNCPaint(TMessage& Message);
    void WMSize(TMessage& Message);
    void WMEraseBkgnd(TMessage& Message);
    void CMSENCPaint(TMessage& Message);
    void CMBENCPaint(TMessage& Message);

    bool FShowBorder = false;
    bool FIs9XOS = false;
    std::unique_ptr<TTimer> FMouseTimer;
    bool FMouseInControl = false;
    TkxSkinScrollBar* FSkinScrollBar = nullptr;
    Integer FScrollBarMax = 0;
    Integer FPageAmount = 0;
    TCustomImageList* FImages = nullptr;
    std::unique_ptr<TChangeLink> FImageChangeLink;
    std::unique_ptr<TDragImageList> FDragImageList;

private:
    bool wheelTurn(TShiftState Shift, TPoint MousePos, bool Down);
};

// A bar of image buttons in collapsible categories stacked along its flow,
// scrolled in steps of one caption gutter with a skinned scroll bar that
// exists only while the stack does not fit. It paints itself completely.
class TkxSkinCategoryButtons : public TkxButtonBarControl, public TkxCategoryButtonsSite {
    KX_MESSAGE_MAP(TkxSkinCategoryButtons, TkxButtonBarControl)

    explicit TkxSkinCategoryButtons(TComponent* AOwner);
    ~TkxSkinCategoryButtons() override;

    bool UsesSkinFont() const { return FUseSkinFont; }
    void SetUsesSkinFont(bool Value) { FUseSkinFont = Value; }
    bool ShowBoder() const { return FShowBorder; }
    void SetShowBorder(bool Value);
    const String& ButtonsSkinDataName() const { return FButtonsSkinDataName; }
    void SetButtonsSkinDataName(const String& Value) { FButtonsSkinDataName = Value; }
    const String& CategorySkinDataName() const { return FCategorySkinDataName; }
    void SetCategorySkinDataName(const String& Value) { FCategorySkinDataName = Value; }
    TkxCatButtonFlow ButtonFlow() const { return FButtonFlow; }
    void SetButtonFlow(TkxCatButtonFlow Value);
    Integer ButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(Integer Value);
    Integer ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(Integer Value);
    TkxCatButtonOptions ButtonOptions() const { return FButtonOptions; }
    void SetCatButtonOptions(TkxCatButtonOptions Value);
    TkxButtonCategories* Categories() const override { return FButtonCategories.get(); }
    void SetButtonCategories(TkxButtonCategories* Value);
    TColor HotButtonColor() const { return FHotButtonColor; }
    void SetHotButtonColor(TColor Value);
    TColor RegularButtonColor() const { return FRegularButtonColor; }
    void SetRegularButtonColor(TColor Value);
    TColor SelectedButtonColor() const { return FSelectedButtonColor; }
    void SetSelectedButtonColor(TColor Value);
    // Store and repaint.
    void SetOnDrawButton(const TkxCatButtonDrawEvent& Value);

    TkxCatButtonDrawEvent OnAfterDrawButton;
    TkxCatButtonDrawEvent OnBeforeDrawButton;
    TkxCatButtonDrawEvent OnDrawButton;
    TkxCatButtonEvent OnButtonClicked;
    TkxCatButtonEvent OnHotButton;
    TkxCatButtonEvent OnSelectedItemChange;
    TNotifyEvent OnClick;
    TNotifyEvent OnMouseLeave;
    TkxCatButtonCopyEvent OnCopyButton;
    TkxCatButtonGetHint OnGetHint;
    TkxCatButtonReorderEvent OnReorderButton;

    // Metrics, layout and hit tests.
    void CalcBufferSizes();
    Integer CalcButtonsPerRow() const;
    Integer CalcButtonsPerCol() const;
    Integer CalcCategoryHeight(const TkxButtonCategory* Category, Integer ButtonsPerRow) const;
    Integer CalcCategoryWidth(const TkxButtonCategory* Category, Integer ButtonsPerCol) const;
    void GetCategoryBounds(const TkxButtonCategory* Category, Integer StartingPos, TRect& CategoryBounds,
                           TRect& ButtonBounds) const;
    Integer GetScrollSize() const;
    Integer GetScrollOffset() const { return FSCROLLBARPOS * FGutterSize; }
    TRect GetCategoryRect(const TkxButtonCategory* Category) const;
    // A button of a collapsed category has no place of its own: its
    // category's rectangle stands for it.
    TRect GetButtonRect(const TkxButtonItem* Button) const;
    static TRect GetChevronBounds(const TRect& R) { return {R.Left + 2, R.Top + 2, R.Left + 15, R.Top + 15}; }
    Integer GetIndexOfFirstCategory() const;
    TkxButtonCategory* GetCategoryAt(Integer X, Integer Y) const;
    TkxButtonItem* GetButtonAt(Integer X, Integer Y, TkxButtonCategory* Category = nullptr) const;
    void UpdateButton(TkxButtonItem* Button) override;
    void UpdateAllButtons() override;
    void Resize() override;
    Integer CollapsedHeight() const { return FCollapsedHeight; }
    Integer GutterSize() const { return FGutterSize; }
    Integer SideBufferSize() const { return FSideBufferSize; }

    // Scrolling, in gutter steps.
    Integer GetScrollPos() const { return FSCROLLBARPOS; }
    void SetScrollPos(Integer Value);
    void ScrollPosChanged(TScrollCode ScrollCode, Integer ScrollPos) override;
    void ScrollIntoView(TkxButtonItem* Button) override;
    void ScrollIntoView(TkxButtonCategory* Category) override;
    void ScrollRectIntoView(const TRect& R);
    void AdjustScrollBar() override;

    // Selection, focus and what the mouse holds.
    TkxButtonItem* SelectedItem() const override { return FSelectedItem; }
    void SetSelectedItem(TkxButtonItem* Value) override;
    TkxButtonItem* FocusedItem() const { return FFocusedItem; }
    void SetFocusedItem(TkxButtonItem* Value);
    TkxButtonItem* HotButton() const { return FHotButton; }
    TkxButtonItem* DownButton() const { return FDownButton; }
    TkxButtonItem* DragButton() const { return FDragButton; }
    TkxButtonCategory* DragCategory() const { return FDragCategory; }
    bool DragStarted() const { return FDragStarted; }
    TkxButtonItem* InsertLeft() const { return FInsertLeft; }
    TkxButtonItem* InsertTop() const { return FInsertTop; }
    TkxButtonItem* InsertRight() const { return FInsertRight; }
    TkxButtonItem* InsertBottom() const { return FInsertBottom; }
    TkxButtonItem* GetNextButtonInGroup(TkxButtonItem* Button, bool Forward) const;
    TkxButtonItem* GetNextButton(TkxButtonItem* Button, bool Forward) const;

    // Drag and drop inside the bar.
    void SetDragButton(TkxButtonItem* Value);
    void GetTargetAt(Integer X, Integer Y, TkxButtonItem*& TargetButton, TkxButtonCategory*& TargetCategory) const;
    void SetInsertionButton(TkxButtonItem* InsertionButton, TkxButtonCategory* InsertionCategory);
    void RemoveInsertionPoints() override;

    TComponent* SiteComponent() override { return this; }
    void ButtonFreed(TkxButtonItem* Button) override;
    void CategoryFreed(TkxButtonCategory* Category) override;
    void ChangeSkinData() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    void Assign(TPersistent* Source) override;

    // Painting pieces, open to the drag picture and the tests.
    void DrawCategory(TkxButtonCategory* Category, TCanvas* Canvas, Integer StartingPos);
    virtual void DrawButton(TkxButtonItem* Button, TCanvas* Canvas, TRect Rect, TkxButtonDrawState State);

protected:
    virtual void DoBeginDrag(bool Immediate, Integer Threshold) { BeginDrag(Immediate, Threshold); }
    virtual void DoCopyButton(TkxButtonItem* Button, TkxButtonCategory* TargetCategory, TkxButtonItem* TargetButton);
    virtual void DoHotButton();
    void DoMouseLeave() override;
    virtual void DoReorderButton(TkxButtonItem* Button, TkxButtonCategory* TargetCategory,
                                 TkxButtonItem* TargetButton);
    virtual void DoReorderCategory(TkxButtonCategory* SourceCategory, TkxButtonCategory* TargetCategory);
    virtual void DoItemClicked(TkxButtonItem* Button);
    virtual void DoSelectedItemChanged(TkxButtonItem* Button);
    virtual bool GetAllowReorder() const { return FButtonOptions.Contains(kxboAllowReorder); }

    void CreateHandle() override;
    void Paint() override;
    void DrawSkinCategory(TkxButtonCategory* Category, TCanvas* Canvas, Integer StartingPos);
    void DrawSkinButton(TkxButtonItem* Button, TCanvas* Canvas, TRect Rect, TkxButtonDrawState State);
    void DrawStretchSkinButton(TkxButtonItem* Button, TCanvas* Canvas, TRect Rect, TkxButtonDrawState State);
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void wheelTurned(TShiftState Shift, bool Down) override;
    void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) override;
    void DragDrop(TObject* Source, Integer X, Integer Y) override;
    void DoStartDrag(TDragObject*& DragObject) override;
    void DoEndDrag(TObject* Target, Integer X, Integer Y) override;
    void BeginAutoDrag() override;
    void AutoScroll(TScrollCode ScrollCode);
    bool ShouldScrollDown(Integer& Wait) const;
    bool ShouldScrollUp(Integer& Wait) const;
    Integer GetScrollBuffer() const { return std::max(2 * FGutterSize, 6); }

    void CMFontChanged(TMessage& Message);
    void WMSetFocus(TMessage& Message);
    void WMKillFocus(TMessage& Message);
    void CMHintShow(TMessage& Message);
    void CNKeyDown(TMessage& Message);

private:
    bool canLayOut() const;
    bool vertical() const { return FButtonFlow == mwcbfVertical; }
    bool scrollsVertically() const override { return vertical(); }
    // The row length of a category for the keys and the marks: buttons per
    // row in vertical flow, the category's columns in horizontal flow.
    Integer rowLength(const TkxButtonCategory* Category) const;
    const TkxDataSkinCustomControl* panelRecord(TBitmap** Picture = nullptr) const override;
    void drawCaption(TkxButtonCategory* Category, TCanvas* Canvas, const TRect& R, TFont* Font,
                     TCanvas* MeasureOn, Integer BottomInset);
    void drawMark(TkxButtonCategory* Category, TCanvas* Canvas, const TRect& Chevron, TColor Color);
    void drawButtons(TkxButtonCategory* Category, TCanvas* Canvas, const TRect& Buttons, TPoint Offset);
    void clearHot(bool Notify) override;
    void moveTo(TkxButtonItem* Button);
    bool isDragSource(TObject* Source) const;
    // Categories after (or before) Index that have buttons.
    TkxButtonCategory* nextWithButtons(Integer Index, bool Forward) const;

    String FButtonsSkinDataName = "resizetoolbutton";
    String FCategorySkinDataName = "resizetoolpanel";
    TkxCatButtonFlow FButtonFlow = mwcbfVertical;
    Integer FCollapsedHeight = 0;
    TkxButtonItem* FDownButton = nullptr;
    TkxButtonItem* FDragButton = nullptr;
    TkxButtonCategory* FDragCategory = nullptr;
    TPoint FDragStartPos{};
    bool FDragStarted = false;
    Integer FGutterSize = 0;
    Integer FSideBufferSize = 0;
    TkxButtonItem* FHotButton = nullptr;
    TkxButtonItem* FInsertLeft = nullptr;
    TkxButtonItem* FInsertTop = nullptr;
    TkxButtonItem* FInsertRight = nullptr;
    TkxButtonItem* FInsertBottom = nullptr;
    Integer FSCROLLBARPOS = 0;
    std::unique_ptr<TkxButtonCategories> FButtonCategories;
    TkxCatButtonOptions FButtonOptions{kxboShowCaptions, kxboVerticalCategoryCaptions};
    Integer FButtonWidth = 24;
    Integer FButtonHeight = 24;
    TkxButtonItem* FSelectedItem = nullptr;
    TkxButtonItem* FFocusedItem = nullptr;
    TColor FHotButtonColor = kxDefHotColor;
    TColor FSelectedButtonColor = 0;
    TColor FRegularButtonColor = 0;
    bool FUseSkinFont = true;
};

KX_ENUM(TkxCatButtonFlow, mwcbfVertical, mwcbfHorizontal);
KX_ENUM(TkxCatButtonOption, kxboAllowReorder, kxboAllowCopyingButtons, kxboFullSize, kxboShowCaptions,
        kxboVerticalCategoryCaptions, kxboBoldCaptions, kxboUsePlusMinus);

// What the category-button bar and the button group share: the panel
// background, the border of the non-client area, the skinned button face
// and the blocking auto-scroll of a drag.
namespace buttonbars {

// The client part of Panel's picture (ClRect inside SkinRect) stretched by
// its StretchType or tiled from Fill's top-left over Fill, drawn only
// inside Area. Nothing for an area under a pixel or a part outside the
// picture.
void FillPanelBackground(TCanvas* Canvas, const TRect& Area, const TRect& Fill, TBitmap* Picture,
                         const TkxDataSkinCustomControl& Panel);

// WM_NCCALCSIZE with a border: the client shrinks by the record's frame,
// or by 2 on every side without one.
void ShrinkByBorder(TMessage& Message, const TkxDataSkinCustomControl* Panel);
// The border of a W x H control into DC: the record's four frame strips,
// or without a picture two rectangles in clBtnShadow and clBtnFace.
void PaintBorder(HDC DC, Integer W, Integer H, const TkxDataSkinCustomControl* Panel, TBitmap* Picture);

// What a skinned button face is drawn from: the record's state rectangle
// (an empty one falls back to SkinRect) and font colour, and whether the
// face is built by stretching (a record of the bar's own name) rather than
// by nine parts.
struct TSkinButtonFace {
    const TkxDataSkinButtonControl* Record = nullptr;
    TBitmap* Picture = nullptr;
    TRect Source{};
    TColor FontColor = 0;
    bool Stretch = false;
};
// Record's face: its down rectangle and font colour when Pressed, else its
// active ones when Lit, else its normal ones.
TSkinButtonFace FaceOf(const TkxDataSkinButtonControl* Record, TBitmap* Picture, bool Pressed, bool Lit,
                       bool Stretch);
// The face of R into Canvas, composed off-screen and copied in one step,
// with the glyph and (when Caption is not empty) the caption inside the
// placed client rectangle; FocusRect draws the focus rectangle on that
// rectangle grown by 1. Font is the control's font, taken over by the
// record's font when UseSkinFont is on.
void DrawSkinButtonFace(TCanvas* Canvas, const TRect& R, const TSkinButtonFace& Face, const TFont* Font,
                        bool UseSkinFont, const TkxSkinData* SD, const String& Caption, bool ShowCaption,
                        Integer ImageIndex, TCustomImageList* Images, bool FocusRect);

// The blocking auto-scroll of a drag near an edge. Zone answers whether
// the pointer is still in the zone and, when it is, the interval between
// steps; Step scrolls one line and repaints. The first step runs at once;
// each later one waits until its interval has passed since the start of
// the step before (tick differences taken modulo 2^32), sleeping the rest.
void RunAutoScroll(const std::function<bool(Integer& Wait)>& Zone, const std::function<void()>& Step);

// The pointer in Control's client coordinates.
TPoint CursorInClient(const TControl* Control);
// Whether Ctrl is held.
bool CtrlDown();

} // namespace buttonbars

} // namespace kx
