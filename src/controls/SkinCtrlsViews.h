// The skinned views: the header control, the tree view, the list view and
// the rich edit.
// They stand on the platform's common controls (not on TkxSkinControl) and
// carry their own skin link. The tree and list views replace their native
// scroll bars by two external skinned scroll bars that they keep in step
// both ways; the list view paints its header child itself, through a hook
// on the header's window procedure.
#pragma once

#include <functional>
#include <memory>

#include "platform/controls/ComCtrlsRichEdit.h"
#include "platform/controls/ComCtrlsViews.h"
#include "controls/SkinCtrlsRange.h"

namespace kx {

namespace skinctrls {
// A header record's copy: the button record named Name, else
// "resizetoolbutton"; Present is false without one (built-in look).
struct TkxHeaderLook : TkxFontLook {
    bool Present = false;
    TkxNinePartGeometry G;
    TkxStretchRules Rules;
    TRect SkinRect{}, ActiveSkinRect{}, DownSkinRect{};
    TBitmap* Picture = nullptr;
    TColor ActiveFontColor = 0, DownFontColor = 0;

    // Takes the record (index Index, or -1 for none) as the header uses it.
    void Take(const TkxSkinData* SD, Integer Index);
    // A record with a left-bottom point is drawn nine-part, else three-part.
    bool NinePart() const { return G.LBPoint.X != 0 || G.LBPoint.Y != 0; }
    // The record's picture part R rendered into B at W x H: nine-part, or
    // three-part across at the skin rectangle's height.
    void Render(const TRect& R, TBitmap* B, Integer W, Integer H) const;
    // The content rectangle of an image W x H: the client rectangle with
    // its right and bottom margins kept.
    TRect Content(Integer W, Integer H) const;
};
// The index of the header record: Name, else "resizetoolbutton"; -1 without.
Integer HeaderRecordIndex(const TkxSkinData* SD, const String& Name);
// The caption of a section in R: with a valid image of Images, the image
// and the caption 10 pixels right of it as one group, else the caption
// alone; shortened with an ellipsis to fit, and placed by Alignment only
// when it was not shortened (a right-aligned caption without image ends
// RightGap before R's right edge); vertically centred, clipped to R.
void DrawSectionContent(TCanvas* C, const TRect& R, const String& Caption, TAlignment Alignment,
                        TCustomImageList* Images, Integer ImageIndex, Integer FontHeight, Integer RightGap);
// Points a view's external scroll bar Bar at Value, moving View's free
// notification along. The bar left behind no longer reports to View, which
// may go before it; a new one is enabled, hidden until View needs it, and
// reports its changes to OnChange.
void LinkViewScrollBar(TComponent* View, TkxSkinScrollBar*& Bar, TkxSkinScrollBar* Value, TNotifyEvent OnChange);
} // namespace skinctrls

// ---------------------------------------------------------------------------
// Header control.

class TkxSkinHeaderControl;
using TkxCustomDrawSkinSectionEvent =
    std::function<void(TkxSkinHeaderControl* HeaderControl, THeaderSection* Section, const TRect& Rect, bool Active,
                       bool Pressed, TCanvas* Cnvs)>;

class TkxSkinHeaderControl : public THeaderControl {
    KX_MESSAGE_MAP(TkxSkinHeaderControl, THeaderControl)

    explicit TkxSkinHeaderControl(TComponent* AOwner);
    ~TkxSkinHeaderControl() override;

    TkxSkinData* SkinData() const { return FSD; }
    void SetSkinData(TkxSkinData* Value);
    const String& SkinDataName() const { return FSD.Name; }
    void SetSkinDataName(const String& Value) { FSD.Name = Value; }
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value);
    bool UseSkinFont() const { return FUseSkinFont; }
    void SetUseSkinFont(bool Value) { FUseSkinFont = Value; }
    Integer DefaultHeight() const { return FDefaultHeight; }
    void SetDefaultHeight(Integer Value);

