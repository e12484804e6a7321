// The outfit controller: the chosen uniform from the event, right and wrong items judged on every
// equip with their action lists, the loss at the maximum of wrong items worn (through the game loop's
// single decision), the maximum variable's rounding, and the design-time references to outfit pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UniformsFixture.h"
#include "core/EventManager.h"
#include "gameflow/GameManager.h"
#include "platform/engine/Transform.h"
#include "platform/script/ActionList.h"
#include "platform/script/CharacterEquipment.h"
#include "platform/script/GlobalVariablesManager.h"
#include "platform/script/LocalVariables.h"
#include "uniforms/CharacterUniformsController.h"
#include "uniforms/UniformSelector.h"

namespace kitout::test {
namespace {

// Both the controller's subscription and Choose use this name; if they differed, no choice would
// arrive.
constexpr const char* kEvent = "UniformSelected";

class CharacterUniformsControllerTest : public UniformsFixture {
 protected:
  // The catalogue files and the maximum are written before Build creates the components that use
  // them.
  void SetUp() override {
    UniformsFixture::SetUp();
    // Uuids are the group times 100 plus the piece number, so {1, 4} gives 101 to 104. Pieces with
    // the same last digit share a slot: equipping 402 replaces 102.
    WriteItems({{1, 4}, {2, 4}, {4, 4}});
    WriteUniforms({{"FireFighter", {101, 102, 103, 104}}, {"Militar", {201, 202, 203, 204}},
                   {"Police", {401, 402, 403, 404}}});
    SetMax(3.0f);
    Build();
  }

  // Can be called again during a test: defining the same name anew replaces the value, which the
  // lowered maximum relies on.
  void SetMax(float value) {
    Variable v;
    v.name = "maxFails";
    v.type = VariableType::Number;
    v.number = value;
    GlobalVariablesManager::Instance()->Define(v);
  }

  void Build() {
    // The batch lives until the end of Build, so the controller gets its event name, action lists
    // and variable name within its lifetime.
    Engine::ConstructionBatch batch(engine());
    SceneObject::Create("Events")->AddComponent<EventManager>();
    game = SceneObject::Create("Game")->AddComponent<GameManager>();
    // Both outcomes and both action lists write to one journal, so a test can check their order as
    // well as their number.
    game->OnPlayerLose.AddListener([this] { journal.push_back("lose"); });
    game->OnPlayerWon.AddListener([this] { journal.push_back("win"); });
    valid = SceneObject::Create("Valid Actions")->AddComponent<ActionList>();
    valid->onFinish.AddListener([this] { journal.push_back("valid"); });
    invalid = SceneObject::Create("Invalid Actions")->AddComponent<ActionList>();
    invalid->onFinish.AddListener([this] { journal.push_back("invalid"); });
    SceneObject* hero = SceneObject::Create("Hero");
    // Equipment and controller sit on the same object: this is the outfit whose wrong items are
    // counted.
    equipment = hero->AddComponent<CharacterEquipment>();
    controller = hero->AddComponent<CharacterUniformsController>();
    controller->onUniformSet = kEvent;
    controller->equippedValidItemActions = valid;
    controller->equippedInvalidItemActions = invalid;
    controller->maxFailCountsVariable.name = "maxFails";
  }

  void Choose(const std::string& type) {
    EventManager::Instance()->RaiseEvent(kEvent, type, UniformSelector::kArgumentName);
  }
  // std::count returns a signed number; the cast lets tests compare it with unsigned literals such
  // as 1u.
  size_t Losses() const { return static_cast<size_t>(std::count(journal.begin(), journal.end(), "lose")); }

