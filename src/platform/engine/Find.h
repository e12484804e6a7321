#pragma once
// Finding components over the loaded scenes (in load order, the kept scene last), depth-first in
// hierarchy order. Inactive objects are skipped unless includeInactive; components being destroyed
// are skipped always.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace kitout {

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  Engine* engine = Engine::Current();
  if (!engine) return out;
  engine->Scenes().ForEachObject(
      [&](SceneObject* o) {
        for (const auto& c : o->Components()) {
          if (c->IsDestroying()) continue;
          if (!includeInactive && !c->Enabled()) continue;
          if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return true;
      },
      includeInactive);
  return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  engine->Scenes().ForEachObject(
      [&](SceneObject* o) {
        for (const auto& c : o->Components()) {
          if (c->IsDestroying()) continue;
          if (!includeInactive && !c->Enabled()) continue;
          if (auto* t = dynamic_cast<T*>(c.get())) {
            found = t;
            return false;
          }
        }
        return true;
      },
      includeInactive);
  return found;
}

}  // namespace kitout
