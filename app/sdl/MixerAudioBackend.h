#pragma once
// MixerAudioBackend: the audio models' sounds through SDL_mixer. Each voice is a mixer channel;
// clips are converted once (per clip and pitch) from their float samples to the device's format and
// kept for the run. Volume of a channel = voice volume * master volume.
//
// Voice ids are never reused: a channel that finished and plays another sound belongs to a new id, so
// Stop or SetVolume on an old id never touches the newer sound.
// Pausing the device (focus loss) pauses every channel; resuming it restarts only the channels the
// models have not paused themselves. Main thread only.
#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace kitout::sdl {

class MixerAudioBackend final : public AudioBackend {
 public:
  static constexpr int kChannels = 32;

  // Opens the audio device. Without one (or when SDL's audio cannot start) it returns nullptr and
  // logs one information line: the run stays silent. The "dummy" driver mixes into nothing: that is
  // said in one information line too, and the backend works (voices finish on time).
  static std::shared_ptr<MixerAudioBackend> Open();
  ~MixerAudioBackend() override;

  VoiceId Play(const AudioClipPtr& clip, float volume, float pitch, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetMasterVolume(float volume) override;

  void SetDevicePaused(bool paused);
  bool DevicePaused() const { return m_devicePaused; }
  // For checks: whether a voice is still sounding, and its mixer volume (0..128, -1 when gone).
  bool IsPlaying(VoiceId voice) const;
  int MixerVolume(VoiceId voice) const;
  size_t ConvertedClipCount() const { return m_chunks.size(); }

 private:
  struct Converted {
    AudioClipPtr clip;
    float pitch = 1.0f;
    std::vector<uint8_t> bytes;
    Mix_Chunk chunk{};
  };
  struct Channel {
    VoiceId voice = 0;
    float volume = 1.0f;
    bool paused = false;
  };
  MixerAudioBackend() = default;
  Mix_Chunk* ChunkFor(const AudioClipPtr& clip, float pitch);
  int ChannelOf(VoiceId voice) const;
  void ApplyVolume(int channel);

  std::vector<std::unique_ptr<Converted>> m_chunks;
  Channel m_channels[kChannels];
  int m_frequency = 44100;
  uint16_t m_format = AUDIO_S16SYS;
  int m_deviceChannels = 2;
  VoiceId m_next = 1;
  float m_master = 1.0f;
  bool m_devicePaused = false;
};

}  // namespace kitout::sdl
