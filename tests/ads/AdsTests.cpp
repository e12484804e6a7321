// The ad layer: the gates of each request, the no-ads state, the interstitial action's pause and
// resume, the availability condition, the rate pop-up and the rewarded offers' payment.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "ads/AdsActions.h"
#include "core/Constants.h"
#include "economy/CurrencyController.h"
#include "economy/SalaryManager.h"
#include "platform/data/TypeRegistry.h"
#include "platform/audio/AudioBackend.h"
#include "platform/engine/Time.h"
#include "platform/script/ActionList.h"
#include "platform/script/EventDispatcher.h"
#include "ui/ButtonOpenPopupUIFreeCoins.h"

namespace kitout::test {
namespace {

class AdsTest : public AdsFixture {
 protected:
  // Puts the list on an object of its own and does not run it; the caller decides when to call
  // Execute.
  ActionList* MakeList(ActionSequence actions, const char* name = "List") {
    SceneObject* o = SceneObject::Create(name);
    auto* list = o->AddComponent<ActionList>();
    list->actions = std::move(actions);
    return list;
  }
  // Counts only from this call on, so it has to come before the action under test.
  void CountRestores() {
    EventDispatcher::Instance()->Subscribe("RestoreVolumeAndHaptic", manager->Owner(), [this](SceneObject*) { ++restores; });
  }
  int restores = 0;
};

TEST_F(AdsTest, InterstitialGatesAndOneCloseCallbackEach) {
  struct Case {
    const char* what;
    bool veto;
    double realTime;
    bool adsRemoved;
    bool asked;
  };
  // The first three rows shut one gate each and leave the others open, so a failure names the gate
  // at fault. At 10 s the start delay still holds; at 30 s it has passed.
  const Case cases[] = {
      {"within 25 s of start", false, 10.0, false, false},
      {"vetoed", true, 30.0, false, false},
      {"ads removed", false, 30.0, true, false},
      {"all gates open", false, 30.0, false, true},
  };
  for (const Case& c : cases) {
    // The service lives through all rows, so an earlier row's request would otherwise be counted
    // again.
    ads->requests.clear();
    engine().TimeData().unscaledTime = c.realTime;
    // The validation function refuses by returning false; a null function means that nothing
    // objects.
    manager->displayAd.externalShowValidation = c.veto ? std::function<bool()>([] { return false; }) : nullptr;
    manager->SetIsAdRemoved(c.adsRemoved);
    int closed = 0;
    manager->ShowDisplayAd("End_Level_Winnings", [&] { ++closed; });
    EXPECT_EQ(ads->requests.size(), c.asked ? 1u : 0u) << c.what;
    if (c.asked) {
      EXPECT_EQ(ads->requests[0].placement, "End_Level_Winnings");
      EXPECT_EQ(closed, 0) << c.what;  // closes when the service says so
      ads->requests[0].closed();
    }
    // A refused request must report closed at once, or its caller would wait forever. A granted
    // one reports it only after the service's answer, and in both cases exactly once.
    EXPECT_EQ(closed, 1) << c.what;
  }
}

TEST_F(AdsTest, BannerReportsShownOnlyWhenLoadedAndNotVetoed) {
  int shown = 0;
  // A banner that cannot be shown gives no callback at all, unlike a refused interstitial, which
  // still reports closed.
  manager->ShowBannerAd([&] { ++shown; });
  EXPECT_EQ(shown, 0);  // not loaded
  ads->bannerLoaded = true;
  Step(1);  // the manager copies the service's flags each frame
  EXPECT_TRUE(manager->bannerAd.alreadyLoaded);
  manager->bannerAd.externalShowValidation = [] { return false; };
  manager->ShowBannerAd([&] { ++shown; });
  EXPECT_EQ(shown, 0);
  manager->bannerAd.externalShowValidation = nullptr;
  manager->ShowBannerAd([&] { ++shown; });
  EXPECT_EQ(shown, 1);
}

TEST_F(AdsTest, NoAdsIsKeptAcrossRunsAndHidesObjects) {
  EXPECT_FALSE(manager->IsAdRemoved());
  SceneObject* offer = SceneObject::Create("NoAdsOffer");
  ActionDisableObjectIfAdsRemoved hide;
  hide._targetObject = offer;
  // The first hide runs while ads are still on and the last one after their removal. The test
  // looks only at the end state, where the object must be hidden.
  ActionList* list = MakeList({hide, ActionRemoveAds{}, hide});
  list->Execute();
  EXPECT_FALSE(offer->ActiveSelf());
  EXPECT_EQ(Store().GetInt(Constants::UserKeys::NoAds), 1);
  Step(1);  // committed at the end of the frame
  // The key is spelt out instead of taken from the constant, so a change to the stored name, which
  // would lose the setting in existing saves, fails here.
  ASSERT_TRUE(m_backing->rows.count("NoAds"));

  // An interstitial with ads removed finishes without pausing.
  CountRestores();
  ActionList* show = MakeList({ActionShowInterstitial{}});
  AudioListener::SetVolume(0.7f);
  // At 100 s the start delay is over, so only the removed ads can hold the request back.
  engine().TimeData().unscaledTime = 100.0;
  show->Execute();
  // Checked before any frame passes, so even a pause that lasted until the next step would be
  // noticed.
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_TRUE(ads->requests.empty());
  Step(2);
  EXPECT_FALSE(show->IsRunning());
}

TEST_F(AdsTest, InterstitialActionPausesUntilTheServiceClosesAndResumesTwice) {
  CountRestores();
  engine().TimeData().unscaledTime = 100.0;
  // A volume other than 1 shows that the earlier value is brought back and not simply reset to
  // full.
  AudioListener::SetVolume(0.6f);
  ActionList* show = MakeList({ActionShowInterstitial{}});
  show->Execute();
  Step(3);
  ASSERT_EQ(ads->requests.size(), 1u);
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_EQ(AudioListener::Volume(), 0.0f);
  EXPECT_TRUE(show->IsRunning());
  // Time and volume must be back as soon as this callback returns, before a frame is stepped; the
  // list itself may take some frames more to finish.
  ads->requests[0].closed();
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.6f);
  Step(3);
  EXPECT_FALSE(show->IsRunning());
  EXPECT_EQ(restores, 2);  // the close callback and the final resume
}

TEST_F(AdsTest, RewardedActionRunsRewardOrFailureActions) {
  for (const bool watched : {true, false}) {
    ads->requests.clear();
    int rewarded = 0;
    int failed = 0;
    // Holds a pointer because the list receives a copy of the action; the copy still counts in the
    // test's own variable.
    struct Count : IAction {
      int* n = nullptr;
      bool InstantExecute(ActionContext&) override { return ++*n, true; }
    };
    Count r;
    r.n = &rewarded;
    Count f;
    f.n = &failed;
    ActionList* reward = MakeList({r}, "Reward");
    ActionList* fail = MakeList({f}, "Fail");
    ActionShowInterstitial action;
    action.adType = AdType::RewardedVideo;
    action.rewardActions = reward;
    action.rewardFailedActions = fail;
    ActionList* show = MakeList({action});
    show->Execute();
    Step(1);
    ASSERT_EQ(ads->requests.size(), 1u);
    EXPECT_EQ(ads->requests[0].placement, "Skip_Level");
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    // Exactly one callback is fired per pass. Closing without success is what the action must take
    // as not watched.
    if (watched) ads->requests[0].success();
    else ads->requests[0].closed();
    Step(3);
    EXPECT_FALSE(show->IsRunning());
    EXPECT_EQ(rewarded, watched ? 1 : 0);
    EXPECT_EQ(failed, watched ? 0 : 1);
  }
}

TEST_F(AdsTest, AvailabilityNeedsAVideoAndANetwork) {
  struct Case {
    bool ready;
    bool online;
    bool compareTo;
    bool expected;
  };
  // With compareTo true, both a video and a network are needed. With compareTo false, only the
  // network decides: the condition holds when it is down. The two are therefore not opposites:
  // online without a video gives false for both values.
  const Case cases[] = {
      {true, true, true, true},    {false, true, true, false}, {true, false, true, false},
      {false, false, true, false}, {false, true, false, false}, {false, false, false, true},
      {true, false, false, true},  {true, true, false, false},
  };
  for (const Case& c : cases) {
    ads->ready = c.ready;
    PlatformServices::Instance()->SetNetworkReachable(c.online);
    // The manager takes over the service's flags once a frame, so the new values count only after
    // this step.
    Step(1);
    EXPECT_EQ(AdsManager::RewardedVideoAvailable(), c.ready && c.online);
    ConditionRewardVideoAvailability condition;
    condition.compareTo.value = c.compareTo;
    EXPECT_EQ(condition.Check(nullptr), c.expected) << c.ready << c.online << c.compareTo;
  }
}

TEST_F(AdsTest, RatePopupIsOfferedOnceAndOpensTheStorePage) {
  MakePopup();
  // Written before the list runs, because the store address expected below is built from
  // packageIdentifier.
  Write("Settings/AppSettings.asset.json",
        R"({"type": "AppSettings", "fields": {"packageIdentifier": "com.example.kitout", "privacyPolicyUrl": "https://example.com/privacy"}})");
  ActionShowNativeRatePopup rate;
  rate.alreadyShownKey = "RatePopupShown";
  ActionList* list = MakeList({rate});
  list->Execute();
  ASSERT_TRUE(popup->IsOpen());
  // The key is stored when the window opens, before any button is pressed, so a player who just
  // closes it is not asked again.
  EXPECT_TRUE(Store().HasKey("RatePopupShown"));
  EXPECT_EQ(popup->_currentPopupData->titleSettings.text, "nativepopup.title.text");
  EXPECT_EQ(popup->_currentPopupData->titleBackgroundColor, Color::FromBytes(0x3E, 0x60, 0xE4, 0xFF));
  popup->_currentPopupData->button1Settings.action();
  EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.example.kitout"});
  // Gives the window time to close, so that an open window after the second run could only come
  // from that run.
  Step(130);
  list->Execute();
  Step(130);
  EXPECT_FALSE(popup->IsOpen());  // the second run shows nothing
  // A pop-up waiting its turn would not be open yet, so the queue is checked too.
  EXPECT_EQ(popup->_popupQueue.Count(), 0);

  ActionOpenPrivacyPolicy privacy;
  MakeList({privacy})->Execute();
  EXPECT_EQ(opened.back(), "https://example.com/privacy");
}

// A salary source of the tests, found by its type name.
class OfferSalarySource : public Component {
 public:
  int32_t week = 0;
  int32_t WeekSalary() const { return week; }
  // Searches the scene on each call, so no pointer is carried over from one test's scene to the
  // next.
  static OfferSalarySource* Instance() { return FindObjectOfType<OfferSalarySource>(); }
};

class RewardedOfferTest : public AdsTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, since the window and the money object are created in the scene
    // it prepares.
    AdsTest::SetUp();
    MakePopup();
    currency = SceneObject::Create("Money")->AddComponent<CurrencyController>();
    // The salary manager is given only the text "OfferSalarySource", so the type must be
    // registered under that name before an amount is asked for.
    TypeRegistry::Default()
        .Class<OfferSalarySource>("OfferSalarySource", "Tests.OfferSalarySource")
        .Property("WeekSalary", &OfferSalarySource::WeekSalary)
        .StaticValue("Instance", &OfferSalarySource::Instance);
  }
  CurrencyController* currency = nullptr;
};

