// Named sounds on the shared source, loops on pooled sources, and the sound switch kept in the saved
// player record.
#include <gtest/gtest.h>

#include <vector>

#include "core/GameModule.h"
#include "core/PlayerData.h"
#include "effects/MavoSoundManger.h"
#include "effects/ObjectPooler.h"
#include "platform/PlatformModule.h"
#include "platform/audio/AudioBackend.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/StorageSystem.h"
#include "support/EngineFixture.h"

#include <fstream>

namespace kitout {
namespace {

// Checks sound playback against a backend that records voices instead of playing them. The fixture
// registers the engine's types, installs storage, content and the backend, and writes the one
// template the loop pool needs. Tests then build a pooler, a manager or both, call the manager,
// and compare the recorded voices through Played(). StartRun must come before MakePooler, which
// loads its template through the installed resources. The saved-switch test calls StartRun a
// second time, on a new engine over the same data folder.
class SoundTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterPlatformTypes(TypeRegistry::Default());
    RegisterGameModule(engine());
    StartRun();
    std::filesystem::create_directories(tempDir() / "content");
    // The folder has to exist first, because an ofstream does not create one. The stream is a
    // temporary, so the file is flushed and closed at the end of this statement, before a test
    // loads it.
    std::ofstream(tempDir() / "content" / "Loop Source.template.json")
        << R"({"objects": [{"name": "Loop Source", "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}}]}]})";
  }
  // Storage on the test's folder, content from its content folder, a recording audio backend.
  void StartRun() {
    // Each call makes a new in-memory store but names the same data folder, so a record written to
    // that folder is still there for a second run.
    engine().AddSystem<StorageSystem>(std::make_unique<MemoryKeyValueStore>(), DataFolder(tempDir() / "data"));
    Resources::Install(engine(), tempDir() / "content");
    backend = std::make_shared<SilentAudioBackend>();
    AudioOutput::SetBackend(backend);
  }

  AudioClipPtr Clip(const char* name) {
    const std::vector<float> samples(2205, 0.1f);
    return AudioClip::Create(name, samples, 1, 22050);
  }

  // A pooler whose loop-source entry holds `copies` copies of an object with an audio source.
  ObjectPooler* MakePooler(int32_t copies, bool expand) {
    Template* loopTemplate = Resources::Current().Load<Template>("Loop Source");
    SceneObject* o = SceneObject::Create("Pool");
    o->SetActive(false);
    auto* pooler = o->AddComponent<ObjectPooler>();
    pooler->itemsToPool.push_back(PoolItem{"LoopAudioSource", Ref<Template>(loopTemplate), copies, expand});
    o->SetActive(true);
    return pooler;
  }

  // The order of the list matters: index 0 is "UI", 1 is "MusicGamePlay" and 2 is "Win", and the
  // tests count on both the indexes and the total of three.
  SoundManager* MakeManager() {
    SceneObject* o = SceneObject::Create("Sound");
    o->SetActive(false);
    o->AddComponent<AudioSource>()->SetPlayOnAwake(false);
    auto* sound = o->AddComponent<SoundManager>();
    sound->audios = {Audio{"UI", Clip("click")}, Audio{"MusicGamePlay", Clip("music")}, Audio{"Win", Clip("win")}};
    o->SetActive(true);
    return sound;
  }

  // Stopped voices stay in the list, so it tells the whole history in playing order. A loop that
  // was cut off reads "music stopped loop".
  std::vector<std::string> Played() const {
    std::vector<std::string> out;
    for (const auto& v : backend->Voices()) out.push_back(v.clip + (v.stopped ? " stopped" : "") + (v.loop ? " loop" : ""));
    return out;
  }

  // Shared with AudioOutput and replaced by each StartRun, so Played() shows the voices of the
  // current run alone.
  std::shared_ptr<SilentAudioBackend> backend;
};

// Playing by name and by index goes through one shared source, so "win" stops "click". The two bad
// requests add no voice and log one error each.
TEST_F(SoundTest, OneShotsByNameCutEachOtherOffAndUnknownNamesAreReported) {
  SoundManager* sound = MakeManager();
  sound->PlaySound("UI");
  sound->playSound(2);  // "Win" by index
  sound->PlaySound("Nope");
  sound->playSound(7);
  EXPECT_EQ(Played(), (std::vector<std::string>{"click stopped", "win"}));
  const auto errors = log().Messages(LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "audio clip does not exist");
  EXPECT_EQ(errors[1], "Sound index 7 is out of range of 3 sounds");
  EXPECT_EQ(sound->audioSource->Volume(), 1.0f);
}

