// The notification-area icon: tip, balloon hints, clicks and double clicks,
// icon cycling from an image list, a skinned context menu, and minimising
// the application to the notification area.
#pragma once

#include <functional>
#include <memory>

#include "platform/classes/Component.h"
#include "platform/classes/Properties.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/ImageList.h"
#include "platform/win/ShellApi.h"

namespace kx {

// Declares a notification-area icon that owns a window for the shell's messages, two timers and
// hooks on the application's and the owner's windows. Published properties keep their values in
// the F fields, and subclasses can override how the icon is shown, hidden and changed and how
// events are fired. The popup menu and the image list are only linked, not owned; Notification
// clears a link when its component is destroyed.
class TkxSkinPopupMenu;

// The callback message the shell sends to the icon's window.
constexpr UINT WM_TRAYNOTIFY = 2048;

// The registered message "TaskbarCreated": the shell started again.
extern UINT WM_TASKBARCREATED;

// The order counts: ShowBalloonHint uses the value as an index into its table of shell flags.
enum TkxBalloonHintIcon { kxbitNone, kxbitInfo, kxbitWarning, kxbitError };
KX_ENUM(TkxBalloonHintIcon, kxbitNone, kxbitInfo, kxbitWarning, kxbitError);

using TCycleEvent = std::function<void(TObject* Sender, Integer NextIndex)>;
using TkxTrayMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y)>;
using TkxTrayMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, Integer X, Integer Y)>;

// The owner need not be a windowed control, but without one no form is hooked, and ShowMainForm
// and HideMainForm do nothing.
class TkxTrayIcon : public TComponent {
public:
    explicit TkxTrayIcon(TComponent* AOwner);
    ~TkxTrayIcon() override;

    // The longest tip, balloon title and balloon text the shell takes.
    static constexpr size_t kMaxTip = 127;
    static constexpr size_t kMaxInfoTitle = 127;
    static constexpr size_t kMaxInfo = 511;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    TIcon* Icon() const { return FIcon.get(); }
    void SetIcon(TIcon* Value);
    bool IconVisible() const { return FIconVisible; }
    void SetIconVisible(bool Value);
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    TkxSkinPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TkxSkinPopupMenu* Value);
    bool PopupByLeftButton() const { return FPopupByLeftButton; }
    void SetPopupByLeftButton(bool Value) { FPopupByLeftButton = Value; }
    bool MinimizedOnStart() const { return FMinimizedOnStart; }
    void SetMinimizedOnStart(bool Value) { FMinimizedOnStart = Value; }
    bool MinimizeToTray() const { return FMinimizeToTray; }
    void SetMinimizeToTray(bool Value) { FMinimizeToTray = Value; }
    Integer IconIndex() const { return FIconIndex; }
    void SetIconIndex(Integer Value);
    TCustomImageList* IconList() const { return FIconList; }
    void SetIconList(TCustomImageList* Value);
    bool CycleIcons() const { return FCycleIcons; }
    void SetCycleIcons(bool Value);
    Cardinal AnimateTimerInterval() const { return FAnimateTimerInterval; }
    void SetAnimateTimerInterval(Cardinal Value);
    bool DesignPreview() const { return FDesignPreview; }
    void SetDesignPreview(bool Value);

    TNotifyEvent OnBalloonHintClick;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TCycleEvent OnCycle;
    TkxTrayMouseEvent OnMouseDown;
    TkxTrayMouseEvent OnMouseUp;
    TkxTrayMouseMoveEvent OnMouseMove;

    // Use the application's icon when none is set.
    virtual bool LoadDefaultIcon() { return true; }
    // True only when the shell accepted the call. At design time ShowIcon and HideIcon return
    // false unless a preview is being switched.
    virtual bool ShowIcon();
    virtual bool HideIcon();
    virtual bool ModifyIcon();
    void Refresh() { ModifyIcon(); }

    // Title cut to 127 and text to 511 characters; false when the shell
    // refused.
    bool ShowBalloonHint(const String& Title, const String& Text, TkxBalloonHintIcon IconType);
    bool HideBalloonHint();
    void PopupAtCursor();
    void ShowMainForm();
    void HideMainForm();
    // The bitmap, masked by MaskColor, as a 16 x 16 icon.
    static bool BitmapToIcon(TBitmap* Bitmap, TIcon* Icon, TColor MaskColor);
    // The window that receives the shell's messages, not the handle of the icon picture.
    HWND GetIconHandle() const { return FWindow; }

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // The record given to the shell.
    NOTIFYICONDATA IconData{};

protected:
    // The methods from here to MouseMove fire the events; an override that does not call the
    // inherited method silences its event.
    virtual void Click();
    virtual void DblClick();
    virtual void CycleIcon();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    virtual void MouseMove(TShiftState Shift, Integer X, Integer Y);
    virtual void DoMinimizeToTray();

    bool InitIcon();
    void HandleIconMessage(TMessage& Msg);
    void TimerClick();
    void TimerCycle();
    void HookApp();
    void UnhookApp();
    void HookForm();
    void UnhookForm();
    void HookAppProc(TMessage& Msg);
    void HookFormProc(TMessage& Msg);

private:
    bool Designing() const { return ComponentState().Contains(csDesigning); }
    TWinControl* OwnerControl() const { return dynamic_cast<TWinControl*>(Owner()); }
    bool shell(DWORD Message);

    bool FEnabled = true;
    std::unique_ptr<TIcon> FIcon;
    // The wanted state: true from the start, before an icon is added, and read again when the
    // taskbar is created anew.
    bool FIconVisible = true;
    String FHint;
    bool FShowHint = true;
    TkxSkinPopupMenu* FPopupMenu = nullptr;
    bool FPopupByLeftButton = false;
    bool FMinimizedOnStart = false;
    bool FMinimizeToTray = false;
    // FClickStart means that a left press awaits its release, FClickReady that the release came
    // and Click waits for ClickTimer.
    bool FClickStart = false, FClickReady = false;
    std::unique_ptr<TTimer> ClickTimer;
    // Set by a double click and cleared by the next ClickTimer tick, which then fires no Click.
    bool IsDblClick = false;
    std::unique_ptr<TTimer> AnimateTimer;
    Integer FIconIndex = 0;
    TCustomImageList* FIconList = nullptr;
    bool FCycleIcons = false;
    Cardinal FAnimateTimerInterval = 0;
    bool FDesignPreview = false;
    // True only inside SetDesignPreview; it lets shell calls through at design time and keeps
    // FIconVisible unchanged.
    bool SettingPreview = false;
    // True until the first WM_WINDOWPOSCHANGED that finds a main form.
    bool SettingMDIForm = true;
    HWND FWindow = nullptr;
    WNDPROC OldAppProc = nullptr;
    WNDPROC NewAppProc = nullptr;
    // Kept from HookApp, so that the hook is taken off the same window it was placed on.
    HWND FAppWindow = nullptr;
    TWindowProcHook FFormHook;
    // Shared with methods that call handlers: the destructor sets it false, and their copies still
    // say so after the icon is gone.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

} // namespace kx
