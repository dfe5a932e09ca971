// Skinned controls (unit SkinCtrls): the windowed and windowless bases that
// tie a control to a skin record, build its whole image off-screen (from the
// record's picture or in the built-in look, SkinCtrlsFace.h), mix it with
// the parent's image when asked and re-skin when the skin changes; the push
// and speed buttons on one core; and, through the headers included at the
// end, the other controls of the unit.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeinfo>

#include "platform/controls/Controls.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/Scope.h"

#include "controls/SkinCtrlsImageListLink.h"
#include "graphics/KXUtilsImages.h"
#include "graphics/KXUtilsPaint.h"
#include "graphics/SkinMorph.h"
#include "system/KXUtilsSystem.h"
#include "skindata/SkinData.h"
#include "skindata/SkinDataLink.h"
#include "skindata/SkinDataRecordsAll.h"
#include "controls/SkinCtrlsFace.h"

namespace kx {

// The image-grid menu of the menus layer, whose chosen item a button can show.
class TkxSkinImagesMenu;

namespace skinctrls {
// A control in a skinned tool bar (with AdjustControls on, when asked)
// takes ATop that centres AHeight in the bar's skin client rectangle.
bool CentreInToolBar(const TControl* Control, Integer AHeight, Integer& ATop, bool OnlyWhenAdjusting);
bool InToolBar(const TControl* Control);
} // namespace skinctrls

namespace skinctrls {
// The pen, brush, font (unless Font is false) and copy mode of a new
// canvas, for a paint that draws as on a new off-screen image.
void ResetCanvas(TCanvas* C, bool Font = true);
// The font of a new canvas.
const TFont* NewCanvasFont();
// Every value a font is made from is the same.
bool SameFont(const TFont* A, const TFont* B);

// Off-screen images a control keeps from one paint to the next, so that a
// paint neither makes nor frees a bitmap unless the size changed.
class TOffscreenImages {
public:
    // Image Slot (0 or 1) at W x H, in the state of a new 32-bit bitmap:
    // white, with a fresh canvas. A slot still held by a paint further up
    // the stack gets an image of its own for as long as the lease lives.
    // Covered says the painter writes every pixel of a kept image: it then
    // holds the last paint's pixels instead of white, which saves a full
    // pass over the image on every paint.
    class TLease {
    public:
        TLease(TOffscreenImages& Owner, Integer Slot, Integer W, Integer H, bool Covered = false);
        ~TLease();
        TLease(const TLease&) = delete;
        TLease& operator=(const TLease&) = delete;
        TBitmap* get() const { return image_; }
        TBitmap* operator->() const { return image_; }

    private:
        bool* busy_ = nullptr;
        std::unique_ptr<TBitmap> own_;
        TBitmap* image_ = nullptr;
    };
    TLease Take(Integer Slot, Integer W, Integer H, bool Covered = false) {
        return TLease(*this, Slot, W, H, Covered);
    }

private:
    std::unique_ptr<TBitmap> images_[2];
    bool busy_[2] = {false, false};
};

// A skin record taken as the class a control reads it as. Every paint asks
// for the same few casts of the same records, and a dynamic_cast walks the
// class tree each time; for one class of record the answer and the offset
// of the asked-for class in it never change, so they are remembered by the
// record's own class. A record of a class not seen before is cast anew.
class TRecordCasts {
public:
    template <class R>
    R* As(TkxDataSkinControl* Rec) const {
        if (!Rec) return nullptr;
        const std::type_info* from = &typeid(*Rec);
        const std::type_info* to = &typeid(R);
        for (const TCast& c : casts_)
            if (c.From == from && c.To == to)
                return c.Is ? reinterpret_cast<R*>(reinterpret_cast<char*>(Rec) + c.Offset) : nullptr;
        R* r = dynamic_cast<R*>(Rec);
        TCast& slot = casts_[next_++ % std::size(casts_)];
        slot = {from, to, r ? reinterpret_cast<char*>(r) - reinterpret_cast<char*>(Rec) : 0, r != nullptr};
        return r;
    }

private:
    struct TCast {
        const std::type_info* From = nullptr;
        const std::type_info* To = nullptr;
        std::ptrdiff_t Offset = 0;
        bool Is = false;
    };
    mutable TCast casts_[4];
    mutable unsigned next_ = 0;
};
} // namespace skinctrls

// ---------------------------------------------------------------------------
// The skinned-control bases. Each comes as a windowed and a windowless twin
// (TkxSkinControl and TkxGraphicSkinControl, TkxSkinCustomControl and
// TkxGraphicSkinCustomControl); what the twins share is written once, as a
// core over the class each twin stands on:
//
//   windowed:    TkxSkinControlCore<TCustomControl> -> TkxSkinControl
//                -> TkxSkinCustomControlCore<TkxSkinControl> -> TkxSkinCustomControl
//   windowless:  TkxSkinControlCore<TGraphicControl> -> TkxGraphicSkinControl
//                -> TkxSkinCustomControlCore<TkxGraphicSkinControl> -> TkxGraphicSkinCustomControl
//
// A control derives from the twin it is, never from a core. The cores take
// care of the record, the paint and the skin change; the twins add what
// only a window has (the WM_PAINT flag, the window region, the notice to
// the children, the forced-background path of containers).

// TPlatformControl: TCustomControl (a window with a canvas) or
// TGraphicControl (no window: painted on the parent's surface inside the
// parent's paint).
template <class TPlatformControl>
class TkxSkinControlCore : public TPlatformControl {
public:
    using TMessageMapBase = TPlatformControl;
    static const TMessageMap& ClassMessageMap();
    const TMessageMap& GetMessageMap() const override { return ClassMessageMap(); }
    static constexpr bool kWindowed = std::is_base_of_v<TWinControl, TPlatformControl>;

