// The graphic button: a menu speed button whose drop-down is an image grid
// of pictures and whose face shows the chosen one; and the five pickers of
// drawing programs built on it (gradient, brush, pen style, pen width and
// shadow), which differ only in their pictures and grid items. The chosen
// style is the grid's item index; the buttons raise no event of their own.
#pragma once

#include <memory>

#include "controls/SkinCtrls.h"
#include "menus/SkinMenus.h"
#include "platform/graphics/ImageList.h"

namespace kx {

class TkxSkinGraphicButton : public TkxSkinMenuSpeedButton {
    KX_MESSAGE_MAP(TkxSkinGraphicButton, TkxSkinMenuSpeedButton)

    explicit TkxSkinGraphicButton(TComponent* AOwner);
    ~TkxSkinGraphicButton() override;

    Integer ItemIndex() const { return FGraphicMenu->ItemIndex(); }
    // No range check and no event: the face follows.
    void SetItemIndex(Integer Value);
    TkxImagesMenuItem* GetSelectedItem() const { return FGraphicMenu->GetSelectedItem(); }
    TkxImagesMenuItems* GraphicItems() const { return FGraphicMenu->ImagesItems(); }
    TkxSkinImagesMenu* GraphicMenu() const { return FGraphicMenu; }
    TCustomImageList* GraphicImages() const { return FGraphicImages; }

    TkxSkinHint* MenuSkinHint() const { return FGraphicMenu->SkinHint(); }
    void SetMenuSkinHint(TkxSkinHint* Value) { FGraphicMenu->SetSkinHint(Value); }
    bool MenuShowHints() const { return FGraphicMenu->ShowHints(); }
    void SetMenuShowHints(bool Value) { FGraphicMenu->SetShowHints(Value); }
    bool MenuUseSkinFont() const { return FGraphicMenu->UseSkinFont(); }
    void SetMenuUseSkinFont(bool Value) { FGraphicMenu->SetUseSkinFont(Value); }
    TFont* MenuDefaultFont() const { return FGraphicMenu->DefaultFont(); }
    void SetMenuDefaultFont(TFont* Value) { FGraphicMenu->SetDefaultFont(Value); }
    bool MenuAlphaBlend() const { return FGraphicMenu->AlphaBlend(); }
    void SetMenuAlphaBlend(bool Value) { FGraphicMenu->SetAlphaBlend(Value); }
    Integer MenuAlphaBlendValue() const { return FGraphicMenu->AlphaBlendValue(); }
    void SetMenuAlphaBlendValue(Integer Value) { FGraphicMenu->SetAlphaBlendValue(static_cast<Byte>(Value)); }
    bool MenuAlphaBlendAnimation() const { return FGraphicMenu->AlphaBlendAnimation(); }
    void SetMenuAlphaBlendAnimation(bool Value) { FGraphicMenu->SetAlphaBlendAnimation(Value); }

    void Loaded() override;

protected:
    virtual void InitImages() {}
    virtual void InitItems() {}
    // Fills the pictures and the grid; each picker's constructor runs it,
    // as a base constructor does not reach a derived class's operations.
    void InitPicker();
    // Adds Count grid items with images From .. From + Count - 1.
    void AddItems(Integer From, Integer Count, Integer Columns);

    TkxSkinImagesMenu* FGraphicMenu = nullptr;
    TCustomImageList* FGraphicImages = nullptr;
};

class TkxSkinGradientStyleButton : public TkxSkinGraphicButton {
public:
    explicit TkxSkinGradientStyleButton(TComponent* AOwner);

protected:
    void InitImages() override;
    void InitItems() override;
};

class TkxSkinBrushStyleButton : public TkxSkinGraphicButton {
public:
    explicit TkxSkinBrushStyleButton(TComponent* AOwner);

protected:
    void InitImages() override;
    void InitItems() override;
};

class TkxSkinPenStyleButton : public TkxSkinGraphicButton {
public:
    explicit TkxSkinPenStyleButton(TComponent* AOwner);

protected:
    void InitImages() override;
    void InitItems() override;
};

class TkxSkinPenWidthButton : public TkxSkinGraphicButton {
public:
    explicit TkxSkinPenWidthButton(TComponent* AOwner);

protected:
    void InitImages() override;
    void InitItems() override;
};

class TkxSkinShadowStyleButton : public TkxSkinGraphicButton {
public:
    explicit TkxSkinShadowStyleButton(TComponent* AOwner);

protected:
    void InitImages() override;
    void InitItems() override;
};

} // namespace kx
