// The colours of the library's skins. The painters read the palette in use;
// each skin's builder chooses its palette before painting (UsePalette), so
// the light and the dark skin share every painter.
#pragma once

#include "tools/skingen/SkinPaint.h"

namespace kx::skingen {

struct TPalette {
    TkxColor Text, TextDisabled, TextOnAccent, Window, Face, FaceDark, Border, BorderLight;
    TkxColor Accent, AccentLight, AccentPale, AccentDark, Glyph;
    // Raised elements (buttons, thumbs) in their five looks.
    TBoxLook Normal, Hot, Down, Focused, Disabled;
    // Sunken fields (edits, lists, tracks).
    TBoxLook Field, FieldHot, FieldDisabled, Track, Progress;
    // Tool bars, the hint window's pane, and the gauge's fill with the
    // colour of the percentage drawn across fill and track.
    TBoxLook Bar, HintPane, GaugeFill;
    TkxColor GaugeText;
};

TPalette LightPalette();
TPalette DarkPalette();

namespace palette {

// The palette in use; the light one until a builder chooses another.
inline TkxColor Text, TextDisabled, TextOnAccent, Window, Face, FaceDark, Border, BorderLight;
inline TkxColor Accent, AccentLight, AccentPale, AccentDark, Glyph;
inline TBoxLook Normal, Hot, Down, Focused, Disabled;
inline TBoxLook Field, FieldHot, FieldDisabled, Track, Progress;
inline TBoxLook Bar, HintPane, GaugeFill;
inline TkxColor GaugeText;

constexpr Integer Radius = 3;

} // namespace palette

void UsePalette(const TPalette& P);

} // namespace kx::skingen
