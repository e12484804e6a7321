#pragma once
// TextMeasurer: how big a string is in a font face at a size, and where its lines break. Layout
// groups (a label's preferred size) and best-fit labels measure through the run's measurer
// (UiSystem::TextMeasure()). The front-end plugs in one backed by the real fonts; until then, and in
// tests, FixedWidthTextMeasurer gives every character the same advance.
//
// Text is UTF-8. "\n" always breaks a line. With a finite maximum width, lines also break after the
// last space that keeps the line within it (the spaces at a break belong to no line); a word wider
// than the maximum on its own breaks between characters. Sizes are in the label's units (points,
// which are canvas units). A face is named by its font file (FontAsset::FaceFile; "" for the default face).
#include <cstddef>
#include <limits>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace kitout {

// One laid-out line: a byte range of the text and its width.
struct TextLine {
  size_t begin = 0;
  size_t end = 0;
  float width = 0.0f;
};

class TextMeasurer {
 public:
  static constexpr float kUnbounded = std::numeric_limits<float>::infinity();

  virtual ~TextMeasurer() = default;
  // Advance width of `text` set on one line (it holds no line break).
  virtual float LineWidth(std::string_view text, std::string_view face, float size) const = 0;
  // Distance from one baseline to the next.
  virtual float LineHeight(std::string_view face, float size) const = 0;

  // Fills `lines` (cleared first; keeps its capacity) with the lines of `text` within `maxWidth`.
  // An empty text is one empty line.
  void BreakLines(std::string_view text, std::string_view face, float size, float maxWidth,
                  std::vector<TextLine>& lines) const;
  // Width of the widest line and height of all lines.
  glm::vec2 Measure(std::string_view text, std::string_view face, float size, float maxWidth = kUnbounded) const;
  // The largest whole size in [minSize, maxSize] at which the text fits `box` (wrapped to its width
  // when `wrap`); minSize when none does.
  int BestFitSize(std::string_view text, std::string_view face, int minSize, int maxSize, glm::vec2 box,
                  bool wrap) const;

 private:
  mutable std::vector<TextLine> m_scratch;
};

// Every code point advances advanceRatio * size; lines are lineRatio * size apart. Faces are ignored.
class FixedWidthTextMeasurer final : public TextMeasurer {
 public:
  explicit FixedWidthTextMeasurer(float advanceRatio = 0.5f, float lineRatio = 1.2f)
      : m_advance(advanceRatio), m_line(lineRatio) {}
  float LineWidth(std::string_view text, std::string_view face, float size) const override;
  float LineHeight(std::string_view face, float size) const override;

 private:
  float m_advance;
  float m_line;
};

}  // namespace kitout
