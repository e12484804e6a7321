/*
 * Checks the state that drawing depends on: material overrides, camera conversions and matrices,
 * line points, the main light and the lists of live cameras and renderers. No test draws a
 * picture; they compare numbers. Screen and RenderSettings are static state shared by the tests,
 * so several tests destroy and rebuild the engine to see that such state returns to its defaults.
 * The camera tests set the screen to 800 x 400 first, because the aspect of 2 enters their
 * expected values.
 */
#include <gtest/gtest.h>

#include <limits>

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
  // The block written back carries _MainTex and _Glow from the read above plus the new colour, so
  // nothing set by the other user is lost.
  renderer->SetPropertyBlock(mine);

  MaterialPropertyBlock after;
  renderer->GetPropertyBlock(after);
  EXPECT_EQ(after.GetTexture("_MainTex"), police);
  EXPECT_FLOAT_EQ(after.GetFloat("_Glow"), 0.5f);
  EXPECT_EQ(after.GetColor("_Color"), colors::kBlue);
  // The override wins over the shared material, which is still red.
  EXPECT_EQ(renderer->EffectiveColor(), colors::kBlue);
  // The shared material is untouched; an own material copy does not leak into it.
  EXPECT_EQ(shared->GetColor(), colors::kRed);
  // GetMaterial gives the renderer its own copy. Later calls return that same copy, so the outline
  // width set next can be read back below.
  renderer->GetMaterial()->SetColor(colors::kGreen);
  renderer->GetMaterial()->SetFloat("_OutlineWidth", 0.05f);
  EXPECT_EQ(shared->GetColor(), colors::kRed);
  EXPECT_FALSE(shared->HasProperty("_OutlineWidth"));
  EXPECT_FLOAT_EQ(renderer->GetMaterial()->GetFloat("_OutlineWidth"), 0.05f);
  // The own copy has taken the place of the original, so SharedMaterial no longer returns the
  // pointer set at the start.
  EXPECT_NE(renderer->SharedMaterial(), shared);
}

TEST_F(RenderTest, CameraConversionsRoundTrip) {
  Screen::SetSize(800, 400);
  SceneObject* o = SceneObject::Create("cam");
  // Camera::Main finds a camera by this tag, so an untagged camera would not be returned below.
  o->SetTag(Camera::kMainCameraTag);
  auto* cam = o->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), cam);
  cam->SetFieldOfView(90);  // tan(45) = 1: at depth d the view is 2d high and 4d wide
  struct Case {
    glm::vec3 world, viewport;
  };
  // The z of a viewport point is the depth in world units, not a 0 to 1 value. In the last case
  // the view at depth 5 is 20 wide and 10 high, so x is 0.5 + 5 / 20 = 0.75 and y is 0.5 + 2.5 /
  // 10 = 0.75.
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
    // The way back works only because the screen point still carries its depth in z; x and y alone
    // would name a whole ray.
    glm::vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(glm::distance(back, c.world), 0.0f, 1e-3f);
  }
  // A moved and turned camera: the point straight ahead stays at the centre.
  o->GetTransform()->SetPosition({1, 2, 3});
  o->GetTransform()->SetEulerAngles({0, 90, 0});  // looking along +x
  glm::vec3 v = cam->WorldToViewportPoint({11, 2, 3});
  EXPECT_NEAR(v.x, 0.5f, 1e-4f);
  EXPECT_NEAR(v.z, 10.0f, 1e-4f);
  // The pixel (400, 200) is the centre of the screen, so the ray must run along the camera's
  // forward axis.
  ViewRay ray = cam->ScreenPointToRay({400, 200, 0});
  EXPECT_NEAR(glm::dot(ray.direction, glm::vec3(1, 0, 0)), 1.0f, 1e-4f);
  // Untagged or disabled cameras are not the main camera.
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(RenderTest, SceneWideSettingsStartFreshEachRun) {
  RenderSettings::SetAmbientLight(colors::kRed);
  // Each side is raised to at least 1, which keeps width divided by height defined.
  Screen::SetSize(0, -5);
  EXPECT_EQ(Screen::Width(), 1);
  EXPECT_EQ(Screen::Height(), 1);
  // The old engine is destroyed before the new one is built. Assigning the result of make_unique
  // directly would construct the second engine while the first was still alive.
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
  // The stored point (1, 1, 0) is placed by the object's transform when it is read, so a move made
  // after SetPositions still counts.
  EXPECT_EQ(line->WorldPosition(2), glm::vec3(11, 1, 0));
  // A negative count is taken as zero and empties the line.
  line->SetPositionCount(-1);
  EXPECT_EQ(line->PositionCount(), 0);
}

}  // namespace
}  // namespace kitout::test

