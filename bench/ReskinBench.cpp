// A skin change on a 1920 x 1080 form of N skinned controls, from the skin
// data's two messages through to the last repaint, printed as the time per
// control. Each base's N = 10 form is the baseline of its larger forms, so a
// ratio above 1 is the part of the cost that grows faster than the number of
// controls. The skin's own loading is measured by the skin-load benchmarks;
// here the form hears the messages a load sends, with the built-in skin in
// place. Beside them, the heap each shown skinned control holds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <malloc.h>
#include <string>

#include "controls/SkinCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/testing/Driver.h"
#include "platform/testing/TestDesktop.h"
#include "platform/win/Desktop.h"
#include "skindata/DefaultSkin.h"
#include "skindata/SkinData.h"

namespace {

using namespace kx;

constexpr Integer kW = 1920, kH = 1080;
// 1000 cells of 76 x 27 fill the screen: 25 across, 40 down.
constexpr Integer kColumns = 25, kCellW = 76, kCellH = 27;

// The form skinner's part in a skin change: every skinned control of the
// form hears of it, before the skin is cleared and after the new one is in
// place.
class TReskinForm : public TForm {
public:
    using TForm::TForm;

    void Reskin(TkxSkinData* Skin) {
        for (bool before : {true, false})
            for (Integer i = 0; i < ControlCount(); ++i) {
                TControl* c = Controls(i);
                if (auto* w = dynamic_cast<TkxSkinControl*>(c); w && w->SkinData() == Skin)
                    before ? w->BeforeChangeSkinData() : w->ChangeSkinData();
                else if (auto* g = dynamic_cast<TkxGraphicSkinControl*>(c); g && g->SkinData() == Skin)
                    before ? g->BeforeChangeSkinData() : g->ChangeSkinData();
            }
    }
};

template <class TButtonClass>
void Reskin(benchmark::State& state) {
    const Integer n = Integer(state.range(0));
    test::TTestDesktop desktop;
    Desktop::SetScreenSize(kW, kH);
    auto* form = new TReskinForm(Application());
    form->SetBorderStyle(bsNone);
    form->SetBoundsRect(Bounds(0, 0, kW, kH));
    auto* skin = new TkxSkinData(form);
    LoadDefaultSkin(skin);
    for (Integer i = 0; i < n; ++i) {
        auto* b = new TButtonClass(form);
        b->SetBounds((i % kColumns) * kCellW + 2, (i / kColumns) * kCellH + 2, kCellW - 4, kCellH - 4);
        b->SetCaption("Button");
        b->SetParent(form);
        b->SetSkinData(skin);
    }
    form->Show();
    test::PumpUntilIdle(1 << 20);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        form->Reskin(skin);
        test::PumpUntilIdle(1 << 20);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count() / n);
    }
    state.SetLabel("time per control");
    delete form;
}

void Windowed(benchmark::State& state) { Reskin<TkxSkinButton>(state); }
void Windowless(benchmark::State& state) { Reskin<TkxSkinSpeedButton>(state); }

// Manual time is the time per control, so a count of iterations fixed per
// form keeps every form's run near the same wall time.
void Register(const char* group, void (*run)(benchmark::State&)) {
    for (int n : {10, 100, 1000}) {
        const std::string name = std::string(group) + (n == 10 ? "/Baseline_per_control_N" : "/per_control_N");
        benchmark::RegisterBenchmark(name.c_str(), run)
            ->Arg(n)
            ->Iterations(std::max(10, 3000 / n))
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
}

// The heap a skinned control holds once shown and painted, as malloc
// counts it: the form's controls made and painted, the heap in use before
// and after, over the number of controls. Printed as the counter
// bytes_per_control in the program's log (its time means nothing).
template <class TButtonClass>
void Memory(benchmark::State& state) {
    constexpr Integer n = 500;
    test::TTestDesktop desktop;
    Desktop::SetScreenSize(kW, kH);
    auto* form = new TReskinForm(Application());
    form->SetBorderStyle(bsNone);
    form->SetBoundsRect(Bounds(0, 0, kW, kH));
    auto* skin = new TkxSkinData(form);
    LoadDefaultSkin(skin);
    form->Show();
    test::PumpUntilIdle(1 << 20);
    double perControl = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        for (Integer i = 0; i < n; ++i) {
            auto* b = new TButtonClass(form);
            b->SetBounds((i % kColumns) * kCellW + 2, (i / kColumns) * kCellH + 2, kCellW - 4, kCellH - 4);
            b->SetCaption("Button");
            b->SetParent(form);
            b->SetSkinData(skin);
        }
        test::PumpUntilIdle(1 << 20);
        perControl = (double(mallinfo2().uordblks) - double(before)) / n;
        state.PauseTiming();
        while (form->ControlCount() > 0) delete form->Controls(0);
        test::PumpUntilIdle(1 << 20);
        state.ResumeTiming();
    }
    state.counters["bytes_per_control"] = perControl;
    delete form;
}

const int kRegistered = (Register("ReskinWindowed", Windowed), Register("ReskinWindowless", Windowless),
                         benchmark::RegisterBenchmark("SkinControlMemory/windowed_push_button", Memory<TkxSkinButton>)
                             ->Iterations(1),
                         benchmark::RegisterBenchmark("SkinControlMemory/windowless_speed_button",
                                                      Memory<TkxSkinSpeedButton>)
                             ->Iterations(1),
                         0);

} // namespace

BENCHMARK_MAIN();
