/*
 * Keeps a renderer in the run's draw list while it is enabled and settles which material and
 * values it draws with. The first material slot is either shared or this renderer's own copy, and
 * m_ownsFirst records which.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RenderSystem.h"

namespace kitout {

const std::vector<Renderer*>& Renderer::ActiveRenderers() {
  // The function returns a reference, so the empty list must outlive the call.
  static const std::vector<Renderer*> none;
  const RenderSystem* s = RenderSystem::Find();
  return s ? s->renderers.All() : none;
}
void Renderer::OnEnable() { RenderSystem::Get().renderers.Add(this); }
void Renderer::OnDisable() { RenderSystem::Get().renderers.Remove(this); }

const MaterialPtr& Renderer::SharedMaterial() const {
  static const MaterialPtr none;
  return m_materials.empty() ? none : m_materials.front();
}

void Renderer::SetSharedMaterial(MaterialPtr m) {
  if (m_materials.empty()) m_materials.push_back(std::move(m));
  else m_materials.front() = std::move(m);
  // Makes the next GetMaterial copy again; otherwise its caller would edit the shared material.
  m_ownsFirst = false;
}

const MaterialPtr& Renderer::GetMaterial() {
  if (m_materials.empty()) {
    m_materials.push_back(std::make_shared<Material>("Default-Material"));
    m_ownsFirst = true;
  } else if (!m_ownsFirst) {
    const MaterialPtr& shared = m_materials.front();
    // A material named "Stone" becomes "Stone (Instance)"; a null slot gets a default material.
    // The clone is finished before the slot that `shared` refers to is overwritten.
    m_materials.front() = shared ? shared->Clone(shared->Name() + " (Instance)") : std::make_shared<Material>("Default-Material");
    m_ownsFirst = true;
  }
  return m_materials.front();
}

Color Renderer::EffectiveColor(std::string_view property) const {
  // An override wins even when its value equals the default.
  if (m_overrides.HasColor(property)) return m_overrides.GetColor(property);
  const MaterialPtr& m = SharedMaterial();
  return m ? m->Properties().GetColor(property, colors::kWhite) : colors::kWhite;
}

float Renderer::EffectiveFloat(std::string_view property) const {
  if (m_overrides.HasFloat(property)) return m_overrides.GetFloat(property);
  const MaterialPtr& m = SharedMaterial();
  return m ? m->GetFloat(property) : 0.0f;
}

TexturePtr Renderer::EffectiveTexture(std::string_view property) const {
  if (m_overrides.HasTexture(property)) return m_overrides.GetTexture(property);
  const MaterialPtr& m = SharedMaterial();
  return m ? m->GetTexture(property) : nullptr;
}

}  // namespace kitout
