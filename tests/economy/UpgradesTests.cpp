// Upgrades: price and amount from their curves per level (not capped), the level kept under its key,
// purchases paid with money, shop rows, and amounts written into scene objects by member path.
#include <gtest/gtest.h>

#include "economy/CurrencyController.h"
#include "economy/UpgradeAffordability.h"
#include "economy/UpgradeUIController.h"
#include "economy/UpgradesController.h"
#include "economy/UpgradesData.h"
#include "economy/UpgradesManager.h"
#include "platform/script/Character.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "support/GameFixture.h"
#include "ui/UIAtlasController.h"

namespace kitout {
namespace {

// A value type inside TestCar rather than a component, so a path such as "engine.power" has to go
// through two members. Its type name also turns up in the error expected for a missing member.
struct TestEngine {
  float power = 0.0f;
  int32_t gears = 0;
};

// Target for the member path tests. It offers a float, an integer, a nested record and a getter,
// so conversion, nesting and refusal can each be tried on one object.
class TestCar : public Component {
 public:
  TestEngine engine;
  float topSpeed = 0.0f;
  int32_t armor = 0;
  // Registered below as a property with a getter and no setter, which is what makes a write to
  // "Weight" fail as read-only.
  float Weight() const { return 1.0f; }
};

// Builds one upgrade whose level is stored under `key`. The curves run over time 0 to 1, and a
// level is looked up at level / maxLevels: with the default of 10, level 5 reads the curve at 0.5.
UpgradesData::UpgradeTypeData MakeUpgrade(std::string key, Curve price, Curve amount, bool isInteger = false,
                                          int32_t maxLevels = 10) {
  UpgradesData::UpgradeTypeData u;
  u.levelKey = key;
  u.name = key + " name";
  u.isInteger = isInteger;
  u.amountCurve = std::move(amount);
  u.upgradePriceCurve = std::move(price);
  u.maxUpgradeLevels = maxLevels;
  return u;
}

// Gives each test two upgrades and a fresh purse of 1000. "speed" costs 100 at level 0 and 90 more
// per level, with amounts from 8 rising by 0.5; "armor" is an integer upgrade that costs 150 at
// level 0 and 15 more per level. The sums in the tests below rest on these numbers.
class UpgradesTest : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    TypeRegistry& r = TypeRegistry::Default();
    // The second string is the full type name, which
    // BrokenPathIsReportedAndEndsTheRemainingEntries expects word for word in its messages. The
    // field names are the segments that member paths are matched against.
    r.Record<TestEngine>("TestEngine", "Tests.TestEngine").Field("power", &TestEngine::power).Field("gears", &TestEngine::gears);
    r.Class<TestCar>("TestCar", "Tests.TestCar")
        .Field("engine", &TestCar::engine)
        .Field("topSpeed", &TestCar::topSpeed)
        .Field("armor", &TestCar::armor)
        .Property("Weight", &TestCar::Weight);
    currency = SceneObject::Create("Currency")->AddComponent<CurrencyController>();
    data = std::make_unique<UpgradesData>();
    data->upgradeDataList.push_back(MakeUpgrade("speed", Curve::Linear(0, 100, 1, 1000), Curve::Linear(0, 8, 1, 13)));
    data->upgradeDataList.push_back(MakeUpgrade("armor", Curve::Linear(0, 150, 1, 300), Curve::Linear(0, 1, 1, 11), true));
    // Run by hand because this asset is built in code and not loaded. It has to come after the
    // list is filled, and again when a test adds an entry; changes made to an entry in place need
    // no second call.
    data->OnAfterLoad();
    manager = SceneObject::Create("Upgrades")->AddComponent<UpgradesManager>();
    // The manager gets a plain pointer while the fixture keeps ownership, so `data` has to outlive
    // the manager. TearDown keeps to that order.
    manager->upgradesData = data.get();
  }

  void TearDown() override {
    m_engine.reset();  // before the asset the run refers to
    data.reset();
    GameFixture::TearDown();
  }

