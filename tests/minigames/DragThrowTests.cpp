// The finger mechanics: the slingshot pull and its release feeding the throw, the spring back to
// rest, the trajectory preview against the analytic parabola and its line casts, and a body dragged
// under the pointer through its joint.
#include <gtest/gtest.h>

#include <cmath>

#include "MiniGameFixture.h"
#include "minigames/DeactivateEnqueue.h"
#include "minigames/MouseDrag.h"
#include "minigames/MouseDragWithDirection.h"
#include "minigames/ObjectSpawner.h"
#include "minigames/ShootObject.h"
#include "minigames/TrajectoryController.h"
#include "platform/data/Template.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/RelativeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"

namespace kitout::test {
namespace {

// Plays scripted pointer input through the slingshot, the throw, the trajectory preview and the
// jointed drag, in frames of 0.02 s. A pull ends in a release event, which the tests hand to
// ShootObject; that takes a ball from the spawner's pool and sends it off. Script frames count
// from the start of the engine, so the number of steps before each check decides whether the
// pointer is still down or already let go. The preview tests set gravity and a pull directly and
// compare the line's points with the formula for a thrown body.
constexpr float kDt = 0.02f;

// Adds a pool of balls to the fixture, for the tests that follow a pull through to a throw.
class DragThrowTest : public MiniGameFixture {
 protected:
  // A pool of `count` balls whose body sits on a child, as thrown balls are made.
  ObjectSpawner* BallPool(int32_t count) {
    // The itemName matches the name the pool is registered under below. With no gravity on the
    // body, a thrown ball keeps its launch velocity through the frame, so it can be compared
    // exactly.
    Write("Items/Ball.template.json", R"({"objects": [
        {"id": "root", "name": "Ball", "components": [{"type": "DeactivateEnqueue", "fields": {"itemName": "Ball"}}]},
        {"name": "Body", "parent": "root", "components": [
          {"type": "Rigidbody2D", "fields": {"gravityScale": 0}},
          {"type": "CircleCollider2D", "fields": {"radius": 0.25}}]}]})");
    SceneObject* o = SceneObject::Create("Spawner");
    o->SetActive(false);  // woken once its pool is described
    auto* spawner = o->AddComponent<ObjectSpawner>();
    spawner->objectsDataArray.push_back({count, "Ball", m_resources->Load<Template>("Items/Ball")});
    o->SetActive(true);
    return spawner;
  }
};

