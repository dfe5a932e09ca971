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
#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

#include "platform/rtl/Numbers.h"
#include "platform/win/Windows.h"
#include "src/graphics/kxeffbmp.h"

namespace kx {

TkxColor kxTransparentVar = 0x7F007F;
bool EnableDibOperation = true;

namespace kxkernels {

// Two bytes are blended per multiplication, each in a 16-bit lane. A lane's sum is at most 255 *
// 256 = 65280, so nothing carries into its neighbour. Red 200 at alpha 64 over red 100 gives (200
// * 64 + 100 * 192) / 256 = 125. The alpha byte is blended by the same rule.
TkxColor PixelAlphaBlend(TkxColor Src, TkxColor Dst) {
    uint32_t a = Src >> 24, na = 256 - a;
    uint32_t rb = (((Src & 0x00FF00FFu) * a + (Dst & 0x00FF00FFu) * na) >> 8) & 0x00FF00FFu;
    // Alpha and green were shifted down before multiplying, so their results already sit in the
    // high byte of each lane and need only the mask.
    uint32_t ag = (((Src >> 8) & 0x00FF00FFu) * a + ((Dst >> 8) & 0x00FF00FFu) * na) & 0xFF00FF00u;
    return rb | ag;
}

void LineAlphaBlendScalar(const TkxColor* Src, TkxColor* Dst, Integer Count) {
    for (Integer i = 0; i < Count; ++i) {
        TkxColor s = Src[i];
        uint32_t a = s >> 24;
        if (a == 0) continue;
        // At alpha 255 the formula would still give Dst a weight of 1 and turn white over black
        // into 254, hence the plain copy. Skipping alpha 0 changes nothing, as Dst * 256 / 256 is
        // Dst.
        Dst[i] = a == 255 ? s : PixelAlphaBlend(s, Dst[i]);
    }
}

void LineTransparentScalar(const TkxColor* Src, TkxColor* Dst, Integer Count) {
    for (Integer i = 0; i < Count; ++i) {
        TkxColor s = Src[i];
        // The key is matched on colour alone, whatever the source alpha. Pixels that are copied
        // become fully opaque.
        if ((s & 0x00FFFFFFu) != kxTransparentKey) Dst[i] = s | 0xFF000000u;
    }
}

#if defined(__SSE2__)

// Works on four pixels at a time and must give the same bytes as LineAlphaBlendScalar. The loads
// and stores are the unaligned kind, so Src and Dst may start at any pixel.
void LineAlphaBlend(const TkxColor* Src, TkxColor* Dst, Integer Count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i c256 = _mm_set1_epi16(256);
    const __m128i amask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    Integer i = 0;
    for (; i + 4 <= Count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Src + i));
        __m128i sa = _mm_and_si128(s, amask);
        __m128i opaque = _mm_cmpeq_epi32(sa, amask);
        int opaqueBits = _mm_movemask_epi8(opaque);
        // Four opaque pixels are copied and four fully transparent ones skipped, both without
        // reading Dst. Only mixed or partly transparent groups reach the arithmetic.
        if (opaqueBits == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + i), s);
            continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xFFFF) continue;
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Dst + i));
        __m128i a32 = _mm_srli_epi32(s, 24);
        // Each pixel's alpha is copied into both halves of its 32 bits, then each of those is
        // doubled, so that all four 16-bit channels of a pixel have their factor.
        __m128i a16 = _mm_or_si128(a32, _mm_slli_epi32(a32, 16));
        __m128i aLo = _mm_unpacklo_epi32(a16, a16);
        __m128i aHi = _mm_unpackhi_epi32(a16, a16);
        __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
        __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
        // The low 16 bits of the products suffice, since the sum stays within 65280. The shift
        // must be the logical one, because sums above 32767 would count as negative in an
        // arithmetic shift.
        __m128i rLo = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(sLo, aLo), _mm_mullo_epi16(dLo, _mm_sub_epi16(c256, aLo))), 8);
        __m128i rHi = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(sHi, aHi), _mm_mullo_epi16(dHi, _mm_sub_epi16(c256, aHi))), 8);
        __m128i r = _mm_packus_epi16(rLo, rHi);
        // Opaque pixels in a mixed group take the source unchanged, as in the scalar code. Alpha 0
        // needs no such step, because the blend returns Dst exactly.
        r = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, r));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + i), r);
    }
    // The last zero to three pixels go through the scalar twin.
    LineAlphaBlendScalar(Src + i, Dst + i, Count - i);
}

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
            // Dst is read only when the group holds a keyed pixel; keyed pixels keep their old
            // value, alpha included.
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
    if (Count <= 0 || Src == Dst) return;
    // The source comes first in the parameters, unlike memmove's. Count is in pixels of four
    // bytes, and overlapping runs are allowed.
    std::memmove(Dst, Src, static_cast<size_t>(Count) * 4);
}

