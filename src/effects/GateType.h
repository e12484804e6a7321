#pragma once
// GateType: the look of a job gate on the road: a job icon on a sprite display and two coloured
// meshes (the frame and the portal surface). When created it captures both renderers' current
// overrides; when it starts it applies both colours and shows the icon. Main thread only.
#include "effects/MeshProperties.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/SpriteRenderer.h"

namespace kitout {

class GateType : public Component {
 public:
  Ref<SpriteRenderer> jobSpriteRenderer;
  SpritePtr jobSprite;
  MeshProperties meshProperties;
  MeshProperties meshPortalProperties;

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace kitout
