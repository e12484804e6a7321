/*
 * Creates items in advance and reuses them through one first-in, first-out queue per name. Awake
 * creates the queues and the inactive copies, Enqueue puts an item at the back, and SpawnItem
 * takes one from the front, places it and sets it moving. A spawned item is no longer in its queue
 * and can be spawned again only after another Enqueue.
 */
#include "minigames/ObjectSpawner.h"

#include "platform/data/Instantiate.h"
#include "platform/data/Template.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody2D.h"

namespace kitout {

void ObjectSpawner::Awake() {
  for (const ObjectsData& data : objectsDataArray) {
    // Done before the template check, so a name without a template still has a pool that Enqueue
    // can fill. Two entries with the same name share one pool.
    _spawnedObjectsDictionary.try_emplace(data.name);
    if (!data.itemTemplate) continue;
    for (int32_t i = 0; i < data.maxQuantity; ++i) {
      // Under the spawner, so that the pool goes with the mini-game that holds it.
      SceneObject* copy = Instantiate(*data.itemTemplate, GetTransform());
      if (!copy) break;
      copy->SetActive(false);
    }
  }
}

void ObjectSpawner::Enqueue(const std::string& itemName, SceneObject* go) {
  auto it = _spawnedObjectsDictionary.find(itemName);
  // Pools are made only in Awake, so an item with an unknown name is ignored here rather than
  // given a new pool.
  if (it == _spawnedObjectsDictionary.end() || !go) return;
  it->second.emplace_back(go);
}

size_t ObjectSpawner::QueuedCount(const std::string& itemName) const {
  auto it = _spawnedObjectsDictionary.find(itemName);
  return it == _spawnedObjectsDictionary.end() ? 0 : it->second.size();
}

void ObjectSpawner::SpawnItem(const std::string& itemName, bool activeState, glm::vec3 position, glm::quat rotation,
                              glm::vec3 velocity) {
  auto it = _spawnedObjectsDictionary.find(itemName);
  if (it == _spawnedObjectsDictionary.end()) return;
  std::deque<Ref<SceneObject>>& queue = it->second;
  // Items destroyed while queued (a torn-down scene) are dropped on the way.
  SceneObject* go = nullptr;
  // Get gives null for a destroyed item, so the loop goes on until it finds a live one or the
  // queue runs out.
  while (!queue.empty() && !go) {
    go = queue.front().Get();
    queue.pop_front();
  }
  if (!go) return;
  Transform* t = go->GetTransform();
  // Placed before it is switched on, so the item does not become active at its previous place.
  t->SetPosition(position);
  t->SetRotation(rotation);
  go->SetActive(activeState);
  Rigidbody2D* own = go->GetComponent<Rigidbody2D>();
  Log::Info("Spawning item " + itemName + " - Null body:" + (own ? "False" : "True"), this);
  const glm::vec2 v(velocity.x, velocity.y);
  if (own) {
    own->SetVelocity(v);
    return;
  }
  // Without a body on the root, every body found among the children gets the same velocity and the
  // same position, so offsets between them are not kept. The z parts are dropped, as the physics
  // is 2D.
  for (Rigidbody2D* body : go->GetComponentsInChildren<Rigidbody2D>()) {
    body->SetVelocity(v);
    body->SetPosition(glm::vec2(position.x, position.y));
  }
}

}  // namespace kitout
