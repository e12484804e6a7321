#pragma once
// CameraSystem: the camera rig's part of the frame and its state of one run: the enabled virtual
// cameras (in the order they were enabled), the enabled brains and the solo camera. Added to the
// engine by the first virtual camera or brain, it goes with the run.
//
// In AfterLateUpdate, after every component's LateUpdate (so after all movement of the frame), each
// brain places its real camera; PostLateUpdate components then see the final camera.
#include <cstdint>

#include "platform/engine/EnabledList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

namespace kitout {

class CameraBrain;
class VirtualCamera;

class CameraSystem final : public EngineSystem {
 public:
  int32_t Order() const override { return SystemOrder::Camera; }
  void AfterLateUpdate() override;

  // The current engine's system, added on first use (there must be an Engine).
  static CameraSystem& Get();
  // The current engine's system if it has one.
  static CameraSystem* Find();

  EnabledList<VirtualCamera> virtualCameras;
  EnabledList<CameraBrain> brains;
  Ref<VirtualCamera> solo;
  uint64_t activationSerial = 0;  // the last one given to a virtual camera
};

}  // namespace kitout
