// BM_SpawnLevel: RoadManager::SpawnLevel laying a road of 100 chunks with 10 spawn points each (plus
// the finish chunk) from a levels database, against BM_SpawnLevel_Baseline instantiating the same
// templates at the same positions under the same parent in a plain loop. Each iteration starts from a
// fresh scene (built outside the timing) and both sides flush the frame's deferred work. Items are
// chunks laid.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocCounter.h"
#include "core/GameModule.h"
#include "gameflow/LevelsDatabase.h"
#include "gameflow/RoadManager.h"
#include "platform/PlatformModule.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "platform/engine/EngineAll.h"

namespace kitout {
namespace {

constexpr int kChunks = 100;

std::filesystem::path RoadBenchData() {
  return std::filesystem::path(KITOUT_DEFAULT_CONTENT_DIR).parent_path() / "bench" / "data" / "road";
}

struct RoadBench {
  RoadBench() {
    Log::SetConsoleEnabled(false);
    RegisterPlatformTypes(TypeRegistry::Default());
    RegisterGameModule(engine);
    Resources::Install(engine, RoadBenchData());
    chunk = Resources::Current().LoadTemplate("Chunk");
    finish = Resources::Current().LoadTemplate("Finish");
    engine.Scenes().RegisterSceneBuilder("Road", [this](Scene& s) {
      SceneObject* object = SceneObject::CreateInScene("Road", &s);
      Engine::ConstructionBatch batch(engine);
      road = object->AddComponent<RoadManager>();
      road->DEBUG = true;
      road->levelToPlay = 1;
      road->finishChunk = TemplateOf<RoadChunk>::From(finish);
    });
  }
  // A fresh scene with an empty road object.
  void FreshScene() {
    engine.Scenes().LoadScene("Road");
    engine.FlushDeferred();
  }
  Engine engine;
  Template* chunk = nullptr;
  Template* finish = nullptr;
  RoadManager* road = nullptr;
};

void BM_SpawnLevel(benchmark::State& state) {
  RoadBench bench;
  if (!bench.chunk || !bench.finish || !LevelsDatabase::Instance()) {
    state.SkipWithError("bench/data/road could not be loaded");
    return;
  }
  size_t laid = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench.FreshScene();
    state.ResumeTiming();
    bench.road->SpawnLevel();
    bench.engine.FlushDeferred();
    laid = bench.road->Owner()->GetTransform()->ChildCount();
  }
  if (laid != kChunks + 1) state.SkipWithError("the road was not laid");
  state.SetItemsProcessed(state.iterations() * (kChunks + 1));
}
BENCHMARK(BM_SpawnLevel)->Unit(benchmark::kMicrosecond);

void BM_SpawnLevel_Baseline(benchmark::State& state) {
  RoadBench bench;
  if (!bench.chunk || !bench.finish) {
    state.SkipWithError("bench/data/road could not be loaded");
    return;
  }
  const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
  for (auto _ : state) {
    state.PauseTiming();
    bench.FreshScene();
    state.ResumeTiming();
    Transform* parent = bench.road->Owner()->GetTransform();
    float z = 0.0f;
    for (int i = 0; i < kChunks; ++i, z += 20.0f) Instantiate(*bench.chunk, glm::vec3(0, 0, z), none, parent);
    Instantiate(*bench.finish, glm::vec3(0, 0, z), none, parent);
    bench.engine.FlushDeferred();
  }
  state.SetItemsProcessed(state.iterations() * (kChunks + 1));
}
BENCHMARK(BM_SpawnLevel_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kitout
