#pragma once
// BloblShadowController: keeps a flat shadow object on the ground under its caster. Each frame a ray
// goes straight down from the caster (at most 100 units, against layerMask); on a hit the shadow sits
// 0.01 above the hit point with its up along the ground normal, grows from minScale to maxScale times
// its start scale over the first unit of height and fades from its material colour to MaxHeightColor
// over 6 units; without a hit it turns fully transparent and stays where it was. The colour goes
// through the shadow renderer's "_Color" override, so the shared material stays as it is.
// Main thread only.
#include "platform/data/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/render/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace kitout {

class BloblShadowController : public Component {
 public:
  static constexpr float kMaxRayDistance = 100.0f;
  static constexpr float kGroundOffset = 0.01f;
  static constexpr float kFullFadeHeight = 6.0f;
  static constexpr const char* kColorProperty = "_Color";

  Ref<Transform> shadowObject;
  float minScale = 1.0f;
  float maxScale = 1.5f;
  Color MaxHeightColor{0.0f, 0.0f, 0.0f, 0.0f};
  float refernceScale = 0.0f;
  Ref<Transform> myTransform;
  Ref<Renderer> meshRenderer;
  MaterialPropertyBlock materialPropertyBlock;
  Color originalColor = colors::kWhite;
  LayerMask layerMask;
  RaycastHit hit;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool m_started = false;
};

}  // namespace kitout
