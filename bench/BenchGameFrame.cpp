// BM_GameFrame: one headless frame of the finished game mid-run, set up as `kitout play` sets it up
// without the window: the key-value store in an SQLite file of a scratch data folder, the platform
// services, the game module and the game's content. The run starts from the "Menu": Play and the
// police card are tapped through scripted pointer input, and the first second of the run goes by
// before the timing starts, so no load is in flight. An absolute budget: median under 167 µs, 1% of a
// 60 Hz frame, and no heap allocation per frame. The baseline is a frame of the same systems with no
// scene loaded: what the platform's frame costs before the game adds anything.
//
// As in BM_LevelFrame, the tenth level is played with the wrong-piece maximum raised so that pickups go
// on without deciding the level, and the runner goes back to the start of the road (outside the
// timing) before the finish, so every measured frame is a frame of the run.
//
// BM_MiniGameFrame measures the same run's mini-game at the finish (same budget, same baseline).
// Allocation counts are of the whole process: the analytics worker is let finish the set-up's events
// first.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "autoplay/SceneIndex.h"
#include "AllocCounter.h"
#include "RunLaps.h"
#include "core/GameModule.h"
#include "gameflow/GameManager.h"
#include "gameflow/RoadManager.h"
#include "platform/PlatformModule.h"
#include "platform/data/Resources.h"
#include "platform/engine/EngineAll.h"
#include "platform/engine/ScriptedInput.h"
#include "platform/render/Screen.h"
#include "platform/script/GlobalVariablesManager.h"
#include "platform/services/PlatformServices.h"
#include "platform/storage/StorageSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "uniforms/PlayerCharacterCustom.h"
#include "uniforms/UniformSelector.h"

namespace kitout {
namespace {

constexpr float kFrame = bench::kRunFrame;

// A scratch data folder, removed with everything in it at the end of the benchmark.
struct ScratchFolder {
  std::filesystem::path path;
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kitout-bench-game-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

// The engine with the systems of the game's front-end, minus the window, the drawing and the sound card.
struct GameRun {
  ScratchFolder folder;
  Engine engine;

  bool Start() {
    if (folder.path.empty()) return false;
    Log::SetConsoleEnabled(false);
    const DataFolder data(folder.path);
    engine.AddSystem<StorageSystem>(StorageSystem::OpenStore(data), data);
    RegisterPlatformTypes(TypeRegistry::Default());
    RegisterGameModule(engine);
    Resources::Install(engine, KITOUT_DEFAULT_CONTENT_DIR);
    engine.GetOrAddSystem<PlatformServices>();
    Screen::SetSize(540, 960);
    return true;
  }

