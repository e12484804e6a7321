#pragma once
// PositionDirection: a position and a direction, handed from a pull to a throw; and the callback
// list that carries one.
#include <glm/glm.hpp>

#include "platform/data/CallbackList.h"

namespace kitout {

struct PositionDirection {
  glm::vec3 position{0.0f};
  glm::vec3 direction{0.0f};

  PositionDirection() = default;
  PositionDirection(glm::vec3 p, glm::vec3 d) : position(p), direction(d) {}
  friend bool operator==(const PositionDirection&, const PositionDirection&) = default;
};

using PositionDirectionEvent = CallbackList<PositionDirection>;

}  // namespace kitout
