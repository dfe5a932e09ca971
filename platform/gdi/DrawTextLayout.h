// The layout of DrawText and TabbedTextOut as pure functions over measured
// advances: lines, line breaks, prefixes, tabs, ellipses and placement. The
// drawing calls render what these return; DT_CALCRECT returns their extent.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gdi/TextFlags.h"
#include "platform/rtl/Types.h"

namespace kx::gdi {

// Pen positions saturate here, far beyond any surface, so that absurd input
// (huge counts, extra spacing, tab stops) cannot overflow.
constexpr Integer kMaxTextExtent = 1 << 28;
inline Integer SatAdd(Integer a, int64_t b) {
    return static_cast<Integer>(std::clamp<int64_t>(int64_t(a) + b, -kMaxTextExtent, kMaxTextExtent));
}

struct TTextLayoutFont {
    std::function<Integer(char32_t)> Advance; // whole pixels
    Integer LineHeight = 0;                   // tmHeight, plus tmExternalLeading for DT_EXTERNALLEADING
    Integer AveCharWidth = 0;
    Integer CharExtra = 0;                    // SetTextCharacterExtra, added after every character
};

struct TLayoutGlyph {
    char32_t Char = 0;
    Integer X = 0; // from the line's left edge
};

struct TLayoutLine {
    std::vector<TLayoutGlyph> Glyphs;
    Integer X = 0;            // left edge, relative to the formatting rectangle's left
    Integer Y = 0;            // top, relative to the formatting rectangle's top
    Integer Width = 0;
    Integer UnderlineX = 0;   // the prefixed character, relative to the line's left edge
    Integer UnderlineWidth = 0; // 0 = no prefixed character
    bool Visible = true;      // false for a partly visible last line under DT_EDITCONTROL
    // The source bytes of this line and, for an ellipsised line, what replaces
    // them in a DT_MODIFYSTRING result.
    size_t SrcBegin = 0;
    size_t SrcEnd = 0;
    bool Ellipsised = false;
    String Replacement;
};

struct TTextLayout {
    std::vector<TLayoutLine> Lines;
    TRect CalcRect;          // the DT_CALCRECT result
    Integer Result = 0;      // DrawText's return value
    size_t LengthDrawn = 0;  // bytes processed
    String Modified;         // the text as displayed, for DT_MODIFYSTRING
    bool Clip = true;        // false for DT_NOCLIP
    TRect ClipRect;          // the formatting rectangle
};

struct TDrawTextOptions {
    Integer TabLength = 0;   // > 0 overrides the tab length in average character widths
    Integer LeftMargin = 0;
    Integer RightMargin = 0;
};

// `length` bytes of `text` (already clamped to whole code points).
TTextLayout LayoutDrawText(const String& text, size_t length, const TRect& rect, UINT format,
                           const TTextLayoutFont& font, const TDrawTextOptions& options = {});

// Positions of a TabbedTextOut line, relative to the start x. Tab stops are
// measured from `tabOrigin` (also relative to the start x); a negative stop
// aligns the following text's right edge on it. Returns the width.
Integer LayoutTabbed(const std::vector<char32_t>& chars, Integer tabCount, const Integer* tabStops,
                     Integer tabOrigin, const TTextLayoutFont& font, std::vector<TLayoutGlyph>& out);

} // namespace kx::gdi
