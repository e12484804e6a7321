/*
 * Runs game levels with a bot in a headless engine, from command-line options to exit code.
 * AddAutoplayCommand binds the options; RunAutoplay checks them, sets up folder, drawing, log and
 * engine, then loops. Each pass steps the engine one fixed frame, lets the bot act, moves finished
 * levels into the run record and watches for a stuck level. That record feeds the transcript, the
 * summary and the optional report. The setup objects are locals destroyed in reverse order, so the
 * engine goes before the log redirection, the drawing and the data folder it works with.
 */
#include "autoplay/AutoplayCommand.h"

#include <CLI/CLI.hpp>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <ostream>
#include <system_error>

#include "DemoScene.h"
#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayRecord.h"
#include "autoplay/ProcessMemory.h"
#include "core/GameModule.h"
#include "draw/SceneDrawer.h"
#include "economy/UpgradesData.h"
#include "platform/PlatformModule.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/EngineAll.h"
#include "platform/render/Screen.h"
#include "platform/services/PlatformServices.h"
#include "platform/storage/StorageSystem.h"
#include "platform/ui/UiSystem.h"
#include "sdl/RenderTarget.h"
#include "sdl/Screenshot.h"
#include "sdl/SdlRuntime.h"
#include "sdl/SdlTextMeasurer.h"
#include "sdl/TextRenderer.h"

namespace kitout {
namespace {

// One size serves the screen the game lays out for, the offscreen target and the PNG, so a picture
// shows the layout pixel for pixel.
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr const char* kUpgradesAsset = "Economy/Upgrades";
// Level counts at which peak memory is sampled; the last level is added after the loop if it is
// not one of them. A run of 250 levels gives samples at 10, 100 and 250.
constexpr std::array<int, 3> kMemoryLevels{10, 100, 1000};

// Warnings and errors to the error stream, information only counted: a long run logs every piece
// and mini-game, and the last lines are kept for the report of a stuck bot.
class AutoplayLogSink final : public LogSink {
 public:
  explicit AutoplayLogSink(std::ostream& err) : m_err(err) {}
  void Write(LogLevel level, std::string_view message, const Object*) override {
    // Info messages skip the stream and the problem count but still enter the recent lines below.
    if (level != LogLevel::Info) {
      m_err << "[" << LogLevelName(level) << "] " << message << '\n';
      ++m_problems;
    }
    // Dropping the oldest line before adding keeps the queue at kRecent entries at most.
    if (m_recent.size() == kRecent) m_recent.pop_front();
    m_recent.emplace_back(message);
  }
  int Problems() const { return m_problems; }
  const std::deque<std::string>& Recent() const { return m_recent; }

 private:
  static constexpr size_t kRecent = 8;
  std::ostream& m_err;
  std::deque<std::string> m_recent;
  int m_problems = 0;
};

// The log as it was before the run, put back however the run ends.
struct LogRedirect {
  // Shared with the log, and kept here so that the run can read the recent lines when the bot is
  // stuck.
  std::shared_ptr<AutoplayLogSink> sink;
  explicit LogRedirect(std::ostream& err) : sink(std::make_shared<AutoplayLogSink>(err)) {
    Log::SetConsoleEnabled(false);
    Log::AddSink(sink);
  }
  ~LogRedirect() {
    Log::RemoveSink(sink);
    Log::SetConsoleEnabled(true);
  }
};

// A fresh folder for the run's saved data, removed at the end; or the one given, kept.
class RunDataFolder {
 public:
  // A given folder is taken as it is, without being created here. Otherwise a unique one is made
  // under the system's temporary directory; false leaves the reason in error.
  bool Make(const std::string& given, std::string& error) {
    if (!given.empty()) {
      m_path = given;
      return true;
    }
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "kitout-autoplay-XXXXXX").string();
    // ec is tested first, so mkdtemp runs only on a valid temporary directory. It replaces the six
    // X's in place, which is why pattern is a writable string and holds the final path afterwards.
    if (ec || !::mkdtemp(pattern.data())) {
      error = "cannot make a temporary data folder";
      return false;
    }
    m_path = pattern;
    // Set only once the folder has been created here, so the destructor cannot delete one the user
    // named.
    m_remove = true;
    return true;
  }
  ~RunDataFolder() {
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing, which a
    // destructor must not do.
    if (m_remove) std::filesystem::remove_all(m_path, ec);
  }
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
  bool m_remove = false;
};

// The offscreen drawing for --screenshots; nothing of SDL is started without it.
struct Shooter {
  // Members are destroyed from the bottom up: drawer and text go before the target whose renderer
  // they were given, and the runtime goes last.
  sdl::SdlRuntime runtime{sdl::SdlRuntime::Video::Off};
  std::unique_ptr<sdl::OffscreenTarget> target;
  std::unique_ptr<sdl::TextRenderer> text;
  std::unique_ptr<draw::SceneDrawer> drawer;
  std::filesystem::path dir;
  // Kept between shots so that its storage can be reused for the next picture.
  std::vector<uint8_t> pixels;

