// The skinned tabs: the page control with its sheets and the tab control
// without pages, both drawn from the skin's "tab" record, and the routines
// that turn a tab composed as a top tab for the other sides.
//
// Both controls stand on one core over their two native bases: the skin
// link their "tab" look (TkxTabLook) is read through, the settings both
// publish, and one TkxTabPainter that asks the control (a
// TkxTabStripHost) for its tabs; so the two differ only in where a tab's
// caption, image and close-button state come from.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/controls/ComCtrlsTabs.h"
#include "platform/graphics/ImageList.h"
#include "graphics/KXUtilsPaint.h"
#include "skindata/SkinDataLink.h"
#include "skindata/SkinDataTabLook.h"

namespace kx {

class TkxSkinPageControl;

// ---------------------------------------------------------------------------
// Turning and flipping. B is a bitmap of the class library; alpha is lost.

// B turned counter-clockwise (left tabs) or clockwise (right tabs), drawn at
// X, Y of Canvas; B is unchanged.
void DrawRotated90_1(TCanvas* Canvas, TBitmap* B, Integer X, Integer Y);
void DrawRotated90_2(TCanvas* Canvas, TBitmap* B, Integer X, Integer Y);
// B turned in place; its width and height swap.
void RotateBitmap90_1(TBitmap* B);
void RotateBitmap90_2(TBitmap* B);
// B upside down (bottom tabs).
void FlipBitmapVert(TBitmap* B);
// Image and caption side by side, centred in (0, 0, W, H); Offset moves
// both down.
void DrawTabImageAndText(TCanvas* Canvas, Integer W, Integer H, const String& Text, TCustomImageList* Images,
                         Integer ImageIndex, bool Enabled, Integer Offset);

// WM_CHECKPARENTBG to each windowed child of Parent, in child order: the
// background under them moved with a stretched skin.
void CheckWindowedChildrenBackground(TWinControl* Parent);

// ---------------------------------------------------------------------------

using TkxCloseEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TkxCloseEvent2 = std::function<void(Integer Index, bool& CanClose)>;
using TkxDrawSkinTabEvent =
    std::function<void(Integer TabIndex, const TRect& Rct, bool Active, bool MouseIn, TCanvas* Cnvs)>;

// The close button of one tab: where it was last drawn (relative to the
// tab's item rectangle) and the mouse over and pressed on it.
struct TkxTabCloseState {
    TRect ButtonRect{};
    bool ButtonMouseIn = false;
    bool ButtonMouseDown = false;
    void Clear() { ButtonMouseIn = ButtonMouseDown = false; }
    // The button where it shows, for a tab whose item rectangle is Item.
    TRect At(const TRect& Item, Integer DX = 0) const;
    // The pointer moved to P: true when the button's look changed.
    bool Track(const TRect& Item, const TPoint& P);
    // The left button went down (Down) or up at P: true when on the button,
    // which is then drawn pressed or hot; else the state clears.
    bool Press(const TRect& Item, Integer DX, const TPoint& P, bool Down);
};

// The native control's tab rectangle moved 2 pixels away from the page
// (and 2 left along a single row on top or bottom), for tab-style tabs.
void CorrectTabRect(TRect& R, TTabPosition Pos, bool MultiLine);
// The room the native control keeps in each tab for an image grows by
// Delta across the row (top and bottom tabs) or along it (left, right).
void GrowTabRoom(TCustomImageList* Room, TTabPosition Pos, Integer Delta);

// The settings both tab controls publish alike.
struct TkxTabOptions {
    bool TabExtededDraw = false;
    Integer TabMargin = -1;
    // The starting value is the one a form file leaves unwritten.
    Integer TabSpacing = 1;
    TkxButtonLayout TabLayout = blGlyphLeft;
    bool TextInHorizontal = false;
    bool ShowCloseButtons = false;
    bool TabsBGTransparent = false;
    bool UseSkinFont = true;
    TCustomImageList* Images = nullptr;
    TkxDrawSkinTabEvent OnDrawSkinTab;
    Integer CloseSize = 14;
};

// What the painter asks a tab control for, tab i being an index among the
// visible tabs.
class TkxTabStripHost {
public:
    virtual ~TkxTabStripHost() = default;
    virtual TCustomTabControl* TabControl() = 0;
    virtual Integer VisibleTabCount() = 0;
    virtual TRect TabItemRect(Integer I) = 0;
    virtual String TabCaption(Integer I) = 0;
    // -1 without an image.
    virtual Integer TabImage(Integer I) = 0;
    virtual bool TabEnabled(Integer I) = 0;
    virtual TkxTabCloseState* TabCloseState(Integer I) = 0;
    virtual Integer SelectedTab() = 0;
    virtual Integer HotTab() = 0;
    // The rectangle the frame goes round and the strip of tabs is cut from.
    virtual TRect PageArea() = 0;
    // The page area the strip of tabs is cut from, when it differs.
    virtual TRect StripPageArea() { return PageArea(); }
    virtual TTabPosition TabPos() = 0;
    virtual TTabStyle TabStyle() = 0;
    virtual bool IsMultiLine() = 0;
    virtual Integer FixedTabHeight() = 0;
    // The index the drawing event is told of.
    virtual Integer TabEventIndex(Integer I) { return I; }
    virtual bool TabsHidden() { return false; }
    virtual bool FrameHidden() { return false; }
    // The record of button-style tabs; empty for a control without them.
    virtual String ButtonTabRecord() { return String(); }
    // How far unselected captions and images sit lower when the selected
    // picture is taller.
    virtual Integer UnselectedTextShift() { return 2; }
    virtual Integer UnselectedImageShift() { return 2; }
    // Whether the frame and the selected tab treat button tabs as tabs.
    virtual bool IgnoresTabStyle() { return false; }
};

// The one painter of both controls' frames, strips, tabs and close buttons.
class TkxTabPainter {
public:
    TkxTabPainter(TkxTabStripHost& Host, TkxSkinDataLink& Link, TkxTabOptions& Options)
        : FHost(Host), FLink(Link), FOpt(Options) {}

