#pragma once
// `kitout play`: the game drawn, heard and played. A window (portrait 540 x 960, resizable,
// letterboxed) when a display answers, otherwise the same frames drawn offscreen; --offscreen forces
// that. The frame loop runs on the real clock in a window (and with --realtime), as fast as possible
// offscreen. Screenshots are PNG files named by frame.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace CLI {
class App;
}

namespace kitout {

struct PlayOptions {
  bool offscreen = false;
  int64_t frames = 0;  // 0: until the window closes (offscreen: kDefaultOffscreenFrames)
  double screenshotEvery = 0.0;
  std::string screenshotDir = "screenshots";
  bool realtime = false;
  bool simulateAds = false;         // the ads placeholder panel instead of no ads
  bool simulateAdsFailing = false;  // simulated ads that fail every request
  bool autoplay = false;            // the autoplay bot plays (through scripted input, as in `kitout autoplay`)
  int fps = 60;
  uint32_t seed = 0x6B69u;
  std::string dataDir;
  std::string contentDir;
  std::string scene = "Menu";
  // Scripted taps: "X,Y@FRAME" presses at logical point (X, Y) (top-left origin) in that frame and
  // releases in the next, through the window's event queue.
  std::vector<std::string> taps;
  // Scripted drags: "X1,Y1>X2,Y2@FRAME+FRAMES" presses at (X1, Y1) in FRAME, moves evenly to (X2, Y2)
  // over FRAMES frames and releases there in the frame after.
  std::vector<std::string> drags;
};

inline constexpr int64_t kDefaultOffscreenFrames = 180;

// Adds the play subcommand and its options to the command line.
CLI::App* AddPlayCommand(CLI::App& app, PlayOptions& options);
// Runs it: 0 success, 1 a scene, data or video failure (logged), 2 bad usage.
int RunPlay(const PlayOptions& options, const std::filesystem::path& dataFolder);

// A scripted tap parsed from "X,Y@FRAME"; false for anything else.
struct ScriptedTap {
  glm::vec2 logical{0.0f};
  uint64_t frame = 0;
};
bool ParseTap(const std::string& text, ScriptedTap& tap);

// A scripted drag parsed from "X1,Y1>X2,Y2@FRAME+FRAMES" (FRAMES at least 1); false for anything else.
struct ScriptedDrag {
  glm::vec2 from{0.0f};
  glm::vec2 to{0.0f};
  uint64_t frame = 0;
  uint64_t frames = 1;
};
bool ParseDrag(const std::string& text, ScriptedDrag& drag);

}  // namespace kitout
