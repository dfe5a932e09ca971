// The extended controls in the gallery's skin, each in its states. Nothing
// here runs a timer on its own, so that every render of the gallery is the
// same: the animation shows a fixed frame until the pointer runs it.
#include "tools/demo/GalleryExControls.h"

#include <memory>

#include "excontrols/SkinExCtrls.h"

namespace kx::demo {
namespace {

// What the builders below share: the owner form, the panel that parents the controls, the skin and
// the point their offsets count from. It only borrows its pointers and frees none of them.
struct TPlace {
    TGalleryForm* Form;
    TSectionPanel* Panel;
    TkxSkinData* Skin;
    TPoint Origin;

    // Names, parents, places and skins a control the caller has already created, then returns it
    // in its own class so that the setters of that class can follow in the same statement. X and Y
    // count from Origin: the glow label's 318, 0 lands at Origin.X + 318, Origin.Y.
    template <class C>
    C* Put(C* c, const String& Name, Integer X, Integer Y, Integer W, Integer H) const {
        c->SetName("ExSkin" + Name);
        c->SetParent(Panel);
        c->SetBounds(Origin.X + X, Origin.Y + Y, W, H);
        c->SetSkinData(Skin);
        return c;
    }
    // Creates C with the form as its owner and names the skin record before Put hands over the
    // skin, so the record is already chosen when the skin arrives.
    template <class C>
    C* Strip(const String& Record, const String& Name, Integer X) const {
        auto* c = new C(Form);
        c->SetSkinDataName(Record);
        return Put(c, Name, X, 0, 30, 30);
    }
};

void BuildFrameStrips(const TPlace& p) {
    p.Strip<TkxSkinSwitch>("switch", "SwitchOff", 0);
    p.Strip<TkxSkinSwitch>("switch", "SwitchOn", 44)->SetState(swOn);
    // Running from the pointer: forward while it is over the strip, back after.
    p.Strip<TkxSkinAnimate>("animate", "AnimateButton", 90)->SetButtonMode(true);
    p.Strip<TkxSkinAnimate>("animate", "AnimateFrame", 122)->SetFrame(4);
    // x runs on through both loops: the gauges start at 156, 178 and 200, which leaves 222 for the
    // first regulator and 260 for the second. A value added to either list pushes the later strips
    // towards the vertical divider at 298.
    Integer x = 156;
    for (Integer v : {0, 50, 100}) {
        p.Strip<TkxSkinFrameGauge>("framegauge", "FrameGauge" + std::to_string(v), x)->SetValue(v);
        x += 22;
    }
    for (Integer v : {25, 75}) {
        p.Strip<TkxSkinFrameRegulator>("frameregulator", "Regulator" + std::to_string(v), x)->SetValue(v);
        x += 38;
    }
}

void BuildDividers(const TPlace& p) {
    p.Put(new TkxSkinDivider(p.Form), "DividerVertical", 298, 0, 12, 40)->SetDividerType(kxdtVerticalLine);
    p.Put(new TkxSkinDivider(p.Form), "DividerHorizontal", 320, 52, 80, 10)->SetDividerType(kxdtHorizontalLine);
}

void BuildLabels(const TPlace& p) {
    auto* clock = new TkxSkinBitLabel(p.Form);
    clock->SetCaption("12:45");
    clock->SetAutoSizeX(true);
    p.Put(clock, "BitLabelAuto", 0, 48, 60, 22);
    auto* fixed = new TkxSkinBitLabel(p.Form);
    fixed->SetCaption("-0.5");
    fixed->SetFixLength(6);
    p.Put(fixed, "BitLabelFixed", 58, 48, 60, 22);
    auto* wave = p.Put(new TkxSkinWaveLabel(p.Form), "WaveLabel", 128, 46, 90, 26);
    wave->Font()->SetSize(11);
    wave->SetXDiv(6);
    wave->SetYDiv(8);
    wave->SetRatioVal(2);
    wave->SetCaption("Wave");
    auto* shadow = new TkxSkinShadowLabel(p.Form);
    shadow->SetShadowOffset(2);
    p.Put(shadow, "ShadowLabel", 224, 46, 60, 20)->SetCaption("Shadow");
    p.Put(new TkxSkinVistaGlowLabel(p.Form), "GlowLabel", 318, 0, 60, 20)->SetCaption("Glow");
}

void BuildLinks(const TPlace& p) {
    auto* link = p.Put(new TkxSkinLinkLabel(p.Form), "LinkLabel", 0, 86, 60, 16);
    link->SetCaption("A link");
    link->SetURL("https://example.com/");
    auto* off = p.Put(new TkxSkinLinkLabel(p.Form), "LinkLabelDisabled", 60, 86, 80, 16);
    off->SetCaption("Disabled link");
    off->SetEnabled(false);
    auto* glow = p.Put(new TkxSkinLinkLabel(p.Form), "LinkLabelGlow", 150, 80, 80, 24);
    glow->SetGlowEffect(true);
    glow->SetGlowSize(4);
    glow->SetCaption("Glowing link");
    // A small picture of its own: a blue disc on white.
    auto* image = new TkxSkinLinkImage(p.Form);
    // Done by hand because Put would also set a skin, which this control is not given; the name
    // prefix and the origin are therefore repeated here.
    image->SetName("ExSkinLinkImage");
    image->SetParent(p.Panel);
    image->SetBounds(p.Origin.X + 250, p.Origin.Y + 80, 24, 24);
    TBitmap* b = image->Picture()->Bitmap();
    b->SetSize(24, 24);
    b->Canvas()->Brush()->SetColor(clWhite);
    b->Canvas()->FillRect(Rect(0, 0, 24, 24));
    // A TColor holds its bytes as 0x00BBGGRR, so this is blue C0, green 70 and red 20.
    b->Canvas()->Brush()->SetColor(0x00C07020);
    b->Canvas()->Ellipse(2, 2, 22, 22);
    image->SetURL("https://example.com/");
}

void BuildButtons(const TPlace& p) {
    auto* ex = p.Put(new TkxSkinButtonEx(p.Form), "ButtonEx", 284, 64, 112, 40);
    ex->SetCaption("with a title");
    ex->SetGlowEffect(true);
    // A shaped button of its own pictures: a pill, lighter under the pointer.
    auto* shaped = new TkxSkinXFormButton(p.Form);
    shaped->SetName("ExSkinXFormButton");
    shaped->SetParent(p.Panel);
    // Draws one pill and hands its bitmap to the caller. The corner ellipse of 18 equals the
    // height, so the ends are half circles. A black Face means the mask and gets a white ground,
    // the other faces a light grey one; the shape has the same outline in all four pictures.
    auto pill = [](TColor Face) {
        auto b = std::make_unique<TBitmap>();
        b->SetSize(64, 18);
        TCanvas* c = b->Canvas();
        c->Brush()->SetColor(Face == clBlack ? clWhite : 0x00F0F0F0);
        c->FillRect(Rect(0, 0, 64, 18));
        c->Brush()->SetColor(Face);
        c->Pen()->SetColor(Face);
        c->RoundRect(0, 0, 64, 18, 18, 18);
        return b;
    };
    // Each pill is a temporary destroyed at the end of its statement, so the pointer from get()
    // holds only during the setter call.
    shaped->SetDefImage(pill(0x0060A040).get());
    shaped->SetDefActiveImage(pill(0x0080C060).get());
    shaped->SetDefDownImage(pill(0x00408020).get());
    shaped->SetDefMask(pill(clBlack).get());
    shaped->SetCaption("Shaped");
    shaped->SetBounds(p.Origin.X + 150, p.Origin.Y + 106, 64, 18);
}

void BuildAnimateGauge(const TPlace& p) {
    // Still until clicked; a click starts or stops it.
    auto* g = p.Put(new TkxSkinAnimateGauge(p.Form), "AnimateGauge", 284, 108, 112, 16);
    g->SetProgressText("Click me");
    g->SetShowProgressText(true);
    // The bare pointer to g lasts as long as the handler, which is stored in g itself.
    g->OnClick = [g](TObject*) {
        if (g->Animating()) g->StopAnimation();
        else g->StartAnimation();
    };
}

void BuildPickers(const TPlace& p) {
    auto* pen = p.Put(new TkxSkinPenWidthButton(p.Form), "PenWidthButton", 220, 104, 60, 20);
    pen->SetItemIndex(5);
}

} // namespace

void BuildExControls(TGalleryForm* form, TSectionPanel* panel) {
    const TRect c = panel->ContentRect();
    const TPlace p{form, panel, form->Skin(), Point(c.Left, c.Top)};
    // The windowless ones stand on the form's client as the skin paints it.
    panel->AddSkinBackdrop(Bounds(c.Left - 2, c.Top - 2, c.Width() + 4, c.Height() + 4));
    // No builder reads another's controls, so this order settles only the order of creation; the
    // fixed offsets alone keep the groups apart.
    BuildFrameStrips(p);
    BuildDividers(p);
    BuildLabels(p);
    BuildLinks(p);
    BuildButtons(p);
    BuildAnimateGauge(p);
    BuildPickers(p);
}

} // namespace kx::demo
