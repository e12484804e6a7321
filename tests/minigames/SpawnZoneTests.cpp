// Pooled items and the zones: first-in-first-out pools filled by the items' own DeactivateEnqueue,
// bursts with their cool-down, and zones that switch items off, push and slow down bodies.
#include <gtest/gtest.h>

#include "MiniGameFixture.h"
#include "minigames/BodyPusher2D.h"
#include "minigames/DeactivateEnqueue.h"
#include "minigames/GravityChanger.h"
#include "minigames/ObjectSpawner.h"
#include "minigames/ZoneEnterDisable.h"
#include "minigames/ZoneEnterSpawn.h"
#include "platform/data/Template.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace kitout::test {
namespace {

// Runs pooled items and trigger zones through real physics steps of this length. The spawner keeps
// its copies as children and queues them by pool name; a spawn takes the oldest, places it and
// sets its speed. Switching an item off makes its DeactivateEnqueue hand it back to the current
// spawner, which is also how the pools are filled at the start. Zones are trigger boxes that
// bodies reach by falling, by their spawn speed or by being created inside.
constexpr float kDt = 0.02f;

class SpawnZoneTest : public MiniGameFixture {
 protected:
  // The two templates cover both layouts an item can have: the ball carries its body and collider
  // on a child, the crate has everything on one object. Neither is pulled by gravity, so a spawned
  // item keeps the speed it was given. The ball names no pool and relies on the default itemName,
  // "Ball". The files must be written before Pool loads them.
  void SetUp() override {
    MiniGameFixture::SetUp();
    Physics2D::SetGravity({0, -10});
    Write("Items/Ball.template.json", R"({"objects": [
        {"id": "root", "name": "Ball", "components": [{"type": "DeactivateEnqueue"}]},
        {"name": "Body", "parent": "root", "components": [
          {"type": "Rigidbody2D", "fields": {"gravityScale": 0}},
          {"type": "CircleCollider2D", "fields": {"radius": 0.1}}]}]})");
    Write("Items/Crate.template.json", R"({"objects": [{"name": "Crate", "components": [
        {"type": "DeactivateEnqueue", "fields": {"itemName": "Crate"}},
        {"type": "Rigidbody2D", "fields": {"gravityScale": 0}}, {"type": "BoxCollider2D"}]}]})");
  }

  // The pools are filled during the final SetActive, so callers can read the queue counts as soon
  // as this returns.
  ObjectSpawner* Spawner(std::vector<ObjectSpawner::ObjectsData> pools) {
    SceneObject* o = SceneObject::Create("Spawner");
    o->SetActive(false);  // woken once its pools are described
    auto* spawner = o->AddComponent<ObjectSpawner>();
    spawner->objectsDataArray = std::move(pools);
    o->SetActive(true);
    return spawner;
  }
  // Takes the name before the count, while ObjectsData itself is laid out as count, name,
  // template.
  ObjectSpawner::ObjectsData Pool(const char* name, int32_t count, const char* templatePath) {
    return {count, name, m_resources->Load<Template>(templatePath)};
  }
  // Queued copies are children of the spawner too, so the active flag is what tells spawned items
  // from waiting ones.
  std::vector<SceneObject*> Active(ObjectSpawner* spawner) {
    std::vector<SceneObject*> out;
    for (Transform* child : spawner->GetTransform()->Children())
      if (child->Owner()->ActiveSelf()) out.push_back(child->Owner());
    return out;
  }
  // The position is the centre of the box: at (5, 5) with size (6, 6) it covers 2 to 8 on both
  // axes. The test adds the zone's behaviour afterwards.
  SceneObject* Zone(glm::vec2 at, glm::vec2 size) {
    SceneObject* o = SceneObject::Create("Zone");
    o->GetTransform()->SetPosition(glm::vec3(at, 0));
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return o;
  }
  // A loose body without a parent, unlike the pooled balls, whose collider sits below a root.
  Rigidbody2D* Body(glm::vec2 at, float mass = 1.0f, float gravityScale = 1.0f) {
    SceneObject* o = SceneObject::Create("Body");
    o->GetTransform()->SetPosition(glm::vec3(at, 0));
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetMass(mass);
    rb->SetGravityScale(gravityScale);
    o->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    return rb;
  }
};

