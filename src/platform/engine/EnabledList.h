#pragma once
// EnabledList<T>: the enabled components of one kind, in the order they were enabled. A module's
// system holds one per kind (so it goes with the run); components add themselves in OnEnable and
// remove themselves in OnDisable. Reading never allocates (draw lists, Camera::Main).
#include <algorithm>
#include <vector>

namespace kitout {

template <class T>
class EnabledList {
 public:
  const std::vector<T*>& All() const { return m_items; }
  void Add(T* item) { m_items.push_back(item); }
  void Remove(T* item) { std::erase(m_items, item); }
  bool Empty() const { return m_items.empty(); }

 private:
  std::vector<T*> m_items;
};

}  // namespace kitout
