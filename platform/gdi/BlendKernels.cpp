/*
 * Copies, blends, samples and widens rows of 32-bit pixels through scalar, SSE2 or AVX2 kernels
 * that give the same picture at different speed. The public functions settle the alpha extremes (0
 * leaves the row alone, 255 and above count as opaque), cut a key down to its colour bits and call
 * through the table that Dispatch() picked on first use. The vector blend kernels take whole
 * groups of pixels and hand the rest down, AVX2 to SSE2 to scalar, so a change to one formula has
 * to be made at the three levels. The one piece of shared state is that dispatch record, which
 * SetKernelLevel can switch. Reading scattered 24-bit pixels takes two steps: PlanGather24
 * prepares a map once, then GatherRow24 uses the plan for any run of that map.
 */
#include "platform/gdi/BlendKernels.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace kx::gdi {
namespace {

// Picks blue and red and leaves eight free bits above each, so one 32-bit multiplication by up to
// 255 scales both: 255 * 255 = 65025 still fits a 16-bit lane.
constexpr uint32_t kRB = 0x00FF00FFu;
constexpr uint32_t kRGB = 0x00FFFFFFu;

// Lanes of 16 bits holding at most 510 are clamped to 255.
inline uint32_t SaturateLanes(uint32_t x) {
    // With lanes of at most 510, bit 8 is the one overflow bit. Where it is set, 0x100 - 1 gives
    // 0xFF to OR in: 300 (0x12C) becomes 0x1FF and is masked to 255. A lane without it is ORed
    // with 0 and stays as it was.
    uint32_t over = x & 0x01000100u;
    return (x | (over - (over >> 8))) & kRB;
}

// Needs a + ia == 255: the two products then add up to at most 65025 and no lane carries into its
// neighbour. For s = 200, d = 100 and a = 128 a channel is (200 * 128 + 100 * 127) / 255, about
// 150. Alpha is left out, so the result's top byte is 0.
inline uint32_t BlendConstant(uint32_t s, uint32_t d, uint32_t a, uint32_t ia) {
    uint32_t rb = Div255Lanes((s & kRB) * a + (d & kRB) * ia);
    uint32_t g = Div255Lanes(((s >> 8) & 0xFFu) * a + ((d >> 8) & 0xFFu) * ia);
    return rb | (g << 8);
}

// Source over with a premultiplied source whose lanes (blue and red, green
// and alpha) are already scaled by the constant alpha; ia is 255 less the
// coverage.
inline uint32_t Over(uint32_t srb, uint32_t sag, uint32_t ia, uint32_t d, bool keepAlpha) {
    // The sum can pass 255 when a source channel is larger than its alpha, which a properly
    // premultiplied pixel does not have; clamping keeps it from spilling into the next channel.
    uint32_t rb = SaturateLanes(Div255Lanes((d & kRB) * ia) + srb);
    // In the green and alpha pair the alpha sits in the upper lane, so masking with 0xFF drops the
    // source's alpha and a destination top byte of 0 stays 0.
    uint32_t ag = SaturateLanes(Div255Lanes(((d >> 8) & kRB) * ia) + (keepAlpha ? sag : sag & 0xFFu));
    return rb | (ag << 8);
}

// Stores the colour with a zero top byte. The key must come with its top byte clear, as it is
// compared after the source's alpha has been masked off.
template <bool Keyed>
void CopyOpaque(uint32_t* dst, const uint32_t* src, int count, uint32_t key) {
    for (int i = 0; i < count; ++i) {
        uint32_t s = src[i] & kRGB;
        if (Keyed && s == key) continue;
        dst[i] = s;
    }
}

// Blends by the constant alone and ignores the source's alpha byte. A pixel that matches the key
// leaves the destination untouched.
template <bool Keyed>
void Constant(uint32_t* dst, const uint32_t* src, int count, uint32_t a, uint32_t key) {
    uint32_t ia = 255 - a;
    for (int i = 0; i < count; ++i) {
        uint32_t s = src[i];
        if (Keyed && (s & kRGB) == key) continue;
        dst[i] = BlendConstant(s, dst[i], a, ia);
    }
}

// Keyed only onto the screen; KeepAlpha for bitmaps, which blend their
// alpha too; PerPixel takes the coverage from the source's alpha, else from
// the constant alone.
template <bool Keyed, bool KeepAlpha, bool PerPixel>
void Premultiplied(uint32_t* dst, const uint32_t* src, int count, uint32_t ca, uint32_t key) {
    // Applied where a source pixel is stored as it is: bitmaps keep its alpha, the screen gets a
    // zero top byte.
    constexpr uint32_t kept = KeepAlpha ? 0xFFFFFFFFu : kRGB;
    for (int i = 0; i < count; ++i) {
        uint32_t s = src[i];
        if (Keyed && (s & kRGB) == key) continue;
        // An all-zero pixel covers nothing and adds nothing. The test is for the whole pixel, not
        // for alpha 0, because a pixel with colour but no alpha still adds its colour. With
        // constant coverage a zero pixel is real black and has to be blended.
        if (PerPixel && s == 0) continue;
        if (ca == 255) {
            // Full coverage replaces the destination, so it need not be read: constant coverage at
            // 255, or a pixel whose own alpha is 255.
            if (!PerPixel || s >> 24 == 255) {
                dst[i] = s & kept;
                continue;
            }
            dst[i] = Over(s & kRB, (s >> 8) & kRB, 255 - (s >> 24), dst[i], KeepAlpha);
            continue;
        }
        uint32_t srb = Div255Lanes((s & kRB) * ca);
        uint32_t sag = Div255Lanes(((s >> 8) & kRB) * ca);
        // The coverage is the alpha after scaling, which is what the upper lane of sag holds.
        // Alpha 128 under a constant 128 gives 64, so the destination keeps 191/255. Using the
        // unscaled alpha would darken the result.
        dst[i] = Over(srb, sag, 255 - (PerPixel ? sag >> 16 : ca), dst[i], KeepAlpha);
    }
}

#if defined(__SSE2__)
// Four pixels at a time on 16-bit lanes; the tails go to the scalar code.

inline __m128i Div255x8(__m128i x) {
    // Rounded division by 255 without dividing, for lanes up to 65025: 16384 + 128 = 16512, plus
    // its own upper byte 64 is 16576, and shifted by 8 that is 64. The largest sum is 65407, so
    // nothing wraps. The shift must be the logical one, since lanes above 32767 would count as
    // negative in an arithmetic shift.
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Keeps dst where the source matches the key.
inline __m128i ApplyKey(__m128i result, __m128i s, __m128i d, __m128i key, __m128i rgb) {
    // The comparison is on 32 bits, so a hit is all ones over a whole pixel and the two masks
    // below choose complete pixels. The key's top byte must be 0 to match the masked source.
    __m128i hit = _mm_cmpeq_epi32(_mm_and_si128(s, rgb), key);
    return _mm_or_si128(_mm_andnot_si128(hit, result), _mm_and_si128(hit, d));
}

template <bool Keyed>
void CopyOpaqueSimd(uint32_t* dst, const uint32_t* src, int count, uint32_t key) {
    const __m128i rgb = _mm_set1_epi32(int(kRGB)), k = _mm_set1_epi32(int(key));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i r = _mm_and_si128(s, rgb);
        // The destination is read just for the keyed copy, which writes matching pixels back with
        // their old value.
        if (Keyed) r = ApplyKey(r, s, _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i)), k, rgb);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), r);
    }
    // At most three pixels are left for the scalar twin, which takes the same key flag.
    CopyOpaque<Keyed>(dst + i, src + i, count - i, key);
}

