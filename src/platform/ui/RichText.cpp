/*
 * Keeps a tag-free copy of the label's text and measures that copy for layout. SetText refreshes
 * it, and the preferred sizes pass it to the shared measurer at the effective font size, which
 * with auto sizing is fitted to the current rectangle.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/UiSystem.h"

namespace kitout {

void RichText::SetText(std::string text) {
  m_text = std::move(text);
  StripTags(m_text, m_plain);
}

void RichText::StripTags(std::string_view in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '<') {
      const size_t close = in.find('>', i);
      // Drops everything up to the next '>', whatever it holds: "a<b>c" becomes "ac". A '<' that
      // is never closed stays as text.
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    out.push_back(in[i]);
  }
}

std::string_view RichText::FaceFile() const { return m_font ? std::string_view(m_font->FaceFile()) : std::string_view(); }

float RichText::EffectiveFontSize() const {
  if (!m_autoSizing) return m_fontSize;
  const RectTransform* rect = Rect();
  if (!rect) return m_fontSize;
  // Whole sizes inside the range; a range narrower than one whole size gives its lower end.
  const int lo = static_cast<int>(std::ceil(m_fontSizeMin));
  const int hi = static_cast<int>(std::floor(std::max(m_fontSizeMin, m_fontSizeMax)));
  // For example, 12.2 to 12.8 gives lo 13 and hi 12, so 12.2 is used.
  if (hi < lo) return m_fontSizeMin;
  return static_cast<float>(UiSystem::TextMeasure().BestFitSize(m_plain, FaceFile(), lo, hi, rect->Rect().Size(), m_wordWrapping));
}

float RichText::PreferredWidth() const { return UiSystem::TextMeasure().Measure(m_plain, FaceFile(), EffectiveFontSize()).x; }

float RichText::PreferredHeight() const {
  const RectTransform* rect = Rect();
  return PreferredHeightAt(rect ? rect->Rect().Size().x : TextMeasurer::kUnbounded);
}

float RichText::PreferredHeightAt(float width) const {
  // Without wrapping the height does not depend on the width offered.
  if (!m_wordWrapping) width = TextMeasurer::kUnbounded;
  return UiSystem::TextMeasure().Measure(m_plain, FaceFile(), EffectiveFontSize(), width).y;
}

}  // namespace kitout
