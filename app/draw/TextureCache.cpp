/*
 * Uploads each picture on first request and finds it again by address, holding only a weak
 * reference, so the cache never keeps a picture alive itself.
 */
#include "draw/TextureCache.h"

namespace kitout::draw {

TextureCache::~TextureCache() {
  for (Entry& e : m_entries)
    if (e.texture) SDL_DestroyTexture(e.texture);
}

SDL_Texture* TextureCache::Of(const TexturePtr& texture) {
  if (!texture || !texture->HasPixels()) return nullptr;
  // The address alone is not enough: a new picture may be allocated where a dead one was, so the
  // entry's own asset must still live.
  for (const Entry& e : m_entries)
    if (e.key == texture.get() && !e.asset.expired()) return e.texture;
  SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture->Width(),
                                     texture->Height());
  if (t) {
    SDL_UpdateTexture(t, nullptr, texture->Pixels().data(), texture->Width() * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  }
  SDL_ClearError();
  // Failures are kept too (as no texture) so they are not retried every frame.
  m_entries.push_back({texture, texture.get(), t});
  return t;
}

void TextureCache::Prune() {
  std::erase_if(m_entries, [](const Entry& e) {
    if (!e.asset.expired()) return false;
    if (e.texture) SDL_DestroyTexture(e.texture);
    return true;
  });
}

glm::vec4 SpriteUv(const Sprite& sprite) {
  const TexturePtr& t = sprite.GetTexture();
  if (!t || t->Width() <= 0 || t->Height() <= 0) return {0.0f, 0.0f, 1.0f, 1.0f};
  const float tw = static_cast<float>(t->Width()), th = static_cast<float>(t->Height());
  const glm::vec4& r = sprite.Rect();
  // For a 100 by 100 texture and rect (10, 20, 30, 40), v0 is 1 - 60/100 = 0.4 and v1 is 0.8.
  return {r.x / tw, 1.0f - (r.y + r.w) / th, (r.x + r.z) / tw, 1.0f - r.y / th};
}

}  // namespace kitout::draw
