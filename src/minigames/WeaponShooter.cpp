/*
 * Detaches its object from the parent at the start, then polls for held input each frame to fire
 * the weapon.
 */
#include "minigames/WeaponShooter.h"

#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"

namespace kitout {

void WeaponShooter::Start() { GetTransform()->SetParent(nullptr, true); }

void WeaponShooter::Update() {
  if (!Input::AnyKey()) return;
  if (Weapon* w = weapon.Get()) w->Fire();
}

}  // namespace kitout
