/*
 * Runs particle systems through the engine clock, through Emit and through Simulate, then checks
 * counts, positions, sizes and stop behaviour. The fixture hands out systems that emit nothing by
 * themselves, so a test adds just the bursts, shape or curves it is about. Tests that call Play
 * and StepSeconds cover the timing of bursts and stop actions, while those that call Emit look at
 * particles without waiting for a burst. The curve table needs no system at all.
 */
#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.h"
#include "support/EngineFixture.h"

namespace kitout::test {
namespace {

class ParticleTest : public EngineFixture {
 protected:
  // Returns a stopped, empty system that runs once for 1 s with 0.5 s particles. The rate is zero,
  // so particles can come only from bursts or Emit. Adding the component has already started a
  // run, so that run is ended and cleared before the settings change.
  ParticleSystem* MakeSystem(const std::string& name, Transform* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name, parent);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);  // it played on enable
    ps->Main().playOnAwake = false;
    ps->Main().loop = false;
    ps->Main().duration = 1.0f;
    ps->Main().startLifetime = 0.5f;
    ps->Emission().rateOverTime = 0.0f;
    return ps;
  }
};

TEST_F(ParticleTest, BurstsEmitTheirCountsAtTheirTimes) {
  struct Case {
    std::vector<ParticleSystem::Burst> bursts;
    bool loop;
    float seconds;
    // Compared with the live count, which equals the number emitted as long as no particle dies
    // during the case.
    int32_t emitted;
  };
  // A burst reads as time, count, cycles, interval and probability. The second case ends at 0.25
  // s, before the burst at 0.5 s, and so holds 10; the third passes it and holds 10 + 5 = 15. In
  // the fourth, 2 particles come at 0, 0.1 and 0.2 s, which makes 6.
  const Case cases[] = {
      {{{0.0f, 10.0f, 1, 0.01f, 1.0f}}, false, 0.1f, 10},
      {{{0.0f, 10.0f, 1, 0.01f, 1.0f}, {0.5f, 5.0f, 1, 0.01f, 1.0f}}, false, 0.25f, 10},
      {{{0.0f, 10.0f, 1, 0.01f, 1.0f}, {0.5f, 5.0f, 1, 0.01f, 1.0f}}, false, 0.6f, 15},
      {{{0.0f, 2.0f, 3, 0.1f, 1.0f}}, false, 0.5f, 6},
      {{{0.0f, 4.0f, 1, 0.01f, 1.0f}}, true, 2.2f, 12},  // one per loop: at 0, 1 and 2
      {{{0.0f, 4.0f, 1, 0.01f, 0.0f}}, false, 0.5f, 0},   // never happens
  };
  for (const Case& c : cases) {
    ParticleSystem* ps = MakeSystem("ps");
    ps->Main().loop = c.loop;
    // Outlasts the longest case. With the fixture's 0.5 s, the looping case would have only the 4
    // particles of its last burst left at 2.2 s.
    ps->Main().startLifetime = 100.0f;
    ps->Emission().bursts = c.bursts;
    ps->Play();
    engine().StepSeconds(c.seconds);
    EXPECT_EQ(ps->ParticleCount(), c.emitted) << c.bursts.size() << " bursts, " << c.seconds << " s";
    EXPECT_EQ(ps->Emission().BurstCount(), static_cast<int32_t>(c.bursts.size()));
    Object::Destroy(ps->Owner());
    Step();
  }
}

TEST_F(ParticleTest, StopActionSwitchesObjectOffWhenAllParticlesAreGone) {
  ParticleSystem* ps = MakeSystem("effect");
  ParticleSystem* child = MakeSystem("sparks", ps->GetTransform());
  // The child's sparks must outlive everything of the parent: its particles end at 0.5 s, its
  // duration at 1 s, the sparks at 1.5 s. The checks at 1.2 s and 1.7 s fall on either side of
  // that last moment.
  child->Main().startLifetime = 1.5f;
  ps->Main().stopAction = ParticleSystemStopAction::Disable;
  ps->Emission().bursts = {{0.0f, 3.0f, 1, 0.01f, 1.0f}};
  child->Emission().bursts = {{0.0f, 2.0f, 1, 0.01f, 1.0f}};
  ps->Play();  // with children
  // A burst at time 0 is emitted inside Play, before any frame has run.
  EXPECT_EQ(child->ParticleCount(), 2);
  engine().StepSeconds(1.2f);  // own particles and duration are over; the child's sparks still fly
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_TRUE(ps->Owner()->ActiveSelf());
  engine().StepSeconds(0.5f);
  EXPECT_FALSE(ps->Owner()->ActiveSelf());

  // Switched on again it plays again (play on enable) and ends the same way, once per play.
  ps->Main().playOnAwake = true;
  int stopped = 0;
  // Callback replaces Disable here, so the object must still be active at the end while the event
  // counts the finished plays.
  ps->Main().stopAction = ParticleSystemStopAction::Callback;
  ps->OnParticleSystemStopped().Add([&] { ++stopped; });
  ps->Owner()->SetActive(true);
  // Runs well past the 1.5 s the effect needs, so a callback repeated on later frames would be
  // counted too.
  engine().StepSeconds(3.0f);
  EXPECT_EQ(stopped, 1);
  EXPECT_TRUE(ps->Owner()->ActiveSelf());
}