namespace kitout::test {
namespace {

// Gives each test a camera at the origin that looks along +z with an aspect of 2. The base SetUp
// has to run first, since creating the object needs the engine.
class CameraMatrixTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Screen::SetSize(800, 400);
    object = SceneObject::Create("cam");
    camera = object->AddComponent<Camera>();
  }
  // Takes a world point to normalized device coordinates, where the visible range is -1 to 1 on
  // each axis. The division by w is what makes distant things small in perspective. A point in the
  // camera's own plane must not be passed to a perspective camera, as its w is 0.
  glm::vec3 Project(const glm::vec3& world) const {
    glm::vec4 clip = camera->ViewProjectionMatrix() * glm::vec4(world, 1.0f);
    return glm::vec3(clip) / clip.w;
  }
  SceneObject* object = nullptr;
  Camera* camera = nullptr;
};

TEST_F(CameraMatrixTest, LeftHandedWorldPlusXIsOnTheRightAndNothingIsMirrored) {
  // Camera at the origin looking along +z: right, up and depth map straight onto the clip axes.
  const glm::vec3 right = Project({1, 0, 10}), up = Project({0, 1, 10});
  EXPECT_GT(right.x, 0.0f);
  EXPECT_NEAR(right.y, 0.0f, 1e-6f);
  EXPECT_GT(up.y, 0.0f);
  EXPECT_GT(camera->WorldToScreenPoint({1, 0, 10}).x, 400.0f);
  // Turned to look along +x, world -z is on its right.
  object->GetTransform()->SetEulerAngles({0, 90, 0});
  // A yaw of 90 degrees takes +z to +x and the old right axis +x to -z.
  EXPECT_GT(Project({10, 0, -1}).x, 0.0f);
}

TEST_F(CameraMatrixTest, ClipDepthRunsFromNearToFarAndConversionsAgreeWithTheMatrices) {
  struct Case {
    const char* name;
    bool ortho;
  };
  for (const Case& c : {Case{"perspective", false}, Case{"orthographic", true}}) {
    SCOPED_TRACE(c.name);
    camera->SetOrthographic(c.ortho);
    camera->SetOrthographicSize(3.0f);
    camera->SetFieldOfView(70.0f);
    camera->SetNearClipPlane(0.5f);
    camera->SetFarClipPlane(200.0f);
    object->GetTransform()->SetPosition({2, -1, 4});
    object->GetTransform()->SetEulerAngles({20, 135, 10});
    // A scale that reached the view matrix would shrink the distances and move the near and far
    // planes checked below.
    object->GetTransform()->SetLocalScale({3, 3, 3});  // ignored by the view
    const Transform* t = object->GetTransform();
    // The near plane lands on -1 and the far plane on +1, so depth uses the full -1 to 1 range and
    // not 0 to 1.
    EXPECT_NEAR(Project(t->Position() + t->Forward() * 0.5f).z, -1.0f, 1e-4f);
    EXPECT_NEAR(Project(t->Position() + t->Forward() * 200.0f).z, 1.0f, 1e-3f);
    // The camera looks roughly along (0.66, -0.34, -0.66), so only the first point is in front of
    // it. The last one has a depth of about -24, so the conversions must also agree and invert for
    // points behind the camera.
    const glm::vec3 points[] = {{0, 0, 0}, {5, 2, 30}, {-7, 3, 1}, {2, -1, 40}};
    for (const glm::vec3& p : points) {
      const glm::vec3 viewport = camera->WorldToViewportPoint(p);
      const glm::vec3 ndc = Project(p);
      // Maps -1 to 1 onto 0 to 1: -1 gives 0, 0 gives 0.5 and 1 gives 1.
      EXPECT_NEAR(viewport.x, ndc.x * 0.5f + 0.5f, 1e-4f);
      EXPECT_NEAR(viewport.y, ndc.y * 0.5f + 0.5f, 1e-4f);
      // View space keeps +z as forward, so its z is the viewport depth without a change of sign.
      EXPECT_NEAR(viewport.z, (camera->ViewMatrix() * glm::vec4(p, 1.0f)).z, 1e-4f);
      EXPECT_NEAR(glm::distance(camera->ViewportToWorldPoint(viewport), p), 0.0f, 2e-3f);
      EXPECT_NEAR(glm::distance(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p)), p), 0.0f, 2e-3f);
    }
  }
}

