/*
 * Holds the variables in a map from name to entry, where an entry joins the value, its store key
 * and its change listeners. Define fills an entry and lays any saved value over the designer's;
 * Set checks the type, writes to storage and then notifies. An entry can exist for its listeners
 * alone, so the read and write paths test the defined flag before they use its variable.
 */
#include "platform/script/GlobalVariablesManager.h"

#include "platform/data/Resources.h"
#include "platform/engine/Log.h"
#include "platform/script/GlobalVariables.h"
#include "platform/script/VariableStore.h"
#include "platform/storage/StorageSystem.h"

namespace kitout {

GlobalVariablesManager* GlobalVariablesManager::Instance() {
  if (!Engine::Current()) return nullptr;
  // Returning early here keeps the asset from being defined again, which would put designer values
  // back over running ones that are not saved.
  if (auto* manager = Engine::FindCurrentSystem<GlobalVariablesManager>()) return manager;
  auto& manager = Engine::CurrentSystem<GlobalVariablesManager>();
  if (auto* resources = Engine::FindCurrentSystem<Resources>()) {
    if (auto* asset = resources->Load<GlobalVariables>(kAssetPath)) manager.Define(*asset);
  }
  return &manager;
}

GlobalVariablesManager::Entry& GlobalVariablesManager::Slot(std::string_view name) {
  auto it = m_entries.find(name);
  if (it == m_entries.end()) it = m_entries.emplace(std::string(name), Entry{}).first;
  return it->second;
}

const GlobalVariablesManager::Entry* GlobalVariablesManager::FindEntry(std::string_view name) const {
  auto it = m_entries.find(name);
  return it != m_entries.end() && it->second.defined ? &it->second : nullptr;
}

void GlobalVariablesManager::Define(const GlobalVariables& asset) {
  for (const Variable& v : asset.variables) Define(v);
}

void GlobalVariablesManager::Define(const Variable& variable) {
  if (variable.name.empty()) {
    Log::Warning("Global variable without a name: left out.");
    return;
  }
  Entry& entry = Slot(variable.name);
  // The entry is filled in place, so listeners added earlier, even before the first definition,
  // stay attached; they are not called here.
  entry.variable = variable;
  entry.defined = true;
  entry.storeKey = std::string(kStoreKeyPrefix) + variable.name;
  if (!variable.save) return;
  if (variable.type == VariableType::Object) {
    Log::Warning("Global variable '" + variable.name + "' holds an object, which cannot be saved: it is not saved.");
    // Cleared on the stored copy, so that Set does not try to write the object later.
    entry.variable.save = false;
    return;
  }
  if (StorageSystem* storage = StorageSystem::Current()) LoadSavedVariable(entry.variable, storage->Store(), entry.storeKey, "Global");
}

const Variable* GlobalVariablesManager::Find(std::string_view name) const {
  const Entry* e = FindEntry(name);
  return e ? &e->variable : nullptr;
}

Value GlobalVariablesManager::Get(std::string_view name) const {
  const Entry* e = FindEntry(name);
  return e ? e->variable.Get() : Value();
}

bool GlobalVariablesManager::Set(std::string_view name, const Value& value) {
  auto it = m_entries.find(name);
  if (it == m_entries.end() || !it->second.defined) return false;
  Entry& entry = it->second;
  bool changed = false;
  if (!entry.variable.Set(value, &changed)) return false;
  // A Set that changes nothing still succeeds, without a store write or a notification.
  if (!changed) return true;
  if (entry.variable.save)
    if (StorageSystem* storage = StorageSystem::Current()) SaveVariable(entry.variable, storage->Store(), entry.storeKey);
  // The value is stored first, and listeners get the map's own key, which does not depend on the
  // caller's view.
  entry.changed.Invoke(it->first);
  return true;
}

ListenerId GlobalVariablesManager::AddChangeListener(std::string_view name, const Object* owner, ChangeListener fn) {
  return Slot(name).changed.Add(owner, std::move(fn));
}

bool GlobalVariablesManager::RemoveChangeListener(std::string_view name, ListenerId id) {
  auto it = m_entries.find(name);
  return it != m_entries.end() && it->second.changed.Remove(id);
}

}  // namespace kitout
