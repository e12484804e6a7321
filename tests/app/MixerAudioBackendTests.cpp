// The SDL_mixer backend on SDL's dummy audio driver (mixes into nothing, but channels play and
// finish as on a device).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "sdl/MixerAudioBackend.h"
#include "support/EngineFixture.h"

namespace kitout::test {
namespace {

// Each test gets its own backend and a one-second mono tone at 44100 Hz and constant level 0.25,
// so volumes and voices left by one test can't show in the next.
class MixerAudioBackendTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // SDL reads the driver name from the environment when audio opens, so this must come before
    // Open. The last argument replaces a value the shell may have set.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_Init(0);
    backend = sdl::MixerAudioBackend::Open();
    ASSERT_TRUE(backend) << "the dummy driver always opens";
    const std::vector<float> samples(44100, 0.25f);  // one second, mono
    clip = AudioClip::Create("tone", samples, 1, 44100);
  }
  void TearDown() override {
    // The backend is released while SDL is still up. After SDL_Quit its audio device would already
    // be gone beneath it.
    backend.reset();
    SDL_Quit();
    EngineFixture::TearDown();
  }
  std::shared_ptr<sdl::MixerAudioBackend> backend;
  AudioClipPtr clip;
};

TEST_F(MixerAudioBackendTest, VoicesPlayWithVoiceTimesMasterVolume) {
  const VoiceId a = backend->Play(clip, 0.5f, 1.0f, true);
  const VoiceId b = backend->Play(clip, 1.0f, 1.0f, false);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(backend->IsPlaying(a));
  // Volumes are on SDL_mixer's scale of 0 to 128: 0.5 x 128 = 64 for this voice. With the master
  // at 0.5 it drops to 0.5 x 0.5 x 128 = 32, so a master change must reach voices already playing.
  EXPECT_EQ(backend->MixerVolume(a), 64);
  EXPECT_EQ(backend->MixerVolume(b), 128);
  backend->SetMasterVolume(0.5f);
  EXPECT_EQ(backend->MixerVolume(a), 32);
  EXPECT_EQ(backend->MixerVolume(b), 64);
  backend->SetVolume(a, 1.0f);
  EXPECT_EQ(backend->MixerVolume(a), 64);
  EXPECT_EQ(backend->ConvertedClipCount(), 1u) << "one conversion per clip and pitch";
  // Same clip at pitch 2.0: both earlier voices shared the conversion for pitch 1.0, and this one
  // needs a second.
  backend->Play(clip, 1.0f, 2.0f, false);
  EXPECT_EQ(backend->ConvertedClipCount(), 2u);
}

TEST_F(MixerAudioBackendTest, AStoppedVoiceIdNeverReachesTheSoundThatReusesItsChannel) {
  const VoiceId old = backend->Play(clip, 1.0f, 1.0f, true);
  backend->Stop(old);
  EXPECT_FALSE(backend->IsPlaying(old));
  const VoiceId fresh = backend->Play(clip, 1.0f, 1.0f, true);
  // The old id is stale now. If ids were matched by channel alone, these two calls would mute and
  // stop the fresh voice.
  backend->SetVolume(old, 0.0f);
  backend->Stop(old);
  EXPECT_TRUE(backend->IsPlaying(fresh));
  EXPECT_EQ(backend->MixerVolume(fresh), 128);
}

TEST_F(MixerAudioBackendTest, DevicePauseKeepsVoicesTheModelsPaused) {
  const VoiceId paused = backend->Play(clip, 1.0f, 1.0f, true);
  const VoiceId running = backend->Play(clip, 1.0f, 1.0f, true);
  backend->SetPaused(paused, true);
  backend->SetDevicePaused(true);
  auto channelPaused = [&](VoiceId v) {
    for (int c = 0; c < sdl::MixerAudioBackend::kChannels; ++c)
      if (Mix_Playing(c) && backend->IsPlaying(v) && Mix_Paused(c)) return true;
    return false;
  };
  EXPECT_TRUE(channelPaused(running));
  backend->SetDevicePaused(false);
  // With -1, Mix_Paused counts the paused channels, so 1 means that resuming the device woke one
  // voice and left the other.
  EXPECT_EQ(Mix_Paused(-1), 1) << "only the voice the model paused stays paused";
  backend->SetPaused(paused, false);
  EXPECT_EQ(Mix_Paused(-1), 0);
}

TEST_F(MixerAudioBackendTest, EmptyClipsAndNoClipPlayNothing) {
  // Id 0 stands for no voice, which is why the playing tests check their ids against it.
  EXPECT_EQ(backend->Play(nullptr, 1.0f, 1.0f, false), 0u);
  const std::vector<float> none;
  EXPECT_EQ(backend->Play(AudioClip::Create("empty", none, 1, 44100), 1.0f, 1.0f, false), 0u);
}

TEST(MixerAudioOpenTest, AnUnusableDriverLeavesTheRunSilentWithOneInformationLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Engine engine;
  auto sink = std::make_shared<CaptureSink>();
  Log::AddSink(sink);
  EXPECT_EQ(sdl::MixerAudioBackend::Open(), nullptr);
  Log::RemoveSink(sink);
  // An ASSERT, because the next line indexes the first entry.
  ASSERT_EQ(sink->Entries().size(), 1u);
  EXPECT_EQ(sink->Entries()[0].level, LogLevel::Info);
  // The environment belongs to the whole process, so the working driver is put back for tests that
  // run later in it.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace kitout::test
