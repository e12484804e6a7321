// The package's characters: locomotion with gravity on the character controller, the input step and
// the controllable flag, camera-relative steering, the player designation, the targets actions name,
// the touch stick from scripted drags, and the character animator over an animation player.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/CutscenePlayer.h"
#include "platform/engine/ScriptedInput.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/script/Character.h"
#include "platform/script/CharacterAnimator.h"
#include "platform/script/TargetCharacter.h"
#include "platform/script/TouchStick.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace kitout::test {
namespace {

constexpr float kFrame = 0.02f;

// Ground gives something to stand on, MakeCharacter puts a body into the scene, Run lets time pass
// and Where reads the result. The stick and animator fixtures below build on this one.
class CharacterTest : public EngineFixture {
 protected:
  // A ground box whose top is at y = 0, 40 m long along +z and wide along x.
  void Ground() {
    SceneObject* g = SceneObject::Create("Ground");
    // The box is 1 m high, so a centre at -0.5 puts its top at 0. Along z it reaches from -10 to
    // 30, which leaves room for the walks below.
    g->GetTransform()->SetPosition({0, -0.5f, 10});
    g->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
  }
  // A character whose capsule (2 m tall) has its centre at `at`.
  template <class C = Character>
  C* MakeCharacter(glm::vec3 at, const char* name = "Hero") {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform()->SetPosition(at);
    o->AddComponent<CharacterController>();
    return o->AddComponent<C>();
  }
  void Run(float seconds) {
    // Rounded, because a float division can land a hair under the whole number and a plain cast
    // would then lose a frame. 1.5 s gives 75 steps.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) engine().Step(kFrame);
  }
  glm::vec3 Where(Component* c) { return c->GetTransform()->Position(); }
};

TEST_F(CharacterTest, GravityLandsTheCharacterOnTheGroundAndDirectionMovesItAtItsSpeed) {
  Ground();
  Character* hero = MakeCharacter({0, 3, 0});
  // Ten frames are enough to gain speed but too few to fall the 2 m to standing height.
  Run(0.2f);
  EXPECT_FALSE(hero->IsGrounded());
  EXPECT_LT(hero->VerticalSpeed(), -1.0f);  // falling faster and faster
  EXPECT_LT(Where(hero).y, 3.0f);
  Run(1.5f);
  ASSERT_TRUE(hero->IsGrounded());
  EXPECT_NEAR(Where(hero).y, 1.0f, 0.05f);  // the capsule's bottom on the box's top
  EXPECT_EQ(hero->VerticalSpeed(), 0.0f);   // standing does not build up speed

  hero->SetDirectionalMovement({0, 0, 1});
  const glm::vec3 start = Where(hero);
  Run(1.0f);
  EXPECT_NEAR(Where(hero).z - start.z, hero->speed, 0.05f);
  EXPECT_NEAR(Where(hero).y, start.y, 0.05f);
  EXPECT_TRUE(hero->IsGrounded());

  // A half-length direction goes at half speed; a longer one at full speed only.
  const struct {
    glm::vec3 direction;
    float distance;
  } cases[] = {{{0, 0, 0.5f}, 2.0f}, {{0, 0, 3.0f}, 4.0f}, {{0, 5, 0}, 0.0f}};
  // Each case goes on from where the last one stopped. At a speed of 4, a direction of length 0.5
  // gives 2 m in a second, while length 3 is cut to 1 and gives 4 m. A direction straight up moves
  // nothing.
  for (const auto& c : cases) {
    hero->SetDirectionalMovement(c.direction);
    const glm::vec3 from = Where(hero);
    Run(1.0f);
    EXPECT_NEAR(glm::distance(Where(hero), from), c.distance, 0.05f) << c.direction.x << "," << c.direction.y << "," << c.direction.z;
  }
}

TEST_F(CharacterTest, TheCharacterTurnsTowardsWhereItMoves) {
  Ground();
  // A centre at 1.01 is 1 cm above standing height, so the test need not wait for a fall.
  Character* hero = MakeCharacter({0, 1.01f, 0});
  hero->angularSpeed = 90.0f;
  hero->SetDirectionalMovement({1, 0, 0});
  Run(0.5f);
  EXPECT_NEAR(hero->GetTransform()->EulerAngles().y, 45.0f, 1.0f);  // half way at 90 degrees a second
  // The remaining 45 degrees take half a second; the rest of the run shows that the turn stops at
  // the heading instead of swinging past it.
  Run(1.0f);
  const glm::vec3 forward = hero->GetTransform()->Forward();
  EXPECT_NEAR(glm::distance(forward, glm::vec3(1, 0, 0)), 0.0f, 1e-3f);
}

// The input step of a player character, driven by the scripted input's axes.
TEST_F(CharacterTest, InputMovesThePlayerOnlyWhileItIsControllable) {
  Ground();
  auto* hero = MakeCharacter<PlayerCharacter>({0, 1.01f, 0});
  // The axis stays at 1 from the first frame on and is not set again, so what changes below is
  // whether the character follows it.
  ScriptedInput::Of(engine()).Axis("Horizontal", 1.0f, At::Frame(1));
  Run(1.0f);
  EXPECT_NEAR(Where(hero).x, hero->speed, 0.1f);

  hero->SetControllable(false);  // also stops what the input had set
  // Taken before the next step, so even one frame of leftover movement would show.
  const glm::vec3 held = Where(hero);
  Run(0.5f);
  EXPECT_NEAR(glm::distance(Where(hero), held), 0.0f, 1e-3f);
  EXPECT_EQ(hero->DirectionalMovement(), glm::vec3(0.0f));

  // Code may still move an uncontrollable character.
  hero->SetDirectionalMovement({0, 0, -1});
  Run(0.5f);
  EXPECT_NEAR(Where(hero).z - held.z, -hero->speed * 0.5f, 0.05f);

  hero->SetControllable(true);
  Run(0.5f);
  EXPECT_NEAR(Where(hero).x - held.x, hero->speed * 0.5f, 0.1f);  // the axis steers again
}

TEST_F(CharacterTest, TheMainCameraYawTurnsTheInput) {
  SceneObject* cam = SceneObject::Create("Camera");
  // CameraRelative is static and is handed no camera; this tag is what marks the one to use.
  cam->SetTag(Camera::kMainCameraTag);
  cam->AddComponent<Camera>();
  const struct {
    float yaw;
    // Input has right on x and forward on z. At yaw 90 the camera looks along +x, so forward
    // becomes (1, 0, 0) and right becomes (0, 0, -1).
    glm::vec3 input, expected;
  } cases[] = {
      {0, {0, 0, 1}, {0, 0, 1}},  {90, {0, 0, 1}, {1, 0, 0}}, {90, {1, 0, 0}, {0, 0, -1}},
      {180, {0, 0, 1}, {0, 0, -1}}, {-90, {0, 0, 1}, {-1, 0, 0}},
  };
  for (const auto& c : cases) {
    cam->GetTransform()->SetEulerAngles({30, c.yaw, 0});  // the pitch does not tilt the movement
    const glm::vec3 got = PlayerCharacter::CameraRelative(c.input);
    EXPECT_NEAR(glm::distance(got, c.expected), 0.0f, 1e-4f) << "yaw " << c.yaw;
    // The camera's own forward, flattened, is where "forward" input goes.
    if (c.input == glm::vec3(0, 0, 1)) {
      glm::vec3 f = cam->GetTransform()->Forward();
      // At 30 degrees of pitch the flattened vector is about 0.87 long (cos 30), hence the
      // normalize before comparing.
      f.y = 0;
      EXPECT_NEAR(glm::distance(glm::normalize(f), got), 0.0f, 1e-4f);
    }
  }
}

TEST_F(CharacterTest, TheFirstLivingPlayerCharacterIsThePlayer) {
  EXPECT_EQ(Character::Player(), nullptr);
  Character* npc = MakeCharacter({5, 1, 0}, "Npc");
  EXPECT_EQ(Character::Player(), nullptr);  // a plain character is not the player
  auto* first = MakeCharacter<PlayerCharacter>({0, 1, 0}, "First");
  auto* second = MakeCharacter<PlayerCharacter>({2, 1, 0}, "Second");
  EXPECT_EQ(Character::Player(), first);
  Object::Destroy(first->Owner());
  // Once the first player is freed, the role does not pass to the second, though that one is still
  // alive. It stays empty until another PlayerCharacter is created.
  Step();
  EXPECT_EQ(Character::Player(), nullptr);
  auto* third = MakeCharacter<PlayerCharacter>({3, 1, 0}, "Third");
  EXPECT_EQ(Character::Player(), third);
  Character::SetPlayer(npc);
  EXPECT_EQ(Character::Player(), npc);
  (void)second;
}

TEST_F(CharacterTest, TargetsNameThePlayerTheActionsObjectOrAGivenOne) {
  auto* player = MakeCharacter<PlayerCharacter>({0, 1, 0}, "Player");
  Character* npc = MakeCharacter({3, 1, 0}, "Npc");
  // As the action's object, the hand leads to the character above it in the hierarchy, while the
  // resolved object stays the hand itself.
  SceneObject* hand = SceneObject::Create("Hand", npc->GetTransform());
  SceneObject* rock = SceneObject::Create("Rock");
  const struct {
    TargetCharacter::Target target;
    SceneObject* object;
    SceneObject* self;
    // Null is a valid answer: the rock has no character above it, and the Object target with
    // nothing given does not fall back to self.
    Character* character;
    SceneObject* resolved;
  } cases[] = {
      {TargetCharacter::Target::Player, nullptr, rock, player, player->Owner()},
      {TargetCharacter::Target::Self, nullptr, hand, npc, hand},
      {TargetCharacter::Target::Self, nullptr, rock, nullptr, rock},
      {TargetCharacter::Target::Self, nullptr, nullptr, nullptr, nullptr},
      {TargetCharacter::Target::Object, npc->Owner(), rock, npc, npc->Owner()},
      {TargetCharacter::Target::Object, nullptr, hand, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    TargetCharacter t{c.target, c.object};
    SCOPED_TRACE(static_cast<int>(c.target));
    EXPECT_EQ(t.Resolve(c.self), c.character);
    EXPECT_EQ(t.ResolveObject(c.self), c.resolved);
  }
}

class TouchStickTest : public CharacterTest {
 protected:
  TouchStick* MakeStick(TouchStickMode mode) {
    SceneObject* o = SceneObject::Create("Stick");
    auto* stick = o->AddComponent<TouchStick>();
    stick->mode = mode;
    // With 100 as the radius, the finger's offset divided by 100 is the direction the tests
    // expect.
    stick->radius = 100.0f;
    return stick;
  }
};

TEST_F(TouchStickTest, ADragSetsTheDirectionUntilTheFingerLifts) {
  TouchStick* stick = MakeStick(TouchStickMode::ForcedOn);
  ASSERT_EQ(TouchStick::InUse(), stick);
  // Down at (200, 300), then every frame further; released one frame after the last point.
  ScriptedInput::Of(engine()).Drag({{200, 300}, {250, 300}, {200, 360}, {500, 300}, {205, 302}}, At::Frame(1), At::Frame(1),
                                   ScriptedInput::Pointer::Touch);
  // One entry per frame. The first touch sets the centre; then 50 / 100 = 0.5, 60 / 100 = 0.6, and
  // 300 / 100 is cut to 1. In frame 5 the offset (5, 2) is about 5% of the radius and counts as
  // zero, so small offsets do not steer. The finger lifts in frame 6, and frame 7 shows that the
  // direction stays zero.
  const glm::vec2 expected[] = {{0, 0}, {0.5f, 0}, {0, 0.6f}, {1, 0}, {0, 0}, {0, 0}, {0, 0}};
  for (const glm::vec2& e : expected) {
    engine().Step(kFrame);
    const glm::vec2 d = stick->Direction();
    EXPECT_NEAR(d.x, e.x, 1e-4f) << "frame " << Time::FrameCount();
    EXPECT_NEAR(d.y, e.y, 1e-4f) << "frame " << Time::FrameCount();
  }
  EXPECT_FALSE(stick->IsPressed());
}

TEST_F(TouchStickTest, TheStickSteersThePlayerOnlyWhenItIsInUse) {
  Ground();
  auto* hero = MakeCharacter<PlayerCharacter>({0, 1.01f, 0});
  TouchStick* stick = MakeStick(TouchStickMode::ForcedOn);
  SceneObject* knobObject = SceneObject::Create("Knob", stick->GetTransform());
  stick->knob = knobObject->AddComponent<RectTransform>();
  auto& script = ScriptedInput::Of(engine());
  script.Axis("Horizontal", -1.0f, At::Frame(1));  // the keys are ignored while the stick is used
  // From (100, 100) to (100, 200) is one full radius, so from frame 2 on the direction is (0, 1)
  // and the player walks along +z.
  script.PointerPress({100, 100}, At::Frame(1), ScriptedInput::Pointer::Touch)
      .PointerMove({100, 200}, At::Frame(2), ScriptedInput::Pointer::Touch);
  Run(1.0f);
  EXPECT_NEAR(Where(hero).x, 0.0f, 0.05f);
  // A little less than a full second of travel is allowed for, since the press in frame 1 gives no
  // direction yet.
  EXPECT_GT(Where(hero).z, hero->speed * 0.9f);
  EXPECT_NEAR(stick->knob->AnchoredPosition().y, stick->knobRange, 1e-3f);
  EXPECT_TRUE(knobObject->ActiveSelf());

  stick->mode = TouchStickMode::ForcedOff;  // now the axis steers, and the stick's children hide
  // The -1 set on the axis in frame 1 is still held, so it takes over without being scripted
  // again, even though the finger has not been lifted.
  const glm::vec3 from = Where(hero);
  Run(0.5f);
  EXPECT_NEAR(Where(hero).x - from.x, -hero->speed * 0.5f, 0.1f);
  EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
  EXPECT_FALSE(knobObject->ActiveSelf());

  stick->mode = TouchStickMode::Automatic;
  // Compared with the platform constant instead of a fixed value, so the test holds on desktop and
  // mobile builds alike.
  EXPECT_EQ(stick->IsInUse(), TouchStick::kMobilePlatform);
  stick->SetEnabled(false);
  EXPECT_EQ(TouchStick::Current(), nullptr);
}

TEST_F(TouchStickTest, AMouseDragCountsAsATouchWhenThereAreNone) {
  TouchStick* stick = MakeStick(TouchStickMode::ForcedOn);
  // The mouse moves 50 down on a radius of 100, which gives -0.5.
  ScriptedInput::Of(engine()).Drag({{10, 10}, {10, -40}}, At::Frame(1), At::Frame(1));
  engine().Step(kFrame);
  engine().Step(kFrame);
  EXPECT_NEAR(stick->Direction().y, -0.5f, 1e-4f);
  engine().Step(kFrame);
  engine().Step(kFrame);
  EXPECT_FALSE(stick->IsPressed());
}

// The hero has two child parts, an animation player with a one-layer controller and the character
// animator on one object. Idle holds Wave at 0, so a higher value comes from a layer the test has
// added.
class CharacterAnimatorTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    auto controller = std::make_shared<AnimationController>("Base");
    controller->AddState(0, "Idle", Clip("Idle", "", 0.0f));
    base = controller;
    hero = MakeCharacter({0, 1.01f, 0});
    arm = SceneObject::Create("Arm", hero->GetTransform());
    leg = SceneObject::Create("Leg", hero->GetTransform());
    player = hero->Owner()->AddComponent<AnimationPlayer>();
    // Set before a test swaps controllers, so this is the one ResetControllerToDefault goes back
    // to.
    player->SetController(base);
    animator = hero->Owner()->AddComponent<CharacterAnimator>();
  }
  // A clip that holds localPosition.x of `path` at `x`, plus a float parameter "Wave" at `x`.
  static AnimationClipPtr Clip(const char* name, const char* path, float x) {
    auto clip = std::make_shared<AnimationClip>(name, 1.0f, true);
    // Two equal keys make a flat curve, so the sampled value is x whatever the time or playing
    // speed.
    Curve curve;
    curve.AddKey(0.0f, x);
    curve.AddKey(1.0f, x);
    clip->AddTrack(path, "localPosition.x", curve);
    clip->AddTrack("", "Wave", curve);
    return clip;
  }
  AnimationControllerPtr base;
  Character* hero = nullptr;
  SceneObject* arm = nullptr;
  SceneObject* leg = nullptr;
  AnimationPlayer* player = nullptr;
  CharacterAnimator* animator = nullptr;
};

