#pragma once
// CameraBrain: sits on the real camera and, after all movement of the frame (after every LateUpdate,
// in CameraSystem's AfterLateUpdate), places it as the live virtual camera asks. When the live camera changes it blends from the view shown so far
// to the new camera with the default blend (style and time); a cut or a blend of no time switches at
// once. While a solo camera is set (class-level, for the whole run) it is shown instead of all others,
// at once and without a blend; clearing it goes back to the priority rule.
#include "platform/camera/CameraRigTypes.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kitout {

class CameraBrain final : public Component {
 public:
  const CameraBlendDefinition& DefaultBlend() const { return m_defaultBlend; }
  void SetDefaultBlend(const CameraBlendDefinition& b) { m_defaultBlend = b; }
  bool IgnoreTimeScale() const { return m_ignoreTimeScale; }
  void SetIgnoreTimeScale(bool v) { m_ignoreTimeScale = v; }

  // The camera shown (the target of a running blend), or nullptr.
  VirtualCamera* ActiveVirtualCamera() const { return m_live.Get(); }
  bool IsBlending() const { return m_blending; }
  // Weight of the incoming camera in the running blend (1 when not blending).
  float BlendWeight() const;
  const CameraState& CurrentState() const { return m_state; }

  static VirtualCamera* SoloCamera();
  // nullptr clears the solo camera.
  static void SetSoloCamera(VirtualCamera* camera);

  // Chooses the live camera by the rules above (the solo camera when it is usable).
  static VirtualCamera* ChooseLiveCamera();
  // Runs the brain's step now (the camera system does this every frame).
  void ManualUpdate(float dt);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply();

  CameraBlendDefinition m_defaultBlend;
  Ref<VirtualCamera> m_live;
  CameraState m_state;
  CameraState m_blendFrom;
  float m_blendElapsed = 0.0f;
  bool m_blending = false;
  bool m_hasState = false;
  bool m_ignoreTimeScale = false;
};

}  // namespace kitout