  CurrencyController* currency = nullptr;
  UpgradesManager* manager = nullptr;
  std::unique_ptr<UpgradesData> data;
};

TEST_F(UpgradesTest, PriceFollowsTheCurvePerLevelWithoutACap) {
  // With 10 levels, level 5 reads the curves at 0.5: 100 + 900 * 0.5 = 550 and 8 + 5 * 0.5 = 10.5.
  // Level 12 reads at 1.2, past the last key, and gets the end values, while the level itself is
  // still reported as 12.
  struct Case {
    int32_t level;
    int32_t price;
    float amount;
  };
  // Past the last key the curve holds its end value (its own behaviour after the keys).
  for (const Case c : {Case{0, 100, 8.0f}, Case{5, 550, 10.5f}, Case{10, 1000, 13.0f}, Case{12, 1000, 13.0f}}) {
    SCOPED_TRACE(c.level);
    Store().SetInt("speed", c.level);
    EXPECT_EQ(manager->GetUpgradePrice("speed"), c.price);
    EXPECT_EQ(data->GetCarWeaponUpgradePrice("speed"), c.price);
    EXPECT_FLOAT_EQ(manager->GetUpgradeValue("speed"), c.amount);
    EXPECT_EQ(manager->GetUpgradeLevel("speed"), c.level);
  }
  // A curve that keeps rising past its end keeps raising the price.
  data->upgradeDataList[0].upgradePriceCurve.SetPostWrapMode(CurveWrapMode::Loop);
  Store().SetInt("speed", 12);
  EXPECT_EQ(manager->GetUpgradePrice("speed"), 280);
}

TEST_F(UpgradesTest, IntegerAmountsRoundHalfToEven) {
  struct Case {
    float curveValue;
    float amount;
  };
  // The ties tell the rounding rules apart: rounding half away from zero would turn 2.5 into 3,
  // and truncation would turn -1.5 into -1. The 2.6 case shows that values off the tie go to the
  // nearest integer.
  for (const Case c : {Case{2.5f, 2.0f}, Case{3.5f, 4.0f}, Case{-1.5f, -2.0f}, Case{2.6f, 3.0f}}) {
    // A constant curve gives the same value at any level, so the stored level plays no part here.
    data->upgradeDataList[1].amountCurve = Curve::Constant(0, 1, c.curveValue);
    EXPECT_FLOAT_EQ(manager->GetUpgradeAmount("armor"), c.amount) << c.curveValue;
  }
  data->upgradeDataList[0].amountCurve = Curve::Constant(0, 1, 2.5f);
  EXPECT_FLOAT_EQ(manager->GetUpgradeAmount("speed"), 2.5f);  // not an integer upgrade
}

TEST_F(UpgradesTest, PurchasePaysAndKeepsTheLevelAcrossALaunch) {
  // Keeps the arguments of each announcement in order, so the test can check the values sent as
  // well as how many there were.
  std::vector<std::tuple<std::string, float, int32_t>> heard;
  manager->OnUpgraded.Add([&](const std::string& k, float a, int32_t l) { heard.emplace_back(k, a, l); });
  // Level 0 costs 100, leaving 900 of 1000. The announcement carries the new state, level 1 with
  // amount 8.5, and the next price is 100 + 90 = 190.
  EXPECT_TRUE(manager->TryPurchaseUpgrade("speed"));
  EXPECT_EQ(currency->CurrentMoney(), 900);
  EXPECT_EQ(Store().GetInt("speed"), 1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], std::make_tuple(std::string("speed"), 8.5f, 1));
  EXPECT_EQ(manager->GetUpgradePrice("speed"), 190);

  ASSERT_TRUE(currency->Substract(800));  // 100 left, the next level costs 190
  EXPECT_FALSE(manager->TryPurchaseUpgrade("speed"));
  EXPECT_EQ(currency->CurrentMoney(), 100);
  EXPECT_EQ(Store().GetInt("speed"), 1);
  ASSERT_EQ(heard.size(), 2u);  // a refused attempt is announced too, with the unchanged values
  EXPECT_EQ(heard[1], std::make_tuple(std::string("speed"), 8.5f, 1));

  // An unknown key is refused but still announced, so listeners have to compare the key before
  // they act. Price and value both read as 0, so a price of 0 alone does not mean that an upgrade
  // is free.
  EXPECT_FALSE(manager->TryPurchaseUpgrade("wings"));
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_EQ(manager->GetUpgradePrice("wings"), 0);
  EXPECT_EQ(manager->GetUpgradeValue("wings"), 0.0f);
  EXPECT_FALSE(data->PurchaseCarUpgradeForWeapon("wings"));

  Step();
  Relaunch();
  // The fixture owns `data`, so it can still be asked after the relaunch. The level comes from the
  // store under the key "speed", not from the asset.
  EXPECT_EQ(data->GetUpgrade("speed")->CurrentLevel(), 1);
}

