/*
 * Describes AudioClip and AudioSource to the type registry by name. Properties are bound to the
 * classes' own accessors, so setting a volume or clip by name has the same clamping and voice
 * handling as a direct call.
 */
#include "platform/audio/AudioRegistration.h"

#include "platform/audio/AudioSource.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Log.h"

namespace kitout {
void RegisterAudioTypes(TypeRegistry& r) {
  // Getters only, since a clip's layout is fixed once it is made. The constructor is private, and
  // the factory is given as nullptr.
  r.Class<AudioClip, Asset>("AudioClip")
      .Property("channels", &AudioClip::Channels)
      .Property("frequency", &AudioClip::Frequency)
      .Property("length", &AudioClip::Length)
      .Factory(nullptr);
  r.Class<AudioSource>("AudioSource")
      .Property("clip", &AudioSource::Clip, &AudioSource::SetClip)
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