TEST_F(DragThrowTest, PullReportsThePullAndReleaseThrowsABallAlongIt) {
  ObjectSpawner* spawner = BallPool(3);
  ASSERT_EQ(spawner->QueuedCount("Ball"), 3u);
  SceneObject* sling = SceneObject::Create("Sling");
  auto* pull = sling->AddComponent<MouseDragWithDirection>();
  auto* shoot = sling->AddComponent<ShootObject>();
  std::vector<glm::vec2> pulls;
  std::vector<PositionDirection> releases;
  int downs = 0;
  pull->onMouseDown.AddListener([&] { ++downs; });
  pull->onMouseDrag.AddListener([&](glm::vec2 v) { pulls.push_back(v); });
  pull->onMouseRelease.AddListener([&](PositionDirection pd) {
    releases.push_back(pd);
    shoot->ThrowObject(pd);
  });
  // From rest (0, 0): with the default offset (0, 3) the pointer at (-2, -4) pulls the sling to (-2, -1).
  Script().Drag({Screen({0, -3}), Screen({-1, -3.5f}), Screen({-2, -4})}, At::Frame(2), At::Frame(1));
  // The pointer goes down at frame 2 and moves at frames 3 and 4. The frame of the press reports a
  // pull too, a zero one, which makes three in all.
  Step(4, kDt);
  EXPECT_EQ(downs, 1);
  ASSERT_EQ(pulls.size(), 3u);
  EXPECT_NEAR(pulls[0].x, 0.0f, 1e-4f);
  EXPECT_NEAR(pulls.back().x, 2.0f, 1e-4f);
  EXPECT_NEAR(pulls.back().y, 1.0f, 1e-4f);
  EXPECT_NEAR(sling->GetTransform()->Position().x, -2.0f, 1e-4f) << "the sling follows the finger";
  EXPECT_TRUE(releases.empty());

  Step(1, kDt);  // let go
  ASSERT_EQ(releases.size(), 1u);
  EXPECT_NEAR(releases[0].position.x, -2.0f, 1e-4f);
  EXPECT_NEAR(releases[0].position.y, -1.0f, 1e-4f);
  EXPECT_NEAR(releases[0].direction.x, 2.0f, 1e-4f);
  EXPECT_NEAR(releases[0].direction.y, 1.0f, 1e-4f);
  // ShootObject was given no spawner here, yet the ball comes out of this one's queue, which falls
  // from 3 to 2.
  EXPECT_EQ(spawner->QueuedCount("Ball"), 2u);
  EXPECT_EQ(Infos(), std::vector<std::string>{"Spawning item Ball - Null body:True"});
  SceneObject* ball = nullptr;
  // Queued balls are inactive children of the spawner, so the active child is the one just thrown.
  for (Transform* child : spawner->GetTransform()->Children())
    if (child->Owner()->ActiveSelf()) ball = child->Owner();
  ASSERT_NE(ball, nullptr);
  auto* body = ball->GetComponentInChildren<Rigidbody2D>();
  ASSERT_NE(body, nullptr);
  // The launch velocity is ten times the pull: (2, 1) gives (20, 10).
  EXPECT_NEAR(body->Velocity().x, 20.0f, 1e-3f);
  EXPECT_NEAR(body->Velocity().y, 10.0f, 1e-3f);
  EXPECT_NEAR(body->Position().x, -2.0f, 1e-4f);
  EXPECT_NEAR(body->Position().y, -1.0f, 1e-4f);

  Step(2, kDt);
  EXPECT_EQ(releases.size(), 1u) << "one release per pull";
  Step(1000, kDt);  // the default spring is lightly damped: it settles within 20 s
  EXPECT_NEAR(glm::length(sling->GetTransform()->Position()), 0.0f, 0.01f) << "the spring brings it back to rest";
}

// A sling anywhere along the depth axis (a mini-game placed far down the road) rests, is pulled and
// throws in its own plane: the spring never draws it towards z = 0.
TEST_F(DragThrowTest, TheSlingRestsPullsAndThrowsInItsOwnPlane) {
  ObjectSpawner* spawner = BallPool(1);
  // On the usual plane, far beyond it and in front of it. The rest point is also off the origin in
  // x and y, so a spring that pulled towards the origin would show up in each case.
  for (const float depth : {0.0f, 37.5f, -6.0f}) {
    SCOPED_TRACE(depth);
    const glm::vec3 rest(1, 0.5f, depth);
    SceneObject* sling = SceneObject::Create("Sling");
    sling->GetTransform()->SetPosition(rest);
    auto* pull = sling->AddComponent<MouseDragWithDirection>();
    // Without an offset the sling goes exactly where the pointer is, so the pull is the rest point
    // less the pointer: (1, 0.5) - (-1, -0.5) = (2, 1).
    pull->offset = {0, 0, 0};
    auto* shoot = sling->AddComponent<ShootObject>();
    std::vector<PositionDirection> releases;
    pull->onMouseRelease.AddListener([&](PositionDirection pd) {
      releases.push_back(pd);
      shoot->ThrowObject(pd);
    });
    Step(60, kDt);  // a second at rest before any input
    EXPECT_NEAR(glm::length(sling->GetTransform()->Position() - rest), 0.0f, 1e-4f) << "at rest it stays put";

    // Frames keep counting from case to case, so the script is placed relative to the current one:
    // down at now + 2, last move at now + 4, let go at now + 5.
    const auto now = static_cast<int64_t>(Time::FrameCount());
    Script().Drag({Screen({1, 0.5f}), Screen({0, 0}), Screen({-1, -0.5f})}, At::Frame(now + 2), At::Frame(1));
    Step(4, kDt);
    EXPECT_NEAR(sling->GetTransform()->Position().x, -1.0f, 1e-4f);
    EXPECT_NEAR(sling->GetTransform()->Position().z, depth, 1e-4f) << "pulled in its own plane";
    Step(1, kDt);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_NEAR(releases[0].position.z, depth, 1e-4f);
    EXPECT_NEAR(releases[0].direction.x, 2.0f, 1e-4f);
    EXPECT_NEAR(releases[0].direction.z, 0.0f, 1e-4f) << "thrown across, not along the depth";
    SceneObject* ball = nullptr;
    for (Transform* child : spawner->GetTransform()->Children())
      if (child->Owner()->ActiveSelf()) ball = child->Owner();
    ASSERT_NE(ball, nullptr);
    EXPECT_NEAR(ball->GetComponentInChildren<Rigidbody2D>()->GetTransform()->Position().z, depth, 1e-4f)
        << "the ball flies in the sling's plane";
    Step(1000, kDt);
    EXPECT_NEAR(glm::length(sling->GetTransform()->Position() - rest), 0.0f, 0.01f)
        << "the spring brings it back to its own rest point";
    ball->SetActive(false);  // back into the pool for the next case
    // Destruction is deferred; flushing it keeps this sling from answering the next case's drag.
    Object::Destroy(sling);
    engine().FlushDeferred();
  }
}

