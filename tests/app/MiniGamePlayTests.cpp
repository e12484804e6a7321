// The game's mini-games played on their own content (the demo scenes place the templates of
// content/MiniGames) through scripted input only, each to success and to failure, drawn offscreen on
// the software renderer with a screenshot of the outcome in <build>/test-data/screenshots/minigames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/GameModule.h"
#include "effects/CameraShakeEnforcer.h"
#include "minigames/BombSequenceController.h"
#include "minigames/GoalMinigame.h"
#include "minigames/MouseDragWithDirection.h"
#include "minigames/ScoreBoardManager.h"
#include "minigames/TapRaceController.h"
#include "platform/PlatformModule.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/EngineAll.h"
#include "platform/engine/ScriptedInput.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Screen.h"
#include "OffscreenShot.h"
#include "support/EngineFixture.h"
#include "support/StorageSupport.h"

namespace kitout::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class MiniGamePlayTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterPlatformTypes(TypeRegistry::Default());
    RegisterGameModule(engine());
    InstallTestStorage(engine(), tempDir(), std::make_shared<MemoryKeyValueStore::Backing>());
    Resources::Install(engine(), std::filesystem::path(KITOUT_SOURCE_DIR) / "content");
    std::string error;
    ASSERT_TRUE(shot.Open(error)) << error;
    Random::InitState(11);
  }
  void TearDown() override {
    shot.Close();
    EngineFixture::TearDown();
  }

  void Load(const std::string& scene) {
    ASSERT_TRUE(engine().Scenes().LoadScene(scene)) << scene;
    Step(1, kDt);
  }
  ScriptedInput& Input() { return ScriptedInput::Of(engine()); }
  int64_t Frame() const { return static_cast<int64_t>(Time::FrameCount()); }
  // Taps (mouse, or touch when asked) every `spacing` frames from the next frame on.
  void TapRepeatedly(int count, int spacing, bool touch = false) {
    const ScriptedInput::Pointer pointer = touch ? ScriptedInput::Pointer::Touch : ScriptedInput::Pointer::Mouse;
    for (int i = 0; i < count; ++i) Input().Click({270, 400}, At::Frame(Frame() + 1 + i * spacing), pointer);
  }
  // One tap on a world point, seen through the main camera, then a few frames.
  void TapWorld(const glm::vec3& world) {
    const glm::vec3 s = Camera::Main()->WorldToScreenPoint(world);
    Input().Click({s.x, s.y}, At::Frame(Frame() + 1));
    Step(6, kDt);
  }
  bool Logged(const std::string& line) {
    for (const std::string& m : log().Messages(LogLevel::Info))
      if (m == line) return true;
    return false;
  }

  // Draws a frame, keeps it as <build>/test-data/screenshots/minigames/<name>.png and reads it back.
  void Shoot(const std::string& name) {
    std::string error;
    const std::filesystem::path written = shot.Shoot(tempDir(), 0, error);
    ASSERT_FALSE(written.empty()) << error;
    OffscreenShot::Keep(written, OffscreenShot::EvidenceFolder(tempDir(), "minigames"), name);
  }
  Rgb At(int x, int y) const { return shot.At(x, y); }
  // The outcome panel sits in the middle of the screen: green for success, red for failure.
  void ExpectPanel(Rgb expected) {
    const Rgb p = At(90, 300);
    EXPECT_NEAR(p.r, expected.r, 8);
    EXPECT_NEAR(p.g, expected.g, 8);
    EXPECT_NEAR(p.b, expected.b, 8);
  }
  static constexpr Rgb kSuccess{0x2E, 0xCC, 0x71};
  static constexpr Rgb kFailure{0xE7, 0x4C, 0x3C};

  SceneObject* Find(const std::string& name) {
    SceneObject* found = nullptr;
    engine().Scenes().ForEachObject([&](SceneObject* o) {
      if (o->Name() == name) found = o;
      return found == nullptr;
    }, true);
    return found;
  }

  OffscreenShot shot;
};

struct TapGameCase {
  const char* scene;
  const char* success;
  const char* failure;
  float countdown;
};

class TapGamePlayTest : public MiniGamePlayTest, public ::testing::WithParamInterface<TapGameCase> {};

TEST_P(TapGamePlayTest, FastTappingWins) {
  const TapGameCase& c = GetParam();
  Load(c.scene);
  Step(70, kDt);  // the caller text, then the start
  TapRepeatedly(30, 10, false);
  Step(300, kDt);
  TapRepeatedly(30, 10, true);  // the second half by touch
  Step(320, kDt);
  EXPECT_TRUE(Logged(c.success)) << c.scene;
  EXPECT_FALSE(Logged(c.failure));
  Step(static_cast<int>(c.countdown * 60.0f), kDt);
  EXPECT_FALSE(Logged(c.failure)) << "a won game does not time out";
  Shoot(std::string(c.scene) + "-success");
  ExpectPanel(kSuccess);
}

