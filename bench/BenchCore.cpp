// The event bus and the deferred-call runner against plain baselines.
//   BM_RaiseEvent: RaiseEvent of a BaseEvent to 10 listeners (/0), or of a payload built from a short
//   name on every raise (/1), against calling 10 std::functions in a vector.
//   BM_DeferredCalls: one engine frame with 1,000 pending named delayed calls, against a plain list
//   of 1,000 timers checked once. Items are calls (listeners or timers), so time per item compares.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "core/DeferredCallRunner.h"
#include "core/EventManager.h"
#include "platform/engine/EngineAll.h"

namespace kitout {
namespace {

constexpr int kListeners = 10;

class Counting final : public Component {
 public:
  uint64_t hits = 0;
  void OnEvent(const BaseEvent& e) { hits += e.identifier.size(); }
};

// Arg 0: one prebuilt payload raised again and again; arg 1: RaiseEvent(name) builds the payload from
// a short name on every raise.
void BM_RaiseEvent(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  auto* bus = SceneObject::Create("Bus")->AddComponent<EventManager>();
  for (int i = 0; i < kListeners; ++i)
    bus->RegisterForEvent<&Counting::OnEvent>("OnTick", SceneObject::Create("L")->AddComponent<Counting>());
  const BaseEvent payload("OnTick");
  const std::string name = "OnTick";
  const bool byName = state.range(0) != 0;
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    if (byName) {
      bus->RaiseEvent(name);
    } else {
      bus->RaiseEvent(payload);
    }
    benchmark::ClobberMemory();
  }
  bench::ReportAllocations(state, before, "allocs_per_iter");
  state.SetItemsProcessed(state.iterations() * kListeners);
}
BENCHMARK(BM_RaiseEvent)->Arg(0)->Arg(1);

void BM_RaiseEvent_Baseline(benchmark::State& state) {
  struct Plain {
    uint64_t hits = 0;
    void OnEvent(const BaseEvent& e) { hits += e.identifier.size(); }
  };
  std::vector<Plain> targets(kListeners);
  std::vector<std::function<void(const BaseEvent&)>> calls;
  for (Plain& p : targets) calls.emplace_back([&p](const BaseEvent& e) { p.OnEvent(e); });
  const BaseEvent payload("OnTick");
  for (auto _ : state) {
    for (auto& f : calls) f(payload);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kListeners);
}
BENCHMARK(BM_RaiseEvent_Baseline);

constexpr int kPendingCalls = 1000;

void BM_DeferredCalls(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  auto* runner = SceneObject::Create("Runner")->AddComponent<DeferredCallRunner>();
  uint64_t fired = 0;
  for (int i = 0; i < kPendingCalls; ++i)
    runner->LoadDelayedAction("call" + std::to_string(i), [&fired] { ++fired; }, 1.0e9f);
  for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60.0f);  // buffers sized
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  bench::ReportAllocations(state, before, "allocs_per_iter");
  state.SetItemsProcessed(state.iterations() * kPendingCalls);
  benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_DeferredCalls);

void BM_DeferredCalls_Baseline(benchmark::State& state) {
  struct Timer {
    double until;
    std::function<void()> action;
  };
  uint64_t fired = 0;
  std::vector<Timer> timers;
  for (int i = 0; i < kPendingCalls; ++i) timers.push_back({1.0e9, [&fired] { ++fired; }});
  double now = 0.0;
  for (auto _ : state) {
    now += 1.0 / 60.0;
    for (Timer& t : timers)
      if (now >= t.until) t.action();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPendingCalls);
  benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_DeferredCalls_Baseline);

}  // namespace
}  // namespace kitout
