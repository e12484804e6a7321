// The uniform checklist: pieces coloured from what the player character wears, the punch on the first
// equip of a piece, the chosen uniform's display, and the subscriptions' lifetime.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UniformsFixture.h"
#include "core/EventManager.h"
#include "platform/data/Instantiate.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/script/Character.h"
#include "platform/script/CharacterEquipment.h"
#include "uniforms/UniformDisplayController.h"
#include "uniforms/UniformSelector.h"

namespace kitout::test {
namespace {

// Builds a player with equipment and a checklist of two uniforms, then drives the checklist by
// raising the uniform event and by equipping items. Equip and unequip announcements set a piece's
// flag and may start its punch, while the colours come from what the player wears. The tests read
// back mesh colours, scales, flags and the current entry. The checklist has to be filled before it
// is activated, and a punch has to be measured soon after the equip that starts it, because
// measuring moves time on.
constexpr const char* kEvent = "UniformSelected";
const Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
const Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

class UniformDisplayTest : public UniformsFixture {
 protected:
  void SetUp() override {
    UniformsFixture::SetUp();
    // Each pair is a hundreds group and a count, so {4, 4} gives the items 401 to 404.
    WriteItems({{1, 4}, {4, 4}});
    Engine::ConstructionBatch batch(engine());
    SceneObject::Create("Events")->AddComponent<EventManager>();
    SceneObject* hero = SceneObject::Create("Hero");
    equipment = hero->AddComponent<CharacterEquipment>();
    Character::SetPlayer(hero->AddComponent<Character>());
    SceneObject* displayObject = SceneObject::Create("Checklist");
    // The object stays inactive while it is being filled, since a controller activated with no
    // uniform data reports an error.
    displayObject->SetActive(false);
    display = displayObject->AddComponent<UniformDisplayController>();
    display->onUniformSet = kEvent;
    display->disabledColor = kGrey;
    display->enabledColor = kGreen;
    display->onUniformSelected.AddListener([this] { ++selected; });
    for (const auto& [type, base] : {std::pair<std::string, int>{"FireFighter", 100}, {"Police", 400}}) {
      UniformDisplayController::UniformData entry;
      entry.uniformType = type;
      SceneObject* shown = SceneObject::Create(type + " display");
      // The display objects start hidden, so a test can tell that a choice was what activated one.
      shown->SetActive(false);
      entry.uniformDisplayObject = shown;
      for (int piece = 1; piece <= 4; ++piece) {
        UniformDisplayController::UniformItem item;
        // Pieces count from 1 in the uuid but from 0 in the list: item 402 is base 400 plus 2 and
        // sits at index 1 of the Police entry.
        item.itemHolder.uuid = base + piece;
        // Two meshes per piece show that a colour reaches the whole list of meshes and not just
        // the first one.
        for (int mesh = 0; mesh < 2; ++mesh) {
          MeshProperties properties;
          properties.meshRenderer =
              SceneObject::Create(type + std::to_string(piece), shown->GetTransform())->AddComponent<MeshRenderer>();
          item.itemMeshes.push_back(properties);
        }
        entry.uniformItems.push_back(item);
      }
      // The vector may move its elements while it grows, so addresses of entries can be relied on
      // only after this loop. The tests compare such addresses with CurrentUniform().
      display->uniformData.push_back(entry);
    }
    displayObject->SetActive(true);
  }

  // Takes the place of a card's tap by raising the same event with the selector's own argument
  // name, without involving the mini-game rotation.
  void Choose(const std::string& type) { EventManager::Instance()->RaiseEvent(kEvent, type, UniformSelector::kArgumentName); }
  UniformDisplayController::UniformData& Entry(size_t i) { return display->uniformData[i]; }
  // The colour of both meshes of a piece (they must agree).
  Color PieceColor(size_t entry, size_t piece) {
    const auto& meshes = Entry(entry).uniformItems[piece].itemMeshes;
    const Color first = meshes[0].meshRenderer->EffectiveColor();
    EXPECT_EQ(first, meshes[1].meshRenderer->EffectiveColor());
    return first;
  }
  Transform* PunchNode(size_t entry, size_t piece) { return Entry(entry).uniformItems[piece].itemMeshes[0].Transform(); }
  // Tells whether a piece is being punched by sampling its scale after 0.06 s, then waits 0.4 s
  // more so that the punch has ended. Each call thus uses up 0.46 s and must directly follow the
  // equip it measures.
  bool Punching(size_t entry, size_t piece) {
    Step(3, 0.02f);  // inside the 0.2 s punch the scale is away from 1
    const bool moved = PunchNode(entry, piece)->LocalScale() != glm::vec3(1.0f);
    Step(20, 0.02f);
    EXPECT_EQ(PunchNode(entry, piece)->LocalScale(), glm::vec3(1.0f)) << "a punch ends where it started";
    return moved;
  }

