#pragma once
// PoliceKick_SliderController: the door-kick mini-game. Taps push the bar, whose level scrubs the
// police officer's "KickTheDoor" animation; a full bar lets the kick play on and fires
// OnBarCompletelyFilled once (the mechanic is described in TapBar.h). It is a plain scene component,
// not a mini-game controller: taking control from the player is left to the scene's other pieces.
// Main thread only.
#include <glm/glm.hpp>

#include "platform/animation/AnimationPlayer.h"
#include "platform/data/CallbackList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Slider.h"

namespace kitout {

class PoliceKick_SliderController : public Component {
 public:
  static constexpr const char* kAnimationState = "KickTheDoor";

  // Range (min, max) of the random push per tap.
  glm::vec2 minAndMaxClickValue{0.015f, 0.045f};
  // Seconds after a tap during which the bar does not sink.
  float dampingFreezeTime = 0.15f;
  Ease easeType = Ease::InBounce;
  Ref<AnimationPlayer> _animator;
  bool usePlayerAnimator = false;
  Ref<Slider> m_Slider;
  // Full sinking speed, slider units per second.
  float decreaseSpeed = 0.45f;
  // How fast, per second, the sinking recovers to full speed after a tap.
  float dampValueDecreaseSpeed = 0.65f;
  CallbackList<> OnBarCompletelyFilled;

  // Run-time state.
  Tween tween;
  float dampFactor = 0.0f;
  bool b_hasFilled = false;
  float dampFreezeTimer = 0.0f;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
};

}  // namespace kitout
