// Controls: TControl (windowless or windowed), TWinControl (owns a window),
// TGraphicControl (painted by its parent), TCustomControl (a window with a
// canvas). Everything a control does passes through its WindowProc as a
// TMessage and reaches the handler methods by number, then DefaultHandler.
//
// Painting: a TCustomControl overrides Paint (drawing on Canvas) or
// PaintWindow(DC); a TGraphicControl overrides Paint and draws on Canvas,
// which is then the parent's paint DC with the origin moved to the control
// and clipped to its bounds. Window creation: override CreateParams to
// change styles, class style or class name; CreateWnd/DestroyWnd around the
// window's life; RecreateWnd rebuilds the window and keeps WindowProc.
// A window made by a control is destroyed by ~TWinControl, when the derived
// parts are gone already: a class whose handlers must see WM_DESTROY of its
// window calls DestroyHandle() in its own destructor (forms do).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/classes/Properties.h"
#include "platform/controls/ActnList.h"
#include "platform/controls/ControlIndex.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/Menus.h"
#include "platform/graphics/Graphics.h"
#include "platform/win/Windows.h"

namespace kx {

class TWinControl;
class TControl;
class TCustomForm;
class TControlCanvas;
class TControlActionLink;
class TDragObject;
class TBaseDragControlObject;
class TDragImageList;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
using TAlignSet = TSet<TAlign>;

enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TControlStyleFlag {
    csAcceptsControls,
    csCaptureMouse,
    csDesignInteractive,
    csClickEvents,
    csFramed,
    csSetCaption,
    csOpaque,
    csDoubleClicks,
    csFixedWidth,
    csFixedHeight,
    csNoDesignVisible,
    csReplicatable,
    csNoStdEvents,
    csDisplayDragImage,
    csReflector,
    csActionClient,
    csMenuEvents,
    csNeedsBorderPaint,
    csParentBackground,
    csPannable,
    csAlignWithMargins,
    csGestures,
    csPaintBlackOpaqueOnGlass,
    csOverrideStylePaint
};
using TControlStyle = TSet<TControlStyleFlag>;

enum TControlStateFlag {
    csLButtonDown,
    csClicked,
    csPalette,
    csReadingState,
    csAlignmentNeeded,
    csFocusing,
    csCreating,
    csPaintCopy,
    csCustomPaint,
    csDestroyingHandle,
    csDocking,
    csDesignerHide,
    csPanning,
    csRecreating,
    csAligning,
    csGlassPaint,
    csPrintClient
};
using TControlState = TSet<TControlStateFlag>;

// Cursor numbers of the screen's cursor table.
using TCursor = SmallInt;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSize = -22;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

using TModalResult = Integer;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;
constexpr TModalResult mrClose = 11;

using TCaption = String;

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, Integer X, Integer Y)>;
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, Integer WheelDelta, TPoint MousePos, bool& Handled)>;
// What moved a scroll bar, as its OnScroll tells it.
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
using TMouseWheelUpDownEvent = std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
using TCanResizeEvent = std::function<void(TObject* Sender, Integer& NewWidth, Integer& NewHeight, bool& Resize)>;
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;
using TConstrainedResizeEvent =
    std::function<void(TObject* Sender, Integer& MinWidth, Integer& MinHeight, Integer& MaxWidth, Integer& MaxHeight)>;

enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
enum TDragMode { dmManual, dmAutomatic };
enum TDragKind { dkDrag, dkDock };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, Integer X, Integer Y)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, Integer X, Integer Y)>;
// The handler may give a drag object of its own (it stays the handler's to
// free); without one the drag carries a TDragControlObject of the control.
using TStartDragEvent = std::function<void(TObject* Sender, TDragObject*& DragObject)>;
// Docking is not implemented: a dock object is never made, and the dock
// events are only kept, so that form files that set them load and save.
class TDragDockObject;
using TStartDockEvent = std::function<void(TObject* Sender, TDragDockObject*& DragObject)>;
using TEndDockEvent = std::function<void(TObject* Sender, TObject* Target, Integer X, Integer Y)>;

// What CM_DRAG asks of a control (WParam); LParam is a TDragRec*.
enum TDragMessage { dmDragEnter, dmDragLeave, dmDragMove, dmDragDrop, dmDragCancel, dmFindTarget };
struct TDragRec {
    TPoint Pos; // the pointer on the screen
    TDragObject* Source = nullptr;
    TObject* Target = nullptr;
    bool Docking = false;
};

