// Skinned text controls: the standard label, the multi-line text label and
// the clickable button label (windowless, their font and colour from the
// skin's "stdlabel" record), the windowed label with its nine-part frame
// and text effects, the status panel, and the bevel whose edge colours come
// from the "bevel" record.
#pragma once

#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsImageListLink.h"
#include "platform/rtl/StringList.h"
#include "graphics/KXUtilsGlyphs.h"
#include "platform/controls/StdCtrls.h"

namespace kx {

enum TkxEllipsType { kxetNone, kxetEndEllips, kxetPathEllips };
enum TkxEllipsType2 { kxetNoneEllips, kxetEllips };
enum TkxSkinBorderStyle { bvNone, bvFrame, bvLowered, bvRaised };
using TkxStatusPanelNumGlyphs = Integer; // 1 .. 2

// What the windowless labels share: a link to the skin data, the record
// name, the font used without a skin, and the copy of the "stdlabel"
// record's font.
template <class Base>
class TkxStdLabelSkin : public Base, public TkxFontLook {
public:
    explicit TkxStdLabelSkin(TComponent* AOwner) : Base(AOwner), FDefaultFont(std::make_unique<TFont>()) {
        // No font of its own until a "stdlabel" record gives one.
        FontName = String();
        FontHeight = 0;
    }

    TkxSkinData* SkinData() const { return FSD; }
    virtual void SetSkinData(TkxSkinData* Value) {
        if (FSD.Set(Value)) ChangeSkinData();
    }
    const String& SkinDataName() const { return FSD.Name; }
    void SetSkinDataName(const String& Value) { FSD.Name = Value; }
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value) { FDefaultFont->Assign(Value); }
    bool UseSkinFont() const { return FUseSkinFont; }
    void SetUseSkinFont(bool Value) { FUseSkinFont = Value; }
    bool UseSkinColor() const { return FUseSkinColor; }
    void SetUseSkinColor(bool Value) { FUseSkinColor = Value; }
    Integer SkinIndex() const { return FIndex; }

    virtual void GetSkinData() {
        FIndex = FSD.Index();
        if (FIndex == -1) return;
        if (auto* r = SkinRecordAs<TkxDataSkinStdLabelControl>(FSD, FIndex)) {
            static_cast<TkxFontLook&>(*this) = *r;
            ActiveFontColor = r->ActiveFontColor;
        }
    }
    virtual void ChangeSkinData() = 0;

    void Notification(TComponent* AComponent, TOperation Operation) override {
        Base::Notification(AComponent, Operation);
        if (FSD.Notify(AComponent, Operation)) FIndex = -1;
    }

    TColor ActiveFontColor = 0;

protected:
    // The canvas font of steps 4 and 5 of the standard label's text: the
    // record's font (or Plain's whole font), its colour when UseSkinColor,
    // and the resource strings' character set.
    void SelectTextFont(TCanvas* C, TFont* Plain) {
        TFont* f = C->Font();
        if (FIndex == -1) {
            f->Assign(FUseSkinFont ? FDefaultFont.get() : Plain);
        } else {
            if (FUseSkinFont) {
                f->SetName(FontName);
                f->SetStyle(FontStyle);
                f->SetHeight(FontHeight);
            } else {
                f->Assign(Plain);
            }
            f->SetColor(FUseSkinColor ? FontColor : Plain->Color());
        }
        ApplyCharSet(f, FSD, FDefaultFont.get());
    }
    bool Designing() const { return this->ComponentState().Contains(csDesigning); }

    TkxSkinDataLink FSD{this, "stdlabel", TkxSkinDataLink::TReSkin::WhenGiven};
    Integer FIndex = -1;
    std::unique_ptr<TFont> FDefaultFont;
    bool FUseSkinFont = true;
    bool FUseSkinColor = true;
};

// The class library's label taking its font and colour from the skin.
class TkxSkinStdLabel : public TkxStdLabelSkin<TCustomLabel> {
    KX_MESSAGE_MAP(TkxSkinStdLabel, TkxStdLabelSkin<TCustomLabel>)

    explicit TkxSkinStdLabel(TComponent* AOwner);
    TkxEllipsType EllipsType() const { return FEllipsType; }
    void SetEllipsType(TkxEllipsType Value);
    void ChangeSkinData() override;
    using TCustomLabel::AdjustBounds;

protected:
    void DoDrawText(TRect& Rect, UINT Flags) override;

private:
    TkxEllipsType FEllipsType = kxetNone;
};

