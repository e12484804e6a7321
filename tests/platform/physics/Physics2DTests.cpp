// 2D physics: bodies against the discrete analytic result, constraints, the relative joint, contact
// notifications (order, counts, changes made inside them) and casts with layer masks.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsProbe.h"
#include "platform/physics/Physics2DWorld.h"
#include "platform/physics/RelativeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/EngineFixture.h"

namespace kitout::test {
namespace {

constexpr float kStep = 0.02f;  // one fixed step per frame

// Builds the scene objects the tests share. The probes get a pointer to one journal, so its
// entries show the order of notifications across objects and not just within one.
class Physics2DTest : public EngineFixture {
 protected:
  // Position and layer are set before the object is returned, so components added by the caller
  // start out with both in place.
  SceneObject* Object(const char* name, glm::vec2 at, int32_t layer = 0) {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform()->SetPosition(glm::vec3(at, 0.0f));
    o->SetLayer(layer);
    return o;
  }
  // With the default size the box is 1 high and centred on its position, so a floor at the origin
  // has its top at y = 0.5. It gets no Rigidbody2D.
  SceneObject* Floor(glm::vec2 at = {0, 0}, glm::vec2 size = {20, 1}) {
    SceneObject* o = Object("floor", at);
    o->AddComponent<BoxCollider2D>()->SetSize(size);
    return o;
  }
  // Returns the body, not the object; callers reach the object through Owner().
  Rigidbody2D* Ball(const char* name, glm::vec2 at, float radius = 0.5f) {
    SceneObject* o = Object(name, at);
    auto* rb = o->AddComponent<Rigidbody2D>();
    o->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return rb;
  }
  PhysicsProbe* Probe(SceneObject* o) {
    auto* p = o->AddComponent<PhysicsProbe>();
    p->journal = &journal;
    return p;
  }
  std::vector<std::string> journal;
};

// The expected motion is computed with the same step formula as the engine, not with the
// continuous one, so the tolerance can stay small.
TEST_F(Physics2DTest, FreeBodyFollowsTheDiscreteAnalyticMotion) {
  // Box2D integrates v += dt·g·s, then v /= 1 + dt·drag, then y += dt·v (semi-implicit Euler).
  struct Case {
    float gravityScale, drag;
    glm::vec2 velocity;
  };
  // For gravityScale 0.05 and drag 5, gravity adds 0.02 * -9.81 * 0.05 = -0.00981 to vy in a step,
  // and the sum is then divided by 1 + 0.02 * 5 = 1.1.
  const Case cases[] = {{1.0f, 0.0f, {0, 0}}, {0.5f, 0.0f, {2, 0}}, {0.05f, 5.0f, {0, 3}}, {1.0f, 5.0f, {-1, 0}},
                        {0.0f, 0.0f, {1, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "gravityScale " << c.gravityScale << " drag " << c.drag);
    Rigidbody2D* rb = Object("body", {0, 100})->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(c.gravityScale);
    rb->SetDrag(c.drag);
    rb->SetVelocity(c.velocity);
    // Doubles keep the rounding of the expected side well below the tolerance over 50 steps.
    double vx = c.velocity.x, vy = c.velocity.y, x = 0, y = 100;
    for (int i = 0; i < 50; ++i) {
      vx = vx / (1.0 + kStep * c.drag);
      vy = (vy + kStep * -9.81 * c.gravityScale) / (1.0 + kStep * c.drag);
      // The position uses the velocity just updated in this step. Moving these lines above the
      // velocity update would give explicit Euler and a different path.
      x += kStep * vx;
      y += kStep * vy;
    }
    Step(50, kStep);
    EXPECT_NEAR(rb->Velocity().y, vy, 1e-3);
    EXPECT_NEAR(rb->Position().x, x, 1e-3);
    EXPECT_NEAR(rb->Position().y, y, 1e-3);
    // The transform follows the body.
    EXPECT_NEAR(rb->GetTransform()->Position().y, y, 1e-3);
    // The flush carries out the deferred destruction, so the old body is gone before the next case
    // places one at the same point.
    Object::Destroy(rb->Owner());
    engine().FlushDeferred();
  }
}

TEST_F(Physics2DTest, ConstraintsFreezeTheirAxes) {
  struct Case {
    RigidbodyConstraints2D constraints;
    bool xMoves, yMoves, turns;
  };
  const Case cases[] = {
      {RigidbodyConstraints2D::None, true, true, true},
      {RigidbodyConstraints2D::FreezePositionX, false, true, true},
      {RigidbodyConstraints2D::FreezePositionY, true, false, true},
      {RigidbodyConstraints2D::FreezeRotation, true, true, false},
      {RigidbodyConstraints2D::FreezeAll, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.constraints));
    Rigidbody2D* rb = Ball("body", {1, 5});
    rb->SetConstraints(c.constraints);
    // Each case starts with motion on both axes and a spin, so a frozen axis has something to
    // suppress. Over 25 steps, half a second, a free body turns about 45 degrees, far above the
    // threshold of 1.
    rb->SetVelocity({3, 2});
    rb->SetAngularVelocity(90);
    Step(25, kStep);
    // The comparison is exact on purpose: a frozen axis may not drift at all. A free y does not
    // happen to return to 5 here, as it rises by 1.0 from its velocity and falls by about 1.28
    // from gravity, ending near 4.72.
    EXPECT_EQ(rb->Position().x != 1.0f, c.xMoves);
    EXPECT_EQ(rb->Position().y != 5.0f, c.yMoves);
    EXPECT_EQ(std::abs(rb->Rotation()) > 1.0f, c.turns);
    if (!c.xMoves) {
      EXPECT_EQ(rb->GetTransform()->Position().x, 1.0f);
    }
    if (!c.yMoves) {
      EXPECT_EQ(rb->GetTransform()->Position().y, 5.0f);
    }
    Object::Destroy(rb->Owner());
    engine().FlushDeferred();
  }
}

TEST_F(Physics2DTest, ImpulseAndForceChangeVelocityByMass) {
  Rigidbody2D* rb = Object("body", {0, 0})->AddComponent<Rigidbody2D>();
  // Without gravity, the vertical velocity checked below comes from the force alone.
  rb->SetGravityScale(0);
  rb->SetMass(2);
  rb->AddForce({4, 0}, ForceMode2D::Impulse);
  // An impulse acts at once, before any step: 4 / 2 = 2.
  EXPECT_NEAR(rb->Velocity().x, 2.0f, 1e-5);
  rb->AddForce({0, 10}, ForceMode2D::Force);  // over one step: dv = F/m·dt
  Step(1, kStep);
  EXPECT_NEAR(rb->Velocity().y, 10.0f / 2.0f * kStep, 1e-5);
  Step(1, kStep);  // a continuous force lasts one step
  // The velocity stays at 10 / 2 * 0.02 = 0.1; a force that was still applied would have made it
  // 0.2.
  EXPECT_NEAR(rb->Velocity().y, 10.0f / 2.0f * kStep, 1e-5);
}

TEST_F(Physics2DTest, RelativeJointDrivesTheBodyToItsTarget) {
  Rigidbody2D* rb = Ball("dragged", {0, 0});
  auto* joint = rb->Owner()->AddComponent<RelativeJoint2D>();
  ASSERT_TRUE(joint->IsConnected());
  EXPECT_EQ(joint->LinearOffset(), glm::vec2(0.0f));  // taken from the placement
  // Switched off first, so that the offsets set next are the targets and not values derived from
  // the placement.
  joint->SetAutoConfigureOffset(false);
  joint->SetLinearOffset({3, 2});
  joint->SetAngularOffset(90);
  // Three seconds of simulation leave the joint time to settle against gravity, hence the loose
  // tolerances on position and angle.
  Step(150, kStep);
  EXPECT_NEAR(rb->Position().x, 3.0f, 0.05f);
  EXPECT_NEAR(rb->Position().y, 2.0f, 0.05f);
  EXPECT_NEAR(rb->Rotation(), 90.0f, 1.0f);

  // Re-created with its body, towards a connected body.
  Rigidbody2D* anchor = Ball("anchor", {-5, 0});
  // A kinematic body is moved by neither gravity nor the joint, so the target stays fixed at (-5,
  // 0) + (0, 1) = (-5, 1).
  anchor->SetBodyType(RigidbodyType2D::Kinematic);
  joint->SetConnectedBody(anchor);
  joint->SetLinearOffset({0, 1});
  // Switching the object off and on must bring the joint back connected, with the connected body
  // and offset it was given before.
  rb->Owner()->SetActive(false);
  rb->Owner()->SetActive(true);
  EXPECT_TRUE(joint->IsConnected());
  Step(150, kStep);
  EXPECT_NEAR(rb->Position().x, -5.0f, 0.05f);
  EXPECT_NEAR(rb->Position().y, 1.0f, 0.05f);
}

TEST_F(Physics2DTest, TriggerAndCollisionNotificationsInOrder) {
  Probe(Floor());
  SceneObject* zone = Object("zone", {0, 3});
  zone->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
  Probe(zone);
  Rigidbody2D* ball = Ball("ball", {0, 6});
  Probe(ball->Owner());
  // The ball falls 5 units to its resting height in about one second, which leaves about two
  // seconds of contact for the stay notifications.
  Step(150, kStep);

  auto count = [&](const std::string& e) { return PhysicsProbe::Count(journal, e); };
  EXPECT_EQ(count("zone TriggerEnter2D ball"), 1);
  EXPECT_EQ(count("ball TriggerEnter2D zone"), 1);
  EXPECT_EQ(count("zone TriggerExit2D ball"), 1);
  EXPECT_EQ(count("ball TriggerExit2D zone"), 1);
  EXPECT_GT(count("zone TriggerStay2D ball"), 2);
  // Both sides of a pair hear the same events, so their counts must match.
  EXPECT_EQ(count("zone TriggerStay2D ball"), count("ball TriggerStay2D zone"));
  EXPECT_EQ(count("floor CollisionEnter2D ball"), 1);
  EXPECT_EQ(count("ball CollisionEnter2D floor"), 1);
  // The ball never leaves the floor again, so no exit may be reported.
  EXPECT_EQ(count("ball CollisionExit2D floor"), 0);
  EXPECT_GT(count("ball CollisionStay2D floor"), 10);

  // For each pair: enter, then stays, then exit; never a stay in the step of the enter.
  auto first = [&](const std::string& e) { return std::find(journal.begin(), journal.end(), e) - journal.begin(); };
  // Gives the position just past the last matching entry, because base() of a reverse iterator
  // points one element further: an entry at index 7 gives 8. Without a match the result is 0.
  auto last = [&](const std::string& e) { return std::find(journal.rbegin(), journal.rend(), e).base() - journal.begin(); };
  EXPECT_LT(first("zone TriggerEnter2D ball"), first("zone TriggerStay2D ball"));
  EXPECT_LT(last("zone TriggerStay2D ball"), first("zone TriggerExit2D ball"));
  EXPECT_LT(first("zone TriggerExit2D ball"), first("ball CollisionEnter2D floor"));

  // The contact record, for the ball: normal away from the floor, floor's velocity minus the ball's.
  const Collision2D& hit = ball->Owner()->GetComponent<PhysicsProbe>()->lastCollision;
  EXPECT_EQ(hit.collider->Owner()->Name(), "floor");
  EXPECT_EQ(hit.otherCollider->Owner(), ball->Owner());
  // The floor has a collider but no Rigidbody2D, so the record carries none.
  EXPECT_EQ(hit.rigidbody, nullptr);
  ASSERT_GE(hit.contactCount, 1);
  EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-4);
  EXPECT_NEAR(hit.GetContact(0).point.y, 0.5f, 0.05f);
  // The floor is at rest and the ball moves down, so floor minus ball is positive. After a fall of
  // 5 units the speed is close to 10, well above the limit.
  EXPECT_GT(hit.relativeVelocity.y, 3.0f);
  // At rest on the floor (a circle rests on Box2D's polygon skin).
  EXPECT_NEAR(ball->Position().y, 1.0f, 0.02f);
}

// The probe on the ball destroys or deactivates its own object as soon as the chosen notification
// arrives. The world must survive this in the middle of its dispatch, and the second ball must not
// lose or repeat anything.
TEST_F(Physics2DTest, BodyChangedInsideItsOwnNotification) {
  struct Case {
    const char* on;
    PhysicsProbe::Act act;
    int floorExits;  // a destroyed collider is gone by the next step; a deactivated one still exists
  };
  // In the two trigger cases the ball is gone or inactive before it reaches the floor, so the
  // floor has no exit to report whichever act is used.
  const Case cases[] = {
      {"CollisionEnter2D", PhysicsProbe::Act::Destroy, 0},
      {"CollisionEnter2D", PhysicsProbe::Act::Deactivate, 1},
      {"CollisionStay2D", PhysicsProbe::Act::Deactivate, 1},
      {"TriggerEnter2D", PhysicsProbe::Act::Destroy, 0},
      {"TriggerEnter2D", PhysicsProbe::Act::Deactivate, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.on) + (c.act == PhysicsProbe::Act::Destroy ? " destroy" : " deactivate"));
    // The journal belongs to the fixture and outlives the engine of each case, so old entries have
    // to be dropped here.
    journal.clear();
    Probe(Floor());
    SceneObject* zone = Object("zone", {0, 3});
    zone->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    Probe(zone);
    // Two balls side by side: the other one must see its notifications as before.
    Rigidbody2D* ball = Ball("ball", {0, 6});
    PhysicsProbe* p = Probe(ball->Owner());
    p->onEvent = c.on;
    p->act = c.act;
    Probe(Ball("other", {3, 6})->Owner());
    Step(100, kStep);
    // The first letter of the event picks the partner: a trigger event comes from the zone, a
    // collision event from the floor. One entry is expected even for CollisionStay2D, which would
    // repeat if the ball stayed active.
    EXPECT_EQ(PhysicsProbe::Count(journal, std::string("ball ") + c.on + (c.on[0] == 'T' ? " zone" : " floor")), 1);
    EXPECT_EQ(PhysicsProbe::Count(journal, "floor CollisionExit2D ball"), c.floorExits);
    EXPECT_EQ(PhysicsProbe::Count(journal, "floor CollisionEnter2D other"), 1);
    EXPECT_EQ(PhysicsProbe::Count(journal, "other CollisionEnter2D floor"), 1);
    // The old engine is destroyed before the new one is constructed. Assigning directly would
    // build the new one while the old one still lived.
    m_engine.reset();  // a fresh run for the next case
    m_engine = std::make_unique<Engine>();
  }
}

