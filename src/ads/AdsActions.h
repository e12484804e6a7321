#pragma once
// The ad layer's script pieces for the scripting package's action lists:
//   ActionShowInterstitial         stepwise: pauses the game around an ad (time scale 0, master volume
//                                  0), then runs reward or failure actions; resuming restores both
//                                  and dispatches `triggerEvent` ("RestoreVolumeAndHaptic")
//   ActionLoadInterstitial         nothing; finished at once
//   ActionHideBannerAd             hides the banner
//   ActionRemoveAds                removes ads for good ("NoAds" = 1)
//   ActionDisableObjectIfAdsRemoved  `_targetObject` active exactly while ads are not removed
//   ActionShowNativeRatePopup      the rate pop-up, once per `alreadyShownKey`
//   ActionOpenPrivacyPolicy        the privacy-policy page (its address is the app settings')
//   ActionToggleHaptic             reads its variable; haptics are the platform's no-op
//   ConditionRewardVideoAvailability  compares the rewarded video's availability with `compareTo`
// and the component RectAdBannerStateHandler, whose object is shown only while ads are not removed.
// Main thread only.
#include <cstdint>
#include <string>

#include "ads/AdsManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/script/Action.h"
#include "platform/script/Condition.h"
#include "platform/script/VariableReference.h"

namespace kitout {

class ActionList;

struct ActionShowInterstitial : IAction {
  AdType adType = AdType::Interstitial;
  AdPlacement placement = AdPlacement::End_Level_Winnings;
  RewardedVideoName rewardedVideo = RewardedVideoName::Skip_Level;
  Ref<ActionList> rewardActions;
  Ref<ActionList> rewardFailedActions;
  std::string triggerEvent = "RestoreVolumeAndHaptic";
  bool ended = false;
  float _currentVolume = 0.0f;

  bool InstantExecute(ActionContext& /*context*/) override { return false; }
  Routine Execute(ActionContext& context) override;

 private:
  void Pause();
  void Resume();
};

struct ActionLoadInterstitial : IAction {
  bool InstantExecute(ActionContext& /*context*/) override { return true; }
};

struct ActionHideBannerAd : IAction {
  bool InstantExecute(ActionContext& context) override;
};

struct ActionRemoveAds : IAction {
  bool InstantExecute(ActionContext& context) override;
};

struct ActionDisableObjectIfAdsRemoved : IAction {
  Ref<SceneObject> _targetObject;
  bool InstantExecute(ActionContext& context) override;
};

struct ActionShowNativeRatePopup : IAction {
  std::string alreadyShownKey;
  bool InstantExecute(ActionContext& context) override;
  // Requests the rate pop-up on the pop-up window (none without a window manager's pop-up).
  static void ShowRatePopup();
};

struct ActionOpenPrivacyPolicy : IAction {
  bool InstantExecute(ActionContext& context) override;
};

struct ActionToggleHaptic : IAction {
  VariableReference toggleHaptic;
  bool InstantExecute(ActionContext& context) override;
};

struct ConditionRewardVideoAvailability : ICondition {
  BoolProperty compareTo{false, {}};
  bool Check(SceneObject* target) const override;
};

class RectAdBannerStateHandler final : public Component {
 public:
  void HandleAdsState();

 protected:
  void OnEnable() override { HandleAdsState(); }
};

}  // namespace kitout