void fillLongword(void* Src, Integer Count, LongWord Value) {
    auto* p = static_cast<TkxColor*>(Src);
    for (Integer i = 0; i < Count; ++i) p[i] = Value;
}

// The rectangle fills also keep inside W x H, so that a caller's bad corner
// cannot reach outside the pixel memory.
bool clipInclusive(Integer W, Integer H, Integer& X1, Integer& Y1, Integer& X2, Integer& Y2) {
    // The corners are inclusive, so the last valid column is W - 1. With W = 10, X1 = -3 and X2 =
    // 12 become 0 and 9; a rectangle wholly outside ends with X2 < X1 and is refused.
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
    // The + 1 follows from the inclusive corners: columns 2 to 5 are four pixels. y is widened
    // before multiplying, so the offset does not overflow Integer in a large image.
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

// Makes pixels of Value's colour fully transparent and keeps their colour bytes. The mask leaves
// the alpha of both sides out of the comparison.
void clearAlpha(void* Src, Integer Count, LongWord Value) {
    auto* p = static_cast<TkxColor*>(Src);
    for (Integer i = 0; i < Count; ++i)
        if (((p[i] ^ Value) & 0x00FFFFFFu) == 0) p[i] &= 0x00FFFFFFu;
}

enum class Mode { Opaque, Transparent, Alpha };

// Goes through the replaceable pointers, so a substituted line kernel also takes effect in blt and
// stretch.
void lineOp(Mode m, const TkxColor* s, TkxColor* d, Integer n) {
    switch (m) {
    case Mode::Opaque: MoveLongwordFunc(s, d, n); break;
    case Mode::Transparent: LineTransparentFunc(s, d, n); break;
    case Mode::Alpha: LineAlphaBlendFunc(s, d, n); break;
    }
}

template <Mode M>
void blt(TkxBitmap* Dst, const TRect& DstRect, TkxBitmap* Src, Integer SrcX, Integer SrcY) {
    // Nothing is clipped here: DstRect and the source area of its size must already lie inside
    // their bitmaps, which stretchBitmap sees to before calling.
    Integer w = DstRect.Width();
    for (Integer y = 0; y < DstRect.Height(); ++y)
        lineOp(M, Src->GetPixelPtr(SrcX, SrcY + y), Dst->GetPixelPtr(DstRect.Left, DstRect.Top + y), w);
}

// Pixel memory drawn into: top-down (a bitmap) or bottom-up (a section).
struct DstView {
    TkxColor* Bits;
    Integer W, H;
    bool BottomUp;
    // y counts from the top of the picture in both layouts: with H = 10 and bottom-up memory, row
    // 0 is the tenth row stored. Rows are taken to be W pixels apart with no padding.
    TkxColor* Row(Integer y) const {
        return Bits + static_cast<ptrdiff_t>(BottomUp ? H - 1 - y : y) * W;
    }
};

// offset is how far clipping moved the start into the destination, so a clipped draw picks the
// same source pixels as a full one.
Integer sample(Integer i, Integer offset, Single f, Integer base, bool rounded) {
    double v = double(i + offset) * double(f) + base;
    return static_cast<Integer>(rounded ? Round(v) : Trunc(v));
}

template <Mode M>
void stretch(const DstView& dst, const TRect& DstRect, const TRect& DstClip, TkxBitmap* Src, const TRect& SrcRect,
             bool rounded) {
    if (SrcRect.IsEmpty() || !Src || Src->Empty() || !dst.Bits) return;
    // Only the part inside the memory, the caller's clip and DstRect is drawn, but the scale below
    // still comes from the full rectangles.
    TRect clip = DstClip.Intersected(TRect{0, 0, dst.W, dst.H}).Intersected(DstRect);
    if (clip.IsEmpty()) return;
    // A source rectangle reaching outside Src draws nothing; it is not trimmed, since that would
    // change the scale.
    if (SrcRect.Left < 0 || SrcRect.Top < 0 || SrcRect.Right > Src->Width() || SrcRect.Bottom > Src->Height()) return;
    const Integer cw = clip.Width();
    const Integer SW = SrcRect.Width(), SH = SrcRect.Height(), DW = DstRect.Width(), DH = DstRect.Height();

    if (SW == DW && SH == DH) {
        // Whatever clipping cut from the destination is skipped in the source too: source left 10,
        // destination left 5 and clip left 8 start reading at 13.
        Integer sx = SrcRect.Left + clip.Left - DstRect.Left, sy = SrcRect.Top + clip.Top - DstRect.Top;
        for (Integer y = clip.Top; y < clip.Bottom; ++y)
            lineOp(M, Src->GetPixelPtr(sx, sy + (y - clip.Top)), dst.Row(y) + clip.Left, cw);
        return;
    }

    std::vector<Integer> cols(static_cast<size_t>(cw));
    if (DW < 2) {
        // A destination one pixel wide takes the middle source column, which also avoids dividing
        // by DW - 1 = 0.
        std::fill(cols.begin(), cols.end(), (SrcRect.Left + SrcRect.Right - 1) / 2);
    } else {
        // The first and last pixels of both sides are matched up. From 3 to 5 columns the factor
        // is 2 / 4 = 0.5, and truncation picks columns 0, 0, 1, 1, 2. The range check keeps float
        // error from leaving SrcRect.
        Single fx = Single(SW - 1) / Single(DW - 1);
        for (Integer i = 0; i < cw; ++i)
            cols[i] = EnsureRange(sample(i, clip.Left - DstRect.Left, fx, SrcRect.Left, rounded), SrcRect.Left,
                                  SrcRect.Right - 1);
    }
    Single fy = DH < 2 ? 0.0f : Single(SH - 1) / Single(DH - 1);
    auto rowOf = [&](Integer y) {
        if (DH < 2) return (SrcRect.Top + SrcRect.Bottom - 1) / 2;
        return EnsureRange(sample(y - DstRect.Top, 0, fy, SrcRect.Top, rounded), SrcRect.Top, SrcRect.Bottom - 1);
    };
    const bool sameWidth = SW == DW;
    const Integer sx0 = SrcRect.Left + clip.Left - DstRect.Left;

    // The blending modes need the sampled row apart from Dst, since the destination row holds
    // mixed pixels afterwards. The opaque mode writes straight to Dst and needs no buffer.
    std::vector<TkxColor> tmp(M == Mode::Opaque ? 0 : static_cast<size_t>(cw));
    // No source row is -1, as SrcRect.Top was checked, so the first pass cannot take the
    // repeated-row path while prevRow is null.
    Integer prev = -1;
    TkxColor* prevRow = nullptr;
    for (Integer y = clip.Top; y < clip.Bottom; ++y) {
        Integer sy = rowOf(y);
        TkxColor* d = dst.Row(y) + clip.Left;
        const TkxColor* s = Src->GetScanLine(sy);
        if constexpr (M == Mode::Opaque) {
            // When enlarging, neighbouring rows often share a source row; the finished destination
            // row is then copied instead of sampled again.
            if (sy == prev) std::memcpy(d, prevRow, static_cast<size_t>(cw) * 4);
            else if (sameWidth) std::memcpy(d, s + sx0, static_cast<size_t>(cw) * 4);
            else
                for (Integer i = 0; i < cw; ++i) d[i] = s[cols[i]];
            prevRow = d;
        } else {
            if (sy != prev) {
                if (sameWidth) std::memcpy(tmp.data(), s + sx0, static_cast<size_t>(cw) * 4);
                else
                    for (Integer i = 0; i < cw; ++i) tmp[i] = s[cols[i]];
            }
            // Runs for every destination row, even when the source row repeats, because the pixels
            // beneath differ.
            lineOp(M, tmp.data(), d, cw);
        }
        prev = sy;
    }
}

template <Mode M>
void stretchBitmap(TkxBitmap* Dst, const TRect& DstRect, const TRect& DstClip, TkxBitmap* Src,
                   const TRect& SrcRect) {
    if (!Dst || Dst->Empty()) return;
    TRect clip = DstClip.Intersected(TRect{0, 0, Dst->Width(), Dst->Height()}).Intersected(DstRect);
    if (clip.IsEmpty() || SrcRect.IsEmpty() || !Src || Src->Empty()) return;
    if (SrcRect.Left < 0 || SrcRect.Top < 0 || SrcRect.Right > Src->Width() || SrcRect.Bottom > Src->Height()) return;
    // Equal sizes go to the replaceable blits, which do no clipping, so they get the clipped
    // rectangle and a source corner moved to match.
    if (SrcRect.Width() == DstRect.Width() && SrcRect.Height() == DstRect.Height()) {
        Integer sx = SrcRect.Left + clip.Left - DstRect.Left, sy = SrcRect.Top + clip.Top - DstRect.Top;
        switch (M) {
        case Mode::Opaque: BltOpaqueFunc(Dst, clip, Src, sx, sy); break;
        case Mode::Transparent: BltTransparentFunc(Dst, clip, Src, sx, sy); break;
        case Mode::Alpha: BltAlphaBlendFunc(Dst, clip, Src, sx, sy); break;
        }
        return;
    }
    stretch<M>(DstView{Dst->Bits(), Dst->Width(), Dst->Height(), false}, DstRect, DstClip, Src, SrcRect, false);
}

template <Mode M>
void stretchDib(void* Bits, const TRect& DstRect, const TRect& DstClip, Integer BitsW, Integer BitsH, TkxBitmap* Src,
                const TRect& SrcRect) {
    if (!Bits || BitsW <= 0 || BitsH <= 0) return;
    // Sections are treated as bottom-up with four bytes a pixel, and positions are rounded where
    // stretchBitmap truncates, so the two may pick different source pixels at the same scale.
    stretch<M>(DstView{static_cast<TkxColor*>(Bits), BitsW, BitsH, true}, DstRect, DstClip, Src, SrcRect, true);
}

void stretchToDCOpaque(HDC DstDC, Integer DstX, Integer DstY, Integer DstW, Integer DstH, TkxBitmap* SrcBmp,
                       Integer SrcX, Integer SrcY, Integer SrcW, Integer SrcH) {
    if (!SrcBmp || SrcBmp->Empty()) return;
    // COLORONCOLOR drops surplus rows and columns instead of combining their colours. The mode
    // stays set on DstDC afterwards.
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
    // GetObject fills a whole DIBSECTION only for a section; for another bitmap it returns a
    // smaller size, and the caller gets null with the sizes at zero. The returned memory belongs
    // to the bitmap selected in DC.
    if (GetObject(bmp, sizeof(DIBSECTION), &ds) != static_cast<int>(sizeof(DIBSECTION))) return nullptr;
    Width = ds.dsBmih.biWidth;
    Height = ds.dsBmih.biHeight;
    BitCount = ds.dsBmih.biBitCount;
    return ds.dsBm.bmBits;
}

} // namespace

