// Raster operations and blits. One general path (any depth, any ternary
// operation, any stretch) and fast paths for 32-bit copies, solid fills and
// alpha blending; a fast path never changes a result.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/gdi/BlendKernels.h"
#include "platform/gdi/BlitCore.h"
#include "platform/gdi/GdiInternal.h"

namespace kx::gdi {

// ---------------------------------------------------------------------------
// Paints

namespace {

// The % operator truncates towards zero, so a coordinate left of or above the origin gives a
// negative remainder; adding m brings it back into [0, m). With m = 8, a = -3 leaves r = -3 and
// returns 5. The modulus must be positive, which BrushPaint ensures by turning an empty pattern
// into a null paint.
int floorMod(int a, int m) {
    int r = a % m;
    return r < 0 ? r + m : r;
}

// Hatch cells, 8 x 8: which pixels carry the hatch colour.
bool hatchPixel(int style, int x, int y) {
    // The coordinates are already reduced to the 8 x 8 cell. Rows run downwards, so x == y is the
    // diagonal falling to the right and x + y == 7 the one rising to the right. An unknown style
    // sets no pixel, which leaves a plain background.
    switch (style) {
    case HS_HORIZONTAL: return y == 0;
    case HS_VERTICAL: return x == 0;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 0 || y == 0;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    default: return false;
    }
}

} // namespace

// Produces n pixels of the paint from target column x on. The pattern is tiled from OrgX and OrgY
// rather than from x, so separate calls for neighbouring boxes join without a seam. With W = 8,
// OrgX = 3 and x = 1 the first column is floorMod(-2, 8) = 6, and the pixels come from columns 6,
// 7, 0, 1 and so on. The skip pointer may be null when the caller has no use for the mask.
void Paint::Row(int y, int x, int n, uint32_t* out, uint8_t* skip) const {
    if (Solid) {
        std::fill(out, out + n, Color);
        // The caller reuses one mask buffer for many rows, so it is cleared here; otherwise marks
        // from an earlier row would still hold pixels back.
        if (skip) std::fill(skip, skip + n, uint8_t(0));
        return;
    }
    int py = floorMod(y - OrgY, H);
    const uint32_t* row = Pattern.data() + size_t(py) * W;
    const uint8_t* srow = Skip.empty() ? nullptr : Skip.data() + size_t(py) * W;
    int px = floorMod(x - OrgX, W);
    for (int i = 0; i < n; ++i) {
        out[i] = row[px];
        if (skip) skip[i] = srow ? srow[px] : 0;
        if (++px == W) px = 0;
    }
}

Paint SolidPaint(const Target& t, COLORREF c) {
    Paint p;
    p.Color = RealizeColor(t, c);
    return p;
}

// Resolves a brush against the DC as it stands now: DC brush colour, text and background colours
// and brush origin are read at paint time. The result therefore fits this one operation and must
// be rebuilt when the DC state changes.
Paint BrushPaint(DcObj* dc, const Target& t, HBRUSH brush) {
    Paint p;
    BrushObj* b = Brush(brush);
    if (!b || b->Log.lbStyle == BS_NULL) {
        p.Null = true;
        return p;
    }
    // Tested before the style, because the colour of this brush lives in the DC state and not in
    // its own log record.
    if (b->DcBrush) return SolidPaint(t, dc->St.DcBrushColor);
    if (b->Log.lbStyle == BS_SOLID) return SolidPaint(t, b->Log.lbColor);
    p.Solid = false;
    // Both origins are added since Paint::Row is called with target coordinates: the pattern then
    // moves with the DC's place on the target as well as with the brush origin set by the program.
    TPoint org = dc->St.BrushOrg + dc->DeviceOrigin;
    p.OrgX = org.X;
    p.OrgY = org.Y;
    if (b->Log.lbStyle == BS_HATCHED) {
        p.W = p.H = 8;
        uint32_t fg = RealizeColor(t, b->Log.lbColor), bg = RealizeColor(t, dc->St.Text.BkColor);
        bool transparent = dc->St.Text.BkMode == TRANSPARENT;
        p.Pattern.resize(64);
        // With a transparent background the cells between the hatch lines are marked 1 in Skip.
        // They still hold the background colour in Pattern, but the painting code puts the old
        // destination pixels back there after the raster operation.
        if (transparent) p.Skip.resize(64);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                bool on = hatchPixel(int(b->Log.lbHatch), x, y);
                p.Pattern[size_t(y * 8 + x)] = on ? fg : bg;
                if (transparent) p.Skip[size_t(y * 8 + x)] = on ? 0 : 1;
            }
        return p;
    }
    p.W = b->PatternWidth;
    p.H = b->PatternHeight;
    // A pattern without pixels is treated like the null brush; Paint::Row would otherwise divide
    // by zero when it reduces the coordinates.
    if (p.W <= 0 || p.H <= 0) {
        p.Null = true;
        return p;
    }
    p.Pattern = b->Pattern;
    // A monochrome pattern carries no colours of its own: its zero pixels take the text colour and
    // the others the background colour, the same rule convertSource applies to a monochrome
    // bitmap. Any other pattern needs converting only for a one-bit target.
    if (b->Mono) {
        uint32_t fg = RealizeColor(t, dc->St.Text.TextColor), bg = RealizeColor(t, dc->St.Text.BkColor);
        for (auto& v : p.Pattern) v = v ? bg : fg;
    } else if (t.Bpp == 1) {
        for (auto& v : p.Pattern) v = RealizeColor(t, PixelToColor(v));
    }
    return p;
}

// ---------------------------------------------------------------------------
// Raster operations


void RopRow(uint32_t* dst, const uint32_t* src, const uint32_t* pat, int n, uint8_t rop) {
    // dst is both the D operand and the result, so a caller that needs the old pixels must save
    // them first. The single cases read src and pat without a test; a null pointer is allowed only
    // for an operand the operation does not use.
    switch (rop) {
    case 0x00: std::fill(dst, dst + n, 0u); return;
    case 0xFF: std::fill(dst, dst + n, 0xFFFFFFFFu); return;
    case 0xAA: return;
    case 0xCC: std::memmove(dst, src, size_t(n) * 4); return;
    case 0x33: for (int i = 0; i < n; ++i) dst[i] = ~src[i]; return;
    case 0xF0: std::memcpy(dst, pat, size_t(n) * 4); return;
    case 0x0F: for (int i = 0; i < n; ++i) dst[i] = ~pat[i]; return;
    case 0x55: for (int i = 0; i < n; ++i) dst[i] = ~dst[i]; return;
    case 0x66: for (int i = 0; i < n; ++i) dst[i] ^= src[i]; return;
    case 0x88: for (int i = 0; i < n; ++i) dst[i] &= src[i]; return;
    case 0xEE: for (int i = 0; i < n; ++i) dst[i] |= src[i]; return;
    case 0x44: for (int i = 0; i < n; ++i) dst[i] = src[i] & ~dst[i]; return;
    case 0x11: for (int i = 0; i < n; ++i) dst[i] = ~(src[i] | dst[i]); return;
    case 0xBB: for (int i = 0; i < n; ++i) dst[i] = ~src[i] | dst[i]; return;
    case 0xC0: for (int i = 0; i < n; ++i) dst[i] = src[i] & pat[i]; return;
    case 0x5A: for (int i = 0; i < n; ++i) dst[i] ^= pat[i]; return;
    case 0xFB: for (int i = 0; i < n; ++i) dst[i] = pat[i] | ~src[i] | dst[i]; return;
    case 0xA0: for (int i = 0; i < n; ++i) dst[i] &= pat[i]; return;
    case 0xFA: for (int i = 0; i < n; ++i) dst[i] |= pat[i]; return;
    case 0xB8: for (int i = 0; i < n; ++i) dst[i] = (src[i] & pat[i]) | (dst[i] & ~src[i]); return;
    case 0xE2: for (int i = 0; i < n; ++i) dst[i] = (src[i] & dst[i]) | (pat[i] & ~src[i]); return;
    default: break;
    }
    // The general case: the union of the minterms the operation selects;
    // bit i of rop is the result for (P, S, D) = (i >> 2 & 1, i >> 1 & 1, i & 1).
    for (int k = 0; k < n; ++k) {
        // A missing operand is read as zero. That cannot alter the result, because an operation
        // independent of an operand selects its minterms in pairs, one with the operand and one
        // with its complement. As an example of the loop, 0x96 has bits 1, 2, 4 and 7 set, the
        // combinations with an odd number of ones, and so gives P ^ S ^ D.
        uint32_t P = pat ? pat[k] : 0, S = src ? src[k] : 0, D = dst[k], r = 0;
        for (int i = 0; i < 8; ++i) {
            if (!((rop >> i) & 1)) continue;
            r |= ((i & 4) ? P : ~P) & ((i & 2) ? S : ~S) & ((i & 1) ? D : ~D);
        }
        dst[k] = r;
    }
}

