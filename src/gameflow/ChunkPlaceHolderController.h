#pragma once
// ChunkPlaceHolderController: the item spawn points of a road chunk. The collectable spawner fills
// them with uniform pieces through InstantiateItem.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kitout {

class Template;
class Transform;

class ChunkPlaceHolderController : public Component {
 public:
  // Designer data: the spawn points, usually children of the chunk. An empty entry (a point that was
  // never set or has been destroyed) is skipped by InstantiateItem.
  std::vector<Ref<Transform>> placeHolderSpawnPoints;

  const std::vector<Ref<Transform>>& PlaceHolderSpawnPoints() const { return placeHolderSpawnPoints; }

  // Makes a copy of `item` as a child of spawn point `index`, exactly on it (local position zero, no
  // local rotation), and returns the copy. Does nothing (nullptr) when `index` is negative or not
  // below the number of spawn points, when that point is empty, or when `item` is none.
  SceneObject* InstantiateItem(int32_t index, const Template* item);
};

}  // namespace kitout
