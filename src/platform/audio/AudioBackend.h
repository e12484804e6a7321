#pragma once
// AudioBackend: where audio sources send their sounds. The app plugs in one that mixes to a device;
// tests and headless runs use SilentAudioBackend, which plays nothing and records what it was asked.
// AudioOutput holds the backend of the current run (a silent one until another is set); the backend
// and the listener volume live in the run's AudioSystem, so a new Engine starts silent at volume 1.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"

namespace kitout {

using VoiceId = uint64_t;  // 0: no voice

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts a clip; returns 0 when it cannot be played.
  virtual VoiceId Play(const AudioClipPtr& clip, float volume, float pitch, bool loop) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetMasterVolume(float volume) = 0;
};

class SilentAudioBackend final : public AudioBackend {
 public:
  struct Voice {
    VoiceId id = 0;
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false;
    bool stopped = false;
  };

  // The record keeps the most recent voices: past this many, the oldest finished or one-shot voice
  // is dropped from it (a dropped voice's id is then unknown to Find, Stop and the setters).
  static constexpr size_t kMaxRecordedVoices = 256;

  SilentAudioBackend();
  VoiceId Play(const AudioClipPtr& clip, float volume, float pitch, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetMasterVolume(float volume) override { m_master = volume; }

  // The voices started, in order (stopped ones stay, marked), up to kMaxRecordedVoices.
  const std::vector<Voice>& Voices() const { return m_voices; }
  const Voice* Find(VoiceId id) const;
  float MasterVolume() const { return m_master; }

 private:
  std::vector<Voice> m_voices;
  VoiceId m_next = 1;
  float m_master = 1.0f;
};

// The audio module's state of one run; added to the engine on first use.
class AudioSystem final : public EngineSystem {
 public:
  AudioSystem();
  int32_t Order() const override { return SystemOrder::Audio; }

  // The current engine's system, added on first use (there must be an Engine).
  static AudioSystem& Get();

  AudioBackend& Backend() { return *m_backend; }
  void SetBackend(std::shared_ptr<AudioBackend> backend);
  float Volume() const { return m_volume; }
  void SetVolume(float volume);

 private:
  std::shared_ptr<AudioBackend> m_backend;
  float m_volume = 1.0f;
};

class AudioOutput {
 public:
  static AudioBackend& Backend();
  // nullptr goes back to a silent backend. The master volume is passed on to the new backend.
  static void SetBackend(std::shared_ptr<AudioBackend> backend);
};

// The listener: the master volume of everything heard (kept in 0..1), for the whole run.
class AudioListener {
 public:
  static float Volume();
  static void SetVolume(float volume);
};

}  // namespace kitout
