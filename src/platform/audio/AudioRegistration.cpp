#include "platform/audio/AudioRegistration.h"

#include "platform/audio/AudioSource.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/render/AssetLibrary.h"

namespace kitout {
void RegisterAudioTypes(TypeRegistry& r) {
  r.Class<AudioSource>("AudioSource")
      .Property("clip", [](const AudioSource& s) { return s.Clip() ? s.Clip()->Name() : std::string(); },
                [](AudioSource& s, std::string name) { s.SetClip(AssetLibrary<const AudioClip>::FindNamed(name, "audio clip")); })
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
