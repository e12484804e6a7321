#pragma once
// EventListenerList: the ordered listeners of one event name.
//
// A listener is a target object and a member function taking the payload, bound at compile time
// (EventListener::Bind<&C::Method>(target)): an entry is an object pointer and a call thunk, so a
// delivery costs one indirect call. Two listeners are equal when their target and method are, so a
// listener built afresh for the same pair removes the entries registered earlier.
//
// Changing the list during its own dispatch is safe by rule: removals are marked (a removed entry is
// not called, also later in the running dispatch) and compacted after the outermost dispatch; entries
// added during a dispatch wait in a side list and are first called by the next dispatch. Dispatch is
// re-entrant.
//
// Targets follow the listener liveness rule of the engine (ListenerOwner): once a target that is an
// engine object has been freed, its entries are skipped and removed, and delivery goes on with the
// next listener.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/engine/ListenerOwner.h"

namespace kitout {

class BaseEvent;

class EventListener {
 public:
  EventListener() = default;

  // Binds `Method` (a member function of C taking const BaseEvent&) to `target`.
  template <auto Method, class C>
  static EventListener Bind(C* target) {
    static_assert(std::is_invocable_v<decltype(Method), C*, const BaseEvent&>,
                  "a listener method takes one const BaseEvent&");
    EventListener l;
    l.m_target = target;
    l.m_thunk = &Call<Method, C>;
    l.m_owner = ListenerOwner::Of(target);
    return l;
  }

  explicit operator bool() const { return m_thunk != nullptr && m_target != nullptr; }
  void* Target() const { return m_target; }
  // False once an engine-object target has been freed; always true for other targets.
  bool TargetAlive() const { return m_owner.Alive(); }
  void Invoke(const BaseEvent& e) const { m_thunk(m_target, e); }

  // The thunk is one function per (class, method), so it stands for the method.
  friend bool operator==(const EventListener& a, const EventListener& b) {
    return a.m_target == b.m_target && a.m_thunk == b.m_thunk;
  }

 private:
  friend class EventListenerList;
  template <class Entry, class Call>
  friend bool DispatchToLiveListeners(std::vector<Entry>&, uint64_t&, Call&&);
  template <class Entry>
  friend size_t CountLiveListeners(const std::vector<Entry>&);
  using Thunk = void (*)(void*, const BaseEvent&);
  // A removed entry of a list: no thunk, so it never compares equal to a live listener.
  bool Removed() const { return m_thunk == nullptr; }
  void MarkRemoved() { m_thunk = nullptr; }
  const ListenerOwner& Owner() const { return m_owner; }
  template <auto Method, class C>
  static void Call(void* target, const BaseEvent& e) {
    (static_cast<C*>(target)->*Method)(e);
  }

  void* m_target = nullptr;
  Thunk m_thunk = nullptr;
  ListenerOwner m_owner;
};

class EventListenerList {
 public:
  // Appends; the same target and method may be added twice and are then called twice.
  void Add(const EventListener& listener);
  // Removes every entry equal to `listener`; returns how many were removed.
  size_t Remove(const EventListener& listener);
  // Calls every live entry in list order with the one payload.
  void Invoke(const BaseEvent& e);

  // Entries that would still be called (targets that are gone not counted).
  size_t Count() const;
  bool Empty() const { return Count() == 0; }

 private:
  using Entry = EventListener;  // removal clears the thunk in place
  void Settle();

  std::vector<Entry> m_entries;
  std::vector<Entry> m_added;  // added during a dispatch; never reallocates m_entries mid-dispatch
  uint64_t m_verifiedAt = ~uint64_t{0};  // ObjectTable::FreeCount() when every entry was last alive
  int m_depth = 0;
  bool m_dirty = false;
};

}  // namespace kitout
