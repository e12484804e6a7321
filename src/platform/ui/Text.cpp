#include "platform/ui/Text.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/UiSystem.h"

namespace kitout {

int32_t Text::EffectiveFontSize() const {
  if (!m_bestFit) return m_fontSize;
  const RectTransform* rect = Rect();
  if (!rect) return m_fontSize;
  return UiSystem::TextMeasure().BestFitSize(m_text, m_font, m_minSize, m_maxSize, rect->Rect().Size(),
                                             m_horizontalOverflow == HorizontalWrapMode::Wrap);
}

float Text::PreferredWidth() const {
  return UiSystem::TextMeasure().Measure(m_text, m_font, static_cast<float>(EffectiveFontSize())).x;
}

float Text::PreferredHeight() const {
  const RectTransform* rect = Rect();
  return PreferredHeightAt(rect ? rect->Rect().Size().x : TextMeasurer::kUnbounded);
}

float Text::PreferredHeightAt(float width) const {
  if (m_horizontalOverflow == HorizontalWrapMode::Overflow) width = TextMeasurer::kUnbounded;
  return UiSystem::TextMeasure().Measure(m_text, m_font, static_cast<float>(EffectiveFontSize()), width).y;
}

}  // namespace kitout
