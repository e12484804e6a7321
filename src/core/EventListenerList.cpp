#include "core/EventListenerList.h"

#include <algorithm>

namespace kitout {

void EventListenerList::Add(const EventListener& listener) {
  if (!listener) return;
  m_entries.push_back(Entry{listener, false});
}

size_t EventListenerList::Remove(const EventListener& listener) {
  size_t removed = 0;
  for (Entry& e : m_entries) {
    if (!e.removed && e.listener == listener) {
      e.removed = true;
      ++removed;
    }
  }
  if (removed) {
    m_dirty = true;
    if (m_depth == 0) Compact();
  }
  return removed;
}

void EventListenerList::Invoke(const BaseEvent& e) {
  ++m_depth;
  // By index over the length at entry: listeners may add (the vector may grow and move) or remove.
  for (size_t i = 0, n = m_entries.size(); i < n; ++i) {
    if (m_entries[i].removed) continue;
    if (!m_entries[i].listener.TargetAlive()) {
      m_entries[i].removed = true;
      m_dirty = true;
      continue;
    }
    const EventListener listener = m_entries[i].listener;  // a copy: the entry may move during the call
    listener.Invoke(e);
  }
  if (--m_depth == 0 && m_dirty) Compact();
}

size_t EventListenerList::Count() const {
  return static_cast<size_t>(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.removed; }));
}

void EventListenerList::Compact() {
  std::erase_if(m_entries, [](const Entry& e) { return e.removed; });
  m_dirty = false;
}

}  // namespace kitout
