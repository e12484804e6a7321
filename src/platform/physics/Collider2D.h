#pragma once
// 2D colliders: box, circle and polygon. A collider belongs to the nearest Rigidbody2D on its object
// or a parent; without one it is static and follows its transform. Sizes are scaled by the
// transform's scale (x and y; a circle by the larger of the two). The collider's layer is its
// object's layer. A trigger reports overlaps (OnTrigger*2D) and does not push; others collide
// (OnCollision*2D). Changing a setting rebuilds the shape at once.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"

class b2Body;
class b2Fixture;

namespace kitout {

class Physics2DWorld;
class Rigidbody2D;

class Collider2D : public Component {
 public:
  bool IsTrigger() const { return m_isTrigger; }
  void SetIsTrigger(bool trigger);
  glm::vec2 Offset() const { return m_offset; }
  void SetOffset(glm::vec2 offset);
  float Friction() const { return m_friction; }
  void SetFriction(float friction);
  float Bounciness() const { return m_bounciness; }
  void SetBounciness(float bounciness);

  // The body it belongs to, or nullptr for a static collider of its own.
  Rigidbody2D* AttachedRigidbody() const { return m_attached; }
  bool OverlapPoint(glm::vec2 point) const;

  // Internal to the physics module: rebuilds the shapes if they exist.
  void Rebuild();

 protected:
  void OnEnable() override;
  void OnDisable() override;

  // Adds the shapes to `body`: `toBody` maps points of the collider's local 2D space (its offset
  // applied, its scale applied) into the body's space.
  struct Placement {
    glm::vec2 origin{0.0f};  // collider origin in body space
    float angle = 0.0f;       // radians, collider relative to body
    glm::vec2 scale{1.0f};
    glm::vec2 Map(glm::vec2 p) const;
  };
  virtual void CreateShapes(b2Body* body, const Placement& placement) = 0;
  b2Fixture* AddFixture(b2Body* body, const void* shape);

 private:
  friend class Physics2DWorld;
  std::vector<b2Fixture*> m_fixtures;
  b2Body* m_ownBody = nullptr;        // static body of a collider without a Rigidbody2D
  Rigidbody2D* m_attached = nullptr;
  int32_t m_staticIndex = -1;         // position in the world's list of own-body colliders
  glm::vec3 m_syncedPosition{0.0f};
  glm::quat m_syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec2 m_offset{0.0f};
  float m_friction = 0.4f;
  float m_bounciness = 0.0f;
  bool m_isTrigger = false;
};

class BoxCollider2D final : public Collider2D {
 public:
  glm::vec2 Size() const { return m_size; }
  void SetSize(glm::vec2 size);

 protected:
  void CreateShapes(b2Body* body, const Placement& placement) override;

 private:
  glm::vec2 m_size{1.0f, 1.0f};
};

class CircleCollider2D final : public Collider2D {
 public:
  float Radius() const { return m_radius; }
  void SetRadius(float radius);

 protected:
  void CreateShapes(b2Body* body, const Placement& placement) override;

 private:
  float m_radius = 0.5f;
};

// A closed outline of at least three points (in the collider's local space, either winding; concave
// outlines are split into triangles). Fewer points, or an outline of no area, give no shape.
class PolygonCollider2D final : public Collider2D {
 public:
  const std::vector<glm::vec2>& Points() const { return m_points; }
  void SetPoints(std::vector<glm::vec2> points);

 protected:
  void CreateShapes(b2Body* body, const Placement& placement) override;

 private:
  std::vector<glm::vec2> m_points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace kitout
