// The choice of a uniform: the selector tells the mini-game rotation first and then raises the
// uniform-selected event; components that react to one uniform type, before or after the choice;
// and the runner's steering (always forward, sideways by input, turned by the camera's yaw).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UniformsFixture.h"
#include "core/EventManager.h"
#include "minigames/MiniGamesDataAsset.h"
#include "platform/engine/ScriptedInput.h"
#include "platform/engine/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Shapes3D.h"
#include "platform/render/Camera.h"
#include "uniforms/EnableByUniformType.h"
#include "uniforms/PlayerCharacterCustom.h"
#include "uniforms/UniformSelector.h"

namespace kitout::test {
namespace {

// Runs the choice of a uniform through a live event bus and the runner's movement through stepped
// frames. In the choice tests a selector, or a direct raise of the event named here, reaches
// recorders and reactors, which append to a list that the test compares with its order. The Mini
// Games asset is written as JSON before each choice test and looked up when first needed, so a
// test can still remove it. In the steering tests scripted input is laid out by frame number, and
// positions are read between blocks of steps.
constexpr const char* kEvent = "UniformSelected";

class UniformChoiceTest : public UniformsFixture {
 protected:
  void SetUp() override {
    UniformsFixture::SetUp();
    // Each type has a single mini-game, so the pick has one possible result and the caller text
    // can be compared literally.
    Write("Mini Games.asset.json", R"({"type": "MiniGamesDataAsset", "fields": {
      "onMiniGameCallerTextSetEventName": "CallerText",
      "uniformTypeDataList": [
        {"uniformType": "Police", "miniGameData": [{"name": "Door", "callerText": "Kick the door!"}]},
        {"uniformType": "Militar", "miniGameData": [{"name": "Tank", "callerText": "Hit the targets!"}]}]}})");
    bus = SceneObject::Create("Events")->AddComponent<EventManager>();
  }

  // A listener that writes "<event> <argumentName>=<argument>" for every StringEvent.
  struct Recorder {
    std::vector<std::string> lines;
    void On(const BaseEvent& e) {
      // The cast to a reference throws std::bad_cast for an event that is not a StringEvent, so a
      // wrong kind of event fails the test instead of being recorded.
      const auto& s = dynamic_cast<const StringEvent&>(e);
      std::string line = e.identifier;
      for (const auto& [name, text] : s.GenericParams()) line += " " + name + "=" + text;
      // The argument appears twice, once through the generic parameters and once from the field,
      // so both routes are compared: "UniformSelected UniformType=Police (Police)".
      lines.push_back(line + " (" + s.argument + ")");
    }
  };

  // Builds a reactor inside a construction batch, so that its fields and listener are in place
  // before the component starts; a reactor made after the choice runs its callback during start-up
  // and would otherwise miss the listener. The journal is captured by reference and must outlive
  // the callbacks, while the type is copied because callers pass temporary strings.
  EnableByUniformType* MakeReactor(const std::string& type, std::vector<std::string>& journal) {
    Engine::ConstructionBatch batch(engine());
    auto* r = SceneObject::Create("React " + type)->AddComponent<EnableByUniformType>();
    r->onUniformSet = kEvent;
    r->uniformType = type;
    r->onSameUniformType.AddListener([&journal, type] { journal.push_back(type); });
    return r;
  }

  EventManager* bus = nullptr;
};

