/*
 * Routes the play requests through Play, which looks the name up in soundDictionary and sets
 * volume and clip on the source it is given. One-shots pass the shared audioSource; loops pass the
 * source stored under their name in loopAudioSourceDictionary. Awake must have run before any of
 * this, as it fills the dictionary and fetches the source and the pooler. SoundManager mutes
 * through the listener's volume, not through the sources.
 */
#include "effects/MavoSoundManger.h"

#include "core/PlayerData.h"
#include "effects/ObjectPooler.h"
#include "platform/audio/AudioBackend.h"
#include "platform/engine/Find.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace kitout {

std::string_view AudioClipName(AudioClips clip) {
  switch (clip) {
    case AudioClips::Jump: return "Jump";
    case AudioClips::Land: return "Land";
    case AudioClips::Dead: return "Dead";
    case AudioClips::UI: return "UI";
    case AudioClips::ChangeColor: return "ChangeColor";
    case AudioClips::MusicGamePlay: return "MusicGamePlay";
  }
  return {};
}

void MavoSoundManger::Awake() {
  objectPooler = ObjectPooler::Instance();
  audioSource = GetComponent<AudioSource>();
  // The map is filled only here, so an entry added to audios later is not found by name.
  for (const Audio& audio : audios) {
    // Names are expected to be unique; the first entry of a name is the one played.
    if (!soundDictionary.emplace(audio.audioName, audio.clip).second)
      Log::Warning("Sound '" + audio.audioName + "' is listed more than once; the first clip is used", this);
  }
}

void MavoSoundManger::Play(AudioSource* source, std::string_view name, float volume) {
  // The name is checked before the source, so a missing clip is logged even when there is nothing
  // to play it on.
  auto it = soundDictionary.find(std::string(name));
  if (it == soundDictionary.end()) {
    Log::Error("audio clip does not exist", this);
    return;
  }
  if (!source) return;
  source->SetVolume(volume);
  source->SetClip(it->second);
  source->Play();
}

void MavoSoundManger::playSound(AudioClips clipName) { Play(audioSource.Get(), AudioClipName(clipName), 1.0f); }

void MavoSoundManger::PlaySound(const std::string& clipName) { Play(audioSource.Get(), clipName, 1.0f); }

void MavoSoundManger::playSound(int32_t index) {
  AudioSource* source = audioSource.Get();
  if (index < 0 || static_cast<size_t>(index) >= audios.size()) {
    Log::Error("Sound index " + std::to_string(index) + " is out of range of " + std::to_string(audios.size()) +
                   " sounds",
               this);
    return;
  }
  // The index only selects a name, and the clip then comes from the map. If entries 0 and 2 share
  // a name, index 2 plays the clip of entry 0. Passing the source's own volume keeps it unchanged,
  // while the versions by name set it to 1.
  if (source) Play(source, audios[static_cast<size_t>(index)].audioName, source->Volume());
}

void MavoSoundManger::PlayLoopSound(AudioClips clipName, float volume) {
  PlayLoopSound(std::string(AudioClipName(clipName)), volume);
}

void MavoSoundManger::PlayLoopSound(const std::string& audioName, float volume) {
  auto it = loopAudioSourceDictionary.find(audioName);
  if (it == loopAudioSourceDictionary.end()) {
    ObjectPooler* pooler = objectPooler.Get();
    SceneObject* pooled = pooler ? pooler->GetPooledObject(ObjectPoolItems::LoopAudioSource, true) : nullptr;
    AudioSource* source = pooled ? pooled->GetComponent<AudioSource>() : nullptr;
    // Nothing has been stored under the name yet, so the next call asks the pool again.
    if (!source) return;  // nothing to play the loop on
    it = loopAudioSourceDictionary.emplace(audioName, Ref<AudioSource>(source)).first;
  }
  AudioSource* source = it->second.Get();
  if (!source) return;
  // StopLoopSound switches the object off, so a source found in the map has to be switched on
  // again before it plays.
  source->Owner()->SetActive(true);
  source->SetLoop(true);
  Play(source, audioName, volume);
}

void MavoSoundManger::StopLoopSound(AudioClips clipName) { StopLoopSound(std::string(AudioClipName(clipName))); }

void MavoSoundManger::StopLoopSound(const std::string& audioName) {
  auto it = loopAudioSourceDictionary.find(audioName);
  if (it == loopAudioSourceDictionary.end()) return;
  if (AudioSource* source = it->second.Get()) {
    source->Stop();
    source->Owner()->SetActive(false);
  }
}

SoundManager* SoundManager::Instance() {
  static Ref<SoundManager> cached;
  // Only a live manager ends the look-up here; after a failed search, or once the cached one is
  // gone, the next call searches again.
  if (SoundManager* s = cached.Get()) return s;
  cached = FindObjectOfType<SoundManager>();
  return cached.Get();
}

void SoundManager::Start() {
  // The saved setting replaces whatever isSoundOn held before.
  isSoundOn = PlayerData::Instance()->soundSetting;
  AudioListener::SetVolume(isSoundOn ? 1.0f : 0.0f);
}

void SoundManager::toggleSoundOnOff() {
  // The click is started before the switch flips, so it is requested in both directions.
  playSound(AudioClips::UI);
  isSoundOn = !isSoundOn;
  AudioListener::SetVolume(isSoundOn ? 1.0f : 0.0f);
  PlayerData* saved = PlayerData::Instance();
  saved->soundSetting = isSoundOn;
  saved->SaveData();
}

void BackgroundSound::Start() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayLoopSound(AudioClips::MusicGamePlay, 0.7f);
}

// The manager may already be gone when this object is switched off, hence the null check.
void BackgroundSound::OnDisable() {
  if (SoundManager* sound = SoundManager::Instance()) sound->StopLoopSound(AudioClips::MusicGamePlay);
}

}  // namespace kitout
