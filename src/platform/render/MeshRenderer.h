#pragma once
// MeshRenderer: draws one of the simple shapes (unit size, centred on the object; the transform
// scales it) with the renderer's materials.
#include <cstdint>

#include "platform/render/Renderer.h"

namespace kitout {

enum class MeshShape : int32_t { Box = 0, Sphere = 1, Cylinder = 2, Capsule = 3, Quad = 4, Plane = 5 };

class MeshRenderer final : public Renderer {
 public:
  MeshShape Shape() const { return m_shape; }
  void SetShape(MeshShape s) { m_shape = s; }
  bool CastShadows() const { return m_castShadows; }
  void SetCastShadows(bool v) { m_castShadows = v; }

 private:
  MeshShape m_shape = MeshShape::Box;
  bool m_castShadows = true;
};

}  // namespace kitout
