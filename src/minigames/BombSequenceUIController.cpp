/*
 * Paints the step icons around one shared index. SetSequence resets it to 0, OnCurrentStepChanged
 * paints the icon it points at, and OnCurrentStepCompleted marks that icon and moves the index on.
 */
#include "minigames/BombSequenceUIController.h"

#include "core/Extensions.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Color.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace kitout {
namespace {

// The slot frame of an icon: the object two levels above it (none when the icon sits higher up).
SceneObject* SlotFrame(Image* image) {
  Transform* parent = image->GetTransform()->Parent();
  Transform* frame = parent ? parent->Parent() : nullptr;
  return frame ? frame->Owner() : nullptr;
}

}  // namespace

void BombSequenceUIController::SetSequence(int32_t qty) {
  for (size_t i = 0; i < sequenceImages.size(); ++i) {
    Image* image = sequenceImages[i].Get();
    if (!image) continue;
    // With qty 3 and five icons, frames 0 to 2 show and 3 to 4 hide. The signed comparison makes a
    // negative qty hide them all.
    if (SceneObject* frame = SlotFrame(image)) frame->SetActive(static_cast<int64_t>(i) < qty);
    if (useHiddenStepSprite) image->SetSprite(hiddenStepSprite);
    // Clears the tint a previous round left on the icon.
    image->SetColor(colors::kWhite);
  }
  _currentStepIndex = 0;
}

void BombSequenceUIController::SetSequence(int32_t qty, SpritePtr HiddenStepSprite, bool UseHiddenSprite) {
  // Both settings are stored first because SetSequence(qty) reads them; they also remain for later
  // calls.
  SetHiddenStepSprite(std::move(HiddenStepSprite));
  SetUseHiddenStepSprite(UseHiddenSprite);
  SetSequence(qty);
}

Image* BombSequenceUIController::CurrentImage() const {
  // After the last icon's step completes, the index equals the list size and this returns nullptr.
  if (_currentStepIndex < 0 || static_cast<size_t>(_currentStepIndex) >= sequenceImages.size()) return nullptr;
  return sequenceImages[static_cast<size_t>(_currentStepIndex)].Get();
}

void BombSequenceUIController::OnCurrentStepChanged(BombSequenceController::BombSequenceStep step) {
  Image* image = CurrentImage();
  Extensions::TrySetColor(image, step.color);
  if (image) image->SetSprite(step.sprite);
}

void BombSequenceUIController::OnCurrentStepCompleted() {
  if (Image* image = CurrentImage()) {
    image->SetSprite(completedStepSprite);
    image->SetColor(completedColor);
    Tweens::PunchScale(image->GetTransform(), glm::vec3(1.0f), 0.5f, 8, 1.0f);
  }
  // Advances even when the slot is empty, so later steps stay aligned with their icons.
  ++_currentStepIndex;
}

}  // namespace kitout
