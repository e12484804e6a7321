// Virtual cameras and the brain that shows them through the real camera.
#include <algorithm>
#include <cmath>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"

namespace kitout {
namespace {

// Smooth value noise in -1..1 from a time and a seed (sum of incommensurate sines: cheap and
// deterministic).
float Wave(float t, float seed) {
  // The two sines reach at most 1 and 0.5, so dividing by 1.5 keeps the sum in -1..1. The seed
  // shifts each sine by a different amount, giving callers separate curves at the same time.
  return (std::sin(t * 1.7f + seed) + std::sin(t * 3.1f + seed * 2.3f) * 0.5f) / 1.5f;
}

}  // namespace

CameraSystem& CameraSystem::Get() { return Engine::CurrentSystem<CameraSystem>(); }
CameraSystem* CameraSystem::Find() { return Engine::FindCurrentSystem<CameraSystem>(); }

void CameraSystem::AfterLateUpdate() {
  // By index: a brain's step may enable or disable others.
  const auto& list = brains.All();
  for (size_t i = 0; i < list.size(); ++i) {
    CameraBrain* brain = list[i];
    brain->ManualUpdate(brain->IgnoreTimeScale() ? Time::UnscaledDeltaTime() : Time::DeltaTime());
  }
}

// Maps blend progress to the incoming camera's weight. Apart from Cut, each style starts at 0 and
// ends at 1. At t = 0.25, EaseIn gives 0.0625, HardIn about 0.016, EaseInOut about 0.156, EaseOut
// 0.4375 and HardOut about 0.578.
float CameraBlendDefinition::Weight(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (style) {
    case Style::Cut: return 1.0f;
    case Style::Linear: return t;
    case Style::EaseInOut: return t * t * (3.0f - 2.0f * t);
    case Style::EaseIn: return t * t;
    case Style::EaseOut: return 1.0f - (1.0f - t) * (1.0f - t);
    case Style::HardIn: return t * t * t;
    case Style::HardOut: return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
  }
  return t;
}

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
  CameraState s;
  s.position = a.position + (b.position - a.position) * t;
  // Slerp keeps the blended rotation a unit quaternion and turns at an even rate, which mixing the
  // components would not.
  s.rotation = glm::slerp(a.rotation, b.rotation, t);
  auto mix = [t](float x, float y) { return x + (y - x) * t; };
  s.lens.fieldOfView = mix(a.lens.fieldOfView, b.lens.fieldOfView);
  s.lens.nearClipPlane = mix(a.lens.nearClipPlane, b.lens.nearClipPlane);
  s.lens.farClipPlane = mix(a.lens.farClipPlane, b.lens.farClipPlane);
  s.lens.orthographicSize = mix(a.lens.orthographicSize, b.lens.orthographicSize);
  return s;
}

// Looks the system up without adding it, so asking before there is a camera system changes
// nothing. The empty list is static because a reference to it is returned.
const std::vector<VirtualCamera*>& VirtualCamera::ActiveCameras() {
  static const std::vector<VirtualCamera*> none;
  const CameraSystem* rig = CameraSystem::Find();
  return rig ? rig->virtualCameras.All() : none;
}

void VirtualCamera::OnEnable() {
  CameraSystem& rig = CameraSystem::Get();
  // The serial grows with every enabling, so a camera switched off and on again becomes the newest
  // and wins ties in ChooseLiveCamera.
  m_activation = ++rig.activationSerial;
  rig.virtualCameras.Add(this);
}

void VirtualCamera::OnDisable() { CameraSystem::Get().virtualCameras.Remove(this); }

VirtualCamera::Composer& VirtualCamera::AddComposer() {
  if (!m_composer) m_composer = std::make_unique<Composer>();
  return *m_composer;
}

VirtualCamera::Noise& VirtualCamera::AddNoise() {
  if (!m_noise) m_noise = std::make_unique<Noise>();
  return *m_noise;
}

bool VirtualCamera::IsLive() const { return CameraBrain::ChooseLiveCamera() == this; }