namespace {

// One row of a paint into a target with a ternary operation.
void paintRow(const Target& t, int y, int x0, int x1, const Paint& p, uint8_t rop, bool keepAlpha,
              std::vector<uint32_t>& a, std::vector<uint32_t>& b, std::vector<uint8_t>& skip) {
    int n = x1 - x0;
    if (n <= 0) return;
    bool usesP = RopUsesPat(rop);
    // The commonest paint, a solid colour copied onto 32-bit rows, needs neither the old pixels
    // nor the scratch buffers. It is written straight into the target with the alpha byte zero.
    if (t.Bpp == 32 && p.Solid && !RopUsesDst(rop) && usesP && rop == 0xF0) {
        auto* row = reinterpret_cast<uint32_t*>(t.Row(y)) + x0;
        std::fill(row, row + n, p.Color & 0x00FFFFFF);
        return;
    }
    // The three buffers grow together, so testing the size of a is enough. They belong to the
    // caller and serve all its rows, which avoids an allocation per row.
    if (a.size() < size_t(n)) a.resize(size_t(n)), b.resize(size_t(n)), skip.resize(size_t(n));
    uint32_t* pat = nullptr;
    bool hasSkip = false;
    if (usesP) {
        p.Row(y, x0, n, b.data(), p.HasSkip() ? skip.data() : nullptr);
        pat = b.data();
        hasSkip = p.HasSkip();
    }
    uint32_t* dst;
    if (t.Bpp == 32) dst = reinterpret_cast<uint32_t*>(t.Row(y)) + x0;
    else {
        // Other depths are worked on in a buffer of 32-bit values that WriteRow packs back at the
        // end. For a 32-bit target dst points into the bitmap itself, and there is nothing to
        // write back.
        ReadRow(t, x0, y, n, a.data(), true);
        dst = a.data();
    }
    if (hasSkip) {
        // The operation runs over the whole row, skipped pixels included, so the old pixels are
        // saved first and restored afterwards. A restored pixel gets its old alpha byte back too,
        // whatever keepAlpha says.
        std::vector<uint32_t> keep(dst, dst + n);
        RopRow(dst, nullptr, pat, n, rop);
        for (int i = 0; i < n; ++i)
            if (skip[size_t(i)]) dst[i] = keep[size_t(i)];
            else if (!keepAlpha) dst[i] &= 0x00FFFFFF;
    } else {
        RopRow(dst, nullptr, pat, n, rop);
        if (!keepAlpha && t.Bpp == 32)
            for (int i = 0; i < n; ++i) dst[i] &= 0x00FFFFFF;
    }
    if (t.Bpp != 32) WriteRow(t, x0, y, n, dst);
}

} // namespace

// Paints the union of the spans within the clip and the target. Going through a region matters
// when spans overlap: each pixel is then painted once, whereas an exclusive-or such as 0x5A
// applied twice would undo itself. A null paint is dropped only if the operation uses the pattern;
// one such as 0x55, which inverts the destination, still runs.
void PaintSpans(const Target& t, const Region& clip, const std::vector<TRect>& spans, const Paint& p, uint8_t rop,
                bool keepAlpha) {
    if (p.Null && RopUsesPat(rop)) return;
    std::vector<uint32_t> a, b;
    std::vector<uint8_t> skip;
    // One rectangle under a clip of one box (a FillRect mostly) is that
    // rectangle cut to the box: no region is made for it.
    if (spans.size() == 1 && clip.Count() == 1) {
        const TRect r = spans[0].Intersected(clip.Bounds()).Intersected(t.Bounds());
        if (r.IsEmpty()) return;
        for (int y = r.Top; y < r.Bottom; ++y) paintRow(t, y, r.Left, r.Right, p, rop, keepAlpha, a, b, skip);
        return;
    }
    std::vector<TRect> copy(spans);
    Region r = RegionFromSpans(copy);
    r.Intersect(clip);
    r.Intersect(t.Bounds());
    int n = 0;
    const pixman_box32_t* boxes = r.Boxes(n);
    for (int i = 0; i < n; ++i)
        for (int y = boxes[i].y1; y < boxes[i].y2; ++y)
            paintRow(t, y, boxes[i].x1, boxes[i].x2, p, rop, keepAlpha, a, b, skip);
}

void PaintRect(const Target& t, const Region& clip, const TRect& rc, const Paint& p, uint8_t rop) {
    PaintSpans(t, clip, std::vector<TRect>{rc}, p, rop);
}

// ---------------------------------------------------------------------------
// Geometry of blits

TRect NormaliseRect(int x, int y, int w, int h, bool& negX, bool& negY) {
    // A negative extent means the rectangle runs left or up from its start point and is reported
    // as a mirror flag. For x = 10 and w = -4 the result is the span [6, 10) with negX set. The
    // sums are made in 64 bits, so a start near the end of the int range does not overflow.
    negX = w < 0;
    negY = h < 0;
    int64_t l = x, r = int64_t(x) + w, t = y, b = int64_t(y) + h;
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    // Edges are held within 2^28 either way, so a width is at most 2^29 and the int differences
    // taken from these rectangles later still fit.
    auto c = [](int64_t v) { return int(std::clamp<int64_t>(v, -(1 << 28), 1 << 28)); };
    return {c(l), c(t), c(r), c(b)};
}

void NormaliseDest(DcObj* dc, int x, int y, int w, int h, TRect& out, bool& negX, bool& negY) {
    TRect r = NormaliseRect(x, y, w, h, negX, negY);
    // Only the device position of the logical origin is used: the rectangle is shifted, its size
    // is taken over unchanged. makeSource uses the same routine for source rectangles.
    TPoint o = ToDevice(dc, TPoint{0, 0});
    out = r.Offset(o.X, o.Y);
}