template <bool Keyed>
void ConstantSimd(uint32_t* dst, const uint32_t* src, int count, uint32_t a, uint32_t key) {
    const __m128i zero = _mm_setzero_si128(), rgb = _mm_set1_epi32(int(kRGB)), k = _mm_set1_epi32(int(key));
    const __m128i va = _mm_set1_epi16(short(a)), via = _mm_set1_epi16(short(255 - a));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        // Bytes are widened to 16 bits, and the low half of each product is the whole product, as
        // 255 * 255 fits. The two weights add up to 255, so the sum fits as well.
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), va),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), via));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), va),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), via));
        // Both halves are at most 255 here, so packing changes no value. The mask clears the
        // blended alpha, matching the zero top byte of BlendConstant.
        __m128i r = _mm_and_si128(_mm_packus_epi16(Div255x8(lo), Div255x8(hi)), rgb);
        if (Keyed) r = ApplyKey(r, s, d, k, rgb);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), r);
    }
    Constant<Keyed>(dst + i, src + i, count - i, a, key);
}

// Two premultiplied pixels (16-bit lanes) over two destination pixels, the
// coverage from the source's alpha or the given 255 - coverage.
template <bool PerPixel>
inline __m128i Over2(__m128i s, __m128i d, __m128i constInv) {
    __m128i inv = constInv;
    // The two shuffles with 0xFF copy lane 3, the alpha, over the four lanes of its pixel, so each
    // channel is weighted by 255 less that pixel's alpha. The source must already be scaled by the
    // constant alpha.
    if (PerPixel) inv = _mm_sub_epi16(_mm_set1_epi16(255), _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF));
    // The sum may reach 510 and is not clamped here; the caller's unsigned packing does that.
    return _mm_add_epi16(s, Div255x8(_mm_mullo_epi16(d, inv)));
}

