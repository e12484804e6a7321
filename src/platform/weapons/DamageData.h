#pragma once
// DamageData: one hit handed to a DamageReceiver. A plain record: copied on assignment.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace kitout {

struct DamageData {
  int32_t amount = 0;
  glm::vec3 point{0.0f};      // where it hit, in world space
  glm::vec3 direction{0.0f};  // the way the hit travelled
  Ref<SceneObject> instigator;  // who fired it, none when unknown

  DamageData() = default;
  explicit DamageData(int32_t damage) : amount(damage) {}
};

}  // namespace kitout
