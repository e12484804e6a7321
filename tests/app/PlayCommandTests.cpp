// `kitout play` as a user runs it: scripted taps through the event queue move a slider, and the
// screenshot shows it; once offscreen and once in a real window under a virtual X display.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "play/PlayCommand.h"
#include "support/EngineFixture.h"

namespace kitout::test {
namespace {

TEST(PlayCommandTest, TapsParseOnlyInTheirOneForm) {
  ScriptedTap tap;
  ASSERT_TRUE(ParseTap("405,480@3", tap));
  EXPECT_EQ(tap.logical, glm::vec2(405, 480));
  EXPECT_EQ(tap.frame, 3u);
  for (const char* bad : {"405,480", "405,480@", "a,b@1", "1,2@3x", "nan,2@1", "", "1,2@-1"})
    EXPECT_FALSE(ParseTap(bad, tap)) << bad;
}

TEST(PlayCommandTest, DragsParseOnlyInTheirOneForm) {
  ScriptedDrag drag;
  ASSERT_TRUE(ParseDrag("270,800>180,790@250+20", drag));
  EXPECT_EQ(drag.from, glm::vec2(270, 800));
  EXPECT_EQ(drag.to, glm::vec2(180, 790));
  EXPECT_EQ(drag.frame, 250u);
  EXPECT_EQ(drag.frames, 20u);
  for (const char* bad : {"270,800>180,790@250", "270,800@250+20", "1,2>3,4@5+0", "1,2>3,4@-5+2", "1,2>3,4@5+-2",
                          "1,2>3,4@5+2x", "inf,2>3,4@5+2", ""})
    EXPECT_FALSE(ParseDrag(bad, drag)) << bad;
}

class PlayRunTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = MakeTempDir("kitout-play"); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Runs the command line (prefix + kitout play ...); returns its exit code, output in `output`.
  int Run(const std::string& prefix, const std::string& mode) {
    const std::filesystem::path content = std::filesystem::path(KITOUT_TEST_DATA_DIR) / "app" / "window";
    const std::string command = prefix + " '" KITOUT_APP_BINARY "' play " + mode +
                                " --scene Window --frames 6 --tap 405,480@2 --screenshot-every 100"
                                " --content-dir '" + content.string() + "' --data-dir '" + (dir / "data").string() +
                                "' --screenshot-dir '" + (dir / "shots").string() + "' > '" + (dir / "out.txt").string() +
                                "' 2>&1";
    const int rc = std::system(command.c_str());
    std::ifstream in(dir / "out.txt");
    std::stringstream s;
    s << in.rdbuf();
    output = s.str();
    return rc;
  }

  // The last frame's screenshot: the slider, tapped at three quarters, is filled up to there.
  void ExpectSliderAtThreeQuarters() {
    const std::filesystem::path shot = dir / "shots" / "frame-000006.png";
    int w = 0, h = 0, n = 0;
    stbi_uc* p = stbi_load(shot.string().c_str(), &w, &h, &n, 3);
    ASSERT_TRUE(p) << "no screenshot " << shot << "\n" << output;
    ASSERT_EQ(w, 540);
    auto at = [&](int x, int y) {
      const stbi_uc* q = p + (static_cast<size_t>(y) * 540 + static_cast<size_t>(x)) * 3;
      return glm::ivec3(q[0], q[1], q[2]);
    };
    EXPECT_EQ(at(350, 480), glm::ivec3(0, 255, 0)) << "fill before the tapped point";
    EXPECT_EQ(at(460, 480), glm::ivec3(0x40, 0x40, 0x40)) << "track after the tapped point";
    EXPECT_EQ(at(270, 300), glm::ivec3(0x20, 0x20, 0x40)) << "camera background";
    stbi_image_free(p);
  }

  std::filesystem::path dir;
  std::string output;
};

TEST_F(PlayRunTest, OffscreenTapsReachTheInterface) {
  ASSERT_EQ(Run("", "--offscreen"), 0) << output;
  EXPECT_NE(output.find("play: 6 frames drawn offscreen"), std::string::npos) << output;
  ExpectSliderAtThreeQuarters();
}

TEST_F(PlayRunTest, AWindowUnderAVirtualDisplayDrawsAndTakesTaps) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb, see scripts/install-deps.sh): "
                    "the window path is not exercised";
  // The X client and GL libraries keep allocations until exit that LeakSanitizer (sanitize preset)
  // would count; leaks of our own code are checked by the offscreen runs.
  ASSERT_EQ(Run("xvfb-run -a -s '-screen 0 1024x1024x24' env SDL_RENDER_DRIVER=software ASAN_OPTIONS=detect_leaks=0", ""), 0)
      << output;
  EXPECT_NE(output.find("play: 6 frames drawn in a window"), std::string::npos) << output;
  ExpectSliderAtThreeQuarters();
}

}  // namespace
}  // namespace kitout::test
