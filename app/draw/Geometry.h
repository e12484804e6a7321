#pragma once
// Geometry for the scene drawer: the unit shapes as flat faces, and clipping of polygons in clip
// space and in the plane.
//
// Unit shapes fit the unit cube centred on the object (the transform scales them): Box 1 x 1 x 1;
// Sphere of diameter 1; Cylinder of diameter 1 and height 1 along y; Capsule of diameter 0.5 and
// height 1 along y; Quad 1 x 1 in the x-y plane facing -z (towards a camera looking along +z);
// Plane 1 x 1 in the x-z plane facing +y. Faces are convex, wound either way, each with its normal.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/MeshRenderer.h"

namespace kitout::draw {

struct Face {
  uint32_t first = 0;  // into ShapeMesh::points
  uint32_t count = 0;
  glm::vec3 normal{0.0f};
};

struct ShapeMesh {
  std::vector<glm::vec3> points;
  std::vector<Face> faces;
};

// Built once, shared.
const ShapeMesh& MeshOf(MeshShape shape);

// Most points a clipped polygon can have (a face of up to 24 points against six planes).
inline constexpr int kMaxClipPoints = 32;

// A polygon point in homogeneous clip space with the values drawn with it (interpolated by clipping).
struct ClipVertex {
  glm::vec4 position{0.0f};
  glm::vec4 color{1.0f};
  glm::vec2 uv{0.0f};
};

// Clips a convex polygon in clip space against the view frustum (-w <= x, y, z <= w). Returns the
// number of points written to `out` (0 when nothing is left).
int ClipToFrustum(std::span<const ClipVertex> in, ClipVertex (&out)[kMaxClipPoints]);

// Where a triangle fan over a convex 4-point polygon starts (0 or 1), so that its diagonal joins the
// top-left-most and bottom-right-most points (screen coordinates, y down). SDL's software renderer
// draws a screen-aligned quad split along that diagonal as one rectangle fill or copy, several times
// faster than the same quad split along the other diagonal, which it rasterises as two triangles.
int QuadFanStart(glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 p3);

// Clips a convex polygon in the plane to the half plane dot(p, n) <= d. Returns the points left.
int ClipHalfPlane(std::span<const glm::vec2> in, glm::vec2 n, float d, glm::vec2 (&out)[kMaxClipPoints]);

}  // namespace kitout::draw
