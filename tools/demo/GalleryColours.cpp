// The colour grids in the gallery's skin (left) and built in (right), each
// with a cell chosen; the hue ring around the square of saturation and
// lightness, which the mouse drags; and the swatch with the button that
// opens the colour dialog and shows the colour it returns.
#include "tools/demo/GalleryColours.h"

#include "boxcontrols/kxColorCtrls.h"
#include "boxcontrols/kxColorCtrlsDialog.h"
#include "controls/SkinCtrls.h"

namespace kx::demo {
namespace {

constexpr Integer kGridWidth = 167, kGap = 5;

void BuildGrids(TGalleryForm* form, TSectionPanel* panel, TkxSkinData* skin, const String& prefix, TPoint at) {
    auto* basic = new TkxSkinColorGrid(form);
    basic->SetName(prefix + "ColorGrid");
    basic->SetParent(panel);
    basic->SetBounds(at.X, at.Y, kGridWidth, 195);
    basic->SetRowCount(8);
    basic->SetColCount(6);
    basic->SetSkinDataName("groupbox");
    basic->SetSkinData(skin);
    basic->SetColorValue(RGB(0xFF, 0x80, 0x40));

    auto* custom = new TkxSkinCustomColorGrid(form);
    custom->SetName(prefix + "CustomColorGrid");
    custom->SetParent(panel);
    custom->SetBounds(at.X, at.Y + 195 + kGap, kGridWidth, 68);
    custom->SetSkinDataName("groupbox");
    custom->SetSkinData(skin);
    for (TColor c : {RGB(0x20, 0x60, 0xC0), RGB(0xC0, 0x30, 0x60), RGB(0x40, 0xA0, 0x50)}) custom->AddColor(c);
    custom->FColorIndex = 2;
}

} // namespace

void BuildColours(TGalleryForm* form, TSectionPanel* panel) {
    const TRect c = panel->ContentRect();
    BuildGrids(form, panel, form->Skin(), "Skin", Point(c.Left, c.Top));
    BuildGrids(form, panel, nullptr, "BuiltIn", Point(c.Left + kGridWidth + kGap, c.Top));
    const Integer right = c.Left + 2 * (kGridWidth + kGap);

    // The dialog's palette on a host of its own: the dialog draws and drags
    // it, here without the fields it would update. It is drawn once, so it
    // stands on the plain face rather than on a copy of one skin's panel
    // that the next skin would leave behind.
    auto* palette = new TkxSkinColorDialog(form);
    palette->SetName("ColourPalette");
    auto* host = new TkxEmptyControl(form);
    host->SetName("ColourPaletteHost");
    host->SetParent(panel);
    host->SetBounds(right, c.Top, palette::kSize, palette::kSize);
    auto* image = new TImage(form);
    image->SetName("ColourPaletteImage");
    image->SetParent(host);
    image->SetBounds(0, 0, palette::kSize, palette::kSize);
    {
        TBitmap b;
        b.SetPixelFormat(pf32bit);
        b.SetSize(palette::kSize, palette::kSize);
        image->Picture()->SetBitmap(&b);
    }
    palette->PalettePanel = host;
    palette->PaletteImage = image;
    palette->PaletteColor.SetRGB(TRGB{0x20, 0x60, 0xC0});
    image->OnMouseDown = [palette](TObject* s, TMouseButton b, TShiftState sh, Integer x, Integer y) {
        palette->PaletteMouseDown(s, b, sh, x, y);
    };
    image->OnMouseMove = [palette](TObject* s, TShiftState sh, Integer x, Integer y) {
        palette->PaletteMouseMove(s, sh, x, y);
    };
    image->OnMouseUp = [palette](TObject* s, TMouseButton b, TShiftState sh, Integer x, Integer y) {
        palette->PaletteMouseUp(s, b, sh, x, y);
    };
    palette->InitPalette();

    auto* swatch = new TkxColorViewer(form);
    swatch->SetName("ColourSwatch");
    swatch->SetParent(panel);
    swatch->SetBounds(right, c.Top + palette::kSize + kGap, 40, 40);
    swatch->SetColorValue(RGB(0x20, 0x60, 0xC0));

    auto* dialog = new TkxSkinColorDialog(form);
    dialog->SetName("ColourDialog");
    dialog->SetSkinData(form->Skin());
    dialog->SetCtrlSkinData(form->Skin());
    dialog->SetColor(swatch->ColorValue());
    auto* open = new TkxSkinButton(form);
    open->SetName("ColourDialogButton");
    open->SetParent(panel);
    open->SetCaption("Choose a colour...");
    open->SetBounds(right + 40 + kGap, c.Top + palette::kSize + kGap, palette::kSize - 40 - kGap, 25);
    open->SetSkinDataName("button");
    open->SetSkinData(form->Skin());
    open->OnClick = [dialog, swatch](TObject*) {
        dialog->SetColor(swatch->ColorValue());
        if (dialog->Execute()) swatch->SetColorValue(dialog->Color());
    };
}

} // namespace kx::demo
