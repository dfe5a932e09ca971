// The main menu bar: a skinned control that shows the top-level items of a
// main menu as a bar (instead of the in-frame main menu), opens their
// drop-downs through its form skinner's menu engine, takes part in the
// skinner's keyboard menu mode, merges the active MDI child's menu and, while
// a child is maximised, shows that child's system-menu, close, restore and
// minimise buttons. Also the main menu with its own skin-data link.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "controls/SkinCtrls.h"
#include "forms/Norvane.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Menus.h"

namespace kx {

class TkxNorvane;
class TkxSkinMainMenuBar;

// A main menu whose drop-downs show in its own skin data.
class TkxSkinMainMenu : public TMainMenu {
public:
    explicit TkxSkinMainMenu(TComponent* AOwner) : TMainMenu(AOwner) {}
    TkxSkinData* SkinData() const { return FSD; }
    void SetSkinData(TkxSkinData* Value);
    TkxNorvane* Norvane = nullptr;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TkxSkinDataLink FSD{this};
};

// ---------------------------------------------------------------------------
// The bar's objects.

// A plain object of the class library, so that an item can be the sender
// of its menu item's owner-draw event.
class TkxMenuBarObject : public TObject {
public:
    TkxMenuBarObject(TkxSkinMainMenuBar* AParent, TkxDataSkinObject* AData);

    virtual void Redraw();
    virtual void Draw(TCanvas* Cnvs) { (void)Cnvs; }
    virtual void DblClick() {}
    virtual void MouseDown(Integer X, Integer Y, TMouseButton Button) { (void)X, (void)Y, (void)Button; }
    virtual void MouseUp(Integer X, Integer Y, TMouseButton Button) { (void)X, (void)Y, (void)Button; }
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual bool CanMorphing() const;
    bool EnableMorphing() const;
    void DoMorphing();
    void SetMorphKf(Double Value) { FMorphKf = Value; }

    TkxSkinMainMenuBar* Parent;
    TkxMorphValue FMorphKf;
    bool FMouseIn = false;
    TBitmap* Picture = nullptr;
    bool FDown = false;
    String IDName;
    TRect SkinRect{}, ActiveSkinRect{}, DownRect{};
    bool Morphing = false;
    TMorphKind MorphKind = mkDefault;
    TRect ObjectRect{};
    bool Active = false;
    bool Enabled = true;
    bool Visible = true;
};

class TkxSkinMainMenuBarButton : public TkxMenuBarObject {
public:
    TkxSkinMainMenuBarButton(TkxSkinMainMenuBar* AParent, TkxDataSkinMainMenuBarButton* AData);

    void Draw(TCanvas* Cnvs) override;
    void DefaultDraw(TCanvas* Cnvs);
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(Integer X, Integer Y, TMouseButton Button) override;
    void MouseUp(Integer X, Integer Y, TMouseButton Button) override;
    void DblClick() override;
    void DoCommand();

    bool FSkinSupport = false;
    TStdCommand Command = cmDefault;
};

class TkxSkinMainMenuBarItem : public TkxMenuBarObject {
public:
    TkxSkinMainMenuBarItem(TkxSkinMainMenuBar* AParent, TkxDataSkinMainMenuBarItem* AData);

    bool EnableAnimation() const;
    void Redraw() override;
    void Draw(TCanvas* Cnvs) override;
    void DefaultDraw(TCanvas* Cnvs);
    void SearchActive();
    bool SearchDown();
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(Integer X, Integer Y, TMouseButton Button) override;
    void SetDown(bool Value);
    void TrackMenu();
    // The item's place after the one before it, and whether it fits.
    void Layout(TCanvas* Cnvs);

    bool FSkinSupport = false;
    bool OldEnabled = true;
    // The item fits in the bar (beside the base's Visible).
    bool Visible = true;
    TMenuItem* MenuItem = nullptr;
    String FontName = "Tahoma";
    Integer FontHeight = 13;
    TFontStyles FontStyle;
    TColor UnEnabledFontColor = 0, FontColor = 0, ActiveFontColor = 0, DownFontColor = 0;
    TRect TextRct{};
    Integer LO = 0, RO = 0;
    bool StretchEffect = false;
    TRect AnimateSkinRect{};
    Integer FrameCount = 0;
    Integer AnimateInterval = 25;
    bool InActiveAnimation = false;
    Integer CurrentFrame = 0;

private:
    enum class TLook { Normal, Hot, Pressed };
    void setItemFont(TCanvas* C) const;
    bool hasImage() const;
    TSize imageSize() const;
    void drawImage(TCanvas* C, Integer X, Integer Y) const;
    void drawCaption(TCanvas* C, TRect R, bool Hot);
    void skinLook(TBitmap* B, const TRect& R, TLook Look);
    void toolBarLook(TBitmap* B, TLook Look);
    void look(TBitmap* B, TLook Look);
    TRect frameRect(Integer Frame) const;
};

// ---------------------------------------------------------------------------

using TkxMainMenuItemClickEvent = std::function<void(const String& IDName)>;
using TkxMenuItemEvent = std::function<void(TMenuItem* MenuItem)>;

class TkxSkinMainMenuBar : public TkxSkinControl, public IkxMDIMenuBar, public TkxMainMenuBarLook {
    KX_MESSAGE_MAP(TkxSkinMainMenuBar, TkxSkinControl)

