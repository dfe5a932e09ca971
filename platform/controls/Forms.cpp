/*
 * Runs the form side of the class library on window messages: the application and screen
 * singletons, forms with their menus, MDI client and modal loop, focus tracking, hints and timers.
 * Run and ShowModal both draw messages through TApplication::ProcessMessage, which offers a
 * message to the hint, MDI and key handling before dispatching it; a dry queue leads to DoIdle.
 * Focus changes go through TCustomForm::SetFocusedControl, which updates the screen's lists, sends
 * the exit and enter notifications, and notices nested changes by the shared counter gFocusCount.
 * Hidden windows from AllocateHWnd carry the hint timer and the timer components. ResetApplication
 * tears the singletons down, the application before the screen, because dying forms still take
 * themselves off the screen's lists.
 */
#include "platform/controls/Forms.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "platform/classes/Properties.h"
#include "platform/controls/Dialogs.h"
#include "platform/controls/DragDrop.h"
#include "platform/controls/DragDropInternal.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/display/Presenter.h"
#include "platform/display/x11/X11DesktopPresenter.h"
#include "platform/display/x11/X11Presenter.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Scope.h"
#include "platform/win/ShellApi.h"
#include "platform/win/Desktop.h"
#include "platform/win/WindowClass.h"

namespace kx {

namespace {

// Null until Application() is first called, and null again while ResetApplication deletes the
// object, so destructors must test it rather than call Application(), which would make a new one.
TApplication* gApplication = nullptr;
TScreen* gScreen = nullptr;
// Goes up by one with each SetFocusedControl call. Its value matters only by comparison before and
// after a sent message; see SendFocusMessage.
Integer gFocusCount = 0;
// The timer lives on the application's hidden window. TTimer also uses id 1, but on a window of
// its own, so the two do not collide.
constexpr UINT_PTR kHintTimerId = 1;

// Tells whether the focus stayed put while the message was handled. If a handler moves the focus,
// the counter goes from, say, 7 to 8 and the result is false: the nested change has already done
// its own notifications, and the caller must stop. ShowModal puts the old count back when it ends,
// so a dialog opened and closed inside an exit handler does not look like a focus change.
bool SendFocusMessage(HWND Window, UINT Msg) {
    Integer count = gFocusCount;
    SendMessage(Window, Msg, 0, 0);
    return gFocusCount == count;
}

} // namespace

TApplication* Application() {
    if (!gApplication) gApplication = new TApplication(nullptr);
    return gApplication;
}

// Asks without the side effect of Application(), which makes the object.
bool ApplicationMade() { return gApplication != nullptr; }

TScreen* Screen() {
    if (!gScreen) gScreen = new TScreen(nullptr);
    return gScreen;
}

// Each global is cleared before its object is deleted, so the tests of gApplication and gScreen in
// form destructors see what still exists. While the application deletes the forms it owns, gScreen
// is still set and RemoveForm can clean its lists.
void ResetApplication() {
    ResetDragAndDrop();
    TApplication* app = gApplication;
    gApplication = nullptr;
    delete app;
    TScreen* screen = gScreen;
    gScreen = nullptr;
    delete screen;
    gFocusCount = 0;
    // Takes back the pump that the TApplication constructor installed.
    Clock::SetPump(nullptr);
}

// ---------------------------------------------------------------------------
// Utility windows

namespace {
// Maps a window from AllocateHWnd to its method. An entry exists only between the return of
// CreateWindowEx and the start of DeallocateHWnd; messages outside that span, such as WM_CREATE
// and WM_DESTROY, miss the lookup in UtilWndProc and get the default handling.
std::unordered_map<HWND, std::function<void(TMessage&)>>& UtilWindows() {
    static std::unordered_map<HWND, std::function<void(TMessage&)>> map;
    return map;
}

LRESULT UtilWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto& map = UtilWindows();
    auto it = map.find(hwnd);
    if (it == map.end()) return DefWindowProc(hwnd, msg, wParam, lParam);
    std::function<void(TMessage&)> method = it->second; // the method may deallocate the window
    TMessage m{msg, wParam, lParam, 0};
    method(m);
    return m.Result;
}

const char* kUtilClass = "TPUtilWindow";
} // namespace

// Turns a method into a plain window procedure. The window handle is dropped, so the method has to
// know its window itself, and an empty method answers 0 to each message. The caller owns the
// result and passes it to FreeObjectInstance once no window uses it any more.
WNDPROC MakeObjectInstance(std::function<void(TMessage&)> Method) {
    return CreateWndProcThunk([m = std::move(Method)](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        TMessage message{msg, w, l, 0};
        if (m) m(message);
        return message.Result;
    });
}

void FreeObjectInstance(WNDPROC Instance) {
    if (Instance) FreeWndProcThunk(Instance);
}

// One procedure of the window's subclass chain: its id tells it from the
// others, its reference data is the link itself.
struct TWindowSubclass::TLink : std::enable_shared_from_this<TLink> {
    HWND Wnd = nullptr;
    UINT_PTR Id = 0;
    // Read once by Install, for callers that ask for it. CallPrevious does not call it but goes
    // through DefSubclassProc, which follows the chain as it stands at that moment.
    WNDPROC Previous = nullptr;
    std::function<void(TMessage&)> Method;
};

namespace {

// Incremented before use, so ids start at 1. Subclasses are told apart by procedure and id
// together, and all links share subclassLinkProc, so two links on one window must not have the
// same id.
UINT_PTR gLastSubclassId = 0;

LRESULT subclassLinkProc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L, UINT_PTR, DWORD_PTR Ref) {
    // Held for the call: the method may remove this very link or free its owner.
    const std::shared_ptr<TWindowSubclass::TLink> link =
        reinterpret_cast<TWindowSubclass::TLink*>(Ref)->shared_from_this();
    // A link without a method is transparent and hands the message down the chain.
    if (!link->Method) return DefSubclassProc(Wnd, Msg, W, L);
    TMessage m{Msg, W, L, 0};
    link->Method(m);
    return m.Result;
}

} // namespace

// One object holds at most one link, so an earlier one is removed first. The chain keeps only a
// raw pointer to the link; FLink is what keeps it alive while it is installed. If the window
// refuses the subclass, the local pointer frees the link and FLink stays empty, which makes
// Window() return null.
void TWindowSubclass::Install(HWND Wnd, std::function<void(TMessage&)> Method) {
    Remove();
    auto link = std::make_shared<TLink>();
    link->Wnd = Wnd;
    link->Id = ++gLastSubclassId;
    link->Method = std::move(Method);
    if (!SetWindowSubclass(Wnd, &subclassLinkProc, link->Id, reinterpret_cast<DWORD_PTR>(link.get()))) return;
    link->Previous = GetSubclassedWindowProc(Wnd);
    FLink = std::move(link);
}

bool TWindowSubclass::IsCurrent() const {
    return FLink && IsFirstWindowSubclass(FLink->Wnd, &subclassLinkProc, FLink->Id);
}

HWND TWindowSubclass::Window() const { return FLink ? FLink->Wnd : nullptr; }

WNDPROC TWindowSubclass::Previous() const { return FLink ? FLink->Previous : nullptr; }

// FLink is emptied before the chain is touched, so a second Remove arriving meanwhile finds
// nothing to do. The local pointer keeps the link alive until RemoveWindowSubclass has returned.
void TWindowSubclass::Remove() {
    if (!FLink) return;
    const std::shared_ptr<TLink> link = std::move(FLink);
    RemoveWindowSubclass(link->Wnd, &subclassLinkProc, link->Id);
}

// To be called from inside Method, since DefSubclassProc works only during the handling of a
// message. After Remove it does nothing and leaves Message.Result as it was.
void TWindowSubclass::CallPrevious(TMessage& Message) const {
    if (!FLink) return;
    Message.Result = DefSubclassProc(FLink->Wnd, Message.Msg, Message.WParam, Message.LParam);
}

// Makes a hidden window of no size whose messages go to Method. Returns null if the class or the
// window cannot be made; otherwise the caller owns the window and gives it back with
// DeallocateHWnd. Method does not see the messages sent during creation, because it is entered in
// the map afterwards. An empty Method is replaced by the default handling.
HWND AllocateHWnd(std::function<void(TMessage&)> Method) {
    // A window of a foreign class by that name would never reach Method.
    if (!EnsureWindowClass(kUtilClass, UtilWndProc)) return nullptr;
    HWND h = CreateWindowEx(WS_EX_TOOLWINDOW, kUtilClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                            GetModuleHandle(nullptr), nullptr);
    if (h) {
        UtilWindows()[h] = Method ? std::move(Method) : [h](TMessage& m) {
            m.Result = DefWindowProc(h, m.Msg, m.WParam, m.LParam);
        };
    }
    return h;
}

// The entry goes before the window, so the messages of the destruction no longer reach a method
// whose owner may be in its destructor, as in TTimer and TApplication. Null is accepted.
void DeallocateHWnd(HWND Wnd) {
    if (!Wnd) return;
    UtilWindows().erase(Wnd);
    DestroyWindow(Wnd);
}

// ---------------------------------------------------------------------------
// TCustomForm

KX_BEGIN_MESSAGE_MAP(TCustomForm)
KX_MESSAGE(WM_ACTIVATE, WMActivate)
KX_MESSAGE(WM_MDIACTIVATE, WMMDIActivate)
KX_MESSAGE(WM_CLOSE, WMClose)
KX_MESSAGE(WM_SYSCOMMAND, WMSysCommand)
KX_MESSAGE(WM_PAINT, WMPaint)
KX_MESSAGE(WM_GETMINMAXINFO, WMGetMinMaxInfo)
KX_MESSAGE(CM_ACTIVATE, CMActivate)
KX_MESSAGE(CM_DEACTIVATE, CMDeactivate)
KX_MESSAGE(CM_DIALOGKEY, CMDialogKey)
KX_MESSAGE(CM_SHOWINGCHANGED, CMShowingChanged)
KX_MESSAGE(CM_RELEASE, CMRelease)
KX_MESSAGE(CM_TEXTCHANGED, CMTextChanged)
KX_MESSAGE(WM_COMMAND, WMMenuCommand)
KX_MESSAGE(WM_INITMENU, WMInitMenu)
KX_MESSAGE(WM_ENTERMENULOOP, WMMenuLoop)
KX_MESSAGE(WM_EXITMENULOOP, WMMenuLoop)
KX_MESSAGE(CM_MENUCHANGED, CMMenuChanged)
KX_END_MESSAGE_MAP

TCustomForm::TCustomForm(TComponent* AOwner)
    : TWinControl(AOwner), FIcon(std::make_unique<TIcon>()), FCanvas(std::make_unique<TControlCanvas>(this)) {
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    FVisible = false;
    FLeft = 0;
    FTop = 0;
    FWidth = 320;
    FHeight = 240;
    FColor = clBtnFace;
    FBrush->SetColor(FColor);
    FParentColor = false;
    FParentFont = false;
    FParentShowHint = false;
    FShowHint = false;
    FText = "";
    // Here the pointer has the type TCustomForm, which selects the AddForm overload filling
    // FCustomForms. TForm's constructor calls the other overload for FForms.
    Screen()->AddForm(this);
}

