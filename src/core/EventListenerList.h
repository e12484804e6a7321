#pragma once
// EventListenerList: the ordered listeners of one event name.
//
// A listener is a target object and a member function taking the payload. Two listeners are equal
// when their target and method are, so a listener built afresh for the same pair removes the entry
// registered earlier. Entries are small (target, method bytes, a call thunk): invoking one costs an
// indirect call and registering allocates nothing beyond the list's own growth.
//
// Changing the list during its own dispatch is safe by rule: removals are marked (a removed entry is
// not called, also later in the running dispatch) and compacted after the outermost dispatch; entries
// added during a dispatch are first called by the next one. Dispatch is re-entrant.
//
// A target that is an engine object is checked on every delivery: once it has been freed its
// entries are skipped and removed, and delivery goes on with the next listener.
#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/engine/Object.h"

namespace kitout {

class BaseEvent;

class EventListener {
 public:
  EventListener() = default;

  template <class C>
  EventListener(C* target, void (C::*method)(const BaseEvent&)) {  // NOLINT: built at call sites
    using Method = void (C::*)(const BaseEvent&);
    static_assert(sizeof(Method) <= sizeof(MethodBytes));
    m_target = target;
    std::memcpy(m_method.data(), &method, sizeof(Method));
    m_thunk = [](void* t, const MethodBytes& bytes, const BaseEvent& e) {
      Method m;
      std::memcpy(&m, bytes.data(), sizeof(Method));
      (static_cast<C*>(t)->*m)(e);
    };
    if constexpr (std::is_base_of_v<Object, C>) {
      if (target) m_targetId = static_cast<Object*>(target)->Id();
    }
  }

  explicit operator bool() const { return m_thunk != nullptr && m_target != nullptr; }
  void* Target() const { return m_target; }
  // False once an engine-object target has been freed; always true for other targets.
  bool TargetAlive() const { return !m_targetId || ObjectTable::Resolve(m_targetId) != nullptr; }
  void Invoke(const BaseEvent& e) const { m_thunk(m_target, m_method, e); }

  friend bool operator==(const EventListener& a, const EventListener& b) {
    return a.m_target == b.m_target && a.m_thunk == b.m_thunk && a.m_method == b.m_method;
  }

 private:
  using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
  using Thunk = void (*)(void*, const MethodBytes&, const BaseEvent&);

  void* m_target = nullptr;
  Thunk m_thunk = nullptr;
  MethodBytes m_method{};
  ObjectId m_targetId;
};

class EventListenerList {
 public:
  // Appends; the same target and method may be added twice and are then called twice.
  void Add(const EventListener& listener);
  // Removes every entry equal to `listener`; returns how many were removed.
  size_t Remove(const EventListener& listener);
  // Calls every live entry in list order with the one payload.
  void Invoke(const BaseEvent& e);

  // Entries not removed (including ones whose target is gone but not yet met by a dispatch).
  size_t Count() const;
  bool Empty() const { return Count() == 0; }

 private:
  struct Entry {
    EventListener listener;
    bool removed = false;
  };
  void Compact();

  std::vector<Entry> m_entries;
  int m_depth = 0;
  bool m_dirty = false;
};

}  // namespace kitout
