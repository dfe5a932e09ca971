// Shared by the text calls: the DC's font as the engine sees it, and drawing
// one positioned run of glyphs.
#pragma once

#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawTextLayout.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/Text.h"

namespace kx::gdi {

struct TDcText {
    TTextState* State = nullptr;
    LOGFONT Font{};
    TFontInstancePtr Instance;
};

// False for an invalid DC. systemFont: the stock system font instead of the
// selected one (DT_INTERNAL).
bool GetDcText(HDC dc, TDcText& out, bool systemFont = false);
TFontRequest RequestOf(const LOGFONT& font);

struct TTextRun {
    std::vector<TLayoutGlyph> Glyphs; // X from the run's left edge
    Integer Width = 0;                // the advance of the whole run (the cell width)
    Integer UnderlineX = 0;           // a prefix underline, from the run's left edge
    Integer UnderlineWidth = 0;
};

// Glyph positions of plain text: advances plus the DC's character extra.
TTextRun MakeRun(TFontInstance& font, const std::vector<char32_t>& chars, Integer charExtra);

enum TRunPart : unsigned {
    rpGlyphs = 1,    // the glyphs with the font's underline and strike-out
    rpPrefix = 2,    // the prefix underline
    rpCell = 4,      // the background of the text cell, in the background colour
};

// Draws `run` with its reference point at the logical point `ref`, placed by
// the TA_ bits of `align` and turned by the font's escapement. `clip` is a
// further logical clip rectangle.
void DrawTextRun(HDC dc, const TDcText& text, TPoint ref, UINT align, const TTextRun& run, unsigned parts,
                 const TRect* clip);

// The direction of the font's escapement, for moving the current position.
TPoint RotateOffset(const LOGFONT& font, Integer along);

} // namespace kx::gdi