namespace {

// Source index for destination index j of dw, sampling nearest to the
// destination pixel's centre, halves towards the lower index.
inline int nearestIndex(int j, int sw, int dw) {
    // The centre of destination pixel j lies at (2j + 1) * sw / (2 * dw) in the source; the - 1
    // sends a centre falling exactly between two pixels to the lower one. Shrinking 4 to 2 gives
    // (4 - 1) / 4 = 0 and (12 - 1) / 4 = 2; enlarging 2 to 4 gives 0, 0, 1, 1. The product is
    // 64-bit since index and length can both be large.
    return int(((2 * int64_t(j) + 1) * sw - 1) / (2 * int64_t(dw)));
}

// The source index for each destination index of [Base, Base + Map.size()),
// only the part of the destination the clip can reach. An unmirrored
// one-to-one axis keeps no table: its index is the source start plus the
// offset, so an unstretched blit allocates nothing per call.
struct Axis {
    int Base = 0;
    std::vector<int> Map;       // -1: outside the source
    // Half-open ranges, filled only when buildAxis is asked for them; from() and to() must not be
    // called on an axis built without.
    std::vector<int> From, To;  // source ranges for combining stretch modes
    bool Table = true;          // false: source index = Start + offset
    int Start = 0, Limit = 0;
    // Returns -1 for an index outside the source, with or without a table, so callers need one
    // test for both forms. With a table, i must lie in the range the axis was built for, as it is
    // not checked.
    int map(int i) const {
        if (!Table) {
            int s = Start + i;
            return s >= 0 && s < Limit ? s : -1;
        }
        return Map[size_t(i - Base)];
    }
    int from(int i) const { return From[size_t(i - Base)]; }
    int to(int i) const { return To[size_t(i - Base)]; }
    // Only for an axis with a table.
    const int* mapAt(int i) const { return Map.data() + (i - Base); }
};

// i0 and i1 are destination offsets counted from the destination rectangle's edge, not target
// pixels. sStart may be negative and sStart + sLen may pass sLimit: such indices become -1 and the
// pixels are left undrawn, while the scale still follows the full lengths.
Axis buildAxis(int i0, int i1, int dLen, int sStart, int sLen, int sLimit, bool flip, bool ranges) {
    Axis a;
    a.Base = i0;
    a.Start = sStart;
    a.Limit = sLimit;
    if (!flip && dLen == sLen && !ranges) {
        a.Table = false;
        return a;
    }
    a.Map.resize(size_t(std::max(i1 - i0, 0)));
    if (ranges) a.From.resize(a.Map.size()), a.To.resize(a.Map.size());
    for (int i = i0; i < i1; ++i) {
        // Mirroring is done on the destination index, before scaling: with dLen = 5, offset 0
        // takes the sample of offset 4. An equal length then maps one to one without going through
        // nearestIndex.
        int j = flip ? dLen - 1 - i : i;
        int s = sStart + (dLen == sLen ? j : nearestIndex(j, sLen, dLen));
        size_t k = size_t(i - i0);
        a.Map[k] = s >= 0 && s < sLimit ? s : -1;
        if (ranges) {
            // Neighbouring ranges share their boundary, so each source pixel is combined into one
            // destination pixel and none is dropped. Shrinking 5 to 2 gives [0, 2) for j = 0 and
            // [2, 5) for j = 1. The ranges are then cut to the source, and one left empty marks
            // its pixel as outside.
            int f = sStart + int(int64_t(j) * sLen / dLen), t = sStart + int(int64_t(j + 1) * sLen / dLen);
            if (t <= f) t = f + 1;
            a.From[k] = std::max(f, 0);
            a.To[k] = std::min(t, sLimit);
            if (a.From[k] >= a.To[k]) a.Map[k] = -1;
        }
    }
    return a;
}

// The valid part of [x0, x1) (destination offsets) where the map hits the source.
void validRange(const Axis& a, int& x0, int& x1) {
    while (x0 < x1 && a.map(x0) < 0) ++x0;
    while (x1 > x0 && a.map(x1 - 1) < 0) --x1;
}

// Source pixels converted into the destination's raster-operation space.
void convertSource(const BlitSource& s, const Target& dt, DcObj* ddc, int sy, int x0, int n, uint32_t* out,
                   bool forBlend) {
    const Target& st = *s.T;
    // Colour onto a one-bit target: pixels equal to the source DC's background colour become
    // white, all others black. The alpha byte is masked off before comparing. A one-bit source
    // keeps its bits instead, and a blend skips this branch because its kernel works on colours.
    if (dt.Bpp == 1 && !forBlend) {
        if (st.Bpp == 1) {
            ReadRow(st, x0, sy, n, out, true);
        } else {
            ReadRow(st, x0, sy, n, out);
            uint32_t bk = ColorToPixel(s.BkColor);
            for (int i = 0; i < n; ++i) out[i] = (out[i] & 0xFFFFFF) == bk ? 0xFFFFFFu : 0u;
        }
    } else if (st.Bpp == 1 && st.MonoDdb) {
        // A monochrome bitmap takes its colours from the destination DC, not the source DC: set
        // bits become its background colour and clear bits its text colour. One-bit sources
        // without the MonoDdb flag are read like the coloured formats below.
        ReadRow(st, x0, sy, n, out, true);
        uint32_t fg = ColorToPixel(ddc->St.Text.TextColor), bg = ColorToPixel(ddc->St.Text.BkColor);
        for (int i = 0; i < n; ++i) out[i] = out[i] ? bg : fg;
    } else {
        ReadRow(st, x0, sy, n, out);
    }
}

// A private copy of the source rows when source and destination share pixels.
struct SourceCopy {
    // T points into Bytes, so this object must live as long as any BlitSource made from it;
    // RopBlit and KernelBlit declare it ahead of their BlitSource for the whole call.
    std::vector<uint8_t> Bytes;
    Target T;
};

bool overlaps(const BlitDest& d, const BlitSource& s) {
    // A null Identity means the source is not known to share pixels with anything. The whole
    // rectangles are compared, not the clipped parts, so a copy may be made that the clip would
    // have spared; that costs time but not correctness.
    if (!s.T->Identity || s.T->Identity != d.T.Identity) return false;
    return !d.Rect.Intersected(s.Rect).IsEmpty();
}

// Copies the rows the source rectangle covers, cut to the bitmap but at full width, so x
// coordinates stay valid. Row() finds each row whatever the sign of the pitch, which makes the
// copy top-down with a positive pitch.
void copySource(const BlitSource& s, SourceCopy& c, BlitSource& out) {
    const Target& st = *s.T;
    int y0 = std::max(s.Rect.Top, 0), y1 = std::min(s.Rect.Bottom, st.Height);
    size_t rowBytes = size_t(std::abs(st.Pitch));
    int rows = std::max(y1 - y0, 0);
    // At least one row is allocated even if the rectangle misses the bitmap, so Base and Identity
    // still point at a buffer.
    c.Bytes.assign(rowBytes * size_t(std::max(rows, 1)), 0);
    for (int y = y0; y < y1; ++y) std::memcpy(c.Bytes.data() + size_t(y - y0) * rowBytes, st.Row(y), rowBytes);
    c.T = st;
    c.T.Base = c.Bytes.data();
    c.T.Pitch = ptrdiff_t(rowBytes);
    c.T.Height = rows;
    c.T.Identity = c.Bytes.data();
    out = s;
    out.T = &c.T;
    // The rectangle moves up with the copy's first row: a Top of 10 becomes 0. A Top of -3 has y0
    // = 0 and stays -3, so the rows above the source remain outside it.
    out.Rect = s.Rect.Offset(0, -y0);
}

Region blitClip(BlitDest& d) {
    TRect box;
    // With a plain box as the DC's clip the result is that box cut to the destination, without
    // building the general region. Both blit loops subtract the destination rectangle's corner
    // from the clip's boxes and use the result as axis offsets, so the clip must stay inside that
    // rectangle.
    if (!d.ExtraClip && DeviceClipBox(d.Dc, d.T, box)) return Region(box.Intersected(d.Rect));
    Region clip = DeviceClip(d.Dc, d.T, d.Rect);
    if (d.ExtraClip) clip.Intersect(*d.ExtraClip);
    return clip;
}

// A nearest-pixel copy onto 32-bit rows, from 32- or 24-bit rows, through
// the clip's boxes, band by band: the boxes of a band share their rows. A
// row is made once for each run of rows that take the same source row, and
// the rest of the run copied from it in one call: a picture stretched up to
// a form of many children is many narrow boxes, each of many repeated rows.
// In a band of many boxes (the gaps between a row of children) the columns
// of all its boxes are gathered by one call into a row of their own, and
// each box's part copied from there, instead of a gather for every box.
void stretchBands32(const BlitDest& d, const Target& st, const Axis& ax, const Axis& ay,
                    const pixman_box32_t* boxes, int nBoxes, const TRect& cb) {
    const Target& dt = d.T;
    const bool from24 = st.Bpp == 24;
    const ptrdiff_t pitch = dt.Pitch;
    using Span = TPixelSpan; // destination offsets
    // The columns of a band's boxes side by side: their source columns and
    // plan, kept for the bands after it of the same boxes across (the bands
    // of a grid of children take turns of a few kinds).
    struct Packed {
        std::vector<Span> Spans, Columns; // columns: the spans in target pixels
        std::vector<int> Map;
        TGather24Plan Plan;
    };
    // Kept from one blit to the next with what they hold: a live resize
    // blits the background every step, and each would otherwise allocate
    // its lists again, band by band.
    struct Scratch {
        std::vector<Span> Spans;
        std::array<Packed, 4> Packs;
        std::vector<uint32_t> PackedRow;
        // One plan for the columns of the clip's bounds serves every band
        // of one box, each over other columns.
        TGather24Plan Plan24;
    };
    thread_local Scratch scratch;
    std::vector<Span>& spans = scratch.Spans;
    std::array<Packed, 4>& packs = scratch.Packs;
    std::vector<uint32_t>& packedRow = scratch.PackedRow;
    TGather24Plan& plan24 = scratch.Plan24;
    // The lists survive from an earlier blit, but their contents belong to other geometry.
    // Starting the count at zero, and planned at false, reuses only the memory: no old pack is
    // matched and the shared plan is made afresh.
    size_t packCount = 0;
    int plannedX0 = 0;
    bool planned = false;
    // The source index of a nearest-pixel axis runs one way, so the columns
    // that reach the source are one run: each box is cut to it.
    int validX0 = cb.Left - d.Rect.Left, validX1 = cb.Right - d.Rect.Left;
    validRange(ax, validX0, validX1);
    // The region's boxes come sorted into bands, those of one band sharing top and bottom and
    // running left to right. The inner loop takes a whole band and advances bi past it, so the
    // continue for a band without visible columns still moves on.
    for (int bi = 0; bi < nBoxes;) {
        const int y1 = boxes[bi].y1, y2 = boxes[bi].y2;
        spans.clear();
        int covered = 0;
        for (; bi < nBoxes && boxes[bi].y1 == y1; ++bi) {
            const int bx0 = std::max(boxes[bi].x1 - d.Rect.Left, validX0);
            const int bx1 = std::min(boxes[bi].x2 - d.Rect.Left, validX1);
            if (bx0 >= bx1) continue;
            spans.push_back({bx0, bx1});
            covered += bx1 - bx0;
        }
        if (spans.empty()) continue;
        // Without a stretch across, 32-bit source rows are copied as they
        // stand: there is nothing to gather.
        const bool gatherOnce = spans.size() > 1 && (ax.Table || from24);
        const Packed* pack = nullptr;
        if (gatherOnce) {
            // Spans are compared by value, so bands that take turns find their earlier column map
            // and plan. Once all four places are filled a new kind replaces the last one: the
            // fifth has index min(4, 3) = 3, and the first three stay.
            for (size_t i = 0; i < packCount; ++i)
                if (packs[i].Spans == spans) pack = &packs[i];
            if (!pack) {
                Packed& k = packs[std::min(packCount, packs.size() - 1)];
                packCount = std::min(packCount + 1, packs.size());
                k.Spans = spans;
                // The map holds the source column of each packed pixel. The spans were cut to the
                // valid columns, so no -1 gets in, and they run left to right, so the joined map
                // still rises or falls one way as the gather kernels require.
                k.Map.clear();
                for (const Span& sp : spans)
                    for (int i = sp.X0; i < sp.X1; ++i) k.Map.push_back(ax.map(i));
                if (from24) PlanGather24(k.Map.data(), covered, st.Width, k.Plan);
                k.Columns.clear();
                for (const Span& sp : spans) k.Columns.push_back({d.Rect.Left + sp.X0, d.Rect.Left + sp.X1});
                pack = &k;
            }
            if (packedRow.size() < size_t(covered)) packedRow.resize(size_t(covered));
        }
        // Made when the first band that needs it turns up, over all valid columns of the clip's
        // bounds. plannedX0 remembers where the plan begins, and each later gather passes its own
        // distance from there.
        if (!gatherOnce && from24 && ax.Table && !planned) {
            plannedX0 = validX0;
            if (validX0 < validX1) PlanGather24(ax.mapAt(validX0), validX1 - validX0, st.Width, plan24);
            planned = true;
        }
        for (int y = y1; y < y2;) {
            const int j = y - d.Rect.Top;
            const int sy = ay.map(j);
            // Rows that fall outside the source leave the destination as it is.
            if (sy < 0) {
                ++y;
                continue;
            }
            // Counts the following rows that take the same source row, up to the end of the band.
            // Enlarging 10 rows to 30 gives runs of three: offsets 0, 1 and 2 yield 9 / 60, 29 /
            // 60 and 49 / 60, all row 0, and offset 3 yields 69 / 60, row 1.
            int run = 1;
            while (y + run < y2 && ay.map(j + run) == sy) ++run;
            uint8_t* drow = dt.Row(y);
            const uint8_t* srow = st.Row(sy);
            if (gatherOnce) {
                if (from24) GatherRow24(packedRow.data(), srow, pack->Map.data(), covered, pack->Plan);
                else GatherRow(packedRow.data(), reinterpret_cast<const uint32_t*>(srow), pack->Map.data(), covered,
                               st.Width);
                CopySpansRows32(drow, pitch, packedRow.data(), pack->Columns.data(), int(pack->Columns.size()), run);
            } else {
                for (const Span& sp : spans) {
                    const int n = sp.X1 - sp.X0;
                    auto* first = drow + size_t(d.Rect.Left + sp.X0) * 4;
                    auto* row = reinterpret_cast<uint32_t*>(first);
                    if (!from24 && !ax.Table) {
                        // A source pitch of 0 makes every row of the run read the same source row.
                        CopyRows32(first, pitch, srow + size_t(ax.map(sp.X0)) * 4, 0, n, run);
                        continue;
                    }
                    // Without a table the pixels must be 24-bit here, since the 32-bit case has
                    // just been handled.
                    if (!ax.Table) ReadRow24(row, srow + size_t(ax.map(sp.X0)) * 3, n);
                    else if (from24) GatherRow24(row, srow, ax.mapAt(sp.X0), n, plan24, sp.X0 - plannedX0);
                    else GatherRow(row, reinterpret_cast<const uint32_t*>(srow), ax.mapAt(sp.X0), n, st.Width);
                    // The remaining rows are copied from the one just made, again with a source
                    // pitch of 0. The destination starts one row further on, so the row being read
                    // is not written.
                    if (run > 1) CopyRows32(first + pitch, pitch, first, 0, n, run - 1);
                }
            }
            y += run;
        }
    }
}

// Merges pixels that fall together when shrinking: OR lets white win over black, AND lets black
// win. Halftone averages instead and does not come here.
uint32_t combine(int mode, uint32_t a, uint32_t b) { return mode == WHITEONBLACK ? (a | b) : (a & b); }

} // namespace

