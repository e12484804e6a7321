// The inventory: equipping into slots with its announcements, pickups equipped on contact by a
// character walking into them, the inventory's currency, and broken catalogue data reported with its
// file and JSON pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../data/ContentFixture.h"
#include "platform/PlatformModule.h"
#include "platform/engine/ScriptedInput.h"
#include "platform/physics/CharacterController.h"
#include "platform/script/Character.h"
#include "platform/script/CharacterEquipment.h"
#include "platform/script/Inventory.h"
#include "platform/script/ItemPickup.h"

namespace kitout::test {
namespace {

// Runs the inventory in a real engine on content files that each test writes to disk. The fixture
// lays down one catalogue with two slot types and four items. Tests then dress characters through
// their equipment component, or by walking into a pickup, and compare the announcements, the log
// and the slots. The catalogue is read once per run, so its file has to be in place before
// anything asks for it. A test that needs other catalogue data must start a new engine.
constexpr float kFrame = 0.02f;

// Writes every announcement of the inventory as "equip Hero 101" / "unequip Hero 101", with the
// slot state of the item that the listener sees at that moment.
class Journal {
 public:
  // The listeners capture this, so the journal must stay alive at the same address while the
  // inventory can still announce. With an owner, listening ends when that object is freed; with
  // null there is no such end.
  explicit Journal(const Object* owner = nullptr) {
    Inventory& inventory = Inventory::Current();
    inventory.eventOnEquip.Add(owner, [this](SceneObject* c, int32_t id) { Note("equip", c, id); });
    inventory.eventOnUnequip.Add(owner, [this](SceneObject* c, int32_t id) { Note("unequip", c, id); });
  }
  std::vector<std::string> lines;

 private:
  // Reads the slot while the announcement is being delivered, so a line also shows whether the
  // slot had already changed by then. A character without equipment is noted as "off"; the
  // character itself must not be null.
  void Note(const char* what, SceneObject* character, int32_t id) {
    auto* equipment = character->GetComponent<CharacterEquipment>();
    const char* state = equipment && equipment->IsEquipped(id) ? "worn" : "off";
    lines.push_back(std::string(what) + " " + character->Name() + " " + std::to_string(id) + " " + state);
  }
};

class InventoryTest : public ContentFixture {
 protected:
  // The base set-up comes first because Write and the engine depend on it. The types are
  // registered before any content is read, since the JSON names its components and assets by type.
  void SetUp() override {
    ContentFixture::SetUp();
    RegisterPlatformTypes(TypeRegistry::Default());
    // The pickup carries uuid 101 and the catalogue's item 101 points back to this template, so a
    // copy made from the item equips that same item when touched.
    Write("Items/Hat.template.json", R"({"objects": [{"name": "Hat", "components": [
      {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.5}},
      {"type": "ItemPickup", "fields": {"item": {"uuid": 101}}}]}]})");
    // The gaps matter to later tests: 102 has no template and cannot be instantiated, and 301 has
    // no equipmentType and so fits no slot. Both 101 and 102 go on the head, which lets one
    // replace the other.
    Write("Inventory/Items.asset.json", R"({"type": "ItemCatalogue", "fields": {
      "equipmentTypes": ["Head", "Feet"],
      "items": [
        {"uuid": 101, "name": "Fire helmet", "template": {"template": "Items/Hat"}, "equipmentType": "Head"},
        {"uuid": 102, "name": "Police cap", "equipmentType": "Head"},
        {"uuid": 201, "name": "Boots", "equipmentType": "Feet"},
        {"uuid": 301, "name": "Badge"}]}})");
  }
  CharacterEquipment* MakeWearer(const char* name, glm::vec3 at = {0, 1.01f, 0}) {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform()->SetPosition(at);
    return o->AddComponent<CharacterEquipment>();
  }
};

