// The notification-area icon.
#include "forms/kxTrayIcon.h"

#include <cstring>

#include "platform/classes/Properties.h"
#include "platform/graphics/Icons.h"
#include "forms/Norvane.h"
#include "menus/SkinPopupMenu.h"

namespace kx {

// Puts an icon into the notification area and turns what the shell reports about it into events, a
// popup menu and a hidden or restored main form. Setters that affect the icon store their value
// and go through ShowIcon, HideIcon or ModifyIcon to shell, which refreshes IconData before
// calling Shell_NotifyIcon. Mouse messages come back to the icon's own window, in
// HandleIconMessage, while hooks on the application's and the owner's windows watch for
// minimising, activation and a restarted taskbar. Handlers may destroy the icon, so methods that
// go on after one hold a copy of FAlive.
UINT WM_TASKBARCREATED = 0;

KX_PUBLISHED(TkxTrayIcon,
             Prop("Enabled", &TkxTrayIcon::Enabled, &TkxTrayIcon::SetEnabled).Default(true),
             Prop("Icon", &TkxTrayIcon::Icon, &TkxTrayIcon::SetIcon),
             Prop("IconVisible", &TkxTrayIcon::IconVisible, &TkxTrayIcon::SetIconVisible).Default(true),
             Prop("Hint", &TkxTrayIcon::Hint, &TkxTrayIcon::SetHint),
             Prop("ShowHint", &TkxTrayIcon::ShowHint, &TkxTrayIcon::SetShowHint).Default(true),
             Prop("PopupMenu", &TkxTrayIcon::PopupMenu, &TkxTrayIcon::SetPopupMenu),
             Prop("PopupByLeftButton", &TkxTrayIcon::PopupByLeftButton, &TkxTrayIcon::SetPopupByLeftButton)
                 .Default(false),
             Prop("MinimizedOnStart", &TkxTrayIcon::MinimizedOnStart, &TkxTrayIcon::SetMinimizedOnStart)
                 .Default(false),
             Prop("MinimizeToTray", &TkxTrayIcon::MinimizeToTray, &TkxTrayIcon::SetMinimizeToTray).Default(false),
             Prop("IconIndex", &TkxTrayIcon::IconIndex, &TkxTrayIcon::SetIconIndex),
             Prop("IconList", &TkxTrayIcon::IconList, &TkxTrayIcon::SetIconList),
             Prop("CycleIcons", &TkxTrayIcon::CycleIcons, &TkxTrayIcon::SetCycleIcons).Default(false),
             Prop("AnimateTimerInterval", &TkxTrayIcon::AnimateTimerInterval,
                  &TkxTrayIcon::SetAnimateTimerInterval),
             Prop("DesignPreview", &TkxTrayIcon::DesignPreview, &TkxTrayIcon::SetDesignPreview).Default(false),
             Event("OnBalloonHintClick", &TkxTrayIcon::OnBalloonHintClick),
             Event("OnClick", &TkxTrayIcon::OnClick), Event("OnDblClick", &TkxTrayIcon::OnDblClick),
             Event("OnCycle", &TkxTrayIcon::OnCycle), Event("OnMouseDown", &TkxTrayIcon::OnMouseDown),
             Event("OnMouseUp", &TkxTrayIcon::OnMouseUp), Event("OnMouseMove", &TkxTrayIcon::OnMouseMove));

KX_REGISTER_CLASSES(TkxTrayIcon)

namespace {
constexpr UINT kIconFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;

// Text into a record field: at most MaxChars characters and never more
// bytes than the field holds with its terminator, nor half a character.
void copyCut(char* Field, size_t Size, const String& Text, size_t MaxChars) {
    // Counts whole UTF-8 characters by their lead byte and leaves one byte for the terminator.
    // With a 128-byte field and 127 characters allowed, a text of two-byte characters stops after
    // 63 of them, at 126 bytes, because another would pass 127.
    size_t bytes = 0, chars = 0;
    while (bytes < Text.size() && chars < MaxChars) {
        const unsigned char lead = static_cast<unsigned char>(Text[bytes]);
        const size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (bytes + len > Size - 1 || bytes + len > Text.size()) break;
        bytes += len;
        ++chars;
    }
    std::memcpy(Field, Text.data(), bytes);
    Field[bytes] = '\0';
}

TShiftState keyShift() {
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
    if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
    return s;
}

// Image Index of List as an icon.
bool imageToIcon(TCustomImageList* List, Integer Index, TIcon* Icon) {
    if (!List || Index < 0 || Index >= List->Count()) return false;
    TBitmap colour;
    if (!List->GetBitmap(Index, &colour)) return false;
    TBitmap mask;
    mask.SetMonochrome(true);
    mask.SetSize(colour.Width(), colour.Height());
    // Black in an icon's mask means that the pixel is taken from the colour bitmap, so the whole
    // picture counts.
    mask.Canvas()->Brush()->SetColor(clBlack);
    mask.Canvas()->FillRect(Rect(0, 0, colour.Width(), colour.Height()));
    // CreateIconIndirect copies both bitmaps, so the local ones may go when the function ends.
    ICONINFO ii{TRUE, 0, 0, mask.Handle(), colour.Handle()};
    HICON h = CreateIconIndirect(&ii);
    if (!h) return false;
    Icon->SetHandle(h);
    return true;
}
} // namespace

TkxTrayIcon::TkxTrayIcon(TComponent* AOwner)
    : TComponent(AOwner), FIcon(std::make_unique<TIcon>()), ClickTimer(std::make_unique<TTimer>(nullptr)),
      AnimateTimer(std::make_unique<TTimer>(nullptr)) {
    // Windows returns the same number whenever this name is registered, so each new icon may
    // assign the shared variable again.
    WM_TASKBARCREATED = RegisterWindowMessage("TaskbarCreated");
    FWindow = AllocateHWnd([this](TMessage& M) { HandleIconMessage(M); });
    ClickTimer->SetEnabled(false);
    // A single click must wait this long before it is known not to be the first half of a double
    // click.
    ClickTimer->SetInterval(GetDoubleClickTime());
    ClickTimer->OnTimer = [this](TObject*) { TimerClick(); };
    AnimateTimer->SetEnabled(false);
    AnimateTimer->SetInterval(0);
    AnimateTimer->OnTimer = [this](TObject*) { TimerCycle(); };
    // Window and uID together identify the icon to the shell, so later modify and delete calls
    // must carry the same pair.
    IconData.hWnd = FWindow;
    IconData.uID = 1;
    IconData.uFlags = kIconFlags;
    IconData.uCallbackMessage = WM_TRAYNOTIFY;
    if (!Designing()) {
        if (FIcon->Empty() && LoadDefaultIcon() && Application()->Icon()) FIcon->Assign(Application()->Icon());
        HookApp();
        if (OwnerControl()) HookForm();
    }
}

TkxTrayIcon::~TkxTrayIcon() {
    *FAlive = false;
    // The icon is removed while FWindow still exists, since the shell knows it by that window. The
    // second call takes away a design-time preview, which the first leaves alone.
    SetIconVisible(false);
    SetDesignPreview(false);
    ClickTimer.reset();
    AnimateTimer.reset();
    if (FWindow) DeallocateHWnd(FWindow);
    FWindow = nullptr;
    if (!Designing()) {
        UnhookApp();
        UnhookForm();
    }
}

void TkxTrayIcon::Loaded() {
    TComponent::Loaded();
    // Starting minimised overrides the loaded IconVisible and MinimizeToTray: with the main form
    // and the application window hidden, the icon has to be there to bring them back.
    if (OwnerControl() && FMinimizedOnStart && !Designing()) {
        FIconVisible = true;
        FMinimizeToTray = true;
        Application()->SetShowMainForm(false);
        ShowWindow(Application()->Handle(), SW_HIDE);
    }
    ModifyIcon();
    // FIconVisible starts true although the constructor adds no icon; this call brings the shell
    // in line with it.
    SetIconVisible(FIconVisible);
}

void TkxTrayIcon::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FIconList) FIconList = nullptr;
    if (AComponent == FPopupMenu) FPopupMenu = nullptr;
}

