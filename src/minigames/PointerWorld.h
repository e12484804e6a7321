#pragma once
// The world point under the pointer (the first touch when there is one, else the mouse), turned by
// the main camera at the depth, along its view, of a given world point. None without a main camera.
#include <optional>

#include <glm/glm.hpp>

#include "platform/engine/Input.h"
#include "platform/render/Camera.h"

namespace kitout {

inline std::optional<glm::vec3> PointerWorldPoint(const glm::vec3& atDepthOf) {
  Camera* camera = Camera::Main();
  if (!camera) return std::nullopt;
  const glm::vec2 screen = Input::TouchCount() > 0 ? Input::GetTouch(0).position : Input::MousePosition();
  const float depth = camera->WorldToScreenPoint(atDepthOf).z;
  return camera->ScreenToWorldPoint(glm::vec3(screen, depth));
}

}  // namespace kitout
