/*
 * Checks which virtual camera the CameraBrain makes live and where it then puts the real camera.
 * Virtual cameras carry priority, follow and look-at targets, lens, composer and noise; each Step
 * lets the brain choose one and write the result to the Camera on its own object. The tests
 * therefore change the rig, step, and read the camera's transform. The solo camera and the list of
 * active cameras are shared by the whole class, so some tests also replace the engine to see them
 * cleared. Two small components at the end pin down the order of work within a frame.
 */
#include <gtest/gtest.h>

#include "platform/camera/CameraBrain.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "support/EngineFixture.h"

namespace kitout::test {
namespace {

// Camera and brain sit on the same object, and CameraPosition reads the transform they share.
class CameraRigTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    SceneObject* o = SceneObject::Create("Main Camera");
    camera = o->AddComponent<Camera>();
    brain = o->AddComponent<CameraBrain>();
  }
  // The camera joins the active ones when the component is added, so the order of these calls
  // decides between equal priorities.
  VirtualCamera* MakeVirtual(const std::string& name, int32_t priority, glm::vec3 position) {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform()->SetPosition(position);
    auto* v = o->AddComponent<VirtualCamera>();
    v->SetPriority(priority);
    return v;
  }
  glm::vec3 CameraPosition() const { return camera->GetTransform()->Position(); }
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
};

TEST_F(CameraRigTest, HighestPriorityIsLiveAndSoloOverridesIt) {
  // With a cut the camera arrives within the switching frame; a blend would leave it between two
  // positions when it is compared.
  brain->SetDefaultBlend({CameraBlendDefinition::Style::Cut, 0.0f});
  VirtualCamera* a = MakeVirtual("a", 10, {1, 0, 0});
  VirtualCamera* b = MakeVirtual("b", 20, {2, 0, 0});
  VirtualCamera* c = MakeVirtual("c", 20, {3, 0, 0});  // same priority, enabled later
  struct Stage {
    const char* what;
    std::function<void()> change;
    VirtualCamera* live;
  };
  // The stages build on each other and must run in this order. The priority of 99 given to b
  // stays, so b wins once solo is out of play, and c with 20 beats a with 10 when b is switched
  // off.
  const Stage steps[] = {
      {"later of the highest", [] {}, c},
      {"solo on the lowest", [&] { CameraBrain::SetSoloCamera(a); }, a},
      {"priority change does not beat solo", [&] { b->SetPriority(99); }, a},
      {"solo disabled: back to priority", [&] { a->SetEnabled(false); }, b},
      {"solo cleared", [&] { a->SetEnabled(true); CameraBrain::SetSoloCamera(nullptr); }, b},
      {"live one switched off", [&] { b->Owner()->SetActive(false); }, c},
  };
  for (const Stage& s : steps) {
    s.change();
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), s.live) << s.what;
    EXPECT_EQ(CameraPosition(), s.live->GetTransform()->Position()) << s.what;
  }
}

TEST_F(CameraRigTest, DefaultBlendMovesGraduallyButSoloCuts) {
  brain->SetDefaultBlend({CameraBlendDefinition::Style::Linear, 1.0f});
  MakeVirtual("a", 10, {0, 0, 0});
  // Makes a live first, so that b has something to blend from.
  Step();
  VirtualCamera* b = MakeVirtual("b", 20, {10, 0, 0});
  Step();  // switch frame: blend starts at weight 0
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_NEAR(CameraPosition().x, 0.0f, 1e-4f);
  // Thirty default steps cover half of the 1 s linear blend: x = 10 * 0.5 = 5.
  Step(30);
  EXPECT_NEAR(CameraPosition().x, 5.0f, 1e-3f);
  // One step more than the other half needs, so rounding in the summed time cannot leave the blend
  // unfinished.
  Step(31);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_NEAR(CameraPosition().x, 10.0f, 1e-4f);
  // Priority 0 is the lowest here, so only solo can make this camera live. It must arrive after a
  // single 0.1 s step although the default blend lasts 1 s.
  VirtualCamera* s = MakeVirtual("solo", 0, {-7, 0, 0});
  CameraBrain::SetSoloCamera(s);
  Step(1, 0.1f);
  EXPECT_EQ(CameraPosition(), glm::vec3(-7, 0, 0));
  EXPECT_EQ(CameraBrain::SoloCamera(), s);
  // The solo camera is class-level state of the run: a new run starts without one.
  m_engine.reset();
  m_engine = std::make_unique<Engine>();
  EXPECT_EQ(CameraBrain::SoloCamera(), nullptr);
  (void)b;
}

TEST_F(CameraRigTest, FollowLookAtAndComposerPlaceTheTarget) {
  // A screen that is not square makes the horizontal and vertical view angles differ, so mixing up
  // the two axes would show.
  Screen::SetSize(400, 800);
  brain->SetDefaultBlend({CameraBlendDefinition::Style::Cut, 0.0f});
  SceneObject* player = SceneObject::Create("player");
  player->GetTransform()->SetPosition({3, 1, 20});
  VirtualCamera* v = MakeVirtual("v", 10, {0, 0, 0});
  v->SetFollow(player->GetTransform());
  v->SetLookAt(player->GetTransform());
  // Added to the player's position: (3, 1, 20) + (0, 4, -8) = (3, 5, 12), the same in every case,
  // because the composer changes only the aim.
  v->SetFollowOffset({0, 4, -8});
  v->Lens().fieldOfView = 50;
  struct Case {
    bool composer;
    glm::vec2 screen;
  };
  // The case without a composer has to come first, since the composer stays on the camera once
  // added. Values are fractions of the screen, with 0.5 as the centre.
  const Case cases[] = {{false, {0.5f, 0.5f}}, {true, {0.5f, 0.5f}}, {true, {0.3f, 0.7f}}, {true, {0.8f, 0.25f}}};
  for (const Case& c : cases) {
    if (c.composer) {
      v->AddComposer().screenX = c.screen.x;
      v->GetComposer()->screenY = c.screen.y;
    }
    Step();
    EXPECT_EQ(CameraPosition(), glm::vec3(3, 5, 12));
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 50.0f);
    // Projecting the target back through the real camera tests rotation, field of view and aspect
    // together.
    glm::vec3 vp = camera->WorldToViewportPoint(player->GetTransform()->Position());
    EXPECT_NEAR(vp.x, c.screen.x, 1e-3f) << c.screen.x << "," << c.screen.y;
    EXPECT_NEAR(vp.y, c.screen.y, 1e-3f) << c.screen.x << "," << c.screen.y;
  }
}

