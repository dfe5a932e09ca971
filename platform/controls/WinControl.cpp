/*
 * Joins windows to control objects and runs the life of a windowed control: creating and
 * destroying its window, message dispatch, child layout, painting, cursor, focus and keys. A
 * window message enters at ControlWndProc, which finds the control by handle and passes the
 * message to WindowProc or WndProc; what the message map does not settle can end in
 * DefaultHandler, which calls the window class's own procedure. A parent keeps windowless children
 * in FControls and windowed ones in FWinControls, both from bottom to top, and forwards mouse and
 * paint messages to the windowless ones itself. Windows are made on demand, the parent's first,
 * and text and bounds live in fields while no window exists. Layout requests are postponed while
 * alignment is disabled or a window is being created. The canvas classes at the end borrow a paint
 * DC or hold a window DC that must go back before its window is destroyed.
 */
#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "platform/controls/Controls.h"
#include "platform/controls/Forms.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Scope.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/WindowClass.h"

namespace kx {

namespace {
// The control whose window is being created. CreateWnd sets it around CreateWindowHandle, and
// ControlWndProc takes it at the first message from a handle that the table does not know.
TWinControl* gCreationControl = nullptr;

// The control of each window handle. Every message sent to a control's
// window looks its control up: a direct-mapped table of recent answers in
// front of the map answers most of them without hashing; the map is what
// holds, the table only copies of its entries.
class THandleTable {
public:
    // An empty slot also carries a null handle, so a null h is not answered from the table but
    // goes on to the map. A handle found in the map replaces whatever shared its slot; an unknown
    // one is not remembered, so it is hashed again at the next lookup.
    TWinControl* Find(HWND h) {
        TSlot& slot = FRecent[SlotOf(h)];
        if (slot.Handle == h && h) return slot.Control;
        auto it = FAll.find(h);
        if (it == FAll.end()) return nullptr;
        slot = {h, it->second};
        return it->second;
    }
    // Writes the slot as well as the map, so an older answer for the same handle value cannot
    // outlive the new entry.
    void Set(HWND h, TWinControl* c) {
        FAll[h] = c;
        FRecent[SlotOf(h)] = {h, c};
    }
    // The slot is emptied only if it holds this very handle, since another window may share it.
    // Leaving a stale copy would hand out a dead control once the system reuses the handle value.
    void Erase(HWND h) {
        FAll.erase(h);
        TSlot& slot = FRecent[SlotOf(h)];
        if (slot.Handle == h) slot = {};
    }

private:
    struct TSlot {
        HWND Handle = nullptr;
        TWinControl* Control = nullptr;
    };
    // Must stay a power of two, because SlotOf masks with kSlots - 1.
    static constexpr size_t kSlots = 4096;
    // Folds higher bits of the handle into the low 12 that choose the slot. For 0x12345 the
    // shifted values are 0x12 and 0, so the slot is 0x345 ^ 0x012 = 0x357.
    static size_t SlotOf(HWND h) {
        const auto v = reinterpret_cast<uintptr_t>(h);
        return (v ^ (v >> 12) ^ (v >> 24)) & (kSlots - 1);
    }
    std::unordered_map<HWND, TWinControl*> FAll;
    std::array<TSlot, kSlots> FRecent{};
};

// The table is built at the first call, so a lookup does not depend on the order in which static
// objects are initialised.
THandleTable& Handles() {
    static THandleTable table;
    return table;
}

// Shifts the drawing by (dx, dy) logical units by moving the window origin the other way. With the
// origin at 0 and dx = 10 it becomes -10, so x = 0 now lands where x = 10 did. Calls add up, and
// callers undo them with SaveDC and RestoreDC.
void MoveWindowOrg(HDC dc, Integer dx, Integer dy) {
    POINT org;
    GetWindowOrgEx(dc, &org);
    SetWindowOrgEx(dc, org.X - dx, org.Y - dy, nullptr);
}

// Cuts the rectangles (logical units) out of the clip region at once, as
// ExcludeClipRect on each would: one region built from them all is one
// subtraction, where each cut alone would rework the growing clip region.
int ExcludeClipRects(HDC dc, std::vector<RECT>& rects) {
    // The caller's rectangles are converted in place and hold device units afterwards, which is
    // what a clip region is measured in. A mapping that mirrors an axis swaps the corners, so they
    // are put back in order before the region is built.
    for (RECT& r : rects) {
        LPtoDP(dc, reinterpret_cast<POINT*>(&r), 2);
        r = {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)};
    }
    HRGN cut = CreateRectListRgn(rects.data(), rects.size());
    // On failure the clip stays as it was. PaintHandler compares the result with NULLREGION only,
    // so after ERROR it still paints the window.
    if (!cut) return ERROR;
    const int kind = ExtSelectClipRgn(dc, cut, RGN_DIFF);
    DeleteObject(cut);
    return kind;
}
// What a message to a control's window meets once the control is known.
void deliver(TWinControl* control, TMessage& m) {
    // Exceptions end here, because a caller may be the system's message dispatch, which C++
    // exceptions must not cross. The message then keeps whatever Result had been set before the
    // throw, or 0.
    try {
        if (control->WindowProc) control->WindowProc(m);
        else control->WndProc(m);
    } catch (...) {
        Application()->HandleCurrentException(control);
    }
}
} // namespace

TWinControl* FindControl(HWND Handle) { return Handles().Find(Handle); }

// Window procedure of the classes that CreateWnd registers. It works from the handle alone, and a
// window without a control gets the system's default treatment.
LRESULT ControlWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TWinControl* control = FindControl(hwnd);
    if (!control && gCreationControl) {
        control = gCreationControl;
        // Cleared at the first message, so another unknown window that sends messages while this
        // one is still being created is not mistaken for it. Setting FHandle here lets handlers of
        // the creation messages use the window before CreateWindowEx has returned.
        gCreationControl = nullptr;
        control->FHandle = hwnd;
        Handles().Set(hwnd, control);
    }
    if (!control) return DefWindowProc(hwnd, msg, wParam, lParam);
    TMessage m{msg, wParam, lParam, 0};
    deliver(control, m);
    // WM_NCDESTROY is the last message a window receives, so the entry goes only after the
    // handlers have run and could still find the control.
    if (msg == WM_NCDESTROY) {
        // The control is still there: only its own destruction runs this.
        if (TWinControl* c = FindControl(hwnd)) {
            Handles().Erase(hwnd);
            // FHandle is cleared only if it still names the dying window; a control that meanwhile
            // holds another one keeps it.
            if (c->FHandle == hwnd) {
                c->FHandle = nullptr;
                c->FShowing = false;
            }
        }
    }
    return m.Result;
}

// A window's last message also takes the control off the handle table
// (ControlWndProc's part), so it goes the ordinary way.
LRESULT TWinControl::SendToWindow(UINT Msg, WPARAM WParam, LPARAM LParam) {
    // The control is called directly only if it has a window, the message is not the last one,
    // WindowProcIsOwn agrees and the window still runs ControlWndProc. If the window has been
    // given another procedure, SendMessage is needed so that this procedure sees the message too.
    if (!FHandle || Msg == WM_NCDESTROY || !WindowProcIsOwn() ||
        GetWindowLongPtr(FHandle, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&ControlWndProc))
        return SendMessage(FHandle, Msg, WParam, LParam);
    TMessage m{Msg, WParam, LParam, 0};
    deliver(this, m);
    return m.Result;
}

void TWinControl::SendToWindowedChildren(UINT Msg, WPARAM WParam, LPARAM LParam) {
    // The children as they were; while none has left since, every one of
    // them is still a child (a new one is only added), and only after one
    // has left is each looked for on the list before it is sent to.
    const std::vector<TWinControl*> children(FWinControls);
    // RemoveControl raises this counter for each windowed child that leaves, so one comparison
    // stands in for a search before each send.
    const uint64_t left = FWinControlsLeft;
    for (TWinControl* c : children) {
        // The search compares addresses only, so a child that was freed during an earlier send is
        // skipped without being touched.
        if (FWinControlsLeft != left && std::find(FWinControls.begin(), FWinControls.end(), c) == FWinControls.end())
            continue;
        if (c->FHandle) c->SendToWindow(Msg, WParam, LParam);
    }
}

// ---------------------------------------------------------------------------
// TWinControl

KX_BEGIN_MESSAGE_MAP(TWinControl)
KX_MESSAGE(WM_PAINT, WMPaint)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_MESSAGE(WM_SIZE, WMSize)
KX_MESSAGE(WM_MOVE, WMMove)
KX_MESSAGE(WM_WINDOWPOSCHANGED, WMWindowPosChanged)
KX_MESSAGE(WM_SETFOCUS, WMSetFocus)
KX_MESSAGE(WM_KILLFOCUS, WMKillFocus)
KX_MESSAGE(WM_KEYDOWN, WMKeyDown)
KX_MESSAGE(WM_SYSKEYDOWN, WMSysKeyDown)
KX_MESSAGE(WM_KEYUP, WMKeyUp)
KX_MESSAGE(WM_SYSKEYUP, WMSysKeyUp)
KX_MESSAGE(WM_CHAR, WMChar)
KX_MESSAGE(WM_SETCURSOR, WMSetCursor)
KX_MESSAGE(WM_COMMAND, WMCommand)
KX_MESSAGE(WM_NOTIFY, WMNotify)
KX_MESSAGE(WM_HSCROLL, WMReflected)
KX_MESSAGE(WM_VSCROLL, WMReflected)
KX_MESSAGE(WM_DRAWITEM, WMReflected)
KX_MESSAGE(WM_MEASUREITEM, WMReflected)
KX_MESSAGE(WM_CTLCOLORMSGBOX, WMReflected)
KX_MESSAGE(WM_CTLCOLOREDIT, WMReflected)
KX_MESSAGE(WM_CTLCOLORLISTBOX, WMReflected)
KX_MESSAGE(WM_CTLCOLORBTN, WMReflected)
KX_MESSAGE(WM_CTLCOLORDLG, WMReflected)
KX_MESSAGE(WM_CTLCOLORSCROLLBAR, WMReflected)
KX_MESSAGE(WM_CTLCOLORSTATIC, WMReflected)
KX_MESSAGE(WM_CONTEXTMENU, WMContextMenu)
KX_MESSAGE(WM_MOUSELEAVE, WMMouseLeave)
KX_MESSAGE(WM_NCDESTROY, WMNCDestroy)
KX_MESSAGE(WM_PRINTCLIENT, WMPrintClient)
KX_MESSAGE(CN_KEYDOWN, CNKeyDown)
KX_MESSAGE(CN_KEYUP, CNKeyUp)
KX_MESSAGE(CN_CHAR, CNChar)
KX_MESSAGE(CN_SYSKEYDOWN, CNSysKeyDown)
KX_MESSAGE(CN_SYSCHAR, CNSysChar)
KX_MESSAGE(CM_DIALOGKEY, CMDialogKey)
KX_MESSAGE(CM_DIALOGCHAR, CMDialogChar)
KX_MESSAGE(CM_ENTER, CMEnter)
KX_MESSAGE(CM_EXIT, CMExit)
KX_MESSAGE(CM_ENABLEDCHANGED, CMEnabledChanged)
KX_MESSAGE(CM_VISIBLECHANGED, CMVisibleChanged)
KX_MESSAGE(CM_SHOWINGCHANGED, CMShowingChanged)
KX_MESSAGE(CM_COLORCHANGED, CMColorChanged)
KX_MESSAGE(CM_FONTCHANGED, CMFontChanged)
KX_MESSAGE(CM_SHOWHINTCHANGED, CMShowHintChanged)
KX_MESSAGE(CM_TEXTCHANGED, CMTextChanged)
KX_MESSAGE(CM_CURSORCHANGED, CMCursorChanged)
KX_MESSAGE(CM_RECREATEWND, CMRecreateWnd)
KX_MESSAGE(CM_FOCUSCHANGED, CMFocusChanged)
KX_MESSAGE(CM_BIDIMODECHANGED, CMBiDiModeChanged)
KX_MESSAGE(CM_PARENTCTL3DCHANGED, CMParentCtl3DChanged)
KX_END_MESSAGE_MAP

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner), FBrush(std::make_unique<TBrush>()) {
    // The brush paints the background, so it starts with the control's colour; CMColorChanged
    // keeps the two in step later.
    FBrush->SetColor(FColor);
}

