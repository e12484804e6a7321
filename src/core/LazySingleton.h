#pragma once
// LazySingleton<T>: a scene component of which one instance is expected in the loaded scenes.
// Instance() finds it on first use and caches a weak reference; once the cached object has been
// freed (its scene unloaded, or a new engine run started) the next read searches again. It never
// creates an object: a scene that uses a singleton must contain it.
#include "platform/engine/Component.h"
#include "platform/engine/Find.h"
#include "platform/engine/Ref.h"

namespace kitout {

template <class T>
class LazySingleton : public Component {
 public:
  // The cached instance, or the first active one found in the loaded scenes; nullptr when none.
  static T* Instance() {
    if (T* cached = instance.Get()) return cached;
    instance = FindObjectOfType<T>();
    return instance.Get();
  }

 protected:
  LazySingleton() = default;

  // A weak reference: object serials are never reused, so a reference from an earlier run or to a
  // freed object reads empty instead of pointing at a newer object.
  static inline Ref<T> instance;
};

}  // namespace kitout
