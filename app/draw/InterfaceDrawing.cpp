// The interface half of SceneDrawer: canvases and their graphics.
#include <algorithm>
#include <cmath>

#include "draw/Geometry.h"
#include "draw/SceneDrawer.h"
#include "draw/TextureCache.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontAsset.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/ShineEffect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "sdl/TextRenderer.h"

namespace kitout::draw {
namespace {

constexpr float kPi = 3.14159265358979f;

// Clamping before the scale makes an out-of-range colour saturate instead of wrapping in the byte;
// 0.5 becomes lround(127.5) = 128.
uint8_t Channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The point where a ray from `c` at angle `a` leaves the rectangle.
glm::vec2 RayToRect(glm::vec2 c, float a, const UiRect& r) {
  // Takes the smallest distance to the sides the ray heads for. An axis the ray barely moves along
  // is skipped, which avoids dividing by almost zero. From (50, 50) in a 100 x 100 rectangle at
  // (0, 0), angle 0 tests just the right side: t = 50, giving (100, 50).
  const glm::vec2 d(std::cos(a), std::sin(a));
  float t = 1e30f;
  if (d.x > 1e-6f) t = std::min(t, (r.x + r.width - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (r.x - c.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (r.y + r.height - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (r.y - c.y) / d.y);
  // A start on or slightly past the side it heads for would give a negative distance through
  // rounding; the point then stays at `c`.
  return c + d * std::max(t, 0.0f);
}

// Horizontal (0 left .. 1 right) and vertical (1 top .. 0 bottom) proportions of a rich label.
glm::vec2 RichAlignment(const RichText& t) {
  // The bits are tested in order and the first match wins; a value with none of them ends up left
  // and bottom. For instance h = 4 gives x = 1 and v = 512 gives y = 0.5.
  const int32_t h = t.HorizontalAlignment(), v = t.VerticalAlignment();
  const float x = (h & 2) || (h & 32) ? 0.5f : (h & 4) ? 1.0f : 0.0f;
  const float y = (v & 256) || (v & 8192) ? 1.0f : (v & 512) || (v & 4096) ? 0.5f : 0.0f;
  return {x, y};
}

// The face a label is drawn with: its font's first face file, else the font's name (the text
// renderer maps the game's font type names), else the default.
std::string_view FaceOf(const FontAsset* font) {
  if (!font) return {};
  if (!font->FaceFile().empty()) return font->FaceFile();
  return font->Name();
}

}  // namespace

void StripTagsInto(const std::string& in, std::string& out) { RichText::StripTags(in, out); }

// Needs CollectInterface to have filled the list, and the graphics in it must still exist because
// they are dereferenced unchecked. The camera is stored first since ProjectUi picks its projection
// from it; null selects the overlay canvases. List order is kept, so later items cover earlier
// ones.
void SceneDrawer::DrawInterface(const Camera* camera) {
  m_uiCamera = camera;
  for (const UiItem& item : m_uiItems)
    if (item.camera == camera) DrawGraphic(*item.graphic, camera);
}

// Without a UiSystem the list stays empty and DrawInterface draws nothing.
void SceneDrawer::CollectInterface() {
  m_uiItems.clear();
  // The one draw order of the ui module (hit tests walk the same list).
  if (UiSystem* ui = UiSystem::Find())
    for (const UiDrawItem& item : ui->DrawOrder()) m_uiItems.push_back({item.graphic, item.camera});
}

// Maps a world point to window pixels with y down. `visible` is cleared on failure but not set on
// success, so a caller starts it at true and can share it over several points.
glm::vec2 SceneDrawer::ProjectUi(const glm::vec3& world, bool& visible) const {
  // Without a camera, world units are already pixels with y up, so just y is flipped: in a window
  // 600 high, y = 100 becomes 500.
  if (m_uiCamera == nullptr) return {world.x, static_cast<float>(m_height) - world.y};
  const glm::vec4 c = m_view.viewProjection * glm::vec4(world, 1.0f);
  // A point at or behind the camera plane has no usable perspective divide: the result would be
  // mirrored or huge.
  if (c.w <= 1e-6f) {
    visible = false;
    return {0.0f, 0.0f};
  }
  const float iw = 1.0f / c.w;
  // Maps -1..1 to the viewport, with the sign of y turned: (0, 0) is its middle and (1, 1) its top
  // right corner. m_view has to belong to the current camera.
  return {m_view.x + (c.x * iw * 0.5f + 0.5f) * m_view.w, m_view.y + (0.5f - c.y * iw * 0.5f) * m_view.h};
}

// The last step of every shape here: takes points in the element's local plane (z = 0), projects
// them and draws a triangle fan in one call. `uvs` may be null for untextured fills. The outline
// must be convex, or at least wholly visible from its first point.
void SceneDrawer::DrawLocalPolygon(const Transform& t, const glm::vec2* points, const glm::vec2* uvs, int count,
                                   const Color& color, SDL_Texture* texture) {
  if (count < 3) return;
  const glm::mat4& m = t.LocalToWorldMatrix();
  const SDL_Color c{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
  // Tested after rounding, so an alpha below about 0.002 also skips the work.
  if (c.a == 0) return;
  m_uiVertices.clear();
  m_uiIndices.clear();
  bool visible = true;
  for (int i = 0; i < count; ++i) {
    const glm::vec2 p = ProjectUi(glm::vec3(m * glm::vec4(points[i], 0.0f, 1.0f)), visible);
    SDL_Vertex v;
    v.position = {p.x, p.y};
    v.color = c;
    v.tex_coord = uvs ? SDL_FPoint{uvs[i].x, uvs[i].y} : SDL_FPoint{0.0f, 0.0f};
    m_uiVertices.push_back(v);
  }
  // One point behind the camera drops the whole polygon; its placeholder (0, 0) would otherwise
  // stretch triangles to the window's corner.
  if (!visible) return;
  const int start = count == 4 ? QuadFanStart(ScreenPoint(m_uiVertices[0]), ScreenPoint(m_uiVertices[1]),
                                              ScreenPoint(m_uiVertices[2]), ScreenPoint(m_uiVertices[3]))
                               : 0;
  // The modulo lets the fan start at point 1 and still close: with start 1 and 4 points the
  // triangles are 1, 2, 3 and 1, 3, 0.
  for (int k = 1; k + 1 < count; ++k) {
    m_uiIndices.push_back(start);
    m_uiIndices.push_back((start + k) % count);
    m_uiIndices.push_back((start + k + 1) % count);
  }
  SDL_RenderGeometry(m_renderer, texture, m_uiVertices.data(), count, m_uiIndices.data(),
                     static_cast<int>(m_uiIndices.size()));
}

// Works out alpha, slider state and offset once, then paints back to front: shadow, the graphic
// itself, shine. Changing that order changes what covers what.
void SceneDrawer::DrawGraphic(Graphic& g, const Camera* camera) {
  (void)camera;
  RectTransform* rect = g.Rect();
  if (!rect) return;
  const float alpha = g.EffectiveAlpha();
  if (alpha <= 0.0f) return;
  ++m_stats.graphics;
  const SceneObject* owner = g.Owner();
  const Transform& t = *owner->GetTransform();
  Color color = g.GetColor();
  // The effective alpha replaces the colour's own alpha; multiplying here would be a different
  // result.
  color.a = alpha;

  // A slider's fill and handle follow its value: the fill covers the value's part of its rectangle,
  // the handle sits at the value along its parent's rectangle.
  glm::vec2 offset(0.0f);
  // Stays 1 unless this graphic is the slider's fill; DrawImage takes anything below 1 as a
  // slider's cut.
  float fill = 1.0f;
  Slider::Direction fillDirection = Slider::Direction::LeftToRight;
  // The lookup also finds the slider for its background or labels, but just the fill and handle
  // rectangles are matched below, so the others are drawn unchanged.
  if (Slider* slider = owner->GetComponentInParent<Slider>(); slider && slider->IsActiveAndEnabled()) {
    const float value = slider->NormalizedValue();
    fillDirection = slider->GetDirection();
    const bool vertical = fillDirection == Slider::Direction::BottomToTop || fillDirection == Slider::Direction::TopToBottom;
    const bool reversed = fillDirection == Slider::Direction::RightToLeft || fillDirection == Slider::Direction::TopToBottom;
    if (slider->FillRect() == rect) {
      fill = value;
    } else if (slider->HandleRect() == rect) {
      if (RectTransform* area = rect->ParentRect()) {
        const UiRect pr = area->Rect();
        const float along = reversed ? 1.0f - value : value;
        // The handle's centre in its parent's space, comparable with the parent's rectangle. The
        // offset moves it along the slider's axis alone: with pr.x = -100, width 200 and value
        // 0.75 the target is 50, so a centre at 10 gives an offset of 40.
        const glm::vec2 centre = glm::vec2(t.LocalPosition()) + rect->Rect().Center();
        if (vertical) offset.y = pr.y + along * pr.height - centre.y;
        else offset.x = pr.x + along * pr.width - centre.x;
      }
    }
  }

  Image* image = dynamic_cast<Image*>(&g);
  const Shadow* shadow = owner->GetComponent<Shadow>();
  if (shadow && shadow->IsActiveAndEnabled()) {
    Color sc = shadow->EffectColor();
    // The shadow fades either with the graphic's whole alpha or with its canvas groups alone. An
    // effect alpha of 0.5 under a graphic alpha of 0.4 gives 0.2.
    sc.a *= shadow->UseGraphicAlpha() ? alpha : CanvasGroup::GroupAlpha(owner);
    // Built on the slider offset, so the shadow of a moved handle moves with it.
    const glm::vec2 shadowOffset = offset + shadow->EffectDistance();
    if (image) DrawImage(*image, t, *rect, shadowOffset, sc, true, fill, fillDirection);
    else DrawLabel(g, t, *rect, shadowOffset, sc);
  }
  // Whatever is not an Image goes to DrawLabel, which returns without drawing for types other than
  // Text and RichText.
  if (image) DrawImage(*image, t, *rect, offset, color, false, fill, fillDirection);
  else DrawLabel(g, t, *rect, offset, color);

  if (const ShineEffect* shine = owner->GetComponent<ShineEffect>(); shine && shine->IsActiveAndEnabled() && shine->IsPlaying())
    DrawShine(*shine, t, *rect, offset, alpha);
}

// First fits the rectangle to the sprite's proportions, then cuts it by the fill amount, then
// draws one of three shapes: a radial fan, a nine-part sliced picture or a plain quad. The order
// matters: the cut has to apply to the fitted rectangle.
void SceneDrawer::DrawImage(Image& image, const Transform& t, const RectTransform& rectTransform, glm::vec2 offset,
                            const Color& color, bool shadow, float sliderFill, Slider::Direction sliderDirection) {
  (void)shadow;
  UiRect r = rectTransform.Rect();
  r.x += offset.x;
  r.y += offset.y;
  const SpritePtr& sprite = image.GetSprite();
  SDL_Texture* texture = sprite ? m_textures->Of(sprite->GetTexture()) : nullptr;
  // Read below as left, top, right, bottom (x, y, z, w). Without a texture the polygon is filled
  // with the plain colour and the unit range has no effect.
  const glm::vec4 uv = sprite && texture ? SpriteUv(*sprite) : glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
  const glm::vec2 spriteSize = sprite ? sprite->Size() : glm::vec2(0.0f);
  if (image.PreserveAspect() && spriteSize.x > 0.0f && spriteSize.y > 0.0f) {
    const float aspect = spriteSize.x / spriteSize.y;
    // Compares the shapes to see which side has room to spare. A square sprite in a 200 x 100
    // rectangle: 2 > 1, so the width becomes 100 and x moves by 50 to stay centred.
    if (r.width / std::max(r.height, 1e-6f) > aspect) {
      const float w = r.height * aspect;
      r.x += (r.width - w) * 0.5f;
      r.width = w;
    } else {
      const float h = r.width / aspect;
      r.y += (r.height - h) * 0.5f;
      r.height = h;
    }
  }
  // Texture coordinates follow the whole picture's rectangle, so a partial fill shows part of it.
  const UiRect full = r;
  // Local y points up while the texture's top is uv.y, so the bottom of the rectangle (fy = 0)
  // maps to uv.w. A zero width or height yields 0 instead of a division by zero.
  auto uvAt = [&](glm::vec2 p) {
    const float fx = full.width != 0.0f ? (p.x - full.x) / full.width : 0.0f;
    const float fy = full.height != 0.0f ? (p.y - full.y) / full.height : 0.0f;
    return glm::vec2(uv.x + (uv.z - uv.x) * fx, uv.w + (uv.y - uv.w) * fy);
  };

  // A slider's fill shrinks along the slider's direction like a horizontal or vertical fill.
  float amount = 1.0f;
  Image::FillMethod method = Image::FillMethod::Horizontal;
  int32_t origin = 0;
  // A slider's cut takes precedence over the image's own fill settings; at a full slider value
  // those settings apply again.
  if (sliderFill < 1.0f) {
    amount = sliderFill;
    const bool vertical = sliderDirection == Slider::Direction::BottomToTop || sliderDirection == Slider::Direction::TopToBottom;
    method = vertical ? Image::FillMethod::Vertical : Image::FillMethod::Horizontal;
    // Origin 1 keeps the right or top part in the linear cut below, which is where these two
    // directions begin.
    origin = sliderDirection == Slider::Direction::RightToLeft || sliderDirection == Slider::Direction::TopToBottom ? 1 : 0;
  } else if (image.GetType() == Image::Type::Filled) {
    amount = image.FillAmount();
    method = image.GetFillMethod();
    origin = image.FillOrigin();
  }
  if (amount <= 0.0f) return;

  if (amount < 1.0f && (method == Image::FillMethod::Horizontal || method == Image::FillMethod::Vertical)) {
    if (method == Image::FillMethod::Horizontal) {
      const float w = r.width * amount;
      // Keeps the right part: width 100 and amount 0.25 move x by 75 and leave 25.
      if (origin == 1) r.x += r.width - w;
      r.width = w;
    } else {
      const float h = r.height * amount;
      if (origin == 1) r.y += r.height - h;
      r.height = h;
    }
  } else if (amount < 1.0f) {
    // Radial fills: a fan from the centre (360), an edge's middle (180) or a corner (90).
    glm::vec2 centre = r.Center();
    // Angles are in radians, measured anticlockwise from +x with y up.
    float start = 0.0f, sweep = 2.0f * kPi;
    // The mask keeps the table index within 0..3 whatever value the image holds; 5 reads entry 1.
    const int o = origin & 3;
    if (method == Image::FillMethod::Radial360) {
      static constexpr float kStarts[4] = {-0.5f, 0.0f, 0.5f, 1.0f};  // bottom, right, top, left (x pi)
      start = kStarts[o] * kPi;
    } else if (method == Image::FillMethod::Radial180) {
      sweep = kPi;
      static const glm::vec2 kCentres[4] = {{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
      static constexpr float kStarts[4] = {1.0f, 0.5f, 0.0f, 1.5f};  // bottom, left, top, right
      centre = {r.x + r.width * kCentres[o].x, r.y + r.height * kCentres[o].y};
      start = kStarts[o] * kPi;
    } else {
      sweep = 0.5f * kPi;
      static const glm::vec2 kCorners[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
      static constexpr float kStarts[4] = {0.5f, 0.0f, 1.5f, 1.0f};  // bottom-left, top-left, top-right, bottom-right
      centre = {r.x + r.width * kCorners[o].x, r.y + r.height * kCorners[o].y};
      start = kStarts[o] * kPi;
    }
    const float dir = image.FillClockwise() ? -1.0f : 1.0f;
    const float total = sweep * amount;
    // Room for the start ray, at most four corners and the end ray. Each entry is a turn from
    // `start` in the fill's direction, not an absolute angle.
    float angles[6];
    int count = 0;
    angles[count++] = 0.0f;
    const glm::vec2 corners[4] = {r.Min(), {r.x, r.y + r.height}, r.Max(), {r.x + r.width, r.y}};
    // The outline must bend at each rectangle corner the sweep passes. A clockwise 360 fill from
    // the top of a square at 0.25 has rays at 0 and pi/2 with the top right corner at pi/4, giving
    // centre, top middle, that corner and right middle.
    for (const glm::vec2& c : corners) {
      const glm::vec2 d = c - centre;
      // A corner fill has its centre on one of the corners, which has no direction from there.
      if (glm::dot(d, d) < 1e-8f) continue;
      float s = (std::atan2(d.y, d.x) - start) * dir;
      s = std::fmod(s, 2.0f * kPi);
      if (s < 0.0f) s += 2.0f * kPi;
      // The margins drop corners lying on the first or last ray, which would repeat a point; fmod
      // and the step before bring the turn into 0..2 pi.
      if (s > 1e-5f && s < total - 1e-5f) angles[count++] = s;
    }
    // Entry 0 is the start ray and stays first, so sorting begins at entry 1.
    for (int i = 2; i < count; ++i)  // at most four corners: insertion sort
      for (int k = i; k > 1 && angles[k - 1] > angles[k]; --k) std::swap(angles[k - 1], angles[k]);
    angles[count++] = total;
    glm::vec2 points[8], uvs[8];
    // The centre must come first: a 360 fill past half a turn is not convex, but its whole outline
    // is visible from the centre, so a fan from there still covers it correctly.
    points[0] = centre;
    for (int i = 0; i < count; ++i) points[i + 1] = RayToRect(centre, start + dir * angles[i], r);
    for (int i = 0; i <= count; ++i) uvs[i] = uvAt(points[i]);
    DrawLocalPolygon(t, points, uvs, count + 1, color, texture);
    return;
  }

  // A partly filled sliced image does not come here; it falls through to the plain quad with the
  // cut rectangle.
  if (image.GetType() == Image::Type::Sliced && sprite && sprite->HasBorder() && amount >= 1.0f) {
    DrawSliced(t, r, *sprite, uv, color, texture);
    return;
  }
  // Bottom left, top left, top right, bottom right: the coordinates below and the fan in
  // DrawLocalPolygon rely on going round the outline.
  const glm::vec2 quad[4] = {r.Min(), {r.x, r.y + r.height}, r.Max(), {r.x + r.width, r.y}};
  const glm::vec2 uvs[4] = {uvAt(quad[0]), uvAt(quad[1]), uvAt(quad[2]), uvAt(quad[3])};
  DrawLocalPolygon(t, quad, uvs, 4, color, texture);
}

// Cuts the rectangle and the texture by four lines each way and draws nine cells: corners keep
// their size, edges stretch along one axis, the middle along both.
void SceneDrawer::DrawSliced(const Transform& t, const UiRect& r, const Sprite& sprite, glm::vec4 uv,
                             const Color& color, SDL_Texture* texture) {
  // Borders keep their size in pixels (one canvas unit each); when the rectangle is smaller than
  // two borders they shrink together so the corners still meet.
  const glm::vec4 b = sprite.Border();  // left, bottom, right, top
  const glm::vec2 size = sprite.Size();
  float sx = 1.0f, sy = 1.0f;
  // With borders of 30 and 30 in a width of 40 the scale is 2/3; both inner lines meet at 20 and
  // the middle column vanishes.
  if (b.x + b.z > r.width && b.x + b.z > 0.0f) sx = r.width / (b.x + b.z);
  if (b.y + b.w > r.height && b.y + b.w > 0.0f) sy = r.height / (b.y + b.w);
  const float xs[4] = {r.x, r.x + b.x * sx, r.x + r.width - b.z * sx, r.x + r.width};
  const float ys[4] = {r.y, r.y + b.y * sy, r.y + r.height - b.w * sy, r.y + r.height};
  // Fractions of the sprite use the unshrunk borders, so a squeezed corner still shows its whole
  // picture: a border of 10 in a sprite 100 wide is 0.1.
  const float fu[4] = {0.0f, size.x > 0 ? b.x / size.x : 0.0f, size.x > 0 ? 1.0f - b.z / size.x : 1.0f, 1.0f};
  const float fv[4] = {0.0f, size.y > 0 ? b.y / size.y : 0.0f, size.y > 0 ? 1.0f - b.w / size.y : 1.0f, 1.0f};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      // Skips cells emptied by a zero border or by the shrinking above.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      const float u0 = uv.x + (uv.z - uv.x) * fu[i], u1 = uv.x + (uv.z - uv.x) * fu[i + 1];
      const float v0 = uv.w + (uv.y - uv.w) * fv[j], v1 = uv.w + (uv.y - uv.w) * fv[j + 1];  // v0 bottom
      const glm::vec2 quad[4] = {{xs[i], ys[j]}, {xs[i], ys[j + 1]}, {xs[i + 1], ys[j + 1]}, {xs[i + 1], ys[j]}};
      const glm::vec2 uvs[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
      DrawLocalPolygon(t, quad, uvs, 4, color, texture);
    }
  }
}

// Text is rendered at its final pixel size and its measures are divided by pixels per unit to
// place it in local space. Projection then brings each line's texture back to about its own size
// on screen.
void SceneDrawer::DrawLabel(Graphic& g, const Transform& t, const RectTransform& rectTransform, glm::vec2 offset,
                            const Color& color) {
  const std::string* source = nullptr;
  std::string_view face;
  float size = 0.0f;
  glm::vec2 align(0.0f, 1.0f);
  bool rtl = false, markup = false, wrap = true;
  if (auto* text = dynamic_cast<Text*>(&g)) {
    source = &text->GetText();
    face = FaceOf(text->Font().get());
    size = static_cast<float>(text->EffectiveFontSize());
    wrap = text->HorizontalOverflow() == HorizontalWrapMode::Wrap;
    align = {AnchorX(text->Alignment()), AnchorY(text->Alignment())};
    markup = text->SupportRichText();
  } else if (auto* rich = dynamic_cast<RichText*>(&g)) {
    source = &rich->PlainText();  // stripped when its text was set
    face = FaceOf(rich->Font().get());
    size = rich->EffectiveFontSize();
    align = RichAlignment(*rich);
    rtl = rich->IsRightToLeftText();
    wrap = rich->EnableWordWrapping();
  } else {
    return;
  }
  if (source->empty()) return;
  const std::string* plain = source;
  // The stripped copy lives in a shared member that the next label overwrites; from here on
  // `plain`, not `source`, is the text the line offsets refer to.
  if (markup && source->find('<') != std::string::npos) {
    StripTagsInto(*source, m_plainText);
    plain = &m_plainText;
  }

  // Pixels per unit of the element's local space, from the projection of a unit step.
  bool visible = true;
  const glm::mat4& m = t.LocalToWorldMatrix();
  const glm::vec2 p0 = ProjectUi(glm::vec3(m * glm::vec4(0, 0, 0, 1)), visible);
  const glm::vec2 p1 = ProjectUi(glm::vec3(m * glm::vec4(0, 1, 0, 1)), visible);
  const float ppu = glm::length(p1 - p0);
  // Also protects the divisions by ppu below from a zero or collapsed scale.
  if (!visible || ppu <= 1e-4f) return;
  // A font size of 14 on a canvas projected at 2 pixels per unit is rendered at 28.
  const int pixelSize = static_cast<int>(std::lround(size * ppu));
  if (pixelSize < 1) return;

  UiRect r = rectTransform.Rect();
  r.x += offset.x;
  r.y += offset.y;
  // Breaking is done in pixels, so the width is scaled to match pixelSize; mixing in local units
  // would break lines in the wrong places.
  m_measurer.BreakLines(*plain, face, static_cast<float>(pixelSize), wrap ? r.width * ppu : TextMeasurer::kUnbounded,
                        m_lines);
  const float lineHeight = m_text.LineHeight(face, static_cast<float>(pixelSize)) / ppu;
  const float blockHeight = lineHeight * static_cast<float>(m_lines.size());
  // Local y of the first line's top. In a rectangle 100 high at y = 0 with a block of 40, align.y
  // of 1, 0.5 and 0 gives 100, 70 and 40. A block taller than the rectangle spills over, on both
  // sides when centred.
  float top = r.y + r.height - (r.height - blockHeight) * (1.0f - align.y);
  for (const TextLine& line : m_lines) {
    const std::string_view text(plain->data() + line.begin, line.end - line.begin);
    const sdl::TextTexture tex = m_text.Line(text, face, pixelSize, rtl);
    if (tex.texture) {
      const float w = static_cast<float>(tex.width) / ppu, h = static_cast<float>(tex.height) / ppu;
      const float left = r.x + (r.width - w) * align.x;
      const glm::vec2 quad[4] = {{left, top - h}, {left, top}, {left + w, top}, {left + w, top - h}};
      static constexpr glm::vec2 kUvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
      DrawLocalPolygon(t, quad, kUvs, 4, color, tex.texture);
    }
    // Moves on even when a line had no texture, so it still takes up its height.
    top -= lineHeight;
  }
}

// The band is the part of the rectangle between two parallel lines across direction `d`, found by
// clipping against one half plane after the other.
void SceneDrawer::DrawShine(const ShineEffect& shine, const Transform& t, const RectTransform& rectTransform,
                            glm::vec2 offset, float alpha) {
  UiRect r = rectTransform.Rect();
  r.x += offset.x;
  r.y += offset.y;
  const float a = glm::radians(shine.Rotation());
  const glm::vec2 d(std::cos(a), std::sin(a));
  const glm::vec2 corners[4] = {r.Min(), {r.x, r.y + r.height}, r.Max(), {r.x + r.width, r.y}};
  float lo = 1e30f, hi = -1e30f;
  // Projecting the corners on `d` gives the rectangle's extent in that direction for any rotation.
  for (const glm::vec2& c : corners) {
    lo = std::min(lo, glm::dot(c, d));
    hi = std::max(hi, glm::dot(c, d));
  }
  const float span = hi - lo;
  // The width is a share of that extent. For an extent 0..100 and a share of 0.2, location 0 puts
  // the band at -20..0, 0.5 at 40..60 and 1 at 100..120.
  const float width = std::max(shine.Width(), 0.0f) * span;
  // The band enters fully outside one side and leaves fully outside the other.
  const float centre = lo - width * 0.5f + shine.Location() * (span + width);
  glm::vec2 once[kMaxClipPoints], twice[kMaxClipPoints];
  const int n1 = ClipHalfPlane(corners, d, centre + width * 0.5f, once);
  // The lower limit dot(p, d) >= centre - width / 2 is negated on both sides to fit the "<=" form
  // of ClipHalfPlane. A band outside the rectangle leaves fewer than three points, which
  // DrawLocalPolygon ignores.
  const int n2 = ClipHalfPlane(std::span<const glm::vec2>(once, static_cast<size_t>(n1)), -d, -(centre - width * 0.5f), twice);
  Color c = shine.GetColor();
  c.a *= alpha;
  DrawLocalPolygon(t, twice, nullptr, n2, c, nullptr);
}

}  // namespace kitout::draw
