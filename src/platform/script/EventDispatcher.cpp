/*
 * Maps each event name to its own Delegate: subscribing creates the list through Slot when the
 * name is new, while dispatching, removing and counting only look it up, so an unknown name adds
 * nothing.
 */
#include "platform/script/EventDispatcher.h"

namespace kitout {

EventDispatcher* EventDispatcher::Instance() {
  return Engine::Current() ? &Engine::CurrentSystem<EventDispatcher>() : nullptr;
}

EventDispatcher* EventDispatcher::Current() { return Engine::FindCurrentSystem<EventDispatcher>(); }

EventDispatcher::Subscribers& EventDispatcher::Slot(std::string_view name) {
  auto it = m_events.find(name);
  // The std::string key is built only for a new name; lookups work on the view.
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