// OnDestroy runs first, while the window and the owned components are still usable. The native
// menus are destroyed last and by hand, because UpdateMenuHandle does nothing once the form is
// being destroyed.
TCustomForm::~TCustomForm() {
    Destroying();
    DoDestroy();
    if (FMenu) FMenu->RemoveFreeNotification(this);
    if (FWindowMenu) FWindowMenu->RemoveFreeNotification(this);
    FCanvas->FreeHandle();
    // While the form's own handlers are still there to see WM_DESTROY.
    DestroyHandle();
    // Tests the global instead of calling Screen(), which would make a new screen during the
    // teardown.
    if (gScreen) gScreen->RemoveForm(this);
    if (gApplication && gApplication->FMainForm == this) gApplication->FMainForm = nullptr;
    if (FWindowMenuHandle) DestroyMenu(FWindowMenuHandle);
    // The menu component may by now serve another form. Its window handle is cleared only if that
    // window no longer exists, which is the case for this form's own window after DestroyHandle.
    if (FMenu && FMenu->WindowHandle() && !IsWindow(FMenu->WindowHandle())) FMenu->SetWindowHandle(nullptr);
    if (FMenuHandle) DestroyMenu(FMenuHandle);
}

void TCustomForm::AfterConstruction() { DoCreate(); }

void TCustomForm::DoCreate() {
    if (OnCreate) OnCreate(this);
}

void TCustomForm::DoDestroy() {
    if (OnDestroy) OnDestroy(this);
}

void TCustomForm::Loaded() {
    TWinControl::Loaded();
    // While loading, SetActiveControl accepts a control that cannot take the focus yet, as its
    // parents may be incomplete. Now the choice is made again under the full rules. The field has
    // to be cleared first, as SetActiveControl returns at once for an unchanged value; a control
    // that still cannot take the focus is dropped.
    if (FActiveControl) {
        TWinControl* c = FActiveControl;
        FActiveControl = nullptr;
        if (c->CanFocus()) SetActiveControl(c);
    }
}

// Drops pointers to a component that is going away. The window menu goes through SetWindowMenu
// rather than a plain assignment because its native popup has to be destroyed with it; likewise
// the menu bar is taken off the window by UpdateMenuHandle, which finds FMenu null.
void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FMenu) {
        FMenu = nullptr;
        UpdateMenuHandle();
    }
    if (AComponent == FWindowMenu) SetWindowMenu(nullptr);
    if (AComponent == FActiveControl) FActiveControl = nullptr;
    if (AComponent == FFocusedControl) FFocusedControl = nullptr;
    FActionLists.erase(std::remove(FActionLists.begin(), FActionLists.end(), AComponent), FActionLists.end());
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    // The window styles are worked out in CreateParams, so a new border takes effect by making the
    // window again.
    RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
    if (FBorderIcons == Value) return;
    FBorderIcons = Value;
    RecreateWnd();
}

// On an existing window only the stay-on-top part is applied. The MDI styles are read by
// CreateParams and CreateWnd when a window is made.
void TCustomForm::SetFormStyle(TFormStyle Value) {
    if (FFormStyle == Value) return;
    TFormStyle old = FFormStyle;
    FFormStyle = Value;
    if (!FHandle) return;
    if ((Value == fsStayOnTop) != (old == fsStayOnTop))
        SetWindowPos(FHandle, Value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// A living window is asked directly, since the user may have minimised or maximised it.
// FWindowState is the state asked for by the program and counts when there is no window.
TWindowState TCustomForm::WindowState() const {
    if (FHandle) {
        if (IsIconic(FHandle)) return wsMinimized;
        if (IsZoomed(FHandle)) return wsMaximized;
        return wsNormal;
    }
    return FWindowState;
}

void TCustomForm::SetWindowState(TWindowState Value) {
    FWindowState = Value;
    if (FHandle && IsWindowVisible(FHandle)) {
        // Indexed by TWindowState, so the order must follow the enumeration. A hidden form only
        // remembers the value; CMShowingChanged applies it when the form appears.
        static const int commands[] = {SW_RESTORE, SW_MINIMIZE, SW_MAXIMIZE};
        ShowWindow(FHandle, commands[Value]);
    }
}

void TCustomForm::SetWindowMenu(TMenuItem* Value) {
    if (FWindowMenu == Value) return;
    if (FWindowMenu) FWindowMenu->RemoveFreeNotification(this);
    FWindowMenu = Value;
    if (FWindowMenu) FWindowMenu->FreeNotification(this);
    // A fresh native menu each time: the client drops the list from the old
    // one when it goes.
    if (FWindowMenuHandle) DestroyMenu(FWindowMenuHandle);
    FWindowMenuHandle = Value ? CreatePopupMenu() : nullptr;
    // If there is no client yet, the handle waits in FWindowMenuHandle and CreateWnd passes it on
    // in the CLIENTCREATESTRUCT.
    if (FClientHandle && FWindowMenuHandle)
        SendMessage(FClientHandle, WM_MDISETMENU, 0, reinterpret_cast<LPARAM>(FWindowMenuHandle));
}

void TCustomForm::SetMenu(TMainMenu* Value) {
    // The old menu lets go of its window only if that is this form's window; it may have been
    // attached to another form since.
    if (FMenu && FMenu != Value && HandleAllocated() && FMenu->WindowHandle() == FHandle) FMenu->SetWindowHandle(nullptr);
    ReplaceLink(FMenu, Value);
    UpdateMenuHandle();
}

// Builds a new native menu bar from the menu component, or takes the bar away. Called whenever the
// menu, its items or the window change; inside an open menu it only marks the bar as dirty, and
// WMMenuLoop or WMInitMenu does the work later.
void TCustomForm::UpdateMenuHandle() {
    if (ComponentState().Contains(csDestroying)) return;
    if (FInMenuLoop) {
        // The open menu holds the present handles: build anew when it closes.
        FMenuDirty = true;
        return;
    }
    FMenuDirty = false;
    // Only a top-level window that is not an MDI child can carry a bar. For others FMenuHandle
    // becomes null and a former bar is removed.
    const bool bar = FMenu && HandleAllocated() && !FParent && !FParentWindow && FFormStyle != fsMDIChild;
    HMENU old = FMenuHandle;
    FMenuHandle = bar ? CreateMenuHandle(FMenu->Items()) : nullptr;
    if (bar) FMenu->SetWindowHandle(FHandle);
    if (HandleAllocated() && (old || FMenuHandle)) ::kx::SetMenu(FHandle, FMenuHandle);
    // Destroyed only after the window has been given the new bar, so it never holds a dead handle.
    if (old) DestroyMenu(old);
}

void TCustomForm::WMMenuCommand(TMessage& Message) {
    // A command from the system's menu bar: no control, notification code 0.
    if (Message.LParam == 0 && HIWORD(static_cast<DWORD>(Message.WParam)) == 0 && FMenu &&
        FMenu->DispatchCommand(LOWORD(static_cast<DWORD>(Message.WParam))))
        return;
    InheritedMessage<TCustomForm>(Message);
}

void TCustomForm::WMInitMenu(TMessage& Message) {
    InheritedMessage<TCustomForm>(Message);
    // A popup menu or the system menu also sends WM_INITMENU; only the form's own bar is brought
    // up to date here.
    if (!FMenu || reinterpret_cast<HMENU>(Message.WParam) != FMenuHandle || !FMenuHandle) return;
    // Items with actions show their action's present state, and the bar
    // the items as they are now, before anything drops down.
    std::function<void(TMenuItem*)> update = [&](TMenuItem* item) {
        for (Integer i = 0; i < item->Count(); ++i) {
            item->Items(i)->InitiateAction();
            update(item->Items(i));
        }
    };
    update(FMenu->Items());
    if (FMenuDirty) {
        // Updating the actions can change items, and during the menu loop that only sets
        // FMenuDirty. This is the last moment before anything drops down, so the loop flag is
        // lowered briefly to let UpdateMenuHandle rebuild at once, then put back as it was.
        const bool inLoop = FInMenuLoop;
        FInMenuLoop = false;
        UpdateMenuHandle();
        FInMenuLoop = inLoop;
    }
}

// Handles both the start and the end of the menu loop. At the end it makes up for a rebuild that
// UpdateMenuHandle put off.
void TCustomForm::WMMenuLoop(TMessage& Message) {
    InheritedMessage<TCustomForm>(Message);
    FInMenuLoop = Message.Msg == WM_ENTERMENULOOP;
    if (!FInMenuLoop && FMenuDirty) UpdateMenuHandle();
}

void TCustomForm::CMMenuChanged(TMessage& Message) {
    InheritedMessage<TCustomForm>(Message);
    if (FMenu && FMenuHandle) UpdateMenuHandle();
}

// Null and a list already present are ignored, so a shortcut is not tried twice on the same list.
// The free notification lets Notification take the list out when it is destroyed.
void TCustomForm::AddActionList(TCustomActionList* List) {
    if (!List || std::find(FActionLists.begin(), FActionLists.end(), List) != FActionLists.end()) return;
    FActionLists.push_back(List);
    List->FreeNotification(this);
}

void TCustomForm::RemoveActionList(TCustomActionList* List) {
    FActionLists.erase(std::remove(FActionLists.begin(), FActionLists.end(), List), FActionLists.end());
}

// Turns border style, border icons, form style and position into window styles. A form with a
// parent is treated as a plain child; an MDI child belongs to the main form's client window, which
// must exist already, otherwise the creation fails with an exception.
void TCustomForm::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    bool mdiChild = FFormStyle == fsMDIChild && !FParent && !FParentWindow;
    if (mdiChild) {
        TForm* main = Application()->MainForm();
        if (!main || main->FormStyle() != fsMDIForm || !main->HandleAllocated() || !main->ClientHandle())
            throw EInvalidOperation("Cannot create form. No MDI forms are currently active");
        Params.WndParent = main->ClientHandle();
        Params.Style |= WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE;
    } else if (!FParent && !FParentWindow) {
        TApplication* app = Application();
        TForm* main = app->MainForm();
        // Picks the owner of a top-level form. Normally the hidden application window owns it, so
        // minimising that window takes the form along. With the main form on the task bar, the
        // main form has no owner and owns the others; a main form without a window yet cannot be
        // an owner.
        if (!app->MainFormOnTaskBar()) Params.WndParent = app->Handle();
        else Params.WndParent = main && main != this && main->HandleAllocated() ? main->WindowHandle() : nullptr;
        Params.Style &= ~(WS_CHILD | WS_GROUP | WS_TABSTOP);
    }
    Params.WindowClass.style = CS_DBLCLKS;
    // The frame bits are cleared so that the switch below alone decides them.
    Params.Style &= ~(WS_POPUP | WS_CAPTION | WS_BORDER | WS_THICKFRAME | WS_DLGFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_SYSMENU);
    bool topLevel = !FParent && !FParentWindow && !mdiChild;
    switch (FBorderStyle) {
    case bsNone:
        if (topLevel) Params.Style |= WS_POPUP;
        break;
    case bsSingle:
    case bsToolWindow: Params.Style |= WS_CAPTION | WS_BORDER; break;
    case bsSizeable:
    case bsSizeToolWin: Params.Style |= WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog:
        Params.Style |= WS_POPUP | WS_CAPTION;
        Params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        break;
    }
    if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin) Params.ExStyle |= WS_EX_TOOLWINDOW;
    // The border style limits which icons can appear. With the default set of system menu,
    // minimise and maximise, a dialog keeps just the system menu and so gets WS_SYSMENU without
    // the two boxes. Without a system menu the boxes are left out as well.
    TBorderIcons icons = FBorderIcons;
    switch (FBorderStyle) {
    case bsNone: icons = {}; break;
    case bsDialog: icons = icons * TBorderIcons{biSystemMenu, biHelp}; break;
    case bsToolWindow:
    case bsSizeToolWin: icons = icons * TBorderIcons{biSystemMenu}; break;
    default: break;
    }
    if (FBorderStyle != bsNone && icons.Contains(biSystemMenu)) {
        Params.Style |= WS_SYSMENU;
        if (icons.Contains(biMinimize)) Params.Style |= WS_MINIMIZEBOX;
        if (icons.Contains(biMaximize)) Params.Style |= WS_MAXIMIZEBOX;
    }
    // Windows shows the help button only when neither the minimise nor the maximise box is there,
    // so the style is set only in that case.
    if (icons.Contains(biHelp) && !icons.Contains(biMinimize) && !icons.Contains(biMaximize))
        Params.ExStyle |= WS_EX_CONTEXTHELP;
    if (FFormStyle == fsStayOnTop && topLevel) Params.ExStyle |= WS_EX_TOPMOST;
    if (topLevel || mdiChild) {
        if (FPosition == poDefault || FPosition == poDefaultPosOnly) {
            Params.X = CW_USEDEFAULT;
            Params.Y = CW_USEDEFAULT;
        }
    }
}

