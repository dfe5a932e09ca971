// Forms, the screen and the application: top-level windows with their
// border styles, activation, close protocol and modal loop; the screen's
// form list, cursors and metrics; the application's message loop, idle
// processing, exception handling and hints.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/Properties.h"
#include "platform/controls/Controls.h"
#include "platform/graphics/Icons.h"

namespace kx {

class THintWindow;
class TForm;

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum TCloseAction { caNone, caHide, caFree, caMinimize };
// How Tile lays the documents out: one above another, or side by side.
enum TTileMode { tbHorizontal, tbVertical };
// How Run() shows the forms on an X display: dmDesktop gives each top-level
// window an X11 window of its own on the desktop, dmOneWindow shows the
// whole virtual screen in one X11 window; dmDefault follows KX_X11_MODE
// ("onewindow" for the one window, else the desktop).
enum TDisplayMode { dmDefault, dmOneWindow, dmDesktop };
// The direction of a scroll bar.
enum TScrollBarKind { sbHorizontal, sbVertical };
enum TFormStateFlag { fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated };
using TFormState = TSet<TFormStateFlag>;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TShortCutEvent = std::function<void(TWMKey& Msg, bool& Handled)>;

class TCustomForm : public TWinControl {
    KX_MESSAGE_MAP(TCustomForm, TWinControl)

    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons Value);
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle Value);
    TWindowState WindowState() const;
    void SetWindowState(TWindowState Value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    TIcon* Icon() const { return FIcon.get(); }
    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* Control);
    // Scrolling of the contents is not implemented; the flag streams.
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool Value) { FAutoScroll = Value; }
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }
    TMainMenu* Menu() const { return FMenu; }
    void SetMenu(TMainMenu* Value);
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    bool Active() const { return FActive; }
    TFormState FormState() const { return FFormState; }
    TCanvas* Canvas() const { return FCanvas.get(); }
    void AddActionList(TCustomActionList* List);
    void RemoveActionList(TCustomActionList* List);

    // Multiple documents. An fsMDIForm holds its documents in an "MDICLIENT"
    // window; an fsMDIChild form is created inside the main form's client
    // and cannot be hidden. The documents are listed front to back.
    HWND ClientHandle() const { return FClientHandle; }
    TForm* ActiveMDIChild() const;
    Integer MDIChildCount() const;
    TForm* MDIChildren(Integer Index) const;
    // The document behind the active one comes to the front; the active one
    // goes to the back. Previous brings the rearmost document forward.
    void Next();
    void Previous();
    // The client's arrangements of the documents (WM_MDITILE with the
    // TileMode, WM_MDICASCADE, WM_MDIICONARRANGE).
    void Tile();
    void Cascade();
    void ArrangeIcons();
    TTileMode TileMode() const { return FTileMode; }
    void SetTileMode(TTileMode Value) { FTileMode = Value; }
    // The menu item under which the client lists the documents. The list
    // lives in the item's native menu (WindowMenuHandle), as the system
    // appends it, not among the item's sub-items.
    TMenuItem* WindowMenu() const { return FWindowMenu; }
    void SetWindowMenu(TMenuItem* Value);
    HMENU WindowMenuHandle() const { return FWindowMenuHandle; }

    void Show();
    void Hide();
    void Close();
    // Frees the form once the messages queued before it are handled.
    void Release();
    virtual TModalResult ShowModal();
    virtual bool CloseQuery();
    void FocusControl(TWinControl* Control);
    void DefocusControl(TWinControl* Control, bool Removing);
    bool SetFocusedControl(TWinControl* Control);
    void SetFocus() override;
    bool CanFocus() const override { return FVisible && Enabled(); }
    // The non-visual components it owns, then its controls.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    // OnShortCut, then the main menu, then the action lists.
    virtual bool IsShortCut(TWMKey& Message);
    void SendCancelMode(TControl* Sender);
    // Gives every component with an action link a chance to update it.
    virtual void UpdateActions();

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPaint;
    TShortCutEvent OnShortCut;

    // Runs OnCreate; CreateForm calls it once the form is constructed.
    void AfterConstruction();

