#include "platform/script/GlobalVariablesManager.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "platform/data/Resources.h"
#include "platform/engine/Log.h"
#include "platform/script/GlobalVariables.h"
#include "platform/storage/StorageSystem.h"

namespace kitout {

namespace {

// Numbers in the shortest text that reads back to the same float, joined by commas.
std::string FloatsText(std::initializer_list<float> values) {
  std::string out;
  for (float v : values) {
    if (!out.empty()) out.push_back(',');
    out += Value(v).ToText();
  }
  return out;
}

bool ParseFloats(std::string_view text, float* out, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    size_t end = i + 1 < n ? text.find(',') : text.size();
    if (end == std::string_view::npos) return false;
    std::string_view part = text.substr(0, end);
    auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), out[i]);
    if (ec != std::errc() || p != part.data() + part.size()) return false;
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return true;
}

}  // namespace

GlobalVariablesManager* GlobalVariablesManager::Instance() {
  if (!Engine::Current()) return nullptr;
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
  entry.variable = variable;
  entry.defined = true;
  entry.storeKey = std::string(kStoreKeyPrefix) + variable.name;
  if (!variable.save) return;
  if (variable.type == VariableType::Object) {
    Log::Warning("Global variable '" + variable.name + "' holds an object, which cannot be saved: it is not saved.");
    entry.variable.save = false;
    return;
  }
  if (StorageSystem* storage = StorageSystem::Current()) ReadSaved(entry, storage->Store());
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
  if (!changed) return true;
  if (entry.variable.save)
    if (StorageSystem* storage = StorageSystem::Current()) WriteSaved(entry, storage->Store());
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

void GlobalVariablesManager::WriteSaved(const Entry& entry, KeyValueStore& store) {
  const Variable& v = entry.variable;
  switch (v.type) {
    case VariableType::Bool: store.SetInt(entry.storeKey, v.boolean ? 1 : 0); break;
    case VariableType::String: store.SetString(entry.storeKey, v.text); break;
    case VariableType::Number: store.SetString(entry.storeKey, FloatsText({v.number})); break;
    case VariableType::Color: store.SetString(entry.storeKey, FloatsText({v.color.r, v.color.g, v.color.b, v.color.a})); break;
    case VariableType::Vector2: store.SetString(entry.storeKey, FloatsText({v.vector2.x, v.vector2.y})); break;
    case VariableType::Vector3: store.SetString(entry.storeKey, FloatsText({v.vector3.x, v.vector3.y, v.vector3.z})); break;
    case VariableType::Picture: store.SetString(entry.storeKey, v.picture ? v.picture->ResourcePath() : std::string()); break;
    case VariableType::Null:
    case VariableType::Object: break;
  }
}

void GlobalVariablesManager::ReadSaved(Entry& entry, KeyValueStore& store) {
  auto type = store.TypeOf(entry.storeKey);
  if (!type) return;  // never saved: the designer value
  Variable& v = entry.variable;
  bool ok = false;
  if (v.type == VariableType::Bool) {
    if (*type == KeyValueType::Int) {
      const int32_t n = store.GetInt(entry.storeKey);
      ok = n == 0 || n == 1;
      if (ok) v.boolean = n == 1;
    }
  } else if (*type == KeyValueType::String) {
    const std::string text = store.GetString(entry.storeKey);
    float f[4] = {};
    switch (v.type) {
      case VariableType::String: v.text = text; ok = true; break;
      case VariableType::Number: if ((ok = ParseFloats(text, f, 1))) v.number = f[0]; break;
      case VariableType::Color: if ((ok = ParseFloats(text, f, 4))) v.color = {f[0], f[1], f[2], f[3]}; break;
      case VariableType::Vector2: if ((ok = ParseFloats(text, f, 2))) v.vector2 = {f[0], f[1]}; break;
      case VariableType::Vector3: if ((ok = ParseFloats(text, f, 3))) v.vector3 = {f[0], f[1], f[2]}; break;
      case VariableType::Picture: {
        Resources* resources = Engine::FindCurrentSystem<Resources>();
        if (text.empty()) {
          v.picture = nullptr;
          ok = true;
        } else if (resources && resources->Exists(AssetKind::Picture, text)) {
          v.picture = resources->LoadPicture(text);
          ok = v.picture != nullptr;
        }
        break;
      }
      case VariableType::Bool:
      case VariableType::Null:
      case VariableType::Object: break;
    }
  }
  if (!ok)
    Log::Warning("Global variable '" + v.name + "': the saved value does not read as a " + VariableTypeName(v.type) +
                 ", so the designer value is kept.");
}

}  // namespace kitout
