// The throw preview recomputed every frame while pulling: TrajectoryController at resolution 60 and
// linecastResolution 30 over a ground and a wall, against a plain loop doing the same ballistic
// points, the same line casts and the same point writes into the same line.
#include <benchmark/benchmark.h>

#include <cmath>

#include "AllocCounter.h"
#include "minigames/TrajectoryController.h"
#include "platform/engine/EngineAll.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/LineRenderer.h"

namespace kitout {
namespace {

constexpr int32_t kResolution = 60;
constexpr int32_t kLinecastResolution = 30;

struct PreviewScene {
  Engine engine;
  LineRenderer* line = nullptr;
  TrajectoryController* preview = nullptr;

  PreviewScene() {
    Physics2D::SetGravity({0, -9.81f});
    SceneObject* ground = SceneObject::Create("ground");
    ground->GetTransform()->SetPosition({0, -3, 0});
    ground->AddComponent<BoxCollider2D>()->SetSize({60, 1});
    SceneObject* wall = SceneObject::Create("wall");
    wall->GetTransform()->SetPosition({12, 0, 0});
    wall->AddComponent<BoxCollider2D>()->SetSize({1, 6});
    SceneObject* o = SceneObject::Create("preview");
    o->GetTransform()->SetPosition({-4, 0, 0});
    line = o->AddComponent<LineRenderer>();
    preview = o->AddComponent<TrajectoryController>();
    preview->line = line;
    preview->resolution = kResolution;
    preview->linecastResolution = kLinecastResolution;
    engine.Step(0.02f);  // started: g read from the physics settings
  }
};

// The pull of frame i: it sweeps, so some frames hit the wall and others the ground.
glm::vec2 Pull(uint64_t i) { return {0.6f + 0.3f * std::sin(static_cast<float>(i % 64) * 0.1f), 0.4f}; }

void BM_TrajectoryPreview(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  PreviewScene scene;
  uint64_t i = 0;
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    scene.preview->SetVelocity(Pull(i++));
    scene.preview->Recompute();
    benchmark::DoNotOptimize(scene.line->Positions().data());
  }
  bench::ReportAllocations(state, before);
  state.SetItemsProcessed(state.iterations() * (kResolution + 1));
}
BENCHMARK(BM_TrajectoryPreview);

void BM_TrajectoryPreview_Baseline(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  PreviewScene scene;
  const glm::vec3 p(-4, 0, 0);
  const float g = 9.81f;
  scene.line->SetPositionCount(kResolution + 1);
  uint64_t i = 0;
  for (auto _ : state) {
    const glm::vec2 v = Pull(i++) * 10.0f;
    auto at = [&](float t) { return glm::vec3(p.x + v.x * t, p.y + v.y * t - 0.5f * g * t * t, 0.0f); };
    const float ty = (v.y + std::sqrt(v.y * v.y + 2.0f * g * std::abs(p.y))) / g;
    const float step = ty / kLinecastResolution;
    glm::vec3 hit = at(ty);
    for (int32_t k = 0; k <= kLinecastResolution; ++k) {
      if (RaycastHit2D h = Physics2D::Linecast(glm::vec2(at(k * step)), glm::vec2(at((k + 1) * step)))) {
        hit = glm::vec3(h.point, 0.0f);
        break;
      }
    }
    const float dt = (hit.x - p.x) / v.x / kResolution;
    for (int32_t k = 0; k <= kResolution; ++k) scene.line->SetPosition(k, at(k * dt));
    benchmark::DoNotOptimize(scene.line->Positions().data());
  }
  state.SetItemsProcessed(state.iterations() * (kResolution + 1));
}
BENCHMARK(BM_TrajectoryPreview_Baseline);

}  // namespace
}  // namespace kitout
