#pragma once
// Text: a plain interface label. The front-end lays out and draws the glyphs.
#include <cstdint>
#include <string>

#include "platform/ui/FontAsset.h"
#include "platform/ui/Graphic.h"

namespace kitout {

// Placement of content inside a rectangle (labels of plain text, children of layout groups).
enum class TextAnchor : int32_t {
  UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
  MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
  LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

// Horizontal (0, 0.5, 1) and vertical (1 top, 0.5, 0 bottom) proportions of an anchor.
inline float AnchorX(TextAnchor a) { return static_cast<float>(static_cast<int32_t>(a) % 3) * 0.5f; }
inline float AnchorY(TextAnchor a) { return 1.0f - static_cast<float>(static_cast<int32_t>(a) / 3) * 0.5f; }

class Text final : public Graphic {
 public:
  const std::string& GetText() const { return m_text; }
  void SetText(std::string text) { m_text = std::move(text); }
  // The font the front-end uses; none means its default.
  const FontAssetPtr& Font() const { return m_font; }
  void SetFont(FontAssetPtr font) { m_font = std::move(font); }
  int32_t FontSize() const { return m_fontSize; }
  void SetFontSize(int32_t size) { m_fontSize = size > 0 ? size : 1; }
  TextAnchor Alignment() const { return m_alignment; }
  void SetAlignment(TextAnchor a) { m_alignment = a; }
  bool SupportRichText() const { return m_supportRichText; }
  void SetSupportRichText(bool v) { m_supportRichText = v; }

 private:
  std::string m_text;
  FontAssetPtr m_font;
  int32_t m_fontSize = 14;
  TextAnchor m_alignment = TextAnchor::UpperLeft;
  bool m_supportRichText = true;
};

}  // namespace kitout