namespace {

// The frame's default procedure needs its client, which only the form knows.
LRESULT MdiFrameDefProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* form = dynamic_cast<TCustomForm*>(FindControl(hwnd));
    return DefFrameProc(hwnd, form ? form->ClientHandle() : nullptr, msg, wParam, lParam);
}

} // namespace

// An MDI child cannot be made with CreateWindowEx like other forms: the client has to create it,
// so that it enters its own list of documents. The structure borrows its strings from Params,
// which is enough because SendMessage returns after the creation is finished.
void TCustomForm::CreateWindowHandle(const TCreateParams& Params) {
    if (FFormStyle != fsMDIChild || FParent || FParentWindow) {
        TWinControl::CreateWindowHandle(Params);
        return;
    }
    MDICREATESTRUCT mcs;
    mcs.szClass = Params.WinClassName.c_str();
    mcs.szTitle = Params.Caption.c_str();
    mcs.hOwner = Params.WindowClass.hInstance;
    mcs.x = Params.X;
    mcs.y = Params.Y;
    mcs.cx = Params.Width;
    mcs.cy = Params.Height;
    mcs.style = Params.Style;
    mcs.lParam = reinterpret_cast<LPARAM>(Params.Param);
    // The window binds itself to the form with its first message.
    SendMessage(Params.WndParent, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs));
}

// Completes the window once the base class has made it. The menu bar comes before the MDI client,
// because it takes space from the client area that the client window is then measured by.
void TCustomForm::CreateWnd() {
    TWinControl::CreateWnd();
    UpdateMenuHandle();
    if (FFormStyle == fsMDIChild && !FParent && !FParentWindow) {
        FDefWndProc = DefMDIChildProc;
        // CreateParams gave the document WS_VISIBLE, so it is on the screen already and the field
        // has to say so.
        FVisible = true;
    }
    if (FFormStyle == fsMDIForm && !FParent && !FParentWindow) {
        FDefWndProc = MdiFrameDefProc;
        CLIENTCREATESTRUCT ccs;
        // The documents listed in the window menu get command ids from here upwards. The form's
        // own menu items should stay below this range, since WMMenuCommand asks the menu first and
        // only passes on what it does not take.
        ccs.idFirstChild = 0xFF00;
        ccs.hWindowMenu = FWindowMenuHandle;
        RECT rc;
        ::kx::GetClientRect(FHandle, &rc);
        FClientHandle = CreateWindowEx(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                       WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | WS_CLIPCHILDREN | WS_HSCROLL |
                                           WS_VSCROLL | WS_CLIPSIBLINGS | MDIS_ALLCHILDSTYLES,
                                       0, 0, rc.Right, rc.Bottom, FHandle, nullptr, GetModuleHandle(nullptr), &ccs);
        if (!FClientHandle) throw EOutOfResources("Error creating window");
        FClientInstance = MakeObjectInstance([this](TMessage& m) { ClientWndProc(m); });
        // The old procedure must be read before it is replaced; ClientWndProc hands each message
        // on to it.
        FDefClientProc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(FClientHandle, GWLP_WNDPROC));
        SetWindowLongPtr(FClientHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FClientInstance));
        // The client was made over the whole client area. The realignment lets AlignControls
        // shrink it to the space the aligned controls leave.
        Realign();
    }
    if (FFormStyle == fsStayOnTop && !FParent)
        SetWindowPos(FHandle, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::DestroyWindowHandle() {
    if (FActive) {
        FActive = false;
    }
    if (FClientInstance) {
        // The client goes with the frame; until then it still reaches the form.
        WNDPROC instance = FClientInstance;
        TWinControl::DestroyWindowHandle();
        FClientInstance = nullptr;
        FDefClientProc = nullptr;
        FClientHandle = nullptr;
        // During its destruction the client still receives messages through this procedure, so it
        // can be freed only after the frame, and the client with it, has gone.
        FreeObjectInstance(instance);
        return;
    }
    FClientHandle = nullptr;
    if (FFormStyle == fsMDIChild && FHandle) {
        // A document is destroyed by its client, so that the client can activate the next one and
        // update the window menu. If the parent turns out to be another kind of window, the
        // ordinary way below is taken.
        HWND client = GetParent(FHandle);
        if (client && GetClassNameString(client) == "MDICLIENT") {
            FControlState.Include(csDestroyingHandle);
            SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(FHandle), 0);
            FControlState.Exclude(csDestroyingHandle);
            // WM_NCDESTROY has already let go of the handle.
            FShowing = false;
            if (!IsWindow(FHandle)) FHandle = nullptr;
            return;
        }
    }
    TWinControl::DestroyWindowHandle();
}

// The documents' client takes what the aligned controls leave of the frame.
void TCustomForm::AlignControls(TControl* AControl, TRect& Rect) {
    TWinControl::AlignControls(AControl, Rect);
    if (FClientHandle)
        SetWindowPos(FClientHandle, HWND_BOTTOM, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), SWP_NOACTIVATE);
}

void TCustomForm::DefaultHandler(TMessage& Message) {
    // The frame's WM_SIZE would stretch the client over the aligned controls.
    if (Message.Msg == WM_SIZE && FClientHandle && FHandle) {
        Message.Result = DefWindowProc(FHandle, Message.Msg, Message.WParam, Message.LParam);
        return;
    }
    TWinControl::DefaultHandler(Message);
}

TForm* TCustomForm::ActiveMDIChild() const {
    if (FFormStyle != fsMDIForm || !FClientHandle) return nullptr;
    auto h = reinterpret_cast<HWND>(SendMessage(FClientHandle, WM_MDIGETACTIVE, 0, 0));
    return dynamic_cast<TForm*>(FindControl(h));
}

Integer TCustomForm::MDIChildCount() const {
    if (FFormStyle != fsMDIForm || !FClientHandle) return 0;
    Integer n = 0;
    for (HWND h : MDIChildWindows(FClientHandle))
        if (dynamic_cast<TForm*>(FindControl(h))) ++n;
    return n;
}

// Counts only windows that belong to a TForm, the same ones MDIChildCount counts. With Index 1 the
// first form lowers it to 0 and the second one is returned. A negative index, one past the end, or
// a form that is no MDI frame raises EListError.
TForm* TCustomForm::MDIChildren(Integer Index) const {
    if (FFormStyle == fsMDIForm && FClientHandle && Index >= 0) {
        for (HWND h : MDIChildWindows(FClientHandle))
            if (auto* f = dynamic_cast<TForm*>(FindControl(h)))
                if (Index-- == 0) return f;
    }
    throw EListError("List index out of bounds");
}

void TCustomForm::Next() {
    if (FFormStyle == fsMDIForm && FClientHandle) SendMessage(FClientHandle, WM_MDINEXT, 0, 0);
}

// The zero WPARAM means starting from the active document; 1 in the LPARAM reverses the direction
// that Next uses.
void TCustomForm::Previous() {
    if (FFormStyle == fsMDIForm && FClientHandle) SendMessage(FClientHandle, WM_MDINEXT, 0, 1);
}

void TCustomForm::Tile() {
    if (FFormStyle == fsMDIForm && FClientHandle)
        SendMessage(FClientHandle, WM_MDITILE, FTileMode == tbHorizontal ? MDITILE_HORIZONTAL : MDITILE_VERTICAL, 0);
}

void TCustomForm::Cascade() {
    if (FFormStyle == fsMDIForm && FClientHandle) SendMessage(FClientHandle, WM_MDICASCADE, 0, 0);
}

void TCustomForm::ArrangeIcons() {
    if (FFormStyle == fsMDIForm && FClientHandle) SendMessage(FClientHandle, WM_MDIICONARRANGE, 0, 0);
}

namespace {

bool HasMaximizedChild(HWND client) {
    for (HWND h : MDIChildWindows(client))
        if (IsZoomed(h)) return true;
    return false;
}

} // namespace