TEST_F(InventoryTest, TheCatalogueGivesItemsByUuidAndEveryCharacterASlotPerType) {
  const ItemCatalogue* catalogue = Inventory::Current().Catalogue();
  ASSERT_NE(catalogue, nullptr);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
  ASSERT_NE(catalogue->Find(102), nullptr);
  EXPECT_EQ(catalogue->Find(102)->name, "Police cap");
  EXPECT_EQ(catalogue->Find(7), nullptr);
  // A holder stores just the uuid and looks the item up; equal pointers show that it reaches the
  // catalogue's own entry, not a copy.
  EXPECT_EQ(ItemHolder{201}.Get(), catalogue->Find(201));
  EXPECT_FALSE(ItemHolder{}.operator bool());

  CharacterEquipment* hero = MakeWearer("Hero");
  // The slots follow equipmentTypes in the catalogue's order, so the other tests can rely on index
  // 0 being Head and index 1 being Feet.
  ASSERT_EQ(hero->Slots().size(), 2u);
  EXPECT_EQ(hero->Slots()[0].equipmentType, "Head");
  EXPECT_EQ(hero->Slots()[1].equipmentType, "Feet");
  EXPECT_FALSE(hero->Slots()[0].isEquipped);
}

TEST_F(InventoryTest, EquippingIntoAnOccupiedSlotAnnouncesTheUnequipFirst) {
  CharacterEquipment* hero = MakeWearer("Hero");
  // The second wearer shows that slots belong to a character: putting 102 on Other leaves the
  // hero's 101 where it is.
  CharacterEquipment* other = MakeWearer("Other", {5, 1, 0});
  Journal journal;
  ASSERT_TRUE(hero->Equip(101));
  ASSERT_TRUE(hero->Equip(201));
  ASSERT_TRUE(other->Equip(102));
  ASSERT_TRUE(hero->Equip(102));  // replaces the helmet
  ASSERT_TRUE(hero->Equip(102));  // the same item again goes off and on again
  // Each replacement gives two lines, and the old item already reads "off" when its unequip is
  // heard. For the hero's head: 101 on, then 101 off and 102 on, then 102 off and 102 on.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{
                               "equip Hero 101 worn", "equip Hero 201 worn", "equip Other 102 worn",
                               "unequip Hero 101 off", "equip Hero 102 worn", "unequip Hero 102 off",
                               "equip Hero 102 worn"}));
  EXPECT_EQ(hero->Slots()[0].itemID, 102);
  EXPECT_TRUE(hero->Slots()[0].isEquipped);
  EXPECT_EQ(hero->FindSlotWithItem(201), &hero->Slots()[1]);
  EXPECT_EQ(hero->FindSlotWithItem(101), nullptr);

  journal.lines.clear();
  EXPECT_TRUE(hero->Unequip(201));
  // A second unequip finds nothing to take off: it returns false and adds no line to the journal.
  EXPECT_FALSE(hero->Unequip(201));
  EXPECT_TRUE(hero->UnequipType("Head"));
  EXPECT_FALSE(hero->UnequipType("Head"));
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"unequip Hero 201 off", "unequip Hero 102 off"}));
}

TEST_F(InventoryTest, ItemsThatCannotBeWornAreRefused) {
  CharacterEquipment* hero = MakeWearer("Hero");
  Journal journal;
  // The two refusals differ: 999 is not in the catalogue at all, while 301 is a known item for
  // which the hero has no slot.
  const struct {
    int32_t uuid;
    const char* warning;
  } cases[] = {
      {999, "Equip: there is no item with uuid 999"},
      {301, "Equip: Hero has no '' slot for item 301"},
  };
  for (const auto& c : cases) {
    // Each case compares the whole list of warnings, so those of the case before must be gone.
    log().Clear();
    EXPECT_FALSE(hero->Equip(c.uuid));
    EXPECT_EQ(log().Messages(LogLevel::Warning), std::vector<std::string>{c.warning});
  }
  EXPECT_TRUE(journal.lines.empty());
}

