/*
 * Carries out scene-wide action steps on lighting, sound, rendering, interface, tweens and child
 * objects. Most finish inside InstantExecute, with values read from the list's target where they
 * are properties. The shadow fade is split: InstantExecute handles the immediate case and Execute
 * runs the timed one. The ambient colour change also leaves a component behind to undo it.
 */
#include "scripting/SceneActions.h"

#include <algorithm>
#include <vector>

#include "localization/CompositeFormat.h"
#include "platform/audio/AudioBackend.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/RenderSettings.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Shadow.h"

namespace kitout {

void AmbientColorRestorer::OnDestroy() { RenderSettings::SetAmbientLight(previous); }

ActionAmbientColor::ActionAmbientColor() : _previousColor(RenderSettings::AmbientLight()) {}

bool ActionAmbientColor::InstantExecute(ActionContext& context) {
  // The restore is needed only once the colour was changed; it lives on the list's object, so it
  // happens when the list's scene unloads.
  if (!_restoreArmed && context.runner) {
    // Hands over the colour saved at construction, not the current one. The flag keeps repeated
    // runs from adding a second restorer; without a runner the colour still changes, and arming is
    // tried again next time.
    context.runner->Owner()->AddComponent<AmbientColorRestorer>()->previous = _previousColor;
    _restoreArmed = true;
  }
  RenderSettings::SetAmbientLight(color);
  return true;
}

bool ActionMasterVolume::InstantExecute(ActionContext& /*context*/) {
  AudioListener::SetVolume(volume);
  return true;
}

bool ActionCameraRenderingType::InstantExecute(ActionContext& /*context*/) {
  if (Camera* main = Camera::Main()) main->SetRenderingPath(renderingPath);
  return true;
}

bool ActionSetTargetFramerate::InstantExecute(ActionContext& /*context*/) {
  Time::SetTargetFrameRate(targetFramerate);
  return true;
}

bool ActionSetImageFillAmount::InstantExecute(ActionContext& context) {
  if (Image* target = image.Get()) target->SetFillAmount(amount.Get(context.Target()));
  return true;
}

bool ActionChangeTextOnRichText::InstantExecute(ActionContext& context) {
  RichText* label = text.Get();
  if (!label) return true;
  const Value held = variable.Get(context.Target());
  // Numbers go in as floats so that number formats ("{0:F2}") apply.
  const FormatItem item = held.IsNumber() ? FormatItem(held.ToFloat()) : FormatItem(held.ToText());
  label->SetText(FormatComposite(content, item));
  return true;
}

// For example, a channel of 0.8 with darknessPercent 0.25 becomes 0.6.
Color ActionShadowColor::FinalColor() const {
  return LerpColor(color, colors::kBlack, darknessPercent);
}

bool ActionShadowColor::InstantExecute(ActionContext& /*context*/) {
  // False passes the work to Execute. That method divides by duration, so zero has to be dealt
  // with here.
  if (duration > 0.0f) return false;
  if (Shadow* shadow = graphic.Get()) shadow->SetEffectColor(FinalColor());
  return true;
}

Routine ActionShadowColor::Execute(ActionContext& /*context*/) {
  if (Shadow* shadow = graphic.Get()) {
    // The shadow can be destroyed while the coroutine is suspended, so the Ref is checked again
    // after each wait.
    const Ref<Shadow> held(shadow);
    const Color from = shadow->EffectColor();
    const Color to = FinalColor();
    const double start = Time::UnscaledTime();
    // Real time: the fade goes on while the game is paused.
    for (;;) {
      // With duration 2, half a second gives t = 0.25. The first pass has t near 0 and starts from
      // the shadow's present colour.
      const float t = static_cast<float>((Time::UnscaledTime() - start) / duration);
      if (t > 1.0f) break;
      if (Shadow* s = held.Get()) s->SetEffectColor(LerpColor(from, to, t));
      co_await NextFrame();
    }
    // Frames rarely land exactly on t = 1, so the end colour is written once more in full.
    if (Shadow* s = held.Get()) s->SetEffectColor(to);
  }
  co_await NextFrame();
}

template <TweenValueKind Kind>
bool ActionSetTweenValue<Kind>::InstantExecute(ActionContext& context) {
  TweenAnimation* tween = tweenAnimation.Get();
  if (!tween) return true;
  const float v = amount.Get(context.Target());
  if constexpr (Kind == TweenValueKind::Delay) tween->SetDelay(v);
  else if constexpr (Kind == TweenValueKind::EndValue) tween->SetEndValue(v);
  else tween->SetDuration(v);
  // The new value is already set when the tween is created and played.
  if (createTween) tween->CreateTween();
  tween->Play();
  return true;
}
// The template body lives in this source file, so other sources can link only against the kinds
// instantiated here. A new TweenValueKind needs its own line.
template struct ActionSetTweenValue<TweenValueKind::Delay>;
template struct ActionSetTweenValue<TweenValueKind::EndValue>;
template struct ActionSetTweenValue<TweenValueKind::Time>;

bool ActionDestroyAllChildren::InstantExecute(ActionContext& /*context*/) {
  if (SceneObject* parent = parentObject.Get()) {
    Transform* t = parent->GetTransform();
    // Counting down keeps the remaining indices valid even if a child leaves the list at once.
    // Three children are visited as 2, 1, 0; with none, the body never runs.
    for (size_t i = t->ChildCount(); i-- > 0;) Object::Destroy(t->GetChild(i)->Owner());
  }
  return false;
}

bool ActionUnparentAllChildren::InstantExecute(ActionContext& /*context*/) {
  if (SceneObject* parent = parentObject.Get()) {
    Transform* t = parent->GetTransform();
    // The count is taken first because ChildCount shrinks as children leave. Each removal moves
    // the next child to index 0, so three children take three passes over the same index.
    const size_t count = t->ChildCount();
    for (size_t i = 0; i < count; ++i)
      if (Transform* child = t->GetChild(0)) child->SetParent(nullptr, true);
  }
  return false;
}

}  // namespace kitout
