// kitout: the game's executable. For now it runs the built-in engine demo headless.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "DemoScene.h"
#include "core/GameModule.h"
#include "platform/engine/EngineAll.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitUsage = 2;

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Kitout: a casual runner game about work uniforms."};
  app.set_version_flag("--version", std::string("kitout ") + KITOUT_VERSION);
  float seconds = 5.0f;
  int fps = 60;
  uint32_t seed = 0x6B69u;
  bool realtime = false;
  app.add_option("--seconds", seconds, "Seconds of game time to run the demo for")->check(CLI::Range(0.0f, 3600.0f));
  app.add_option("--fps", fps, "Frames per second of the headless clock")->check(CLI::Range(1, 1000));
  app.add_option("--seed", seed, "Seed of the run's random source");
  app.add_flag("--realtime", realtime, "Run on the real clock instead of as fast as possible");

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

  kitout::Engine::Settings settings;
  settings.randomSeed = seed;
  kitout::Engine engine(settings);
  kitout::RegisterGameModule(engine);
  kitout::RegisterDemoScene(engine);
  engine.Scenes().LoadScene("Demo");
  engine.FlushDeferred();

  const float dt = 1.0f / static_cast<float>(fps);
  if (realtime) {
    kitout::Time::SetTargetFrameRate(fps);
    engine.RunRealtime([&] { return engine.TimeData().time < seconds; });
  } else {
    engine.StepSeconds(seconds, dt);
  }
  const auto report = kitout::CollectDemoReport(engine);
  engine.Quit();
  std::fputs(kitout::FormatDemoReport(report).c_str(), stdout);
  return kExitOk;
}
