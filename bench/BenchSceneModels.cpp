// Scene models in the frame: particle simulation, pointer hit tests over an interface tree and a
// layout pass, each against a plain loop doing the same arithmetic on plain arrays, with the heap
// allocations per iteration counted (steady state must not allocate).
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocCounter.h"
#include "platform/engine/EngineAll.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace kitout {
namespace {

// About 1000 live particles: 1000 per second living 1 second.
ParticleSystem* MakeBusySystem() {
  // Creates the object in the current engine's scene, so an Engine must already exist when this is
  // called; both callers construct one first.
  auto* ps = SceneObject::Create("ps")->AddComponent<ParticleSystem>();
  // One second of life at 1000 births per second settles near 1000 particles, half of
  // maxParticles, so the cap never holds back emission.
  ps->Main().startLifetime = 1.0f;
  ps->Main().maxParticles = 2000;
  ps->Main().gravityModifier = 1.0f;
  ps->Emission().rateOverTime = 1000.0f;
  // 120 steps of 1/60 s make 2 s, twice the lifetime, so by the time this returns births and
  // deaths balance and the load stays level.
  for (int i = 0; i < 120; ++i) ps->Simulate(1.0f / 60.0f);
  return ps;
}

void BM_ParticleSimulate(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  ParticleSystem* ps = MakeBusySystem();
  // Taken after the warm-up, so allocations made while the system filled up are not charged to the
  // iterations.
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) ps->Simulate(1.0f / 60.0f);
  bench::ReportAllocations(state, before, "allocs_per_iter");
  state.counters["particles"] = static_cast<double>(ps->ParticleCount());
  // The live count is read once after the loop and stands for every iteration, which holds because
  // the population is already steady.
  state.SetItemsProcessed(state.iterations() * ps->ParticleCount());
}
BENCHMARK(BM_ParticleSimulate);

// The same load with a cone shape and size and colour over lifetime switched on.
void BM_ParticleSimulate_OverLifetime(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  ParticleSystem* ps = MakeBusySystem();
  ps->Shape().type = ParticleSystem::ShapeType::Cone;
  ps->OverLifetime().sizeEnabled = true;
  ps->OverLifetime().size = MinMaxCurve(1.0f, Curve::Linear(0, 1, 1, 0));
  ps->OverLifetime().colorEnabled = true;
  // Three keys give two segments to blend across: white to opaque red in the first half of life,
  // then red to fully transparent blue.
  ps->OverLifetime().color = MinMaxGradient(Gradient({{0.0f, colors::kWhite}, {0.5f, Color{1, 0, 0, 1}}, {1.0f, Color{0, 0, 1, 0}}}));
  // Another 60 steps make 1 s, a full lifetime, so particles born before the cone and the curves
  // were switched on have died out before counting starts.
  for (int i = 0; i < 60; ++i) ps->Simulate(1.0f / 60.0f);
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) ps->Simulate(1.0f / 60.0f);
  bench::ReportAllocations(state, before, "allocs_per_iter");
  state.counters["particles"] = static_cast<double>(ps->ParticleCount());
  state.SetItemsProcessed(state.iterations() * ps->ParticleCount());
}
BENCHMARK(BM_ParticleSimulate_OverLifetime);

// A fixed set of 1000 particles is integrated with no births, deaths or curves, leaving just the
// arithmetic of a step.
void BM_ParticleSimulate_Baseline(benchmark::State& state) {
  std::vector<Particle> particles(1000);
  // At 1e9 neighbouring floats are 64 apart, so taking off 1/60 rounds back to the same value and
  // no particle ever ages out.
  for (size_t i = 0; i < particles.size(); ++i) particles[i].remainingLifetime = 1e9f;
  for (auto _ : state) {
    for (Particle& p : particles) {
      p.remainingLifetime -= 1.0f / 60.0f;
      // Velocity changes before position, so each step moves with the new velocity. From rest the
      // first step gives -0.1635, and that value already moves the particle.
      p.velocity.y -= 9.81f / 60.0f;
      p.position += p.velocity * (1.0f / 60.0f);
      p.size = p.startSize;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ParticleSimulate_Baseline);

void BM_UiRaycast(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  auto& ui = engine.AddSystem<UiSystem>();
  Screen::SetSize(1000, 1000);
  SceneObject* root = SceneObject::Create("Canvas");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    SceneObject* o = SceneObject::Create("img", root->GetTransform());
    auto* r = o->AddComponent<RectTransform>();
    r->SetSizeDelta({40, 40});
    // Twenty columns at a pitch of 45 leave gaps of 5 between the 40-unit images. With 200 images
    // the last one, i = 199, lands in column 19, row 9, at (405, -45).
    r->SetAnchoredPosition({static_cast<float>(i % 20) * 45.0f - 450.0f, static_cast<float>(i / 20) * 45.0f - 450.0f});
    o->AddComponent<Image>();
  }
  ui.Raycast({1, 1});  // sizes the scratch buffers
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(ui.Raycast({1, 1}));  // a miss: every element tested
  bench::ReportAllocations(state, before, "allocs_per_iter");
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UiRaycast)->Arg(200);

void BM_UiRaycast_Baseline(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<UiRect> rects;
  // Same grid in screen units: half the 1000 screen, minus 450, minus half an image (20), gives
  // the first corner at 30. The point (1, 1) therefore lies outside every rectangle.
  for (int i = 0; i < n; ++i)
    rects.push_back({static_cast<float>(i % 20) * 45.0f + 30.0f, static_cast<float>(i / 20) * 45.0f + 30.0f, 40, 40});
  for (auto _ : state) {
    const UiRect* hit = nullptr;
    // Walks from the last rectangle to the first and stops at a hit. Since the point misses them
    // all, each pass visits all n, which is what the item count assumes.
    for (auto it = rects.rbegin(); it != rects.rend() && !hit; ++it)
      if (it->Contains({1, 1})) hit = &*it;
    benchmark::DoNotOptimize(hit);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UiRaycast_Baseline)->Arg(200);

void BM_LayoutRebuild(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  SceneObject* root = SceneObject::Create("Canvas");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>();
  SceneObject* list = SceneObject::Create("list", root->GetTransform());
  // 100 rows of 30 with 99 gaps of 4 need 3396, so the list is tall enough to hold them at their
  // preferred height.
  list->AddComponent<RectTransform>()->SetSizeDelta({300, 5000});
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  group->SetSpacing(4);
  group->SetChildControlHeight(true);
  // With expansion off, the spare height is not shared among the rows; they stay at 30, the height
  // the baseline uses.
  group->SetChildForceExpandHeight(false);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    SceneObject* o = SceneObject::Create("row", list->GetTransform());
    o->AddComponent<RectTransform>();
    o->AddComponent<LayoutElement>()->SetPreferredHeight(30);
  }
  // One pass before counting lets first-time buffer growth happen outside the measured iterations.
  group->Rebuild();
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) group->Rebuild();
  bench::ReportAllocations(state, before, "allocs_per_iter");
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LayoutRebuild)->Arg(100);

void BM_LayoutRebuild_Baseline(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<float> heights(static_cast<size_t>(n), 30.0f), tops(static_cast<size_t>(n));
  for (auto _ : state) {
    float y = 0.0f;
    for (size_t i = 0; i < heights.size(); ++i) {
      // Tops go down from zero as negative offsets: row 0 at 0, row 1 at -34, row 2 at -68, each
      // step being the height 30 plus the spacing 4.
      tops[i] = -y;
      y += heights[i] + 4.0f;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LayoutRebuild_Baseline)->Arg(100);

}  // namespace
}  // namespace kitout
