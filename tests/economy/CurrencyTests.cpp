// Money: kept in the key-value store across launches, refused spends change nothing, listeners that
// are gone never hear, labels show the short form, and the currency actions.
#include <gtest/gtest.h>

#include "economy/CurrencyChangeController.h"
#include "economy/CurrencyController.h"
#include "economy/EconomyActions.h"
#include "effects/ObjectPooler.h"
#include "platform/render/ParticleSystem.h"
#include "platform/script/ActionList.h"
#include "platform/script/GlobalVariablesManager.h"
#include "platform/script/Inventory.h"
#include "platform/ui/Text.h"
#include "support/GameFixture.h"

namespace kitout {
namespace {

class CurrencyTest : public test::GameFixture {
 protected:
  // Each call creates another controller on a new object. The balance lives in the store, so a
  // second controller carries on from the money the first one left.
  CurrencyController* MakeController() { return SceneObject::Create("Currency")->AddComponent<CurrencyController>(); }
};

TEST_F(CurrencyTest, NewPlayerReadsDefaultAndTheKeyAppearsWithTheFirstChange) {
  CurrencyController* currency = MakeController();
  EXPECT_EQ(currency->CurrentMoney(), 1000);
  EXPECT_FALSE(Store().HasKey("Money"));
  // Reading the default of 1000 wrote nothing; this change stores the default plus the amount,
  // 1005, while the revenue counts just the 5.
  currency->Add(5, false);
  EXPECT_EQ(Store().GetInt("Money"), 1005);
  EXPECT_EQ(Store().GetInt("TotalRevenue"), 5);
}

TEST_F(CurrencyTest, MoneySurvivesARelaunch) {
  MakeController()->Add(250, false);
  // This is a second controller, and it spends from the 1250 that the first one stored. The
  // revenue stays at 250 because spending does not lower it.
  ASSERT_TRUE(MakeController()->Substract(50));
  Step();  // the store commits at the end of the frame
  Relaunch();
  CurrencyController* currency = MakeController();
  EXPECT_EQ(currency->CurrentMoney(), 1200);
  EXPECT_EQ(currency->TotalRevenue(), 250);
  EXPECT_EQ(currency->LastMatchMoney(), 0);  // in memory only
}

TEST_F(CurrencyTest, AmountsAddedWithTheirMultiplier) {
  struct Case {
    int32_t cash;
    float multiplier;
    int32_t added;
  };
  // A multiplier below 1 does not shrink the amount, so 10 x 0.5 still adds 10. Halves round up:
  // 10 x 1.25 = 12.5 adds 13.
  for (const Case c : {Case{10, 0.5f, 10}, Case{10, 1.25f, 13}, Case{10, 1.0f, 10}, Case{3, 2.0f, 6}, Case{0, 5.0f, 0}}) {
    SCOPED_TRACE(testing::Message() << c.cash << " x " << c.multiplier);
    // Clearing the store puts the balance back to 1000 and the revenue to 0. The match money is
    // not stored, so it takes the new controller to start it from 0 again.
    Store().DeleteAll();
    CurrencyController* currency = MakeController();
    currency->Add(c.cash, c.multiplier);
    EXPECT_EQ(currency->CurrentMoney(), 1000 + c.added);
    EXPECT_EQ(currency->TotalRevenue(), c.added);
    EXPECT_EQ(currency->LastMatchMoney(), c.added);
  }
  Store().DeleteAll();
  CurrencyController* currency = MakeController();
  // A bool as second argument picks another overload than the float multiplier. Both flag values
  // add the plain 7, giving 1014.
  currency->Add(7, true);
  currency->Add(7, false);
  EXPECT_EQ(currency->CurrentMoney(), 1014);
}

TEST_F(CurrencyTest, SpendThatCannotBePaidChangesNothing) {
  CurrencyController* currency = MakeController();
  int32_t heard = 0;
  currency->OnCurrencyChanged.Add([&](int32_t) { ++heard; });
  // One more than the balance is refused before anything is written, which the still absent key
  // proves. Spending exactly the whole balance is allowed and leaves 0.
  EXPECT_FALSE(currency->Substract(1001));
  EXPECT_EQ(heard, 0);
  EXPECT_FALSE(Store().HasKey("Money"));
  EXPECT_TRUE(currency->Substract(1000));
  EXPECT_EQ(currency->CurrentMoney(), 0);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(currency->TotalRevenue(), 0);  // never changed by a subtraction
  EXPECT_EQ(currency->LastMatchMoney(), 0);
}

TEST_F(CurrencyTest, NegativeResultsAreStoredAsZero) {
  CurrencyController* currency = MakeController();
  // 1000 - 5000 would be -4000. The balance and the revenue are both held at 0.
  currency->Add(-5000, false);
  EXPECT_EQ(currency->CurrentMoney(), 0);
  EXPECT_EQ(currency->TotalRevenue(), 0);
}

TEST_F(CurrencyTest, ListenersHearTheStoredBalanceAndNeverAfterTheyAreFreed) {
  CurrencyController* currency = MakeController();
  struct Probe : Component {
    std::vector<int32_t> heard;
    void Hear(int32_t v) { heard.push_back(v); }
  };
  Probe* probe = SceneObject::Create("Probe")->AddComponent<Probe>();
  // Points into the probe itself, so it may be read only until the probe is destroyed below.
  std::vector<int32_t>* heard = &probe->heard;
  currency->OnCurrencyChanged.Add(probe, &Probe::Hear);
  currency->Add(1'000'000'000, false);
  // The true sum is 3,000,001,000, which would wrap to a negative number in 32 bits. Listeners get
  // the clamped value, the same one that is stored.
  currency->Add(2'000'000'000, false);  // the balance is kept within 32 bits
  EXPECT_EQ(*heard, (std::vector<int32_t>{1'000'001'000, 2'147'483'647}));
  Object::Destroy(probe->Owner());
  // Destroy takes effect with the frame, so the step has to come before the next change of the
  // balance.
  Step();
  currency->Substract(1);  // must not reach the freed probe
  EXPECT_EQ(currency->OnCurrencyChanged.Count(), 0u);
}

TEST_F(CurrencyTest, CoinsFromSizeAndCoinBursts) {
  CurrencyController* currency = MakeController();
  // The count is cut down, not rounded: 59.9 still gives 2, and 3 starts at 60.
  EXPECT_EQ(currency->GetCoinsFromSize(59.9f), 2);
  EXPECT_EQ(currency->GetCoinsFromSize(60.0f), 3);

  // The effect emits nothing by itself and its particles live for 5 seconds, so the particle
  // counts below come from EmitCoins alone.
  Write("Fx/Coins.template.json", R"({"objects": [{"name": "Coins", "components": [{"type": "ParticleSystem", "fields": {
    "playOnAwake": false, "loop": false, "rateOverTime": {"constant": 0}, "startLifetime": {"constant": 5}}}]}]})");
  SceneObject* poolerObject = SceneObject::Create("Pooler");
  // The pooler stays inactive until its item list is filled, so that the list is complete when
  // activation brings it to life.
  poolerObject->SetActive(false);
  auto* pooler = poolerObject->AddComponent<ObjectPooler>();
  // The order matters: pooledItemsList follows it, so index 0 below is the world effect and index
  // 1 the UI effect.
  for (const char* name : {"CoinsParticles", "CoinsParticlesUI"})
    pooler->itemsToPool.push_back(PoolItem{name, Resources::Current().LoadTemplate("Fx/Coins"), 3, false});
  poolerObject->SetActive(true);

  struct Case {
    int32_t amount;
    int32_t particles;
  };
  int32_t expected = 1000;
  // One particle stands for 100 coins, rounded down and limited to 15: 1234 shows 12, 99 shows
  // none and 10000 shows 15 instead of 100. The money added is the full amount in all three cases.
  for (const Case c : {Case{1234, 12}, Case{99, 0}, Case{10000, 15}}) {
    SCOPED_TRACE(c.amount);
    // Returns the effect of the previous case to the pool, so that slot 0 is the one handed out
    // again.
    pooler->disableAllPooled();
    currency->EmitCoins(glm::vec3(1, 2, 3), c.amount);
    expected += c.amount;
    EXPECT_EQ(currency->CurrentMoney(), expected);
    SceneObject* effect = pooler->pooledItemsList[0][0].Get();
    EXPECT_TRUE(effect->ActiveSelf());
    EXPECT_EQ(effect->GetTransform()->Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(effect->GetComponent<ParticleSystem>()->ParticleCount(), c.particles);
    // Leftover particles would otherwise be counted in the next case.
    effect->GetComponent<ParticleSystem>()->Clear();
  }
  // A 2D position selects the UI pool and is placed at z = 0.
  currency->EmitCoins(glm::vec2(10, 20), 300);
  SceneObject* ui = pooler->pooledItemsList[1][0].Get();
  EXPECT_TRUE(ui->ActiveSelf());
  EXPECT_EQ(ui->GetTransform()->Position(), glm::vec3(10, 20, 0));
  EXPECT_EQ(ui->GetComponent<ParticleSystem>()->ParticleCount(), 3);
  EXPECT_EQ(currency->CurrentMoney(), expected + 300);

  currency->visualCoinValue = 0;  // no particles, no division by zero
  currency->EmitCoins(glm::vec3(0), 500);
  EXPECT_EQ(currency->CurrentMoney(), expected + 800);
}