TWinControl::~TWinControl() {
    // Comes first because RemoveControl and AlignControl skip layout once csDestroying is set, so
    // taking the children away below does not rearrange the rest.
    Destroying();
    // The form is found through the parent chain, so the focus must be given up before
    // RemoveControl clears FParent.
    RemoveFocus(true);
    if (FParent) FParent->RemoveControl(this);
    // The parent's RemoveControl has already destroyed the window of a child. This call serves a
    // control without a parent and returns at once when no window is left.
    DestroyHandle();
    // Children not owned elsewhere go with their parent, as the class
    // library does; owned ones are freed by their owner and leave first.
    while (!FControls.empty() || !FWinControls.empty()) {
        TControl* c = !FWinControls.empty() ? static_cast<TControl*>(FWinControls.back()) : FControls.back();
        if (c->Owner()) {
            RemoveControl(c);
        } else {
            delete c;
        }
    }
}

// Reading the handle creates the window if there is none, and the parents' windows with it. Code
// that only wants to know whether a window exists tests FHandle instead.
HWND TWinControl::Handle() {
    HandleNeeded();
    return FHandle;
}

void TWinControl::HandleNeeded() {
    if (FHandle) return;
    // The parent's window must exist first, as it is passed to CreateWindowEx as the parent of
    // this one.
    if (FParent) FParent->HandleNeeded();
    CreateHandle();
}

void TWinControl::SetParent(TWinControl* AParent) {
    if (FParent == AParent) return;
    // A control with a parent control no longer sits in a foreign window.
    if (AParent && FParentWindow) {
        DestroyHandle();
        FParentWindow = nullptr;
    }
    TControl::SetParent(AParent);
}

// Places the control in a window that belongs to no control; it has no effect while there is a
// parent control. If a window exists and both the old and the new parent are real, it is moved
// over with its state. Otherwise it is destroyed, and UpdateControlState makes a new one if the
// control should show.
void TWinControl::SetParentWindow(HWND Value) {
    if (FParent || FParentWindow == Value) return;
    if (FHandle && FParentWindow && Value) {
        ::kx::SetParent(FHandle, Value);
        FParentWindow = Value;
        return;
    }
    DestroyHandle();
    FParentWindow = Value;
    UpdateControlState();
}

// Fills in the defaults from the control's fields. It reads FText and the bounds fields, which is
// how a recreated window gets back its caption and place.
void TWinControl::CreateParams(TCreateParams& Params) {
    Params = TCreateParams{};
    Params.Caption = FText;
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (FControlStyle.Contains(csAcceptsControls)) {
        Params.Style |= WS_CLIPCHILDREN;
        Params.ExStyle |= WS_EX_CONTROLPARENT;
    }
    // At design time a disabled control still gets an enabled window; CMEnabledChanged keeps to
    // the same rule.
    if (!ComponentState().Contains(csDesigning) && !Enabled()) Params.Style |= WS_DISABLED;
    if (FTabStop) Params.Style |= WS_TABSTOP;
    Params.X = FLeft;
    Params.Y = FTop;
    Params.Width = FWidth;
    Params.Height = FHeight;
    // Asking the parent for Handle() creates its window when needed. Without a parent control the
    // foreign window is used, which may be null.
    Params.WndParent = FParent ? FParent->Handle() : FParentWindow;
    Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    // This is the procedure that unhandled messages go to, not the one the window runs: CreateWnd
    // stores it in FDefWndProc and registers the class with ControlWndProc.
    Params.WindowClass.lpfnWndProc = DefWindowProc;
    Params.WindowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    Params.WindowClass.hInstance = GetModuleHandle(nullptr);
    Params.WinClassName = ClassName();
}

// Takes over the description of an existing window class, looking among the system's classes first
// and then the module's. The class's own procedure arrives in WindowClass.lpfnWndProc and so
// becomes FDefWndProc, which keeps the native behaviour behind the control's handlers. An unknown
// class leaves Params unchanged.
void TWinControl::CreateSubClass(TCreateParams& Params, const char* ControlClassName) {
    WNDCLASS wc;
    if (!GetClassInfo(nullptr, ControlClassName, &wc) && !GetClassInfo(GetModuleHandle(nullptr), ControlClassName, &wc))
        return;
    Params.WindowClass = wc;
    Params.WindowClass.hInstance = GetModuleHandle(nullptr);
}

// Gathers the parameters, registers the class, creates the window and brings the fields in line
// with it. It throws if there is no parent for a child window, if the class cannot be registered
// or if no window results.
void TWinControl::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    if (!params.WndParent && (params.Style & WS_CHILD) && !FParentWindow)
        throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    // Must be saved before wc gets ControlWndProc, otherwise DefaultHandler would have no way to
    // reach the class's own procedure.
    FDefWndProc = params.WindowClass.lpfnWndProc ? params.WindowClass.lpfnWndProc : DefWindowProc;
    WNDCLASS wc = params.WindowClass;
    wc.lpfnWndProc = ControlWndProc;
    // Points into params, so WinClassName must not change while wc is in use.
    wc.lpszClassName = params.WinClassName.c_str();
    if (!EnsureWindowClass(wc)) throw EOutOfResources("Error creating window class");
    {
        // The window procedure takes its control from here for the first
        // messages, sent before CreateWindowEx returns the handle.
        TScopedValue creating(gCreationControl, this);
        CreateWindowHandle(params);
    }
    // The window has its own copy of the caption, which may be a password.
    WipeString(params.Caption);
    if (!FHandle) throw EOutOfResources("Error creating window");
    // A child created without an id gets the low 16 bits of its handle, so 0x000A0B2C gives
    // 0x0B2C. WMReflected needs the id, as owner-draw messages name their child by id and not by
    // handle.
    if ((GetWindowLongPtr(FHandle, GWL_STYLE) & WS_CHILD) && GetWindowLongPtr(FHandle, GWLP_ID) == 0)
        SetWindowLongPtr(FHandle, GWLP_ID, static_cast<LONG_PTR>(reinterpret_cast<uintptr_t>(FHandle) & 0xFFFF));
    // Reads the real place back, since the window may not have got the size and position it asked
    // for.
    UpdateBounds();
    // System controls draw with the font they are given.
    Perform(WM_SETFONT, reinterpret_cast<WPARAM>(FFont->Handle()), 1);
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
    HWND h = CreateWindowEx(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(), Params.Style,
                            Params.X, Params.Y, Params.Width, Params.Height, Params.WndParent, nullptr,
                            Params.WindowClass.hInstance, Params.Param);
    // ControlWndProc has normally set FHandle during CreateWindowEx already. This registers a
    // window whose first messages did not come that way.
    if (h && !FHandle) {
        FHandle = h;
        Handles().Set(h, this);
    }
}

