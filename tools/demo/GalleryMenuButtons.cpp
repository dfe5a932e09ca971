/*
 * Lays out two rows of skinned buttons that open menus, and sets up a tray icon that shares one of
 * those menus. Two buttons open a colour grid made here over a generated swatch list; the other
 * four, like the tray icon, take the form's own popup menu. That menu is read once, when each
 * function runs, so it has to be set on the form beforehand. The controls, the grid, the swatches
 * and the tray icon all belong to the form.
 */
#include "tools/demo/GalleryMenuButtons.h"

#include <memory>

#include "controls/SkinCtrls.h"
#include "forms/Norvane.h"
#include "menus/SkinMenus.h"
#include "menus/SkinPopupMenu.h"
#include "forms/kxTrayIcon.h"

namespace kx::demo {

namespace {
constexpr Integer kGap = 6;
constexpr Integer kSwatch = 14;

TColor Swatch(Integer i) {
    // The remainder wraps a large index, so 8 gives the first colour again; i must not be
    // negative.
    static const TColor colours[] = {RGB(200, 40, 40), RGB(230, 130, 30), RGB(230, 200, 40), RGB(60, 170, 70),
                                     RGB(40, 150, 200), RGB(50, 80, 190), RGB(130, 60, 170), RGB(90, 90, 90)};
    return colours[i % 8];
}

// Eight colour swatches with a dark rim.
TCustomImageList* NewSwatches(TComponent* Owner) {
    auto* list = new TCustomImageList(kSwatch, kSwatch);
    list->SetName("MenuButtonSwatches");
    // The constructor above takes only a size, so this call is what gives the list an owner to
    // free it.
    Owner->InsertComponent(list);
    for (Integer i = 0; i < 8; ++i) {
        TBitmap b;
        b.SetPixelFormat(pf24bit);
        b.SetSize(kSwatch, kSwatch);
        b.Canvas()->Brush()->SetColor(Swatch(i));
        b.Canvas()->Pen()->SetColor(RGB(40, 40, 40));
        b.Canvas()->Rectangle(0, 0, kSwatch, kSwatch);
        list->Add(&b, nullptr);
    }
    return list;
}

TkxSkinImagesMenu* NewColourGrid(TGalleryForm* Form, TCustomImageList* Images) {
    auto* grid = new TkxSkinImagesMenu(Form);
    grid->SetName("MenuButtonColourGrid");
    grid->SetImages(Images);
    grid->SetSkinData(Form->Skin());
    grid->SetColumnsCount(4);
    // The header is added first and takes position 0 in the collection, so swatch i stands at i +
    // 1 and the Grey button comes last, at 9.
    TkxImagesMenuItem* header = grid->ImagesItems()->Add();
    header->SetHeader(true);
    header->SetCaption("Colours");
    for (Integer i = 0; i < 8; ++i) grid->ImagesItems()->Add()->SetImageIndex(i);
    TkxImagesMenuItem* more = grid->ImagesItems()->Add();
    more->SetButton(true);
    more->SetCaption("Grey");
    // Shares the last swatch, RGB(90, 90, 90), with the eighth cell of the grid.
    more->SetImageIndex(7);
    grid->SetItemIndex(5);
    return grid;
}

// Returns the button in its own class, so callers can go on to setters that only that class has.
// It does not create the button: the caller passes a new one that already has its owner.
template <typename T>
T* Placed(T* b, TGalleryForm* Form, TSectionPanel* Panel, const String& Name, const String& Caption,
          const TRect& R) {
    b->SetName(Name);
    b->SetCaption(Caption);
    b->SetBounds(R.Left, R.Top, R.Width(), R.Height());
    b->SetParent(Panel);
    b->SetSkinData(Form->Skin());
    return b;
}

// The tray icon's picture: a rounded square in the gallery's accent.
void PaintTrayPicture(TBitmap& B) {
    B.SetPixelFormat(pf24bit);
    B.SetSize(16, 16);
    TCanvas* c = B.Canvas();
    // This ground has to stay the same colour that AddGalleryTrayIcon passes to BitmapToIcon, and
    // the picture drawn over it must not use that colour.
    c->Brush()->SetColor(clFuchsia);
    c->FillRect(Rect(0, 0, 16, 16));
    c->Pen()->SetColor(RGB(30, 60, 120));
    c->Brush()->SetColor(RGB(60, 120, 200));
    c->RoundRect(1, 1, 15, 15, 5, 5);
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(5, 5, 11, 11));
}
} // namespace

