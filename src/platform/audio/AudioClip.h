#pragma once
// AudioClip: a named sound held as float samples (-1..1, channels interleaved). Made from samples, or
// read from a WAV file (PCM 8, 16, 24 or 32 bit, or 32-bit float). Files are untrusted: the reader
// checks every chunk size against the file, bounds the sample data, and fails with a message.
// A shared asset (Asset.h): Resources loads clips from content by resource path.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/data/Asset.h"

namespace kitout {

class AudioClip final : public Asset {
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

  int32_t Channels() const { return m_channels; }
  int32_t Frequency() const { return m_frequency; }
  // Sample frames (one sample per channel each).
  int64_t Frames() const { return static_cast<int64_t>(m_samples.size()) / m_channels; }
  // Seconds.
  float Length() const { return static_cast<float>(Frames()) / static_cast<float>(m_frequency); }
  const std::vector<float>& Samples() const { return m_samples; }

 private:
  AudioClip() = default;
  std::vector<float> m_samples;
  int32_t m_channels = 1;
  int32_t m_frequency = 44100;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace kitout
