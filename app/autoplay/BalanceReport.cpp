/*
 * Turns the record of a finished run into CSV tables and PNG charts, and formats the transcript
 * line of a single level. WriteBalanceReport makes the folder, then calls one writer per topic and
 * stops at the first that fails, with the reason in error. The tables go through CsvFile, which
 * remembers its first failure until Close; the charts are built as plain data and drawn on one
 * shared offscreen target. Tables and charts use the same helpers for win tallies, upgrade names
 * and affordability, so their figures agree. The run record is only read.
 */
#include "autoplay/BalanceReport.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#include "sdl/RenderTarget.h"
#include "sdl/Screenshot.h"
#include "sdl/TextRenderer.h"

namespace kitout::autoplay {
namespace {

using draw::FormatFixed;

std::string Int(int64_t v) { return std::to_string(v); }

struct Tally {
  std::string name;
  int played = 0;
  int won = 0;
  // A fraction from 0 to 1: 3 won of 4 played is 0.75, and nothing played gives 0 instead of a
  // division by zero.
  double Rate() const { return played > 0 ? static_cast<double>(won) / played : 0.0; }
};

// Per name, sorted by name, so two runs' tables line up row for row.
std::vector<Tally> Tallies(const RunRecord& run, bool byMiniGame) {
  std::vector<Tally> out;
  for (const LevelRecord& l : run.levels) {
    const std::string& name = byMiniGame ? l.minigame : l.uniform;
    // A level lost on the road has no mini-game, so the mini-game tallies can add up to fewer
    // levels than were played.
    if (name.empty()) continue;
    auto it = std::find_if(out.begin(), out.end(), [&](const Tally& t) { return t.name == name; });
    // insert returns the position of the new entry; the old iterator must not be used, as the
    // vector may have moved its storage.
    if (it == out.end()) it = out.insert(out.end(), Tally{name});
    ++it->played;
    if (l.won) ++it->won;
  }
  std::sort(out.begin(), out.end(), [](const Tally& a, const Tally& b) { return a.name < b.name; });
  return out;
}

// A price of 0 means there is no next level to buy, so it never counts as affordable. Money equal
// to the price is enough.
bool Affordable(const UpgradeState& u, int64_t money) { return u.price > 0 && money >= u.price; }

// Upgrade names in the order the shop first listed them.
std::vector<std::string> UpgradeNames(const RunRecord& run) {
  // A name's position in this list is its index elsewhere: the slot in WriteUpgrades and, plus
  // one, the series in MoneyChart. The list covers the whole run, so looking up a recorded upgrade
  // always finds it.
  std::vector<std::string> names;
  for (const auto& states : run.upgrades)
    for (const UpgradeState& u : states)
      if (std::find(names.begin(), names.end(), u.name) == names.end()) names.push_back(u.name);
  return names;
}

// The shorter of the two lists, so that an index below it is valid in both levels and upgrades.
size_t LevelsWithUpgrades(const RunRecord& run) { return std::min(run.levels.size(), run.upgrades.size()); }

// RFC 4180: a field with a comma, a quote or a line break is quoted, its quotes doubled.
void AppendField(std::string& line, std::string_view field) {
  // Plain fields are copied unchanged. Otherwise a field such as 5" pipe, red becomes "5"" pipe,
  // red".
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    line += field;
    return;
  }
  line += '"';
  for (char c : field) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

// A CSV file written row by row (memory stays flat however long the run); rows end in CRLF.
class CsvFile {
 public:
  // Replaces an existing file. Binary mode keeps the CRLF row ends from being translated. The
  // error string is held by reference and must outlive this object.
  CsvFile(const std::filesystem::path& path, std::string& error) : m_path(path), m_error(error) {
    m_file = std::fopen(path.string().c_str(), "wb");
    if (!m_file) Fail(errno);
  }
  // Covers an exit without Close; Close clears m_file, so the file is not closed twice.
  ~CsvFile() {
    if (m_file) std::fclose(m_file);
  }
  // A copy would own the same FILE and close it a second time.
  CsvFile(const CsvFile&) = delete;
  CsvFile& operator=(const CsvFile&) = delete;

