// The form skinner TkxNorvane: a component dropped on a form that, at run
// time, takes over the form's window procedure and from then on lays out,
// cuts and sizes the form's frame from the skin (or in a built-in layout),
// answers the outside query messages and closes its skinned menus when the
// form is moved, sized, activated or clicked.
//
// The frame's painting, its objects' mouse handling, the skin change walk,
// the window states, MDI, the form menus and the layered border are reached
// through the skinner's own methods, each in its own source file.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageList.h"
#include "forms/NorvaneGeometry.h"
#include "forms/NorvaneLayerBorder.h"
#include "forms/NorvaneObjects.h"
#include "forms/NorvaneSkinFrame.h"
#include "forms/NorvaneFormMenus.h"
#include "forms/NorvaneMDIHost.h"
#include "forms/NorvaneWindowStates.h"
#include "menus/SkinMenuEngine.h"
#include "menus/SkinPopupMenu.h"
#include "graphics/KXUtilsImages.h"
#include "graphics/KXUtilsPaint.h"
#include "skindata/SkinData.h"

namespace kx {

class TkxNorvane;
class TkxSkinHint;
class TkxTrayIcon;
class TkxSkinMainMenuBar;
class TkxSkinScrollBar;

// What the form skinner asks of the bars that show an MDI application's
// children: the main menu bar (the maximised child's buttons, a child's
// menu) and the MDI tabs bar. A linked bar without them is left alone.
class IkxMDIMenuBar {
public:
    virtual ~IkxMDIMenuBar() = default;
    virtual void MDIChildMaximize() = 0;
    virtual void MDIChildRestore() = 0;
    // The bar shows, or showed, a child's main menu.
    virtual bool HoldsChildMenu() const = 0;
    virtual void UpDateItems() = 0;
};

class IkxMDITabsBar {
public:
    virtual ~IkxMDITabsBar() = default;
    virtual void AddTab(TForm* Child) = 0;
    virtual void DeleteTab(TForm* Child) = 0;
    virtual void CheckActive() = 0;
    virtual void RefreshTab(TForm* Child) = 0;
};

// The tray icon marks the main form it restores with this Tag.
constexpr Integer kxTrayRestoreTag = -10000;

// The caption buttons of a skinned form; the form's own BorderIcons are
// emptied while a skinner is on it. The class library's TBorderIcon owns
// the names biSystemMenu, biMinimize and biMaximize, so those three carry a
// prefix here; form files use the plain names.
enum TkxBorderIcon { kxbiSystemMenu, kxbiMinimize, kxbiMaximize, biRollUp, biMinimizeToTray };
using TkxBorderIcons = TSet<TkxBorderIcon>;
enum TkxClientInActiveEffect { kxieSemiTransparent, kxieBlur };
enum TkxCaptionTabPos { kxtpLeft, kxtpCenter, kxtpRight };
enum TkxPositionInMonitor { kxppDefault, kxppScreenCenter, kxppDesktopCenter };
enum TSwitchState { swsOn, swsOff };

using TkxCaptionPaintEvent = std::function<void(TCanvas* Cnvs, TRect R, bool AActive)>;
using TChangeClientRectEvent = std::function<void(TRect NewClientRect)>;
using TkxMouseUpEvent =
    std::function<void(const String& IDName, Integer X, Integer Y, TRect ObjectRect, TMouseButton Button)>;
using TMouseDownEvent = TkxMouseUpEvent;
// The class library owns TMouseMoveEvent; the skinner's carries the object.
using TkxMouseMoveEvent = std::function<void(const String& IDName, Integer X, Integer Y, TRect ObjectRect)>;
using TMouseEnterEvent = std::function<void(const String& IDName)>;
using TMouseLeaveEvent = TMouseEnterEvent;
using TPaintEvent = std::function<void(const String& IDName, TCanvas* Canvas, TRect ObjectRect)>;
using TSwitchChangeStateEvent = std::function<void(const String& IDName, TSwitchState State)>;
using TTrackBarChangeValueEvent = std::function<void(const String& IDName, Integer Value)>;
using TFrameRegulatorChangeValueEvent = TTrackBarChangeValueEvent;
using TkxActivateCustomObjectEvent = std::function<void(const String& IDName, bool& ObjectVisible)>;
using TkxOnAcceptToMDITabsBar = std::function<void(bool& Accept)>;

// ---------------------------------------------------------------------------
// Quick buttons and caption tabs, the two collections the skinner publishes.

class TkxQuickButtonItem : public TCollectionItem {
public:
    explicit TkxQuickButtonItem(TCollection* Collection);
    void Assign(TPersistent* Source) override;

    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value);
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    // A skinned popup menu opened below the button when it is pressed.
    TComponent* FPopupMenu = nullptr;

    TRect ItemRect{};
    bool Active = false;
    bool Down = false;

private:
    Integer FImageIndex = -1;
    String FHint;
    bool FEnabled = true;
    bool FVisible = true;
};

class TkxQuickButtonItems : public TCollectionOf<TkxQuickButtonItem> {
public:
    explicit TkxQuickButtonItems(TkxNorvane* ANRV);
    TkxNorvane* NRV;

protected:
    void Update(TCollectionItem* Item) override;
};

class TkxCaptionTab : public TCollectionItem {
public:
    explicit TkxCaptionTab(TCollection* Collection);
    void Assign(TPersistent* Source) override;

    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value);

    TRect ItemRect{};
    bool Active = false;

private:
    Integer FImageIndex = -1;
    bool FVisible = true;
    String FCaption;
};

class TkxCaptionTabs : public TCollectionOf<TkxCaptionTab> {
public:
    explicit TkxCaptionTabs(TkxNorvane* ANRV);
    TkxNorvane* NRV;

protected:
    void Update(TCollectionItem* Item) override;
};

// ---------------------------------------------------------------------------
// A control tied to a skin area (the picture mode places it by the area).

struct TkxAreaLink {
    TControl* Control = nullptr;
    TRect AreaRect{};
    bool UseAnchors = false;
    bool AnchorLeft = false, AnchorTop = false, AnchorRight = false, AnchorBottom = false;
};

// ---------------------------------------------------------------------------

class TkxNorvane : public TComponent, public TkxMenuHost {
    // The border's windows move the form by the skinner's magnet.
    friend class TkxFormLayerWindow;
    // Tests set a state directly to check what depends on it alone.
    friend struct TkxNorvaneTestAccess;

public:
    // AOwner must be a form: anything else raises EInvalidCast.
    explicit TkxNorvane(TComponent* AOwner);
    ~TkxNorvane() override;

    // ---- what its skinned menus ask of it ----
    TkxSkinMenu* HostedSkinMenu() const override { return SkinMenu; }
    TkxSkinData* HostedMenusSkinData() const override { return FMSD ? FMSD.SkinData() : FSD.SkinData(); }
    TCustomForm* HostForm() const override { return FForm; }
    void HostedMenuOpen() override { SkinMenuOpen(); }
    void HostedMenuClose() override { SkinMenuClose(); }

    // ---- the window procedure ----
    void NewWndProc(TMessage& Message);
    void CheckMenuVisible(UINT Msg);
    void CancelMessageToControls();
    void HookApp();
    void UnHookApp();
    void NewAppMessage(MSG& Msg, bool& Handled);
    // The form's procedure before the skinner's.
    void CallOldWindowProc(TMessage& Message) { OldWindowProc.CallPrevious(Message); }

