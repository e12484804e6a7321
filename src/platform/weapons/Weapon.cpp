#include "platform/weapons/Weapon.h"

#include "platform/data/Instantiate.h"
#include "platform/data/Template.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/weapons/Projectile.h"

namespace kitout {

void Weapon::Start() {
  m_pool.reserve(poolSize > 0 ? static_cast<size_t>(poolSize) : 0);
  for (int32_t i = 0; i < poolSize; ++i) {
    Projectile* p = Make();
    if (!p) break;
    p->Owner()->SetActive(false);
  }
}

void Weapon::OnDestroy() {
  for (const Ref<Projectile>& p : m_pool)
    if (Projectile* live = p.Get()) Object::Destroy(live->Owner());
  m_pool.clear();
}

Projectile* Weapon::Make() {
  if (!projectileTemplate) return nullptr;
  SceneObject* copy = Instantiate(*projectileTemplate);
  if (!copy) return nullptr;
  auto* p = copy->GetComponent<Projectile>();
  if (!p) {
    Log::Error("Weapon: the projectile template '" + projectileTemplate->ResourcePath() + "' has no Projectile", this);
    Object::Destroy(copy);
    projectileTemplate = nullptr;  // reported once; the weapon stays silent from now on
    return nullptr;
  }
  m_pool.emplace_back(p);
  return p;
}

Projectile* Weapon::Take() {
  for (const Ref<Projectile>& p : m_pool)
    if (Projectile* live = p.Get(); live && !live->InFlight()) return live;
  return Make();
}

namespace {
// Frame times add up in floating point: a shot due within this margin is not put off a whole frame.
constexpr double kDueMargin = 1e-6;
}  // namespace

bool Weapon::CanFire() const {
  if (fireRate <= 0.0f || !projectileTemplate) return false;
  return m_shots == 0 || Time::GameTime() + kDueMargin >= m_nextShot;
}

bool Weapon::Fire() {
  if (!CanFire()) return false;
  Projectile* p = Take();
  if (!p) return false;
  Transform* t = GetTransform();
  p->Launch(t->TransformPoint(muzzleOffset), t->TransformDirection(fireDirection), Owner());
  // Held down, shots keep to the rate on average although they leave on frames: the next one is due
  // one interval after this one was due. After a pause the count starts again from now.
  const double now = Time::GameTime(), interval = 1.0 / fireRate;
  m_nextShot = m_shots > 0 && now - m_nextShot < interval ? m_nextShot + interval : now + interval;
  ++m_shots;
  onFire.Invoke();
  return true;
}

}  // namespace kitout
