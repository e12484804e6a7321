// The weekly salary: sources found by type name, the count-up, and the flying notes that each pay
// their share as they reach the money counter.
#include <gtest/gtest.h>

#include "economy/CurrencyController.h"
#include "economy/EconomyActions.h"
#include "economy/LevelSalarySource.h"
#include "economy/SalaryManager.h"
#include "economy/WeeklySalaryCashUIController.h"
#include "platform/script/GlobalVariablesManager.h"
#include "platform/script/LocalizedString.h"
#include "platform/ui/Text.h"
#include "support/GameFixture.h"
#include "support/UiTestUtil.h"

namespace kitout {
namespace {

// A salary source of the tests, registered under its type name.
class TestSalarySource : public Component {
 public:
  int32_t week = 0;
  int32_t WeekSalary() const { return week; }
  static TestSalarySource* Instance() { return FindObjectOfType<TestSalarySource>(); }
};

class SalaryTest : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    PrepareRun();
  }

  void PrepareRun() {
    TypeRegistry::Default()
        .Class<TestSalarySource>("TestSalarySource", "Tests.TestSalarySource")
        .Property("WeekSalary", &TestSalarySource::WeekSalary)
        .StaticValue("Instance", &TestSalarySource::Instance);
    Variable salary;
    salary.name = "salary";
    salary.type = VariableType::Number;
    GlobalVariablesManager::Instance()->Define(salary);
    Localization::Current().SetTable({{"WeeklySalary", "Salary: {0}"}});
    SceneObject::Create("Currency")->AddComponent<CurrencyController>();
  }

  SalaryManager* MakeManager(std::vector<std::string> names) {
    auto* manager = SceneObject::Create("Salary")->AddComponent<SalaryManager>();
    manager->unlockableDataNames = std::move(names);
    manager->SalaryVariable.name = "salary";
    return manager;
  }

  // The payout element (400 x 300 at the canvas centre) with `icons` notes under it and the money
  // counter in the top right corner; switched off until the test enables it.
  WeeklySalaryCashUIController* MakePayout(int icons) {
    Canvas* canvas = test::MakeCanvas();
    RectTransform* counter = test::MakeRect(canvas->GetTransform(), "Counter", {100, 40}, {150, 400});
    RectTransform* panel = test::MakeRect(canvas->GetTransform(), "Panel", {400, 300});
    panel->Owner()->SetActive(false);
    auto* payout = panel->Owner()->AddComponent<WeeklySalaryCashUIController>();
    for (int i = 0; i < icons; ++i) {
      RectTransform* note = test::MakeRect(panel->GetTransform(), "Note " + std::to_string(i), {40, 20});
      note->Owner()->SetActive(false);
      payout->_cashIconList.push_back(note);
    }
    payout->_targetTransform = counter;
    payout->_figureText = test::MakeRect(panel->GetTransform(), "Figure", {200, 50})->Owner()->AddComponent<Text>();
    payout->_salaryVariable.name = "salary";
    payout->_targetKey.key = "WeeklySalary";
    return payout;
  }

  static double Salary() { return GlobalVariablesManager::Instance()->Get("salary").ToDouble(); }
};

TEST_F(SalaryTest, DefaultSourcesAreMissingAndTheWindowShowsZero) {
  SalaryManager* manager = MakeManager({"RankingData", "DispatchData", "OfficeIdleData"});
  EXPECT_EQ(SalaryManager::Instance()->unlockableDataNames, (std::vector<std::string>{"RankingData", "DispatchData", "OfficeIdleData"}));
  EXPECT_EQ(manager->CurrentSalary(), 0);
  ASSERT_TRUE(GlobalVariablesManager::Instance()->Set("salary", 77.0));
  WeeklySalaryCashUIController* payout = MakePayout(10);
  payout->Owner()->SetActive(true);  // publishes the salary, then shows it
  EXPECT_EQ(Salary(), 0.0);
  EXPECT_EQ(payout->_Prototype, "Salary: {0}");
  EXPECT_EQ(payout->_figureText->GetText(), "Salary: 0");
}

