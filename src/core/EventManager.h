#pragma once
// EventManager: the game's string-keyed publish/subscribe bus, a scene component reached through
// LazySingleton::Instance().
//
// RaiseEvent delivers at once, on the caller's stack, to every listener registered under exactly the
// event's name (case-sensitive), in registration order, with the one payload; listeners may raise
// further events, which are delivered before the outer raise returns. Nothing is queued by a raise.
// Beside it, AddNotification keeps a first-in-first-out queue of payloads per name that a consumer
// polls with TryGetPendingNotification; the bus holds a queued payload until it is taken.
//
// Listeners are (target, member function) pairs; see EventListenerList for removal and for targets
// that are freed without unregistering. Map entries are created on first use and never removed.
// Main thread only. Raising a short event name (one that fits the string's inline buffer) to
// registered listeners allocates nothing.
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "core/BaseEvent.h"
#include "core/EventListenerList.h"
#include "core/LazySingleton.h"
#include "core/NameMap.h"

namespace kitout {

class EventManager : public LazySingleton<EventManager> {
 public:
  // Names used by code; most event names are text fields set by the designers on both sides.
  struct Events {
    static constexpr const char* OnBlobEnteredJar = "OnBlobEnteredJar";
    static constexpr const char* OnAllUiClosed = "OnAllUIClosed";
    static constexpr const char* OnTutorialEnded = "OnTutorialEnded";
    static constexpr const char* OnPlayerLose = "OnPlayerLose";
  };

  using EventQueue = std::deque<std::shared_ptr<BaseEvent>>;

  void RegisterForEvent(const std::string& identifier, const EventListener& callback);
  // RegisterForEvent<&Listener::OnEvent>("name", this)
  template <auto Method, class C>
  void RegisterForEvent(const std::string& identifier, C* target) {
    RegisterForEvent(identifier, EventListener::Bind<Method>(target));
  }

  // Class-level: does nothing when the bus is gone (scene or program end), so listeners may call it
  // from their OnDestroy unconditionally. Removes every entry of that target and method.
  static void UnRegisterForEvent(std::string_view identifier, const EventListener& callback);
  template <auto Method, class C>
  static void UnRegisterForEvent(std::string_view identifier, C* target) {
    UnRegisterForEvent(identifier, EventListener::Bind<Method>(target));
  }

  void RaiseEvent(const BaseEvent& raisedEvent);
  void RaiseEvent(const std::string& id);
  void RaiseEvent(const std::string& id, bool argument, const std::string& argumentName);
  void RaiseEvent(const std::string& id, const std::string& argument, const std::string& argumentName);
  void RaiseEvent(const std::string& id, const char* argument, const std::string& argumentName);
  void RaiseEvent(const std::string& id, int32_t argument, const std::string& argumentName);
  void RaiseEvent(const std::string& id, float argument, const std::string& argumentName);
  void RaiseEvent(const std::string& id, Object* argument, const std::string& argumentName);

  void AddNotification(std::shared_ptr<BaseEvent> baseEvent);
  void AddNotification(const std::string& id);
  void AddNotification(const std::string& id, bool argument, const std::string& argumentName);
  void AddNotification(const std::string& id, const std::string& argument, const std::string& argumentName);
  void AddNotification(const std::string& id, const char* argument, const std::string& argumentName);
  void AddNotification(const std::string& id, int32_t argument, const std::string& argumentName);
  void AddNotification(const std::string& id, float argument, const std::string& argumentName);
  void AddNotification(const std::string& id, Object* argument, const std::string& argumentName);

  // Sets `baseEvent` to none; when a queue under `type` holds an event, takes out the oldest and
  // returns true.
  bool TryGetPendingNotification(std::string_view type, std::shared_ptr<BaseEvent>& baseEvent);

  const NameMap<EventQueue>& notificationDictionary() const { return _notificationDictionary; }
  const NameMap<EventListenerList>& eventDictionary() const { return _eventDictionary; }

 private:
  NameMap<EventQueue> _notificationDictionary;
  NameMap<EventListenerList> _eventDictionary;
};

}  // namespace kitout
