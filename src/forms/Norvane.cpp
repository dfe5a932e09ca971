// The form skinner component: construction and destruction, the published
// properties and their setters, the small helpers the other parts of the
// skinner use, and the lookups by which the library finds a form's skinner.
#include "forms/Norvane.h"
#include "forms/NorvaneFrameObjects.h"
#include "forms/NorvaneMainMenu.h"
#include "forms/NorvaneMainMenuBar.h"
#include "hint/SkinHint.h"
#include "forms/kxTrayIcon.h"

#include <algorithm>

#include "platform/classes/Properties.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Scope.h"
#include "platform/win/OwnFrame.h"
#include "bitmap/kxeffbmp.h"
#include "system/KXUtilsSystem.h"

namespace kx {

// A value equal to its default is left out of a form file, so each default here has to agree with
// the value a new item starts with.
KX_PUBLISHED(TkxQuickButtonItem,
             Prop("ImageIndex", &TkxQuickButtonItem::ImageIndex, &TkxQuickButtonItem::SetImageIndex).Default(-1),
             Prop("Hint", &TkxQuickButtonItem::Hint, &TkxQuickButtonItem::SetHint),
             Prop("Enabled", &TkxQuickButtonItem::Enabled, &TkxQuickButtonItem::SetEnabled).Default(true),
             Prop("Visible", &TkxQuickButtonItem::Visible, &TkxQuickButtonItem::SetVisible).Default(true),
             Event("OnClick", &TkxQuickButtonItem::OnClick),
             Event("OnMouseDown", &TkxQuickButtonItem::OnMouseDown));

KX_PUBLISHED(TkxCaptionTab,
             Prop("ImageIndex", &TkxCaptionTab::ImageIndex, &TkxCaptionTab::SetImageIndex).Default(-1),
             Prop("Visible", &TkxCaptionTab::Visible, &TkxCaptionTab::SetVisible).Default(true),
             Prop("Caption", &TkxCaptionTab::Caption, &TkxCaptionTab::SetCaption));

// Every property is stored: the skinner declares no defaults.
using N = TkxNorvane;
// CaptionTabs has to stand before CaptionTabIndex, whose setter limits the index to the tabs that
// exist. Read the other way round, a stored index of 2 would meet an empty collection and become
// 0.
KX_PUBLISHED(TkxNorvane, Prop("UseRibbon", &N::UseRibbon, &N::SetUseRibbon),
             Prop("MenuButtonVisible", &N::MenuButtonVisible, &N::SetMenuButtonVisible),
             Prop("MenuButtonWidth", &N::MenuButtonWidth, &N::SetMenuButtonWidth),
             Prop("MenuButtonCaption", &N::MenuButtonCaption, &N::SetMenuButtonCaption),
             Prop("MenuButtonImageList", &N::MenuButtonImageList, &N::SetMenuButtonImageList),
             Prop("MenuButtonImageIndex", &N::MenuButtonImageIndex, &N::SetMenuButtonImageIndex),
             Prop("MenuButtonSpacing", &N::MenuButtonSpacing, &N::SetMenuButtonSpacing),
             Prop("MenuButtonMargin", &N::MenuButtonMargin, &N::SetMenuButtonMargin),
             Prop("MenuButtonPopupMenu", &N::MenuButtonPopupMenu, &N::SetMenuButtonPopupMenu),
             Prop("WindowState", &N::WindowState, &N::SetWindowState),
             Prop("ShowMDIScrollBars", &N::ShowMDIScrollBars, &N::SetShowMDIScrollBars),
             Prop("QuickButtons", &N::QuickButtons, &N::SetQuickButtons),
             Prop("CaptionTabs", &N::CaptionTabs, &N::SetCaptionTabs),
             Prop("QuickImageList", &N::QuickImageList, &N::SetQuickImageList),
             Prop("CaptionTabsImageList", &N::CaptionTabsImageList, &N::SetCaptionTabsImageList),
             Prop("CaptionTabIndex", &N::CaptionTabIndex, &N::SetCaptionTabIndex),
             Prop("CaptionTabPos", &N::CaptionTabPos, &N::SetCaptionTabPos),
             Prop("QuickButtonsShowHint", &N::QuickButtonsShowHint, &N::SetQuickButtonsShowHint),
             Prop("ClientInActiveEffect", &N::ClientInActiveEffect, &N::SetClientInActiveEffect),
             Prop("ClientInActiveEffectType", &N::ClientInActiveEffectType, &N::SetClientInActiveEffectType),
             Prop("DisableSystemMenu", &N::DisableSystemMenu, &N::SetDisableSystemMenu),
             Prop("PositionInMonitor", &N::PositionInMonitor, &N::SetPositionInMonitor),
             Prop("StatusBar", &N::StatusBar, &N::SetStatusBar),
             Prop("UseFormCursorInNCArea", &N::UseFormCursorInNCArea, &N::SetUseFormCursorInNCArea),
             Prop("MaxMenuItemsInWindow", &N::MaxMenuItemsInWindow, &N::SetMaxMenuItemsInWindow),
             Prop("ClientWidth", &N::ClientWidth, &N::SetClientWidth),
             Prop("ClientHeight", &N::ClientHeight, &N::SetClientHeight),
             Prop("HideCaptionButtons", &N::HideCaptionButtons, &N::SetHideCaptionButtons),
             Prop("AlwaysShowInTray", &N::AlwaysShowInTray, &N::SetAlwaysShowInTray),
             Prop("AlwaysMinimizeToTray", &N::AlwaysMinimizeToTray, &N::SetAlwaysMinimizeToTray),
             Prop("LogoBitMap", &N::LogoBitMap, &N::SetLogoBitMap),
             Prop("LogoBitMapTransparent", &N::LogoBitMapTransparent, &N::SetLogoBitMapTransparent),
             Prop("UseSkinFontInMenu", &N::UseSkinFontInMenu, &N::SetUseSkinFontInMenu),
             Prop("UseSkinSizeInMenu", &N::UseSkinSizeInMenu, &N::SetUseSkinSizeInMenu),
             Prop("UseSkinFontInCaption", &N::UseSkinFontInCaption, &N::SetUseSkinFontInCaption),
             Prop("ShowIcon", &N::ShowIcon, &N::SetShowIcon),
             Prop("MaximizeOnFullScreen", &N::MaximizeOnFullScreen, &N::SetMaximizeOnFullScreen),
             Prop("SkinHint", &N::SkinHint, &N::SetSkinHint),
             Prop("ShowObjectHint", &N::ShowObjectHint, &N::SetShowObjectHint),
             Prop("UseDefaultObjectHint", &N::UseDefaultObjectHint, &N::SetUseDefaultObjectHint),
             Prop("UseSkinCursors", &N::UseSkinCursors, &N::SetUseSkinCursors),
             Prop("DefCaptionFont", &N::DefCaptionFont, &N::SetDefCaptionFont),
             Prop("DefInActiveCaptionFont", &N::DefInActiveCaptionFont, &N::SetDefInActiveCaptionFont),
             Prop("DefMenuItemHeight", &N::DefMenuItemHeight, &N::SetDefMenuItemHeight),
             Prop("DefMenuItemFont", &N::DefMenuItemFont, &N::SetDefMenuItemFont),
             Prop("TrayIcon", &N::TrayIcon, &N::SetTrayIcon),
             Prop("UseDefaultSysMenu", &N::UseDefaultSysMenu, &N::SetUseDefaultSysMenu),
             Prop("MainMenuBar", &N::MainMenuBar, &N::SetMainMenuBar),
             Prop("MDITabsBar", &N::MDITabsBar, &N::SetMDITabsBar),
             Prop("SupportNCArea", &N::SupportNCArea, &N::SetSupportNCArea),
             Prop("AlphaBlend", &N::AlphaBlend, &N::SetAlphaBlend),
             Prop("AlphaBlendAnimation", &N::AlphaBlendAnimation, &N::SetAlphaBlendAnimation),
             Prop("AlphaBlendValue", &N::AlphaBlendValue, &N::SetAlphaBlendValue),
             Prop("MenusAlphaBlend", &N::MenusAlphaBlend, &N::SetMenusAlphaBlend),
             Prop("MenusAlphaBlendAnimation", &N::MenusAlphaBlendAnimation, &N::SetMenusAlphaBlendAnimation),
             Prop("MenusAlphaBlendValue", &N::MenusAlphaBlendValue, &N::SetMenusAlphaBlendValue),
             Prop("MainMenu", &N::MainMenu, &N::SetMainMenu), Prop("SystemMenu", &N::SystemMenu, &N::SetSystemMenu),
             Prop("SkinData", &N::SkinData, &N::SetSkinData),
             Prop("MenusSkinData", &N::MenusSkinData, &N::SetMenusSkinData),
             Prop("MinHeight", &N::MinHeight, &N::SetMinHeight), Prop("MinWidth", &N::MinWidth, &N::SetMinWidth),
             Prop("MaxHeight", &N::MaxHeight, &N::SetMaxHeight), Prop("MaxWidth", &N::MaxWidth, &N::SetMaxWidth),
             Prop("Sizeable", &N::Sizeable, &N::SetSizeable), Prop("DraggAble", &N::DraggAble, &N::SetDraggAble),
             Prop("NCDraggAble", &N::NCDraggAble, &N::SetNCDraggAble),
             Prop("Magnetic", &N::Magnetic, &N::SetMagnetic),
             Prop("MagneticSize", &N::MagneticSize, &N::SetMagneticSize),
             Prop("BorderIcons", &N::BorderIcons, &N::SetBorderIcons),
             Event("OnCaptionPaint", &N::OnCaptionPaint), Event("OnChangeClientRect", &N::OnChangeClientRect),
             Event("OnChangeSkinData", &N::OnChangeSkinData), Event("OnMouseUpEvent", &N::OnMouseUpEvent),
             Event("OnMouseDownEvent", &N::OnMouseDownEvent), Event("OnMouseMoveEvent", &N::OnMouseMoveEvent),
             Event("OnMouseEnterEvent", &N::OnMouseEnterEvent), Event("OnMouseLeaveEvent", &N::OnMouseLeaveEvent),
             Event("OnPaintEvent", &N::OnPaintEvent),
             Event("OnSwitchChangeStateEvent", &N::OnSwitchChangeStateEvent),
             Event("OnTrackBarChangeValueEvent", &N::OnTrackBarChangeValueEvent),
             Event("OnFrameRegulatorChangeValueEvent", &N::OnFrameRegulatorChangeValueEvent),
             Event("OnActivate", &N::OnActivate), Event("OnDeActivate", &N::OnDeActivate),
             Event("OnSkinMenuOpen", &N::OnSkinMenuOpen), Event("OnSkinMenuClose", &N::OnSkinMenuClose),
             Event("OnChangeRollUpState", &N::OnChangeRollUpState), Event("OnMainMenuEnter", &N::OnMainMenuEnter),
             Event("OnMainMenuExit", &N::OnMainMenuExit), Event("OnMinimizeToTray", &N::OnMinimizeToTray),
             Event("OnRestoreFromTray", &N::OnRestoreFromTray),
             Event("OnActivateCustomObject", &N::OnActivateCustomObject), Event("OnMinimize", &N::OnMinimize),
             Event("OnRestore", &N::OnRestore), Event("OnMaximize", &N::OnMaximize),
             Event("OnShortCut", &N::OnShortCut), Event("OnAcceptToMDITabsBar", &N::OnAcceptToMDITabsBar),
             Event("OnCaptionTabChange", &N::OnCaptionTabChange));

KX_REGISTER_CLASSES(TkxNorvane)

// ---------------------------------------------------------------------------
// Quick buttons and caption tabs.

TkxQuickButtonItem::TkxQuickButtonItem(TCollection* Collection) : TCollectionItem(Collection) {}

// The fields are copied directly instead of through their setters, so the item reports one change
// and the frame is painted once, not four times. The event handlers are not copied. A source of
// another type is left to the base class.
void TkxQuickButtonItem::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TkxQuickButtonItem*>(Source);
    if (!other) return TCollectionItem::Assign(Source);
    FImageIndex = other->FImageIndex;
    FHint = other->FHint;
    FEnabled = other->FEnabled;
    FVisible = other->FVisible;
    Changed(false);
}