    // Object hints show through the linked skinned hint.
    void HideObjectHint();
    void ShowObjectHintText(const String& Text);

    // ---- helpers ----
    bool CanShowBorderLayer() const;
    bool CheckVista() const;
    void UpDateFormNC();
    bool IsSizeAble() const;
    Integer GetDefCaptionHeight() const;
    Integer GetDefButtonSize() const;
    TRect GetDefCaptionRect();
    static void GetIconSize(Integer& W, Integer& H);
    HICON GetIcon();
    void DrawFormIcon(TCanvas* Canvas, Integer X, Integer Y);
    bool CheckIconAlpha();
    void DrawLogoBitMap(TCanvas* Canvas);
    TRect GetAreaRect(const String& AIDName) const;
    void CheckControlsBackground();
    bool GetAutoRenderingInActiveImage() const;
    void UpDateActiveObjects();
    void Move(Integer AX, Integer AY);
    void SetBounds(Integer AX, Integer AY, Integer AWidth, Integer AHeight);
    void CheckStayOnTopWindows();
    void EnableShadow(bool AShowShadow, bool AHideFormBefore);
    static String GetProductVersion();
    bool InForm(const TPoint& P) const;
    bool PtInMask(const TPoint& P) const;

    // ---- frame geometry ----
    void CalcRects();
    bool CanScale() const;
    TRect CalcRealObjectRect(const TRect& R) const;
    TRect CalcRealObjectRect2(const TRect& R, bool UseAnchors, bool AnchorLeft, bool AnchorTop, bool AnchorRight,
                              bool AnchorBottom) const;
    void CalcAllRealObjectRect();
    void CalcDefRects();
    TkxSkinCaptionMenuButton* GetCaptionMenuButton() const;
    void PointToNCPoint(TPoint& P) const;

    // ---- region and size limits ----
    void CreateNewForm(bool Scaled);
    void CreateNewRegion(bool Scaled);
    bool IsNullHeight() const;
    bool CanNCSupport() const;
    Integer GetMinWidth() const;
    Integer GetMinHeight() const;
    Integer GetMaxWidth() const;
    Integer GetMaxHeight() const;
    TPoint GetMinimizeCoord() const;
    static bool GetFullDragg();

    // ---- frame objects ----
    void ClearObjects();
    void LoadObjects();
    void LoadDefObjects();
    void CheckObjects();
    // The caption buttons' hints from the skin's texts or the library's.
    void CheckObjectsHint();
    template <class T>
    T* FindObject() const {
        for (auto& o : ObjectList)
            if (auto* t = dynamic_cast<T*>(o.get())) return t;
        return nullptr;
    }
    template <class F>
    TkxActiveSkinObject* FindObjectIf(F Pred) const {
        for (auto& o : ObjectList)
            if (Pred(*o)) return o.get();
        return nullptr;
    }

    // ---- frame objects by name ----
    // Each acts on the first object of that IDName (case counts) when it
    // is of the operation's class; otherwise nothing, and getters answer 0,
    // false or swsOff. During a skin change the setters are the quiet ones.
    Integer GetIndex(const String& AIDName) const;
    void SetEnabled(const String& AIDName, bool Value);
    void UserObjectDraw(const String& AIDName);
    void AnimateStart(const String& AIDName);
    void AnimateStop(const String& AIDName);
    Integer TrackBarGetValue(const String& AIDName) const;
    void TrackBarSetValue(const String& AIDName, Integer AValue);
    void GaugeSetValue(const String& AIDName, Integer AValue);
    void FrameGaugeSetValue(const String& AIDName, Integer AValue);
    Integer FrameRegulatorGetValue(const String& AIDName) const;
    void FrameRegulatorSetValue(const String& AIDName, Integer AValue);
    void LabelSetText(const String& AIDName, const String& ATextValue);
    void BitLabelSetText(const String& AIDName, const String& AValue);
    void CaptionSetText(const String& AIDName, const String& AText);
    void SwitchSetState(const String& AIDName, TSwitchState AState);
    TSwitchState SwitchGetState(const String& AIDName) const;
    void ButtonSetDown(const String& AIDName, bool ADown);
    bool ButtonGetDown(const String& AIDName) const;
    // The objects' events, raised when assigned; no sender, the object is
    // named by IDName.
    void MouseEnterEvent(const String& IDName);
    void MouseLeaveEvent(const String& IDName);
    void MouseDownEvent(const String& IDName, Integer X, Integer Y, TRect ObjectRect, TMouseButton Button);
    void MouseUpEvent(const String& IDName, Integer X, Integer Y, TRect ObjectRect, TMouseButton Button);
    void MouseMoveEvent(const String& IDName, Integer X, Integer Y, TRect ObjectRect);
    void PaintEvent(const String& IDName, TCanvas* Canvas, TRect ObjectRect);
    void SwitchChangeStateEvent(const String& IDName, TSwitchState State);
    void TrackBarChangeValueEvent(const String& IDName, Integer Value);
    void FrameRegulatorChangeValueEvent(const String& IDName, Integer Value);
    // An animated caption button's menu; only for one in ButtonStyle.
    void LinkMenu(const String& AIDName, TMenuItem* Menu, bool PopupUp);

    // ---- skin ----
    // Takes the skin's frame: objects, geometry, region and sizes.
    void ChangeSkinData();
    void SetSkinnableForm(bool Value);
    bool GetSkinnableForm() const { return FSkinnableForm; }
    // The skin-change walk: Control, then its children depth first, in the
    // order of their control lists; AData null matches every control.
    void BeforeUpDateSkinControls(TkxSkinData* AData, TControl* Control);
    void BeforeUpDateSkinComponents(TkxSkinData* AData);
    void UpDateSkinControls(TkxSkinData* AData, TControl* Control);
    void UpDateSkinComponents(TkxSkinData* AData);
    // The form's own caption buttons while the system draws its frame.
    void LoadBorderIcons();
    // The form's bounds against the bounds stored before the layered
    // border changed; a stored value serves once.
    void CorrectFormBounds();
    void LinkControlToArea(const String& AreaName, TControl* Control);
    void UnLinkControlFromArea(TControl* Control);
    void LinkControlsToAreas();
    void ControlsToAreas();
    void SetFormBorderStyle(TFormBorderStyle BS);
    // Only fsNormal and fsStayOnTop.
    void SetFormStyle(TFormStyle FS);
    void CheckSize();
    // ---- MDI (main-form side: nothing unless the form is an MDI main form) ----
    void ResizeMDIChilds();
    void Tile();
    void Cascade();
    void MinimizeAll();
    void MaximizeAll();
    void RestoreAll();
    void RestoreAllExcept(HWND AFormHandle);
    void CloseAll();
    void ArangeMinimizedChilds();
    // The part of the main form's client its aligned bars leave free.
    TRect GetMDIWorkArea() const;
    TForm* GetMaximizeMDIChild() const;
    bool IsMDIChildMaximized() const { return FMDI.ChildMaximized(); }
    void InitMDIScrollBars();
    void GetMDIScrollInfo(bool AUpdate);
    void AdjustMDIScrollBars();
    void MDIHScroll(Integer Distance);
    void MDIVScroll(Integer Distance);
    void FormClientWindowProcHook(TMessage& Message);
    // Puts FormClientWindowProcHook in front of the MDI client's procedure,
    // taking out a link made before.
    void HookMDIClient();
    // ---- MDI (child side: they reach the main form's skinner) ----
    void AddChildToMenu(TForm* Child);
    void DeleteChildFromMenu(TForm* Child);
    void UpDateChildCaptionInMenu(TForm* Child);
    void UpDateChildActiveInMenu();
    void MDIItemClick(TObject* Sender);
    void AddChildToBar(TForm* Child);
    void DeleteChildFromBar(TForm* Child);
    void RefreshMDIBarTab(TForm* Child);
    void CheckMDIMainMenu();
    void CheckMDIBar();
    // The skin-data messages on the form.
    void WMBeforeChangeSkinData(TMessage& Message);
    void WMChangeSkinData(TMessage& Message);
    void WMAfterChangeSkinData(TMessage& Message);
    void WMChangeLayeredBorders(TMessage& Message);
    void WMChangeAeroBlur(TMessage& Message);
    void SetRollUpState(bool Value);
    // The window states and the roll-up, applied by the skinner itself.
    // UpDateForm rebuilds the frame by a real resize there and back.
    void UpDateForm();
    void SetWindowStateTemp(TWindowState Value);
    void DoMinimize();
    void DoMaximize();
    void DoNormalize();
    void CreateRollUpForm2();
    void RestoreRollUpForm2();
    void CreateRollUpForm();
    void RestoreRollUpForm();
    void SetRollUpFormRegion();
    void OnAppRestore();
    // A frozen, veiled or blurred copy of the client while inactive.
    void ShowClientInActiveEffect();
    void HideClientInActiveEffect();

