#pragma once
// SpriteRenderer: draws a sprite in the world, tinted by its colour and by the renderer's main colour
// (material and override), at the sprite's world size.
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace kitout {

class SpriteRenderer final : public Renderer {
 public:
  const SpritePtr& GetSprite() const { return m_sprite; }
  void SetSprite(SpritePtr s) { m_sprite = std::move(s); }
  const Color& GetColor() const { return m_color; }
  void SetColor(const Color& c) { m_color = c; }
  // The tint the front-end draws with: the sprite colour times EffectiveColor().
  Color DrawColor() const { return MultiplyColor(m_color, EffectiveColor()); }
  bool FlipX() const { return m_flipX; }
  void SetFlipX(bool v) { m_flipX = v; }
  bool FlipY() const { return m_flipY; }
  void SetFlipY(bool v) { m_flipY = v; }

 private:
  SpritePtr m_sprite;
  Color m_color = colors::kWhite;
  bool m_flipX = false, m_flipY = false;
};

}  // namespace kitout