// Here and in the other item setters there is no test for an equal value: setting the same value
// again reports a change and repaints too.
void TkxQuickButtonItem::SetImageIndex(Integer Value) {
    FImageIndex = Value;
    // The argument false says that only this item changed, so the collection's Update receives the
    // item, not null, and the frame is painted at once.
    Changed(false);
}
void TkxQuickButtonItem::SetHint(const String& Value) {
    FHint = Value;
    Changed(false);
}
void TkxQuickButtonItem::SetEnabled(bool Value) {
    FEnabled = Value;
    Changed(false);
}
void TkxQuickButtonItem::SetVisible(bool Value) {
    FVisible = Value;
    Changed(false);
}

TkxQuickButtonItems::TkxQuickButtonItems(TkxNorvane* ANRV) : TCollectionOf<TkxQuickButtonItem>(ANRV), NRV(ANRV) {}

namespace {
// An item's own change repaints at once. An item added or removed is
// still being made or unmade when the collection hears of it, so the
// frame is only marked for its next paint.
void repaintUnlessLoading(TkxNorvane* NRV, TCollectionItem* Item) {
    if (!NRV) return;
    // The skinner's destructor calls Destroying before it frees its collections, so changes they
    // report while being emptied stop here and do not reach a frame that is being taken apart.
    const TComponentState s = NRV->ComponentState();
    if (s.Contains(csLoading) || s.Contains(csDesigning) || s.Contains(csDestroying)) return;
    if (Item) NRV->UpDateFormNC();
    else if (NRV->FForm && NRV->FForm->HandleAllocated())
        RedrawWindow(NRV->FForm->WindowHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}
} // namespace

void TkxQuickButtonItems::Update(TCollectionItem* Item) { repaintUnlessLoading(NRV, Item); }

TkxCaptionTab::TkxCaptionTab(TCollection* Collection) : TCollectionItem(Collection) {}

// As with the quick buttons, the fields are copied directly and one change is reported for all
// three.
void TkxCaptionTab::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TkxCaptionTab*>(Source);
    if (!other) return TCollectionItem::Assign(Source);
    FImageIndex = other->FImageIndex;
    FCaption = other->FCaption;
    FVisible = other->FVisible;
    Changed(false);
}

void TkxCaptionTab::SetImageIndex(Integer Value) {
    FImageIndex = Value;
    Changed(false);
}
void TkxCaptionTab::SetVisible(bool Value) {
    FVisible = Value;
    Changed(false);
}
void TkxCaptionTab::SetCaption(const String& Value) {
    FCaption = Value;
    Changed(false);
}

TkxCaptionTabs::TkxCaptionTabs(TkxNorvane* ANRV) : TCollectionOf<TkxCaptionTab>(ANRV), NRV(ANRV) {}

void TkxCaptionTabs::Update(TCollectionItem* Item) { repaintUnlessLoading(NRV, Item); }

// ---------------------------------------------------------------------------
// Frame objects.