    // ---- published ----
    bool UseRibbon() const { return FUseRibbon; }
    void SetUseRibbon(bool Value);
    bool MenuButtonVisible() const { return FMenuButtonVisible; }
    void SetMenuButtonVisible(bool Value);
    Integer MenuButtonWidth() const { return FMenuButtonWidth; }
    void SetMenuButtonWidth(Integer Value);
    const String& MenuButtonCaption() const { return FMenuButtonCaption; }
    void SetMenuButtonCaption(const String& Value);
    TCustomImageList* MenuButtonImageList() const { return FMenuButtonImageList; }
    void SetMenuButtonImageList(TCustomImageList* Value);
    Integer MenuButtonImageIndex() const { return FMenuButtonImageIndex; }
    void SetMenuButtonImageIndex(Integer Value);
    Integer MenuButtonSpacing() const { return FMenuButtonSpacing; }
    void SetMenuButtonSpacing(Integer Value) { FMenuButtonSpacing = Value; }
    Integer MenuButtonMargin() const { return FMenuButtonMargin; }
    void SetMenuButtonMargin(Integer Value) { FMenuButtonMargin = Value; }
    // The skinned popup menu of the caption menu button.
    TComponent* MenuButtonPopupMenu() const { return FMenuButtonPopupMenu; }
    void SetMenuButtonPopupMenu(TComponent* Value) { setLink(FMenuButtonPopupMenu, Value); }
    TWindowState WindowState() const { return FStates.Wanted(); }
    void SetWindowState(TWindowState Value);
    bool ShowMDIScrollBars() const { return FShowMDIScrollBars; }
    void SetShowMDIScrollBars(bool Value) { FShowMDIScrollBars = Value; }
    TkxQuickButtonItems* QuickButtons() const { return FQuickButtons.get(); }
    void SetQuickButtons(TkxQuickButtonItems* Value) { FQuickButtons->Assign(Value); }
    TkxCaptionTabs* CaptionTabs() const { return FCaptionTabs.get(); }
    void SetCaptionTabs(TkxCaptionTabs* Value) { FCaptionTabs->Assign(Value); }
    TCustomImageList* QuickImageList() const { return FQuickImageList; }
    void SetQuickImageList(TCustomImageList* Value) { setLink(FQuickImageList, Value); }
    TCustomImageList* CaptionTabsImageList() const { return FCaptionTabsImageList; }
    void SetCaptionTabsImageList(TCustomImageList* Value) { setLink(FCaptionTabsImageList, Value); }
    Integer CaptionTabIndex() const { return FCaptionTabIndex; }
    void SetCaptionTabIndex(Integer Value);
    TkxCaptionTabPos CaptionTabPos() const { return FCaptionTabPos; }
    void SetCaptionTabPos(TkxCaptionTabPos Value);
    bool QuickButtonsShowHint() const { return FQuickButtonsShowHint; }
    void SetQuickButtonsShowHint(bool Value) { FQuickButtonsShowHint = Value; }
    bool ClientInActiveEffect() const { return FClientInActiveEffect; }
    void SetClientInActiveEffect(bool Value) { FClientInActiveEffect = Value; }
    TkxClientInActiveEffect ClientInActiveEffectType() const { return FClientInActiveEffectType; }
    void SetClientInActiveEffectType(TkxClientInActiveEffect Value) { FClientInActiveEffectType = Value; }
    bool DisableSystemMenu() const { return FDisableSystemMenu; }
    void SetDisableSystemMenu(bool Value) { FDisableSystemMenu = Value; }
    TkxPositionInMonitor PositionInMonitor() const { return FPositionInMonitor; }
    void SetPositionInMonitor(TkxPositionInMonitor Value) { FPositionInMonitor = Value; }
    // The skinned status bar whose size grip the frame shows.
    TComponent* StatusBar() const { return FStatusBar; }
    void SetStatusBar(TComponent* Value) { setLink(FStatusBar, Value); }
    bool UseFormCursorInNCArea() const { return FUseFormCursorInNCArea; }
    void SetUseFormCursorInNCArea(bool Value) { FUseFormCursorInNCArea = Value; }
    Integer MaxMenuItemsInWindow() const { return FMaxMenuItemsInWindow; }
    void SetMaxMenuItemsInWindow(Integer Value);
    Integer ClientWidth() const { return FClientWidth; }
    void SetClientWidth(Integer Value) { FClientWidth = Value; }
    Integer ClientHeight() const { return FClientHeight; }
    void SetClientHeight(Integer Value) { FClientHeight = Value; }
    bool HideCaptionButtons() const { return FHideCaptionButtons; }
    void SetHideCaptionButtons(bool Value) { FHideCaptionButtons = Value; }
    bool AlwaysShowInTray() const { return FAlwaysShowInTray; }
    void SetAlwaysShowInTray(bool Value) { FAlwaysShowInTray = Value; }
    bool AlwaysMinimizeToTray() const { return FAlwaysMinimizeToTray; }
    void SetAlwaysMinimizeToTray(bool Value) { FAlwaysMinimizeToTray = Value; }
    TBitmap* LogoBitMap() const { return FLogoBitMap.get(); }
    void SetLogoBitMap(TBitmap* Value) { FLogoBitMap->Assign(Value); }
    bool LogoBitMapTransparent() const { return FLogoBitMapTransparent; }
    void SetLogoBitMapTransparent(bool Value) { FLogoBitMapTransparent = Value; }
    bool UseSkinFontInMenu() const { return SkinMenu->UseSkinFont; }
    void SetUseSkinFontInMenu(bool Value) { SkinMenu->UseSkinFont = Value; }
    bool UseSkinSizeInMenu() const { return SkinMenu->UseSkinSize; }
    void SetUseSkinSizeInMenu(bool Value) { SkinMenu->UseSkinSize = Value; }
    bool UseSkinFontInCaption() const { return FUseSkinFontInCaption; }
    void SetUseSkinFontInCaption(bool Value) { FUseSkinFontInCaption = Value; }
    bool ShowIcon() const { return FShowIcon; }
    void SetShowIcon(bool Value);
    bool MaximizeOnFullScreen() const { return FMaximizeOnFullScreen; }
    void SetMaximizeOnFullScreen(bool Value) { FMaximizeOnFullScreen = Value; }
    // The skinned hint that shows object hints.
    TkxSkinHint* SkinHint() const { return FSkinHint; }
    void SetSkinHint(TkxSkinHint* Value);
    bool ShowObjectHint() const { return FShowObjectHint; }
    void SetShowObjectHint(bool Value) { FShowObjectHint = Value; }
    bool UseDefaultObjectHint() const { return FUseDefaultObjectHint; }
    void SetUseDefaultObjectHint(bool Value) { FUseDefaultObjectHint = Value; }
    bool UseSkinCursors() const { return FUseSkinCursors; }
    void SetUseSkinCursors(bool Value) { FUseSkinCursors = Value; }
    TFont* DefCaptionFont() const { return FDefCaptionFont.get(); }
    void SetDefCaptionFont(TFont* Value);
    TFont* DefInActiveCaptionFont() const { return FDefInActiveCaptionFont.get(); }
    void SetDefInActiveCaptionFont(TFont* Value);
    Integer DefMenuItemHeight() const { return SkinMenu->DefaultMenuItemHeight; }
    void SetDefMenuItemHeight(Integer Value);
    TFont* DefMenuItemFont() const { return SkinMenu->DefaultMenuItemFont(); }
    void SetDefMenuItemFont(TFont* Value) { SkinMenu->SetDefaultMenuItemFont(Value); }
    // The tray icon component.
    TkxTrayIcon* TrayIcon() const { return FTrayIcon; }
    void SetTrayIcon(TkxTrayIcon* Value);
    bool UseDefaultSysMenu() const { return FUseDefaultSysMenu; }
    void SetUseDefaultSysMenu(bool Value) { FUseDefaultSysMenu = Value; }
    // The main menu bar and the MDI tabs bar.
    // Any component that shows the menu as a bar; the library's own is a
    // TkxSkinMainMenuBar, which takes the keyboard menu mode too.
    TComponent* MainMenuBar() const { return FMainMenuBar; }
    void SetMainMenuBar(TComponent* Value);
    TkxSkinMainMenuBar* SkinMainMenuBar() const;
    TComponent* MDITabsBar() const { return FMDITabsBar; }
    void SetMDITabsBar(TComponent* Value) { setLink(FMDITabsBar, Value); }
    bool SupportNCArea() const { return FSupportNCArea; }
    void SetSupportNCArea(bool Value);
    bool AlphaBlend() const { return FAlphaBlend; }
    void SetAlphaBlend(bool Value);
    bool AlphaBlendAnimation() const { return FAlphaBlendAnimation; }
    void SetAlphaBlendAnimation(bool Value) { FAlphaBlendAnimation = Value; }
    Byte AlphaBlendValue() const { return FAlphaBlendValue; }
    void SetAlphaBlendValue(Byte Value);
    bool MenusAlphaBlend() const { return FMenusAlphaBlend; }
    void SetMenusAlphaBlend(bool Value);
    bool MenusAlphaBlendAnimation() const { return FMenusAlphaBlendAnimation; }
    void SetMenusAlphaBlendAnimation(bool Value);
    Byte MenusAlphaBlendValue() const { return FMenusAlphaBlendValue; }
    void SetMenusAlphaBlendValue(Byte Value);
    TMainMenu* MainMenu() const { return FMainMenu; }
    void SetMainMenu(TMainMenu* Value);
    TPopupMenu* SystemMenu() const { return FSystemMenu; }
    void SetSystemMenu(TPopupMenu* Value) { setLink(FSystemMenu, Value); }
    TkxSkinData* SkinData() const { return FSD; }
    void SetSkinData(TkxSkinData* Value);
    TkxSkinData* MenusSkinData() const { return FMSD; }
    void SetMenusSkinData(TkxSkinData* Value) { FMSD.Set(Value); }
    Integer MinHeight() const { return FMinHeight; }
    void SetMinHeight(Integer Value) { FMinHeight = Value; }
    Integer MinWidth() const { return FMinWidth; }
    void SetMinWidth(Integer Value) { FMinWidth = Value; }
    Integer MaxHeight() const { return FMaxHeight; }
    void SetMaxHeight(Integer Value) { FMaxHeight = Value; }
    Integer MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(Integer Value) { FMaxWidth = Value; }
    bool Sizeable() const { return FSizeable; }
    void SetSizeable(bool Value) { FSizeable = Value; }
    bool DraggAble() const { return FDraggAble; }
    void SetDraggAble(bool Value) { FDraggAble = Value; }
    bool NCDraggAble() const { return FNCDraggAble; }
    void SetNCDraggAble(bool Value) { FNCDraggAble = Value; }
    bool Magnetic() const { return FMagnetic; }
    void SetMagnetic(bool Value) { FMagnetic = Value; }
    Byte MagneticSize() const { return FMagneticSize; }
    void SetMagneticSize(Byte Value) { FMagneticSize = Value; }
    TkxBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TkxBorderIcons Value);

    TkxCaptionPaintEvent OnCaptionPaint;
    TChangeClientRectEvent OnChangeClientRect;
    TNotifyEvent OnChangeSkinData;
    TkxMouseUpEvent OnMouseUpEvent;
    TMouseDownEvent OnMouseDownEvent;
    TkxMouseMoveEvent OnMouseMoveEvent;
    TMouseEnterEvent OnMouseEnterEvent;
    TMouseLeaveEvent OnMouseLeaveEvent;
    TPaintEvent OnPaintEvent;
    TSwitchChangeStateEvent OnSwitchChangeStateEvent;
    TTrackBarChangeValueEvent OnTrackBarChangeValueEvent;
    TFrameRegulatorChangeValueEvent OnFrameRegulatorChangeValueEvent;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeActivate;
    TNotifyEvent OnSkinMenuOpen;
    TNotifyEvent OnSkinMenuClose;
    TNotifyEvent OnChangeRollUpState;
    TNotifyEvent OnMainMenuEnter;
    TNotifyEvent OnMainMenuExit;
    TNotifyEvent OnMinimizeToTray;
    TNotifyEvent OnRestoreFromTray;
    TkxActivateCustomObjectEvent OnActivateCustomObject;
    TNotifyEvent OnMinimize;
    TNotifyEvent OnRestore;
    TNotifyEvent OnMaximize;
    TShortCutEvent OnShortCut;
    TkxOnAcceptToMDITabsBar OnAcceptToMDITabsBar;
    TNotifyEvent OnCaptionTabChange;

    // ---- public fields ----
    TForm* FForm = nullptr;
    TkxSkinMenu* SkinMenu = nullptr;
    std::vector<std::unique_ptr<TkxActiveSkinObject>> ObjectList;
    std::vector<TkxAreaLink> AreaList;
    bool PreviewMode = false;
    bool AlwaysDisableLayeredFrames = false;
    bool FBorderLayerChangeSize = false;

    // What other code reads of the state below.
    bool GetInAppHook() const { return FInAppHook; }
    const TWindowSubclass& GetClientHook() const { return FClientHook; }
    HWND GetClientWnd() const { return FClientWnd; }
    TPopupMenu* GetSysMenu() const { return FSysMenu; }
    TTimer* GetMorphTimer() const { return MorphTimer; }
    TTimer* GetMouseTimer() const { return MouseTimer; }
    TTimer* GetAnimateTimer() const { return AnimateTimer; }
    const std::vector<TControl*>& GetVisibleControls() const { return VisibleControls; }
    TkxFormLayerBorder* GetBorderLayer() const { return FBorderLayer; }
    TkxLayerManager* GetLayerManager() const { return FLayerManager; }
    TkxLayerManager* GetMenuLayerManager() const { return FMenuLayerManager; }
    HRGN GetRgn() const { return FRgn; }
    TkxSkinScrollBar* GetMDIHScrollBar() const { return FMDIHScrollBar; }
    TkxSkinScrollBar* GetMDIVScrollBar() const { return FMDIVScrollBar; }
    TControl* GetInActivePanel() const { return FInActivePanel; }
    bool GetSkinSupport() const { return FSkinSupport; }
    bool GetStopPainting() const { return FStopPainting; }
    const TRect& GetNewDefCaptionRect() const { return FGeometry.DefCaptionRect; }
    bool GetSizing() const { return FSizing; }
    bool GetIsDragging() const { return FIsDragging; }
    const TPoint& GetOnMouseDownCoord() const { return FOnMouseDownCoord; }
    bool GetTabChanging() const { return FTabChanging; }
    bool GetIsAlphaIcon() const { return IsAlphaIcon; }

    struct TAppHook;

