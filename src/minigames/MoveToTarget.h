#pragma once
// MoveToTarget: swoops `objectToMove` to the player character. MoveTo places it 1.5 units in front
// of the player, then over `duration` seconds its x and z close in on the point 1 unit in front of
// the player (each frame by the fraction of the duration passed) while its height follows
// `animationCurve` over the normalised time. The first step runs in the frame of the call; the last
// is the one in which the elapsed time first reaches the duration. Without a player nothing moves.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Curve.h"

namespace kitout {

class MoveToTarget : public Component {
 public:
  Curve animationCurve;
  float duration = 0.5f;
  Ref<SceneObject> objectToMove;

  void MoveTo();
  bool Moving() const { return m_moving; }

 protected:
  void OnDisable() override { m_moving = false; }  // its routine stops with the object

 private:
  Routine Move(Ref<Transform> target);
  RoutineHandle m_move;
  bool m_moving = false;
};

}  // namespace kitout