  bool Open(const std::filesystem::path& folder, std::string& error) {
    if (!runtime.Ok()) {
      error = runtime.Error();
      return false;
    }
    target = sdl::OffscreenTarget::Create(kWidth, kHeight, error);
    if (!target) return false;
    text = std::make_unique<sdl::TextRenderer>(target->Renderer());
    drawer = std::make_unique<draw::SceneDrawer>(target->Renderer(), *text);
    dir = folder;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      error = "cannot make " + dir.string() + ": " + ec.message();
      return false;
    }
    return true;
  }
  // Draws the current state of the scene and saves it under the level and the moment: level 7 and
  // "stuck" give level-0007-stuck.png. Needs a successful Open, since target, drawer and text are
  // null before it.
  bool Shoot(int level, const char* moment, std::string& error) {
    target->BeginFrame();
    drawer->DrawFrame(kWidth, kHeight);
    target->EndFrame();
    text->EndFrame();
    if (!target->ReadCanvas(pixels, &error)) return false;
    char name[64];
    std::snprintf(name, sizeof name, "level-%04d-%s.png", level, moment);
    return sdl::WritePng(dir / name, pixels, kWidth, kHeight, error);
  }
};

std::vector<autoplay::UpgradeState> UpgradeStates(const Ref<UpgradesData>& upgrades) {
  std::vector<autoplay::UpgradeState> out;
  const UpgradesData* data = upgrades.Get();
  // Without upgrade data the list is empty, but the caller still stores it, so upgrades[i] stays
  // paired with levels[i].
  if (!data) return out;
  for (const UpgradesData::UpgradeTypeData& u : data->upgradeDataList)
    out.push_back({u.Name(), u.CurrentLevel(), u.GetCurrentUpgradePrice()});
  return out;
}

// Bounds are inclusive. The isfinite test rejects NaN and infinities, which strtod accepts as text
// such as "nan" or "inf".
bool FiniteInRange(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

}  // namespace

CLI::App* AddAutoplayCommand(CLI::App& app, AutoplayOptions& o) {
  CLI::App* cmd = app.add_subcommand("autoplay", "Let the bot play levels headless and report how they went");
  cmd->add_option("--levels", o.levels, "Levels to play (a retry is a level too)")->check(CLI::Range(1, 1000000));
  cmd->add_option("--seed", o.seed, "Seed of the game's and the bot's random sources");
  cmd->add_option("--error-rate", o.errorRate, "Chance (0..1) that a decision of the bot goes wrong")
      ->check(CLI::Validator(
          [](std::string& s) {
            // strtod leaves end at the first character it did not use, so "0.5x" is refused. An
            // empty string needs its own test, because there end already points at the terminator.
            // An empty result tells CLI11 that the value is valid.
            char* end = nullptr;
            const double v = std::strtod(s.c_str(), &end);
            if (s.empty() || *end != '\0') return std::string("'") + s + "' is not a number";
            if (!FiniteInRange(v, 0.0, 1.0)) return std::string("'") + s + "' is not between 0 and 1";
            return std::string();
          },
          "0..1"));
  cmd->add_option("--screenshots", o.screenshotDir, "Folder of a few offscreen pictures a level");
  cmd->add_option("--report", o.reportDir, "Folder of the balancing report (CSV and charts)");
  cmd->add_option("--data-dir", o.dataDir, "Folder of the saved data, kept (default: a temporary one, removed)");
  cmd->add_option("--content-dir", o.contentDir, "Content folder")->check(CLI::ExistingDirectory);
  cmd->add_flag("--simulate-ads", o.simulateAds, "Offer simulated interstitials and rewarded videos");
  // The {false} suffix makes CLI11 store false in o.shop when the flag is given; without the flag
  // the default stays.
  cmd->add_flag("--no-shop{false}", o.shop, "Never buy upgrades (by default the bot goes to the Menu's shop whenever the money covers one)");
  cmd->add_option("--scene", o.scene, "Scene the bot starts from");
  cmd->add_option("--stuck-after", o.stuckSeconds, "Game seconds a level may last before the bot counts as stuck")
      ->check(CLI::Range(1.0, 86400.0));
  return cmd;
}

