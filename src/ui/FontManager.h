#pragma once
// FontManager: the game's three font families by FontType; the font assets are designer-set and found
// by name ("OdudaBold", "OdudaRegular", "OdudaSemiBold", the member names of FontType).
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/LazySingleton.h"
#include "platform/ui/FontAsset.h"

namespace kitout {

enum class FontType : int32_t { OdudaBold = 0, OdudaRegular = 1, OdudaSemiBold = 2 };

// The member name of a font type ("" for a value without one).
std::string_view FontTypeName(FontType fontType);

class FontManager final : public LazySingleton<FontManager> {
 public:
  std::vector<FontAssetPtr> fonts;

  // The first font whose name is the member name of fontType; nullptr when none is.
  FontAssetPtr GetFont(FontType fontType) const;
};

}  // namespace kitout
