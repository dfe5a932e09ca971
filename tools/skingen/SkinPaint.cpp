/*
 * Paints rounded gradient boxes, masks, halos and marks into bitmaps, with RoundCoverage as the
 * one measure of how far a rounded corner covers a pixel. A box is first drawn square, then its
 * corner pixels are recomputed by blending outside, border, inner ring and face in proportion to
 * their coverage. The region mask and the colour keying visit the same kind of corner pixels, but
 * compare coverage with a threshold instead of blending. Keying has to follow the drawing of a
 * box, since drawing repaints the corners. The bitmap passed in holds all the state.
 */
#include "tools/skingen/SkinPaint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kx::skingen {

namespace {

Integer channel(TkxColor C, Integer Shift) {
    return static_cast<Integer>((C >> Shift) & 0xFF);
}

// Clamping comes before the narrowing to Byte, which would otherwise wrap 256 to 0. The result is
// opaque.
TkxColor fromChannels(Integer R, Integer G, Integer B) {
    return Rgb(static_cast<Byte>(std::clamp(R, 0, 255)), static_cast<Byte>(std::clamp(G, 0, 255)),
               static_cast<Byte>(std::clamp(B, 0, 255)));
}

// Weighted sum of up to four colours whose weights add up to 16, rounded.
TkxColor blend16(const TkxColor* C, const Integer* W, Integer N) {
    // Starting at 8, half of the divisor 16, turns the truncating division into rounding.
    Integer r = 8, g = 8, b = 8;
    for (Integer i = 0; i < N; ++i) {
        r += channel(C[i], 16) * W[i];
        g += channel(C[i], 8) * W[i];
        b += channel(C[i], 0) * W[i];
    }
    return fromChannels(r / 16, g / 16, b / 16);
}

// The result can be empty or inverted when R lies off the bitmap, so callers test it before use.
TRect clipTo(const TkxBitmap& B, const TRect& R) {
    return TRect{std::max(R.Left, 0), std::max(R.Top, 0), std::min(R.Right, B.Width()),
                 std::min(R.Bottom, B.Height())};
}

void frameRect(TkxBitmap& B, const TRect& R, TkxColor C) {
    B.FillRect(TRect{R.Left, R.Top, R.Right, R.Top + 1}, C);
    B.FillRect(TRect{R.Left, R.Bottom - 1, R.Right, R.Bottom}, C);
    B.FillRect(TRect{R.Left, R.Top, R.Left + 1, R.Bottom}, C);
    B.FillRect(TRect{R.Right - 1, R.Top, R.Right, R.Bottom}, C);
}

void roundBox(TkxBitmap& B, const TRect& R, Integer Radius, const TBoxLook& Look, TkxColor Outside,
              bool Horizontal) {
    const Integer w = R.Width(), h = R.Height();
    if (w <= 0 || h <= 0) return;
    const TRect inside{R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1};
    if (Horizontal)
        FillHGradient(B, inside, Look.Top, Look.Bottom);
    else
        FillVGradient(B, inside, Look.Top, Look.Bottom);
    frameRect(B, R, Look.Border);
    if (Look.Inner) frameRect(B, inside, Look.Inner);
    // Only the corner squares need coverage; the straight parts are exact.
    const Integer span = std::min({Radius + 1, (w + 1) / 2, (h + 1) / 2});
    // With no radius the square box drawn so far is already the final result.
    if (Radius <= 0 || span <= 0) return;
    const TSize size{w, h};
    for (Integer y = 0; y < h; ++y) {
        const bool cornerRow = y < span || y >= h - span;
        // Scan lines are written directly here, so rows and columns beyond the bitmap must be
        // skipped by hand.
        if (!cornerRow || R.Top + y < 0 || R.Top + y >= B.Height()) continue;
        TkxColor* row = B.GetScanLine(R.Top + y);
        for (Integer x = 0; x < w; ++x) {
            if (x >= span && x < w - span) continue;
            if (R.Left + x < 0 || R.Left + x >= B.Width()) continue;
            // Coverage of the box shrunk by 0, 1 and 2 pixels: differences between neighbours give
            // the share of each one-pixel ring. Without an inner ring c2 equals c1, so that ring
            // gets no weight.
            const Integer c0 = RoundCoverage(x, y, size, Radius, 0);
            const Integer c1 = RoundCoverage(x, y, size, Radius, 1);
            const Integer c2 = Look.Inner ? RoundCoverage(x, y, size, Radius, 2) : c1;
            // Repeats the gradient position that the fill used, so corner pixels match the face
            // beside them. For h = 18, rows 1 to 16 map to 0 to 15 over a divisor of 15; the
            // border rows 0 and 17 are clamped to the ends.
            const Integer fi = Horizontal ? std::clamp(x - 1, 0, std::max(w - 3, 0))
                                          : std::clamp(y - 1, 0, std::max(h - 3, 0));
            const Integer fd = Horizontal ? w - 3 : h - 3;
            const TkxColor face = Mix(Look.Top, Look.Bottom, fi, fd);
            const TkxColor colors[4] = {Outside, Look.Border, Look.Inner ? Look.Inner : face, face};
            // The weights telescope to 16, as blend16 requires: coverages 12, 5 and 0 give 4, 7, 5
            // and 0.
            const Integer weights[4] = {16 - c0, c0 - c1, c1 - c2, c2};
            row[R.Left + x] = blend16(colors, weights, 4);
        }
    }
}

} // namespace

