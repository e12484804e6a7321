#pragma once
// Projectile: a shot fired by a Weapon. It flies straight at `speed` along the direction it was
// launched in (through its Rigidbody2D when it has one, which should have a gravity scale of 0, else
// by moving its transform), and is switched off, back into its weapon's pool, when its `lifetime`
// has run out or when it hits a collider on one of the `hitLayers`. A hit hands `damage` to the first
// DamageReceiver on the hit object or its parents. Colliders of the object that fired it are passed
// through. Hits come from its 2D collider's trigger or collision notifications.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/physics/LayerMask.h"

namespace kitout {

class Projectile : public Component {
 public:
  float speed = 20.0f;
  int32_t damage = 10;
  float lifetime = 2.0f;  // seconds of game time
  LayerMask hitLayers = Layers::kAllLayers;

  // Places the projectile at `position`, switches it on and sends it along `direction` (normalised
  // here; a zero direction leaves it standing).
  void Launch(glm::vec3 position, glm::vec3 direction, SceneObject* instigator);
  bool InFlight() const { return Owner()->ActiveSelf(); }
  float Age() const { return m_age; }

  void OnTriggerEnter2D(Collider2D* other) override { Hit(other); }
  void OnCollisionEnter2D(const Collision2D& collision) override;

 protected:
  void Update() override;

 private:
  void Hit(Collider2D* other);
  glm::vec3 m_velocity{0.0f};
  float m_age = 0.0f;
  Ref<SceneObject> m_instigator;
};

}  // namespace kitout
