// Skinned controls: the windowed and windowless bases that tie a control to
// a skin record, build its whole image off-screen (from the record's picture
// or in the built-in look), mix it with the parent's image when asked, and
// re-skin when the skin changes.
#pragma once

#include <memory>

#include "platform/controls/Controls.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/graphics/Graphics.h"
#include "graphics/KXUtilsImages.h"
#include "graphics/KXUtilsPaint.h"
#include "skindata/KXUtilsSystem.h"
#include "skindata/SkinData.h"
#include "skindata/SkinDataRecordsAll.h"

namespace kx {

// The press rules that the push and speed buttons share (SkinCtrlsInternal.h).
namespace skinctrls {
template <class B> struct TButtonPress;
}

// The image-grid menu of the forms layer, whose chosen item a button can show.
class TkxSkinImagesMenu;

// Library messages the skinned controls answer.
constexpr UINT WM_CHECKPARENTBG = 1284;
constexpr UINT CM_SEPAINT = 0xB1C8;
constexpr UINT CM_SENCPAINT = 0xB1C9;
constexpr UINT CM_BEPAINT = 0xBC4A;
constexpr UINT CM_BENCPAINT = 0xBC4B;
// The one request tag outside code puts in LParam of CM_BEPAINT and
// CM_BENCPAINT (and gets back when the receiver painted), and the one reply
// of CM_SENCPAINT and CM_SEPAINT, for the whole library.
constexpr LRESULT KX_PAINTREQUEST_TAG = 0x4B585054;   // "KXPT"
constexpr LRESULT KX_PAINTREQUEST_REPLY = 0x4B585052; // "KXPR"

// Posted by a button to itself so that its glow frame shows after the
// mouse-enter handling has finished, and hides after the leave handling.
constexpr UINT WM_SHOWLAYER = 1424;
constexpr UINT WM_HIDELAYER = 1425;

// Fixed colours of the built-in look.
constexpr TColor kxDefFrameHotColor = 0xB76B3B;
constexpr TColor kxDefHotColor = 0xF3D4C1;
constexpr TColor kxDefDownColor = 0xE4BCA2;

// The resize mode of a nine-part record's values.
Integer kxGetResizeMode(const TRect& SkinRect, const TPoint& RTPt, const TPoint& LBPt, const TPoint& RBPt);

class TkxSkinControl : public TCustomControl {
    KX_MESSAGE_MAP(TkxSkinControl, TCustomControl)

    explicit TkxSkinControl(TComponent* AOwner);
    ~TkxSkinControl() override;

    TkxSkinData* SkinData() const { return FSD; }
    virtual void SetSkinData(TkxSkinData* Value);
    const String& SkinDataName() const { return FSkinDataName; }
    virtual void SetSkinDataName(const String& Value);
    const String& AreaName() const { return FAreaName; }
    void SetAreaName(const String& Value) { FAreaName = Value; }
    bool DrawDefault() const { return FDrawDefault; }
    void SetDrawDefault(bool Value) { FDrawDefault = Value; }
    bool AlphaBlend() const { return FAlphaBlend; }
    virtual void SetAlphaBlend(bool Value);
    Byte AlphaBlendValue() const { return FAlphaBlendValue; }
    virtual void SetAlphaBlendValue(Byte Value);
    bool UseSkinCursor() const { return FUseSkinCursor; }
    void SetUseSkinCursor(bool Value) { FUseSkinCursor = Value; }
    const String& HintTitle() const { return FHintTitle; }
    void SetHintTitle(const String& Value) { FHintTitle = Value; }
    Integer HintImageIndex() const { return FHintImageIndex; }
    void SetHintImageIndex(Integer Value) { FHintImageIndex = Value; }
    TCustomImageList* HintImageList() const { return FHintImageList; }
    void SetHintImageList(TCustomImageList* Value);
    // The position of the record in the skin's control records, -1 without one.
    Integer SkinIndex() const { return FIndex; }