    // The "tab" look the control draws from now; it draws its built-in
    // look unless the look is drawable.
    TkxTabLook Look() const { return TkxTabLook(FLink); }

    // The built-in look: clBtnFace with a clBtnShadow frame round the page.
    void PaintDefaultWindow(TCanvas* C);
    // The skin's frame round the page area; the page itself is not painted.
    void PaintFrame(TCanvas* C);
    void DrawTabs(TCanvas* C);
    void DrawTab(Integer I, TRect R, bool Active, bool MouseIn, TCanvas* C);
    void DrawCloseButton(TCanvas* C, const TRect& R, Integer I, Integer BW, Integer BH);
    // The selected tab's rectangle reaching over the frame, empty without one.
    TRect GetActiveTabRect();
    // The page background (the client part or the background picture)
    // over W x H from (0, 0); clBtnFace without a skin.
    void PaintBackground(TCanvas* C, Integer W, Integer H);
    // The frame rectangle: the skin rectangle stretched so that its client
    // rectangle covers the page area.
    TRect FrameRect() { return FrameRect(FHost.PageArea()); }
    // The page area from the native one R on a client W x H: the skin's
    // client rectangle lands on it (no margins with NoMargins).
    TRect PageAreaFrom(const TRect& R, Integer W, Integer H, TTabPosition Pos, bool NoMargins) const;
    TRect FrameRect(const TRect& PageArea) const { return FrameRect(Look(), PageArea); }

private:
    static TRect FrameRect(const TkxTabLook& L, const TRect& PageArea);
    TRect GetActiveTabRect(const TkxTabLook& L);
    void ComposeSkinTab(const TkxTabLook& L, TBitmap* B, bool Active, bool MouseIn, bool Focused, TRect R);
    TTabPosition Position();
    bool TabStyleTabs();