TEST_F(DragThrowTest, SpringStepUpdatesTheVelocityFirst) {
  struct Case {
    float stiffness, damping, mass, x, v, dt;
    float expectV, expectX;
  };
  // Velocity first, then position with the new velocity. First case: acceleration -5 × 1 ÷ 1 = -5,
  // velocity -5 × 0.02 = -0.1, position 1 - 0.1 × 0.02 = 0.998; moving by the old velocity would
  // leave it at 1. Second case: (-10 × 1 - 2 × 0.5) ÷ 2 = -5.5, so the velocity is 0.5 - 0.11 =
  // 0.39 and the position 1.0078.
  const Case cases[] = {
      {5, 1, 1, 1.0f, 0.0f, 0.02f, -0.1f, 0.998f},
      {10, 2, 2, 1.0f, 0.5f, 0.02f, 0.39f, 1.0078f},
      {5, 1, 1, -2.0f, 0.0f, 0.1f, 1.0f, -1.9f},
  };
  SceneObject* o = SceneObject::Create("Sling");
  auto* pull = o->AddComponent<MouseDragWithDirection>();
  Step(1, kDt);  // started: rest at the origin
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expectX);
    pull->springStiffness = c.stiffness;
    pull->springDamping = c.damping;
    pull->springMass = c.mass;
    pull->_velocity = {c.v, 0, 0};
    o->GetTransform()->SetPosition({c.x, 0, 0});
    pull->SpringStep(c.dt);
    EXPECT_NEAR(pull->_velocity.x, c.expectV, 1e-5f);
    EXPECT_NEAR(o->GetTransform()->Position().x, c.expectX, 1e-5f);
  }
}

// Builds previews under a gravity of 10, which makes the fall 5 t² in the checks below.
class TrajectoryTest : public MiniGameFixture {
 protected:
  TrajectoryController* Preview(glm::vec3 at, int32_t resolution = 60) {
    Physics2D::SetGravity({0, -10});
    SceneObject* o = SceneObject::Create("Preview");
    o->GetTransform()->SetPosition(at);
    auto* t = o->AddComponent<TrajectoryController>();
    // The member follows the latest preview, so checks on it must come before the next call of
    // Preview.
    line = o->AddComponent<LineRenderer>();
    t->line = line;
    t->resolution = resolution;
    t->linecastResolution = 20;
    return t;
  }
  LineRenderer* line = nullptr;
};