    explicit TkxSkinControlCore(TComponent* AOwner) : TPlatformControl(AOwner) {}

    TkxSkinData* SkinData() const { return FSD; }
    // Links the skin data (free notification) and, unless designing or the
    // skin is empty, re-skins at once.
    virtual void SetSkinData(TkxSkinData* Value);
    const String& SkinDataName() const { return FSD.Name; }
    // Stores only: the record is taken at the next paint.
    virtual void SetSkinDataName(const String& Value) { FSD.Name = Value; }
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

    // Takes the skin index (every paint does).
    virtual void GetSkinData();
    // Re-reads the record, applies the skin cursor, repaints.
    virtual void ChangeSkinData();
    // Drops the record while the skin is being replaced.
    virtual void BeforeChangeSkinData();
    // The parent's background changed: an alpha-blended control repaints.
    virtual void CheckParentBackground();
    void Notification(TComponent* AComponent, TOperation Operation) override;

    Integer CursorIndex = -1;

protected:
    void Paint() override { PaintControlImage(); }
    // The paint of the base: the skin image, or the built-in one when the
    // skin has no record and DrawDefault is on, built off-screen and drawn
    // (mixed with the parent's image under AlphaBlend) in one step.
    void PaintControlImage();
    // Draw the image of the control into B, already of the control's size.
    virtual void CreateControlDefaultImage(TBitmap* B) { (void)B; }
    virtual void CreateControlSkinImage(TBitmap* B) { (void)B; }
    // Draws the finished image B, mixed with the parent's image when
    // AlphaBlend is on.
    void PaintImage(TBitmap* B);
    // An off-screen image of the control's size kept between paints
    // (slot 0 for the image, 1 for a second one such as a morph's target).
    skinctrls::TOffscreenImages::TLease OffscreenImage(Integer Slot = 0, bool Covered = false) {
        return FOffscreen.Take(Slot, this->Width(), this->Height(), Covered);
    }
    // The record at the skin index when it is of class R (or derives from it).
    template <class R>
    R* SkinRecord() const {
        return FRecordCasts.As<R>(SkinRecordAs<TkxDataSkinControl>(FSD, FIndex));
    }
    bool Designing() const { return this->ComponentState().Contains(csDesigning); }
    void ApplySkinCursor();

    void WMMOVE(TWMMove& Message);
    void WMEraseBkgnd(TWMEraseBkgnd& Message);
    void WMCHECKPARENTBG(TMessage& Message);

    TkxSkinDataLink FSD{this};
    String FAreaName;
    bool FDrawDefault = true;
    bool FAlphaBlend = false;
    Byte FAlphaBlendValue = 200;
    bool FUseSkinCursor = false;
    String FHintTitle;
    Integer FHintImageIndex = 0;
    TCustomImageList* FHintImageList = nullptr;
    Integer FIndex = -1;

private:
    skinctrls::TOffscreenImages FOffscreen;
    skinctrls::TRecordCasts FRecordCasts;
};

extern template class TkxSkinControlCore<TCustomControl>;
extern template class TkxSkinControlCore<TGraphicControl>;

// The windowed skinned control.
class TkxSkinControl : public TkxSkinControlCore<TCustomControl> {
    KX_MESSAGE_MAP(TkxSkinControl, TkxSkinControlCore<TCustomControl>)

    explicit TkxSkinControl(TComponent* AOwner);
    ~TkxSkinControl() override;

    // Repaints an alpha-blended control and passes the notice on to its
    // children; the notice travels down only through alpha-blended controls.
    void CheckParentBackground() override;
    // Tells each child that the background changed: WM_CHECKPARENTBG sent
    // to a windowed child, performed on a windowless one.
    void CheckControlsBackground();

    // True only while the WM_PAINT handling runs.
    bool FromWMPaint = false;

protected:
    void WMPaint(TWMPaint& Message);

    // The window region last applied; 0 when none.
    HRGN FRgn = nullptr;
};

// The windowless skinned control: painted on its parent's surface inside
// the parent's paint; it takes no focus and holds no children.
class TkxGraphicSkinControl : public TkxSkinControlCore<TGraphicControl> {
    KX_MESSAGE_MAP(TkxGraphicSkinControl, TkxSkinControlCore<TGraphicControl>)

