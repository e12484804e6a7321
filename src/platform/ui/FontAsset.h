#pragma once
// FontAsset: a named font for rich labels (a face file and its metrics), and the run's library of
// fonts by name. The front-end maps the face file to a real font.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kitout {

struct FontAsset {
  std::string name;
  std::string faceFile;     // e.g. "DejaVuSans-Bold.ttf"
  float lineSpacing = 1.0f;  // multiple of the font size
};

using FontAssetPtr = std::shared_ptr<const FontAsset>;

// Fonts of the current run by name; emptied when a new Engine starts.
class FontLibrary {
 public:
  // Adds or replaces the font of that name; a font without a name is refused.
  static bool Add(FontAssetPtr font);
  static FontAssetPtr Find(std::string_view name);
  static size_t Count();
};

}  // namespace kitout
