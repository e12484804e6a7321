#pragma once
// MavoSoundManger: plays named clips. One-shots share the audio source on the manager's object (a new
// one cuts off the one playing); each looping name gets its own source, taken once from the object
// pool ("LoopAudioSource") and kept for the manager's life. A name without a clip logs
// "audio clip does not exist" and plays nothing.
//
// SoundManager is the game's one sound manager: it adds the sound switch, kept in the saved player
// record and applied to the master volume when it starts. BackgroundSound starts the gameplay music
// when its object starts and stops it when switched off. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kitout {

class ObjectPooler;

struct Audio {
  std::string audioName;
  AudioClipPtr clip;
};

// The game's own sounds, played by member name.
enum class AudioClips : int32_t { Jump = 0, Land = 1, Dead = 2, UI = 3, ChangeColor = 4, MusicGamePlay = 5 };
std::string_view AudioClipName(AudioClips clip);

class MavoSoundManger : public Component {
 public:
  std::vector<Audio> audios;
  Ref<AudioSource> audioSource;
  Ref<ObjectPooler> objectPooler;
  std::unordered_map<std::string, AudioClipPtr> soundDictionary;
  std::unordered_map<std::string, Ref<AudioSource>> loopAudioSourceDictionary;

  void playSound(AudioClips clipName);
  void PlaySound(const std::string& clipName);
  // Entry `index` of audios at the source's current volume (an index out of range logs an error).
  void playSound(int32_t index);
  void PlayLoopSound(AudioClips clipName, float volume);
  void PlayLoopSound(const std::string& audioName, float volume);
  void StopLoopSound(AudioClips clipName);
  void StopLoopSound(const std::string& audioName);

 protected:
  void Awake() override;

 private:
  void Play(AudioSource* source, std::string_view name, float volume);
};

class SoundManager final : public MavoSoundManger {
 public:
  bool isSoundOn = true;

  // The first active sound manager of the loaded scenes, cached; nullptr when there is none.
  static SoundManager* Instance();
  // For a settings button: the click, then the switch flipped, applied and saved.
  void toggleSoundOnOff();

 protected:
  void Start() override;
};

class BackgroundSound final : public Component {
 protected:
  void Start() override;
  void OnDisable() override;
};

}  // namespace kitout
