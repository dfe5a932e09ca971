#include "platform/controls/Controls.h"

#include <algorithm>
#include <unordered_map>

#include "platform/classes/Filer.h"
#include "platform/classes/Properties.h"
#include "platform/controls/DragDropInternal.h"
#include "platform/controls/Forms.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Scope.h"

namespace kx {

namespace {

// The control the capture was asked for. It may have no window, in which case the window system
// knows only its parent. Neither global owns its control; the destructor clears them.
TControl* gCaptureControl = nullptr;
TControl* gMouseControl = nullptr;

} // namespace

// Compares the remembered control with the window that really has the capture, and corrects the
// memory before answering.
TControl* GetCaptureControl() {
    // The window system may have taken the capture away.
    if (gCaptureControl) {
        HWND capture = GetCapture();
        TWinControl* owner = FindControl(capture);
        if (!owner) {
            // No window of the library has the capture any more, so the remembered control has
            // lost it.
            gCaptureControl = nullptr;
        } else if (gCaptureControl != owner && gCaptureControl->Parent() != owner) {
            // Another window took it. A windowless control whose parent has the capture does not
            // get here: that is its normal state.
            gCaptureControl = owner;
        }
    }
    // Nothing is remembered, but a window may have taken the capture without SetCaptureControl.
    if (!gCaptureControl) gCaptureControl = FindControl(GetCapture());
    return gCaptureControl;
}

// Gives the capture to Control, or just releases it for nil.
void SetCaptureControl(TControl* Control) {
    // The old capture goes first, so that nothing stays captured when Control is nil or has no
    // parent.
    ReleaseCapture();
    gCaptureControl = nullptr;
    if (!Control) return;
    if (auto* win = dynamic_cast<TWinControl*>(Control)) {
        SetCapture(win->Handle());
        gCaptureControl = Control;
        return;
    }
    if (Control->Parent()) {
        // A windowless control cannot capture, so its parent's window does it and the control is
        // remembered as the real target.
        SetCapture(Control->Parent()->Handle());
        gCaptureControl = Control;
    }
}

TControl* GetMouseControl() { return gMouseControl; }

// Announces the control under the pointer: leave to the old one, enter to
// the new one, each with LParam 0; their parents hear it with LParam naming
// the control.
void SetMouseControl(TControl* Control) {
    if (gMouseControl == Control) return;
    TControl* old = gMouseControl;
    // Set before the messages go out, so that a handler asking for the mouse control, or setting
    // it again, sees the new state.
    gMouseControl = Control;
    if (old) old->Perform(CM_MOUSELEAVE, 0, 0);
    // The leave handler may have moved the pointer's control on or destroyed the new one, whose
    // destructor clears the global. The enter goes out only if Control is still current.
    if (gMouseControl == Control && Control) Control->Perform(CM_MOUSEENTER, 0, 0);
}

TShiftState MouseKeysToShiftState(WPARAM Keys) {
    TShiftState s;
    if (Keys & MK_SHIFT) s.Include(ssShift);
    if (Keys & MK_CONTROL) s.Include(ssCtrl);
    if (Keys & MK_LBUTTON) s.Include(ssLeft);
    if (Keys & MK_RBUTTON) s.Include(ssRight);
    if (Keys & MK_MBUTTON) s.Include(ssMiddle);
    // The mouse message has no flag for Alt, so it is read from the keyboard; a negative state
    // means the key is down.
    if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
    return s;
}

// Climbs to the topmost parent and returns it if it is a form. A form placed inside another
// therefore yields the outer one, and a control not yet on a form yields nil.
TCustomForm* GetParentForm(const TControl* Control) {
    const TControl* c = Control;
    while (c && c->Parent()) c = c->Parent();
    return const_cast<TCustomForm*>(dynamic_cast<const TCustomForm*>(c));
}

// Finds the control at a screen point. Windows the library does not know, such as the inner parts
// of a system control, are climbed until one belongs to a control; then its children at the point
// are tried.
TControl* FindVCLWindow(const TPoint& Pos) {
    HWND h = WindowFromPoint(Pos);
    while (h) {
        if (TWinControl* c = FindControl(h)) {
            TControl* under = c->ControlAtPos(c->ScreenToClient(Pos), false);
            return under ? under : c;
        }
        h = GetParent(h);
    }
    return nullptr;
}

// The same search for a drag, with the caller choosing whether disabled controls count.
TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled) {
    HWND h = WindowFromPoint(Pos);
    TWinControl* win = nullptr;
    while (h && !(win = FindControl(h))) h = GetParent(h);
    if (!win) return nullptr;
    TControl* under = win->ControlAtPos(win->ScreenToClient(Pos), AllowDisabled);
    return under ? under : win;
}

// ---------------------------------------------------------------------------
// TSizeConstraints

