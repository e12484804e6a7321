#pragma once
// SceneHelper: scene changes behind the script package's colour fade (SceneTransition). The callback
// runs once the scene-loaded notification names the requested scene; a notification for another scene
// is ignored and the wait goes on. A later call replaces the scene waited for and its callback. The
// state is class-level and is reset when a new engine run starts. Main thread only.
#include <functional>
#include <string>

#include "platform/data/Color.h"
#include "platform/engine/Scene.h"

namespace kitout {

class SceneHelper {
 public:
  // The colour-fade transition template of the script package.
  static constexpr const char* RESOURCE_TRANSITION = "Transitions/ColorFade";

  // Starts a change to `scene` behind a fade of `duration` seconds tinted `color`; `loadComplete`
  // (may be empty) runs when that scene has loaded. Returns the transition's object.
  static SceneObject* LoadSceneFade(const std::string& scene, LoadSceneMode mode, float duration, const Color& color,
                                    std::function<void()> loadComplete = {});

  // The scene being waited for, and whether a callback is waiting (for tests and diagnostics).
  static const std::string& sceneName();
  static bool IsWaiting();

 private:
  static void OnSceneLoaded(Scene* scene, LoadSceneMode mode);
};

}  // namespace kitout