// Creates the window if needed, then brings z-order, anchors and alignment into line. The work
// after CreateWnd also runs when the window already exists.
void TWinControl::CreateHandle() {
    if (!FHandle) {
        // While csCreating is set, AlignControl only notes that alignment is needed. The scope
        // guard clears the flag even if CreateWnd throws, so layout is not left blocked.
        FControlState.Include(csCreating);
        TScopeExit created([&] { FControlState.Exclude(csCreating); });
        CreateWnd();
    }
    // A new window starts on top of its siblings, so it is moved under the next one above it in
    // the parent's list. That way creating windows late does not change the z-order.
    if (FParent) SetWindowPos(FHandle, FParent->PrecedingWindow(this), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    for (Integer i = 0; i < ControlCount(); ++i) Controls(i)->UpdateAnchorRules();
    // Makes up for the layout that was put off while the window was being created.
    if (FControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::DestroyWnd() {
    if (!FHandle) return;
    // Canvases that hold a DC of this window must release it while the window still exists.
    FreeDeviceContexts(FHandle);
    // The text is fetched from the window because the user may have changed it there. FText then
    // answers GetText and supplies the caption of the next window.
    FText = GetWindowTextString(FHandle);
    DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
    // Tells WMWindowPosChanged not to take bounds from a window on its way out, so the fields keep
    // the last real place.
    FControlState.Include(csDestroyingHandle);
    // A local copy is needed because ControlWndProc clears FHandle during DestroyWindow. The steps
    // after the call repeat that work for a window whose last message did not pass through there,
    // and do no harm otherwise.
    HWND h = FHandle;
    DestroyWindow(h);
    FControlState.Exclude(csDestroyingHandle);
    Handles().Erase(h);
    FHandle = nullptr;
    FShowing = false;
}

void TWinControl::DestroyHandle() {
    if (!FHandle) return;
    // Children go first, each through its own DestroyWnd, so that its text is saved and its DCs
    // are released. Destroying only the parent's window would take the child windows down without
    // that.
    for (TWinControl* c : FWinControls) c->DestroyHandle();
    DestroyWnd();
}

// Used when a change can take effect only in a new window. It does nothing without a window, and a
// control that should not be showing gets its new window only when it is next needed.
void TWinControl::RecreateWnd() {
    if (!FHandle) return;
    FControlState.Include(csRecreating);
    DestroyHandle();
    UpdateControlState();
    FControlState.Exclude(csRecreating);
}

void TWinControl::CMRecreateWnd(TMessage&) { RecreateWnd(); }

// Every control hears which control took the focus.
void TWinControl::CMFocusChanged(TMessage& Message) { Broadcast(Message); }

void TWinControl::CMBiDiModeChanged(TMessage& Message) {
    InheritedMessage<TWinControl>(Message);
    NotifyControls(CM_PARENTBIDIMODECHANGED);
    Invalidate();
}

void TWinControl::SetCtl3D(bool Value) {
    // Setting the value directly ends following the parent, even when the value stays the same.
    FParentCtl3D = false;
    if (FCtl3D == Value) return;
    FCtl3D = Value;
    Perform(CM_CTL3DCHANGED, 0, 0);
    NotifyControls(CM_PARENTCTL3DCHANGED);
}

void TWinControl::SetParentCtl3D(bool Value) {
    if (FParentCtl3D == Value) return;
    FParentCtl3D = Value;
    if (FParent && Value) Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

// SetCtl3D clears FParentCtl3D, so the flag is set again afterwards; without that the control
// would follow its parent only once.
void TWinControl::CMParentCtl3DChanged(TMessage&) {
    if (!FParentCtl3D || !FParent) return;
    SetCtl3D(FParent->Ctl3D());
    FParentCtl3D = true;
}

// Mirrors the children left to right. With a client width of 200, an unaligned child at 10 that is
// 50 wide moves to 200 - 10 - 50 = 140. Alignment is held back so that the parent lays out once at
// the end and not after each child.
void TWinControl::FlipChildren(bool AllLevels) {
    if (ControlCount() == 0) return;
    DisableAlign();
    Integer width = ClientWidth();
    for (Integer i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (c->Align() == alLeft) c->SetAlign(alRight);
        else if (c->Align() == alRight) c->SetAlign(alLeft);
        if (c->Align() == alNone || c->Align() == alCustom) c->SetLeft(width - c->Left() - c->Width());
        TAnchors a = c->Anchors();
        // Only a control anchored to exactly one side changes sides; with both or neither it is
        // already symmetrical. The old anchors can still be read from c in the line that picks the
        // new side, since SetAnchors runs last.
        if (a.Contains(akLeft) != a.Contains(akRight)) {
            a = a - TAnchors{akLeft, akRight};
            a += c->Anchors().Contains(akLeft) ? akRight : akLeft;
            c->SetAnchors(a);
        }
        if (AllLevels)
            if (auto* w = dynamic_cast<TWinControl*>(c)) w->FlipChildren(true);
    }
    EnableAlign();
}

// Copies the window's real place into the fields. A child's bounds count from the client area of
// its parent window: a left edge at 310 on the screen, in a parent whose client area starts at
// 300, gives FLeft = 10. Other windows keep screen coordinates.
void TWinControl::UpdateBounds() {
    if (!FHandle) return;
    RECT r;
    GetWindowRect(FHandle, &r);
    if (IsIconic(FHandle)) {
        // A minimised window keeps its normal place as its bounds.
        WINDOWPLACEMENT wp;
        if (GetWindowPlacement(FHandle, &wp)) r = wp.rcNormalPosition;
    } else if (GetWindowLongPtr(FHandle, GWL_STYLE) & WS_CHILD) {
        HWND parent = GetParent(FHandle);
        if (parent) MapWindowRect(nullptr, parent, &r);
    }
    FLeft = r.Left;
    FTop = r.Top;
    FWidth = r.Width();
    FHeight = r.Height();
    UpdateAnchorRules();
}

// Brings the window in line with whether the control should show, creating it and showing the
// children first. It does not look at the parents; UpdateControlState does that before calling it.
void TWinControl::UpdateShowing() {
    bool show = (FVisible || (ComponentState().Contains(csDesigning) && !FControlStyle.Contains(csNoDesignVisible))) &&
                !FControlState.Contains(csReadingState);
    if (show) {
        if (!FHandle) CreateHandle();
        // A child may add windowed children while it is shown (a control
        // whose new window lays out its scroll bars): those are not showing
        // yet when they ask, since this control is not, so they are shown
        // here, until no child is left unshown.
        std::unordered_set<TWinControl*> shown;
        for (;;) {
            std::vector<TWinControl*> fresh;
            for (TWinControl* c : FWinControls)
                if (!shown.contains(c)) fresh.push_back(c);
            if (fresh.empty()) break;
            for (TWinControl* c : fresh) {
                shown.insert(c);
                // One shown before may have freed another on the list.
                if (std::find(FWinControls.begin(), FWinControls.end(), c) != FWinControls.end()) c->UpdateShowing();
            }
        }
    }
    // FShowing changes before the message is sent because CMShowingChanged reads it to choose
    // between showing and hiding. If a handler throws, the guard turns it back, so that the next
    // call tries again.
    if (FHandle && FShowing != show) {
        FShowing = show;
        TScopeExit refused([&] { FShowing = !FShowing; });
        Perform(CM_SHOWINGCHANGED, 0, 0);
        refused.Dismiss();
    }
}

// Walks up to the topmost control and stops if an ancestor is not showing, since the control will
// be reached when that one shows. The chain must end at a form or in a foreign window; a loose
// control gets no window from here.
void TWinControl::UpdateControlState() {
    const TWinControl* top = this;
    while (top->FParent) {
        top = top->FParent;
        if (!top->Showing()) return;
    }
    if (dynamic_cast<const TCustomForm*>(top) || top->FParentWindow) UpdateShowing();
}

void TWinControl::CMShowingChanged(TMessage&) {
    SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                     (FShowing ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TWinControl::CMVisibleChanged(TMessage& Message) {
    // The focus is moved on before the window is hidden, so that the form does not keep a hidden
    // control as its focused one.
    if (!FVisible && FParent) RemoveFocus(false);
    // The control under the mouse may be this one or one deep inside it, and neither should count
    // as hovered once it is hidden.
    if (!FVisible && GetMouseControl() && ContainsControl(GetMouseControl())) SetMouseControl(nullptr);
    if (!ComponentState().Contains(csDesigning) || FControlStyle.Contains(csNoDesignVisible)) UpdateControlState();
    (void)Message;
}

void TWinControl::CMEnabledChanged(TMessage&) {
    // The focus leaves before EnableWindow runs, so a disabled window does not hold it.
    if (!Enabled() && FParent) RemoveFocus(false);
    if (FHandle && !ComponentState().Contains(csDesigning)) EnableWindow(FHandle, Enabled());
}

void TWinControl::SetEnabledValue(bool Value) { TControl::SetEnabledValue(Value); }

// While a window exists its text is the true one, because typing changes the window and not FText.
String TWinControl::GetText() const {
    if (FHandle) return GetWindowTextString(FHandle);
    return FText;
}

void TWinControl::SetTextValue(const String& Value) {
    FText = Value;
    if (FHandle) SetWindowText(FHandle, Value.c_str());
}

void TWinControl::CMTextChanged(TMessage& Message) { InheritedMessage<TWinControl>(Message); }

void TWinControl::CMColorChanged(TMessage& Message) {
    InheritedMessage<TWinControl>(Message);
    // Follows the inherited handler so that the brush takes the settled colour; the children are
    // told last and can read the new colour from this parent.
    FBrush->SetColor(FColor);
    NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMFontChanged(TMessage& Message) {
    InheritedMessage<TWinControl>(Message);
    // LParam 0 asks the window not to redraw at once.
    if (FHandle) Perform(WM_SETFONT, reinterpret_cast<WPARAM>(FFont->Handle()), 0);
    NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMShowHintChanged(TMessage& Message) {
    InheritedMessage<TWinControl>(Message);
    NotifyControls(CM_PARENTSHOWHINTCHANGED);
}

void TWinControl::CMCursorChanged(TMessage&) {
    // Show the new cursor at once when the pointer is over us.
    POINT p;
    GetCursorPos(&p);
    // WM_SETCURSOR carries the window and the hit test that WMSetCursor checks, so the usual
    // choice of cursor runs without waiting for the mouse to move.
    if (FHandle && WindowFromPoint(p) == FHandle && Showing())
        Perform(WM_SETCURSOR, reinterpret_cast<WPARAM>(FHandle), HTCLIENT);
}

// ---- children ----

TControl* TWinControl::WinControlAt(Integer Index) const {
    // Child indexes run over the windowless controls first and the windowed ones after. With 3 and
    // 2 of them, 0 to 4 are valid and index 3 is the first windowed one. The caller must have
    // dealt with indexes below FControls.size() already; negative ones and those past the end
    // throw.
    const size_t n = FControls.size();
    if (Index < 0 || static_cast<size_t>(Index) >= n + FWinControls.size()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FWinControls[static_cast<size_t>(Index) - n];
}

Integer TWinControl::IndexOfControl(const TControl* Control) const {
    for (Integer i = 0; i < ControlCount(); ++i)
        if (Controls(i) == Control) return i;
    return -1;
}

// The child goes on its list and gets its parent before anything is sent to it, because the
// handlers read both. The CM_PARENT messages then let it take over colour, font, hint, reading
// direction and 3D look, and the list change is announced last.
void TWinControl::InsertControl(TControl* AControl) {
    if (auto* win = dynamic_cast<TWinControl*>(AControl)) {
        FWinControls.push_back(win);
        FTabList.push_back(win);
    } else {
        FControls.push_back(AControl);
        // The index answers with positions in FControls, so whatever shifts the list or moves its
        // controls must invalidate it.
        FControlIndex.Invalidate();
    }
    AControl->FParent = this;
    // AlignControls skips its search for controls to place while this count is 0, so each child
    // counted here must be uncounted in RemoveControl.
    if (AControl->MayBeAligned()) ++FMayBeAligned;
    if (auto* win = dynamic_cast<TWinControl*>(AControl)) {
        // Creates and shows the child's window if this control is itself showing.
        win->UpdateControlState();
    } else if (FHandle) {
        AControl->Invalidate();
    }
    AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
    AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
    AControl->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
    AControl->Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
    AControl->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
    Realign();
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
}

void TWinControl::RemoveControl(TControl* AControl) {
    // Announced before anything is undone, while the control is still a child with its parent set;
    // InsertControl announces after the fact.
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
    if (auto* win = dynamic_cast<TWinControl*>(AControl)) {
        win->RemoveFocus(true);
        win->DestroyHandle();
        FWinControls.erase(std::remove(FWinControls.begin(), FWinControls.end(), win), FWinControls.end());
        // Raised after the erase, and SendToWindowedChildren relies on it: an unchanged counter
        // means that no child on its copy has left.
        ++FWinControlsLeft;
        FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), win), FTabList.end());
    } else {
        // The area is invalidated while the control still has its parent and its place on the
        // list.
        if (FHandle) AControl->InvalidateControl(AControl->FVisible, false);
        FControls.erase(std::remove(FControls.begin(), FControls.end(), AControl), FControls.end());
        FControlIndex.Invalidate();
    }
    if (GetCaptureControl() == AControl) SetCaptureControl(nullptr);
    // Only a real child is uncounted, so passing a control that belongs elsewhere does not push
    // the count too low.
    if (AControl->FParent == this && AControl->MayBeAligned()) --FMayBeAligned;
    AControl->FParent = nullptr;
    if (!ComponentState().Contains(csDestroying)) Realign();
}

// A control counts as containing itself; a null control gives false.
bool TWinControl::ContainsControl(const TControl* Control) const {
    for (const TControl* c = Control; c; c = c->FParent)
        if (c == this) return true;
    return false;
}

// Finds the topmost child at a point given in client coordinates. The lists run from bottom to
// top, so they are searched backwards, and windowed children come first because their windows lie
// over the windowless ones. CM_HITTEST gets the point relative to the child and lets it decline,
// which passes the search on to what lies beneath.
TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls) const {
    auto hit = [&](TControl* c) {
        if (!c->FVisible && !c->ComponentState().Contains(csDesigning)) return false;
        if (!AllowDisabled && !c->Enabled()) return false;
        TPoint p{Pos.X - c->FLeft, Pos.Y - c->FTop};
        if (!TRect(0, 0, c->FWidth, c->FHeight).Contains(p)) return false;
        return c->Perform(CM_HITTEST, 0, PointToLParam(p)) != 0;
    };
    if (AllowWinControls)
        for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
            if (hit(*it)) return *it;
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
        if (hit(*it)) return *it;
    return nullptr;
}

// Sends one message to the children in index order until one leaves a nonzero Result. The same
// message object goes to each, so a change made by one child is seen by the next.
void TWinControl::Broadcast(TMessage& Message) {
    for (Integer i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (c->WindowProc) c->WindowProc(Message);
        else c->WndProc(Message);
        if (Message.Result != 0) return;
    }
}

// A child that answers with a nonzero Result keeps the notice from those after it, so handlers of
// these messages should leave Result at 0.
void TWinControl::NotifyControls(UINT Msg) {
    TMessage m{Msg, 0, 0, 0};
    Broadcast(m);
}

// Finds the window that SetWindowPos must place Control's window behind: the nearest sibling above
// it that has a window. With A, B, C from bottom to top and no window for B, the answer for A is
// C's window. With none above, it goes on top.
HWND TWinControl::PrecedingWindow(TWinControl* Control) const {
    auto it = std::find(FWinControls.begin(), FWinControls.end(), Control);
    if (it != FWinControls.end())
        for (++it; it != FWinControls.end(); ++it)
            if ((*it)->FHandle) return (*it)->FHandle;
    return HWND_TOP;
}

// Order counts within the child's own kind and not over both lists. The clamp uses the size after
// the erase, so a too large Order puts the control at the end, which is the top.
void TWinControl::SetChildOrder(TComponent* Child, Integer Order) {
    if (auto* win = dynamic_cast<TWinControl*>(Child)) {
        win->SetZOrderPosition(Order);
    } else if (auto* c = dynamic_cast<TControl*>(Child)) {
        auto it = std::find(FControls.begin(), FControls.end(), c);
        if (it == FControls.end()) return;
        FControls.erase(it);
        FControls.insert(FControls.begin() + std::clamp<Integer>(Order, 0, static_cast<Integer>(FControls.size())), c);
        FControlIndex.Invalidate();
    }
}

void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    for (Integer i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (c->Owner() == Root) Proc(c);
    }
}

// The end of FWinControls is the top of the z-order. The list changes even without a window, so
// that a window created later finds its place through PrecedingWindow.
void TWinControl::SetZOrder(bool TopMost) {
    if (FParent) {
        auto& list = FParent->FWinControls;
        auto it = std::find(list.begin(), list.end(), this);
        if (it != list.end()) {
            list.erase(it);
            if (TopMost) list.push_back(this);
            else list.insert(list.begin(), this);
        }
    }
    if (FHandle)
        SetWindowPos(FHandle, TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Position 0 is the bottom. The list is rearranged first because PrecedingWindow reads the new
// neighbours from it.
void TWinControl::SetZOrderPosition(Integer Position) {
    if (!FParent) return;
    auto& list = FParent->FWinControls;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    Position = std::clamp<Integer>(Position, 0, static_cast<Integer>(list.size()));
    list.insert(list.begin() + Position, this);
    if (FHandle) SetWindowPos(FHandle, FParent->PrecedingWindow(this), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// ---- geometry and alignment ----

TRect TWinControl::GetClientRect() const {
    if (FHandle) {
        RECT r;
        ::kx::GetClientRect(FHandle, &r);
        return r;
    }
    return TControl::GetClientRect();
}

TPoint TWinControl::GetClientOrigin() const {
    if (FHandle) {
        POINT p{0, 0};
        ::kx::ClientToScreen(FHandle, &p);
        return p;
    }
    return TControl::GetClientOrigin();
}

void TWinControl::SetClientSize(TSize Value) {
    TRect client = ClientRect();
    // The difference between outer and client size is the frame, which is kept. With a width of
    // 200 and a client width of 184, asking for 300 gives 200 - 184 + 300 = 316.
    SetBounds(FLeft, FTop, FWidth - client.Width() + Value.cx, FHeight - client.Height() + Value.cy);
}

// CheckNewSize can stop the change, and equal bounds end the call before any window work or
// layout.
void TWinControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    if (!CheckNewSize(AWidth, AHeight)) return;
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    if (FHandle && !IsIconic(FHandle)) {
        // With a live window the fields are not written here: the resulting messages reach
        // UpdateBounds, which reads back what the window really got. Without a window, or with a
        // minimised one, the fields are set directly.
        SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        bool resized = AWidth != FWidth || AHeight != FHeight;
        FLeft = ALeft;
        FTop = ATop;
        FWidth = AWidth;
        FHeight = AHeight;
        // No WM_SIZE comes without a window, so Resize is called here; with a window, WMSize does
        // it.
        if (resized && !FHandle && !ComponentState().Contains(csLoading)) Resize();
    }
    UpdateAnchorRules();
    RequestAlign();
}

void TWinControl::WMWindowPosChanged(TWMWindowPosMsg& Message) {
    // The fields are updated before the inherited handler runs, so they are right for whatever it
    // sets off, such as the WM_SIZE and WM_MOVE that default processing sends.
    if (!FControlState.Contains(csDestroyingHandle)) UpdateBounds();
    InheritedMessage<TWinControl>(Message);
}

void TWinControl::WMSize(TWMSize& Message) {
    UpdateBounds();
    InheritedMessage<TWinControl>(Message);
    // The children are laid out before Resize, so its handler sees them in their new places.
    Realign();
    if (!ComponentState().Contains(csLoading)) Resize();
}

void TWinControl::WMMove(TWMMove& Message) {
    UpdateBounds();
    InheritedMessage<TWinControl>(Message);
}

// Each DisableAlign must be matched by one EnableAlign. The level does not fall below 0, and on
// reaching 0 a layout that was asked for in between runs once.
void TWinControl::EnableAlign() {
    if (FAlignLevel > 0) --FAlignLevel;
    if (FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() { AlignControl(nullptr); }

// Lays out the children, with AControl as the one that asked for it, or null for no particular
// one. Without a window nothing is done and nothing noted.
void TWinControl::AlignControl(TControl* AControl) {
    if (!FHandle || ComponentState().Contains(csDestroying)) return;
    // The first sizes of a window being made are not a resize: the
    // children are placed once it stands (CreateHandle).
    if (FAlignLevel != 0 || FControlState.Contains(csCreating)) {
        FControlState.Include(csAlignmentNeeded);
        return;
    }
    // Children placed below ask for alignment themselves from SetBounds; the raised level turns
    // that into a mark and not a nested pass. The guard clears the mark before it lowers the
    // level, otherwise EnableAlign would start the layout over again.
    DisableAlign();
    TRect r = GetClientRect();
    TScopeExit aligned([&] {
        FControlState.Exclude(csAlignmentNeeded);
        EnableAlign();
    });
    AlignControls(AControl, r);
}

// Hook for alCustom. Doing nothing leaves such a control in its place and takes no space from the
// others.
void TWinControl::CustomAlignPosition(TControl*, Integer&, Integer&, Integer&, Integer&, TRect&) {}

namespace {
// Tells whether c1 is laid out before c2, which puts it nearer to the edge. At the top and left,
// ties keep the order already found; at the bottom and right, >= puts the later one outside. With
// two bottom controls that both end at 100, the newly inserted one goes first.
bool InsertBefore(TControl* c1, TControl* c2, TAlign align) {
    switch (align) {
    case alTop: return c1->Top() < c2->Top();
    case alBottom: return c1->Top() + c1->Height() >= c2->Top() + c2->Height();
    case alLeft: return c1->Left() < c2->Left();
    case alRight: return c1->Left() + c1->Width() >= c2->Left() + c2->Width();
    default: return false;
    }
}

// The anchors that each alignment implies. An aligned control whose anchors differ from these gets
// the anchor arithmetic of doPosition before it is aligned.
TAnchors DefaultAnchors(TAlign align) {
    switch (align) {
    case alTop: return {akLeft, akTop, akRight};
    case alBottom: return {akLeft, akRight, akBottom};
    case alLeft: return {akLeft, akTop, akBottom};
    case alRight: return {akRight, akTop, akBottom};
    case alClient: return {akLeft, akTop, akRight, akBottom};
    default: return {akLeft, akTop};
    }
}
} // namespace

// Places the children in passes, one for each alignment. Rect is the space still free and shrinks
// as controls take strips of it, so the order of the passes decides who gets the full width or
// height.
void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
    AdjustClientRect(Rect);
    auto visibleFor = [&](TControl* c) {
        return c->FVisible || (c->ComponentState().Contains(csDesigning) && !c->FControlStyle.Contains(csNoDesignVisible));
    };
    auto doPosition = [&](TControl* control, TAlign align) {
        if (align == alNone || control->FAnchors != DefaultAnchors(align)) {
            // A zero original size means there is no parent size to measure from, and it would
            // also be the divisor in the centring below.
            if (control->FOriginalParentSize.cx != 0 && control->FOriginalParentSize.cy != 0) {
                TRect ab = control->FAnchorBounds;
                Integer newLeft = control->FLeft, newTop = control->FTop;
                Integer newWidth = control->FWidth, newHeight = control->FHeight;
                TRect pr = GetClientRect();
                TSize ps{pr.Width(), pr.Height()}, ops = control->FOriginalParentSize;
                // Anchored to both sides, the width follows the parent: recorded 100 in a parent
                // that went from 300 to 360 gives 160. Anchored to the right only, the left edge
                // moves by the same 60.
                if (control->FAnchors.Contains(akRight)) {
                    if (control->FAnchors.Contains(akLeft)) newWidth = ab.Width() + ps.cx - ops.cx;
                    else newLeft = ab.Left + ps.cx - ops.cx;
                } else if (!control->FAnchors.Contains(akLeft)) {
                    // With neither side anchored the centre keeps its proportion. Left 100 and
                    // width 50 put it at 125; when the parent goes from 300 to 600 it moves to
                    // 250, so the new left is 225.
                    newLeft = MulDiv(ab.Left + ab.Width() / 2, ps.cx, ops.cx) - newWidth / 2;
                }
                if (control->FAnchors.Contains(akBottom)) {
                    if (control->FAnchors.Contains(akTop)) newHeight = ab.Height() + ps.cy - ops.cy;
                    else newTop = ab.Top + ps.cy - ops.cy;
                } else if (!control->FAnchors.Contains(akTop)) {
                    newTop = MulDiv(ab.Top + ab.Height() / 2, ps.cy, ops.cy) - newHeight / 2;
                }
                // FAnchorMove is true only while layout itself is moving the control;
                // LayOutControl sets it for the same reason.
                TScopedValue moving(control->FAnchorMove, true);
                control->SetBounds(newLeft, newTop, newWidth, newHeight);
            }
            // An unaligned control takes nothing from Rect and is finished here; an aligned one
            // with special anchors goes on with the size it has just got.
            if (align == alNone) return;
        }
        // With margins the control takes its outer box, margins included.
        Integer ml = 0, mt = 0, mr = 0, mb = 0;
        if (control->FAlignWithMargins) {
            ml = control->FMargins->Left();
            mt = control->FMargins->Top();
            mr = control->FMargins->Right();
            mb = control->FMargins->Bottom();
        }
        // The arithmetic below uses the outer box. In a free area of 300 by 200, an alTop control
        // 30 high with margins of 3 all round has an outer height of 36: Rect.Top becomes 36, and
        // the control is set to (3, 3) with a size of 294 by 30.
        Integer outerWidth = control->FWidth + ml + mr, outerHeight = control->FHeight + mt + mb;
        Integer newWidth = Rect.Width();
        // Along the free direction a control fills Rect, and otherwise it keeps its own size. A
        // negative width, left when earlier controls took more than there was, also falls back to
        // its own.
        if (newWidth < 0 || align == alLeft || align == alRight || align == alCustom) newWidth = outerWidth;
        Integer newHeight = Rect.Height();
        if (newHeight < 0 || align == alTop || align == alBottom || align == alCustom) newHeight = outerHeight;
        Integer newLeft = Rect.Left, newTop = Rect.Top;
        switch (align) {
        case alTop: Rect.Top += newHeight; break;
        case alBottom:
            // The far edge is moved first and then gives the position, so the control ends where
            // the free space ended before.
            Rect.Bottom -= newHeight;
            newTop = Rect.Bottom;
            break;
        case alLeft: Rect.Left += newWidth; break;
        case alRight:
            Rect.Right -= newWidth;
            newLeft = Rect.Right;
            break;
        case alCustom:
            newLeft = control->FLeft - ml;
            newTop = control->FTop - mt;
            // The hook gets everything by reference: it may change the outer box and also take
            // space from Rect.
            CustomAlignPosition(control, newLeft, newTop, newWidth, newHeight, Rect);
            break;
        default: break;
        }
        {
            TScopedValue moving(control->FAnchorMove, true);
            control->SetBounds(newLeft + ml, newTop + mt, std::max(newWidth - ml - mr, 0),
                               std::max(newHeight - mt - mb, 0));
        }
        // The control may have refused the size (constraints): the space
        // it leaves follows its real size.
        Integer realWidth = control->FWidth + ml + mr, realHeight = control->FHeight + mt + mb;
        // For example, an alTop control was given an outer height of 36 but accepted only 26:
        // Rect.Top goes back by 10, so the next control closes the gap. For alClient, which took
        // nothing from Rect, the far edges are moved to its real size.
        if (realWidth != newWidth || realHeight != newHeight) {
            switch (align) {
            case alTop: Rect.Top -= newHeight - realHeight; break;
            case alBottom: Rect.Bottom += newHeight - realHeight; break;
            case alLeft: Rect.Left -= newWidth - realWidth; break;
            case alRight: Rect.Right += newWidth - realWidth; break;
            case alClient:
                Rect.Right += realWidth - newWidth;
                Rect.Bottom += realHeight - newHeight;
                break;
            default: break;
            }
        }
    };
    // A control the pass of its alignment places: the aligned ones, and
    // those of none that some anchor other than the left and top moves.
    auto placedBy = [&](TControl* c, TAlign align) {
        return c->FAlign == align && visibleFor(c) && (align != alNone || c->FAnchors != TAnchors{akLeft, akTop});
    };
    // Places the controls of one alignment and tells whether there were any. The order is worked
    // out before the first one moves, so it rests on the positions from before the pass. AControl
    // is listed first if visible, even when it is unaligned with plain anchors, which placedBy
    // would leave out.
    auto doAlign = [&](TAlign align) {
        std::vector<TControl*> list;
        if (AControl && AControl->FAlign == align && visibleFor(AControl)) list.push_back(AControl);
        for (Integer i = 0; i < ControlCount(); ++i) {
            TControl* c = Controls(i);
            if (c == AControl || !placedBy(c, align)) continue;
            size_t j = 0;
            while (j < list.size() && !InsertBefore(c, list[j], align)) ++j;
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(j), c);
        }
        for (TControl* c : list) doPosition(c, align);
        return !list.empty();
    };
    // Most controls of a large form neither align nor move with an anchor:
    // one walk finds the passes that place anything, and none is needed
    // while no child may be aligned. While no control has
    // been placed nothing has run that could change what a pass finds; once
    // one has, its handlers may have, and each pass after it walks again.
    unsigned placing = 0;
    if (AControl && visibleFor(AControl)) placing |= 1u << AControl->FAlign;
    auto note = [&](TControl* c) {
        if (c != AControl && placedBy(c, c->FAlign)) placing |= 1u << c->FAlign;
    };
    if (FMayBeAligned > 0) {
        for (TControl* c : FControls) note(c);
        for (TControl* c : FWinControls) note(c);
    }
    bool placed = false;
    // Top and bottom come first and get the full width; left and right share the height that is
    // left, and client takes the rest. In 300 by 200, a top strip of 30 and a left one of 50 leave
    // the client control 250 by 170.
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient, alCustom, alNone})
        if (placed || (placing & (1u << a))) placed = doAlign(a) || placed;
    if (Showing() && FAutoSize) AdjustSize();
}

// Sizes the control to reach the right and bottom edges of its visible children. With no child to
// measure, the proposed size stays as it is.
bool TWinControl::CanAutoSize(Integer& NewWidth, Integer& NewHeight) {
    if (ControlCount() == 0) return true;
    TRect extent{};
    bool any = false;
    for (Integer i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        // A client-aligned child takes its size from this control, so measuring it would only
        // confirm the present size.
        if (!c->FVisible || c->FAlign == alClient) continue;
        TRect b = c->BoundsRect();
        if (!any) extent = b;
        else extent = {std::min(extent.Left, b.Left), std::min(extent.Top, b.Top), std::max(extent.Right, b.Right),
                       std::max(extent.Bottom, b.Bottom)};
        any = true;
    }
    if (!any) return true;
    TRect client = ClientRect();
    // The frame is added to the furthest edge: width 200, client width 184 and a child ending at
    // 150 give 166. The left and top of the extent are not used, so the space before the first
    // child stays.
    NewWidth = FWidth - client.Width() + extent.Right;
    NewHeight = FHeight - client.Height() + extent.Bottom;
    return true;
}

void TWinControl::ScrollBy(Integer DeltaX, Integer DeltaY) {
    DisableAlign();
    for (Integer i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        auto* win = dynamic_cast<TWinControl*>(c);
        // Children without a window are moved through their fields, past SetBounds, so the index
        // must be invalidated by hand. For a windowed one the fields follow from the messages that
        // SetWindowPos causes.
        if (!win || !win->FHandle) {
            c->FLeft += DeltaX;
            c->FTop += DeltaY;
            FControlIndex.Invalidate();
        } else {
            SetWindowPos(win->FHandle, nullptr, win->FLeft + DeltaX, win->FTop + DeltaY, 0, 0,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
        }
    }
    if (FHandle) InvalidateRect(FHandle, nullptr, TRUE);
    // Moving the children has asked for alignment. The mark is dropped before EnableAlign, which
    // would otherwise lay them out again and undo the scroll.
    FControlState.Exclude(csAlignmentNeeded);
    EnableAlign();
}

// ---- painting ----

void TWinControl::Invalidate() {
    // An opaque control covers its whole area itself, so its background need not be erased first.
    if (FHandle) InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
}

void TWinControl::Update() {
    if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
    Invalidate();
    Update();
}

// A DC in the message means the caller supplies the surface, so it is painted directly. The
// buffered path below calls this method again with its memory DC and so comes through this first
// branch. A control with no children and no csCustomPaint leaves painting to its window class.
void TWinControl::WMPaint(TWMPaint& Message) {
    if (!FDoubleBuffered || Message.DC()) {
        if (!FControlState.Contains(csCustomPaint) && ControlCount() == 0) InheritedMessage<TWinControl>(Message);
        else PaintHandler(Message);
        return;
    }
    // The bitmap is modelled on the screen DC because a fresh memory DC holds a monochrome bitmap,
    // and a bitmap compatible with that would have no colours. The size is kept at 1 or more,
    // since a size of 0 also gives a monochrome one.
    HDC screen = GetDC(nullptr);
    TRect client = ClientRect();
    HBITMAP bmp = CreateCompatibleBitmap(screen, std::max(client.Width(), 1), std::max(client.Height(), 1));
    ReleaseDC(nullptr, screen);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, bmp);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(FHandle, &ps);
    // Passing the same DC as WParam and LParam is the sign for WMEraseBkgnd to fill although the
    // control is double buffered.
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem), reinterpret_cast<LPARAM>(mem));
    Message.Message.WParam = reinterpret_cast<WPARAM>(mem);
    WMPaint(Message);
    // The memory DC is deleted below, so it must not stay in the message for later handlers.
    Message.Message.WParam = 0;
    BitBlt(dc, 0, 0, client.Width(), client.Height(), mem, 0, 0, SRCCOPY);
    EndPaint(FHandle, &ps);
    // The bitmap has to be out of the DC before it can be deleted.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bmp);
}

// Paints the control itself and then its windowless children, into the given DC or one from
// BeginPaint. EndPaint is called only in the second case, as a DC that was passed in belongs to
// the caller.
void TWinControl::PaintHandler(TWMPaint& Message) {
    HDC dc = Message.DC();
    PAINTSTRUCT ps;
    if (!dc) dc = BeginPaint(FHandle, &ps);
    if (!dc) return;
    if (FControls.empty()) {
        PaintWindow(dc);
        PaintControls(dc, nullptr);
    } else {
        // The cut-outs hold only for PaintWindow: it skips what opaque children will cover, and
        // RestoreDC brings the full clip back for the children.
        int saved = SaveDC(dc);
        // Only the opaque controls that meet the clip are cut out: a
        // control's repaint paints its parent under it, and cutting out every
        // control of a large form would make each such repaint cost them all;
        // a size step's area of strips and holes spans all of the client in
        // its box and meets few of them. What the test finds is kept for the
        // controls' own paint.
        RECT box;
        if (GetClipBox(dc, &box) == ERROR) box = {};
        // Both counters are read before anything is painted, so changes made while the control
        // paints itself show up when they are compared later.
        TControlsShown shown{FControlIndex.Changes(), LayoutGeneration(), std::vector<uint8_t>(FControls.size(), 0)};
        std::vector<uint32_t> nearby;
        // If the index answers, nearby holds positions in FControls; otherwise the whole list is
        // walked.
        const bool indexed = FControlIndex.Query(FControls, box, nearby);
        const size_t count = indexed ? nearby.size() : FControls.size();
        // The controls in the clip box are tested against the clip together:
        // one by one, each would look for its bands among all of the clip's.
        std::vector<uint32_t> tested;
        std::vector<RECT> bounds;
        tested.reserve(count);
        bounds.reserve(count);
        for (size_t k = 0; k < count; ++k) {
            const size_t i = indexed ? nearby[k] : k;
            if (i >= FControls.size()) break;
            TControl* c = FControls[i];
            if (!(c->FVisible || (c->ComponentState().Contains(csDesigning) && !c->FControlStyle.Contains(csNoDesignVisible))))
                continue;
            const TRect b = c->BoundsRect();
            if (b.Intersected(box).IsEmpty()) continue;
            tested.push_back(uint32_t(i));
            bounds.push_back(b);
        }
        std::vector<BYTE> meets(bounds.size());
        RectsVisible(dc, bounds.data(), bounds.size(), meets.data());
        std::vector<RECT> cut;
        for (size_t k = 0; k < tested.size(); ++k) {
            const size_t i = tested[k];
            // 1 means the control meets the clip, 2 that it does not, and 0, the starting value,
            // that it was not tested.
            shown.Meets[i] = meets[k] ? 1 : 2;
            TControl* c = FControls[i];
            if (meets[k] && c->FControlStyle.Contains(csOpaque)) cut.push_back({c->FLeft, c->FTop, c->FLeft + c->FWidth, c->FTop + c->FHeight});
        }
        // If opaque children cover all that needs painting, the control's own paint is skipped. A
        // failed cut does not count as covered.
        if (cut.empty() || ExcludeClipRects(dc, cut) != NULLREGION) PaintWindow(dc);
        RestoreDC(dc, saved);
        // A windowed child moved, sized, came, went, showed or hid, or
        // another window changed: the clip may be another now.
        PaintControlsIn(dc, nullptr, shown.Layout == LayoutGeneration() ? &shown : nullptr);
    }
    if (!Message.DC()) EndPaint(FHandle, &ps);
}

// Hands painting to the window class's own procedure, with the DC in WParam. TCustomControl
// replaces this with Paint.
void TWinControl::PaintWindow(HDC DC) {
    TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
    DefaultHandler(m);
}

void TWinControl::PaintControls(HDC DC, TControl* First) { PaintControlsIn(DC, First, nullptr); }

void TWinControl::PaintControlsIn(HDC DC, TControl* First, TControlsShown* Shown) {
    if (FControls.empty()) return;
    size_t from = 0;
    if (First) {
        auto it = std::find(FControls.begin(), FControls.end(), First);
        // Painting starts at First; if it is null or not in the list, at the beginning.
        from = it == FControls.end() ? 0 : static_cast<size_t>(it - FControls.begin());
    }
    // The clip box turns most controls of a large form away before the exact
    // test, which builds the clip region; on a form of many controls the
    // index turns them away without visiting them.
    RECT box;
    if (GetClipBox(DC, &box) <= NULLREGION) return; // nothing visible, or no DC to paint into
    std::vector<uint32_t> nearby;
    const bool indexed = FControlIndex.Query(FControls, box, nearby);
    // The positions from the index are in ascending order, so the start can be found by bisection:
    // with 2, 5, 9 and from = 4, k starts at 1, which is position 5.
    size_t k = indexed ? static_cast<size_t>(std::lower_bound(nearby.begin(), nearby.end(), from) - nearby.begin()) : from;
    for (;; ++k) {
        if (indexed ? k >= nearby.size() : k >= FControls.size()) break;
        const size_t i = indexed ? nearby[k] : k;
        // A control's paint may shorten the list during this loop, so positions from the index are
        // checked again before use.
        if (i >= FControls.size()) break;
        TControl* c = FControls[i];
        if (!(c->FVisible || (c->ComponentState().Contains(csDesigning) && !c->FControlStyle.Contains(csNoDesignVisible))))
            continue;
        TRect b = c->BoundsRect();
        if (b.Intersected(box).IsEmpty()) continue;
        // A control's paint may move, add or take away controls: from then
        // on each is tested again.
        const uint8_t known = Shown && Shown->Changes == FControlIndex.Changes() && i < Shown->Meets.size() ? Shown->Meets[i] : 0;
        // A kept answer spares the exact test: 2 skips the control, 1 paints it, and 0 asks the
        // DC.
        if (known == 2 || (known == 0 && !RectVisible(DC, &b))) continue;
        if (FControlState.Contains(csPaintCopy)) c->FControlState.Include(csPaintCopy);
        int saved = SaveDC(DC);
        // The control paints as if its corner were (0, 0), and the clip keeps it inside its
        // bounds. RestoreDC also takes back whatever its paint left selected in the DC.
        MoveWindowOrg(DC, c->FLeft, c->FTop);
        IntersectClipRect(DC, 0, 0, c->FWidth, c->FHeight);
        c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
        RestoreDC(DC, saved);
        c->FControlState.Exclude(csPaintCopy);
    }
}

// Paints the control at (X, Y) of any DC, together with its visible windowed children, which
// WM_PAINT with a DC does not reach. They are painted in list order, so the upper ones cover the
// lower.
void TWinControl::PaintTo(HDC DC, Integer X, Integer Y) {
    HandleNeeded();
    FControlState.Include(csPaintCopy);
    int saved = SaveDC(DC);
    MoveWindowOrg(DC, X, Y);
    IntersectClipRect(DC, 0, 0, FWidth, FHeight);
    // The client area lies inside the frame.
    RECT wr;
    GetWindowRect(FHandle, &wr);
    TPoint origin = ClientOrigin();
    // With a window starting at 100 on the screen and its client area at 108, the origin moves in
    // by 8. The second clip then limits painting to the client area.
    MoveWindowOrg(DC, origin.X - wr.Left, origin.Y - wr.Top);
    TRect client = ClientRect();
    IntersectClipRect(DC, 0, 0, client.Width(), client.Height());
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
    Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    for (TWinControl* c : FWinControls)
        if (c->FVisible) c->PaintTo(DC, c->FLeft, c->FTop);
    RestoreDC(DC, saved);
    FControlState.Exclude(csPaintCopy);
}

// Without a DC or PRF_CLIENT the request goes to the inherited handler. The erase message has the
// DC in both parameters, so that a double-buffered control fills its background here too.
void TWinControl::WMPrintClient(TMessage& Message) {
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    if (!dc || !(Message.LParam & PRF_CLIENT)) {
        InheritedMessage<TWinControl>(Message);
        return;
    }
    FControlState.Include(csPrintClient);
    if (Message.LParam & PRF_ERASEBKGND) Perform(WM_ERASEBKGND, Message.WParam, Message.WParam);
    Perform(WM_PAINT, Message.WParam, 0);
    FControlState.Exclude(csPrintClient);
}

void TWinControl::WMEraseBkgnd(TWMEraseBkgnd& Message) {
    // A double-buffered control ignores the ordinary erase, because filling the screen before the
    // finished image arrives would flicker. Equal parameters mark a request from WMPaint or
    // WMPrintClient, which must fill.
    if (!FDoubleBuffered || Message.Message.WParam == static_cast<WPARAM>(Message.Message.LParam)) {
        TRect r = ClientRect();
        ::kx::FillRect(Message.DC(), &r, FBrush->Handle());
    }
    // Nonzero tells the system that the background has been dealt with, even when nothing was
    // filled.
    Message.Result() = 1;
}

// ---- window procedure ----

bool TWinControl::IsControlMouseMsg(TWMMouse& Message) {
    TControl* control = nullptr;
    if (GetCapture() == FHandle) {
        TControl* cap = GetCaptureControl();
        if (cap && cap->FParent == this) control = cap;
    } else {
        control = ControlAtPos(Message.Pos(), false);
    }
    if (!control) return false;
    TPoint p{Message.XPos() - control->FLeft, Message.YPos() - control->FTop};
    Message.Result() = control->Perform(Message.Msg(), Message.Message.WParam, PointToLParam(p));
    return true;
}

void TWinControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SETFOCUS: {
        TCustomForm* form = GetParentForm(this);
        // If the form refuses the focus change, the message stops here and no handler sees it.
        if (form && !form->SetFocusedControl(this)) return;
        break;
    }
    case WM_KILLFOCUS:
        if (FControlState.Contains(csFocusing)) return;
        break;
    case WM_MOUSEMOVE:
        // The system reports the mouse leaving only once per request. The flag saves asking at
        // every move, and WMMouseLeave clears it so that the next move asks again.
        if (!FTrackingMouse && FHandle) {
            TRACKMOUSEEVENT tme;
            tme.dwFlags = TME_LEAVE;
            tme.hwndTrack = FHandle;
            FTrackingMouse = TrackMouseEvent(&tme) != 0;
        }
        break;
    default: break;
    }
    // Wheel messages are left out because they carry screen coordinates, while the hit test
    // expects client ones.
    if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL &&
        Message.Msg != WM_MOUSEHWHEEL) {
        TWMMouse m{{Message}};
        if (IsControlMouseMsg(m)) {
            // The system's default still runs for a child's unanswered message, but the class's
            // own procedure is passed over, as the message was not meant for this control. The
            // handle is tested because the child's handler may have destroyed the window.
            if (Message.Result == 0 && FHandle) DefWindowProc(FHandle, Message.Msg, Message.WParam, Message.LParam);
            return;
        }
    }
    TControl::WndProc(Message);
}

