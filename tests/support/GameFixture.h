#pragma once
// Test fixture for game code: a fresh engine with the platform's and the game's types registered, an
// in-memory key-value store (its backing is what the next launch would read), and content read from
// the test's temporary folder, where Write puts files.
#include <fstream>
#include <memory>
#include <string>

#include "core/GameModule.h"
#include "platform/PlatformModule.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"
#include "support/EngineFixture.h"
#include "support/StorageSupport.h"

namespace kitout::test {

class GameFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    InstallRun();
  }

  // Registers everything and installs storage and resources in the current engine.
  void InstallRun() {
    RegisterPlatformTypes(TypeRegistry::Default());
    RegisterGameModule(engine());
    InstallTestStorage(engine(), tempDir(), m_backing);
    Resources::Install(engine(), tempDir());
  }

  // A new engine run on the same stored values: what a relaunch of the game sees.
  void Relaunch() {
    m_engine.reset();
    m_engine = std::make_unique<Engine>();
    InstallRun();
  }

  void Write(const std::string& relativePath, const std::string& text) {
    const auto path = tempDir() / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }

  KeyValueStore& Store() { return StorageSystem::Current()->Store(); }

  std::shared_ptr<MemoryKeyValueStore::Backing> m_backing = std::make_shared<MemoryKeyValueStore::Backing>();
};

}  // namespace kitout::test
