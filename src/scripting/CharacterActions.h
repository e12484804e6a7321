#pragma once
// Character animation steps for the scripting package's action lists:
//   ActionChangePlayerAnimationController  rebuilds the character's animation with another controller
//   ActionAssignPlayerAnimationToCutscene  resets to the default controller, then binds the character's
//                                          animation to output track trackIndex of a cutscene
//   ActionSetSmartHeadIKState              turns a character animation's automatic head turning on/off
//   ActionChangeCharacterAnimationRandom   plays a state asset, or one clip picked at random from a
//                                          list, on a layer; or resets the layer
// A character that does not resolve, or has no animation, makes them do nothing; all finish at once.
// Main thread only.
#include <cstdint>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/script/Action.h"
#include "platform/script/CharacterAnimator.h"
#include "platform/script/TargetCharacter.h"
#include "platform/script/VariableReference.h"

namespace kitout {

class AnimationClipData;
class AnimationControllerData;
class CutsceneData;
class CutscenePlayer;

struct ActionChangePlayerAnimationController : IAction {
  TargetCharacter character;
  AnimationControllerData* animationController = nullptr;
  bool InstantExecute(ActionContext& context) override;
};

struct ActionAssignPlayerAnimationToCutscene : IAction {
  TargetCharacter character;
  Ref<CutscenePlayer> sequencePlayer;
  CutsceneData* sequenceAsset = nullptr;
  int32_t trackIndex = 1;
  bool InstantExecute(ActionContext& context) override;
};

struct ActionSetSmartHeadIKState : IAction {
  Ref<CharacterAnimator> characterAnimation;
  bool state = false;
  bool InstantExecute(ActionContext& context) override;
  Routine Execute(ActionContext& context) override;
};

struct ActionChangeCharacterAnimationRandom : IAction {
  enum class AnimationAction : int32_t { Change = 0, Reset = 1 };
  enum class StateInput : int32_t { StateAsset = 0, AnimationClip = 1 };

  TargetCharacter character;
  AnimationAction action = AnimationAction::Change;
  CharacterAnimationLayer layer = CharacterAnimationLayer::Layer1;
  AvatarMask* avatarMask = nullptr;
  StateInput state = StateInput::StateAsset;
  CharacterState* stateAsset = nullptr;
  std::vector<AnimationClipData*> stateClip;
  float weight = 1.0f;
  float transitionTime = 0.25f;
  NumberProperty speed{1.0f, {}};
  bool InstantExecute(ActionContext& context) override;
};

}  // namespace kitout
