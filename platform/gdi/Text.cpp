/*
 * Draws, measures and enumerates UTF-8 text on a device context. A call first asks GetDcText for
 * the DC's text state and the font TFontEngine resolves, then decodes the clamped bytes and places
 * the code points along a TTextRun. Output hands the run to DrawTextRun, which builds a coverage
 * mask in the text's own unturned frame, and BlendMask turns that mask onto the DC. Measuring uses
 * the same advance rule without drawing. Enumeration needs the DC only as a validity check and
 * takes its families from the TFontEngine singleton.
 */
#include "platform/gdi/Text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/gdi/TextRender.h"
#include "platform/rtl/Encoding.h"

namespace kx {
namespace gdi {

namespace {

// Stands in when the DC's font handle yields no LOGFONT, so that GetDcText can still resolve a
// font.
LOGFONT DefaultLogFont() {
    LOGFONT lf{};
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    return lf;
}

// A face name may fill all LF_FACESIZE bytes without a terminating zero, hence the bounded length.
String FaceOf(const LOGFONT& lf) {
    return String(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
}

// The escapement as a direction: exact for right angles, so that text turned
// by 90, 180 or 270 degrees keeps its pixels.
void Direction(const LOGFONT& lf, double& c, double& s) {
    // The remainder keeps the sign of the escapement, so a negative angle needs one more turn:
    // -900 becomes 2700. With y pointing down, a positive s makes the baseline climb, so 900 runs
    // straight up.
    Integer tenths = lf.lfEscapement % 3600;
    if (tenths < 0) tenths += 3600;
    switch (tenths) {
    case 0: c = 1; s = 0; return;
    case 900: c = 0; s = 1; return;
    case 1800: c = -1; s = 0; return;
    case 2700: c = 0; s = -1; return;
    default: {
        double a = tenths * M_PI / 1800.0;
        c = std::cos(a);
        s = std::sin(a);
    }
    }
}

// A coverage mask in the text's own frame: x along the baseline, y down, the
// reference point at (0, 0).
struct TMask {
    // (X0, Y0) is the frame position of the first byte and may be negative. Bits holds W * H bytes
    // in rows of W without padding.
    Integer X0 = 0, Y0 = 0, W = 0, H = 0;
    std::vector<uint8_t> Bits;

    void Init(const TRect& r) {
        X0 = r.Left;
        Y0 = r.Top;
        W = std::max(0, r.Width());
        H = std::max(0, r.Height());
        Bits.assign(static_cast<size_t>(W) * H, 0);
    }
    // Merges a glyph's coverage, cut to the mask. The larger value wins instead of a sum, so
    // overlapping glyphs neither overflow a byte nor darken their shared edge. The stride is that
    // of src; the mask's own is W.
    void Max(Integer x, Integer y, const uint8_t* src, Integer w, Integer h, Integer stride) {
        Integer x0 = std::max(x, X0), x1 = std::min(x + w, X0 + W);
        Integer y0 = std::max(y, Y0), y1 = std::min(y + h, Y0 + H);
        for (Integer yy = y0; yy < y1; ++yy) {
            uint8_t* d = &Bits[static_cast<size_t>(yy - Y0) * W + (x0 - X0)];
            const uint8_t* s = src + static_cast<size_t>(yy - y) * stride + (x0 - x);
            for (Integer xx = x0; xx < x1; ++xx, ++d, ++s) *d = std::max(*d, *s);
        }
    }
    void Fill(const TRect& r) {
        Integer x0 = std::max(r.Left, X0), x1 = std::min(r.Right, X0 + W);
        Integer y0 = std::max(r.Top, Y0), y1 = std::min(r.Bottom, Y0 + H);
        // The width test matters: a rectangle wholly to one side gives x1 < x0, and the negative
        // difference would reach memset as a huge size.
        for (Integer yy = y0; yy < y1; ++yy)
            if (x1 > x0) std::memset(&Bits[static_cast<size_t>(yy - Y0) * W + (x0 - X0)], 255, x1 - x0);
    }
};

// An empty rectangle is neutral here. Without that, bounds that start out empty at the origin
// would always stretch the result to (0, 0).
TRect Union(const TRect& a, const TRect& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

// Blends a frame mask turned by the escapement, with its frame origin at the
// logical point `ref`, cut to `clip`.
void BlendMask(HDC dc, const TMask& mask, TPoint ref, double c, double s, const TRect* clip, COLORREF color) {
    if (mask.W == 0 || mask.H == 0) return;
    // Unturned text needs no resampling. The clipped part of the mask is passed on directly, as a
    // pointer to its first visible byte with mask.W as the stride.
    if (c == 1 && s == 0) {
        TRect r = Bounds(ref.X + mask.X0, ref.Y + mask.Y0, mask.W, mask.H);
        if (clip) r = r.Intersected(*clip);
        if (r.IsEmpty()) return;
        const uint8_t* p = mask.Bits.data() + static_cast<size_t>(r.Top - ref.Y - mask.Y0) * mask.W +
                           (r.Left - ref.X - mask.X0);
        BlendCoverage(dc, r.Left, r.Top, p, r.Width(), r.Height(), mask.W, color);
        return;
    }
    // Frame (u, v) goes to (u c + v s, -u s + v c) around ref; each target pixel
    // centre is mapped back and sampled bilinearly (exact for right angles).
    double xs[4], ys[4];
    // The four turned corners give the target box. With 90 degrees, ref (0, 0) and a 10 x 4 mask
    // at the frame origin, x runs from 0 to 4 and y from -10 to 0, so the box is 4 wide and 10
    // high.
    const double us[4] = {double(mask.X0), double(mask.X0 + mask.W), double(mask.X0), double(mask.X0 + mask.W)};
    const double vs[4] = {double(mask.Y0), double(mask.Y0), double(mask.Y0 + mask.H), double(mask.Y0 + mask.H)};
    for (int i = 0; i < 4; ++i) {
        xs[i] = us[i] * c + vs[i] * s;
        ys[i] = -us[i] * s + vs[i] * c;
    }
    TRect box{static_cast<Integer>(std::floor(*std::min_element(xs, xs + 4))) + ref.X,
              static_cast<Integer>(std::floor(*std::min_element(ys, ys + 4))) + ref.Y,
              static_cast<Integer>(std::ceil(*std::max_element(xs, xs + 4))) + ref.X,
              static_cast<Integer>(std::ceil(*std::max_element(ys, ys + 4))) + ref.Y};
    if (clip) box = box.Intersected(*clip);
    if (box.IsEmpty()) return;
    const Integer bw = box.Width(), bh = box.Height();
    std::vector<uint8_t> out(static_cast<size_t>(bw) * bh, 0);
    // Reads outside the mask count as zero coverage, which lets the bilinear sum below run over
    // the edges and fade out there.
    auto at = [&](Integer x, Integer y) -> double {
        if (x < 0 || y < 0 || x >= mask.W || y >= mask.H) return 0;
        return mask.Bits[static_cast<size_t>(y) * mask.W + x];
    };
    for (Integer j = 0; j < bh; ++j) {
        const double py = box.Top + j - ref.Y + 0.5;
        for (Integer i = 0; i < bw; ++i) {
            const double px = box.Left + i - ref.X + 0.5;
            // This is the inverse of the turn above. The 0.5 added to px and py aims at the pixel
            // centre, and the 0.5 taken off here returns to mask indices. In the 90 degree example
            // the box's first pixel has px = 0.5 and py = -9.5, which gives u = 9 and v = 0, a
            // whole mask pixel.
            double u = px * c - py * s - 0.5 - mask.X0;
            double v = px * s + py * c - 0.5 - mask.Y0;
            double fu = std::floor(u), fv = std::floor(v);
            Integer iu = static_cast<Integer>(fu), iv = static_cast<Integer>(fv);
            // Index -1 is still let through because its right or lower neighbour, index 0, may
            // contribute. Further out, all four samples are zero.
            if (iu < -1 || iv < -1 || iu >= mask.W || iv >= mask.H) continue;
            double au = u - fu, av = v - fv;
            double val = at(iu, iv) * (1 - au) * (1 - av) + at(iu + 1, iv) * au * (1 - av) +
                         at(iu, iv + 1) * (1 - au) * av + at(iu + 1, iv + 1) * au * av;
            out[static_cast<size_t>(j) * bw + i] = static_cast<uint8_t>(std::clamp(std::lround(val), 0L, 255L));
        }
    }
    BlendCoverage(dc, box.Left, box.Top, out.data(), bw, bh, bw, color);
}

} // namespace

// Translates a LOGFONT into the engine's request. Height keeps its sign, while the width is passed
// as a magnitude.
TFontRequest RequestOf(const LOGFONT& lf) {
    TFontRequest r;
    // The name goes to fontconfig as UTF-8: broken sequences become U+FFFD.
    const String raw = FaceOf(lf);
    for (char32_t c : DecodeUtf8(raw, 0, raw.size())) AppendUTF8(r.Face, c);
    r.Height = lf.lfHeight;
    // The absolute value of INT_MIN does not fit an int, so that one value is replaced by INT_MAX.
    r.Width = lf.lfWidth == INT_MIN ? INT_MAX : std::abs(lf.lfWidth);
    r.Weight = lf.lfWeight;
    r.Italic = lf.lfItalic != 0;
    r.CharSet = lf.lfCharSet;
    r.PitchAndFamily = lf.lfPitchAndFamily;
    r.Aliased = lf.lfQuality == NONANTIALIASED_QUALITY;
    return r;
}

// Common entry of the calls below: fills in the state, the LOGFONT and the resolved font. It fails
// only when the DC has no text state, and out.Font and out.Instance are then left untouched. With
// systemFont the stock SYSTEM_FONT is used in place of the selected font.
bool GetDcText(HDC dc, TDcText& out, bool systemFont) {
    out.State = TextState(dc);
    if (!out.State) return false;
    const LOGFONT* lf = nullptr;
    if (systemFont) lf = FontLogFont(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    else lf = FontLogFont(out.State->Font);
    out.Font = lf ? *lf : DefaultLogFont();
    out.Instance = TFontEngine::Instance().Resolve(RequestOf(out.Font));
    return true;
}

// Each glyph records the pen position before its own advance, and the final pen position becomes
// the width. Advances 6 and 7 with charExtra 1 give positions 0 and 7 and width 15, so the extra
// also follows the last character. Control characters get no extra.
TTextRun MakeRun(TFontInstance& font, const std::vector<char32_t>& chars, Integer charExtra) {
    TTextRun run;
    run.Glyphs.reserve(chars.size());
    Integer x = 0;
    for (char32_t c : chars) {
        run.Glyphs.push_back({c, x});
        // The sum is formed in 64 bits, so that an extreme charExtra cannot overflow before SatAdd
        // sees it.
        x = SatAdd(x, int64_t(font.Advance(c)) + ((c < 0x20 || c == 0x7F) ? 0 : charExtra));
    }
    run.Width = x;
    return run;
}

// Converts a distance along the baseline into a device offset. For 10 pixels at escapement 900 the
// result is (0, -10), that is, upwards.
TPoint RotateOffset(const LOGFONT& font, Integer along) {
    double c, s;
    Direction(font, c, s);
    return {static_cast<Integer>(std::lround(along * c)), static_cast<Integer>(std::lround(-along * s))};
}

// Works in the text frame, with ref at the origin: alignment sets the run's start u0 and baseline,
// the background cell goes down first, then glyphs and lines are gathered in one mask and blended
// once. The parts bits choose among cell, glyphs and prefix underline. The font must already be
// resolved, since text.Instance is used unchecked.
void DrawTextRun(HDC dc, const TDcText& text, TPoint ref, UINT align, const TTextRun& run, unsigned parts,
                 const TRect* clip) {
    // Nothing that far out can be on a surface; keeps the arithmetic below in range.
    constexpr Integer kFar = 1 << 28;
    if (ref.X < -kFar || ref.X > kFar || ref.Y < -kFar || ref.Y > kFar) return;
    TFontInstance& font = *text.Instance;
    const TFontMetrics& m = font.Metrics();
    Integer u0 = 0;
    // TA_CENTER contains the TA_RIGHT bit, so it has to be compared as a whole and tested first. A
    // run 50 wide starts at -25 when centred and at -50 when right aligned.
    if ((align & TA_CENTER) == TA_CENTER) u0 = -run.Width / 2;
    else if (align & TA_RIGHT) u0 = -run.Width;
    Integer base = m.Ascent;
    // TA_BASELINE likewise contains the TA_BOTTOM bit. Top alignment puts the baseline at Ascent,
    // so the cell starts at 0; bottom alignment puts it at -Descent, so the cell ends at 0.
    if ((align & TA_BASELINE) == TA_BASELINE) base = 0;
    else if (align & TA_BOTTOM) base = -m.Descent;

    double c, s;
    Direction(text.Font, c, s);

    // Only what can be seen is rasterised: the clip box, turned back into the
    // text's frame, bounds every mask.
    TRect visible;
    int kind = GetClipBox(dc, &visible);
    if (kind == ERROR || kind == NULLREGION) return;
    if (clip) visible = visible.Intersected(*clip);
    if (visible.IsEmpty()) return;
    TRect limit;
    {
        const double xs[4] = {double(visible.Left - ref.X), double(visible.Right - ref.X),
                              double(visible.Left - ref.X), double(visible.Right - ref.X)};
        const double ys[4] = {double(visible.Top - ref.Y), double(visible.Top - ref.Y),
                              double(visible.Bottom - ref.Y), double(visible.Bottom - ref.Y)};
        double u[4], v[4];
        for (int i = 0; i < 4; ++i) {
            // The same inverse turn as in BlendMask, applied to the corners of the visible box.
            u[i] = xs[i] * c - ys[i] * s;
            v[i] = xs[i] * s + ys[i] * c;
        }
        // One pixel of margin on each side keeps the neighbours that bilinear sampling reads at
        // the border of the visible area.
        limit = {static_cast<Integer>(std::floor(*std::min_element(u, u + 4))) - 1,
                 static_cast<Integer>(std::floor(*std::min_element(v, v + 4))) - 1,
                 static_cast<Integer>(std::ceil(*std::max_element(u, u + 4))) + 1,
                 static_cast<Integer>(std::ceil(*std::max_element(v, v + 4))) + 1};
    }

    // Cutting the cell to limit also bounds the memory of its mask, however long the run is.
    const TRect cell = TRect{u0, base - m.Ascent, u0 + run.Width, base + m.Descent}.Intersected(limit);
    // The background must be painted before the glyphs, or it would cover them. Turned text has no
    // upright rectangle to fill, so a fully covered mask is turned instead.
    if ((parts & rpCell) && !cell.IsEmpty()) {
        if (c == 1 && s == 0) FillSolidRect(dc, cell.Offset(ref.X, ref.Y), text.State->BkColor, clip);
        else {
            TMask bk;
            bk.Init(cell);
            bk.Fill(cell);
            BlendMask(dc, bk, ref, c, s, clip, text.State->BkColor);
        }
    }

    // Only Top and Bottom are used; each line below supplies its own horizontal extent.
    const TRect underline{0, base + m.UnderlineOffset, 0, base + m.UnderlineOffset + m.UnderlineThickness};
    // Three is the maximum: font underline, strikeout and prefix underline.
    TRect lines[3];
    int lineCount = 0;
    if (parts & rpGlyphs) {
        if (text.Font.lfUnderline) lines[lineCount++] = {u0, underline.Top, u0 + run.Width, underline.Bottom};
        if (text.Font.lfStrikeOut)
            lines[lineCount++] = {u0, base - m.StrikeOutOffset, u0 + run.Width,
                                  base - m.StrikeOutOffset + m.StrikeOutThickness};
    }
    // Independent of rpGlyphs, so a caller can draw the prefix underline alone.
    if ((parts & rpPrefix) && run.UnderlineWidth > 0)
        lines[lineCount++] = {u0 + run.UnderlineX, underline.Top, u0 + run.UnderlineX + run.UnderlineWidth,
                              underline.Bottom};

    TRect bounds;
    // Holds pointers to the font's glyphs until the mask is filled, so a reference returned by
    // Glyph has to survive the later Glyph calls of this loop.
    std::vector<std::pair<const TGlyph*, TPoint>> placed;
    if (parts & rpGlyphs)
        for (const auto& g : run.Glyphs) {
            const TGlyph& gl = font.Glyph(g.Char);
            // A glyph without pixels needs no box; its advance is already part of the next glyph's
            // X.
            if (gl.Width == 0) continue;
            // gl.Top counts upwards from the baseline: with base 12 and Top 9 the box starts at
            // row 3.
            TRect box = Bounds(u0 + g.X + gl.Left, base - gl.Top, gl.Width, gl.Height);
            if (box.Intersected(limit).IsEmpty()) continue;
            bounds = Union(bounds, box);
            placed.push_back({&gl, box.TopLeft()});
        }
    for (int i = 0; i < lineCount; ++i) bounds = Union(bounds, lines[i]);
    bounds = bounds.Intersected(limit);
    if (bounds.IsEmpty()) return;

    // One mask for all glyphs and lines means each pixel is blended once, so an underline crossing
    // a descender does not apply the colour twice.
    TMask mask;
    mask.Init(bounds);
    for (const auto& [gl, at] : placed) mask.Max(at.X, at.Y, gl->Bits.data(), gl->Width, gl->Height, gl->Width);
    for (int i = 0; i < lineCount; ++i) mask.Fill(lines[i]);
    BlendMask(dc, mask, ref, c, s, clip, text.State->TextColor);
}

} // namespace gdi

using namespace gdi;

namespace {

// The 64-bit parameter takes both the int and the UINT counts of the callers. A UINT count of -1
// arrives as 4294967295, exceeds INT_MAX and so means the whole string, as a negative int does.
size_t ByteCount(const String& text, long long count) {
    return ClampUtf8Count(text, count < 0 || count > INT_MAX ? -1 : static_cast<Integer>(count));
}

// TextOut's common path: places the run, honours TA_UPDATECP, fills the cell in
// OPAQUE mode.
BOOL OutputRun(HDC dc, TDcText& t, int x, int y, const TTextRun& run, const TRect* clip) {
    TPoint ref{x, y};
    const UINT align = t.State->TextAlign;
    // With TA_UPDATECP the DC's current position replaces x and y, and it is moved after drawing.
    TPoint* cp = (align & TA_UPDATECP) ? CurrentPosition(dc) : nullptr;
    if (cp) ref = *cp;
    DrawTextRun(dc, t, ref, align, run, rpGlyphs | (t.State->BkMode == OPAQUE ? rpCell : 0u), clip);
    if (cp) {
        // Centred text leaves the position alone. From (100, 20), an unturned run 50 wide moves it
        // to (150, 20) when left aligned and to (50, 20) when right aligned.
        if ((align & TA_CENTER) == TA_CENTER) {
        } else if (align & TA_RIGHT) *cp = ref - RotateOffset(t.Font, run.Width);
        else *cp = ref + RotateOffset(t.Font, run.Width);
    }
    return TRUE;
}

} // namespace

BOOL TextOut(HDC dc, int x, int y, const String& text, int count) {
    TDcText t;
    if (!GetDcText(dc, t)) return FALSE;
    size_t n = ByteCount(text, count);
    TTextRun run = MakeRun(*t.Instance, DecodeUtf8(text, 0, n), t.State->TextCharacterExtra);
    return OutputRun(dc, t, x, y, run, nullptr);
}

// Takes glyph positions from dx when given, otherwise from the font's advances. dx needs an entry
// for each decoded code point, or two with ETO_PDY, and the DC's character extra is then not
// applied.
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const String& text, UINT count,
                const int* dx) {
    TDcText t;
    if (!GetDcText(dc, t)) return FALSE;
    // Done before the test for empty text, so that a call with no characters still fills the
    // rectangle.
    if ((options & ETO_OPAQUE) && rect) FillSolidRect(dc, *rect, t.State->BkColor);
    size_t n = ByteCount(text, count);
    if (n == 0) return TRUE;
    std::vector<char32_t> chars = DecodeUtf8(text, 0, n);
    TTextRun run;
    if (dx) {
        // With ETO_PDY the entries come in x, y pairs, and only the x of each pair is read.
        const size_t step = (options & ETO_PDY) ? 2 : 1;
        int64_t pos = 0;
        for (size_t i = 0; i < chars.size(); ++i) {
            run.Glyphs.push_back({chars[i], static_cast<Integer>(pos)});
            // Positions are held within 2^28 either way, which keeps later additions in Integer
            // range. For dx {5, 8} the glyphs sit at 0 and 5 and the run is 13 wide.
            pos = std::clamp<int64_t>(pos + dx[i * step], -(int64_t(1) << 28), int64_t(1) << 28);
        }
        run.Width = static_cast<Integer>(pos);
    } else run = MakeRun(*t.Instance, chars, t.State->TextCharacterExtra);
    const TRect* clip = (options & ETO_CLIPPED) && rect ? rect : nullptr;
    return OutputRun(dc, t, x, y, run, clip);
}

namespace {

// Shared by drawing and measuring, so both get the same tab layout; draw only decides whether the
// run is output. Returns 0 when the DC has no text state.
LONG TabbedRun(HDC dc, int x, int y, const String& text, int count, int tabCount, const int* tabStops, int tabOrigin,
               bool draw) {
    TDcText t;
    if (!GetDcText(dc, t)) return 0;
    size_t n = ByteCount(text, count);
    TTextLayoutFont lf;
    TFontInstance& font = *t.Instance;
    lf.Advance = [&font](char32_t c) { return font.Advance(c); };
    lf.AveCharWidth = font.Metrics().AveCharWidth;
    lf.CharExtra = t.State->TextCharacterExtra;
    lf.LineHeight = font.Metrics().Height;
    std::vector<Integer> stops;
    if (tabStops && tabCount > 0) stops.assign(tabStops, tabStops + tabCount);
    TTextRun run;
    // Glyph positions count from the start of the run, so the tab origin is passed relative to x
    // as well.
    run.Width = LayoutTabbed(DecodeUtf8(text, 0, n), static_cast<Integer>(stops.size()),
                             stops.empty() ? nullptr : stops.data(), tabOrigin - x, lf, run.Glyphs);
    if (draw) OutputRun(dc, t, x, y, run, nullptr);
    const Integer h = font.Metrics().Height;
    // Height goes in the high word and width in the low word, each cut to 16 bits. Height 13 and
    // width 100 give 13 * 65536 + 100 = 852068.
    return static_cast<LONG>((static_cast<uint32_t>(h & 0xFFFF) << 16) | static_cast<uint32_t>(run.Width & 0xFFFF));
}

} // namespace

LONG TabbedTextOut(HDC dc, int x, int y, const String& text, int count, int tabCount, const int* tabStops,
                   int tabOrigin) {
    return TabbedRun(dc, x, y, text, count, tabCount, tabStops, tabOrigin, true);
}

// Measures with both x and the tab origin at 0, so tab stops count from the start of the text.
DWORD GetTabbedTextExtent(HDC dc, const String& text, int count, int tabCount, const int* tabStops) {
    return static_cast<DWORD>(TabbedRun(dc, 0, 0, text, count, tabCount, tabStops, 0, false));
}

// Builds the run exactly as TextOut does. The height is the font's and not the text's, so an empty
// string still reports a full line height.
BOOL GetTextExtentPoint32(HDC dc, const String& text, int count, SIZE* size) {
    TDcText t;
    if (!GetDcText(dc, t) || !size) return FALSE;
    size_t n = ByteCount(text, count);
    TTextRun run = MakeRun(*t.Instance, DecodeUtf8(text, 0, n), t.State->TextCharacterExtra);
    *size = {run.Width, t.Instance->Metrics().Height};
    return TRUE;
}

BOOL GetTextExtentPoint(HDC dc, const String& text, int count, SIZE* size) {
    return GetTextExtentPoint32(dc, text, count, size);
}

// Walks all the text even after it stops fitting: dx needs room for every code point, and size
// covers the whole string. With advances 6, 6, 6 and maxExtent 15, dx gets 6, 12, 18, fit gets the
// bytes of the first two characters and size.cx is 18.
BOOL GetTextExtentExPoint(HDC dc, const String& text, int count, int maxExtent, int* fit, int* dx, SIZE* size) {
    TDcText t;
    if (!GetDcText(dc, t)) return FALSE;
    size_t n = ByteCount(text, count);
    const char* base = text.data();
    const char* p = base;
    const char* end = base + n;
    Integer x = 0, fitBytes = 0, i = 0;
    bool fitting = true;
    while (p < end) {
        char32_t c = DecodeUTF8(p, end);
        // Repeats the advance rule of MakeRun; the two must change together or partial extents
        // stop matching drawn positions.
        x = SatAdd(x, int64_t(t.Instance->Advance(c)) + ((c < 0x20 || c == 0x7F) ? 0 : t.State->TextCharacterExtra));
        if (dx) dx[i] = x;
        ++i;
        // Once a character does not fit, fitting stays false, so a negative extra that shrinks x
        // again cannot extend the count past a gap.
        if (fitting && x <= maxExtent) fitBytes = static_cast<Integer>(p - base);
        else fitting = false;
    }
    if (fit) *fit = fitBytes;
    if (size) *size = {x, t.Instance->Metrics().Height};
    return TRUE;
}

namespace {

// Needs only Font and Instance of t, not State, which lets the enumerator call it without a DC.
// Sizes come from the resolved font, while the italic, underline and strikeout flags repeat what
// was asked for.
void FillMetrics(const TDcText& t, TEXTMETRIC& tm) {
    const TFontMetrics& m = t.Instance->Metrics();
    tm = TEXTMETRIC{};
    tm.tmHeight = m.Height;
    tm.tmAscent = m.Ascent;
    tm.tmDescent = m.Descent;
    tm.tmInternalLeading = m.InternalLeading;
    tm.tmExternalLeading = m.ExternalLeading;
    tm.tmAveCharWidth = m.AveCharWidth;
    tm.tmMaxCharWidth = m.MaxCharWidth;
    tm.tmWeight = m.Weight;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFFFC;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = t.Font.lfItalic ? 255 : 0;
    tm.tmUnderlined = t.Font.lfUnderline ? 255 : 0;
    tm.tmStruckOut = t.Font.lfStrikeOut ? 255 : 0;
    String lower = t.Instance->Family();
    for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // Fixed pitch decides first. Otherwise a family name with "serif" but without "sans" counts as
    // FF_ROMAN, and everything else as FF_SWISS.
    BYTE family = m.FixedPitch ? FF_MODERN
                               : (lower.find("serif") != String::npos && lower.find("sans") == String::npos) ? FF_ROMAN
                                                                                                              : FF_SWISS;
    tm.tmPitchAndFamily = static_cast<BYTE>(family | TMPF_TRUETYPE | TMPF_VECTOR | (m.FixedPitch ? 0 : TMPF_FIXED_PITCH));
    tm.tmCharSet = t.Font.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : t.Font.lfCharSet;
}

} // namespace

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
    TDcText t;
    if (!GetDcText(dc, t) || !metrics) return FALSE;
    FillMetrics(t, *metrics);
    return TRUE;
}

// The caller's array needs last - first + 1 entries. The upper limit on last also guarantees that
// the loop ends, since c <= last would hold forever for the largest UINT.
BOOL GetCharWidth32(HDC dc, UINT first, UINT last, int* widths) {
    TDcText t;
    if (!GetDcText(dc, t) || !widths || last < first || last > 0x10FFFF) return FALSE;
    for (UINT c = first; c <= last; ++c) widths[c - first] = t.Instance->Advance(static_cast<char32_t>(c));
    return TRUE;
}

// When the font was created without a face name, the family it resolved to is reported.
String GetTextFace(HDC dc) {
    TDcText t;
    if (!GetDcText(dc, t)) return {};
    String face = FaceOf(t.Font);
    return face.empty() ? t.Instance->Family() : face;
}

int GetTextFace(HDC dc, int count, char* name) {
    // Checked separately because the String form answers a bad DC with an empty name, which would
    // otherwise be returned as a size of 1.
    if (!TextState(dc)) return 0;
    String face = GetTextFace(dc);
    if (!name) return static_cast<int>(face.size()) + 1;
    if (count <= 0) return 0;
    // One byte of count is reserved for the terminating zero, so a count of 1 stores just the zero
    // and returns 1.
    size_t n = ClampUtf8Count(face, count - 1);
    std::memcpy(name, face.data(), n);
    name[n] = '\0';
    return static_cast<int>(n) + 1;
}

// ---------------------------------------------------------------------------
// Enumeration

namespace {

// Ties a character set to the code point that tests for it and the script name the callback
// receives.
struct TCharsetSample {
    BYTE CharSet;
    char32_t Sample;
    const char* Script;
};

// A family is listed for a character set when it has a glyph typical of it.
constexpr TCharsetSample kCharsets[] = {
    {ANSI_CHARSET, U'A', "Western"},         {EASTEUROPE_CHARSET, U'\u0150', "Central European"},
    {RUSSIAN_CHARSET, U'\u0416', "Cyrillic"}, {GREEK_CHARSET, U'\u03A9', "Greek"},
    {TURKISH_CHARSET, U'\u011E', "Turkish"},  {BALTIC_CHARSET, U'\u0116', "Baltic"},
    {HEBREW_CHARSET, U'\u05D0', "Hebrew"},    {ARABIC_CHARSET, U'\u0627', "Arabic"},
    {VIETNAMESE_CHARSET, U'\u01A0', "Vietnamese"}, {THAI_CHARSET, U'\u0E01', "Thai"},
    {SHIFTJIS_CHARSET, U'\u3042', "Japanese"}, {HANGUL_CHARSET, U'\uAC00', "Hangul"},
    {GB2312_CHARSET, U'\u4E2D', "CHINESE_GB2312"}, {CHINESEBIG5_CHARSET, U'\u570B', "CHINESE_BIG5"},
};

struct TEnumFamily {
    String Name;
    bool Fixed = false;
    bool Serif = false;
    // Empty for an outline family; the code below tells the two kinds apart by this alone.
    std::vector<Integer> CellHeights; // a raster family's sizes
};

std::vector<TEnumFamily> AllFamilies() {
    std::map<String, TEnumFamily> byLower;
    auto add = [&](const String& name, bool fixed, bool serif, std::vector<Integer> cells) {
        String lower = name;
        for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // The lower-case key merges names that differ only in case, and emplace keeps the first.
        // Installed families are added before the aliases, so their pitch, serif flag and sizes
        // win. The map also makes the result sorted by that key.
        byLower.emplace(lower, TEnumFamily{name, fixed, serif, std::move(cells)});
    };
    for (const auto& f : TFontEngine::Instance().Families()) add(f.Family, f.FixedPitch, f.Serif, f.CellHeights);
    for (const auto& a : TFontEngine::AliasedFamilies()) add(a, false, false, {});
    std::vector<TEnumFamily> out;
    for (auto& [k, v] : byLower) out.push_back(v);
    return out;
}

// One callback per (family, style, character set). Returns the last result,
// or -1 when stopped.
struct TEnumerator {
    FONTENUMPROC Proc;
    LPARAM Param;
    // Starts at 1, the answer when the callback is never called. A callback returning 0 ends the
    // enumeration, and that 0 becomes the result.
    int Last = 1;