// The pointer's settings, as Mouse() gives them to every control: how far a
// press must move before a drag that waits for it starts, and whether an
// automatic drag starts at once instead.
class TMouse {
public:
    bool DragImmediate() const { return FDragImmediate; }
    void SetDragImmediate(bool Value) { FDragImmediate = Value; }
    Integer DragThreshold() const { return FDragThreshold; }
    void SetDragThreshold(Integer Value) { FDragThreshold = Value; }
    TPoint CursorPos() const;
    void SetCursorPos(const TPoint& Value);

private:
    bool FDragImmediate = true;
    Integer FDragThreshold = 5;
};
// Made on first use; ResetApplication puts the defaults back.
TMouse* Mouse();
using TWndMethod = std::function<void(TMessage& Message)>;

// Minimum and maximum sizes; 0 means no limit.
class TSizeConstraints : public TPersistent {
public:
    Integer MaxHeight() const { return FMaxHeight; }
    Integer MaxWidth() const { return FMaxWidth; }
    Integer MinHeight() const { return FMinHeight; }
    Integer MinWidth() const { return FMinWidth; }
    void SetMaxHeight(Integer Value);
    void SetMaxWidth(Integer Value);
    void SetMinHeight(Integer Value);
    void SetMinWidth(Integer Value);
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;

private:
    void Change();
    Integer FMaxHeight = 0, FMaxWidth = 0, FMinHeight = 0, FMinWidth = 0;
};

// Space kept around a control aligned with AlignWithMargins.
class TMargins : public TPersistent {
public:
    Integer Left() const { return FLeft; }
    Integer Top() const { return FTop; }
    Integer Right() const { return FRight; }
    Integer Bottom() const { return FBottom; }
    void SetLeft(Integer Value) { Set(FLeft, Value); }
    void SetTop(Integer Value) { Set(FTop, Value); }
    void SetRight(Integer Value) { Set(FRight, Value); }
    void SetBottom(Integer Value) { Set(FBottom, Value); }
    void SetBounds(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom) {
        FLeft = ALeft;
        FTop = ATop;
        FRight = ARight;
        Set(FBottom, ABottom, true);
    }
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;

private:
    void Set(Integer& Field, Integer Value, bool Force = false) {
        if (Field == Value && !Force) return;
        Field = Value;
        if (OnChange) OnChange(this);
    }
    Integer FLeft = 3, FTop = 3, FRight = 3, FBottom = 3;
};

// Chained replacement of a control's WindowProc. Install puts Method in
// front of the WindowProc in place; Method hands what it passes on to
// CallPrevious. Remove takes out this link only: when WindowProc is still
// this link, the previous method comes back; when something replaced
// WindowProc after it, the link stays where it is as a plain pass-through,
// so the later one keeps working and keeps reaching the earlier ones.
// The hook never touches a control that is being destroyed.
class TWindowProcHook {
public:
    TWindowProcHook() = default;
    ~TWindowProcHook() { Remove(); }
    TWindowProcHook(const TWindowProcHook&) = delete;
    TWindowProcHook& operator=(const TWindowProcHook&) = delete;

    void Install(TControl* Control, TWndMethod Method);
    void Remove();
    bool Installed() const { return FLink != nullptr; }
    // WindowProc is this link itself, not a later replacement.
    bool IsCurrent() const;
    void CallPrevious(TMessage& Message) const;
    const TWndMethod& Previous() const;

private:
    struct TLink {
        TWndMethod Method;
        TWndMethod Previous;
        bool Active = true;
    };
    struct TCall {
        std::shared_ptr<TLink> Link;
        void operator()(TMessage& Message) const;
    };
    TControl* FControl = nullptr;
    std::shared_ptr<TLink> FLink;
};

