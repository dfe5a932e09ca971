// Freeing an owner with many components, each linked to a shared component
// of another owner (as skinned controls link to their skin data), beside
// the same components allocated and freed with no owner and no links.
// Only the freeing is timed.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/classes/Component.h"

namespace {

using namespace kx;

// An owner that frees its components in its own destructor, as forms do.
class TOwner : public TComponent {
public:
    explicit TOwner(TComponent* AOwner) : TComponent(AOwner) {}
    ~TOwner() override {
        Destroying();
        DestroyComponents();
    }
};

void Teardown(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    TOwner shared(nullptr);
    auto* skin = new TComponent(&shared);
    for (auto _ : state) {
        state.PauseTiming();
        auto* form = new TOwner(nullptr);
        for (int i = 0; i < count; ++i) skin->FreeNotification(new TComponent(form));
        state.ResumeTiming();
        delete form;
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(Teardown)->Name("ComponentTeardown/free_owner_linked")->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond);

void Baseline(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    std::vector<TComponent*> loose(static_cast<size_t>(count));
    for (auto _ : state) {
        state.PauseTiming();
        auto* form = new TOwner(nullptr);
        for (auto& c : loose) c = new TComponent(nullptr);
        state.ResumeTiming();
        for (auto it = loose.rbegin(); it != loose.rend(); ++it) delete *it;
        delete form;
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(Baseline)->Name("ComponentTeardown/Baseline_free_loose")->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
