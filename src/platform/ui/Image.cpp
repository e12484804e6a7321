/*
 * Bounds an image's fill amount and fits its rectangle to its sprite.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace kitout {

void Image::SetFillAmount(float amount) {
  // std::clamp would let NaN through, because every comparison with NaN is false.
  if (std::isnan(amount)) return;
  m_fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
  RectTransform* rect = Rect();
  if (!m_sprite || !rect) return;
  rect->SetSizeWithCurrentAnchors(0, m_sprite->Size().x);
  rect->SetSizeWithCurrentAnchors(1, m_sprite->Size().y);
}

}  // namespace kitout