    explicit TkxGraphicSkinControl(TComponent* AOwner);
    ~TkxGraphicSkinControl() override;
};

// The size a control was last asked for, apart from a side its skin gives
// it instead: what it goes back to when no skin gives it one, as it would
// have it had it never been skinned. A side the parent's alignment hands
// back as the control has it (the side an alignment leaves alone) is no
// new ask, so a side the skin holds keeps what was asked before. The
// skin's own resizing runs through BySkin and asks nothing.
class TkxAskedSize {
public:
    // The control's SetBounds was asked for W x H, by its parent's
    // alignment or anchors when Aligning.
    void Ask(const TControl* C, Integer W, Integer H, bool Aligning) {
        if (FBySkin) return;
        if (!Aligning || W != C->Width() || FWidth < 0) FWidth = W;
        if (!Aligning || H != C->Height() || FHeight < 0) FHeight = H;
    }
    // The application gave a default side (above 0; 0 keeps the side):
    // without a skin the control has that side.
    void GiveDefaultWidth(Integer W) { FDefaultWidthGiven = W > 0; }
    void GiveDefaultHeight(Integer H) { FDefaultHeightGiven = H > 0; }
    // The default height became the default width (ToWidth) or the reverse.
    void TurnDefaults(bool ToWidth) {
        bool& to = ToWidth ? FDefaultWidthGiven : FDefaultHeightGiven;
        bool& from = ToWidth ? FDefaultHeightGiven : FDefaultWidthGiven;
        to = from;
        from = false;
    }
    // Resize, the skin resizing C: what C has now is what was asked when
    // nothing was.
    template <class F>
    void BySkin(const TControl* C, F&& Resize) {
        if (FWidth < 0) FWidth = C->Width();
        if (FHeight < 0) FHeight = C->Height();
        const bool outer = FBySkin;
        FBySkin = true;
        TScopeExit restore([&] { FBySkin = outer; });
        Resize();
    }
    // The side a control takes: the one its record gives (Record, when it
    // gives one), else Default when the application gave it, else the one
    // asked, else the one the control has (Current). A built-in default
    // (one the application did not give) gives way to the side asked; a
    // Default of 0 or below is none.
    Integer Width(std::optional<Integer> Record, Integer Default, Integer Current) const {
        return Side(Record, FDefaultWidthGiven, Default, FWidth, Current);
    }
    Integer Height(std::optional<Integer> Record, Integer Default, Integer Current) const {
        return Side(Record, FDefaultHeightGiven, Default, FHeight, Current);
    }

private:
    static Integer Side(std::optional<Integer> Record, bool DefaultGiven, Integer Default, Integer Asked,
                        Integer Current) {
        if (Record) return *Record;
        if (DefaultGiven && Default > 0) return Default;
        return Asked >= 0 ? Asked : Current;
    }

    Integer FWidth = -1, FHeight = -1;
    bool FDefaultWidthGiven = false, FDefaultHeightGiven = false;
    bool FBySkin = false;
};

// What a control takes of its record's picture part: the corner points
// (named ...Point in the record), the skin and client rectangles and the
// stretch rules, as the nine-part builders take them.
struct TkxSkinPartLook {
    TPoint LTPt{}, RTPt{}, LBPt{}, RBPt{};
    TRect SkinRect{};
    TRect ClRect{};
    bool StretchEffect = false;
    bool LeftStretch = false, TopStretch = false, RightStretch = false, BottomStretch = false;
    TkxStretchType StretchType = kxstFull;

    void Take(const TkxDataSkinCustomControl& R);
    TkxNinePartGeometry SkinGeometry() const { return {LTPt, RTPt, LBPt, RBPt, ClRect}; }
    TkxStretchRules StretchRules() const {
        return {LeftStretch, TopStretch, RightStretch, BottomStretch, StretchEffect, StretchType};
    }
};

// What every control painted from a nine-part record needs, over either
// twin: the record's corner points and client rectangle, the resize mode,
// the size rule, the built-in font and size used without a skin.
template <class TSkinControl>
class TkxSkinCustomControlCore : public TSkinControl, public TkxSkinPartLook {
public:
    using TMessageMapBase = TSkinControl;
    static const TMessageMap& ClassMessageMap();
    const TMessageMap& GetMessageMap() const override { return ClassMessageMap(); }
    static constexpr bool kWindowed = TSkinControl::kWindowed;

    explicit TkxSkinCustomControlCore(TComponent* AOwner);

    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value);
    bool UseSkinFont() const { return FUseSkinFont; }
    void SetUseSkinFont(bool Value) { FUseSkinFont = Value; }
    Integer DefaultWidth() const { return FDefaultWidth; }
    // Stores; without a record a value above 0 is the width at once.
    void SetDefaultWidth(Integer Value);
    Integer DefaultHeight() const { return FDefaultHeight; }
    void SetDefaultHeight(Integer Value);

    TRect RealClientRect() const { return NewClRect; }
    Integer RealClientWidth() const { return RectWidth(NewClRect); }
    Integer RealClientHeight() const { return RectHeight(NewClRect); }
    Integer RealClientLeft() const { return NewClRect.Left; }
    Integer RealClientTop() const { return NewClRect.Top; }