TEST_F(SalaryTest, SourcesAreSummedByTypeName) {
  SceneObject::Create("Source")->AddComponent<TestSalarySource>()->week = 120;
  SalaryManager* manager = MakeManager({"TestSalarySource", "Nope", "Tests.TestSalarySource", "LevelSalarySource"});
  // The level source has no asset in this content: it contributes 0.
  EXPECT_EQ(manager->CurrentSalary(), 240);
  ActionPopulateSalary populate;
  ActionContext context;
  EXPECT_TRUE(populate.InstantExecute(context));
  EXPECT_EQ(Salary(), 240.0);
}

TEST_F(SalaryTest, LevelSourceGrowsWithTheLevelCounterAndTheBonus) {
  Write("Economy/LevelSalary.asset.json",
        R"({"type": "LevelSalarySource", "fields": {"baseSalary": 200, "salaryPerLevel": 50, "salaryBonus": 1.5}})");
  Variable level;
  level.name = "CurrentLevel";
  level.type = VariableType::Number;
  GlobalVariablesManager::Instance()->Define(level);
  SalaryManager* manager = MakeManager({"LevelSalarySource"});
  struct Case {
    double level;
    int32_t salary;
  };
  for (const Case c : {Case{0, 300}, Case{1, 375}, Case{4, 600}, Case{-3, 300}}) {
    SCOPED_TRACE(c.level);
    ASSERT_TRUE(GlobalVariablesManager::Instance()->Set("CurrentLevel", c.level));
    EXPECT_EQ(manager->CurrentSalary(), c.salary);
  }
}

TEST_F(SalaryTest, PayoutCountsUpThenEachNotePaysItsShareOnArrival) {
  for (const bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "skip" : "complete");
    Relaunch();
    PrepareRun();
    SceneObject::Create("Source")->AddComponent<TestSalarySource>()->week = 500;
    MakeManager({"TestSalarySource"});
    WeeklySalaryCashUIController* payout = MakePayout(10);
    int complete = 0, skipped = 0;
    payout->onMoneyDispatchLvlComplete.AddListener([&] { ++complete; });
    payout->onMoneyDispatchLvlSkip.AddListener([&] { ++skipped; });
    payout->Owner()->SetActive(true);
    EXPECT_EQ(payout->_figureText->GetText(), "Salary: 500");
    payout->SetSkippableState(skip);

    CurrencyController* currency = CurrencyController::Instance();
    const int32_t start = currency->CurrentMoney();  // the second run reads what the first one paid
    std::vector<std::pair<float, int32_t>> payments;  // (time since the count started, balance)
    float now = 0.0f;
    currency->OnCurrencyChanged.Add([&](int32_t balance) { payments.emplace_back(now, balance); });
    payout->MoneyTweenText(2);
    const float dt = 0.01f;
    for (; now < 0.5f; now += dt) Step(1, dt);
    const std::string half = payout->_figureText->GetText();
    EXPECT_NE(half, "Salary: 500");
    EXPECT_NE(half, "Salary: 1000");
    for (; now < 1.02f; now += dt) Step(1, dt);
    EXPECT_EQ(payout->_figureText->GetText(), "Salary: 1000");
    int shown = 0;
    for (const auto& note : payout->_cashIconList) shown += note->Owner()->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 5);  // 10 icons / 2: all leave together
    EXPECT_TRUE(payments.empty());
    for (; now < 5.0f; now += dt) Step(1, dt);

    ASSERT_EQ(payments.size(), 5u);
    for (size_t i = 0; i < payments.size(); ++i) {
      EXPECT_EQ(payments[i].second, start + 200 * static_cast<int32_t>(i + 1));
      // flight 0.1..0.73 s, then 0.1 + 0.25 punch + 0.1325 + 0.6 to the counter
      EXPECT_GE(payments[i].first, 1.0f + 0.1f + 1.0825f - dt);
      EXPECT_LE(payments[i].first, 1.0f + 0.73f + 1.0825f + 3 * dt);
    }
    EXPECT_EQ(complete, skip ? 0 : 1);
    EXPECT_EQ(skipped, skip ? 1 : 0);
    for (const auto& note : payout->_cashIconList) EXPECT_FALSE(note->Owner()->ActiveSelf());
  }
}

