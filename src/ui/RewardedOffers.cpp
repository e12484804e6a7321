// The rewarded offers built on the pop-up window: the general rewarded-video pop-up and the
// free-money button.
#include <cmath>
#include <string>

#include "ads/AdsManager.h"
#include "economy/CurrencyController.h"
#include "economy/SalaryManager.h"
#include "platform/data/Color.h"
#include "platform/script/LocalizedString.h"
#include "ui/ButtonOpenPopupUIFreeCoins.h"
#include "ui/WindowManager.h"
#include "ui/WindowPopup.h"

namespace kitout {

namespace {

constexpr Color kTitleBackground = Color::FromBytes(62, 96, 228, 255);   // "#3E60E4FF"
constexpr Color kDescription = Color::FromBytes(75, 96, 224, 255);       // "#4B60E0FF"
constexpr Color kWatchButton = Color::FromBytes(101, 221, 88, 255);      // "#65DD58FF"

// The shared look of both offers: a centred title on blue, the description, a 150 x 150 picture and
// one "watch" button (the play icon) that is interactable while a rewarded video is available.
PopupData RewardedOfferData(const std::string& title, const std::string& description, int32_t descriptionSize,
                            const std::string& buttonText, const std::string& spriteName, const Color& imageColor,
                            std::function<void()> watch) {
  // Starting from the defaults means that every setting not assigned below, such as the second and
  // third buttons, keeps its default value.
  PopupData data = PopupData::Default();
  data.titleSettings.text = title;
  data.titleSettings.fontType = FontType::OdudaSemiBold;
  data.titleSettings.fontSize = 32;
  data.titleSettings.textAnchor = TextAlignment::Center;
  data.titleBackgroundColor = kTitleBackground;
  data.middleDescriptionSettings.text = description;
  data.middleDescriptionSettings.fontSize = descriptionSize;
  data.middleDescriptionSettings.color = kDescription;
  data.imageSettings.imageWidth = 150.0f;
  data.imageSettings.imageHeight = 150.0f;
  data.imageSettings.imageColor = imageColor;
  data.imageSettings.spriteName = spriteName;
  // The preset replaces the whole button record, so it has to come before the single fields below;
  // anything assigned earlier would be lost.
  data.button1Settings = PopupButton::Settings::YellowClaimButtonWithAd();
  data.button1Settings.useBorder = false;
  data.button1Settings.useShine = true;
  data.button1Settings.text = buttonText;
  data.button1Settings.spriteName = std::string("play");
  data.button1Settings.action = std::move(watch);
  // PopupButton::SetButtonDetails polls this while the pop-up is shown, so the button follows a
  // video that becomes available, or stops being available, after opening.
  data.button1Settings.UpdateInteractable = [] { return AdsManager::RewardedVideoAvailable(); };
  data.button1Settings.color = kWatchButton;
  data.showCloseButton = true;
  return data;
}

}  // namespace

void WindowPopup::ShowRewardedVideoPopup(const std::string& title, const std::string& description,
                                         const std::string& buttonText, const std::string& iconImageName,
                                         RewardedVideoName rewardedVideoName, std::function<void()> Succes) {
  // WindowPopup::Open is empty, so this call only finds the window. What appears, and whether it
  // appears now or waits in the queue, is settled by Init below.
  WindowPopup* window = WindowManager::Open<WindowPopup>();
  if (!window) return;
  const std::string placement(RewardedVideoNameText(rewardedVideoName));
  // Everything is captured by value because the callback outlives this function: it is stored in
  // the pop-up's settings, and a queued request may be shown much later.
  auto watch = [placement, Succes] {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    // The first callback runs Succes and closes the pop-up, the second only closes it, so the
    // reward depends on which of the two the ads manager calls.
    ads->ShowRewardedAd(
        [Succes] {
          // Succes runs while this pop-up is still the open one, so a further pop-up it requests
          // waits in the queue until the close below has gone through.
          if (Succes) Succes();
          WindowManager::Close<WindowPopup>();
        },
        [] { WindowManager::Close<WindowPopup>(); }, placement);
  };
  window->Init(RewardedOfferData(title, description, 30, buttonText, iconImageName, PopupColors::black, watch));
}

void ButtonOpenPopupUIFreeCoins::Awake() {
  if (!_button) _button = GetComponent<Button>();
  if (Button* b = _button.Get()) {
    // Listeners added earlier in code are dropped, so OpenPopup is the one handler in place when
    // Awake ends.
    b->OnClick().RemoveAllListeners();
    b->OnClick().AddListener(this, &ButtonOpenPopupUIFreeCoins::OpenPopup);
  }
}

// The factor multiplies the salary directly and the result is rounded down: 0.5 with a salary of
// 151 gives 75.5, so 75 is offered. Without a salary manager the offer is 0.
int32_t ButtonOpenPopupUIFreeCoins::OfferedAmount() const {
  const SalaryManager* salary = SalaryManager::Instance();
  const float scaled = _percentOfSalary * static_cast<float>(salary ? salary->CurrentSalary() : 0);
  return static_cast<int32_t>(std::floor(scaled));
}

void ButtonOpenPopupUIFreeCoins::OpenPopup() {
  const int32_t amount = OfferedAmount();  // kept for this offer
  WindowPopup* window = WindowManager::Open<WindowPopup>();
  if (!window) return;
  Localization& texts = Localization::Current();
  Ref<WindowPopup> popup(window);
  // The captured amount is also the one written on the pop-up, so a salary change while the offer
  // is open does not alter what is paid. The window is held through a Ref and looked up again when
  // the ad ends, since it may be gone by then.
  auto watch = [amount, popup] {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    ads->ShowRewardedAd(
        [amount, popup] {
          if (CurrencyController* currency = CurrencyController::Instance()) currency->Add(amount, false);
          if (WindowPopup* w = popup.Get()) w->Close();
        },
        [popup] {
          if (WindowPopup* w = popup.Get()) w->Close();
        },
        RewardedVideoName::Free_Money);
  };
  // The description is nothing but the amount, for example "$75", which is why it is set at size
  // 60 where the general pop-up uses 30.
  window->Init(RewardedOfferData(texts.Text("freecoins.title.text"), "$" + std::to_string(amount), 60,
                                 texts.Text("button.get.text"), "Cash_Copy", PopupColors::white, watch));
}

}  // namespace kitout
