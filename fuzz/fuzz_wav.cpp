// Feeds arbitrary bytes to the WAV reader of audio clips. A clip that reads has whole sample frames
// within the reader's bounds, every sample in -1..1. Never a crash, hang or sanitizer report.
// Seeds: fuzz/corpus/wav.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using kitout::AudioClip;
  std::string error;
  const auto clip = AudioClip::ParseWav("fuzz.wav", std::span(data, size), &error);
  if (!clip) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (clip->Channels() < 1 || clip->Channels() > AudioClip::kMaxChannels || clip->Frequency() < 1 ||
      clip->Frequency() > AudioClip::kMaxFrequency || clip->Samples().size() % static_cast<size_t>(clip->Channels()) != 0)
    std::abort();
  for (const float s : clip->Samples())
    if (!(s >= -1.0f && s <= 1.0f)) std::abort();
  return 0;
}