TEST_F(TrajectoryTest, PointsLieOnTheParabolaUpToTheGround) {
  struct Case {
    glm::vec3 at;
    glm::vec2 pull;
    float groundTime;
  };
  // Velocity (4, 3) after the ×10 multiplier; from height 0 the path lands after 0.6 s, from height 2
  // after (3 + √(9 + 40)) ÷ 10 = 1 s.
  const Case cases[] = {{{1, 0, 0}, {0.4f, 0.3f}, 0.6f}, {{1, 2, 0}, {0.4f, 0.3f}, 1.0f}, {{-3, 1, 5}, {0.5f, 0.0f}, std::sqrt(0.2f)}};
  // The third case is thrown level from height 1: 1 = 5 t² gives t = √0.2, about 0.45 s. Its depth
  // of 5 also shows that z is carried over to the points.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.groundTime);
    TrajectoryController* t = Preview(c.at);
    t->SetVelocity(c.pull);
    Step(1, kDt);
    // The downward gravity is kept as a positive number.
    EXPECT_EQ(t->g, 10.0f);
    // A resolution of 60 means 60 equal time intervals, hence 61 points with both ends.
    ASSERT_EQ(line->PositionCount(), 61);
    const glm::vec2 v = c.pull * 10.0f;
    for (int i = 0; i <= 60; ++i) {
      const float time = c.groundTime * static_cast<float>(i) / 60.0f;
      const glm::vec3 p = line->GetPosition(i);
      EXPECT_NEAR(p.x, c.at.x + v.x * time, 1e-3f) << i;
      EXPECT_NEAR(p.y, c.at.y + v.y * time - 5.0f * time * time, 1e-3f) << i;
      EXPECT_EQ(p.z, c.at.z) << "in the plane of the preview's depth";
    }
    EXPECT_NEAR(line->GetPosition(60).y, 0.0f, 1e-3f) << "the path ends on the ground line";
    Object::Destroy(t->Owner());
    engine().FlushDeferred();
  }
}

TEST_F(TrajectoryTest, PathEndsAtTheFirstColliderOnTheHitLayers) {
  SceneObject* wall = SceneObject::Create("Wall");
  wall->GetTransform()->SetPosition({3, 0, 0});
  // 10 units tall, reaching from -5 to 5, so the path cannot pass over it. Uncut, the path would
  // land at x = 1 + 4 × 0.6 = 3.4, beyond the wall.
  wall->AddComponent<BoxCollider2D>()->SetSize({0.5f, 10});
  SceneObject* ignored = SceneObject::Create("Glass");
  ignored->SetLayer(8);
  ignored->GetTransform()->SetPosition({2, 0, 0});
  ignored->AddComponent<BoxCollider2D>()->SetSize({0.5f, 10});
  TrajectoryController* t = Preview({1, 0, 0});
  // A mask with one bit per layer: all set except bit 8, the layer of the glass.
  t->canHit = ~(1 << 8);
  t->SetVelocity({0.4f, 0.3f});
  Step(1, kDt);
  // The wall's face at x = 2.75: the path is cut there, the glass on layer 8 is seen through.
  EXPECT_NEAR(line->GetPosition(60).x, 2.75f, 0.02f);
  EXPECT_NEAR(t->HitPoint({1, 0, 0}).x, 2.75f, 0.02f);
  // (2.75 - 1) ÷ 4 = 0.4375 s, before the landing at 0.6 s, so the end of the line is still about
  // 0.36 above the ground.
  const float time = (2.75f - 1.0f) / 4.0f;
  EXPECT_NEAR(line->GetPosition(60).y, 3.0f * time - 5.0f * time * time, 0.02f);
  // All bits set, so the glass counts as well. Its near face is at 2 - 0.25 = 1.75.
  t->canHit = ~0;
  Step(1, kDt);
  EXPECT_NEAR(line->GetPosition(60).x, 1.75f, 0.02f) << "with every layer the glass stops it first";
}

TEST_F(TrajectoryTest, VerticalThrowIsTippedOverAndMultipliedAgain) {
  TrajectoryController* t = Preview({1, 0, 0}, 10);
  t->SetVelocity({0.0f, 0.3f});
  // Setting the velocity just applies the multiplier; the tipping happens in the frame that draws
  // the path.
  EXPECT_EQ(t->Velocity(), glm::vec2(0.0f, 3.0f));
  Step(1, kDt);
  // (0.1, 3) written again: both parts × 10, so the path goes up at 30 and lands after 6 s, 6 units on.
  EXPECT_EQ(t->Velocity(), glm::vec2(1.0f, 30.0f));
  EXPECT_NEAR(line->GetPosition(10).x, 7.0f, 1e-3f);
  EXPECT_NEAR(line->GetPosition(10).y, 0.0f, 1e-2f);
}

