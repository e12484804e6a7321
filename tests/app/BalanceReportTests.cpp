// The balancing report written from a made-up run: its CSV tables, its charts read back from the
// PNG files, empty and very long runs, and folders it cannot write to.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "OffscreenShot.h"
#include "autoplay/AutoplayRecord.h"
#include "autoplay/BalanceReport.h"
#include "draw/Plot.h"
#include "support/EngineFixture.h"

namespace kitout::test {
namespace {

using autoplay::LevelRecord;
using autoplay::RunRecord;
using autoplay::UpgradeState;

// Fills RunRecords by hand, has WriteBalanceReport turn them into files in a temporary folder, and
// reads those files back. Tables are compared as exact text, so the numbers in SmallRun and the
// expected rows must change together. Charts are decoded and sampled at pixels found by calling
// the chart and LayOut functions again with the report's chart size, which ties the drawn picture
// to its computed layout. The folder belongs to one test and goes in TearDown, so charts worth
// keeping are copied out before that.
const char* const kCharts[] = {"winrate-uniforms.png", "winrate-minigames.png", "money.png", "frametimes.png"};

// Four levels, two uniforms, a mini-game whose name needs quoting, a level lost on the road, and
// two upgrades: Speed becomes affordable after level 2 (money 700, price 500), Magnet never does.
RunRecord SmallRun() {
  RunRecord run;
  run.seed = 7;
  // `index` is the position in the run and `number` the game level; they part at the fourth entry,
  // where level 3 is played again after a loss. Timings derive from the index: index 2 gives 42.25
  // s, 2402 frames, a median of 0.16 ms and a 95th percentile of 0.4 ms.
  auto level = [](int index, int number, const char* uniform, const char* minigame, bool won, int right, int wrong,
                  int64_t money) {
    LevelRecord l;
    l.index = index;
    l.level = number;
    l.uniform = uniform;
    l.minigame = minigame;
    l.won = won;
    l.rightPieces = right;
    l.wrongPieces = wrong;
    l.moneyAfter = money;
    l.gameSeconds = 40.25 + index;
    l.frames = 2400 + index;
    l.frameMedianMs = 0.08 * index;
    l.frameP95Ms = 0.2 * index;
    return l;
  };
  run.levels = {level(1, 1, "Police", "DoorKick", true, 8, 0, 300),
                level(2, 2, "FireFighter", "Hose, \"big\"", true, 7, 1, 700),
                level(3, 3, "Police", "", false, 2, 3, 700), level(4, 3, "Police", "DoorKick", false, 6, 1, 900)};
  // One row per entry of `levels`, in the same order; each upgrade has its name, bought level and
  // next price. Speed is bought between the second and third rows, so its price moves from 500 to
  // 1000.
  run.upgrades = {{{"Speed", 0, 500}, {"Magnet", 0, 2000}},
                  {{"Speed", 0, 500}, {"Magnet", 0, 2000}},
                  {{"Speed", 1, 1000}, {"Magnet", 0, 2000}},
                  {{"Speed", 1, 1000}, {"Magnet", 0, 2000}}};
  // 100 samples in three steps: sorted, ranks 1 to 90 hold 0.0555, ranks 91 to 99 hold 0.2055 and
  // rank 100 holds 5.0055. This makes each percentile in the frame table easy to tell by hand.
  for (int i = 0; i < 90; ++i) run.frames.Add(0.0555);
  for (int i = 0; i < 9; ++i) run.frames.Add(0.2055);
  run.frames.Add(5.0055);
  run.peakResidentKiB = {{1, 51200}, {4, 52224}};
  return run;
}

// Binary mode keeps the \r\n line ends that the tables are checked for. A file that cannot be
// opened reads as an empty string.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Splits at \r\n only, so a bare \n stays inside its line. A final \r\n adds no empty line, and an
// empty or unreadable file gives no lines at all.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  const std::string text = Read(file);
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Tightly packed rows of three bytes per pixel. At cuts fractions off and does not check the
// range: in a picture 10 wide, (2.7, 1.2) reads from byte (1 * 10 + 2) * 3 = 36.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  draw::PlotColor At(double x, double y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// Asks for three channels whatever the file holds, to match Picture's layout. On failure the
// picture has width 0, so a width check fails; At must not be called on it.
Picture Load(const std::filesystem::path& file) {
  Picture p;
  int n = 0;
  stbi_uc* data = stbi_load(file.string().c_str(), &p.width, &p.height, &n, 3);
  if (!data) return {};
  p.rgb.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
  stbi_image_free(data);
  return p;
}

class BalanceReportTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  const std::filesystem::path& Dir() const { return m_dir; }
  // Copies under names such as "small-money". Call it after the report is written and before
  // TearDown deletes the folder.
  void KeepCharts(const std::filesystem::path& report, const std::string& prefix) const {
    for (const char* chart : kCharts)
      OffscreenShot::Keep(report / chart, OffscreenShot::EvidenceFolder(m_dir, "balance-report"),
                          prefix + std::filesystem::path(chart).stem().string());
  }

