// The pixel kernels. One blend rule on every build: each of the four bytes
// becomes (Src * a + Dst * (256 - a)) div 256, with a the source alpha; the
// line kernel leaves Dst at alpha 0 and copies Src at alpha 255. The SSE2
// line kernels have scalar twins that the tests compare them with.
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

#include "platform/gdi/BlendKernels.h"
#include "platform/rtl/Numbers.h"
#include "platform/win/Windows.h"
#include "bitmap/kxeffbmp.h"

namespace kx {

TkxColor kxTransparentVar = 0x7F007F;
bool EnableDibOperation = true;

namespace kxkernels {

// Handles two channels per multiplication, 16 bits apart: red with blue, and alpha with green
// shifted down by 8. The weights add up to 256, so a channel sum is at most 255 * 256 = 65280 and
// cannot carry into its neighbour. For Src 0x80FF0000 over Dst 0xFF000000, a is 128: red is 255 *
// 128 div 256 = 127 and alpha is (128 * 128 + 255 * 128) div 256 = 191.
TkxColor PixelAlphaBlend(TkxColor Src, TkxColor Dst) {
    uint32_t a = Src >> 24, na = 256 - a;
    uint32_t rb = (((Src & 0x00FF00FFu) * a + (Dst & 0x00FF00FFu) * na) >> 8) & 0x00FF00FFu;
    uint32_t ag = (((Src >> 8) & 0x00FF00FFu) * a + ((Dst >> 8) & 0x00FF00FFu) * na) & 0xFF00FF00u;
    return rb | ag;
}

// Alpha 255 has to bypass the formula, which would darken it: white over black gives 255 * 255 div
// 256 = 254. At alpha 0 the destination is not touched. A Count of zero or less does nothing.
void LineAlphaBlendScalar(const TkxColor* Src, TkxColor* Dst, Integer Count) {
    for (Integer i = 0; i < Count; ++i) {
        TkxColor s = Src[i];
        uint32_t a = s >> 24;
        if (a == 0) continue;
        Dst[i] = a == 255 ? s : PixelAlphaBlend(s, Dst[i]);
    }
}

// The key is compared on the three colour bytes, so a keyed pixel is skipped whatever its alpha. A
// pixel that is drawn gets alpha 255, not the alpha it had in Src.
void LineTransparentScalar(const TkxColor* Src, TkxColor* Dst, Integer Count) {
    for (Integer i = 0; i < Count; ++i) {
        TkxColor s = Src[i];
        if ((s & 0x00FFFFFFu) != kxTransparentKey) Dst[i] = s | 0xFF000000u;
    }
}

#if defined(__SSE2__)

namespace {

// Four pixels as 16-bit lanes, two per register. With a' = a, or 256 for
// a = 255 (which then copies Src exactly), the blend is
// (Dst * 256 + (Src - Dst) * a') div 256; the true value fits 16 bits, so the
// lanes' wrap-around arithmetic gives it exactly.
inline __m128i blendHalf(__m128i s, __m128i d) {
    // Spreads lane 3 of each half, the alpha of that pixel, over the pixel's four lanes, so one
    // multiplication weighs the alpha channel too.
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    a = _mm_sub_epi16(a, _mm_cmpeq_epi16(a, _mm_set1_epi16(255)));
    // For s = 10, d = 200 and a = 128 this is 200 * 256 - 190 * 128 = 26880, and 26880 div 256 =
    // 105, the same as (10 * 128 + 200 * 128) div 256.
    __m128i t = _mm_add_epi16(_mm_slli_epi16(d, 8), _mm_mullo_epi16(_mm_sub_epi16(s, d), a));
    // The shift must be the logical one: a lane holds an unsigned value up to 65280, which an
    // arithmetic shift would take for a negative number.
    return _mm_srli_epi16(t, 8);
}

// Interleaving with zero widens the bytes to 16-bit lanes, and the pack puts the pixels back in
// their order. The lanes hold at most 255 by then, so its saturation changes nothing.
inline __m128i blend4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = blendHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    __m128i hi = blendHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    return _mm_packus_epi16(lo, hi);
}

} // namespace

// Each group of eight pixels is copied if fully opaque, skipped if fully clear, and blended
// otherwise. Mixed groups need no further tests, since blendHalf returns Dst at alpha 0 and Src at
// alpha 255. The loads and stores are unaligned ones, so a row may start at any pixel. The scalar
// twin finishes the last 0 to 7.
void LineAlphaBlend(const TkxColor* Src, TkxColor* Dst, Integer Count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i amask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    Integer i = 0;
    for (; i + 8 <= Count; i += 8) {
        __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Src + i));
        __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Src + i + 4));
        // The AND of two pixels has alpha 255 exactly if both have it, so one compare of four
        // lanes answers for eight pixels. The OR below does the same for alpha 0.
        __m128i a = _mm_and_si128(_mm_and_si128(s0, s1), amask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, amask)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + i), s0);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + i + 4), s1);
            continue;
        }
        __m128i o = _mm_and_si128(_mm_or_si128(s0, s1), amask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(o, zero)) == 0xFFFF) continue;
        __m128i d0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Dst + i));
        __m128i d1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Dst + i + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + i), blend4(s0, d0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + i + 4), blend4(s1, d1));
    }
    LineAlphaBlendScalar(Src + i, Dst + i, Count - i);
}

