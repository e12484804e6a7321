/*
 * Runs the ad, rating, privacy and haptic steps of action lists. Showing an ad is a coroutine:
 * Execute freezes the game, asks AdsManager for the ad and waits on `ended`, which the ad
 * callbacks set through Resume. The other actions finish inside InstantExecute and return true
 * even when the manager, storage or service they need is null, so a list carries on without it.
 * The removed-ads state read from AdsManager decides whether an interstitial is requested and
 * whether the objects tied to ads are active.
 */
#include "ads/AdsActions.h"

#include "core/Constants.h"
#include "platform/audio/AudioBackend.h"
#include "platform/data/Color.h"
#include "platform/engine/Time.h"
#include "platform/script/ActionList.h"
#include "platform/script/EventDispatcher.h"
#include "platform/script/LocalizedString.h"
#include "platform/services/PlatformServices.h"
#include "platform/storage/StorageSystem.h"
#include "ui/PopupData.h"
#include "ui/WindowManager.h"
#include "ui/WindowPopup.h"

namespace kitout {

// The volume is read before it is zeroed: at 0.8, 0.8 is kept for Resume and 0 is set. A second
// Pause without a Resume between would keep 0 instead.
void ActionShowInterstitial::Pause() {
  Time::SetTimeScale(0.0f);
  _currentVolume = AudioListener::Volume();
  AudioListener::SetVolume(0.0f);
}

// Time scale becomes 1 whatever it was before Pause. The event goes out after both settings, so
// its listeners already see them, and `ended` then releases the wait in Execute.
void ActionShowInterstitial::Resume() {
  Time::SetTimeScale(1.0f);
  AudioListener::SetVolume(_currentVolume);
  if (EventDispatcher* events = EventDispatcher::Instance()) events->Dispatch(triggerEvent, nullptr);
  ended = true;
}

Routine ActionShowInterstitial::Execute(ActionContext& context) {
  // The flag may still be true from an earlier run of this record, which would end the wait at
  // once.
  ended = false;
  Ref<SceneObject> target = context.target;
  // The callbacks reach this record through its list: they do nothing once the list is gone.
  Ref<Component> list(context.runner);
  AdsManager* ads = AdsManager::Instance();
  if (!ads) {
    ended = true;
  } else {
    switch (adType) {
      case AdType::RewardedVideo: {
        Pause();
        // Holds its own reference to the target, so it does not depend on `context` when the
        // answer comes. An unset action list is skipped.
        auto run = [target](const Ref<ActionList>& actions) {
          if (ActionList* l = actions.Get()) l->Execute(target.Get());
        };
        // Both callbacks check `list` before they touch any member through `this`. Resume comes
        // first, so the reward or failure actions start with time running and the volume set.
        ads->ShowRewardedAd(
            [this, list, run] {
              if (!list) return;
              Resume();
              run(rewardActions);
            },
            [this, list, run] {
              if (!list) return;
              Resume();
              run(rewardFailedActions);
            },
            rewardedVideo);
        break;
      }
      case AdType::Banner:
        // A banner neither pauses the game nor holds up the list; its reward actions run whenever
        // the callback comes.
        ended = true;
        ads->ShowBannerAd([this, list, target] {
          if (!list) return;
          if (ActionList* l = rewardActions.Get()) l->Execute(target.Get());
        });
        break;
      case AdType::Interstitial:
        if (ads->IsAdRemoved()) {
          ended = true;
        } else {
          // Pausing before the request means that even an answer given during the call finds the
          // volume saved.
          Pause();
          ads->ShowDisplayAd(std::string(AdPlacementText(placement)), [this, list] {
            if (list) Resume();
          });
        }
        break;
      default: break;  // nothing is requested, so nothing ends the wait
    }
  }
  // The service answers while this waits (its contract keeps the game paused until then).
  while (!ended) co_await NextFrame();
  Resume();
  co_await NextFrame();
}

bool ActionHideBannerAd::InstantExecute(ActionContext& /*context*/) {
  if (AdsManager* ads = AdsManager::Instance()) ads->HideBannerAd();
  return true;
}

bool ActionRemoveAds::InstantExecute(ActionContext& /*context*/) {
  // The state lives in the store, so it is removed even without a manager in the scene.
  if (AdsManager* ads = AdsManager::Instance()) ads->SetIsAdRemoved(true);
  else if (StorageSystem* storage = StorageSystem::Current()) storage->Store().SetInt(Constants::UserKeys::NoAds, 1);
  return true;
}

bool ActionDisableObjectIfAdsRemoved::InstantExecute(ActionContext& /*context*/) {
  AdsManager* ads = AdsManager::Instance();
  // Without a manager the object keeps its present state.
  if (ads) {
    if (SceneObject* o = _targetObject.Get()) o->SetActive(!ads->IsAdRemoved());
  }
  return true;
}

namespace {

// Text that does not parse leaves `color` at its earlier value, here the pop-up's default.
void TryColor(const char* text, Color& color) {
  Color parsed;
  if (ParseHexColor(text, parsed)) color = parsed;
}

}  // namespace

void ActionShowNativeRatePopup::ShowRatePopup() {
  WindowPopup* window = WindowManager::Open<WindowPopup>();
  if (!window) return;
  Localization& texts = Localization::Current();
  PopupData data = PopupData::Default();
  data.showCloseButton = true;
  data.titleSettings.text = texts.Text("nativepopup.title.text");
  data.titleSettings.fontType = FontType::OdudaSemiBold;
  data.titleSettings.fontSize = 32;
  data.titleSettings.textAnchor = TextAlignment::Center;
  TryColor("#3E60E4FF", data.titleBackgroundColor);
  data.middleDescriptionSettings.text = texts.Text("nativepopup.middledescription.text");
  data.middleDescriptionSettings.fontSize = 30;
  TryColor("#4B4B4BFF", data.middleDescriptionSettings.color);

  // The button actions are kept in the pop-up's data and run later, so they hold a Ref and check
  // it rather than keep the raw pointer.
  Ref<WindowPopup> popup(window);
  // The preset replaces the whole settings struct, so it must come before the single fields
  // changed below.
  data.button1Settings = PopupButton::Settings::GreenGet3XButtonWithAd();
  data.button1Settings.useBorder = false;
  data.button1Settings.useShine = false;
  data.button1Settings.spriteName = std::string();
  data.button1Settings.text = texts.Text("nativepopup.button1settings.text");
  data.button1Settings.action = [popup] {
    if (WindowPopup* w = popup.Get()) w->Close();
    if (PlatformServices* services = PlatformServices::Instance()) services->OpenStorePage();
  };
  data.button2Settings = PopupButton::Settings::DefaultOk();
  data.button2Settings.useBorder = false;
  data.button2Settings.text = texts.Text("nativepopup.button2settings.text");
  TryColor("#FFCC29FF", data.button2Settings.color);
  data.button2Settings.action = [popup] {
    if (WindowPopup* w = popup.Get()) w->Close();
  };
  window->Init(data);
}

bool ActionShowNativeRatePopup::InstantExecute(ActionContext& /*context*/) {
  StorageSystem* storage = StorageSystem::Current();
  if (!storage) return true;
  KeyValueStore& store = storage->Store();
  // Only the key's presence counts, not its value. It is written before the window is opened, so
  // the one showing is used up even if Open returns null.
  if (!store.HasKey(alreadyShownKey)) {
    store.SetString(alreadyShownKey, "");
    ShowRatePopup();
  }
  return true;
}

bool ActionOpenPrivacyPolicy::InstantExecute(ActionContext& /*context*/) {
  if (PlatformServices* services = PlatformServices::Instance()) {
    const std::string url = services->PrivacyPolicyUrl();
    if (!url.empty()) services->OpenUrl(url);
  }
  return true;
}

bool ActionToggleHaptic::InstantExecute(ActionContext& context) {
  if (!toggleHaptic.IsSet()) return true;
  const Value value = toggleHaptic.Get(context.Target());
  if (PlatformServices* services = PlatformServices::Instance())
    services->Haptic(std::string("toggle ") + value.ToText());
  return true;
}

// With `compareTo` true this passes only if a video is available and the network reachable; with
// false, only if there is no video and the network is unreachable. Missing services count as
// offline.
bool ConditionRewardVideoAvailability::Check(SceneObject* target) const {
  const bool compare = compareTo.Get(target);
  const PlatformServices* services = PlatformServices::Instance();
  const bool offline = !(services && services->NetworkReachable());
  return AdsManager::RewardedVideoAvailable() == compare && compare != offline;
}

// Runs on each enable. Unlike ActionDisableObjectIfAdsRemoved, a missing manager counts as ads not
// removed, so the object is set active.
void RectAdBannerStateHandler::HandleAdsState() {
  AdsManager* ads = AdsManager::Instance();
  Owner()->SetActive(!(ads && ads->IsAdRemoved()));
}

}  // namespace kitout
