#pragma once
// AudioClip: a named sound held as float samples (-1..1, channels interleaved). Made from samples, or
// read from a WAV file (PCM 8, 16, 24 or 32 bit, or 32-bit float). Files are untrusted: the reader
// checks every chunk size against the file, bounds the sample data, and fails with a message.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kitout {

class AudioClip {
 public:
  static constexpr int32_t kMaxChannels = 8;
  static constexpr int32_t kMaxFrequency = 384000;
  static constexpr size_t kMaxSampleBytes = size_t{256} << 20;

  // Samples are copied; channels and frequency out of range give nullptr.
  static std::shared_ptr<AudioClip> Create(std::string name, std::span<const float> samples, int32_t channels,
                                           int32_t frequency);
  // Reads a WAV file; on failure returns nullptr and, when `error` is given, the reason.
  static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path, std::string* error = nullptr);
  static std::shared_ptr<AudioClip> ParseWav(std::string name, std::span<const uint8_t> bytes, std::string* error);

  const std::string& Name() const { return m_name; }
  int32_t Channels() const { return m_channels; }
  int32_t Frequency() const { return m_frequency; }
  // Sample frames (one sample per channel each).
  int64_t Frames() const { return static_cast<int64_t>(m_samples.size()) / m_channels; }
  // Seconds.
  float Length() const { return static_cast<float>(Frames()) / static_cast<float>(m_frequency); }
  const std::vector<float>& Samples() const { return m_samples; }

 private:
  friend int32_t LoadAudioClips(const std::filesystem::path& folder);
  AudioClip() = default;
  std::string m_name;
  std::vector<float> m_samples;
  int32_t m_channels = 1;
  int32_t m_frequency = 44100;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Reads every .wav file under `folder` (recursively, in path order) into the run's clip library,
// named by their path relative to the folder without extension ("ui/coin"). A file that cannot be
// read is logged as an error with its reason and skipped. Returns the number of clips loaded.
int32_t LoadAudioClips(const std::filesystem::path& folder);

}  // namespace kitout
