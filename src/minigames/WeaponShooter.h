#pragma once
// WeaponShooter: the tank's trigger. When started it leaves its parent (keeping its world placement),
// so the gun stays put while the body it was built on moves; each frame while any key, button or
// touch is held it tells `weapon` to fire (the weapon keeps its own rate of fire).
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/weapons/Weapon.h"

namespace kitout {

class WeaponShooter : public Component {
 public:
  Ref<Weapon> weapon;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace kitout
