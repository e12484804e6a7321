#pragma once
// Scene-wide steps for the scripting package's action lists: lighting, sound, frame rate, interface
// texts and pictures, shadows, tweens and child objects.
//   ActionAmbientColor            sets the ambient light; the colour it found when it was created is put
//                                 back when its action list goes away (its scene unloads)
//   ActionMasterVolume            sets the master volume
//   ActionCameraRenderingType     sets the main camera's rendering path
//   ActionSetTargetFramerate      sets the target frame rate
//   ActionSetImageFillAmount      sets an image's fill amount
//   ActionChangeTextOnRichText    writes `content` as a format with the variable's value as {0}
//   ActionShadowColor             fades a shadow effect's colour towards `color` darkened by
//                                 darknessPercent, on real time (instant when duration <= 0)
//   ActionSetTween*Value          sets a tween component's delay, end value or duration, then plays it
//   ActionDestroyAllChildren      destroys parentObject's children, last first (then waits a frame)
//   ActionUnparentAllChildren     moves parentObject's children to the scene root (then waits a frame)
// Unset components make the actions do nothing. Main thread only.
#include <cstdint>
#include <string>

#include "platform/data/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Camera.h"
#include "platform/script/Action.h"
#include "platform/script/VariableReference.h"

namespace kitout {

class Image;
class RichText;
class Shadow;
class TweenAnimation;

// Puts the ambient colour back when the object holding an ActionAmbientColor's list goes away.
class AmbientColorRestorer final : public Component {
 public:
  Color previous;

 protected:
  void OnDestroy() override;
};

struct ActionAmbientColor : IAction {
  ActionAmbientColor();
  Color color = colors::kWhite;
  bool InstantExecute(ActionContext& context) override;

  // The ambient colour when the action was created, restored when its list is destroyed.
  Color _previousColor;
  bool _restoreArmed = false;
};

struct ActionMasterVolume : IAction {
  float volume = 1.0f;
  bool InstantExecute(ActionContext& context) override;
};

struct ActionCameraRenderingType : IAction {
  RenderingPath renderingPath = RenderingPath::UsePlayerSettings;
  bool InstantExecute(ActionContext& context) override;
};

struct ActionSetTargetFramerate : IAction {
  int32_t targetFramerate = 60;
  bool InstantExecute(ActionContext& context) override;
};

struct ActionSetImageFillAmount : IAction {
  Ref<Image> image;
  NumberProperty amount;
  bool InstantExecute(ActionContext& context) override;
};

struct ActionChangeTextOnRichText : IAction {
  Ref<RichText> text;
  std::string content = "{0}";
  AnyProperty variable;
  bool InstantExecute(ActionContext& context) override;
};

struct ActionShadowColor : IAction {
  Ref<Shadow> graphic;
  float duration = 0.0f;
  float darknessPercent = 0.0f;
  Color color = colors::kWhite;
  bool InstantExecute(ActionContext& context) override;
  Routine Execute(ActionContext& context) override;
  // `color` blended towards black by darknessPercent (clamped to 0..1).
  Color FinalColor() const;
};

enum class TweenValueKind : int32_t { Delay = 0, EndValue = 1, Time = 2 };

// The three tween setters share one body; each is its own action type for designers.
template <TweenValueKind Kind>
struct ActionSetTweenValue : IAction {
  Ref<TweenAnimation> tweenAnimation;
  NumberProperty amount;
  bool createTween = false;
  bool InstantExecute(ActionContext& context) override;
};
struct ActionSetTweenDelayValue : ActionSetTweenValue<TweenValueKind::Delay> {};
struct ActionSetTweenEndValue : ActionSetTweenValue<TweenValueKind::EndValue> {};
struct ActionSetTweenTimeValue : ActionSetTweenValue<TweenValueKind::Time> {};

struct ActionDestroyAllChildren : IAction {
  Ref<SceneObject> parentObject;
  bool InstantExecute(ActionContext& context) override;
};

struct ActionUnparentAllChildren : IAction {
  Ref<SceneObject> parentObject;
  bool InstantExecute(ActionContext& context) override;
};

}  // namespace kitout
