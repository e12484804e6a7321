#pragma once
// Component: behaviour attached to a scene object. The engine calls its hooks in this order:
//   Awake      once, when the component is created on an active object, or when its object first
//              becomes active in the hierarchy (also for a disabled component);
//   OnEnable   each time it becomes enabled and active in the hierarchy (after Awake the first time);
//   Start      once, before its first Update (or FixedUpdate), only while enabled;
//   FixedUpdate / Update / LateUpdate / PostLateUpdate   per frame while enabled and active
//              (PostLateUpdate after the cameras took their final place, before drawing);
//   OnDisable  each time it stops being enabled and active (also before destruction);
//   OnDestroy  once when freed, if it was ever awoken;
//   OnApplicationQuit when the run quits.
//
// Update, FixedUpdate, LateUpdate and PostLateUpdate are opt-in: a component joins a phase's list
// only if it overrides that hook (detected the first time the base version runs), so a frame costs
// only what overrides it. An override must not call the base version of these four.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace kitout {

class Component : public Object {
 public:
  Component();
  ~Component() override;

  SceneObject* Owner() const { return m_owner; }
  Transform* GetTransform() const;
  const std::string& Tag() const;
  bool CompareTag(std::string_view tag) const;

  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  // Enabled, and its object is active in the hierarchy, and it has been awoken.
  bool IsActiveAndEnabled() const { return m_live; }

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Routines run by this component. Starting runs the routine at once up to its first wait.
  // A routine stops when its component is destroyed or its object deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Physics and trigger notifications (2D and 3D); the physics module calls them after its step.
  virtual void OnTriggerEnter(Component* /*other*/) {}
  virtual void OnTriggerExit(Component* /*other*/) {}
  virtual void OnTriggerStay(Component* /*other*/) {}
  virtual void OnCollisionEnter(Component* /*other*/) {}
  virtual void OnCollisionExit(Component* /*other*/) {}
  virtual void OnTriggerEnter2D(Component* /*other*/) {}
  virtual void OnTriggerExit2D(Component* /*other*/) {}
  virtual void OnTriggerStay2D(Component* /*other*/) {}
  virtual void OnCollisionEnter2D(Component* /*other*/) {}
  virtual void OnCollisionExit2D(Component* /*other*/) {}

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { m_flags |= kNoUpdate; }
  virtual void FixedUpdate() { m_flags |= kNoFixedUpdate; }
  virtual void LateUpdate() { m_flags |= kNoLateUpdate; }
  // After every LateUpdate and the camera rig: for what follows a camera (world-anchored widgets).
  virtual void PostLateUpdate() { m_flags |= kNoPostLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}

 private:
  friend class Engine;
  friend class SceneObject;
  friend class RoutineScheduler;

  static constexpr uint8_t kNoUpdate = 1, kNoFixedUpdate = 2, kNoLateUpdate = 4, kNoPostLateUpdate = 8;
  enum Phase : int { kUpdatePhase = 0, kFixedPhase = 1, kLatePhase = 2, kPostLatePhase = 3, kPhaseCount = 4 };
  static constexpr uint8_t kPhaseMasks[kPhaseCount] = {kNoUpdate, kNoFixedUpdate, kNoLateUpdate, kNoPostLateUpdate};

  // m_flags is read after every hook call of a frame: it sits next to the vtable pointer.
  uint8_t m_flags = 0;
  SceneObject* m_owner = nullptr;
  int32_t m_phaseIndex[kPhaseCount] = {-1, -1, -1, -1};  // position in the engine's phase lists
  int32_t m_startIndex = -1;                          // position in the pending-start list
  uint32_t m_routineCount = 0;
  bool m_enabled = true;
  bool m_awoken = false;
  bool m_started = false;
  bool m_live = false;  // OnEnable delivered and not yet OnDisable
  bool m_pendingActivation = false;  // created inside a construction batch
};

}  // namespace kitout

#include "platform/engine/SceneObject.h"

namespace kitout {
template <class T> T* Component::GetComponent() const { return m_owner->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return m_owner->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
  return m_owner->GetComponentInParent<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return m_owner->GetComponentsInChildren<T>(includeInactive);
}
}  // namespace kitout
