#include "platform/audio/AudioBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace kitout {
namespace {

struct AudioRunState {
  std::shared_ptr<AudioBackend> backend;
  float volume = 1.0f;
  uint64_t runId = 0;
};

AudioRunState& Run() {
  static AudioRunState s;
  if (s.runId != Engine::RunId() || !s.backend) {
    if (s.runId != Engine::RunId()) s.volume = 1.0f;
    s.backend = std::make_shared<SilentAudioBackend>();
    s.runId = Engine::RunId();
  }
  return s;
}

}  // namespace

VoiceId SilentAudioBackend::Play(const AudioClipPtr& clip, float volume, float pitch, bool loop) {
  if (!clip) return 0;
  Voice v;
  v.id = m_next++;
  v.clip = clip->Name();
  v.volume = volume;
  v.pitch = pitch;
  v.loop = loop;
  m_voices.push_back(v);
  return v.id;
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

AudioBackend& AudioOutput::Backend() { return *Run().backend; }

void AudioOutput::SetBackend(std::shared_ptr<AudioBackend> backend) {
  AudioRunState& s = Run();
  s.backend = backend ? std::move(backend) : std::make_shared<SilentAudioBackend>();
  s.backend->SetMasterVolume(s.volume);
}

float AudioListener::Volume() { return Run().volume; }

void AudioListener::SetVolume(float volume) {
  if (std::isnan(volume)) return;
  AudioRunState& s = Run();
  s.volume = std::clamp(volume, 0.0f, 1.0f);
  s.backend->SetMasterVolume(s.volume);
}

}  // namespace kitout
