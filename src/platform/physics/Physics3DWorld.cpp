/*
 * Keeps a flat list of 3D colliders and scans it for trigger overlaps in each fixed step, for ray
 * casts and for character moves. All three go through EnsureShapes, which reads the transforms
 * again only when m_stamp has advanced, as it does at a frame's start and at each step. A step
 * builds a sorted list of overlapping pairs, swaps it with the last step's and merges the two to
 * tell exit, stay and enter apart. Pairs hold object ids instead of pointers, since colliders may
 * go away between steps. The layer matrix filters steps and moves; ray casts go by their mask.
 */
#include "platform/physics/Physics3DWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Assert.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"

namespace kitout {

Physics3DWorld* Physics3DWorld::Find() { return Engine::FindCurrentSystem<Physics3DWorld>(); }

Physics3DWorld& Physics3DWorld::Current() { return Engine::CurrentSystem<Physics3DWorld>(); }

void Physics3DWorld::Add(Collider* c) {
  if (c->m_worldIndex >= 0) return;
  c->m_worldIndex = static_cast<int32_t>(m_colliders.size());
  m_colliders.push_back(c);
  // The scratch lists of a step and a move hold at most every collider, and the overlaps are about as
  // many: sized with the list here, so a frame that meets more colliders than before takes no memory.
  if (m_candidates.capacity() < m_colliders.capacity()) {
    for (auto* list : {&m_candidates, &m_moving, &m_triggers}) list->reserve(m_colliders.capacity());
    // Both pair lists need the room, because each step swaps them.
    for (auto* list : {&m_pairs, &m_previous}) list->reserve(m_colliders.capacity());
  }
  c->RefreshShape();
  c->m_shapeStamp = m_stamp;
}

void Physics3DWorld::Remove(Collider* c) {
  if (c->m_worldIndex < 0) return;
  const auto i = static_cast<size_t>(c->m_worldIndex);
  // The last collider fills the gap, so removal takes constant time but changes the list's order.
  // The index is cleared last: when c is itself the last entry, the line before has just written i
  // back into it.
  m_colliders[i] = m_colliders.back();
  m_colliders[i]->m_worldIndex = static_cast<int32_t>(i);
  m_colliders.pop_back();
  c->m_worldIndex = -1;
}

void Physics3DWorld::IgnoreLayerCollision(int32_t a, int32_t b, bool ignore) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
  if (ignore) {
    // Both rows are written, so LayersCollide needs to read only one: ignoring 8 and 9 sets bit 9
    // of row 8 and bit 8 of row 9.
    m_ignoreMatrix[a] |= 1u << b;
    m_ignoreMatrix[b] |= 1u << a;
  } else {
    m_ignoreMatrix[a] &= ~(1u << b);
    m_ignoreMatrix[b] &= ~(1u << a);
  }
}

bool Physics3DWorld::LayersCollide(int32_t a, int32_t b) const {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
  return (m_ignoreMatrix[a] & (1u << b)) == 0;
}

void Physics3DWorld::EnsureShapes() {
  if (m_shapesStamp == m_stamp) return;
  m_shapesStamp = m_stamp;
  for (Collider* c : m_colliders) {
    // A collider added, or a controller moved, under this stamp has already refreshed its own
    // shape.
    if (c->m_shapeStamp == m_stamp) continue;
    c->RefreshShape();
    c->m_shapeStamp = m_stamp;
  }
}

// The cheap bounds test comes first. Whatever is not a box is tested as a capsule, and the mixed
// test takes the capsule first, hence the swapped arguments. The penetration is not used here.
bool Physics3DWorld::Overlap(const Collider& a, const Collider& b) {
  if (!a.Bounds().Overlaps(b.Bounds())) return false;
  shapes::Penetration p;
  if (a.IsBox() && b.IsBox()) return shapes::BoxVsBox(a.WorldBox(), b.WorldBox());
  if (a.IsBox()) return shapes::CapsuleVsBox(b.WorldCapsule(), a.WorldBox(), p);
  if (b.IsBox()) return shapes::CapsuleVsBox(a.WorldCapsule(), b.WorldBox(), p);
  return shapes::CapsuleVsCapsule(a.WorldCapsule(), b.WorldCapsule(), p);
}

// The sort and both merge loops of FixedStep must share this order, or pairs that persist would be
// reported as exits and enters.
bool Physics3DWorld::Less(const Pair& x, const Pair& y) {
  if (x.a.serial != y.a.serial) return x.a.serial < y.a.serial;
  return x.b.serial < y.b.serial;
}

