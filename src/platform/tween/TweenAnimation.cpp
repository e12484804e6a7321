/*
 * Builds a tween from the component's fields and forwards playback calls to it. CreateTween leaves
 * the new tween paused, so it moves only after a Play call. Play is also the one control that
 * builds a missing tween; the others act on the current handle and do nothing when it is dead.
 */
#include "platform/tween/TweenAnimation.h"

#include "platform/engine/Transform.h"

namespace kitout {

void TweenAnimation::CreateTween() {
  m_tween.Kill();
  // Clearing the handle means the early returns below, for no transform or type None, leave no
  // tween behind.
  m_tween = Tween();
  Transform* t = target ? target.Get() : GetTransform();
  if (!t) return;
  switch (animationType) {
    case AnimationType::None: return;
    case AnimationType::Move: m_tween = Tweens::Move(t, endValueV3, duration); break;
    case AnimationType::LocalMove: m_tween = Tweens::LocalMove(t, endValueV3, duration); break;
    case AnimationType::Rotate: m_tween = Tweens::Rotate(t, endValueV3, duration, rotateMode); break;
    case AnimationType::LocalRotate: m_tween = Tweens::LocalRotate(t, endValueV3, duration, rotateMode); break;
    case AnimationType::Scale: m_tween = Tweens::Scale(t, endValueV3, duration); break;
    case AnimationType::UniformScale: m_tween = Tweens::Scale(t, endValueFloat, duration); break;
  }
  if (useEaseCurve) {
    m_tween.SetEase(easeCurve);
  } else {
    m_tween.SetEase(easeType);
  }
  // The callback looks the component up through a Ref when it fires, and skips the invoke if that
  // yields null.
  Ref<TweenAnimation> self(this);
  m_tween.SetDelay(delay)
      .SetLoops(loops, loopType)
      .SetRelative(isRelative)
      .SetRealTime(isRealTime)
      .SetAutoKill(autoKill)
      .OnComplete([self] {
        if (TweenAnimation* a = self.Get()) a->onComplete.Invoke();
      });
  m_tween.Pause();
}

void TweenAnimation::Play() {
  if (!m_tween.IsActive()) CreateTween();
  m_tween.Play();
}

void TweenAnimation::Pause() { m_tween.Pause(); }
void TweenAnimation::TogglePause() { m_tween.TogglePause(); }
void TweenAnimation::Restart() { m_tween.Restart(); }
void TweenAnimation::Complete() { m_tween.Complete(); }
void TweenAnimation::Kill() { m_tween.Kill(); }

void TweenAnimation::Start() {
  if (autoPlay) Play();
}

// Calls the handle's Play, not the component's, so enabling resumes an existing tween but never
// builds one.
void TweenAnimation::OnEnable() { m_tween.Play(); }

void TweenAnimation::OnDisable() { m_tween.Pause(); }

void TweenAnimation::OnDestroy() { m_tween.Kill(); }

}  // namespace kitout