protected:
    friend class TWinControl;
    friend class TApplication;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void CreateWindowHandle(const TCreateParams& Params) override;
    void DestroyWindowHandle() override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void DefaultHandler(TMessage& Message) override;
    void PaintWindow(HDC DC) override;
    virtual void Paint();
    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& Action);
    virtual void Activate();
    virtual void Deactivate();
    void SetActive(bool Value);
    void SetWindowFocus();
    void CloseModal();
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // The window procedure of the MDI client while the form has it: what it
    // does not handle goes on to the client's own procedure. A later
    // subclassing of the client reaches it as its previous procedure.
    virtual void ClientWndProc(TMessage& Message);

    void WMActivate(TWMActivate& Message);
    void WMMDIActivate(TMessage& Message);
    void WMClose(TMessage& Message);
    void WMSysCommand(TWMSysCommand& Message);
    void WMPaint(TWMPaint& Message);
    void WMGetMinMaxInfo(TWMGetMinMaxInfo& Message);
    void CMActivate(TMessage& Message);
    void CMDeactivate(TMessage& Message);
    void CMDialogKey(TWMKey& Message);
    void CMShowingChanged(TMessage& Message);
    void CMRelease(TMessage& Message);
    void CMTextChanged(TMessage& Message);
    // The system's menu bar for the main menu.
    void UpdateMenuHandle();
    void WMMenuCommand(TMessage& Message);
    void WMInitMenu(TMessage& Message);
    void WMMenuLoop(TMessage& Message);
    void CMMenuChanged(TMessage& Message);

    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TFormStyle FFormStyle = fsNormal;
    TWindowState FWindowState = wsNormal;
    TPosition FPosition = poDesigned;
    std::unique_ptr<TIcon> FIcon;
    std::unique_ptr<TControlCanvas> FCanvas;
    TWinControl* FActiveControl = nullptr;
    TWinControl* FFocusedControl = nullptr;
    TMainMenu* FMenu = nullptr;
    std::vector<TCustomActionList*> FActionLists;
    bool FKeyPreview = false;
    bool FAutoScroll = true;
    bool FActive = false;
    TModalResult FModalResult = mrNone;
    TFormState FFormState;
    HWND FClientHandle = nullptr;
    WNDPROC FClientInstance = nullptr;
    WNDPROC FDefClientProc = nullptr;
    TTileMode FTileMode = tbHorizontal;
    TMenuItem* FWindowMenu = nullptr;
    HMENU FWindowMenuHandle = nullptr;
    HMENU FMenuHandle = nullptr;
    bool FInMenuLoop = false;
    bool FMenuDirty = false;
};

class TForm : public TCustomForm {
public:
    explicit TForm(TComponent* AOwner);
    // A form made in code with no form file behind it (the class library's
    // CreateNew); Dummy only tells the constructors apart.
    TForm(TComponent* AOwner, Integer Dummy) : TForm(AOwner) { (void)Dummy; }
};

// A container of controls designed like a form and placed on forms.
class TFrame : public TWinControl {
public:
    explicit TFrame(TComponent* AOwner);
    // Scrolling of the contents is not implemented; the flag streams.
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool Value) { FAutoScroll = Value; }
    TNotifyEvent OnCreate;

private:
    bool FAutoScroll = true;
};

// Creates T (a TCustomForm) with the application as owner and runs its
// OnCreate; the first form made so becomes the main form.
template <typename T>
T* CreateForm(T*& Reference);

// ---------------------------------------------------------------------------

class TScreen : public TComponent {
public:
    explicit TScreen(TComponent* AOwner);
    ~TScreen() override;

    // Creation order, except that the form that last received the focus
    // moves to the front: Forms(0) is the most recently active form.
    Integer FormCount() const { return static_cast<Integer>(FForms.size()); }
    TForm* Forms(Integer Index) const { return FForms.at(static_cast<size_t>(Index)); }
    Integer CustomFormCount() const { return static_cast<Integer>(FCustomForms.size()); }
    TCustomForm* CustomForms(Integer Index) const { return FCustomForms.at(static_cast<size_t>(Index)); }
    TForm* ActiveForm() const { return FActiveForm; }
    TCustomForm* ActiveCustomForm() const { return FActiveCustomForm; }
    TWinControl* ActiveControl() const { return FActiveControl; }
    TCustomForm* FocusedForm() const { return FFocusedForm; }

