#pragma once
// TextureCache: SDL textures of the run's pictures, uploaded once per texture asset (RGBA8 pixels)
// and kept while the asset lives; a texture whose asset is gone is dropped at the next Prune.
#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/render/Sprite.h"

namespace kitout::draw {

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer) : m_renderer(renderer) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The SDL texture of a picture, or nullptr when it has no pixels (then drawn as plain colour).
  SDL_Texture* Of(const TexturePtr& texture);
  // Drops textures whose asset is gone.
  void Prune();
  size_t Count() const { return m_entries.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Texture> asset;
    const Texture* key;
    SDL_Texture* texture;
  };
  SDL_Renderer* m_renderer;
  std::vector<Entry> m_entries;
};

// Texture coordinates of a sprite's rect: u0, v0 (top), u1, v1 (bottom), as SDL wants them (rows
// from the top), for a sprite whose rect is measured from the bottom-left.
glm::vec4 SpriteUv(const Sprite& sprite);

}  // namespace kitout::draw
