/*
 * Builds the basic meshes once and clips polygons for drawing. Each mesh keeps its points in one
 * array, and a face is a range in it (first, count) with a single flat normal; MeshOf hands out
 * references to the finished meshes. ClipToFrustum and ClipHalfPlane walk a convex polygon's
 * edges, keep the inside points and add one where an edge crosses the boundary, and return 0 when
 * fewer than three points remain. QuadFanStart chooses which diagonal splits a quad.
 */
#include "draw/Geometry.h"

#include <array>
#include <cmath>


namespace kitout::draw {
namespace {

constexpr float kPi = 3.14159265358979f;

// The normal comes from the caller and is not worked out from the order of the points. The start
// index must be read before the points are appended.
void AddFace(ShapeMesh& m, std::initializer_list<glm::vec3> pts, glm::vec3 normal) {
  Face f;
  f.first = static_cast<uint32_t>(m.points.size());
  f.count = static_cast<uint32_t>(pts.size());
  f.normal = glm::normalize(normal);
  m.points.insert(m.points.end(), pts);
  m.faces.push_back(f);
}

ShapeMesh MakeBox() {
  ShapeMesh m;
  const float h = 0.5f;
  AddFace(m, {{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}}, {1, 0, 0});
  AddFace(m, {{-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}}, {-1, 0, 0});
  AddFace(m, {{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}}, {0, 1, 0});
  AddFace(m, {{-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}}, {0, -1, 0});
  AddFace(m, {{h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}}, {0, 0, 1});
  AddFace(m, {{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}}, {0, 0, -1});
  return m;
}

// A surface of revolution about y: `profile` points (radius, height) from bottom to top; rings of
// `segments` quads between consecutive profile points, with caps where the radius is not zero.
ShapeMesh MakeRevolved(const std::vector<glm::vec2>& profile, int segments) {
  ShapeMesh m;
  auto at = [&](glm::vec2 rh, int s) {
    const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    return glm::vec3(rh.x * std::cos(a), rh.y, rh.x * std::sin(a));
  };
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    for (int s = 0; s < segments; ++s) {
      const glm::vec3 a = at(profile[i], s), b = at(profile[i], s + 1), c = at(profile[i + 1], s + 1),
                      d = at(profile[i + 1], s);
      // Flat normal: outward from the axis, tilted by the profile's slope.
      const float mid = 2.0f * kPi * (static_cast<float>(s) + 0.5f) / static_cast<float>(segments);
      const glm::vec2 slope = profile[i + 1] - profile[i];
      const glm::vec3 outward(std::cos(mid), 0.0f, std::sin(mid));
      // The profile's slope (dr, dh) turned a quarter: a straight wall (0, 1) gives a purely
      // outward normal, and a wall narrowing upwards (-1, 1) gives one that also leans up. Two
      // equal neighbouring profile points would give a zero vector, which cannot be normalised.
      const glm::vec3 normal = outward * slope.y + glm::vec3(0, -slope.x, 0);
      Face f;
      f.first = static_cast<uint32_t>(m.points.size());
      // At radius 0 a ring shrinks to one point on the axis, so a and b (or c and d) coincide and
      // the quad becomes a triangle.
      if (profile[i].x <= 0.0f) {
        m.points.insert(m.points.end(), {a, c, d});
      } else if (profile[i + 1].x <= 0.0f) {
        m.points.insert(m.points.end(), {a, b, c});
      } else {
        m.points.insert(m.points.end(), {a, b, c, d});
      }
      f.count = static_cast<uint32_t>(m.points.size()) - f.first;
      f.normal = glm::normalize(normal);
      m.faces.push_back(f);
    }
  }
  // A cap is one polygon with a point per segment, 16 for the cylinder.
  auto cap = [&](glm::vec2 rh, float ny) {
    if (rh.x <= 0.0f) return;
    Face f;
    f.first = static_cast<uint32_t>(m.points.size());
    for (int s = 0; s < segments; ++s) m.points.push_back(at(rh, s));
    f.count = static_cast<uint32_t>(segments);
    f.normal = {0, ny, 0};
    m.faces.push_back(f);
  };
  cap(profile.front(), -1.0f);
  cap(profile.back(), 1.0f);
  return m;
}

// A sphere of `radius` (a capsule when `straight` > 0: the halves apart by that length).
ShapeMesh MakeSphere(float radius, float straight, int rings, int segments) {
  std::vector<glm::vec2> profile;
  // The middle step must fall on the equator, so `rings` has to be even: with 8, step 4 is at
  // angle 0.
  const int half = rings / 2;
  for (int i = 0; i <= rings; ++i) {
    const float a = -0.5f * kPi + kPi * static_cast<float>(i) / static_cast<float>(rings);
    const glm::vec2 p(radius * std::cos(a), radius * std::sin(a));
    if (i <= half) profile.push_back(p - glm::vec2(0.0f, straight * 0.5f));
    // A capsule needs the equator twice, once per half, to span the straight part. A plain sphere
    // takes it once, as a repeat would make a ring of zero height with no valid normal.
    if (i >= half && (i > half || straight > 0.0f)) profile.push_back(p + glm::vec2(0.0f, straight * 0.5f));
  }
  // The cosine at the poles is not exactly 0 in floating point; setting it makes MakeRevolved
  // choose triangles there and leave out the caps.
  profile.front().x = 0.0f;
  profile.back().x = 0.0f;
  return MakeRevolved(profile, segments);
}

ShapeMesh MakeQuad() {
  ShapeMesh m;
  AddFace(m, {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}}, {0, 0, -1});
  return m;
}