    // Copies the record's geometry, stretch rules and picture.
    void GetSkinData() override;
    // Re-skins and takes the record's size (DefaultWidth and DefaultHeight
    // without one, or the size asked), the region and the image.
    void ChangeSkinData() override;
    // A proposed size goes through CalcSize while a record is in use.
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    // Called when DefaultFont changes; descendants recompute from the font.
    virtual void DefaultFontChange() {}
    // Adjusts a proposed size to the record and places the New... points
    // and NewClRect for it.
    virtual void CalcSize(Integer& W, Integer& H);
    // Applies the window region from the record's mask (the windowed twin;
    // the windowless one has no region).
    virtual void SetControlRegion() {}
    TkxResizeMode GetResizeMode() const { return kx::GetResizeMode(SkinRect, SkinGeometry()); }
    // The record's geometry placed on the control's size.
    TkxNinePartGeometry NewGeometry() const { return {NewLTPoint, NewRTPoint, NewLBPoint, NewRBPoint, NewClRect}; }
    void SetNewGeometry(const TkxNinePartGeometry& G);
    // The horizontal three-part placement on an image Dx wider than the
    // record: the right point and the client's right edge move; the
    // points of the other division keep what they held.
    void PlaceAcross(Integer Dx);
    // R, given in skin-rectangle coordinates, placed on the control's size.
    TRect GetNewRect(const TRect& R) const;
    // The record image cut from R of APicture into B by the resize mode, for
    // the control's size.
    void CreateSkinControlImage(TBitmap* B, TBitmap* APicture, const TRect& R);
    // The nine- or three-part record image of R for the control's size,
    // shared by the controls of the same record, state and size and kept by
    // the renderer; null in the copy mode. Draw it, never draw on it.
    const TBitmap* CachedSkinControlImage(TBitmap* APicture, const TRect& R) const;
    // CreateSkinControlImage writes every pixel of B: the nine-part build
    // either covers the image or clears it first.
    bool SkinControlImageCovers(const TBitmap* APicture) const { return ResizeMode == rmNinePart && APicture; }

    TPoint NewLTPoint{}, NewRTPoint{}, NewLBPoint{}, NewRBPoint{};
    TRect NewClRect{};
    TBitmap* Picture = nullptr;
    TkxResizeMode ResizeMode = rmNone;

protected:
    // The client rectangle filled with clBtnFace.
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override { CreateSkinControlImage(B, Picture, SkinRect); }

    bool FUseSkinFont = true;
    Integer FDefaultWidth = 0;
    Integer FDefaultHeight = 0;
    std::unique_ptr<TFont> FDefaultFont;
    // What the control was asked for, and whether it goes back to that
    // without a record (set by a class whose skin sizes it) rather than to
    // DefaultWidth and DefaultHeight.
    TkxAskedSize FAsked;
    bool FTakesAskedSize = false;
};

extern template class TkxSkinCustomControlCore<TkxSkinControl>;
extern template class TkxSkinCustomControlCore<TkxGraphicSkinControl>;

// The windowed nine-part control: adds the window region cut from the
// record's mask and, for containers, the forced-background path that paints
// the four borders and tiles the client directly instead of one image.
class TkxSkinCustomControl : public TkxSkinCustomControlCore<TkxSkinControl> {
    KX_MESSAGE_MAP(TkxSkinCustomControl, TkxSkinCustomControlCore<TkxSkinControl>)

    explicit TkxSkinCustomControl(TComponent* AOwner);
    ~TkxSkinCustomControl() override;

    bool ForcebackGround() const { return FForceBackground; }
    void SetForcebackGround(bool Value) { FForceBackground = Value; }
    bool DrawbackGround() const { return FDrawbackground; }
    void SetDrawbackGround(bool Value) { FDrawbackground = Value; }

    void GetSkinData() override;
    void SetControlRegion() override;
    // Nothing in the nine-part mode of a forced background: Paint draws the
    // borders itself.
    void CreateSkinControlImage(TBitmap* B, TBitmap* APicture, const TRect& R);
    const TBitmap* CachedSkinControlImage(TBitmap* APicture, const TRect& R) const {
        return FForceBackground && ResizeMode == rmNinePart
                   ? nullptr
                   : TkxSkinCustomControlCore::CachedSkinControlImage(APicture, R);
    }
    bool SkinControlImageCovers(const TBitmap* APicture) const {
        return !FForceBackground && TkxSkinCustomControlCore::SkinControlImageCovers(APicture);
    }

    TBitmap* MaskPicture = nullptr;

protected:
    void Paint() override;
    void CreateWnd() override;
    void CreateControlSkinImage(TBitmap* B) override { CreateSkinControlImage(B, Picture, SkinRect); }
    void CreateControlRegion();

    bool FForceBackground = false;
    bool FDrawbackground = true;

private:
    void paintForcedBackground();
};

// The windowless nine-part control.
class TkxGraphicSkinCustomControl : public TkxSkinCustomControlCore<TkxGraphicSkinControl> {
    KX_MESSAGE_MAP(TkxGraphicSkinCustomControl, TkxSkinCustomControlCore<TkxGraphicSkinControl>)

    explicit TkxGraphicSkinCustomControl(TComponent* AOwner);
    ~TkxGraphicSkinCustomControl() override;
};

KX_ENUM(TkxButtonLayout, blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom);

using TkxNumGlyphs = Integer; // 1 .. 4
using TkxButtonPaintEvent = std::function<void(TObject* Sender, TCanvas* Cnvs, const TRect& R, bool ADown,
                                               bool AMouseIn, bool& DrawDefault)>;