// Sits in front of the client's own procedure and passes each message on. After
// WM_MDICALCCHILDSCROLL, which comes when documents move or change state, it also adjusts the
// client's edge.
void TCustomForm::ClientWndProc(TMessage& Message) {
    HWND client = FClientHandle;
    auto passOn = [&] {
        Message.Result = CallWindowProc(FDefClientProc ? FDefClientProc : DefWindowProc, client, Message.Msg,
                                        Message.WParam, Message.LParam);
    };
    switch (Message.Msg) {
    case WM_MDICALCCHILDSCROLL: {
        passOn();
        // The sunken edge would frame a maximised document: it goes while
        // one is maximised.
        if (!IsWindow(client)) return;
        bool edge = !HasMaximizedChild(client);
        DWORD ex = static_cast<DWORD>(GetWindowLong(client, GWL_EXSTYLE));
        // The style is touched only when it differs from what is wanted, because SWP_FRAMECHANGED
        // makes the window work out its frame again. With no document maximised and the edge
        // present, both sides are true and nothing happens.
        if (((ex & WS_EX_CLIENTEDGE) != 0) != edge) {
            SetWindowLong(client, GWL_EXSTYLE, static_cast<LONG>(edge ? ex | WS_EX_CLIENTEDGE : ex & ~WS_EX_CLIENTEDGE));
            SetWindowPos(client, nullptr, 0, 0, 0, 0,
                         SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        }
        return;
    }
    default: passOn(); return;
    }
}

// The client sends this message both to the document losing the activation and to the one gaining
// it. LParam names the gaining window in both cases, so the comparison gives false for one form
// and true for the other.
void TCustomForm::WMMDIActivate(TMessage& Message) {
    InheritedMessage<TCustomForm>(Message);
    if (FFormStyle == fsMDIChild) SetActive(reinterpret_cast<HWND>(Message.LParam) == FHandle);
}

// Shows or hides the real window after Visible has changed, and runs OnShow before the window
// appears and OnHide after it has gone.
void TCustomForm::CMShowingChanged(TMessage& Message) {
    if (ComponentState().Contains(csDesigning)) {
        InheritedMessage<TCustomForm>(Message);
        return;
    }
    // This test stands before the flag is set, so a refused nested change leaves the flag of the
    // outer call alone. The scope exit clears it even if a handler throws.
    if (FFormState.Contains(fsShowing)) throw EInvalidOperation("Cannot change Visible in OnShow or OnHide");
    FFormState.Include(fsShowing);
    TScopeExit showing([&] { FFormState.Exclude(fsShowing); });
    if (FShowing) {
        // An error in OnShow is reported, but the form is shown all the same.
        try {
            DoShow();
        } catch (...) {
            Application()->HandleCurrentException(this);
        }
        if (!FParent) {
            // Centred on the form it names, else on the primary screen
            // (poDesktopCenter: on the whole desktop).
            TCustomForm* center = nullptr;
            // With poOwnerFormCenter the owner counts only if it is a form; otherwise the main
            // form takes its place. The form itself, or one without a window, cannot serve as a
            // reference, and the primary screen is used instead.
            if (FPosition == poMainFormCenter || FPosition == poOwnerFormCenter) {
                if (FPosition == poOwnerFormCenter) center = dynamic_cast<TCustomForm*>(Owner());
                if (!center) center = Application()->MainForm();
                if (center == this || (center && !center->HandleAllocated())) center = nullptr;
            }
            bool centred = FPosition == poScreenCenter || FPosition == poDesktopCenter ||
                           FPosition == poMainFormCenter || FPosition == poOwnerFormCenter;
            if (centred) {
                TRect r = center                          ? center->BoundsRect()
                          : FPosition == poDesktopCenter ? Screen()->DesktopRect()
                                                         : TRect{0, 0, Screen()->Width(), Screen()->Height()};
                // Half of the spare room goes to each side. A form of 320 x 240 centred on one of
                // 800 x 600 at 100, 100 lands at 100 + 480 / 2 = 340 and 100 + 360 / 2 = 280. A
                // form larger than its reference sticks out equally on both sides.
                SetBounds(r.Left + (r.Width() - FWidth) / 2, r.Top + (r.Height() - FHeight) / 2, FWidth, FHeight);
            }
            // Indexed by TWindowState, as in SetWindowState.
            static const int commands[] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
            ShowWindow(FHandle, commands[FWindowState]);
        } else {
            InheritedMessage<TCustomForm>(Message);
        }
        if (FFormStyle == fsStayOnTop && !FParent)
            SetWindowPos(FHandle, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else {
        // A modal form is hidden without activating anything. A plain SW_HIDE lets the system
        // choose the next active window, while the other forms are still disabled; ShowModal
        // enables them afterwards and activates the right one itself.
        if (FParent) InheritedMessage<TCustomForm>(Message);
        else if (FFormState.Contains(fsModal))
            SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        else ShowWindow(FHandle, SW_HIDE);
        DoHide();
    }
}

void TCustomForm::DoShow() {
    if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
    if (OnHide) OnHide(this);
}

// For a document BringToFront is not enough: the client has to be told to activate it, which then
// reaches the form as WM_MDIACTIVATE.
void TCustomForm::Show() {
    SetVisible(true);
    BringToFront();
    if (FFormStyle == fsMDIChild && FHandle)
        if (HWND client = GetParent(FHandle)) SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(FHandle), 0);
}

void TCustomForm::Hide() {
    if (FFormStyle == fsMDIChild && !ComponentState().Contains(csDesigning))
        throw EInvalidOperation("Cannot hide an MDI Child Form");
    SetVisible(false);
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::DoClose(TCloseAction& Action) {
    if (OnClose) OnClose(this, Action);
}

// A modal form only gets a result here; the loop in ShowModal sees it and asks CloseQuery through
// CloseModal. Otherwise CloseQuery can refuse, and OnClose can change the proposed action. For the
// main form any action except caNone ends the application.
void TCustomForm::Close() {
    if (FFormState.Contains(fsModal)) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    // A document is minimised when closed unless its OnClose frees it.
    TCloseAction action = caHide;
    if (FFormStyle == fsMDIChild) action = FBorderIcons.Contains(biMinimize) ? caMinimize : caNone;
    DoClose(action);
    if (action == caNone) return;
    if (Application()->MainForm() == this) Application()->Terminate();
    else if (action == caHide) Hide();
    else if (action == caMinimize) SetWindowState(wsMinimized);
    else Release();
}

// The deletion is posted, so a form can release itself from one of its own handlers and is deleted
// only after that handler has returned to the message loop. Without a window there is nothing to
// post to, and the form is deleted before this call returns.
void TCustomForm::Release() {
    if (FHandle) PostMessage(FHandle, CM_RELEASE, 0, 0);
    else delete this;
}

void TCustomForm::CMRelease(TMessage&) { delete this; }

// Decides whether a modal result stands. If CloseQuery refuses or OnClose sets caNone, the result
// goes back to mrNone and the loop in ShowModal carries on. With caFree the deletion is posted, so
// ShowModal can still finish with the form alive.
void TCustomForm::CloseModal() {
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    switch (action) {
    case caNone: FModalResult = mrNone; break;
    case caFree: Release(); break;
    default: break;
    }
}

// Shows the form and runs its own message loop until a result stands, with the other windows of
// the application disabled. The form must be hidden, enabled, not modal already and no MDI child.
// Two scope exits undo the set-up on each way out, including an exception.
TModalResult TCustomForm::ShowModal() {
    if (FVisible || !Enabled() || FFormState.Contains(fsModal) || FFormStyle == fsMDIChild)
        throw EInvalidOperation("Cannot make a visible window modal");
    // Ends a drag or a pressed button first; its window is about to be disabled and might not see
    // the mouse released.
    if (HWND cap = GetCapture()) SendMessage(cap, WM_CANCELMODE, 0, 0);
    ReleaseCapture();
    FFormState.Include(fsModal);
    HWND activeWindow = GetActiveWindow();
    Integer saveFocusCount = gFocusCount;
    TScreen* screen = Screen();
    // The list works as a stack with its top at the front. Each nested modal form pushes the one
    // focused before it, and restore takes it off again.
    screen->FSaveFocusedList.insert(screen->FSaveFocusedList.begin(), screen->FFocusedForm);
    screen->FFocusedForm = this;
    TCursor saveCursor = screen->Cursor();
    screen->SetCursor(crDefault);
    // The other top-level windows of the application take no input meanwhile.
    std::vector<HWND> disabled;
    // The window is made before the enumeration, so that it can be told from the others.
    HWND self = Handle();
    EnumWindows([&](HWND h) {
        if (h != self && IsWindowVisible(h) && IsWindowEnabled(h)) {
            // Only windows that are enabled now are noted. With nested modal forms, the inner one
            // therefore does not enable again what the outer one has disabled.
            disabled.push_back(h);
        }
        return TRUE;
    });
    for (HWND h : disabled) EnableWindow(h, FALSE);
    // The windows are enabled before one of them is activated, since a disabled window takes no
    // input. The focus count is put back after that activation, so that SendFocusMessage does not
    // mistake the modal session for a moved focus.
    auto restore = [&] {
        for (HWND h : disabled)
            if (IsWindow(h)) EnableWindow(h, TRUE);
        if (!screen->FSaveFocusedList.empty()) {
            screen->FFocusedForm = screen->FSaveFocusedList.front();
            screen->FSaveFocusedList.erase(screen->FSaveFocusedList.begin());
        } else {
            screen->FFocusedForm = nullptr;
        }
        if (activeWindow && IsWindow(activeWindow)) SetActiveWindow(activeWindow);
        gFocusCount = saveFocusCount;
        FFormState.Exclude(fsModal);
        screen->SetCursor(saveCursor);
    };
    TScopeExit restored(restore);
    // Declared after the other scope exit and therefore run before it: when an exception passes
    // through, the form is hidden first and the windows are enabled afterwards, as on the normal
    // way out.
    TScopeExit hidden([&] {
        if (FVisible) Hide();
    });
    Show();
    SendMessage(FHandle, CM_ACTIVATE, 0, 0);
    // Set after the form is shown and activated, so a result assigned in OnShow or OnActivate does
    // not end the loop.
    FModalResult = mrNone;
    do {
        Application()->HandleMessage();
        // When the application ends, the form gets no chance to refuse: the result is mrCancel
        // without a call of CloseModal.
        if (Application()->Terminated()) FModalResult = mrCancel;
        else if (FModalResult != mrNone) CloseModal();
    } while (FModalResult == mrNone);
    // Kept in a local because the handlers run by the deactivation and by Hide could change the
    // field.
    const TModalResult result = FModalResult;
    if (FHandle) SendMessage(FHandle, CM_DEACTIVATE, 0, 0);
    // If another window has become active during the loop, it stays so. The restore function
    // captured this variable by reference and skips the activation when it is null.
    if (GetActiveWindow() != FHandle) activeWindow = nullptr;
    Hide();
    hidden.Dismiss();
    return result;
}

// ---- focus and activation ----

void TCustomForm::SetActiveControl(TWinControl* Control) {
    if (FActiveControl == Control) return;
    // Null clears the choice. Any other control must lie inside this form and be able to take the
    // focus; the second condition is waived while loading, and Loaded checks it later.
    if (Control && (Control == this || GetParentForm(Control) != this ||
                    (!ComponentState().Contains(csLoading) && !Control->CanFocus())))
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    FActiveControl = Control;
    if (!ComponentState().Contains(csLoading)) {
        // In an inactive form the control is only remembered. SetActive gives it the focus when
        // the form becomes active.
        if (FActive) SetWindowFocus();
    }
}

void TCustomForm::SetWindowFocus() {
    // Without an active control the form's own window takes the focus, so that keys still reach
    // the form.
    HWND focus = FActiveControl ? FActiveControl->Handle() : Handle();
    if (focus && GetFocus() != focus) ::kx::SetFocus(focus);
}

void TCustomForm::FocusControl(TWinControl* Control) {
    // In an active form SetActiveControl has already moved the focus. The old state is kept
    // because the focus change may alter FActive.
    bool wasActive = FActive;
    SetActiveControl(Control);
    if (!wasActive) SetFocus();
}

void TCustomForm::SetFocus() {
    if (!FActive) {
        if (!(FVisible && Enabled())) throw EInvalidOperation("Cannot focus a disabled or invisible window");
        SetWindowFocus();
    }
}

// Called when a control is disabled, hidden or removed. On removal FFocusedControl moves up to the
// parent, so that the next walk in SetFocusedControl starts from a control that still exists.
void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
    if (Removing && Control->ContainsControl(FFocusedControl)) FFocusedControl = Control->Parent();
    if (Control->ContainsControl(FActiveControl)) SetActiveControl(nullptr);
    if (Removing && gScreen && Control->ContainsControl(gScreen->FActiveControl)) gScreen->FActiveControl = nullptr;
}

// Records Control as the focused one and notifies the forms and containers in between. Returns
// false if a handler moved the focus during this; the nested call has then finished the work and
// the rest of this one is dropped.
bool TCustomForm::SetFocusedControl(TWinControl* Control) {
    ++gFocusCount;
    FActiveControl = Control != this ? Control : nullptr;
    TScreen* screen = Screen();
    screen->FActiveControl = Control;
    screen->FActiveCustomForm = this;
    // Moves the form to the front, so that the lists are ordered by how recently a form had the
    // focus.
    auto& cf = screen->FCustomForms;
    cf.erase(std::remove(cf.begin(), cf.end(), this), cf.end());
    cf.insert(cf.begin(), this);
    if (auto* form = dynamic_cast<TForm*>(this)) {
        screen->FActiveForm = form;
        auto& f = screen->FForms;
        f.erase(std::remove(f.begin(), f.end(), form), f.end());
        f.insert(f.begin(), form);
    } else {
        screen->FActiveForm = nullptr;
    }
    // A second call for the same control while its notifications are still running stops here,
    // which prevents endless recursion.
    if (Control->FControlState.Contains(csFocusing)) return false;
    Control->FControlState.Include(csFocusing);
    // The steps run in a lambda so that the early returns all lead to the line that clears
    // csFocusing.
    bool ok = [&] {
        if (screen->FFocusedForm != this) {
            if (screen->FFocusedForm) {
                HWND h = screen->FFocusedForm->WindowHandle();
                // Cleared before the message goes out, so a focus change made in the OnDeactivate
                // handler does not deactivate the same form again.
                screen->FFocusedForm = nullptr;
                if (h && !SendFocusMessage(h, CM_DEACTIVATE)) return false;
            }
            screen->FFocusedForm = this;
            if (!SendFocusMessage(Handle(), CM_ACTIVATE)) return false;
        }
        if (!FFocusedControl) FFocusedControl = this;
        if (FFocusedControl != Control) {
            // Leaves controls from the inside outwards until one contains the new control, then
            // enters from the outside inwards. Going from an edit in panel A to an edit in panel B
            // sends CM_EXIT to the first edit and panel A, then CM_ENTER to panel B and the second
            // edit. The field is updated before each message, so a nested change starts from the
            // right place.
            while (FFocusedControl && !FFocusedControl->ContainsControl(Control)) {
                HWND h = FFocusedControl->WindowHandle();
                FFocusedControl = FFocusedControl->Parent();
                if (h && !SendFocusMessage(h, CM_EXIT)) return false;
            }
            while (FFocusedControl != Control) {
                // Climbs from the target to the control directly below FFocusedControl, which is
                // the next one to enter.
                TWinControl* temp = Control;
                while (temp->Parent() != FFocusedControl) temp = temp->Parent();
                FFocusedControl = temp;
                if (!SendFocusMessage(temp->Handle(), CM_ENTER)) return false;
            }
            Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control));
        }
        return true;
    }();
    Control->FControlState.Exclude(csFocusing);
    if (ok && screen->OnActiveControlChange) screen->OnActiveControlChange(screen);
    return ok;
}