// Does what Premultiplied does for four pixels at once, with shortcuts for groups that are alike.
// A group with mixed alphas takes the full path, where coverage 0 and 255 come out right by the
// same formula.
template <bool Keyed, bool KeepAlpha, bool PerPixel>
void PremultipliedSimd(uint32_t* dst, const uint32_t* src, int count, uint32_t ca, uint32_t key) {
    const __m128i zero = _mm_setzero_si128(), rgb = _mm_set1_epi32(int(kRGB)), k = _mm_set1_epi32(int(key));
    const __m128i kept = KeepAlpha ? _mm_set1_epi32(-1) : rgb;
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    const __m128i vca = _mm_set1_epi16(short(ca)), constInv = _mm_set1_epi16(short(255 - ca));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // The shortcuts handle four pixels as one, but a key may match some of them and not
        // others, so keyed rows go through the full path and ApplyKey.
        if (!Keyed) {
            // Runs of fully transparent or fully opaque pixels are the common case.
            if (PerPixel && _mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) continue;
            // Opaque means that the four alphas are 255 and the constant is too; otherwise some of
            // the destination shows through and must be read.
            if (ca == 255 && (!PerPixel || _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask),
                                                                              alphaMask)) == 0xFFFF)) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(s, kept));
                continue;
            }
        }
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
        // The alpha lanes are scaled together with the colours, so Over2 finds the finished
        // coverage in them. At 255 the scaling would return the same values and is left out.
        if (ca != 255) {
            slo = Div255x8(_mm_mullo_epi16(slo, vca));
            shi = Div255x8(_mm_mullo_epi16(shi, vca));
        }
        __m128i lo = Over2<PerPixel>(slo, _mm_unpacklo_epi8(d, zero), constInv);
        __m128i hi = Over2<PerPixel>(shi, _mm_unpackhi_epi8(d, zero), constInv);
        __m128i r = _mm_and_si128(_mm_packus_epi16(lo, hi), kept); // packing saturates at 255
        if (Keyed) r = ApplyKey(r, s, d, k, rgb);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), r);
    }
    Premultiplied<Keyed, KeepAlpha, PerPixel>(dst + i, src + i, count - i, ca, key);
}

#if defined(__x86_64__) || defined(__i386__)
// Says that the AVX2 kernels are compiled in, not that the processor can run them; BestLevel asks
// about that at run time.
#define KX_HAVE_AVX2 1
// Allows AVX2 instructions in the marked functions while the rest is built for the baseline
// processor. Such a function may run only once the processor is known to have AVX2.
#define KX_AVX2 __attribute__((target("avx2")))

KX_AVX2 inline __m256i Div255x16(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

KX_AVX2 inline __m256i ApplyKey8(__m256i result, __m256i s, __m256i d, __m256i key, __m256i rgb) {
    __m256i hit = _mm256_cmpeq_epi32(_mm256_and_si256(s, rgb), key);
    // Chooses byte by byte by the top bit of each mask byte; since a hit fills its whole pixel,
    // pixels are taken undivided.
    return _mm256_blendv_epi8(result, d, hit);
}

template <bool Keyed>
KX_AVX2 void CopyOpaqueAvx2(uint32_t* dst, const uint32_t* src, int count, uint32_t key) {
    const __m256i rgb = _mm256_set1_epi32(int(kRGB)), k = _mm256_set1_epi32(int(key));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i r = _mm256_and_si256(s, rgb);
        if (Keyed) r = ApplyKey8(r, s, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i)), k, rgb);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), r);
    }
    _mm256_zeroupper();
    CopyOpaqueSimd<Keyed>(dst + i, src + i, count - i, key);
}

// Unpacking and packing stay inside each 128-bit half, so pixel order is kept.
// Each kernel clears the upper halves of the registers before handing its
// tail to the SSE2 twin: the compiler leaves them dirty on a tail call, and
// from then on every legacy SSE instruction of the process, in pixman or
// the C library, pays for the mixed state.
template <bool Keyed>
KX_AVX2 void ConstantAvx2(uint32_t* dst, const uint32_t* src, int count, uint32_t a, uint32_t key) {
    const __m256i zero = _mm256_setzero_si256(), rgb = _mm256_set1_epi32(int(kRGB)), k = _mm256_set1_epi32(int(key));
    const __m256i va = _mm256_set1_epi16(short(a)), via = _mm256_set1_epi16(short(255 - a));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), va),
                                      _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), via));
        __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), va),
                                      _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), via));
        __m256i r = _mm256_and_si256(_mm256_packus_epi16(Div255x16(lo), Div255x16(hi)), rgb);
        if (Keyed) r = ApplyKey8(r, s, d, k, rgb);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), r);
    }
    _mm256_zeroupper();
    ConstantSimd<Keyed>(dst + i, src + i, count - i, a, key);
}

template <bool PerPixel>
KX_AVX2 inline __m256i Over4(__m256i s, __m256i d, __m256i constInv) {
    // The 16-bit shuffles work within each 128-bit half, which holds two widened pixels, so an
    // alpha spreads over its own pixel and no other.
    __m256i inv = constInv;
    if (PerPixel)
        inv = _mm256_sub_epi16(_mm256_set1_epi16(255), _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF));
    return _mm256_add_epi16(s, Div255x16(_mm256_mullo_epi16(d, inv)));
}

