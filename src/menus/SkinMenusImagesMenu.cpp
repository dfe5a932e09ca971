// The image-grid menu's items and component.
#include "platform/classes/Properties.h"
#include "menus/SkinMenus.h"
#include "hint/SkinHint.h"

namespace kx {

// Publishes the properties and events of the menu and its items, and holds the menu's stored
// state: the items, the linked components, the fonts and the chosen index. The setters mostly just
// store, because the window code reads these values when the grid opens, paints or closes. The
// image list, the hint and the skin are linked, not owned, so Notification drops a link when its
// component goes away. The items and the default font are owned, and their setters copy into the
// existing objects.
KX_PUBLISHED(TkxImagesMenuItem,
             Prop("Button", &TkxImagesMenuItem::Button, &TkxImagesMenuItem::SetButton).Default(false),
             Prop("Header", &TkxImagesMenuItem::Header, &TkxImagesMenuItem::SetHeader).Default(false),
             Prop("Caption", &TkxImagesMenuItem::Caption, &TkxImagesMenuItem::SetCaption),
             Prop("Hint", &TkxImagesMenuItem::Hint, &TkxImagesMenuItem::SetHint),
             Prop("ImageIndex", &TkxImagesMenuItem::ImageIndex, &TkxImagesMenuItem::SetImageIndex).Default(-1),
             Event("OnClick", &TkxImagesMenuItem::OnClick));

// The defaults repeat the field initialisers in the class, for example 1 for ColumnsCount and 200
// for AlphaBlendValue, so change both together. OnInternalChange and OnInternalMenuClose are
// deliberately absent from the list.
KX_PUBLISHED(TkxSkinImagesMenu,
             Prop("Images", &TkxSkinImagesMenu::Images, &TkxSkinImagesMenu::SetImages),
             Prop("SkinHint", &TkxSkinImagesMenu::SkinHint, &TkxSkinImagesMenu::SetSkinHint),
             Prop("ShowHints", &TkxSkinImagesMenu::ShowHints, &TkxSkinImagesMenu::SetShowHints).Default(true),
             Prop("ImagesItems", &TkxSkinImagesMenu::ImagesItems, &TkxSkinImagesMenu::SetImagesItems),
             Prop("ItemIndex", &TkxSkinImagesMenu::ItemIndex, &TkxSkinImagesMenu::SetItemIndex).Default(-1),
             Prop("UseSkinFont", &TkxSkinImagesMenu::UseSkinFont, &TkxSkinImagesMenu::SetUseSkinFont).Default(true),
             Prop("DefaultFont", &TkxSkinImagesMenu::DefaultFont, &TkxSkinImagesMenu::SetDefaultFont),
             Prop("ColumnsCount", &TkxSkinImagesMenu::ColumnsCount, &TkxSkinImagesMenu::SetColumnsCount).Default(1),
             Prop("SkinData", &TkxSkinImagesMenu::SkinData, &TkxSkinImagesMenu::SetSkinData),
             Prop("ShowSelectedItem", &TkxSkinImagesMenu::ShowSelectedItem, &TkxSkinImagesMenu::SetShowSelectedItem)
                 .Default(true),
             Prop("AlphaBlend", &TkxSkinImagesMenu::AlphaBlend, &TkxSkinImagesMenu::SetAlphaBlend).Default(false),
             Prop("AlphaBlendAnimation", &TkxSkinImagesMenu::AlphaBlendAnimation,
                  &TkxSkinImagesMenu::SetAlphaBlendAnimation)
                 .Default(false),
             Prop("AlphaBlendValue", &TkxSkinImagesMenu::AlphaBlendValue, &TkxSkinImagesMenu::SetAlphaBlendValue)
                 .Default(200),
             Event("OnItemClick", &TkxSkinImagesMenu::OnItemClick),
             Event("OnChange", &TkxSkinImagesMenu::OnChange),
             Event("OnMenuPopup", &TkxSkinImagesMenu::OnMenuPopup),
             Event("OnMenuClose", &TkxSkinImagesMenu::OnMenuClose));

KX_REGISTER_CLASSES(TkxSkinImagesMenu)

// ---- items ----

TkxImagesMenuItem::TkxImagesMenuItem(TCollection* Collection) : TCollectionItem(Collection) {}

// Copies what the user sets. ItemRect stays out because the next layout computes it again, and
// FColor is not copied either. A source of another type goes to the base class.
void TkxImagesMenuItem::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TkxImagesMenuItem*>(Source);
    if (!other) {
        TCollectionItem::Assign(Source);
        return;
    }
    FButton = other->FButton;
    FHeader = other->FHeader;
    FCaption = other->FCaption;
    FHint = other->FHint;
    FImageIndex = other->FImageIndex;
    OnClick = other->OnClick;
}

