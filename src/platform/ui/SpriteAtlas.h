#pragma once
// SpriteAtlas: a set of pictures looked up by name (a shared asset; Resources loads *.atlas.json).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Sprite.h"

namespace kitout {

class SpriteAtlas final : public Asset {
 public:
  SpriteAtlas() = default;
  explicit SpriteAtlas(std::string name) : Asset(std::move(name)) {}

  // Adds a sprite under its name; one with the same name as an earlier one replaces it. A sprite
  // without a name is refused.
  bool Add(SpritePtr sprite);
  // The sprite of that name, or nullptr.
  SpritePtr GetSprite(std::string_view name) const;
  size_t SpriteCount() const { return m_sprites.size(); }
  const std::vector<SpritePtr>& GetSprites() const { return m_sprites; }

 private:
  std::vector<SpritePtr> m_sprites;
};

using SpriteAtlasPtr = std::shared_ptr<const SpriteAtlas>;

}  // namespace kitout
