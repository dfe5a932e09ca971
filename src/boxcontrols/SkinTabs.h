// The skinned tabs: the page control with its sheets and the tab control
// without pages, both drawn from the skin's "tab" record, and the routines
// that turn a tab composed as a top tab for the other sides.
//
// Both controls keep a copy of their record (TkxTabSkin), refreshed before
// every paint, and paint through one TkxTabPainter that asks the control
// (a TkxTabStripHost) for its tabs; so the two differ only in where a tab's
// caption, image and close-button state come from.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/controls/ComCtrlsTabs.h"
#include "platform/graphics/ImageList.h"
#include "graphics/KXUtilsPaint.h"
#include "skindata/SkinDataLink.h"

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

// The control's copy of its "tab" record, with the record's empty state
// rectangles resolved; Usable is false without skin data, in an empty skin
// and without a record of the tab class under the name.
struct TkxTabSkin {
    bool Usable = false;
    Integer Index = -1;
    TBitmap* Picture = nullptr;
    TRect SkinRect{}, ClRect{}, TabRect{}, ActiveTabRect{}, FocusTabRect{}, MouseInTabRect{}, TabsBGRect{};
    TkxNinePartGeometry Geometry;
    TkxStretchRules Rules;
    Integer TabLeftOffset = 0, TabRightOffset = 0;
    String FontName;
    TFontStyles FontStyle;
    Integer FontHeight = 13;
    TColor FontColor = 0, ActiveFontColor = 0, FocusFontColor = 0, MouseInFontColor = 0;
    String UpDown;
    Integer BGPictureIndex = -1;
    bool TabStretchEffect = false, ShowFocus = false;
    Integer FocusOffsetX = 0, FocusOffsetY = 0;
    TRect CloseButtonRect{}, ClosebuttonActiveRect{}, CloseButtonDownRect{};
    bool ButtonTransparent = false;
    TColor ButtonTransparentColor = 0;
    TRect TabLeftBottomActiveRect{}, TabLeftBottomFocusRect{};

    void Read(const TkxSkinDataLink& Link);
    // The left, top, right and bottom margins of the skin's client
    // rectangle within its skin rectangle.
    Integer MarginLeft() const { return ClRect.Left; }
    Integer MarginTop() const { return ClRect.Top; }
    Integer MarginRight() const { return SkinRect.Width() - ClRect.Right; }
    Integer MarginBottom() const { return SkinRect.Height() - ClRect.Bottom; }
    // The skin's client part in its picture.
    TRect ClientPart() const;
    Integer TabHeightDelta() const { return ActiveTabRect.Height() - TabRect.Height(); }
};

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
    TkxTabPainter(TkxTabStripHost& Host, TkxSkinDataLink& Link, TkxTabSkin& Skin, TkxTabOptions& Options)
        : FHost(Host), FLink(Link), FSkin(Skin), FOpt(Options) {}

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
    TRect FrameRect(const TRect& PageArea);

private:
    void ComposeSkinTab(TBitmap* B, bool Active, bool MouseIn, bool Focused, TRect R);
    TTabPosition Position();
    bool TabStyleTabs();

    TkxTabStripHost& FHost;
    TkxSkinDataLink& FLink;
    TkxTabSkin& FSkin;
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
    TkxTabScroller(TkxTabStripHost& Host, TkxSkinDataLink& Link, TkxTabSkin& Skin, TRules Rules)
        : FHost(Host), FLink(Link), FSkin(Skin), FRules(Rules) {}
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
    TkxTabSkin& FSkin;
    TRules FRules;
    TkxSkinUpDown* FUpDown = nullptr;
};

class TkxSkinPageControl : public TPageControl, public TkxTabStripHost {
    KX_MESSAGE_MAP(TkxSkinPageControl, TPageControl)

