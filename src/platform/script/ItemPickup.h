#pragma once
// ItemPickup: a copy of an item lying in the scene. When a character controller enters its trigger
// collider (a 3D collider with isTrigger on this object), the item is equipped on that character's
// equipment and the copy is destroyed. A character without equipment, or one that cannot wear the
// item, leaves it lying. Only the first character to touch it gets it.
#include "platform/engine/Component.h"
#include "platform/script/Inventory.h"

namespace kitout {

class ItemPickup final : public Component {
 public:
  ItemHolder item;
  bool destroyOnPickup = true;

  bool IsTaken() const { return m_taken; }

 protected:
  void OnTriggerEnter(Collider* other) override;

 private:
  bool m_taken = false;
};

}  // namespace kitout
