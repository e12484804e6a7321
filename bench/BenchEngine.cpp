// One engine frame of N active components with a trivial Update, against a plain loop of virtual
// calls over the same components.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocCounter.h"
#include "platform/engine/EngineAll.h"

namespace kitout {
namespace {

class Counter final : public Component {
 public:
  uint64_t ticks = 0;
  void Tick() { ++ticks; }  // what the baseline calls

 protected:
  void Update() override { ++ticks; }
};

// The baseline's own virtual interface, so it pays one virtual call per component like the engine.
struct Tickable {
  virtual ~Tickable() = default;
  virtual void Update() = 0;
};
struct PlainCounter final : Tickable {
  uint64_t ticks = 0;
  void Update() override { ++ticks; }
};

void BM_EngineFrame(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) SceneObject::Create("c")->AddComponent<Counter>();
  for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60.0f);  // starts, list compaction, buffers sized
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  const uint64_t allocs = bench::AllocationCount() - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EngineFrame)->Arg(10000);

void BM_EngineFrame_Baseline(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  std::vector<std::unique_ptr<Tickable>> items;
  for (size_t i = 0; i < n; ++i) items.push_back(std::make_unique<PlainCounter>());
  for (auto _ : state) {
    for (auto& c : items) c->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(BM_EngineFrame_Baseline)->Arg(10000);

}  // namespace
}  // namespace kitout
