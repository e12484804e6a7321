/*
 * Carries events from the igniters to the action lists. Lifecycle calls, collider entries and
 * per-frame polls are handed to the non-null igniters, which call Fire when their own test passes;
 * Fire checks the conditions and then executes the lists. A trigger with a polling igniter joins
 * TriggerPoller on enable and leaves it on disable. A variable igniter instead subscribes to
 * changes of its variable and drops the subscription on disable.
 */
#include "platform/script/Trigger.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/Collider2D.h"
#include "platform/script/GlobalVariablesManager.h"
#include "platform/script/LocalVariables.h"

namespace kitout {

// True means the conditions held, even when `actions` is empty or holds only null references.
bool Trigger::Fire(SceneObject* target) {
  if (!target) target = Owner();
  if (!script::CheckAll(conditions, target)) return false;
  for (const Ref<ActionList>& list : actions)
    if (ActionList* l = list.Get()) l->Execute(target);
  return true;
}

void Trigger::OnEnable() {
  for (auto& igniter : igniters)
    if (igniter) igniter->OnEnable(*this);
  // Polling is decided once per enable: a polling igniter added later to a trigger that had none
  // is not polled until the next enable. m_polled records the decision so that OnDisable undoes
  // exactly what was done here.
  m_polled = std::any_of(igniters.begin(), igniters.end(), [](const auto& i) { return i && i->WantsPolling(); });
  if (m_polled) TriggerPoller::Instance().Add(this);
}

void Trigger::Start() {
  for (auto& igniter : igniters)
    if (igniter) igniter->OnStart(*this);
}

void Trigger::OnDisable() {
  if (m_polled) TriggerPoller::Instance().Remove(this);
  m_polled = false;
  for (auto& igniter : igniters)
    if (igniter) igniter->OnDisable(*this);
}

void Trigger::PollIgniters() {
  // Size and enabled state are tested again at each step, because an igniter's firing may disable
  // this trigger; the remaining igniters are then left out.
  for (size_t i = 0; i < igniters.size() && IsActiveAndEnabled(); ++i)
    if (igniters[i] && igniters[i]->WantsPolling()) igniters[i]->Poll(*this);
}

void Trigger::OnTriggerEnter(Collider* other) {
  SceneObject* o = other ? other->Owner() : nullptr;
  for (size_t i = 0; i < igniters.size() && IsActiveAndEnabled(); ++i)
    if (igniters[i]) igniters[i]->OnColliderEnter(*this, o);
}

void Trigger::OnTriggerEnter2D(Collider2D* other) {
  SceneObject* o = other ? other->Owner() : nullptr;
  for (size_t i = 0; i < igniters.size() && IsActiveAndEnabled(); ++i)
    if (igniters[i]) igniters[i]->OnColliderEnter(*this, o);
}

TriggerPoller& TriggerPoller::Instance() { return Engine::CurrentSystem<TriggerPoller>(); }

void TriggerPoller::Remove(Trigger* trigger) {
  auto it = std::find(m_triggers.begin(), m_triggers.end(), trigger);
  if (it == m_triggers.end()) return;
  // Erasing now would shift entries under BeginFrame's index loop: with A, B, C listed and A
  // removed at index 0, B would move to 0 and the loop would go on to C.
  if (m_polling) *it = nullptr;
  else m_triggers.erase(it);
}

void TriggerPoller::BeginFrame() {
  m_polling = true;
  // Index loop: a firing may enable triggers (appended, polled from the next frame) or disable them.
  for (size_t i = 0, n = m_triggers.size(); i < n; ++i)
    if (Trigger* t = m_triggers[i]) t->PollIgniters();
  m_polling = false;
  std::erase(m_triggers, nullptr);
}

// ---- igniters ----

void IgniterStart::OnStart(Trigger& trigger) { trigger.Fire(nullptr); }

void IgniterTriggerEnter::OnColliderEnter(Trigger& trigger, SceneObject* other) {
  // An empty tag accepts any object.
  if (!other || (!tag.empty() && !other->CompareTag(tag))) return;
  trigger.Fire(other);
}

namespace {
bool InputFires(IgniterInputState state, bool down, bool up, bool held) {
  switch (state) {
    case IgniterInputState::Down: return down;
    case IgniterInputState::Up: return up;
    case IgniterInputState::Held: return held;
  }
  return false;
}
}  // namespace

void IgniterKey::Poll(Trigger& trigger) {
  if (InputFires(state, Input::GetKeyDown(key), Input::GetKeyUp(key), Input::GetKey(key))) trigger.Fire(nullptr);
}

void IgniterMouseButton::Poll(Trigger& trigger) {
  if (InputFires(state, Input::GetMouseButtonDown(button), Input::GetMouseButtonUp(button), Input::GetMouseButton(button)))
    trigger.Fire(nullptr);
}

void IgniterVariableChange::OnEnable(Trigger& trigger) {
  // A copy of an enabled trigger's source carries its subscription: never treat it as this one's.
  m_listener = 0;
  m_locals.Reset();
  if (!variable.IsSet()) return;
  // The listener holds a Ref instead of the bare pointer, so a call that comes after the trigger
  // is gone finds null and does nothing.
  Ref<Trigger> self(&trigger);
  auto fire = [self](const std::string&) {
    if (Trigger* t = self.Get()) t->Fire(nullptr);
  };
  if (variable.scope == VariableScope::Global) {
    GlobalVariablesManager* globals = GlobalVariablesManager::Instance();
    // A missing global is reported but the listener is still added, unlike a missing local, which
    // returns with m_listener at 0.
    if (!globals->Has(variable.name)) variable.Report("no " + variable.Describe(trigger.Owner()));
    m_listener = globals->AddChangeListener(variable.name, &trigger, fire);
    return;
  }
  LocalVariables* locals = LocalVariables::FindOn(variable.Holder(trigger.Owner()), variable.name);
  if (!locals) {
    variable.Report("no " + variable.Describe(trigger.Owner()));
    return;
  }
  // Remembered so that OnDisable unsubscribes from this same component, even if a new lookup would
  // find another one by then.
  m_locals = locals;
  m_listener = locals->AddChangeListener(variable.name, &trigger, fire);
}

void IgniterVariableChange::OnDisable(Trigger& /*trigger*/) {
  // Zero means there is nothing to undo: the variable had no name, or no component holding it was
  // found.
  if (!m_listener) return;
  if (variable.scope == VariableScope::Global) {
    if (GlobalVariablesManager* globals = GlobalVariablesManager::Instance()) globals->RemoveChangeListener(variable.name, m_listener);
  } else if (LocalVariables* locals = m_locals.Get()) {
    locals->RemoveChangeListener(variable.name, m_listener);
  }
  m_listener = 0;
  m_locals.Reset();
}

}  // namespace kitout
