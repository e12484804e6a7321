#pragma once
// SoloVirtualCameraController: shows one virtual camera instead of all others while asked. The solo
// camera is one for the whole rig: switching it off (or disabling or destroying this component) clears
// it, whichever controller set it. Main thread only.
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kitout {

class SoloVirtualCameraController : public Component {
 public:
  Ref<VirtualCamera> virtualCamera;

  void SetVirtualCameraAsSolo();
  void SetVirtualCameraAsSoloOff();

 protected:
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace kitout
