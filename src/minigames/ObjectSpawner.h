#pragma once
// ObjectSpawner: pools of pre-made items by name. When it wakes it makes `maxQuantity` copies of each
// entry's template under itself and switches them off at once; a copy joins its pool only through its
// own DeactivateEnqueue (with the same item name) when it is switched off, so items circulate:
//   queued (off) → spawned (on) → switched off by a zone or a script → queued again.
// SpawnItem takes the oldest queued item; an empty or unknown pool spawns nothing. One per scene,
// found on first use (LazySingleton).
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/LazySingleton.h"
#include "platform/engine/Ref.h"

namespace kitout {

class Template;

class ObjectSpawner : public LazySingleton<ObjectSpawner> {
 public:
  struct ObjectsData {
    int32_t maxQuantity = 700;
    std::string name;
    Template* itemTemplate = nullptr;
  };

  std::vector<ObjectsData> objectsDataArray;
  std::map<std::string, std::deque<Ref<SceneObject>>, std::less<>> _spawnedObjectsDictionary;

  void SpawnItem(const std::string& itemName, bool activeState, glm::vec3 position, glm::quat rotation,
                 glm::vec3 velocity);
  void Enqueue(const std::string& itemName, SceneObject* go);
  // Items waiting in the pool of that name (0 for an unknown name).
  size_t QueuedCount(const std::string& itemName) const;

 protected:
  void Awake() override;
};

}  // namespace kitout
