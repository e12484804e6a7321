#pragma once
// The demo scenes' components (content/Demo.scene.json places them): spinning objects, a spawner
// whose objects fly off and destroy themselves from a routine, a runner that walks the character demo's
// player (content/CharacterDemo.scene.json); and a report of what happened.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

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
  // The package's player, when the scene has one (the character demo).
  bool hasPlayer = false;
  std::string playerName;
  glm::vec3 playerPosition{0.0f};
  std::vector<int32_t> playerItems;  // equipped items, in slot order
};

// Registers Spinner, Flyer, Spawner and Runner for designer data.
void RegisterDemoTypes(TypeRegistry& registry);
DemoReport CollectDemoReport(Engine& engine);
std::string FormatDemoReport(const DemoReport& report);

}  // namespace kitout
