// Minimal 3D physics: ray casts with masks, the character controller on a road of boxes (ground,
// sliding along a wall, picking up a trigger), and pointer presses and drags on 2D and 3D colliders.
#include <gtest/gtest.h>

#include "PhysicsProbe.h"
#include "platform/engine/ScriptedInput.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PointerEvents.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "support/EngineFixture.h"

namespace kitout::test {
namespace {

constexpr float kStep = 0.02f;

class Physics3DTest : public EngineFixture {
 protected:
  template <class C>
  C* Place(const char* name, glm::vec3 at, int32_t layer = 0) {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform()->SetPosition(at);
    o->SetLayer(layer);
    return o->AddComponent<C>();
  }
  PhysicsProbe* Probe(SceneObject* o) {
    auto* p = o->AddComponent<PhysicsProbe>();
    p->journal = &journal;
    return p;
  }
  // A road along +z whose top is at y = 0.
  void Road(int boxes) {
    for (int i = 0; i < boxes; ++i) Place<BoxCollider>("road", {0, -0.5f, i * 2.0f})->SetSize({6, 1, 2});
  }
  std::vector<std::string> journal;
};

TEST_F(Physics3DTest, RaycastsHitTheNearestShapeInTheMask) {
  Place<BoxCollider>("box", {0, 0, 10}, 8)->SetSize({2, 2, 2});
  Place<SphereCollider>("sphere", {0, 0, 5}, 9)->SetRadius(1);
  auto* capsule = Place<CapsuleCollider>("capsule", {0, 0, 20}, 10);
  capsule->SetDirection(0);  // lying along x
  auto* standing = Place<CapsuleCollider>("standing", {30, 0.9f, 0}, 12);  // a character's upright capsule
  standing->SetHeight(1.8f);
  standing->SetRadius(0.4f);
  auto* trigger = Place<SphereCollider>("trigger", {0, 0, 2}, 11);
  trigger->SetIsTrigger(true);
  trigger->SetRadius(0.5f);
  struct Case {
    glm::vec3 origin, direction;
    float max;
    int32_t mask;
    const char* hit;
    float distance;
    glm::vec3 normal;
  };
  const int32_t all = Layers::kAllLayers;
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}, 100, all, "trigger", 1.5f, {0, 0, -1}},
      {{0, 0, 0}, {0, 0, 1}, 100, ~(1 << 11), "sphere", 4.0f, {0, 0, -1}},
      {{0, 0, 0}, {0, 0, 2}, 100, 1 << 8, "box", 9.0f, {0, 0, -1}},
      {{0, 0, 0}, {0, 0, 1}, 8.0f, 1 << 8, nullptr, 0, {}},
      {{0, 10, 10}, {0, -1, 0}, 100, all, "box", 9.0f, {0, 1, 0}},
      {{0, 10, 20}, {0, -1, 0}, 100, all, "capsule", 9.5f, {0, 1, 0}},
      {{5, 0, 20}, {-1, 0, 0}, 100, all, "capsule", 4.0f, {1, 0, 0}},
      {{0, 0, 10}, {0, 0, 1}, 100, 1 << 8, nullptr, 0, {}},  // from inside the box
      {{30, 10, 0}, {0, -1, 0}, 100, 1 << 12, "standing", 8.2f, {0, 1, 0}},
      {{30, 0.9f, 0}, {0, -1, 0}, 100, 1 << 12, nullptr, 0, {}},  // from inside, over the lower end
      {{30, 0.9f, 0}, {0, 1, 0}, 100, 1 << 12, nullptr, 0, {}},   // and under the upper one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "towards " << c.direction.x << "," << c.direction.y << "," << c.direction.z
                                    << " mask " << c.mask);
    RaycastHit hit;
    const bool got = Physics::Raycast(c.origin, c.direction, hit, c.max, c.mask);
    ASSERT_EQ(got, c.hit != nullptr);
    if (!got) {
      EXPECT_EQ(hit.collider, nullptr);
      continue;
    }
    EXPECT_EQ(hit.collider->Owner()->Name(), c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4);
    EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0.0f, 1e-4);
    EXPECT_NEAR(glm::distance(hit.point, c.origin + glm::normalize(c.direction) * c.distance), 0.0f, 1e-4);
  }
  Physics::SetQueriesHitTriggers(false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->Owner()->Name(), "sphere");
}

