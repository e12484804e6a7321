#pragma once
// The demo scene's components (content/Demo.scene.json places them): spinning objects, a spawner
// whose objects fly off and destroy themselves from a routine; and a report of what happened.
#include <cstdint>
#include <string>

namespace kitout {

class Engine;
class TypeRegistry;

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

// Registers Spinner, Flyer and Spawner for designer data.
void RegisterDemoTypes(TypeRegistry& registry);
DemoReport CollectDemoReport(Engine& engine);
std::string FormatDemoReport(const DemoReport& report);

}  // namespace kitout