class TControl : public TComponent {
public:
    // Message dispatch root (see ControlMessages.h).
    using TMessageMapBase = void;
    static const TMessageMap& ClassMessageMap();
    virtual const TMessageMap& GetMessageMap() const { return ClassMessageMap(); }

    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    // ---- messages ----
    TWndMethod WindowProc;
    LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
    virtual void WndProc(TMessage& Message);
    // What WindowProc holds until something replaces it: a message sender
    // that finds it there knows nothing stands between it and WndProc.
    struct TOwnWndProc {
        TControl* Self;
        void operator()(TMessage& Message) const { Self->WndProc(Message); }
    };
    bool WindowProcIsOwn() const {
        const TOwnWndProc* own = WindowProc.target<TOwnWndProc>();
        return own && own->Self == this;
    }
    // Handler by number, else DefaultHandler.
    void Dispatch(TMessage& Message);
    virtual void DefaultHandler(TMessage& Message);
    template <typename Self>
    void InheritedMessage(TMessage& Message) {
        DispatchFrom(BaseMessageMapOf<typename Self::TMessageMapBase>(), Message);
    }
    template <typename Self, typename View>
    void InheritedMessage(View& Message) {
        InheritedMessage<Self>(Message.Message);
    }

    // ---- parent and geometry ----
    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);
    Integer Left() const { return FLeft; }
    Integer Top() const { return FTop; }
    Integer Width() const { return FWidth; }
    Integer Height() const { return FHeight; }
    void SetLeft(Integer Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(Integer Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(Integer Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(Integer Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    virtual void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
    TRect BoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
    void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
    virtual TRect GetClientRect() const;
    TRect ClientRect() const { return GetClientRect(); }
    Integer ClientWidth() const { return ClientRect().Width(); }
    Integer ClientHeight() const { return ClientRect().Height(); }
    void SetClientWidth(Integer Value) { SetClientSize({Value, ClientHeight()}); }
    void SetClientHeight(Integer Value) { SetClientSize({ClientWidth(), Value}); }
    virtual TPoint GetClientOrigin() const;
    TPoint ClientOrigin() const { return GetClientOrigin(); }
    TPoint ClientToScreen(const TPoint& P) const;
    TPoint ScreenToClient(const TPoint& P) const;
    TPoint ClientToParent(const TPoint& P, TWinControl* AParent = nullptr) const;

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value);
    TSizeConstraints* Constraints() const { return FConstraints.get(); }
    TMargins* Margins() const { return FMargins.get(); }
    void SetMargins(TMargins* Value) { FMargins->Assign(Value); }
    bool AlignWithMargins() const { return FAlignWithMargins; }
    void SetAlignWithMargins(bool Value);
    bool AutoSize() const { return FAutoSize; }
    virtual void SetAutoSize(bool Value);

    // ---- state ----
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    void Show();
    void Hide();
    virtual bool Showing() const;
    bool Enabled() const { return GetEnabled(); }
    void SetEnabled(bool Value) { SetEnabledValue(Value); }
    String Caption() const { return GetText(); }
    void SetCaption(const String& Value) { SetText(Value); }
    String Text() const { return GetText(); }
    void SetText(const String& Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    bool IsColorStored() const { return !FParentColor; }
    bool IsFontStored() const { return !FParentFont; }
    bool IsShowHintStored() const { return !FParentShowHint; }
    void SetParentColor(bool Value);
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool Value);
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* Value);
    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle Value);
    TControlState ControlState() const { return FControlState; }
    void SetControlState(TControlState Value) { FControlState = Value; }
    bool MouseCapture() const;
    void SetMouseCapture(bool Value);
    bool IsControl() const { return FIsControl; }
    void SetIsControl(bool Value) { FIsControl = Value; }

    TBasicAction* Action() const;
    void SetAction(TBasicAction* Value);
    TControlActionLink* ActionLink() const { return FActionLink; }

    // ---- painting ----
    virtual void Invalidate();
    virtual void Update();
    virtual void Repaint();
    void Refresh() { Repaint(); }
    void BringToFront() { SetZOrder(true); }
    void SendToBack() { SetZOrder(false); }
    virtual void SetZOrder(bool TopMost);

    virtual void Click();
    virtual void DblClick();
    virtual void InitiateAction();
    void UpdateLinkedAction() override {
        if (FActionLink) InitiateAction();
    }
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    // Joins the parent being read before the control's own properties.
    void ReadState(TReader& Reader) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    TNotifyEvent OnResize;
    TCanResizeEvent OnCanResize;
    TContextPopupEvent OnContextPopup;
    TConstrainedResizeEvent OnConstrainedResize;
    // Drag and drop inside the application (DragDrop.cpp); docking is not
    // implemented, its properties exist so that form files that set them load.
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;
    TStartDragEvent OnStartDrag;
    TStartDockEvent OnStartDock;
    TEndDockEvent OnEndDock;

    TBiDiMode BiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode Value);
    bool ParentBiDiMode() const { return FParentBiDiMode; }
    void SetParentBiDiMode(bool Value);
    bool IsBiDiModeStored() const { return !FParentBiDiMode; }
    bool UseRightToLeftAlignment() const { return FBiDiMode == bdRightToLeft; }
    bool UseRightToLeftReading() const { return FBiDiMode != bdLeftToRight; }
    bool UseRightToLeftScrollBar() const {
        return FBiDiMode == bdRightToLeft || FBiDiMode == bdRightToLeftNoAlign;
    }
    // DT_RIGHT / DT_RTLREADING adjusted for the reading order.
    UINT DrawTextBiDiModeFlags(UINT Flags) const;
    UINT DrawTextBiDiModeFlagsReadingOnly() const;
    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode Value) { FDragMode = Value; }
    TDragKind DragKind() const { return FDragKind; }
    void SetDragKind(TDragKind Value) { FDragKind = Value; }
    TCursor DragCursor() const { return FDragCursor; }
    void SetDragCursor(TCursor Value) { FDragCursor = Value; }
    // Starts dragging the control: at once, or once the pointer has moved
    // Threshold pixels (-1: Mouse()'s) from where it is. Nothing happens
    // while another drag runs. The pointer is captured until the left
    // button comes up (a drop), or Escape or a right press cancels.
    void BeginDrag(bool Immediate, Integer Threshold = -1);
    bool Dragging() const;
    // Ends this control's drag: dropped where the pointer is, or cancelled.
    void EndDrag(bool Drop);
    // What a target does when a drag comes to it: OnDragDrop.
    virtual void DragDrop(TObject* Source, Integer X, Integer Y);
    // The images a drag of this control shows (none by default).
    virtual TDragImageList* GetDragImages() { return nullptr; }
    // Performs CM_CHANGED with the control, which containers hear.
    void Changed();

