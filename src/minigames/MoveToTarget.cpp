/*
 * Runs one move at a time as a routine that looks up both objects again each frame, so it follows
 * a walking player and ends early if either is gone.
 */
#include "minigames/MoveToTarget.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/script/Character.h"

namespace kitout {

void MoveToTarget::MoveTo() {
  Character* player = Character::Player();
  if (!player || !objectToMove) return;
  // A second call replaces the running move; otherwise two routines would write the same position.
  if (m_moving) StopRoutine(m_move);
  // Set before the start, because the first step runs inside StartRoutine and may already clear
  // it.
  m_moving = true;
  m_move = StartRoutine(Move(Ref<Transform>(player->GetTransform())));
}

Routine MoveToTarget::Move(Ref<Transform> target) {
  {
    Transform* t = target.Get();
    SceneObject* moved = objectToMove.Get();
    if (!t || !moved) {
      m_moving = false;
      co_return;
    }
    moved->GetTransform()->SetPosition(t->Position() + t->Forward() * 1.5f);
  }
  float elapsed = 0.0f;
  // A duration of 0 skips the loop, and with it the division by duration.
  while (elapsed < duration) {
    Transform* t = target.Get();
    SceneObject* moved = objectToMove.Get();
    if (!t || !moved) break;
    elapsed += Time::DeltaTime();
    const float k = std::clamp(elapsed / duration, 0.0f, 1.0f);
    const glm::vec3 goal = t->Position() + t->Forward();
    glm::vec3 p = moved->GetTransform()->Position();
    // The fraction applies to the gap that is left, not the original one. With steps of 0.125 s
    // over 0.5 s, k is 0.25, 0.5, 0.75 and 1, leaving 75%, 37.5%, about 9% and then none of it.
    p.x += (goal.x - p.x) * k;
    p.z += (goal.z - p.z) * k;
    p.y = animationCurve.Evaluate(elapsed / duration);
    moved->GetTransform()->SetPosition(p);
    if (elapsed >= duration) break;
    co_await NextFrame();
  }
  m_moving = false;
}

}  // namespace kitout
