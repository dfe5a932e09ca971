// TkxBitmap drawing on 1920 x 1080 images, each beside a baseline measured in
// the same run: pixman compositing the same pixels in one pass (for alpha
// drawing its premultiplied OVER), a memcpy of the destination's bytes, or
// for tiling also a pass that only writes them.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "bitmap/kxeffbmp.h"

namespace {

using namespace kx;

constexpr int kW = 1920, kH = 1080;
constexpr int kSmallW = 1280, kSmallH = 720;

void fill(TkxBitmap& b, int w, int h, uint32_t seed, bool premultiplied) {
    b.SetSize(w, h);
    std::mt19937 rng(seed);
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        uint32_t v = rng();
        if (premultiplied) {
            uint32_t a = v >> 24;
            auto c = [&](int s) { return (((v >> s) & 0xFF) * a / 255) << s; };
            v = (a << 24) | c(16) | c(8) | c(0);
        }
        b.Bits()[i] = v;
    }
}

pixman_image_t* pix(TkxBitmap& b) {
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, b.Width(), b.Height(), b.Bits(), b.Width() * 4);
}

void setBytes(benchmark::State& state) { state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 4); }

// TkxBitmap's alpha drawing is a straight-alpha mix, (s * a + d * (256 - a))
// div 256 on every byte: one pass over source and destination. The baseline
// is pixman's premultiplied OVER, its one-pass blend of the same bytes; the
// same mix written in pixman (the colour OVER through the alpha as a mask)
// runs as two passes, IN then OVER, and would flatter.
void AlphaBaseline(benchmark::State& state) {
    TkxBitmap src, dst;
    fill(src, kW, kH, 1, true);
    fill(dst, kW, kH, 2, false);
    pixman_image_t *s = pix(src), *d = pix(dst);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, kW, kH);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(s);
    pixman_image_unref(d);
    setBytes(state);
}
BENCHMARK(AlphaBaseline)->Name("AlphaDraw/Baseline_pixman_over")->Unit(benchmark::kMicrosecond);

void AlphaKx(benchmark::State& state) {
    TkxBitmap src, dst;
    fill(src, kW, kH, 1, true);
    fill(dst, kW, kH, 2, false);
    src.FAlphaBlend = true;
    for (auto _ : state) {
        src.Draw(&dst, 0, 0);
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK(AlphaKx)->Name("AlphaDraw/kx_straight_alpha")->Unit(benchmark::kMicrosecond);

void CopyBaseline(benchmark::State& state) {
    TkxBitmap src, dst;
    fill(src, kW, kH, 3, false);
    fill(dst, kW, kH, 4, false);
    for (auto _ : state) {
        std::memcpy(dst.Bits(), src.Bits(), size_t(kW) * kH * 4);
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK(CopyBaseline)->Name("OpaqueDraw/Baseline_memcpy")->Unit(benchmark::kMicrosecond);

void CopyKx(benchmark::State& state) {
    TkxBitmap src, dst;
    fill(src, kW, kH, 3, false);
    fill(dst, kW, kH, 4, false);
    for (auto _ : state) {
        src.Draw(&dst, 0, 0);
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK(CopyKx)->Name("OpaqueDraw/kx")->Unit(benchmark::kMicrosecond);

void TileBaseline(benchmark::State& state) {
    TkxBitmap src, dst;
    fill(src, kW, kH, 5, false);
    fill(dst, kW, kH, 6, false);
    for (auto _ : state) {
        std::memcpy(dst.Bits(), src.Bits(), size_t(kW) * kH * 4);
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK(TileBaseline)->Name("Tile/Baseline_memcpy")->Unit(benchmark::kMicrosecond);

// Tiling reads a tile and writes the whole destination: its limit is a pass
// that only writes, filling the destination's bytes.
void TileWriteOnly(benchmark::State& state) {
    TkxBitmap dst;
    fill(dst, kW, kH, 6, false);
    uint32_t v = 0x10203040;
    for (auto _ : state) {
        std::fill_n(dst.Bits(), size_t(kW) * kH, v++);
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK(TileWriteOnly)->Name("TileVsWriteOnly/Baseline_fill")->Unit(benchmark::kMicrosecond);

void TileKx(benchmark::State& state) {
    TkxBitmap tile, dst;
    fill(tile, 64, 64, 5, false);
    fill(dst, kW, kH, 6, false);
    for (auto _ : state) {
        tile.Tile(&dst, TRect{0, 0, kW, kH}, TRect{0, 0, 64, 64});
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK(TileKx)->Name("Tile/kx_64x64")->Unit(benchmark::kMicrosecond);
BENCHMARK(TileKx)->Name("TileVsWriteOnly/kx_64x64")->Unit(benchmark::kMicrosecond);

void StretchBaseline(benchmark::State& state) {
    TkxBitmap src, dst;
    fill(src, kSmallW, kSmallH, 7, false);
    fill(dst, kW, kH, 8, false);
    pixman_image_t *s = pix(src), *d = pix(dst);
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(double(kSmallW) / kW),
                                pixman_double_to_fixed(double(kSmallH) / kH));
    pixman_image_set_transform(s, &t);
    pixman_image_set_filter(s, PIXMAN_FILTER_NEAREST, nullptr, 0);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, kW, kH);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(s);
    pixman_image_unref(d);
    setBytes(state);
}
BENCHMARK(StretchBaseline)->Name("StretchDraw/Baseline_pixman_nearest")->Unit(benchmark::kMicrosecond);

void StretchKx(benchmark::State& state) {
    TkxBitmap src, dst;
    fill(src, kSmallW, kSmallH, 7, false);
    fill(dst, kW, kH, 8, false);
    for (auto _ : state) {
        src.Draw(&dst, TRect{0, 0, kW, kH});
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK(StretchKx)->Name("StretchDraw/kx_1.5x")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