private:
    // The window-procedure takeover.
    TWindowProcHook OldWindowProc;
    // The MDI client window's hook; its previous procedure is FClientHook.Previous().
    TWindowSubclass FClientHook;
    HWND FClientWnd = nullptr;
    TMessageEvent OldAppMessage;
    bool FInAppHook = false;
    std::shared_ptr<TAppHook> FAppHook;

    // Owned objects.
    TPopupMenu* FSysMenu = nullptr;
    TPopupMenu* FSysTrayMenu = nullptr;
    TTimer* MorphTimer = nullptr;
    TTimer* MouseTimer = nullptr;
    TTimer* AnimateTimer = nullptr;
    std::vector<TControl*> VisibleControls;
    TkxFormLayerBorder* FBorderLayer = nullptr;
    TkxLayerManager* FLayerManager = nullptr;
    TkxLayerManager* FMenuLayerManager = nullptr;
    std::unique_ptr<TBitmap> RMTop, RMLeft, RMBottom, RMRight;
    // The geometry the region was last cut at, whose strips above the hit
    // test draws when it first asks; none when they are drawn.
    struct TMaskStripsAt {
        TkxNinePartGeometry Skin, New;
        Integer Width = 0;
    };
    mutable std::optional<TMaskStripsAt> FMaskStripsDue;
    // The skin mask's black runs, read once per mask.
    TkxMaskRuns FMaskRuns;
    const TBitmap* FMaskRunsOf = nullptr;
    HBITMAP FMaskRunsHandle = nullptr;
    std::unique_ptr<TBitmap> FLogoBitMap;
    std::unique_ptr<TFont> FDefCaptionFont, FDefInActiveCaptionFont;
    std::unique_ptr<TkxQuickButtonItems> FQuickButtons;
    std::unique_ptr<TkxCaptionTabs> FCaptionTabs;
    HICON FIcon = nullptr;
    HRGN FRgn = nullptr;
    // The MDI scroll bars and the client-inactive panel come with MDI and
    // the window states.
    TkxSkinScrollBar* FMDIHScrollBar = nullptr;
    TkxSkinScrollBar* FMDIVScrollBar = nullptr;
    TControl* FInActivePanel = nullptr;
    // The opaque windowless controls a size step leaves alone, as the
    // rectangles their region was built from: controls that keep their
    // places keep that region from step to step.
    struct TRgnRelease {
        void operator()(HRGN R) const { DeleteObject(R); }
    };
    std::vector<TRect> FStillRects, FStillRectsNow;
    std::optional<uint64_t> FStillRectsChanges; // the form's windowless changes FStillRects are of
    std::unique_ptr<std::remove_pointer_t<HRGN>, TRgnRelease> FStillRgn;

    // Skin state.
    bool FSkinSupport = false;
    bool FStopPainting = false;
    bool FUseRibbon = false;
    // A frame object's value went in without a paint during the change.
    bool FSilentFrameValues = false;
    bool SetsSilently() {
        FSilentFrameValues |= FInChangeSkinData;
        return FInChangeSkinData;
    }
    bool FSkinnableForm = true;
    bool FInChangeSkinData = false;