TEST_F(SpawnZoneTest, PoolsAreFilledByTheirItemsAndServeTheOldestFirst) {
  ObjectSpawner* spawner = Spawner({Pool("Ball", 3, "Items/Ball"), Pool("Crate", 1, "Items/Crate"), Pool("Empty", 0, "Items/Ball")});
  EXPECT_EQ(spawner->QueuedCount("Ball"), 3u);
  EXPECT_EQ(spawner->QueuedCount("Crate"), 1u);
  EXPECT_EQ(spawner->QueuedCount("Empty"), 0u);
  EXPECT_EQ(spawner->GetTransform()->ChildCount(), 4u);
  EXPECT_TRUE(Active(spawner).empty()) << "copies are switched off at once";
  std::vector<SceneObject*> order;
  // Children are listed in the order they were made, so order[0] to order[2] are the balls and
  // order[3] is the crate.
  for (Transform* child : spawner->GetTransform()->Children()) order.push_back(child->Owner());

  const glm::quat turn = glm::angleAxis(1.0f, glm::vec3(0, 0, 1));
  spawner->SpawnItem("Ball", true, {1, 2, 3}, turn, {4, 5, 6});
  spawner->SpawnItem("Crate", true, {-1, 0, 0}, glm::quat(1, 0, 0, 0), {7, 8, 0});
  spawner->SpawnItem("Crate", true, {0, 0, 0}, glm::quat(1, 0, 0, 0), {0, 0, 0});  // empty pool
  spawner->SpawnItem("Nope", true, {0, 0, 0}, glm::quat(1, 0, 0, 0), {0, 0, 0});   // no pool
  // The flag in the log tells whether the root lacks a body: true for the ball, whose body is on a
  // child, false for the crate. The two requests that find no item leave no line.
  EXPECT_EQ(Infos(), (std::vector<std::string>{"Spawning item Ball - Null body:True", "Spawning item Crate - Null body:False"}));
  SceneObject* first = order[0];
  EXPECT_TRUE(first->ActiveSelf()) << "the oldest ball goes first";
  EXPECT_EQ(first->GetTransform()->Position(), glm::vec3(1, 2, 3));
  auto* ballBody = first->GetComponentInChildren<Rigidbody2D>();
  // The 2D body takes x and y of the speed (4, 5, 6); z is dropped.
  EXPECT_EQ(ballBody->Velocity(), glm::vec2(4, 5));
  EXPECT_EQ(ballBody->Position(), glm::vec2(1, 2)) << "a body on a child is placed at the spawn point";
  EXPECT_EQ(order[3]->GetComponent<Rigidbody2D>()->Velocity(), glm::vec2(7, 8));

  // Switched off, items queue again behind the ones still waiting.
  first->SetActive(false);
  // Two were waiting and one came back, so the queue now runs order[1], order[2], order[0].
  EXPECT_EQ(spawner->QueuedCount("Ball"), 3u);
  spawner->SpawnItem("Ball", false, {0, 0, 0}, glm::quat(1, 0, 0, 0), {0, 0, 0});
  EXPECT_FALSE(order[1]->ActiveSelf()) << "spawned switched off as asked";
  EXPECT_EQ(spawner->QueuedCount("Ball"), 2u);
  // A queued item destroyed meanwhile is skipped.
  Object::Destroy(order[2]);
  // Destruction is deferred; the flush makes the queued reference dead before the next spawn meets
  // it.
  engine().FlushDeferred();
  spawner->SpawnItem("Ball", true, {0, 0, 0}, glm::quat(1, 0, 0, 0), {0, 0, 0});
  // The dead order[2] is passed over and the recycled first ball is served, which empties the
  // queue.
  EXPECT_TRUE(first->ActiveSelf());
  EXPECT_EQ(spawner->QueuedCount("Ball"), 0u);
}

TEST_F(SpawnZoneTest, EnqueueNeedsAKnownPoolAndDeactivateEnqueueNeedsASpawner) {
  SceneObject* stray = SceneObject::Create("Stray");
  auto* enqueue = stray->AddComponent<DeactivateEnqueue>();
  EXPECT_EQ(enqueue->itemName, "Ball");
  stray->SetActive(false);  // no spawner yet: nothing happens
  stray->SetActive(true);
  ObjectSpawner* spawner = Spawner({Pool("Ball", 1, "Items/Ball")});
  // Enqueueing under an unknown name neither creates a pool nor stores the object.
  spawner->Enqueue("Unknown", stray);
  EXPECT_EQ(spawner->QueuedCount("Unknown"), 0u);
  stray->SetActive(false);
  // The pool's own ball plus the stray, which joins because its itemName matches; it need not have
  // come from this spawner.
  EXPECT_EQ(spawner->QueuedCount("Ball"), 2u);
  Object::Destroy(spawner->Owner());
  engine().FlushDeferred();  // tearing down the pool enqueues nothing into the dying spawner
  EXPECT_EQ(ObjectSpawner::Instance(), nullptr);
}

