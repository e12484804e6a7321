#pragma once
// RichText: a label with markup, a font asset, a size in points and an alignment code. The alignment
// codes combine a horizontal bit (1 left, 2 centre, 4 right, 8 justified, 16 flush, 32 geometry
// centre) with a vertical one shifted by 8 (256 top, 512 middle, 1024 bottom, 2048 baseline,
// 4096 midline, 8192 capline): 4097 is midline-left, 4098 midline-centre, 514 middle-centre.
// The right-to-left flag asks the front-end to lay the text out from right to left.
//
// Markup tags ("<b>", "<color=#fff>", ...: a '<' up to the next '>') are not shown; the label is drawn
// and measured as its plain text, through the run's text measurer (UiSystem::TextMeasure()), as Text
// is: the preferred width is that of the longest line without wrapping, the preferred height that of
// the lines wrapped to the label's width (not wrapped when word wrapping is off), and with auto sizing
// the label is drawn at the largest whole size from fontSizeMin to fontSizeMax at which its plain
// text fits its rectangle.
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/ui/FontAsset.h"
#include "platform/ui/Graphic.h"

namespace kitout {

enum class TextAlignment : int32_t {
  TopLeft = 257, Top = 258, TopRight = 260, TopJustified = 264,
  Left = 513, Center = 514, Right = 516, Justified = 520,
  BottomLeft = 1025, Bottom = 1026, BottomRight = 1028, BottomJustified = 1032,
  BaselineLeft = 2049, Baseline = 2050, BaselineRight = 2052,
  MidlineLeft = 4097, Midline = 4098, MidlineRight = 4100,
  CaplineLeft = 8193, Capline = 8194, CaplineRight = 8196,
};

class RichText : public Graphic {
 public:
  static constexpr int32_t kHorizontalMask = 0xFF;
  static constexpr int32_t kVerticalMask = 0xFF00;

  const std::string& GetText() const { return m_text; }
  virtual void SetText(std::string text);
  // The text without its markup tags.
  const std::string& PlainText() const { return m_plain; }
  // `in` without its markup tags into `out` (cleared first): every '<' up to the next '>' goes; a '<'
  // with no '>' after it is kept as text.
  static void StripTags(std::string_view in, std::string& out);
  const FontAssetPtr& Font() const { return m_font; }
  void SetFont(FontAssetPtr font) { m_font = std::move(font); }
  // The file of the font's first face, which text measurers key faces by ("" for the default face).
  std::string_view FaceFile() const;
  float FontSize() const { return m_fontSize; }
  void SetFontSize(float size) { m_fontSize = size > 0.0f ? size : 1.0f; }
  // The range auto sizing picks from.
  float FontSizeMin() const { return m_fontSizeMin; }
  void SetFontSizeMin(float size) { m_fontSizeMin = size > 0.0f ? size : 1.0f; }
  float FontSizeMax() const { return m_fontSizeMax; }
  void SetFontSizeMax(float size) { m_fontSizeMax = size > 0.0f ? size : 1.0f; }
  TextAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TextAlignment a) { m_alignment = a; }
  int32_t HorizontalAlignment() const { return static_cast<int32_t>(m_alignment) & kHorizontalMask; }
  int32_t VerticalAlignment() const { return static_cast<int32_t>(m_alignment) & kVerticalMask; }
  bool IsRightToLeftText() const { return m_rightToLeft; }
  void SetIsRightToLeftText(bool v) { m_rightToLeft = v; }
  bool EnableWordWrapping() const { return m_wordWrapping; }
  void SetEnableWordWrapping(bool v) { m_wordWrapping = v; }
  bool EnableAutoSizing() const { return m_autoSizing; }
  void SetEnableAutoSizing(bool v) { m_autoSizing = v; }

  // The size the label is drawn at: the auto size when that is on (and the label has a rectangle),
  // else FontSize().
  float EffectiveFontSize() const;
  float PreferredWidth() const;
  float PreferredHeight() const;
  // The height of the text laid out in a rectangle of this width.
  float PreferredHeightAt(float width) const;
  glm::vec2 PreferredSize() const { return {PreferredWidth(), PreferredHeight()}; }

 private:
  std::string m_text;
  std::string m_plain;  // kept with the text, so measuring every frame strips nothing
  FontAssetPtr m_font;
  float m_fontSize = 36.0f;
  float m_fontSizeMin = 18.0f;
  float m_fontSizeMax = 72.0f;
  TextAlignment m_alignment = TextAlignment::TopLeft;
  bool m_rightToLeft = false;
  bool m_wordWrapping = true;
  bool m_autoSizing = false;
};

// The right-to-left variant: a rich label whose text is laid out from right to left, for languages
// written that way. It is a RichText in every other respect.
class RichTextRightToLeft final : public RichText {
 public:
  RichTextRightToLeft() { SetIsRightToLeftText(true); }
};

}  // namespace kitout