void TWinControl::DefaultHandler(TMessage& Message) {
    if (!FHandle) {
        TControl::DefaultHandler(Message);
        return;
    }
    // The parent is offered the context menu before the class's own procedure, so a menu set
    // further up can answer it.
    if (Message.Msg == WM_CONTEXTMENU && FParent) {
        Message.Result = FParent->Perform(Message.Msg, Message.WParam, Message.LParam);
        if (Message.Result != 0) return;
    }
    // These are the WM_CTLCOLOR messages that WMReflected sends back to the child: the child sets
    // its text and background colours in the DC and answers with its brush. The brush still
    // belongs to FBrush, so the receiver must not delete it.
    if (Message.Msg >= CN_CTLCOLORMSGBOX && Message.Msg <= CN_CTLCOLORSTATIC) {
        HDC dc = reinterpret_cast<HDC>(Message.WParam);
        SetTextColor(dc, ColorToRGB(FFont->Color()));
        SetBkColor(dc, ColorToRGB(FBrush->Color()));
        Message.Result = reinterpret_cast<LRESULT>(FBrush->Handle());
        return;
    }
    // Calls the procedure saved by CreateWnd. CallWindowProc is needed because a window procedure
    // value need not be a plain function address.
    Message.Result = CallWindowProc(FDefWndProc ? FDefWndProc : DefWindowProc, FHandle, Message.Msg, Message.WParam,
                                    Message.LParam);
}