#if defined(__x86_64__) || defined(__i386__)
#define KX_HAVE_AVX2_KERNELS 1

namespace {

// The steps of blendHalf on four pixels. The target attribute lets the compiler use AVX2 in this
// function whatever the build flags are, so it may run only on a processor for which HasAvx2
// returns true.
__attribute__((target("avx2"))) inline __m256i blendHalf256(__m256i s, __m256i d) {
    __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    a = _mm256_sub_epi16(a, _mm256_cmpeq_epi16(a, _mm256_set1_epi16(255)));
    __m256i t = _mm256_add_epi16(_mm256_slli_epi16(d, 8), _mm256_mullo_epi16(_mm256_sub_epi16(s, d), a));
    return _mm256_srli_epi16(t, 8);
}

} // namespace

// The same blend eight pixels at a time, where the processor has AVX2.
__attribute__((target("avx2"))) void LineAlphaBlendAvx2(const TkxColor* Src, TkxColor* Dst, Integer Count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i amask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    Integer i = 0;
    for (; i + 8 <= Count; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Src + i));
        __m256i a = _mm256_and_si256(s, amask);
        // The byte mask has 32 bits here, so a full match is -1 and not 0xFFFF as in the SSE2
        // kernel.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, amask)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dst + i), s);
            continue;
        }
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, zero)) == -1) continue;
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Dst + i));
        // Unpacking works inside each 128-bit half, so lo gets pixels 0, 1, 4, 5 and hi gets 2, 3,
        // 6, 7. The pack works per half as well, which brings them back into the order 0 to 7.
        __m256i lo = blendHalf256(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
        __m256i hi = blendHalf256(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dst + i), _mm256_packus_epi16(lo, hi));
    }
    LineAlphaBlend(Src + i, Dst + i, Count - i);
}

bool HasAvx2() {
    // The feature data has to be set up first, because the constructor of a global object leads
    // here before main runs.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

#endif

// Gives the result of the scalar twin four pixels at a time. In a mixed group the compare mask is
// all ones or all zeros per pixel, so whole pixels are picked from Dst or from the opaque source.
void LineTransparent(const TkxColor* Src, TkxColor* Dst, Integer Count) {
    const __m128i rgbMask = _mm_set1_epi32(0x00FFFFFF);
    const __m128i key = _mm_set1_epi32(static_cast<int>(kxTransparentKey));
    const __m128i amask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    Integer i = 0;
    for (; i + 4 <= Count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Src + i));
        __m128i keyed = _mm_cmpeq_epi32(_mm_and_si128(s, rgbMask), key);
        int bits = _mm_movemask_epi8(keyed);
        if (bits == 0xFFFF) continue;
        __m128i o = _mm_or_si128(s, amask);
        if (bits != 0) {
            __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Dst + i));
            o = _mm_or_si128(_mm_and_si128(keyed, d), _mm_andnot_si128(keyed, o));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + i), o);
    }
    LineTransparentScalar(Src + i, Dst + i, Count - i);
}

#else

void LineAlphaBlend(const TkxColor* Src, TkxColor* Dst, Integer Count) { LineAlphaBlendScalar(Src, Dst, Count); }
void LineTransparent(const TkxColor* Src, TkxColor* Dst, Integer Count) { LineTransparentScalar(Src, Dst, Count); }

