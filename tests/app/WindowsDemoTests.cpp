// The windows example scene as a player sees it: the settings window open from the start, a pop-up
// request raised during play shown over it (the others queued), and a bubble over the 3D helmet.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <glm/glm.hpp>

#include "support/EngineFixture.h"

namespace kitout::test {
namespace {

// Runs the built program as a child process and judges it by exit code and final screenshot. Its
// output goes to a file, so that a failure message can show it.
TEST(WindowsDemoTest, SettingsWindowPopupAndWorldBubbleAreDrawn) {
  const std::filesystem::path dir = MakeTempDir("kitout-windows");
  const std::string command = std::string("'" KITOUT_APP_BINARY "' play --offscreen --scene WindowsDemo --frames 120") +
                              " --screenshot-every 100 --data-dir '" + (dir / "data").string() +
                              "' --screenshot-dir '" + (dir / "shots").string() + "' > '" + (dir / "out.txt").string() +
                              "' 2>&1";
  const int rc = std::system(command.c_str());
  std::ifstream in(dir / "out.txt");
  std::stringstream out;
  out << in.rdbuf();
  // Checked before the picture is opened, so a failed run reports its own output rather than a
  // missing file.
  ASSERT_EQ(rc, 0) << out.str();

  int w = 0, h = 0, n = 0;
  // Frame 120 is no multiple of the 100-frame interval; this is the shot of the last frame.
  stbi_uc* p = stbi_load((dir / "shots" / "frame-000120.png").string().c_str(), &w, &h, &n, 3);
  ASSERT_TRUE(p) << out.str();
  // The lambda below assumes rows of 540 pixels and checks no bounds, so the size must be settled
  // first.
  ASSERT_EQ(w, 540);
  ASSERT_EQ(h, 960);
  auto at = [&](int x, int y) {
    const stbi_uc* q = p + (static_cast<size_t>(y) * 540 + static_cast<size_t>(x)) * 3;
    return glm::ivec3(q[0], q[1], q[2]);
  };
  // Each channel may differ by up to 12, so red 0xE7 (231) accepts 219 to 243. One channel outside
  // its range fails the match.
  auto near = [](glm::ivec3 a, glm::ivec3 b) { return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::ivec3(12))); };
  EXPECT_TRUE(near(at(60, 680), {255, 255, 255})) << "the settings panel's lower edge, outside the pop-up";
  EXPECT_TRUE(near(at(470, 330), {0xE7, 0x4C, 0x3C})) << "the pop-up's close button: a request is shown";
  EXPECT_TRUE(near(at(270, 600), {0, 0, 255})) << "the pop-up's OK button in the default button colour";
  EXPECT_TRUE(near(at(200, 230), {244, 244, 244})) << "the bubble over the helmet";
  EXPECT_TRUE(near(at(20, 20), {0x8F, 0xD3, 0xF4})) << "the sky behind everything";
  stbi_image_free(p);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kitout::test
