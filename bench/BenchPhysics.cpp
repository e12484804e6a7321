// Physics: one fixed step of 500 circles settled on a floor through the component layer (transforms
// synced, contacts read and delivered) against Box2D stepping the same pile alone, and 100 character
// controllers on a road of 200 boxes against the same capsule-versus-box tests in a plain loop.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <vector>

#include "AllocCounter.h"
#include "platform/engine/EngineAll.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics3DWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace kitout {
namespace {

constexpr int kCircles = 500;
constexpr float kStep = 0.02f;

glm::vec2 CircleStart(int i) { return {static_cast<float>(i % 25) * 1.1f - 13.0f, 1.0f + static_cast<float>(i / 25) * 1.1f}; }

// Receives the pile's collision notifications, as game components would.
class ContactCounter final : public Component {
 public:
  int enters = 0;
  void OnCollisionEnter2D(const Collision2D&) override { ++enters; }
};

void BM_Physics2D(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  SceneObject* floor = SceneObject::Create("floor");
  floor->AddComponent<BoxCollider2D>()->SetSize({40, 1});
  for (int i = 0; i < kCircles; ++i) {
    SceneObject* o = SceneObject::Create("ball");
    o->GetTransform()->SetPosition(glm::vec3(CircleStart(i), 0.0f));
    o->AddComponent<Rigidbody2D>();
    o->AddComponent<CircleCollider2D>();
    o->AddComponent<ContactCounter>();
  }
  // 4 simulated seconds for the circles to fall and pile up. Allocations are counted only
  // afterwards, so set-up and the first contacts stay out of the figure.
  for (int i = 0; i < 200; ++i) engine.Step(kStep);  // settle
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) engine.Step(kStep);  // one fixed step per frame
  bench::ReportAllocations(state, before, "allocs_per_step");
  state.SetItemsProcessed(state.iterations() * kCircles);
}
BENCHMARK(BM_Physics2D);

void BM_Physics2D_Baseline(benchmark::State& state) {
  b2World world(b2Vec2(0.0f, -9.81f));
  b2BodyDef floorDef;
  b2Body* floorBody = world.CreateBody(&floorDef);
  b2PolygonShape floorShape;
  // SetAsBox takes half extents, so this floor is 40 by 1. A default body definition is static and
  // at the origin, which puts the top at y = 0.5, where the lowest circles, centred at y = 1, just
  // touch it.
  floorShape.SetAsBox(20.0f, 0.5f);
  floorBody->CreateFixture(&floorShape, 1.0f);
  for (int i = 0; i < kCircles; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(CircleStart(i).x, CircleStart(i).y);
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    b2FixtureDef fd;
    fd.shape = &circle;
    fd.density = 1.0f;
    fd.friction = 0.4f;
    body->CreateFixture(&fd);
    b2MassData md;
    body->GetMassData(&md);
    // Gives each body a mass of 1 while keeping its mass distribution. Density 1 and radius 0.5
    // yield a mass of about 0.785 and an inertia of about 0.098, which scales to 0.125. The
    // inertia has to be scaled first, because it divides by the old mass.
    md.I *= 1.0f / md.mass;
    md.mass = 1.0f;
    body->SetMassData(&md);
  }
  for (int i = 0; i < 200; ++i) world.Step(kStep, 8, 3);
  for (auto _ : state) world.Step(kStep, 8, 3);
  state.SetItemsProcessed(state.iterations() * kCircles);
}
BENCHMARK(BM_Physics2D_Baseline);

constexpr int kRunners = 100;
constexpr int kRoadBoxes = 200;
const glm::vec3 kRunMotion{0.0f, -0.05f, 0.1f};

// Five lanes, x from -2 to 2, and 20 rows 15 apart: i = 7 starts at x = 0, z = 15. The last row
// starts at z = 285 and gains 10 in 100 steps, well short of the road's end at z = 399.
glm::vec3 RunnerStart(int i) { return {static_cast<float>(i % 5) - 2.0f, 1.02f, static_cast<float>(i / 5) * 15.0f}; }

class Runner final : public Component {
 public:
  // Has to be set before the first engine step, since FixedUpdate moves the runner through it.
  CharacterController* cc = nullptr;
  void FixedUpdate() override { cc->Move(kRunMotion); }
};

