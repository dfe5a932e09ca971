// The colour unit: the colour model, grids and dialog, and the colour
// picker buttons, menu speed buttons whose drop-down is a grid of colour
// swatches with an optional Automatic row above it and a "More colors..."
// row under it that opens the colour dialog. The chosen colour is shown as
// the button's colour marker; choosing never changes its glyph or caption.
#pragma once

#include <vector>

#include "boxcontrols/kxColorCtrls.h"
#include "boxcontrols/kxColorCtrlsDialog.h"
#include "controls/SkinCtrls.h"
#include "menus/SkinMenus.h"
#include "platform/graphics/ImageList.h"

namespace kx {

// What the picker buttons share; they differ only in their palette and in
// whether a change of the Automatic or More switch rebuilds the drop-down.
class TkxSkinColorButtonCore : public TkxSkinMenuSpeedButton {
    KX_MESSAGE_MAP(TkxSkinColorButtonCore, TkxSkinMenuSpeedButton)

public:
    explicit TkxSkinColorButtonCore(TComponent* AOwner);
    ~TkxSkinColorButtonCore() override;

    TColor AutoColor() const { return FAutoColor; }
    void SetAutoColor(TColor Value) { FAutoColor = Value; }
    TColor ColorValue() const { return FColorMarkerValue; }
    // Fires OnChangeColor even when the colour stays, but not while the
    // button is designed or read from a form file.
    void SetColorValue(TColor Value);
    bool ShowAutoColor() const { return FShowAutoColor; }
    void SetShowAutoColor(bool Value);
    bool ShowMoreColor() const { return FShowMoreColor; }
    void SetShowMoreColor(bool Value);
    TkxSkinColorDialog* ColorDialog() const { return FColorDialog; }
    void SetColorDialog(TkxSkinColorDialog* Value) { ReplaceLink(FColorDialog, Value); }

    bool MenuUseSkinFont() const { return FColorMenu->UseSkinFont(); }
    void SetMenuUseSkinFont(bool Value) { FColorMenu->SetUseSkinFont(Value); }
    TFont* MenuDefaultFont() const { return FColorMenu->DefaultFont(); }
    void SetMenuDefaultFont(TFont* Value) { FColorMenu->SetDefaultFont(Value); }
    bool MenuAlphaBlend() const { return FColorMenu->AlphaBlend(); }
    void SetMenuAlphaBlend(bool Value) { FColorMenu->SetAlphaBlend(Value); }
    Integer MenuAlphaBlendValue() const { return FColorMenu->AlphaBlendValue(); }
    void SetMenuAlphaBlendValue(Integer Value) { FColorMenu->SetAlphaBlendValue(static_cast<Byte>(Value)); }
    bool MenuAlphaBlendAnimation() const { return FColorMenu->AlphaBlendAnimation(); }
    void SetMenuAlphaBlendAnimation(bool Value) { FColorMenu->SetAlphaBlendAnimation(Value); }

    TkxSkinImagesMenu* ColorMenu() const { return FColorMenu; }
    TCustomImageList* ColorImages() const { return FColorImages; }

    TNotifyEvent OnChangeColor;

    // Rebuilds the drop-down from the switches, AutoColor, the palette and
    // the button's skin, which the drop-down follows only here.
    void InitColors();
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // Selects the first swatch of the marker's RGB value before the grid shows.
    void OnImagesMenuPopup(TObject* Sender);
    void OnImagesMenuClick(TObject* Sender);

protected:
    // The swatches in grid order, item k + 1 showing image k + 1.
    virtual const std::vector<TColor>& Palette() const = 0;
    // A change of ShowAutoColor or ShowMoreColor rebuilds at once.
    virtual bool RebuildsOnSwitch() const { return true; }

    TkxSkinImagesMenu* FColorMenu = nullptr;
    TCustomImageList* FColorImages = nullptr;
    TColor FAutoColor = 0;
    bool FShowAutoColor = true;
    bool FShowMoreColor = true;
    TkxSkinColorDialog* FColorDialog = nullptr;
    // The temporary "More colors..." dialog while it runs.
    TkxSkinColorDialog* FRunningDialog = nullptr;

private:
    bool designingOrLoading() const;
    // The item "More colors..." when it ends the drop-down.
    bool isMoreItem(Integer Index) const;
    void runColorDialog();
};

// The 40-colour picker; its drop-down is built on construction.
class TkxSkinColorButton : public TkxSkinColorButtonCore {
public:
    explicit TkxSkinColorButton(TComponent* AOwner);

protected:
    const std::vector<TColor>& Palette() const override;
};

// The 40-colour picker under a name of its own, for brush colours.
class TkxSkinBrushColorButton : public TkxSkinColorButton {
public:
    explicit TkxSkinBrushColorButton(TComponent* AOwner) : TkxSkinColorButton(AOwner) {}
};

// The 16 standard colours. Its drop-down stays empty until InitColors runs
// (after a form file is read, or from the code that set the button up), and
// its switches take effect at that rebuild.
class TkxSkinTextColorButton : public TkxSkinColorButtonCore {
public:
    explicit TkxSkinTextColorButton(TComponent* AOwner) : TkxSkinColorButtonCore(AOwner) {}

protected:
    const std::vector<TColor>& Palette() const override;
    bool RebuildsOnSwitch() const override { return false; }
};

} // namespace kx
