#pragma once
// Trigger sources ("igniters"): designer data held by a Trigger as Polymorphic<IIgniter>. A source
// fires its trigger (Trigger::Fire) with a target object; the trigger then runs its action lists on it.
//
// Hooks, all with the owning trigger: OnEnable / OnDisable follow the trigger component (subscribe and
// unsubscribe there); OnStart once, when the trigger starts; Poll once a frame, after input is
// latched, while the trigger is enabled, for sources whose WantsPolling() is true; OnColliderEnter
// when a collider (2D or 3D) enters a trigger collider on the trigger's object. Sources keep their
// own state (subscriptions) between OnEnable and OnDisable: each trigger has its own copies.
#include <cstdint>
#include <string>

#include "platform/data/Polymorphic.h"
#include "platform/engine/Delegate.h"
#include "platform/engine/Input.h"
#include "platform/engine/Ref.h"
#include "platform/script/VariableReference.h"

namespace kitout {

class Trigger;
class LocalVariables;

class IIgniter : public PolymorphicRecord {
 public:
  virtual void OnEnable(Trigger& /*trigger*/) {}
  virtual void OnDisable(Trigger& /*trigger*/) {}
  virtual void OnStart(Trigger& /*trigger*/) {}
  virtual bool WantsPolling() const { return false; }
  virtual void Poll(Trigger& /*trigger*/) {}
  virtual void OnColliderEnter(Trigger& /*trigger*/, SceneObject* /*other*/) {}
};

// Fires once when the trigger starts, on the trigger's object.
struct IgniterStart : IIgniter {
  void OnStart(Trigger& trigger) override;
};

// Fires when a collider enters a trigger collider on the trigger's object (2D or 3D), on the entering
// collider's object; `tag` limits it to objects with that tag (empty: any).
struct IgniterTriggerEnter : IIgniter {
  std::string tag;
  void OnColliderEnter(Trigger& trigger, SceneObject* other) override;
};

enum class IgniterInputState : int32_t { Down = 0, Up = 1, Held = 2 };

// Fires on the trigger's object in every frame in which the key went down (or up, or is held).
struct IgniterKey : IIgniter {
  KeyCode key = KeyCode::Space;
  IgniterInputState state = IgniterInputState::Down;
  bool WantsPolling() const override { return true; }
  void Poll(Trigger& trigger) override;
};

// The same for a pointer button (0 left, 1 right, 2 middle).
struct IgniterMouseButton : IIgniter {
  int32_t button = 0;
  IgniterInputState state = IgniterInputState::Down;
  bool WantsPolling() const override { return true; }
  void Poll(Trigger& trigger) override;
};

// Fires on the trigger's object each time the variable's value changes. A local variable is looked up
// on its `object`, or on the trigger's object; the variable must exist when the trigger is enabled.
struct IgniterVariableChange : IIgniter {
  VariableReference variable;
  void OnEnable(Trigger& trigger) override;
  void OnDisable(Trigger& trigger) override;

 private:
  ListenerId m_listener = 0;
  Ref<LocalVariables> m_locals;
};

}  // namespace kitout