    void GetSkinData();
    void ChangeSkinData();
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void WndProc(TMessage& Message) override;
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

    // The header item's rectangle (the one at display position Index with
    // DragReorder).
    TRect GetSkinItemRect(Integer Index) const;
    TRect DrawSkinSection(TCanvas* Cnvs, Integer Index, bool Active, bool Pressed);
    void DrawSkinSectionR(TCanvas* Cnvs, THeaderSection* Section, const TRect& R, bool Active, bool Pressed);

    TSectionNotifyEvent OnSkinSectionClick;
    TkxCustomDrawSkinSectionEvent OnDrawSkinSection;

    Integer FActiveSection = -1;
    Integer FOldActiveSection = -1;
    bool FDown = false;
    bool InDivider = false;
    bool FDownInDivider = false;
    bool FInTracking = false;
    Integer FIndex = -1;
    skinctrls::TkxHeaderLook Look;

protected:
    void CreateWnd() override;
    virtual void PaintWindow(HDC DC) override;
    void DrawSection(THeaderSection* Section, const TRect& Rect, bool Pressed) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void TestActive(Integer X, Integer Y);
    void WMPaint(TWMPaint& Message);
    void WMEraseBkgnd(TMessage& Message);
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void CMSENCPaint(TMessage& Message);

private:
    // The section at display position Index.
    THeaderSection* SectionAt(Integer Index) const;
    Integer HeightTaken() const;
    Integer FontHeightOf(TCanvas* C) const;

    TkxSkinDataLink FSD{this, "header"};
    std::unique_ptr<TFont> FDefaultFont;
    bool FUseSkinFont = true;
    Integer FDefaultHeight = 0;
    // The height asked, which a three-part record overrides while it lasts.
    TkxAskedSize FAsked;
};

// ---------------------------------------------------------------------------
// What the tree and list views share over the platform view each stands on:
// the skin link, the built-in font and colour used without a record, the
// names of the records the items are drawn from, and the two external
// scroll bars kept in step with the view.

template <class TPlatformView>
class TkxSkinViewCore : public TPlatformView {
public:
    using TMessageMapBase = TPlatformView;
    static const TMessageMap& ClassMessageMap();
    const TMessageMap& GetMessageMap() const override { return ClassMessageMap(); }

    ~TkxSkinViewCore() override {
        // The bars outlive the view; they must not call back into it.
        skinctrls::LinkViewScrollBar(this, FVScrollBar, nullptr, nullptr);
        skinctrls::LinkViewScrollBar(this, FHScrollBar, nullptr, nullptr);
    }

    TkxSkinData* SkinData() const { return FSD; }
    void SetSkinData(TkxSkinData* Value) {
        if (FSD.Set(Value)) ChangeSkinData();
    }
    const String& SkinDataName() const { return FSD.Name; }
    void SetSkinDataName(const String& Value) { FSD.Name = Value; }
    const String& ItemSkinDataName() const { return FItemSkinDataName; }
    void SetItemSkinDataName(const String& Value) { FItemSkinDataName = Value; }
    const String& CheckSkinDataName() const { return FCheckSkinDataName; }
    void SetCheckSkinDataName(const String& Value) { FCheckSkinDataName = Value; }
    bool DrawSkin() const { return FDrawSkin; }
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    // Without a record the view takes the value at once.
    void SetDefaultFont(TFont* Value) {
        FDefaultFont->Assign(Value);
        if (FIndex < 0) this->Font()->Assign(Value);
    }
    TColor DefaultColor() const { return FDefaultColor; }
    void SetDefaultColor(TColor Value) {
        FDefaultColor = Value;
        if (FIndex < 0) this->SetColor(Value);
    }
    bool UseSkinFont() const { return FUseSkinFont; }
    void SetUseSkinFont(bool Value) { FUseSkinFont = Value; }
    TkxSkinScrollBar* VScrollBar() const { return FVScrollBar; }
    void SetVScrollBar(TkxSkinScrollBar* Value) {
        skinctrls::LinkViewScrollBar(this, FVScrollBar, Value, [this](TObject* Sender) { VScrollChange(Sender); });
        UpDateScrollBars();
    }
    TkxSkinScrollBar* HScrollBar() const { return FHScrollBar; }
    void SetHScrollBar(TkxSkinScrollBar* Value) {
        skinctrls::LinkViewScrollBar(this, FHScrollBar, Value, [this](TObject* Sender) { HScrollChange(Sender); });
        UpDateScrollBars();
    }

