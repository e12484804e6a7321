#pragma once
// SceneDrawer: draws the current run's scene models with an SDL renderer, in logical pixels of a
// canvas of the screen's size.
//
// A frame: every enabled camera in depth order (equal depths in the order they were enabled), each
//   - limited to its viewport (its rectangle of the screen);
//   - cleared to its background colour (a transparent background clears nothing, so the camera draws
//     over the cameras below it: the interface camera that shows 3D pieces over the road);
//   - drawing the renderers and particle systems on layers of its culling mask, back to front
//     (painter's order: sorting order first, then distance from the camera per face): meshes of the
//     unit shapes flat-shaded per face by the ambient colour plus the directional light, the material's
//     "_OutlineWidth" as an outline hull in "_OutlineColor" (black by default); sprites; polylines as
//     camera-facing strips; particles as camera-facing squares;
//   - then the interface canvases shown by that camera.
// Overlay canvases come last, over everything. Interface elements are drawn in the ui module's draw
// order: images (colour, fill amount, nine-slice), labels, drop shadows under their graphic, the shine
// band over it, group opacity, the slider's fill and handle.
//
// Buffers keep their capacity: once text is cached a frame allocates nothing.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Color.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextMeasure.h"
#include "sdl/SdlTextMeasurer.h"

namespace kitout {
class Camera;
class Graphic;
class Canvas;
class Image;
class MeshRenderer;
class SpriteRenderer;
class LineRenderer;
class ParticleSystem;
class Text;
class RichText;
class Transform;
class RectTransform;
class ShineEffect;
class Sprite;
struct UiRect;
}  // namespace kitout

namespace kitout::draw {

class TextureCache;

// The light the world is shaded with: the ambient colour plus the main directional light (its colour
// already times its intensity; direction is where the light travels, unit length).
struct SceneLight {
  glm::vec3 ambient;
  glm::vec3 color;
  glm::vec3 direction;
};
SceneLight CurrentSceneLight();

inline glm::vec2 ScreenPoint(const SDL_Vertex& v) { return {v.position.x, v.position.y}; }

// Removes rich-text markup (<b>, <color=#fff>, ...) from `in`: labels show the plain text.
void StripTagsInto(const std::string& in, std::string& out);

struct DrawStats {
  uint32_t cameras = 0;
  uint32_t polygons = 0;   // world polygons after culling and clipping
  uint32_t graphics = 0;   // interface elements drawn
  uint32_t batches = 0;    // SDL_RenderGeometry calls for the world
};

class SceneDrawer {
 public:
  SceneDrawer(SDL_Renderer* renderer, sdl::TextRenderer& text);
  ~SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  // Draws one frame of `width` x `height` logical pixels (the screen size) into the renderer's target.
  void DrawFrame(int width, int height);
  const DrawStats& Stats() const { return m_stats; }
  TextureCache& Textures() { return *m_textures; }

 private:
  struct Poly {
    int32_t order;
    float depth;
    uint32_t seq;
    uint32_t first;
    uint32_t count;
    SDL_Texture* texture;
  };
  // The camera being drawn: matrices and its viewport in logical pixels (top-left origin).
  struct View {
    const Camera* camera = nullptr;
    glm::mat4 viewProjection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    bool orthographic = false;
    float x = 0, y = 0, w = 1, h = 1;
    SceneLight light{};
  };

  void DrawCamera(Camera& camera);
  void CollectMesh(MeshRenderer& r);
  void CollectSprite(SpriteRenderer& r);
  void CollectLine(LineRenderer& r);
  void CollectParticles(ParticleSystem& p);
  // Clips a world polygon to the view and adds it (with per-point colours and texture coordinates).
  void AddWorldPolygon(const glm::vec3* points, const SDL_Color* colors, const glm::vec2* uvs, int count,
                       int32_t order, SDL_Texture* texture);
  void FlushWorld();

  // The interface elements of this frame in draw order, with the camera of their canvas.
  void CollectInterface();
  void DrawInterface(const Camera* camera);
  void DrawGraphic(Graphic& g, const Camera* camera);
  void DrawImage(Image& image, const Transform& t, const RectTransform& rect, glm::vec2 offset, const Color& color,
                 bool shadow, float sliderFill, Slider::Direction sliderDirection);
  void DrawLabel(Graphic& g, const Transform& t, const RectTransform& rect, glm::vec2 offset, const Color& color);
  void DrawSliced(const Transform& t, const UiRect& r, const Sprite& sprite, glm::vec4 uv, const Color& color,
                  SDL_Texture* texture);
  void DrawShine(const ShineEffect& shine, const Transform& t, const RectTransform& rect, glm::vec2 offset,
                 float alpha);
  // Interface polygons in the element's local space, drawn at once.
  void DrawLocalPolygon(const Transform& t, const glm::vec2* points, const glm::vec2* uvs, int count,
                        const Color& color, SDL_Texture* texture);
  glm::vec2 ProjectUi(const glm::vec3& world, bool& visible) const;

  SDL_Renderer* m_renderer;
  sdl::TextRenderer& m_text;
  sdl::SdlTextMeasurer m_measurer;
  std::unique_ptr<TextureCache> m_textures;
  View m_view;
  const Camera* m_uiCamera = nullptr;
  int m_width = 1, m_height = 1;
  DrawStats m_stats;

  std::vector<Camera*> m_cameras;
  std::vector<Poly> m_polys;
  std::vector<SDL_Vertex> m_polyVertices;
  std::vector<SDL_Vertex> m_batchVertices;
  std::vector<int> m_batchIndices;
  std::vector<glm::vec3> m_scratchPoints;
  std::vector<SDL_Vertex> m_uiVertices;
  std::vector<int> m_uiIndices;
  struct UiItem {
    Graphic* graphic;
    const Camera* camera;
  };
  std::vector<UiItem> m_uiItems;
  std::vector<TextLine> m_lines;
  std::string m_plainText;
  uint32_t m_seq = 0;
};

}  // namespace kitout::draw