TEST_F(RewardedOfferTest, RewardedPopupPaysOnceForSuccessAndNeverForClosed) {
  for (const bool watched : {true, false}) {
    ads->requests.clear();
    int paid = 0;
    WindowPopup::ShowRewardedVideoPopup("Title", "Text", "Watch", "cash_icon", RewardedVideoName::Double_Salary, [&] { ++paid; });
    ASSERT_TRUE(popup->IsOpen());
    // A reference into the window's current data, so it is read only while the pop-up is open and
    // not after the steps below.
    const PopupData& data = *popup->_currentPopupData;
    EXPECT_EQ(data.button1Settings.spriteName, "play");
    EXPECT_EQ(data.imageSettings.spriteName, "cash_icon");
    EXPECT_EQ(data.button1Settings.UpdateInteractable(), true);
    data.button1Settings.action();
    ASSERT_EQ(ads->requests.size(), 1u);
    EXPECT_EQ(ads->requests[0].placement, "Double_Salary");
    if (watched) ads->requests[0].success();
    else ads->requests[0].closed();
    // Checked before a frame is stepped: the payment happens inside the success callback, not when
    // the window closes.
    EXPECT_EQ(paid, watched ? 1 : 0);
    // The next pass opens the same window, so it must have closed by then.
    Step(130);
    EXPECT_FALSE(popup->IsOpen());
  }
}

