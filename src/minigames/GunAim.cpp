/*
 * While a press is held, Update takes the pointer's world point, AngleTowards turns it into a
 * clamped angle and SetAngle applies that as rotations. Each turn starts from the rotations
 * recorded in Start, so turns do not add up from frame to frame.
 */
#include "minigames/GunAim.h"

#include <algorithm>
#include <cmath>

#include "minigames/PointerWorld.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"

namespace kitout {

void GunAim::Start() {
  m_restRotation = GetTransform()->Rotation();
  if (Transform* t = alsoTurn.Get()) m_alsoTurnRest = t->Rotation();
  m_angle = 0.0f;
}

glm::vec3 GunAim::RestFireDirection() const {
  const Weapon* w = weapon.Get();
  return m_restRotation * (w ? w->fireDirection : glm::vec3(1.0f, 0.0f, 0.0f));
}

float GunAim::AngleTowards(const glm::vec3& world) const {
  const glm::vec2 rest(RestFireDirection());
  // From the pivot: a muzzle out along the fire direction then lies on the line to the point.
  const glm::vec2 wanted = glm::vec2(world) - glm::vec2(GetTransform()->Position());
  if (glm::length(wanted) < 1e-5f || glm::length(rest) < 1e-5f) return m_angle;
  // Signed angle from the rest direction to the wanted one in the xy plane: rest (1, 0) and wanted
  // (0, 2) give cross 2 and dot 0, so +90 degrees.
  const float cross = rest.x * wanted.y - rest.y * wanted.x;
  const float angle = glm::degrees(std::atan2(cross, glm::dot(rest, wanted)));
  return std::clamp(angle, minAngle, maxAngle);
}

void GunAim::SetAngle(float angle) {
  m_angle = std::clamp(angle, minAngle, maxAngle);
  const glm::quat turn = glm::angleAxis(glm::radians(m_angle), glm::vec3(0.0f, 0.0f, 1.0f));
  // Multiplying the turn on the left makes it a turn about the world z axis, not the object's own.
  GetTransform()->SetRotation(turn * m_restRotation);
  if (Transform* t = alsoTurn.Get()) t->SetRotation(turn * m_alsoTurnRest);
}

void GunAim::Update() {
  if (!Input::GetMouseButton(0) && Input::TouchCount() == 0) return;
  if (const std::optional<glm::vec3> at = PointerWorldPoint(GetTransform()->Position())) SetAngle(AngleTowards(*at));
}

}  // namespace kitout
