// Composing a full 1280 x 1024 screen of twenty overlapping windows, beside a
// memcpy of the screen's bytes.
#include "platform/display/Compositor.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace kx;

constexpr Integer kW = 1280, kH = 1024;

struct TScene {
    std::vector<std::vector<uint32_t>> Pixels;
    std::vector<TCompositorLayer> Layers;

    TScene() {
        std::mt19937 rng(20);
        for (int i = 0; i < 20; ++i) {
            Integer w = 300 + (i * 37) % 400, h = 220 + (i * 53) % 300;
            Integer x = (i * 61) % (kW - w), y = (i * 43) % (kH - h);
            Pixels.emplace_back(size_t(w) * h);
            std::vector<uint32_t>& px = Pixels.back();
            TCompositorLayer l;
            l.Window = reinterpret_cast<HWND>(uintptr_t(i + 1));
            l.Bounds = Bounds(x, y, w, h);
            l.Surface = TSurface{px.data(), w, h, w};
            if (i % 5 == 2) {
                // A shadowed pop-up: opaque inside, a soft premultiplied rim.
                l.PerPixelAlpha = true;
                for (Integer yy = 0; yy < h; ++yy)
                    for (Integer xx = 0; xx < w; ++xx) {
                        Integer edge = std::min({xx, yy, w - 1 - xx, h - 1 - yy});
                        uint32_t a = edge >= 16 ? 255 : uint32_t(edge * 16);
                        uint32_t c = (rng() & 0xFF) * a / 255;
                        px[size_t(yy) * w + xx] = a << 24 | c << 16 | c << 8 | c;
                    }
            } else {
                for (uint32_t& p : px) p = rng() & 0x00FFFFFF;
                if (i % 5 == 4) l.Alpha = 200;
            }
            Layers.push_back(l);
        }
    }
};

void Compose_Baseline_memcpy(benchmark::State& state) {
    std::vector<uint32_t> src(size_t(kW) * kH, 0x123456), dst(size_t(kW) * kH);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * 4);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size()) * 4);
}
BENCHMARK(Compose_Baseline_memcpy)->Name("Compose/Baseline_memcpy");

void Compose_twenty_windows(benchmark::State& state) {
    TScene scene;
    TCompositor compositor(kW, kH);
    for (auto _ : state) {
        compositor.DamageAll();
        compositor.Compose(scene.Layers);
        benchmark::DoNotOptimize(compositor.Screen().Bits);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kW) * kH * 4);
}
BENCHMARK(Compose_twenty_windows)->Name("Compose/twenty_windows");

} // namespace

BENCHMARK_MAIN();