void TSizeConstraints::SetMaxHeight(Integer Value) {
    if (Value == FMaxHeight) return;
    // Zero means no limit, and negative values become zero.
    FMaxHeight = std::max(Value, 0);
    // Keeps the minimum within the maximum by moving the other limit: with a minimum of 50, a
    // maximum of 30 lowers the minimum to 30. Between conflicting limits the last one set wins.
    if (FMaxHeight > 0 && FMaxHeight < FMinHeight) FMinHeight = FMaxHeight;
    Change();
}
void TSizeConstraints::SetMaxWidth(Integer Value) {
    if (Value == FMaxWidth) return;
    FMaxWidth = std::max(Value, 0);
    if (FMaxWidth > 0 && FMaxWidth < FMinWidth) FMinWidth = FMaxWidth;
    Change();
}
// The mirror case: a minimum above the maximum raises the maximum, unless that is 0, which stands
// for no limit.
void TSizeConstraints::SetMinHeight(Integer Value) {
    if (Value == FMinHeight) return;
    FMinHeight = std::max(Value, 0);
    if (FMaxHeight > 0 && FMinHeight > FMaxHeight) FMaxHeight = FMinHeight;
    Change();
}
void TSizeConstraints::SetMinWidth(Integer Value) {
    if (Value == FMinWidth) return;
    FMinWidth = std::max(Value, 0);
    if (FMaxWidth > 0 && FMinWidth > FMaxWidth) FMaxWidth = FMinWidth;
    Change();
}
// Copies the fields directly, so that there is one change notice instead of four and no limit
// pushes another while half are copied.
void TSizeConstraints::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TSizeConstraints*>(Source)) {
        FMaxHeight = s->FMaxHeight;
        FMaxWidth = s->FMaxWidth;
        FMinHeight = s->FMinHeight;
        FMinWidth = s->FMinWidth;
        Change();
        return;
    }
    TPersistent::Assign(Source);
}
// In a control this leads back to SetBounds with the present bounds, which applies the new limits
// at once.
void TSizeConstraints::Change() {
    if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------------------
// TControl

KX_BEGIN_MESSAGE_MAP(TControl)
KX_MESSAGE(WM_LBUTTONDOWN, WMLButtonDown)
KX_MESSAGE(WM_LBUTTONDBLCLK, WMLButtonDblClk)
KX_MESSAGE(WM_LBUTTONUP, WMLButtonUp)
KX_MESSAGE(WM_RBUTTONDOWN, WMRButtonDown)
KX_MESSAGE(WM_RBUTTONDBLCLK, WMRButtonDblClk)
KX_MESSAGE(WM_RBUTTONUP, WMRButtonUp)
KX_MESSAGE(WM_MBUTTONDOWN, WMMButtonDown)
KX_MESSAGE(WM_MBUTTONDBLCLK, WMMButtonDblClk)
KX_MESSAGE(WM_MBUTTONUP, WMMButtonUp)
KX_MESSAGE(WM_MOUSEMOVE, WMMouseMove)
KX_MESSAGE(WM_MOUSEWHEEL, WMMouseWheel)
KX_MESSAGE(WM_CONTEXTMENU, WMContextMenu)
KX_MESSAGE(WM_CANCELMODE, WMCancelMode)
KX_MESSAGE(WM_WINDOWPOSCHANGED, WMWindowPosChanged)
KX_MESSAGE(CM_ENABLEDCHANGED, CMEnabledChanged)
KX_MESSAGE(CM_VISIBLECHANGED, CMVisibleChanged)
KX_MESSAGE(CM_COLORCHANGED, CMColorChanged)
KX_MESSAGE(CM_FONTCHANGED, CMFontChanged)
KX_MESSAGE(CM_PARENTCOLORCHANGED, CMParentColorChanged)
KX_MESSAGE(CM_PARENTFONTCHANGED, CMParentFontChanged)
KX_MESSAGE(CM_PARENTSHOWHINTCHANGED, CMParentShowHintChanged)
KX_MESSAGE(CM_MOUSEENTER, CMMouseEnter)
KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_MESSAGE(CM_HITTEST, CMHitTest)
KX_MESSAGE(CM_MOUSEWHEEL, CMMouseWheel)
KX_MESSAGE(CM_PARENTBIDIMODECHANGED, CMParentBiDiModeChanged)
KX_MESSAGE(CM_DRAG, CMDrag)
KX_END_MESSAGE_MAP

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FConstraints(std::make_unique<TSizeConstraints>()), FMargins(std::make_unique<TMargins>()),
      FColor(clWindow),
      FFont(std::make_unique<TFont>()) {
    WindowProc = TOwnWndProc{this};
    FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    FFont->OnChange = [this](TObject* s) { FontChanged(s); };
    FConstraints->OnChange = [this](TObject*) { SetBounds(FLeft, FTop, FWidth, FHeight); };
    FMargins->OnChange = [this](TObject*) {
        if (FAlignWithMargins) RequestAlign();
    };
}

// Takes the control out of everything that points to it: the drag, the two mouse globals and the
// parent's list. A pointer left behind would send the next message to a dead object.
TControl::~TControl() {
    Destroying();
    DragControlDestroyed(this);
    if (gMouseControl == this) gMouseControl = nullptr;
    if (gCaptureControl == this) {
        // Cleared before the release, so that messages caused by losing the capture do not find
        // this control.
        gCaptureControl = nullptr;
        ReleaseCapture();
    }
    if (FParent) FParent->RemoveControl(this);
    delete FActionLink;
    FActionLink = nullptr;
}

// ---- chained WindowProc replacement ----

void TWindowProcHook::TCall::operator()(TMessage& Message) const {
    // Held by value: the method may remove this very link while it runs.
    std::shared_ptr<TLink> link = Link;
    // A link removed from the middle of the chain cannot be cut out, because a later hook holds it
    // as its Previous. It stays as an inactive link that passes messages on.
    if (link->Active) link->Method(Message);
    else if (link->Previous) link->Previous(Message);
}

// Puts Method in front of the control's present WindowProc. The hook is taken off its former
// control first, so it serves one control at a time; a nil control leaves it uninstalled.
void TWindowProcHook::Install(TControl* Control, TWndMethod Method) {
    Remove();
    if (!Control) return;
    FControl = Control;
    FLink = std::make_shared<TLink>();
    FLink->Method = std::move(Method);
    // The whole function is copied, with any hooks already in it, so hooks stack up and the last
    // installed runs first.
    FLink->Previous = Control->WindowProc;
    Control->WindowProc = TCall{FLink};
}

// True while this hook is the outermost. The function's target is a TCall only when a hook was the
// last to set WindowProc, and the shared link tells which hook.
bool TWindowProcHook::IsCurrent() const {
    if (!FLink || !FControl) return false;
    const TCall* call = FControl->WindowProc.target<TCall>();
    return call && call->Link == FLink;
}

// Safe to repeat. The outermost hook puts the previous function back; one covered by a later hook
// is only switched off. With A installed before B, removing A leaves B, then the inactive A, then
// the original.
void TWindowProcHook::Remove() {
    if (!FLink) return;
    // On a control under destruction WindowProc is left as it is, and the link is merely switched
    // off.
    const bool alive = FControl && !FControl->ComponentState().Contains(csDestroying);
    if (alive && IsCurrent()) {
        TWndMethod previous = FLink->Previous;
        FLink->Active = false;
        FControl->WindowProc = std::move(previous);
    } else {
        FLink->Active = false;
    }
    FLink.reset();
    FControl = nullptr;
}

// How a hook's method hands a message on. It does nothing when the hook is not installed.
void TWindowProcHook::CallPrevious(TMessage& Message) const {
    if (FLink && FLink->Previous) FLink->Previous(Message);
}

const TWndMethod& TWindowProcHook::Previous() const {
    // A lasting empty function, so that a reference can be returned even without a link.
    static const TWndMethod none;
    return FLink ? FLink->Previous : none;
}

// Sends a message straight to the control, without the message queue, and waits for the answer.
// Result starts at 0, so a message nobody handles answers 0.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
    TMessage m{Msg, WParam, LParam, 0};
    if (WindowProc) WindowProc(m);
    else WndProc(m);
    return m.Result;
}

