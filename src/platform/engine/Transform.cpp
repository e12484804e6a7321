/*
 * Computes positions, rotations and scales in a parent-child tree and edits the tree itself. Local
 * values are the source of truth; the world matrix and world rotation are caches rebuilt on
 * demand. Setters change local values and mark the branch dirty, and the next world read rebuilds
 * from the nearest clean ancestor down. World-space setters convert into the parent's space and
 * end in the local ones. Reparenting also keeps scene root lists, scene pointers and active state
 * in step with the tree.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace kitout {
namespace {

constexpr float kDeg = 3.14159265358979323846f / 180.0f;

// fmod keeps the sign, so -30 becomes 330 and 725 becomes 5.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f - 1e-4f) d = 0.0f;  // 359.99998 from rounding reads as 0
  return d;
}

// Element at row r, column c of a column-major GLM matrix.
float At(const glm::mat3& m, int r, int c) { return m[c][r]; }

}  // namespace

// QuatToEuler relies on this same multiplication order, so the two must change together.
glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
  // Rotation about z first, then x, then y: q = qy * qx * qz.
  const glm::quat qx = glm::angleAxis(degrees.x * kDeg, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(degrees.y * kDeg, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(degrees.z * kDeg, glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

// x comes from asin, so it reads as 0 to 90 or 270 to 360. Other inputs come back as different
// angles for the same rotation: (120, 0, 0) reads as (60, 180, 180).
glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
  // For R = Ry * Rx * Rz: R[1][2] = -sin x, R[0][2] = sin y cos x, R[2][2] = cos y cos x,
  // R[1][0] = cos x sin z, R[1][1] = cos x cos z.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Rounding can push the element just past 1, where asin would return NaN.
  const float sx = std::clamp(-At(m, 1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // The limit puts x within about 0.26 degrees of straight up or down, where cos x is too small
  // for the atan2 pairs to be reliable.
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(At(m, 0, 2), At(m, 2, 2));
    z = std::atan2(At(m, 1, 0), At(m, 1, 1));
  } else {
    // Gimbal lock: only y + z (or y - z) is defined; put it all in y.
    y = std::atan2(-At(m, 2, 0), At(m, 0, 0));
    z = 0.0f;
  }
  return {Wrap360(x / kDeg), Wrap360(y / kDeg), Wrap360(z / kDeg)};
}

// UpdateWorld cleans a transform only after its ancestors, so nothing below a dirty one is clean
// and the early return misses nothing. A setter that changes local values without this call would
// leave stale world values.
void Transform::MarkDirty() {
  if (m_dirty) return;  // descendants of a dirty transform are dirty too
  m_dirty = true;
  for (Transform* c : m_children) c->MarkDirty();
}

void Transform::UpdateWorld() const {
  if (!m_dirty) return;
  // Read right to left: scale, then rotate, then move. Another order would scale or turn the
  // offset from the parent too.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                    glm::scale(glm::mat4(1.0f), m_localScale);
  if (m_parent) {
    m_world = m_parent->LocalToWorldMatrix() * local;
    // World rotation is cached separately because the matrix has scale mixed into it.
    m_worldRotation = glm::normalize(m_parent->Rotation() * m_localRotation);
  } else {
    m_world = local;
    m_worldRotation = m_localRotation;
  }
  m_dirty = false;
}

// The reference points at the cache, whose contents change with a later rebuild; copy the matrix
// to keep it.
const glm::mat4& Transform::LocalToWorldMatrix() const {
  UpdateWorld();
  return m_world;
}
// Inverts on each call and is not cached, so keep the result when converting many points.
glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorldMatrix()[3]); }

void Transform::SetPosition(const glm::vec3& p) {
  // With an unrotated, unscaled parent at (10, 0, 0), world (12, 0, 0) is stored as local (2, 0,
  // 0).
  SetLocalPosition(m_parent ? glm::vec3(m_parent->WorldToLocalMatrix() * glm::vec4(p, 1.0f)) : p);
}

glm::quat Transform::Rotation() const {
  UpdateWorld();
  return m_worldRotation;
}

void Transform::SetRotation(const glm::quat& q) {
  // World rotation is parent * local, so the parent's inverse goes on the left.
  SetLocalRotation(m_parent ? glm::normalize(glm::inverse(m_parent->Rotation()) * q) : glm::normalize(q));
}

glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(m_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

// Multiplies scales axis by axis and ignores rotation, so below a rotated, unevenly scaled parent
// it only approximates what the matrix does.
glm::vec3 Transform::LossyScale() const {
  const glm::vec3 parentScale = m_parent ? m_parent->LossyScale() : glm::vec3(1.0f);
  return parentScale * m_localScale;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  m_localPosition = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
  m_localRotation = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
  m_localScale = s;
  MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  m_localPosition = p;
  m_localRotation = glm::normalize(q);
  MarkDirty();
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f));
}
// Directions use rotation alone, so unlike points they keep their length and ignore position and
// scale.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
  // A local delta is turned to the object's own axes but not scaled, so its length is in world
  // units.
  SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
  const glm::quat r = EulerToQuat(eulerDegrees);
  // Multiplying on the left turns about the world axes, on the right about the object's own axes.
  if (worldSpace) {
    SetRotation(r * Rotation());
  } else {
    SetLocalRotation(m_localRotation * r);
  }
}

glm::quat Transform::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  // A forward shorter than about 1e-6 has no usable direction and gives the identity rotation.
  if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 f = glm::normalize(forward);
  // An up along the forward axis leaves the roll undefined: fall back to another axis.
  glm::vec3 u = up;
  const float upLength = glm::length(u);
  // The length is tested before the division, so a zero up vector never divides, and the negated
  // comparison also catches NaN. The fallback is y, or z when forward itself is nearly vertical.
  if (!(upLength > 1e-6f) || std::abs(glm::dot(f, u / upLength)) > 0.9999f)
    u = std::abs(f.y) < 0.9999f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
  // quatLookAtLH points +z at the direction, matching this engine's forward axis.
  return glm::quatLookAtLH(f, u);
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
  const glm::vec3 dir = worldTarget - Position();
  // A target at the object's own position leaves the rotation as it is, where LookRotation would
  // reset it to identity.
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(LookRotation(dir, worldUp));
}

Transform* Transform::Root() const {
  const Transform* t = this;
  while (t->m_parent) t = t->m_parent;
  return const_cast<Transform*>(t);
}

// Counts a transform as a child of itself; SetParent relies on this to refuse both itself and its
// descendants as parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->m_parent)
    if (t == ancestor) return true;
  return false;
}

// Leaves m_parent set, so the caller must replace it afterwards.
void Transform::DetachFromParentList() {
  if (!m_parent) return;
  auto& siblings = m_parent->m_children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == m_parent) return true;
  if (parent && parent->IsChildOf(this)) {
    Log::Error("Cannot make an object a child of itself or of its own descendant.", Owner());
    return false;
  }
  SceneObject* o = Owner();
  // The world pose is read before any link changes, because these calls go through the old
  // m_parent.
  const glm::vec3 worldPos = Position();
  const glm::quat worldRot = Rotation();
  const glm::vec3 worldScale = LossyScale();

  if (m_parent) {
    DetachFromParentList();
  } else if (o->GetScene()) {
    o->GetScene()->RemoveRoot(o);
  }
  m_parent = parent;
  // Unparenting keeps the object in its current scene, as a root; a new parent brings its own
  // scene, which the whole subtree then takes over.
  Scene* newScene = parent ? parent->Owner()->GetScene() : o->GetScene();
  if (parent) {
    parent->m_children.push_back(this);
  } else if (newScene) {
    newScene->AddRoot(o);
  }
  if (newScene != o->GetScene()) {
    o->VisitHierarchy([newScene](SceneObject* x) {
      x->m_scene = newScene;
      return true;
    });
  }
  // Clearing the flag first gets past the early return in MarkDirty, so the children are reached
  // whatever the flag held.
  m_dirty = false;
  MarkDirty();
  if (worldPositionStays) {
    if (parent) {
      const glm::quat parentRot = parent->Rotation();
      m_localPosition = glm::vec3(parent->WorldToLocalMatrix() * glm::vec4(worldPos, 1.0f));
      m_localRotation = glm::normalize(glm::inverse(parentRot) * worldRot);
      const glm::vec3 ps = parent->LossyScale();
      // A world scale of 1 under a parent scaled by 2 becomes local 0.5. An axis the parent scales
      // to 0 gets 0 instead of a division by zero.
      m_localScale = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                               ps.z != 0 ? worldScale.z / ps.z : 0);
    } else {
      m_localPosition = worldPos;
      m_localRotation = worldRot;
      m_localScale = worldScale;
    }
    m_dirty = false;
    MarkDirty();
  }
  // The new parent may be active where the old one was not, or the reverse, so the state is
  // refreshed once the links are final.
  if (Engine* engine = Engine::Current(); engine && !o->IsDestroying()) engine->RefreshActive(o);
  return true;
}

int32_t Transform::GetSiblingIndex() const {
  const std::vector<Transform*>* list = nullptr;
  std::vector<Transform*> roots;
  if (m_parent) {
    list = &m_parent->m_children;
  } else if (Scene* s = Owner()->GetScene()) {
    const auto& r = s->RootObjects();
    // A root's index is its place in the scene's root list. An object with neither parent nor
    // scene reads as 0.
    for (size_t i = 0; i < r.size(); ++i)
      if (r[i] == Owner()) return static_cast<int32_t>(i);
    return 0;
  } else {
    return 0;
  }
  auto it = std::find(list->begin(), list->end(), this);
  return it == list->end() ? 0 : static_cast<int32_t>(it - list->begin());
}

void Transform::SetSiblingIndex(int32_t index) {
  if (m_parent) {
    auto& list = m_parent->m_children;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Clamped after the removal, so the index is the final position: moving A to 5 in [A, B, C]
    // clamps to 2 and gives [B, C, A].
    const auto at = static_cast<size_t>(std::clamp<int64_t>(index, 0, static_cast<int64_t>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
  } else if (Scene* s = Owner()->GetScene()) {
    s->RemoveRoot(Owner());
    s->AddRoot(Owner(), index);
  }
}

// Each piece takes the first direct child of that name and never backtracks: with two children
// "a", only the first is searched for the rest. An empty path returns nullptr, and a trailing
// slash is ignored, so "a/" finds "a".
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view piece = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->m_children) {
      if (c->Owner()->Name() == piece) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    t = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return t == this ? nullptr : const_cast<Transform*>(t);
}

}  // namespace kitout