TkxColor Mix(TkxColor A, TkxColor B, Integer Num, Integer Den) {
    // A gradient one pixel long has a divisor of 0 and takes the first colour, made opaque.
    if (Den <= 0) return A | 0xFF000000u;
    auto mix = [&](Integer Shift) {
        const Integer a = channel(A, Shift), b = channel(B, Shift);
        return a + (b - a) * Num / Den;
    };
    return fromChannels(mix(16), mix(8), mix(0));
}

void FillVGradient(TkxBitmap& B, const TRect& R, TkxColor Top, TkxColor Bottom) {
    const TRect c = clipTo(B, R);
    if (c.Right <= c.Left || c.Bottom <= c.Top) return;
    // Taken from R rather than from the clipped part, so clipping hides part of the gradient
    // without shifting it: with R.Top = -2, row 0 takes step 2.
    const Integer den = R.Height() - 1;
    for (Integer y = c.Top; y < c.Bottom; ++y) {
        const TkxColor color = Mix(Top, Bottom, y - R.Top, den);
        std::fill_n(B.GetScanLine(y) + c.Left, c.Right - c.Left, color);
    }
}

void FillHGradient(TkxBitmap& B, const TRect& R, TkxColor Left, TkxColor Right) {
    const TRect c = clipTo(B, R);
    if (c.Right <= c.Left || c.Bottom <= c.Top) return;
    // All rows are alike, so the colours are mixed once and copied to each row.
    std::vector<TkxColor> line(static_cast<size_t>(c.Right - c.Left));
    const Integer den = R.Width() - 1;
    for (Integer x = c.Left; x < c.Right; ++x)
        line[static_cast<size_t>(x - c.Left)] = Mix(Left, Right, x - R.Left, den);
    for (Integer y = c.Top; y < c.Bottom; ++y) std::copy(line.begin(), line.end(), B.GetScanLine(y) + c.Left);
}

Integer RoundCoverage(Integer X, Integer Y, TSize Size, Integer Radius, Integer Inset) {
    // Eighths of a pixel: samples sit at odd eighths.
    const Integer l = 8 * Inset, t = 8 * Inset, r = 8 * (Size.cx - Inset), b = 8 * (Size.cy - Inset);
    // The radius shrinks with the inset, which keeps the corner circles concentric and the rings
    // evenly thick.
    const Integer rad = 8 * std::max(Radius - Inset, 0);
    Integer n = 0;
    for (Integer j = 0; j < 4; ++j)
        for (Integer i = 0; i < 4; ++i) {
            const Integer sx = 8 * X + 2 * i + 1, sy = 8 * Y + 2 * j + 1;
            if (sx < l || sx >= r || sy < t || sy >= b) continue;
            Integer cx = sx, cy = sy;
            // Finds the centre of the corner circle for this sample. Along an axis where the
            // sample is clear of the corners, the distance stays 0.
            if (sx < l + rad)
                cx = l + rad;
            else if (sx >= r - rad)
                cx = r - rad;
            if (sy < t + rad)
                cy = t + rad;
            else if (sy >= b - rad)
                cy = b - rad;
            const Integer dx = sx - cx, dy = sy - cy;
            // For Radius 1 and pixel (0, 0) the centre is (8, 8) and the limit 64. Offsets (7, 7),
            // (7, 5) and (5, 7) exceed it, so the coverage is 13.
            if (dx * dx + dy * dy <= rad * rad) ++n;
        }
    return n;
}

