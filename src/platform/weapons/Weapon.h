#pragma once
// Weapon: fires a projectile when told to, at most `fireRate` times per second of game time; asking
// more often does nothing until the next shot is due. Projectiles are copies of `projectileTemplate`
// (whose root carries a Projectile), made when the weapon starts (`poolSize` of them, switched off)
// and reused: a shot takes a projectile that is not in flight, and makes one more only when all are.
// A shot leaves from `muzzleOffset` along `fireDirection`, both in the weapon's local space. The
// projectiles live at the scene root, so they fly on when the weapon moves, and are destroyed with it.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/data/CallbackList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kitout {

class Projectile;
class Template;

class Weapon : public Component {
 public:
  Template* projectileTemplate = nullptr;
  float fireRate = 4.0f;  // shots per second; 0 or less never fires
  int32_t poolSize = 8;
  glm::vec3 muzzleOffset{0.0f};
  glm::vec3 fireDirection{0.0f, 1.0f, 0.0f};
  CallbackList<> onFire;

  // Fires when a shot is due and there is a projectile template; true when it fired.
  bool Fire();
  bool CanFire() const;
  int32_t ShotsFired() const { return m_shots; }
  // The projectiles made so far (in flight or waiting).
  const std::vector<Ref<Projectile>>& Projectiles() const { return m_pool; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Projectile* Make();
  Projectile* Take();

  std::vector<Ref<Projectile>> m_pool;
  double m_nextShot = 0.0;  // game time the next shot is due
  int32_t m_shots = 0;
};

}  // namespace kitout
