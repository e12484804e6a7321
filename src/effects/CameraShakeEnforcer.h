#pragma once
// CameraShakeEnforcer: a timed shake of a virtual camera through its noise amplitude gain. ShakeCamera
// sets the gain and (re)starts the timer; each frame the timer runs down by the frame's game time and
// in the first frame it reaches 0 the gain goes back to 0. A camera without noise gets it on the
// first shake. Without a camera set, the one on the same object is used. Main thread only.
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kitout {

class CameraShakeEnforcer : public Component {
 public:
  Ref<VirtualCamera> m_vCam;
  float shaketimer = 0.0f;
  float f_intensity = 2.0f;
  float f_time = 0.2f;

  void ShakeCamera() { ShakeCamera(f_intensity, f_time); }
  void ShakeCamera(float intensity, float time);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void SetGain(float gain);
};

}  // namespace kitout