#endif

namespace {

void moveLongword(const void* Src, void* Dst, Integer Count) {
    // The source comes first, the reverse of memmove. Count is in pixels, and the two runs may
    // overlap.
    if (Count <= 0 || Src == Dst) return;
    std::memmove(Dst, Src, static_cast<size_t>(Count) * 4);
}

void fillLongword(void* Src, Integer Count, LongWord Value) {
    auto* p = static_cast<TkxColor*>(Src);
    for (Integer i = 0; i < Count; ++i) p[i] = Value;
}

// The rectangle fills also keep inside W x H, so that a caller's bad corner
// cannot reach outside the pixel memory.
bool clipInclusive(Integer W, Integer H, Integer& X1, Integer& Y1, Integer& X2, Integer& Y2) {
    // Both corners are inclusive, so the last valid column is W - 1. With W = 10, X1 = -3 and X2 =
    // 12 become 0 and 9. The result is false when nothing is left, as with a W or H of zero.
    if (X1 < 0) X1 = 0;
    if (Y1 < 0) Y1 = 0;
    if (X2 > W - 1) X2 = W - 1;
    if (Y2 > H - 1) Y2 = H - 1;
    return X2 >= X1 && Y2 >= Y1;
}

void fillLongwordRect(void* Src, Integer W, Integer H, Integer X1, Integer Y1, Integer X2, Integer Y2,
                      LongWord Value) {
    if (!clipInclusive(W, H, X1, Y1, X2, Y2)) return;
    auto* p = static_cast<TkxColor*>(Src);
    // W is also the row stride in pixels. The + 1 turns the inclusive corners into a count, and
    // the row offset is computed in ptrdiff_t, which is wider than 32 bits on a 64-bit build.
    for (Integer y = Y1; y <= Y2; ++y) fillLongword(p + static_cast<ptrdiff_t>(y) * W + X1, X2 - X1 + 1, Value);
}

void fillAlpha(void* Src, Integer Count, Byte Alpha) {
    auto* p = static_cast<TkxColor*>(Src);
    TkxColor a = TkxColor{Alpha} << 24;
    for (Integer i = 0; i < Count; ++i) p[i] = (p[i] & 0x00FFFFFFu) | a;
}

void fillAlphaRect(void* Src, Integer W, Integer H, Integer X1, Integer Y1, Integer X2, Integer Y2, Byte Alpha) {
    if (!clipInclusive(W, H, X1, Y1, X2, Y2)) return;
    auto* p = static_cast<TkxColor*>(Src);
    for (Integer y = Y1; y <= Y2; ++y) fillAlpha(p + static_cast<ptrdiff_t>(y) * W + X1, X2 - X1 + 1, Alpha);
}

void clearAlpha(void* Src, Integer Count, LongWord Value) {
    // The XOR has zero colour bits where pixel and Value agree in colour; the alpha of both is
    // ignored. A match keeps its colour and gets alpha 0.
    auto* p = static_cast<TkxColor*>(Src);
    for (Integer i = 0; i < Count; ++i)
        if (((p[i] ^ Value) & 0x00FFFFFFu) == 0) p[i] &= 0x00FFFFFFu;
}

enum class Mode { Opaque, Transparent, Alpha };

// The calls go through the function pointers, so a kernel that is swapped in also serves the blits
// and stretches built on this.
void lineOp(Mode m, const TkxColor* s, TkxColor* d, Integer n) {
    switch (m) {
    case Mode::Opaque: MoveLongwordFunc(s, d, n); break;
    case Mode::Transparent: LineTransparentFunc(s, d, n); break;
    case Mode::Alpha: LineAlphaBlendFunc(s, d, n); break;
    }
}

template <Mode M>
void blt(TkxBitmap* Dst, const TRect& DstRect, TkxBitmap* Src, Integer SrcX, Integer SrcY) {
    // No clipping happens here: the rectangle must lie inside Dst and its counterpart inside Src,
    // which stretchBitmap ensures before it calls.
    Integer w = DstRect.Width();
    // Whole rows of two bitmaps of one width are one run of pixels.
    if (w == Dst->Width() && w == Src->Width() && SrcX == 0 && DstRect.Left == 0 && DstRect.Height() > 0) {
        lineOp(M, Src->GetScanLine(SrcY), Dst->GetScanLine(DstRect.Top), w * DstRect.Height());
        return;
    }
    for (Integer y = 0; y < DstRect.Height(); ++y)
        lineOp(M, Src->GetPixelPtr(SrcX, SrcY + y), Dst->GetPixelPtr(DstRect.Left, DstRect.Top + y), w);
}

// Pixel memory drawn into: top-down (a bitmap) or bottom-up (a section).
struct DstView {
    TkxColor* Bits;
    Integer W, H;
    bool BottomUp;
    TkxColor* Row(Integer y) const {
        return Bits + static_cast<ptrdiff_t>(BottomUp ? H - 1 - y : y) * W;
    }
};

// Rectangles from callers may span more than 32 bits; positions are
// computed in 64 bits and the result is kept inside the source rectangle.
Integer sample(Int64 pos, Single f, Integer lo, Integer hi, bool rounded) {
    // With 4 source pixels on 8 destination pixels f is 3/7, and positions 0 to 7 give about 0,
    // 0.43, 0.86, 1.29, 1.71, 2.14, 2.57 and 3. Truncated, that is 0 0 0 1 1 2 2 3; rounded, it is
    // 0 0 1 1 2 2 3 3.
    double v = double(pos) * double(f) + lo;
    // The bounds are tested on the double, because converting a value outside the Integer range is
    // undefined. They also absorb the rounding error of f at the last pixel.
    if (v <= lo) return lo;
    if (v >= hi) return hi;
    // Inside lo .. hi: truncation is the plain conversion.
    return rounded ? static_cast<Integer>(Round(v)) : static_cast<Integer>(v);
}

inline Int64 width64(const TRect& r) { return Int64{r.Right} - r.Left; }
inline Int64 height64(const TRect& r) { return Int64{r.Bottom} - r.Top; }

// Equal sizes go through lineOp row by row. Otherwise a table of source columns is built once, and
// each destination row picks a source row and gathers its pixels through that table. A source
// rectangle that is not wholly inside Src draws nothing.
template <Mode M>
void stretch(const DstView& dst, const TRect& DstRect, const TRect& DstClip, TkxBitmap* Src, const TRect& SrcRect,
             bool rounded) {
    if (SrcRect.IsEmpty() || !Src || Src->Empty() || !dst.Bits) return;
    TRect clip = DstClip.Intersected(TRect{0, 0, dst.W, dst.H}).Intersected(DstRect);
    if (clip.IsEmpty()) return;
    if (SrcRect.Left < 0 || SrcRect.Top < 0 || SrcRect.Right > Src->Width() || SrcRect.Bottom > Src->Height()) return;
    const Integer cw = clip.Width();
    const Int64 SW = width64(SrcRect), SH = height64(SrcRect), DW = width64(DstRect), DH = height64(DstRect);

    if (SW == DW && SH == DH) {
        // The source start moves by as much as clipping cut off. With DstRect.Left = -5 and
        // clip.Left = 0, reading starts at column SrcRect.Left + 5.
        Integer sx = SrcRect.Left + clip.Left - DstRect.Left, sy = SrcRect.Top + clip.Top - DstRect.Top;
        for (Integer y = clip.Top; y < clip.Bottom; ++y)
            lineOp(M, Src->GetPixelPtr(sx, sy + (y - clip.Top)), dst.Row(y) + clip.Left, cw);
        return;
    }

    std::vector<Integer> cols(static_cast<size_t>(cw));
    // A target one pixel wide would make the divisor DW - 1 zero, so it takes the middle source
    // column: for Left = 0 and Right = 5, (0 + 5 - 1) / 2 = 2.
    if (DW < 2) {
        std::fill(cols.begin(), cols.end(), (SrcRect.Left + SrcRect.Right - 1) / 2);
    } else {
        Single fx = Single(SW - 1) / Single(DW - 1);
        // Positions count from the unclipped left edge, so a partly clipped draw picks the same
        // source pixels as a full one.
        for (Integer i = 0; i < cw; ++i)
            cols[i] = sample(Int64{i} + clip.Left - DstRect.Left, fx, SrcRect.Left, SrcRect.Right - 1, rounded);
    }
    Single fy = DH < 2 ? 0.0f : Single(SH - 1) / Single(DH - 1);
    auto rowOf = [&](Integer y) {
        if (DH < 2) return (SrcRect.Top + SrcRect.Bottom - 1) / 2;
        return sample(Int64{y} - DstRect.Top, fy, SrcRect.Top, SrcRect.Bottom - 1, rounded);
    };
    const bool sameWidth = SW == DW;
    const Integer sx0 = static_cast<Integer>(Int64{SrcRect.Left} + clip.Left - DstRect.Left);

    std::vector<TkxColor> tmp(M == Mode::Opaque ? 0 : static_cast<size_t>(cw));
    Integer prev = -1;
    TkxColor* prevRow = nullptr;
    for (Integer y = clip.Top; y < clip.Bottom; ++y) {
        Integer sy = rowOf(y);
        TkxColor* d = dst.Row(y) + clip.Left;
        const TkxColor* s = Src->GetScanLine(sy);
        if constexpr (M == Mode::Opaque) {
            // When enlarging, neighbouring rows can share a source row. An opaque row is then
            // copied from the destination row just drawn. A keyed or blended row also holds
            // background, so those modes reuse the gathered tmp and apply it afresh.
            if (sy == prev) std::memcpy(d, prevRow, static_cast<size_t>(cw) * 4);
            else if (sameWidth) std::memcpy(d, s + sx0, static_cast<size_t>(cw) * 4);
            else gdi::GatherRow(d, s, cols.data(), cw, Src->Width());
            prevRow = d;
        } else {
            if (sy != prev) {
                if (sameWidth) std::memcpy(tmp.data(), s + sx0, static_cast<size_t>(cw) * 4);
                else gdi::GatherRow(tmp.data(), s, cols.data(), cw, Src->Width());
            }
            lineOp(M, tmp.data(), d, cw);
        }
        prev = sy;
    }
}

// Equal sizes go to the Blt pointers, whose functions here do not clip. They therefore get clip as
// their target, with the source start moved by the part cut off.
template <Mode M>
void stretchBitmap(TkxBitmap* Dst, const TRect& DstRect, const TRect& DstClip, TkxBitmap* Src,
                   const TRect& SrcRect) {
    if (!Dst || Dst->Empty()) return;
    TRect clip = DstClip.Intersected(TRect{0, 0, Dst->Width(), Dst->Height()}).Intersected(DstRect);
    if (clip.IsEmpty() || SrcRect.IsEmpty() || !Src || Src->Empty()) return;
    if (SrcRect.Left < 0 || SrcRect.Top < 0 || SrcRect.Right > Src->Width() || SrcRect.Bottom > Src->Height()) return;
    if (width64(SrcRect) == width64(DstRect) && height64(SrcRect) == height64(DstRect)) {
        Integer sx = SrcRect.Left + clip.Left - DstRect.Left, sy = SrcRect.Top + clip.Top - DstRect.Top;
        switch (M) {
        case Mode::Opaque: BltOpaqueFunc(Dst, clip, Src, sx, sy); break;
        case Mode::Transparent: BltTransparentFunc(Dst, clip, Src, sx, sy); break;
        case Mode::Alpha: BltAlphaBlendFunc(Dst, clip, Src, sx, sy); break;
        }
        return;
    }
    // Bitmaps sample by truncation while stretchDib rounds, so the two can pick different source
    // pixels for the same rectangles.
    stretch<M>(DstView{Dst->Bits(), Dst->Width(), Dst->Height(), false}, DstRect, DstClip, Src, SrcRect, false);
}

template <Mode M>
void stretchDib(void* Bits, const TRect& DstRect, const TRect& DstClip, Integer BitsW, Integer BitsH, TkxBitmap* Src,
                const TRect& SrcRect) {
    if (!Bits || BitsW <= 0 || BitsH <= 0) return;
    stretch<M>(DstView{static_cast<TkxColor*>(Bits), BitsW, BitsH, true}, DstRect, DstClip, Src, SrcRect, true);
}

void stretchToDCOpaque(HDC DstDC, Integer DstX, Integer DstY, Integer DstW, Integer DstH, TkxBitmap* SrcBmp,
                       Integer SrcX, Integer SrcY, Integer SrcW, Integer SrcH) {
    if (!SrcBmp || SrcBmp->Empty()) return;
    SetStretchBltMode(DstDC, COLORONCOLOR);
    StretchBlt(DstDC, DstX, DstY, DstW, DstH, SrcBmp->DC(), SrcX, SrcY, SrcW, SrcH, SRCCOPY);
}

void* getBitsFromDC(HDC DC, Integer& Width, Integer& Height, Integer& BitCount) {
    Width = 0;
    Height = 0;
    BitCount = 0;
    HGDIOBJ bmp = GetCurrentObject(DC, OBJ_BITMAP);
    if (!bmp) return nullptr;
    DIBSECTION ds{};
    // GetObject fills the whole structure for a DIB section and returns a smaller size for other
    // bitmaps, which have no pixel memory to hand out. The depth is reported but not judged, so a
    // caller must look at BitCount before treating the bits as 32-bit pixels.
    if (GetObject(bmp, sizeof(DIBSECTION), &ds) != static_cast<int>(sizeof(DIBSECTION))) return nullptr;
    Width = ds.dsBmih.biWidth;
    Height = ds.dsBmih.biHeight;
    BitCount = ds.dsBmih.biBitCount;
    return ds.dsBm.bmBits;
}

} // namespace