  // Not owned: the engine holds these objects, so the pointers are stale after m_engine is reset,
  // until Build assigns them again.
  GameManager* game = nullptr;
  ActionList* valid = nullptr;
  ActionList* invalid = nullptr;
  CharacterEquipment* equipment = nullptr;
  CharacterUniformsController* controller = nullptr;
  std::vector<std::string> journal;
};

TEST_F(CharacterUniformsControllerTest, TheThirdWrongItemLosesTheLevelOnceAfterItsActions) {
  game->StarGamePlay();
  Choose("FireFighter");
  EXPECT_EQ(controller->CurrentUniformType(), std::optional<std::string>("FireFighter"));
  for (int32_t id : {201, 102, 203, 104}) equipment->Equip(id);  // two wrong, two right
  EXPECT_EQ(journal, (std::vector<std::string>{"invalid", "valid", "invalid", "valid"}));
  EXPECT_FALSE(GameManager::GamePlayEnded());
  // Cleared so that the next check shows only the deciding equip, with its item actions ahead of
  // the loss.
  journal.clear();
  equipment->Equip(402);  // Torso: replaces the right jacket, the third wrong item
  EXPECT_EQ(journal, (std::vector<std::string>{"invalid", "lose"}));
  EXPECT_TRUE(GameManager::GamePlayEnded());
  equipment->Equip(404);  // a fourth: the level is decided already
  // Replaces 201, which leaves 402, 203 and 404: still three wrong, so this equip meets the
  // maximum too and must not lose again.
  equipment->Equip(101);
  EXPECT_EQ(Losses(), 1u);
  EXPECT_EQ(log().Messages(LogLevel::Info), (std::vector<std::string>{"Ending Game"}));
}

TEST_F(CharacterUniformsControllerTest, ARightItemRechecksTheCountAndUnequippingChangesNothing) {
  game->StarGamePlay();
  Choose("Police");
  equipment->Equip(101);
  equipment->Equip(202);
  equipment->Unequip(101);  // one wrong item worn now, and no judgement from the unequip
  equipment->Equip(101);
  EXPECT_EQ(journal, (std::vector<std::string>{"invalid", "invalid", "invalid"}));
  // The count at this point is two wrong, 101 and 202. Equipping 403 adds none, but 2 now reaches
  // the maximum of 2, so the variable must be read at each equip and not kept from the start.
  SetMax(2.0f);  // lowered: the next equip, even a right one, loses
  equipment->Equip(403);
  EXPECT_EQ(journal, (std::vector<std::string>{"invalid", "invalid", "invalid", "valid", "lose"}));
}

TEST_F(CharacterUniformsControllerTest, EveryEquipCountsWhoeverEquips) {
  game->StarGamePlay();
  Choose("Police");
  equipment->Equip(101);
  equipment->Equip(202);
  SceneObject* other = SceneObject::Create("Bystander");
  // This character has no controller of its own; the hero's controller hears its equips all the
  // same.
  auto* otherEquipment = other->AddComponent<CharacterEquipment>();
  otherEquipment->Equip(401);  // judged as an equip (valid), counted on the hero's outfit (2 wrong)
  EXPECT_EQ(journal, (std::vector<std::string>{"invalid", "invalid", "valid"}));
  // A wrong item on the bystander. Were it added to the hero's two, the count would be 3 and the
  // level lost.
  otherEquipment->Equip(103);
  EXPECT_EQ(Losses(), 0u) << "the bystander's outfit is not counted";
}

TEST_F(CharacterUniformsControllerTest, BeforeTheChoiceNothingIsRightAndNothingIsLost) {
  game->StarGamePlay();
  // Four items judged wrong with a maximum of 3; the check for no losses after the choice covers
  // these equips too.
  for (int32_t id : {101, 202, 403, 404}) equipment->Equip(id);
  EXPECT_EQ(journal, (std::vector<std::string>{"invalid", "invalid", "invalid", "invalid"}));
  // The items worn before the choice are judged against the uniform at the next equip.
  Choose("Militar");
  equipment->Equip(203);  // replaces 403: 101, 202, 203, 404 worn; two wrong
  EXPECT_EQ(Losses(), 0u);
  equipment->Equip(102);  // replaces 202: 101, 102, 203, 404; three wrong
  EXPECT_EQ(Losses(), 1u);
}

TEST_F(CharacterUniformsControllerTest, TheMaximumIsRoundedToTheNearestHalvesToEven) {
  const struct {
    float max;
    // A loss needs the wrong items worn to be at least the rounded maximum. With 3.5 rounded to 4,
    // three wrong items pass and the fourth loses; 0.5 rounds to 0 and a negative maximum acts the
    // same, so zero wrong items are already enough.
    int wrongToLose;  // 0: the first equip of any item loses
  } cases[] = {{3.0f, 3}, {2.5f, 2}, {3.5f, 4}, {2.49f, 2}, {1.0f, 1}, {0.0f, 0}, {-2.0f, 0}, {0.5f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.max);
    // The old engine is destroyed before the new one is made, so each case starts with an
    // undecided level and an empty scene.
    m_engine.reset();
    m_engine = std::make_unique<Engine>();
    m_resources = &Resources::Install(engine(), m_root);
    // The journal belongs to the fixture and outlives the engine, so losses of the previous case
    // would be counted here.
    journal.clear();
    SetMax(c.max);
    Build();
    game->StarGamePlay();
    Choose("FireFighter");
    if (c.wrongToLose == 0) {
      equipment->Equip(101);  // a right item
      EXPECT_EQ(Losses(), 1u);
      continue;
    }
    // One wrong piece for each of the four slots: none replaces another, so the count rises by one
    // with every equip.
    const int32_t wrong[] = {201, 402, 203, 404};
    for (int i = 0; i < c.wrongToLose; ++i) {
      // Checked before each equip, so a loss that comes too early is caught at the step where it
      // happens.
      EXPECT_EQ(Losses(), 0u) << "after " << i << " wrong";
      equipment->Equip(wrong[i]);
    }
    EXPECT_EQ(Losses(), 1u);
  }
}

TEST_F(CharacterUniformsControllerTest, AMissingMaximumReadsZeroAndIsReported) {
  // Changed after Build, so the name must be looked up later than the construction.
  controller->maxFailCountsVariable.name = "noSuchVariable";
  game->StarGamePlay();
  Choose("FireFighter");
  // A right item: no wrong ones are worn, and 0 reaches a maximum that reads as 0.
  equipment->Equip(101);
  EXPECT_EQ(Losses(), 1u);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("noSuchVariable"), std::string::npos) << Errors()[0];
}

TEST_F(CharacterUniformsControllerTest, ADestroyedControllerNoLongerJudges) {
  game->StarGamePlay();
  Choose("FireFighter");
  Object::Destroy(controller);
  // Lets a frame pass so that the destruction has taken effect before the equips.
  Step();
  // Three wrong items would reach the maximum, so a controller still listening would write both
  // "invalid" and "lose".
  for (int32_t id : {201, 202, 203}) equipment->Equip(id);
  EXPECT_TRUE(journal.empty());
  Choose("Police");  // unregistered when destroyed: the choice reaches nobody
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(CharacterUniformsControllerTest, UpdateReferencesNamesEveryOutfitPieceOfTheGroups) {
  SceneObject* hero = controller->Owner();
  auto child = [](SceneObject* parent, const char* name) {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform()->SetParent(parent->GetTransform());
    return o;
  };
  SceneObject* model = child(hero, "Model");
  child(hero, "Shadow");
  SceneObject* fire = child(model, "FireFighter");
  SceneObject* helmet = child(fire, "Fire Helmet");
  // Two spaces on purpose: each one becomes its own dash, giving "Fire--Jacket", so runs of spaces
  // are not merged.
  child(fire, "Fire  Jacket");
  SceneObject* police = child(model, "Police");
  child(police, "Cap");
  // Below Model but in none of the listed groups, so it must not appear among the names.
  child(model, "Extra");
  SceneObject* groups = child(model, "Groups");
  SceneObject* army = child(groups, "Militar");
  child(army, "Boots");
  child(helmet, "Visor");  // grandchildren are not named
  // "Paramedic" matches no object here, and the groups after it must still be read.
  // "Groups/Militar" is a path to a nested group.
  controller->uniformsParentNames = {"FireFighter", "Paramedic", "Police", "Groups/Militar"};

  for (int round = 0; round < 2; ++round) {  // a second run rebuilds instead of adding
    controller->UpdateReferences();
    ASSERT_NE(controller->localVariables.Get(), nullptr);
    // The second round must use the component of the first and not add another to the hero.
    EXPECT_EQ(hero->GetComponents<LocalVariables>().size(), 1u);
    std::vector<std::string> names;
    for (const Variable& v : controller->localVariables->variables) {
      names.push_back(v.name);
      EXPECT_EQ(v.type, VariableType::Object);
      EXPECT_FALSE(v.save);
    }
    // The order follows the list of groups, then the order of the children within each group.
    EXPECT_EQ(names, (std::vector<std::string>{"Fire-Helmet", "Fire--Jacket", "Cap", "Boots"}));
  }
  // The variable is found by its dashed name but refers to the object whose own name keeps the
  // space.
  EXPECT_EQ(controller->localVariables->Get("Fire-Helmet").AsObject(), helmet);
}

}  // namespace
}  // namespace kitout::test