void TWinControl::WMNCDestroy(TMessage& Message) {
    InheritedMessage<TWinControl>(Message);
    // FHandle is still set here; ControlWndProc clears it after the handlers have returned.
    FShowing = false;
}

void TWinControl::WMMouseLeave(TMessage& Message) {
    FTrackingMouse = false;
    TControl* mc = GetMouseControl();
    if (mc && (mc == this || mc->FParent == this)) {
        // Only when the pointer really left us (not into a windowless child).
        POINT p;
        GetCursorPos(&p);
        if (WindowFromPoint(p) != FHandle) SetMouseControl(nullptr);
    }
    InheritedMessage<TWinControl>(Message);
}

// Sends a notice that a child's window made to its parent back to the child's control, with
// CN_BASE added so that the child can tell it from a message of its own. False means that no other
// control belongs to the handle, and the caller then goes on to the inherited handler.
bool TWinControl::DoControlMsg(HWND ControlHandle, TMessage& Message) {
    TWinControl* control = FindControl(ControlHandle);
    if (!control || control == this) return false;
    Message.Result = control->Perform(Message.Msg + CN_BASE, Message.WParam, Message.LParam);
    return true;
}

void TWinControl::WMCommand(TWMCommand& Message) {
    if (!DoControlMsg(Message.Ctl(), Message.Message)) InheritedMessage<TWinControl>(Message);
}

