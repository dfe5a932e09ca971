/*
 * Builds the light and the dark colour set as plain values and installs one of them as the set in
 * use. Each builder first assigns its base colours, then the looks made from them, and passes the
 * result through one shared step that fills in the focused, field and progress looks. UsePalette
 * copies a finished set into the shared variables of namespace palette, so it has to run before a
 * painter reads them. A later call replaces the whole set.
 */
#include "tools/skingen/SkinPalette.h"

namespace kx::skingen {

namespace {

// The looks every palette derives the same way from its colours: the
// focused face is the normal one in the accent, fields are window-coloured.
TPalette withDerivedLooks(TPalette p) {
    // Reads Normal and the base colours, so the caller must have set them already. In the light
    // palette this gives the face FFFFFF to ECEFF3, the border 3D7CC9 and the inner ring A9C8EE.
    // The other looks here pass 0 as Inner, which means no ring; Rgb(0, 0, 0) would not do, as its
    // alpha byte makes it an opaque black ring.
    p.Focused = {p.Normal.Top, p.Normal.Bottom, p.Accent, p.AccentPale};
    p.Field = {p.Window, p.Window, p.Border, 0};
    p.FieldHot = {p.Window, p.Window, p.AccentLight, 0};
    p.FieldDisabled = {p.Face, p.Face, p.BorderLight, 0};
    p.Progress = {p.AccentLight, p.Accent, p.AccentDark, 0};
    return p;
}

} // namespace

TPalette LightPalette() {
    TPalette p;
    // The plain colours of TPalette have no initial value, so each must be assigned before a look
    // below copies it.
    p.Text = Rgb(0x1F, 0x29, 0x33);
    p.TextDisabled = Rgb(0xA0, 0xA6, 0xAE);
    p.TextOnAccent = Rgb(0xFF, 0xFF, 0xFF);
    p.Window = Rgb(0xFF, 0xFF, 0xFF);
    p.Face = Rgb(0xF3, 0xF4, 0xF6);
    p.FaceDark = Rgb(0xE4, 0xE7, 0xEB);
    p.Border = Rgb(0xB8, 0xBE, 0xC7);
    p.BorderLight = Rgb(0xD5, 0xD9, 0xDE);
    p.Accent = Rgb(0x3D, 0x7C, 0xC9);
    p.AccentLight = Rgb(0x6F, 0xA3, 0xE0);
    p.AccentPale = Rgb(0xA9, 0xC8, 0xEE);
    p.AccentDark = Rgb(0x2B, 0x5F, 0xA3);
    p.Glyph = Rgb(0x4A, 0x55, 0x61);
    p.Normal = {Rgb(0xFF, 0xFF, 0xFF), Rgb(0xEC, 0xEF, 0xF3), p.Border, 0};
    p.Hot = {Rgb(0xF4, 0xF8, 0xFE), Rgb(0xDD, 0xEA, 0xFA), p.AccentLight, 0};
    p.Down = {Rgb(0xC4, 0xDA, 0xF5), Rgb(0xB0, 0xCC, 0xF0), p.Accent, 0};
    p.Disabled = {Rgb(0xF6, 0xF7, 0xF8), Rgb(0xF1, 0xF2, 0xF4), p.BorderLight, 0};
    p.Track = {p.FaceDark, p.Face, p.Border, 0};
    p.Bar = {Rgb(0xFA, 0xFB, 0xFC), Rgb(0xEC, 0xEF, 0xF3), p.BorderLight, 0};
    p.HintPane = {p.Window, Rgb(0xF1, 0xF4, 0xF8), p.Border, 0};
    p.GaugeText = p.Text;
    p = withDerivedLooks(p);
    // Progress exists only after withDerivedLooks, so this copy has to follow it.
    p.GaugeFill = p.Progress;
    return p;
}

// Charcoal faces, light text and an amber accent.
TPalette DarkPalette() {
    TPalette p;
    p.Text = Rgb(0xE6, 0xE8, 0xEB);
    p.TextDisabled = Rgb(0x70, 0x76, 0x7E);
    p.TextOnAccent = Rgb(0x1A, 0x1C, 0x1F);
    p.Window = Rgb(0x1E, 0x21, 0x25);
    p.Face = Rgb(0x2B, 0x2F, 0x34);
    p.FaceDark = Rgb(0x23, 0x26, 0x2A);
    p.Border = Rgb(0x4C, 0x52, 0x5A);
    p.BorderLight = Rgb(0x3A, 0x3F, 0x46);
    p.Accent = Rgb(0xE0, 0x9A, 0x2E);
    p.AccentLight = Rgb(0xF0, 0xB8, 0x5C);
    p.AccentPale = Rgb(0x5C, 0x4A, 0x2C);
    p.AccentDark = Rgb(0xB0, 0x74, 0x18);
    p.Glyph = Rgb(0xC3, 0xC8, 0xCF);
    p.Normal = {Rgb(0x3C, 0x41, 0x48), Rgb(0x32, 0x36, 0x3C), p.Border, 0};
    p.Hot = {Rgb(0x48, 0x4E, 0x56), Rgb(0x3D, 0x42, 0x49), p.AccentLight, 0};
    p.Down = {Rgb(0x5C, 0x4A, 0x2C), Rgb(0x4E, 0x3F, 0x26), p.Accent, 0};
    p.Disabled = {Rgb(0x30, 0x34, 0x39), Rgb(0x2D, 0x31, 0x36), p.BorderLight, 0};
    p.Track = {p.FaceDark, p.Window, p.Border, 0};
    p.Bar = {Rgb(0x33, 0x37, 0x3D), p.Face, p.BorderLight, 0};
    p.HintPane = {p.Window, p.Face, p.Border, 0};
    // The amber accent is too bright under light text: the gauge fills in a
    // deep amber, so that white reads on it as on the dark track.
    p.GaugeFill = {Rgb(0x9C, 0x66, 0x18), Rgb(0x8A, 0x5A, 0x12), p.AccentDark, 0};
    p.GaugeText = Rgb(0xFF, 0xFF, 0xFF);
    // The derivation leaves GaugeFill and GaugeText alone, so the values chosen above survive.
    return withDerivedLooks(p);
}

void UsePalette(const TPalette& P) {
    using namespace palette;
    // The bare names are the variables of namespace palette. A field added to TPalette needs a
    // variable there and a copy here, or painters keep its old value after a switch.
    Text = P.Text, TextDisabled = P.TextDisabled, TextOnAccent = P.TextOnAccent, Window = P.Window;
    Face = P.Face, FaceDark = P.FaceDark, Border = P.Border, BorderLight = P.BorderLight;
    Accent = P.Accent, AccentLight = P.AccentLight, AccentPale = P.AccentPale, AccentDark = P.AccentDark;
    Glyph = P.Glyph;
    Normal = P.Normal, Hot = P.Hot, Down = P.Down, Focused = P.Focused, Disabled = P.Disabled;
    Field = P.Field, FieldHot = P.FieldHot, FieldDisabled = P.FieldDisabled, Track = P.Track, Progress = P.Progress;
    Bar = P.Bar, HintPane = P.HintPane, GaugeFill = P.GaugeFill, GaugeText = P.GaugeText;
}

} // namespace kx::skingen
