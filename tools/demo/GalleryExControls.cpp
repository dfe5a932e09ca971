// The extended controls, in the gallery's skin on the upper row and in the
// built-in looks on the lower one. Nothing here runs a timer on its own, so
// that every render of the gallery is the same: the animation shows a
// fixed frame until the pointer runs it.
#include "tools/demo/GalleryExControls.h"

#include "excontrols/SkinExCtrls.h"

namespace kx::demo {
namespace {

constexpr Integer kRowHeight = 64;

struct TRow {
    TGalleryForm* Form;
    TSectionPanel* Panel;
    TkxSkinData* Skin;
    String Prefix;
    TPoint Origin;

    template <class C>
    C* Put(C* c, const String& Name, Integer X, Integer Y, Integer W, Integer H) const {
        c->SetName(Prefix + Name);
        c->SetParent(Panel);
        c->SetBounds(Origin.X + X, Origin.Y + Y, W, H);
        c->SetSkinData(Skin);
        return c;
    }
    template <class C>
    C* Strip(const String& Record, const String& Name, Integer X) const {
        auto* c = new C(Form);
        c->SetSkinDataName(Record);
        return Put(c, Name, X, 0, 30, 30);
    }
};

void BuildFrameStrips(const TRow& r) {
    r.Strip<TkxSkinSwitch>("switch", "SwitchOff", 0);
    r.Strip<TkxSkinSwitch>("switch", "SwitchOn", 44)->SetState(swOn);
    // Running from the pointer: forward while it is over the strip, back after.
    auto* spin = r.Strip<TkxSkinAnimate>("animate", "AnimateButton", 90);
    spin->SetButtonMode(true);
    r.Strip<TkxSkinAnimate>("animate", "AnimateFrame", 122)->SetFrame(4);
    Integer x = 156;
    for (Integer v : {0, 50, 100}) {
        r.Strip<TkxSkinFrameGauge>("framegauge", "FrameGauge" + std::to_string(v), x)->SetValue(v);
        x += 22;
    }
    for (Integer v : {25, 75}) {
        r.Strip<TkxSkinFrameRegulator>("frameregulator", "Regulator" + std::to_string(v), x)->SetValue(v);
        x += 38;
    }
}

void BuildDividers(const TRow& r) {
    auto* v = r.Put(new TkxSkinDivider(r.Form), "DividerVertical", 298, 0, 12, 40);
    v->SetDividerType(kxdtVerticalLine);
    r.Put(new TkxSkinDivider(r.Form), "DividerHorizontal", 320, 48, 80, 10)->SetDividerType(kxdtHorizontalLine);
}

void BuildBitLabels(const TRow& r) {
    auto* clock = new TkxSkinBitLabel(r.Form);
    clock->SetCaption("12:45");
    clock->SetAutoSizeX(true);
    r.Put(clock, "BitLabelAuto", 0, 32, 60, 22);
    auto* fixed = new TkxSkinBitLabel(r.Form);
    fixed->SetCaption("-0.5");
    fixed->SetFixLength(6);
    r.Put(fixed, "BitLabelFixed", 58, 32, 60, 22);
}

void BuildEffectLabels(const TRow& r) {
    auto* shadow = new TkxSkinShadowLabel(r.Form);
    shadow->SetShadowOffset(2);
    r.Put(shadow, "ShadowLabel", 226, 38, 60, 20)->SetCaption("Shadow");
    r.Put(new TkxSkinVistaGlowLabel(r.Form), "GlowLabel", 318, 0, 60, 20)->SetCaption("Glow");
    auto* wave = r.Put(new TkxSkinWaveLabel(r.Form), "WaveLabel", 122, 38, 100, 24);
    wave->Font()->SetSize(11);
    wave->SetXDiv(6);
    wave->SetYDiv(8);
    wave->SetRatioVal(2);
    wave->SetCaption("Wave");
}

void BuildRow(const TRow& r) {
    // The windowless ones stand on the form's client as the skin paints it.
    if (r.Skin) r.Panel->AddSkinBackdrop(Bounds(r.Origin.X - 2, r.Origin.Y - 2, 404, kRowHeight - 2));
    BuildFrameStrips(r);
    BuildDividers(r);
    BuildBitLabels(r);
    BuildEffectLabels(r);
}

} // namespace

void BuildExControls(TGalleryForm* form, TSectionPanel* panel) {
    const TRect c = panel->ContentRect();
    BuildRow(TRow{form, panel, form->Skin(), "ExSkin", Point(c.Left, c.Top)});
    BuildRow(TRow{form, panel, nullptr, "ExBuiltIn", Point(c.Left, c.Top + kRowHeight)});
}

} // namespace kx::demo
