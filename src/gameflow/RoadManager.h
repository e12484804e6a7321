#pragma once
// RoadManager: builds the road of the current level as children of its own object when it starts.
//
// The level number is the global variable "level", read once when the component is created (Awake);
// with DEBUG set, levelToPlay is played instead. Chunks are laid from (0, 0, 0) along +z, each at the
// running position with no rotation, then the finish chunk; finishPos is where the finish chunk
// starts (its own length is not added). Road building uses level numbers 1 to n - 1 of a database of
// n levels: a number at or beyond n plays a random level in [1, n), so the last entry is never laid.
// A number of 0 or below plays level 1.
//
// Cleared chunks are detached at once and destroyed at the end of the frame. Main thread only.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "gameflow/RoadChunk.h"
#include "platform/data/TemplateOf.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kitout {

class RoadManager : public Component {
 public:
  bool DEBUG = false;
  int32_t levelToPlay = 0;
  int32_t level = 0;
  // Not used by the road building.
  TemplateOf<RoadChunk> initialChunk;
  TemplateOf<RoadChunk> finishChunk;
  // Run-time state: the last level chunk laid, where the finish chunk went and where the next goes.
  TemplateOf<RoadChunk> previousChunk;
  glm::vec3 finishPos{0.0f};
  glm::vec3 spawnPos{0.0f};
  // The templates laid for the current road, in order, finish chunk last.
  std::vector<TemplateOf<RoadChunk>> levelChunks;

  // The last started road manager (empty once it is destroyed or in a new run).
  static inline Ref<RoadManager> instance;

  // Clears the road and lays the level's chunks and the finish chunk.
  void SpawnLevel();
  // Clears the road and lays levelChunks again at the same positions.
  void RetryLevel();
  // Detaches and destroys every child of the road manager's object.
  void ClearLevel();
  // Lays level `idx` of the database (through LevelsDatabase::GetLevel) and the finish chunk.
  void SpawnLevelSequence(int32_t idx);

  glm::vec3 GetFinishLinePosition() const { return finishPos; }
  float GetFinishLineZ() const { return finishPos.z; }
  // finishPos of the class-level instance; zero when there is none.
  static glm::vec3 GetFinishPosition();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Lay(const TemplateOf<RoadChunk>& chunk);
};

}  // namespace kitout
