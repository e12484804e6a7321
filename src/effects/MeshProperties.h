#pragma once
// MeshProperties: colour and texture overrides for one mesh renderer that leave its shared material
// untouched (designer data embedded in other components: job gates, the uniform checklist).
//
// Every apply reads the renderer's current overrides first, changes one property and writes them
// back, so overrides that other components set on the same renderer stay (a texture set elsewhere
// survives ApplyColor). The block is made on first use. A record without a renderer does nothing.
// Main thread only.
#include <optional>
#include <string>

#include "platform/data/Color.h"
#include "platform/engine/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace kitout {

class SceneObject;
class Transform;

struct MeshProperties {
  Ref<MeshRenderer> meshRenderer;
  Color color = colors::kWhite;
  std::string colorPropertyName = "_BaseColor";
  TexturePtr texture;
  std::string texturePropertyName = "_BaseMap";
  std::optional<MaterialPropertyBlock> _materialPropertyBlock;

  // The renderer's object and transform (nullptr without a renderer).
  kitout::SceneObject* SceneObject() const;
  kitout::Transform* Transform() const;

  // A new empty block filled with the renderer's current overrides.
  void Initialize();
  // Reads the renderer's overrides into the block / writes the block to the renderer.
  void GetMeshPropertyBlock();
  void SetMeshPropertyBlock();
  void ApplyAllProperties();
  void ApplyColor() { ApplyColor(color); }
  // `newColor` is applied, not stored in `color`.
  void ApplyColor(const Color& newColor);
  void ApplyTexture();
};

}  // namespace kitout
