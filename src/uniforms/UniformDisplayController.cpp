/*
 * Keeps the on-screen uniform display in step with what the player wears. _currentUniform selects
 * the entry of uniformData that the equip handlers work on, and the uniform-selected event moves
 * it. Colours follow the player's equipment slots on each equip, while the Equipped flags remember
 * earlier announcements so that the punch animation plays only for an item not yet marked.
 */
#include "uniforms/UniformDisplayController.h"

#include "core/EventManager.h"
#include "platform/data/Concat.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/script/Character.h"
#include "platform/script/CharacterEquipment.h"
#include "platform/tween/Tweens.h"
#include "uniforms/UniformEvents.h"

namespace kitout {

void UniformDisplayController::UniformItem::ApplyColor(const Color& color) {
  for (MeshProperties& mesh : itemMeshes) mesh.ApplyColor(color);
}

// Only the first mesh's node is punched, so an item made of several meshes moves as a whole only
// if the others hang below that node.
void UniformDisplayController::UniformItem::ApplyEquipAnimation() const {
  if (itemMeshes.empty()) return;
  if (kitout::Transform* node = itemMeshes.front().Transform())
    Tweens::PunchScale(node, glm::vec3(1.0f), kPunchDuration, kPunchVibrato, kPunchElasticity);
}

void UniformDisplayController::UniformData::ApplyColorToAllItems(const Color& color) {
  for (UniformItem& item : uniformItems) item.ApplyColor(color);
}

// There is no stop at the first match: entries sharing a uuid are all coloured, and an unknown
// uuid changes nothing.
void UniformDisplayController::UniformData::ApplyColorToItem(int32_t itemUuid, const Color& color) {
  for (UniformItem& item : uniformItems)
    if (item.Uuid() == itemUuid) item.ApplyColor(color);
}

void UniformDisplayController::UniformData::ApplyEquipAnimationToItem(int32_t itemUuid) {
  for (const UniformItem& item : uniformItems)
    if (item.Uuid() == itemUuid) item.ApplyEquipAnimation();
}

void UniformDisplayController::UniformData::SetItemEquipped(int32_t itemUuid, bool equipped) {
  for (UniformItem& item : uniformItems)
    if (item.Uuid() == itemUuid) item.Equipped = equipped;
}

void UniformDisplayController::UniformData::Enable() {
  if (SceneObject* display = uniformDisplayObject.Get()) display->SetActive(true);
}

// The bounds test also covers an empty list, where index 0 is already out of range; callers must
// handle the null.
UniformDisplayController::UniformData* UniformDisplayController::CurrentUniform() {
  return _currentUniform < uniformData.size() ? &uniformData[_currentUniform] : nullptr;
}

void UniformDisplayController::Awake() {
  // The first entry is current until a choice arrives, so equips announced before then update that
  // display.
  _currentUniform = 0;
  if (uniformData.empty()) Log::Error(kNoUniforms, this);
  DisableAll();
  Inventory& inventory = Inventory::Current();
  m_onEquip = inventory.eventOnEquip.Add(this, &UniformDisplayController::OnEquip);
  m_onUnequip = inventory.eventOnUnequip.Add(this, &UniformDisplayController::OnUnEquip);
  if (EventManager* bus = EventManager::Instance())
    bus->RegisterForEvent<&UniformDisplayController::OnUniformSet>(onUniformSet, this);
  else
    Log::Error(Concat({"UniformDisplayController '", Owner()->Name(),
                       "': there is no EventManager in the scene; it cannot hear '", onUniformSet, "'"}),
               Owner());
}

void UniformDisplayController::OnDestroy() {
  EventManager::UnRegisterForEvent<&UniformDisplayController::OnUniformSet>(onUniformSet, this);
  // The inventory may already be gone at teardown, and then there is nothing to remove the
  // listeners from.
  if (Inventory* inventory = Inventory::Find()) {
    inventory->eventOnEquip.Remove(m_onEquip);
    inventory->eventOnUnequip.Remove(m_onUnequip);
  }
}

// Changes colours only; the display objects' active state and the Equipped flags stay as they are.
void UniformDisplayController::DisableAll() {
  for (UniformData& entry : uniformData) entry.ApplyColorToAllItems(disabledColor);
}

void UniformDisplayController::OnUniformSet(const BaseEvent& event) {
  if (const std::string* chosen = uniforms::ChosenUniformType(event, "UniformDisplayController", Owner()))
    SetCurrentUniform(*chosen);
}

void UniformDisplayController::SetCurrentUniform(const std::string& newUniform) {
  for (size_t i = 0; i < uniformData.size(); ++i) {
    if (uniformData[i].uniformType != newUniform) continue;
    // The first entry of the type wins. The index is set before the callbacks run, so whatever
    // they trigger already sees the new current uniform.
    _currentUniform = i;
    uniformData[i].Enable();
    onUniformSelected.Invoke();
    return;
  }
  // Every type that can be chosen should have an entry; the display shown so far stays.
  Log::Warning(Concat({"UniformDisplayController '", Owner()->Name(), "': no display for the uniform '", newUniform, "'"}),
               Owner());
}

void UniformDisplayController::OnEquip(SceneObject* /*character*/, int32_t itemUuid) {
  UniformData* current = CurrentUniform();
  if (!current) return;
  const Character* player = Character::Player();
  const CharacterEquipment* equipment = player ? player->GetComponent<CharacterEquipment>() : nullptr;
  // All items are recoloured, not just the announced one, so a piece that lost its slot to the new
  // item is dimmed too. Without a player or equipment, slot stays null and every item gets
  // disabledColor.
  for (UniformItem& item : current->uniformItems) {
    const EquipmentSlot* slot = equipment ? equipment->FindSlotWithItem(item.Uuid()) : nullptr;
    current->ApplyColorToItem(item.Uuid(), slot && slot->isEquipped ? enabledColor : disabledColor);
  }
  // Must run before SetItemEquipped, which sets the flag tested here; the other way round no item
  // would ever animate. A repeated equip with no unequip between finds the flag set and stays
  // still.
  for (const UniformItem& item : current->uniformItems)
    if (item.Uuid() == itemUuid && !item.Equipped) item.ApplyEquipAnimation();
  current->SetItemEquipped(itemUuid, true);
}

void UniformDisplayController::OnUnEquip(SceneObject* /*character*/, int32_t itemUuid) {
  UniformData* current = CurrentUniform();
  if (!current) return;
  current->ApplyColorToItem(itemUuid, disabledColor);
  // Clearing the flag lets the next equip of this item animate again.
  current->SetItemEquipped(itemUuid, false);
}

}  // namespace kitout
