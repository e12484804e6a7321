#pragma once
// Character: a walking figure moved on the CharacterController of its object.
//
// Each frame (Update), while the character is controllable, the input step (UpdateInput, overridden
// by derived classes) sets the directional movement; then locomotion moves the controller by
// direction × speed (a direction shorter than 1 moves proportionally slower, a longer one is cut
// to 1), adds gravity to the vertical speed while in the air, and turns the object towards the
// direction it moves in. A direction set by code (scripts, cut-scenes) applies the same way; taking
// control away (SetControllable(false)) also stops the movement, so the character does not run on.
//
// PlayerCharacter is the character the package calls the player: the first one awoken while no
// other player lives becomes Character::Player() (kept in the run's CharacterSystem). Main thread only.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kitout {

class CharacterController;

class Character : public Component {
 public:
  // Designer data.
  float speed = 4.0f;           // metres per second at full direction
  float gravity = -9.81f;       // metres per second², along the world's y axis
  float maxFallSpeed = 50.0f;   // the vertical speed never goes below -maxFallSpeed
  float angularSpeed = 720.0f;  // degrees per second of turning towards the movement
  bool faceMovement = true;     // turn the object to the direction it moves in

  bool IsControllable() const { return m_controllable; }
  void SetControllable(bool controllable);

  // The direction to move in this frame and the next ones, in world space (y is ignored).
  void SetDirectionalMovement(glm::vec3 direction);
  glm::vec3 DirectionalMovement() const { return m_direction; }
  // Stops the directional movement (gravity goes on).
  void Stop() { m_direction = glm::vec3(0.0f); }

  // The velocity of the last move: the horizontal part from the direction, the vertical from gravity.
  glm::vec3 Velocity() const { return m_velocity; }
  float VerticalSpeed() const { return m_verticalSpeed; }
  bool IsGrounded() const;
  CharacterController* Controller() const;

  // Moves by one step of `dt` seconds (Update does this each frame with the frame's game time).
  void Locomotion(float dt);

  // The character the package calls the player, or nullptr.
  static Character* Player();
  // Makes `character` the player (nullptr: none).
  static void SetPlayer(Character* character);

 protected:
  void Awake() override;
  void Update() override;
  // Reads this frame's input into the directional movement; called only while controllable.
  virtual void UpdateInput() {}

 private:
  Ref<CharacterController> m_controller;
  glm::vec3 m_direction{0.0f};
  glm::vec3 m_velocity{0.0f};
  float m_verticalSpeed = 0.0f;
  bool m_controllable = true;
};

// The player's character: its input step reads the on-screen touch stick while that is in use, the
// "Horizontal" and "Vertical" axes otherwise, and turns the result by the main camera's yaw.
class PlayerCharacter : public Character {
 public:
  // The horizontal and vertical input of this frame (touch stick or axes), each in -1..1.
  static glm::vec2 ReadMoveInput();
  // `direction` turned about the vertical axis by the main camera's yaw (unchanged without one).
  static glm::vec3 CameraRelative(glm::vec3 direction);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void UpdateInput() override;
};

}  // namespace kitout