void TControl::Dispatch(TMessage& Message) { DispatchFrom(&GetMessageMap(), Message); }

// Runs the nearest handler found from the given map upwards. The handler decides whether its
// ancestors see the message. A null map, past the root of the chain, goes straight to
// DefaultHandler.
void TControl::DispatchFrom(const TMessageMap* map, TMessage& Message) {
    if (map)
        if (TMessageThunk h = map->Find(Message.Msg)) {
            h(this, Message);
            return;
        }
    DefaultHandler(Message);
}

// The end of the chain for a control without a window: it answers the text messages from FText and
// ignores the rest.
void TControl::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETTEXTLENGTH: Message.Result = static_cast<LRESULT>(FText.size()); break;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(Message.LParam);
        // The size given includes the closing zero: for "abc" and a size of 3, "ab" is copied and
        // the answer is 2.
        size_t max = static_cast<size_t>(Message.WParam);
        if (!buffer || max == 0) break;
        size_t n = std::min(FText.size(), max - 1);
        std::copy_n(FText.data(), n, buffer);
        buffer[n] = 0;
        Message.Result = static_cast<LRESULT>(n);
        break;
    }
    case WM_SETTEXT:
        // A null pointer clears the text. CM_TEXTCHANGED is not sent here; SetText does that.
        FText = Message.LParam ? String(reinterpret_cast<const char*>(Message.LParam)) : String();
        Message.Result = 1;
        break;
    default: break;
    }
}

void TControl::WndProc(TMessage& Message) {
    if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST) {
        if (!FControlStyle.Contains(csDoubleClicks)) {
            switch (Message.Msg) {
            case WM_LBUTTONDBLCLK:
            case WM_RBUTTONDBLCLK:
            // For a control that wants no double clicks the message becomes a plain press. The
            // distance is 2 for all three buttons, so one subtraction serves them: 0x0206 becomes
            // 0x0204.
            case WM_MBUTTONDBLCLK: Message.Msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN; break;
            default: break;
            }
        }
        switch (Message.Msg) {
        // The hint logic sees the move before the control's own handlers do.
        case WM_MOUSEMOVE: Application()->HintMouseMessage(this, Message); break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // The press starts the drag instead of reaching the control.
            if (FDragMode == dmAutomatic && !ComponentState().Contains(csDesigning)) {
                BeginAutoDrag();
                return;
            }
            // Kept here rather than in the button handlers, so it stays right when a derived class
            // handles the press without calling the inherited handler.
            FControlState.Include(csLButtonDown);
            break;
        case WM_LBUTTONUP: FControlState.Exclude(csLButtonDown); break;
        default: break;
        }
    }
    Dispatch(Message);
}

// ---- geometry ----

void TControl::SetParent(TWinControl* AParent) {
    if (FParent == AParent) return;
    if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
    // Leaves the old parent first, so the control is not in two lists at once. A nil AParent stops
    // after this step.
    if (FParent) FParent->RemoveControl(this);
    if (AParent) {
        AParent->InsertControl(this);
        // The anchor distances recorded so far were measured against the old parent.
        UpdateAnchorRules();
    }
}

TComponent* TControl::GetParentComponent() const { return FParent; }