void BM_CharacterMove(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  for (int i = 0; i < kRoadBoxes; ++i) {
    SceneObject* o = SceneObject::Create("road");
    o->GetTransform()->SetPosition({0.0f, -0.5f, static_cast<float>(i) * 2.0f});
    o->AddComponent<BoxCollider>()->SetSize({6, 1, 2});
  }
  std::vector<SceneObject*> runners;
  for (int i = 0; i < kRunners; ++i) {
    SceneObject* o = SceneObject::Create("runner");
    o->GetTransform()->SetPosition(RunnerStart(i));
    auto* r = o->AddComponent<Runner>();
    r->cc = o->AddComponent<CharacterController>();
    runners.push_back(o);
  }
  engine.Step(kStep);
  // A running total: the value here is subtracted after the loop, so the tests of the step above
  // are not counted.
  const uint64_t tests = Physics3DWorld::Current().NarrowTests();
  const uint64_t before = bench::AllocationCount();
  int64_t steps = 0;
  for (auto _ : state) {
    engine.Step(kStep);
    if (++steps == 100) {  // stay on the road: back to the start every 100 steps
      state.PauseTiming();
      for (int i = 0; i < kRunners; ++i) runners[static_cast<size_t>(i)]->GetTransform()->SetPosition(RunnerStart(i));
      steps = 0;
      state.ResumeTiming();
    }
  }
  bench::ReportAllocations(state, before, "allocs_per_step");
  state.counters["narrow_tests_per_step"] = benchmark::Counter(
      static_cast<double>(Physics3DWorld::Current().NarrowTests() - tests) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CharacterMove);

// The same moves in a plain loop: for each runner, the road boxes its swept bounds meet (found by
// the same bounds test), then the same sub-steps of capsule-versus-box tests and pushes.
void BM_CharacterMove_Baseline(benchmark::State& state) {
  std::vector<shapes::Box> road(kRoadBoxes);
  std::vector<shapes::Aabb> bounds(kRoadBoxes);
  for (int i = 0; i < kRoadBoxes; ++i) {
    road[static_cast<size_t>(i)].center = {0.0f, -0.5f, static_cast<float>(i) * 2.0f};
    // Half extents of the 6 by 1 by 2 boxes in BM_CharacterMove, so the road's surface is at y =
    // 0.
    road[static_cast<size_t>(i)].half = {3.0f, 0.5f, 1.0f};
    bounds[static_cast<size_t>(i)] = shapes::BoundsOf(road[static_cast<size_t>(i)]);
  }
  std::vector<glm::vec3> pos(kRunners);
  for (int i = 0; i < kRunners; ++i) pos[static_cast<size_t>(i)] = RunnerStart(i);
  std::vector<const shapes::Box*> candidates;
  candidates.reserve(16);
  const float radius = 0.5f, skin = 0.01f;
  const int steps = 1;  // |motion| ≈ 0.11 is below half the radius
  int64_t frame = 0;
  for (auto _ : state) {
    for (glm::vec3& p : pos) {
      shapes::Capsule c{p - glm::vec3(0, 0.5f, 0), p + glm::vec3(0, 0.5f, 0), radius};
      shapes::Aabb swept = shapes::BoundsOf(c);
      // Covers the bounds at both ends of the move, widened by the skin. Runner 0 spans z from
      // -0.51 to 0.61 and so meets only the first box.
      swept.min = glm::min(swept.min, swept.min + kRunMotion) - glm::vec3(skin);
      swept.max = glm::max(swept.max, swept.max + kRunMotion) + glm::vec3(skin);
      candidates.clear();
      for (size_t i = 0; i < road.size(); ++i)
        if (bounds[i].Overlaps(swept)) candidates.push_back(&road[i]);
      glm::vec3 offset(0.0f);
      shapes::Capsule probe = c;
      probe.radius = radius + skin;
      for (int s = 0; s < steps; ++s) {
        offset += kRunMotion;
        // Only the deepest contact is resolved in each pass, and that push can change the others,
        // so the contacts are tested again, at most four times.
        for (int iter = 0; iter < 4; ++iter) {
          probe.a = c.a + offset;
          probe.b = c.b + offset;
          shapes::Penetration deepest;
          // Starting at the skin depth means that a contact no deeper than the skin causes no push
          // and ends the passes.
          deepest.depth = skin;
          bool push = false;
          for (const shapes::Box* b : candidates) {
            shapes::Penetration pen;
            if (shapes::CapsuleVsBox(probe, *b, pen) && pen.depth > deepest.depth) deepest = pen, push = true;
          }
          if (!push) break;
          // Leaves the skin's depth in place, so a resting runner keeps touching the road. On the
          // first move y goes from 1.02 to 0.97, the widened probe sinks 0.04 into the box, and a
          // push of 0.03 brings y to 1.00.
          offset += deepest.normal * (deepest.depth - skin);
        }
      }
      p += offset;
    }
    if (++frame == 100) {
      state.PauseTiming();
      for (int i = 0; i < kRunners; ++i) pos[static_cast<size_t>(i)] = RunnerStart(i);
      frame = 0;
      state.ResumeTiming();
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CharacterMove_Baseline);

}  // namespace
}  // namespace kitout