  // Taps the middle of `button` through the scripted pointer and runs the frames that handle it.
  bool Tap(Button* button) {
    if (!button) return false;
    const RectTransform* rect = RectTransform::Of(button->Owner());
    if (!rect) return false;
    const auto corners = rect->GetWorldCorners();
    const glm::vec3 middle = (corners[0] + corners[2]) * 0.5f;
    ScriptedInput::Of(engine).Click(glm::vec2(middle), At::Frame(static_cast<int64_t>(engine.TimeData().frameCount) + 1));
    for (int i = 0; i < 3; ++i) engine.Step(kFrame);
    return true;
  }
  // The active button whose object is named `name`, or nullptr.
  Button* Named(const std::string& name) {
    for (Button* b : FindObjectsOfType<Button>(false))
      if (b->Owner()->Name() == name) return b;
    return nullptr;
  }
};

// From the Menu to the police run of the tenth level, as a player gets there: Play tapped, the Level
// behind the fade, the police card tapped, the first second of the run. The runner, or nullptr with
// the reason given to `state`.
PlayerCharacterCustom* StartPoliceRun(GameRun& run, benchmark::State& state) {
  if (!run.Start()) {
    state.SkipWithError("no scratch data folder");
    return nullptr;
  }
  Engine& engine = run.engine;
  GlobalVariablesManager* globals = GlobalVariablesManager::Instance();
  if (!globals || !globals->Set("CurrentLevel", Value(9.0f)) || !globals->Set("MaxWrongPieces", Value(1000000.0f))) {
    state.SkipWithError("the game's global variables could not be set");
    return nullptr;
  }
  // A returning player who has worn the police uniform before: its one-time greeting is not part of
  // the steady state measured.
  StorageSystem::Current()->Store().SetInt("FirstWorn-Police", 1);
  if (!engine.Scenes().LoadScene("Menu")) {
    state.SkipWithError("the Menu scene could not be loaded");
    return nullptr;
  }
  engine.FlushDeferred();
  // Half a second on the Menu, as a player looks before tapping (its windows settle in their first frames).
  for (int i = 0; i < 30; ++i) engine.Step(kFrame);
  // A returning player at this level is invited to rate the game first: "not now".
  glm::vec2 at;
  if (Button* close = run.Named("Popup Close Button"); close && autoplay::ButtonTapPoint(close, at)) {
    run.Tap(close);
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);
  }
  if (!run.Tap(run.Named("Play Button"))) {
    state.SkipWithError("the Menu has no Play button");
    return nullptr;
  }
  // Behind the fade, the Level loads.
  PlayerCharacterCustom* hero = nullptr;
  for (int i = 0; i < 300 && !hero; ++i) {
    engine.Step(kFrame);
    if (engine.Scenes().FindScene("Level")) hero = FindObjectOfType<PlayerCharacterCustom>();
  }
  for (int i = 0; i < 60; ++i) engine.Step(kFrame);  // the fade in ends
  Button* card = nullptr;
  for (UniformSelector* s : FindObjectsOfType<UniformSelector>())
    if (s->UniformType() == "Police") card = s->GetComponent<Button>();
  if (!hero || !card || !RoadManager::instance || RoadManager::instance->levelChunks.size() != 16) {
    state.SkipWithError("Play did not lead to the game's run (runner, police card, 15 chunks and the finish)");
    return nullptr;
  }
  run.Tap(card);
  for (int i = 0; i < 60; ++i) engine.Step(kFrame);
  if (!hero->IsControllable() || !GameManager::GamePlayStarted()) {
    state.SkipWithError("tapping the police card did not start the run");
    return nullptr;
  }
  return hero;
}

void BM_GameFrame(benchmark::State& state) {
  GameRun run;
  PlayerCharacterCustom* hero = StartPoliceRun(run, state);
  if (!hero) return;
  bench::MeasureRunFrames(state, run.engine, *hero);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The finish's mini-game (the police's first: the door kick), its frames measured while its countdown
// runs and taps fill its bar now and then: a fixed number of frames, well within the countdown.
void BM_MiniGameFrame(benchmark::State& state) {
  GameRun run;
  PlayerCharacterCustom* hero = StartPoliceRun(run, state);
  if (!hero) return;
  Engine& engine = run.engine;
  hero->GetTransform()->SetPosition({0.0f, 1.01f, RoadManager::GetFinishPosition().z - 1.0f});
  for (int i = 0; i < 90; ++i) engine.Step(kFrame);  // over the line; the mini-game is placed and starts
  if (hero->IsControllable() || GameManager::GamePlayEnded()) {
    state.SkipWithError("the finish did not hand the run to its mini-game");
    return;
  }
  ScriptedInput& input = ScriptedInput::Of(engine);
  bench::WaitForAnalytics();
  int frame = 0;
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    if (++frame % 30 == 0) {
      state.PauseTiming();
      input.Click({270.0f, 400.0f}, At::Frame(static_cast<int64_t>(engine.TimeData().frameCount) + 1));
      state.ResumeTiming();
    }
    engine.Step(kFrame);
  }
  bench::ReportAllocations(state, before);
  if (GameManager::GamePlayEnded()) state.SkipWithError("the mini-game ended while measured");
}
BENCHMARK(BM_MiniGameFrame)->Unit(benchmark::kMicrosecond)->Iterations(240)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GameFrame_Baseline(benchmark::State& state) {
  GameRun run;
  if (!run.Start()) {
    state.SkipWithError("no scratch data folder");
    return;
  }
  for (int i = 0; i < 60; ++i) run.engine.Step(kFrame);
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) run.engine.Step(kFrame);
  bench::ReportAllocations(state, before);
}
BENCHMARK(BM_GameFrame_Baseline)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace kitout
