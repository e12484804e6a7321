#pragma once
// GlobalVariablesManager: the global variables of one run, by name, with a change notification per
// variable and persistence of the variables marked `save`.
//
// Definitions: when a run first asks for Instance(), the manager is added to the engine and defines
// every variable of the GlobalVariables data asset at kAssetPath, when Resources is installed (the
// app installs it; tests may Define their own). Define adds or replaces one variable.
//
// Persistence: a variable with `save` is read from the run's key-value store (StorageSystem) when it
// is defined, and written to it on every change (the store commits at the end of the frame), under
// "script.global.<name>". Numbers, texts, colours and vectors are stored as text, bools as 0/1,
// pictures by resource path; an Object variable cannot be saved (a warning when it is defined). A
// stored value that does not read as the variable's type is reported and the designer value is kept.
// Without a StorageSystem nothing is stored. Add the StorageSystem before the first use.
//
// Change notification: listeners of a name are called with the name after each Set that changes the
// value (also for names defined later); they follow Delegate's rules (owner-safe, safe to change
// during a notification). Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/Delegate.h"
#include "platform/engine/Engine.h"
#include "platform/script/Variable.h"

namespace kitout {

class GlobalVariables;

class GlobalVariablesManager final : public EngineSystem {
 public:
  static constexpr const char* kAssetPath = "GlobalVariables";
  static constexpr const char* kStoreKeyPrefix = "script.global.";
  using ChangeListener = std::function<void(const std::string& name)>;

  // The running engine's manager, created (and filled from the asset) on first use; nullptr without
  // a running engine.
  static GlobalVariablesManager* Instance();

  void Define(const Variable& variable);
  void Define(const GlobalVariables& asset);

  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  const Variable* Find(std::string_view name) const;
  // None when there is no such variable.
  Value Get(std::string_view name) const;
  // False (nothing changes) when there is no such variable or `value` is not of its type.
  bool Set(std::string_view name, const Value& value);

  ListenerId AddChangeListener(std::string_view name, const Object* owner, ChangeListener fn);
  template <class C, class M>
    requires std::is_member_function_pointer_v<M>
  ListenerId AddChangeListener(std::string_view name, C* target, M method) {
    return Slot(name).changed.Add(target, method);
  }
  bool RemoveChangeListener(std::string_view name, ListenerId id);

 private:
  struct Entry {
    Variable variable;
    bool defined = false;
    std::string storeKey;
    Delegate<void(const std::string&)> changed;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct Eq {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
  };

  Entry& Slot(std::string_view name);
  const Entry* FindEntry(std::string_view name) const;

  std::unordered_map<std::string, Entry, Hash, Eq> m_entries;  // nodes never move
};

}  // namespace kitout