    virtual void ChangeSkinData() = 0;
    virtual void UpDateScrollBars() = 0;

    void Notification(TComponent* AComponent, TOperation Operation) override {
        TPlatformView::Notification(AComponent, Operation);
        if (Operation != opRemove) return;
        if (FSD.NotifyReSkin(AComponent, Operation)) ChangeSkinData();
        if (AComponent == FVScrollBar) FVScrollBar = nullptr;
        if (AComponent == FHScrollBar) FHScrollBar = nullptr;
    }

    bool FInCheckScrollBars = false;
    Integer FIndex = -1;

protected:
    TkxSkinViewCore(TComponent* AOwner, const char* ASkinDataName)
        : TPlatformView(AOwner), FSD(this, ASkinDataName), FDefaultFont(std::make_unique<TFont>()) {
        FDefaultFont->SetName("Tahoma");
        FDefaultFont->SetHeight(13);
        // A view without a record shows its default font, whether it never
        // had a skin or its skin went: the same view either way.
        this->Font()->Assign(FDefaultFont.get());
    }

    TkxSkinDataLink FSD;
    String FItemSkinDataName = "listbox";
    String FCheckSkinDataName = "checkbox";
    bool FDrawSkin = false;
    std::unique_ptr<TFont> FDefaultFont;
    TColor FDefaultColor = clWindow;
    bool FUseSkinFont = true;
    TkxSkinScrollBar* FVScrollBar = nullptr;
    TkxSkinScrollBar* FHScrollBar = nullptr;

    // No frame of its own: the external bars stand beside the view.
    void WMNCCalcSize(TMessage& Message) { Message.Result = 0; }
    void WMNCPaint(TMessage& Message) { Message.Result = 0; }
    void WMNCHitTest(TMessage& Message) { Message.Result = HTCLIENT; }
    // The bars show and hide with the view.
    void CMVisibleChanged(TMessage& Message);
    void CMSENCPaint(TMessage& Message);

    // The steps of UpDateScrollBars: a bar shown or hidden as the view's
    // range asks (Changed notes that one was), then the corner left to the
    // vertical bar while both show and, after a change, an aligned view's
    // parent re-aligned.
    void showScrollBar(TkxSkinScrollBar* Bar, bool Visible, bool& Changed);
    void endScrollBarsUpdate(bool Changed);

private:
    // The bar moved: the view follows it.
    virtual void VScrollChange(TObject* Sender) = 0;
    virtual void HScrollChange(TObject* Sender) = 0;
};

extern template class TkxSkinViewCore<TCustomTreeView>;
extern template class TkxSkinViewCore<TCustomListView>;

// ---------------------------------------------------------------------------
// Tree view.

class TkxSkinCustomTreeView : public TkxSkinViewCore<TCustomTreeView> {
public:
    explicit TkxSkinCustomTreeView(TComponent* AOwner);
    ~TkxSkinCustomTreeView() override;

