#include "minigames/MouseDrag.h"

#include <cmath>

#include "minigames/PointerWorld.h"
#include "platform/engine/Input.h"
#include "platform/physics/RelativeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace kitout {

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
}  // namespace

float MouseDrag::SignedAngle(glm::vec2 from, glm::vec2 to) {
  if (glm::length(from) == 0.0f || glm::length(to) == 0.0f) return 0.0f;
  const float cross = from.x * to.y - from.y * to.x;
  return std::atan2(cross, glm::dot(from, to)) * kRadToDeg;
}

void MouseDrag::Awake() {
  _body2D = GetComponent<Rigidbody2D>();
  _relativeJoint2D = GetComponent<RelativeJoint2D>();
}

void MouseDrag::Hold() {
  if (auto p = PointerWorldPoint(GetTransform()->Position())) objPosition = *p;
  _onMouseDrag = true;
  if (Rigidbody2D* body = _body2D.Get()) body->SetConstraints(RigidbodyConstraints2D::FreezeAll);
}

void MouseDrag::Release() {
  _onMouseDrag = false;
  if (Rigidbody2D* body = _body2D.Get()) body->SetConstraints(RigidbodyConstraints2D::None);
}

void MouseDrag::Update() {
  if (_onMouseDrag && !Input::AnyKey()) Release();
}

void MouseDrag::FixedUpdate() {
  if (!_onMouseDrag) return;
  Rigidbody2D* body = _body2D.Get();
  if (!body) return;
  body->SetPosition({objPosition.x + offset.x, objPosition.y + offset.y});
  const float a = SignedAngle(-body->Position(), {0.0f, 1.0f});
  // The joint's offset is written as a × π/180, as the drag has always done (the joint reads degrees,
  // so the lean it asks for is small); the body itself turns by the full angle.
  if (RelativeJoint2D* joint = _relativeJoint2D.Get()) joint->SetAngularOffset(a * kDegToRad);
  body->SetRotation(-a);
}

}  // namespace kitout