TEST_F(ParticleTest, StopKeepsOrClearsParticles) {
  ParticleSystem* ps = MakeSystem("ps");
  ps->Main().stopAction = ParticleSystemStopAction::Disable;
  ps->Emit(4);
  // The stop action waits while particles are alive, so the four that are kept hold back Disable.
  ps->Stop(true, ParticleSystemStopBehavior::StopEmitting);
  EXPECT_EQ(ps->ParticleCount(), 4);
  EXPECT_TRUE(ps->Owner()->ActiveSelf());
  ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->Owner()->ActiveSelf());  // stop action at once, not a frame later
}

TEST_F(ParticleTest, WorldSpaceParticlesStayWhereEmittedAndAgeOut) {
  ParticleSystem* ps = MakeSystem("ps");
  ps->Main().simulationSpace = ParticleSystemSimulationSpace::World;
  // No speed and no shape offset, so a particle's position is exactly where the system stood when
  // it was emitted.
  ps->Main().startSpeed = 0.0f;
  ps->Main().startSize = MinMaxCurve(2.0f);
  ps->Main().startColor = MinMaxGradient(colors::kRed);
  ps->Shape().enabled = false;
  ps->OverLifetime().sizeEnabled = true;
  // The factor falls from 1 at birth to 0 at the end of life and multiplies the start size of 2.
  ps->OverLifetime().size = MinMaxCurve(1.0f, Curve::Linear(0, 1, 1, 0));
  ps->GetTransform()->SetPosition({5, 0, 0});
  ps->Emit(1);
  // Moving between the two emissions tells world space from local space: the first particle must
  // not follow the object.
  ps->GetTransform()->SetPosition({-5, 0, 0});
  ps->Emit(1);
  ASSERT_EQ(ps->ParticleCount(), 2);
  EXPECT_EQ(ps->Particles()[0].position, glm::vec3(5, 0, 0));
  EXPECT_EQ(ps->Particles()[1].position, glm::vec3(-5, 0, 0));
  EXPECT_EQ(ps->Particles()[0].color, colors::kRed);
  ps->Simulate(0.25f);  // half of the 0.5 s lifetime: size halves
  EXPECT_NEAR(ps->Particles()[0].size, 1.0f, 1e-4f);
  // The age is now 0.25 + 0.3 = 0.55 s, past the 0.5 s lifetime.
  ps->Simulate(0.3f);
  EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleTest, MinMaxCurveModes) {
  struct Case {
    MinMaxCurve curve;
    float time, lerp, expected;
  };
  // A constant ignores time and lerp. Two constants blend by lerp: 2 + 0.25 * (4 - 2) = 2.5. A
  // curve is scaled by its multiplier: 2 * 5 = 10. Two curves are evaluated, blended and then
  // scaled: 0.5 * (2 + 0.5 * (6 - 2)) = 2.
  const Case cases[] = {
      {MinMaxCurve(3.0f), 0.7f, 0.2f, 3.0f},
      {MinMaxCurve(2.0f, 4.0f), 0.0f, 0.25f, 2.5f},
      {MinMaxCurve(2.0f, Curve::Linear(0, 0, 1, 10)), 0.5f, 0.0f, 10.0f},
      {MinMaxCurve(0.5f, Curve::Constant(0, 1, 2), Curve::Constant(0, 1, 6)), 0.3f, 0.5f, 2.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(c.curve.Evaluate(c.time, c.lerp), c.expected);
}

}  // namespace
}  // namespace kitout::test

