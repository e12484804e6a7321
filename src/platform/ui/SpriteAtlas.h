#pragma once
// SpriteAtlas: a named set of pictures looked up by name.
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Sprite.h"

namespace kitout {

class SpriteAtlas {
 public:
  SpriteAtlas() = default;
  explicit SpriteAtlas(std::string name) : m_name(std::move(name)) {}

  const std::string& Name() const { return m_name; }
  // Adds a sprite; one with the same name as an earlier one replaces it. A sprite without a name is
  // refused.
  bool Add(SpritePtr sprite);
  // The sprite of that name, or nullptr.
  SpritePtr GetSprite(std::string_view name) const;
  size_t SpriteCount() const { return m_sprites.size(); }
  const std::vector<SpritePtr>& GetSprites() const { return m_sprites; }

 private:
  std::string m_name;
  std::vector<SpritePtr> m_sprites;
};

}  // namespace kitout
