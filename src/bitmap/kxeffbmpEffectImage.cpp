/*
 * Applies image effects to an effect bitmap: changes to single pixels, blurs and displacements,
 * effects limited by a mask, and copies turned or flipped into another bitmap. Point effects get a
 * buffered row from forEachRow and treat each pixel alone. The blurs write straight into the
 * bitmap while still reading from it, so their result depends on the top-to-bottom, left-to-right
 * order, whereas Wave reads from a copy. Calls whose bitmaps or sizes do not fit return without a
 * change.
 */
#include <cmath>
#include <cstring>

#include "platform/rtl/Numbers.h"
#include "bitmap/kxeffbmpEffectsInternal.h"

namespace kx {

// ---------------------------------------------------------------------------
// Point effects

namespace {

Double clampUnit(Double Kf) {
    if (std::isnan(Kf)) return 0;
    return std::clamp(Kf, 0.0, 1.0);
}

template <typename F>
void mapChannels(TFColor* line, Integer n, F&& f) {
    for (Integer x = 0; x < n; ++x) {
        line[x].b = f(line[x].b);
        line[x].g = f(line[x].g);
        line[x].r = f(line[x].r);
    }
}

} // namespace

void TkxEffectBmp::ChangeBrightness(Double Kf) {
    if (!Bits) return;
    Kf = clampUnit(Kf);
    // Moves each channel towards 255 by the share Kf: 100 at 0.5 gives 50 + 127.5 = 177.5, rounded
    // to the even 178.
    const Double keep = 1 - Kf, add = Kf * 255;
    forEachRow([&](TFColor* line, const TFColor*) {
        mapChannels(line, Width, [&](Byte c) { return ClampByte(RoundEven(keep * c + add)); });
    }, nullptr);
}

void TkxEffectBmp::ChangeDarkness(Double Kf) {
    if (!Bits) return;
    Kf = clampUnit(Kf);
    const Double keep = 1 - Kf;
    forEachRow([&](TFColor* line, const TFColor*) {
        mapChannels(line, Width, [&](Byte c) { return ClampByte(RoundEven(keep * c)); });
    }, nullptr);
}

void TkxEffectBmp::Invert() {
    if (!Bits) return;
    forEachRow([&](TFColor* line, const TFColor*) {
        mapChannels(line, Width, [](Byte c) { return Byte(255 - c); });
    }, nullptr);
}

void TkxEffectBmp::GrayScale() {
    if (!Bits) return;
    forEachRow([&](TFColor* line, const TFColor*) {
        for (Integer x = 0; x < Width; ++x) {
            TFColor& c = line[x];
            // The weights add up to 1, so white stays white and a grey keeps its value; pure green
            // gives 150.45, hence 150.
            const Byte g = ClampByte(RoundEven(0.3 * c.r + 0.59 * c.g + 0.11 * c.b));
            c = {g, g, g};
        }
    }, nullptr);
}

void TkxEffectBmp::AddMonoNoise(Integer Amount) {
    if (!Bits) return;
    forEachRow([&](TFColor* line, const TFColor*) {
        for (Integer x = 0; x < Width; ++x) {
            // One draw for all three channels shifts brightness rather than tint. Amount 40 gives
            // -20 .. 19.
            const Integer n = Random(Amount) - Amount / 2;
            TFColor& c = line[x];
            c.b = ClampByte(c.b + n);
            c.g = ClampByte(c.g + n);
            c.r = ClampByte(c.r + n);
        }
    }, nullptr);
}

void TkxEffectBmp::AddColorNoise(Integer Amount) {
    if (!Bits) return;
    forEachRow([&](TFColor* line, const TFColor*) {
        for (Integer x = 0; x < Width; ++x) {
            TFColor& c = line[x];
            c.r = ClampByte(c.r + Random(Amount) - Amount / 2);
            c.g = ClampByte(c.g + Random(Amount) - Amount / 2);
            c.b = ClampByte(c.b + Random(Amount) - Amount / 2);
        }
    }, nullptr);
}

// ---------------------------------------------------------------------------
// Neighbourhood effects

namespace {

// The neighbours' rows and columns: the row or column itself above and to
// the left of the image, the mirrored position below and to the right;
// kept inside the image for amounts beyond its size.
struct Neighbours {
    Integer Amount, Limit;
    Integer before(Integer i) const { return i - Amount >= 0 ? i - Amount : i; }
    Integer after(Integer i) const {
        // With Limit 100 and Amount 5, 50 gives 55 and 97 gives 3. The cap on the next line
        // matters for i = 0, where the mirrored position would be Limit itself.
        const Integer v = i + Amount < Limit ? i + Amount : Limit - i;
        return std::min(v, Limit - 1);
    }
};

inline void average4(TFColor& d, const TFColor& a, const TFColor& b, const TFColor& c, const TFColor& e) {
    // The sum is at most 1020, so no clamp is needed, and the division truncates. d may be one of
    // the inputs, since each channel is read in full before it is stored.
    d.b = Byte((a.b + b.b + c.b + e.b) / 4);
    d.g = Byte((a.g + b.g + c.g + e.g) / 4);
    d.r = Byte((a.r + b.r + c.r + e.r) / 4);
}

inline bool isWhite(const TFColor& c) { return c.b == 255 && c.g == 255 && c.r == 255; }

} // namespace

void TkxEffectBmp::SplitBlur(Integer Amount) {
    if (!Bits || Amount < 1) return;
    const Neighbours ny{Amount, Height}, nx{Amount, Width};
    for (Integer y = 0; y < Height; ++y) {
        TFColor* row = GetLine(y);
        // The mean takes the four diagonal neighbours and leaves out the pixel itself. Rows above
        // y already hold blurred pixels, so a different loop order would give another picture.
        const TFColor* u = GetLine(ny.before(y));
        const TFColor* d = GetLine(ny.after(y));
        for (Integer x = 0; x < Width; ++x) {
            const Integer l = nx.before(x), r = nx.after(x);
            average4(row[x], u[l], d[l], u[r], d[r]);
        }
    }
}

void TkxEffectBmp::Mosaic(Integer ASize) {
    if (!Bits || ASize <= 1) return;
    for (Integer by = 0; by < Height; by += ASize) {
        const TFColor* top = GetLine(by);
        const Integer yEnd = std::min(by + ASize, Height);
        for (Integer y = by; y < yEnd; ++y) {
            TFColor* row = GetLine(y);
            for (Integer bx = 0; bx < Width; bx += ASize) {
                // The cell takes the colour of its top left pixel. That pixel is rewritten with
                // its own value, so the rows further down still find it unchanged in top.
                const TFColor c = top[bx];
                const Integer xEnd = std::min(bx + ASize, Width);
                for (Integer x = bx; x < xEnd; ++x) row[x] = c;
            }
        }
    }
}

void TkxEffectBmp::Wave(Integer XDIV, Integer YDIV, Integer RatioVal) {
    if (!Bits || XDIV == 0 || YDIV == 0) return;
    std::unique_ptr<TkxEffectBmp> copy = CreateCopy(*this);
    std::vector<Integer> sy(static_cast<size_t>(Width));
    // The vertical shift depends on the column alone and is worked out once. RatioVal is the
    // largest shift in pixels, and one full wave takes about 6.28 x XDIV columns.
    for (Integer x = 0; x < Width; ++x) sy[size_t(x)] = RoundEven(RatioVal * std::sin(Double(x) / XDIV));
    for (Integer y = 0; y < Height; ++y) {
        TFColor* row = GetLine(y);
        const Double shift = std::sin(Double(y) / YDIV) * RatioVal;
        for (Integer x = 0; x < Width; ++x) {
            const Integer SX = std::clamp(RoundEven(shift + x), 0, Width - 1);
            const Integer SY = std::clamp(y + sy[size_t(x)], 0, Height - 1);
            row[x] = copy->GetLine(SY)[SX];
        }
    }
}

// ---------------------------------------------------------------------------
// Masked effects

bool TkxEffectBmp::maskUsable(const TkxEffectBmp* Msk) const {
    // The mask may be taller than the image; maskedAverage reads the extra rows for neighbours
    // below the bottom edge.
    return Bits && Msk && Msk->Bits && Width > 0 && Height > 0 && Msk->Width == Width && Msk->Height >= Height;
}

void TkxEffectBmp::maskedAverage(const TkxEffectBmp* Msk, Integer Amount, bool EdgeOnly) {
    if (Amount < 1 || !maskUsable(Msk)) return;
    const Neighbours ny{Amount, Height}, nx{Amount, Width};
    for (Integer y = 0; y < Height; ++y) {
        TFColor* row = GetLine(y);
        const TFColor* own = Msk->GetLine(y);
        const Integer U = ny.before(y), D = ny.after(y);
        const TFColor* u = GetLine(U);
        const TFColor* d = GetLine(D);
        const TFColor* mu = Msk->GetLine(U);
        // Below the image the mask's own height decides, as far as it reaches.
        const Integer Dm = y + Amount < Msk->Height ? y + Amount : std::min(Height - y, Msk->Height - 1);
        const TFColor* md = Msk->GetLine(Dm);
        for (Integer x = 0; x < Width; ++x) {
            if (isWhite(own[x])) continue;
            const Integer l = nx.before(x), r = nx.after(x);
            // Restricts the averaging to pixels near the white area: at least one of the four mask
            // neighbours must be white.
            if (EdgeOnly && !(isWhite(mu[l]) || isWhite(md[l]) || isWhite(mu[r]) || isWhite(md[r]))) continue;
            average4(row[x], u[l], d[l], u[r], d[r]);
        }
    }
}

void TkxEffectBmp::MaskBlur(const TkxEffectBmp* Msk, Integer Amount) { maskedAverage(Msk, Amount, false); }

void TkxEffectBmp::MaskAntialiasing(const TkxEffectBmp* Msk, Integer Amount) { maskedAverage(Msk, Amount, true); }

void TkxEffectBmp::MaskFillColor(const TkxEffectBmp* Msk, TColor C, Double kf) {
    if (!maskUsable(Msk) || std::isnan(kf)) return;
    const COLORREF rgb = ColorToRGB(C);
    // kf is not clamped, only NaN is refused; ClampByte limits the outcome. Own 100 and colour 200
    // at 1.5 give -50 + 300 = 250.
    const Double keep = 1 - kf;
    const Double cr = kf * GetRValue(rgb), cg = kf * GetGValue(rgb), cb = kf * GetBValue(rgb);
    for (Integer y = 0; y < Height; ++y) {
        TFColor* row = GetLine(y);
        const TFColor* m = Msk->GetLine(y);
        for (Integer x = 0; x < Width; ++x) {
            if (isWhite(m[x])) continue;
            row[x].b = ClampByte(RoundEven(keep * row[x].b + cb));
            row[x].g = ClampByte(RoundEven(keep * row[x].g + cg));
            row[x].r = ClampByte(RoundEven(keep * row[x].r + cr));
        }
    }
}

// ---------------------------------------------------------------------------
// Turned and mirrored copies

void TkxEffectBmp::Rotate90_1(TkxEffectBmp* Dst) const {
    // Dst has the sides swapped and must be another bitmap, as writing into this one would destroy
    // pixels not yet read.
    if (!Bits || !Dst || Dst == this || !Dst->Bits || Dst->Width != Height || Dst->Height != Width) return;
    for (Integer y = 0; y < Height; ++y) {
        const TFColor* row = GetLine(y);
        // A quarter turn counterclockwise: in an image 4 wide, the top right pixel (3, 0) lands at
        // (0, 0).
        for (Integer x = 0; x < Width; ++x) Dst->GetLine(Width - 1 - x)[y] = row[x];
    }
}

void TkxEffectBmp::Rotate90_2(TkxEffectBmp* Dst) const {
    if (!Bits || !Dst || Dst == this || !Dst->Bits || Dst->Width != Height || Dst->Height != Width) return;
    for (Integer y = 0; y < Height; ++y) {
        const TFColor* row = GetLine(y);
        // A quarter turn clockwise: the top left pixel goes to the last column of row 0.
        for (Integer x = 0; x < Width; ++x) Dst->GetLine(x)[Height - 1 - y] = row[x];
    }
}

void TkxEffectBmp::FlipVert(TkxEffectBmp* Dst) const {
    if (!Bits || !Dst || !Dst->Bits || Dst->Width != Width || Dst->Height != Height) return;
    if (Dst == this) {
        std::vector<TFColor> tmp(static_cast<size_t>(Width));
        // Swaps rows from both ends towards the middle. Stopping at half the height keeps pairs
        // from being swapped back, and with an odd height the middle row stays where it is.
        for (Integer y = 0; y < Height / 2; ++y) {
            std::memcpy(tmp.data(), GetLine(y), size_t(3) * Width);
            std::memcpy(GetLine(y), GetLine(Height - 1 - y), size_t(3) * Width);
            std::memcpy(GetLine(Height - 1 - y), tmp.data(), size_t(3) * Width);
        }
        return;
    }
    for (Integer y = 0; y < Height; ++y) std::memcpy(Dst->GetLine(Height - 1 - y), GetLine(y), size_t(3) * Width);
}

} // namespace kx