    explicit TkxSkinPageControl(TComponent* AOwner);
    ~TkxSkinPageControl() override;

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
    const String& ButtonTabSkinDataName() const { return FButtonTabSkinDataName; }
    void SetButtonTabSkinDataName(const String& Value) { FButtonTabSkinDataName = Value; }
    bool MouseWheelSupport() const { return FMouseWheelSupport; }
    void SetMouseWheelSupport(bool Value) { FMouseWheelSupport = Value; }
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
    bool FreeOnClose() const { return FFreeOnClose; }
    void SetFreeOnClose(bool Value) { FFreeOnClose = Value; }
    bool ShowCloseButtons() const { return FOpt.ShowCloseButtons; }
    void SetShowCloseButtons(bool Value);
    TCustomImageList* Images() const { return FOpt.Images; }
    void SetImages(TCustomImageList* Value);
    bool TabsBGTransparent() const { return FOpt.TabsBGTransparent; }
    void SetTabsBGTransparent(bool Value);
    // A row of tabs moved right by a fixed offset, or centred (which needs
    // a fixed TabWidth); either puts the tabs on top in one row.
    Integer TabsOffset() const { return FTabsOffset; }
    void SetTabsOffset(Integer Value);
    bool TabsInCenter() const { return FTabsInCenter; }
    void SetTabsInCenter(bool Value);

    TkxCloseEvent OnClose;
    TNotifyEvent OnAfterClose;
    TkxDrawSkinTabEvent& OnDrawSkinTab() { return FOpt.OnDrawSkinTab; }

    void GetSkinData();
    void ChangeSkinData();
    void UpDateTabs();
    // The tab height: TabHeight, else the skin's tab picture's, else DefaultItemHeight.
    Integer ItemHeight() const;
    void SetItemSize(Integer W, Integer H);
    TRect GetItemRect(Integer Index);
    void TestActive(Integer X, Integer Y);
    void DoClose();
    Integer GetCloseSize() const;
    bool CheckVisibleTabs() const;
    // How far centred or offset tabs lie right of where the native control
    // puts them.
    Integer GetItemOffset();
    void HideTabs();
    void ShowTabs();
    void HideBorderAndTabs();
    void ShowBorderAndTabs();
    void DrawTabs(TCanvas* C) { FPainter.DrawTabs(C); }
    // The skinned scroller of a row of tabs too long for the control; null
    // while the tabs fit.
    TkxSkinUpDown* SkinUpDown() const { return FScroller.UpDown(); }
    Integer GetPosition() { return FScroller.GetPosition(); }
    Integer GetInVisibleItemCount() { return FScroller.GetInVisibleItemCount(); }
    void CheckScroll();
    void CheckControlsBackground();

    // The skin copy the sheets paint from.
    const TkxTabSkin& Skin() const { return FSkin; }
    TkxTabPainter& Painter() { return FPainter; }
    Integer ActiveTab() const { return FActiveTab; }
    Integer ActiveTabIndex() const { return FActiveTabIndex; }

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;
    void WndProc(TMessage& Message) override;

    // TkxTabStripHost
    TCustomTabControl* TabControl() override { return this; }
    Integer VisibleTabCount() override;
    TRect TabItemRect(Integer I) override { return GetItemRect(I); }
    String TabCaption(Integer I) override;
    Integer TabImage(Integer I) override;
    bool TabEnabled(Integer I) override;
    TkxTabCloseState* TabCloseState(Integer I) override;
    Integer SelectedTab() override { return TabIndex(); }
    Integer HotTab() override { return FActiveTabIndex; }
    TRect PageArea() override { return DisplayRect(); }
    String ButtonTabRecord() override { return FButtonTabSkinDataName; }
    bool TabsHidden() override { return FHideTabs; }
    bool FrameHidden() override { return FHideBorder; }
    TTabPosition TabPos() override { return TabPosition(); }
    TTabStyle TabStyle() override { return Style(); }
    bool IsMultiLine() override { return MultiLine(); }
    Integer FixedTabHeight() override { return TabHeight(); }
    Integer TabEventIndex(Integer I) override;

protected:
    void CreateWnd() override;
    void PaintWindow(HDC DC) override;
    void Change() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;
    void WMPaint(TWMPaint& Message);
    void WMEraseBkgnd(TMessage& Message);
    void WMSizeMsg(TMessage& Message);
    void WMHScroll(TMessage& Message);
    void WMCheckParentBG(TMessage& Message);
    void CMSENCPaint(TMessage& Message);
    void CMMouseLeave(TMessage& Message);

private:
    // The page of visible tab I, null when there is none.
    TTabSheet* PageOfTab(Integer I) const;
    TkxSkinCustomTabSheet* SkinPageOfTab(Integer I) const;
    void AdjustPageArea(TRect& R);
    void CorrectItemRect(TRect& R);
    // Adds Delta to the room the native control keeps in each tab.
    void GrowReservedRoom(Integer Delta);
    void HotCloseButton(TShiftState Shift, Integer X, Integer Y, bool Down);