    TkxTabStripHost& FHost;
    TkxSkinDataLink& FLink;
    TkxTabOptions& FOpt;
};

// ---------------------------------------------------------------------------
// Sheets

class TkxSkinCustomTabSheet : public TTabSheet {
    KX_MESSAGE_MAP(TkxSkinCustomTabSheet, TTabSheet)

    explicit TkxSkinCustomTabSheet(TComponent* AOwner);
    ~TkxSkinCustomTabSheet() override;

    TBitmap* WallPaper() const { return FWallPaper.get(); }
    void SetWallPaper(TBitmap* Value);
    TkxTabCloseState& CloseState() { return FClose; }

    void PaintBG(HDC DC);
    void CheckControlsBackground();

protected:
    void CreateParams(TCreateParams& Params) override;
    TkxSkinPageControl* SkinPageControl() const;
    void WMEraseBkgnd(TMessage& Message);
    void WMSize(TMessage& Message);
    void CMSENCPaint(TMessage& Message);

private:
    std::unique_ptr<TBitmap> FWallPaper;
    TkxTabCloseState FClose;
};

class TkxSkinTabSheet : public TkxSkinCustomTabSheet {
public:
    using TkxSkinCustomTabSheet::TkxSkinCustomTabSheet;
};

// ---------------------------------------------------------------------------
// The page control

class TkxSkinUpDown;

// The skinned pair that steps the first tab shown of a single row, in
// place of the native control's own scroller. It lives only while the row
// overflows; its control owns it, so it goes with the control.
class TkxTabScroller {
public:
    struct TRules {
        // The width the pair takes from the row counts against the tabs.
        bool CountsOwnWidth = false;
        // Rows that wrap need no pair.
        bool FreesWhenMultiLine = true;
    };
    TkxTabScroller(TkxTabStripHost& Host, TkxSkinDataLink& Link, TRules Rules)
        : FHost(Host), FLink(Link), FRules(Rules) {}
    TkxTabScroller(const TkxTabScroller&) = delete;
    TkxTabScroller& operator=(const TkxTabScroller&) = delete;

    TkxSkinUpDown* UpDown() const { return FUpDown; }
    // Visible tabs scrolled out on the left.
    Integer GetPosition();
    // Visible tabs not wholly inside the control.
    Integer GetInVisibleItemCount();
    // Size is the pair's size when it has to be made.
    void CheckScroll(TSize Size);
    void ShowSkinUpDown(TSize Size);
    void HideSkinUpDown();
    // The selection moved: the pair follows the row.
    void Changed();

private:
    void Place();
    void OnUpDownChange();

    TkxTabStripHost& FHost;
    TkxSkinDataLink& FLink;
    TRules FRules;
    TkxSkinUpDown* FUpDown = nullptr;
};

// What the page control and the tab control share over their two native
// bases: the skin link, the settings both publish with their setters, the
// one painter and window paint, the scroller of an overflowing row, and
// the window hooks that keep the native control's tab size and page area in
// step with the skin. Each control supplies only where it differs.
template <class TTabBase>
class TkxSkinTabsCore : public TTabBase, public TkxTabStripHost {
public:
    using TMessageMapBase = TTabBase;
    static const TMessageMap& ClassMessageMap();
    const TMessageMap& GetMessageMap() const override { return ClassMessageMap(); }

    // What the two controls do differently in what they share.
    struct TRules {
        TkxTabScroller::TRules Scroller;
        // A skin whose font is not used still gives the font its colour.
        bool SkinColourOverDefaultFont = false;
        // A resize while designing looks at the row's scroller too.
        bool ScrollsWhileDesigning = true;
    };

    TkxSkinTabsCore(TComponent* AOwner, TRules Rules);
    ~TkxSkinTabsCore() override;