TEST_F(UpgradesTest, AvailabilityLooksForAnyAffordableUpgrade) {
  data->upgradeDataList[0].upgradePriceCurve = Curve::Constant(0, 1, 150);
  data->upgradeDataList[1].upgradePriceCurve = Curve::Constant(0, 1, 99);
  // 99 is exactly the armor price and below the speed price of 150, so one affordable entry is
  // enough and a price equal to the money counts as affordable. With 98 neither can be bought.
  ASSERT_TRUE(currency->Substract(901));  // 99 left
  EXPECT_TRUE(manager->NewUpgradeAvailable());
  ASSERT_TRUE(currency->Substract(1));
  EXPECT_FALSE(data->CheckIfUpgradesAreAvailableForPurchase());
  UpgradesData empty;
  EXPECT_FALSE(empty.CheckIfUpgradesAreAvailableForPurchase());
}

TEST_F(UpgradesTest, FirstEntryOfARepeatedKeyWins) {
  // The repeated entry costs 1 and the first one 100, so the price shows which of them answers.
  // The list holds three entries, but GetUpgrades gives one per key, in list order.
  data->upgradeDataList.push_back(MakeUpgrade("speed", Curve::Constant(0, 1, 1), Curve::Constant(0, 1, 99)));
  data->OnAfterLoad();
  EXPECT_EQ(manager->GetUpgradePrice("speed"), 100);
  const auto all = data->GetUpgrades();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].first, "speed");
  EXPECT_EQ(all[1].first, "armor");
  EXPECT_TRUE(data->UpgradeExists("armor"));
  EXPECT_TRUE(all[0].second->IsName("speed name"));
  EXPECT_FALSE(all[0].second->IsName("Speed name"));
}

TEST_F(UpgradesTest, ShopRowShowsItsUpgradeAndBuysOnAPress) {
  SceneObject* row = SceneObject::Create("Row");
  // The row stays off until its fields are set, because it fills its texts and starts listening
  // when it is switched on. The later tests that build a row or a controller do the same.
  row->SetActive(false);
  auto* button = row->AddComponent<Button>();
  auto* ui = row->AddComponent<UpgradeUIController>();
  ui->upgradeName = "speed";
  ui->amountSubFix = " m/s";
  ui->upgradeCurrentAmountText = SceneObject::Create("Amount")->AddComponent<Text>();
  ui->currentUpgradePriceText = SceneObject::Create("Price")->AddComponent<Text>();
  ui->currentLevelText = SceneObject::Create("Level")->AddComponent<Text>();
  row->SetActive(true);
  EXPECT_EQ(ui->upgradeCurrentAmountText->GetText(), "8.00 m/s");
  EXPECT_EQ(ui->currentUpgradePriceText->GetText(), "$100");
  EXPECT_EQ(ui->currentLevelText->GetText(), "Lv 0");

  button->Press();
  EXPECT_EQ(ui->upgradeCurrentAmountText->GetText(), "8.50 m/s");
  EXPECT_EQ(ui->currentUpgradePriceText->GetText(), "$190");
  EXPECT_EQ(ui->currentLevelText->GetText(), "Lv 1");

  // 900 is left and armor costs 150, so this purchase succeeds and is announced. The row has to
  // filter by key, or it would show armor's next price of 165.
  manager->TryPurchaseUpgrade("armor");  // another upgrade: the row ignores it
  EXPECT_EQ(ui->currentUpgradePriceText->GetText(), "$190");
  // Calls the handler directly with values that no real upgrade here has, so a missing key check
  // would show up as 42 in the text.
  ui->OnUpgraded("armor", 42.0f, 7);
  EXPECT_EQ(ui->upgradeCurrentAmountText->GetText(), "8.50 m/s");

  row->SetActive(false);
  // The 750 left would cover the price of 190, so only the missing listener can keep the level at
  // 1.
  button->Press();  // not listening while disabled
  EXPECT_EQ(Store().GetInt("speed"), 1);
}