// Several lines with the label's layout rules, windowless and transparent.
class TkxSkinTextLabel : public TkxStdLabelSkin<TGraphicControl> {
    KX_MESSAGE_MAP(TkxSkinTextLabel, TkxStdLabelSkin<TGraphicControl>)

    explicit TkxSkinTextLabel(TComponent* AOwner);
    TStrings* Lines() const { return FLines.get(); }
    void SetLines(TStrings* Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    void SetAutoSize(bool Value) override;
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    void ChangeSkinData() override;
    void Loaded() override;
    virtual String GetLabelText() const;
    void AdjustBounds();

protected:
    void Paint() override;
    void DoDrawText(TRect& Rect, UINT Flags);
    void CMFontChanged(TMessage& Message);

private:
    UINT alignmentFlag() const;
    // The last line's height, measured but not shown, in the canvas's font.
    Integer trailingLineHeight() const;
    std::unique_ptr<TStringList> FLines;
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FWordWrap = false;
};

// A clickable label: caption beside a glyph or image, hot colour, optional
// hot image, underline and glow.
class TkxSkinButtonLabel : public TkxStdLabelSkin<TGraphicControl> {
    KX_MESSAGE_MAP(TkxSkinButtonLabel, TkxStdLabelSkin<TGraphicControl>)

    explicit TkxSkinButtonLabel(TComponent* AOwner);
    bool UseCustomGlowColor() const { return FUseCustomGlowColor; }
    void SetUseCustomGlowColor(bool Value) { FUseCustomGlowColor = Value; }
    TColor CustomGlowColor() const { return FCustomGlowColor; }
    void SetCustomGlowColor(TColor Value) { FCustomGlowColor = Value; }
    bool GlowEffect() const { return FGlowEffect; }
    void SetGlowEffect(bool Value) { FGlowEffect = Value; }
    Integer GlowSize() const { return FGlowSize; }
    void SetGlowSize(Integer Value) { FGlowSize = Value; }
    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool Value);
    bool WebStyle() const { return FWebStyle; }
    void SetWebStyle(bool Value);
    TCustomImageList* ImageList() const { return FImageList.List(); }
    // A new list, a new index, every change of the list's images and the
    // list's end repaint.
    void SetImageList(TCustomImageList* Value) { FImageList.SetList(Value); }
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value) { FImageList.SetIndex(FImageIndex, Value); }
    Integer ActiveImageIndex() const { return FActiveImageIndex; }
    void SetActiveImageIndex(Integer Value) { FImageList.SetIndex(FActiveImageIndex, Value); }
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
    TColor DefaultActiveFontColor() const { return FDefaultActiveFontColor; }
    void SetDefaultActiveFontColor(TColor Value) { FDefaultActiveFontColor = Value; }
    void SetDefaultFont(TFont* Value);
    bool MouseIn() const { return FMouseIn; }
    void ChangeSkinData() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The glyph of the strip shown for a state (from 1).
    Integer GlyphNum() const;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void CMTextChanged(TMessage& Message);

private:
    bool FUseCustomGlowColor = false;
    TColor FCustomGlowColor = 0xFFFF00;
    bool FGlowEffect = false;
    Integer FGlowSize = 7;
    bool FDoubleBuffered = false;
    bool FWebStyle = false;
    bool FMouseIn = false, FDown = false;
    TColor FDefaultActiveFontColor = clBlue;
    std::unique_ptr<TBitmap> FGlyph;
    TkxNumGlyphs FNumGlyphs = 1;
    Integer FMargin = -1, FSpacing = 1;
    TkxButtonLayout FLayout = blGlyphLeft;
    skinctrls::TImageListLink FImageList{this};
    Integer FImageIndex = -1, FActiveImageIndex = -1;
};

// The windowed label: the "label" record's frame behind the text.
class TkxSkinLabel : public TkxSkinCustomControl, public TkxFontLook {
    KX_MESSAGE_MAP(TkxSkinLabel, TkxSkinCustomControl)

