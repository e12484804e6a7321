#include "core/DontDestroyOnLoad.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace kitout {

std::vector<std::string>& DontDestroyOnLoad::Names() {
  // Class-level state lives for one run: a new engine starts with an empty list.
  static std::vector<std::string> names;
  static uint64_t run = 0;
  if (run != Engine::RunId()) {
    names.clear();
    run = Engine::RunId();
  }
  return names;
}

void DontDestroyOnLoad::Awake() {
  SceneObject* owner = Owner();
  owner->DontDestroyOnLoad();
  if (!destroyIfPresent) return;
  auto& names = Names();
  if (std::find(names.begin(), names.end(), owner->Name()) != names.end()) {
    Object::Destroy(owner);
  } else {
    names.push_back(owner->Name());
  }
}

}  // namespace kitout
