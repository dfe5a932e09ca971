// Nine-part skin images of 1920 x 1080 from a 200 x 200 skin picture, 32-bit
// and 24-bit as skin files are, beside a memcpy of the output and pixman's
// nearest-filter composite of the same nine parts; a skinned button and
// speed button of the built-in skin repainting themselves (the button also
// with a caption) at 1920 x 1080, 400 x 120 and 75 x 25, each beside a
// memcpy of what they paint; the window region of a rounded 1920 x 1080 mask
// beside reading its bytes once.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "controls/SkinCtrls.h"
#include "graphics/KXUtilsImages.h"
#include "platform/controls/Forms.h"
#include "platform/testing/Driver.h"
#include "platform/testing/TestDesktop.h"
#include "platform/win/Desktop.h"
#include "skindata/DefaultSkin.h"
#include "skindata/SkinData.h"

namespace {

using namespace kx;

constexpr int kW = 1920, kH = 1080, kS = 200, kB = 20;

// The picture as a 32-bit bitmap, or as the skin reader leaves a 24-bit file.
struct Skin {
    TBitmap Picture;
    explicit Skin(TPixelFormat Format = pf32bit) {
        Picture.SetPixelFormat(pf32bit);
        Picture.SetSize(kS, kS);
        for (int y = 0; y < kS; ++y) {
            auto* row = static_cast<uint32_t*>(Picture.ScanLine(y));
            for (int x = 0; x < kS; ++x) row[x] = 0xFF000000u | uint32_t(x * 977 + y * 131);
        }
        if (Format == pf32bit) return;
        Picture.SetPixelFormat(Format);
        TMemoryStream bytes;
        Picture.SaveToStream(bytes);
        bytes.SetPosition(0);
        Picture.LoadFromStream(bytes);
    }
};

void build(TBitmap& dest, TBitmap& pic, bool stretch) {
    const TRect skinRect{0, 0, kS, kS};
    const TkxNinePartGeometry parts = TkxNinePartGeometry::Border(kS, kS, kB);
    CreateSkinImage(parts, parts.Place(skinRect, kW, kH), &dest, &pic, skinRect, kW, kH, true,
                    {stretch, stretch, stretch, stretch, stretch, kxstFull});
}

void setBytes(benchmark::State& state) { state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 4); }

void MemcpyBaseline(benchmark::State& state) {
    std::vector<uint32_t> a(size_t(kW) * kH, 1), b(size_t(kW) * kH);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
    }
    setBytes(state);
}
BENCHMARK(MemcpyBaseline)->Name("SkinImageVsMemcpy/Baseline_memcpy_output")->Unit(benchmark::kMicrosecond);

void Stretched(benchmark::State& state) {
    Skin s;
    TBitmap dest;
    for (auto _ : state) build(dest, s.Picture, true);
    setBytes(state);
}
BENCHMARK(Stretched)->Name("SkinImageVsMemcpy/stretched")->Unit(benchmark::kMicrosecond);

void Tiled(benchmark::State& state) {
    Skin s;
    TBitmap dest;
    for (auto _ : state) build(dest, s.Picture, false);
    setBytes(state);
}
BENCHMARK(Tiled)->Name("SkinImageVsMemcpy/tiled")->Unit(benchmark::kMicrosecond);

void Stretched24(benchmark::State& state) {
    Skin s(pf24bit);
    TBitmap dest;
    for (auto _ : state) build(dest, s.Picture, true);
    setBytes(state);
}
BENCHMARK(Stretched24)->Name("SkinImageVsMemcpy/stretched_24bit_picture")->Unit(benchmark::kMicrosecond);

void Tiled24(benchmark::State& state) {
    Skin s(pf24bit);
    TBitmap dest;
    for (auto _ : state) build(dest, s.Picture, false);
    setBytes(state);
}
BENCHMARK(Tiled24)->Name("SkinImageVsMemcpy/tiled_24bit_picture")->Unit(benchmark::kMicrosecond);

// The control's own path: its repaint, from the invalidation through its
// paint from the skin's 24-bit picture into the form's surface, at full
// screen, at a dialog's large button and at a dialog's usual one; each size
// beside a memcpy of what the control paints. The form's erasing is not part
// of it: windowless controls are opaque over their parent, and the button is
// a window of its own.
void ControlMemcpyBaseline(benchmark::State& state) {
    const size_t n = size_t(state.range(0)) * size_t(state.range(1));
    std::vector<uint32_t> a(n, 1), b(n);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), n * 4);
        benchmark::DoNotOptimize(b.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n) * 4);
}

