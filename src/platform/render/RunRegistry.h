#pragma once
// RunRegistry<T>: the enabled components of one kind in this run, in the order they were enabled, for
// the front-end's draw lists and for look-ups that must not allocate (Camera::Main). Components add
// themselves in OnEnable and remove themselves in OnDisable; the list is emptied for a new Engine.
#include <algorithm>
#include <vector>

#include "platform/engine/Engine.h"

namespace kitout {

template <class T>
class RunRegistry {
 public:
  static const std::vector<T*>& All() { return List(); }
  static void Add(T* item) { List().push_back(item); }
  static void Remove(T* item) { std::erase(List(), item); }

 private:
  static std::vector<T*>& List() {
    static std::vector<T*> list;
    static uint64_t runId = 0;
    if (runId != Engine::RunId()) {
      list.clear();
      runId = Engine::RunId();
    }
    return list;
  }
};

}  // namespace kitout
