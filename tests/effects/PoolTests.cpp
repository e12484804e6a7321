// Object and particle pools: copies taken while free (switched off), given back by switching them off,
// never destroyed; growth only where an entry expands (objects) or a queue runs empty (particles).
#include <gtest/gtest.h>

#include "effects/ObjectPooler.h"
#include "effects/ParticlesPooler.h"
#include "effects/SimpleParticle.h"
#include "support/GameFixture.h"

namespace kitout {
namespace {

// Provides a one-object template and a pooler with a single entry, so each test sets only the
// number of copies, whether the entry may grow, and its name.
class ObjectPoolerTest : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Write("Pool/Spark.template.json", R"({"objects": [{"name": "Spark", "components": [{"type": "RectTransform"}]}]})");
  }

  // A pooler with one entry "Spark" of `amount` copies, woken with its entries set.
  ObjectPooler* MakePooler(int32_t amount, bool expand, const std::string& name = "Spark") {
    SceneObject* o = SceneObject::Create("Pooler");
    // The copies are made when the pooler wakes, so the object stays off until itemsToPool is
    // filled; an entry added later would miss that step.
    o->SetActive(false);
    auto* pooler = o->AddComponent<ObjectPooler>();
    pooler->itemsToPool.push_back(PoolItem{name, Resources::Current().LoadTemplate("Pool/Spark"), amount, expand});
    o->SetActive(true);
    return pooler;
  }
};

TEST_F(ObjectPoolerTest, WakingMakesSwitchedOffCopiesUnderThePooler) {
  ObjectPooler* pooler = MakePooler(3, false);
  // pooledItemsList has one inner list per entry of itemsToPool, in the same order, and each inner
  // list holds that entry's copies.
  ASSERT_EQ(pooler->pooledItemsList.size(), 1u);
  ASSERT_EQ(pooler->pooledItemsList[0].size(), 3u);
  for (const auto& copy : pooler->pooledItemsList[0]) {
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetTransform()->Parent(), pooler->GetTransform());
  }
  EXPECT_EQ(ObjectPooler::Instance(), pooler);
}

TEST_F(ObjectPoolerTest, ExhaustedEntryGivesNoneUnlessItExpands) {
  for (const bool expand : {false, true}) {
    SCOPED_TRACE(expand ? "expanding" : "fixed");
    Relaunch();
    Write("Pool/Spark.template.json", R"({"objects": [{"name": "Spark"}]})");
    ObjectPooler* pooler = MakePooler(3, expand);
    SceneObject* taken[3];
    for (auto*& t : taken) {
      // Passing true switches the copy on, which is what marks it as taken. That is why three
      // requests in a row give different objects.
      t = pooler->GetPooledObject("Spark", true);
      ASSERT_NE(t, nullptr);
      EXPECT_TRUE(t->ActiveSelf());
    }
    EXPECT_NE(taken[0], taken[1]);
    EXPECT_NE(taken[1], taken[2]);
    SceneObject* fourth = pooler->GetPooledObject("Spark", true);
    // Growth adds a single copy under the pooler and hands it out switched on, bringing the
    // quantity from 3 to 4. A fixed entry returns null instead, so callers have to check the
    // result.
    if (expand) {
      ASSERT_NE(fourth, nullptr);
      EXPECT_TRUE(fourth->ActiveSelf());
      EXPECT_EQ(fourth->GetTransform()->Parent(), pooler->GetTransform());
      EXPECT_EQ(pooler->GetPooledObjectQuantity("Spark"), 4);
    } else {
      EXPECT_EQ(fourth, nullptr);
      EXPECT_EQ(pooler->GetPooledObjectQuantity("Spark"), 3);
      // Giving one back is switching it off; the next request returns that one.
      taken[1]->SetActive(false);
      EXPECT_EQ(pooler->GetPooledObject("Spark", true), taken[1]);
    }
  }
}

TEST_F(ObjectPoolerTest, CopiesAreSwitchedOffNeverDestroyed) {
  ObjectPooler* pooler = MakePooler(2, false);
  SceneObject* a = pooler->GetPooledObject("Spark", true);
  SceneObject* b = pooler->GetPooledObject("Spark", true);
  ASSERT_TRUE(a && b);
  // Both copies are given back at once by being switched off; the pooler keeps them in its list,
  // so the raw pointers stay usable below.
  pooler->disableAllPooled();
  Step(3);
  // A Ref tests false once its object is destroyed, so this checks for life without touching a
  // pointer that might dangle.
  const Ref<SceneObject> ra(a), rb(b);
  ASSERT_TRUE(ra && rb);  // still alive after the deferred destruction of three frames
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_FALSE(b->ActiveSelf());
  EXPECT_EQ(pooler->GetPooledObject("Spark", true), a);  // free again, in creation order
  pooler->disablePooled("Spark");
  EXPECT_FALSE(a->ActiveSelf());
}

