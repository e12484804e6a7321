/*
 * Drives a camera's noise gain from a countdown: ShakeCamera sets gain and timer, and Update
 * clears the gain once, when the timer runs out.
 */
#include "effects/CameraShakeEnforcer.h"

#include "platform/engine/Time.h"

namespace kitout {

void CameraShakeEnforcer::Awake() {
  if (!m_vCam) m_vCam = GetComponent<VirtualCamera>();
}

void CameraShakeEnforcer::SetGain(float gain) {
  VirtualCamera* camera = m_vCam.Get();
  if (!camera) return;
  VirtualCamera::Noise* noise = camera->GetNoise();
  if (!noise) noise = &camera->AddNoise();
  noise->amplitudeGain = gain;
}

void CameraShakeEnforcer::ShakeCamera(float intensity, float time) {
  SetGain(intensity);
  shaketimer = time;
}

void CameraShakeEnforcer::Update() {
  // With no shake running the gain is left alone, so a value set elsewhere stays.
  if (shaketimer <= 0.0f) return;
  shaketimer -= Time::DeltaTime();
  if (shaketimer <= 0.0f) SetGain(0.0f);
}

}  // namespace kitout
