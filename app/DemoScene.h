#pragma once
// A small built-in scene that exercises the engine: spinning objects, a spawner whose objects fly
// off and destroy themselves from a routine, and counters of what happened.
#include <cstdint>
#include <string>

namespace kitout {

class Engine;

struct DemoReport {
  uint64_t frames = 0;
  double gameSeconds = 0.0;
  uint64_t objectsCreated = 0;
  uint64_t objectsDestroyed = 0;
  size_t objectsAlive = 0;
  uint64_t routinesStarted = 0;
  uint64_t routineResumes = 0;
  uint64_t fixedSteps = 0;
  uint64_t spawned = 0;
  float spinnerAngle = 0.0f;
};

// Registers the scene "Demo" with the engine's scene manager.
void RegisterDemoScene(Engine& engine);
DemoReport CollectDemoReport(Engine& engine);
std::string FormatDemoReport(const DemoReport& report);

}  // namespace kitout
