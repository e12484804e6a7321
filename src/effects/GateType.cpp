/*
 * Initializes both mesh blocks in Awake, then colours them in Start, where a missing icon display
 * skips only the sprite.
 */
#include "effects/GateType.h"

namespace kitout {

void GateType::Awake() {
  meshProperties.Initialize();
  meshPortalProperties.Initialize();
}

void GateType::Start() {
  meshProperties.ApplyColor();
  meshPortalProperties.ApplyColor();
  if (SpriteRenderer* display = jobSpriteRenderer.Get()) display->SetSprite(jobSprite);
}

}  // namespace kitout
