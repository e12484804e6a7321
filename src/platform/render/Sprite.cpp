/*
 * Checks the pixel data handed to a texture, looks up single pixels and completes a sprite's rect
 * from its texture. A texture's buffer is either empty or exactly matches its size, which lets
 * PixelAt index it after bounds checks alone.
 */
#include "platform/render/Sprite.h"

namespace kitout {

Texture::Texture(std::string name, int32_t width, int32_t height, std::vector<uint8_t> pixels) : Asset(std::move(name)) {
  if (width <= 0 || height <= 0) return;
  // Widened to size_t before multiplying, so a large width times height does not overflow int32_t.
  const size_t expected = static_cast<size_t>(width) * static_cast<size_t>(height) * 4u;
  if (!pixels.empty() && pixels.size() != expected) return;
  m_width = width;
  m_height = height;
  m_pixels = std::move(pixels);
}

uint32_t Texture::PixelAt(int32_t x, int32_t y) const {
  if (m_pixels.empty() || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  // In a 4-pixel-wide image, column 2 of row 1 starts at byte (1 * 4 + 2) * 4 = 24.
  const uint8_t* p = m_pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4u;
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

Sprite::Sprite(std::string name, TexturePtr texture, glm::vec4 rect, glm::vec2 pivot, float pixelsPerUnit, glm::vec4 border)
    : Asset(std::move(name)), m_texture(std::move(texture)), m_rect(rect), m_pivot(pivot), m_pixelsPerUnit(pixelsPerUnit),
      m_border(border) {
  if (m_rect.z <= 0.0f && m_rect.w <= 0.0f && m_texture)
    m_rect = glm::vec4(0.0f, 0.0f, static_cast<float>(m_texture->Width()), static_cast<float>(m_texture->Height()));
}

}  // namespace kitout
