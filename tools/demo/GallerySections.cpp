// The gallery's sections. Each Build function makes the contents of one
// titled panel, laid out within the panel's content rectangle.
#include <algorithm>
#include <cmath>
#include <memory>

#include "tools/demo/Gallery.h"
#include "tools/demo/GalleryFrameObjects.h"
#include "tools/demo/GalleryControls.h"
#include "tools/demo/GalleryEdits.h"
#include "tools/demo/GalleryTabs.h"
#include "tools/demo/GalleryBoxTabs.h"
#include "tools/demo/GalleryBoxLists.h"
#include "tools/demo/GalleryRange.h"
#include "tools/demo/GalleryViews.h"
#include "tools/demo/GallerySkinned.h"
#include "tools/demo/GalleryPanels.h"
#include "tools/demo/GalleryBars.h"
#include "tools/demo/GalleryMenuButtons.h"
#include "tools/demo/GalleryMenus.h"
#include "tools/demo/GalleryMenuBar.h"
#include "tools/demo/GallerySkins.h"
#include "tools/demo/GalleryMDI.h"
#include "tools/demo/GalleryBoxEdits.h"
#include "tools/demo/GalleryBoxCalendar.h"
#include "tools/demo/GalleryColours.h"
#include "tools/demo/GalleryCheckLists.h"
#include "tools/demo/GalleryExBars.h"
#include "tools/demo/GalleryValueEdits.h"
#include "tools/demo/GalleryExControls.h"
#include "tools/demo/GalleryOffice.h"
#include "tools/demo/GalleryOfficeViews.h"
#include "tools/demo/GalleryDialogs.h"
#include "tools/demo/GalleryColourButtons.h"
#include "tools/demo/GalleryDialogsMore.h"
#include "tools/demo/GalleryButtonBars.h"

#if __has_include("bitmap/kxeffbmp.h")
#include "bitmap/kxeffbmp.h"
// Set only when the bitmap header can be found. Elsewhere the name stays undefined, which #if
// reads as 0, so the effect picture, the glow pop-up and their uses drop out together. A new use
// of TkxBitmap needs the same guard.
#define KX_DEMO_HAVE_EFFECT_BITMAP 1
#endif