TEST_F(Physics2DTest, CastsHonourLayerMasksAndTriggers) {
  Layers::SetLayerName(8, "Ground");
  Layers::SetLayerName(9, "Crates");
  SceneObject* floor = Object("floor", {0, 0}, 8);
  floor->AddComponent<BoxCollider2D>()->SetSize({20, 1});
  SceneObject* crate = Object("crate", {2, 2}, 9);
  crate->AddComponent<BoxCollider2D>();
  SceneObject* zone = Object("zone", {-2, 2}, 0);
  zone->AddComponent<CircleCollider2D>()->SetIsTrigger(true);

  struct Case {
    glm::vec2 from, to;
    int32_t mask;
    const char* hit;  // nullptr: none
    float distance;
  };
  // Distances run to the near surface. From y = 10 the crate's top at 2.5 is 7.5 away and the
  // floor's top at 0.5 is 9.5 away. The line that ends at y = 3 stops short of the crate. From x =
  // -10 the left edge of the zone at -2.5 is again 7.5 away.
  const Case cases[] = {
      {{2, 10}, {2, -10}, Layers::kAllLayers, "crate", 7.5f},
      {{2, 10}, {2, -10}, LayerMask::GetMask({"Ground"}), "floor", 9.5f},
      {{2, 10}, {2, -10}, LayerMask::GetMask({"Ground", "Crates"}), "crate", 7.5f},
      {{2, 10}, {2, 3}, Layers::kAllLayers, nullptr, 0.0f},
      {{-2, 10}, {-2, -10}, Layers::kAllLayers, "zone", 7.5f},
      {{-2, 10}, {-2, -10}, LayerMask::GetMask({"Crates"}), nullptr, 0.0f},
      {{-10, 2}, {10, 2}, Layers::kAllLayers, "zone", 7.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask << " to " << c.to.x << "," << c.to.y);
    const RaycastHit2D line = Physics2D::Linecast(c.from, c.to, c.mask);
    // The same segment written as a ray, with a direction that is not of unit length and the
    // segment's length as the limit. Both queries must agree, so the distance has to be in world
    // units and not in multiples of the direction.
    const RaycastHit2D ray = Physics2D::Raycast(c.from, c.to - c.from, glm::length(c.to - c.from), c.mask);
    for (const RaycastHit2D& hit : {line, ray}) {
      if (!c.hit) {
        EXPECT_FALSE(hit);
        continue;
      }
      ASSERT_TRUE(hit);
      EXPECT_EQ(hit.collider->Owner()->Name(), c.hit);
      EXPECT_NEAR(hit.distance, c.distance, 0.02f);
      EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-4);
    }
  }
  Physics2D::SetQueriesHitTriggers(false);
  // The same line hit the zone in the table above; with triggers left out it goes on to the floor.
  EXPECT_EQ(Physics2D::Linecast({-2, 10}, {-2, -10}, Layers::kAllLayers).collider->Owner(), floor);
  // A moved object is found where it is now, before any step.
  crate->GetTransform()->SetPosition({6, 2, 0});
  EXPECT_EQ(Physics2D::Linecast({6, 10}, {6, -10}).collider->Owner(), crate);
  // A ray without a direction hits nothing, even when it starts inside the floor.
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}));
  EXPECT_EQ(Physics2D::OverlapPoint({6, 2}), crate->GetComponent<Collider2D>());
  // Layer names are shared state outside the engine object, so they are put back for the tests
  // that follow.
  Layers::ResetNames();
}

