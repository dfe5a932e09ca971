// The list box at 100,000 items: adding them between BeginUpdate and
// EndUpdate beside adding the same strings to a TStringList, and painting
// the list beside painting one of 100 items (a paint draws only the rows
// that show, so the two should cost about the same).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"
#include "platform/rtl/StringList.h"
#include "platform/testing/Driver.h"
#include "platform/testing/TestDesktop.h"

namespace {

using namespace kx;

constexpr int kItems = 100000;

// The lambda runs once, on the first call, and later calls return the same vector, so both add
// benchmarks insert identical strings.
const std::vector<String>& Strings() {
    static const std::vector<String> s = [] {
        std::vector<String> v;
        v.reserve(kItems);
        for (int i = 0; i < kItems; ++i) v.push_back("List item number " + std::to_string(i));
        return v;
    }();
    return s;
}

// Desktop is declared before the form pointers, so it exists before the constructor body creates
// any window, and it is destroyed only after the destructor body has deleted Form.
struct TListForm {
    test::TTestDesktop Desktop;
    TForm* Form;
    TListBox* List;
    TListForm() {
        Form = new TForm(Application());
        Form->SetBorderStyle(bsNone);
        Form->SetBoundsRect({0, 0, 400, 400});
        List = new TListBox(Form);
        List->SetParent(Form);
        List->SetBoundsRect({10, 10, 390, 390});
        Form->Show();
        // Handles the messages that showing the form queued, so they are not left for a timed
        // section.
        test::PumpUntilIdle();
    }
    ~TListForm() { delete Form; }
    // Appends the first n strings without clearing what the list already holds. n must not exceed
    // kItems, because the vector is indexed without a bounds check.
    void Fill(int n) {
        List->Items()->BeginUpdate();
        for (int i = 0; i < n; ++i) List->Items()->Add(Strings()[size_t(i)]);
        List->Items()->EndUpdate();
    }
};

void AddBaselineStringList(benchmark::State& state) {
    // Fetched ahead of the loop, so building the strings stays out of the measured time.
    const auto& s = Strings();
    for (auto _ : state) {
        // A new list for each iteration starts empty, and it is destroyed after the clock has been
        // read, so freeing it is not counted.
        TStringList list;
        const auto start = std::chrono::steady_clock::now();
        list.BeginUpdate();
        for (const String& t : s) list.Add(t);
        list.EndUpdate();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        benchmark::DoNotOptimize(list.Count());
    }
}

void AddListBox(benchmark::State& state) {
    TListForm f;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        f.Fill(kItems);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        // Emptied after the time is taken. Otherwise the next Fill would add to a list already
        // holding 100,000 items, and pending messages could run inside its measurement.
        f.List->Items()->Clear();
        test::PumpUntilIdle();
    }
}

void Paint(benchmark::State& state) {
    TListForm f;
    f.Fill(int(state.range(0)));
    // Selection and top row both go to the middle: index 50 of 100 items, 50000 of 100,000.
    f.List->SetItemIndex(int(state.range(0)) / 2);
    f.List->SetTopIndex(int(state.range(0)) / 2);
    test::PumpUntilIdle();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        f.List->Repaint();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    }
}

// Initializing this constant registers the benchmarks before main runs them. UseManualTime is
// needed because the functions report their own time, in seconds, through SetIterationTime.
const int kRegistered = [] {
    benchmark::RegisterBenchmark("ListBoxAdd100k/Baseline_TStringList", AddBaselineStringList)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ListBoxAdd100k/ListBox_in_BeginUpdate", AddListBox)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ListBoxPaint/Baseline_100_items", Paint)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ListBoxPaint/100000_items", Paint)->Arg(kItems)->UseManualTime()->Unit(benchmark::kMicrosecond);
    return 0;
}();

} // namespace

BENCHMARK_MAIN();