TEST_F(SalaryTest, EndCallbacksWaitForTheCloseDelayAfterTheLastNote) {
  SceneObject::Create("Source")->AddComponent<TestSalarySource>()->week = 1001;
  MakeManager({"TestSalarySource"});
  WeeklySalaryCashUIController* payout = MakePayout(10);
  payout->closeDelay = 0.5f;
  payout->Owner()->SetActive(true);
  float lastPayment = -1.0f, ended = -1.0f, now = 0.0f;
  CurrencyController::Instance()->OnCurrencyChanged.Add([&](int32_t) { lastPayment = now; });
  payout->onMoneyDispatchLvlComplete.AddListener([&] { ended = now; });
  payout->MoneyTweenText(1);
  for (; now < 5.0f; now += 0.01f) Step(1, 0.01f);
  // 10 notes of 1001 / 10 = 100: the remainder is not paid.
  EXPECT_EQ(CurrencyController::Instance()->CurrentMoney(), 1000 + 1000);
  ASSERT_GE(ended, 0.0f);
  EXPECT_NEAR(ended - lastPayment, 0.5f, 0.03f);
}

TEST_F(SalaryTest, MultiplierWithoutNotesPaysAtOnceAndStillEnds) {
  SceneObject::Create("Source")->AddComponent<TestSalarySource>()->week = 300;
  MakeManager({"TestSalarySource"});
  for (const int32_t m : {0, 11}) {
    SCOPED_TRACE(m);
    WeeklySalaryCashUIController* payout = MakePayout(10);
    payout->Owner()->SetActive(true);
    const int32_t before = CurrencyController::Instance()->CurrentMoney();
    int ended = 0;
    payout->onMoneyDispatchLvlComplete.AddListener([&] { ++ended; });
    payout->MoneyTweenText(m);
    Step(300, 0.01f);
    EXPECT_EQ(CurrencyController::Instance()->CurrentMoney(), before + 300 * m);
    EXPECT_EQ(ended, 1);
  }
}

TEST_F(SalaryTest, MultiplierActionStartsThePayout) {
  SceneObject::Create("Source")->AddComponent<TestSalarySource>()->week = 100;
  MakeManager({"TestSalarySource"});
  WeeklySalaryCashUIController* payout = MakePayout(4);
  payout->Owner()->SetActive(true);
  ActionSetWeeklySalaryMultiplier action;
  action.weeklySalaryCashUIController = payout;
  action.multiplier.value = 2.0f;
  ActionContext context;
  EXPECT_TRUE(action.InstantExecute(context));
  Step(400, 0.01f);
  EXPECT_EQ(CurrencyController::Instance()->CurrentMoney(), 1200);
}

// A payout is paid in full whenever it is cut short: settled during the count-up, while notes fly, or
// after the last one (nothing left), the money ends at the whole payout, the notes are called back and
// the end callbacks still run once, closeDelay after the settling.
TEST_F(SalaryTest, SettlingPaysTheRestOfThePayoutAtOnce) {
  struct Case {
    float settleAt;  // seconds after the payout started
    const char* when;
  };
  for (const Case c : {Case{0.5f, "counting"}, Case{1.3f, "notes leaving"}, Case{2.3f, "notes arriving"},
                       Case{4.0f, "all paid"}}) {
    SCOPED_TRACE(c.when);
    Relaunch();
    PrepareRun();
    SceneObject::Create("Source")->AddComponent<TestSalarySource>()->week = 500;
    MakeManager({"TestSalarySource"});
    WeeklySalaryCashUIController* payout = MakePayout(10);
    payout->closeDelay = 0.5f;
    int ended = 0;
    payout->onMoneyDispatchLvlComplete.AddListener([&] { ++ended; });
    payout->Owner()->SetActive(true);
    CurrencyController* currency = CurrencyController::Instance();
    const int32_t start = currency->CurrentMoney();
    payout->MoneyTweenText(2);
    float now = 0.0f;
    for (; now < c.settleAt; now += 0.01f) Step(1, 0.01f);
    const int32_t before = currency->CurrentMoney();
    payout->SettlePayout();
    EXPECT_EQ(currency->CurrentMoney(), start + 1000) << "paid " << before - start << " before settling";
    EXPECT_FALSE(payout->PayoutRunning());
    EXPECT_EQ(payout->_figureText->GetText(), "Salary: 1000");
    for (const auto& note : payout->_cashIconList) EXPECT_FALSE(note->Owner()->ActiveSelf());
    for (; now < 8.0f; now += 0.01f) Step(1, 0.01f);
    EXPECT_EQ(currency->CurrentMoney(), start + 1000) << "nothing paid twice";
    EXPECT_EQ(ended, 1);
    payout->SettlePayout();
    EXPECT_EQ(currency->CurrentMoney(), start + 1000) << "settling with nothing running pays nothing";
  }
}

