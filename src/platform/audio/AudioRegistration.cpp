#include "platform/audio/AudioRegistration.h"

#include "platform/audio/AudioSource.h"
#include "platform/data/TypeRegistry.h"

namespace kitout {

void RegisterAudioTypes(TypeRegistry& r) {
  // Clips are assets loaded by path; sources get them from code.
  r.Class<AudioSource>("AudioSource")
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
