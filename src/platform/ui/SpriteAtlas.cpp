/*
 * Stores sprites in a plain list scanned by exact name; replacing in place keeps names unique and
 * the order of the others unchanged.
 */
#include "platform/ui/SpriteAtlas.h"

namespace kitout {

bool SpriteAtlas::Add(SpritePtr sprite) {
  if (!sprite || sprite->Name().empty()) return false;
  for (auto& s : m_sprites)
    if (s->Name() == sprite->Name()) {
      s = std::move(sprite);
      return true;
    }
  m_sprites.push_back(std::move(sprite));
  return true;
}

SpritePtr SpriteAtlas::GetSprite(std::string_view name) const {
  for (const auto& s : m_sprites)
    if (s->Name() == name) return s;
  return nullptr;
}

}  // namespace kitout