 private:
  // GoogleTest builds a new fixture object for each test, so each one gets its own call to
  // MakeTempDir.
  std::filesystem::path m_dir = MakeTempDir("kitout-report");
};

TEST(TranscriptLineTest, ListsTheLevelWithTheMeasuredFrameTimeLast) {
  LevelRecord l;
  l.index = 3;
  l.level = 3;
  l.uniform = "Police";
  l.minigame = "DoorKick";
  l.won = true;
  l.rightPieces = 8;
  l.wrongPieces = 1;
  l.moneyAfter = 1250;
  l.gameSeconds = 41.24;
  l.frameMedianMs = 0.0842;
  // Seconds are shown with one decimal and milliseconds with three: 41.24 becomes 41.2 and 0.0842
  // becomes 0.084.
  EXPECT_EQ(autoplay::FormatTranscriptLine(l),
            "level 3 (run 3): Police, DoorKick, won, pieces 8 right 1 wrong, money 1250, 41.2 s, frame median 0.084 ms");
  l.minigame.clear();
  l.won = false;
  EXPECT_EQ(autoplay::FormatTranscriptLine(l),
            "level 3 (run 3): Police, no mini-game, lost, pieces 8 right 1 wrong, money 1250, 41.2 s, frame median "
            "0.084 ms");
}

TEST_F(BalanceReportTest, TablesHoldEveryLevelRateUpgradeAndPercentile) {
  const RunRecord run = SmallRun();
  // Neither folder exists yet, so the writer has to create the whole path.
  const std::filesystem::path report = Dir() / "report" / "nested";
  std::string error;
  ASSERT_TRUE(autoplay::WriteBalanceReport(run, report, error)) << error;

  const std::vector<std::string> levels = Lines(report / "levels.csv");
  ASSERT_EQ(levels.size(), 5u);
  EXPECT_EQ(levels[0],
            "index,level,uniform,minigame,won,right_pieces,wrong_pieces,money_after,game_seconds,frames,"
            "frame_median_ms,frame_p95_ms");
  EXPECT_EQ(levels[1], "1,1,Police,DoorKick,1,8,0,300,41.250,2401,0.080,0.200");
  // The name holds a comma and quotes, so the field is quoted and each inner quote is doubled.
  EXPECT_EQ(levels[2], "2,2,FireFighter,\"Hose, \"\"big\"\"\",1,7,1,700,42.250,2402,0.160,0.400");
  EXPECT_EQ(levels[3], "3,3,Police,,0,2,3,700,43.250,2403,0.240,0.600");

  // Groups come in name order, not in order of play. Police won 1 of 3, giving 0.3333. The level
  // without a mini-game counts for its uniform but gets no mini-game row, so those rows add up to
  // 3 plays, not 4.
  EXPECT_EQ(Read(report / "winrate.csv"),
            "group,name,played,won,win_rate\r\n"
            "uniform,FireFighter,1,1,1.0000\r\n"
            "uniform,Police,3,1,0.3333\r\n"
            "minigame,DoorKick,2,1,0.5000\r\n"
            "minigame,\"Hose, \"\"big\"\"\",1,1,1.0000\r\n");

  const std::vector<std::string> upgrades = Lines(report / "upgrades.csv");
  // A header and 4 levels times 2 upgrades. Speed sits at the odd positions and Magnet at the even
  // ones from 2 on.
  ASSERT_EQ(upgrades.size(), 9u);
  EXPECT_EQ(upgrades[0], "index,level,upgrade,bought_level,next_price,money,affordable,first_affordable");
  EXPECT_EQ(upgrades[1], "1,1,Speed,0,500,300,0,");
  // 700 covers the price of 500 for the first time. One level later the same 700 falls short of
  // the new price of 1000, so affordable goes back to 0.
  EXPECT_EQ(upgrades[3], "2,2,Speed,0,500,700,1,yes");
  EXPECT_EQ(upgrades[5], "3,3,Speed,1,1000,700,0,");
  EXPECT_EQ(upgrades[8], "4,3,Magnet,0,2000,900,0,");
  // Speed's row shows the state at index 2, before the purchase. Magnet is never affordable but
  // keeps a row with empty fields.
  EXPECT_EQ(Read(report / "affordable.csv"),
            "upgrade,first_affordable_index,first_affordable_level,bought_level,next_price,money\r\n"
            "Speed,2,2,0,500,700\r\n"
            "Magnet,,,,,\r\n");
  EXPECT_EQ(autoplay::FirstAffordableIndex(run, "Speed"), 2);
  EXPECT_EQ(autoplay::FirstAffordableIndex(run, "Magnet"), std::nullopt);

  const std::vector<std::string> frames = Lines(report / "frametimes.csv");
  ASSERT_EQ(frames.size(), 6u);
  EXPECT_EQ(frames[1], "run,,,100,0.056,0.056,0.206,0.206,5.006");
  // A level's record here carries only a median (0.08 * 4) and a 95th percentile (0.2 * 4); the
  // other time columns stay empty.
  EXPECT_EQ(frames[5], "level,4,3,2404,0.320,,0.800,,");

  EXPECT_EQ(Read(report / "memory.csv"),
            "level,peak_resident_kib,peak_resident_mib\r\n1,51200,50.0\r\n4,52224,51.0\r\n");
}

TEST_F(BalanceReportTest, ChartsPutBarsAndLinesWhereTheirLayoutSays) {
  const RunRecord run = SmallRun();
  const std::filesystem::path report = Dir() / "report";
  std::string error;
  ASSERT_TRUE(autoplay::WriteBalanceReport(run, report, error)) << error;
  KeepCharts(report, "small-");
  for (const char* chart : kCharts) {
    const Picture p = Load(report / chart);
    EXPECT_EQ(p.width, autoplay::kChartWidth) << chart;
    EXPECT_EQ(p.height, autoplay::kChartHeight) << chart;
  }

  // Uniform bars: FireFighter won 1 of 1, Police 1 of 3, in palette order.
  const draw::BarChart uniforms = autoplay::UniformWinRateChart(run);
  // Must use the same size as the saved chart, or the rectangles would not match its pixels.
  const draw::BarLayout bars = draw::LayOut(uniforms, autoplay::kChartWidth, autoplay::kChartHeight);
  ASSERT_EQ(bars.bars.size(), 2u);
  EXPECT_EQ(bars.bars[0].h, bars.frame.h) << "a full bar fills the 0..100 % axis";
  EXPECT_NEAR(bars.bars[1].h, bars.frame.h / 3.0, 1.0);
  const Picture u = Load(report / "winrate-uniforms.png");
  for (size_t i = 0; i < 2; ++i) {
    const draw::PlotRect& r = bars.bars[i];
    EXPECT_EQ(u.At(r.x + r.w / 2.0, r.y + r.h / 2.0), draw::PlotPalette(i)) << uniforms.bars[i].label;
  }
  const draw::PlotRect& police = bars.bars[1];
  // Same column as the bar's middle but 40 pixels above its top, which shows that the drawn bar
  // stops where the layout says.
  EXPECT_NE(u.At(police.x + police.w / 2.0, police.y - 40), draw::PlotPalette(1)) << "nothing above the Police bar";

  // Money line over the price lines; each mark at its layout's pixel.
  const draw::LineChart money = autoplay::MoneyChart(run);
  // The money line comes first, then one price line per upgrade in the order of the run's upgrade
  // rows.
  ASSERT_EQ(money.series.size(), 3u);
  const draw::LineLayout layout = draw::LayOut(money, autoplay::kChartWidth, autoplay::kChartHeight);
  const Picture m = Load(report / "money.png");
  EXPECT_EQ(m.At(layout.PixelX(1), layout.PixelY(300)), money.series[0].color) << "money after level 1";
  EXPECT_EQ(m.At(layout.PixelX(4), layout.PixelY(900)), money.series[0].color) << "money after level 4";
  EXPECT_EQ(m.At(layout.PixelX(1), layout.PixelY(500)), money.series[1].color) << "Speed's first price";
  EXPECT_EQ(m.At(layout.PixelX(3), layout.PixelY(1000)), money.series[1].color) << "Speed's second price";
  EXPECT_EQ(m.At(layout.PixelX(2), layout.PixelY(2000)), money.series[2].color) << "Magnet's price";
  ASSERT_EQ(money.notes.size(), 3u);
  EXPECT_EQ(money.notes[0], "first affordable at level:");
  EXPECT_EQ(money.notes[1], "  Speed: 2");
  EXPECT_EQ(money.notes[2], "  Magnet: never");
}

TEST_F(BalanceReportTest, EmptyAndVeryLongRunsWriteEveryFile) {
  RunRecord empty;
  RunRecord huge;
  // Money climbs by 100 a level with a sawtooth of up to 1800 on top, so the line is jagged; the
  // last value is 100 * 10000 + 4 * 300 = 1001200. Speed's level rises every 1000 levels: index
  // 999 has level 0 at 5000, index 1000 has level 1 at 10000.
  for (int i = 1; i <= 10000; ++i) {
    LevelRecord l;
    l.index = i;
    l.level = i;
    l.uniform = i % 4 == 0 ? "Paramedic" : "Militar";
    l.minigame = i % 3 == 0 ? "" : "Stretcher";
    l.won = i % 5 != 0;
    l.moneyAfter = 100 * i + (i % 7) * 300;
    l.frameMedianMs = 0.08 + 0.01 * (i % 11);
    l.frameP95Ms = 0.2 + 0.02 * (i % 13);
    huge.levels.push_back(l);
    huge.upgrades.push_back({{"Speed", i / 1000, 5000 * (i / 1000 + 1)}});
    huge.frames.Add(l.frameMedianMs);
  }
  struct Case {
    const char* name;
    const RunRecord* run;
    size_t levelLines;
  };
  // The name is also the report's folder, which the money check after the loop opens again. Line
  // counts include the header, so the empty run has 1.
  const Case cases[] = {{"empty", &empty, 1}, {"10000 levels", &huge, 10001}};
  for (const Case& c : cases) {
    const std::filesystem::path report = Dir() / c.name;
    std::string error;
    ASSERT_TRUE(autoplay::WriteBalanceReport(*c.run, report, error)) << c.name << ": " << error;
    EXPECT_EQ(Lines(report / "levels.csv").size(), c.levelLines) << c.name;
    for (const char* file : {"winrate.csv", "upgrades.csv", "affordable.csv", "frametimes.csv", "memory.csv"})
      EXPECT_FALSE(Read(report / file).empty()) << c.name << " " << file;
    for (const char* chart : kCharts)
      EXPECT_EQ(Load(report / chart).width, autoplay::kChartWidth) << c.name << " " << chart;
    KeepCharts(report, std::string(c.name == std::string("empty") ? "empty-" : "long-"));
  }
  // Decimated, the long run's money line still reaches its last level.
  const draw::LineChart money = autoplay::MoneyChart(huge);
  const draw::LineLayout layout = draw::LayOut(money, autoplay::kChartWidth, autoplay::kChartHeight);
  const Picture m = Load(Dir() / "10000 levels" / "money.png");
  EXPECT_EQ(m.At(layout.PixelX(10000), layout.PixelY(huge.levels.back().moneyAfter)), money.series[0].color);
}

TEST_F(BalanceReportTest, AFileThatCannotBeWrittenIsNamedInTheError) {
  struct Case {
    const char* name;
    const char* blocker;  // made a folder (or, for the report folder itself, a file)
    bool blockerIsFile;
    const char* named;
    const char* kept;  // written before the failure; stays
  };
  // An empty `blocker` or `named` stands for the report folder itself. The last case relies on the
  // tables and the uniform chart being written before money.png.
  const Case cases[] = {
      {"report folder is a file", "", true, "", nullptr},
      {"a table is a folder", "levels.csv", false, "levels.csv", nullptr},
      {"a chart is a folder", "money.png", false, "money.png", "winrate-uniforms.png"},
  };
  for (const Case& c : cases) {
    const std::filesystem::path report = Dir() / c.name;
    if (c.blockerIsFile) {
      std::ofstream(report) << "not a folder";
    } else {
      // A folder in the file's place keeps the writer from opening it; this call also creates the
      // report folder around it.
      std::filesystem::create_directories(report / c.blocker);
    }
    std::string error;
    EXPECT_FALSE(autoplay::WriteBalanceReport(SmallRun(), report, error)) << c.name;
    const std::string named = *c.named ? (report / c.named).string() : report.string();
    EXPECT_NE(error.find(named), std::string::npos) << c.name << ": " << error;
    // A failure part way leaves the earlier files complete: levels.csv still has its header and 4
    // rows.
    if (c.kept) {
      EXPECT_EQ(Load(report / c.kept).width, autoplay::kChartWidth) << c.name;
      EXPECT_EQ(Lines(report / "levels.csv").size(), 5u) << c.name;
    }
  }
}

}  // namespace
}  // namespace kitout::test
