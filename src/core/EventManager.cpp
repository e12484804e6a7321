/*
 * Routes events by name along two separate paths. A raise builds a typed event on the stack and
 * hands it to the listener list of that name before returning. A notification is built on the heap
 * and waits in that name's queue until a consumer takes it. The typed overloads of both only wrap
 * their argument and end in the overload taking a BaseEvent.
 */
#include "core/EventManager.h"

#include "platform/engine/Assert.h"

namespace kitout {

void EventManager::RegisterForEvent(const std::string& identifier, const EventListener& callback) {
  _eventDictionary.GetOrAdd(identifier).Add(callback);
}

void EventManager::UnRegisterForEvent(std::string_view identifier, const EventListener& callback) {
  EventManager* bus = Instance();
  if (!bus) return;
  // Find, unlike GetOrAdd, creates no entry, so unregistering from an unknown name leaves the
  // dictionary as it was.
  if (EventListenerList* list = bus->_eventDictionary.Find(identifier)) list->Remove(callback);
}

void EventManager::RaiseEvent(const BaseEvent& raisedEvent) {
  // Listeners may register under new names meanwhile; the list stays where it is (see NameMap).
  if (EventListenerList* list = _eventDictionary.Find(raisedEvent.identifier)) list->Invoke(raisedEvent);
}

// The event is a temporary that dies when the raise returns, so a listener must copy what it wants
// to keep, not store the reference.
void EventManager::RaiseEvent(const std::string& id) { RaiseEvent(BaseEvent(id)); }
void EventManager::RaiseEvent(const std::string& id, bool argument, const std::string& argumentName) {
  RaiseEvent(BoolEvent(id, argument, argumentName));
}
void EventManager::RaiseEvent(const std::string& id, const std::string& argument, const std::string& argumentName) {
  RaiseEvent(StringEvent(id, argument, argumentName));
}
// Without this overload a string literal would pick the bool one, because pointer to bool is a
// standard conversion and ranks above building a std::string.
void EventManager::RaiseEvent(const std::string& id, const char* argument, const std::string& argumentName) {
  KITOUT_ASSERT(argument != nullptr, "RaiseEvent called with a null string argument");
  RaiseEvent(StringEvent(id, argument, argumentName));
}
void EventManager::RaiseEvent(const std::string& id, int32_t argument, const std::string& argumentName) {
  RaiseEvent(IntEvent(id, argument, argumentName));
}
void EventManager::RaiseEvent(const std::string& id, float argument, const std::string& argumentName) {
  RaiseEvent(FloatEvent(id, argument, argumentName));
}
void EventManager::RaiseEvent(const std::string& id, Object* argument, const std::string& argumentName) {
  RaiseEvent(ObjectEvent(id, argument, argumentName));
}

void EventManager::AddNotification(std::shared_ptr<BaseEvent> baseEvent) {
  KITOUT_ASSERT(baseEvent != nullptr, "AddNotification called with a null event");
  // The queue is looked up before the move below, since the name is read from the event that the
  // move gives away.
  EventQueue& queue = _notificationDictionary.GetOrAdd(baseEvent->identifier);
  queue.push_back(std::move(baseEvent));
}

// Queued events are shared and heap-allocated because they outlive this call, unlike the
// temporaries of RaiseEvent.
void EventManager::AddNotification(const std::string& id) { AddNotification(std::make_shared<BaseEvent>(id)); }
void EventManager::AddNotification(const std::string& id, bool argument, const std::string& argumentName) {
  AddNotification(std::make_shared<BoolEvent>(id, argument, argumentName));
}
void EventManager::AddNotification(const std::string& id, const std::string& argument,
                                   const std::string& argumentName) {
  AddNotification(std::make_shared<StringEvent>(id, argument, argumentName));
}
void EventManager::AddNotification(const std::string& id, const char* argument, const std::string& argumentName) {
  KITOUT_ASSERT(argument != nullptr, "AddNotification called with a null string argument");
  AddNotification(std::make_shared<StringEvent>(id, argument, argumentName));
}
void EventManager::AddNotification(const std::string& id, int32_t argument, const std::string& argumentName) {
  AddNotification(std::make_shared<IntEvent>(id, argument, argumentName));
}
void EventManager::AddNotification(const std::string& id, float argument, const std::string& argumentName) {
  AddNotification(std::make_shared<FloatEvent>(id, argument, argumentName));
}
void EventManager::AddNotification(const std::string& id, Object* argument, const std::string& argumentName) {
  AddNotification(std::make_shared<ObjectEvent>(id, argument, argumentName));
}

bool EventManager::TryGetPendingNotification(std::string_view type, std::shared_ptr<BaseEvent>& baseEvent) {
  baseEvent.reset();
  EventQueue* queue = _notificationDictionary.Find(type);
  if (!queue || queue->empty()) return false;
  // Moving the pointer out hands the queue's share to the caller before pop_front destroys the
  // slot. With A and B queued, three calls give A, B, then false with an empty pointer; the
  // emptied queue keeps its dictionary entry.
  baseEvent = std::move(queue->front());
  queue->pop_front();
  return true;
}

}  // namespace kitout
