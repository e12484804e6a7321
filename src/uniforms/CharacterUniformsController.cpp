#include "uniforms/CharacterUniformsController.h"

#include <algorithm>

#include "core/EventManager.h"
#include "gameflow/GameManager.h"
#include "platform/data/Concat.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/script/ActionList.h"
#include "platform/script/CharacterEquipment.h"
#include "platform/script/Inventory.h"
#include "platform/script/LocalVariables.h"
#include "uniforms/UniformEvents.h"
#include "uniforms/UniformsData.h"

namespace kitout {

void CharacterUniformsController::Awake() {
  _playerEquipment = GetComponent<CharacterEquipment>();
  if (!_playerEquipment)
    Log::Error(Concat({"CharacterUniformsController '", Owner()->Name(),
                       "': no CharacterEquipment on the object; wrong items cannot be counted"}),
               Owner());
  Inventory& inventory = Inventory::Current();
  m_onEquip = inventory.eventOnEquip.Add(this, &CharacterUniformsController::OnEquip);
  m_onUnequip = inventory.eventOnUnequip.Add(this, &CharacterUniformsController::OnUnEquip);
  if (EventManager* bus = EventManager::Instance())
    bus->RegisterForEvent<&CharacterUniformsController::OnUniformSet>(onUniformSet, this);
  else
    Log::Error(Concat({"CharacterUniformsController '", Owner()->Name(),
                       "': there is no EventManager in the scene; it cannot hear '", onUniformSet, "'"}),
               Owner());
}

void CharacterUniformsController::OnDestroy() {
  EventManager::UnRegisterForEvent<&CharacterUniformsController::OnUniformSet>(onUniformSet, this);
  if (Inventory* inventory = Inventory::Find()) {
    inventory->eventOnEquip.Remove(m_onEquip);
    inventory->eventOnUnequip.Remove(m_onUnequip);
  }
}

void CharacterUniformsController::OnUniformSet(const BaseEvent& event) {
  if (const std::string* chosen = uniforms::ChosenUniformType(event, "CharacterUniformsController", Owner()))
    _currentUniformType = *chosen;
}

void CharacterUniformsController::OnEquip(SceneObject* /*character*/, int32_t itemUuid) {
  const UniformsData* catalogue = UniformsData::Instance();
  if (!catalogue)
    Log::Error(Concat({"CharacterUniformsController '", Owner()->Name(), "': there is no UniformsData asset"}), Owner());
  // An unset uniform has no entry, so every item is judged wrong here and counted as nothing below.
  const bool valid = catalogue && _currentUniformType && catalogue->ValidateItem(*_currentUniformType, itemUuid);
  if (ActionList* actions = valid ? equippedValidItemActions.Get() : equippedInvalidItemActions.Get())
    actions->Execute(Owner());
  ValidateEquippedItems();
}

void CharacterUniformsController::OnUnEquip(SceneObject* /*character*/, int32_t /*itemUuid*/) {}

void CharacterUniformsController::ValidateEquippedItems() {
  const UniformsData* catalogue = UniformsData::Instance();
  const CharacterEquipment* equipment = _playerEquipment.Get();
  const int32_t wrong = catalogue && equipment && _currentUniformType
                            ? catalogue->CountOfWrongItems(*_currentUniformType, equipment->Slots())
                            : 0;
  const int32_t max = maxFailCountsVariable.Get(Owner()).ToInt32Rounded();
  if (wrong >= max) Failed();
}

void CharacterUniformsController::Failed() {
  GameManager* game = GameManager::Instance();
  if (!game) {
    Log::Error(Concat({"CharacterUniformsController '", Owner()->Name(),
                       "': there is no GameManager in the scene; the level cannot be lost"}),
               Owner());
    return;
  }
  game->PlayerWon(false);
}

void CharacterUniformsController::UpdateReferences() {
  LocalVariables* variables = localVariables.Get();
  if (!variables) variables = GetComponent<LocalVariables>();
  if (!variables) variables = Owner()->AddComponent<LocalVariables>();
  localVariables = variables;
  while (!variables->variables.empty()) variables->variables.pop_back();

  Transform* model = GetTransform()->GetChild(0);
  if (!model) return;
  for (const std::string& groupName : uniformsParentNames) {
    Transform* group = model->Find(groupName);
    if (!group) continue;
    for (Transform* piece : group->Children()) {
      Variable v;
      v.name = piece->Owner()->Name();
      std::replace(v.name.begin(), v.name.end(), ' ', '-');
      v.type = VariableType::Object;
      v.save = false;
      v.object = piece->Owner();
      variables->variables.push_back(std::move(v));
    }
  }
}

}  // namespace kitout