  bool Ok() const { return m_file != nullptr && m_ok; }
  // Fields are views, and the temporary strings callers pass live until the end of the call, which
  // is long enough because the row is written before returning.
  void Row(std::initializer_list<std::string_view> fields) {
    // After a failure further rows do nothing, so callers write all their rows unchecked and test
    // only Close.
    if (!Ok()) return;
    m_line.clear();
    bool first = true;
    for (std::string_view f : fields) {
      if (!first) m_line += ',';
      first = false;
      AppendField(m_line, f);
    }
    m_line += "\r\n";
    // A short count means the row was not fully written; the error is kept for Close to report.
    if (std::fwrite(m_line.data(), 1, m_line.size(), m_file) != m_line.size()) Fail(errno);
  }
  // Flushes and closes: false (with the error naming the file) when anything was not written.
  bool Close() {
    // The file was never opened, and the constructor has already set the error, or it was closed
    // before.
    if (!m_file) return false;
    const bool flushed = std::fflush(m_file) == 0;
    // Saved at once, because fclose may overwrite errno before the failure is reported.
    const int flushError = errno;
    const bool closed = std::fclose(m_file) == 0;
    const int closeError = errno;
    // Cleared even when fclose failed, since the stream may not be used again in either case.
    m_file = nullptr;
    if (m_ok && !flushed) Fail(flushError);
    if (m_ok && !closed) Fail(closeError);
    return m_ok;
  }

 private:
  void Fail(int code) {
    // The first failure is the one reported; later ones are often only its consequences.
    if (!m_ok) return;
    m_ok = false;
    m_error = "cannot write " + m_path.string() + ": " + (code != 0 ? std::strerror(code) : "write failed");
  }