// ---------------------------------------------------------------------------
// Buttons. The push button (windowed) and the speed button (windowless)
// share one core over their base: the look taken from the record, the
// glyph face, the frame animation, the morph, the press, drag, release and
// repeat rules and the built-in face. Each button adds what it alone has
// (focus, keys, default and cancel, the glow frame; flat mode and the
// hidden caption), and answers the few questions the core asks it below
// ("hooks").
template <class TSkinCustomControl>
class TkxSkinButtonCore : public TSkinCustomControl, public TkxButtonLook {
public:
    using TMessageMapBase = TSkinCustomControl;
    static const TMessageMap& ClassMessageMap();
    const TMessageMap& GetMessageMap() const override { return ClassMessageMap(); }
    static constexpr bool kWindowed = TSkinCustomControl::kWindowed;

    explicit TkxSkinButtonCore(TComponent* AOwner);
    ~TkxSkinButtonCore() override;

    bool CheckedMode() const { return FCheckedMode; }
    // A two-state button: group -1 while on.
    void SetCheckedMode(bool Value);
    TCustomImageList* ImageList() const { return FImageList.List(); }
    void SetImageList(TCustomImageList* Value) { FImageList.SetList(Value); }
    Integer ImageIndex() const { return FImageIndex; }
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
    bool Down() const { return FDown; }
    // Stores, fades back when released (morphing), repaints; a pressed
    // button of a positive group releases the other buttons of its kind
    // in the group on the same parent.
    void SetDown(bool Value);
    Integer GroupIndex() const { return FGroupIndex; }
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
    // The image-grid menu whose chosen item the button shows (published by
    // the menu buttons); a change of that item repaints the button.
    TkxSkinImagesMenu* SkinImagesMenu() const { return FSkinImagesMenu; }
    void SetSkinImagesMenu(TkxSkinImagesMenu* Value);
    bool UseImagesMenuImage() const { return FUseImagesMenuImage; }
    void SetUseImagesMenuImage(bool Value) { FUseImagesMenuImage = Value; }
    bool UseImagesMenuCaption() const { return FUseImagesMenuCaption; }
    void SetUseImagesMenuCaption(bool Value) { FUseImagesMenuCaption = Value; }

    // OnClick (the control's) is the button's own click event.
    TkxButtonPaintEvent OnPaint;

    // The button's click: its own OnClick when assigned (it then stands for
    // a linked action's handler), else the linked action.
    virtual void ButtonClick();
    // Clears the hot and pressed state, the morph and the frame animation.
    void RefreshButton();
    // The record's menu marker for the state, centred in R.
    void DrawMenuMarker(TCanvas* Cnvs, const TRect& R, bool AActive, bool ADown, bool AFlat = false);
    void GetSkinData() override;
    void ChangeSkinData() override;
    void CalcSize(Integer& W, Integer& H) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // The frame of the animation shown, from 1; 0 while none runs.
    Integer CurrentFrame = 0;
    // The next morph step of a focused button jumps to the hot look (set by
    // the form skinner when its form's fade-in ends).
    bool FStopAnimate = false;
    // A colour bar under the image or glyph (the colour pickers).
    bool FDrawColorMarker = false;
    TColor FColorMarkerValue = 0;

protected:
    // Hooks: what the core asks the button it serves.
    // The button has the focus (a windowless one never has).
    virtual bool IsFocused() { return false; }
    // Morph and frame strip may run (a flat speed button has neither).
    virtual bool HasEffects() const { return true; }
    // The parent does not paint beneath the button: a morph can run on it.
    virtual bool Opaque() const { return true; }
    // The pointer's coming and going counts (a disabled speed button ignores it).
    virtual bool HoverEnabled() { return true; }
    // The button keeps its hot look when the pointer leaves (a default button).
    virtual bool KeepsHotOnLeave() { return false; }
    // FDown or FMouseIn changed: the place to follow them (a flat speed button
    // lets its parent show through again once idle).
    virtual void PressStateChanged() {}
    // The idle look shows the parent's image (a transparent push button).
    virtual bool IdleShowsParent() const { return false; }
    // Draws the focus frame around R of a button image.
    virtual void DrawFocusFrame(TCanvas* C, const TRect& R) { (void)C, (void)R; }
    // The frame of the built-in idle look.
    virtual TColor IdleFrameColor() const { return clBtnShadow; }
    // The caption is drawn (a speed button can hide it).
    virtual bool CaptionShown() const { return true; }
    // An image list's image is shown only when there is no glyph (speed button).
    virtual bool GlyphHidesImageList() const { return false; }
    // Draws an image of the parent's lists with the caption in R instead of
    // the button's own image; false when there is none (a speed button on a
    // tool bar has).
    virtual bool DrawBarImage(TCanvas* C, const TRect& R, bool ADown, bool AMouseIn, const String& Caption) {
        (void)C, (void)R, (void)ADown, (void)AMouseIn, (void)Caption;
        return false;
    }