TEST_F(Physics3DTest, ControllerStandsOnTheRoadAndSlidesAlongAWall) {
  Road(10);
  Place<BoxCollider>("wall", {2, 1, 10}, 0)->SetSize({1, 4, 20});  // its face at x = 1.5
  auto* cc = Place<CharacterController>("runner", {0, 1.2f, 0});
  bool sides = false;
  for (int i = 0; i < 60; ++i) {
    // Forward and into the wall, with gravity.
    cc->Move(glm::vec3(0.1f, -0.05f, 0.2f));
    sides = sides || HasFlag(cc->GetCollisionFlags(), CollisionFlags::Sides);
    Step(1, kStep);
  }
  const glm::vec3 p = cc->GetTransform()->Position();
  EXPECT_TRUE(cc->IsGrounded());
  EXPECT_TRUE(sides);
  EXPECT_NEAR(p.y, 1.0f + cc->SkinWidth(), 0.02f);  // the capsule's foot on the road top
  EXPECT_NEAR(p.x, 1.0f - cc->SkinWidth(), 0.02f);  // against the wall face, radius 0.5 away
  EXPECT_NEAR(p.z, 12.0f, 0.01f);                   // the forward part of every move is kept
  EXPECT_NEAR(cc->GroundNormal().y, 1.0f, 1e-4);

  // Off the end of the road it falls.
  cc->GetTransform()->SetPosition({0, 1.2f, 25});
  Step(1, kStep);
  cc->Move(glm::vec3(0, -0.1f, 0));
  EXPECT_FALSE(cc->IsGrounded());
  EXPECT_NEAR(cc->GetTransform()->Position().y, 1.1f, 1e-4);
}

TEST_F(Physics3DTest, ControllerTriggersAPickupOnce) {
  Road(10);
  auto* pickup = Place<SphereCollider>("pickup", {0, 1, 6});
  pickup->SetIsTrigger(true);
  Probe(pickup->Owner());
  auto* scenery = Place<BoxCollider>("scenery", {0, 1, 6});  // static: never reports with the pickup
  scenery->SetIsTrigger(true);
  auto* cc = Place<CharacterController>("runner", {0, 1.01f, 0});
  Probe(cc->Owner());
  for (int i = 0; i < 60; ++i) {
    cc->Move({0, -0.05f, 0.2f});
    Step(1, kStep);
  }
  EXPECT_EQ(PhysicsProbe::Count(journal, "pickup TriggerEnter runner"), 1);
  EXPECT_EQ(PhysicsProbe::Count(journal, "runner TriggerEnter pickup"), 1);
  EXPECT_EQ(PhysicsProbe::Count(journal, "runner TriggerEnter scenery"), 1);
  EXPECT_EQ(PhysicsProbe::Count(journal, "pickup TriggerExit runner"), 1);
  EXPECT_GT(PhysicsProbe::Count(journal, "pickup TriggerStay runner"), 0);
  EXPECT_EQ(PhysicsProbe::Count(journal, "pickup TriggerEnter scenery"), 0);
  EXPECT_NEAR(cc->GetTransform()->Position().z, 12.0f, 1e-4);  // a trigger does not stop the runner
}

TEST_F(Physics3DTest, PickupDestroyedOrSwitchedOffInItsNotification) {
  for (PhysicsProbe::Act act : {PhysicsProbe::Act::Destroy, PhysicsProbe::Act::Deactivate}) {
    journal.clear();
    Road(4);
    auto* pickup = Place<SphereCollider>("pickup", {0, 1, 2});
    pickup->SetIsTrigger(true);
    PhysicsProbe* probe = Probe(pickup->Owner());
    probe->onEvent = "TriggerEnter";
    probe->act = act;
    auto* cc = Place<CharacterController>("runner", {0, 1.01f, 0});
    Probe(cc->Owner());
    for (int i = 0; i < 30; ++i) {
      cc->Move({0, -0.05f, 0.2f});
      Step(1, kStep);
    }
    EXPECT_EQ(PhysicsProbe::Count(journal, "pickup TriggerEnter runner"), 1);
    EXPECT_EQ(PhysicsProbe::Count(journal, "pickup TriggerStay runner"), 0);
    // The runner hears the pickup leave only while the pickup still exists.
    EXPECT_EQ(PhysicsProbe::Count(journal, "runner TriggerExit pickup"), act == PhysicsProbe::Act::Deactivate ? 1 : 0);
    m_engine.reset();
    m_engine = std::make_unique<Engine>();
  }
}

