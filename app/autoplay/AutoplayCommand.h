#pragma once
// `kitout autoplay`: the bot (AutoplayBot) plays whole levels from the "Menu", headless on the manual
// clock (fixed 1/60 s frames: every wait, fade and gate of the game advances with the frames, so a
// seed gives the same run) as fast as the machine allows. A transcript line a level on the output,
// then a summary (levels, wins, levels per minute, speed against real time, peak resident size);
// --report DIR writes the balancing report, --screenshots DIR a few offscreen pictures a level.
//   kitout autoplay --levels N --seed S [--error-rate P] [--screenshots DIR] [--report DIR]
//                   [--data-dir DIR] [--content-dir DIR] [--simulate-ads]
// The saved data goes to a fresh temporary folder removed at the end, unless --data-dir names one
// (kept). A level that does not end within a generous bound of game time stops the run: the bot is
// stuck, and what was on the screen is reported.
#include <cstdint>
#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace kitout {

struct AutoplayOptions {
  int levels = 10;
  uint32_t seed = 1;
  double errorRate = 0.1;
  std::string screenshotDir;  // empty: no drawing at all
  std::string reportDir;      // empty: no report
  std::string dataDir;        // empty: a temporary folder, removed after the run
  std::string contentDir;     // empty: the default content folder
  bool simulateAds = false;
  bool shop = true;                  // the bot buys upgrades in the Menu's shop between levels
  std::string scene = "Menu";        // where the bot starts
  double stuckSeconds = 600.0;       // game seconds a level may last before the bot counts as stuck
};

CLI::App* AddAutoplayCommand(CLI::App& app, AutoplayOptions& options);
// Runs it: 0 success, 1 a content or data failure or a stuck bot (the reason on `err`), 2 bad usage.
int RunAutoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kitout