    TkxSkinData* SkinData() const { return FSD; }
    void SetSkinData(TkxSkinData* Value);
    const String& SkinDataName() const { return FSD.Name; }
    void SetSkinDataName(const String& Value) { FSD.Name = Value; }
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value) { FDefaultFont->Assign(Value); }
    bool UseSkinFont() const { return FOpt.UseSkinFont; }
    void SetUseSkinFont(bool Value) { FOpt.UseSkinFont = Value; }
    Integer DefaultItemHeight() const { return FDefaultItemHeight; }
    void SetDefaultItemHeight(Integer Value);
    bool TabExtededDraw() const { return FOpt.TabExtededDraw; }
    void SetTabExtededDraw(bool Value);
    Integer TabMargin() const { return FOpt.TabMargin; }
    void SetTabMargin(Integer Value);
    Integer TabSpacing() const { return FOpt.TabSpacing; }
    void SetTabSpacing(Integer Value);
    TkxButtonLayout TabLayout() const { return FOpt.TabLayout; }
    void SetTabLayout(TkxButtonLayout Value);
    bool TextInHorizontal() const { return FOpt.TextInHorizontal; }
    void SetTextInHorizontal(bool Value);
    bool ShowCloseButtons() const { return FOpt.ShowCloseButtons; }
    void SetShowCloseButtons(bool Value);
    TCustomImageList* Images() const { return FOpt.Images; }
    void SetImages(TCustomImageList* Value);
    bool TabsBGTransparent() const { return FOpt.TabsBGTransparent; }
    void SetTabsBGTransparent(bool Value);
    TkxDrawSkinTabEvent& OnDrawSkinTab() { return FOpt.OnDrawSkinTab; }

    // The control reads its look through the link whenever it draws, so
    // there is no copy to refresh; callers that ask it to read its skin
    // first lose nothing.
    void GetSkinData() {}
    void ChangeSkinData();
    void UpDateTabs();
    // The tab height: TabHeight, else the skin's tab picture's, else DefaultItemHeight.
    Integer ItemHeight() const;
    void SetItemSize(Integer W, Integer H);
    TRect GetItemRect(Integer Index);
    Integer GetCloseSize() const;
    void DrawTabs(TCanvas* C) { FPainter.DrawTabs(C); }
    // The skinned scroller of a row of tabs too long for the control; null
    // while the tabs fit.
    TkxSkinUpDown* SkinUpDown() const { return FScroller.UpDown(); }
    Integer GetPosition() { return FScroller.GetPosition(); }
    Integer GetInVisibleItemCount() { return FScroller.GetInVisibleItemCount(); }
    void CheckScroll() { FScroller.CheckScroll(ScrollerSize()); }
    void CheckControlsBackground() { CheckWindowedChildrenBackground(this); }
    // The hot tab follows the pointer at X, Y (client coordinates).
    virtual void TestActive(Integer X, Integer Y) = 0;
    // The close button of the selected tab was clicked: the control asks
    // OnClose and closes the tab when allowed.
    virtual void DoClose() = 0;

    // The "tab" look the control and its pages paint from now.
    TkxTabLook Look() const { return FPainter.Look(); }
    TkxTabPainter& Painter() { return FPainter; }

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;
    void WndProc(TMessage& Message) override;

    // TkxTabStripHost
    TCustomTabControl* TabControl() override { return this; }
    TRect TabItemRect(Integer I) override { return GetItemRect(I); }
    Integer SelectedTab() override { return this->TabIndex(); }
    TTabPosition TabPos() override { return this->TabPosition(); }
    TTabStyle TabStyle() override { return this->Style(); }
    bool IsMultiLine() override { return this->MultiLine(); }
    Integer FixedTabHeight() override { return this->TabHeight(); }

protected:
    void CreateWnd() override;
    void Change() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void WMHScroll(TMessage& Message);
    // The built-in look, or the skin's page under the frame, then the tabs.
    void PaintWindow(HDC DC) override;
    // A close the handler refused while the pointer left the control: the
    // button St of the tab shows calm again.
    void CloseRefused(TkxTabCloseState* St);

