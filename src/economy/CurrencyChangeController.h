#pragma once
// CurrencyChangeController: the money label. While enabled it listens to the currency controller and
// shows the balance as "$" and its short form (plain digits up to 9,999, then K, M, B); after each
// change it shows, it runs onCurrencyDelta. The label defaults to the Text on the same object; a label
// that is neither set nor found there is reported once with "Error: Missing Thing".
// Main thread only.
#include <cstdint>
#include <string>

#include "platform/data/CallbackList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kitout {

class Text;

class CurrencyChangeController : public Component {
 public:
  static constexpr const char* kMissingLabel = "Error: Missing Thing";

  Ref<Text> _labelText;
  CallbackList<> onCurrencyDelta;

  // "$" followed by the balance's short form.
  static std::string LabelFor(int32_t balance);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnCurrencyChanged(int32_t balance);
  void Show(int32_t balance);
};

}  // namespace kitout
