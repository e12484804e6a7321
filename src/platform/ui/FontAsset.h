#pragma once
// FontAsset: a font family for labels: its faces (a style name, a TrueType/OpenType file and the face
// index inside it) and its line spacing. The platform does not rasterise text; the front-end opens
// the face files. Resources loads fonts from a *.font.json file or straight from a .ttf/.otf/.ttc
// file (see docs/content-format.md); face files are checked to be font files when loaded.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Asset.h"

namespace kitout {

class FontAsset final : public Asset {
 public:
  struct Face {
    std::string style;  // "Regular", "Bold", ...
    std::string file;   // absolute path of the font file
    int32_t index = 0;  // face inside a collection (.ttc); 0 otherwise
    friend bool operator==(const Face&, const Face&) = default;
  };

  FontAsset() = default;
  FontAsset(std::string name, std::vector<Face> faces, float lineSpacing = 1.0f)
      : Asset(std::move(name)), m_faces(std::move(faces)), m_lineSpacing(lineSpacing) {}

  const std::vector<Face>& Faces() const { return m_faces; }
  // The face of that style (exact name), or nullptr.
  const Face* FindFace(std::string_view style) const;
  // The face of that style, else the first face; nullptr for a font without faces.
  const Face* FaceOrDefault(std::string_view style) const;
  // The first face's file ("" without faces).
  const std::string& FaceFile() const;
  // Multiple of the font size between baselines.
  float LineSpacing() const { return m_lineSpacing; }

 private:
  std::vector<Face> m_faces;
  float m_lineSpacing = 1.0f;
};

using FontAssetPtr = std::shared_ptr<const FontAsset>;

}  // namespace kitout
