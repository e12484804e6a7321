/*
 * Builds the Box2D fixtures of 2D colliders. The world is asked to attach a collider when it is
 * enabled and again after a change to its geometry or trigger state; CreateShapes maps the local
 * settings through the placement into body space and hands each shape to AddFixture. The fixtures
 * are kept in a list, which point tests and changes of friction or bounciness walk. Polygon
 * outlines are checked first, since a convex one can be a single fixture while others are cut into
 * triangles.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/physics/Physics2DMath.h"
#include "platform/physics/Physics2DWorld.h"
#include "platform/physics/PointerEvents.h"
#include "platform/physics/Rigidbody2D.h"

namespace kitout {

namespace {

// Box2D welds points closer than half its linear slop and refuses shapes of no area (an assert in
// its library), so shapes are checked against a margin above that first.
constexpr float kMinEdge = 4.0f * b2_linearSlop;
constexpr float kMinHalfExtent = b2_linearSlop;

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum: positive for counter-clockwise points, negative for clockwise; a unit square gives
// 1 or -1.
float SignedArea(const std::vector<glm::vec2>& p) {
  float a = 0.0f;
  for (size_t i = 0, n = p.size(); i < n; ++i) a += Cross(p[i], p[(i + 1) % n]);
  return 0.5f * a;
}

bool UsableConvex(const glm::vec2* p, int32_t n) {
  if (n < 3 || n > b2_maxPolygonVertices) return false;
  for (int32_t i = 0; i < n; ++i) {
    const glm::vec2 e = p[(i + 1) % n] - p[i];
    if (glm::dot(e, e) < kMinEdge * kMinEdge) return false;
    if (Cross(e, p[(i + 2) % n] - p[(i + 1) % n]) <= 0.0f) return false;  // counter-clockwise, strictly convex
  }
  return true;
}

// Points on an edge count as inside, so a vertex that touches a candidate ear also blocks it.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  return Cross(b - a, p - a) >= 0.0f && Cross(c - b, p - b) >= 0.0f && Cross(a - c, p - c) >= 0.0f;
}

// Splits a counter-clockwise simple outline into triangles by ear clipping.
void Triangulate(std::vector<glm::vec2> poly, std::vector<glm::vec2>& triangles) {
  // A backstop on the rounds: each one removes a corner or returns, so five points need at most
  // two of the 25 allowed.
  size_t guard = poly.size() * poly.size();
  while (poly.size() > 3 && guard-- > 0) {
    const size_t n = poly.size();
    bool clipped = false;
    for (size_t i = 0; i < n; ++i) {
      const glm::vec2 a = poly[(i + n - 1) % n], b = poly[i], c = poly[(i + 1) % n];
      if (Cross(b - a, c - b) <= 0.0f) continue;  // reflex corner
      bool ear = true;
      for (size_t j = 0; j < n && ear; ++j) {
        if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
        if (InTriangle(poly[j], a, b, c)) ear = false;
      }
      if (!ear) continue;
      triangles.insert(triangles.end(), {a, b, c});
      poly.erase(poly.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) return;  // self-intersecting: keep what was clipped
  }
  if (poly.size() == 3) triangles.insert(triangles.end(), poly.begin(), poly.end());
}

}  // namespace

// Scale first, then rotation, then origin: with scale 2, angle 0 and origin (3, 0), the point (1,
// 0) lands at (5, 0).
glm::vec2 Collider2D::Placement::Map(glm::vec2 p) const { return origin + Rotate(p * scale, angle); }

void Collider2D::OnEnable() {
  Physics2DWorld::Current().AttachCollider(this);
  PointerEvents::Install(*Engine::Current());
}

void Collider2D::OnDisable() {
  if (Physics2DWorld* w = Physics2DWorld::Find()) w->DetachCollider(this);
}

// A disabled collider only stores the new setting; OnEnable attaches it later with the values
// current then.
void Collider2D::Rebuild() {
  if (IsActiveAndEnabled()) Physics2DWorld::Current().AttachCollider(this);
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (m_isTrigger == trigger) return;
  m_isTrigger = trigger;
  Rebuild();
}

void Collider2D::SetOffset(glm::vec2 offset) {
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return;
  m_offset = offset;
  Rebuild();
}

void Collider2D::SetFriction(float friction) {
  // Set on the live fixtures directly, so no rebuild is needed; a value that is not finite becomes
  // the default 0.4.
  m_friction = std::isfinite(friction) ? std::max(friction, 0.0f) : 0.4f;
  for (b2Fixture* f : m_fixtures) f->SetFriction(m_friction);
}

void Collider2D::SetBounciness(float bounciness) {
  m_bounciness = std::isfinite(bounciness) ? std::clamp(bounciness, 0.0f, 1.0f) : 0.0f;
  for (b2Fixture* f : m_fixtures) f->SetRestitution(m_bounciness);
}

bool Collider2D::OverlapPoint(glm::vec2 point) const {
  for (b2Fixture* f : m_fixtures)
    if (f->TestPoint(ToB2(point))) return true;
  return false;
}

// The shape must point to a b2Shape. CreateFixture copies it, so callers may pass a local
// variable. The user data leads from a fixture back to its collider.
b2Fixture* Collider2D::AddFixture(b2Body* body, const void* shape) {
  b2FixtureDef def;
  def.shape = static_cast<const b2Shape*>(shape);
  def.density = 1.0f;
  def.friction = m_friction;
  def.restitution = m_bounciness;
  def.isSensor = m_isTrigger;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  b2Fixture* f = body->CreateFixture(&def);
  m_fixtures.push_back(f);
  return f;
}

void BoxCollider2D::SetSize(glm::vec2 size) {
  if (!std::isfinite(size.x) || !std::isfinite(size.y)) return;
  m_size = size;
  Rebuild();
}

void BoxCollider2D::CreateShapes(b2Body* body, const Placement& placement) {
  // Mirroring scales give negative products, hence the absolute value: size 2 at scale -3 gives 3.
  // The lower limit applied below keeps a flat box from becoming a shape of no area.
  const glm::vec2 half = glm::abs(m_size * placement.scale) * 0.5f;
  b2PolygonShape box;
  const glm::vec2 centre = placement.Map(Offset());
  box.SetAsBox(std::max(half.x, kMinHalfExtent), std::max(half.y, kMinHalfExtent), ToB2(centre), placement.angle);
  AddFixture(body, &box);
}

void CircleCollider2D::SetRadius(float radius) {
  if (!std::isfinite(radius)) return;
  m_radius = std::max(radius, 0.0f);
  Rebuild();
}

void CircleCollider2D::CreateShapes(b2Body* body, const Placement& placement) {
  b2CircleShape circle;
  circle.m_p = ToB2(placement.Map(Offset()));
  circle.m_radius = m_radius * std::max(std::abs(placement.scale.x), std::abs(placement.scale.y));
  AddFixture(body, &circle);
}

void PolygonCollider2D::SetPoints(std::vector<glm::vec2> points) {
  for (const glm::vec2& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  m_points = std::move(points);
  Rebuild();
}

void PolygonCollider2D::CreateShapes(b2Body* body, const Placement& placement) {
  if (m_points.size() < 3) return;
  std::vector<glm::vec2> outline;
  outline.reserve(m_points.size());
  for (const glm::vec2& p : m_points) outline.push_back(placement.Map(p + Offset()));
  const float area = SignedArea(outline);
  if (std::abs(area) < kMinEdge * kMinEdge) return;
  // UsableConvex and Triangulate both expect counter-clockwise order; a scale of (-1, 1) flips it.
  if (area < 0.0f) std::reverse(outline.begin(), outline.end());  // mirrored or clockwise
  // A piece that fails the check is skipped by itself, so one sliver triangle does not cost the
  // others.
  auto add = [&](const glm::vec2* p, int32_t n) {
    if (!UsableConvex(p, n)) return;
    b2Vec2 v[b2_maxPolygonVertices];
    for (int32_t i = 0; i < n; ++i) v[i] = ToB2(p[i]);
    b2PolygonShape shape;
    shape.Set(v, n);
    AddFixture(body, &shape);
  };
  if (UsableConvex(outline.data(), static_cast<int32_t>(outline.size()))) {
    add(outline.data(), static_cast<int32_t>(outline.size()));
    return;
  }
  std::vector<glm::vec2> triangles;
  Triangulate(outline, triangles);
  // Three points per triangle: an L-shaped outline of six points gives four triangles, so up to
  // four fixtures.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) add(&triangles[i], 3);
}

}  // namespace kitout