// The eight-pixel form of PremultipliedSimd, with the same shortcuts and the same order: scale the
// source, cover, pack, mask, apply the key.
template <bool Keyed, bool KeepAlpha, bool PerPixel>
KX_AVX2 void PremultipliedAvx2(uint32_t* dst, const uint32_t* src, int count, uint32_t ca, uint32_t key) {
    const __m256i zero = _mm256_setzero_si256(), rgb = _mm256_set1_epi32(int(kRGB)), k = _mm256_set1_epi32(int(key));
    const __m256i kept = KeepAlpha ? _mm256_set1_epi32(-1) : rgb;
    const __m256i alphaMask = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i vca = _mm256_set1_epi16(short(ca)), constInv = _mm256_set1_epi16(short(255 - ca));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        if (!Keyed) {
            if (PerPixel && _mm256_testz_si256(s, s)) continue;
            // A mask of -1 has its 32 bits set, one for each byte, so the eight alphas are all
            // 255.
            if (ca == 255 && (!PerPixel || _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, alphaMask),
                                                                                    alphaMask)) == -1)) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_and_si256(s, kept));
                continue;
            }
        }
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        __m256i slo = _mm256_unpacklo_epi8(s, zero), shi = _mm256_unpackhi_epi8(s, zero);
        if (ca != 255) {
            slo = Div255x16(_mm256_mullo_epi16(slo, vca));
            shi = Div255x16(_mm256_mullo_epi16(shi, vca));
        }
        __m256i lo = Over4<PerPixel>(slo, _mm256_unpacklo_epi8(d, zero), constInv);
        __m256i hi = Over4<PerPixel>(shi, _mm256_unpackhi_epi8(d, zero), constInv);
        __m256i r = _mm256_and_si256(_mm256_packus_epi16(lo, hi), kept);
        if (Keyed) r = ApplyKey8(r, s, d, k, rgb);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), r);
    }
    _mm256_zeroupper();
    PremultipliedSimd<Keyed, KeepAlpha, PerPixel>(dst + i, src + i, count - i, ca, key);
}
#undef KX_AVX2
#endif
#endif // __SSE2__

// ---- dispatch ----

using TRowKernel = void (*)(uint32_t*, const uint32_t*, int, uint32_t, uint32_t);

// The kernels of one level. KX_KERNELS fills the members by position, and several of them share a
// type, so members moved here but not in the macro would compile and blend wrongly.
struct TKernels {
    void (*Copy)(uint32_t*, const uint32_t*, int, uint32_t);
    void (*CopyKeyed)(uint32_t*, const uint32_t*, int, uint32_t);
    // The last two arguments are the alpha and the key. The kernels without a key take one too, to
    // share the type, and ignore it.
    TRowKernel Constant, ConstantKeyed, Premultiplied, PremultipliedKeyed;
    // Over takes the coverage from each source pixel's alpha, OverConstant from the constant
    // alone; neither has a key.
    TRowKernel Over, OverConstant; // bitmaps: all four channels
    void (*Read24)(uint32_t*, const uint8_t*, int);
    // The last argument is the number of pixels that may be read from the source row.
    void (*Gather)(uint32_t*, const uint32_t*, const int*, int, int);
    // The last argument is the column of the plan at which this run begins.
    void (*Gather24)(uint32_t*, const uint8_t*, const int*, int, const TGather24Plan&, int);
    void (*Copy32)(uint32_t*, const uint32_t*, int);
};

// One level's table: the screen's kernels, then the bitmaps'.
#define KX_KERNELS(Copy, Constant, Premultiplied, Read24, Gather, Gather24, Copy32)                         \
    {Copy<false>,                       Copy<true>,                                                   \
     Constant<false>,                   Constant<true>,                                               \
     Premultiplied<false, false, true>, Premultiplied<true, false, true>,                             \
     Premultiplied<false, true, true>,  Premultiplied<false, true, false>, Read24, Gather, Gather24, Copy32}

// Declared ahead because the tables below need the addresses, while the definitions follow in the
// second unnamed namespace.
void CopyRow32Scalar(uint32_t* dst, const uint32_t* src, int count);
#if defined(__SSE2__)
void CopyRow32Sse2(uint32_t* dst, const uint32_t* src, int count);
#endif
void ReadRow24Scalar(uint32_t* dst, const uint8_t* src, int count);
void GatherRowScalar(uint32_t* dst, const uint32_t* src, const int* map, int count, int limit);
void GatherRow24Scalar(uint32_t* dst, const uint8_t* src, const int* map, int count, const TGather24Plan&, int);
#if defined(KX_HAVE_AVX2)
void ReadRow24Shuffle(uint32_t* dst, const uint8_t* src, int count);
void GatherRowPermute(uint32_t* dst, const uint32_t* src, const int* map, int count, int limit);
void GatherRow24Shuffle(uint32_t* dst, const uint8_t* src, const int* map, int count, const TGather24Plan& plan,
                        int first);
void CopyRow32Avx2(uint32_t* dst, const uint32_t* src, int count);
// The two block copies are not in the table: CopyRows32 and CopySpansRows32 call them directly
// when the level is AVX2.
void CopyRows32Avx2(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* src, ptrdiff_t srcPitch, int count, int rows);
void CopySpansRows32Avx2(uint8_t* dst, ptrdiff_t dstPitch, const uint32_t* src, const TPixelSpan* spans, int nSpans,
                         int rows);