TEST_F(CameraMatrixTest, ProjectionFollowsTheCameraRectangleAspect) {
  camera->SetFieldOfView(90.0f);
  // The vertical scale is 1 / tan(45) = 1. The horizontal one is that divided by the aspect: 1 / 2
  // = 0.5.
  EXPECT_NEAR(camera->ProjectionMatrix()[1][1], 1.0f, 1e-5f);
  EXPECT_NEAR(camera->ProjectionMatrix()[0][0], 0.5f, 1e-5f);  // 800 x 400
  // Half the width makes the aspect 1, so the horizontal scale rises to 1.
  camera->SetRect({0.0f, 0.0f, 0.5f, 1.0f});                  // 400 x 400
  EXPECT_NEAR(camera->ProjectionMatrix()[0][0], 1.0f, 1e-5f);
}

TEST_F(RenderTest, MainLightKeepsAUnitDirectionAndRefusesBadValues) {
  const DirectionalLight defaults = RenderSettings::MainLight();
  // The default direction is the forward axis of a transform turned (50, -30, 0).
  const glm::vec3 expected = Transform::EulerToQuat({50, -30, 0}) * glm::vec3(0, 0, 1);
  EXPECT_NEAR(glm::distance(defaults.direction, expected), 0.0f, 1e-3f);
  // The direction is given with length 4 and must be stored with length 1.
  EXPECT_TRUE(RenderSettings::SetMainLight({colors::kRed, 2.0f, {0, -4, 0}}));
  EXPECT_EQ(RenderSettings::MainLight().color, colors::kRed);
  EXPECT_FLOAT_EQ(RenderSettings::MainLight().intensity, 2.0f);
  EXPECT_NEAR(glm::distance(RenderSettings::MainLight().direction, glm::vec3(0, -1, 0)), 0.0f, 1e-6f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A zero vector has no direction to normalize. NaN needs its own care, because each ordered
  // comparison with it is false and a plain test for below zero would let it through.
  const DirectionalLight refused[] = {
      {colors::kBlue, 1.0f, {0, 0, 0}},
      {colors::kBlue, 1.0f, {nan, 0, 1}},
      {colors::kBlue, -1.0f, {0, 0, 1}},
      {colors::kBlue, nan, {0, 0, 1}},
  };
  for (const DirectionalLight& light : refused) {
    EXPECT_FALSE(RenderSettings::SetMainLight(light));
    // The refused lights are blue, so red shows that the earlier light was left in place.
    EXPECT_EQ(RenderSettings::MainLight().color, colors::kRed);
  }
  m_engine.reset();
  m_engine = std::make_unique<Engine>();
  EXPECT_EQ(RenderSettings::MainLight().color, defaults.color);
  EXPECT_FLOAT_EQ(RenderSettings::MainLight().intensity, defaults.intensity);
}

TEST_F(RenderTest, DrawListsGoWithTheirRun) {
  SceneObject::Create("cam")->AddComponent<Camera>();
  SceneObject::Create("mesh")->AddComponent<MeshRenderer>();
  ASSERT_EQ(Camera::AllCameras().size(), 1u);
  ASSERT_EQ(Renderer::ActiveRenderers().size(), 1u);
  m_engine.reset();
  // Checked while no engine exists: the teardown itself must empty the lists, or they would keep
  // pointers to destroyed components.
  EXPECT_TRUE(Camera::AllCameras().empty());
  EXPECT_TRUE(Renderer::ActiveRenderers().empty());
  EXPECT_EQ(Screen::Width(), Screen::kDefaultWidth);
  m_engine = std::make_unique<Engine>();
  EXPECT_TRUE(Camera::AllCameras().empty());
  EXPECT_TRUE(Renderer::ActiveRenderers().empty());
}

}  // namespace
}  // namespace kitout::test
