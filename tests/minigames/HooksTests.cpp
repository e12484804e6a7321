// The swoop to the player, collisions passed up a jointed body, and the tank's shooting, aim, damage
// and death hooks.
#include <gtest/gtest.h>

#include "MiniGameFixture.h"
#include "minigames/Collision2DEventSender.h"
#include "minigames/GunAim.h"
#include "minigames/MoveToTarget.h"
#include "minigames/OnApplyDamage.h"
#include "minigames/OnDeadAction.h"
#include "minigames/WeaponShooter.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/engine/Time.h"
#include "platform/script/Character.h"
#include "platform/weapons/Projectile.h"

namespace kitout::test {
namespace {

class HooksTest : public MiniGameFixture {};

TEST_F(HooksTest, SwoopClosesInOnThePlayerAlongItsCurve) {
  SceneObject* hero = SceneObject::Create("Hero");
  hero->GetTransform()->SetPosition({2, 0, 10});
  auto* character = hero->AddComponent<Character>();
  character->SetEnabled(false);  // stands still
  Character::SetPlayer(character);
  SceneObject* bird = SceneObject::Create("Bird");
  auto* swoop = SceneObject::Create("Swoop")->AddComponent<MoveToTarget>();
  swoop->objectToMove = bird;
  swoop->animationCurve = Curve::Linear(0, 0, 1, 2);
  EXPECT_EQ(swoop->duration, 0.5f);
  constexpr float kFrame = 0.125f;  // exact in binary: four steps make the duration
  Step(1, kFrame);
  swoop->MoveTo();
  // Placed 1.5 in front, then the first step in the same frame: k = 0.25 towards 1 in front.
  float z = 11.5f;
  z += (11.0f - z) * 0.25f;
  EXPECT_NEAR(bird->GetTransform()->Position().z, z, 1e-5f);
  EXPECT_NEAR(bird->GetTransform()->Position().y, 0.5f, 1e-5f);
  EXPECT_NEAR(bird->GetTransform()->Position().x, 2.0f, 1e-5f);
  for (float k : {0.5f, 0.75f}) {
    Step(1, kFrame);
    z += (11.0f - z) * k;
    EXPECT_NEAR(bird->GetTransform()->Position().z, z, 1e-5f);
    EXPECT_NEAR(bird->GetTransform()->Position().y, 2.0f * k, 1e-5f);
    EXPECT_TRUE(swoop->Moving());
  }
  Step(1, kFrame);
  EXPECT_FALSE(swoop->Moving()) << "done in the step that reaches the duration";
  EXPECT_NEAR(bird->GetTransform()->Position().z, 11.0f, 1e-5f);
  EXPECT_NEAR(bird->GetTransform()->Position().y, 2.0f, 1e-5f);
  bird->GetTransform()->SetPosition({0, 0, 0});
  Step(2, kFrame);
  EXPECT_EQ(bird->GetTransform()->Position(), glm::vec3(0.0f)) << "no more steps";
  Character::SetPlayer(nullptr);
  swoop->MoveTo();
  EXPECT_FALSE(swoop->Moving()) << "without a player nothing moves";
}

class BoneReceiver : public Component, public ICollision2DEventReceiver {
 public:
  void CollisionEnter2D(const Collision2D&, Transform* bone) override { bones.push_back(bone); }
  std::vector<Transform*> bones;
};

TEST_F(HooksTest, CollisionsOfAPartReachTheReceiverClosestToTheRoot) {
  Physics2D::SetGravity({0, -10});
  SceneObject* floor = SceneObject::Create("Floor");
  floor->GetTransform()->SetPosition({0, -2, 0});
  floor->AddComponent<BoxCollider2D>()->SetSize({20, 1});
  SceneObject* root = SceneObject::Create("Ragdoll");
  auto* top = root->AddComponent<BoneReceiver>();
  SceneObject* hips = SceneObject::Create("Hips", root->GetTransform());
  auto* inner = hips->AddComponent<BoneReceiver>();
  // A leg resting on a sibling part, which is ignored, then falling to the floor, which is reported.
  SceneObject* knee = SceneObject::Create("Knee", hips->GetTransform());
  knee->GetTransform()->SetPosition({3, 0, 0});
  knee->AddComponent<BoxCollider2D>();
  SceneObject* leg = SceneObject::Create("Leg", hips->GetTransform());
  leg->GetTransform()->SetPosition({3, 1.1f, 0});
  leg->AddComponent<Rigidbody2D>();
  leg->AddComponent<BoxCollider2D>();
  auto* sender = leg->AddComponent<Collision2DEventSender>();
  EXPECT_EQ(sender->Receiver(), static_cast<ICollision2DEventReceiver*>(top));
  Step(30, 0.02f);
  EXPECT_TRUE(top->bones.empty()) << "parts of one body do not report each other";
  leg->GetTransform()->SetPosition({0, 0, 0});
  Step(40, 0.02f);
  ASSERT_EQ(top->bones.size(), 1u);
  EXPECT_EQ(top->bones[0], leg->GetTransform());
  EXPECT_TRUE(inner->bones.empty());
  sender->Register(nullptr);  // none: kept
  EXPECT_EQ(sender->Receiver(), static_cast<ICollision2DEventReceiver*>(top));
  Object::Destroy(root->GetComponent<BoneReceiver>());
  engine().FlushDeferred();
  EXPECT_EQ(sender->Receiver(), nullptr);
  leg->GetTransform()->SetPosition({0, 3, 0});
  Step(40, 0.02f);  // a collision without a receiver is ignored
}

TEST_F(HooksTest, DamageHooksFireAfterTheDamageAndDeathSwitchesTheTargetOff) {
  SceneObject* holder = SceneObject::Create("TargetHolder");
  SceneObject* target = SceneObject::Create("Target", holder->GetTransform());
  auto* damage = target->AddComponent<OnApplyDamage>();
  auto* dead = target->AddComponent<OnDeadAction>();
  damage->maxHealth = 30;
  std::vector<int32_t> healthSeen;
  int deaths = 0;
  damage->onDamage.AddListener([&] { healthSeen.push_back(damage->Health()); });
  dead->onDead.AddListener([&] {
    ++deaths;
    EXPECT_FALSE(holder->ActiveSelf()) << "the parent is switched off first";
  });
  damage->ApplyDamage(10);
  damage->ApplyDamage(DamageData(10));
  EXPECT_EQ(healthSeen, (std::vector<int32_t>{20, 10})) << "one onDamage per hit, after the damage";
  EXPECT_TRUE(holder->ActiveSelf());
  damage->ApplyDamage(15);
  EXPECT_EQ(deaths, 1);
  EXPECT_FALSE(holder->ActiveSelf());
  EXPECT_EQ(healthSeen.size(), 3u);
}

TEST_F(HooksTest, ShooterLeavesItsParentAndFiresOnlyWhileHeld) {
  SceneObject* tank = SceneObject::Create("Tank");
  tank->GetTransform()->SetPosition({1, 2, 0});
  SceneObject* gun = SceneObject::Create("Gun", tank->GetTransform());
  gun->GetTransform()->SetLocalPosition({0, 1, 0});
  auto* weapon = gun->AddComponent<Weapon>();
  weapon->fireRate = 5.0f;
  Write("Shots/Shell.template.json", R"({"objects": [{"name": "Shell", "components": [{"type": "Projectile"}]}]})");
  weapon->projectileTemplate = m_resources->Load<Template>("Shots/Shell");
  auto* shooter = gun->AddComponent<WeaponShooter>();
  shooter->weapon = weapon;
  Step(1, 0.02f);
  EXPECT_EQ(gun->GetTransform()->Parent(), nullptr);
  EXPECT_EQ(gun->GetTransform()->Position(), glm::vec3(1, 3, 0)) << "the world placement is kept";
  Step(10, 0.02f);
  EXPECT_EQ(weapon->ShotsFired(), 0);
  Script().Hold(KeyCode::Space, At::Frame(20), At::Frame(50));
  Step(60, 0.02f);  // held for 1 s
  EXPECT_EQ(weapon->ShotsFired(), 5);
  Step(50, 0.02f);
  EXPECT_EQ(weapon->ShotsFired(), 5);
}

// The gun turns to where the pointer is held (mouse or touch), within its limits, turns its turret
// with it, keeps its aim when let go, and its shots leave along the aim.
TEST_F(HooksTest, GunAimsWhereThePointerIsHeldWithinItsLimits) {
  struct Case {
    glm::vec2 held;  // world point on z = 0, the gun at (1, 1)
    float angle;     // degrees from its start
    ScriptedInput::Pointer pointer;
  };
  const Case cases[] = {
      {{3, 3}, 45.0f, ScriptedInput::Pointer::Mouse},  {{4, 1}, 0.0f, ScriptedInput::Pointer::Touch},
      {{1, 4}, 60.0f, ScriptedInput::Pointer::Mouse},  // straight up is beyond the upper limit
      {{3, -1}, -30.0f, ScriptedInput::Pointer::Touch},  // -45 is beyond the lower limit
      {{-2, 2}, 60.0f, ScriptedInput::Pointer::Mouse},  // behind and above: the upper limit
  };
  Write("Shots/Shell.template.json", R"({"objects": [{"name": "Shell", "components": [{"type": "Projectile"}]}]})");
  SceneObject* gun = SceneObject::Create("Gun");
  gun->GetTransform()->SetPosition({1, 1, 0});
  auto* weapon = gun->AddComponent<Weapon>();
  weapon->fireRate = 100.0f;
  weapon->muzzleOffset = {2, 0, 0};
  weapon->fireDirection = {1, 0, 0};
  weapon->projectileTemplate = m_resources->Load<Template>("Shots/Shell");
  SceneObject* turret = SceneObject::Create("Turret");
  turret->GetTransform()->SetEulerAngles({0, 0, 90});  // a cylinder lying along x
  auto* aim = gun->AddComponent<GunAim>();
  aim->weapon = weapon;
  aim->alsoTurn = turret->GetTransform();
  aim->minAngle = -30.0f;
  aim->maxAngle = 60.0f;
  Step(1, 0.02f);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "held at " << c.held.x << ", " << c.held.y);
    const auto next = static_cast<int64_t>(Time::FrameCount()) + 1;
    Script().PointerPress(Screen(c.held), At::Frame(next), c.pointer);
    Script().PointerRelease(Screen(c.held), At::Frame(next + 2), c.pointer);
    Step(2, 0.02f);
    EXPECT_NEAR(aim->Angle(), c.angle, 0.05f);
    const float a = glm::radians(c.angle);
    const glm::vec3 along(std::cos(a), std::sin(a), 0.0f);
    const glm::vec3 fireDirection = gun->GetTransform()->TransformDirection(weapon->fireDirection);
    EXPECT_NEAR(glm::distance(fireDirection, along), 0.0f, 1e-3f);
    // The turret lying along x turns with the gun: its long axis (its local y) follows the aim.
    const glm::vec3 turretAxis = -turret->GetTransform()->TransformDirection({0, 1, 0});
    EXPECT_NEAR(glm::distance(turretAxis, along), 0.0f, 1e-3f);
    Step(3, 0.02f);  // let go: the aim stays
    EXPECT_NEAR(aim->Angle(), c.angle, 0.05f);
  }
  // A shot leaves from the muzzle at the end of the aimed barrel.
  Step(1, 0.5f);
  ASSERT_TRUE(weapon->Fire());
  const Projectile* shot = nullptr;
  for (const Ref<Projectile>& p : weapon->Projectiles())
    if (p && p->InFlight()) shot = p.Get();
  ASSERT_NE(shot, nullptr);
  const float a = glm::radians(aim->Angle());
  EXPECT_NEAR(glm::distance(shot->GetTransform()->Position(), glm::vec3(1 + 2 * std::cos(a), 1 + 2 * std::sin(a), 0)), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace kitout::test