    // Where the two controls differ. The bodies are safe for any state, as
    // the window procedure may reach them while the control is taken down.
    // The native page area R on its way out, for the skin.
    virtual void AdjustPageArea(TRect& R);
    // The native rectangle R of a tab on its way out, for the skin.
    virtual void CorrectItemRect(TRect& R);
    // The close buttons were switched on or off (Shown).
    virtual void ResetCloseStates([[maybe_unused]] bool Shown) {}
    // What shows the new skin once the tabs have their size.
    virtual void RepaintSkin() { this->Repaint(); }
    // The size of the row's scroller when it has to be made.
    virtual TSize ScrollerSize() const { return {36, 18}; }
    // The tabs sit right of where the native control lays them out, by
    // TabsShift pixels.
    virtual bool TabsShifted() { return false; }
    virtual Integer TabsShift() { return 0; }
    // What the skin draws under the frame and the tabs, from L.
    virtual void PaintSkinWindow(TCanvas* C, const TkxTabLook& L) = 0;

    // Adds Delta to the room the native control keeps in each tab.
    void GrowReservedRoom(Integer Delta);

    TkxSkinDataLink FSD{this, "tab"};
    TkxTabOptions FOpt;
    TkxTabPainter FPainter{*this, FSD, FOpt};
    TkxTabScroller FScroller;
    std::unique_ptr<TFont> FDefaultFont;
    std::unique_ptr<TCustomImageList> FTempImages;
    Integer FDefaultItemHeight = 20;

private:
    void PressAt(TMouseButton Button, Integer X, Integer Y, bool Down);
    // The left button went down (Down) or up at X, Y over the hot tab's
    // close button; let go there, it closes the selected tab.
    void HotCloseButton(Integer X, Integer Y, bool Down);

    TRules FRules;
};

class TkxSkinPageControl : public TkxSkinTabsCore<TPageControl> {
    KX_MESSAGE_MAP(TkxSkinPageControl, TkxSkinTabsCore<TPageControl>)

    explicit TkxSkinPageControl(TComponent* AOwner);
    ~TkxSkinPageControl() override;

    const String& ButtonTabSkinDataName() const { return FButtonTabSkinDataName; }
    void SetButtonTabSkinDataName(const String& Value) { FButtonTabSkinDataName = Value; }
    bool MouseWheelSupport() const { return FMouseWheelSupport; }
    void SetMouseWheelSupport(bool Value) { FMouseWheelSupport = Value; }
    bool FreeOnClose() const { return FFreeOnClose; }
    void SetFreeOnClose(bool Value) { FFreeOnClose = Value; }
    // A row of tabs moved right by a fixed offset, or centred (which needs
    // a fixed TabWidth); either puts the tabs on top in one row.
    Integer TabsOffset() const { return FTabsOffset; }
    void SetTabsOffset(Integer Value);
    bool TabsInCenter() const { return FTabsInCenter; }
    void SetTabsInCenter(bool Value);

    TkxCloseEvent OnClose;
    TNotifyEvent OnAfterClose;

    void TestActive(Integer X, Integer Y) override;
    void DoClose() override;
    bool CheckVisibleTabs() const;
    // How far centred or offset tabs lie right of where the native control
    // puts them.
    Integer GetItemOffset();
    void HideTabs();
    void ShowTabs();
    void HideBorderAndTabs();
    void ShowBorderAndTabs();

    Integer ActiveTab() const { return FActiveTab; }
    Integer ActiveTabIndex() const { return FActiveTabIndex; }

    void WndProc(TMessage& Message) override;