TEST_F(CharacterAnimatorTest, StatesPlayOnCharacterLayersAboveTheControllersThroughAMask) {
  ASSERT_EQ(animator->Player(), player);
  // The base controller takes layer 0, so the character's own layers begin at 1.
  EXPECT_EQ(animator->PlayerLayer(CharacterAnimationLayer::Layer1), 1);
  EXPECT_EQ(animator->PlayerLayer(CharacterAnimationLayer::Layer3), 3);

  auto both = std::make_shared<AnimationClip>("Both", 1.0f, true);
  Curve three;
  three.AddKey(0.0f, 3.0f);
  three.AddKey(1.0f, 3.0f);
  both->AddTrack("Arm", "localPosition.x", three);
  both->AddTrack("Leg", "localPosition.x", three);
  both->AddTrack("", "Wave", three);
  AvatarMask upper;
  upper.bodyParts = {"Arm"};
  EXPECT_TRUE(upper.Includes("Arm"));
  // A listed part takes in what hangs below it. The match goes by whole path parts, so "Armour" is
  // not let in for starting with "Arm".
  EXPECT_TRUE(upper.Includes("Arm/Hand"));
  EXPECT_FALSE(upper.Includes("Armour"));
  EXPECT_FALSE(upper.Includes("Leg"));

  // The 0.5 is read back as the layer's weight and the 2 as the state's speed. Half of the clip's
  // 3 over the base's 0 gives 1.5.
  ASSERT_TRUE(animator->SetState(both, CharacterAnimationLayer::Layer2, &upper, 0.5f, 0.0f, 2.0f));
  Step();
  const AnimationPlayer::StateInfo info = player->GetCurrentStateInfo(2);
  EXPECT_EQ(info.name, "Both");
  EXPECT_EQ(info.speed, 2.0f);
  EXPECT_EQ(player->GetLayerWeight(2), 0.5f);
  EXPECT_NEAR(arm->GetTransform()->LocalPosition().x, 1.5f, 1e-4f);  // half weight over 0
  EXPECT_EQ(leg->GetTransform()->LocalPosition().x, 0.0f);           // masked out
  EXPECT_NEAR(player->GetFloat("Wave"), 1.5f, 1e-4f);                 // parameters pass the mask

  animator->ResetState(CharacterAnimationLayer::Layer2, 0.0f);
  // Checked without a step in between: with a time of 0 the state is gone at once.
  EXPECT_EQ(player->GetCurrentStateInfo(2).name, "");
  EXPECT_FALSE(animator->SetState(AnimationClipPtr(), CharacterAnimationLayer::Layer1));
}