void DrawRoundBox(TkxBitmap& B, const TRect& R, Integer Radius, const TBoxLook& Look, TkxColor Outside) {
    roundBox(B, R, Radius, Look, Outside, false);
}

void DrawRoundBoxH(TkxBitmap& B, const TRect& R, Integer Radius, const TBoxLook& Look, TkxColor Outside) {
    roundBox(B, R, Radius, Look, Outside, true);
}

namespace {
// Calls Fn(x, y, coverage) for the pixels of R's four corner squares, where
// the rounding can leave a pixel partly outside.
template <class F>
void ForEachCornerPixel(const TRect& R, Integer Radius, F Fn) {
    const TSize size{R.Width(), R.Height()};
    // A span above half the size leaves no middle to skip; each pixel is still visited once.
    const Integer span = std::min({Radius + 1, size.cx, size.cy});
    for (Integer y = 0; y < size.cy; ++y) {
        if (y >= span && y < size.cy - span) continue;
        for (Integer x = 0; x < size.cx; ++x) {
            if (x >= span && x < size.cx - span) continue;
            Fn(R.Left + x, R.Top + y, RoundCoverage(x, y, size, Radius, 0));
        }
    }
}
} // namespace

void DrawRegionMask(TkxBitmap& B, const TRect& R, Integer Radius) {
    const TkxColor black = Rgb(0, 0, 0), white = Rgb(255, 255, 255);
    B.FillRect(R, black);
    ForEachCornerPixel(R, Radius, [&](Integer x, Integer y, Integer coverage) {
        // The mask has no grey levels: a pixel with fewer than 8 of its 16 samples covered turns
        // white, and one with exactly 8 stays black.
        if (coverage < 8) B.SetPixel(x, y, white);
    });
}

void KeyOutside(TkxBitmap& B, const TRect& R, Integer Radius, TkxColor Key) {
    ForEachCornerPixel(R, Radius, [&](Integer x, Integer y, Integer coverage) {
        // Partly covered pixels keep their blend with the outside colour; only those with no
        // sample covered become the key.
        if (coverage == 0) B.SetPixel(x, y, Key);
    });
}

void DrawHaloMask(TkxBitmap& B, const TRect& Inner, Integer Radius, Integer Spread, Byte Peak) {
    const Integer w = B.Width(), h = B.Height();
    const TSize size{Inner.Width(), Inner.Height()};
    const double rad = Radius;
    // These bound the rectangle through the corner centres; the distance to it, less the radius,
    // is the distance to the rounded outline.
    const double l = Inner.Left + rad, t = Inner.Top + rad, r = Inner.Right - rad, b = Inner.Bottom - rad;
    // The halo fades with the distance from the rounded outline, under the
    // inner rectangle's cut corners as well as outside it.
    auto fade = [&](Integer x, Integer y) {
        const double px = x + 0.5, py = y + 0.5;
        const double dx = px < l ? l - px : (px > r ? px - r : 0.0);
        const double dy = py < t ? t - py : (py > b ? py - b : 0.0);
        const double d = std::max(std::sqrt(dx * dx + dy * dy) - rad, 0.0);
        // Squared falloff: at d = 2 and Spread = 8 it gives 0.75 * 0.75 = 0.5625. As d is never
        // negative, a Spread of 0 yields 0 without dividing.
        return d < Spread ? (1.0 - d / Spread) * (1.0 - d / Spread) : 0.0;
    };
    for (Integer y = 0; y < h; ++y) {
        TkxColor* row = B.GetScanLine(y);
        for (Integer x = 0; x < w; ++x) {
            double share = 1.0;
            // Pixels outside the inner rectangle keep the full share; inside it only the uncovered
            // part counts, so a coverage of 13 leaves 3/16.
            if (x >= Inner.Left && x < Inner.Right && y >= Inner.Top && y < Inner.Bottom)
                share = (16 - RoundCoverage(x - Inner.Left, y - Inner.Top, size, Radius, 0)) / 16.0;
            const Integer a = share > 0 ? static_cast<Integer>(std::lround(Peak * share * fade(x, y))) : 0;
            const Byte g = static_cast<Byte>(std::clamp(a, 0, 255));
            row[x] = Rgb(g, g, g);
        }
    }
}