protected:
    friend class TWinControl;
    friend class TControlActionLink;
    void DispatchFrom(const TMessageMap* map, TMessage& Message);

    virtual String GetText() const;
    virtual void SetTextValue(const String& Value);
    virtual bool GetEnabled() const { return FEnabled; }
    virtual void SetEnabledValue(bool Value);
    virtual void SetClientSize(TSize Value);
    virtual bool CanResize(Integer& NewWidth, Integer& NewHeight);
    virtual bool CanAutoSize(Integer& NewWidth, Integer& NewHeight);
    virtual void ConstrainedResize(Integer& MinWidth, Integer& MinHeight, Integer& MaxWidth, Integer& MaxHeight);
    bool CheckNewSize(Integer& NewWidth, Integer& NewHeight);
    void DoConstrainedResize(Integer& NewWidth, Integer& NewHeight);
    virtual void AdjustSize();
    virtual void RequestAlign();
    virtual void Resize();
    virtual void VisibleChanging() {}
    void UpdateAnchorRules();
    void InvalidateControl(bool IsVisible, bool IsOpaque);
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);
    void DoActionChange(TObject* Sender);

    // Mouse and key dispatchers.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    virtual void MouseMove(TShiftState Shift, Integer X, Integer Y);
    // OnMouseWheel first; a turn it leaves unhandled goes on to
    // DoMouseWheelDown (towards the user) or DoMouseWheelUp, which ask
    // their events.
    virtual bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos);
    virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
    virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
    virtual void MouseEnter() { if (OnMouseEnter) OnMouseEnter(this); }
    virtual void MouseLeave() { if (OnMouseLeave) OnMouseLeave(this); }
    virtual void DoContextPopup(TPoint MousePos, bool& Handled);
    virtual TPopupMenu* GetPopupMenu() const { return FPopupMenu; }

    // Drag and drop. BeginAutoDrag starts the drag of DragMode dmAutomatic
    // on a left press. DragOver answers whether the control takes what is
    // dragged over it (X, Y in its client coordinates); by default it does
    // when it has an OnDragOver, which may say otherwise. DoStartDrag and
    // DoEndDrag come at the two ends of the control's own drag (Target null
    // when the drop was refused or the drag cancelled); DragCanceled before
    // DoEndDrag when it did not drop.
    friend class TBaseDragControlObject;
    virtual void BeginAutoDrag();
    virtual void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept);
    virtual void DoStartDrag(TDragObject*& DragObject);
    virtual void DoEndDrag(TObject* Target, Integer X, Integer Y);
    virtual void DragCanceled() {}
    void CMDrag(TMessage& Message);

    // Message handlers.
    void WMLButtonDown(TWMMouse& Message);
    void WMLButtonDblClk(TWMMouse& Message);
    void WMLButtonUp(TWMMouse& Message);
    void WMRButtonDown(TWMMouse& Message);
    void WMRButtonDblClk(TWMMouse& Message);
    void WMRButtonUp(TWMMouse& Message);
    void WMMButtonDown(TWMMouse& Message);
    void WMMButtonDblClk(TWMMouse& Message);
    void WMMButtonUp(TWMMouse& Message);
    void WMMouseMove(TWMMouse& Message);
    void WMMouseWheel(TWMMouseWheel& Message);
    void WMContextMenu(TWMContextMenu& Message);
    void WMCancelMode(TMessage& Message);
    void WMWindowPosChanged(TWMWindowPosMsg& Message);
    void CMEnabledChanged(TMessage& Message);
    void CMVisibleChanged(TMessage& Message);
    void CMColorChanged(TMessage& Message);
    void CMFontChanged(TMessage& Message);
    void CMParentColorChanged(TMessage& Message);
    void CMParentFontChanged(TMessage& Message);
    void CMParentShowHintChanged(TMessage& Message);
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void CMHitTest(TMessage& Message);
    void CMMouseWheel(TMessage& Message);
    void CMParentBiDiModeChanged(TMessage& Message);

    void SendCancelMode(TControl* Sender);
    void FontChanged(TObject* Sender);
    void DoMouseDown(TWMMouse& Message, TMouseButton Button, TShiftState Shift);
    void DoMouseUp(TWMMouse& Message, TMouseButton Button);

    TWinControl* FParent = nullptr;
    Integer FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TAlign FAlign = alNone;
    TAnchors FAnchors{akLeft, akTop};
    // Whether the parent's alignment may move this control: it aligns, or
    // some anchor other than the left and top holds it.
    bool MayBeAligned() const { return FAlign != alNone || FAnchors != TAnchors{akLeft, akTop}; }
    void SetAlignAndAnchors(TAlign Align, TAnchors Anchors);
    // The bounds and the parent's client size when the anchors were last
    // taken: parent resizes move or stretch the control from these.
    TRect FAnchorBounds;
    TSize FOriginalParentSize;
    bool FAnchorMove = false;
    std::unique_ptr<TSizeConstraints> FConstraints;
    std::unique_ptr<TMargins> FMargins;
    bool FAlignWithMargins = false;
    bool FAutoSize = false;
    bool FVisible = true;
    bool FEnabled = true;
    String FText;
    TColor FColor;
    bool FParentColor = true;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    TCursor FCursor = crDefault;
    TBiDiMode FBiDiMode = bdLeftToRight;
    bool FParentBiDiMode = true;
    TDragMode FDragMode = dmManual;
    TDragKind FDragKind = dkDrag;
    TCursor FDragCursor = crDrag;
    String FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TPopupMenu* FPopupMenu = nullptr;
    TControlStyle FControlStyle;
    TControlState FControlState;
    bool FIsControl = false;
    TControlActionLink* FActionLink = nullptr;
};