TkxActiveSkinObject::TkxActiveSkinObject(TkxNorvane* AParent, TkxDataSkinObject* AData) : Parent(AParent) {
    if (AParent) SD = AParent->SkinData();
    // LoadDefObjects makes its buttons without a record. They keep the initial values of their
    // fields, and the caller sets the rectangles, name and command itself.
    if (!AData) return;
    // The record and the frame object share the base TkxSkinObjectLook, and this assignment copies
    // that whole part. A field added there reaches the objects without a change here.
    static_cast<TkxSkinObjectLook&>(*this) = *AData;
    ObjectRect = SkinRect;
    if (SD) {
        ActivePicture = SD->ActivePicture(AData->ActivePictureIndex);
        // Without the active picture its rectangle would refer to nothing, so it is emptied.
        if (!ActivePicture) ActiveSkinRect = Rect(0, 0, 0, 0);
        ActiveMaskPicture = SD->ActivePicture(AData->ActiveMaskPictureIndex);
        // The pictures are borrowed from the skin data and not owned. The objects therefore have
        // to go when the skin data goes, which Notification sees to by calling ClearObjects.
        Picture = RollUp ? SD->FRollUpPicture.get() : SD->FPicture.get();
    }
}

TkxSkinButtonObject::TkxSkinButtonObject(TkxNorvane* AParent, TkxDataSkinObject* AData)
    : TkxActiveSkinObject(AParent, AData) {
    // The cast gives null for a null record as well, so a button made without one simply skips
    // this block. The image pointers below are borrowed from the record.
    if (auto* b = dynamic_cast<TkxDataSkinButton*>(AData)) {
        static_cast<TkxObjectButtonLook&>(*this) = *b;
        FAlphaNormalImage = b->FAlphaNormalImage.get();
        FAlphaActiveImage = b->FAlphaActiveImage.get();
        FAlphaDownImage = b->FAlphaDownImage.get();
        FAlphaInActiveImage = b->FAlphaInActiveImage.get();
    }
}

TkxSkinStdButtonObject::TkxSkinStdButtonObject(TkxNorvane* AParent, TkxDataSkinObject* AData)
    : TkxSkinButtonObject(AParent, AData) {
    if (auto* b = dynamic_cast<TkxDataSkinStdButton*>(AData)) {
        static_cast<TkxCommandLook&>(*this) = *b;
        FTempHint = b->Hint;
        FAlphaRestoreNormalImage = b->FAlphaRestoreNormalImage.get();
        FAlphaRestoreActiveImage = b->FAlphaRestoreActiveImage.get();
        FAlphaRestoreDownImage = b->FAlphaRestoreDownImage.get();
        FAlphaInActiveRestoreImage = b->FAlphaInActiveRestoreImage.get();
        // This stays unset for the buttons LoadDefObjects makes, which have no record, and so
        // tells them from the skin's own buttons.
        FSkinSupport = true;
    }
}

TkxSkinCaptionMenuButton::TkxSkinCaptionMenuButton(TkxNorvane* AParent, TkxDataSkinObject* AData)
    : TkxSkinButtonObject(AParent, AData) {
    Visible = false;
    if (auto* b = dynamic_cast<TkxDataSkinCaptionMenuButton*>(AData)) {
        Morphing = false;
        static_cast<TkxCaptionMenuButtonLook&>(*this) = *b;
    } else {
        // A button made without its record has no three-part image whose
        // ends to keep.
        LeftOffset = RightOffset = 0;
    }
}

TkxSkinAnimateObject::TkxSkinAnimateObject(TkxNorvane* AParent, TkxDataSkinObject* AData)
    : TkxActiveSkinObject(AParent, AData) {
    if (auto* a = dynamic_cast<TkxDataSkinAnimate*>(AData)) {
        static_cast<TkxCommandLook&>(*this) = *a;
        ButtonStyle = a->ButtonStyle;
        CountFrames = a->CountFrames;
        Cycle = a->Cycle;
        // AnimateTimer ticks every 25 ms, so a shorter interval could not be kept: a record with
        // 10 gives 25, while one with 100 stays at 100.
        TimerInterval = std::max<Integer>(a->TimerInterval, 25);
        DownSkinRect = a->DownSkinRect;
        FTempHint = a->Hint;
    }
}

// ---------------------------------------------------------------------------
// Construction and destruction.

TkxNorvane::TkxNorvane(TComponent* AOwner) : TComponent(AOwner) {
    // Nothing is made before the owner passes: a failed construction leaves
    // no skinner and nothing behind.
    FForm = dynamic_cast<TForm*>(AOwner);
    // The cast yields null for a null owner as well as for an owner that is not a form, so both
    // end here. The rest of the class uses FForm on the strength of this test.
    if (!FForm) throw EInvalidCast("Invalid class typecast");

    // The skinner hears of a skin data once, whichever of its links holds it.
    FMSD.ShareNoticeWith(FSD);
    FQuickButtons = std::make_unique<TkxQuickButtonItems>(this);
    FCaptionTabs = std::make_unique<TkxCaptionTabs>(this);
    FIsLayerEnabled = CheckW2KWXP();
    FBorderLayer = new TkxFormLayerBorder(this);
    FLayerManager = new TkxLayerManager(this);
    FMenuLayerManager = new TkxLayerManager(this);
    FIsW7 = IsW7() || IsW8();
    FIsVistaOS = IsVistaOs();
    FLogoBitMap = std::make_unique<TBitmap>();
    auto captionFont = [](TColor Color) {
        auto f = std::make_unique<TFont>();
        f->SetName("Tahoma");
        f->SetStyle({fsBold});
        f->SetHeight(13);
        f->SetColor(Color);
        return f;
    };
    FDefCaptionFont = captionFont(clBtnText);
    FDefInActiveCaptionFont = captionFont(clBtnShadow);
    RMTop = std::make_unique<TBitmap>();
    RMLeft = std::make_unique<TBitmap>();
    RMBottom = std::make_unique<TBitmap>();
    RMRight = std::make_unique<TBitmap>();
    auto timer = [this](Cardinal Interval) {
        // The skinner owns the timer, which is freed with it and needs no line in the destructor.
        // It starts disabled, so no tick arrives before the frame objects exist.
        auto* t = new TTimer(this);
        t->SetEnabled(false);
        t->SetInterval(Interval);
        return t;
    };
    // Each runs only while something is going on and stops itself.
    MorphTimer = timer(25);
    MouseTimer = timer(50);
    MouseTimer->OnTimer = [this](TObject*) { TestMouse(); };
    MorphTimer->OnTimer = [this](TObject*) { TestMorph(); };
    BindFrameObjectHost(ObjectHost, *this);
    ObjectHost.HitTest = [this](const TPoint& P) { return ObjectAt(P.X, P.Y); };
    AnimateTimer = timer(25);
    AnimateTimer->OnTimer = [this](TObject*) { TestAnimate(); };
    ObjectHost.Reset();

    // Taking the border icons re-creates a window the form has; a hidden
    // form's comes back only when it is needed.
    const bool hadWindow = FForm->HandleAllocated();
    // The four settings taken here are the ones changed just below, and the destructor gives them
    // back. A further form setting changed here needs its own saved copy and its own line there.
    FSavedBorderIcons = FForm->BorderIcons();
    FSavedShortCut = FForm->OnShortCut;
    FSavedAutoScroll = FForm->AutoScroll();
    FSavedAutoSize = FForm->AutoSize();
    // Without border icons the system puts no caption buttons of its own on the window. Which
    // buttons the skinner shows is decided by its own FBorderIcons, in CheckObjects.
    FForm->SetBorderIcons({});
    FForm->OnShortCut = [this](TWMKey& Msg, bool& Handled) { FormShortCut(Msg, Handled); };
    FForm->SetAutoSize(false);
    FForm->SetAutoScroll(false);

    FSysMenu = new TPopupMenu(this);
    CreateTrayMenu();
    // The menu setters write straight into SkinMenu without a test for null, so it has to exist
    // before the first property is read from a form file.
    SkinMenu = new TkxSkinMenu(this, FForm);

    // In the designer the form keeps its own window procedure and its window is not made again.
    if (!ComponentState().Contains(csDesigning)) {
        InitMDIScrollBars();
        // The procedure is installed before the window is re-created, so the messages of the new
        // window pass through NewWndProc from its creation on.
        OldWindowProc.Install(FForm, [this](TMessage& m) { NewWndProc(m); });
        if (hadWindow) {
            FForm->RecreateWnd();
            // The style goes from the new window, made now if the form is
            // hidden.
            if (!FIsVistaOS && (isMDIForm() || isMDIChild())) {
                HWND h = FForm->Handle();
                SetWindowLongPtr(h, GWL_STYLE, GetWindowLongPtr(h, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_CAPTION));
            }
        }
    }
}

