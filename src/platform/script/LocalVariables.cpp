/*
 * Holds named variables and typed lists on scene objects and tells listeners when a value changes.
 * Awake restores the saved variables; from then on Set stores a changed value and afterwards
 * invokes the listeners of that name. A list has a single set of listeners, called without saying
 * which item changed.
 */
#include "platform/script/LocalVariables.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/storage/StorageSystem.h"
#include "platform/script/VariableStore.h"

namespace kitout {

LocalVariables* LocalVariables::FindOn(const SceneObject* object, std::string_view name) {
  if (!object) return nullptr;
  // When several components hold the name, the first one returned by GetComponents is used.
  for (LocalVariables* locals : object->GetComponents<LocalVariables>())
    if (locals->Find(name)) return locals;
  return nullptr;
}

void LocalVariables::Awake() {
  StorageSystem* storage = StorageSystem::Current();
  for (Variable& v : variables) {
    if (!v.save) continue;
    if (saveKey.empty() || v.type == VariableType::Object) {
      Log::Warning("Local variable '" + v.name + "' on '" + Owner()->Name() + "' is marked to be saved, but " +
                       (saveKey.empty() ? "its LocalVariables has no saveKey" : "it holds an object") + ": it is not saved.",
                   this);
      // Clearing the flag also keeps Set from storing this variable on later changes.
      v.save = false;
      continue;
    }
    // Without a storage system the variable keeps its designer value.
    if (storage) LoadSavedVariable(v, storage->Store(), StoreKey(v), "Local");
  }
}

Variable* LocalVariables::Find(std::string_view name) {
  for (Variable& v : variables)
    if (v.name == name) return &v;
  return nullptr;
}

const Variable* LocalVariables::Find(std::string_view name) const {
  // The cast is sound because the other overload only reads and the result is const again.
  return const_cast<LocalVariables*>(this)->Find(name);
}

Value LocalVariables::Get(std::string_view name) const {
  const Variable* v = Find(name);
  return v ? v->Get() : Value();
}

bool LocalVariables::Set(std::string_view name, const Value& value) {
  Variable* v = Find(name);
  bool changed = false;
  // An equal value still returns true, but it is neither stored nor announced.
  if (!v || !v->Set(value, &changed)) return false;
  if (changed) {
    if (v->save)
      if (StorageSystem* storage = StorageSystem::Current()) SaveVariable(*v, storage->Store(), StoreKey(*v));
    auto it = m_listeners.find(std::string(name));
    if (it != m_listeners.end()) it->second.Invoke(v->name);
  }
  return true;
}

ListenerId LocalVariables::AddChangeListener(std::string_view name, const Object* owner, ChangeListener fn) {
  // Creates the entry for a name on first use, so a listener can be added for a variable that does
  // not exist yet.
  return m_listeners[std::string(name)].Add(owner, std::move(fn));
}

bool LocalVariables::RemoveChangeListener(std::string_view name, ListenerId id) {
  auto it = m_listeners.find(std::string(name));
  return it != m_listeners.end() && it->second.Remove(id);
}

void ListVariables::Awake() {
  // The list's type overrides whatever type an item was given in the data.
  for (Variable& item : items) item.type = type;
}

Value ListVariables::Get(int32_t index) const {
  if (index < 0 || index >= Count()) return {};
  return items[static_cast<size_t>(index)].Get();
}

bool ListVariables::Set(int32_t index, const Value& value) {
  if (index < 0 || index >= Count()) return false;
  bool changed = false;
  if (!items[static_cast<size_t>(index)].Set(value, &changed)) return false;
  if (changed) m_changed.Invoke();
  return true;
}

bool ListVariables::Insert(int32_t index, const Value& value) {
  Variable item;
  item.type = type;
  if (!item.Set(value)) return false;
  // With 3 items, index 9 appends at 3 and index -2 inserts at 0, whereas Get, Set and Remove
  // refuse both.
  index = std::clamp(index, 0, Count());
  items.insert(items.begin() + index, std::move(item));
  m_changed.Invoke();
  return true;
}

bool ListVariables::Remove(int32_t index) {
  if (index < 0 || index >= Count()) return false;
  items.erase(items.begin() + index);
  m_changed.Invoke();
  return true;
}

void ListVariables::Clear() {
  // Clearing an empty list changes nothing, so listeners are not called.
  if (items.empty()) return;
  items.clear();
  m_changed.Invoke();
}

}  // namespace kitout
