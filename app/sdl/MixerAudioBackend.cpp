/*
 * Plays the engine's audio clips on SDL_mixer channels. Open returns null when no device answers;
 * Play converts a clip to the device's format, starts it on a free channel and records a new voice
 * id there. Later calls look the channel up by that id, so a voice that has ended is no longer
 * found and the call does nothing. A voice's own pause and the pause of the whole device are
 * tracked apart.
 */
#include "sdl/MixerAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Log.h"

namespace kitout::sdl {

namespace {

// With no driver chosen SDL tries PulseAudio, then ALSA, which on a machine without sound hardware
// prints pages of its own errors before failing: look for a sound server or card first.
bool MayHaveSoundDevice() {
  // A driver named by the user counts as a device, so SDL gets to try it.
  if (const char* driver = SDL_getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
  std::error_code ec;
  if (std::filesystem::exists("/dev/snd", ec)) return true;
  if (SDL_getenv("PULSE_SERVER")) return true;
  if (const char* runtime = SDL_getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    const std::filesystem::path dir(runtime);
    // These are the sockets of PulseAudio and PipeWire. With ec passed, a path that cannot be
    // examined counts as absent instead of throwing.
    return std::filesystem::exists(dir / "pulse" / "native", ec) || std::filesystem::exists(dir / "pipewire-0", ec);
  }
  return false;
}

}  // namespace

std::shared_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
  if (!MayHaveSoundDevice()) {
    Log::Info("Audio: no sound device; the game plays silently");
    return nullptr;
  }
  // Drops older errors, so the message logged below belongs to this attempt.
  SDL_ClearError();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(std::string("Audio: no sound device (") + SDL_GetError() + "); the game plays silently");
    SDL_ClearError();
    return nullptr;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Info(std::string("Audio: no sound device (") + Mix_GetError() + "); the game plays silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_ClearError();
    return nullptr;
  }
  std::shared_ptr<MixerAudioBackend> b(new MixerAudioBackend());
  int channels = 2;
  // The device may run with other values than those requested, so the real ones are read back;
  // ChunkFor converts to them.
  Mix_QuerySpec(&b->m_frequency, &b->m_format, &channels);
  b->m_deviceChannels = channels;
  Mix_AllocateChannels(kChannels);
  // SDL_mixer marks a paused channel with the tick count, so a pause in SDL's first millisecond is
  // lost: make sure that millisecond has passed.
  while (SDL_GetTicks64() == 0) SDL_Delay(1);
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver && std::strcmp(driver, "dummy") == 0)
    Log::Info("Audio: the 'dummy' driver has no device; sounds are mixed silently");
  return b;
}

MixerAudioBackend::~MixerAudioBackend() {
  // Channels read the converted samples: silence them before the buffers go.
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Converts a clip once per pitch and keeps the result, as mixing reads it for as long as the sound
// plays. Pitches are compared exactly, so 1.0 and 1.01 make two entries.
Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClipPtr& clip, float pitch) {
  for (auto& c : m_chunks)
    if (c->clip == clip && c->pitch == pitch) return &c->chunk;
  // Pitch is a change of playback rate: the samples are read as if recorded at frequency * pitch.
  const int sourceRate = std::max(1, static_cast<int>(std::lround(clip->Frequency() * pitch)));
  SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(clip->Channels()), sourceRate,
                                               m_format, static_cast<Uint8>(m_deviceChannels), m_frequency);
  if (!stream) return nullptr;
  const auto& samples = clip->Samples();
  auto converted = std::make_unique<Converted>();
  converted->clip = clip;
  converted->pitch = pitch;
  bool ok = samples.empty() ||
            SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(samples.size() * sizeof(float))) == 0;
  // The stream holds back its last samples until flushed; without this the end of the sound would
  // be missing.
  ok = ok && SDL_AudioStreamFlush(stream) == 0;
  if (ok) {
    converted->bytes.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
    if (!converted->bytes.empty())
      SDL_AudioStreamGet(stream, converted->bytes.data(), static_cast<int>(converted->bytes.size()));
  }
  SDL_FreeAudioStream(stream);
  if (!ok) return nullptr;
  converted->chunk.allocated = 0;  // the bytes belong to `converted`
  converted->chunk.abuf = converted->bytes.data();
  converted->chunk.alen = static_cast<Uint32>(converted->bytes.size());
  converted->chunk.volume = MIX_MAX_VOLUME;
  // Moving the pointer leaves the Converted object in place, so the chunk's address stays valid as
  // the list grows.
  m_chunks.push_back(std::move(converted));
  return &m_chunks.back()->chunk;
}

