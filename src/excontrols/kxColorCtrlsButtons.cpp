// The colour picker buttons: their palettes, the drop-down they build and
// what a chosen row does.
#include "excontrols/kxColorCtrls.h"

#include <memory>

#include "platform/classes/Properties.h"
#include "skindata/SkinDataResStr.h"
#include "skindata/kxconst.h"

namespace kx {

// A form file's values arrive through these setters while the button is still loading, so
// ColorValue raises no event and the two switches rebuild nothing. Loaded then builds the
// drop-down once, with the final values in place.
KX_PUBLISHED(TkxSkinColorButtonCore,
             Prop("AutoColor", &TkxSkinColorButtonCore::AutoColor, &TkxSkinColorButtonCore::SetAutoColor),
             Prop("ColorValue", &TkxSkinColorButtonCore::ColorValue, &TkxSkinColorButtonCore::SetColorValue),
             Prop("ShowAutoColor", &TkxSkinColorButtonCore::ShowAutoColor, &TkxSkinColorButtonCore::SetShowAutoColor),
             Prop("ShowMoreColor", &TkxSkinColorButtonCore::ShowMoreColor, &TkxSkinColorButtonCore::SetShowMoreColor),
             Prop("ColorDialog", &TkxSkinColorButtonCore::ColorDialog, &TkxSkinColorButtonCore::SetColorDialog),
             Prop("MenuUseSkinFont", &TkxSkinColorButtonCore::MenuUseSkinFont,
                  &TkxSkinColorButtonCore::SetMenuUseSkinFont),
             Prop("MenuDefaultFont", &TkxSkinColorButtonCore::MenuDefaultFont,
                  &TkxSkinColorButtonCore::SetMenuDefaultFont),
             Prop("MenuAlphaBlend", &TkxSkinColorButtonCore::MenuAlphaBlend, &TkxSkinColorButtonCore::SetMenuAlphaBlend),
             Prop("MenuAlphaBlendValue", &TkxSkinColorButtonCore::MenuAlphaBlendValue,
                  &TkxSkinColorButtonCore::SetMenuAlphaBlendValue),
             Prop("MenuAlphaBlendAnimation", &TkxSkinColorButtonCore::MenuAlphaBlendAnimation,
                  &TkxSkinColorButtonCore::SetMenuAlphaBlendAnimation),
             Event("OnChangeColor", &TkxSkinColorButtonCore::OnChangeColor));
// TkxSkinColorButtonCore is not listed: its Palette is pure virtual, so no button can be made of
// it.
KX_REGISTER_CLASSES(TkxSkinColorButton, TkxSkinBrushColorButton, TkxSkinTextColorButton)

KX_BEGIN_MESSAGE_MAP(TkxSkinColorButtonCore)
KX_END_MESSAGE_MAP

TkxSkinColorButtonCore::TkxSkinColorButtonCore(TComponent* AOwner) : TkxSkinMenuSpeedButton(AOwner) {
    FDrawColorMarker = true;
    FColorMarkerValue = 0;
    FColorImages = new TCustomImageList(this);
    FColorMenu = new TkxSkinImagesMenu(this);
    FColorMenu->SetImages(FColorImages);
    FColorMenu->OnItemClick = [this](TObject* Sender) { OnImagesMenuClick(Sender); };
    FColorMenu->OnMenuPopup = [this](TObject* Sender) { OnImagesMenuPopup(Sender); };
}

TkxSkinColorButtonCore::~TkxSkinColorButtonCore() {
    // A button freed while its temporary dialog runs must not free the
    // dialog under its own Execute: the run frees it once Execute returns.
    if (FRunningDialog) RemoveComponent(FRunningDialog);
    FColorImages->Clear();
    // The menu goes while the image list it was given still exists. The list itself is left to the
    // base class, which frees the components the button owns.
    delete FColorMenu;
    FColorMenu = nullptr;
}

bool TkxSkinColorButtonCore::designingOrLoading() const {
    return ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading);
}

// Both ways of choosing, a swatch and the colour dialog, end here. The event comes last, after the
// marker is stored and repainted, so a handler that reads ColorValue gets the new colour.
void TkxSkinColorButtonCore::SetColorValue(TColor Value) {
    FColorMarkerValue = Value;
    Repaint();
    if (!designingOrLoading() && OnChangeColor) OnChangeColor(this);
}

void TkxSkinColorButtonCore::SetShowAutoColor(bool Value) {
    if (FShowAutoColor == Value) return;
    FShowAutoColor = Value;
    if (RebuildsOnSwitch() && !designingOrLoading()) InitColors();
}