public:
    // The window state, kept by its own part; read through these.
    const TkxFormWindowStates& States() const { return FStates; }
    TWindowState FWindowStateInit() const { return FStates.Wanted(); }
    TWindowState FWindowState() const { return FStates.Applied(); }
    const TRect& OldBoundsRect() const { return FStates.RestoreBounds(); }
    bool FRollUpState() const { return FStates.RolledUp(); }
    bool MaxRollUpState() const { return FStates.RolledUpWhileMaximized(); }
    bool FRollUpBeforeMaximize() const { return FStates.RolledUpBeforeMaximize(); }
    Integer OldHeight() const { return FStates.HeightBeforeRollUp(); }
    bool FStartShow() const { return FStates.FirstShow(); }

    // The form's size as the window procedure last saw it.
    Integer FormWidth() const { return FFormWidth; }
    Integer FormHeight() const { return FFormHeight; }
    // Whether bounds are stored for the layered border's change: -1 none,
    // 0 the form's, 1 the outer bounds of a full border.
    Integer OldFullBorder() const { return FOldFullBorder; }

private:
    // Geometry cache.
    Integer FFormWidth = 0, FFormHeight = 0, FFormLeft = 0, FFormTop = 0;
    TRect FOldFormBounds{};
    Integer FOldFullBorder = -1;
    Integer FOldFormLeft = 0, FOldFormTop = 0;

public:
    // The frame's rectangles and points on the form's size (CalcRects);
    // read through the accessors below.
    const TkxFrameGeometry& Geometry() const { return FGeometry; }
    // As the nine-part builders take it.
    const TkxNinePartGeometry& NewGeometry() const { return FGeometry; }
    const TPoint& NewLTPoint() const { return FGeometry.LTPoint; }
    const TPoint& NewRTPoint() const { return FGeometry.RTPoint; }
    const TPoint& NewLBPoint() const { return FGeometry.LBPoint; }
    const TPoint& NewRBPoint() const { return FGeometry.RBPoint; }
    const TRect& NewClRect() const { return FGeometry.ClRect; }
    const TRect& NewCaptionRect() const { return FGeometry.CaptionRect; }
    const TRect& NewButtonsRect() const { return FGeometry.ButtonsRect; }
    const TRect& NewMaskRectArea() const { return FGeometry.MaskRectArea; }
    const TRect& NewMainMenuRect() const { return FGeometry.MainMenuRect; }
    const TRect& NewIconRect() const { return FGeometry.IconRect; }
    const TPoint& NewHitTestLTPoint() const { return FGeometry.HitTestLTPoint; }
    const TPoint& NewHitTestRTPoint() const { return FGeometry.HitTestRTPoint; }
    const TPoint& NewHitTestLBPoint() const { return FGeometry.HitTestLBPoint; }
    const TPoint& NewHitTestRBPoint() const { return FGeometry.HitTestRBPoint; }
    Integer NewButtonsOffset() const { return FGeometry.ButtonsOffset; }
    bool NewButtonsInLeft() const { return FGeometry.CapButtonsInLeft; }
    bool ButtonsInLeft() const { return FGeometry.ButtonsAreaInLeft; }