TEST_F(SpawnZoneTest, BurstSpawnsAroundTheZoneThenCoolsDown) {
  ObjectSpawner* spawner = Spawner({Pool("Ball", 25, "Items/Ball")});
  SceneObject* zone = Zone({5, 5}, {6, 6});
  auto* burst = zone->AddComponent<ZoneEnterSpawn>();
  burst->coolDownTime = 1.0f;
  // The body must drop 0.8 before its edge meets the zone's top at y = 8. At 10 per second squared
  // that takes 0.4 s, so it enters around step 20 of the 30 below.
  Body({5, 9});  // falls into the zone
  Step(30, kDt);
  ASSERT_TRUE(burst->Bursting());
  ASSERT_EQ(Active(spawner).size(), 10u);
  for (SceneObject* ball : Active(spawner)) {
    const glm::vec3 p = ball->GetTransform()->Position();
    EXPECT_LE(glm::length(glm::vec2(p.x - 5, p.y - 5)), 1.0f + 1e-4f);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_EQ(ball->GetComponentInChildren<Rigidbody2D>()->Velocity(), glm::vec2(0.0f)) << "at rest";
  }
  // The handler works without a collider, which lets the test trigger bursts by hand.
  burst->OnTriggerEnter2D(nullptr);  // during the cool-down: ignored
  EXPECT_EQ(Active(spawner).size(), 10u);
  Step(50, kDt);  // 1 s of cool-down over
  EXPECT_FALSE(burst->Bursting());
  burst->OnTriggerEnter2D(nullptr);
  EXPECT_EQ(Active(spawner).size(), 20u);
  Step(60, kDt);
  burst->OnTriggerEnter2D(nullptr);
  // Two full bursts used 20 of the 25 balls, so the third gets the last 5 instead of 10.
  EXPECT_EQ(Active(spawner).size(), 25u) << "a dry pool spawns what it has";
  EXPECT_EQ(spawner->QueuedCount("Ball"), 0u);
}

TEST_F(SpawnZoneTest, DisableZoneSendsItemsBackToTheirPool) {
  ObjectSpawner* spawner = Spawner({Pool("Ball", 2, "Items/Ball")});
  SceneObject* zone = Zone({0, -3}, {4, 1});
  zone->AddComponent<ZoneEnterDisable>();
  // At 5 per second the ball, radius 0.1, reaches the zone's top at y = -2.5 after about 0.48 s,
  // well within the 40 steps of 0.02 s. Its collider is on the child, yet the parent must be
  // switched off, because DeactivateEnqueue sits there.
  spawner->SpawnItem("Ball", true, {0, 0, 0}, glm::quat(1, 0, 0, 0), {0, -5, 0});
  ASSERT_EQ(Active(spawner).size(), 1u);
  Step(40, kDt);
  EXPECT_TRUE(Active(spawner).empty()) << "the ball's root was switched off";
  EXPECT_EQ(spawner->QueuedCount("Ball"), 2u);
  Rigidbody2D* rootBody = Body({0, -1}, 1.0f, 1.0f);  // no parent: left alone
  Step(40, kDt);
  EXPECT_TRUE(rootBody->Owner()->ActiveSelf());
}

TEST_F(SpawnZoneTest, PusherPushesEveryMassAlike) {
  SceneObject* zone = Zone({0, 0}, {20, 20});
  auto* pusher = zone->AddComponent<BodyPusher2D>();
  EXPECT_EQ(pusher->forceDirection, glm::vec2(0, 1));
  const float masses[] = {1.0f, 4.0f};
  std::vector<Rigidbody2D*> bodies;
  for (size_t i = 0; i < 2; ++i) bodies.push_back(Body({-5.0f + 10.0f * static_cast<float>(i), 0}, masses[i], 0.0f));
  // The bodies start inside the zone and need one step to be registered as entered. Speed is
  // therefore compared from after that step.
  Step(1, kDt);  // entered
  const glm::vec2 start = bodies[0]->Velocity();
  Step(10, kDt);
  // a = 50 × m ÷ 30 ÷ m per second: about 1.667 u/s² whatever the mass.
  for (Rigidbody2D* b : bodies) EXPECT_NEAR(b->Velocity().y - start.y, 10 * kDt * 50.0f / 30.0f, 0.04f);
  EXPECT_NEAR(bodies[0]->Velocity().y, bodies[1]->Velocity().y, 1e-4f);
}

TEST_F(SpawnZoneTest, GravityZoneSlowsBodiesAndLeavingRestoresGravityButNotDrag) {
  SceneObject* zone = Zone({0, 0}, {4, 4});
  auto* changer = zone->AddComponent<GravityChanger>();
  Rigidbody2D* body = Body({0, 1});
  Step(1, kDt);
  EXPECT_FLOAT_EQ(body->GravityScale(), changer->gravityScale);
  EXPECT_FLOAT_EQ(body->Drag(), 5.0f);
  // Moving the transform is enough for the body to leave: x = 10 is far outside the zone, which
  // ends at x = 2.
  body->GetTransform()->SetPosition({10, 1, 0});  // out of the zone
  Step(2, kDt);
  EXPECT_FLOAT_EQ(body->GravityScale(), 1.0f);
  EXPECT_FLOAT_EQ(body->Drag(), 5.0f) << "the zone's drag stays";
}

}  // namespace
}  // namespace kitout::test