// Returns false only if the operation needs a source and has none. An empty clip, an empty
// rectangle, a null pattern brush or a source lying outside its bitmap all count as success with
// nothing drawn.
bool RopBlit(BlitDest& d, const BlitSource* sIn, uint8_t rop, int stretchMode) {
    Target& dt = d.T;
    bool useS = RopUsesSrc(rop);
    if (useS && (!sIn || !sIn->T)) return false;
    bool useP = RopUsesPat(rop);
    Paint pat;
    if (useP) {
        pat = BrushPaint(d.Dc, dt, d.Dc->St.Brush);
        if (pat.Null) return true;
    }
    Region clip = blitClip(d);
    if (clip.Empty()) return true;
    int nBoxes = 0;
    const pixman_box32_t* boxes = clip.Boxes(nBoxes);
    std::vector<uint32_t> a, b, c;
    std::vector<uint8_t> skip;

    if (!useS) {
        for (int i = 0; i < nBoxes; ++i)
            for (int y = boxes[i].y1; y < boxes[i].y2; ++y)
                paintRow(dt, y, boxes[i].x1, boxes[i].x2, pat, rop, false, a, b, skip);
        return true;
    }

    SourceCopy copy;
    BlitSource s = *sIn;
    // Must come before any pixel is written. The paths below read and write rows in whatever order
    // suits them, and CopyRows32 does not allow overlapping rows, so shared pixels are read from
    // the copy.
    if (overlaps(d, s)) copySource(*sIn, copy, s);
    const Target& st = *s.T;
    int dw = d.Rect.Width(), dh = d.Rect.Height();
    int sw = s.Rect.Width(), sh = s.Rect.Height();
    // Checked before the axes are built, as they divide by the destination lengths.
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return true;
    // Pixels are combined only along an axis that shrinks. An enlarged axis takes the nearest
    // pixel in every stretch mode, halftone included.
    bool combX = sw > dw && stretchMode != COLORONCOLOR;
    bool combY = sh > dh && stretchMode != COLORONCOLOR;
    TRect cb = clip.Bounds();
    // The axes cover just the clip's bounds, so a huge stretch of which little shows builds small
    // tables.
    Axis ax = buildAxis(cb.Left - d.Rect.Left, cb.Right - d.Rect.Left, dw, s.Rect.Left, sw, st.Width, d.FlipX, combX);
    Axis ay = buildAxis(cb.Top - d.Rect.Top, cb.Bottom - d.Rect.Top, dh, s.Rect.Top, sh, st.Height, d.FlipY, combY);
    bool keepAlpha = st.Bpp == 32 && dt.Bpp == 32;
    // A nearest-pixel copy onto 32-bit rows goes straight into the target: from
    // 32-bit rows as they stand, from 24-bit ones through the converted source
    // row (alpha 0, as the generic path leaves it).
    bool fast32 = (st.Bpp == 32 || st.Bpp == 24) && dt.Bpp == 32 && !combX && !combY && rop == 0xCC;
    bool from24 = st.Bpp == 24;
    bool halftone = stretchMode == HALFTONE;

    // An unscaled, unmirrored copy: each clip box is a block of source rows
    // copied (or widened from 24 bits) row after row.
    if (fast32 && !ax.Table && !ay.Table) {
        for (int bi = 0; bi < nBoxes; ++bi) {
            int bx0 = boxes[bi].x1 - d.Rect.Left, bx1 = boxes[bi].x2 - d.Rect.Left;
            int by0 = boxes[bi].y1 - d.Rect.Top, by1 = boxes[bi].y2 - d.Rect.Top;
            // Both axes are cut to where the source has pixels, so the block copied below needs no
            // further test for each row or pixel.
            validRange(ax, bx0, bx1);
            validRange(ay, by0, by1);
            if (bx0 >= bx1 || by0 >= by1) continue;
            const int n = bx1 - bx0;
            const uint8_t* sp = st.Row(ay.map(by0)) + size_t(ax.map(bx0)) * (from24 ? 3 : 4);
            uint8_t* dp = dt.Row(d.Rect.Top + by0) + size_t(d.Rect.Left + bx0) * 4;
            // The rows are taken the way the source runs in memory: a
            // bottom-up picture read forwards copies a large block faster
            // than one read backwards, row after row.
            ptrdiff_t sPitch = st.Pitch, dPitch = dt.Pitch;
            if (sPitch < 0) {
                // Both pointers go to the last row and both pitches change sign, so the row pairs
                // stay the same. For 10 rows and a source pitch of -400 the source pointer moves
                // by -3600 to the lowest address, then rises by 400 a row.
                sp += sPitch * (by1 - by0 - 1);
                dp += dPitch * (by1 - by0 - 1);
                sPitch = -sPitch;
                dPitch = -dPitch;
            }
            if (!from24) {
                CopyRows32(dp, dPitch, sp, sPitch, n, by1 - by0);
                continue;
            }
            for (int j = by0; j < by1; ++j, sp += sPitch, dp += dPitch) ReadRow24(reinterpret_cast<uint32_t*>(dp), sp, n);
        }
        return true;
    }

    if (fast32) {
        stretchBands32(d, st, ax, ay, boxes, nBoxes, cb);
        return true;
    }

    // Source columns needed, converted once per source row.
    int sx0 = std::max(s.Rect.Left, 0), sx1 = std::min(s.Rect.Right, st.Width);
    if (sx0 >= sx1) return true;
    std::vector<uint32_t> srcRow(size_t(sx1 - sx0));
    std::vector<uint32_t> sums;
    // No valid row has this number, so the first request converts. Clip boxes and enlarged rows
    // that ask for the same source row again get the kept one.
    int cachedRow = INT32_MIN;
    auto sourceRow = [&](int sy) -> const uint32_t* {
        if (sy != cachedRow) {
            convertSource(s, dt, d.Dc, sy, sx0, sx1 - sx0, srcRow.data(), false);
            cachedRow = sy;
        }
        // The pointer is moved back by sx0 so that callers index it with source columns, not
        // buffer positions; only columns [sx0, sx1) may be read. Its pixels hold until a different
        // row is requested.
        return srcRow.data() - sx0;
    };

    for (int bi = 0; bi < nBoxes; ++bi) {
        int bx0 = boxes[bi].x1 - d.Rect.Left, bx1 = boxes[bi].x2 - d.Rect.Left;
        validRange(ax, bx0, bx1);
        if (bx0 >= bx1) continue;
        int n = bx1 - bx0;
        if (a.size() < size_t(n))
            a.resize(size_t(n)), b.resize(size_t(n)), c.resize(size_t(n)), skip.resize(size_t(n));
        for (int y = boxes[bi].y1; y < boxes[bi].y2; ++y) {
            int j = y - d.Rect.Top;
            int sy = ay.map(j);
            if (sy < 0) continue;
            int dx = d.Rect.Left + bx0;
            // Gather the source for this row.
            uint32_t* sp = c.data();
            if (!combX && !combY) {
                const uint32_t* row = sourceRow(sy);
                if (ax.Table) {
                    const int* m = ax.mapAt(bx0);
                    for (int i = 0; i < n; ++i) sp[i] = row[m[i]];
                } else {
                    std::memcpy(sp, row + ax.map(bx0), size_t(n) * 4);
                }
            } else {
                // An axis that does not shrink contributes a range of one pixel, so the same loops
                // serve shrinking across, down or both.
                int ry0 = combY ? ay.from(j) : sy, ry1 = combY ? ay.to(j) : sy + 1;
                // Five sums per pixel: blue, green, red, alpha and the number of source pixels
                // added. Counting them keeps the mean right at the source's edges, where a range
                // has been cut short.
                if (halftone) sums.assign(size_t(n) * 5, 0);
                for (int ry = ry0; ry < ry1; ++ry) {
                    const uint32_t* row = sourceRow(ry);
                    for (int i = 0; i < n; ++i) {
                        int f = combX ? ax.from(bx0 + i) : ax.map(bx0 + i);
                        int t = combX ? ax.to(bx0 + i) : f + 1;
                        for (int x = f; x < t; ++x) {
                            uint32_t v = row[x];
                            if (halftone) {
                                uint32_t* sm = &sums[size_t(i) * 5];
                                sm[0] += v & 0xFF, sm[1] += (v >> 8) & 0xFF, sm[2] += (v >> 16) & 0xFF,
                                    sm[3] += v >> 24, sm[4] += 1;
                            } else if (ry == ry0 && x == f) {
                                // The first source pixel replaces what is there, because the
                                // buffer still holds the row made before; the later ones are
                                // combined with it.
                                sp[i] = v;
                            } else {
                                sp[i] = combine(stretchMode, sp[i], v);
                            }
                        }
                    }
                }
                if (halftone)
                    for (int i = 0; i < n; ++i) {
                        uint32_t* sm = &sums[size_t(i) * 5];
                        // Adding half the count rounds the mean to the nearest value: four pixels
                        // summing to 10 give (10 + 2) / 4 = 3. A count of at least 1 keeps the
                        // division valid where nothing was added.
                        uint32_t k = std::max<uint32_t>(sm[4], 1), h = k / 2;
                        sp[i] = ((sm[0] + h) / k) | (((sm[1] + h) / k) << 8) | (((sm[2] + h) / k) << 16) |
                                (((sm[3] + h) / k) << 24);
                    }
            }
            uint32_t* pp = nullptr;
            bool hasSkip = false;
            if (useP) {
                // The pattern is asked for in target coordinates, not offsets into the blit, so it
                // lines up with a plain paint of the same brush.
                pat.Row(y, dx, n, b.data(), pat.HasSkip() ? skip.data() : nullptr);
                pp = b.data();
                hasSkip = pat.HasSkip();
            }
            uint32_t* dst;
            if (dt.Bpp == 32) dst = reinterpret_cast<uint32_t*>(dt.Row(y)) + dx;
            else {
                ReadRow(dt, dx, y, n, a.data(), true);
                dst = a.data();
            }
            std::vector<uint32_t> keep;
            // Saved before RopRow overwrites dst. The restore comes after the alpha byte is
            // cleared, so a skipped pixel keeps its old value in all 32 bits.
            if (hasSkip) keep.assign(dst, dst + n);
            RopRow(dst, sp, pp, n, rop);
            if (!keepAlpha && dt.Bpp == 32)
                for (int i = 0; i < n; ++i) dst[i] &= 0x00FFFFFF;
            if (hasSkip)
                for (int i = 0; i < n; ++i)
                    if (skip[size_t(i)]) dst[i] = keep[size_t(i)];
            if (dt.Bpp != 32) WriteRow(dt, dx, y, n, dst);
        }
    }
    return true;
}

