/*
 * The object's active flag marks a shot as in flight. Launch overwrites what the last flight left
 * behind and sets the flag; Update, on expiry, and Hit, on an accepted contact, clear it, which
 * frees the object for reuse.
 */
#include "platform/weapons/Projectile.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/weapons/DamageReceiver.h"

namespace kitout {

void Projectile::Launch(glm::vec3 position, glm::vec3 direction, SceneObject* instigator) {
  const float length = glm::length(direction);
  // The length test avoids dividing by zero. Direction (0, 3, 0) at speed 20 gives (0, 20, 0).
  m_velocity = length > 0.0f ? direction / length * speed : glm::vec3(0.0f);
  m_age = 0.0f;
  m_instigator = instigator;
  GetTransform()->SetPosition(position);
  if (glm::length(glm::vec2(m_velocity)) > 0.0f) {
    const glm::vec2 d = glm::normalize(glm::vec2(m_velocity));
    // Turns local +X towards the flight: direction (0, 1) gives 90 degrees about Z.
    GetTransform()->SetRotation(glm::angleAxis(std::atan2(d.y, d.x), glm::vec3(0, 0, 1)));
  }
  Owner()->SetActive(true);
  if (auto* body = GetComponent<Rigidbody2D>()) {
    body->SetPosition(glm::vec2(position));
    body->SetVelocity(glm::vec2(m_velocity));
  }
}

void Projectile::Update() {
  m_age += Time::DeltaTime();
  if (m_age >= lifetime) {
    Owner()->SetActive(false);
    return;
  }
  // A body already carries the velocity from Launch; translating as well would move the shot
  // twice.
  if (!GetComponent<Rigidbody2D>()) GetTransform()->Translate(m_velocity * Time::DeltaTime(), true);
}

void Projectile::OnCollisionEnter2D(const Collision2D& collision) { Hit(collision.collider); }

void Projectile::Hit(Collider2D* other) {
  // After one accepted hit the object is inactive, so further contacts do no damage.
  if (!other || !Owner()->ActiveSelf()) return;
  SceneObject* hit = other->Owner();
  if (!hitLayers.Contains(hit->Layer())) return;
  if (SceneObject* shooter = m_instigator.Get(); shooter && hit->GetTransform()->IsChildOf(shooter->GetTransform()))
    return;
  if (auto* receiver = hit->GetComponentInParent<DamageReceiver>()) {
    DamageData data(damage);
    data.point = GetTransform()->Position();
    data.direction = m_velocity;
    data.instigator = m_instigator;
    receiver->ApplyDamage(data);
  }
  // Reached without a receiver too, so plain obstacles on the hit layers stop the shot.
  Owner()->SetActive(false);
}

}  // namespace kitout
