#pragma once
// OutfitLook: the character's look follows what it wears. The character's model holds one outfit group
// per uniform type (children of `model` named as the types), each with one piece per equipment slot
// named "<type> <slot>" ("Police Head"). When this character equips an item, the piece of the item's
// uniform and slot is shown and the same slot of every other group hidden; an unequip hides the
// item's piece. Items of no uniform, or without a piece in the model, change nothing.
//
// Listens to the inventory's announcements from creation to destruction, for its own object only.
// Main thread only.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Delegate.h"
#include "platform/engine/Ref.h"

namespace kitout {

class Transform;

class OutfitLook final : public Component {
 public:
  Ref<Transform> model;  // the parent of the outfit groups; the object's first child when empty

  void OnEquip(SceneObject* character, int32_t itemUuid);
  void OnUnEquip(SceneObject* character, int32_t itemUuid);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Transform* Model() const;
  // Shows (or hides) the piece of `type` in `slot`; false when the model has no such piece.
  bool SetPiece(const std::string& type, const std::string& slot, bool shown) const;

  ListenerId m_onEquip = 0;
  ListenerId m_onUnequip = 0;
};

}  // namespace kitout
