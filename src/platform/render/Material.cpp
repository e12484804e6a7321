/*
 * Stores named shader values and copies materials. Setters and getters go through Put and Find,
 * which canonicalise the name first, so an alias and its main name share one entry. Getters return
 * copies, so a later Put that regrows a list can't leave a caller with a dangling pointer.
 */
#include "platform/render/Material.h"

namespace kitout {

void ShaderProperties::SetColor(std::string_view name, const Color& c) { Put(m_colors, name, c); }
void ShaderProperties::SetFloat(std::string_view name, float v) { Put(m_floats, name, v); }
// The result is a view of a constant or of the argument itself, so it must not outlive the
// caller's string.
std::string_view ShaderProperties::CanonicalName(std::string_view name) {
  if (name == "_Color") return kBaseColor;
  if (name == "_MainTex") return kBaseMap;
  return name;
}

void ShaderProperties::SetTexture(std::string_view name, TexturePtr texture) { Put(m_textures, name, std::move(texture)); }

Color ShaderProperties::GetColor(std::string_view name, const Color& fallback) const {
  const Color* c = Find(m_colors, name);
  return c ? *c : fallback;
}

float ShaderProperties::GetFloat(std::string_view name, float fallback) const {
  const float* v = Find(m_floats, name);
  return v ? *v : fallback;
}

TexturePtr ShaderProperties::GetTexture(std::string_view name) const {
  const TexturePtr* t = Find(m_textures, name);
  return t ? *t : nullptr;
}

std::shared_ptr<Material> Material::Clone(std::string name) const {
  auto copy = std::make_shared<Material>(std::move(name), m_shader);
  copy->m_properties = m_properties;
  copy->m_renderQueue = m_renderQueue;
  return copy;
}

void ShaderProperties::Clear() {
  // clear() keeps the capacity, so a block rewritten every frame does not allocate.
  m_colors.clear();
  m_floats.clear();
  m_textures.clear();
}

}  // namespace kitout
