// Weapons: the rate of fire, projectiles that fly, expire and come back to the pool, damage handed
// to the receiver on a hit, and the death reported once to the object's components.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/PlatformModule.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/weapons/DamageReceiver.h"
#include "platform/weapons/Projectile.h"
#include "platform/weapons/Weapon.h"
#include "support/EngineFixture.h"

namespace kitout::test {
namespace {

constexpr float kDt = 0.02f;  // one fixed step per frame

// Counts the "OnDead" messages its object receives.
class DeathProbe : public Component {
 public:
  int deaths = 0;
  void OnDead() { ++deaths; }
};

class WeaponsTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterPlatformTypes(TypeRegistry::Default());
    // The message is delivered by method name, so the probe has to be registered together with its
    // OnDead method for the deaths to be counted.
    TypeRegistry::Default().Class<DeathProbe>("WeaponsTest.DeathProbe").Method("OnDead", &DeathProbe::OnDead);
    const std::filesystem::path root = tempDir() / "content";
    std::filesystem::create_directories(root / "Shots");
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete before it is loaded. With speed 10 and a lifetime of 0.5 s a shot reaches about 5
    // units, which bounds where targets can stand.
    std::ofstream(root / "Shots/Bullet.template.json") << R"({"objects": [{"name": "Bullet", "components": [
        {"type": "Rigidbody2D", "fields": {"gravityScale": 0}},
        {"type": "CircleCollider2D", "fields": {"isTrigger": true, "radius": 0.1}},
        {"type": "Projectile", "fields": {"speed": 10, "damage": 40, "lifetime": 0.5}}]}]})";
    Resources::Install(engine(), root);
    // The name is relative to the installed root and leaves out the ".template.json" ending. If
    // loading fails, the fatal check below keeps the test body from running.
    bullet = Resources::Current().Load<Template>("Shots/Bullet");
    ASSERT_NE(bullet, nullptr);
  }

  // Callers must not step before the fields are set: the pool is filled from the template and pool
  // size when the weapon starts.
  Weapon* Gun(int32_t poolSize = 2, float fireRate = 4.0f) {
    SceneObject* o = SceneObject::Create("Gun");
    auto* w = o->AddComponent<Weapon>();
    w->projectileTemplate = bullet;
    w->poolSize = poolSize;
    w->fireRate = fireRate;
    w->fireDirection = {1, 0, 0};
    return w;
  }

  // A static target box with hit points at x.
  DamageReceiver* Target(float x, int32_t health) {
    SceneObject* o = SceneObject::Create("Target");
    o->GetTransform()->SetPosition({x, 0, 0});
    o->AddComponent<BoxCollider2D>();
    auto* r = o->AddComponent<DamageReceiver>();
    r->maxHealth = health;
    return r;
  }

  int InFlight(const Weapon* w) {
    int n = 0;
    // An entry can be an empty reference, so it is tested before it is asked whether it flies.
    for (const auto& p : w->Projectiles()) n += p && p->InFlight();
    return n;
  }

  Template* bullet = nullptr;
};

TEST_F(WeaponsTest, HeldTriggerFiresAtTheRateOfFire) {
  struct Case {
    float fireRate;
    int frames;
    int shots;
  };
  // 50 frames of 0.02 s: a shot at t = 0.02 and then every 1/rate seconds up to t = 1.0.
  const Case cases[] = {{4.0f, 50, 4}, {10.0f, 50, 10}, {1.0f, 50, 1}, {0.0f, 50, 0}, {100.0f, 10, 10}};
  // At 4 shots per second the times 0.02, 0.27, 0.52 and 0.77 fit into one second, which gives 4.
  // A rate of 0 gives no shot at all. At 100 per second the interval of 0.01 s is shorter than a
  // frame, so each of the 10 calls fires once.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fireRate " << c.fireRate);
    Weapon* w = Gun(4, c.fireRate);
    int fired = 0;
    w->onFire.AddListener([&] { ++fired; });
    for (int i = 0; i < c.frames; ++i) {
      // Fire is called on every frame with its result ignored, as a held trigger would do; the
      // weapon itself turns down calls that come too early.
      w->Fire();
      Step(1, kDt);
    }
    EXPECT_EQ(w->ShotsFired(), c.shots);
    EXPECT_EQ(fired, c.shots);
    // The listener refers to the local counter, so the weapon is destroyed and the deferred work
    // flushed before the counter goes out of scope.
    Object::Destroy(w->Owner());
    engine().FlushDeferred();
  }
}