    virtual void GetSkinData();
    virtual void ChangeSkinData();
    virtual void BeforeChangeSkinData();
    virtual void CheckParentBackground();
    void CheckControlsBackground();
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // True only while the WM_PAINT handling runs.
    bool FromWMPaint = false;
    Integer CursorIndex = -1;

protected:
    void Paint() override;
    virtual void CreateControlDefaultImage(TBitmap* B) { (void)B; }
    virtual void CreateControlSkinImage(TBitmap* B) { (void)B; }
    // Draws the finished image B, mixed with the parent's image when
    // AlphaBlend is on.
    void PaintImage(TBitmap* B);
    bool Designing() const { return ComponentState().Contains(csDesigning); }
    void ApplySkinCursor();

    void WMMOVE(TWMMove& Message);
    void WMEraseBkgnd(TWMEraseBkgnd& Message);
    void WMPaint(TWMPaint& Message);
    void WMCHECKPARENTBG(TMessage& Message);

    TkxSkinData* FSD = nullptr;
    String FAreaName;
    String FSkinDataName;
    HRGN FRgn = nullptr;
    bool FDrawDefault = true;
    bool FAlphaBlend = false;
    Byte FAlphaBlendValue = 200;
    bool FUseSkinCursor = false;
    String FHintTitle;
    Integer FHintImageIndex = 0;
    TCustomImageList* FHintImageList = nullptr;
    Integer FIndex = -1;
};

class TkxSkinCustomControl : public TkxSkinControl {
    KX_MESSAGE_MAP(TkxSkinCustomControl, TkxSkinControl)

    explicit TkxSkinCustomControl(TComponent* AOwner);
    ~TkxSkinCustomControl() override;

    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value);
    bool UseSkinFont() const { return FUseSkinFont; }
    void SetUseSkinFont(bool Value) { FUseSkinFont = Value; }
    Integer DefaultWidth() const { return FDefaultWidth; }
    void SetDefaultWidth(Integer Value);
    Integer DefaultHeight() const { return FDefaultHeight; }
    void SetDefaultHeight(Integer Value);
    bool ForcebackGround() const { return FForceBackground; }
    void SetForcebackGround(bool Value) { FForceBackground = Value; }
    bool DrawbackGround() const { return FDrawbackground; }
    void SetDrawbackGround(bool Value) { FDrawbackground = Value; }

    TRect RealClientRect() const { return NewClRect; }
    Integer RealClientWidth() const { return RectWidth(NewClRect); }
    Integer RealClientHeight() const { return RectHeight(NewClRect); }
    Integer RealClientLeft() const { return NewClRect.Left; }
    Integer RealClientTop() const { return NewClRect.Top; }

    void GetSkinData() override;
    void ChangeSkinData() override;
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    virtual void DefaultFontChange() {}
    virtual void CalcSize(Integer& W, Integer& H);
    virtual void SetControlRegion();
    Integer GetResizeMode() const;
    TRect GetNewRect(const TRect& R) const;
    void CreateSkinControlImage(TBitmap* B, TBitmap* APicture, const TRect& R);

    TPoint LTPt{}, RTPt{}, LBPt{}, RBPt{};
    TRect SkinRect{};
    TRect ClRect{};
    TPoint NewLTPoint{}, NewRTPoint{}, NewLBPoint{}, NewRBPoint{};
    TRect NewClRect{};
    TBitmap* Picture = nullptr;
    TBitmap* MaskPicture = nullptr;
    Integer ResizeMode = -1;
    bool StretchEffect = false;
    bool LeftStretch = false, TopStretch = false, RightStretch = false, BottomStretch = false;
    TkxStretchType StretchType = kxstFull;

protected:
    void Paint() override;
    void CreateWnd() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void CreateControlRegion();

    bool FForceBackground = false;
    bool FDrawbackground = true;
    bool FUseSkinFont = true;
    Integer FDefaultWidth = 0;
    Integer FDefaultHeight = 0;
    std::unique_ptr<TFont> FDefaultFont;

private:
    void paintForcedBackground();
    void defaultFontChanged(TObject* Sender);
};

