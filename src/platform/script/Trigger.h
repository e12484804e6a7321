#pragma once
// Trigger: runs its action lists when one of its sources (Igniter.h) fires, on the object the source
// names (the cause: the entering collider's object, or the trigger's own object), provided every one
// of its conditions holds for that object. The trigger component forwards its lifecycle and collider
// notifications to its sources; sources that poll input are polled once a frame through the run's
// TriggerPoller system (so a trigger without them costs nothing per frame).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/script/ActionList.h"
#include "platform/script/Condition.h"
#include "platform/script/Igniter.h"

namespace kitout {

class Trigger : public Component {
 public:
  std::vector<Polymorphic<IIgniter>> igniters;
  ConditionSequence conditions;
  std::vector<Ref<ActionList>> actions;

  // Runs every action list on `target` (none: the trigger's object) when the conditions hold; false
  // when they do not. A list still running from an earlier firing goes on and ignores this one.
  bool Fire(SceneObject* target = nullptr);
  // Fire on the trigger's own object, for callback lists.
  void Execute() { Fire(nullptr); }

  void PollIgniters();

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerEnter2D(Collider2D* other) override;

 private:
  bool m_polled = false;
};

// Polls the input sources of enabled triggers once a frame, after input is latched.
class TriggerPoller final : public EngineSystem {
 public:
  static TriggerPoller& Instance();
  int32_t Order() const override { return SystemOrder::Input + 1; }
  void Add(Trigger* trigger) { m_triggers.push_back(trigger); }
  void Remove(Trigger* trigger);
  void BeginFrame() override;

 private:
  std::vector<Trigger*> m_triggers;  // removed ones are nulled during a poll and compacted after it
  bool m_polling = false;
};

}  // namespace kitout