template <class TButtonClass>
void ControlPaint(benchmark::State& state, const char* Record, const char* Caption = "") {
    const Integer w = Integer(state.range(0)), h = Integer(state.range(1));
    test::TTestDesktop desktop;
    Desktop::SetScreenSize(kW, kH);
    auto* form = new TForm(Application());
    form->SetBorderStyle(bsNone);
    form->SetBoundsRect(Bounds(0, 0, kW, kH));
    auto* skin = new TkxSkinData(form);
    LoadDefaultSkin(skin);
    auto* button = new TButtonClass(form);
    button->SetBounds(0, 0, w, h);
    button->SetCaption(Caption);
    button->SetParent(form);
    button->SetSkinDataName(Record);
    button->SetSkinData(skin);
    form->Show();
    test::PumpUntilIdle();
    if (button->SkinIndex() < 0) state.SkipWithError("no record for the button");
    for (auto _ : state) {
        button->Repaint();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * w * h * 4);
    delete form;
}
// The tool button's own record is three-part across; its resizable one is
// nine-part, as the push button's.
void ButtonPaint(benchmark::State& state) { ControlPaint<TkxSkinButton>(state, "button"); }
void CaptionedButtonPaint(benchmark::State& state) { ControlPaint<TkxSkinButton>(state, "button", "Button"); }
void SpeedButtonPaint(benchmark::State& state) { ControlPaint<TkxSkinSpeedButton>(state, "resizetoolbutton"); }

const int kControlPaintRegistered = [] {
    for (auto [w, h] : {std::pair{kW, kH}, std::pair{400, 120}, std::pair{75, 25}}) {
        std::string group = "SkinControlPaint";
        if (w != kW) group.append("_").append(std::to_string(w)).append("x").append(std::to_string(h));
        benchmark::RegisterBenchmark((group + "/Baseline_memcpy_output").c_str(), ControlMemcpyBaseline)
            ->Args({w, h})
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((group + "/button_24bit_picture").c_str(), ButtonPaint)
            ->Args({w, h})
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((group + "/captioned_button_24bit_picture").c_str(), CaptionedButtonPaint)
            ->Args({w, h})
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((group + "/speed_button_24bit_picture").c_str(), SpeedButtonPaint)
            ->Args({w, h})
            ->Unit(benchmark::kMicrosecond);
    }
    return 0;
}();

// pixman: each of the nine parts scaled with a nearest filter into place.
void PixmanBaseline(benchmark::State& state) {
    std::vector<uint32_t> src(size_t(kS) * kS), dst(size_t(kW) * kH);
    for (int i = 0; i < kS * kS; ++i) src[size_t(i)] = 0xFF000000u | uint32_t(i * 977);
    pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kS, kS, src.data(), kS * 4);
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, dst.data(), kW * 4);
    pixman_image_set_filter(s, PIXMAN_FILTER_NEAREST, nullptr, 0);
    const int sx[4] = {0, kB, kS - kB, kS}, dx[4] = {0, kB, kW - kB, kW};
    const int sy[4] = {0, kB, kS - kB, kS}, dy[4] = {0, kB, kH - kB, kH};
    for (auto _ : state) {
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const int sw = sx[i + 1] - sx[i], sh = sy[j + 1] - sy[j];
                const int dw = dx[i + 1] - dx[i], dh = dy[j + 1] - dy[j];
                pixman_transform_t t;
                pixman_transform_init_scale(&t, pixman_double_to_fixed(double(sw) / dw),
                                            pixman_double_to_fixed(double(sh) / dh));
                pixman_image_set_transform(s, &t);
                // Source origin in the scaled space.
                const int ox = int(double(sx[i]) * dw / sw), oy = int(double(sy[j]) * dh / sh);
                pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, ox, oy, 0, 0, dx[i], dy[j], dw, dh);
            }
        benchmark::DoNotOptimize(dst.data());
    }
    pixman_image_unref(s);
    pixman_image_unref(d);
    setBytes(state);
}
BENCHMARK(PixmanBaseline)->Name("SkinImageVsPixman/Baseline_pixman_nearest_nine_parts")->Unit(benchmark::kMicrosecond);
BENCHMARK(Stretched)->Name("SkinImageVsPixman/stretched")->Unit(benchmark::kMicrosecond);
BENCHMARK(Tiled)->Name("SkinImageVsPixman/tiled")->Unit(benchmark::kMicrosecond);

// A black rounded rectangle on white, as a window mask.
struct Mask {
    TBitmap Bitmap;
    Mask() {
        Bitmap.SetPixelFormat(pf24bit);
        Bitmap.SetSize(kW, kH);
        TCanvas* c = Bitmap.Canvas();
        c->Brush()->SetColor(clWhite);
        c->FillRect({0, 0, kW, kH});
        c->Brush()->SetColor(clBlack);
        c->Pen()->SetColor(clBlack);
        c->RoundRect(0, 0, kW, kH, 40, 40);
    }
};

// The least a scan can cost: reading the mask's bytes once, looking for a
// byte value the mask does not hold.
void ReadBaseline(benchmark::State& state) {
    Mask m;
    const size_t rowBytes = size_t(kW) * 3;
    for (auto _ : state) {
        const void* hit = nullptr;
        for (int y = 0; y < kH && !hit; ++y) hit = std::memchr(m.Bitmap.ScanLine(y), 0x77, rowBytes);
        benchmark::DoNotOptimize(hit);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 3);
}
BENCHMARK(ReadBaseline)->Name("SkinRegion/Baseline_memchr_bytes")->Unit(benchmark::kMicrosecond);

void RegionFromMask(benchmark::State& state) {
    Mask m;
    for (auto _ : state) {
        RGNDATA* data = nullptr;
        benchmark::DoNotOptimize(CreateRgnFromBmp(&m.Bitmap, 0, 0, data));
        std::free(data);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 3);
}
BENCHMARK(RegionFromMask)->Name("SkinRegion/CreateRgnFromBmp")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
