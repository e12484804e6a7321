/*
 * Turns a movement direction into controller moves, gravity and turning, and feeds the player's
 * direction from touch or axis input. Each Update reads input first and then calls Locomotion, so
 * a new direction takes effect in the same frame. The direction persists until it is replaced or
 * stopped, while the vertical speed builds up from step to step. Which character is the player is
 * kept in CharacterSystem, and PlayerCharacter claims and releases that place in Awake and
 * OnDestroy.
 */
#include "platform/script/Character.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/script/CharacterSystem.h"
#include "platform/script/TouchStick.h"

namespace kitout {
Character* Character::Player() {
  CharacterSystem* s = CharacterSystem::Find();
  return s ? s->player.Get() : nullptr;
}

void Character::SetPlayer(Character* character) { CharacterSystem::Get().player = character; }

void Character::Awake() {
  m_controller = GetComponent<CharacterController>();
  if (!m_controller) Log::Warning("Character: no CharacterController on the object; it will not move", Owner());
}

void Character::SetControllable(bool controllable) {
  m_controllable = controllable;
  if (!controllable) Stop();
}

// Keeps the stored direction flat, finite and at most 1 long: (3, 0, 4) has length 5 and becomes
// (0.6, 0, 0.8), while (0.5, 0, 0) stays as it is and gives half speed. A NaN or infinite
// component would otherwise spread into the controller's position, so it counts as no movement.
void Character::SetDirectionalMovement(glm::vec3 direction) {
  direction.y = 0.0f;
  if (!std::isfinite(direction.x) || !std::isfinite(direction.z)) direction = glm::vec3(0.0f);
  const float length = glm::length(direction);
  m_direction = length > 1.0f ? direction / length : direction;
}

CharacterController* Character::Controller() const { return m_controller.Get(); }

bool Character::IsGrounded() const {
  const CharacterController* cc = m_controller.Get();
  return cc && cc->IsGrounded();
}

void Character::Update() {
  if (m_controllable) UpdateInput();
  Locomotion(Time::DeltaTime());
}

void Character::Locomotion(float dt) {
  CharacterController* cc = m_controller.Get();
  // A step without time or a usable controller reports zero velocity but leaves the vertical speed
  // alone, so a fall paused in mid-air resumes at the speed it had.
  if (!cc || !cc->IsActiveAndEnabled() || dt <= 0.0f) {
    m_velocity = glm::vec3(0.0f);
    return;
  }
  // Gravity goes in before the move, so a standing character, whose speed was reset to 0, is still
  // pressed slightly downwards on each step.
  m_verticalSpeed = std::max(m_verticalSpeed + gravity * dt, -maxFallSpeed);
  const glm::vec3 horizontal = m_direction * speed;
  const glm::vec3 velocity(horizontal.x, m_verticalSpeed, horizontal.z);
  cc->Move(velocity * dt);
  // Standing (or bumping a ceiling) ends the vertical motion; otherwise it would build up forever.
  if ((cc->IsGrounded() && m_verticalSpeed < 0.0f) ||
      (HasFlag(cc->GetCollisionFlags(), CollisionFlags::Above) && m_verticalSpeed > 0.0f))
    m_verticalSpeed = 0.0f;
  m_velocity = velocity;

  if (faceMovement && glm::length(horizontal) > 1e-4f) {
    Transform* t = GetTransform();
    glm::vec3 euler = t->EulerAngles();
    const float target = glm::degrees(std::atan2(m_direction.x, m_direction.z));
    // Takes the shorter way round: from 350 to 10 degrees the plain difference is -340, which
    // remainder turns into +20. At 720 degrees per second and a 0.02 s step the turn is then
    // limited to 14.4 degrees.
    const float delta = std::remainder(target - euler.y, 360.0f);
    const float maxTurn = angularSpeed * dt;
    euler.y += std::clamp(delta, -maxTurn, maxTurn);
    t->SetEulerAngles({0.0f, euler.y, 0.0f});
  }
}

void PlayerCharacter::Awake() {
  Character::Awake();
  Character* current = Player();
  // A player already being destroyed does not hold the place, so its replacement can take over at
  // once.
  if (!current || current->IsDestroying()) SetPlayer(this);
}

void PlayerCharacter::OnDestroy() {
  // Clears the place only if it is still this character's, so a newer player is not removed.
  if (Player() == this) SetPlayer(nullptr);
}

glm::vec2 PlayerCharacter::ReadMoveInput() {
  if (TouchStick* stick = TouchStick::InUse()) return stick->Direction();
  return {Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")};
}

glm::vec3 PlayerCharacter::CameraRelative(glm::vec3 direction) {
  Camera* camera = Camera::Main();
  if (!camera) return direction;
  const float yaw = glm::radians(camera->GetTransform()->EulerAngles().y);
  const float c = std::cos(yaw), s = std::sin(yaw);
  // A turn about +y by yaw: forward (0, 0, 1) becomes (sin, 0, cos).
  return {direction.x * c + direction.z * s, direction.y, -direction.x * s + direction.z * c};
}

void PlayerCharacter::UpdateInput() {
  const glm::vec2 input = ReadMoveInput();
  // Input y becomes world z, so pushing up moves the character away from the camera.
  SetDirectionalMovement(CameraRelative({input.x, 0.0f, input.y}));
}

}  // namespace kitout