    // The cursor table: the standard numbers are filled in; an application
    // adds its own with positive numbers. An unknown number gives the
    // default cursor.
    HCURSOR Cursors(Integer Index) const;
    void SetCursors(Integer Index, HCURSOR Handle);
    // A cursor for the whole application (crDefault: each control's own).
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);

    Integer Width() const;
    Integer Height() const;
    TRect DesktopRect() const;
    TRect WorkAreaRect() const;
    Integer PixelsPerInch() const { return 96; }
    const std::vector<String>& Fonts();
    TFont* HintFont() const { return FHintFont.get(); }
    TFont* MenuFont() const { return FMenuFont.get(); }

    TNotifyEvent OnActiveControlChange;
    TNotifyEvent OnActiveFormChange;

private:
    friend class TCustomForm;
    friend class TForm;
    void AddForm(TCustomForm* AForm);
    void AddForm(TForm* AForm);
    void RemoveForm(TCustomForm* AForm);

    std::vector<TForm*> FForms;
    std::vector<TCustomForm*> FCustomForms;
    std::vector<TCustomForm*> FSaveFocusedList;
    TForm* FActiveForm = nullptr;
    TCustomForm* FActiveCustomForm = nullptr;
    TWinControl* FActiveControl = nullptr;
    TCustomForm* FFocusedForm = nullptr;
    std::vector<std::pair<Integer, HCURSOR>> FCursorList;
    TCursor FCursor = crDefault;
    std::vector<String> FFonts;
    bool FFontsLoaded = false;
    std::unique_ptr<TFont> FHintFont;
    std::unique_ptr<TFont> FMenuFont;
};

// ---------------------------------------------------------------------------

struct THintInfo {
    TControl* HintControl = nullptr;
    THintWindow* HintWindow = nullptr;
    TPoint HintPos;          // screen
    Integer HintMaxWidth = 0;
    TColor HintColor = 0;
    TRect CursorRect;        // control's client coordinates
    TPoint CursorPos;        // control's client coordinates
    Integer ReshowTimeout = 0;
    Integer HideTimeout = 0;
    String HintStr;
    void* HintData = nullptr;
};

using THintWindowClass = std::function<THintWindow*(TComponent* AOwner)>;
template <typename T>
THintWindowClass HintWindowClassOf() {
    return [](TComponent* AOwner) -> THintWindow* { return new T(AOwner); };
}

using TMessageEvent = std::function<void(MSG& Msg, bool& Handled)>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;
using TExceptionEvent = std::function<void(TObject* Sender, Exception& E)>;
// Shows an exception's message (ending in a full stop) to the user.
using TExceptionMessageProc = std::function<void(const String& Message, const String& Title)>;
using TShowHintEvent = std::function<void(String& HintStr, bool& CanShow, THintInfo& HintInfo)>;