    virtual void SetDrawSkin(bool Value);
    TCustomImageList* ButtonImageList() const { return FButtonImageList; }
    void SetButtonImageList(TCustomImageList* Value) { ReplaceLink(FButtonImageList, Value); }
    Integer ButtonExpandImageIndex() const { return FButtonExpandImageIndex; }
    void SetButtonExpandImageIndex(Integer Value) { FButtonExpandImageIndex = Value; }
    Integer ButtonNoExpandImageIndex() const { return FButtonNoExpandImageIndex; }
    void SetButtonNoExpandImageIndex(Integer Value) { FButtonNoExpandImageIndex = Value; }

    void ChangeSkinData() override;
    void UpDateScrollBars() override;
    void DrawButton(TRect R, TTreeNode* Node);
    void DrawImage(const TRect& R, Integer Index);
    void NewAdvancedCustomDrawItem(TCustomTreeView* Sender, TTreeNode* Node, TCustomDrawState State,
                                   TCustomDrawStage Stage, bool& PaintImages, bool& DefaultDraw);

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void WndProc(TMessage& Message) override;

    std::unique_ptr<TBitmap> FExpandImage, FNoExpandImage;
    TColor FLineColor = clGray;
    TColor FButtonColor = clGray;
    Integer FButtonSize = 5;
    HIMAGELIST FThirdImages = nullptr;
    Integer FThirdImageWidth = 0, FThirdImageHeight = 0, FThirdImagesCount = 0;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Change(TTreeNode* Node) override;

private:
    void VScrollChange(TObject* Sender) override;
    void HScrollChange(TObject* Sender) override;
    // Draws a one-pixel line from X1 (inclusive) to X2 (exclusive) at Y
    // whose second half fades out.
    void FadedLine(Integer X1, Integer X2, Integer Y);

    TCustomImageList* FButtonImageList = nullptr;
    Integer FButtonExpandImageIndex = 1;
    Integer FButtonNoExpandImageIndex = 0;
};

class TkxSkinTreeView : public TkxSkinCustomTreeView {
public:
    using TkxSkinCustomTreeView::TkxSkinCustomTreeView;
};

// ---------------------------------------------------------------------------
// List view.

using TkxDrawHeaderSectionEvent = std::function<void(TCanvas* Cnvs, TListColumn* Column, bool Pressed, const TRect& R)>;
using TkxDrawSkinSubItemEvent = std::function<void(TObject* Sender, TListItem* Item, Integer SubItemIndex,
                                                   TCustomDrawState State, TCanvas* ACanvas, const TRect& ADrawRect)>;

class TkxSkinCustomListView : public TkxSkinViewCore<TCustomListView> {
    KX_MESSAGE_MAP(TkxSkinCustomListView, TkxSkinViewCore<TCustomListView>)

    explicit TkxSkinCustomListView(TComponent* AOwner);
    ~TkxSkinCustomListView() override;

    const String& HeaderSkinDataName() const { return FHeaderSkinDataName; }
    void SetHeaderSkinDataName(const String& Value) { FHeaderSkinDataName = Value; }
    virtual void SetDrawSkin(bool Value);
    bool DrawSkinLines() const { return FDrawSkinLines; }
    void SetDrawSkinLines(bool Value);

    void ChangeSkinData() override;
    void HGetSkinData();
    void DrawHeaderSection(TCanvas* Cnvs, TListColumn* Column, bool Active, bool Pressed, const TRect& R);
    TRect GetHeaderSectionRect(Integer Index) const;
    void PaintHeader(HDC DC);
    void UpDateScrollBars() override;
    void NewCustomDrawItem(TCustomListView* Sender, TListItem* Item, TCustomDrawState State, bool& DefaultDraw);

    void Loaded() override;
    void WndProc(TMessage& Message) override;

    TkxDrawHeaderSectionEvent OnDrawHeaderSection;
    TkxDrawSkinSubItemEvent OnDrawSkinSubItem;