// ---- the shell ----

bool TkxTrayIcon::InitIcon() {
    if (Designing() && !FDesignPreview && !SettingPreview) return false;
    // Icon and tip are put into the record anew for each shell call, so a setter needs only to
    // store its value and call ModifyIcon.
    IconData.hIcon = FIcon->Empty() ? nullptr : FIcon->Handle();
    if (!FHint.empty() && FShowHint) copyCut(IconData.szTip, sizeof IconData.szTip, FHint, kMaxTip);
    else IconData.szTip[0] = '\0';
    return true;
}

bool TkxTrayIcon::shell(DWORD Message) {
    if ((Designing() && !SettingPreview && !FDesignPreview) || !InitIcon()) return false;
    return Shell_NotifyIcon(Message, &IconData) != FALSE;
}

bool TkxTrayIcon::ShowIcon() {
    // A preview must not change the published IconVisible, so the field is left alone while
    // SettingPreview is set. Otherwise design time only records the wish and returns false.
    if (!SettingPreview) FIconVisible = true;
    if (Designing() && !SettingPreview) return false;
    return shell(NIM_ADD);
}

bool TkxTrayIcon::HideIcon() {
    if (!SettingPreview) FIconVisible = false;
    if (Designing() && !SettingPreview) return false;
    return shell(NIM_DELETE);
}