TEST_F(CameraRigTest, NoiseShakesByAmplitudeGain) {
  VirtualCamera* v = MakeVirtual("v", 10, {0, 0, 0});
  // Zero gain must leave the camera exactly in place; with no follow target, noise is the only
  // thing that could move it.
  v->AddNoise().amplitudeGain = 0.0f;
  float maxOffset = 0.0f;
  for (int i = 0; i < 30; ++i) {
    Step();
    maxOffset = std::max(maxOffset, glm::length(CameraPosition()));
  }
  EXPECT_EQ(maxOffset, 0.0f);
  v->GetNoise()->amplitudeGain = 2.0f;
  // The largest offset over 30 frames is used because the noise may be close to zero in any single
  // frame.
  for (int i = 0; i < 30; ++i) {
    Step();
    maxOffset = std::max(maxOffset, glm::length(CameraPosition()));
  }
  EXPECT_GT(maxOffset, 0.01f);
  // The bound is gain 2 times 0.1 on each axis; with all three at their limit the length is 0.2 *
  // sqrt(3), about 0.346.
  EXPECT_LE(maxOffset, 2.0f * 0.1f * std::sqrt(3.0f) + 1e-4f);
}

}  // namespace
}  // namespace kitout::test

namespace kitout::test {
namespace {

// Moves the follow target in LateUpdate, after the brain was created: the rig must still place the
// camera on the target's final position of the frame.
class LateMover final : public Component {
 public:
  // Not owned, and used without a null check, so it must be set before the first step.
  Transform* target = nullptr;
  glm::vec3 to{0.0f};

 protected:
  void LateUpdate() override { target->SetPosition(to); }
};

// A world-anchored widget: reads the camera in PostLateUpdate.
class CameraReader final : public Component {
 public:
  // Has to be assigned before the first step too, as it is read unconditionally.
  Camera* camera = nullptr;
  glm::vec3 seen{0.0f};

 protected:
  void PostLateUpdate() override { seen = camera->GetTransform()->Position(); }
};

TEST_F(CameraRigTest, PostLateUpdateSeesTheCameraWhereTheRigPutItAfterLateUpdateMoves) {
  SceneObject* player = SceneObject::Create("player");
  VirtualCamera* v = MakeVirtual("follow", 10, {0, 0, 0});
  v->SetFollow(player->GetTransform());
  v->SetFollowOffset({0, 2, -5});
  // The reader is created before the mover, so the result has to come from the order of the
  // phases, not the order of creation.
  auto* reader = SceneObject::Create("widget")->AddComponent<CameraReader>();
  reader->camera = camera;
  auto* mover = SceneObject::Create("mover")->AddComponent<LateMover>();
  mover->target = player->GetTransform();
  mover->to = {3, 0, 7};
  Step();
  // The target's final position plus the offset: (3, 0, 7) + (0, 2, -5) = (3, 2, 2). A rig that
  // ran before LateUpdate would still use the old position.
  EXPECT_NEAR(glm::distance(CameraPosition(), glm::vec3(3, 2, 2)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(reader->seen, glm::vec3(3, 2, 2)), 0.0f, 1e-5f);
}

TEST_F(CameraRigTest, LookAtUsesTheTransformsLookRotation) {
  SceneObject* target = SceneObject::Create("target");
  target->GetTransform()->SetPosition({4, -3, 9});
  VirtualCamera* v = MakeVirtual("look", 10, {1, 1, 1});
  v->SetLookAt(target->GetTransform());
  Step();
  // The reference stands where the virtual camera stands, so both look along the same line.
  SceneObject* reference = SceneObject::Create("reference");
  reference->GetTransform()->SetPosition({1, 1, 1});
  reference->GetTransform()->LookAt({4, -3, 9});
  const glm::quat a = camera->GetTransform()->Rotation(), b = reference->GetTransform()->Rotation();
  // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1;
  // the absolute value accepts both.
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

TEST_F(CameraRigTest, ANewRunStartsWithoutTheOldRunsCamerasOrSolo) {
  VirtualCamera* v = MakeVirtual("v", 10, {0, 0, 0});
  CameraBrain::SetSoloCamera(v);
  ASSERT_EQ(VirtualCamera::ActiveCameras().size(), 1u);
  // The checks right after this run with no engine at all, which shows that ending a run clears
  // the shared state rather than starting the next one.
  m_engine.reset();
  EXPECT_TRUE(VirtualCamera::ActiveCameras().empty());
  EXPECT_EQ(CameraBrain::SoloCamera(), nullptr);
  m_engine = std::make_unique<Engine>();
  EXPECT_TRUE(VirtualCamera::ActiveCameras().empty());
  EXPECT_EQ(CameraBrain::SoloCamera(), nullptr);
  // With no active camera and no solo, the choice is null and not a leftover pointer.
  EXPECT_EQ(CameraBrain::ChooseLiveCamera(), nullptr);
}

}  // namespace
}  // namespace kitout::test