    HWND FHeaderHandle = nullptr;
    // The list view's link in the header window's subclass chain.
    static LRESULT HeaderSubclass(HWND Wnd, UINT Msg, WPARAM W, LPARAM L, UINT_PTR Id, DWORD_PTR Ref);
    Integer FActiveSection = -1;
    bool FHeaderDown = false;
    bool FDevDown = false;
    Integer FHIndex = -1;
    skinctrls::TkxHeaderLook HLook;
    TColor FLineColor = clGray;
    HIMAGELIST FThirdImages = nullptr;
    bool FromSB = false;
    Integer FOldVScrollBarPos = 0;
    Integer FOldHScrollBarPos = 0;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Change(TListItem* Item, Integer Change) override;
    void HeaderWndProc(TMessage& Message);
    void CMSEPaint(TMessage& Message);

private:
    void HookHeader(HWND Header);
    void UnhookHeader();
    void VScrollChange(TObject* Sender) override;
    void HScrollChange(TObject* Sender) override;
    void DrawSubItems(TCanvas* C, TListItem* Item, const TRect& Bounds, Integer DX, Integer DY, TCustomDrawState State,
                      bool OnSelection);

    String FHeaderSkinDataName = "header";
    bool FDrawSkinLines = false;
};

class TkxSkinListView : public TkxSkinCustomListView {
public:
    using TkxSkinCustomListView::TkxSkinCustomListView;
};

// ---------------------------------------------------------------------------
// Rich edit: font and background colour from its record, an optional
// wallpaper or the parent's image behind the text, no border, and two
// external skinned scroll bars that follow the native scrolling.

class TkxSkinRichEdit : public TCustomRichEdit {
    KX_MESSAGE_MAP(TkxSkinRichEdit, TCustomRichEdit)

    explicit TkxSkinRichEdit(TComponent* AOwner);
    ~TkxSkinRichEdit() override;

    TkxSkinData* SkinData() const { return FSD; }
    void SetSkinData(TkxSkinData* Value);
    const String& SkinDataName() const { return FSD.Name; }
    void SetSkinDataName(const String& Value) { FSD.Name = Value; }
    bool SkinSupport() const { return FSkinSupport; }
    void SetSkinSupport(bool Value) { FSkinSupport = Value; }
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value);
    TColor DefaultColor() const { return FDefaultColor; }
    void SetDefaultColor(TColor Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TBitmap* Wallpaper() const { return FWallpaper.get(); }
    void SetWallPaper(TBitmap* Value);
    bool WallpaperStretch() const { return FWallpaperStretch; }
    void SetWallPaperStretch(bool Value);
    TkxSkinScrollBar* VScrollBar() const { return FVScrollBar; }
    void SetVScrollBar(TkxSkinScrollBar* Value);
    TkxSkinScrollBar* HScrollBar() const { return FHScrollBar; }
    void SetHScrollBar(TkxSkinScrollBar* Value);

    void ChangeSkinData();
    void UpDateScrollBars();
    void DrawBackGround(TCanvas* Cnvs);
    bool HScrollDisabled() const;
    bool VScrollDisabled() const;

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void WndProc(TMessage& Message) override;

    Integer FIndex = -1;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Change() override;
    void WMEraseBkgnd(TMessage& Message);
    void WMNCCalcSize(TMessage& Message);
    void WMNCHitTest(TMessage& Message);
    void WMCheckParentBG(TMessage& Message);

private:
    void VScrollChange(TObject* Sender);
    void HScrollChange(TObject* Sender);
    void VScrollUp(TObject* Sender);
    void VScrollDown(TObject* Sender);

    TkxSkinDataLink FSD{this, "richedit"};
    bool FSkinSupport = false;
    std::unique_ptr<TFont> FDefaultFont;
    TColor FDefaultColor = clWindow;
    bool FTransparent = false;
    std::unique_ptr<TBitmap> FWallpaper;
    bool FWallpaperStretch = false;
    TkxSkinScrollBar* FVScrollBar = nullptr;
    TkxSkinScrollBar* FHScrollBar = nullptr;
};

} // namespace kx
