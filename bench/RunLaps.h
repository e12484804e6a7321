#pragma once
// The measured loop of a frame of the run (BM_LevelFrame, BM_GameFrame): frames of 1/60 s while the
// runner runs, taken back to where it stands now every lap (10 s: 80 units of a 300-unit road) well
// before the finish, steered across the lanes every 1.5 s by the scripted axis (test tooling, not the
// game); both outside the timing, after one unmeasured warm-up lap. Reports the allocations per frame, and fails the benchmark when the
// run ended while measured.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "AllocCounter.h"
#include "gameflow/GameManager.h"
#include "platform/engine/EngineAll.h"
#include "platform/engine/ScriptedInput.h"
#include "uniforms/PlayerCharacterCustom.h"

namespace kitout::bench {

inline constexpr float kRunFrame = 1.0f / 60.0f;

inline void MeasureRunFrames(benchmark::State& state, Engine& engine, PlayerCharacterCustom& hero) {
  constexpr int kFramesPerLap = 600;
  constexpr int kFramesPerSteer = 90;
  constexpr int kWarmUpLaps = 3;
  ScriptedInput& input = ScriptedInput::Of(engine);
  const glm::vec3 start = hero.GetTransform()->Position();
  // The scripted input's own first step takes its memory here, not in the count.
  input.Axis("Horizontal", -1.0f, At::Frame(static_cast<int64_t>(engine.TimeData().frameCount) + 1));
  engine.Step(kRunFrame);
  WaitForAnalytics();
  int frame = 0;
  const auto lapAndSteer = [&] {
    if (frame % kFramesPerLap == 0) hero.GetTransform()->SetPosition(start);
    input.Axis("Horizontal", (frame / kFramesPerSteer) % 2 ? 1.0f : -1.0f,
               At::Frame(static_cast<int64_t>(engine.TimeData().frameCount) + 1));
  };
  // Laps unmeasured first, steered across every lane: the run's one-time work (the first piece of a uniform worn, the pools
  // and routine frames reaching their size) is done, so the count is the steady state's.
  for (; frame < kWarmUpLaps * kFramesPerLap; ++frame) {
    if (frame % kFramesPerSteer == 0) lapAndSteer();
    engine.Step(kRunFrame);
  }
  WaitForAnalytics();
  const uint64_t before = AllocationCount();
  for (auto _ : state) {
    ++frame;
    if (frame % kFramesPerLap == 0 || frame % kFramesPerSteer == 0) {
      state.PauseTiming();
      lapAndSteer();
      state.ResumeTiming();
    }
    engine.Step(kRunFrame);
  }
  ReportAllocations(state, before);
  if (!hero.IsControllable() || GameManager::GamePlayEnded()) state.SkipWithError("the run ended while measured");
}

}  // namespace kitout::bench
