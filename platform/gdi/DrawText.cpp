/*
 * Draws or measures a block of text on a DC, with every public entry point feeding one routine.
 * That routine takes the font and text state from the DC, has LayoutDrawText compute the lines,
 * then either writes back the measured rectangle or draws the visible lines one run at a time. The
 * caller's string is rewritten last, because the layout reads from that same string.
 */
#include <climits>
#include <cstdint>

#include "platform/gdi/TextRender.h"

namespace kx {

using namespace gdi;

namespace {

int DrawTextImpl(HDC dc, const String& text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params,
                 String* modify) {
    if (!rect) return 0;
    TDcText t;
    // DT_INTERNAL and DT_EXTERNALLEADING sit in the byte that holds the tab length under
    // DT_TABSTOP, so both count only when DT_TABSTOP is absent.
    if (!GetDcText(dc, t, (format & DT_INTERNAL) && !(format & DT_TABSTOP))) return 0;
    TFontInstance& font = *t.Instance;
    const TFontMetrics& m = font.Metrics();

    TTextLayoutFont lf;
    lf.Advance = [&font](char32_t c) { return font.Advance(c); };
    lf.AveCharWidth = m.AveCharWidth;
    lf.CharExtra = t.State->TextCharacterExtra;
    const bool externalLeading = (format & DT_EXTERNALLEADING) && !(format & DT_TABSTOP);
    lf.LineHeight = m.Height + (externalLeading ? m.ExternalLeading : 0);

    TDrawTextOptions options;
    if (params) {
        options.TabLength = params->iTabLength;
        options.LeftMargin = params->iLeftMargin;
        options.RightMargin = params->iRightMargin;
    }
    const size_t length = ClampUtf8Count(text, count);
    TTextLayout layout = LayoutDrawText(text, length, *rect, format, lf, options);
    if (params) params->uiLengthDrawn = static_cast<UINT>(std::min<size_t>(layout.LengthDrawn, UINT_MAX));

    // DT_TABSTOP takes the byte DT_CALCRECT lives in.
    const UINT flags = (format & DT_TABSTOP) ? (format & ~0xFF00u) : format;
    if (flags & DT_CALCRECT) {
        *rect = layout.CalcRect;
    } else {
        unsigned parts = 0;
        // DT_PREFIXONLY leaves just the prefix underline; the opaque cell is drawn together with
        // glyphs, never without them.
        if (!(flags & DT_PREFIXONLY)) parts |= rpGlyphs | (t.State->BkMode == OPAQUE ? rpCell : 0u);
        if (!(flags & (DT_HIDEPREFIX | DT_NOPREFIX))) parts |= rpPrefix;
        const TRect clip = layout.ClipRect;
        for (const TLayoutLine& line : layout.Lines) {
            if (!line.Visible) continue;
            TTextRun run;
            run.Glyphs = line.Glyphs;
            run.Width = line.Width;
            run.UnderlineX = line.UnderlineX;
            run.UnderlineWidth = line.UnderlineWidth;
            const int64_t x = int64_t(rect->Left) + line.X, y = int64_t(rect->Top) + line.Y;
            // A line whose origin falls outside half the int range is skipped, so the casts below
            // never see a value that int cannot hold.
            if (x < INT_MIN / 2 || x > INT_MAX / 2 || y < INT_MIN / 2 || y > INT_MAX / 2) continue;
            TPoint ref{static_cast<Integer>(x), static_cast<Integer>(y)};
            DrawTextRun(dc, t, ref, TA_LEFT | TA_TOP, run, parts, layout.Clip ? &clip : nullptr);
        }
    }
    // Only the first length bytes are replaced, so text past the caller's count survives. This
    // also happens for DT_CALCRECT.
    if (modify && (flags & DT_MODIFYSTRING) && (flags & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)))
        modify->replace(0, length, layout.Modified);
    return layout.Result;
}

} // namespace

int DrawText(HDC dc, const String& text, int count, RECT* rect, UINT format) {
    return DrawTextImpl(dc, text, count, rect, format, nullptr, nullptr);
}

// A non-const string binds here rather than to the const overload, and DT_MODIFYSTRING can then
// rewrite it.
int DrawText(HDC dc, String& text, int count, RECT* rect, UINT format) {
    return DrawTextImpl(dc, text, count, rect, format, nullptr, &text);
}

int DrawTextEx(HDC dc, const String& text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params) {
    return DrawTextImpl(dc, text, count, rect, format, params, nullptr);
}

int DrawTextEx(HDC dc, String& text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params) {
    return DrawTextImpl(dc, text, count, rect, format, params, &text);
}

} // namespace kx
