#include "platform/audio/AudioRegistration.h"

#include "platform/audio/AudioSource.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/render/AssetLibrary.h"

namespace kitout {
namespace {

// Designer data names shared assets; an unknown name leaves the reference empty and says so.
template <class T>
std::shared_ptr<T> FindAsset(const std::string& name, const char* kind) {
  if (name.empty()) return nullptr;
  auto asset = AssetLibrary<T>::Find(name);
  if (!asset) Log::Warning(std::string("Unknown ") + kind + " '" + name + "'");
  return asset;
}

}  // namespace

void RegisterAudioTypes(TypeRegistry& r) {
  r.Class<AudioSource>("AudioSource")
      .Property("clip", [](const AudioSource& s) { return s.Clip() ? s.Clip()->Name() : std::string(); },
                [](AudioSource& s, std::string name) { s.SetClip(FindAsset<const AudioClip>(name, "audio clip")); })
      .Property("volume", &AudioSource::Volume, &AudioSource::SetVolume)
      .Property("pitch", &AudioSource::Pitch, &AudioSource::SetPitch)
      .Property("loop", &AudioSource::Loop, &AudioSource::SetLoop)
      .Property("mute", &AudioSource::Mute, &AudioSource::SetMute)
      .Property("playOnAwake", &AudioSource::PlayOnAwake, &AudioSource::SetPlayOnAwake)
      .Property("spatialBlend", &AudioSource::SpatialBlend, &AudioSource::SetSpatialBlend)
      .Property("isPlaying", &AudioSource::IsPlaying)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause);
}

}  // namespace kitout