// A parent that is not a window control is ignored without an error.
void TControl::SetParentComponent(TComponent* Value) {
    if (auto* w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}

void TControl::ReadState(TReader& Reader) {
    FControlState.Include(csReadingState);
    // The parent is set before the properties are read, so that those that depend on it, such as
    // the inherited color and font, find it in place.
    if (auto* parent = dynamic_cast<TWinControl*>(Reader.Parent()); parent && parent != this) SetParent(parent);
    TScopeExit read([&] { FControlState.Exclude(csReadingState); });
    TComponent::ReadState(Reader);
}

// The handler may refuse the size or change the values it is given.
bool TControl::CanResize(Integer& NewWidth, Integer& NewHeight) {
    bool result = true;
    if (OnCanResize) OnCanResize(this, NewWidth, NewHeight, result);
    return result;
}

bool TControl::CanAutoSize(Integer&, Integer&) { return true; }

// The handler gets copies of the limits, so its changes hold for this one check and leave
// Constraints alone.
void TControl::ConstrainedResize(Integer& MinWidth, Integer& MinHeight, Integer& MaxWidth, Integer& MaxHeight) {
    if (OnConstrainedResize) OnConstrainedResize(this, MinWidth, MinHeight, MaxWidth, MaxHeight);
}

void TControl::SetBiDiMode(TBiDiMode Value) {
    // Setting the mode by hand ends following the parent, even when the value stays the same.
    FParentBiDiMode = false;
    if (FBiDiMode == Value) return;
    FBiDiMode = Value;
    Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool Value) {
    if (FParentBiDiMode == Value) return;
    FParentBiDiMode = Value;
    if (FParent && Value) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

void TControl::CMParentBiDiModeChanged(TMessage&) {
    if (!FParentBiDiMode || !FParent) return;
    SetBiDiMode(FParent->BiDiMode());
    // SetBiDiMode has just cleared the flag, but this value came from the parent, so following
    // goes on. Color, font and hint handlers below restore their flags for the same reason.
    FParentBiDiMode = true;
}

UINT TControl::DrawTextBiDiModeFlags(UINT Flags) const {
    UINT result = Flags;
    // The alignment flips for right-to-left controls.
    if (UseRightToLeftAlignment()) {
        // DT_LEFT is 0, so left alignment shows only as neither right nor centred. Right becomes
        // left, left becomes right, and centred text stays.
        if ((result & DT_RIGHT) == DT_RIGHT) result &= ~static_cast<UINT>(DT_RIGHT);
        else if ((result & DT_CENTER) == 0) result |= DT_RIGHT;
    }
    return result | DrawTextBiDiModeFlagsReadingOnly();
}

UINT TControl::DrawTextBiDiModeFlagsReadingOnly() const { return UseRightToLeftReading() ? DT_RTLREADING : 0; }

void TControl::Changed() { Perform(CM_CHANGED, 0, reinterpret_cast<LPARAM>(this)); }

void TControl::DoConstrainedResize(Integer& NewWidth, Integer& NewHeight) {
    Integer minW = FConstraints->MinWidth(), minH = FConstraints->MinHeight();
    Integer maxW = FConstraints->MaxWidth(), maxH = FConstraints->MaxHeight();
    ConstrainedResize(minW, minH, maxW, maxH);
    if (maxW > 0 && NewWidth > maxW) NewWidth = maxW;
    // The minimum is applied after the maximum, so it wins if the event left them crossed: a
    // maximum of 50 and a minimum of 80 give 80.
    if (minW > 0 && NewWidth < minW) NewWidth = minW;
    if (maxH > 0 && NewHeight > maxH) NewHeight = maxH;
    if (minH > 0 && NewHeight < minH) NewHeight = minH;
}

bool TControl::CheckNewSize(Integer& NewWidth, Integer& NewHeight) {
    // Works on copies, so a refused size leaves the caller's values untouched.
    Integer w = NewWidth, h = NewHeight;
    if (!CanResize(w, h)) return false;
    DoConstrainedResize(w, h);
    NewWidth = w;
    NewHeight = h;
    return true;
}

// Moves and sizes the control. The steps depend on their order: the old place is invalidated while
// the fields still describe it, and the parent's index is marked stale before anything can repaint
// from it.
void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    if (!CheckNewSize(AWidth, AHeight)) return;
    // Also ends the recursion when the parent's layout gives the control the bounds it already
    // has.
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    // Passed as not opaque, because the parent's background must reappear where the control was.
    InvalidateControl(FVisible, false);
    bool resized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (FParent) FParent->FControlIndex.Invalidate();
    UpdateAnchorRules();
    Invalidate();
    // Sent without a WINDOWPOS, so LParam is 0 here.
    Perform(WM_WINDOWPOSCHANGED, 0, 0);
    RequestAlign();
    // A mere move raises no resize event, and neither do the bounds set during loading.
    if (resized && !ComponentState().Contains(csLoading)) Resize();
}

void TControl::Resize() {
    if (OnResize) OnResize(this);
}

TRect TControl::GetClientRect() const { return {0, 0, FWidth, FHeight}; }

void TControl::SetClientSize(TSize Value) {
    TRect client = ClientRect();
    // Keeps the difference between outer and client size: 104 wide with a client width of 100,
    // asked for 200, becomes 204.
    SetBounds(FLeft, FTop, FWidth - client.Width() + Value.cx, FHeight - client.Height() + Value.cy);
}

// Adds up the positions parent by parent; without a parent the control's own position counts as
// the origin.
TPoint TControl::GetClientOrigin() const {
    if (!FParent) return {FLeft, FTop};
    TPoint p = FParent->ClientOrigin();
    return {p.X + FLeft, p.Y + FTop};
}

TPoint TControl::ClientToScreen(const TPoint& P) const {
    TPoint o = ClientOrigin();
    return {P.X + o.X, P.Y + o.Y};
}

TPoint TControl::ScreenToClient(const TPoint& P) const {
    TPoint o = ClientOrigin();
    return {P.X - o.X, P.Y - o.Y};
}

// Adds the position of each control on the way up to AParent, or to the direct parent for nil.
// Point (5, 5) of a control at (10, 20) in a panel at (100, 0) is (115, 25) in the panel's parent.
TPoint TControl::ClientToParent(const TPoint& P, TWinControl* AParent) const {
    if (!AParent) AParent = FParent;
    TPoint result = P;
    const TControl* c = this;
    while (c && c != AParent) {
        result = {result.X + c->FLeft, result.Y + c->FTop};
        c = c->FParent;
    }
    // The climb ran past the top without meeting AParent.
    if (c != AParent) throw EInvalidOperation("Control is not a child of the given parent");
    return result;
}

void TControl::SetAlign(TAlign Value) {
    if (FAlign == Value) return;
    TAlign old = FAlign;
    switch (Value) {
    case alTop: SetAlignAndAnchors(Value, {akLeft, akTop, akRight}); break;
    case alBottom: SetAlignAndAnchors(Value, {akLeft, akRight, akBottom}); break;
    case alLeft: SetAlignAndAnchors(Value, {akLeft, akTop, akBottom}); break;
    case alRight: SetAlignAndAnchors(Value, {akRight, akTop, akBottom}); break;
    case alClient: SetAlignAndAnchors(Value, {akLeft, akTop, akRight, akBottom}); break;
    default: SetAlignAndAnchors(Value, {akLeft, akTop}); break;
    }
    if (!ComponentState().Contains(csLoading)) {
        // A bar turned from a horizontal edge to a vertical one keeps its
        // thickness: width and height swap.
        auto horizontal = [](TAlign a) { return a == alTop || a == alBottom; };
        auto vertical = [](TAlign a) { return a == alLeft || a == alRight; };
        if ((horizontal(old) && vertical(Value)) || (vertical(old) && horizontal(Value)))
            SetBounds(FLeft, FTop, FHeight, FWidth);
    }
    RequestAlign();
    UpdateAnchorRules();
}

void TControl::SetAlignWithMargins(bool Value) {
    if (FAlignWithMargins == Value) return;
    FAlignWithMargins = Value;
    RequestAlign();
}

void TMargins::Assign(TPersistent* Source) {
    if (auto* m = dynamic_cast<TMargins*>(Source)) {
        SetBounds(m->FLeft, m->FTop, m->FRight, m->FBottom);
        return;
    }
    TPersistent::Assign(Source);
}

void TControl::SetAnchors(TAnchors Value) {
    if (FAnchors == Value) return;
    SetAlignAndAnchors(FAlign, Value);
    UpdateAnchorRules();
}

// The parent counts the children its alignment may move, so that a size
// step of a parent with none of them needs no look at its children.
void TControl::SetAlignAndAnchors(TAlign Align, TAnchors Anchors) {
    const bool before = MayBeAligned();
    FAlign = Align;
    FAnchors = Anchors;
    if (FParent && before != MayBeAligned()) FParent->FMayBeAligned += before ? -1 : 1;
}

// Records the control's bounds and the parent's client size as the pair from which anchored
// positions are worked out. While FAnchorMove or csLoading is set the old pair is kept, so passing
// sizes do not become the reference.
void TControl::UpdateAnchorRules() {
    if (FAnchorMove || ComponentState().Contains(csLoading)) return;
    FAnchorBounds = BoundsRect();
    if (FParent) {
        TRect cr = FParent->ClientRect();
        FOriginalParentSize = {cr.Width(), cr.Height()};
    } else {
        FOriginalParentSize = {};
    }
}

// Switching it off leaves the present size.
void TControl::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    if (Value) AdjustSize();
}