// Pointer events: an orthographic main camera at z = -10 looking along +z, 10 units high on screen.
class PointerEventsTest : public Physics3DTest {
 protected:
  void SetUp() override {
    Physics3DTest::SetUp();
    SceneObject* cam = SceneObject::Create("camera");
    cam->SetTag(Camera::kMainCameraTag);
    cam->GetTransform()->SetPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
  }
  // The screen point of a world point.
  glm::vec2 Screen(glm::vec3 world) { return glm::vec2(camera->WorldToScreenPoint(world)); }
  Camera* camera = nullptr;
};

TEST_F(PointerEventsTest, DragOnA2DCollider) {
  SceneObject* piece = SceneObject::Create("piece");
  piece->AddComponent<BoxCollider2D>()->SetSize({2, 2});
  Probe(piece);
  SceneObject* other = SceneObject::Create("other");
  other->GetTransform()->SetPosition({3, 0, 0});
  other->AddComponent<CircleCollider2D>();
  Probe(other);
  ScriptedInput::Of(engine())
      .Drag({Screen({0, 0, 0}), Screen({1, 1, 0}), Screen({3, 3, 0})}, At::Frame(2), At::Frame(1))  // ends outside
      .Click(Screen({0.5f, -0.5f, 0}), At::Frame(10))
      .Click(Screen({-4, 4, 0}), At::Frame(14), ScriptedInput::Pointer::Touch)   // nothing there
      .Click(Screen({3, 0, 0}), At::Frame(18), ScriptedInput::Pointer::Touch);
  Step(22, kStep);
  const std::vector<std::string> expected = {
      "piece MouseDown", "piece MouseDrag", "piece MouseDrag", "piece MouseUp",           // the drag
      "piece MouseDown", "piece MouseUp", "piece MouseUpAsButton",                         // the click
      "other MouseDown", "other MouseUp", "other MouseUpAsButton",                         // the touch
  };
  EXPECT_EQ(journal, expected);
}

TEST_F(PointerEventsTest, PressPicksTheNearest3DColliderAndSkipsIgnoreRaycast) {
  auto* front = Place<BoxCollider>("front", {0, 0, 0});
  Probe(front->Owner());
  auto* back = Place<SphereCollider>("back", {2, 0, 5});
  back->SetRadius(1);
  Probe(back->Owner());
  auto* hidden = Place<BoxCollider>("hidden", {0, 0, -5}, Layers::kIgnoreRaycast);
  Probe(hidden->Owner());
  EXPECT_EQ(PointerEvents::Pick(Screen({0, 0, 0})), front);
  EXPECT_EQ(PointerEvents::Pick(Screen({2, 0, 0})), back);
  EXPECT_EQ(PointerEvents::Pick(Screen({-3, 0, 0})), nullptr);
  // A 2D collider nearer the camera than a 3D one wins, one behind it loses.
  SceneObject* flat = SceneObject::Create("flat");
  flat->AddComponent<CircleCollider2D>()->SetRadius(3);
  EXPECT_EQ(PointerEvents::Pick(Screen({2, 0, 0})), flat->GetComponent<Collider2D>());
  EXPECT_EQ(PointerEvents::Pick(Screen({0, 0, 0})), front);

  ScriptedInput::Of(engine()).Click(Screen({0, 0, 0}), At::Frame(1));
  Step(3, kStep);
  EXPECT_EQ(journal, (std::vector<std::string>{"front MouseDown", "front MouseUp", "front MouseUpAsButton"}));
}

}  // namespace
TEST_F(PointerEventsTest, A2DColliderIsPickedInThePlaneOfItsOwnDepth) {
  // Seen in perspective, a point far down the road is not where the ray crosses z = 0.
  camera->SetOrthographic(false);
  SceneObject* far = SceneObject::Create("far");
  far->GetTransform()->SetPosition({3, 0, 20});
  far->AddComponent<BoxCollider2D>()->SetSize({2, 2});
  const glm::vec2 atFar = Screen({3, 0, 20});
  EXPECT_EQ(PointerEvents::Pick(atFar), far->GetComponent<Collider2D>());
  EXPECT_EQ(PointerEvents::Pick(Screen({6, 0, 20})), nullptr);
  // A collider in a nearer plane, on the same ray, is in front of it.
  SceneObject* near = SceneObject::Create("near");
  near->GetTransform()->SetPosition({1, 0, 0});
  near->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
  EXPECT_EQ(PointerEvents::Pick(atFar), near->GetComponent<Collider2D>());
}

}  // namespace kitout::test
