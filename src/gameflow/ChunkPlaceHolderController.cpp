/*
 * Places a copy of a template on one of the chunk's spawn points, chosen by index.
 */
#include "gameflow/ChunkPlaceHolderController.h"

#include "platform/data/Instantiate.h"
#include "platform/engine/Transform.h"

namespace kitout {

SceneObject* ChunkPlaceHolderController::InstantiateItem(int32_t index, const Template* item) {
  if (index < 0 || static_cast<size_t>(index) >= placeHolderSpawnPoints.size() || !item) return nullptr;
  Transform* point = placeHolderSpawnPoints[static_cast<size_t>(index)].Get();
  if (!point) return nullptr;
  SceneObject* copy = Instantiate(*item, point);
  if (!copy) return nullptr;
  // The copy is already a child of the point, so a zero local pose puts it exactly there;
  // glm::quat takes w first, which makes this the identity rotation.
  copy->GetTransform()->SetLocalPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  return copy;
}

}  // namespace kitout