bool TkxTrayIcon::ModifyIcon() { return shell(NIM_MODIFY); }

// ---- properties ----

void TkxTrayIcon::SetIcon(TIcon* Value) {
    FIcon->Assign(Value);
    ModifyIcon();
}

void TkxTrayIcon::SetIconVisible(bool Value) {
    if (Value) ShowIcon();
    else HideIcon();
}

void TkxTrayIcon::SetHint(const String& Value) {
    FHint = Value;
    ModifyIcon();
}

void TkxTrayIcon::SetShowHint(bool Value) {
    FShowHint = Value;
    ModifyIcon();
}

void TkxTrayIcon::SetPopupMenu(TkxSkinPopupMenu* Value) {
    if (FPopupMenu == Value) return;
    if (FPopupMenu && FPopupMenu != static_cast<TComponent*>(FIconList)) FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = Value;
    if (Value) Value->FreeNotification(this);
}

void TkxTrayIcon::SetDesignPreview(bool Value) {
    FDesignPreview = Value;
    // Lets the call through to the shell at design time. When switching off, FDesignPreview is
    // already false, so without this flag the preview icon would stay.
    SettingPreview = true;
    if (Value) ShowIcon();
    else HideIcon();
    SettingPreview = false;
}

void TkxTrayIcon::SetCycleIcons(bool Value) {
    FCycleIcons = Value;
    if (Value) SetIconIndex(0);
    // Switching off only stops the timer; the picture last shown stays.
    AnimateTimer->SetEnabled(Value);
}

void TkxTrayIcon::SetAnimateTimerInterval(Cardinal Value) {
    FAnimateTimerInterval = Value;
    AnimateTimer->SetInterval(Value);
}

void TkxTrayIcon::SetIconList(TCustomImageList* Value) {
    if (FIconList != Value) {
        if (FIconList && static_cast<TComponent*>(FIconList) != static_cast<TComponent*>(FPopupMenu))
            FIconList->RemoveFreeNotification(this);
        FIconList = Value;
        if (Value) Value->FreeNotification(this);
    }
    SetIconIndex(0);
}

void TkxTrayIcon::SetIconIndex(Integer Value) {
    if (FIconList) {
        FIconIndex = Value;
        // Clamped to the list: with three pictures 7 becomes 2 and -4 becomes 0. An empty list
        // gives -1 and then 0, and imageToIcon refuses, leaving the old icon.
        if (Value >= FIconList->Count()) FIconIndex = FIconList->Count() - 1;
        if (FIconIndex < 0) FIconIndex = 0;
        imageToIcon(FIconList, FIconIndex, FIcon.get());
    } else {
        FIconIndex = 0;
    }
    ModifyIcon();
}

// ---- balloons and menu ----