#endif

const TKernels kScalar =
    KX_KERNELS(CopyOpaque, Constant, Premultiplied, ReadRow24Scalar, GatherRowScalar, GatherRow24Scalar,
               CopyRow32Scalar);
#if defined(__SSE2__)
// The 24-bit readers and the gather stay scalar at this level, because SSE2 has no byte shuffle
// and no permutation by variable index.
const TKernels kSse2 =
    KX_KERNELS(CopyOpaqueSimd, ConstantSimd, PremultipliedSimd, ReadRow24Scalar, GatherRowScalar, GatherRow24Scalar,
               CopyRow32Sse2);
#endif
#if defined(KX_HAVE_AVX2)
const TKernels kAvx2 =
    KX_KERNELS(CopyOpaqueAvx2, ConstantAvx2, PremultipliedAvx2, ReadRow24Shuffle, GatherRowPermute, GatherRow24Shuffle,
               CopyRow32Avx2);
#endif
#undef KX_KERNELS

// The highest level that is both compiled in and runnable. AVX2 is asked of the processor; SSE2
// needs no question, since the compiler was already allowed to use it everywhere.
TKernelLevel BestLevel() {
#if defined(KX_HAVE_AVX2)
    if (__builtin_cpu_supports("avx2")) return klAvx2;
#endif
#if defined(__SSE2__)
    return klSse2;
#else
    return klScalar;
#endif
}

// The two must change together: the block copies decide by Level, the other functions go through
// K.
struct TDispatch {
    TKernelLevel Level;
    const TKernels* K;
};

// The first call chooses the best level, and the language makes that initialisation run once even
// when threads race for it. The reference is to the live record, so a later SetKernelLevel takes
// effect for the following calls.
TDispatch& Dispatch() {
    static TDispatch d = [] {
        TDispatch x{klScalar, &kScalar};
        TKernelLevel best = BestLevel();
#if defined(KX_HAVE_AVX2)
        if (best == klAvx2) return TDispatch{klAvx2, &kAvx2};
#endif
#if defined(__SSE2__)
        if (best >= klSse2) return TDispatch{klSse2, &kSse2};
#endif
        return x;
    }();
    return d;
}

} // namespace

TKernelLevel KernelLevel() { return Dispatch().Level; }

// Lowers the request to what the processor can run and returns the level in force: klAvx2 asked
// for on a processor without it gives klSse2. The record is rewritten without a lock, so switch
// levels while no other thread is working on rows.
TKernelLevel SetKernelLevel(TKernelLevel level) {
    TKernelLevel best = BestLevel();
    if (level > best) level = best;
    TDispatch& d = Dispatch();
    // Starts from the scalar table, which exists in any build, and then climbs as far as the
    // request and the compiled levels allow.
    d.Level = klScalar;
    d.K = &kScalar;
#if defined(__SSE2__)
    if (level >= klSse2) d = {klSse2, &kSse2};
#endif
#if defined(KX_HAVE_AVX2)
    if (level >= klAvx2) d = {klAvx2, &kAvx2};
#endif
    return d.Level;
}

// Blends into a bitmap, where the destination's alpha is blended along with its colours. The key
// passed on is 0 and unused, as both kernels are unkeyed.
void BlendRowOver(uint32_t* dst, const uint32_t* src, int count, uint32_t constantAlpha, bool perPixel) {
    if (constantAlpha == 0) return;
    uint32_t ca = constantAlpha > 255 ? 255 : constantAlpha;
    (perPixel ? Dispatch().K->Over : Dispatch().K->OverConstant)(dst, src, count, ca, 0);
}

namespace {

// Row copies for rows that do not overlap. The library memcpy switches to
// string moves on long rows, which stall when source and destination share
// their offset within a page (both bitmaps page-aligned); plain vector moves
// do not.
void CopyRow32Scalar(uint32_t* dst, const uint32_t* src, int count) {
    for (int i = 0; i < count; ++i) dst[i] = src[i];
}

#if defined(__SSE2__)
void CopyRow32Sse2(uint32_t* dst, const uint32_t* src, int count) {
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 4));
        __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 8));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 12));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 8), c);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 12), d);
    }
    for (; i + 4 <= count; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
    for (; i < count; ++i) dst[i] = src[i];
}
#endif

