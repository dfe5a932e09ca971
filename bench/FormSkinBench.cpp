// The form skinner on an 800 x 600 form with the built-in skin and 0, 50 or
// 500 skinned buttons (windowed and windowless in turn) that keep their
// places: the whole form's repaint and one step of a live resize, each from
// the request through to the last painted pixel, beside a copy of the
// window's pixels.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "controls/SkinCtrls.h"
#include "forms/Norvane.h"
#include "platform/controls/Forms.h"
#include "platform/testing/Driver.h"
#include "platform/testing/TestDesktop.h"
#include "platform/win/Desktop.h"
#include "skindata/DefaultSkin.h"
#include "skindata/SkinData.h"

namespace {

using namespace kx;

constexpr Integer kW = 800, kH = 600;
// 500 cells of 30 x 24: 25 across, 20 down, inside the client area.
constexpr Integer kColumns = 25, kCellW = 30, kCellH = 24;

struct TSkinnedForm {
    test::TTestDesktop Desktop;
    TForm* Form = nullptr;
    TkxSkinData* Skin = nullptr;
    TkxNorvane* Skinner = nullptr;
    explicit TSkinnedForm(Integer n) {
        Desktop::SetScreenSize(1280, 1024);
        Form = new TForm(Application());
        Form->SetBoundsRect(Bounds(10, 10, kW, kH));
        Skin = new TkxSkinData(Form);
        LoadDefaultSkin(Skin);
        Skinner = new TkxNorvane(Form);
        Skinner->SetSkinData(Skin);
        for (Integer i = 0; i < n; ++i) {
            const Integer x = (i % kColumns) * kCellW + 4, y = (i / kColumns) * kCellH + 4;
            if (i % 2) {
                auto* b = new TkxSkinButton(Form);
                b->SetBounds(x, y, kCellW - 4, kCellH - 4);
                b->SetCaption("B");
                b->SetParent(Form);
                b->SetSkinData(Skin);
            } else {
                auto* b = new TkxSkinSpeedButton(Form);
                b->SetBounds(x, y, kCellW - 4, kCellH - 4);
                b->SetCaption("S");
                b->SetParent(Form);
                b->SetSkinData(Skin);
            }
        }
        Form->Show();
        test::PumpUntilIdle(1 << 20);
    }
    ~TSkinnedForm() { delete Form; }
};

void Baseline(benchmark::State& state) {
    std::vector<uint32_t> a(size_t(kW) * kH, 0x123456), b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::ClobberMemory();
    }
}

void Paint(benchmark::State& state) {
    TSkinnedForm f(Integer(state.range(0)));
    const HWND h = f.Form->WindowHandle();
    for (auto _ : state) {
        RedrawWindow(h, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        test::PumpUntilIdle(1 << 20);
    }
}

// What a whole-form paint of 500 controls can least cost: the same form's
// frame and background alone (a form without controls), and each control
// painting itself once into a bitmap of the client's size.
void PaintOwnParts(benchmark::State& state) {
    TSkinnedForm bare(0), full(500);
    const HWND h = bare.Form->WindowHandle();
    const TRect c = full.Form->ClientRect();
    TBitmap out;
    out.SetPixelFormat(pf32bit);
    out.SetSize(c.Width(), c.Height());
    HDC dc = out.Canvas()->Handle();
    for (auto _ : state) {
        RedrawWindow(h, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        test::PumpUntilIdle(1 << 20);
        for (Integer i = 0; i < full.Form->ControlCount(); ++i) {
            TControl* k = full.Form->Controls(i);
            if (auto* w = dynamic_cast<TWinControl*>(k)) {
                w->PaintTo(dc, k->Left(), k->Top());
                continue;
            }
            const int saved = SaveDC(dc);
            SetWindowOrgEx(dc, -k->Left(), -k->Top(), nullptr);
            IntersectClipRect(dc, 0, 0, k->Width(), k->Height());
            k->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
            RestoreDC(dc, saved);
        }
        benchmark::ClobberMemory();
    }
}

// A live resize's step: the form grows or shrinks by a few pixels and is
// painted again.
void Resize(benchmark::State& state) {
    TSkinnedForm f(Integer(state.range(0)));
    bool grow = true;
    for (auto _ : state) {
        f.Form->SetBounds(10, 10, grow ? kW + 4 : kW, grow ? kH + 3 : kH);
        test::PumpUntilIdle(1 << 20);
        UpdateWindow(f.Form->WindowHandle());
        grow = !grow;
    }
}

// What a form that has nothing to paint costs the checks that find so: an
// UpdateWindow and a look at the queue, as at the end of each pump.
void IdleUpdate(benchmark::State& state) {
    TSkinnedForm f(Integer(state.range(0)));
    const HWND h = f.Form->WindowHandle();
    MSG msg;
    for (auto _ : state) {
        UpdateWindow(h);
        benchmark::DoNotOptimize(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}

// The client background alone, stretched from the skin's 24-bit picture
// into a bitmap of the client's size, beside a copy of that many pixels.
void BackgroundBaseline(benchmark::State& state) {
    TSkinnedForm f(0);
    const TRect c = f.Form->ClientRect();
    std::vector<uint32_t> a(size_t(c.Width()) * size_t(c.Height()), 0x123456), b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::ClobberMemory();
    }
}

void Background(benchmark::State& state) {
    TSkinnedForm f(0);
    const TRect c = f.Form->ClientRect();
    TBitmap out;
    out.SetPixelFormat(pf32bit);
    out.SetSize(c.Width(), c.Height());
    state.SetLabel((f.Skin->FPicture->PixelFormat() == pf24bit ? "24-bit picture, " : "picture not 24-bit, ") +
                   std::to_string(RectWidth(f.Skin->ClRect)) + " x " + std::to_string(RectHeight(f.Skin->ClRect)) +
                   " stretched to " + std::to_string(c.Width()) + " x " + std::to_string(c.Height()));
    for (auto _ : state) {
        f.Skinner->PaintBG(out.Canvas()->Handle());
        benchmark::ClobberMemory();
    }
}

const int kRegistered = [] {
    benchmark::RegisterBenchmark("FormBackground/Baseline_memcpy_output", BackgroundBaseline)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("FormBackground/stretched_from_picture", Background)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("FormPaint/Baseline_memcpy_pixels", Baseline)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("FormResize/Baseline_memcpy_pixels", Baseline)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("FormPaint500VsParts/Baseline_frame_and_each_controls_own_paint", PaintOwnParts)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("FormPaint500VsParts/whole_form_500_controls", Paint)->Arg(500)->Unit(benchmark::kMicrosecond);
    // Controls that keep their places should cost a size step little: the
    // step with 500 of them beside the same step with none.
    benchmark::RegisterBenchmark("FormResize500VsBare/Baseline_step_0_controls", Resize)->Arg(0)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("FormResize500VsBare/step_500_controls", Resize)->Arg(500)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("FormIdleUpdate500VsBare/Baseline_0_controls", IdleUpdate)->Arg(0)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("FormIdleUpdate500VsBare/500_controls", IdleUpdate)->Arg(500)->Unit(benchmark::kMicrosecond);
    for (int n : {0, 50, 500}) {
        benchmark::RegisterBenchmark(("FormPaint/whole_form_" + std::to_string(n) + "_controls").c_str(), Paint)
            ->Arg(n)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("FormResize/step_" + std::to_string(n) + "_controls").c_str(), Resize)
            ->Arg(n)
            ->Unit(benchmark::kMicrosecond);
    }
    return 0;
}();

} // namespace

BENCHMARK_MAIN();
