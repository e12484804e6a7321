/*
 * Turns a label's text, face and size into dimensions by asking the shared measurer. Both
 * preferred sizes go through EffectiveFontSize, so best fit changes them too.
 */
#include "platform/ui/Text.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/UiSystem.h"

namespace kitout {

std::string_view Text::FaceFile() const { return m_font ? std::string_view(m_font->FaceFile()) : std::string_view(); }

int32_t Text::EffectiveFontSize() const {
  if (!m_bestFit) return m_fontSize;
  const RectTransform* rect = Rect();
  // Best fit needs a box to fit into; without a rectangle the set font size stands.
  if (!rect) return m_fontSize;
  return UiSystem::TextMeasure().BestFitSize(m_text, FaceFile(), m_minSize, m_maxSize, rect->Rect().Size(),
                                             m_horizontalOverflow == HorizontalWrapMode::Wrap);
}

float Text::PreferredWidth() const {
  return UiSystem::TextMeasure().Measure(m_text, FaceFile(), static_cast<float>(EffectiveFontSize())).x;
}

float Text::PreferredHeight() const {
  const RectTransform* rect = Rect();
  return PreferredHeightAt(rect ? rect->Rect().Size().x : TextMeasurer::kUnbounded);
}

float Text::PreferredHeightAt(float width) const {
  // An infinite width makes the measurer break at newlines only, whatever width the caller passed.
  if (m_horizontalOverflow == HorizontalWrapMode::Overflow) width = TextMeasurer::kUnbounded;
  return UiSystem::TextMeasure().Measure(m_text, FaceFile(), static_cast<float>(EffectiveFontSize()), width).y;
}

}  // namespace kitout