// The counterpart of RopBlit for operations given as a row kernel. It has the same clip, overlap
// copy and axes, but no combining ranges: shrinking drops pixels instead of mixing them. The
// kernel gets n destination and n source pixels, and its source pointer may lead straight into the
// source bitmap, so it must not write there.
bool KernelBlit(BlitDest& d, const BlitSource& sIn, const RowKernel& kernel) {
    Target& dt = d.T;
    Region clip = blitClip(d);
    if (clip.Empty()) return true;
    SourceCopy copy;
    BlitSource s = sIn;
    if (overlaps(d, s)) copySource(sIn, copy, s);
    const Target& st = *s.T;
    int dw = d.Rect.Width(), dh = d.Rect.Height();
    int sw = s.Rect.Width(), sh = s.Rect.Height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return true;
    TRect cb = clip.Bounds();
    Axis ax = buildAxis(cb.Left - d.Rect.Left, cb.Right - d.Rect.Left, dw, s.Rect.Left, sw, st.Width, d.FlipX, false);
    Axis ay = buildAxis(cb.Top - d.Rect.Top, cb.Bottom - d.Rect.Top, dh, s.Rect.Top, sh, st.Height, d.FlipY, false);
    int sx0 = std::max(s.Rect.Left, 0), sx1 = std::min(s.Rect.Right, st.Width);
    if (sx0 >= sx1) return true;
    std::vector<uint32_t> srcRow(size_t(sx1 - sx0)), a, c;
    int cachedRow = INT32_MIN;
    int nBoxes = 0;
    const pixman_box32_t* boxes = clip.Boxes(nBoxes);
    bool direct32 = st.Bpp == 32;
    for (int bi = 0; bi < nBoxes; ++bi) {
        int bx0 = boxes[bi].x1 - d.Rect.Left, bx1 = boxes[bi].x2 - d.Rect.Left;
        validRange(ax, bx0, bx1);
        if (bx0 >= bx1) continue;
        int n = bx1 - bx0;
        if (a.size() < size_t(n)) a.resize(size_t(n)), c.resize(size_t(n));
        for (int y = boxes[bi].y1; y < boxes[bi].y2; ++y) {
            int sy = ay.map(y - d.Rect.Top);
            if (sy < 0) continue;
            int dx = d.Rect.Left + bx0;
            const uint32_t* sp;
            if (direct32 && !ax.Table) {
                // 32-bit rows without a stretch are passed on in place; the other cases go through
                // the converted row or the gathered one.
                sp = reinterpret_cast<const uint32_t*>(st.Row(sy)) + ax.map(bx0);
            } else {
                const uint32_t* row;
                if (direct32) row = reinterpret_cast<const uint32_t*>(st.Row(sy));
                else {
                    if (sy != cachedRow) {
                        convertSource(s, dt, d.Dc, sy, sx0, sx1 - sx0, srcRow.data(), true);
                        cachedRow = sy;
                    }
                    // Shifted as in RopBlit's sourceRow, so both kinds of row are indexed by the
                    // source column.
                    row = srcRow.data() - sx0;
                }
                if (ax.Table) {
                    const int* m = ax.mapAt(bx0);
                    for (int i = 0; i < n; ++i) c[size_t(i)] = row[m[i]];
                    sp = c.data();
                } else {
                    sp = row + ax.map(bx0);
                }
            }
            if (dt.Bpp == 32) {
                kernel(reinterpret_cast<uint32_t*>(dt.Row(y)) + dx, sp, n);
            } else {
                // The kernel works on colours, so a target of another depth is unpacked to 32
                // bits, blended and packed again row by row.
                ReadRow(dt, dx, y, n, a.data());
                kernel(a.data(), sp, n);
                WriteRow(dt, dx, y, n, a.data());
            }
        }
    }
    return true;
}

} // namespace kx::gdi

