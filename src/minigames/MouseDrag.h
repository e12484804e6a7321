#pragma once
// MouseDrag: a 2D body dragged under the finger. While the pointer holds its collider the body is
// frozen (all constraints) and each physics step places it at the pointer plus `offset`, turned so
// that it leans away from the world origin through its relative joint. Letting go anywhere releases
// the constraints.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kitout {

class RelativeJoint2D;
class Rigidbody2D;

class MouseDrag : public Component {
 public:
  glm::vec3 offset{0.0f, 3.0f, 0.0f};
  Ref<Rigidbody2D> _body2D;
  Ref<RelativeJoint2D> _relativeJoint2D;
  bool _onMouseDrag = false;
  glm::vec3 objPosition{0.0f};

  void OnMouseDown() override { Hold(); }
  void OnMouseDrag() override { Hold(); }
  void OnMouseUp() override { Release(); }

  // Signed angle in degrees (counter-clockwise positive) from `from` to `to`; 0 for a zero vector.
  static float SignedAngle(glm::vec2 from, glm::vec2 to);

 protected:
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void Hold();
  void Release();
};

}  // namespace kitout
