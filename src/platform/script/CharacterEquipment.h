#pragma once
// CharacterEquipment: what a character wears, one slot per equipment type of the catalogue (made when
// the component wakes, in the catalogue's order; designer-set slots are kept and missing types added).
//
// Equip(uuid) puts the item in the slot of its equipment type. When that slot holds an item already
// (the same one too), the old item's unequip is announced first, then the new item's equip; each
// announcement comes after the slot shows the change, so listeners that read the equipment see it.
// An item that is not in the catalogue, or whose type has no slot, is refused with a warning.
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace kitout {

struct EquipmentSlot {
  std::string equipmentType;
  int32_t itemID = 0;
  bool isEquipped = false;
};

class CharacterEquipment final : public Component {
 public:
  std::vector<EquipmentSlot> slots;

  const std::vector<EquipmentSlot>& Slots() const { return slots; }
  // The first slot holding `uuid` (equipped or not), or nullptr.
  const EquipmentSlot* FindSlotWithItem(int32_t uuid) const;
  bool IsEquipped(int32_t uuid) const;

  bool Equip(int32_t uuid);
  // Takes the item off wherever it is worn; false when it is not.
  bool Unequip(int32_t uuid);
  // Takes off whatever the slot of this type holds; false when it holds nothing.
  bool UnequipType(const std::string& equipmentType);

 protected:
  void Awake() override;

 private:
  EquipmentSlot* SlotOfType(const std::string& type);
  void Clear(EquipmentSlot& slot);
};

}  // namespace kitout
