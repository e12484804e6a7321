/*
 * Registers the scene, camera, variable and character steps with the type registry, one helper per
 * group. Actions are records based on IAction, conditions are records based on ICondition, and the
 * component and data asset go in as classes. Each entry ties a name string to a member pointer, so
 * a renamed member must be changed here too, while the string can stay as it was. A field added to
 * an action stays unknown to the registry until it gets a line here.
 */
#include "scripting/ScriptingSceneTypes.h"

#include "platform/animation/AnimationClipData.h"
#include "platform/animation/AnimationControllerData.h"
#include "platform/animation/CutsceneData.h"
#include "platform/animation/CutscenePlayer.h"
#include "platform/data/TypeRegistry.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Shadow.h"
#include "scripting/CameraActions.h"
#include "scripting/CharacterActions.h"
#include "scripting/SceneActions.h"
#include "scripting/VariableActions.h"

namespace kitout {

namespace {

// T must offer these three members. They are inherited from ActionSetTweenValue, so each &T::
// pointer really has the base template's type, and Field has to accept that.
template <class T>
void RegisterTweenSetter(TypeRegistry& r, const char* name) {
  r.Record<T, IAction>(name)
      .Field("tweenAnimation", &T::tweenAnimation)
      .Field("amount", &T::amount)
      .Field("createTween", &T::createTween);
}

void RegisterSceneActions(TypeRegistry& r) {
  r.Class<AmbientColorRestorer>("AmbientColorRestorer").Field("previous", &AmbientColorRestorer::previous);
  // Only the colour is registered. _previousColor and _restoreArmed are working state that the
  // action fills in itself.
  r.Record<ActionAmbientColor, IAction>("ActionAmbientColor").Field("color", &ActionAmbientColor::color);
  r.Record<ActionMasterVolume, IAction>("ActionMasterVolume").Field("volume", &ActionMasterVolume::volume);
  r.Record<ActionCameraRenderingType, IAction>("ActionCameraRenderingType")
      .Field("renderingPath", &ActionCameraRenderingType::renderingPath);
  r.Record<ActionSetTargetFramerate, IAction>("ActionSetTargetFramerate")
      .Field("targetFramerate", &ActionSetTargetFramerate::targetFramerate);
  // The amount is a NumberProperty, looked up against the list's target at each run, not a fixed
  // float.
  r.Record<ActionSetImageFillAmount, IAction>("ActionSetImageFillAmount")
      .Field("image", &ActionSetImageFillAmount::image)
      .Field("amount", &ActionSetImageFillAmount::amount);
  // The text field is the label to write to; the string with the {0} placeholder is content.
  r.Record<ActionChangeTextOnRichText, IAction>("ActionChangeTextOnRichText")
      .Field("text", &ActionChangeTextOnRichText::text)
      .Field("content", &ActionChangeTextOnRichText::content)
      .Field("variable", &ActionChangeTextOnRichText::variable);
  // The colour and darknessPercent are registered separately, and FinalColor combines them when
  // the action runs. Duration also selects the path: above 0 the fade runs in Execute.
  r.Record<ActionShadowColor, IAction>("ActionShadowColor")
      .Field("graphic", &ActionShadowColor::graphic)
      .Field("duration", &ActionShadowColor::duration)
      .Field("darknessPercent", &ActionShadowColor::darknessPercent)
      .Field("color", &ActionShadowColor::color);
  // The three types have identical fields and differ only in their Kind. An amount of 2 becomes a
  // delay, an end value or a duration depending on which one is used.
  RegisterTweenSetter<ActionSetTweenDelayValue>(r, "ActionSetTweenDelayValue");
  RegisterTweenSetter<ActionSetTweenEndValue>(r, "ActionSetTweenEndValue");
  RegisterTweenSetter<ActionSetTweenTimeValue>(r, "ActionSetTweenTimeValue");
  // This action and the next share a field name but not a type, so each needs its own member
  // pointer.
  r.Record<ActionDestroyAllChildren, IAction>("ActionDestroyAllChildren")
      .Field("parentObject", &ActionDestroyAllChildren::parentObject);
  r.Record<ActionUnparentAllChildren, IAction>("ActionUnparentAllChildren")
      .Field("parentObject", &ActionUnparentAllChildren::parentObject);
}

void RegisterCameraActions(TypeRegistry& r) {
  // Follow and look-at have the same two fields; the record type alone decides which target of the
  // camera is set.
  r.Record<ActionCameraFollow, IAction>("ActionCameraFollow")
      .Field("targetObject", &ActionCameraFollow::targetObject)
      .Field("virtualCamera", &ActionCameraFollow::virtualCamera);
  r.Record<ActionCameraLookAt, IAction>("ActionCameraLookAt")
      .Field("targetObject", &ActionCameraLookAt::targetObject)
      .Field("virtualCamera", &ActionCameraLookAt::virtualCamera);
  // The cameraDirector field refers to a CameraBrain, not to a virtual camera as in the other
  // camera actions.
  r.Record<ActionCameraBlendStyle, IAction>("ActionCameraBlendStyle")
      .Field("blend", &ActionCameraBlendStyle::blend)
      .Field("cameraDirector", &ActionCameraBlendStyle::cameraDirector);
  // Despite its name, cameraOffset is the reference to the virtual camera. The offset itself is
  // screenOffset, which starts at 0.5, 0.5.
  r.Record<ActionCameraComposerScreenOffset, IAction>("ActionCameraComposerScreenOffset")
      .Field("screenOffset", &ActionCameraComposerScreenOffset::screenOffset)
      .Field("cameraOffset", &ActionCameraComposerScreenOffset::cameraOffset);
  // Here too cameraOffset is the camera whose lens is tweened. Untouched fields give a tween to 60
  // over a duration of 1.
  r.Record<ActionCameraLens, IAction>("ActionCameraLens")
      .Field("duration", &ActionCameraLens::duration)
      .Field("fieldOfView", &ActionCameraLens::fieldOfView)
      .Field("cameraOffset", &ActionCameraLens::cameraOffset);
}

void RegisterVariableActions(TypeRegistry& r) {
  r.Record<ActionSetVariableNumberToOtherVariable, IAction>("ActionSetVariableNumberToOtherVariable")
      .Field("sourceVariable", &ActionSetVariableNumberToOtherVariable::sourceVariable)
      .Field("targetVariable", &ActionSetVariableNumberToOtherVariable::targetVariable);
  r.Record<ActionVariableMultiplicationHelper, IAction>("ActionVariableMultiplicationHelper")
      .Field("result", &ActionVariableMultiplicationHelper::result)
      .Field("multiplied", &ActionVariableMultiplicationHelper::multiplied)
      .Field("value", &ActionVariableMultiplicationHelper::value);
  // The spelling numberToSubstract is used in both the string and the member. Correcting the
  // string would change the name the registry knows.
  r.Record<ActionSubtractByNumberAndSetResult, IAction>("ActionSubtractByNumberAndSetResult")
      .Field("result", &ActionSubtractByNumberAndSetResult::result)
      .Field("numberToSubstract", &ActionSubtractByNumberAndSetResult::numberToSubstract)
      .Field("value", &ActionSubtractByNumberAndSetResult::value);
  // Enumerators are listed by hand, so one added to the enum needs a Member line here as well.
  r.Enum<ChildCountComparison>("ChildCountComparison")
      .Member("Equal", ChildCountComparison::Equal)
      .Member("EqualInteger", ChildCountComparison::EqualInteger)
      .Member("Less", ChildCountComparison::Less)
      .Member("LessOrEqual", ChildCountComparison::LessOrEqual)
      .Member("Greater", ChildCountComparison::Greater)
      .Member("GreaterOrEqual", ChildCountComparison::GreaterOrEqual);
  // Based on ICondition, unlike the actions above it.
  r.Record<ConditionCompareChildCount, ICondition>("ConditionCompareChildCount")
      .Field("comparison", &ConditionCompareChildCount::comparison)
      .Field("variable", &ConditionCompareChildCount::variable)
      .Field("compareTo", &ConditionCompareChildCount::compareTo);
  r.Record<ConditionVariableNumberRemainderisZero, ICondition>("ConditionVariableNumberRemainderisZero")
      .Field("variable", &ConditionVariableNumberRemainderisZero::variable)
      .Field("denominator", &ConditionVariableNumberRemainderisZero::denominator);
  // An asset holding a list of names, registered with DataAsset as its base.
  r.Class<RenderPropertyNamesDatabase, DataAsset>("RenderPropertyNamesDatabase")
      .Field("renderPropertyNames", &RenderPropertyNamesDatabase::renderPropertyNames);
}

void RegisterCharacterActions(TypeRegistry& r) {
  using Random = ActionChangeCharacterAnimationRandom;
  // An unset animationController is not filtered out by the action: the null pointer goes on to
  // ChangeController.
  r.Record<ActionChangePlayerAnimationController, IAction>("ActionChangePlayerAnimationController")
      .Field("character", &ActionChangePlayerAnimationController::character)
      .Field("animationController", &ActionChangePlayerAnimationController::animationController);
  // The player and the asset are separate fields, and both are passed to BindToCutscene along with
  // trackIndex, which starts at 1.
  r.Record<ActionAssignPlayerAnimationToCutscene, IAction>("ActionAssignPlayerAnimationToCutscene")
      .Field("character", &ActionAssignPlayerAnimationToCutscene::character)
      .Field("sequencePlayer", &ActionAssignPlayerAnimationToCutscene::sequencePlayer)
      .Field("sequenceAsset", &ActionAssignPlayerAnimationToCutscene::sequenceAsset)
      .Field("trackIndex", &ActionAssignPlayerAnimationToCutscene::trackIndex);
  // Here state is the on/off flag, unlike the field of that name in the random animation action
  // below.
  r.Record<ActionSetSmartHeadIKState, IAction>("ActionSetSmartHeadIKState")
      .Field("characterAnimation", &ActionSetSmartHeadIKState::characterAnimation)
      .Field("state", &ActionSetSmartHeadIKState::state);
  // The enum is nested, so its registered name carries the owning action's name and a dot.
  r.Enum<Random::AnimationAction>("ActionChangeCharacterAnimationRandom.AnimationAction")
      .Member("Change", Random::AnimationAction::Change)
      .Member("Reset", Random::AnimationAction::Reset);
  r.Enum<Random::StateInput>("ActionChangeCharacterAnimationRandom.StateInput")
      .Member("StateAsset", Random::StateInput::StateAsset)
      .Member("AnimationClip", Random::StateInput::AnimationClip);
  // Registered under the full name; Random is just a local alias. The state field chooses between
  // stateAsset and stateClip, so only one of them is used per run. When action is Reset, only
  // character, layer and transitionTime matter.
  r.Record<Random, IAction>("ActionChangeCharacterAnimationRandom")
      .Field("character", &Random::character)
      .Field("action", &Random::action)
      .Field("layer", &Random::layer)
      .Field("avatarMask", &Random::avatarMask)
      .Field("state", &Random::state)
      .Field("stateAsset", &Random::stateAsset)
      .Field("stateClip", &Random::stateClip)
      .Field("weight", &Random::weight)
      .Field("transitionTime", &Random::transitionTime)
      .Field("speed", &Random::speed);
}

}  // namespace

// The helpers are local to this source file, so this is their only way in. A new group has to be
// called from here to be registered.
void RegisterScriptingSceneTypes(TypeRegistry& registry) {
  RegisterSceneActions(registry);
  RegisterCameraActions(registry);
  RegisterVariableActions(registry);
  RegisterCharacterActions(registry);
}

}  // namespace kitout
