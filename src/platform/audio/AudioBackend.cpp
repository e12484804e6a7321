/*
 * Keeps the audio state of the current engine run and a backend that records requests instead of
 * making sound. AudioOutput and AudioListener hold nothing themselves: their static calls go
 * through AudioSystem::Get(). AudioSystem passes its volume to the backend whenever either of the
 * two changes, so a replaced backend starts at the volume already set.
 */
#include "platform/audio/AudioBackend.h"

#include <algorithm>
#include <cmath>


namespace kitout {

VoiceId SilentAudioBackend::Play(const AudioClipPtr& clip, float volume, float pitch, bool loop) {
  if (!clip) return 0;
  Voice v;
  if (m_voices.size() >= kMaxRecordedVoices) {
    // Full: the oldest finished or one-shot voice gives its place (and its name's buffer) to the new
    // one, so a long headless run keeps a flat record and plays without allocating.
    auto oldest = std::find_if(m_voices.begin(), m_voices.end(), [](const Voice& o) { return o.stopped || !o.loop; });
    // When the record holds nothing but running loops, the front one goes; voices are appended in
    // order, so that is the oldest.
    if (oldest == m_voices.end()) oldest = m_voices.begin();
    v = std::move(*oldest);
    m_voices.erase(oldest);
    // The reused voice still carries its old flags; the other fields are overwritten below.
    v.paused = v.stopped = false;
  }
  // Ids only count up from 1, so a reused place gets a new id and 0 stays free to mean no voice.
  v.id = m_next++;
  v.clip = clip->Name();
  v.volume = volume;
  v.pitch = pitch;
  v.loop = loop;
  m_voices.push_back(std::move(v));
  return m_voices.back().id;
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId id) const {
  for (const Voice& v : m_voices)
    if (v.id == id) return &v;
  return nullptr;
}

void SilentAudioBackend::Stop(VoiceId voice) {
  if (auto* v = const_cast<Voice*>(Find(voice))) v->stopped = true;
}

void SilentAudioBackend::SetPaused(VoiceId voice, bool paused) {
  if (auto* v = const_cast<Voice*>(Find(voice))) v->paused = paused;
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (auto* v = const_cast<Voice*>(Find(voice))) v->volume = volume;
}

SilentAudioBackend::SilentAudioBackend() { m_voices.reserve(kMaxRecordedVoices); }

AudioSystem::AudioSystem() : m_backend(std::make_shared<SilentAudioBackend>()) {}

AudioSystem& AudioSystem::Get() { return Engine::CurrentSystem<AudioSystem>(); }

void AudioSystem::SetBackend(std::shared_ptr<AudioBackend> backend) {
  // m_backend is never left null, which Backend() relies on when it dereferences it.
  m_backend = backend ? std::move(backend) : std::make_shared<SilentAudioBackend>();
  m_backend->SetMasterVolume(m_volume);
}

void AudioSystem::SetVolume(float volume) {
  // Comparisons with NaN are false, so std::clamp would let it through.
  if (std::isnan(volume)) return;
  m_volume = std::clamp(volume, 0.0f, 1.0f);
  m_backend->SetMasterVolume(m_volume);
}

AudioBackend& AudioOutput::Backend() { return AudioSystem::Get().Backend(); }
void AudioOutput::SetBackend(std::shared_ptr<AudioBackend> backend) { AudioSystem::Get().SetBackend(std::move(backend)); }
float AudioListener::Volume() { return AudioSystem::Get().Volume(); }
void AudioListener::SetVolume(float volume) { AudioSystem::Get().SetVolume(volume); }

}  // namespace kitout