// CanAutoSize puts the wanted size into w and h, or returns false to leave the control alone. The
// base version keeps the size as it is.
void TControl::AdjustSize() {
    if (ComponentState().Contains(csLoading)) return;
    Integer w = FWidth, h = FHeight;
    if (CanAutoSize(w, h)) SetBounds(FLeft, FTop, w, h);
}

void TControl::RequestAlign() {
    if (FParent) FParent->AlignControl(this);
}

// ---- state ----

void TControl::SetVisible(bool Value) {
    if (FVisible == Value) return;
    VisibleChanging();
    FVisible = Value;
    if (FParent) ++FParent->FChildLooks;
    Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
    RequestAlign();
}

void TControl::SetControlStyle(TControlStyle Value) {
    if (FControlStyle == Value) return;
    FControlStyle = Value;
    if (FParent) ++FParent->FChildLooks;
}

void TControl::Show() { SetVisible(true); }

void TControl::Hide() { SetVisible(false); }

// Visible is the control's own setting; Showing also needs a parent that is showing itself, so one
// hidden ancestor makes it false.
bool TControl::Showing() const { return FVisible && FParent && FParent->Showing(); }

void TControl::SetEnabledValue(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

String TControl::GetText() const { return FText; }

void TControl::SetTextValue(const String& Value) { FText = Value; }

// Compares and stores through the overridable GetText and SetTextValue, so a control that keeps
// its text elsewhere still gets the comparison and the change message.
void TControl::SetText(const String& Value) {
    if (GetText() == Value) return;
    SetTextValue(Value);
    Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetColor(TColor Value) {
    if (FColor == Value) {
        // Setting the same color by hand still ends following the parent.
        FParentColor = false;
        return;
    }
    FColor = Value;
    FParentColor = false;
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool Value) {
    if (FParentColor == Value) return;
    FParentColor = Value;
    // Switched on, the parent's color is taken over at once; switched off, the present color
    // stays.
    if (FParent && Value) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

// Copies the settings into the control's own font, so the caller keeps the object passed in.
void TControl::SetFont(TFont* Value) { FFont->Assign(Value); }

// Any change to the control's font, even of one attribute, ends following the parent's font.
void TControl::FontChanged(TObject*) {
    FParentFont = false;
    Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool Value) {
    if (FParentFont == Value) return;
    FParentFont = Value;
    if (FParent && Value) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor Value) {
    if (FCursor == Value) return;
    FCursor = Value;
    Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetShowHint(bool Value) {
    if (FShowHint == Value) {
        FParentShowHint = false;
        return;
    }
    FShowHint = Value;
    FParentShowHint = false;
    Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool Value) {
    if (FParentShowHint == Value) return;
    FParentShowHint = Value;
    if (FParent && Value) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
    ReplaceLink(FPopupMenu, Value);
}

// Drops pointers to components that are being destroyed. An action taken away this way takes its
// link with it.
void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FPopupMenu) FPopupMenu = nullptr;
    if (FActionLink && AComponent == FActionLink->Action()) {
        delete FActionLink;
        FActionLink = nullptr;
    }
}

// Asks the window system through GetCaptureControl, so the answer stays right after another window
// took the capture.
bool TControl::MouseCapture() const { return GetCaptureControl() == this; }

// Switching off does nothing unless this control has the capture, so it cannot take it from
// another control.
void TControl::SetMouseCapture(bool Value) {
    if (MouseCapture() == Value) return;
    SetCaptureControl(Value ? this : nullptr);
}

// ---- actions ----

TBasicAction* TControl::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

// Connects the control to an action through a link created on first use; nil deletes the link.
void TControl::SetAction(TBasicAction* Value) {
    if (!Value) {
        delete FActionLink;
        FActionLink = nullptr;
        FControlStyle.Exclude(csActionClient);
        return;
    }
    FControlStyle.Include(csActionClient);
    if (!FActionLink) FActionLink = new TControlActionLink(this);
    FActionLink->SetAction(Value);
    FActionLink->OnChange = [this](TObject* Sender) { DoActionChange(Sender); };
    // During loading, values already read for the control take precedence over the action's.
    ActionChange(Value, ComponentState().Contains(csLoading));
    // Makes sure that Notification hears of the action's end, even if another component owns it.
    Value->FreeNotification(this);
}

// Ignores late news from an action that is no longer the linked one.
void TControl::DoActionChange(TObject* Sender) {
    if (FActionLink && Sender == FActionLink->Action()) ActionChange(Sender, false);
}

// Copies the action's values. With CheckDefaults a value is taken only where the control still
// looks untouched: a caption "Button1" on the control Button1 is replaced, while "Save" stays.
void TControl::ActionChange(TObject* Sender, bool CheckDefaults) {
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action) return;
    if (!CheckDefaults || Caption().empty() || Caption() == Name()) SetCaption(action->Caption());
    if (!CheckDefaults || Enabled()) SetEnabled(action->Enabled());
    if (!CheckDefaults || Hint().empty()) SetHint(action->Hint());
    if (!CheckDefaults || Visible()) SetVisible(action->Visible());
}

void TControl::InitiateAction() {
    if (FActionLink) FActionLink->Update();
}

// With both an action and OnClick set, only OnClick runs here.
void TControl::Click() {
    // The action runs unless OnClick was set to something else.
    if (FActionLink && FActionLink->Action() && !OnClick) FActionLink->Execute(this);
    else if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

// ---- painting ----

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
    if ((IsVisible || ComponentState().Contains(csDesigning)) && FParent && FParent->HandleAllocated()) {
        // The control has no window, so its pixels belong to the parent's: its bounds in the
        // parent are marked for repainting. Before the parent has a window there is nothing to
        // mark.
        TRect r = BoundsRect();
        // The last argument asks for the background to be erased, which is needed only if neither
        // the control nor the parent covers the area completely.
        InvalidateRect(FParent->Handle(), &r, !(IsOpaque || FParent->ControlStyle().Contains(csOpaque)));
    }
}

void TControl::Invalidate() { InvalidateControl(FVisible, FControlStyle.Contains(csOpaque)); }

// The pending paint belongs to the nearest window, so the call climbs to it.
void TControl::Update() {
    if (FParent) FParent->Update();
}

// Invalidate only marks the area; Update makes the paint happen before the call returns.
void TControl::Repaint() {
    Invalidate();
    Update();
}

// The order of the parent's list is the paint order, so the last control lies on top.
void TControl::SetZOrder(bool TopMost) {
    if (!FParent) return;
    auto& list = FParent->FControls;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    if (TopMost) list.push_back(this);
    else list.insert(list.begin(), this);
    // No bounds changed, but the index stores positions in this list, and those have shifted.
    FParent->FControlIndex.Invalidate();
    Invalidate();
}

// ---- mouse ----

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::DoMouseDown(TWMMouse& Message, TMouseButton Button, TShiftState Shift) {
    if (FControlStyle.Contains(csNoStdEvents)) return;
    // Shift adds what the key flags do not tell, such as ssDouble.
    MouseDown(Button, MouseKeysToShiftState(Message.Keys()) + Shift, Message.XPos(), Message.YPos());
}

void TControl::DoMouseUp(TWMMouse& Message, TMouseButton Button) {
    if (FControlStyle.Contains(csNoStdEvents)) return;
    MouseUp(Button, MouseKeysToShiftState(Message.Keys()), Message.XPos(), Message.YPos());
}

// A press captures the mouse and arms the click before the MouseDown event, so a handler of that
// event can still undo either.
void TControl::WMLButtonDown(TWMMouse& Message) {
    // Lets other controls on the form end what they have open before this one takes the mouse.
    SendCancelMode(this);
    InheritedMessage<TControl>(Message);
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    if (FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
    DoMouseDown(Message, mbLeft, {});
}

// Does not arm csClicked, so the release after a double click raises no second Click.
void TControl::WMLButtonDblClk(TWMMouse& Message) {
    SendCancelMode(this);
    InheritedMessage<TControl>(Message);
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    if (FControlStyle.Contains(csClickEvents)) DblClick();
    DoMouseDown(Message, mbLeft, {ssDouble});
}

// Ends a press: the capture goes first, so code run by Click, such as a dialog, starts with the
// mouse free. Click comes before the MouseUp event.
void TControl::WMLButtonUp(TWMMouse& Message) {
    InheritedMessage<TControl>(Message);
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
    if (FControlState.Contains(csClicked)) {
        // Cleared before Click runs, so that a release arriving during it cannot click again.
        FControlState.Exclude(csClicked);
        // With the capture the release may come from anywhere; outside the control it cancels the
        // click.
        if (ClientRect().Contains(Message.Pos())) Click();
    }
    DoMouseUp(Message, mbLeft);
}

// The right and middle buttons neither capture the mouse nor raise Click; they only report the
// events.
void TControl::WMRButtonDown(TWMMouse& Message) {
    InheritedMessage<TControl>(Message);
    DoMouseDown(Message, mbRight, {});
}

void TControl::WMRButtonDblClk(TWMMouse& Message) {
    InheritedMessage<TControl>(Message);
    DoMouseDown(Message, mbRight, {ssDouble});
}

void TControl::WMRButtonUp(TWMMouse& Message) {
    InheritedMessage<TControl>(Message);
    DoMouseUp(Message, mbRight);
}

void TControl::WMMButtonDown(TWMMouse& Message) {
    InheritedMessage<TControl>(Message);
    DoMouseDown(Message, mbMiddle, {});
}

void TControl::WMMButtonDblClk(TWMMouse& Message) {
    InheritedMessage<TControl>(Message);
    DoMouseDown(Message, mbMiddle, {ssDouble});
}

void TControl::WMMButtonUp(TWMMouse& Message) {
    InheritedMessage<TControl>(Message);
    DoMouseUp(Message, mbMiddle);
}

void TControl::WMMouseMove(TWMMouse& Message) {
    InheritedMessage<TControl>(Message);
    // Under capture the control keeps getting moves outside itself; the
    // pointer has then left it.
    SetMouseControl(ClientRect().Contains(Message.Pos()) ? this : nullptr);
    if (!FControlStyle.Contains(csNoStdEvents))
        MouseMove(MouseKeysToShiftState(Message.Keys()), Message.XPos(), Message.YPos());
}

// OnMouseWheel is asked first. If it leaves the turn unhandled, the sign picks the handler:
// positive, away from the user, is up.
bool TControl::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    if (handled || WheelDelta == 0) return handled;
    return WheelDelta < 0 ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos);
}

bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    bool handled = false;
    if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, handled);
    return handled;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    bool handled = false;
    if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, handled);
    return handled;
}

// Asks in order: the control's own events, a system window class that scrolls itself, the chain of
// parents, and the default handler if there is no parent.
void TControl::WMMouseWheel(TWMMouseWheel& Message) {
    TShiftState shift = MouseKeysToShiftState(Message.Keys());
    if (DoMouseWheel(shift, Message.WheelDelta(), Message.Pos())) {
        Message.Result() = 1;
        return;
    }
    // A window of a system class (a tree or list view) scrolls itself.
    if (auto* wc = dynamic_cast<TWinControl*>(this); wc && wc->FDefWndProc && wc->FDefWndProc != DefWindowProc) {
        InheritedMessage<TControl>(Message);
        return;
    }
    // Not handled here: the parents may scroll. They have been asked, so
    // the default procedure must not hand it up to them once more.
    if (FParent) {
        // The parents' answer is final, even when it is 0.
        Message.Result() = FParent->Perform(CM_MOUSEWHEEL, Message.Message.WParam, Message.Message.LParam);
        return;
    }
    InheritedMessage<TControl>(Message);
}

// One step of the climb: the control tries its own events and, if they decline, passes the same
// parameters to its parent.
void TControl::CMMouseWheel(TMessage& Message) {
    TWMMouseWheel m{{Message}};
    Message.Result = DoMouseWheel(MouseKeysToShiftState(m.Keys()), m.WheelDelta(), m.Pos()) ? 1 : 0;
    if (!Message.Result && FParent) Message.Result = FParent->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

void TControl::DoContextPopup(TPoint MousePos, bool& Handled) {
    if (OnContextPopup) OnContextPopup(this, MousePos, Handled);
}

void TControl::WMContextMenu(TWMContextMenu& Message) {
    // Somebody has already answered this request.
    if (Message.Result() != 0) return;
    TPoint pt = Message.Pos();
    // From the menu key or Shift+F10 there is no pointer position. The event gets (-1, -1) too,
    // instead of a converted point.
    bool fromKeyboard = pt.X == -1 && pt.Y == -1;
    TPoint local = fromKeyboard ? TPoint{-1, -1} : ScreenToClient(pt);
    bool handled = false;
    DoContextPopup(local, handled);
    Message.Result() = handled ? 1 : 0;
    if (handled) return;
    TPopupMenu* popup = GetPopupMenu();
    if (popup && popup->AutoPopup()) {
        // Open modes on the form end before the menu takes over the input.
        SendCancelMode(nullptr);
        // Set before Popup, so that the menu's handlers can tell which control it was opened for.
        popup->SetPopupComponent(this);
        // Without a pointer position the menu opens at the control's top left corner.
        if (fromKeyboard) pt = ClientToScreen({0, 0});
        popup->Popup(pt.X, pt.Y);
        Message.Result() = 1;
    }
    if (Message.Result() == 0) InheritedMessage<TControl>(Message);
}

// Goes through the form; a control that is not on one has nobody to tell.
void TControl::SendCancelMode(TControl* Sender) {
    if (TCustomForm* form = GetParentForm(this)) form->SendCancelMode(Sender);
}

void TControl::WMCancelMode(TMessage& Message) {
    InheritedMessage<TControl>(Message);
    if (MouseCapture()) {
        SetMouseCapture(false);
        // Forgets the press as well as the capture, so the release that follows does not count as
        // a click.
        FControlState -= TControlState{csLButtonDown, csClicked};
    }
}

void TControl::WMWindowPosChanged(TWMWindowPosMsg& Message) { InheritedMessage<TControl>(Message); }

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }

