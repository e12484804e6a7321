/*
 * Applies overrides as a read, change and write cycle on one block kept between calls;
 * ApplyAllProperties runs the cycle twice, once per property. The renderer is resolved anew at
 * each step, so one that is gone turns reads and writes into no-ops.
 */
#include "effects/MeshProperties.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace kitout {

SceneObject* MeshProperties::SceneObject() const {
  MeshRenderer* renderer = meshRenderer.Get();
  return renderer ? renderer->Owner() : nullptr;
}

Transform* MeshProperties::Transform() const {
  MeshRenderer* renderer = meshRenderer.Get();
  return renderer ? renderer->GetTransform() : nullptr;
}

void MeshProperties::Initialize() {
  // Replaces an existing block, so values it held are dropped before the read.
  _materialPropertyBlock.emplace();
  GetMeshPropertyBlock();
}

void MeshProperties::GetMeshPropertyBlock() {
  MeshRenderer* renderer = meshRenderer.Get();
  if (renderer && _materialPropertyBlock) renderer->GetPropertyBlock(*_materialPropertyBlock);
}

void MeshProperties::SetMeshPropertyBlock() {
  MeshRenderer* renderer = meshRenderer.Get();
  if (renderer && _materialPropertyBlock) renderer->SetPropertyBlock(*_materialPropertyBlock);
}

void MeshProperties::ApplyAllProperties() {
  ApplyColor();
  ApplyTexture();
}

void MeshProperties::ApplyColor(const Color& newColor) {
  if (!_materialPropertyBlock) Initialize();
  // Repeats the read on first use; it matters on later calls, when the renderer's overrides may
  // have changed.
  GetMeshPropertyBlock();
  _materialPropertyBlock->SetColor(colorPropertyName, newColor);
  SetMeshPropertyBlock();
}

void MeshProperties::ApplyTexture() {
  if (!_materialPropertyBlock) Initialize();
  GetMeshPropertyBlock();
  _materialPropertyBlock->SetTexture(texturePropertyName, texture);
  SetMeshPropertyBlock();
}

}  // namespace kitout