private:
    static constexpr TColor BlackColor = 0x000000;
    // The activity the caption objects were last brought to.
    bool OldActive = false;
    // The frame objects' hover and hold: which is hot, held, hot before.
    TkxFrameObjectHost ObjectHost;
    bool MouseIn = false;
    // Interaction state.
    bool FFormActive = false;
    bool FSizeMove = false;
    bool FFullDrag = false;

public:
    // The frame as WM_NCACTIVATE last set it; GetFormActive also asks the form.
    bool FormActive() const { return FFormActive; }
    // The frame objects under the pointer, held by a press and hot before.
    const TkxFrameObjectHost& FrameObjectHost() const { return ObjectHost; }
    // Inside the system's move or size loop.
    bool InSizeMove() const { return FSizeMove; }
    // The menu mode, kept by its own part; read through these.
    const TkxFormMenus& Menus() const { return FMenus; }
    bool InMenu() const { return FMenus.MenuOpen(); }
    bool InMainMenu() const { return FMenus.InMainMenu(); }
    bool FInShortCut() const { return FMenus.ShortCutTaken(); }
    TkxActiveSkinObject* FMenuTrackObject() const { return FMenus.Opener(); }

private:
    bool FSizing = false;
    bool FInResizeWork = false;
    // Between a size change's WM_NCCALCSIZE and its WM_SIZE the frame's
    // geometry is still the old size's; a frame paint asked for then is left
    // to the size work, which paints the frame at the new size.
    bool FFrameAwaitsSize = false;
    bool FFrameSkipped = false;
    bool FIsDragging = false;
    Integer FOldX = 0, FOldY = 0;
    bool HMagnetized = false, VMagnetized = false, HMagnetized2 = false, VMagnetized2 = false;
    TPoint FOnMouseDownCoord{-1, -1};
    bool FTabChanging = false;
    bool FClientInActiveDraw = false;
    bool FSmartEffectsShow = false;
    bool DisableDWMAnimation = false;
    bool FHaveShadow = false;
    bool IsAlphaIcon = false;
    bool FIsLayerEnabled = false;
    // Platform flags, read once.
    bool FIsVistaOS = false;
    bool FIsW7 = false;

public:
    // Frame and background painting. The frame objects draw themselves into
    // the frame once they can draw.
    bool GetFormActive() const;
    bool CanObjectTest(bool ARollUp) const;
    void PaintNCSkin(HDC DC, bool AUseExternalDC);
    void PaintNCDefault(HDC DC, bool AUseExternalDC);
    void Paint(HDC DC);
    void PaintBG(HDC DC);
    void PaintBG2(HDC DC);
    void PaintBG3(HDC DC);
    void PaintBGDefault(HDC DC);
    void PaintMDIBGDefault(HDC DC);
    void CorrectCaptionText(TCanvas* Canvas, String& S, Integer W);
    // Frame hit tests: window coordinates for the two frames, client
    // coordinates in the picture mode.
    Integer NewNCHitTest(const TPoint& P);
    Integer NewDefNCHitTest(const TPoint& P);
    Integer NewHitTest(const TPoint& P);
    // The hover test: the object under the point becomes the hot one.
    void TestActive(Integer X, Integer Y, bool AMouseIn);
    // The frame objects, on the frame or on a full layered border, answer
    // the pointer: the frame is drawn active (or the form is one picture),
    // nothing moves or sizes the form, it is no preview and no maximised
    // MDI child.
    bool ObjectsTakeHover() const;
    // Every caption button lets go of a press and of the pointer.
    void ReleaseStdButtons();
    // The full layered border's caption row in its picture's coordinates:
    // the caption buttons leftwards from the buttons area (or the caption's
    // end), then the system button, the menu button and the caption between
    // them. Grow is how much wider the border's picture is than the skin's,
    // Gap the skin's space between buttons.
    void PlaceFullBorderObjects(const TkxDataSkinLayerFrame& D, Integer Grow, Integer Gap);
    // What the frame objects and the layered border change of the
    // skinner's state, each through its one name.
    // An object started a morph or an animation: its timer steps it.
    void StartMorphing() { MorphTimer->SetEnabled(true); }
    void StartAnimating() { AnimateTimer->SetEnabled(true); }
    // The objects' hover and menu layers go: a menu opens over them.
    void HideObjectLayers();
    // The layered border moves or sizes the form itself meanwhile.
    void SetBorderLayerChangeSize(bool Value) { FBorderLayerChangeSize = Value; }
    // A move of the form starts from a press at P (screen): the magnet's
    // escape is measured from there.
    void SetMoveStart(const TPoint& P) { FOnMouseDownCoord = P; }
    // The icon's alpha, read again when the layered border draws the frame.
    void UpdateIconAlpha() { IsAlphaIcon = CheckIconAlpha(); }
    // Repaints one frame object where it shows.
    void DrawSkinObject(TkxActiveSkinObject* AObject);
    // The timers' ticks: the mouse poll, every object still morphing takes
    // a step, every running animation shows its next frame.
    void TestMouse();
    void TestMorph();
    void TestAnimate();
    // The form's cursor from the object under the mouse (picture mode).
    void TestCursors();
    // The picture mode's drag of the form by a free spot.
    void StartDragg(Integer X, Integer Y);
    void EndDragg();
    // Opens a frame object's menu at R (screen coordinates) through the
    // skinned menus.
    void SkinMenuOpen();
    void PopupObjectMenu(const TRect& R, TMenuItem* Item, bool PopupUp);
    // The same for the object Opener's own menu: the menu it closes on
    // opening leaves Opener down.
    void TrackObjectMenu(TkxActiveSkinObject* Opener, const TRect& R, TMenuItem* Item, bool PopupUp);
    // The root item whose children are the skinned system menu, rebuilt
    // from the window state.
    TMenuItem* GetSystemMenu();
    void MinimizeToTray();
    // Gone with the skinner: work that runs the application's messages
    // checks it before touching the skinner again.
    std::weak_ptr<bool> Alive() const { return FAlive; }

    // ---- the form's menus ----
    void SkinMenuClose();
    void SkinMenuClose2();
    void SkinMainMenuClose();
    // The main menu (the bar or the frame's items) takes the keyboard; true
    // when it did not have it before.
    bool EnterMainMenu() { return FMenus.EnterMainMenu(); }
    // A main-menu item without a menu runs its command: no menu of the form
    // stays open, and none closes with the events of a close.
    void EndMenuForCommand() { FMenus.Close(); }
    void TrackSystemMenu(Integer X, Integer Y);
    void TrackSystemMenu2(const TRect& R);
    // Alt+Space: against the system-menu button.
    void PopupSystemMenu();
    void SM_Restore();
    void SM_Max();
    void SM_Min();
    void SM_RollUp();
    void SM_Close();
    void SM_MinToTray();
    void TSM_Restore();
    void TSM_Close();
    void RestoreFromTray();
    void DoPopupMenu(TPopupMenu* Menu, Integer X, Integer Y);
    void PopupSkinMenu(TPopupMenu* Menu, const TPoint& P);
    void PopupSkinMenu1(TPopupMenu* Menu, const TRect& R, bool PopupUp);
    // The in-frame main menu.
    void UpdateMainMenu(bool ARedraw);
    void CreateMainMenu();
    // The form's own main menu (its Menu) is taken over as the main menu
    // when the form shows; the form keeps it as its menu bar while neither
    // the skin's main-menu items nor a main menu bar can show it.
    void CheckFormMenu();
    // The skin's record of the in-frame main-menu items, or nil.
    TkxDataSkinMainMenuItem* mainMenuItemRecord() const;
    bool FindHotKeyItem(Word Key);
    bool CanNextMainMenuItem() const;
    bool CanPriorMainMenuItem() const;
    void NextMainMenuItem();
    void PriorMainMenuItem();
    bool CheckReturnKey();
    // A frame object's rectangle (window coordinates) on the screen.
    TRect ObjectScreenRect(TRect R) const;
    TPopupMenu* SysTrayMenu() const { return FSysTrayMenu; }
    // Gives the button object named AIDName the items of AMenu to open.
    void LinkMenu(const String& AIDName, TPopupMenu* AMenu, bool APopupUp);
    // Presses the caption's menu button and opens its menu.
    void MenuButtonTrackMenu();

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // ---- the window procedure's work, by message ----
    void NCActivateWork(TMessage& Message);
    // Show, size, fade-in and placement work of the window procedure.
    void ResizeWork();
    void ShowWindowWork(bool AShow);
    void WindowPosChangedWork(const WINDOWPOS* Pos);
    void SizingWork(TMessage& Message);
    void FadeInWork();
    void ShowBorderWithForm();
    void SetDefaultCaptionText();
    // Window states.
    TPoint GetPositionInMonitor(Integer AX, Integer AY, Integer AW, Integer AH) const;
    void ApplyPositionInMonitor();
    void CheckAppLayeredBorders();
    void DoMagnetic(Integer& X, Integer& Y, Integer W, Integer H);
    void CheckWindowState();
    bool ActivateMenu();
    void FormKeyDown(Word Key, LPARAM KeyData);
    // Mouse over frame objects, as far as the skinner goes without the
    // object host.
    Integer ObjectAt(Integer X, Integer Y) const;
    void MouseMove(Integer X, Integer Y);
    void MouseDown(Integer X, Integer Y, TMouseButton Button);
    void MouseUp(Integer X, Integer Y, TMouseButton Button);
    void MouseDBlClick();
    // Activation of the frame.
    void FormChangeActive(bool AUpdate);
    // Double click on the caption: the window states.
    void CaptionDoubleClick();
    // The form's short-cut event while the skinner is on it: the form menus'
    // keys come with them; the skinner's OnShortCut hears every key meanwhile.
    void FormShortCut(TWMKey& Msg, bool& Handled);

