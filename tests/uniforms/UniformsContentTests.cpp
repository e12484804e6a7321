// The game's uniform content (content/): the catalogue of four uniforms of four pieces each, the
// pieces' templates (one shape per piece, carrying its own item, spinning and bobbing), the player
// character with its four outfit groups and the named references to their pieces, and the four cards
// whose tap announces the uniform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Template.h"
#include "platform/render/MeshRenderer.h"
#include "platform/script/Inventory.h"
#include "platform/script/ItemPickup.h"
#include "platform/script/LocalVariables.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Button.h"
#include "support/GameContentFixture.h"
#include "uniforms/CharacterUniformsController.h"
#include "uniforms/PlayerCharacterCustom.h"
#include "uniforms/UniformSelector.h"
#include "uniforms/UniformsData.h"
#include "uniforms/UniformsTypesDatabase.h"

namespace kitout::test {
namespace {

// Loads the game's own content and checks that its parts agree: the catalogue, the piece
// templates, the player character and the cards. The list here sets the expected order of the
// uniforms, and the item numbers, outfit groups and card names are all derived from it. Templates
// are instantiated before they are inspected, so the checks see live objects with their
// components. Each test ends by expecting an empty error log, which also catches problems reported
// while loading.
const std::vector<std::string> kTypes{"FireFighter", "Militar", "Paramedic", "Police"};

class UniformsContentTest : public GameContentFixture {
 protected:
  // The content root is set in the constructor because GoogleTest runs it before SetUp, so the
  // fixture's set-up can already use the path.
  UniformsContentTest() { m_contentRoot = std::filesystem::path(KITOUT_SOURCE_DIR) / "content"; }
  std::vector<std::string> Errors() const { return m_log->Messages(LogLevel::Error); }
};

TEST_F(UniformsContentTest, FourUniformsOfFourPiecesEachWithItsOwnShapeAndItem) {
  const UniformsData* data = UniformsData::Instance();
  ASSERT_NE(data, nullptr);
  ASSERT_NE(UniformsTypesDatabase::Instance(), nullptr);
  EXPECT_EQ(UniformsTypesDatabase::Instance()->uniformTypes, kTypes);
  // The size is asserted before the loop, which indexes the catalogue by position in the list of
  // types.
  ASSERT_EQ(data->uniforms.size(), 4u);
  std::vector<std::string> shapes;
  for (size_t u = 0; u < kTypes.size(); ++u) {
    const UniformsData::Uniform& uniform = data->uniforms[u];
    EXPECT_EQ(uniform.type, kTypes[u]);
    ASSERT_EQ(uniform.Count(), 4);
    for (int32_t i = 0; i < uniform.Count(); ++i) {
      const int32_t uuid = uniform.Item(i).uuid;
      SCOPED_TRACE(uuid);
      // The hundreds give the uniform and the units give the piece, both counted from 1. Police is
      // at u = 3, so its first piece (i = 0) is 401, and the third piece of Militar (u = 1, i = 2)
      // is 203.
      EXPECT_EQ(uuid, static_cast<int32_t>(u + 1) * 100 + i + 1);
      const Item* item = uniform.Item(i).Get();
      ASSERT_NE(item, nullptr);
      ASSERT_NE(item->itemTemplate, nullptr);
      SceneObject* copy = Instantiate(*item->itemTemplate);
      ASSERT_NE(copy, nullptr);
      ASSERT_NE(copy->GetComponent<ItemPickup>(), nullptr);
      EXPECT_EQ(copy->GetComponent<ItemPickup>()->item.uuid, uuid) << "the template carries its own item";
      EXPECT_EQ(copy->GetComponentsInChildren<TweenAnimation>().size(), 2u) << "spinning and bobbing";
      const auto* shape = copy->GetComponentInChildren<MeshRenderer>();
      ASSERT_NE(shape, nullptr);
      // The first uniform records its shapes, and the later ones are compared with them at the
      // same index, so 202, 302 and 402 must all have the shape of 102. This relies on each
      // uniform having exactly four pieces, asserted above.
      if (u == 0) {
        shapes.push_back(EnumName(shape->Shape()));
      } else {
        EXPECT_EQ(EnumName(shape->Shape()), shapes[static_cast<size_t>(i)]) << "one shape per piece";
      }
    }
  }
  EXPECT_EQ(shapes, (std::vector<std::string>{"Sphere", "Box", "Cylinder", "Capsule"}));
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(UniformsContentTest, ThePlayerWearsFourOutfitGroupsWithNamedPieces) {
  Template* player = Resources::Current().LoadTemplate("Characters/Player");
  ASSERT_NE(player, nullptr);
  // The bus is created before the character, so that components which look for it as they start
  // can find it.
  SceneObject::Create("Events")->AddComponent<EventManager>();
  SceneObject* hero = Instantiate(*player);
  ASSERT_NE(hero, nullptr);
  EXPECT_NE(hero->GetComponent<PlayerCharacterCustom>(), nullptr);
  auto* controller = hero->GetComponent<CharacterUniformsController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->uniformsParentNames, kTypes);
  EXPECT_EQ(controller->maxFailCountsVariable.Get(hero).ToInt32Rounded(), 3);
  // The outfit groups are looked up below the character's first child, so the model has to stay in
  // first place in the template.
  Transform* model = hero->GetTransform()->GetChild(0);
  ASSERT_NE(model, nullptr);
  for (const std::string& type : kTypes) {
    Transform* group = model->Find(type);
    ASSERT_NE(group, nullptr) << type;
    EXPECT_EQ(group->ChildCount(), 4u) << type;
  }
  // The stored references are what the design-time command rebuilds.
  ASSERT_NE(controller->localVariables.Get(), nullptr);
  // Names and object pointers are copied out here, because the rebuild below works on the same
  // variable list.
  std::vector<std::pair<std::string, Object*>> stored;
  for (const Variable& v : controller->localVariables->variables) stored.emplace_back(v.name, v.object.Get());
  // Four uniforms of four pieces give 16 references, each named by its type and body part, such as
  // "FireFighter-Head".
  ASSERT_EQ(stored.size(), 16u);
  EXPECT_EQ(stored[0].first, "FireFighter-Head");
  controller->UpdateReferences();
  std::vector<std::pair<std::string, Object*>> rebuilt;
  for (const Variable& v : controller->localVariables->variables) rebuilt.emplace_back(v.name, v.object.Get());
  // Names, objects and order must all match, so a renamed piece, a reference to another object or
  // a changed sequence fails here.
  EXPECT_EQ(rebuilt, stored);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(UniformsContentTest, TappingACardAnnouncesItsUniform) {
  auto* bus = SceneObject::Create("Events")->AddComponent<EventManager>();
  struct Heard {
    std::vector<std::string> types;
    void On(const BaseEvent& e) { types.push_back(dynamic_cast<const StringEvent&>(e).argument); }
  } heard;
  // This event name must equal the one stored in the card templates, otherwise no tap is heard and
  // the list stays empty.
  bus->RegisterForEvent<&Heard::On>("OnUniformSelected", &heard);
  for (const std::string& type : kTypes) {
    Template* card = Resources::Current().LoadTemplate("UI/Uniform Cards/" + type + " Card");
    ASSERT_NE(card, nullptr) << type;
    SceneObject* copy = Instantiate(*card);
    ASSERT_NE(copy->GetComponent<UniformSelector>(), nullptr);
    EXPECT_EQ(copy->GetComponent<UniformSelector>()->UniformType(), type);
    // The click is invoked on the button itself, so the path under test is the connection stored
    // in the card, from button to selector to bus.
    copy->GetComponent<Button>()->OnClick().Invoke();
  }
  // The earlier cards stay in the scene while later ones are tapped, so equality also shows that
  // each tap announces one uniform, its own.
  EXPECT_EQ(heard.types, kTypes);
  // A selector logs an error when it finds no mini-game asset, so the content must supply that
  // asset as well.
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kitout::test
