#pragma once
// Scene transitions behind a colour fade.
//
// SceneTransition::Start copies the fade template (a screen-space overlay canvas whose image covers
// the screen; content/Transitions/ColorFade is the default one), keeps the copy across scene loads
// and runs its ColorFade: over the first half of `duration` (real time, so a paused game still
// changes scenes) the fade's opacity rises from 0 to 1, then the scene load is requested (it happens
// at the end of that frame, like every load); once the scene-loaded notification names the scene,
// the opacity falls back to 0 over the second half and the copy destroys itself. The opacity is that
// of a CanvasGroup on the copy's root (added when missing), so the image keeps the colour a caller
// gives it (the front-end draws it with colour × opacity). A scene that no loader knows is logged by
// the scene manager and the fade uncovers at once. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Delegate.h"
#include "platform/engine/Scene.h"

namespace kitout {

class CanvasGroup;
class Template;

class ColorFade final : public Component {
 public:
  enum class Phase : int32_t { Idle = 0, Covering = 1, Loading = 2, Uncovering = 3, Done = 4 };

  Phase GetPhase() const { return m_phase; }
  const std::string& SceneName() const { return m_scene; }
  // The fade's opacity now (0: clear, 1: covered).
  float Opacity() const;
  CanvasGroup* Group() const;

  // Starts the transition (once; later calls are ignored).
  void Begin(std::string scene, LoadSceneMode mode, float duration);

  // When the screen is fully covered, just before the load is requested; and when it is clear again.
  Delegate<void()> eventCovered;
  Delegate<void()> eventDone;

 private:
  Routine Run();
  Routine Fade(float from, float to, float seconds);
  void OnSceneLoaded(Scene* scene, LoadSceneMode mode);

  std::string m_scene;
  LoadSceneMode m_mode = LoadSceneMode::Single;
  float m_duration = 0.0f;
  Phase m_phase = Phase::Idle;
  bool m_loaded = false;
};

class SceneTransition {
 public:
  static constexpr const char* kDefaultFadeTemplate = "Transitions/ColorFade";

  // Starts a transition to `scene` and returns the transition's object (the copy of `fadeTemplate`;
  // without a template, a bare object, logged as a warning, so the scene still changes).
  static SceneObject* Start(const Template* fadeTemplate, std::string_view scene, LoadSceneMode mode, float duration);
};

}  // namespace kitout
