#pragma once
// CharacterUniformsController: on the player character. Keeps the chosen uniform (from the
// uniform-selected event), judges every item the inventory equips (on any character: the announcement's
// character is not looked at) and loses the level when the wrong items worn reach the maximum.
//
// On each equip: the valid-item action list runs when the item belongs to the chosen uniform, the
// invalid-item list otherwise (started on the character; it runs on by itself), then
// ValidateEquippedItems counts the equipped items that are not of the chosen uniform and calls
// Failed (GameManager::PlayerWon(false), which ignores a level already decided) when that count is at
// least the maximum variable's value (rounded to the nearest integer, halves to even; a missing value
// reads 0). Until a uniform is chosen nothing is of the chosen uniform, but nothing counts as wrong
// either. Unequipping changes nothing by itself.
//
// Subscriptions (the event bus and the inventory's announcements) are made when the component is
// created and dropped when it is destroyed. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Delegate.h"
#include "platform/engine/Ref.h"
#include "platform/script/VariableReference.h"

namespace kitout {

class ActionList;
class BaseEvent;
class CharacterEquipment;
class LocalVariables;

class CharacterUniformsController : public Component {
 public:
  // The outfit groups of the character model (children of its first child).
  std::vector<std::string> uniformsParentNames{"FireFighter", "Militar", "Paramedic", "Police"};
  // Named references to the outfit pieces, for the action lists (see UpdateReferences).
  Ref<LocalVariables> localVariables;
  std::string onUniformSet;  // the uniform-selected event
  Ref<ActionList> equippedValidItemActions;
  Ref<ActionList> equippedInvalidItemActions;
  // A number variable: the wrong items worn at which the level is lost.
  VariableReference maxFailCountsVariable;

  // The chosen uniform type; none until the uniform-selected event.
  const std::optional<std::string>& CurrentUniformType() const { return _currentUniformType; }

  void OnUniformSet(const BaseEvent& event);
  void OnEquip(SceneObject* character, int32_t itemUuid);
  void OnUnEquip(SceneObject* character, int32_t itemUuid);
  void ValidateEquippedItems();
  void Failed();

  // Design-time command (never during play): rebuilds the named references to the outfit pieces.
  // Adds a LocalVariables when there is none; removes its variables, last first; then for each name of
  // uniformsParentNames, the group of that name (a path when it holds slashes) under the character's
  // first child gives one Object variable per direct child, named as the child with every " "
  // replaced by "-", not saved, holding the child.
  void UpdateReferences();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Ref<CharacterEquipment> _playerEquipment;
  std::optional<std::string> _currentUniformType;
  ListenerId m_onEquip = 0;
  ListenerId m_onUnequip = 0;
};

}  // namespace kitout
