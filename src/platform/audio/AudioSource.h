#pragma once
// AudioSource: plays a clip through the run's audio backend. One main voice (Play, Stop, Pause) plus
// any number of one-shots that do not interrupt it. Playing again, or giving a new clip while
// playing, cuts off what played. Whether the main voice is playing follows real time: a clip that is
// not looping stops by itself after its length (divided by the pitch). Switching the source off stops
// all its voices.
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/engine/Component.h"

namespace kitout {

class AudioSource final : public Component {
 public:
  const AudioClipPtr& Clip() const { return m_clip; }
  void SetClip(AudioClipPtr clip);
  float Volume() const { return m_volume; }
  // Kept inside 0..1.
  void SetVolume(float v);
  float Pitch() const { return m_pitch; }
  // Kept inside 0.01..3.
  void SetPitch(float p);
  bool Loop() const { return m_loop; }
  void SetLoop(bool v) { m_loop = v; }
  bool Mute() const { return m_mute; }
  void SetMute(bool v);
  bool PlayOnAwake() const { return m_playOnAwake; }
  void SetPlayOnAwake(bool v) { m_playOnAwake = v; }
  float SpatialBlend() const { return m_spatialBlend; }
  void SetSpatialBlend(float v) { m_spatialBlend = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Plays a clip once at volume * volumeScale alongside the main voice.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  bool IsPlaying() const;
  // Seconds into the main clip.
  float Time() const;
  int32_t ActiveOneShots() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct OneShot {
    VoiceId voice;
    double endsAt;
  };
  float EffectiveVolume(float scale = 1.0f) const { return m_mute ? 0.0f : m_volume * scale; }
  void StopMain();

  AudioClipPtr m_clip;
  std::vector<OneShot> m_oneShots;
  VoiceId m_voice = 0;
  double m_startedAt = 0.0;
  double m_pausedAt = 0.0;
  float m_volume = 1.0f;
  float m_pitch = 1.0f;
  float m_spatialBlend = 0.0f;
  bool m_loop = false;
  bool m_mute = false;
  bool m_playOnAwake = true;
  bool m_playing = false;
  bool m_paused = false;
};

}  // namespace kitout