// The windowless twins: painted on the parent's surface inside its paint.
class TkxGraphicSkinControl : public TGraphicControl {
    KX_MESSAGE_MAP(TkxGraphicSkinControl, TGraphicControl)

    explicit TkxGraphicSkinControl(TComponent* AOwner);
    ~TkxGraphicSkinControl() override;

    TkxSkinData* SkinData() const { return FSD; }
    virtual void SetSkinData(TkxSkinData* Value);
    const String& SkinDataName() const { return FSkinDataName; }
    void SetSkinDataName(const String& Value) { FSkinDataName = Value; }
    const String& AreaName() const { return FAreaName; }
    void SetAreaName(const String& Value) { FAreaName = Value; }
    bool DrawDefault() const { return FDrawDefault; }
    void SetDrawDefault(bool Value) { FDrawDefault = Value; }
    bool AlphaBlend() const { return FAlphaBlend; }
    virtual void SetAlphaBlend(bool Value);
    Byte AlphaBlendValue() const { return FAlphaBlendValue; }
    virtual void SetAlphaBlendValue(Byte Value);
    bool UseSkinCursor() const { return FUseSkinCursor; }
    void SetUseSkinCursor(bool Value) { FUseSkinCursor = Value; }
    const String& HintTitle() const { return FHintTitle; }
    void SetHintTitle(const String& Value) { FHintTitle = Value; }
    Integer HintImageIndex() const { return FHintImageIndex; }
    void SetHintImageIndex(Integer Value) { FHintImageIndex = Value; }
    TCustomImageList* HintImageList() const { return FHintImageList; }
    void SetHintImageList(TCustomImageList* Value);
    Integer SkinIndex() const { return FIndex; }

    virtual void GetSkinData();
    virtual void ChangeSkinData();
    virtual void BeforeChangeSkinData();
    void Notification(TComponent* AComponent, TOperation Operation) override;

    Integer CursorIndex = -1;

protected:
    void Paint() override;
    virtual void CreateControlDefaultImage(TBitmap* B) { (void)B; }
    virtual void CreateControlSkinImage(TBitmap* B) { (void)B; }
    void PaintImage(TBitmap* B);
    bool Designing() const { return ComponentState().Contains(csDesigning); }
    void ApplySkinCursor();

    void WMCHECKPARENTBG(TMessage& Message);
    void WMMOVE(TWMMove& Message);
    void WMEraseBkgnd(TWMEraseBkgnd& Message);

    TkxSkinData* FSD = nullptr;
    String FAreaName;
    String FSkinDataName;
    bool FDrawDefault = true;
    bool FAlphaBlend = false;
    Byte FAlphaBlendValue = 200;
    bool FUseSkinCursor = false;
    String FHintTitle;
    Integer FHintImageIndex = 0;
    TCustomImageList* FHintImageList = nullptr;
    Integer FIndex = -1;
};

class TkxGraphicSkinCustomControl : public TkxGraphicSkinControl {
    KX_MESSAGE_MAP(TkxGraphicSkinCustomControl, TkxGraphicSkinControl)

    explicit TkxGraphicSkinCustomControl(TComponent* AOwner);
    ~TkxGraphicSkinCustomControl() override;

    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value);
    bool UseSkinFont() const { return FUseSkinFont; }
    void SetUseSkinFont(bool Value) { FUseSkinFont = Value; }
    Integer DefaultWidth() const { return FDefaultWidth; }
    void SetDefaultWidth(Integer Value);
    Integer DefaultHeight() const { return FDefaultHeight; }
    void SetDefaultHeight(Integer Value);

    TRect RealClientRect() const { return NewClRect; }
    Integer RealClientWidth() const { return RectWidth(NewClRect); }
    Integer RealClientHeight() const { return RectHeight(NewClRect); }
    Integer RealClientLeft() const { return NewClRect.Left; }
    Integer RealClientTop() const { return NewClRect.Top; }

    void GetSkinData() override;
    void ChangeSkinData() override;
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    virtual void DefaultFontChange() {}
    virtual void CalcSize(Integer& W, Integer& H);
    Integer GetResizeMode() const;
    TRect GetNewRect(const TRect& R) const;
    void CreateSkinControlImage(TBitmap* B, TBitmap* APicture, const TRect& R);

    TPoint LTPt{}, RTPt{}, LBPt{}, RBPt{};
    TRect SkinRect{};
    TRect ClRect{};
    TPoint NewLTPoint{}, NewRTPoint{}, NewLBPoint{}, NewRBPoint{};
    TRect NewClRect{};
    TBitmap* Picture = nullptr;
    Integer ResizeMode = -1;
    bool StretchEffect = false;
    bool LeftStretch = false, TopStretch = false, RightStretch = false, BottomStretch = false;
    TkxStretchType StretchType = kxstFull;

