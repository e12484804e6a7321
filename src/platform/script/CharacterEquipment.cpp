/*
 * Keeps the slot list and announces its changes through the inventory's equip and unequip events.
 * Equip looks the item up in the inventory to learn its type, then finds the slot of that type.
 * Removals go through Clear, which announces the item that left. Listeners run inside these calls
 * and may alter the slots, so a slot pointer or reference is not used again after an announcement.
 */
#include "platform/script/CharacterEquipment.h"

#include "platform/data/Concat.h"
#include "platform/engine/Log.h"
#include "platform/script/Inventory.h"

namespace kitout {

void CharacterEquipment::Awake() {
  const ItemCatalogue* catalogue = Inventory::Current().Catalogue();
  if (!catalogue) return;
  // The lookup also covers slots added by this loop, so a type listed twice gets one slot.
  for (const std::string& type : catalogue->equipmentTypes)
    if (!SlotOfType(type)) slots.push_back({type, 0, false});
}

EquipmentSlot* CharacterEquipment::SlotOfType(const std::string& type) {
  for (EquipmentSlot& s : slots)
    if (s.equipmentType == type) return &s;
  return nullptr;
}

const EquipmentSlot* CharacterEquipment::FindSlotWithItem(int32_t uuid) const {
  for (const EquipmentSlot& s : slots)
    if (s.itemID == uuid) return &s;
  return nullptr;
}

bool CharacterEquipment::IsEquipped(int32_t uuid) const {
  for (const EquipmentSlot& s : slots)
    if (s.isEquipped && s.itemID == uuid) return true;
  return false;
}

void CharacterEquipment::Clear(EquipmentSlot& slot) {
  // Saved first, because the slot is already emptied when listeners hear which item left.
  const int32_t old = slot.itemID;
  slot.itemID = 0;
  slot.isEquipped = false;
  Inventory::Current().eventOnUnequip.Invoke(Owner(), old);
}

bool CharacterEquipment::Equip(int32_t uuid) {
  Inventory& inventory = Inventory::Current();
  const Item* item = inventory.FindItem(uuid);
  if (!item) {
    Log::Warning(Concat({"Equip: there is no item with uuid ", std::to_string(uuid)}), Owner());
    return false;
  }
  EquipmentSlot* slot = SlotOfType(item->equipmentType);
  if (!slot) {
    Log::Warning(Concat({"Equip: ", Owner()->Name(), " has no '", item->equipmentType, "' slot for item ",
                         std::to_string(uuid)}),
                 Owner());
    return false;
  }
  const size_t index = static_cast<size_t>(slot - slots.data());
  if (slot->isEquipped) Clear(*slot);
  // A listener of the unequip may have changed the slots: find the slot again by position.
  if (index >= slots.size()) return false;
  EquipmentSlot& s = slots[index];
  s.itemID = uuid;
  s.isEquipped = true;
  inventory.eventOnEquip.Invoke(Owner(), uuid);
  return true;
}

bool CharacterEquipment::Unequip(int32_t uuid) {
  for (EquipmentSlot& s : slots)
    if (s.isEquipped && s.itemID == uuid) {
      // Returning at once matters: a listener may have resized the vector, which would break the
      // loop's iterators.
      Clear(s);
      return true;
    }
  return false;
}

bool CharacterEquipment::UnequipType(const std::string& equipmentType) {
  EquipmentSlot* s = SlotOfType(equipmentType);
  if (!s || !s->isEquipped) return false;
  Clear(*s);
  return true;
}

}  // namespace kitout
