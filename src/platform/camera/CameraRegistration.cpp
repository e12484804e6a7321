/*
 * Describes the camera module to the type registry: the blend styles, two plain records, then
 * VirtualCamera and CameraBrain. Most properties are bound straight to the classes' accessors. The
 * composer and noise values go through lambdas instead, because those parts may not exist: a read
 * falls back to a neutral value and creates nothing, while a write creates the part.
 */
#include "platform/camera/CameraRegistration.h"

#include "platform/camera/CameraBrain.h"
#include "platform/data/TypeRegistry.h"

namespace kitout {

void RegisterCameraTypes(TypeRegistry& r) {
  using Style = CameraBlendDefinition::Style;
  r.Enum<Style>("CameraBlendStyle")
      .Member("Cut", Style::Cut).Member("EaseInOut", Style::EaseInOut).Member("EaseIn", Style::EaseIn)
      .Member("EaseOut", Style::EaseOut).Member("HardIn", Style::HardIn).Member("HardOut", Style::HardOut)
      .Member("Linear", Style::Linear);
  r.Record<CameraBlendDefinition>("CameraBlendDefinition")
      .Field("style", &CameraBlendDefinition::style)
      .Field("time", &CameraBlendDefinition::time);
  r.Record<LensSettings>("LensSettings")
      .Field("fieldOfView", &LensSettings::fieldOfView)
      .Field("nearClipPlane", &LensSettings::nearClipPlane)
      .Field("farClipPlane", &LensSettings::farClipPlane)
      .Field("orthographicSize", &LensSettings::orthographicSize);

  // The lens is read as a copy and written as a whole record, so changing one value through the
  // registry means reading the record, changing it and setting it back.
  r.Class<VirtualCamera>("VirtualCamera")
      .Property("priority", &VirtualCamera::Priority, &VirtualCamera::SetPriority)
      .Property("follow", &VirtualCamera::Follow, &VirtualCamera::SetFollow)
      .Property("lookAt", &VirtualCamera::LookAt, &VirtualCamera::SetLookAt)
      .Property("lens", [](const VirtualCamera& v) { return v.Lens(); }, [](VirtualCamera& v, LensSettings l) { v.Lens() = l; })
      .Property("followOffset", &VirtualCamera::FollowOffset, &VirtualCamera::SetFollowOffset)
      // The optional parts appear when content sets them.
      .Property("composerScreenPosition",
                [](const VirtualCamera& v) {
                  // The cast only serves to reach the getter; nothing is changed. Without a
                  // composer the result is (0.5, 0.5), the screen centre, which is where
                  // ComputeState puts the target in that case.
                  auto* c = const_cast<VirtualCamera&>(v).GetComposer();
                  return c ? glm::vec2(c->screenX, c->screenY) : glm::vec2(0.5f);
                },
                [](VirtualCamera& v, glm::vec2 p) {
                  // AddComposer returns the existing composer or makes one, so the GetComposer
                  // call after it cannot give null.
                  v.AddComposer().screenX = p.x;
                  v.GetComposer()->screenY = p.y;
                })
      .Property("noiseAmplitudeGain",
                [](const VirtualCamera& v) {
                  // Without a noise part the gain reads 0, which matches ComputeState: it adds no
                  // shake then.
                  auto* n = const_cast<VirtualCamera&>(v).GetNoise();
                  return n ? n->amplitudeGain : 0.0f;
                },
                [](VirtualCamera& v, float g) { v.AddNoise().amplitudeGain = g; })
      .Property("noiseFrequencyGain",
                [](const VirtualCamera& v) {
                  auto* n = const_cast<VirtualCamera&>(v).GetNoise();
                  return n ? n->frequencyGain : 0.0f;
                },
                [](VirtualCamera& v, float g) { v.AddNoise().frequencyGain = g; });
  // The live camera has a getter only, as the brain picks it anew on each update. The solo camera
  // is a static value because it is kept in CameraSystem and shared by all brains.
  r.Class<CameraBrain>("CameraBrain")
      .Property("defaultBlend", &CameraBrain::DefaultBlend, &CameraBrain::SetDefaultBlend)
      .Property("ignoreTimeScale", &CameraBrain::IgnoreTimeScale, &CameraBrain::SetIgnoreTimeScale)
      .Property("activeVirtualCamera", &CameraBrain::ActiveVirtualCamera)
      .StaticValue("soloCamera", &CameraBrain::SoloCamera, &CameraBrain::SetSoloCamera);
}

}  // namespace kitout