    explicit TkxSkinMainMenuBar(TComponent* AOwner);
    ~TkxSkinMainMenuBar() override;

    bool ToolBarMode() const { return FToolBarMode; }
    void SetToolBarMode(bool Value);
    bool ToolBarModeItemTransparent() const { return FToolBarModeItemTransparent; }
    void SetToolBarModeItemTransparent(bool Value);
    bool UseSkinSize() const { return FUseSkinSize; }
    void SetUseSkinSize(bool Value);
    bool UseSkinFont() const { return FUseSkinFont; }
    void SetUseSkinFont(bool Value);
    bool ScrollMenu() const { return FScrollMenu; }
    void SetScrollMenu(bool Value);
    TFont* DefItemFont() const { return FDefItemFont.get(); }
    void SetDefItemFont(TFont* Value);
    Integer DefaultWidth() const { return FDefaultWidth; }
    void SetDefaultWidth(Integer Value);
    Integer DefaultHeight() const { return FDefaultHeight; }
    void SetDefaultHeight(Integer Value);
    bool PopupToUp() const { return FPopupToUp; }
    void SetPopupToUp(bool Value) { FPopupToUp = Value; }
    TkxNorvane* Norvane() const { return FNorvane; }
    void SetNorvane(TkxNorvane* Value);
    TMainMenu* MainMenu() const { return FMainMenu; }
    void SetMainMenu(TMainMenu* Value);
    TkxMainMenuItemClickEvent OnMainMenuItemClick;
    TNotifyEvent OnMouseEnter, OnMouseLeave;
    TkxMenuItemEvent OnItemMouseEnter, OnItemMouseLeave;

    void GetSkinData() override;
    void BeforeChangeSkinData() override;
    void ChangeSkinData() override;
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

    void CreateMenu();
    void UpDateItems() override;
    // The bar shows, or showed, a child's main menu: the skinner rebuilds
    // its items when the active MDI child changes.
    bool HoldsChildMenu() const override { return ChildMenuIn || GetChildMainMenu(); }
    void UpDateEnabledItems();
    void Merge(TMainMenu* Menu);
    void UnMerge();
    TMainMenu* GetChildMainMenu() const;
    void ClearObjects();

    void MDIChildMaximize() override;
    void MDIChildRestore() override;
    void AddButtons();
    void DeleteButtons();
    void CheckButtons(TkxBorderIcons Icons);
    void CloseSysMenu();

    void MenuEnter();
    void MenuClose();
    void MenuExit();
    void NextMainMenuItem();
    void PriorMainMenuItem();
    bool FindHotKeyItem(Word Key);
    bool CheckReturnKey();

    TRect GetMarkerRect() const;
    void DrawMarker(TCanvas* Cnvs);
    void TrackScrollMenu();
    void DrawSkinObject(TkxMenuBarObject* Obj);
    void CalcRects();
    void PaintMenuBar(TCanvas* Cnvs);
    void TestActive(Integer X, Integer Y);
    void TestMouse();
    void TestMorph();
    void TestAnimate();
    // The bar's canvas while it paints or an object draws itself.
    TCanvas* DrawCanvas();
    // The items only, in list order.
    std::vector<TkxSkinMainMenuBarItem*> Items() const;
    // The bar under an item: its background image at R.
    void BarImage(TBitmap* B, const TRect& R);

    std::vector<std::unique_ptr<TkxMenuBarObject>> ObjectList;
    // The items' hover and hold; the names below are its state.
    TkxObjectHost<TkxMenuBarObject> ObjectHost;
    Integer& ActiveObject = ObjectHost.Hot;
    Integer& OldActiveObject = ObjectHost.Old;
    Integer& MouseCaptureObject = ObjectHost.Captured;
    bool MenuActive = false;
    bool Scroll = false;
    bool MarkerActive = false;
    bool FMDIChildMax = false;
    TMainMenu* FMergeMenu = nullptr;
    bool ChildMenuIn = false;
    bool FSkinSupport = false;
    Integer ButtonsCount = 0;
    TRect SkinRect{};
    TBitmap* Picture = nullptr;
    TRect NewItemsRect{};
    TTimer* MouseTimer = nullptr;
    TTimer* MorphTimer = nullptr;
    TTimer* AnimateTimer = nullptr;

protected:
    void Paint() override {}
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void WMEraseBkgnd(TMessage& Message);
    void WMSize(TMessage& Message);
    void WMMove(TMessage& Message);
    void WMCheckParentBg(TMessage& Message);
    void WMCloseSkinMenu(TMessage& Message);
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);

private:
    void paintBackground(TBitmap* B);
    void paintToolPanel(TBitmap* B);
    bool transparentBar() const;
    TkxMenuBarObject* newButton(const String& Name, TStdCommand Command);

    bool FToolBarMode = false;
    bool FToolBarModeItemTransparent = false;
    bool FUseSkinSize = true;
    bool FUseSkinFont = true;
    bool FScrollMenu = true;
    std::unique_ptr<TFont> FDefItemFont;
    Integer FDefaultWidth = 0;
    Integer FDefaultHeight = 22;
    // The height asked, which the record's overrides while UseSkinSize has
    // the bar take it.
    TkxAskedSize FAsked;
    bool FPopupToUp = false;
    TkxNorvane* FNorvane = nullptr;
    TMainMenu* FMainMenu = nullptr;
    TCanvas* FDrawCanvas = nullptr;
};

} // namespace kx
