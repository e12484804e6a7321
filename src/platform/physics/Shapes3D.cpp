/*
 * Overlap, closest-point and ray tests for capsules and oriented boxes. Capsule tests reduce to
 * the nearest points of a segment and the other shape, then compare that distance with the radius.
 * Box tests project onto the box axes, which must be unit length and perpendicular. Surfaces that
 * just touch count as overlapping. Results go to the out parameter, which means something only
 * when the function returns true.
 */
#include "platform/physics/Shapes3D.h"

#include <algorithm>
#include <cmath>

namespace kitout::shapes {

Aabb BoundsOf(const Capsule& c) {
  const glm::vec3 r(c.radius);
  return {glm::min(c.a, c.b) - r, glm::max(c.a, c.b) + r};
}

// Each axis adds its absolute world components times its half size. A box with half sizes 1 turned
// 45 degrees about z reaches 0.707 + 0.707 = 1.414 in x and y, and still 1 in z.
Aabb BoundsOf(const Box& b) {
  glm::vec3 e(0.0f);
  for (int i = 0; i < 3; ++i) e += glm::abs(b.axes[i]) * b.half[i];
  return {b.center - e, b.center + e};
}

glm::vec3 ClosestOnBox(const Box& box, glm::vec3 p) {
  const glm::vec3 d = p - box.center;
  glm::vec3 q = box.center;
  // Works in box coordinates: a projection of 3 on an axis with half size 1 is cut to 1, and one
  // of 0.4 is kept.
  for (int i = 0; i < 3; ++i) q += box.axes[i] * std::clamp(glm::dot(d, box.axes[i]), -box.half[i], box.half[i]);
  return q;
}

glm::vec3 ClosestOnSegment(glm::vec3 a, glm::vec3 b, glm::vec3 p) {
  const glm::vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // A sphere's segment has no length; returning here avoids dividing by zero.
  if (len2 <= 0.0f) return a;
  return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

namespace {

// Squared distance from p to the box, 0 inside. Only the overshoot past each face counts:
// projections 4 and 5 with half sizes 1 give 3 * 3 + 4 * 4 = 25.
float BoxDistance2(const Box& box, glm::vec3 p) {
  const glm::vec3 d = p - box.center;
  float sum = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float t = glm::dot(d, box.axes[i]);
    const float out = std::abs(t) - box.half[i];
    if (out > 0.0f) sum += out * out;
  }
  return sum;
}

// The segment parameter whose point is nearest the box: the distance to a convex set is convex
// along a line, so a golden-section search finds it.
float NearestSegmentParameter(const Capsule& c, const Box& box) {
  const glm::vec3 ab = c.b - c.a;
  if (glm::dot(ab, ab) <= 1e-12f) return 0.0f;
  constexpr float kInvPhi = 0.618034f;
  float lo = 0.0f, hi = 1.0f;
  float x1 = hi - kInvPhi * (hi - lo), x2 = lo + kInvPhi * (hi - lo);
  float f1 = BoxDistance2(box, c.a + ab * x1), f2 = BoxDistance2(box, c.a + ab * x2);
  // Each round keeps 0.618 of the interval and reuses one of the two samples, so it costs one new
  // distance. 18 rounds narrow the parameter to about 0.0002 of the segment.
  for (int i = 0; i < 18; ++i) {
    if (f1 <= f2) {
      hi = x2, x2 = x1, f2 = f1;
      x1 = hi - kInvPhi * (hi - lo);
      f1 = BoxDistance2(box, c.a + ab * x1);
    } else {
      lo = x1, x1 = x2, f1 = f2;
      x2 = lo + kInvPhi * (hi - lo);
      f2 = BoxDistance2(box, c.a + ab * x2);
    }
  }
  // The ends are the usual answer (a capsule standing on a box): prefer them when as near.
  const float t = 0.5f * (lo + hi);
  const float ft = BoxDistance2(box, c.a + ab * t);
  const float f0 = BoxDistance2(box, c.a), fEnd = BoxDistance2(box, c.b);
  if (f0 <= ft && f0 <= fEnd) return 0.0f;
  if (fEnd <= ft) return 1.0f;
  return t;
}

}  // namespace

bool CapsuleVsBox(const Capsule& c, const Box& box, Penetration& out) {
  const float t = NearestSegmentParameter(c, box);
  const glm::vec3 p = c.a + (c.b - c.a) * t;
  const glm::vec3 q = ClosestOnBox(box, p);
  const glm::vec3 d = p - q;
  const float dist2 = glm::dot(d, d);
  if (dist2 > c.radius * c.radius) return false;
  // Below this distance d is too short to give a direction, so the nearest face decides instead.
  // Above it, radius 0.5 at distance 0.3 gives depth 0.2.
  if (dist2 > 1e-12f) {
    const float dist = std::sqrt(dist2);
    out.normal = d / dist;
    out.depth = c.radius - dist;
    return true;
  }
  // The segment reaches inside the box: leave through the nearest face.
  const glm::vec3 local = p - box.center;
  float best = INFINITY;
  for (int i = 0; i < 3; ++i) {
    const float s = glm::dot(local, box.axes[i]);
    const float gap = box.half[i] - std::abs(s);
    if (gap < best) {
      best = gap;
      out.normal = box.axes[i] * (s >= 0.0f ? 1.0f : -1.0f);
    }
  }
  // The segment point must first reach the face and then clear it by the radius: 0.2 below the
  // face with radius 0.5 gives depth 0.7.
  out.depth = best + c.radius;
  return true;
}

bool CapsuleVsCapsule(const Capsule& c, const Capsule& o, Penetration& out) {
  // Closest points of two segments.
  const glm::vec3 d1 = c.b - c.a, d2 = o.b - o.a, r = c.a - o.a;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0.0f, t = 0.0f;
  // a and e are squared lengths. A capsule that is really a sphere has one near 0, and each such
  // case is handled apart so that nothing divides by it.
  if (a <= 1e-12f && e <= 1e-12f) {
    s = t = 0.0f;
  } else if (a <= 1e-12f) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float cc = glm::dot(d1, r);
    if (e <= 1e-12f) {
      s = std::clamp(-cc / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2), denom = a * e - b * b;
      // The denominator vanishes for parallel segments. Any s serves as a start then, so 0 is
      // taken and t follows from it.
      s = denom > 1e-12f ? std::clamp((b * f - cc * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // When t falls off the second segment it is set to that end, and s is solved again for the
      // point nearest to it; the old s belonged to a point outside the segment.
      if (t < 0.0f) {
        t = 0.0f, s = std::clamp(-cc / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f, s = std::clamp((b - cc) / a, 0.0f, 1.0f);
      }
    }
  }
  const glm::vec3 p = c.a + d1 * s, q = o.a + d2 * t;
  const glm::vec3 d = p - q;
  const float dist2 = glm::dot(d, d), reach = c.radius + o.radius;
  if (dist2 > reach * reach) return false;
  const float dist = std::sqrt(dist2);
  // Where the segments meet there is no direction between them, so the push goes straight up.
  out.normal = dist > 1e-6f ? d / dist : glm::vec3(0.0f, 1.0f, 0.0f);
  out.depth = reach - dist;
  return true;
}

bool BoxVsBox(const Box& a, const Box& b) {
  // Separating axes: the 3 + 3 face normals and the 9 edge cross products.
  const glm::vec3 t = b.center - a.center;
  auto separated = [&](glm::vec3 axis) {
    const float len2 = glm::dot(axis, axis);
    // Nearly parallel edges give a cross product close to zero, which is no usable axis. Other
    // axes need no normalising, since both sides of the comparison scale with their length.
    if (len2 < 1e-10f) return false;
    float ra = 0.0f, rb = 0.0f;
    for (int i = 0; i < 3; ++i) {
      ra += a.half[i] * std::abs(glm::dot(a.axes[i], axis));
      rb += b.half[i] * std::abs(glm::dot(b.axes[i], axis));
    }
    return std::abs(glm::dot(t, axis)) > ra + rb;
  };
  for (int i = 0; i < 3; ++i)
    if (separated(a.axes[i]) || separated(b.axes[i])) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (separated(glm::cross(a.axes[i], b.axes[j]))) return false;
  return true;
}

// Cuts the ray by the three pairs of faces: tMin is the latest entry, tMax the earliest exit, and
// the ray misses once they cross. From x = -5 towards +x at a box with half size 1, the entry is
// 4, the exit 6 and the normal -x.
bool RayVsBox(glm::vec3 origin, glm::vec3 dir, float maxDistance, const Box& box, RayHit& out) {
  const glm::vec3 d = origin - box.center;
  float tMin = 0.0f, tMax = maxDistance;
  int axis = -1;
  float sign = 1.0f;
  for (int i = 0; i < 3; ++i) {
    const float o = glm::dot(d, box.axes[i]);
    const float v = glm::dot(dir, box.axes[i]);
    // A ray parallel to these faces never crosses them, so it must already lie between them.
    if (std::abs(v) < 1e-9f) {
      if (std::abs(o) > box.half[i]) return false;
      continue;
    }
    float t1 = (-box.half[i] - o) / v, t2 = (box.half[i] - o) / v;
    float s = -1.0f;
    if (t1 > t2) std::swap(t1, t2), s = 1.0f;
    if (t1 > tMin) tMin = t1, axis = i, sign = s;
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return false;
  }
  // No entry lay ahead of the origin. A start exactly on the entry face has t1 = 0, which is not
  // above tMin, and so also ends here.
  if (axis < 0) return false;  // starts inside
  out.distance = tMin;
  out.normal = box.axes[axis] * sign;
  return true;
}

namespace {
// Solves t * t + 2 * b * t + c = 0 for a unit dir and takes the nearer root. From 5 away straight
// at radius 1: b = -5, c = 24, disc = 1, t = 4. An origin inside gives a negative root and no hit.
bool RayVsSphere(glm::vec3 origin, glm::vec3 dir, glm::vec3 center, float radius, float& t) {
  const glm::vec3 m = origin - center;
  const float b = glm::dot(m, dir), c = glm::dot(m, m) - radius * radius;
  if (c > 0.0f && b > 0.0f) return false;
  const float disc = b * b - c;
  if (disc < 0.0f) return false;
  t = -b - std::sqrt(disc);
  return t >= 0.0f;
}
}  // namespace

bool RayVsCapsule(glm::vec3 origin, glm::vec3 dir, float maxDistance, const Capsule& c, RayHit& out) {
  // A ray from inside does not hit (from the straight part, the end spheres alone would be met).
  const glm::vec3 fromAxis = origin - ClosestOnSegment(c.a, c.b, origin);
  if (glm::dot(fromAxis, fromAxis) <= c.radius * c.radius) return false;
  float best = INFINITY;
  glm::vec3 normal(0.0f);
  const glm::vec3 axis = c.b - c.a;
  const float len2 = glm::dot(axis, axis);
  if (len2 > 1e-12f) {
    // The side: the ray against the infinite cylinder, kept where it falls between the ends.
    const float len = std::sqrt(len2);
    const glm::vec3 u = axis / len;
    const glm::vec3 m = origin - c.a;
    const glm::vec3 dp = dir - u * glm::dot(dir, u), mp = m - u * glm::dot(m, u);
    const float qa = glm::dot(dp, dp), qb = glm::dot(dp, mp), qc = glm::dot(mp, mp) - c.radius * c.radius;
    // qa is near 0 for a ray along the axis, which can only enter through an end sphere.
    if (qa > 1e-12f && qc > 0.0f) {
      const float disc = qb * qb - qa * qc;
      if (disc >= 0.0f) {
        const float t = (-qb - std::sqrt(disc)) / qa;
        const float along = glm::dot(m + dir * t, u);
        if (t >= 0.0f && along >= 0.0f && along <= len) {
          best = t;
          const glm::vec3 p = origin + dir * t;
          normal = glm::normalize(p - (c.a + u * along));
        }
      }
    }
  }
  // The halves of the end spheres hidden inside the straight part need no test of their own: a ray
  // that reaches them through the side has already met it at a smaller t.
  for (const glm::vec3& end : {c.a, c.b}) {
    float t = 0.0f;
    if (RayVsSphere(origin, dir, end, c.radius, t) && t < best) {
      best = t;
      normal = glm::normalize(origin + dir * t - end);
    }
  }
  if (!(best <= maxDistance)) return false;
  out.distance = best;
  out.normal = normal;
  return true;
}

}  // namespace kitout::shapes
