#pragma once
// Transform: placement of a scene object and its place in the hierarchy.
// Axes: +x right, +y up, +z forward (left-handed, as the game's content assumes). Euler angles are
// degrees applied about z, then x, then y; reading them gives values in [0, 360).
// World values are cached and recomputed lazily after a change to this transform or a parent.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

namespace kitout {

class Transform final : public Component {
 public:
  Transform() = default;

  // World space.
  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& q);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 LossyScale() const;

  // Relative to the parent.
  const glm::vec3& LocalPosition() const { return m_localPosition; }
  void SetLocalPosition(const glm::vec3& p);
  const glm::quat& LocalRotation() const { return m_localRotation; }
  void SetLocalRotation(const glm::quat& q);
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);
  const glm::vec3& LocalScale() const { return m_localScale; }
  void SetLocalScale(const glm::vec3& s);
  void SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q);

  glm::vec3 Forward() const;
  glm::vec3 Right() const;
  glm::vec3 Up() const;

  const glm::mat4& LocalToWorldMatrix() const;
  glm::mat4 WorldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

  void Translate(const glm::vec3& delta, bool worldSpace = false);
  void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

  // Hierarchy. With worldPositionStays the world placement is kept (local values recomputed);
  // otherwise the local values are kept. A parent inside this transform's own subtree is refused.
  Transform* Parent() const { return m_parent; }
  bool SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* Root() const;
  size_t ChildCount() const { return m_children.size(); }
  Transform* GetChild(size_t index) const { return index < m_children.size() ? m_children[index] : nullptr; }
  const std::vector<Transform*>& Children() const { return m_children; }
  int32_t GetSiblingIndex() const;
  void SetSiblingIndex(int32_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too
  // Child by name, or by path "a/b" relative to this transform.
  Transform* Find(std::string_view path) const;

  // The rotation whose forward (+z) axis points along `forward` and whose up axis leans towards `up`
  // (another axis when `up` is along `forward`); identity for a zero forward.
  static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
  static glm::quat EulerToQuat(const glm::vec3& degrees);
  static glm::vec3 QuatToEuler(const glm::quat& q);

 private:
  friend class SceneObject;
  friend class Engine;
  friend class Scene;
  void MarkDirty();
  void DetachFromParentList();
  void UpdateWorld() const;

  glm::vec3 m_localPosition{0.0f};
  glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 m_localScale{1.0f};
  Transform* m_parent = nullptr;
  std::vector<Transform*> m_children;
  mutable glm::mat4 m_world{1.0f};
  mutable glm::quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool m_dirty = true;
};

}  // namespace kitout


namespace kitout {

template <class T> T* SceneObject::GetComponent() const {
  for (const auto& c : m_components)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
  return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : m_components)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
  return out;
}

template <class F>
bool SceneObject::VisitHierarchy(F&& fn, bool includeInactive) {
  if (!includeInactive && !m_activeInHierarchy) return true;
  if (!fn(this)) return false;
  Transform* t = m_transform;
  for (size_t i = 0; i < t->ChildCount(); ++i)
    if (!t->GetChild(i)->Owner()->VisitHierarchy(fn, includeInactive)) return false;
  return true;
}

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  const_cast<SceneObject*>(this)->VisitHierarchy(
      [&](SceneObject* o) {
        found = o->GetComponent<T>();
        return found == nullptr;
      },
      includeInactive);
  return found;
}

template <class T> std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  const_cast<SceneObject*>(this)->VisitHierarchy(
      [&](SceneObject* o) {
        for (const auto& c : o->m_components)
          if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        return true;
      },
      includeInactive);
  return out;
}

template <class T> T* SceneObject::GetComponentInParent(bool includeInactive) const {
  for (const SceneObject* o = this; o; o = o->m_transform->Parent() ? o->m_transform->Parent()->Owner() : nullptr) {
    if (!includeInactive && !o->m_activeInHierarchy) continue;
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace kitout