void BuildMenuButtons(TGalleryForm* Form, TSectionPanel* Panel) {
    const TRect c = Panel->ContentRect();
    TCustomImageList* swatches = NewSwatches(Form);
    TkxSkinImagesMenu* grid = NewColourGrid(Form, swatches);

    Integer x = c.Left;
    auto* menu = Placed(new TkxSkinMenuButton(Form), Form, Panel, "MenuButtonMenu", "Menu", Bounds(x, c.Top, 84, 28));
    // The step uses the width read back from the button, not the one asked for. If it is still 84,
    // the next button starts 84 + 6 = 90 to the right of c.Left.
    x += menu->Width() + kGap;
    auto* pick = Placed(new TkxSkinMenuButton(Form), Form, Panel, "MenuButtonPicker", "Colour",
                        Bounds(x, c.Top, 90, 28));
    pick->SetTrackButtonMode(true);
    // The picker and the "New style" button below share this one grid, so a change to its items
    // shows in both.
    pick->SetSkinImagesMenu(grid);
    pick->SetUseImagesMenuImage(true);
    x += pick->Width() + kGap;
    auto* speed = Placed(new TkxSkinMenuSpeedButton(Form), Form, Panel, "MenuSpeedButton", "Speed",
                         Bounds(x, c.Top, 76, 28));

    const Integer row2 = c.Top + 36;
    x = c.Left;
    auto* flat = Placed(new TkxSkinMenuSpeedButton(Form), Form, Panel, "MenuSpeedButtonFlat", "Flat",
                        Bounds(x, row2, 60, 28));
    flat->SetFlat(true);
    // A flat button shows what it stands on until the pointer comes.
    Panel->AddSkinBackdrop(flat->BoundsRect());
    x += flat->Width() + kGap;
    auto* style = Placed(new TkxSkinMenuSpeedButton(Form), Form, Panel, "MenuSpeedButtonNewStyle", "New style",
                         Bounds(x, row2, 104, 28));
    style->SetNewStyle(true);
    style->SetTrackButtonMode(true);
    style->SetSkinImagesMenu(grid);
    style->SetUseImagesMenuImage(true);
    x += style->Width() + kGap;
    auto* bottom = Placed(new TkxSkinMenuSpeedButton(Form), Form, Panel, "MenuSpeedButtonBottom", "Below",
                          Bounds(x, row2, 64, 44));
    bottom->SetNewStyle(true);
    bottom->SetTrackPosition(TkxTrackPosition::kxtpBottom);
    bottom->SetUseSkinSize(false);
    // Sets the bounds again once the skin's size is switched off, so that 64 by 44 holds whatever
    // size the button took from the skin before.
    bottom->SetBounds(x, row2, 64, 44);

    // The cast gives null when the form has no popup menu or one of another class, and the four
    // buttons are then handed null.
    auto* context = dynamic_cast<TkxSkinPopupMenu*>(Form->PopupMenu());
    menu->SetSkinPopupMenu(context);
    speed->SetSkinPopupMenu(context);
    flat->SetSkinPopupMenu(context);
    bottom->SetSkinPopupMenu(context);
}

void AddGalleryTrayIcon(TGalleryForm* Form) {
    // The tray icon opens the gallery's skinned context menu from the
    // notification strip.
    auto* tray = new TkxTrayIcon(Form);
    tray->SetName("GalleryTrayIcon");
    TBitmap picture;
    PaintTrayPicture(picture);
    TIcon icon;
    TkxTrayIcon::BitmapToIcon(&picture, &icon, clFuchsia);
    tray->SetIcon(&icon);
    tray->SetHint("kxdemo: right-click for the skinned menu");
    // Loaded is normally called by the streaming system after a component's properties are read;
    // this one is made in code, so the call is made by hand, once the icon and the hint are set.
    tray->Loaded();
    tray->SetPopupMenu(dynamic_cast<TkxSkinPopupMenu*>(Form->PopupMenu()));
    // The one-window screen has no task bar: the tray icon's double
    // click is what brings the minimised gallery back.
    Form->Skinner->SetAlwaysShowInTray(true);
    Form->Skinner->SetTrayIcon(tray);
}

} // namespace kx::demo