#if defined(KX_HAVE_AVX2)
// Stores aligned to 32 bytes once the head is done: a store that splits a
// cache line costs two.
// The row body of CopyRow32Avx2 and CopyRows32Avx2, without the
// vzeroupper each of them does once on leaving.
__attribute__((target("avx2"), always_inline)) inline void copyRow32Avx2(uint32_t* dst, const uint32_t* src,
                                                                          int count) {
    int i = 0;
    // Sixteen pixels leave room for the eight-pixel head and for the closing move, which steps
    // back to count - 8.
    if (count >= 16) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src)));
        // Pixels to the next 32-byte boundary: a destination 20 bytes past one needs 12 bytes, so
        // the loop starts at pixel 3. The head already wrote pixels 0 to 7 and the result is at
        // most 7, so no gap opens; the overlap is written twice with the same values.
        i = int((32 - (reinterpret_cast<uintptr_t>(dst) & 31)) & 31) / 4;
        if (reinterpret_cast<uintptr_t>(dst) & 3) i = 8; // not pixel-aligned: no alignment to gain
        for (; i + 32 <= count; i += 32) {
            __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
            __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + 8));
            __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + 16));
            __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + 24));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), a);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 8), b);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 16), c);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 24), d);
        }
        for (; i + 8 <= count; i += 8) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)));
        }
        // The last eight pixels in one move, overlapping what is done.
        if (i < count)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + count - 8),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + count - 8)));
        return;
    }
    // Short rows, fewer than 16 pixels, go by fours and then singly.
    for (; i + 4 <= count; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
    for (; i < count; ++i) dst[i] = src[i];
}

__attribute__((target("avx2"))) void CopyRow32Avx2(uint32_t* dst, const uint32_t* src, int count) {
    copyRow32Avx2(dst, src, count);
    _mm256_zeroupper();
}

// Pitches are in bytes and independent of count, so either side may have padding after its pixels.
// The upper register halves are cleared once for the block instead of once a row.
__attribute__((target("avx2"))) void CopyRows32Avx2(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* src,
                                                    ptrdiff_t srcPitch, int count, int rows) {
    for (int j = 0; j < rows; ++j, dst += dstPitch, src += srcPitch)
        copyRow32Avx2(reinterpret_cast<uint32_t*>(dst), reinterpret_cast<const uint32_t*>(src), count);
    _mm256_zeroupper();
}

// Lays the same packed source pixels into each row. The source holds the spans one after another:
// for spans 2..5 and 10..14 (end excluded), source pixels 0 to 2 go to columns 2 to 4 and pixels 3
// to 6 to columns 10 to 13.
__attribute__((target("avx2"))) void CopySpansRows32Avx2(uint8_t* dst, ptrdiff_t dstPitch, const uint32_t* src,
                                                         const TPixelSpan* spans, int nSpans, int rows) {
    for (int j = 0; j < rows; ++j, dst += dstPitch) {
        auto* row = reinterpret_cast<uint32_t*>(dst);
        // Back to the first source pixel for each row; src itself does not move.
        const uint32_t* from = src;
        for (int k = 0; k < nSpans; ++k) {
            const int n = spans[k].X1 - spans[k].X0;
            copyRow32Avx2(row + spans[k].X0, from, n);
            from += n;
        }
    }
    _mm256_zeroupper();
}
#endif

void ReadRow24Scalar(uint32_t* dst, const uint8_t* src, int count) {
    int i = 0;
    // Four pixels from three words: B0 G0 R0 B1 | G1 R1 B2 G2 | R2 B3 G3 R3.
    for (; i + 4 <= count; i += 4, src += 12) {
        uint32_t w[3];
        // Copied rather than read through a word pointer, since a 24-bit row need not be aligned
        // to four bytes. The shifts below count on little-endian words.
        std::memcpy(w, src, 12);
        dst[i] = w[0] & kRGB;
        dst[i + 1] = (w[0] >> 24) | ((w[1] & 0xFFFFu) << 8);
        dst[i + 2] = (w[1] >> 16) | ((w[2] & 0xFFu) << 16);
        dst[i + 3] = w[2] >> 8;
    }
    for (; i < count; ++i, src += 3) dst[i] = uint32_t(src[0]) | (uint32_t(src[1]) << 8) | (uint32_t(src[2]) << 16);
}

#if defined(KX_HAVE_AVX2)
// Four pixels per byte shuffle, on 128-bit registers only, so the upper
// halves stay clear. A load takes 16 bytes, so the last pixels go singly.
__attribute__((target("avx2"))) void ReadRow24Shuffle(uint32_t* dst, const uint8_t* src, int count) {
    // Each -1 makes the shuffle write a zero byte, which becomes the pixel's empty top byte.
    const __m128i order = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    int i = 0;
    // Four pixels are used but 16 bytes are loaded, more than five pixels hold; asking for six (18
    // bytes) keeps the load inside the row.
    for (; i + 6 <= count; i += 4, src += 12)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)), order));
    ReadRow24Scalar(dst + i, src, count - i);
}
#endif

// The map's entries are used as indices without a check, so each has to lie within the source row.
void GatherRowScalar(uint32_t* dst, const uint32_t* src, const int* map, int count, int) {
    for (int i = 0; i < count; ++i) dst[i] = src[map[i]];
}