void TCustomForm::SetActive(bool Value) {
    FActive = Value;
    if (Value) {
        // A form activated without a chosen control starts with the first one in tab order. On
        // deactivation the active control is kept, so the focus comes back to it later.
        if (!FActiveControl && !ComponentState().Contains(csDesigning))
            FActiveControl = FindNextControl(nullptr, true, true, false);
        SetWindowFocus();
    }
}

void TCustomForm::WMActivate(TWMActivate& Message) {
    // An MDI frame leaves the focus to its documents, which are activated by WM_MDIACTIVATE.
    if (FFormStyle != fsMDIForm) SetActive(Message.Active() != WA_INACTIVE);
    // The other window is not one of ours: the application as a whole
    // became active or inactive.
    HWND other = Message.ActiveWindow();
    if (other && FindControl(other)) return;
    TApplication* app = Application();
    if (Message.Active() != WA_INACTIVE) {
        if (app->OnActivate) app->OnActivate(app);
    } else if (app->OnDeactivate) {
        app->OnDeactivate(app);
    }
}


void TCustomForm::CMActivate(TMessage&) { Activate(); }
void TCustomForm::CMDeactivate(TMessage&) { Deactivate(); }

void TCustomForm::Activate() {
    if (OnActivate) OnActivate(this);
    if (Screen()->OnActiveFormChange) Screen()->OnActiveFormChange(Screen());
}

void TCustomForm::Deactivate() {
    if (OnDeactivate) OnDeactivate(this);
}

// Lets open drop-downs and captures of this form end. The sender is left out, so that a control
// does not cancel itself by its own action.
void TCustomForm::SendCancelMode(TControl* Sender) {
    if (FActive && FActiveControl) FActiveControl->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(Sender));
    if (HWND cap = GetCapture()) {
        TWinControl* c = FindControl(cap);
        if (c && c != Sender && GetParentForm(c) == this) SendMessage(cap, WM_CANCELMODE, 0, 0);
    }
}

void TCustomForm::CMDialogKey(TWMKey& Message) {
    // GetKeyState is negative while a key is down, so these tests ask that Alt and Ctrl are up.
    // Shift held turns the direction: the comparison gives false and Tab goes backwards.
    if (GetKeyState(VK_MENU) >= 0) {
        switch (Message.CharCode()) {
        case VK_TAB:
            if (GetKeyState(VK_CONTROL) >= 0) {
                SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
                Message.Result() = 1;
                return;
            }
            break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            // The arrow keys walk among the siblings of the active control, tab stop or not; right
            // and down go forward. Without an active control the key ends here unanswered.
            if (FActiveControl && FActiveControl->Parent()) {
                FActiveControl->Parent()->SelectNext(FActiveControl,
                                                     Message.CharCode() == VK_RIGHT || Message.CharCode() == VK_DOWN, false);
                Message.Result() = 1;
            }
            return;
        default: break;
        }
    }
    InheritedMessage<TCustomForm>(Message);
}

// Tries OnShortCut, then the menu, then the action lists in the order they were added. The first
// that takes the key ends the search.
bool TCustomForm::IsShortCut(TWMKey& Message) {
    bool handled = false;
    if (OnShortCut) OnShortCut(Message, handled);
    if (!handled && FMenu) handled = FMenu->IsShortCut(Message.Message);
    for (size_t i = 0; !handled && i < FActionLists.size(); ++i) handled = FActionLists[i]->IsShortCut(Message.Message);
    return handled;
}

// Owned components without a parent, such as timers and menus, come first; the base class adds the
// child controls.
void TCustomForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    for (Integer i = 0; i < ComponentCount(); ++i) {
        TComponent* c = Components(i);
        if (!c->HasParent()) Proc(c);
    }
    TWinControl::GetChildren(Proc, Root);
}

void TCustomForm::UpdateActions() {
    if (ComponentState().Contains(csDesigning)) return;
    // One virtual call per component: a type test of each of a large form's
    // components cost more than the rest of its idle update.
    UpdateLinkedAction();
    for (Integer i = 0; i < ComponentCount(); ++i) Components(i)->UpdateLinkedAction();
    for (TCustomActionList* list : FActionLists)
        for (Integer i = 0; i < list->ActionCount(); ++i) list->Actions(i)->Update();
}

// ---- window messages ----

void TCustomForm::WMClose(TMessage&) { Close(); }

void TCustomForm::WMSysCommand(TWMSysCommand& Message) {
    // Without the main form on the task bar the application window stands
    // for the program: minimising the main form minimises the application.
    if (Message.CmdType() == SC_MINIMIZE && Application()->MainForm() == this && !Application()->MainFormOnTaskBar()) {
        Application()->Minimize();
        return;
    }
    if (Message.CmdType() == SC_MINIMIZE && Application()->MainForm() == this) {
        InheritedMessage<TCustomForm>(Message);
        if (Application()->OnMinimize) Application()->OnMinimize(Application());
        return;
    }
    // SC_RESTORE also brings a maximised window back to its normal size. Only leaving the
    // minimised state counts as the application being restored.
    if (Message.CmdType() == SC_RESTORE && Application()->MainForm() == this && IsIconic(FHandle)) {
        InheritedMessage<TCustomForm>(Message);
        if (Application()->OnRestore) Application()->OnRestore(Application());
        return;
    }
    InheritedMessage<TCustomForm>(Message);
}


void TCustomForm::WMGetMinMaxInfo(TWMGetMinMaxInfo& Message) {
    InheritedMessage<TCustomForm>(Message);
    MINMAXINFO* info = Message.MinMaxInfo();
    if (!info) return;
    // A constraint of 0 means no limit and keeps the value the inherited handling left there.
    if (Constraints()->MinWidth() > 0) info->ptMinTrackSize.X = Constraints()->MinWidth();
    if (Constraints()->MinHeight() > 0) info->ptMinTrackSize.Y = Constraints()->MinHeight();
    if (Constraints()->MaxWidth() > 0) info->ptMaxTrackSize.X = Constraints()->MaxWidth();
    if (Constraints()->MaxHeight() > 0) info->ptMaxTrackSize.Y = Constraints()->MaxHeight();
}

void TCustomForm::WMPaint(TWMPaint& Message) {
    FControlState.Include(csCustomPaint);
    InheritedMessage<TCustomForm>(Message);
    FControlState.Exclude(csCustomPaint);
}


// The canvas draws on the caller's device context only during Paint. The scope exit detaches it
// even if OnPaint throws, so the canvas does not keep a context that belongs to someone else.
void TCustomForm::PaintWindow(HDC DC) {
    FCanvas->SetPaintDC(DC);
    TScopeExit painted([&] { FCanvas->SetPaintDC(nullptr); });
    Paint();
}

void TCustomForm::Paint() {
    if (OnPaint) OnPaint(this);
}

void TCustomForm::CMTextChanged(TMessage& Message) { InheritedMessage<TCustomForm>(Message); }

// The static type picks the TForm overload of AddForm; the base constructor has already put the
// form on the list of custom forms.
TForm::TForm(TComponent* AOwner) : TCustomForm(AOwner) { Screen()->AddForm(this); }

TFrame::TFrame(TComponent* AOwner) : TWinControl(AOwner) {
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    FWidth = 320;
    FHeight = 240;
    FTabStop = true;
}

// ---------------------------------------------------------------------------
// TScreen

namespace {
struct TStandardCursor {
    TCursor Cursor;
    UINT Id;
};
// The drag, split and multi-drag cursors have no system shape of their
// own; they share the nearest standard one.
constexpr TStandardCursor kStandardCursors[] = {
    {crDefault, IDC_ARROW_ID},   {crArrow, IDC_ARROW_ID},     {crCross, IDC_CROSS_ID},
    {crIBeam, IDC_IBEAM_ID},     {crSizeNESW, IDC_SIZENESW_ID}, {crSizeNS, IDC_SIZENS_ID},
    {crSizeNWSE, IDC_SIZENWSE_ID}, {crSizeWE, IDC_SIZEWE_ID}, {crUpArrow, IDC_UPARROW_ID},
    {crHourGlass, IDC_WAIT_ID},  {crDrag, IDC_ARROW_ID},      {crNoDrop, IDC_NO_ID},
    {crHSplit, IDC_SIZEWE_ID},   {crVSplit, IDC_SIZENS_ID},   {crMultiDrag, IDC_ARROW_ID},
    {crSQLWait, IDC_WAIT_ID},    {crNo, IDC_NO_ID},           {crAppStart, IDC_APPSTARTING_ID},
    {crHelp, IDC_HELP_ID},       {crHandPoint, IDC_HAND_ID},  {crSizeAll, IDC_SIZEALL_ID},
};
} // namespace

