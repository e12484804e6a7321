#pragma once
// AssetLibrary<T>: the run's shared assets of one kind (sprites, materials, audio clips, animation
// controllers, cutscenes) by name, so designer data can refer to them by name. Filled by loaders and
// by code at start-up; emptied when a new Engine starts. Adding a name again replaces the asset.
// Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace kitout {

template <class T>
class AssetLibrary {
 public:
  // An empty name or no asset is refused.
  static bool Add(std::string name, std::shared_ptr<T> asset) {
    if (name.empty() || !asset) return false;
    auto& entries = Entries();
    for (auto& e : entries)
      if (e.first == name) {
        e.second = std::move(asset);
        return true;
      }
    entries.emplace_back(std::move(name), std::move(asset));
    return true;
  }
  static std::shared_ptr<T> Find(std::string_view name) {
    for (const auto& e : Entries())
      if (e.first == name) return e.second;
    return nullptr;
  }
  // The look-up designer data uses: an empty name is no asset; an unknown one logs a warning naming
  // the kind ("audio clip", "sprite") and gives no asset.
  static std::shared_ptr<T> FindNamed(const std::string& name, const char* kind) {
    if (name.empty()) return nullptr;
    auto asset = Find(name);
    if (!asset) Log::Warning(std::string("Unknown ") + kind + " '" + name + "'");
    return asset;
  }
  // The name an asset was added under (empty when it is not in the library).
  static std::string NameOf(const T* asset) {
    if (!asset) return {};
    for (const auto& e : Entries())
      if (e.second.get() == asset) return e.first;
    return {};
  }
  static size_t Count() { return Entries().size(); }
  static void Clear() { Entries().clear(); }

 private:
  static std::vector<std::pair<std::string, std::shared_ptr<T>>>& Entries() {
    static std::vector<std::pair<std::string, std::shared_ptr<T>>> entries;
    static uint64_t runId = 0;
    if (runId != Engine::RunId()) {
      entries.clear();
      runId = Engine::RunId();
    }
    return entries;
  }
};

}  // namespace kitout