TEST_P(TapGamePlayTest, TooFewTapsLoseWhenTheCountdownEnds) {
  const TapGameCase& c = GetParam();
  Load(c.scene);
  Step(70, kDt);
  TapRepeatedly(8, 10);
  Step(static_cast<int>((c.countdown - 1.0f) * 60.0f), kDt);
  EXPECT_FALSE(Logged(c.failure));
  Step(120, kDt);
  EXPECT_TRUE(Logged(c.failure)) << c.scene;
  EXPECT_FALSE(Logged(c.success));
  Shoot(std::string(c.scene) + "-failure");
  ExpectPanel(kFailure);
}

INSTANTIATE_TEST_SUITE_P(Content, TapGamePlayTest,
                         ::testing::Values(TapGameCase{"DoorKickDemo", "Door kick: success", "Door kick: failure", 12},
                                           TapGameCase{"TruckFireDemo", "Truck fire: success", "Truck fire: failure", 15}),
                         [](const auto& info) { return std::string(info.param.scene); });

class BombPlayTest : public MiniGamePlayTest {
 protected:
  BombSequenceController* Bomb() {
    SceneObject* o = Find("Bomb");
    return o ? o->GetComponent<BombSequenceController>() : nullptr;
  }
  // The component the bomb asks for now, pressed where the camera shows it.
  void PressExpected() {
    const auto& steps = Bomb()->BombSequenceSteps();
    ASSERT_FALSE(steps.empty());
    TapWorld(steps.front().transform->Position());
  }
  // The shake of the mini-game's own camera, and its noise gain now.
  CameraShakeEnforcer* Shake() {
    SceneObject* o = Find("Mini Game Camera");
    return o ? o->GetComponent<CameraShakeEnforcer>() : nullptr;
  }
  float Gain() {
    VirtualCamera* camera = Shake() ? Shake()->GetComponent<VirtualCamera>() : nullptr;
    return camera && camera->GetNoise() ? camera->GetNoise()->amplitudeGain : 0.0f;
  }
};

TEST_F(BombPlayTest, PressingTheShownOrderDefusesTheBomb) {
  Load("BombDefusalDemo");
  Step(90, kDt);  // the caller text, the start and the bomb's first turn
  ASSERT_NE(Bomb(), nullptr);
  ASSERT_TRUE(Bomb()->Active());
  for (int i = 0; i < 5; ++i) {
    PressExpected();
    Step(30, kDt);  // the bomb turns to the next component
  }
  EXPECT_TRUE(Logged("Bomb defusal: success"));
  EXPECT_FALSE(Logged("Bomb defusal: failure"));
  ASSERT_NE(Shake(), nullptr);
  EXPECT_EQ(Gain(), 0.0f) << "a defused bomb does not shake the view";
  Shoot("BombDefusalDemo-success");
  ExpectPanel(kSuccess);
}

TEST_F(BombPlayTest, AWrongPressSetsItOff) {
  Load("BombDefusalDemo");
  Step(90, kDt);
  ASSERT_NE(Bomb(), nullptr);
  PressExpected();
  Step(30, kDt);
  // Any other component than the expected one.
  const auto expected = Bomb()->BombSequenceSteps().front().sequence;
  for (const auto& step : Bomb()->bombSequenceSteps)
    if (step.sequence != expected) {
      TapWorld(step.transform->Position());
      break;
    }
  EXPECT_TRUE(Logged("Bomb defusal: failure"));
  EXPECT_FALSE(Logged("Bomb defusal: success"));
  // The explosion shakes the mini-game's camera for a moment (the tap took 6 frames of it).
  ASSERT_NE(Shake(), nullptr);
  EXPECT_EQ(Gain(), Shake()->f_intensity);
  EXPECT_GT(Shake()->shaketimer, 0.0f);
  Shoot("BombDefusalDemo-failure");
  Step(static_cast<int>(Shake()->f_time / kDt) + 2, kDt);
  EXPECT_EQ(Gain(), 0.0f) << "the shake ends after its time";
  ExpectPanel(kFailure);
}

