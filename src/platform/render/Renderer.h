#pragma once
// Renderer: the base of everything drawn in the world. It has shared materials (changing a shared
// material changes every renderer that uses it), an own-material copy made on first request, and a
// per-renderer override block that the front-end applies on top of the material.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"

namespace kitout {

class Renderer : public Component {
 public:
  // The first shared material (nullptr when none).
  const MaterialPtr& SharedMaterial() const;
  void SetSharedMaterial(MaterialPtr m);
  const std::vector<MaterialPtr>& SharedMaterials() const { return m_materials; }
  void SetSharedMaterials(std::vector<MaterialPtr> m) { m_materials = std::move(m); m_ownsFirst = false; }
  // This renderer's own copy of its first material, made on first use (so changes to it stay here).
  // A renderer without a material gets a new default one.
  const MaterialPtr& GetMaterial();

  // Copies this renderer's overrides into `block` (replacing what it held).
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = m_overrides; }
  // Replaces this renderer's overrides with `block`.
  void SetPropertyBlock(const MaterialPropertyBlock& block) { m_overrides = block; }
  bool HasPropertyBlock() const { return !m_overrides.IsEmpty(); }
  // This renderer's overrides read in place (drawing reads them every frame without copying).
  const MaterialPropertyBlock& PropertyBlock() const { return m_overrides; }
  // What the front-end draws with, per property: this renderer's override when set, else its (own or
  // shared) first material's value, else the default (white for colours, 0, no texture). Alias names
  // ("_Color", "_MainTex") read the same values as the main ones.
  Color EffectiveColor(std::string_view property = Material::kColor) const;
  float EffectiveFloat(std::string_view property) const;
  TexturePtr EffectiveTexture(std::string_view property = Material::kMainTexture) const;

  int32_t SortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(int32_t order) { m_sortingOrder = order; }
  bool IsVisible() const { return IsActiveAndEnabled(); }

  // Enabled renderers on active objects, in the order they were enabled (the front-end's draw list).
  static const std::vector<Renderer*>& ActiveRenderers();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<MaterialPtr> m_materials;
  MaterialPropertyBlock m_overrides;
  int32_t m_sortingOrder = 0;
  bool m_ownsFirst = false;
};

}  // namespace kitout
