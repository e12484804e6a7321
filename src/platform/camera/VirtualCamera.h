#pragma once
// VirtualCamera: one way of looking at the scene that the brain (CameraBrain) may show through the
// real camera. Of the enabled virtual cameras on active objects, the one with the highest priority is
// live (on equal priority, the one enabled last).
//
// Its view: without a follow target it stands where its own transform is; with one it stands at the
// target's position plus followOffset (world axes). Without a look-at target it faces as its own
// transform does; with one it turns so that the target appears at the composer's screen position
// (0.5, 0.5 is the centre), or at the centre when it has no composer. Noise, when added, shakes the
// position by up to amplitudeGain units, at frequencyGain times the base rate.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/camera/CameraRigTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace kitout {

class VirtualCamera final : public Component {
 public:
  struct Composer {
    float screenX = 0.5f;
    float screenY = 0.5f;
  };
  struct Noise {
    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;
  };

  int32_t Priority() const { return m_priority; }
  void SetPriority(int32_t p) { m_priority = p; }
  Transform* Follow() const { return m_follow.Get(); }
  void SetFollow(Transform* t) { m_follow = t; }
  Transform* LookAt() const { return m_lookAt.Get(); }
  void SetLookAt(Transform* t) { m_lookAt = t; }
  LensSettings& Lens() { return m_lens; }
  const LensSettings& Lens() const { return m_lens; }
  const glm::vec3& FollowOffset() const { return m_followOffset; }
  void SetFollowOffset(const glm::vec3& o) { m_followOffset = o; }

  // Optional parts; nullptr until added.
  Composer* GetComposer() { return m_composer.get(); }
  Composer& AddComposer();
  Noise* GetNoise() { return m_noise.get(); }
  Noise& AddNoise();

  // Live means the brain shows it (alone or as the target of a blend).
  bool IsLive() const;
  // The view this camera asks for now, for a camera of this aspect.
  CameraState ComputeState(float aspect, double time) const;

  // Enabled virtual cameras of this run in the order they were enabled.
  static const std::vector<VirtualCamera*>& ActiveCameras();
  uint64_t ActivationSerial() const { return m_activation; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<Transform> m_follow, m_lookAt;
  LensSettings m_lens;
  glm::vec3 m_followOffset{0.0f, 0.0f, -10.0f};
  std::unique_ptr<Composer> m_composer;
  std::unique_ptr<Noise> m_noise;
  int32_t m_priority = 10;
  uint64_t m_activation = 0;
};

}  // namespace kitout
