// The extended push buttons: the button ex with a bold title above its
// content and a glow around it while hot, and the shaped button drawn from
// pictures of its own, with its window cut from its own mask, when the
// skin has no record for it.
#pragma once

#include "controls/SkinCtrls.h"
#include "platform/controls/StdCtrls.h"

namespace kx {

class TkxSkinButtonEx : public TkxSkinButton {
    KX_MESSAGE_MAP(TkxSkinButtonEx, TkxSkinButton)

    explicit TkxSkinButtonEx(TComponent* AOwner);

    const String& Title() const { return FTitle; }
    void SetTitle(const String& Value);
    TAlignment TitleAlignment() const { return FTitleAlignment; }
    void SetTitleAlignment(TAlignment Value);
    bool GlowEffect() const { return FGlowEffect; }
    void SetGlowEffect(bool Value) { FGlowEffect = Value; }
    Integer GlowSize() const { return FGlowSize; }
    void SetGlowSize(Integer Value) { FGlowSize = Value; }

protected:
    void CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) override;
    // The title and the glow are drawn over the face: the shared face alone would lose them.
    bool FaceFromCache() const override { return false; }
    void CreateControlDefaultImage(TBitmap* B) override;
    // The title in bold across the top of Content, which then starts below it.
    void DrawTitle(TCanvas* C, TRect& Content, Integer Shift);

    TAlignment FTitleAlignment = taLeftJustify;
    String FTitle = "Title";
    bool FGlowEffect = false;
    Integer FGlowSize = 3;
};

class TkxSkinXFormButton : public TkxSkinButton {
    KX_MESSAGE_MAP(TkxSkinXFormButton, TkxSkinButton)

    explicit TkxSkinXFormButton(TComponent* AOwner);

    TBitmap* DefImage() const { return FDefImage.get(); }
    void SetDefImage(TBitmap* Value);
    TBitmap* DefActiveImage() const { return FDefActiveImage.get(); }
    void SetDefActiveImage(TBitmap* Value);
    TBitmap* DefDownImage() const { return FDefDownImage.get(); }
    void SetDefDownImage(TBitmap* Value);
    TBitmap* DefMask() const { return FDefMask.get(); }
    void SetDefMask(TBitmap* Value);
    TColor DefActiveFontColor() const { return FDefActiveFontColor; }
    void SetDefActiveFontColor(TColor Value) { FDefActiveFontColor = Value; }
    TColor DefDownFontColor() const { return FDefDownFontColor; }
    void SetDefDownFontColor(TColor Value) { FDefDownFontColor = Value; }
    // No record, and a picture of its own.
    bool OwnLook() const { return FIndex == -1 && !FDefImage->Empty(); }
    bool HasRegion() const { return FRgn != nullptr; }

    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    void ChangeSkinData() override;
    void SetControlRegion() override;
    void Loaded() override;

protected:
    void CreateControlDefaultImage(TBitmap* B) override;
    void DrawDefaultButton(TBitmap* B);

    std::unique_ptr<TBitmap> FDefImage, FDefActiveImage, FDefDownImage, FDefMask;
    TColor FDefActiveFontColor = clBlack;
    TColor FDefDownFontColor = clBlack;
};

} // namespace kx
