// Row kernels shared by the blits, AlphaBlend, the compositor and the skin
// images: blending, and reading 24-bit pixels.
//
// Rounding: every product of two 8-bit values is divided by 255 rounding to
// the nearest integer, Div255(x) = (x + 127) / 255, exactly.
//
// Bitmaps (AlphaBlend), all four channels, alpha included:
//   per-pixel alpha, ca:       s' = Div255(s * ca), out = min(255, s' + Div255(d * (255 - s'.alpha)))
//   constant alpha ca only:    s' = Div255(s * ca), out = min(255, s' + Div255(d * (255 - ca)))
// The screen (compositor): its pixels are 0x00RRGGBB, opaque and, like a
// 32-bit screen of the real system, without alpha; the results carry none.
//   constant alpha a:          out = Div255(s * a + d * (255 - a))
//   premultiplied source, ca:  out = the per-pixel formula above on the colour channels
#pragma once

#include <vector>

#include <cstddef>
#include <cstdint>

namespace kx::gdi {

constexpr uint32_t Div255(uint32_t x) { return (x + 127) / 255; }

// Exact Div255 on the two 16-bit lanes of x (each lane at most 255 * 255).
constexpr uint32_t Div255Lanes(uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Premultiplied source over destination on all four channels, with the
// source's own alpha (perPixel) or the constant alone as the coverage.
void BlendRowOver(uint32_t* dst, const uint32_t* src, int count, uint32_t constantAlpha, bool perPixel);

void FillRow(uint32_t* dst, int count, uint32_t pixel);

// 24-bit pixels (bytes blue, green, red) as 32-bit ones, 0x00RRGGBB: alpha 0,
// as the blits read them.
void ReadRow24(uint32_t* dst, const uint8_t* src, int count);

// A 32-bit row copied as it stands; the rows must not overlap.
void CopyRow32(uint32_t* dst, const uint32_t* src, int count);
// Rows of count 32-bit pixels, each the pitch (in bytes) after the one
// before, copied as CopyRow32 copies each: one loop over the rows, with the
// kernel chosen once. No row may overlap another.
void CopyRows32(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* src, ptrdiff_t srcPitch, int count, int rows);

// Columns [X0, X1) of a row, in pixels.
struct TPixelSpan {
    int X0, X1;
    bool operator==(const TPixelSpan&) const = default;
};
// The pieces of one packed row (src: the spans' pixels one after another)
// put in their spans of each of rows rows, the pitch (in bytes) apart: one
// call for all the spans of a band of a clip, row after row.
void CopySpansRows32(uint8_t* dst, ptrdiff_t dstPitch, const uint32_t* src, const TPixelSpan* spans, int nSpans,
                     int rows);

// dst[i] = src[map[i]]: the columns of a nearest-pixel stretch. The map runs
// one way (it rises or falls), and src[0 .. limit) may be read.
void GatherRow(uint32_t* dst, const uint32_t* src, const int* map, int count, int limit);

// The columns of a nearest-pixel stretch straight from 24-bit pixels
// (src: the row's first pixel; src[0 .. 3 * limit) may be read), as
// ReadRow24 and GatherRow in turn would give them. The plan, made once for
// a map and used for every row, lets four columns whose source pixels lie
// close together come from one load. A run of the planned columns from
// column first on (map and dst at that column) uses the same plan, so the
// boxes of one clip share the plan of their bounds.
struct TGather24Plan {
    std::vector<int32_t> Offsets; // per four columns: the first source byte, or -1 to go singly
    std::vector<uint8_t> Controls; // per four columns: 16 byte picks
};
void PlanGather24(const int* map, int count, int limit, TGather24Plan& plan);
void GatherRow24(uint32_t* dst, const uint8_t* src, const int* map, int count, const TGather24Plan& plan,
                 int first = 0);

// Onto the screen; opaque windows: the surface's alpha byte is ignored.
void CopyRowOpaque(uint32_t* dst, const uint32_t* src, int count);
void BlendRowConstant(uint32_t* dst, const uint32_t* src, int count, uint32_t alpha);
void BlendRowPremultiplied(uint32_t* dst, const uint32_t* src, int count, uint32_t constantAlpha);

// Colour-keyed variants: source pixels whose 0xRRGGBB equals key are not drawn.
void CopyRowOpaqueKeyed(uint32_t* dst, const uint32_t* src, int count, uint32_t key);
void BlendRowConstantKeyed(uint32_t* dst, const uint32_t* src, int count, uint32_t alpha, uint32_t key);
void BlendRowPremultipliedKeyed(uint32_t* dst, const uint32_t* src, int count, uint32_t constantAlpha,
                                uint32_t key);

// The kernels exist as portable code and as SIMD code for the processors
// that have it, with identical results. The best level is chosen at start;
// tests run each level in turn. A level the processor lacks falls back to
// the next lower; the level in effect is returned.
enum TKernelLevel { klScalar, klSse2, klAvx2 };
TKernelLevel SetKernelLevel(TKernelLevel level);
TKernelLevel KernelLevel();

} // namespace kx::gdi
