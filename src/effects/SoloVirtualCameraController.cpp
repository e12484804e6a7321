/*
 * Points the camera brain's single solo slot at this component's camera, and empties the slot on
 * request and when the component is disabled or destroyed.
 */
#include "effects/SoloVirtualCameraController.h"

#include "platform/camera/CameraBrain.h"

namespace kitout {

void SoloVirtualCameraController::SetVirtualCameraAsSolo() { CameraBrain::SetSoloCamera(virtualCamera.Get()); }

void SoloVirtualCameraController::SetVirtualCameraAsSoloOff() { CameraBrain::SetSoloCamera(nullptr); }

void SoloVirtualCameraController::OnDisable() { SetVirtualCameraAsSoloOff(); }

void SoloVirtualCameraController::OnDestroy() { SetVirtualCameraAsSoloOff(); }

}  // namespace kitout
