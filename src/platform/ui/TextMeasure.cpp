#include "platform/ui/TextMeasure.h"

#include <algorithm>

namespace kitout {
namespace {

// Bytes of the UTF-8 sequence that starts with `lead` (1 for a stray continuation byte, so broken
// text still advances).
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

size_t NextCodePoint(std::string_view text, size_t at) {
  return std::min(text.size(), at + SequenceLength(static_cast<unsigned char>(text[at])));
}

}  // namespace

float FixedWidthTextMeasurer::LineWidth(std::string_view text, std::string_view, float size) const {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); i = NextCodePoint(text, i)) ++count;
  return static_cast<float>(count) * m_advance * size;
}

float FixedWidthTextMeasurer::LineHeight(std::string_view, float size) const { return m_line * size; }

void TextMeasurer::BreakLines(std::string_view text, std::string_view face, float size, float maxWidth,
                              std::vector<TextLine>& lines) const {
  lines.clear();
  auto width = [&](size_t b, size_t e) { return LineWidth(text.substr(b, e - b), face, size); };
  size_t paragraph = 0;
  while (true) {
    const size_t newline = text.find('\n', paragraph);
    const size_t stop = newline == std::string_view::npos ? text.size() : newline;
    size_t begin = paragraph;
    if (!(maxWidth < kUnbounded) || width(begin, stop) <= maxWidth) {
      lines.push_back({begin, stop, width(begin, stop)});
    } else {
      // Greedy: take words while the line fits; the spaces at a break are dropped.
      while (begin < stop) {
        size_t end = begin;  // end of the last word that fits
        size_t scan = begin;
        while (scan < stop) {
          size_t wordEnd = scan;
          while (wordEnd < stop && text[wordEnd] == ' ') ++wordEnd;
          while (wordEnd < stop && text[wordEnd] != ' ') ++wordEnd;
          if (width(begin, wordEnd) > maxWidth) break;
          end = scan = wordEnd;
        }
        if (end == begin) {
          // Not even the first word fits: as many characters as fit, at least one.
          size_t cut = NextCodePoint(text, begin);
          for (size_t next = cut; next < stop; next = NextCodePoint(text, next)) {
            const size_t after = NextCodePoint(text, next);
            if (text[next] == ' ' || width(begin, after) > maxWidth) break;
            cut = after;
          }
          end = cut;
        }
        size_t trimmed = end;
        while (trimmed > begin && text[trimmed - 1] == ' ') --trimmed;
        lines.push_back({begin, trimmed, width(begin, trimmed)});
        begin = end;
        while (begin < stop && text[begin] == ' ') ++begin;
      }
      if (lines.empty() || lines.back().end < paragraph) lines.push_back({paragraph, paragraph, 0.0f});
    }
    if (newline == std::string_view::npos) break;
    paragraph = newline + 1;
  }
}

glm::vec2 TextMeasurer::Measure(std::string_view text, std::string_view face, float size, float maxWidth) const {
  BreakLines(text, face, size, maxWidth, m_scratch);
  float widest = 0.0f;
  for (const TextLine& line : m_scratch) widest = std::max(widest, line.width);
  return {widest, static_cast<float>(m_scratch.size()) * LineHeight(face, size)};
}

int TextMeasurer::BestFitSize(std::string_view text, std::string_view face, int minSize, int maxSize, glm::vec2 box,
                              bool wrap) const {
  minSize = std::max(minSize, 1);
  maxSize = std::max(maxSize, minSize);
  auto fits = [&](int size) {
    const glm::vec2 s = Measure(text, face, static_cast<float>(size), wrap ? box.x : kUnbounded);
    return s.x <= box.x + 1e-3f && s.y <= box.y + 1e-3f;
  };
  // Larger sizes never need less room, so the largest fitting size is found by bisection.
  int lo = minSize, hi = maxSize;
  if (!fits(lo)) return minSize;
  while (lo < hi) {
    const int mid = lo + (hi - lo + 1) / 2;
    if (fits(mid)) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return lo;
}

}  // namespace kitout