  CharacterEquipment* equipment = nullptr;
  UniformDisplayController* display = nullptr;
  int selected = 0;
};

TEST_F(UniformDisplayTest, WhenCreatedEveryPieceIsDisabledAndTheFirstEntryIsShownWithoutItsDisplay) {
  for (size_t entry = 0; entry < 2; ++entry)
    for (size_t piece = 0; piece < 4; ++piece) EXPECT_EQ(PieceColor(entry, piece), kGrey);
  // Before any choice the current entry is the first one, although its display object stays
  // hidden.
  EXPECT_EQ(display->CurrentUniform(), &Entry(0));
  EXPECT_FALSE(Entry(0).uniformDisplayObject->ActiveSelf());
  EXPECT_EQ(UniformDisplayController::Instance(), display);
  // Before a choice the first entry is the one coloured.
  equipment->Equip(102);
  EXPECT_EQ(PieceColor(0, 1), kGreen);
}

TEST_F(UniformDisplayTest, ChoosingShowsThatDisplayAndLeavesOthersAsTheyAre) {
  // This display is switched on by hand, so that the test would notice if choosing Police switched
  // it off.
  Entry(0).uniformDisplayObject->SetActive(true);
  Choose("Police");
  EXPECT_EQ(display->CurrentUniform(), &Entry(1));
  EXPECT_TRUE(Entry(1).uniformDisplayObject->ActiveSelf());
  EXPECT_TRUE(Entry(0).uniformDisplayObject->ActiveSelf());
  EXPECT_EQ(selected, 1);
  Choose("Militar");  // no entry: the display stays on Police, nothing is run
  EXPECT_EQ(display->CurrentUniform(), &Entry(1));
  EXPECT_EQ(selected, 1);
  const std::vector<std::string> warnings = log().Messages(LogLevel::Warning);
  // Counts one exact message, so other warnings in the log do not disturb the check.
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), "UniformDisplayController 'Checklist': no display for the uniform 'Militar'"), 1);
}

TEST_F(UniformDisplayTest, EquippingAPieceColoursItAndPunchesOnlyTheFirstTime) {
  Choose("Police");
  equipment->Equip(402);
  EXPECT_EQ(PieceColor(1, 1), kGreen);
  EXPECT_EQ(PieceColor(1, 0), kGrey);
  // This flag remembers that the piece has been equipped. It decides whether the next announcement
  // punches, and an unequip clears it.
  EXPECT_TRUE(Entry(1).uniformItems[1].Equipped);
  EXPECT_TRUE(Punching(1, 1));
  EXPECT_FALSE(Punching(1, 0));
  // The handler is called directly to bypass the equipment, which would announce an unequip first
  // and so clear the flag.
  display->OnEquip(nullptr, 402);  // announced again without an unequip in between: no second punch
  EXPECT_FALSE(Punching(1, 1));
  equipment->Equip(402);  // the equipment announces the unequip of the same item first: a new punch
  EXPECT_TRUE(Punching(1, 1));
}

TEST_F(UniformDisplayTest, UnequippingGreysThePieceAndTheNextEquipPunchesAgain) {
  Choose("Police");
  equipment->Equip(401);
  // These 0.4 s let the first punch run out, so the movement measured at the end belongs to the
  // second equip.
  Step(20, 0.02f);
  equipment->Unequip(401);
  EXPECT_EQ(PieceColor(1, 0), kGrey);
  EXPECT_FALSE(Entry(1).uniformItems[0].Equipped);
  equipment->Equip(401);
  EXPECT_EQ(PieceColor(1, 0), kGreen);
  EXPECT_TRUE(Punching(1, 0));
}

