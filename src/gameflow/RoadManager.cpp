#include "gameflow/RoadManager.h"

#include "gameflow/LevelCounters.h"
#include "gameflow/LevelsDatabase.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace kitout {

namespace {
const glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

// The chunk's length as its template sets it (nothing is built to read it).
float LengthOf(const TemplateOf<RoadChunk>& chunk) {
  const Value v = chunk.RootField("length");
  return v.IsNumber() ? v.ToFloat() : 0.0f;
}
}  // namespace

void RoadManager::Awake() { level = levels::ReadTruncated(LevelsDatabase::kLevelVariable); }

void RoadManager::Start() {
  instance = this;
  SpawnLevel();
}

glm::vec3 RoadManager::GetFinishPosition() {
  const RoadManager* current = instance.Get();
  return current ? current->finishPos : glm::vec3(0.0f);
}

void RoadManager::ClearLevel() {
  Transform* own = Owner()->GetTransform();
  // Detaching first ends the loop although destruction happens at the end of the frame.
  while (own->ChildCount() > 0) {
    Transform* child = own->GetChild(0);
    child->SetParent(nullptr);
    Object::Destroy(child->Owner());
  }
}

void RoadManager::Lay(const TemplateOf<RoadChunk>& chunk) {
  if (!chunk) return;
  chunk.Instantiate(spawnPos, kNoRotation, Owner()->GetTransform());
}

void RoadManager::SpawnLevel() {
  ClearLevel();
  levelChunks.clear();
  spawnPos = glm::vec3(0.0f);

  int32_t idx = DEBUG ? levelToPlay : level;
  const LevelsDatabase* database = LevelsDatabase::Instance();
  const int32_t n = database ? database->LevelCount() : 0;
  // The last entry is never laid: beyond the road levels 1 to n - 1, a random one of them is played.
  if (idx >= n) idx = Random::Range(1, n);
  SpawnLevelSequence(idx);
}

void RoadManager::SpawnLevelSequence(int32_t idx) {
  const LevelsDatabase::Level* lvl = LevelsDatabase::GetLevel(idx);
  if (!lvl) {
    Log::Error("RoadManager: there is no levels database with levels; only the finish chunk is laid", this);
  } else {
    levelChunks.reserve(lvl->chunks.size() + 1);
    for (const TemplateOf<RoadChunk>& c : lvl->chunks) {
      Lay(c);
      previousChunk = c;
      spawnPos.z += LengthOf(c);
      levelChunks.push_back(c);
    }
  }
  if (!finishChunk) Log::Error("RoadManager: finishChunk is not set", this);
  Lay(finishChunk);
  levelChunks.push_back(finishChunk);
  finishPos = spawnPos;
}

void RoadManager::RetryLevel() {
  ClearLevel();
  spawnPos = glm::vec3(0.0f);
  for (const TemplateOf<RoadChunk>& c : levelChunks) {
    Lay(c);
    spawnPos.z += LengthOf(c);
  }
}

}  // namespace kitout