    // The look of one state from rectangle R of the picture, into B.
    virtual void CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn);
    // The look CreateButtonImage builds is the record's nine parts with the
    // content over them: the paint then draws the shared face and the
    // content straight onto the canvas (false for a button whose own
    // CreateButtonImage builds another look).
    virtual bool FaceFromCache() const { return true; }
    // CreateButtonImage writes every pixel of B whatever B held (an override
    // of it says so only when that holds for the override too).
    virtual bool ButtonImageCovers(bool ADown, bool AMouseIn) const;
    // The skinned paint: the morph between the idle and hot looks while it
    // runs, else the look of the state, built off-screen and drawn in one step.
    void PaintButtonImage();
    // What CreateButtonImage draws over the face: the state's font, the
    // focus frame, OnPaint and the content, on C of a W x H image of R.
    void DrawButtonContent(TCanvas* C, Integer W, Integer H, const TRect& R, bool ADown, bool AMouseIn);
    // The built-in look: the face by state, then OnPaint and the content.
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override { (void)B; }
    // OnPaint, then (unless it says no) the content, in R of C.
    void PaintContent(TCanvas* C, const TRect& R, bool ADown, bool AMouseIn);
    // The image-grid item, the image list's image or the glyph, with the
    // caption; with a glow, drawn on a halo of its colour and radius.
    struct TContentGlow {
        TColor Color;
        Integer Size;
    };
    void DrawContent(TCanvas* C, const TRect& R, bool ADown, bool AMouseIn, const TContentGlow* Glow = nullptr);
    // The record's font (or DefaultFont) and the colour of the state; the
    // built-in font when Skinned is false.
    void SetButtonFont(TCanvas* C, bool ADown, bool AMouseIn, bool Skinned);
    // The record's font and the colour of the state set on F.
    void ApplySkinFont(TFont* F, bool ADown, bool AMouseIn);
    Integer GetGlyphNum(bool ADown, bool AMouseIn) const;
    bool ShowsPressed() { return FDown && (FMouseIn || (IsFocused() && !FMouseDown) || FGroupIndex != 0); }
    bool EffectsEnabled() const;
    bool MorphEnabled() const { return Morphing && EffectsEnabled(); }

    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void CMTextChanged(TMessage& Message);
    void WMSetText(TMessage& Message);
    // The caption the content shows. A windowed button keeps its own copy
    // while only its own procedure could have changed the window's text
    // (the same window, running its class's procedure, no WM_SETTEXT or
    // text change since): asking the window costs two messages through the
    // whole dispatch on every paint.
    const String& ShownCaption();
    void CMEnabledChanged(TMessage& Message);

    // Press, drag, release and repeat (the table above their code).
    void Press();
    void Drag(Integer X, Integer Y);
    // False when the click freed or hid the button.
    bool Release(Integer X, Integer Y);
    // Whether the pointer's coming and going changes the look: not for a
    // pressed grouped button, nor for a focused one that is not pressed.
    bool Reacts() { return FGroupIndex != 0 ? !FDown : !(IsFocused() && !FDown); }
    void StartRepeat();
    void StopRepeat();
    void RepeatTick();

    // The morph between the idle (0) and hot (1) looks.
    void ReDrawControl();
    void StartMorph();
    void StopMorph();
    void DoMorph();

    // The frame strip: forward towards the hot look, backward to the idle one.
    bool CanAnimate() const;
    void StartAnimate(bool Forward);
    void StopAnimate();
    void AnimateTick();
    TRect FrameRect(Integer N) const;

    bool FCheckedMode = false;
    bool FStopMouseUp = false;
    bool FUseSkinFontColor = true;
    bool FUseSkinSize = true;
    std::unique_ptr<TTimer> RepeatTimer;
    std::unique_ptr<TTimer> MorphTimer;
    std::unique_ptr<TTimer> AnimateTimer;
    bool AnimateInc = false;
    // The repeat timer's first (500 ms) tick has passed.
    bool FRepeating = false;
    bool FRepeatMode = false;
    Integer FRepeatInterval = 100;
    bool FAllowAllUp = false, FAllowAllUpCheck = false;
    TkxMorphValue FMorphKf;
    bool FDown = false, FMouseIn = false, FMouseDown = false;
    Integer FGroupIndex = 0;
    std::unique_ptr<TBitmap> FGlyph;
    TkxNumGlyphs FNumGlyphs = 1;
    Integer FMargin = -1, FSpacing = 1;
    TkxButtonLayout FLayout = blGlyphLeft;
    skinctrls::TImageListLink FImageList{this};
    Integer FImageIndex = -1;
    TkxSkinImagesMenu* FSkinImagesMenu = nullptr;
    bool FUseImagesMenuImage = false, FUseImagesMenuCaption = false;
    // Cleared by the destructor, so that code after a click handler, and the
    // image-grid menu's change event (which may outlive the button), can
    // tell whether the button is still there.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    // The content's font on a new canvas, built aside by the paint that
    // draws straight onto the control's canvas.
    std::unique_ptr<TFont> FContentFont;
    String FShownCaption;
    bool FShownCaptionKnown = false;
    HWND FShownCaptionWindow = nullptr;
};

extern template class TkxSkinButtonCore<TkxSkinCustomControl>;
extern template class TkxSkinButtonCore<TkxGraphicSkinCustomControl>;

// The windowed push button, painted from the record "button".
class TkxSkinButton : public TkxSkinButtonCore<TkxSkinCustomControl> {
    KX_MESSAGE_MAP(TkxSkinButton, TkxSkinButtonCore<TkxSkinCustomControl>)