TEST_F(CharacterAnimatorTest, ControllersSwapAndComeBackAndACutsceneTakesTheTrack) {
  auto other = std::make_shared<AnimationController>("Other");
  other->AddState(0, "Dance", Clip("Dance", "Arm", 1.0f));
  other->AddLayer("Upper");
  animator->ChangeController(other);
  EXPECT_EQ(player->Controller(), other);
  // Layer1 was 1 over the base controller and is 2 here, so a player layer index must not be kept
  // across a swap.
  EXPECT_EQ(animator->PlayerLayer(CharacterAnimationLayer::Layer1), 2);  // above both of its layers
  animator->ResetControllerToDefault();
  EXPECT_EQ(player->Controller(), base);

  auto timeline = std::make_shared<CutsceneAsset>("Intro");
  timeline->AddTrack("Camera", CutsceneAsset::TrackKind::Activation);
  const int32_t track = timeline->AddTrack("Hero", CutsceneAsset::TrackKind::Animation);
  auto* cutscene = SceneObject::Create("Director")->AddComponent<CutscenePlayer>();
  cutscene->SetAsset(timeline);
  // Swapped in once more, so that binding to the cutscene has something to undo.
  animator->ChangeController(other);
  EXPECT_FALSE(animator->BindToCutscene(cutscene, nullptr, 0));  // an activation track takes no player
  EXPECT_TRUE(animator->BindToCutscene(cutscene, nullptr, track));
  EXPECT_EQ(cutscene->GetBinding(track), player);
  EXPECT_EQ(player->Controller(), base);  // back to its own before the cutscene
}

TEST_F(CharacterAnimatorTest, LocomotionFeedsTheParametersWhileTheAnimatorIsEnabled) {
  Ground();
  hero->SetDirectionalMovement({0, 0, 1});
  Run(0.2f);
  EXPECT_NEAR(player->GetFloat("Speed"), hero->speed, 1e-4f);
  EXPECT_EQ(player->GetFloat("Grounded"), 1.0f);
  animator->SetEnabled(false);
  // The hero really stops here, but the parameter keeps its last value until the animator is
  // enabled again and writes 0.
  hero->Stop();
  Run(0.2f);
  EXPECT_NEAR(player->GetFloat("Speed"), hero->speed, 1e-4f);  // not fed any more
  animator->SetEnabled(true);
  Run(0.1f);
  EXPECT_EQ(player->GetFloat("Speed"), 0.0f);
  EXPECT_TRUE(animator->SmartHeadIK());
  animator->SetSmartHeadIK(false);
  EXPECT_FALSE(animator->useSmartHeadIK);
}

}  // namespace
}  // namespace kitout::test