// ---------------------------------------------------------------------------
// The public blits

namespace kx {

using namespace gdi;

namespace {

// The eight-bit operation index sits in bits 16 to 23 of the code: SRCCOPY, 0x00CC0020, gives
// 0xCC.
uint8_t ropIndex(DWORD rop) { return uint8_t((rop >> 16) & 0xFF); }

bool makeDest(HDC dc, int x, int y, int w, int h, BlitDest& d, bool& negX, bool& negY) {
    d.Dc = Dc(dc);
    if (!d.Dc || !TargetOf(d.Dc, d.T)) return false;
    NormaliseDest(d.Dc, x, y, w, h, d.Rect, negX, negY);
    return true;
}

// The source keeps a pointer to the caller's Target, so t must outlive s. The background colour is
// the source DC's, which is what decides white when colour goes onto a one-bit target.
bool makeSource(HDC dc, int x, int y, int w, int h, Target& t, BlitSource& s, bool& negX, bool& negY) {
    DcObj* sd = Dc(dc);
    if (!sd || !TargetOf(sd, t)) return false;
    NormaliseDest(sd, x, y, w, h, s.Rect, negX, negY);
    s.T = &t;
    s.BkColor = sd->St.Text.BkColor;
    return true;
}

} // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
    BlitDest d;
    bool nx, ny, sx, sy;
    if (!makeDest(dest, x, y, width, height, d, nx, ny)) return FALSE;
    uint8_t r = ropIndex(rop);
    // An operation without a source does not look at src at all, so that handle may be null.
    if (!RopUsesSrc(r)) return RopBlit(d, nullptr, r, d.Dc->St.StretchMode);
    Target st;
    BlitSource s;
    if (!makeSource(src, xSrc, ySrc, width, height, st, s, sx, sy)) return FALSE;
    // Source and destination get the same width and height, so a negative extent turns both round
    // alike and no mirror flag is needed. Nothing is scaled either, so the DC's stretch mode has
    // no effect.
    return RopBlit(d, &s, r, COLORONCOLOR);
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    BlitDest d;
    bool nx, ny;
    uint8_t r = ropIndex(rop);
    if (RopUsesSrc(r) || !makeDest(dc, x, y, width, height, d, nx, ny)) return FALSE;
    return RopBlit(d, nullptr, r, COLORONCOLOR);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop) {
    BlitDest d;
    bool nx, ny, sx, sy;
    if (!makeDest(dest, x, y, width, height, d, nx, ny)) return FALSE;
    uint8_t r = ropIndex(rop);
    if (!RopUsesSrc(r)) return RopBlit(d, nullptr, r, COLORONCOLOR);
    Target st;
    BlitSource s;
    if (!makeSource(src, xSrc, ySrc, srcWidth, srcHeight, st, s, sx, sy)) return FALSE;
    if (srcWidth == 0 || srcHeight == 0) return FALSE;
    // Mirrored only if the signs differ: with both widths negative the two reversals cancel out.
    d.FlipX = nx != sx;
    d.FlipY = ny != sy;
    return RopBlit(d, &s, r, d.Dc->St.StretchMode);
}