int RunAutoplay(const AutoplayOptions& o, std::ostream& out, std::ostream& err) {
  // Checked again here because the options may be filled in without passing through the
  // command-line parser.
  if (o.levels < 1 || !FiniteInRange(o.errorRate, 0.0, 1.0) || !FiniteInRange(o.stuckSeconds, 1.0, 86400.0)) {
    err << "kitout: autoplay: --levels must be at least 1, --error-rate between 0 and 1, --stuck-after positive\n";
    return kExitUsage;
  }
  const std::filesystem::path contentRoot = o.contentDir.empty() ? Resources::DefaultRoot() : std::filesystem::path(o.contentDir);
  std::error_code ec;
  // Tested before the data folder is made, so a wrong path leaves nothing behind.
  if (!std::filesystem::is_directory(contentRoot, ec)) {
    err << "kitout: the content folder " << contentRoot.string() << " does not exist\n";
    return kExitFailure;
  }
  std::string error;
  RunDataFolder data;
  if (!data.Make(o.dataDir, error)) {
    err << "kitout: autoplay: " << error << '\n';
    return kExitFailure;
  }
  // Made before the engine so the drawing outlives it.
  std::unique_ptr<Shooter> shooter;
  if (!o.screenshotDir.empty()) {
    shooter = std::make_unique<Shooter>();
    // An unusable screenshot folder ends the run here, before any level is played, while a single
    // failed picture later only logs a warning.
    if (!shooter->Open(o.screenshotDir, error)) {
      err << "kitout: autoplay: --screenshots: " << error << '\n';
      return kExitFailure;
    }
  }
  // In place before the engine is built and removed after it is destroyed, so messages from its
  // start and its shutdown reach the sink too.
  LogRedirect log(err);

  Engine::Settings settings;
  // The same seed also goes to the bot below; together with the fixed frame length this makes a
  // run repeatable.
  settings.randomSeed = o.seed;
  Engine engine(settings);
  Screen::SetSize(kWidth, kHeight);
  const DataFolder folder(data.Path());
  engine.AddSystem<StorageSystem>(StorageSystem::OpenStore(folder), folder);
  TypeRegistry& registry = TypeRegistry::Default();
  // Types, game module, content root and services are all set up before the scene is loaded below.
  RegisterPlatformTypes(registry);
  RegisterDemoTypes(registry);
  RegisterGameModule(engine);
  Resources::Install(engine, contentRoot);
  PlatformServices& services = engine.GetOrAddSystem<PlatformServices>();
  if (o.simulateAds) services.SetAdsService(std::make_unique<SimulatedAdsService>());
  // Layout measures with the fonts the pictures are drawn in; headless keeps the fixed-width one.
  if (shooter) UiSystem::Get().SetTextMeasurer(std::make_shared<sdl::SdlTextMeasurer>(*shooter->text));

  if (!engine.Scenes().LoadScene(o.scene)) return kExitFailure;  // the reason is in the log
  engine.FlushDeferred();
  // A true result from LoadScene is not enough: after the deferred work has run, the scene must
  // really be there.
  if (!engine.Scenes().FindScene(o.scene)) return kExitFailure;

  // The shop's upgrades, read after each level for the report (a game without a shop has none).
  const Ref<UpgradesData> upgrades = Resources::Current().Load<UpgradesData>(kUpgradesAsset);
  autoplay::AutoplayBot bot(engine, {o.seed, o.errorRate, o.shop});
  autoplay::RunRecord run;
  run.seed = o.seed;
  run.errorRate = o.errorRate;
  // One histogram serves every level: its percentiles are read when a level finishes and it is
  // cleared when the next one starts.
  auto levelFrames = std::make_unique<autoplay::FrameTimeHistogram>();
  // Starts at zero, so the time from the first scene to the first level counts towards the stuck
  // limit as well.
  double levelStart = 0.0;
  int64_t levelFrameCount = 0;
  int wins = 0;
  int startedSeen = 0;
  double stepMs = 0.0, botMs = 0.0;  // wall-clock work of the game's frames and of the bot, in total
  using clock = std::chrono::steady_clock;
  const auto runStart = clock::now();

  while (static_cast<int>(run.levels.size()) < o.levels) {
    const auto before = clock::now();
    engine.Step(kFrameSeconds);
    // Only the engine step is timed here; the bot has its own total and screenshots fall in
    // neither, though all of them count in the run's wall time.
    const double ms = std::chrono::duration<double, std::milli>(clock::now() - before).count();
    run.frames.Add(ms);
    stepMs += ms;
    levelFrames->Add(ms);
    ++levelFrameCount;
    // Checked before the bot acts, so it never thinks on a game that has quit; levels not yet
    // played make this a failure.
    if (engine.HasQuit()) {
      err << "kitout: autoplay: the game quit during level " << run.levels.size() + 1 << '\n';
      return kExitFailure;
    }
    const auto thought = clock::now();
    bot.Think();
    botMs += std::chrono::duration<double, std::milli>(clock::now() - thought).count();
    // Simulated time, so the stuck limit and the level lengths do not depend on the speed of the
    // machine.
    const double now = engine.TimeData().unscaledTime;

    autoplay::LevelRecord level;
    // Finished levels are taken before the check for a new start. When one level ends and the next
    // begins in the same pass, the finished one still gets its own start time, frame count and
    // histogram.
    while (bot.TakeFinished(level) && static_cast<int>(run.levels.size()) < o.levels) {
      level.gameSeconds = now - levelStart;
      level.frames = levelFrameCount;
      level.frameMedianMs = levelFrames->Percentile(0.5);
      level.frameP95Ms = levelFrames->Percentile(0.95);
      if (level.won) ++wins;
      out << autoplay::FormatTranscriptLine(level) << '\n';
      run.levels.push_back(std::move(level));
      // Stored directly after its level, because the report pairs the two lists by position.
      run.upgrades.push_back(UpgradeStates(upgrades));
      const int done = static_cast<int>(run.levels.size());
      for (int mark : kMemoryLevels)
        if (done == mark) run.peakResidentKiB.emplace_back(done, autoplay::PeakResidentKiB());
    }
    // A changed count means a new level has begun, so the clock, the frame count and the histogram
    // restart from this frame.
    if (bot.LevelsStarted() != startedSeen) {
      startedSeen = bot.LevelsStarted();
      levelStart = now;
      levelFrameCount = 0;
      levelFrames->Clear();
    }
    if (shooter)
      if (const char* moment = bot.TakeShotMoment(); moment && !shooter->Shoot(startedSeen, moment, error))
        Log::Warning("autoplay: screenshot: " + error);
    // Measured from the last level start, so shopping and menus after a level count as well. With
    // the default of 600 seconds, about 36000 frames may pass.
    if (now - levelStart > o.stuckSeconds) {
      err << "kitout: autoplay: stuck: level " << run.levels.size() + 1 << " did not end within " << o.stuckSeconds
          << " s of game time; on the screen: " << bot.DescribeScreen() << '\n';
      for (const std::string& line : log.sink->Recent()) err << "  last log: " << line << '\n';
      if (shooter && shooter->Shoot(startedSeen, "stuck", error)) err << "  picture: level-*-stuck.png in " << o.screenshotDir << '\n';
      // Pushes out the transcript of the levels that did finish before the failure is returned.
      out.flush();
      return kExitFailure;
    }
  }
  run.wallSeconds = std::chrono::duration<double>(clock::now() - runStart).count();
  const int done = static_cast<int>(run.levels.size());
  // Guarantees a sample for the final level, and so a non-empty list for the back() call in the
  // summary; a run of exactly 100 levels already has one.
  if (run.peakResidentKiB.empty() || run.peakResidentKiB.back().first != done)
    run.peakResidentKiB.emplace_back(done, autoplay::PeakResidentKiB());
  // Read before Quit, while the engine is still running.
  const double gameSeconds = engine.TimeData().unscaledTime;
  engine.Quit();

  const double minutes = run.wallSeconds / 60.0;
  // At least 1, so the means below never divide by zero. Milliseconds times 1000 over frames gives
  // microseconds: 720 ms over 36000 frames is 20 us.
  const double frames = static_cast<double>(std::max<uint64_t>(run.frames.Count(), 1));
  char line[512];
  std::snprintf(line, sizeof line,
                "autoplay: %d levels, %d won, %.1f levels a minute, %.0fx real time (%.0f s of game in %.1f s); "
                "frame median %.3f ms, p95 %.3f ms, p99 %.3f ms, mean %.1f us (the bot %.1f us more); "
                "peak resident %lld KiB",
                done, wins, minutes > 0.0 ? done / minutes : 0.0, run.wallSeconds > 0.0 ? gameSeconds / run.wallSeconds : 0.0,
                gameSeconds, run.wallSeconds, run.frames.Percentile(0.5), run.frames.Percentile(0.95),
                run.frames.Percentile(0.99), 1000.0 * stepMs / frames, 1000.0 * botMs / frames,
                static_cast<long long>(run.peakResidentKiB.back().second));
  out << line << '\n';
  for (const auto& [mark, kib] : run.peakResidentKiB) out << "autoplay: peak resident at level " << mark << ": " << kib << " KiB\n";
  if (!bot.FallbackTaps().empty()) {
    out << "autoplay: closed " << bot.FallbackTaps().size() << " unknown screens by tapping:";
    for (const std::string& name : bot.FallbackTaps()) out << " '" << name << "'";
    out << '\n';
  }
  // Written after the summary, so a report that fails still leaves the run's figures on the
  // output, though the exit code is a failure.
  if (!o.reportDir.empty() && !autoplay::WriteBalanceReport(run, o.reportDir, error)) {
    err << "kitout: autoplay: --report: " << error << '\n';
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace kitout
