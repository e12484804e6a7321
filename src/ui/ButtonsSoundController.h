#pragma once
// ButtonsSoundController: the click hook of every button under its object and of the pop-up button
// presets. PlayButtonSound deliberately plays nothing: button clicks play their sound through the
// sound manager from the buttons' own callback lists. At the end of its first frame it hooks
// PlayButtonSound onto every button below it (inactive ones included) and a listener that does
// nothing onto every toggle.
#include <string>

#include "core/LazySingleton.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Ref.h"

namespace kitout {

class ButtonsSoundController final : public LazySingleton<ButtonsSoundController> {
 public:
  Ref<AudioSource> audioSource;  // not used by the hook
  std::string _audioClipName;

  void PlayButtonSound() {}

 protected:
  void Awake() override;

 private:
  Routine HookButtons();
};

// A shop helper without behaviour; the shop window holds a list of them.
class DisableShopPurchaseHelper final : public Component {
 public:
  void DisablePurchase() {}
};

}  // namespace kitout