TEST_F(WeaponsTest, ProjectileFliesForItsLifetimeAndReturnsToThePool) {
  Weapon* w = Gun(1, 100.0f);
  Step(1, kDt);
  ASSERT_EQ(w->Projectiles().size(), 1u) << "the pool is made when the weapon starts";
  EXPECT_EQ(InFlight(w), 0);
  Object::Destroy(w->Owner());
  engine().FlushDeferred();

  SceneObject* o = SceneObject::Create("Gun");
  o->GetTransform()->SetPosition({0, 5, 0});
  w = o->AddComponent<Weapon>();
  w->poolSize = 1;
  w->fireRate = 100.0f;
  w->fireDirection = {1, 0, 0};
  w->projectileTemplate = bullet;
  Step(1, kDt);
  ASSERT_TRUE(w->Fire());
  Projectile* p = w->Projectiles().at(0).Get();
  ASSERT_NE(p, nullptr);
  // The tolerance of 0.05 used below is a quarter of the 0.2 units covered in one step, so a
  // missing or extra step would show.
  Step(10, kDt);  // 0.2 s at 10 units/s
  EXPECT_NEAR(p->GetTransform()->Position().x, 2.0f, 0.05f);
  EXPECT_NEAR(p->GetTransform()->Position().y, 5.0f, 1e-4f) << "no gravity on a shot";
  EXPECT_TRUE(p->InFlight());
  // Together with the ten steps before, this makes 25 * 0.02 = 0.5 s, the lifetime in the
  // template. The pointer p stays usable because an expired projectile is kept in the pool.
  Step(15, kDt);  // past 0.5 s
  EXPECT_FALSE(p->InFlight()) << "expired shots are switched off";
  ASSERT_TRUE(w->Fire());
  EXPECT_EQ(w->Projectiles().size(), 1u) << "an expired shot is fired again";
  EXPECT_TRUE(p->InFlight());
  // The reused projectile has to start at the muzzle again, not where its last flight ended.
  EXPECT_NEAR(p->GetTransform()->Position().x, 0.0f, 1e-4f);
  // One step of 0.02 s outlasts the interval of 0.01 s, so the next shot is not held back by the
  // rate of fire.
  Step(1, kDt);
  ASSERT_TRUE(w->Fire());
  EXPECT_EQ(w->Projectiles().size(), 2u) << "a shot with every projectile in flight makes one more";
  EXPECT_EQ(InFlight(w), 2);
}

TEST_F(WeaponsTest, HitsDamageTheTargetAndDeathIsReportedOnce) {
  DamageReceiver* target = Target(3.0f, 100);
  auto* probe = target->Owner()->AddComponent<DeathProbe>();
  Weapon* w = Gun(4, 100.0f);
  Step(1, kDt);
  ASSERT_TRUE(w->Fire());
  // The 0.6 s are longer than a shot's lifetime, so no earlier shot is still under way when the
  // next one is fired.
  Step(30, kDt);
  EXPECT_EQ(target->Health(), 60);
  EXPECT_EQ(InFlight(w), 0) << "a shot that hits is switched off";
  EXPECT_EQ(target->LastDamage().amount, 40);
  EXPECT_EQ(target->LastDamage().instigator.Get(), w->Owner());
  EXPECT_GT(target->LastDamage().direction.x, 0.0f);
  // Health goes from 60 to 20 and then to 0, not to -20; the last two shots meet a target that is
  // already dead.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(w->Fire());
    Step(30, kDt);
  }
  EXPECT_EQ(target->Health(), 0);
  EXPECT_TRUE(target->IsDead());
  EXPECT_EQ(probe->deaths, 1) << "hits after death report nothing more";
  // Resetting the health also arms the death report again, so the next fatal damage counts as a
  // second death.
  target->ResetHealth();
  EXPECT_EQ(target->Health(), 100);
  target->ApplyDamage(1000);
  EXPECT_EQ(probe->deaths, 2);
}

TEST_F(WeaponsTest, DamageEntryPointsIgnoreNonPositiveAmountsAndSaturate) {
  // No step runs in this test, so the receiver has to take damage and report full health before
  // its first frame.
  DamageReceiver* target = Target(50.0f, 30);
  auto* probe = target->Owner()->AddComponent<DeathProbe>();
  // The steps act on one receiver in sequence, and each row gives the totals after it. A negative
  // amount does not heal, and the largest integer stops at zero health with a single death
  // reported.
  const struct {
    int32_t amount;
    int32_t health;
    int deaths;
  } steps[] = {{0, 30, 0}, {-20, 30, 0}, {10, 20, 0}, {INT32_MAX, 0, 1}, {INT32_MAX, 0, 1}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.amount);
    DamageData d(s.amount);
    target->ApplyDamage(d);
    EXPECT_EQ(target->Health(), s.health);
    EXPECT_EQ(probe->deaths, s.deaths);
  }
}

TEST_F(WeaponsTest, ShotsPassThroughTheShooterAndSkipOtherLayers) {
  Weapon* w = Gun(2, 100.0f);
  // The shooter's own hit points sit on the muzzle; another target on a layer the shot ignores.
  w->Owner()->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
  auto* own = w->Owner()->AddComponent<DamageReceiver>();
  DamageReceiver* other = Target(2.0f, 100);
  other->Owner()->SetLayer(9);
  Step(1, kDt);
  ASSERT_EQ(w->Projectiles().size(), 2u);
  // The mask has every bit set except that of layer 9. It can be set only after the step that
  // fills the pool, and it goes on each projectile because the test does not choose which one is
  // fired.
  for (const auto& p : w->Projectiles()) p->hitLayers = ~(1 << 9);
  ASSERT_TRUE(w->Fire());
  Step(30, kDt);
  EXPECT_EQ(own->Health(), 100);
  EXPECT_EQ(other->Health(), 100);
}

}  // namespace
}  // namespace kitout::test
