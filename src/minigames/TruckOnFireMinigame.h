#pragma once
// TruckOnFireMinigame: the truck-fire mini-game. Taps push the bar, whose level scrubs the animation
// state named by animationClipName (the water beating the fire down); a full bar lets it play on and
// fires OnBarCompletelyFilled once (the mechanic is described in TapBar.h).
//
// It derives from BaseMiniGameController but its own creation step replaces the base's, so it does
// not subscribe to the mini-game start event and never takes control from the player itself; on
// destruction the base's teardown runs. Main thread only.
#include <string>

#include <glm/glm.hpp>

#include "minigames/BaseMiniGameController.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/data/CallbackList.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Slider.h"

namespace kitout {

class TruckOnFireMinigame : public BaseMiniGameController {
 public:
  glm::vec2 minAndMaxClickValue{0.015f, 0.045f};
  float dampingFreezeTime = 0.15f;
  Ease easeType = Ease::InBounce;
  Ref<AnimationPlayer> _animator;
  bool usePlayerAnimator = false;
  // The animation state the bar scrubs.
  std::string animationClipName;
  Ref<Slider> m_Slider;
  float decreaseSpeed = 0.45f;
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
