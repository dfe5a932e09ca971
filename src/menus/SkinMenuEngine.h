// The skinned menus of a form skinner: the engine that opens a menu as a
// stack of level windows and runs its protocol, the level windows, and the
// items drawn inside them. Every skinned menu of a form opens through its
// skinner's one engine; the engine is not modal: it opens the first level
// and returns, and the rest runs from timers and the message loop.
#pragma once

#include <memory>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageList.h"
#include "graphics/SkinMorph.h"
#include "graphics/SkinObjectHost.h"
#include "menus/SkinPopupLevelWindow.h"
#include "skindata/SkinData.h"

namespace kx {

class TkxEffectBmp;
class TkxSkinMenu;
class TkxSkinPopupWindow;

// Whether a message of the form closes an open skinned menu.
bool CanMenuClose(UINT Msg);

// The skin's menu-item record: "MENUITEM", else "menuitem"; null without.
TkxDataSkinMenuItem* FindMenuItemRecord(TkxSkinData* SD);

// One visible menu item in one level.
class TkxSkinMenuItem : public TObject {
public:
    TkxSkinMenuItem(TkxSkinPopupWindow* AParent, TMenuItem* AMenuItem, TkxDataSkinMenuItem* AData);

    // Nothing when outside the shown range of a scrolling level.
    void Draw(TCanvas* Cnvs);
    void DefaultDraw(TCanvas* Cnvs);
    void ResizeDraw(TCanvas* Cnvs);
    void DrawSkinCheckImage(TCanvas* Cnvs, const TRect& R, bool Active);
    void DrawSkinRadioImage(TCanvas* Cnvs, const TRect& R, bool Active);
    void DrawSkinArrowImage(TCanvas* Cnvs, const TRect& R, bool Active);

    bool EnableAnimation() const;
    bool EnableMorphing() const;
    virtual bool CanMorphing();
    void DoMorphing();
    void SetMorphKf(double Value);
    void Redraw();

    void MouseEnter(bool Kb);
    void MouseLeave();
    void MouseDown(Integer X, Integer Y);

    bool IsSeparator() const { return MenuItem && MenuItem->Caption() == cLineCaption; }
    // Enabled and not a separator.
    bool Selectable() const { return MenuItem && MenuItem->Enabled() && !IsSeparator(); }
    bool HasImage() const;

    TkxSkinPopupWindow* Parent = nullptr;
    TkxDataSkinMenuItem* MI = nullptr;
    TBitmap* ActivePicture = nullptr;
    TkxMorphValue FMorphKf;
    TMenuItem* MenuItem = nullptr;
    TRect ObjectRect{};
    bool Active = false;
    bool Down = false;
    bool FVisible = true;
    bool WaitCommand = false;
    Integer CurrentFrame = 0;
    // The record's images as this item uses them; a record whose picture
    // is missing keeps its own rectangles, only these are emptied.
    TRect SkinRect{};
    TRect ActiveSkinRect{};

private:
    bool look() const { return Active || Down; }
    // The item image at the record's size (Stretched: at the item's size).
    void compose(TBitmap* B, bool L, const TRect* Frame, bool Stretched);
    void drawContent(TBitmap* B, bool L, bool Stretched);
    void drawHeader(TBitmap* B, bool Stretched);
    void drawSkinGlyph(TCanvas* Cnvs, const TRect& R, const TRect& Src);
    void output(TCanvas* Cnvs, TBitmap* B, bool Mix);
    void drawComposed(TCanvas* Cnvs, bool Stretched);
    TRect frameRect(Integer N) const;
    TFont* defaultFont() const;
};

// One level of an open menu: a pop-up tool window that never takes the
// activation.
class TkxSkinPopupWindow : public TkxSkinPopupLevelWindow {
    KX_MESSAGE_MAP(TkxSkinPopupWindow, TkxSkinPopupLevelWindow)

public:
    TkxSkinPopupWindow(TComponent* AOwner, TkxSkinMenu* AParentMenu, TkxDataSkinPopupWindow* AData);
    ~TkxSkinPopupWindow() override;

    void Show(const TRect& R, TMenuItem* AItem, Integer StartIndex, bool PopupByItem, bool PopupUp);
    void Show2(const TRect& R, TMenuItem* AItem, TMenuItem* AItem2, Integer StartIndex, bool PopupByItem,
               bool PopupUp);
    void Hide();
    // Hides the window for good and stops its timers; the engine frees it.
    void Retire();

    void CreateMenu(TMenuItem* AItem, Integer StartIndex);
    void CreateMenu2(TMenuItem* AItem, TMenuItem* AItem2, Integer StartIndex);
    void CalcItemRects();
    Integer GetEndStartVisibleIndex();
    Integer GetItemHeight();
    Integer ItemHeightOf(TkxSkinMenuItem* Item);

    bool CanScroll(Integer Code);
    void ScrollUp(bool Cycle);
    void ScrollDown(bool Cycle);
    void StartScroll();
    void StopScroll();
    void DrawUpMarker(TCanvas* Cnvs);
    void DrawDownMarker(TCanvas* Cnvs);
    void DrawScrollArea(TCanvas* Cnvs, const TRect& R);

    void PaintMenu(HDC DC);
    void CreateRealImage(TBitmap* B, bool DrawItemsArea);
    void SetMenuWindowRegion();

    void TestMouse();
    void TestActive(Integer X, Integer Y);
    bool GetActive(Integer X, Integer Y);
    bool InWindow(const TPoint& P);
    void PopupKeyDown(Integer CharCode);
    void UpDatePW();
    void TestMorph();
    void WTProc();