TEST_F(UniformDisplayTest, AnotherUniformsItemRecoloursFromTheEquipmentButPunchesNothing) {
  Choose("Police");
  equipment->Equip(401);
  Step(20, 0.02f);
  // The hat is replaced by the firefighter's helmet (same slot): the unequip greys the hat, and the
  // helmet's equip refreshes every piece from what is worn.
  equipment->Equip(101);
  EXPECT_EQ(PieceColor(1, 0), kGrey);
  for (size_t piece = 0; piece < 4; ++piece) EXPECT_FALSE(Punching(1, piece));
  EXPECT_EQ(PieceColor(0, 0), kGrey) << "the entry not shown is not coloured";
  // A piece coloured by hand is put right by the next equip.
  Entry(1).ApplyColorToItem(403, kGreen);
  // This is item 102, which has no piece in the Police entry. The refresh still covers all of that
  // entry's pieces, so 403, which the player does not wear, turns grey again.
  equipment->Equip(202 - 100);  // the firefighter's jacket
  EXPECT_EQ(PieceColor(1, 2), kGrey);
}

TEST_F(UniformDisplayTest, TheEquipmentReadIsThePlayersNotTheAnnouncingCharacters) {
  Choose("Police");
  SceneObject* other = SceneObject::Create("Bystander");
  auto* otherEquipment = other->AddComponent<CharacterEquipment>();
  // The bystander's equip is announced to the checklist too. The flag follows the announcement,
  // but the colour is looked up in the player's equipment.
  otherEquipment->Equip(403);
  EXPECT_EQ(PieceColor(1, 2), kGrey) << "the player does not wear it";
  EXPECT_TRUE(Entry(1).uniformItems[2].Equipped) << "the announcement still marks the piece";
}

TEST_F(UniformDisplayTest, AfterDestructionNothingIsHeard) {
  Object::Destroy(display->Owner());
  // The display pointer must not be used after this step. The counter belongs to the fixture, so
  // it can still be read below.
  Step();
  Choose("Police");
  equipment->Equip(401);  // would crash or colour a freed display if still subscribed
  EXPECT_EQ(selected, 0);
}

TEST_F(UniformDisplayTest, EmptyUniformDataIsReportedAndIgnored) {
  SceneObject* o = SceneObject::Create("Empty");
  o->SetActive(false);
  auto* empty = o->AddComponent<UniformDisplayController>();
  o->SetActive(true);
  EXPECT_EQ(empty->CurrentUniform(), nullptr);
  EXPECT_EQ(Errors(), (std::vector<std::string>{UniformDisplayController::kNoUniforms}));
  // With no current uniform there is no entry to work on, so the choice, the equip and the unequip
  // must all return without touching one.
  empty->SetCurrentUniform("Police");
  equipment->Equip(401);
  empty->OnUnEquip(nullptr, 401);
}

TEST_F(UniformDisplayTest, TheChecklistTemplateHasEveryUniformWithItsFourPieces) {
  // Replaces the fixture's own resource folder with the game's content folder, so the template
  // loaded next is the one the game uses.
  Resources::Install(engine(), std::filesystem::path(KITOUT_SOURCE_DIR) / "content");
  const auto source = Resources::Current().LoadTemplate("Effects/Uniform Checklist");
  ASSERT_TRUE(source);
  SceneObject* copy = Instantiate(*source);
  ASSERT_NE(copy, nullptr);
  auto* checklist = copy->GetComponent<UniformDisplayController>();
  ASSERT_NE(checklist, nullptr);
  std::vector<std::string> types;
  for (const auto& entry : checklist->uniformData) {
    types.push_back(entry.uniformType);
    ASSERT_EQ(entry.uniformItems.size(), 4u);
    EXPECT_TRUE(entry.uniformDisplayObject);
    // at() throws for a piece without meshes, which fails the test cleanly where an index would
    // read past the end.
    for (const auto& item : entry.uniformItems) EXPECT_TRUE(item.itemMeshes.at(0).meshRenderer);
  }
  EXPECT_EQ(types, (std::vector<std::string>{"FireFighter", "Militar", "Paramedic", "Police"}));
}

}  // namespace
}  // namespace kitout::test