bool TkxTrayIcon::ShowBalloonHint(const String& Title, const String& Text, TkxBalloonHintIcon IconType) {
    HideBalloonHint();
    // NIF_INFO is set for this one call. Left in place, the next change of tip or icon would send
    // the balloon text again.
    IconData.uFlags = kIconFlags | NIF_INFO;
    copyCut(IconData.szInfo, sizeof IconData.szInfo, Text, kMaxInfo);
    copyCut(IconData.szInfoTitle, sizeof IconData.szInfoTitle, Title, kMaxInfoTitle);
    // Indexed by TkxBalloonHintIcon, so both must keep the same order.
    static constexpr DWORD kFlags[] = {NIIF_NONE, NIIF_INFO, NIIF_WARNING, NIIF_ERROR};
    IconData.dwInfoFlags = kFlags[IconType];
    const bool ok = ModifyIcon();
    IconData.uFlags = kIconFlags;
    return ok;
}

bool TkxTrayIcon::HideBalloonHint() {
    IconData.uFlags = kIconFlags | NIF_INFO;
    // With NIF_INFO set, an empty text tells the shell to take the balloon away.
    IconData.szInfo[0] = '\0';
    const bool ok = ModifyIcon();
    IconData.uFlags = kIconFlags;
    return ok;
}

void TkxTrayIcon::PopupAtCursor() {
    if (!FPopupMenu || !FPopupMenu->AutoPopup()) return;
    POINT p{};
    // Read before the pending messages run, so the menu opens where the mouse was at the click.
    if (!GetCursorPos(&p)) return;
    const std::shared_ptr<bool> alive = FAlive;
    Application()->ProcessMessages();
    // Those messages may have destroyed the icon or its menu; the copied pointer outlives the icon
    // and tells.
    if (!*alive || !FPopupMenu) return;
    // A notification-area menu closes on a click elsewhere only if its application is in the
    // foreground. The WM_NULL posted afterwards belongs to the same Windows practice.
    SetForegroundWindow(FWindow);
    if (TWinControl* o = OwnerControl(); o && o->HandleAllocated()) SetForegroundWindow(o->WindowHandle());
    FPopupMenu->SetPopupComponent(this);
    FPopupMenu->Popup(p.X, p.Y);
    if (!*alive) return;
    if (TWinControl* o = OwnerControl(); o && o->HandleAllocated()) PostMessage(o->WindowHandle(), WM_NULL, 0, 0);
}

void TkxTrayIcon::ShowMainForm() {
    TForm* main = Application()->MainForm();
    if (!OwnerControl() || !main) return;
    main->SetTag(-10000);
    ShowWindow(Application()->Handle(), SW_RESTORE);
    main->SetVisible(true);
    if (main->WindowState() == wsMinimized) main->SetWindowState(wsNormal);
    // Posted, not sent, so the form handles it after the current message is done.
    if (main->HandleAllocated()) PostMessage(main->WindowHandle(), WM_SHOWFROMTRAY, 0, 0);
}

void TkxTrayIcon::HideMainForm() {
    TForm* main = Application()->MainForm();
    if (!OwnerControl() || !main) return;
    main->SetVisible(false);
    // Hiding the application's window as well takes its button off the taskbar.
    ShowWindow(Application()->Handle(), SW_HIDE);
}

bool TkxTrayIcon::BitmapToIcon(TBitmap* Bitmap, TIcon* Icon, TColor MaskColor) {
    TCustomImageList list(16, 16);
    list.AddMasked(Bitmap, MaskColor);
    imageToIcon(&list, 0, Icon);
    return true;
}

// ---- events ----

void TkxTrayIcon::Click() {
    if (OnClick) OnClick(this);
}
void TkxTrayIcon::DblClick() {
    if (OnDblClick) OnDblClick(this);
}
void TkxTrayIcon::CycleIcon() {
    if (!OnCycle) return;
    // The handler is told the index after FIconIndex, wrapping at the end: with three pictures
    // index 2 reports 0. Without a list it is 0.
    Integer next = FIconIndex + 1;
    if (!FIconList || next >= FIconList->Count()) next = 0;
    OnCycle(this, next);
}
void TkxTrayIcon::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}
void TkxTrayIcon::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}
void TkxTrayIcon::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}
void TkxTrayIcon::DoMinimizeToTray() {
    HideMainForm();
    ShowIcon();
}

// ---- the icon's window ----