TEST_F(ObjectPoolerTest, ActiveStateFalseHandsOutAnObjectThatStaysFree) {
  ObjectPooler* pooler = MakePooler(2, false);
  SceneObject* off = pooler->GetPooledObject("Spark", false);
  ASSERT_NE(off, nullptr);
  EXPECT_FALSE(off->ActiveSelf());
  // A copy handed out switched off is not reserved: the next request returns the same one. A
  // caller that wants to keep it has to switch it on before anyone else asks.
  EXPECT_EQ(pooler->GetPooledObject("Spark", true), off);
}

TEST_F(ObjectPoolerTest, CopyUnderASwitchedOffParentCountsAsFree) {
  ObjectPooler* pooler = MakePooler(1, false);
  SceneObject* copy = pooler->pooledItemsList[0][0].Get();
  SceneObject* holder = SceneObject::Create("Holder");
  // The copy's own switch stays on and only its parent goes off. The search therefore has to look
  // at whether the object is active in the hierarchy, not at ActiveSelf, or this single copy would
  // count as taken.
  copy->SetActive(true);
  copy->GetTransform()->SetParent(holder->GetTransform());
  holder->SetActive(false);  // off through its parent
  EXPECT_EQ(pooler->GetPooledObject("Spark", true), copy);
}

TEST_F(ObjectPoolerTest, PlacementFormsMoveTheTakenObject) {
  ObjectPooler* pooler = MakePooler(2, false);
  // This form takes a position only. The one below takes a transform and copies both its position
  // and its rotation.
  SceneObject* at = pooler->GetPooledObject("Spark", glm::vec3(1, 2, 3), true);
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(at->GetTransform()->Position(), glm::vec3(1, 2, 3));
  SceneObject* anchor = SceneObject::Create("Anchor");
  anchor->GetTransform()->SetPosition({4, 5, 6});
  anchor->GetTransform()->SetEulerAngles({0, 90, 0});
  SceneObject* placed = pooler->GetPooledObject("Spark", anchor->GetTransform(), true);
  ASSERT_NE(placed, nullptr);
  EXPECT_NEAR(glm::distance(placed->GetTransform()->Position(), glm::vec3(4, 5, 6)), 0.0f, 1e-5f);
  // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1
  // and its absolute value is compared.
  EXPECT_NEAR(std::abs(glm::dot(placed->GetTransform()->Rotation(), anchor->GetTransform()->Rotation())), 1.0f, 1e-5f);
}

TEST_F(ObjectPoolerTest, UnknownNameIsReportedAndGivesNone) {
  // The entry may grow, yet an unknown name still gives null: growth needs an entry to copy from.
  ObjectPooler* pooler = MakePooler(1, true);
  EXPECT_EQ(pooler->GetItemIndex("Spark"), 0);
  EXPECT_EQ(pooler->GetItemIndex("spark"), -1);  // ordinal comparison
  EXPECT_EQ(pooler->GetPooledObject("spark", true), nullptr);
  // Exactly one message is expected, so the failed GetItemIndex call above reports nothing itself
  // and the error comes from the request for an object.
  EXPECT_EQ(log().Messages(LogLevel::Error),
            std::vector<std::string>{"Item with this name not found. Compare the assigned name and the name being passed"});
  EXPECT_EQ(pooler->GetPooledObjectQuantity("spark"), 0);
  pooler->disablePooled("spark");  // nothing to do, nothing broken
}

TEST_F(ObjectPoolerTest, EnumMemberAsksForTheEntryOfItsName) {
  // The entry is named after the enum member while its template is still Spark, which shows that
  // the lookup goes by the entry's name and not by that of the template.
  ObjectPooler* pooler = MakePooler(1, false, "LoopAudioSource");
  SceneObject* source = pooler->GetPooledObject(ObjectPoolItems::LoopAudioSource, true);
  ASSERT_NE(source, nullptr);
  // No entry is called LandEffect, so this takes the same path as an unknown string: null and one
  // error.
  EXPECT_EQ(pooler->GetPooledObject(ObjectPoolItems::LandEffect, true), nullptr);
  EXPECT_EQ(log().Messages(LogLevel::Error).size(), 1u);
}

TEST_F(ObjectPoolerTest, PoolerFromContentFindsItsTemplate) {
  // Sets the same fields as MakePooler does, but through the scene's data, with the template given
  // by its path.
  Write("Pools.scene.json", R"({"objects": [{"name": "Pooler", "components": [{"type": "ObjectPooler", "fields": {
    "itemsToPool": [{"itemName": "Spark", "objectToPool": {"template": "Pool/Spark"}, "amountToPool": 4, "shouldExpand": false}]}}]}]})");
  ASSERT_TRUE(engine().Scenes().LoadScene("Pools"));
  engine().FlushDeferred();
  ASSERT_NE(ObjectPooler::Instance(), nullptr);
  EXPECT_EQ(ObjectPooler::Instance()->GetPooledObjectQuantity("Spark"), 4);
}

