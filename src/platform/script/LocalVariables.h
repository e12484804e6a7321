#pragma once
// LocalVariables: variables that belong to one scene object (designer-set in the scene), found by
// name on that object. ListVariables: an ordered list of values of one type on a scene object.
//
// Both notify listeners of a change (after a Set, or a list edit, that changes something); listeners
// follow Delegate's rules. Main thread only.
//
// Saving: scene objects have no identity that lasts from one run to the next, so a LocalVariables
// whose variables are marked `save` names itself with `saveKey`; its saved variables are read back
// when it awakes and stored on every change under "script.local.<saveKey>.<name>" (as global ones,
// see VariableStore.h). Without a saveKey, or for Object variables, a warning says they are not saved.
// List variables are not saved.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Delegate.h"
#include "platform/script/Variable.h"

namespace kitout {

class LocalVariables : public Component {
 public:
  using ChangeListener = std::function<void(const std::string& name)>;

  std::vector<Variable> variables;
  std::string saveKey;

  // The variable of that name on `object` (in any of its LocalVariables components), or nullptr.
  static LocalVariables* FindOn(const SceneObject* object, std::string_view name);

  Variable* Find(std::string_view name);
  const Variable* Find(std::string_view name) const;
  Value Get(std::string_view name) const;
  // False when there is no such variable or `value` is not of its type.
  bool Set(std::string_view name, const Value& value);

  ListenerId AddChangeListener(std::string_view name, const Object* owner, ChangeListener fn);
  bool RemoveChangeListener(std::string_view name, ListenerId id);

 protected:
  void Awake() override;

 private:
  std::string StoreKey(const Variable& v) const { return "script.local." + saveKey + "." + v.name; }

  std::unordered_map<std::string, Delegate<void(const std::string&)>> m_listeners;
};

class ListVariables : public Component {
 public:
  using ChangeListener = std::function<void()>;

  VariableType type = VariableType::Number;
  // Item values (their names are not used; their type is the list's).
  std::vector<Variable> items;

  int32_t Count() const { return static_cast<int32_t>(items.size()); }
  // None outside 0..Count()-1.
  Value Get(int32_t index) const;
  // False outside the list or when `value` is not of the list's type.
  bool Set(int32_t index, const Value& value);
  // Inserts at `index` (clamped to 0..Count()); false when `value` is not of the list's type.
  bool Insert(int32_t index, const Value& value);
  bool Push(const Value& value) { return Insert(Count(), value); }
  bool Remove(int32_t index);
  void Clear();

  ListenerId AddChangeListener(const Object* owner, ChangeListener fn) { return m_changed.Add(owner, std::move(fn)); }
  bool RemoveChangeListener(ListenerId id) { return m_changed.Remove(id); }

 protected:
  void Awake() override;

 private:
  Delegate<void()> m_changed;
};

}  // namespace kitout
