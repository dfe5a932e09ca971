// The MDI tabs bar: one tab per MDI child of a main form, in the skin's
// "tab" look, as skinned buttons or built in; clicking a tab shows its
// child, a close button closes it, tabs are dragged into another order and
// list buttons open menus of the children.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "controls/SkinCtrls.h"
#include "forms/Norvane.h"
#include "menus/SkinPopupMenu.h"
#include "skindata/SkinDataTabLook.h"

namespace kx {

class TkxNorvane;
class TkxSkinMDITabsBar;

enum TkxSkinMDITabKind { kxtkTab, kxtkButton };
KX_ENUM(TkxSkinMDITabKind, kxtkTab, kxtkButton);

// One tab: its state for one MDI child, and its drawing.
class TkxMDITab : public TObject {
public:
    TkxMDITab(TkxSkinMDITabsBar* AParentBar, TCustomForm* AChild);

    // At the tab's rectangle's top-left; nothing when it has no width.
    void Draw(TCanvas* Cnvs);
    void ResizeDraw(TCanvas* Cnvs);
    void ButtonDraw(TCanvas* Cnvs);
    // Into the close area R of the tab's image; stores ButtonRect.
    void DrawCloseButton(TCanvas* Cnvs, const TRect& R);
    // The child's icon at the left of R, whose right edge may grow.
    void DrawChildIcon(TRect& R, TCanvas* Cnvs);

    TkxSkinMDITabsBar* TabsBar = nullptr;
    bool Active = false;
    bool MouseIn = false;
    TRect ObjectRect{};
    TCustomForm* Child = nullptr;
    bool Visible = false;
    // Relative to the tab's top-left corner.
    TRect ButtonRect{};
    bool ButtonMouseIn = false;
    bool ButtonMouseDown = false;

private:
    void drawCaption(TCanvas* C, const TRect& R);
    void builtInDraw(TCanvas* C);
    void skinDraw(TCanvas* C, const TkxTabLook& L);
    // The caption colour of the tab in L: the bar's active tab is its
    // active child's, captioned in the focused colour.
    TColor captionColour(const TkxTabLook& L) const { return L.FontColor(Active, MouseIn, true); }
    // The caption rectangle and close area of an image W x H.
    void captionAndClose(Integer W, Integer H, Integer Left, Integer Right, TRect& Caption, TRect& Close) const;
    // The record's font (the default font with UseSkinFont off) in Color.
    void setFont(TCanvas* C, const String& Name, Integer Height, TFontStyles Style, TColor Color);
};

using TkxMDITabEvent = std::function<void(TkxMDITab* MDITab)>;
using TkxMDITabMouseEvent = std::function<void(TMouseButton Button, TShiftState Shift, TkxMDITab* MDITab)>;
using TkxMDITabDrawParamsEvent = std::function<void(TkxMDITab* MDITab, TCanvas* Cnvs)>;

// The children's skinners tell the bar of their children through the
// skinner's MDITabsBar link.
class TkxSkinMDITabsBar : public TkxSkinControl, public IkxMDITabsBar {
    KX_MESSAGE_MAP(TkxSkinMDITabsBar, TkxSkinControl)

public:
    explicit TkxSkinMDITabsBar(TComponent* AOwner);
    ~TkxSkinMDITabsBar() override;

    bool ShowChildIcon() const { return FShowChildIcon; }
    void SetShowChildIcon(bool Value);
    bool ShowAddButton() const { return FShowAddButton; }
    void SetShowAddButton(bool Value);
    bool DblClickChildMove() const { return FDblClickChildMove; }
    void SetDblClickChildMove(bool Value) { FDblClickChildMove = Value; }
    bool ShowCloseButtons() const { return FShowCloseButtons; }
    void SetShowCloseButtons(bool Value) { FShowCloseButtons = Value; }
    TkxSkinMDITabKind TabKind() const { return FTabKind; }
    void SetTabKind(TkxSkinMDITabKind Value);
    TkxNorvane* Norvane() const { return FNorvane; }
    void SetNorvane(TkxNorvane* Value);
    bool SupportChildMenus() const { return FSupportChildMenus; }
    void SetSupportChildMenus(bool Value) { FSupportChildMenus = Value; }
    bool UseSkinSize() const { return FUseSkinSize; }
    void SetUseSkinSize(bool Value) { FUseSkinSize = Value; }
    bool MoveTabs() const { return FMoveTabs; }
    void SetMoveTabs(bool Value) { FMoveTabs = Value; }
    Integer DefaultHeight() const { return FDefaultHeight; }
    void SetDefaultHeight(Integer Value);
    Integer DefaultTabWidth() const { return FDefaultTabWidth; }
    void SetDefaultTabWidth(Integer Value) { FDefaultTabWidth = Value; }
    Integer MinTabWidth() const { return FMinTabWidth; }
    void SetMinTabWidth(Integer Value) { FMinTabWidth = Value; }

