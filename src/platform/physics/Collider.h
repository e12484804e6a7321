#pragma once
// 3D colliders: box, sphere and capsule (and the CharacterController, a capsule that moves). Our own
// minimal 3D physics, without dynamics: colliders stand where their transforms put them (scaled by
// them), block character controllers, answer ray casts and report trigger overlaps.
//
// Triggers: an overlap between a trigger collider and a moving collider (one on an object with a
// Rigidbody, or a CharacterController) is reported with OnTriggerEnter/Stay/Exit to the components of
// both objects, read on the fixed step and delivered after it. Two static colliders never report.
// The world reads the placement of colliders once per frame and per fixed step.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/physics/Shapes3D.h"

namespace kitout {

class Physics3DWorld;

class Collider : public Component {
 public:
  bool IsTrigger() const { return m_isTrigger; }
  void SetIsTrigger(bool trigger) { m_isTrigger = trigger; }
  // Shape settings take effect at once (the world shape is rebuilt).
  glm::vec3 Center() const { return m_center; }
  void SetCenter(glm::vec3 center) { m_center = center, Changed(); }

  // Moves (a Rigidbody on its object, or a character controller): takes part in trigger overlaps.
  bool IsMoving() const { return m_moving; }
  // Its world bounds as of the world's last refresh.
  const shapes::Aabb& Bounds() const { return m_bounds; }
  bool IsBox() const { return m_isBox; }
  const shapes::Box& WorldBox() const { return m_box; }
  const shapes::Capsule& WorldCapsule() const { return m_capsule; }

  // Recomputes the world shape from the transform (the world does this; tests may too).
  void RefreshShape();
  void RefreshMoving();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Fills the world shape from the transform's placement.
  virtual void BuildShape() = 0;
  shapes::Box& ShapeBox() { return m_box; }
  shapes::Capsule& ShapeCapsule() { return m_capsule; }
  void SetIsBox(bool box) { m_isBox = box; }
  void Changed() {
    if (m_worldIndex >= 0) RefreshShape();
  }

 private:
  friend class Physics3DWorld;
  shapes::Box m_box;
  shapes::Capsule m_capsule;
  shapes::Aabb m_bounds;
  glm::vec3 m_center{0.0f};
  int32_t m_worldIndex = -1;
  uint64_t m_shapeStamp = 0;
  bool m_isTrigger = false;
  bool m_isBox = false;
  bool m_moving = false;
  bool HasLiveRigidbody() const;
};

class BoxCollider final : public Collider {
 public:
  glm::vec3 Size() const { return m_size; }
  void SetSize(glm::vec3 size) { m_size = size, Changed(); }

 protected:
  void BuildShape() override;

 private:
  glm::vec3 m_size{1.0f};
};

class SphereCollider final : public Collider {
 public:
  float Radius() const { return m_radius; }
  void SetRadius(float radius) { m_radius = radius, Changed(); }

 protected:
  void BuildShape() override;

 private:
  float m_radius = 0.5f;
};

// Axis of a capsule in its object's space: 0 x, 1 y, 2 z.
class CapsuleCollider : public Collider {
 public:
  float Radius() const { return m_radius; }
  void SetRadius(float radius) { m_radius = radius, Changed(); }
  // Total height, end caps included (never less than twice the radius).
  float Height() const { return m_height; }
  void SetHeight(float height) { m_height = height, Changed(); }
  int32_t Direction() const { return m_direction; }
  void SetDirection(int32_t axis) { m_direction = axis >= 0 && axis <= 2 ? axis : 1, Changed(); }

 protected:
  void BuildShape() override;

 private:
  float m_radius = 0.5f;
  float m_height = 2.0f;
  int32_t m_direction = 1;
};

// Marks its object's colliders as moving (moved by game code; no forces or gravity here), so that
// their overlaps with triggers are reported.
class Rigidbody final : public Component {
 public:
  bool IsKinematic() const { return true; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Collider;
  bool m_leaving = false;
};

}  // namespace kitout
