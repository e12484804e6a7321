#pragma once
// AdsManager: the one point through which the game asks for interstitials, banners and rewarded
// videos, and the keeper of the persistent no-ads state ("NoAds" in the key-value store, 1 = ads
// removed, never cleared by the game). It applies the game's gates and hands what passes them to the
// run's ads service (platform/services/AdsService.h), whose contract it relies on: one close callback
// per interstitial, exactly one of success or closed per rewarded video.
//
// What the ads service decides is copied here each frame: the rewarded video's availability (shared
// by all instances), the banner's loaded flag; the last rewarded show time is set when a rewarded
// video is handed to the service. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/LazySingleton.h"

namespace kitout {

enum class AdType : int32_t {
  Undefined = 0, Video = 1, RewardedVideo = 2, Playable = 3, Interstitial = 4, OfferWall = 5, Banner = 6,
};

enum class RewardedVideoName : int32_t {
  DefaultRewardedVideo = 0, Skip_Level = 1, End_level_Winnings = 2, Desk_Unlock = 3, Double_Salary = 4,
  Unlock_Skin = 5, Extra_Unit = 6, Upgrade_Speed = 7, Extra_Officer = 8, Free_Money = 9,
  Double_Offline_Earnings = 10, Play_Boss = 11, Play_Boss_Double_Reward = 12, Outfit_Unlock = 13,
};

enum class AdPlacement : int32_t { DefaultBanner = 0, End_Level_Winnings = 1, Skip_Level = 2 };

// The member name of a rewarded-video purpose ("" for a value without one), as passed to the service.
std::string_view RewardedVideoNameText(RewardedVideoName name);
std::string_view AdPlacementText(AdPlacement placement);

// One placement.
struct Ad {
  std::string placementID;
  std::string analyticPlacementID;
  bool useFrequency = true;
  int32_t adFrequency = 1;
  float delay = 0.0f;
  int32_t callCount = 0;
  std::function<void()> success;
  std::function<void()> closed;
  bool shouldReward = false;
  bool alreadyClosed = false;
  std::function<bool()> externalShowValidation;  // may veto showing
  bool alreadyLoaded = false;                      // set from the ads service
};

class AdsManager final : public LazySingleton<AdsManager> {
 public:
  static constexpr float kInterstitialShowDelayAfterVideoReward = 25.0f;

  static inline bool _rewardedVideoAvailable = false;
  float lastVideoRewardShowTime = 0.0f;
  Ad displayAd;
  Ad bannerAd;
  Ad rewardedAd;

  // Settings that only the ads service reads.
  std::string iosGameId;
  std::string AndroidGameId;
  std::string gameId;
  bool testMode = true;
  bool autoInitialize = false;
  int32_t interstitialInitialDelay = 20;

  bool IsAdRemoved() const;
  void SetIsAdRemoved(bool removed);
  // The ads service has a rewarded video and the device has a network connection.
  static bool RewardedVideoAvailable();
  float InterstitialShowDelayAfterVideoReward() const { return kInterstitialShowDelayAfterVideoReward; }

  // Interstitial: gates, then the service unless ads are removed; OnClosed runs exactly once
  // (at once when no ad is shown).
  void ShowDisplayAd(const std::string& placementID, std::function<void()> OnClosed);
  // Banner: `shown` runs when the banner is loaded and not vetoed.
  void ShowBannerAd(std::function<void()> shown);
  void HideBannerAd();
  // Rewarded video: exactly one of success or closedAction runs (by the service).
  void ShowRewardedAd(std::function<void()> success, std::function<void()> closedAction,
                      RewardedVideoName analyticPlacementID);
  void ShowRewardedAd(std::function<void()> success, std::function<void()> closedAction,
                      const std::string& analyticPlacementID);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void RefreshFromService();
};

}  // namespace kitout