void TkxTrayIcon::HandleIconMessage(TMessage& Msg) {
    if (Msg.Msg == WM_TRAYNOTIFY) {
        if (!FEnabled) return;
        const std::shared_ptr<bool> alive = FAlive;
        TShiftState shift = keyShift();
        POINT p{};
        // The callback message carries no position, so handlers get the cursor's screen
        // coordinates.
        GetCursorPos(&p);
        switch (static_cast<UINT>(Msg.LParam)) {
        case WM_MOUSEMOVE: MouseMove(shift, p.X, p.Y); break;
        // The timer starts with the press and decides the click. With a double-click time of 500
        // ms, a release after 100 ms leaves Click to TimerClick at 500; a release after 700 ms
        // finds the timer stopped and fires Click at once.
        case WM_LBUTTONDOWN:
            if (!ClickTimer->Enabled()) ClickTimer->SetEnabled(true);
            shift.Include(ssLeft);
            MouseDown(mbLeft, shift, p.X, p.Y);
            if (!*alive) return;
            FClickStart = true;
            if (FPopupByLeftButton) PopupAtCursor();
            break;
        case WM_LBUTTONUP: {
            bool fire = false;
            if (FClickStart) {
                FClickReady = true;
                if (!ClickTimer->Enabled()) {
                    FClickStart = FClickReady = false;
                    fire = true;
                }
            }
            // Cleared before Click, as the handler may destroy the icon.
            FClickStart = false;
            if (fire) Click();
            if (!*alive) return;
            shift.Include(ssLeft);
            MouseUp(mbLeft, shift, p.X, p.Y);
            break;
        }
        case WM_LBUTTONDBLCLK:
            // A double click arrives as press, release, double click, release. The first release
            // has set FClickReady; clearing it and setting IsDblClick keeps TimerClick from firing
            // Click, and the last release finds FClickStart false.
            FClickReady = false;
            IsDblClick = true;
            DblClick();
            if (!*alive) return;
            // The menu's first default item runs as well, unless the left button already opens the
            // menu on its press.
            if (FPopupMenu && FPopupMenu->AutoPopup() && !FPopupByLeftButton) {
                TMenuItem* items = FPopupMenu->Items();
                for (Integer i = 0; i < items->Count(); ++i)
                    if (items->Items(i)->Default()) {
                        // Neither the menu nor the icon is touched after this, since the item's
                        // handler may destroy them.
                        items->Items(i)->Click();
                        break;
                    }
            }
            break;
        case WM_RBUTTONDOWN:
            shift.Include(ssRight);
            MouseDown(mbRight, shift, p.X, p.Y);
            if (!*alive) return;
            PopupAtCursor();
            break;
        case WM_RBUTTONUP:
            shift.Include(ssRight);
            MouseUp(mbRight, shift, p.X, p.Y);
            break;
        case WM_MBUTTONDOWN: MouseDown(mbMiddle, TShiftState{ssMiddle}, p.X, p.Y); break;
        case WM_MBUTTONUP: MouseUp(mbMiddle, TShiftState{ssMiddle}, p.X, p.Y); break;
        case NIN_BALLOONUSERCLICK:
            if (OnBalloonHintClick) OnBalloonHintClick(this);
            break;
        default: break;
        }
        return;
    }
    switch (Msg.Msg) {
    // These are answered with 1 and kept from DefWindowProc, which would destroy the window on
    // WM_CLOSE. For WM_QUERYENDSESSION the 1 lets the session end.
    case WM_DESTROY:
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
    case WM_QUIT:
    case WM_USERCHANGED:
    case WM_NCDESTROY: Msg.Result = 1; return;
    default: Msg.Result = DefWindowProc(FWindow, Msg.Msg, Msg.WParam, Msg.LParam);
    }
}

void TkxTrayIcon::TimerClick() {
    // One tick per press: the next left press starts the timer again.
    ClickTimer->SetEnabled(false);
    if (!IsDblClick && FClickReady) {
        FClickReady = false;
        Click();
    }
    IsDblClick = false;
}

void TkxTrayIcon::TimerCycle() {
    if (!FIconList || FIconList->Count() == 0) return;
    // The list may have shrunk since the last tick.
    if (FIconIndex >= FIconList->Count()) FIconIndex = 0;
    imageToIcon(FIconList, FIconIndex, FIcon.get());
    const std::shared_ptr<bool> alive = FAlive;
    CycleIcon();
    if (!*alive) return;
    ModifyIcon();
    // Advanced only after the picture was sent, so three pictures run 0, 1, 2, 0, and between
    // ticks IconIndex already names the next one.
    FIconIndex = FIconIndex + 1 >= FIconList->Count() ? 0 : FIconIndex + 1;
}

