#pragma once
// What one autoplay run measured, level by level: the bot fills it while it plays, the balancing
// report is written from it. Sizes stay bounded however long the run: one small record a level and
// fixed-size frame-time histograms, never a list of every frame.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kitout::autoplay {

// Frame times in fixed bins of 1 microsecond up to 100 ms (longer frames land in the last bin), so
// percentiles of a million frames cost 400 KB and no allocation per frame. A headless frame of the
// game takes some ten microseconds: coarser bins would round every frame to the same value.
class FrameTimeHistogram {
 public:
  static constexpr double kBinMs = 0.001;
  static constexpr size_t kBins = 100000;

  void Add(double ms) {
    size_t bin = ms <= 0.0 ? 0 : static_cast<size_t>(ms / kBinMs);
    if (bin >= kBins) bin = kBins - 1;
    ++m_bins[bin];
    ++m_count;
  }
  void Clear() {
    m_bins.fill(0);
    m_count = 0;
  }
  uint64_t Count() const { return m_count; }
  // The frame time below which the fraction p (0..1) of the frames lie: the upper edge of the bin
  // that holds that frame. 0 with no frames.
  double Percentile(double p) const {
    if (m_count == 0) return 0.0;
    if (p < 0.0) p = 0.0;
    if (p > 1.0) p = 1.0;
    uint64_t rank = static_cast<uint64_t>(p * static_cast<double>(m_count - 1)) + 1;
    uint64_t seen = 0;
    for (size_t i = 0; i < kBins; ++i) {
      seen += m_bins[i];
      if (seen >= rank) return static_cast<double>(i + 1) * kBinMs;
    }
    return static_cast<double>(kBins) * kBinMs;
  }

 private:
  std::array<uint32_t, kBins> m_bins{};
  uint64_t m_count = 0;
};

// One shop upgrade as the level ended: its bought level and the price of the next one.
struct UpgradeState {
  std::string name;   // the upgrade's name as the shop lists it
  int level = 0;      // levels bought so far
  int64_t price = 0;  // price of the next level (0 when there is none)
};

struct LevelRecord {
  int index = 0;             // 1-based position of the level in this autoplay run
  int level = 0;             // the game's level number shown to the player
  std::string uniform;       // "FireFighter", "Militar", "Paramedic" or "Police"
  std::string minigame;      // the mini-game played; empty when the run was lost on the road
  bool won = false;
  int rightPieces = 0;
  int wrongPieces = 0;
  int64_t moneyAfter = 0;    // money once the level's windows were closed
  double gameSeconds = 0.0;  // simulated seconds from the level's start to the next level's
  int64_t frames = 0;
  double frameMedianMs = 0.0;  // wall-clock work per frame over the level: median, 95th percentile
  double frameP95Ms = 0.0;
};

struct RunRecord {
  uint32_t seed = 0;
  double errorRate = 0.0;
  std::vector<LevelRecord> levels;
  FrameTimeHistogram frames;  // every frame of the run
  double wallSeconds = 0.0;   // wall-clock length of the whole run
  // Peak resident set size (KiB) of the process when the given level ended (levels 10, 100, 1000...).
  std::vector<std::pair<int, int64_t>> peakResidentKiB;
  // Each upgrade's state after every level, in level order: upgrades[i] belongs to levels[i].
  std::vector<std::vector<UpgradeState>> upgrades;
};

// The transcript line of a level: uniform, mini-game, outcome, money and frame-time median. Every
// field but the measured frame time depends on the seed only.
std::string FormatTranscriptLine(const LevelRecord& level);

// Writes the balancing report into dir (created when missing): CSV files and PNG charts of the win
// rate per uniform and mini-game, money over levels, upgrade affordability and frame-time
// percentiles. False with the reason in error; files already written stay.
bool WriteBalanceReport(const RunRecord& run, const std::filesystem::path& dir, std::string& error);

}  // namespace kitout::autoplay
