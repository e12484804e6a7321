#pragma once
// TrajectoryController: the preview of a throw as a polyline. Every frame the line gets
// `resolution` + 1 points along the ballistic path from this object's position with `Velocity`
// under gravity `g`, up to the first collider on the `canHit` layers met by `linecastResolution` + 1
// line casts along the path (or, without one, up to where the path falls back to height 0 below the
// start). Writing Velocity (fits MouseDragWithDirection::onMouseDrag) stores it × `velocityMultiplier`.
// Recomputing is allocation-free: the line keeps its buffer.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/physics/LayerMask.h"

namespace kitout {

class LineRenderer;

class TrajectoryController : public Component {
 public:
  Ref<LineRenderer> line;
  int32_t resolution = 30;
  glm::vec2 _velocity{0.0f};
  float velocityMultiplier = 10.0f;
  float g = 0.0f;
  int32_t linecastResolution = 10;
  LayerMask canHit = Layers::kAllLayers;

  glm::vec2 Velocity() const { return _velocity; }
  void SetVelocity(glm::vec2 v) { _velocity = v * velocityMultiplier; }

  // The path's point at time t from `p`.
  glm::vec3 PositionAt(glm::vec3 p, float t) const;
  // When the path from `p` is back at height 0 (|p.y| below or above the start).
  float TimeToGround(glm::vec3 p) const;
  // Where the path from `p` first meets a collider on the canHit layers, else its point at TimeToGround.
  glm::vec3 HitPoint(glm::vec3 p) const;
  // Writes the preview into `line` now (what every frame does).
  void Recompute();

 protected:
  void Start() override;
  void Update() override { Recompute(); }
};

}  // namespace kitout
