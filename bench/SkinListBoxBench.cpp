// The skinned list box at 100 and at 100,000 items: one scroll step and the
// paint it brings, in the built-in look and with the default skin, beside
// the platform list box doing the same. Only the rows that show are drawn,
// so 100,000 items should cost about what 100 do.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "boxcontrols/SkinBoxCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"
#include "platform/testing/Driver.h"
#include "platform/testing/TestDesktop.h"
#include "skindata/DefaultSkin.h"

namespace {

using namespace kx;

template <class L>
struct TListForm {
    test::TTestDesktop Desktop;
    TForm* Form;
    L* List;
    TkxSkinData* Skin = nullptr;
    TListForm(int n, bool skinned) {
        Form = new TForm(Application());
        Form->SetBorderStyle(bsNone);
        Form->SetBoundsRect({0, 0, 400, 400});
        List = new L(Form);
        List->SetParent(Form);
        List->SetBoundsRect({10, 10, 390, 390});
        if constexpr (std::is_base_of_v<TkxSkinCustomListBox, L>) {
            if (skinned) {
                Skin = new TkxSkinData(Form);
                LoadDefaultSkin(Skin);
                List->SetSkinData(Skin);
            }
        }
        Form->Show();
        List->Items()->BeginUpdate();
        for (int i = 0; i < n; ++i) List->Items()->Add("List item number " + std::to_string(i));
        List->Items()->EndUpdate();
        List->SetItemIndex(n / 2);
        List->SetTopIndex(n / 2);
        test::PumpUntilIdle();
    }
    ~TListForm() { delete Form; }
};

// One step down and back up, each painted at once.
template <class L>
void ScrollAndPaint(benchmark::State& state, bool skinned) {
    TListForm<L> f(int(state.range(0)), skinned);
    const Integer top = f.List->TopIndex();
    bool down = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        f.List->SetTopIndex(down ? top + 1 : top);
        f.List->Repaint();
        test::PumpUntilIdle();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        down = !down;
    }
}

// The skinned list's top index lives in its inner list.
struct TSkinnedList : TkxSkinListBox {
    using TkxSkinListBox::TkxSkinListBox;
    Integer TopIndex() const { return GetTopIndex(); }
    void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, RectWidth(R), RectHeight(R)); }
};

const int kRegistered = [] {
    for (int n : {100, 100000}) {
        const std::string items = std::to_string(n) + "_items";
        benchmark::RegisterBenchmark(("SkinListBoxScroll/Platform_ListBox/" + items).c_str(),
                                     [](benchmark::State& s) { ScrollAndPaint<TListBox>(s, false); })
            ->Arg(n)->UseManualTime()->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("SkinListBoxScroll/BuiltIn/" + items).c_str(),
                                     [](benchmark::State& s) { ScrollAndPaint<TSkinnedList>(s, false); })
            ->Arg(n)->UseManualTime()->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("SkinListBoxScroll/DefaultSkin/" + items).c_str(),
                                     [](benchmark::State& s) { ScrollAndPaint<TSkinnedList>(s, true); })
            ->Arg(n)->UseManualTime()->Unit(benchmark::kMicrosecond);
    }
    return 0;
}();

} // namespace

BENCHMARK_MAIN();
