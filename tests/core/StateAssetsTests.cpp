// State templates as designer data: state assets with their identifiers, listed by an owner in a
// scene, cloned by the machine the owner builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreTypes.h"
#include "core/StateMachine.h"
#include "platform/PlatformModule.h"
#include "platform/data/ContentWriter.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Scene.h"
#include "support/EngineFixture.h"

namespace kitout {
namespace {

enum class DoorId : int32_t { SHUT = 0, AJAR = 1, WIDE = 2 };
enum class DoorMove : int32_t { OPENING = 0, CLOSING = 1 };

class DoorKeeper;
using DoorState = State<DoorKeeper, DoorId, DoorMove>;
using DoorMachine = StateMachine<DoorKeeper, DoorId, DoorMove>;

// The owner: builds its machine from the listed templates when it is created.
class DoorKeeper final : public Component {
 public:
  std::vector<Ref<StateBase>> m_States;
  DoorId mInitialState = DoorId::SHUT;
  bool m_Debug = false;
  std::vector<std::string> journal;
  std::unique_ptr<DoorMachine> m_FSM;

  void Awake() override {
    m_FSM = std::make_unique<DoorMachine>(this, DoorMachine::Templates(m_States), mInitialState, m_Debug, false);
  }
  void OnDestroy() override {
    if (m_FSM) m_FSM->Destroy();
  }
};

// A state whose outgoing transition and label are designer values of the template.
class DoorShut : public DoorState {
 public:
  DoorId target = DoorId::AJAR;
  std::string label;
  void Enter() override { Parent()->journal.push_back("Enter " + label); }
  void Exit() override { Parent()->journal.push_back("Exit " + label); }
  void Tick() override {}
  void PhysicsTick() override {}
  void BuildTransitions() override { AddTransition(DoorMove::OPENING, target, true); }
};
class DoorOpen final : public DoorShut {
 public:
  void BuildTransitions() override { AddTransition(DoorMove::CLOSING, DoorId::SHUT, true); }
};
// Registered but not listed as a state class: copies cannot be made for the machine.
class DoorUnlisted final : public DoorShut {};

// A state of another machine kind (identifiers swapped), to be refused.
class LampOn final : public State<DoorKeeper, DoorMove, DoorId> {
 public:
  void Enter() override {}
  void Exit() override {}
  void Tick() override {}
  void PhysicsTick() override {}
  void BuildTransitions() override {}
};

class StateAssetsTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    TypeRegistry& r = TypeRegistry::Default();
    RegisterPlatformTypes(r);  // core records hold platform types (particle systems)
    RegisterCoreTypes(r);
    r.Enum<DoorId>("DoorId").Member("SHUT", DoorId::SHUT).Member("AJAR", DoorId::AJAR).Member("WIDE", DoorId::WIDE);
    r.Enum<DoorMove>("DoorMove").Member("OPENING", DoorMove::OPENING).Member("CLOSING", DoorMove::CLOSING);
    DoorState::Register(r, "DoorState");
    State<DoorKeeper, DoorMove, DoorId>::Register(r, "LampState");
    r.Class<DoorShut, DoorState>("DoorShut").Field("target", &DoorShut::target).Field("label", &DoorShut::label);
    r.Class<DoorOpen, DoorShut>("DoorOpen");
    r.Class<LampOn, State<DoorKeeper, DoorMove, DoorId>>("LampOn");
    r.Class<DoorKeeper>("DoorKeeper")
        .Field("m_States", &DoorKeeper::m_States)
        .Field("mInitialState", &DoorKeeper::mInitialState)
        .Field("m_Debug", &DoorKeeper::m_Debug);
    root = tempDir() / "content";
    std::filesystem::create_directories(root);
    resources = &Resources::Install(engine(), root);
  }
  void Write(const std::string& relative, const std::string& text) {
    const auto p = root / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  void WriteStates() {
    Write("States/Shut.asset.json",
          R"({"type": "DoorShut", "fields": {"m_StateID": "SHUT", "target": "WIDE", "label": "shut"}})");
    Write("States/Open.asset.json", R"({"type": "DoorOpen", "fields": {"m_StateID": "WIDE", "label": "open"}})");
    Write("States/Lamp.asset.json", R"({"type": "LampOn", "fields": {"m_StateID": "CLOSING"}})");
  }
  DoorKeeper* LoadKeeper(const std::string& keeperFields) {
    Write("Hall.scene.json", R"({"objects": [{"id": "door", "name": "Door", "components": [
        {"type": "DoorKeeper", "fields": )" + keeperFields + "}]}]}");
    if (!engine().Scenes().LoadScene("Hall")) return nullptr;
    engine().FlushDeferred();
    SceneObject* door = SceneObject::Find("Door");
    return door ? door->GetComponent<DoorKeeper>() : nullptr;
  }

  std::filesystem::path root;
  Resources* resources = nullptr;
};

