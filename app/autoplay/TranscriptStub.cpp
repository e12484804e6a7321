// TEMPORARY: stands in for the transcript line and the balancing report until their own source
// joins this branch; it writes the per-level table only. Remove this file when BalanceReport.cpp
// is present.
#include <cstdio>
#include <fstream>
#include <system_error>

#include "autoplay/AutoplayRecord.h"

namespace kitout::autoplay {

std::string FormatTranscriptLine(const LevelRecord& level) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, "level %d (game level %d): %s, %s, %s, money %lld, frame median %.3f ms",
                level.index, level.level, level.uniform.c_str(),
                level.minigame.empty() ? "no mini-game" : level.minigame.c_str(), level.won ? "won" : "lost",
                static_cast<long long>(level.moneyAfter), level.frameMedianMs);
  return buffer;
}

bool WriteBalanceReport(const RunRecord& run, const std::filesystem::path& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = "cannot make " + dir.string() + ": " + ec.message();
    return false;
  }
  std::ofstream out(dir / "levels.csv");
  out << "index,level,uniform,minigame,won,right,wrong,money,seconds,frames,median_ms,p95_ms\n";
  for (const LevelRecord& l : run.levels)
    out << l.index << ',' << l.level << ',' << l.uniform << ',' << l.minigame << ',' << (l.won ? 1 : 0) << ','
        << l.rightPieces << ',' << l.wrongPieces << ',' << l.moneyAfter << ',' << l.gameSeconds << ',' << l.frames
        << ',' << l.frameMedianMs << ',' << l.frameP95Ms << '\n';
  if (!out) {
    error = "cannot write " + (dir / "levels.csv").string();
    return false;
  }
  return true;
}

}  // namespace kitout::autoplay
