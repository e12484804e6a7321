/*
 * Drives one main voice and a list of one-shots on the current audio backend. The backend is not
 * asked whether a sound has ended; that is worked out from unscaled time, the pitch and the clip's
 * length. Play, Stop, SetClip and OnDisable all go through StopMain, so the main voice's id and
 * flags are reset together.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"

namespace kitout {

void AudioSource::SetClip(AudioClipPtr clip) {
  if (clip == m_clip) return;
  StopMain();
  m_clip = std::move(clip);
}

void AudioSource::SetVolume(float v) {
  if (std::isnan(v)) return;
  m_volume = std::clamp(v, 0.0f, 1.0f);
  // Reaches the main voice only; one-shots already started keep the volume they were given.
  if (m_voice) AudioOutput::Backend().SetVolume(m_voice, EffectiveVolume());
}

void AudioSource::SetPitch(float p) {
  if (std::isnan(p)) return;
  // The lower bound keeps the pitch above zero, as PlayOneShot divides by it.
  m_pitch = std::clamp(p, 0.01f, 3.0f);
}

void AudioSource::SetMute(bool v) {
  m_mute = v;
  if (m_voice) AudioOutput::Backend().SetVolume(m_voice, EffectiveVolume());
}

void AudioSource::OnEnable() {
  if (m_playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() {
  StopMain();
  for (const OneShot& s : m_oneShots) AudioOutput::Backend().Stop(s.voice);
  m_oneShots.clear();
}

void AudioSource::StopMain() {
  if (m_voice) AudioOutput::Backend().Stop(m_voice);
  m_voice = 0;
  m_playing = false;
  m_paused = false;
}

void AudioSource::Play() {
  StopMain();
  if (!m_clip || !IsActiveAndEnabled()) return;
  m_voice = AudioOutput::Backend().Play(m_clip, EffectiveVolume(), m_pitch, m_loop);
  // An id of 0 means the backend could not play the clip, so the source does not count as playing.
  m_playing = m_voice != 0;
  m_startedAt = Time::UnscaledTime();
}

void AudioSource::Stop() { StopMain(); }

void AudioSource::Pause() {
  // Also refuses a clip that has run out or is already paused, so m_pausedAt is not overwritten by
  // a second call.
  if (!IsPlaying()) return;
  m_paused = true;
  m_pausedAt = Time::UnscaledTime();
  AudioOutput::Backend().SetPaused(m_voice, true);
}

void AudioSource::UnPause() {
  if (!m_paused) return;
  m_paused = false;
  // Started at 10, paused at 12 and resumed at 15, the start moves to 13, so the position is still
  // 2 seconds at pitch 1.
  m_startedAt += Time::UnscaledTime() - m_pausedAt;  // the paused span does not count
  AudioOutput::Backend().SetPaused(m_voice, false);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!clip || !IsActiveAndEnabled()) return;
  const double now = Time::UnscaledTime();
  // Forget finished one-shots first so the list stays as small as what is audible.
  std::erase_if(m_oneShots, [now](const OneShot& s) { return s.endsAt <= now; });
  VoiceId v = AudioOutput::Backend().Play(clip, EffectiveVolume(std::max(volumeScale, 0.0f)), m_pitch, false);
  // A 2-second clip at pitch 0.5 takes 4 seconds to end.
  if (v) m_oneShots.push_back({v, now + clip->Length() / m_pitch});
}

float AudioSource::Time() const {
  if (!m_playing || !m_clip) return 0.0f;
  const double now = m_paused ? m_pausedAt : Time::UnscaledTime();
  double t = (now - m_startedAt) * m_pitch;
  const double length = m_clip->Length();
  // Also keeps fmod from dividing by zero. For a 2-second clip at t = 5, a loop reports 1 and a
  // single play reports 2.
  if (length <= 0.0) return 0.0f;
  return static_cast<float>(m_loop ? std::fmod(t, length) : std::min(t, length));
}

bool AudioSource::IsPlaying() const {
  if (!m_playing || m_paused || !m_clip) return false;
  if (m_loop) return true;
  return (Time::UnscaledTime() - m_startedAt) * m_pitch < m_clip->Length();
}

int32_t AudioSource::ActiveOneShots() const {
  const double now = Time::UnscaledTime();
  return static_cast<int32_t>(std::count_if(m_oneShots.begin(), m_oneShots.end(),
                                            [now](const OneShot& s) { return s.endsAt > now; }));
}

}  // namespace kitout