TEST_F(StateAssetsTest, SceneListsStateAssetsAndMachineWorksOnCopies) {
  WriteStates();
  DoorKeeper* keeper = LoadKeeper(R"({"m_States": [{"asset": "States/Shut"}, {"asset": "States/Lamp"},
      {"asset": "States/Open"}, null], "mInitialState": "SHUT"})");
  ASSERT_NE(keeper, nullptr) << ::testing::PrintToString(log().Messages());
  ASSERT_NE(keeper->m_FSM, nullptr);
  DoorMachine& fsm = *keeper->m_FSM;

  // The wrong kind of state and the empty entry are refused; the others are registered and entered.
  EXPECT_EQ(log().Messages(LogLevel::Error),
            (std::vector<std::string>{"State LampOn is not subclass of State<DoorKeeper, DoorId, DoorMove>",
                                      "State null is not subclass of State<DoorKeeper, DoorId, DoorMove>"}));
  EXPECT_EQ(keeper->journal, (std::vector<std::string>{"Enter shut"}));
  EXPECT_EQ(fsm.CurrentStateName(), "DoorShut");
  EXPECT_TRUE(fsm.IsInState(DoorId::SHUT));

  // The designer's transition target (WIDE, not the class default AJAR) and identifiers come from the files.
  EXPECT_TRUE(fsm.MakeTransition(DoorMove::OPENING));
  EXPECT_TRUE(fsm.IsInState(DoorId::WIDE));
  EXPECT_TRUE(fsm.IsInState<DoorOpen>());
  EXPECT_TRUE(fsm.MakeTransition(DoorMove::CLOSING));
  EXPECT_EQ(keeper->journal, (std::vector<std::string>{"Enter shut", "Exit shut", "Enter open", "Exit open",
                                                       "Enter shut"}));

  // The machine holds copies; the shared templates keep their values and were never initialised.
  auto* shutTemplate = resources->Load<DoorShut>("States/Shut");
  ASSERT_NE(shutTemplate, nullptr);
  DoorState* shutCopy = fsm.GetState(DoorId::SHUT);
  ASSERT_NE(shutCopy, nullptr);
  EXPECT_NE(static_cast<const StateBase*>(shutCopy), shutTemplate);
  EXPECT_EQ(shutCopy->FSM(), &fsm);
  EXPECT_EQ(shutTemplate->FSM(), nullptr);
  EXPECT_TRUE(shutTemplate->TransitionDictionary().empty());
  EXPECT_EQ(shutTemplate->StateID(), DoorId::SHUT);
  EXPECT_EQ(static_cast<DoorShut*>(shutCopy)->target, DoorId::WIDE);
  // Every designer value is copied: the copy writes out as the template does.
  const std::string written = WriteAssetJson(*shutTemplate);
  EXPECT_NE(written.find("\"m_StateID\""), std::string::npos) << written;
  EXPECT_NE(written.find("\"WIDE\""), std::string::npos) << written;
  EXPECT_EQ(WriteAssetJson(*shutCopy), written);
}

TEST_F(StateAssetsTest, DebugFlagAndInitialStateAreTakenFromTheScene) {
  WriteStates();
  DoorKeeper* keeper =
      LoadKeeper(R"({"m_States": [{"asset": "States/Shut"}, {"asset": "States/Open"}], "mInitialState": "WIDE",
                    "m_Debug": true})");
  ASSERT_NE(keeper, nullptr) << ::testing::PrintToString(log().Messages());
  EXPECT_EQ(keeper->journal, (std::vector<std::string>{"Enter open"}));
  const std::vector<std::string> info = log().Messages(LogLevel::Info);
  const std::vector<std::string> traces = {
      "StateMachine<DoorKeeper>.AddState(DoorId.SHUT, DoorShut, True): state added.",
      "SHUT - State.AddTransition(DoorMove.OPENING, DoorId.WIDE, True): transition added.",
      "StateMachine<DoorKeeper>.AddState(DoorId.WIDE, DoorOpen, True): state added.",
      "WIDE - State.AddTransition(DoorMove.CLOSING, DoorId.SHUT, True): transition added.",
      "StateMachine<DoorKeeper>.InternalChangeState(DoorOpen).",
      "StateMachine<DoorKeeper>.InternalChangeState(DoorOpen): entering new state DoorOpen.",
  };
  for (const std::string& line : traces)
    EXPECT_NE(std::find(info.begin(), info.end(), line), info.end()) << line;
}

TEST_F(StateAssetsTest, BrokenStateAssetsAreReported) {
  struct Case {
    const char* fields;
    const char* pointer;
  };
  const Case cases[] = {
      {R"({"m_StateID": "OPENED"})", "States/Bad.asset.json#/fields/m_StateID"},
      {R"({"m_StateID": 1})", "States/Bad.asset.json#/fields/m_StateID"},
      {R"({"StateID": "SHUT"})", "States/Bad.asset.json#/fields/StateID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    log().Clear();
    Write("States/Bad.asset.json", std::string(R"({"type": "DoorShut", "fields": )") + c.fields + "}");
    EXPECT_EQ(resources->Load<DoorShut>("States/Bad"), nullptr);
    const std::vector<std::string> errors = log().Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(c.pointer, 0), 0u) << errors[0];
  }
}

TEST_F(StateAssetsTest, UnregisteredStateClassIsRefusedNotCopiedHalfWay) {
  // Made in code, of a class the registry does not know and with no Clone of its own.
  DoorUnlisted unlisted;
  unlisted.SetStateID(DoorId::AJAR);
  DoorOpen open;
  open.SetStateID(DoorId::WIDE);
  DoorKeeper* keeper = SceneObject::Create("Door")->AddComponent<DoorKeeper>();
  keeper->m_FSM.reset();  // its own machine found no states; only the one below matters
  log().Clear();
  DoorMachine fsm(keeper, std::vector<const StateBase*>{&unlisted, &open}, DoorId::WIDE, false, false);
  EXPECT_EQ(log().Messages(LogLevel::Error),
            (std::vector<std::string>{"State DoorUnlisted cannot be copied: its class is not registered"}));
  EXPECT_EQ(fsm.GetState(DoorId::AJAR), nullptr);
  EXPECT_TRUE(fsm.IsInState<DoorOpen>());
}

}  // namespace
}  // namespace kitout