protected:
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;

    Integer FDefaultWidth = 0;
    Integer FDefaultHeight = 0;
    bool FUseSkinFont = true;
    std::unique_ptr<TFont> FDefaultFont;

private:
    void defaultFontChanged(TObject* Sender);
};

KX_ENUM(TkxButtonLayout, blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom);

using TkxNumGlyphs = Integer; // 1 .. 4
using TkxButtonPaintEvent = std::function<void(TObject* Sender, TCanvas* Cnvs, const TRect& R, bool ADown,
                                               bool AMouseIn, bool& DrawDefault)>;

// The windowed push button, painted from the record "button".
class TkxSkinButton : public TkxSkinCustomControl {
    template <class B> friend struct skinctrls::TButtonPress;
    KX_MESSAGE_MAP(TkxSkinButton, TkxSkinCustomControl)

    explicit TkxSkinButton(TComponent* AOwner);
    ~TkxSkinButton() override;

    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool CheckedMode() const { return FCheckedMode; }
    void SetCheckedMode(bool Value);
    TCustomImageList* ImageList() const { return FImageList; }
    void SetImageList(TCustomImageList* Value);
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value);
    bool UseSkinSize() const { return FUseSkinSize; }
    void SetUseSkinSize(bool Value) { FUseSkinSize = Value; }
    bool UseSkinFontColor() const { return FUseSkinFontColor; }
    void SetUseSkinFontColor(bool Value) { FUseSkinFontColor = Value; }
    bool RepeatMode() const { return FRepeatMode; }
    void SetRepeatMode(bool Value) { FRepeatMode = Value; }
    Integer RepeatInterval() const { return FRepeatInterval; }
    void SetRepeatInterval(Integer Value) { FRepeatInterval = Value; }
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
    bool CanFocused() const { return FCanFocused; }
    void SetCanFocused(bool Value);
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    Integer GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Integer Value);
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* Value);
    TkxNumGlyphs NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(TkxNumGlyphs Value);
    Integer Margin() const { return FMargin; }
    void SetMargin(Integer Value);
    Integer Spacing() const { return FSpacing; }
    void SetSpacing(Integer Value);
    TkxButtonLayout Layout() const { return FLayout; }
    void SetLayout(TkxButtonLayout Value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    bool AlwaysShowLayeredFrame() const { return FAlwaysShowGlowFrame; }
    void SetAlwaysShowLayeredFrame(bool Value) { FAlwaysShowGlowFrame = Value; }
    bool MouseIn() const { return FMouseIn; }
    Double MorphKf() const { return FMorphKf; }
    // The image-grid menu whose chosen item the button shows (published by
    // the menu button); a change of that item repaints the button.
    TkxSkinImagesMenu* SkinImagesMenu() const { return FSkinImagesMenu; }
    void SetSkinImagesMenu(TkxSkinImagesMenu* Value);
    bool UseImagesMenuImage() const { return FUseImagesMenuImage; }
    void SetUseImagesMenuImage(bool Value) { FUseImagesMenuImage = Value; }
    bool UseImagesMenuCaption() const { return FUseImagesMenuCaption; }
    void SetUseImagesMenuCaption(bool Value) { FUseImagesMenuCaption = Value; }

    // OnClick (inherited field) is the button's own click event.
    TkxButtonPaintEvent OnPaint;

    virtual void ButtonClick();
    void RefreshButton();
    void ShowLayer();
    void HideLayer();
    // The glow frame's window manager.
    TkxLayerManager* LayerManager() const { return FLayerManager.get(); }
    void DrawMenuMarker(TCanvas* Cnvs, const TRect& R, bool AActive, bool ADown);
    // The frame of the animation shown, from 1; 0 while none runs.
    Integer CurrentFrame = 0;
    void GetSkinData() override;
    void ChangeSkinData() override;
    void BeforeChangeSkinData() override;
    void CalcSize(Integer& W, Integer& H) override;
    void Click() override;
    void WndProc(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // Record fields.
    String FontName = "Tahoma";
    TFontStyles FontStyle;
    Integer FontHeight = 13;
    TColor FontColor = 0, ActiveFontColor = 0, DownFontColor = 0, DisabledFontColor = 0;
    TRect ActiveSkinRect{}, DownSkinRect{}, DisabledSkinRect{}, FocusedSkinRect{};
    bool Morphing = false;
    TMorphKind MorphKind = mkDefault;
    TRect AnimateSkinRect{};
    Integer FrameCount = 0;
    Integer AnimateInterval = 25;
    bool ShowFocus = false;
    TRect MenuMarkerFlatRect{}, MenuMarkerRect{}, MenuMarkerActiveRect{}, MenuMarkerDownRect{};
    TColor MenuMarkerTransparentColor = 0;
    Integer GlowLayerPictureIndex = -1, GlowLayerMaskPictureIndex = -1;
    Integer GlowLayerOffsetLeft = 0, GlowLayerOffsetRight = 0, GlowLayerOffsetTop = 0, GlowLayerOffsetBottom = 0;
    Integer GlowLayerShowOffsetX = 0, GlowLayerShowOffsetY = 0, GlowLayerAlphaBlendValue = 255;

    // The next morph step of a focused button jumps to the hot look.
    bool FStopAnimate = false;

protected:
    virtual void CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn);
    void Paint() override;
    void CreateWnd() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override { (void)B; }
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void CMTextChanged(TMessage& Message);
    void CMFocusChanged(TMessage& Message);
    void CMEnabledChanged(TMessage& Message);
    void CMDialogChar(TMessage& Message);
    void CMDialogKey(TMessage& Message);
    void WMEraseBkgnd(TWMEraseBkgnd& Message);
    void WMSetFocus(TMessage& Message);
    void WMKillFocus(TMessage& Message);
    void WMShowLayer(TMessage& Message);
    void WMHideLayer(TMessage& Message);
    void ActionChange(TObject* Sender, bool CheckDefaults) override;

    bool AnimationEnabled() const;
    bool CanAnimate() const;
    void StartAnimate(bool Forward);
    void StopAnimate();
    void AnimateTick();
    bool GlowAvailable() const;
    TRect FrameRect(Integer N) const;

    bool IsFocused();
    bool MorphEnabled() const;
    bool ShowsPressed();
    void ReDrawControl();
    void StartMorph();
    void StopMorph();
    void DoMorph();
    void StartRepeat();
    void StopRepeat();
    void RepeatTick();
    void DrawContent(TCanvas* C, const TRect& R, bool ADown, bool AMouseIn);
    void SetButtonFont(TCanvas* C, bool ADown, bool AMouseIn, bool Skinned);
    Integer GetGlyphNum(bool ADown, bool AMouseIn) const;

    bool FTransparent = false;
    bool FCheckedMode = false;
    bool FStopMouseUp = false;
    bool FAlwaysShowGlowFrame = false;
    bool FSpaceSupport = true;
    bool FUseSkinFontColor = true;
    bool FUseSkinSize = true;
    std::unique_ptr<TTimer> RepeatTimer;
    std::unique_ptr<TTimer> MorphTimer;
    std::unique_ptr<TTimer> AnimateTimer;
    bool AnimateInc = false;
    std::unique_ptr<TkxLayerManager> FLayerManager;
    // The repeat timer's first (500 ms) tick has passed.
    bool FRepeating = false;
    bool FRepeatMode = false;
    Integer FRepeatInterval = 100;
    bool FActive = false;
    bool FAllowAllUp = false, FAllowAllUpCheck = false;
    bool FDefault = false, FCancel = false;
    TModalResult FModalResult = mrNone;
    bool FClicksDisabled = false;
    bool FCanFocused = true;
    Double FMorphKf = 0;
    bool FDown = false, FMouseIn = false, FMouseDown = false;
    Integer FGroupIndex = 0;
    std::unique_ptr<TBitmap> FGlyph;
    TkxNumGlyphs FNumGlyphs = 1;
    Integer FMargin = -1, FSpacing = 1;
    TkxButtonLayout FLayout = blGlyphLeft;
    TCustomImageList* FImageList = nullptr;
    Integer FImageIndex = -1;
    TkxSkinImagesMenu* FSkinImagesMenu = nullptr;
    bool FUseImagesMenuImage = false, FUseImagesMenuCaption = false;
    // Cleared by the destructor, so that code after a click handler can
    // tell whether the handler freed the button.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// The windowless speed button, painted from the record "toolbutton"; a
// flat one shows only its content until the mouse comes over it.
class TkxSkinSpeedButton : public TkxGraphicSkinCustomControl {
    template <class B> friend struct skinctrls::TButtonPress;
    KX_MESSAGE_MAP(TkxSkinSpeedButton, TkxGraphicSkinCustomControl)

    explicit TkxSkinSpeedButton(TComponent* AOwner);
    ~TkxSkinSpeedButton() override;

    bool CheckedMode() const { return FCheckedMode; }
    void SetCheckedMode(bool Value);
    TCustomImageList* ImageList() const { return FButtonImages; }
    void SetImageList(TCustomImageList* Value);
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value);
    bool UseSkinSize() const { return FUseSkinSize; }
    void SetUseSkinSize(bool Value) { FUseSkinSize = Value; }
    bool UseSkinFontColor() const { return FUseSkinFontColor; }
    void SetUseSkinFontColor(bool Value) { FUseSkinFontColor = Value; }
    bool RepeatMode() const { return FRepeatMode; }
    void SetRepeatMode(bool Value) { FRepeatMode = Value; }
    Integer RepeatInterval() const { return FRepeatInterval; }
    void SetRepeatInterval(Integer Value) { FRepeatInterval = Value; }
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    Integer GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Integer Value) { FGroupIndex = Value; }
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value);
    Integer WidthWithCaption() const { return FWidthWithCaption; }
    void SetWidthWithCaption(Integer Value) { FWidthWithCaption = Value; }
    Integer WidthWithoutCaption() const { return FWidthWithoutCaption; }
    void SetWidthWithoutCaption(Integer Value) { FWidthWithoutCaption = Value; }
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* Value);
    TkxNumGlyphs NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(TkxNumGlyphs Value);
    Integer Margin() const { return FMargin; }
    void SetMargin(Integer Value);
    Integer Spacing() const { return FSpacing; }
    void SetSpacing(Integer Value);
    TkxButtonLayout Layout() const { return FLayout; }
    void SetLayout(TkxButtonLayout Value);
    bool MouseIn() const { return FMouseIn; }
    Double MorphKf() const { return FMorphKf; }
    // As the push button's (published by the menu speed button).
    TkxSkinImagesMenu* SkinImagesMenu() const { return FSkinImagesMenu; }
    void SetSkinImagesMenu(TkxSkinImagesMenu* Value);
    bool UseImagesMenuImage() const { return FUseImagesMenuImage; }
    void SetUseImagesMenuImage(bool Value) { FUseImagesMenuImage = Value; }
    bool UseImagesMenuCaption() const { return FUseImagesMenuCaption; }
    void SetUseImagesMenuCaption(bool Value) { FUseImagesMenuCaption = Value; }
    // A colour bar under the image, for the colour pickers.
    bool FDrawColorMarker = false;
    TColor FColorMarkerValue = 0;

    TkxButtonPaintEvent OnPaint;

    virtual void SetTempTransparent(bool Value);
    virtual void ButtonClick();
    void RefreshButton();
    void GetSkinData() override;
    void ChangeSkinData() override;
    void CalcSize(Integer& W, Integer& H) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DrawMenuMarker(TCanvas* Cnvs, const TRect& R, bool AActive, bool ADown, bool AFlat);

    String FontName = "Tahoma";
    TFontStyles FontStyle;
    Integer FontHeight = 13;
    TColor FontColor = 0, ActiveFontColor = 0, DownFontColor = 0, DisabledFontColor = 0;
    TRect ActiveSkinRect{}, DownSkinRect{}, DisabledSkinRect{};
    bool Morphing = false;
    TMorphKind MorphKind = mkDefault;
    TRect AnimateSkinRect{};
    Integer FrameCount = 0;
    Integer AnimateInterval = 25;
    TRect MenuMarkerRect{}, MenuMarkerActiveRect{}, MenuMarkerDownRect{}, MenuMarkerFlatRect{};
    TColor MenuMarkerTransparentColor = 0;
    // The frame of the animation shown, from 1; 0 while none runs.
    Integer CurrentFrame = 0;

