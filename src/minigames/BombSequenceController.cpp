/*
 * Plays the bomb puzzle as a queue of steps whose front is the expected one. OnEnable fills the
 * queue from the shuffled pool, SetActive opens it to presses, and ValidateSequence either removes
 * the front step or ends the round. Results leave through callbacks; hints are tweens started
 * here.
 */
#include "minigames/BombSequenceController.h"

#include <algorithm>

#include "core/Extensions.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"

namespace kitout {

void BombSequenceController::OnEnable() { UpdateBombSequenceSteps(); }

void BombSequenceController::UpdateBombSequenceSteps() {
  Extensions::Shuffle(bombSequenceSteps);
  _steps.clear();
  // A pool of 7 with sequencesQty 5 gives 5 steps, a pool of 3 gives 3. A negative quantity
  // becomes 0 before the cast, which would otherwise wrap to a huge count.
  const size_t count = std::min(bombSequenceSteps.size(), static_cast<size_t>(std::max(sequencesQty, 0)));
  _steps.assign(bombSequenceSteps.begin(), bombSequenceSteps.begin() + static_cast<std::ptrdiff_t>(count));
  OnBombSequenceCreated.Invoke(static_cast<int32_t>(_steps.size()));
  // An empty sequence has no step to announce; the data is expected never to allow one.
  if (!_steps.empty()) OnCurrentStepChanged.Invoke(_steps.front());
}

void BombSequenceController::SetActive(bool active) {
  if (active && !_steps.empty()) ApplyHint(_steps.front());
  _active = active;
}

void BombSequenceController::ApplyHint(const BombSequenceStep& step) {
  if (Transform* bomb = bombTransform.Get()) Tweens::LocalRotate(bomb, step.rotation, kTurnSeconds, RotateMode::Fast);
  Transform* part = step.transform.Get();
  Renderer* renderer = part ? part->Owner()->GetComponent<Renderer>() : nullptr;
  if (!renderer) return;
  MaterialPtr material = renderer->GetMaterial();
  Tweens::To<float>(
      renderer, [material] { return material->GetFloat(kOutlineWidth); },
      [material](float width) { material->SetFloat(kOutlineWidth, width); }, hintingWidth, duration)
      .SetEase(hintingFlashAnimationCurve);
}

void BombSequenceController::ValidateSequence(int32_t sequence) {
  if (!_active || _steps.empty()) return;
  if (sequence == static_cast<int32_t>(_steps.front().sequence)) {
    _steps.erase(_steps.begin());
    if (_steps.empty()) _active = false;  // before the callbacks: a press from inside them is ignored
    // Comes before the step change: the display must mark the old icon and advance its index
    // before the next step is painted.
    OnRightSequence.Invoke();
    if (!_steps.empty()) {
      OnCurrentStepChanged.Invoke(_steps.front());
      ApplyHint(_steps.front());
    } else {
      OnBombDiffused.Invoke();
    }
    return;
  }
  // The unplayed steps stay in _steps; clearing the flag is what stops further presses.
  _active = false;
  OnBombExplode.Invoke();
}

}  // namespace kitout
