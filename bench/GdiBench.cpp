// BitBlt, StretchBlt and AlphaBlend on 1920 x 1080 32-bit images, and
// StretchBlt from a 24-bit one, each beside pixman compositing the same pixels
// in the same run.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace {

using namespace kx;

constexpr int kW = 1920, kH = 1080;
// One and a half times the source, 2880 x 1620, so each stretch maps two source pixels to three
// output pixels on both axes.
constexpr int kUpW = kW * 3 / 2, kUpH = kH * 3 / 2;

// One pixel buffer seen two ways: Bmp owns the memory, Dc draws on it through GDI and Pix wraps
// the same bytes for pixman. Both sides of a comparison thus work on the same kind of storage, and
// equal seeds and sizes give equal pixels.
struct TImage {
    HDC Dc = nullptr;
    HBITMAP Bmp = nullptr;
    uint32_t* Bits = nullptr;
    pixman_image_t* Pix = nullptr;
    int W, H;
    // 24 bits: a width whose rows need no padding, so pixman reads the same bytes.
    TImage(int w, int h, bool premultipliedAlpha, uint32_t seed, int bpp = 32) : W(w), H(h) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = w;
        // A negative height makes the rows run top-down, the order in which pixman reads them with
        // the positive strides passed below.
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = WORD(bpp);
        void* bits = nullptr;
        Bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        Bits = static_cast<uint32_t*>(bits);
        Dc = CreateCompatibleDC(nullptr);
        SelectObject(Dc, Bmp);
        std::mt19937 rng(seed);
        if (bpp == 24) {
            // Fills whole 32-bit words, three bytes to a pixel: 272 x 125 pixels are 102000 bytes,
            // or 25500 words.
            for (size_t i = 0; i < size_t(w) * h * 3 / 4; ++i) Bits[i] = rng();
            Pix = pixman_image_create_bits(PIXMAN_r8g8b8, w, h, Bits, w * 3);
            return;
        }
        for (size_t i = 0; i < size_t(w) * h; ++i) {
            uint32_t v = rng();
            if (premultipliedAlpha) {
                uint32_t a = v >> 24;
                // Scales each colour channel by the pixel's alpha, so none exceeds it, as
                // premultiplied blending requires: a channel of 200 at alpha 128 becomes 200 * 128
                // / 255 = 100.
                auto c = [&](int s) { return (((v >> s) & 0xFF) * a / 255) << s; };
                v = (a << 24) | c(16) | c(8) | c(0);
            }
            Bits[i] = v;
        }
        Pix = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, Bits, w * 4);
    }
    ~TImage() {
        // Pix only borrows the bitmap's bits, so it goes before Bmp. Dc goes before Bmp too,
        // because the bitmap is still selected into it.
        pixman_image_unref(Pix);
        DeleteDC(Dc);
        DeleteObject(Bmp);
    }
};

// Counts output pixels at four bytes each, even when the source is 24-bit, so rates within a group
// compare directly. Widening the iteration count first keeps the product in 64 bits.
void setBytes(benchmark::State& state, int w, int h) { state.SetBytesProcessed(int64_t(state.iterations()) * w * h * 4); }

void BitBltBaseline(benchmark::State& state) {
    TImage src(kW, kH, false, 1), dst(kW, kH, false, 2);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, src.Pix, nullptr, dst.Pix, 0, 0, 0, 0, 0, 0, kW, kH);
        benchmark::ClobberMemory();
    }
    setBytes(state, kW, kH);
}
BENCHMARK(BitBltBaseline)->Name("BitBlt/Baseline_pixman_src")->Unit(benchmark::kMicrosecond);

void BitBltKx(benchmark::State& state) {
    TImage src(kW, kH, false, 1), dst(kW, kH, false, 2);
    for (auto _ : state) {
        BitBlt(dst.Dc, 0, 0, kW, kH, src.Dc, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    setBytes(state, kW, kH);
}
BENCHMARK(BitBltKx)->Name("BitBlt/kx_srccopy")->Unit(benchmark::kMicrosecond);

void StretchBaseline(benchmark::State& state) {
    TImage src(kW, kH, false, 3), dst(kUpW, kUpH, false, 4);
    pixman_transform_t t;
    // Pixman's transform maps destination coordinates back to the source, so an enlargement by 1.5
    // takes a scale of 2/3.
    pixman_transform_init_scale(&t, pixman_double_to_fixed(double(kW) / kUpW), pixman_double_to_fixed(double(kH) / kUpH));
    pixman_image_set_transform(src.Pix, &t);
    pixman_image_set_filter(src.Pix, PIXMAN_FILTER_NEAREST, nullptr, 0);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, src.Pix, nullptr, dst.Pix, 0, 0, 0, 0, 0, 0, kUpW, kUpH);
        benchmark::ClobberMemory();
    }
    setBytes(state, kUpW, kUpH);
}
BENCHMARK(StretchBaseline)->Name("StretchBlt/Baseline_pixman_nearest")->Unit(benchmark::kMicrosecond);