void TControl::CMVisibleChanged(TMessage&) {
    // A control that goes from under the pointer has been left.
    if (!FVisible && gMouseControl == this) SetMouseControl(nullptr);
    // Passed as visible even when the control was just hidden: FVisible is false by now, and
    // Invalidate would leave the old picture standing.
    InvalidateControl(true, FVisible && FControlStyle.Contains(csOpaque));
}

void TControl::CMColorChanged(TMessage&) { Invalidate(); }

void TControl::CMFontChanged(TMessage&) { Invalidate(); }

void TControl::CMParentColorChanged(TMessage& Message) {
    if (!FParentColor) return;
    // A nonzero WParam means that the sender supplied the color in LParam; otherwise it is read
    // from the parent.
    TColor c = Message.WParam ? static_cast<TColor>(Message.LParam) : FParent ? FParent->Color() : FColor;
    SetColor(c);
    FParentColor = true;
}

void TControl::CMParentFontChanged(TMessage& Message) {
    if (!FParentFont) return;
    // The same convention as for the color, with a TFont* in LParam. Without a font or a parent
    // the present one stays.
    TFont* f = Message.WParam ? reinterpret_cast<TFont*>(Message.LParam) : FParent ? FParent->Font() : nullptr;
    if (f) FFont->Assign(f);
    // Assigning the font went through FontChanged, which clears this flag.
    FParentFont = true;
}

void TControl::CMParentShowHintChanged(TMessage&) {
    if (!FParentShowHint || !FParent) return;
    SetShowHint(FParent->ShowHint());
    FParentShowHint = true;
}

void TControl::CMMouseEnter(TMessage& Message) {
    // Climbs through the parents with LParam naming the control first entered: the first step puts
    // this in, later steps pass it on unchanged.
    if (FParent) FParent->Perform(CM_MOUSEENTER, 0, Message.LParam ? Message.LParam : reinterpret_cast<LPARAM>(this));
    // Only the control entered directly raises its event; a parent merely hears the message.
    if (Message.LParam == 0) MouseEnter();
}

void TControl::CMMouseLeave(TMessage& Message) {
    if (FParent) FParent->Perform(CM_MOUSELEAVE, 0, Message.LParam ? Message.LParam : reinterpret_cast<LPARAM>(this));
    if (Message.LParam == 0) MouseLeave();
}

void TControl::CMHitTest(TMessage& Message) { Message.Result = HTCLIENT; }

// ---------------------------------------------------------------------------
// TControlActionLink

