// BM_CollectableFill: the collectable half of laying a level. On a laid road of 100 chunks with 10
// spawn points each, choosing a uniform fills every point with a piece (CollectableSpawner: shuffle,
// two thirds of the chosen uniform, random other uniforms), against BM_CollectableFill_Baseline
// instantiating the same piece template at the same points in a plain loop. Each iteration starts
// from a fresh scene with the road laid (outside the timing); both sides flush the frame's deferred
// work. Items are pieces placed. Data: bench/data/road (shared with BM_SpawnLevel).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/EventManager.h"
#include "core/GameModule.h"
#include "gameflow/ChunkPlaceHolderController.h"
#include "gameflow/RoadManager.h"
#include "platform/PlatformModule.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "platform/engine/EngineAll.h"
#include "uniforms/CollectableSpawner.h"
#include "uniforms/UniformSelector.h"

namespace kitout {
namespace {

constexpr int kPieces = 100 * 10;
constexpr const char* kEvent = "OnUniformSelected";
constexpr const char* kTypes[] = {"FireFighter", "Militar", "Paramedic", "Police"};

struct FillBench {
  FillBench() {
    Log::SetConsoleEnabled(false);
    RegisterPlatformTypes(TypeRegistry::Default());
    RegisterGameModule(engine);
    Resources::Install(engine, std::filesystem::path(KITOUT_DEFAULT_CONTENT_DIR).parent_path() / "bench" / "data" / "road");
    piece = Resources::Current().LoadTemplate("Pieces/Piece");
    Template* finish = Resources::Current().LoadTemplate("Finish");
    engine.Scenes().RegisterSceneBuilder("Filled Road", [this, finish](Scene& s) {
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
  // A fresh scene whose road is laid (the road manager lays it when it starts).
  void FreshRoad() {
    engine.Scenes().LoadScene("Filled Road");
    engine.FlushDeferred();
    engine.Step(1.0f / 60.0f);
  }
  size_t Placed() const {
    size_t n = 0;
    for (ChunkPlaceHolderController* chunk : FindObjectsOfType<ChunkPlaceHolderController>())
      for (const Ref<Transform>& point : chunk->PlaceHolderSpawnPoints()) n += point->ChildCount();
    return n;
  }
  Engine engine;
  Template* piece = nullptr;
  EventManager* bus = nullptr;
  RoadManager* road = nullptr;
};

void BM_CollectableFill(benchmark::State& state) {
  FillBench bench;
  if (!bench.piece) {
    state.SkipWithError("bench/data/road could not be loaded");
    return;
  }
  size_t placed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench.FreshRoad();
    state.ResumeTiming();
    bench.bus->RaiseEvent(kEvent, std::string("Police"), UniformSelector::kArgumentName);
    bench.engine.FlushDeferred();
    state.PauseTiming();
    placed = bench.Placed();
    state.ResumeTiming();
  }
  if (placed != kPieces) state.SkipWithError("the road was not filled");
  state.SetItemsProcessed(state.iterations() * kPieces);
}
BENCHMARK(BM_CollectableFill)->Unit(benchmark::kMicrosecond);

void BM_CollectableFill_Baseline(benchmark::State& state) {
  FillBench bench;
  if (!bench.piece) {
    state.SkipWithError("bench/data/road could not be loaded");
    return;
  }
  const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
  for (auto _ : state) {
    state.PauseTiming();
    bench.FreshRoad();
    const std::vector<ChunkPlaceHolderController*> chunks = FindObjectsOfType<ChunkPlaceHolderController>();
    state.ResumeTiming();
    for (ChunkPlaceHolderController* chunk : chunks)
      for (const Ref<Transform>& point : chunk->PlaceHolderSpawnPoints())
        Instantiate(*bench.piece, glm::vec3(0.0f), none, point.Get())->GetTransform()->SetLocalPositionAndRotation(
            glm::vec3(0.0f), none);
    bench.engine.FlushDeferred();
  }
  state.SetItemsProcessed(state.iterations() * kPieces);
}
BENCHMARK(BM_CollectableFill_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kitout
