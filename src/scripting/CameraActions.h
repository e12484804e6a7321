#pragma once
// Camera rig steps for the scripting package's action lists:
//   ActionCameraFollow / ActionCameraLookAt  a virtual camera's follow / look-at target becomes the
//                                            resolved object's transform (default: the player)
//   ActionCameraBlendStyle                  the brain's default blend between virtual cameras
//   ActionCameraComposerScreenOffset        the screen position of the camera's aiming composer
//   ActionCameraLens                        tweens the lens field of view to fieldOfView over
//                                           duration (finishes at once; the tween runs on)
// The composer and lens actions change nothing and hold the list one frame when the camera (or its
// composer) is missing. Main thread only.
#include <glm/glm.hpp>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraRigTypes.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/Ref.h"
#include "platform/script/Action.h"
#include "platform/script/TargetCharacter.h"

namespace kitout {

struct ActionCameraFollow : IAction {
  TargetCharacter targetObject;
  Ref<VirtualCamera> virtualCamera;
  bool InstantExecute(ActionContext& context) override;
};

struct ActionCameraLookAt : IAction {
  TargetCharacter targetObject;
  Ref<VirtualCamera> virtualCamera;
  bool InstantExecute(ActionContext& context) override;
};

struct ActionCameraBlendStyle : IAction {
  CameraBlendDefinition blend{CameraBlendDefinition::Style::EaseInOut, 2.0f};
  Ref<CameraBrain> cameraDirector;
  bool InstantExecute(ActionContext& context) override;
};

struct ActionCameraComposerScreenOffset : IAction {
  glm::vec2 screenOffset{0.5f, 0.5f};
  Ref<VirtualCamera> cameraOffset;
  bool InstantExecute(ActionContext& context) override;
};

struct ActionCameraLens : IAction {
  float duration = 1.0f;
  float fieldOfView = 60.0f;
  Ref<VirtualCamera> cameraOffset;
  bool InstantExecute(ActionContext& context) override;
};

}  // namespace kitout
