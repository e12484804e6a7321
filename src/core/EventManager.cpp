#include "core/EventManager.h"

#include "platform/engine/Assert.h"

namespace kitout {

void EventManager::RegisterForEvent(const std::string& identifier, const EventListener& callback) {
  auto it = _eventDictionary.find(identifier);
  if (it == _eventDictionary.end()) it = _eventDictionary.emplace(identifier, EventListenerList{}).first;
  it->second.Add(callback);
}

void EventManager::UnRegisterForEvent(std::string_view identifier, const EventListener& callback) {
  EventManager* bus = Instance();
  if (!bus) return;
  auto it = bus->_eventDictionary.find(identifier);
  if (it != bus->_eventDictionary.end()) it->second.Remove(callback);
}

void EventManager::RaiseEvent(const BaseEvent& raisedEvent) {
  auto it = _eventDictionary.find(raisedEvent.identifier);
  if (it == _eventDictionary.end()) return;
  // Listeners may register under new names meanwhile; unordered_map keeps references to its values
  // valid across rehashing, so the list stays where it is.
  it->second.Invoke(raisedEvent);
}

void EventManager::RaiseEvent(const std::string& id) { RaiseEvent(BaseEvent(id)); }
void EventManager::RaiseEvent(const std::string& id, bool argument, const std::string& argumentName) {
  RaiseEvent(BoolEvent(id, argument, argumentName));
}
void EventManager::RaiseEvent(const std::string& id, const std::string& argument, const std::string& argumentName) {
  RaiseEvent(StringEvent(id, argument, argumentName));
}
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
  auto it = _notificationDictionary.find(baseEvent->identifier);
  if (it == _notificationDictionary.end())
    it = _notificationDictionary.emplace(baseEvent->identifier, EventQueue{}).first;
  it->second.push_back(std::move(baseEvent));
}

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
  auto it = _notificationDictionary.find(type);
  if (it == _notificationDictionary.end() || it->second.empty()) return false;
  baseEvent = std::move(it->second.front());
  it->second.pop_front();
  return true;
}

}  // namespace kitout