// Does the mixing in memory: background in, source drawn over it, result back. The background has
// to come first, because the final copy returns the whole rectangle to DstDC, including pixels
// that the draw left alone.
void StretchToDCThroughBitmap(HDC DstDC, Integer DstX, Integer DstY, Integer DstW, Integer DstH, TkxBitmap* SrcBmp,
                              Integer SrcX, Integer SrcY, Integer SrcW, Integer SrcH) {
    if (DstW <= 0 || DstH <= 0 || !SrcBmp || SrcBmp->Empty()) return;
    TkxBitmap tmp;
    tmp.SetSize(DstW, DstH);
    BitBlt(tmp.DC(), 0, 0, DstW, DstH, DstDC, DstX, DstY, SRCCOPY);
    SrcBmp->Draw(&tmp, TRect{0, 0, DstW, DstH}, TRect{SrcX, SrcY, SrcX + SrcW, SrcY + SrcH});
    BitBlt(DstDC, DstX, DstY, DstW, DstH, tmp.DC(), 0, 0, SRCCOPY);
}

void StretchToDCTransparentBlt(HDC DstDC, Integer DstX, Integer DstY, Integer DstW, Integer DstH, TkxBitmap* SrcBmp,
                               Integer SrcX, Integer SrcY, Integer SrcW, Integer SrcH) {
    if (!SrcBmp || SrcBmp->Empty()) return;
    if (!TransparentBltFunc) {
        StretchToDCThroughBitmap(DstDC, DstX, DstY, DstW, DstH, SrcBmp, SrcX, SrcY, SrcW, SrcH);
        return;
    }
    // The key has equal red and blue bytes, so it reads the same in the byte order of a COLORREF
    // and in that of the pixels.
    TransparentBltFunc(DstDC, DstX, DstY, DstW, DstH, SrcBmp->DC(), SrcX, SrcY, SrcW, SrcH, 0x7F007F);
}

} // namespace kxkernels