ShapeMesh MakePlane() {
  ShapeMesh m;
  AddFace(m, {{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}}, {0, 1, 0});
  return m;
}

}  // namespace

const ShapeMesh& MeshOf(MeshShape shape) {
  // Built on the first call and kept until the program ends, so the references stay valid. The
  // order must match the values of MeshShape; a value out of range gives the box. The capsule is
  // 0.25 + 0.5 + 0.25 = 1 high.
  static const std::array<ShapeMesh, 6> meshes = {
      MakeBox(),
      MakeSphere(0.5f, 0.0f, 10, 16),
      MakeRevolved({{0.5f, -0.5f}, {0.5f, 0.5f}}, 16),
      MakeSphere(0.25f, 0.5f, 8, 12),
      MakeQuad(),
      MakePlane(),
  };
  const auto i = static_cast<size_t>(shape);
  return i < meshes.size() ? meshes[i] : meshes[0];
}

// Works in clip space, before the divide by w, where colour and uv can be interpolated linearly.
// Input points beyond kMaxClipPoints are dropped.
int ClipToFrustum(std::span<const ClipVertex> in, ClipVertex (&out)[kMaxClipPoints]) {
  ClipVertex a[kMaxClipPoints], b[kMaxClipPoints];
  int n = 0;
  for (const ClipVertex& p : in) {
    if (n == kMaxClipPoints) break;
    a[n++] = p;
  }
  ClipVertex* src = a;
  ClipVertex* dst = b;
  // Signed distance to each plane, inside when >= 0.
  auto dist = [](const glm::vec4& p, int plane) {
    switch (plane) {
      case 0: return p.w + p.x;
      case 1: return p.w - p.x;
      case 2: return p.w + p.y;
      case 3: return p.w - p.y;
      case 4: return p.w + p.z;
      default: return p.w - p.z;
    }
  };
  for (int plane = 0; plane < 6 && n > 0; ++plane) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const ClipVertex& p = src[i];
      const ClipVertex& q = src[(i + 1) % n];
      const float dp = dist(p.position, plane), dq = dist(q.position, plane);
      if (dp >= 0.0f && m < kMaxClipPoints) dst[m++] = p;
      if ((dp >= 0.0f) != (dq >= 0.0f) && m < kMaxClipPoints) {
        // The signs differ here, so the divisor is never 0. With dp = 3 and dq = -1, t is 0.75,
        // three quarters of the way from p to q.
        const float t = dp / (dp - dq);
        dst[m++] = {p.position + (q.position - p.position) * t, p.color + (q.color - p.color) * t,
                    p.uv + (q.uv - p.uv) * t};
      }
    }
    n = m;
    // Each plane's result is the next one's input, so after the loop the final polygon is in src.
    std::swap(src, dst);
  }
  for (int i = 0; i < n; ++i) out[i] = src[i];
  return n < 3 ? 0 : n;
}

int QuadFanStart(glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 p3) {
  const float sums[4] = {p0.x + p0.y, p1.x + p1.y, p2.x + p2.y, p3.x + p3.y};
  int least = 0;
  for (int i = 1; i < 4; ++i)
    if (sums[i] < sums[least]) least = i;
  // Corners 0 and 2 share one diagonal, 1 and 3 the other, so the parity names the split. It
  // follows the corner with the least x + y, wherever the list starts; on a tie the earlier corner
  // counts.
  return least & 1;
}

// Keeps the side where dot(p, normal) <= d. With normal (1, 0) and d = 5, an edge from x = 2 to x
// = 8 is cut at x = 5. `in` must not view `out`, which is written while later points are still
// being read.
int ClipHalfPlane(std::span<const glm::vec2> in, glm::vec2 normal, float d, glm::vec2 (&out)[kMaxClipPoints]) {
  const int n = static_cast<int>(in.size());
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const glm::vec2 p = in[i], q = in[(i + 1) % n];
    const float dp = d - glm::dot(p, normal), dq = d - glm::dot(q, normal);
    if (dp >= 0.0f && m < kMaxClipPoints) out[m++] = p;
    if ((dp >= 0.0f) != (dq >= 0.0f) && m < kMaxClipPoints) out[m++] = p + (q - p) * (dp / (dp - dq));
  }
  return m < 3 ? 0 : m;
}

}  // namespace kitout::draw
