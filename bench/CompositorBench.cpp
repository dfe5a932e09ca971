// Composing a full 1920 x 1080 screen of twenty overlapping windows, beside a
// memcpy of the screen's bytes: real windows of the window system, and the
// same scene as a bare layer list. And what one button's repaint costs the
// screen: composing its damage after the window system lists it, beside
// composing the whole screen.
#include "platform/display/Compositor.h"

#include <benchmark/benchmark.h>

#include "platform/gdi/Gdi.h"
#include "platform/win/Desktop.h"
#include "platform/win/Windows.h"

#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace kx;

constexpr Integer kW = 1920, kH = 1080;

// Window i of the scene: every fifth from the third is a shadowed pop-up with
// per-pixel alpha, every fifth from the fifth fades at constant alpha 200.
TRect SceneRect(int i) {
    Integer w = 300 + (i * 37) % 400, h = 220 + (i * 53) % 300;
    return Bounds((i * 61) % (kW - w), (i * 43) % (kH - h), w, h);
}
bool ScenePerPixel(int i) { return i % 5 == 2; }
bool SceneConstant(int i) { return i % 5 == 4; }

// Opaque inside, a soft premultiplied rim 16 pixels wide.
void FillShadowed(uint32_t* px, Integer w, Integer h, std::mt19937& rng) {
    for (Integer yy = 0; yy < h; ++yy)
        for (Integer xx = 0; xx < w; ++xx) {
            Integer edge = std::min({xx, yy, w - 1 - xx, h - 1 - yy});
            uint32_t a = edge >= 16 ? 255 : uint32_t(edge * 16);
            uint32_t c = (rng() & 0xFF) * a / 255;
            px[size_t(yy) * w + xx] = a << 24 | c << 16 | c << 8 | c;
        }
}

struct TScene {
    std::vector<std::vector<uint32_t>> Pixels;
    std::vector<TCompositorLayer> Layers;

    TScene() {
        std::mt19937 rng(20);
        for (int i = 0; i < 20; ++i) {
            TRect r = SceneRect(i);
            Integer w = r.Width(), h = r.Height();
            Pixels.emplace_back(size_t(w) * h);
            std::vector<uint32_t>& px = Pixels.back();
            TCompositorLayer l;
            l.Window = reinterpret_cast<HWND>(uintptr_t(i + 1));
            l.Bounds = r;
            l.Surface = TSurface{px.data(), w, h, w};
            if (ScenePerPixel(i)) {
                l.PerPixelAlpha = true;
                FillShadowed(px.data(), w, h, rng);
            } else {
                for (uint32_t& p : px) p = rng() & 0x00FFFFFF;
                if (SceneConstant(i)) l.Alpha = 200;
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

void Compose_twenty_layers(benchmark::State& state) {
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
BENCHMARK(Compose_twenty_layers)->Name("Compose/twenty_layers");

LRESULT BenchProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_ERASEBKGND) {
        RECT r;
        GetClientRect(h, &r);
        HBRUSH b = CreateSolidBrush(COLORREF(GetWindowLongPtr(h, GWLP_USERDATA)));
        FillRect(reinterpret_cast<HDC>(w), &r, b);
        DeleteObject(b);
        return 1;
    }
    return DefWindowProc(h, msg, w, l);
}

void Pump() {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

// The scene as windows of the window system, painted and shown.
void MakeSceneWindows() {
    ResetWindowSystem();
    Desktop::SetScreenSize(kW, kH);
    InstallDesktopCompositor();
    WNDCLASS wc;
    wc.lpfnWndProc = BenchProc;
    wc.lpszClassName = "KxBenchWindow";
    RegisterClass(&wc);
    std::mt19937 rng(20);
    for (int i = 0; i < 20; ++i) {
        TRect r = SceneRect(i);
        bool layered = ScenePerPixel(i) || SceneConstant(i);
        HWND h = CreateWindowEx(layered ? WS_EX_LAYERED : 0, "KxBenchWindow", "", WS_POPUP, r.Left, r.Top, r.Width(),
                                r.Height(), nullptr, nullptr, nullptr, nullptr);
        SetWindowLongPtr(h, GWLP_USERDATA, LONG_PTR(rng() & 0xFFFFFF));
        if (ScenePerPixel(i)) {
            BITMAPINFO bi{};
            bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            bi.bmiHeader.biWidth = r.Width();
            bi.bmiHeader.biHeight = -r.Height();
            bi.bmiHeader.biPlanes = 1;
            bi.bmiHeader.biBitCount = 32;
            void* bits = nullptr;
            HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
            FillShadowed(static_cast<uint32_t*>(bits), r.Width(), r.Height(), rng);
            HDC mem = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(mem, bmp);
            POINT pos{r.Left, r.Top}, src{0, 0};
            SIZE size{r.Width(), r.Height()};
            BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
            UpdateLayeredWindow(h, nullptr, &pos, &size, mem, &src, 0, &blend, ULW_ALPHA);
            SelectObject(mem, old);
            DeleteDC(mem);
            DeleteObject(bmp);
        } else if (SceneConstant(i)) {
            SetLayeredWindowAttributes(h, 0, 200, LWA_ALPHA);
        }
        ShowWindow(h, SW_SHOWNA);
        UpdateWindow(h);
    }
    Pump();
}

// The path GetDC(NULL) and the presenters take: the desktop's windows
// enumerated, their regions and attributes read, the screen composed.
void Compose_twenty_windows(benchmark::State& state) {
    MakeSceneWindows();
    for (auto _ : state) {
        DesktopCompositor().DamageAll();
        benchmark::DoNotOptimize(ComposeScreen().Bits);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kW) * kH * 4);
    ResetWindowSystem();
}
BENCHMARK(Compose_twenty_windows)->Name("Compose/twenty_windows");
BENCHMARK(Compose_twenty_windows)->Name("ComposeOneButton/Baseline_whole_screen");

// A 75 x 23 child of the window at the back repaints and the screen is
// composed again, as a hover does to a button.
void Compose_one_button(benchmark::State& state) {
    MakeSceneWindows();
    HWND back = nullptr;
    for (const TDesktopWindow& w : Desktop::TopLevelWindows())
        if (!w.Layered) {
            back = w.Handle;
            break;
        }
    HWND button = CreateWindowEx(0, "KxBenchWindow", "", WS_CHILD | WS_VISIBLE, 20, 20, 75, 23, back, nullptr, nullptr,
                                 nullptr);
    Pump();
    ComposeScreen();
    uint32_t colour = 0x102030;
    for (auto _ : state) {
        SetWindowLongPtr(button, GWLP_USERDATA, LONG_PTR(colour++ & 0xFFFFFF));
        InvalidateRect(button, nullptr, TRUE);
        UpdateWindow(button);
        benchmark::DoNotOptimize(ComposeScreen().Bits);
        benchmark::ClobberMemory();
    }
    ResetWindowSystem();
}
BENCHMARK(Compose_one_button)->Name("ComposeOneButton/button_repaint_composed");

} // namespace

BENCHMARK_MAIN();