#if defined(KX_HAVE_AVX2)
// A stretch that does not shrink takes eight pixels from at most eight
// neighbours: one load of those and a permutation. Other runs of the map
// (shrinking, or too near the row's end for the load) go singly.
__attribute__((target("avx2"))) void GatherRowPermute(uint32_t* dst, const uint32_t* src, const int* map, int count,
                                                      int limit) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        // Only the two ends of the eight are looked at, so the map must run in one direction
        // between them; rising and falling (mirrored) runs both work. An entry outside the ends
        // would have its index cut to three bits and pick a wrong pixel.
        const int a = map[i], b = map[i + 7];
        const int base = a < b ? a : b;
        if ((a < b ? b - a : a - b) > 7 || base + 8 > limit) {
            for (int k = 0; k < 8; ++k) dst[i + k] = src[map[i + k]];
            continue;
        }
        // Indices relative to the lowest neighbour: the map 10, 10, 11, 11, 12, 12, 13, 13 becomes
        // 0, 0, 1, 1, 2, 2, 3, 3 over a load that starts at pixel 10.
        const __m256i idx = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(map + i)),
                                             _mm256_set1_epi32(base));
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + base));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_permutevar8x32_epi32(v, idx));
    }
    for (; i < count; ++i) dst[i] = src[map[i]];
}
#endif

inline uint32_t pixel24(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16); }

void GatherRow24Scalar(uint32_t* dst, const uint8_t* src, const int* map, int count, const TGather24Plan&, int) {
    for (int i = 0; i < count; ++i) dst[i] = pixel24(src + size_t(map[i]) * 3);
}

#if defined(KX_HAVE_AVX2)
// Four columns per byte shuffle of one 16-byte load, as the plan says. The
// plan's fours start at its first column: a run that starts between them
// takes its columns up to the next four singly, and so does its tail.
__attribute__((target("avx2"))) void GatherRow24Shuffle(uint32_t* dst, const uint8_t* src, const int* map, int count,
                                                        const TGather24Plan& plan, int first) {
    // Columns up to the plan's next four. With first = 6 and count = 20, lead is 2, q0 is 2, four
    // fours follow and two columns are left for the tail. A run that ends before the next four is
    // all lead.
    const int lead = std::min(count, (4 - first % 4) % 4);
    for (int i = 0; i < lead; ++i) dst[i] = pixel24(src + size_t(map[i]) * 3);
    const int q0 = (first + lead) / 4, quads = (count - lead) / 4;
    for (int q = 0; q < quads; ++q) {
        // The plan is indexed from its own first column, but map and dst from the start of this
        // run, so the caller passes a map pointer already advanced by first.
        const int32_t at = plan.Offsets[size_t(q0 + q)];
        uint32_t* out = dst + lead + q * 4;
        const int* m = map + lead + q * 4;
        if (at < 0) {
            for (int k = 0; k < 4; ++k) out[k] = pixel24(src + size_t(m[k]) * 3);
            continue;
        }
        const __m128i picks =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(plan.Controls.data() + size_t(q0 + q) * 16));
        // Reads 16 bytes without a test, because PlanGather24 gave an offset only to fours whose
        // load stays in the row. The row must therefore be at least as long as the limit the plan
        // was made with.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(v, picks));
    }
    for (int i = lead + quads * 4; i < count; ++i) dst[i] = pixel24(src + size_t(map[i]) * 3);
}
#endif

} // namespace

// Prepares the whole fours of the map; up to three columns after them get no entry and are read
// singly. The limit is the source row's length in pixels. The entries of a four may come in any
// order, since their lowest and highest are both searched.
void PlanGather24(const int* map, int count, int limit, TGather24Plan& plan) {
    const int quads = count / 4;
    // Each four gets its offset, and its picks when it has one, so nothing
    // of a plan made before is left to clear; the picks of a four that goes
    // singly are never read.
    plan.Offsets.resize(size_t(quads));
    plan.Controls.resize(size_t(quads) * 16);
    int32_t* offsets = plan.Offsets.data();
    uint8_t* controls = plan.Controls.data();
    for (int q = 0; q < quads; ++q) {
        const int* m = map + q * 4;
        int lo = m[0], hi = m[0];
        for (int k = 1; k < 4; ++k) lo = std::min(lo, m[k]), hi = std::max(hi, m[k]);
        // Five pixels fill 15 of the 16 bytes; the load must not pass the row.
        if (hi - lo > 4 || size_t(lo) * 3 + 16 > size_t(limit) * 3) {
            // Marks a four to be read pixel by pixel. With a limit of 100 pixels (300 bytes), a
            // lowest column of 94 still fits, 282 + 16 = 298, while 95 would reach byte 301.
            offsets[q] = -1;
            continue;
        }
        offsets[q] = lo * 3;
        // A column's three bytes, then a pick of none for the alpha byte.
        uint8_t* picks = controls + size_t(q) * 16;
        for (int k = 0; k < 4; ++k, picks += 4) {
            // Byte position of the column within the load. For columns 7, 7, 8, 9 the offset is 21
            // and the positions are 0, 0, 3, 6. At the widest spread of 4 the last byte picked is
            // 14.
            const uint8_t b = uint8_t((m[k] - lo) * 3);
            picks[0] = b, picks[1] = uint8_t(b + 1), picks[2] = uint8_t(b + 2), picks[3] = 0x80;
        }
    }
}

