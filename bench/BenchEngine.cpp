// One engine frame of N active components with a trivial Update, against the baseline of a plain
// loop of virtual calls over the same components (same objects, same memory layout).
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocCounter.h"
#include "platform/engine/EngineAll.h"

namespace kitout {
namespace {

class Pokeable : public Component {
 public:
  virtual void Poke() = 0;  // what the baseline calls: the same work as Update
};

class Counter : public Pokeable {
 public:
  uint64_t ticks = 0;
  void Poke() override { ++ticks; }

 protected:
  void Update() override { ++ticks; }
};

std::vector<Pokeable*> MakeCounters(int n) {
  std::vector<Pokeable*> out;
  for (int i = 0; i < n; ++i) out.push_back(SceneObject::Create("c")->AddComponent<Counter>());
  return out;
}

void BM_EngineFrame(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  MakeCounters(static_cast<int>(state.range(0)));
  for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60.0f);  // starts, list compaction, buffers sized
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  bench::ReportAllocations(state, before);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineFrame)->Arg(10000);

void BM_EngineFrame_Baseline(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  std::vector<Pokeable*> counters = MakeCounters(static_cast<int>(state.range(0)));
  // Through a volatile member pointer, so the compiler cannot devirtualize and inline the call: the
  // baseline pays a real virtual call per component, as the engine does.
  void (Pokeable::*volatile poke)() = &Pokeable::Poke;
  for (auto _ : state) {
    for (Pokeable* c : counters) (c->*poke)();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineFrame_Baseline)->Arg(10000);

}  // namespace
}  // namespace kitout
