// Frame cost of the engine's own work: a scene of many objects whose components do nothing.
#include <benchmark/benchmark.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace {

class Idle : public ql::Component {
 public:
  void Update() override { benchmark::DoNotOptimize(this); }
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
  ql::Engine e;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) e.createObject("o").addComponent<Idle>();
  e.step();  // Starts
  for (auto _ : state) e.step();
  // Seconds per component update, shown in the unit of the run (ns with --benchmark_time_unit=ns).
  state.counters["per_component"] =
      benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(10000);

void BM_EmptyFrame(benchmark::State& state) {
  ql::Engine e;
  for (auto _ : state) e.step();
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

BENCHMARK_MAIN();