protected:
    virtual void CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn);
    bool CanAnimate() const;
    void StartAnimate(bool Forward);
    void StopAnimate();
    void AnimateTick();
    void Paint() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override { (void)B; }
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void ActionChange(TObject* Sender, bool CheckDefaults) override;

    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void CMTextChanged(TMessage& Message);
    void CMEnabledChanged(TMessage& Message);
    void CMDialogChar(TMessage& Message);

    bool MorphEnabled() const;
    bool IsTransparent() const { return !ControlStyle().Contains(csOpaque); }
    bool ShowsPressed() const { return FDown && ((FMouseIn && FGroupIndex == 0) || FGroupIndex != 0); }
    String ShownCaption() const { return FShowCaption ? Caption() : String(); }
    void ReDrawControl();
    void StartMorph();
    void StopMorph();
    void DoMorph();
    void StartRepeat();
    void StopRepeat();
    void RepeatTick();
    void DrawContent(TCanvas* C, const TRect& R, bool ADown, bool AMouseIn);
    Integer GetGlyphNum(bool ADown, bool AMouseIn) const;

    bool FCheckedMode = false, FStopMouseUp = false;
    bool FUseSkinSize = true, FUseSkinFontColor = true;
    TCustomImageList* FButtonImages = nullptr;
    Integer FImageIndex = 0;
    std::unique_ptr<TTimer> RepeatTimer, MorphTimer, AnimateTimer;
    bool AnimateInc = false;
    bool FRepeating = false;
    bool FRepeatMode = false;
    Integer FRepeatInterval = 100;
    bool FFlat = false;
    bool FAllowAllUp = false, FAllowAllUpCheck = false;
    Double FMorphKf = 0;
    bool FDown = false, FMouseIn = false, FMouseDown = false;
    Integer FGroupIndex = 0;
    std::unique_ptr<TBitmap> FGlyph;
    TkxNumGlyphs FNumGlyphs = 1;
    Integer FMargin = -1, FSpacing = 1;
    TkxButtonLayout FLayout = blGlyphLeft;
    Integer FWidthWithCaption = 0, FWidthWithoutCaption = 0;
    bool FShowCaption = true;
    TkxSkinImagesMenu* FSkinImagesMenu = nullptr;
    bool FUseImagesMenuImage = false, FUseImagesMenuCaption = false;
    // Cleared by the destructor, so that the menu's change event, which
    // may outlive the button, repaints only a living one.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

} // namespace kx

// The range controls of this unit.
#include "controls/SkinCtrlsRange.h"