TkxAlphaBlendPixel PixelAlphaBlendFunc = &kxkernels::PixelAlphaBlend;
TkxAlphaBlendLine LineAlphaBlendFunc = &kxkernels::LineAlphaBlend;
TkxTransparentLine LineTransparentFunc = &kxkernels::LineTransparent;
TkxMoveLongword MoveLongwordFunc = &kxkernels::moveLongword;
TkxFillLongword FillLongwordFunc = &kxkernels::fillLongword;
TkxFillLongwordRect FillLongwordRectFunc = &kxkernels::fillLongwordRect;
TkxFillAlpha FillAlphaFunc = &kxkernels::fillAlpha;
TkxFillAlphaRect FillAlphaRectFunc = &kxkernels::fillAlphaRect;
TkxClearAlpha ClearAlphaFunc = &kxkernels::clearAlpha;
TkxStretchToDCOpaque StretchToDCOpaqueFunc = &kxkernels::stretchToDCOpaque;
TkxStretchToDCAlphaBlend StretchToDCAlphaBlendFunc = &kxkernels::StretchToDCThroughBitmap;
TkxStretchToDCTransparent StretchToDCTransparentFunc = &kxkernels::StretchToDCTransparentBlt;
TkxGetBitsFromDC GetBitsFromDCFunc = &kxkernels::getBitsFromDC;
TkxStretchToDibOpaque StretchToDibOpaqueFunc = &kxkernels::stretchDib<kxkernels::Mode::Opaque>;
TkxStretchToDibAlphaBlend StretchToDibAlphaBlendFunc = &kxkernels::stretchDib<kxkernels::Mode::Alpha>;
TkxStretchToDibTransparent StretchToDibTransparentFunc = &kxkernels::stretchDib<kxkernels::Mode::Transparent>;
TkxBltOpaque BltOpaqueFunc = &kxkernels::blt<kxkernels::Mode::Opaque>;
TkxBltAlphaBlend BltAlphaBlendFunc = &kxkernels::blt<kxkernels::Mode::Alpha>;
TkxBltTransparent BltTransparentFunc = &kxkernels::blt<kxkernels::Mode::Transparent>;
TkxStretchOpaque StretchOpaqueFunc = &kxkernels::stretchBitmap<kxkernels::Mode::Opaque>;
TkxStretchAlphaBlend StretchAlphaBlendFunc = &kxkernels::stretchBitmap<kxkernels::Mode::Alpha>;
TkxStretchTransparent StretchTransparentFunc = &kxkernels::stretchBitmap<kxkernels::Mode::Transparent>;
TkxTransparentBlt TransparentBltFunc = &TransparentBlt;
TkxAlphaBlendProc AlphaBlendFunc = &AlphaBlend;