    TNotifyEvent OnAddButtonClick;
    TkxMDITabEvent OnTabMouseEnter;
    TkxMDITabEvent OnTabMouseLeave;
    TkxMDITabMouseEvent OnTabMouseDown;
    TkxMDITabMouseEvent OnTabMouseUp;
    TkxMDITabDrawParamsEvent OnTabGetDrawParamsEvent;

    void AddTab(TCustomForm* Child);
    void DeleteTab(TCustomForm* Child);
    void CheckActive() override;
    // The child's caption changed: its tab is drawn again.
    void RefreshTab(TCustomForm* Child);
    void AddTab(TForm* Child) override { AddTab(static_cast<TCustomForm*>(Child)); }
    void DeleteTab(TForm* Child) override { DeleteTab(static_cast<TCustomForm*>(Child)); }
    void RefreshTab(TForm* Child) override { RefreshTab(static_cast<TCustomForm*>(Child)); }
    Integer GetTabIndex(Integer X, Integer Y) const;
    TkxMDITab* GetTab(Integer X, Integer Y) const;
    void DoClose(TkxMDITab* Tab);
    Integer GetCloseSize();
    // The tabs' rectangles, the add button's and the hidden count.
    void CalcObjectRects();
    // The drop target of the dragged tab, -1 for none.
    Integer GetMoveIndex() const;
    void UpdateListMenu();
    void UpdateHideListMenu();

    void GetSkinData() override;
    void ChangeSkinData() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // The tabs in display order.
    std::vector<std::unique_ptr<TkxMDITab>> ObjectList;
    // The tabs' hover; the names below are its state.
    TkxObjectHost<TkxMDITab> TabHost;
    Integer& ActiveTabIndex = TabHost.Hot;
    Integer& OldTabIndex = TabHost.Old;
    Integer DragIndex = -1;
    bool FDown = false, IsDrag = false;
    Integer DX = 0, TabDX = 0;
    Integer FInVisibleCount = 0;
    TRect FAddButtonRect{};
    bool FAddButtonActive = false, FAddButtonDown = false;
    Integer FCloseSize = 14;
    TkxSkinMenuSpeedButton* FListButton = nullptr;
    TkxSkinMenuSpeedButton* FHideListButton = nullptr;
    TkxSkinPopupMenu* FListMenu = nullptr;
    TkxSkinPopupMenu* FHideListMenu = nullptr;

    // The bar's "tab" look, its record reached through its skin link at the
    // skin index; empty without a record of the tab class there.
    TkxTabLook TabLook() const { return TkxTabLook(FSD, SkinRecord<TkxDataSkinTabControl>()); }
    // The height of the page-frame strip under the tabs.
    Integer BottomOffset() const { return TabLook().MarginTop(); }

    bool FUseSkinFont = true;
    std::unique_ptr<TFont> FDefaultFont;
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value) { FDefaultFont->Assign(Value); }
    bool UseSkinFont() const { return FUseSkinFont; }
    void SetUseSkinFont(bool Value) { FUseSkinFont = Value; }

protected:
    void Paint() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void AdjustClientRect(TRect& Rect) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void CMMouseLeave(TMessage& Message);

    void TestActive(Integer X, Integer Y);
    void DrawTabs(TCanvas* C);
    void DrawAddButton(TCanvas* C);
    void DrawDropMarker(TCanvas* C);
    void ShowListButton();
    void HideListButton();
    void ShowHideListButton();
    void HideHideListButton();
    void MDIItemClick(TObject* Sender, const String& Suffix);
    // Shows the child, restoring it when it is minimised.
    void ShowChild(TCustomForm* Child);
    // Redraws one tab on the bar.
    void RedrawTab(TkxMDITab* Tab);

private:
    bool FShowChildIcon = false;
    bool FShowAddButton = false;
    bool FDblClickChildMove = false;
    bool FShowCloseButtons = false;
    TkxSkinMDITabKind FTabKind = kxtkTab;
    TkxNorvane* FNorvane = nullptr;
    bool FSupportChildMenus = true;
    bool FUseSkinSize = true;
    bool FMoveTabs = true;
    Integer FDefaultHeight = 21;
    Integer FDefaultTabWidth = 100;
    Integer FMinTabWidth = 0;
    Integer FDragLimit = 0;
};

} // namespace kx