TScreen::TScreen(TComponent* AOwner)
    : TComponent(AOwner), FHintFont(std::make_unique<TFont>()), FMenuFont(std::make_unique<TFont>()) {
    for (const auto& c : kStandardCursors) FCursorList.emplace_back(c.Cursor, LoadCursor(nullptr, MAKEINTRESOURCE(c.Id)));
    // A real entry with a null handle: Cursors(crNone) finds it and returns null, which hides the
    // pointer, instead of falling back to the default.
    FCursorList.emplace_back(crNone, nullptr);
    FHintFont->SetColor(clInfoText);
}

TScreen::~TScreen() = default;

// An unknown index gives the default cursor. SetCursors never takes the crDefault entry out, so
// that search succeeds.
HCURSOR TScreen::Cursors(Integer Index) const {
    for (const auto& [i, h] : FCursorList)
        if (i == Index) return h;
    for (const auto& [i, h] : FCursorList)
        if (i == crDefault) return h;
    return nullptr;
}

void TScreen::SetCursors(Integer Index, HCURSOR Handle) {
    // Null for the default cursor restores the system arrow, which keeps the entry that Cursors
    // falls back on.
    if (Index == crDefault && !Handle) Handle = LoadCursor(nullptr, IDC_ARROW);
    // The null cursor takes the entry out: the index shows the default.
    if (!Handle) {
        std::erase_if(FCursorList, [Index](const auto& E) { return E.first == Index; });
        return;
    }
    for (auto& [i, h] : FCursorList)
        if (i == Index) {
            h = Handle;
            return;
        }
    FCursorList.emplace_back(Index, Handle);
}

void TScreen::SetCursor(TCursor Value) {
    if (FCursor == Value) return;
    FCursor = Value;
    if (Value == crDefault) {
        // Let the window under the pointer choose again.
        POINT p;
        GetCursorPos(&p);
        if (HWND h = WindowFromPoint(p)) SendMessage(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MakeLParam(HTCLIENT, WM_MOUSEMOVE));
    } else {
        ::kx::SetCursor(Cursors(Value));
    }
}

Integer TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }
Integer TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }
TRect TScreen::DesktopRect() const { return Desktop::VirtualScreen(); }

TRect TScreen::WorkAreaRect() const {
    RECT r;
    if (SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0)) return r;
    return {0, 0, Width(), Height()};
}

// Read once and then kept, so fonts installed later do not show up. A family may be reported
// several times, so a name already in the list is skipped. The callback has no captures, as it
// must be a plain function, and gets the list through its LPARAM.
const std::vector<String>& TScreen::Fonts() {
    if (!FFontsLoaded) {
        HDC dc = GetDC(nullptr);
        LOGFONT lf{};
        EnumFontFamiliesEx(
            dc, &lf,
            [](const LOGFONT* font, const TEXTMETRIC*, DWORD, LPARAM data) -> int {
                auto* list = reinterpret_cast<std::vector<String>*>(data);
                String name = font->lfFaceName;
                if (std::find(list->begin(), list->end(), name) == list->end()) list->push_back(name);
                return 1;
            },
            reinterpret_cast<LPARAM>(&FFonts), 0);
        ReleaseDC(nullptr, dc);
        std::sort(FFonts.begin(), FFonts.end());
        FFontsLoaded = true;
    }
    return FFonts;
}

void TScreen::AddForm(TCustomForm* AForm) {
    FCustomForms.push_back(AForm);
}

void TScreen::AddForm(TForm* AForm) { FForms.push_back(AForm); }

// Called from the destructor of TCustomForm, so the form is compared by address only. The saved
// list is cleaned as well; otherwise the end of ShowModal could make a deleted form the focused
// one.
void TScreen::RemoveForm(TCustomForm* AForm) {
    FCustomForms.erase(std::remove(FCustomForms.begin(), FCustomForms.end(), AForm), FCustomForms.end());
    FForms.erase(std::remove(FForms.begin(), FForms.end(), AForm), FForms.end());
    FSaveFocusedList.erase(std::remove(FSaveFocusedList.begin(), FSaveFocusedList.end(), AForm), FSaveFocusedList.end());
    if (FActiveForm == AForm) FActiveForm = nullptr;
    if (FActiveCustomForm == AForm) FActiveCustomForm = nullptr;
    if (FFocusedForm == AForm) FFocusedForm = nullptr;
    if (FActiveControl && GetParentForm(FActiveControl) == AForm) FActiveControl = nullptr;
}

// ---------------------------------------------------------------------------
// TApplication

namespace {
// The default display of ShowException. A headless session has no one to
// answer a modal box, so it only keeps the record.
void ShowExceptionInMessageBox(const String& Message, const String& Title) {
    if (dynamic_cast<THeadlessPresenter*>(&CurrentPresenter())) return;
    MessageBox(GetActiveWindow(), Message, Title, MB_OK | MB_ICONSTOP);
}
} // namespace

TApplication::TApplication(TComponent* AOwner)
    : TComponent(AOwner), FIcon(std::make_unique<TIcon>()), FHintColor(clInfoBk) {
    HintWindowClass = HintWindowClassOf<THintWindow>();
    ExceptionMessage = ShowExceptionInMessageBox;
    // Until the application sets its own, the system's application icon.
    FIcon->SetHandle(static_cast<HICON>(CopyImage(LoadIcon(nullptr, IDI_APPLICATION), IMAGE_ICON, 0, 0, 0)));
    // Runs messages until PumpStep finds the queue dry or WM_QUIT waiting. It looks at
    // gApplication instead of capturing the object, so after ResetApplication it does nothing.
    Clock::SetPump([] {
        if (!gApplication) return;
        while (gApplication->PumpStep()) {
        }
    });
}

TApplication::~TApplication() {
    Destroying();
    // Needs the hidden window, so it comes before DeallocateHWnd.
    StopHintTimer();
    // Forms first, while the hint window and the hidden window still exist.
    DestroyComponents();
    if (FHandle) DeallocateHWnd(FHandle);
    FHandle = nullptr;
}

// Made on first use. Code that only cleans up, such as StopHintTimer, tests FHandle instead, so as
// not to make a window for nothing.
HWND TApplication::Handle() {
    if (!FHandle) FHandle = AllocateHWnd([this](TMessage& m) { WndProc(m); });
    return FHandle;
}

void TApplication::WndProc(TMessage& Message) {
    if (Message.Msg == WM_TIMER && Message.WParam == kHintTimerId) {
        HintTimerExpired();
        return;
    }
    // The task bar's commands for the application window.
    if (Message.Msg == WM_SYSCOMMAND) {
        // The system uses the low four bits of the command for itself. A value of 0xF022 becomes
        // 0xF020, which is SC_MINIMIZE.
        WPARAM cmd = Message.WParam & 0xFFF0;
        if (cmd == SC_MINIMIZE) {
            Minimize();
            return;
        }
        if (cmd == SC_RESTORE && IsIconic(FHandle)) {
            Restore();
            return;
        }
    }
    // Closing the application window means closing the main form, with its CloseQuery and OnClose.
    if (Message.Msg == WM_CLOSE && FMainForm) {
        FMainForm->Close();
        return;
    }
    Message.Result = DefWindowProc(FHandle, Message.Msg, Message.WParam, Message.LParam);
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FMainForm) FMainForm = nullptr;
    if (AComponent == FHintWindow) FHintWindow = nullptr;
    if (AComponent == FHintControl) FHintControl = nullptr;
}

bool TApplication::Active() const {
    HWND active = GetActiveWindow();
    return active && FindControl(active);
}

// The main loop. A presenter is opened only if none has been chosen, so a program or test that set
// one keeps it. An exception from a message or from idle work is reported and the loop goes on.
void TApplication::Run() {
    if (!PresenterChosen()) ShowOnTheDisplay();
    if (FMainForm && FShowMainForm) FMainForm->SetVisible(true);
    while (!FTerminated) {
        bool idle = false;
        try {
            MSG msg;
            if (!ProcessMessage(msg)) idle = DoIdle();
        } catch (...) {
            HandleCurrentException(this);
        }
        // Outside the handler: a loop that can never get another message
        // (manual clock, no timer, no input) fails instead of spinning.
        if (idle && !FTerminated) {
            // The idle work may have posted messages, so the queue is looked at again before the
            // thread goes to sleep.
            MSG peek;
            if (!PeekMessage(&peek, nullptr, 0, 0, PM_NOREMOVE)) WaitMessage();
        }
    }
}

void TApplication::ShowOnTheDisplay() {
    if (FDisplayMode == dmDesktop || (FDisplayMode == dmDefault && DesktopPresentationRequested())) {
        // Each form closes through its own X window.
        auto presenter = OpenDesktopPresenter();
        Clock::SetMode(cmReal);
        SetShellOpenMode(somLaunch);
        SetPresenter(std::move(presenter));
        return;
    }
    // The title comes from the main form's caption, else from the application title, else from a
    // fixed name.
    String title = FMainForm ? FMainForm->Caption() : String();
    if (title.empty()) title = FTitle.empty() ? String("kxskin") : FTitle;
    // Closing the X window closes the main form, which ends the application.
    auto presenter = OpenDisplayPresenter(title, [] {
        if (TForm* main = Application()->MainForm())
            PostMessage(main->Handle(), WM_CLOSE, 0, 0);
        else
            PostQuitMessage(0);
    });
    // A real display needs real time: fades, repeats and hints run on it.
    Clock::SetMode(cmReal);
    // Documents and addresses open in the desktop's handlers from now on.
    SetShellOpenMode(somLaunch);
    SetPresenter(std::move(presenter));
}

// Only asks for the end. FTerminated is set when ProcessMessage takes WM_QUIT from the queue, so
// the current handler and the messages already posted still run.
void TApplication::Terminate() {
    PostQuitMessage(0);
}

// Takes one message and returns true if there was one, WM_QUIT included. False means an empty
// queue, which callers use as the sign to go idle.
bool TApplication::ProcessMessage(MSG& Msg) {
    if (!PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (Msg.message == WM_QUIT) {
        FTerminated = true;
        return true;
    }
    bool handled = false;
    if (OnMessage) OnMessage(Msg, handled);
    // The order matters: IsHintMsg comes first so that a hint disappears even if OnMessage has
    // handled the message. Once handled is true, the MDI and key steps are skipped, and a message
    // that any step takes is not dispatched.
    if (!IsHintMsg(Msg) && !handled && !IsMDIMsg(Msg) && !IsKeyMsg(Msg)) {
        TranslateMessage(&Msg);
        DispatchMessage(&Msg);
    }
    return true;
}

// One round of a nested pump. WM_QUIT is only looked at and stays in the queue, so that the real
// loop finds it and ends. After an exception the result is true, because the message has been used
// up and more may be waiting.
bool TApplication::PumpStep() {
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        // The queue ran dry: the idle work of a real loop, without its wait.
        try {
            DoIdle();
        } catch (...) {
            HandleCurrentException(this);
        }
        return false;
    }
    if (msg.message == WM_QUIT) return false;
    try {
        return ProcessMessage(msg);
    } catch (...) {
        HandleCurrentException(this);
        return true;
    }
}

