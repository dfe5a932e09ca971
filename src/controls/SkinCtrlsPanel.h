// Skinned containers: the panel with its caption bar, check box, roll-up
// mode, border styles, background picture and transparent mode; the paint
// panel, the group box and the status bar with its size grip.
#pragma once

#include "controls/SkinCtrlsImageListLink.h"
#include "controls/SkinCtrlsLabel.h"

namespace kx {

// The KX_ENUM line at the end of the namespace lists these values again, so a value added here has
// to be added there too.
enum TkxImagePosition { kxipDefault, kxipLeft };
using TkxSkinPanelNumGlyphs = Integer; // 1 .. 2

class TkxSkinPanel : public TkxSkinCustomControl, public TkxPanelLook {
    // Takes the class and its direct base. The derived controls below name TkxSkinPanel as theirs,
    // so a change of base class has to be made here as well as in the class head.
    KX_MESSAGE_MAP(TkxSkinPanel, TkxSkinCustomControl)

    explicit TkxSkinPanel(TComponent* AOwner);
    ~TkxSkinPanel() override;

    bool EmptyDrawing() const { return FEmptyDrawing; }
    // Stores the flag and nothing more. No repaint is requested, so a change shows only when the
    // panel is next painted.
    void SetEmptyDrawing(bool Value) { FEmptyDrawing = Value; }
    bool RibbonStyle() const { return FRibbonStyle; }
    void SetRibbonStyle(bool Value);
    TkxImagePosition ImagePosition() const { return FImagePosition; }
    void SetImagePosition(TkxImagePosition Value);
    bool TransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(bool Value);
    TCustomImageList* CaptionImageList() const { return FCaptionImage.List(); }
    // A new list, a new index, every change of the list's images and the
    // list's end repaint.
    void SetCaptionImageList(TCustomImageList* Value) { FCaptionImage.SetList(Value); }
    Integer CaptionImageIndex() const { return FCaptionImageIndex; }
    // The index is a field of the panel, but the link gets both the field and the new value, so
    // the update and its repaint are handled in one place.
    void SetCaptionImageIndex(Integer Value) { FCaptionImage.SetIndex(FCaptionImageIndex, Value); }
    Integer RealHeight() const { return FRealHeight; }
    // Only records the number; the control's current height is not touched by this call.
    void SetRealHeight(Integer Value) { FRealHeight = Value; }
    bool AutoEnabledControls() const { return FAutoEnabledControls; }
    void SetAutoEnabledControls(bool Value) { FAutoEnabledControls = Value; }
    bool CheckedMode() const { return FCheckedMode; }
    void SetCheckedMode(bool Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    // The panel keeps ownership through FGlyph, so a caller must not delete the returned bitmap.
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* Value);
    TkxSkinPanelNumGlyphs NumGlyphs() const { return FNumGlyphs; }
    // TkxSkinPanelNumGlyphs is a plain alias of Integer, so the compiler does not hold a caller to
    // the range 1 .. 2.
    void SetNumGlyphs(TkxSkinPanelNumGlyphs Value);
    Integer Spacing() const { return FSpacing; }
    void SetSpacing(Integer Value);
    TAlignment DefaultAlignment() const { return FDefaultAlignment; }
    void SetDefaultAlignment(TAlignment Value);
    Integer DefaultCaptionHeight() const { return FDefaultCaptionHeight; }
    virtual void SetDefaultCaptionHeight(Integer Value);
    TkxSkinBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TkxSkinBorderStyle Value);
    bool CaptionMode() const { return FCaptionMode; }
    virtual void SetCaptionMode(bool Value);
    bool RollUpMode() const { return FRollUpMode; }
    void SetRollUpMode(bool Value);
    bool RollUpState() const { return FRollUpState; }
    void SetRollUpState(bool Value);
    bool UseSkinSize() const { return FUseSkinSize; }
    void SetUseSkinSize(bool Value) { FUseSkinSize = Value; }

    TNotifyEvent OnChecked;
    TNotifyEvent OnChangeRollUpState;

    TRect GetSkinClientRect();
    TRect GetTranparentClientRect();
    void ShowControls();
    void HideControls();
    void DoRollUp(bool ARollUp);
    void GetSkinData() override;
    void ChangeSkinData() override;
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    void SetAlphaBlend(bool Value) override;
    void SetAlphaBlendValue(Byte Value) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void AdjustClientRect(TRect& Rect) override;

    // The caption rectangle in the panel's coordinates.
    TRect NewCaptionRect{};

protected:
    // An empty hook that descendants may fill; TkxSkinPaintPanel overrides it. The cast to void
    // only silences the unused parameter warning.
    virtual void PaintTransparent(TCanvas* C) { (void)C; }
    void CreateParams(TCreateParams& Params) override;
    // Both sizes are passed by reference, so an override can correct the proposed width and height
    // in place.
    bool CanAutoSize(Integer& NewWidth, Integer& NewHeight) override;
    void Paint() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    // Not virtual, unlike the two image methods above, so a descendant cannot replace it for calls
    // made from this class.
    void CreateControlResizeImage(TBitmap* B);
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void CMTextChanged(TMessage& Message);
    void WMMOVE(TWMMove& Message);
    void WMCHECKPARENTBG(TMessage& Message);

