#include "platform/render/Material.h"

namespace kitout {

void ShaderProperties::SetColor(std::string_view name, const Color& c) { Put(m_colors, name, c); }
void ShaderProperties::SetFloat(std::string_view name, float v) { Put(m_floats, name, v); }
void ShaderProperties::SetTexture(std::string_view name, std::string textureName) {
  Put(m_textures, name, std::move(textureName));
}

Color ShaderProperties::GetColor(std::string_view name, const Color& fallback) const {
  const Color* c = Find(m_colors, name);
  return c ? *c : fallback;
}

float ShaderProperties::GetFloat(std::string_view name, float fallback) const {
  const float* v = Find(m_floats, name);
  return v ? *v : fallback;
}

std::string ShaderProperties::GetTexture(std::string_view name) const {
  const std::string* t = Find(m_textures, name);
  return t ? *t : std::string();
}

void ShaderProperties::Clear() {
  // clear() keeps the capacity, so a block rewritten every frame does not allocate.
  m_colors.clear();
  m_floats.clear();
  m_textures.clear();
}

}  // namespace kitout