    TkxDataSkinMenuItem* DSMI = nullptr;
    Integer VisibleCount = 0;
    Integer VisibleStartIndex = 0;
    bool Scroll = false;
    bool Scroll2 = false;
    Integer ScrollCode = 0;
    Integer ShowX = 0, ShowY = 0;
    TTimer* WT = nullptr;
    Integer OMX = -1, OMY = -1;
    TCustomImageList* ImgL = nullptr;
    Integer GlyphWidth = 16;
    TTimer* MouseTimer = nullptr;
    TTimer* MorphTimer = nullptr;
    TkxSkinMenu* ParentMenu = nullptr;
    TkxSkinData* SD = nullptr;
    TkxDataSkinPopupWindow* PW = nullptr;
    std::unique_ptr<TBitmap> Sc;
    std::unique_ptr<TkxEffectBmp> ESc;
    bool AlphaBlend = false;
    Byte AlphaBlendValue = 200;
    bool AlphaBlendAnimation = false;
    std::vector<std::unique_ptr<TkxSkinMenuItem>> ItemList;
    // The items' hover; the names below are its state.
    TkxObjectHost<TkxSkinMenuItem> ItemHost;
    Integer& ActiveItem = ItemHost.Hot;
    Integer& OldActiveItem = ItemHost.Old;
    std::unique_ptr<TBitmap> FPaintBuffer;

    Integer ItemCount() const { return static_cast<Integer>(ItemList.size()); }
    TkxSkinMenuItem* Item(Integer Index) const {
        return Index >= 0 && Index < ItemCount() ? ItemList[Index].get() : nullptr;
    }
    TkxSkinMenuItem* ActiveMenuItem() const { return Item(ActiveItem); }
    std::weak_ptr<bool> Alive() const { return FAlive; }
    bool Retired() const { return FRetired; }

protected:
    void Paint() override {}
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void WMEraseBkgnd(TMessage& Message);
    void WMTimer(TMessage& Message);

private:
    void build(TMenuItem* AItem, TMenuItem* AItem2, Integer StartIndex, bool Two);
    void addChildren(TMenuItem* AItem, Integer From);
    void measure();
    void place(const TRect& R, bool PopupByItem, bool PopupUp);
    void showNow(bool Delayed);
    void scrollTo(Integer Start);
    void nextItem();
    void priorItem();
    bool FRetired = false;
    // Expires with the level: its handlers may close it.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

class TkxSkinMenu : public TComponent {
public:
    TkxSkinMenu(TComponent* AOwner, TCustomForm* AForm);
    ~TkxSkinMenu() override;

    void Popup(TControl* APopupCtrl, TkxSkinData* ASkinData, Integer StartIndex, const TRect& R, TMenuItem* AItem,
               bool PopupUp);
    void Popup2(TControl* APopupCtrl, TkxSkinData* ASkinData, Integer StartIndex, const TRect& R,
                TMenuItem* AItem, TMenuItem* AItem2, bool PopupUp);
    // Closes the whole menu and tells the opener and the form.
    void Hide();
    // Closes the levels from Position to the deepest; 0 closes the menu.
    void CloseMenu(Integer Position);
    void CheckItem(TkxSkinPopupWindow* Level, TkxSkinMenuItem* Item, bool Pressed, bool ByKeys);
    Integer GetPWIndex(TkxSkinPopupWindow* Level) const;
    void PopupSub(const TRect& R, TMenuItem* AItem, Integer StartIndex, bool PopupByItem, bool PopupUp);
    void PopupSub2(const TRect& R, TMenuItem* AItem, TMenuItem* AItem2, Integer StartIndex, bool PopupByItem,
                   bool PopupUp);
    void WaitItem();
    TRect GetWorkArea() const;
    // The deepest open level, or null.
    TkxSkinPopupWindow* DeepestLevel() const { return FPopupList.empty() ? nullptr : FPopupList.back(); }
    Integer LevelCount() const { return static_cast<Integer>(FPopupList.size()); }

    TFont* DefaultMenuItemFont() const { return FDefaultMenuItemFont.get(); }
    // Copies the given font.
    void SetDefaultMenuItemFont(TFont* Value);
    void SetPopupCtrl(TControl* Value) { relink(PopupCtrl, Value); }
    void SetDCtrl(TControl* Value) { relink(DCtrl, Value); }
    void Notification(TComponent* AComponent, TOperation Operation) override;

    bool Visible = false;
    bool First = false;
    Integer DefaultMenuItemHeight = 20;
    bool UseSkinFont = true;
    bool UseSkinSize = true;
    TNotifyEvent OnMenuClose;
    // Weak links: a freed opener or form is dropped here.
    TControl* PopupCtrl = nullptr;
    TControl* DCtrl = nullptr;
    TCustomForm* FForm = nullptr;
    TTimer* WaitTimer = nullptr;
    TkxSkinMenuItem* WItem = nullptr;
    TRect WorkArea{};
    TkxSkinData* SkinData = nullptr;
    std::vector<TkxSkinPopupWindow*> FPopupList;
    bool AlphaBlend = false;
    Byte AlphaBlendValue = 200;
    bool AlphaBlendAnimation = false;
    Integer MaxMenuItemsInWindow = 0;

private:
    void relink(TControl*& Link, TControl* Value);
    void sendTo(TControl* Ctrl, UINT Msg);
    // A closed level is hidden at once and freed from the message loop,
    // since the close often runs inside one of its own handlers.
    void retireLevel(TkxSkinPopupWindow* Level);
    void freeClosedLevels();
    std::vector<TkxSkinPopupWindow*> FClosedLevels;
    HWND FUtilWindow = nullptr;
    bool FFreePosted = false;
    std::unique_ptr<TFont> FDefaultMenuItemFont;
    // Expires with the engine; the command it runs may free its form.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

} // namespace kx
