/*
 * Changes a character's animation from an action list. Three of the actions find the animator
 * through the resolved character, while the head-turning one holds a direct reference to it. The
 * work is then a call or two on that CharacterAnimator.
 */
#include "scripting/CharacterActions.h"

#include "core/Extensions.h"
#include "platform/animation/AnimationClipData.h"
#include "platform/animation/AnimationControllerData.h"
#include "platform/animation/CutsceneData.h"
#include "platform/animation/CutscenePlayer.h"
#include "platform/script/Character.h"

namespace kitout {

namespace {
// Returns null both when no character resolves and when it has no animator, so callers need one
// check.
CharacterAnimator* AnimatorOf(const TargetCharacter& character, SceneObject* self) {
  Character* resolved = character.Resolve(self);
  return resolved ? resolved->GetComponent<CharacterAnimator>() : nullptr;
}
}  // namespace

bool ActionChangePlayerAnimationController::InstantExecute(ActionContext& context) {
  if (CharacterAnimator* animator = AnimatorOf(character, context.Target())) animator->ChangeController(animationController);
  return true;
}

bool ActionAssignPlayerAnimationToCutscene::InstantExecute(ActionContext& context) {
  if (CharacterAnimator* animator = AnimatorOf(character, context.Target())) {
    // Reset even when there is no cutscene to bind to.
    animator->ResetControllerToDefault();
    animator->BindToCutscene(sequencePlayer.Get(), sequenceAsset, trackIndex);
  }
  return true;
}

bool ActionSetSmartHeadIKState::InstantExecute(ActionContext& /*context*/) {
  if (CharacterAnimator* animator = characterAnimation.Get()) animator->SetSmartHeadIK(state);
  return true;
}

// Does the same as InstantExecute; co_return makes it a coroutine that ends without waiting a
// frame.
Routine ActionSetSmartHeadIKState::Execute(ActionContext& /*context*/) {
  if (CharacterAnimator* animator = characterAnimation.Get()) animator->SetSmartHeadIK(state);
  co_return;
}

bool ActionChangeCharacterAnimationRandom::InstantExecute(ActionContext& context) {
  CharacterAnimator* animator = AnimatorOf(character, context.Target());
  if (!animator) return true;
  // Reset uses only the layer and transition time, and leaves before speed is read.
  if (action == AnimationAction::Reset) {
    animator->ResetState(layer, transitionTime);
    return true;
  }
  const float playSpeed = speed.Get(context.Target());
  // The selector alone decides the source: an unset stateAsset does not fall back to the clips.
  if (state == StateInput::StateAsset) {
    if (stateAsset) animator->SetState(stateAsset, layer, avatarMask, weight, transitionTime, playSpeed);
  } else if (!stateClip.empty()) {
    // Entries may be null; picking one leaves the layer as it is.
    const AnimationClipData* picked = Extensions::PickRandom(stateClip);
    if (picked) animator->SetState(picked->Clip(), layer, avatarMask, weight, transitionTime, playSpeed);
  }
  return true;
}

}  // namespace kitout