TEST_F(InventoryTest, AListenerWhoseOwnerIsFreedHearsNoMore) {
  CharacterEquipment* hero = MakeWearer("Hero");
  SceneObject* display = SceneObject::Create("Display");
  // Both journals hear the first equip; the one owned by the display must fall silent once the
  // display is freed.
  Journal owned(display);
  Journal plain;
  hero->Equip(101);
  Object::Destroy(display);
  // Destroy takes effect later, so a frame has to pass before the owner is really gone and the
  // next equip can test it.
  Step();
  hero->Equip(201);
  EXPECT_EQ(owned.lines, std::vector<std::string>{"equip Hero 101 worn"});
  // The plain journal has both lines, which proves that the second equip was announced and that
  // the owned journal missed it because of its owner.
  EXPECT_EQ(plain.lines.size(), 2u);
}

TEST_F(InventoryTest, APickupIsEquippedOnTheCharacterThatWalksIntoIt) {
  // A road along +z, a player stepping forward by the scripted axis, the helmet's copy 3 m ahead.
  SceneObject* road = SceneObject::Create("Road");
  road->GetTransform()->SetPosition({0, -0.5f, 10});
  road->AddComponent<BoxCollider>()->SetSize({4, 1, 30});
  SceneObject* heroObject = SceneObject::Create("Hero");
  heroObject->GetTransform()->SetPosition({0, 1.01f, 0});
  heroObject->AddComponent<CharacterController>();
  auto* equipment = heroObject->AddComponent<CharacterEquipment>();
  heroObject->AddComponent<PlayerCharacter>();
  // A bystander without equipment touches the other copy first and leaves it lying.
  SceneObject* bystander = SceneObject::Create("Bystander");
  bystander->GetTransform()->SetPosition({1.5f, 1.01f, 6});
  bystander->AddComponent<CharacterController>();

  Inventory& inventory = Inventory::Current();
  // Copies come from the item's template at its own position, so each is moved to its place before
  // the first step can detect a contact.
  SceneObject* copy = inventory.InstantiateItem(101);
  ASSERT_NE(copy, nullptr);
  copy->GetTransform()->SetPosition({0, 1, 3});
  SceneObject* spare = inventory.InstantiateItem(101);
  // The spare lies exactly where the bystander stands, and at z 6 it is out of reach of a hero who
  // walks about 3.2 m.
  spare->GetTransform()->SetPosition({1.5f, 1, 6});
  Journal journal;
  // The hero's copy is freed when it is taken, which leaves the raw pointer dangling. The Ref
  // turns empty instead and can be asked safely afterwards.
  Ref<SceneObject> copyRef(copy), spareRef(spare);

  ScriptedInput::Of(engine()).Axis("Vertical", 1.0f, At::Frame(1));
  for (int i = 0; i < 40; ++i) engine().Step(kFrame);  // 0.8 s at 4 m/s: 3.2 m, into the helmet
  EXPECT_TRUE(copyRef.IsEmpty());
  EXPECT_TRUE(equipment->IsEquipped(101));
  // A single line means that the bystander's contact announced nothing, so a failed pickup is
  // silent as well as left in place.
  EXPECT_EQ(journal.lines, std::vector<std::string>{"equip Hero 101 worn"});
  EXPECT_FALSE(spareRef.IsEmpty());
  EXPECT_FALSE(spare->GetComponent<ItemPickup>()->IsTaken());
  EXPECT_EQ(inventory.InstantiateItem(102), nullptr);  // no template
  EXPECT_EQ(inventory.InstantiateItem(5), nullptr);    // no item
}

TEST_F(InventoryTest, TheCurrencyAddsAndSubtractsAndNeverGoesNegative) {
  Inventory& inventory = Inventory::Current();
  std::vector<int32_t> changes;
  // The listener has no owner and holds a reference to the local vector, so the vector must
  // outlive every change made here.
  inventory.eventOnCurrencyChange.Add([&](int32_t v) { changes.push_back(v); });
  // The rows share one balance and must stay in this order. From 50, taking 20 leaves 30; taking
  // 31 is refused because it exceeds 30, and so is a negative amount. Adding -40 stops at 0
  // instead of -10, and adding 1 to 2147483647 stays there instead of overflowing.
  const struct {
    bool subtract;
    int32_t amount;
    bool ok;
    int32_t balance;
  } cases[] = {
      {false, 50, true, 50}, {true, 20, true, 30}, {true, 31, false, 30}, {true, -5, false, 30},
      {false, -40, true, 0}, {false, 0, true, 0},  {false, 2147483647, true, 2147483647},
      {false, 1, true, 2147483647},
  };
  for (const auto& c : cases) {
    if (c.subtract)
      EXPECT_EQ(inventory.SubtractCurrency(c.amount), c.ok);
    else
      inventory.AddCurrency(c.amount);
    EXPECT_EQ(inventory.Currency(), c.balance);
  }
  // Four of the eight rows are heard. The two refusals, the addition of 0 and the addition at the
  // upper limit leave the balance as it was and notify nobody.
  EXPECT_EQ(changes, (std::vector<int32_t>{50, 30, 0, 2147483647}));
}

