// Placement in world and local space, parent changes, sibling order and the axes.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "support/EngineFixture.h"

namespace kitout {
namespace {

using TransformTest = test::EngineFixture;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, AxesFollowRotationAboutY) {
  Transform* t = SceneObject::Create("t")->GetTransform();
  ExpectNear(t->Forward(), {0, 0, 1});
  t->SetEulerAngles({0, 90, 0});
  ExpectNear(t->Forward(), {1, 0, 0});  // turning right by 90 degrees faces +x
  ExpectNear(t->Right(), {0, 0, -1});
  ExpectNear(t->Up(), {0, 1, 0});
}

TEST_F(TransformTest, EulerAnglesRoundTripTable) {
  const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {45, 270, 0}, {350, 5, 180}, {0, 0, 359}, {80, 123, 45}};
  for (const glm::vec3& e : cases) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    const glm::vec3 back = Transform::QuatToEuler(Transform::EulerToQuat(e));
    const glm::quat q1 = Transform::EulerToQuat(e), q2 = Transform::EulerToQuat(back);
    EXPECT_NEAR(std::fabs(glm::dot(q1, q2)), 1.0f, 1e-5f);  // same rotation
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
  // Readable values come back as written where the angles are unambiguous.
  ExpectNear(Transform::QuatToEuler(Transform::EulerToQuat({10, 20, 30})), {10, 20, 30}, 1e-3f);
  ExpectNear(Transform::QuatToEuler(Transform::EulerToQuat({-90.0f + 30.0f, 0, 0})), {300, 0, 0}, 1e-3f);
}

TEST_F(TransformTest, ParentChangesKeepWorldPlacementOrLocalValues) {
  Transform* parent = SceneObject::Create("p")->GetTransform();
  parent->SetPosition({10, 0, 0});
  parent->SetEulerAngles({0, 90, 0});
  parent->SetLocalScale({2, 2, 2});
  Transform* child = SceneObject::Create("c")->GetTransform();
  child->SetPosition({10, 0, 2});

  child->SetParent(parent, true);
  ExpectNear(child->Position(), {10, 0, 2});
  ExpectNear(child->LocalPosition(), {-1, 0, 0});  // 2 units ahead in world = 1 unit to the parent's left
  ExpectNear(child->LossyScale(), {1, 1, 1});
  ExpectNear(child->LocalScale(), {0.5f, 0.5f, 0.5f});

  child->SetParent(nullptr, true);
  ExpectNear(child->Position(), {10, 0, 2});
  child->SetLocalPosition({1, 0, 0});
  child->SetParent(parent, false);
  ExpectNear(child->LocalPosition(), {1, 0, 0});
  ExpectNear(child->Position(), {10, 0, -2});  // parent's right is -z, scaled by 2
  ExpectNear(parent->InverseTransformPoint(child->Position()), {1, 0, 0});

  // Moving the parent moves the child's world position (cached world values are refreshed).
  parent->SetPosition({0, 5, 0});
  ExpectNear(child->Position(), {0, 5, -2});
  EXPECT_FALSE(parent->SetParent(child));  // no cycles
  EXPECT_EQ(parent->Parent(), nullptr);
}

TEST_F(TransformTest, ChildOrderAndSiblingIndex) {
  Transform* p = SceneObject::Create("p")->GetTransform();
  Transform* a = SceneObject::Create("a", p)->GetTransform();
  Transform* b = SceneObject::Create("b", p)->GetTransform();
  Transform* c = SceneObject::Create("c", p)->GetTransform();
  EXPECT_EQ(c->GetSiblingIndex(), 2);
  c->SetAsFirstSibling();
  EXPECT_EQ(p->GetChild(0), c);
  EXPECT_EQ(a->GetSiblingIndex(), 1);
  a->SetSiblingIndex(99);
  EXPECT_EQ(p->GetChild(2), a);
  EXPECT_EQ(p->GetChild(1), b);
  EXPECT_EQ(p->GetChild(3), nullptr);
  EXPECT_TRUE(b->IsChildOf(p));
  EXPECT_EQ(b->Root(), p);
}

}  // namespace
}  // namespace kitout
