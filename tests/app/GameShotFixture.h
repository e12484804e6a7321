#pragma once
// GameShotFixture: a test on the game's own content (content/ of the source tree) with the offscreen
// camera open, for tests that play the real scenes and check what a player would see.
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "OffscreenShot.h"
#include "support/GameContentFixture.h"

namespace kitout::test {

class GameShotFixture : public GameContentFixture {
 protected:
  void SetUp() override {
    m_contentRoot = std::filesystem::path(KITOUT_SOURCE_DIR) / "content";
    GameContentFixture::SetUp();
    std::string error;
    ASSERT_TRUE(shot.Open(error, true)) << error;
  }
  void TearDown() override {
    shot.Close();
    GameContentFixture::TearDown();
  }

  // Draws the current frame, writes it as a PNG in the test's folder and reads it back; with a name,
  // a copy is kept as evidence under test-data/screenshots/<group>.
  void Shoot(uint64_t frame, const std::string& group = "", const std::string& keepAs = "") {
    std::string error;
    const std::filesystem::path written = shot.Shoot(tempDir(), frame, error);
    ASSERT_FALSE(written.empty()) << error;
    if (!keepAs.empty()) OffscreenShot::Keep(written, OffscreenShot::EvidenceFolder(tempDir(), group), keepAs);
  }

  OffscreenShot shot;
};

}  // namespace kitout::test