void Premultiply(TkxBitmap& Picture, const TkxBitmap& AlphaMask) {
    // Only the area common to both bitmaps is scaled; the rest of Picture stays as it is.
    const Integer w = std::min(Picture.Width(), AlphaMask.Width()),
                  h = std::min(Picture.Height(), AlphaMask.Height());
    for (Integer y = 0; y < h; ++y) {
        TkxColor* row = Picture.GetScanLine(y);
        const TkxColor* alpha = AlphaMask.GetScanLine(y);
        for (Integer x = 0; x < w; ++x) {
            const Integer a = channel(alpha[x], 0);
            // Adding 127 rounds the quotient, so 255 keeps a channel unchanged and 0 clears it.
            // Running this twice would darken the picture twice.
            auto scale = [&](Integer Shift) { return (channel(row[x], Shift) * a + 127) / 255; };
            row[x] = fromChannels(scale(16), scale(8), scale(0));
        }
    }
}

void DrawMark(TkxBitmap& B, const TRect& R, TMark Mark, TkxColor Color) {
    // Only the centre of R matters: the marks have fixed pixel sizes and do not scale with it.
    const Integer cx = (R.Left + R.Right) / 2, cy = (R.Top + R.Bottom) / 2;
    auto dot = [&](Integer x, Integer y) { B.SetPixel(x, y, Color); };
    switch (Mark) {
    case mkCheck:
        // A short stroke down to the right, then a long one up to the right, two pixels thick.
        for (Integer i = 0; i < 3; ++i) {
            dot(cx - 3 + i, cy - 1 + i);
            dot(cx - 3 + i, cy + i);
        }
        for (Integer i = 0; i < 5; ++i) {
            // Starts one column right of the short stroke's last dot and on the same row, so the
            // two strokes join.
            dot(cx + i, cy + 1 - i);
            dot(cx + i, cy + 2 - i);
        }
        break;
    case mkDot:
        // Three overlapping rectangles, 4 x 4, 2 x 6 and 6 x 2, form a disc six pixels across.
        B.FillRect(TRect{cx - 2, cy - 1, cx + 2, cy + 3}, Color);
        B.FillRect(TRect{cx - 1, cy - 2, cx + 1, cy + 4}, Color);
        B.FillRect(TRect{cx - 3, cy, cx + 3, cy + 2}, Color);
        break;
    case mkDash:
        B.FillRect(TRect{cx - 3, cy, cx + 4, cy + 2}, Color);
        break;
    case mkArrowUp:
    case mkArrowDown:
        for (Integer i = 0; i < 4; ++i) {
            // Rows narrow from 7 pixels to 1 as i grows. Both directions fill rows cy - 1 to cy +
            // 2; only the end that holds the tip differs.
            const Integer y = Mark == mkArrowDown ? cy - 1 + i : cy + 2 - i;
            B.FillRect(TRect{cx - 3 + i, y, cx + 4 - i, y + 1}, Color);
        }
        break;
    case mkArrowLeft:
    case mkArrowRight:
        for (Integer i = 0; i < 4; ++i) {
            const Integer x = Mark == mkArrowRight ? cx - 1 + i : cx + 2 - i;
            B.FillRect(TRect{x, cy - 3 + i, x + 1, cy + 4 - i}, Color);
        }
        break;
    case mkCross:
        // Each diagonal is two pixels wide in every row, so the cross is 8 pixels wide and 7 high.
        for (Integer i = -3; i <= 3; ++i) {
            dot(cx + i, cy + i);
            dot(cx + i + 1, cy + i);
            dot(cx + i, cy - i);
            dot(cx + i + 1, cy - i);
        }
        break;
    }
}

} // namespace kx::skingen
