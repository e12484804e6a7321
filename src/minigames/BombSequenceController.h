#pragma once
// BombSequenceController: the rules of the bomb mini-game. The bomb carries coloured buttons and
// cables; a random sequence of them must be pressed or cut in order. Enabling the component draws a
// new sequence (inactive); making it Active shows the hint of the expected component: the bomb turns
// to show it and its outline flashes on a curve. A right press moves on to the next step (with its
// hint); the last right press defuses the bomb; a wrong press sets it off. Either outcome is reported
// once: the controller is inactive afterwards and ignores further presses until it is enabled again.
//
// The step display (BombSequenceUIController) is wired to the callbacks by the scene: created(qty) ->
// SetSequence, current step changed -> OnCurrentStepChanged, right step -> OnCurrentStepCompleted.
// Main thread only.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/data/CallbackList.h"
#include "platform/data/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Curve.h"

namespace kitout {

class Transform;

class BombSequenceController : public Component {
 public:
  enum class Sequence : int32_t {
    BlueButton = 0,
    GreenButton = 1,
    OrangeButton = 2,
    RedButton = 3,
    GreenCable = 4,
    RedCable = 5,
    VioletCable = 6,
  };

  // One component on the bomb.
  struct BombSequenceStep {
    Sequence sequence = Sequence::BlueButton;
    SpritePtr sprite;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    // The bomb's local rotation (Euler degrees) that shows this component.
    glm::vec3 rotation{0.0f};
    // The component itself; its renderer's material has the float property "_OutlineWidth".
    Ref<Transform> transform;
  };
  using BombSequenceStepEvent = CallbackList<BombSequenceStep>;

  static constexpr const char* kOutlineWidth = "_OutlineWidth";
  static constexpr float kTurnSeconds = 0.5f;

  int32_t sequencesQty = 5;
  // Every component of the bomb, one step each.
  std::vector<BombSequenceStep> bombSequenceSteps;
  CallbackList<> OnBombExplode;
  CallbackList<> OnRightSequence;
  BombSequenceStepEvent OnCurrentStepChanged;
  CallbackList<> OnBombDiffused;
  CallbackList<int32_t> OnBombSequenceCreated;
  Ref<Transform> bombTransform;
  // Shape of the outline flash over its duration (rising and falling back gives a flash).
  Curve hintingFlashAnimationCurve;
  float hintingWidth = 0.05f;
  float duration = 2.0f;

  // Draws a new sequence from the shuffled pool (at most sequencesQty steps) and announces it.
  void UpdateBombSequenceSteps();
  bool Active() const { return _active; }
  // true: shows the expected step's hint, then counts presses; false: stops counting them.
  void SetActive(bool active);
  // A component was pressed or cut; `sequence` is its Sequence value.
  void ValidateSequence(int32_t sequence);
  // The steps still to play, the expected one first.
  const std::vector<BombSequenceStep>& BombSequenceSteps() const { return _steps; }

 protected:
  void OnEnable() override;

 private:
  void ApplyHint(const BombSequenceStep& step);

  std::vector<BombSequenceStep> _steps;
  bool _active = false;
};

}  // namespace kitout
