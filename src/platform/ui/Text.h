#pragma once
// Text: a plain interface label. The front-end draws the glyphs; sizes come from the run's text
// measurer (UiSystem::TextMeasure()), so layout groups, best fit and the drawing agree.
//
// Preferred size (what a layout group gives the label when it controls its size): the width of the
// longest line without wrapping, and the height of the lines wrapped to the label's current width
// (not wrapped when horizontal overflow is allowed). With best fit the label is drawn at the largest
// size from resizeTextMinSize to resizeTextMaxSize at which its text fits its rectangle.
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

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

enum class HorizontalWrapMode : int32_t { Wrap = 0, Overflow = 1 };

class Text final : public Graphic {
 public:
  const std::string& GetText() const { return m_text; }
  void SetText(std::string text) { m_text = std::move(text); }
  // The font the front-end uses; none means its default.
  const FontAssetPtr& Font() const { return m_font; }
  void SetFont(FontAssetPtr font) { m_font = std::move(font); }
  // The file of the font's first face, which text measurers and drawers key faces by ("" for none:
  // the default face).
  std::string_view FaceFile() const;
  int32_t FontSize() const { return m_fontSize; }
  void SetFontSize(int32_t size) { m_fontSize = size > 0 ? size : 1; }
  TextAnchor Alignment() const { return m_alignment; }
  void SetAlignment(TextAnchor a) { m_alignment = a; }
  bool SupportRichText() const { return m_supportRichText; }
  void SetSupportRichText(bool v) { m_supportRichText = v; }
  HorizontalWrapMode HorizontalOverflow() const { return m_horizontalOverflow; }
  void SetHorizontalOverflow(HorizontalWrapMode m) { m_horizontalOverflow = m; }
  bool ResizeTextForBestFit() const { return m_bestFit; }
  void SetResizeTextForBestFit(bool v) { m_bestFit = v; }
  int32_t ResizeTextMinSize() const { return m_minSize; }
  void SetResizeTextMinSize(int32_t size) { m_minSize = size > 0 ? size : 1; }
  int32_t ResizeTextMaxSize() const { return m_maxSize; }
  void SetResizeTextMaxSize(int32_t size) { m_maxSize = size > 0 ? size : 1; }

  // The size the label is drawn at: the best-fit size when that is on, else FontSize().
  int32_t EffectiveFontSize() const;
  float PreferredWidth() const;
  float PreferredHeight() const;
  // The height of the text laid out in a rectangle of this width.
  float PreferredHeightAt(float width) const;
  glm::vec2 PreferredSize() const { return {PreferredWidth(), PreferredHeight()}; }

 private:
  std::string m_text;
  FontAssetPtr m_font;
  int32_t m_fontSize = 14;
  int32_t m_minSize = 10;
  int32_t m_maxSize = 40;
  TextAnchor m_alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode m_horizontalOverflow = HorizontalWrapMode::Wrap;
  bool m_supportRichText = true;
  bool m_bestFit = false;
};

}  // namespace kitout