// Ends the drag that runs, if one does, without a drop.
void CancelDrag();

// The control that has the mouse captured, windowless ones included.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);
// The control (windowed or not) the pointer is over, as the CM_MOUSEENTER /
// CM_MOUSELEAVE pair last announced.
TControl* GetMouseControl();
// Moves the pointer's control, sending CM_MOUSELEAVE and CM_MOUSEENTER
// (LParam 0 to the control itself, the control to each of its parents).
void SetMouseControl(TControl* Control);
// The control object of a window of ours, or null.
TWinControl* FindControl(HWND Handle);
TControl* FindVCLWindow(const TPoint& Pos);
TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled);
TShiftState MouseKeysToShiftState(WPARAM Keys);
TCustomForm* GetParentForm(const TControl* Control);

// Gives back the DCs that control canvases took for a window (null: all).
void FreeDeviceContexts(HWND Window);

// The window-creation description a control's CreateParams fills in.
struct TCreateParams {
    String Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    Integer X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = nullptr;
    void* Param = nullptr;
    WNDCLASS WindowClass;
    String WinClassName;
};

enum TBorderStyleValue { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TFormBorderStyle = TBorderStyleValue;
using TBorderStyle = TBorderStyleValue;

class TWinControl : public TControl {
    KX_MESSAGE_MAP(TWinControl, TControl)

    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    HWND Handle();
    HWND WindowHandle() const { return FHandle; }
    bool HandleAllocated() const { return FHandle != nullptr; }
    // SendMessage to the window. While the window's procedure is the class
    // library's and WindowProc is the control's own, the message goes
    // straight to WndProc, without the look-ups of the window and of its
    // control; a window subclassed or a WindowProc replaced takes the
    // ordinary way.
    LRESULT SendToWindow(UINT Msg, WPARAM WParam, LPARAM LParam);
    // SendToWindow to each windowed child that has a window, back to front.
    // The handlers may free, remove or add children: each child that was
    // there when the walk began and still is gets the message once, none
    // twice, none freed.
    void SendToWindowedChildren(UINT Msg, WPARAM WParam, LPARAM LParam);
    void HandleNeeded();
    void RecreateWnd();
    HWND ParentWindow() const { return FParentWindow; }
    void SetParentWindow(HWND Value);

