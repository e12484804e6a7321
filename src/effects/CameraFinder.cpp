/*
 * Scans the camera list by owner tag, falling back to the main camera, and keeps the UI camera's
 * result between calls.
 */
#include "effects/CameraFinder.h"

#include "platform/engine/SceneObject.h"

namespace kitout {

Camera* CameraFinder::UICamera() {
  if (!_UICamera) _UICamera = GetCamera(kUICameraTag);
  return _UICamera.Get();
}

Camera* CameraFinder::GetCamera(const std::string& tag) {
  for (Camera* camera : Camera::AllCameras())
    if (camera->Owner()->Tag() == tag) return camera;
  return Camera::Main();
}

}  // namespace kitout