// The constructor's changes to the form are undone only while the form lives on and is not being
// designed. For a form that is itself being destroyed just the hooks, the frame objects and the
// icon are dealt with, as its settings no longer matter.
TkxNorvane::~TkxNorvane() {
    // This comes first because it sets csDestroying, which the collections and Notification test
    // before they paint or post anything.
    Destroying();
    UnHookApp();
    ClearObjects();
    FQuickButtons.reset();
    FCaptionTabs.reset();
    const bool formAlive = FForm && !FForm->ComponentState().Contains(csDestroying);
    if (!ComponentState().Contains(csDesigning) && formAlive) {
        // Only our own link goes; a procedure installed after ours stays.
        OldWindowProc.Remove();
        FClientHook.Remove();
        // The settings go back after the hooks are removed, so the messages this causes reach the
        // form's own procedure and not a skinner that is half gone.
        FForm->SetBorderIcons(FSavedBorderIcons);
        FForm->OnShortCut = FSavedShortCut;
        FForm->SetAutoScroll(FSavedAutoScroll);
        FForm->SetAutoSize(FSavedAutoSize);
        // The menu taken from the form is its menu bar again.
        if (FFormMenu && !FForm->Menu()) FForm->SetMenu(FFormMenu);
        if (FForm->HandleAllocated()) {
            HWND h = FForm->WindowHandle();
            // Only a region the skinner set is taken off. A null region gives the window its full
            // rectangle again.
            if (FRgn) SetWindowRgn(h, nullptr, TRUE);
            RemoveProp(h, kOwnFrameProp);
            // A window the application had made layered itself keeps that style; only the bit
            // added by SetAlphaBlend is removed.
            if (FAddedLayeredStyle)
                SetWindowLongPtr(h, GWL_EXSTYLE,
                                 GetWindowLongPtr(h, GWL_EXSTYLE) & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
            // The system computes its own frame again.
            SetWindowPos(h, nullptr, 0, 0, 0, 0,
                         SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    } else {
        OldWindowProc.Remove();
    }
    // This line also serves the cases in which the block for a living form did not run.
    FClientHook.Remove();
    // The window owns the region it was given; forgetting it is enough.
    FRgn = nullptr;
    // GetIcon stores a copy made by CopyImage, which belongs to the skinner and has to be
    // destroyed here.
    if (FIcon) DestroyIcon(FIcon);
    FIcon = nullptr;
}

void TkxNorvane::Loaded() {
    TComponent::Loaded();
    // The state is applied here, when the form file has been read in full, and only if it differs
    // from the present one. In the designer, or without FSupportNCArea, it is left as it is.
    if (FWindowStateInit() != FWindowState() && !ComponentState().Contains(csDesigning) && FSupportNCArea)
        SetWindowState(FWindowStateInit());
}

void TkxNorvane::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // The component may be partly destroyed by now, so only its address is compared. Each link has
    // to be offered to this helper, or it would keep pointing to freed memory; a new link field
    // therefore needs a line below.
    auto drop = [AComponent](auto*& Field) {
        if (Field && static_cast<TComponent*>(Field) == AComponent) Field = nullptr;
    };
    if (FSD.Notify(AComponent, Operation)) {
        // The frame objects point into the skin's records and pictures.
        FSkinSupport = false;
        // Both timers work on the frame objects, so they are stopped before the objects are
        // cleared.
        MorphTimer->SetEnabled(false);
        AnimateTimer->SetEnabled(false);
        ClearObjects();
        // The border layer takes its frame data from the skin as well and is given null in its
        // place.
        FBorderLayer->InitFrame(nullptr, FForm);
        // The message is posted, not sent, so the window handles it after the removal has run its
        // course. No message goes to a form that is being destroyed, loaded or designed, or that
        // has no window.
        if (!ComponentState().Contains(csDestroying) && !FForm->ComponentState().Contains(csDestroying) &&
            !loadingOrDesigning() && FForm->HandleAllocated())
            PostMessage(FForm->WindowHandle(), WM_SKINDATAFREED, 0, 0);
    }
    forgetLinkedMenu(AComponent);
    // The item may be half destroyed: it is only compared. It stands for one
    // object only, and the list is not walked on after it: the menu that
    // closes with it runs the application's events, which may build the
    // objects again.
    for (auto& o : ObjectList)
        if (auto* m = dynamic_cast<TkxSkinMainMenuItem*>(o.get());
            m && m->MenuItem && static_cast<TComponent*>(m->MenuItem) == AComponent) {
            // Once the item is told, the loop has to end at the break: the list it walks may have
            // been rebuilt.
            m->MenuItemFreed();
            break;
        }
    FMSD.Notify(AComponent, Operation);
    drop(FMainMenu);
    drop(FFormMenu);
    drop(FSystemMenu);
    drop(FMainMenuBar);
    drop(FMDITabsBar);
    drop(FTrayIcon);
    drop(FSkinHint);
    drop(FStatusBar);
    drop(FQuickImageList);
    drop(FMenuButtonPopupMenu);
    drop(FMenuButtonImageList);
    drop(FCaptionTabsImageList);
}

// The menus linked to buttons and animated objects, and the caption menu
// button's, are held by their items, which may be gone already: they are
// only compared. An open one is closed first, while its object still
// knows it and is let up by the closing; the closing runs the
// application's events, which may build the objects again, so the links
// are cleared on a walk of their own afterwards.
void TkxNorvane::forgetLinkedMenu(TComponent* AComponent) {
    // The object's link to the freed menu, or null.
    auto link = [AComponent](TkxActiveSkinObject* O) -> TMenuItem** {
        // The helper returns the address of the field, not the menu, so the first walk can test
        // for a link and the second can clear it through the same function.
        TMenuItem** field = nullptr;
        if (auto* b = dynamic_cast<TkxSkinButtonObject*>(O)) field = &b->MenuItem;
        else if (auto* a = dynamic_cast<TkxSkinAnimateObject*>(O)) field = &a->MenuItem;
        return field && static_cast<TComponent*>(*field) == AComponent ? field : nullptr;
    };
    bool open = false;
    for (auto& o : ObjectList)
        if (link(o.get())) {
            auto* b = dynamic_cast<TkxSkinButtonObject*>(o.get());
            auto* a = dynamic_cast<TkxSkinAnimateObject*>(o.get());
            // The menu counts as open when a button linked to it is held down or an animated
            // object linked to it is tracking it. One such object is enough.
            open = open || (b && b->FDown) || (a && a->FMenuTracking);
        }
    // SkinMenu serves the whole skinner, so it is closed only if one of the matching objects had
    // its menu open; a menu opened from elsewhere stays.
    if (open && SkinMenu && SkinMenu->Visible) SkinMenu->Hide();
    for (auto& o : ObjectList)
        if (TMenuItem** field = link(o.get())) *field = nullptr;
}

// ---------------------------------------------------------------------------
// Lookups.

TkxNorvane* GetNorvaneComponent(TComponent* Form) {
    // The skinner's constructor accepts nothing but a form as owner, so a form's skinner is found
    // among the form's own components. The first one wins, and null comes back for a null form or
    // one without a skinner.
    if (!Form) return nullptr;
    for (Integer i = 0; i < Form->ComponentCount(); ++i)
        if (auto* n = dynamic_cast<TkxNorvane*>(Form->Components(i))) return n;
    return nullptr;
}

// MDI children come with the platform's MDI: until a main form has them,
// there is no child skinner to find.
TkxNorvane* GetMDIChildNorvaneComponent() {
    // The result is the skinner of the first maximized MDI child in the screen's list. It is null
    // without a main form, when the main form is not an MDI form, or when no skinned child is
    // maximized.
    TForm* main = Application()->MainForm();
    if (!main || main->FormStyle() != fsMDIForm) return nullptr;
    for (Integer i = 0; i < Screen()->FormCount(); ++i) {
        TForm* f = Screen()->Forms(i);
        if (f->FormStyle() != fsMDIChild) continue;
        TkxNorvane* n = GetNorvaneComponent(f);
        if (n && n->WindowState() == wsMaximized) return n;
    }
    return nullptr;
}

// Unlike GetMDIChildNorvaneComponent, this asks for the active form only and takes it in whatever
// window state it is. It returns null when the active form is no MDI child or has no skinner.
TkxNorvane* GetMDIChildNorvaneComponent2() {
    TForm* main = Application()->MainForm();
    if (!main || main->FormStyle() != fsMDIForm) return nullptr;
    TForm* active = Screen()->ActiveForm();
    if (!active || active->FormStyle() != fsMDIChild) return nullptr;
    return GetNorvaneComponent(active);
}

// ---------------------------------------------------------------------------
// Setters.

void TkxNorvane::SetMenuButtonVisible(bool Value) {
    // The setters that follow mostly share one pattern: an equal value returns at once, the field
    // is stored, and the frame is painted only at run time and only if the change can be seen.
    if (FMenuButtonVisible == Value) return;
    FMenuButtonVisible = Value;
    if (!loadingOrDesigning()) UpDateFormNC();
}

void TkxNorvane::SetMenuButtonWidth(Integer Value) {
    if (FMenuButtonWidth == Value) return;
    FMenuButtonWidth = Value;
    // While the button is hidden the width is just stored. SetMenuButtonVisible paints when the
    // button appears and by then finds the stored values.
    if (!loadingOrDesigning() && FMenuButtonVisible) UpDateFormNC();
}

void TkxNorvane::SetMenuButtonCaption(const String& Value) {
    if (FMenuButtonCaption == Value) return;
    FMenuButtonCaption = Value;
    if (!loadingOrDesigning() && FMenuButtonVisible) UpDateFormNC();
}

void TkxNorvane::SetMenuButtonImageIndex(Integer Value) {
    if (FMenuButtonImageIndex == Value) return;
    FMenuButtonImageIndex = Value;
    if (!loadingOrDesigning() && FMenuButtonVisible) UpDateFormNC();
}

void TkxNorvane::SetMenuButtonImageList(TCustomImageList* Value) {
    if (FMenuButtonImageList == Value) return;
    setLink(FMenuButtonImageList, Value);
    // An image index of -1 shows no image, so a new list changes nothing on screen then.
    if (!loadingOrDesigning() && FMenuButtonVisible && FMenuButtonImageIndex != -1) UpDateFormNC();
}

void TkxNorvane::SetCaptionTabPos(TkxCaptionTabPos Value) {
    if (FCaptionTabPos == Value) return;
    FCaptionTabPos = Value;
    if (!loadingOrDesigning() && FCaptionTabs->Count() > 0) UpDateFormNC();
}

void TkxNorvane::SetCaptionTabIndex(Integer Value) {
    if (Value == FCaptionTabIndex || Value < 0) return;
    // The index is held within the tabs: with three tabs 7 becomes 2. With no tabs the inner
    // minimum is -1, and the outer maximum turns it into 0, so the field does not go negative.
    FCaptionTabIndex = std::max<Integer>(std::min<Integer>(Value, FCaptionTabs->Count() - 1), 0);
    if (loadingOrDesigning()) return;
    UpDateFormNC();
    // The frame already shows the new tab when the event runs. FTabChanging is true for the length
    // of the handler and goes back when the scope ends, also if the handler throws.
    TScopedValue changing(FTabChanging, true);
    if (OnCaptionTabChange) OnCaptionTabChange(this);
}

void TkxNorvane::SetShowIcon(bool Value) {
    FShowIcon = Value;
    if (!loadingOrDesigning()) UpDateFormNC();
}

void TkxNorvane::SetDefCaptionFont(TFont* Value) {
    // The skinner keeps its own font object and copies the values into it, so the caller still
    // owns the font passed in. Null leaves the font as it was.
    if (Value) FDefCaptionFont->Assign(Value);
    // These fonts matter only for the frame without a skin, hence the test of FSkinSupport. With a
    // skin in use the value is stored and nothing is painted.
    if (!loadingOrDesigning() && !FSkinSupport && FForm->HandleAllocated())
        SendMessage(FForm->WindowHandle(), WM_NCPAINT, 0, 0);
}

void TkxNorvane::SetDefInActiveCaptionFont(TFont* Value) {
    if (Value) FDefInActiveCaptionFont->Assign(Value);
    if (!loadingOrDesigning() && !FSkinSupport && FForm->HandleAllocated())
        SendMessage(FForm->WindowHandle(), WM_NCPAINT, 0, 0);
}

void TkxNorvane::SetMaxMenuItemsInWindow(Integer Value) {
    // A negative value is ignored, while 0 is accepted. The value is kept here for the property
    // and copied to SkinMenu, and the two have to stay equal.
    if (Value < 0) return;
    FMaxMenuItemsInWindow = Value;
    SkinMenu->MaxMenuItemsInWindow = Value;
}

void TkxNorvane::SetDefMenuItemHeight(Integer Value) {
    // There is no field in the skinner for this; the value is held by SkinMenu alone. Zero and
    // negative heights are ignored.
    if (Value > 0) SkinMenu->DefaultMenuItemHeight = Value;
}

void TkxNorvane::SetMenusAlphaBlend(bool Value) {
    FMenusAlphaBlend = Value;
    SkinMenu->AlphaBlend = Value;
}

void TkxNorvane::SetMenusAlphaBlendAnimation(bool Value) {
    FMenusAlphaBlendAnimation = Value;
    SkinMenu->AlphaBlendAnimation = Value;
}

void TkxNorvane::SetMenusAlphaBlendValue(Byte Value) {
    FMenusAlphaBlendValue = Value;
    SkinMenu->AlphaBlendValue = Value;
}

void TkxNorvane::SetAlphaBlend(bool Value) {
    if (FAlphaBlend == Value) return;
    FAlphaBlend = Value;
    // Without a window, or in a component state such as loading or designing, the value is stored
    // and the window is not touched.
    if (!stateEmpty() || !FForm->HandleAllocated()) return;
    HWND h = FForm->WindowHandle();
    const LONG_PTR ex = GetWindowLongPtr(h, GWL_EXSTYLE);
    if (Value) {
        // The style is added only if it is missing, and FAddedLayeredStyle records that the
        // skinner did it. The destructor uses the flag to leave an application's own layered style
        // in place.
        if (!(ex & WS_EX_LAYERED)) {
            SetWindowLongPtr(h, GWL_EXSTYLE, ex | WS_EX_LAYERED);
            FAddedLayeredStyle = true;
        }
        // The opacity is set after the style, because Windows accepts it only for a layered
        // window.
        SetAlphaBlendTransparent(h, FAlphaBlendValue);
    } else if (ex & WS_EX_LAYERED) {
        SetWindowLongPtr(h, GWL_EXSTYLE, ex & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
        FAddedLayeredStyle = false;
    }
}

void TkxNorvane::SetAlphaBlendValue(Byte Value) {
    if (FAlphaBlendValue == Value) return;
    FAlphaBlendValue = Value;
    // While blending is off the value waits in its field, and SetAlphaBlend applies it when
    // blending is switched on.
    if (FAlphaBlend && stateEmpty() && FForm->HandleAllocated())
        SetAlphaBlendTransparent(FForm->WindowHandle(), Value);
}

void TkxNorvane::SetBorderIcons(TkxBorderIcons Value) {
    FBorderIcons = Value;
    if (loadingOrDesigning()) return;
    if (FSupportNCArea || FSkinSupport) {
        // CheckObjects turns the icon set into enabled and visible buttons, so it has to run
        // before the frame is painted.
        CheckObjects();
        if (FForm->HandleAllocated()) SendMessage(FForm->WindowHandle(), WM_NCPAINT, 0, 0);
    } else if (FHideCaptionButtons) {
        CheckObjects();
    }
}

void TkxNorvane::SetSupportNCArea(bool Value) {
    FSupportNCArea = Value;
    if (!Value && ComponentState().Contains(csDesigning)) FForm->SetBorderStyle(bsNone);
}

// ---------------------------------------------------------------------------
// Helpers.

bool TkxNorvane::isMDIChild() const { return FForm->FormStyle() == fsMDIChild; }
bool TkxNorvane::isMDIForm() const { return FForm->FormStyle() == fsMDIForm; }
bool TkxNorvane::isMaximizedMDIChild() const { return isMDIChild() && FWindowStateInit() == wsMaximized; }

// The border layer needs all of this at once: a loaded skin that asks for layered borders and has
// the picture for them, a system that can do it, and a form that is no MDI child. The order
// counts, as FSD and LayerFrame are tested before they are used. The answer can change with the
// skin or the border style, so callers ask each time instead of keeping it.
bool TkxNorvane::CanShowBorderLayer() const {
    return FSD && !FSD->Empty && FSD->ShowLayeredBorders() && FSD->LayerFrame &&
           FSD->ActivePicture(FSD->LayerFrame->PictureIndex) && FIsLayerEnabled && FSkinnableForm &&
           !AlwaysDisableLayeredFrames && !PreviewMode && (FForm->BorderStyle() != bsNone || !FSupportNCArea) &&
           !isMDIChild() && !FSmartEffectsShow;
}

bool TkxNorvane::CheckVista() const {
    return FIsVistaOS && CanShowBorderLayer() && !FAlphaBlend && !FAlphaBlendAnimation &&
           (!FSD || !FSD->AnimationForAllWindows());
}

// The frame has two painters. When a visible border layer draws the full border, the layer is
// refreshed; otherwise WM_NCPAINT is sent, which paints before this returns. A form without a
// window is skipped.
void TkxNorvane::UpDateFormNC() {
    if (CanShowBorderLayer() && FBorderLayer->Visible() && FBorderLayer->FData && FBorderLayer->FData->FullBorder)
        FBorderLayer->UpdateBorder();
    else if (FForm->HandleAllocated())
        SendMessage(FForm->WindowHandle(), WM_NCPAINT, 0, 0);
}

bool TkxNorvane::IsSizeAble() const {
    return FSizeable || FForm->BorderStyle() == bsSizeable || FForm->BorderStyle() == bsSizeToolWin;
}

// The heights go with GetDefButtonSize: 15 for a tool window against buttons of 13, and 19
// otherwise against 17. Each caption is two pixels higher than its buttons, so change both methods
// together.
Integer TkxNorvane::GetDefCaptionHeight() const {
    const TFormBorderStyle b = FForm->BorderStyle();
    return b == bsToolWindow || b == bsSizeToolWin ? 15 : 19;
}

Integer TkxNorvane::GetDefButtonSize() const {
    const TFormBorderStyle b = FForm->BorderStyle();
    return b == bsToolWindow || b == bsSizeToolWin ? 13 : 17;
}

TRect TkxNorvane::GetDefCaptionRect() {
    // The rectangles are worked out anew before the read, so the caller does not get one that
    // belongs to an earlier size of the form.
    CalcDefRects();
    return FGeometry.DefCaptionRect;
}

void TkxNorvane::GetIconSize(Integer& W, Integer& H) {
    W = GetSystemMetrics(SM_CXSMICON);
    H = GetSystemMetrics(SM_CYSMICON);
    // GetSystemMetrics gives 0 on failure. Width and height each fall back, on their own, to the
    // size of a caption button.
    if (W == 0) W = GetSystemMetrics(SM_CXSIZE);
    if (H == 0) H = GetSystemMetrics(SM_CYSIZE);
}

// The best-fitting image of the icon's resource rather than a stretch of
// the loaded one (the platform's LR_COPYFROMRESOURCE).
constexpr UINT kCopyFromResource = 0x4000;

HICON TkxNorvane::GetIcon() {
    // The copy is made once and handed out from then on. It belongs to the skinner, so callers
    // must not destroy it.
    if (FIcon) return FIcon;
    Integer w = 0, h = 0;
    GetIconSize(w, h);
    HICON source = nullptr;
    // The form's icon comes first, then the application's, then the system's stock icon.
    if (FForm->Icon() && !FForm->Icon()->Empty()) source = FForm->Icon()->Handle();
    else if (Application()->Icon() && !Application()->Icon()->Empty()) source = Application()->Icon()->Handle();
    if (source) {
        // A copy in the small size is taken, so destroying FIcon later leaves the icon of the form
        // or application alone. If the copy fails, FIcon stays null and the callers here test for
        // that.
        FIcon = static_cast<HICON>(CopyImage(source, IMAGE_ICON, w, h, kCopyFromResource));
    } else if (HICON stock = LoadIcon(nullptr, IDI_APPLICATION)) {
        FIcon = static_cast<HICON>(CopyImage(stock, IMAGE_ICON, w, h, kCopyFromResource));
        DestroyIcon(stock);
    }
    return FIcon;
}

void TkxNorvane::DrawFormIcon(TCanvas* Canvas, Integer X, Integer Y) {
    HICON icon = GetIcon();
    // The zero width and height make DrawIconEx use the icon's own size, which GetIcon has already
    // set to the small icon size.
    if (icon && Canvas) DrawIconEx(Canvas->Handle(), X, Y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

// The method finds out whether the icon has an alpha channel by drawing it and looking at the
// result. It answers false when there is no size or no icon to draw.
bool TkxNorvane::CheckIconAlpha() {
    Integer w = 0, h = 0;
    GetIconSize(w, h);
    if (w <= 0 || h <= 0) return false;
    HICON icon = GetIcon();
    if (!icon) return false;
    TkxBitmap b;
    b.SetSize(w, h);
    b.SetAlphaBlend(true);
    // The bitmap starts with alpha 0 throughout, so a nonzero alpha after the drawing can only
    // have come from the icon.
    b.SetAlpha(0);
    DrawIconEx(b.DC(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    for (Integer y = 0; y < h; ++y) {
        const TkxColor* row = b.GetPixelPtr(0, y);
        // The top byte of a pixel is its alpha: 0xFF102030 shifted by 24 gives 0xFF and ends the
        // search, while 0x00102030 gives 0 and the search goes on.
        for (Integer x = 0; x < w; ++x)
            if ((row[x] >> 24) != 0) return true;
    }
    return false;
}

void TkxNorvane::DrawLogoBitMap(TCanvas* Canvas) {
    if (!Canvas || FLogoBitMap->Empty()) return;
    const TRect c = FForm->ClientRect();
    // The logo is centred, and one larger than the client area starts at the edge instead of
    // outside it. A client width of 300 puts a logo of 100 at 100; a logo of 400 would give -50
    // and is placed at 0.
    const Integer x = std::max<Integer>((c.Width() - FLogoBitMap->Width()) / 2, 0);
    const Integer y = std::max<Integer>((c.Height() - FLogoBitMap->Height()) / 2, 0);
    FLogoBitMap->SetTransparent(FLogoBitMapTransparent);
    Canvas->Draw(x, y, FLogoBitMap.get());
}

// If several areas bear the same name the last one counts, as the loop does not stop at a match.
// An unknown name, or no loaded skin, gives the null rectangle.
TRect TkxNorvane::GetAreaRect(const String& AIDName) const {
    TRect r = NullRect();
    if (!FSD || FSD->Empty) return r;
    for (const auto& a : FSD->AreaList)
        if (a->IDName == AIDName) r = a->AreaRect;
    return r;
}

bool TkxNorvane::GetAutoRenderingInActiveImage() const {
    return FSD && !FSD->Empty && FSD->AutoRenderingInActiveImage;
}

// This takes the hover state off the frame objects without painting, so the caller has to repaint
// if the change is to show. Animated objects go back to frame 1, and captions are left alone like
// switches.
void TkxNorvane::UpDateActiveObjects() {
    for (auto& o : ObjectList) {
        if (auto* a = dynamic_cast<TkxSkinAnimateObject*>(o.get())) {
            a->FMouseIn = false;
            a->Active = false;
            a->FFrame = 1;
        } else if (!dynamic_cast<TkxSkinCaptionObject*>(o.get()) && !dynamic_cast<TkxSkinSwitchObject*>(o.get())) {
            // A switch's image shows its state, not the hover.
            o->Active = false;
            o->FMouseIn = false;
            o->FMorphKf = 0;
        }
    }
}

void TkxNorvane::Move(Integer AX, Integer AY) { SetBounds(AX, AY, FForm->Width(), FForm->Height()); }

void TkxNorvane::SetBounds(Integer AX, Integer AY, Integer AWidth, Integer AHeight) {
    // With a visible border layer the caller's rectangle is taken to include the layer's border,
    // and the form gets what remains inside it.
    if (CanShowBorderLayer() && FBorderLayer->Visible() && FBorderLayer->FData &&
        (!IsNullRect(FBorderLayer->FData->BorderRect) || FBorderLayer->FData->FullBorder)) {
        const TkxFormLayerBorder& b = *FBorderLayer;
        // With 8 pixels on each side, a request for position 100, 100 and size 400 by 300 places
        // the form at 108, 108 with a size of 384 by 284.
        AX += b.LeftSize;
        AY += b.TopSize;
        AWidth -= b.LeftSize + b.RightSize;
        AHeight -= b.TopSize + b.BottomSize;
    }
    FForm->SetBounds(AX, AY, AWidth, AHeight);
}

void TkxNorvane::CheckStayOnTopWindows() {
    for (Integer i = 0; i < Screen()->FormCount(); ++i) {
        TForm* f = Screen()->Forms(i);
        if (f->FormStyle() == fsStayOnTop && f->Visible() && f->HandleAllocated())
            SetForegroundWindow(f->WindowHandle());
    }
}

void TkxNorvane::EnableShadow(bool AShowShadow, bool AHideFormBefore) {
    // FHaveShadow holds the last state set, so a second call with the same value neither flickers
    // the form nor touches the class.
    if (!CheckW2KWXP() || AShowShadow == FHaveShadow) return;
    FHaveShadow = AShowShadow;
    if (AHideFormBefore) FForm->Hide();
    HWND h = FForm->Handle();
    // The drop shadow is a style of the window class, not of one window, so other windows of the
    // same class are affected too. The remaining class bits are read first and kept.
    const ULONG_PTR style = GetClassLongPtr(h, GCL_STYLE);
    SetClassLongPtr(h, GCL_STYLE,
                    static_cast<LONG_PTR>(AShowShadow ? style | CS_DROPSHADOW : style & ~static_cast<ULONG_PTR>(CS_DROPSHADOW)));
    if (AHideFormBefore) FForm->Show();
}

String TkxNorvane::GetProductVersion() { return "kxskin 0.1"; }

bool TkxNorvane::InForm(const TPoint& P) const {
    // The point is in screen coordinates. Only the form's own surface counts: over a child
    // control, or another window lying on top, WindowFromPoint returns a different handle and the
    // answer is false.
    return FForm->HandleAllocated() && WindowFromPoint(P) == FForm->WindowHandle();
}

// The mask is kept as one rectangle that lies wholly inside the form, plus four strips around it
// in which black pixels mark the inside. The top and bottom strips start at the left edge of the
// form, while the side strips cover only the height of the rectangle.
bool TkxNorvane::PtInMask(const TPoint& P) const {
    // The strips may still be waiting to be drawn, so this has to come before their pixels are
    // read.
    drawDueMaskStrips();
    const TRect& m = NewMaskRectArea();
    auto black = [](TBitmap& B, Integer X, Integer Y) {
        // A point beyond the strip is outside the form, and testing it here keeps Pixels from
        // being asked for a place the bitmap does not have.
        if (X < 0 || Y < 0 || X >= B.Width() || Y >= B.Height()) return false;
        return (B.Canvas()->Pixels(X, Y) & 0xFFFFFF) == BlackColor;
    };
    // PtInRect leaves out the right and bottom edges, so a point exactly on m.Right falls through
    // to column 0 of the right strip.
    if (PtInRect(m, P)) return true;
    if (P.Y < m.Top) return black(*RMTop, P.X, P.Y);
    if (P.Y < m.Bottom) {
        // Points are moved into the strip's own coordinates. For a rectangle from 8, 30 to 392,
        // 292, the point 395, 100 is looked up in the right strip at 3, 70, and the point 50, 295
        // in the bottom strip at 50, 3.
        if (P.X > m.Left) return black(*RMRight, P.X - m.Right, P.Y - m.Top);
        return black(*RMLeft, P.X, P.Y - m.Top);
    }
    return black(*RMBottom, P.X, P.Y - m.Bottom);
}

// ---------------------------------------------------------------------------
// Frame objects: what the layout needs of the object host.

void TkxNorvane::ClearObjects() {
    ObjectList.clear();
    AreaList.clear();
    // The host works on the objects of this list, so it is reset whenever they are destroyed, or
    // it could go on using one that no longer exists.
    ObjectHost.Reset();
}

// One frame object is made for each suitable record of the skin, in the skin's order. The old
// objects go first, so without a skin the list ends up empty.
void TkxNorvane::LoadObjects() {
    ClearObjects();
    if (!FSD) return;
    for (const auto& r : FSD->ObjectList) {
        TkxDataSkinObject* d = r.get();
        std::unique_ptr<TkxActiveSkinObject> o;
        // These records describe menu items, menu bar buttons and caption tabs, for which this
        // loop makes no object.
        if (dynamic_cast<TkxDataSkinMainMenuItem*>(d) || dynamic_cast<TkxDataSkinMenuItem*>(d) ||
            dynamic_cast<TkxDataSkinMainMenuBarButton*>(d) || dynamic_cast<TkxDataSkinCaptionTab*>(d))
            continue;
        // dynamic_cast accepts derived kinds too, so the special button records have to be asked
        // for before the plain one. Tested later, a standard button would be made as a plain
        // button and lose its command.
        if (dynamic_cast<TkxDataSkinCaptionMenuButton*>(d)) o = std::make_unique<TkxSkinCaptionMenuButton>(this, d);
        else if (dynamic_cast<TkxDataSkinStdButton*>(d)) o = std::make_unique<TkxSkinStdButtonObject>(this, d);
        else if (dynamic_cast<TkxDataSkinButton*>(d)) o = std::make_unique<TkxSkinButtonObject>(this, d);
        else if (dynamic_cast<TkxDataSkinCaption*>(d)) o = std::make_unique<TkxSkinCaptionObject>(this, d);
        else if (dynamic_cast<TkxDataUserObject*>(d)) o = std::make_unique<TkxUserObject>(this, d);
        else if (dynamic_cast<TkxDataSkinAnimate*>(d)) o = std::make_unique<TkxSkinAnimateObject>(this, d);
        else if (dynamic_cast<TkxDataSkinTrackBar*>(d)) o = std::make_unique<TkxSkinTrackBarObject>(this, d);
        else if (dynamic_cast<TkxDataSkinSwitch*>(d)) o = std::make_unique<TkxSkinSwitchObject>(this, d);
        else if (dynamic_cast<TkxDataSkinGauge*>(d)) o = std::make_unique<TkxSkinGaugeObject>(this, d);
        else if (dynamic_cast<TkxDataSkinLabel*>(d)) o = std::make_unique<TkxSkinLabelObject>(this, d);
        else if (dynamic_cast<TkxDataSkinBitLabel*>(d)) o = std::make_unique<TkxSkinBitLabelObject>(this, d);
        else if (dynamic_cast<TkxDataSkinFrameRegulatorObject*>(d))
            o = std::make_unique<TkxSkinFrameRegulatorObject>(this, d);
        else if (dynamic_cast<TkxDataSkinFrameGaugeObject*>(d)) o = std::make_unique<TkxSkinFrameGaugeObject>(this, d);
        // A record of a kind not listed leaves the pointer null and adds nothing.
        if (o) ObjectList.push_back(std::move(o));
    }
    CreateMainMenu();
}

// This is the set of buttons for a frame without a skin. All six are made, and CheckObjects then
// decides from the border icons which of them can be used and seen.
void TkxNorvane::LoadDefObjects() {
    ClearObjects();
    static const struct {
        const char* Name;
        TStdCommand Command;
    } buttons[] = {{"closebutton", cmClose},     {"maxbutton", cmMaximize},       {"minbutton", cmMinimize},
                   {"rollupbutton", cmRollUp}, {"sysmenubutton", cmSysMenu}, {"traybutton", cmMinimizeToTray}};
    for (const auto& b : buttons) {
        auto o = std::make_unique<TkxSkinStdButtonObject>(this, nullptr);
        o->IDName = b.Name;
        o->Command = b.Command;
        // With this flag CheckObjects hides a disabled button altogether; without it the button
        // would stay visible.
        o->SkinRectInAPicture = true;
        // There is no record to supply rectangles, so each one starts as a single pixel and is not
        // empty.
        o->SkinRect = o->ActiveSkinRect = o->DownRect = o->ObjectRect = Rect(0, 0, 1, 1);
        ObjectList.push_back(std::move(o));
    }
    CheckObjects();
}

// The border icons, the caption and the application's answers are applied to the frame objects
// here. It has to run after the objects are built and again after a change of the icons; with no
// objects it does nothing.
void TkxNorvane::CheckObjects() {
    if (ObjectList.empty()) return;
    if (FHideCaptionButtons) {
        for (auto& o : ObjectList)
            if (dynamic_cast<TkxSkinStdButtonObject*>(o.get()) || dynamic_cast<TkxSkinAnimateObject*>(o.get())) {
                o->Enabled = false;
                // All caption buttons and animated objects are disabled, but only those with
                // SkinRectInAPicture disappear. The others stay visible and no longer react.
                o->Visible = !o->SkinRectInAPicture;
            }
        CheckObjectsHint();
        return;
    }
    auto apply = [&](TkxActiveSkinObject& o, TStdCommand Command) {
        bool enabled = o.Enabled;
        switch (Command) {
        case cmMaximize: enabled = FBorderIcons.Contains(kxbiMaximize); break;
        case cmMinimize: enabled = FBorderIcons.Contains(kxbiMinimize); break;
        // The system menu button needs its icon and also that the system menu has not been
        // disabled.
        case cmSysMenu: enabled = FBorderIcons.Contains(kxbiSystemMenu) && !FDisableSystemMenu; break;
        case cmRollUp: enabled = FBorderIcons.Contains(biRollUp); break;
        case cmMinimizeToTray: enabled = FBorderIcons.Contains(biMinimizeToTray); break;
        // Other commands have no border icon, so such an object leaves here with its state
        // unchanged.
        default: return;
        }
        o.Enabled = enabled;
        // Without kxbiMaximize, a maximize button with SkinRectInAPicture is disabled and hidden,
        // while one without the flag is disabled but still shown.
        o.Visible = o.SkinRectInAPicture ? enabled : true;
    };
    // A form counts as a dialog here when it has no border icons at all or the system menu as its
    // only one.
    const bool dialogIcons = FBorderIcons.Empty() || FBorderIcons == TkxBorderIcons{kxbiSystemMenu};
    // This has to be known before the main loop, since the ordinary close button may come earlier
    // in the list than the dialog's.
    bool hasDialogClose = false;
    for (auto& o : ObjectList)
        if (o->IDName == "dialogclosebutton") hasDialogClose = true;
    for (auto& o : ObjectList) {
        if (auto* b = dynamic_cast<TkxSkinStdButtonObject*>(o.get())) {
            if (b->Command == cmDefault) {
                // An object with the command cmDefault stays hidden unless the handler of
                // OnActivateCustomObject sets this to true; without a handler it is always hidden.
                bool visible = false;
                if (OnActivateCustomObject) OnActivateCustomObject(b->IDName, visible);
                b->Visible = visible;
            } else if (b->Command == cmClose) {
                // If the skin has both close buttons, exactly one kind is shown. With only the
                // system menu icon it is "dialogclosebutton"; with the minimize icon added it is
                // the ordinary one. If the skin has no dialog button, the ordinary one is left as
                // it is.
                const bool isDialog = b->IDName == "dialogclosebutton";
                // The ordinary close button comes back when the icons stop
                // being a dialog's, or the form would have no close button.
                if (hasDialogClose) b->Enabled = b->Visible = isDialog == dialogIcons;
            } else {
                apply(*b, b->Command);
            }
        } else if (auto* a = dynamic_cast<TkxSkinAnimateObject*>(o.get())) {
            // An animated object follows the border icons only if it acts as a button and has a
            // command of its own; one that is mere decoration is left alone.
            if (a->ButtonStyle && a->Command != cmDefault) apply(*a, a->Command);
        } else if (auto* c = dynamic_cast<TkxSkinCaptionObject*>(o.get())) {
            if (c->DefaultCaption) c->Caption = FForm->Caption();
        }
    }
    // If the skin marks no caption as the default, the first caption object takes that part, so
    // the form's text has a place. The mark stays set, and later calls refresh the text in the
    // loop above.
    if (!FindObjectIf([](TkxActiveSkinObject& o) {
            auto* c = dynamic_cast<TkxSkinCaptionObject*>(&o);
            return c && c->DefaultCaption;
        }))
        if (auto* c = FindObject<TkxSkinCaptionObject>()) {
            c->DefaultCaption = true;
            c->Caption = FForm->Caption();
        }
    // This runs last, when it is settled which objects are enabled and visible.
    CheckObjectsHint();
}

} // namespace kx
