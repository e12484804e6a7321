#pragma once
// The one liveness rule of every listener list (Delegate, and through it CallbackList and the scene
// notifications; the event bus): a listener bound to an engine object keeps the object's id, and
// once the object has been freed (ObjectTable::Resolve gives nullptr) the listener is skipped and
// dropped from its list. An object on which Destroy was called still hears until it is freed at the
// end of the frame, as it can still be used until then.
//
// A listener gets an owner in two ways: bound as (target, method), the target is the owner when it is
// an engine object (also when it is reached through a polymorphic base such as an interface); a plain
// callable is given its owner explicitly (a lambda capturing a component). Listeners without an owner
// are always called.
//
// Checking costs little: a list remembers ObjectTable::FreeCount() at its last full check; while no
// object has been freed since, none of its entries needs checking.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/engine/Object.h"

namespace kitout {

class ListenerOwner {
 public:
  ListenerOwner() = default;
  explicit ListenerOwner(const Object* owner) : m_id(owner ? owner->Id() : ObjectId{}) {}

  // The owner of a (target, method) binding: the target when it is an engine object, else none.
  template <class C>
  static ListenerOwner Of(const C* target) {
    if constexpr (std::is_base_of_v<Object, C>) {
      return ListenerOwner(static_cast<const Object*>(target));
    } else if constexpr (std::is_polymorphic_v<C>) {
      return ListenerOwner(dynamic_cast<const Object*>(target));  // a cross-cast; once, when bound
    } else {
      return ListenerOwner();
    }
  }

  bool HasOwner() const { return static_cast<bool>(m_id); }
  bool Alive() const { return !m_id || ObjectTable::Resolve(m_id) != nullptr; }

 private:
  ObjectId m_id;
};

// Calls `call(entry)` for every entry of `entries` that is neither removed nor owned by a freed
// object, in order, and marks the ones whose owner is gone as removed; returns true when it marked
// any (the list then compacts after its dispatch). `verifiedAt` is the list's ObjectTable::FreeCount()
// at its last full check. The list must not grow or shrink during the call (lists add to a side list
// and compact after the outermost dispatch). An Entry has Removed(), MarkRemoved() and Owner().
//
// A listener may free objects while the dispatch runs (an immediate scene unload), so once the free
// count moves, every later entry is checked on its own before it is called.
template <class Entry, class Call>
bool DispatchToLiveListeners(std::vector<Entry>& entries, uint64_t& verifiedAt, Call&& call) {
  bool dropped = false;
  if (ObjectTable::FreeCount() != verifiedAt) {
    for (Entry& entry : entries) {
      if (!entry.Removed() && !entry.Owner().Alive()) {
        entry.MarkRemoved();
        dropped = true;
      }
    }
    verifiedAt = ObjectTable::FreeCount();
  }
  const uint64_t checkedAt = verifiedAt;
  for (size_t i = 0, n = entries.size(); i < n; ++i) {
    Entry& entry = entries[i];
    if (entry.Removed()) continue;
    if (ObjectTable::FreeCount() != checkedAt && !entry.Owner().Alive()) {
      entry.MarkRemoved();
      dropped = true;
      continue;
    }
    call(entry);
  }
  return dropped;
}

// Entries that will still be called: not removed and not owned by a freed object.
template <class Entry>
size_t CountLiveListeners(const std::vector<Entry>& entries) {
  size_t n = 0;
  for (const Entry& e : entries) n += !e.Removed() && e.Owner().Alive() ? 1 : 0;
  return n;
}

}  // namespace kitout