BOOL MaskBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, HBITMAP mask, int xMask,
             int yMask, DWORD rop) {
    DWORD fore = rop & 0x00FFFFFF;
    // The top byte holds the operation for clear mask bits; shifted to bits 16 to 23 it can be
    // read by ropIndex like any other. 0xAACC0020 splits into 0xCC, copy the source, where the
    // mask is set, and 0xAA, leave the destination, where it is clear.
    DWORD back = (((rop >> 24) & 0xFF) << 16);
    if (!mask) return BitBlt(dest, x, y, width, height, src, xSrc, ySrc, fore);
    BitmapObj* m = Bmp(mask);
    if (!m || m->Bpp != 1 || width < 0 || height < 0) return FALSE;
    BlitDest d;
    bool nx, ny, sx, sy;
    if (!makeDest(dest, x, y, width, height, d, nx, ny)) return FALSE;
    // The mask's set bits become a region in destination pixels.
    Target mt = TargetOf(*m);
    std::vector<TRect> spans;
    std::vector<uint32_t> row(size_t(std::max(width, 1)));
    for (int j = 0; j < height; ++j) {
        int my = yMask + j;
        // Rows and columns beyond the mask bitmap add no spans, so those destination pixels fall
        // to the background operation.
        if (my < 0 || my >= m->Height) continue;
        int x0 = std::max(xMask, 0), x1 = std::min(xMask + width, m->Width);
        if (x0 >= x1) continue;
        ReadRow(mt, x0, my, x1 - x0, row.data(), true);
        for (int i = 0; i < x1 - x0;) {
            if (!row[size_t(i)]) { ++i; continue; }
            int k = i;
            while (k < x1 - x0 && row[size_t(k)]) ++k;
            // x0 - xMask is the distance from the destination's left edge to the first mask pixel
            // read: with xMask = -2 reading starts at mask column 0, which belongs to destination
            // offset 2.
            spans.push_back({d.Rect.Left + x0 - xMask + i, d.Rect.Top + j, d.Rect.Left + x0 - xMask + k,
                             d.Rect.Top + j + 1});
            i = k;
        }
    }
    Region foreRgn = RegionFromSpans(spans);
    // Taken as the rest of the destination rectangle, so the two regions do not overlap and every
    // pixel gets exactly one of the two operations.
    Region backRgn(d.Rect);
    backRgn.Subtract(foreRgn);
    Target st;
    BlitSource s;
    // A source that cannot be used is an error only if one of the two operations reads it; the
    // check stands before the first blit, so a failure leaves the destination untouched.
    bool haveSrc = src && makeSource(src, xSrc, ySrc, width, height, st, s, sx, sy);
    uint8_t rf = ropIndex(fore), rb = ropIndex(back);
    if ((RopUsesSrc(rf) || RopUsesSrc(rb)) && !haveSrc) return FALSE;
    d.ExtraClip = &foreRgn;
    RopBlit(d, haveSrc ? &s : nullptr, rf, COLORONCOLOR);
    d.ExtraClip = &backRgn;
    RopBlit(d, haveSrc ? &s : nullptr, rb, COLORONCOLOR);
    return TRUE;
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, UINT transparent) {
    if (width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0) return FALSE;
    BlitDest d;
    bool nx, ny, sx, sy;
    if (!makeDest(dest, x, y, width, height, d, nx, ny)) return FALSE;
    Target st;
    BlitSource s;
    if (!makeSource(src, xSrc, ySrc, srcWidth, srcHeight, st, s, sx, sy)) return FALSE;
    if (srcWidth == 0 || srcHeight == 0) return FALSE;
    uint32_t key = ColorToPixel(transparent & 0x00FFFFFF);
    // The source's alpha byte is carried over only between two 32-bit bitmaps and is cleared
    // otherwise. The key comparison below ignores it in both cases.
    uint32_t alphaMask = st.Bpp == 32 && d.T.Bpp == 32 ? 0xFFFFFFFFu : 0x00FFFFFFu;
    return KernelBlit(d, s, [&](uint32_t* dst, const uint32_t* sp, int n) {
        for (int i = 0; i < n; ++i)
            if ((sp[i] & 0x00FFFFFF) != key) dst[i] = sp[i] & alphaMask;
    });
}

BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, BLENDFUNCTION blend) {
    if (width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0) return FALSE;
    if (blend.BlendOp != AC_SRC_OVER || (blend.AlphaFormat & ~AC_SRC_ALPHA) != 0) return FALSE;
    BlitDest d;
    bool nx, ny, sx, sy;
    if (!makeDest(dest, x, y, width, height, d, nx, ny)) return FALSE;
    Target st;
    BlitSource s;
    if (!makeSource(src, xSrc, ySrc, srcWidth, srcHeight, st, s, sx, sy)) return FALSE;
    // The source rectangle must lie inside the source, and a blend within
    // one DC must not overlap.
    if (s.Rect.Left < 0 || s.Rect.Top < 0 || s.Rect.Right > st.Width || s.Rect.Bottom > st.Height) return FALSE;
    if (dest == src && !d.Rect.Intersected(s.Rect).IsEmpty()) return FALSE;
    if (width == 0 || height == 0) return TRUE;
    uint32_t ca = blend.SourceConstantAlpha;
    bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
    // Only 32-bit sources carry alpha. Other pixels are made opaque below, so with per-pixel alpha
    // their coverage is Div255(255 * ca) = ca, the same as with the constant alone.
    bool opaqueSource = st.Bpp != 32;
    if (ca == 0) return TRUE;
    std::vector<uint32_t> opaque;
    return KernelBlit(d, s, [&](uint32_t* dst, const uint32_t* sp, int n) {
        if (opaqueSource) {
            // The pixels are changed in a copy, since sp may be the converted row that KernelBlit
            // hands out again for the next destination row. The vector outside the kernel keeps
            // its memory between rows.
            opaque.assign(sp, sp + n);
            for (auto& v : opaque) v |= 0xFF000000;
            sp = opaque.data();
        }
        BlendRowOver(dst, sp, n, ca, perPixel);
    });
}

// ---------------------------------------------------------------------------
// DIBs straight from caller memory

int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    BlitDest d;
    bool nx, ny;
    if (!makeDest(dc, xDest, yDest, destWidth, destHeight, d, nx, ny)) return 0;
    uint8_t r = ropIndex(rop);
    // An operation without a source needs neither bits nor header, so it is done before they are
    // examined. Success is reported as the number of source lines, without the sign.
    if (!RopUsesSrc(r)) return RopBlit(d, nullptr, r, COLORONCOLOR) ? std::abs(srcHeight) : 0;
    DibFormat f;
    if (!bits || !DescribeDib(info, usage, d.Dc, f)) return 0;
    if (srcWidth == 0 || srcHeight == 0) return 0;
    Target st = DibTarget(f, bits, f.Height);
    BlitSource s;
    s.T = &st;
    s.BkColor = d.Dc->St.Text.BkColor;
    bool sx, sy;
    TRect sr = NormaliseRect(xSrc, ySrc, srcWidth, srcHeight, sx, sy);
    // A bottom-up image counts its source rows from the bottom, while the rectangle has to be in
    // top-down rows. In an image 100 high, ySrc = 10 with 20 rows gives [10, 30) and becomes [70,
    // 90).
    if (!f.TopDown) sr = {sr.Left, f.Height - sr.Bottom, sr.Right, f.Height - sr.Top};
    s.Rect = sr;
    d.FlipX = nx != sx;
    d.FlipY = ny != sy;
    return RopBlit(d, &s, r, d.Dc->St.StretchMode) ? std::abs(srcHeight) : 0;
}

int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
    BlitDest d;
    bool nx, ny;
    // The sizes arrive unsigned; a value beyond the int range would turn negative in the casts and
    // be taken for a mirrored rectangle.
    if (width > 0x7FFFFFFF || height > 0x7FFFFFFF) return 0;
    if (!makeDest(dc, xDest, yDest, int(width), int(height), d, nx, ny)) return 0;
    DibFormat f;
    if (!bits || !DescribeDib(info, usage, d.Dc, f)) return 0;
    // Also keeps the subtraction on the next statement from wrapping, as both of its operands are
    // unsigned.
    if (startScan >= UINT(f.Height)) return 0;
    lines = std::min<UINT>(lines, UINT(f.Height) - startScan);
    if (lines == 0) return 0;
    // The band of scan lines present, in top-down rows of the whole image.
    int bandTop = f.TopDown ? int(startScan) : f.Height - int(startScan) - int(lines);
    Target st = DibTarget(f, bits, int(lines));
    BlitSource s;
    s.T = &st;
    s.BkColor = d.Dc->St.Text.BkColor;
    int top = f.TopDown ? ySrc : f.Height - ySrc - int(height);
    // The rectangle is placed in the whole image and then moved into the band. For a bottom-up
    // image 100 high with startScan 20 and 30 lines the band starts at row 50; drawing the full
    // image gives Top = -50, so offsets 50 to 79 reach the band's rows 0 to 29. The others map to
    // -1 and stay undrawn, which lets an image be sent in pieces with the same destination.
    s.Rect = TRect{xSrc, top, xSrc + int(width), top + int(height)}.Offset(0, -bandTop);
    return RopBlit(d, &s, 0xCC, COLORONCOLOR) ? int(lines) : 0;
}

} // namespace kx

// ---------------------------------------------------------------------------
// For the text engine

namespace kx::gdi {

BOOL FillSolidRect(HDC dc, const TRect& logical, COLORREF color, const TRect* extraClip) {
    DcObj* d = Dc(dc);
    Target t;
    if (!d || !TargetOf(d, t)) return FALSE;
    const TRect rc = ToDevice(d, logical);
    Region clip = DeviceClip(d, t, rc);
    // The extra rectangle is in logical coordinates like the first and has to be converted before
    // it can cut the device clip.
    if (extraClip) clip.Intersect(ToDevice(d, *extraClip));
    PaintRect(t, clip, rc, SolidPaint(t, color), 0xF0);
    return TRUE;
}

// Blends one colour through a mask of 8-bit coverage values, one byte per pixel and stride bytes
// per row. Only the position is converted from logical coordinates; a mask pixel covers one target
// pixel. A null mask is accepted only if it would have no pixels.
BOOL BlendCoverage(HDC dc, int x, int y, const uint8_t* coverage, int width, int height, int stride, COLORREF color) {
    DcObj* d = Dc(dc);
    Target t;
    if (!d || !TargetOf(d, t) || width < 0 || height < 0 || (!coverage && width * height > 0)) return FALSE;
    if (width == 0 || height == 0) return TRUE;
    TPoint o = ToDevice(d, TPoint{x, y});
    TRect area{o.X, o.Y, o.X + width, o.Y + height};
    Region clip = DeviceClip(d, t, area);
    uint32_t c = RealizeColor(t, color);
    uint32_t cc[3] = {c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF};
    int n = 0;
    const pixman_box32_t* boxes = clip.Boxes(n);
    std::vector<uint32_t> row;
    for (int i = 0; i < n; ++i) {
        int w = boxes[i].x2 - boxes[i].x1;
        row.resize(size_t(w));
        for (int yy = boxes[i].y1; yy < boxes[i].y2; ++yy) {
            // The clip may cut off the left or top of the area, so the mask is entered at the
            // box's distance from the area's corner.
            const uint8_t* cov = coverage + size_t(yy - o.Y) * size_t(stride) + size_t(boxes[i].x1 - o.X);
            ReadRow(t, boxes[i].x1, yy, w, row.data(), true);
            for (int k = 0; k < w; ++k) {
                uint32_t a = cov[k];
                // Without coverage the pixel stays exactly as read, top byte included; a blended
                // one is built from its three colour channels and gets a top byte of 0.
                if (!a) continue;
                uint32_t dv = row[size_t(k)], out = 0;
                for (int ch = 0; ch < 3; ++ch) {
                    uint32_t dch = (dv >> (8 * ch)) & 0xFF;
                    // The weights a and 255 - a add up to 255, so the sum is at most 255 * 255 and
                    // the result fits its eight bits. Black on a white channel with a = 64 gives
                    // Div255(255 * 191) = 191.
                    out |= Div255(cc[ch] * a + dch * (255 - a)) << (8 * ch);
                }
                row[size_t(k)] = out;
            }
            WriteRow(t, boxes[i].x1, yy, w, row.data());
        }
    }
    return TRUE;
}

} // namespace kx::gdi
