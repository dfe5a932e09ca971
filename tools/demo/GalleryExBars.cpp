// The tool bar ex section: the images are drawn here as soft-edged discs,
// each in a colour of its own, so that the glow, the reflection and the
// disabled look each show against a plain shape. The last item of each bar
// opens a menu ex of the discs at its bar, in the bar's skin; the disc
// chosen there becomes that item's image.
#include "tools/demo/GalleryExBars.h"

#include <algorithm>
#include <cmath>

#include "excontrols/SkinExCtrls.h"

namespace kx::demo {
namespace {

constexpr Integer kImage = 32, kBarW = 396, kBarH = 84, kGap = 8;

// A disc of Color filling a Size square, its rim fading out over a pixel.
void AddDisc(TkxPngImageList* List, TColor Color, bool Ring) {
    TkxPngImage png(COLOR_RGBALPHA, 8, kImage, kImage);
    const double c = (kImage - 1) / 2.0, r = kImage / 2.0 - 1;
    for (Integer y = 0; y < kImage; ++y) {
        Byte* a = png.AlphaScanline(y);
        for (Integer x = 0; x < kImage; ++x) {
            const double d = std::hypot(x - c, y - c);
            double cover = std::clamp(r - d + 0.5, 0.0, 1.0);
            // The active image: a ring round a lighter middle.
            const bool inner = Ring && d < r - 5;
            png.SetPixels(x, y, inner ? RGB(255, 255, 255) : Color);
            a[x] = static_cast<Byte>(std::lround(cover * 255));
        }
    }
    static_cast<TkxPngImageItem*>(List->PngImages()->Add())->SetPngImage(&png);
}

TkxPngImageList* GalleryImages(TGalleryForm* Form) {
    auto* list = new TkxPngImageList(Form);
    list->SetName("ExBarImages");
    list->SetPngWidth(kImage);
    list->SetPngHeight(kImage);
    const TColor colors[] = {RGB(230, 80, 40), RGB(60, 170, 70), RGB(40, 110, 220), RGB(230, 180, 30),
                             RGB(150, 70, 200)};
    for (TColor c : colors) AddDisc(list, c, false);
    for (TColor c : colors) AddDisc(list, c, true);
    return list;
}

TkxSkinToolBarEx* Bar(TGalleryForm* Form, TSectionPanel* Panel, TkxPngImageList* Images, TkxSkinData* Skin,
                      const String& Name, Integer X, Integer Y) {
    auto* b = new TkxSkinToolBarEx(Form);
    b->SetName(Name);
    b->SetParent(Panel);
    b->SetBounds(X, Y, kBarW, kBarH);
    b->SetImages(Images);
    b->SetShowCaptions(true);
    b->SetHoldSelectedItem(true);
    b->SetSkinData(Skin);
    b->BeginUpdateItems();
    static const char* const captions[] = {"Open", "Save", "Mail", "Star", "Print", "Share", "Find", "Tag",
                                           "More", "Trash"};
    for (Integer i = 0; i < 10; ++i) {
        TkxSkinToolBarExItem* it = b->Items()->Add();
        it->SetImageIndex(i % 5);
        it->SetActiveImageIndex(i % 5 + 5);
        it->SetCaption(captions[i]);
        it->SetHint(captions[i]);
    }
    // A disabled item, one glowing in a colour of its own.
    b->Item(3)->SetEnabled(false);
    b->Item(4)->SetUseCustomGlowColor(true);
    b->Item(4)->SetCustomGlowColor(RGB(255, 60, 160));
    b->EndUpdateItems();
    b->SetItemIndex(1);

    auto* menu = new TkxSkinMenuEx(Form);
    menu->SetName(Name + "Menu");
    menu->SetImages(Images);
    menu->SetSkinData(Skin);
    menu->SetColumnsCount(5);
    for (Integer i = 0; i < 10; ++i) {
        TkxSkinMenuExItem* it = menu->Items()->Add();
        it->SetImageIndex(i);
        it->SetActiveImageIndex(i < 5 ? i + 5 : i - 5);
    }
    menu->Items()->Items(7)->SetUseCustomGlowColor(true);
    menu->Items()->Items(7)->SetCustomGlowColor(RGB(255, 60, 160));
    TkxSkinToolBarExItem* more = b->Item(8);
    more->OnClick = [menu, b](TObject*) { menu->Popup(b); };
    menu->OnItemClick = [menu, more](TObject*) {
        if (TkxSkinMenuExItem* it = menu->GetSelectedItem()) more->SetImageIndex(it->ImageIndex());
    };
    return b;
}

} // namespace

void BuildExBars(TGalleryForm* Form, TSectionPanel* Panel) {
    const TRect c = Panel->ContentRect();
    TkxPngImageList* images = GalleryImages(Form);
    Bar(Form, Panel, images, Form->Skin(), "SkinToolBarEx", c.Left, c.Top);
    Bar(Form, Panel, images, nullptr, "BuiltInToolBarEx", c.Left, c.Top + kBarH + kGap);
}

} // namespace kx::demo
