/*
 * Turns each request into a coroutine that suspends, then calls the action; a repeating one calls
 * first and suspends after. Named requests also leave a handle and a token in the delayed or the
 * repeating map. They go through Stop, then StartRoutine, then the map insert, so a name has at
 * most one recorded call per map.
 */
#include "core/DeferredCallRunner.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace kitout {

void DeferredCallRunner::Awake() { Time::SetTargetFrameRate(60); }

// The action is taken by value so that the routine's frame owns it across the suspension; a
// reference to the caller's object could dangle by then.
Routine DeferredCallRunner::EndFrameCall(Action action) {
  co_await EndOfFrame();
  action();
}

Routine DeferredCallRunner::NextFrameCall(Action action) {
  co_await NextFrame();
  action();
}

Routine DeferredCallRunner::DelayedCall(Action action, float time) {
  co_await WaitSeconds(time);
  action();
}

Routine DeferredCallRunner::NamedDelayedCall(std::string name, uint64_t token, Action action, float time) {
  co_await WaitSeconds(time);
  action();
  // Forget the name only while it still records this call: an action that started a new call under
  // its own name keeps that one cancellable.
  auto it = _runningCallDictionary.find(name);
  // If this call has token 5 and its action started token 6 under the same name, 6 != 5 and the
  // newer entry stays.
  if (it != _runningCallDictionary.end() && it->second.token == token) _runningCallDictionary.erase(it);
}

Routine DeferredCallRunner::RepeatingCall(Action action, float timeInterval) {
  for (;;) {
    action();
    co_await WaitSeconds(timeInterval);
  }
}

void DeferredCallRunner::Stop(CallMap& map, std::string_view name) {
  auto it = map.find(name);
  if (it == map.end()) return;
  // The handle is copied out first because erase destroys the entry holding it.
  const RoutineHandle handle = it->second.handle;
  map.erase(it);
  StopRoutine(handle);
}

void DeferredCallRunner::LoadEndFrameAction(Action action) { StartRoutine(EndFrameCall(std::move(action))); }
void DeferredCallRunner::LoadNextFrameAction(Action action) { StartRoutine(NextFrameCall(std::move(action))); }
void DeferredCallRunner::LoadDelayedAction(Action action, float time) {
  StartRoutine(DelayedCall(std::move(action), time));
}

void DeferredCallRunner::LoadDelayedAction(const std::string& _name, Action action, float time) {
  // Without this, insert_or_assign would overwrite the old handle and the earlier call would still
  // fire, no longer cancellable.
  Stop(_runningCallDictionary, _name);
  const uint64_t token = m_nextToken++;
  const RoutineHandle handle = StartRoutine(NamedDelayedCall(_name, token, std::move(action), time));
  if (handle) _runningCallDictionary.insert_or_assign(_name, RunningCall{handle, token});
}

// The key is the object's name at this moment: objects sharing a name share one entry, and a
// rename leaves the call under the old name.
void DeferredCallRunner::LoadDelayedAction(const SceneObject* _sceneObject, Action action, float time) {
  LoadDelayedAction(_sceneObject->Name(), std::move(action), time);
}

void DeferredCallRunner::CancelAction(std::string_view _name) { Stop(_runningCallDictionary, _name); }
void DeferredCallRunner::CancelAction(const SceneObject* _sceneObject) { CancelAction(_sceneObject->Name()); }

void DeferredCallRunner::LoadRepeatingAction(const std::string& _name, Action action, float timeInterval) {
  Stop(_runningRepeatingCallDictionary, _name);
  const RoutineHandle handle = StartRoutine(RepeatingCall(std::move(action), timeInterval));
  // RepeatingCall gets no token since its loop has no end of its own and so no entry to forget.
  if (handle) _runningRepeatingCallDictionary.insert_or_assign(_name, RunningCall{handle, m_nextToken++});
}

void DeferredCallRunner::LoadRepeatingAction(const SceneObject* _sceneObject, Action action, float timeInterval) {
  LoadRepeatingAction(_sceneObject->Name(), std::move(action), timeInterval);
}

void DeferredCallRunner::CancelRepeatingAction(std::string_view _name) {
  Stop(_runningRepeatingCallDictionary, _name);
}
void DeferredCallRunner::CancelRepeatingAction(const SceneObject* _sceneObject) {
  CancelRepeatingAction(_sceneObject->Name());
}

RoutineHandle DeferredCallRunner::LoadAction(Routine routine) { return StartRoutine(std::move(routine)); }

}  // namespace kitout
