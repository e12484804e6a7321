#pragma once
// UpgradeAffordability: how a shop row's buy button tells the player about money. While enabled it
// tints `graphic` (none: the Graphic on this object) with affordableColor when the money covers the
// upgrade's current price, else with unaffordableColor, again after every change of the money and
// every purchase attempt. A purchase attempt that leaves the upgrade's level where it was (the money
// did not cover the price) runs onPurchaseRefused, for example to say so in the message window.
// The button stays interactable: a tap on a row the player cannot afford is answered, not ignored.
// Main thread only.
#include <cstdint>
#include <string>

#include "core/Constants.h"
#include "platform/data/CallbackList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Color.h"

namespace kitout {

class Graphic;

class UpgradeAffordability final : public Component {
 public:
  std::string upgradeName;
  Ref<Graphic> graphic;
  Color affordableColor = colors::kWhite;
  Color unaffordableColor = Constants::Colors::Greyed;
  CallbackList<> onPurchaseRefused;

  // Whether the money covers the upgrade's current price (false without the economy's managers).
  bool Affordable() const;
  // Tints the graphic now.
  void Refresh();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnCurrencyChanged(int32_t balance);
  void OnUpgraded(const std::string& upgrade, float amount, int32_t level);
  Graphic* Target();

  int32_t m_level = 0;  // the level seen before the next attempt
};

}  // namespace kitout