// Returns 0 when nothing was started. A pitch that is zero, negative or NaN plays at 1.
VoiceId MixerAudioBackend::Play(const AudioClipPtr& clip, float volume, float pitch, bool loop) {
  if (!clip || clip->Frames() == 0) return 0;
  Mix_Chunk* chunk = ChunkFor(clip, pitch > 0.0f ? pitch : 1.0f);
  if (!chunk) return 0;
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= kChannels) return 0;  // every channel busy: the sound is dropped
  m_channels[channel] = Channel{m_next++, volume, false};
  ApplyVolume(channel);
  // A sound begun while the device is paused waits for SetDevicePaused(false).
  if (m_devicePaused) Mix_Pause(channel);
  return m_channels[channel].voice;
}

// An entry is not cleared when its sound ends by itself, so the mixer is asked as well.
// Mix_Playing also counts paused channels, so a paused voice is still found.
int MixerAudioBackend::ChannelOf(VoiceId voice) const {
  if (voice == 0) return -1;
  for (int c = 0; c < kChannels; ++c)
    if (m_channels[c].voice == voice) return Mix_Playing(c) ? c : -1;
  return -1;
}

void MixerAudioBackend::ApplyVolume(int channel) {
  const float v = std::clamp(m_channels[channel].volume * m_master, 0.0f, 1.0f);
  // SDL_mixer's full volume is 128: a voice at 0.5 under a master of 0.5 is set to 32.
  Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void MixerAudioBackend::Stop(VoiceId voice) {
  const int c = ChannelOf(voice);
  if (c < 0) return;
  Mix_HaltChannel(c);
  m_channels[c] = Channel{};
}

void MixerAudioBackend::SetPaused(VoiceId voice, bool paused) {
  const int c = ChannelOf(voice);
  if (c < 0) return;
  // Recorded even while the device is paused, so that resuming the device respects it.
  m_channels[c].paused = paused;
  if (paused) Mix_Pause(c);
  else if (!m_devicePaused) Mix_Resume(c);
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
  const int c = ChannelOf(voice);
  if (c < 0) return;
  m_channels[c].volume = volume;
  ApplyVolume(c);
}

void MixerAudioBackend::SetMasterVolume(float volume) {
  // NaN keeps the previous master volume.
  m_master = std::isnan(volume) ? m_master : std::clamp(volume, 0.0f, 1.0f);
  for (int c = 0; c < kChannels; ++c)
    if (m_channels[c].voice != 0) ApplyVolume(c);
}

void MixerAudioBackend::SetDevicePaused(bool paused) {
  if (paused == m_devicePaused) return;
  m_devicePaused = paused;
  for (int c = 0; c < kChannels; ++c) {
    if (m_channels[c].voice == 0 || !Mix_Playing(c)) continue;
    if (paused) Mix_Pause(c);
    else if (!m_channels[c].paused) Mix_Resume(c);
  }
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const { return ChannelOf(voice) >= 0; }

int MixerAudioBackend::MixerVolume(VoiceId voice) const {
  const int c = ChannelOf(voice);
  // Passing -1 to Mix_Volume reads the volume without changing it.
  return c < 0 ? -1 : Mix_Volume(c, -1);
}

}  // namespace kitout::sdl
