/*
 * Decides whether an ad request reaches the platform's ads service, and answers the caller's
 * callback itself when an interstitial or rewarded request does not get there. Awake and each
 * Update copy the service's readiness into two flags; later checks read these copies, so they are
 * only as fresh as the last refresh. Handing over a rewarded video stamps a time that holds back
 * interstitials for a while. The no-ads value is not cached but read from storage when needed.
 */
#include "ads/AdsManager.h"

#include "core/Constants.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/services/PlatformServices.h"
#include "platform/storage/StorageSystem.h"

namespace kitout {

namespace {

// Null while there is no storage system: ads then count as not removed, and a write is dropped.
KeyValueStore* Store() {
  StorageSystem* storage = StorageSystem::Current();
  return storage ? &storage->Store() : nullptr;
}

// Class-level state belongs to one run.
const bool kResetHook = [] {
  // The flag is static and outlives the manager, so without this reset a true from one run would
  // stand in the next until its first refresh.
  Engine::AddRunStartHook([] { AdsManager::_rewardedVideoAvailable = false; });
  return true;
}();

}  // namespace

std::string_view RewardedVideoNameText(RewardedVideoName name) {
  // Indexed by enum value, so the order must follow RewardedVideoName: Desk_Unlock is 3 and
  // names[3] is its text. A new purpose needs an entry here and a higher bound below.
  static constexpr std::string_view names[] = {
      "DefaultRewardedVideo", "Skip_Level", "End_level_Winnings", "Desk_Unlock", "Double_Salary",
      "Unlock_Skin", "Extra_Unit", "Upgrade_Speed", "Extra_Officer", "Free_Money",
      "Double_Offline_Earnings", "Play_Boss", "Play_Boss_Double_Reward", "Outfit_Unlock"};
  const auto i = static_cast<int32_t>(name);
  return i >= 0 && i < 14 ? names[i] : std::string_view();
}

std::string_view AdPlacementText(AdPlacement placement) {
  switch (placement) {
    case AdPlacement::DefaultBanner: return "DefaultBanner";
    case AdPlacement::End_Level_Winnings: return "End_Level_Winnings";
    case AdPlacement::Skip_Level: return "Skip_Level";
  }
  return {};
}

bool AdsManager::IsAdRemoved() const {
  const KeyValueStore* store = Store();
  return store && store->GetInt(Constants::UserKeys::NoAds, 0) == 1;
}

void AdsManager::SetIsAdRemoved(bool removed) {
  if (KeyValueStore* store = Store()) store->SetInt(Constants::UserKeys::NoAds, removed ? 1 : 0);
}

bool AdsManager::RewardedVideoAvailable() {
  const PlatformServices* services = PlatformServices::Instance();
  return _rewardedVideoAvailable && services && services->NetworkReachable();
}

void AdsManager::Awake() { RefreshFromService(); }
void AdsManager::Update() { RefreshFromService(); }

void AdsManager::RefreshFromService() {
  if (PlatformServices* services = PlatformServices::Instance()) {
    _rewardedVideoAvailable = services->Ads().RewardedVideoReady();
    bannerAd.alreadyLoaded = services->Ads().BannerLoaded();
  }
}

void AdsManager::ShowDisplayAd(const std::string& placementID, std::function<void()> OnClosed) {
  const bool vetoed = displayAd.externalShowValidation && !displayAd.externalShowValidation();
  // After a rewarded video at 100 s, a request at 110 s is refused (10 < 25) and one at 125 s
  // passes. While the stamp is still 0, the first 25 seconds after startup are refused too.
  const bool tooSoon = Time::RealtimeSinceStartup() - lastVideoRewardShowTime < kInterstitialShowDelayAfterVideoReward;
  PlatformServices* services = PlatformServices::Instance();
  if (!vetoed && !tooSoon && !IsAdRemoved() && services) {
    // The service calls OnClosed once the ad is closed.
    services->Ads().ShowInterstitial(placementID, std::move(OnClosed));
    return;
  }
  // OnClosed is moved from only in the branch above, which returns, so it is still intact here.
  if (OnClosed) OnClosed();
}

void AdsManager::ShowBannerAd(std::function<void()> shown) {
  if (bannerAd.externalShowValidation && !bannerAd.externalShowValidation()) return;
  PlatformServices* services = PlatformServices::Instance();
  if (!bannerAd.alreadyLoaded) return;
  // The banner is only put on screen while ads are not removed; a loaded banner reports shown.
  if (services && !IsAdRemoved()) services->Ads().ShowBanner(bannerAd.placementID);
  if (shown) shown();
}

void AdsManager::HideBannerAd() {
  if (PlatformServices* services = PlatformServices::Instance()) services->Ads().HideBanner();
}

void AdsManager::ShowRewardedAd(std::function<void()> success, std::function<void()> closedAction,
                                RewardedVideoName analyticPlacementID) {
  ShowRewardedAd(std::move(success), std::move(closedAction), std::string(RewardedVideoNameText(analyticPlacementID)));
}

void AdsManager::ShowRewardedAd(std::function<void()> success, std::function<void()> closedAction,
                                const std::string& analyticPlacementID) {
  PlatformServices* services = PlatformServices::Instance();
  if (!services) {
    // No service at all: the contract still gets its one answer.
    if (closedAction) closedAction();
    return;
  }
  // The delay counts from this hand-off, not from the end of the video. IsAdRemoved is not
  // checked, so rewarded videos stay on offer after ads are removed.
  lastVideoRewardShowTime = static_cast<float>(Time::RealtimeSinceStartup());
  services->Ads().ShowRewardedVideo(analyticPlacementID, std::move(success), std::move(closedAction));
}

}  // namespace kitout