TEST_F(Physics2DTest, IgnoredLayersNeitherCollideNorTrigger) {
  Physics2D::IgnoreLayerCollision(3, 4);
  SceneObject* floor = Object("floor", {0, 0}, 3);
  floor->AddComponent<BoxCollider2D>()->SetSize({20, 1});
  Probe(floor);
  Rigidbody2D* ball = Ball("ball", {0, 3});
  // The layer changes after the body and collider exist, so the ignored pair must also take effect
  // for shapes already made.
  ball->Owner()->SetLayer(4);
  // In 60 steps a free ball drops about 7.2 units, from 3 to about -4.2, so ending below -2 means
  // that the floor did not hold it.
  Step(60, kStep);
  EXPECT_LT(ball->Position().y, -2.0f);  // fell through
  EXPECT_TRUE(journal.empty());
}

TEST_F(Physics2DTest, ConcavePolygonCollidesWhereItHasArea) {
  // An L shape: the notch at the top right is empty.
  SceneObject* l = Object("L", {0, 0});
  // The outline turns inwards at (1, 1). One arm is 1 wide and 4 high, the other 4 wide and 1
  // high, and the points below probe each arm and the empty corner.
  l->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}});
  EXPECT_TRUE(Physics2D::OverlapPoint({0.5f, 3.5f}));
  EXPECT_TRUE(Physics2D::OverlapPoint({3.5f, 0.5f}));
  EXPECT_FALSE(Physics2D::OverlapPoint({3, 3}));
  // Degenerate outlines give no shape and no crash.
  l->GetComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 1}, {2, 2}});
  // Three points on one line enclose no area, so even a point on that line is not found.
  EXPECT_FALSE(Physics2D::OverlapPoint({1, 1}));
  l->GetComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 0}});
  EXPECT_FALSE(Physics2D::OverlapPoint({0.5f, 0}));
}

TEST_F(Physics2DTest, SteadyPileReusesItsEventBuffer) {
  Floor();
  // Builds four rows of five balls: i = 7 gives x = 0 and y = 2. With a radius of 0.5 and a
  // spacing of 1 the neighbours start out just touching, which makes for many contacts.
  for (int i = 0; i < 20; ++i) Probe(Ball("b", {static_cast<float>(i % 5) - 2.0f, 1.0f + static_cast<float>(i / 5)})->Owner());
  Step(100, kStep);
  // By now the pile has had two seconds to settle. Its buffer should have reached its working
  // size, and one more second of steady contacts must not make it grow.
  const size_t capacity = Physics2DWorld::Current().EventCapacity();
  Step(50, kStep);
  EXPECT_EQ(Physics2DWorld::Current().EventCapacity(), capacity);
  EXPECT_EQ(Physics2DWorld::Current().BodyCount(), 21);  // 20 balls and the floor's own body
}

}  // namespace
}  // namespace kitout::test