// --- particles ---

class ParticlesPoolerTest : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // A burst of 3 in world space that switches its object off once its particles are gone.
    Write("Fx/Puff.template.json", R"({"objects": [
      {"id": "root", "name": "Puff", "components": [
        {"type": "ParticleSystem", "fields": {"playOnAwake": false, "loop": false, "duration": 0.2,
          "startLifetime": {"constant": 0.3}, "startSpeed": {"constant": 0}, "rateOverTime": {"constant": 0},
          "simulationSpace": "World", "stopAction": "Disable",
          "startSize": {"mode": "TwoCurves", "curveMultiplier": 1,
            "curveMin": {"keys": [{"time": 0, "value": 1}]}, "curveMax": {"keys": [{"time": 0, "value": 2}]}},
          "bursts": [{"time": 0, "count": {"constant": 3}}, {"time": 0.1, "count": {"constant": 1}}]}},
        {"type": "SimpleParticle", "fields": {"childParticles": [{"ref": "child"}]}}]},
      {"id": "child", "name": "Glow", "parent": "root", "components": [
        {"type": "ParticleSystem", "fields": {"playOnAwake": false, "loop": false, "duration": 0.1,
          "rateOverTime": {"constant": 0}, "startSize": {"constant": 0.5}}}]}]})");
  }

  // keys and values are parallel lists: the effect id at an index belongs to the template at the
  // same index. Both are set before the object is switched on, since waking fills the queues from
  // them.
  ParticlesPooler* MakePooler(int32_t perEffect = 5) {
    SceneObject* o = SceneObject::Create("Particles");
    o->SetActive(false);
    auto* pooler = o->AddComponent<ParticlesPooler>();
    pooler->minPoolSizePerParticle = perEffect;
    pooler->particlesDictionary.keys = {"Puff"};
    pooler->particlesDictionary.values = {TemplateOf<SimpleParticle>::From(Resources::Current().LoadTemplate("Fx/Puff"))};
    o->SetActive(true);
    return pooler;
  }
};

TEST_F(ParticlesPoolerTest, WakingQueuesCopiesPerEffect) {
  ParticlesPooler* pooler = MakePooler();
  ASSERT_EQ(pooler->particlesPool.count("Puff"), 1u);
  EXPECT_EQ(pooler->particlesPool["Puff"].Count(), 5u);
  EXPECT_EQ(ParticlesPooler::Instance(), pooler);
}

TEST_F(ParticlesPoolerTest, SharedEmitterMovesAndLeavesEarlierParticlesWhereTheyWere) {
  ParticlesPooler* pooler = MakePooler();
  pooler->PlayParticle("Puff", {1, 0, 0});
  // Peek leaves the copy in the queue. Played without a colour and scale, an effect borrows the
  // front copy and does not take it out.
  SimpleParticle* front = pooler->particlesPool["Puff"].Peek().Get();
  ASSERT_NE(front, nullptr);
  ParticleSystem* system = front->mainParticle();
  ASSERT_NE(system, nullptr);
  // Starting plays the burst at time 0 (3); then as many as the bursts configured are emitted (2).
  EXPECT_EQ(system->ParticleCount(), 5);
  pooler->PlayParticle("Puff", {5, 0, 0});
  EXPECT_EQ(pooler->particlesPool["Puff"].Peek().Get(), front);  // the same copy, still queued
  EXPECT_EQ(pooler->particlesPool["Puff"].Count(), 5u);
  EXPECT_EQ(front->GetTransform()->Position(), glm::vec3(5, 0, 0));
  ASSERT_EQ(system->ParticleCount(), 7);  // already playing: only the 2 emitted
  // Particles 0 to 4 come from the first call, 5 and 6 from the second. The start speed is 0 and
  // the simulation is in world space, so the older ones stay at x = 1 although the emitter has
  // moved to 5.
  EXPECT_NEAR(system->Particles()[4].position.x, 1.0f, 1e-4f);
  EXPECT_NEAR(system->Particles()[6].position.x, 5.0f, 1e-4f);
}