namespace kx::demo {
namespace {

// Gives a control its name and hands back the same pointer in its own type, so that a control can
// be made, named and kept in one expression.
template <typename T>
T* Named(T* control, const String& name) {
    control->SetName(name);
    return control;
}

// Makes a row of buttons with fixed looks and, below it, one live button whose clicks are counted
// in a painted label.
void BuildButtons(TGalleryForm* form, TSectionPanel* panel) {
    TRect c = panel->ContentRect();
    struct TCase {
        const char* Name;
        const char* Caption;
        // The look the button is told to show. The disabled case stays ssLive, as its look comes
        // from SetEnabled(false) in the loop.
        TShowState Show;
        bool Enabled;
    };
    static const TCase cases[] = {
        {"ButtonNormal", "Normal", ssLive, true},   {"ButtonHot", "Hot", ssHot, true},
        {"ButtonPressed", "Pressed", ssPressed, true}, {"ButtonFocused", "Focused", ssFocused, true},
        {"ButtonDisabled", "Disabled", ssLive, false},
    };
    Integer x = c.Left;
    for (const TCase& k : cases) {
        auto* b = Named(new TDemoButton(form, panel, Bounds(x, c.Top, 76, 28), k.Caption, k.Show), k.Name);
        b->SetEnabled(k.Enabled);
        // The step is the width of 76 plus a gap of 8, so the fifth button runs from 336 to 412
        // right of the content's left edge.
        x += 84;
    }
    // The count must outlive this function, since both the label's paint handler and the button's
    // click handler use it. Each holds a share, and the count goes with the last of them.
    auto clicks = std::make_shared<int>(0);
    // Made before the button, because the click handler captures this pointer. The text is worked
    // out from the count at each paint: 0 gives "not clicked yet", 1 "clicked once", 2 "clicked 2
    // times".
    auto* label = Named(new TPaintBox(form, panel, Bounds(c.Left + 150, c.Top + 40, 200, 28),
                                      [clicks](TCanvas* cv, const TRect& r) {
                                          cv->Brush()->SetColor(look::Panel);
                                          cv->FillRect(r);
                                          cv->Font()->SetColor(look::Text);
                                          String text = *clicks == 0   ? String("not clicked yet")
                                                        : *clicks == 1 ? String("clicked once")
                                                                       : "clicked " + std::to_string(*clicks) + " times";
                                          TRect t = r;
                                          cv->TextRect(t, text, TTextFormat{tfVerticalCenter, tfSingleLine});
                                      }),
                        "ClickCount");
    auto* live = Named(new TDemoButton(form, panel, Bounds(c.Left, c.Top + 40, 140, 28), "Click me"), "ClickMe");
    live->OnClick = [clicks, label](TObject*) {
        // Count first, then invalidate: the label keeps no text of its own, and the repaint reads
        // the new number.
        ++*clicks;
        label->Invalidate();
    };
}

void BuildChecks(TGalleryForm* form, TSectionPanel* panel) {
    TRect c = panel->ContentRect();
    Named(new TDemoCheckBox(form, panel, Bounds(c.Left, c.Top, 150, 20), "Unchecked", false), "CheckOff");
    Named(new TDemoCheckBox(form, panel, Bounds(c.Left, c.Top + 24, 150, 20), "Checked", true), "CheckOn");
    // Made checked and then disabled, so that the disabled look is seen together with a tick.
    auto* d = Named(new TDemoCheckBox(form, panel, Bounds(c.Left, c.Top + 48, 150, 20), "Disabled", true),
                    "CheckDisabled");
    d->SetEnabled(false);
}

void BuildTextInput(TGalleryForm* form, TSectionPanel* panel) {
    TRect c = panel->ContentRect();
    Named(new TDemoTextBox(form, panel, Bounds(c.Left, c.Top, c.Width(), 26), "Click and type here"), "TypeHere");
}

// Paints one line per font sample. The form goes unused here, but the parameter stays so that the
// function fits the section table, as in the next two builders.
void BuildFonts(TGalleryForm*, TSectionPanel* panel) {
    TRect c = panel->ContentRect();
    new TPaintBox(panel, panel, c, [](TCanvas* cv, const TRect& r) {
        cv->Brush()->SetColor(look::Panel);
        cv->FillRect(r);
        // Set after the fill, since a clear brush would paint no background; from here on the text
        // is drawn without a box behind it.
        cv->Brush()->SetStyle(bsClear);
        struct TSample {
            const char* Face;
            Integer Size;
            TFontStyles Style;
            // Plain numbers are in TColor order, 0x00BBGGRR, so 0x002020A0 is a dark red and not a
            // blue.
            TColor Color;
            const char* Text;
        };
        static const TSample samples[] = {
            {"Tahoma", 8, {}, look::Text, "Tahoma 8: the quick brown fox"},
            {"DejaVu Sans", 11, {fsBold}, look::Accent, "Sans 11 bold"},
            {"DejaVu Serif", 12, {fsItalic}, 0x00604020, "Serif 12 italic"},
            {"DejaVu Sans Mono", 10, {}, look::Text, "Mono 10: 0123456789"},
            {"Arial", 10, {fsUnderline}, 0x00206020, "Underlined"},
            {"Arial", 10, {fsStrikeOut}, 0x002020A0, "Struck out"},
        };
        Integer y = r.Top;
        for (const TSample& s : samples) {
            cv->Font()->SetName(s.Face);
            cv->Font()->SetSize(s.Size);
            cv->Font()->SetStyle(s.Style);
            cv->Font()->SetColor(s.Color);
            cv->TextOut(r.Left, y, s.Text);
            // The height is measured with the sample's own font, already set above, so lines of
            // different sizes follow each other without overlap, 2 pixels apart.
            y += cv->TextHeight(s.Text) + 2;
        }
    });
}

// Shows four ways of fitting text into a box. The boxes are stacked from the top at 0 to 48, 54 to
// 72, 74 to 92 and 94 to 112, each as wide as the content.
void BuildLayout(TGalleryForm*, TSectionPanel* panel) {
    TRect c = panel->ContentRect();
    new TPaintBox(panel, panel, c, [](TCanvas* cv, const TRect& r) {
        cv->Brush()->SetColor(look::Panel);
        cv->FillRect(r);
        cv->Font()->SetColor(look::Text);
        const Integer w = r.Width();
        TRect wrap = Bounds(r.Left, r.Top, w, 48);
        // The wrapping box gets a tint of its own so that its edges can be seen. It has to be
        // filled before the brush is cleared for the text.
        cv->Brush()->SetColor(0x00F8F0E8);
        cv->FillRect(wrap);
        cv->Brush()->SetStyle(bsClear);
        cv->TextRect(wrap, "Word break: this sentence wraps inside its box and stays within the lines it is given.",
                     TTextFormat{tfWordBreak});
        TRect ell = Bounds(r.Left, r.Top + 54, w, 18);
        cv->TextRect(ell, "End ellipsis: a line far too long to fit into the width it has", TTextFormat{tfSingleLine, tfEndEllipsis});
        TRect right = Bounds(r.Left, r.Top + 74, w, 18);
        cv->TextRect(right, "Right aligned", TTextFormat{tfSingleLine, tfRight});
        TRect centre = Bounds(r.Left, r.Top + 94, w, 18);
        // The set has no tfNoPrefix, so the ampersand is not drawn but underlines the P after it.
        cv->TextRect(centre, "&Prefix and centred", TTextFormat{tfSingleLine, tfCenter});
    });
}

// Draws filled shapes, pen styles and hatches in three bands, all 224 wide: the shapes are 50 wide
// in steps of 58, the lines run the full width, and the hatched boxes are 34 wide in steps of 38
// (5 * 38 + 34 = 224).
void BuildShapes(TGalleryForm*, TSectionPanel* panel) {
    TRect c = panel->ContentRect();
    new TPaintBox(panel, panel, c, [](TCanvas* cv, const TRect& r) {
        cv->Brush()->SetColor(look::Panel);
        cv->FillRect(r);
        Integer x = r.Left, y = r.Top;
        cv->Pen()->SetColor(look::Accent);
        cv->Brush()->SetColor(0x00FBE5CC);
        cv->Rectangle(x, y, x + 50, y + 40);
        cv->RoundRect(x + 58, y, x + 108, y + 40, 12, 12);
        cv->Brush()->SetColor(0x00A0D0FF);
        cv->Pen()->SetColor(0x00005080);
        cv->Ellipse(x + 116, y, x + 166, y + 40);
        cv->Brush()->SetColor(0x0090E0A0);
        cv->Pen()->SetColor(0x00206020);
        cv->Polygon({{x + 174, y + 40}, {x + 199, y}, {x + 224, y + 40}});
        static const TPenStyle pens[] = {psSolid, psDash, psDot, psDashDot};
        cv->Pen()->SetColor(look::Text);
        for (int i = 0; i < 4; ++i) {
            cv->Pen()->SetStyle(pens[i]);
            cv->MoveTo(x, y + 50 + i * 6);
            cv->LineTo(x + 224, y + 50 + i * 6);
        }
        // The loop ends on psDashDot, which would otherwise outline the hatched boxes.
        cv->Pen()->SetStyle(psSolid);
        static const TBrushStyle hatches[] = {bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross};
        for (int i = 0; i < 6; ++i) {
            cv->Brush()->SetColor(look::Accent);
            cv->Brush()->SetStyle(hatches[i]);
            // With an opaque background mode, GDI fills the gaps of a hatched brush with the
            // device context's background colour and not with the brush's. It is set after each
            // change of brush and before the box is drawn, so that the gaps match the panel.
            SetBkColor(cv->Handle(), ColorToRGB(look::Panel));
            cv->Rectangle(x + i * 38, y + 78, x + i * 38 + 34, y + 104);
        }
        // Leaves a solid brush on the canvas; otherwise the last hatch would still be chosen for
        // whatever is drawn next.
        cv->Brush()->SetStyle(bsSolid);
    });
}

#if KX_DEMO_HAVE_EFFECT_BITMAP
// Pictures made with the library's 32-bit bitmap: straight-alpha gradients
// drawn over a checkerboard, and the same picture with its hue turned.
void BuildEffectBitmaps(TGalleryForm* form, TSectionPanel* panel) {
    TRect c = panel->ContentRect();
    // Both bitmaps are shared with the paint handler below, which draws them long after this
    // function has returned.
    auto picture = std::make_shared<TkxBitmap>();
    const Integer side = 64;
    picture->SetSize(side, side);
    for (Integer y = 0; y < side; ++y) {
        TkxColor* row = picture->GetScanLine(y);
        for (Integer x = 0; x < side; ++x) {
            // A disc that fades towards its rim.
            double dx = x - (side - 1) / 2.0, dy = y - (side - 1) / 2.0;
            // Distance from the disc's centre as a part of its radius of 32: close to 0 in the
            // middle, about 1.39 in the corners.
            double d = std::sqrt(dx * dx + dy * dy) / (side / 2.0);
            // Falls with the square of the distance: 255 in the middle, 191 at half the radius, 0
            // from the rim outwards. The test for the rim keeps the corners from giving a negative
            // value, which would wrap in a Byte.
            Byte a = d >= 1 ? 0 : Byte(std::lround(255 * (1 - d * d)));
            // Packs alpha, red, green and blue from the top byte down, with the colours not
            // multiplied by alpha. Red falls from 255 to 66 and green rises from 80 to 206 over 64
            // pixels. With a side above 86 red would go below zero and spill into the other
            // channels, so the factors must change with the size.
            row[x] = (TkxColor(a) << 24) | (TkxColor(255 - x * 3) << 16) | (TkxColor(80 + y * 2) << 8) | 230u;
        }
    }
    picture->SetAlphaBlend(true);
    auto turned = std::make_shared<TkxBitmap>();
    turned->Assign(picture.get());
    // The hue is turned on the second bitmap because the first is drawn as it is beside it.
    turned->ChangeBitmapHue(120);
    turned->SetAlphaBlend(true);
    // The handler draws the board first, then the pictures over it, so that the board shows
    // through where they fade. From the left edge they take 4 to 68, 76 to 140 and, stretched to
    // one and a half times the width, 148 to 244.
    auto* box = new TPaintBox(form, panel, c, [picture, turned, side](TCanvas* cv, const TRect& r) {
        for (Integer y = r.Top; y < r.Bottom; y += 8)
            for (Integer x = r.Left; x < r.Right; x += 8) {
                // A cell is grey when its column and row add up to an odd number. Counting from
                // the rectangle's own corner makes the first cell white wherever the box lies.
                cv->Brush()->SetColor(((x - r.Left) / 8 + (y - r.Top) / 8) % 2 ? 0x00CCCCCC : clWhite);
                cv->FillRect(Bounds(x, y, 8, 8));
            }
        picture->Draw(cv, r.Left + 4, r.Top + 4);
        turned->Draw(cv, r.Left + side + 12, r.Top + 4);
        picture->Draw(cv, Bounds(r.Left + 2 * side + 20, r.Top + 4, side * 3 / 2, side));
    });
    box->SetName("EffectPictures");
}
#endif

#if KX_DEMO_HAVE_EFFECT_BITMAP
// A pop-up with per-pixel alpha: a translucent rounded body with a glow
// that fades out around it, made with the library's bitmap and handed to
// UpdateLayeredWindow premultiplied.
class TGlowPopup : public TCustomControl {
public:
    // Width of the margin kept for the glow on every side. The body is what remains: a window of
    // 200 by 80 has a body of 176 by 56. With the corner radius of 8 added on both sides, a window
    // needs at least 40 pixels each way for the sums in Outside to hold.
    static constexpr Integer kGlow = 12;
    static constexpr Byte kBodyAlpha = 240;
    static constexpr TColor kBody = 0x00FFF8F0;

