/*
 * Changes scenes behind a fade that runs as a coroutine on its own object. Start prepares the
 * object and calls Begin, which resets the opacity and launches Run; Run then covers, requests the
 * load, waits for the scene and uncovers. OnSceneLoaded reports back to the waiting Run through
 * m_loaded.
 */
#include "platform/script/SceneTransition.h"

#include <algorithm>
#include <cmath>

#include "platform/data/Concat.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Template.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/CanvasGroup.h"

namespace kitout {

CanvasGroup* ColorFade::Group() const { return GetComponent<CanvasGroup>(); }

float ColorFade::Opacity() const {
  const CanvasGroup* g = Group();
  return g ? g->Alpha() : 0.0f;
}

void ColorFade::Begin(std::string scene, LoadSceneMode mode, float duration) {
  if (m_phase != Phase::Idle) return;
  m_scene = std::move(scene);
  m_mode = mode;
  // A negative, infinite or NaN duration becomes 0, which makes both fades immediate.
  m_duration = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
  if (!Group()) Owner()->AddComponent<CanvasGroup>();
  Group()->SetAlpha(0.0f);
  m_phase = Phase::Covering;
  StartRoutine(Run());
}

Routine ColorFade::Fade(float from, float to, float seconds) {
  const double start = Time::UnscaledTime();
  while (true) {
    // With a duration of 2, each fade takes 1 second: after 0.25 seconds t is 0.25, so the opacity
    // is 0.25 while covering and 0.75 while uncovering. Zero seconds gives t = 1, which sets the
    // end value without waiting a frame.
    const float t = seconds > 0.0f ? std::clamp(static_cast<float>((Time::UnscaledTime() - start) / seconds), 0.0f, 1.0f) : 1.0f;
    if (CanvasGroup* g = Group()) g->SetAlpha(from + (to - from) * t);
    if (t >= 1.0f) co_return;
    co_await NextFrame();
  }
}

void ColorFade::OnSceneLoaded(Scene* scene, LoadSceneMode) {
  // Other scenes that load in the meantime do not end the wait.
  if (scene && scene->Name() == m_scene) m_loaded = true;
}

Routine ColorFade::Run() {
  const float half = m_duration * 0.5f;
  co_await Fade(0.0f, 1.0f, half);
  m_phase = Phase::Loading;
  eventCovered.Invoke();
  SceneManager& scenes = SceneManager::Current();
  // Subscribed before the request so that the notification cannot be missed. A refused load skips
  // the wait, which would otherwise never end.
  scenes.sceneLoaded.Add(this, &ColorFade::OnSceneLoaded);
  if (scenes.LoadScene(m_scene, m_mode)) co_await WaitUntil([this] { return m_loaded; });
  scenes.sceneLoaded.Remove(this, &ColorFade::OnSceneLoaded);
  m_phase = Phase::Uncovering;
  co_await Fade(1.0f, 0.0f, half);
  m_phase = Phase::Done;
  eventDone.Invoke();
  // Comes last, so listeners of eventDone still find the object in place.
  Object::Destroy(Owner());
}

SceneObject* SceneTransition::Start(const Template* fadeTemplate, std::string_view scene, LoadSceneMode mode,
                                    float duration) {
  SceneObject* object = fadeTemplate ? Instantiate(*fadeTemplate) : nullptr;
  if (!object) {
    Log::Warning(Concat({"Scene transition to '", scene, "' without a fade template: the scene changes unfaded"}));
    object = SceneObject::Create("Scene Transition");
  }
  // The routine runs on this object, so it has to outlive the old scene to uncover the new one.
  if (object->GetTransform()->Parent() == nullptr) object->DontDestroyOnLoad();
  ColorFade* fade = object->GetComponent<ColorFade>();
  if (!fade) fade = object->AddComponent<ColorFade>();
  fade->Begin(std::string(scene), mode, duration);
  return object;
}

}  // namespace kitout
