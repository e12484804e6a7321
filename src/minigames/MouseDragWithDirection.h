#pragma once
// MouseDragWithDirection: a slingshot pull. Its object rests where it started; while any key, button
// or touch is held it follows the pointer (plus `offset`) in the plane of its rest point (its depth
// plus offset.z) and reports the pull from the rest point each frame; the first frame after letting
// go reports the release (where it was let go and the throw direction, rest point minus that
// position) once; whenever not held a damped spring (`springStiffness`, `springDamping`,
// `springMass`) draws it back to the rest point.
//   at rest → pulled → released (one onMouseRelease) → springing back → at rest
#include <glm/glm.hpp>

#include "minigames/PositionDirection.h"
#include "platform/data/CallbackList.h"
#include "platform/engine/Component.h"

namespace kitout {

class MouseDragWithDirection : public Component {
 public:
  float springStiffness = 5.0f;
  float springDamping = 1.0f;
  float springMass = 1.0f;
  glm::vec3 offset{0.0f, 3.0f, 0.0f};
  CallbackList<glm::vec2> onMouseDrag;
  PositionDirectionEvent onMouseRelease;
  CallbackList<> onMouseDown;
  bool _initialPositionSet = false;
  glm::vec3 _objPosition{0.0f};
  glm::vec3 _initialPosition{0.0f};
  glm::vec3 _velocity{0.0f};

  // One spring step of `dt` seconds towards the rest point: the velocity first, then the position
  // moved by the new velocity.
  void SpringStep(float dt);

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace kitout
