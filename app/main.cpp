// kitout: the game's executable. For now it runs a content scene (the demo by default) headless.
//   kitout [--data-dir DIR] [options]       runs the game with its saved data in DIR
//   kitout data show [--data-dir DIR]       prints the saved player record and the key-value store
//   kitout texts export|import ...          the localized texts out to and back from JSON or CSV
//   kitout validate [--content-dir DIR]     checks the designer data of the content folder
//   kitout autoplay --levels N --seed S ... the bot plays levels headless and reports how they went
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "DemoScene.h"
#include "autoplay/AutoplayCommand.h"
#include "play/PlayCommand.h"
#include "texts/TextsCommand.h"
#include "validate/ValidateCommand.h"
#include "core/GameModule.h"
#include "platform/PlatformModule.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/EngineAll.h"
#include "platform/storage/DataShow.h"
#include "platform/storage/StorageSystem.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// The saved player record's file in the data folder.
constexpr const char* kSaveFileName = "gameData.sv";

// Checked before the range: a range check reads a word as "not in range", and NaN passes every
// comparison, so it would reach the clock.
const CLI::Validator kFiniteNumber(
    [](std::string& text) -> std::string {
      double value = 0.0;
      const char* end = text.data() + text.size();
      const auto [stop, ec] = std::from_chars(text.data(), end, value);
      if (ec == std::errc::result_out_of_range) return "'" + text + "' is too large";
      if (ec != std::errc() || stop != end) return "'" + text + "' is not a number";
      if (!std::isfinite(value)) return "'" + text + "' is not a finite number";
      return {};
    },
    "NUMBER");

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Kitout: a casual runner game about work uniforms."};
  app.set_version_flag("--version", std::string("kitout ") + KITOUT_VERSION);
  float seconds = 5.0f;
  int fps = 60;
  uint32_t seed = 0x6B69u;
  bool realtime = false;
  std::string sceneName = "Demo";
  std::string contentDir;
  app.add_option("--seconds", seconds, "Seconds of game time to run the demo for")
      ->check(kFiniteNumber)
      ->check(CLI::Range(0.0f, 3600.0f));
  app.add_option("--fps", fps, "Frames per second of the headless clock (frames beyond 1/3 s are split)")->check(CLI::Range(1, 1000));
  app.add_option("--seed", seed, "Seed of the run's random source");
  app.add_flag("--realtime", realtime, "Run on the real clock instead of as fast as possible");
  app.add_option("--scene", sceneName, "Scene to run (a *.scene.json file of the content folder)");
  app.add_option("--content-dir", contentDir, "Content folder (default: content/ beside the executable, else the source tree's)")
      ->check(CLI::ExistingDirectory);
  std::string dataDir;
  app.add_option("--data-dir", dataDir,
                 "Folder of the saved data (default: $XDG_DATA_HOME/kitout or ~/.local/share/kitout)");
  CLI::App* data = app.add_subcommand("data", "Look at the saved data");
  data->require_subcommand(1);
  CLI::App* show = data->add_subcommand("show", "Print the saved player record and every key of the key-value store");
  std::string showDataDir;
  show->add_option("--data-dir", showDataDir, "Folder of the saved data");
  kitout::PlayOptions playOptions;
  CLI::App* play = kitout::AddPlayCommand(app, playOptions);
  kitout::TextsOptions textsOptions;
  const kitout::TextsCommand texts = kitout::AddTextsCommand(app, textsOptions);
  kitout::ValidateOptions validateOptions;
  CLI::App* validate = kitout::AddValidateCommand(app, validateOptions);
  kitout::AutoplayOptions autoplayOptions;
  CLI::App* autoplay = kitout::AddAutoplayCommand(app, autoplayOptions);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "kitout: %s (try --help)\n", e.what());
    return kExitUsage;
  }

  if (texts.texts->parsed()) return kitout::RunTexts(texts, textsOptions);
  if (validate->parsed()) return kitout::RunValidate(validateOptions, std::cout);
  if (autoplay->parsed()) return kitout::RunAutoplay(autoplayOptions, std::cout, std::cerr);
  if (play->parsed() && !playOptions.dataDir.empty()) dataDir = playOptions.dataDir;
  const std::filesystem::path dataPath = !showDataDir.empty() ? std::filesystem::path(showDataDir)
                                        : !dataDir.empty()     ? std::filesystem::path(dataDir)
                                                               : kitout::DataFolder::DefaultPath();
  if (dataPath.empty()) {
    std::fprintf(stderr, "kitout: no data folder: set XDG_DATA_HOME or HOME, or pass --data-dir\n");
    return kExitFailure;
  }
  if (show->parsed()) return kitout::ShowDataFolder(dataPath, kSaveFileName, std::cout, std::cerr);
  if (play->parsed()) return kitout::RunPlay(playOptions, dataPath);

  kitout::Engine::Settings settings;
  settings.randomSeed = seed;
  kitout::Engine engine(settings);
  const kitout::DataFolder folder(dataPath);
  engine.AddSystem<kitout::StorageSystem>(kitout::StorageSystem::OpenStore(folder), folder);
  kitout::TypeRegistry& registry = kitout::TypeRegistry::Default();
  kitout::RegisterPlatformTypes(registry);
  kitout::RegisterDemoTypes(registry);
  kitout::RegisterGameModule(engine);
  const std::filesystem::path contentRoot = contentDir.empty() ? kitout::Resources::DefaultRoot() : std::filesystem::path(contentDir);
  std::error_code ec;
  if (!std::filesystem::is_directory(contentRoot, ec)) {
    std::fprintf(stderr, "kitout: the content folder %s does not exist\n", contentRoot.string().c_str());
    return kExitFailure;
  }
  kitout::Resources::Install(engine, contentRoot);
  if (!engine.Scenes().LoadScene(sceneName)) return kExitFailure;  // the reason is in the log
  engine.FlushDeferred();
  if (!engine.Scenes().FindScene(sceneName)) return kExitFailure;  // broken scene file: logged with its place

  const float dt = 1.0f / static_cast<float>(fps);
  if (realtime) {
    kitout::Time::SetTargetFrameRate(fps);
    engine.RunRealtime([&] { return engine.TimeData().time < seconds; });
  } else if (!engine.StepSeconds(seconds, dt)) {
    std::fprintf(stderr, "kitout: cannot run %g seconds in frames of %g seconds\n", static_cast<double>(seconds),
                 static_cast<double>(dt));
    return kExitUsage;
  }
  const auto report = kitout::CollectDemoReport(engine);
  engine.Quit();
  std::fputs(kitout::FormatDemoReport(report).c_str(), stdout);
  return kExitOk;
}
