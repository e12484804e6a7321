// BM_PoolTakeReturn: 1,000 takes and returns per iteration from a warmed ObjectPooler (100 rounds
// of taking 10 copies and switching them off again) and one engine frame, against BM_PoolTakeReturn_Baseline, which
// instantiates and destroys the same template 1,000 times with the deferred destruction flushed in
// every iteration. Items are takes (or copies), so time per item compares.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "AllocCounter.h"
#include "core/GameModule.h"
#include "effects/ObjectPooler.h"
#include "platform/PlatformModule.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/EngineAll.h"

namespace kitout {
namespace {

constexpr int kRounds = 100;
constexpr int kBatch = 10;

// An engine run whose content is one template: the coin burst
// effect (a particle system), the kind of object the game pools.
struct PoolBench {
  PoolBench() {
    Log::SetConsoleEnabled(false);
    dir = std::filesystem::temp_directory_path() / "kitout-bench-pools";
    std::filesystem::create_directories(dir / "Fx");
    std::ofstream(dir / "Fx" / "Coins.template.json") << R"({"objects": [{"name": "Coins", "components": [
      {"type": "ParticleSystem", "fields": {"playOnAwake": false, "loop": false, "duration": 0.5,
        "startLifetime": {"mode": "TwoConstants", "constantMin": 0.6, "constantMax": 0.9},
        "startSpeed": {"mode": "TwoConstants", "constantMin": 3, "constantMax": 6},
        "startSize": {"mode": "TwoConstants", "constantMin": 0.2, "constantMax": 0.35},
        "startColor": "#FFD84A", "gravityModifier": {"constant": 1.5}, "maxParticles": 64,
        "simulationSpace": "World", "stopAction": "Disable", "rateOverTime": {"constant": 0},
        "bursts": [{"time": 0, "count": {"constant": 12}}], "shapeType": "Hemisphere", "shapeRadius": 0.3,
        "sizeOverLifetimeEnabled": true,
        "sizeOverLifetime": {"mode": "Curve", "curveMultiplier": 1, "curve": {"keys": [
          {"time": 0, "value": 1}, {"time": 1, "value": 0.2}]}}}}]}]})";
    RegisterPlatformTypes(TypeRegistry::Default());
    RegisterGameModule(engine);
    Resources::Install(engine, dir);
    spark = Resources::Current().LoadTemplate("Fx/Coins");
  }
  ~PoolBench() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  Engine engine;
  std::filesystem::path dir;
  Template* spark = nullptr;
};

void BM_PoolTakeReturn(benchmark::State& state) {
  PoolBench run;
  SceneObject* holder = SceneObject::Create("Pooler");
  holder->SetActive(false);
  auto* pooler = holder->AddComponent<ObjectPooler>();
  pooler->itemsToPool.push_back(PoolItem{"Spark", run.spark, kBatch, false});
  holder->SetActive(true);
  SceneObject* taken[kBatch] = {};
  auto round = [&] {
    for (int r = 0; r < kRounds; ++r) {
      for (auto*& t : taken) t = pooler->GetPooledObject("Spark", true);
      for (auto* t : taken) t->SetActive(false);
    }
  };
  // Warm: every copy switched on through one frame, so each has started (as copies in a running game
  // have), then given back.
  for (auto*& t : taken) t = pooler->GetPooledObject("Spark", true);
  run.engine.Step(1.0f / 60.0f);
  for (auto* t : taken) t->SetActive(false);
  round();
  run.engine.Step(1.0f / 60.0f);
  round();
  run.engine.Step(1.0f / 60.0f);
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    round();
    // A frame per iteration, as in the game: the engine settles its phase lists there. The pool side
    // pays for the frame; the baseline only flushes its destruction.
    run.engine.Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(taken);
  }
  bench::ReportAllocations(state, before, "allocs_per_iter");
  state.SetItemsProcessed(state.iterations() * kRounds * kBatch);
}
BENCHMARK(BM_PoolTakeReturn);

void BM_PoolTakeReturn_Baseline(benchmark::State& state) {
  PoolBench run;
  SceneObject* taken[kBatch] = {};
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    for (int r = 0; r < kRounds; ++r) {
      for (auto*& t : taken) t = Instantiate(*run.spark);
      for (auto* t : taken) Object::Destroy(t);
    }
    run.engine.FlushDeferred();
    benchmark::DoNotOptimize(taken);
  }
  bench::ReportAllocations(state, before, "allocs_per_iter");
  state.SetItemsProcessed(state.iterations() * kRounds * kBatch);
}
BENCHMARK(BM_PoolTakeReturn_Baseline);

}  // namespace
}  // namespace kitout