TEST_F(ParticlesPoolerTest, OwnCopyIsTintedScaledAndReturnsOnceWhenSwitchedOff) {
  ParticlesPooler* pooler = MakePooler();
  ParticleQueue& queue = pooler->particlesPool["Puff"];
  SimpleParticle* first = queue.Peek().Get();
  // With a colour and scale the copy is taken out of the queue, because its settings are changed
  // for this one use and must not be shared.
  pooler->PlayParticle("Puff", {0, 1, 0}, colors::kRed, 3.0f);
  EXPECT_EQ(queue.Count(), 4u);
  EXPECT_TRUE(first->Owner()->ActiveSelf());
  ParticleSystem* main = first->mainParticle();
  EXPECT_TRUE(main->IsPlaying());
  EXPECT_EQ(main->Main().startColor.GetColor(), colors::kRed);
  EXPECT_EQ(main->Main().startSize.Mode(), MinMaxMode::TwoCurves);
  // A size given by two curves is scaled through its multiplier, 1 * 3 = 3, leaving the curves
  // alone. The child has a constant size instead, 0.5 * 3 = 1.5.
  EXPECT_FLOAT_EQ(main->Main().startSize.CurveMultiplier(), 3.0f);
  ParticleSystem* child = first->childParticles[0].Get();
  ASSERT_NE(child, nullptr);
  EXPECT_FLOAT_EQ(child->Main().startSize.Constant(), 1.5f);  // a constant size is scaled too

  first->Owner()->SetActive(false);
  EXPECT_EQ(queue.Count(), 5u);  // back at the end
  // The sizes are put back on return. Otherwise scales would pile up: a second use at 3 would play
  // at 9.
  EXPECT_FLOAT_EQ(main->Main().startSize.CurveMultiplier(), 1.0f);
  EXPECT_FLOAT_EQ(child->Main().startSize.Constant(), 0.5f);
  // Switching the copy on and off by hand is not a new use. If the callback were still registered,
  // the same copy would be queued twice, making 6, and could later be handed to two callers.
  first->Owner()->SetActive(true);
  first->Owner()->SetActive(false);
  EXPECT_EQ(queue.Count(), 5u);  // the return callback ran once
}

TEST_F(ParticlesPoolerTest, EffectSwitchingItselfOffGoesBackToItsQueue) {
  // With a single copy the queue is empty while the effect plays, so a count of 1 afterwards can
  // only come from its return.
  ParticlesPooler* pooler = MakePooler(1);
  ParticleQueue& queue = pooler->particlesPool["Puff"];
  SimpleParticle* only = queue.Peek().Get();
  pooler->PlayParticle("Puff", {0, 0, 0}, colors::kWhite, 1.0f);
  EXPECT_EQ(queue.Count(), 0u);
  Step(60);  // duration 0.2 s, lifetime 0.3 s: stopped and empty within a second
  EXPECT_FALSE(only->Owner()->ActiveSelf());
  EXPECT_EQ(queue.Count(), 1u);
  EXPECT_EQ(queue.Peek().Get(), only);
}

TEST_F(ParticlesPoolerTest, AllCopiesPlayingMakesAnotherOne) {
  ParticlesPooler* pooler = MakePooler();
  // No frame runs between these calls, so none of the five can finish and come back before the
  // sixth is requested.
  for (int i = 0; i < 5; ++i) pooler->PlayParticle("Puff", {0, 0, 0}, colors::kWhite, 1.0f);
  EXPECT_EQ(pooler->particlesPool["Puff"].Count(), 0u);
  const size_t before = pooler->Owner()->GetTransform()->ChildCount();
  pooler->PlayParticle("Puff", {0, 0, 0}, colors::kWhite, 1.0f);
  // Copies in use remain children of the pooler, so one more child means that a new copy was made,
  // not that an old one came back.
  EXPECT_EQ(pooler->Owner()->GetTransform()->ChildCount(), before + 1);
}

TEST_F(ParticlesPoolerTest, ZeroScaleIsRefusedAndUnknownIdPlaysNothing) {
  ParticlesPooler* pooler = MakePooler();
  pooler->PlayParticle("Nope", {0, 0, 0});
  pooler->PlayParticle("Nope", {0, 0, 0}, colors::kWhite, 1.0f);
  // Uses count and not the index operator, which would add an empty queue for "Nope" by itself.
  // Neither form of PlayParticle may leave such an entry behind.
  EXPECT_EQ(pooler->particlesPool.count("Nope"), 0u);
  SimpleParticle* first = pooler->particlesPool["Puff"].Peek().Get();
  pooler->PlayParticle("Puff", {0, 0, 0}, colors::kWhite, 0.0f);
  EXPECT_EQ(log().Messages(LogLevel::Exception), std::vector<std::string>{"The value cannot be 0"});
  // A refused scale leaves the effect unplayed and its size multiplier at 1, so the copy is fit
  // for the next use.
  EXPECT_FALSE(first->mainParticle()->IsPlaying());
  EXPECT_FLOAT_EQ(first->mainParticle()->Main().startSize.CurveMultiplier(), 1.0f);
  first->Owner()->SetActive(false);
  EXPECT_EQ(pooler->particlesPool["Puff"].Count(), 5u);  // still returns when switched off
}

}  // namespace
}  // namespace kitout
