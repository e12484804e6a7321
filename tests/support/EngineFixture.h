#pragma once
// Test fixture: a fresh engine with the manual clock, console output off and a capture sink for
// exact log lines, and a private temporary folder removed afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/engine/EngineAll.h"

namespace kitout::test {

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Steps `frames` frames of `dt` seconds each.
  void Step(int frames = 1, float dt = 1.0f / 60.0f);

  Engine& engine() { return *m_engine; }
  CaptureSink& log() { return *m_log; }
  const std::filesystem::path& tempDir() const { return m_tempDir; }

  std::unique_ptr<Engine> m_engine;
  std::shared_ptr<CaptureSink> m_log;
  std::filesystem::path m_tempDir;
};

// A unique empty folder under the system temp folder.
std::filesystem::path MakeTempDir(const char* prefix = "kitout-test");

}  // namespace kitout::test