class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // A hidden window of the application (timers of the hint machinery).
    HWND Handle();
    TForm* MainForm() const { return FMainForm; }
    void SetMainForm(TForm* Value) { FMainForm = Value; }
    // Secondary forms are owned by the main form's window, as with a main
    // form on the task bar.
    bool MainFormOnTaskBar() const { return FMainFormOnTaskBar; }
    void SetMainFormOnTaskBar(bool Value) { FMainFormOnTaskBar = Value; }
    bool ShowMainForm() const { return FShowMainForm; }
    void SetShowMainForm(bool Value) { FShowMainForm = Value; }
    TDisplayMode DisplayMode() const { return FDisplayMode; }
    void SetDisplayMode(TDisplayMode Value) { FDisplayMode = Value; }
    const String& Title() const { return FTitle; }
    // The system's message box over the active form (Dialogs.h); its
    // caption is the application's title when none is given.
    Integer MessageBox(const String& Text, const String& Caption = String(), Integer Flags = 0);
    // Help by context number: recorded, as there is no help viewer.
    bool HelpContext(Integer Context);
    const std::vector<Integer>& HelpRequests() const { return FHelpRequests; }
    void SetTitle(const String& Value) { FTitle = Value; }
    TIcon* Icon() const { return FIcon.get(); }
    bool Terminated() const { return FTerminated; }
    bool Active() const;

    template <typename T>
    void CreateForm(T*& Reference) { ::kx::CreateForm(Reference); }
    // Shows the main form and runs the message loop until Terminate. When
    // no presenter was chosen (SetPresenter), the forms are shown in an X11
    // window on $DISPLAY, on the real clock; without a display it raises
    // EInvalidOperation saying so.
    void Run();
    void Terminate();
    // Handles every waiting message, then returns.
    void ProcessMessages();
    // One waiting message (false when none); WM_QUIT ends the loop.
    bool ProcessMessage(MSG& Msg);
    // One message, or idle processing and a wait when none is waiting.
    void HandleMessage();
    // A pump step for test drivers: one message, never WM_QUIT.
    bool PumpStep();
    void HandleException(TObject* Sender, Exception* E = nullptr);
    // For a catch (...) block: hands the exception being handled to
    // HandleException; other C++ exceptions become an Exception with their
    // text, so that none escapes through the window system.
    void HandleCurrentException(TObject* Sender);
    // What HandleException does without an OnException: writes E's message
    // to the standard error and shows it through ExceptionMessage.
    void ShowException(Exception& E);
    // What ShowException showed (the message boxes of a headless session).
    const std::vector<String>& ShownExceptions() const { return FShownExceptions; }
    // The title ShowException shows messages under: Title, else the main
    // form's caption, else "kxskin".
    String MessageTitle() const;
    // How ShowException shows a message. By default the platform's message
    // box (MB_OK | MB_ICONSTOP) over the active window when the forms are on
    // a display; a headless session shows nothing. A program may put a box
    // of its own here (a skinned one).
    TExceptionMessageProc ExceptionMessage;
    // With MainFormOnTaskBar: the main form's window is minimised and
    // restored. Without: the application window is (WM_SIZE SIZE_MINIMIZED
    // and SIZE_RESTORED reach it), its forms hide and show with it, and the
    // form that was active is active again after Restore. OnMinimize and
    // OnRestore follow.
    void Minimize();
    void Restore();
    void BringToFront();

    // Hints.
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    TColor HintColor() const { return FHintColor; }
    void SetHintColor(TColor Value) { FHintColor = Value; }
    Integer HintPause() const { return FHintPause; }
    void SetHintPause(Integer Value) { FHintPause = Value; }
    Integer HintShortPause() const { return FHintShortPause; }
    void SetHintShortPause(Integer Value) { FHintShortPause = Value; }
    Integer HintHidePause() const { return FHintHidePause; }
    void SetHintHidePause(Integer Value) { FHintHidePause = Value; }
    THintWindowClass HintWindowClass;
    THintWindow* HintWindow() const { return FHintWindow; }
    void ActivateHint(const TPoint& CursorPos);
    void CancelHint();
    void HideHint();
    void HintMouseMessage(TControl* Control, TMessage& Message);
    // Updates the action of every form's components, as idle time does.
    void UpdateActions();

    TMessageEvent OnMessage;
    TIdleEvent OnIdle;
    TNotifyEvent OnHint;
    TShowHintEvent OnShowHint;
    TExceptionEvent OnException;
    TNotifyEvent OnMinimize;
    TNotifyEvent OnRestore;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TCustomForm;
    void ShowOnTheDisplay();
    void Idle(const MSG& Msg);
    bool DoIdle();
    bool IsKeyMsg(MSG& Msg);
    // The MDI keys (Ctrl+F4, Ctrl+F6) while a document of the main form is active.
    bool IsMDIMsg(MSG& Msg);
    bool IsHintMsg(MSG& Msg);
    void StartHintTimer(Integer Value, bool ShowMode);
    void StopHintTimer();
    void HintTimerExpired();
    void WndProc(TMessage& Message);
    void DoMouseIdle();

    HWND FHandle = nullptr;
    HWND FLastActive = nullptr; // the active form when the application was minimised
    TForm* FMainForm = nullptr;
    bool FShowMainForm = true;
    TDisplayMode FDisplayMode = dmDefault;
    bool FMainFormOnTaskBar = true;
    bool FTerminated = false;
    std::vector<Integer> FHelpRequests;
    String FTitle;
    std::unique_ptr<TIcon> FIcon;
    std::vector<String> FShownExceptions;
    String FHint;
    bool FShowHint = true;
    bool FHintActive = false;
    bool FHintShowMode = true;
    bool FHintTimerRunning = false;
    TColor FHintColor;
    Integer FHintPause = 500;
    Integer FHintShortPause = 50;
    Integer FHintHidePause = 2500;
    TControl* FHintControl = nullptr;
    TRect FHintCursorRect;
    THintWindow* FHintWindow = nullptr;
};