void StretchKx(benchmark::State& state) {
    TImage src(kW, kH, false, 3), dst(kUpW, kUpH, false, 4);
    // COLORONCOLOR picks source pixels without averaging them, the counterpart of the baseline's
    // nearest filter.
    SetStretchBltMode(dst.Dc, COLORONCOLOR);
    for (auto _ : state) {
        StretchBlt(dst.Dc, 0, 0, kUpW, kUpH, src.Dc, 0, 0, kW, kH, SRCCOPY);
        benchmark::ClobberMemory();
    }
    setBytes(state, kUpW, kUpH);
}
BENCHMARK(StretchKx)->Name("StretchBlt/kx_coloroncolor_1.5x")->Unit(benchmark::kMicrosecond);

// The skins' pictures are 24-bit: the same stretch from 24-bit rows, beside
// a copy of its output. (Pixman has no fast path for 24-bit sources, so its
// nearest filter would flatter.)
void Stretch24Memcpy(benchmark::State& state) {
    std::vector<uint32_t> a(size_t(kUpW) * kUpH, 1), b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::ClobberMemory();
    }
    setBytes(state, kUpW, kUpH);
}
BENCHMARK(Stretch24Memcpy)->Name("StretchBlt24/Baseline_memcpy_output")->Unit(benchmark::kMicrosecond);

void Stretch24Kx(benchmark::State& state) {
    // The destination stays 32-bit, so the timing includes widening each pixel from three bytes to
    // four.
    TImage src(kW, kH, false, 3, 24), dst(kUpW, kUpH, false, 4);
    SetStretchBltMode(dst.Dc, COLORONCOLOR);
    for (auto _ : state) {
        StretchBlt(dst.Dc, 0, 0, kUpW, kUpH, src.Dc, 0, 0, kW, kH, SRCCOPY);
        benchmark::ClobberMemory();
    }
    setBytes(state, kUpW, kUpH);
}
BENCHMARK(Stretch24Kx)->Name("StretchBlt24/kx_coloroncolor_1.5x")->Unit(benchmark::kMicrosecond);

// A form's background: a small 24-bit picture stretched over the client
// area through the clip of a grid of 500 children (each a hole, the gaps
// between them narrow boxes), beside the same stretch with no clip, which
// writes every pixel the clipped one writes and those of the holes too.
constexpr int kPicW = 272, kPicH = 125, kClientW = 794, kClientH = 568;

// Cuts 25 columns by 20 rows of 26 x 20 holes, spaced 30 x 24, which leaves gaps of 4 pixels.
// Child 27 is in column 2, row 1, and covers 64,28 to 90,48; the last ends at 750,480, inside the
// client area.
void clipToGrid(HDC dc) {
    for (int i = 0; i < 500; ++i) {
        const int x = (i % 25) * 30 + 4, y = (i / 25) * 24 + 4;
        ExcludeClipRect(dc, x, y, x + 26, y + 20);
    }
}

void StretchGrid(benchmark::State& state, bool clipped) {
    TImage src(kPicW, kPicH, false, 7, 24), dst(kClientW, kClientH, false, 8);
    SetStretchBltMode(dst.Dc, COLORONCOLOR);
    // Set once before the loop, so building the clip isn't timed, only drawing through it.
    if (clipped) clipToGrid(dst.Dc);
    for (auto _ : state) {
        StretchBlt(dst.Dc, 0, 0, kClientW, kClientH, src.Dc, 0, 0, kPicW, kPicH, SRCCOPY);
        benchmark::ClobberMemory();
    }
    // Both variants count the full client area, so their rates compare as times do. The clipped
    // one really writes less: the holes take 500 * 520 = 260000 of the 450992 pixels.
    setBytes(state, kClientW, kClientH);
}
BENCHMARK_CAPTURE(StretchGrid, unclipped, false)
    ->Name("StretchBlt24Grid/Baseline_same_stretch_unclipped")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(StretchGrid, clipped, true)->Name("StretchBlt24Grid/kx_through_500_holes")->Unit(benchmark::kMicrosecond);

void AlphaBaseline(benchmark::State& state) {
    TImage src(kW, kH, true, 5), dst(kW, kH, false, 6);
    std::vector<uint32_t> fresh(dst.Bits, dst.Bits + size_t(kW) * kH);
    for (auto _ : state) {
        // The destination isn't restored between passes, so each blends onto the last one's
        // result; the GDI loop below does the same.
        pixman_image_composite32(PIXMAN_OP_OVER, src.Pix, nullptr, dst.Pix, 0, 0, 0, 0, 0, 0, kW, kH);
        benchmark::ClobberMemory();
    }
    setBytes(state, kW, kH);
}
BENCHMARK(AlphaBaseline)->Name("AlphaBlend/Baseline_pixman_over")->Unit(benchmark::kMicrosecond);

void AlphaKx(benchmark::State& state) {
    TImage src(kW, kH, true, 5), dst(kW, kH, false, 6);
    // A constant alpha of 255 leaves the source's own alpha as the only weight. AC_SRC_ALPHA
    // expects premultiplied colours, which is why src is built that way, and makes this the same
    // blend as pixman's OVER.
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    for (auto _ : state) {
        AlphaBlend(dst.Dc, 0, 0, kW, kH, src.Dc, 0, 0, kW, kH, bf);
        benchmark::ClobberMemory();
    }
    setBytes(state, kW, kH);
}
BENCHMARK(AlphaKx)->Name("AlphaBlend/kx_per_pixel")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
