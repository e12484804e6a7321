/*
 * Plays clips built in code through an AnimationPlayer and a CutscenePlayer, and reads the outcome
 * from the scene. The fixture sets up a door with a child "Body" whose x position shows which clip
 * was applied and how far it got. Tests start a state or cutscene, step the engine by fixed
 * amounts and compare x, normalized time or parameters with values worked out by hand. Steps are
 * 0.25 s where exact time matters, as that adds up without rounding error.
 */
#include <gtest/gtest.h>

#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/CutscenePlayer.h"
#include "support/EngineFixture.h"

namespace kitout::test {
namespace {

// A clip that moves "Body" along x from 0 to 10 over 2 seconds and sets the "Open" parameter.
AnimationClipPtr MoveClip(const std::string& name, bool loop, float to = 10.0f) {
  // The length is fixed at 2 seconds, so normalized time is half the seconds played at speed 1.
  auto clip = std::make_shared<AnimationClip>(name, 2.0f, loop);
  clip->AddTrack("Body", "localPosition.x", Curve::Linear(0, 0, 2, to));
  // With an empty path the track addresses no child object; its value is read back through the
  // player's GetFloat("Open").
  clip->AddTrack("", "Open", Curve::Linear(0, 0, 2, 1));
  return clip;
}

// Idle holds x at 0, Kick runs to 10 once, and Swing does the same in a loop at double speed.
class AnimationTest : public EngineFixture {
 protected:
  // Idle is added first because a controller with no named default starts in its first state. Body
  // is created under the door so that the path "Body" resolves from the player's object.
  void SetUp() override {
    EngineFixture::SetUp();
    root = SceneObject::Create("Door");
    body = SceneObject::Create("Body", root->GetTransform());
    auto controller = std::make_shared<AnimationController>("Door");
    controller->AddState(0, "Idle", MoveClip("idle", true, 0.0f));
    controller->AddState(0, "Kick", MoveClip("kick", false));
    controller->AddState(0, "Swing", MoveClip("swing", true), 2.0f);
    player = root->AddComponent<AnimationPlayer>();
    // The player is added without a controller, so this first one also becomes its default; the
    // swap test depends on that.
    player->SetController(controller);
  }
  float BodyX() const { return body->GetTransform()->LocalPosition().x; }
  SceneObject* root = nullptr;
  SceneObject* body = nullptr;
  AnimationPlayer* player = nullptr;
};

TEST_F(AnimationTest, NormalisedTimeAdvancesAndSamplesTheClip) {
  struct Case {
    const char* state;
    float start, playerSpeed, seconds;
    float normalized, x;
  };
  // Expected normalized time is start + seconds * player speed * state speed / 2. Swing for 1.5 s
  // gives 1.5 * 2 / 2 = 1.5, which is halfway through the second loop, so x = 5.
  const Case cases[] = {
      {"Kick", 0.0f, 1.0f, 0.5f, 0.25f, 2.5f},
      {"Kick", 0.5f, 1.0f, 0.5f, 0.75f, 7.5f},
      {"Kick", 0.5f, 1.0f, 2.0f, 1.5f, 10.0f},  // past the end: holds the last frame
      {"Swing", 0.0f, 1.0f, 1.5f, 1.5f, 5.0f},  // state speed 2, loops: in its second loop
      {"Kick", 0.0f, 0.5f, 1.0f, 0.25f, 2.5f},
      {"Kick", 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    player->SetSpeed(c.playerSpeed);
    ASSERT_TRUE(player->Play(c.state, 0, c.start));
    engine().StepSeconds(c.seconds, 0.25f);
    auto info = player->GetCurrentStateInfo(0);
    EXPECT_TRUE(info.IsName(c.state));
    EXPECT_NEAR(info.normalizedTime, c.normalized, 1e-4f) << c.state << " from " << c.start;
    EXPECT_NEAR(BodyX(), c.x, 1e-3f) << c.state << " from " << c.start;
  }
  // An unknown state is refused without disturbing playback: Kick, from the last case, stays
  // current.
  EXPECT_FALSE(player->Play("Missing"));
  EXPECT_TRUE(player->GetCurrentStateInfo(0).IsName("Kick"));
}

TEST_F(AnimationTest, PlayingTheSameStateKeepsItsTimeUnlessATimeIsGiven) {
  player->Play("Kick");
  engine().StepSeconds(1.0f, 0.25f);
  // Without a start time this call does not restart Kick, so the 1 s already played still counts
  // as 0.5.
  player->Play("Kick");
  EXPECT_NEAR(player->GetCurrentStateInfo(0).normalizedTime, 0.5f, 1e-4f);
  player->Play("Kick", 0, 0.0f);
  EXPECT_NEAR(player->GetCurrentStateInfo(0).normalizedTime, 0.0f, 1e-4f);
}

TEST_F(AnimationTest, ControllerSwapAndResetToDefault) {
  auto other = std::make_shared<AnimationController>("Other");
  other->AddState(0, "Wave", MoveClip("wave", true, -4.0f));
  player->Play("Kick");
  player->SetController(other);
  // Swapping enters the new controller's first state at once, with no call to Play.
  EXPECT_TRUE(player->GetCurrentStateInfo(0).IsName("Wave"));
  EXPECT_FALSE(player->Play("Kick"));
  // Stops one step before the 2 s loop point, where the time would wrap. 1.75 of 2 seconds leaves
  // "Open" at 0.875.
  engine().StepSeconds(2.0f - 0.25f, 0.25f);
  EXPECT_NEAR(player->GetFloat("Open"), 0.875f, 1e-4f);
  player->ResetToDefaultController();
  // It woke without a controller, so the first one given is its default.
  EXPECT_EQ(player->Controller(), player->DefaultController());
  EXPECT_TRUE(player->GetCurrentStateInfo(0).IsName("Idle"));
}

TEST_F(AnimationTest, CrossFadeBlendsFromTheOldState) {
  player->Play("Idle");
  Step();
  player->CrossFade("Kick", 1.0f, 0, 0.5f);  // kick shows x = 5 at its start
  engine().StepSeconds(0.5f, 0.25f);       // kick at 7.5, half faded in from idle's 0
  EXPECT_NEAR(BodyX(), 3.75f, 1e-3f);
  engine().StepSeconds(0.5f, 0.25f);
  // The 1 s fade is complete, so Idle no longer counts, and Kick has gone from 0.5 to 1.0, its end
  // at x = 10.
  EXPECT_NEAR(BodyX(), 10.0f, 1e-3f);
}

TEST_F(AnimationTest, CutsceneDrivesBoundPlayerThenHandsItBack) {
  auto asset = std::make_shared<CutsceneAsset>("intro");
  int32_t anim = asset->AddTrack("Door", CutsceneAsset::TrackKind::Animation);
  int32_t act = asset->AddTrack("Sign", CutsceneAsset::TrackKind::Activation);
  // Runs from 0 to 2 s and takes Body to 20, twice as far as Kick, so its values stand out.
  asset->AddClip(anim, {0.0f, 2.0f, 0.0f, MoveClip("cut", false, 20.0f)});
  // Active from 1 to 1.5 s. An activation track only switches its object, so it needs no animation
  // clip.
  asset->AddClip(act, {1.0f, 0.5f, 0.0f, nullptr});
  SceneObject* sign = SceneObject::Create("Sign");
  auto* cutscene = SceneObject::Create("Director")->AddComponent<CutscenePlayer>();
  cutscene->SetAsset(asset);
  EXPECT_FALSE(cutscene->SetBinding(anim, sign));  // wrong kind for the track
  // Only tracks 0 and 1 exist; an index out of range is refused with false.
  EXPECT_FALSE(cutscene->SetBinding(5, player));
  ASSERT_TRUE(cutscene->SetBinding(anim, player));
  ASSERT_TRUE(cutscene->SetBinding(act, sign));
  int stopped = 0;
  cutscene->Stopped().Add([&] { ++stopped; });
  player->Play("Idle");
  cutscene->Play();
  // Play applies time 0 immediately, and the sign's clip has not begun, so the sign is hidden
  // before any step.
  EXPECT_FALSE(sign->ActiveSelf());
  engine().StepSeconds(1.0f, 0.25f);
  EXPECT_NEAR(BodyX(), 10.0f, 1e-3f);  // the cutscene's clip, not the idle state
  EXPECT_TRUE(sign->ActiveSelf());
  // Now at 1.75 s, past the sign's end at 1.5.
  engine().StepSeconds(0.75f, 0.25f);
  EXPECT_FALSE(sign->ActiveSelf());
  // Reaches 2.25 s, beyond the last clip's end at 2, so the cutscene stops by itself and raises
  // its event exactly once.
  engine().StepSeconds(0.5f, 0.25f);
  EXPECT_EQ(cutscene->GetState(), CutscenePlayer::State::Stopped);
  EXPECT_EQ(stopped, 1);
  // The player needs one more frame to write its own state's pose over the cutscene's last one.
  Step();
  EXPECT_NEAR(BodyX(), 0.0f, 1e-3f);  // its own idle state again
}

}  // namespace
}  // namespace kitout::test