void Physics3DWorld::FixedStep(float /*dt*/) {
  // A new stamp makes the step read the transforms again, even when the shapes were already
  // refreshed in this frame.
  ++m_stamp;
  EnsureShapes();
  // Since the last swap this list holds the older of the two results, so it can be cleared;
  // m_previous still has the last step's pairs.
  m_pairs.clear();
  m_moving.clear();
  m_triggers.clear();
  for (Collider* c : m_colliders) {
    if (c->IsMoving()) m_moving.push_back(c);
    if (c->IsTrigger()) m_triggers.push_back(c);
  }
  auto test = [this](Collider* m, Collider* o) {
    if (o == m || o->Owner() == m->Owner()) return;
    if (!LayersCollide(m->Owner()->Layer(), o->Owner()->Layer()) || !Overlap(*m, *o)) return;
    // The smaller serial goes first, so a pair found from either side has one form and std::unique
    // can drop the repeat.
    m_pairs.push_back(m->Id().serial < o->Id().serial ? Pair{m->Id(), o->Id()} : Pair{o->Id(), m->Id()});
  };
  // Every pair of a moving collider and a trigger, and of a moving trigger and any solid collider;
  // a pair found twice is kept once below.
  for (Collider* m : m_moving) {
    for (Collider* o : m_triggers) test(m, o);
    if (m->IsTrigger())
      for (Collider* o : m_colliders)
        if (!o->IsTrigger()) test(m, o);
  }
  std::sort(m_pairs.begin(), m_pairs.end(), Less);
  m_pairs.erase(std::unique(m_pairs.begin(), m_pairs.end()), m_pairs.end());

  // Delivery reads from `m_previous` (swapped in) and `m_pairs` so notifications cannot disturb them;
  // a collider added or removed meanwhile shows in the next step.
  std::swap(m_pairs, m_previous);  // m_previous: this step, m_pairs: the step before
  const std::vector<Pair>& now = m_previous;
  const std::vector<Pair>& before = m_pairs;
  // Ids are resolved only when their pair's turn comes, after the earlier notifications have run;
  // a pair with an id that no longer resolves is dropped.
  auto deliverPair = [this](int kind, const Pair& p) {
    auto* a = static_cast<Collider*>(Object::Resolve(p.a));
    auto* b = static_cast<Collider*>(Object::Resolve(p.b));
    if (a && b) {
      Deliver(kind, a, b);
      Deliver(kind, b, a);
    }
  };
  // With before = (1,2), (1,5) and now = (1,5), (3,4), the first loop sends the exit of (1,2) and
  // passes over (1,5); the second sends a stay for (1,5) and an enter for (3,4).
  size_t i = 0, j = 0;
  // Exits first (in pair order), then enters and stays in pair order.
  while (j < before.size()) {
    if (i < now.size() && Less(now[i], before[j])) {
      ++i;
    } else if (i < now.size() && now[i] == before[j]) {
      ++i, ++j;
    } else {
      deliverPair(2, before[j++]);
    }
  }
  i = j = 0;
  while (i < now.size()) {
    if (j < before.size() && Less(before[j], now[i])) {
      ++j;
    } else if (j < before.size() && before[j] == now[i]) {
      deliverPair(1, now[i]);
      ++i, ++j;
    } else {
      deliverPair(0, now[i++]);
    }
  }
}

void Physics3DWorld::Deliver(int kind, Collider* self, Collider* other) {
  if (!self->IsActiveAndEnabled()) return;
  // An exit is still delivered when the other collider has been switched off, since that may be
  // what ended the overlap.
  if (kind != 2 && !other->IsActiveAndEnabled()) return;
  static constexpr uint16_t bits[3] = {Component::kNoTriggerEnter, Component::kNoTriggerStay, Component::kNoTriggerExit};
  SceneObject* o = self->Owner();
  // The size is read on each pass, so a hook may add components while the loop runs.
  for (size_t k = 0; k < o->Components().size(); ++k) {
    Component* c = o->Components()[k].get();
    if (!c->IsActiveAndEnabled() || !c->WantsHook(bits[kind])) continue;
    if (kind == 0) {
      c->OnTriggerEnter(other);
    } else if (kind == 1) {
      c->OnTriggerStay(other);
    } else {
      c->OnTriggerExit(other);
    }
  }
}

bool Physics3DWorld::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask) {
  hit = RaycastHit{};
  const float len = glm::length(direction);
  // Written as !(x > 0) so that NaN fails too. An infinite maxDistance passes. On any rejected ray
  // the hit stays in its reset state.
  if (!(len > 0.0f) || !std::isfinite(len) || std::isnan(maxDistance) || !(maxDistance > 0.0f)) return false;
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
  const glm::vec3 dir = direction / len;
  EnsureShapes();
  float best = maxDistance;
  for (Collider* c : m_colliders) {
    if (!mask.Contains(c->Owner()->Layer()) || (c->IsTrigger() && !m_queriesHitTriggers)) continue;
    shapes::RayHit h;
    // The best distance so far is passed as the limit, so the reach shrinks with each hit.
    // Distances are in world units whatever the length of direction, as dir is normalized.
    const bool got = c->IsBox() ? shapes::RayVsBox(origin, dir, best, c->WorldBox(), h)
                                : shapes::RayVsCapsule(origin, dir, best, c->WorldCapsule(), h);
    if (!got || h.distance > best) continue;
    best = h.distance;
    hit.collider = c;
    hit.distance = h.distance;
    hit.normal = h.normal;
    hit.point = origin + dir * h.distance;
  }
  return hit.collider != nullptr;
}