void TWinControl::WMNotify(TWMNotify& Message) {
    NMHDR* hdr = Message.NMHdr();
    if (!hdr || !DoControlMsg(hdr->hwndFrom, Message.Message)) InheritedMessage<TWinControl>(Message);
}

void TWinControl::WMReflected(TMessage& Message) {
    HWND from = reinterpret_cast<HWND>(Message.LParam);
    // Owner-draw messages have a structure in LParam and the child's id in WParam, so the window
    // is looked up by id. The others carry the child's handle in LParam.
    if (Message.Msg == WM_DRAWITEM || Message.Msg == WM_MEASUREITEM) from = GetDlgItem(FHandle, static_cast<int>(Message.WParam));
    if (!DoControlMsg(from, Message)) InheritedMessage<TWinControl>(Message);
}

void TWinControl::WMContextMenu(TWMContextMenu& Message) {
    if (Message.Result() != 0) return;
    TPoint pt = Message.Pos();
    // A position of (-1, -1) means the menu was asked for from the keyboard, so there is no point
    // to look for a windowless child at.
    if (!(pt.X == -1 && pt.Y == -1)) {
        if (TControl* c = ControlAtPos(ScreenToClient(pt), false)) {
            Message.Result() = c->Perform(WM_CONTEXTMENU, 0, Message.Message.LParam);
            if (Message.Result() != 0) return;
        }
    }
    InheritedMessage<TWinControl>(Message);
}