TEST_F(UniformChoiceTest, TheSelectorPicksTheMiniGameThenAnnouncesTheUniform) {
  Recorder recorder;
  // One recorder listens to both events, so its single list shows which of them was raised first.
  bus->RegisterForEvent<&Recorder::On>("CallerText", &recorder);
  bus->RegisterForEvent<&Recorder::On>(kEvent, &recorder);
  auto* selector = SceneObject::Create("Police Card")->AddComponent<UniformSelector>();
  selector->uniformType = "Police";
  selector->eventName = kEvent;
  EXPECT_EQ(selector->UniformType(), "Police");
  selector->DispatchSetUniformEvent();
  EXPECT_EQ(recorder.lines, (std::vector<std::string>{"CallerText CallerText=Kick the door! (Kick the door!)",
                                                      "UniformSelected UniformType=Police (Police)"}));
  ASSERT_NE(MiniGamesDataAsset::Instance()->CurrentUniform(), nullptr);
  EXPECT_EQ(MiniGamesDataAsset::Instance()->CurrentUniform()->uniformType, "Police");
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(UniformChoiceTest, WithoutTheMiniGameRotationTheUniformIsStillAnnounced) {
  // Nothing has asked for the asset yet at this point, so removing its file is enough to make the
  // later look-up find none.
  std::filesystem::remove(m_root / "Mini Games.asset.json");
  Recorder recorder;
  bus->RegisterForEvent<&Recorder::On>(kEvent, &recorder);
  auto* selector = SceneObject::Create("Police Card")->AddComponent<UniformSelector>();
  selector->uniformType = "Police";
  selector->eventName = kEvent;
  selector->DispatchSetUniformEvent();
  EXPECT_EQ(recorder.lines, (std::vector<std::string>{"UniformSelected UniformType=Police (Police)"}));
  EXPECT_EQ(Errors(), (std::vector<std::string>{"UniformSelector 'Police Card': there is no MiniGamesDataAsset; no "
                                                "mini-game is chosen for 'Police'"}));
}

TEST_F(UniformChoiceTest, ReactorsRunTheirCallbacksOnlyForTheirType) {
  std::vector<std::string> journal;
  MakeReactor("Police", journal);
  MakeReactor("Militar", journal);
  // This type differs from the first in case alone, which shows that types are compared exactly.
  EnableByUniformType* lower = MakeReactor("police", journal);
  bus->RaiseEvent(kEvent, std::string("Police"), "UniformType");
  EXPECT_EQ(journal, std::vector<std::string>{"Police"});
  Object::Destroy(lower->Owner());
  Step();
  // The destroyed reactor would match this lower-case type if it were still subscribed. "Police"
  // does not match, so the journal must stay as it is until the next event.
  bus->RaiseEvent(kEvent, std::string("police"), "UniformType");
  bus->RaiseEvent(kEvent, std::string("Militar"), "UniformType");
  EXPECT_EQ(journal, (std::vector<std::string>{"Police", "Militar"})) << "a destroyed reactor hears nothing";
}

TEST_F(UniformChoiceTest, AReactorCreatedAfterTheChoiceReactsAtOnce) {
  std::vector<std::string> journal;
  MakeReactor("Militar", journal);
  EXPECT_TRUE(journal.empty()) << "no uniform chosen yet";
  // This sets the current uniform without raising the uniform-selected event. The first Militar
  // reactor therefore stays silent, and the one entry in the journal comes from the reactor
  // created afterwards.
  MiniGamesDataAsset::Instance()->SetCurrentMiniGame("Militar");
  MakeReactor("Militar", journal);
  MakeReactor("Police", journal);
  EXPECT_EQ(journal, std::vector<std::string>{"Militar"});
}

class RunnerSteeringTest : public UniformsFixture {
 protected:
  PlayerCharacterCustom* MakeRunner() {
    SceneObject* floor = SceneObject::Create("Floor");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0. It reaches 100 units each
    // way, well beyond the distance run here.
    floor->GetTransform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    SceneObject* o = SceneObject::Create("Runner");
    o->GetTransform()->SetPosition({0, 1.01f, 0});
    o->AddComponent<CharacterController>();
    auto* runner = o->AddComponent<PlayerCharacterCustom>();
    runner->speed = 8.0f;
    return runner;
  }
};

TEST_F(RunnerSteeringTest, TheRunnerAlwaysGoesForwardAndSteersSideways) {
  PlayerCharacterCustom* runner = MakeRunner();
  // No test code names the player, so the component must have registered itself when it was added.
  EXPECT_EQ(Character::Player(), runner);
  // Each phase lasts 50 frames, so frames 51 and 101 are the first of the second and third phases.
  // The last value stays in force to the end of the test.
  ScriptedInput::Of(engine()).Axis("Horizontal", 1.0f, At::Frame(51)).Axis("Horizontal", -1.0f, At::Frame(101));
  Step(50, 0.02f);  // 1 s without input: 8 m straight ahead
  glm::vec3 p = runner->GetTransform()->Position();
  EXPECT_NEAR(p.x, 0.0f, 1e-3f);
  EXPECT_NEAR(p.z, 8.0f, 0.05f);
  Step(50, 0.02f);  // steering right: (1, 0, 1) is cut to length 1
  glm::vec3 q = runner->GetTransform()->Position();
  EXPECT_NEAR(q.x - p.x, 8.0f / std::sqrt(2.0f), 0.1f);
  EXPECT_NEAR(q.z - p.z, 8.0f / std::sqrt(2.0f), 0.1f);
  Step(50, 0.02f);  // and back left
  glm::vec3 r = runner->GetTransform()->Position();
  // One second at about -5.66 sideways cancels the second at +5.66, while z gains another 5.66 or
  // so.
  EXPECT_NEAR(r.x, 0.0f, 0.1f);
  EXPECT_GT(r.z - q.z, 5.0f);

  runner->SetControllable(false);
  // Still steering left, a moving runner would gain about 1.13 in z during these 0.2 s, far above
  // the tolerance.
  Step(10, 0.02f);
  EXPECT_NEAR(runner->GetTransform()->Position().z, r.z, 1e-3f) << "no input step while not controllable";
}

TEST_F(RunnerSteeringTest, ForwardFollowsTheMainCamerasYaw) {
  SceneObject* cam = SceneObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  // A yaw of 90 degrees turns forward from +z to +x. If the pitch of 30 tilted the movement as
  // well, x would reach only about 8 * cos 30 = 6.93.
  cam->GetTransform()->SetEulerAngles({30, 90, 0});  // only the yaw turns the direction
  PlayerCharacterCustom* runner = MakeRunner();
  Step(50, 0.02f);
  const glm::vec3 p = runner->GetTransform()->Position();
  EXPECT_NEAR(p.x, 8.0f, 0.05f);
  EXPECT_NEAR(p.z, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace kitout::test