    TkxSkinDataLink FSD{this, "tab"};
    TkxTabSkin FSkin;
    TkxTabOptions FOpt;
    TkxTabPainter FPainter{*this, FSD, FSkin, FOpt};
    TkxTabScroller FScroller{*this, FSD, FSkin, {.CountsOwnWidth = false, .FreesWhenMultiLine = true}};
    std::unique_ptr<TFont> FDefaultFont;
    std::unique_ptr<TCustomImageList> FTempImages;
    Integer FDefaultItemHeight = 20;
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

class TkxSkinTabControl : public TTabControl, public TkxTabStripHost {
    KX_MESSAGE_MAP(TkxSkinTabControl, TTabControl)

    explicit TkxSkinTabControl(TComponent* AOwner);
    ~TkxSkinTabControl() override;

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

    TkxCloseEvent2 OnClose;
    TNotifyEvent OnAfterClose;
    TkxDrawSkinTabEvent& OnDrawSkinTab() { return FOpt.OnDrawSkinTab; }

    void GetSkinData();
    void ChangeSkinData();
    void UpDateTabs();
    // The tab height: TabHeight, else the skin's tab picture's, else DefaultItemHeight.
    Integer ItemHeight() const;
    void SetItemSize(Integer W, Integer H);
    TRect GetItemRect(Integer Index);
    void TestActive(Integer X, Integer Y);
    void DoClose();
    Integer GetCloseSize() const;
    void DrawTabs(TCanvas* C) { FPainter.DrawTabs(C); }
    // The skinned scroller of a row of tabs too long for the control; null
    // while the tabs fit.
    TkxSkinUpDown* SkinUpDown() const { return FScroller.UpDown(); }
    Integer GetPosition() { return FScroller.GetPosition(); }
    Integer GetInVisibleItemCount() { return FScroller.GetInVisibleItemCount(); }
    void CheckScroll();
    void CheckControlsBackground();
    // The page background over the whole control from (0, 0).
    void PaintBG(HDC DC);

    const TkxTabSkin& Skin() const { return FSkin; }
    Integer ActiveTab() const { return FActiveTab; }
    // The close-button state of tab I, kept for every tab.
    TkxTabCloseState* TabCloseState(Integer I) override;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;
    void WndProc(TMessage& Message) override;

    TCustomTabControl* TabControl() override { return this; }
    Integer VisibleTabCount() override { return Tabs()->Count(); }
    TRect TabItemRect(Integer I) override { return GetItemRect(I); }
    String TabCaption(Integer I) override { return Tabs()->Strings(I); }
    Integer TabImage(Integer I) override;
    bool TabEnabled(Integer) override { return true; }
    Integer SelectedTab() override { return TabIndex(); }
    Integer HotTab() override { return FActiveTab; }
    TRect PageArea() override;
    Integer UnselectedTextShift() override { return 1; }
    bool IgnoresTabStyle() override { return true; }
    TRect StripPageArea() override;
    TTabPosition TabPos() override { return TabPosition(); }
    TTabStyle TabStyle() override { return Style(); }
    bool IsMultiLine() override { return MultiLine(); }
    Integer FixedTabHeight() override { return TabHeight(); }

protected:
    void CreateWnd() override;
    void PaintWindow(HDC DC) override;
    void Change() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void WMPaint(TWMPaint& Message);
    void WMEraseBkgnd(TMessage& Message);
    void WMSizeMsg(TMessage& Message);
    void WMHScroll(TMessage& Message);
    void CMMouseLeave(TMessage& Message);

private:
    void AdjustPageArea(TRect& R);
    void GrowReservedRoom(Integer Delta);
    void HotCloseButton(TShiftState Shift, Integer X, Integer Y, bool Down);

    TkxSkinDataLink FSD{this, "tab"};
    TkxTabSkin FSkin;
    TkxTabOptions FOpt;
    TkxTabPainter FPainter{*this, FSD, FSkin, FOpt};
    TkxTabScroller FScroller{*this, FSD, FSkin, {.CountsOwnWidth = true, .FreesWhenMultiLine = false}};
    std::unique_ptr<TFont> FDefaultFont;
    std::unique_ptr<TCustomImageList> FTempImages;
    std::vector<TkxTabCloseState> FCloseStates;
    Integer FDefaultItemHeight = 20;
    Integer FActiveTab = -1, FOldActiveTab = -1;
    bool FFromWMPaint = false;
};

} // namespace kx