// ---- the application's and the owner's window procedures ----

void TkxTrayIcon::HookApp() {
    FAppWindow = Application()->Handle();
    if (!FAppWindow) return;
    // Stored before the new procedure is installed, because messages passing through the hook are
    // handed on to it.
    OldAppProc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(FAppWindow, GWLP_WNDPROC));
    NewAppProc = MakeObjectInstance([this](TMessage& M) { HookAppProc(M); });
    SetWindowLongPtr(FAppWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NewAppProc));
}

void TkxTrayIcon::UnhookApp() {
    if (!NewAppProc) return;
    // The old procedure goes back only while ours is the one installed; one set later by someone
    // else would otherwise be cut out.
    if (FAppWindow && IsWindow(FAppWindow) &&
        GetWindowLongPtr(FAppWindow, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(NewAppProc))
        SetWindowLongPtr(FAppWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OldAppProc));
    FreeObjectInstance(NewAppProc);
    NewAppProc = nullptr;
}

void TkxTrayIcon::HookAppProc(TMessage& Msg) {
    const std::shared_ptr<bool> alive = FAlive;
    if (Msg.Msg == WM_SIZE && Msg.WParam == SIZE_MINIMIZED && FMinimizeToTray) {
        DoMinimizeToTray();
    } else if (Msg.Msg == WM_WINDOWPOSCHANGED && SettingMDIForm && Application()->MainForm()) {
        // Looked at once: the first position change that finds a main form hides the application
        // window again if that is an MDI form started minimised, and then the flag is cleared.
        if (Application()->MainForm()->FormStyle() == fsMDIForm && FMinimizedOnStart)
            ShowWindow(FAppWindow, SW_HIDE);
        SettingMDIForm = false;
    } else if (Msg.Msg == WM_TASKBARCREATED && FIconVisible) {
        // A restarted shell has forgotten the icons it showed, so this one is added again.
        ShowIcon();
    }
    // OldAppProc is a member and gone with the icon, so the message ends here.
    if (!*alive) return;
    Msg.Result = CallWindowProc(OldAppProc, FAppWindow, Msg.Msg, Msg.WParam, Msg.LParam);
}

void TkxTrayIcon::HookForm() {
    TWinControl* o = OwnerControl();
    o->HandleNeeded();
    FFormHook.Install(o, [this](TMessage& M) { HookFormProc(M); });
}

void TkxTrayIcon::UnhookForm() { FFormHook.Remove(); }

void TkxTrayIcon::HookFormProc(TMessage& Msg) {
    if (Msg.Msg == WM_ACTIVATE && (LOWORD(Msg.WParam) == WA_ACTIVE || LOWORD(Msg.WParam) == WA_CLICKACTIVE)) {
        // A control of a form that has just been hidden (a modal dialog
        // closing hands the activation back here) is still the screen's
        // active control: focusing it would send the keys to a window
        // nobody sees, and activate the hidden form again.
        if (TWinControl* ac = Screen()->ActiveControl();
            ac && ac->HandleAllocated() && IsWindowVisible(ac->WindowHandle())) {
            TWinControl* p = ac->Parent() ? ac->Parent() : ac;
            const HWND other = reinterpret_cast<HWND>(Msg.LParam);
            // LParam names the window losing activation. If that is the active control's own
            // parent, the focus is left as it is.
            if (!(p->HandleAllocated() && p->WindowHandle() == other)) SetFocus(ac->WindowHandle());
        }
    } else if (Msg.Msg == WM_SHOWWINDOW && Msg.WParam == 1 && Msg.LParam == 0) {
        // WParam 1 with LParam 0 means that the form is shown by a direct call, not because of a
        // change to another window. The owner is brought forward last, so that it ends up in front
        // of the application window.
        ShowWindow(Application()->Handle(), SW_RESTORE);
        SetForegroundWindow(Application()->Handle());
        if (TWinControl* o = OwnerControl(); o && o->HandleAllocated()) SetForegroundWindow(o->WindowHandle());
    }
    FFormHook.CallPrevious(Msg);
}

} // namespace kx
