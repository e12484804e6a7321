#pragma once
// TweenAnimation: a tween set up by designers on a scene object (what to animate, to which end value,
// how long, delay, ease, loops), built when the component starts (autoPlay) or on request. Script
// actions change its delay, end value or duration, rebuild it and play it.
//
// The animated transform is `target`, or this object's own transform when it is empty. The tween
// belongs to that transform, so destroying it ends the tween; destroying this component kills the
// tween (without completing it); disabling it pauses the tween and enabling it again plays on.
// Main thread only.
#include <glm/glm.hpp>

#include <cstdint>

#include "platform/data/CallbackList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Curve.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"

namespace kitout {

class TweenAnimation : public Component {
 public:
  enum class AnimationType : int32_t {
    None = 0,
    Move = 1,          // world position to endValueV3
    LocalMove = 2,     // local position to endValueV3
    Rotate = 3,        // world euler angles to endValueV3
    LocalRotate = 4,   // local euler angles to endValueV3
    Scale = 5,         // local scale to endValueV3
    UniformScale = 6,  // local scale to endValueFloat on every axis
  };

  AnimationType animationType = AnimationType::None;
  Ref<Transform> target;
  float duration = 1.0f;
  float delay = 0.0f;
  Ease easeType = Ease::OutQuad;
  bool useEaseCurve = false;
  Curve easeCurve;
  int32_t loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  RotateMode rotateMode = RotateMode::Fast;
  bool isRelative = false;
  bool isRealTime = false;
  bool autoPlay = true;
  bool autoKill = true;
  glm::vec3 endValueV3{0.0f};
  float endValueFloat = 0.0f;
  CallbackList<> onComplete;

  // Kills the current tween and builds a new one from the fields (paused: Play starts it).
  void CreateTween();
  // Plays the tween, building it first when there is none.
  void Play();
  void Pause();
  void TogglePause();
  void Restart();
  void Complete();
  void Kill();

  // For script actions: the values a rebuilt tween will use.
  void SetDelay(float seconds) { delay = seconds; }
  void SetDuration(float seconds) { duration = seconds; }
  // A number as end value: endValueFloat, and endValueV3 on every axis.
  void SetEndValue(float value) {
    endValueFloat = value;
    endValueV3 = glm::vec3(value);
  }

  const Tween& CurrentTween() const { return m_tween; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Tween m_tween;
};


}  // namespace kitout