TEST_F(InventoryTest, BrokenCatalogueDataIsReportedWithItsFileAndPointer) {
  // Two kinds of mistake: a value of the wrong JSON type makes the whole catalogue fail to load,
  // while a repeated uuid or an unknown slot type is reported and the catalogue still loads.
  const struct {
    const char* text;
    std::vector<std::string> errors;
    bool loads;
  } cases[] = {
      {R"({"type": "ItemCatalogue", "fields": {"items": [{"uuid": 1}, {"uuid": "two"}]}})",
       {"Inventory/Items.asset.json#/fields/items/1/uuid: expected an integer, found a string"}, false},
      {R"({"type": "ItemCatalogue", "fields": {"items": [{"uuid": 1}, {"uuid": 1.5}]}})",
       {"Inventory/Items.asset.json#/fields/items/1/uuid: expected an integer, found a fraction"}, false},
      {R"({"type": "ItemCatalogue", "fields": {"equipmentTypes": ["Head"],
           "items": [{"uuid": 1, "name": "A"}, {"uuid": 1, "name": "B"}, {"uuid": 3, "equipmentType": "Tail"}]}})",
       {"Inventory/Items.asset.json#/fields/items/1/uuid: item uuid 1 is already used by /fields/items/0; the first one is kept",
        "Inventory/Items.asset.json#/fields/items/2/equipmentType: 'Tail' is not one of the equipment types"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh run for each: the catalogue is read once per run.
    m_engine.reset();
    // The old engine is reset first because assigning directly would construct the new one while
    // the old one still existed.
    m_engine = std::make_unique<Engine>();
    // Resources belong to one engine, so they are installed again on the new one, over the same
    // content folder.
    m_resources = &Resources::Install(engine(), m_root);
    // The text replaces the file from SetUp and must be written before Catalogue() is called,
    // which is when this run reads it.
    Write("Inventory/Items.asset.json", c.text);
    log().Clear();
    const ItemCatalogue* catalogue = Inventory::Current().Catalogue();
    EXPECT_EQ(catalogue != nullptr, c.loads);
    EXPECT_EQ(Errors(), c.errors);
    if (catalogue) {
      // In the case that loads, uuid 1 is used by both "A" and "B"; finding "A" confirms that the
      // first entry wins.
      EXPECT_EQ(catalogue->Find(1)->name, "A");
    }
  }
}

TEST_F(InventoryTest, ABrokenPickupInASceneIsReportedAndTheSceneLoadsNothing) {
  Write("Road.scene.json", R"({"objects": [
    {"name": "Hat", "components": [{"type": "ItemPickup", "fields": {"item": {"uuid": "hat"}}}]}]})");
  // True means only that the request was accepted. The file is read when the deferred work is
  // flushed, and the errors appear there.
  EXPECT_TRUE(engine().Scenes().LoadScene("Road"));
  engine().FlushDeferred();
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          "Road.scene.json#/objects/0/components/0/fields/item/uuid: expected an integer, found a string",
                          "Scene 'Road' couldn't be loaded; the scenes already loaded stay."}));
  // A bad field directly in a component fails the whole scene, so not even the object named Hat is
  // left behind.
  EXPECT_EQ(engine().Scenes().FindScene("Road"), nullptr);
}

}  // namespace
}  // namespace kitout::test