// Empties the queue without idle work and without waiting. Exceptions go through to the caller.
void TApplication::ProcessMessages() {
    MSG msg;
    while (ProcessMessage(msg)) {
    }
}

void TApplication::HandleMessage() {
    MSG msg;
    if (!ProcessMessage(msg)) Idle(msg);
}

// An OnIdle handler that sets done to false asks to be called again without a wait; the actions
// are then not updated in that round.
bool TApplication::DoIdle() {
    FreeDeviceContexts(nullptr);
    DoMouseIdle();
    bool done = true;
    if (OnIdle) OnIdle(this, done);
    if (done) UpdateActions();
    return done;
}

void TApplication::Idle(const MSG&) {
    bool done = DoIdle();
    if (done && !FTerminated) {
        MSG peek;
        if (!PeekMessage(&peek, nullptr, 0, 0, PM_NOREMOVE)) WaitMessage();
    }
}

void TApplication::DoMouseIdle() {
    POINT p;
    GetCursorPos(&p);
    TControl* target = FindDragTarget(p, true);
    if (!target) {
        // The pointer is over no window of ours: whatever had it, left.
        if (GetMouseControl() && !GetCapture()) SetMouseControl(nullptr);
    }
    if (FShowHint && !target) CancelHint();
    String hint = target ? target->Hint() : String();
    // The long form of a hint follows the bar: from "Save|Saves the file" this takes "Saves the
    // file", and ShortHint takes "Save" for the hint window. Without a bar both use the whole
    // text.
    if (auto bar = hint.find('|'); bar != String::npos) hint = hint.substr(bar + 1);
    SetHint(hint);
}

void TApplication::UpdateActions() {
    for (Integer i = 0; i < Screen()->CustomFormCount(); ++i) {
        TCustomForm* form = Screen()->CustomForms(i);
        if (form->Visible()) form->UpdateActions();
    }
}

// Offers a key to the control before the normal dispatch, as CN_BASE plus the message; a non-zero
// answer uses the key up. Without a capture the search climbs from the target window to the
// nearest one that belongs to a control, so keys in a native child window reach its container. If
// a foreign window holds the capture, the key is dispatched normally.
bool TApplication::IsKeyMsg(MSG& Msg) {
    if (Msg.message < WM_KEYFIRST || Msg.message > WM_KEYLAST) return false;
    HWND wnd = GetCapture();
    if (!wnd) {
        wnd = Msg.hwnd;
        while (wnd && !FindControl(wnd)) wnd = GetParent(wnd);
        if (!wnd) wnd = Msg.hwnd;
    } else if (!FindControl(wnd) && !IsDragCaptureWindow(wnd)) {
        return false;
    }
    if (!wnd) return false;
    return SendMessage(wnd, CN_BASE + Msg.message, Msg.wParam, Msg.lParam) != 0;
}

bool TApplication::IsMDIMsg(MSG& Msg) {
    TForm* main = MainForm();
    TCustomForm* active = gScreen ? gScreen->ActiveCustomForm() : nullptr;
    // The client's accelerators, such as Ctrl+F4, count only while a document of an MDI main form
    // is active.
    if (!main || main->FormStyle() != fsMDIForm || !active || active->FormStyle() != fsMDIChild) return false;
    return TranslateMDISysAccel(main->ClientHandle(), &Msg) != FALSE;
}

// Called for its side effect, taking the hint away; it returns false so that the message itself
// goes on.
bool TApplication::IsHintMsg(MSG& Msg) {
    if (FHintWindow && FHintWindow->IsHintMsg(Msg)) CancelHint();
    return false;
}

void TApplication::HandleException(TObject* Sender, Exception* E) {
    (void)Sender;
    // Ends a drag or a pressed button, which would otherwise hold the mouse while a message box is
    // open. EAbort then ends silently, and an OnException handler takes the place of the built-in
    // display.
    if (HWND cap = GetCapture()) SendMessage(cap, WM_CANCELMODE, 0, 0);
    if (!E) return;
    if (dynamic_cast<EAbort*>(E)) return;
    if (OnException) OnException(Sender, *E);
    else ShowException(*E);
}

// Must be called from inside a catch block: the bare throw raises the current exception again to
// find out its type, and without one the program is terminated. Standard and unknown exceptions
// are wrapped, so HandleException always gets the library's own class.
void TApplication::HandleCurrentException(TObject* Sender) {
    try {
        throw;
    } catch (Exception& e) {
        HandleException(Sender, &e);
    } catch (std::exception& e) {
        Exception wrapped(e.what());
        HandleException(Sender, &wrapped);
    } catch (...) {
        Exception wrapped("Unknown exception");
        HandleException(Sender, &wrapped);
    }
}

void TApplication::ShowException(Exception& E) {
    String msg = E.Message();
    // "File not found" is shown as "File not found."; an empty message stays empty.
    if (!msg.empty() && msg.back() != '.') msg += '.';
    FShownExceptions.push_back(msg);
    const String title = MessageTitle();
    // Also where no one sees the window: a program run from a terminal or
    // under a test keeps the record.
    std::fprintf(stderr, "%s: %s\n", title.c_str(), msg.c_str());
    std::fflush(stderr);
    if (ExceptionMessage) ExceptionMessage(msg, title);
}

String TApplication::MessageTitle() const {
    if (!FTitle.empty()) return FTitle;
    if (FMainForm && !FMainForm->Caption().empty()) return FMainForm->Caption();
    return "kxskin";
}


void TApplication::Minimize() {
    if (!FMainFormOnTaskBar) {
        // The application window is what the task bar shows: it goes, and
        // the forms it owns go with it (WM_SHOWWINDOW SW_PARENTCLOSING).
        HWND h = Handle();
        if (IsIconic(h)) return;
        HWND active = GetActiveWindow();
        // Noted before the minimising, as no form is active afterwards. Restore activates this
        // window again.
        FLastActive = active && FindControl(active) ? active : nullptr;
        ShowWindow(h, SW_MINIMIZE);
        if (OnMinimize) OnMinimize(this);
        return;
    }
    if (FMainForm && FMainForm->HandleAllocated() && !IsIconic(FMainForm->WindowHandle())) {
        ShowWindow(FMainForm->WindowHandle(), SW_MINIMIZE);
        if (OnMinimize) OnMinimize(this);
    }
}

void TApplication::Restore() {
    if (!FMainFormOnTaskBar) {
        HWND h = Handle();
        if (!IsIconic(h)) return;
        ShowWindow(h, SW_RESTORE);
        // The form that was active before comes back active.
        HWND last = FLastActive;
        FLastActive = nullptr;
        // The remembered window may have been closed or hidden meanwhile, or there was none; then
        // the main form is activated.
        if (!IsWindow(last) || !IsWindowVisible(last))
            last = FMainForm && FMainForm->HandleAllocated() ? FMainForm->WindowHandle() : nullptr;
        if (last && IsWindowVisible(last)) SetActiveWindow(last);
        if (OnRestore) OnRestore(this);
        return;
    }
    if (FMainForm && FMainForm->HandleAllocated() && IsIconic(FMainForm->WindowHandle())) {
        ShowWindow(FMainForm->WindowHandle(), SW_RESTORE);
        if (OnRestore) OnRestore(this);
    }
}

void TApplication::BringToFront() {
    if (FMainForm && FMainForm->HandleAllocated()) SetForegroundWindow(FMainForm->WindowHandle());
}

// ---- hints ----

void TApplication::SetHint(const String& Value) {
    // DoMouseIdle calls this in each idle round, so equal values are dropped and OnHint fires only
    // on a change.
    if (FHint == Value) return;
    FHint = Value;
    if (OnHint) OnHint(this);
}

void TApplication::SetShowHint(bool Value) {
    if (FShowHint == Value) return;
    FShowHint = Value;
    if (!Value) {
        CancelHint();
        if (FHintWindow) {
            delete FHintWindow;
            FHintWindow = nullptr;
        }
    }
}

namespace {
// Climbs to the nearest control that shows hints, so a child can get the hint of its container.
// Controls being designed show none.
TControl* GetHintControl(TControl* Control) {
    TControl* c = Control;
    while (c && !c->ShowHint()) c = c->Parent();
    if (c && c->ComponentState().Contains(csDesigning)) c = nullptr;
    return c;
}

String ShortHint(const String& hint) {
    auto bar = hint.find('|');
    return bar == String::npos ? hint : hint.substr(0, bar);
}
} // namespace

// Watches mouse moves and starts the pause before a hint. The timer starts again when the pointer
// reaches another control or leaves FHintCursorRect. That rectangle is set when a hint is shown;
// before that it belongs to an earlier hint, so moves outside it keep restarting the pause and the
// hint waits until the pointer rests.
void TApplication::HintMouseMessage(TControl* Control, TMessage& Message) {
    if (!FShowHint) return;
    TPoint screenPos = Control->ClientToScreen(LParamToPoint(Message.LParam));
    TControl* hintControl = GetHintControl(FindDragTarget(screenPos, true));
    if (!hintControl || !hintControl->ShowHint()) {
        CancelHint();
        return;
    }
    if (hintControl != FHintControl || !FHintCursorRect.Contains(screenPos)) {
        // Kept across CancelHint, which clears FHintActive. Going from one control with a shown
        // hint to the next then uses the short pause, and the control may still change the pause
        // through CM_HINTSHOWPAUSE.
        bool wasActive = FHintActive;
        Integer pause = wasActive ? FHintShortPause : FHintPause;
        hintControl->Perform(CM_HINTSHOWPAUSE, wasActive ? 1 : 0, reinterpret_cast<LPARAM>(&pause));
        CancelHint();
        FHintActive = wasActive;
        FHintControl = hintControl;
        FHintControl->FreeNotification(this);
        StartHintTimer(pause, true);
    }
}

// One timer serves both stages: with ShowMode true it waits to show the hint, with false it waits
// to hide it. A pause of 0 or less becomes 1 millisecond. If no timer can be had, the hint is
// given up.
void TApplication::StartHintTimer(Integer Value, bool ShowMode) {
    StopHintTimer();
    FHintShowMode = ShowMode;
    if (SetTimer(Handle(), kHintTimerId, static_cast<UINT>(std::max(Value, 1)), nullptr)) FHintTimerRunning = true;
    else CancelHint();
}

void TApplication::StopHintTimer() {
    if (FHintTimerRunning && FHandle) KillTimer(FHandle, kHintTimerId);
    FHintTimerRunning = false;
}

void TApplication::HintTimerExpired() {
    StopHintTimer();
    if (FHintShowMode) {
        POINT p;
        GetCursorPos(&p);
        ActivateHint(p);
    } else {
        HideHint();
    }
}

