/*
 * Equips the item on a touching character and marks the pickup taken once that succeeds.
 */
#include "platform/script/ItemPickup.h"

#include "platform/physics/CharacterController.h"
#include "platform/script/CharacterEquipment.h"

namespace kitout {

void ItemPickup::OnTriggerEnter(Collider* other) {
  if (m_taken || !dynamic_cast<CharacterController*>(other)) return;
  auto* equipment = other->GetComponentInParent<CharacterEquipment>();
  if (!equipment || !equipment->Equip(item.uuid)) return;
  // Blocks a second equip when destroyOnPickup is off and the object stays.
  m_taken = true;
  if (destroyOnPickup) Object::Destroy(Owner());
}

}  // namespace kitout