    // Counts the changes of the windowless children: equal counts, none
    // came, went, moved, sized, showed, hid or changed its style between.
    uint64_t WindowlessControlChanges() const { return FControlIndex.Changes() + FChildLooks; }
    Integer ControlCount() const { return static_cast<Integer>(FControls.size() + FWinControls.size()); }
    // Controls(0) up to this are the windowless ones, the rest windowed.
    Integer WindowlessControlCount() const { return static_cast<Integer>(FControls.size()); }
    // Back to front: the windowless children, then the windowed ones.
    // A parent's walks of its many controls read the windowless ones
    // without a call.
    TControl* Controls(Integer Index) const {
        if (Index >= 0 && static_cast<size_t>(Index) < FControls.size()) return FControls[static_cast<size_t>(Index)];
        return WinControlAt(Index);
    }
    Integer IndexOfControl(const TControl* Control) const;
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    bool ContainsControl(const TControl* Control) const;
    TControl* ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls = false) const;
    void Broadcast(TMessage& Message);
    void NotifyControls(UINT Msg);
    void PaintControls(HDC DC, TControl* First);
    // Draws the control and its children into a DC at (X, Y).
    void PaintTo(HDC DC, Integer X, Integer Y);
    void ScrollBy(Integer DeltaX, Integer DeltaY);

    // Alignment.
    void DisableAlign() { ++FAlignLevel; }
    void EnableAlign();
    void Realign();
    bool AlignDisabled() const { return FAlignLevel > 0; }

    // Focus and tab order.
    Integer TabOrder() const;
    void SetTabOrder(Integer Value);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value);
    virtual bool CanFocus() const;
    virtual bool Focused() const;
    virtual void SetFocus();
    void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
    TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent) const;
    void GetTabOrderList(std::vector<TWinControl*>& List) const;
    virtual void SelectFirst();

    bool Showing() const override { return FShowing; }
    TRect GetClientRect() const override;
    TPoint GetClientOrigin() const override;
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    void Invalidate() override;
    void Update() override;
    void Repaint() override;
    void SetZOrder(bool TopMost) override;
    void SetZOrderPosition(Integer Position);
    void SetParent(TWinControl* AParent) override;
    void DefaultHandler(TMessage& Message) override;
    void WndProc(TMessage& Message) override;
    TBrush* Brush() const { return FBrush.get(); }
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool Value);
    bool ParentCtl3D() const { return FParentCtl3D; }
    void SetParentCtl3D(bool Value);
    bool DockSite() const { return FDockSite; }
    void SetDockSite(bool Value) { FDockSite = Value; }
    // Mirrors the children's places (and alignments) left to right.
    virtual void FlipChildren(bool AllLevels);
    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