void StretchToDCThroughBitmap(HDC DstDC, Integer DstX, Integer DstY, Integer DstW, Integer DstH, TkxBitmap* SrcBmp,
                              Integer SrcX, Integer SrcY, Integer SrcW, Integer SrcH) {
    if (DstW <= 0 || DstH <= 0 || !SrcBmp || SrcBmp->Empty()) return;
    TkxBitmap tmp;
    tmp.SetSize(DstW, DstH);
    // The target's pixels are fetched first, so that Draw has the real background to work on and
    // what it leaves alone goes back unchanged. Without this copy the final BitBlt would overwrite
    // the target with tmp's own content.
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
    // Red and blue are equal in this key, so it reads the same in COLORREF's byte order as in the
    // bitmap's.
    TransparentBltFunc(DstDC, DstX, DstY, DstW, DstH, SrcBmp->DC(), SrcX, SrcY, SrcW, SrcH, 0x7F007F);
}

} // namespace kxkernels

// These pointers are the replaceable entry points. Each kernel pointer starts on an implementation
// above; of these, kxeffbmpInitialize may change only StretchToDCTransparentFunc.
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

bool HasMMX() {
#if defined(__i386__) || defined(__x86_64__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
    // Bits 8 to 11 of EAX hold the processor family, which must be at least 5, and bit 23 of EDX
    // reports MMX. The answer is also false when leaf 1 is not available.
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
}

void kxeffbmpInitialize() {
    // The first call does the work; later ones only raise the count.
    if (initCount++ > 0) return;
    // The choice is made only while the pointer still holds one of the two kernels from here, so a
    // replacement set earlier is kept.
    if (StretchToDCTransparentFunc == &kxkernels::StretchToDCTransparentBlt ||
        StretchToDCTransparentFunc == &kxkernels::StretchToDCThroughBitmap) {
        HDC screen = GetDC(nullptr);
        // Bits per pixel times planes gives the colour depth: 32 * 1 passes the test for the
        // direct blit, while 16 * 1 goes through the bitmap.
        int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
        ReleaseDC(nullptr, screen);
        StretchToDCTransparentFunc = IsMsImg() && depth > 23 ? &kxkernels::StretchToDCTransparentBlt
                                                             : &kxkernels::StretchToDCThroughBitmap;
    }
}

} // namespace kx
