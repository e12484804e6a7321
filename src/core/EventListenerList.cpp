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
  // Liveness: when objects were freed since the entries were last verified, verify them all first.
  // During the dispatch a listener may free objects (an immediate scene unload), so an entry is then
  // checked again on its own before it is called.
  if (ObjectTable::FreeCount() != m_verifiedAt) {
    for (Entry& entry : m_entries) {
      if (!entry.Removed() && !entry.TargetAlive()) {
        entry.MarkRemoved();
        m_dirty = true;
      }
    }
    m_verifiedAt = ObjectTable::FreeCount();
  }
  const uint64_t verifiedAt = m_verifiedAt;
  // m_entries neither grows nor shrinks until the outermost dispatch ends, so references hold.
  for (Entry& entry : m_entries) {
    if (entry.Removed()) continue;
    if (ObjectTable::FreeCount() != verifiedAt && !entry.TargetAlive()) {
      entry.MarkRemoved();
      m_dirty = true;
      continue;
    }
    entry.Invoke(e);
  }
  if (--m_depth == 0 && (m_dirty || !m_added.empty())) Settle();
}

size_t EventListenerList::Count() const {
  auto live = [](const std::vector<Entry>& v) {
    return static_cast<size_t>(std::count_if(v.begin(), v.end(), [](const Entry& e) { return !e.Removed(); }));
  };
  return live(m_entries) + live(m_added);
}

void EventListenerList::Settle() {
  if (m_dirty) std::erase_if(m_entries, [](const Entry& e) { return e.Removed(); });
  for (const Entry& e : m_added)
    if (!e.Removed()) m_entries.push_back(e);
  m_added.clear();
  m_dirty = false;
}

}  // namespace kitout
