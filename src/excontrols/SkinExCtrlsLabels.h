// The effect labels: windowless labels whose caption is drawn with an
// image effect over the parent's background, their colours taken from the
// skin. The shadow label casts a blurred drop shadow, the glow label sits
// on a soft halo (both with the class library's label rules: auto size,
// alignment, word wrap, accelerator character and focus control), and the
// wave label bends a single line along a sine wave.
#pragma once

#include "controls/SkinCtrls.h"
#include "platform/controls/StdCtrls.h"

namespace kx {

// What the shadow and the glow label share: everything but the effect.
class TkxSkinEffectTextLabel : public TkxGraphicSkinControl {
    KX_MESSAGE_MAP(TkxSkinEffectTextLabel, TkxGraphicSkinControl)

    explicit TkxSkinEffectTextLabel(TComponent* AOwner);

    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool Value);
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) override;
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);

    virtual String GetLabelText() const { return Caption(); }
    void ChangeSkinData() override;
    virtual void AdjustBounds();
    void Loaded() override;
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void Paint() override;
    virtual void DoDrawText(TCanvas* C, TRect& Rect, UINT Flags);
    // The text's rectangle inside the label, and how much the effect adds to
    // the measured text on each axis.
    virtual TRect EffectTextRect() const = 0;
    virtual TSize EffectGrowth() const = 0;
    virtual void DrawEffect(TCanvas* C, const TRect& R, const String& Text, UINT Flags) = 0;
    UINT TextFlags() const;
    void CMTextChanged(TMessage& Message);
    void CMFontChanged(TMessage& Message);
    void CMDialogChar(TWMKey& Message);

    // The skin gives its colours over the label's own, which come back
    // when the skin goes.
    virtual void TakeSkinColours(const TkxSkinColors& Colours) = 0;
    virtual void RestoreOwnColours() = 0;
    void ApplySkinColours();
    bool FSkinColoured = false;
    TColor FOwnFontColor = clWindowText;

    bool FDoubleBuffered = false;
    TWinControl* FFocusControl = nullptr;
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    TTextLayout FLayout = tlTop;
    bool FWordWrap = false;
    bool FShowAccelChar = true;
};

class TkxSkinShadowLabel : public TkxSkinEffectTextLabel {
    KX_MESSAGE_MAP(TkxSkinShadowLabel, TkxSkinEffectTextLabel)

    explicit TkxSkinShadowLabel(TComponent* AOwner);

    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor Value);
    Integer ShadowSize() const { return FShadowSize; }
    void SetShadowSize(Integer Value);
    Integer ShadowOffset() const { return FShadowOffset; }
    void SetShadowOffset(Integer Value);

protected:
    TRect EffectTextRect() const override;
    TSize EffectGrowth() const override;
    void DrawEffect(TCanvas* C, const TRect& R, const String& Text, UINT Flags) override;
    void TakeSkinColours(const TkxSkinColors& Colours) override;
    void RestoreOwnColours() override;

    bool FUseSkinColor = true;
    TColor FShadowColor = clBlack;
    TColor FOwnShadowColor = clBlack;
    Integer FShadowSize = 2;
    Integer FShadowOffset = 0;
};

class TkxSkinVistaGlowLabel : public TkxSkinEffectTextLabel {
    KX_MESSAGE_MAP(TkxSkinVistaGlowLabel, TkxSkinEffectTextLabel)

    explicit TkxSkinVistaGlowLabel(TComponent* AOwner);

    TColor GlowColor() const { return FGlowColor; }
    void SetGlowColor(TColor Value);
    Integer GlowSize() const { return FGlowSize; }

protected:
    TRect EffectTextRect() const override;
    TSize EffectGrowth() const override;
    void DrawEffect(TCanvas* C, const TRect& R, const String& Text, UINT Flags) override;
    void TakeSkinColours(const TkxSkinColors& Colours) override;
    void RestoreOwnColours() override;

    TColor FGlowColor = clWhite;
    TColor FOwnGlowColor = clWhite;
    Integer FGlowSize = 10;
};

class TkxSkinWaveLabel : public TkxGraphicSkinControl {
    KX_MESSAGE_MAP(TkxSkinWaveLabel, TkxGraphicSkinControl)

    explicit TkxSkinWaveLabel(TComponent* AOwner);

    Integer XDiv() const { return FXDiv; }
    void SetXDiv(Integer Value);
    Integer YDiv() const { return FYDiv; }
    void SetYDiv(Integer Value);
    Integer RatioVal() const { return FRatioVal; }
    void SetRatioVal(Integer Value);
    bool UseSkinColor() const { return FUseSkinColor; }
    void SetUseSkinColor(bool Value);
    bool Antialiasing() const { return FAntialiasing; }
    void SetAntialiasing(bool Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    // The colour the text is filled with.
    TColor FillColor();
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

protected:
    void Paint() override;
    void CMTextChanged(TMessage& Message);

    Integer FXDiv = 20;
    Integer FYDiv = 20;
    Integer FRatioVal = 5;
    bool FUseSkinColor = true;
    bool FAntialiasing = true;
    TAlignment FAlignment = taCenter;
};

} // namespace kx
