#pragma once
// Test fixture for game code on designer data: a fresh engine (EngineFixture) with the platform and
// game types registered, an in-memory key-value store and Resources rooted at a test content folder
// (tests/data/gameflow by default: a levels database, road chunks, the scene catalogue, the mini-game
// rotation and the "Level" and "Menu" scenes). NextRun starts a new engine on the same stored values,
// as the next launch of the game would.
#include <filesystem>
#include <memory>
#include <string>

#include "core/GameModule.h"
#include "platform/PlatformModule.h"
#include "platform/data/Resources.h"
#include "platform/engine/Find.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/script/GlobalVariablesManager.h"
#include "support/EngineFixture.h"
#include "support/StorageSupport.h"

namespace kitout::test {

inline std::filesystem::path GameflowDataDir() { return std::filesystem::path(KITOUT_TEST_DATA_DIR) / "gameflow"; }

class GameContentFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    StartRun();
  }

  void NextRun() {
    m_engine.reset();
    m_engine = std::make_unique<Engine>();
    StartRun();
  }

  GlobalVariablesManager& Globals() { return *GlobalVariablesManager::Instance(); }
  void SetNumber(const char* name, float value) { ASSERT_TRUE(Globals().Set(name, Value(value))) << name; }
  float Number(const char* name) { return Globals().Get(name).ToFloat(); }

  // The first object of the loaded scenes with that name, inactive ones included; nullptr when none.
  static SceneObject* FindNamed(const std::string& name) {
    for (Transform* t : FindObjectsOfType<Transform>(true))
      if (t->Owner()->Name() == name) return t->Owner();
    return nullptr;
  }
  static bool ActiveNamed(const std::string& name) {
    SceneObject* o = FindNamed(name);
    return o && o->ActiveInHierarchy();
  }

  // Loads a scene of the test content and runs the frame that builds it.
  void LoadScene(const std::string& name) {
    ASSERT_TRUE(engine().Scenes().LoadScene(name)) << name;
    engine().FlushDeferred();
  }

  std::shared_ptr<MemoryKeyValueStore::Backing> m_backing = std::make_shared<MemoryKeyValueStore::Backing>();
  std::filesystem::path m_contentRoot = GameflowDataDir();

 private:
  void StartRun() {
    RegisterPlatformTypes(TypeRegistry::Default());
    RegisterGameModule(engine());
    InstallTestStorage(engine(), tempDir(), m_backing);
    Resources::Install(engine(), m_contentRoot);
  }
};

}  // namespace kitout::test
