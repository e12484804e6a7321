#pragma once
// SingletonDataAsset<T>: a data asset of which one instance exists. Instance() loads every asset of
// type T from the root of the game's resources on first use and caches the first one (in path
// order), or none. The cache is a weak reference, so after the run ends (assets are freed with their
// Resources) the next run loads again; a run in which no asset was found does not search again.
#include <cstdint>

#include "platform/data/DataAsset.h"
#include "platform/data/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

namespace kitout {

template <class T>
class SingletonDataAsset : public DataAsset {
 public:
  static T* Instance() {
    if (T* cached = _instance.Get()) return cached;
    if (s_missingInRun == Engine::RunId() && s_missingInRun != 0) return nullptr;
    const auto all = Resources::Current().template LoadAll<T>("");
    _instance = all.empty() ? nullptr : all.front();
    if (all.empty()) s_missingInRun = Engine::RunId();
    return _instance.Get();
  }

 protected:
  SingletonDataAsset() = default;

  static inline Ref<T> _instance;

 private:
  static inline uint64_t s_missingInRun = 0;
};

}  // namespace kitout