bool TControlActionLink::IsCaptionLinked() {
    // A caption follows the action only while the two are equal; one changed on the control is
    // left alone. The inherited test comes first, so the action is consulted only if that passes.
    return TActionLink::IsCaptionLinked() && FControl->Caption() == CustomAction()->Caption();
}
bool TControlActionLink::IsEnabledLinked() {
    return TActionLink::IsEnabledLinked() && FControl->Enabled() == CustomAction()->Enabled();
}
bool TControlActionLink::IsHintLinked() {
    return TActionLink::IsHintLinked() && FControl->Hint() == CustomAction()->Hint();
}
bool TControlActionLink::IsVisibleLinked() {
    return TActionLink::IsVisibleLinked() && FControl->Visible() == CustomAction()->Visible();
}
// The control's click counts as the action's only while OnClick is empty, in line with
// TControl::Click.
bool TControlActionLink::IsOnExecuteLinked() { return !FControl->OnClick; }
// The link test compares with the action's present caption, so this must be called while the
// action still has the old one. The setters below depend on the same order.
void TControlActionLink::SetCaption(const String& Value) {
    if (IsCaptionLinked()) FControl->SetCaption(Value);
}
void TControlActionLink::SetEnabled(bool Value) {
    if (IsEnabledLinked()) FControl->SetEnabled(Value);
}
void TControlActionLink::SetHint(const String& Value) {
    if (IsHintLinked()) FControl->SetHint(Value);
}
void TControlActionLink::SetVisible(bool Value) {
    if (IsVisibleLinked()) FControl->SetVisible(Value);
}

// ---------------------------------------------------------------------------
// Published properties


KX_PUBLISHED(TSizeConstraints,
             Prop("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight).Default(0),
             Prop("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth).Default(0),
             Prop("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight).Default(0),
             Prop("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth).Default(0));

// The defaults given in these tables must agree with the values a new object starts with, since a
// value equal to its default need not be stored.
KX_PUBLISHED(TMargins,
             Prop("Left", &TMargins::Left, &TMargins::SetLeft).Default(3),
             Prop("Top", &TMargins::Top, &TMargins::SetTop).Default(3),
             Prop("Right", &TMargins::Right, &TMargins::SetRight).Default(3),
             Prop("Bottom", &TMargins::Bottom, &TMargins::SetBottom).Default(3));

// Setting Color, Font, ShowHint or BiDiMode clears the matching Parent flag. Each of these is
// listed before its flag, so when the values are set in this order the flag has the last word.
// Keep that order when adding entries.
KX_PUBLISHED(TControl,
             Prop("Left", &TControl::Left, &TControl::SetLeft),
             Prop("Top", &TControl::Top, &TControl::SetTop),
             Prop("Width", &TControl::Width, &TControl::SetWidth),
             Prop("Height", &TControl::Height, &TControl::SetHeight),
             Prop("Align", &TControl::Align, &TControl::SetAlign).Default(alNone),
             Prop("Anchors", &TControl::Anchors, &TControl::SetAnchors).Default(TAnchors{akLeft, akTop}),
             Prop("AutoSize", &TControl::AutoSize, &TControl::SetAutoSize).Default(false),
             Prop("Constraints", &TControl::Constraints),
             Prop("Margins", &TControl::Margins),
             Prop("AlignWithMargins", &TControl::AlignWithMargins, &TControl::SetAlignWithMargins).Default(false),
             Prop("Caption", &TControl::Caption, &TControl::SetCaption),
             Prop("Color", &TControl::Color, &TControl::SetColor).NoDefault().Stored(&TControl::IsColorStored),
             Prop("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(true),
             Prop("Font", &TControl::Font, &TControl::SetFont).Stored(&TControl::IsFontStored),
             Prop("ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true),
             Prop("Cursor", &TControl::Cursor, &TControl::SetCursor).Default(crDefault),
             Prop("Hint", &TControl::Hint, &TControl::SetHint),
             Prop("ShowHint", &TControl::ShowHint, &TControl::SetShowHint).NoDefault().Stored(&TControl::IsShowHintStored),
             Prop("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true),
             Prop("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu),
             Prop("Action", &TControl::Action, &TControl::SetAction),
             Prop("Visible", &TControl::Visible, &TControl::SetVisible).Default(true),
             Prop("Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true),
             Event("OnClick", &TControl::OnClick),
             Event("OnDblClick", &TControl::OnDblClick),
             Event("OnMouseDown", &TControl::OnMouseDown),
             Event("OnMouseUp", &TControl::OnMouseUp),
             Event("OnMouseMove", &TControl::OnMouseMove),
             Event("OnMouseEnter", &TControl::OnMouseEnter),
             Event("OnMouseLeave", &TControl::OnMouseLeave),
             Event("OnMouseWheel", &TControl::OnMouseWheel),
             Event("OnMouseWheelDown", &TControl::OnMouseWheelDown),
             Event("OnMouseWheelUp", &TControl::OnMouseWheelUp),
             Event("OnResize", &TControl::OnResize),
             Event("OnCanResize", &TControl::OnCanResize),
             Event("OnContextPopup", &TControl::OnContextPopup),
             Prop("BiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode).NoDefault().Stored(&TControl::IsBiDiModeStored),
             Prop("ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode).Default(true),
             Prop("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor).Default(crDrag),
             Prop("DragKind", &TControl::DragKind, &TControl::SetDragKind).Default(dkDrag),
             Prop("DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual),
             Event("OnConstrainedResize", &TControl::OnConstrainedResize),
             Event("OnDragDrop", &TControl::OnDragDrop),
             Event("OnDragOver", &TControl::OnDragOver),
             Event("OnEndDrag", &TControl::OnEndDrag),
             Event("OnStartDrag", &TControl::OnStartDrag),
             Event("OnEndDock", &TControl::OnEndDock),
             Event("OnStartDock", &TControl::OnStartDock));

// Lists what a window control adds; the entries of TControl are not repeated. Ctl3D stands before
// ParentCtl3D, in the same order as the pairs above.
KX_PUBLISHED(TWinControl,
             Prop("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).NoDefault(),
             Prop("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false),
             Prop("DoubleBuffered", &TWinControl::DoubleBuffered, &TWinControl::SetDoubleBuffered).Default(false),
             Event("OnEnter", &TWinControl::OnEnter),
             Event("OnExit", &TWinControl::OnExit),
             Event("OnKeyDown", &TWinControl::OnKeyDown),
             Event("OnKeyUp", &TWinControl::OnKeyUp),
             Event("OnKeyPress", &TWinControl::OnKeyPress),
             Prop("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D).Default(true),
             Prop("ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D).Default(true),
             Prop("DockSite", &TWinControl::DockSite, &TWinControl::SetDockSite).Default(false));

KX_PUBLISHED(TCustomControl, Event("OnPaint", &TCustomControl::OnPaint));

} // namespace kx
