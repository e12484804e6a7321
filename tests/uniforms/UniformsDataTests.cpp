// The uniform catalogue: look-ups by exact type (the first entry of a type wins), membership of items,
// the judgement of equipment slots, and broken catalogue data reported with its file and pointer.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UniformsFixture.h"
#include "platform/engine/Assert.h"
#include "uniforms/UniformsData.h"
#include "uniforms/UniformTypeAttribute.h"
#include "uniforms/UniformsTypesDatabase.h"

namespace kitout::test {
namespace {

class UniformsDataTest : public UniformsFixture {
 protected:
  void SetUp() override {
    UniformsFixture::SetUp();
    WriteItems({{1, 4}, {2, 4}, {4, 4}});
    // "Police" appears twice: only the first entry (401, 402) is ever used.
    WriteUniforms({{"FireFighter", {101, 102, 103, 104}}, {"Police", {401, 402}}, {"Militar", {201, 202, 203}},
                   {"Police", {403, 404}}});
  }
  const UniformsData& Data() {
    const UniformsData* data = UniformsData::Instance();
    if (!data) throw std::runtime_error("no UniformsData asset");
    return *data;
  }
};

TEST_F(UniformsDataTest, LookUpsUseTheFirstEntryOfTheExactType) {
  const UniformsData& data = Data();
  EXPECT_EQ(Errors(), std::vector<std::string>{});
  const struct {
    const char* type;
    int32_t count;
    const UniformsData::Uniform* entry;
  } cases[] = {
      {"FireFighter", 4, &data.uniforms[0]}, {"Police", 2, &data.uniforms[1]}, {"Militar", 3, &data.uniforms[2]},
      {"police", 0, nullptr},                {"Paramedic", 0, nullptr},        {"", 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(data.GetUniform(c.type), c.entry);
    EXPECT_EQ(data.GetUniformItemsCount(c.type), c.count);
  }
  EXPECT_EQ(data.uniforms[1].Item(1).uuid, 402);
  EXPECT_TRUE(data.ValidateItem("Police", 402));
  EXPECT_FALSE(data.ValidateItem("Police", 403)) << "the second Police entry is never used";
  EXPECT_FALSE(data.ValidateItem("Paramedic", 101));
  EXPECT_FALSE(data.ValidateItem("FireFighter", 0));
}

TEST_F(UniformsDataTest, AnItemOutsideTheUniformIsAProgrammingError) {
  const UniformsData::Uniform& police = *Data().GetUniform("Police");
  SetAssertHandler([](std::string_view, std::string_view message, const char*, int) {
    throw std::logic_error(std::string(message));
  });
  EXPECT_THROW(police.Item(2), std::logic_error);
  EXPECT_THROW(police.Item(-1), std::logic_error);
  SetAssertHandler(nullptr);
}

TEST_F(UniformsDataTest, EquipmentIsJudgedOnlyByEquippedSlots) {
  const UniformsData& data = Data();
  // Each slot alone, for the chosen type FireFighter, and for a type without entry.
  const struct {
    EquipmentSlot slot;
    bool validated;  // ValidateItem(type, slot)
    bool fromUniform;
    int32_t wrong;
    int32_t right;
  } cases[] = {
      {{"Head", 101, true}, true, true, 0, 1},
      {{"Head", 101, false}, false, true, 0, 0},  // the uniform's own piece, not worn: neither
      {{"Head", 201, true}, false, false, 1, 0},
      {{"Head", 201, false}, false, false, 0, 0},  // a wrong piece not worn never counts
      {{"Head", 0, false}, false, false, 0, 0},
      {{"Feet", 999, true}, false, false, 1, 0},  // not in any catalogue: worn, so wrong
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.slot.itemID) + (c.slot.isEquipped ? " worn" : " off"));
    const std::vector<EquipmentSlot> one{c.slot};
    EXPECT_EQ(data.ValidateItem("FireFighter", c.slot), c.validated);
    EXPECT_EQ(data.ItemIsFromUniform("FireFighter", c.slot), c.fromUniform);
    EXPECT_EQ(data.CountOfWrongItems("FireFighter", one), c.wrong);
    EXPECT_EQ(data.ValidateItems("FireFighter", one), c.right);
    EXPECT_FALSE(data.ValidateItem("Paramedic", c.slot));
    EXPECT_FALSE(data.ItemIsFromUniform("Paramedic", c.slot));
    EXPECT_EQ(data.CountOfWrongItems("Paramedic", one), 0) << "an unknown type counts nothing";
    EXPECT_EQ(data.ValidateItems("Paramedic", one), 0);
  }
  const std::vector<EquipmentSlot> outfit{
      {"Head", 401, true}, {"Torso", 102, true}, {"Legs", 203, true}, {"Feet", 104, false}};
  EXPECT_EQ(data.CountOfWrongItems("FireFighter", outfit), 2);
  EXPECT_EQ(data.ValidateItems("FireFighter", outfit), 1);
  EXPECT_EQ(data.CountOfWrongItems("Police", outfit), 2);
  EXPECT_EQ(data.ValidateItems("Police", outfit), 1);
}

TEST_F(UniformsDataTest, BrokenCatalogueDataIsReportedWithItsFileAndPointer) {
  WriteUniforms({{"FireFighter", {101, 777}}, {"", {201}}});
  ASSERT_NE(UniformsData::Instance(), nullptr);
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          "Uniforms Data.asset.json#/fields/uniforms/0/items/1/uuid: no item with uuid 777 in the "
                          "inventory catalogue",
                          "Uniforms Data.asset.json#/fields/uniforms/1/type: a uniform needs a type"}));
  // The data is kept as it is: the holder of nothing is not counted as a member.
  EXPECT_EQ(UniformsData::Instance()->GetUniformItemsCount("FireFighter"), 2);
  EXPECT_FALSE(UniformsData::Instance()->ValidateItem("FireFighter", 777));
}

TEST_F(UniformsDataTest, UniformTypeFieldsAreMarkedAndOfferTheTypesDatabase) {
  EXPECT_TRUE(UniformTypeAttribute::IsMarked("Uniform", "type"));
  EXPECT_TRUE(UniformTypeAttribute::IsMarked("UniformSelector", "uniformType"));
  EXPECT_TRUE(UniformTypeAttribute::IsMarked("EnableByUniformType", "uniformType"));
  EXPECT_FALSE(UniformTypeAttribute::IsMarked("UniformSelector", "eventName"));
  EXPECT_TRUE(UniformTypeAttribute::Options().empty());
  Write("Uniform Types.asset.json",
        R"({"type": "UniformsTypesDatabase", "fields": {"uniformTypes": ["FireFighter", "Militar", "Paramedic", "Police"]}})");
  // A fresh run: a run that found no asset does not search again.
  m_engine.reset();
  m_engine = std::make_unique<Engine>();
  m_resources = &Resources::Install(engine(), m_root);
  EXPECT_EQ(UniformTypeAttribute::Options(), (std::vector<std::string>{"FireFighter", "Militar", "Paramedic", "Police"}));
}

}  // namespace
}  // namespace kitout::test
