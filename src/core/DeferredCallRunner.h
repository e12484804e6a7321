#pragma once
// DeferredCallRunner: runs parameterless callbacks later on the main thread (end of this frame, next
// frame, after a delay, or repeatedly at an interval), each as a small routine of this component.
// Delays are game time (a paused game pauses them). Delayed and repeating calls may carry a name
// (or a scene object's name): starting another call under the name replaces the first, and the name
// cancels it. The delayed and the repeating names are separate maps. Unnamed calls cannot be
// cancelled. Deactivating or destroying the runner's object stops every call and leaves stale names,
// which the next call under that name simply replaces.
//
// Sets the target frame rate to 60 when it is created. A lazy singleton: one per scene that defers.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/LazySingleton.h"
#include "platform/engine/Routine.h"

namespace kitout {

class SceneObject;

class DeferredCallRunner : public LazySingleton<DeferredCallRunner> {
 public:
  using Action = std::function<void()>;

  // A recorded named call: its routine and a token that tells this call from a later one of the
  // same name.
  struct RunningCall {
    RoutineHandle handle;
    uint64_t token = 0;
  };
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using CallMap = std::unordered_map<std::string, RunningCall, NameHash, std::equal_to<>>;

  void LoadEndFrameAction(Action action);
  void LoadNextFrameAction(Action action);
  void LoadDelayedAction(Action action, float time);
  void LoadDelayedAction(const std::string& _name, Action action, float time);
  void LoadDelayedAction(const SceneObject* _sceneObject, Action action, float time);
  void CancelAction(std::string_view _name);
  void CancelAction(const SceneObject* _sceneObject);
  // Calls `action` at once, before returning, then every `timeInterval` seconds until cancelled.
  void LoadRepeatingAction(const std::string& _name, Action action, float timeInterval);
  void LoadRepeatingAction(const SceneObject* _sceneObject, Action action, float timeInterval);
  void CancelRepeatingAction(std::string_view _name);
  void CancelRepeatingAction(const SceneObject* _sceneObject);
  // Starts `routine` on the runner.
  RoutineHandle LoadAction(Routine routine);

  const CallMap& runningCallDictionary() const { return _runningCallDictionary; }
  const CallMap& runningRepeatingCallDictionary() const { return _runningRepeatingCallDictionary; }

 protected:
  void Awake() override;

 private:
  Routine EndFrameCall(Action action);
  Routine NextFrameCall(Action action);
  Routine DelayedCall(Action action, float time);
  Routine NamedDelayedCall(std::string name, uint64_t token, Action action, float time);
  Routine RepeatingCall(Action action, float timeInterval);
  void Stop(CallMap& map, std::string_view name);

  CallMap _runningCallDictionary;
  CallMap _runningRepeatingCallDictionary;
  uint64_t m_nextToken = 1;
};

}  // namespace kitout
