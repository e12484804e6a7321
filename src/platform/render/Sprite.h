#pragma once
// Pictures: a Texture is a named image of a size in pixels (its pixels are the front-end's business);
// a Sprite is a named region of a texture with a pivot, as the interface and sprite renderers use.
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace kitout {

struct Texture {
  std::string name;
  int32_t width = 0;
  int32_t height = 0;
};

struct Sprite {
  std::string name;
  std::shared_ptr<const Texture> texture;
  glm::vec4 rect{0.0f};              // x, y, width, height in texture pixels (from the bottom-left)
  glm::vec2 pivot{0.5f, 0.5f};       // normalised inside rect
  float pixelsPerUnit = 100.0f;

  glm::vec2 Size() const { return {rect.z, rect.w}; }
  // Size in world units when drawn by a sprite renderer at scale 1.
  glm::vec2 WorldSize() const {
    return pixelsPerUnit > 0.0f ? glm::vec2(rect.z, rect.w) / pixelsPerUnit : glm::vec2(0.0f);
  }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace kitout
