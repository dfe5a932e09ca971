// Skinned menus. The image-grid menu: a drop-down grid of an image list's
// pictures with optional caption rows, remembering the chosen item.
#pragma once

#include <memory>

#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageList.h"
#include "skindata/SkinData.h"

namespace kx {

class TkxSkinImagesMenu;

class TkxImagesMenuItem : public TCollectionItem {
public:
    explicit TkxImagesMenuItem(TCollection* Collection);
    void Assign(TPersistent* Source) override;

    // A full-width row with image and caption.
    bool Button() const { return FButton; }
    void SetButton(bool Value) { FButton = Value; }
    // A full-width caption row the mouse cannot choose.
    bool Header() const { return FHeader; }
    void SetHeader(bool Value) { FHeader = Value; }
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value) { FCaption = Value; }
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value) { FImageIndex = Value; }
    TNotifyEvent OnClick;

    // In the grid window's client coordinates, set by its layout.
    TRect ItemRect{};
    // Not used by the menu; the colour pickers keep a swatch's colour here.
    TColor FColor = 0;

private:
    bool FButton = false;
    bool FHeader = false;
    String FCaption;
    String FHint;
    Integer FImageIndex = -1;
};

class TkxImagesMenuItems : public TCollectionOf<TkxImagesMenuItem> {
public:
    explicit TkxImagesMenuItems(TkxSkinImagesMenu* AMenu);
    TkxImagesMenuItem* GetItem(Integer Index) const { return Items(Index); }
    void SetItem(Integer Index, TkxImagesMenuItem* Value) { SetItems(Index, Value); }
    TkxSkinImagesMenu* ImagesMenu() const { return FImagesMenu; }

private:
    TkxSkinImagesMenu* FImagesMenu;
};

class TkxSkinImagesMenu : public TComponent {
public:
    explicit TkxSkinImagesMenu(TComponent* AOwner);
    ~TkxSkinImagesMenu() override;

    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    // The skinned hint component that shows item hints; held as a plain
    // component link until the hint component's class exists.
    TComponent* SkinHint() const { return FSkinHint; }
    void SetSkinHint(TComponent* Value);
    bool ShowHints() const { return FShowHints; }
    void SetShowHints(bool Value) { FShowHints = Value; }
    TkxImagesMenuItems* ImagesItems() const { return FImagesItems.get(); }
    // Copies the given collection.
    void SetImagesItems(TkxImagesMenuItems* Value);
    Integer ItemIndex() const { return FItemIndex; }
    void SetItemIndex(Integer Value) { FItemIndex = Value; }
    bool UseSkinFont() const { return FUseSkinFont; }
    void SetUseSkinFont(bool Value) { FUseSkinFont = Value; }
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    // Copies the given font.
    void SetDefaultFont(TFont* Value);
    Integer ColumnsCount() const { return FColumnsCount; }
    // Values outside 1 .. 50 are ignored.
    void SetColumnsCount(Integer Value);
    TkxSkinData* SkinData() const { return FSD; }
    void SetSkinData(TkxSkinData* Value);
    bool ShowSelectedItem() const { return FShowSelectedItem; }
    void SetShowSelectedItem(bool Value) { FShowSelectedItem = Value; }
    bool AlphaBlend() const { return FAlphaBlend; }
    void SetAlphaBlend(bool Value) { FAlphaBlend = Value; }
    bool AlphaBlendAnimation() const { return FAlphaBlendAnimation; }
    void SetAlphaBlendAnimation(bool Value) { FAlphaBlendAnimation = Value; }
    Byte AlphaBlendValue() const { return FAlphaBlendValue; }
    void SetAlphaBlendValue(Byte Value) { FAlphaBlendValue = Value; }

    // The item at ItemIndex, nil when ItemIndex lies outside the items.
    TkxImagesMenuItem* GetSelectedItem() const;
    TkxImagesMenuItem* SelectedItem() const { return GetSelectedItem(); }

    TNotifyEvent OnItemClick;
    TNotifyEvent OnChange;
    TNotifyEvent OnMenuPopup;
    TNotifyEvent OnMenuClose;
    // For the library's own buttons: fired just before OnChange and OnMenuClose.
    TNotifyEvent OnInternalChange;
    TNotifyEvent OnInternalMenuClose;

    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void relink(TComponent* Old, TComponent* New);

    TCustomImageList* FImages = nullptr;
    TComponent* FSkinHint = nullptr;
    TkxSkinData* FSD = nullptr;
    bool FShowHints = true;
    std::unique_ptr<TkxImagesMenuItems> FImagesItems;
    Integer FItemIndex = -1;
    bool FUseSkinFont = true;
    std::unique_ptr<TFont> FDefaultFont;
    Integer FColumnsCount = 1;
    bool FShowSelectedItem = true;
    bool FAlphaBlend = false;
    bool FAlphaBlendAnimation = false;
    Byte FAlphaBlendValue = 200;
};

} // namespace kx