TkxImagesMenuItems::TkxImagesMenuItems(TkxSkinImagesMenu* AMenu)
    : TCollectionOf<TkxImagesMenuItem>(AMenu), FImagesMenu(AMenu) {}

// ---- menu ----

TkxSkinImagesMenu::TkxSkinImagesMenu(TComponent* AOwner)
    : TComponent(AOwner), FImagesItems(std::make_unique<TkxImagesMenuItems>(this)),
      FDefaultFont(std::make_unique<TFont>()) {
    // DrawItemCaption falls back to this font when the skin lacks the records it needs or
    // UseSkinFont is off.
    FDefaultFont->SetName("Tahoma");
    FDefaultFont->SetHeight(13);
    FDefaultFont->SetStyle({});
}


// Call this after the field has received New. The test below compares Old with the current links,
// so a field still holding Old would keep its notification registered.
void TkxSkinImagesMenu::relink(TComponent* Old, TComponent* New) {
    if (Old == New) return;
    // Another link may still point at the old component.
    if (Old && Old != FImages && Old != FSkinHint && Old != FSD) RemoveFreeNotification(Old);
    // The new component now reports its destruction to Notification, which clears the link.
    if (New) New->FreeNotification(this);
}

// The old pointer is saved first because relink needs both ends after the field has changed.
void TkxSkinImagesMenu::SetImages(TCustomImageList* Value) {
    TComponent* old = FImages;
    FImages = Value;
    relink(old, Value);
}

void TkxSkinImagesMenu::SetSkinHint(TkxSkinHint* Value) {
    TComponent* old = FSkinHint;
    FSkinHint = Value;
    relink(old, Value);
}

// The menu reads its skin each time it opens: nothing to re-skin here.
void TkxSkinImagesMenu::SetSkinData(TkxSkinData* Value) { FSD.Set(Value); }

// The collection object itself stays, so a pointer obtained earlier from ImagesItems remains
// usable, though the items in it may not.
void TkxSkinImagesMenu::SetImagesItems(TkxImagesMenuItems* Value) { FImagesItems->Assign(Value); }

void TkxSkinImagesMenu::SetDefaultFont(TFont* Value) { FDefaultFont->Assign(Value); }

// The layout multiplies the cell width by this count, so it must stay at 1 or more. Setting 0 or
// 51 leaves the previous value in place.
void TkxSkinImagesMenu::SetColumnsCount(Integer Value) {
    if (Value >= 1 && Value <= 50) FColumnsCount = Value;
}

// SetItemIndex stores any number and items may be removed later, so the range is tested at each
// read: index 4 with three items gives null.
TkxImagesMenuItem* TkxSkinImagesMenu::GetSelectedItem() const {
    if (FItemIndex < 0 || FItemIndex >= FImagesItems->Count()) return nullptr;
    return FImagesItems->Items(FItemIndex);
}

void TkxSkinImagesMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Insertions need no action; what follows deals with components that are going away.
    if (Operation != opRemove) return;
    if (AComponent == FImages) FImages = nullptr;
    if (AComponent == FSkinHint) FSkinHint = nullptr;
    FSD.Notify(AComponent, Operation);
}

} // namespace kx