    explicit TkxSkinLabel(TComponent* AOwner);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool ShadowEffect() const { return FShadowEffect; }
    void SetShadowEffect(bool Value);
    Integer ShadowOffset() const { return FShadowOffset; }
    void SetShadowOffset(Integer Value);
    Integer ShadowSize() const { return FShadowSize; }
    void SetShadowSize(Integer Value);
    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor Value);
    bool ReflectionEffect() const { return FReflectionEffect; }
    void SetReflectionEffect(bool Value);
    Integer ReflectionOffset() const { return FReflectionOffset; }
    void SetReflectionOffset(Integer Value);
    TkxEllipsType2 EllipsType() const { return FEllipsType; }
    void SetEllipsType(TkxEllipsType2 Value);
    bool UseSkinSize() const { return FUseSkinSize; }
    void SetUseSkinSize(bool Value) { FUseSkinSize = Value; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    // The label's own automatic width (the platform's auto size plays no part).
    bool AutoSize() const { return FAutoSizeX; }
    void SetAutoSize(bool Value) override { SetAutoSizeX(Value); }
    void SetAutoSizeX(bool Value);
    TkxSkinBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TkxSkinBorderStyle Value);
    bool UseSkinFontColor() const { return FUseSkinFontColor; }
    void SetUseSkinFontColor(bool Value) { FUseSkinFontColor = Value; }

    void GetSkinData() override;
    void CalcSize(Integer& W, Integer& H) override;
    void SetControlRegion() override;
    virtual Integer CalcWidthOffset();
    void AdjustBounds();
    void PaintLabel(TBitmap* B);

protected:
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void DrawLabelText(TCanvas* C, TRect R);
    // The canvas font of the measurement and of the text.
    void SelectLabelFont(TCanvas* C);
    void CMTextChanged(TMessage& Message);
    void WMCHECKPARENTBG(TMessage& Message);
    void WMEraseBkgnd(TWMEraseBkgnd& Message);

    bool FShadowEffect = false;
    Integer FShadowOffset = 0;
    Integer FShadowSize = 3;
    TColor FShadowColor = clBlack;
    bool FReflectionEffect = false;
    Integer FReflectionOffset = -5;
    TkxEllipsType2 FEllipsType = kxetNoneEllips;
    bool FUseSkinSize = true;
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSizeX = false;
    TkxSkinBorderStyle FBorderStyle = bvNone;
    bool FUseSkinFontColor = true;
    bool FTransparent = false;
};

// A label with a glyph strip or an image-list image before its text.
class TkxSkinStatusPanel : public TkxSkinLabel {
    KX_MESSAGE_MAP(TkxSkinStatusPanel, TkxSkinLabel)

    explicit TkxSkinStatusPanel(TComponent* AOwner);
    TCustomImageList* ImageList() const { return FImageList.List(); }
    // A new list, a new index, every change of the list's images and the
    // list's end repaint, and size the panel again when AutoSize is on.
    void SetImageList(TCustomImageList* Value) { FImageList.SetList(Value); }
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value) { FImageList.SetIndex(FImageIndex, Value); }
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* Value);
    TkxStatusPanelNumGlyphs NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(TkxStatusPanelNumGlyphs Value);
    Integer CalcWidthOffset() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void CMEnabledChanged(TMessage& Message);

private:
    bool ShowsImage() const;
    Integer ImageRoom() const;
    // Draws the image or glyph at the text rectangle's left, centred in it,
    // and moves that left past it by its width + 2.
    void DrawPanelImage(TCanvas* C, TRect& T, bool GlyphAtThree);
    // Repaints, after sizing the panel again when AutoSize is on.
    void imageChanged();
    skinctrls::TImageListLink FImageList{this, [this] { imageChanged(); }};
    Integer FImageIndex = -1;
    std::unique_ptr<TBitmap> FGlyph;
    TkxStatusPanelNumGlyphs FNumGlyphs = 1;
};

// The class library's bevel in the "bevel" record's colours, or a short
// two-pixel divider.
class TkxSkinBevel : public TBevel, public TkxBevelLook {
public:
    explicit TkxSkinBevel(TComponent* AOwner);
    TkxSkinData* SkinData() const { return FSD; }
    void SetSkinData(TkxSkinData* Value);
    const String& SkinDataName() const { return FSD.Name; }
    void SetSkinDataName(const String& Value) { FSD.Name = Value; }
    bool DividerMode() const { return FDividerMode; }
    void SetDividerMode(bool Value);
    Integer SkinIndex() const { return FIndex; }
    void ChangeSkinData();
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Inside a skinned tool bar the bevel keeps its vertical centre.
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

protected:
    void Paint() override;

private:
    TkxSkinDataLink FSD{this, "bevel", TkxSkinDataLink::TReSkin::Always};
    Integer FIndex = -1;
    bool FDividerMode = false;
};

KX_ENUM(TkxEllipsType, kxetNone, kxetEndEllips, kxetPathEllips);
KX_ENUM(TkxEllipsType2, kxetNoneEllips, kxetEllips);
KX_ENUM(TkxSkinBorderStyle, bvNone, bvFrame, bvLowered, bvRaised);

} // namespace kx