TEST_F(CurrencyTest, LabelShowsTheShortFormWhileEnabled) {
  CurrencyController* currency = MakeController();
  currency->Add(11'500, false);  // 12,500
  SceneObject* labelObject = SceneObject::Create("Money");
  // Enabling the label makes it look for its Text and show the balance, so the object stays off
  // until both components and the listener are in place.
  labelObject->SetActive(false);
  auto* text = labelObject->AddComponent<Text>();
  auto* label = labelObject->AddComponent<CurrencyChangeController>();
  int32_t deltas = 0;
  label->onCurrencyDelta.AddListener([&] { ++deltas; });
  labelObject->SetActive(true);
  EXPECT_EQ(text->GetText(), "$12K");  // at once on enable
  EXPECT_EQ(deltas, 0);
  // Spends 2,501 to land on 9,999, the highest balance that is still written out in full. The
  // delta event fires for this change, though it did not for the first display.
  ASSERT_TRUE(currency->Substract(12'500 - 9'999));
  EXPECT_EQ(text->GetText(), "$9999");
  EXPECT_EQ(deltas, 1);
  labelObject->SetActive(false);
  currency->Add(1, false);
  EXPECT_EQ(text->GetText(), "$9999");  // not updated while disabled
  EXPECT_EQ(deltas, 1);
  EXPECT_TRUE(log().Messages(LogLevel::Error).empty());

  // This object is active from the start and has no Text, so adding the component logs the error
  // at once.
  SceneObject::Create("Bare")->AddComponent<CurrencyChangeController>();
  EXPECT_EQ(log().Messages(LogLevel::Error), std::vector<std::string>{"Error: Missing Thing"});
}

TEST_F(CurrencyTest, ActionsAddMoveReadAndForwardMoney) {
  CurrencyController* currency = MakeController();
  GlobalVariablesManager* globals = GlobalVariablesManager::Instance();
  ASSERT_NE(globals, nullptr);
  Variable reward;
  reward.name = "reward";
  reward.type = VariableType::Number;
  globals->Define(reward);
  // The fraction is there to show below that the variable is floored before it is multiplied; 40.9
  // x 1.5 would otherwise give 61.
  ASSERT_TRUE(globals->Set("reward", 40.9));
  ActionContext context;

  ActionAddCurrency add;
  add.amount = 60;
  EXPECT_TRUE(add.InstantExecute(context));
  EXPECT_EQ(currency->CurrentMoney(), 1060);

  ActionDisplaceCurrency displace;
  displace.variable.name = "reward";
  displace.multiplier = 1.5f;
  EXPECT_TRUE(displace.InstantExecute(context));
  EXPECT_EQ(currency->CurrentMoney(), 1060 + 60);  // floor(40.9) = 40, x1.5
  displace.operand = CurrencyOperation::Substract;
  displace.multiplier = 20.7f;
  EXPECT_TRUE(displace.InstantExecute(context));
  EXPECT_EQ(currency->CurrentMoney(), 1100);  // floor(multiplier); the variable is not read
  // A value outside the enumerators moves no money, yet the action still reports success so that a
  // list can go on.
  displace.operand = static_cast<CurrencyOperation>(7);
  EXPECT_TRUE(displace.InstantExecute(context));
  EXPECT_EQ(currency->CurrentMoney(), 1100);
  // Operand and multiplier go back to a working addition, so the unchanged balance is due to the
  // missing variable alone, which counts as 0.
  displace.operand = CurrencyOperation::Add;
  displace.multiplier = 1.0f;
  displace.variable.name = "missing";
  EXPECT_TRUE(displace.InstantExecute(context));
  EXPECT_EQ(currency->CurrentMoney(), 1100);

  ActionGetCurrency get;
  get._targetText = SceneObject::Create("Readout")->AddComponent<Text>();
  EXPECT_TRUE(get.InstantExecute(context));
  EXPECT_EQ(get._targetText->GetText(), "1100");

  ActionCurrency inventory;
  // The fraction is dropped: 30 is added and 10 taken away, which leaves 20.
  inventory.amount.value = 30.8f;
  EXPECT_TRUE(inventory.InstantExecute(context));
  inventory.operation = CurrencyOperation::Substract;
  inventory.amount.value = 10.0f;
  EXPECT_TRUE(inventory.InstantExecute(context));
  EXPECT_EQ(Inventory::Current().Currency(), 20);
  EXPECT_EQ(currency->CurrentMoney(), 1100);  // the inventory's currency is not the money
}

TEST_F(CurrencyTest, ActionsComeFromContentByName) {
  Write("Acts.scene.json", R"({"objects": [
    {"name": "Currency", "components": [{"type": "CurrencyController", "fields": {"defaultCoins": 10}}]},
    {"name": "Script", "components": [{"type": "ActionList", "fields": {"actions": [
      {"type": "ActionAddCurrency", "fields": {"amount": 5}},
      {"type": "ActionDisplaceCurrency", "fields": {"operand": "Substract", "multiplier": 3}}]}}]}]})");
  ASSERT_TRUE(engine().Scenes().LoadScene("Acts"));
  // The load is only requested above; flushing carries it out, and the objects can be found after
  // that.
  engine().FlushDeferred();
  EXPECT_TRUE(log().Messages(LogLevel::Error).empty());
  auto* list = SceneObject::Find("Script")->GetComponent<ActionList>();
  ASSERT_NE(list, nullptr);
  // The actions run in list order on the balance of 10 set by defaultCoins: 10 + 5 - 3 = 12. The
  // subtraction takes its amount from the multiplier, so it needs no variable.
  list->Execute();
  EXPECT_EQ(CurrencyController::Instance()->CurrentMoney(), 12);
}

}  // namespace
}  // namespace kitout