void TApplication::ActivateHint(const TPoint& CursorPos) {
    TControl* control = GetHintControl(FindDragTarget(CursorPos, true));
    // The pointer may have moved to another control while the timer ran, so the target is looked
    // up again and must be the one the pause was started for.
    if (!control || !control->ShowHint() || control != FHintControl) {
        CancelHint();
        return;
    }
    THintInfo info;
    info.HintControl = control;
    info.HintPos = {CursorPos.X, CursorPos.Y + GetSystemMetrics(SM_CYCURSOR)};
    info.HintMaxWidth = Screen()->Width();
    info.HintColor = FHintColor;
    info.CursorRect = control->ClientRect();
    info.CursorPos = control->ScreenToClient(CursorPos);
    info.HintStr = ShortHint(control->Hint());
    info.HideTimeout = FHintHidePause;
    // The control can edit the whole record, and a non-zero answer refuses the hint. OnShowHint is
    // asked after it and has the last word.
    bool canShow = control->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) == 0;
    if (canShow && OnShowHint) OnShowHint(info.HintStr, canShow, info);
    FHintActive = canShow;
    if (!FHintActive || info.HintStr.empty()) {
        HideHint();
        return;
    }
    TPoint tl = control->ClientToScreen(info.CursorRect.TopLeft());
    // Turned into screen coordinates, the form in which HintMouseMessage tests the pointer.
    FHintCursorRect = {tl.X, tl.Y, tl.X + info.CursorRect.Width(), tl.Y + info.CursorRect.Height()};
    if (!FHintWindow) {
        FHintWindow = HintWindowClass ? HintWindowClass(this) : new THintWindow(this);
        FHintWindow->FreeNotification(this);
    }
    FHintWindow->SetColor(info.HintColor);
    TRect r = FHintWindow->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
    r = r.Offset(info.HintPos.X, info.HintPos.Y);
    // Kept on the screen.
    TRect area = Screen()->DesktopRect();
    // The right edge is corrected before the left, so a hint wider than the desktop shows its
    // beginning.
    if (r.Right > area.Right) r = r.Offset(area.Right - r.Right, 0);
    if (r.Left < area.Left) r = r.Offset(area.Left - r.Left, 0);
    // A hint that would run off the bottom goes above the pointer. With the pointer at 1070, a
    // hint 20 high and its top at 1102, the shift is 1070 - 20 - 1102 = -52, which puts it at 1050
    // to 1070.
    if (r.Bottom > area.Bottom) r = r.Offset(0, CursorPos.Y - r.Height() - r.Top);
    FHintWindow->ActivateHintData(r, info.HintStr, info.HintData);
    StartHintTimer(info.HideTimeout, false);
}

// Takes the window away but keeps FHintControl and FHintActive. After the display time has run
// out, the same hint therefore does not return while the pointer stays in its rectangle, and the
// next control gets its hint after the short pause.
void TApplication::HideHint() {
    if (FHintWindow) FHintWindow->ReleaseHandle();
}

void TApplication::CancelHint() {
    if (FHintControl) {
        HideHint();
        FHintControl = nullptr;
        FHintActive = false;
        StopHintTimer();
    }
}

// ---------------------------------------------------------------------------
// THintWindow

KX_BEGIN_MESSAGE_MAP(THintWindow)
KX_MESSAGE(WM_NCHITTEST, WMNCHitTest)
KX_MESSAGE(WM_MOUSEACTIVATE, WMMouseActivate)
KX_MESSAGE(CM_TEXTCHANGED, CMTextChanged)
KX_END_MESSAGE_MAP

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
    FColor = clInfoBk;
    FBrush->SetColor(FColor);
    FParentColor = false;
    FParentFont = false;
    Font()->Assign(Screen()->HintFont());
    FVisible = false;
}

void THintWindow::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    // Replaces the inherited styles as a whole, so the child style is gone and the hint is a popup
    // without an owner.
    Params.Style = WS_POPUP | WS_BORDER;
    Params.WndParent = nullptr;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    Params.WindowClass.style |= CS_SAVEBITS;
}

// Lets the mouse through to the window below, so the hint does not get in the way of the control
// it describes.
void THintWindow::WMNCHitTest(TMessage& Message) { Message.Result = HTTRANSPARENT; }

void THintWindow::WMMouseActivate(TMessage& Message) { Message.Result = MA_NOACTIVATE; }


void THintWindow::CMTextChanged(TMessage& Message) {
    InheritedMessage<THintWindow>(Message);
    // ActivateHint sets the caption and then the bounds itself; resizing here as well would use
    // the old position for a moment.
    if (FActivating) return;
    // A text change on a shown hint resizes it.
    if (FHandle && IsWindowVisible(FHandle)) {
        TRect r = CalcHintRect(Screen()->Width(), Caption(), nullptr);
        SetBounds(FLeft, FTop, r.Width(), r.Height());
    }
}

// Measures the text with the same flags Paint draws with, so both wrap at the same words. MaxWidth
// is the widest a line may get; the result shrinks to the longest line. A text of 100 x 13 gives a
// rectangle of 106 x 15 at 0, 0, which the caller moves into place.
TRect THintWindow::CalcHintRect(Integer MaxWidth, const String& AHint, void*) {
    TRect r{0, 0, MaxWidth, 0};
    HDC dc = GetDC(nullptr);
    TFont* font = Font();
    HGDIOBJ old = SelectObject(dc, font->Handle());
    DrawText(dc, AHint.c_str(), -1, &r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    r.Right += 6;
    r.Bottom += 2;
    return r;
}

void THintWindow::ActivateHint(TRect Rect, const String& AHint) {
    TScopedValue activating(FActivating, true);
    SetCaption(AHint);
    Integer height = Rect.Height();
    TRect area = Screen()->DesktopRect();
    // The bottom is corrected before the top, so a hint taller than the desktop shows its first
    // lines. The height stays as it was given.
    if (Rect.Top + height > area.Bottom) Rect.Top = area.Bottom - height;
    if (Rect.Top < area.Top) Rect.Top = area.Top;
    Rect.Bottom = Rect.Top + height;
    SetBoundsRect(Rect);
    // Shown without activation, so the form being worked in keeps the focus.
    SetWindowPos(Handle(), HWND_TOPMOST, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    FVisible = true;
    Invalidate();
}

void THintWindow::ActivateHintData(TRect Rect, const String& AHint, void*) { ActivateHint(Rect, AHint); }

// Only the native window goes. The object stays, and the next ActivateHint makes a new window
// through Handle().
void THintWindow::ReleaseHandle() {
    FVisible = false;
    DestroyHandle();
}

// Keys, clicks, the wheel, a deactivated window and a move over a window's frame end a hint.
// WM_MOUSEMOVE itself is left out by the strict comparison, as HintMouseMessage decides about
// plain moves.
bool THintWindow::IsHintMsg(MSG& Msg) {
    return (Msg.message >= WM_KEYFIRST && Msg.message <= WM_KEYLAST) ||
           (Msg.message == WM_ACTIVATE && LOWORD(Msg.wParam) == WA_INACTIVE) ||
           (Msg.message > WM_MOUSEMOVE && Msg.message <= WM_MOUSELAST) || Msg.message == WM_NCMOUSEMOVE;
}

void THintWindow::Paint() {
    TRect r = ClientRect();
    r.Left += 2;
    r.Top += 2;
    Canvas()->Font()->SetColor(Screen()->HintFont()->Color());
    SetBkMode(Canvas()->Handle(), TRANSPARENT);
    HGDIOBJ old = SelectObject(Canvas()->Handle(), Canvas()->Font()->Handle());
    SetTextColor(Canvas()->Handle(), ColorToRGB(Canvas()->Font()->Color()));
    String text = Caption();
    DrawText(Canvas()->Handle(), text.c_str(), -1, &r, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
    SelectObject(Canvas()->Handle(), old);
}

// ---------------------------------------------------------------------------
// TTimer

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
    FWindowHandle = AllocateHWnd([this](TMessage& m) { WndProc(m); });
}

// With FEnabled false, UpdateTimer can only stop the timer, not set one and throw. The window is
// given back after that, since the timer belongs to it.
TTimer::~TTimer() {
    FEnabled = false;
    UpdateTimer();
    DeallocateHWnd(FWindowHandle);
}

// The running timer is stopped first, so each change starts the interval afresh. An interval of 0
// or a disabled component leaves it stopped. If the system has no timer left, EOutOfResources is
// raised.
void TTimer::UpdateTimer() {
    if (!FWindowHandle) return;
    KillTimer(FWindowHandle, 1);
    if (FInterval != 0 && FEnabled)
        if (!SetTimer(FWindowHandle, 1, FInterval, nullptr)) throw EOutOfResources("Not enough timers available");
}

void TTimer::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(Cardinal Value) {
    if (FInterval == Value) return;
    FInterval = Value;
    UpdateTimer();
}

void TTimer::Timer() {
    // A copy: the handler may replace itself.
    TNotifyEvent handler = OnTimer;
    if (handler) handler(this);
}

void TTimer::WndProc(TMessage& Message) {
    if (Message.Msg == WM_TIMER) {
        // A failing tick is reported here, so the exception does not travel through the window
        // procedure, and the timer keeps running.
        try {
            Timer();
        } catch (...) {
            Application()->HandleCurrentException(this);
        }
        return;
    }
    Message.Result = DefWindowProc(FWindowHandle, Message.Msg, Message.WParam, Message.LParam);
}

// ---------------------------------------------------------------------------
// Published properties and the classes form files may name


KX_PUBLISHED(TCustomForm,
             Prop("Visible", &TCustomForm::Visible, &TCustomForm::SetVisible).Default(false),
             Prop("ParentColor", &TCustomForm::ParentColor, &TCustomForm::SetParentColor).Default(false),
             Prop("ParentFont", &TCustomForm::ParentFont, &TCustomForm::SetParentFont).Default(false),
             Prop("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle).Default(bsSizeable),
             Prop("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
                 .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize}),
             Prop("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle).Default(fsNormal),
             Prop("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState).Default(wsNormal),
             Prop("Position", &TCustomForm::Position, &TCustomForm::SetPosition).Default(poDesigned),
             Prop("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview).Default(false),
             Prop("AutoScroll", &TCustomForm::AutoScroll, &TCustomForm::SetAutoScroll).Default(true),
             Prop("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu),
             Prop("WindowMenu", &TCustomForm::WindowMenu, &TCustomForm::SetWindowMenu),
             Prop("TileMode", &TCustomForm::TileMode, &TCustomForm::SetTileMode).Default(tbHorizontal),
             Prop("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl),
             Event("OnCreate", &TCustomForm::OnCreate),
             Event("OnShow", &TCustomForm::OnShow),
             Event("OnHide", &TCustomForm::OnHide),
             Event("OnClose", &TCustomForm::OnClose),
             Event("OnCloseQuery", &TCustomForm::OnCloseQuery),
             Event("OnDestroy", &TCustomForm::OnDestroy),
             Event("OnActivate", &TCustomForm::OnActivate),
             Event("OnDeactivate", &TCustomForm::OnDeactivate),
             Event("OnPaint", &TCustomForm::OnPaint),
             Event("OnShortCut", &TCustomForm::OnShortCut));

KX_PUBLISHED(TFrame, Prop("AutoScroll", &TFrame::AutoScroll, &TFrame::SetAutoScroll).Default(true));

// The defaults repeat the initial values of FEnabled and FInterval in the class, so they have to
// be changed together.
KX_PUBLISHED(TTimer,
             Prop("Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true),
             Prop("Interval", &TTimer::Interval, &TTimer::SetInterval).Default(1000),
             Event("OnTimer", &TTimer::OnTimer));

KX_REGISTER_CLASSES(TForm, TFrame, TTimer, TMainMenu, TPopupMenu, TMenuItem, TActionList, TAction)

} // namespace kx
