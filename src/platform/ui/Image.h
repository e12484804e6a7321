#pragma once
// Image: an interface picture (a sprite, or plain colour when none) with the fill settings the
// front-end uses to draw part of it.
#include <cstdint>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace kitout {

class Image final : public Graphic {
 public:
  enum class Type : int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod : int32_t { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

  const SpritePtr& GetSprite() const { return m_sprite; }
  void SetSprite(SpritePtr sprite) { m_sprite = std::move(sprite); }
  Type GetType() const { return m_type; }
  void SetType(Type t) { m_type = t; }
  FillMethod GetFillMethod() const { return m_fillMethod; }
  void SetFillMethod(FillMethod m) { m_fillMethod = m; }
  int32_t FillOrigin() const { return m_fillOrigin; }
  void SetFillOrigin(int32_t o) { m_fillOrigin = o; }
  bool FillClockwise() const { return m_fillClockwise; }
  void SetFillClockwise(bool v) { m_fillClockwise = v; }
  float FillAmount() const { return m_fillAmount; }
  // Kept inside 0..1; NaN is ignored.
  void SetFillAmount(float amount);
  bool PreserveAspect() const { return m_preserveAspect; }
  void SetPreserveAspect(bool v) { m_preserveAspect = v; }

  // Sizes the rectangle to the sprite's size in pixels (nothing without a sprite).
  void SetNativeSize();

 private:
  SpritePtr m_sprite;
  float m_fillAmount = 1.0f;
  int32_t m_fillOrigin = 0;
  Type m_type = Type::Simple;
  FillMethod m_fillMethod = FillMethod::Radial360;
  bool m_fillClockwise = true;
  bool m_preserveAspect = false;
};

}  // namespace kitout