    // Parts of the painting.
    void DrawSkinCaption(TBitmap* B);
    void DrawTransparentCaptionFrame(TBitmap* B);
    void PaintTiledClient();
    void PaintBackgroundPicture();
    bool CaptionImageShown() const;
    Integer GlyphNumber() const;
    // Only -1 means that there is no skin record. Index 0 is a valid record, so a test such as
    // FIndex > 0 would miss it.
    bool Skinned() const { return FIndex != -1; }

    bool FUseSkinSize = true;
    bool FInChangingRollUp = false;
    Integer FCMaxWidth = 0, FCMinWidth = 0, FCMaxHeight = 0, FCMinHeight = 0;

private:
    bool FEmptyDrawing = false;
    bool FRibbonStyle = false;
    TkxImagePosition FImagePosition = kxipDefault;
    bool FTransparentMode = false;
    // The link receives the panel while the panel is still being constructed. Members declared
    // below, FCaptionImageIndex among them, are not initialised at that moment, so the link's
    // constructor must not read them.
    skinctrls::TImageListLink FCaptionImage{this};
    Integer FCaptionImageIndex = -1;
    // Starts at -1, which no real height can be, so an unset value stays distinct from a height of
    // 0.
    Integer FRealHeight = -1;
    bool FAutoEnabledControls = true;
    bool FCheckedMode = false;
    bool FChecked = false;
    std::unique_ptr<TBitmap> FGlyph;
    TkxSkinPanelNumGlyphs FNumGlyphs = 1;
    Integer FSpacing = 2;
    TAlignment FDefaultAlignment = taLeftJustify;
    Integer FDefaultCaptionHeight = 22;
    TkxSkinBorderStyle FBorderStyle = bvFrame;
    bool FCaptionMode = false;
    bool FRollUpMode = false;
    bool FRollUpState = false;
};

using TkxPaintPanelEvent = std::function<void(TObject* Sender, TCanvas* Cnvs, const TRect& R)>;

// A panel whose image the application draws on through OnPanelPaint.
class TkxSkinPaintPanel : public TkxSkinPanel {
    KX_MESSAGE_MAP(TkxSkinPaintPanel, TkxSkinPanel)

    explicit TkxSkinPaintPanel(TComponent* AOwner);
    // Empty until the application assigns it. Calling an empty std::function throws
    // std::bad_function_call, so it has to be tested before each call.
    TkxPaintPanelEvent OnPanelPaint;

protected:
    void PaintTransparent(TCanvas* C) override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void WMEraseBkgnd(TWMEraseBkgnd& Message);
};

// A panel with its caption shown, painted from the "groupbox" record.
class TkxSkinGroupBox : public TkxSkinPanel {
    KX_MESSAGE_MAP(TkxSkinGroupBox, TkxSkinPanel)

    explicit TkxSkinGroupBox(TComponent* AOwner);
    // The only method this class overrides; the painting itself is inherited from the panel and
    // works on whatever record is loaded here.
    void GetSkinData() override;
};

// A bottom-aligned bar with a size grip that sizes the form.
class TkxSkinStatusBar : public TkxSkinPanel {
    KX_MESSAGE_MAP(TkxSkinStatusBar, TkxSkinPanel)

    explicit TkxSkinStatusBar(TComponent* AOwner);
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool Value);
    bool ShowGrip() const { return FShowGrip; }
    void SetShowGrip(bool Value);
    // Both flags are needed. The member initialisers give false && true, which is false, so from
    // those values setting FSizeGrip alone brings the grip up.
    bool GripShown() const { return FSizeGrip && FShowGrip; }
    TRect GetGripRect();
    // Static, as the rectangle, canvas and both colours arrive as parameters and no status bar is
    // needed to draw a grip.
    static void DrawDefaultGripper(const TRect& R, TCanvas* C, TColor Shadow, TColor Highlight);
    void SetSkinData(TkxSkinData* Value) override;
    void AdjustClientRect(TRect& Rect) override;

protected:
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    // Windows sends this message with the mouse position in screen coordinates, which can be
    // negative with several monitors, so they need a signed conversion before they are compared
    // with a client rectangle.
    void WMNCHitTest(TMessage& Message);
    // The message carries the hit-test code that WMNCHitTest answered with, so the two handlers
    // have to agree on the code used for the grip.
    void WMNCLButtonDown(TMessage& Message);

private:
    bool FSizeGrip = false;
    bool FShowGrip = true;
};

KX_ENUM(TkxImagePosition, kxipDefault, kxipLeft);

} // namespace kx
