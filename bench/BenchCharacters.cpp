// Characters: a frame of 100 player characters on a road of boxes, each reading the input axes,
// turning them by the main camera's yaw, moving on its controller with gravity and facing where it
// goes, against the same frame where plain components move the same controllers by the same motion.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocCounter.h"
#include "platform/engine/EngineAll.h"
#include "platform/engine/ScriptedInput.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/script/Character.h"

namespace kitout {
namespace {

constexpr int kWalkers = 100;
constexpr int kRoad = 200;
constexpr float kFrameTime = 1.0f / 60.0f;

glm::vec3 WalkerStart(int i) { return {static_cast<float>(i % 5) - 2.0f, 1.01f, static_cast<float>(i / 5) * 15.0f}; }

// The baseline's mover: the motion a character makes (forward at 4 m/s, and gravity while in the air).
class PlainWalker final : public Component {
 public:
  CharacterController* cc = nullptr;
  float vertical = 0.0f;
  void Update() override {
    const float dt = Time::DeltaTime();
    vertical -= 9.81f * dt;
    cc->Move(glm::vec3(0.0f, vertical, 4.0f) * dt);
    if (cc->IsGrounded()) vertical = 0.0f;
  }
};

template <class Walker>
void RunWalkers(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  for (int i = 0; i < kRoad; ++i) {
    SceneObject* o = SceneObject::Create("road");
    o->GetTransform()->SetPosition({0.0f, -0.5f, static_cast<float>(i) * 2.0f});
    o->AddComponent<BoxCollider>()->SetSize({6, 1, 2});
  }
  SceneObject* cam = SceneObject::Create("camera");
  cam->SetTag(Camera::kMainCameraTag);
  cam->AddComponent<Camera>();
  ScriptedInput::Of(engine).Axis("Vertical", 1.0f, At::Frame(1));
  std::vector<SceneObject*> walkers;
  for (int i = 0; i < kWalkers; ++i) {
    SceneObject* o = SceneObject::Create("walker");
    o->GetTransform()->SetPosition(WalkerStart(i));
    auto* cc = o->AddComponent<CharacterController>();
    auto* w = o->AddComponent<Walker>();
    if constexpr (std::is_same_v<Walker, PlainWalker>) w->cc = cc;
    walkers.push_back(o);
  }
  engine.Step(kFrameTime);
  const uint64_t before = bench::AllocationCount();
  int frames = 0;
  for (auto _ : state) {
    engine.Step(kFrameTime);
    if (++frames == 120) {  // stay on the road: back to the start every two seconds
      state.PauseTiming();
      for (int i = 0; i < kWalkers; ++i) walkers[static_cast<size_t>(i)]->GetTransform()->SetPosition(WalkerStart(i));
      frames = 0;
      state.ResumeTiming();
    }
  }
  bench::ReportAllocations(state, before);
}

void BM_PlayerLocomotion(benchmark::State& state) { RunWalkers<PlayerCharacter>(state); }
BENCHMARK(BM_PlayerLocomotion);

void BM_PlayerLocomotion_Baseline(benchmark::State& state) { RunWalkers<PlainWalker>(state); }
BENCHMARK(BM_PlayerLocomotion_Baseline);

}  // namespace
}  // namespace kitout
