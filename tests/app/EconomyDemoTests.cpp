// The economy's content scene drawn offscreen: the end panel counts the salary up, flies its notes to
// the money label and pays them; the screenshots show the notes in flight and then gone, and the
// stored money has the salary added.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/EngineFixture.h"

namespace kitout::test {
namespace {

class EconomyDemoTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = MakeTempDir("kitout-economy"); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  int Run(const std::string& args) {
    const std::string command = "'" KITOUT_APP_BINARY "' " + args + " --data-dir '" + (dir / "data").string() + "' > '" +
                                (dir / "out.txt").string() + "' 2>&1";
    const int rc = std::system(command.c_str());
    std::ifstream in(dir / "out.txt");
    std::stringstream s;
    s << in.rdbuf();
    output = s.str();
    return rc;
  }

  // Pixels of the note colour inside the end panel of a screenshot; -1 when it cannot be read.
  int NotePixels(const std::string& file) {
    int w = 0, h = 0, n = 0;
    stbi_uc* p = stbi_load((dir / "shots" / file).string().c_str(), &w, &h, &n, 3);
    if (!p || w != 540 || h != 960) return -1;
    int count = 0;
    for (int y = 150; y < 570; ++y)
      for (int x = 40; x < 500; ++x) {
        const stbi_uc* q = p + (static_cast<size_t>(y) * 540 + static_cast<size_t>(x)) * 3;
        count += (q[0] == 0x4C && q[1] == 0xAF && q[2] == 0x50) ? 1 : 0;
      }
    stbi_image_free(p);
    return count;
  }

  std::filesystem::path dir;
  std::string output;
};

TEST_F(EconomyDemoTest, EndPanelPaysTheSalaryInFlyingNotes) {
  ASSERT_EQ(Run("play --offscreen --scene EconomyDemo --frames 240 --screenshot-every 0.5 --screenshot-dir '" +
                (dir / "shots").string() + "'"),
            0)
      << output;
  EXPECT_EQ(NotePixels("frame-000030.png"), 0) << "before the count-up ends no note is out";
  EXPECT_GT(NotePixels("frame-000090.png"), 500) << "notes in flight";
  EXPECT_EQ(NotePixels("frame-000240.png"), 0) << "every note reached the counter";
  // A new player's 1000 plus the salary of level 0 (200).
  ASSERT_EQ(Run("data show"), 0) << output;
  EXPECT_NE(output.find("Money: int = 1200"), std::string::npos) << output;
  EXPECT_NE(output.find("TotalRevenue: int = 200"), std::string::npos) << output;
}

}  // namespace
}  // namespace kitout::test