    // A raster family is reported at one of its sizes (cell height), an
    // outline one at a nominal 16 pixels.
    bool Emit(const TEnumFamily& family, bool bold, bool italic, const TCharsetSample& cs, Integer cell = 0) {
        const bool raster = !family.CellHeights.empty();
        LOGFONT lf{};
        lf.lfHeight = raster ? (cell > 0 ? cell : family.CellHeights.front()) : 16;
        lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = italic ? 255 : 0;
        lf.lfCharSet = cs.CharSet;
        lf.lfOutPrecision = raster ? OUT_STRING_PRECIS : OUT_STROKE_PRECIS;
        lf.lfClipPrecision = CLIP_STROKE_PRECIS;
        lf.lfQuality = DRAFT_QUALITY;
        lf.lfPitchAndFamily = static_cast<BYTE>((family.Fixed ? FIXED_PITCH : VARIABLE_PITCH) |
                                                (family.Fixed ? FF_MODERN : family.Serif ? FF_ROMAN : FF_SWISS));
        // One byte less than the array is copied into a zeroed record, so the name stays
        // terminated.
        size_t n = ClampUtf8Count(family.Name, LF_FACESIZE - 1);
        std::memcpy(lf.lfFaceName, family.Name.data(), n);
        TDcText t;
        t.Font = lf;
        t.Instance = TFontEngine::Instance().Resolve(RequestOf(lf));
        ENUMLOGFONTEX elf{};
        elf.elfLogFont = lf;
        const char* style = bold ? (italic ? "Bold Italic" : "Bold") : (italic ? "Italic" : "Regular");
        String full = family.Name + (bold || italic ? String(" ") + style : String());
        std::memcpy(elf.elfFullName, full.data(), ClampUtf8Count(full, LF_FULLFACESIZE - 1));
        std::strncpy(elf.elfStyle, style, LF_FACESIZE - 1);
        std::strncpy(elf.elfScript, cs.Script, LF_FACESIZE - 1);
        NEWTEXTMETRIC ntm{};
        // Fills only the TEXTMETRIC base of ntm; the ntm fields are set afterwards.
        FillMetrics(t, ntm);
        ntm.tmCharSet = cs.CharSet;
        ntm.ntmFlags = (bold ? NTM_BOLD : 0) | (italic ? NTM_ITALIC : 0) | (!bold && !italic ? NTM_REGULAR : 0);
        ntm.ntmSizeEM = raster ? 0 : 2048;
        ntm.ntmCellHeight = static_cast<UINT>(ntm.tmHeight);
        ntm.ntmAvgWidth = static_cast<UINT>(ntm.tmAveCharWidth);
        Last = Proc(&elf.elfLogFont, &ntm, raster ? RASTER_FONTTYPE : TRUETYPE_FONTTYPE, Param);
        return Last != 0;
    }
};

// DEFAULT_CHARSET as wanted means all sets in table order. ANSI_CHARSET needs no glyph test, so it
// then always comes first. A set that is not in the table gives an empty list, and the family is
// skipped.
std::vector<const TCharsetSample*> CharsetsOf(const TEnumFamily& family, BYTE wanted) {
    std::vector<const TCharsetSample*> out;
    TFontRequest r;
    r.Face = family.Name;
    r.Height = 16;
    auto inst = TFontEngine::Instance().Resolve(r);
    for (const auto& cs : kCharsets) {
        if (wanted != DEFAULT_CHARSET && cs.CharSet != wanted) continue;
        if (cs.CharSet == ANSI_CHARSET || inst->HasGlyph(cs.Sample)) out.push_back(&cs);
    }
    return out;
}

// Without a face, each family is reported in its regular style, once per character set. A named
// raster family is reported at each size, a named outline family in four styles. An outline family
// with three character sets makes 12 callbacks with allCharsets, but 4 for DEFAULT_CHARSET without
// it. Names are compared without regard to ASCII case.
int Enumerate(HDC dc, const String& face, BYTE charset, bool allCharsets, FONTENUMPROC proc, LPARAM lParam) {
    if (!TextState(dc) || !proc) return 0;
    TEnumerator e{proc, lParam};
    String lowerFace = face;
    for (auto& ch : lowerFace) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const auto& fam : AllFamilies()) {
        String lower = fam.Name;
        for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (!face.empty() && lower != lowerFace) continue;
        auto sets = CharsetsOf(fam, allCharsets ? DEFAULT_CHARSET : charset);
        // Asked for the default charset alone, a family answers with its first.
        const size_t take = !allCharsets && charset == DEFAULT_CHARSET ? std::min<size_t>(sets.size(), 1) : sets.size();
        for (size_t k = 0; k < take; ++k) {
            const TCharsetSample* cs = sets[k];
            if (face.empty()) {
                if (!e.Emit(fam, false, false, *cs)) return e.Last;
            } else if (!fam.CellHeights.empty()) {
                // A raster family named: each of its sizes.
                for (Integer cell : fam.CellHeights)
                    if (!e.Emit(fam, false, false, *cs, cell)) return e.Last;
            } else {
                // Bit 0 is bold and bit 1 italic: regular, bold, italic, bold italic.
                for (int style = 0; style < 4; ++style)
                    if (!e.Emit(fam, style & 1, style & 2, *cs)) return e.Last;
            }
        }
    }
    return e.Last;
}

} // namespace

int EnumFontFamilies(HDC dc, const char* family, FONTENUMPROC proc, LPARAM lParam) {
    // One character set per family, as the older call reports.
    return Enumerate(dc, family ? String(family) : String(), DEFAULT_CHARSET, false, proc, lParam);
}

// DEFAULT_CHARSET in the LOGFONT asks for every character set here, unlike in EnumFontFamilies. Of
// the LOGFONT only the face name and the character set are read.
int EnumFontFamiliesEx(HDC dc, const LOGFONT* logFont, FONTENUMPROC proc, LPARAM lParam, DWORD) {
    if (!logFont) return 0;
    String face(logFont->lfFaceName, strnlen(logFont->lfFaceName, LF_FACESIZE));
    return Enumerate(dc, face, logFont->lfCharSet, logFont->lfCharSet == DEFAULT_CHARSET, proc, lParam);
}

// The flags and the reserved pointer are ignored; a null file name adds nothing and returns 0.
int AddFontResourceEx(const char* fileName, DWORD, void*) {
    if (!fileName) return 0;
    return TFontEngine::Instance().AddFontFile(fileName);
}

} // namespace kx
