/*
 * Turns cameras, renderers and particles into batched screen triangles. DrawFrame gathers the
 * interface items, then runs DrawCamera for each camera, which fills m_view, has the Collect
 * methods pass world polygons to AddWorldPolygon, and calls FlushWorld before drawing that
 * camera's canvases. The Collect methods read m_view, so it must be complete before they run.
 * m_polys and m_polyVertices hold one camera's polygons at a time. No depth buffer is used: what
 * covers what rests on the sort in FlushWorld.
 */
#include "draw/SceneDrawer.h"

#include <algorithm>
#include <cmath>

#include "draw/Geometry.h"
#include "draw/TextureCache.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/ShineEffect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "sdl/TextRenderer.h"

namespace kitout::draw {
namespace {

constexpr const char* kOutlineWidth = "_OutlineWidth";
constexpr const char* kOutlineColor = "_OutlineColor";

uint8_t Channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(const Color& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// Layer n passes when bit n of the mask is set, so layer 5 needs the bit worth 32. The range check
// also keeps the shift valid.
bool OnMask(int32_t mask, const SceneObject* o) {
  const int32_t layer = o->Layer();
  return layer >= 0 && layer < 32 && (static_cast<uint32_t>(mask) >> layer & 1u) != 0;
}

// The light direction is where light travels, hence the minus; faces turned away get ambient
// alone. With base 0.5, ambient 0.2, light 1 and a dot product of 0.5, lit is 0.7 and the result
// 0.35. Values above 1 are cut later, in Channel.
Color Shade(const Color& base, const glm::vec3& normal, const SceneLight& light) {
  const float lambert = std::max(0.0f, glm::dot(normal, -light.direction));
  const glm::vec3 lit = light.ambient + light.color * lambert;
  return {base.r * lit.r, base.g * lit.g, base.b * lit.b, base.a};
}

}  // namespace

SceneLight CurrentSceneLight() {
  const Color a = RenderSettings::AmbientLight();
  const DirectionalLight sun = RenderSettings::MainLight();
  return {glm::vec3(a.r, a.g, a.b), glm::vec3(sun.color.r, sun.color.g, sun.color.b) * sun.intensity,
          glm::normalize(sun.direction)};
}

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, sdl::TextRenderer& text)
    : m_renderer(renderer), m_text(text), m_measurer(text), m_textures(std::make_unique<TextureCache>(renderer)) {}

// Defined here, where TextureCache is a complete type, because unique_ptr needs that to delete it.
// The cache destroys its SDL textures at this point, so the renderer must still exist.
SceneDrawer::~SceneDrawer() = default;

void SceneDrawer::DrawFrame(int width, int height) {
  m_width = std::max(width, 1);
  m_height = std::max(height, 1);
  m_stats = {};
  SDL_RenderSetClipRect(m_renderer, nullptr);
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
  SDL_RenderClear(m_renderer);
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);

  // Must come before the camera loop, since DrawCamera ends by drawing the items that belong to
  // its own camera.
  CollectInterface();
  // By depth, equal depths in the order they were enabled. An insertion sort: stable without the
  // temporary buffer std::stable_sort allocates, and there are only a few cameras.
  m_cameras.assign(Camera::AllCameras().begin(), Camera::AllCameras().end());
  for (size_t i = 1; i < m_cameras.size(); ++i)
    for (size_t k = i; k > 0 && m_cameras[k]->Depth() < m_cameras[k - 1]->Depth(); --k)
      std::swap(m_cameras[k], m_cameras[k - 1]);
  for (Camera* c : m_cameras) DrawCamera(*c);
  // The last camera leaves its viewport as the clip rectangle, which would cut off the overlay
  // canvases drawn next.
  SDL_RenderSetClipRect(m_renderer, nullptr);
  DrawInterface(nullptr);
  m_textures->Prune();
}

