// Advancing N active float tweens by one frame, against a plain loop that evaluates the same easing
// and writes the same floats.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocCounter.h"
#include "platform/engine/EngineAll.h"
#include "platform/tween/Tweens.h"

namespace kitout {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One endless yoyo float tween per value, of slightly different lengths so the loops do not all wrap
// on the same frame.
void StartYoyoTweens(std::vector<float>& values, Ease ease) {
  for (size_t i = 0; i < values.size(); ++i) {
    float* v = &values[i];
    Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.0001f * static_cast<float>(i))
        .SetEase(ease)
        .SetLoops(-1, LoopType::Yoyo);
  }
}

void BM_Tweens(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  const auto n = static_cast<size_t>(state.range(0));
  std::vector<float> values(n, 0.0f);
  StartYoyoTweens(values, Ease::OutQuad);
  TweenSystem& system = TweenSystem::Get();
  for (int i = 0; i < 3; ++i) system.Advance(kFrame, kFrame);  // started, buffers settled
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    system.Advance(kFrame, kFrame);
    benchmark::ClobberMemory();
  }
  bench::ReportAllocations(state, before);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
  if (system.ActiveCount() != n) state.SkipWithError("tweens died");
}
BENCHMARK(BM_Tweens)->Arg(1000)->Arg(10000);

// The same tweens inside whole engine frames (the system's AfterUpdate), to show the frame stays
// free of heap allocations.
void BM_TweensEngineFrame(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  const auto n = static_cast<size_t>(state.range(0));
  std::vector<float> values(n, 0.0f);
  StartYoyoTweens(values, Ease::OutQuad);
  for (int i = 0; i < 3; ++i) engine.Step(kFrame);
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) engine.Step(kFrame);
  bench::ReportAllocations(state, before);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(BM_TweensEngineFrame)->Arg(10000);

// The same work without a tween library: time, yoyo wrap, easing, write.
void BM_Tweens_Baseline(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  struct Item {
    float elapsed = 0.0f, duration = 0.0f, start = 0.0f, change = 1.0f;
    bool backward = false;
    float* target = nullptr;
  };
  std::vector<float> values(n, 0.0f);
  std::vector<Item> items(n);
  for (size_t i = 0; i < n; ++i) {
    items[i].duration = 0.5f + 0.0001f * static_cast<float>(i);
    items[i].target = &values[i];
  }
  for (auto _ : state) {
    for (Item& it : items) {
      it.elapsed += kFrame;
      if (it.elapsed >= it.duration) {
        it.elapsed -= it.duration;
        it.backward = !it.backward;
      }
      float t = it.elapsed / it.duration;
      if (it.backward) t = 1.0f - t;
      *it.target = it.start + it.change * EaseValue(Ease::OutQuad, t);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(BM_Tweens_Baseline)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace kitout