void TWinControl::WMSetCursor(TWMSetCursor& Message) {
    if (Message.CursorWnd() == FHandle && Message.HitTest() == HTCLIENT) {
        // The screen's cursor wins over that of the windowless child under the pointer, and the
        // child's over this control's own. crDefault means no preference; if all three say so, the
        // inherited handler decides.
        TCursor cursor = Screen()->Cursor();
        if (cursor == crDefault) {
            POINT p;
            GetCursorPos(&p);
            TControl* c = ControlAtPos(ScreenToClient(p), false);
            if (c) cursor = c->Cursor();
            if (cursor == crDefault) cursor = FCursor;
        }
        if (cursor != crDefault) {
            ::kx::SetCursor(Screen()->Cursors(cursor));
            Message.Result() = 1;
            return;
        }
    }
    InheritedMessage<TWinControl>(Message);
}

// ---- focus ----

Integer TWinControl::TabOrder() const {
    if (!FParent) return -1;
    auto& list = FParent->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<Integer>(it - list.begin());
}

// Value is the final position: moving A to 2 in A, B, C gives B, C, A. The upper limit is not
// below 0, since a control with a valid position is itself on the list.
void TWinControl::SetTabOrder(Integer Value) {
    Integer cur = TabOrder();
    if (cur < 0) return;
    auto& list = FParent->FTabList;
    Value = std::clamp<Integer>(Value, 0, static_cast<Integer>(list.size()) - 1);
    if (Value == cur) return;
    list.erase(list.begin() + cur);
    list.insert(list.begin() + Value, this);
}

void TWinControl::SetTabStop(bool Value) {
    if (FTabStop == Value) return;
    FTabStop = Value;
    if (FHandle) {
        // The style bit is changed in place, so the window need not be recreated.
        LONG_PTR style = GetWindowLongPtr(FHandle, GWL_STYLE);
        SetWindowLongPtr(FHandle, GWL_STYLE, Value ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP)));
    }
    Perform(CM_TABSTOPCHANGED, 0, 0);
}

// The control and its parents below the form must all be visible and enabled. The form itself is
// not tested, and without a form the answer is false.
bool TWinControl::CanFocus() const {
    TCustomForm* form = GetParentForm(this);
    if (!form) return false;
    for (const TControl* c = this; c && c != form; c = c->FParent)
        if (!(c->FVisible && c->Enabled())) return false;
    return true;
}

bool TWinControl::Focused() const { return FHandle && GetFocus() == FHandle; }

// On a form, the form decides and keeps track of the focused control. In a foreign window the
// system focus is set directly, which also creates the window if needed.
void TWinControl::SetFocus() {
    if (TCustomForm* form = GetParentForm(this)) {
        form->FocusControl(this);
    } else if (FParentWindow) {
        ::kx::SetFocus(Handle());
    } else {
        throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    }
}

// Depth first: each control is followed by all it contains, so tabbing passes through a container
// before going on to its next sibling.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
    for (TWinControl* c : FTabList) {
        List.push_back(c);
        c->GetTabOrderList(List);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) const {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    auto it = std::find(list.begin(), list.end(), CurControl);
    Integer count = static_cast<Integer>(list.size());
    // A CurControl that is not in the list starts one step outside, so the first step lands on the
    // first control going forward or the last going backward. With 3 controls and forward, start
    // is 2 and the first one tried is 0.
    Integer start = it == list.end() ? (GoForward ? count - 1 : 0) : static_cast<Integer>(it - list.begin());
    Integer i = start;
    do {
        if (GoForward) {
            if (++i == count) i = 0;
        } else {
            if (i == 0) i = count;
            --i;
        }
        TWinControl* c = list[static_cast<size_t>(i)];
        // After a full circle the starting control is itself tried last, so it can be the result
        // when nothing else fits. Null means that no control qualifies.
        if (c->CanFocus() && (!CheckTabStop || c->FTabStop) && (!CheckParent || c->FParent == this)) return c;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    // Without the tab stop check the search keeps to direct children, as arrow keys move within a
    // group; with it, it goes through all levels.
    TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop);
    if (next) next->SetFocus();
}

void TWinControl::SelectFirst() {
    TCustomForm* form = GetParentForm(this);
    if (!form) return;
    TWinControl* c = FindNextControl(nullptr, true, true, false);
    // If no control is a tab stop, any that can take the focus will do.
    if (!c) c = FindNextControl(nullptr, true, false, false);
    if (c) c->SetFocus();
}

// Removing is true when the control leaves its parent or is destroyed, and false when it is only
// hidden or disabled.
void TWinControl::RemoveFocus(bool Removing) {
    if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, Removing);
}

void TWinControl::WMSetFocus(TWMSetFocus& Message) { InheritedMessage<TWinControl>(Message); }

void TWinControl::WMKillFocus(TWMKillFocus& Message) { InheritedMessage<TWinControl>(Message); }

void TWinControl::CMEnter(TMessage&) { DoEnter(); }
void TWinControl::CMExit(TMessage&) { DoExit(); }
void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}
void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

// ---- keys ----

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}
void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}
void TWinControl::KeyPress(char& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}

