// The colours of the library's light skin.
#pragma once

#include "tools/skingen/SkinPaint.h"

namespace kx::skingen::palette {

constexpr TkxColor Text = Rgb(0x1F, 0x29, 0x33);
constexpr TkxColor TextDisabled = Rgb(0xA0, 0xA6, 0xAE);
constexpr TkxColor TextOnAccent = Rgb(0xFF, 0xFF, 0xFF);
constexpr TkxColor Window = Rgb(0xFF, 0xFF, 0xFF);
constexpr TkxColor Face = Rgb(0xF3, 0xF4, 0xF6);
constexpr TkxColor FaceDark = Rgb(0xE4, 0xE7, 0xEB);
constexpr TkxColor Border = Rgb(0xB8, 0xBE, 0xC7);
constexpr TkxColor BorderLight = Rgb(0xD5, 0xD9, 0xDE);
constexpr TkxColor Accent = Rgb(0x3D, 0x7C, 0xC9);
constexpr TkxColor AccentLight = Rgb(0x6F, 0xA3, 0xE0);
constexpr TkxColor AccentPale = Rgb(0xA9, 0xC8, 0xEE);
constexpr TkxColor AccentDark = Rgb(0x2B, 0x5F, 0xA3);
constexpr TkxColor Glyph = Rgb(0x4A, 0x55, 0x61);

// Raised elements (buttons, thumbs) in their five looks.
constexpr TBoxLook Normal{Rgb(0xFF, 0xFF, 0xFF), Rgb(0xEC, 0xEF, 0xF3), Border, 0};
constexpr TBoxLook Hot{Rgb(0xF4, 0xF8, 0xFE), Rgb(0xDD, 0xEA, 0xFA), AccentLight, 0};
constexpr TBoxLook Down{Rgb(0xC4, 0xDA, 0xF5), Rgb(0xB0, 0xCC, 0xF0), Accent, 0};
constexpr TBoxLook Focused{Rgb(0xFF, 0xFF, 0xFF), Rgb(0xEC, 0xEF, 0xF3), Accent, AccentPale};
constexpr TBoxLook Disabled{Rgb(0xF6, 0xF7, 0xF8), Rgb(0xF1, 0xF2, 0xF4), BorderLight, 0};

// Sunken fields (edits, lists, tracks).
constexpr TBoxLook Field{Window, Window, Border, 0};
constexpr TBoxLook FieldHot{Window, Window, AccentLight, 0};
constexpr TBoxLook FieldDisabled{Face, Face, BorderLight, 0};
constexpr TBoxLook Track{FaceDark, Face, Border, 0};
constexpr TBoxLook Progress{AccentLight, Accent, AccentDark, 0};

constexpr Integer Radius = 3;

} // namespace kx::skingen::palette
