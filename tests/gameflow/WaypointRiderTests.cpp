// The waypoint follower: moving on the fixed step, the 0.1 reach distance, removal past the last point.
#include <gtest/gtest.h>

#include "gameflow/Waypoint.h"
#include "gameflow/WaypointRider.h"
#include "platform/render/Renderer.h"
#include "support/EngineFixture.h"

namespace kitout::test {
namespace {

constexpr float kStep = 0.02f;  // one fixed step per frame

class WaypointRiderTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    path = SceneObject::Create("Waypoints");
  }
  void Point(glm::vec3 at) {
    SceneObject* p = SceneObject::Create("Point", path->GetTransform());
    p->GetTransform()->SetPosition(at);
  }
  WaypointRider* Rider(glm::vec3 at) {
    SceneObject* o = SceneObject::Create("Rider");
    o->GetTransform()->SetPosition(at);
    return o->AddComponent<WaypointRider>();
  }
  SceneObject* path = nullptr;
};

TEST_F(WaypointRiderTest, ApproachesAPointUntilItIsCloserThanATenthThenTheNext) {
  struct Case {
    float distance;
    float zAfterOneStep;
    int32_t target;
  };
  // 0.1 away still moves (3 units/s for 0.02 s); closer switches to the next point without moving.
  for (const Case c : {Case{0.1f, 0.06f, 0}, Case{1.0f, 0.06f, 0}, Case{0.09f, 0.0f, 1}}) {
    for (Transform* child : std::vector<Transform*>(path->GetTransform()->Children())) {
      child->SetParent(nullptr);
      Object::Destroy(child->Owner());
    }
    Point({0, 0, c.distance});
    Point({0, 0, 5});
    WaypointRider* rider = Rider({0, 0, 0});
    Step(1, kStep);
    EXPECT_NEAR(rider->Owner()->GetTransform()->Position().z, c.zAfterOneStep, 1e-6f) << c.distance;
    EXPECT_EQ(rider->_targetWaypoint, c.target) << c.distance;
    Object::Destroy(rider->Owner());
    Step(1, kStep);
  }
}

TEST_F(WaypointRiderTest, FollowsThePathInOrderAndRemovesItselfPastTheLastPoint) {
  Point({0, 0, 1});
  Point({1, 0, 1});
  WaypointRider* rider = Rider({0, 0, 0});
  Ref<SceneObject> object(rider->Owner());
  int steps = 0;
  bool turnedRight = false;
  while (object && steps < 200) {
    Step(1, kStep);
    ++steps;
    if (object && rider->_targetWaypoint == 1) {
      // Facing turns toward the direction of travel, +x, half way each step.
      turnedRight = turnedRight || object->GetTransform()->Forward().x > 0.5f;
    }
  }
  EXPECT_FALSE(object);
  EXPECT_TRUE(turnedRight);
  // About 2 units at 0.06 per step, plus the step that removes it.
  EXPECT_GE(steps, 33);
  EXPECT_LE(steps, 36);
}

TEST_F(WaypointRiderTest, WithoutAPathTheRiderReportsItAndStays) {
  Object::Destroy(path);
  Step(1, kStep);
  WaypointRider* rider = Rider({1, 2, 3});
  Step(3, kStep);
  EXPECT_EQ(rider->Owner()->GetTransform()->Position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(log().Messages(LogLevel::Error),
            std::vector<std::string>{"WaypointRider: the scene has no object named \"Waypoints\""});
}

TEST_F(WaypointRiderTest, WaypointsHideTheirRendererAndTheManagerCollectsThem) {
  SceneObject* marker = SceneObject::Create("Marker", path->GetTransform());
  auto* renderer = marker->AddComponent<Renderer>();
  marker->AddComponent<Waypoint>();
  SceneObject::Create("Other")->AddComponent<Waypoint>();
  auto* manager = SceneObject::Create("Manager")->AddComponent<WaypointManager>();
  Step(1, kStep);
  EXPECT_FALSE(renderer->Enabled());
  EXPECT_EQ(manager->Waypoints().size(), 2u);
}

}  // namespace
}  // namespace kitout::test
