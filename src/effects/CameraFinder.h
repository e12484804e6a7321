#pragma once
// CameraFinder: finds cameras by tag; UICamera is the interface's own camera (tag "UICamera"), looked
// up on first use and again whenever the cached one is gone. Main thread only.
#include <string>

#include "platform/engine/Ref.h"
#include "platform/render/Camera.h"

namespace kitout {

class CameraFinder {
 public:
  static constexpr const char* kUICameraTag = "UICamera";

  static Camera* UICamera();
  // The first enabled camera (in the order cameras were enabled) whose object has `tag`; the main
  // camera when none has it.
  static Camera* GetCamera(const std::string& tag);

 private:
  // A weak reference, so a camera of an unloaded scene or an earlier run reads as missing.
  static inline Ref<Camera> _UICamera;
};

}  // namespace kitout