TEST_F(TrajectoryTest, NoGravityOrNoLineDrawsNothing) {
  TrajectoryController* t = Preview({0, 0, 0});
  // Has to follow Preview, which sets gravity to 10 itself.
  Physics2D::SetGravity({0, 0});
  t->SetVelocity({0.4f, 0.3f});
  Step(1, kDt);
  EXPECT_EQ(t->g, 0.0f);
  EXPECT_EQ(line->PositionCount(), 0) << "a path that never comes down has no end to show";
  // Only the preview forgets its line. The test's own pointer still reaches the renderer, to see
  // that no points were written.
  t->line = nullptr;
  t->g = 10.0f;
  Step(1, kDt);  // no line: nothing to write, no crash
  EXPECT_EQ(line->PositionCount(), 0);
}

TEST_F(DragThrowTest, DraggedBodyFollowsThePointerThroughItsJoint) {
  Physics2D::SetGravity({0, -10});
  SceneObject* o = SceneObject::Create("Stretcher");
  auto* body = o->AddComponent<Rigidbody2D>();
  o->AddComponent<BoxCollider2D>();
  auto* joint = o->AddComponent<RelativeJoint2D>();
  auto* drag = o->AddComponent<MouseDrag>();
  drag->offset = {0, 0.5f, 0};
  // Points at frames 2, 5 and 8 and the release at 11, so 8 steps end with the pointer held and 4
  // more take in the release.
  Script().Drag({Screen({0, 0}), Screen({1, 0.5f}), Screen({2, 1})}, At::Frame(2), At::Frame(3));
  Step(8, kDt);  // held at (2, 1) since frame 8
  EXPECT_TRUE(drag->_onMouseDrag);
  EXPECT_EQ(body->Constraints(), RigidbodyConstraints2D::FreezeAll);
  EXPECT_NEAR(drag->objPosition.x, 2.0f, 1e-4f);
  EXPECT_NEAR(body->Position().x, 2.0f, 1e-4f);
  // The pointer's height of 1 plus the offset of 0.5.
  EXPECT_NEAR(body->Position().y, 1.5f, 1e-4f);
  // The angle from the body towards the origin, (-2, -1.5), round to straight up.
  const float a = MouseDrag::SignedAngle({-2.0f, -1.5f}, {0, 1});
  // atan2(2, 1.5) is about 53.13 degrees, so the angle is about -126.87: a clockwise turn.
  EXPECT_NEAR(a, -(180.0f - std::atan2(2.0f, 1.5f) * 57.29578f), 1e-3f);
  // The joint takes the same angle in radians, about -2.214.
  EXPECT_NEAR(joint->AngularOffset(), a * 0.017453292f, 1e-4f);
  // The body turns by the opposite of the angle. The remainder drops whole turns, so 126.87 and
  // -233.13 count as the same rotation.
  EXPECT_NEAR(std::remainder(body->Rotation() + a, 360.0f), 0.0f, 1e-2f);
  Step(4, kDt);  // released
  EXPECT_FALSE(drag->_onMouseDrag);
  EXPECT_EQ(body->Constraints(), RigidbodyConstraints2D::None);
  const float y = body->Position().y;
  // Ten frames are 0.2 s, in which a free fall from rest covers about 5 × 0.04 = 0.2 units, well
  // over the 0.05 asked for.
  Step(10, kDt);
  EXPECT_LT(body->Position().y, y - 0.05f) << "let go, the body falls again";
}

// A zero vector has no direction and gives 0 instead of a NaN.
TEST(SignedAngle, CounterClockwiseIsPositive) {
  const struct {
    glm::vec2 from, to;
    float degrees;
  } cases[] = {{{1, 0}, {0, 1}, 90}, {{0, 1}, {1, 0}, -90}, {{0, -1}, {0, 1}, 180}, {{0, 0}, {0, 1}, 0}, {{1, 1}, {0, 1}, 45}};
  for (const auto& c : cases) EXPECT_NEAR(std::abs(MouseDrag::SignedAngle(c.from, c.to)), std::abs(c.degrees), 1e-3f);
  for (const auto& c : cases) {
    // Half a turn is the same either way round, so its sign is left open and just its size is
    // checked above.
    if (std::abs(c.degrees) != 180.0f) {
      EXPECT_NEAR(MouseDrag::SignedAngle(c.from, c.to), c.degrees, 1e-3f);
    }
  }
}

}  // namespace
}  // namespace kitout::test