TEST_F(UpgradesTest, ShopRowShowsItsIconFromTheInterfaceAtlas) {
  auto pictures = std::make_shared<SpriteAtlas>("UI");
  const SpritePtr boot = std::make_shared<Sprite>("speed", nullptr);
  ASSERT_TRUE(pictures->Add(boot));
  SceneObject::Create("Atlas")->AddComponent<UIAtlasController>()->uiAtlas = pictures;
  struct Case {
    const char* spriteName;
    SpritePtr shown;
  };
  for (const Case& c : {Case{"speed", boot}, Case{"nothing by that name", nullptr}}) {
    SCOPED_TRACE(c.spriteName);
    SceneObject* row = SceneObject::Create("Row");
    row->SetActive(false);
    row->AddComponent<Button>();
    auto* ui = row->AddComponent<UpgradeUIController>();
    ui->upgradeName = "speed";
    ui->iconSpriteName = c.spriteName;
    ui->iconImage = SceneObject::Create("Icon")->AddComponent<Image>();
    // The placeholder separates "set to none" from "left alone": with a name the atlas does not
    // hold, the old picture must be cleared, not kept.
    ui->iconImage->SetSprite(std::make_shared<Sprite>("placeholder", nullptr));
    row->SetActive(true);
    EXPECT_EQ(ui->iconImage->GetSprite(), c.shown);
  }
}

// The buy button looks affordable exactly while the money covers the price, follows every change of
// the money, and reports each refused attempt of its own upgrade once.
TEST_F(UpgradesTest, BuyButtonGreysWhenUnaffordableAndReportsRefusedPurchases) {
  SceneObject* row = SceneObject::Create("Row");
  row->SetActive(false);
  auto* button = row->AddComponent<Button>();
  auto* image = row->AddComponent<Image>();
  // UpgradeUIController does the buying when the button is pressed, while UpgradeAffordability
  // tints the image and reports refusals. Each has its own upgradeName, and both must name the
  // same upgrade.
  row->AddComponent<UpgradeUIController>()->upgradeName = "speed";
  auto* look = row->AddComponent<UpgradeAffordability>();
  look->upgradeName = "speed";
  int refused = 0;
  look->onPurchaseRefused.AddListener([&refused] { ++refused; });
  row->SetActive(true);
  const Color bright = look->affordableColor, dim = look->unaffordableColor;
  // If both colours were equal, the checks below would pass whatever the row did.
  ASSERT_NE(bright, dim);
  EXPECT_EQ(image->GetColor(), bright) << "1000 covers 100";

  ASSERT_TRUE(currency->Substract(950));
  EXPECT_EQ(image->GetColor(), dim) << "50 does not";
  button->Press();
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(manager->GetUpgradeLevel("speed"), 0);
  // With 50 left, armor at 150 is refused and announced as well. The count must stay at 1, since
  // this row stands for "speed".
  manager->TryPurchaseUpgrade("armor");  // another upgrade's refusal
  EXPECT_EQ(refused, 1);

  currency->Add(500, false);
  EXPECT_EQ(image->GetColor(), bright);
  button->Press();  // 550 pays 100
  EXPECT_EQ(manager->GetUpgradeLevel("speed"), 1);
  EXPECT_EQ(refused, 1) << "a purchase is no refusal";
  EXPECT_EQ(image->GetColor(), bright) << "450 covers the next price, 190";
  button->Press();  // 260 left: the third level costs 280
  EXPECT_EQ(manager->GetUpgradeLevel("speed"), 2);
  EXPECT_EQ(image->GetColor(), dim);
  button->Press();
  EXPECT_EQ(refused, 2);
  EXPECT_EQ(currency->CurrentMoney(), 260);
}