// The plan must come from PlanGather24 for the same map, counted from its first column. The scalar
// kernel ignores the plan, so a mismatch would show only at the AVX2 level.
void GatherRow24(uint32_t* dst, const uint8_t* src, const int* map, int count, const TGather24Plan& plan, int first) {
    Dispatch().K->Gather24(dst, src, map, count, plan, first);
}

void ReadRow24(uint32_t* dst, const uint8_t* src, int count) { Dispatch().K->Read24(dst, src, count); }

// Copies all four bytes of a pixel, alpha included, where CopyRowOpaque clears the top byte.
void CopyRow32(uint32_t* dst, const uint32_t* src, int count) { Dispatch().K->Copy32(dst, src, count); }

void CopyRows32(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* src, ptrdiff_t srcPitch, int count, int rows) {
    const TDispatch& d = Dispatch();
#if defined(KX_HAVE_AVX2)
    // Handing over the whole block saves a call through the table and a clearing of the registers
    // for each row.
    if (d.Level == klAvx2) {
        CopyRows32Avx2(dst, dstPitch, src, srcPitch, count, rows);
        return;
    }
#endif
    const auto copy = d.K->Copy32;
    for (int j = 0; j < rows; ++j, dst += dstPitch, src += srcPitch)
        copy(reinterpret_cast<uint32_t*>(dst), reinterpret_cast<const uint32_t*>(src), count);
}

// Span ends are exclusive and the source is packed without gaps, so it must hold as many pixels as
// the spans are wide together. It is read again for each row.
void CopySpansRows32(uint8_t* dst, ptrdiff_t dstPitch, const uint32_t* src, const TPixelSpan* spans, int nSpans,
                     int rows) {
    const TDispatch& d = Dispatch();
#if defined(KX_HAVE_AVX2)
    if (d.Level == klAvx2) {
        CopySpansRows32Avx2(dst, dstPitch, src, spans, nSpans, rows);
        return;
    }
#endif
    const auto copy = d.K->Copy32;
    for (int j = 0; j < rows; ++j, dst += dstPitch) {
        auto* row = reinterpret_cast<uint32_t*>(dst);
        const uint32_t* from = src;
        for (int k = 0; k < nSpans; ++k) {
            const int n = spans[k].X1 - spans[k].X0;
            copy(row + spans[k].X0, from, n);
            from += n;
        }
    }
}

// The limit is the number of source pixels that may be read; it keeps the eight-pixel load of the
// AVX2 kernel inside the row. The map should run in one direction within each eight.
void GatherRow(uint32_t* dst, const uint32_t* src, const int* map, int count, int limit) {
    Dispatch().K->Gather(dst, src, map, count, limit);
}

void FillRow(uint32_t* dst, int count, uint32_t pixel) {
    for (int i = 0; i < count; ++i) dst[i] = pixel;
}

void CopyRowOpaque(uint32_t* dst, const uint32_t* src, int count) { Dispatch().K->Copy(dst, src, count, 0); }

void BlendRowConstant(uint32_t* dst, const uint32_t* src, int count, uint32_t alpha) {
    // Full alpha is a plain copy and need not read the destination.
    if (alpha >= 255) return CopyRowOpaque(dst, src, count);
    if (alpha == 0) return;
    Dispatch().K->Constant(dst, src, count, alpha, 0);
}

void BlendRowPremultiplied(uint32_t* dst, const uint32_t* src, int count, uint32_t constantAlpha) {
    if (constantAlpha == 0) return;
    // Clamped because the kernels compute 255 - alpha, which would wrap around for anything
    // larger.
    Dispatch().K->Premultiplied(dst, src, count, constantAlpha > 255 ? 255 : constantAlpha, 0);
}

void CopyRowOpaqueKeyed(uint32_t* dst, const uint32_t* src, int count, uint32_t key) {
    // The kernels compare colour bits alone, so a key with anything left in its top byte would
    // match no pixel.
    Dispatch().K->CopyKeyed(dst, src, count, key & kRGB);
}

void BlendRowConstantKeyed(uint32_t* dst, const uint32_t* src, int count, uint32_t alpha, uint32_t key) {
    if (alpha >= 255) return CopyRowOpaqueKeyed(dst, src, count, key);
    if (alpha == 0) return;
    Dispatch().K->ConstantKeyed(dst, src, count, alpha, key & kRGB);
}

// The key is compared with the source pixel as stored, before the constant alpha scales it, so the
// same pixels are left out whatever the alpha.
void BlendRowPremultipliedKeyed(uint32_t* dst, const uint32_t* src, int count, uint32_t constantAlpha,
                                uint32_t key) {
    if (constantAlpha == 0) return;
    Dispatch().K->PremultipliedKeyed(dst, src, count, constantAlpha > 255 ? 255 : constantAlpha, key & kRGB);
}

} // namespace kx::gdi