TEST_F(RewardedOfferTest, FreeCoinsOfferPaysAShareOfTheSalaryOnlyForAWatchedVideo) {
  SceneObject* o = SceneObject::Create("FreeCoins");
  Button* button = o->AddComponent<Button>();
  auto* offer = o->AddComponent<ButtonOpenPopupUIFreeCoins>();
  // The test never assigns the button; the offer finds the one on its own object, which is why the
  // Button is added first.
  EXPECT_EQ(offer->_button.Get(), button);
  EXPECT_EQ(offer->OfferedAmount(), 0);  // no salary manager: nothing offered
  auto* salary = SceneObject::Create("Salary")->AddComponent<SalaryManager>();
  salary->unlockableDataNames = {"OfferSalarySource"};
  SceneObject::Create("Source")->AddComponent<OfferSalarySource>()->week = 1000;
  // A weekly salary of 1000 gives an offer of 300, a share of 30 percent.
  EXPECT_EQ(offer->OfferedAmount(), 300);
  // The refusal comes first and two watched videos follow, which shows that a refusal does not
  // block later offers and that the offer can be taken repeatedly.
  for (const bool watched : {false, true, true}) {
    ads->requests.clear();
    // Read anew on each pass because the payments add up: starting from M, the balance is M, then
    // M + 300, then M + 600.
    const int64_t before = currency->CurrentMoney();
    button->OnClick().Invoke();
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->_currentPopupData->middleDescriptionSettings.text, "$300");
    popup->_currentPopupData->button1Settings.action();
    ASSERT_EQ(ads->requests.size(), 1u);
    EXPECT_EQ(ads->requests[0].placement, "Free_Money");
    if (watched) ads->requests[0].success();
    else ads->requests[0].closed();
    EXPECT_EQ(currency->CurrentMoney(), before + (watched ? 300 : 0));
    Step(130);
    EXPECT_FALSE(popup->IsOpen());
  }
}

}  // namespace
}  // namespace kitout::test