TEST_F(SoundTest, LoopsTakeOnePooledSourcePerNameAndReuseIt) {
  ObjectPooler* pooler = MakePooler(1, false);
  SoundManager* sound = MakeManager();
  sound->PlayLoopSound(AudioClips::MusicGamePlay, 0.7f);
  // Asking again for a running loop restarts it on the same source: still one entry in the
  // dictionary, but a second voice.
  sound->PlayLoopSound(AudioClips::MusicGamePlay, 0.7f);
  ASSERT_EQ(sound->loopAudioSourceDictionary.size(), 1u);
  AudioSource* source = sound->loopAudioSourceDictionary.at("MusicGamePlay").Get();
  ASSERT_NE(source, nullptr);
  EXPECT_FLOAT_EQ(source->Volume(), 0.7f);
  EXPECT_TRUE(source->Loop());
  sound->StopLoopSound(AudioClips::MusicGamePlay);
  EXPECT_FALSE(source->Owner()->ActiveSelf());
  // The stopped loop kept its dictionary entry, so its source is switched on again and takes the
  // new volume.
  sound->PlayLoopSound("MusicGamePlay", 0.5f);
  EXPECT_EQ(sound->loopAudioSourceDictionary.at("MusicGamePlay").Get(), source) << "the same source again";
  EXPECT_TRUE(source->Owner()->ActiveSelf());
  // The first voice was stopped by the repeated request, the second by StopLoopSound, and the
  // third is still running.
  EXPECT_EQ(Played(), (std::vector<std::string>{"music stopped loop", "music stopped loop", "music loop"}));

  sound->PlayLoopSound("Win", 1.0f);  // the pool's one copy is in use: no loop
  EXPECT_EQ(sound->loopAudioSourceDictionary.count("Win"), 0u);
  EXPECT_EQ(pooler->GetPooledObjectQuantity("LoopAudioSource"), 1);
}

TEST_F(SoundTest, PoolHandsOutFreeCopiesAndExpandsWhenAllowed) {
  for (const bool expand : {false, true}) {
    ObjectPooler* pooler = MakePooler(3, expand);
    std::vector<SceneObject*> taken;
    for (int i = 0; i < 3; ++i) taken.push_back(pooler->GetPooledObject(ObjectPoolItems::LoopAudioSource, true));
    SceneObject* fourth = pooler->GetPooledObject("LoopAudioSource", true);
    // With all three copies in use, the fourth request gives null in a fixed pool and a new copy
    // in an expanding one, which raises the quantity from 3 to 4.
    EXPECT_EQ(fourth != nullptr, expand);
    EXPECT_EQ(pooler->GetPooledObjectQuantity("LoopAudioSource"), expand ? 4 : 3);
    // An inactive copy counts as free. It is the only free one in both passes, so the next request
    // has to return exactly this object.
    taken[1]->SetActive(false);
    EXPECT_EQ(pooler->GetPooledObject("LoopAudioSource", glm::vec3(1, 2, 3), true), taken[1]);
    EXPECT_EQ(taken[1]->GetTransform()->Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(pooler->GetPooledObject("Nope", true), nullptr);
    EXPECT_EQ(pooler->GetItemIndex("Nope"), -1);
    pooler->disableAllPooled();
    for (SceneObject* o : taken) EXPECT_FALSE(o->ActiveSelf());
  }
  EXPECT_EQ(log().Messages(LogLevel::Error).back(),
            "Item with this name not found. Compare the assigned name and the name being passed");
}

TEST_F(SoundTest, SoundSwitchClicksFlipsMasterVolumeAndIsSavedForTheNextStart) {
  SoundManager* sound = MakeManager();
  Step();  // Start applies the saved switch
  EXPECT_TRUE(sound->isSoundOn);
  EXPECT_EQ(AudioListener::Volume(), 1.0f);
  sound->toggleSoundOnOff();
  EXPECT_FALSE(sound->isSoundOn);
  EXPECT_EQ(AudioListener::Volume(), 0.0f);
  // The click is not marked as stopped: switching off mutes the listener and leaves the voice
  // alone.
  EXPECT_EQ(Played(), (std::vector<std::string>{"click"})) << "the click is played before the switch";
  EXPECT_FALSE(PlayerData::Instance()->soundSetting);

  // A new run reads the saved file: it starts muted.
  m_engine.reset();
  // Built after the first engine has been destroyed, so the two never exist together. From here on
  // only objects of the new run are used.
  m_engine = std::make_unique<Engine>();
  StartRun();
  ASSERT_EQ(PlayerData::FilePath().parent_path(), tempDir() / "data") << "the saved file lives in the test's folder";
  SoundManager* again = MakeManager();
  Step();
  EXPECT_FALSE(again->isSoundOn);
  EXPECT_EQ(AudioListener::Volume(), 0.0f);
  again->toggleSoundOnOff();
  EXPECT_EQ(AudioListener::Volume(), 1.0f);
  EXPECT_TRUE(PlayerData::Instance()->soundSetting);
}

// The pooler is not handed to anyone: the manager finds it by itself when the music asks for a
// loop source.
TEST_F(SoundTest, BackgroundSoundStartsTheMusicOnceAndStopsItWhenSwitchedOff) {
  MakePooler(1, false);
  SoundManager* sound = MakeManager();
  SceneObject* music = SceneObject::Create("Music");
  music->AddComponent<BackgroundSound>();
  Step();
  AudioSource* source = sound->loopAudioSourceDictionary.at("MusicGamePlay").Get();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->IsPlaying());
  // Switching the object off stops the loop, but switching it on again does not bring the music
  // back, because the music begins in the start step.
  music->SetActive(false);
  EXPECT_FALSE(source->IsPlaying());
  music->SetActive(true);
  Step();
  EXPECT_FALSE(source->IsPlaying()) << "the start step runs once per object";
}

}  // namespace
}  // namespace kitout
