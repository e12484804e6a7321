#pragma once
// Pictures.
//
// Texture: an image held in memory as RGBA8 pixels, rows from the top of the image down (the order of
// the PNG file), 4 bytes per pixel. The front-end uploads them; the models only read sizes and pixels.
//
// Sprite: a picture as the interface and sprite renderers use it: a region of a texture, a pivot, the
// pixels per world unit and nine-slice borders. Rects and borders are in texture pixels measured from
// the bottom-left corner of the texture.
//
// Both are shared assets (see Asset.h): Resources loads them from PNG files; code may make its own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/data/Asset.h"

namespace kitout {

class Texture final : public Asset {
 public:
  Texture() = default;
  // `pixels` must hold width * height * 4 bytes (RGBA8, top row first); other sizes leave the
  // texture empty (0 x 0).
  Texture(std::string name, int32_t width, int32_t height, std::vector<uint8_t> pixels = {});

  int32_t Width() const { return m_width; }
  int32_t Height() const { return m_height; }
  // Width * height * 4 bytes, or empty for a texture made with a size only.
  const std::vector<uint8_t>& Pixels() const { return m_pixels; }
  bool HasPixels() const { return !m_pixels.empty(); }
  // The RGBA bytes of the pixel at column x, row y counted from the top, packed as 0xRRGGBBAA;
  // 0 outside the image or without pixels.
  uint32_t PixelAt(int32_t x, int32_t y) const;
  // True for the generated picture that stands in for a file that could not be read.
  bool IsPlaceholder() const { return m_placeholder; }
  void SetPlaceholder(bool v) { m_placeholder = v; }

 private:
  int32_t m_width = 0;
  int32_t m_height = 0;
  std::vector<uint8_t> m_pixels;
  bool m_placeholder = false;
};

using TexturePtr = std::shared_ptr<const Texture>;

class Sprite final : public Asset {
 public:
  Sprite() = default;
  // rect: x, y, width, height in texture pixels (from the bottom-left); a zero-sized rect means the
  // whole texture. border: left, bottom, right, top in pixels, for nine-slice drawing.
  Sprite(std::string name, TexturePtr texture, glm::vec4 rect = glm::vec4(0.0f), glm::vec2 pivot = {0.5f, 0.5f},
         float pixelsPerUnit = 100.0f, glm::vec4 border = glm::vec4(0.0f));

  const TexturePtr& GetTexture() const { return m_texture; }
  const glm::vec4& Rect() const { return m_rect; }
  // Normalised inside the rect: (0, 0) bottom-left, (0.5, 0.5) the centre.
  const glm::vec2& Pivot() const { return m_pivot; }
  float PixelsPerUnit() const { return m_pixelsPerUnit; }
  const glm::vec4& Border() const { return m_border; }
  bool HasBorder() const { return m_border != glm::vec4(0.0f); }
  bool IsPlaceholder() const { return m_texture && m_texture->IsPlaceholder(); }

  glm::vec2 Size() const { return {m_rect.z, m_rect.w}; }
  // Size in world units when drawn by a sprite renderer at scale 1.
  glm::vec2 WorldSize() const {
    return m_pixelsPerUnit > 0.0f ? glm::vec2(m_rect.z, m_rect.w) / m_pixelsPerUnit : glm::vec2(0.0f);
  }

 private:
  TexturePtr m_texture;
  glm::vec4 m_rect{0.0f};
  glm::vec2 m_pivot{0.5f, 0.5f};
  float m_pixelsPerUnit = 100.0f;
  glm::vec4 m_border{0.0f};
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace kitout
