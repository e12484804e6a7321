#pragma once
// TapBar: the tapping mechanic shared by the door kick and the truck fire. Every tap pushes a bar
// (a slider, 1 = full) up by a random amount in a short eased tween; the bar sinks back when the
// player stops tapping, and its level scrubs an animation state frame by frame (a full bar shows a
// third of the clip). When a push ends with the bar full, the animation plays on by itself and the
// success callback fires, once; from then on the component does nothing.
//
// Sinking: for dampingFreezeTime seconds after a tap the bar does not sink; then it sinks at
// decreaseSpeed × |1 - dampFactor|, where dampFactor is 1 right after a tap and falls by
// dampValueDecreaseSpeed per second while the bar sinks. Taps during a push are ignored, not queued.
// A tap is the primary mouse button going down this frame or a first touch that began this frame;
// both in one frame are one tap.
//
// The owner (PoliceKick_SliderController, TruckOnFireMinigame) declares the designer fields below
// under these names and calls these steps from its hooks. Main thread only.
#include <cmath>
#include <string_view>

#include "platform/animation/AnimationPlayer.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/script/Character.h"
#include "platform/script/CharacterAnimator.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Slider.h"

namespace kitout {

class TapBar {
 public:
  static constexpr const char* kMissingAnimator = "! Missing animator Reference !";
  static constexpr float kPushLengthFactor = 0.95f;
  // A full bar shows this fraction of the clip.
  static constexpr float kClipFractionWhenFull = 1.0f / 3.0f;

  // The primary mouse button went down this frame, or the first touch began this frame.
  static bool TappedThisFrame() {
    if (Input::GetMouseButtonDown(0)) return true;
    return Input::TouchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began;
  }

  // The player character's animation player, or nullptr.
  static AnimationPlayer* PlayerAnimation() {
    Character* player = Character::Player();
    if (!player) return nullptr;
    if (auto* animator = player->GetComponent<CharacterAnimator>())
      if (AnimationPlayer* p = animator->Player()) return p;
    return player->GetComponentInChildren<AnimationPlayer>(true);
  }

  // Creation: an editor setup without a slider takes the one on the same object.
  template <class C>
  static void Create(C& c) {
    Tweens::Init();
    if (!c.m_Slider) c.m_Slider = c.template GetComponent<Slider>();
  }

  template <class C>
  static void Enable(C& c) {
    if (c.usePlayerAnimator && Character::Player()) c._animator = PlayerAnimation();
    if (!c._animator) {
      c.SetEnabled(false);
      Log::Info(kMissingAnimator, c.Owner());
    }
  }

  template <class C>
  static void Start(C& c) {
    if (AnimationPlayer* animator = c._animator.Get()) animator->SetSpeed(0.0f);
    if (!c.m_Slider) Log::Warning("Tap bar: no slider; taps do nothing", c.Owner());
  }

  template <class C>
  static void Update(C& c, std::string_view state) {
    if (c.b_hasFilled) return;
    Slider* slider = c.m_Slider.Get();
    if (!slider) return;
    const float dt = Time::DeltaTime();
    if (TappedThisFrame() && !c.tween.IsActive()) {
      c.dampFreezeTimer = c.dampingFreezeTime;
      const float from = slider->Value();
      const float to = from + Random::Range(c.minAndMaxClickValue.x, c.minAndMaxClickValue.y);
      Ref<Slider> bar = slider;
      C* self = &c;
      c.tween = Tweens::To<float>(
                    &c, [from] { return from; },
                    [bar](float v) {
                      if (Slider* s = bar.Get()) s->SetValue(v);
                    },
                    to, c.dampingFreezeTime * kPushLengthFactor)
                    .SetEase(c.easeType)
                    .OnComplete([self, bar] { PushCompleted(*self, bar.Get()); });
      c.dampFactor = 1.0f;
    }
    if (AnimationPlayer* animator = c._animator.Get())
      animator->Play(state, -1, slider->Value() * kClipFractionWhenFull);
    if (slider->Value() >= 0.0f && c.dampFreezeTimer <= 0.0f) {
      if (c.dampFactor > 0.0f)
        c.dampFactor -= dt * c.dampValueDecreaseSpeed;  // may dip just below 0
      else
        c.dampFactor = 0.0f;
      slider->SetValue(slider->Value() - dt * c.decreaseSpeed * std::fabs(1.0f - c.dampFactor));
    }
    c.dampFreezeTimer -= dt;
  }

 private:
  template <class C>
  static void PushCompleted(C& c, Slider* slider) {
    // Fullness is judged only here, when a push ends.
    if (slider && slider->Value() >= 1.0f) {
      c.b_hasFilled = true;
      if (AnimationPlayer* animator = c._animator.Get()) animator->SetSpeed(1.0f);
      c.OnBarCompletelyFilled.Invoke();
    }
    c.tween = Tween();
  }
};

}  // namespace kitout
