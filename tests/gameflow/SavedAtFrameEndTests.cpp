// What the player changes is on disk once the frame in which it changed has ended, with the game still
// running: the game's "Menu" on its real storage (the SQLite key-value store and the saved player
// record in a scratch data folder), read back from the files by a second reader as the next launch
// after a crash would read them. A frame that changes nothing writes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/PlayerData.h"
#include "core/SaveFile.h"
#include "economy/CurrencyController.h"
#include "effects/MavoSoundManger.h"
#include "gameflow/LevelsManager.h"
#include "localization/LocalizationManager.h"
#include "platform/script/GlobalVariablesManager.h"
#include "platform/storage/SqliteKeyValueStore.h"
#include "support/GameContentFixture.h"

namespace kitout::test {
namespace {

// Runs `change` once, in the Update phase of the next frame.
class ChangeInFrame final : public Component {
 public:
  std::function<void()> change;
  void Update() override {
    if (change) std::exchange(change, nullptr)();
  }
};

class SavedAtFrameEndTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    m_data = tempDir() / "data";
    const DataFolder folder(m_data);
    engine().AddSystem<StorageSystem>(StorageSystem::OpenStore(folder), folder);
    RegisterPlatformTypes(TypeRegistry::Default());
    RegisterGameModule(engine());
    Resources::Install(engine(), std::filesystem::path(KITOUT_SOURCE_DIR) / "content");
    ASSERT_TRUE(engine().Scenes().LoadScene("Menu"));
    engine().FlushDeferred();
    Step(2);
    m_changer = SceneObject::Create("Changer")->AddComponent<ChangeInFrame>();
  }

  // The key-value store as a second reader sees the file now (the running game keeps its own open).
  std::unique_ptr<SqliteKeyValueStore> OnDisk() {
    std::string error;
    SqliteKeyValueStore::Options options;
    options.readOnly = true;
    auto store = SqliteKeyValueStore::Open(m_data / StorageSystem::kKeyValueFileName, error, options);
    EXPECT_NE(store, nullptr) << error;
    return store;
  }
  PlayerData RecordOnDisk() {
    NrbfDocument doc;
    PlayerData record;
    std::string error;
    EXPECT_EQ(SaveFile::Read(m_data / PlayerData::kFileName, doc, error), SaveFile::ReadResult::Read) << error;
    EXPECT_TRUE(PlayerData::FromDocument(doc, record, error)) << error;
    return record;
  }
  // Size and time of the store's write-ahead log and of the saved record: changed by any write.
  std::string FileStamps() const {
    std::string out;
    for (const std::string& name : {std::string(StorageSystem::kKeyValueFileName) + "-wal", std::string(PlayerData::kFileName)}) {
      std::error_code ec;
      const auto path = m_data / name;
      out += name + ":";
      if (std::filesystem::exists(path, ec))
        out += std::to_string(std::filesystem::file_size(path, ec)) + "@" +
               std::to_string(std::filesystem::last_write_time(path, ec).time_since_epoch().count());
      out += " ";
    }
    return out;
  }

  std::filesystem::path m_data;
  ChangeInFrame* m_changer = nullptr;
};

TEST_F(SavedAtFrameEndTest, EachChangeIsOnDiskAfterItsFrameWithoutAQuit) {
  ASSERT_NE(CurrencyController::Instance(), nullptr);
  ASSERT_NE(LevelsManager::Instance(), nullptr);
  ASSERT_NE(LocalizationManager::Instance(), nullptr);
  ASSERT_NE(SoundManager::Instance(), nullptr);
  const int32_t money = CurrencyController::Instance()->CurrentMoney();
  const int32_t level = LevelsManager::CurrentLevel();
  const int32_t language = LocalizationManager::Instance()->LocalizationLanguage();
  const int32_t otherLanguage = language == LocalizationManager::esES ? LocalizationManager::enUS : LocalizationManager::esES;
  const bool sound = SoundManager::Instance()->isSoundOn;
  const std::string levelKey = std::string(GlobalVariablesManager::kStoreKeyPrefix) + LevelsManager::kCurrentLevelVariable;
  struct Case {
    const char* name;
    std::function<void()> change;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"money", [] { CurrencyController::Instance()->Add(250, false); },
       [&] { EXPECT_EQ(OnDisk()->GetInt("Money", -1), money + 250); }},
      {"level", [] { LevelsManager::Instance()->IncreaseLevel(); },
       [&] { EXPECT_EQ(std::stof(OnDisk()->GetString(levelKey, "-1")), static_cast<float>(level + 1)); }},
      {"language", [&] { LocalizationManager::Instance()->SetLocalizationLanguage(otherLanguage); },
       [&] { EXPECT_EQ(OnDisk()->GetInt("UserLanguage", -1), otherLanguage); }},
      {"sound switch", [] { SoundManager::Instance()->toggleSoundOnOff(); },
       [&] { EXPECT_EQ(RecordOnDisk().soundSetting, !sound); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_changer->change = c.change;
    Step();
    ASSERT_EQ(m_changer->change, nullptr) << "the change did not run in the frame";
    c.check();
  }
  // The earlier changes are all still there together.
  const auto store = OnDisk();
  EXPECT_EQ(store->GetInt("Money", -1), money + 250);
  EXPECT_EQ(store->GetInt("UserLanguage", -1), otherLanguage);
}

TEST_F(SavedAtFrameEndTest, FramesThatChangeNothingWriteNothing) {
  m_changer->change = [] { CurrencyController::Instance()->Add(1, false); };
  Step();
  const std::string before = FileStamps();
  // Idle frames, and frames that write back the values already held.
  Step(30);
  m_changer->change = [] {
    CurrencyController& money = *CurrencyController::Instance();
    money.Add(0, false);
    LocalizationManager::Instance()->SetLocalizationLanguage(LocalizationManager::Instance()->LocalizationLanguage());
    GlobalVariablesManager::Instance()->Set(LevelsManager::kCurrentLevelVariable,
                                            GlobalVariablesManager::Instance()->Get(LevelsManager::kCurrentLevelVariable));
  };
  Step(30);
  EXPECT_EQ(FileStamps(), before);
}

}  // namespace
}  // namespace kitout::test
