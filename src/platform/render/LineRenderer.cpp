/*
 * Holds the points of a polyline and resolves them to world space on request, with index checks on
 * single-point access.
 */
#include "platform/render/LineRenderer.h"

#include "platform/engine/Transform.h"

namespace kitout {

void LineRenderer::SetPositionCount(int32_t count) {
  m_positions.resize(count > 0 ? static_cast<size_t>(count) : 0u, glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int32_t index, const glm::vec3& p) {
  if (index >= 0 && index < PositionCount()) m_positions[static_cast<size_t>(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int32_t index) const {
  return index >= 0 && index < PositionCount() ? m_positions[static_cast<size_t>(index)] : glm::vec3(0.0f);
}

void LineRenderer::SetPositions(std::span<const glm::vec3> points) { m_positions.assign(points.begin(), points.end()); }

// An index out of range reads as the origin before the conversion, so a local-space line returns
// its transformed local origin for it.
glm::vec3 LineRenderer::WorldPosition(int32_t index) const {
  glm::vec3 p = GetPosition(index);
  return m_worldSpace ? p : GetTransform()->TransformPoint(p);
}

}  // namespace kitout