// Computes the view without moving anything. The order matters: the position comes first because
// aiming starts from it, and the shake comes last so that it moves the camera without altering the
// aim.
CameraState VirtualCamera::ComputeState(float aspect, double time) const {
  CameraState s;
  s.lens = m_lens;
  const Transform* own = GetTransform();
  s.position = m_follow ? m_follow->Position() + m_followOffset : own->Position();
  s.rotation = own->Rotation();
  if (Transform* target = m_lookAt.Get()) {
    glm::vec3 to = target->Position() - s.position;
    // A target at the camera's own position gives no direction to look in, so the camera's own
    // rotation is kept.
    if (glm::dot(to, to) > 1e-10f) {
      glm::quat look = Transform::LookRotation(to);
      if (m_composer) {
        // Turn so that the target lands at the composer's screen point instead of the centre: the
        // camera-space direction of that point, d, must map onto the direction to the target.
        const float tanV = std::tan(glm::radians(m_lens.fieldOfView) * 0.5f);
        // At distance 1 the view reaches tanV up and tanV * aspect sideways from its centre. With
        // a 90 degree field of view, aspect 2 and screenX 0.75, d.x is 0.25 * 2 * 1 * 2 = 1, a
        // point 45 degrees to the side.
        glm::vec3 d{(m_composer->screenX - 0.5f) * 2.0f * tanV * aspect, (m_composer->screenY - 0.5f) * 2.0f * tanV,
                    1.0f};
        // The inverse turns d onto the forward axis and look turns that axis onto the target, so
        // together they carry d onto the target.
        look = look * glm::inverse(Transform::LookRotation(d));
      }
      s.rotation = look;
    }
  }
  if (m_noise && m_noise->amplitudeGain != 0.0f) {
    const float t = static_cast<float>(time) * 10.0f * m_noise->frequencyGain;
    glm::vec3 shake{Wave(t, 0.0f), Wave(t, 1.3f), Wave(t, 2.9f)};
    // The shake runs along the camera's own axes. With a gain of 1 it moves the camera at most 0.1
    // units on each.
    s.position += s.rotation * (shake * m_noise->amplitudeGain * 0.1f);
  }
  return s;
}

VirtualCamera* CameraBrain::SoloCamera() {
  const CameraSystem* rig = CameraSystem::Find();
  return rig ? rig->solo.Get() : nullptr;
}

void CameraBrain::SetSoloCamera(VirtualCamera* camera) {
  // Clearing does nothing when there is no system yet, rather than adding one just to hold
  // nullptr.
  if (camera || CameraSystem::Find()) CameraSystem::Get().solo = camera;
}

VirtualCamera* CameraBrain::ChooseLiveCamera() {
  const CameraSystem* rig = CameraSystem::Find();
  if (!rig) return nullptr;
  // A solo camera that is switched off stays set but is passed over, so the priority rule applies
  // until it is enabled again.
  if (VirtualCamera* solo = rig->solo.Get(); solo && solo->IsActiveAndEnabled()) return solo;
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : rig->virtualCameras.All()) {
    // Of priorities 10, 10 and 5 with serials 3, 5 and 9, the second camera wins: priority decides
    // first, the serial only between equals.
    if (!best || c->Priority() > best->Priority() ||
        (c->Priority() == best->Priority() && c->ActivationSerial() > best->ActivationSerial()))
      best = c;
  }
  return best;
}

float CameraBrain::BlendWeight() const {
  if (!m_blending) return 1.0f;
  // Half a second into a 2-second blend, Weight gets 0.25. The time test avoids a division by zero
  // if the default blend is changed while one is running.
  return m_defaultBlend.Weight(m_defaultBlend.time > 0.0f ? m_blendElapsed / m_defaultBlend.time : 1.0f);
}

void CameraBrain::OnEnable() { CameraSystem::Get().brains.Add(this); }
void CameraBrain::OnDisable() { CameraSystem::Get().brains.Remove(this); }

void CameraBrain::ManualUpdate(float dt) {
  VirtualCamera* live = ChooseLiveCamera();
  const Camera* camera = GetComponent<Camera>();
  const float aspect = camera ? camera->Aspect() : 1.0f;
  const double now = Time::GameTime();
  // The real camera stays where it was. m_state and m_hasState are kept, so a camera that goes
  // live later can blend from this last view.
  if (!live) {
    m_live.Reset();
    m_blending = false;
    return;
  }
  if (live != m_live.Get()) {
    const bool solo = live == SoloCamera();
    // The first camera shown has no earlier view to blend from, so it appears at once.
    const bool blend = m_hasState && !solo && m_defaultBlend.style != CameraBlendDefinition::Style::Cut &&
                       m_defaultBlend.time > 0.0f;
    // Copies what is on screen now, even halfway through another blend, so an interrupted blend
    // goes on from there without a jump.
    m_blendFrom = m_state;
    // The frame of the switch adds no time, so a blend shows its first frame at weight 0, still
    // the old view.
    m_blendElapsed = 0.0f;
    m_blending = blend;
    m_live = live;
  } else if (m_blending) {
    m_blendElapsed += std::max(dt, 0.0f);
    if (m_blendElapsed >= m_defaultBlend.time) m_blending = false;
  }
  // Computed again on each update, so the blend heads for where the live camera is now, even while
  // it follows a moving target.
  CameraState target = live->ComputeState(aspect, now);
  m_state = m_blending ? CameraState::Lerp(m_blendFrom, target, BlendWeight()) : target;
  m_hasState = true;
  Apply();
}

void CameraBrain::Apply() {
  Transform* t = GetTransform();
  t->SetPosition(m_state.position);
  t->SetRotation(m_state.rotation);
  // The Camera is optional: without one, the transform is still moved and only the lens values are
  // left out.
  if (auto* camera = GetComponent<Camera>()) {
    camera->SetFieldOfView(m_state.lens.fieldOfView);
    camera->SetNearClipPlane(m_state.lens.nearClipPlane);
    camera->SetFarClipPlane(m_state.lens.farClipPlane);
    camera->SetOrthographicSize(m_state.lens.orthographicSize);
  }
}

}  // namespace kitout