protected:
    friend class TControl;
    friend class TCustomForm;
    friend LRESULT ControlWndProc(HWND, UINT, WPARAM, LPARAM);

    virtual void CreateParams(TCreateParams& Params);
    // Registers the window class of a system class under our class name, so
    // that the control's default handling is that class's procedure.
    void CreateSubClass(TCreateParams& Params, const char* ControlClassName);
    virtual void CreateWnd();
    virtual void CreateWindowHandle(const TCreateParams& Params);
    virtual void DestroyWnd();
    virtual void DestroyWindowHandle();
    virtual void CreateHandle();
    virtual void DestroyHandle();
    void UpdateBounds();
    void UpdateShowing();
    void UpdateControlState();
    virtual void AlignControls(TControl* AControl, TRect& Rect);
    virtual void AdjustClientRect(TRect& Rect) { (void)Rect; }
    virtual void CustomAlignPosition(TControl* Control, Integer& NewLeft, Integer& NewTop, Integer& NewWidth,
                                     Integer& NewHeight, TRect& AlignRect);
    void AlignControl(TControl* AControl);
    bool CanAutoSize(Integer& NewWidth, Integer& NewHeight) override;
    void SetEnabledValue(bool Value) override;
    String GetText() const override;
    void SetTextValue(const String& Value) override;
    void SetClientSize(TSize Value) override;
    virtual void PaintWindow(HDC DC);
    void PaintHandler(TWMPaint& Message);
    // Which of FControls meet a paint's clip, as far as known: 0 not tested,
    // 1 they do, 2 they do not; kept from the cut to the controls' paint
    // while no control moves, comes or goes and no window changes what of
    // the window shows (the windowed children, which the clip leaves out,
    // stay where they were).
    struct TControlsShown {
        uint64_t Changes = 0;
        uint64_t Layout = 0;
        std::vector<uint8_t> Meets;
    };
    // Moves on with every change of the windows that may alter the clip of
    // the window's device contexts; 0 without a window.
    uint64_t LayoutGeneration() const { return WindowLayoutGeneration(FHandle); }
    void PaintControlsIn(HDC DC, TControl* First, TControlsShown* Shown);
    virtual void DoEnter();
    virtual void DoExit();
    virtual void KeyDown(Word& Key, TShiftState Shift);
    virtual void KeyUp(Word& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    bool DoKeyDown(TWMKey& Message);
    bool DoKeyUp(TWMKey& Message);
    bool DoKeyPress(TWMKey& Message);
    bool IsMenuKey(TWMKey& Message);
    bool DoControlMsg(HWND ControlHandle, TMessage& Message);
    bool IsControlMouseMsg(TWMMouse& Message);
    void RemoveFocus(bool Removing);
    HWND PrecedingWindow(TWinControl* Control) const;
    void SetChildOrder(TComponent* Child, Integer Order) override;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

    void WMPaint(TWMPaint& Message);
    void WMEraseBkgnd(TWMEraseBkgnd& Message);
    void WMSize(TWMSize& Message);
    void WMMove(TWMMove& Message);
    void WMWindowPosChanged(TWMWindowPosMsg& Message);
    void WMSetFocus(TWMSetFocus& Message);
    void WMKillFocus(TWMKillFocus& Message);
    void WMKeyDown(TWMKey& Message);
    void WMSysKeyDown(TWMKey& Message);
    void WMKeyUp(TWMKey& Message);
    void WMSysKeyUp(TWMKey& Message);
    void WMChar(TWMKey& Message);
    void WMSetCursor(TWMSetCursor& Message);
    void WMCommand(TWMCommand& Message);
    void WMNotify(TWMNotify& Message);
    void WMReflected(TMessage& Message);
    void WMContextMenu(TWMContextMenu& Message);
    void WMMouseLeave(TMessage& Message);
    void WMNCDestroy(TMessage& Message);
    void WMPrintClient(TMessage& Message);
    void CNKeyDown(TWMKey& Message);
    void CNKeyUp(TWMKey& Message);
    void CNChar(TWMKey& Message);
    void CNSysKeyDown(TWMKey& Message);
    void CNSysChar(TWMKey& Message);
    void CMDialogKey(TWMKey& Message);
    void CMDialogChar(TWMKey& Message);
    void CMEnter(TMessage& Message);
    void CMExit(TMessage& Message);
    void CMEnabledChanged(TMessage& Message);
    void CMVisibleChanged(TMessage& Message);
    void CMShowingChanged(TMessage& Message);
    void CMColorChanged(TMessage& Message);
    void CMFontChanged(TMessage& Message);
    void CMShowHintChanged(TMessage& Message);
    void CMTextChanged(TMessage& Message);
    void CMCursorChanged(TMessage& Message);
    void CMRecreateWnd(TMessage& Message);
    void CMFocusChanged(TMessage& Message);
    void CMBiDiModeChanged(TMessage& Message);
    void CMParentCtl3DChanged(TMessage& Message);
    // Moves a child as this control's own layout does (the alignment, a
    // bar laying out its items): no request of the child's, so its anchors
    // and the size it was asked for stay as they were.
    void LayOutControl(TControl* AControl, Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);

    // Controls(Index) past the windowless ones; raises out of the list.
    TControl* WinControlAt(Integer Index) const;

    HWND FHandle = nullptr;
    HWND FParentWindow = nullptr;
    WNDPROC FDefWndProc = nullptr;
    std::vector<TControl*> FControls;
    TControlIndex FControlIndex; // where in the client area FControls lie
    std::vector<TWinControl*> FWinControls;
    uint64_t FWinControlsLeft = 0; // how many have left FWinControls
    Integer FMayBeAligned = 0; // how many children MayBeAligned()
    uint64_t FChildLooks = 0; // how often a child showed, hid or changed its style
    std::vector<TWinControl*> FTabList;
    std::unique_ptr<TBrush> FBrush;
    Integer FAlignLevel = 0;
    bool FTabStop = false;
    bool FShowing = false;
    bool FDoubleBuffered = false;
    bool FTrackingMouse = false;
    bool FCtl3D = true;
    bool FParentCtl3D = true;
    bool FDockSite = false;
};

