// Button, Toggle and Slider: the small interactive elements.
#include <algorithm>
#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace kitout {

// Turns pointer input into button clicks, toggle flips and slider values. Pointer handlers check
// IsInteractable first, while Toggle::SetIsOn and Slider::Set do not. New state is stored before
// listeners run, so they read the current value, and setting an equal value notifies nobody.
void Button::Press() {
  if (IsInteractable()) m_onClick.Invoke();
}

void Toggle::SetIsOn(bool on) {
  if (m_isOn == on) return;
  m_isOn = on;
  m_onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!m_isOn);
}

float Slider::ClampValue(float v) const {
  // The limits may be given in reverse order, but std::clamp requires low before high.
  float lo = std::min(m_min, m_max), hi = std::max(m_min, m_max);
  v = std::clamp(v, lo, hi);
  if (m_wholeNumbers) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  // NaN never equals the stored value, so it would pass the check below and be stored.
  if (std::isnan(v)) return;
  float clamped = ClampValue(v);
  if (clamped == m_value) return;
  m_value = clamped;
  if (notify) m_onValueChanged.Invoke(m_value);
}

void Slider::SetMinValue(float v) {
  if (std::isnan(v)) return;
  m_min = v;
  // Applies the new limit to the current value, notifying listeners only if that changes it.
  Set(m_value, true);
}

void Slider::SetMaxValue(float v) {
  if (std::isnan(v)) return;
  m_max = v;
  Set(m_value, true);
}

void Slider::SetWholeNumbers(bool v) {
  m_wholeNumbers = v;
  Set(m_value, true);
}

float Slider::NormalizedValue() const {
  // An empty range would divide by zero.
  if (m_max == m_min) return 0.0f;
  return (m_value - m_min) / (m_max - m_min);
}

void Slider::SetNormalizedValue(float t) {
  if (std::isnan(t)) return;
  SetValue(m_min + (m_max - m_min) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::DragTo(const PointerEventData& e) {
  if (!IsInteractable()) return;
  auto* rect = GetComponent<RectTransform>();
  if (!rect) return;
  Canvas* canvas = Owner()->GetComponentInParent<Canvas>(true);
  glm::vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, e.position, canvas ? canvas->EventCamera() : nullptr,
                                                                local))
    return;
  UiRect r = rect->Rect();
  bool horizontal = m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft;
  float extent = horizontal ? r.width : r.height;
  if (extent <= 0.0f) return;
  // With r.x = -100, width 200 and local.x = 50, t is 0.75; the reversed directions turn that into
  // 0.25.
  float t = horizontal ? (local.x - r.x) / extent : (local.y - r.y) / extent;
  if (m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom) t = 1.0f - t;
  SetNormalizedValue(t);
}

}  // namespace kitout
