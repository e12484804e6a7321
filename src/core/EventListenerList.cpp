/*
 * Dispatches over m_entries while m_depth counts nested dispatches. Above depth zero, additions
 * wait in m_added and removals only clear thunks. Settle applies both once the depth returns to
 * zero.
 */
#include "core/EventListenerList.h"

#include <algorithm>

namespace kitout {

void EventListenerList::Add(const EventListener& listener) {
  if (!listener) return;
  (m_depth > 0 ? m_added : m_entries).push_back(listener);
}

size_t EventListenerList::Remove(const EventListener& listener) {
  if (!listener) return 0;
  size_t removed = 0;
  // Both lists are searched, so a listener added during the running dispatch can be removed before
  // its first call.
  for (auto* list : {&m_entries, &m_added}) {
    for (Entry& e : *list) {
      if (e == listener) {  // a removed entry has no thunk and never matches
        e.MarkRemoved();
        ++removed;
      }
    }
  }
  if (removed) {
    m_dirty = true;
    if (m_depth == 0) Settle();
  }
  return removed;
}

void EventListenerList::Invoke(const BaseEvent& e) {
  ++m_depth;
  // m_entries neither grows nor shrinks until the outermost dispatch ends, so references hold.
  if (DispatchToLiveListeners(m_entries, m_verifiedAt, [&e](const Entry& entry) { entry.Invoke(e); })) m_dirty = true;
  if (--m_depth == 0 && (m_dirty || !m_added.empty())) Settle();
}

size_t EventListenerList::Count() const { return CountLiveListeners(m_entries) + CountLiveListeners(m_added); }

void EventListenerList::Settle() {
  if (m_dirty) std::erase_if(m_entries, [](const Entry& e) { return e.Removed(); });
  // Appending after the compaction keeps registration order; entries added and removed within one
  // dispatch are dropped here.
  for (const Entry& e : m_added)
    if (!e.Removed()) m_entries.push_back(e);
  m_added.clear();
  m_dirty = false;
}

}  // namespace kitout
