/*
 * Keeps a text label in step with the money balance, subscribed to the currency controller between
 * enable and disable.
 */
#include "economy/CurrencyChangeController.h"

#include "core/StringExtensions.h"
#include "economy/CurrencyController.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"

namespace kitout {

std::string CurrencyChangeController::LabelFor(int32_t balance) {
  // 10,549 gives "$10K" and 10,550 gives "$11K", because 50 is subtracted before rounding to
  // thousands.
  return "$" + StringExtensions::FormatNumberOver10K(balance);
}

void CurrencyChangeController::Awake() {
  if (!_labelText) _labelText = GetComponent<Text>();
  if (!_labelText) Log::Error(kMissingLabel, this);
}

void CurrencyChangeController::OnEnable() {
  CurrencyController* currency = CurrencyController::Instance();
  // With no controller at this moment nothing is subscribed, and only another enable tries again.
  if (!currency) return;
  currency->OnCurrencyChanged.Add(this, &CurrencyChangeController::OnCurrencyChanged);
  // Drawn directly, so onCurrencyDelta does not run for this first balance.
  Show(currency->CurrentMoney());
}

void CurrencyChangeController::OnDisable() {
  if (CurrencyController* currency = CurrencyController::Instance())
    currency->OnCurrencyChanged.Remove(this, &CurrencyChangeController::OnCurrencyChanged);
}

void CurrencyChangeController::Show(int32_t balance) {
  if (Text* label = _labelText.Get()) label->SetText(LabelFor(balance));
}

void CurrencyChangeController::OnCurrencyChanged(int32_t balance) {
  Show(balance);
  onCurrencyDelta.Invoke();
}

}  // namespace kitout