// A canvas on a control: the control's own client DC for a windowed
// control, the parent's DC moved to the control and clipped to its bounds
// for a windowless one. During painting it holds the paint DC instead.
class TControlCanvas : public TCanvas {
public:
    explicit TControlCanvas(TControl* AControl) : FControl(AControl) {}
    ~TControlCanvas() override;
    TControl* Control() const { return FControl; }
    void FreeHandle();
    void SetPaintDC(HDC DC);
    // The window whose DC the canvas holds, or null.
    HWND WindowHandle() const { return FWindowHandle; }

protected:
    void CreateHandle() override;

private:
    TControl* FControl;
    HDC FDeviceContext = nullptr;
    HWND FWindowHandle = nullptr;
};

class TGraphicControl : public TControl {
    KX_MESSAGE_MAP(TGraphicControl, TControl)

    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    TCanvas* Canvas() const { return FCanvas.get(); }

protected:
    virtual void Paint() {}
    void WMPaint(TWMPaint& Message);

private:
    std::unique_ptr<TControlCanvas> FCanvas;
};

class TCustomControl : public TWinControl {
    KX_MESSAGE_MAP(TCustomControl, TWinControl)

    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;
    TCanvas* Canvas() const { return FCanvas.get(); }

    TNotifyEvent OnPaint;

protected:
    virtual void Paint();
    void PaintWindow(HDC DC) override;
    void WMPaint(TWMPaint& Message);

private:
    std::unique_ptr<TControlCanvas> FCanvas;
};

// The link of controls that show an action's caption, enabled state,
// hint, visibility and OnExecute.
class TControlActionLink : public TActionLink {
public:
    explicit TControlActionLink(TControl* AClient) : TActionLink(AClient), FControl(AClient) {}
    bool IsCaptionLinked() override;
    bool IsEnabledLinked() override;
    bool IsHintLinked() override;
    bool IsVisibleLinked() override;
    bool IsOnExecuteLinked() override;
    void SetCaption(const String& Value) override;
    void SetEnabled(bool Value) override;
    void SetHint(const String& Value) override;
    void SetVisible(bool Value) override;

protected:
    TControl* FControl;
};

// Value names for form files.
KX_ENUM(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom);
KX_ENUM(TAnchorKind, akLeft, akTop, akRight, akBottom);
KX_ENUM(TBiDiMode, bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly);
KX_ENUM(TDragMode, dmManual, dmAutomatic);
KX_ENUM(TDragKind, dkDrag, dkDock);
KX_ENUM(TBorderStyleValue, bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin);

} // namespace kx
