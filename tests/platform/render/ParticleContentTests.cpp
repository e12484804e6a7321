// Particle settings written in a content scene reach the simulation.
#include <gtest/gtest.h>

#include "../data/ContentFixture.h"
#include "platform/PlatformModule.h"
#include "platform/render/ParticleSystem.h"

namespace kitout::test {
namespace {

class ParticleContentTest : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    RegisterPlatformTypes(TypeRegistry::Default());
  }
};

TEST_F(ParticleContentTest, OverLifetimeAndShapeFromASceneDriveTheParticles) {
  // Size shrinks from 2x to 0 on a straight curve; colour runs red to blue at half alpha; particles
  // start on a flat 4 x 2 box and do not move.
  Write("Fx.scene.json", R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleSystem", "fields": {
    "playOnAwake": false, "rateOverTime": {"constant": 0}, "startSpeed": {"constant": 0},
    "startLifetime": {"constant": 2}, "startSize": {"constant": 3}, "startColor": "#FFFFFF80",
    "shapeType": "Box", "shapeBoxSize": [4, 0, 2], "shapeRadiusThickness": 0.5, "shapeAngle": 40,
    "sizeOverLifetimeEnabled": true,
    "sizeOverLifetime": {"mode": "Curve", "curveMultiplier": 2, "curve": {"keys": [
      {"time": 0, "value": 1, "outTangent": -1}, {"time": 1, "value": 0, "inTangent": -1}]}},
    "colorOverLifetimeEnabled": true,
    "colorOverLifetime": {"mode": "Gradient", "gradient": {"keys": [
      {"time": 1, "color": "#0000FF"}, {"time": 0, "color": "#FF0000"}]}}}}]}]})");
  ASSERT_TRUE(engine().Scenes().LoadScene("Fx"));
  engine().FlushDeferred();
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  auto* ps = SceneObject::Find("Fx")->GetComponent<ParticleSystem>();
  ASSERT_TRUE(ps);
  EXPECT_EQ(ps->Shape().type, ParticleSystem::ShapeType::Box);
  EXPECT_FLOAT_EQ(ps->Shape().radiusThickness, 0.5f);
  EXPECT_FLOAT_EQ(ps->Shape().angle, 40.0f);

  ps->Emit(20);
  ASSERT_EQ(ps->ParticleCount(), 20);
  // Freshly emitted particles already show the first values of the over-lifetime settings.
  EXPECT_FLOAT_EQ(ps->Particles()[0].size, 6.0f);
  EXPECT_NEAR(ps->Particles()[0].color.r, 1.0f, 1e-5f);
  ps->Simulate(0.5f);  // a quarter of the lifetime
  for (const Particle& p : ps->Particles()) {
    EXPECT_LE(std::abs(p.position.x), 2.0f);
    EXPECT_FLOAT_EQ(p.position.y, 0.0f);
    EXPECT_LE(std::abs(p.position.z), 1.0f);
    EXPECT_NEAR(p.size, 3.0f * 2.0f * 0.75f, 1e-4f);
    EXPECT_NEAR(p.color.r, 0.75f, 1e-4f);
    EXPECT_NEAR(p.color.b, 0.25f, 1e-4f);
    EXPECT_NEAR(p.color.a, 128.0f / 255.0f, 1e-3f);
  }
  ps->Simulate(1.0f);  // three quarters
  EXPECT_NEAR(ps->Particles()[0].size, 1.5f, 1e-4f);
  EXPECT_NEAR(ps->Particles()[0].color.b, 0.75f, 1e-4f);
}

TEST_F(ParticleContentTest, TwoBoundSettingsPickPerParticleBetweenTheirBounds) {
  Write("Fx.scene.json", R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleSystem", "fields": {
    "playOnAwake": false, "rateOverTime": {"constant": 0}, "startLifetime": {"constant": 1},
    "sizeOverLifetimeEnabled": true,
    "sizeOverLifetime": {"mode": "TwoConstants", "constantMin": 0.5, "constantMax": 1.5},
    "colorOverLifetimeEnabled": true,
    "colorOverLifetime": {"mode": "TwoColors", "colorMin": "#000000", "colorMax": "#FFFFFF"}}}]}]})");
  ASSERT_TRUE(engine().Scenes().LoadScene("Fx"));
  engine().FlushDeferred();
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  auto* ps = SceneObject::Find("Fx")->GetComponent<ParticleSystem>();
  ASSERT_TRUE(ps);
  ps->Emit(200);
  float lo = 10.0f, hi = -10.0f;
  for (const Particle& p : ps->Particles()) {
    // One random factor per particle picks both: the size and the grey move together.
    EXPECT_NEAR(p.size, 0.5f + p.color.r, 1e-4f);
    lo = std::min(lo, p.size);
    hi = std::max(hi, p.size);
  }
  EXPECT_LT(lo, 0.6f);
  EXPECT_GT(hi, 1.4f);
}

}  // namespace
}  // namespace kitout::test
