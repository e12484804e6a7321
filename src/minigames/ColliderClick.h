#pragma once
// ColliderClick: a button made of a 3D or 2D collider. A press of the pointer (the first touch, or
// the left mouse button) on the collider of this object, picked through the main camera, runs
// onClick; the bomb's buttons and cables wire it to BombSequenceController::ValidateSequence with
// their own component value. Only while the component is enabled. Main thread only.
#include "platform/data/CallbackList.h"
#include "platform/engine/Component.h"

namespace kitout {

class ColliderClick : public Component {
 public:
  CallbackList<> onClick;

 protected:
  void OnMouseDown() override;
};

}  // namespace kitout
