#pragma once
// Geometry of the 3D colliders in world space, and the tests between them. Every shape is either a
// capsule (a segment with a radius; a sphere is a capsule whose segment is a point) or an oriented
// box. Pure functions, no engine state: the 3D world and its benchmarks' baselines share them.
#include <glm/glm.hpp>

namespace kitout::shapes {

struct Capsule {
  glm::vec3 a{0.0f}, b{0.0f};  // segment ends (equal for a sphere)
  float radius = 0.5f;
};

struct Box {
  glm::vec3 center{0.0f};
  glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // unit axes
  glm::vec3 half{0.5f};
};

struct Aabb {
  glm::vec3 min{0.0f}, max{0.0f};
  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
};

Aabb BoundsOf(const Capsule& c);
Aabb BoundsOf(const Box& b);

// The point of the box nearest to p (p itself when inside).
glm::vec3 ClosestOnBox(const Box& box, glm::vec3 p);
glm::vec3 ClosestOnSegment(glm::vec3 a, glm::vec3 b, glm::vec3 p);

// How to push a capsule out of a shape: `normal` points from the shape to the capsule and `depth` is
// how far to move along it; false when they do not touch.
struct Penetration {
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float depth = 0.0f;
};
bool CapsuleVsBox(const Capsule& c, const Box& box, Penetration& out);
bool CapsuleVsCapsule(const Capsule& c, const Capsule& other, Penetration& out);
bool BoxVsBox(const Box& a, const Box& b);

struct RayHit {
  float distance = 0.0f;
  glm::vec3 normal{0.0f};
};
// `dir` has unit length; hits from inside a shape are not reported.
bool RayVsBox(glm::vec3 origin, glm::vec3 dir, float maxDistance, const Box& box, RayHit& out);
bool RayVsCapsule(glm::vec3 origin, glm::vec3 dir, float maxDistance, const Capsule& c, RayHit& out);

}  // namespace kitout::shapes