// The global objects, made on first use. ResetApplication frees both (and
// the forms the application owns); test fixtures call it before the window
// system is reset.
TApplication* Application();
TScreen* Screen();
void ResetApplication();
// Whether the application object has been made, without making it.
bool ApplicationMade();

template <typename T>
T* CreateForm(T*& Reference) {
    Reference = new T(Application());
    if (!Application()->MainForm())
        if (auto* form = dynamic_cast<TForm*>(Reference)) Application()->SetMainForm(form);
    Reference->AfterConstruction();
    return Reference;
}

// ---------------------------------------------------------------------------

// A pop-up that shows a hint text: never activates, lets the pointer pass.
class THintWindow : public TCustomControl {
    KX_MESSAGE_MAP(THintWindow, TCustomControl)

    explicit THintWindow(TComponent* AOwner);
    // Shows the hint text at the screen rectangle.
    virtual void ActivateHint(TRect Rect, const String& AHint);
    virtual void ActivateHintData(TRect Rect, const String& AHint, void* AData);
    // The size the text needs, at the origin.
    virtual TRect CalcHintRect(Integer MaxWidth, const String& AHint, void* AData);
    virtual void ReleaseHandle();
    bool IsHintMsg(MSG& Msg);

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void WMNCHitTest(TMessage& Message);
    void WMMouseActivate(TMessage& Message);
    void CMTextChanged(TMessage& Message);
    bool FActivating = false;
};

// A window procedure that calls a method with the message record (the
// class library's MakeObjectInstance, for subclassing foreign windows);
// FreeObjectInstance gives it back.
WNDPROC MakeObjectInstance(std::function<void(TMessage&)> Method);
void FreeObjectInstance(WNDPROC Instance);

// Chained subclassing of a window's procedure, as TWindowProcHook is of a
// control's WindowProc: one link of the window's subclass chain
// (SetWindowSubclass). Install puts Method first in the chain (a procedure
// set over the chain with SetWindowLongPtr stays in front of it, as with the
// system's subclassing); Method hands what it passes on to CallPrevious,
// which goes on down the chain to the window's own procedure. Remove takes
// out this link only, wherever it stands and also from inside its own
// message; the others keep working, and with the last one gone the window
// has its own procedure back (unless something was set over the chain or a
// message is still passing through it: the chain then just passes it on).
class TWindowSubclass {
public:
    TWindowSubclass() = default;
    ~TWindowSubclass() { Remove(); }
    TWindowSubclass(const TWindowSubclass&) = delete;
    TWindowSubclass& operator=(const TWindowSubclass&) = delete;

    void Install(HWND Wnd, std::function<void(TMessage&)> Method);
    void Remove();
    bool Installed() const { return FLink != nullptr; }
    // This link runs first: no later link or procedure stands in front.
    bool IsCurrent() const;
    HWND Window() const;
    // The procedure the chain stood in front of when this link came in.
    WNDPROC Previous() const;
    void CallPrevious(TMessage& Message) const;

    struct TLink; // one link of the chain, kept while its method runs

private:
    std::shared_ptr<TLink> FLink;
};

// A hidden window whose procedure is a method (the class library's
// AllocateHWnd); DeallocateHWnd destroys it.
HWND AllocateHWnd(std::function<void(TMessage&)> Method);
void DeallocateHWnd(HWND Wnd);

// Value names for form files.
KX_ENUM(TBorderIcon, biSystemMenu, biMinimize, biMaximize, biHelp);
KX_ENUM(TFormStyle, fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop);
KX_ENUM(TWindowState, wsNormal, wsMinimized, wsMaximized);
KX_ENUM(TTileMode, tbHorizontal, tbVertical);
KX_ENUM(TPosition, poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
        poMainFormCenter, poOwnerFormCenter);
KX_ENUM(TScrollBarKind, sbHorizontal, sbVertical);

} // namespace kx