    explicit TkxSkinButton(TComponent* AOwner);
    ~TkxSkinButton() override;

    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    void SetImageIndex(Integer Value);
    bool CanFocused() const { return FCanFocused; }
    void SetCanFocused(bool Value);
    // A non-zero group switches CanFocused off.
    void SetGroupIndex(Integer Value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    bool AlwaysShowLayeredFrame() const { return FAlwaysShowGlowFrame; }
    void SetAlwaysShowLayeredFrame(bool Value) { FAlwaysShowGlowFrame = Value; }

    // The form's modal result first, then the core's click.
    void ButtonClick() override;
    void ShowLayer();
    void HideLayer();
    // The glow frame's window manager.
    TkxLayerManager* LayerManager() const { return FLayerManager.get(); }
    void GetSkinData() override;
    void ChangeSkinData() override;
    void BeforeChangeSkinData() override;
    void Click() override;
    void WndProc(TMessage& Message) override;
    // Asks for no erase: the button's erase before its own paint draws
    // nothing (its paint covers the same pixels), so the erase's device
    // context would be set up for nothing on every repaint.
    void Invalidate() override;

protected:
    bool IsFocused() override;
    bool KeepsHotOnLeave() override { return FCanFocused && FDefault && FActive && !IsFocused(); }
    bool IdleShowsParent() const override { return FTransparent; }
    void DrawFocusFrame(TCanvas* C, const TRect& R) override;

    void Paint() override;
    void CreateWnd() override;

    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void CMFocusChanged(TMessage& Message);
    void CMDialogChar(TMessage& Message);
    void CMDialogKey(TMessage& Message);
    void WMEraseBkgnd(TWMEraseBkgnd& Message);
    void WMSetFocus(TMessage& Message);
    void WMKillFocus(TMessage& Message);
    void WMShowLayer(TMessage& Message);
    void WMHideLayer(TMessage& Message);

    bool GlowAvailable() const;

    bool FTransparent = false;
    bool FAlwaysShowGlowFrame = false;
    bool FSpaceSupport = true;
    std::unique_ptr<TkxLayerManager> FLayerManager;
    bool FActive = false;
    bool FDefault = false, FCancel = false;
    TModalResult FModalResult = mrNone;
    bool FClicksDisabled = false;
    bool FCanFocused = true;
};

// The windowless speed button, painted from the record "toolbutton"; a
// flat one shows only its content until the mouse comes over it.
class TkxSkinSpeedButton : public TkxSkinButtonCore<TkxGraphicSkinCustomControl> {
    KX_MESSAGE_MAP(TkxSkinSpeedButton, TkxSkinButtonCore<TkxGraphicSkinCustomControl>)

    explicit TkxSkinSpeedButton(TComponent* AOwner);
    ~TkxSkinSpeedButton() override;

    void SetImageIndex(Integer Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    void SetGroupIndex(Integer Value) { FGroupIndex = Value; }
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value);
    Integer WidthWithCaption() const { return FWidthWithCaption; }
    void SetWidthWithCaption(Integer Value) { FWidthWithCaption = Value; }
    Integer WidthWithoutCaption() const { return FWidthWithoutCaption; }
    void SetWidthWithoutCaption(Integer Value) { FWidthWithoutCaption = Value; }

    // Drops (true) or takes (false) the opaque style without changing Flat.
    virtual void SetTempTransparent(bool Value);
    void Loaded() override;

protected:
    bool HasEffects() const override { return !FFlat; }
    bool Opaque() const override { return !IsTransparent(); }
    bool HoverEnabled() override { return this->Enabled(); }
    void PressStateChanged() override;
    TColor IdleFrameColor() const override;
    bool CaptionShown() const override { return FShowCaption; }
    bool GlyphHidesImageList() const override { return true; }
    bool DrawBarImage(TCanvas* C, const TRect& R, bool ADown, bool AMouseIn, const String& Caption) override;

    void Paint() override;
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void CMDialogChar(TMessage& Message);

    bool IsTransparent() const { return !ControlStyle().Contains(csOpaque); }
    // A flat button's idle look: the content alone, on the parent's surface.
    void PaintFlatContent();

    bool FFlat = false;
    Integer FWidthWithCaption = 0, FWidthWithoutCaption = 0;
    bool FShowCaption = true;
};

// ---------------------------------------------------------------------------
// Menu buttons: a push or speed button that drops down a skinned context
// menu and/or an image-grid menu below itself, from the whole button or,
// in track-button mode, from a 15-pixel drop-down strip only.

class TkxSkinPopupMenu;

// Scoped: the caption tabs of the form skinner have a kxtpRight of their own.
enum class TkxTrackPosition { kxtpRight, kxtpBottom };
KX_ENUM(TkxTrackPosition, kxtpRight, kxtpBottom);

// What both menu buttons share: the link to the menus, the drop-down part,
// opening and the return from an open menu, and the drop-down looks.
template <class TButton>
class TkxMenuButtonCore : public TButton {
public:
    using TMessageMapBase = TButton;
    explicit TkxMenuButtonCore(TComponent* AOwner);
    ~TkxMenuButtonCore() override;

    TkxSkinPopupMenu* SkinPopupMenu() const { return FSkinPopupMenu; }
    void SetSkinPopupMenu(TkxSkinPopupMenu* Value);
    bool TrackButtonMode() const { return FTrackButtonMode; }
    void SetTrackButtonMode(bool Value);
    // A menu this button opened is open.
    bool MenuTracked() const { return FMenuTracked; }

    TNotifyEvent OnShowTrackMenu;
    TNotifyEvent OnHideTrackMenu;

