// BM_SpawnLevel: laying a level whole. RoadManager::SpawnLevel lays a road of 100 chunks with 10 spawn
// points each (plus the finish chunk) from a levels database, then choosing a uniform fills every
// point with a piece (CollectableSpawner), against BM_SpawnLevel_Baseline instantiating the same
// chunk and piece templates at the same positions under the same parents in a plain loop. Each
// iteration starts from a fresh scene (built outside the timing) and both sides flush the frame's
// deferred work. Items are chunks laid.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocCounter.h"
#include "core/EventManager.h"
#include "core/GameModule.h"
#include "gameflow/ChunkPlaceHolderController.h"
#include "gameflow/LevelsDatabase.h"
#include "gameflow/RoadManager.h"
#include "platform/PlatformModule.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "platform/engine/EngineAll.h"
#include "uniforms/CollectableSpawner.h"
#include "uniforms/UniformSelector.h"

namespace kitout {
namespace {

constexpr int kChunks = 100;
constexpr size_t kPieces = 100 * 10;
constexpr const char* kEvent = "OnUniformSelected";
constexpr const char* kTypes[] = {"FireFighter", "Militar", "Paramedic", "Police"};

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
    piece = Resources::Current().LoadTemplate("Pieces/Piece");
    engine.Scenes().RegisterSceneBuilder("Road", [this](Scene& s) {
      Engine::ConstructionBatch batch(engine);
      bus = SceneObject::CreateInScene("Events", &s)->AddComponent<EventManager>();
      for (const char* type : kTypes) {
        auto* card = SceneObject::CreateInScene(type, &s)->AddComponent<UniformSelector>();
        card->uniformType = type;
        card->eventName = kEvent;
      }
      SceneObject::CreateInScene("Spawner", &s)->AddComponent<CollectableSpawner>()->onUniformSelectedEventName = kEvent;
      road = SceneObject::CreateInScene("Road", &s)->AddComponent<RoadManager>();
      road->DEBUG = true;
      road->levelToPlay = 1;
      road->finishChunk = TemplateOf<RoadChunk>::From(finish);
    });
  }
  size_t Placed() const {
    size_t n = 0;
    for (ChunkPlaceHolderController* c : FindObjectsOfType<ChunkPlaceHolderController>())
      for (const Ref<Transform>& point : c->PlaceHolderSpawnPoints()) n += point->ChildCount();
    return n;
  }
  // A fresh scene with an empty road object (not yet started, so nothing is laid).
  void FreshScene() {
    engine.Scenes().LoadScene("Road");
    engine.FlushDeferred();
  }
  Engine engine;
  Template* chunk = nullptr;
  Template* finish = nullptr;
  Template* piece = nullptr;
  EventManager* bus = nullptr;
  RoadManager* road = nullptr;
};

void BM_SpawnLevel(benchmark::State& state) {
  RoadBench bench;
  if (!bench.chunk || !bench.finish || !bench.piece || !LevelsDatabase::Instance()) {
    state.SkipWithError("bench/data/road could not be loaded");
    return;
  }
  size_t laid = 0, placed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench.FreshScene();
    state.ResumeTiming();
    bench.road->SpawnLevel();
    bench.engine.FlushDeferred();
    bench.bus->RaiseEvent(kEvent, std::string("Police"), UniformSelector::kArgumentName);
    bench.engine.FlushDeferred();
    state.PauseTiming();
    laid = bench.road->Owner()->GetTransform()->ChildCount();
    placed = bench.Placed();
    state.ResumeTiming();
  }
  if (laid != kChunks + 1) state.SkipWithError("the road was not laid");
  if (placed != kPieces) state.SkipWithError("the road was not filled");
  state.SetItemsProcessed(state.iterations() * (kChunks + 1));
}
BENCHMARK(BM_SpawnLevel)->Unit(benchmark::kMicrosecond);

void BM_SpawnLevel_Baseline(benchmark::State& state) {
  RoadBench bench;
  if (!bench.chunk || !bench.finish || !bench.piece) {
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
    for (int i = 0; i < kChunks; ++i, z += 20.0f) {
      SceneObject* laid = Instantiate(*bench.chunk, glm::vec3(0, 0, z), none, parent);
      for (const Ref<Transform>& point : laid->GetComponent<ChunkPlaceHolderController>()->PlaceHolderSpawnPoints())
        Instantiate(*bench.piece, glm::vec3(0.0f), none, point.Get())
            ->GetTransform()
            ->SetLocalPositionAndRotation(glm::vec3(0.0f), none);
    }
    Instantiate(*bench.finish, glm::vec3(0, 0, z), none, parent);
    bench.engine.FlushDeferred();
  }
  state.SetItemsProcessed(state.iterations() * (kChunks + 1));
}
BENCHMARK(BM_SpawnLevel_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kitout
