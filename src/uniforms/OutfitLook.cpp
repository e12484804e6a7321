/*
 * Shows and hides the model's outfit pieces as items are put on and taken off. Both handlers turn
 * the item's uuid into a uniform type and an equipment slot, and SetPiece finds the matching
 * object under Model and switches it.
 */
#include "uniforms/OutfitLook.h"

#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/script/Inventory.h"
#include "uniforms/UniformsData.h"

namespace kitout {

void OutfitLook::Awake() {
  Inventory& inventory = Inventory::Current();
  m_onEquip = inventory.eventOnEquip.Add(this, &OutfitLook::OnEquip);
  m_onUnequip = inventory.eventOnUnequip.Add(this, &OutfitLook::OnUnEquip);
}

void OutfitLook::OnDestroy() {
  if (Inventory* inventory = Inventory::Find()) {
    inventory->eventOnEquip.Remove(m_onEquip);
    inventory->eventOnUnequip.Remove(m_onUnequip);
  }
}

// Looked up on each call, so a changed `model` takes effect at the next equip.
Transform* OutfitLook::Model() const {
  if (Transform* m = model.Get()) return m;
  return GetTransform()->GetChild(0);
}

bool OutfitLook::SetPiece(const std::string& type, const std::string& slot, bool shown) const {
  Transform* root = Model();
  Transform* group = root ? root->Find(type) : nullptr;
  // The piece is the group's child named "<type> <slot>", matched without building the name (a
  // longer name than the short-string buffer would be an allocation on every piece worn).
  Transform* piece = nullptr;
  if (group)
    for (Transform* child : group->Children()) {
      const std::string& name = child->Owner()->Name();
      // The length test comes first and keeps name[type.size()] in range. For "Police" and "Head"
      // the name must have 6 + 1 + 4 = 11 characters, with the space at index 6 and the slot from
      // index 7.
      if (name.size() == type.size() + 1 + slot.size() && name.compare(0, type.size(), type) == 0 &&
          name[type.size()] == ' ' && name.compare(type.size() + 1, slot.size(), slot) == 0) {
        piece = child;
        break;
      }
    }
  if (!piece) return false;
  piece->Owner()->SetActive(shown);
  return true;
}

namespace {

const UniformsData::Uniform* UniformOf(int32_t itemUuid) {
  const UniformsData* catalogue = UniformsData::Instance();
  return catalogue ? catalogue->GetUniformOfItem(itemUuid) : nullptr;
}

}  // namespace

void OutfitLook::OnEquip(SceneObject* character, int32_t itemUuid) {
  if (character != Owner()) return;
  const UniformsData::Uniform* uniform = UniformOf(itemUuid);
  const Item* item = ItemHolder{itemUuid}.Get();
  if (!uniform || !item) return;
  // The other groups are touched only after this piece was found; otherwise an item without a
  // piece would leave the slot bare.
  if (!SetPiece(uniform->type, item->equipmentType, true)) return;
  for (const UniformsData::Uniform& other : UniformsData::Instance()->uniforms)
    if (other.type != uniform->type) SetPiece(other.type, item->equipmentType, false);
}

// Hides only the item's own piece, so another uniform's piece already shown in that slot stays
// visible.
void OutfitLook::OnUnEquip(SceneObject* character, int32_t itemUuid) {
  if (character != Owner()) return;
  const UniformsData::Uniform* uniform = UniformOf(itemUuid);
  const Item* item = ItemHolder{itemUuid}.Get();
  if (uniform && item) SetPiece(uniform->type, item->equipmentType, false);
}

}  // namespace kitout