// Returns true when the key is used up. A form with KeyPreview sees it first, and the form != this
// test stops a form from asking itself. The handler may change the key, which then goes on
// changed, or set it to 0 to consume it.
bool TWinControl::DoKeyDown(TWMKey& Message) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() && form->DoKeyDown(Message)) return true;
    if (!FControlStyle.Contains(csNoStdEvents)) {
        Word key = Message.CharCode();
        KeyDown(key, KeyDataToShiftState(Message.KeyData()));
        Message.SetCharCode(key);
        if (key == 0) return true;
    }
    return false;
}

bool TWinControl::DoKeyUp(TWMKey& Message) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() && form->DoKeyUp(Message)) return true;
    if (!FControlStyle.Contains(csNoStdEvents)) {
        Word key = Message.CharCode();
        KeyUp(key, KeyDataToShiftState(Message.KeyData()));
        Message.SetCharCode(key);
        if (key == 0) return true;
    }
    return false;
}

bool TWinControl::DoKeyPress(TWMKey& Message) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() && form->DoKeyPress(Message)) return true;
    if (!FControlStyle.Contains(csNoStdEvents)) {
        Word code = Message.CharCode();
        // Characters beyond one byte pass through untouched.
        if (code < 0x100) {
            char key = static_cast<char>(code);
            KeyPress(key);
            // Goes through Byte so that a character above 0x7F is not sign-extended: 0xE9 stays
            // 0xE9 and does not become 0xFFE9.
            Message.SetCharCode(static_cast<Byte>(key));
            if (key == 0) return true;
        }
    }
    return false;
}

void TWinControl::WMKeyDown(TWMKey& Message) {
    if (!DoKeyDown(Message)) InheritedMessage<TWinControl>(Message);
}
void TWinControl::WMSysKeyDown(TWMKey& Message) {
    if (!DoKeyDown(Message)) InheritedMessage<TWinControl>(Message);
}
void TWinControl::WMKeyUp(TWMKey& Message) {
    if (!DoKeyUp(Message)) InheritedMessage<TWinControl>(Message);
}
void TWinControl::WMSysKeyUp(TWMKey& Message) {
    if (!DoKeyUp(Message)) InheritedMessage<TWinControl>(Message);
}
void TWinControl::WMChar(TWMKey& Message) {
    if (!DoKeyPress(Message)) InheritedMessage<TWinControl>(Message);
}

// Looks for a shortcut in the popup menus from this control up through its parents, and then asks
// the form. At design time shortcuts are not looked for.
bool TWinControl::IsMenuKey(TWMKey& Message) {
    if (ComponentState().Contains(csDesigning)) return false;
    for (TControl* c = this; c; c = c->FParent) {
        TPopupMenu* popup = c->GetPopupMenu();
        if (popup && popup->IsShortCut(Message.Message)) return true;
    }
    TCustomForm* form = GetParentForm(this);
    return form && form->IsShortCut(Message);
}

// Decides whether a key is used up before it reaches the window. Result 1 means used up and is set
// first, so each early return keeps it; only reaching the end sets 0 and lets the key through.
void TWinControl::CNKeyDown(TWMKey& Message) {
    Message.Result() = 1;
    // The key message number the short-cut code expects.
    TMessage key{WM_KEYDOWN, Message.Message.WParam, Message.Message.LParam, 0};
    TWMKey keyView{{key}};
    if (IsMenuKey(keyView)) return;
    if (!ComponentState().Contains(csDesigning)) {
        if (Perform(CM_CHILDKEY, Message.CharCode(), reinterpret_cast<LPARAM>(this)) != 0) return;
        LRESULT mask = 0;
        switch (Message.CharCode()) {
        case VK_TAB: mask = DLGC_WANTTAB; break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN: mask = DLGC_WANTARROWS; break;
        case VK_RETURN:
        case VK_EXECUTE:
        case VK_ESCAPE:
        case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
        default: break;
        }
        // A key with a dialog meaning goes to the form only if the control claims it neither
        // through CM_WANTSPECIALKEY nor through its dialog code. A Tab in a control that reports
        // DLGC_WANTTAB is therefore not offered to the form and arrives as an ordinary key.
        if (mask != 0 && Perform(CM_WANTSPECIALKEY, Message.CharCode(), 0) == 0 &&
            (Perform(WM_GETDLGCODE, 0, 0) & mask) == 0) {
            TCustomForm* form = GetParentForm(this);
            if (form && form->Perform(CM_DIALOGKEY, Message.CharCode(), Message.KeyData()) != 0) return;
        }
    }
    Message.Result() = 0;
}

// Covers the same keys as the mask in CNKeyDown. The answer to CM_WANTSPECIALKEY becomes the
// result directly.
void TWinControl::CNKeyUp(TWMKey& Message) {
    if (!ComponentState().Contains(csDesigning)) {
        switch (Message.CharCode()) {
        case VK_TAB:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_RETURN:
        case VK_EXECUTE:
        case VK_ESCAPE:
        case VK_CANCEL: Message.Result() = Perform(CM_WANTSPECIALKEY, Message.CharCode(), 0); break;
        default: break;
        }
    }
}

void TWinControl::CNChar(TWMKey& Message) {
    Message.Result() = 1;
    // A control that wants characters keeps them. For any other, a plain letter can act as an
    // accelerator on the form.
    if ((Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) == 0) {
        TCustomForm* form = GetParentForm(this);
        if (form && form->Perform(CM_DIALOGCHAR, Message.CharCode(), Message.KeyData()) != 0) return;
    }
    Message.Result() = 0;
}

void TWinControl::CNSysKeyDown(TWMKey& Message) {
    TMessage key{WM_SYSKEYDOWN, Message.Message.WParam, Message.Message.LParam, 0};
    TWMKey keyView{{key}};
    Message.Result() = IsMenuKey(keyView) ? 1 : 0;
}

void TWinControl::CNSysChar(TWMKey& Message) {
    Message.Result() = 0;
    // Alt+letter: the accelerators of the form's controls.
    if (Message.CharCode() != VK_SPACE) {
        TCustomForm* form = GetParentForm(this);
        if (form && form->Perform(CM_DIALOGCHAR, Message.CharCode(), Message.KeyData()) != 0) Message.Result() = 1;
    }
}

// Offers the key to the children, and those pass it on to theirs in the same way, until one
// answers with a nonzero result.
void TWinControl::CMDialogKey(TWMKey& Message) { Broadcast(Message.Message); }

void TWinControl::CMDialogChar(TWMKey& Message) { Broadcast(Message.Message); }

// ---------------------------------------------------------------------------
// TControlCanvas

namespace {
// Canvases that hold a window DC of their own; given back when the window
// goes and when the application is idle, as the class library does.
std::vector<TControlCanvas*>& CanvasesWithDC() {
    static std::vector<TControlCanvas*> list;
    return list;
}
} // namespace

void FreeDeviceContexts(HWND Window) {
    // Walks a copy because FreeHandle takes the canvas off the list. A null Window releases the DC
    // of each listed canvas.
    for (TControlCanvas* c : std::vector<TControlCanvas*>(CanvasesWithDC()))
        if (!Window || c->WindowHandle() == Window) c->FreeHandle();
}

TControlCanvas::~TControlCanvas() { FreeHandle(); }

// Gives back only a DC that the canvas fetched itself; one lent through SetPaintDC leaves
// FDeviceContext null and is not released here. The canvas lets go of the DC before it is
// released, and ReleaseDC needs the window it came from.
void TControlCanvas::FreeHandle() {
    if (FDeviceContext) {
        SetHandle(nullptr);
        ReleaseDC(FWindowHandle, FDeviceContext);
        FDeviceContext = nullptr;
        FWindowHandle = nullptr;
        auto& list = CanvasesWithDC();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

// Lends the canvas a DC for the time of one paint; null takes it away again. A window DC it may
// still hold is given back first, so it is not lost.
void TControlCanvas::SetPaintDC(HDC DC) {
    if (FDeviceContext) FreeHandle();
    SetHandle(DC);
}

// Gets a DC for drawing outside a paint message, creating the window if needed. A windowless
// control draws in its parent's window, with the origin and clip set to its own bounds. Without a
// control, a parent or a DC the canvas stays without a handle.
void TControlCanvas::CreateHandle() {
    if (!FControl) return;
    if (auto* win = dynamic_cast<TWinControl*>(FControl)) {
        FWindowHandle = win->Handle();
        FDeviceContext = GetDC(FWindowHandle);
    } else if (FControl->Parent()) {
        FWindowHandle = FControl->Parent()->Handle();
        FDeviceContext = GetDC(FWindowHandle);
        TRect b = FControl->BoundsRect();
        MoveWindowOrg(FDeviceContext, b.Left, b.Top);
        IntersectClipRect(FDeviceContext, 0, 0, b.Width(), b.Height());
    }
    if (FDeviceContext) {
        CanvasesWithDC().push_back(this);
        SetHandle(FDeviceContext);
    }
}

// ---------------------------------------------------------------------------
// TGraphicControl and TCustomControl

KX_BEGIN_MESSAGE_MAP(TGraphicControl)
KX_MESSAGE(WM_PAINT, WMPaint)
KX_END_MESSAGE_MAP

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::WMPaint(TWMPaint& Message) {
    // A windowless control has no window to get a DC from, so it paints only when its parent
    // supplies one.
    if (!Message.DC()) return;
    FCanvas->SetPaintDC(Message.DC());
    // The DC belongs to the parent's paint and is gone soon after, so the canvas drops it even if
    // Paint throws.
    TScopeExit painted([&] { FCanvas->SetPaintDC(nullptr); });
    Paint();
}

KX_BEGIN_MESSAGE_MAP(TCustomControl)
KX_MESSAGE(WM_PAINT, WMPaint)
KX_END_MESSAGE_MAP

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

TCustomControl::~TCustomControl() {
    // The canvas may hold a DC of the window, which goes first.
    FCanvas->FreeHandle();
}

void TCustomControl::WMPaint(TWMPaint& Message) {
    // Makes TWinControl::WMPaint use PaintHandler even without children, which leads to
    // PaintWindow and so to Paint.
    FControlState.Include(csCustomPaint);
    InheritedMessage<TCustomControl>(Message);
    FControlState.Exclude(csCustomPaint);
}

void TCustomControl::PaintWindow(HDC DC) {
    FCanvas->SetPaintDC(DC);
    TScopeExit painted([&] { FCanvas->SetPaintDC(nullptr); });
    Paint();
}

// Lets a layout place a child in the way AlignControls does, with FAnchorMove set during the move.
void TWinControl::LayOutControl(TControl* AControl, Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    TScopedValue moving(AControl->FAnchorMove, true);
    AControl->SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TCustomControl::Paint() {
    if (OnPaint) OnPaint(this);
}

} // namespace kx
