#pragma once
// Slider: a value between a minimum and a maximum. The value is always inside the range (whole
// numbers when asked); a change runs the value-changed listeners with the new value. Changing the
// range re-clamps the value. A range given with minimum above maximum is used as if the two were
// swapped for clamping, so a value always exists. Dragging over the slider's rectangle sets the value
// from the pointer's position along the slider's direction.
#include <cstdint>

#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/data/CallbackList.h"

namespace kitout {

class RectTransform;

class Slider final : public Selectable {
 public:
  enum class Direction : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  float MinValue() const { return m_min; }
  void SetMinValue(float v);
  float MaxValue() const { return m_max; }
  void SetMaxValue(float v);
  bool WholeNumbers() const { return m_wholeNumbers; }
  void SetWholeNumbers(bool v);
  float Value() const { return m_value; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // The value as a fraction of the range (0 when the range is empty).
  float NormalizedValue() const;
  void SetNormalizedValue(float t);
  Direction GetDirection() const { return m_direction; }
  void SetDirection(Direction d) { m_direction = d; }
  CallbackList<float>& OnValueChanged() { return m_onValueChanged; }

  // Optional parts the front-end draws: the fill and the handle rectangles.
  RectTransform* FillRect() const { return m_fillRect.Get(); }
  void SetFillRect(RectTransform* r) { m_fillRect = r; }
  RectTransform* HandleRect() const { return m_handleRect.Get(); }
  void SetHandleRect(RectTransform* r) { m_handleRect = r; }

  void OnPointerDown(const PointerEventData& e) override { DragTo(e); }
  void OnDrag(const PointerEventData& e) override { DragTo(e); }

 private:
  float ClampValue(float v) const;
  void Set(float v, bool notify);
  void DragTo(const PointerEventData& e);

  CallbackList<float> m_onValueChanged;
  Ref<RectTransform> m_fillRect, m_handleRect;
  float m_min = 0.0f;
  float m_max = 1.0f;
  float m_value = 0.0f;
  Direction m_direction = Direction::LeftToRight;
  bool m_wholeNumbers = false;
};

}  // namespace kitout