void SceneDrawer::DrawCamera(Camera& camera) {
  ++m_stats.cameras;
  const ViewRect pr = camera.PixelRect();
  m_view.camera = &camera;
  m_view.x = pr.x;
  m_view.w = pr.width;
  m_view.h = pr.height;
  // PixelRect measures y from the bottom, SDL from the top: with a height of 600, a viewport at y
  // 100 that is 200 tall starts at 600 - 300 = 300.
  m_view.y = static_cast<float>(m_height) - (pr.y + pr.height);
  if (m_view.w <= 0.0f || m_view.h <= 0.0f) return;
  const Transform* t = camera.Owner()->GetTransform();
  m_view.position = t->Position();
  m_view.forward = t->Forward();
  m_view.right = t->Right();
  m_view.up = t->Up();
  m_view.orthographic = camera.Orthographic();
  m_view.viewProjection = camera.ViewProjectionMatrix();
  m_view.light = CurrentSceneLight();

  const SDL_Rect clip{static_cast<int>(std::lround(m_view.x)), static_cast<int>(std::lround(m_view.y)),
                      static_cast<int>(std::lround(m_view.w)), static_cast<int>(std::lround(m_view.h))};
  SDL_RenderSetClipRect(m_renderer, &clip);
  const Color& bg = camera.BackgroundColor();
  // Filling the clip rectangle keeps the background inside this viewport; SDL_RenderClear would
  // wipe the whole target, including earlier cameras. A partly transparent colour is blended over
  // what they drew.
  if (bg.a > 0.0f) {
    const SDL_Color c = ToSdl(bg);
    SDL_SetRenderDrawBlendMode(m_renderer, bg.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(m_renderer, &clip);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
  }

  m_polys.clear();
  m_polyVertices.clear();
  m_seq = 0;
  const int32_t mask = camera.CullingMask();
  for (Renderer* r : Renderer::ActiveRenderers()) {
    if (!OnMask(mask, r->Owner())) continue;
    if (auto* mesh = dynamic_cast<MeshRenderer*>(r)) CollectMesh(*mesh);
    else if (auto* sprite = dynamic_cast<SpriteRenderer*>(r)) CollectSprite(*sprite);
    else if (auto* line = dynamic_cast<LineRenderer*>(r)) CollectLine(*line);
  }
  for (ParticleSystem* p : ParticleSystem::ActiveSystems())
    if (OnMask(mask, p->Owner())) CollectParticles(*p);
  FlushWorld();
  DrawInterface(&camera);
}

// Colours are carried as floats on the 0 to 255 scale so that clipping can interpolate them along
// with positions and texture coordinates. Null uvs give (0, 0) at every point. A polygon with
// fewer than 3 points or more than 24 is dropped whole.
void SceneDrawer::AddWorldPolygon(const glm::vec3* points, const SDL_Color* colors, const glm::vec2* uvs, int count,
                                  int32_t order, SDL_Texture* texture) {
  if (count < 3 || count > 24) return;
  ClipVertex clip[kMaxClipPoints];
  glm::vec3 centroid(0.0f);
  bool inside = true;
  for (int i = 0; i < count; ++i) {
    ClipVertex& v = clip[i];
    v.position = m_view.viewProjection * glm::vec4(points[i], 1.0f);
    v.color = glm::vec4(colors[i].r, colors[i].g, colors[i].b, colors[i].a);
    v.uv = uvs ? uvs[i] : glm::vec2(0.0f);
    centroid += points[i];
    const glm::vec4& c = v.position;
    // In clip space a point is in view when x, y and z all lie within -w to w. If every point
    // passes, the clipper is skipped. Otherwise clipping has to come before the division by w,
    // which would mirror points behind a perspective camera.
    inside = inside && std::abs(c.x) <= c.w && std::abs(c.y) <= c.w && std::abs(c.z) <= c.w;
  }
  centroid /= static_cast<float>(count);
  ClipVertex out[kMaxClipPoints];
  int n = count;
  const ClipVertex* src = clip;
  if (!inside) {
    n = ClipToFrustum(std::span<const ClipVertex>(clip, static_cast<size_t>(count)), out);
    if (n == 0) return;
    src = out;
  }
  // Taken from the centroid before clipping, so cutting a polygon at the viewport edge does not
  // change its place in the sort.
  const float depth = glm::dot(centroid - m_view.position, m_view.forward);
  m_polys.push_back({order, depth, m_seq++, static_cast<uint32_t>(m_polyVertices.size()), static_cast<uint32_t>(n), texture});
  for (int i = 0; i < n; ++i) {
    const glm::vec4& c = src[i].position;
    const float iw = 1.0f / c.w;
    SDL_Vertex v;
    // Maps -1..1 onto the viewport, with y flipped: for a viewport at x 100 and width 200, a
    // normalised x of 0.5 lands at 100 + 0.75 * 200 = 250.
    v.position.x = m_view.x + (c.x * iw * 0.5f + 0.5f) * m_view.w;
    v.position.y = m_view.y + (0.5f - c.y * iw * 0.5f) * m_view.h;
    const glm::vec4 col = glm::clamp(src[i].color, 0.0f, 255.0f);
    v.color = {static_cast<uint8_t>(std::lround(col.r)), static_cast<uint8_t>(std::lround(col.g)),
               static_cast<uint8_t>(std::lround(col.b)), static_cast<uint8_t>(std::lround(col.a))};
    v.tex_coord = {src[i].uv.x, src[i].uv.y};
    m_polyVertices.push_back(v);
  }
}

void SceneDrawer::CollectMesh(MeshRenderer& r) {
  const ShapeMesh& mesh = MeshOf(r.Shape());
  const Transform* t = r.Owner()->GetTransform();
  const glm::mat4& m = t->LocalToWorldMatrix();
  // Under uneven scale the plain matrix would tilt normals off their faces; the inverse transpose
  // keeps them perpendicular.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
  const Color base = r.EffectiveColor();
  const SceneLight& light = m_view.light;
  const int32_t order = r.SortingOrder();

  float outline = 0.0f;
  Color outlineColor = colors::kBlack;
  const MaterialPropertyBlock& block = r.PropertyBlock();
  const Material* material = r.SharedMaterial().get();
  // The renderer's own property block wins over the shared material, decided separately for width
  // and colour.
  if (block.HasFloat(kOutlineWidth)) outline = block.GetFloat(kOutlineWidth);
  else if (material) outline = material->GetFloat(kOutlineWidth);
  if (block.HasColor(kOutlineColor)) outlineColor = block.GetColor(kOutlineColor);
  else if (material && material->Properties().HasColor(kOutlineColor)) outlineColor = material->GetColor(kOutlineColor);
  outlineColor.a *= base.a;

  glm::vec3 world[24];
  SDL_Color colorsOut[24];
  const glm::vec3 scale = t->LossyScale();
  // The outline hull: the shape grown by the width on every side, of which only the faces turned
  // away are drawn, so it shows as a rim around the shape behind it.
  const glm::vec3 grow = outline > 0.0f ? (glm::abs(scale) + glm::vec3(2.0f * outline)) / glm::max(glm::abs(scale), glm::vec3(1e-6f))
                                        : glm::vec3(1.0f);
  for (int pass = outline > 0.0f ? 0 : 1; pass < 2; ++pass) {
    const bool hull = pass == 0;
    for (const Face& f : mesh.faces) {
      if (f.count > 24) continue;
      const glm::vec3 normal = glm::normalize(normalMatrix * f.normal);
      glm::vec3 centroid(0.0f);
      for (uint32_t i = 0; i < f.count; ++i) {
        const glm::vec3 local = mesh.points[f.first + i] * (hull ? grow : glm::vec3(1.0f));
        world[i] = glm::vec3(m * glm::vec4(local, 1.0f));
        centroid += world[i];
      }
      centroid /= static_cast<float>(f.count);
      const glm::vec3 toFace = m_view.orthographic ? m_view.forward : centroid - m_view.position;
      const bool facing = glm::dot(normal, toFace) < 0.0f;
      // Keeps the front faces of the shape and the back faces of the hull. Those back faces tend
      // to lie farther away, so the depth sort puts them underneath.
      if (facing == hull) continue;
      const SDL_Color c = ToSdl(hull ? outlineColor : Shade(base, normal, light));
      for (uint32_t i = 0; i < f.count; ++i) colorsOut[i] = c;
      AddWorldPolygon(world, colorsOut, nullptr, static_cast<int>(f.count), order, nullptr);
    }
  }
}

void SceneDrawer::CollectSprite(SpriteRenderer& r) {
  const SpritePtr& sprite = r.GetSprite();
  if (!sprite) return;
  const Transform* t = r.Owner()->GetTransform();
  const glm::mat4& m = t->LocalToWorldMatrix();
  const glm::vec2 size = sprite->WorldSize();
  // The pivot is a fraction of the size and sits at the local origin: pivot (0.5, 0.5) with size 2
  // by 1 spans (-1, -0.5) to (1, 0.5).
  const glm::vec2 lo = -sprite->Pivot() * size;
  const glm::vec2 hi = lo + size;
  glm::vec3 world[4] = {glm::vec3(m * glm::vec4(lo.x, lo.y, 0, 1)), glm::vec3(m * glm::vec4(lo.x, hi.y, 0, 1)),
                        glm::vec3(m * glm::vec4(hi.x, hi.y, 0, 1)), glm::vec3(m * glm::vec4(hi.x, lo.y, 0, 1))};
  SDL_Texture* texture = m_textures->Of(sprite->GetTexture());
  glm::vec4 uv = SpriteUv(*sprite);
  if (r.FlipX()) std::swap(uv.x, uv.z);
  if (r.FlipY()) std::swap(uv.y, uv.w);
  const glm::vec2 uvs[4] = {{uv.x, uv.w}, {uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}};
  const SDL_Color c = ToSdl(r.DrawColor());
  const SDL_Color colorsOut[4] = {c, c, c, c};
  AddWorldPolygon(world, colorsOut, uvs, 4, r.SortingOrder(), texture);
}

void SceneDrawer::CollectLine(LineRenderer& r) {
  const int32_t count = r.PositionCount();
  if (count < 2) return;
  m_scratchPoints.clear();
  for (int32_t i = 0; i < count; ++i) m_scratchPoints.push_back(r.WorldPosition(i));
  if (r.Loop()) m_scratchPoints.push_back(m_scratchPoints.front());
  // The total includes the closing segment of a loop. Width and colour follow the share of this
  // length covered so far: segments of 1 and 3 units run from 0 to 0.25 and from 0.25 to 1.
  float total = 0.0f;
  for (size_t i = 1; i < m_scratchPoints.size(); ++i) total += glm::length(m_scratchPoints[i] - m_scratchPoints[i - 1]);
  const Color tint = r.EffectiveColor();
  float along = 0.0f;
  for (size_t i = 1; i < m_scratchPoints.size(); ++i) {
    const glm::vec3 a = m_scratchPoints[i - 1], b = m_scratchPoints[i];
    const float length = glm::length(b - a);
    if (length <= 0.0f) continue;
    const float t0 = total > 0.0f ? along / total : 0.0f;
    along += length;
    const float t1 = total > 0.0f ? along / total : 1.0f;
    const glm::vec3 toCamera = m_view.orthographic ? -m_view.forward : m_view.position - (a + b) * 0.5f;
    glm::vec3 side = glm::cross(b - a, toCamera);
    // A segment pointing straight at the camera gives a near-zero cross product, which cannot be
    // normalised, so the camera's up vector takes its place.
    if (glm::dot(side, side) < 1e-12f) side = m_view.up;
    side = glm::normalize(side);
    const float w0 = (r.StartWidth() + (r.EndWidth() - r.StartWidth()) * t0) * 0.5f;
    const float w1 = (r.StartWidth() + (r.EndWidth() - r.StartWidth()) * t1) * 0.5f;
    const glm::vec3 quad[4] = {a - side * w0, a + side * w0, b + side * w1, b - side * w1};
    const SDL_Color c0 = ToSdl(MultiplyColor(LerpColor(r.StartColor(), r.EndColor(), t0), tint));
    const SDL_Color c1 = ToSdl(MultiplyColor(LerpColor(r.StartColor(), r.EndColor(), t1), tint));
    const SDL_Color colorsOut[4] = {c0, c0, c1, c1};
    AddWorldPolygon(quad, colorsOut, nullptr, 4, r.SortingOrder(), nullptr);
  }
}

void SceneDrawer::CollectParticles(ParticleSystem& p) {
  // Local particles follow their system's transform, while the others already hold world
  // positions. The transform's scale moves local centres but does not change the size of the
  // squares.
  const bool local = p.Main().simulationSpace == ParticleSystemSimulationSpace::Local;
  const glm::mat4& m = p.Owner()->GetTransform()->LocalToWorldMatrix();
  for (const Particle& particle : p.Particles()) {
    const glm::vec3 centre = local ? glm::vec3(m * glm::vec4(particle.position, 1.0f)) : particle.position;
    const float h = particle.size * 0.5f;
    const glm::vec3 r = m_view.right * h, u = m_view.up * h;
    const glm::vec3 quad[4] = {centre - r - u, centre - r + u, centre + r + u, centre + r - u};
    const SDL_Color c = ToSdl(particle.color);
    const SDL_Color colorsOut[4] = {c, c, c, c};
    AddWorldPolygon(quad, colorsOut, nullptr, 4, 0, nullptr);
  }
}

void SceneDrawer::FlushWorld() {
  std::sort(m_polys.begin(), m_polys.end(), [](const Poly& a, const Poly& b) {
    // The sequence number settles exact ties: std::sort is not stable, so without it faces at
    // equal depth could change places between frames.
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.seq < b.seq;
  });
  m_stats.polygons += static_cast<uint32_t>(m_polys.size());
  size_t i = 0;
  while (i < m_polys.size()) {
    SDL_Texture* texture = m_polys[i].texture;
    m_batchVertices.clear();
    m_batchIndices.clear();
    // Only neighbours in sorted order share a batch, since pulling in a matching texture from
    // further along would break the painter's order: textures A, A, B, A make three batches.
    for (; i < m_polys.size() && m_polys[i].texture == texture; ++i) {
      const Poly& p = m_polys[i];
      const int base = static_cast<int>(m_batchVertices.size());
      const SDL_Vertex* v = m_polyVertices.data() + p.first;
      m_batchVertices.insert(m_batchVertices.end(), v, v + p.count);
      const int n = static_cast<int>(p.count);
      // A quad fans from the corner QuadFanStart picks from its screen points, other polygons from
      // point 0. With start 1, a quad gives triangles 1-2-3 and 1-3-0.
      const int start = n == 4 ? QuadFanStart(ScreenPoint(v[0]), ScreenPoint(v[1]), ScreenPoint(v[2]), ScreenPoint(v[3])) : 0;
      for (int k = 1; k + 1 < n; ++k) {
        m_batchIndices.push_back(base + start);
        m_batchIndices.push_back(base + (start + k) % n);
        m_batchIndices.push_back(base + (start + k + 1) % n);
      }
    }
    if (!m_batchIndices.empty()) {
      SDL_RenderGeometry(m_renderer, texture, m_batchVertices.data(), static_cast<int>(m_batchVertices.size()),
                         m_batchIndices.data(), static_cast<int>(m_batchIndices.size()));
      ++m_stats.batches;
    }
  }
}

}  // namespace kitout::draw