CollisionFlags Physics3DWorld::Move(CharacterController& cc, glm::vec3 motion, glm::vec3& groundNormal) {
  EnsureShapes();
  // The controller may have moved since the shapes were last refreshed, so its own shape is read
  // again regardless of the stamp.
  cc.RefreshShape();
  cc.m_shapeStamp = m_stamp;
  Transform* t = cc.GetTransform();
  const glm::vec3 start = t->Position();
  shapes::Capsule capsule = cc.WorldCapsule();
  const float radius = capsule.radius;
  const float skin = std::max(cc.SkinWidth(), 0.0f);
  const float length = glm::length(motion);
  // Steps are at most half a radius long, to keep the capsule from jumping over thin colliders:
  // radius 0.5 and a motion of 1.2 give 1.2 / 0.25 = 4.8, so 5 steps of 0.24. Past 64 steps they
  // grow longer instead. A zero motion still runs one step, which resolves overlaps and sets the
  // flags.
  const int steps = std::clamp(static_cast<int>(std::ceil(length / std::max(0.5f * radius, 1e-3f))), 1, 64);

  // Candidates: solid colliders whose bounds meet the capsule's swept bounds.
  shapes::Aabb swept = shapes::BoundsOf(capsule);
  const glm::vec3 grow(skin);
  swept.min = glm::min(swept.min, swept.min + motion) - grow;
  swept.max = glm::max(swept.max, swept.max + motion) + grow;
  const int32_t layer = cc.Owner()->Layer();
  m_candidates.clear();
  for (Collider* c : m_colliders) {
    if (c == &cc || c->IsTrigger() || c->Owner() == cc.Owner()) continue;
    if (!c->Bounds().Overlaps(swept) || !LayersCollide(layer, c->Owner()->Layer())) continue;
    m_candidates.push_back(c);
  }

  // A contact is ground when its normal's y reaches this cosine. With a limit of 45 degrees that
  // is about 0.707, so a 60 degree slope, whose normal has y = 0.5, counts as a side.
  const float cosSlope = std::cos(glm::radians(std::clamp(cc.SlopeLimit(), 0.0f, 90.0f)));
  CollisionFlags flags = CollisionFlags::None;
  glm::vec3 offset(0.0f);
  const glm::vec3 stepMotion = motion / static_cast<float>(steps);
  shapes::Capsule probe = capsule;
  // The probe is fatter than the capsule by the skin, so a surface within the skin is reported as
  // touching before the capsule itself meets it.
  probe.radius = radius + skin;
  for (int s = 0; s < steps; ++s) {
    offset += stepMotion;
    // Out of the deepest overlap first, then test again: pushing out of every overlap at once would
    // let the edge of the next road box push the capsule forward at a seam.
    for (int iter = 0; iter < 4; ++iter) {
      probe.a = capsule.a + offset;
      probe.b = capsule.b + offset;
      shapes::Penetration deepest;
      // Starting at the skin depth means shallower contacts set flags but never push.
      deepest.depth = skin;
      bool push = false;
      for (Collider* c : m_candidates) {
        shapes::Penetration p;
        ++m_narrowTests;
        const bool touch = c->IsBox() ? shapes::CapsuleVsBox(probe, c->WorldBox(), p)
                                      : shapes::CapsuleVsCapsule(probe, c->WorldCapsule(), p);
        if (!touch) continue;
        if (p.normal.y >= cosSlope) {
          flags = flags | CollisionFlags::Below;
          // Written only on a ground contact, the last one found winning; otherwise the caller's
          // value is left as it was.
          groundNormal = p.normal;
        } else if (p.normal.y <= -cosSlope) {
          flags = flags | CollisionFlags::Above;
        } else {
          flags = flags | CollisionFlags::Sides;
        }
        if (p.depth > deepest.depth) deepest = p, push = true;
      }
      if (!push) break;
      // Leaves the skin's depth of overlap in place, so a resting capsule keeps touching its
      // ground: with skin 0.08 and depth 0.1 it moves out by 0.02.
      offset += deepest.normal * (deepest.depth - skin);
    }
  }
  t->SetPosition(start + offset);
  // Later queries under the same stamp will not refresh this shape, so it has to match the new
  // position now.
  cc.RefreshShape();
  return flags;
}

}  // namespace kitout
