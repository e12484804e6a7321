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

  // Physics notifications, delivered by the physics module after its fixed step (never from inside
  // the physics world's step), to every live component of a collider's object and of its body's
  // object. A component may destroy or deactivate anything from them. 2D: `other` is the other
  // collider; 3D triggers likewise. Like the phases, these are opt-in: the base version marks the
  // component so that it is skipped for that hook from then on, and an override must not call it.
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) { m_hookFlags |= kNoTriggerEnter2D; }
  virtual void OnTriggerStay2D(Collider2D* /*other*/) { m_hookFlags |= kNoTriggerStay2D; }
  virtual void OnTriggerExit2D(Collider2D* /*other*/) { m_hookFlags |= kNoTriggerExit2D; }
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) { m_hookFlags |= kNoCollisionEnter2D; }
  virtual void OnCollisionStay2D(const Collision2D& /*collision*/) { m_hookFlags |= kNoCollisionStay2D; }
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) { m_hookFlags |= kNoCollisionExit2D; }
  virtual void OnTriggerEnter(Collider* /*other*/) { m_hookFlags |= kNoTriggerEnter; }
  virtual void OnTriggerStay(Collider* /*other*/) { m_hookFlags |= kNoTriggerStay; }
  virtual void OnTriggerExit(Collider* /*other*/) { m_hookFlags |= kNoTriggerExit; }
  // Pointer notifications on the collider (2D or 3D) under the pointer, delivered after input is
  // latched: a press on it, every frame it stays pressed (also when the pointer has left it), the
  // release, and the release over the same collider it was pressed on.
  virtual void OnMouseDown() { m_hookFlags |= kNoMouseDown; }
  virtual void OnMouseDrag() { m_hookFlags |= kNoMouseDrag; }
  virtual void OnMouseUp() { m_hookFlags |= kNoMouseUp; }
  virtual void OnMouseUpAsButton() { m_hookFlags |= kNoMouseUpAsButton; }

  // Bits of the opt-in notifications above.
  static constexpr uint16_t kNoTriggerEnter2D = 1u << 0, kNoTriggerStay2D = 1u << 1, kNoTriggerExit2D = 1u << 2,
                            kNoCollisionEnter2D = 1u << 3, kNoCollisionStay2D = 1u << 4,
                            kNoCollisionExit2D = 1u << 5, kNoTriggerEnter = 1u << 6, kNoTriggerStay = 1u << 7,
                            kNoTriggerExit = 1u << 8, kNoMouseDown = 1u << 9, kNoMouseDrag = 1u << 10,
                            kNoMouseUp = 1u << 11, kNoMouseUpAsButton = 1u << 12;
  // False once the base version of that notification has run on this component.
  bool WantsHook(uint16_t bit) const { return (m_hookFlags & bit) == 0; }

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
  uint16_t m_hookFlags = 0;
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