// The physics mini-games: pulled and thrown water balls, the tank's gun, the dragged stretcher.
class PhysicsGamePlayTest : public MiniGamePlayTest {
 protected:
  glm::vec2 ScreenOf(const glm::vec3& world) const {
    const glm::vec3 s = Camera::Main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // A drag through world points (seen by the main camera), one point every other frame, then let go.
  void DragWorld(const std::vector<glm::vec3>& path) {
    std::vector<glm::vec2> screen;
    for (const glm::vec3& p : path) screen.push_back(ScreenOf(p));
    Input().Drag(screen, At::Frame(Frame() + 1), At::Frame(2));
    Step(static_cast<int>(path.size()) * 2 + 4, kDt);
  }
  // Pulls the sling back from its rest point by `pull` and lets go: the ball flies along -pull x 10.
  void Throw(glm::vec2 pull) {
    SceneObject* sling = Find("Sling");
    ASSERT_NE(sling, nullptr);
    // The rest point, not where the spring has the sling now.
    const glm::vec3 rest = sling->GetComponent<MouseDragWithDirection>()->_initialPosition;
    std::vector<glm::vec3> path;
    for (int i = 0; i <= 4; ++i) path.push_back(rest - glm::vec3(pull * (static_cast<float>(i) / 4.0f), 0.0f));
    DragWorld(path);
    Step(100, kDt);  // the flight and the spring back
  }
  // In front of the main camera and inside the 540 x 960 screen.
  static bool OnScreen(const glm::vec3& world) {
    const glm::vec3 s = Camera::Main()->WorldToScreenPoint(world);
    return s.z > 0.0f && s.x >= 0.0f && s.x <= 540.0f && s.y >= 0.0f && s.y <= 960.0f;
  }
  GoalMinigame* Goal() {
    GoalMinigame* goal = nullptr;
    engine().Scenes().ForEachObject([&](SceneObject* o) {
      goal = o->GetComponent<GoalMinigame>();
      return goal == nullptr;
    }, true);
    return goal;
  }
};

TEST_F(PhysicsGamePlayTest, WaterThrownIntoTheFirePutsItOut) {
  Load("WaterThrowDemo");
  Step(70, kDt);
  ASSERT_NE(Goal(), nullptr);
  for (int i = 0; i < 3; ++i) {
    Throw({0.55f, 0.55f});
    EXPECT_EQ(Goal()->Hits(), i + 1) << "throw " << i;
  }
  EXPECT_TRUE(Logged("Water throw: success"));
  Step(20 * 60, kDt);
  EXPECT_FALSE(Logged("Water throw: failure")) << "a won game does not time out";
  Shoot("WaterThrowDemo-success");
  ExpectPanel(kSuccess);
}

// In a level the mini-game is placed at the road's finish, far along the depth axis: the sling rests,
// is pulled and throws in the plane where the template stands, so the demo's play wins it there too.
TEST_F(PhysicsGamePlayTest, WaterThrowPlacedFarDownTheRoadIsWonTheSameWay) {
  SceneObject* camera = SceneObject::Create("Main Camera");
  camera->SetTag(Camera::kMainCameraTag);
  camera->GetTransform()->SetPosition({0, 6, -6});
  camera->AddComponent<Camera>()->SetFieldOfView(60);
  camera->AddComponent<CameraBrain>();
  const Template* water = Resources::Current().Load<Template>("MiniGames/Water Throw");
  ASSERT_NE(water, nullptr);
  const glm::vec3 placed(0, 0, 137);
  Instantiate(*water)->GetTransform()->SetPosition(placed);
  Step(70, kDt);
  ASSERT_NE(Goal(), nullptr);
  SceneObject* sling = Find("Sling");
  ASSERT_NE(sling, nullptr);
  const glm::vec3 rest = sling->GetComponent<MouseDragWithDirection>()->_initialPosition;
  EXPECT_NEAR(glm::length(sling->GetTransform()->Position() - rest), 0.0f, 1e-3f) << "the sling waits at rest";
  EXPECT_NEAR(rest.z, placed.z, 1e-3f) << "where the template stands";
  EXPECT_TRUE(OnScreen(rest)) << "a player sees the sling to pull it";
  EXPECT_TRUE(OnScreen(rest - glm::vec3(0.55f, 0.55f, 0.0f))) << "and where it is pulled to";
  for (int i = 0; i < 3; ++i) {
    Throw({0.55f, 0.55f});
    EXPECT_EQ(Goal()->Hits(), i + 1) << "throw " << i;
    EXPECT_TRUE(OnScreen(sling->GetTransform()->Position())) << "the spring draws it back in view";
  }
  EXPECT_TRUE(Logged("Water throw: success"));
  EXPECT_FALSE(Logged("Water throw: failure"));
  Shoot("WaterThrowFarAlongTheRoad-success");
  ExpectPanel(kSuccess);
}

TEST_F(PhysicsGamePlayTest, WaterThrownShortLosesWhenTheCountdownEnds) {
  Load("WaterThrowDemo");
  Step(70, kDt);
  for (int i = 0; i < 3; ++i) Throw({0.2f, 0.2f});  // lands well before the house
  EXPECT_EQ(Goal()->Hits(), 0);
  Step(20 * 60, kDt);
  EXPECT_TRUE(Logged("Water throw: failure"));
  EXPECT_FALSE(Logged("Water throw: success"));
  Shoot("WaterThrowDemo-failure");
  ExpectPanel(kFailure);
}

struct TankCase {
  const char* name;
  int holdFrames;  // how long the pointer is held down (the gun fires 4 shots a second)
  bool onTarget;   // held on the first target's board, else high in the sky
  bool wins;
  bool byTouch;
  ScriptedInput::Pointer touch() const { return byTouch ? ScriptedInput::Pointer::Touch : ScriptedInput::Pointer::Mouse; }
};

class TankPlayTest : public PhysicsGamePlayTest, public ::testing::WithParamInterface<TankCase> {};

// The gun aims where the pointer is held: on the targets the shells take them down one after the
// other (they stand in a row at the gun's height); held on the sky, it fires over them.
TEST_P(TankPlayTest, HoldingFiresWhereTheGunAims) {
  const TankCase& c = GetParam();
  Load("TankTargetsDemo");
  Step(70, kDt);
  SceneObject* target = Find("Target");
  ASSERT_NE(target, nullptr);
  const glm::vec2 held = c.onTarget ? ScreenOf(target->GetTransform()->Position() + glm::vec3(0, 1.1f, 0))
                                    : glm::vec2(270, 700);
  Input().PointerPress(held, At::Frame(Frame() + 1), c.touch());
  Input().PointerRelease(held, At::Frame(Frame() + 1 + c.holdFrames), c.touch());
  Step(c.holdFrames + 90, kDt);
  EXPECT_EQ(Logged("Tank targets: success"), c.wins);
  SceneObject* pivot = Find("Barrel Pivot");
  ASSERT_NE(pivot, nullptr);
  const float raised = pivot->GetTransform()->EulerAngles().z;
  if (c.onTarget)
    EXPECT_LT(std::abs(std::remainder(raised, 360.0f)), 5.0f) << "level with the targets";
  else
    EXPECT_GT(std::remainder(raised, 360.0f), 30.0f) << "the barrel raised towards the sky";
  if (!c.wins) Shoot(std::string("TankTargetsDemo-aim-") + c.name);
  Step(16 * 60, kDt);
  EXPECT_EQ(Logged("Tank targets: failure"), !c.wins);
  EXPECT_EQ(Goal()->Hits(), c.wins ? 3 : 0);
  Shoot(std::string("TankTargetsDemo-") + (c.wins ? "success" : "failure"));
  ExpectPanel(c.wins ? kSuccess : kFailure);
}

INSTANTIATE_TEST_SUITE_P(Content, TankPlayTest,
                         ::testing::Values(TankCase{"HeldLongEnough", 240, true, true, true},
                                           TankCase{"TwoShotsOnly", 24, true, false, false},
                                           TankCase{"HeldOnTheSky", 240, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The throw's trajectory line shows only while the sling is pulled: not at rest before the first
// pull, nor once it is let go.
TEST_F(PhysicsGamePlayTest, TheTrajectoryLineShowsOnlyWhilePulling) {
  Load("WaterThrowDemo");
  Step(70, kDt);
  SceneObject* line = Find("Trajectory");
  SceneObject* sling = Find("Sling");
  ASSERT_TRUE(line && sling);
  ASSERT_TRUE(sling->ActiveInHierarchy()) << "the game has started";
  EXPECT_FALSE(line->ActiveInHierarchy()) << "at rest before any pull";
  Shoot("WaterThrowDemo-rest");
  const glm::vec3 rest = sling->GetComponent<MouseDragWithDirection>()->_initialPosition;
  Input().PointerPress(ScreenOf(rest), At::Frame(Frame() + 1));
  Input().PointerMove(ScreenOf(rest - glm::vec3(0.55f, 0.55f, 0)), At::Frame(Frame() + 3));
  Step(6, kDt);
  EXPECT_TRUE(line->ActiveInHierarchy()) << "while pulled";
  const LineRenderer* path = line->GetComponent<LineRenderer>();
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->PositionCount(), 31);
  EXPECT_GT(path->GetPosition(30).x, rest.x + 1.0f) << "the preview runs ahead of the pull";
  Shoot("WaterThrowDemo-pulling");
  Input().PointerRelease(ScreenOf(rest - glm::vec3(0.55f, 0.55f, 0)), At::Frame(Frame() + 1));
  Step(3, kDt);
  EXPECT_FALSE(line->ActiveInHierarchy()) << "let go";
  Step(100, kDt);
  EXPECT_FALSE(line->ActiveInHierarchy()) << "back at rest";
  EXPECT_EQ(Goal()->Hits(), 1) << "the throw still lands in the fire";
}

TEST_F(PhysicsGamePlayTest, StretcherDraggedIntoTheAmbulanceWins) {
  Load("StretcherDragDemo");
  Step(70, kDt);
  SceneObject* body = Find("Stretcher Body");
  SceneObject* zone = Find("Ambulance Zone");
  ASSERT_TRUE(body && zone);
  const glm::vec3 from = body->GetTransform()->Position();
  const glm::vec3 to = zone->GetTransform()->Position();
  std::vector<glm::vec3> path;
  for (int i = 0; i <= 12; ++i) path.push_back(glm::mix(from, to, static_cast<float>(i) / 12.0f));
  DragWorld(path);
  Step(10, kDt);
  EXPECT_TRUE(Logged("Stretcher drag: success"));
  EXPECT_FALSE(Find("Stretcher")->ActiveSelf()) << "the stretcher is loaded into the ambulance";
  Step(13 * 60, kDt);
  EXPECT_FALSE(Logged("Stretcher drag: failure"));
  Shoot("StretcherDragDemo-success");
  ExpectPanel(kSuccess);
}

TEST_F(PhysicsGamePlayTest, StretcherLeftHalfwayLosesWhenTheCountdownEnds) {
  Load("StretcherDragDemo");
  Step(70, kDt);
  SceneObject* body = Find("Stretcher Body");
  const glm::vec3 from = body->GetTransform()->Position();
  DragWorld({from, from + glm::vec3(1, 0, 0), from + glm::vec3(2.5f, 0, 0)});
  EXPECT_NEAR(body->GetTransform()->Position().x, from.x + 2.5f, 0.3f) << "the stretcher followed the drag";
  Step(13 * 60, kDt);
  EXPECT_TRUE(Logged("Stretcher drag: failure"));
  EXPECT_FALSE(Logged("Stretcher drag: success"));
  Shoot("StretcherDragDemo-failure");
  ExpectPanel(kFailure);
}

class TapRacePlayTest : public MiniGamePlayTest {
 protected:
  const Competitor& Leader() { return ScoreBoardManager::Instance()->_competitors.front(); }
};

TEST_F(TapRacePlayTest, FastTappingReachesTheFinishFirst) {
  Load("TapRaceDemo");
  Step(70, kDt);
  ASSERT_NE(ScoreBoardManager::Instance(), nullptr);
  ASSERT_EQ(ScoreBoardManager::Instance()->_competitors.size(), 4u);
  TapRepeatedly(16, 8);
  Step(16 * 8, kDt);
  TapRepeatedly(16, 8, true);  // the rest by touch
  Step(16 * 8 + 60, kDt);
  EXPECT_TRUE(Logged("Tap race: success"));
  EXPECT_TRUE(Leader().isThePlayer);
  EXPECT_EQ(Leader().score, 30);
  for (const Competitor& c : ScoreBoardManager::Instance()->_competitors) {
    EXPECT_FALSE(c.competitorName.empty()) << "every opponent has a name from the list";
    if (!c.isThePlayer) {
      EXPECT_LT(c.score, 30);
    }
  }
  Step(20 * 60, kDt);
  EXPECT_FALSE(Logged("Tap race: failure"));
  Shoot("TapRaceDemo-success");
  ExpectPanel(kSuccess);
}

TEST_F(TapRacePlayTest, SlowTappingIsBeatenByTheOpponents) {
  Load("TapRaceDemo");
  Step(70, kDt);
  TapRepeatedly(6, 20);
  Step(18 * 60, kDt);  // the opponents run 30 points in 15 s at most
  EXPECT_TRUE(Logged("Tap race: failure"));
  EXPECT_FALSE(Logged("Tap race: success"));
  EXPECT_FALSE(Leader().isThePlayer);
  EXPECT_EQ(Leader().score, 30);
  Shoot("TapRaceDemo-failure");
  ExpectPanel(kFailure);
}

}  // namespace
}  // namespace kitout::test
