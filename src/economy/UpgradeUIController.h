#pragma once
// UpgradeUIController: one shop row on a buy button. While enabled, a press buys one level of
// `upgradeName` and every announcement of that upgrade (ordinal key comparison) rewrites the row:
//   amount  the amount (1 / amount when invertAmountValue; as a percentage of basePercentValue when
//           showAsPercent) in the shared decimal format, then amountSubFix;
//   price   priceSubFix, then the price in the shared integer format;
//   level   levelSubFix, a space, and the levels bought;
//   icon    the picture named iconSpriteName in the interface's atlas (UIAtlasController), when
//           iconImage is set.
// A text that is not set is skipped; a label is shown only while its text is not empty.
// Main thread only.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kitout {

class Button;
class Image;
class Text;

class UpgradeUIController : public Component {
 public:
  bool invertAmountValue = false;
  bool showAsPercent = false;
  float basePercentValue = 1.0f;
  std::string amountSubFix;
  std::string priceSubFix = "$";
  std::string levelSubFix = "Lv";
  std::string upgradeName;
  std::string iconSpriteName;
  Ref<Text> upgradeCurrentAmountText;
  Ref<Text> currentUpgradePriceText;
  Ref<Text> currentLevelText;
  Ref<Image> iconImage;
  Ref<Button> _buyButton;

  void TryPurchase();
  void OnUpgraded(const std::string& upgrade, float currentAmount, int32_t level);

  // The texts as the row writes them.
  std::string AmountText(float amount) const;
  std::string PriceText(int32_t price) const;
  std::string LevelText(int32_t level) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void WritePriceAndLevel();
};

}  // namespace kitout
