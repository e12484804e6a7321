/*
 * Describes the ads and analytics types to the reflection registry, tying each text name to an
 * enum value, a member pointer or a method. Ads enums and the Ad record come first, then the
 * manager that holds Ad values, then the script actions, the reward condition and the analytics
 * types. Actions are registered with IAction as their base and the condition with ICondition. The
 * names are plain strings, so renaming a C++ member does not change the registered name.
 */
#include "ads/AdsTypes.h"

#include "ads/AdsActions.h"
#include "ads/AdsManager.h"
#include "ads/AnalyticManager.h"
#include "ads/AnalyticsActions.h"
#include "platform/data/TypeRegistry.h"
#include "platform/script/ActionList.h"

namespace kitout {

void RegisterAdsTypes(TypeRegistry& r) {
  r.Enum<AdType>("AdType")
      .Member("Undefined", AdType::Undefined)
      .Member("Video", AdType::Video)
      .Member("RewardedVideo", AdType::RewardedVideo)
      .Member("Playable", AdType::Playable)
      .Member("Interstitial", AdType::Interstitial)
      .Member("OfferWall", AdType::OfferWall)
      .Member("Banner", AdType::Banner);
  auto names = r.Enum<RewardedVideoName>("RewardedVideoName");
  // The names come from RewardedVideoNameText, so registry and ads service share one spelling. The
  // bound is inclusive and 13 is Outfit_Unlock, the last value; a new purpose must raise it, and a
  // value past the name table would register with an empty name.
  for (int32_t i = 0; i <= 13; ++i) {
    const auto name = static_cast<RewardedVideoName>(i);
    names.Member(std::string(RewardedVideoNameText(name)), name);
  }
  r.Enum<AdPlacement>("AdPlacement")
      .Member("DefaultBanner", AdPlacement::DefaultBanner)
      .Member("End_Level_Winnings", AdPlacement::End_Level_Winnings)
      .Member("Skip_Level", AdPlacement::Skip_Level);
  // The callbacks success, closed and externalShowValidation are left out: they are std::function
  // values that code sets at run time.
  r.Record<Ad>("Ad")
      .Field("placementID", &Ad::placementID)
      .Field("analyticPlacementID", &Ad::analyticPlacementID)
      .Field("useFrequency", &Ad::useFrequency)
      .Field("adFrequency", &Ad::adFrequency)
      .Field("delay", &Ad::delay)
      .Field("callCount", &Ad::callCount)
      .Field("shouldReward", &Ad::shouldReward)
      .Field("alreadyClosed", &Ad::alreadyClosed)
      .Field("alreadyLoaded", &Ad::alreadyLoaded);
  // HideBannerAd takes no arguments and is the one method registered here; the Show methods need
  // callbacks and are called from C++. The static availability flag is not a field of an instance
  // and is left out.
  r.Class<AdsManager>("AdsManager")
      .Field("lastVideoRewardShowTime", &AdsManager::lastVideoRewardShowTime)
      .Field("displayAd", &AdsManager::displayAd)
      .Field("bannerAd", &AdsManager::bannerAd)
      .Field("rewardedAd", &AdsManager::rewardedAd)
      .Field("iosGameId", &AdsManager::iosGameId)
      .Field("AndroidGameId", &AdsManager::AndroidGameId)
      .Field("gameId", &AdsManager::gameId)
      .Field("testMode", &AdsManager::testMode)
      .Field("autoInitialize", &AdsManager::autoInitialize)
      .Field("interstitialInitialDelay", &AdsManager::interstitialInitialDelay)
      .Method("HideBannerAd", &AdsManager::HideBannerAd);
  r.Class<RectAdBannerStateHandler>("RectAdBannerStateHandler")
      .Method("HandleAdsState", &RectAdBannerStateHandler::HandleAdsState);

  r.Record<ActionShowInterstitial, IAction>("ActionShowInterstitial")
      .Field("adType", &ActionShowInterstitial::adType)
      .Field("placement", &ActionShowInterstitial::placement)
      .Field("rewardedVideo", &ActionShowInterstitial::rewardedVideo)
      .Field("rewardActions", &ActionShowInterstitial::rewardActions)
      .Field("rewardFailedActions", &ActionShowInterstitial::rewardFailedActions)
      .Field("triggerEvent", &ActionShowInterstitial::triggerEvent);
  // This action and the two after it are registered without fields, so the type name alone selects
  // what they do.
  r.Record<ActionLoadInterstitial, IAction>("ActionLoadInterstitial");
  r.Record<ActionHideBannerAd, IAction>("ActionHideBannerAd");
  r.Record<ActionRemoveAds, IAction>("ActionRemoveAds");
  r.Record<ActionDisableObjectIfAdsRemoved, IAction>("ActionDisableObjectIfAdsRemoved")
      .Field("_targetObject", &ActionDisableObjectIfAdsRemoved::_targetObject);
  r.Record<ActionShowNativeRatePopup, IAction>("ActionShowNativeRatePopup")
      .Field("alreadyShownKey", &ActionShowNativeRatePopup::alreadyShownKey);
  r.Record<ActionOpenPrivacyPolicy, IAction>("ActionOpenPrivacyPolicy");
  r.Record<ActionToggleHaptic, IAction>("ActionToggleHaptic").Field("toggleHaptic", &ActionToggleHaptic::toggleHaptic);
  r.Record<ConditionRewardVideoAvailability, ICondition>("ConditionRewardVideoAvailability")
      .Field("compareTo", &ConditionRewardVideoAvailability::compareTo);

  // No fields are listed: the manager's state is its queue, locks, thread and service handles,
  // built anew when it is created.
  r.Class<AnalyticManager>("AnalyticManager");
  r.Class<AppEventsServiceInit>("AppEventsServiceInit");
  r.Class<MetricsServiceInit>("MetricsServiceInit");
  // The method body is empty, so a call made through this name has no effect.
  r.Class<PurchaseEventSender>("PurchaseEventSender").Method("SendPurchaseEvent", &PurchaseEventSender::SendPurchaseEvent);
  r.Record<ActionDispatchAnalyticsEvent, IAction>("ActionDispatchAnalyticsEvent")
      .Field("eventName", &ActionDispatchAnalyticsEvent::eventName);
}

}  // namespace kitout
