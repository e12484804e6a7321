#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "support/EngineFixture.h"

namespace kitout::test {
namespace {

class RenderTest : public EngineFixture {};

TEST_F(RenderTest, OverrideReadModifyWriteKeepsOtherProperties) {
  auto* renderer = SceneObject::Create("m")->AddComponent<MeshRenderer>();
  auto shared = std::make_shared<Material>("Gate");
  shared->SetColor(colors::kRed);
  renderer->SetSharedMaterial(shared);

  // Someone else's override on the same renderer.
  auto police = std::make_shared<Texture>("icon_police", 4, 4);
  MaterialPropertyBlock theirs;
  theirs.SetTexture("_MainTex", police);
  theirs.SetFloat("_Glow", 0.5f);
  renderer->SetPropertyBlock(theirs);

  MaterialPropertyBlock mine;
  mine.SetColor("_Stale", colors::kGreen);  // read must replace what the block held
  renderer->GetPropertyBlock(mine);
  EXPECT_FALSE(mine.HasColor("_Stale"));
  mine.SetColor("_Color", colors::kBlue);
  renderer->SetPropertyBlock(mine);

  MaterialPropertyBlock after;
  renderer->GetPropertyBlock(after);
  EXPECT_EQ(after.GetTexture("_MainTex"), police);
  EXPECT_FLOAT_EQ(after.GetFloat("_Glow"), 0.5f);
  EXPECT_EQ(after.GetColor("_Color"), colors::kBlue);
  EXPECT_EQ(renderer->EffectiveColor(), colors::kBlue);
  // The shared material is untouched; an own material copy does not leak into it.
  EXPECT_EQ(shared->GetColor(), colors::kRed);
  renderer->GetMaterial()->SetColor(colors::kGreen);
  renderer->GetMaterial()->SetFloat("_OutlineWidth", 0.05f);
  EXPECT_EQ(shared->GetColor(), colors::kRed);
  EXPECT_FALSE(shared->HasProperty("_OutlineWidth"));
  EXPECT_FLOAT_EQ(renderer->GetMaterial()->GetFloat("_OutlineWidth"), 0.05f);
  EXPECT_NE(renderer->SharedMaterial(), shared);
}

TEST_F(RenderTest, CameraConversionsRoundTrip) {
  Screen::SetSize(800, 400);
  SceneObject* o = SceneObject::Create("cam");
  o->SetTag(Camera::kMainCameraTag);
  auto* cam = o->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), cam);
  cam->SetFieldOfView(90);  // tan(45) = 1: at depth d the view is 2d high and 4d wide
  struct Case {
    glm::vec3 world, viewport;
  };
  const Case cases[] = {
      {{0, 0, 10}, {0.5f, 0.5f, 10}},
      {{0, 10, 10}, {0.5f, 1.0f, 10}},
      {{-20, -10, 10}, {0.0f, 0.0f, 10}},
      {{5, 2.5f, 5}, {0.75f, 0.75f, 5}},
  };
  for (const Case& c : cases) {
    glm::vec3 v = cam->WorldToViewportPoint(c.world);
    EXPECT_NEAR(v.x, c.viewport.x, 1e-4f);
    EXPECT_NEAR(v.y, c.viewport.y, 1e-4f);
    EXPECT_NEAR(v.z, c.viewport.z, 1e-4f);
    glm::vec3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.viewport.x * 800, 1e-2f);
    glm::vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(glm::distance(back, c.world), 0.0f, 1e-3f);
  }
  // A moved and turned camera: the point straight ahead stays at the centre.
  o->GetTransform()->SetPosition({1, 2, 3});
  o->GetTransform()->SetEulerAngles({0, 90, 0});  // looking along +x
  glm::vec3 v = cam->WorldToViewportPoint({11, 2, 3});
  EXPECT_NEAR(v.x, 0.5f, 1e-4f);
  EXPECT_NEAR(v.z, 10.0f, 1e-4f);
  ViewRay ray = cam->ScreenPointToRay({400, 200, 0});
  EXPECT_NEAR(glm::dot(ray.direction, glm::vec3(1, 0, 0)), 1.0f, 1e-4f);
  // Untagged or disabled cameras are not the main camera.
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(RenderTest, SceneWideSettingsStartFreshEachRun) {
  RenderSettings::SetAmbientLight(colors::kRed);
  Screen::SetSize(0, -5);
  EXPECT_EQ(Screen::Width(), 1);
  EXPECT_EQ(Screen::Height(), 1);
  m_engine.reset();
  m_engine = std::make_unique<Engine>();
  EXPECT_EQ(RenderSettings::AmbientLight(), RenderSettings::kDefaultAmbientLight);
  EXPECT_EQ(Screen::Width(), Screen::kDefaultWidth);
}

TEST_F(RenderTest, LinePointsInLocalSpaceFollowTheObject) {
  SceneObject* o = SceneObject::Create("line");
  auto* line = o->AddComponent<LineRenderer>();
  const glm::vec3 pts[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  line->SetPositions(pts);
  line->SetPosition(7, {9, 9, 9});  // out of range: ignored
  EXPECT_EQ(line->PositionCount(), 3);
  line->SetUseWorldSpace(false);
  o->GetTransform()->SetPosition({10, 0, 0});
  EXPECT_EQ(line->WorldPosition(2), glm::vec3(11, 1, 0));
  line->SetPositionCount(-1);
  EXPECT_EQ(line->PositionCount(), 0);
}

}  // namespace
}  // namespace kitout::test