TEST_F(UpgradesTest, AmountTextInvertsAndShowsPercentages) {
  // Used without a scene object, as the text helpers need nothing but the controller's own
  // settings.
  UpgradeUIController ui;
  ui.invertAmountValue = true;
  // Inverting shows 1 / amount, so 0.5 reads as 2.00.
  EXPECT_EQ(ui.AmountText(0.5f), "2.00");
  ui.invertAmountValue = false;
  ui.showAsPercent = true;
  ui.amountSubFix = "%";
  EXPECT_EQ(ui.AmountText(1.25f), "125.00%");
  ui.basePercentValue = 2.0f;
  // The percentage is relative to basePercentValue: 1.0 / 2.0 gives 50.00%, where the base in
  // force before gave 125.00% for 1.25.
  EXPECT_EQ(ui.AmountText(1.0f), "50.00%");
  EXPECT_EQ(ui.PriceText(12'345), "$12.3K");
  EXPECT_EQ(ui.LevelText(3), "Lv 3");
}

TEST_F(UpgradesTest, ControllerWritesAmountsThroughMemberPaths) {
  auto* car = SceneObject::Create("Car")->AddComponent<TestCar>();
  auto* runner = SceneObject::Create("Runner")->AddComponent<Character>();
  // An integer upgrade would hand over -1.7 already rounded to -2. With that switched off, the
  // entry's own flag does the conversion, and the -1 expected below can only come from truncation.
  data->upgradeDataList[1].isInteger = false;
  data->upgradeDataList[1].amountCurve = Curve::Constant(0, 1, -1.7f);
  SceneObject* holder = SceneObject::Create("Controller");
  holder->SetActive(false);
  auto* controller = holder->AddComponent<UpgradesController>();
  using Entry = DriveableUpgradeProperty::FieldWithUpgradeSettingsKey;
  // Each entry holds the target, the member path, the upgrade key and whether to convert to an
  // integer. The three incomplete entries at the end must be passed over without an exception,
  // which the log check at the end of the test confirms.
  controller->driveableProperty.m_Fields = {
      Entry{car, "topSpeed", "speed", false},
      Entry{car, "engine.power", "speed", false},  // a record held by value, written back
      Entry{car, "armor", "armor", true},          // -1.7 truncated towards zero
      Entry{runner, "speed", "speed", false},
      Entry{car, "", "speed", false},              // skipped: no path
      Entry{nullptr, "topSpeed", "speed", false},  // skipped: no target
      Entry{car, "topSpeed", "", false},           // skipped: no key
  };
  holder->SetActive(true);
  EXPECT_FLOAT_EQ(car->topSpeed, 8.0f);
  EXPECT_FLOAT_EQ(car->engine.power, 8.0f);
  EXPECT_EQ(car->armor, -1);
  EXPECT_FLOAT_EQ(runner->speed, 8.0f);

  manager->TryPurchaseUpgrade("speed");  // every announcement re-applies
  EXPECT_FLOAT_EQ(car->topSpeed, 8.5f);
  EXPECT_FLOAT_EQ(runner->speed, 8.5f);

  holder->SetActive(false);
  holder->SetActive(true);  // enabled again: still one subscription
  int applies = 0;
  manager->OnUpgraded.Add([&](const std::string&, float, int32_t) { ++applies; });
  // One subscription is the controller's and the other is the counting lambda. A controller that
  // subscribed again on each enabling would make it 3.
  EXPECT_EQ(manager->OnUpgraded.Count(), 2u);

  Object::Destroy(holder);
  // Destruction is deferred, so the controller's subscription is gone only after a frame has run.
  Step();
  EXPECT_EQ(manager->OnUpgraded.Count(), 1u);
  // This purchase succeeds, 190 out of 900, and brings the amount to 9.0. The car staying at 8.5
  // shows that nobody applied it.
  manager->TryPurchaseUpgrade("speed");  // the destroyed controller is not reached
  EXPECT_EQ(applies, 1);
  EXPECT_FLOAT_EQ(car->topSpeed, 8.5f);
  EXPECT_TRUE(log().Messages(LogLevel::Exception).empty());
}

TEST_F(UpgradesTest, BrokenPathIsReportedAndEndsTheRemainingEntries) {
  struct Case {
    const char* path;
    const char* message;
  };
  // One path names a member that does not exist inside the record, the other a property without a
  // setter. The first message names the record's type, the second the object and its component
  // type.
  for (const Case c : {Case{"engine.horsepower", "Member 'horsepower' on target Tests.TestEngine is neither a field nor property"},
                       Case{"Weight", "Property 'Weight' on target Car (Tests.TestCar) is readonly"}}) {
    SCOPED_TRACE(c.path);
    // The check below compares the whole list of exceptions, so the message from the previous case
    // has to go first.
    log().Clear();
    auto* car = SceneObject::Create("Car")->AddComponent<TestCar>();
    auto* controller = SceneObject::Create("Controller")->AddComponent<UpgradesController>();
    using Entry = DriveableUpgradeProperty::FieldWithUpgradeSettingsKey;
    // The broken entry sits in the middle on purpose: the entry before it keeps its written value,
    // as nothing is rolled back, and the one after it is not reached. Armor would be 1 at level 0,
    // so 0 proves the stop.
    controller->driveableProperty.m_Fields = {Entry{car, "topSpeed", "speed", false}, Entry{car, c.path, "speed", false},
                                              Entry{car, "armor", "armor", true}};
    EXPECT_FALSE(controller->ApplyValues());
    EXPECT_FLOAT_EQ(car->topSpeed, 8.0f);
    EXPECT_EQ(car->armor, 0);  // after the broken entry: not applied
    EXPECT_EQ(log().Messages(LogLevel::Exception), std::vector<std::string>{c.message});
  }
}

TEST_F(UpgradesTest, UpgradesFromContent) {
  // The tangents equal the slope between the two keys, 4 for the amount and 600 for the price,
  // which makes both curves straight lines. Level 2 of 4 reads them at 0.5: 200 + 300 = 500 and 8
  // + 2 = 10.
  Write("Economy/Upgrades.asset.json", R"({"type": "UpgradesData", "fields": {"upgradeDataList": [
    {"levelKey": "RunSpeed", "name": "Run speed", "maxUpgradeLevels": 4,
     "amountCurve": {"keys": [{"time": 0, "value": 8, "outTangent": 4}, {"time": 1, "value": 12, "inTangent": 4}]},
     "upgradePriceCurve": {"keys": [{"time": 0, "value": 200, "outTangent": 600}, {"time": 1, "value": 800, "inTangent": 600}]}}]}})");
  auto* loaded = Resources::Current().Load<UpgradesData>("Economy/Upgrades");
  ASSERT_NE(loaded, nullptr);
  manager->upgradesData = loaded;
  Store().SetInt("RunSpeed", 2);
  EXPECT_EQ(manager->GetUpgradePrice("RunSpeed"), 500);
  EXPECT_FLOAT_EQ(manager->GetUpgradeValue("RunSpeed"), 10.0f);
}

}  // namespace
}  // namespace kitout