  std::filesystem::path m_path;
  std::string& m_error;
  std::FILE* m_file = nullptr;
  std::string m_line;
  bool m_ok = true;
};

bool WriteLevels(const RunRecord& run, const std::filesystem::path& dir, std::string& error) {
  CsvFile csv(dir / "levels.csv", error);
  csv.Row({"index", "level", "uniform", "minigame", "won", "right_pieces", "wrong_pieces", "money_after",
           "game_seconds", "frames", "frame_median_ms", "frame_p95_ms"});
  for (const LevelRecord& l : run.levels)
    csv.Row({Int(l.index), Int(l.level), l.uniform, l.minigame, l.won ? "1" : "0", Int(l.rightPieces),
             Int(l.wrongPieces), Int(l.moneyAfter), FormatFixed(l.gameSeconds, 3), Int(l.frames),
             FormatFixed(l.frameMedianMs, 3), FormatFixed(l.frameP95Ms, 3)});
  return csv.Close();
}

bool WriteWinRates(const RunRecord& run, const std::filesystem::path& dir, std::string& error) {
  CsvFile csv(dir / "winrate.csv", error);
  csv.Row({"group", "name", "played", "won", "win_rate"});
  // Both groupings share one table, uniforms first, and the group column tells them apart.
  for (const bool byMiniGame : {false, true})
    for (const Tally& t : Tallies(run, byMiniGame))
      csv.Row({byMiniGame ? "minigame" : "uniform", t.name, Int(t.played), Int(t.won), FormatFixed(t.Rate(), 4)});
  return csv.Close();
}

bool WriteUpgrades(const RunRecord& run, const std::filesystem::path& dir, std::string& error) {
  const std::vector<std::string> names = UpgradeNames(run);
  // For each upgrade name, the position of the first level that could pay for it and its state
  // there; null means not yet. The pointers refer into run.upgrades, which does not change
  // meanwhile.
  std::vector<std::pair<size_t, const UpgradeState*>> first(names.size(), {0, nullptr});
  {
    // The inner scope ends this file before the second one is opened.
    CsvFile csv(dir / "upgrades.csv", error);
    csv.Row({"index", "level", "upgrade", "bought_level", "next_price", "money", "affordable", "first_affordable"});
    for (size_t i = 0; i < LevelsWithUpgrades(run); ++i) {
      const LevelRecord& l = run.levels[i];
      for (const UpgradeState& u : run.upgrades[i]) {
        const bool affordable = Affordable(u, l.moneyAfter);
        const size_t k = static_cast<size_t>(std::find(names.begin(), names.end(), u.name) - names.begin());
        // Marks one row per upgrade. With a price of 300 and money of 100, 250, 320 and 400 after
        // four levels, the third row gets "yes" and the fourth is affordable with that column
        // blank.
        const bool isFirst = affordable && !first[k].second;
        if (isFirst) first[k] = {i, &u};
        csv.Row({Int(l.index), Int(l.level), u.name, Int(u.level), Int(u.price), Int(l.moneyAfter),
                 affordable ? "1" : "0", isFirst ? "yes" : ""});
      }
    }
    if (!csv.Close()) return false;
  }
  CsvFile csv(dir / "affordable.csv", error);
  csv.Row({"upgrade", "first_affordable_index", "first_affordable_level", "bought_level", "next_price", "money"});
  for (size_t k = 0; k < names.size(); ++k) {
    // An upgrade the run could never afford keeps its row, with the other columns blank.
    if (!first[k].second) {
      csv.Row({names[k], "", "", "", "", ""});
      continue;
    }
    const LevelRecord& l = run.levels[first[k].first];
    const UpgradeState& u = *first[k].second;
    csv.Row({names[k], Int(l.index), Int(l.level), Int(u.level), Int(u.price), Int(l.moneyAfter)});
  }
  return csv.Close();
}

// The order must match the column heads in WriteFrameTimes and the names in FrameTimeChart. The
// last entry, 1.0, picks the bin of the longest frame, so any frame over 100 ms shows as 100.
constexpr double kRunPercentiles[] = {0.50, 0.90, 0.95, 0.99, 1.0};

bool WriteFrameTimes(const RunRecord& run, const std::filesystem::path& dir, std::string& error) {
  CsvFile csv(dir / "frametimes.csv", error);
  csv.Row({"scope", "index", "level", "frames", "p50_ms", "p90_ms", "p95_ms", "p99_ms", "max_ms"});
  std::string p[5];
  for (size_t i = 0; i < 5; ++i) p[i] = FormatFixed(run.frames.Percentile(kRunPercentiles[i]), 3);
  csv.Row({"run", "", "", std::to_string(run.frames.Count()), p[0], p[1], p[2], p[3], p[4]});
  // A level keeps only its median and 95th percentile, not its histogram, so the other percentile
  // columns stay blank.
  for (const LevelRecord& l : run.levels)
    csv.Row({"level", Int(l.index), Int(l.level), Int(l.frames), FormatFixed(l.frameMedianMs, 3), "",
             FormatFixed(l.frameP95Ms, 3), "", ""});
  return csv.Close();
}

bool WriteMemory(const RunRecord& run, const std::filesystem::path& dir, std::string& error) {
  CsvFile csv(dir / "memory.csv", error);
  csv.Row({"level", "peak_resident_kib", "peak_resident_mib"});
  // The level column is the number of levels finished when the sample was taken. 2560 KiB is
  // written as 2.5 MiB.
  for (const auto& [level, kib] : run.peakResidentKiB)
    csv.Row({Int(level), Int(kib), FormatFixed(static_cast<double>(kib) / 1024.0, 1)});
  return csv.Close();
}

draw::BarChart WinRateChart(const RunRecord& run, bool byMiniGame) {
  draw::BarChart chart;
  chart.title = byMiniGame ? "Win rate per mini-game" : "Win rate per uniform";
  chart.xLabel = byMiniGame ? "mini-game (levels lost on the road left out)" : "uniform";
  chart.yLabel = "levels won";
  // The bar values are fractions from 0 to 1; the counts go into each bar's text, as in "3 of 4".
  chart.percent = true;
  for (const Tally& t : Tallies(run, byMiniGame))
    chart.bars.push_back({t.name, t.Rate(), std::to_string(t.won) + " of " + std::to_string(t.played)});
  return chart;
}

// A line chart over the levels of the run.
draw::LineChart LevelChart(std::string title, std::string yLabel) {
  draw::LineChart chart;
  chart.title = std::move(title);
  chart.xLabel = "level of the run";
  chart.yLabel = std::move(yLabel);
  chart.integerX = true;
  return chart;
}

// SDL_ttf for the charts' lifetime; counted by SDL_ttf, so a front-end that started it keeps it.
struct TtfUse {
  // TTF_Quit must match a successful TTF_Init, so the result is kept and the destructor skips the
  // call after a failed start.
  bool ok = TTF_Init() == 0;
  ~TtfUse() {
    if (ok) TTF_Quit();
  }
};

bool WriteCharts(const RunRecord& run, const std::filesystem::path& dir, std::string& error) {
  // Declared first so that it is destroyed last, after the text renderer and the plotter that draw
  // with it.
  TtfUse ttf;
  if (!ttf.ok) {
    error = std::string("cannot draw the report charts: SDL_ttf could not start: ") + TTF_GetError();
    return false;
  }
  std::string why;
  std::unique_ptr<sdl::OffscreenTarget> target = sdl::OffscreenTarget::Create(kChartWidth, kChartHeight, why);
  if (!target) {
    error = "cannot draw the report charts: " + why;
    return false;
  }
  sdl::TextRenderer text(target->Renderer());
  draw::Plotter plotter(target->Renderer(), text);
  std::vector<uint8_t> rgb;
  // Draws one chart on the shared target and saves it. The generic parameter lets bar and line
  // charts take the same path, and the pixel buffer is reused between them.
  auto shoot = [&](const char* name, auto&& chart) {
    target->BeginFrame();
    plotter.Draw(chart, kChartWidth, kChartHeight);
    target->EndFrame();
    const std::filesystem::path file = dir / name;
    if (!target->ReadCanvas(rgb, &why)) {
      error = "cannot write " + file.string() + ": " + why;
      return false;
    }
    // Cleared first, so that a system reason is added below only when errno was set during the
    // write.
    errno = 0;
    if (!sdl::WritePng(file, rgb, kChartWidth, kChartHeight, why)) {
      error = why + (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());
      return false;
    }
    return true;
  };
  // The && chain builds and draws each chart only if the ones before it were written.
  return shoot("winrate-uniforms.png", UniformWinRateChart(run)) &&
         shoot("winrate-minigames.png", MiniGameWinRateChart(run)) && shoot("money.png", MoneyChart(run)) &&
         shoot("frametimes.png", FrameTimeChart(run));
}

}  // namespace

// Gives, for example: level 3 (run 1): Police, no mini-game, lost, pieces 2 right 1 wrong, money
// 150, 42.5 s, frame median 0.021 ms.
std::string FormatTranscriptLine(const LevelRecord& l) {
  std::string line = "level " + Int(l.level) + " (run " + Int(l.index) + "): ";
  line += l.uniform.empty() ? "no uniform" : l.uniform;
  line += ", ";
  line += l.minigame.empty() ? "no mini-game" : l.minigame;
  line += l.won ? ", won" : ", lost";
  line += ", pieces " + Int(l.rightPieces) + " right " + Int(l.wrongPieces) + " wrong";
  line += ", money " + Int(l.moneyAfter);
  line += ", " + FormatFixed(l.gameSeconds, 1) + " s";
  line += ", frame median " + FormatFixed(l.frameMedianMs, 3) + " ms";
  return line;
}

draw::BarChart UniformWinRateChart(const RunRecord& run) { return WinRateChart(run, false); }
draw::BarChart MiniGameWinRateChart(const RunRecord& run) { return WinRateChart(run, true); }

// Scans in the order played and returns the level's position in the run, not the game's own level
// number; empty when the money never covered the price.
std::optional<int> FirstAffordableIndex(const RunRecord& run, const std::string& upgrade) {
  for (size_t i = 0; i < LevelsWithUpgrades(run); ++i)
    for (const UpgradeState& u : run.upgrades[i])
      if (u.name == upgrade && Affordable(u, run.levels[i].moneyAfter)) return run.levels[i].index;
  return std::nullopt;
}

draw::LineChart MoneyChart(const RunRecord& run) {
  draw::LineChart chart = LevelChart("Money over levels and upgrade prices", "money");
  // Series 0 is the money and series k + 1 the price of names[k]. All series are added before any
  // point, so these indices hold in the loops below.
  chart.series.push_back({"money", {20, 20, 20}, {}, 3});
  const std::vector<std::string> names = UpgradeNames(run);
  for (size_t k = 0; k < names.size(); ++k) chart.series.push_back({names[k] + " price", draw::PlotPalette(k), {}, 2});
  chart.series[0].points.reserve(run.levels.size());
  for (const LevelRecord& l : run.levels)
    chart.series[0].points.push_back({static_cast<double>(l.index), static_cast<double>(l.moneyAfter)});
  for (size_t i = 0; i < LevelsWithUpgrades(run); ++i) {
    for (const UpgradeState& u : run.upgrades[i]) {
      if (u.price <= 0) continue;  // nothing left to buy: the line ends
      const size_t k = static_cast<size_t>(std::find(names.begin(), names.end(), u.name) - names.begin());
      chart.series[k + 1].points.push_back({static_cast<double>(run.levels[i].index), static_cast<double>(u.price)});
    }
  }
  // Short lines: the legend column is narrow.
  if (!names.empty()) chart.notes.push_back("first affordable at level:");
  for (const std::string& name : names) {
    // Uses the same affordability test as the upgrade table, so the note and the "yes" row name
    // the same level.
    const std::optional<int> at = FirstAffordableIndex(run, name);
    chart.notes.push_back("  " + name + ": " + (at ? Int(*at) : std::string("never")));
  }
  return chart;
}

draw::LineChart FrameTimeChart(const RunRecord& run) {
  draw::LineChart chart = LevelChart("Frame time per level", "frame time (ms)");
  chart.series.push_back({"median", draw::PlotPalette(0), {}, 2});
  chart.series.push_back({"95th percentile", draw::PlotPalette(1), {}, 2});
  for (const LevelRecord& l : run.levels) {
    // Both lines take their x from the level's position in the run, so each level puts its median
    // and its 95th percentile one above the other.
    const double x = static_cast<double>(l.index);
    chart.series[0].points.push_back({x, l.frameMedianMs});
    chart.series[1].points.push_back({x, l.frameP95Ms});
  }
  chart.notes.push_back("run, " + std::to_string(run.frames.Count()) + " frames:");
  // Labels for kRunPercentiles, entry by entry; a change to one list needs the same change in the
  // other.
  static constexpr const char* kNames[] = {"p50", "p90", "p95", "p99", "max"};
  for (size_t i = 0; i < 5; ++i) {
    const double ms = run.frames.Percentile(kRunPercentiles[i]);
    chart.notes.push_back(std::string("  ") + kNames[i] + " " + FormatFixed(ms, 2) + " ms");
  }
  return chart;
}

bool WriteBalanceReport(const RunRecord& run, const std::filesystem::path& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // An existing folder is no error for create_directories. The second test catches a path that is
  // something other than a folder, and its own failure lands in ec for the message.
  if (ec || !std::filesystem::is_directory(dir, ec)) {
    error = "cannot make the report folder " + dir.string() + ": " +
            (ec ? ec.message() : std::string("it is not a folder"));
    return false;
  }
  // Tables come before charts, so the CSV files are already complete if SDL_ttf or the offscreen
  // target cannot start.
  return WriteLevels(run, dir, error) && WriteWinRates(run, dir, error) && WriteUpgrades(run, dir, error) &&
         WriteFrameTimes(run, dir, error) && WriteMemory(run, dir, error) && WriteCharts(run, dir, error);
}

}  // namespace kitout::autoplay
