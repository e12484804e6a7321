#pragma once
// TextureCache: SDL textures of the run's pictures, uploaded once per texture asset and kept while
// the asset lives (an asset that is gone is dropped at the next Prune).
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

  // The texture of a sprite's picture, or nullptr when it has no pixels (drawn as plain colour).
  SDL_Texture* Of(const Sprite& sprite);
  // Drops textures whose asset is gone.
  void Prune();
  size_t Count() const { return m_entries.size(); }

 private:
  struct Entry {
    std::weak_ptr<const void> asset;
    const void* key;
    SDL_Texture* texture;
  };
  SDL_Renderer* m_renderer;
  std::vector<Entry> m_entries;
};

}  // namespace kitout::draw
