#include "platform/script/EventDispatcher.h"

namespace kitout {

EventDispatcher* EventDispatcher::Instance() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  if (auto* d = engine->GetSystem<EventDispatcher>()) return d;
  return &engine->AddSystem<EventDispatcher>();
}

EventDispatcher* EventDispatcher::Current() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetSystem<EventDispatcher>() : nullptr;
}

EventDispatcher::Subscribers& EventDispatcher::Slot(std::string_view name) {
  auto it = m_events.find(name);
  if (it == m_events.end()) it = m_events.emplace(std::string(name), Subscribers{}).first;
  return it->second;
}

EventDispatcher::Subscribers* EventDispatcher::Find(std::string_view name) {
  auto it = m_events.find(name);
  return it != m_events.end() ? &it->second : nullptr;
}

void EventDispatcher::Dispatch(std::string_view name, SceneObject* invoker) {
  if (Subscribers* s = Find(name)) s->Invoke(invoker);
}

size_t EventDispatcher::SubscriberCount(std::string_view name) const {
  auto it = m_events.find(name);
  return it != m_events.end() ? it->second.Count() : 0;
}

}  // namespace kitout
