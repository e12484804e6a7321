/*
 * Forwards transform and tag queries to the owning object, and passes a changed enabled flag to
 * the engine when the live state must follow.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace kitout {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::GetTransform() const { return m_owner ? m_owner->GetTransform() : nullptr; }
// Needs an owner, unlike GetTransform, which returns null without one.
const std::string& Component::Tag() const { return m_owner->Tag(); }
bool Component::CompareTag(std::string_view tag) const { return m_owner->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  Engine* engine = Engine::Current();
  // The flag is already stored, so a change before Awake is kept without calling the engine.
  if (!engine || !m_owner || !m_awoken || IsDestroying()) return;
  if (enabled && !m_live && m_owner->ActiveInHierarchy()) {
    engine->EnableComponent(this);
  } else if (!enabled && m_live) {
    engine->DisableComponent(this);
  }
}

}  // namespace kitout
