#pragma once
// Time of the current run: scaled game time, unscaled real time, frame count and the fixed step.
// Read through the static accessors (they read the current Engine); the engine advances them.
#include <cstdint>

namespace kitout {

// Times within a microsecond count as reached: frame lengths are floats summed in doubles, so a
// wait of 0.1 s must end after five frames of 0.02 s.
inline constexpr double kTimeEpsilon = 1e-6;

struct TimeState {
  double time = 0.0;               // scaled game time since start
  double unscaledTime = 0.0;       // real time since start (manual clock: sum of frame lengths)
  double fixedTime = 0.0;          // game time of the last fixed step
  float deltaTime = 0.0f;          // scaled length of this frame (fixedDeltaTime inside FixedUpdate)
  float unscaledDeltaTime = 0.0f;  // real length of this frame
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame is counted as this long in game time
  uint64_t frameCount = 0;
  int32_t targetFrameRate = -1;  // -1: as fast as possible (the app then uses its default of 60)
  bool inFixedStep = false;
};

class Time {
 public:
  static double GameTime();
  static float DeltaTime();
  static double UnscaledTime();
  static float UnscaledDeltaTime();
  static double RealtimeSinceStartup() { return UnscaledTime(); }
  static double FixedTime();
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float TimeScale();
  static void SetTimeScale(float scale);  // negative values are clamped to 0
  static uint64_t FrameCount();
  static int32_t TargetFrameRate();
  static void SetTargetFrameRate(int32_t fps);
  static float MaximumDeltaTime();
  static bool InFixedTimeStep();
};

}  // namespace kitout