    // The caption carries the text that Popup draws. The control starts hidden and comes up only
    // through Popup.
    TGlowPopup(TComponent* AOwner, const String& AText) : TCustomControl(AOwner) {
        SetCaption(AText);
        SetVisible(false);
    }
    // The glow's alpha at a distance outside the body.
    static Byte GlowAlpha(double d) {
        // The cut at kGlow is needed as well as the curve, because a square grows again past zero:
        // a distance of 18 would give 35, the same as 6. At the body's edge the result is 140.
        if (d >= kGlow) return 0;
        double f = 1 - d / kGlow;
        return Byte(std::lround(140 * f * f));
    }
    // Distance from the pixel centre to the body (a rectangle with rounded corners), 0 inside.
    static double Outside(Integer x, Integer y, Integer w, Integer h) {
        // The body is shrunk by its corner radius to an inner rectangle; the distance to that,
        // less the radius, gives round corners. At a width of 200 the inner part spans 20 to 180.
        // Pixel (12, 12), the corner of the unrounded body, is 7.5 away on both axes, so about
        // 10.6 - 8 = 2.6 outside.
        const double r = 8, left = kGlow + r, top = kGlow + r, right = w - kGlow - r, bottom = h - kGlow - r;
        double px = x + 0.5, py = y + 0.5;
        double dx = px < left ? left - px : px > right ? px - right : 0;
        double dy = py < top ? top - py : py > bottom ? py - bottom : 0;
        return std::max(0.0, std::sqrt(dx * dx + dy * dy) - r);
    }
    // Draws the picture, gives it to the window and shows it, in that order, so the window never
    // appears without its contents. The rectangle is in screen coordinates, and its size is also
    // the picture's.
    void Popup(const TRect& ScreenRect) {
        SetBoundsRect(ScreenRect);
        const Integer w = ScreenRect.Width(), h = ScreenRect.Height();
        TkxBitmap picture;
        picture.SetSize(w, h);
        // The text is drawn on the body's colour so that its smoothed edges blend into it; the
        // loop below keeps these colours inside the body.
        picture.Clear(FromRGB(kBody));
        TCanvas* c = picture.Canvas();
        c->Brush()->SetStyle(bsClear);
        c->Font()->SetColor(look::Text);
        c->Font()->SetSize(9);
        TRect t{kGlow + 8, kGlow + 8, w - kGlow - 8, h - kGlow};
        c->TextRect(t, Caption(), TTextFormat{tfWordBreak, tfCenter, tfVerticalCenter});
        // Only the colour is kept, since the alpha is worked out for each pixel.
        const TkxColor glow = FromRGB(look::Accent) & 0x00FFFFFFu;
        for (Integer y = 0; y < h; ++y) {
            TkxColor* row = picture.GetScanLine(y);
            for (Integer x = 0; x < w; ++x) {
                double d = Outside(x, y, w, h);
                TkxColor rgb = d > 0 ? glow : row[x] & 0x00FFFFFFu;
                // Alpha is written afresh for every pixel, because GDI text does not keep a useful
                // alpha byte. This loop must therefore come after all drawing on the canvas.
                uint32_t a = d > 0 ? GlowAlpha(d) : kBodyAlpha;
                // Multiplies a channel by alpha, rounded to the nearest: 255 at alpha 240 gives
                // 240, and 100 at alpha 35 gives 14. The result cannot exceed alpha, as
                // premultiplied colours require.
                auto pm = [a](uint32_t v) { return (v * a + 127) / 255; };
                row[x] = (a << 24) | (pm((rgb >> 16) & 0xFF) << 16) | (pm((rgb >> 8) & 0xFF) << 8) | pm(rgb & 0xFF);
            }
        }
        HWND wnd = Handle();
        POINT pos{ScreenRect.Left, ScreenRect.Top}, src{0, 0};
        SIZE size{w, h};
        // The constant alpha of 255 adds no fading of its own, so the alpha in each pixel alone
        // decides what shows through.
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        // Sets place, size and picture in one call. The system holds the image afterwards, so the
        // local bitmap may go when Popup returns.
        UpdateLayeredWindow(wnd, nullptr, &pos, &size, picture.DC(), &src, 0, &blend, ULW_ALPHA);
        // Brings the window to the front without activating it, so the focus stays where it was.
        SetWindowPos(wnd, HWND_TOPMOST, pos.X, pos.Y, w, h, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    }

protected:
    void CreateParams(TCreateParams& Params) override {
        TCustomControl::CreateParams(Params);
        // Replaces the base class's style instead of adding to it: without the child style and a
        // parent, this is a top-level window placed in screen coordinates. WS_VISIBLE is left out,
        // so it stays hidden until Popup.
        Params.Style = WS_POPUP;
        Params.WndParent = nullptr;
        // WS_EX_LAYERED is what UpdateLayeredWindow requires, WS_EX_TRANSPARENT lets the mouse
        // through to what lies below, and WS_EX_TOOLWINDOW keeps the window off the taskbar.
        Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_LAYERED | WS_EX_TRANSPARENT;
    }
    // UpdateLayeredWindow keeps the picture; nothing to paint.
    void Paint() override {}
};
#endif

void BuildPopupNote(TGalleryForm* form, TSectionPanel* panel) {
    // The text above, the pop-ups side by side below it, all within the panel.
    TRect c = panel->ContentRect();
    new TPaintBox(panel, panel, Bounds(c.Left, c.Top, c.Width(), 34), [](TCanvas* cv, const TRect& r) {
        cv->Brush()->SetColor(look::Panel);
        cv->FillRect(r);
        cv->Brush()->SetStyle(bsClear);
        cv->Font()->SetColor(look::Text);
        TRect t = r;
        cv->TextRect(t, "Layered pop-ups float over this panel, never active; the pointer passes through them.",
                     TTextFormat{tfWordBreak});
    });
    // An opacity of 204 out of 255 is the 80% the text speaks of.
    auto* popup = Named(new TLayeredPopup(form, "Layered pop-up at 80% opacity", 204), "LayeredPopup");
    // The pop-ups are not children of the panel, so the place is converted to the coordinates of
    // the panel's parent. The callbacks receive a rectangle of their own; for TGlowPopup::Popup it
    // must be in screen coordinates.
    TPoint p = panel->ClientToParent({c.Left, c.Top + 44});
    popup->SetBounds(p.X, p.Y, 220, 52);
    // The handler holds a bare pointer, which is good for as long as the pop-up lives; the form is
    // its owner.
    form->AddPopup(popup, [popup](const TRect& r) { popup->Popup(r); });
#if KX_DEMO_HAVE_EFFECT_BITMAP
    auto* glow = Named(new TGlowPopup(form, "Per-pixel alpha with a glow"), "GlowPopup");
    // Starts 10 pixels higher than the plain pop-up to make up for the glow's margin: the visible
    // body begins at 34 + 12 = 46, nearly level with the other's 44.
    p = panel->ClientToParent({c.Right - 200, c.Top + 34});
    glow->SetBounds(p.X, p.Y, 200, 80);
    form->AddPopup(glow, [glow](const TRect& r) { glow->Popup(r); });
#endif
}

} // namespace

// The table from which the gallery is made: title, size, Build function and page for each section.
// A new section needs a function with the same two parameters and a row here. Its size must leave
// room for the title and border too, as the builders lay out inside ContentRect.
std::vector<TGallerySection> GallerySections() {
    // Packed in this order on their pages (see PackSections): at the
    // default size the smaller sections fill the holes the larger ones
    // leave, and every section shows in each of the gallery's skins.
    std::vector<TGallerySection> list = {
        {"Skinned push buttons", {490, 100}, BuildSkinPushButtons, gpButtons},
        {"Skinned speed buttons", {450, 150}, BuildSkinSpeedButtons, gpButtons},
        {"Platform buttons", {440, 110}, BuildButtons, gpPlatform},
        {"Skin of the whole gallery", {270, 84}, BuildSkinSwitch, gpButtons},
        {"Check boxes", {180, 110}, BuildChecks, gpPlatform},
        {"Text input", {330, 66}, BuildTextInput, gpPlatform},
        {"Skinned main menu bars and hint", {280, 110}, BuildMenuBarAndHints, gpMenus},
        {"Skinned labels and bevels", {412, 190}, BuildSkinLabels, gpButtons},
        {"Fonts", {300, 150}, BuildFonts, gpPlatform},
        {"Skinned range controls: in the skin (left) and built in (right)", {960, 128}, BuildRangeControls, gpRange},
#if KX_DEMO_HAVE_EFFECT_BITMAP
        {"Effect bitmaps", {260, 110}, BuildEffectBitmaps, gpPlatform},
#endif
        {"Menu buttons and the tray icon", {280, 110}, BuildMenuButtons, gpMenus},
        {"Skinned views: tree, list, header and rich edit, in the skin (left) and built in (right)", {840, 264},
         BuildSkinViews, gpViews},
        {"Text layout", {300, 150}, BuildLayout, gpPlatform},
        {"Skinned menus: in the skin, built in, and a context menu", {560, 250}, BuildSkinMenus, gpMenus},
        {"Skinned panels", {412, 262}, BuildSkinPanels, gpPanels},
        {"Layered pop-ups", {470, 150}, BuildPopupNote, gpPlatform},
        {"Skinned splitters, scroll panel, notebook and tool bars", {412, 322}, BuildSkinSplitters, gpBars},
        {"Shapes", {250, 150}, BuildShapes, gpPlatform},
        {"Control, cool, buttons bars", {258, 322}, BuildSkinBars, gpBars},
        {"MDI window", {230, 80}, BuildMDISection, gpMenus},
        {"A skinned form in its layered border", {330, 218}, BuildSkinnedFormSection, gpMenus},
        {"Skinned check boxes and groups", {412, 214}, BuildSkinChecks, gpPanels},
        {"Edits, lists and combos", {470, 200}, BuildEditsAndLists, gpPlatform},
        {"Tabs, pages, up-down, image and a dialog", {350, 200}, BuildTabsAndDialog, gpPlatform},
        {"Skinned pages, tabs and scroll box: in the skin (left) and built in (right)", {690, 240},
         BuildSkinTabsAndScrollBox, gpBars},
        {"Skinned edits and memos: in the skin (left) and built in (right)", {412, 172}, BuildBoxEdits, gpEdits},
        {"Skinned frameless memos: in the skin (left) and built in (right)", {412, 120}, BuildFramelessMemos, gpEdits},
        {"Skinned lists and combos: skin above, built in below", {412, 172}, BuildSkinLists, gpLists},
        {"Skinned up-down pairs and month calendar: in the skin (left) and built in (right)", {660, 180},
         BuildUpDownAndCalendar, gpValueEdits},
        {"Colours", {560, 310}, BuildColours, gpColours},
        {"Check lists, font and colour pickers, MRU and image combos", {412, 162}, BuildCheckLists, gpLists},
        {"Skinned value edits: in the skin (above) and built in (below)", {578, 78}, BuildValueEdits, gpValueEdits},
        {"Extended controls", {412, 160}, BuildExControls, gpExtended},
        {"Office list boxes: in the skin (left) and built in (right)", {390, 190}, BuildOfficeLists, gpExtended},
        {"Dialogs", {400, 144}, BuildDialogs, gpDialogs},
        {"Colour picker buttons", {412, 66}, BuildColourButtons, gpExtended},
        {"Progress, find, replace and font dialogs", {400, 80}, BuildDialogsMore, gpDialogs},
        {"Tool bar ex and menu ex", {412, 214}, BuildExBars, gpExBars},
        {"Category buttons and button group", {452, 236}, BuildButtonBars, gpButtonBars},
        {"Office combo, horizontal list, grid view and link bar", {460, 510}, BuildOfficeViews, gpOffice},
    };
    return list;
}

} // namespace kx::demo