void TkxSkinColorButtonCore::SetShowMoreColor(bool Value) {
    if (FShowMoreColor == Value) return;
    FShowMoreColor = Value;
    if (RebuildsOnSwitch() && !designingOrLoading()) InitColors();
}

// Rows are added in the order Automatic, palette, More, and other methods rely on that order. With
// both switches on, the 40-colour picker gets 1 + 40 + 1 = 42 items and 41 images, since the More
// row has none.
void TkxSkinColorButtonCore::InitColors() {
    SetSkinImagesMenu(FColorMenu);
    SetSkinPopupMenu(nullptr);
    TkxImagesMenuItems* items = FColorMenu->ImagesItems();
    // Items refer to images by index, so both lists are emptied together and filled again from
    // zero.
    if (FColorImages->Count() > 0) FColorImages->Clear();
    if (items->Count() > 0) items->Clear();
    // Eight columns lay 40 colours out in five rows and 16 colours in two.
    FColorMenu->SetColumnsCount(8);
    FColorMenu->SetSkinData(SkinData());
    FColorMenu->SetItemIndex(0);

    // A skin with texts of its own names the rows, even with an empty text.
    TkxSkinData* sd = FColorMenu->SkinData();
    TkxResourceStrData* strs = sd ? sd->ResourceStrData() : nullptr;
    auto text = [strs](const char* Key, const char* Default) { return strs ? strs->GetResStr(Key) : String(Default); };

    if (FShowAutoColor) {
        TkxImagesMenuItem* it = items->Add();
        it->SetImageIndex(0);
        it->FColor = FAutoColor;
        it->SetButton(true);
        it->SetCaption(text("AUTOCOLOR", KX_AUTOCOLOR));
    }
    const std::vector<TColor>& palette = Palette();
    for (size_t k = 0; k < palette.size(); ++k) {
        TkxImagesMenuItem* it = items->Add();
        // Image 0 belongs to the Automatic row, so palette entry 0 shows image 1 and entry 39
        // shows image 40, whether or not that row is there.
        it->SetImageIndex(static_cast<Integer>(k) + 1);
        it->FColor = palette[k];
    }

    FColorImages->SetSize(12, 12);
    FColorImages->SetDrawingStyle(dsNormal);
    auto square = std::make_unique<TBitmap>();
    square->SetPixelFormat(pf24bit);
    square->SetSize(12, 12);
    auto addSquare = [&](TColor C) {
        square->Canvas()->Brush()->SetColor(C);
        square->Canvas()->FillRect(Rect(0, 0, 12, 12));
        FColorImages->Add(square.get(), nullptr);
    };
    // Image k stays palette item k's swatch without the Automatic row.
    if (!FShowAutoColor) addSquare(clBlack);
    // This runs before the More row is added, so that row gets no swatch. With the Automatic row,
    // item 0 fills image 0; without it the black filler is image 0 and item 0 fills image 1, the
    // index it was given above.
    for (Integer i = 0; i < items->Count(); ++i) addSquare(items->GetItem(i)->FColor);

    // This row has to be added last, because isMoreItem knows it only by its place at the end.
    if (FShowMoreColor) {
        TkxImagesMenuItem* it = items->Add();
        it->SetImageIndex(-1);
        it->SetButton(true);
        it->SetCaption(text("MORECOLORS", KX_MORECOLORS));
    }
}

void TkxSkinColorButtonCore::Loaded() {
    TkxSkinMenuSpeedButton::Loaded();
    InitColors();
}

void TkxSkinColorButtonCore::Notification(TComponent* AComponent, TOperation Operation) {
    TkxSkinMenuSpeedButton::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FColorDialog) FColorDialog = nullptr;
}

// With 42 items and the switch on, only index 41 passes. For an empty drop-down Count() - 1 is -1,
// and the test Index >= 0 keeps "nothing selected" from being taken for the More row.
bool TkxSkinColorButtonCore::isMoreItem(Integer Index) const {
    return FShowMoreColor && Index >= 0 && Index == FColorMenu->ImagesItems()->Count() - 1;
}

void TkxSkinColorButtonCore::OnImagesMenuPopup(TObject*) {
    TkxImagesMenuItems* items = FColorMenu->ImagesItems();
    const Integer count = items->Count();
    // Both sides of the comparison go through ColorToRGB, so a system colour matches a swatch that
    // has the same RGB value.
    const COLORREF wanted = ColorToRGB(ColorValue());
    // The search runs from the top, so a black marker with a black AutoColor selects the Automatic
    // row at 0, not the black swatch at 1.
    for (Integer i = 0; i < count; ++i) {
        if (isMoreItem(i)) break;
        if (ColorToRGB(items->GetItem(i)->FColor) == wanted) {
            FColorMenu->SetItemIndex(i);
            return;
        }
    }
    // A colour outside the grid selects the More row, index 41 of 42, or nothing at all when that
    // row is switched off.
    FColorMenu->SetItemIndex(FShowMoreColor && count > 0 ? count - 1 : -1);
}

