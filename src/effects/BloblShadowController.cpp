/*
 * Keeps a shadow object on the ground below its caster. Start caches the renderer, colour and
 * reference scale that Update relies on; each Update then casts a ray downwards and places, scales
 * and tints the shadow, passing the colour through a property block instead of editing the shared
 * material.
 */
#include "effects/BloblShadowController.h"

#include <algorithm>

#include <glm/gtx/quaternion.hpp>

namespace kitout {

void BloblShadowController::Start() {
  Transform* shadow = shadowObject.Get();
  if (shadow) meshRenderer = shadow->Owner()->GetComponentInChildren<Renderer>(true);
  if (Renderer* renderer = meshRenderer.Get())
    originalColor = renderer->SharedMaterial() ? renderer->SharedMaterial()->GetColor() : colors::kWhite;
  materialPropertyBlock = MaterialPropertyBlock();
  myTransform = GetTransform();
  if (shadow) refernceScale = shadow->LocalScale().x;
  m_started = true;
}

void BloblShadowController::Update() {
  Transform* shadow = shadowObject.Get();
  Renderer* renderer = meshRenderer.Get();
  Transform* caster = myTransform.Get();
  if (!m_started || !shadow || !renderer || !caster) return;
  if (Physics::Raycast(caster->Position(), glm::vec3(0.0f, -1.0f, 0.0f), hit, kMaxRayDistance, layerMask)) {
    const float d = hit.distance;
    // With refernceScale 2, minScale 0.5 and maxScale 1.5, the scale is 1 at distance 0, 2 at 0.5
    // and 3 from 1 onwards.
    const float scale = minScale * refernceScale + (refernceScale * maxScale - minScale * refernceScale) * std::clamp(d, 0.0f, 1.0f);
    shadow->SetLocalScale(glm::vec3(scale, scale, 1.0f));
    shadow->SetPosition(hit.point + glm::vec3(0.0f, kGroundOffset, 0.0f));
    // Turns the up axis onto the surface normal, so the shadow tilts with slopes.
    shadow->SetRotation(glm::rotation(glm::vec3(0.0f, 1.0f, 0.0f), glm::normalize(hit.normal)));
    materialPropertyBlock.SetColor(kColorProperty, LerpColor(originalColor, MaxHeightColor, std::clamp(d / kFullFadeHeight, 0.0f, 1.0f)));
  } else {
    // Without ground in range only the colour changes; the transform keeps its last values.
    materialPropertyBlock.SetColor(kColorProperty, colors::kClear);
  }
  renderer->SetPropertyBlock(materialPropertyBlock);
}

}  // namespace kitout
