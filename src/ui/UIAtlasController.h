#pragma once
// UIAtlasController: the interface's pictures by name, from one designer-set picture atlas.
#include <string_view>

#include "core/LazySingleton.h"
#include "platform/ui/SpriteAtlas.h"

namespace kitout {

class UIAtlasController final : public LazySingleton<UIAtlasController> {
 public:
  SpriteAtlasPtr uiAtlas;

  // The picture of that name; nullptr for a missing atlas or an unknown name.
  SpritePtr GetSprite(std::string_view spriteName) const { return uiAtlas ? uiAtlas->GetSprite(spriteName) : nullptr; }
};

}  // namespace kitout