void TkxSkinColorButtonCore::OnImagesMenuClick(TObject*) {
    TkxImagesMenuItem* it = FColorMenu->GetSelectedItem();
    if (!it) return;
    if (isMoreItem(FColorMenu->ItemIndex())) runColorDialog();
    else SetColorValue(it->FColor);
}

void TkxSkinColorButtonCore::runColorDialog() {
    // Execute runs the application's events, which may free the button. This copy keeps the flag
    // itself in existence, so it can still be read afterwards.
    const std::shared_ptr<bool> alive = FAlive;
    if (FColorDialog) {
        FColorDialog->SetColor(ColorValue());
        // The flag is tested before any member is read. The link is tested again because
        // Notification clears it if the dialog is freed during its run.
        if (FColorDialog->Execute() && *alive && FColorDialog) SetColorValue(FColorDialog->Color());
        return;
    }
    // The dialog has two owners, the button's component list and this pointer. The destructor
    // takes it off the list if the button goes first, so that it is freed once.
    std::unique_ptr<TkxSkinColorDialog> d(new TkxSkinColorDialog(this));
    d->SetSkinData(SkinData());
    d->SetCtrlSkinData(SkinData());
    d->SetColor(ColorValue());
    FRunningDialog = d.get();
    const bool picked = d->Execute();
    // With the button gone no member may be touched, not even FRunningDialog; the local pointer
    // still frees the dialog on return.
    if (!*alive) return;
    FRunningDialog = nullptr;
    if (!picked) return;
    // The colour is copied out and the dialog freed before the event. A handler that frees the
    // button would otherwise free the dialog through the component list, and the local pointer
    // would free it a second time.
    const TColor chosen = d->Color();
    d.reset();
    SetColorValue(chosen);
}

// ---------------------------------------------------------------------------
// The palettes

TkxSkinColorButton::TkxSkinColorButton(TComponent* AOwner) : TkxSkinColorButtonCore(AOwner) { InitColors(); }

const std::vector<TColor>& TkxSkinColorButton::Palette() const {
    // Eight to a row; item 7 is (51, 51, 53), not a blue grey.
    static const std::vector<TColor> colors = {
        RGB(0, 0, 0),       RGB(153, 51, 0),    RGB(51, 51, 0),     RGB(0, 51, 0),      RGB(0, 51, 102),
        RGB(0, 0, 128),     RGB(51, 51, 53),    RGB(51, 51, 51),    RGB(128, 0, 0),     RGB(255, 102, 0),
        RGB(128, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 128),   RGB(0, 0, 255),     RGB(102, 102, 153),
        RGB(128, 128, 128), RGB(255, 0, 0),     RGB(255, 153, 0),   RGB(153, 204, 0),   RGB(51, 153, 102),
        RGB(51, 204, 204),  RGB(51, 102, 255),  RGB(128, 0, 128),   RGB(153, 153, 153), RGB(255, 0, 255),
        RGB(255, 204, 0),   RGB(255, 255, 0),   RGB(0, 255, 0),     RGB(0, 255, 255),   RGB(0, 204, 255),
        RGB(153, 51, 102),  RGB(192, 192, 192), RGB(255, 153, 204), RGB(255, 204, 153), RGB(255, 255, 153),
        RGB(204, 255, 204), RGB(204, 255, 255), RGB(153, 204, 255), RGB(204, 153, 255), RGB(255, 255, 255),
    };
    // The table is a function static, built on the first call and shared by the buttons of this
    // class, so the reference stays valid after the return.
    return colors;
}

const std::vector<TColor>& TkxSkinTextColorButton::Palette() const {
    static const std::vector<TColor> colors = {
        RGB(0, 0, 0),       RGB(128, 128, 128), RGB(128, 0, 0),   RGB(128, 128, 0), RGB(0, 128, 0),   RGB(0, 0, 128),
        RGB(0, 128, 128),   RGB(128, 0, 128),   RGB(255, 255, 255), RGB(192, 192, 192), RGB(255, 0, 0), RGB(255, 255, 0),
        RGB(0, 255, 0),     RGB(0, 255, 255),   RGB(0, 0, 255),   RGB(255, 0, 255),
    };
    return colors;
}

} // namespace kx
