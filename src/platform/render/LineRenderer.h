#pragma once
// LineRenderer: a polyline through a list of points, in world space or in the object's local space,
// with widths and colours blended from start to end.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Renderer.h"

namespace kitout {

class LineRenderer final : public Renderer {
 public:
  int32_t PositionCount() const { return static_cast<int32_t>(m_positions.size()); }
  // Grows with points at the origin or shrinks; negative counts are taken as 0.
  void SetPositionCount(int32_t count);
  // Out-of-range indices are ignored (reads give the origin).
  void SetPosition(int32_t index, const glm::vec3& p);
  glm::vec3 GetPosition(int32_t index) const;
  // Replaces all points; the buffer keeps its capacity.
  void SetPositions(std::span<const glm::vec3> points);
  const std::vector<glm::vec3>& Positions() const { return m_positions; }
  // A point in world space, whichever space the line is in.
  glm::vec3 WorldPosition(int32_t index) const;

  bool UseWorldSpace() const { return m_worldSpace; }
  void SetUseWorldSpace(bool v) { m_worldSpace = v; }
  float StartWidth() const { return m_startWidth; }
  void SetStartWidth(float w) { m_startWidth = w; }
  float EndWidth() const { return m_endWidth; }
  void SetEndWidth(float w) { m_endWidth = w; }
  const Color& StartColor() const { return m_startColor; }
  void SetStartColor(const Color& c) { m_startColor = c; }
  const Color& EndColor() const { return m_endColor; }
  void SetEndColor(const Color& c) { m_endColor = c; }
  bool Loop() const { return m_loop; }
  void SetLoop(bool v) { m_loop = v; }

 private:
  std::vector<glm::vec3> m_positions;
  float m_startWidth = 1.0f, m_endWidth = 1.0f;
  Color m_startColor = colors::kWhite, m_endColor = colors::kWhite;
  bool m_worldSpace = true;
  bool m_loop = false;
};

}  // namespace kitout