// Leaving the scene while the notes fly (the player taps on to the next level) pays them before the
// scene's objects go: the stored money has the whole payout.
TEST_F(SalaryTest, UnloadingTheSceneSettlesThePayout) {
  engine().Scenes().RegisterSceneBuilder("Next", [](Scene&) {});
  SceneObject::Create("Source")->AddComponent<TestSalarySource>()->week = 300;
  MakeManager({"TestSalarySource"});
  WeeklySalaryCashUIController* payout = MakePayout(10);
  payout->Owner()->SetActive(true);
  const int32_t start = CurrencyController::Instance()->CurrentMoney();
  payout->MoneyTweenText(1);
  Step(250, 0.01f);  // the count-up, and the first notes at the counter
  const int64_t paid = CurrencyController::Instance()->CurrentMoney() - start;
  EXPECT_GT(paid, 0);
  EXPECT_LT(paid, 300) << "notes still on their way";
  ASSERT_TRUE(engine().Scenes().LoadScene("Next"));
  engine().FlushDeferred();
  EXPECT_EQ(Store().GetInt("Money", 0), start + 300);
  EXPECT_EQ(Store().GetInt("TotalRevenue", 0), 300);
}

// The reward window's offer: with onePayoutPerShow every payout call after the first does nothing
// until the window shows again; without it a second payout first pays the first one in full.
TEST_F(SalaryTest, OnePayoutPerShowRefusesFurtherPayoutsUntilShownAgain) {
  SceneObject::Create("Source")->AddComponent<TestSalarySource>()->week = 100;
  MakeManager({"TestSalarySource"});
  struct Case {
    bool once;
    int32_t paidAfterThreeTaps;  // taps of 3, 1 and 3 in quick succession
  };
  for (const Case c : {Case{true, 300}, Case{false, 300 + 100 + 300}}) {
    SCOPED_TRACE(c.once);
    WeeklySalaryCashUIController* payout = MakePayout(10);
    payout->onePayoutPerShow = c.once;
    payout->Owner()->SetActive(true);
    CurrencyController* currency = CurrencyController::Instance();
    const int32_t start = currency->CurrentMoney();
    payout->MoneyTweenText(3);
    Step(5, 0.01f);
    payout->MoneyTweenText(1);
    Step(5, 0.01f);
    payout->MoneyTweenText(3);
    Step(600, 0.01f);
    EXPECT_EQ(currency->CurrentMoney(), start + c.paidAfterThreeTaps);
    payout->Owner()->SetActive(false);
    payout->Owner()->SetActive(true);  // shown again: a new payout
    payout->MoneyTweenText(1);
    Step(600, 0.01f);
    EXPECT_EQ(currency->CurrentMoney(), start + c.paidAfterThreeTaps + 100);
  }
}

TEST(SalaryFormatTest, FigureReplacesThePlaceholder) {
  struct Case {
    const char* format;
    double value;
    const char* text;
  };
  for (const Case c : {Case{"{0}", 500, "500"}, Case{"${0} a week", 1250, "$1250 a week"},
                       Case{"{0:N0}!", 7, "7!"}, Case{"{{0}} {0}", 3, "{0} 3"}, Case{"no figure", 9, "no figure"},
                       Case{"{0}", 2.5, "2.5"}, Case{"{1}", 4, "{1}"}}) {
    EXPECT_EQ(WeeklySalaryCashUIController::FormatFigure(c.format, c.value), c.text) << c.format;
  }
}

}  // namespace
}  // namespace kitout
