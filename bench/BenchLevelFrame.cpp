// BM_LevelFrame: one headless frame of the game's "Level" scene mid-run: the road of the tenth level
// (15 chunks and the finish), its pieces spinning and bobbing, the runner running and steered, the
// follow camera and the interface. The police card is chosen and the first second is run before the
// timing starts, so no load is in flight. An absolute budget with no baseline (a frame has no plainer
// form): median under 167 µs, 1% of a 60 Hz frame, and no heap allocation per frame.
//
// The wrong-piece maximum is raised so that pickups go on without deciding the level, and the runner
// is taken back to the start of the road (outside the timing) well before the finish, so every
// measured frame is a frame of the run.
#include <benchmark/benchmark.h>

#include <filesystem>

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
#include "platform/ui/Button.h"
#include "uniforms/PlayerCharacterCustom.h"
#include "uniforms/UniformSelector.h"

namespace kitout {
namespace {

constexpr float kFrame = bench::kRunFrame;

void BM_LevelFrame(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  RegisterPlatformTypes(TypeRegistry::Default());
  RegisterGameModule(engine);
  Resources::Install(engine, KITOUT_DEFAULT_CONTENT_DIR);
  Screen::SetSize(540, 960);
  GlobalVariablesManager* globals = GlobalVariablesManager::Instance();
  if (!globals || !globals->Set("CurrentLevel", Value(9.0f)) || !globals->Set("MaxWrongPieces", Value(1000000.0f))) {
    state.SkipWithError("the game's global variables could not be set");
    return;
  }
  if (!engine.Scenes().LoadScene("Level")) {
    state.SkipWithError("the Level scene could not be loaded");
    return;
  }
  engine.FlushDeferred();
  engine.Step(kFrame);
  PlayerCharacterCustom* hero = FindObjectOfType<PlayerCharacterCustom>();
  Button* card = nullptr;
  for (UniformSelector* s : FindObjectsOfType<UniformSelector>())
    if (s->UniformType() == "Police") card = s->GetComponent<Button>();
  if (!hero || !card || !RoadManager::instance || RoadManager::instance->levelChunks.size() != 16) {
    state.SkipWithError("the Level scene is not the game's run (runner, police card, 15 chunks and the finish)");
    return;
  }
  card->OnClick().Invoke();
  for (int i = 0; i < 60; ++i) engine.Step(kFrame);
  bench::MeasureRunFrames(state, engine, *hero);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace kitout
