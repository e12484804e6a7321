#include "draw/TextureCache.h"

namespace kitout::draw {

TextureCache::~TextureCache() {
  for (Entry& e : m_entries)
    if (e.texture) SDL_DestroyTexture(e.texture);
}

SDL_Texture* TextureCache::Of(const Sprite& sprite) {
  const auto& texture = sprite.texture;
  if (!texture) return nullptr;
  for (const Entry& e : m_entries)
    if (e.key == texture.get() && !e.asset.expired()) return e.texture;
  // Pictures without pixels (sizes only) are drawn as plain colour.
  return nullptr;
}

void TextureCache::Prune() {
  std::erase_if(m_entries, [](const Entry& e) {
    if (!e.asset.expired()) return false;
    if (e.texture) SDL_DestroyTexture(e.texture);
    return true;
  });
}

}  // namespace kitout::draw