namespace kitout::test {
namespace {

TEST_F(ParticleTest, EmissionShapesPlaceAndAimParticles) {
  using Shape = ParticleSystem::ShapeType;
  struct Case {
    const char* name;
    Shape type;
    float radius, thickness, angle;
    glm::vec3 box;
    // Checks one particle's start offset and unit direction.
    bool (*fits)(const glm::vec3& pos, const glm::vec3& dir);
  };
  // Static storage lets the lambdas below use it without a capture; a lambda that captures could
  // not convert to the function pointer in Case.
  static constexpr float kEps = 1e-4f;
  const Case cases[] = {
      {"sphere volume", Shape::Sphere, 2.0f, 1.0f, 0.0f, glm::vec3(1.0f),
       [](const glm::vec3& p, const glm::vec3&) { return glm::length(p) <= 2.0f + kEps; }},
      {"sphere surface", Shape::Sphere, 2.0f, 0.0f, 0.0f, glm::vec3(1.0f),
       [](const glm::vec3& p, const glm::vec3& d) {
         // With thickness 0 each particle starts on the surface and flies straight out, so its
         // normalized offset equals its direction.
         return std::abs(glm::length(p) - 2.0f) < 1e-3f && glm::length(glm::normalize(p) - d) < 1e-3f;
       }},
      {"hemisphere", Shape::Hemisphere, 1.0f, 1.0f, 0.0f, glm::vec3(1.0f),
       [](const glm::vec3& p, const glm::vec3& d) { return d.y >= 0.0f && p.y >= -kEps && glm::length(p) <= 1.0f + kEps; }},
      {"cone", Shape::Cone, 1.0f, 1.0f, 30.0f, glm::vec3(1.0f),
       [](const glm::vec3& p, const glm::vec3& d) {
         // The angle is measured from +y, so the y part of a unit direction is its cosine and must
         // be at least cos(30), about 0.866.
         return std::abs(p.y) < kEps && glm::length(p) <= 1.0f + kEps && d.y >= std::cos(glm::radians(30.0f)) - kEps;
       }},
      {"cone of no radius", Shape::Cone, 0.0f, 1.0f, 10.0f, glm::vec3(1.0f),
       [](const glm::vec3& p, const glm::vec3& d) { return glm::length(p) < kEps && d.y >= std::cos(glm::radians(10.0f)) - kEps; }},
      {"circle rim", Shape::Circle, 3.0f, 0.0f, 0.0f, glm::vec3(1.0f),
       [](const glm::vec3& p, const glm::vec3& d) { return std::abs(p.y) < kEps && std::abs(d.y) < kEps && std::abs(glm::length(p) - 3.0f) < 1e-3f; }},
      {"circle band", Shape::Circle, 3.0f, 0.5f, 0.0f, glm::vec3(1.0f),
       [](const glm::vec3& p, const glm::vec3&) { return glm::length(p) >= 1.5f - kEps && glm::length(p) <= 3.0f + kEps; }},
      {"box", Shape::Box, 1.0f, 1.0f, 0.0f, glm::vec3(2.0f, 0.0f, 4.0f),
       [](const glm::vec3& p, const glm::vec3& d) {
         // The box holds full edge lengths, so offsets reach half of them: 1 in x, 0 in y and 2 in
         // z.
         return std::abs(p.x) <= 1.0f + kEps && std::abs(p.y) < kEps && std::abs(p.z) <= 2.0f + kEps && d == glm::vec3(0, 1, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* ps = MakeSystem(c.name);
    // A fixed seed gives the same 200 samples in each run, so the spread check below cannot fail
    // by chance.
    ps->SetRandomSeed(7);
    ps->Main().startSpeed = 1.0f;  // the velocity is the direction
    ps->Shape() = {true, c.type, c.radius, c.thickness, c.angle, c.box};
    ps->Emit(200);
    ASSERT_EQ(ps->ParticleCount(), 200);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const Particle& p : ps->Particles()) {
      // Checked before the shape test, because the cone cases read the y part as a cosine, which
      // holds only for unit vectors.
      ASSERT_NEAR(glm::length(p.velocity), 1.0f, 1e-3f);
      ASSERT_TRUE(c.fits(p.position, p.velocity)) << p.position.x << "," << p.position.y << "," << p.position.z;
      lo = glm::min(lo, p.position);
      hi = glm::max(hi, p.position);
    }
    // The particles spread over the shape instead of piling up on one point.
    if (c.radius > 0.0f) {
      // Measures the diagonal of the bounds of all start points. For the box it can reach sqrt(4 +
      // 16), about 4.47, so 3 is asked for. The cone of no radius is left out, since its particles
      // all start at one point.
      EXPECT_GT(glm::length(hi - lo), c.type == Shape::Box ? 3.0f : c.radius);
    }
    Object::Destroy(ps->Owner());
  }
}

}  // namespace
}  // namespace kitout::test
