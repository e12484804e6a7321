#pragma once
// The charts of the balancing report as plot models, built from a run record. WriteBalanceReport
// (AutoplayRecord.h) draws them; they are here so a reader of the pictures can find every mark.
//
//   winrate-uniforms.png   bars: share of levels won per uniform (the note says "won of played")
//   winrate-minigames.png  bars: share of mini-games won per mini-game (levels lost on the road played
//                          no mini-game and are left out)
//   money.png              money after each level, and each upgrade's next price as a line: where the
//                          money line is above a price line, that upgrade is affordable
//   frametimes.png         per-level median and 95th percentile of the frame time; the run's
//                          percentiles (from every frame) in the legend
#include <optional>
#include <string>

#include "autoplay/AutoplayRecord.h"
#include "draw/Plot.h"

namespace kitout::autoplay {

inline constexpr int kChartWidth = 960;
inline constexpr int kChartHeight = 540;

draw::BarChart UniformWinRateChart(const RunRecord& run);
draw::BarChart MiniGameWinRateChart(const RunRecord& run);
// Series: "money" first, then "<upgrade> price" per upgrade in the order the shop lists them.
draw::LineChart MoneyChart(const RunRecord& run);
// Series: "median", "95th percentile".
draw::LineChart FrameTimeChart(const RunRecord& run);

// The first level of the run (LevelRecord::index) after which an upgrade's next level was
// affordable: money at least its price, with a next level to buy. Empty when it never was.
std::optional<int> FirstAffordableIndex(const RunRecord& run, const std::string& upgrade);

}  // namespace kitout::autoplay
