/*
 * Tests decoding of WAV bytes, loading of clips by file and by resource path, and playback through
 * sources and the listener volume. Nothing is heard: a SilentAudioBackend records every voice it
 * is asked to play, and tests read volume, clip name and stopped flag from that record. WAV input
 * is assembled byte by byte, which allows headers that contradict their data. Playback time passes
 * only through Step, so clip lengths and step counts together decide when a voice has ended.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <limits>

#include "platform/audio/AudioSource.h"
#include "platform/data/Resources.h"
#include "support/EngineFixture.h"

namespace kitout::test {
namespace {

// A WAV file image: RIFF header, a format chunk and a data chunk (sizes may be forged).
std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                         const std::vector<uint8_t>& data, int32_t blockAlign = -1, int64_t dataSize = -1) {
  std::vector<uint8_t> b;
  // 44 bytes precede the samples: 12 for the RIFF header, 8 + 16 for the format chunk and 8 for
  // the data chunk's header.
  b.reserve(44 + data.size());
  // WAV numbers are little-endian, so the lowest byte is written first whatever the host's byte
  // order.
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i))); };
  auto u16 = [&](uint16_t v) { b.push_back(static_cast<uint8_t>(v)); b.push_back(static_cast<uint8_t>(v >> 8)); };
  auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i])); };
  // The RIFF size stays 0 even in files expected to load, so the reader must not depend on it.
  tag("RIFF"); u32(0); tag("WAVE");
  tag("fmt "); u32(16); u16(format); u16(channels); u32(rate);
  // A negative argument means the honest block size: 2 channels of 16 bits make 4 bytes. Any other
  // value is written as given, to contradict the format.
  const uint16_t align = blockAlign >= 0 ? static_cast<uint16_t>(blockAlign) : static_cast<uint16_t>(channels * bits / 8);
  u32(rate * align); u16(align); u16(bits);
  // Only the announced size can be forged; the bytes appended below are the real data.
  tag("data"); u32(dataSize >= 0 ? static_cast<uint32_t>(dataSize) : static_cast<uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

class AudioTest : public EngineFixture {
 protected:
  // The backend is set after the base set-up because each run of the engine starts with its own.
  // The fixture keeps a shared pointer to read the record.
  void SetUp() override {
    EngineFixture::SetUp();
    backend = std::make_shared<SilentAudioBackend>();
    AudioOutput::SetBackend(backend);
  }
  // At 1000 mono samples per second the sample count equals the milliseconds: 0.2 s is 200
  // samples.
  static AudioClipPtr Tone(const std::string& name, float seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * 1000), 0.25f);
    return AudioClip::Create(name, samples, 1, 1000);
  }
  std::shared_ptr<SilentAudioBackend> backend;
};

TEST_F(AudioTest, WavReaderDecodesFormatsAndRefusesBrokenFiles) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool ok;
    int32_t channels;
    std::vector<float> samples;
  };
  // Low byte first, 0x00 0x40 is 0x4000 = 16384, and 16384 / 32768 = 0.5. The positive maximum is
  // 32767, so it decodes to just under 1.
  const std::vector<uint8_t> pcm16 = {0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F, 0x00, 0x80};  // 0.5 -0.5 ~1 -1
  const auto full = Wav(1, 1, 8000, 16, pcm16);
  // Copies the floats in the host's byte order, which matches the WAV layout on little-endian
  // machines.
  auto floats = [](std::vector<float> values) {
    std::vector<uint8_t> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // 8-bit samples are unsigned around 128, so 192 becomes (192 - 128) / 128 = 0.5. In the partial
  // frame case 6 bytes hold one whole 4-byte stereo frame, and the other 2 are dropped. The last
  // case keeps 24 bytes: 20 up to the end of the format chunk's header and 4 of its 16 bytes of
  // content.
  const Case cases[] = {
      {"16-bit mono", Wav(1, 1, 8000, 16, pcm16), true, 1, {0.5f, -0.5f, 32767.0f / 32768.0f, -1.0f}},
      {"16-bit stereo", Wav(1, 2, 8000, 16, pcm16), true, 2, {0.5f, -0.5f, 32767.0f / 32768.0f, -1.0f}},
      {"8-bit", Wav(1, 1, 8000, 8, {128, 0, 192}), true, 1, {0.0f, -1.0f, 0.5f}},
      {"float", Wav(3, 1, 8000, 32, floats({1.0f, -0.25f})), true, 1, {1.0f, -0.25f}},
      {"float past full scale clipped", Wav(3, 1, 8000, 32, floats({1.4375f, -3.0f, inf, -inf})), true, 1,
       {1.0f, -1.0f, 1.0f, -1.0f}},
      {"float NaN silent", Wav(3, 1, 8000, 32, floats({std::numeric_limits<float>::quiet_NaN(), 0.5f})), true, 1,
       {0.0f, 0.5f}},
      {"partial last frame dropped", Wav(1, 2, 8000, 16, {0, 0x40, 0, 0x40, 1, 2}), true, 2, {0.5f, 0.5f}},
      {"data size past the end", Wav(1, 1, 8000, 16, pcm16, -1, 1 << 30), false, 0, {}},
      {"block size that lies", Wav(1, 1, 8000, 16, pcm16, 7), false, 0, {}},
      {"no channels", Wav(1, 0, 8000, 16, pcm16), false, 0, {}},
      {"too many channels", Wav(1, 200, 8000, 16, pcm16), false, 0, {}},
      {"compressed", Wav(2, 1, 8000, 4, pcm16), false, 0, {}},
      {"zero rate", Wav(1, 1, 0, 16, pcm16), false, 0, {}},
      {"not a wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, false, 0, {}},
      {"cut inside the format chunk", std::vector<uint8_t>(full.begin(), full.begin() + 24), false, 0, {}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto clip = AudioClip::ParseWav("x", c.bytes, &error);
    ASSERT_EQ(clip != nullptr, c.ok) << c.what << ": " << error;
    if (!clip) {
      // A refusal must come with a reason, not just a null clip.
      EXPECT_FALSE(error.empty()) << c.what;
      continue;
    }
    EXPECT_EQ(clip->Channels(), c.channels) << c.what;
    // Exact comparison works because every expected value is a fraction with a power of two below
    // the line, which a float holds exactly.
    EXPECT_EQ(clip->Samples(), c.samples) << c.what;
  }
}

TEST_F(AudioTest, LoadWavFromFileNamesClipAfterFile) {
  auto path = tempDir() / "coin.wav";
  // 8000 bytes are 4000 samples of 16 bits, and at 4000 per second that is the 1.0 s checked
  // below.
  auto bytes = Wav(1, 1, 4000, 16, std::vector<uint8_t>(8000, 0));
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before LoadWav opens it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  auto clip = AudioClip::LoadWav(path);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Name(), "coin");
  EXPECT_FLOAT_EQ(clip->Length(), 1.0f);
  std::string error;
  EXPECT_FALSE(AudioClip::LoadWav(tempDir() / "missing.wav", &error));
  EXPECT_NE(error.find("missing.wav"), std::string::npos);
}

TEST_F(AudioTest, ResourcesLoadClipsByPathOncePerRunAndReportBrokenFiles) {
  auto write = [&](const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    // An output stream does not create missing folders, so they are made first.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  const auto root = tempDir() / "content";
  write(root / "sounds" / "ui" / "click.wav", Wav(1, 1, 8000, 16, {0, 0, 0, 0}));
  write(root / "sounds" / "music.wav", Wav(1, 2, 8000, 16, {0, 0, 0, 0}));
  // Four bytes carry the RIFF tag but no WAVE tag, so the file exists and yet cannot be parsed.
  write(root / "sounds" / "broken.wav", {'R', 'I', 'F', 'F'});
  Resources& resources = Resources::Install(engine(), root);
  // Resource paths are relative to the content root and leave out the .wav extension.
  AudioClipPtr click = resources.LoadAudioClip("sounds/ui/click");
  ASSERT_TRUE(click);
  EXPECT_EQ(click->Name(), "click");
  EXPECT_EQ(click->ResourcePath(), "sounds/ui/click");
  EXPECT_EQ(resources.LoadAudioClip("sounds/ui/click"), click);  // read once, shared
  ASSERT_TRUE(resources.LoadAudioClip("sounds/music"));
  EXPECT_EQ(resources.LoadAudioClip("sounds/music")->Channels(), 2);
  EXPECT_EQ(resources.LoadAudioClip("sounds/missing"), nullptr);
  EXPECT_EQ(resources.LoadAudioClip("sounds/broken"), nullptr);
  EXPECT_EQ(resources.LoadAudioClip("sounds/broken"), nullptr);
  // One line for two attempts: the broken file is reported once, and the missing one logs no error
  // at all.
  EXPECT_EQ(log().Messages(LogLevel::Error), std::vector<std::string>{"sounds/broken.wav: not a RIFF WAVE file"});
}

// The record has a fixed limit. Old one-shots make room first, while a loop that still plays is
// kept even though it is the oldest voice.
TEST_F(AudioTest, TheSilentRecordKeepsTheRecentVoicesAndThePlayingLoop) {
  SilentAudioBackend silent;
  const auto music = Tone("music", 1.0f);
  const auto coin = Tone("coin", 0.2f);
  const VoiceId loop = silent.Play(music, 1.0f, 1.0f, true);
  VoiceId last = 0;
  // With the loop, 41 voices more than the limit are played, so ids loop + 1 to loop + 41 drop out
  // and loop + 42 is the oldest one-shot left.
  const size_t plays = SilentAudioBackend::kMaxRecordedVoices + 40;
  for (size_t i = 0; i < plays; ++i) last = silent.Play(coin, 0.5f, 1.0f, false);
  ASSERT_EQ(silent.Voices().size(), SilentAudioBackend::kMaxRecordedVoices);
  EXPECT_EQ(silent.Voices().front().id, loop);  // still playing: kept
  EXPECT_TRUE(silent.Voices().front().loop);
  EXPECT_EQ(silent.Voices()[1].id, loop + 42);  // the 41 oldest one-shots made room
  EXPECT_EQ(silent.Voices().back().id, last);
  EXPECT_EQ(last, loop + plays);
  for (size_t i = 1; i < silent.Voices().size(); ++i) {
    EXPECT_EQ(silent.Voices()[i].clip, "coin");
    EXPECT_FALSE(silent.Voices()[i].stopped);
  }
  silent.Stop(loop + 1);  // dropped from the record: nothing happens
  EXPECT_EQ(silent.Find(loop + 1), nullptr);
  silent.Stop(loop);
  EXPECT_TRUE(silent.Find(loop)->stopped);
  // Once stopped, the loop loses its protection and is the oldest entry, so it alone is removed
  // and loop + 42 moves to the front.
  silent.Play(coin, 1.0f, 1.0f, false);  // a stopped loop goes before younger one-shots
  EXPECT_EQ(silent.Find(loop), nullptr);
  EXPECT_EQ(silent.Voices().front().id, loop + 42);
}

// Voices are checked by their index in play order: 0 music, 1 coin, 2 and 3 the two plays of
// "other", then the loop. A Play added in between would shift these numbers.
TEST_F(AudioTest, SourcePlaysStopsAndANewClipCutsOff) {
  auto* source = SceneObject::Create("s")->AddComponent<AudioSource>();
  source->SetClip(Tone("music", 1.0f));
  source->SetVolume(0.5f);
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  source->PlayOneShot(Tone("coin", 0.2f), 0.5f);
  EXPECT_TRUE(source->IsPlaying());  // one-shots do not interrupt
  ASSERT_EQ(backend->Voices().size(), 2u);
  // The source's volume and the one-shot's own scale multiply: 0.5 * 0.5.
  EXPECT_FLOAT_EQ(backend->Voices()[1].volume, 0.25f);
  // 0.3 s outlasts the 0.2 s coin but not the 1 s music.
  Step(30, 0.01f);
  EXPECT_EQ(source->ActiveOneShots(), 0);
  EXPECT_TRUE(source->IsPlaying());
  source->SetClip(Tone("other", 1.0f));  // cuts off the music
  EXPECT_TRUE(backend->Voices()[0].stopped);
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  source->Play();  // playing again restarts: the earlier voice is stopped
  EXPECT_TRUE(backend->Voices()[2].stopped);
  EXPECT_FALSE(backend->Voices()[3].stopped);
  Step(110, 0.01f);  // past the 1 s length
  EXPECT_FALSE(source->IsPlaying());
  source->SetLoop(true);
  source->Play();
  // 1.5 s into a 1 s loop puts the position at 0.5 in the second pass.
  Step(150, 0.01f);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->Time(), 0.5f, 0.02f);
  // Switching off the owning object stops the voice in the backend as well, not just the source's
  // own state.
  source->Owner()->SetActive(false);
  EXPECT_TRUE(backend->Voices().back().stopped);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, ListenerVolumeIsClampedAndReachesTheBackend) {
  const std::pair<float, float> cases[] = {{0.4f, 0.4f}, {2.0f, 1.0f}, {-1.0f, 0.0f}};
  for (auto [set, expected] : cases) {
    AudioListener::SetVolume(set);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), expected);
    EXPECT_FLOAT_EQ(backend->MasterVolume(), expected);
  }
  // The old engine is destroyed before the new one is built, so two runs never overlap. The
  // fixture's pointer keeps the old backend readable.
  m_engine.reset();
  m_engine = std::make_unique<Engine>();
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
  // The old run's backend went with it: the new run plays into a fresh silent one.
  EXPECT_NE(&AudioOutput::Backend(), backend.get());
  EXPECT_NE(dynamic_cast<SilentAudioBackend*>(&AudioOutput::Backend()), nullptr);
  // The last case clamped -1 to 0, so 0 is the value the old backend was left with; the new run's
  // volume of 1 must not reach it.
  EXPECT_FLOAT_EQ(backend->MasterVolume(), 0.0f);  // untouched by the new run
}

}  // namespace
}  // namespace kitout::test
