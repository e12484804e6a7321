#pragma once
// BombSequenceUIController: the row of step icons of the bomb mini-game, left to right. SetSequence
// shows one slot frame (the object two levels above each icon) per step of the drawn sequence and
// hides the others; the expected step's icon shows its picture and colour; a completed step's icon
// shows the completed picture and colour with a punch of its scale, and the next icon becomes the
// expected one. Main thread only.
#include <cstdint>
#include <vector>

#include "minigames/BombSequenceController.h"
#include "platform/data/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Sprite.h"

namespace kitout {

class Image;

class BombSequenceUIController : public Component {
 public:
  std::vector<Ref<Image>> sequenceImages;
  // Shown for steps not yet reached (when useHiddenStepSprite).
  SpritePtr hiddenStepSprite;
  SpritePtr completedStepSprite;
  Color completedColor{1.0f, 1.0f, 1.0f, 1.0f};
  bool useHiddenStepSprite = true;

  void SetSequence(int32_t qty);
  void SetSequence(int32_t qty, SpritePtr HiddenStepSprite, bool UseHiddenSprite);
  void OnCurrentStepChanged(BombSequenceController::BombSequenceStep step);
  void OnCurrentStepCompleted();
  void SetHiddenStepSprite(SpritePtr sprite) { hiddenStepSprite = std::move(sprite); }
  void SetUseHiddenStepSprite(bool state) { useHiddenStepSprite = state; }

  int32_t CurrentStepIndex() const { return _currentStepIndex; }

 private:
  // The icon at the expected step, or nullptr past the last one or for an empty slot.
  Image* CurrentImage() const;

  int32_t _currentStepIndex = 0;
};

}  // namespace kitout