private:
    String menuCaption(const char* Key, const char* Default) const;
    TMenuItem* newSysItem(TComponent* AOwner, const char* AName, const char* Key, const char* Default,
                          void (TkxNorvane::*Click)());
    TMenuItem* newCloseItem(TComponent* AOwner);
    void CreateSysMenu();
    void CreateUserSysMenu();
    void CreateTrayMenu();
    // The skinner whose engine shows this form's system menu: the main
    // form's for an MDI child.
    TkxNorvane* menuSkinner();
    std::vector<class TkxSkinMainMenuItem*> mainMenuItems() const;
    void stepMainMenuItem(bool Forward);
    // A menu linked to a frame object was freed (its items, or the item).
    void forgetLinkedMenu(TComponent* AComponent);

    template <class T>
    void setLink(T*& Field, T* Value) {
        if (Field == Value) return;
        if (Field) Field->RemoveFreeNotification(this);
        Field = Value;
        if (Field) Field->FreeNotification(this);
    }
    bool stateEmpty() const { return ComponentState().Empty(); }
    // The roll-up picture stretches between its two points.
    bool rollUpStretchable() const;
    void storeOldFormBounds();
    bool loadingOrDesigning() const {
        return ComponentState().Contains(csLoading) || ComponentState().Contains(csDesigning);
    }
    bool isMDIChild() const;
    bool isMDIForm() const;
    bool isMaximizedMDIChild() const;
    // The main form's answers to its children's MDI messages; true when consumed.
    bool mdiMessage(TMessage& Message);
    TkxNorvane* mainSkinner() const;
    IkxMDIMenuBar* mdiMenuBar() const;
    IkxMDITabsBar* mdiTabsBar() const;
    void mdiScrollChange(bool Horizontal);
    void defaultFormSize();
    void setRegion(HRGN Rgn);
    void invalidateStretchedBackground();
    const TkxMaskRuns& maskRuns();
    void drawDueMaskStrips() const;
    bool windowSizeIsNotCached() const;
    // The window procedure's table: per message the handler before the
    // form's previous procedure (clearing CallOld keeps that one from
    // running) and the handler after it; either may be null.
    struct TMessageRoute {
        void (TkxNorvane::*Before)(TMessage& Message, bool& CallOld) = nullptr;
        void (TkxNorvane::*After)(TMessage& Message) = nullptr;
    };
    static const TMessageRoute* routeOf(UINT Msg);
    // Handlers that only pass the message on, or only run F.
    template <void (TkxNorvane::*F)(TMessage&)>
    void withMessage(TMessage& Message, bool&) {
        (this->*F)(Message);
    }
    template <void (TkxNorvane::*F)()>
    void withoutMessage(TMessage&, bool&) {
        (this->*F)();
    }
    // The previous procedure runs now, inside the handler, and not again.
    void callOldFirst(TMessage& Message, bool& CallOld);
    void mdiScrollCheck();
    // The frame's mouse messages: whether the skinner has the frame, the
    // message's frame point, a press there.
    bool ncFrame() const;
    TPoint ncPoint(LPARAM L) const;
    void ncPress(const TMessage& Message, TMouseButton Button);
    void paintNCInto(WPARAM W);
    void wmDestroy(TMessage& Message, bool& CallOld);
    void wmSize(TMessage& Message, bool& CallOld);
    void wmActivate(TMessage& Message, bool& CallOld);
    void wmSetText(TMessage& Message, bool& CallOld);
    void wmEraseBkgnd(TMessage& Message, bool& CallOld);
    void wmShowWindow(TMessage& Message, bool& CallOld);
    void wmSetCursor(TMessage& Message, bool& CallOld);
    void wmMouseActivate(TMessage& Message, bool& CallOld);
    void wmGetMinMaxInfo(TMessage& Message, bool& CallOld);
    void wmWindowPosChanged(TMessage& Message, bool& CallOld);
    void wmDisplayChange(TMessage& Message, bool& CallOld);
    void wmNCCalcSize(TMessage& Message, bool& CallOld);
    void wmNCHitTest(TMessage& Message, bool& CallOld);
    void wmNCPaint(TMessage& Message, bool& CallOld);
    void wmNCActivate(TMessage& Message, bool& CallOld);
    void wmSyncPaint(TMessage& Message, bool& CallOld);
    void wmSysCommand(TMessage& Message, bool& CallOld);
    void wmTimer(TMessage& Message, bool& CallOld);
    void wmSizing(TMessage& Message, bool& CallOld);
    void wmMoving(TMessage& Message, bool& CallOld);
    void wmEnterSizeMove(TMessage& Message, bool& CallOld);
    void wmExitSizeMove(TMessage& Message, bool& CallOld);
    void wmMDIChildMessage(TMessage& Message, bool& CallOld);
    void wmMDIQueryMaximized(TMessage& Message, bool& CallOld);
    void wmChangeFormSkinnable(TMessage& Message, bool& CallOld);
    void wmShowFromTray(TMessage& Message, bool& CallOld);
    void cmQuerySkinnedForm(TMessage& Message, bool& CallOld);
    void cmSmartEffectsStart(TMessage& Message, bool& CallOld);
    void cmSmartEffectsEnd(TMessage& Message, bool& CallOld);
    void cmSENCPaint(TMessage& Message, bool& CallOld);
    void cmBENCPaint(TMessage& Message, bool& CallOld);
    void wmMoveOrSizeAfter(TMessage& Message);
    void wmShowWindowAfter(TMessage& Message);
    void wmNCMouseMoveAfter(TMessage& Message);
    void wmNCLButtonDownAfter(TMessage& Message);
    void wmNCLButtonUpAfter(TMessage& Message);
    void wmNCLButtonDblClkAfter(TMessage& Message);
    void wmNCRButtonDownAfter(TMessage& Message);
    void wmNCRButtonUpAfter(TMessage& Message);
    void wmNCRButtonDblClkAfter(TMessage& Message);
    void wmMouseMoveAfter(TMessage& Message);
    void wmLButtonDownAfter(TMessage& Message);
    void wmLButtonUpAfter(TMessage& Message);
    void wmLButtonDblClkAfter(TMessage& Message);
    void wmRButtonDownAfter(TMessage& Message);
    void wmRButtonUpAfter(TMessage& Message);
    void wmRButtonDblClkAfter(TMessage& Message);
    void ncCalcSize(TMessage& Message);
    // The skinner's size work, around the previous procedure's.
    void sizeWork(TMessage& Message);
    void paintBackground(HDC DC, TBitmap* Tile, const TRect& TileRect, bool StretchEffect,
                         TkxStretchType StretchType);
    void paintLogo(HDC DC);
    void paintSizeGrip(TCanvas* Cnvs);
    bool onCaption(const TPoint& P) const;
    // The hit tests' inputs beside the geometry, State the window state
    // the test goes by.
    TkxFrameHitState hitState(TWindowState State) const;
    bool nearEdge(const TkxFrameHitState& S, const TPoint& P) const;
    void setLayered(bool On);
    bool fades() const;
    void startFadeIn();
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    TkxFrameGeometry FGeometry;
    TkxFormWindowStates FStates;
    TkxMDIHostState FMDI;
    TkxFormMenus FMenus;
    bool insideFrameLoop() const { return FSizeMove && FFullDrag; }
    bool sizeStepRepaintsClient(Integer W, Integer H) const;
    void wmWindowPosChangingAfter(TMessage& Message);
    void repaintStretchedBackground();
    // A step of the system's size loop gives the new geometry at WM_SIZING,
    // before the window has its size: the stretched client waits for the
    // step's WM_SIZE.
    bool FStretchDue = false;

    bool FMenuButtonVisible = false;
    Integer FMenuButtonWidth = 50;
    String FMenuButtonCaption;
    TCustomImageList* FMenuButtonImageList = nullptr;
    Integer FMenuButtonImageIndex = -1;
    Integer FMenuButtonSpacing = 0;
    Integer FMenuButtonMargin = -1;
    TComponent* FMenuButtonPopupMenu = nullptr;
    bool FShowMDIScrollBars = true;
    TCustomImageList* FQuickImageList = nullptr;
    TCustomImageList* FCaptionTabsImageList = nullptr;
    Integer FCaptionTabIndex = 0;
    TkxCaptionTabPos FCaptionTabPos = kxtpLeft;
    bool FQuickButtonsShowHint = false;
    bool FClientInActiveEffect = false;
    TkxClientInActiveEffect FClientInActiveEffectType = kxieSemiTransparent;
    bool FDisableSystemMenu = false;
    TkxPositionInMonitor FPositionInMonitor = kxppDefault;
    TComponent* FStatusBar = nullptr;
    bool FUseFormCursorInNCArea = false;
    Integer FMaxMenuItemsInWindow = 0;
    Integer FClientWidth = 0, FClientHeight = 0;
    bool FHideCaptionButtons = false, FAlwaysShowInTray = false, FAlwaysMinimizeToTray = false;
    bool FLogoBitMapTransparent = false;
    bool FUseSkinFontInCaption = true;
    bool FShowIcon = false;
    bool FMaximizeOnFullScreen = false;
    TkxSkinHint* FSkinHint = nullptr;
    bool FShowObjectHint = false, FUseDefaultObjectHint = true, FUseSkinCursors = false;
    TkxTrayIcon* FTrayIcon = nullptr;
    bool FUseDefaultSysMenu = true;
    TComponent* FMainMenuBar = nullptr;
    TComponent* FMDITabsBar = nullptr;
    bool FSupportNCArea = true;
    bool FAlphaBlend = false, FAlphaBlendAnimation = false;
    Byte FAlphaBlendValue = 200;
    bool FMenusAlphaBlend = false, FMenusAlphaBlendAnimation = false;
    Byte FMenusAlphaBlendValue = 200;
    TMainMenu* FMainMenu = nullptr;
    // The form's own menu, taken from it on show.
    TMainMenu* FFormMenu = nullptr;
    TPopupMenu* FSystemMenu = nullptr;
    TkxSkinDataLink FSD{this};
    TkxSkinDataLink FMSD{this};
    // The built-in frame after the skin was freed is built once the freeing
    // is over: the form's controls may still hold that skin meanwhile.
    void skinDataFreed(TMessage& Message, bool& CallOld);
    Integer FMinHeight = 0, FMinWidth = 0, FMaxHeight = 0, FMaxWidth = 0;
    bool FSizeable = true;
    bool FDraggAble = false, FNCDraggAble = true;
    bool FMagnetic = false;
    Byte FMagneticSize = 10;
    TkxBorderIcons FBorderIcons{kxbiSystemMenu, kxbiMinimize, kxbiMaximize, biRollUp};

    // What the skinner changed on the form, given back when it goes.
    TBorderIcons FSavedBorderIcons;
    TShortCutEvent FSavedShortCut;
    bool FSavedAutoScroll = false;
    bool FSavedAutoSize = false;
    bool FAddedLayeredStyle = false;
};

// The first skinner among the form's components; null without one.
TkxNorvane* GetNorvaneComponent(TComponent* Form);
// The skinner of the first MDI child of the main form whose skinner is
// maximised, and the skinner of the main form's active MDI child.
TkxNorvane* GetMDIChildNorvaneComponent();
TkxNorvane* GetMDIChildNorvaneComponent2();

[[maybe_unused]] inline const TEnumInfo& KxEnumInfo(TkxBorderIcon*) {
    static const TEnumInfo info("TkxBorderIcon", "biSystemMenu, biMinimize, biMaximize, biRollUp, biMinimizeToTray");
    return info;
}
KX_ENUM(TkxClientInActiveEffect, kxieSemiTransparent, kxieBlur);
KX_ENUM(TkxCaptionTabPos, kxtpLeft, kxtpCenter, kxtpRight);
KX_ENUM(TkxPositionInMonitor, kxppDefault, kxppScreenCenter, kxppDesktopCenter);

} // namespace kx