    // TkxTabStripHost
    Integer VisibleTabCount() override;
    String TabCaption(Integer I) override;
    Integer TabImage(Integer I) override;
    bool TabEnabled(Integer I) override;
    TkxTabCloseState* TabCloseState(Integer I) override;
    Integer HotTab() override { return FActiveTabIndex; }
    TRect PageArea() override { return DisplayRect(); }
    String ButtonTabRecord() override { return FButtonTabSkinDataName; }
    bool TabsHidden() override { return FHideTabs; }
    bool FrameHidden() override { return FHideBorder; }
    Integer TabEventIndex(Integer I) override;

protected:
    void PaintSkinWindow(TCanvas* C, const TkxTabLook& L) override;
    void Change() override;
    bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;
    void WMPaint(TWMPaint& Message);
    void WMEraseBkgnd(TMessage& Message);
    void WMSizeMsg(TMessage& Message);
    void WMCheckParentBG(TMessage& Message);
    void CMSENCPaint(TMessage& Message);
    void CMMouseLeave(TMessage& Message);

    void AdjustPageArea(TRect& R) override;
    void CorrectItemRect(TRect& R) override;
    void ResetCloseStates(bool Shown) override;
    void RepaintSkin() override;
    TSize ScrollerSize() const override { return {2 * FDefaultItemHeight, FDefaultItemHeight}; }
    bool TabsShifted() override { return Shifted(); }
    Integer TabsShift() override { return Shifted() ? GetItemOffset() : 0; }

private:
    // The page of visible tab I, null when there is none.
    TTabSheet* PageOfTab(Integer I) const;
    TkxSkinCustomTabSheet* SkinPageOfTab(Integer I) const;

    String FButtonTabSkinDataName = "resizetoolbutton";
    bool FMouseWheelSupport = false;
    bool FFreeOnClose = false;
    Integer FTabsOffset = 0;
    bool FTabsInCenter = false;
    bool FHideTabs = false, FHideBorder = false;
    // The tab height before the tabs were hidden, -1 while they show.
    Integer FOldTabHeight = -1;
    TTabPosition FOldTabPosition = tpTop;
    bool FOldMultiLine = false;
    bool Shifted() const { return FTabsInCenter || FTabsOffset > 0; }
    Integer FActiveTab = -1, FActiveTabIndex = -1, FOldActiveTab = -1, FOldActiveTabIndex = -1;
};

// ---------------------------------------------------------------------------
// The tab control: tabs without pages, offering its page background to a
// transparent child.

class TkxSkinTabControl : public TkxSkinTabsCore<TTabControl> {
    KX_MESSAGE_MAP(TkxSkinTabControl, TkxSkinTabsCore<TTabControl>)

    explicit TkxSkinTabControl(TComponent* AOwner);
    ~TkxSkinTabControl() override;

    TkxCloseEvent2 OnClose;
    TNotifyEvent OnAfterClose;

    void TestActive(Integer X, Integer Y) override;
    void DoClose() override;
    // The page background over the whole control from (0, 0).
    void PaintBG(HDC DC);

    Integer ActiveTab() const { return FActiveTab; }
    // The close-button state of tab I, kept for every tab.
    TkxTabCloseState* TabCloseState(Integer I) override;

    Integer VisibleTabCount() override { return Tabs()->Count(); }
    String TabCaption(Integer I) override { return Tabs()->Strings(I); }
    Integer TabImage(Integer I) override;
    bool TabEnabled(Integer) override { return true; }
    Integer HotTab() override { return FActiveTab; }
    TRect PageArea() override;
    Integer UnselectedTextShift() override { return 1; }
    bool IgnoresTabStyle() override { return true; }
    TRect StripPageArea() override;

protected:
    void PaintSkinWindow(TCanvas* C, const TkxTabLook& L) override;
    void WMPaint(TWMPaint& Message);
    void WMEraseBkgnd(TMessage& Message);
    void WMSizeMsg(TMessage& Message);
    void CMMouseLeave(TMessage& Message);

    void AdjustPageArea(TRect& R) override;
    void ResetCloseStates(bool Shown) override;

private:
    std::vector<TkxTabCloseState> FCloseStates;
    Integer FActiveTab = -1, FOldActiveTab = -1;
    bool FFromWMPaint = false;
};

} // namespace kx
