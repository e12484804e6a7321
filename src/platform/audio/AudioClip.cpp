/*
 * Builds AudioClips from float samples or from WAV data. LoadWav reads the whole file into memory
 * and hands it to ParseWav, which first walks all chunks, then checks the format as a whole, and
 * only then converts the samples to floats. Create takes samples as given and checks just the
 * channel count, frequency and frame layout. A failure gives nullptr; the WAV functions also pass
 * a reason out through Fail.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/engine/Log.h"

namespace kitout {
namespace {

// Bytes are joined lowest first by shifts, so the result depends on neither the host's byte order
// nor the pointer's alignment. Widening each byte first keeps the top one from being shifted into
// a sign bit.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

std::shared_ptr<AudioClip> Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::span<const float> samples, int32_t channels,
                                             int32_t frequency) {
  if (channels < 1 || channels > kMaxChannels || frequency < 1 || frequency > kMaxFrequency) return nullptr;
  // Samples must form whole frames: 5 samples in 2 channels are refused.
  if (samples.size() % static_cast<size_t>(channels) != 0) return nullptr;
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->SetName(std::move(name));
  clip->m_samples.assign(samples.begin(), samples.end());
  clip->m_channels = channels;
  clip->m_frequency = frequency;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path, std::string* error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return Fail(error, "cannot read " + path.string());
  // Checked before the buffer is allocated. The extra 4096 bytes leave room for headers and other
  // chunks around the largest allowed sample data.
  if (size > kMaxSampleBytes + 4096) return Fail(error, path.string() + ": file too large");
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return Fail(error, "cannot read " + path.string());
  std::string reason;
  auto clip = ParseWav(path.stem().string(), bytes, &reason);
  if (!clip) return Fail(error, path.string() + ": " + reason);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::ParseWav(std::string name, std::span<const uint8_t> b, std::string* error) {
  // The length test comes first so that both comparisons stay inside the buffer. Bytes 4 to 7, the
  // size the file states for itself, are not used; the span's real size sets the bounds.
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return Fail(error, "not a RIFF WAVE file");
  uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  uint32_t rate = 0;
  bool haveFmt = false;
  std::span<const uint8_t> data;
  bool haveData = false;
  size_t pos = 12;
  // Format and data may come in either order, because they are judged together after the loop.
  // Unknown chunks are stepped over, a repeated chunk replaces the earlier one, and fewer than 8
  // trailing bytes are ignored.
  while (pos + 8 <= b.size()) {
    const uint8_t* h = b.data() + pos;
    const uint64_t chunk = U32(h + 4);
    const size_t body = pos + 8;
    // The loop condition keeps body within b.size(), so the subtraction cannot wrap; comparing
    // with what is left also avoids adding a huge chunk size to a position.
    if (chunk > b.size() - body) return Fail(error, "chunk runs past the end of the file");
    if (std::memcmp(h, "fmt ", 4) == 0) {
      if (chunk < 16) return Fail(error, "format chunk too short");
      format = U16(b.data() + body);
      channels = U16(b.data() + body + 2);
      rate = U32(b.data() + body + 4);
      blockAlign = U16(b.data() + body + 12);
      bits = U16(b.data() + body + 14);
      // Extensible format: the real format code is the first two bytes of the sub-format.
      if (format == 0xFFFE && chunk >= 26) format = U16(b.data() + body + 24);
      haveFmt = true;
    } else if (std::memcmp(h, "data", 4) == 0) {
      data = b.subspan(body, static_cast<size_t>(chunk));
      haveData = true;
    }
    // A 5-byte chunk with its body at 20 puts the next header at 26.
    pos = body + static_cast<size_t>(chunk) + (chunk & 1);  // chunks are padded to even sizes
  }
  if (!haveFmt) return Fail(error, "no format chunk");
  if (!haveData) return Fail(error, "no data chunk");
  const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool flt = format == 3 && bits == 32;
  if (!pcm && !flt) return Fail(error, "unsupported sample format");
  if (channels < 1 || channels > kMaxChannels) return Fail(error, "unsupported channel count");
  if (rate < 1 || rate > static_cast<uint32_t>(kMaxFrequency)) return Fail(error, "unsupported sample rate");
  const size_t bytesPerSample = bits / 8u;
  // The checks above make both factors at least 1, so passing this one also means blockAlign is
  // not zero for the division below.
  if (blockAlign != bytesPerSample * channels) return Fail(error, "inconsistent block size");
  if (data.size() > kMaxSampleBytes) return Fail(error, "sample data too large");

  // For 16-bit stereo a frame is 4 bytes, so 10 bytes of data give 2 frames and 4 samples.
  const size_t frames = data.size() / blockAlign;  // a trailing partial frame is dropped
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->SetName(std::move(name));
  clip->m_channels = channels;
  clip->m_frequency = static_cast<int32_t>(rate);
  clip->m_samples.resize(frames * channels);
  const uint8_t* p = data.data();
  for (size_t i = 0; i < clip->m_samples.size(); ++i, p += bytesPerSample) {
    float v = 0.0f;
    if (flt) {
      uint32_t u = U32(p);
      std::memcpy(&v, &u, 4);
      // NaN and infinities in a file would poison the mix; louder than full scale is clipped, so every
      // clip holds -1..1 whatever its format.
      v = v == v ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    } else if (bits == 8) {
      // 8-bit samples are unsigned around 128: 0 becomes -1, 128 becomes 0 and 255 about 0.992.
      v = (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    } else if (bits == 16) {
      v = static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.0f;
    } else if (bits == 24) {
      // The three bytes go into the upper 24 bits so that their top bit becomes the sign; shifting
      // back by 8 then extends it. Bytes FF FF FF become FFFFFF00 and then -1.
      int32_t s = static_cast<int32_t>(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
      v = static_cast<float>(s) / 8388608.0f;
    } else {
      // A float cannot hold 2147483647 exactly; it rounds up to 2147483648 and gives 1, which is
      // still in range.
      v = static_cast<float>(static_cast<int32_t>(U32(p))) / 2147483648.0f;
    }
    clip->m_samples[i] = v;
  }
  return clip;
}

}  // namespace kitout
