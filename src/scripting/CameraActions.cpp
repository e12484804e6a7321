/*
 * Applies one camera change per action: follow or look-at target, default blend, composer offset
 * or lens. Camera references are resolved on each run and checked before use.
 */
#include "scripting/CameraActions.h"

#include "platform/engine/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace kitout {

bool ActionCameraFollow::InstantExecute(ActionContext& context) {
  VirtualCamera* camera = virtualCamera.Get();
  SceneObject* followed = targetObject.ResolveObject(context.Target());
  // A target that does not resolve is passed on as nullptr; the call is not skipped.
  if (camera) camera->SetFollow(followed ? followed->GetTransform() : nullptr);
  return true;
}

bool ActionCameraLookAt::InstantExecute(ActionContext& context) {
  VirtualCamera* camera = virtualCamera.Get();
  SceneObject* watched = targetObject.ResolveObject(context.Target());
  if (camera) camera->SetLookAt(watched ? watched->GetTransform() : nullptr);
  return true;
}

bool ActionCameraBlendStyle::InstantExecute(ActionContext& /*context*/) {
  if (CameraBrain* brain = cameraDirector.Get()) brain->SetDefaultBlend(blend);
  return true;
}

bool ActionCameraComposerScreenOffset::InstantExecute(ActionContext& /*context*/) {
  VirtualCamera* camera = cameraOffset.Get();
  VirtualCamera::Composer* composer = camera ? camera->GetComposer() : nullptr;
  if (!composer) return false;
  composer->screenX = screenOffset.x;
  composer->screenY = screenOffset.y;
  return true;
}

bool ActionCameraLens::InstantExecute(ActionContext& /*context*/) {
  VirtualCamera* camera = cameraOffset.Get();
  if (!camera) return false;
  // The tween calls both lambdas after this method has returned, so they hold a Ref by value and
  // test it on every call. A camera that is gone reads as 0 and is not written.
  const Ref<VirtualCamera> lens(camera);
  Tweens::To(
      camera, [lens] { return lens ? lens->Lens().fieldOfView : 0.0f; },
      [lens](float fov) {
        if (VirtualCamera* c = lens.Get()) c->Lens().fieldOfView = fov;
      },
      fieldOfView, duration);
  return true;
}

}  // namespace kitout
