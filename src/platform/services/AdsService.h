#pragma once
// The ads service: loads and shows interstitials, banners and rewarded videos for the game's ads
// manager. Whatever implements it keeps the contract the game relies on, or a paused game stays
// paused: ShowInterstitial calls `closed` exactly once; ShowRewardedVideo calls exactly one of
// `success` (the video was watched, the reward is earned) or `closed` (closed without reward).
// Callbacks run on the main thread, possibly inside the call.
//
// AdsServiceOff is the default: it shows nothing, has no rewarded video and no banner, closes every
// interstitial at once and answers every rewarded request with closed at once.
// SimulatedAdsService shows a full-screen placeholder panel (a canvas template) with a close and a
// "watched" button, so every ad flow can be played; `failing` makes every request fail at once
// (interstitials close, rewarded videos report closed) while a video still reports itself available.
// Main thread only.
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace kitout {

class AdsService {
 public:
  virtual ~AdsService() = default;
  virtual void ShowInterstitial(std::string_view placement, std::function<void()> closed) = 0;
  virtual void ShowRewardedVideo(std::string_view placement, std::function<void()> success,
                                 std::function<void()> closed) = 0;
  virtual bool RewardedVideoReady() const = 0;
  virtual bool BannerLoaded() const = 0;
  virtual void ShowBanner(std::string_view /*placement*/) {}
  virtual void HideBanner() {}
};

class AdsServiceOff final : public AdsService {
 public:
  void ShowInterstitial(std::string_view placement, std::function<void()> closed) override;
  void ShowRewardedVideo(std::string_view placement, std::function<void()> success,
                         std::function<void()> closed) override;
  bool RewardedVideoReady() const override { return false; }
  bool BannerLoaded() const override { return false; }
};

class SimulatedAdsService final : public AdsService {
 public:
  // The placeholder panel's template: a canvas whose tree holds objects named "CloseButton" and
  // "WatchedButton" (each with a Button) and optionally "AdLabel" (a Text or RichText).
  static constexpr const char* kPanelTemplate = "Ads/SimulatedAd";

  explicit SimulatedAdsService(bool failing = false) : m_failing(failing) {}

  void ShowInterstitial(std::string_view placement, std::function<void()> closed) override;
  void ShowRewardedVideo(std::string_view placement, std::function<void()> success,
                         std::function<void()> closed) override;
  bool RewardedVideoReady() const override { return true; }
  bool BannerLoaded() const override { return true; }
  bool Failing() const { return m_failing; }
  // The panel on screen, none when no ad is shown.
  SceneObject* Panel() const { return m_panel.Get(); }

 private:
  // Shows the panel; `watched` none makes both buttons close. False when the template is missing.
  bool ShowPanel(const std::string& label, std::function<void()> watched, std::function<void()> closed);

  bool m_failing = false;
  Ref<SceneObject> m_panel;
};

}  // namespace kitout