bool OpaqueDrawCopiesPixels() {
    // An opaque draw can pass through the stretch, the blit and the move pointer, so the answer is
    // true while all three hold the built-in routines, and it can change whenever one is replaced.
    return StretchOpaqueFunc == &kxkernels::stretchBitmap<kxkernels::Mode::Opaque> &&
           BltOpaqueFunc == &kxkernels::blt<kxkernels::Mode::Opaque> && MoveLongwordFunc == &kxkernels::moveLongword;
}

bool HasMMX() {
#if defined(__i386__) || defined(__x86_64__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
    return ((eax >> 8) & 0xF) >= 5 && (edx & (1u << 23)) != 0;
#else
    return false;
#endif
}

// The kernels use no MMX registers, so there is no multimedia state to clear.
void EMMS() {}

// The colour-keyed and alpha blits of the graphics layer are always there.
bool IsMsImg() { return TransparentBltFunc != nullptr; }

namespace {
int initCount = 0;

void selectVectorKernels() {
#if defined(KX_HAVE_AVX2_KERNELS)
    // Swaps only while the pointer still holds the SSE2 kernel. A kernel installed by other code
    // is kept, and the later call from kxeffbmpInitialize changes nothing once the AVX2 kernel is
    // in.
    if (LineAlphaBlendFunc == &kxkernels::LineAlphaBlend && kxkernels::HasAvx2())
        LineAlphaBlendFunc = &kxkernels::LineAlphaBlendAvx2;
#endif
}

// The processor test needs nothing else, so it runs when the program starts.
struct KernelStartup {
    KernelStartup() { selectVectorKernels(); }
} kernelStartup;

} // namespace

void kxeffbmpInitialize() {
    // Calls after the first return at once, so pointers set in between are not chosen again.
    if (initCount++ > 0) return;
    selectVectorKernels();
    // Chooses between the two built-in routines and leaves one installed from elsewhere alone. A
    // depth of 32 * 1 picks TransparentBlt if it is present; a 16-bit screen goes through the
    // temporary bitmap.
    if (StretchToDCTransparentFunc == &kxkernels::StretchToDCTransparentBlt ||
        StretchToDCTransparentFunc == &kxkernels::StretchToDCThroughBitmap) {
        // A memory DC compatible with the screen reports the screen's depth,
        // without the composed screen image a screen DC would make.
        HDC screen = CreateCompatibleDC(nullptr);
        int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
        DeleteDC(screen);
        StretchToDCTransparentFunc = IsMsImg() && depth > 23 ? &kxkernels::StretchToDCTransparentBlt
                                                             : &kxkernels::StretchToDCThroughBitmap;
    }
}

} // namespace kx