    // Opens the context menu, then the image-grid menu, below the button.
    void TrackMenu();
    // Whether a press at (X, Y) opens the menu.
    bool CanMenuTrack(Integer X, Integer Y);
    // The record's drop-down part moved with the button's size.
    TRect GetNewTrackButtonRect() const;
    void GetSkinData() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void OnImagesMenuClose();

    // The record's drop-down part, in skin-rectangle coordinates.
    TRect TrackButtonRect{};

protected:
    // The drop-down strip when the record gives none.
    virtual TRect TrackStrip() const;
    // A flat speed button lets its parent show through while its menu is open.
    virtual void BeforeOpen() {}
    // The pointer over the button once its menu has closed.
    virtual bool MouseOverAfterClose() { return false; }
    // After a menu closed: the glow frame of a push button goes.
    virtual void AfterClose() {}
    // The record is one of the plain button records the drop-down look is
    // built from.
    bool PlainRecord() const;
    bool StretchedRecord() const;
    // False when a handler freed the button.
    bool MenuClosed();
    void WMCloseSkinMenu(TMessage& Message);
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) override;
    bool FaceFromCache() const override { return false; }
    // The look of a part of W x H from the state rectangle R of the plain
    // record: stretched ("toolbutton", "bigtoolbutton") or nine-part.
    void CreatePlainPart(TBitmap* B, const TRect& R, Integer W, Integer H);
    // The drop-down look from a plain record: background in one or two
    // parts, font, focus frame, content and mark.
    void CreatePlainRecordImage(TBitmap* B, bool ADown, bool AMouseIn);
    // The record's own picture with the pressed drop-down part over the hot look.
    bool CreateTrackedRecordImage(TBitmap* B);
    // The state rectangles of the plain record.
    TRect NormalRect() const { return this->SkinRect; }
    TRect HotRect() const;
    TRect PressedRect() const;
    // The mark in the strip S (the drop-down arrow or the record's marker).
    virtual void DrawMark(TCanvas* C, const TRect& S, bool ADown, bool AMouseIn);
    // The font colour of the plain-record looks.
    virtual TColor PlainFontColor(bool ADown, bool AMouseIn);
    // The plain-record looks' state pair (main, drop-down) and whether the
    // background is drawn at all.
    virtual bool PlainStates(bool ADown, bool AMouseIn, TRect& Main, TRect& Drop);

    bool FTrackButtonMode = false;
    bool FMenuTracked = false;
    TkxSkinPopupMenu* FSkinPopupMenu = nullptr;
};

extern template class TkxMenuButtonCore<TkxSkinButton>;
extern template class TkxMenuButtonCore<TkxSkinSpeedButton>;

// The windowed menu button, painted from the record "toolmenubutton".
class TkxSkinMenuButton : public TkxMenuButtonCore<TkxSkinButton> {
    KX_MESSAGE_MAP(TkxSkinMenuButton, TkxMenuButtonCore<TkxSkinButton>)

    explicit TkxSkinMenuButton(TComponent* AOwner);
    ~TkxSkinMenuButton() override;
    void WndProc(TMessage& Message) override;

protected:
    bool MouseOverAfterClose() override;
    void AfterClose() override;
    void CMDialogChar(TMessage& Message);
    void WMCloseSkinMenuRedraw(TMessage& Message);
};

// The windowless menu speed button, with the new style drawn from the
// nine-part records and a strip at the right or the bottom.
class TkxSkinMenuSpeedButton : public TkxMenuButtonCore<TkxSkinSpeedButton> {
    KX_MESSAGE_MAP(TkxSkinMenuSpeedButton, TkxMenuButtonCore<TkxSkinSpeedButton>)

    explicit TkxSkinMenuSpeedButton(TComponent* AOwner);
    ~TkxSkinMenuSpeedButton() override;

    bool NewStyle() const { return FNewStyle; }
    void SetNewStyle(bool Value);
    TkxTrackPosition TrackPosition() const { return FTrackPosition; }
    void SetTrackPosition(TkxTrackPosition Value);
    // The button record Control as a nine-part image of R's size at R.
    void DrawResizeButton(TkxDataSkinButtonControl* Control, TCanvas* Cnvs, const TRect& R, bool AMouseIn,
                          bool ADown);

    // The strip shows the arrow FArrowType instead of the drop-down mark.
    bool FDrawStandardArrow = false;
    Integer FArrowType = 4;

protected:
    TRect TrackStrip() const override;
    void BeforeOpen() override;
    void Paint() override;
    void CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) override;
    void CreateNewStyleControlSkinResizeImage(TBitmap* B, bool ADown, bool AMouseIn);
    void CreateControlDefaultImage(TBitmap* B) override;
    void DrawMark(TCanvas* C, const TRect& S, bool ADown, bool AMouseIn) override;
    TColor PlainFontColor(bool ADown, bool AMouseIn) override;
    bool PlainStates(bool ADown, bool AMouseIn, TRect& Main, TRect& Drop) override;
    void WMCloseSkinMenuRedraw(TMessage& Message);

    bool FNewStyle = false;
    TkxTrackPosition FTrackPosition = TkxTrackPosition::kxtpRight;
};

} // namespace kx

// The range controls of this unit.
#include "controls/SkinCtrlsRange.h"
