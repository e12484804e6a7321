#include "minigames/SceneHelper.h"

#include <utility>
#include <vector>

#include "platform/data/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/script/SceneTransition.h"
#include "platform/ui/Image.h"

namespace kitout {

namespace {
struct State {
  std::string sceneName;
  std::function<void()> loadCompleted;
  // Subscriptions to the scene-loaded notification, one per call that has not seen its scene yet.
  std::vector<ListenerId> subscriptions;
};

// Class-level: fresh in every engine run (the previous run's scene manager and its listeners are gone).
State& RunState() {
  static State state;
  static uint64_t run = 0;
  if (run != Engine::RunId()) {
    state = State{};
    run = Engine::RunId();
  }
  return state;
}
}  // namespace

const std::string& SceneHelper::sceneName() { return RunState().sceneName; }
bool SceneHelper::IsWaiting() { return !RunState().subscriptions.empty(); }

SceneObject* SceneHelper::LoadSceneFade(const std::string& scene, LoadSceneMode mode, float duration,
                                        const Color& color, std::function<void()> loadComplete) {
  State& state = RunState();
  state.sceneName = scene;
  state.loadCompleted = std::move(loadComplete);
  const Template* fade = Resources::Current().Load<Template>(RESOURCE_TRANSITION);
  state.subscriptions.push_back(SceneManager::Current().sceneLoaded.Add(&SceneHelper::OnSceneLoaded));
  SceneObject* transition = SceneTransition::Start(fade, scene, mode, duration);
  if (transition) {
    if (Image* image = transition->GetComponentInChildren<Image>(true)) image->SetColor(color);
  }
  return transition;
}

void SceneHelper::OnSceneLoaded(Scene* scene, LoadSceneMode /*mode*/) {
  State& state = RunState();
  if (!scene || scene->Name() != state.sceneName) return;  // another scene: keep waiting
  // Taken out first: the callback may start another change, which sets a new one.
  std::function<void()> done = std::move(state.loadCompleted);
  state.loadCompleted = nullptr;
  if (!state.subscriptions.empty()) {
    SceneManager::Current().sceneLoaded.Remove(state.subscriptions.front());
    state.subscriptions.erase(state.subscriptions.begin());
  }
  if (done) done();
}

}  // namespace kitout
