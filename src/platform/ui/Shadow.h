#pragma once
// Shadow: a drop shadow the front-end draws under the graphic on the same object, offset by
// effectDistance (interface units) in effectColor.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/render/Color.h"

namespace kitout {

class Shadow : public Component {
 public:
  const Color& EffectColor() const { return m_color; }
  void SetEffectColor(const Color& c) { m_color = c; }
  const glm::vec2& EffectDistance() const { return m_distance; }
  void SetEffectDistance(glm::vec2 d) { m_distance = d; }
  bool UseGraphicAlpha() const { return m_useGraphicAlpha; }
  void SetUseGraphicAlpha(bool v) { m_useGraphicAlpha = v; }

 private:
  Color m_color{0.0f, 0.0f, 0.0f, 0.5f};
  glm::vec2 m_distance{1.0f, -1.0f};
  bool m_useGraphicAlpha = true;
};

}  // namespace kitout
